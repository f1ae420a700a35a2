/*
 * Moves plane coordinates between neighbouring grids with fixed complex polynomials in north +
 * i*east, and through latitude and longitude where no polynomial reaches. ZoneShift sorts a pair
 * of zones into one of three grid kinds, tries the neighbour polynomial, and otherwise runs
 * GaussKruger back and forth. UtmZoneAdjust calls it repeatedly, choosing each step from curves of
 * the zone edges, until the point lies inside its zone. NgoUtmEd50 works apart from both, with its
 * own tables and, for zone 32, a small extra similarity per area. The tables are constant and no
 * state is kept between calls.
 */
#include "ZoneShift.h"

#include <cmath>
#include <complex>
#include <span>

#include "Konstanter.h"
#include "TmComplex.h"

namespace rvt {

namespace {

using Kompleks = std::complex<double>;

// Horner's scheme: coefficients c0, c1, c2 give (c0*z + c1)*z + c2. The span must not be empty,
// since koeff[0] is read before the loop.
Kompleks horner(std::span<const Kompleks> koeff, Kompleks z)
{
    Kompleks p = koeff[0];
    for (std::size_t i = 1; i < koeff.size(); ++i)
        p = p * z + koeff[i];
    return p;
}

// Neighbour polynomials, highest power first; N0 is subtracted from the north.
struct Nabo {
    double n0;
    std::span<const Kompleks> koeff;
};
constexpr Kompleks kAkse12[] = {{0.069, -0.242}, {1.128, -22.639}, {-31.78, 444.632}, {536635.014, 19124.622},
                                {336424.632, -126218.559}};
constexpr Kompleks kAkse34[] = {{0.081, -0.245}, {1.398, -24.569}, {-35.222, 453.411}, {536577.757, 20780.451},
                                {503814.235, -128806.321}};
constexpr Kompleks kAkse45[] = {{0.152, -0.289}, {3.622, -37.201}, {-66.375, 560.073}, {536106.846, 31624.23},
                                {1007676.385, -159846.177}};
constexpr Kompleks kAkse56[] = {{0.154, -0.272}, {4.572, -41.004}, {-74.067, 565.261}, {535905.304, 34930.197},
                                {1205261.334, -161620.546}};
constexpr Kompleks kAkse78[] = {{0.178, -0.295}, {4.96, -42.695}, {-80.348, 588.376}, {535823.1, 36385.086},
                                {1205708.869, -168346.142}};
constexpr Kompleks kEd50[] = {{-0.418, 0.618},         {6.818, -7.26},          {72.295, -478.826},
                              {-755.262, 3923.533},    {1069948.962, 101920.142}, {7222063.082, 217378.42}};
constexpr Kompleks kEurefZoneShift[] = {{6.34e-10, -4.1e-11},         {-1.4367e-08, -5.5e-09},
                               {-2.787178e-07, 4.25235e-07}, {4.976811e-06, -5.90463e-06},
                               {5.9553941e-05, -0.00038140123}, {-0.000505166542, 0.00355366516},
                               {-0.004427718355, 0.09399910293}, {0.0, -0.29339045453}};
// Row l - 1 belongs to the number l from sett, so the order here and the arithmetic there must
// change together. At north n0 and no east offset the polynomial yields its last coefficient: axis
// 1 north 334176.328, east 0 becomes axis 2 north 336424.632, east -126218.559.
const Nabo kNabo[7] = {{334176.328, kAkse12}, {501321.065, kAkse34}, {1002966.169, kAkse45}, {1200000.0, kAkse56},
                       {1200000.0, kAkse78},  {7208634.841, kEd50},  {7100467.0493, kEurefZoneShift}};

// North range of the neighbour polynomials by the from-zone (above 15: the last row).
constexpr double kNordFra[9] = {-6000, -6000, -6000, 89000, 670000, 1000000, 1000000, 1000000, 6000000};
// The limits go by the zone the point comes from, not by the pair: between axes 2 and 3 the
// polynomial is used up to north 830000 one way and 1170000 the other.
constexpr double kNordTil[9] = {830000, 830000, 1170000, 1400000, 1630000, 1630000, 1630000, 1630000, 8000000};

constexpr double kEnhetPerRadZoneShift = 343.77467706;

struct SlagZoneShift {
    double x0, lengde, grense;
};
constexpr SlagZoneShift kSlagZoneShift[3] = {{0.0, 536870.912, 250000.0}, {500000.0, 1073741.824, 500000.0},
                           {646695.2273, 1000000.0, 500000.0}};

// The grid kind of a pair of zones; 0 when the pair is none.
int32_t slag(int32_t fra, int32_t til)
{
    // The sum picks the kind, then each number is checked by itself, so a mixed pair is refused:
    // 32 and 132 add up to 164, kind 3, but 32 is below 101 and the answer is 0.
    const int32_t s = fra + til;
    if (s < 20)
        return fra >= 1 && fra <= 8 && til >= 1 && til <= 8 ? 1 : 0;
    if (s >= 51 && s < 101 && fra < 80)
        return fra >= 1 && fra <= 60 && til >= 1 && til <= 60 ? 2 : 0;
    if (s >= 101)
        return fra >= 101 && fra <= 160 && til >= 101 && til <= 160 ? 3 : 0;
    return 0;
}

// Maps the sum of two neighbouring zones to a row of kNabo. Axes 1 and 2 (sum 3) and axes 2 and 3
// (sum 5, cut to 3) both give 1 and share a polynomial, as do 5 and 6 with 6 and 7, which give 4.
// Zones 32 and 33 add up to 65, which ends as 30 and so row 6; 132 and 133 end as 130 and so row
// 7.
int32_t sett(int32_t s)
{
    int32_t t = s;
    if (s > 4) {
        t = s - 2;
        if (t > 10)
            t -= 2;
    }
    const int32_t l = (t - 1) / 2;
    if (l > 100)
        return 7;
    if (l > 20)
        return 6;
    return l;
}

} // namespace

void ZoneShift(int32_t fra, int32_t til, double nord, double ost, double& nordUt, double& ostUt, int32_t& status)
{
    const int32_t k = slag(fra, til);
    if (k == 0) {
        status = kStatusSonepar;
        return;
    }
    if (fra == til) {
        nordUt = nord;
        ostUt = ost;
        return;
    }
    const SlagZoneShift& g = kSlagZoneShift[k - 1];
    const bool ostover = fra <= til;
    if (std::abs(fra - til) < 2) {
        // The polynomials describe a step to a higher zone. A step down uses the same one on the
        // mirrored point and mirrors the result back: ED50 north 7208634.841, east 500000 gets
        // east 217378.42 going up and 1000000 - 217378.42 = 782621.58 going down.
        double d = ostover ? ost - g.x0 : -(ost - g.x0);
        // The origin of kind 3 is not on the middle of the zone, so the easting itself is mirrored
        // before the origin is taken off. Negating the offset works only for an x0 of 0 or 500000.
        if (k == 3 && !ostover)
            d = (1000000.0 - ost) - g.x0;
        const int32_t rad = fra > 15 ? 9 : fra;
        const int32_t l = sett(fra + til);
        if (l >= 1 && l <= 7 && nord >= kNordFra[rad - 1] && nord <= kNordTil[rad - 1] && std::fabs(d) <= g.grense) {
            const Nabo& nabo = kNabo[l - 1];
            const Kompleks p = horner(nabo.koeff, Kompleks((nord - nabo.n0) / g.lengde, d / g.lengde));
            // This polynomial gives the change in millions of metres, not the new position. At its
            // origin, east 646695.2273, the change is -293390.4545 and the point lands at
            // 353304.77, its own mirror image about 500000.
            if (k == 3) {
                nordUt = nord + p.real() * 1000000.0;
                ostUt = ostover ? ost + p.imag() * 1000000.0 : ost - p.imag() * 1000000.0;
            } else {
                nordUt = p.real();
                ostUt = ostover ? p.imag() : (k == 1 ? -p.imag() : 1000000.0 - p.imag());
            }
            return;
        }
    }
    // Two or more zones apart, or beyond the polynomial: through geographic
    // coordinates.
    double lat = 0.0, dlon = 0.0;
    if (k == 1) {
        // GaussKruger counts north from the equator, so kNgoNord58 is added before and taken off
        // after. Its direction argument decides which pair is read: 1 fills lat and dlon from n
        // and e, 0 the reverse. Since dlon counts from the meridian of the axis, it is moved by
        // the difference of the two meridians between the calls, while lat stays.
        double n = nord + kNgoNord58, e = ost;
        GaussKruger(6377492.0176, 0.0033427731816, 1, 1.0, 0.0, lat, dlon, n, e);
        dlon += (kAkseMeridian[fra - 1] - kAkseMeridian[til - 1]) / kEnhetPerRadZoneShift;
        GaussKruger(6377492.0176, 0.0033427731816, 0, 1.0, 0.0, lat, dlon, n, e);
        nordUt = n - kNgoNord58;
        ostUt = e;
        return;
    }
    const double a = k == 2 ? 6378388.0 : 6378137.0;
    const double f = k == 2 ? 0.003367003367 : 0.003352810681;
    double n = nord, e = ost;
    GaussKruger(a, f, 1, 0.9996, 500000.0, lat, dlon, n, e);
    // Zones are six degrees wide, so going from 32 to 34 takes 12 degrees, about 0.2094 radians,
    // off dlon.
    dlon -= (til - fra) * 6 / 57.2957795131;
    GaussKruger(a, f, 0, 0.9996, 500000.0, lat, dlon, n, e);
    nordUt = n;
    ostUt = e;
}

namespace {

// Coefficients run from the constant term upwards, except in the sone31 rows. The edge curves
// ostkantSyd, ostkantNord, en and to take the square of north / 1e5, while s72 takes the square of
// east / 1e5.
struct Kurver {
    double ostkantSyd[5], ostkantNord[5], en[5], to[5], s72[5];
    double sone31Over[3], sone31Under[3];   // a2, a1, a0
};
constexpr Kurver kKurver[2] = {
    {{833991.7039, -41.320585, 0.00086889395, -8.5600035e-09, 8.6186e-14},
     {833990.149, -41.3184567, 0.00086780526, -8.307587e-09, 6.3431e-14},
     {1505686.6, -123.518632, 0.0024328518, -1.270855e-08, -1.38452e-13},
     {2188736.43, -204.393026, 0.0034925183, 1.721445e-08, -1.187037e-12},
     {8010310.189, -2017.78261, 61.8392411, -0.6825616, 0.0033278246},
     {4.461e-21, 1.603498e-07, 7097189.337},
     {1.804e-21, 1.15995e-07, 6206216.607}},
    {{833978.557, -41.321033, 0.00086884672, -8.549834e-09, 8.5423e-14},
     {833977.0, -41.3189026, 0.00086776102, -8.30012e-09, 6.3194e-14},
     {1505646.875, -123.51983642578125, 0.0024324517, -1.254059e-08, -1.59869e-13},
     {2188659.41, -204.395354, 0.0034929414, 1.703809e-08, -1.171478e-12},
     {8010094.0411, -2017.92338, 61.8440124, -0.6826267, 0.0033282072},
     {4.455e-21, 1.603581e-07, 7097014.162},
     {1.803e-21, 1.160008e-07, 6206079.587}},
};

double kurve(const double (&c)[5], double t) { return c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t + c[4] * t * t * t * t; }
double parabel(const double (&c)[3], double q) { return c[0] * q * q + c[1] * q + c[2]; }

// No point of the country is more than a few zones from the one it is given in.
constexpr int kMaksFlytt = 10;

} // namespace

// The zone and position are updated with each move, so after false they hold the last place
// reached, not the input.
bool UtmZoneAdjust(int32_t kind, int32_t sone, int32_t& soneUt, double& nord, double& ost)
{
    const Kurver& k = kKurver[kind == kSoneEuref ? 1 : 0];
    const int32_t tillegg = kind == kSoneEuref ? 100 : 0;
    soneUt = sone;
    auto flytt = [&](int32_t steg) {
        // ZoneShift does not touch the status on success, so it must start at 0. The result goes
        // to n and e first, so that a refused or non-finite move leaves position and zone number
        // matching.
        int32_t status = 0;
        double n = nord, e = ost;
        ZoneShift(soneUt, soneUt + steg, nord, ost, n, e, status);
        if (status != 0 || !std::isfinite(n) || !std::isfinite(e))
            return false;
        nord = n;
        ost = e;
        soneUt += steg;
        return true;
    };

    for (int i = 0;; ++i) {
        if (!std::isfinite(nord) || !std::isfinite(ost))
            return false;
        // E is the easting of the east edge at this north, and W its mirror about 500000. For ED50
        // at north 7000000, t is 4900 and E about 651425, so the zone begins at about 348575.
        const double t = (nord * 1e-5) * (nord * 1e-5);
        const double E = kurve(nord < 5000000.0 ? k.ostkantSyd : k.ostkantNord, t);
        const double W = 1000000.0 - E;
        if (W <= ost && ost <= E)
            break;
        // The edge test comes first, so a point that fits after the tenth move is still accepted.
        if (i >= kMaksFlytt)
            return false;
        // Seen from the current zone, z1 and z2 bound the next two zones: up to z1 is one step, up
        // to z2 two, and beyond that three. The mirrored values serve the west side.
        const double z1 = kurve(k.en, t), z2 = kurve(k.to, t);
        int32_t steg = 0;
        if (ost > E)
            steg = ost <= z1 ? 1 : (ost <= z2 ? 2 : 3);
        else
            steg = ost >= 1000000.0 - z1 ? -1 : (ost >= 1000000.0 - z2 ? -2 : -3);
        if (!flytt(steg))
            return false;
    }

    if (soneUt == 31 + tillegg) {
        // Zone 32 takes the east half of zone 31 between two parallels, each a parabola in the
        // offset from 500000. At east 600000, q is 1e10 and the ED50 limits are about 6207376.7
        // and 7098793.3. This must come after the loop, whose edge test would send the moved point
        // back to zone 31.
        const double q = (ost - 500000.0) * (ost - 500000.0);
        if (ost > 500000.0 && nord >= parabel(k.sone31Under, q) && nord <= parabel(k.sone31Over, q))
            return flytt(1);
        return true;
    }
    if (nord < 8010094.0)
        return true;
    const int32_t s = soneUt - tillegg;
    if (s == 32 || s == 34 || s == 36) {
        // One curve serves both halves, so east 400000 is read as 600000 and t is 36. The west
        // half goes to the zone below, the east half, with 500000 itself, to the zone above.
        const double x = ost < 500000.0 ? 1000000.0 - ost : ost;
        const double t = (x * 1e-5) * (x * 1e-5);
        if (nord >= kurve(k.s72, t))
            return flytt(ost < 500000.0 ? -1 : 1);
    }
    return true;
}

namespace {

// The last term of forover is where the point at north nordTillegg, east 0 lands. bakover has no
// constant term, because its argument is counted from that place.
struct AkseTabell {
    int32_t sone;
    double nordTillegg;
    Kompleks forover[5];
    Kompleks bakover[4];
};
const AkseTabell kAkser[8] = {
    {32, 300000.0,
     {{0.121, -0.299}, {1.767, -28.481}, {-50.956, 565.997}, {536287.325, 24053.06}, {-67496.901, -160874.047}},
     {{221.2, 681.73}, {25.74637, 341.88343}, {-1.6405862, -36.6971005}, {186.092859842, -8.346463761}}},
    {32, 300000.0,
     {{0.013, -0.067}, {0.074, -5.906}, {-2.206, 118.305}, {536640.347, 4990.631}, {-70944.16, -33508.964}},
     {{-7.55, 151.41}, {1.1274, 71.19054}, {-0.0708423, -7.6551497}, {186.328427852, -1.732811246}}},
    {32, 400000.0,
     {{0.053, 0.184}, {0.642, 16.803}, {-17.064, -321.743}, {536523.332, -14189.735}, {30069.122, 91253.101}},
     {{49.6, -418.9}, {9.02352, -202.30751}, {-0.5488147, 20.8327717}, {186.254903691, 4.92598843}}},
    {33, 900000.0,
     {{0.03, -0.17}, {0.82, -17.961}, {-16.136, 283.836}, {536488.296, 15219.978}, {7329821.436, 419391.187}},
     {{93.98, 381.09}, {11.05751, 216.29622}, {-0.5202992, -18.3818573}, {186.247457477, -5.283772687}}},
    {33, 1100000.0,
     {{0.038, 0.14}, {0.994, 19.323}, {-17.076, -278.899}, {536452.414, -16389.092}, {7529815.306, 579208.227}},
     {{76.33, -316.56}, {12.98417, -232.7147}, {-0.5507067, 18.0657671}, {186.235999345, 5.689673207}}},
    {34, 1300000.0,
     {{0.014, -0.008}, {0.01, -1.128}, {-0.095, 15.64}, {536660.865, 975.675}, {7728548.305, 495475.09}},
     {{-30.92, 18.26}, {-0.03265, 13.59947}, {0.0006273, -1.011912}, {186.33680224, -0.338769177}}},
    {35, 1300000.0,
     {{0.042, -0.17}, {1.308, -21.791}, {-20.071, 288.252}, {536385.8, 18539.914}, {7729981.558, 417891.157}},
     {{104.3, 382.95}, {16.81867, 262.41595}, {-0.637854, -18.6792699}, {186.210507447, -6.43627552}}},
    {35, 1300000.0,
     {{0.054, 0.176}, {1.256, 21.287}, {-19.024, -280.044}, {536399.941, -18052.407}, {7729908.152, 579458.078}},
     {{71.51, -401.41}, {15.88262, -256.37919}, {-0.6008242, 18.1461514}, {186.217141865, 6.267091732}}},
};

// The similarity of each area of zone 32 (a, B, c, d) and the limits on x
// that move a point to the next area.
constexpr double kOmrGrense[11] = {-160000, -30000, 1600000, -270000, -160000, -70000,
                                   130000,  1600000, -70000, 100000,  260000};
// a turns the point, B sets the scale and c, d shift it. Area 7 has B = 1.239, a scale of
// 536871.239 / 536870.912, about 0.6 millionths above one.
struct Likedannet {
    double a, B, c, d;
};
constexpr Likedannet kLikedannet[12] = {
    {4.218, 5.057, 1.621, 1.571},   {6.569, 1.648, 0.353, 1.097},   {3.504, -0.432, 1.11, 0.234},
    {3.732, 6.785, 2.678, 1.706},   {2.368, 6.012, 2.228, 1.015},   {2.947, 5.116, 1.59, 0.941},
    {1.888, 1.239, 1.177, 0.574},   {-1.404, -1.242, 1.803, 1.131}, {-1.739, 0.799, 0.499, 0.503},
    {0.805, 1.75, 1.126, 0.642},    {-0.741, 2.292, 0.752, 0.849},  {-1.707, 6.195, -1.101, 0.741},
};
constexpr double kSkala = 536870.912;

int32_t omraade(double x, double y)
{
    // y picks the first area of a band (1, 4 or 9), then x walks up the limits. x = 0, y = 0
    // starts at 4, passes -270000, -160000 and -70000 and stops at 7, short of 130000. The 1600000
    // entries close the first two bands; a larger x would run on into the next band.
    int32_t k = y > 30000.0 ? 9 : (y > -100000.0 ? 4 : 1);
    while (k <= 11 && x >= kOmrGrense[k - 1])
        ++k;
    return k;
}

// Intermediate (x, y) of zone 32 to UTM, and back.
void tilUtm(int32_t k, double x, double y, double& nord, double& ost)
{
    const Likedannet& s = kLikedannet[k - 1];
    const double b = 536870.0 + s.B;
    nord = 6800000.0 + s.c + (x * b - y * s.a) / kSkala;
    ost = 500000.0 + s.d + (y * b + x * s.a) / kSkala;
}
void fraUtm(int32_t k, double nord, double ost, double& x, double& y)
{
    const Likedannet& s = kLikedannet[k - 1];
    const double b = 536870.0 + s.B;
    // Dividing by D makes this the exact inverse of tilUtm, but only with the same area k.
    const double D = (b * b + s.a * s.a) / kSkala;
    const double nk = nord - (6800000.0 + s.c);
    const double ek = ost - (500000.0 + s.d);
    x = (b * nk + s.a * ek) / D;
    y = (b * ek - s.a * nk) / D;
}

} // namespace

void NgoUtmEd50(int32_t forste, int32_t& andre, double nord, double ost, double& nordUt, double& ostUt,
                int32_t& status)
{
    if (forste <= 10) {
        if (forste < 1 || forste > 8) {
            status = 41;
            return;
        }
        const AkseTabell& a = kAkser[forste - 1];
        andre = a.sone;
        const Kompleks p =
            horner(a.forover, Kompleks((nord - a.nordTillegg) / kSkala, ost / kSkala));
        // For axes 4 to 8 the polynomial gives UTM directly. For 1 to 3 it gives offsets that
        // still need the similarity of their area.
        if (forste >= 4) {
            nordUt = p.real();
            ostUt = p.imag();
            status = 0;
            return;
        }
        const double x = p.real(), y = p.imag();
        if (x > 1600000.0) {
            nordUt = x;
            ostUt = y;
            status = 10;
            return;
        }
        status = 0;
        tilUtm(omraade(x, y), x, y, nordUt, ostUt);
        return;
    }

    int32_t akse = 0;
    double X = nord, Y = ost;
    switch (forste) {
    case 32: {
        if (nord - 6800000.0 > 1600000.0) {
            status = 10;
            return;
        }
        // The area depends on x and y, which are known only once an area is chosen. The plain
        // offsets serve as a first guess, and a second round follows if the result falls in
        // another area.
        int32_t k = omraade(nord - 6800000.0, ost - 500000.0);
        double x = 0, y = 0;
        fraUtm(k, nord, ost, x, y);
        if (x > 1600000.0) {
            status = 10;
            return;
        }
        const int32_t k2 = omraade(x, y);
        if (k2 != k) {
            double x2 = 0, y2 = 0;
            fraUtm(k2, nord, ost, x2, y2);
            k = k2;
            // Close to a limit neither area may agree with the point it produces; the mean of both
            // solutions is then used.
            if (omraade(x2, y2) != k2) {
                x = (x + x2) / 2.0;
                y = (y + y2) / 2.0;
            } else {
                x = x2;
                y = y2;
            }
        }
        status = 0;
        if (andre == 1 || andre == 2)
            akse = andre;
        else if (andre >= 3)
            akse = 3;
        else
            akse = k <= 3 ? 1 : (k <= 8 ? 2 : 3);
        X = x;
        Y = y;
        break;
    }
    case 33: {
        if (andre >= 5)
            akse = 5;
        else if (andre >= 1)
            akse = 4;
        else {
            // The border between axes 4 and 5 bends with north: it lies at east 494777.42 for
            // north 7320152 and at about 494954.95 for 100000 further north.
            const double dn = nord - 7320152.0;
            akse = ost > 494777.42 + 0.00176922 * dn + 6.12e-11 * dn * dn ? 5 : 4;
        }
        break;
    }
    case 34:
        akse = 6;
        break;
    case 35:
        akse = andre > 7 ? 8 : 7;
        break;
    default:
        status = 42;
        return;
    }
    const AkseTabell& a = kAkser[akse - 1];
    // Axis 4 with north 7329821.436, east 419391.187 makes z zero, so p is zero too and the result
    // is north 900000, east 0. The factor z in front of horner stands in for the absent constant
    // term.
    const Kompleks z((X - a.forover[4].real()) / 1e8, (Y - a.forover[4].imag()) / 1e8);
    const Kompleks p = z * horner(a.bakover, z);
    nordUt = p.real() * kSkala + a.nordTillegg;
    ostUt = p.imag() * kSkala;
    andre = akse;
}

} // namespace rvt
