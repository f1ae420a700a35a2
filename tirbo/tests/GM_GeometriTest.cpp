// Plane geometry: the arc and circle cases worked out by hand, and
// intersections, distances, areas and containment checked against GEOS on
// random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "GM_Geometri.h"

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

namespace {

// Fixed cases call the GM_ functions and compare return codes and out-parameters with hand-worked
// values. When GEOS is available, a fixture supplies a library context, geometry builders and a
// seeded generator, and its tests put the same random input through both libraries. Inputs too
// close to a tolerance limit are skipped there, and several loops count their hits so that a run
// which compared almost nothing fails. The last random test needs no second library, because it
// checks that each intersection point lies on its figures.
constexpr double kPi = 3.14159265358979323846;

TEST(GM_Retning, GonOgRadianer)
{
    // Arguments come as east, north for the first point and then the second. Gon directions start
    // at north and grow clockwise with 400 to the turn, so due east is 100 and due west 300.
    EXPECT_DOUBLE_EQ(GM_RetningGon(0, 0, 1, 0), 100.0);
    EXPECT_DOUBLE_EQ(GM_RetningGon(0, 0, 0, -1), 200.0);
    EXPECT_DOUBLE_EQ(GM_RetningGon(0, 0, -1, 0), 300.0);
    EXPECT_DOUBLE_EQ(GM_RetningGon(0, 0, 0, 1), 0.0);
    // Radians use the other convention: zero is east and angles grow counter-clockwise, so north
    // is pi/2 here but 0 in gon. Mixing the two gives a mirrored direction, not just a scaled one.
    EXPECT_DOUBLE_EQ(GM_RetningRad(0, 0, 0, 1), kPi / 2);
    EXPECT_DOUBLE_EQ(GM_RetningRad(0, 0, 0, -1), 3 * kPi / 2);
    // Coinciding points have no direction; the result is exactly 0, which can't be told from due
    // east.
    EXPECT_EQ(GM_RetningRad(5, 5, 5, 5), 0.0);
    double e = 10, n = 20;
    // The new east value is the return value, while north is updated through its pointer. 100 gon
    // is due east, so 5 units from (10, 20) ends at (15, 20).
    EXPECT_NEAR(GM_PolarPunkt(&e, &n, 100.0, 5.0), 15.0, 1e-12);
    EXPECT_NEAR(n, 20.0, 1e-12);
    double g, a;
    GM_RetningOgAvstand(0, 0, 3, 4, &g, &a);
    EXPECT_DOUBLE_EQ(a, 5.0);
    // The difference runs counter-clockwise from the first angle to the second and is wrapped to
    // be positive: 0.5 - 1.0 = -0.5, plus a full turn.
    EXPECT_DOUBLE_EQ(GM_VinkelDiff(1.0, 0.5), 2 * kPi - 0.5);
    int16_t gr, mi, gr2, mi2;
    double se, se2;
    // Input is in seconds of arc, two values per call: 3723.5 = 1 * 3600 + 2 * 60 + 3.5, and 7200
    // is 2 whole degrees.
    GM_GraderTilGMS(3723.5, 7200.0, &gr, &mi, &se, &gr2, &mi2, &se2);
    EXPECT_EQ(gr, 1);
    EXPECT_EQ(mi, 2);
    EXPECT_NEAR(se, 3.5, 1e-9);
    EXPECT_EQ(gr2, 2);
}

TEST(GM_Bue, BueSentrum)
{
    double ce, cn, s, sv;
    // The chord is 2 long, so radius 1 gives a half circle centred on its midpoint. The start
    // angle is seen from the centre towards the first point (pi, due west), and a positive radius
    // gives a negative, clockwise sweep.
    ASSERT_EQ(GM_BueSentrum(0, 0, 2, 0, 1.0, 0, &ce, &cn, &s, &sv), 1);
    EXPECT_NEAR(ce, 1, 1e-12);
    EXPECT_NEAR(cn, 0, 1e-12);
    EXPECT_NEAR(s, kPi, 1e-12);
    EXPECT_NEAR(sv, -kPi, 1e-12);
    ASSERT_EQ(GM_BueSentrum(0, 0, 2, 0, -1.0, 0, &ce, &cn, &s, &sv), 1);
    EXPECT_NEAR(s, kPi, 1e-12);
    EXPECT_NEAR(sv, kPi, 1e-12);
    // A radius below half the chord (0.9 against 1) reaches no common centre, and coinciding end
    // points fix no direction; both return 0.
    EXPECT_EQ(GM_BueSentrum(0, 0, 2, 0, 0.9, 0, &ce, &cn, &s, &sv), 0);
    EXPECT_EQ(GM_BueSentrum(1, 1, 1, 1, 5.0, 0, &ce, &cn, &s, &sv), 0);
    // Radius 2: the centre to the right of 1 -> 2 for a positive radius and
    // side 0 (the short arc turning clockwise).
    ASSERT_EQ(GM_BueSentrum(0, 0, 2, 0, 2.0, 0, &ce, &cn, &s, &sv), 1);
    // Half the chord is 1, so the centre lies sqrt(4 - 1) from it. The sweep is 2 * asin(1/2) =
    // pi/3, negative because it turns clockwise.
    EXPECT_NEAR(ce, 1, 1e-12);
    EXPECT_NEAR(cn, -std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(sv, -kPi / 3, 1e-12);
    // Side 1 with the same positive radius mirrors the centre across the chord, from -sqrt(3) to
    // +sqrt(3).
    ASSERT_EQ(GM_BueSentrum(0, 0, 2, 0, 2.0, 1, &ce, &cn, &s, &sv), 1);
    EXPECT_NEAR(cn, std::sqrt(3.0), 1e-12);
}

TEST(GM_Bue, TrePunkter)
{
    double ce, cn, r, s, sv;
    // The middle point decides the sweep's sign. Going from (0, 0) to (2, 0) over (1, 1) turns
    // clockwise, -pi; going under, through (1, -1), gives +pi with the same ends.
    ASSERT_EQ(GM_BuepSentrum(0, 0, 1, 1, 2, 0, &ce, &cn, &r, &s, &sv), 1);
    EXPECT_NEAR(ce, 1, 1e-12);
    EXPECT_NEAR(cn, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(s, kPi, 1e-12);
    EXPECT_NEAR(sv, -kPi, 1e-12);
    ASSERT_EQ(GM_BuepSentrum(0, 0, 1, -1, 2, 0, &ce, &cn, &r, &s, &sv), 1);
    EXPECT_NEAR(sv, kPi, 1e-12);
    EXPECT_EQ(GM_BuepSentrum(0, 0, 1, 1, 2, 2, &ce, &cn, &r, &s, &sv), 0); // on a line
    EXPECT_EQ(GM_BuepSentrum(0, 0, 0, 0, 2, 2, &ce, &cn, &r, &s, &sv), 0);
    // The circle variant starts at the first point's angle, here 0, and sweeps a full turn,
    // although the third point lies only halfway round.
    ASSERT_EQ(GM_SirkelpSentrum(1, 0, 0, 1, -1, 0, &ce, &cn, &r, &s, &sv), 1);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(s, 0, 1e-12);
    EXPECT_DOUBLE_EQ(sv, 2 * kPi);
}

TEST(GM_Bue, TilPunkterOgOmraade)
{
    double e[100], n[100];
    // A quarter turn in steps of pi/8 gives five points, and the arc's end is then added as the
    // sixth. The last two therefore coincide, and a caller must tolerate that repeated end point.
    ASSERT_EQ(GM_BueTilPunkter(0, 0, 1, 0, kPi / 2, kPi / 8, 100, e, n), 6);
    EXPECT_NEAR(e[4], e[5], 1e-12);
    EXPECT_NEAR(n[4], n[5], 1e-12);
    EXPECT_NEAR(n[5], 1.0, 1e-12);
    // Few points allowed: the sweep is divided evenly.
    ASSERT_EQ(GM_BueTilPunkter(0, 0, 1, 0, kPi, 0.01, 5, e, n), 5);
    // Five points over a half turn lie pi/4 apart instead of the requested 0.01, so index 2 is the
    // top of the circle.
    EXPECT_NEAR(e[2], 0.0, 1e-12);
    EXPECT_NEAR(n[2], 1.0, 1e-12);
    EXPECT_EQ(GM_BueTilPunkter(0, 0, 1, 0, kPi, 0.01, 2, e, n), 0); // no room for three

    double x0, y0, x1, y1;
    GM_BueOmr(0, 0, 1, 0, kPi / 2, &x0, &y0, &x1, &y1);
    EXPECT_NEAR(x0, 0, 1e-12);
    EXPECT_NEAR(y0, 0, 1e-12);
    EXPECT_NEAR(x1, 1, 1e-12);
    EXPECT_NEAR(y1, 1, 1e-12);
    GM_BueOmr(0, 0, 1, 0, 2 * kPi, &x0, &y0, &x1, &y1);
    // The comparison is exact: a full circle's extent must be centre minus and plus radius,
    // without rounding from sine or cosine.
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(y1, 1);
    // The radius counts by its magnitude. The arc runs from 45 degrees down to -45 and passes due
    // east, so the largest east value is 1 although both ends have only sqrt(0.5).
    GM_BueOmr(0, 0, -1, kPi / 4, -kPi / 2, &x0, &y0, &x1, &y1);
    EXPECT_NEAR(x1, 1, 1e-12);
    EXPECT_NEAR(y0, -std::sqrt(0.5), 1e-12);
}

TEST(GM_Bue, SektorOgTangent)
{
    // Only the direction from the centre is tested. No radius is passed, and (1, 1) counts
    // although it lies sqrt(2) away. With a negative sweep the sector extends clockwise from the
    // start.
    EXPECT_TRUE(GM_PunktIBueSektor(0, 0, 0, kPi / 2, 1, 1));
    EXPECT_FALSE(GM_PunktIBueSektor(0, 0, 0, kPi / 2, -1, 1));
    EXPECT_TRUE(GM_PunktIBueSektor(0, 0, 0, -kPi / 2, 1, -1));
    EXPECT_FALSE(GM_PunktIBueSektor(0, 0, 0, -kPi / 2, 1, 1));
    double v;
    // The angle returned is measured from the arc's start and carries the sweep's sign: from pi
    // clockwise to the top at pi/2 is -pi/2.
    EXPECT_TRUE(GM_VinkelIBue(0, 0, kPi, -kPi, 0, 1, &v));
    EXPECT_NEAR(v, -kPi / 2, 1e-12);
    EXPECT_TRUE(GM_VinkelIBue(0, 0, 0, 1, 5, 0, &v));
    EXPECT_EQ(v, 0.0);
    double t;
    // The tangent points the way the arc runs: at the top of a counter-clockwise arc that is due
    // west, pi.
    EXPECT_TRUE(GM_TangentVinkel(0, 0, 0, kPi, 1, 0, 1, &t));
    EXPECT_NEAR(t, kPi, 1e-12);
    EXPECT_FALSE(GM_TangentVinkel(0, 0, 0, kPi, 1, 0, 3, &t)); // off the arc
    // This point is on the circle, but in the lower half that the sweep from 0 to pi leaves out.
    EXPECT_FALSE(GM_TangentVinkel(0, 0, 0, kPi, 1, 0, -1, &t));
}

TEST(GM_Bue, Skjaeringer)
{
    const GM_BUE a{0, 0, 1, 0, 2 * kPi};
    const GM_BUE b{1, 0, 1, 0, 2 * kPi};
    double e1, n1, e2, n2;
    // Equal circles one unit apart meet midway, at east 0.5 and north +/- sqrt(1 - 0.25). Which
    // point comes first is left open, hence the absolute value and the check that they mirror each
    // other.
    ASSERT_EQ(GM_SkjaeringToSirkler(a, b, &e1, &n1, &e2, &n2), 2);
    EXPECT_NEAR(e1, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(n1), std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(n1, -n2, 1e-12);
    // Only the upper half of the first circle: one point left.
    const GM_BUE ovre{0, 0, 1, 0, kPi};
    ASSERT_EQ(GM_SkjaeringToSirkler(ovre, b, &e1, &n1, &e2, &n2), 1);
    EXPECT_GT(n1, 0);
    const GM_BUE beroring{2, 0, 1, 0, 2 * kPi};
    ASSERT_EQ(GM_SkjaeringToSirkler(a, beroring, &e1, &n1, &e2, &n2), 1);
    EXPECT_NEAR(e1, 1, 1e-9);
    EXPECT_EQ(GM_SkjaeringToSirkler(a, GM_BUE{5, 0, 1, 0, 2 * kPi}, &e1, &n1, &e2, &n2), 0);
    // Identical circles share every point, so there is no pair to return and the count is 0, the
    // same as for circles that never meet.
    EXPECT_EQ(GM_SkjaeringToSirkler(a, a, &e1, &n1, &e2, &n2), 0);

    ASSERT_EQ(GM_SkjaeringSirkelLinje(a, -2, 0, 2, 0, &e1, &n1, &e2, &n2), 2);
    EXPECT_NEAR(std::fabs(e1), 1, 1e-12);
    ASSERT_EQ(GM_SkjaeringSirkelLinje(a, 0, 0, 2, 0, &e1, &n1, &e2, &n2), 1); // the segment ends inside
    EXPECT_NEAR(e1, 1, 1e-12);
    ASSERT_EQ(GM_SkjaeringSirkelLinje(ovre, -2, 0.5, 2, 0.5, &e1, &n1, &e2, &n2), 2);
    EXPECT_EQ(GM_SkjaeringSirkelLinje(ovre, -2, -0.5, 2, -0.5, &e1, &n1, &e2, &n2), 0);
    ASSERT_EQ(GM_SirkelLinje(0, 0, 1, -5, 1, 5, 1, &e1, &n1, &e2, &n2), 1); // tangent
    EXPECT_NEAR(e1, 0, 1e-12);
    ASSERT_EQ(GM_SirkelLinje(0, 0, 1, 10, -3, 10, 3, &e1, &n1, &e2, &n2), 0);

    EXPECT_TRUE(GM_BueIVindu(ovre, -0.1, 0.9, 0.1, 1.1));
    EXPECT_FALSE(GM_BueIVindu(ovre, -0.1, -1.1, 0.1, -0.9));
    EXPECT_TRUE(GM_BueIVindu(ovre, -5, -5, 5, 5));
    EXPECT_FALSE(GM_BueIVindu(a, -0.2, -0.2, 0.2, 0.2)); // inside the circle, away from it
}

TEST(GM_Linje, SegmenterOgOverlapp)
{
    EXPECT_EQ(GM_SegmentOverlapp(0, 0, 2, 0, 1, 0, 3, 0), 2);
    EXPECT_EQ(GM_SegmentOverlapp(0, 0, 1, 1, 1, 1, 2, 0), 1);
    // The diagonals of one rectangle give 3, while the plain crossing at (1, 1) two cases below
    // gives 0. GM_LinjerKrysser, tested further down, returns 0 for both, so the two functions are
    // not interchangeable.
    EXPECT_EQ(GM_SegmentOverlapp(0, 0, 2, 2, 0, 2, 2, 0), 3);
    EXPECT_EQ(GM_SegmentOverlapp(0, 0, 1, 0, 2, 0, 3, 0), 0);
    EXPECT_EQ(GM_SegmentOverlapp(0, 0, 2, 2, 0, 1, 2, 1), 0);

    double x, y;
    EXPECT_TRUE(GM_SkjaeringSegmenter(0, 0, 2, 2, 0, 2, 2, 0, &x, &y));
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_TRUE(GM_SkjaeringSegmenter(0, 0, 1, 1, 1, 1, 2, 0, &x, &y)); // end points count
    EXPECT_FALSE(GM_SkjaeringSegmenter(0, 0, 1, 1, 0, 1, 1, 2, &x, &y)); // parallel
    EXPECT_FALSE(GM_SkjaeringSegmenter(0, 0, 1, 1, 3, 0, 2, 5, &x, &y));
    // The lines meet at (2.5, 2.5), beyond the first segment's end at (1, 1). The segment function
    // above therefore rejects the same input that the unbounded lines accept.
    EXPECT_TRUE(GM_LinjeSkjaering(0, 0, 1, 1, 3, 0, 2, 5, &x, &y));

    double a, b, c;
    // The coefficients are normalised so that a * a + b * b is 1, which makes a * e + b * n + c
    // the signed distance from the line.
    ASSERT_TRUE(GM_LinjeLikning(0, 0, 3, 4, &a, &b, &c));
    EXPECT_NEAR(a * a + b * b, 1, 1e-12);
    EXPECT_NEAR(a * 3 + b * 4 + c, 0, 1e-12);
    EXPECT_FALSE(GM_LinjeLikning(1, 1, 1, 1, &a, &b, &c));

    double fe, fn;
    // Return 2 means that the foot falls within the segment, 1 that it falls beyond an end. A
    // segment without length returns 2, so callers must not read 2 as proof of a usable direction.
    EXPECT_EQ(GM_Fotpunkt(0, 0, 2, 0, 1, 5, &fe, &fn), 2);
    EXPECT_EQ(fe, 1);
    EXPECT_EQ(GM_Fotpunkt(0, 0, 2, 0, 3, 5, &fe, &fn), 1);
    EXPECT_EQ(GM_Fotpunkt(1, 1, 1, 1, 3, 5, &fe, &fn), 2);
    EXPECT_EQ(GM_Normalpunkt(0, 0, 2, 2, 0, 2, &fe, &fn), 2);
    EXPECT_NEAR(fe, 1, 1e-12);
    // The foot of (4, 6) on the diagonal is (5, 5), past the segment's end at (2, 2).
    EXPECT_EQ(GM_Normalpunkt(0, 0, 2, 2, 4, 6, &fe, &fn), 1);

    double e1, n1, e2, n2;
    ASSERT_EQ(GM_ParallellLinje(0, 0, 10, 0, 2, &e1, &n1, &e2, &n2), 1);
    EXPECT_NEAR(n1, -2, 1e-12); // to the right of eastwards is south
    EXPECT_NEAR(n2, -2, 1e-12);
    ASSERT_EQ(GM_ParallellLinje(0, 0, 10, 0, -2, &e1, &n1, &e2, &n2), 1);
    EXPECT_NEAR(n1, 2, 1e-12);
    EXPECT_EQ(GM_ParallellLinje(1, 1, 1, 1, 2, &e1, &n1, &e2, &n2), 0);
}

TEST(GM_Linje, StraaleOgFirkant)
{
    double e, n;
    // A segment rising only 0.004 counts as level with the horizontal ray and gives no crossing.
    // With a rise of 0.02 and the same tolerance, the crossing is found halfway, at east 5.
    EXPECT_EQ(GM_KryssLinje(1.0, 0, 0, 10, 0.004, -5, 0.002, 100, 0.002, &e, &n), 0);
    EXPECT_EQ(GM_KryssLinje(1.0, 0, 0, 10, 0.02, -5, 0.01, 100, 0.01, &e, &n), 1);
    EXPECT_NEAR(e, 5, 1e-9);
    EXPECT_EQ(GM_KryssLinje(1.0, 0, 0, 0, 10, 1, 5, 100, 5, &e, &n), 0); // left of the ray

    const double oe[4] = {0, 4, 4, 0}, on[4] = {4, 4, 0, 0};
    EXPECT_TRUE(GM_PunktIFirkant(0.01, 2, 2, oe, on));
    EXPECT_FALSE(GM_PunktIFirkant(0.01, 5, 2, oe, on));
    const double re[4] = {0, 2, 4, 2}, rn[4] = {2, 4, 2, 0}; // a diamond
    EXPECT_TRUE(GM_PunktIFirkant(0.01, 2, 2, re, rn));
    // The point lies inside the diamond's bounding rectangle but outside the edge from (0, 2) to
    // (2, 0), where east plus north is 2, so a test of the extent alone would accept it.
    EXPECT_FALSE(GM_PunktIFirkant(0.01, 0.5, 0.5, re, rn));

    EXPECT_TRUE(GM_SegmentIVindu(0.01, -1, 1, 5, 1, 0, 0, 2, 2));
    EXPECT_FALSE(GM_SegmentIVindu(0.01, -1, 3, 5, 3, 0, 0, 2, 2));
    EXPECT_TRUE(GM_SegmentIVindu(0.01, -1, -1, 3, 3, 0, 0, 2, 2));
    EXPECT_FALSE(GM_SegmentIVindu(0.01, -1, 2.5, 0.5, 4, 0, 0, 2, 2)); // passes the corner outside
}

TEST(GM_Diverse, ArealForenklingRotasjonDesimaler)
{
    const double x[] = {0, 2, 2, 0, 0}, y[] = {0, 0, 1, 1, 0};
    EXPECT_DOUBLE_EQ(GM_PolygonAreal(x, y, 5), 2.0);
    // Leaving out the repeated closing point changes nothing: the ring is closed from last to
    // first. Fewer than three points enclose no area.
    EXPECT_DOUBLE_EQ(GM_PolygonAreal(x, y, 4), 2.0);
    EXPECT_EQ(GM_PolygonAreal(x, y, 2), 0.0);

    std::vector<double> e, n;
    for (int i = 0; i < 10; ++i) {
        e.push_back(i);
        n.push_back(2 * i);
    }
    int32_t antall = 10;
    // Ten points exactly on one line all stay, so a caller can't count on a straight run being
    // reduced to its ends.
    GM_ForenkleLinje(1e9, 0.1, &antall, e.data(), n.data());
    EXPECT_EQ(antall, 10);
    EXPECT_EQ(e[5], 5);

    // A zigzag keeps its corners.
    std::vector<double> ze = {0, 1, 2, 3, 4, 5, 6}, zn = {0, 0.01, 0, 3, 0, 0.01, 0};
    antall = 7;
    GM_ForenkleLinje(1e9, 0.1, &antall, ze.data(), zn.data());
    // The points at (1, 0.01) and (5, 0.01) deviate by less than 0.1 and go; the five left are
    // moved together in place, so the last sits at antall - 1.
    EXPECT_EQ(antall, 5);
    EXPECT_EQ(ze[0], 0);
    EXPECT_EQ(ze[antall - 1], 6);

    double re[4] = {0, 2, 2, 0}, rn[4] = {1, 1, 0, 0};
    double x0, y0, x1, y1;
    // Corners are given from upper left clockwise. A quarter turn counter-clockwise takes (2, 0)
    // to (0, 2) and (0, 1) to (-1, 0). The corner arrays are overwritten, and the new extent comes
    // in the four out-parameters.
    GM_RoterRektangel(100.0, 1, re, rn, &x0, &y0, &x1, &y1); // a quarter turn about lower left
    EXPECT_NEAR(x0, -1, 1e-12);
    EXPECT_NEAR(x1, 0, 1e-12);
    EXPECT_NEAR(y0, 0, 1e-12);
    EXPECT_NEAR(y1, 2, 1e-12);
    double se[4] = {0, 2, 2, 0}, sn[4] = {1, 1, 0, 0};
    // Reference 5 turns about the middle, so a half turn keeps the extent while the corners trade
    // places.
    GM_RoterRektangel(200.0, 5, se, sn, &x0, &y0, &x1, &y1);
    EXPECT_NEAR(x0, 0, 1e-12);
    EXPECT_NEAR(x1, 2, 1e-12);
    EXPECT_NEAR(se[0], 2, 1e-12); // upper left went to lower right

    EXPECT_EQ(UT_AntDesimaler(0.01), 2);
    EXPECT_EQ(UT_AntDesimaler(0.001), 3);
    // There is at least one decimal, also for whole units.
    EXPECT_EQ(UT_AntDesimaler(1), 1);
    EXPECT_EQ(UT_AntDesimaler(10), 1);
    EXPECT_EQ(UT_AntDesimaler(0.5), 1);

    // The points match at 0.09 and not at 0.11 with argument 1.0, so the limit is far tighter than
    // the argument. The next function accepts a difference of 0.008 for 0.01.
    EXPECT_TRUE(GM_LikePunkt(0, 0, 0.09, 0, 1.0));
    EXPECT_FALSE(GM_LikePunkt(0, 0, 0.11, 0, 1.0));
    EXPECT_TRUE(GM_LikeKoordinater(1.004, 2, 0.996, 2, 0.01));
    double a = 5, b = 6, c = 1, d = 2;
    EXPECT_TRUE(GM_NormaliserVindu(&a, &b, &c, &d));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 6);
    double f = 3, g = 1, h = 3, k = 5;
    EXPECT_FALSE(GM_NormaliserVindu(&f, &g, &h, &k)); // no width
}

#ifdef ZS_HAR_GEOS

// Random inputs checked against GEOS.
class MotGeos : public ::testing::Test {
protected:
    // Every GEOS call here takes this context, so it must exist before the first geometry is built
    // and outlive the last destroy call.
    void SetUp() override { ctx_ = GEOS_init_r(); }
    void TearDown() override { GEOS_finish_r(ctx_); }

    GEOSGeometry* linje(const std::vector<std::pair<double, double>>& p)
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(p.size()), 2);
        for (unsigned i = 0; i < p.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, p[i].first, p[i].second);
        // The line string takes over the coordinate sequence, so only the returned geometry is to
        // be destroyed, and that by the caller.
        return GEOSGeom_createLineString_r(ctx_, s);
    }
    GEOSGeometry* polygon(std::vector<std::pair<double, double>> p)
    {
        // A linear ring must end where it starts. The list is taken by value so that closing it
        // leaves the caller's corners unchanged.
        p.push_back(p.front());
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(p.size()), 2);
        for (unsigned i = 0; i < p.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, p[i].first, p[i].second);
        return GEOSGeom_createPolygon_r(ctx_, GEOSGeom_createLinearRing_r(ctx_, s), nullptr, 0);
    }
    GEOSGeometry* punkt(double x, double y) { return GEOSGeom_createPointFromXY_r(ctx_, x, y); }

