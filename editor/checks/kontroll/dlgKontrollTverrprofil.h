#pragma once
// Three small check dialogs: the cross-profile settings, the equal-geometry
// settings ("Lik geometri på grupper") and the confirmation of the LOKALID
// check ("Kontroller LOKALID").
#include <cstdint>

#include "cKovlaDialog.h"
#include "cParamDoc.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgKontrollTverrprofil : public cKovlaDialog {
public:
    dlgKontrollTverrprofil(cTverrprofilOppsett* gruppe, QWidget* forelder);
    QLineEdit* Felt(int i) const { return tall_[i]; }
    QLineEdit* Midtlinje() const { return midtlinje_; }
    QCheckBox* Bryter(int id) const;

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cTverrprofilOppsett* gruppe_;
    QLineEdit* tall_[3];  // spacing, width, threshold
    QLineEdit* midtlinje_;
    QCheckBox* zozo_;
    QCheckBox* snitt_;
    QCheckBox* midt_;
    QCheckBox* rapport_;
    QCheckBox* nullstill_;
    QCheckBox* komma_;
};

// The equal-geometry settings, kept while the program runs.
struct MredVerdier {
    double Toleranse = 0.1;
    double Toleranse2 = 0.0;  // set to 0.015 by every OK
    int32_t Arbeidsmodus = 0;
    int32_t Metode = 1;       // low 16 bits: 0 exact, 1 connected
    int32_t SplittKP = 1;
    int32_t LoggIkkeFunnet = 0;
};

class dlgMredLikGeometri : public cKovlaDialog {
public:
    dlgMredLikGeometri(MredVerdier* verdier, QWidget* forelder);
    QLineEdit* Toleranse() const { return toleranse_; }
    QCheckBox* Splitt() const { return splitt_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    MredVerdier* verdier_;
    QRadioButton* modus_[3];
    QLineEdit* toleranse_;
    QCheckBox* splitt_;
    QCheckBox* logg_;
    QRadioButton* metode_[2];
};

class dlgKtrlLokalId : public cKovlaDialog {
public:
    explicit dlgKtrlLokalId(QWidget* forelder);

protected:
    void onCommand(int id, int varsel) override;
};
