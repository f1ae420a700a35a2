/*
 * Turns a drawing rule into the texts of an editing page and stores edited texts back into it.
 * rsFelter builds the field list for a rule type, pairing a reader with an optional writer for
 * each field; RS_Last runs the readers to fill RS_Verdier. RS_Lagre builds the same list again and
 * writes the fields whose text differs from what the rule would show now. Fields without a writer
 * belong to a group, which an rsLagre function checks and stores as a whole after the single
 * fields. Lengths are held in hundredths of a millimetre and shown as millimetres.
 */
#include "RegelSideVerdier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

#include "Number.h"
#include "UT_Tekst.h"
#include "Utf.h"
#include "cTegneregler.h"

namespace {

// What storing one field did.
enum class RsUtfall { Uendret, Endret, Feil };

// Ties one page field to the rule. An empty skriv marks a member of a group: RS_Lagre passes over
// it in its field loop, and the rsLagre function of the group stores it. The name is also the key
// by which the texts are found again, so it must be unique within one rule type and match the
// names used in those functions.
struct RsFeltDef {
    const char16_t* navn;
    std::vector<std::u16string> valg;
    // Serves for showing and for detecting edits: a text equal to what les gives counts as
    // untouched. A value that cannot be shown exactly therefore stays in the rule as long as its
    // field is left alone.
    std::function<std::u16string(const Tegneregel&)> les;
    // Writes the text into the rule when it differs; a message on failure.
    std::function<RsUtfall(Tegneregel&, const std::u16string&, std::u16string&)> skriv;
    // The description of each item, when the page shows the list paired.
    std::vector<std::u16string> beskrivelser = {};
};

// Strips spaces and tabs at both ends; a text of nothing else becomes empty, which the number
// readers below take as 0.
std::u16string rsTrim(std::u16string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t'))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t'))
        --b;
    return std::u16string(s.substr(a, b - a));
}

// An empty field means 0 and is no error; a text the parser refuses gives no value.
std::optional<double> rsDesimal(std::u16string_view tekst)
{
    if (rsTrim(tekst).empty())
        return 0.0;
    return plat::parseTypedDouble(tekst);
}

// The whole text must be one number: "12" gives 12, while "12a" and a number too large for 64 bits
// give no value. Empty text gives 0, so a caller for whom empty means something else must test for
// that first.
std::optional<int64_t> rsHeltall(std::u16string_view tekst)
{
    const std::string s = plat::toUtf8(rsTrim(tekst));
    if (s.empty())
        return 0;
    int64_t v = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    const char* start = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(start, s.data() + s.size(), v);
    // Checking the end pointer is what refuses trailing characters; from_chars itself stops at the
    // first one and reports success.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Digits and the minus sign are plain ASCII, so widening byte by byte gives correct UTF-16.
std::u16string rsTall(int64_t v)
{
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

// Builds the message in the form: field, the typed text in quotes, what is wrong with it. The last
// part must bring its own full stop.
std::u16string rsFeil(std::u16string_view felt, std::u16string_view tekst, std::u16string_view hva)
{
    return std::u16string(felt) + u": \"" + std::u16string(tekst) + u"\" " + std::u16string(hva);
}

// Compares before assigning, so that Endret means the stored value really became another one.
// RS_Lagre relies on this to mark the rule as changed for real edits and not for a number merely
// written in another way.
template <class T>
RsUtfall rsSett(T& felt, T verdi)
{
    if (felt == verdi)
        return RsUtfall::Uendret;
    felt = verdi;
    return RsUtfall::Endret;
}

// A length field of [min, max] hundredths, held in a field of type T.
template <class T>
RsFeltDef rsLengde(const char16_t* navn, T& (*ref)(Tegneregel&), int32_t min, int32_t max)
{
    // The accessor wants a rule that is not const, since the same pointer serves the writer; the
    // reader casts const away but only reads through it.
    return {navn, {},
            [ref](const Tegneregel& r) { return RS_Mm(ref(const_cast<Tegneregel&>(r))); },
            [ref, min, max, navn](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                int32_t v = 0;
                if (!RS_LesMm(t, v)) {
                    m = rsFeil(navn, t, u"er ikke et tall.");
                    return RsUtfall::Feil;
                }
                // The range is tested on the 32-bit value before the cast to T, so a narrower
                // field is not given a wrapped number. The limits are hundredths: 32767 is named
                // as 327.67 in the message.
                if (v < min || v > max) {
                    m = rsFeil(navn, t, u"er utenfor " + RS_Mm(min, false) + u" til " + RS_Mm(max, false) + u" mm.");
                    return RsUtfall::Feil;
                }
                return rsSett(ref(r), static_cast<T>(v));
            }};
}

// A whole number of [min, max], held in a field of type T. As the empty text reads as 0, emptying
// the field is accepted when 0 lies in the range and refused otherwise, as with the range 1 to
// 1000.
template <class T>
RsFeltDef rsHel(const char16_t* navn, T& (*ref)(Tegneregel&), int64_t min, int64_t max)
{
    return {navn, {},
            [ref](const Tegneregel& r) { return rsTall(ref(const_cast<Tegneregel&>(r))); },
            [ref, min, max, navn](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                const auto v = rsHeltall(t);
                if (!v) {
                    m = rsFeil(navn, t, u"er ikke et heltall.");
                    return RsUtfall::Feil;
                }
                // Tested in 64 bits before narrowing: 70000 typed for a 16-bit field is refused
                // here instead of wrapping in the cast below.
                if (*v < min || *v > max) {
                    m = rsFeil(navn, t, u"er utenfor " + rsTall(min) + u" til " + rsTall(max) + u".");
                    return RsUtfall::Feil;
                }
                return rsSett(ref(r), static_cast<T>(*v));
            }};
}

// A list of fixed items, each standing for one value.
template <class T>
RsFeltDef rsListe(const char16_t* navn, T& (*ref)(Tegneregel&), std::vector<std::pair<std::u16string, T>> items)
{
    std::vector<std::u16string> valg;
    for (const auto& [t, v] : items)
        valg.push_back(t);
    // Both lambdas keep their own copy of the items, because the definition outlives this call.
    return {navn, valg,
            [ref, items](const Tegneregel& r) {
                const T v = ref(const_cast<Tegneregel&>(r));
                // The first item with the value wins, so where two items share a value the earlier
                // one is shown.
                for (const auto& [t, x] : items)
                    if (x == v)
                        return t;
                return rsTall(v); // a value the list does not name: shown and kept
            },
            [ref, items, navn](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                for (const auto& [tekst, x] : items)
                    if (tekst == t)
                        return rsSett(ref(r), x);
                // The counterpart of the number shown for an unlisted value: if the rule holds 9
                // and the list has no 9, the field shows "9", and that same number handed back is
                // accepted as no change. Another unlisted number is refused.
                const auto v = rsHeltall(t);
                if (v && *v == static_cast<int64_t>(ref(r)))
                    return RsUtfall::Uendret;
                m = rsFeil(navn, t, u"er ikke et av valgene.");
                return RsUtfall::Feil;
            }};
}

// A length that is switched on by a flag: empty or 0 switches it off.
RsFeltDef rsValgfriLengde(const char16_t* navn, int16_t& (*flagg)(Tegneregel&), int32_t& (*ref)(Tegneregel&),
                          int32_t max)
{
    return {navn, {},
            [flagg, ref](const Tegneregel& r) {
                Tegneregel& x = const_cast<Tegneregel&>(r);
                // With the flag on, a length of 0 shows as "0.00", so it can be told from the
                // empty text that stands for switched off.
                return flagg(x) ? RS_Mm(ref(x), false) : std::u16string();
            },
            [flagg, ref, max, navn](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                int32_t v = 0;
                if (!RS_LesMm(t, v)) {
                    m = rsFeil(navn, t, u"er ikke et tall.");
                    return RsUtfall::Feil;
                }
                if (v < 0 || v > max) {
                    m = rsFeil(navn, t, u"er utenfor 0 til " + RS_Mm(max, false) + u" mm.");
                    return RsUtfall::Feil;
                }
                // Only the flag is cleared; the length stays in the rule but is not shown while
                // the flag is off.
                if (v == 0)
                    return rsSett(flagg(r), int16_t{0});
                // Flag and length are stored in two separate statements. Joined in one ||
                // expression, the length would be skipped whenever the flag had just changed.
                const RsUtfall a = rsSett(flagg(r), int16_t{1});
                const RsUtfall b = rsSett(ref(r), v);
                return a == RsUtfall::Endret || b == RsUtfall::Endret ? RsUtfall::Endret : RsUtfall::Uendret;
            }};
}

// Three or four figures of a flag colour (text box, outline, leave-out).
std::u16string rsFigurer(uint32_t farge, bool cmyk, const TR_Cmyk& gitt)
{
    // Red is in the lowest byte, then green, then blue: 0x0080FF gives "255 128 0". Bits above
    // these three bytes are not looked at.
    if (!cmyk)
        return rsTall(farge & 0xFF) + u" " + rsTall((farge >> 8) & 0xFF) + u" " + rsTall((farge >> 16) & 0xFF);
    int16_t c = 0, m = 0, y = 0, k = 0;
    // Stored CMYK figures are used only while they belong to this very colour. If the colour has
    // been changed since, they are stale and the figures are worked out from the RGB value
    // instead.
    if (gitt.Har() && gitt.rgb == (farge & TR_FARGE_RGB)) {
        c = gitt.c, m = gitt.m, y = gitt.y, k = gitt.k;
    } else {
        RgbTilCmyk(static_cast<int16_t>(farge & 0xFF), static_cast<int16_t>((farge >> 8) & 0xFF),
                   static_cast<int16_t>((farge >> 16) & 0xFF), &c, &m, &y, &k);
    }
    return rsTall(c) + u" " + rsTall(m) + u" " + rsTall(y) + u" " + rsTall(k);
}

// Reads the figures; the colour (no flag bits) and, for CMYK, the figures.
bool rsLesFigurer(std::u16string_view tekst, bool cmyk, uint32_t& farge, TR_Cmyk& gitt)
{
    // Splits the text at spaces and commas. Runs of separators count as one, so "255, 128 0" gives
    // the three figures 255, 128 and 0.
    std::vector<int64_t> v;
    std::u16string t = rsTrim(tekst);
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && (t[i] == u' ' || t[i] == u','))
            ++i;
        size_t j = i;
        while (j < t.size() && t[j] != u' ' && t[j] != u',')
            ++j;
        if (j > i) {
            const auto x = rsHeltall(std::u16string_view(t).substr(i, j - i));
            if (!x)
                return false;
            v.push_back(*x);
        }
        i = j;
    }
    // The number of figures must fit the colour model exactly; too few are not filled up and
    // surplus ones are not ignored.
    if (v.size() != (cmyk ? 4u : 3u))
        return false;
    if (!cmyk) {
        for (auto x : v)
            if (x < 0 || x > 255)
                return false;
        // The ranges have been checked to 0-255, so the parts cannot spill into each other: 255,
        // 128, 0 becomes 0x0080FF. The CMYK record is left untouched in this branch.
        farge = static_cast<uint32_t>(v[0] | (v[1] << 8) | (v[2] << 16));
        return true;
    }
    for (auto x : v)
        if (x < 0 || x > 100)
            return false;
    // Black and the largest of the other three may not pass 100 together: with K 30, C 70 is
    // accepted and C 71 refused. SettFigur keeps the same rule by clamping.
    if (v[3] + std::max({v[0], v[1], v[2]}) > 100)
        return false;
    int16_t r = 0, g = 0, b = 0;
    CmykTilRgb(static_cast<int16_t>(v[0]), static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2]),
               static_cast<int16_t>(v[3]), &r, &g, &b);
    farge = static_cast<uint32_t>(r | (g << 8) | (b << 16));
    gitt.c = static_cast<int16_t>(v[0]);
    gitt.m = static_cast<int16_t>(v[1]);
    gitt.y = static_cast<int16_t>(v[2]);
    gitt.k = static_cast<int16_t>(v[3]);
    // Records which RGB colour the figures belong to, so that readers can later tell whether they
    // still apply.
    gitt.rgb = farge;
    return true;
}

