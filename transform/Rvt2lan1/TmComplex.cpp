#include "TmComplex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "Konstanter.h"

namespace rvt {

namespace {

// One list for all six polynomial blocks, indexed from -1 (C(-1) = C(0) = 0):
// highest power first, constant term last. A long evaluation reaches into the
// block before it, so the blocks must stay in this order.
constexpr std::array<double, 163> kC{
    0.0, 0.0,
    // g 1, kind 1: 1..15
    0.022, -0.0224, 0.00675, 0.020083, -0.0429894, 0.04329325, -0.010200221, -0.0482590922, 0.10133197239,
    -0.10262339574, 0.00941848956, 0.1815404434, -0.38407647741, 0.42378150437, 0.061150614885264,
    // g 1, kind 2: 16..46
    0.0027, -0.00294, 0.00127, 0.00169, 0.00428, 0.00466, 0.00193, -0.00289, 0.00706, -0.007558, 0.002938,
    0.005135, -0.0120904, 0.0126977, -0.00446443, -0.009733844, 0.021837833, -0.0224139653, 0.00674812805,
    0.0200915239, -0.04299656636, 0.04329564141, -0.01019700974, -0.0482661767, 0.10133996436,
    -0.10262943634, 0.00942047866, 0.18154362317, -0.38408413808, 0.42378995698, 0.56530893454328,
    // g 1, kind 3: 47..68
    -0.0133720487, 0.0052036123, 0.009074008, -0.0213810316, 0.02246152405, -0.0079037605, -0.017209175,
    0.038622637, -0.03964793067, 0.01194269006, 0.0355313297, -0.07604997385, 0.07658400408,
    -0.018041010422, -0.085371611118, 0.1792538964915, -0.1815368897989, 0.0166620016503, 0.3211326500336,
    -0.67940575038, 0.7496413029855, 1.0,
    // g 2, kind 1: 69..90
    0.22, 0.213, 0.209, 0.205, 0.2016, 0.19923, 0.19766, 0.196975, 0.1973, 0.198803, 0.2017179, 0.20638119,
    0.21328515, 0.22317517, 0.2372313781, 0.257419598, 0.2873433065, 0.3337526277, 0.415232853785,
    0.558347249675, 1.110016239886, 1.500394111116,
    // g 2, kind 2: 91..120
    0.281, 0.27, 0.2608, 0.25198, 0.243778, 0.236225, 0.229304, 0.2230077, 0.2173331, 0.21228424,
    0.20787237, 0.2041176108, 0.201051201, 0.1987184647, 0.1971830404, 0.1965329596, 0.19688956065,
    0.19842089677, 0.20136249425, 0.206050594933, 0.21297764094, 0.22288912903, 0.236965308593,
    0.25717210967, 0.287113078435, 0.3335386133, 0.415033414008, 0.5581681305, 1.10983817763, 1.50035017709,
    // g 2, kind 3: 121..161
    9.9, 8.78, 7.76, 6.86, 6.07, 5.375, 4.764, 4.2266, 3.753, 3.3356, 2.9678, 2.64345, 2.3574, 2.1049,
    1.88209, 1.68534, 1.51158, 1.3581, 1.222505, 1.102729, 0.996949, 0.903575, 0.8212214, 0.7486842,
    0.6849241, 0.6290512, 0.5803154, 0.53810079, 0.50192702, 0.47145907, 0.44653089, 0.427192806,
    0.413800269, 0.407192837, 0.409019653, 0.4226824746, 0.454299898, 0.5238722699, 0.6474280264,
    1.205508574, 1.4208129098};

double C(int i) { return kC[static_cast<std::size_t>(i + 1)]; }

// Latitude series, indexed from 1: kind 1 ends at 11, kind 2 at 22, kind 3 at 38.
constexpr std::array<double, 38> kD{
    -8.6e-05, 0.0001644, -4.1993e-05, -0.000816995, 0.003194602, -0.0062661922, 0.000702908543,
    0.046104890735, -0.1924312636567, 0.4231254434263, 1.1344640137963,
    -8.6e-05, 0.0001643, -4.1687e-05, -0.000817564, 0.00319505, -0.0062654784, 0.0006996808057,
    0.046110947732, -0.1924379733015, 0.4231291383875, 1.1344640137963,
    -0.028, 0.0465, -0.03983, 0.00355, 0.049062, -0.088416, 0.0812104, -0.01070717, -0.104540317,
    0.2044662627, -0.2005093282, 0.01122514465, 0.36885920097, -0.76973617239, 0.846253948104,
    1.134464013796};

double D(int i) { return kD[static_cast<std::size_t>(i - 1)]; }

struct Blokk {
    int sist;
    double radius2;
    double stigning;
    double basis;
};
// [direction - 1][kind - 1]
constexpr Blokk kBlokker[2][3] = {
    {{15, 0.14, 29, 10}, {46, 0.2, 106, 8}, {68, 0.11, 59, 11}},
    {{90, 0.11, 85, 12}, {120, 0.2, 92, 12}, {161, 0.26, 109, 12}},
};

struct Slag {
    double a, f, k0, falskOst;
    double n0, s;          // grid to geographic
    double eForover, psi0, T;
    double psiC, kortGrense;
    double eIterasjon;
    int dSist, dFlest;
};
constexpr Slag kSlag[3] = {
    {6377492.0176, 0.003342773181, 1.0, 0.0, 779975.11661, 3000000.0, 0.08169683121, 1.500394111116,
     12754984.0352, 1.5003941111164, 0.32, 0.08169683122, 11, 10},
    {6378388.0, 0.003367003367, 0.9996, 500000.0, 7208634.84098, 2998800.0, 0.08199189, 1.50035017709,
     12751673.2896, 1.5003501770907, 0.32, 0.08199189, 22, 10},
    {6378137.0, 0.003352810681, 0.9996, 500000.0, 6985589.2151, 3498600.0, 0.08181919103, 1.500375911195,
     7208454.5815, 1.500375911195, 0.54, 0.081819191, 38, 15},
};

constexpr int kMaksIterasjoner = 100;

std::complex<double> polynom(const Blokk& b, double h, double l, double r2)
{
    const int n = static_cast<int>(b.stigning * r2 + b.basis);
    const std::complex<double> z(h, l);
    std::complex<double> p(C(b.sist - n - 2), 0.0);
    for (int k = b.sist - n - 1; k <= b.sist; ++k)
        p = p * z + C(k);
    return p;
}

// Latitude from an isometric latitude; false when the iteration does not settle.
bool breddeFraIsometrisk(const Slag& s, double psi, double& lat)
{
    const double t = psi - s.psiC;
    if (std::fabs(t) > s.kortGrense) {
        const double e = s.eIterasjon;
        double x0 = std::sin(((0.012799999676644802 * psi - 0.24894000589847565) * psi + 1.1056699752807617) * psi -
                             0.006000000052154064);
        for (int i = 0;; ++i) {
            const double E = std::exp(2.0 * psi - e * std::log((1.0 - e * x0) / (1.0 + e * x0)));
            const double x = (E - 1.0) / (E + 1.0);
            const bool ferdig = std::fabs(x - x0) <= 1e-9;
            x0 = x;
            if (ferdig)
                break;
            if (i >= kMaksIterasjoner || !std::isfinite(x))
                return false;
        }
        lat = std::asin(x0);
        return std::isfinite(lat);
    }
    // Every term: the shorter series of the printed tables stops near 3e-11 rad.
    const double v = s.dSist == 38 ? t / 2.0 : t;
    const int m = s.dFlest;
    double phi = D(s.dSist - m);
    for (int k = s.dSist - m + 1; k <= s.dSist; ++k)
        phi = phi * v + D(k);
    lat = phi;
    return true;
}

double isometrisk(double lat, double e)
{
    const double sl = std::sin(lat);
    return 0.5 * (std::log((1.0 + sl) / (1.0 - sl)) + e * std::log((1.0 - e * sl) / (1.0 + e * sl)));
}

// One Newton step on latitude and longitude difference against the forward
// polynomial, so that grid to geographic undoes geographic to grid: the
// inverse polynomial alone agrees with it only to a few 1e-9 degree. (u, ost)
// is the grid position as the forward polynomial gives it (north reduced,
// east with the false east).
void motForover(const Slag& s, const Blokk& fram, double u, double ost, double& lat, double& dlon)
{
    const double e = s.eForover;
    const double psi = isometrisk(lat, e);
    const std::complex<double> z((psi - s.psi0) / 2.0, dlon / 2.0);
    const double r2 = std::norm(z);
    if (!(r2 < fram.radius2))
        return;
    const int n = static_cast<int>(fram.stigning * r2 + fram.basis);
    std::complex<double> p(C(fram.sist - n - 2), 0.0);
    std::complex<double> dp(0.0, 0.0);
    for (int k = fram.sist - n - 1; k <= fram.sist; ++k) {
        dp = dp * z + p;
        p = p * z + C(k);
    }
    const std::complex<double> w(u / s.T, (ost - s.falskOst) / s.T);
    const std::complex<double> dz = (w - p) / dp;
    if (!std::isfinite(dz.real()) || !std::isfinite(dz.imag()))
        return;
    const double sl = std::sin(lat);
    lat += 2.0 * dz.real() * std::cos(lat) * (1.0 - e * e * sl * sl) / (1.0 - e * e);
    dlon += 2.0 * dz.imag();
}

// The complex quotient a + ib over c + id as the compiler's run-time
// division makes it (scaled by the larger part of the divisor), so that the
// fast inverse gives the general one's bits.
void kvotient(double a, double b, double c, double d, double& x, double& y)
{
    if (std::fabs(c) < std::fabs(d)) {
        const double ratio = c / d, denom = c * ratio + d;
        x = (a * ratio + b) / denom;
        y = (b * ratio - a) / denom;
    } else {
        const double ratio = d / c, denom = d * ratio + c;
        x = (b * ratio + a) / denom;
        y = (b - a * ratio) / denom;
    }
}

// The sine and cosine of the Newton step's update, as the general routine
// takes them. Out of line and through references, so that the compiler
// neither joins them with the isometric latitude's sine into one call (whose
// sine comes later) nor moves the call down to the update.
[[gnu::noinline]] void sinusOgCosinus(double x, double& s, double& c) { ::sincos(x, &s, &c); }

} // namespace

int32_t TmComplex(int32_t kind, int32_t retning, double c1, double c2, double& r1, double& r2)
{
    if (retning < 1 || retning > 2)
        return 51;
    if (kind < 1 || kind > 3)
        return 52;
    if (!std::isfinite(c1) || !std::isfinite(c2))
        return 53;
    const Slag& s = kSlag[kind - 1];
    const Blokk& b = kBlokker[retning - 1][kind - 1];

    if (retning == 1) {
        const double lat = kind == kNgoAkse ? c1 : std::fabs(c1);
        const double psi = isometrisk(lat, s.eForover);
        if (!(psi >= -5.0 && psi <= 5.0))
            return 53;
        const double h = (psi - s.psi0) / 2.0;
        const double l = c2 / 2.0;
        const double r2Kvad = h * h + l * l;
        if (r2Kvad >= b.radius2) {
            double la = lat;
            double dl = c2;
            GaussKruger(s.a, s.f, 0, s.k0, s.falskOst, la, dl, r1, r2);
            if (kind == kNgoAkse)
                r1 -= kNgoNord58;
            if (c1 < 0.0)
                r1 += 10000000.0;
            return 0;
        }
        const std::complex<double> p = polynom(b, h, l, r2Kvad);
        r1 = p.real() * s.T;
        if (kind != kNgoAkse && c1 < 0.0)
            r1 = 10000000.0 + p.real() * s.T;
        r2 = p.imag() * s.T;
        if (kind != kNgoAkse)
            r2 += 500000.0;
        return 0;
    }

    double u = c1 > 10000000.0 ? c1 - 10000000.0 : c1;
    if (kind != kNgoAkse)
        u = std::fabs(u);
    const double h = (u - s.n0) / s.s;
    const double l = (c2 - s.falskOst) / s.s;
    const double r2Kvad = h * h + l * l;
    if (r2Kvad >= b.radius2) {
        double nord = kind == kNgoAkse ? u + kNgoNord58 : u;
        double ost = c2;
        GaussKruger(s.a, s.f, 1, s.k0, s.falskOst, r1, r2, nord, ost);
        if (c1 > 10000000.0)
            r1 = -r1;
        return 0;
    }
    const std::complex<double> p = polynom(b, h, l, r2Kvad);
    double lat = 0.0;
    if (!breddeFraIsometrisk(s, p.real(), lat))
        return 53;
    if (lat < 0.0) {
        r1 = lat;
        return 54;
    }
    double dlon = p.imag();
    motForover(s, kBlokker[0][kind - 1], u, c2, lat, dlon);
    r1 = c1 > 10000000.0 ? -lat : lat;
    r2 = dlon;
    return 0;
}

void GaussKruger(double a, double f, int32_t retning, double k0, double falseEast,
                 double& lat, double& dlon, double& north, double& east)
{
    const double n = f / (2.0 - f);
    const double n2 = n * n;
    const double e2 = f * (2.0 - f);
    const double ep2 = e2 / (1.0 - e2);
    const double A = 0.5 * (1.0 + n2 / 8.0) * (1.0 + n2 / 8.0) * f * a / n;

    auto fotpunkt = [&](double mu) {
        const double c = n * std::cos(2.0 * mu);
        return mu + n * std::sin(2.0 * mu) *
                        (36.0 - 58.0 * n2 + c * (63.0 - 288.1875 * n2 + c * (151.0 + 411.375 * c))) / 24.0;
    };

    double phi = lat;
    if (retning == 1) {
        phi = fotpunkt(north / k0 / A);
        lat = phi;
    }

    const double t = std::tan(phi);
    const double sp = std::sin(phi);
    const double cp = std::cos(phi);
    const double W = std::sqrt(1.0 - e2 * sp * sp);
    const double N = a / W;
    const double M = a * (1.0 - e2) / (W * W * W);
    const double eta2 = ep2 * cp * cp;
    const double R = std::sqrt(M * N);
    const double alfa = std::sqrt(1.0 + eta2 * cp * cp);
    const double q = (1.0 - f) * t / W;

    const double NM = N * M;
    const double c3 = t * eta2 / (6.0 * N * NM);
    const double c4 = (1.0 - 6.0 * t * t * M * eta2 / N) * eta2 / (30.0 * NM * NM);
    const double c5 = t * (3.0 * t * t - 2.0 + ep2 * (6.0 - 26.0 * cp * cp)) * eta2 / (180.0 * M * NM * NM);

    if (retning == 0) {
        const double c = n * std::cos(2.0 * phi);
        const double S = A * (phi - n * std::sin(2.0 * phi) *
                                        (1.5 - 31.0 * n2 / 24.0 -
                                         c * ((240.0 - 435.0 * n2) * 0.0078125 + c * (4.92 * c - 2.9166667))));
        const double w = alfa * dlon;
        const double cw = std::cos(w);
        const double x = W * cp * std::sin(w) / alfa / (1.0 - f);
        const double y = 0.5 * R * std::log((1.0 + x) / (1.0 - x));
        const double xN = R * std::atan((1.0 - cw) * q / (q * q + cw));
        const std::complex<double> z(xN, y);
        std::complex<double> Z(c5, 0.0);
        for (const double k : {c4, c3, 0.0, 0.0, 1.0})
            Z = Z * z + k;
        Z *= z;
        north = k0 * (Z.real() + S);
        if (S < 0.0)
            north = 10000000.0 - north;
        east = k0 * Z.imag() + falseEast;
        return;
    }

    const double y = (east - falseEast) / k0;
    const double y2 = y * y;
    const double y4 = y2 * y2;
    const double d = (c5 * y2 - c3) * y4;
    const double chi1 = std::atan(q);
    const double T = std::tan(chi1 + d / R);
    const double E = std::exp((y - c4 * y4 * y) / R);
    const double sigma = (E - 1.0 / E) / 2.0;
    const double dl = std::atan(sigma / std::cos(chi1 + d / R));
    const double cdl = std::cos(dl);
    const double delta = std::atan((1.0 - cdl) * T / (1.0 + cdl * T * T));
    const double mu2 = (north / k0 - R * delta + d) / A;
    lat = fotpunkt(mu2);
    dlon = dl / alfa;
}

} // namespace rvt

