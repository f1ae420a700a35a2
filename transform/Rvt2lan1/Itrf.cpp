/*
 * Carries geocentric points between ITRF2005 or ITRF2008 at an epoch and EUREF89. ITRF2008 is
 * taken through ITRF2005, and epokeFlytt05 does the move in time within ITRF2000. The way to
 * EUREF89 first moves the point to kPlateEpoke and then applies the Helmert parameters; the way
 * back runs the steps in reverse. Velocity grids and parameter copies live in Rvt2lan1Tilstand. A
 * non-zero status ends a chain before its results are written.
 */
#include "Itrf.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "FriFormat.h"
#include "Tall.h"
#include "Tekst.h"
#include "Tilstand.h"

namespace rvt {

namespace {

constexpr double kBuesekund = 4.84813681109536e-06;   // radians
constexpr double kGrad = 0.0174532925199433;          // radians
constexpr double kAItrf = 6378137.0;
constexpr double kFItrf = 0.003352810681182319;
constexpr double kEuref89Epoke = -14.579999999999927;   // 1995.0 - 2009.58

// The three users of the parameter file, each with its own copy.
enum Bruker { kTilEuref89 = 0, kFraEuref89 = 1, kMedEpoke = 2 };

struct Geodetisk {
    double lat, lon, h;   // radians, radians (0 to 2 pi), metres
};

// Improves latitude and height together, starting from a spherical latitude. Each pass takes the
// miss in the meridian plane (dp, dz) and splits it along the normal (dh) and along the meridian
// (dlat). A point at (a + 100, 0, 0) starts with latitude 0 and height 100, misses by 0 and stops
// in the first pass. The point must not be the geocentre, because r is a divisor.
Geodetisk geodetisk(const Xyz& p, double a, double f)
{
    const double e2 = (2.0 - f) * f;
    const double P = std::sqrt(p.x * p.x + p.y * p.y);
    double lon = std::atan2(p.y, p.x);
    if (lon < 0.0)
        lon += 2.0 * kPi;
    const double r = std::sqrt(P * P + p.z * p.z);
    double lat = std::asin(p.z / r);
    double h = r - a * (1.0 - f * (p.z / r) * (p.z / r));
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(lat), c = std::cos(lat);
        const double N = a / std::sqrt(1.0 - e2 * s * s);
        const double dz = p.z - ((1.0 - f) * (1.0 - f) * N + h) * s;
        const double dp = P - (h + N) * c;
        const double dh = dp * c + dz * s;
        h += dh;
        const double dlat = (c * dz - s * dp) / (a + h);
        lat += dlat;
        if (std::fabs(dlat) <= 1e-14 && std::fabs(dh) / (a + h) <= 1e-14)
            break;
    }
    return {lat, lon, h};
}

// The velocity at a geocentric position as a geocentric vector in metres per
// year, from the three velocity grids.
int32_t fart(Rvt2lan1Tilstand& t, const Xyz& p, Xyz& v)
{
    const Geodetisk g = geodetisk(p, kAItrf, kFItrf);
    const double lat = g.lat / kGrad, lon = g.lon / kGrad;
    double komp[3] = {};
    // The unit numbers must run consecutively in the order north, east, height: the difference
    // from the first is the index into komp, whose entries are passed on in that order.
    for (int16_t enhet = kFartNordEnhet; enhet <= kFartHoydeEnhet; ++enhet) {
        double verdi = 0.0;
        switch (t.GridVerdiPos(enhet, lat, lon, verdi)) {
        case 0:
            break;
        case 2:
            return kItrfFartMangler;
        case 3:
            return kItrfFartLesefeil;
        default:
            return kItrfFartGrid;
        }
        // The grids hold thousandths of a metre per year.
        komp[enhet - kFartNordEnhet] = verdi / 1000.0;
    }
    v = LokalTilGeosentrisk(komp[0], komp[1], komp[2], lat * kPi / 180.0, lon * kPi / 180.0);
    return 0;
}

Xyz pluss(const Xyz& a, const Xyz& b, double k) { return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k}; }

