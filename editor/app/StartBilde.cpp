#include "StartBilde.h"

#include <cmath>
#include <mutex>

#include "GH_Intern.h"
#include "GH_Tegner.h"
#include "cTegneflate.h"

namespace {
// The picture's field, the frame and the texts in its own world units.
constexpr double kStartFeltVest = 4200, kStartFeltSor = 3000, kStartFeltOst = 19200, kStartFeltNord = 12700;
// Where the program's own bitmap would be: a quiet map-coloured field.
constexpr uint32_t kStartFeltFarge = 0xD0E8D8;

void startRamme(GH_Tegner& m, double forskyvX, double forskyvY)
{
    const double xs[5] = {kStartFeltVest, kStartFeltOst, kStartFeltOst, kStartFeltVest, kStartFeltVest};
    const double ys[5] = {kStartFeltSor, kStartFeltSor, kStartFeltNord, kStartFeltNord, kStartFeltSor};
    double x[5], y[5];
    for (int i = 0; i < 5; ++i) {
        x[i] = xs[i] + forskyvX;
        y[i] = ys[i] + forskyvY;
    }
    m.GH_TegnLinjer(5, x, y);
}
} // namespace

void StartBilde(cTegneflate* flate, std::u16string_view programnavn, std::u16string_view versjon)
{
    GH_Tegner* m = flate ? flate->HentTegner() : nullptr;
    if (!m || !flate->HentVisning() || !m->HentTegneDc())
        return;
    std::lock_guard lock(m->Laas());
    flate->SettTransformasjon(-3000, 21000, 27000, 21000.0, 27000.0, -5000.0, -3000.0, -5000.0, 0, 5, 1);
    const int64_t d = std::max<int64_t>(1, std::llround(flate->HentMaalestokkfaktor()));
    const auto storrelse = [d](int64_t a, int64_t b) { return gh::MulDiv(a, b, d); };

    // The whole window white.
    double h[8];
    flate->HentVindu(&h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &h[6], &h[7]);
    m->GH_LagPenn(0, 0, 0, 0, 1, 0xFFFFFF, 0, 0, nullptr);
    m->GH_VelgPensel(plat::qt::Brush::solid(0xFFFFFF));
    double minX = h[0], maxX = h[0], minY = h[1], maxY = h[1];
    for (int i = 2; i < 8; i += 2) {
        minX = std::min(minX, h[i]), maxX = std::max(maxX, h[i]);
        minY = std::min(minY, h[i + 1]), maxY = std::max(maxY, h[i + 1]);
    }
    m->GH_FyllRektangel(minX, minY, maxX, maxY, 0xFFFFFF, 0);
    m->GH_FyllRektangel(kStartFeltVest, kStartFeltSor, kStartFeltOst, kStartFeltNord, kStartFeltFarge, 0);

    // The program's name, filled and then outlined, centred over the field
    // on its baseline.
    constexpr uint32_t kStartMidtGrunnlinje = 6 | 24;
    const double midt = (kStartFeltVest + kStartFeltOst) / 2.0;
    m->GH_SettBakgrunnsmodus(1);
    m->GH_LagFont(u"Comic Sans MS", storrelse(2400, 80000), 0, 0, 0, 0, 1000, 0, 15462630, kStartMidtGrunnlinje, 0,
                  1.0);
    m->GH_TegnTekst(midt, 9575, programnavn, 0);
    m->GH_LagPenn(0, 0x200, 0x1000, static_cast<uint32_t>(storrelse(2600, 3500)), 0, 5350912, 0, 0, nullptr);
    m->GH_TegnTekstOmriss(midt, 9575, programnavn);

    m->GH_LagFont(u"Consolas", storrelse(310, 100000), 0, 0, 0, 0, 400, 0, 2105376, 0, 0, 1.0);
    m->GH_TegnTekst(10800, 6000, versjon, 0);

    // Square ends, mitred joins.
    const auto ramme = static_cast<uint32_t>(storrelse(3200, 3000));
    m->GH_LagPenn(0, 0x100, 0x2000, ramme, 0, 10526880, 0, 0, nullptr);
    startRamme(*m, 0, 0);
    m->GH_LagPenn(0, 0x100, 0x2000, ramme, 0, 12632256, 0, 0, nullptr);
    startRamme(*m, -62.5, 62.5);
}
