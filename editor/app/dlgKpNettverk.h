#pragma once
// "Nettverkskontroll": a work list of the connected networks, or the number
// of networks for each value of an attribute into a CSV file or the list
// window.
#include <cstdint>
#include <string>

#include "cKovlaDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

struct KpNettverkVerdier {
    int32_t Type = 0;
    std::u16string Egenskap = u"..VNR";
    std::u16string Filnavn;
    int32_t NullstillArbeidsliste = 1;
};

class dlgKpNettverk : public cKovlaDialog {
public:
    // The work folder is shown, and relative result names are completed
    // against it; the process's current folder is never changed.
    dlgKpNettverk(KpNettverkVerdier* verdier, std::u16string arbeidskatalog, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void oppdaterAktivering();
    KpNettverkVerdier* verdier_;
    std::u16string arbeidskatalog_;
    QRadioButton* liste_;
    QRadioButton* gruppert_;
    QCheckBox* nullstill_;
    QLineEdit* egenskap_;
    QLineEdit* resultat_;
};
