#pragma once
// "Tegn med ny målestokk": the scale the map is drawn at again about the
// same centre.
#include "cKovlaDialog.h"

class QLineEdit;

class dlgTegnMstokk : public cKovlaDialog {
public:
    // start: the view's present scale.
    dlgTegnMstokk(double start, QWidget* forelder);
    QLineEdit* Felt() const { return felt_; }
    // The scale after OK.
    double Maalestokk() const { return mstk_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    QLineEdit* felt_;
    double mstk_;
};
