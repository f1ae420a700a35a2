/*
 * Turns edited draw rules and selections back into command-file lines and merges them into the
 * text the file already has. SkrivKommandofil walks the old lines once: sections without a change
 * flag are copied, flagged ones get new lines from KS_Regellinjer or KS_Utvalgslinjer, and
 * comments, pause blocks and unknown keywords inside a rule section stay. It clears the flags as
 * it goes, so LagreKommandofil notes the flagged objects beforehand and flags them again when a
 * file cannot be written. The last functions put a default legend part into a file and bring the
 * earlier file back from its backup.
 */
#include "KomfilSkriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "KomfilTekst.h"
#include "LC_Utvalg.h"
#include "Number.h"
#include "TegneTolk.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cTegneregler.h"

namespace {

// Each char becomes one UTF-16 unit, which is right for ASCII alone; the callers here pass
// formatted numbers.
std::u16string ksAscii(std::string_view s)
{
    return std::u16string(s.begin(), s.end());
}

std::u16string ksTall(int64_t v)
{
    return ksAscii(std::to_string(v));
}

std::u16string ksDesimal(double v, int desimaler)
{
    // Room enough for what KS_Lengde sends: an int32_t over 100 times the smallest unit, 0.0001,
    // has 12 digits before the point, and at most 10 follow it.
    char buf[64];
    // std::to_chars ignores the locale, so the decimal sign is a point even where the system
    // writes a comma.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, desimaler);
    std::string s(buf, r.ptr);
    // With two decimals -0.004 comes out as "-0.00"; nothing but sign, zeros and point is found,
    // so the sign goes. "-0.01" has a 1 and keeps it.
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1); // no "-0.00"
    return ksAscii(s);
}

std::u16string ksTrimHoyre(std::u16string_view s)
{
    size_t n = s.size();
    while (n > 0 && UT_ErBlank(s[n - 1]))
        --n;
    return std::u16string(s.substr(0, n));
}

// The line's dots (after leading white space), its keyword after them in
// capitals and the word after it.
struct KsLinje {
    // Stays 0 for comments too, so code that ends a section at too few dots has to test kommentar
    // first.
    int prikker = 0;
    std::u16string nokkel;
    // As written, not in capitals; ksRegelnavn capitalises it for rules, while selection names are
    // compared with their case.
    std::u16string andre;
    bool kommentar = false; // empty, or "!" first
};

// ".def-tegneregel Vei" gives 1 dot, the keyword "DEF-TEGNEREGEL" and the second word "Vei".
KsLinje ksAnalyser(std::u16string_view linje)
{
    KsLinje l;
    size_t i = 0;
    while (i < linje.size() && UT_ErBlank(linje[i]))
        ++i;
    if (i == linje.size() || linje[i] == u'!') {
        l.kommentar = true;
        return l;
    }
    int64_t pos = 0;
    std::u16string forste;
    if (UT_HentOrdStreng(linje, 0, &pos, forste) == 0 && forste.empty())
        return l;
    size_t p = 0;
    while (p < forste.size() && forste[p] == u'.')
        ++p;
    l.prikker = static_cast<int>(p);
    l.nokkel = UT_StoreBokstaverStreng(std::u16string_view(forste).substr(p));
    // pos was moved on by the first call, so this one takes up where the first word ended.
    UT_HentOrdStreng(linje, pos, &pos, l.andre);
    return l;
}

// The rule name that a head line of one dot stands for; empty for others.
std::u16string ksRegelnavn(const KsLinje& l, bool* forklaring)
{
    *forklaring = true;
    // The five legend heads stand for fixed rule names. With *forklaring true, SkrivKommandofil
    // treats the section as one element and writes its lengths in unit 1.0.
    if (l.nokkel == u"DEF-TEGNFORKLARING-OVERSKRIFT")
        return u"TEGNFORKLARINGOVERSKRIFT";
    if (l.nokkel == u"DEF-TEGNFORKLARING-GRUPPEOVERSKRIFT")
        return u"TEGNFORKLARINGGRUPPEOVERSKRIFT";
    if (l.nokkel == u"DEF-TEGNFORKLARING-ELEMENT-FORKLARINGSTEKST")
        return u"TEGNFORKLARINGELEMENTTEKST";
    if (l.nokkel == u"DEF-TEGNFORKLARING-RAMME")
        return u"TEGNFORKLARINGELEMENTRAMME";
    if (l.nokkel == u"DEF-TEGNFORKLARING-CELLE")
        return u"TEGNFORKLARINGELEMENTCELLE";
    *forklaring = false;
    // The cut and capitalised name is the key SkrivKommandofil looks the rules up by and counts
    // repeated sections under.
    if (l.nokkel == u"DEF-TEGNEREGEL")
        return TR_Store(TR_Kutt(l.andre, 59));
    return {};
}

// Callers take a result of 0 or more as "this line heads a part", so the -1 for other keywords
// must stay apart from the TR_ kinds.
int16_t ksDelType(std::u16string_view nokkel)
{
    if (nokkel == u"TEGN-STREK")
        return TR_STREK;
    if (nokkel == u"TEGN-PUNKT")
        return TR_PUNKT;
    if (nokkel == u"TEGN-TEKST")
        return TR_TEKST;
    if (nokkel == u"TEGN-FLATE")
        return TR_FLATE;
    if (nokkel == u"TEGN-RASTER")
        return TR_RASTER;
    return -1;
}

// Red lies in the lowest byte: 0x0000FF gives "255 0 0". The masks also keep flag bits above the
// colour out of the text.
std::u16string ksRgb(uint32_t f)
{
    return ksTall(f & 0xFF) + u" " + ksTall((f >> 8) & 0xFF) + u" " + ksTall((f >> 16) & 0xFF);
}

// The figures given while the colour is the one they gave, else computed.
std::u16string ksCmyk(uint32_t f, const TR_Cmyk& gitt)
{
    int16_t c = 0, m = 0, y = 0, k = 0;
    // Several CMYK mixes give the same RGB colour, so computing back could change figures that
    // were never edited. The flag bits are masked off before comparing, as they say nothing about
    // the colour.
    if (gitt.Har() && gitt.rgb == (f & TR_FARGE_RGB)) {
        c = gitt.c;
        m = gitt.m;
        y = gitt.y;
        k = gitt.k;
    } else {
        RgbTilCmyk(static_cast<int16_t>(f & 0xFF), static_cast<int16_t>((f >> 8) & 0xFF),
                   static_cast<int16_t>((f >> 16) & 0xFF), &c, &m, &y, &k);
    }
    return ksTall(c) + u" " + ksTall(m) + u" " + ksTall(y) + u" " + ksTall(k);
}

