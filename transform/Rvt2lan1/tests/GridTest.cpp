#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "Avvik.h"
#include "Grid.h"
#include "GridSkriver.h"
#include "ProjReferanse.h"
#include "Tilstand.h"

namespace rvt {
namespace {

using test::SyntetiskGrid;

// A small geographic grid: 58 to 60 north, 5 to 8.5 east, 0.25 degree spacing
// (9 rows, 15 columns: one record and a part per row).
SyntetiskGrid liteGrid()
{
    return test::lagGrid(58.0, 60.0, 5.0, 8.5, 0.25, 0.25, [](double lat, double lon) { return 10.0 * lat + lon; });
}

class GridTest : public ::testing::Test {
protected:
    double oppslag(const std::filesystem::path& fil, double lat, double lon, int32_t& status)
    {
        double n = -1.0;
        status = -1;
        GeoideHoyde(kilde, fil.string(), lat, lon, n, status);
        return n;
    }
    std::filesystem::path skriv(const SyntetiskGrid& g, const std::string& navn, bool stor = false)
    {
        const auto fil = mappe / navn;
        test::skrivGrid(fil, g, stor);
        return fil;
    }
    test::TempMappe mappe;
    GridKilde kilde;
};

TEST_F(GridTest, ReadsNodesAndInterpolates)
{
    const SyntetiskGrid g = liteGrid();
    const auto fil = skriv(g, "lite.bin");
    int32_t status = 0;
    EXPECT_DOUBLE_EQ(oppslag(fil, 60.0, 5.0, status), double(g.verdier[0]));   // north-west corner
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(oppslag(fil, 59.0, 8.5, status), 598.5, 1e-4);                  // on the east limit
    EXPECT_NEAR(oppslag(fil, 58.0, 5.0, status), 585.0, 1e-4);                  // south-west corner
    // Bilinear interpolation reproduces a plane (to float precision of the nodes).
    EXPECT_NEAR(oppslag(fil, 58.6123, 7.3217, status), 586.123 + 7.3217, 1e-4);
    EXPECT_EQ(status, 0);
    // Reduced modulo 360 before the look-up.
    EXPECT_NEAR(oppslag(fil, 58.6123, 367.3217, status), 586.123 + 7.3217, 1e-4);
    oppslag(fil, 57.9, 6.0, status);
    EXPECT_EQ(status, 71);
    oppslag(fil, 59.0, -353.0, status);
    EXPECT_EQ(status, 71);   // the remainder keeps the sign: -353, outside
}

TEST_F(GridTest, BigEndianTwinGivesTheSameValues)
{
    const SyntetiskGrid g = liteGrid();
    const auto liten = skriv(g, "le.bin");
    const auto stor = skriv(g, "be.bin", true);
    test::Tilfeldig t(2);
    for (int i = 0; i < 200; ++i) {
        const double lat = t.mellom(58, 60), lon = t.mellom(5, 8.5);
        int32_t s1 = 0, s2 = 0;
        EXPECT_EQ(oppslag(liten, lat, lon, s1), oppslag(stor, lat, lon, s2));
        EXPECT_EQ(s1, 0);
        EXPECT_EQ(s2, 0);
    }
}

TEST_F(GridTest, MissingNodesCountOnlyOnTheEdgeOfAPresentCell)
{
    SyntetiskGrid g = liteGrid();
    g.verdi(2, 2) = 9999.0f;   // the node at 59.75 north, 5.25 east
    const auto fil = skriv(g, "hull.bin");
    int32_t status = 0;
    // Middle of a cell with one missing corner: no value.
    oppslag(fil, 59.625, 5.125, status);
    EXPECT_EQ(status, 71);
    // On the row line of the missing node, within 0.001 cell of the present
    // node west of it: that node's share alone.
    const double lon = 5.0 + 0.0002 * 0.25;
    const double E = 0.0002;
    const double v = oppslag(fil, 59.75, lon, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(v, double(g.verdi(2, 1)) * (1.0 - E), 1e-6);
    // The same on the northern edge, where the missing node lies east on the top row.
    SyntetiskGrid topp = liteGrid();
    topp.verdi(1, 2) = 9999.0f;
    const auto toppFil = skriv(topp, "topp.bin");
    EXPECT_NEAR(oppslag(toppFil, 60.0, lon, status), double(topp.verdi(1, 1)) * (1.0 - E), 1e-6);
    EXPECT_EQ(status, 0);
    oppslag(toppFil, 60.0, 5.1, status);
    EXPECT_EQ(status, 71);
    // Further along the same row line: refused.
    oppslag(fil, 59.75, 5.1, status);
    EXPECT_EQ(status, 71);
    // A whole cell of missing nodes gives no value.
    g.verdi(1, 1) = g.verdi(1, 2) = g.verdi(2, 1) = 9999.0f;
    const auto tom = skriv(g, "tom.bin");
    oppslag(tom, 59.9, 5.1, status);
    EXPECT_EQ(status, 71);
}

TEST_F(GridTest, RefusesBadFiles)
{
    const SyntetiskGrid god = liteGrid();
    int32_t status = 0;
    oppslag(mappe / "finnes-ikke.bin", 59, 6, status);
    EXPECT_EQ(status, 73);

    auto medFeil = [&](const std::string& navn, auto endre) {
        SyntetiskGrid g = god;
        endre(g);
        return skriv(g, navn);
    };
    const std::filesystem::path feil[] = {
        medFeil("avstand0.bin", [](SyntetiskGrid& g) { g.dBredde = 0.0; }),
        medFeil("enrad.bin", [](SyntetiskGrid& g) { g.nord = g.syd + 0.1; }),
        medFeil("grense.bin", [](SyntetiskGrid& g) { g.ost = 2e10; }),
        medFeil("nan.bin", [](SyntetiskGrid& g) { g.vest = std::nan(""); }),
        medFeil("utmsone.bin", [](SyntetiskGrid& g) { g.projeksjon = 1; g.ellipsoide = 1; g.sone = 61; }),
        medFeil("utmell.bin", [](SyntetiskGrid& g) { g.projeksjon = 1; g.ellipsoide = 4; g.sone = 33; }),
        // Rows and columns that the file does not hold (and would not fit in memory).
        medFeil("for-mange.bin", [](SyntetiskGrid& g) { g.dBredde = 1e-9; }),
        medFeil("rader.bin", [](SyntetiskGrid& g) { g.nord = 61.0; }),
    };
    for (const auto& fil : feil) {
        oppslag(fil, 59, 6, status);
        EXPECT_EQ(status, 73) << fil.filename();
    }
    // Wrong magic number, and a file of one record.
    {
        std::ofstream ut(mappe / "magi.bin", std::ios::binary);
        const char post[128] = {9, 3};
        ut.write(post, sizeof post);
    }
    oppslag(mappe / "magi.bin", 59, 6, status);
    EXPECT_EQ(status, 73);
    const auto kort = skriv(god, "kort.bin");
    std::filesystem::resize_file(kort, 64);
    oppslag(kort, 59, 6, status);
    EXPECT_EQ(status, 73);
    // The last row cut short.
    const auto avkuttet = skriv(god, "avkuttet.bin");
    std::filesystem::resize_file(avkuttet, std::filesystem::file_size(avkuttet) - 4);
    oppslag(avkuttet, 59, 6, status);
    EXPECT_EQ(status, 73);
}

TEST_F(GridTest, AChangedOrRemovedFileIsReadAgain)
{
    kilde.settSjekkIntervall(std::chrono::nanoseconds(0));   // a look at every use
    const auto fil = skriv(liteGrid(), "endres.bin");
    int32_t status = 0;
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 596.0, 1e-4);
    // Rewritten in place with other values, and with a header that is refused
    // (each of another length: two writes within one clock tick of the file
    // system leave the same change time).
    test::skrivGrid(fil, test::lagGrid(58.0, 60.25, 5.0, 8.5, 0.25, 0.25, [](double, double) { return 7.0; }));
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 7.0, 1e-6);
    SyntetiskGrid feil = liteGrid();
    feil.dLengde = 0.0;
    test::skrivGrid(fil, feil);
    oppslag(fil, 59.0, 6.0, status);
    EXPECT_EQ(status, 73);
    // Replaced by another file under the same name.
    const auto annen = skriv(liteGrid(), "annen.bin");
    std::filesystem::rename(annen, fil);
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 596.0, 1e-4);
    std::filesystem::remove(fil);
    oppslag(fil, 59.0, 6.0, status);
    EXPECT_EQ(status, 73);
    // A name given in other letter case than the file's.
    skriv(liteGrid(), "HREF.BIN");
    EXPECT_NEAR(oppslag(mappe / "href.bin", 59.0, 6.0, status), 596.0, 1e-4);
    EXPECT_EQ(status, 0);
}

