// Mapping between groups and OGR: each group kind to an OGR geometry, OGR
// geometries written as groups (with the split of long features), fields as
// GINFO texts, transformation and thinning, and a data set written by
// ogr2ogr opened into a base and compared with GDAL's own reading.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include "CTirboOgrMapping.h"
#include "CTirboTransformasjon.h"
#include "CZozoObjDef.h"
#include "GruppeRefListe.h"
#include "ObjektTestHjelp.h"
#include "Number.h"
#include "Process.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

using namespace tirbotest;
namespace fs = std::filesystem;

namespace {

using Linjer = std::vector<std::u16string>;

// A null geometry gives the text "<ingen>" rather than a crash, so a mapping that returns nothing
// shows up as a plain mismatch in the table tests. The ISO variant is chosen because the expected
// texts write a height as a separate Z, as in "POINT Z (20 10 1.5)".
std::string wkt(const OGRGeometry* g)
{
    if (!g)
        return "<ingen>";
    OGRWktOptions o;
    o.variant = wkbVariantIso;
    return g->exportToWkt(o, nullptr);
}

// The caller owns the result. Text that cannot be parsed leaves g null and gives an empty pointer,
// so a test that depends on the geometry should check it first.
std::unique_ptr<OGRGeometry> fraWkt(const char* tekst)
{
    OGRGeometry* g = nullptr;
    OGRGeometryFactory::createFromWkt(tekst, nullptr, &g);
    return std::unique_ptr<OGRGeometry>(g);
}

// Group numbers in the tests are the serial numbers here, so new groups belong at the end.
// Coordinates stand as north, east and height in units of 0.01: "1000 2000 150" is north 10, east
// 20, height 1.5.
const std::vector<std::string> GRUPPER = {
    ".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØH", "1000 2000 150",
    ".KURVE 2:", "..OBJTYPE Veg", "..NØ", "1000 2000", "1100 2100", "1200 2300",
    ".KURVE 3:", "..OBJTYPE Samme", "..NØ", "1000 2000", "1000.04 2000", "1000 2000.04",
    ".KURVE 4:", "..OBJTYPE SammeH", "..NØH", "1000 2000 0", "1000 2000 0", "1000 2000 100",
    ".BUEP 5:", "..OBJTYPE Bue", "..NØ", "0 0", "100 100", "0 200",
    ".SVERM 6:", "..OBJTYPE Sverm", "..NØH", "1 2 300", "4 5 400", "7 8 900",
    ".FLATE 7:", "..OBJTYPE UtenRef", "..NØ", "1500 1500",
    ".MULTIFLATE 8:", "..OBJTYPE UtenRef", "..NØ", "1500 1500", "1600 1600",
    ".OBJEKT 9:", "..OBJTYPE Objekt", "..NØ", "1 1", "2 2",
    ".TEKST 10:", "..OBJTYPE Tekst", "..NØ", "5 5",
};

class OgrMapping : public ::testing::Test, public ObjektBase {
protected:
    void SetUp() override { aapne(GRUPPER); }
    // MapTilOgr works on the group in the buffer of t, so the group has to be read with les before
    // it is mapped. The call therefore replaces whatever group was current.
    std::string tilOgr(int32_t nr, bool bare2D)
    {
        les(nr);
        CTirboOgrMapping m(&t);
        return wkt(m.MapTilOgr(bare2D).get());
    }
};

TEST_F(OgrMapping, GruppeTilOgr)
{
    // WKT has east first, so the stored pair is swapped: group 2 starts at "1000 2000" and comes
    // out as (20 10). Group 4 shows why the dimension matters: its three points coincide in the
    // plane and become one point in 2D, but the last lies 1.0 higher, so in 3D it is a line with
    // all three points kept.
    struct {
        int32_t nr;
        bool bare2D;
        const char* wkt;
    } tilfeller[] = {
        {1, true, "POINT (20 10)"},
        {1, false, "POINT Z (20 10 1.5)"},
        {2, true, "LINESTRING (20 10,21 11,23 12)"},
        // Points within a tenth of the unit are one point.
        {3, true, "POINT (20 10)"},
        {4, true, "POINT (20 10)"},
        {4, false, "LINESTRING Z (20 10 0,20 10 0,20 10 1)"},
        // Arcs keep their stored points.
        {5, true, "LINESTRING (0 0,1 1,2 0)"},
        {6, true, "MULTIPOINT ((0.02 0.01),(0.05 0.04),(0.08 0.07))"},
        {6, false, "MULTIPOINT Z ((0.02 0.01 3),(0.05 0.04 4),(0.08 0.07 9))"},
        {7, false, "POINT (15 15)"},
        {8, false, "MULTIPOINT ((15 15),(16 16))"},
        {10, true, "POINT (0.05 0.05)"},
    };
    for (const auto& c : tilfeller)
        EXPECT_EQ(tilOgr(c.nr, c.bare2D), c.wkt) << c.nr << " " << c.bare2D;

    // A kind the mapping does not know is reported and read as a line.
    EXPECT_EQ(tilOgr(9, true), "LINESTRING (0.01 0.01,0.02 0.02)");
    // This guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(opptak.Meldinger().empty());
    EXPECT_EQ(opptak.Meldinger().back().nr, 1167);
    // With the buffer emptied there is no group to map, and a mapping made without a base has no
    // buffer at all. Both give a null geometry.
    t.LC_TomBuffer();
    CTirboOgrMapping m(&t);
    EXPECT_EQ(m.MapTilOgr(true), nullptr);
    EXPECT_EQ(CTirboOgrMapping().MapTilOgr(true), nullptr);
}

// The groups made from a geometry: kind, point count and the first and last
// points with node points.
std::vector<std::string> skrevet(ObjektBase& b, const OGRGeometry* g, const std::vector<std::u16string>& gi = {})
{
    // The new groups are written to b.f and their references collected in liste, which is then the
    // only way to find them without knowing their serial numbers.
    CTirboOgrMapping m(&b.t);
    GruppeRefListe liste(&b.t);
    m.MapFraOgr(g, b.f, gi, &liste);
    std::vector<std::string> v;
    size_t it = 0;
    // Forste and Neste share the cursor it, so the two calls must be given the same variable for
    // the walk to move on.
    for (const LC_BGR* bgr = liste.Forste(it); bgr; bgr = liste.Neste(it)) {
        // Reading a group replaces the one in the buffer, and the calls below refer to the group
        // just read.
        b.t.LC_RxGr(bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        std::string s;
        UT_UnicodeTilUtf8(b.t.LC_GetGi(1), s);
        // Only the kind is kept, ".KURVE 12:" becoming ".KURVE". The serial number grows with
        // every group the test has already written to the file and would make the expected texts
        // depend on the order of the cases.
        s = s.substr(0, s.find(' '));
        // Points are numbered from 1, so n is also the number of the last point. For a group with
        // one point both ends printed below are the same point.
        const int32_t n = b.t.LC_AntPkt();
        double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
        b.t.LC_GetTK(1, &a1, &n1);
        b.t.LC_GetTK(n, &a2, &n2);
        v.push_back(s + plat::format(" %d (%g %g kp%d) (%g %g kp%d)", n, a1, n1, b.t.LC_GetKp(1), a2, n2,
                                     b.t.LC_GetKp(n)));
    }
    return v;
}

// A line is cut after 5000 points, and the next group starts by repeating the point at the cut so
// that the line stays connected. With 5250 points the first group holds 0 to 4999 and the second
// 4999 to 5249, which is 251 points. A tail of 249 points beyond the limit is too short to be cut
// off, so 5249 points stay in one group, and the second half of 10000 points may hold 5001.
TEST_F(OgrMapping, LangeLinjerDeles)
{
    struct {
        int antall;
        std::vector<std::string> grupper;
    } tilfeller[] = {
        {5250, {".KURVE 5000 (0 0 kp0) (4999 0 kp0)", ".KURVE 251 (4999 0 kp0) (5249 0 kp0)"}},
        {5249, {".KURVE 5249 (0 0 kp0) (5248 0 kp0)"}},
        {10000, {".KURVE 5000 (0 0 kp0) (4999 0 kp0)", ".KURVE 5001 (4999 0 kp0) (9999 0 kp0)"}},
    };
    for (const auto& c : tilfeller) {
        OGRLineString l;
        for (int i = 0; i < c.antall; ++i)
            l.addPoint(i, 0);
        EXPECT_EQ(skrevet(*this, &l), c.grupper) << c.antall;
    }
    // Swarms do not repeat the point where they are split.
    OGRMultiPoint mp;
    // The collection takes ownership of each point added this way, so the points are not deleted
    // here.
    for (int i = 0; i < 5300; ++i)
        mp.addGeometryDirectly(new OGRPoint(i, 1));
    EXPECT_EQ(skrevet(*this, &mp),
              (std::vector<std::string>{".SVERM 5000 (0 1 kp0) (4999 1 kp0)", ".SVERM 300 (5000 1 kp0) (5299 1 kp0)"}));
}

// Each part of a geometry becomes a group of its own. A circular string is cut into arcs of three
// points where the end of one is the start of the next: five points give the arcs 0-1-2 and 2-3-4,
// both holding (2 0). Neighbouring parts of a compound curve likewise both keep their common
// point.
TEST_F(OgrMapping, GeometriTilGrupper)
{
    struct {
        const char* wkt;
        std::vector<std::string> grupper;
    } tilfeller[] = {
        {"POINT Z (1 2 3)", {".PUNKT 1 (1 2 kp0) (1 2 kp0)"}},
        {"CIRCULARSTRING (0 0,1 1,2 0,3 -1,4 0)",
         {".BUEP 3 (0 0 kp0) (2 0 kp0)", ".BUEP 3 (2 0 kp0) (4 0 kp0)"}},
        {"COMPOUNDCURVE ((0 0,1 0),CIRCULARSTRING (1 0,2 1,3 0))",
         {".KURVE 2 (0 0 kp0) (1 0 kp0)", ".BUEP 3 (1 0 kp0) (3 0 kp0)"}},
        {"MULTILINESTRING ((0 0,1 1),(2 2,3 3,4 4))",
         {".KURVE 2 (0 0 kp0) (1 1 kp0)", ".KURVE 3 (2 2 kp0) (4 4 kp0)"}},
        {"GEOMETRYCOLLECTION (POINT (5 5),LINESTRING (0 0,1 0))",
         {".PUNKT 1 (5 5 kp0) (5 5 kp0)", ".KURVE 2 (0 0 kp0) (1 0 kp0)"}},
        {"TIN (((0 0,1 0,0 1,0 0)))", {}},
    };
    for (const auto& c : tilfeller) {
        auto g = fraWkt(c.wkt);
        ASSERT_TRUE(g) << c.wkt;
        EXPECT_EQ(skrevet(*this, g.get()), c.grupper) << c.wkt;
    }
    // The TIN, last in the table, produced no groups but left this message.
    EXPECT_EQ(opptak.Meldinger().back().nr, 1167);

    // Heights are kept; the buffer group is put back.
    les(2);
    // Group 2 was read just before so that there is a known current group to compare with after
    // the mapping has written and read other groups.
    auto g = fraWkt("LINESTRING Z (0 0 7,1 1 8)");
    CTirboOgrMapping m(&t);
    GruppeRefListe liste(&t);
    m.MapFraOgr(g.get(), f, {u"..OBJTYPE Ny", u"..NAVN \"A B\""}, &liste);
    LC_BGR akt;
    t.LC_GetCurBgr(&akt);
    EXPECT_EQ(akt, (LC_BGR{f, 2}));
    size_t it = 0;
    // The new group has to be read in explicitly, since the mapping left group 2 in the buffer.
    t.LC_RxGr(liste.Forste(it), LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(t.LC_GetTH(2), 8.0);
    const Linjer gi = ginfo();
    // The comparison starts at the second line because the first is the header with the serial
    // number.
    EXPECT_EQ(Linjer(gi.begin() + 1, gi.end()), (Linjer{u"..OBJTYPE Ny", u"..NAVN \"A B\""}));
}

// The definition lists KAT before NR while the input gives NR first. The result "..VEGREF E 12"
// shows that the values are put in the order of the definition, not of the input, when they are
// gathered on one line.
TEST_F(OgrMapping, UnderegenskaperKompaktifiseres)
{
    skrivFil(tmp / "k.def", ".KOMPAKTIFISERING\r\n..VEGREF ...KAT ...NR\r\n");
    CZozoObjDef def;
    ASSERT_TRUE(def.LesDef(u16(tmp / "k.def")));
    t.LC_SetObjDef(&def);
    auto g = fraWkt("POINT (1 1)");
    CTirboOgrMapping m(&t);
    GruppeRefListe liste(&t);
    m.MapFraOgr(g.get(), f, {u"..VEGREF", u"...NR 12", u"...KAT E"}, &liste);
    size_t it = 0;
    t.LC_RxGr(liste.Forste(it), LC_LES_RB, nullptr, nullptr, nullptr);
    const Linjer gi = ginfo();
    EXPECT_EQ(Linjer(gi.begin() + 1, gi.end()), Linjer{u"..VEGREF E 12"});
    // The definition is a local object and t belongs to the fixture and outlives it, so the
    // pointer must be taken out before the test returns.
    t.LC_SetObjDef(nullptr);
}

// One feature carries a field for each rule of the formatting, and the expected list follows the
// order in which the fields are defined. Fields missing from that list are part of the test: those
// never set, those set to null and the empty text "tom" give no line.
TEST(OgrEgenskaper, FeltTilGinfo)
{
    OGRFeatureDefn* defn = new OGRFeatureDefn("lag");
    // Definitions are reference counted. The test holds one reference and the feature another, so
    // the Release further down does not remove the definition while the feature still uses it.
    defn->Reference();
    // The layer definition stores a copy of the field, which is why a local OGRFieldDefn is
    // enough. A width and precision of 0 mean that no format is given.
    auto felt = [&](const char* navn, OGRFieldType type, int bredde = 0, int presisjon = 0) {
        OGRFieldDefn fd(navn, type);
        fd.SetWidth(bredde);
        fd.SetPrecision(presisjon);
        defn->AddFieldDefn(&fd);
    };
    felt("heltall", OFTInteger);
    felt("tomt_heltall", OFTInteger);
    // These three fields separate the cases for real numbers. With a width the precision decides
    // the decimals, so 12.345 becomes 12.35 and 12.6 with precision 0 becomes 13; with no width
    // the number is written as short as it can be, 0.1.
    felt("reell2", OFTReal, 10, 2);
    felt("reell0", OFTReal, 10, 0);
    felt("reell", OFTReal);
    felt("navn", OFTString);
    felt("tom", OFTString);
    felt("ord", OFTString);
    felt("json", OFTString);
    felt("ugyldig", OFTString);
    felt("dato", OFTDate);
    felt("ingen_dato", OFTDate);
    felt("tid", OFTDateTime);
    felt("stor", OFTInteger64);
    felt("liste", OFTIntegerList);
    felt("bin", OFTBinary);
    felt("høyde", OFTReal, 8, 1);
    felt("null_heltall", OFTInteger);
    felt("null_reell", OFTReal);
    felt("tomt_reell", OFTReal);
    felt("null_tekst", OFTString);
    felt("null_stor", OFTInteger64);
    felt("null_liste", OFTIntegerList);
    felt("null_dato", OFTDate);
    felt("null_bin", OFTBinary);
    // The field is only named "null". Its value is 0, and it must come out as "..NULL 0".
    felt("null", OFTInteger);
    OGRFeature f(defn);
    f.SetField("heltall", 42);
    f.SetField("reell2", 12.345);
    f.SetField("reell0", 12.6);
    f.SetField("reell", 0.1);
    f.SetField("navn", "Store Vei");
    f.SetField("tom", "");
    f.SetField("ord", "Veg");
    // Text that parses as JSON is unfolded into sub-attributes with one more dot per level.
    // Members of an array have no name, so they become lines with only dots and a value, such as
    // ".... 1" below "...A".
    f.SetField("json", R"({"x": 1, "y": {"z": "2 3"}, "a": [1, "b c"]})");
    // Braces alone do not make it JSON. Text that fails to parse is kept as ordinary text, quoted
    // because it contains a blank, while a single word such as "Veg" is written without quotes.
    f.SetField("ugyldig", "{ikke json}");
    f.SetField("dato", 2024, 2, 29);
    f.SetField("tid", 2024, 12, 1, 13, 5, 9.0f);
    f.SetField("stor", static_cast<GIntBig>(1234567890123LL));
    const int liste[] = {1, 2};
    f.SetField("liste", 2, liste);
    // 1.25 lies exactly between 1.2 and 1.3 and is written as 1.2, the even digit. The name also
    // checks that ø is turned into a capital.
    f.SetField("høyde", 1.25);
    const GByte bytes[] = {1, 2};
    f.SetField(f.GetFieldIndex("bin"), 2, bytes);
    // A field set to null, and one left unset, is no attribute of the
    // feature; a value of 0 is one.
    for (const char* n : {"null_heltall", "null_reell", "null_tekst", "null_stor", "null_liste", "null_dato",
                          "null_bin"})
        f.SetFieldNull(f.GetFieldIndex(n));
    f.SetField("null", 0);
    // Formatting fields needs no base, so the mapping is made without one.
    CTirboOgrMapping m;
    // The list starts with a line of its own to show that the output is replaced, not appended to.
    Linjer ut{u"skal tømmes"};
    m.FormaterOgrEgenskaper(&f, true, ut);
    EXPECT_EQ(ut, (Linjer{
                      u"..HELTALL 42",
                      u"..REELL2 12.35",
                      u"..REELL0 13",
                      u"..REELL 0.1",
                      u"..NAVN \"Store Vei\"",
                      u"..ORD Veg",
                      u"..JSON",
                      u"...X 1",
                      u"...Y",
                      u"....Z \"2 3\"",
                      u"...A",
                      u".... 1",
                      u".... \"b c\"",
                      u"..UGYLDIG \"{ikke json}\"",
                      u"..DATO 20240229",
                      u"..TID 20241201130509",
                      u"..STOR 1234567890123",
                      u"..LISTE 1",
                      u"..LISTE 2",
                      u"..BIN \"OBS! Egenskapstype OFTBinary er ikke håndtert i mapping fra OGR!\"",
                      u"..HØYDE 1.2",
                      u"..NULL 0",
                  }));
    defn->Release();

    // Names and values that are not UTF-8 go through the 8-bit table.
    OGRFeatureDefn* latin = new OGRFeatureDefn("lag");
    latin->Reference();
    // The escape ends at the r because that is not a hexadecimal digit. A letter from a to f in
    // that place would be read as part of the character code.
    OGRFieldDefn fd("v\xE6r", OFTString);
    latin->AddFieldDefn(&fd);
    OGRFeature g(latin);
    g.SetField(0, "s\xF8r");
    // The list still holds the lines from the first part, so a single expected line shows again
    // that it is emptied.
    m.FormaterOgrEgenskaper(&g, false, ut);
    EXPECT_EQ(ut, Linjer{u"..VÆR sør"});
    latin->Release();
}

// A transformation that shifts and records what it is given.
class FastTransformasjon : public CTirboTransformasjon {
public:
    // A negative east fails with error 3 and leaves the output values untouched. The arguments are
    // recorded before that decision, so failed points are found in the record too.
    void TransZozo2D(int16_t fra, double nord, double ost, int16_t* til, double* utNord, double* utOst,
                     int16_t* feil) override
    {
        fikk.push_back({static_cast<double>(fra), nord, ost, static_cast<double>(*til)});
        if (ost < 0) {
            *feil = 3;
            return;
        }
        *utNord = nord + 0.123456;
        *utOst = ost + 1000;
        *feil = 0;
    }
    // One entry per call: from system, north, east, to system.
    std::vector<std::vector<double>> fikk;
};

TEST_F(OgrMapping, Transformasjon)
{
    CTirboOgrMapping m(&t);
    auto p = fraWkt("POINT (10.5 60.25)");
    // No holder: every point fails and nothing changes.
    EXPECT_FALSE(m.Transformer(p.get(), 84, 22, 0));
    EXPECT_EQ(wkt(p.get()), "POINT (10.5 60.25)");
    FastTransformasjon trans;
    t.LC_SetTransformasjon(&trans);
    // Equal systems and a null geometry are turned away before the service is asked, which the
    // empty record below confirms.
    EXPECT_FALSE(m.Transformer(p.get(), 22, 22, 0));
    EXPECT_FALSE(m.Transformer(nullptr, 84, 22, 0));
    EXPECT_TRUE(trans.fikk.empty());
    // From geographic: the service gets seconds, north first.
    ASSERT_TRUE(m.Transformer(p.get(), 84, 22, 0.01));
    ASSERT_EQ(trans.fikk.size(), 1u);
    EXPECT_EQ(trans.fikk[0], (std::vector<double>{84, 60.25 * 3600, 10.5 * 3600, 22}));
    EXPECT_NEAR(p->toPoint()->getX(), 38800, 1e-9);
    EXPECT_NEAR(p->toPoint()->getY(), 216900.12, 1e-9);
    // A failed point stays; the others go on; heights stay.
    auto l = fraWkt("POLYGON Z ((0 0 5,-1 0 6,0 1 7,0 0 5))");
    // The result is false as soon as one point fails, although the other points have been changed.
    // A caller cannot take false to mean that the geometry is untouched.
    EXPECT_FALSE(m.Transformer(l.get(), 22, 23, 0));
    EXPECT_EQ(wkt(l.get()),
              "POLYGON Z ((1000.0 0.123456 5,-1 0 6,1000.0 1.123456 7,1000.0 0.123456 5))");
    // Into geographic: the result is turned from seconds into degrees.
    auto q = fraWkt("MULTIPOINT (0 0)");
    ASSERT_TRUE(m.Transformer(q.get(), 22, 84, 0));
    // East 0 is shifted to 1000 seconds by the service, which is 1000 / 3600 degrees.
    EXPECT_NEAR(q->toMultiPoint()->getGeometryRef(0)->getX(), 1000.0 / 3600, 1e-12);
    auto tin = fraWkt("TIN (((0 0,1 0,0 1,0 0)))");
    EXPECT_FALSE(m.Transformer(tin.get(), 22, 23, 0));
    EXPECT_EQ(opptak.Meldinger().back().nr, 1167);
    // The transformation is local to the test and t lives on in the fixture, so the pointer is
    // cleared first.
    t.LC_SetTransformasjon(nullptr);
}

// The points at 0.001 lie closer to the line from (0 0) to (4 0) than the tolerance 0.01, and (2
// 0) lies on it, so they go while the corner (4 0) stays with its own height 5. Each ring of a
// polygon is thinned by itself and remains closed.
TEST(OgrForenkling, LinjerOgRingerTynnes)
{
    CTirboOgrMapping m;
    auto l = fraWkt("LINESTRING Z (0 0 1,1 0.001 2,2 0 3,3 0.001 4,4 0 5,4 4 6)");
    m.ForenkleOgrGeometri(l.get(), 1000, 0.01);
    // Heights follow the kept points.
    EXPECT_EQ(wkt(l.get()), "LINESTRING Z (0 0 1,4 0 5,4 4 6)");
    auto p = fraWkt("MULTIPOLYGON (((0 0,5 0.001,10 0,10 10,0 10,0 0)),((20 20,21 20,21 21,20 20)))");
    m.ForenkleOgrGeometri(p.get(), 1000, 0.01);
    EXPECT_EQ(wkt(p.get()), "MULTIPOLYGON (((0 0,10 0,10 10,0 10,0 0)),((20 20,21 20,21 21,20 20)))");
    // The middle point defines the arc, so an arc is left alone even with a tolerance larger than
    // the whole figure.
    auto c = fraWkt("CIRCULARSTRING (0 0,1 1,2 0)");
    m.ForenkleOgrGeometri(c.get(), 1000, 10);
    EXPECT_EQ(wkt(c.get()), "CIRCULARSTRING (0 0,1 1,2 0)");
}

// ---- A data set written by ogr2ogr, opened into a base ----

bool kjor(const std::vector<std::string>& argv)
{
    // True only when the program was found, ran to its end and returned 0. A program that is not
    // installed and one that fails look the same to the caller.
    plat::SpawnOptions o;
    o.searchPath = true;
    auto p = plat::Process::spawn(argv, o);
    if (!p)
        return false;
    const auto rc = p->wait();
    return rc && *rc == 0;
}

// Four features give five groups, since the last has two lines. The null in "areal" and the blank
// in "Punkt én" bring the rules for missing values and for quoting into the comparison.
const char* GEOJSON = R"({"type": "FeatureCollection",
"crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::25833"}},
"features": [
{"type": "Feature", "properties": {"navn": "Punkt én", "nr": 1, "areal": 2.5},
 "geometry": {"type": "Point", "coordinates": [600000.5, 6600000.25]}},
{"type": "Feature", "properties": {"navn": "Veg", "nr": 2, "areal": null},
 "geometry": {"type": "LineString", "coordinates": [[600000, 6600000], [600100, 6600050], [600200, 6600000]]}},
{"type": "Feature", "properties": {"navn": "Sverm", "nr": 3, "areal": 1},
 "geometry": {"type": "MultiPoint", "coordinates": [[600000, 6600000], [600001, 6600001]]}},
{"type": "Feature", "properties": {"navn": "To linjer", "nr": 4, "areal": 1},
 "geometry": {"type": "MultiLineString", "coordinates": [[[600000, 6600000], [600010, 6600010]], [[600020, 6600020], [600030, 6600030]]]}}
]})";