// Symbol kinds in the order of the pages' radio buttons.
const std::vector<std::pair<std::u16string, int16_t>> kRsSymboltyper = {
    {u"SG", 1}, {u"SH", 0}, {u"BDS", 2}, {u"Font", 3}};

// A list of codes with a description each (the pages' paired lists).
template <class T>
RsFeltDef rsKodeliste(const char16_t* navn, T& (*ref)(Tegneregel&),
                      std::vector<std::tuple<std::u16string, std::u16string, T>> items)
{
    std::vector<std::pair<std::u16string, T>> par;
    std::vector<std::u16string> beskrivelser;
    for (const auto& [kode, tekst, verdi] : items) {
        par.emplace_back(kode, verdi);
        beskrivelser.push_back(tekst);
    }
    // The list itself comes from rsListe; the descriptions are filled in the same order as the
    // codes, because the page pairs them by position.
    RsFeltDef d = rsListe<T>(navn, ref, std::move(par));
    d.beskrivelser = std::move(beskrivelser);
    return d;
}

// A field of a group that is stored together with the others of its group
// (RS_Lagre); it only shows.
RsFeltDef rsGruppefelt(const char16_t* navn, std::function<std::u16string(const Tegneregel&)> les,
                       std::vector<std::u16string> valg = {}, std::vector<std::u16string> beskrivelser = {})
{
    // The writer is left empty on purpose: that is the sign by which RS_Lagre skips the field in
    // its loop.
    RsFeltDef d{navn, std::move(valg), std::move(les), {}};
    d.beskrivelser = std::move(beskrivelser);
    return d;
}

// The line page's pattern codes: (code, description, kind, number); "SKR 2"
// and "SKR 3" swap their numbers between page and rule.
struct RsMonster {
    const char16_t* kode;
    const char16_t* tekst;
    int32_t type, nr;
};
// The empty code and "HEL" stand for the same stored pair, so choosing the empty one stores a
// solid line that is shown as "HEL" when next loaded. The -1 for "BMP" means that the pattern
// number is not set from here.
constexpr RsMonster kRsStrekMonstre[] = {
    {u"", u"", 0, 0},
    {u"SKR 0", u"Horisontalt", 2, 0},
    {u"SKR 1", u"Vertikalt", 2, 1},
    {u"SKR 2", u"Diag. venstrehellende", 2, 3},
    {u"SKR 3", u"Diag. høyrehellende", 2, 2},
    {u"SKR 4", u"Kryssende horisontal", 2, 4},
    {u"SKR 5", u"Kryssende diagonalt", 2, 5},
    {u"HEL", u"Heldekkende", 0, 0},
    {u"HUL", u"Uten farge", 1, 0},
    {u"BMP", u"Rastermønster", 6, -1},
};

// Finds the code for the stored kind and number. Kind 2 with number 3 gives "SKR 2", following the
// swap in the table. A kind or number outside the table gives the empty text, which, left alone,
// writes nothing back.
std::u16string rsStrekMonster(const Tegneregel& r)
{
    const TR_Strek& s = r.Strek;
    if (s.lFyllType == 0)
        return u"HEL";
    if (s.lFyllType == 1)
        return u"HUL";
    if (s.lFyllType == 6)
        return u"BMP";
    if (s.lFyllType == 2)
        for (const RsMonster& m : kRsStrekMonstre)
            if (m.type == 2 && m.nr == s.lFyllNr)
                return m.kode;
    return {};
}

// The writer sets kind and number together. It has to stand before the "Rastermønster" field in
// rsFelter, since that field's writer looks at the kind set here.
RsFeltDef rsStrekMonsterFelt()
{
    std::vector<std::u16string> valg, tekster;
    for (const RsMonster& m : kRsStrekMonstre) {
        valg.emplace_back(m.kode);
        tekster.emplace_back(m.tekst);
    }
    RsFeltDef d{u"...MØNSTER", valg, &rsStrekMonster,
                [](Tegneregel& r, const std::u16string& t, std::u16string& melding) {
                    for (const RsMonster& m : kRsStrekMonstre) {
                        if (t != m.kode)
                            continue;
                        // A raster pattern keeps its number here; the number
                        // field sets it.
                        const RsUtfall a = rsSett(r.Strek.lFyllType, m.type);
                        // Kind and number are stored in separate statements so that a change of
                        // the first does not skip the second.
                        const RsUtfall b = m.nr >= 0 ? rsSett(r.Strek.lFyllNr, m.nr) : RsUtfall::Uendret;
                        return a == RsUtfall::Endret || b == RsUtfall::Endret ? RsUtfall::Endret : RsUtfall::Uendret;
                    }
                    melding = rsFeil(u"...MØNSTER", t, u"er ikke et av valgene.");
                    return RsUtfall::Feil;
                }};
    d.beskrivelser = tekster;
    return d;
}

// The area page's standard fills: shown number, description and the stock
// fill stored.
constexpr std::tuple<const char16_t*, const char16_t*, int32_t> kRsStdFyll[] = {
    {u"0", u"Uten farge", 5}, {u"1", u"Hvit", 0},      {u"2", u"Lys grå", 1},
    {u"3", u"Grå", 2},        {u"4", u"Mørk grå", 3}, {u"5", u"Svart", 4},
};
// The index in this array is both the number shown and the number stored; unlike the line page,
// the area page has no swap.
constexpr const char16_t* kRsSkravurer[] = {u"Horisontalt",         u"Vertikalt",
                                            u"Diag. venstrehellende", u"Diag. høyrehellende",
                                            u"Kryssende horisontalt", u"Kryssende diagonalt"};

// The order of the tests matters. A set number of 0 or more means that the area is filled with
// symbols, so there is no pattern to show. The line hatching comes next because rsLagreFyll stores
// it with the fill kind still at 1, which would otherwise be shown as "HEL".
std::u16string rsFlateMonster(const Tegneregel& r)
{
    const TR_Flate& f = r.Flate;
    if (f.sSettNr >= 0)
        return {};
    if (f.sLinjeSkravur)
        return u"BDF";
    switch (f.lFyllType) {
    case 1: return u"HEL";
    case 2: return u"STD";
    case 3: return u"SKR";
    case 4: return u"BMP";
    default: return {};
    }
}

// Shown and stored numbers differ: stored 5 (no colour) shows as "0", stored 0 (white) as "1". An
// unknown stored number shows as "3", the same grey that rsLagreFyll falls back to.
std::u16string rsStdNummer(int32_t lager)
{
    for (const auto& [vist, tekst, verdi] : kRsStdFyll)
        if (verdi == lager)
            return vist;
    return u"3";
}

// The symbol of a point or an area: kind, set and number as the group shows
// them.
std::u16string rsSymboltype(int16_t type)
{
    for (const auto& [t, v] : kRsSymboltyper)
        if (v == type)
            return t;
    // A kind without a name shows as its number. rsLesSymbol does not take such a text, so a
    // change elsewhere in the group requires that a named kind be chosen too.
    return rsTall(type);
}

// The point page's rotation codes and placement codes.
constexpr std::tuple<const char16_t*, const char16_t*> kRsDreiinger[] = {
    {u"", u""},
    {u"gon:", u"Dreies antall gon"},
    {u"T", u"Tangensielt langs dig.retning"},
    {u"D1", u"På tvers av dig.retning"},
    {u"D2", u"På tvers av dig.retning, just. hjørner"},
};
constexpr std::tuple<const char16_t*, const char16_t*, int16_t> kRsPlasseringer[] = {
    {u"F", u"Første koordinatsett", TR_PLASS_F}, {u"M", u"Midterste koordinatsett", TR_PLASS_M},
    {u"K", u"Alle knekkpunkt", TR_PLASS_K},      {u"L", u"Siste koordinatsett", TR_PLASS_L},
    {u"0", u"Fylles langs linje", 0},            {u"n:", u"Gitt intervall", 1},
};

// One number carries both the special codes and an angle: whatever is neither 0 nor one of the
// three codes is taken as an angle in gon. An angle of 0 therefore shows as the empty code.
std::u16string rsDreiekode(int16_t v)
{
    return v == TR_DREI_T ? u"T" : v == TR_DREI_D1 ? u"D1" : v == TR_DREI_D2 ? u"D2" : v == 0 ? u"" : u"gon:";
}

