#include "EurefProj.h"

#include <cmath>

#include "Konstanter.h"
#include "Tall.h"

namespace rvt {

namespace {


// EUREF89 as the projection routine has it filled in.
constexpr double kF = 0.00335281066474;
constexpr double kE = 0.08181919084255233;
constexpr double kEHalv = 0.04090959542127617;
constexpr KrugerKoeff medFjerdeOrden(KrugerKoeff k)
{
    fjerdeOrden(kF, k.d4);
    return k;
}
constexpr KrugerKoeff kEuref = medFjerdeOrden({6367449.145810033, 5334.214752039315, 4.8447152664788735,
                                               0.007637470355157207, 0.0008377321667932536, 5.905902900009417e-08,
                                               1.6685713593796097e-10, 0.0033565514961774526,
                                               6.571895821210429e-06, 1.758870515298977e-08, {}});

constexpr double kNtmNord58 = 6431282.671940234;   // raw north of 58 degrees, k0 = 1
constexpr double kVest = -0.15707963267948966;      // -9 degrees
constexpr double kOst = 0.5585053606381855;         // 32 degrees
constexpr double kFireGrader = 0.06981317007977318;

// sin and cos of 2x, 4x and 6x, and sinh and cosh of 2y, 4y and 6y, from one
// sine, cosine and exponential by the multiple-angle identities.
struct Multipler {
    double s[3], c[3], sh[3], ch[3];
    // From sin 2x, cos 2x and exp 2y.
    Multipler(double sin2x, double cos2x, double E)
    {
        s[0] = sin2x;
        c[0] = cos2x;
        sh[0] = (E - 1.0 / E) / 2.0;
        ch[0] = (E + 1.0 / E) / 2.0;
        s[1] = 2 * s[0] * c[0];
        c[1] = 2 * c[0] * c[0] - 1.0;
        sh[1] = 2 * sh[0] * ch[0];
        ch[1] = 2 * ch[0] * ch[0] - 1.0;
        s[2] = s[1] * c[0] + c[1] * s[0];
        c[2] = c[1] * c[0] - s[1] * s[0];
        sh[2] = sh[1] * ch[0] + ch[1] * sh[0];
        ch[2] = ch[1] * ch[0] + sh[1] * sh[0];
    }
};

void forover(const KrugerKoeff& k, double e, double eHalv, double lat, double dlon,
             double& north, double& east, double k0, double falseNorth, double falseEast)
{
    // The conformal latitude chi through q = tan(chi / 2 + pi / 4), which is
    // tan(lat / 2 + pi / 4) = (1 + sin lat) / cos lat times the eccentricity
    // factor: tan chi and sec chi follow from q without further calls.
    const double s = std::sin(lat), c = std::cos(lat);
    const double q = (1.0 + s) / c * std::pow((1.0 - e * s) / (1.0 + e * s), eHalv);
    const double tanChi = (q - 1.0 / q) / 2.0;
    const double secChi = (q + 1.0 / q) / 2.0;
    const double sl = std::sin(dlon), cl = std::cos(dlon);
    // tan xi = tan chi / cos dlon; sin and cos of 2 xi from that tangent.
    const double xi = std::atan2(tanChi, cl);
    const double t2 = tanChi * tanChi, c2 = cl * cl;
    const double cs = sl / secChi;
    // exp(2 eta) with eta = atanh(cos chi sin dlon).
    const double E = (1.0 + cs) / (1.0 - cs);
    const double eta = 0.5 * std::log(E);
    const Multipler m(2.0 * tanChi * cl / (t2 + c2), (c2 - t2) / (t2 + c2), E);
    north = k0 * (k.A * xi + k.Aa1 * m.s[0] * m.ch[0] + k.Aa2 * m.s[1] * m.ch[1] + k.Aa3 * m.s[2] * m.ch[2]) +
            falseNorth;
    east = k0 * (k.A * eta + k.Aa1 * m.c[0] * m.sh[0] + k.Aa2 * m.c[1] * m.sh[1] + k.Aa3 * m.c[2] * m.sh[2]) +
           falseEast;
}

// Reduced grid values (north and east already freed of false values and k0).
void bakover(const KrugerKoeff& k, double n, double e, double& lat, double& dlon)
{
    const double xi = n / k.A;
    const double eta = e / k.A;
    const double s1 = std::sin(xi), c1 = std::cos(xi), E1 = std::exp(eta);
    const Multipler m(2.0 * s1 * c1, c1 * c1 - s1 * s1, E1 * E1);
    const double dEta = k.b1 * m.c[0] * m.sh[0] + k.b2 * m.c[1] * m.sh[1] + k.b3 * m.c[2] * m.sh[2];
    const double dXi = k.b1 * m.s[0] * m.ch[0] + k.b2 * m.s[1] * m.ch[1] + k.b3 * m.s[2] * m.ch[2];
    const double etaP = eta - dEta;
    const double xiP = xi - dXi;
    // sin and cos of xi' and exp(eta') from those of xi and eta: the series
    // moves them by well under a hundredth, where the Taylor series of the
    // small angle is exact to the last bit.
    double sx, cx, E;
    if (std::fabs(dXi) < 4e-3 && std::fabs(dEta) < 4e-3) {
        const double d2 = dXi * dXi;
        const double sinD = dXi * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
        const double cosD = 1.0 - d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0));
        sx = s1 * cosD - c1 * sinD;
        cx = c1 * cosD + s1 * sinD;
        const double u = -dEta;
        E = E1 * (1.0 + u * (1.0 + u / 2.0 * (1.0 + u / 3.0 * (1.0 + u / 4.0 * (1.0 + u / 5.0 * (1.0 + u / 6.0))))));
    } else {
        sx = std::sin(xiP);
        cx = std::cos(xiP);
        E = std::exp(etaP);
    }
    // The beta series undoes the forward alpha series only to a few 1e-11
    // (up to 0.07 mm): one Newton step on xi' + i eta' against the forward
    // series A z + sum A alpha_j sin(2j z) makes the inverse undo it.
    {
        const Multipler q(2.0 * sx * cx, cx * cx - sx * sx, E * E);
        const double aa[3] = {k.Aa1, k.Aa2, k.Aa3};
        double fRe = k.A * xiP, fIm = k.A * etaP, dRe = k.A, dIm = 0.0;
        for (int j = 0; j < 3; ++j) {
            fRe += aa[j] * q.s[j] * q.ch[j];
            fIm += aa[j] * q.c[j] * q.sh[j];
            dRe += 2.0 * (j + 1) * aa[j] * q.c[j] * q.ch[j];
            dIm -= 2.0 * (j + 1) * aa[j] * q.s[j] * q.sh[j];
        }
        // The complex quotient written out: the derivative is about A, far
        // from the zeros and infinities the library's division guards against.
        const double rRe = n - fRe, rIm = e - fIm, nevner = dRe * dRe + dIm * dIm;
        // The step is below 1e-9: sine, cosine and exponential follow it by
        // their series to the second order.
        const double dx = (rRe * dRe + rIm * dIm) / nevner, dy = (rIm * dRe - rRe * dIm) / nevner;
        const double sx1 = sx + cx * dx - sx * dx * dx / 2.0;
        cx = cx - sx * dx - cx * dx * dx / 2.0;
        sx = sx1;
        E *= 1.0 + dy + dy * dy / 2.0;
    }
    // From the sphere's transverse Mercator back to the conformal latitude:
    // tan dlon = sinh eta' / cos xi', tan chi = sin xi' / sqrt(cos^2 xi' + sinh^2 eta').
    const double sinhEtaP = (E - 1.0 / E) / 2.0;
    dlon = std::atan(sinhEtaP / cx);
    const double r2 = cx * cx + sinhEtaP * sinhEtaP;
    const double r = std::sqrt(r2);
    const double chi = std::atan(sx / r);
    const double q2 = sx * sx + r2;
    const double s2 = 2.0 * sx * r / q2, c2 = (r2 - sx * sx) / q2;
    const double s4 = 2 * s2 * c2, c4 = 2 * c2 * c2 - 1.0;
    const double s6 = s4 * c2 + c4 * s2, s8 = 2 * s4 * c4;
    lat = chi + k.d1 * s2 + k.d2 * s4 + k.d3 * s6 +
          (k.d4[0] * s2 + k.d4[1] * s4 + k.d4[2] * s6 + k.d4[3] * s8);
}