TEST(OgrDatasett, AapnesSomDatafil)
{
    TempKatalog tmp;
    skrivFil(tmp / "inn.geojson", GEOJSON);
    const std::string gpkg = (tmp / "data.gpkg").string();
    if (!kjor({"ogr2ogr", "-f", "GPKG", gpkg, (tmp / "inn.geojson").string(), "-nln", "data"}))
        GTEST_SKIP() << "ogr2ogr is not available";

    // GDAL's own reading of the file: fields and geometry per feature.
    GDALAllRegister();
    // The drivers must be registered before this call. The layer fetched below belongs to the data
    // set and is valid only as long as ds lives.
    std::unique_ptr<GDALDataset> ds(GDALDataset::Open(gpkg.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(ds);
    OGRLayer* lag = ds->GetLayer(0);
    std::vector<std::string> gdalWkt;
    std::vector<Linjer> gdalFelt;
    CTirboOgrMapping formatering;
    for (auto& f : *lag) {
        const OGRGeometry* g = f->GetGeometryRef();
        // Multi-geometries become one group per part, swarms one group.
        if (wkbFlatten(g->getGeometryType()) == wkbMultiLineString) {
            // Two geometries are added for the two lines, but the fields further down are added
            // once per feature. gdalWkt therefore ends with five entries and gdalFelt with four.
            for (const OGRLineString* d : *g->toMultiLineString())
                gdalWkt.push_back(wkt(d));
        } else {
            gdalWkt.push_back(wkt(g));
        }
        Linjer felt;
        formatering.FormaterOgrEgenskaper(f.get(), true, felt);
        gdalFelt.push_back(felt);
    }
    ASSERT_EQ(gdalFelt.size(), 4u);

    // Objects are destroyed in reverse order, so t goes before the recorder and its installation.
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    LC_FILADM* f = nullptr;
    // The odd start value makes sure that the 0 expected below was set by the call.
    int16_t status = 99;
    ASSERT_TRUE(t.LC_OpenOgr(UT_FraPath(gpkg), LC_IDX_GJENBRUK, 0, &f, &status));
    EXPECT_EQ(status, 0);
    // The streamed part is evaluated only when the check fails, that is when the list has an
    // element, so front() is never called on an empty list.
    EXPECT_TRUE(opptak.Meldinger().empty()) << opptak.Meldinger().front().nr;
    EXPECT_EQ(f->ulFilType, LC_FILTYPE_OGR);
    EXPECT_EQ(f->TransPar.Koordsys, 23);
    // The count includes group 0, which does not come from a feature. The five groups of the
    // features are numbered 1 to 5, hence the loop from 1.
    ASSERT_EQ(f->lAntGr, 6);
    CTirboOgrMapping m(&t);
    std::vector<std::string> vaarWkt;
    std::vector<Linjer> vaarFelt;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        const LC_BGR bgr{f, nr};
        t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        vaarWkt.push_back(wkt(m.MapTilOgr(true).get()));
        Linjer felt;
        for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
            felt.push_back(t.LC_GetGi(l));
        vaarFelt.push_back(felt);
    }
    EXPECT_EQ(vaarWkt, gdalWkt);
    // The first three features have one group each. Groups 4 and 5 are the two lines of the fourth
    // feature, and both carry all its fields, so both are compared with gdalFelt[3].
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(vaarFelt[i], gdalFelt[i]) << i;
    EXPECT_EQ(vaarFelt[3], gdalFelt[3]);
    EXPECT_EQ(vaarFelt[4], gdalFelt[3]);
    EXPECT_EQ(vaarFelt[0][0], u"..NAVN \"Punkt én\"");
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);

    // Reopened from its index without reading the file again.
    ASSERT_TRUE(t.LC_OpenOgr(UT_FraPath(gpkg), LC_IDX_GJENBRUK, 0, &f, &status));
    EXPECT_EQ(f->lAntGr, 6);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);

    // A file GDAL cannot open fails with a message.
    skrivFil(tmp / "tull.gpkg", "ikke en geopakke");
    // The two failures have different statuses: a file that exists but cannot be read gives
    // LC_APNE_LESEFEIL, a path with no file LC_APNE_MANGLER.
    EXPECT_FALSE(t.LC_OpenOgr(u16(tmp / "tull.gpkg"), LC_IDX_BYGG, 0, &f, &status));
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    EXPECT_EQ(opptak.Meldinger().back().nr, 1101);
    EXPECT_FALSE(t.LC_OpenOgr(u16(tmp / "mangler.gpkg"), LC_IDX_GJENBRUK, 0, &f, &status));
    EXPECT_EQ(status, LC_APNE_MANGLER);
}

