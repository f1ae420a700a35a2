// Circular arcs: setting, measures, points along and derived arcs.
#include "hgArc2D.h"
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgTestGen.h"

#include <cmath>
#include <limits>

using namespace hgtest;

namespace hgArcTests {
namespace {

using A = hgArc2D;

// Unit circle around (0, 0), from angle 0 to pi/2: length pi/2, with the centre to the left of the
// direction of travel.
const A quarter(hgPoint2D(1, 0), hgPoint2D(0, 1), 1.0, true, false);
// The half through (0, 1). Its chord is a diameter, so the centre (0, 0) lies on the chord itself,
// the limiting case for finding a centre from chord and radius.
const A upper(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1.0, true, false);
// The other half, through (0, -1). It begins where the upper half ends, so both reach x = -1 at an
// end point and not in their interior.
const A lower(hgPoint2D(-1, 0), hgPoint2D(1, 0), 1.0, true, false);

// Counts points, both ends included, so n pieces give n + 1. Length 10 in steps of at most 3 needs
// 4 pieces and gives 5 points; a step of 100 still gives 3, since the arc is divided at least
// once. In deviation mode a half circle cut into 4 pieces of pi/4 strays 1 - cos(pi/8) from each
// chord, and the 1e-9 added in that row keeps rounding from asking for a fifth piece.
int densifyCount(const A& a, int mode, double value)
{
    // A new list for every call, so the size is the number of points this call produced.
    std::vector<hgPoint2D> pts;
    // The success flag is dropped here; the row for an invalid arc calls densify directly to check
    // both the flag and that the list keeps its two points.
    a.densify(pts, mode, value);
    // The expected counts end at the cap of 100000, well inside the int range, so the narrowing
    // loses nothing.
    return static_cast<int>(pts.size());
}

} // namespace

// With equal ends the chord tells nothing about direction, so the large flag decides: set, it
// gives a full circle with its centre one radius to the right of the start, (1, 1) to (3, 1) for
// radius 2, and counter-clockwise even if clockwise was asked for; not set, it gives a single
// point. A radius slightly below half the chord is raised to fit, 0.999999999999 becoming 1 for a
// chord of 2, while 0.999999999998 is refused.
TEST(hgArc2D, EdgeCases)
{
    // Height of the centre above the chord from (0, 0) to (2, 0) at radius 2: sqrt(2 * 2 - 1 * 1).
    // Counter-clockwise and not large puts the centre left of the chord at (1, s3); changing
    // either flag alone moves it to (1, -s3).
    const double s3 = std::sqrt(3.0);
    // Neither value may end up in an arc: as a radius both give an invalid one. In a query NaN has
    // a defined outcome instead, 100 from locate and the minimum of 3 points from densify. The
    // rows that use these constants capture them by copy.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // A point is located by its direction from the centre, not by lying on the arc. For the
    // quarter, (2, 2) is inside with 103; (-1, -0.5) points to about 207 degrees, nearer the end
    // at 90 than the start, so 105; (0.5, -1) points to about -63 degrees, so 101. A positive
    // parallel distance goes left, towards the centre of a counter-clockwise arc: on the unit half
    // circle 1 shrinks it to the centre, 2 passes through and comes out with radius 1 on the
    // opposite side, and -1 widens it to radius 2.
    runTable({
        {"half circle by radius", [] { A a(hgPoint2D(0, 0), hgPoint2D(2, 0), 1, true, false); return same(a.isValid() && a.centre() == hgPoint2D(1, 0), true); }},
        {"radius a little short", [] { A a(hgPoint2D(0, 0), hgPoint2D(2, 0), 0.999999999999, true, false); return same(a.isValid() && a.radius() == 1 && a.centre() == hgPoint2D(1, 0), true); }},
        {"radius too short", [] { return same(A(hgPoint2D(0, 0), hgPoint2D(2, 0), 0.999999999998, true, false).isValid(), false); }},
        {"radius far too short", [] { return same(A(hgPoint2D(0, 0), hgPoint2D(2, 0), 0.9, true, false).isValid(), false); }},
        {"centre left of chord", [=] { return samePoint(A(hgPoint2D(0, 0), hgPoint2D(2, 0), 2, true, false).centre(), 1, s3); }},
        {"large moves centre", [=] { return samePoint(A(hgPoint2D(0, 0), hgPoint2D(2, 0), 2, true, true).centre(), 1, -s3); }},
        {"clockwise moves centre", [=] { return samePoint(A(hgPoint2D(0, 0), hgPoint2D(2, 0), 2, false, false).centre(), 1, -s3); }},
        {"full circle from equal ends", [] { A a(hgPoint2D(1, 1), hgPoint2D(1, 1), 2, false, true); return same(a.isFullCircle() && a.centre() == hgPoint2D(3, 1) && a.isCounterClockwise() && a.isLarge(), true); }},
        {"single point from equal ends", [] { A a(hgPoint2D(1, 1), hgPoint2D(1, 1), 2, false, false); return same(a.isValid() && a.radius() == 0 && a.length() == 0 && a.isClosed(), true); }},
        {"three points clockwise", [] { A a(hgPoint2D(0, 0), hgPoint2D(1, 1), hgPoint2D(2, 0)); return same(a.centre() == hgPoint2D(1, 0) && a.radius() == 1 && !a.isCounterClockwise() && !a.isLarge(), true); }},
        {"three points counter-clockwise", [] { A a(hgPoint2D(0, 0), hgPoint2D(1, -1), hgPoint2D(2, 0)); return same(a.isCounterClockwise() && a.isLarge() && a.centre() == hgPoint2D(1, 0), true); }},
        {"three points short way", [] { A a(hgPoint2D(0, 0), hgPoint2D(1, 0.5), hgPoint2D(2, 0)); return same(!a.isCounterClockwise() && !a.isLarge() && a.sweepAngle() < hgPi, true); }},
        {"three points long way", [] { A a(hgPoint2D(1, 0), hgPoint2D(-1, 0), hgPoint2D(0, -1)); return same(a.isLarge() && a.isCounterClockwise(), true); }},
        {"three collinear points straight", [] { A a(hgPoint2D(0, 0), hgPoint2D(1, 1), hgPoint2D(3, 3)); return same(a.isValid() && a.radius() == 0, true); }},
        {"three points start = end", [] { A a(hgPoint2D(0, 0), hgPoint2D(4, 0), hgPoint2D(0, 0)); return same(a.isFullCircle() && a.centre() == hgPoint2D(2, 0) && a.radius() == 2, true); }},
        {"three equal points", [] { A a(hgPoint2D(1, 1), hgPoint2D(1, 1), hgPoint2D(1, 1)); return same(a.isValid() && a.radius() == 0, true); }},
        {"three points with undefined", [] { return same(A(hgPoint2D(), hgPoint2D(1, 1), hgPoint2D()).isValid(), false); }},
        {"undefined ends with large radius", [] { return same(A(hgPoint2D(), hgPoint2D(), 2, true, true).isValid(), false); }},
        {"infinite radius invalid", [=] { return same(A(hgPoint2D(0, 0), hgPoint2D(2, 0), inf, true, false).isValid(), false); }},
        {"NaN radius invalid", [=] { return same(A(hgPoint2D(0, 0), hgPoint2D(2, 0), nan, true, false).isValid(), false); }},
        {"negative radius invalid", [] { return same(A(hgPoint2D(0, 0), hgPoint2D(2, 0), -1, true, false).isValid(), false); }},
        // Near the ends of the number range the centre is found in proportion:
        // a square that overflows or loses its digits gives no NaN.
        {"radius whose square overflows", [] { A a(hgPoint2D(0, 0), hgPoint2D(10, 0), 1e300, true, false); return all({same(a.isValid(), true), samePoint(a.centre(), 5, 1e300), near(a.length(), 10.0)}); }},
        {"largest radius, clockwise", [] { A a(hgPoint2D(0, 0), hgPoint2D(10, 0), std::numeric_limits<double>::max(), false, false); return all({same(a.isValid(), true), samePoint(a.centre(), 5, -std::numeric_limits<double>::max()), near(a.length(), 10.0)}); }},
        {"chord whose square underflows", [] { A a(hgPoint2D(0, 0), hgPoint2D(1e-310, 0), 1e-310, true, false); return all({same(a.isValid(), true), same(std::isfinite(a.centre().x) && std::isfinite(a.centre().y), true), near(a.centre().x, 5e-311, 1e-320)}); }},
        {"radius below half a tiny chord invalid", [] { return same(A(hgPoint2D(0, 0), hgPoint2D(1e-310, 0), 5e-324, true, false).isValid(), false); }},
        {"half circle of a tiny chord", [] { A a(hgPoint2D(0, 0), hgPoint2D(1e-310, 0), 1e-310 * 0.5, true, false); return same(a.isValid() && a.centre() == hgPoint2D(1e-310 * 0.5, 0), true); }},
        {"ends whose sum overflows", [] { A a(hgPoint2D(1e308, 0), hgPoint2D(1e308, 10), 10, true, false); return all({same(a.isValid(), true), same(std::isfinite(a.centre().x), true), same(a.centre().y, 5.0)}); }},
        {"centre beyond the range invalid", [] { return same(A(hgPoint2D(std::numeric_limits<double>::max(), 0), hgPoint2D(std::numeric_limits<double>::max(), 10), std::numeric_limits<double>::max(), false, false).isValid(), false); }},
        // The queries near the ends take their squares and products in
        // proportion: a number, or undefined where the value is beyond them.
        {"mid point of a tiny arc", [] { return nearPoint(A(hgPoint2D(0, 0), hgPoint2D(1e-300, 0), 6e-301, true, false).midPoint(), 5e-301, (std::sqrt(11.0) - 6.0) * 1e-301, 1e-315); }},
        {"mid point of a half circle at 1e300", [] { return nearPoint(A(hgPoint2D(1e300, 1e300), hgPoint2D(-1e300, 1e300), 1e300, true, false).midPoint(), 0, 2e300, 1e286); }},
        {"sector area of a radius whose square overflows", [] { return near(A(hgPoint2D(0, 0), hgPoint2D(10, 0), 1e300, true, false).sectorArea(), 5e300, 1e286); }},
        {"sector area beyond the range undefined", [] { A a(hgPoint2D(0, 0), hgPoint2D(1e300, 0), 1e300, true, true); return all({same(a.sectorArea(), -9e99), same(a.signedSegmentArea(), -9e99), near(a.length(), 5 * hgPi / 3 * 1e300, 1e286)}); }},
        {"sagitta of a radius whose square overflows", [] { return near(A(hgPoint2D(0, 0), hgPoint2D(10, 0), 1e300, true, false).sagitta(), 1.25e-299, 1e-313); }},
        {"closest point from 1e300 away", [] { return nearPoint(A(hgPoint2D(0, 0), hgPoint2D(10, 0), 1e300, true, false).closestPoint({5, -1e300}), 5, 0, 1e-14); }},
        {"foot point on a tiny circle", [] { return nearPoint(A(hgPoint2D(0, 0), hgPoint2D(0, 0), 1e-300, true, true).footPoint({1e-300, 1e-310}), 1e-300, 1e-300, 1e-315); }},
        {"distance from a tiny arc across the range", [] { A a(hgPoint2D(0, 0), hgPoint2D(1e-300, 0), 6e-301, true, false); return all({near(a.distance({1e300, 0}), 1e300, 1e286), near(a.signedDistance({1e300, 0}), -1e300, 1e286)}); }},
        {"arc whose sweep lies below the numbers is its chord", [] { A a(hgPoint2D(0, 0), hgPoint2D(1e-300, 0), 1e300, true, false); return all({same(a.isStraight(), true), same(a.length(), 1e-300), same(a.locate({5e-301, 1e-310}), 103)}); }},
        {"quarter length", [] { return near(quarter.length(), hgHalfPi, 1e-15); }},
        {"quarter sweep", [] { return near(quarter.sweepAngle(), hgHalfPi, 1e-15); }},
        {"quarter mid point", [] { return nearPoint(quarter.midPoint(), std::cos(hgPi / 4), std::sin(hgPi / 4), 1e-15); }},
        {"locate start", [] { return same(quarter.locate({1, 0}), 102); }},
        {"locate end", [] { return same(quarter.locate({0, 1}), 104); }},
        {"locate interior", [] { return same(quarter.locate({2, 2}), 103); }},
        {"locate beyond", [] { return same(quarter.locate({-1, -0.5}), 105); }},
        {"locate before", [] { return same(quarter.locate({0.5, -1}), 101); }},
        {"locate NaN point", [=] { return same(quarter.locate({nan, 0}), 100); }},
        {"distance", [] { return near(quarter.distance({2, 0}), 1.0, 1e-15); }},
        {"signed distance inside", [] { return same(quarter.signedDistance({0.5, 0.5}) > 0, true); }},
        {"closest point", [] { return nearPoint(quarter.closestPoint({-1, -0.5}), 0, 1, 1e-15); }},
        {"pointAtLength clamps low", [] { return samePoint(quarter.pointAtLength(-1), 1, 0); }},
        {"pointAtLength clamps high", [] { return samePoint(quarter.pointAtLength(9), 0, 1); }},
        {"pointAtOffset not clamped", [] { return nearPoint(quarter.pointAtOffset(hgPi, 0), -1, 0, 1e-15); }},
        {"pointAtOffset left inward", [] { return nearPoint(quarter.pointAtOffset(0, 0.25), 0.75, 0, 1e-15); }},
        {"densify by length", [] { return same(densifyCount(A(hgPoint2D(0, 0), hgPoint2D(10, 0)), 2, 3), 5); }},
        {"densify long step", [] { return same(densifyCount(A(hgPoint2D(0, 0), hgPoint2D(10, 0)), 2, 100), 3); }},
        {"densify other mode", [] { return same(densifyCount(A(hgPoint2D(0, 0), hgPoint2D(10, 0)), 1, 3), 3); }},
        {"densify many", [] { return same(densifyCount(quarter, 2, 1e-7), 100000); }},
        // A count beyond the int range must be clamped before conversion.
        {"densify huge count", [] { return same(densifyCount(quarter, 2, 1e-300), 100000); }},
        {"densify tiny deviation", [] { return same(densifyCount(quarter, 3, 1e-320), 100000); }},
        {"densify NaN value", [=] { return same(densifyCount(quarter, 2, nan), 3); }},
        {"densify deviation", [] { return same(densifyCount(A(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1, true, false), 3, 1 - std::cos(hgPi / 8) + 1e-9), 5); }},
        {"densify invalid", [] { std::vector<hgPoint2D> p(2); return same(!A().densify(p, 2, 1) && p.size() == 2, true); }},
        {"minX upper half", [] { return same(upper.minX(), -1.0); }},
        {"minX lower half", [] { return same(lower.minX(), -1.0); }},
        {"minX through left point", [] { return same(A(hgPoint2D(0, 1), hgPoint2D(0, -1), 1, true, false).minX(), -1.0); }},
        {"maxY upper half", [] { return near(upper.maxY(), 1.0, 0); }},
        {"minY upper half", [] { return same(upper.minY(), 0.0); }},
        {"subArc backwards", [] { A s = quarter.subArc(1.0, 0.5); return same(s.isValid() && !s.isCounterClockwise(), true); }},
        {"subArc out of range", [] { return same(quarter.subArc(-0.1, 0.5).isValid(), false); }},
        {"parallel onto centre", [] { A p = upper.parallel(1); return same(p.isValid() && p.radius() == 0 && p.start() == upper.centre(), true); }},
        {"parallel past centre", [] { A p = upper.parallel(2); return all({same(p.isValid() && std::fabs(p.radius() - 1) < 1e-15 && p.start() == hgPoint2D(-1, 0), true), nearPoint(p.end(), 1, 0, 1e-15)}); }},
        {"parallel outward", [] { return near(upper.parallel(-1).radius(), 2.0, 1e-15); }},
        {"reversed", [] { A r = quarter.reversed(); return same(r.start() == quarter.end() && !r.isCounterClockwise(), true); }},
        {"reversed twice", [] { return same(quarter.reversed().reversed() == quarter, true); }},
        {"tangent angle", [] { return near(quarter.startTangentAngle(), hgHalfPi, 1e-15); }},
        {"end tangent", [] { hgFixedVector2D t = quarter.endTangent(); return nearPoint(t.end(), -1, 1, 1e-15); }},
        {"sagitta half", [] { return near(upper.sagitta(), 1.0, 1e-15); }},
        {"segment area half", [] { return near(upper.segmentArea(), hgPi / 2, 1e-15); }},
        {"signed area clockwise", [] { return same(upper.reversed().signedSegmentArea() < 0, true); }},
        {"sector area", [] { return near(quarter.sectorArea(), hgPi / 4, 1e-15); }},
        {"straight arc", [] { A s(hgPoint2D(0, 0), hgPoint2D(3, 4)); return same(s.length() == 5 && s.sagitta() == 0 && s.sweepAngle() == -9e99, true); }},
        {"straight arc circle invalid", [] { return same(A(hgPoint2D(0, 0), hgPoint2D(3, 4)).circle().isValid(), false); }},
        {"default arc", [] { A a; return same(a.length() == -9e99 && a.locate({0, 0}) == 100 && a.distance({0, 0}) == -9e99 && !a.midPoint().isDefined() && a.relationToPoint({0, 0}) == -1, true); }},
        {"default arc derived", [] { A a; return same(a.reversed().isValid() || a.parallel(1).isValid() || a.subArc(0, 0).isValid(), false); }},
        {"pointsOnArc nearer middle first", [] { hgPoint2D p, q; int n = upper.pointsOnArc({1, 0}, {0, 1}, p, q); return same(n == 2 && p == hgPoint2D(0, 1) && q == hgPoint2D(1, 0), true); }},
        {"contains", [] { hgPoint2D q; return same(upper.contains({0, -1}, q), 0); }},
    });
}

// Full circles keep their centre under the derived-arc operations (their
// start may be anywhere on the circle).
TEST(hgArc2D, FullCirclesKeepTheirCentre)
{
    // Equal first and last points make a full circle with the middle point opposite the start:
    // centre (0, 1), radius 1.
    const A full(hgPoint2D(0, 0), hgPoint2D(0, 2), hgPoint2D(0, 0)); // centre (0, 1)
    // The checks below compare centres of derived circles, so the test stops here if the starting
    // figure is not what they assume.
    ASSERT_TRUE(full.isFullCircle());
    ASSERT_EQ(full.centre(), hgPoint2D(0, 1));

    // The chord of a full circle has no length, so a derived arc can't recover its centre from
    // ends and radius. Rebuilt that way from the start (0, 0), the centre would land one radius to
    // the right at (1, 0) instead of staying at (0, 1).
    const A rev = full.reversed();
    EXPECT_TRUE(rev.isFullCircle());
    EXPECT_EQ(rev.centre(), hgPoint2D(0, 1));

    // The start is the pivot and doesn't move, so the centre alone shows the rotation: a quarter
    // turn takes (0, 1) to (-1, 0). The tolerances allow for the rounding of sine and cosine at
    // pi/2.
    const A rot = full.rotated(hgHalfPi, {0, 0});
    EXPECT_TRUE(rot.isFullCircle());
    EXPECT_NEAR(rot.centre().x, -1.0, 1e-15);
    EXPECT_NEAR(rot.centre().y, 0.0, 1e-15);
    EXPECT_NEAR(rot.radius(), 1.0, 1e-15);

    // A positive distance moves inwards here, from radius 1 to 0.5. The start shifts with it, but
    // the centre must not.
    const A par = full.parallel(0.5);
    EXPECT_TRUE(par.isFullCircle());
    EXPECT_EQ(par.centre(), hgPoint2D(0, 1));
    EXPECT_EQ(par.radius(), 0.5);

    // The end of this range falls on its start again. The result has to remain a whole circle and
    // not collapse into the single point that equal ends can also mean.
    const A whole = full.subArc(0, full.length());
    EXPECT_TRUE(whole.isFullCircle());
    EXPECT_EQ(whole.centre(), hgPoint2D(0, 1));

    // The mid point of a full circle is opposite its start.
    EXPECT_EQ(full.midPoint(), hgPoint2D(0, 2));
}

// Nearly straight arcs: the sweep from the chord keeps the length to the last
// digits, where a difference of two directions loses about ten of them.
TEST(hgArc2D, NearlyStraightArcsMeasureExactly)
{
    // Large radii over short chords make the sweep about c / r, down to 5e-10 here, which is where
    // methods based on subtracting nearly equal numbers break down.
    for (double r : {1e3, 1e5, 1e7, 1e9}) {
        for (double c : {0.5, 1.0, 7.25}) {
            // The direction (0.6, 0.8) has length 1, so c is the chord length apart from rounding.
            const hgPoint2D s(0.25, -0.5), e(0.25 + c * 0.6, -0.5 + c * 0.8);
            const A a(s, e, r, true, false);
            ASSERT_TRUE(a.isValid());
            // Measures the chord from the stored ends and not from c. Computing e already rounded
            // its coordinates, and at a relative tolerance of 1e-15 that rounding would count as
            // an error of the arc.
            const long double dx = static_cast<long double>(e.x) - s.x, dy = static_cast<long double>(e.y) - s.y;
            const long double half = std::sqrt(dx * dx + dy * dy) / 2.0L;
            // Sweep from the half chord: sin(sweep / 2) = half / r.
            const long double x = 2.0L * std::asin(half / r);
            // Compares as a quotient, so the tolerance is relative and equally strict for each
            // chord length. At 1e-15 it leaves room for just a few units in the last place of a
            // double.
            EXPECT_NEAR(a.length() / static_cast<double>(r * x) - 1.0, 0.0, 1e-15) << r << ' ' << c;
            // Equal to r - sqrt(r * r - half * half), but written without the subtraction. For r =
            // 1e9 and a chord of 1 the sagitta is 1.25e-10, while neighbouring doubles near 1e9
            // are about 1.2e-7 apart, so the plain difference in double would hold no correct
            // digit.
            const long double sag = half * half / (r + std::sqrt(static_cast<long double>(r) * r - half * half));
            EXPECT_NEAR(a.sagitta() / static_cast<double>(sag) - 1.0, 0.0, 1e-15) << r << ' ' << c;
            const long double x2 = x * x;
            // x - sin(x) as a nested series, x^3/3! - x^5/5! + x^7/7! - x^9/9!, with 20 = 4 * 5,
            // 42 = 6 * 7 and 72 = 8 * 9. The largest sweep is about 0.00725, so the dropped terms
            // are far below the tolerance, and the cancellation of the direct difference is
            // avoided.
            const long double xMinusSin = x * x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72)));
            // The area between arc and chord is r * r * (x - sin(x)) / 2. Its tolerance is ten
            // times that of the length.
            EXPECT_NEAR(a.segmentArea() / static_cast<double>(xMinusSin * r * r / 2) - 1.0, 0.0, 1e-14) << r << ' ' << c;
            // The middle lies the sagitta away from the chord, right of it
            // (the centre of a short counter-clockwise arc is on the left).
            EXPECT_NEAR(a.chord().signedDistance(a.midPoint()), -static_cast<double>(sag), 4e-16 * r);
        }
    }
}

