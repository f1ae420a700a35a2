#pragma once
// "Buetangent - sjekk": the angle tolerance of the arc tangent check and
// where its findings go.
#include <cstdint>

#include "cKovlaDialog.h"

class QCheckBox;
class cEditDesimalTall;

// The dialog's values; only the tolerance is stored between runs of the
// program.
struct KpBuetangentVerdier {
    double MaksVinkel = 0.5;
    int32_t RapportArbeidsliste = 1;
    int32_t NullstillArbeidsliste = 1;
    int32_t RapportZozo = 1;
};

class dlgKpBuetangentSjekk : public cKovlaDialog {
public:
    dlgKpBuetangentSjekk(KpBuetangentVerdier* verdier, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    KpBuetangentVerdier* verdier_;
    cEditDesimalTall* vinkel_;
    QCheckBox* rapport_;
    QCheckBox* nullstill_;
    QCheckBox* zozo_;
};
