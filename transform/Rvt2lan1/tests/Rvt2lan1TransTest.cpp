// The transformation entries as the callers use them: through the library
// loaded by name, with its files registered through its own entries.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "Avvik.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "Process.h"
#include "ProjReferanse.h"
#include "Rvt2lan1Bibliotek.h"
#include "TmComplex.h"

namespace rvt {
namespace {

using test::kRad;

constexpr double kSek = 206264.80624709636;   // arc-seconds per radian
// Longitude of the Oslo meridian east of Greenwich in degrees. NGO1948 longitudes count from it,
// so it is added or subtracted when they meet EUREF89 values.
constexpr double kOslo = 10.722916666667;

// Gives a test a complete set of synthetic files, registered through the entries. The extents
// matter to the tests below: the geoid covers 57 to 72 N and 4 to 32 E, the velocity grids 55 to
// 75 N and 0 to 35 E, and the common points 59.5 to 61 N and 9.5 to 11.5 E.
class Rvt2lan1Trans : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entries take no handle, so their settings belong to the loaded library and could
        // remain from an earlier test in the same process. The registrations below replace the
        // files in the same way.
        rvt.ekstrapktOff();
        const auto geoide = mappe / "HREF.bin";
        test::skrivGrid(geoide, test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.05, 0.1, test::syntetiskGeoide));
        ASSERT_EQ(rvt.settGeoide(geoide.string()), 0);
        test::skrivFellesPunktFil(mappe / "lan1_fellesp.bin", punkter());
        test::skrivOmrGrenser(mappe.sti());
        ASSERT_EQ(rvt.settFellesPunkt((mappe / "lan1_fellesp.bin").string()), 0);
        // The temporary stream closes at the end of the statement, so the line is on disk when the
        // file is registered. The numbers are the ones itrf2008TilEuref89 is written for: 12.5
        // here is +x=0.125 there.
        std::ofstream(mappe / "itrf.txt") << "12.5 -3.25 7.0 4.5 1.2 -0.7 2.4 1995.0 0\n";
        ASSERT_EQ(rvt.settEnhet(11, (mappe / "itrf.txt").string()), 0);
        fart(10.0, 20.0, 3.0);
    }
    // Registers three grids that hold one constant velocity each, in millimetres a year. Unit and
    // value are part of the file name, so a call with other values makes new files and leaves the
    // registered ones alone.
    void fart(double nord, double ost, double opp)
    {
        const double v[3] = {nord, ost, opp};
        for (int16_t enhet = 12; enhet <= 14; ++enhet) {
            const double verdi = v[enhet - 12];
            const auto fil = mappe / ("fart" + std::to_string(enhet) + "_" + test::tall(verdi) + ".bin");
            test::skrivGrid(fil, test::lagGrid(55, 75, 0, 35, 1, 1, [=](double, double) { return verdi; }));
            ASSERT_EQ(rvt.settEnhet(enhet, fil.string()), 0);
        }
    }
    // Built once and shared by the tests, hence the const reference; a test that wants to move the
    // points copies them first.
    static const std::vector<test::FellesPunktPost>& punkter()
    {
        static const auto p = test::lagFellesPunkter(59.5, 61.0, 0.05, 9.5, 11.5, 0.07);
        return p;
    }

    test::TempMappe mappe;
    test::Rvt2lan1 rvt;
};

TEST_F(Rvt2lan1Trans, EqualSystemsCopyExceptAChangeOfEpoch)
{
    auto s = rvt.geo(7, 32, 6650000, 500000, 10, 7, 32);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.r1, 6650000);
    EXPECT_EQ(s.r3, 10);
    s = rvt.geo(4, 9, 1, 2, 3, 4, 9);   // whatever the codes are
    // The values 1, 2, 3 are no plausible coordinates, so this also shows that a plain copy is not
    // checked for range.
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.r2, 2);
    // Within one global frame a change of epoch is always computed.
    s = rvt.geo(12, 5, 3200000, 600000, 5400000, 12, 5, 2010.0, 2010.0);
    EXPECT_EQ(s.status, 0);
    // The zone went in as 5 and comes back as 88. r1 and r2 held the epochs 2010.0 on the way in
    // and coordinates on the way out.
    EXPECT_EQ(s.tilSone, 88);
    EXPECT_NEAR(s.r1, 3200000, 1e-6);
}

TEST_F(Rvt2lan1Trans, GeographicValuesAreArcSecondsAndChosenZonesComeBack)
{
    // ED50 UTM 32 to EUREF89 geographic, through NGO1948 and the common points.
    const test::ProjReferanse ed50("EPSG:23032", "EPSG:4230");
    const auto g = ed50.forover(560000.0, 6650000.0);
    auto s = rvt.geo(3, 32, 6650000.0, 560000.0, 100.0, 6, 0);
    // A status below zero comes with a usable result. -4 is what the tests here get when the
    // common points were used on the way to geographic coordinates.
    EXPECT_EQ(s.status, -4);
    // 0.01 degree of latitude is about 1.1 km, so this checks the unit and the rough place, not
    // the accuracy.
    EXPECT_NEAR(s.r1 / 3600.0, g.y, 0.01);   // ED50 and EUREF89 lie tens of metres apart
    EXPECT_NEAR(s.r2 / 3600.0, g.x, 0.01);
    EXPECT_EQ(s.r3, 100.0);
    // Toward EUREF89 UTM with zone 0 the zone chosen is written back.
    s = rvt.geo(6, 0, 60.2 * 3600, 10.3 * 3600, 0.0, 7, 0);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.tilSone, 32);
    s = rvt.geo(6, 0, 78 * 3600, 15 * 3600, 0.0, 7, 0);
    EXPECT_EQ(s.tilSone, 33);
}

