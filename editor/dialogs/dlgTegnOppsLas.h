#pragma once
// "LAS-oppsett": how point clouds are drawn at four scales, which classes,
// coloured by what, and how each file's coverage, outline and name show.
// The values are taken into the controls when the dialog is made, so that OK
// works on a dialog that was never shown (the parameter-file writer).
#include <array>

#include "cKovlaDialog.h"
#include "cParamView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class cEditFarge;

class dlgTegnOppsLas : public cKovlaDialog {
public:
    dlgTegnOppsLas(cParamView& param, QWidget* forelder);

    QCheckBox* Alle() const { return alle_; }
    QCheckBox* Klasse(size_t i) const { return klasse_.at(i); }
    QLineEdit* Grense(size_t i) const { return grense_.at(i); }
    QLineEdit* Monster() const { return monster_; }
    QLineEdit* Linjetype() const { return linjetype_; }
    QLineEdit* Teksthoyde() const { return hoyde_; }
    QRadioButton* Farge(size_t i) const { return farge_.at(i); }
    QLineEdit* MaksIntensitet() const { return maksInt_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void alleFraKlasser();
    void intensitetAktivering();

    cParamView& param_;
    std::array<QCheckBox*, 4> tegn_{};
    std::array<QComboBox*, 4> symbol_{};
    std::array<QCheckBox*, 4> info_{};
    std::array<QLineEdit*, 3> grense_{};
    QCheckBox* alle_ = nullptr;
    std::array<QCheckBox*, 16> klasse_{};
    std::array<QRadioButton*, 5> farge_{};
    QLabel* maksIntEtikett_ = nullptr;
    QLineEdit* maksInt_ = nullptr;
    QCheckBox* skraver_ = nullptr;
    cEditFarge* skravurFarge_ = nullptr;
    QLineEdit* monster_ = nullptr;
    QCheckBox* omriss_ = nullptr;
    cEditFarge* omrissFarge_ = nullptr;
    QLineEdit* linjetype_ = nullptr;
    QCheckBox* filnavn_ = nullptr;
    cEditFarge* filnavnFarge_ = nullptr;
    QLineEdit* hoyde_ = nullptr;
    QCheckBox* tegnNytt_ = nullptr;
};
