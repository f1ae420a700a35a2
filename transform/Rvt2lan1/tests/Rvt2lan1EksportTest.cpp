/*
 * Checks the library's export table and then a few entries whose answers need no registered files.
 * The first test compares the symbols in the file on disk with a list of names and looks the same
 * names up in the loaded library. The others call the area and coordinate entries through raw
 * pointers, where a latitude of exactly 0 is a switch and not a position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ElfSymboler.h"
#include "Rvt2lan1Bibliotek.h"

namespace rvt {
namespace {

const char* const kInnganger[] = {
    "InitRvtrf",   "InitRvtrfMappe", "InitRvTrans", "InitIGS05Trans", "FellesPunkt", "GetDato",    "GetVref",
    "VRrvtr",      "Infrvtr",        "finomr",      "finomr2",        "bxtran",      "GeoTrans",   "GeoTransExt",
    "GeoTransExt2", "GeoTransExt3",  "GeoTrans2",   "ZozoTrans",      "ZozoTrans2",  "EkstrapktOn", "EkstrapktOff",
    "FinnSone",    "FinnAkse",       "M711",        "grmise",         "merskl",      "gdec"};

TEST(Rvt2lan1Eksport, ExportsEachEntryUnderBothNamesAndNothingElse)
{
    std::set<std::string> ventet;
    for (const char* navn : kInnganger) {
        ventet.insert(std::string("__") + navn);
        ventet.insert(std::string("_") + navn);
    }
    // Comparing whole sets fails on a missing name as well as on an extra one, so a new entry must
    // be added to kInnganger too.
    EXPECT_EQ(test::eksporterteSymboler(test::rvt2lan1Sti()), ventet);

    test::Rvt2lan1 rvt;
    for (const char* navn : kInnganger) {
        void* to = rvt.bib->symbol((std::string("__") + navn).c_str());
        EXPECT_NE(to, nullptr) << navn;
        // Both spellings must lead to the same address, not to two functions that happen to agree.
        EXPECT_EQ(rvt.bib->symbol((std::string("_") + navn).c_str()), to) << navn;
    }
}

TEST(Rvt2lan1Eksport, AreaTests)
{
    test::Rvt2lan1 rvt;
    const double rad = 1.0 / 57.29577951;
    double lat = 60 * rad, lon = 10 * rad;
    int32_t side = 0, antall = 0;
    double bLat[6] = {}, bLon[6] = {};
    rvt.finomr(&lat, &lon, &side);
    EXPECT_EQ(side, 1);
    lon = -6 * rad;
    rvt.finomr(&lat, &lon, &side);
    EXPECT_EQ(side, -1);
    lon = 10 * rad;
    rvt.finomr2(&lat, &lon, &side, bLat, bLon, &antall);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(antall, 0);

    // Latitude 0 asks for the border instead of a test: side keeps its 77 and six corners come
    // back in degrees, the last repeating the first to close the ring.
    lat = 0.0;
    side = 77;
    rvt.finomr2(&lat, &lon, &side, bLat, bLon, &antall);
    EXPECT_EQ(side, 77);
    EXPECT_EQ(antall, 6);
    EXPECT_DOUBLE_EQ(bLat[0], 55.908199310302734);
    EXPECT_DOUBLE_EQ(bLon[4], -5.616000175476074);
    EXPECT_EQ(bLat[5], bLat[0]);
}

TEST(Rvt2lan1Eksport, GeodeticAndCartesian)
{
    test::Rvt2lan1 rvt;
    const double a = 6378137.0, f = 0.003352810681;
    double lat = 1.0, lon = 0.2, h = 100.0, x = 0, y = 0, z = 0;
    int32_t status = -1;
    rvt.bxtran(&a, &f, &lat, &lon, &h, &x, &y, &z, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lat, 1.0);
    // Latitude 0 turns the call round, from cartesian to geodetic; the 1.0 above made it go the
    // other way.
    double la = 0.0, lo = 0, ho = 0;
    rvt.bxtran(&a, &f, &la, &lo, &ho, &x, &y, &z, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(la, 1.0, 1e-9);
    EXPECT_NEAR(lo, 0.2, 1e-9);
    EXPECT_NEAR(ho, 100.0, 0.001);

    const double liten = 5000000.0;
    lat = 1.0;
    // With a semi-major axis of 5000000 the call is refused, and the -5 shows that the outputs are
    // left alone.
    x = y = z = -5;
    rvt.bxtran(&liten, &f, &lat, &lon, &h, &x, &y, &z, &status);
    EXPECT_EQ(status, 61);
    EXPECT_EQ(x, -5);

    // Cartesian input with an X near zero is read as 0.0001 but left as it is.
    la = 0.0;
    x = 0.00001;
    y = 0.0;
    z = 6356752.3;
    rvt.bxtran(&a, &f, &la, &lo, &ho, &x, &y, &z, &status);
    EXPECT_EQ(x, 0.00001);
    EXPECT_EQ(lo, 0.0);
}

} // namespace
} // namespace rvt
