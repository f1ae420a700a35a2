// The weighted mean of node points, accuracy interpolation and the merging
// of point attributes at a node.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "GP_Knutepunkt.h"

namespace {

// These tests need no base, but settings, structure and point information are shared by the whole
// program. They are put back to their defaults before and after each test, so that weighting
// switched off in one does not reach the next.
class Knutepunkt : public ::testing::Test {
protected:
    void SetUp() override
    {
        GP_Oppsett() = GP_OPPSETT{};
        GP_TomStruktur();
        GP_NullstillPinfo();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Knutepunkt, VektetMiddel)
{
    GP_MIDDEL m;
    GP_MiddelInit(&m);
    double e = 0.0, n = 0.0;
    int32_t noy = 0;
    // A mean with no points reports 0 instead of dividing by a zero weight.
    EXPECT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 0);

    // Accuracies 10 and 20: weights 10^6 and 2.5 * 10^5, four times closer
    // to the first point.
    ASSERT_TRUE(GP_MiddelLeggTil(1000.0, 2000.0, 10, &m));
    ASSERT_TRUE(GP_MiddelLeggTil(1000.5, 2000.0, 20, &m));
    ASSERT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 1);
    // The weights 4 to 1 place the mean one fifth of the way from 1000.0 to 1000.5.
    EXPECT_NEAR(e - 1000.0, 0.1, 1e-9);
    EXPECT_NEAR(1000.5 - e, 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(n, 2000.0);
    EXPECT_EQ(m.minNoyaktighet, 10);
    // The combined accuracy is the root of 10^8 over the sum of the weights: the root of 80 is
    // 8.94, rounded to 9. That is better than either point alone, while minNoyaktighet keeps the
    // best single value.
    EXPECT_EQ(noy, std::lround(std::sqrt(1e8 / 1.25e6)));

    // Weighting off: the plain mean.
    GP_Oppsett().vekting = false;
    GP_MiddelInit(&m);
    GP_MiddelLeggTil(0.0, 0.0, 10, &m);
    GP_MiddelLeggTil(3.0, 6.0, 20, &m);
    // Without weights an accuracy of 0 is accepted and the point counts like the others: east (0 +
    // 3 + 3) / 3 and north (0 + 6 + 0) / 3 are both 2.
    GP_MiddelLeggTil(3.0, 0.0, 0, &m);
    ASSERT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 1);
    EXPECT_DOUBLE_EQ(e, 2.0);
    EXPECT_DOUBLE_EQ(n, 2.0);

    // Weighting on: an accuracy of 0 is refused, not given infinite weight.
    GP_Oppsett().vekting = true;
    GP_MiddelInit(&m);
    EXPECT_FALSE(GP_MiddelLeggTil(1.0, 1.0, 0, &m));
    // The refused point has left nothing behind, so the mean is still empty.
    EXPECT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 0);
}

TEST_F(Knutepunkt, InterpolertNoyaktighet)
{
    // A quarter of the way from 10 to 30 is 15, and from 30 to 10 it is 25. An unknown accuracy at
    // one end makes the result unknown even close to the known end, and a length of zero gives the
    // first value.
    EXPECT_EQ(GP_InterpolerNoyaktighet(10, 30, 2.5, 10.0), 15);
    EXPECT_EQ(GP_InterpolerNoyaktighet(30, 10, 2.5, 10.0), 25);
    EXPECT_EQ(GP_InterpolerNoyaktighet(10, GP_NOYAKTIGHET_UKJENT, 1.0, 10.0), GP_NOYAKTIGHET_UKJENT);
    EXPECT_EQ(GP_InterpolerNoyaktighet(10, 30, 0.0, 0.0), 10);
}

