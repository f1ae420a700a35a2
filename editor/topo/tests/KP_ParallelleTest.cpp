// Parallel groups at node points: the angle test, lines never against arcs,
// the limit of departures, and the correction of duplicates in mode 2.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GP_Knutepunkt.h"
#include "GP_TestHjelp.h"
#include "KP_Parallelle.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"

namespace {

using gptest::linje;

// A line of length 100 from the node at the origin in a direction (gon,
// from east counter-clockwise), KP 1 at the node.
std::string straale(int snr, double gon)
{
    // 200 gon make pi radians, so 50 gon becomes pi / 4.
    const double v = gon * std::numbers::pi / 200.0;
    // The end point is rounded to whole centimetres at 100 m, which turns the direction by less
    // than 0.01 gon, far below the steps between the tested angles.
    return linje(snr, {{0, 0, "100", "...KP 1"}, {std::lround(10000 * std::cos(v)), std::lround(10000 * std::sin(v)), "100", ""}});
}

class Parallelle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GP_Miljo gives access to shared state, so it is reset before and after each test. A test
        // that opens a base of its own must point forgrunn at that base before calling the check.
        gptest::Nullstill();
        GP_Miljo().forgrunn = &b.t;
        valg.modus = 1;
        valg.maksVinkel = 1.0;
        valg.lagRapport = true;
    }
    void TearDown() override { gptest::Nullstill(); }
    // Runs the check at node point 1 in the origin, with a report file, and returns the number of
    // findings. The report is named after the file of the first group, so b must be open with at
    // least one group in it.
    int32_t sjekk(std::vector<KPX_RESULTATPUNKT>* res = nullptr)
    {
        int32_t ant = 0;
        LagRapportFiler(b.t, u".fks", true);
        CRapportFil rapport = AapneRapfil(b.t.LC_GetFiNa(b.Grupper().at(0).pFil), u".fks");
        KP_SjekkParallelle(b.t, 0.0, 0.0, 1, valg, &ant, &rapport, res);
        return ant;
    }
    topotest::TestBase b;
    CTirboTjenesterOpptak tj;
    CTirboTjenesterOpptak::Installert inst{tj};
    KP_PARALLELL_VALG valg;
};

TEST_F(Parallelle, Vinkelgrense)
{
    struct {
        double gon;
        int32_t funn;
    } tilfeller[] = {{0.5, 1}, {2.0, 0}, {399.5, 1}};
    // 0.5 and 2.0 gon lie on either side of the limit. 399.5 gon is only 0.5 gon from east when
    // measured across the full circle, so it must be found too. The third line, at 150 gon, is far
    // from both and adds no pair.
    for (const auto& t : tilfeller) {
        topotest::TestBase base;
        GP_Miljo().forgrunn = &base.t;
        ASSERT_TRUE(base.Aapne("p.sos", {straale(1, 0.0), straale(2, t.gon), straale(3, 150.0)}));
        int32_t ant = 0;
        std::vector<KPX_RESULTATPUNKT> res;
        KP_SjekkParallelle(base.t, 0.0, 0.0, 1, valg, &ant, nullptr, &res);
        EXPECT_EQ(ant, t.funn) << t.gon;
        // Must be an ASSERT, as the next lines read res[0].
        ASSERT_EQ(res.size(), static_cast<size_t>(t.funn)) << t.gon;
        if (t.funn) {
            EXPECT_EQ(res[0].ginfo.front(), u"..OBJTYPE ParalellGruppe");
            EXPECT_EQ(res[0].ginfo.back(), u"..INFORMASJON \"Parallelle grupper ved punkt 1.\"");
        }
    }
}

