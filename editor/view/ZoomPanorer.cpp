/*
 * Works out new windows, scales and angles for the drawing surface. The functions that take a
 * surface they may change also set the result on it: a relative change reads the present corners
 * with ViHentHjorner, moves them or picks a scale, and writes them back through ViSettHjorner. The
 * others return corners, an angle or a scale and leave the surface alone. Scales are denominators,
 * so a larger number shows more ground. Angles given in radians are turned into gon before
 * GM_RoterRektangel gets them.
 */
#include "ZoomPanorer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "GM_Geometri.h"
#include "Number.h"
#include "cTegneflate.h"

namespace {

// The upper limit for the two outward steps. Doubling 60,000,000 asks for 120,000,000 and gives
// 100,000,000; with geographic coordinates the step is refused and 60,000,000 stands.
double zoomBegrensOpp(double ny, double skala, bool geografisk)
{
    if (ny > kViMaksSkala)
        return geografisk ? skala : kViMaksSkala;
    return ny;
}

// The limits are tested on the scale the surface ended up with, because a scale of 0 means fitted
// and the real value is known only after the first setting. Outside the limits the same corners
// are set again at the nearest one.
void zoomSettMedGrenser(cTegneflate& flate, const ViHjorner& h, double skala)
{
    ViSettHjorner(flate, h, skala);
    const double s = flate.HentMaalestokkfaktor();
    if (s < kViMinSkala)
        ViSettHjorner(flate, h, kViMinSkala);
    else if (s > kViMaksSkala)
        ViSettHjorner(flate, h, kViMaksSkala);
}

std::u16string zoomAscii(const char* s)
{
    // Widens char by char, which holds for ASCII text only.
    return std::u16string(s, s + std::char_traits<char>::length(s));
}

} // namespace

ViHjorner ViHentHjorner(const cTegneflate& flate)
{
    ViHjorner h{};
    flate.HentVindu(&h[0], &h[1], &h[2], &h[3], &h[4], &h[5], &h[6], &h[7]);
    return h;
}

void ViSettHjorner(cTegneflate& flate, const ViHjorner& h, double skala, int fyll)
{
    flate.SettTransformasjon(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], skala, 5, fyll);
}

void ViSettLagretVindu(cTegneflate& flate, const ViHjorner& h)
{
    // Upper left, upper right and lower left give both edges of the window, also when it is
    // turned.
    ViSettHjorner(flate, h, flate.SkalaSomFyller(h[0], h[1], h[2], h[3], h[6], h[7]));
}

void ViSettSentrert(cTegneflate& flate, const ViHjorner& h, double skala, double ost, double nord)
{
    ViSettHjorner(flate, h, skala);
    const ViHjorner v = ViHentHjorner(flate);
    // The mean of the four corners is the centre the surface really got. If east 1000.0 was wanted
    // and the centre lies at 999.8, da is 0.2 and the box is set again 0.2 further east.
    const double da = ost - (v[0] + v[2] + v[4] + v[6]) / 4.0, dn = nord - (v[1] + v[3] + v[5] + v[7]) / 4.0;
    if (da == 0.0 && dn == 0.0)
        return;
    // The box moved by what its pixels missed lies on them the same way.
    ViHjorner flyttet = h;
    for (size_t i = 0; i < 8; i += 2) {
        flyttet[i] += da;
        flyttet[i + 1] += dn;
    }
    ViSettHjorner(flate, flyttet, skala);
}

double ViBegrensSkala(double skala, double divisor, bool geografisk)
{
    // Halving 1.5 asks for 0.75, which gives 1, or the old 1.5 with geographic coordinates.
    const double ny = skala / divisor;
    if (ny < kViMinSkala)
        return geografisk ? skala : kViMinSkala;
    return ny;
}

double ViZoomInnSkala(double skala, bool geografisk)
{
    return ViBegrensSkala(skala, 2.0, geografisk);
}

double ViZoomUtSkala(double skala, bool geografisk)
{
    return zoomBegrensOpp(skala * 2.0, skala, geografisk);
}

double ViHjulUtSkala(double skala, bool geografisk)
{
    return zoomBegrensOpp(skala * 1.5, skala, geografisk);
}

