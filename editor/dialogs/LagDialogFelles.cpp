/*
 * Converts between field text and numbers, and puts up the warning and the question the dialogs
 * share.
 */
#include "LagDialogFelles.h"

#include <charconv>

#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "cEditTall.h"

bool LagTilDesimal(const QString& tekst, double& verdi)
{
    return LesFeltDesimal(tekst, verdi);
}

// The whole trimmed text must be a number within int32_t: " 12 " gives 12, while "12a", "+5" and
// an empty field give false. verdi is written only on success.
bool LagTilHeltall(const QString& tekst, int32_t& verdi)
{
    const std::string s = tekst.trimmed().toStdString();
    if (s.empty())
        return false;
    int32_t v = 0;
    const auto [slutt, feil] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (feil != std::errc() || slutt != s.data() + s.size())
        return false;
    verdi = v;
    return true;
}

// Writes a decimal point whatever the locale, so 2.5 with two decimals becomes "2.50". A result
// longer than the 64-byte buffer gives an empty string.
QString LagDesimalTekst(double verdi, int desimaler)
{
    char buf[64];
    const auto [slutt, feil] =
        std::to_chars(buf, buf + sizeof buf, verdi, std::chars_format::fixed, desimaler);
    return feil == std::errc() ? QString::fromLatin1(buf, static_cast<qsizetype>(slutt - buf)) : QString();
}

bool LagValideringsfeil(QWidget* felt, std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Warning, u"Valideringsfeil", tekst, plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
    if (felt)
        felt->setFocus();
    return false;
}

bool LagBekreftJaNei(std::u16string_view tekst)
{
    // Answers before any box is raised, so such a macro does not wait for a user.
    if (MakroKjorer() && !MakroMedDialoger())
        return true;
    return plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra", tekst, plat::NotifyButtons::YesNo,
                         plat::NotifyAnswer::Yes}) == plat::NotifyAnswer::Yes;
}
