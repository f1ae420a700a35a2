// Node-point computation on real groups: the structure collected around a
// position, the weighted node point, its height, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GP_Knutepunkt.h"
#include "GP_TestHjelp.h"
#include "TopoTestHjelp.h"

namespace {


using gptest::linje;

// The node-point code keeps its settings, its structure and a pointer to the foreground base
// outside the fixture. SetUp therefore resets them and points at this fixture's base, and TearDown
// resets them again while that base still lives. A test that uses a base of its own must move the
// pointer there and back.
class Beregning : public ::testing::Test {
protected:
    void SetUp() override
    {
        gptest::Nullstill();
        // The tolerance and its square are set as a pair, 0.1 and 0.01. Change one and the other
        // has to follow.
        GP_Oppsett().toleranse = 0.1;
        GP_Oppsett().toleranseKvadrat = 0.01;
        GP_Miljo().forgrunn = &b.t;
    }
    void TearDown() override { gptest::Nullstill(); }
    topotest::TestBase b;
    CTirboTjenesterOpptak tj;
    CTirboTjenesterOpptak::Installert inst{tj};
};

// Two lines ending near each other, accuracies 10 and 20 (hundredths).
std::vector<std::string> toEnder(const char* h1 = "10000", const char* h2 = "10000", const char* noy1 = "10",
                                 const char* noy2 = "20")
{
    return {linje(1, {{-1000, 0, h1, ""}, {0, 0, h1, std::string("...KVALITET 82 ") + noy1}}),
            linje(2, {{5, 0, h2, std::string("...KVALITET 82 ") + noy2}, {1000, 0, h2, ""}})};
}

TEST_F(Beregning, VektetEtterNoyaktighet)
{
    ASSERT_TRUE(b.Aapne("a.sos", toEnder()));
    // A search radius of 1.0 about east 0.02 reaches both near ends and none of the far ones,
    // which lie about 10 away.
    ASSERT_EQ(GP_FiGr(1.0, 0.02, 0.0, 1), 1);
    ASSERT_EQ(GP_AntallLinjer(), 2);
    double e = 0.02, n = 0.0;
    int32_t noy = 0;
    // The weights go as one over the accuracy squared, 4 to 1 here, so east becomes 0.05 / 5 =
    // 0.01.
    ASSERT_EQ(GP_UtKp(&e, &n, &noy), 1);
    // Four times closer to the end of accuracy 10.
    EXPECT_NEAR(e, 0.01, 1e-9);
    EXPECT_NEAR(n, 0.0, 1e-9);
    // The better of the two accuracies, not the combined value: GP_MiddelResultat gives 9 for the
    // same pair in the tests of the mean.
    EXPECT_EQ(noy, 10);
    double h = 0.0;
    int32_t hn = 0;
    ASSERT_EQ(GP_Knut(e, n, &h, &hn), 1);
    EXPECT_NEAR(h, 100.0, 1e-9);

    // Weighting off: the plain mean.
    GP_TomStruktur();
    // The structure is emptied first so that the new collection does not add to the old one.
    // Without weights east is (0.00 + 0.05) / 2 = 0.025.
    GP_Oppsett().vekting = false;
    ASSERT_EQ(GP_FiGr(1.0, 0.02, 0.0, 1), 1);
    ASSERT_EQ(GP_UtKp(&e, &n, &noy), 1);
    EXPECT_NEAR(e, 0.025, 1e-9);
}

TEST_F(Beregning, Avvisninger)
{
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> grupper;
        int16_t fiGr;       // GP_FiGr's answer
        int16_t knut;       // GP_Knut's answer when collected (-1: not tried)
        const char* logg;   // expected in the log
    };
    // 25 lines from one common point out to a circle of radius 10, 0.25 radians apart. The last is
    // at 6.0 radians, short of a full turn, so no two lines have the same direction.
    std::vector<std::string> mange;
    for (int i = 0; i < 25; ++i)
        mange.push_back(linje(10 + i, {{0, 0, "100", ""}, {std::lround(1000 * std::cos(i * 0.25)), std::lround(1000 * std::sin(i * 0.25)), "100", ""}}));
    // The refusals come at two stages. Accuracy 0, too many lines and a group wholly inside the
    // radius stop GP_FiGr itself. A height difference of 0.05 passes the collection and is refused
    // by GP_Knut, while 0.01 is accepted.
    const std::vector<Tilfelle> tilfeller = {
        {"accuracy 0 stops the group", toEnder("10000", "10000", "0", "20"), 0, -1, "grunnriss-nøyaktighet = 0"},
        {"heights 100.00 and 100.05 at tolerance 0.01", toEnder("10000", "10005"), 1, 0, ""},
        {"heights 100.00 and 100.01 agree", toEnder("10000", "10001"), 1, 1, ""},
        {"the 25th line", mange, 0, -1, "For mange linjer i node-strukturen"},
        {"a group wholly inside the radius", {linje(3, {{0, 0, "100", ""}, {3, 2, "100", ""}, {5, 0, "100", ""}})}, 0,
         -1, "Heile gruppa .LINJE 3: er inne i søkeområdet"},
    };
    for (const auto& t : tilfeller) {
        topotest::TestBase base;
        // The pointer must name this round's base before the collection, since the groups are
        // looked up there.
        GP_Miljo().forgrunn = &base.t;
        GP_TomStruktur();
        tj.Tom();
        ASSERT_TRUE(base.Aapne("a.sos", t.grupper)) << t.navn;
        EXPECT_EQ(GP_FiGr(1.0, 0.0, 0.0, 1), t.fiGr) << t.navn;
        if (t.knut >= 0) {
            double h = 0.0;
            int32_t hn = 0;
            EXPECT_EQ(GP_Knut(0.0, 0.0, &h, &hn), t.knut) << t.navn;
        }
        EXPECT_NE(tj.LoggTekst().find(t.logg), std::string::npos) << t.navn << ": " << tj.LoggTekst();
    }
    // The base of the last round is gone by now, so the pointer is set back to the one the fixture
    // owns.
    GP_Miljo().forgrunn = &b.t;
}

