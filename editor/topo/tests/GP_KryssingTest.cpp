// Arc and circle crossings: against closed forms and against GEOS on the
// arcs densified to a chord error below 0.001; shared end points, reporting
// once per millimetre, heights and the result point's height difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

#include "CTirbo.h"
#include "Number.h"
#include "CTirboTjenesterOpptak.h"
#include "GP_Knutepunkt.h"
#include "GP_Kryssing.h"
#include "GP_TestHjelp.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"

namespace {

using gptest::linje;

struct KrPkt {
    double e, n;
};

class Kryssing : public ::testing::Test {
protected:
    void SetUp() override
    {
        gptest::Nullstill();
        GP_NullstillKryssTabell();
    }
    void TearDown() override { GP_NullstillKryssTabell(); }
    // Every group takes part; the arcs and circles are tested in order.
    std::vector<GP_KRYSSING> test(topotest::TestBase& b, std::vector<KPX_RESULTATPUNKT>* res = nullptr,
                                  CRapportFil* rapport = nullptr)
    {
        std::vector<GP_KRYSSING> alle;
        const auto g = b.Grupper();
        for (const LC_BGR& bgr : g)
            b.t.LC_SetBt(&bgr, 10);
        for (const LC_BGR& bgr : g) {
            valg.marker = [&](double e, double n) {
                GP_KRYSSING k;
                k.ost = e;
                k.nord = n;
                alle.push_back(k);
            };
            GP_TestGr(b.t, bgr, valg, rapport, res);
        }
        return alle;
    }
    GP_KRYSS_VALG valg;
    CTirboTjenesterOpptak tj;
    CTirboTjenesterOpptak::Installert inst{tj};
};

// A circle centred at (cx, cy) of radius r as a .SIRKEL (unit 0.01).
std::string krSirkel(int snr, long cx, long cy, double r, const char* h = "100")
{
    return gptest::gruppe("SIRKEL", snr, {{cx, cy, h, ""}}, "..RADIUS " + plat::formatFixed(r, 6) + "\r\n");
}

// Distinct positions (1 mm apart) of a list of crossings.
std::vector<KrPkt> krUnike(const std::vector<GP_KRYSSING>& k)
{
    std::vector<KrPkt> u;
    for (const auto& p : k)
        if (std::none_of(u.begin(), u.end(), [&](const KrPkt& q) { return std::hypot(q.e - p.ost, q.n - p.nord) < 0.001; }))
            u.push_back({p.ost, p.nord});
    return u;
}

TEST_F(Kryssing, BueOgLinjeLukketForm)
{
    // The arc about (0,10) of radius 10 from (0,0) to (10,10), a line at
    // north 5 from east -5 to 15: of the circle's two points only the one
    // at east sqrt(75) lies on the arc.
    topotest::TestBase b;
    ASSERT_TRUE(b.Aapne("a.sos", {gptest::gruppe("BUE", 1, {{0, 0, "100", ""}, {1000, 1000, "200", ""}}, "..RADIUS -10\r\n"),
                                  linje(2, {{-500, 500, "300", ""}, {1500, 500, "300", ""}})}));
    std::vector<KPX_RESULTATPUNKT> res;
    valg.rapportZozo = true;
    const auto k = krUnike(test(b, &res));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_NEAR(k[0].e, std::sqrt(75.0), 1e-9);
    EXPECT_NEAR(k[0].n, 5.0, 1e-9);
    ASSERT_EQ(res.size(), 1u);
    // The arc's height 60 of its 90 degrees along: 1 + (2 - 1) * 2 / 3; the
    // line's 3; their difference in ..HD.
    EXPECT_NEAR(res[0].hoyde, 1.0 + 2.0 / 3.0, 1e-9);
    EXPECT_EQ(res[0].ginfo.back(), u"..HD 1.33");
    EXPECT_EQ(res[0].ginfo[0], u"..OBJTYPE Skjæring");
    EXPECT_EQ(res[0].ginfo[11], u"..INFORMASJON \"1 BUE: Krysser LINJE(2).\"");
}

TEST_F(Kryssing, IngenHoydeIngenHD)
{
    topotest::TestBase b;
    ASSERT_TRUE(b.Aapne("a.sos", {gptest::gruppe("BUE", 1, {{0, 0, "100", ""}, {1000, 1000, "200", ""}}, "..RADIUS -10\r\n"),
                                  ".LINJE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n500 -500\r\n500 1500"}));
    std::vector<KPX_RESULTATPUNKT> res;
    valg.rapportZozo = true;
    test(b, &res);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_NE(res[0].ginfo.back().substr(0, 4), u"..HD");
    // Without heights allowed off, the line takes no part.
    GP_NullstillKryssTabell();
    valg.utenHoyde = false;
    EXPECT_TRUE(test(b).empty());
}

TEST_F(Kryssing, FellesEndepunktErIngenKryssing)
{
    topotest::TestBase b;
    ASSERT_TRUE(b.Aapne("a.sos", {gptest::gruppe("BUE", 1, {{0, 0, "100", ""}, {1000, 1000, "100", ""}}, "..RADIUS -10\r\n"),
                                  linje(2, {{1000, 1000, "100", ""}, {2000, 0, "100", ""}}),
                                  linje(3, {{0, 0, "100", ""}, {-1000, 0, "100", ""}})}));
    EXPECT_TRUE(test(b).empty());
}

TEST_F(Kryssing, RapporteresEnGangPerMillimeter)
{
    // Two circles crossing: found from both, reported once each position.
    topotest::TestBase b;
    ASSERT_TRUE(b.Aapne("c.sos", {krSirkel(1, 0, 0, 10), krSirkel(2, 1000, 0, 10)}));
    LagRapportFiler(b.t, u".fks", true);
    {
        CRapportFil rapport = AapneRapfil(b.t.LC_GetFiNa(b.Grupper().at(0).pFil), u".fks");
        const auto k = test(b, nullptr, &rapport);
        EXPECT_EQ(k.size(), 4u);  // two positions, marked from both circles
    }
    EXPECT_EQ(GP_AntallRapporterteKryssinger(), 2);
    const std::string rap = topotest::LesFil(b.Sti("c.fks"));
    size_t linjer = 0;
    for (size_t p = rap.find("krysser"); p != std::string::npos; p = rap.find("krysser", p + 1))
        ++linjer;
    EXPECT_EQ(linjer, 2u) << rap;
    const auto u = krUnike(test(b));
    ASSERT_EQ(u.size(), 2u);
    for (const auto& p : u) {
        EXPECT_NEAR(p.e, 5.0, 1e-9);
        EXPECT_NEAR(std::fabs(p.n), std::sqrt(75.0), 1e-9);
    }
}

TEST_F(Kryssing, BuepassetIVinduet)
{
    // The pass marks the window's groups itself; an arc outside the window
    // is not tested.
    topotest::TestBase b;
    ASSERT_TRUE(b.Aapne("a.sos", {gptest::gruppe("BUE", 1, {{0, 0, "100", ""}, {1000, 1000, "200", ""}}, "..RADIUS -10\r\n"),
                                  linje(2, {{-500, 500, "300", ""}, {1500, 500, "300", ""}}),
                                  gptest::gruppe("BUE", 3, {{50000, 0, "100", ""}, {51000, 1000, "100", ""}}, "..RADIUS -10\r\n"),
                                  linje(4, {{49500, 500, "300", ""}, {51500, 500, "300", ""}})}));
    LagRapportFiler(b.t, u".fks", true);
    SP_BUE_VALG v;
    v.vindu = {-100, -100, 100, 100};
    v.lagRapport = true;
    std::vector<KPX_RESULTATPUNKT> res;
    EXPECT_EQ(Sp_KryssingBue(b.t, v, &res), 1);
    const std::string rap = topotest::LesFil(b.Sti("a.fks"));
    EXPECT_NE(rap.find("a.sos\"(1)  BUE: krysser LINJE(2)\r\n"), std::string::npos) << rap;
    EXPECT_EQ(rap.find("(3)"), std::string::npos) << rap;
}

#ifdef ZS_HAR_GEOS
// GEOS on the densified arcs.
class KrGeos {
public:
    KrGeos() : h(GEOS_init_r()) {}
    ~KrGeos() { GEOS_finish_r(h); }
    KrGeos(const KrGeos&) = delete;
    KrGeos& operator=(const KrGeos&) = delete;
    GEOSGeometry* Linje(const std::vector<KrPkt>& p) const
    {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, static_cast<unsigned>(p.size()), 2);
        for (size_t i = 0; i < p.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, static_cast<unsigned>(i), p[i].e, p[i].n);
        return GEOSGeom_createLineString_r(h, cs);
    }
    std::vector<KrPkt> Skjaering(const std::vector<KrPkt>& a, const std::vector<KrPkt>& b) const
    {
        GEOSGeometry* ga = Linje(a);
        GEOSGeometry* gb = Linje(b);
        GEOSGeometry* s = GEOSIntersection_r(h, ga, gb);
        std::vector<KrPkt> ut;
        const int n = GEOSGetNumGeometries_r(h, s);
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* d = GEOSGetGeometryN_r(h, s, i);
            if (GEOSisEmpty_r(h, d))
                continue;
            double x = 0.0, y = 0.0;
            GEOSGeomGetX_r(h, d, &x);
            GEOSGeomGetY_r(h, d, &y);
            ut.push_back({x, y});
        }
        GEOSGeom_destroy_r(h, s);
        GEOSGeom_destroy_r(h, ga);
        GEOSGeom_destroy_r(h, gb);
        return ut;
    }
    GEOSContextHandle_t h;
};

