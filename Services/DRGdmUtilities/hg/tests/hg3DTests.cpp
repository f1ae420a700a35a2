// 3D points, vectors, lines, segments and arcs.
#include "hgArc3D.h"
#include "hgCheckTable.h"
#include "hgFixedVector2D.h"
#include "hgFixedVector3D.h"
#include "hgLine3D.h"

#include <cmath>

using namespace hgtest;

namespace hg3DTests {
namespace {
using P = hgPoint3D;
using V = hgVector3D;
using L = hgLine3D;

// Compares a point with three expected coordinates, each within the same absolute tolerance. The
// default of 0 asks for equal values, which is right for whole-number results and for the
// undefined marker: -9e99 minus -9e99 is 0 and passes. Rows whose result goes through a square
// root or a sine pass 1e-15 instead.
testing::AssertionResult same3(const P& p, double x, double y, double z, double tol = 0.0)
{
    // The bounds are inclusive because the default tolerance is 0; a strict comparison would
    // reject a perfect match. A NaN coordinate makes its comparison false, so it ends in the
    // failure below and can't slip through as a match.
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol)
        return testing::AssertionSuccess();
    // The message carries the computed point alone; the expected numbers stand in the table row
    // that called this.
    return testing::AssertionFailure() << "got (" << p.x << ", " << p.y << ", " << p.z << ")";
}
} // namespace

