#pragma once
// The List menu's dialogs: the list set-up ("List oppsett"), the list
// window (read-only text with "Lukk", or the filter text to edit), the XYZ
// file and the report files. Relative names are completed against the work
// folder; the process's current folder is never changed.
#include <string>

#include "ListeOppsett.h"
#include "dlgKovlaEditor.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgListOppsett : public cKovlaDialog {
public:
    dlgListOppsett(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder = nullptr);

    QCheckBox* Filvis() const { return filvis_; }
    QCheckBox* Fil() const { return fil_; }
    QCheckBox* NyFil() const { return nyFil_; }
    QLineEdit* Filnavn() const { return filnavn_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    ListeOppsett& oppsett_;
    std::u16string arbeidskatalog_;
    QCheckBox* filvis_;
    QCheckBox* fil_;
    QCheckBox* nyFil_;
    QLineEdit* filnavn_;
};

// The list window: the listing's text read-only ("Lukk"), or in edit mode
// the filter text. The title from the list kind.
class dlgListEditor : public dlgKovlaEditor {
public:
    dlgListEditor(std::u16string_view tekst, int kind, bool redigerbar, QWidget* forelder = nullptr);
};

// One file name with its chooser and the work folder (the XYZ file, the
// command file).
class dlgListFilnavn : public cKovlaDialog {
public:
    struct Valg {
        const char* tittel;
        const char* etikett;
        int felt;
        int bla;
        const char16_t* endelse;
        const char* velgTittel;
        const char* filter;
        bool tomStille;  // an empty name keeps the dialog open without a word
    };
    dlgListFilnavn(const Valg& valg, std::u16string& verdi, std::u16string arbeidskatalog, QWidget* forelder);
    QLineEdit* Filnavn() const { return filnavn_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    Valg valg_;
    std::u16string& verdi_;
    std::u16string arbeidskatalog_;
    QLineEdit* filnavn_;
};

class dlgListXyz : public dlgListFilnavn {
public:
    dlgListXyz(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder = nullptr);
};

class dlgListRapport : public cKovlaDialog {
public:
    dlgListRapport(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder = nullptr);
    QLineEdit* DefFil() const { return defFil_; }
    QLineEdit* ResFil() const { return resFil_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    ListeOppsett& oppsett_;
    std::u16string arbeidskatalog_;
    QLineEdit* defFil_;
    QLineEdit* resFil_;
};

// The choice between plane and slope lengths for the road lengths.
class dlgListVeglengder : public cKovlaDialog {
public:
    dlgListVeglengder(ListeOppsett& oppsett, QWidget* forelder = nullptr);
    QRadioButton* Horisontal() const { return horisontal_; }
    QRadioButton* Skraa() const { return skraa_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    ListeOppsett& oppsett_;
    QRadioButton* horisontal_;
    QRadioButton* skraa_;
};

// The name of the command file made from a listing.
class dlgListKomfil : public dlgListFilnavn {
public:
    dlgListKomfil(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder = nullptr);
};
