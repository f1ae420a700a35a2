#pragma once
// The extract pane's dialog (10483): the portal, task and extract name, the
// tabs "Geografisk", "Innhold" and "Historisk", the extract's coordinate
// system, the two options (or the cadastre id file), "Start uttrekk" and
// "Avbryt". It keeps the area limit the pages and the map's pointer tools
// hand it, and its OK turns all of it into the extract request and queues
// the extract job. Registered as the area receiver while it exists.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CDlgGAVLOFaner.h"
#include "GavloUttrekk.h"
#include "cRegion.h"

class QCheckBox;
class cTegneflate;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// What the pane needs of the program; each may be left empty.
struct GavloPanelVert {
    // The editor mode: 64 central-database extract, 16 cadastre extract.
    std::function<int()> modus;
    // The layers' working coordinate system (-9999 without one).
    std::function<int()> arbeidsKoordsys;
    // Makes the region the map window; false without one.
    std::function<bool(cRegion&)> skjermvindu;
    // Makes a pointer tool standard and ends the active one.
    std::function<void(int)> verktoy;
    std::function<void()> tegn;
    std::function<void(std::u16string_view)> statusInfo;
    std::function<bool()> lukkes;
    // Queues the job of the request ("Gavlo uttrekk" or "Matrikkel uttrekk").
    std::function<void(std::unique_ptr<cGavloUttrekk>, int modus)> startUttrekk;
    // Queues the job that throws the pending extract away.
    std::function<void()> avbryt;
    std::function<void()> nullstillGruppe;
    // WM_USER+6 to the main frame: the extract mode ends.
    std::function<void()> avsluttModus;
    // The extract root (where the id-file dialog starts).
    std::function<std::u16string()> uttrekksrot;
};

class CDlgGAVLO : public QWidget, public IGavloAvgrensMottaker {
public:
    enum { IDD = 10483, IDC_FANER = 14038, IDC_KOORDSYS = 1637, IDC_OPPGAVE = 12953, IDC_AVBRYT = 12999,
           IDC_IDFIL_KNAPP = 13676 };
    // What OK did.
    enum class OkUtfall { Ingenting, Startet, Blandet, UgyldigTid, UkjentKoordsys, Forkastet };

    explicit CDlgGAVLO(GavloPanelVert vert, GavloSidefabrikk fabrikk = &LagAvgrensSide, QWidget* forelder = nullptr);
    ~CDlgGAVLO() override;

    // IGavloAvgrensMottaker
    void SettAvgrensning(const cRegion& region) override;
    void AvgrensningEndret() override { OppdaterOk(); }
    int HentArbeidsKoordsys() const override;
    void HentPektKartblad(unsigned& serie, unsigned& malestokk) const override;
    void SettTastetKartblad(const QString& kartblad) override;

    const cRegion& HentAvgrensning() const { return omraade_; }
    // The portal name, the task's display form and the extract name; the
    // history check off, the options refreshed.
    void OppdaterOppgave(std::u16string_view portal, std::u16string_view oppgave, std::u16string_view navn);
    // The coordinate-system choice: (text, code), the first chosen.
    void FyllKoordsysListe(const std::vector<std::pair<std::u16string, int>>& valg);
    // The archive list from the current task's archives.
    void Gavlo_FyllArkivliste();
    void VelgFane(int indeks);
    // Re-evaluates "Start uttrekk" (the pane's WM_USER+54).
    void OppdaterOk();
    void OppdaterKontroller();
    OkUtfall OnOK();
    void OnAvbryt();

    CDlgGAVLOGeografisk* Geografisk() const { return geo_; }
    CDlgGAVLOInnhold* Innhold() const { return innhold_; }
    CDlgGAVLOHistorisk* Historisk() const { return hist_; }
    QTabWidget* Faner() const { return faner_; }
    QComboBox* Koordsys() const { return koordsys_; }
    QCheckBox* Utelat() const { return utelat_; }
    QCheckBox* Klipp() const { return klipp_; }
    QLineEdit* IdFil() const { return idFil_; }
    QPushButton* StartKnapp() const { return ok_; }
    QPushButton* AvbrytKnapp() const { return avbryt_; }
    QString Tekst(int felt) const;  // 0 portal, 1 task, 2 name

private:
    bool matrikkel() const;
    int modus() const;
    void velgIdFil();

    GavloPanelVert vert_;
    cRegion omraade_;
    QLabel* portal_ = nullptr;
    QLabel* oppgave_ = nullptr;
    QLabel* navn_ = nullptr;
    QTabWidget* faner_ = nullptr;
    CDlgGAVLOGeografisk* geo_ = nullptr;
    CDlgGAVLOInnhold* innhold_ = nullptr;
    CDlgGAVLOHistorisk* hist_ = nullptr;
    QComboBox* koordsys_ = nullptr;
    QCheckBox* utelat_ = nullptr;
    QCheckBox* klipp_ = nullptr;
    QLabel* idEtikett_ = nullptr;
    QLineEdit* idFil_ = nullptr;
    QPushButton* idKnapp_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* avbryt_ = nullptr;
    std::u16string oppgaveTekst_;
};

// Draws the area of the extract pane (as last handed to it) on the map
// window's overlay surface: filled light purple through the map, outlined.
// Any thread; nothing without an area.
void TegnGavloAvgrensning(cTegneflate& flate);
