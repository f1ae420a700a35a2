#include "GmlIdTabell.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <span>
#include <vector>

#include "CTirbo.h"
#include "GmlSidefil.h"
#include "LC_Lagring.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Tegnsett.h"

namespace {

// A field must not carry the table's separators; such a value is not kept.
bool gmlIdFeltGyldig(std::u16string_view s)
{
    return s.find_first_of(u"\t\r\n") == std::u16string_view::npos;
}

// A serial number of the table: digits only, not negative.
bool gmlIdSnr(std::string_view felt, int32_t& snr)
{
    if (felt.empty())
        return false;
    const auto r = std::from_chars(felt.data(), felt.data() + felt.size(), snr);
    return r.ec == std::errc() && r.ptr == felt.data() + felt.size() && snr >= 0;
}

// The parts field: serial numbers separated by blanks, "+" before one that
// continues the group before it.
bool gmlIdDeler(std::string_view felt, std::vector<GmlDel>& deler)
{
    if (felt.empty())
        return true;
    for (std::string_view ord : GmlDelTekst(felt, ' ')) {
        GmlDel d;
        if (!ord.empty() && ord[0] == '+') {
            d.fortsetter = true;
            ord.remove_prefix(1);
        }
        if (!gmlIdSnr(ord, d.snr) || d.snr == 0)
            return false;
        deler.push_back(d);
    }
    return true;
}

} // namespace

