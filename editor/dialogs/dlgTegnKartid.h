#pragma once
// "Tegner angitte kartblad": the map sheet to draw and the coordinate system
// it is searched in.
#include "cKovlaDialog.h"
#include "cParamView.h"

class QLineEdit;

class dlgTegnKartid : public cKovlaDialog {
public:
    dlgTegnKartid(cParamView& param, QWidget* forelder);
    QLineEdit* Navn() const { return navn_; }
    QLineEdit* Akse() const { return akse_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cParamView& param_;
    QLineEdit* navn_;
    QLineEdit* akse_;
};
