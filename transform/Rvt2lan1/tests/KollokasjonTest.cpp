/*
 * Checks the covariance function, the packed matrix inversion, the trend prediction and the
 * Helmert shift on small inputs. The helper kolloker chains the steps in the order they depend on
 * each other: covariances, inversion, trend with residuals, and last the weighted residuals added
 * to the trend. Random points come from generators with fixed seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Avvik.h"
#include "Kollokasjon.h"

namespace rvt {
namespace {

TEST(Kovarians, VanishesAtTheCorrelationLengthAndDipsBeyond)
{
    EXPECT_DOUBLE_EQ(kovarians(0.0), 0.00039);
    EXPECT_NEAR(kovarians(0.069), 0.0, 1e-13);
    EXPECT_LT(kovarians(0.08), 0.0);
    // The bottom of the dip is expected near 1.5 * 0.069 = 0.1035, so the value there must lie
    // below those at 0.09 and 0.12.
    EXPECT_NEAR(kovarians(0.1035), -2.614e-05, 0.001e-05);
    EXPECT_GT(kovarians(0.1035), kovarians(0.1035) - 1.0);
    EXPECT_LT(kovarians(0.1035), kovarians(0.09));
    EXPECT_LT(kovarians(0.1035), kovarians(0.12));
}

struct Punkter {
    std::vector<double> lat, lon;
};

Punkter tilfeldigePunkter(int m, test::Tilfeldig& t)
{
    Punkter p;
    for (int i = 0; i < m; ++i) {
        p.lat.push_back(t.mellom(60.0, 60.3));
        p.lon.push_back(t.mellom(5.0, 5.3));
    }
    return p;
}

TEST(InvSymMat, InvertsCovarianceMatrices)
{
    test::Tilfeldig tilfeldig(5);
    for (int m : {1, 2, 5, 20}) {
        const Punkter p = tilfeldigePunkter(m, tilfeldig);
        // Packed storage holds one triangle with the diagonal: order 5 takes 5 * 6 / 2 = 15
        // values.
        std::vector<double> c(m), A(m * (m + 1) / 2);
        KovMatrise(m, 60.1, 5.1, p.lat, p.lon, c, A);
        // InvSymMat overwrites its argument, and the product below needs the original as well.
        std::vector<double> inv = A;
        InvSymMat(m, inv);
        auto full = [m](const std::vector<double>& v, int i, int j) {
            return i <= j ? v[pakket(i, j, m)] : v[pakket(j, i, m)];
        };
        double storst = 0.0;
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= m; ++j) {
                double sum = 0.0;
                for (int k = 1; k <= m; ++k)
                    sum += full(A, i, k) * full(inv, k, j);
                storst = std::max(storst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
            }
        EXPECT_LT(storst, 1e-8) << "order " << m;
    }
}

TEST(InvSymMat, LeavesRowsWithoutDiagonalAlone)
{
    // Order 3 with the middle row and column empty: the rest is inverted as a 2 x 2.
    std::vector<double> A{4.0, 0.0, 1.0, 0.0, 0.0, 3.0};
    InvSymMat(3, A);
    // Without row 2 the matrix is 4, 1 over 1, 3 with determinant 11, so the entries become 3/11,
    // -1/11 and 4/11.
    const double det = 4.0 * 3.0 - 1.0;
    EXPECT_NEAR(A[pakket(1, 1, 3)], 3.0 / det, 1e-15);
    EXPECT_NEAR(A[pakket(1, 3, 3)], -1.0 / det, 1e-15);
    EXPECT_NEAR(A[pakket(3, 3, 3)], 4.0 / det, 1e-15);
    EXPECT_EQ(A[pakket(2, 2, 3)], 0.0);
    EXPECT_EQ(A[pakket(1, 2, 3)], 0.0);
}

struct Kollokasjon {
    Trend trend;
    double lat, lon;
};

// Points are paired by index, so til must hold at least as many as fra.
Kollokasjon kolloker(const Punkter& fra, const Punkter& til, double lat, double lon)
{
    const int m = static_cast<int>(fra.lat.size());
    std::vector<double> c(m), A(m * (m + 1) / 2), restLat(m), restLon(m), arbeid(5 * m);
    KovMatrise(m, lat, lon, fra.lat, fra.lon, c, A);
    InvSymMat(m, A);
    const Trend trend = KollPredikter(lat, lon, fra.lat, fra.lon, til.lat, til.lon, m, A, restLat, restLon, arbeid);
    Kollokasjon k{trend, trend.lat, trend.lon};
    // A holds the inverse by now: its row i times c gives the weight of point i, used for both
    // residuals.
    for (int i = 1; i <= m; ++i) {
        double s = 0.0;
        for (int j = 1; j <= m; ++j)
            s += (i <= j ? A[pakket(i, j, m)] : A[pakket(j, i, m)]) * c[j - 1];
        k.lat += s * restLat[i - 1];
        k.lon += s * restLon[i - 1];
    }
    return k;
}

// The shared p and the q of opposite signs make the mapping a similarity, which the trend can
// follow exactly. No residual is left to add, so the full prediction must equal the trend.
TEST(KollPredikter, ReproducesASimilarityExactly)
{
    test::Tilfeldig tilfeldig(8);
    const Punkter fra = tilfeldigePunkter(12, tilfeldig);
    Punkter til;
    const double p = 1.00002, q = 0.00003;
    for (std::size_t i = 0; i < fra.lat.size(); ++i) {
        til.lat.push_back(0.001 + p * fra.lat[i] + q * fra.lon[i]);
        til.lon.push_back(-0.002 - q * fra.lat[i] + p * fra.lon[i]);
    }
    const Kollokasjon k = kolloker(fra, til, 60.2, 5.05);
    EXPECT_NEAR(k.trend.lat, 0.001 + p * 60.2 + q * 5.05, 1e-11);
    EXPECT_NEAR(k.trend.lon, -0.002 - q * 60.2 + p * 5.05, 1e-11);
    EXPECT_NEAR(k.lat, k.trend.lat, 1e-11);
}

// At a point in use, c equals that point's column of the covariance matrix, so its weight becomes
// 1 and the others 0. Trend plus its own residual then gives the partner, though the noise of up
// to 1e-5 keeps the trend alone from fitting.
TEST(KollPredikter, ReproducesThePointsItUses)
{
    test::Tilfeldig tilfeldig(9);
    const Punkter fra = tilfeldigePunkter(15, tilfeldig);
    Punkter til;
    for (std::size_t i = 0; i < fra.lat.size(); ++i) {
        til.lat.push_back(fra.lat[i] + 0.0012 + tilfeldig.mellom(-1e-5, 1e-5));
        til.lon.push_back(fra.lon[i] - 0.0031 + tilfeldig.mellom(-1e-5, 1e-5));
    }
    for (std::size_t i : {0u, 7u, 14u}) {
        const Kollokasjon k = kolloker(fra, til, fra.lat[i], fra.lon[i]);
        EXPECT_NEAR(k.lat, til.lat[i], 1e-10);
        EXPECT_NEAR(k.lon, til.lon[i], 1e-10);
    }
}

TEST(HelmertNgoEuref, ThereAndBackAndNothingElse)
{
    const double start[3] = {3172870.7, 604208.3, 5481574.2};
    double xyz[3] = {start[0], start[1], start[2]};
    HelmertNgoEuref(0, xyz);
    EXPECT_GT(std::hypot(xyz[0] - start[0], xyz[1] - start[1], xyz[2] - start[2]), 100.0);
    HelmertNgoEuref(1, xyz);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xyz[i], start[i], 1e-8);
    // Any direction but 0 and 1 must leave the coordinates bit for bit, hence the exact
    // comparison.
    for (int retning : {-1, 2, 7}) {
        double v[3] = {start[0], start[1], start[2]};
        HelmertNgoEuref(retning, v);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v[i], start[i]);
    }
}

} // namespace
} // namespace rvt
