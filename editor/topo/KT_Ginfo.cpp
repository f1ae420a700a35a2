/*
 * Finds, replaces, appends and deletes named lines in the base's buffer group by the line number
 * that LC_GetGP leaves in l.
 */
#include "KT_Ginfo.h"

#include "CTirbo.h"

void KT_SettGiLinje(CTirbo& base, std::u16string_view navn, std::u16string_view linje)
{
    int16_t l = 2;
    if (base.LC_GetGP(navn, &l, base.LC_AntGi())) {
        base.LC_PutGi(l, linje);
        return;
    }
    const int16_t ny = base.LC_AppGiL();
    if (ny >= 2)
        base.LC_PutGi(ny, linje);
}

int32_t KT_SlettGiLinjer(CTirbo& base, std::u16string_view navn)
{
    int32_t antall = 0;
    int16_t l = 2;
    // l is not advanced after a deletion, because the following line moves up into its place and
    // may have the same name.
    while (base.LC_GetGP(navn, &l, base.LC_AntGi())) {
        base.LC_DelGiL(l, 1);
        ++antall;
    }
    return antall;
}

std::optional<std::u16string> KT_HentGiVerdi(CTirbo& base, std::u16string_view navn)
{
    int16_t l = 2;
    const char16_t* v = base.LC_GetGP(navn, &l, base.LC_AntGi());
    if (!v)
        return std::nullopt;
    return std::u16string(v);
}