// A positive value is the interval itself in hundredths: 250 shows as "n:" here and as 2.50 in the
// interval field. Zero and negative values are looked up in the table.
std::u16string rsPlasseringskode(int16_t v)
{
    if (v > 0)
        return u"n:";
    for (const auto& [kode, tekst, verdi] : kRsPlasseringer)
        if (verdi == v && verdi <= 0)
            return kode;
    return rsTall(v); // shown and kept
}

// The text page's alignment read back into its two numbers.
std::u16string rsInnrettingNord(int32_t v)
{
    // The masks are tested from the widest to the narrowest, because 56 contains 24 and 24
    // contains 8; in another order a value of 56 would be taken for one of the smaller ones. The
    // value 30 (24 + 6) gives "0" here and "1" in the other direction.
    return (v & 56) == 56 ? u"1" : (v & 24) == 24 ? u"0" : (v & 8) ? u"3" : u"2";
}
std::u16string rsInnrettingOst(int32_t v)
{
    // Bits 2 and 4 together mean the middle, bit 2 alone the right edge; without bit 2 the text is
    // at the left edge. The full pair must be tested first.
    return (v & 6) == 6 ? u"1" : (v & 2) ? u"2" : u"0";
}

// The text page's outline or box: which of the four boxes.
std::u16string rsOmrissValg(const Tegneregel& r)
{
    // The mark bit in the colour word tells whether the outline or the box is in use. The outline
    // is tested first here and in rsOmrissFarge, so that the choice and the colour shown belong
    // together.
    const TR_Tekst& t = r.Tekst;
    if (t.ulOmriss & TR_FARGE_OMRISS)
        return t.lOmrissCmyk ? u"OMRISS-CMYK" : u"OMRISS-RGB";
    if (t.ulBoks & TR_FARGE_BOKS)
        return t.lBoksCmyk ? u"TEKST-BOKS-CMYK" : u"TEKST-BOKS-RGB";
    return {};
}

uint32_t rsOmrissFarge(const Tegneregel& r)
{
    const TR_Tekst& t = r.Tekst;
    if (t.ulOmriss & TR_FARGE_OMRISS)
        return t.ulOmriss & TR_FARGE_RGB;
    if (t.ulBoks & TR_FARGE_BOKS)
        return t.ulBoks & TR_FARGE_RGB;
    // With neither in use the page starts from white.
    return TR_HVIT;
}

// The blank code and "3" both stand for 0, and a stored 0 is read back as "3".
constexpr std::tuple<const char16_t*, const char16_t*, int16_t> kRsOmrissSkjot[] = {
    {u" ", u" ", 0}, {u"1", u"Kuttet", 4096}, {u"2", u"Spiss", 8192}, {u"3", u"Rund", 0}};

// Gives a plain function pointer to an accessor that returns a reference to one member of the
// rule. One accessor can then serve both for reading and for writing, and the field helpers need
// not know which part of the rule they work on.
#define RS_REF(T, uttrykk) +[](Tegneregel& r) -> T& { return uttrykk; }