TEST_F(Knutepunkt, PinfoSlaasSammen)
{
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 82 200 ...DATO 20200101 ...MERKE A", true), 1);
    // Three attributes went in but two are counted: the quality has slot 0 to itself, and the
    // others are numbered from 1 in the order they came.
    EXPECT_EQ(GP_AntallPinfo(), 2);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"82 200");
    EXPECT_EQ(GP_HentPinfo(1)->navn, u"...DATO");
    EXPECT_EQ(GP_HentPinfo(2)->verdi, u"A");

    // Better quality replaces; the later date wins; a new attribute joins.
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 82 100 ...DATO 20210101 ...ANNET x y", false), 1);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"82 100");
    EXPECT_EQ(GP_HentPinfo(1)->verdi, u"20210101");
    EXPECT_EQ(GP_HentPinfo(3)->verdi, u"x y");
    // At equal accuracy 81 replaces 82, while the older date changes nothing. A quality without an
    // accuracy, as in the next call, does not replace one that has it.
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 81 100 ...DATO 20190101", false), 1);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"81 100");
    EXPECT_EQ(GP_HentPinfo(1)->verdi, u"20210101");
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 80", false), 1);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"81 100");

    // A differing value is a conflict.
    EXPECT_EQ(GP_LeggTilPinfo(u"...MERKE B", false), 0);
    EXPECT_EQ(GP_HentPinfo(2)->konflikt, 1);
    EXPECT_EQ(GP_SjekkPinfo(u"...NY", u"1", false), 0);
    EXPECT_EQ(GP_SjekkPinfo(u"...MERKE", u"A", false), 1);

    // Reset only for the first line of a new structure.
    GP_Linjer().emplace_back();
    GP_LeggTilPinfo(u"...MERKE A", true);
    EXPECT_EQ(GP_AntallPinfo(), 3);
    GP_TomStruktur();
    GP_LeggTilPinfo(u"...MERKE A", true);
    EXPECT_EQ(GP_AntallPinfo(), 1);
}

TEST_F(Knutepunkt, HoyestNiAttributter)
{
    std::u16string p;
    for (int i = 0; i < 11; ++i)
        p += u"...A" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u" 1 ";
    // Eleven attributes are offered, ending in the letters a to k. The ninth, Ai, is the last one
    // kept; the other two are dropped and the call still answers 1.
    EXPECT_EQ(GP_LeggTilPinfo(p, true), 1);
    EXPECT_EQ(GP_AntallPinfo(), GP_MAKS_PINFO);
    EXPECT_EQ(GP_HentPinfo(GP_MAKS_PINFO)->navn, u"...Ai");
    EXPECT_EQ(GP_HentPinfo(GP_MAKS_PINFO + 1), nullptr);
}

} // namespace

