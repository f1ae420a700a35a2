#pragma once
// "Knutepunkt konsistenssjekk": the settings of the node-point consistency
// check, gathered before the job is queued.
#include <cstdint>

#include "cKovlaDialog.h"

class QCheckBox;
class QLineEdit;
class cEditDesimalTall;

// The dialog's values; the three part switches are not stored.
struct KpKonsistensVerdier {
    int16_t AntallLovlig = 25;
    double Toleranse = 0.01;
    int32_t FeilmeldKpInniGruppe = 1;
    int32_t Hoydefeil = 1;
    int32_t LagRapport = 1;
    int32_t MerkData = 0;
    int32_t Konsistenssjekk = 1;
    int32_t Nabokontroll = 1;
    int32_t MaxAntallLinjer = 1;
};

class dlgKpKonsistens : public cKovlaDialog {
public:
    dlgKpKonsistens(KpKonsistensVerdier* verdier, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void oppdaterDeler();
    KpKonsistensVerdier* verdier_;
    QCheckBox* kons_;
    QCheckBox* hoyde_;
    QCheckBox* inni_;
    QCheckBox* nabo_;
    cEditDesimalTall* toleranse_;
    QCheckBox* maks_;
    QLineEdit* antall_;
    QCheckBox* merk_;
    QCheckBox* rapport_;
};