// ogrinfo's reading of a data set: per feature, the fields it lists with a
// value (an unset field it leaves out, a null one it gives as "(null)"), in
// capitals.
std::vector<std::set<std::u16string>> ogrinfoFelt(const fs::path& fil, const fs::path& ut)
{
    // The listing goes to the file ut and is parsed from there. An empty result also stands for a
    // program that could not be started or that failed, which the caller uses to skip the test.
    plat::SpawnOptions o;
    o.searchPath = true;
    o.stdoutFile = ut;
    auto p = plat::Process::spawn({"ogrinfo", "-ro", "-al", "-q", fil.string()}, o);
    const auto rc = p ? p->wait() : std::nullopt;
    if (!rc || *rc != 0)
        return {};
    std::vector<std::set<std::u16string>> felt;
    std::istringstream inn(lesFil(ut));
    for (std::string linje; std::getline(inn, linje);) {
        if (linje.rfind("OGRFeature(", 0) == 0) {
            felt.emplace_back();
            continue;
        }
        // A field line looks like "  navn (String) = Alle". The name runs from position 2 to the
        // first " (", here four characters. A geometry line also has a parenthesis but no ") = ",
        // so it is passed over below.
        const size_t type = linje.find(" ("), er = linje.find(") = ");
        // Testing for an empty list first protects the call to back() from lines that come before
        // the first feature.
        if (felt.empty() || linje.rfind("  ", 0) != 0 || type == std::string::npos || er == std::string::npos)
            continue;
        if (linje.substr(er + 4) == "(null)")
            continue;
        felt.back().insert(UT_StoreBokstaverStreng(UT_FraUtf8(linje.substr(2, type - 2))));
    }
    return felt;
}

