#include "Kollokasjon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rvt {

double kovarians(double d)
{
    const double k = 1.570796327 * d / 0.069;
    return 0.00039 * std::exp(-k) * std::cos(k);
}

void KovVektor(int32_t m, double lat, double lon, std::span<const double> pktLat, std::span<const double> pktLon,
               std::span<double> vektor)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i) {
        const double dp = pktLat[i] - lat;
        const double dl = pktLon[i] - lon;
        vektor[i] = kovarians(std::sqrt(dp * dp + dl * dl));
    }
}

void KovTett(int32_t m, std::span<const double> pktLat, std::span<const double> pktLon, std::span<double> matrise)
{
    // The diagonal, at no distance, is the same for every point.
    const double egen = kovarians(0.0);
    const std::size_t n = static_cast<std::size_t>(m);
    // The distances first, then their covariances: the square roots need
    // not wait for the exponentials.
    for (std::size_t i = 0; i < n; ++i) {
        double* const rad = matrise.data() + i * n;
        for (std::size_t j = i + 1; j < n; ++j) {
            const double ep = pktLat[i] - pktLat[j];
            const double el = pktLon[i] - pktLon[j];
            rad[j] = std::sqrt(ep * ep + el * el);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        double* const rad = matrise.data() + i * n;
        rad[i] = egen;
        for (std::size_t j = i + 1; j < n; ++j)
            rad[j] = kovarians(rad[j]);
    }
}

void KovMatrise(int32_t m, double lat, double lon, std::span<const double> pktLat,
                std::span<const double> pktLon, std::span<double> vektor, std::span<double> matrise)
{
    KovVektor(m, lat, lon, pktLat, pktLon, vektor);
    const std::size_t n = static_cast<std::size_t>(m);
    std::vector<double> tett(n * n);
    KovTett(m, pktLat, pktLon, tett);
    for (int32_t i = 1; i <= m; ++i)
        for (int32_t j = i; j <= m; ++j)
            matrise[pakket(i, j, m)] = tett[static_cast<std::size_t>(i - 1) * n + static_cast<std::size_t>(j - 1)];
}

namespace {

// Two doubles side by side: each lane does what the scalar formula does to
// its element, in the same order, so the values are the same.
using Par = double __attribute__((vector_size(16)));

Par hentPar(const double* p)
{
    Par v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void leggPar(double* p, Par v) { std::memcpy(p, &v, sizeof v); }

Par begge(double v) { return Par{v, v}; }

// Rows padded to whole pairs.
std::size_t parBredde(std::size_t n) { return (n + 1) & ~std::size_t{1}; }

// Work storage of invSymTrinnvis.
std::size_t trinnvisArbeid(std::size_t n)
{
    const std::size_t P = parBredde(n);
    return 3 * P * P;
}

// Each step k updates every row it concerns, a pair of columns at a time:
// the rows are independent of each other within the step, and every element
// still receives its products one by one in the order of the plain formula.
// A pair may reach places left of what a step needs (the lower triangle, or
// an element already final); nothing reads such a place afterwards.
void invSymTrinnvis(std::size_t n, std::span<double> matrise, double* const a)
{
    const std::size_t P = parBredde(n);
    double* const sum = a + P * P;            // a row of sums for each row
    double* const kolonne = sum + P * P;      // the factor's inverse by columns
    std::fill(a, a + trinnvisArbeid(n), 0.0);
    const auto rad = [P](double* p, std::size_t i) { return p + i * P; };
    const auto par = [](std::size_t j) { return j & ~std::size_t{1}; };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            rad(a, i)[j] = matrise[i * n + j];

    // Upper Cholesky factor in place: row k is final once every row above
    // it has been taken off; then it is taken off the rows below.
    for (std::size_t k = 0; k < n; ++k) {
        double* const rk = rad(a, k);
        const double d = rk[k] > 0.0 ? std::sqrt(rk[k]) : 1e-10;
        const Par dd = begge(d);
        for (std::size_t j = par(k); j < P; j += 2)
            leggPar(rk + j, hentPar(rk + j) / dd);
        rk[k] = d;
        for (std::size_t i = k + 1; i < n; ++i) {
            double* const ri = rad(a, i);
            const Par f = begge(rk[i]);
            for (std::size_t j = par(k + 1); j < P; j += 2)
                leggPar(ri + j, hentPar(ri + j) - f * hentPar(rk + j));
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        rad(a, i)[i] = 1.0 / rad(a, i)[i];
    // Inverse of the factor by back substitution, column by column: element
    // (i, k) is final once the columns before k have added their products.
    for (std::size_t k = 0; k < n; ++k) {
        const double* const rk = rad(a, k);
        for (std::size_t i = 0; i < k; ++i)
            rad(a, i)[k] = -rk[k] * rad(sum, i)[k];
        for (std::size_t i = 0; i <= k; ++i) {
            double* const si = rad(sum, i);
            const Par f = begge(rad(a, i)[k]);
            for (std::size_t j = par(k + 1); j < P; j += 2)
                leggPar(si + j, hentPar(si + j) + f * hentPar(rk + j));
        }
    }
    // Inverse of the matrix from the factor's inverse and its columns:
    // element (i, j) sums the products of columns j to m.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = i; k < n; ++k)
            rad(kolonne, k)[i] = rad(a, i)[k];
    std::fill(sum, sum + P * P, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double* const kk = rad(kolonne, k);
        // Exactly the columns up to k: whole pairs, then k alone when it
        // begins a pair.
        const std::size_t hele = par(k + 1);
        for (std::size_t i = 0; i <= k; ++i) {
            double* const si = rad(sum, i);
            const double fi = rad(a, i)[k];
            const Par f = begge(fi);
            for (std::size_t j = 0; j < hele; j += 2)
                leggPar(si + j, hentPar(si + j) + f * hentPar(kk + j));
            if (hele == k)
                si[k] += fi * kk[k];
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j) {
            matrise[i * n + j] = rad(sum, i)[j];
            matrise[j * n + i] = rad(sum, i)[j];
        }
}

// Blocks of eight columns, four pairs, held while a row's or a column's
// products are summed over k.
constexpr std::size_t kBlokk = 8;
std::size_t blokkBredde(std::size_t n) { return (n + kBlokk - 1) & ~(kBlokk - 1); }

struct Sumblokk {
    Par a = {}, b = {}, c = {}, d = {};
    static Sumblokk hent(const double* p) { return {hentPar(p), hentPar(p + 2), hentPar(p + 4), hentPar(p + 6)}; }
    void legg(double* p) const
    {
        leggPar(p, a);
        leggPar(p + 2, b);
        leggPar(p + 4, c);
        leggPar(p + 6, d);
    }
    // Each sum plus (or less) its product with f, the factors in the order
    // the plain formula writes them.
    void pluss(Par f, const double* p)
    {
        a = a + f * hentPar(p);
        b = b + f * hentPar(p + 2);
        c = c + f * hentPar(p + 4);
        d = d + f * hentPar(p + 6);
    }
    void pluss(const double* p, Par f)
    {
        a = a + hentPar(p) * f;
        b = b + hentPar(p + 2) * f;
        c = c + hentPar(p + 4) * f;
        d = d + hentPar(p + 6) * f;
    }
    void minus(Par f, const double* p)
    {
        a = a - f * hentPar(p);
        b = b - f * hentPar(p + 2);
        c = c - f * hentPar(p + 4);
        d = d - f * hentPar(p + 6);
    }
};

std::size_t blokkvisArbeid(std::size_t n)
{
    const std::size_t P = blokkBredde(n);
    return 2 * P * P + kBlokk;
}

// Whether the rows hold only numbers (`antall` a whole number of blocks):
// x - x is 0 for a number and not a number for the rest.
bool endelig(const double* a, std::size_t antall)
{
    Sumblokk sum;
    for (std::size_t j = 0; j < antall; j += kBlokk) {
        const Sumblokk x = Sumblokk::hent(a + j);
        sum.a = sum.a + (x.a - x.a);
        sum.b = sum.b + (x.b - x.b);
        sum.c = sum.c + (x.c - x.c);
        sum.d = sum.d + (x.d - x.d);
    }
    const Par alt = (sum.a + sum.b) + (sum.c + sum.d);
    return alt[0] == 0.0 && alt[1] == 0.0;
}

// The same inverse with every sum held in registers: a block starts where
// its first element's sum starts, and the elements whose sums start later
// take products with a zero of the factor or its inverse until then. Those
// add nothing to a sum that is still zero as long as the other factor is a
// number, so the factor and its inverse are checked: false, with the matrix
// untouched, where either is not finite.
bool invSymBlokkvis(std::size_t n, std::span<double> matrise, double* const arbeid)
{
    const std::size_t P = blokkBredde(n);
    double* const R = arbeid;               // the factor, row by row
    double* const U = R + P * P;            // its inverse, column by column
    double* const blokk = U + P * P;        // the sums of a block
    // The inverse's zeros below the diagonal take part in the sums; the
    // factor's lower triangle reaches only places nothing reads, but is
    // checked with the rest, so it starts from zeros too.
    std::fill(R, U + P * P, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            R[i * P + j] = matrise[i * n + j];

    // Upper Cholesky factor, row by row: each element less the products of
    // the rows above.
    for (std::size_t i = 0; i < n; ++i) {
        double* const ri = R + i * P;
        for (std::size_t jb = i & ~(kBlokk - 1); jb < P; jb += kBlokk) {
            Sumblokk sum = Sumblokk::hent(ri + jb);
            for (std::size_t k = 0; k < i; ++k)
                sum.minus(begge(R[k * P + i]), R + k * P + jb);
            sum.legg(ri + jb);
        }
        const double d = ri[i] > 0.0 ? std::sqrt(ri[i]) : 1e-10;
        const Par dd = begge(d);
        for (std::size_t j = (i + 1) & ~std::size_t{1}; j < n; j += 2)
            leggPar(ri + j, hentPar(ri + j) / dd);
        ri[i] = d;
    }
    if (!endelig(R, n * P))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        R[i * P + i] = 1.0 / R[i * P + i];
        U[i * P + i] = R[i * P + i];
    }
    // Its inverse, column by column: element (i, j) from the column's
    // elements below the diagonal and the factor's column j.
    for (std::size_t j = 1; j < n; ++j)
        for (std::size_t ib = 0; ib < j; ib += kBlokk) {
            Sumblokk sum;
            for (std::size_t k = ib; k < j; ++k)
                sum.pluss(U + k * P + ib, begge(R[k * P + j]));
            sum.legg(blokk);
            for (std::size_t i = ib; i < std::min(ib + kBlokk, j); ++i)
                U[j * P + i] = -R[j * P + j] * blokk[i - ib];
        }
    if (!endelig(U, n * P))
        return false;
    // The inverse of the matrix, row by row: element (i, j) sums the
    // products of row i and row j of the factor's inverse from column j on.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t jb = i & ~(kBlokk - 1); jb < n; jb += kBlokk) {
            Sumblokk sum;
            for (std::size_t k = std::max(i, jb); k < n; ++k)
                sum.pluss(begge(U[k * P + i]), U + k * P + jb);
            sum.legg(blokk);
            for (std::size_t j = std::max(i, jb); j < std::min(jb + kBlokk, n); ++j) {
                matrise[i * n + j] = blokk[j - jb];
                matrise[j * n + i] = blokk[j - jb];
            }
        }
    return true;
}

} // namespace

std::size_t invSymTettArbeid(int32_t m)
{
    const std::size_t n = static_cast<std::size_t>(m);
    return std::max(trinnvisArbeid(n), blokkvisArbeid(n));
}

void InvSymTett(int32_t m, std::span<double> matrise, std::span<double> arbeid)
{
    const std::size_t n = static_cast<std::size_t>(m);
    if (!invSymBlokkvis(n, matrise, arbeid.data()))
        invSymTrinnvis(n, matrise, arbeid.data());
}

void InvSymMat(int32_t m, std::span<double> A)
{
    constexpr double kLiten = 1e-20;
    // Rows and columns with a vanishing diagonal take no part: the others are
    // inverted as a full matrix of their own.
    std::vector<int32_t> med;
    for (int32_t i = 1; i <= m; ++i)
        if (A[pakket(i, i, m)] > kLiten)
            med.push_back(i);
    const std::size_t n = med.size();
    std::vector<double> tett(n * n), arbeid(invSymTettArbeid(static_cast<int32_t>(n)));
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a; b < n; ++b)
            tett[a * n + b] = A[pakket(med[a], med[b], m)];
    InvSymTett(static_cast<int32_t>(n), tett, arbeid);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a; b < n; ++b)
            A[pakket(med[a], med[b], m)] = tett[a * n + b];
}

void symProdukt(int32_t m, std::span<const double> A, std::span<const double> v, std::span<double> ut)
{
    // By columns (the rows of a symmetric matrix), so that the elements are
    // summed side by side, a pair at a time.
    const std::size_t n = static_cast<std::size_t>(m), par = n & ~std::size_t{1};
    for (std::size_t i = 0; i < n; ++i)
        ut[i] = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double* const kolonne = A.data() + j * n;
        const double vj = v[j];
        const Par f = begge(vj);
        for (std::size_t i = 0; i < par; i += 2)
            leggPar(ut.data() + i, hentPar(ut.data() + i) + hentPar(kolonne + i) * f);
        if (par < n)
            ut[par] += kolonne[par] * vj;
    }
}

Plan KollPlan(std::span<const double> x, std::span<const double> y, std::span<const double> X,
              std::span<const double> Y, int32_t m, std::span<const double> w, std::span<double> restLat,
              std::span<double> restLon, std::span<double> arbeid)
{
    const std::size_t n = static_cast<std::size_t>(m);
    std::span<double> dx = arbeid.subspan(0, n);
    std::span<double> dy = arbeid.subspan(n, n);
    std::span<double> dX = arbeid.subspan(2 * n, n);
    std::span<double> dY = arbeid.subspan(3 * n, n);

    double W = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        W += w[i];
    double xm = 0.0, ym = 0.0, Xm = 0.0, Ym = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        xm += w[i] * x[i];
        ym += w[i] * y[i];
        Xm += w[i] * X[i];
        Ym += w[i] * Y[i];
    }
    xm /= W;
    ym /= W;
    Xm /= W;
    Ym /= W;
    double S = 0.0, P = 0.0, Q = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        dx[i] = x[i] - xm;
        dy[i] = y[i] - ym;
        dX[i] = X[i] - Xm;
        dY[i] = Y[i] - Ym;
        S += w[i] * (dx[i] * dx[i] + dy[i] * dy[i]);
        P += w[i] * (dx[i] * dX[i] + dy[i] * dY[i]);
        Q += w[i] * (dX[i] * dy[i] - dx[i] * dY[i]);
    }
    const double p = P / S;
    const double q = Q / S;
    for (std::size_t i = 0; i < n; ++i) {
        restLat[i] = dX[i] - p * dx[i] - q * dy[i];
        restLon[i] = dY[i] + q * dx[i] - p * dy[i];
    }
    return {xm, ym, Xm, Ym, p, q};
}