int16_t utmSone(double lon) { return static_cast<int16_t>(std::trunc((lon * kGraderPerRad + 183.0) / 6.0 + 0.5)); }

int16_t ntmSone(double lon)
{
    const double z = std::trunc(lon * kGraderPerRad);
    return static_cast<int16_t>(z < 5 ? 5 : (z > 30 ? 30 : z));
}

double utmMeridian(int16_t zone) { return (6.0 * zone - 183.0) / kGraderPerRad; }
double ntmMeridian(int16_t zone) { return (zone + 0.5) / kGraderPerRad; }

void utmInline(double lat, double lon, int16_t zone, double& north, double& east)
{
    forover(kEuref, kE, kEHalv, lat, lon - utmMeridian(zone), north, east, 0.9996, 0.0, 500000.0);
}

void ntmInline(double lat, double lon, int16_t zone, double& north, double& east)
{
    forover(kEuref, kE, kEHalv, lat, lon - ntmMeridian(zone), north, east, 1.0, 0.0, 100000.0);
    north = north + 1000000.0 - kNtmNord58;
}

} // namespace

KrugerKoeff krugerKoeff(double a, double f)
{
    const double f2 = f * f;
    const double f3 = f2 * f;
    KrugerKoeff k{};
    k.A = a * (1.0 - f / 2.0 + f2 / 16.0 + f3 / 32.0);
    k.Aa1 = a * (f / 4.0 - f2 / 6.0 - 11.0 * f3 / 384.0);
    k.Aa2 = a * (13.0 * f2 / 192.0 - 79.0 * f3 / 1920.0);
    k.Aa3 = a * 61.0 * f3 / 1920.0;
    k.b1 = f / 4.0 - f2 / 24.0 - 43.0 * f3 / 768.0;
    k.b2 = f2 / 192.0 + 13.0 * f3 / 960.0;
    k.b3 = 17.0 * f3 / 3840.0;
    k.d1 = f + f2 / 3.0 - f3 / 6.0;
    k.d2 = 7.0 * f2 / 12.0 + 23.0 * f3 / 60.0;
    k.d3 = 7.0 * f3 / 15.0;
    fjerdeOrden(f, k.d4);
    return k;
}

