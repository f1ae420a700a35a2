/*
 * Answers from two constants, so the combined text and its parts agree.
 */
#include "Versjon.h"

#include "UT_Format.h"

namespace {
// HentOppdateringsUrl ends its folder name with the first character.
constexpr char16_t kVersjon[] = u"L1.00";
constexpr char16_t kDato[] = u"2022-05-04";
} // namespace

std::u16string HentVersjonstekst()
{
    return UT_Fmt(u"Versjon %s, %s", kVersjon, kDato);
}

std::u16string HentVersjon()
{
    return kVersjon;
}

std::u16string HentVersjonsdato()
{
    return kDato;
}