// Compares the library with an independent chain: PROJ takes the grid point to NGO1948 longitude
// and latitude, the rule behind the synthetic common points gives the EUREF89 position, and PROJ
// projects that to UTM 32. The way back starts from the library's own result and so measures its
// closure alone.
TEST_F(Rvt2lan1Trans, NgoAxisToEurefUtmThroughTheCommonPoints)
{
    // The chain against the synthetic partners of the common points and
    // PROJ's UTM: NGO1948 axis 3 grid to EUREF89 UTM 32 and back.
    const test::ProjReferanse ngo("EPSG:27393", "EPSG:4817"), utm("EPSG:4258", "EPSG:25832");
    const test::FellesPunktFasit fasit;
    test::Tilfeldig tilfeldig(77);
    test::StorstAvvik fram, runde;
    for (int i = 0; i < 50; ++i) {
        // Northing counts from 58 N and easting from the Oslo meridian. The ranges therefore cover
        // about 59.8 to 60.7 N and 10.0 to 11.1 E, well inside the common points.
        const double n = tilfeldig.mellom(200000, 300000), e = tilfeldig.mellom(-40000, 20000);
        auto s = rvt.geo(4, 3, n, e, 50.0, 7, 32);
        ASSERT_EQ(s.status, 0);
        const auto geo = ngo.forover(e, n);   // longitude from Oslo
        double lat = 0, lon = 0;
        // PROJ gives the longitude from Oslo and the partner rule wants it from Greenwich.
        fasit.euref(geo.y, geo.x + kOslo, lat, lon);
        const auto u = utm.forover(lon, lat);
        // The library gives northing first and PROJ easting first, so r1 is set against y and r2
        // against x.
        fram.mål(std::hypot(s.r1 - u.y, s.r2 - u.x), test::tall(n) + " " + test::tall(e));
        auto b = rvt.geo(7, 32, s.r1, s.r2, s.r3, 4, 3);
        ASSERT_EQ(b.status, 0);
        runde.mål(std::hypot(b.r1 - n, b.r2 - e), test::tall(n) + " " + test::tall(e));
        EXPECT_EQ(b.r3, 50.0);
    }
    fram.skriv("NGO1948 axis 3 to EUREF89 UTM 32 against the synthetic partners and PROJ");
    runde.skriv("NGO1948 axis 3 to EUREF89 UTM 32 and back");
    EXPECT_LT(fram.verdi, 0.01) << fram.hvor;
    EXPECT_LT(runde.verdi, 0.001) << runde.hvor;
}

// Calls the entry directly, because rvt.geo passes copies and would hide a change to the
// arguments.
TEST_F(Rvt2lan1Trans, InputsAreNeverOverwritten)
{
    struct Tilfelle {
        int16_t fra, fraSone;
        double c1, c2, c3;
        int16_t til;
    };
    const Tilfelle tilfeller[] = {
        {11, 10, 1100000, 100000, 50, 5}, {11, 10, 1100000, 100000, 50, 8}, {7, 32, 6650000, 560000, 50, 11},
        {13, 0, 3200000, 600000, 5400000, 7}, {6, 0, 216000, 36000, 50, 12}, {10, 2, 500000, 10000, 5, 7},
    };
    for (const Tilfelle& t : tilfeller) {
        int16_t fra = t.fra, fraSone = t.fraSone, til = t.til, tilSone = 0, status = -1;
        // r1 and r2 hold a plausible epoch for the cases with a global frame, which read them; the
        // other cases overwrite them with the result.
        double c1 = t.c1, c2 = t.c2, c3 = t.c3, r1 = 2015.0, r2 = 2015.0, r3 = 0;
        rvt.geoTrans(&fra, &fraSone, &c1, &c2, &c3, &til, &tilSone, &r1, &r2, &r3, &status);
        // Zero and the negative statuses both stand for an answer; a positive one would mean that
        // the conversion stopped early and proved little.
        EXPECT_LE(status, 0) << t.fra << " to " << t.til;
        EXPECT_EQ(fra, t.fra);
        EXPECT_EQ(fraSone, t.fraSone);
        EXPECT_EQ(c1, t.c1) << t.fra << " to " << t.til;
        EXPECT_EQ(c2, t.c2) << t.fra << " to " << t.til;
        EXPECT_EQ(c3, t.c3) << t.fra << " to " << t.til;
    }
}

