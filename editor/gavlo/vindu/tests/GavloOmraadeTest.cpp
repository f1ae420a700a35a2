/*
 * Checks the functions that build or reshape the area held in a cRegion. A buffer is made around a
 * point as a square or a circle, and several polygons are turned into their convex hull or
 * bounding rectangle. The result replaces the geometry in the region and is read back through
 * GavloTestRing. LagPunktbuffer takes north before east, while the ring gives pairs of east and
 * north.
 */
#include "GavloOmraade.h"
#include "GavloTestRing.h"
#include "cRegion.h"

#include <gtest/gtest.h>
#include <ogr_geometry.h>

#include <cmath>

TEST(GavloOmraade, KvadratRundtPunktHarHjorneneSomPlussMinusRadius)
{
    cRegion region;
    region.koordsys = 22;
    // North 6600000 and east 500000 with radius 100 give east 499900 to 500100, so the side is
    // twice the radius.
    LagPunktbuffer(region, true, 6600000.0, 500000.0, 22, 100);
    auto ring = GavloTestRing(region);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    double minO = 1e300, maksO = -1e300, minN = 1e300, maksN = -1e300;
    for (auto [o, n] : ring) {
        minO = std::min(minO, o), maksO = std::max(maksO, o);
        minN = std::min(minN, n), maksN = std::max(maksN, n);
    }
    EXPECT_DOUBLE_EQ(minO, 499900.0);
    EXPECT_DOUBLE_EQ(maksO, 500100.0);
    EXPECT_DOUBLE_EQ(minN, 6599900.0);
    EXPECT_DOUBLE_EQ(maksN, 6600100.0);
    EXPECT_NEAR(region.HentGeometri()->get_Area(), 200.0 * 200.0, 1e-6);
    EXPECT_EQ(region.koordsys, 22);
}

TEST(GavloOmraade, SirkelHar37PunkterOgStarterRettNord)
{
    cRegion region;
    LagPunktbuffer(region, false, 1000.0, 2000.0, 0, 250);
    auto ring = GavloTestRing(region);
    // 36 steps of 10 degrees, plus the first point repeated to close the ring.
    ASSERT_EQ(ring.size(), 37u);
    EXPECT_NEAR(ring.front().first, 2000.0, 1e-9);
    EXPECT_NEAR(ring.front().second, 1250.0, 1e-9);
    EXPECT_EQ(ring.front(), ring.back());
    for (auto [o, n] : ring)
        EXPECT_NEAR(std::hypot(o - 2000.0, n - 1000.0), 250.0, 1e-6);
    // A second buffer replaces the first.
    LagPunktbuffer(region, true, 0.0, 0.0, 0, 1);
    EXPECT_EQ(region.HentGeometri()->getNumGeometries(), 1);
}

TEST(GavloOmraade, KonveksOgRektangelAvToFlater)
{
    cRegion region;
    OGRGeometry* g = nullptr;
    const char* wkt = "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((20 20,30 20,25 30,20 20)))";
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &g), OGRERR_NONE);
    // createFromWkt hands the geometry to the caller; eier deletes it even if an ASSERT leaves the
    // test early.
    std::unique_ptr<OGRGeometry> eier(g);
    ASSERT_EQ(region.LeggTilGeometri(g), 0);

    GjorKonveks(region);
    ASSERT_EQ(region.HentGeometri()->getNumGeometries(), 1);
    // The square is 100 and the triangle 50; the hull also covers the gap between them.
    EXPECT_GT(region.HentGeometri()->get_Area(), 100.0 + 50.0);

    GjorRektangel(region);
    auto ring = GavloTestRing(region);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(ring[1], std::make_pair(30.0, 0.0));
    EXPECT_EQ(ring[2], std::make_pair(30.0, 30.0));
    EXPECT_EQ(ring[3], std::make_pair(0.0, 30.0));
    EXPECT_NEAR(region.HentGeometri()->get_Area(), 900.0, 1e-9);

    // An empty region must pass through both functions and stay empty.
    cRegion tom;
    GjorKonveks(tom);
    GjorRektangel(tom);
    EXPECT_TRUE(tom.ErTom());
}
