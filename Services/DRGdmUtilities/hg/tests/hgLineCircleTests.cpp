// Infinite lines and circles.
#include "hgArc2D.h"
#include "hgCheckTable.h"
#include "hgCircle2D.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgLine3D.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace hgtest;

namespace hgLineCircleTests {
namespace {

using V = hgVector2D;
using C = hgCircle2D;
using S = hgFixedVector2D;

hgLine2D line(double x, double y, double dx, double dy)
{
    return hgLine2D(hgPoint2D(x, y), V::of(dx, dy));
}

// Takes two points where line takes a point and a direction, so through(2, 2, 0, 0) runs towards
// the origin.
hgLine2D through(double x1, double y1, double x2, double y2)
{
    hgLine2D l;
    l.set(x1, y1, x2, y2);
    return l;
}

// Radius 5 about the origin passes through integer points such as (3, 4) and (4, -3), which is why
// many rows can compare exactly.
const C c5(0, 0, 5);

} // namespace

// The rows fix the relation codes for lines: 0 same line, 2 parallel, 3 crossing, 5 point on the
// line, 2 point off it and -1 for an invalid line. They also fix what a zero direction gives,
// which is -9e99 for distance and angle but the largest double for the slope.
TEST(hgLine2D, EdgeCases)
{
    // Worked numbers: from (4, -3) to the line along (3, 4) the distance is |3 * -3 - 4 * 4| / 5 =
    // 5, and the foot of (7, 1) is (3, 4) because the dot product 25 equals the squared length 25.
    // A failed intersect must leave p at (7, 7). In the last row 1e16 + 1 rounds back to 1e16, so
    // the expected dx is 0.
    runTable({
        {"crossing lines", [] { return same(line(0, 0, 1, 0).relationToLine(line(1, -5, 0, 1)), 3); }},
        {"intersection", [] { return samePoint(line(0, 0, 1, 0).intersection(line(1, -5, 0, 1)), 1, 0); }},
        {"same line through other points", [] { return same(through(0, 0, 1, 1) == through(2, 2, 0, 0), true); }},
        {"same line relation", [] { return same(through(0, 0, 1, 1).relationToLine(through(2, 2, 0, 0)), 0); }},
        {"parallel", [] { return same(line(0, 0, 1, 0).relationToLine(line(0, 1, 1, 0)), 2); }},
        {"parallel intersect", [] { hgPoint2D p(7, 7); int n = line(0, 0, 1, 0).intersect(line(0, 1, 1, 0), p); return same(n == 0 && p == hgPoint2D(7, 7), true); }},
        {"zero direction invalid", [] { return same(line(0, 0, 0, 0).isValid(), false); }},
        {"zero direction distance", [] { return same(line(0, 0, 0, 0).distance({1, 1}), -9e99); }},
        {"zero direction relation", [] { return same(line(0, 0, 0, 0).relationToLine(line(0, 0, 1, 0)), -1); }},
        {"zero direction angle", [] { return same(line(0, 0, 0, 0).angle(), -9e99); }},
        {"zero direction slope", [] { return same(line(0, 0, 0, 0).slope(), 1.7976931348623157e308); }},
        {"undefined point distance", [] { return same(line(0, 0, 1, 0).distance(hgPoint2D()), -9e99); }},
        {"distance", [] { return same(line(0, 0, 3, 4).distance({4, -3}), 5.0); }},
        {"footPoint", [] { return samePoint(line(0, 0, 3, 4).footPoint({7, 1}), 3, 4); }},
        {"angle", [] { return same(line(0, 0, -1, 0).angle(), hgPi); }},
        {"relation to point on", [] { return same(through(0, 0, 3, 9).relationToPoint({1, 3}), 5); }},
        {"relation to point off", [] { return same(through(0, 0, 3, 9).relationToPoint({1, 3.0000000001}), 2); }},
        {"point and vector direction", [] { hgLine2D l(hgPoint2D(1e16, 0), V::of(1, 1)); return same(l.dx, 0.0); }},
    });
}

// Equal slopes and equal foot points of the origin miss about a third of
// exactly collinear integer pairs; the orientation test finds them all.
TEST(hgLine2D, CollinearIntegerLinesAreTheSameLine)
{
    int pairs = 0;
    for (int ax = -4; ax <= 4; ++ax)
        for (int ay = -4; ay <= 4; ++ay)
            for (int bx = -4; bx <= 4; ++bx)
                for (int by = -4; by <= 4; ++by) {
                    // Two equal points give no direction and so no line to compare.
                    if (ax == bx && ay == by)
                        continue;
                    // Points a + k (b - a) for k = 2, 3 are on the same line.
                    const hgLine2D l1 = through(ax, ay, bx, by);
                    // With a = (0, 0) and b = (1, 3) this is the line through (2, 6) and (3, 9):
                    // no point is shared with the pair that defines l1, so equality cannot come
                    // from comparing stored values.
                    const hgLine2D l2 = through(ax + 2 * (bx - ax), ay + 2 * (by - ay), ax + 3 * (bx - ax), ay + 3 * (by - ay));
                    ++pairs;
                    // ASSERT ends the test at the first bad pair; thousands of pairs could
                    // otherwise fail one by one.
                    ASSERT_TRUE(l1 == l2) << ax << ',' << ay << ' ' << bx << ',' << by;
                    ASSERT_EQ(l1.relationToLine(l2), 0);
                    // Moved off by a vector not along it: a different line.
                    const int wx = by != ay ? 1 : 0, wy = by != ay ? 0 : 1;
                    // The shift is (1, 0) when the line is not horizontal and (0, 1) when it is,
                    // so it always leaves the line. The shifted line is parallel, hence code 2
                    // below.
                    const hgLine2D off = through(ax + wx, ay + wy, bx + wx, by + wy);
                    ASSERT_FALSE(l1 == off);
                    ASSERT_EQ(l1.relationToLine(off), 2);
                }
    // The loops give 81 * 81 = 6561 pairs less 81 with equal points, that is 6480. The bound
    // guards against loops that hardly run.
    EXPECT_GT(pairs, 6000);
    // 3D lines by the same test.
    const hgLine3D a(0, 0, 0, 1, 3, 7), b(3, 9, 21, 5, 15, 35);
    // The points of b are 3 and 5 times (1, 3, 7), the direction of a from the origin.
    EXPECT_TRUE(a == b);
}

// Here 6 means the other figure lies inside and touches, 9 the reverse, 7 a touch from outside and
// 1 a figure inside without touching. The order of two intersection points is fixed too: on a line
// or segment the one farther along comes first.
TEST(hgCircle2D, EdgeCases)
{
    // Worked numbers: circles of radius 5 whose centres are 8 apart meet at x = 4, y = -3 and 3,
    // since 25 - 16 = 9. The coefficients 1, -2, -4, 1 give centre (1, 2) and radius sqrt(1 + 4 -
    // 1) = 2. The segment from (1, 5) to (6, 5) lies on a tangent whose contact (0, 5) is off the
    // segment, so it counts as apart. For the centre itself no direction is nearest, and the
    // expected answer is the point (5, 0).
    runTable({
        {"line crossing", [] { return same(c5.relationToLine(line(0, 3, 1, 0)), 3); }},
        {"line points", [] { hgPoint2D a, b; int n = c5.intersectLine(line(0, 3, 1, 0), a, b); return same(n == 2 && a == hgPoint2D(4, 3) && b == hgPoint2D(-4, 3), true); }},
        {"tangent line", [] { return same(c5.relationToLine(line(0, 5, 1, 0)), 7); }},
        {"tangent point", [] { hgPoint2D a, b; int n = c5.intersectLine(line(0, 5, 1, 0), a, b); return same(n == 1 && a == hgPoint2D(0, 5), true); }},
        {"circles crossing", [] { return same(c5.relationToCircle(C(8, 0, 5)), 3); }},
        {"circles crossing points", [] { hgPoint2D a, b; c5.intersectCircle(C(8, 0, 5), a, b); return all({nearPoint(a, 4, -3, 1e-14), nearPoint(b, 4, 3, 1e-14)}); }},
        {"circles touching", [] { return same(c5.relationToCircle(C(10, 0, 5)), 7); }},
        {"touching point", [] { hgPoint2D a, b; int n = c5.intersectCircle(C(10, 0, 5), a, b); return same(n == 1 && a == hgPoint2D(5, 0), true); }},
        {"contains touching", [] { return same(c5.relationToCircle(C(2, 0, 3)), 6); }},
        {"contains touching point", [] { hgPoint2D a, b; int n = c5.intersectCircle(C(2, 0, 3), a, b); return same(n == 1 && a == hgPoint2D(5, 0), true); }},
        {"inside touching", [] { return same(C(0, 0, 3).relationToCircle(C(2, 0, 5)), 9); }},
        {"inside touching point", [] { hgPoint2D a, b; int n = C(0, 0, 3).intersectCircle(C(2, 0, 5), a, b); return same(n == 1 && a == hgPoint2D(-3, 0), true); }},
        {"equal circles", [] { return same(c5.relationToCircle(C(0, 0, 5)), 0); }},
        {"equal circles no points", [] { hgPoint2D a, b; return same(c5.intersectCircle(C(0, 0, 5), a, b), 0); }},
        {"apart", [] { return same(C(0, 0, 1).relationToCircle(C(5, 0, 1)), 2); }},
        {"apart distance", [] { return same(C(0, 0, 1).distanceToCircle(C(5, 0, 1)), 3.0); }},
        {"contains", [] { return same(c5.relationToCircle(C(1, 0, 1)), 1); }},
        {"contains distance", [] { return same(c5.distanceToCircle(C(1, 0, 1)), 3.0); }},
        {"inside distance", [] { return same(C(1, 0, 1).distanceToCircle(c5), 3.0); }},
        {"three points", [] { C c; bool ok = c.setThreePoints({0, 0}, {2, 0}, {0, 2}); return same(ok && c.x == 1 && c.y == 1 && c.radius == std::sqrt(2.0), true); }},
        {"three collinear points", [] { C c; bool ok = c.setThreePoints({0, 0}, {1, 1}, {3, 3}); return same(ok || c.radius != -9e99 || c.x != -9e99, false); }},
        {"equation", [] { C c(1, -2, -4, 1); return same(c.x == 1 && c.y == 2 && c.radius == 2, true); }},
        {"equation a = 0", [] { C c(0, -2, -4, 1); return same(c.isValid() || c.x != -9e99, false); }},
        {"segment crossing", [] { return same(c5.relationToSegment(S(-10, 0, 10, 0)), 3); }},
        {"segment crossing points", [] { hgPoint2D a, b; int n = c5.intersectSegment(S(-10, 0, 10, 0), a, b); return same(n == 2 && a == hgPoint2D(5, 0) && b == hgPoint2D(-5, 0), true); }},
        {"segment inside", [] { return same(c5.relationToSegment(S(-1, 0, 1, 0)), 1); }},
        {"segment inside no points", [] { hgPoint2D a, b; return same(c5.intersectSegment(S(-1, 0, 1, 0), a, b), 0); }},
        {"segment inside touching", [] { return same(c5.relationToSegment(S(0, 0, 5, 0)), 6); }},
        {"segment inside touching point", [] { hgPoint2D a, b; int n = c5.intersectSegment(S(0, 0, 5, 0), a, b); return same(n == 1 && a == hgPoint2D(5, 0), true); }},
        {"tangent segment", [] { return same(c5.relationToSegment(S(-5, 5, 5, 5)), 7); }},
        {"tangent point off segment", [] { return same(c5.relationToSegment(S(1, 5, 6, 5)), 2); }},
        {"segment distance", [] { return same(c5.distanceToSegment(S(-5, 7, 5, 7)), 2.0); }},
        {"segment end distance", [] { return same(c5.distanceToSegment(S(8, 4, 9, 4)), std::hypot(8.0, 4.0) - 5); }},
        {"invalid arc gives undefined circle", [] { C c((hgArc2D())); return same(c.isValid() || c.locate({0, 0}) != -1, false); }},
        {"closest point of the centre", [] { return samePoint(c5.closestPoint({0, 0}), 5, 0); }},
        {"closest point", [] { return samePoint(c5.closestPoint({0, -10}), 0, -5); }},
        {"locate inside", [] { return same(c5.locate({1, 1}), 1); }},
        {"locate on", [] { return same(c5.locate({3, 4}), 5); }},
        {"locate outside", [] { return same(c5.locate({4, 4}), 2); }},
        {"line distance", [] { return same(c5.distanceToLine(line(0, 8, 1, 0)), 3.0); }},
        {"toArc", [] { hgArc2D a = c5.toArc(); return same(a.isFullCircle() && a.centre() == hgPoint2D(0, 0) && a.start() == hgPoint2D(-5, 0), true); }},
        {"translated", [] { return same(c5.translated(1, 2) == C(1, 2, 5), true); }},
        {"area", [] { return same(C(0, 0, 2).area(), 4 * hgPi); }},
        {"infinite radius invalid", [] { return same(C(0, 0, std::numeric_limits<double>::infinity()).isValid(), false); }},
    });
}

// Near tangency the plain formulas take acos or sqrt of values just outside
// their domain; the points must stay numbers and lie on both figures.
TEST(hgCircle2D, NearlyTangentIntersectionsStayOnBothFigures)
{
    // The radii add up to 5, so gap is how far the circles reach into each other; 0.0 is the
    // tangent case up to the rounding of 3.3 and 1.7.
    for (double gap : {1e-9, 1e-12, 1e-15, 0.0}) {
        const C a(0.0, 0.7, 3.3), b(5.0 - gap, 0.7, 1.7);
        hgPoint2D p, q;
        const int n = a.intersectCircle(b, p, q);
        ASSERT_GE(n, 1) << gap;
        // The second point counts only when two were reported, so q is left out for n = 1.
        const std::vector<hgPoint2D> points = n == 2 ? std::vector<hgPoint2D>{p, q} : std::vector<hgPoint2D>{p};
        for (const hgPoint2D& r : points) {
            EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y)) << gap;
            EXPECT_NEAR(a.centreDistance(r), 3.3, 1e-12);
            EXPECT_NEAR(b.centreDistance(r), 1.7, 1e-12);
        }
        // Near 4.0 such gaps are at most a few units of the last digit, so rounding would decide
        // whether the line reaches the circle at all.
        if (gap < 1e-13)
            continue;
        // A horizontal line gap below the top of a. For gap 1e-9 half the chord is sqrt(2 * 3.3 *
        // 1e-9), about 8e-5, so the two points nearly coincide.
        const hgLine2D l = line(-5, 0.7 + 3.3 - gap, 1, 0);
        const int m = a.intersectLine(l, p, q);
        ASSERT_GE(m, 1);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_NEAR(a.centreDistance(p), 3.3, 1e-12);
    }
}

} // namespace hgLineCircleTests