// Builds the field list of one rule type; an unknown type gives an empty list. The order is the
// order on the page and also the order in which RS_Lagre writes, so a field whose writer depends
// on another must stand after it.
std::vector<RsFeltDef> rsFelter(int16_t type)
{
    std::vector<RsFeltDef> d;
    constexpr int32_t k16 = INT16_MAX;
    // Three fields shared by points and areas. The readers choose between the two parts by the
    // type of the rule, while the name and source of the set number are handed in because they
    // differ.
    const auto symbolfelt = [&d](const char16_t* settNavn, int16_t (*sett)(const Tegneregel&)) {
        // An area filled with a pattern shows no symbol kind.
        d.push_back(rsGruppefelt(
            u"Symbol", [](const Tegneregel& r) {
                if (r.sType == TR_FLATE)
                    return r.Flate.sSettNr < 0 ? std::u16string() : rsSymboltype(r.Flate.sSymbolType);
                return rsSymboltype(r.Punkt.sSymbolType);
            },
            {u"SG", u"SH", u"BDS", u"Font"}));
        d.push_back(rsGruppefelt(settNavn, [sett](const Tegneregel& r) { return rsTall(sett(r)); }));
        d.push_back(rsGruppefelt(u"Symbolnummer", [](const Tegneregel& r) {
            return rsTall(r.sType == TR_FLATE ? r.Flate.sSymbolNr : r.Punkt.sSymbolNr);
        }));
    };
    switch (type) {
    case TR_STREK:
        {
            // A standard type has no dash lengths of its own.
            RsFeltDef t = rsListe<int32_t>(u"Strektype", RS_REF(int32_t, r.Strek.lType),
                                           {{u"SH 0", 0}, {u"SH 1", 1}, {u"SH 2", 2}, {u"SH 3", 3}, {u"SH 4", 4},
                                            {u"BDL", 7}});
            // Wraps the list's own writer, which is copied into the new lambda before it is
            // replaced. After a successful choice of a type other than 7, the dash lengths are
            // emptied, so that the rule does not hold a standard type together with dashes of its
            // own.
            t.skriv = [liste = t.skriv](Tegneregel& r, const std::u16string& tekst, std::u16string& m) {
                RsUtfall u = liste(r, tekst, m);
                if (u != RsUtfall::Feil && r.Strek.lType != 7 && r.Strek.lAntStrek != 0) {
                    r.Strek.lAntStrek = 0;
                    r.Strek.Strek = {};
                    u = RsUtfall::Endret;
                }
                return u;
            };
            d.push_back(std::move(t));
        }
        // The dash fields are stored together (rsLagreStreker).
        for (size_t i = 0; i < RS_Strekfelt.size(); ++i)
            d.push_back({RS_Strekfelt[i], {},
                         [i](const Tegneregel& r) {
                             return RS_Mm(static_cast<int32_t>(i) < r.Strek.lAntStrek ? r.Strek.Strek[i] : 0);
                         },
                         {}});
        d.push_back(rsLengde<int32_t>(u"Strekbredde (mm)", RS_REF(int32_t, r.Strek.lBredde), 0, k16));
        d.push_back(rsListe<int32_t>(u"...PENN-FORM", RS_REF(int32_t, r.Strek.lEnde),
                                     {{u"Rund", TR_ENDE_RUND}, {u"Kvadratisk", TR_ENDE_FIRKANT},
                                      {u"Flat", TR_ENDE_FLAT}}));
        d.push_back(rsListe<int32_t>(u"...SAMMENHENG", RS_REF(int32_t, r.Strek.lSkjot),
                                     {{u"Knekk", TR_SKJOT_SKRAA}, {u"Spiss", TR_SKJOT_GJAER},
                                      {u"Rund", TR_SKJOT_RUND}}));
        d.push_back(rsStrekMonsterFelt());
        d.push_back({u"Rastermønster", {},
                     [](const Tegneregel& r) {
                         return r.Strek.lFyllType == 6 ? rsTall(r.Strek.lFyllNr) : std::u16string();
                     },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         // Reached when the pattern was just changed away from "BMP": the field
                         // still shows its old number while its reader now gives an empty text.
                         // The number is left out here, or it would overwrite the one that belongs
                         // to the new pattern.
                         if (r.Strek.lFyllType != 6)
                             return RsUtfall::Uendret;
                         // An empty field reads as 0. Changing a solid line to "BMP" without
                         // typing a number thus stores raster pattern 0.
                         const auto v = rsHeltall(t);
                         if (!v || *v < 0 || *v > 24) {
                             m = rsFeil(u"Rastermønster", t, u"er ikke et rastermønster fra 0 til 24.");
                             return RsUtfall::Feil;
                         }
                         return rsSett(r.Strek.lFyllNr, static_cast<int32_t>(*v));
                     }});
        d.push_back(rsLengde<int32_t>(u"Forskyving (mm)", RS_REF(int32_t, r.Strek.lForskyv), -k16, k16));
        // The limit is one below the 16-bit maximum: 32766 hundredths, or 327.66 mm.
        d.push_back(rsValgfriLengde(u"Tynning (mm)", RS_REF(int16_t, r.Strek.sTynn), RS_REF(int32_t, r.Strek.lTynn),
                                    k16 - 1));
        d.push_back(rsValgfriLengde(u"Glatting (mm)", RS_REF(int16_t, r.Strek.sGlatt),
                                    RS_REF(int32_t, r.Strek.lGlatt), k16 - 1));
        break;
    case TR_PUNKT:
        symbolfelt(u"Sett (BDS/font)", [](const Tegneregel& r) { return r.Punkt.sSettNr; });
        d.push_back(rsLengde<int32_t>(u"mm høyde", RS_REF(int32_t, r.Punkt.lDim1), 0, k16));
        d.push_back(rsLengde<int32_t>(u"mm bredde", RS_REF(int32_t, r.Punkt.lDim2), 0, k16));
        d.push_back(rsHel<int16_t>(u"...UTHEVING", RS_REF(int16_t, r.Punkt.sUtheving), 1, 1000));
        d.push_back(rsLengde<int32_t>(u"Forskyving nord (mm)", RS_REF(int32_t, r.Punkt.lForskyv1), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Forskyving øst (mm)", RS_REF(int32_t, r.Punkt.lForskyv2), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Relativ forskyving nord (mm)", RS_REF(int32_t, r.Punkt.lRelForskyv1), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Relativ forskyving øst (mm)", RS_REF(int32_t, r.Punkt.lRelForskyv2), -k16, k16));
        {
            std::vector<std::u16string> valg, tekster;
            for (const auto& [k, t] : kRsDreiinger)
                valg.emplace_back(k), tekster.emplace_back(t);
            d.push_back(rsGruppefelt(u"...DREIING", [](const Tegneregel& r) { return rsDreiekode(r.Punkt.sDreiing); },
                                     valg, tekster));
            // The stored number is shown here only when it is an angle; for the special codes the
            // field stays empty instead of showing their internal value.
            d.push_back(rsGruppefelt(u"Dreiing (gon)", [](const Tegneregel& r) {
                const int16_t v = r.Punkt.sDreiing;
                return rsDreiekode(v) == u"gon:" ? rsTall(v) : std::u16string();
            }));
        }
        {
            std::vector<std::u16string> valg, tekster;
            for (const auto& [k, t, v] : kRsPlasseringer)
                valg.emplace_back(k), tekster.emplace_back(t);
            d.push_back(rsGruppefelt(u"...PLASSERING",
                                     [](const Tegneregel& r) { return rsPlasseringskode(r.Punkt.sPlassering); },
                                     valg, tekster));
            // Shows the same member as the placement code, read as a length when it is positive.
            d.push_back(rsGruppefelt(u"Intervall (mm)", [](const Tegneregel& r) {
                return r.Punkt.sPlassering > 0 ? RS_Mm(r.Punkt.sPlassering) : std::u16string();
            }));
        }
        break;
    case TR_TEKST:
        d.push_back(rsHel<int16_t>(u"...FONT", RS_REF(int16_t, r.Tekst.sFont), 0, 49));
        d.push_back({u"...TEKST", {},
                     [](const Tegneregel& r) { return r.Tekst.Tekst; },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         // The text is trimmed before it is measured and stored, so blanks at the
                         // ends do not count towards the 58.
                         const std::u16string v = rsTrim(t);
                         // This is a warning and not a refusal: the message is set, but the text
                         // is still stored in full, and RS_Lagre does not count it as a failure.
                         if (v.size() > 58)
                             m = u"...TEKST: teksten er lengre enn 58 tegn.";
                         return rsSett(r.Tekst.Tekst, v);
                     }});
        d.push_back(rsLengde<int32_t>(u"Høyde (mm)", RS_REF(int32_t, r.Tekst.lDim1), 0, k16));
        d.push_back(rsLengde<int32_t>(u"Bredde (mm)", RS_REF(int32_t, r.Tekst.lDim2), 0, k16));
        d.push_back(rsLengde<int32_t>(u"Forskyving nord (mm)", RS_REF(int32_t, r.Tekst.lForskyv1), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Forskyving øst (mm)", RS_REF(int32_t, r.Tekst.lForskyv2), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Relativ forskyving nord (mm)", RS_REF(int32_t, r.Tekst.lRelForskyv1), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Relativ forskyving øst (mm)", RS_REF(int32_t, r.Tekst.lRelForskyv2), -k16, k16));
        // Both alignment fields show parts of one stored number, so they are put together again by
        // rsLagreInnretting and have no writers of their own.
        d.push_back(rsGruppefelt(u"...INNRETTING nord",
                                 [](const Tegneregel& r) { return rsInnrettingNord(r.Tekst.lInnretting); },
                                 {u"0", u"1", u"2", u"3"}, {u"Grunnlinja", u"Midt i", u"Øvre kant", u"Bunnlinja"}));
        d.push_back(rsGruppefelt(u"...INNRETTING øst",
                                 [](const Tegneregel& r) { return rsInnrettingOst(r.Tekst.lInnretting); },
                                 {u"0", u"1", u"2"}, {u"Venstre kant", u"Midt i", u"Høyre kant"}));
        d.push_back(rsKodeliste<char16_t>(u"...PLASSERING", RS_REF(char16_t, r.Tekst.Plassering),
                                          {{u"D", u"Datastyrt", u'D'},
                                           {u"F", u"Første koordinatsett", u'F'},
                                           {u"M", u"Midterste koordinatsett", u'M'},
                                           {u"L", u"Siste koordinatsett", u'L'}}));
        // A spacing the list does not offer ("X", a length) shows as the
        // empty code and stays until another is chosen.
        d.push_back({u"...SPERRING",
                     {u"", u"L", u"M", u"S"},
                     [](const Tegneregel& r) {
                         const int16_t v = r.Tekst.sSperring;
                         return v == -1 ? std::u16string(u"L") : v == -2 ? u"M" : v == -3 ? u"S" : u"";
                     },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         // The value 1 is used here as the mark for a text outside the list; none
                         // of the four codes stores it.
                         const int16_t v = t == u"L" ? -1 : t == u"M" ? -2 : t == u"S" ? -3 : t.empty() ? 0 : 1;
                         if (v == 1) {
                             m = rsFeil(u"...SPERRING", t, u"er ikke et av valgene.");
                             return RsUtfall::Feil;
                         }
                         return rsSett(r.Tekst.sSperring, v);
                     }});
        d.back().beskrivelser = {u"", u"Liten", u"Middels", u"Stor"};
        d.push_back(rsHel<int16_t>(u"...HELLING", RS_REF(int16_t, r.Tekst.sHelling), -400, 400));
        // Written out instead of using rsHel because an emptied field must give 400; rsHel would
        // read it as 0 and refuse it.
        d.push_back({u"...UTHEVING", {},
                     [](const Tegneregel& r) { return rsTall(r.Tekst.sUtheving); },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         // Emptied: normal weight.
                         const auto v = rsTrim(t).empty() ? std::optional<int64_t>(400) : rsHeltall(t);
                         if (!v || *v < 1 || *v > 1000) {
                             m = rsFeil(u"...UTHEVING", t, u"er ikke et heltall fra 1 til 1000.");
                             return RsUtfall::Feil;
                         }
                         return rsSett(r.Tekst.sUtheving, static_cast<int16_t>(*v));
                     }});
        d.push_back(rsListe<uint8_t>(u"...UNDERSTREK", RS_REF(uint8_t, r.Tekst.ucUnderstrek), {{u"Nei", 0}, {u"Ja", 1}}));
        d.push_back(rsValgfriLengde(u"Tynning (mm)", RS_REF(int16_t, r.Tekst.sTynn), RS_REF(int32_t, r.Tekst.lTynn),
                                    k16 - 1));
        d.push_back(rsValgfriLengde(u"Glatting (mm)", RS_REF(int16_t, r.Tekst.sGlatt),
                                    RS_REF(int32_t, r.Tekst.lGlatt), k16 - 1));
        // The outline or the box: stored together (rsLagreOmriss).
        d.push_back(rsGruppefelt(u"Omriss og boks", &rsOmrissValg,
                                 {u"", u"OMRISS-RGB", u"OMRISS-CMYK", u"TEKST-BOKS-RGB", u"TEKST-BOKS-CMYK"}));
        // The colour is shown as three RGB figures for the CMYK choices as well, and rsLagreOmriss
        // reads it back in the same form.
        d.push_back(rsGruppefelt(u"Omriss- og boksfarge", [](const Tegneregel& r) {
            return rsFigurer(rsOmrissFarge(r), false, TR_Cmyk{});
        }));
        d.push_back(rsGruppefelt(u"Omrissbredde (mm)", [](const Tegneregel& r) {
            return RS_Mm(r.Tekst.sOmrissBredde);
        }));
        {
            std::vector<std::u16string> valg, tekster;
            for (const auto& [k, t, v] : kRsOmrissSkjot)
                valg.emplace_back(k), tekster.emplace_back(t);
            d.push_back(rsGruppefelt(u"...OMRISS-SAMMENHENG", [](const Tegneregel& r) {
                const int16_t v = r.Tekst.sOmrissSkjot;
                return v == 4096 ? std::u16string(u"1") : v == 8192 ? u"2" : u"3";
            }, valg, tekster));
        }
        d.push_back(rsGruppefelt(u"Dim bokslinje (mm)", [](const Tegneregel& r) { return RS_Mm(r.Tekst.sBoksMarg); }));
        break;
    case TR_FLATE: {
        // The fill (a pattern or symbols) is stored as a whole (rsLagreFyll).
        d.push_back(rsGruppefelt(u"Fylling", [](const Tegneregel& r) {
            return r.Flate.sSettNr >= 0 ? std::u16string(u"...SYMBOL") : u"...MØNSTER";
        }, {u"...MØNSTER", u"...SYMBOL"}));
        d.push_back(rsGruppefelt(u"...MØNSTER", &rsFlateMonster, {u"SKR", u"HEL", u"STD", u"BDF", u"BMP"}));
        {
            std::vector<std::u16string> valg, tekster;
            for (int i = 0; i < 6; ++i)
                valg.push_back(rsTall(i)), tekster.emplace_back(kRsSkravurer[i]);
            // A hatch number outside 0 to 5 shows as empty, as does the field when another pattern
            // is in use.
            d.push_back(rsGruppefelt(u"SKR", [](const Tegneregel& r) {
                return rsFlateMonster(r) == u"SKR" && r.Flate.lFyllNr >= 0 && r.Flate.lFyllNr <= 5
                           ? rsTall(r.Flate.lFyllNr)
                           : std::u16string();
            }, valg, tekster));
        }
        {
            std::vector<std::u16string> valg, tekster;
            for (const auto& [vist, tekst, verdi] : kRsStdFyll)
                valg.emplace_back(vist), tekster.emplace_back(tekst);
            d.push_back(rsGruppefelt(u"STD", [](const Tegneregel& r) {
                return rsFlateMonster(r) == u"STD" ? rsStdNummer(r.Flate.lFyllNr) : std::u16string();
            }, valg, tekster));
        }
        d.push_back(rsGruppefelt(u"BMP", [](const Tegneregel& r) {
            return rsFlateMonster(r) == u"BMP" ? rsTall(r.Flate.lFyllNr) : std::u16string();
        }));
        // The direction is a decimal number in the rule, but the page shows it without the
        // fraction: 33.75 shows as 33. Since edits are detected by comparing texts, this
        // difference alone does not count as a change.
        d.push_back(rsGruppefelt(u"BDF Retn", [](const Tegneregel& r) {
            return rsTall(static_cast<int64_t>(r.Flate.dSkravurRetning));
        }));
        d.push_back(rsGruppefelt(u"BDF Avst. (mm)", [](const Tegneregel& r) { return RS_Mm(r.Flate.lSkravurAvstand); }));
        d.push_back(rsGruppefelt(u"BDF Bredde (mm)", [](const Tegneregel& r) { return RS_Mm(r.Flate.lSkravurBredde); }));
        d.push_back(rsGruppefelt(u"BDF Forskyving (mm)", [](const Tegneregel& r) { return RS_Mm(r.Flate.lSkravurFjerde); }));
        symbolfelt(u"Sett", [](const Tegneregel& r) { return r.Flate.sSettNr; });
        d.push_back(rsGruppefelt(u"Dim høyde (mm)", [](const Tegneregel& r) { return RS_Mm(r.Flate.lDim1); }));
        d.push_back(rsGruppefelt(u"Dim bredde (mm)", [](const Tegneregel& r) { return RS_Mm(r.Flate.lDim2); }));
        d.push_back(rsGruppefelt(u"...UTHEVING", [](const Tegneregel& r) { return rsTall(r.Flate.sUtheving); }));
        // The one field of the area page with its own writer. It lies outside the fill group and
        // is already stored when rsLagreFyll runs.
        d.push_back(rsKodeliste<int32_t>(u"...TRANSPARENT", RS_REF(int32_t, r.Flate.lTransparent),
                                         {{u"0", u"Standard", 0}, {u"1", u"\"Mask\"", 1}, {u"2", u"\"Merge\"", 2}}));
        break;
    }
    case TR_RASTER:
        // The left-out colour is stored as a whole (rsLagreUtelat).
        d.push_back(rsGruppefelt(u"Utelat", [](const Tegneregel& r) {
            switch (r.Raster.sUtelatType) {
            case TR_UTELAT_RGB: return std::u16string(u"UTELAT-RGB");
            case TR_UTELAT_CMYK: return std::u16string(u"UTELAT-CMYK");
            case TR_UTELAT_INDEKS: return std::u16string(u"UTELAT-INDEKS");
            default: return std::u16string();
            }
        }, {u"", u"UTELAT-RGB", u"UTELAT-CMYK", u"UTELAT-INDEKS"}));
        // For a raster the background word holds the left-out colour or the palette index,
        // depending on the kind. It is shown as a colour for the RGB and CMYK kinds, otherwise
        // white stands in.
        d.push_back(rsGruppefelt(u"Utelatfarge", [](const Tegneregel& r) {
            const int16_t t = r.Raster.sUtelatType;
            return rsFigurer(t == TR_UTELAT_RGB || t == TR_UTELAT_CMYK ? r.ulBakgrunn : TR_HVIT, false, TR_Cmyk{});
        }));
        // The index lies in the low 16 bits of the same word; the mask drops the mark bits that
        // rsLagreUtelat adds above them.
        d.push_back(rsGruppefelt(u"Indeksnr", [](const Tegneregel& r) {
            return r.Raster.sUtelatType == TR_UTELAT_INDEKS ? rsTall(r.ulBakgrunn & 0xFFFF) : std::u16string(u"0");
        }));
    {
        // The page holds them in 16 bits; beyond the arrows' -1000 to 1000
        // a typed number is stored as typed.
        constexpr int64_t kMin = std::numeric_limits<int16_t>::min(), kMaks = std::numeric_limits<int16_t>::max();
        d.push_back(rsHel<int32_t>(u"...KONTRAST", RS_REF(int32_t, r.Raster.lKontrast), kMin, kMaks));
        d.push_back(rsHel<int32_t>(u"...GAMMA", RS_REF(int32_t, r.Raster.lGamma), kMin, kMaks));
        d.push_back(rsHel<int32_t>(u"...INTENSITET", RS_REF(int32_t, r.Raster.lIntensitet), kMin, kMaks));
        break;
    }
    default:
        break;
    }
    return d;
}