TEST_F(Parallelle, LinjeMotBueAldri)
{
    // An arc leaving the node towards east (centre north of it, counter-
    // clockwise), a line towards east, and a second arc like the first.
    const std::string bue1 = gptest::gruppe("BUE", 1, {{0, 0, "100", "...KP 1"}, {1000, 1000, "100", ""}}, "..RADIUS -10\r\n");
    const std::string bue2 = gptest::gruppe("BUE", 3, {{0, 0, "100", "...KP 1"}, {1000, 1000, "100", ""}}, "..RADIUS -10\r\n");
    ASSERT_TRUE(b.Aapne("b.sos", {bue1, straale(2, 0.0)}));
    const auto avg = KP_FinnAvganger(b.t, 0.0, 0.0, 1, valg);
    ASSERT_EQ(avg.size(), 2u);
    for (const auto& a : avg)
        EXPECT_NEAR(std::remainder(a.retning, 2 * std::numbers::pi), 0.0, 1e-9);
    EXPECT_EQ(sjekk(), 0);

    topotest::TestBase to;
    GP_Miljo().forgrunn = &to.t;
    ASSERT_TRUE(to.Aapne("b.sos", {bue1, straale(2, 0.0), bue2}));
    int32_t ant = 0;
    KP_SjekkParallelle(to.t, 0.0, 0.0, 1, valg, &ant, nullptr, nullptr);
    // All three departures point east. Counting every pair would give 3, but only the two arcs are
    // held against each other.
    EXPECT_EQ(ant, 1);
}

TEST_F(Parallelle, Hoyst25Avganger)
{
    std::vector<std::string> g;
    for (int i = 0; i < 30; ++i)
        g.push_back(straale(i + 1, i * 13.0));
    ASSERT_TRUE(b.Aapne("m.sos", g));
    EXPECT_EQ(KP_FinnAvganger(b.t, 0.0, 0.0, 1, valg).size(), 25u);
}

TEST_F(Parallelle, RettingIModus2)
{
    valg.modus = 2;
    // Two equal two-point lines between two node points.
    const std::string a = linje(1, {{0, 0, "100", "...KP 1"}, {1000, 0, "100", "...KP 1"}});
    const std::string c = linje(2, {{0, 0, "100", "...KP 1"}, {1000, 0, "100", "...KP 1"}});
    ASSERT_TRUE(b.Aapne("r.sos", {a, c}));
    // A corrected pair is not counted as a finding: one of the two lines is removed and the count
    // stays 0.
    EXPECT_EQ(sjekk(), 0);
    const auto igjen = b.Grupper();
    ASSERT_EQ(igjen.size(), 1u);
    // The remaining group is read in before its points are asked for. Both have lost their KP,
    // since just one line now ends at each.
    b.t.LC_RxGr(&igjen[0], LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_EQ(b.t.LC_GetKp(1), 0);
    EXPECT_EQ(b.t.LC_GetKp(2), 0);

    // Different attributes: reported, not corrected.
    topotest::TestBase ulik;
    GP_Miljo().forgrunn = &ulik.t;
    std::string c2 = c;
    // Only the object type differs; coordinates and KP stay equal, so the attributes alone decide
    // that both groups are kept.
    c2.replace(c2.find("Veg"), 3, "Sti");
    ASSERT_TRUE(ulik.Aapne("u.sos", {a, c2}));
    int32_t ant = 0;
    KP_SjekkParallelle(ulik.t, 0.0, 0.0, 1, valg, &ant, nullptr, nullptr);
    EXPECT_EQ(ant, 1);
    EXPECT_EQ(ulik.Grupper().size(), 2u);
}

TEST_F(Parallelle, Rapportlinje)
{
    ASSERT_TRUE(b.Aapne("p.sos", {straale(1, 0.0), straale(2, 0.5)}));
    // The report object is local to sjekk and is gone when the call returns, before the file is
    // read below.
    EXPECT_EQ(sjekk(), 1);
    const std::string rap = topotest::LesFil(b.Sti("p.fks"));
    EXPECT_NE(rap.find("p.sos\"(1) : Parallelle grupper ved punkt 1\r\n"), std::string::npos) << rap;
}

} // namespace