// Two kinds of answer for degenerate input are pinned here and must not be mixed up. A slope over
// no run, the zenith angle of a zero vector and a distance to an undefined height give -9e99. A
// zero vector that is scaled, projected or measured for an angle gives zero. An undefined vector
// is not a zero vector, so isZero is false for it.
TEST(hg3D, EdgeCases)
{
    // The inputs are chosen so that results can be checked by hand: (2, 3, 6) has length sqrt(4 +
    // 9 + 36) = 7, and from (0, 0, 0) to (3, 4, 10) the height rises 10 over a plan distance of 5,
    // slope 2. Six numbers make a line through two points, while a point and a vector give origin
    // and direction. Line equality disregards which points and which sense were used: (3, 5, 7) is
    // (1, 1, 1) + 2 * (1, 2, 3), and the other direction is -3 times the first.
    runTable({
        {"distance to undefined height", [] { return same(P(1, 2, 3).distance(P(1, 2, -9e99)), -9e99); }},
        {"distance", [] { return same(P(0, 0, 0).distance(P(2, 3, 6)), 7.0); }},
        {"slope run 0", [] { return same(hgSlope(0.0, 5.0), -9e99); }},
        {"slope of points", [] { return same(hgSlope(P(0, 0, 0), P(3, 4, 10)), 2.0); }},
        {"slope vertical vector", [] { return same(V(0, 0, 1).slope(), -9e99); }},
        {"zenith up", [] { return same(hgZenithAngle(0.0, 0.0, 1.0), 0.0); }},
        {"zenith level", [] { return same(hgZenithAngle(1.0, 0.0, 0.0), hgHalfPi); }},
        {"zenith down", [] { return same(hgZenithAngle(0.0, 0.0, -1.0), hgPi); }},
        {"zenith zero", [] { return same(hgZenithAngle(0.0, 0.0, 0.0), -9e99); }},
        {"zenith guard", [] { return same(hgZenithAngle(1.0, 1.0000000000000002), -9e99); }},
        {"set from plan point is false", [] { P p; return same(p.set(hgPoint2D(1, 2)) || hgIsDefined(p.z), false); }},
        {"point plus vector", [] { return same3(P(1, 2, 3) + V(1, 1, 1), 2, 3, 4); }},
        {"point plus undefined", [] { return same3(P(1, 2, 3) + V(), -9e99, -9e99, -9e99); }},
        {"zero scaled", [] { return same(V(0, 0, 0).scaledTo(5) == V(0, 0, 0), true); }},
        {"zero projection", [] { return same(V(0, 0, 0).projectionOf(V(1, 2, 3)) == V(0, 0, 0), true); }},
        {"zero rejection", [] { return same(V(0, 0, 0).rejectionOf(V(1, 2, 3)) == V(0, 0, 0), true); }},
        {"zero scalar projection", [] { return same(V(0, 0, 0).scalarProjectionOf(V(1, 2, 3)), 0.0); }},
        {"zero angleTo", [] { return same(V(0, 0, 0).angleTo(V(1, 2, 3)), 0.0); }},
        {"cross", [] { return same(V(1, 0, 0).cross(V(0, 1, 0)) == V(0, 0, 1), true); }},
        {"angleTo right", [] { return same(V(1, 0, 0).angleTo(V(0, 0, 3)), hgHalfPi); }},
        {"angleTo nearly parallel", [] { return same(std::isnan(V(0.1, 0.2, 0.3).angleTo(V(0.1, 0.2, 0.30000000000000004))), false); }},
        {"mean", [] { return same(V(1, 2, 3).mean(V(3, 2, 1)) == V(2, 2, 2), true); }},
        {"isZero undefined", [] { return same(V().isZero(), false); }},
        {"zero direction invalid", [] { return same(L(0, 0, 0, 0, 0, 0).isValid(), false); }},
        {"undefined line invalid", [] { return same(L(0, 0, -9e99, 1, 0, 0).isValid(), false); }},
        {"invalid line closestPoint", [] { double d = 7; P f(1, 1, 1); bool ok = L().closestPoint(P(1, 2, 3), d, f); return same(!ok && d == 7 && f == P(1, 1, 1), true); }},
        {"foot", [] { return same3(L(0, 0, 0, 2, 0, 0).closestPoint(P(1, 5, 5)), 1, 0, 0); }},
        {"distance to line", [] { return same(L(0, 0, 0, 2, 0, 0).distance(P(1, 3, 4)), 5.0); }},
        {"skew lines", [] {
             // The x axis and a vertical line through (0, 1, 0) never meet; their common
             // perpendicular runs from (0, 0, 0) to (0, 1, 0) and has length 1.
             double d; P a, b; bool ok = L(0, 0, 0, 1, 0, 0).closestPoints(L(P(0, 1, 0), V(0, 0, 1)), d, a, b);
             // The distance has no initial value, so ok has to be tested first: && then reads d
             // only after a successful call.
             return all({same(ok && d == 1, true), same3(a, 0, 0, 0), same3(b, 0, 1, 0)}); }},
        {"parallel lines", [] {
             // Between parallel lines every perpendicular is equally short, so the pair returned
             // is a convention that this row fixes: the first line's own starting point and its
             // foot on the second line. The distance is sqrt(3 * 3 + 4 * 4) = 5.
             double d; P a, b; bool ok = L(0, 0, 0, 1, 0, 0).closestPoints(L(5, 3, 4, 9, 3, 4), d, a, b);
             // The foot has x = 0 although the second line was given by points at x = 5 and x = 9,
             // because a line extends past the points that define it.
             return all({same(ok && d == 5, true), same3(a, 0, 0, 0), same3(b, 0, 3, 4)}); }},
        {"parallel not equal", [] { return same(L(P(0, 1, 0), V(1, 0, 0)) == L(P(0, -1, 0), V(1, 0, 0)), false); }},
        {"opposite directions equal", [] { return same(L(P(0, 1, 0), V(1, 0, 0)) == L(P(0, 1, 0), V(-3, 0, 0)), true); }},
        {"equal lines through other points", [] { return same(L(1, 1, 1, 2, 3, 4) == L(3, 5, 7, 0, -1, -2), true); }},
        {"line distance", [] { return same(L(0, 0, 0, 1, 0, 0).distance(L(P(0, 1, 0), V(0, 0, 1))), 1.0); }},
        {"isParallel", [] { return same(L(0, 0, 0, 1, 2, 3).isParallel(L(5, 5, 5, 3, 1, -1)), true); }},
    });
}