// The point lies near 60.2 N 10.6 E, inside the common points. The direct way from ITRF2008 must
// agree with the way through EUREF89 cartesian coordinates, code 8, which is then carried on as a
// conversion of its own.
TEST_F(Rvt2lan1Trans, GlobalFramesToNgo1948AreInArcSecondsToo)
{
    const double X = 3100000, Y = 580000, Z = 5500000;
    auto cart = rvt.geo(13, 0, X, Y, Z, 8, 0, 2014.0);
    ASSERT_EQ(cart.status, 0);
    auto direkte = rvt.geo(13, 0, X, Y, Z, 5, 0, 2014.0);
    ASSERT_LE(direkte.status, 0);
    auto via = rvt.geo(8, 0, cart.r1, cart.r2, cart.r3, 5, 0);
    EXPECT_NEAR(direkte.r1, via.r1, 1e-6);
    EXPECT_NEAR(direkte.r2, via.r2, 1e-6);
    // 50 degrees are 180000 arc-seconds, while a result in degrees would be about 60.
    EXPECT_GT(direkte.r1, 3600.0 * 50);   // arc-seconds, not degrees
    // Toward EUREF89 geographic the height is ellipsoidal.
    auto geo = rvt.geo(13, 0, X, Y, Z, 6, 0, 2014.0);
    ASSERT_EQ(geo.status, 0);
    double lat = 0, lon = 0, h = 0;
    int32_t status = -1;
    const double a = 6378137.0, f = 0.00335281068118;
    // la starts at 0, which makes bxtran go from cartesian to geodetic.
    double la = 0, xx = cart.r1, yy = cart.r2, zz = cart.r3;
    rvt.bxtran(&a, &f, &la, &lon, &h, &xx, &yy, &zz, &status);
    lat = la;
    EXPECT_NEAR(geo.r1, lat * kSek, 1e-4);
    EXPECT_NEAR(geo.r3, h, 0.001);
}