namespace {

// Makes a through stretch with accuracy 10 at each point. The points come in the order of the
// stretch, while forstePnr is the number the first of them has in its group, so the two run
// opposite ways for a backward stretch.
GP_LINJE strekning(const std::vector<std::array<double, 2>>& pkt, int32_t forstePnr, int32_t antPkt)
{
    GP_LINJE l;
    l.type = L_LINJE;
    l.antPkt = antPkt;
    l.forstePnr = forstePnr;
    l.art = 1;
    l.gjennom = 1;
    for (const auto& p : pkt) {
        GP_PUNKT g;
        g.ost = p[0];
        g.nord = p[1];
        g.noyaktighet = 10;
        l.punkt.push_back(g);
    }
    return l;
}

TEST_F(Knutepunkt, NaermestePaaLinje)
{
    // A backward stretch from point 5 of a five-point group.
    GP_Linjer().push_back(strekning({{0, 0}, {10, 0}, {10, 10}}, 5, 5));
    GP_Linjer()[0].punkt[1].noyaktighet = 30;
    int32_t seg = 0, naer = 0, noy = 0;
    double e = 0.0, n = 0.0;
    ASSERT_EQ(GP_NaermestePaaLinje(0, 2.5, 1.0, &seg, &naer, &e, &n, &noy), 1);
    EXPECT_DOUBLE_EQ(e, 2.5);
    EXPECT_DOUBLE_EQ(n, 0.0);
    EXPECT_EQ(seg, 5);
    EXPECT_EQ(naer, 5);
    // A quarter of the way from accuracy 10 to 30.
    EXPECT_EQ(noy, 15);
    // Beyond every segment: the nearest stretch point.
    ASSERT_EQ(GP_NaermestePaaLinje(0, 12.0, -1.0, &seg, &naer, &e, &n, &noy), 1);
    EXPECT_EQ(naer, 4);
    EXPECT_EQ(noy, 30);
    // An end stretch that takes part stays on its points.
    GP_Linjer()[0].art = 2;
    GP_Linjer()[0].gjennom = 0;
    ASSERT_EQ(GP_NaermestePaaLinje(0, 2.5, 1.0, &seg, &naer, &e, &n, &noy), 1);
    EXPECT_EQ(naer, 5);
    EXPECT_DOUBLE_EQ(e, 0.0);
    // There is just one line, so index 1 is refused.
    EXPECT_EQ(GP_NaermestePaaLinje(1, 0.0, 0.0, &seg, &naer, &e, &n, &noy), 0);
}

// Random stretches against a projection computed here.
TEST_F(Knutepunkt, NaermestePaaLinjeMotBruteForce)
{
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> k(-50.0, 50.0);
    for (int runde = 0; runde < 200; ++runde) {
        std::vector<std::array<double, 2>> pkt(5);
        for (auto& p : pkt)
            p = {k(rng), k(rng)};
        GP_TomStruktur();
        GP_Linjer().push_back(strekning(pkt, 1, 5));
        const double pe = k(rng), pn = k(rng);
        double best = 1e300, fe = 0.0, fn = 0.0;
        for (size_t j = 0; j + 1 < pkt.size(); ++j) {
            const double de = pkt[j + 1][0] - pkt[j][0], dn = pkt[j + 1][1] - pkt[j][1];
            const double t = ((pe - pkt[j][0]) * de + (pn - pkt[j][1]) * dn) / (de * de + dn * dn);
            // A segment without a foot is skipped, not cut off at its end. A point of the stretch
            // is therefore considered only when no segment has a foot, even if that point lies
            // nearer.
            if (t < 0.0 || t > 1.0)
                continue;
            const double x = pkt[j][0] + t * de, y = pkt[j][1] + t * dn;
            const double d = std::hypot(x - pe, y - pn);
            if (d < best) {
                best = d;
                fe = x;
                fn = y;
            }
        }
        // 1e300 still standing means that no segment had a foot.
        if (best == 1e300)
            for (const auto& p : pkt)
                if (std::hypot(p[0] - pe, p[1] - pn) < best) {
                    best = std::hypot(p[0] - pe, p[1] - pn);
                    fe = p[0];
                    fn = p[1];
                }
        int32_t seg = 0, naer = 0, noy = 0;
        double e = 0.0, n = 0.0;
        ASSERT_EQ(GP_NaermestePaaLinje(0, pe, pn, &seg, &naer, &e, &n, &noy), 1);
        EXPECT_NEAR(e, fe, 1e-9) << runde;
        EXPECT_NEAR(n, fn, 1e-9) << runde;
        // All points have accuracy 10, so interpolation must give 10 wherever the foot falls.
        EXPECT_EQ(noy, 10);
    }
}

} // namespace

namespace {

TEST_F(Knutepunkt, SkjaerLinjer)
{
    GP_Linjer().push_back(strekning({{0, 0}, {10, 0}, {20, 0}}, 1, 3));
    GP_Linjer().push_back(strekning({{15, -5}, {15, 5}}, 1, 2));
    GP_Linjer().push_back(strekning({{0, 5}, {10, 5}}, 1, 2));
    GP_Linjer()[0].punkt[2].noyaktighet = 30;  // 20 at the crossing
    GP_Linjer()[1].punkt[1].noyaktighet = 12;  // 11 at the crossing
    double e = 0.0, n = 0.0;
    int32_t noy = 0;
    ASSERT_EQ(GP_SkjaerLinjer(0, 1, &e, &n, &noy), 1);
    EXPECT_NEAR(e, 15.0, 1e-9);
    EXPECT_NEAR(n, 0.0, 1e-9);
    // The poorer of the two lines' accuracies at the crossing, 20 against 11.
    EXPECT_EQ(noy, 20);
    // An unknown accuracy at one end makes that line unknown at the crossing, and this prevails
    // over the 20 of the other line. The indices are also swapped here, so the order must not
    // matter.
    GP_Linjer()[1].punkt[0].noyaktighet = GP_NOYAKTIGHET_UKJENT;
    ASSERT_EQ(GP_SkjaerLinjer(1, 0, &e, &n, &noy), 1);
    EXPECT_EQ(noy, GP_NOYAKTIGHET_UKJENT);
    EXPECT_EQ(GP_SkjaerLinjer(0, 2, &e, &n, &noy), 0);
    EXPECT_EQ(GP_SkjaerLinjer(0, 7, &e, &n, &noy), 0);
}

} // namespace
