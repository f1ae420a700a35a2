// Placing node points: the move limit, all or nothing, merged point info,
// node-point numbers and new points on through lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GP_Knutepunkt.h"
#include "GP_TestHjelp.h"
#include "KP_Parallelle.h"
#include "TopoTestHjelp.h"

namespace {

using gptest::linje;

// Gives each test its own base and freshly reset process-wide settings. The tolerance, the
// foreground pointer and the collected lines are shared state, so whatever a test changes lasts
// only until TearDown resets it.
class Plassering : public ::testing::Test {
protected:
    void SetUp() override
    {
        gptest::Nullstill();
        GP_Oppsett().toleranse = 0.1;
        // The square is a field of its own, so a test that changes the tolerance sets both: 0.1
        // squared is 0.01.
        GP_Oppsett().toleranseKvadrat = 0.01;
        GP_Miljo().forgrunn = &b.t;
    }
    void TearDown() override { gptest::Nullstill(); }

    struct Punkt {
        double e, n, h;
        int16_t kp;
        std::u16string pi;
    };
    Punkt punkt(const LC_BGR& bgr, int32_t pnr)
    {
        // The group is read first because the getters below take only a point number and answer
        // for the group last read. The values are copied out, so two results can be compared after
        // further reads.
        b.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        Punkt p{};
        b.t.LC_GetTK(pnr, &p.e, &p.n);
        p.h = b.t.LC_GetTH(pnr);
        p.kp = b.t.LC_GetKp(pnr);
        p.pi = b.t.LC_GetPi(pnr);
        return p;
    }
    int32_t antPkt(const LC_BGR& bgr)
    {
        int32_t n = 0;
        b.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, &n, nullptr);
        return n;
    }

    topotest::TestBase b;
    CTirboTjenesterOpptak tj;
    CTirboTjenesterOpptak::Installert inst{tj};
};

TEST_F(Plassering, FlyttegrenseEtterNoyaktighet)
{
    ASSERT_TRUE(b.Aapne("a.sos", {linje(1, {{0, 0, "100", "...KVALITET 82 10"}, {1000, 0, "100", ""}})}));
    const LC_BGR g = b.Grupper().at(0);
    b.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
    // Accuracy 10 hundredths, factor 3: at most 0.3.
    struct {
        double e;
        int16_t svar;
    } tilfeller[] = {{0.29, 1}, {0.31, 0}};
    // The limit is 3 x 0.10 = 0.30 from the point's place at east 0. 0.31 is refused even after
    // 0.29 was accepted, so the distance is not counted from the last accepted position.
    for (const auto& t : tilfeller)
        EXPECT_EQ(GP_PuKp(b.t, 1, t.e, 0.0, -99999.0), t.svar) << t.e;
    EXPECT_NE(tj.LoggTekst().find("pnr 1 forsøkt flyttet mer enn tillatt i grunnriss"), std::string::npos);
    // A large factor: its square is taken in double, not a short.
    GP_Oppsett().forflytningsfaktor = 200;
    // Now the limit is 200 x 0.10 = 20.0, so 5.9 passes and 20.1 fails. 200 squared is 40000,
    // above the 32767 that a 16-bit short holds.
    EXPECT_EQ(GP_PuKp(b.t, 1, 5.9, 0.0, -99999.0), 1);
    EXPECT_EQ(GP_PuKp(b.t, 1, 20.1, 0.0, -99999.0), 0);
    // Not given: never refused.
    EXPECT_EQ(GP_PuKp(b.t, 2, 500.0, 0.0, -99999.0), 1);
}

TEST_F(Plassering, AvvistFlyttingEndrerIngenting)
{
    // The two ends lie 0.50 apart, too far for the fixture's 0.1 to gather them into one node.
    GP_Oppsett().toleranse = 1.0;
    GP_Oppsett().toleranseKvadrat = 1.0;
    ASSERT_TRUE(b.Aapne("a.sos", {linje(1, {{-1000, 0, "100", ""}, {0, 0, "100", "...KVALITET 82 10"}}),
                                  linje(2, {{50, 0, "100", ""}, {1000, 0, "100", ""}})}));
    const auto g = b.Grupper();
    ASSERT_EQ(GP_FiGr(1.0, 0.2, 0.0, 1), 1);
    ASSERT_EQ(GP_AntallLinjer(), 2);
    // 0.4 from the end of accuracy 10: refused, and the other end stays.
    EXPECT_EQ(GP_LeggInnKp(0.4, 0.0, 10, -99999.0, nullptr), 0);
    EXPECT_DOUBLE_EQ(punkt(g[0], 2).e, 0.0);
    EXPECT_DOUBLE_EQ(punkt(g[1], 1).e, 0.5);
    EXPECT_EQ(punkt(g[1], 1).kp, 0);
    // 0.25: both move, both get KP 1.
    EXPECT_EQ(GP_LeggInnKp(0.25, 0.0, 10, -99999.0, nullptr), 1);
    EXPECT_DOUBLE_EQ(punkt(g[0], 2).e, 0.25);
    EXPECT_DOUBLE_EQ(punkt(g[1], 1).e, 0.25);
    EXPECT_EQ(punkt(g[0], 2).kp, 1);
    EXPECT_EQ(punkt(g[1], 1).kp, 1);
}

