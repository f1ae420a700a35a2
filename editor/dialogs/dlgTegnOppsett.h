#pragma once
// "Tegneoppsett": click-zoom factor, north arrow, scale ruler and the rotation
// of the map picture (by an angle, by two points or by a map sheet).
#include <array>

#include "cKovlaDialog.h"
#include "cParamView.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgTegnOppsett : public cKovlaDialog {
public:
    dlgTegnOppsett(cParamView& param, QWidget* forelder);

    QLineEdit* Klikkzoom() const { return zoom_; }
    QRadioButton* Definisjon(size_t i) const { return def_.at(i); }
    QLineEdit* Gon() const { return gon_; }
    QLineEdit* Punkt(size_t i) const { return pkt_.at(i); }
    QLineEdit* KartId() const { return kartId_; }
    QLineEdit* Sone() const { return sone_; }
    QCheckBox* Roter() const { return roter_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void aktivering();

    cParamView& param_;
    QLineEdit* zoom_ = nullptr;
    QCheckBox* linjal_ = nullptr;
    QCheckBox* nordpil_ = nullptr;
    QCheckBox* roter_ = nullptr;
    QCheckBox* roterFlate_ = nullptr;
    QCheckBox* roterTekst_ = nullptr;
    QCheckBox* roterSymbol_ = nullptr;
    // East 1, east 2, north 1, north 2.
    std::array<QLineEdit*, 4> pkt_{};
    std::array<QRadioButton*, 3> def_{};
    QLineEdit* gon_ = nullptr;
    QLineEdit* sone_ = nullptr;
    QLineEdit* kartId_ = nullptr;
};
