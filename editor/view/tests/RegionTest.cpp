// Regions checked with GEOS (through OGR): a bow-tie ring repaired, a
// multi-surface of two touching parts as one polygon, the groups a region
// contains or lies within, the complement of an empty region, a point limit
// that ends, the selection line of a region file and digitising with tool 58.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <ogr_geometry.h>

#include <thread>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "Pekeverktoy.h"
#include "RegionVerktoy.h"
#include "cAktGruppe.h"
#include "cRegion.h"

namespace {

// Builds regions from point arrays, rectangles, the current group, region files and mouse clicks,
// and checks the resulting geometry by area, extent, validity and ring direction. Tests that need
// map data write small SOS texts, open them through the test administrator and look groups up by
// serial number. The current group is global state that can point into those files, so TearDown
// clears it while the administrator still exists.
class RegionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    AktTestAdmin a;
};

// The curve is closed by repeating its first corner: a = 0, n = 0, s = 10 gives (0,0), (10,0),
// (10,10), (0,10), (0,0). Surfaces refer to it by nr in their ..REF lines.
std::string kvadrat(int nr, double a, double n, double s)
{
    return ".KURVE " + std::to_string(nr) + ":\n..OBJTYPE Grense\n..NØ\n" + AktNo(a, n) + AktNo(a + s, n) +
           AktNo(a + s, n + s) + AktNo(a, n + s) + AktNo(a, n);
}

TEST_F(RegionTest, BowTieRingIsRepairedIntoValidPolygons)
{
    cRegion r;
    // The sides (0,0)-(10,10) and (10,0)-(0,10) cross at (5,5). The repair leaves two triangles
    // with base 10 and height 5, 25 each and 50 together.
    const double o[] = {0, 10, 10, 0};
    const double n[] = {0, 10, 0, 10};
    r.SettPolygon(4, o, n, 22);
    ASSERT_FALSE(r.ErTom());
    EXPECT_TRUE(r.HentGeometri()->IsValid());
    EXPECT_EQ(r.HentGeometri()->getNumGeometries(), 2);
    EXPECT_NEAR(r.HentGeometri()->get_Area(), 50.0, 1e-9);
    EXPECT_EQ(r.koordsys, 22);
    EXPECT_DOUBLE_EQ(r.toleranse, 0.001);
    // Without a quad tree every box overlaps; with it only the polygons'.
    EXPECT_TRUE(r.Overlapper(100, 100, 101, 101));
    r.LagQuadTre();
    EXPECT_FALSE(r.Overlapper(100, 100, 101, 101));
    // This box lies inside the left triangle, which at x = 1 reaches from y = 1 to y = 9.
    EXPECT_TRUE(r.Overlapper(1, 4, 2, 6));
}

TEST_F(RegionTest, MultiSurfaceOfTwoTouchingPartsGivesOnePolygon)
{
    // The squares share the side at x = 10. Merged they are one polygon of 20 by 10, hence one
    // geometry and the area 200.
    LC_FILADM* fil = a.Aapne("mf.sos", kvadrat(1, 0, 0, 10) + kvadrat(2, 10, 0, 10) +
                                           ".MULTIFLATE 3:\n..OBJTYPE Eiendom\n..REF :1\n..REF :2\n..NØ\n" + AktNo(5, 5));
    ASSERT_TRUE(fil);
    LC_BGR g = a.Gruppe(fil, 3);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    cRegion r;
    ASSERT_TRUE(LesRegionFraAktuellGruppe(r, true));
    EXPECT_EQ(r.HentGeometri()->getNumGeometries(), 1);
    EXPECT_NEAR(r.HentGeometri()->get_Area(), 200.0, 1e-6);
    EXPECT_TRUE(r.HentGeometri()->IsValid());
    EXPECT_DOUBLE_EQ(r.toleranse, 0.01);
    EXPECT_EQ(r.koordsys, 22);

    // A line is no surface: refused, the region empty.
    LC_BGR k = a.Gruppe(fil, 1);
    // The region still holds the polygon from the read above, so a refused read has to empty it,
    // not just return false.
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &k, 1));
    EXPECT_FALSE(LesRegionFraAktuellGruppe(r, false));
    EXPECT_TRUE(r.ErTom());
}

