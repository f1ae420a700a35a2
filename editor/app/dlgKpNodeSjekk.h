#pragma once
// "Nodesjekk": the least distance from a free line end to another line, and
// the work-list switches of the node check.
#include <cstdint>

#include "cKovlaDialog.h"

class QCheckBox;
class cEditDesimalTall;

struct KpNodeSjekkVerdier {
    double Radius = 2.5;
    int32_t SkrivArbeidsliste = 1;
    int32_t NullstillArbeidsliste = 1;
};

class dlgKpNodeSjekk : public cKovlaDialog {
public:
    dlgKpNodeSjekk(KpNodeSjekkVerdier* verdier, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    KpNodeSjekkVerdier* verdier_;
    cEditDesimalTall* radius_;
    QCheckBox* skriv_;
    QCheckBox* nullstill_;
};
