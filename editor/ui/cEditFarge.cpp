/*
 * Keeps one colour number, shows it as the background of a read-only edit, and lets macros read
 * and write it as text. A macro value is parsed whole before it reaches SettFarge, so a refused
 * text leaves the colour as it was.
 */
#include "cEditFarge.h"

#include <QtGui/QPalette>

#include <charconv>
#include <vector>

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
    // The low byte is red: 0x0000FF gives QColor(255, 0, 0).
    pal.setColor(QPalette::Base, QColor(farge_ & 0xFF, (farge_ >> 8) & 0xFF, (farge_ >> 16) & 0xFF));
    setPalette(pal);
}

std::u16string cEditFarge::MakroVerdi() const
{
    return plat::fromUtf8(std::to_string(farge_));
}

bool cEditFarge::SettMakroVerdi(std::u16string_view verdi)
{
    // The numbers of the value, separated by blanks.
    const std::string s = plat::toUtf8(verdi);
    std::vector<uint32_t> tall;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        uint32_t v = 0;
        const auto [slutt, feil] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        // A number must end at a blank or at the end of the text, so "12,5" is refused, and so is
        // one too large for 32 bits.
        if (feil != std::errc() || (slutt != s.data() + s.size() && *slutt != ' '))
            return false;
        tall.push_back(v);
        i = static_cast<size_t>(slutt - s.data());
    }
    if (tall.size() == 1) {
        SettFarge(tall[0] & 0xFFFFFFu);
        return true;
    }
    // Red, green and blue, as a project file writes a web layer's colour.
    if (tall.size() == 3 && tall[0] < 256 && tall[1] < 256 && tall[2] < 256) {
        // "255 128 0" becomes 255 + 128 * 256 = 33023, or 0x0080FF.
        SettFarge(tall[0] | tall[1] << 8 | tall[2] << 16);
        return true;
    }
    return false;
}