// The order of the tests matters: type 2 has its own form for set 2 and otherwise falls in with
// type 3. Type 2 with number 5 gives "...SYMBOL BDS 5" for set 2 but "...SYMBOL 4 5" for set 4.
// Any type outside 0 to 3 gives no line for a point, and the SH form for an area.
void ksSymbol(std::vector<std::u16string>& ut, int16_t type, int16_t sett, int16_t nr, bool punkt)
{
    if (type == 3 || (type == 2 && sett != 2))
        ut.push_back(u"...SYMBOL " + ksTall(sett) + u" " + ksTall(nr));
    else if (type == 2)
        ut.push_back(u"...SYMBOL BDS " + ksTall(nr));
    else if (type == 1)
        ut.push_back(u"...SYMBOL SG " + ksTall(nr));
    else if (type == 0 || !punkt)
        ut.push_back(u"...SYMBOL SH " + ksTall(nr));
}

// A width of 0 means that none is set. Symbol type 2 then gets the height in both places, the
// others a single figure.
void ksDimensjon(std::vector<std::u16string>& ut, int32_t hoyde, int32_t bredde, int16_t symboltype, double enhet)
{
    if (bredde != 0)
        ut.push_back(u"...DIMENSJON " + KS_Lengde(hoyde, enhet) + u" " + KS_Lengde(bredde, enhet));
    else if (symboltype == 2)
        ut.push_back(u"...DIMENSJON " + KS_Lengde(hoyde, enhet) + u" " + KS_Lengde(hoyde, enhet));
    else
        ut.push_back(u"...DIMENSJON " + KS_Lengde(hoyde, enhet));
}

// The two figures stand or fall together: one that is not 0 brings the other along, since the line
// gives them by position.
void ksForskyving(std::vector<std::u16string>& ut, std::u16string_view nokkel, int32_t a, int32_t b, double enhet)
{
    if (a != 0 || b != 0)
        ut.push_back(u"..." + std::u16string(nokkel) + u" " + KS_Lengde(a, enhet) + u" " + KS_Lengde(b, enhet));
}

// A blank, tab, comma or semicolon would end the value early when read, so such a value is quoted,
// with single quotes when it holds a double one. An empty value comes back empty;
// FormaterUtvalgslinje puts its own mark where the place must be held.
std::u16string ksSitert(const std::u16string& v)
{
    if (v.find_first_of(u" \t,;") == std::u16string::npos || v.empty())
        return v;
    const char16_t q = v.find(u'"') == std::u16string::npos ? u'"' : u'\'';
    return q + v + q;
}

// The operator code is the index into the table, so the order of the entries is part of the
// format: 2 gives "<>" and 13 gives "IV". A code past the end gives "AL".
std::u16string ksOperator(uint32_t kode)
{
    static constexpr std::u16string_view kOp[] = {u"!", u"AL", u"<>", u"><", u"<",  u"<=", u">",  u">=", u"/",
                                                  u"!/", u"()", u"!()", u"=", u"IV", u"!=", u"FL", u"!FL"};
    return kode < std::size(kOp) ? std::u16string(kOp[kode]) : std::u16string(u"AL");
}

} // namespace

// Gives a length in hundredths of a millimetre in the file's unit, with the fewest decimals, from
// two up, that read back to the same hundredths.
std::u16string KS_Lengde(int32_t hundredeler, double enhet)
{
    // Written as a negated comparison so that NaN also falls back to 1.0; a unit this close to 0
    // would blow up the division below.
    if (!(std::fabs(enhet) >= 0.0001))
        enhet = 1.0;
    const double mm = hundredeler / (100.0 * enhet);
    // The reader multiplies by the unit and rounds to hundredths.
    for (int d = 2; d < 10; ++d) {
        // 1234 in unit 10 is 1.234: "1.23" reads back as 1230 and is turned down, "1.234" reads
        // back as 1234 and is returned.
        const std::u16string s = ksDesimal(mm, d);
        const double tilbake = std::round(plat::leadingDouble(s) * enhet * 100.0);
        if (tilbake == static_cast<double>(hundredeler))
            return s;
    }
    return ksDesimal(mm, 10);
}

// Tells which old lines of a part SkrivKommandofil drops because KS_Regellinjer has made the part
// anew. The two must be kept in step: a keyword written there but missing here would stand twice
// in the file. A listed keyword that KS_Regellinjer leaves out disappears, which is how a setting
// put back to its default leaves the file. The keyword must come in capitals, as ksAnalyser gives
// it.
bool KS_SkriverNokkel(int16_t type, std::u16string_view n)
{
    static const std::u16string_view felles[] = {u"MÅLESTOKKTALL", u"PENN", u"FARGE-RGB", u"FARGE-CMYK",
                                                 u"FARGE-PALETT"};
    static const std::u16string_view bakgrunn[] = {u"BAKGRUNN", u"BAKGRUNN-RGB", u"BAKGRUNN-CMYK",
                                                   u"BAKGRUNN-PALETT"};
    static const std::u16string_view strek[] = {u"STREK-TYPE", u"PENN-FORM", u"SAMMENHENG", u"MØNSTER",
                                                u"STREK-BREDDE", u"FORSKYVING", u"TYNN", u"GLATT"};
    static const std::u16string_view punkt[] = {u"SYMBOL", u"UTHEVING", u"DIMENSJON", u"SYMB-DIM", u"FORSKYVING",
                                                u"RELATIV-FORSKYVING", u"PLASSERING", u"DREIING"};
    static const std::u16string_view tekst[] = {
        u"FONT",           u"TEKST",          u"DIMENSJON",       u"FORSKYVING",      u"RELATIV-FORSKYVING",
        u"UTHEVING",       u"UNDERSTREK",     u"INNRETTING",      u"PLASSERING",      u"HELLING",
        u"TYNN",           u"GLATT",          u"TEKST-BOKS",      u"TEKST-BOKS-RGB",  u"TEKST-BOKS-CMYK",
        u"OMRISS-RGB",     u"OMRISS-CMYK",    u"OMRISS-BREDDE",   u"OMRISS-SAMMENHENG", u"SPERRING"};
    static const std::u16string_view flate[] = {u"MØNSTER", u"SYMBOL", u"DIMENSJON", u"SYMB-DIM", u"UTHEVING",
                                                u"TRANSPARENT"};
    static const std::u16string_view raster[] = {u"UTELAT-RGB", u"UTELAT-CMYK", u"UTELAT-INDEKS", u"KONTRAST",
                                                 u"GAMMA", u"INTENSITET"};
    const auto i = [n](const auto& liste) { return std::find(std::begin(liste), std::end(liste), n) != std::end(liste); };
    if (i(felles))
        return true;
    switch (type) {
    case TR_STREK: return i(bakgrunn) || i(strek);
    case TR_PUNKT: return i(bakgrunn) || i(punkt);
    case TR_TEKST: return i(bakgrunn) || i(tekst);
    case TR_FLATE: return i(bakgrunn) || i(flate);
    // No background keywords here: a raster uses ulBakgrunn for the colour it leaves out, so
    // KS_Regellinjer makes no background line for it and an old one is kept.
    case TR_RASTER: return i(raster);
    default: return false;
    }
}