TEST_F(RegionTest, SelectGroupsModesTwoAndEight)
{
    LC_FILADM* fil = a.Aapne("velg.sos", kvadrat(1, 0, 0, 100) + ".FLATE 2:\n..OBJTYPE Stor\n..REF :1\n..NØ\n" +
                                             AktNo(50, 50) + ".PUNKT 3:\n..OBJTYPE Inne\n..NØ\n" + AktNo(20, 20) +
                                             ".PUNKT 4:\n..OBJTYPE Ute\n..NØ\n" + AktNo(500, 500));
    ASSERT_TRUE(fil);
    cRegion r;
    // The box from 10 to 30 holds point 3 at (20, 20). The square curve runs along 0 and 100,
    // outside it, and point 4 is far away.
    r.SettRektangel(10, 10, 30, 30);
    // Mode 8: the groups the region contains (the point inside).
    EXPECT_EQ(r.VelgGrupper(1, false, false, 8, false), 1);
    CTirbo& b = a.Fg();
    LC_BGR p3 = a.Gruppe(fil, 3), p4 = a.Gruppe(fil, 4), f2 = a.Gruppe(fil, 2);
    // The selection is read back from bit 1 of the groups themselves; the return value is only the
    // count.
    EXPECT_TRUE(b.LC_GetBt(&p3, 1));
    EXPECT_FALSE(b.LC_GetBt(&p4, 1));
    // Mode 2: the groups that contain the region (the large surface).
    EXPECT_EQ(r.VelgGrupper(1, false, false, 2, false), 1);
    EXPECT_TRUE(b.LC_GetBt(&f2, 1));
    // A new selection replaces the old one: the point marked by mode 8 has lost its mark.
    EXPECT_FALSE(b.LC_GetBt(&p3, 1));
    // Mode 1 through the quad tree: the square curve and the surface and
    // the point meet the region.
    EXPECT_GE(r.VelgGrupper(1, false, false, 1, false), 2);
    EXPECT_TRUE(b.LC_GetBt(&p3, 1));
    EXPECT_FALSE(b.LC_GetBt(&p4, 1));
}

TEST_F(RegionTest, CopyOfEmptyRegionIsTheDataExtentWidenedByOne)
{
    LC_FILADM* fil = a.Aapne("kopi.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(10, 20) + ".PUNKT 2:\n..OBJTYPE A\n..NØ\n" +
                                             AktNo(110, 70));
    ASSERT_TRUE(fil);
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    // The expected numbers are worked out from the extent the administrator reports. For an extent
    // of 10 to 110 by 20 to 70, one unit more on each side gives 102 * 52 = 5304.
    ASSERT_TRUE(a.admin->HentOmraade(minA, minN, maxA, maxN));
    cRegion tom;
    std::unique_ptr<cRegion> k = tom.LagKopi();
    ASSERT_FALSE(k->ErTom());
    OGREnvelope e;
    k->HentGeometri()->getEnvelope(&e);
    EXPECT_DOUBLE_EQ(e.MinX, minA - 1);
    EXPECT_DOUBLE_EQ(e.MaxY, maxN + 1);
    EXPECT_NEAR(k->HentGeometri()->get_Area(), (maxA - minA + 2) * (maxN - minN + 2), 1e-6);

    // The complement of a square: the box with a hole.
    cRegion r;
    // A square of 20 by 20 lies well inside the extent, so the copy loses 400 in area.
    r.SettRektangel(40, 30, 60, 50);
    std::unique_ptr<cRegion> u = r.LagKopi();
    EXPECT_TRUE(u->HentGeometri()->IsValid());
    EXPECT_NEAR(u->HentGeometri()->get_Area(), (maxA - minA + 2) * (maxN - minN + 2) - 400, 1e-6);
    // The hole and the square share a border, so Intersects alone may well be true. What must not
    // happen is that the copy also contains the square.
    EXPECT_FALSE(u->HentGeometri()->Intersects(r.HentGeometri()) &&
                 u->HentGeometri()->Contains(r.HentGeometri()));
}

TEST_F(RegionTest, PointLimitEndsEvenWhenItCannotBeReached)
{
    cRegion r;
    std::vector<double> o, n;
    // One point for every third degree gives 120 points on a circle of radius 50 around (100,
    // 100).
    for (int i = 0; i < 360; i += 3) {
        o.push_back(100 + 50 * std::cos(i * M_PI / 180));
        n.push_back(100 + 50 * std::sin(i * M_PI / 180));
    }
    r.SettPolygon(static_cast<int32_t>(o.size()), o.data(), n.data(), 22);
    const int64_t foer = r.AntallPunkter();
    r.BegrensPunkter(1); // never reachable: a ring keeps at least 4 points
    // The thinning must have done some work and then stopped by itself, although the limit was not
    // met.
    EXPECT_LT(r.AntallPunkter(), foer);
    r.BegrensPunkter(60);
    EXPECT_LE(r.AntallPunkter(), 60);
    EXPECT_TRUE(r.HentGeometri()->IsValid());
    cRegion tom;
    // A region without geometry must come through the thinning unchanged, even with the limit 0.
    tom.BegrensPunkter(0);
    EXPECT_TRUE(tom.ErTom());
}

TEST(RegionUtvalg, SelectionLineKeepsTheValueWhole)
{
    // An empty linje means that no selection line can be made. A value is put in double quotes, or
    // in single quotes if it contains a double one; with both kinds inside, neither works. A name
    // with a space is refused, an empty value gives AL, and 300 characters come through uncut.
    struct {
        std::u16string navn, verdi, linje;
    } tabell[] = {
        {u"..KOMMUNE", u"0301", u"OG ..KOMMUNE = \"0301\""},
        {u"..NAVN", u"Sankt \"Hans\" haugen", u"OG ..NAVN = 'Sankt \"Hans\" haugen'"},
        {u"..NAVN", u"a\"b'c", u""},
        {u"..NAVN x", u"1", u""},
        {u"..OBJTYPE", u"", u"OG ..OBJTYPE AL"},
        {u"..NAVN", std::u16string(300, u'x'), u"OG ..NAVN = \"" + std::u16string(300, u'x') + u"\""},
    };
    for (const auto& r : tabell)
        EXPECT_EQ(RegionUtvalgLinje(r.navn, r.verdi), r.linje);
}