Trend planVerdi(const Plan& plan, double lat, double lon)
{
    const auto& [xm, ym, Xm, Ym, p, q] = plan;
    return {Xm + p * (lat - xm) + q * (lon - ym), Ym - q * (lat - xm) + p * (lon - ym)};
}

Trend KollPredikter(double lat, double lon, std::span<const double> x, std::span<const double> y,
                    std::span<const double> X, std::span<const double> Y, int32_t m, std::span<const double> inv,
                    std::span<double> restLat, std::span<double> restLon, std::span<double> arbeid)
{
    // The weights are the row sums of the full inverse.
    const std::size_t n = static_cast<std::size_t>(m);
    std::vector<double> tett(n * n);
    for (int32_t i = 1; i <= m; ++i)
        for (int32_t j = 1; j <= m; ++j)
            tett[static_cast<std::size_t>(i - 1) * n + static_cast<std::size_t>(j - 1)] =
                i <= j ? inv[pakket(i, j, m)] : inv[pakket(j, i, m)];
    const std::vector<double> en(n, 1.0);
    const std::span<double> w = arbeid.subspan(4 * n, n);
    symProdukt(m, tett, en, w);
    return planVerdi(KollPlan(x, y, X, Y, m, w, restLat, restLon, arbeid), lat, lon);
}