// Makes one whole part: its head, then scale, colour and background, then what belongs to its
// kind. Values equal to the reader's default are mostly left out; those whose 0 differs from the
// default are written in any case. An unknown kind gives no lines at all.
std::vector<std::u16string> KS_Regellinjer(const Tegneregel& r, double enhet)
{
    std::vector<std::u16string> ut;
    const auto L = [&](int32_t v) { return KS_Lengde(v, enhet); };
    const bool raster = r.sType == TR_RASTER;
    switch (r.sType) {
    case TR_STREK: ut.push_back(u"..TEGN-STREK"); break;
    case TR_PUNKT: ut.push_back(u"..TEGN-PUNKT"); break;
    case TR_TEKST: ut.push_back(u"..TEGN-TEKST"); break;
    case TR_FLATE: ut.push_back(u"..TEGN-FLATE"); break;
    case TR_RASTER: ut.push_back(u"..TEGN-RASTER"); break;
    default: return ut;
    }
    // -1 stands for no limit. When one limit is set both are written, so a lone upper limit of
    // 5000 gives "-1 5000".
    if (r.lMinMstk != -1 || r.lMaksMstk != -1)
        ut.push_back(u"...MÅLESTOKKTALL " + ksTall(r.lMinMstk) + u" " + ksTall(r.lMaksMstk));
    // A palette reference takes the place of the colour figures. Without one, a raster gets a
    // colour line just when its colour is not 0 0 0, while the other kinds get theirs even for
    // black.
    if (r.sPalettNr != -1)
        ut.push_back(u"...FARGE-PALETT " + ksTall(r.sPalettNr) + u" " + r.PalettFarge + u" ");
    else if (!raster || (r.ulFarge & TR_FARGE_RGB) != 0)
        ut.push_back(r.lFargeCmyk ? u"...FARGE-CMYK " + ksCmyk(r.ulFarge, r.CmykFarge)
                                  : u"...FARGE-RGB " + ksRgb(r.ulFarge));
    // The flag, not the colour value, tells whether there is a background; black would otherwise
    // look like none.
    if (!raster && (r.ulBakgrunn & TR_FARGE_SATT)) {
        if (r.sBakPalettNr >= 0)
            ut.push_back(u"...BAKGRUNN-PALETT " + ksTall(r.sBakPalettNr) + u" " + r.BakPalettFarge + u" ");
        else
            ut.push_back(r.lBakgrunnCmyk ? u"...BAKGRUNN-CMYK " + ksCmyk(r.ulBakgrunn, r.CmykBakgrunn)
                                         : u"...BAKGRUNN-RGB " + ksRgb(r.ulBakgrunn));
    }
    switch (r.sType) {
    case TR_STREK: {
        const TR_Strek& s = r.Strek;
        if (s.lType >= 1 && s.lType <= 4) {
            ut.push_back(u"...STREK-TYPE SH " + ksTall(s.lType));
        } else if (s.lType == 7 && s.lAntStrek > 0) {
            std::u16string l = u"...STREK-TYPE BDL";
            // Bounded by the stored count and by the list itself, so a count larger than the list
            // does not read past its end.
            for (int32_t i = 0; i < std::min<int32_t>(s.lAntStrek, static_cast<int32_t>(s.Strek.size())); ++i)
                l += u" " + L(s.Strek[static_cast<size_t>(i)]);
            ut.push_back(l);
        }
        if (s.lEnde == TR_ENDE_FIRKANT)
            ut.push_back(u"...PENN-FORM 2");
        else if (s.lEnde != 0)
            ut.push_back(u"...PENN-FORM 3");
        if (s.lSkjot == TR_SKJOT_SKRAA)
            ut.push_back(u"...SAMMENHENG 1");
        else if (s.lSkjot == TR_SKJOT_GJAER)
            ut.push_back(u"...SAMMENHENG 2");
        if (s.lFyllType == 2) {
            // The file numbers the hatchings differently from lFyllNr: 2 and 3 change places, the
            // rest keep their number, and anything outside 0 to 5 becomes 0.
            static constexpr int kSkr[] = {0, 1, 3, 2, 4, 5};
            const int stil = (s.lFyllNr >= 0 && s.lFyllNr <= 5) ? kSkr[s.lFyllNr] : 0;
            ut.push_back(u"...MØNSTER SKR " + ksTall(stil));
        } else if (s.lFyllType == 1) {
            ut.push_back(u"...MØNSTER HUL");
        } else if (s.lFyllType == 6) {
            ut.push_back(u"...MØNSTER BMP " + ksTall(s.lFyllNr));
        }
        // Always: a width of 0 left out would read back as the default.
        ut.push_back(u"...STREK-BREDDE " + L(s.lBredde));
        if (s.lForskyv != 0)
            ut.push_back(u"...FORSKYVING " + L(s.lForskyv));
        // The flag decides here and for GLATT, not the length, so a length of 0 that is switched
        // on is kept.
        if (s.sTynn)
            ut.push_back(u"...TYNN " + L(s.lTynn));
        if (s.sGlatt)
            ut.push_back(u"...GLATT " + L(s.lGlatt));
        break;
    }
    case TR_PUNKT: {
        const TR_Punkt& p = r.Punkt;
        ksSymbol(ut, p.sSymbolType, p.sSettNr, p.sSymbolNr, true);
        // 400 is the normal weight and is left out, here and for texts and areas.
        if (p.sUtheving != 400)
            ut.push_back(u"...UTHEVING " + ksTall(p.sUtheving));
        ksDimensjon(ut, p.lDim1, p.lDim2, p.sSymbolType, enhet);
        ksForskyving(ut, u"FORSKYVING", p.lForskyv1, p.lForskyv2, enhet);
        ksForskyving(ut, u"RELATIV-FORSKYVING", p.lRelForskyv1, p.lRelForskyv2, enhet);
        switch (p.sPlassering) {
        case TR_PLASS_K: ut.push_back(u"...PLASSERING K"); break;
        case TR_PLASS_L: ut.push_back(u"...PLASSERING L"); break;
        case TR_PLASS_M: ut.push_back(u"...PLASSERING M"); break;
        case TR_PLASS_F: ut.push_back(u"...PLASSERING F"); break;
        default:
            // 0 is written as a bare "0", since L would make it "0.00". A positive value is a
            // length in the file's unit, and a negative one that is none of the four letter codes
            // gives no line.
            if (p.sPlassering == 0)
                ut.push_back(u"...PLASSERING 0");
            else if (p.sPlassering > 0)
                ut.push_back(u"...PLASSERING " + L(p.sPlassering));
        }
        if (p.sDreiing == TR_DREI_T)
            ut.push_back(u"...DREIING T");
        else if (p.sDreiing == TR_DREI_D1)
            ut.push_back(u"...DREIING D1");
        else if (p.sDreiing == TR_DREI_D2)
            ut.push_back(u"...DREIING D2");
        else if (p.sDreiing != 0)
            ut.push_back(u"...DREIING " + ksTall(p.sDreiing));
        break;
    }
    case TR_TEKST: {
        const TR_Tekst& t = r.Tekst;
        ut.push_back(u"...FONT " + ksTall(t.sFont));
        // Trimmed so that an empty text leaves "...TEKST" without a blank at the end.
        ut.push_back(ksTrimHoyre(u"...TEKST " + t.Tekst));
        if (t.lDim2 != 0)
            ut.push_back(u"...DIMENSJON " + L(t.lDim1) + u" " + L(t.lDim2));
        else
            ut.push_back(u"...DIMENSJON " + L(t.lDim1));
        ksForskyving(ut, u"FORSKYVING", t.lForskyv1, t.lForskyv2, enhet);
        ksForskyving(ut, u"RELATIV-FORSKYVING", t.lRelForskyv1, t.lRelForskyv2, enhet);
        if (t.sUtheving != 400)
            ut.push_back(u"...UTHEVING " + ksTall(t.sUtheving));
        if (t.ucUnderstrek)
            ut.push_back(u"...UNDERSTREK 1");
        {
            // Always: the reader's default (24) is no zero.
            const int32_t b = t.lInnretting;
            // The masks contain each other, so the widest is tested first; testing 0x8 first would
            // catch 24 and 56 as well. Vertically 56 gives 1, 24 gives 0, 8 gives 3 and 0 gives 2.
            // Horizontally 6 gives 1, 2 gives 2 and 0 gives 0. The default 24 thus becomes "0 0".
            const int v = (b & 0x38) == 0x38 ? 1 : (b & 0x18) == 0x18 ? 0 : (b & 0x8) ? 3 : 2;
            const int h = (b & 0x6) == 0x6 ? 1 : (b & 0x2) ? 2 : 0;
            ut.push_back(u"...INNRETTING " + ksTall(v) + u" " + ksTall(h));
        }
        if (t.Plassering != u'D')
            ut.push_back(std::u16string(u"...PLASSERING ") + t.Plassering);
        if (t.sHelling != 0)
            ut.push_back(u"...HELLING " + ksTall(t.sHelling));
        if (t.sTynn)
            ut.push_back(u"...TYNN " + L(t.lTynn));
        if (t.sGlatt)
            ut.push_back(u"...GLATT " + L(t.lGlatt));
        // The flag bit tells that there is a box, whatever its colour; the margin follows the
        // colour figures as a length on the same line.
        if (t.ulBoks & TR_FARGE_BOKS)
            ut.push_back(t.lBoksCmyk ? u"...TEKST-BOKS-CMYK " + ksCmyk(t.ulBoks, r.CmykBoks) + u" " + L(t.sBoksMarg)
                                     : u"...TEKST-BOKS-RGB " + ksRgb(t.ulBoks) + u" " + L(t.sBoksMarg));
        if (t.ulOmriss & TR_FARGE_OMRISS)
            ut.push_back(t.lOmrissCmyk ? u"...OMRISS-CMYK " + ksCmyk(t.ulOmriss, r.CmykOmriss)
                                       : u"...OMRISS-RGB " + ksRgb(t.ulOmriss));
        // Always: left out, a width of 0 would read back as the default.
        ut.push_back(u"...OMRISS-BREDDE " + L(t.sOmrissBredde));
        // 0 is a join of its own here, written as 3, and not a sign that nothing is set. Other
        // values give no line.
        if (t.sOmrissSkjot == 4096)
            ut.push_back(u"...OMRISS-SAMMENHENG 1");
        else if (t.sOmrissSkjot == 8192)
            ut.push_back(u"...OMRISS-SAMMENHENG 2");
        else if (t.sOmrissSkjot == 0)
            ut.push_back(u"...OMRISS-SAMMENHENG 3");
        // Four negative codes stand for letters and positive values are lengths; 0 and other
        // negative values give no line.
        switch (t.sSperring) {
        case -9: ut.push_back(u"...SPERRING X"); break;
        case -3: ut.push_back(u"...SPERRING S"); break;
        case -2: ut.push_back(u"...SPERRING M"); break;
        case -1: ut.push_back(u"...SPERRING L"); break;
        default:
            if (t.sSperring > 0)
                ut.push_back(u"...SPERRING " + L(t.sSperring));
        }
        break;
    }
    case TR_FLATE: {
        const TR_Flate& f = r.Flate;
        // A negative set number marks an area filled with a pattern; from 0 up it is filled with
        // symbols, and the size and weight lines apply.
        if (f.sSettNr < 0) {
            if (f.sLinjeSkravur) {
                ut.push_back(u"...MØNSTER BDF " + ksDesimal(f.dSkravurRetning, 2) + u" " + L(f.lSkravurAvstand) +
                             u" " + L(f.lSkravurBredde) + u" " + L(f.lSkravurFjerde));
            } else if (f.lFyllType == 1) {
                ut.push_back(u"...MØNSTER HEL");
            } else if (f.lFyllType == 2) {
                // Fill numbers 5, 0, 1, 2, 3 and 4 are written as 0 to 5 in that order; an unknown
                // number becomes 3, like 2.
                const int std = f.lFyllNr == 5 ? 0 : f.lFyllNr == 0 ? 1 : f.lFyllNr == 1 ? 2 : f.lFyllNr == 3 ? 4
                              : f.lFyllNr == 4 ? 5 : 3;
                ut.push_back(u"...MØNSTER STD " + ksTall(std));
            } else if (f.lFyllType == 3) {
                ut.push_back(u"...MØNSTER SKR " + ksTall(f.lFyllNr));
            } else if (f.lFyllType == 4) {
                ut.push_back(u"...MØNSTER BMP " + ksTall(f.lFyllNr));
            }
        } else {
            // With punkt false an unknown symbol type is written in the SH form, so an area with
            // symbols does not lose its symbol line.
            ksSymbol(ut, f.sSymbolType, f.sSettNr, f.sSymbolNr, false);
            ksDimensjon(ut, f.lDim1, f.lDim2, f.sSymbolType, enhet);
            if (f.sUtheving != 400)
                ut.push_back(u"...UTHEVING " + ksTall(f.sUtheving));
        }
        ut.push_back(u"...TRANSPARENT " + ksTall(f.lTransparent));
        break;
    }
    case TR_RASTER: {
        const TR_Raster& a = r.Raster;
        // The colour to leave out lies in ulBakgrunn. For the index form the same field holds a
        // palette index, written as one number without the flag bits.
        if (a.sUtelatType == TR_UTELAT_RGB)
            ut.push_back(u"...UTELAT-RGB " + ksRgb(r.ulBakgrunn));
        else if (a.sUtelatType == TR_UTELAT_CMYK)
            ut.push_back(u"...UTELAT-CMYK " + ksCmyk(r.ulBakgrunn, r.CmykUtelat));
        else if (a.sUtelatType == TR_UTELAT_INDEKS)
            ut.push_back(u"...UTELAT-INDEKS " + ksTall(r.ulBakgrunn & TR_FARGE_RGB));
        if (a.lKontrast != 0)
            ut.push_back(u"...KONTRAST " + ksTall(a.lKontrast));
        if (a.lGamma != 0)
            ut.push_back(u"...GAMMA " + ksTall(a.lGamma));
        if (a.lIntensitet != 0)
            ut.push_back(u"...INTENSITET " + ksTall(a.lIntensitet));
        break;
    }
    default:
        break;
    }
    return ut;
}