// The target height has no kind argument in __GeoTrans, so the kind is coded into the value: from
// 10000 on it is ellipsoidal with 10000 added, below that it is above the geoid. Converting to
// ITRF2005 and back to EUREF89 geographic shows which height was used.
TEST_F(Rvt2lan1Trans, HeightKindsTowardTheGlobalFrames)
{
    const double lat = 60.4 * 3600, lon = 10.6 * 3600;
    int32_t geoStatus = 0;
    double n = 0;
    int16_t gs = 0;
    const double la = 60.4 * kRad, lo = 10.6 * kRad;
    rvt.gdec(&la, &lo, &n, &gs);
    ASSERT_EQ(gs, 0);
    (void)geoStatus;
    struct Tilfelle {
        double hoyde, ellipsoidisk;
    };
    // 10120 means 120 m above the ellipsoid, and 80 becomes 80 + n with the undulation that gdec
    // gives at the point. 10000.5 comes out as 0, not 0.5.
    for (const Tilfelle& t : {Tilfelle{10000.0, 0.0}, {10120.0, 120.0}, {80.0, 80.0 + n}, {10000.5, 0.0}}) {
        // The epoch follows the global frame: it is r2 here, where that frame is the target, and
        // r1 in the call back, where it is the source.
        auto i = rvt.geo(6, 0, lat, lon, t.hoyde, 12, 0, 0.0, 2016.0);
        ASSERT_EQ(i.status, 0) << t.hoyde;
        auto e = rvt.geo(12, 0, i.r1, i.r2, i.r3, 6, 0, 2016.0);
        ASSERT_EQ(e.status, 0) << t.hoyde;
        EXPECT_NEAR(e.r3, t.ellipsoidisk, 1e-5) << t.hoyde;
        EXPECT_NEAR(e.r1, lat, 1e-6);
    }
    // The kind flag of the extended entries does the same.
    int16_t fra = 6, fraSone = 0, til = 12, tilSone = 0, type = 1, status = -1;
    double c1 = lat, c2 = lon, c3 = 120.0, r1 = 0, r2 = 0, r3 = 0, e1 = 2016.0, e2 = 2016.0;
    // Type 1 marks c3 as ellipsoidal, so 120 goes in without the added 10000. The epochs have
    // arguments of their own here, which leaves r1 and r2 as plain results.
    rvt.geoTransExt2(&fra, &fraSone, &c1, &c2, &c3, &til, &tilSone, &r1, &r2, &r3, &type, &e1, &e2, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(c3, 120.0);
    auto e = rvt.geo(12, 0, r1, r2, r3, 6, 0, 2016.0);
    EXPECT_NEAR(e.r3, 120.0, 1e-5);
}

TEST_F(Rvt2lan1Trans, NtmToCartesianKeepsTheHeight)
{
    // A height above the geoid becomes ellipsoidal; without the geoid there
    // (south of the grid) it is kept with status 271.
    auto s = rvt.geo(11, 10, 1000000.0, 100000.0, 80.0, 8, 0);
    EXPECT_EQ(s.status, 0);
    // The geoid height added on the way to cartesian coordinates must be taken off again, so the
    // 80 m come back.
    auto g = rvt.geo(8, 0, s.r1, s.r2, s.r3, 6, 0);
    EXPECT_NEAR(g.r3, 80.0, 0.001);
    int16_t fra = 11, fraSone = 5, til = 8, tilSone = 0, type = 2, status = -1;
    double c1 = 1000000.0 - 170000.0, c2 = 100000.0, c3 = 80.0, r1 = 0, r2 = 0, r3 = 0, epoke = 0;
    rvt.geoTransExt(&fra, &fraSone, &c1, &c2, &c3, &til, &tilSone, &r1, &r2, &r3, &type, &epoke, &status);
    // Type 2 is a height above the geoid. NTM northings are 1000000 at 58 N, so 170 km less is
    // about 56.5 N, south of the grid's edge at 57 N.
    EXPECT_EQ(status, 271);
    double lat = 0, lon = 0, h = 0;
    const double a = 6378137.0, f = 0.00335281068118;
    int32_t st = 0;
    // lat is 0 here, so the call reads the cartesian result and gives its ellipsoidal height.
    rvt.bxtran(&a, &f, &lat, &lon, &h, &r1, &r2, &r3, &st);
    EXPECT_NEAR(h, 80.0, 0.001);
    // The height kind "ellipsoidal" is kept as it is (not set to 0).
    type = 1;
    c1 = 1000000.0;
    rvt.geoTransExt(&fra, &fraSone, &c1, &c2, &c3, &til, &tilSone, &r1, &r2, &r3, &type, &epoke, &status);
    EXPECT_EQ(status, 0);
    rvt.bxtran(&a, &f, &lat, &lon, &h, &r1, &r2, &r3, &st);
    EXPECT_NEAR(h, 80.0, 0.001);
}

TEST_F(Rvt2lan1Trans, FrameStepsThroughTheEntriesAgreeWithEpsg)
{
    // ITRF2008 to ITRF2005 at the same epoch is the published step alone.
    const test::ProjReferanse s1("EPSG:5332", "EPSG:4896");
    // A point 100 m above the ellipsoid at 60 N 10 E.
    const double a = 6378137.0, f = 0.003352810681182319;
    double lat = 60 * kRad, lon = 10 * kRad, hoyde = 100.0, X = 0, Y = 0, Z = 0;
    int32_t st = -1;
    rvt.bxtran(&a, &f, &lat, &lon, &hoyde, &X, &Y, &Z, &st);
    ASSERT_EQ(st, 0);
    test::StorstAvvik avvik;
    // Equal epochs on both sides leave no movement of the point between them, so just the step
    // between the frames remains. That step changes with time, hence two epochs.
    for (double t : {2008.0, 2013.6}) {
        int16_t fra = 13, fraSone = 0, til = 12, tilSone = 0, type = 2, status = -1;
        double c1 = X, c2 = Y, c3 = Z, r1 = 0, r2 = 0, r3 = 0, e1 = t, e2 = t, h = -1;
        rvt.geoTransExt3(&fra, &fraSone, &c1, &c2, &c3, &til, &tilSone, &r1, &r2, &r3, &h, &type, &e1, &e2, &status);
        ASSERT_EQ(status, 0);
        // The epoch goes to PROJ as the fourth coordinate, which its time-dependent step reads.
        const auto p = s1.forover(c1, c2, c3, t);
        avvik.mål(std::hypot(r1 - p.x, r2 - p.y, r3 - p.z), "t " + test::tall(t));
        // The step shifts the point by a few millimetres, and its scale of 0.94 parts in a billion
        // adds about 6 mm at the earth's radius, so 0.02 m is wide enough. The start value -1
        // shows that h was written.
        EXPECT_NEAR(h, 100.0, 0.02);   // between cartesian systems: the ellipsoidal height
    }
    avvik.skriv("__GeoTransExt3 ITRF2008 to ITRF2005 against EPSG");
    EXPECT_LT(avvik.verdi, 0.00001) << avvik.hvor;
}

TEST_F(Rvt2lan1Trans, MissingGlobalDataIsAFailure)
{
    auto ok = rvt.geo(13, 0, 3150000, 590000, 5480000, 8, 0, 2014.0);
    EXPECT_EQ(ok.status, 0);
    // A file that cannot be opened takes the unit's earlier grid out of use, so the conversion
    // that just worked now fails with 80.
    ASSERT_EQ(rvt.settEnhet(13, (mappe / "ingen.bin").string()), 5);
    EXPECT_EQ(rvt.geo(13, 0, 3150000, 590000, 5480000, 8, 0, 2014.0).status, 80);
    // Registers all three velocity grids again, so that the next failure comes from the position
    // and not from the missing unit.
    fart(1, 2, 3);
    // This point is almost on the equator at longitude 0, while the grids begin at 55 N.
    EXPECT_EQ(rvt.geo(13, 0, 6378137, 0, 10000, 8, 0, 2014.0).status, 81);   // outside the velocity grids
    std::ofstream(mappe / "kort.txt") << "1 2 3\n";
    // Registering succeeds although three numbers are too few; the content is judged when a
    // conversion needs it, which then gives 84 in both directions.
    ASSERT_EQ(rvt.settEnhet(11, (mappe / "kort.txt").string()), 0);
    EXPECT_EQ(rvt.geo(13, 0, 3150000, 590000, 5480000, 8, 0, 2014.0).status, 84);
    EXPECT_EQ(rvt.geo(8, 0, 3150000, 590000, 5480000, 13, 0, 0, 2014.0).status, 84);
}

// __GeoTrans2 takes the arguments of __GeoTrans followed by six work arguments. They are filled
// with recognisable values so that the checks can tell which of them the entry writes.
TEST_F(Rvt2lan1Trans, OlderEntryWithItsWorkArguments)
{
    int32_t arbeid = 55;
    char tekst1[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, tekst2[8] = {};
    double arbeid3[3] = {1, 2, 3}, arbeid20[20] = {};
    int16_t arbeid16 = 9;
    auto kall = [&](int16_t fra, int16_t fraSone, double c1, double c2, double c3, int16_t til, int16_t tilSone,
                    double r1 = 0, double r2 = 0) {
        Rvt2lan1Trans* self = this;
        (void)self;
        test::Rvt2lan1::Svar s;
        s.r1 = r1;
        s.r2 = r2;
        s.tilSone = tilSone;
        rvt.geoTrans2(&fra, &fraSone, &c1, &c2, &c3, &til, &s.tilSone, &s.r1, &s.r2, &s.r3, &s.status, &arbeid, tekst1,
                      tekst2, arbeid3, &arbeid16, arbeid20);
        return s;
    };
    // The common-point step writes 0 into the 32-bit work argument.
    auto s = kall(4, 3, 250000, 0, 0, 6, 0);
    EXPECT_LE(s.status, 0);
    // The start value was 55, so the 0 was written by the call; the other work arguments checked
    // below must keep what they held.
    EXPECT_EQ(arbeid, 0);
    EXPECT_EQ(tekst1[7], 'h');
    EXPECT_EQ(arbeid3[2], 3);
    EXPECT_EQ(arbeid16, 9);
    // Code 12 with the parameter file's epoch, both ways.
    const auto e = kall(12, 0, 3150000, 590000, 5480000, 8, 0, 2010.0);
    ASSERT_EQ(e.status, 0);
    const auto i = kall(8, 0, e.r1, e.r2, e.r3, 12, 0, 2010.0);
    ASSERT_EQ(i.status, 0);
    EXPECT_LT(std::hypot(i.r1 - 3150000, i.r2 - 590000, i.r3 - 5480000), 0.01);
    // This entry accepts fewer pairs than __GeoTrans. Between two global frames and from NTM to
    // EUREF89 geographic it gives 35, while NTM zone 10 to zone 11 works.
    EXPECT_EQ(kall(12, 0, 3150000, 590000, 5480000, 13, 0, 2010.0).status, 35);
    EXPECT_EQ(kall(11, 10, 1000000, 100000, 0, 6, 0).status, 35);
    EXPECT_EQ(kall(11, 10, 1000000, 100000, 0, 11, 11).status, 0);
    EXPECT_EQ(kall(12, 0, 3150000, 590000, 5480000, 4, 0, 2010.0).status, 35);
}

TEST_F(Rvt2lan1Trans, LocalSystem)
{
    // Zone 1 to NGO1948 axis 1 is the similarity alone, and back.
    auto s = rvt.geo(10, 1, 480000.0, 10000.0, 7.0, 4, 1);
    ASSERT_EQ(s.status, 0);
    EXPECT_NEAR(s.r1, 480000.0, 10.0);
    // The similarity acts in the plane, so the height passes through with every bit intact.
    EXPECT_EQ(s.r3, 7.0);
    auto b = rvt.geo(4, 1, s.r1, s.r2, 7.0, 10, 1);
    ASSERT_EQ(b.status, 0);
    EXPECT_NEAR(b.r1, 480000.0, 0.001);
    EXPECT_NEAR(b.r2, 10000.0, 0.001);
    // Far from the 33 points the window grows until it holds four.
    EXPECT_EQ(rvt.geo(10, 1, 1500000.0, 900000.0, 0.0, 4, 1).status, 0);
    // A zone outside 1 and 2 as source, outside -1 to 2 as target.
    EXPECT_EQ(rvt.geo(10, 3, 480000.0, 10000.0, 0.0, 4, 1).status, 34);
    // r1 and r2 start at -5 to show that a refused call leaves the results as they were.
    auto z = rvt.geo(4, 1, 480000.0, 10000.0, 0.0, 10, 3, -5, -5);
    EXPECT_EQ(z.status, 34);
    EXPECT_EQ(z.r1, -5);
    // Zone 0 chooses the projection by the longitude (axis 1 west of 3.5
    // degrees west of Oslo), and writes it back.
    auto v = rvt.geo(4, 1, 480000.0, 10000.0, 0.0, 10, 0);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.tilSone, 1);
    // At this northing, about 62.3 N, one degree of longitude is some 52 km. Axis 1 lies 4 degrees
    // 40 minutes west of Oslo, so easting 10000 is about 4.5 degrees west and gives zone 1, while
    // 100000 is about 2.7 degrees west and gives zone 2.
    v = rvt.geo(4, 1, 480000.0, 100000.0, 0.0, 10, 0);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.tilSone, 2);
    EXPECT_EQ(rvt.geo(11, 10, 1000000.0, 100000.0, 0.0, 10, 1).status, 35);
}