    GEOSContextHandle_t ctx_ = nullptr;
    // The seed is fixed and each test gets a fixture of its own, so a failing round number points
    // to the same input on every run. An added or removed draw shifts the values after it.
    std::mt19937 rng_{20240611};
    double tall(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
};

TEST_F(MotGeos, SkjaeringAvSegmenter)
{
    int treff = 0;
    for (int i = 0; i < 2000; ++i) {
        const double a[8] = {tall(0, 100), tall(0, 100), tall(0, 100), tall(0, 100),
                             tall(0, 100), tall(0, 100), tall(0, 100), tall(0, 100)};
        GEOSGeometry* l1 = linje({{a[0], a[1]}, {a[2], a[3]}});
        GEOSGeometry* l2 = linje({{a[4], a[5]}, {a[6], a[7]}});
        // Near misses and near-parallel pairs are left to the tolerances.
        const double avstand = [&] {
            double d = 0;
            GEOSDistance_r(ctx_, l1, l2, &d);
            return d;
        }();
        GEOSGeometry* snitt = GEOSIntersection_r(ctx_, l1, l2);
        double x = 0, y = 0;
        const bool vaar = GM_SkjaeringSegmenter(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], &x, &y);
        const double d1x = a[2] - a[0], d1y = a[3] - a[1], d2x = a[6] - a[4], d2y = a[7] - a[5];
        // The cross product divided by both lengths is the sine of the angle between the segments.
        // It doesn't depend on their lengths, so one limit fits short and long ones.
        const double sinus = std::fabs(d1x * d2y - d1y * d2x) / std::hypot(d1x, d1y) / std::hypot(d2x, d2y);
        if (sinus > 1e-3 && (avstand == 0.0 || avstand > 1e-4)) {
            const bool deres = !GEOSisEmpty_r(ctx_, snitt);
            EXPECT_EQ(vaar, deres) << i;
            // The coordinate getters work on points only, so the type is checked before they are
            // called.
            if (vaar && deres && GEOSGeomTypeId_r(ctx_, snitt) == GEOS_POINT) {
                double gx, gy;
                GEOSGeomGetX_r(ctx_, snitt, &gx);
                GEOSGeomGetY_r(ctx_, snitt, &gy);
                EXPECT_NEAR(x, gx, 1e-6);
                EXPECT_NEAR(y, gy, 1e-6);
                ++treff;
            }
        }
        GEOSGeom_destroy_r(ctx_, snitt);
        GEOSGeom_destroy_r(ctx_, l1);
        GEOSGeom_destroy_r(ctx_, l2);
    }
    // Guards against a test that passes because the filter skipped nearly all pairs or neither
    // side found crossings.
    EXPECT_GT(treff, 200);
}

