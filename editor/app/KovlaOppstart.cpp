/*
 * Sorts the program's arguments into show mode, registry switch and file names, judges what the
 * names together ask for, and works out the status pane widths. TolkStartargumenter leaves the
 * names in filListe, the form TolkKommandolinje takes. When that answers Ugyldig,
 * BlandetKommandolinjeTekst splits the same names by the same test to explain it. No function here
 * keeps state between calls.
 */
#include "KovlaOppstart.h"

#include <algorithm>

#include "Kommandofil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

cStartValg TolkStartargumenter(const std::vector<std::u16string>& argumenter)
{
    cStartValg valg;
    bool forste = true;
    for (const auto& a : argumenter) {
        // Absolute paths begin with '/' too: only the switches themselves
        // are switches.
        if (UT_SammenlignI(a, u"/M") == 0) {
            valg.visModus = VIS_MINIMERT;
            valg.visModusValgt = true;
            continue;
        }
        if (UT_SammenlignI(a, u"/W") == 0) {
            valg.visModus = VIS_NORMAL;
            valg.visModusValgt = true;
            continue;
        }
        if (UT_SammenlignI(a, u"/N") == 0) {
            valg.utenRegister = true;
            continue;
        }
        // Kept, an empty argument would count as one more file in TolkKommandolinje.
        if (a.empty())
            continue;
        valg.filListe.push_back(a);
        if (!forste)
            valg.filer += u' ';
        valg.filer += u'"';
        valg.filer += a;
        valg.filer += u'"';
        forste = false;
    }
    return valg;
}

Kommandolinjevalg TolkKommandolinje(const std::vector<std::u16string>& filer)
{
    // Must come first: with no names the test 0 == 0 further down would answer Makroer.
    if (filer.empty())
        return Kommandolinjevalg::Ingen;
    size_t makroer = 0;
    for (const auto& f : filer) {
        const Kommandolinjeord type = KommandolinjeordType(f);
        if (type == Kommandolinjeord::Makro || type == Kommandolinjeord::Prosjekt)
            ++makroer;
    }
    if (makroer == filer.size())
        return Kommandolinjevalg::Makroer;
    if (makroer > 0)
        return Kommandolinjevalg::Ugyldig;
    // A folder counts only when it stands alone; two folders, or a folder and a file, end as
    // Datafiler.
    if (filer.size() == 1 && KommandolinjeordType(filer.front()) == Kommandolinjeord::Katalog)
        return Kommandolinjevalg::Arbeidskatalog;
    return Kommandolinjevalg::Datafiler;
}

std::u16string BlandetKommandolinjeTekst(const std::vector<std::u16string>& filer)
{
    std::u16string makroer, andre;
    for (const auto& f : filer) {
        const Kommandolinjeord type = KommandolinjeordType(f);
        std::u16string& liste = type == Kommandolinjeord::Makro || type == Kommandolinjeord::Prosjekt ? makroer : andre;
        liste += (liste.empty() ? u"" : u", ") + (u"\"" + f + u"\"");
    }
    return u"Makro- og prosjektfiler kan ikke blandes med andre filer på kommandolinjen. Ingenting er utført.\n\n"
           u"Makro- og prosjektfiler: " +
           makroer + u"\nAndre: " + andre +
           u"\n\nStart programmet med bare makro- og prosjektfiler, eller bare med datafiler, fillister og "
           u"kommandofiler.";
}

std::vector<std::u16string> DelKommandolinje(std::u16string_view tekst)
{
    std::vector<std::u16string> navn;
    size_t i = 0;
    while (i < tekst.size()) {
        while (i < tekst.size() && (tekst[i] == u' ' || tekst[i] == u'\t'))
            ++i;
        if (i >= tekst.size())
            break;
        std::u16string ord;
        // A quote counts only at the start of a name: "a b"c gives a b and c, while x"y z" gives
        // x"y and z". Without a closing quote the name runs to the end of the text.
        if (tekst[i] == u'"') {
            const size_t slutt = tekst.find(u'"', i + 1);
            const size_t stopp = slutt == std::u16string_view::npos ? tekst.size() : slutt;
            ord = tekst.substr(i + 1, stopp - i - 1);
            i = stopp == tekst.size() ? stopp : stopp + 1;
        } else {
            const size_t slutt = tekst.find_first_of(u" \t", i);
            const size_t stopp = slutt == std::u16string_view::npos ? tekst.size() : slutt;
            ord = tekst.substr(i, stopp - i);
            i = stopp;
        }
        if (!ord.empty())
            navn.push_back(std::move(ord));
    }
    return navn;
}

std::array<int32_t, 5> BeregnStatusbredder(int32_t w, int32_t bredde)
{
    std::array<int32_t, 5> b{};
    // At least 1, since 39 * w is a divisor below.
    w = std::max<int32_t>(1, w);
    b[0] = 9 * w + std::max<int32_t>(0, ((bredde - 103 * w) * 9 * w) / (39 * w));
    b[1] = 40 * w;
    b[3] = 35 * w;
    b[4] = 14 * w;
    // Takes what the others leave, but at least 30 * w. With w = 6 and bredde = 1000 the panes are
    // 142, 240, 324, 210 and 84, together 1000; with bredde = 500 they are 54, 240, 180, 210 and
    // 84, wider than the bar.
    b[2] = std::max<int32_t>(bredde - 40 * w - b[0] - 14 * w - 35 * w, 30 * w);
    return b;
}