// Gives the element and, by calling itself, the ones below it, each level one dot deeper, as one
// string with "\r\n" between the lines. An element "TYPE" with operator code 12 and first value
// "E", first at depth 2, becomes "..VELG TYPE = E". Elements below pass false for forste, so they
// begin with OG or ELLER.
std::u16string FormaterUtvalgslinje(const LC_UTVALG_ELEMENT& e, int dybde, bool forste)
{
    std::u16string t(static_cast<size_t>(std::max(dybde, 0)), u'.');
    t += forste ? u"VELG " : e.ulKombinasjon == LU_ELLER ? u"ELLER " : u"OG ";
    t += e.Navn;
    // Every value the element holds, so that it reads back the same.
    t += u" " + ksOperator(e.ulOperator);
    // Values are read by position: when the second is set alone, a pair of quotes holds the first
    // one's place.
    if (!e.Verdi1.empty() || !e.Verdi2.empty())
        t += u" " + ksSitert(e.Verdi1.empty() && !e.Verdi2.empty() ? std::u16string(u"\"\"") : e.Verdi1);
    if (!e.Verdi2.empty()) {
        t += u" " + ksSitert(e.Verdi2);
        std::u16string tillegg;
        // The word number and the character range are added unless the name already carries them
        // with "#" or "[". Number 2 with characters 3 to 5 and type bit 1 ends the line with
        // "F#2[3:5]".
        if (e.lOrdNr > 1 && e.Navn.find(u'#') == std::u16string::npos)
            tillegg += u"#" + ksTall(e.lOrdNr);
        if (e.lStart > 0 && e.lSlutt > 0 && e.Navn.find(u'[') == std::u16string::npos)
            tillegg += u"[" + ksTall(e.lStart) + u":" + ksTall(e.lSlutt) + u"]";
        // The additions need a type letter to hang on, so T is written when there are any, even if
        // no type was given.
        if (e.lType & 1)
            t += u" F" + tillegg;
        else if (e.lType & 2)
            t += u" A" + tillegg;
        else if (!tillegg.empty() || e.ucTypeAngitt)
            t += u" T" + tillegg;
    }
    for (const auto& u : e.Under)
        t += u"\r\n" + FormaterUtvalgslinje(*u, dybde + 1, false);
    return t;
}

