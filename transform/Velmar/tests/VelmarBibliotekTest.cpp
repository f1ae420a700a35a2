/*
 * Loads the built Velmar library by name and calls its entries through looked-up pointers, as a
 * client program does, on synthetic grids in a temporary folder. The library keeps one grid name
 * and one open grid for the whole process: __velmar holds on to the grid it opened first, while
 * __gde2 opens the named one on each call. That difference decides which entry a test uses to see
 * the effect of a new name. The test that begins without a name needs the library in its fresh
 * state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "Avvik.h"
#include "ElfSymboler.h"
#include "Grid.h"
#include "GridSkriver.h"
#include "LastBibliotek.h"
#include "ProjReferanse.h"
#include "Velmar.h"

namespace {

using rvt::test::SyntetiskGrid;

std::filesystem::path velmarSti() { return plat::DynLib::find(ZS_BINDIR, velmar::kNavn); }

class Velmar : public ::testing::Test {
protected:
    Velmar()
    {
        // The grid covers 57 to 72 north and 4 to 32 east, so the lookups at 50 north fall outside
        // it.
        grid = rvt::test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.05, 0.1, rvt::test::syntetiskGeoide);
        geoide = (mappe / "HREF2018B_NN2000_EUREF89.bin").string();
        rvt::test::skrivGrid(geoide, grid);
    }

    int16_t init(const std::string& navn)
    {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        // The start value -99 is no status of the library, so an entry that wrote nothing shows
        // up.
        int16_t status = -99;
        initRvTrans(navn.data(), &lengde, &status);
        return status;
    }
    struct Svar {
        double hoyde;
        int32_t status;
    };
    Svar hoyde(int16_t kode, int16_t sone, double c1, double c2)
    {
        Svar s{-1.0, -99};
        velmarFn(&kode, &sone, &c1, &c2, &s.hoyde, &s.status);
        return s;
    }
    // __gde2 writes the status only on failure, so the caller's start value comes back on success;
    // tests pass 0 or 42 to see that.
    Svar gde2(double lat, double lon, int32_t status = -99)
    {
        Svar s{-1.0, status};
        // The entry takes a unit but ignores it, so any number serves.
        const int32_t enhet = 9;
        gde2Fn(&enhet, &lat, &lon, &s.hoyde, &s.status);
        return s;
    }

    // The order of these members matters. The library must be loaded before the three entries are
    // looked up in it, and since members are destroyed in reverse, it is let go before the folder
    // with its grid file.
    rvt::test::TempMappe mappe;
    SyntetiskGrid grid;
    std::string geoide;
    std::unique_ptr<plat::DynLib> bib = rvt::test::lastBibliotek(ZS_BINDIR, velmar::kNavn);
    velmar::InitRvTrans* initRvTrans = rvt::test::inngang<velmar::InitRvTrans>(*bib, "__InitRvTrans");
    velmar::Velmar* velmarFn = rvt::test::inngang<velmar::Velmar>(*bib, "__velmar");
    velmar::Gde2* gde2Fn = rvt::test::inngang<velmar::Gde2>(*bib, "__gde2");
};

TEST_F(Velmar, ExportsItsThreeEntriesUnderBothNames)
{
    // The sets must be equal, so a symbol exported by accident fails the test just as a missing
    // one does.
    const std::set<std::string> ventet{"__InitRvTrans", "_InitRvTrans", "__velmar", "_velmar", "__gde2", "_gde2"};
    EXPECT_EQ(rvt::test::eksporterteSymboler(velmarSti()), ventet);
    EXPECT_EQ(bib->symbol("_velmar"), bib->symbol("__velmar"));
}

TEST_F(Velmar, GivesTheGridHeightAtGeographicAndUtmPositions)
{
    ASSERT_EQ(init(geoide), 0);
    const Svar s = hoyde(6, 0, 61.3, 9.7);
    EXPECT_EQ(s.status, 0);
    double ventet = 0;
    int32_t status = -1;
    rvt::GridKilde kilde;
    rvt::GeoideHoyde(kilde, geoide, 61.3, 9.7, ventet, status);
    // Exact equality holds because the same lookup runs on the same file and position, once inside
    // the library and once in the test.
    EXPECT_EQ(s.hoyde, ventet);

    // UTM zone 33 on the meridian of 15 degrees east.
    const double nord = 6600000.0, ost = 500000.0;
    // The central meridian is 6 * 33 - 183 = 15 degrees, and easting 500000 lies on it.
    const Svar u = hoyde(7, 33, nord, ost);
    EXPECT_EQ(u.status, 0);
    const rvt::test::ProjReferanse proj("EPSG:4258", "EPSG:25833");
    const auto p = proj.bakover(ost, nord);
    EXPECT_NEAR(p.x, 15.0, 1e-12);
    const Svar g = hoyde(6, 0, p.y, p.x);
    // The two positions come from different inverse projections, the library's and PROJ's, so the
    // heights agree only closely.
    EXPECT_NEAR(u.hoyde, g.hoyde, 1e-6);
}

TEST_F(Velmar, LeavesTheCallersCoordinatesAlone)
{
    ASSERT_EQ(init(geoide), 0);
    // Arguments go by address, so an entry that converted in place would change the caller's
    // numbers. The variables are passed directly because hoyde() would hand over copies.
    int16_t kode = 7, sone = 33;
    double nord = 6600000.0, ost = 500000.0, h = 0;
    int32_t status = -1;
    velmarFn(&kode, &sone, &nord, &ost, &h, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nord, 6600000.0);
    EXPECT_EQ(ost, 500000.0);
}

TEST_F(Velmar, ReportsCodesZonesAndPositionsWithoutValue)
{
    ASSERT_EQ(init(geoide), 0);
    EXPECT_EQ(hoyde(5, 0, 60, 10).status, 30);
    // Zones 31 and 37 lie just outside the accepted range; the last two lines of the test take its
    // ends, 32 and 36.
    EXPECT_EQ(hoyde(7, 31, 6600000, 500000).status, 30);
    EXPECT_EQ(hoyde(7, 37, 6600000, 500000).status, 30);
    const Svar ute = hoyde(6, 0, 50.0, 10.0);
    EXPECT_EQ(ute.status, 2);
    EXPECT_EQ(ute.hoyde, 9999.0);
    EXPECT_EQ(hoyde(7, 32, 6600000, 500000).status, 0);
    EXPECT_EQ(hoyde(7, 36, 7700000, 300000).status, 0);
}

TEST_F(Velmar, InitialisationFailuresKeepTheName)
{
    ASSERT_EQ(init(geoide), 0);
    // A name of 130 characters fails on length before a file is sought; the next two get as far as
    // the file and give 5.
    EXPECT_EQ(init(std::string(130, 'x')), 1);
    EXPECT_EQ(init((mappe / "mangler.bin").string()), 5);
    EXPECT_EQ(init(""), 5);
    // __gde2 opens the grid by its current name, so a height here shows that the failed calls left
    // the name in place.
    const Svar s = gde2(61.3, 9.7, 0);
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.hoyde, -1.0);
}

TEST_F(Velmar, AFileThatIsNoGridIsRefusedAtInitialisation)
{
    ASSERT_EQ(init(geoide), 0);
    const double ventet = gde2(61.3, 9.7, 0).hoyde;
    auto fil = [&](const char* navn, const std::string& innhold) {
        const std::string sti = (mappe / navn).string();
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(sti, std::ios::binary) << innhold;
        return sti;
    };
    // A header that names more rows than the file holds, kept as a regression case.
    const std::string kort = std::string(ZS_TESTDATA) + "/avkuttet_grid.bin";
    std::string hode;
    {
        std::ifstream inn(kort, std::ios::binary);
        hode.assign(std::istreambuf_iterator<char>(inn), {});
    }
    // Stops here if the test file is missing or short, since the fill below would otherwise run
    // past the end of the string.
    ASSERT_EQ(hode.size(), 128u);
    std::string ulovligAvstand = hode.substr(0, 64);
    std::fill(ulovligAvstand.begin() + 36, ulovligAvstand.begin() + 44, '\0');  // spacing 0
    // Text, five bytes, an empty file, a header without its rows, a zero spacing and a folder:
    // each must be refused when named, not at the first lookup.
    const std::string tilfeller[] = {
        fil("tekst.txt", std::string(200, 'a')),
        fil("kort.bin", "Zd/>\n"),
        fil("tom.bin", ""),
        kort,
        fil("avstand.bin", ulovligAvstand + std::string(64 * 400, '\0')),
        mappe.sti().string(),
    };
    for (const std::string& t : tilfeller) {
        EXPECT_EQ(init(t), 5) << t;
        // The grid named before stays in use.
        EXPECT_EQ(gde2(61.3, 9.7, 0).hoyde, ventet) << t;
    }
}

TEST_F(Velmar, OpensItsGridOnceAndTriesAgainAfterAFailure)
{
    // No name yet: the grid cannot be opened, and the next call tries again.
    EXPECT_EQ(hoyde(6, 0, 61.3, 9.7).status, 1);
    ASSERT_EQ(init(geoide), 0);
    const Svar forste = hoyde(6, 0, 61.3, 9.7);
    ASSERT_EQ(forste.status, 0);

    // A second grid: __gde2 follows the new name, __velmar keeps its grid.
    SyntetiskGrid annen = grid;
    for (float& v : annen.verdier)
        v += 100.0f;
    const std::string annenFil = (mappe / "annen.bin").string();
    // The last argument writes the other byte order, so the switch of grids crosses byte orders
    // too.
    rvt::test::skrivGrid(annenFil, annen, true);
    ASSERT_EQ(init(annenFil), 0);
    // The 100 was added to stored floats, which round, hence the small allowance; the kept grid in
    // the next line must match exactly.
    EXPECT_NEAR(gde2(61.3, 9.7, 0).hoyde, forste.hoyde + 100.0, 1e-4);
    EXPECT_EQ(hoyde(6, 0, 61.3, 9.7).hoyde, forste.hoyde);

    // The kept grid cut short under it: a read error, status 3.
    std::filesystem::resize_file(geoide, 128);
    const Svar feil = hoyde(6, 0, 61.3, 9.7);
    EXPECT_EQ(feil.status, 3);
    EXPECT_EQ(feil.hoyde, -9999.0);
}

TEST_F(Velmar, Gde2LeavesTheStatusOnSuccess)
{
    // A grid that is no longer one when __gde2 opens it.
    const std::string endret = (mappe / "endret.bin").string();
    rvt::test::skrivGrid(endret, grid);
    ASSERT_EQ(init(endret), 0);
    // The file was sound when it was named; __gde2 opens it anew and meets text, so the check at
    // naming does not spare it its own.
    std::ofstream(endret, std::ios::trunc) << std::string(200, 'a');
    EXPECT_EQ(gde2(61.3, 9.7).status, 1);
    ASSERT_EQ(init(geoide), 0);
    const Svar s = gde2(61.3, 9.7, 42);
    EXPECT_EQ(s.status, 42);
    double ventet = 0;
    int32_t status = 0;
    rvt::GridKilde kilde;
    rvt::GeoideHoyde(kilde, geoide, 61.3, 9.7, ventet, status);
    EXPECT_EQ(s.hoyde, ventet);
    // Outside the grid only the height of 9999 tells the caller, as the status stays at 42.
    EXPECT_EQ(gde2(50.0, 9.7, 42).hoyde, 9999.0);
}

TEST_F(Velmar, ReadsAGridInTheOtherByteOrderAndInUtm)
{
    const std::string stor = (mappe / "stor.bin").string();
    rvt::test::skrivGrid(stor, grid, true);
    ASSERT_EQ(init(stor), 0);
    const Svar s = gde2(66.6, 14.2, 0);
    ASSERT_EQ(init(geoide), 0);
    EXPECT_EQ(gde2(66.6, 14.2, 0).hoyde, s.hoyde);

    // The heights form a tilted plane, which linear interpolation reproduces between nodes, so the
    // expected value can be computed at any position.
    SyntetiskGrid utm = rvt::test::lagGrid(6400000.0, 7900000.0, 200000.0, 800000.0, 5000.0, 5000.0,
                                           [](double n, double e) { return 30.0 + (n - 6400000.0) * 1e-5 + e * 1e-6; });
    utm.projeksjon = 1;
    utm.ellipsoide = 1;
    utm.sone = 33;
    const std::string utmFil = (mappe / "utm.bin").string();
    rvt::test::skrivGrid(utmFil, utm);
    ASSERT_EQ(init(utmFil), 0);
    const Svar u = gde2(65.0, 15.0, 0);
    const rvt::test::ProjReferanse proj("EPSG:4258", "EPSG:25833");
    const auto p = proj.forover(15.0, 65.0);
    // Longitude 15 is the meridian of zone 33, so p.x is 500000 and adds 0.5 to the 30 and the
    // northing's share.
    EXPECT_NEAR(u.hoyde, 30.0 + (p.y - 6400000.0) * 1e-5 + p.x * 1e-6, 1e-4);
}

TEST_F(Velmar, CallersOnSeveralThreadsGetTheSameHeights)
{
    ASSERT_EQ(init(geoide), 0);
    // Taken before the threads start, this call also opens the grid that __velmar keeps.
    const double ventet = hoyde(6, 0, 63.1, 10.4).hoyde;
    std::atomic<int> feil{0};
    std::vector<std::thread> traader;
    for (int t = 0; t < 4; ++t)
        traader.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                // Mismatches are counted atomically and judged after the join. __velmar uses the
                // shared grid while __gde2 opens its own, so both paths run against each other.
                if (hoyde(6, 0, 63.1, 10.4).hoyde != ventet || gde2(63.1, 10.4, 0).hoyde != ventet)
                    ++feil;
            }
        });
    for (auto& t : traader)
        t.join();
    EXPECT_EQ(feil.load(), 0);
}

} // namespace