// ITRF2005 at epoch t to epoch c: the ITRF2005 result; `itrf2000` receives the
// same point in ITRF2000.
int32_t epokeFlytt05(Rvt2lan1Tilstand& t, const Xyz& p, double epoke, double til, Xyz& ut, Xyz* itrf2000 = nullptr)
{
    Xyz v;
    // The velocity is read once, at the starting position, and serves for the whole interval. It
    // is needed even when til equals epoke, so a point without velocity fails there too.
    if (const int32_t status = fart(t, p, v))
        return status;
    // The frame change uses the epoch the point has at that moment: epoke going in, til coming
    // out. From 2005 to 2010 the rotation gets t - c = -5 and the velocity counts 5 years.
    Xyz q = itrf05Til00(p, epoke);
    q = plateRotasjon(q, epoke, til);
    q = pluss(q, v, til - epoke);
    if (itrf2000 != nullptr)
        *itrf2000 = q;
    ut = itrf00Til05(q, til);
    return 0;
}

int32_t lesParametre(Rvt2lan1Tilstand& t, Bruker bruker, const std::array<double, 9>*& par)
{
    ItrfParametre& kopi = t.parametre[bruker];
    const uint64_t utgave = t.enhetUtgave(kParameterEnhet);
    // The copy is kept while the unit's utgave stays the same; a change in the file alone does not
    // cause a new reading.
    if (!kopi.lest || kopi.utgave != utgave) {
        kopi = ItrfParametre{};
        const auto& navn = t.enhetNavn(kParameterEnhet);
        std::ifstream inn(finnDatafil(std::string_view(navn.data(), navn.size())), std::ios::binary);
        if (!inn)
            return kItrfParamMangler;
        const std::string tekst((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
        FriLeser leser(tekst);
        for (double& verdi : kopi.p) {
            switch (leser.neste(verdi)) {
            case FriLeser::Svar::Tall:
                break;
            case FriLeser::Svar::Slutt:
                // A half-filled copy is thrown away, so the next call reads the file again from
                // the start.
                kopi = ItrfParametre{};
                return kItrfParamKort;
            default:
                kopi = ItrfParametre{};
                return kItrfParamFeil;
            }
        }
        kopi.lest = true;
        kopi.utgave = utgave;
    }
    // Points into the state, not to a copy: the next reading for the same bruker changes the
    // values behind it.
    par = &kopi.p;
    return 0;
}

int32_t tilEuref89Helmert(Rvt2lan1Tilstand& t, const Xyz& p, Xyz& ut)
{
    const std::array<double, 9>* par = nullptr;
    if (const int32_t status = lesParametre(t, kTilEuref89, par))
        return status;
    Xyz v;
    if (const int32_t status = fart(t, p, v))
        return status;
    // The point arrives at kPlateEpoke and is moved back along its velocity before the Helmert
    // step: 0.010 m per year gives 0.1458 m.
    ut = helmertTilEuref89(pluss(p, v, kEuref89Epoke), *par);
    return 0;
}

int32_t fraEuref89Helmert(Rvt2lan1Tilstand& t, const Xyz& p, Xyz& ut)
{
    const std::array<double, 9>* par = nullptr;
    if (const int32_t status = lesParametre(t, kFraEuref89, par))
        return status;
    Xyz v;
    if (const int32_t status = fart(t, p, v))
        return status;
    // Reverse order of tilEuref89Helmert: parameters off first, then 14.58 years forward. The
    // velocity is read at the EUREF89 position, the one known at this stage.
    ut = pluss(helmertFraEuref89(p, *par), v, -kEuref89Epoke);
    return 0;
}

} // namespace

// The x shift alone depends on time: at t = 2010 it is -0.0005 + 0.0015 = 0.0010 m. The scale adds
// about 6 mm at the Earth's surface.
Xyz itrf08Til05(Xyz p, double t)
{
    return {(p.x - 0.0005 + 0.0003 * (t - 2005.0)) * 1.00000000094, (p.y - 0.0009) * 1.00000000094,
            (p.z - 0.0047) * 1.00000000094};
}

// Undoes itrf08Til05 exactly, apart from rounding, if given the same epoch: the scale comes off
// before the shifts.
Xyz itrf05Til08(Xyz p, double e)
{
    return {p.x / 1.00000000094 + 0.0005 - 0.0003 * (e - 2005.0), p.y / 1.00000000094 + 0.0009,
            p.z / 1.00000000094 + 0.0047};
}

namespace {

struct Itrf2000Ledd {
    double tx, ty, tz, d;
};
// Shifts in metres and scale difference for epoch t. For 2005, w = 5 gives tx -0.0009, ty -0.0003,
// tz -0.0148 and d 8e-10. The long decimals are single-precision values; shortening them changes
// the results slightly.
Itrf2000Ledd itrf2000Ledd(double t)
{
    const double w = t - 2000.0;
    return {9.999999747378752e-05 - 0.00019999999494757503 * w, -0.0007999999797903001 + 9.999999747378752e-05 * w,
            -0.005799999926239252 - 0.0017999999690800905 * w, 4e-10 + 8e-11 * w};
}

} // namespace

Xyz itrf05Til00(Xyz p, double t)
{
    const Itrf2000Ledd l = itrf2000Ledd(t);
    return {p.x + l.tx + l.d * p.x, p.y + l.ty + l.d * p.y, p.z + l.tz + l.d * p.z};
}

// Solves the equations of itrf05Til00 for the point, so the pair cancels when both get the same
// epoch.
Xyz itrf00Til05(Xyz p, double e)
{
    const Itrf2000Ledd l = itrf2000Ledd(e);
    return {(p.x - l.tx) / (1.0 + l.d), (p.y - l.ty) / (1.0 + l.d), (p.z - l.tz) / (1.0 + l.d)};
}

Xyz plateRotasjon(Xyz p, double t, double c)
{
    const double rx = 8.1e-05 * (t - c) * kBuesekund;
    const double ry = 0.00049 * (t - c) * kBuesekund;
    const double rz = -0.000792 * (t - c) * kBuesekund;
    return {p.x - rz * p.y + ry * p.z, rz * p.x + p.y - rx * p.z, -ry * p.x + rx * p.y + p.z};
}

// At latitude and longitude 0 north becomes Z, east becomes Y and up becomes X, which is a quick
// test of the signs.
Xyz LokalTilGeosentrisk(double n, double e, double u, double lat, double lon)
{
    const double sp = std::sin(lat), cp = std::cos(lat), sl = std::sin(lon), cl = std::cos(lon);
    return {-sp * cl * n - sl * e + cp * cl * u, -sp * sl * n + cl * e + cp * sl * u, cp * n + sp * u};
}

namespace {

struct Helmert {
    double s, rx, ry, rz, tx, ty, tz;
};
// The file gives shifts in centimetres, scale in parts per 10^9 and rotations in thousandths of an
// arc-second: 2.5 becomes 0.025 m, and a scale of 1.5 becomes the factor 1.0000000015. The last
// two of the nine numbers are not used here.
Helmert helmertItrf(const std::array<double, 9>& p)
{
    return {1.0 + p[3] * 1e-9,         p[4] * 0.001 * kBuesekund, p[5] * 0.001 * kBuesekund,
            p[6] * 0.001 * kBuesekund, p[0] * 0.01,               p[1] * 0.01,
            p[2] * 0.01};
}

} // namespace

Xyz helmertTilEuref89(Xyz p, const std::array<double, 9>& par)
{
    const Helmert h = helmertItrf(par);
    return {h.s * (p.x + h.rz * p.y - h.ry * p.z) + h.tx, h.s * (-h.rz * p.x + p.y + h.rx * p.z) + h.ty,
            h.s * (h.ry * p.x - h.rx * p.y + p.z) + h.tz};
}

// Takes the shift off first, then applies the true inverse of the matrix in helmertTilEuref89.
// That matrix is not exactly orthogonal, so turning the signs of the angles would leave a small
// remainder.
Xyz helmertFraEuref89(Xyz p, const std::array<double, 9>& par)
{
    const Helmert h = helmertItrf(par);
    const double x = p.x - h.tx, y = p.y - h.ty, z = p.z - h.tz;
    const double a = h.rx, b = h.ry, c = h.rz;
    const double det = 1.0 + a * a + b * b + c * c;
    // The adjugate of the rotation matrix (rows (1, c, -b), (-c, 1, a), (b, -a, 1)).
    const double k = 1.0 / (det * h.s);
    return {((1.0 + a * a) * x + (a * b - c) * y + (a * c + b) * z) * k,
            ((c + a * b) * x + (1.0 + b * b) * y + (b * c - a) * z) * k,
            ((a * c - b) * x + (a + b * c) * y + (1.0 + c * c) * z) * k};
}

// Degrees to cartesian for kind below 2, otherwise the reverse; the ellipsoid is the one passed in
// a and f. Longitude comes back in 0 to 360, so -5 returns as 355.
void GeoKartGrs80(int32_t kind, double& lat, double& lon, double& h, double& X, double& Y, double& Z, double a,
                  double f)
{
    if (kind < 2) {
        const double e2 = (2.0 - f) * f;
        const double phi = lat * kGrad, lam = lon * kGrad;
        const double s = std::sin(phi);
        const double N = a / std::sqrt(1.0 - e2 * s * s);
        X = (N + h) * std::cos(phi) * std::cos(lam);
        Y = (N + h) * std::cos(phi) * std::sin(lam);
        Z = ((1.0 - f) * (1.0 - f) * N + h) * s;
        return;
    }
    const Geodetisk g = geodetisk({X, Y, Z}, a, f);
    lat = g.lat / kGrad;
    lon = g.lon / kGrad;
    h = g.h;
}

int32_t Itrf08TilEuref89(Rvt2lan1Tilstand& t, Xyz p, double epoke, Xyz& euref)
{
    Xyz w;
    // ITRF2008 is left at the point's own epoch, before the move in time, because the x shift
    // depends on it.
    if (const int32_t status = epokeFlytt05(t, itrf08Til05(p, epoke), epoke, kPlateEpoke, w))
        return status;
    return tilEuref89Helmert(t, w, euref);
}

int32_t Itrf05TilEuref89(Rvt2lan1Tilstand& t, Xyz p, double epoke, Xyz& euref)
{
    Xyz w;
    if (const int32_t status = epokeFlytt05(t, p, epoke, kPlateEpoke, w))
        return status;
    return tilEuref89Helmert(t, w, euref);
}

int32_t Euref89TilItrf05(Rvt2lan1Tilstand& t, Xyz euref, double epoke, Xyz& ut)
{
    Xyz w;
    if (const int32_t status = fraEuref89Helmert(t, euref, w))
        return status;
    // fraEuref89Helmert delivers the point at kPlateEpoke, which is therefore the starting epoch
    // here.
    return epokeFlytt05(t, w, kPlateEpoke, epoke, ut);
}

int32_t Euref89TilItrf08(Rvt2lan1Tilstand& t, Xyz euref, double epoke, Xyz& ut)
{
    Xyz w;
    if (const int32_t status = Euref89TilItrf05(t, euref, epoke, w))
        return status;
    ut = itrf05Til08(w, epoke);
    return 0;
}

int32_t Itrf05TilItrf08Epoke(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut)
{
    Xyz w;
    if (const int32_t status = epokeFlytt05(t, p, epoke, til, w))
        return status;
    // The point is at til by now, so the change to ITRF2008 must use til and not epoke.
    ut = itrf05Til08(w, til);
    return 0;
}

int32_t Itrf08TilItrf05Epoke(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut)
{
    return epokeFlytt05(t, itrf08Til05(p, epoke), epoke, til, ut);
}

int32_t EpokeFlytt05Til(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut)
{
    return epokeFlytt05(t, p, epoke, til, ut);
}

int32_t EpokeFlytt08(Rvt2lan1Tilstand& t, Xyz p, double epoke, double til, Xyz& ut)
{
    Xyz w;
    if (const int32_t status = epokeFlytt05(t, itrf08Til05(p, epoke), epoke, til, w))
        return status;
    ut = itrf05Til08(w, til);
    return 0;
}

int32_t Itrf05TilEuref89Epoke(Rvt2lan1Tilstand& t, Xyz& itrf, double epoke, Xyz& euref)
{
    const std::array<double, 9>* par = nullptr;
    if (const int32_t status = lesParametre(t, kMedEpoke, par))
        return status;
    // The x coordinates choose the direction: a filled itrf with an empty (near 0) euref means
    // toward EUREF89. Any other combination, both filled included, goes the other way.
    const bool forover = std::fabs(itrf.x) > 0.1 && std::fabs(euref.x) < 0.1;
    const Xyz gitt = euref;
    const Xyz start = forover ? itrf : euref;

    Xyz w;
    if (const int32_t status = epokeFlytt05(t, start, epoke, kPlateEpoke, w))
        return status;
    Xyz v;
    if (const int32_t status = fart(t, w, v))
        return status;
    // To ITRF2000 at 2009.58.
    w.x = w.x - 0.0018159999541239667 + 1.1663999999999942e-09 * w.x;
    w.y = w.y + 0.00015799999600857697 + 1.1663999999999942e-09 * w.y;
    w.z = w.z - 0.023043999630026388 + 1.1663999999999942e-09 * w.z;
    // The eighth number of the parameter file is used as an epoch, the one at which itrf00Til05 is
    // evaluated.
    const double p8 = (*par)[7];
    const Xyz V = itrf00Til05(pluss(w, v, p8 - epoke), p8);
    const Xyz ut = helmertTilEuref89(V, *par);
    euref = ut;
    if (forover)
        itrf = V;
    else
        itrf = {2.0 * gitt.x - ut.x, 2.0 * gitt.y - ut.y, 2.0 * gitt.z - ut.z};
    return 0;
}

} // namespace rvt