// One number names system and zone together: EUREF89 UTM is the zone less 10, so 22 is zone 32,
// and NTM is 200 plus the zone, so 210 is zone 10. Where both entries can do a conversion, their
// answers are compared.
TEST_F(Rvt2lan1Trans, ZozoCodes)
{
    // 22 (EUREF89 UTM 32) to 84 (EUREF89 geographic).
    const test::ProjReferanse utm("EPSG:25832", "EPSG:4258");
    auto s = rvt.zozo(22, 6650000.0, 560000.0, 12.0, 84);
    ASSERT_EQ(s.status, 0);
    const auto g = utm.forover(560000.0, 6650000.0);
    // 1e-8 degree is about 1 mm on the ground.
    EXPECT_NEAR(s.r1 / 3600.0, g.y, 1e-8);
    EXPECT_NEAR(s.r2 / 3600.0, g.x, 1e-8);
    EXPECT_EQ(s.r3, 12.0);
    // 53 to 54 changes only the projection; back again.
    auto l = rvt.zozo(53, 480000.0, 10000.0, 3.0, 54);
    ASSERT_EQ(l.status, 0);
    auto ngo = rvt.geo(4, 1, 480000.0, 10000.0, 3.0, 4, 2);
    EXPECT_NEAR(l.r1, ngo.r1, 1e-6);
    EXPECT_NEAR(l.r2, ngo.r2, 1e-6);
    auto tilbake = rvt.zozo(54, l.r1, l.r2, 3.0, 53);
    EXPECT_NEAR(tilbake.r1, 480000.0, 0.002);
    // The local system and NGO1948 axis 1 by both entries agree.
    auto z1 = rvt.zozo(53, 480000.0, 10000.0, 3.0, 1);
    auto g1 = rvt.geo(10, 1, 480000.0, 10000.0, 3.0, 4, 1);
    // Equality without tolerance: both entries have to reach the same computation, not just a
    // similar one.
    EXPECT_EQ(z1.r1, g1.r1);
    EXPECT_EQ(z1.r2, g1.r2);
    // Unlisted codes, and NTM toward the local system.
    EXPECT_EQ(rvt.zozo(31, 6650000.0, 560000.0, 0.0, 99).status, 35);
    EXPECT_EQ(rvt.zozo(99, 6650000.0, 560000.0, 0.0, 31).status, 35);
    EXPECT_EQ(rvt.zozo(210, 1000000.0, 100000.0, 0.0, 53).status, 35);
    EXPECT_EQ(rvt.zozo(53, 480000.0, 10000.0, 0.0, 99).status, 35);
    // NTM to UTM and to the old systems.
    auto ntm = rvt.zozo(210, 1000000.0, 100000.0, 0.0, 22);
    EXPECT_EQ(ntm.status, 0);
    // Starts from the unrounded result of the call above, so the difference is what the two
    // conversions lose together.
    auto n2 = rvt.zozo(22, ntm.r1, ntm.r2, 0.0, 210);
    EXPECT_NEAR(n2.r1, 1000000.0, 0.001);
    EXPECT_LE(rvt.zozo(210, 1000000.0, 100000.0, 0.0, 3).status, 0);

    // The second form takes its work arguments.
    int16_t fra = 22, til = 84, status = -1;
    double c1 = 6650000.0, c2 = 560000.0, c3 = 0, r1 = 0, r2 = 0, r3 = 0, a3[3] = {}, a20[20] = {};
    int32_t arbeid = 3;
    int16_t a16 = 0;
    char t1[8] = {}, t2[8] = {};
    rvt.zozoTrans2(&fra, &c1, &c2, &c3, &til, &r1, &r2, &r3, &status, &arbeid, t1, t2, a3, &a16, a20);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(r1, s.r1, 1e-9);
}

