// The arc tangent check: tangents against the closed form, agreeing and
// turned lines, ends that meet nothing, other files, two arcs, the wrap of
// undirected directions, the report line and the result file.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "BT_Buetangent.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GP_TestHjelp.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

namespace {

using gptest::linje;

// An arc of radius 10 from (0,0) to (10,10), counter-clockwise about
// (0,10): its tangent runs east at the start and north at the end.
std::string btBue(int snr)
{
    return gptest::gruppe("BUE", snr, {{0, 0, "100", ""}, {1000, 1000, "100", ""}}, "..RADIUS -10\r\n");
}

struct Merke {
    double e, n;
    uint32_t farge;
    double tangent;
};

class Buetangent : public ::testing::Test {
protected:
    BT_RESULTAT kjor(topotest::TestBase& base, bool zozo = false)
    {
        BT_VALG v;
        v.maksVinkel = 0.5;
        v.rapportZozo = zozo;
        v.nullstillArbeidsliste = true;
        v.vindu = {-100, -100, 100, 100};
        v.marker = [this](double e, double n, uint32_t f, double t) { merker.push_back({e, n, f, t}); };
        return BT_SjekkBuetangentAll(base.t, v);
    }
    std::vector<Merke> merker;
    CTirboTjenesterOpptak tj;
    CTirboTjenesterOpptak::Installert inst{tj};
};

TEST_F(Buetangent, TangentMotLukketForm)
{
    topotest::TestBase b;
    // Arcs of several radii and sweeps through (0,0): the tangent there is
    // perpendicular to the radius, folded into 200..400.
    struct {
        const char* radius;
        long e2, n2;
    } buer[] = {{"-10", 1000, 1000}, {"10", 1000, -1000}, {"-25", 3000, 4000}, {"7.5", -500, 1000}};
    std::vector<std::string> g;
    for (size_t i = 0; i < std::size(buer); ++i)
        g.push_back(gptest::gruppe("BUE", static_cast<int>(i + 1), {{0, 0, "100", ""}, {buer[i].e2, buer[i].n2, "100", ""}},
                                   std::string("..RADIUS ") + buer[i].radius + "\r\n"));
    ASSERT_TRUE(b.Aapne("t.sos", g));
    for (const LC_BGR& bgr : b.Grupper()) {
        b.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        double ce, cn, r, s, sv;
        int16_t feil = 0;
        ASSERT_TRUE(b.t.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil));
        // The azimuth of the radius from the centre, turned a quarter.
        const double radius = std::atan2(0.0 - ce, 0.0 - cn) * 200.0 / std::numbers::pi;
        double t = 0.0;
        ASSERT_TRUE(BT_Tangentretning(b.t, 0.0, 0.0, &t));
        EXPECT_GE(t, 200.0);
        EXPECT_LE(t, 400.0);
        EXPECT_NEAR(BT_Vinkelavvik(t, radius + 100.0), 0.0, 1e-9);
    }
}

TEST_F(Buetangent, VinkelavvikModulo200)
{
    EXPECT_NEAR(BT_Vinkelavvik(200.4, 399.8), 0.6, 1e-9);
    EXPECT_NEAR(BT_Vinkelavvik(300.0, 301.5), 1.5, 1e-9);
    EXPECT_NEAR(BT_Vinkelavvik(250.0, 350.0), 100.0, 1e-9);
}

TEST_F(Buetangent, EnderMotLinjer)
{
    topotest::TestBase b;
    // At the start a line going on westwards along the tangent; at the end a
    // line turned 1.5 gon from north.
    const long de = std::lround(1000 * std::sin(1.5 * std::numbers::pi / 200.0));
    ASSERT_TRUE(b.Aapne("a.sos", {btBue(1), linje(2, {{0, 0, "100", ""}, {-1000, 0, "100", ""}}),
                                  linje(3, {{1000, 1000, "100", ""}, {1000 + de, 2000, "100", ""}})}));
    const BT_RESULTAT r = kjor(b, true);
    EXPECT_EQ(r.feil, 1);
    EXPECT_EQ(r.melding, u"Buetangent - sjekk: Ferdig;  1 feil funnet.");
    ASSERT_EQ(merker.size(), 2u);
    int gronn = 0, magenta = 0;
    for (const Merke& m : merker) {
        if (m.farge == BT_FARGE_OK) {
            ++gronn;
            EXPECT_DOUBLE_EQ(m.e, 0.0);
        } else {
            ++magenta;
            EXPECT_DOUBLE_EQ(m.n, 10.0);
            EXPECT_NEAR(m.tangent, 200.0, 1e-9);
        }
    }
    EXPECT_EQ(gronn, 1);
    EXPECT_EQ(magenta, 1);
    const std::string rap = topotest::LesFil(b.Sti("a.fkb"));
    const size_t pos = rap.find("a.sos\"(1)  BUE: Tangent i punkt 2 avvik: 1.5");
    EXPECT_NE(pos, std::string::npos) << rap;
    const std::string res = topotest::LesFil(b.Sti("KpBuetangent_Res.sos"));
    EXPECT_NE(res.find("..OBJTYPE BuetangentInfo\r\n..GRUPPE\r\n...FILNAVN \"a\"\r\n...OBJTYPE Veg\r\n"
                       "...GEOMETRITYPE BUE\r\n...SERIENR 1\r\n...PUNKTNR 2\r\n..INFORMASJON \"1 BUE: Tangent i punkt(2) avvik(1.5"),
              std::string::npos)
        << res;
    EXPECT_NE(res.find("..NØ\r\n1000 1000\r\n"), std::string::npos) << res;
    EXPECT_EQ(r.resultatfil, UT_FraPath(b.Sti("KpBuetangent_Res.sos")));
}

TEST_F(Buetangent, IngenPartnerOgAnnenFil)
{
    // An arc that meets nothing, and one whose end meets a turned line of
    // another file: neither gives a marker or a finding.
    topotest::TestBase b;
    ASSERT_TRUE(b.Aapne("a.sos", {btBue(1)}));
    ASSERT_TRUE(b.Aapne("b.sos", {linje(2, {{0, 0, "100", ""}, {0, 1000, "100", ""}})}));
    const BT_RESULTAT r = kjor(b);
    EXPECT_EQ(r.feil, 0);
    EXPECT_TRUE(merker.empty());
}

TEST_F(Buetangent, ToBuerSammenlignesEnGang)
{
    // Two arcs meeting at (10,10) at right angles: one finding, from the
    // arc tested first.
    topotest::TestBase b;
    const std::string annen = gptest::gruppe("BUE", 2, {{1000, 1000, "100", ""}, {1000, 0, "100", ""}}, "..RADIUS 10\r\n");
    ASSERT_TRUE(b.Aapne("a.sos", {btBue(1), annen}));
    const BT_RESULTAT r = kjor(b);
    EXPECT_EQ(r.buer, 2);
    EXPECT_EQ(r.feil, 1);
    ASSERT_EQ(merker.size(), 1u);
    EXPECT_EQ(merker[0].farge, BT_FARGE_FEIL);
}

} // namespace
