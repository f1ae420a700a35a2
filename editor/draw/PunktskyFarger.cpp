// Colours of point-cloud points and their drawing as pixel marks.
#include "PunktskyFarger.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "LC_Typer.h"
#include "TR_Innstilling.h"
#include "cTegneregler.h"

namespace {

// Shared by all drawing. TegnPunktsky fetches the set-up once at its start and uses that one copy
// throughout.
TR_Innstilling<PunktskyTegning> g_PunktskyTegning;

constexpr uint32_t punktskyRgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

// Indexed by the point's class. A class whose entry is 0 is drawn black.
constexpr uint32_t kKlassefarge[26] = {
    punktskyRgb(160, 160, 160),
    punktskyRgb(255, 0, 255),
    punktskyRgb(160, 96, 32),
    punktskyRgb(0, 128, 0),
    punktskyRgb(0, 192, 0),
    punktskyRgb(0, 255, 0),
    punktskyRgb(255, 128, 0),
    punktskyRgb(224, 0, 224),
    0,
    punktskyRgb(32, 32, 192),
    punktskyRgb(160, 0, 255),
    0,
    0,
    punktskyRgb(224, 224, 224),
    0,
    0,
    0,
    punktskyRgb(160, 0, 255),
    0,
    0,
    0,
    0,
    0,
    0,
    punktskyRgb(224, 224, 224),
    0,
};

// One stop of the height ramp: the position t and its colour. The stops must rise strictly from 0
// to 1, as the interpolation divides by the distance between neighbours.
struct Hoydestopp {
    double t;
    int32_t r, g, b;
};
constexpr Hoydestopp kHoydeRampe[5] = {
    {0.0, 15, 15, 255}, {0.35, 63, 255, 255}, {0.5, 159, 255, 127}, {0.65, 255, 255, 63}, {1.0, 255, 0, 0}};

} // namespace

void SettPunktskyTegning(const PunktskyTegning& oppsett)
{
    g_PunktskyTegning.Sett(oppsett);
}

PunktskyTegning HentPunktskyTegning()
{
    return g_PunktskyTegning.Hent();
}

// Each limit belongs to the band below it, and the limits must rise. With the default limits,
// 1000.4 rounds to 1000 and gives band 0, while 1000.5 rounds to 1001 and gives band 1.
int32_t PunktskyBaand(const PunktskyTegning& o, double mstk)
{
    const double S = std::floor(mstk + 0.5);
    if (S <= o.grense[0])
        return 0;
    if (S <= o.grense[1])
        return 1;
    if (S <= o.grense[2])
        return 2;
    return 3;
}

// Interpolates between the ramp stops; the result has one colour per height, in the same order,
// and is empty when n is not positive.
std::vector<uint32_t> beregnFargeFraHoyde(double lav, double hoy, const double* hoyder, int32_t n)
{
    std::vector<uint32_t> ut(static_cast<size_t>(std::max(n, 0)), 0u);
    for (int32_t i = 0; i < n; ++i) {
        // Equal lowest and highest heights: the middle stop.
        double t = hoy > lav ? (hoyder[i] - lav) / (hoy - lav) : 0.5;
        // Written as a negation so that a height that is not a number is caught together with
        // heights above the highest; both become black. Heights below the lowest get the first
        // stop instead.
        if (!(t <= 1.0)) {
            ut[static_cast<size_t>(i)] = 0;
            continue;
        }
        t = std::max(t, 0.0);
        int s = 1;
        while (s < 4 && t > kHoydeRampe[s].t)
            ++s;
        const Hoydestopp& a = kHoydeRampe[s - 1];
        const Hoydestopp& b = kHoydeRampe[s];
        // For t = 0.25 the stops are 0 and 0.35, so f is about 0.714: red is 15 + 34 = 49, green
        // 15 + 171 = 186 and blue stays 255.
        const double f = (t - a.t) / (b.t - a.t);
        const auto kanal = [f](int32_t x, int32_t y) {
            return static_cast<uint32_t>(std::clamp(x + static_cast<int32_t>(std::trunc((y - x) * f)), 0, 255));
        };
        ut[static_cast<size_t>(i)] = punktskyRgb(kanal(a.r, b.r), kanal(a.g, b.g), kanal(a.b, b.b));
    }
    return ut;
}

// A point without a record keeps 0, so the result stays in step with the points. Classes beyond
// the table become magenta.
std::vector<uint32_t> beregnFargeFraKlassifisering(const LC_LAS_PUNKT* const* punkter, int32_t n)
{
    std::vector<uint32_t> ut(static_cast<size_t>(std::max(n, 0)), 0u);
    for (int32_t i = 0; i < n; ++i)
        if (const LC_LAS_PUNKT* p = punkter[i])
            ut[static_cast<size_t>(i)] = p->ucKlasse < 26 ? kKlassefarge[p->ucKlasse] : punktskyRgb(255, 0, 255);
    return ut;
}