// Gives the body of a selection without its head line, which SkrivKommandofil copies from the old
// text. cTegneregler::ForberedTreffminne also compares selections by these lines, so a property
// that changes what a selection meets has to show here.
std::vector<std::u16string> KS_Utvalgslinjer(const LC_UTVALG& u)
{
    std::vector<std::u16string> ut;
    for (const LC_UTVALG_SJIKT* s : u.Sjikt)
        if (s)
            ut.push_back(u"..SJIKT " + s->Navn);
    // Every priority but 0 (a negative one would otherwise be lost).
    if (u.sOrgPrioritet != 0)
        ut.push_back(u"..PRIORITET " + ksTall(u.sOrgPrioritet));
    bool forste = true;
    for (const auto& e : u.Element) {
        const std::u16string tekst = FormaterUtvalgslinje(*e, 2, forste);
        forste = false;
        // An element with others below it comes as one string. It is cut at each "\r\n", since
        // every entry of the result stands for one line of the file.
        size_t a = 0;
        for (;;) {
            const size_t b = tekst.find(u"\r\n", a);
            ut.push_back(tekst.substr(a, b == std::u16string::npos ? std::u16string::npos : b - a));
            if (b == std::u16string::npos)
                break;
            a = b + 2;
        }
    }
    if (!u.Regel.empty())
        ut.push_back(u"..BRUK-REGEL " + u.Regel);
    return ut;
}

