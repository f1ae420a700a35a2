/*
 * Collects the lines of a listing and turns them into text for the list window or a file.
 * cListeTabell keeps the lines in order, with an index from capitalised text to line number that
 * only Tell fills and Filhode empties. Both ways out share Formater, and the file functions share
 * listeSkriv.
 */
#include "ListeTabell.h"

#include "FilVerktoy.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

constexpr std::u16string_view kListeTom = u"!Ikke funnet noe!";

bool listeSkriv(const std::u16string& sti, bool nyFil, const std::vector<std::u16string>& linjer)
{
    cErstattFil f(UT_TilPath(sti), !nyFil);
    f.Skriv("\r\n");
    for (const std::u16string& l : linjer)
        f.Skriv(plat::toUtf8(l) + "\r\n");
    // The result of Fullfor is the only report of failure, for opening as well as writing.
    return f.Fullfor();
}

} // namespace

size_t cListeTabell::Legg(std::u16string tekst, int32_t antall, char16_t type)
{
    linjer_.push_back({type, antall, std::move(tekst)});
    return linjer_.size() - 1;
}

void cListeTabell::Sett(size_t nr, std::u16string tekst, int32_t antall)
{
    // Lines added to fill the gap are empty and have no count; the index does not know them.
    if (nr >= linjer_.size())
        linjer_.resize(nr + 1);
    linjer_[nr].Tekst = std::move(tekst);
    linjer_[nr].Antall = antall;
}

bool cListeTabell::Tell(std::u16string_view tekst)
{
    // The size is the index the new line will get, so Legg must follow at once. Later hits keep
    // the first spelling.
    const auto [it, ny] = indeks_.try_emplace(UT_StoreBokstaverStreng(tekst), linjer_.size());
    if (!ny) {
        ++linjer_[it->second].Antall;
        return false;
    }
    Legg(std::u16string(tekst), 1);
    return true;
}

void cListeTabell::Filhode(std::u16string_view filnavn)
{
    Legg(u"   ");
    Legg(std::u16string(filnavn) + u":");
    Legg(u"- - - - - - - - - - - - -");
    indeks_.clear();
}

std::u16string cListeTabell::Formater(const ListeLinje& l, int kind)
{
    if (l.Antall < 0 || kind == 4)
        return l.Tekst;
    // A count of 12 and the text Veg give five blanks, "12 Veg".
    return UT_Fmt(u"%7ld %-s", static_cast<int64_t>(l.Antall), l.Tekst);
}

std::u16string cListeTabell::VisTekst(int kind) const
{
    if (linjer_.empty())
        return std::u16string(kListeTom) + u"\r\n";
    std::u16string t;
    for (const ListeLinje& l : linjer_)
        t += Formater(l, kind) + u"\r\n";
    return t;
}

bool cListeTabell::SkrivFil(const std::u16string& sti, bool nyFil) const
{
    std::vector<std::u16string> v;
    v.reserve(linjer_.size());
    // An empty table gives a file with just the blank line, not the window's message.
    for (const ListeLinje& l : linjer_)
        v.push_back(Formater(l, 0));
    return listeSkriv(sti, nyFil, v);
}

bool ListeSkrivTekster(const std::u16string& sti, bool nyFil, const std::vector<std::u16string>& tekster)
{
    return listeSkriv(sti, nyFil, tekster);
}

std::u16string ListeVisTekster(const std::vector<std::u16string>& tekster)
{
    if (tekster.empty())
        return std::u16string(kListeTom) + u"\r\n";
    std::u16string t;
    for (const std::u16string& s : tekster)
        t += s + u"\r\n";
    return t;
}