// The middle of a long arc over a tiny chord is the point opposite the
// chord's middle, not one found from a tiny difference of points.
TEST(hgArc2D, MidPointOfLongArcOverTinyChord)
{
    // The shorter the chord, the fewer digits the difference of the two end points carries; at
    // 1e-9 beside the coordinate 3 about half of them are gone.
    for (double c : {1e-3, 1e-6, 1e-9}) {
        // The large flag selects the long way round, so the sweep is just short of a full circle.
        const A a(hgPoint2D(3, 4), hgPoint2D(3 + c, 4), 2.0, true, true);
        ASSERT_TRUE(a.isValid());
        const hgPoint2D m = a.midPoint();
        // Being on the circle is not enough to be the middle, so the next two checks fix where on
        // it the point lies.
        EXPECT_NEAR(a.centreDistance(m), 2.0, 1e-15);
        // Opposite the chord: 2r from the chord's middle (less the sagitta of the short side).
        const double shortSag = 2.0 - std::sqrt(4.0 - c * c / 4);
        // For c = 1e-3 the short side's sagitta is c * c / 16 = 6.25e-8, so the expected distance
        // is a little under 4. For c = 1e-9 the correction vanishes in rounding and 4 itself is
        // expected. The middle of the short side would be almost at distance 0.
        EXPECT_NEAR(m.distance({3 + c / 2, 4}), 4.0 - shortSag, 1e-14) << c;
        // The same point seen along the arc: half the length must lie before it.
        EXPECT_NEAR(a.distanceAlong(m), a.length() / 2, 1e-12);
    }
}

