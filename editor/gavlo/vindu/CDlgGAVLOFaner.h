#pragma once
// The three tabs of the extract pane: "Geografisk" (the area-limit kind and
// its page), "Innhold" (the task's archives and how each is fetched) and
// "Historisk" (data as they were at an earlier moment).
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GavloAvgrensSide.h"
#include "GavloUttrekkValg.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// What the pane reads of a kind's page beyond its two parameter texts.
struct GavloSideVerdier {
    bool sentrum = false;       // kind 1: the centre is given
    int sentrumBuffer = 0;      // kind 1: the size round the centre
    double buffer = 0;          // kinds 3, 4
    bool polygonValgt = false;  // kind 3: the list has a selection
    double sokStorrelse = 0;    // kinds 8-10: the size round the hit
    int sokKoordsys = 0;        // kinds 8-10: the hit's system
    double sokNord = 0, sokOst = 0;
    bool kvadrat = false;       // kinds 8-10: square, else circle
    int omradeId = 0;           // kind 11
    std::u16string prosjektnummer;  // kind 13, untrimmed
    bool lokalidUtfylt = false;     // kind 14
};
// A page that states its values itself (stand-ins and pages without a
// reader of their own).
class IGavloSideVerdier {
public:
    virtual ~IGavloSideVerdier() = default;
    virtual GavloSideVerdier Verdier() const = 0;
};
// The values of the kind's page (defaults without one).
GavloSideVerdier LesSideVerdier(int type, const CDlgGAVLOAvgrensSide* side);
// The series and scale of the "Pek kartblad" page (-1 without one) and the
// sheet name into the "Tast kartblad" page.
void LesPektKartblad(const CDlgGAVLOAvgrensSide* side, unsigned& serie, unsigned& malestokk);
void SkrivTastetKartblad(CDlgGAVLOAvgrensSide* side, const QString& kartblad);

using GavloSidefabrikk =
    std::function<std::unique_ptr<CDlgGAVLOAvgrensSide>(int type, IGavloAvgrensMottaker& panel, QWidget* forelder)>;

// The pointer tool a kind makes standard: 59 "Gavlo vindu", 61 "Gavlo
// polygon", 60 "Gavlo kartblad", else 0.
int GavloPekeverktoyFor(int type);

class CDlgGAVLOGeografisk : public QWidget {
public:
    enum { IDD = 20384, IDC_DETALJER = 14039 };
    static constexpr int kAntallTyper = 16;
    // verktoy: makes a pointer tool standard and ends the active one;
    // tegn: redraws the map; lukkes: the main frame's final close has begun.
    struct Vert {
        std::function<void(int)> verktoy;
        std::function<void()> tegn;
        std::function<void(std::u16string_view)> statusInfo;
        std::function<bool()> lukkes;
    };
    CDlgGAVLOGeografisk(IGavloAvgrensMottaker& panel, GavloSidefabrikk fabrikk, Vert vert, QWidget* forelder);

    int HentAvgrensningstype() const;
    void SettAvgrensningstype(int type);
    CDlgGAVLOAvgrensSide* HentSide(int type) const;
    void HentParametre(QString& parameter1, QString& parameter2) const;
    void AktiverPekeverktoy(bool vist);
    QRadioButton* Knapp(int type) const { return knapper_[static_cast<size_t>(type)]; }
    QStackedWidget* Sider() const { return sider_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void OnAvgrensningstype();
    void VisAktivSide();

    IGavloAvgrensMottaker& panel_;
    Vert vert_;
    QButtonGroup* gruppe_ = nullptr;
    std::array<QRadioButton*, kAntallTyper> knapper_{};
    QStackedWidget* sider_ = nullptr;
    std::map<int, CDlgGAVLOAvgrensSide*> side_;
};

class CDlgGAVLOInnhold : public QWidget {
public:
    enum { IDD = 20382, IDC_LISTE = 12912, IDC_SKRIV = 13085, IDC_LES = 13087, IDC_LOGG = 12952, IDC_UTELAT = 12951,
           IDC_ALLE = 13084, IDC_INGEN = 13086, IDC_MOTSATT = 13089 };
    // endret: the pane re-evaluates its OK button; matrikkel: cadastre mode
    // (no archive log).
    CDlgGAVLOInnhold(std::function<void()> endret, std::function<bool()> matrikkel, QWidget* forelder);

    // Empties the list and adds one row per archive (name, item data).
    void Fyll(const std::vector<GavloArkivRad>& rader);
    std::vector<GavloArkivRad> Rader() const;
    bool FinnesInkludert() const;
    bool FinnesSkriv() const;
    bool KanSkriveValgte() const;
    // Sets the chosen mode of the selected archives. "Skriv" is set only on
    // archives the task grants for update; the others keep their mode.
    void SettModus(int modus);
    void VelgAlle();
    void VelgIngen();
    void VelgMotsatt();
    void OppdaterKnapper();
    // The context menu's commands (1 Skriv, 2 Les, 3 Arkivlogg, 4 Utelat),
    // in this order, as offered now.
    std::vector<std::pair<int, QString>> Menyvalg() const;

    QListWidget* Liste() const { return liste_; }
    QPushButton* Knapp(int id) const;

private:
    void kontekstmeny(const QPoint& pos);

    std::function<void()> endret_;
    std::function<bool()> matrikkel_;
    QListWidget* liste_ = nullptr;
    std::map<int, QPushButton*> knapper_;
};

class CDlgGAVLOHistorisk : public QWidget {
public:
    enum { IDD = 20383, IDC_HENT = 13873, IDC_DATO = 13871, IDC_TID = 13872 };
    CDlgGAVLOHistorisk(std::function<void()> endret, QWidget* forelder);

    // Empty with the check off; else YYYYMMDDhhmmss. False when the check is
    // on and the date or time is not a real one in its form.
    bool HentTidspunkt(std::u16string& tidspunkt) const;
    void SettHentHistorisk(int verdi);
    QCheckBox* Hent() const { return hent_; }
    QLineEdit* Dato() const { return dato_; }
    QLineEdit* Tid() const { return tid_; }

private:
    void OnHentHistorisk();

    std::function<void()> endret_;
    QCheckBox* hent_ = nullptr;
    QLabel* datoEtikett_ = nullptr;
    QLabel* tidEtikett_ = nullptr;
    QLineEdit* dato_ = nullptr;
    QLineEdit* tid_ = nullptr;
};