namespace {
using F = hgFixedVector3D;
// A 3-4-5 segment in the plane y = 0. Its length is 5 and its unit direction (0.6, 0, 0.8), so a
// point at distance s is (0.6 s, 0, 0.8 s); its plan length is 3.
const F f345(0, 0, 0, 3, 0, 4);
// In plan a quarter of the unit circle around (0, 0), counter-clockwise, with plan length pi/2.
// The height also climbs by pi/2, which makes the slope 1, the height at any plan distance equal
// to that distance, and the spatial length pi/2 * sqrt(2) = pi / sqrt(2).
const hgArc3D quarter(hgPoint3D(1, 0, 0), hgPoint3D(0, 1, hgHalfPi), 1, true, false);
} // namespace

// Asking for a point past an end and asking for a part past an end behave differently. The point
// is held at the nearer end, as pointAtLength(10) on a length of 5 shows, whereas subSegment(0, 6)
// and subArc3D(0, 2, false) give invalid results. A backwards range is allowed: subSegment(4, 1)
// runs from 0.8 to 0.2 of the segment, (2.4, 0, 3.2) to (0.6, 0, 0.8).
TEST(hg3DSegmentsAndArcs, EdgeCases)
{
    // The flag of pointAtLength3D and subArc3D selects what the distance is measured along: true
    // for the spatial curve, false for its plan. The vertical arc shows why this matters: spatial
    // distance 1 of 4 gives height 1, but with plan length 0 a plan distance of 1 is already past
    // the end and the start height comes back. Plan validity and heights are separate too, so an
    // arc whose radius can't span its chord is invalid yet still reports both heights.
    runTable({
        {"length", [] { return same(f345.length(), 5.0); }},
        {"distanceAlong end", [] { return same(f345.distanceAlong(P(3, 0, 4)), 5.0); }},
        {"locate before", [] { return same(f345.locate(P(-1, 0, 0)), 101); }},
        {"locate start", [] { return same(f345.locate(P(0, 0, 0)), 102); }},
        {"locate inside", [] { return same(f345.locate(P(1.5, 0, 2)), 103); }},
        {"pointAtLength beyond", [] { return same3(f345.pointAtLength(10), 3, 0, 4); }},
        {"pointAtLength before", [] { return same3(f345.pointAtLength(-1), 0, 0, 0); }},
        {"midPoint", [] { return same3(f345.midPoint(), 1.5, 0, 2); }},
        {"footPoint", [] { return same3(F(0, 0, 0, 2, 0, 0).footPoint(P(1, 3, 4)), 1, 0, 0); }},
        {"distance beyond", [] { return same(F(0, 0, 0, 2, 0, 0).distance(P(5, 4, 0)), 5.0); }},
        {"distance beside", [] { return same(F(0, 0, 0, 2, 0, 0).distance(P(1, 3, 4)), 5.0); }},
        {"degenerate locate", [] { return same(F(1, 1, 1, 1, 1, 1).locate(P(1, 1, 1)), 100); }},
        {"degenerate distance", [] { return same(F(1, 1, 1, 1, 1, 1).distance(P(1, 1, 4)), 3.0); }},
        {"degenerate lineDistance", [] { return same(F(1, 1, 1, 1, 1, 1).lineDistance(P(5, 5, 5)), 0.0); }},
        {"from a plan segment", [] { F f(hgFixedVector2D(0, 0, 1, 1)); return all({same(f.isValid(), false), same(f.isValid2D(), true), same(F().set(hgFixedVector2D(0, 0, 1, 1)), false)}); }},
        {"start and vector", [] { return same(F(P(1, 2, 3), V(1, 1, 1)) == F(1, 2, 3, 2, 3, 4), true); }},
        {"start and undefined vector", [] { return same(F(P(1, 2, 3), V()).isValid(), false); }},
        {"toFixedVector2D", [] { return same(f345.toFixedVector2D() == hgFixedVector2D(0, 0, 3, 0), true); }},
        {"subSegment backwards", [] { F s = f345.subSegment(4, 1); return all({same3(s.startPoint(), 2.4, 0, 3.2, 1e-15), same3(s.endPoint(), 0.6, 0, 0.8, 1e-15)}); }},
        {"subSegment beyond", [] { return same(f345.subSegment(0, 6).isValid(), false); }},
        {"reversed", [] { F r = f345.reversed(); return all({same3(r.startPoint(), 3, 0, 4), same3(r.endPoint(), 0, 0, 0)}); }},
        {"invalid answers", [] { return all({same(F().distance(P(0, 0, 0)), -9e99), same(F().locate(P(0, 0, 0)), 100), same(F().reversed().isValid(), false)}); }},
        {"closestToLine beyond the end", [] {
             // The distances start at 0, a value no check below expects, so the results must have
             // been written by the call.
             double e = 0, n = 0; P ep, np;
             // The vertical line stands at x = 5, and its perpendicular foot on the segment's line
             // lies beyond the end at x = 2.
             bool ok = F(0, 0, 0, 2, 0, 0).closestToLine(L(P(5, 1, 0), V(0, 0, 1)), e, n, ep, np);
             // With no foot on the segment, the perpendicular pair n and np is undefined, yet the
             // call succeeds because the nearer end is still known. From (2, 0, 0) to the line at
             // (5, 1) is sqrt(9 + 1) = sqrt(10).
             return all({same(ok, true), same(n, -9e99), same3(np, -9e99, -9e99, -9e99), same3(ep, 2, 0, 0), near(e, std::sqrt(10.0), 1e-15)}); }},
        {"closestPoints beyond the end", [] {
             double d = 0; P a, b;
             // Same figures as in the row before, but this method returns one pair of points held
             // to the segment.
             bool ok = F(0, 0, 0, 2, 0, 0).closestPoints(L(P(5, 1, 0), V(0, 0, 1)), d, a, b);
             // The first point stops at the end (2, 0, 0); the second is free to lie anywhere
             // along the unbounded line.
             return all({same(ok, true), same3(a, 2, 0, 0), same3(b, 5, 1, 0), near(d, std::sqrt(10.0), 1e-15)}); }},
        {"closestToLine on the segment", [] {
             double e = 0, n = 0; P ep, np;
             // Here the foot at x = 1 falls inside the segment, so both answers exist side by
             // side. The line's given point has height 5, which must not affect the result.
             F(0, 0, 0, 4, 0, 0).closestToLine(L(P(1, 1, 5), V(0, 0, 1)), e, n, ep, np);
             // The perpendicular distance is 1, while the nearer end is the start: sqrt(2) away
             // against sqrt(10) for the end at x = 4.
             return all({same3(np, 1, 0, 0), same(n, 1.0), same3(ep, 0, 0, 0)}); }},
        {"ends equally far: the end", [] {
             double e = 0, n = 0; P ep, np;
             // Both ends are sqrt(1 + 9) = sqrt(10) from the line, so the choice rests on the tie
             // rule alone.
             F(-1, 0, 0, 1, 0, 0).closestToLine(L(P(0, 3, 0), V(0, 0, 1)), e, n, ep, np);
             // A tie goes to the end point, not the start. Turning a strict comparison into an
             // inclusive one, or the reverse, would change this.
             return same3(ep, 1, 0, 0); }},
        {"closest to an invalid line", [] { double d = 7; P a, b; return same(f345.closestPoints(L(), d, a, b) || d != 7, false); }},
        {"distance to a line", [] { return same(F(0, 0, 0, 2, 0, 0).distance(L(P(1, 3, 0), V(0, 0, 1))), 3.0); }},
        {"line through a segment", [] { L l(f345); return all({same(l.isValid(), true), same3(l.origin(), 0, 0, 0), same(l.direction() == V(3, 0, 4), true)}); }},
        {"line through a point", [] { return same(L(F(1, 1, 1, 1, 1, 1)).isValid(), false); }},
        {"arc plan length", [] { return near(quarter.length(), hgHalfPi, 1e-15); }},
        {"arc slope", [] { return near(quarter.slope(), 1.0, 1e-15); }},
        {"arc length3D", [] { return near(quarter.length3D(), hgPi / std::sqrt(2.0), 1e-15); }},
        {"arc point at plan length", [] { P p = quarter.pointAtLength3D(hgPi / 4, false); return same3(p, std::sqrt(0.5), std::sqrt(0.5), hgPi / 4, 1e-15); }},
        {"arc point at spatial length", [] { P p = quarter.pointAtLength3D(quarter.length3D() / 2, true); return same3(p, std::sqrt(0.5), std::sqrt(0.5), hgPi / 4, 1e-15); }},
        {"arc point beyond stays at the end", [] { return same3(quarter.pointAtLength3D(9, false), 0, 1, hgHalfPi, 1e-15); }},
        {"arc mid point", [] { return same3(quarter.midPoint3D(), std::sqrt(0.5), std::sqrt(0.5), hgPi / 4, 1e-15); }},
        {"level arc", [] { hgArc3D a(hgPoint3D(1, 0, 2), hgPoint3D(0, 1, 2), 1, true, false); return all({same(a.slope(), 0.0), near(a.zenithAngle(), hgHalfPi, 1e-15)}); }},
        {"foot point extrapolates", [] { P p = quarter.footPoint3D({2, -0.0001}); return all({near(p.x, 1, 1e-8), near(p.z, -5e-5, 1e-8)}); }},
        {"offset point", [] { P p = quarter.pointAtOffset3D(hgPi / 4, 0.5); return same3(p, std::sqrt(0.5) / 2, std::sqrt(0.5) / 2, hgPi / 4, 1e-15); }},
        {"subArc backwards", [] {
             // The range runs from plan distance pi/4 back to 0, so the part is travelled against
             // the original arc.
             hgArc3D s = quarter.subArc3D(hgPi / 4, 0, false);
             // Reversing the range has to turn the sense to clockwise and exchange the heights
             // together with the ends. If one of them were left behind, the part would follow
             // another curve or climb where it should fall.
             return all({same(s.isValid(), true), same(s.isCounterClockwise(), false), near(s.startHeight(), hgPi / 4, 1e-15), same(s.endHeight(), 0.0), nearPoint(s.end(), 1, 0, 1e-15)}); }},
        {"subArc beyond", [] { return same(quarter.subArc3D(0, 2, false).isValid(), false); }},
        {"subArc spatial whole", [] { hgArc3D s = quarter.subArc3D(0, quarter.length3D(), true); return all({same(s.isValid(), true), near(s.endHeight(), hgHalfPi, 1e-15)}); }},
        {"reversed exchanges heights", [] { hgArc3D r = quarter.reversed3D(); return all({same(r.startHeight(), hgHalfPi), same(r.endHeight(), 0.0), samePoint(r.start(), 0, 1)}); }},
        {"from a plan arc", [] { hgArc3D a(hgArc2D(hgPoint2D(1, 0), hgPoint2D(0, 1), 1, true, false), 0, hgHalfPi); return same(a == quarter, true); }},
        {"equality ignores large", [] { return same(quarter == hgArc3D(quarter), true); }},
        {"chord", [] { return same(quarter.chord3D() == F(1, 0, 0, 0, 1, hgHalfPi), true); }},
        {"heights", [] { return all({same(quarter.minZ(), 0.0), same(quarter.maxZ(), hgHalfPi), same(quarter.heightDifference(), hgHalfPi), same(quarter.isClosed3D(), false)}); }},
        {"straight sloping arc", [] { hgArc3D a(P(0, 0, 0), P(3, 4, 5)); return all({same(a.length3D(), std::hypot(5.0, 5.0)), same(a.slope(), 1.0)}); }},
        // Plan length 0: a vertical segment.
        {"vertical arc", [] { hgArc3D a(P(1, 1, 0), P(1, 1, 4)); return all({same(a.isValid(), true), same(a.slope(), -9e99), same(a.length3D(), 4.0), same3(a.pointAtLength3D(1, true), 1, 1, 1), same3(a.pointAtLength3D(1, false), 1, 1, 0)}); }},
        {"default arc", [] { hgArc3D a; return all({same(a.isValid(), false), same(a.startHeight(), -9e99), same(a.length3D(), -9e99), same(a.reversed3D().isValid(), false)}); }},
        {"invalid plan keeps heights", [] { hgArc3D a(P(0, 0, 1), P(10, 0, 2), 1, true, false); return all({same(a.isValid(), false), same(a.startHeight(), 1.0), same(a.endHeight(), 2.0)}); }},
    });
}

} // namespace hg3DTests