void HelmertNgoEuref(int32_t retning, double xyz[3])
{
    constexpr double cr1 = 0.99999999926866, sr1 = 3.824499999067663e-05;
    constexpr double cr2 = 0.9999999999999709, sr2 = 2.4099999999999767e-07;
    constexpr double cr3 = 0.9999999994865589, sr3 = 3.20449999945156e-05;
    constexpr double skala = 1.000006205;
    constexpr double tx = 278.2869873046875, ty = 93.0479965209961, tz = 474.47100830078125;
    const double X = xyz[0], Y = xyz[1], Z = xyz[2];
    if (retning == 0) {
        const double Z1 = sr1 * Y + cr1 * Z;
        const double Y1 = cr1 * Y - sr1 * Z;
        const double X2 = cr2 * X + sr2 * Z1;
        const double Z2 = -sr2 * X + cr2 * Z1;
        const double X3 = cr3 * X2 + sr3 * Y1;
        const double Y3 = -sr3 * X2 + cr3 * Y1;
        xyz[0] = skala * X3 + tx;
        xyz[1] = skala * Y3 + ty;
        xyz[2] = skala * Z2 + tz;
    } else if (retning == 1) {
        const double X0 = (X - tx) / skala, Y0 = (Y - ty) / skala, Z0 = (Z - tz) / skala;
        const double X1 = cr3 * X0 - sr3 * Y0;
        const double Y1 = sr3 * X0 + cr3 * Y0;
        const double X2 = cr2 * X1 - sr2 * Z0;
        const double Z1 = sr2 * X1 + cr2 * Z0;
        const double Y2 = cr1 * Y1 + sr1 * Z1;
        const double Z2 = -sr1 * Y1 + cr1 * Z1;
        xyz[0] = X2;
        xyz[1] = Y2;
        xyz[2] = Z2;
    }
}

} // namespace rvt
