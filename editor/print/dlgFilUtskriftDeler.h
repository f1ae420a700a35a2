#pragma once
// The print dialog's sub-dialogs: the print area from two or four typed
// corners (written into the print variables), the legend printed beside
// the map and the scale adjustment (both in the view settings).
#include <array>
#include <cstdint>
#include <string>

#include <QtCore/QString>

#include "cKovlaDialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class cEditFarge;
class cParamView;

// Decimals of the corner fields for the working coordinate system.
int UtskriftHjorneDesimaler(int16_t koordsys);
// Decimal fields: the text of a value, and a value read ("," or "."; false
// when it is no number).
QString UtskriftTallTekst(double verdi, int desimaler);
bool UtskriftLesTall(const QString& tekst, double& verdi);
// The print window (upper left ... lower left) of four typed corners: with
// map rotation the rectangle along the lower edge's direction around them,
// else the axis-parallel box.
std::array<double, 8> UtskriftFireHjorner(const std::array<double, 8>& klipp, bool roter);

// "Utskriftsområde 2 hjørner".
class dlgFilUtskrift2Hj : public cKovlaDialog {
public:
    dlgFilUtskrift2Hj(cParamView& pv, int16_t koordsys, QWidget* forelder);
    // MinN, MinA, MaxN, MaxA.
    QLineEdit* Felt(int i) const { return felt_.at(static_cast<size_t>(i)); }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    cParamView& pv_;
    int desimaler_;
    std::array<QLineEdit*, 4> felt_{};
};

// "Utskriftsområde 4 hjørner".
class dlgFilUtskrift4Hj : public cKovlaDialog {
public:
    dlgFilUtskrift4Hj(cParamView& pv, int16_t koordsys, QWidget* forelder);
    // North and east of upper left, upper right, lower left, lower right.
    QLineEdit* Felt(int i) const { return felt_.at(static_cast<size_t>(i)); }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cParamView& pv_;
    int desimaler_;
    std::array<QLineEdit*, 8> felt_{};
};

// "Tegnforklaring".
class dlgFilUtskriftForkl : public cKovlaDialog {
public:
    dlgFilUtskriftForkl(cParamView& pv, QWidget* forelder);
    QLineEdit* Fil() const { return fil_; }
    QLineEdit* Mstk() const { return mstk_; }
    QRadioButton* TilKartet() const { return tilKartet_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    cParamView& pv_;
    QLineEdit* fil_ = nullptr;
    QLineEdit* forskyvN_ = nullptr;
    QLineEdit* forskyvA_ = nullptr;
    QRadioButton* tilArket_ = nullptr;
    QRadioButton* tilKartet_ = nullptr;
    QLineEdit* mstk_ = nullptr;
    QCheckBox* ramme_ = nullptr;
    cEditFarge* rammeFarge_ = nullptr;
    QLineEdit* rammeBr_ = nullptr;
    QCheckBox* bakgrunn_ = nullptr;
    cEditFarge* bakgrunnFarge_ = nullptr;
};

// "Justering av målestokkstall".
class dlgFilUtskriftJust : public cKovlaDialog {
public:
    dlgFilUtskriftJust(cParamView& pv, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cParamView& pv_;
    QLineEdit* aust_ = nullptr;
    QLineEdit* nord_ = nullptr;
};