// Points along an arc (start angle and signed sweep in radians) with a
// chord error below 0.001.
std::vector<KrPkt> krTett(double cx, double cy, double r, double start, double sveip)
{
    const double steg = 2.0 * std::acos(1.0 - 0.0009 / r);
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sveip) / steg)) + 1);
    std::vector<KrPkt> p;
    for (int i = 0; i < n; ++i) {
        const double v = start + sveip * i / (n - 1);
        p.push_back({cx + r * std::cos(v), cy + r * std::sin(v)});
    }
    return p;
}

TEST_F(Kryssing, MotGeos)
{
    KrGeos geos;
    const double pi = std::numbers::pi;
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> grupper;
        std::vector<KrPkt> a, b;  // the two as GEOS sees them
    };
    // Arc about (0,10) r 10 from (0,0) to (10,10); a steep line; an arc
    // about (10,0) r 10 the other way; two circles of radii 10 and 6.
    const std::string bue1 = gptest::gruppe("BUE", 1, {{0, 0, "100", ""}, {1000, 1000, "100", ""}}, "..RADIUS -10\r\n");
    const std::vector<Tilfelle> tilfeller = {
        {"arc with line", {bue1, linje(2, {{-300, 900, "100", ""}, {1200, 100, "100", ""}})},
         krTett(0, 10, 10, -pi / 2, pi / 2), {{-3, 9}, {12, 1}}},
        {"arc with arc",
         {bue1, gptest::gruppe("BUEP", 2, {{400, 1000, "100", ""}, {0, 200, "100", ""}, {400, -600, "100", ""}})},
         krTett(0, 10, 10, -pi / 2, pi / 2),
         krTett(10, 2, 10, std::atan2(8.0, -6.0), std::atan2(-8.0, -6.0) + 2 * pi - std::atan2(8.0, -6.0))},
        {"circle with circle", {krSirkel(1, 0, 0, 10), krSirkel(2, 1200, 300, 6)}, krTett(0, 0, 10, 0, 2 * pi),
         krTett(12, 3, 6, 0, 2 * pi)},
    };
    for (const Tilfelle& t : tilfeller) {
        topotest::TestBase b;
        GP_NullstillKryssTabell();
        ASSERT_TRUE(b.Aapne("g.sos", t.grupper)) << t.navn;
        const auto vaar = krUnike(test(b));
        const auto fasit = geos.Skjaering(t.a, t.b);
        ASSERT_EQ(vaar.size(), fasit.size()) << t.navn;
        ASSERT_FALSE(fasit.empty()) << t.navn;
        for (const KrPkt& f : fasit) {
            const auto naer = std::min_element(vaar.begin(), vaar.end(), [&](const KrPkt& x, const KrPkt& y) {
                return std::hypot(x.e - f.e, x.n - f.n) < std::hypot(y.e - f.e, y.n - f.n);
            });
            EXPECT_LT(std::hypot(naer->e - f.e, naer->n - f.n), 0.002) << t.navn;
        }
    }
}
#endif

} // namespace