namespace rvt {

int32_t TmInversEurefUtm(double c1, double c2, double& r1, double& r2)
{
    // The northern hemisphere inside the polynomials' reach; the rest (and
    // anything odd) the general routine answers.
    const Slag& s = kSlag[kEurefUtm - 1];
    const Blokk& b = kBlokker[1][kEurefUtm - 1];
    const Blokk& fram = kBlokker[0][kEurefUtm - 1];
    if (!(c1 >= 0.0 && c1 <= 10000000.0) || !std::isfinite(c2))
        return TmComplex(kEurefUtm, 2, c1, c2, r1, r2);
    const double h = (c1 - s.n0) / s.s;
    const double l = (c2 - s.falskOst) / s.s;
    const double r2Kvad = h * h + l * l;
    if (!(r2Kvad < b.radius2))
        return TmComplex(kEurefUtm, 2, c1, c2, r1, r2);
    // The inverse polynomial in h + il by Horner's rule, in real arithmetic
    // term for term as the complex type does it, without its checks for
    // infinities.
    const int n = static_cast<int>(b.stigning * r2Kvad + b.basis);
    double pr = C(b.sist - n - 2), pi = 0.0;
    for (int k = b.sist - n - 1; k <= b.sist; ++k) {
        const double re = pr * h - pi * l;
        pi = pr * l + pi * h;
        pr = re + C(k);
    }
    const double t = pr - s.psiC;
    if (std::fabs(t) > s.kortGrense)
        return TmComplex(kEurefUtm, 2, c1, c2, r1, r2);
    const double v = t / 2.0;
    double lat = D(s.dSist - s.dFlest);
    for (int k = s.dSist - s.dFlest + 1; k <= s.dSist; ++k)
        lat = lat * v + D(k);
    if (lat < 0.0)
        return TmComplex(kEurefUtm, 2, c1, c2, r1, r2);
    double dlon = pi;
    // The number of terms of the forward polynomial as the inverse one's own
    // isometric latitude gives it: nearly always the Newton step's, and
    // known before the latitude's series, sine and logarithms are done.
    const double gjettR = (pr - s.psi0) / 2.0, gjettI = dlon / 2.0;
    const double r2Gjett = gjettR * gjettR + gjettI * gjettI;
    const int mGjett = r2Gjett < fram.radius2 ? static_cast<int>(fram.stigning * r2Gjett + fram.basis) : 0;

    // The Newton step against the forward polynomial (motForover), with the
    // general routine's calls: the sine alone for the isometric latitude,
    // the joint sine and cosine for the update.
    const double e = s.eForover;
    const double sl = std::sin(lat);
    double sOppdater = 0.0, cOppdater = 0.0;
    sinusOgCosinus(lat, sOppdater, cOppdater);
    const double psi = 0.5 * (std::log((1.0 + sl) / (1.0 - sl)) + e * std::log((1.0 - e * sl) / (1.0 + e * sl)));
    const double zr = (psi - s.psi0) / 2.0, zi = dlon / 2.0;
    // The squared modulus as the general routine takes it (std::norm, which
    // a library may compute otherwise than the plain sum of squares) only
    // where the two could decide otherwise: near the reach or near the next
    // number of terms.
    double r2Fram = zr * zr + zi * zi;
    const double termer = fram.stigning * r2Fram + fram.basis;
    if (std::fabs(r2Fram - fram.radius2) < 1e-12 || std::fabs(termer - std::round(termer)) < 1e-9)
        r2Fram = std::norm(std::complex<double>(zr, zi));
    if (r2Fram < fram.radius2) {
        // Evaluated with the guessed number of terms, before the right one is
        // known; a wrong guess leaves the point to the general routine.
        const int m = mGjett;
        double qr = C(fram.sist - m - 2), qi = 0.0, dr = 0.0, di = 0.0;
        for (int k = fram.sist - m - 1; k <= fram.sist; ++k) {
            const double dre = (dr * zr - di * zi) + qr;
            di = (dr * zi + di * zr) + qi;
            dr = dre;
            const double re = qr * zr - qi * zi;
            qi = qr * zi + qi * zr;
            qr = re + C(k);
        }
        if (static_cast<int>(fram.stigning * r2Fram + fram.basis) != m)
            return TmComplex(kEurefUtm, 2, c1, c2, r1, r2);
        double dzr = 0.0, dzi = 0.0;
        kvotient(c1 / s.T - qr, (c2 - s.falskOst) / s.T - qi, dr, di, dzr, dzi);
        if (std::isfinite(dzr) && std::isfinite(dzi)) {
            lat += 2.0 * dzr * cOppdater * (1.0 - e * e * sOppdater * sOppdater) / (1.0 - e * e);
            dlon += 2.0 * dzi;
        }
    }
    r1 = lat;
    r2 = dlon;
    return 0;
}

} // namespace rvt