bool RegelErEndret(const cTegneregler& regler, std::u16string_view regelnavn)
{
    const auto [fra, til] = regler.HentRegler(regelnavn);
    for (auto it = fra; it != til; ++it)
        if (it->second.Endret)
            return true;
    return false;
}

// Also looks through the rules when blokk is null; the selections then simply do not count.
bool KS_NoeErEndret(const cTegneregler& regler, const LC_UTVALG_BLOKK* blokk)
{
    for (const auto& [navn, r] : regler.Regler())
        if (r.Endret)
            return true;
    if (blokk)
        for (const LC_UTVALG_LISTE* liste : {&blokk->Gruppe, &blokk->Punkt})
            for (const auto& u : liste->Utvalg)
                if (u->ulRedigering)
                    return true;
    return false;
}

// Makes the new text from the old lines without touching the disk, but clears the flags of what it
// writes. Sections are matched to rules and selections by name and by order of appearance, so both
// must keep the order they have in the file.
std::vector<std::u16string> SkrivKommandofil(cTegneregler& regler, LC_UTVALG_BLOKK* blokk,
                                             const std::vector<std::u16string>& gamle)
{
    std::vector<std::u16string> ut;
    ut.reserve(gamle.size());
    double enhet = 1.0;
    std::map<std::u16string, size_t> deler;   // parts of a name used by earlier sections
    std::map<std::u16string, size_t> utvalg; // heads of a selection name met before
    int pause = 0;
    size_t i = 0;
    // True for the marks themselves as well, not just for keeping the depth. Marks may nest, and
    // an end mark without a start leaves the depth at 0.
    const auto erPause = [](const std::u16string& l, int& dybde) {
        std::u16string navn;
        const int m = UT_PauseMerke(l, navn);
        if (m == 1)
            ++dybde;
        else if (m == 2 && dybde > 0)
            --dybde;
        return m != 0;
    };
    while (i < gamle.size()) {
        const std::u16string linje = ksTrimHoyre(gamle[i]);
        // The call must stand first: with the depth tested first, the || would skip the call
        // inside a pause, the end mark would go unseen and the rest of the file would count as
        // paused.
        if (erPause(linje, pause) || pause > 0) {
            ut.push_back(linje);
            ++i;
            continue;
        }
        const KsLinje a = ksAnalyser(linje);
        // Comments, empty lines and the bodies of sections copied unchanged all pass through here.
        if (a.prikker != 1) {
            ut.push_back(linje);
            ++i;
            continue;
        }
        // Holds for the rule sections after this line until another ENHET; the line itself is
        // copied at the end of the loop.
        if (a.nokkel == u"ENHET") {
            const double e = TR_Desimal(a.andre);
            enhet = std::fabs(e) < 0.0001 ? 1.0 : e;
        }
        bool forklaring = false;
        const std::u16string navn = ksRegelnavn(a, &forklaring);
        if (!navn.empty()) {
            // The body: every line up to the next significant line of fewer
            // than two dots; pause blocks inside it are passed over.
            struct Del {
                size_t hode;
                int16_t type;
            };
            std::vector<Del> hoder;
            size_t j = i + 1;
            int p = 0;
            for (; j < gamle.size(); ++j) {
                const std::u16string l = ksTrimHoyre(gamle[j]);
                if (erPause(l, p) || p > 0)
                    continue;
                const KsLinje b = ksAnalyser(l);
                if (b.kommentar)
                    continue;
                // A comment does not end the section, so comments between this section and the
                // next belong to this one and are copied with it.
                if (b.prikker < 2)
                    break;
                if (b.prikker == 2 && ksDelType(b.nokkel) >= 0)
                    hoder.push_back({j, ksDelType(b.nokkel)});
            }
            // A legend heading holds one element however many parts its
            // section gives; a draw rule one per part, section by section.
            std::vector<Tegneregel*> alle = regler.ReglerForEndring(navn);
            std::vector<Tegneregel*> egne;
            size_t& brukt = deler[navn];
            if (forklaring) {
                // The first section of a heading owns the element. Later ones with the same
                // heading own nothing, count as unchanged and are copied.
                if (brukt == 0 && !alle.empty() && !hoder.empty())
                    egne.push_back(alle.front());
                brukt += 1;
            } else {
                // If a name has one section of two parts and later one of a single part, the first
                // takes rules 0 and 1 and the second takes rule 2.
                for (size_t k = 0; k < hoder.size() && brukt + k < alle.size(); ++k)
                    egne.push_back(alle[brukt + k]);
                brukt += hoder.size();
            }
            // The count in brukt has moved on already, so skipping an unchanged section does not
            // shift the match for later sections of the same name.
            const bool endret = std::any_of(egne.begin(), egne.end(), [](const Tegneregel* r) { return r->Endret; });
            if (!endret) {
                for (; i < j; ++i)
                    ut.push_back(ksTrimHoyre(gamle[i]));
                continue;
            }
            ut.push_back(linje);
            const double delEnhet = forklaring ? 1.0 : enhet;
            int16_t type = -1;   // kind of the part whose lines follow; -1 at rule level
            bool skrevet = true; // the part's lines were made (else its old lines stay)
            size_t delNr = 0;
            p = 0;
            for (size_t k = i + 1; k < j; ++k) {
                const std::u16string l = ksTrimHoyre(gamle[k]);
                if (erPause(l, p) || p > 0) {
                    ut.push_back(l);
                    continue;
                }
                const KsLinje b = ksAnalyser(l);
                if (b.kommentar) {
                    ut.push_back(l);
                    continue;
                }
                if (b.prikker == 2 && ksDelType(b.nokkel) >= 0) {
                    type = ksDelType(b.nokkel);
                    // A part beyond the rules at hand has none. For a draw rule its old head and
                    // lines are then kept; for a legend heading, which holds one element, both are
                    // dropped further down.
                    const Tegneregel* r = delNr < egne.size() ? egne[delNr] : nullptr;
                    ++delNr;
                    skrevet = r != nullptr;
                    if (r) {
                        type = r->sType;
                        // The whole new part goes in at its head; the old lines that follow are
                        // then sifted, and those with keywords the writer does not know land after
                        // the new ones.
                        const auto nye = KS_Regellinjer(*r, delEnhet);
                        ut.insert(ut.end(), nye.begin(), nye.end());
                    } else if (!forklaring) {
                        ut.push_back(l);
                    }
                    continue;
                }
                if (b.prikker == 2) {
                    // Rule-level colour and scale seed the parts, which now
                    // give their own.
                    type = -1;
                    // type went back to -1 just above so that deeper lines under another two-dot
                    // keyword are copied and not sifted as part of the previous one.
                    if (b.nokkel == u"PENN" || b.nokkel.starts_with(u"FARGE-") || b.nokkel == u"MÅLESTOKKTALL")
                        continue;
                    ut.push_back(l);
                    continue;
                }
                // The new lines already stand in ut, so the old line with the same keyword must go
                // or the setting would be given twice.
                if (type >= 0 && skrevet && KS_SkriverNokkel(type, b.nokkel))
                    continue;
                if (type >= 0 && !skrevet && forklaring)
                    continue;
                ut.push_back(l);
            }
            // Done once the section's lines are made. LagreKommandofil depends on having listed
            // the rules before this point.
            for (Tegneregel* r : egne)
                r->Endret = 0;
            i = j;
            continue;
        }
        const bool gruppe = a.nokkel == u"GRUPPE-UTVALG";
        if (blokk && (gruppe || a.nokkel == u"PUNKT-UTVALG")) {
            // The body as the selection reader takes it: the lines of two or
            // more dots that follow.
            size_t j = i + 1;
            // Unlike in a rule section, an empty line or a comment ends the body here, since it
            // does not begin with two dots.
            while (j < gamle.size()) {
                const std::u16string& l = gamle[j];
                size_t q = 0;
                while (q < l.size() && UT_ErBlank(l[q]))
                    ++q;
                if (l.compare(q, 2, u"..") != 0)
                    break;
                ++j;
            }
            const std::u16string navnU = a.andre.substr(0, 149);
            // The prefix keeps apart the counts of a group selection and a point selection that
            // share a name.
            size_t& nr = utvalg[(gruppe ? u"G" : u"P") + navnU];
            LC_UTVALG* u = nullptr;
            size_t n = 0;
            // n goes up for candidates of the right name alone, because && leaves n++ out for the
            // others. The second head of a name, with nr 1, thus takes the second selection of
            // that name.
            for (auto& kandidat : (gruppe ? blokk->Gruppe : blokk->Punkt).Utvalg)
                if (kandidat->Navn == navnU && n++ == nr) {
                    u = kandidat.get();
                    break;
                }
            // Counted for unchanged selections too, or the next head of the name would be matched
            // to the wrong one.
            ++nr;
            if (u && u->ulRedigering) {
                ut.push_back(linje);
                const auto nye = KS_Utvalgslinjer(*u);
                // The new lines replace the whole old body, and i moves past it. For an unchanged
                // selection just the head is copied below, and the body follows line by line in
                // the outer loop.
                ut.insert(ut.end(), nye.begin(), nye.end());
                u->ulRedigering = 0;
                i = j;
                continue;
            }
        }
        ut.push_back(linje);
        ++i;
    }
    return ut;
}