std::vector<uint32_t> beregnFargeFraIntensitet(const LC_LAS_PUNKT* const* punkter, int32_t n, int32_t maks)
{
    std::vector<uint32_t> ut(static_cast<size_t>(std::max(n, 0)), 0u);
    for (int32_t i = 0; i < n; ++i) {
        const LC_LAS_PUNKT* p = punkter[i];
        if (!p)
            continue;
        const int32_t I = p->usIntensitet;
        uint32_t c = 0;
        // Tested before the maximum, so zero intensity is dark grey even when maks is 0 or less;
        // every other intensity is then red.
        if (I == 0) {
            c = punktskyRgb(64, 64, 64);
        } else if (I > maks || maks <= 0) {
            c = punktskyRgb(255, 0, 0);
        } else {
            // The square root lifts the weak intensities. With maks 255, an intensity of 64 gives
            // 64 + 95 = 159, and 255 gives 64 + 191 = 255.
            const uint32_t g = 64 + static_cast<uint32_t>(std::trunc(191.0 * std::sqrt(double(I) / double(maks))));
            c = punktskyRgb(g, g, g);
        }
        ut[static_cast<size_t>(i)] = c;
    }
    return ut;
}

std::vector<uint32_t> beregnFargeFraRGB(const LC_LAS_PUNKT* const* punkter, int32_t n)
{
    std::vector<uint32_t> ut(static_cast<size_t>(std::max(n, 0)), 0u);
    for (int32_t i = 0; i < n; ++i)
        if (const LC_LAS_PUNKT* p = punkter[i])
            ut[static_cast<size_t>(i)] = punktskyRgb(p->usFarge[0] >> 8, p->usFarge[1] >> 8, p->usFarge[2] >> 8);
    return ut;
}

std::vector<uint32_t> beregnFargeFraOppsett(uint32_t farge, int32_t n)
{
    return std::vector<uint32_t>(static_cast<size_t>(std::max(n, 0)), farge & 0xFFFFFF);
}

// Draws points forste to siste, both included and counted from 1, of the current group. Returns 1
// when marks were sent to the drawing engine, and 0 when there is nothing to draw or the scale's
// band is switched off.
int32_t cTegneregler::TegnPunktsky(uint32_t farge, int32_t forste, int32_t siste)
{
    if (!m_pBase || !m_pMotor)
        return 0;
    CTirbo& t = *m_pBase;
    const PunktskyTegning o = HentPunktskyTegning();
    const PunktskyTegning::Baand& b = o.baand[static_cast<size_t>(PunktskyBaand(o, Maalestokk()))];
    if (!b.tegn)
        return 0;
    const int32_t f1 = std::max(forste, 1);
    int32_t n = siste - f1 + 1;
    if (n < 1)
        return 0;
    double* ost = nullptr;
    double* nord = nullptr;
    // The file base may offer fewer points than asked for, and all the tables below are sized by
    // the smaller number.
    n = std::min(n, t.LC_GetKoordPeker(f1, &ost, &nord));
    if (n < 1)
        return 0;
    const uint32_t c = farge & 0xFFFFFF;
    // The records are needed only for the class mask and the colours by class,
    // intensity or RGB. The file base hands out each point's record in one
    // shared place: copied.
    const bool trengerPoster = o.klasseMaske != -1 || (c != 0xFF00FF && o.fargemodus >= 2);
    // Given its full size at once and never grown, because punkter holds pointers into it.
    std::vector<LC_LAS_PUNKT> poster(trengerPoster ? static_cast<size_t>(n) : 0);
    std::vector<const LC_LAS_PUNKT*> punkter(static_cast<size_t>(n), nullptr);
    std::vector<char> valgt(static_cast<size_t>(n), 1);
    for (int32_t i = 0; trengerPoster && i < n; ++i) {
        const LC_LAS_PUNKT* p = t.LC_GetLasPunkt(f1 + i);
        if (p) {
            poster[static_cast<size_t>(i)] = *p;
            p = punkter[static_cast<size_t>(i)] = &poster[static_cast<size_t>(i)];
        }
        // The mask has 32 bits, so classes wrap round: class 34 follows bit 2. With a mask in use,
        // a point without a record is left out.
        if (o.klasseMaske != -1 && (!p || !(o.klasseMaske & (1 << (p->ucKlasse % 32)))))
            valgt[static_cast<size_t>(i)] = 0;
    }
    std::vector<uint32_t> farger;
    // The colour 0xFF00FF overrides the colour mode: all points then get that one colour.
    if (o.fargemodus == 0 || c == 0xFF00FF) {
        farger = beregnFargeFraOppsett(c, n);
    } else if (o.fargemodus == 1) {
        std::vector<double> h(static_cast<size_t>(n));
        int32_t fylt = 0;
        t.LC_GetHoydeTab(0, n, f1, h.data(), &fylt);
        // The range is taken from the file base, not from these points, so a height has the same
        // colour in every group. Without a range both limits are 0, and the points get the middle
        // stop.
        const double* omr = t.LC_GetBaseOmrHoyde();
        farger = beregnFargeFraHoyde(omr ? omr[4] : 0, omr ? omr[5] : 0, h.data(), n);
    } else if (o.fargemodus == 2) {
        farger = beregnFargeFraKlassifisering(punkter.data(), n);
    } else if (o.fargemodus == 3) {
        farger = beregnFargeFraIntensitet(punkter.data(), n, o.maksIntensitet);
    } else {
        farger = beregnFargeFraRGB(punkter.data(), n);
    }
    m_pMotor->GH_LagPenn(0, 0, 0, 0, 0, c, 0, 0, nullptr);
    m_pMotor->GH_LagFyllPensel(2, 5, 0);
    // Without a class mask no selection table is passed; otherwise valgt holds a 0 for each point
    // to leave out.
    m_pMotor->GH_TegnMerker(n, ost, nord, b.symbol, farger.data(), o.klasseMaske == -1 ? nullptr : valgt.data(),
                            o.fargemodus == 4 && c != 0xFF00FF);
    return 1;
}
