/*
 * Checks GeoCart, which converts in both directions through the same arguments: a latitude of zero
 * on entry asks for cartesian to geodetic, other latitudes for geodetic to cartesian. The tests
 * cover a round trip, a point on the polar axis, the status codes, and the largest deviation from
 * PROJ over random positions. Angles are in radians and lengths in metres.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Avvik.h"
#include "GeoCart.h"
#include "ProjReferanse.h"

namespace rvt {
namespace {

constexpr double kA = 6378137.0;
constexpr double kF = 0.003352810681;

TEST(GeoCart, ConvertsThereAndBack)
{
    double lat = 1.0, lon = 0.2, h = 100.0, x = 0, y = 0, z = 0;
    ASSERT_EQ(GeoCart(kA, kF, lat, lon, h, x, y, z), 0);
    double la = 0.0, lo = 0, ho = 0;
    ASSERT_EQ(GeoCart(kA, kF, la, lo, ho, x, y, z), 0);
    EXPECT_NEAR(la, 1.0, 1e-9);
    EXPECT_NEAR(lo, 0.2, 1e-9);
    EXPECT_NEAR(ho, 100.0, 0.001);
}

TEST(GeoCart, PointOnTheAxisUsesTheFloorOnTheDistance)
{
    // This z is the semi-minor axis, a * (1 - f), so the point is the north pole and the latitude
    // must come out as pi/2. Longitude has no meaning there; the 5 passed in must be replaced by
    // 0.
    double lat = 0.0, lon = 5, h = 0, x = 0, y = 0, z = 6356752.314;
    ASSERT_EQ(GeoCart(kA, kF, lat, lon, h, x, y, z), 0);
    EXPECT_EQ(lon, 0.0);
    EXPECT_NEAR(lat, 1.5707963267948966, 1e-10);
    EXPECT_EQ(x, 0.0);   // the caller's X is not changed
}

TEST(GeoCart, ChecksEllipsoidAndPosition)
{
    struct Tilfelle {
        double a, f, lat, lon;
        int32_t status;
    };
    // With several faults at once the highest code is expected: a bad axis alone gives 61, a bad
    // flattening as well 62, then latitude 1.6 (above pi/2) 63 and longitude 3.2 (above pi) 64.
    const Tilfelle tilfeller[] = {
        {5000000, kF, 1.0, 0.2, 61},     {kA, 0.005, 1.0, 0.2, 62},   {5000000, 0.005, 1.0, 0.2, 62},
        {5000000, 0.005, 1.6, 0.2, 63},  {kA, kF, -1.6, 0.2, 63},     {5000000, 0.005, 1.6, 3.2, 64},
        {kA, kF, 1.0, -3.16, 64},
    };
    for (const Tilfelle& t : tilfeller) {
        // Distinct start values reveal a refused call that writes to, or swaps, the coordinates.
        double lat = t.lat, lon = t.lon, h = 0, x = -1, y = -2, z = -3;
        EXPECT_EQ(GeoCart(t.a, t.f, lat, lon, h, x, y, z), t.status) << t.a << " " << t.f << " " << t.lat;
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -2);
        EXPECT_EQ(z, -3);
    }
    // The cartesian direction writes its result even with a bad ellipsoid.
    double lat = 0, lon = 0, h = 0, x = 3000000, y = 500000, z = 5500000;
    EXPECT_EQ(GeoCart(5000000, kF, lat, lon, h, x, y, z), 61);
    EXPECT_NE(lat, 0.0);
}

TEST(GeoCart, AgreesWithProj)
{
    const test::ProjReferanse proj("+proj=cart +a=6378137 +rf=" + test::tall(1.0 / kF));
    test::Tilfeldig tilfeldig(3);
    test::StorstAvvik fram, tilbake;
    for (int i = 0; i < 2000; ++i) {
        const double lat = tilfeldig.mellom(55, 82) * test::kRad;
        const double lon = tilfeldig.mellom(-10, 35) * test::kRad;
        const double h = tilfeldig.mellom(-100, 2500);
        const auto p = proj.forover(lon, lat, h);
        double la = lat, lo = lon, ho = h, x = 0, y = 0, z = 0;
        ASSERT_EQ(GeoCart(kA, kF, la, lo, ho, x, y, z), 0);
        fram.mål(std::hypot(x - p.x, y - p.y, z - p.z), "");
        // Resetting the latitude alone turns the next call round, with x, y and z from the call
        // above as its input.
        la = 0;
        ASSERT_EQ(GeoCart(kA, kF, la, lo, ho, x, y, z), 0);
        // Takes the larger of the position error and the height error, so one limit covers both.
        tilbake.mål(std::max(test::bakkeavstand(lat, la - lat, lo - lon), std::fabs(ho - h)), "");
    }
    // EUREF89 geographic with height to EUREF89 cartesian as EPSG defines them.
    const test::ProjReferanse epsg("EPSG:4937", "EPSG:4936");
    for (int i = 0; i < 500; ++i) {
        const double lat = tilfeldig.mellom(57, 72), lon = tilfeldig.mellom(4, 32), h = tilfeldig.mellom(0, 2000);
        // The EPSG transformation is given degrees, unlike the +proj=cart one above, so only
        // GeoCart's arguments are multiplied by kRad.
        const auto p = epsg.forover(lon, lat, h);
        double la = lat * test::kRad, lo = lon * test::kRad, ho = h, x = 0, y = 0, z = 0;
        ASSERT_EQ(GeoCart(kA, kF, la, lo, ho, x, y, z), 0);
        fram.mål(std::hypot(x - p.x, y - p.y, z - p.z), "EPSG:4936");
    }
    fram.skriv("geodetic to cartesian");
    tilbake.skriv("cartesian to geodetic (one Bowring step)");
    // fram has gathered both loops, so this limit of 0.1 mm holds for the EPSG comparison too.
    EXPECT_LT(fram.verdi, 0.0001);
    EXPECT_LT(tilbake.verdi, 0.001);
}

} // namespace
} // namespace rvt
