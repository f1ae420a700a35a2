#include "PV_Kodeforklaring.h"

#include <unordered_map>

#include "PV_Hode.h"
#include "PV_Indeks.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

struct GruppeTypeRad {
    const char16_t* navn;
    int16_t geometri;
    int32_t min, maks;
    int16_t klasse;
    double fra, til;
    std::vector<const char16_t*> paakrevde;
};

const std::vector<GruppeTypeRad>& rader() {
    static const std::vector<GruppeTypeRad> r = [] {
        std::vector<GruppeTypeRad> v = {
            {u"SLUTT", 0, 0, 0, 0, 1.4, 5.0, {}},
            {u"PUNKT", 1, 1, 1, 1, 1.4, 5.0, {}},
            {u"LINJE", 2, 2, -1, 1, 1.4, 5.0, {}},
            {u"KURVE", 2, 2, -1, 1, 1.4, 5.0, {}},
            {u"BUE", 2, 2, 2, 1, 1.4, 5.0, {u"RADIUS"}},
            {u"BUEP", 2, 3, 3, 1, 1.4, 5.0, {}},
            {u"SIRKEL", 2, 1, 1, 1, 1.4, 5.0, {u"RADIUS"}},
            {u"SIRKELP", 2, 3, 3, 1, 1.4, 5.0, {}},
            {u"KLOTOIDE", 2, 2, 2, 1, 1.4, 5.0, {u"KLOTRAD1", u"KLOTRAD2", u"KLOTPAR"}},
            {u"SVERM", 1, 2, -1, 1, 1.4, 5.0, {}},
            {u"TEKST", 4, 1, -1, 2, 1.4, 5.0, {}},
            {u"TRASE", 2, 0, 0, 1, 1.4, 5.0, {u"REFERANSE"}},
            {u"FLATE", 3, 1, 1, 1, 1.4, 5.0, {u"REFERANSE"}},
            {u"MULTIFLATE", 3, 1, -1, 1, 1.4, 5.0, {u"REFERANSE"}},
            {u"BEZIER", 2, 4, -1, 1, 2.2, 5.0, {}},
            {u"RASTER", 0, 1, 5, 0, 1.4, 5.0, {u"BILDE", u"PIXEL-STØRR"}},
            {u"DEF", 0, 0, 0, 3, 1.4, 5.0, {}},
            {u"OBJDEF", 0, 0, 0, 3, 1.4, 5.0, {}},
            {u"MLINJE", 2, -1, -1, 1, 2.2, 5.0, {}},
            {u"STRUKTUR", 0, -1, -1, 1, 1.4, 2.1, {}},
            {u"OBJEKT", 0, 0, 0, 0, 1.4, 5.0, {}},
            {u"SYMBOL", 1, 1, 3, 1, 3.1, 5.0, {}},
            {u"HODE", 0, 0, 0, 0, 1.4, 5.0,
             {u"TEGNSETT", u"TRANSPAR", u"KOORDSYS", u"GEOSYS", u"ORIGO-NØ", u"ENHET", u"OMRÅDE",
              u"MIN-NØ", u"MAX-NØ", u"ZOZO-VERSJON", u"ZOZO-NIVÅ"}},
        };
        for (const char16_t* n : {u"NØ", u"NØH", u"REF", u"RADIUS", u"ENHET2", u"ENHET2H",
                                  u"ENHET2D", u"ENHET3", u"ENHET3H", u"ENHET3D", u"ORIGONO",
                                  u"HOYDE", u"DYBDE", u"NØD", u"KP"})
            v.push_back({n, 0, -1, -1, 1, 1.4, 5.0, {}});
        return v;
    }();
    return r;
}

const GruppeTypeRad* rad(int16_t kode) {
    return kode >= 0 && static_cast<size_t>(kode) < rader().size() ? &rader()[static_cast<size_t>(kode)]
                                                                    : nullptr;
}

int32_t punkter(int32_t n) { return n == -1 ? gruppe().antallPunkter : n; }

// The first value after the key, without its double quotes.
std::optional<std::u16string> forklaring(const std::u16string& nokkel, int verdi = 2) {
    if (nokkel.size() > 49)
        return std::nullopt;
    TokenListe l;
    if (qc_finnDefinisjon(IX_KODE, l, u".KODE", nokkel, 1) != 1 ||
        l.size() <= static_cast<size_t>(verdi))
        return std::nullopt;
    std::u16string t = l[static_cast<size_t>(verdi)];
    if (verdi == 2 && t.starts_with(u'"')) {
        t.erase(0, 1);
        if (auto q = t.find(u'"'); q != std::u16string::npos)
            t.resize(q);
    }
    return t;
}

} // namespace

