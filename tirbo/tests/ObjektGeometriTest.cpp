// Group objects and the OGR mapping with their geometry: surfaces read from
// the base and written back, points and swarms written from the geometry,
// polygons with holes and multi-polygons to groups and back, compared with
// GDAL's own reading.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include "CTirboDatagruppe.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboOgrMapping.h"
#include "GruppeRefListe.h"
#include "ObjektTestHjelp.h"
#include "Process.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

using namespace tirbotest;

namespace {

using LinjerObjektGeometriTest = std::vector<std::u16string>;

// A null geometry becomes "<ingen>", so a mapping that gives nothing shows up as a text mismatch
// instead of a crash in the comparison.
std::string wktObjektGeometriTest(const OGRGeometry* g)
{
    if (!g)
        return "<ingen>";
    OGRWktOptions o;
    o.variant = wkbVariantIso;
    return g->exportToWkt(o, nullptr);
}

// The caller owns the geometry. Text that cannot be parsed leaves g null, so the result is an
// empty pointer rather than an exception.
std::unique_ptr<OGRGeometry> fraWktObjektGeometriTest(const char* tekst)
{
    OGRGeometry* g = nullptr;
    OGRGeometryFactory::createFromWkt(tekst, nullptr, &g);
    return std::unique_ptr<OGRGeometry>(g);
}

// The tests use these groups by number. Points are north then east in units of 0.01, so "100 100"
// reads as 1.0, 1.0. Curve 2 lies inside curve 1 and is its hole, written in parentheses in the
// ..REF; curve 3 stands apart. Groups 4 and 5 carry one point per surface, group 6 has a height on
// each point, and group 7 has references but no points of its own.
const std::vector<std::string> GRUPPER_OBJEKT_GEOMETRI_TEST = {
    ".KURVE 1:", "..OBJTYPE Grense", "..NØ", "0 0", "0 1000", "1000 1000", "1000 0", "0 0",
    ".KURVE 2:", "..OBJTYPE Grense", "..NØ", "400 400", "400 600", "600 600", "600 400", "400 400",
    ".KURVE 3:", "..OBJTYPE Grense", "..NØ", "2000 2000", "2000 2500", "2500 2500", "2500 2000", "2000 2000",
    ".FLATE 4:", "..OBJTYPE Bygning", "..NAVN Hus", "..REF :1 (:2)", "..NØ", "100 100",
    ".MULTIFLATE 5:", "..OBJTYPE Teig", "..REF :1 (:2)", "..REF :3", "..NØ", "100 100", "2100 2100",
    ".SVERM 6:", "..OBJTYPE Sverm", "..NØH", "1 2 300", "4 5 400", "7 8 900",
    ".TRASE 7:", "..OBJTYPE Rute", "..REF :1 :3",
};

class ObjektGeometri : public ::testing::Test, public ObjektBase {
protected:
    // aapne() throws when the file cannot be opened; gtest then fails the test and leaves its body
    // out, so no test runs with f null.
    void SetUp() override { aapne(GRUPPER_OBJEKT_GEOMETRI_TEST); }
};

TEST_F(ObjektGeometri, FlaterLestOgSkrevetTilbakeUendret)
{
    for (int32_t nr : {4, 5, 6}) {
        // The text must be taken before the group is written. gruppe() reads the group again
        // through les(), so the later comparison sees what LC_WxGr stored and not what was left in
        // the buffer.
        const LinjerObjektGeometriTest for_ = gruppe(nr);
        {
            CTirboDatagruppe g(&t, LC_BGR{f, nr});
            g.SkrivGruppe();
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        }
        EXPECT_EQ(gruppe(nr), for_) << nr;
    }
    CTirboDatagruppe flate(&t, LC_BGR{f, 4});
    ASSERT_NE(flate.GetFlateGeometri(), nullptr);
    // The hole does not count as an element: ":1 (:2)" is one surface. Group 5 gives two because
    // it has two ..REF lines.
    EXPECT_EQ(flate.GetFlateGeometri()->AntallElementer(), 1);
    ASSERT_NE(flate.GetGeometri(), nullptr);
    EXPECT_EQ(flate.GetGeometri()->Type(), GEO_PUNKT);
    EXPECT_EQ(static_cast<CTirboGeometriPunkt*>(flate.GetGeometri())->PunktOst(), 1.0);
    CTirboDatagruppe multi(&t, LC_BGR{f, 5});
    EXPECT_EQ(multi.GetGnavn(), L_MULTIFLATE);
    EXPECT_EQ(multi.GetFlateGeometri()->AntallElementer(), 2);
    CTirboDatagruppe trase(&t, LC_BGR{f, 7});
    // References alone make neither a point nor a surface geometry, so code that handles such a
    // group must accept null from both calls.
    EXPECT_EQ(trase.GetGeometri(), nullptr);
    EXPECT_EQ(trase.GetFlateGeometri(), nullptr);
}

TEST_F(ObjektGeometri, SvermOgPunktSkrivesFraGeometrien)
{
    // LesGruppe is given no group number: it works on the group that les() has put in the buffer.
    les(6);
    CGMLDatagruppe g(&t);
    ASSERT_TRUE(g.LesGruppe(false, false, false));
    ASSERT_NE(g.GetGeometri(), nullptr);
    EXPECT_EQ(g.GetGeometri()->AntPkt(), 3u);
    const LinjerObjektGeometriTest for_ = gruppe(6);
    les(6);
    ASSERT_TRUE(g.SkrivGruppe(false));
    EXPECT_EQ(gruppe(6), for_);

    // A point element writes north and east.
    les(6);
    // The element is built by hand with an empty value, so the numbers in the line checked below
    // can only come from its point.
    auto e = std::make_unique<CGMLEgenskap>(2, u"posisjon", u"");
    e->ElementArt = GML_ELEMENT_GEOMETRI;
    auto p = std::make_unique<CTirboGeometriPunkt>(&t);
    // East is given first and north second, the reverse of the written line: 12.5, 7.25 becomes
    // "7.250000 12.500000". The height passed here does not appear in the text.
    p->SettPunkt(12.5, 7.25, -99999);
    // The element takes over the point; p is null from here on.
    e->SetGeometri(std::move(p));
    int16_t linje = 2, satt = 0;
    int32_t niva = 2;
    e->SkrivGinfo(t, linje, satt, niva, false);
    // Names in a ZOZO file are kept in capitals.
    EXPECT_EQ(t.LC_GetGi(2), u"..POSISJON 7.250000 12.500000");
}

// The groups written from a geometry, as kind and point count.
std::vector<std::string> skrevetObjektGeometriTest(ObjektBase& b, CTirboOgrMapping& m, const OGRGeometry* g)
{
    // MapFraOgr enters each group it writes in the list, which is then walked in order. Each group
    // is read into the base's buffer, so on return the buffer holds the last one, the surface. The
    // tests rely on this: MapTilOgr(true) afterwards maps that group without being told which.
    GruppeRefListe liste(&b.t);
    m.MapFraOgr(g, b.f, {u"..OBJTYPE Ny"}, &liste);
    std::vector<std::string> v;
    size_t it = 0;
    for (const LC_BGR* bgr = liste.Forste(it); bgr; bgr = liste.Neste(it)) {
        b.t.LC_RxGr(bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        std::string s;
        UT_UnicodeTilUtf8(b.t.LC_GetGi(1), s);
        // The serial number is cut away at the first space and the point count put in its place:
        // ".KURVE 8:" with five points becomes ".KURVE 5".
        s = s.substr(0, s.find(' ')) + " " + std::to_string(b.t.LC_AntPkt());
        // Only a .KURVE gets a mark: " kp" when both its first and last point have the value 1,
        // otherwise " -". A .BUEP is therefore expected without one.
        if (s.starts_with(".KURVE"))
            s += b.t.LC_GetKp(1) == 1 && b.t.LC_GetKp(b.t.LC_AntPkt()) == 1 ? " kp" : " -";
        v.push_back(s);
    }
    return v;
}

TEST_F(ObjektGeometri, PolygonerTilGrupperOgTilbake)
{
    const char* poly = "POLYGON ((0 0,10 0,10 10,0 10,0 0),(4 4,4 6,6 6,6 4,4 4))";
    const char* multi = "MULTIPOLYGON (((0 0,10 0,10 10,0 10,0 0),(4 4,4 6,6 6,6 4,4 4)),"
                        "((20 20,30 20,30 30,20 20)),((40 40,50 40,50 50,40 40)))";
    CTirboOgrMapping m(&t);
    auto p = fraWktObjektGeometriTest(poly);
    // The boundaries come before the surface that refers to them: five points for the outer ring,
    // five for the hole, and one point in the .FLATE itself.
    EXPECT_EQ(skrevetObjektGeometriTest(*this, m, p.get()), (std::vector<std::string>{".KURVE 5 kp", ".KURVE 5 kp", ".FLATE 1"}));
    // The surface maps back to the same polygon.
    EXPECT_EQ(wktObjektGeometriTest(m.MapTilOgr(true).get()), poly);

    auto mp = fraWktObjektGeometriTest(multi);
    // By default each part gets its own .FLATE straight after its boundaries, so three parts with
    // four rings give seven groups.
    EXPECT_EQ(skrevetObjektGeometriTest(*this, m, mp.get()),
              (std::vector<std::string>{".KURVE 5 kp", ".KURVE 5 kp", ".FLATE 1", ".KURVE 4 kp", ".FLATE 1",
                                        ".KURVE 4 kp", ".FLATE 1"}));
    // Now all four boundaries come first, followed by one .MULTIFLATE with a point per part. The
    // setting stays off for the rest of the test, where single polygons still become a .FLATE.
    m.enFlatePerDel = false;
    EXPECT_EQ(skrevetObjektGeometriTest(*this, m, mp.get()),
              (std::vector<std::string>{".KURVE 5 kp", ".KURVE 5 kp", ".KURVE 4 kp", ".KURVE 4 kp",
                                        ".MULTIFLATE 3"}));
    EXPECT_EQ(wktObjektGeometriTest(m.MapTilOgr(true).get()), multi);

    // A curve polygon: its arc becomes a .BUEP boundary.
    auto c = fraWktObjektGeometriTest("CURVEPOLYGON (COMPOUNDCURVE (CIRCULARSTRING (0 0,5 5,10 0),(10 0,0 0)))");
    EXPECT_EQ(skrevetObjektGeometriTest(*this, m, c.get()), (std::vector<std::string>{".BUEP 3", ".KURVE 2 kp", ".FLATE 1"}));
    auto tilbake = m.MapTilOgr(true);
    ASSERT_EQ(wkbFlatten(tilbake->getGeometryType()), wkbPolygon);
    // The arc is a half circle of radius 5, with area 25π/2, about 39.27. It comes back as
    // straight pieces, so the area is only close to that, hence the tolerance.
    EXPECT_NEAR(tilbake->toPolygon()->get_Area(), 3.14159265 * 25 / 2, 0.5);

    // A self-crossing surface is still given, and reported.
    const size_t for_ = opptak.Meldinger().size();
    auto kryss = fraWktObjektGeometriTest("POLYGON ((0 0,10 10,10 0,0 10,0 0))");
    EXPECT_EQ(skrevetObjektGeometriTest(*this, m, kryss.get()), (std::vector<std::string>{".KURVE 5 kp", ".FLATE 1"}));
    EXPECT_EQ(wktObjektGeometriTest(m.MapTilOgr(true).get()), "POLYGON ((0 0,10 10,10 0,0 10,0 0))");
    ASSERT_EQ(opptak.Meldinger().size(), for_ + 1);
    EXPECT_EQ(opptak.Meldinger().back().nr, 1025);
    EXPECT_NE(opptak.LoggTekst().find(".FLATE"), std::string::npos);
    EXPECT_NE(opptak.LoggTekst().find("Self-intersection"), std::string::npos);

    // A route chains its elements.
    les(7);
    EXPECT_EQ(wktObjektGeometriTest(m.MapTilOgr(true).get()).substr(0, 10), "LINESTRING");
}

// False covers a program that cannot be started, a wait without an exit code and any exit code but
// 0; the caller skips the test in all three cases.
bool kjorObjektGeometriTest(const std::vector<std::string>& argv)
{
    plat::SpawnOptions o;
    o.searchPath = true;
    auto p = plat::Process::spawn(argv, o);
    if (!p)
        return false;
    const auto rc = p->wait();
    return rc && *rc == 0;
}

TEST(OgrFlater, ShapefilMedHullSomGdalLeserDen)
{
    TempKatalog tmp;
    skrivFil(tmp / "inn.csv", "WKT,navn\n"
                              "\"POLYGON ((600000 6600000,600100 6600000,600100 6600100,600000 6600100,600000 "
                              "6600000),(600040 6600040,600040 6600060,600060 6600060,600060 6600040,600040 "
                              "6600040))\",Tjern\n"
                              "\"MULTIPOLYGON (((600200 6600000,600300 6600000,600300 6600100,600200 6600000)),"
                              "((600400 6600000,600500 6600000,600500 6600100,600400 6600000)))\",Øyer\n");
    const std::string shp = (tmp / "flater.shp").string();
    if (!kjorObjektGeometriTest({"ogr2ogr", "-f", "ESRI Shapefile", shp, (tmp / "inn.csv").string(), "-a_srs", "EPSG:25833",
               "-nlt", "MULTIPOLYGON", "-lco", "ENCODING=UTF-8", "-oo", "KEEP_GEOM_COLUMNS=NO"}))
        GTEST_SKIP() << "ogr2ogr is not available";
    GDALAllRegister();
    std::unique_ptr<GDALDataset> ds(GDALDataset::Open(shp.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(ds);
    // The answer key is GDAL's reading of the shapefile, not the CSV text, since the format has
    // its own rule for ring direction and the rings may come back turned.
    std::vector<std::string> gdal;
    for (auto& feat : *ds->GetLayer(0)) {
        // The shapefile gives a one-part surface back as a plain polygon.
        ASSERT_NE(feat->GetGeometryRef(), nullptr);
        // forceToMultiPolygon takes over the geometry it is given, so it gets a clone; the feature
        // keeps its own.
        std::unique_ptr<OGRGeometry> g(OGRGeometryFactory::forceToMultiPolygon(feat->GetGeometryRef()->clone()));
        ASSERT_EQ(wkbFlatten(g->getGeometryType()), wkbMultiPolygon);
        for (const OGRPolygon* p : *g->toMultiPolygon())
            gdal.push_back(wktObjektGeometriTest(p));
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    // Declared after the recorder and its installation, so the base is destroyed first, while the
    // recorder is still in place.
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    ASSERT_TRUE(t.LC_OpenOgr(UT_FraPath(shp), LC_IDX_BYGG, 0, &f, &status));
    EXPECT_TRUE(opptak.Meldinger().empty());
    CTirboOgrMapping m(&t);
    std::vector<std::string> vaar;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        const LC_BGR bgr{f, nr};
        // The boundary curves are groups of their own and are passed over. MapTilOgr then works on
        // the group just read, so nothing may read another group in between.
        if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) == L_FLATE) {
            vaar.push_back(wktObjektGeometriTest(m.MapTilOgr(true).get()));
            EXPECT_EQ(t.LC_GetGi(2).substr(0, 7), u"..NAVN ");
        }
    }
    // One polygon with a hole and two parts of a multi-polygon make three. Checking the count
    // first keeps two empty lists from passing as equal.
    ASSERT_EQ(gdal.size(), 3u);
    EXPECT_EQ(vaar, gdal);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
}

} // namespace