// A field a feature does not have, absent from it or null, is no attribute
// of its groups: what each group of a GeoJSON file holds is what ogrinfo
// lists for its feature. The sample's trail map (huts with beds, a lake
// with a height, trails with neither) and a file of every kind of field
// absent, null and 0.
TEST(OgrDatasett, FeltObjektetIkkeHarErIngenEgenskap)
{
    TempKatalog tmp;
    skrivFil(tmp / "felt.geojson", R"({"type": "FeatureCollection",
"crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::25833"}},
"features": [
{"type": "Feature", "properties": {"navn": "Alle", "heltall": 7, "reell": 2.5, "tekst": "x", "dato": "2024-02-29",
  "stor": 12345678901234},
 "geometry": {"type": "Point", "coordinates": [600000, 6600000]}},
{"type": "Feature", "properties": {"navn": "Null", "heltall": null, "reell": null, "tekst": null, "dato": null,
  "stor": null},
 "geometry": {"type": "Point", "coordinates": [600001, 6600001]}},
{"type": "Feature", "properties": {"navn": "Uten"},
 "geometry": {"type": "LineString", "coordinates": [[600000, 6600000], [600010, 6600010]]}},
{"type": "Feature", "properties": {"navn": "Null og null", "heltall": 0, "reell": 0.0, "stor": 0},
 "geometry": {"type": "Polygon", "coordinates": [[[600000, 6600000], [600010, 6600000], [600010, 6600010],
  [600000, 6600000]]]}}
]})");
    const fs::path turkart = fs::path(TIRBO_EKSEMPEL) / "Turkart.geojson";
    // The sample is copied because opening a file builds an index beside it, which should end up
    // in the temporary folder and not among the samples.
    fs::copy_file(turkart, tmp / "Turkart.geojson");
    for (const char* navn : {"felt.geojson", "Turkart.geojson"}) {
        SCOPED_TRACE(navn);
        const fs::path fil = tmp / navn;
        const std::vector<std::set<std::u16string>> gdal = ogrinfoFelt(fil, tmp / (std::string(navn) + ".txt"));
        if (gdal.empty())
            GTEST_SKIP() << "ogrinfo is not available";
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inst{opptak};
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 99;
        ASSERT_TRUE(t.LC_OpenOgr(u16(fil), LC_IDX_BYGG, 0, &f, &status)) << status;
        // The groups of each feature by its name: the feature's fields are
        // the attributes of every group that carries them.
        std::map<std::u16string, std::set<std::u16string>> grupper;
        for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
            const LC_BGR bgr{f, nr};
            ASSERT_GE(t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            // This navn hides the file name of the outer loop, which is in use again after the
            // groups have been read.
            std::set<std::u16string> navn;
            std::u16string objektnavn;
            for (int16_t l = 2; l <= t.LC_AntGi(); ++l) {
                const std::u16string linje = t.LC_GetGi(l);
                if (linje.rfind(u"..", 0) != 0 || linje.rfind(u"...", 0) == 0)
                    continue;
                // In "..NAVN Uten" the blank is at position 6, so four characters are taken from
                // position 2. Without a blank the count becomes very large and the rest of the
                // line is taken.
                const std::u16string n = linje.substr(2, linje.find(u' ') - 2);
                // A surface's reference to its border is its geometry.
                if (n == u"REF")
                    continue;
                navn.insert(n);
                if (n == u"NAVN")
                    objektnavn = linje.substr(linje.find(u' ') + 1);
            }
            // Groups without a name are left out. Several groups of one feature share a key, which
            // is why the number of keys can be compared with the number of features.
            if (!objektnavn.empty())
                grupper[objektnavn] = navn;
        }
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        ASSERT_EQ(grupper.size(), gdal.size());
        int beholdt = 0;
        for (const auto& [objekt, navn] : grupper) {
            bool funnet = false;
            // The sets from ogrinfo carry no feature name, so a group is matched against all of
            // them and must be equal to one.
            for (const std::set<std::u16string>& g : gdal)
                funnet = funnet || g == navn;
            EXPECT_TRUE(funnet) << UT_TilUtf8(objekt);
            beholdt += navn.count(u"HELTALL") + navn.count(u"REELL") + navn.count(u"STOR");
        }
        // A 0 is a value: the one feature with zeros keeps them.
        if (std::string(navn) == "felt.geojson") {
            EXPECT_EQ(grupper[u"\"Null og null\""], (std::set<std::u16string>{u"NAVN", u"HELTALL", u"REELL", u"STOR"}));
            EXPECT_EQ(grupper[u"Uten"], std::set<std::u16string>{u"NAVN"});
            // "Alle" and "Null og null" each keep HELTALL, REELL and STOR, while "Null" and "Uten"
            // keep none of them: 3 + 3 = 6.
            EXPECT_EQ(beholdt, 6);
        } else {
            EXPECT_EQ(grupper[u"\"Sti 1 øst\""], (std::set<std::u16string>{u"NAVN", u"LENGDE", u"MERKING"}));
            EXPECT_EQ(grupper[u"Bjørnsjøen"], (std::set<std::u16string>{u"NAVN", u"HOH"}));
        }
    }
}

} // namespace