TEST_F(MotGeos, AvstandFraPunktTilSegment)
{
    for (int i = 0; i < 2000; ++i) {
        const double e1 = tall(-50, 50), n1 = tall(-50, 50), e2 = tall(-50, 50), n2 = tall(-50, 50);
        const double pe = tall(-80, 80), pn = tall(-80, 80);
        double fe, fn;
        const int r = GM_Fotpunkt(e1, n1, e2, n2, pe, pn, &fe, &fn);
        // When the foot is beyond the segment, the nearest point is one of its ends; this is how a
        // caller turns the return code into a distance.
        const double vaar = r == 2 ? GM_Avstand(pe, pn, fe, fn)
                                   : std::min(GM_Avstand(pe, pn, e1, n1), GM_Avstand(pe, pn, e2, n2));
        GEOSGeometry* l = linje({{e1, n1}, {e2, n2}});
        GEOSGeometry* p = punkt(pe, pn);
        double deres = 0;
        GEOSDistance_r(ctx_, l, p, &deres);
        EXPECT_NEAR(vaar, deres, 1e-9) << i;
        EXPECT_NEAR(GM_AvstandKvadrat(e1, n1, e2, n2), std::pow(GM_Avstand(e1, n1, e2, n2), 2), 1e-8);
        GEOSGeom_destroy_r(ctx_, l);
        GEOSGeom_destroy_r(ctx_, p);
    }
}

