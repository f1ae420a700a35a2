/*
 * Compares ZoneShift, UtmZoneAdjust and NgoUtmEd50 with fixed values, with PROJ and with their own
 * way back. The routines take north before east and hand back north, east and a status through
 * references, while PROJ takes and gives east (x) before north (y). Some calls leave the status
 * alone when they succeed, so each test sets a start value that shows whether it was written.
 * Random points are judged by their largest deviation in metres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Avvik.h"
#include "ProjReferanse.h"
#include "ZoneShift.h"

namespace rvt {
namespace {

TEST(ZoneShift, Ed50ZonesByTheNeighbourPolynomial)
{
    double n = 0, e = 0;
    int32_t status = 0;
    // Zone 32 to 33 with an easting of 700000, 200 km east of the first central meridian, lands at
    // 396930, about 103 km west of the next one.
    ZoneShift(32, 33, 7000000.0, 700000.0, n, e, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(n, 6995470.705, 0.0015);
    EXPECT_NEAR(e, 396929.815, 0.0015);

    // PROJ on the EPSG definitions of the two zones.
    const test::ProjReferanse proj("EPSG:23032", "EPSG:23033");
    // East goes in first here, the reverse of the ZoneShift call, so n is held against p.y and e
    // against p.x.
    const auto p = proj.forover(700000.0, 7000000.0);
    EXPECT_NEAR(n, p.y, 0.0015);
    EXPECT_NEAR(e, p.x, 0.0015);

    // And back again.
    double n2 = 0, e2 = 0;
    ZoneShift(33, 32, n, e, n2, e2, status);
    EXPECT_EQ(status, 0);
    // The allowance is twice that of one shift, since the errors of both directions can add up.
    EXPECT_NEAR(n2, 7000000.0, 0.003);
    EXPECT_NEAR(e2, 700000.0, 0.003);
}

// Every grid kind, through the neighbour polynomials and through geographic
// coordinates, against PROJ on the EPSG definitions.
TEST(ZoneShift, AgreesWithProjOnEveryGrid)
{
    struct Tilfelle {
        const char* hva;
        int32_t fra, til;           // as the routine takes them
        std::string epsgFra, epsgTil;
        double nordFra, nordTil, ostFra, ostTil;
        double toleranse;           // metres
    };
    // Numbers 1 to 8 are NGO1948 axes, a plain zone number is ED50 and 100 plus the zone is
    // EUREF89, so 132 goes with EPSG:25832. A new row must keep the two numbers and the two EPSG
    // codes in step. The rows 2-5 and 31-33 pair grids that are not neighbours.
    const Tilfelle tilfeller[] = {
        // NGO1948 axes: PROJ's semi-major axis differs by 0.4 mm.
        // NGO1948 axes where the neighbours meet on land (the five-term
        // polynomials lose accuracy toward the ends of their north ranges);
        // PROJ's semi-major axis differs by 0.4 mm.
        {"NGO axes 1-2", 1, 2, "EPSG:27391", "EPSG:27392", 0, 800000, 20000, 110000, 0.005},
        {"NGO axes 3-4", 3, 4, "EPSG:27393", "EPSG:27394", 200000, 1000000, 20000, 110000, 0.005},
        {"NGO axes 5-6", 5, 6, "EPSG:27395", "EPSG:27396", 900000, 1500000, 20000, 110000, 0.005},
        {"NGO axes 8-7", 8, 7, "EPSG:27398", "EPSG:27397", 1100000, 1500000, -110000, -20000, 0.005},
        {"NGO axes 2-5", 2, 5, "EPSG:27392", "EPSG:27395", 700000, 800000, 300000, 400000, 0.003},
        {"ED50 32-33", 32, 33, "EPSG:23032", "EPSG:23033", 6500000, 7800000, 600000, 750000, 0.003},
        {"ED50 35-34", 35, 34, "EPSG:23035", "EPSG:23034", 7600000, 7900000, 300000, 420000, 0.003},
        {"ED50 31-33", 31, 33, "EPSG:23031", "EPSG:23033", 6500000, 6700000, 650000, 700000, 0.001},
        {"EUREF89 132-133", 132, 133, "EPSG:25832", "EPSG:25833", 6500000, 7800000, 600000, 750000, 0.003},
        {"EUREF89 135-134", 135, 134, "EPSG:25835", "EPSG:25834", 7600000, 7900000, 300000, 420000, 0.003},
    };
    // One generator serves all rows in turn, so adding or moving a row changes the points that
    // later rows draw.
    test::Tilfeldig tilfeldig(31);
    for (const Tilfelle& t : tilfeller) {
        const test::ProjReferanse proj(t.epsgFra, t.epsgTil);
        test::StorstAvvik avvik;
        for (int i = 0; i < 200; ++i) {
            const double n = tilfeldig.mellom(t.nordFra, t.nordTil), e = tilfeldig.mellom(t.ostFra, t.ostTil);
            double n2 = 0, e2 = 0;
            int32_t status = 0;
            ZoneShift(t.fra, t.til, n, e, n2, e2, status);
            // A refused pair ends the whole test at once, whereas deviations are gathered and
            // judged after 200 points, so that a failure names the place.
            ASSERT_EQ(status, 0) << t.hva;
            const auto p = proj.forover(e, n);
            avvik.mål(std::hypot(n2 - p.y, e2 - p.x), std::string(t.hva) + " at " + test::tall(n) + " " + test::tall(e));
        }
        avvik.skriv(t.hva);
        EXPECT_LT(avvik.verdi, t.toleranse) << avvik.hvor;
    }
}

TEST(ZoneShift, RefusesPairsThatAreNoGrid)
{
    struct Tilfelle {
        int32_t fra, til;
    };
    // The pair 132 to 33 mixes EUREF89 with ED50, 8 to 9 steps past the last axis and 0 to 1
    // starts below the first; all must give 34.
    const Tilfelle tilfeller[] = {{10, 12}, {8, 9}, {0, 1}, {20, 21}, {85, 10}, {132, 33}, {32, 230}};
    for (const Tilfelle& t : tilfeller) {
        // The -1 is a marker: after a refusal the north must still hold it.
        double n = -1, e = -1;
        int32_t status = 0;
        ZoneShift(t.fra, t.til, 7000000.0, 500000.0, n, e, status);
        EXPECT_EQ(status, 34) << t.fra << " " << t.til;
        EXPECT_EQ(n, -1);
    }
    // A pair it takes leaves the status as it was.
    double n = 0, e = 0;
    // Since success does not clear the status, a caller has to set it before the call, or an older
    // error looks like one from this call.
    int32_t status = 7;
    ZoneShift(32, 33, 7000000.0, 700000.0, n, e, status);
    EXPECT_EQ(status, 7);
}

TEST(UtmZoneAdjust, MovesThePointIntoTheZoneThatCoversIt)
{
    const test::ProjReferanse z32("EPSG:25832", "EPSG:4258"), z33("EPSG:25833", "EPSG:4258");
    struct Tilfelle {
        const char* hva;
        int32_t kind, sone;
        double nord, ost;
        int32_t ventet;
    };
    // Zone 132 with easting 900000 lies 400 km east of 9 degrees, near 16 degrees at this
    // latitude, hence 133. Between 56 and 64 north zone 32 reaches west to 3 degrees and takes
    // over part of zone 31. North of 72 degrees zones 32 and 34 are not used: their halves go to
    // the zones on either side, and a point exactly on the central meridian of 34 goes east to 35.
    const Tilfelle tilfeller[] = {
        {"inside its zone", kSoneEuref, 132, 6600000, 500000, 132},
        {"east of its zone, one zone", kSoneEuref, 132, 6600000, 900000, 133},
        {"west of its zone, two zones", kSoneEuref, 135, 7000000, -150000, 133},
        {"ED50 east of its zone", kSoneEd50, 32, 7000000, 950000, 33},
        {"zone 31 between 56 and 64 north, east half", kSoneEuref, 131, 6700000, 600000, 132},
        {"zone 31 south of 56 north stays", kSoneEuref, 131, 6100000, 600000, 131},
        {"north of 72 degrees, zone 32 west half", kSoneEuref, 132, 8100000, 450000, 131},
        {"north of 72 degrees, zone 34 east half", kSoneEuref, 134, 8100000, 550000, 135},
        {"north of 72 degrees, on the central meridian", kSoneEd50, 34, 8100000, 500000, 35},
        {"north of 72 degrees, zone 33 stays", kSoneEuref, 133, 8100000, 550000, 133},
    };
    for (const Tilfelle& t : tilfeller) {
        // UtmZoneAdjust changes north and east in place, so it works on copies and the table row
        // stays for the comparison.
        double n = t.nord, e = t.ost;
        int32_t sone = 0;
        ASSERT_TRUE(UtmZoneAdjust(t.kind, t.sone, sone, n, e)) << t.hva;
        EXPECT_EQ(sone, t.ventet) << t.hva;
        // A point that stays must come back bit for bit, not merely close, so no conversion to
        // degrees and back may touch it.
        if (sone == t.sone) {
            EXPECT_EQ(n, t.nord) << t.hva;
            EXPECT_EQ(e, t.ost) << t.hva;
        }
    }
    // The point that moved is the same place.
    double n = 6600000, e = 900000;
    int32_t sone = 0;
    ASSERT_TRUE(UtmZoneAdjust(kSoneEuref, 132, sone, n, e));
    // Both positions are turned into degrees by PROJ, each from its own zone. The distance needs
    // the latitude too, because a degree of longitude shortens toward the pole.
    const auto fra = z32.forover(900000.0, 6600000.0), til = z33.forover(e, n);
    EXPECT_LT(test::bakkeavstand(fra.y * test::kRad, (fra.y - til.y) * test::kRad, (fra.x - til.x) * test::kRad),
              0.003);
}

TEST(UtmZoneAdjust, GivesUpOnAPointThatSettlesInNoZone)
{
    // Far points settle in the zone that covers them, a few moves away.
    double n = 7000000, e = 2500000;
    int32_t sone = 0;
    EXPECT_TRUE(UtmZoneAdjust(kSoneEuref, 133, sone, n, e));
    // Zone 139 is six zones on from 133, so the search is not limited to the zones in the table
    // above.
    EXPECT_EQ(sone, 139);
    // These eastings must give false and not an endless search. NaN fails each comparison, so it
    // lies neither inside a zone nor to one side of it.
    for (double ost : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        double n = 7000000, e = ost;
        int32_t sone = 0;
        EXPECT_FALSE(UtmZoneAdjust(kSoneEuref, 133, sone, n, e)) << ost;
    }
}

TEST(NgoUtmEd50, ConvertsBetweenNgoAxesAndEd50Zones)
{
    int32_t sone = 0, status = -1;
    double n = 0, e = 0;
    // The first argument sets the direction: an axis number converts to ED50, a zone number to
    // NGO1948. The second is then the zone chosen, here 32 for a point on axis 3.
    NgoUtmEd50(3, sone, 100000.0, 0.0, n, e, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sone, 32);
    EXPECT_NEAR(n, 6530258.789, 0.0005);
    EXPECT_NEAR(e, 599080.211, 0.0005);
    // On the way back the second argument is read as well as written: it carries the wanted axis
    // in and the axis used out.
    int32_t akse = 3;
    double n2 = 0, e2 = 0;
    NgoUtmEd50(32, akse, n, e, n2, e2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(akse, 3);
    EXPECT_NEAR(n2, 100000.0, 0.0001);
    EXPECT_NEAR(e2, 0.0, 0.0001);
}

TEST(NgoUtmEd50, RoundTripsOnEveryAxis)
{
    struct Tilfelle {
        int32_t akse;
        double nordFra, nordTil, ostFra, ostTil, toleranse;
    };
    const Tilfelle tilfeller[] = {
        {1, 50000, 700000, -100000, 100000, 0.01},    {2, 50000, 700000, -100000, 100000, 0.01},
        {3, 50000, 1100000, -100000, 100000, 0.01},   {4, 700000, 1400000, -100000, 100000, 0.01},
        {5, 800000, 1500000, -100000, 100000, 0.01},  {6, 1100000, 1500000, -100000, 100000, 0.01},
        {7, 1200000, 1500000, -100000, 100000, 0.01}, {8, 1200000, 1500000, -100000, 100000, 0.01},
    };
    test::Tilfeldig tilfeldig(8);
    for (const Tilfelle& t : tilfeller) {
        test::StorstAvvik avvik;
        for (int i = 0; i < 100; ++i) {
            const double n = tilfeldig.mellom(t.nordFra, t.nordTil), e = tilfeldig.mellom(t.ostFra, t.ostTil);
            int32_t sone = 0, status = -1;
            double un = 0, ue = 0;
            NgoUtmEd50(t.akse, sone, n, e, un, ue, status);
            ASSERT_EQ(status, 0);
            // Zone 32 can lead back to more than one axis, so the wanted one is handed in; without
            // it the coordinates could belong to another axis than n and e.
            int32_t akse = t.akse;
            double n2 = 0, e2 = 0;
            // For zones 33 to 35 this call leaves the status alone, so the 0 checked next can be
            // the one from the first call.
            NgoUtmEd50(sone, akse, un, ue, n2, e2, status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(akse, t.akse);
            avvik.mål(std::hypot(n2 - n, e2 - e), "axis " + std::to_string(t.akse) + " at " + test::tall(n) + " " + test::tall(e));
        }
        avvik.skriv(("NGO1948 - ED50 - NGO1948, axis " + std::to_string(t.akse)).c_str());
        EXPECT_LT(avvik.verdi, t.toleranse) << avvik.hvor;
    }
}

TEST(NgoUtmEd50, ReportsBadAxesZonesAndTheEdgeOfZone32)
{
    int32_t andre = 0, status = 0;
    double n = -1, e = -1;
    NgoUtmEd50(9, andre, 0.0, 0.0, n, e, status);
    EXPECT_EQ(status, 41);
    NgoUtmEd50(0, andre, 0.0, 0.0, n, e, status);
    EXPECT_EQ(status, 41);
    // Zone 36 is one past the last ED50 zone taken; the refusal has its own status and leaves the
    // north at its -1.
    NgoUtmEd50(36, andre, 7000000.0, 500000.0, n, e, status);
    EXPECT_EQ(status, 42);
    EXPECT_EQ(n, -1);
    NgoUtmEd50(32, andre, 8500000.0, 500000.0, n, e, status);
    EXPECT_EQ(status, 10);
    // From NGO1948 the values outside the area are still written.
    NgoUtmEd50(1, andre, 2100000.0, 0.0, n, e, status);
    EXPECT_EQ(status, 10);
    EXPECT_GT(n, 1600000.0);
    // Zones 33 to 35 leave the status as it was.
    status = 7;
    // A 0 asks the call to choose the axis. The variable is also an output, so it is set again
    // before a call that reads it.
    andre = 0;
    NgoUtmEd50(34, andre, 7700000.0, 500000.0, n, e, status);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(andre, 6);
}

TEST(NgoUtmEd50, ChoosesTheAxisOfZone32ByArea)
{
    // A point of axis 1 in zone 32 comes back to axis 1 when asked to choose,
    // one of axis 3 to axis 3; a request of 4 gives axis 3 in zone 32.
    for (int32_t akse : {1, 2, 3}) {
        int32_t sone = 0, status = -1;
        double un = 0, ue = 0;
        NgoUtmEd50(akse, sone, 150000.0, 0.0, un, ue, status);
        // The request of 4 is replaced by 3 wherever the point lies, even for points that came
        // from axes 1 and 2.
        int32_t valgt = 4;
        double n = 0, e = 0;
        NgoUtmEd50(32, valgt, un, ue, n, e, status);
        EXPECT_EQ(valgt, 3);
    }
    int32_t sone = 0, status = -1;
    double un = 0, ue = 0;
    NgoUtmEd50(1, sone, 150000.0, 0.0, un, ue, status);
    // With 0 the position decides: 150 km north on axis 1 gives 1, 600 km north on axis 3 gives 3.
    // The answer overwrites the request, so it goes back to 0 before the second choice.
    int32_t valgt = 0;
    double n = 0, e = 0;
    NgoUtmEd50(32, valgt, un, ue, n, e, status);
    EXPECT_EQ(valgt, 1);
    NgoUtmEd50(3, sone, 600000.0, 0.0, un, ue, status);
    valgt = 0;
    NgoUtmEd50(32, valgt, un, ue, n, e, status);
    EXPECT_EQ(valgt, 3);
}

} // namespace
} // namespace rvt