// The file is looked at once per check interval: a replacement within it is
// not seen, the first use after it sees it, and naming the grid again makes
// the next use look whatever the time.
TEST_F(GridTest, AReplacedFileIsSeenAfterTheCheckInterval)
{
    auto konstant = [](double v) {
        return test::lagGrid(58.0, 60.0, 5.0, 8.5, 0.25, 0.25, [v](double, double) { return v; });
    };
    const auto fil = skriv(liteGrid(), "byttes.bin");
    int32_t status = 0;
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 596.0, 1e-4);

    kilde.settSjekkIntervall(std::chrono::hours(1));
    std::filesystem::rename(skriv(konstant(7.0), "sju.bin"), fil);
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 596.0, 1e-4);   // the grid held
    kilde.sjekkNeste();
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 7.0, 1e-6);

    kilde.settSjekkIntervall(GridKilde::kSjekkIntervall);
    std::filesystem::rename(skriv(konstant(3.0), "tre.bin"), fil);
    // The coarse clock moves in steps of up to 10 ms.
    std::this_thread::sleep_for(GridKilde::kSjekkIntervall + std::chrono::milliseconds(25));
    EXPECT_NEAR(oppslag(fil, 59.0, 6.0, status), 3.0, 1e-6);
    std::filesystem::remove(fil);
    std::this_thread::sleep_for(GridKilde::kSjekkIntervall + std::chrono::milliseconds(25));
    oppslag(fil, 59.0, 6.0, status);
    EXPECT_EQ(status, 73);
}