TEST_F(Beregning, GjennomgaaendeLinjeOgKryssing)
{
    // A line passing the node, another ending on it, and a third crossing.
    ASSERT_TRUE(b.Aapne("a.sos", {linje(1, {{-1000, 0, "100", ""}, {1000, 0, "100", ""}}),
                                  linje(2, {{0, 3, "100", ""}, {0, 1000, "100", ""}})}));
    ASSERT_EQ(GP_FiGr(1.0, 0.0, 0.0, 1), 1);
    ASSERT_EQ(GP_AntallLinjer(), 2);
    const auto& l = GP_Linjer();
    EXPECT_EQ(l[0].gjennom, 1);
    EXPECT_EQ(l[0].art, 1);
    EXPECT_EQ(l[1].gjennom, 0);
    EXPECT_EQ(l[1].art, 2);
    double e = 0.0, n = 0.0;
    int32_t noy = 0;
    // The end point is at north 0.03 and its foot on the through line at 0.00, which gives 0.015.
    ASSERT_EQ(GP_UtKp(&e, &n, &noy), 1);
    // Accuracies not given: the end point and its foot on the through line
    // weigh the same.
    EXPECT_NEAR(e, 0.0, 1e-9);
    EXPECT_NEAR(n, 0.015, 1e-9);
    double h = 0.0;
    int32_t hn = 0;
    ASSERT_EQ(GP_Knut(e, n, &h, &hn), 1);
    EXPECT_NEAR(h, 1.0, 1e-9);

    // Two through lines: their crossing.
    topotest::TestBase kryss;
    GP_Miljo().forgrunn = &kryss.t;
    GP_TomStruktur();
    ASSERT_TRUE(kryss.Aapne("k.sos", {linje(1, {{-1000, 2, "100", ""}, {1000, 2, "100", ""}}),
                                      linje(2, {{1, -1000, "100", ""}, {1, 1000, "100", ""}})}));
    ASSERT_EQ(GP_FiGr(1.0, 0.0, 0.0, 1), 1);
    ASSERT_EQ(GP_UtKp(&e, &n, &noy), 1);
    EXPECT_NEAR(e, 0.01, 1e-9);
    EXPECT_NEAR(n, 0.02, 1e-9);
    // The local base is destroyed when the test body ends, before TearDown runs.
    GP_Miljo().forgrunn = &b.t;
}

TEST_F(Beregning, KnytningEtterEgenskaper)
{
    // In this mode the attributes decide whether two ends are joined. Both rounds use the same
    // geometry, ends 0.03 apart, so the object type alone makes the difference.
    GP_Oppsett().beregningsModus = 1;
    struct Tilfelle {
        const char* navn;
        const char* objtype2;
        int16_t svar;
    };
    for (const Tilfelle& t : {Tilfelle{"equal attributes join", "Veg", 1}, Tilfelle{"different do not", "Elv", 0}}) {
        topotest::TestBase base;
        GP_Miljo().forgrunn = &base.t;
        GP_TomStruktur();
        std::string l2 = linje(2, {{3, 0, "100", ""}, {1000, 0, "100", ""}});
        // Relies on linje writing "Veg" in the group text. If it were not found, replace would
        // throw.
        l2.replace(l2.find("Veg"), 3, t.objtype2);
        ASSERT_TRUE(base.Aapne("a.sos", {linje(1, {{-1000, 0, "100", ""}, {0, 0, "100", ""}}), l2})) << t.navn;
        EXPECT_EQ(GP_FiGr(1.0, 0.0, 0.0, 1), t.svar) << t.navn;
    }
    GP_Miljo().forgrunn = &b.t;
}

TEST_F(Beregning, KantgruppeSnappes)
{
    // A sheet edge passing near the end of a line: the node point goes onto
    // the edge.
    std::string kant = linje(2, {{-1000, 4, "100", ""}, {1000, 4, "100", ""}});
    kant.replace(kant.find("Veg"), 3, "KartbladKant");
    ASSERT_TRUE(b.Aapne("a.sos", {linje(1, {{0, -1000, "100", ""}, {0, 0, "100", ""}}), kant}));
    ASSERT_EQ(GP_FiGr(1.0, 0.0, 0.0, 1), 1);
    ASSERT_EQ(GP_AntallLinjer(), 2);
    // The edge is in the structure but has no part in the node point, which is why a separate step
    // moves the point onto it.
    EXPECT_EQ(GP_Linjer()[1].medvirker, 0);
    double e = 0.0, n = 0.0;
    int32_t noy = 0;
    ASSERT_EQ(GP_UtKp(&e, &n, &noy), 1);
    GP_BerKant(&e, &n);
    // 0.04 is the edge's own north. A mean of the edge and the line end would have given 0.02.
    EXPECT_NEAR(n, 0.04, 1e-9);
    EXPECT_NEAR(e, 0.0, 1e-9);
    EXPECT_EQ(GP_AntallLinjer(), 2);
}

} // namespace