#undef RS_REF

// Loads a colour group for showing. SettFarge first derives the CMYK figures from the colour; the
// stored figures replace them if they still belong to it, so that typed figures come back
// unchanged by rounding.
RS_Farge rsLastFarge(uint32_t farge, int32_t cmykFlagg, int16_t palett, const std::u16string& navn,
                     const TR_Cmyk& gitt)
{
    RS_Farge f;
    f.SettFarge(farge & TR_FARGE_RGB);
    if (cmykFlagg && gitt.Har() && gitt.rgb == (farge & TR_FARGE_RGB)) {
        f.C = gitt.c, f.M = gitt.m, f.Y = gitt.y, f.K = gitt.k;
    }
    // A palette reference outranks the CMYK flag; -1 means that the colour is not taken from a
    // palette.
    f.Type = palett != -1 ? RS_PALETT : cmykFlagg ? RS_CMYK : RS_RGB;
    f.Palett = palett;
    f.PalettNavn = navn;
    return f;
}

// Stores a colour group; true when something was written.
bool rsLagreFarge(const RS_Farge& f, uint32_t& farge, int32_t& cmykFlagg, int16_t& palett, std::u16string& navn,
                  TR_Cmyk& gitt, uint32_t merke)
{
    // The state as it was shown must be taken before the first write below. It is what the CMYK
    // figures are compared with, and after the colour is overwritten it could no longer be
    // rebuilt.
    const RS_Farge lastet = rsLastFarge(farge, cmykFlagg, palett, navn, gitt);
    bool endret = false;
    // The caller decides the bits above the colour: the main colour passes its own present ones so
    // that they survive, the background passes the mark that says it is in use.
    const uint32_t ny = (f.Farge & TR_FARGE_RGB) | merke;
    if (ny != farge) {
        farge = ny;
        endret = true;
    }
    // With a palette colour, number and name are stored and the function stops here, so the CMYK
    // flag and figures stay as they were.
    if (f.Type == RS_PALETT) {
        if (palett != f.Palett || navn != f.PalettNavn) {
            palett = f.Palett;
            navn = f.PalettNavn;
            endret = true;
        }
        return endret;
    }
    // Leaving the palette has to clear both number and name, since rsLastFarge would go on showing
    // a palette colour while the number is not -1.
    if (palett != -1) {
        palett = -1;
        navn.clear();
        endret = true;
    }
    const int32_t c = f.Type == RS_CMYK ? 1 : 0;
    if (c != cmykFlagg) {
        cmykFlagg = c;
        endret = true;
    }
    if (c) {
        // The figures shown are those written while the colour stays.
        TR_Cmyk g;
        g.c = f.C, g.m = f.M, g.y = f.Y, g.k = f.K;
        g.rgb = f.Farge & TR_FARGE_RGB;
        const bool tastet = lastet.C != g.c || lastet.M != g.m || lastet.Y != g.y || lastet.K != g.k;
        // Figures are written only if they differ from those shown and also convert to exactly the
        // colour stored. If they do not, the old record remains, and it is ignored by the readers
        // when its colour is another.
        if (tastet) {
            int16_t r = 0, gg = 0, b = 0;
            CmykTilRgb(g.c, g.m, g.y, g.k, &r, &gg, &b);
            if (static_cast<uint32_t>(r | (gg << 8) | (b << 16)) == g.rgb) {
                gitt = g;
                endret = true;
            }
        }
    }
    return endret;
}

// The twelve dash fields together: refused when one cannot be read or
// held; else stored when the pattern they give differs.
RsUtfall rsLagreStreker(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r, std::u16string& m)
{
    std::array<std::u16string, 12> tekst;
    bool rort = false;
    // Gathers all twelve texts and notes whether one differs from what the rule shows. If a field
    // is absent from the page or the list, nothing is stored, because a pattern cannot be judged
    // from part of its fields.
    for (size_t i = 0; i < tekst.size(); ++i) {
        const RS_Felt* f = const_cast<RS_Verdier&>(v).Finn(RS_Strekfelt[i]);
        const auto d = std::find_if(defs.begin(), defs.end(), [i](const RsFeltDef& x) {
            return std::u16string_view(x.navn) == RS_Strekfelt[i];
        });
        if (!f || d == defs.end())
            return RsUtfall::Uendret;
        tekst[i] = f->Tekst;
        rort |= f->Tekst != d->les(r);
    }
    if (!rort)
        return RsUtfall::Uendret;
    std::array<int32_t, 12> l{};
    int32_t n = 0;
    // A refusal returns before the rule is touched, so the old pattern stays whole.
    if (!RS_LesStreker(tekst, l, n, &m))
        return RsUtfall::Feil;
    // The numbers are compared, not the texts: "1.5" typed over "1.50" is no change. Only the
    // first n entries count, as the rest lie beyond the pattern.
    if (n == r.Strek.lAntStrek && std::equal(l.begin(), l.begin() + n, r.Strek.Strek.begin()))
        return RsUtfall::Uendret;
    r.Strek.Strek = l;
    r.Strek.lAntStrek = n;
    return RsUtfall::Endret;
}

// ---- The groups of fields that are stored together ----

const std::u16string& rsTekst(const RS_Verdier& v, std::u16string_view navn)
{
    // A shared empty text lets the function return a reference even when the field is absent.
    // Callers thus cannot tell a missing field from an empty one.
    static const std::u16string tom;
    for (const RS_Felt& f : v.Felt)
        if (f.Navn == navn)
            return f.Tekst;
    return tom;
}

// True when one of the fields shows something else than the rule holds.
bool rsRort(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, const Tegneregel& r,
            std::initializer_list<std::u16string_view> navn)
{
    // Guards each group. Without it, a group with values the page shows inexactly would be
    // rewritten from the rounded texts although nobody had edited it. An absent field is compared
    // as empty text and so counts as edited when the rule would show something.
    for (const std::u16string_view n : navn)
        for (const RsFeltDef& d : defs)
            if (n == d.navn && rsTekst(v, n) != d.les(r))
                return true;
    return false;
}

// An optional whole number read from a field: none with a message.
std::optional<int64_t> rsLesHel(const RS_Verdier& verdier, std::u16string_view felt, int64_t min, int64_t max,
                                std::u16string& m)
{
    const std::u16string& tekst = rsTekst(verdier, felt);
    const auto v = rsHeltall(tekst);
    // Empty text arrives here as 0, so a minimum of 1 also makes the field required.
    if (!v || *v < min || *v > max) {
        m = rsFeil(felt, tekst, u"er ikke et heltall fra " + rsTall(min) + u" til " + rsTall(max) + u".");
        return std::nullopt;
    }
    return v;
}

