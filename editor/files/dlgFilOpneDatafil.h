#pragma once
// "Åpne datafil": one data file into a chosen layer or a new one, with the
// choice to close every open file first and to force a new index.
#include <string>

#include "AapneDatafiler.h"
#include "cKovlaDialog.h"

class CLagAdmin;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class dlgFilOpneDatafil : public cKovlaDialog {
public:
    // The request starts the fields (the file name) and receives the choice
    // on OK; relative names resolve against the work folder.
    dlgFilOpneDatafil(cDatafilForesporsel* foresporsel, CLagAdmin& admin, std::u16string arbeidskatalog,
                      QWidget* forelder);

    QLineEdit* Filnavn() const { return fil_; }
    QComboBox* Datalag() const { return lag_; }
    QCheckBox* Steng() const { return steng_; }
    QCheckBox* NyIndeks() const { return nyIndeks_; }
    QLabel* Katalog() const { return katalog_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    cDatafilForesporsel* foresporsel_;
    CLagAdmin& admin_;
    std::u16string arbeidskatalog_;
    QLabel* katalog_;
    QLineEdit* fil_;
    QComboBox* lag_;
    QCheckBox* steng_;
    QCheckBox* nyIndeks_;
};
