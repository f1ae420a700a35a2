#pragma once
// The colour field: a read-only edit painted in its colour. Macros carry the
// colour as a decimal number.
#include <QtWidgets/QLineEdit>

#include <cstdint>
#include <string>
#include <string_view>

#include "cKovlaDialog.h"

class cEditFarge : public QLineEdit, public iMakroKontroll {
public:
    explicit cEditFarge(QWidget* forelder = nullptr);
    ~cEditFarge() override;

    // Colour values are 0x00BBGGRR. SettFarge also shows it at once.
    void SettFarge(uint32_t farge);
    void SettFargeverdi(uint32_t farge) { farge_ = farge; }
    void LagPensel();
    uint32_t HentFarge() const { return farge_; }

    std::u16string MakroKlasse() const override { return u"cEditFarge"; }
    std::u16string MakroVerdi() const override;
    // A whole number, its low three bytes taken, or red, green and blue
    // (0 to 255) separated by blanks; anything else is refused.
    bool SettMakroVerdi(std::u16string_view verdi) override;

private:
    uint32_t farge_ = 0;
};
