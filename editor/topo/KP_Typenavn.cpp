/*
 * Looks up a group kind's name in a fixed table indexed by its number.
 */
#include "KP_Typenavn.h"

#include <array>

const char16_t* KP_TypeNavn(int16_t type)
{
    static constexpr std::array<const char16_t*, 23> kNavn = {
        u"SLUTT",  u"PUNKT",  u"LINJE",  u"KURVE",    u"BUE",       u"BUEP",   u"SIRKEL", u"SIRKELP",
        u"KLOTOIDE", u"SVERM", u"TEKST", u"TRASE",   u"FLATE",     u"",       u"BEZIER", u"RASTER",
        u"DEF",    u"OBJDEF", u"MLINJE", u"STRUKTUR", u"OBJEKT",   u"SYMBOL", u"HODE"};
    // The sign is tested before the cast, since a negative number would become a huge index; 23 is
    // the first number past the table.
    if (type < 0 || static_cast<size_t>(type) >= kNavn.size())
        return u"";
    return kNavn[static_cast<size_t>(type)];
}
