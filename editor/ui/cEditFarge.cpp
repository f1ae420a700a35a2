#include "cEditFarge.h"

#include <QtGui/QPalette>

#include <charconv>

#include "Utf.h"

cEditFarge::cEditFarge(QWidget* forelder) : QLineEdit(forelder)
{
    setReadOnly(true);
}
cEditFarge::~cEditFarge() = default;

void cEditFarge::SettFarge(uint32_t farge)
{
    farge_ = farge;
    LagPensel();
    repaint();
}

void cEditFarge::LagPensel()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(farge_ & 0xFF, (farge_ >> 8) & 0xFF, (farge_ >> 16) & 0xFF));
    setPalette(pal);
}

std::u16string cEditFarge::MakroVerdi() const
{
    return plat::fromUtf8(std::to_string(farge_));
}

bool cEditFarge::SettMakroVerdi(std::u16string_view verdi)
{
    const std::string s = plat::toUtf8(verdi);
    uint32_t v = 0;
    const auto [slutt, feil] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || feil != std::errc() || slutt != s.data() + s.size())
        return false;
    SettFarge(v & 0xFFFFFFu);
    return true;
}
