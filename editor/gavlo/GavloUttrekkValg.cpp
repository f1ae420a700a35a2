#include "GavloUttrekkValg.h"

#include <array>

uint32_t GavloStartdata(int tilgangsmodus)
{
    switch (tilgangsmodus) {
    case 1: return 0x00;
    case 0: return 0x11;
    default: return 0x33;
    }
}

std::vector<std::u16string> GavloArkivlinjer(const std::vector<GavloArkivRad>& rader)
{
    std::vector<std::u16string> ut;
    for (const GavloArkivRad& r : rader) {
        const int valgt = GavloValgtModus(r.data);
        if (valgt == GavloTildeltModus(r.data))
            continue;
        std::u16string linje = r.navn;
        switch (valgt) {
        case kGavloLes: linje += u",R"; break;
        case kGavloArkivlogg: linje += u",I"; break;
        case kGavloUtelat: linje += u",X"; break;
        default: break;
        }
        ut.push_back(std::move(linje));
    }
    return ut;
}

GavloHenting GavloVurderHenting(const std::vector<GavloArkivRad>& rader)
{
    bool data = false, logg = false;
    for (const GavloArkivRad& r : rader) {
        const int m = GavloValgtModus(r.data);
        data = data || m < kGavloArkivlogg;
        logg = logg || m == kGavloArkivlogg;
    }
    if (data && logg)
        return GavloHenting::Blandet;
    return logg ? GavloHenting::KunArkivlogg : GavloHenting::Data;
}

namespace {

std::u16string_view uvTrim(std::u16string_view s)
{
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t'))
        s.remove_suffix(1);
    return s;
}

// Digit groups split by one separator: "2024-02-29" with '-' gives 2024, 2, 29.
bool uvLesTre(std::u16string_view s, char16_t skille, std::array<int, 3> lengder, std::array<int, 3>& verdier)
{
    size_t pos = 0;
    for (size_t i = 0; i < 3; ++i) {
        int v = 0;
        for (int n = 0; n < lengder[i]; ++n, ++pos) {
            if (pos >= s.size() || s[pos] < u'0' || s[pos] > u'9')
                return false;
            v = v * 10 + (s[pos] - u'0');
        }
        verdier[i] = v;
        if (i < 2) {
            if (pos >= s.size() || s[pos] != skille)
                return false;
            ++pos;
        }
    }
    return pos == s.size();
}

bool uvSkuddaar(int aar) { return (aar % 4 == 0 && aar % 100 != 0) || aar % 400 == 0; }

} // namespace

bool GavloHistoriskTidspunkt(std::u16string_view dato, std::u16string_view tid, std::u16string& tidspunkt)
{
    tidspunkt.clear();
    dato = uvTrim(dato);
    tid = uvTrim(tid);
    std::array<int, 3> d{}, t{};
    if (!uvLesTre(dato, u'-', {4, 2, 2}, d) || !uvLesTre(tid, u':', {2, 2, 2}, t))
        return false;
    static constexpr std::array<int, 12> dager{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d[0] < 1 || d[1] < 1 || d[1] > 12 || d[2] < 1)
        return false;
    const int maks = dager[static_cast<size_t>(d[1] - 1)] + (d[1] == 2 && uvSkuddaar(d[0]) ? 1 : 0);
    if (d[2] > maks || t[0] > 23 || t[1] > 59 || t[2] > 59)
        return false;
    for (std::u16string_view del : {dato, tid})
        for (char16_t c : del)
            if (c >= u'0' && c <= u'9')
                tidspunkt.push_back(c);
    return true;
}

std::u16string GavloAvgrensningstekst(int type, bool sentrum)
{
    static constexpr std::array<std::u16string_view, 16> tekster{
        u"Pek rektangel", u"Tast rektangel", u"Pek polygon", u"Velg polygon", u"Polygon fra fil", u"Tast kartblad",
        u"Pek kartblad", u"Skjermvindu", u"SSR", u"Adresse", u"Gnr/Bnr/Fnr", u"Kopidata", u"Oppdateringsdato",
        u"GEOREF prosjektnummer (PROSJEKTNUMMER)", u"Lokalid", u"Alle data"};
    if (type < 0 || type >= static_cast<int>(tekster.size()))
        return {};
    std::u16string t(tekster[static_cast<size_t>(type)]);
    if (type == 1 && sentrum)
        t += u" (sentrum)";
    return t;
}