std::optional<int32_t> rsLesLengde(const RS_Verdier& verdier, std::u16string_view felt, int32_t min, int32_t max,
                                   std::u16string& m)
{
    const std::u16string& tekst = rsTekst(verdier, felt);
    int32_t v = 0;
    // Limits and result are in hundredths of a millimetre; the text is in millimetres. Typing 12.5
    // gives 1250. As with whole numbers, an empty text is 0 and passes only if 0 is in the range.
    if (!RS_LesMm(tekst, v) || v < min || v > max) {
        m = rsFeil(felt, tekst, u"er ikke en lengde fra " + RS_Mm(min, false) + u" til " + RS_Mm(max, false) + u" mm.");
        return std::nullopt;
    }
    return v;
}

// The symbol's kind, set and number from the group's fields; false with a
// message when they cannot be read.
bool rsLesSymbol(const RS_Verdier& v, std::u16string_view settNavn, int16_t& type, int16_t& sett, int16_t& nr,
                 std::u16string& m)
{
    const std::u16string& t = rsTekst(v, u"Symbol");
    // The kind numbers are those of kRsSymboltyper; the two must be changed together, or a symbol
    // would be stored as another kind than the one shown.
    type = t == u"SG" ? 1 : t == u"SH" ? 0 : t == u"BDS" ? 2 : t == u"Font" ? 3 : -1;
    if (type < 0) {
        m = rsFeil(u"Symbol", t, u"er ikke SG, SH, BDS eller Font.");
        return false;
    }
    sett = 0;
    // Only BDS and font symbols have a set number; for SG and SH the set becomes 0 and the text of
    // the set field is not read. The results may be partly filled when false is returned, so
    // callers must not use them then.
    if (type >= 2) {
        const auto s = rsLesHel(v, settNavn, 0, 49, m);
        if (!s)
            return false;
        sett = static_cast<int16_t>(*s);
    }
    const auto n = rsLesHel(v, u"Symbolnummer", 0, INT16_MAX, m);
    if (!n)
        return false;
    nr = static_cast<int16_t>(*n);
    return true;
}

RsUtfall rsLagreSymbolPunkt(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r,
                            std::u16string& m)
{
    if (!rsRort(v, defs, r, {u"Symbol", u"Sett (BDS/font)", u"Symbolnummer"}))
        return RsUtfall::Uendret;
    int16_t type = 0, sett = 0, nr = 0;
    // Everything is read into local variables first, so a bad number leaves the symbol of the
    // point as it was, not half replaced.
    if (!rsLesSymbol(v, u"Sett (BDS/font)", type, sett, nr, m))
        return RsUtfall::Feil;
    TR_Punkt& p = r.Punkt;
    if (p.sSymbolType == type && p.sSettNr == sett && p.sSymbolNr == nr)
        return RsUtfall::Uendret;
    p.sSymbolType = type, p.sSettNr = sett, p.sSymbolNr = nr;
    return RsUtfall::Endret;
}

RsUtfall rsLagreDreiing(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r, std::u16string& m)
{
    if (!rsRort(v, defs, r, {u"...DREIING", u"Dreiing (gon)"}))
        return RsUtfall::Uendret;
    const std::u16string& k = rsTekst(v, u"...DREIING");
    // The empty code stores 0, and so does a code that is none of those tested below. The angle
    // field is read for "gon:" alone; its text is ignored with the other codes.
    int16_t ny = 0;
    if (k == u"T") {
        ny = TR_DREI_T;
    } else if (k == u"D1") {
        ny = TR_DREI_D1;
    } else if (k == u"D2") {
        ny = TR_DREI_D2;
    } else if (k == u"gon:") {
        const auto g = rsLesHel(v, u"Dreiing (gon)", -400, 400, m);
        if (!g)
            return RsUtfall::Feil;
        ny = static_cast<int16_t>(*g);
    }
    return rsSett(r.Punkt.sDreiing, ny);
}

RsUtfall rsLagrePlassering(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r,
                           std::u16string& m)
{
    if (!rsRort(v, defs, r, {u"...PLASSERING", u"Intervall (mm)"}))
        return RsUtfall::Uendret;
    // The stored number is either an interval above 0 or one of the table's codes. "n:" is handled
    // first so that the length is stored; the 1 in its table row only holds the place and must not
    // be written.
    const std::u16string& k = rsTekst(v, u"...PLASSERING");
    if (k == u"n:") {
        // The interval is held in 16 bits: at most 327.67 mm.
        const auto l = rsLesLengde(v, u"Intervall (mm)", 1, INT16_MAX, m);
        if (!l)
            return RsUtfall::Feil;
        return rsSett(r.Punkt.sPlassering, static_cast<int16_t>(*l));
    }
    for (const auto& [kode, tekst, verdi] : kRsPlasseringer)
        if (k == kode)
            return rsSett(r.Punkt.sPlassering, verdi);
    // A value the list does not name stays.
    if (k == rsPlasseringskode(r.Punkt.sPlassering))
        return RsUtfall::Uendret;
    m = rsFeil(u"...PLASSERING", k, u"er ikke et av valgene.");
    return RsUtfall::Feil;
}

RsUtfall rsLagreInnretting(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r)
{
    if (!rsRort(v, defs, r, {u"...INNRETTING nord", u"...INNRETTING øst"}))
        return RsUtfall::Uendret;
    const std::u16string& n = rsTekst(v, u"...INNRETTING nord");
    const std::u16string& o = rsTekst(v, u"...INNRETTING øst");
    // The reverse of rsInnrettingNord and rsInnrettingOst. Codes "3" and "2" give 8 + 2 = 10,
    // which reads back as the same two codes. A text outside the lists falls back to the base line
    // and the left edge without a message.
    const int32_t loddrett = n == u"1" ? 56 : n == u"2" ? 0 : n == u"3" ? 8 : 24;
    const int32_t vannrett = o == u"1" ? 6 : o == u"2" ? 2 : 0;
    return rsSett(r.Tekst.lInnretting, loddrett + vannrett);
}

RsUtfall rsLagreOmriss(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r, std::u16string& m)
{
    if (!rsRort(v, defs, r, {u"Omriss og boks", u"Omriss- og boksfarge", u"Omrissbredde (mm)",
                             u"...OMRISS-SAMMENHENG", u"Dim bokslinje (mm)"}))
        return RsUtfall::Uendret;
    const std::u16string& valg = rsTekst(v, u"Omriss og boks");
    const bool omriss = valg == u"OMRISS-RGB" || valg == u"OMRISS-CMYK";
    const bool boks = valg == u"TEKST-BOKS-RGB" || valg == u"TEKST-BOKS-CMYK";
    if (!valg.empty() && !omriss && !boks) {
        m = rsFeil(u"Omriss og boks", valg, u"er ikke et av valgene.");
        return RsUtfall::Feil;
    }
    uint32_t farge = 0;
    TR_Cmyk gitt;
    // The colour is read only when an outline or a box is chosen, so unreadable figures do not
    // stop someone from removing both.
    if ((omriss || boks) && !rsLesFigurer(rsTekst(v, u"Omriss- og boksfarge"), false, farge, gitt)) {
        m = rsFeil(u"Omriss- og boksfarge", rsTekst(v, u"Omriss- og boksfarge"), u"er ikke tre tall 0-255.");
        return RsUtfall::Feil;
    }
    // Width and margin are checked for every choice, also where the number is not going to be
    // used; an unreadable text in either field refuses the whole group.
    const auto bredde = rsLesLengde(v, u"Omrissbredde (mm)", 0, INT16_MAX, m);
    if (!bredde)
        return RsUtfall::Feil;
    const auto linje = rsLesLengde(v, u"Dim bokslinje (mm)", 0, INT16_MAX, m);
    if (!linje)
        return RsUtfall::Feil;
    const std::u16string& s = rsTekst(v, u"...OMRISS-SAMMENHENG");
    const int16_t skjot = s == u"1" ? 4096 : s == u"2" ? 8192 : 0;
    // Both cleared, then the one chosen; a rule has at most one of them.
    TR_Tekst t = r.Tekst;
    // Works on a copy, so members outside the group keep what the field loop has just stored. The
    // unused side goes back to its defaults, with an outline width of 10 hundredths (0.10 mm):
    // choosing a box drops an earlier outline and its width.
    t.ulOmriss = 0, t.lOmrissCmyk = 0, t.sOmrissSkjot = 0, t.sOmrissBredde = 10;
    t.ulBoks = 0, t.lBoksCmyk = 0, t.sBoksMarg = 0;
    if (omriss) {
        t.ulOmriss = farge | TR_FARGE_OMRISS;
        t.lOmrissCmyk = valg == u"OMRISS-CMYK";
        t.sOmrissBredde = static_cast<int16_t>(*bredde);
        t.sOmrissSkjot = skjot;
    } else if (boks) {
        t.ulBoks = farge | TR_FARGE_BOKS;
        t.lBoksCmyk = valg == u"TEKST-BOKS-CMYK";
        t.sBoksMarg = static_cast<int16_t>(*linje);
    }
    TR_Tekst& g = r.Tekst;
    // Just the members of this group are compared, since the others were copied over from the same
    // rule and cannot differ.
    if (g.ulOmriss == t.ulOmriss && g.lOmrissCmyk == t.lOmrissCmyk && g.sOmrissSkjot == t.sOmrissSkjot &&
        g.sOmrissBredde == t.sOmrissBredde && g.ulBoks == t.ulBoks && g.lBoksCmyk == t.lBoksCmyk &&
        g.sBoksMarg == t.sBoksMarg)
        return RsUtfall::Uendret;
    g = t;
    return RsUtfall::Endret;
}