void ViZoomFaktor(cTegneflate& flate, bool inn, bool geografisk)
{
    const ViHjorner h = ViHentHjorner(flate);
    const double s = flate.HentMaalestokkfaktor();
    const double ny = inn ? ViZoomInnSkala(s, geografisk) : ViZoomUtSkala(s, geografisk);
    // Called while the surface still has the window being left; after ViSettHjorner it would be
    // too late.
    flate.HuskForrigeVindu(1, 0);
    ViSettHjorner(flate, h, ny);
}

void ViHjulZoom(cTegneflate& flate, double nySkala, double pekerX, double pekerY, bool vedPeker)
{
    const ViHjorner h = ViHentHjorner(flate);
    int32_t px = 0, py = 0;
    flate.HuskForrigeVindu(1, 0);
    // The pointer's pixel has to be found under the old transformation. If it can't be, the zoom
    // is about the centre.
    if (!vedPeker || !flate.TerrengTilPikselSjekket(pekerX, pekerY, &px, &py)) {
        ViSettHjorner(flate, h, nySkala);
        return;
    }
    // A first setting gives the new scale, so that the pointer's pixel can be turned back into
    // terrain. If the pointer was at east 500 and its pixel now shows 530, dx is 30 and the
    // corners move 30 west, which puts 500 under the pointer again.
    ViSettHjorner(flate, h, nySkala, 0);
    double x = 0, y = 0;
    flate.PikselTilTerreng(px, py, &x, &y);
    const double dx = x - pekerX, dy = y - pekerY;
    ViHjorner ny = ViHentHjorner(flate);
    for (size_t i = 0; i < 8; i += 2) {
        ny[i] -= dx;
        ny[i + 1] -= dy;
    }
    ViSettHjorner(flate, ny, nySkala);
}

void ViZoomTilVindu(cTegneflate& flate, const std::array<double, 4>& x, const std::array<double, 4>& y,
                    double zoomfaktor)
{
    // Both edges out from the first corner must have length; a drag along a single line therefore
    // counts as a click.
    if (GM_Avstand(x[0], y[0], x[1], y[1]) > 1e-6 && GM_Avstand(x[0], y[0], x[3], y[3]) > 1e-6) {
        zoomSettMedGrenser(flate, {x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]}, 0.0);
        return;
    }
    // A click: the present window moved to the point, so that a turned view
    // stays turned (four equal corners carry no direction).
    ViHjorner h = ViHentHjorner(flate);
    const double dx = x[0] - (h[0] + h[2] + h[4] + h[6]) / 4.0, dy = y[0] - (h[1] + h[3] + h[5] + h[7]) / 4.0;
    for (size_t i = 0; i < 8; i += 2) {
        h[i] += dx;
        h[i + 1] += dy;
    }
    // A factor of 2 takes 10000 to 5000. Zero or a negative factor counts as 1, so the window is
    // just centred on the point.
    zoomSettMedGrenser(flate, h, flate.HentMaalestokkfaktor() / (zoomfaktor > 0 ? zoomfaktor : 1.0));
}

void ViPanorerRetning(cTegneflate& flate, int32_t tast)
{
    ViHjorner h = ViHentHjorner(flate);
    const double s = flate.HentMaalestokkfaktor();
    // Corners: 0 upper-left, 1 upper-right, 2 lower-right, 3 lower-left.
    const auto fra = [&](int a, int b) {
        double retning = 0, lengde = 0;
        GM_RetningOgAvstand(h[2 * a], h[2 * a + 1], h[2 * b], h[2 * b + 1], &retning, &lengde);
        return std::pair{retning, lengde};
    };
    // Direction and length come from one of the window's own edges, measured before the loop moves
    // the corners. Key 38 follows the left edge from lower left to upper left; a code other than
    // 38, 39 and 40 pans left.
    const auto [retning, lengde] = tast == 38 ? fra(3, 0) : tast == 39 ? fra(0, 1) : tast == 40 ? fra(0, 3) : fra(1, 0);
    for (size_t i = 0; i < 8; i += 2)
        GM_PolarPunkt(&h[i], &h[i + 1], retning, lengde / 2.0);
    ViSettHjorner(flate, h, s);
}

