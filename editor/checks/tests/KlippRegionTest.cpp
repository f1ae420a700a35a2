// The clip over a region of several polygons with the program's links, and
// the trimming of element heads when GML groups are copied into ZOZO.
#include <gtest/gtest.h>

#include <ogr_geometry.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "KlippTestHjelp.h"
#include "RED_Klipp.h"
#include "RED_Kopier.h"
#include "cRegion.h"

namespace {

OGRPolygon krKvadrat(double x0, double y0, double side)
{
    OGRLinearRing r;
    r.addPoint(x0, y0);
    r.addPoint(x0 + side, y0);
    r.addPoint(x0 + side, y0 + side);
    r.addPoint(x0, y0 + side);
    r.addPoint(x0, y0);
    OGRPolygon p;
    p.addRing(&r);
    return p;
}

// Clips the file to the region (the job must end "ferdig"), closes it and
// opens the output in the base.
LC_FILADM* krKlippOgApne(CTirbo& t, LC_FILADM* fil, const std::u16string& utfil, const cRegion& region)
{
    EXPECT_EQ(RED_KlippRegion(t, fil, utfil, region), RED_KLIPP_UTFALL::Ferdig);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    LC_FILADM* ut = nullptr;
    int16_t status = 0;
    return t.LC_OpenSos(utfil, LC_IDX_BYGG, 0, &ut, &status) ? ut : nullptr;
}

// The links record what the job asked the program to do.
struct KrOpptak {
    std::vector<std::pair<int, uint32_t>> regioner;  // polygons drawn, colour
    std::vector<std::tuple<double, double, double, double>> vinduer;
    int kopier = 0;
    int nullstilt = 0;
};

class KlippRegion : public KlippTestFil {
protected:
    void SetUp() override
    {
        KlippTestFil::SetUp();
        RED_SettKlippKoblinger({
            [this](const cRegion& r, uint32_t farge) {
                opptak_.regioner.push_back({r.HentGeometri()->getNumGeometries(), farge});
            },
            [this](double a, double b, double c, double d) { opptak_.vinduer.push_back({a, b, c, d}); },
            [this](CTirbo&, const LC_BGR&, uint32_t farge) {
                EXPECT_EQ(farge, 0x000000FFu);
                ++opptak_.kopier;
            },
            [this] { ++opptak_.nullstilt; },
        });
    }
    void TearDown() override
    {
        RED_SettKlippKoblinger({});
        KlippTestFil::TearDown();
    }
    KrOpptak opptak_;
};

// Two squares side by side, (0,0)-(10,10) and (20,0)-(30,10); a road (east
// along north 5 from east -5 to 35) crosses both, a mast stands in the gap.
TEST_F(KlippRegion, HvertPolygonKlippesOgKoblingeneKalles)
{
    CTirbo t;
    LC_FILADM* fil = apne(t, ".LINJE 1:\r\n..OBJTYPE Veg\r\n..IDENT\r\n...LOKALID \"v\"\r\n..N\xC3\x98\r\n"
                             "500 -500\r\n500 3500\r\n"
                             ".PUNKT 2:\r\n..OBJTYPE Mast\r\n..N\xC3\x98\r\n500 1500\r\n");
    ASSERT_NE(fil, nullptr);
    cRegion region;
    const OGRPolygon a = krKvadrat(0, 0, 10), b = krKvadrat(20, 0, 10);
    region.LeggTilGeometri(&a);
    region.LeggTilGeometri(&b);
    LC_FILADM* ut = krKlippOgApne(t, fil, UT_FraPath(dir / "ut.sos"), region);
    ASSERT_NE(ut, nullptr);
    double lengde = 0.0;
    int veger = 0, master = 0;
    std::set<std::u16string> lokalid;
    for (int32_t n = 1; n <= t.LC_FiLastGr(ut); ++n) {
        const LC_BGR g{ut, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&g, LC_LES_RB, &para) || para.sGrNavn < 0 || t.LC_GetBt(&g, 17))
            continue;
        if (para.sGrNavn == L_PUNKT)
            ++master;
        if (para.sGrNavn != L_LINJE)
            continue;
        ++veger;
        lengde += t.LC_BeregnLengde();
        for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
            if (t.LC_GetGi(l).starts_with(u"...LOKALID "))
                lokalid.insert(t.LC_GetGi(l));
    }
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);
    EXPECT_EQ(veger, 2);
    EXPECT_NEAR(lengde, 20.0, 1e-6);
    EXPECT_EQ(master, 0);
    EXPECT_EQ(lokalid.size(), 2u);  // the second piece got a new identity

    // The region pink first, then each polygon yellow and then green.
    const std::vector<std::pair<int, uint32_t>> forventet{
        {2, 0x00E0C0E0u}, {1, 0x0000E0E0u}, {1, 0x0080FF80u}, {1, 0x0000E0E0u}, {1, 0x0080FF80u}};
    EXPECT_EQ(opptak_.regioner, forventet);
    // One view over the region and the data, widened by the resolution.
    ASSERT_EQ(opptak_.vinduer.size(), 1u);
    const auto [minA, minN, maxA, maxN] = opptak_.vinduer[0];
    EXPECT_LE(minA, -5.0);
    EXPECT_LE(minN, -0.01 + 1e-9);
    EXPECT_GE(maxA, 35.0);
    EXPECT_GE(maxN, 10.01 - 1e-9);
    EXPECT_EQ(opptak_.kopier, 2);
    EXPECT_EQ(opptak_.nullstilt, 1);
}