// Measures of random arcs against their closed forms.
TEST(hgArc2D, MeasuresMatchClosedForms)
{
    // A fixed seed, so that the index printed with a failure leads back to the same arc on the
    // next run.
    Gen gen(0xA5C0FFEE);
    for (int i = 0; i < 3000; ++i) {
        const Gen::ArcCase k = gen.arc(100.0, 0.5, 80.0);
        // Near a half circle the centre found from chord and radius is
        // ill-conditioned; those arcs are not closed-form material.
        if (std::fabs(k.sweep - hgPi) < 0.01)
            continue;
        // The case carries centre, radius, start angle, sweep and sense beside the arc. Expected
        // values come from those numbers and never from the arc's own answers, apart from its
        // length and end points further down.
        const A& a = k.arc;
        ASSERT_TRUE(a.isValid());
        // Rounding grows with the size of the coordinates and the radius, so the tolerance does
        // too: radius 80 gives 1.8e-10. The areas multiply it by the radius once more, since they
        // are a radius times a length.
        const double tol = 1e-12 * (k.r + 100.0);
        EXPECT_NEAR(a.length(), k.r * k.sweep, tol) << i;
        // Holds beyond a half circle as well: the cosine turns negative there and the sagitta
        // exceeds the radius.
        EXPECT_NEAR(a.sagitta(), k.r * (1 - std::cos(k.sweep / 2)), tol) << i;
        EXPECT_NEAR(a.sectorArea(), k.r * k.r * k.sweep / 2, tol * k.r) << i;
        // The sector less the triangle between centre and chord, positive for counter-clockwise.
        // Past a half circle the sine is negative, so the triangle is added without a separate
        // case.
        EXPECT_NEAR(a.signedSegmentArea(), (k.ccw ? 1 : -1) * k.r * k.r * (k.sweep - std::sin(k.sweep)) / 2, tol * k.r) << i;
        EXPECT_NEAR(a.centre().x, k.cx, tol);
        EXPECT_NEAR(a.centre().y, k.cy, tol);

        // Turns the sense into a sign, so one formula serves both: the angle at distance s is
        // startAngle + dir * s / r. A clockwise quarter from angle 0 has its middle at -pi/4.
        const double dir = k.ccw ? 1.0 : -1.0;
        const hgPoint2D mid = a.midPoint();
        const double mAngle = k.startAngle + dir * k.sweep / 2;
        EXPECT_NEAR(mid.x, k.cx + k.r * std::cos(mAngle), tol) << i;
        EXPECT_NEAR(mid.y, k.cy + k.r * std::sin(mAngle), tol) << i;

        // A random distance within the arc, so pointAtLength doesn't clamp and distanceAlong has
        // to return the same number.
        const double s = gen.real(0.0, a.length());
        const hgPoint2D p = a.pointAtLength(s);
        EXPECT_NEAR(p.x, k.cx + k.r * std::cos(k.startAngle + dir * s / k.r), tol) << i;
        EXPECT_NEAR(p.y, k.cy + k.r * std::sin(k.startAngle + dir * s / k.r), tol) << i;
        EXPECT_NEAR(a.distanceAlong(p), s, tol) << i;

        // Distance of a random point: to the circle inside the sector, else to
        // the nearer end (ends near a sector edge are left out).
        const hgPoint2D q = gen.realPoint(150.0);
        const double qa = std::atan2(q.y - k.cy, q.x - k.cx);
        // Angle from the start to the point in the direction of travel, wrapped around the middle
        // of the arc so that it stays within pi of sweep / 2. A point before the start then comes
        // out negative and one past the end above sweep. For a counter-clockwise quarter from 0, a
        // direction of -153 degrees becomes 207, past the end, and not -153.
        double t = std::remainder(dir * (qa - k.startAngle) - k.sweep / 2, 2 * hgPi) + k.sweep / 2;
        // Rounding could put such a point on either side of the sector's edge. Skipping it costs
        // this last check alone; the measures of the arc were compared above.
        if (std::fabs(t) < 1e-6 || std::fabs(t - k.sweep) < 1e-6)
            continue;
        // Inside the sector the nearest point is on the same ray from the centre, whether the
        // point is within the circle or outside it. Elsewhere it is one of the two ends.
        const double want = (t > 0 && t < k.sweep) ? std::fabs(std::hypot(q.x - k.cx, q.y - k.cy) - k.r)
                                                   : std::min(q.distance(a.start()), q.distance(a.end()));
        EXPECT_NEAR(a.distance(q), want, tol) << i;
    }
}