TEST_F(MotGeos, ArealAvPolygoner)
{
    for (int i = 0; i < 500; ++i) {
        // A star-shaped ring: points at sorted angles around a centre.
        const int n = 3 + static_cast<int>(tall(0, 30));
        std::vector<double> vinkler;
        for (int k = 0; k < n; ++k)
            vinkler.push_back(tall(0, 2 * kPi));
        std::sort(vinkler.begin(), vinkler.end());
        std::vector<std::pair<double, double>> p;
        std::vector<double> x, y;
        const double ce = tall(-1e5, 1e5), cn = tall(-1e5, 1e5);
        for (double v : vinkler) {
            const double r = tall(1, 100);
            p.emplace_back(ce + r * std::cos(v), cn + r * std::sin(v));
            x.push_back(p.back().first);
            y.push_back(p.back().second);
        }
        // Every second ring is passed in the opposite direction while GEOS keeps the original
        // order, so the area must come out positive either way.
        if (i % 2) {
            std::reverse(x.begin(), x.end());
            std::reverse(y.begin(), y.end());
        }
        GEOSGeometry* g = polygon(p);
        double deres = 0;
        GEOSArea_r(ctx_, g, &deres);
        // The tolerance grows with the area but never falls below 1e-6. Centres up to 1e5 from the
        // origin make the coordinate products far larger than the area, which costs digits.
        EXPECT_NEAR(GM_PolygonAreal(x.data(), y.data(), n), deres, 1e-6 * std::max(1.0, deres)) << i;
        GEOSGeom_destroy_r(ctx_, g);
    }
}

