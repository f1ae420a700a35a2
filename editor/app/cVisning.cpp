/*
 * Holds the map view's centre, scale and rotation, and converts between terrain and pixels with
 * them. ZoomTil passes a rectangle's corners on to ZoomTilHjorner, while Zoom and Panorer look up
 * terrain points with PikselTilTerreng and then move the centre. The setters for centre, scale and
 * rotation ignore non-finite numbers and keep the old value. The scale also stays above zero, so
 * the conversions can divide by it.
 */
#include "cVisning.h"

#include <algorithm>
#include <cmath>

#include "GM_Geometri.h"
#include "ZoomPanorer.h"

namespace {
constexpr double kMinMpp = 1e-6;
constexpr double kMaxMpp = 1e9;
} // namespace

cVisning::cVisning() = default;

void cVisning::SettStorrelse(int32_t bredde, int32_t hoyde)
{
    bredde_ = std::max<int32_t>(1, bredde);
    hoyde_ = std::max<int32_t>(1, hoyde);
}

void cVisning::SettSentrum(double ost, double nord)
{
    if (std::isfinite(ost) && std::isfinite(nord)) {
        ost_ = ost;
        nord_ = nord;
    }
}

void cVisning::SettMeterPerPiksel(double m)
{
    if (!std::isfinite(m) || m <= 0.0)
        return;
    mpp_ = std::clamp(m, kMinMpp, kMaxMpp);
}

void cVisning::SettRotasjon(double radianer)
{
    if (std::isfinite(radianer))
        rotasjon_ = radianer;
}

void cVisning::ZoomTil(double minA, double minN, double maxA, double maxN, double marg)
{
    if (const auto h = ViVinduForOmraade(minA, minN, maxA, maxN, rotasjon_ != 0.0, rotasjon_))
        ZoomTilHjorner(*h, marg);
}

void cVisning::ZoomTilHjorner(const std::array<double, 8>& h, double marg)
{
    // Tested before anything is set, so a bad corner leaves the view as it was and not half
    // changed.
    for (double v : h)
        if (!std::isfinite(v))
            return;
    SettSentrum((h[0] + h[2] + h[4] + h[6]) / 4.0, (h[1] + h[3] + h[5] + h[7]) / 4.0);
    const double bredde = GM_Avstand(h[0], h[1], h[2], h[3]);
    if (bredde > 0.0)
        rotasjon_ = GM_RetningRad(h[0], h[1], h[2], h[3]);
    // The lower limit keeps the divisors below above zero: a margin of 0.5 would otherwise leave
    // no room at all.
    const double bruk = std::clamp(1.0 - 2.0 * marg, 0.05, 1.0);
    // The larger scale holds both edges. Corners 200 m by 100 m in a 1000 x 400 window with margin
    // 0.05 give 200 / 900 = 0.222 and 100 / 360 = 0.278, so 0.278 is used.
    const double m = std::max(bredde / (bredde_ * bruk), GM_Avstand(h[0], h[1], h[6], h[7]) / (hoyde_ * bruk));
    if (m > 0.0)
        SettMeterPerPiksel(m);
}

void cVisning::Zoom(double faktor, double px, double py)
{
    if (!std::isfinite(faktor) || faktor <= 0.0)
        return;
    double a = 0.0, n = 0.0;
    PikselTilTerreng(px, py, a, n);
    SettMeterPerPiksel(mpp_ / faktor);
    // Put the point back under the pixel.
    double a2 = 0.0, n2 = 0.0;
    PikselTilTerreng(px, py, a2, n2);
    // Zooming in by 2 from 1 m per pixel, a point 50 pixels right of the centre goes from 50 m
    // away to 25 m, so the centre moves 25 m towards it. Since the point is looked up again, this
    // also holds when the scale was clamped.
    SettSentrum(ost_ + (a - a2), nord_ + (n - n2));
}

void cVisning::Panorer(double dx, double dy)
{
    // The terrain under pixel (dx, dy) from the centre moves to the centre.
    double a = 0.0, n = 0.0;
    PikselTilTerreng(bredde_ / 2.0 + dx, hoyde_ / 2.0 + dy, a, n);
    // The centre moves the opposite way from the point looked up: with dx 10 at 2 m per pixel and
    // no rotation it goes 20 m west, which shifts the picture right.
    SettSentrum(2.0 * ost_ - a, 2.0 * nord_ - n);
}

void cVisning::TerrengTilPiksel(double ost, double nord, double& x, double& y) const
{
    const double c = std::cos(rotasjon_), s = std::sin(rotasjon_);
    const double da = ost - ost_, dn = nord - nord_;
    // The offset is turned back by the rotation before scaling. PikselTilTerreng is the inverse,
    // so the two must change together.
    x = (da * c + dn * s) / mpp_ + bredde_ / 2.0;
    y = hoyde_ / 2.0 - (dn * c - da * s) / mpp_;
}

void cVisning::PikselTilTerreng(double x, double y, double& ost, double& nord) const
{
    const double c = std::cos(rotasjon_), s = std::sin(rotasjon_);
    const double u = (x - bredde_ / 2.0) * mpp_, v = (hoyde_ / 2.0 - y) * mpp_;
    ost = ost_ + u * c - v * s;
    nord = nord_ + u * s + v * c;
}

std::array<cPunkt, 4> cVisning::HentVindu() const
{
    std::array<cPunkt, 4> p;
    PikselTilTerreng(0, 0, p[0].x, p[0].y);
    PikselTilTerreng(bredde_, 0, p[1].x, p[1].y);
    PikselTilTerreng(bredde_, hoyde_, p[2].x, p[2].y);
    PikselTilTerreng(0, hoyde_, p[3].x, p[3].y);
    return p;
}

double cVisning::HentMaalestokkfaktor(double dpi) const
{
    if (dpi <= 0.0)
        dpi = 96.0;
    // 0.0254 / dpi is a pixel's size in metres; 1 m per pixel at 96 dpi gives about 3780.
    return mpp_ / (0.0254 / dpi);
}