// The order is fixed: read the file, list what is flagged, make the new text, which clears the
// flags, copy the old file, then write. On failure feil tells why, for the steps that fill it, and
// the edits still count as unsaved.
bool LagreKommandofil(std::u16string_view sti, cTegneregler& regler, LC_UTVALG_BLOKK* blokk, std::u16string* feil)
{
    if (sti.empty())
        return false;
    std::vector<std::u16string> gamle;
    // Kept from the reading and handed to KF_TilUtf8, so the new text is written with the form of
    // the old one.
    KF_Tekstform form;
    if (!KF_LesLinjer(sti, gamle, feil, &form))
        return false;
    // The flags come back when the file cannot be written.
    std::vector<Tegneregel*> endrede;
    // The changeable rules are fetched by name, and a name with several rules comes up once for
    // each; the search keeps a rule from being listed twice.
    for (const auto& [navn, r] : regler.Regler())
        if (r.Endret)
            for (Tegneregel* e : regler.ReglerForEndring(navn))
                if (e->Endret && std::find(endrede.begin(), endrede.end(), e) == endrede.end())
                    endrede.push_back(e);
    std::vector<LC_UTVALG*> endredeUtvalg;
    if (blokk)
        for (LC_UTVALG_LISTE* liste : {&blokk->Gruppe, &blokk->Punkt})
            for (auto& u : liste->Utvalg)
                if (u->ulRedigering)
                    endredeUtvalg.push_back(u.get());
    const std::vector<std::u16string> nye = SkrivKommandofil(regler, blokk, gamle);
    // The old text stays beside the file as "KovlaKom.tmp".
    const std::filesystem::path fil = UT_TilPath(sti);
    // The && keeps the command file untouched when the copy of the old text cannot be made.
    if (KF_KopierFil(sti, UT_FraPath(fil.parent_path() / "KovlaKom.tmp"), feil) &&
        KF_LagreAtomisk(sti, KF_TilUtf8(nye, form), feil))
        return true;
    for (Tegneregel* e : endrede)
        e->Endret = 1;
    for (LC_UTVALG* u : endredeUtvalg)
        u->ulRedigering = 1;
    return false;
}

// Holds the file as it was before the legend part was put in. The "_backuptf" file below holds the
// one that a restore replaces, so neither step overwrites the other's copy.
std::u16string KS_BackupSti(std::u16string_view sti)
{
    return std::u16string(sti) + u"_backup";
}

std::u16string KS_BackupTfSti(std::u16string_view sti)
{
    return std::u16string(sti) + u"_backuptf";
}