TEST_F(MotGeos, SegmentIRektangel)
{
    int inni = 0;
    for (int i = 0; i < 3000; ++i) {
        const double x0 = tall(0, 60), y0 = tall(0, 60), x1 = x0 + tall(1, 40), y1 = y0 + tall(1, 40);
        const double e1 = tall(-10, 110), n1 = tall(-10, 110), e2 = tall(-10, 110), n2 = tall(-10, 110);
        GEOSGeometry* l = linje({{e1, n1}, {e2, n2}});
        GEOSGeometry* r = polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        GEOSGeometry* rand = GEOSBoundary_r(ctx_, r);
        double d = 0;
        GEOSDistance_r(ctx_, l, rand, &d);
        // Distance is taken to the rectangle's boundary, so a segment wholly inside has a positive
        // one too. Only segments that miss the rectangle by 1e-4 or less are left out.
        if (d > 1e-4 || GEOSIntersects_r(ctx_, l, r) == 1) {
            const bool deres = GEOSIntersects_r(ctx_, l, r) == 1;
            EXPECT_EQ(GM_SegmentIVindu(1e-3, e1, n1, e2, n2, x0, y0, x1, y1), deres) << i;
            inni += deres;
        }
        GEOSGeom_destroy_r(ctx_, rand);
        GEOSGeom_destroy_r(ctx_, l);
        GEOSGeom_destroy_r(ctx_, r);
    }
    EXPECT_GT(inni, 300);
}

