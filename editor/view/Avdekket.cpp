#include "Avdekket.h"

#include <cmath>
#include <cstdlib>

#include "cTegneflate.h"

void cTegneomraader::LeggTilFirkant(const std::array<double, 8>& p)
{
    omraader_.push_back({ViNordOst{p[1], p[0]}, ViNordOst{p[3], p[2]}, ViNordOst{p[5], p[4]}, ViNordOst{p[7], p[6]}});
}

void cTegneomraader::SettOmriss(const std::array<double, 12>& p)
{
    omriss_.clear();
    for (size_t i = 0; i < p.size(); i += 2)
        omriss_.push_back({p[i + 1], p[i]});
}

void cTegneomraader::SettVindu(const std::array<double, 8>& p)
{
    for (size_t i = 0; i < 4; ++i)
        vindu_[i] = {p[2 * i + 1], p[2 * i]};
}

namespace {

struct AvdPiksel {
    double x = 0, y = 0;
};

bool avdTilPiksel(const cTegneflate& flate, double x, double y, AvdPiksel& p)
{
    int32_t px = 0, py = 0;
    if (!flate.TerrengTilPikselSjekket(x, y, &px, &py))
        return false;
    p = {double(px), double(py)};
    return true;
}

} // namespace

cTegneomraader ViBeregnAvdekket(const cTegneflate& flate, const ViHjorner& f)
{
    cTegneomraader o;
    const ViHjorner n = ViHentHjorner(flate);
    o.SettVindu(n);
    // Corners: 0 upper-left, 1 upper-right, 2 lower-right, 3 lower-left.
    AvdPiksel np[4], fp[4];
    for (size_t i = 0; i < 4; ++i)
        if (!avdTilPiksel(flate, n[2 * i], n[2 * i + 1], np[i]) || !avdTilPiksel(flate, f[2 * i], f[2 * i + 1], fp[i])) {
            // The previous window is far out of this one: nothing is covered.
            o.SettAlt(true);
            return o;
        }
    const bool topp = fp[0].y > np[0].y;
    const bool bunn = np[2].y > fp[2].y;
    const bool venstre = np[3].x < fp[3].x;
    const bool hoyre = np[1].x > fp[1].x;
    if ((topp && bunn) || (venstre && hoyre)) {
        o.SettAlt(true);
        return o;
    }
    const auto N = [&](size_t i) { return std::pair{n[2 * i], n[2 * i + 1]}; };
    const auto F = [&](size_t i) { return std::pair{f[2 * i], f[2 * i + 1]}; };
    const auto firkant = [&](std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c,
                             std::pair<double, double> d) {
        o.LeggTilFirkant({a.first, a.second, b.first, b.second, c.first, c.second, d.first, d.second});
    };
    const int antall = int(topp) + int(bunn) + int(venstre) + int(hoyre);
    if (antall == 1) {
        if (topp)
            firkant(N(0), N(1), F(1), F(0));
        else if (bunn)
            firkant(F(3), F(2), N(2), N(3));
        else if (venstre)
            firkant(N(0), F(0), F(3), N(3));
        else
            firkant(F(1), N(1), N(2), F(2));
        return o;
    }
    if (antall != 2)
        return o;
    // A corner, worked in the new window's pixels: the full-width band along
    // the uncovered horizontal edge, and the band along the vertical edge
    // down (or up) to it.
    const double W = np[1].x, H = np[3].y, X0 = np[0].x, Y0 = np[0].y;
    const double radF = bunn ? fp[2].y : fp[0].y;     // the previous window's edge row
    const double kolF = hoyre ? fp[1].x : fp[3].x;    // and its edge column
    const double radMot = bunn ? Y0 : H;              // the new edge opposite the band
    const double kolV = hoyre ? W : X0;               // the new edge on the band's side
    const double kolMot = hoyre ? X0 : W;
    const auto T = [&](double px, double py) {
        double x = 0, y = 0;
        flate.PikselTilTerreng(static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(py)), &x, &y);
        return std::pair{x, y};
    };
    const auto A = T(kolMot, radF);
    const auto B = T(kolV, radF);
    const auto C = T(kolF, radMot);
    const auto nyHjorne = [&](bool hoyreSide, bool bunnSide) {
        return N(bunnSide ? (hoyreSide ? 2 : 3) : (hoyreSide ? 1 : 0));
    };
    const auto forrigeHjorne = F(bunn ? (hoyre ? 2 : 3) : (hoyre ? 1 : 0));
    firkant(A, B, nyHjorne(hoyre, bunn), nyHjorne(!hoyre, bunn));
    firkant(C, nyHjorne(hoyre, !bunn), B, forrigeHjorne);
    const auto ur = nyHjorne(hoyre, !bunn), lr = nyHjorne(hoyre, bunn), ll = nyHjorne(!hoyre, bunn);
    o.SettOmriss({C.first, C.second, ur.first, ur.second, lr.first, lr.second, ll.first, ll.second, A.first, A.second,
                  forrigeHjorne.first, forrigeHjorne.second});
    return o;
}

std::optional<std::vector<ViPikselStripe>> ViPanStriper(int32_t b, int32_t h, int32_t dx, int32_t dy)
{
    if (b <= 0 || h <= 0 || std::abs(dx) >= b || std::abs(dy) >= h)
        return std::nullopt;
    std::vector<ViPikselStripe> ut;
    // The column takes the full height; the row what the column leaves.
    int32_t x0 = 0, x1 = b;
    if (dx > 0) {
        ut.push_back({0, 0, dx, h});
        x0 = dx;
    } else if (dx < 0) {
        ut.push_back({b + dx, 0, -dx, h});
        x1 = b + dx;
    }
    if (dy > 0)
        ut.push_back({x0, 0, x1 - x0, dy});
    else if (dy < 0)
        ut.push_back({x0, h + dy, x1 - x0, -dy});
    return ut;
}