// Puts a default legend part in front of the first draw rule, with one legend element for each
// named rule. Without any draw rule the lines come back unchanged.
std::vector<std::u16string> KS_MedTegnforklaringsdel(const std::vector<std::u16string>& linjer)
{
    const auto forsteOrd = [](const std::u16string& l) {
        int64_t pos = 0;
        std::u16string o;
        UT_HentOrdStreng(l, 0, &pos, o);
        return UT_StoreBokstaverStreng(o);
    };
    // Takes all after the first blank or tab, so names and texts of several words stay whole; a
    // line of one word gives an empty string.
    const auto resten = [](const std::u16string& l) {
        const size_t b = l.find_first_of(u" \t");
        std::u16string r = b == std::u16string::npos ? std::u16string() : l.substr(b + 1);
        UT_Trim(r, u" \t");
        return r;
    };
    // One element per draw rule; its texts from attributes show "Tekst".
    std::vector<std::u16string> element;
    // The number of lines stands for "no rule met"; std::min below keeps the first one found.
    size_t forsteRegel = linjer.size();
    bool iTekst = false;
    bool iRegel = false;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const std::u16string o = forsteOrd(linjer[i]);
        if (o == u".DEF-TEGNEREGEL") {
            forsteRegel = std::min(forsteRegel, i);
            iTekst = false;
            const std::u16string navn = resten(linjer[i]);
            iRegel = !navn.empty();
            if (iRegel) {
                element.push_back(u"...DEF-TEGNFORKLARING-ELEMENT " + navn);
                element.push_back(u"....BRUK-REGEL " + navn);
            }
            continue;
        }
        if (!iRegel)
            continue;
        if (o == u"..TEGN-TEKST")
            iTekst = true;
        else if (iTekst && o == u"...TEKST") {
            // Just texts taken from an attribute, which begin with two dots, get a sample value:
            // "...TEKST ..NAVN" adds ".....NAVN Tekst", five dots deep under the element. Fixed
            // texts are passed over.
            const std::u16string v = resten(linjer[i]);
            if (v.starts_with(u".."))
                element.push_back(u"..." + v + u" Tekst");
        }
    }
    if (forsteRegel == linjer.size())
        return linjer;
    std::vector<std::u16string> del = {
        u"",
        u"!! Start tegnforklaring",
        u"",
        u"!! Definisjon på overskrifter i tegnforklaring",
        u"",
    };
    // Adds the lines and then an empty one, so each section stands apart in the file.
    const auto blokk = [&](std::initializer_list<std::u16string_view> l) {
        for (auto s : l)
            del.emplace_back(s);
        del.emplace_back();
    };
    blokk({u".DEF-TEGNFORKLARING-OVERSKRIFT", u"..TEGN-TEKST", u"...FARGE-RGB 0 0 0", u"...FONT 1",
           u"...DIMENSJON 12.0", u"...TEKST ..STRENG"});
    blokk({u".DEF-TEGNFORKLARING-GRUPPEOVERSKRIFT", u"..TEGN-TEKST", u"...FARGE-RGB 0 0 0", u"...FONT 1",
           u"...DIMENSJON 10.5", u"...TEKST ..STRENG"});
    blokk({u".DEF-TEGNFORKLARING-ELEMENT-FORKLARINGSTEKST", u"..TEGN-TEKST", u"...FARGE-RGB 0 0 0", u"...FONT 1",
           u"...DIMENSJON 7.5", u"...TEKST ..STRENG"});
    blokk({u".DEF-TEGNFORKLARING-RAMME", u"..TEGN-STREK", u"...FARGE-RGB 0 0 0", u"...STREK-BREDDE 0.40",
           u"...PENN-FORM 2"});
    blokk({u".DEF-TEGNFORKLARING-CELLE", u"..TEGN-FLATE", u"...DIMENSJON 5.0 10.0"});
    blokk({u".DEF-TEGNFORKLARING-OPPSETT", u"..ELEMENT-FORKLARINGSTEKST-LENGDE 150.0", u"..LINJEAVSTAND 15.0",
           u"..KOLONNEAVSTAND 200.0", u"..MARG-OPPE 15.0", u"..MARG-HOYRE 15.0", u"..MARG-NEDE 15.0",
           u"..MARG-VENSTRE 15.0"});
    blokk({u".DEF-TEGNFORKLARING \"TEGNFORKLARING\""});
    blokk({u"..DEF-TEGNFORKLARING-GRUPPE \"GRUPPE 1\""});
    for (size_t i = 0; i < element.size(); ++i) {
        del.push_back(element[i]);
        // An element ends before the next element's head.
        if (i + 1 == element.size() || element[i + 1].starts_with(u"...DEF-TEGNFORKLARING-ELEMENT"))
            del.emplace_back();
    }
    std::vector<std::u16string> ut(linjer.begin(), linjer.begin() + static_cast<std::ptrdiff_t>(forsteRegel));
    ut.insert(ut.end(), del.begin(), del.end());
    ut.insert(ut.end(), linjer.begin() + static_cast<std::ptrdiff_t>(forsteRegel), linjer.end());
    return ut;
}

// Copies the file to its backup and then writes the version with the legend part. If that writing
// fails, the backup is put back to what it was before the call, so a failed attempt does not cost
// an earlier backup.
bool LagTegnforklaringsdel(std::u16string_view sti, std::u16string* feil)
{
    std::vector<std::u16string> gamle;
    KF_Tekstform form;
    if (sti.empty() || !KF_LesLinjer(sti, gamle, feil, &form))
        return false;
    const std::u16string backup = KS_BackupSti(sti);
    // An older backup comes back when the new file cannot be written.
    std::error_code ec;
    const bool hadde = std::filesystem::exists(UT_TilPath(backup), ec);
    std::string forrige;
    if (hadde) {
        // Read before the copy below overwrites it, and in binary mode so that the bytes can be
        // put back unchanged.
        std::ifstream inn(UT_TilPath(backup), std::ios::binary);
        forrige.assign(std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>());
    }
    if (!KF_KopierFil(sti, backup, feil))
        return false;
    if (KF_LagreAtomisk(sti, KF_TilUtf8(KS_MedTegnforklaringsdel(gamle), form), feil))
        return true;
    // nullptr keeps the message in feil about the first failure. Where there was no backup before,
    // the new one is removed.
    if (hadde)
        KF_LagreAtomisk(backup, forrige, nullptr);
    else
        std::filesystem::remove(UT_TilPath(backup), ec);
    return false;
}

// Swaps the backup in for the command file and keeps the replaced one under "_backuptf". The
// backup is used up by this, so another restore needs a new one first.
bool GjenopprettKommandofil(std::u16string_view sti, std::u16string* feil)
{
    if (sti.empty())
        return false;
    const std::u16string backup = KS_BackupSti(sti);
    if (!KF_KopierFil(sti, KS_BackupTfSti(sti), feil))
        return false;
    std::error_code ec;
    // The rename replaces the command file in one step; if it fails, the command file stays in
    // place and feil names both files.
    std::filesystem::rename(UT_TilPath(backup), UT_TilPath(sti), ec);
    if (ec) {
        if (feil)
            *feil = u"Kan ikke gjenopprette " + std::u16string(sti) + u" fra " + backup;
        return false;
    }
    return true;
}