// The library's state names the geoid grid again: the same name is looked at anew.
TEST_F(GridTest, NamingTheGeoidAgainLooksAtTheFile)
{
    const auto fil = skriv(liteGrid(), "geoide.bin");
    Rvt2lan1Tilstand t;
    t.geoide.settSjekkIntervall(std::chrono::hours(1));
    t.settEnhetNavn(kGeoideEnhet, fil.string());
    double n = 0.0;
    int32_t status = -1;
    t.geoideHoyde(59.0, 6.0, n, status);
    EXPECT_NEAR(n, 596.0, 1e-4);
    std::filesystem::rename(skriv(test::lagGrid(58.0, 60.0, 5.0, 8.5, 0.25, 0.25, [](double, double) { return 5.0; }),
                                  "annen.bin"),
                            fil);
    t.geoideHoyde(59.0, 6.0, n, status);
    EXPECT_NEAR(n, 596.0, 1e-4);
    t.settEnhetNavn(kGeoideEnhet, fil.string());
    t.geoideHoyde(59.0, 6.0, n, status);
    EXPECT_NEAR(n, 5.0, 1e-6);
    EXPECT_EQ(status, 0);
}

TEST_F(GridTest, ReadErrorAfterOpeningGivesMinus9999)
{
    const auto fil = skriv(liteGrid(), "krymper.bin");
    GridFil grid;
    GridHode hode;
    ASSERT_TRUE(ApneGrid(grid, fil, hode));
    EXPECT_EQ(hode.rader, 9);
    EXPECT_EQ(hode.kolonner, 15);
    EXPECT_EQ(hode.posterPerRad, 1);
    EXPECT_EQ(hode.ellipsoide, 1);
    EXPECT_EQ(hode.sone, 32);   // 30 + round((6 + 5 + 8.5) / 12)
    std::filesystem::resize_file(fil, 128);
    EXPECT_EQ(GridVerdi(grid, hode, 58.1, 6.0), kLesefeil);
}