TEST_F(MotGeos, PunktIFirkant)
{
    for (int i = 0; i < 3000; ++i) {
        // A convex quadrangle: a rotated rectangle.
        const double ce = tall(0, 100), cn = tall(0, 100), b = tall(1, 30), h = tall(1, 30), v = tall(0, kPi);
        const double c = std::cos(v), s = std::sin(v);
        // b and h are half the sides, and the corners run clockwise from upper left, the order the
        // fixed cases use.
        const double lx[4] = {-b, b, b, -b}, ly[4] = {h, h, -h, -h};
        double oe[4], on[4];
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < 4; ++k) {
            oe[k] = ce + lx[k] * c - ly[k] * s;
            on[k] = cn + lx[k] * s + ly[k] * c;
            p.emplace_back(oe[k], on[k]);
        }
        const double pe = ce + tall(-40, 40), pn = cn + tall(-40, 40);
        GEOSGeometry* g = polygon(p);
        GEOSGeometry* rand = GEOSBoundary_r(ctx_, g);
        GEOSGeometry* q = punkt(pe, pn);
        double d = 0;
        GEOSDistance_r(ctx_, q, rand, &d);
        // Within 1e-3 of an edge the two may differ, since GEOS doesn't count a boundary point as
        // contained. The margin is wider than the 1e-4 passed to the function.
        if (d > 1e-3) {
            EXPECT_EQ(GM_PunktIFirkant(1e-4, pe, pn, oe, on), GEOSContains_r(ctx_, g, q) == 1) << i;
        }
        GEOSGeom_destroy_r(ctx_, q);
        GEOSGeom_destroy_r(ctx_, rand);
        GEOSGeom_destroy_r(ctx_, g);
    }
}

