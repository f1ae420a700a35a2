#include "GhTestHjelp.h"

#include <algorithm>

namespace ghtest {

Oppsett::Oppsett(int w, int h, double x0, double y0, double scale) : bilde(w, h) {
    bilde.fill(0xFFFFFF);
    bilde.setDotsPerMeter(static_cast<int32_t>(kOpplosning), static_cast<int32_t>(kOpplosning));
    dc = std::make_unique<plat::qt::Surface>(bilde);
    flate.Opprett(dc.get(), plat::qt::Rect{0, 0, w, h}, kFlateGittOpplosning, kOpplosning, nullptr);
    const double p = scale / kOpplosning;
    // Upper-left, upper-right, lower-right, lower-left at the given scale,
    // aligned upper-left and not filled: pixel (0, 0) is (x0, y0 + h * p).
    flate.SettTransformasjon(x0, y0 + h * p, x0 + w * p, y0 + h * p, x0 + w * p, y0, x0, y0, scale, 7, 0);
}

double Oppsett::tx(int px) const {
    double x = 0, y = 0;
    flate.PikselTilTerreng(px, 0, &x, &y);
    return x;
}

double Oppsett::ty(int py) const {
    double x = 0, y = 0;
    flate.PikselTilTerreng(0, py, &x, &y);
    return y;
}

int Oppsett::tell(plat::qt::ColorRef c) const {
    int n = 0;
    for (int y = 0; y < bilde.height(); ++y)
        for (int x = 0; x < bilde.width(); ++x)
            n += bilde.color(x, y) == c;
    return n;
}

// Enlarged, so that single pixels can be seen.
void Oppsett::lagre(const std::string& navn) const {
    const int f = std::max(1, 480 / std::max(bilde.width(), bilde.height()));
    const plat::qt::ImageBuffer stor(bilde.image().scaled(bilde.width() * f, bilde.height() * f));
    stor.save(std::filesystem::current_path() / (navn + ".png"));
}

} // namespace ghtest