std::vector<std::string_view> GmlDelTekst(std::string_view tekst, char skille)
{
    std::vector<std::string_view> deler;
    size_t a = 0;
    while (true) {
        const size_t b = tekst.find(skille, a);
        deler.push_back(tekst.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
        if (b == std::string_view::npos)
            return deler;
        a = b + 1;
    }
}

std::u16string GmlIdTabellSti(CTirbo& tirbo, std::u16string_view dokument)
{
    return GmlIndeksfilSti(tirbo, dokument, u".gid");
}

std::u16string GmlIndeksfilSti(CTirbo& tirbo, std::u16string_view dokument, std::u16string_view ending)
{
    std::u16string katalog;
    tirbo.LI_LagIdxKatalog(katalog, dokument, true);
    std::u16string navn(dokument.substr(dokument.find_last_of(u'/') == std::u16string_view::npos
                                            ? 0
                                            : dokument.find_last_of(u'/') + 1));
    const size_t p = navn.find_last_of(u'.');
    if (p != std::u16string::npos && p > 0)
        navn.resize(p);
    return katalog + navn + std::u16string(ending);
}

namespace {

// The four fields of the usual entry, printable ASCII, each after a TAB:
// made in a buffer of its own and appended at once. False (and nothing
// appended) for any other entry.
bool leggTilVanligeFelt(const std::u16string_view (&felt)[4], std::string& tekst)
{
    char b[256];
    char* u = b;
    for (std::u16string_view f : felt) {
        if (f.size() >= static_cast<size_t>(b + sizeof b - u))
            return false;
        *u++ = '\t';
        for (const char16_t c : f) {
            if (static_cast<uint16_t>(c - 0x20) >= 0x60)
                return false;
            *u++ = static_cast<char>(c);
        }
    }
    tekst.append(b, static_cast<size_t>(u - b));
    return true;
}

void leggTilTall(std::string& tekst, int32_t n)
{
    char b[16];
    tekst.append(b, static_cast<size_t>(std::to_chars(b, b + sizeof b, n).ptr - b));
}

// One entry's line, appended to the table's text.
void leggTilLinje(std::string& tekst, int32_t snr, const std::u16string_view (&felt)[4], std::span<const GmlDel> deler)
{
    leggTilTall(tekst, snr);
    if (!leggTilVanligeFelt(felt, tekst))
        for (std::u16string_view f : felt) {
            tekst += '\t';
            if (gmlIdFeltGyldig(f))
                UT_LeggTilUtf8(f, tekst);
        }
    tekst += '\t';
    for (size_t i = 0; i < deler.size(); ++i) {
        if (i > 0)
            tekst += ' ';
        if (deler[i].fortsetter)
            tekst += '+';
        leggTilTall(tekst, deler[i].snr);
    }
    tekst += '\n';
}

// The root's line, when it has an id the table can hold.
std::string dokumentLinje(std::u16string_view dokument)
{
    std::string linje;
    if (!dokument.empty() && gmlIdFeltGyldig(dokument)) {
        linje = "D\t";
        UT_LeggTilUtf8(dokument, linje);
        linje += '\n';
    }
    return linje;
}

// The pieces written one after the other to a file made anew.
bool skrivDeler(const std::u16string& sti, std::span<const std::string_view> deler)
{
    GmlNySidefil fil(sti);
    if (!fil.Strom())
        return false;
    for (std::string_view d : deler)
        if (!d.empty() && std::fwrite(d.data(), 1, d.size(), fil.Strom()) != d.size())
            return false;
    return fil.Fullfor();
}

} // namespace

bool GmlSkrivIdTabell(const GmlIdTabell& tabell, const std::u16string& sti)
{
    std::string tekst = dokumentLinje(tabell.dokument);
    for (const auto& [snr, ider] : tabell.grupper) {
        if (snr < 0)
            continue;
        const std::u16string_view felt[4] = {ider.objekt, ider.geometri, ider.element, ider.form};
        leggTilLinje(tekst, snr, felt, ider.deler);
    }
    const std::string_view deler[] = {tekst};
    return skrivDeler(sti, deler);
}

void GmlIdTabellSkriver::Reserver(size_t n)
{
    linjer_.reserve(n);
    // Room for the usual line at once: a table of a large document grown
    // by doubling copies megabytes into fresh pages several times.
    tekst_.reserve(64 * n);
}

void GmlIdTabellSkriver::LeggTil(int32_t snr, std::u16string_view objekt, std::u16string_view geometri,
                                 std::u16string_view element, std::u16string_view form, std::span<const GmlDel> deler)
{
    if (snr < 0)
        return;
    const size_t start = tekst_.size();
    const std::u16string_view felt[4] = {objekt, geometri, element, form};
    leggTilLinje(tekst_, snr, felt, deler);
    linjer_.push_back(Linje{snr, static_cast<uint32_t>(tekst_.size() - start), start});
}

bool GmlIdTabellSkriver::Skriv(std::u16string_view dokument, const std::u16string& sti)
{
    const std::string hode = dokumentLinje(dokument);
    GmlOrdneEtterNummer(linjer_, [](const Linje& l) { return l.snr; });
    // Lines met in number order, once each (as a document's groups mostly
    // are), are the text as it stands.
    bool iRekke = true;
    for (size_t i = 0, pos = 0; i < linjer_.size() && iRekke; pos += linjer_[i].lengde, ++i)
        iRekke = linjer_[i].start == pos;
    std::vector<std::string_view> deler{hode};
    if (iRekke) {
        deler.push_back(tekst_);
    } else {
        deler.reserve(linjer_.size() + 1);
        for (const Linje& l : linjer_)
            deler.push_back(std::string_view(tekst_).substr(l.start, l.lengde));
    }
    return skrivDeler(sti, deler);
}

GmlIdTabell GmlLesIdTabell(const std::u16string& sti)
{
    GmlIdTabell tabell;
    int16_t feil = 0;
    LC_Strom fil(UT_AapneSidestrom(sti, 1, UT_SIDEFIL::Les, &feil));
    if (!fil)
        return tabell;
    std::string alt;
    char buf[1 << 14];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, fil.get())) > 0)
        alt.append(buf, n);
    for (std::string_view linje : GmlDelTekst(alt, '\n')) {
        const std::vector<std::string_view> felt = GmlDelTekst(linje, '\t');
        if (felt.size() == 2 && felt[0] == "D") {
            UT_Utf8TilUnicode(felt[1], tabell.dokument);
            continue;
        }
        int32_t snr = -1;
        GmlIder ider;
        if ((felt.size() != 4 && felt.size() != 6) || !gmlIdSnr(felt[0], snr) ||
            (felt.size() == 6 && !gmlIdDeler(felt[5], ider.deler)))
            continue;
        UT_Utf8TilUnicode(felt[1], ider.objekt);
        UT_Utf8TilUnicode(felt[2], ider.geometri);
        UT_Utf8TilUnicode(felt[3], ider.element);
        if (felt.size() == 6)
            UT_Utf8TilUnicode(felt[4], ider.form);
        tabell.grupper[snr] = std::move(ider);
    }
    return tabell;
}