TEST_F(MotGeos, BueOmraadeOgPunkter)
{
    for (int i = 0; i < 500; ++i) {
        const double ce = tall(-100, 100), cn = tall(-100, 100), r = tall(0.5, 50);
        const double start = tall(0, 2 * kPi), sveip = tall(-2 * kPi, 2 * kPi);
        std::vector<double> e(2000), n(2000);
        const double steg = 0.01;
        // A full turn in steps of 0.01 needs some 630 points, so the room for 2000 never forces a
        // coarser step, and the bound below can rely on steg.
        const int32_t k = GM_BueTilPunkter(ce, cn, r, start, sveip, steg, 2000, e.data(), n.data());
        ASSERT_GE(k, 3);
        std::vector<std::pair<double, double>> p;
        for (int32_t j = 0; j < k; ++j) {
            EXPECT_NEAR(GM_Avstand(ce, cn, e[j], n[j]), r, 1e-9);
            p.emplace_back(e[j], n[j]);
        }
        GEOSGeometry* l = linje(p);
        double gx0, gy0, gx1, gy1;
        GEOSGeom_getXMin_r(ctx_, l, &gx0);
        GEOSGeom_getYMin_r(ctx_, l, &gy0);
        GEOSGeom_getXMax_r(ctx_, l, &gx1);
        GEOSGeom_getYMax_r(ctx_, l, &gy1);
        double x0, y0, x1, y1;
        GM_BueOmr(ce, cn, r, start, sveip, &x0, &y0, &x1, &y1);
        // The chords lie inside the arc's extent and come within their sagitta of it.
        const double pil = r * (1 - std::cos(steg / 2)) + 1e-9;
        EXPECT_LE(x0, gx0 + 1e-9);
        EXPECT_GE(x1, gx1 - 1e-9);
        EXPECT_LE(y0, gy0 + 1e-9);
        EXPECT_GE(y1, gy1 - 1e-9);
        EXPECT_NEAR(x0, gx0, pil);
        EXPECT_NEAR(x1, gx1, pil);
        EXPECT_NEAR(y0, gy0, pil);
        EXPECT_NEAR(y1, gy1, pil);
        GEOSGeom_destroy_r(ctx_, l);
    }
}