// Checks the deviation mode on random arcs from three sides: the points belong to the circle,
// neighbours are equally far apart, and the arc stays close to the chords between them.
TEST(hgArc2D, DensifiedPointsLieOnTheArcInEqualSteps)
{
    Gen gen(77);
    for (int i = 0; i < 200; ++i) {
        const Gen::ArcCase k = gen.arc(50.0, 1.0, 30.0);
        std::vector<hgPoint2D> pts;
        // A failed call would leave nothing to inspect, so the test stops here.
        ASSERT_TRUE(k.arc.densify(pts, hgDensifyByDeviation, 0.01));
        // Has to come before the indexing below, which needs pts[0] and pts[1].
        ASSERT_GE(pts.size(), 3u);
        // The ends must compare equal to those of the arc, with no tolerance, so that the polyline
        // joins whatever continues from there.
        EXPECT_EQ(pts.front(), k.arc.start());
        EXPECT_EQ(pts.back(), k.arc.end());
        // The first chord serves as reference. Equal chords on one circle span equal angles, so
        // this also shows that the sweep was divided evenly.
        const double step = pts[0].distance(pts[1]);
        // Starts at 1 because each pass looks at the piece from the previous point to this one.
        for (size_t j = 1; j < pts.size(); ++j) {
            EXPECT_NEAR(k.arc.centreDistance(pts[j]), k.r, 1e-11);
            EXPECT_NEAR(pts[j - 1].distance(pts[j]), step, 1e-9);
            // The arc strays from each chord by at most the deviation asked for.
            EXPECT_LE(k.r - k.arc.centreDistance(pts[j - 1].midPoint(pts[j])), 0.01 + 1e-12);
        }
    }
}

} // namespace hgArcTests
