#pragma once
// "Rasteroppsett": at which scales raster images are drawn, their
// interpolation and transparency, and how their coverage, outline and image
// attribute are shown.
#include <array>

#include "cKovlaDialog.h"
#include "cParamView.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class cEditFarge;

class dlgTegnOppsRaster : public cKovlaDialog {
public:
    dlgTegnOppsRaster(cParamView& param, QWidget* forelder);

    QLineEdit* Grense() const { return grense_; }
    QCheckBox* Boks(int id) const;
    QLineEdit* Monster() const { return monster_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void aktivering();

    cParamView& param_;
    QLineEdit* grense_ = nullptr;
    QLineEdit* minne_ = nullptr;
    std::array<QRadioButton*, 3> interp_{};
    QGroupBox* interpGruppe_ = nullptr;
    std::array<QRadioButton*, 3> transp_{};
    cEditFarge* skravurFarge_ = nullptr;
    cEditFarge* omrissFarge_ = nullptr;
    cEditFarge* egenskapFarge_ = nullptr;
    QLineEdit* monster_ = nullptr;
    QLineEdit* linjetype_ = nullptr;
    QLineEdit* navn_ = nullptr;
    QLineEdit* hoyde_ = nullptr;
};
