#pragma once
// "Lagre vindu": the name the present screen window is saved under.
#include <string>

#include "cKovlaDialog.h"

class QLineEdit;

class dlgTegnLagreVindu : public cKovlaDialog {
public:
    dlgTegnLagreVindu(std::u16string forslag, QWidget* forelder);
    QLineEdit* Felt() const { return felt_; }
    // The cleaned name after OK.
    const std::u16string& Navn() const { return navn_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    QLineEdit* felt_;
    std::u16string navn_;
};
