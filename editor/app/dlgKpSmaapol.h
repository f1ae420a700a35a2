#pragma once
// "KP: Sjekk Skjæring/Doble punkt/Parallellitet/Spiker": the modes of the
// four kinds of small-polygon error (ignore, show, correct), the angle and
// search radius, and where the findings go.
#include <array>
#include <cstdint>

#include "cKovlaDialog.h"

class QCheckBox;
class QRadioButton;
class cEditDesimalTall;

struct KpSmaapolVerdier {
    int32_t ModusKryssing = 1;
    int32_t ModusDoblePkt = 0;
    int32_t ModusParallell = 0;
    int32_t ModusSpiker = 0;
    double MaksVinkel = 0.5;
    double SokeradiusDoble = 0.0;
    double KryssingDist = 0.1;
    double KryssingTverr = 0.001;
    int32_t KunEgenkryssing = 0;
    int32_t LagRapport = 1;
    int32_t NullstillArbeidsliste = 1;
    int32_t ZozoTilUtvalg = 0;
    int32_t RapportZozo = 1;
};

class dlgKpSmaapol : public cKovlaDialog {
public:
    dlgKpSmaapol(KpSmaapolVerdier* verdier, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    using Radio = std::array<QRadioButton*, 3>;
    // The fields read into the values; false when a number field holds no
    // number.
    bool lesVerdier(KpSmaapolVerdier& v);
    void visVerdier(const KpSmaapolVerdier& v);
    void sokeradiusEndret();
    KpSmaapolVerdier* verdier_;
    Radio parallell_{}, spiker_{}, kryssing_{}, doble_{};
    cEditDesimalTall* vinkel_;
    cEditDesimalTall* dist_;
    cEditDesimalTall* tverr_;
    cEditDesimalTall* sokeradius_;
    QCheckBox* egen_;
    QCheckBox* rapport_;
    QCheckBox* nullstill_;
    QCheckBox* zozo_;
    QCheckBox* utvalg_;
};