// A polygon with a hole, (0,0)-(30,30) less (10,10)-(20,20): the road along
// north 15 is cut on both rings and keeps the two pieces outside the hole;
// of the masts the one in the hole goes, the one on the island's ring stays;
// the surface around everything keeps the polygon's area less the hole, with
// the hole as its island. The lengths and areas are OGR's (GEOS).
TEST_F(KlippRegion, HulletKlippesOgsaa)
{
    CTirbo t;
    LC_FILADM* fil = apne(t, ".LINJE 1:\r\n..OBJTYPE Veg\r\n..N\xC3\x98\r\n1500 -500\r\n1500 3500\r\n"
                             ".PUNKT 2:\r\n..OBJTYPE Mast\r\n..NAVN \"hull\"\r\n..N\xC3\x98\r\n1500 1500\r\n"
                             ".PUNKT 3:\r\n..OBJTYPE Mast\r\n..NAVN \"inni\"\r\n..N\xC3\x98\r\n500 500\r\n"
                             ".PUNKT 4:\r\n..OBJTYPE Mast\r\n..NAVN \"kant\"\r\n..N\xC3\x98\r\n1500 1000\r\n"
                             ".KURVE 5:\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n-500 -500\r\n-500 3500\r\n3500 3500\r\n"
                             "3500 -500\r\n-500 -500\r\n"
                             ".FLATE 6:\r\n..OBJTYPE Dam\r\n..REF :5\r\n..N\xC3\x98\r\n200 200\r\n");
    ASSERT_NE(fil, nullptr);
    OGRPolygon polygon = krKvadrat(0, 0, 30);
    {
        const OGRPolygon hull = krKvadrat(10, 10, 10);
        OGRLinearRing ring(*hull.getExteriorRing());
        polygon.addRing(&ring);
    }
    cRegion region;
    region.LeggTilGeometri(&polygon);
    LC_FILADM* ut = krKlippOgApne(t, fil, UT_FraPath(dir / "ut.sos"), region);
    ASSERT_NE(ut, nullptr);
    CTirboOgrMapping map(&t);
    double lengde = 0.0, areal = 0.0;
    int veger = 0, flater = 0, oyer = 0;
    std::set<std::u16string> master;
    for (int32_t n = 1; n <= t.LC_FiLastGr(ut); ++n) {
        const LC_BGR g{ut, n};
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&g, LC_LES_RB, &para) || para.sGrNavn < 0 || t.LC_GetBt(&g, 17))
            continue;
        if (para.sGrNavn == L_PUNKT) {
            int16_t l = 2;
            if (const char16_t* v = t.LC_GetGP(u"..NAVN", &l, t.LC_AntGi()))
                master.insert(v);
        } else if (para.sGrNavn == L_LINJE) {
            ++veger;
            lengde += t.LC_BeregnLengde();
        } else if (para.sGrNavn == L_FLATE) {
            ++flater;
            const std::unique_ptr<OGRGeometry> geo = map.MapTilOgr(true);
            ASSERT_TRUE(geo && wkbFlatten(geo->getGeometryType()) == wkbPolygon);
            EXPECT_TRUE(geo->IsValid());
            areal += geo->toPolygon()->get_Area();
            oyer += geo->toPolygon()->getNumInteriorRings();
        }
    }
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);
    OGRLineString veg;
    veg.addPoint(-5, 15);
    veg.addPoint(35, 15);
    EXPECT_EQ(veger, 2);
    EXPECT_NEAR(lengde, KlippLengdeInni(veg, polygon), 1e-6);
    EXPECT_NEAR(lengde, 20.0, 1e-6);
    EXPECT_EQ(master, (std::set<std::u16string>{u"inni", u"kant"}));
    EXPECT_EQ(flater, 1);
    EXPECT_EQ(oyer, 1);
    EXPECT_NEAR(areal, polygon.get_Area(), 1e-3);
}

struct KrHode {
    std::vector<std::u16string> inn, ut;
};

TEST_F(KlippTestFil, ElementhoderKortesInnTilNavnet)
{
    const KrHode tabell[] = {
        // A compound element's head loses its value; its parts keep theirs.
        {{u"..KVALITET 82 100", u"...M\u00C5LEMETODE 82", u"...N\u00D8YAKTIGHET 100", u"..OBJTYPE Veg"},
         {u"..KVALITET", u"...M\u00C5LEMETODE 82", u"...N\u00D8YAKTIGHET 100", u"..OBJTYPE Veg"}},
        // Nested: each head is cut.
        {{u"..A 1", u"...B 2", u"....C 3", u"..D 4"}, {u"..A", u"...B", u"....C 3", u"..D 4"}},
        // Plain lines and the last line stay.
        {{u"..OBJTYPE Veg", u"..MEDIUM T"}, {u"..OBJTYPE Veg", u"..MEDIUM T"}},
    };
    CTirbo t;
    LC_FILADM* fil = apne(t, "");
    ASSERT_NE(fil, nullptr);
    for (const KrHode& c : tabell) {
        LC_BGR ny;
        int32_t snr = 0;
        ASSERT_GE(t.LC_NyGr(fil, u".LINJE", &ny, &snr), 0);
        for (const std::u16string& l : c.inn)
            t.LC_PutGi(t.LC_AppGiL(), l);
        RED_KortInnElementhoder(t);
        std::vector<std::u16string> ut;
        for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
            ut.push_back(t.LC_GetGi(l));
        EXPECT_EQ(ut, c.ut);
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

} // namespace