// The same grid as GTX interpolated by PROJ's vertical grid shift.
TEST_F(GridTest, AgreesWithProjOnTheGtxTwin)
{
    const SyntetiskGrid g = test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.05, 0.1, test::syntetiskGeoide);
    const auto fil = skriv(g, "geoide.bin");
    const auto gtx = mappe / "geoide.gtx";
    test::skrivGtx(gtx, g);
    const test::ProjReferanse proj("+proj=vgridshift +grids=" + gtx.string() + " +multiplier=1");
    test::Tilfeldig t(21);
    test::StorstAvvik avvik;
    for (int i = 0; i < 2000; ++i) {
        const double lat = t.mellom(57.0, 72.0), lon = t.mellom(4.0, 32.0);
        int32_t status = 0;
        const double n = oppslag(fil, lat, lon, status);
        ASSERT_EQ(status, 0);
        const auto p = proj.forover(lon * test::kRad, lat * test::kRad, 0.0);
        avvik.mål(std::fabs(n - p.z), std::to_string(lat) + " " + std::to_string(lon));
    }
    avvik.skriv("geoid grid against PROJ vgridshift");
    EXPECT_LT(avvik.verdi, 1e-6) << avvik.hvor;
}

// A grid laid out in UTM: positions are projected before the look-up.
TEST_F(GridTest, UtmGridIsLookedUpInItsProjection)
{
    const double f = 0.0033528106643315515;
    const test::ProjReferanse utm("+proj=utm +zone=33 +a=6378137 +rf=" + test::tall(1.0 / f));
    test::Tilfeldig t(31);
    test::StorstAvvik avvik;
    const UtmKonst k = UtmKonstanter(1, 33);
    for (int i = 0; i < 1000; ++i) {
        const double lat = t.mellom(58, 71) * test::kRad, lon = t.mellom(9, 21) * test::kRad;
        double n = 0, e = 0;
        GridUtm(lat, lon, n, e, k);
        const auto p = utm.forover(lon, lat);
        avvik.mål(std::hypot(n - p.y, e - p.x), "");
    }
    avvik.skriv("UTM of a UTM grid against PROJ");
    EXPECT_LT(avvik.verdi, 1e-4);

    // Values that are a plane in north and east are reproduced at projected positions.
    SyntetiskGrid g = test::lagGrid(6400000.0, 7900000.0, 200000.0, 800000.0, 5000.0, 5000.0,
                                    [](double n, double e) { return (n - 6400000.0) * 1e-5 + (e - 200000.0) * 2e-5; });
    g.projeksjon = 1;
    g.ellipsoide = 1;
    g.sone = 33;
    const auto fil = skriv(g, "utm.bin");
    for (int i = 0; i < 50; ++i) {
        const double lat = t.mellom(60, 69), lon = t.mellom(12, 18);
        const auto p = utm.forover(lon * test::kRad, lat * test::kRad);
        int32_t status = 0;
        const double v = oppslag(fil, lat, lon, status);
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(v, (p.y - 6400000.0) * 1e-5 + (p.x - 200000.0) * 2e-5, 1e-3);
    }
}

} // namespace
} // namespace rvt