void TmForward(double a, double e2, double f, double lat, double dlon,
               double& north, double& east, double k0, double falseNorth, double falseEast)
{
    const double e = std::sqrt(e2);
    forover(krugerKoeff(a, f), e, e / 2.0, lat, dlon, north, east, k0, falseNorth, falseEast);
}

void TmInverse(double a, double f, double& lat, double& dlon,
               double north, double east, double k0, double falseNorth, double falseEast)
{
    bakover(krugerKoeff(a, f), (north - falseNorth) / k0, (east - falseEast) / k0, lat, dlon);
}

int16_t EurefProjTrans(int16_t fraKode, int16_t fraSone, double c1, double c2,
                       int16_t tilKode, int16_t& tilSone, double& r1, double& r2)
{
    if (tilKode != 6 && tilKode != 7 && tilKode != 11)
        return 0;
    double lat = 0.0;
    double lon = 0.0;
    switch (fraKode) {
    case 11: {
        double dlon = 0.0;
        bakover(kEuref, c1 + kNtmNord58 - 1000000.0, c2 - 100000.0, lat, dlon);
        lon = dlon + ntmMeridian(fraSone);
        if (tilKode == 6) {
            r1 = lat;
            r2 = lon;
        } else if (tilKode == 7) {
            int16_t zone = tilSone != 0 ? tilSone : utmSone(lon);
            zone = zone < 29 ? 29 : (zone > 36 ? 36 : zone);
            tilSone = zone;
            utmInline(lat, lon, zone, r1, r2);
        } else if (tilSone == fraSone) {
            r1 = c1;
            r2 = c2;
        } else {
            if (tilSone == 0)
                tilSone = ntmSone(lon);
            ntmInline(lat, lon, tilSone, r1, r2);
        }
        return 0;
    }
    case 7: {
        double dlon = 0.0;
        bakover(kEuref, c1 / 0.9996, (c2 - 500000.0) / 0.9996, lat, dlon);
        lon = dlon + utmMeridian(fraSone);
        if (!(lon > kVest && lon < kOst))
            return kStatusUtenforLengde;
        if (tilKode == 6) {
            r1 = lat;
            r2 = lon;
        } else if (tilKode == 7) {
            if (tilSone == fraSone) {
                r1 = c1;
                r2 = c2;
                return 0;
            }
            if (tilSone == 0)
                tilSone = utmSone(lon);
            utmInline(lat, lon, tilSone, r1, r2);
        } else {
            if (!(lon > kFireGrader))
                return kStatusUtenforLengde;
            if (tilSone == 0)
                tilSone = ntmSone(lon);
            ntmInline(lat, lon, tilSone, r1, r2);
        }
        return 0;
    }
    case 6: {
        lat = c1;
        lon = c2;
        if (!(lon > kVest && lon < kOst))
            return kStatusUtenforLengde;
        if (tilKode == 6) {
            r1 = c1;
            r2 = c2;
        } else if (tilKode == 7) {
            if (tilSone == 0)
                tilSone = utmSone(lon);
            utmInline(lat, lon, tilSone, r1, r2);
        } else {
            if (!(lon > kFireGrader))
                return kStatusUtenforLengde;
            if (tilSone == 0)
                tilSone = ntmSone(lon);
            ntmInline(lat, lon, tilSone, r1, r2);
        }
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace rvt