// UTM to NTM and back through the ZOZO entry against PROJ on seeded points:
// within 0.15 mm (the library's flattening is GRS80's cut short).
TEST_F(Rvt2lan1Trans, ZozoUtmToNtmAgreesWithProj)
{
    test::Tilfeldig tilfeldig(26);
    test::StorstAvvik avvik;
    for (int16_t utmSone = 32; utmSone <= 35; ++utmSone) {
        const test::ProjReferanse tilUtm("EPSG:4258", "EPSG:258" + std::to_string(utmSone));
        // The central meridian of the zone: 6 * 32 - 183 = 9 degrees, and 27 for zone 35.
        const double meridian = 6.0 * utmSone - 183.0;
        for (int i = 0; i < 100; ++i) {
            const double lon = tilfeldig.mellom(std::max(5.0, meridian - 3.0), meridian + 3.0);
            const auto u = tilUtm.forover(lon, tilfeldig.mellom(58.0, 71.0));
            // NTM zones are one degree wide and named by their western edge. Longitude 10.3 gives
            // zone 10, which is EPSG:5110 and ZOZO code 210.
            const int16_t ntmSone = static_cast<int16_t>(std::floor(lon));
            const test::ProjReferanse utmTilNtm("EPSG:258" + std::to_string(utmSone),
                                                "EPSG:" + std::to_string(5100 + ntmSone));
            const auto p = utmTilNtm.forover(u.x, u.y);
            const auto s = rvt.zozo(static_cast<int16_t>(utmSone - 10), u.y, u.x, 0.0, static_cast<int16_t>(200 + ntmSone));
            ASSERT_EQ(s.status, 0);
            avvik.mål(std::hypot(s.r1 - p.y, s.r2 - p.x), "UTM " + std::to_string(utmSone) + " to NTM " +
                                                             std::to_string(ntmSone) + " at " + test::tall(u.y) + " " +
                                                             test::tall(u.x));
            // The way back starts from PROJ's NTM point and not from the library's, so errors of
            // the two directions cannot cancel.
            const auto b = rvt.zozo(static_cast<int16_t>(200 + ntmSone), p.y, p.x, 0.0, static_cast<int16_t>(utmSone - 10));
            ASSERT_EQ(b.status, 0);
            avvik.mål(std::hypot(b.r1 - u.y, b.r2 - u.x), "NTM to UTM " + std::to_string(utmSone));
        }
    }
    avvik.skriv("ZOZO between UTM and NTM against PROJ");
    EXPECT_LT(avvik.verdi, 0.00015) << avvik.hvor;
}

