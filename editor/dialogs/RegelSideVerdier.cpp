#include "RegelSideVerdier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "UT_Tekst.h"
#include "Utf.h"
#include "cTegneregler.h"

namespace {

// What storing one field did.
enum class RsUtfall { Uendret, Endret, Feil };

struct RsFeltDef {
    const char16_t* navn;
    std::vector<std::u16string> valg;
    std::function<std::u16string(const Tegneregel&)> les;
    // Writes the text into the rule when it differs; a message on failure.
    std::function<RsUtfall(Tegneregel&, const std::u16string&, std::u16string&)> skriv;
};

std::u16string rsTrim(std::u16string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t'))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t'))
        --b;
    return std::u16string(s.substr(a, b - a));
}

std::optional<double> rsDesimal(std::u16string_view tekst)
{
    const std::string s = plat::toUtf8(rsTrim(tekst));
    if (s.empty())
        return 0.0;
    double v = 0;
    const char* start = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(start, s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int64_t> rsHeltall(std::u16string_view tekst)
{
    const std::string s = plat::toUtf8(rsTrim(tekst));
    if (s.empty())
        return 0;
    int64_t v = 0;
    const char* start = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(start, s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::u16string rsTall(int64_t v)
{
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

std::u16string rsFeil(std::u16string_view felt, std::u16string_view tekst, std::u16string_view hva)
{
    return std::u16string(felt) + u": \"" + std::u16string(tekst) + u"\" " + std::u16string(hva);
}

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
    return {navn, {},
            [ref](const Tegneregel& r) { return RS_Mm(ref(const_cast<Tegneregel&>(r))); },
            [ref, min, max, navn](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                int32_t v = 0;
                if (!RS_LesMm(t, v)) {
                    m = rsFeil(navn, t, u"er ikke et tall.");
                    return RsUtfall::Feil;
                }
                if (v < min || v > max) {
                    m = rsFeil(navn, t, u"er utenfor " + RS_Mm(min, false) + u" til " + RS_Mm(max, false) + u" mm.");
                    return RsUtfall::Feil;
                }
                return rsSett(ref(r), static_cast<T>(v));
            }};
}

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
    return {navn, valg,
            [ref, items](const Tegneregel& r) {
                const T v = ref(const_cast<Tegneregel&>(r));
                for (const auto& [t, x] : items)
                    if (x == v)
                        return t;
                return rsTall(v); // a value the list does not name: shown and kept
            },
            [ref, items, navn](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                for (const auto& [tekst, x] : items)
                    if (tekst == t)
                        return rsSett(ref(r), x);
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
                if (v == 0)
                    return rsSett(flagg(r), int16_t{0});
                const RsUtfall a = rsSett(flagg(r), int16_t{1});
                const RsUtfall b = rsSett(ref(r), v);
                return a == RsUtfall::Endret || b == RsUtfall::Endret ? RsUtfall::Endret : RsUtfall::Uendret;
            }};
}

// A value given either by one of the letters or as a length.
RsFeltDef rsBokstavEllerMm(const char16_t* navn, int16_t& (*ref)(Tegneregel&),
                           std::vector<std::pair<std::u16string, int16_t>> bokstaver, bool nullTom)
{
    return {navn, {},
            [ref, bokstaver, nullTom](const Tegneregel& r) {
                const int16_t v = ref(const_cast<Tegneregel&>(r));
                for (const auto& [t, x] : bokstaver)
                    if (x == v)
                        return t;
                return v < 0 ? rsTall(v) : RS_Mm(v, nullTom);
            },
            [ref, bokstaver, navn](Tegneregel& r, const std::u16string& tekst, std::u16string& m) {
                const std::u16string t = rsTrim(tekst);
                for (const auto& [b, x] : bokstaver)
                    if (UT_SammenlignI(b, t) == 0)
                        return rsSett(ref(r), x);
                const auto tall = rsHeltall(t);
                if (tall && *tall < 0 && *tall == ref(r))
                    return RsUtfall::Uendret;
                int32_t v = 0;
                if (!RS_LesMm(t, v) || v < 0 || v > INT16_MAX) {
                    m = rsFeil(navn, tekst, u"er ingen av bokstavene og ingen lengde fra 0 til 327.67 mm.");
                    return RsUtfall::Feil;
                }
                return rsSett(ref(r), static_cast<int16_t>(v));
            }};
}

// Three or four figures of a flag colour (text box, outline, leave-out).
std::u16string rsFigurer(uint32_t farge, bool cmyk, const TR_Cmyk& gitt)
{
    if (!cmyk)
        return rsTall(farge & 0xFF) + u" " + rsTall((farge >> 8) & 0xFF) + u" " + rsTall((farge >> 16) & 0xFF);
    int16_t c = 0, m = 0, y = 0, k = 0;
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
    if (v.size() != (cmyk ? 4u : 3u))
        return false;
    if (!cmyk) {
        for (auto x : v)
            if (x < 0 || x > 255)
                return false;
        farge = static_cast<uint32_t>(v[0] | (v[1] << 8) | (v[2] << 16));
        return true;
    }
    for (auto x : v)
        if (x < 0 || x > 100)
            return false;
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
    gitt.rgb = farge;
    return true;
}

// A flag colour as two fields: its kind ("Nei", "RGB", "CMYK") and figures.
void rsFlaggfarge(std::vector<RsFeltDef>& d, const char16_t* navn, const char16_t* figurnavn, uint32_t flagg,
                  uint32_t& (*farge)(Tegneregel&), int32_t& (*cmyk)(Tegneregel&), TR_Cmyk& (*gitt)(Tegneregel&))
{
    d.push_back({navn,
                 {u"Nei", u"RGB", u"CMYK"},
                 [=](const Tegneregel& r) {
                     Tegneregel& x = const_cast<Tegneregel&>(r);
                     return !(farge(x) & flagg) ? std::u16string(u"Nei") : cmyk(x) ? u"CMYK" : u"RGB";
                 },
                 [=](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                     if (t == u"Nei")
                         return rsSett(farge(r), farge(r) & flagg ? 0u : farge(r));
                     if (t != u"RGB" && t != u"CMYK") {
                         m = rsFeil(navn, t, u"er ikke et av valgene.");
                         return RsUtfall::Feil;
                     }
                     const RsUtfall a = rsSett(cmyk(r), int32_t{t == u"CMYK"});
                     const RsUtfall b = rsSett(farge(r), farge(r) | flagg);
                     return a == RsUtfall::Endret || b == RsUtfall::Endret ? RsUtfall::Endret : RsUtfall::Uendret;
                 }});
    d.push_back({figurnavn,
                 {},
                 [=](const Tegneregel& r) {
                     Tegneregel& x = const_cast<Tegneregel&>(r);
                     return rsFigurer(farge(x), cmyk(x) != 0, gitt(x));
                 },
                 [=](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                     if (!(farge(r) & flagg))
                         return RsUtfall::Uendret;
                     if (t == rsFigurer(farge(r), cmyk(r) != 0, gitt(r)))
                         return RsUtfall::Uendret;
                     uint32_t f = 0;
                     TR_Cmyk g;
                     if (!rsLesFigurer(t, cmyk(r) != 0, f, g)) {
                         m = rsFeil(figurnavn, t,
                                    cmyk(r) ? u"er ikke fire tall 0-100 (C, M, Y og K til sammen høyst 100)."
                                            : u"er ikke tre tall 0-255.");
                         return RsUtfall::Feil;
                     }
                     if (cmyk(r))
                         gitt(r) = g;
                     return rsSett(farge(r), f | (farge(r) & ~TR_FARGE_RGB));
                 }});
}

const std::vector<std::pair<std::u16string, int16_t>> kRsSymboltyper = {
    {u"SH", 0}, {u"SG", 1}, {u"BDS", 2}, {u"Font", 3}};

#define RS_REF(T, uttrykk) +[](Tegneregel& r) -> T& { return uttrykk; }

std::vector<RsFeltDef> rsFelter(int16_t type)
{
    std::vector<RsFeltDef> d;
    constexpr int32_t k16 = INT16_MAX;
    switch (type) {
    case TR_STREK:
        d.push_back(rsListe<int32_t>(u"Strektype", RS_REF(int32_t, r.Strek.lType),
                                     {{u"Hel", 0}, {u"SH 1", 1}, {u"SH 2", 2}, {u"SH 3", 3}, {u"SH 4", 4},
                                      {u"BDL", 7}}));
        // The dash fields are stored together (rsLagreStreker).
        for (size_t i = 0; i < RS_Strekfelt.size(); ++i)
            d.push_back({RS_Strekfelt[i], {},
                         [i](const Tegneregel& r) {
                             return RS_Mm(static_cast<int32_t>(i) < r.Strek.lAntStrek ? r.Strek.Strek[i] : 0);
                         },
                         {}});
        d.push_back(rsLengde<int32_t>(u"Strekbredde (mm)", RS_REF(int32_t, r.Strek.lBredde), 0, k16));
        d.push_back(rsListe<int32_t>(u"Ende", RS_REF(int32_t, r.Strek.lEnde),
                                     {{u"Rund", TR_ENDE_RUND}, {u"Firkant", TR_ENDE_FIRKANT}, {u"Flat", TR_ENDE_FLAT}}));
        d.push_back(rsListe<int32_t>(u"Sammenheng", RS_REF(int32_t, r.Strek.lSkjot),
                                     {{u"Rund", TR_SKJOT_RUND}, {u"Skrå", TR_SKJOT_SKRAA}, {u"Gjær", TR_SKJOT_GJAER}}));
        d.push_back(rsListe<int32_t>(u"Mønster", RS_REF(int32_t, r.Strek.lFyllType),
                                     {{u"HEL", 0}, {u"HUL", 1}, {u"SKR", 2}, {u"BMP", 6}}));
        d.push_back(rsHel<int32_t>(u"Mønsternummer", RS_REF(int32_t, r.Strek.lFyllNr), 0, 24));
        d.push_back(rsLengde<int32_t>(u"Forskyving (mm)", RS_REF(int32_t, r.Strek.lForskyv), -k16, k16));
        d.push_back(rsValgfriLengde(u"Tynning (mm)", RS_REF(int16_t, r.Strek.sTynn), RS_REF(int32_t, r.Strek.lTynn),
                                    k16 - 1));
        d.push_back(rsValgfriLengde(u"Glatting (mm)", RS_REF(int16_t, r.Strek.sGlatt),
                                    RS_REF(int32_t, r.Strek.lGlatt), k16 - 1));
        break;
    case TR_PUNKT:
        d.push_back(rsListe<int16_t>(u"Symbol", RS_REF(int16_t, r.Punkt.sSymbolType), kRsSymboltyper));
        d.push_back(rsHel<int16_t>(u"Sett (BDS/font)", RS_REF(int16_t, r.Punkt.sSettNr), 0, 49));
        d.push_back(rsHel<int16_t>(u"Symbolnummer", RS_REF(int16_t, r.Punkt.sSymbolNr), 0, k16));
        d.push_back(rsLengde<int32_t>(u"mm høyde", RS_REF(int32_t, r.Punkt.lDim1), 0, k16));
        d.push_back(rsLengde<int32_t>(u"mm bredde", RS_REF(int32_t, r.Punkt.lDim2), 0, k16));
        d.push_back(rsHel<int16_t>(u"...UTHEVING", RS_REF(int16_t, r.Punkt.sUtheving), 1, 1000));
        d.push_back(rsLengde<int32_t>(u"Forskyving nord (mm)", RS_REF(int32_t, r.Punkt.lForskyv1), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Forskyving øst (mm)", RS_REF(int32_t, r.Punkt.lForskyv2), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Relativ forskyving nord (mm)", RS_REF(int32_t, r.Punkt.lRelForskyv1), -k16, k16));
        d.push_back(rsLengde<int32_t>(u"Relativ forskyving øst (mm)", RS_REF(int32_t, r.Punkt.lRelForskyv2), -k16, k16));
        d.push_back(rsBokstavEllerMm(u"Plassering", RS_REF(int16_t, r.Punkt.sPlassering),
                                     {{u"K", TR_PLASS_K}, {u"L", TR_PLASS_L}, {u"M", TR_PLASS_M}, {u"F", TR_PLASS_F}},
                                     false));
        d.push_back({u"Dreiing (gon, T, D1, D2)", {},
                     [](const Tegneregel& r) {
                         const int16_t v = r.Punkt.sDreiing;
                         return v == TR_DREI_T ? std::u16string(u"T") : v == TR_DREI_D1 ? u"D1"
                                : v == TR_DREI_D2                    ? u"D2"
                                                                     : rsTall(v);
                     },
                     [](Tegneregel& r, const std::u16string& tekst, std::u16string& m) {
                         const std::u16string t = rsTrim(tekst);
                         if (UT_SammenlignI(t, u"T") == 0)
                             return rsSett(r.Punkt.sDreiing, int16_t{TR_DREI_T});
                         if (UT_SammenlignI(t, u"D1") == 0)
                             return rsSett(r.Punkt.sDreiing, int16_t{TR_DREI_D1});
                         if (UT_SammenlignI(t, u"D2") == 0)
                             return rsSett(r.Punkt.sDreiing, int16_t{TR_DREI_D2});
                         const auto v = rsHeltall(t);
                         if (!v || *v < -400 || *v > 400) {
                             m = rsFeil(u"Dreiing", tekst, u"er ikke T, D1, D2 eller gon fra -400 til 400.");
                             return RsUtfall::Feil;
                         }
                         return rsSett(r.Punkt.sDreiing, static_cast<int16_t>(*v));
                     }});
        break;
    case TR_TEKST:
        d.push_back(rsHel<int16_t>(u"...FONT", RS_REF(int16_t, r.Tekst.sFont), 0, 49));
        d.push_back({u"...TEKST", {},
                     [](const Tegneregel& r) { return r.Tekst.Tekst; },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         const std::u16string v = rsTrim(t);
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
        d.push_back(rsListe<uint8_t>(u"Understrek", RS_REF(uint8_t, r.Tekst.ucUnderstrek), {{u"Nei", 0}, {u"Ja", 1}}));
        d.push_back(rsListe<int32_t>(u"Innretting", RS_REF(int32_t, r.Tekst.lInnretting),
                                     {{u"Grunnlinje, venstre", 24}, {u"Grunnlinje, midt", 30},
                                      {u"Grunnlinje, høyre", 26}, {u"Midt, venstre", 56}, {u"Midt, midt", 62},
                                      {u"Midt, høyre", 58}, {u"Nede, venstre", 0}, {u"Nede, midt", 6},
                                      {u"Nede, høyre", 2}, {u"Oppe, venstre", 8}, {u"Oppe, midt", 14},
                                      {u"Oppe, høyre", 10}}));
        d.push_back(rsListe<char16_t>(u"...PLASSERING", RS_REF(char16_t, r.Tekst.Plassering),
                                      {{u"D", u'D'}, {u"F", u'F'}, {u"L", u'L'}, {u"M", u'M'}}));
        d.push_back(rsHel<int16_t>(u"...HELLING", RS_REF(int16_t, r.Tekst.sHelling), -400, 400));
        d.push_back(rsValgfriLengde(u"Tynning (mm)", RS_REF(int16_t, r.Tekst.sTynn), RS_REF(int32_t, r.Tekst.lTynn),
                                    k16 - 1));
        d.push_back(rsValgfriLengde(u"Glatting (mm)", RS_REF(int16_t, r.Tekst.sGlatt),
                                    RS_REF(int32_t, r.Tekst.lGlatt), k16 - 1));
        rsFlaggfarge(d, u"Tekstboks", u"Boksfarge", TR_FARGE_BOKS, RS_REF(uint32_t, r.Tekst.ulBoks),
                     RS_REF(int32_t, r.Tekst.lBoksCmyk), RS_REF(TR_Cmyk, r.CmykBoks));
        d.push_back(rsLengde<int16_t>(u"Boksmarg (mm)", RS_REF(int16_t, r.Tekst.sBoksMarg), 0, k16));
        rsFlaggfarge(d, u"Omriss", u"Omrissfarge", TR_FARGE_OMRISS, RS_REF(uint32_t, r.Tekst.ulOmriss),
                     RS_REF(int32_t, r.Tekst.lOmrissCmyk), RS_REF(TR_Cmyk, r.CmykOmriss));
        d.push_back(rsLengde<int16_t>(u"Omrissbredde (mm)", RS_REF(int16_t, r.Tekst.sOmrissBredde), 0, k16));
        d.push_back(rsListe<int16_t>(u"Omriss-sammenheng", RS_REF(int16_t, r.Tekst.sOmrissSkjot),
                                     {{u"Rund", 0}, {u"Skrå", 4096}, {u"Gjær", 8192}}));
        d.push_back(rsBokstavEllerMm(u"...SPERRING", RS_REF(int16_t, r.Tekst.sSperring),
                                     {{u"L", -1}, {u"M", -2}, {u"S", -3}, {u"X", -9}}, true));
        break;
    case TR_FLATE:
        d.push_back(rsListe<int32_t>(u"Mønster", RS_REF(int32_t, r.Flate.lFyllType),
                                     {{u"HEL", 1}, {u"STD", 2}, {u"SKR", 3}, {u"BMP", 4}}));
        d.push_back(rsHel<int32_t>(u"Mønsternummer", RS_REF(int32_t, r.Flate.lFyllNr), 0, 24));
        d.push_back(rsListe<int16_t>(u"Linjeskravur (BDF)", RS_REF(int16_t, r.Flate.sLinjeSkravur),
                                     {{u"Nei", 0}, {u"Ja", 1}}));
        d.push_back({u"Skravurretning (gon)", {},
                     [](const Tegneregel& r) { return rsTall(std::llround(r.Flate.dSkravurRetning)); },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         const auto v = rsDesimal(t);
                         if (!v || *v < -400 || *v > 400) {
                             m = rsFeil(u"Skravurretning", t, u"er ikke gon fra -400 til 400.");
                             return RsUtfall::Feil;
                         }
                         if (std::llround(*v) == std::llround(r.Flate.dSkravurRetning))
                             return RsUtfall::Uendret;
                         r.Flate.dSkravurRetning = *v;
                         return RsUtfall::Endret;
                     }});
        d.push_back(rsLengde<int32_t>(u"Skravuravstand (mm)", RS_REF(int32_t, r.Flate.lSkravurAvstand), 0, k16));
        d.push_back(rsLengde<int32_t>(u"Skravurbredde (mm)", RS_REF(int32_t, r.Flate.lSkravurBredde), 0, k16));
        d.push_back(rsLengde<int32_t>(u"Skravurforskyving (mm)", RS_REF(int32_t, r.Flate.lSkravurFjerde), 0, k16));
        d.push_back(rsHel<int32_t>(u"...TRANSPARENT", RS_REF(int32_t, r.Flate.lTransparent), 0, 100));
        d.push_back(rsListe<int16_t>(u"Symbol", RS_REF(int16_t, r.Flate.sSymbolType), kRsSymboltyper));
        d.push_back(rsHel<int16_t>(u"Sett (-1 ingen)", RS_REF(int16_t, r.Flate.sSettNr), -1, 49));
        d.push_back(rsHel<int16_t>(u"Symbolnummer", RS_REF(int16_t, r.Flate.sSymbolNr), 0, k16));
        d.push_back(rsLengde<int32_t>(u"Dim høyde (mm)", RS_REF(int32_t, r.Flate.lDim1), 0, k16));
        d.push_back(rsLengde<int32_t>(u"Dim bredde (mm)", RS_REF(int32_t, r.Flate.lDim2), 0, k16));
        d.push_back(rsHel<int16_t>(u"...UTHEVING", RS_REF(int16_t, r.Flate.sUtheving), 1, 1000));
        break;
    case TR_RASTER:
        d.push_back(rsListe<int16_t>(u"Utelat", RS_REF(int16_t, r.Raster.sUtelatType),
                                     {{u"Ingen", TR_UTELAT_INGEN}, {u"UTELAT-RGB", TR_UTELAT_RGB},
                                      {u"UTELAT-CMYK", TR_UTELAT_CMYK}, {u"UTELAT-INDEKS", TR_UTELAT_INDEKS}}));
        d.push_back({u"Utelatfarge / indeks", {},
                     [](const Tegneregel& r) {
                         switch (r.Raster.sUtelatType) {
                         case TR_UTELAT_RGB: return rsFigurer(r.ulBakgrunn, false, r.CmykUtelat);
                         case TR_UTELAT_CMYK: return rsFigurer(r.ulBakgrunn, true, r.CmykUtelat);
                         case TR_UTELAT_INDEKS: return rsTall(r.ulBakgrunn & TR_FARGE_RGB);
                         default: return std::u16string();
                         }
                     },
                     [](Tegneregel& r, const std::u16string& t, std::u16string& m) {
                         const int16_t type = r.Raster.sUtelatType;
                         if (type == TR_UTELAT_INGEN)
                             return rsSett(r.ulBakgrunn, 0u);
                         if (type == TR_UTELAT_INDEKS) {
                             const auto v = rsHeltall(t);
                             if (!v || *v < 0 || *v > 15) {
                                 m = rsFeil(u"Indeksnr", t, u"er ikke et heltall fra 0 til 15.");
                                 return RsUtfall::Feil;
                             }
                             return rsSett(r.ulBakgrunn, static_cast<uint32_t>(*v) | TR_FARGE_INDEKS);
                         }
                         const bool cmyk = type == TR_UTELAT_CMYK;
                         if ((r.ulBakgrunn & TR_FARGE_SATT) && t == rsFigurer(r.ulBakgrunn, cmyk, r.CmykUtelat))
                             return RsUtfall::Uendret;
                         uint32_t f = 0;
                         TR_Cmyk g;
                         if (!rsLesFigurer(t, cmyk, f, g)) {
                             m = rsFeil(u"Utelatfarge", t,
                                        cmyk ? u"er ikke fire tall 0-100." : u"er ikke tre tall 0-255.");
                             return RsUtfall::Feil;
                         }
                         if (cmyk)
                             r.CmykUtelat = g;
                         return rsSett(r.ulBakgrunn, f | TR_FARGE_SATT);
                     }});
        d.push_back(rsHel<int32_t>(u"...KONTRAST", RS_REF(int32_t, r.Raster.lKontrast), -1000, 1000));
        d.push_back(rsHel<int32_t>(u"...GAMMA", RS_REF(int32_t, r.Raster.lGamma), -1000, 1000));
        d.push_back(rsHel<int32_t>(u"...INTENSITET", RS_REF(int32_t, r.Raster.lIntensitet), -1000, 1000));
        break;
    default:
        break;
    }
    return d;
}

#undef RS_REF

RS_Farge rsLastFarge(uint32_t farge, int32_t cmykFlagg, int16_t palett, const std::u16string& navn,
                     const TR_Cmyk& gitt)
{
    RS_Farge f;
    f.SettFarge(farge & TR_FARGE_RGB);
    if (cmykFlagg && gitt.Har() && gitt.rgb == (farge & TR_FARGE_RGB)) {
        f.C = gitt.c, f.M = gitt.m, f.Y = gitt.y, f.K = gitt.k;
    }
    f.Type = palett != -1 ? RS_PALETT : cmykFlagg ? RS_CMYK : RS_RGB;
    f.Palett = palett;
    f.PalettNavn = navn;
    return f;
}

// Stores a colour group; true when something was written.
bool rsLagreFarge(const RS_Farge& f, uint32_t& farge, int32_t& cmykFlagg, int16_t& palett, std::u16string& navn,
                  TR_Cmyk& gitt, uint32_t merke)
{
    const RS_Farge lastet = rsLastFarge(farge, cmykFlagg, palett, navn, gitt);
    bool endret = false;
    const uint32_t ny = (f.Farge & TR_FARGE_RGB) | merke;
    if (ny != farge) {
        farge = ny;
        endret = true;
    }
    if (f.Type == RS_PALETT) {
        if (palett != f.Palett || navn != f.PalettNavn) {
            palett = f.Palett;
            navn = f.PalettNavn;
            endret = true;
        }
        return endret;
    }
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
    if (!RS_LesStreker(tekst, l, n, &m))
        return RsUtfall::Feil;
    if (n == r.Strek.lAntStrek && std::equal(l.begin(), l.begin() + n, r.Strek.Strek.begin()))
        return RsUtfall::Uendret;
    r.Strek.Strek = l;
    r.Strek.lAntStrek = n;
    return RsUtfall::Endret;
}

} // namespace

void RS_Farge::SettFigur(int hvilken, int verdi)
{
    int16_t r = static_cast<int16_t>(R()), g = static_cast<int16_t>(G()), b = static_cast<int16_t>(B());
    const auto klem = [](int v, int maks) { return static_cast<int16_t>(std::clamp(v, 0, maks)); };
    switch (hvilken) {
    case 0: r = klem(verdi, 255); break;
    case 1: g = klem(verdi, 255); break;
    case 2: b = klem(verdi, 255); break;
    case 3: C = klem(verdi, 100 - K); break;
    case 4: M = klem(verdi, 100 - K); break;
    case 5: Y = klem(verdi, 100 - K); break;
    case 6: K = klem(verdi, 100 - std::max({C, M, Y})); break;
    default: return;
    }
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
    Farge = farge & TR_FARGE_RGB;
    RgbTilCmyk(static_cast<int16_t>(R()), static_cast<int16_t>(G()), static_cast<int16_t>(B()), &C, &M, &Y, &K);
}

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
    const int64_t a = neg ? -static_cast<int64_t>(hundredeler) : hundredeler;
    std::string s = std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
    if (neg)
        s = "-" + s;
    return std::u16string(s.begin(), s.end());
}

bool RS_LesStreker(const std::array<std::u16string, 12>& felt, std::array<int32_t, 12>& lengder, int32_t& antall,
                   std::u16string* feil)
{
    lengder = {};
    antall = 0;
    std::array<int32_t, 12> v{};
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
        lengder[2 * k] = v[2 * k];
        lengder[2 * k + 1] = v[2 * k + 1];
        antall += 2;
    }
    return true;
}

bool RS_LesMm(std::u16string_view tekst, int32_t& hundredeler)
{
    const auto v = rsDesimal(tekst);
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
    v.HarBakgrunn = r.sType != TR_RASTER;
    if (v.HarBakgrunn) {
        const bool bruk = (r.ulBakgrunn & TR_FARGE_SATT) != 0;
        v.Bakgrunn = rsLastFarge(bruk ? r.ulBakgrunn : TR_HVIT, r.lBakgrunnCmyk, r.sBakPalettNr, r.BakPalettFarge,
                                 r.CmykBakgrunn);
        v.Bakgrunn.Bruk = bruk;
    }
    for (const auto& d : rsFelter(r.sType))
        v.Felt.push_back({d.navn, d.les(r), d.valg});
    return v;
}

bool RS_Lagre(const RS_Verdier& v, Tegneregel& r, std::vector<std::u16string>* meldinger)
{
    bool alt = true;
    bool endret = false;
    const auto melding = [&](std::u16string m) {
        if (meldinger && !m.empty())
            meldinger->push_back(std::move(m));
    };
    // The scale interval: both or neither.
    {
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
    endret |= rsLagreFarge(v.Farge, r.ulFarge, r.lFargeCmyk, r.sPalettNr, r.PalettFarge, r.CmykFarge,
                           r.ulFarge & ~TR_FARGE_RGB);
    if (v.HarBakgrunn && r.sType != TR_RASTER) {
        if (v.Bakgrunn.Bruk) {
            endret |= rsLagreFarge(v.Bakgrunn, r.ulBakgrunn, r.lBakgrunnCmyk, r.sBakPalettNr, r.BakPalettFarge,
                                   r.CmykBakgrunn, TR_FARGE_SATT);
        } else if (r.ulBakgrunn != 0) {
            r.ulBakgrunn = 0;
            r.sBakPalettNr = -1;
            r.BakPalettFarge.clear();
            endret = true;
        }
    }
    const auto defs = rsFelter(r.sType);
    bool strekEndret = false;
    for (const auto& d : defs) {
        const auto felt = std::find_if(v.Felt.begin(), v.Felt.end(), [&](const RS_Felt& f) { return f.Navn == d.navn; });
        if (felt == v.Felt.end() || !d.skriv)
            continue;
        // A field left as loaded stores nothing (a value the page cannot
        // show exactly stays as it is).
        if (felt->Tekst == d.les(r))
            continue;
        std::u16string m;
        const RsUtfall u = d.skriv(r, felt->Tekst, m);
        if (u == RsUtfall::Feil)
            alt = false;
        else if (u == RsUtfall::Endret)
            endret = true;
        strekEndret |= u == RsUtfall::Endret && d.navn == std::u16string_view(u"Strektype");
        melding(std::move(m));
    }
    if (r.sType == TR_STREK) {
        std::u16string m;
        const RsUtfall u = rsLagreStreker(v, defs, r, m);
        if (u == RsUtfall::Feil)
            alt = false;
        strekEndret |= u == RsUtfall::Endret;
        melding(std::move(m));
        // An own pattern without a first stroke is the whole line.
        if (strekEndret && r.Strek.lType == 7 && r.Strek.lAntStrek == 0)
            r.Strek.lType = 0;
        endret |= strekEndret;
    }
    if (endret)
        r.Endret = 1;
    return alt;
}