#endif

// Intersection points must lie on both figures.
TEST(GM_Bue, TilfeldigeSkjaeringerLiggerPaaBeggeFigurer)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(-10, 10), rr(0.5, 8), v(0, 2 * kPi), sv(-2 * kPi, 2 * kPi);
    int funnet = 0;
    for (int i = 0; i < 2000; ++i) {
        const GM_BUE a{u(rng), u(rng), rr(rng), v(rng), sv(rng)};
        const GM_BUE b{u(rng), u(rng), rr(rng), v(rng), sv(rng)};
        // Holds up to two points as east, north pairs. Only the first k, later m, pairs are read,
        // and the second call overwrites the array, so the first loop must finish before it.
        double p[4];
        const int k = GM_SkjaeringToSirkler(a, b, &p[0], &p[1], &p[2], &p[3]);
        for (int j = 0; j < k; ++j) {
            EXPECT_NEAR(GM_Avstand(a.sentrumOst, a.sentrumNord, p[2 * j], p[2 * j + 1]), a.radius, 1e-6);
            EXPECT_NEAR(GM_Avstand(b.sentrumOst, b.sentrumNord, p[2 * j], p[2 * j + 1]), b.radius, 1e-6);
            EXPECT_TRUE(GM_PunktIBueSektor(a.sentrumOst, a.sentrumNord, a.start, a.sveip, p[2 * j], p[2 * j + 1]));
        }
        const double s[4] = {u(rng), u(rng), u(rng), u(rng)};
        const int m = GM_SkjaeringSirkelLinje(a, s[0], s[1], s[2], s[3], &p[0], &p[1], &p[2], &p[3]);
        for (int j = 0; j < m; ++j) {
            EXPECT_NEAR(GM_Avstand(a.sentrumOst, a.sentrumNord, p[2 * j], p[2 * j + 1]), a.radius, 1e-6);
            double fe, fn;
            // A point on the segment is its own foot, so the distance between the two must vanish.
            GM_Fotpunkt(s[0], s[1], s[2], s[3], p[2 * j], p[2 * j + 1], &fe, &fn);
            EXPECT_NEAR(GM_Avstand(fe, fn, p[2 * j], p[2 * j + 1]), 0, 1e-6);
        }
        funnet += k + m;
    }
    EXPECT_GT(funnet, 500);
}

} // namespace

TEST(GM_Linje, LinjerKrysserKlassifisererSegmentpar)
{
    struct Tilfelle {
        double s[8];
        int forventet;
    };
    // Each row holds the first segment's ends, then the second's. Zero covers both segments apart
    // and those that cross between their ends; the other codes are for shared ends, overlap on one
    // line and equal segments.
    const Tilfelle tabell[] = {
        {{0, 0, 2, 0, 1, 0, 3, 0}, 2},      // collinear, an end of one on the other
        {{0, 0, 1, 1, 1, 1, 2, 0}, 1},      // a shared end point
        {{0, 0, 2, 2, 2, 2, 0, 0}, 3},      // the same segment turned
        {{0, 0, 1, 0, 2, 0, 3, 0}, 0},      // apart on one line
        {{0, 0, 2, 2, 0, 1, 2, 1}, 0},      // a proper crossing is no contact here
        {{0, 0, 1, 0, 0, 5, 1, 5}, 0},      // rectangles apart
        {{0, 0, 4, 0, 1, 0, 2, 0}, 2},      // one inside the other
        {{0, 0, 2, 2, 0, 2, 2, 0}, 0},      // the two diagonals of one rectangle cross
        {{0, 2, 2, 0, 2, 2, 0, 0}, 0},      // ... in any direction
        {{10, 10, 12, 13, 10, 13, 12, 10}, 0},
    };
    for (const auto& c : tabell)
        EXPECT_EQ(GM_LinjerKrysser(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7]), c.forventet)
            << c.s[0] << "," << c.s[1] << " " << c.s[2] << "," << c.s[3] << " / " << c.s[4] << "," << c.s[5];
}
