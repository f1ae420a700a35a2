#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Avvik.h"
#include "ProjReferanse.h"
#include "TmComplex.h"

namespace rvt {
namespace {

using test::kRad;

struct Slag {
    int32_t kind;
    double a, f, k0, falskOst;
};
constexpr Slag kNgo{1, 6377492.0176, 0.003342773181, 1.0, 0.0};
constexpr Slag kEd50{2, 6378388.0, 0.003367003367, 0.9996, 500000.0};
constexpr Slag kEuref{3, 6378137.0, 0.003352810681, 0.9996, 500000.0};

TEST(TmComplex, GivesTheKnownGridCoordinates)
{
    double n = 0, e = 0;
    ASSERT_EQ(TmComplex(kEurefUtm, 1, 60 * kRad, 2 * kRad, n, e), 0);
    EXPECT_NEAR(n, 6653097.435, 0.0005);
    EXPECT_NEAR(e, 611544.042, 0.0005);
    ASSERT_EQ(TmComplex(kNgoAkse, 1, 58 * kRad, 0.0, n, e), 0);
    EXPECT_NEAR(n, 0.0, 0.0001);
    EXPECT_NEAR(e, 0.0, 0.0001);
}

TEST(TmComplex, ReportsBadArguments)
{
    double r1 = 0, r2 = 0;
    EXPECT_EQ(TmComplex(1, 0, 1.0, 0.0, r1, r2), 51);
    EXPECT_EQ(TmComplex(1, 3, 1.0, 0.0, r1, r2), 51);
    EXPECT_EQ(TmComplex(0, 1, 1.0, 0.0, r1, r2), 52);
    EXPECT_EQ(TmComplex(4, 2, 1.0, 0.0, r1, r2), 52);
    EXPECT_EQ(TmComplex(3, 1, 1.5707, 0.0, r1, r2), 53);   // isometric latitude beyond 5
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TmComplex(3, 1, nan, 0.0, r1, r2), 53);
    EXPECT_EQ(TmComplex(3, 2, 7000000.0, inf, r1, r2), 53);
    EXPECT_EQ(TmComplex(1, 2, nan, 0.0, r1, r2), 53);
}

TEST(TmComplex, FarFromTheExpansionPointHandsOverToGaussKruger)
{
    double n = 0, e = 0;
    ASSERT_EQ(TmComplex(kEurefUtm, 1, 78 * kRad, 9 * kRad, n, e), 0);
    double lat = 78 * kRad, dlon = 9 * kRad, gn = 0, ge = 0;
    GaussKruger(kEuref.a, kEuref.f, 0, kEuref.k0, kEuref.falskOst, lat, dlon, gn, ge);
    EXPECT_EQ(n, gn);
    EXPECT_EQ(e, ge);

    // South of the equator: 10 000 000 plus the north of the mirror point.
    double sn = 0, se = 0;
    ASSERT_EQ(TmComplex(kEurefUtm, 1, -78 * kRad, 9 * kRad, sn, se), 0);
    EXPECT_DOUBLE_EQ(sn, 10000000.0 + n);
    EXPECT_EQ(se, e);
    double la = 0, dl = 0;
    ASSERT_EQ(TmComplex(kEurefUtm, 2, sn, se, la, dl), 0);
    EXPECT_NEAR(la / kRad, -78.0, 1e-9);
}

// Geographic to grid and back returns the start within 1e-9 degree where
// the polynomials serve (the way back ends with a Newton step against the
// forward polynomial), and within 1e-11 degree where the closed formulas
// serve both ways.
TEST(TmComplex, RoundTripsReturnTheStart)
{
    struct Tilfelle {
        int32_t kind;
        double latFra, latTil, dlon, toleranse;
    };
    const Tilfelle tilfeller[] = {
        {1, 58.0, 71.0, 1.5, 1e-9}, {2, 56.0, 71.0, 3.0, 1e-9}, {3, 58.0, 72.0, 3.0, 1e-9},
        {1, 20.0, 30.0, 1.0, 1e-11}, {3, 81.0, 84.0, 9.0, 1e-11},
    };
    test::Tilfeldig tilfeldig(7);
    for (const Tilfelle& t : tilfeller) {
        double storst = 0.0;
        for (int i = 0; i < 500; ++i) {
            const double lat = tilfeldig.mellom(t.latFra, t.latTil) * kRad;
            const double dlon = tilfeldig.mellom(-t.dlon, t.dlon) * kRad;
            double n = 0, e = 0, la = 0, dl = 0;
            ASSERT_EQ(TmComplex(t.kind, 1, lat, dlon, n, e), 0);
            ASSERT_EQ(TmComplex(t.kind, 2, n, e, la, dl), 0);
            storst = std::max({storst, std::fabs(la - lat) / kRad, std::fabs(dl - dlon) / kRad});
        }
        EXPECT_LT(storst, t.toleranse) << "kind " << t.kind << " from " << t.latFra;
    }
}

struct ProjTilfelle {
    Slag slag;
    std::string fra;
    std::string til;
    double meridian;   // degrees, in the longitudes of `fra`
    double latFra, latTil, lonFra, lonTil;
};

void sammenlign(const ProjTilfelle& t, test::Tilfeldig& tilfeldig, test::StorstAvvik& fram,
                test::StorstAvvik& tilbake)
{
    const test::ProjReferanse proj(t.fra, t.til);
    for (int i = 0; i < 300; ++i) {
        const double lat = tilfeldig.mellom(t.latFra, t.latTil);
        const double lon = tilfeldig.mellom(t.lonFra, t.lonTil);
        const auto p = proj.forover(lon, lat);
        double n = 0, e = 0;
        ASSERT_EQ(TmComplex(t.slag.kind, 1, lat * kRad, (lon - t.meridian) * kRad, n, e), 0);
        const std::string hvor = t.til + " " + std::to_string(lat) + " " + std::to_string(lon);
        fram.mål(std::hypot(n - p.y, e - p.x), hvor);
        double la = 0, dl = 0;
        ASSERT_EQ(TmComplex(t.slag.kind, 2, p.y, p.x, la, dl), 0);
        tilbake.mål(test::bakkeavstand(lat * kRad, la - lat * kRad, dl - (lon - t.meridian) * kRad), hvor);
    }
}

// PROJ with each grid's own ellipsoid; the NGO1948 axes also against their
// EPSG definitions, whose ellipsoid differs from the library's in the last digits.
TEST(TmComplex, AgreesWithProj)
{
    test::Tilfeldig tilfeldig(11);
    const int offset[8] = {-28, -14, 0, 15, 37, 61, 85, 110};
    const double ngoSyd[8] = {58, 58, 58, 62, 64, 66, 68, 68};
    const double ngoNord[8] = {64, 64, 66, 67, 69, 71, 71.3, 71.3};
    test::StorstAvvik ngoFram, ngoTilbake, ngoEpsgFram, ngoEpsgTilbake;
    for (int akse = 1; akse <= 8; ++akse) {
        const double meridian = offset[akse - 1] / 6.0;
        const std::string tm = "+proj=tmerc +lat_0=58 +lon_0=" + test::tall(meridian) +
                               " +k=1 +x_0=0 +y_0=0 +a=6377492.0176 +rf=" + test::tall(1.0 / 0.003342773181) +
                               " +pm=oslo +units=m +no_defs +type=crs";
        const ProjTilfelle egen{kNgo, "+proj=longlat +a=6377492.0176 +rf=" + test::tall(1.0 / 0.003342773181) +
                                          " +pm=oslo +no_defs +type=crs",
                                tm, meridian, ngoSyd[akse - 1], ngoNord[akse - 1], meridian - 1.5, meridian + 1.5};
        sammenlign(egen, tilfeldig, ngoFram, ngoTilbake);
        const ProjTilfelle epsg{kNgo, "EPSG:4817", "EPSG:" + std::to_string(27390 + akse), meridian,
                                ngoSyd[akse - 1], ngoNord[akse - 1], meridian - 1.5, meridian + 1.5};
        sammenlign(epsg, tilfeldig, ngoEpsgFram, ngoEpsgTilbake);
    }
    test::StorstAvvik ed50Fram, ed50Tilbake, eurefFram, eurefTilbake;
    for (int z = 31; z <= 36; ++z) {
        const double meridian = 6.0 * z - 183.0;
        sammenlign({kEd50, "EPSG:4230", "EPSG:230" + std::to_string(z), meridian, 57.5, 71.5,
                    std::max(4.0, meridian - 4.0), meridian + 4.0},
                   tilfeldig, ed50Fram, ed50Tilbake);
        sammenlign({kEuref, "+proj=longlat +ellps=GRS80 +no_defs +type=crs",
                    "+proj=utm +zone=" + std::to_string(z) + " +a=6378137 +rf=" + test::tall(1.0 / 0.003352810681) +
                        " +units=m +no_defs +type=crs",
                    meridian, 57.5, 71.5, std::max(4.0, meridian - 4.0), meridian + 4.0},
                   tilfeldig, eurefFram, eurefTilbake);
    }
    ngoFram.skriv("NGO1948 axis, geographic to grid");
    ngoTilbake.skriv("NGO1948 axis, grid to geographic");
    ngoEpsgFram.skriv("NGO1948 axis (EPSG ellipsoid), geographic to grid");
    ngoEpsgTilbake.skriv("NGO1948 axis (EPSG ellipsoid), grid to geographic");
    ed50Fram.skriv("ED50 UTM, geographic to grid");
    ed50Tilbake.skriv("ED50 UTM, grid to geographic");
    eurefFram.skriv("EUREF89 UTM by polynomial, geographic to grid");
    eurefTilbake.skriv("EUREF89 UTM by polynomial, grid to geographic");
    EXPECT_LT(ngoFram.verdi, 0.0001) << ngoFram.hvor;
    EXPECT_LT(ngoTilbake.verdi, 0.0001) << ngoTilbake.hvor;
    EXPECT_LT(ed50Fram.verdi, 0.0001) << ed50Fram.hvor;
    EXPECT_LT(ed50Tilbake.verdi, 0.0001) << ed50Tilbake.hvor;
    EXPECT_LT(eurefFram.verdi, 0.0001) << eurefFram.hvor;
    EXPECT_LT(eurefTilbake.verdi, 0.0001) << eurefTilbake.hvor;
}

// Whether the fast EUREF89 UTM inverse of (n, e) gives the general routine's
// status and bits.
bool somGenerell(double n, double e)
{
    double a1 = -1, a2 = -1, b1 = -1, b2 = -1;
    const int32_t sa = TmComplex(kEurefUtm, 2, n, e, a1, a2);
    const int32_t sb = TmInversEurefUtm(n, e, b1, b2);
    EXPECT_EQ(sa, sb) << n << " " << e;
    if (std::isnan(a1) || std::isnan(b1))
        return std::isnan(a1) == std::isnan(b1) && (sa != 0 || a2 == b2);
    return a1 == b1 && a2 == b2;
}

// The fast EUREF89 UTM inverse gives the general routine's bits (so within
// 1e-9 m) over the country and Svalbard in zone 33, at the reach of its
// polynomials and past it, and the same status and outputs for what the
// general routine refuses.
TEST(TmComplex, FastUtmInverseGivesTheGeneralOnesBits)
{
    struct Omrade {
        double latFra, latTil, lonFra, lonTil;   // degrees; zone 33 (15 degrees east)
    };
    const Omrade omrader[] = {{57.5, 71.5, 4.0, 31.5}, {74.0, 81.0, 10.0, 34.0}, {71.0, 84.0, -5.0, 40.0}};
    test::Tilfeldig tilfeldig(33);
    for (const Omrade& o : omrader) {
        int ulike = 0;
        for (int i = 0; i < 100000; ++i) {
            const double lat = tilfeldig.mellom(o.latFra, o.latTil) * kRad;
            const double dlon = (tilfeldig.mellom(o.lonFra, o.lonTil) - 15.0) * kRad;
            double n = 0, e = 0;
            ASSERT_EQ(TmComplex(kEurefUtm, 1, lat, dlon, n, e), 0);
            ulike += somGenerell(n, e) ? 0 : 1;
        }
        EXPECT_EQ(ulike, 0) << "from " << o.latFra << " degrees";
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The south (north beyond 10 000 000), the equator, beyond the isometric
    // reach, far east and west, and what is no number.
    const double kanter[][2] = {{10000000.0 + 6600000.0, 600000.0}, {0.0, 500000.0}, {-100.0, 500000.0},
                                {9900000.0, 500000.0}, {6600000.0, -3000000.0}, {6600000.0, 4000000.0},
                                {nan, 500000.0}, {6600000.0, inf}, {6600000.0, nan}, {inf, 500000.0}};
    for (const auto& k : kanter)
        EXPECT_TRUE(somGenerell(k[0], k[1])) << k[0] << " " << k[1];
}

// The fast inverse evaluates the Newton step with the number of terms its
// own isometric latitude gives, and leaves the point to the general routine
// where the latitude's number proves other. Positions within a few 1e-10 of
// each circle where that number changes (some guessed wrong either way) and
// on both sides of the forward polynomial's reach get the general routine's
// bits too.
TEST(TmComplex, FastUtmInverseGivesTheGeneralOnesBitsWhereTheNewtonStepsTermsChange)
{
    // The forward EUREF89 polynomial's z = ((psi - psi0) + i dlon) / 2, and
    // its number of terms 59 |z|^2 + 11 within |z|^2 < 0.11.
    constexpr double e = 0.08181919103, psi0 = 1.500375911195;
    const auto isometrisk = [&](double lat) {
        const double sl = std::sin(lat);
        return 0.5 * (std::log((1.0 + sl) / (1.0 - sl)) + e * std::log((1.0 - e * sl) / (1.0 + e * sl)));
    };
    const auto bredde = [&](double psi) {
        double fra = 0.0, til = 1.57;
        for (int i = 0; i < 64; ++i)
            (isometrisk((fra + til) / 2.0) < psi ? fra : til) = (fra + til) / 2.0;
        return (fra + til) / 2.0;
    };
    test::Tilfeldig tilfeldig(59);
    for (const double r2 : {1 / 59.0, 2 / 59.0, 3 / 59.0, 4 / 59.0, 5 / 59.0, 6 / 59.0, 0.11}) {
        int ulike = 0;
        for (int i = 0; i < 4000; ++i) {
            const double vinkel = tilfeldig.mellom(0.0, 6.283185307179586);
            const double r = std::sqrt(r2) * (1.0 + tilfeldig.mellom(-2e-10, 2e-10));
            const double lat = bredde(psi0 + 2.0 * r * std::cos(vinkel));
            double n = 0, ost = 0;
            ASSERT_EQ(TmComplex(kEurefUtm, 1, lat, 2.0 * r * std::sin(vinkel), n, ost), 0);
            ulike += somGenerell(n, ost) ? 0 : 1;
        }
        EXPECT_EQ(ulike, 0) << "about |z|^2 = " << r2;
    }
}

} // namespace
} // namespace rvt