TEST_F(RegionTest, RegionFileBySelectionWithQuotesInTheValue)
{
    // The value contains double quotes, so the file has it in single quotes. The two squares are
    // equally large and lie apart, from 0 to 10 and from 20 to 30.
    LC_FILADM* fil = a.Aapne("flater.sos", kvadrat(1, 0, 0, 10) + kvadrat(2, 20, 0, 10) +
                                               ".FLATE 3:\n..OBJTYPE A\n..NAVN 'Sankt \"Hans\"'\n..REF :1\n..NØ\n" +
                                               AktNo(5, 5) + ".FLATE 4:\n..OBJTYPE A\n..NAVN Annen\n..REF :2\n..NØ\n" +
                                               AktNo(25, 5));
    ASSERT_TRUE(fil);
    cRegion r;
    double enhet = 0;
    ASSERT_TRUE(LesRegionFraFil(r, fil->Navn, u"..NAVN", u"Sankt \"Hans\"", -9999, &enhet, false));
    EXPECT_DOUBLE_EQ(enhet, 0.01);
    ASSERT_FALSE(r.ErTom());
    EXPECT_NEAR(r.HentGeometri()->get_Area(), 100, 1e-6);
    OGREnvelope e;
    r.HentGeometri()->getEnvelope(&e);
    // Both surfaces have the area 100, so only the left edge tells which one was read: 0 for the
    // wanted one, 20 for the other.
    EXPECT_NEAR(e.MinX, 0, 1e-9);
    // Every surface without attribute and value.
    ASSERT_TRUE(LesRegionFraFil(r, fil->Navn, u"", u"", -9999, &enhet, false));
    EXPECT_NEAR(r.HentGeometri()->get_Area(), 200, 1e-6);
}

// A file that is not there is reported, not made.
TEST_F(RegionTest, RegionFileThatIsMissingIsNotMade)
{
    // The process number in the name keeps test runs at the same time from disturbing each other.
    const std::filesystem::path fil =
        std::filesystem::temp_directory_path() / ("mangler-" + std::to_string(::getpid()) + ".sos");
    cRegion r;
    double enhet = 0;
    EXPECT_FALSE(LesRegionFraFil(r, fil.u16string(), u"..NAVN", u"A", -9999, &enhet, false));
    EXPECT_TRUE(r.ErTom());
    EXPECT_FALSE(std::filesystem::exists(fil));
}

TEST_F(RegionTest, DigitisingWithToolFiftyEight)
{
    Vi_InitPekeverktoy();
    cRegion r;
    bool ok = false;
    // DigitaliserRegion does not return until the drawing is finished, so it runs on its own
    // thread while this one plays the mouse. Both r and ok belong to that thread until join.
    std::thread jobb([&] { ok = DigitaliserRegion(r, u"Digitaliser", 0.5); });
    // Clicks sent before tool 58 is current would go to another tool.
    while (ViVerktoy().Aktuelt() != 58)
        std::this_thread::yield();
    cPekeverktoyTabell& t = ViVerktoy();
    const double pkt[][2] = {{0.2, 0.1}, {10.1, 0}, {10, 10.3}};
    for (const auto& p : pkt) {
        t.Mus(VI_MUS_FLYTT, p[0], p[1], 0);
        t.Mus(VI_VENSTRE_NED, p[0], p[1], 0);
        t.Mus(VI_VENSTRE_OPP, p[0], p[1], 0);
    }
    t.Mus(VI_MUS_FLYTT, 0, 10, 0);
    // The press with Shift ends the digitising and lets the job thread return; no release is
    // needed.
    t.Mus(VI_VENSTRE_NED, 0, 10, VI_TAST_SHIFT);
    jobb.join();
    EXPECT_TRUE(ok);
    ASSERT_FALSE(r.ErTom());
    const OGRLinearRing* ring = r.HentGeometri()->getGeometryRef(0)->getExteriorRing();
    EXPECT_FALSE(ring->isClockwise());
    EXPECT_TRUE(ring->get_IsClosed());
    // The points on multiples of the tolerance.
    EXPECT_DOUBLE_EQ(ring->getX(0), 0.0);
    // With the tolerance 0.5, 10.3 is 20.6 steps and rounds to 21, which is 10.5. The first x,
    // 0.2, is 0.4 steps and becomes 0.
    EXPECT_DOUBLE_EQ(ring->getY(2), 10.5);
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
    Vi_SlettPekeverktoy();
}

} // namespace