// Uses the cs2cs program as reference, found through the search path, so the test fails where that
// program is not installed. Codes 32 and 33 are the ED50 UTM zones here.
TEST_F(Rvt2lan1Trans, Ed50ZoneShiftAgreesWithCs2cs)
{
    test::TempMappe m;
    {
        // The stream lives in a block of its own, so the file is closed and complete before cs2cs
        // reads it. The order is easting, then northing.
        std::ofstream(m / "inn.txt") << "700000 7000000\n";
    }
    plat::SpawnOptions valg;
    valg.searchPath = true;
    valg.stdoutFile = m / "ut.txt";
    std::string feil;
    auto p = plat::Process::spawn({"cs2cs", "-f", "%.4f", "EPSG:23032", "EPSG:23033", (m / "inn.txt").string()}, valg,
                                  &feil);
    ASSERT_TRUE(p) << feil;
    // The output file is complete once the program has ended, so it must not be read before this.
    ASSERT_EQ(p->wait(), 0);
    std::ifstream f(m / "ut.txt");
    double e = 0, n = 0;
    f >> e >> n;
    auto s = rvt.zozo(32, 7000000.0, 700000.0, 0.0, 33);
    EXPECT_EQ(s.status, 0);
    std::printf("[ value ] ED50 32 to 33: %.4f %.4f, cs2cs %.4f %.4f\n", s.r1, s.r2, n, e);
    EXPECT_NEAR(s.r1, n, 0.0015);
    EXPECT_NEAR(s.r2, e, 0.0015);
    auto g = rvt.geo(3, 32, 7000000.0, 700000.0, 0.0, 3, 33);
    // Both entries must give the same bits, which the comparison with cs2cs alone would not show.
    EXPECT_EQ(g.r1, s.r1);
    EXPECT_EQ(g.r2, s.r2);
}

// Separates the reasons for refusal: 35 for a pair of codes that is not supported, 19 for input
// out of range, such as a latitude of 95 degrees, and 94 and 90 for positions that the chosen
// conversion does not cover.
TEST_F(Rvt2lan1Trans, UnsupportedCodesAndImplausibleInput)
{
    EXPECT_EQ(rvt.geo(1, 0, 3e6, 6e5, 5.5e6, 6, 0).status, 35);
    EXPECT_EQ(rvt.geo(6, 0, 216000, 36000, 0, 9, 0).status, 35);
    EXPECT_EQ(rvt.geo(14, 0, 1, 2, 3, 6, 0).status, 35);
    EXPECT_EQ(rvt.geo(12, 0, 1, 2, 3, 10, 0).status, 35);
    EXPECT_EQ(rvt.geo(6, 0, 95 * 3600.0, 36000, 0, 7, 0).status, 19);
    EXPECT_EQ(rvt.geo(4, 3, 2000000, 0, 0, 6, 0).status, 19);
    // A control in between: NTM to EUREF89 UTM with zone 0 is supported and succeeds.
    EXPECT_EQ(rvt.geo(11, 10, 1000000.0, 100000.0, 0.0, 7, 0).status, 0);
    EXPECT_EQ(rvt.geo(7, 32, 6650000.0, -1500000.0, 0.0, 11, 0).status, 94);
    // ED50 to EUREF89 outside the joined area.
    EXPECT_EQ(rvt.geo(2, 0, 50 * 3600.0, 10 * 3600.0, 0.0, 6, 0).status, 90);
}

// UTM to geographic, which the entries answer without their lock, gives the
// general chain's bits: its inverse projection (TmComplex), the zone's
// meridian and arc-seconds; by the ZOZO codes too. What it cannot answer
// takes the chain under the lock with the chain's status.
TEST_F(Rvt2lan1Trans, UtmToGeographicAsTheGeneralChain)
{
    // The comparisons below are exact, so the constants must have the digits the library uses. The
    // longer kSek, or kRad in place of the division by 57.2957795131, could change the last bits.
    constexpr double kSekundSteg = 206264.806247;
    test::Tilfeldig tilfeldig(25833);
    for (int16_t sone = 31; sone <= 36; ++sone) {
        for (int i = 0; i < 2000; ++i) {
            const double lat = tilfeldig.mellom(57.5, 81.0) * kRad;
            const double dlon = tilfeldig.mellom(-4.0, 4.0) * kRad;
            double n = 0, e = 0, la = 0, dl = 0;
            // The forward projection only supplies a grid point inside the zone. The reference is
            // the inverse on the next line, since the library also starts from n and e.
            ASSERT_EQ(TmComplex(kEurefUtm, 1, lat, dlon, n, e), 0);
            ASSERT_EQ(TmComplex(kEurefUtm, 2, n, e, la, dl), 0);
            // The zone's meridian in degrees, turned into radians: zone 33 gives (33 - 31) * 6 + 3
            // = 15.
            const double lon = ((sone - 31) * 6 + 3) / 57.2957795131 + dl;
            const auto g = rvt.geo(7, sone, n, e, 12.5, 6, 5);
            ASSERT_EQ(g.status, 0);
            EXPECT_EQ(g.r1, la * kSekundSteg) << sone << " " << n << " " << e;
            EXPECT_EQ(g.r2, lon * kSekundSteg) << sone << " " << n << " " << e;
            EXPECT_EQ(g.r3, 12.5);
            EXPECT_EQ(g.tilSone, 5);   // the to-zone is the caller's
            const auto z = rvt.zozo(static_cast<int16_t>(sone - 10), n, e, 12.5, 84);
            ASSERT_EQ(z.status, 0);
            EXPECT_EQ(z.r1, g.r1);
            EXPECT_EQ(z.r2, g.r2);
        }
    }
    EXPECT_EQ(rvt.geo(7, 33, 6650000.0, 5000000.0, 0.0, 6, 0).status, 19);
    EXPECT_EQ(rvt.zozo(23, 6650000.0, 5000000.0, 0.0, 84).status, 19);
    // Here the plane coordinates are fine and the height of 30000 m is what gets refused.
    EXPECT_EQ(rvt.geo(7, 33, 6650000.0, 500000.0, 30000.0, 6, 0).status, 19);
}

