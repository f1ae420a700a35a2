#pragma once
// The go-to-group and current-file dialogs: "Velg aktuell datafil"
// (dlgVisByttFil), "Flytt til gruppe med gitt serienummer" (dlgVisGruppe)
// and "Hopp til gruppe v.h.a. Gruppeinformasjon" (dlgVisJump), with the file
// list they share.
#include <cstdint>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class cOppsett;
class cParamDoc;
struct LC_FILADM;

// One entry of the file list: "layer\name" and its file.
struct VisFilOppforing {
    std::u16string tekst;
    LC_FILADM* fil = nullptr;
};
// The files of the layers of kinds 1-4, 7 and 9, layers in order, files in
// their base's order.
std::vector<VisFilOppforing> VisFilListe();
// The entry of the file (the layer's name, "\" and the file name, whole and
// without regard to case); -1 when none. One entry is always chosen.
int VisFinnOppforing(const std::vector<VisFilOppforing>& liste, std::u16string_view lagnavn,
                     std::u16string_view filnavn);
// The serial number of the text: its leading digits, else 0.
int32_t VisSerienummer(std::u16string_view tekst);

class dlgVisByttFil : public cKovlaDialog {
public:
    explicit dlgVisByttFil(QWidget* forelder);
    LC_FILADM* Valgt() const { return valgt_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    QLineEdit* sti_;
    QListWidget* liste_;
    std::vector<VisFilOppforing> filer_;
    LC_FILADM* aktFil_ = nullptr;
    LC_FILADM* valgt_ = nullptr;
};

class dlgVisGruppe : public cKovlaDialog {
public:
    dlgVisGruppe(cOppsett* oppsett, cParamDoc* param, QWidget* forelder);
    // The job's arguments after OK: the mode (0-3, else 4) and the number.
    int32_t Modus() const;
    int32_t Serienummer() const;

protected:
    void OnInitDialog() override;
    void onOk() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void lesKontroller();
    // The choice of a direction or a serial number leaves the scale as the
    // user typed it: it is read, and checked, at OK.
    void skrivKontroller(bool maalestokk = true);
    bool lesMaalestokk();

    cOppsett* oppsett_;
    cParamDoc* param_;
    QComboBox* fil_;
    QLineEdit* snr_;
    QButtonGroup* retning_;
    QCheckBox* zoom_;
    QLineEdit* mstk_;
    std::vector<VisFilOppforing> filer_;
    LC_FILADM* aktFil_ = nullptr;
    std::u16string snrTekst_;
    int32_t modus_ = -1;
    int32_t zoomPaa_ = 1;
    int32_t zoomMstk_ = 500;
    int valgtFil_ = -1;
};

class dlgVisJump : public cKovlaDialog {
public:
    dlgVisJump(cOppsett* oppsett, cParamDoc* param, QWidget* forelder);
    std::u16string Navn() const { return navn_; }
    std::u16string Verdi(int i) const { return verdi_[i]; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cOppsett* oppsett_;
    cParamDoc* param_;
    QLineEdit* navnFelt_;
    QLineEdit* verdiFelt_[3];
    QCheckBox* zoom_;
    QLineEdit* mstk_;
    std::u16string navn_;
    std::u16string verdi_[3];
};