TEST_F(Plassering, PunktinformasjonSlaasSammen)
{
    ASSERT_TRUE(gptest::AapneGammel(
        b, "g.sos",
        {linje(1, {{-1000, 0, "100", ""}, {0, 0, "100", "...DATO 20200101 ...MERKE A"}}),
         linje(2, {{6, 0, "100", "...DATO 20210101 ...MERKE B"}, {1000, 0, "100", ""}})}));
    const auto g = b.Grupper();
    // The ends at east 0.00 and 0.06 meet at their mean, 0.03, not at the 0.02 passed in.
    ASSERT_TRUE(KP_BeregnKnutepunkt(0.02, 0.0));
    const Punkt a = punkt(g[0], 2), c = punkt(g[1], 1);
    EXPECT_DOUBLE_EQ(a.e, c.e);
    EXPECT_NEAR(a.e, 0.03, 1e-9);
    // The later date wins at both; the conflicting attribute keeps each
    // point's own value.
    EXPECT_NE(a.pi.find(u"...DATO 20210101"), std::u16string::npos);
    EXPECT_NE(c.pi.find(u"...DATO 20210101"), std::u16string::npos);
    EXPECT_NE(a.pi.find(u"...MERKE A"), std::u16string::npos);
    EXPECT_NE(c.pi.find(u"...MERKE B"), std::u16string::npos);
    EXPECT_EQ(a.kp, 1);
    EXPECT_EQ(c.kp, 1);
    EXPECT_EQ(KP_AntallLagredeKp() > 0, true);
}

TEST_F(Plassering, ForLangPunktinformasjonAvvises)
{
    // The attribute alone is 9 + 120 = 129 characters and the date before it adds 17, so the
    // merged text cannot fit in 128.
    const std::string lang = "...MERKE " + std::string(120, 'x');
    ASSERT_TRUE(gptest::AapneGammel(b, "g.sos",
                                    {linje(1, {{-1000, 0, "100", ""}, {0, 0, "100", "...DATO 20200101 " + lang}}),
                                     linje(2, {{5, 0, "100", "...DATO 20210101 " + lang}, {1000, 0, "100", ""}})}));
    const auto g = b.Grupper();
    EXPECT_FALSE(KP_BeregnKnutepunkt(0.02, 0.0));
    EXPECT_DOUBLE_EQ(punkt(g[0], 2).e, 0.0);
    EXPECT_DOUBLE_EQ(punkt(g[1], 1).e, 0.05);
    EXPECT_NE(punkt(g[0], 2).pi.find(u"...DATO 20200101"), std::u16string::npos);
    EXPECT_NE(tj.LoggTekst().find("lengre enn 128 tegn"), std::string::npos);
}

TEST_F(Plassering, Kp900BeholdesMotPassive)
{
    GP_Oppsett().knyttAktivePassive = true;
    ASSERT_TRUE(b.Aapne("a.sos", {linje(1, {{0, -1000, "100", ""}, {0, -3, "100", "...KP 900"}}),
                                  linje(2, {{-1000, 0, "100", ""}, {1000, 0, "100", ""}})}));
    const auto g = b.Grupper();
    // Group 1 is active, the line it meets passive.
    GP_Miljo().gruppeErMed = [&](CTirbo&, const LC_BGR& bgr) { return bgr == g[0]; };
    ASSERT_TRUE(KP_BeregnKnutepunkt(0.0, -0.03));
    const Punkt p = punkt(g[0], 2);
    // Only the active end moves, the whole 0.03 up to the passive line, where two active lines
    // would meet halfway.
    EXPECT_NEAR(p.n, 0.0, 1e-9);
    EXPECT_NEAR(p.e, 0.0, 1e-9);
    EXPECT_EQ(p.kp, 900);
    // The passive line is not changed.
    EXPECT_EQ(antPkt(g[1]), 2);
}

TEST_F(Plassering, GjennomgaaendeLinjeFaarEttPunkt)
{
    ASSERT_TRUE(b.Aapne("a.sos", {linje(1, {{-1000, 0, "100", ""}, {1000, 0, "200", ""}}),
                                  linje(2, {{0, 4, "150", ""}, {0, 1000, "150", ""}})}));
    const auto g = b.Grupper();
    GP_Oppsett().knuteHoyde = false;
    ASSERT_TRUE(KP_BeregnKnutepunkt(0.0, 0.0));
    ASSERT_EQ(antPkt(g[0]), 3);
    const Punkt ny = punkt(g[0], 2);
    EXPECT_NEAR(ny.e, 0.0, 1e-9);
    EXPECT_NEAR(ny.n, 0.02, 1e-9);
    EXPECT_NEAR(ny.h, 1.5, 1e-6);  // interpolated on the segment
    EXPECT_EQ(ny.kp, 1);
    EXPECT_NEAR(punkt(g[1], 1).n, 0.02, 1e-9);

    // Two stretches of one group: the later one moves up.
    GP_TomStruktur();
    GP_LINJE a, c;
    a.bgr = c.bgr = g[0];
    a.antPkt = c.antPkt = 9;
    a.forstePnr = 2;
    c.forstePnr = 6;
    GP_Linjer() = {a, c};
    // Both entries describe the same group, so one point inserted for entry 0 raises both counts
    // from 9 to 10. Only c, starting at 6, lies after the insertion and moves to 7; a keeps its
    // start at 2.
    GP_JusterPunktnr(0, 1);
    EXPECT_EQ(GP_Linjer()[0].forstePnr, 2);
    EXPECT_EQ(GP_Linjer()[1].forstePnr, 7);
    EXPECT_EQ(GP_Linjer()[0].antPkt, 10);
    EXPECT_EQ(GP_Linjer()[1].antPkt, 10);
    GP_TomStruktur();
}

} // namespace