RsUtfall rsLagreFyll(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r, std::u16string& m)
{
    if (!rsRort(v, defs, r, {u"Fylling", u"...MØNSTER", u"SKR", u"STD", u"BMP", u"BDF Retn", u"BDF Avst. (mm)",
                             u"BDF Bredde (mm)", u"BDF Forskyving (mm)", u"Symbol", u"Sett", u"Symbolnummer",
                             u"Dim høyde (mm)", u"Dim bredde (mm)", u"...UTHEVING"}))
        return RsUtfall::Uendret;
    // The fill is replaced as a whole: the defaults, then the choice.
    TR_Flate f = r.Flate;
    // A solid fill is the starting point, with hatching off and the symbol set at -1, which says
    // that no symbols are used. Branches below change only what their choice needs, so remains of
    // an earlier fill disappear.
    f.lFyllType = 1, f.lFyllNr = 0, f.sLinjeSkravur = 0, f.dSkravurRetning = 100.0;
    f.lSkravurAvstand = 100, f.lSkravurBredde = 10, f.lSkravurFjerde = 0;
    f.sSymbolType = 0, f.sSettNr = -1, f.sSymbolNr = 0, f.sUtheving = 400, f.lDim1 = 400, f.lDim2 = 400;
    // Symbols without a kind chosen store the defaults: a solid fill.
    if (rsTekst(v, u"Fylling") == u"...SYMBOL" && !rsTekst(v, u"Symbol").empty()) {
        int16_t type = 0, sett = 0, nr = 0;
        if (!rsLesSymbol(v, u"Sett", type, sett, nr, m))
            return RsUtfall::Feil;
        const auto h = rsLesLengde(v, u"Dim høyde (mm)", 0, INT16_MAX, m);
        if (!h)
            return RsUtfall::Feil;
        const auto b = rsLesLengde(v, u"Dim bredde (mm)", 0, INT16_MAX, m);
        if (!b)
            return RsUtfall::Feil;
        const auto u = rsLesHel(v, u"...UTHEVING", 1, 1000, m);
        if (!u)
            return RsUtfall::Feil;
        f.sSymbolType = type, f.sSettNr = sett, f.sSymbolNr = nr;
        f.lDim1 = *h, f.lDim2 = *b, f.sUtheving = static_cast<int16_t>(*u);
    } else if (rsTekst(v, u"Fylling") != u"...SYMBOL") {
        // "HEL" has no branch because the defaults already are a solid fill; a text outside the
        // list ends the same way.
        const std::u16string& k = rsTekst(v, u"...MØNSTER");
        if (k == u"SKR") {
            const std::u16string& n = rsTekst(v, u"SKR");
            f.lFyllType = 3;
            // Accepts one digit from 1 to 5; anything else, "0" included, gives 0, the horizontal
            // hatch.
            f.lFyllNr = n.size() == 1 && n[0] >= u'1' && n[0] <= u'5' ? n[0] - u'0' : 0;
        } else if (k == u"STD") {
            const std::u16string& n = rsTekst(v, u"STD");
            f.lFyllType = 2;
            // Grey is set first and stays if the text matches no row. The loop then translates
            // from shown to stored number: "5" (black) becomes 4.
            f.lFyllNr = 2;
            for (const auto& [vist, tekst, verdi] : kRsStdFyll)
                if (n == vist)
                    f.lFyllNr = verdi;
        } else if (k == u"BDF") {
            const auto retn = rsLesHel(v, u"BDF Retn", -400, 400, m);
            if (!retn)
                return RsUtfall::Feil;
            const auto a = rsLesLengde(v, u"BDF Avst. (mm)", 0, INT32_MAX, m);
            if (!a)
                return RsUtfall::Feil;
            const auto b = rsLesLengde(v, u"BDF Bredde (mm)", 0, INT32_MAX, m);
            if (!b)
                return RsUtfall::Feil;
            // The offset's size is stored.
            const auto o = rsLesLengde(v, u"BDF Forskyving (mm)", -INT32_MAX, INT32_MAX, m);
            if (!o)
                return RsUtfall::Feil;
            // The fill kind stays at 1; it is this flag that makes rsFlateMonster show "BDF",
            // which is why it is tested there before the kind.
            f.sLinjeSkravur = 1;
            f.dSkravurRetning = static_cast<double>(*retn);
            // The lower limit of the offset is -INT32_MAX and not the smallest 32-bit number,
            // whose absolute value would not fit.
            f.lSkravurAvstand = *a, f.lSkravurBredde = *b, f.lSkravurFjerde = std::abs(*o);
        } else if (k == u"BMP") {
            const auto n = rsLesHel(v, u"BMP", 0, 24, m);
            if (!n)
                return RsUtfall::Feil;
            f.lFyllType = 4;
            f.lFyllNr = static_cast<int32_t>(*n);
        }
    }
    // Comparing each member of the fill keeps an edit that leads to the same result from marking
    // the rule as changed, for example a new text in a field that the chosen fill does not use.
    const TR_Flate& g = r.Flate;
    if (g.lFyllType == f.lFyllType && g.lFyllNr == f.lFyllNr && g.sLinjeSkravur == f.sLinjeSkravur &&
        g.dSkravurRetning == f.dSkravurRetning && g.lSkravurAvstand == f.lSkravurAvstand &&
        g.lSkravurBredde == f.lSkravurBredde && g.lSkravurFjerde == f.lSkravurFjerde &&
        g.sSymbolType == f.sSymbolType && g.sSettNr == f.sSettNr && g.sSymbolNr == f.sSymbolNr &&
        g.sUtheving == f.sUtheving && g.lDim1 == f.lDim1 && g.lDim2 == f.lDim2)
        return RsUtfall::Uendret;
    f.lTransparent = r.Flate.lTransparent;
    r.Flate = f;
    return RsUtfall::Endret;
}

RsUtfall rsLagreUtelat(const RS_Verdier& v, const std::vector<RsFeltDef>& defs, Tegneregel& r, std::u16string& m)
{
    if (!rsRort(v, defs, r, {u"Utelat", u"Utelatfarge", u"Indeksnr"}))
        return RsUtfall::Uendret;
    const std::u16string& k = rsTekst(v, u"Utelat");
    // An empty choice keeps these two values: no left-out colour and a word of 0.
    int16_t type = TR_UTELAT_INGEN;
    uint32_t ord = 0;
    if (k == u"UTELAT-RGB" || k == u"UTELAT-CMYK") {
        uint32_t farge = 0;
        TR_Cmyk gitt;
        if (!rsLesFigurer(rsTekst(v, u"Utelatfarge"), false, farge, gitt)) {
            m = rsFeil(u"Utelatfarge", rsTekst(v, u"Utelatfarge"), u"er ikke tre tall 0-255.");
            return RsUtfall::Feil;
        }
        type = k == u"UTELAT-RGB" ? TR_UTELAT_RGB : TR_UTELAT_CMYK;
        // The mark bit separates a colour that is set from the word 0, so that black, whose colour
        // bits are all 0, can be left out too. Both kinds take the figures as RGB.
        ord = farge | TR_FARGE_SATT;
    } else if (k == u"UTELAT-INDEKS") {
        const auto n = rsLesHel(v, u"Indeksnr", 0, 15, m);
        if (!n)
            return RsUtfall::Feil;
        type = TR_UTELAT_INDEKS;
        ord = static_cast<uint32_t>(*n) | TR_FARGE_INDEKS;
    } else if (!k.empty()) {
        m = rsFeil(u"Utelat", k, u"er ikke et av valgene.");
        return RsUtfall::Feil;
    }
    // The kind is stored first because its result is needed below: if it changed, the word must be
    // written again even when the colour bits are equal.
    const RsUtfall a = rsSett(r.Raster.sUtelatType, type);
    // The colour of the loaded rule keeps its marks while it is not changed.
    const bool sammeFarge = (type == TR_UTELAT_RGB || type == TR_UTELAT_CMYK) &&
                            (r.ulBakgrunn & TR_FARGE_RGB) == (ord & TR_FARGE_RGB) && a == RsUtfall::Uendret;
    const RsUtfall b = sammeFarge ? RsUtfall::Uendret : rsSett(r.ulBakgrunn, ord);
    return a == RsUtfall::Endret || b == RsUtfall::Endret ? RsUtfall::Endret : RsUtfall::Uendret;
}

} // namespace

// Sets one figure and brings the other colour model into line: 0 to 2 are red, green and blue, 3
// to 6 are C, M, Y and K. Another number leaves the colour as it was.
void RS_Farge::SettFigur(int hvilken, int verdi)
{
    int16_t r = static_cast<int16_t>(R()), g = static_cast<int16_t>(G()), b = static_cast<int16_t>(B());
    const auto klem = [](int v, int maks) { return static_cast<int16_t>(std::clamp(v, 0, maks)); };
    switch (hvilken) {
    case 0: r = klem(verdi, 255); break;
    case 1: g = klem(verdi, 255); break;
    case 2: b = klem(verdi, 255); break;
    // The upper limit keeps black and the largest of the other three within 100 together. With K
    // at 30, a C of 90 becomes 70; with C at 70, K can then be at most 30. Figures outside 0-100
    // must not be put in by other ways, or the clamp could get a negative limit.
    case 3: C = klem(verdi, 100 - K); break;
    case 4: M = klem(verdi, 100 - K); break;
    case 5: Y = klem(verdi, 100 - K); break;
    case 6: K = klem(verdi, 100 - std::max({C, M, Y})); break;
    default: return;
    }
    // Just the other model is recalculated. Converting back the one that was edited could shift
    // the figure just typed through rounding.
    if (hvilken < 3) {
        Farge = static_cast<uint32_t>(r | (g << 8) | (b << 16));
        RgbTilCmyk(r, g, b, &C, &M, &Y, &K);
    } else {
        CmykTilRgb(C, M, Y, K, &r, &g, &b);
        Farge = static_cast<uint32_t>(r | (g << 8) | (b << 16));
    }
}

void RS_Farge::SettFarge(uint32_t farge)
{
    // Mark bits are dropped, so Farge holds the bare colour; rsLagreFarge puts the marks back when
    // it stores.
    Farge = farge & TR_FARGE_RGB;
    RgbTilCmyk(static_cast<int16_t>(R()), static_cast<int16_t>(G()), static_cast<int16_t>(B()), &C, &M, &Y, &K);
}

// Gives the first field of the name, or nullptr if the page has none. The pointer goes into the
// Felt vector and is invalid once that vector grows or is replaced.
RS_Felt* RS_Verdier::Finn(std::u16string_view navn)
{
    for (auto& f : Felt)
        if (f.Navn == navn)
            return &f;
    return nullptr;
}

