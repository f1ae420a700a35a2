/*
 * Keeps the list settings and the filter names for the whole program behind one mutex, and holds
 * the text helpers the listings share. Filter text becomes names in ListeFilternavnFraTekst, and
 * ListNavnUtenforFilter tests a GINFO line against such names. Each get or set locks by itself, so
 * settings and names fetched in two calls may come from either side of a change.
 */
#include "ListeOppsett.h"

#include <filesystem>
#include <mutex>

#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

struct ListeDelt {
    std::mutex laas;
    ListeOppsett oppsett;
    std::vector<std::u16string> navn;
};

// Built on the first call, which the language makes thread-safe.
ListeDelt& listeDelt()
{
    static ListeDelt d;
    return d;
}

bool listeBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The result points into the caller's text and must not outlive it.
std::u16string_view listeTrim(std::u16string_view s)
{
    while (!s.empty() && listeBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && listeBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The copy is made before the lock is released, so the caller can use it without locking.
ListeOppsett HentListeOppsett()
{
    std::lock_guard l(listeDelt().laas);
    return listeDelt().oppsett;
}

void SettListeOppsett(const ListeOppsett& o)
{
    std::lock_guard l(listeDelt().laas);
    listeDelt().oppsett = o;
}

std::vector<std::u16string> HentListeFilternavn()
{
    std::lock_guard l(listeDelt().laas);
    return listeDelt().navn;
}

void SettListeFilternavn(std::vector<std::u16string> navn)
{
    std::lock_guard l(listeDelt().laas);
    listeDelt().navn = std::move(navn);
}

// Only lines that start with a dot after trimming count; other text is passed over. "  ..navn"
// followed by "abc" gives the single name ..NAVN.
std::vector<std::u16string> ListeFilternavnFraTekst(std::u16string_view tekst)
{
    std::vector<std::u16string> ut;
    size_t a = 0;
    // The start may equal the size, as after a final line break; that last piece is empty and adds
    // nothing.
    while (a <= tekst.size()) {
        size_t b = tekst.find(u'\n', a);
        if (b == std::u16string_view::npos)
            b = tekst.size();
        const std::u16string_view linje = listeTrim(tekst.substr(a, b - a));
        if (!linje.empty() && linje.front() == u'.')
            ut.push_back(UT_StoreBokstaverStreng(linje.substr(0, 49)));
        a = b + 1;
    }
    return ut;
}

std::u16string ListeForsteOrd(std::u16string_view tekst, size_t maks)
{
    size_t a = 0;
    while (a < tekst.size() && listeBlank(tekst[a]))
        ++a;
    size_t b = a;
    while (b < tekst.size() && !listeBlank(tekst[b]))
        ++b;
    return std::u16string(tekst.substr(a, std::min(b - a, maks)));
}

// With no names every line is outside, so mode 2 lists nothing and mode 3 lists everything.
bool ListNavnUtenforFilter(std::u16string_view linje, const std::vector<std::u16string>& navn)
{
    const std::u16string ord = ListeForsteOrd(linje, 150);
    for (const std::u16string& n : navn)
        if (UT_SammenlignI(ord, n) == 0)
            return false;
    return true;
}

// Kind 13 and other unlisted numbers get the fallback text.
std::u16string ListeTittel(int kind)
{
    switch (kind) {
    case 1: return u"List geometrityper";
    case 2: return u"List gruppeinformasjon";
    case 3: return u"List egenskapsnavn";
    case 4: return u"List punktinformasjon";
    case 5: return u"List Knutepunkt (KP)";
    case 6: return u"Lag kommandofil";
    case 7: return u"Aktive grupper()";
    case 8: return u"List areal";
    case 9: return u"List lengder";
    case 10: return u"List vinkler og lengder";
    case 11: return u"List flate veglengder";
    case 12: return u"List skrå veglengder";
    case 14: return u"Overse egenskaper";
    case 15: return u"Velg egenskaper for utlisting";
    case 16: return u"List objekttype";
    case 17: return u"Antall nettverk for hver egenskap";
    case 18: return u"List LokalID";
    default: return u"IKKE SATT";
    }
}

// A blank name gives an empty path, which SkrivKommandofil reports as a failure. The ending is
// passed without its dot and added only when the name has none: "plan" with "kom" becomes
// plan.kom, while "plan.v2" stays as it is.
std::u16string ListeFullSti(std::u16string_view navn, std::u16string_view arbeidskatalog,
                            std::u16string_view endelse)
{
    std::filesystem::path p = UT_TilPath(listeTrim(navn));
    if (p.empty())
        return {};
    if (p.is_relative() && !arbeidskatalog.empty())
        p = UT_TilPath(arbeidskatalog) / p;
    if (!p.has_extension() && !endelse.empty())
        p += UT_TilPath(std::u16string(u".") + std::u16string(endelse));
    return UT_FraPath(p);
}
