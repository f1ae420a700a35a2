/*
 * Checks the conversion between EUREF89 geographic coordinates, UTM and NTM, first against fixed
 * values and limits, then against PROJ on random positions. In the calls, code 6 is geographic in
 * radians, 7 is UTM and 11 is NTM, with north or latitude before east or longitude. The target
 * zone goes in and out through one variable: 0 asks the routine to choose, another value forces
 * that zone. It must therefore be set again before each call.
 */
#include <gtest/gtest.h>

#include <string>

#include "Avvik.h"
#include "EurefProj.h"
#include "ProjReferanse.h"

namespace rvt {
namespace {

using test::kRad;

TEST(EurefProjTrans, GivesTheKnownGridCoordinates)
{
    int16_t sone = 0;
    double n = 0, e = 0;
    ASSERT_EQ(EurefProjTrans(6, 0, 60 * kRad, 11 * kRad, 7, sone, n, e), 0);
    EXPECT_EQ(sone, 32);
    EXPECT_NEAR(n, 6653097.435, 0.0005);
    EXPECT_NEAR(e, 611544.042, 0.0005);

    sone = 10;
    ASSERT_EQ(EurefProjTrans(6, 0, 58 * kRad, 10.5 * kRad, 11, sone, n, e), 0);
    // 58 N 10.5 E is the origin of NTM zone 10, so the result is just the false north and false
    // east.
    EXPECT_NEAR(n, 1000000.0, 0.0005);
    EXPECT_NEAR(e, 100000.0, 0.0005);

    sone = 0;
    ASSERT_EQ(EurefProjTrans(6, 0, 58 * kRad, 10.5 * kRad, 11, sone, n, e), 0);
    EXPECT_EQ(sone, 10);
}

TEST(EurefProjTrans, ChoosesAndLimitsZones)
{
    // An NTM position of zone 30 lying at 40 degrees east.
    double n = 0, e = 0;
    // Zone 30 has its central meridian at 30.5 degrees, so the point lies 9.5 degrees to the east
    // of it.
    TmForward(6378137, 0.00669437999013, 0.00335281066474, 70 * kRad, (40 - 30.5) * kRad, n, e, 1.0, 1000000.0,
              100000.0);
    // TmForward counts north from the equator while NTM counts from 58 N, so the distance between
    // the two is taken off.
    n -= 6431282.671940234;
    int16_t sone = 0;
    double r1 = 0, r2 = 0;
    ASSERT_EQ(EurefProjTrans(11, 30, n, e, 7, sone, r1, r2), 0);
    // By six-degree strips 40 E belongs to zone 37 (40 / 6 gives 6, plus 31); the choice stops at
    // 36.
    EXPECT_EQ(sone, 36);

    // The western strip of zone 31 is not moved to zone 32 by this routine.
    sone = 0;
    ASSERT_EQ(EurefProjTrans(6, 0, 60 * kRad, 2.5 * kRad, 7, sone, r1, r2), 0);
    EXPECT_EQ(sone, 31);
    sone = 0;
    ASSERT_EQ(EurefProjTrans(6, 0, 69 * kRad, 4.5 * kRad, 11, sone, r1, r2), 0);
    // NTM zones are one degree wide and named by their western edge. 4.5 E would be zone 4 and is
    // raised to 5; 31.5 E below would be 31 and is lowered to 30.
    EXPECT_EQ(sone, 5);
    sone = 0;
    ASSERT_EQ(EurefProjTrans(6, 0, 69 * kRad, 31.5 * kRad, 11, sone, r1, r2), 0);
    EXPECT_EQ(sone, 30);
}

// The comparison is exact on purpose: a trip through geographic coordinates and back would change
// the last digits. The second pair is no realistic NTM position, which shows that the numbers are
// passed through.
TEST(EurefProjTrans, SameZoneReturnsTheInputUntouched)
{
    const double n = 6653097.435, e = 611544.042;
    int16_t sone = 32;
    double r1 = 0, r2 = 0;
    ASSERT_EQ(EurefProjTrans(7, 32, n, e, 7, sone, r1, r2), 0);
    EXPECT_EQ(r1, n);
    EXPECT_EQ(r2, e);
    sone = 12;
    ASSERT_EQ(EurefProjTrans(11, 12, 1234.5, 98765.25, 11, sone, r1, r2), 0);
    EXPECT_EQ(r1, 1234.5);
    EXPECT_EQ(r2, 98765.25);
}

TEST(EurefProjTrans, RefusesLongitudesOutOfReachAndWritesNothing)
{
    struct Tilfelle {
        int16_t fra, fraSone;
        double c1, c2;
        int16_t til, tilSone;
    };
    // The limits themselves are refused, hence the literals for exactly 32 and -9 degrees. In the
    // UTM rows the longitude follows from the grid: zone 37 has its central meridian at 39 E, and
    // an east of 800000 lies 300 km beyond it. Zone 31 has it at 3 E, and 300000 lies 200 km to
    // the west.
    const Tilfelle tilfeller[] = {
        {6, 0, 60 * kRad, 0.5585053606381855, 7, 0},    // exactly 32 degrees
        {6, 0, 60 * kRad, -0.15707963267948966, 6, 0},  // exactly -9 degrees
        {6, 0, 60 * kRad, 3.9 * kRad, 11, 0},    // NTM west of 4 degrees
        {7, 37, 7000000.0, 800000.0, 6, 0},      // UTM that lies east of 32 degrees
        {7, 31, 6653097.0, 300000.0, 11, 0},     // UTM west of 4 degrees toward NTM
    };
    for (const Tilfelle& t : tilfeller) {
        int16_t sone = t.tilSone;
        // Values no successful call would give, so that any write to the results shows.
        double r1 = -1, r2 = -2;
        EXPECT_EQ(EurefProjTrans(t.fra, t.fraSone, t.c1, t.c2, t.til, sone, r1, r2), kStatusUtenforLengde)
            << t.fra << " -> " << t.til << " at " << t.c2;
        EXPECT_EQ(r1, -1);
        EXPECT_EQ(r2, -2);
        EXPECT_EQ(sone, t.tilSone);
    }
}

// An unknown code gives status 0 as well, so the status alone does not tell a caller that a result
// was written.
TEST(EurefProjTrans, IgnoresOtherCodes)
{
    int16_t sone = 0;
    double r1 = -1, r2 = -2;
    EXPECT_EQ(EurefProjTrans(5, 0, 1.0, 0.1, 7, sone, r1, r2), 0);
    EXPECT_EQ(EurefProjTrans(6, 0, 1.0, 0.1, 8, sone, r1, r2), 0);
    EXPECT_EQ(r1, -1);
    EXPECT_EQ(r2, -2);
}

// Geographic to grid and grid to geographic within 0.1 mm of PROJ, on random
// positions over the country in every UTM and NTM zone.
TEST(EurefProjTrans, AgreesWithProj)
{
    test::Tilfeldig tilfeldig;
    test::StorstAvvik utmFram, utmTilbake, ntmFram, ntmTilbake;
    for (int16_t z = 31; z <= 36; ++z) {
        // The codes are EPSG:25831 to EPSG:25836, one for each zone.
        const test::ProjReferanse proj("EPSG:4258", "EPSG:258" + std::to_string(z));
        // Each zone is tried one degree past both edges, cut to the longitudes the routine
        // accepts: zone 32 runs from 5 to 13 E, zone 36 from 29 to 31.9 E.
        const double vest = std::max(4.0, 6.0 * z - 186.0 - 1.0);
        const double ost = std::min(31.9, 6.0 * z - 180.0 + 1.0);
        for (int i = 0; i < 400; ++i) {
            const double lat = tilfeldig.mellom(57.5, 71.5);
            const double lon = tilfeldig.mellom(vest, ost);
            // PROJ is given longitude first here and answers with east in x and north in y.
            const auto p = proj.forover(lon, lat);
            // The zone must be forced, since a position past the edge would otherwise land in the
            // neighbouring zone and be compared with the wrong grid.
            int16_t sone = z;
            double n = 0, e = 0;
            ASSERT_EQ(EurefProjTrans(6, 0, lat * kRad, lon * kRad, 7, sone, n, e), 0);
            const std::string hvor = "zone " + std::to_string(z) + " " + std::to_string(lat) + " " + std::to_string(lon);
            utmFram.mål(std::hypot(n - p.y, e - p.x), hvor);
            sone = 0;
            double la = 0, lo = 0;
            // The way back starts from PROJ's coordinates and not from n and e, so an error in the
            // forward direction cannot cancel one here.
            ASSERT_EQ(EurefProjTrans(7, z, p.y, p.x, 6, sone, la, lo), 0);
            utmTilbake.mål(test::bakkeavstand(lat * kRad, la - lat * kRad, lo - lon * kRad), hvor);
        }
    }
    for (int16_t z = 5; z <= 30; ++z) {
        // NTM zone 5 is EPSG:5105, zone 30 is EPSG:5130.
        const test::ProjReferanse proj("EPSG:4258", "EPSG:" + std::to_string(5100 + z));
        for (int i = 0; i < 60; ++i) {
            const double lat = tilfeldig.mellom(57.5, 71.5);
            // Half a degree past each edge of the zone: zone 10 is tried from 9.5 to 11.5 E.
            const double lon = tilfeldig.mellom(std::max(4.1, z - 0.5), std::min(31.9, z + 1.5));
            const auto p = proj.forover(lon, lat);
            int16_t sone = z;
            double n = 0, e = 0;
            ASSERT_EQ(EurefProjTrans(6, 0, lat * kRad, lon * kRad, 11, sone, n, e), 0);
            const std::string hvor = "zone " + std::to_string(z) + " " + std::to_string(lat) + " " + std::to_string(lon);
            ntmFram.mål(std::hypot(n - p.y, e - p.x), hvor);
            sone = 0;
            double la = 0, lo = 0;
            ASSERT_EQ(EurefProjTrans(11, z, p.y, p.x, 6, sone, la, lo), 0);
            ntmTilbake.mål(test::bakkeavstand(lat * kRad, la - lat * kRad, lo - lon * kRad), hvor);
        }
    }
    utmFram.skriv("EUREF89 geographic to UTM");
    utmTilbake.skriv("EUREF89 UTM to geographic");
    ntmFram.skriv("EUREF89 geographic to NTM");
    ntmTilbake.skriv("EUREF89 NTM to geographic");
    EXPECT_LT(utmFram.verdi, 0.0001) << utmFram.hvor;
    EXPECT_LT(ntmFram.verdi, 0.0001) << ntmFram.hvor;
    EXPECT_LT(utmTilbake.verdi, 0.0001) << utmTilbake.hvor;
    EXPECT_LT(ntmTilbake.verdi, 0.0001) << ntmTilbake.hvor;
}

TEST(EurefProjTrans, MovesBetweenUtmAndNtmAsProjDoes)
{
    test::Tilfeldig tilfeldig(99);
    test::StorstAvvik avvik;
    const test::ProjReferanse utm33Til15("EPSG:25833", "EPSG:5115");
    const test::ProjReferanse ntm15TilUtm34("EPSG:5115", "EPSG:25834");
    for (int i = 0; i < 300; ++i) {
        const double lat = tilfeldig.mellom(60.0, 70.0);
        const double lon = tilfeldig.mellom(14.5, 16.5);
        int16_t sone = 33;
        double n = 0, e = 0;
        ASSERT_EQ(EurefProjTrans(6, 0, lat * kRad, lon * kRad, 7, sone, n, e), 0);
        // PROJ starts from the very grid values the library gets next, so this measures the move
        // between grids and leaves out how n and e were made.
        const auto p = utm33Til15.forover(e, n);
        int16_t tilSone = 15;
        double r1 = 0, r2 = 0;
        ASSERT_EQ(EurefProjTrans(7, 33, n, e, 11, tilSone, r1, r2), 0);
        avvik.mål(std::hypot(r1 - p.y, r2 - p.x), "UTM 33 to NTM 15");
        // The second move starts from the library's NTM result, again the same for both sides. It
        // then overwrites n and e.
        const auto q = ntm15TilUtm34.forover(r2, r1);
        tilSone = 34;
        ASSERT_EQ(EurefProjTrans(11, 15, r1, r2, 7, tilSone, n, e), 0);
        avvik.mål(std::hypot(n - q.y, e - q.x), "NTM 15 to UTM 34");
    }
    avvik.skriv("between UTM and NTM");
    // The library's flattening, 0.00335281066474, is GRS80's cut short.
    EXPECT_LT(avvik.verdi, 0.00015) << avvik.hvor;
}

TEST(TmInverse, UndoesTmForward)
{
    // TmForward takes both e2 and f, TmInverse only f. Deriving e2 from f keeps the two on the
    // same ellipsoid; a rounded e2 would show up as a difference.
    const double a = 6378137.0, f = 0.00335281066474, e2 = f * (2 - f);
    test::Tilfeldig tilfeldig(17);
    for (int i = 0; i < 200; ++i) {
        const double lat = tilfeldig.mellom(57, 72) * kRad, dlon = tilfeldig.mellom(-3.5, 3.5) * kRad;
        double n = 0, e = 0, la = 0, dl = 0;
        TmForward(a, e2, f, lat, dlon, n, e, 0.9996, 0.0, 500000.0);
        TmInverse(a, f, la, dl, n, e, 0.9996, 0.0, 500000.0);
        // 1e-12 radians is about 6 micrometres on the ground.
        EXPECT_NEAR(la, lat, 1e-12);
        EXPECT_NEAR(dl, dlon, 1e-12);
    }
}

} // namespace
} // namespace rvt
