/*
 * Formats number fields and turns a reserved "empty" number into an empty field and back. The
 * decimal rules are free functions for any text, which the decimal field applies with its own
 * decimals and kind. When focus leaves, the reserved number is hidden, while FyllTomVerdi puts it
 * back for code about to read the field.
 */
#include "cEditTall.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "Number.h"
#include "Utf.h"

namespace {

bool editTallLes(std::u16string_view tekst, double& v)
{
    const std::optional<double> t = plat::parseTypedDouble(tekst);
    if (t)
        v = *t;
    return t.has_value();
}

} // namespace

bool LesFeltDesimal(const QString& tekst, double& verdi)
{
    return editTallLes(tekst.toStdU16String(), verdi);
}

std::u16string DesimalFormater(std::u16string_view tekst, int32_t desimaler)
{
    // A text that is no number stays as typed, for the dialog to refuse:
    // made 0 it would pass for a value.
    double v = 0.0;
    if (tekst.empty() || !editTallLes(tekst, v))
        return std::u16string(tekst);
    // Room for the longest double in fixed notation: a sign, 309 digits, the point and ten
    // decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::clamp(desimaler, 0, 10));
    if (r.ec != std::errc())
        return std::u16string(tekst);
    return plat::fromUtf8(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// Compares numbers, not texts, so "-99999" and "-99999.0" both match kind 1. Kind 4 has a fill
// text but no match here, so its zero stays visible.
bool DesimalErTomVerdi(std::u16string_view tekst, int32_t tomType)
{
    double v = 0.0;
    if (tekst.empty() || !editTallLes(tekst, v))
        return false;
    switch (tomType) {
    case 1: return v == -99999.0;
    case 2: return v == -9999999999.999;
    case 3: return v == 0.0;
    default: return false;
    }
}

std::u16string DesimalTomTekst(int32_t tomType)
{
    switch (tomType) {
    case 1: return u"-99999.0";
    case 2: return u"-9999999999.999";
    case 3:
    case 4: return u"0.0";
    default: return {};
    }
}

cEditDesimalTall::cEditDesimalTall(QWidget* forelder) : QLineEdit(forelder) {}
cEditDesimalTall::~cEditDesimalTall() = default;

void cEditDesimalTall::Formater()
{
    const std::u16string t = text().toStdU16String();
    if (!t.empty())
        setText(QString::fromStdU16String(DesimalFormater(t, desimaler_)));
}

void cEditDesimalTall::Valider()
{
    if (tomType_ >= 1 && tomType_ <= 3 && DesimalErTomVerdi(text().toStdU16String(), tomType_))
        clear();
}

void cEditDesimalTall::FyllTomVerdi()
{
    if (tomType_ >= 1 && tomType_ <= 4 && text().isEmpty())
        setText(QString::fromStdU16String(DesimalTomTekst(tomType_)));
}

void cEditDesimalTall::SettAntallDesimaler(int32_t desimaler)
{
    desimaler_ = std::clamp(desimaler, 0, 10);
    // Before Formater, because rounding can hide the empty value: with two decimals
    // -9999999999.999 becomes -10000000000.00, which no longer equals the number of kind 2.
    Valider();
    Formater();
}

void cEditDesimalTall::SettFormat(int32_t desimaler, int32_t tomType)
{
    desimaler_ = std::clamp(desimaler, 0, 10);
    tomType_ = tomType;
    Valider();
    Formater();
}

void cEditDesimalTall::focusOutEvent(QFocusEvent* e)
{
    // Kind 4 turns an empty field into zero, which Formater then writes with the field's decimals,
    // "0.00" for two.
    if (tomType_ == 4) {
        if (text().isEmpty())
            setText(QStringLiteral("0.0"));
    } else {
        Valider();
    }
    Formater();
    QLineEdit::focusOutEvent(e);
}

cEditHelTall::cEditHelTall(QWidget* forelder) : QLineEdit(forelder) {}
cEditHelTall::~cEditHelTall() = default;

void cEditHelTall::FyllTomVerdi()
{
    if (text().isEmpty())
        setText(QString::number(tomVerdi));
}

void cEditHelTall::SkjulTomVerdi()
{
    // Leading blanks, then digits with a sign; reading stops at anything else.
    const std::string s = text().toStdString();
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos)
        return;
    int64_t v = 0;
    const char* b = s.data() + i;
    // from_chars takes a minus sign but no plus, so a plus is stepped over.
    if (*b == '+')
        ++b;
    const auto r = std::from_chars(b, s.data() + s.size(), v);
    // Without digits, or with a number too large for 64 bits, the text is left alone.
    if (r.ec == std::errc() && v == tomVerdi)
        clear();
}

void cEditHelTall::focusOutEvent(QFocusEvent* e)
{
    SkjulTomVerdi();
    QLineEdit::focusOutEvent(e);
}