int16_t gtGeometri(int16_t kode) {
    const auto* r = rad(kode);
    return r && qc_zozoVersjonTall() <= 3.2 ? r->geometri : 0;
}
int32_t gtMinPunkter(int16_t kode) { const auto* r = rad(kode); return r ? punkter(r->min) : 0; }
int32_t gtMaksPunkter(int16_t kode) { const auto* r = rad(kode); return r ? punkter(r->maks) : 0; }
int16_t gtKlasse(int16_t kode) { const auto* r = rad(kode); return r ? r->klasse : 0; }

void gtVersjoner(int16_t kode, double& fra, double& til) {
    const auto* r = rad(kode);
    fra = r ? r->fra : 0;
    til = r ? r->til : 0;
}

int16_t gtPaakrevde(int16_t kode, TokenListe& liste) {
    const auto* r = rad(kode);
    if (!r)
        return 0;
    const bool ny = qc_zozoVersjonTall() > 3.2;
    size_t antall = ny ? 12 : 9;
    for (size_t i = 0; i < r->paakrevde.size() && i < antall; ++i) {
        // The later copy's head row does not require the level.
        if (ny && kode == GT_HODE && std::u16string_view(r->paakrevde[i]) == u"ZOZO-NIVÅ")
            continue;
        liste.emplace_back(r->paakrevde[i]);
    }
    return 0;
}

const char16_t* gtNavn(int16_t kode) {
    return kode >= 0 && kode <= 21 ? rader()[static_cast<size_t>(kode)].navn : u"UKJENT";
}

std::optional<std::u16string> kfHoydeMaalemetode(std::u16string_view metode) {
    return forklaring(UT_Fmt(u"..H-MÅLEMETODE-%s", metode));
}

std::optional<std::u16string> kfHoydeNoyaktighet(int32_t n) {
    if (auto t = forklaring(UT_Fmt(u"..H-NØYAKTIGHET-%ld", static_cast<long>(n))))
        return t;
    return UT_Fmt(u"Middelfeil: %.2lfm", n / 100.0);
}

std::optional<std::u16string> kfNoyaktighet(int32_t n) {
    if (auto t = forklaring(UT_Fmt(u"..NØYAKTIGHET-%ld", static_cast<long>(n))))
        return t;
    return UT_Fmt(u"Middelfeil: %.2lfm", n / 100.0);
}

std::optional<std::u16string> kfKoordsys(int32_t kode) {
    return forklaring(UT_Fmt(u"..KOORDSYS-%d", kode));
}

std::optional<std::u16string> kfMaalemetode(std::u16string_view metode) {
    return forklaring(UT_Fmt(u"..MÅLEMETODE-%s", metode));
}

namespace {

int16_t lesDimensjon(std::u16string_view metode) {
    const std::u16string nokkel = UT_Fmt(u"..MÅLEMETODE-%s", metode);
    if (nokkel.size() > 49)
        return 0;
    TokenListe l;
    const int16_t r = qc_finnDefinisjon(IX_KODE, l, u".KODE", nokkel, 1);
    if (r < 0)
        return -1;
    if (r == 0 || l.size() < 4)
        return 0;
    return l[3] == u"3D" ? 3 : l[3] == u"2D" ? 2 : 0;
}

} // namespace

int16_t kfDimensjon(std::u16string_view metode) {
    // Group after group asks for the same few methods: each is looked up
    // once while the indexes stand.
    static std::unordered_map<std::u16string, int16_t> kjent;
    static uint64_t generasjon = ~uint64_t{0};
    if (generasjon != qc_indeksGenerasjon()) {
        kjent.clear();
        generasjon = qc_indeksGenerasjon();
    }
    static std::u16string nokkel;
    nokkel.assign(metode);
    if (auto it = kjent.find(nokkel); it != kjent.end())
        return it->second;
    const int16_t d = lesDimensjon(metode);
    kjent.emplace(nokkel, d);
    return d;
}

std::optional<std::u16string> kfSynbarhet(std::u16string_view kode) {
    return forklaring(UT_Fmt(u"..SYNBARHET-%s", kode));
}

std::optional<std::u16string> kfTegnsett(int16_t kode) {
    const char16_t* navn = qc_tegnsettNavn(kode);
    if (!navn)
        return std::nullopt;
    return forklaring(UT_Fmt(u"..TEGNSETT-%s", navn));
}

} // namespace pruvik