std::u16string RS_Mm(int32_t hundredeler, bool tomNull)
{
    if (hundredeler == 0 && tomNull)
        return {};
    const bool neg = hundredeler < 0;
    // Widened to 64 bits before the sign is turned, since the smallest 32-bit number has no
    // positive counterpart in 32 bits.
    const int64_t a = neg ? -static_cast<int64_t>(hundredeler) : hundredeler;
    // Sign, whole part and fraction are put together separately. 1205 gives "12.05", where the
    // extra zero is needed, and -5 gives "-0.05", whose minus sign would be lost if it had to come
    // from the whole part 0.
    std::string s = std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
    if (neg)
        s = "-" + s;
    return std::u16string(s.begin(), s.end());
}

bool RS_LesStreker(const std::array<std::u16string, 12>& felt, std::array<int32_t, 12>& lengder, int32_t& antall,
                   std::u16string* feil)
{
    // The results are emptied before reading, so after a refusal the caller has no pattern and not
    // a partial one.
    lengder = {};
    antall = 0;
    std::array<int32_t, 12> v{};
    // All twelve texts must be readable and in range, also those after the point where the pattern
    // ends below.
    for (size_t i = 0; i < felt.size(); ++i) {
        if (!RS_LesMm(felt[i], v[i])) {
            if (feil)
                *feil = rsFeil(RS_Strekfelt[i], felt[i], u"er ikke et tall.");
            return false;
        }
        if (v[i] < 0 || v[i] > INT16_MAX) {
            if (feil)
                *feil = rsFeil(RS_Strekfelt[i], felt[i], u"er utenfor 0.00 til 327.67 mm.");
            return false;
        }
    }
    // Pairs in order while the stroke is longer than 0; a gap may be 0.
    for (size_t k = 0; k < 6 && v[2 * k] > 0; ++k) {
        // The first stroke of 0 ends the pattern, and later pairs are dropped. The texts "2", "1",
        // "0", "5" give the lengths 200 and 100 and a count of 2. The count is therefore even,
        // from 0 to 12.
        lengder[2 * k] = v[2 * k];
        lengder[2 * k + 1] = v[2 * k + 1];
        antall += 2;
    }
    return true;
}

bool RS_LesMm(std::u16string_view tekst, int32_t& hundredeler)
{
    const auto v = rsDesimal(tekst);
    // The bound keeps the result within 32 bits: 20 000 000 mm is 2 000 000 000 hundredths, just
    // below the maximum of about 2 147 000 000. On failure the caller's value is left alone.
    if (!v || std::fabs(*v) > 2.0e7)
        return false;
    hundredeler = MmTilHundredeler(1.0, *v);
    return true;
}

RS_Verdier RS_Last(const Tegneregel& r)
{
    RS_Verdier v;
    v.Type = r.sType;
    // No limit (-1) shows as an empty field.
    v.MstkFra = r.lMinMstk == -1 ? std::u16string() : rsTall(r.lMinMstk);
    v.MstkTil = r.lMaksMstk == -1 ? std::u16string() : rsTall(r.lMaksMstk);
    v.Farge = rsLastFarge(r.ulFarge, r.lFargeCmyk, r.sPalettNr, r.PalettFarge, r.CmykFarge);
    // In a raster rule the background word holds the left-out colour, which has its own fields, so
    // it must not be offered as a background as well.
    v.HarBakgrunn = r.sType != TR_RASTER;
    if (v.HarBakgrunn) {
        // The mark bit tells whether there is a background. Without it the page gets white as a
        // starting colour, with Bruk off.
        const bool bruk = (r.ulBakgrunn & TR_FARGE_SATT) != 0;
        v.Bakgrunn = rsLastFarge(bruk ? r.ulBakgrunn : TR_HVIT, r.lBakgrunnCmyk, r.sBakPalettNr, r.BakPalettFarge,
                                 r.CmykBakgrunn);
        v.Bakgrunn.Bruk = bruk;
    }
    // The fields take the order of rsFelter; RS_Lagre finds them again by name, so it does not
    // depend on that order.
    for (const auto& d : rsFelter(r.sType))
        v.Felt.push_back({d.navn, d.les(r), d.valg, d.beskrivelser});
    return v;
}

bool RS_Lagre(const RS_Verdier& v, Tegneregel& r, std::vector<std::u16string>* meldinger)
{
    // False means that at least one text was refused. The rest is stored all the same, so a false
    // result does not mean that the rule is unchanged.
    bool alt = true;
    bool endret = false;
    const auto melding = [&](std::u16string m) {
        if (meldinger && !m.empty())
            meldinger->push_back(std::move(m));
    };
    // The scale interval: both or neither.
    {
        // An empty limit is read as -1, the value for no limit; without this, the number reader
        // would turn it into 0. If either text is bad, neither limit is stored.
        const auto fra = rsHeltall(v.MstkFra.empty() ? u"-1" : v.MstkFra);
        const auto til = rsHeltall(v.MstkTil.empty() ? u"-1" : v.MstkTil);
        if (!fra || !til || *fra < -1 || *til < -1 || *fra > INT32_MAX || *til > INT32_MAX) {
            melding(u"Målestokkintervall: \"" + v.MstkFra + u"\" - \"" + v.MstkTil + u"\" er ikke to målestokktall.");
            alt = false;
        } else if (*fra != r.lMinMstk || *til != r.lMaksMstk) {
            r.lMinMstk = static_cast<int32_t>(*fra);
            r.lMaksMstk = static_cast<int32_t>(*til);
            endret = true;
        }
    }
    // The bits above the colour are passed on from the rule itself, so marks that the page does
    // not show survive a change of colour.
    endret |= rsLagreFarge(v.Farge, r.ulFarge, r.lFargeCmyk, r.sPalettNr, r.PalettFarge, r.CmykFarge,
                           r.ulFarge & ~TR_FARGE_RGB);
    if (v.HarBakgrunn && r.sType != TR_RASTER) {
        if (v.Bakgrunn.Bruk) {
            endret |= rsLagreFarge(v.Bakgrunn, r.ulBakgrunn, r.lBakgrunnCmyk, r.sBakPalettNr, r.BakPalettFarge,
                                   r.CmykBakgrunn, TR_FARGE_SATT);
        } else if (r.ulBakgrunn != 0) {
            // Switching the background off clears the whole word, its mark included, and the
            // palette reference with it. A word that is already 0 is left alone and causes no
            // change.
            r.ulBakgrunn = 0;
            r.sBakPalettNr = -1;
            r.BakPalettFarge.clear();
            endret = true;
        }
    }
    // Built from the type in the rule, not from the one in the page values.
    const auto defs = rsFelter(r.sType);
    bool strekEndret = false;
    // A standard line type chosen keeps no dash lengths; dashes typed while
    // the type is left as it was make the rule's own pattern.
    bool standardValgt = false;
    if (r.sType == TR_STREK)
        for (const auto& d : defs)
            if (d.navn == std::u16string_view(u"Strektype")) {
                const std::u16string& t = rsTekst(v, d.navn);
                // Must be found out before the loop below: once the new type is written, the text
                // equals what the rule shows and the choice can no longer be seen.
                standardValgt = t != d.les(r) && t.rfind(u"SH", 0) == 0;
            }
    for (const auto& d : defs) {
        // Matches by name. A field missing from the page values is left as it is in the rule, and
        // fields without a writer wait for their group.
        const auto felt = std::find_if(v.Felt.begin(), v.Felt.end(), [&](const RS_Felt& f) { return f.Navn == d.navn; });
        if (felt == v.Felt.end() || !d.skriv)
            continue;
        // A field left as loaded stores nothing (a value the page cannot
        // show exactly stays as it is).
        if (felt->Tekst == d.les(r))
            continue;
        std::u16string m;
        // The comparison above uses the rule as it is now, with the fields before this one already
        // written. One choice can thus make a later field count as edited, as the line pattern
        // does for the raster number.
        const RsUtfall u = d.skriv(r, felt->Tekst, m);
        if (u == RsUtfall::Feil)
            alt = false;
        else if (u == RsUtfall::Endret)
            endret = true;
        strekEndret |= u == RsUtfall::Endret && d.navn == std::u16string_view(u"Strektype");
        melding(std::move(m));
    }
    // The groups stored as a whole.
    const auto gruppe = [&](const std::function<RsUtfall(std::u16string&)>& lagre) {
        std::u16string m;
        const RsUtfall u = lagre(m);
        if (u == RsUtfall::Feil)
            alt = false;
        else if (u == RsUtfall::Endret)
            endret = true;
        melding(std::move(m));
    };
    switch (r.sType) {
    case TR_PUNKT:
        gruppe([&](std::u16string& m) { return rsLagreSymbolPunkt(v, defs, r, m); });
        gruppe([&](std::u16string& m) { return rsLagreDreiing(v, defs, r, m); });
        gruppe([&](std::u16string& m) { return rsLagrePlassering(v, defs, r, m); });
        break;
    case TR_TEKST:
        // The alignment has no text it refuses, so this call takes no message.
        gruppe([&](std::u16string&) { return rsLagreInnretting(v, defs, r); });
        gruppe([&](std::u16string& m) { return rsLagreOmriss(v, defs, r, m); });
        break;
    case TR_FLATE: gruppe([&](std::u16string& m) { return rsLagreFyll(v, defs, r, m); }); break;
    case TR_RASTER: gruppe([&](std::u16string& m) { return rsLagreUtelat(v, defs, r, m); }); break;
    default: break;
    }
    // After a standard type is chosen, the dash fields of the page still hold the old lengths.
    // Storing them now would put back the pattern that the type's writer has just removed.
    if (r.sType == TR_STREK && !standardValgt) {
        std::u16string m;
        const RsUtfall u = rsLagreStreker(v, defs, r, m);
        if (u == RsUtfall::Feil)
            alt = false;
        // Records edits of type or dashes for the test below. Choosing "BDL" with no first stroke
        // ends as type 0, while a rule loaded in that state and not edited here keeps its type 7.
        strekEndret |= u == RsUtfall::Endret;
        melding(std::move(m));
        // An own pattern without a first stroke is the whole line.
        if (strekEndret && r.Strek.lType == 7 && r.Strek.lAntStrek == 0)
            r.Strek.lType = 0;
        endret |= strekEndret;
    }
    // The mark is set but not cleared here, so a change from an earlier call stays marked when
    // this one stores nothing.
    if (endret)
        r.Endret = 1;
    return alt;
}