void ViPlasser(cTegneflate& flate, double dx, double dy)
{
    ViHjorner h = ViHentHjorner(flate);
    for (size_t i = 0; i < 8; i += 2) {
        // Dragging the map 50 to the east brings in ground from the west, so the window's corners
        // go 50 west.
        h[i] -= dx;
        h[i + 1] -= dy;
    }
    ViSettHjorner(flate, h, flate.HentMaalestokkfaktor());
    if (flate.HentTegner())
        flate.OppdaterVindu();
}

std::optional<ViHjorner> ViVinduForOmraade(double minX, double minY, double maxX, double maxY, bool rotasjon,
                                           double rotasjonRad)
{
    // The file base's empty extent runs from the largest to the smallest
    // whole number: nothing to zoom to.
    if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY)) || minX > maxX ||
        minY > maxY)
        return std::nullopt;
    double ost[4] = {minX, maxX, maxX, minX};
    double nord[4] = {maxY, maxY, minY, minY};
    if (rotasjon && rotasjonRad != 0.0) {
        const double gon = rotasjonRad / std::numbers::pi * 200.0;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        // The first turn serves only to find the box around the turned extent, and the second
        // turns that box into the view's direction, so that it holds the whole extent. At 50 gon a
        // 100 x 100 extent gives a box about 141 wide.
        GM_RoterRektangel(gon, 5, ost, nord, &a0, &n0, &a1, &n1);
        double o2[4] = {a0, a1, a1, a0};
        double n2[4] = {n1, n1, n0, n0};
        GM_RoterRektangel(gon, 5, o2, n2, &a0, &n0, &a1, &n1);
        std::copy(o2, o2 + 4, ost);
        std::copy(n2, n2 + 4, nord);
    }
    return ViHjorner{ost[0], nord[0], ost[1], nord[1], ost[2], nord[2], ost[3], nord[3]};
}

void ViSettMaalestokk(cTegneflate& flate, double skala)
{
    // Written as a negated test so that NaN is turned away along with zero and negative scales.
    if (!flate.HentVisning() || !(skala > 0))
        return;
    ViSettHjorner(flate, ViHentHjorner(flate), skala);
}

std::optional<ViHjorner> ViTastVindu(double e1, double n1, double e2, double n2, bool rotasjon, double rotasjonRad)
{
    const double minX = std::min(e1, e2), maxX = std::max(e1, e2);
    const double minY = std::min(n1, n2), maxY = std::max(n1, n2);
    // Two points on the same east or the same north give no window, nor does NaN.
    if (!(maxX - minX > 0) || !(maxY - minY > 0))
        return std::nullopt;
    return ViVinduForOmraade(minX, minY, maxX, maxY, rotasjon, rotasjonRad);
}

std::optional<ViHjorner> ViSentrumVindu(const cTegneflate& flate, double nord, double ost, double skala,
                                        bool rotasjon, double* vis)
{
    if (vis)
        *vis = 0.0;
    if (!flate.HentVisning())
        return std::nullopt;
    // The present window's extents along its own edges: in a turned window
    // the box around its corners is wider, and dividing that by the cosine
    // of the rotation goes wrong (negative, or without end) from a quarter
    // turn on.
    const ViHjorner h = ViHentHjorner(flate);
    const double minste = std::min(GM_Avstand(h[0], h[1], h[2], h[3]), GM_Avstand(h[0], h[1], h[6], h[7])) / 3.0;
    // With a shorter edge of 300 at scale 3000, minste is 100 and m is 30. Asked for 1000, halv
    // becomes 1.5 * 1000 / 30 = 50: a box 100 wide, just what the shorter edge covers at 1000.
    // Asked for 20, the box stays 3 x 3 and *vis stays 0.
    double m = minste != 0.0 ? flate.HentMaalestokkfaktor() / minste : 0.0;
    if (m == 0.0 || !std::isfinite(m))
        m = 1.0;
    double halv = 1.5;
    if (skala > m) {
        halv *= skala / m;
        // Fitted, the box would miss the scale by the window's margin.
        if (vis)
            *vis = skala;
    }
    double o[4] = {ost - halv, ost + halv, ost + halv, ost - halv};
    double n[4] = {nord + halv, nord + halv, nord - halv, nord - halv};
    const double rot = flate.HentRotasjon();
    if (rotasjon && rot != 0.0) {
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        GM_RoterRektangel(rot / std::numbers::pi * 200.0, 5, o, n, &a0, &n0, &a1, &n1);
    }
    return ViHjorner{o[0], n[0], o[1], n[1], o[2], n[2], o[3], n[3]};
}