TEST_F(Rvt2lan1Trans, ANewCommonPointFileTakesEffect)
{
    // The longitude counts from Oslo: 10.4 - 10.7229 is about -0.323 degrees, in arc-seconds like
    // the latitude.
    auto vanlig = rvt.geo(5, 0, 60.3 * 3600, (10.4 - kOslo) * 3600, 0.0, 6, 0);
    ASSERT_EQ(vanlig.status, -4);
    // The same points shifted 1 m north.
    auto flyttet = punkter();
    // A degree of latitude is taken as 111195 m, so this adds 1 m to the EUREF89 latitude; flyttet
    // is a copy, and the shared points stay as they are.
    for (auto& p : flyttet)
        p.eurLat += 1.0 / 111195.0;
    test::skrivFellesPunktFil(mappe / "ny.bin", flyttet, "20250101");
    ASSERT_EQ(rvt.settFellesPunkt((mappe / "ny.bin").string()), 0);
    auto ny = rvt.geo(5, 0, 60.3 * 3600, (10.4 - kOslo) * 3600, 0.0, 6, 0);
    ASSERT_EQ(ny.status, -4);
    // Turns arc-seconds into degrees and then metres by the same factor, so the shift should come
    // back as 1.0. Points kept from the first file would give 0.
    EXPECT_NEAR((ny.r1 - vanlig.r1) / 3600.0 * 111195.0, 1.0, 0.001);
    // A name that does not open leaves no stale points in use.
    ASSERT_EQ(rvt.settFellesPunkt((mappe / "borte.bin").string()), 5);
    EXPECT_EQ(rvt.geo(5, 0, 60.3 * 3600, (10.4 - kOslo) * 3600, 0.0, 6, 0).status, 75);
}

TEST_F(Rvt2lan1Trans, ExtraPointsThroughTheEntries)
{
    const std::string ekstra = (mappe / "ekstra.txt").string();
    // A heading without points below it: the file is accepted, but it holds nothing to transform
    // with.
    std::ofstream(ekstra) << "EUREF89 SONE 32 NGO AKSE 3 P,N,E\n";
    EXPECT_EQ(rvt.ekstra(ekstra, 2), 0);
    // No extra points and only them: the Helmert fall-back.
    EXPECT_EQ(rvt.geo(5, 0, 60.3 * 3600, (10.4 - kOslo) * 3600, 0.0, 6, 0).status, -7);
    rvt.ekstrapktOff();
    // Switching the extra points off brings the registered common points back without registering
    // them again.
    EXPECT_EQ(rvt.geo(5, 0, 60.3 * 3600, (10.4 - kOslo) * 3600, 0.0, 6, 0).status, -4);
    EXPECT_EQ(rvt.ekstra((mappe / "ingen.txt").string(), 1), 5);
    EXPECT_EQ(rvt.ekstra(ekstra, 7), 68);
}

TEST_F(Rvt2lan1Trans, SmallAnswers)
{
    const double lon16 = 16 * kRad;
    int32_t sone = -1;
    rvt.finnSone(&lon16, &sone);
    // 16 E is inside the 12 to 18 degree strip of standard UTM zone 33, yet the entry answers 34,
    // so it does not follow plain six-degree strips.
    EXPECT_EQ(sone, 34);
    const double oslo = 0.0;
    int32_t akse = 0;
    rvt.finnAkse(&oslo, &akse);
    // The argument is the longitude from Oslo in radians, and the Oslo meridian is axis 3.
    EXPECT_EQ(akse, 3);
    const double lat = (60 + 10 / 60.0) / 57.29577951, lon = (10.75 * 3600) / 206264.8062;
    int16_t blad = 0, kvartal = 0, status = -9;
    rvt.m711(&lat, &lon, &blad, &kvartal, &status);
    EXPECT_EQ(blad, 1915);
    EXPECT_EQ(kvartal, 3);
    EXPECT_EQ(status, 0);
    const double sek = 3599.99999;
    int16_t g = 0, m = 0;
    double s = 0;
    // The seconds are rounded up across the degree: the result is 1 degree 0 minutes and a tiny
    // remainder, not 0 degrees 59 minutes 59.99999 seconds.
    rvt.grmise(&sek, &g, &m, &s);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(m, 0);
    EXPECT_DOUBLE_EQ(s, 1.0000000116860974e-07);
    int16_t kind = 4, ntm = 10;
    const double la = 60 * kRad, lo = 10.5 * kRad;
    double konv = 1, skala = 1;
    rvt.merskl(&kind, &la, &lo, &ntm, &konv, &skala);
    // 10.5 E is the central meridian of NTM zone 10, so the convergence is 0. The scale is 0 there
    // as well, so the entry gives its difference from 1. Both variables start at 1, which shows
    // that they were written.
    EXPECT_NEAR(konv, 0.0, 1e-12);
    EXPECT_NEAR(skala, 0.0, 1e-6);
    kind = 7;
    rvt.merskl(&kind, &la, &lo, &ntm, &konv, &skala);
    // A kind that the entry does not handle is reported through the values, because it has no
    // status argument.
    EXPECT_TRUE(std::isnan(konv));
    EXPECT_TRUE(std::isnan(skala));
    double n = -1;
    int16_t gs = -1;
    rvt.gdec(&la, &lo, &n, &gs);
    EXPECT_EQ(gs, 0);
    EXPECT_NEAR(n, test::syntetiskGeoide(60, 10.5), 0.01);
    const double sor = 50 * kRad;
    rvt.gdec(&sor, &lo, &n, &gs);
    // 50 N is south of the geoid grid, which begins at 57 N.
    EXPECT_EQ(gs, 71);
}

} // namespace
} // namespace rvt
