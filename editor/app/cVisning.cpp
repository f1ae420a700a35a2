#include "cVisning.h"

#include <algorithm>
#include <cmath>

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

void cVisning::ZoomTil(double minA, double minN, double maxA, double maxN, double marg)
{
    if (!(minA <= maxA && minN <= maxN))
        return;
    SettSentrum((minA + maxA) / 2.0, (minN + maxN) / 2.0);
    const double bruk = std::clamp(1.0 - 2.0 * marg, 0.05, 1.0);
    const double ma = (maxA - minA) / (bredde_ * bruk);
    const double mn = (maxN - minN) / (hoyde_ * bruk);
    const double m = std::max(ma, mn);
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
    double x = 0.0, y = 0.0;
    TerrengTilPiksel(a, n, x, y);
    SettSentrum(ost_ + (x - px) * mpp_, nord_ - (y - py) * mpp_);
}

void cVisning::Panorer(double dx, double dy)
{
    SettSentrum(ost_ - dx * mpp_, nord_ + dy * mpp_);
}

void cVisning::TerrengTilPiksel(double ost, double nord, double& x, double& y) const
{
    x = (ost - ost_) / mpp_ + bredde_ / 2.0;
    y = hoyde_ / 2.0 - (nord - nord_) / mpp_;
}

void cVisning::PikselTilTerreng(double x, double y, double& ost, double& nord) const
{
    ost = ost_ + (x - bredde_ / 2.0) * mpp_;
    nord = nord_ - (y - hoyde_ / 2.0) * mpp_;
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
    return mpp_ / (0.0254 / dpi);
}
