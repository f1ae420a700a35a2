#pragma once
// "Tast inn område for zooming": a window by two corners, or a centre and a
// scale. The values are in the controls from the start, so OK works on a
// dialog that was never shown (the parameter-file writer).
#include <array>

#include "cKovlaDialog.h"
#include "cParamView.h"

class QCheckBox;
class QLineEdit;

class dlgTegnTast : public cKovlaDialog {
public:
    // vindu: the present window, min east, min north, max east, max north.
    dlgTegnTast(cParamView& param, const std::array<double, 4>& vindu, QWidget* forelder);

    // MinN, MinØ, MaksN, MaksØ.
    QLineEdit* Felt(size_t i) const { return felt_.at(i); }
    QCheckBox* Senter() const { return senter_; }
    QLineEdit* Maalestokk() const { return mstk_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void aktivering();

    cParamView& param_;
    std::array<QLineEdit*, 4> felt_{};
    QCheckBox* senter_ = nullptr;
    QLineEdit* mstk_ = nullptr;
};
