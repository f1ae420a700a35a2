/*
 * Turns the stats of one or two files into lines of text and back, and keeps them in a side file
 * in the index folder. Writing and reading share one line format, so a change to the field order
 * in one must be made in the other. Reading is strict: a line that does not parse whole makes the
 * whole record unreadable.
 */
#include "LI_Aktuell.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace {

std::u16string sti(const std::u16string& katalog)
{
    return katalog + u"Akt.Idx";
}

} // namespace

bool LI_LesTilstandLinje(std::string_view l, const char* navn, UT_FILSTAT* s)
{
    long long storrelse = 0, tid = 0, ctid = 0;
    unsigned long long dev = 0, ino = 0;
    char n[8] = {};
    // The view need not end in a null, so it is copied for sscanf. Five fields give 5, not 6, and
    // leave *s untouched.
    if (std::sscanf(std::string(l).c_str(), "%7s %lld %lld %llu %llu %lld", n, &storrelse, &tid, &dev, &ino, &ctid) !=
            6 ||
        std::strcmp(n, navn) != 0)
        return false;
    s->storrelse = storrelse;
    s->mtidNs = tid;
    s->dev = dev;
    s->ino = ino;
    s->ctidNs = ctid;
    return true;
}

std::string LI_TilstandLinje(const char* navn, const UT_FILSTAT& s)
{
    // The longest ZOZO line takes 4 + 5 * 20 + 6 = 110 characters and the null.
    char b[128];
    std::snprintf(b, sizeof b, "%s %lld %lld %llu %llu %lld\n", navn, static_cast<long long>(s.storrelse),
                  static_cast<long long>(s.mtidNs), static_cast<unsigned long long>(s.dev),
                  static_cast<unsigned long long>(s.ino), static_cast<long long>(s.ctidNs));
    return b;
}

bool LI_LesAktuell(const std::u16string& katalog, LI_AKTUELL* akt, int egne)
{
    *akt = LI_AKTUELL{};
    std::string b;
    if (!UT_LesSidefil(sti(katalog), egne, b, 511))
        return false;
    const std::string_view t(b);
    const size_t slutt = t.find('\n');
    if (slutt == std::string_view::npos || !LI_LesTilstandLinje(t.substr(0, slutt), "ZOZO", &akt->zozo))
        return false;
    const std::string_view rest = t.substr(slutt + 1);
    // On failure here akt->zozo is already filled in.
    if (!rest.empty() && !LI_LesTilstandLinje(rest.substr(0, rest.find('\n')), "GML", &akt->gml))
        return false;
    return true;
}

bool LI_SkrivAktuell(const std::u16string& katalog, const LI_AKTUELL& akt, int egne)
{
    std::string t = LI_TilstandLinje("ZOZO", akt.zozo);
    // A negative size leaves the line out; reading then finds rest empty and still succeeds.
    if (akt.gml.storrelse >= 0)
        t += LI_TilstandLinje("GML", akt.gml);
    return UT_SkrivSidefil(sti(katalog), t, egne);
}

void LI_FjernAktuell(const std::u16string& katalog, int egne)
{
    UT_FjernSidefil(sti(katalog), egne);
}