double ViKartbladRotasjonGon(const std::array<double, 4>& ost, const std::array<double, 4>& nord)
{
    // The corners as the map-sheet library gives them: upper left, upper
    // right, lower left, lower right.
    return 100.0 - GM_RetningGon(ost[2], nord[2], ost[3], nord[3]);
}

ViHjorner ViKartbladVindu(const std::array<double, 4>& ost, const std::array<double, 4>& nord, bool rotasjon,
                          int32_t modus, double rotasjonRad)
{
    // Smallest and largest over the four corners, so the box does not depend on their order.
    const double minA = *std::min_element(ost.begin(), ost.end()), maxA = *std::max_element(ost.begin(), ost.end());
    const double minN = *std::min_element(nord.begin(), nord.end()), maxN = *std::max_element(nord.begin(), nord.end());
    ViHjorner h{minA, maxN, maxA, maxN, maxA, minN, minA, minN};
    if (rotasjon && modus == 2) {
        // Once about the centre, so that the sheet's lower edge runs along
        // the window's.
        double a[4] = {minA, maxA, maxA, minA}, n[4] = {maxN, maxN, minN, minN};
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        GM_RoterRektangel(ViKartbladRotasjonGon(ost, nord), 5, a, n, &a0, &n0, &a1, &n1);
        h = {a[0], n[0], a[1], n[1], a[2], n[2], a[3], n[3]};
    } else if (rotasjon) {
        // If no window comes back, the upright box set above stands.
        if (const auto r = ViVinduForOmraade(minA, minN, maxA, maxN, true, rotasjonRad))
            h = *r;
    }
    return h;
}

std::u16string ViMaalestokkTekst(double skala)
{
    std::string buf;
    // 12345.6 gives "M_1:12346", 10 gives "M_1:10.0" and 0.5 gives "M_2.0:1". Zero or less gives
    // "M_0.0:1" instead of a division by zero.
    if (skala > 10.0)
        buf = plat::format("M_1:%.0f", std::round(skala));
    else if (skala >= 1.0)
        buf = plat::format("M_1:%.1f", skala);
    else
        buf = plat::format("M_%.1f:1", skala > 0.0 ? 1.0 / skala : 0.0);
    return zoomAscii(buf.c_str());
}

std::optional<double> ViRotasjonGon(bool paa, int modus, double fastGon, double e1, double n1, double e2, double n2,
                                    std::optional<double> kartbladRetningGon)
{
    // Rotation off is a real answer of 0, while an empty result means that the angle could not be
    // found; callers must keep the two apart.
    if (!paa)
        return 0.0;
    switch (modus) {
    case 0:
        return fastGon;
    case 1:
        return 100.0 - GM_RetningGon(e1, n1, e2, n2);
    case 2:
        if (!kartbladRetningGon)
            return std::nullopt;
        return 100.0 - *kartbladRetningGon;
    default:
        return std::nullopt;
    }
}

ViHjorner ViRoterVindu(const ViHjorner& h, double gammelGon, double nyGon)
{
    // About the centre (reference point 5): first back, then to the new angle.
    std::array<double, 4> ost{h[0], h[2], h[4], h[6]};
    std::array<double, 4> nord{h[1], h[3], h[5], h[7]};
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    // An angle of 0 skips the turn, so the corners keep their exact values. The arrays are turned
    // in place and the four box values are not used.
    if (gammelGon != 0.0)
        GM_RoterRektangel(-gammelGon, 5, ost.data(), nord.data(), &minA, &minN, &maxA, &maxN);
    if (nyGon != 0.0)
        GM_RoterRektangel(nyGon, 5, ost.data(), nord.data(), &minA, &minN, &maxA, &maxN);
    return {ost[0], nord[0], ost[1], nord[1], ost[2], nord[2], ost[3], nord[3]};
}
