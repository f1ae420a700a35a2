#include "Kollokasjon.h"

#include <cmath>
#include <vector>

namespace rvt {

double kovarians(double d)
{
    const double k = 1.570796327 * d / 0.069;
    return 0.00039 * std::exp(-k) * std::cos(k);
}

void KovMatrise(int32_t m, double lat, double lon, std::span<const double> pktLat,
                std::span<const double> pktLon, std::span<double> vektor, std::span<double> matrise)
{
    // The diagonal, at no distance, is the same for every point.
    const double egen = kovarians(0.0);
    for (int32_t i = 1; i <= m; ++i) {
        const double dp = pktLat[i - 1] - lat;
        const double dl = pktLon[i - 1] - lon;
        vektor[i - 1] = kovarians(std::sqrt(dp * dp + dl * dl));
        matrise[pakket(i, i, m)] = egen;
        for (int32_t j = i + 1; j <= m; ++j) {
            const double ep = pktLat[i - 1] - pktLat[j - 1];
            const double el = pktLon[i - 1] - pktLon[j - 1];
            matrise[pakket(i, j, m)] = kovarians(std::sqrt(ep * ep + el * el));
        }
    }
}

void InvSymMat(int32_t m, std::span<double> A)
{
    constexpr double kLiten = 1e-20;
    // Where each row of the packed triangle starts: (i, j) lies at rad[i] + j.
    std::vector<std::ptrdiff_t> rad(static_cast<std::size_t>(m) + 1);
    for (int32_t i = 1; i <= m; ++i)
        rad[i] = static_cast<std::ptrdiff_t>(pakket(i, i, m)) - i;
    double* const p = A.data();
    auto a = [&](int32_t i, int32_t j) -> double& { return p[rad[i] + j]; };
    // Rows and columns with a vanishing diagonal take no part.
    std::vector<char> med(static_cast<std::size_t>(m) + 1);
    for (int32_t i = 1; i <= m; ++i)
        med[i] = a(i, i) > kLiten;

    // Upper Cholesky factor in place.
    for (int32_t i = 1; i <= m; ++i) {
        if (!med[i])
            continue;
        for (int32_t j = i; j <= m; ++j) {
            if (!med[j])
                continue;
            double sum = a(i, j);
            for (int32_t k = 1; k < i; ++k)
                if (med[k])
                    sum -= a(k, i) * a(k, j);
            a(i, j) = sum;
        }
        const double d = a(i, i) > 0.0 ? std::sqrt(a(i, i)) : 1e-10;
        a(i, i) = d;
        for (int32_t j = i + 1; j <= m; ++j)
            if (med[j])
                a(i, j) /= d;
    }
    for (int32_t i = 1; i <= m; ++i)
        if (med[i])
            a(i, i) = 1.0 / a(i, i);
    // Inverse of the factor by back substitution, row by row.
    for (int32_t i = 1; i <= m; ++i) {
        if (!med[i])
            continue;
        for (int32_t j = i + 1; j <= m; ++j) {
            if (!med[j])
                continue;
            double sum = 0.0;
            for (int32_t k = i; k < j; ++k)
                if (med[k])
                    sum += a(i, k) * a(k, j);
            a(i, j) = -a(j, j) * sum;
        }
    }
    // Inverse of the matrix, each product from values not yet overwritten.
    for (int32_t i = 1; i <= m; ++i) {
        if (!med[i])
            continue;
        for (int32_t j = i; j <= m; ++j) {
            if (!med[j])
                continue;
            double sum = 0.0;
            for (int32_t k = j; k <= m; ++k)
                if (med[k])
                    sum += a(i, k) * a(j, k);
            a(i, j) = sum;
        }
    }
}

Trend KollPredikter(double lat, double lon, std::span<const double> x, std::span<const double> y,
                    std::span<const double> X, std::span<const double> Y, int32_t m, std::span<const double> inv,
                    std::span<double> restLat, std::span<double> restLon, std::span<double> arbeid)
{
    const std::size_t n = static_cast<std::size_t>(m);
    std::span<double> dx = arbeid.subspan(0, n);
    std::span<double> dy = arbeid.subspan(n, n);
    std::span<double> dX = arbeid.subspan(2 * n, n);
    std::span<double> dY = arbeid.subspan(3 * n, n);
    std::span<double> w = arbeid.subspan(4 * n, n);

    double W = 0.0;
    for (int32_t i = 1; i <= m; ++i) {
        double sum = 0.0;
        for (int32_t j = 1; j <= m; ++j)
            sum += i <= j ? inv[pakket(i, j, m)] : inv[pakket(j, i, m)];
        w[i - 1] = sum;
        W += sum;
    }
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
    return {Xm + p * (lat - xm) + q * (lon - ym), Ym - q * (lat - xm) + p * (lon - ym)};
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
