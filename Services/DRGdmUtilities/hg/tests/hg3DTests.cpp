// 3D points, vectors and lines.
#include "hgCheckTable.h"
#include "hgLine3D.h"

#include <cmath>

using namespace hgtest;

namespace {
using P = hgPoint3D;
using V = hgVector3D;
using L = hgLine3D;

testing::AssertionResult same3(const P& p, double x, double y, double z, double tol = 0.0)
{
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << p.x << ", " << p.y << ", " << p.z << ")";
}
} // namespace

TEST(hg3D, EdgeCases)
{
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
             double d; P a, b; bool ok = L(0, 0, 0, 1, 0, 0).closestPoints(L(P(0, 1, 0), V(0, 0, 1)), d, a, b);
             return all({same(ok && d == 1, true), same3(a, 0, 0, 0), same3(b, 0, 1, 0)}); }},
        {"parallel lines", [] {
             double d; P a, b; bool ok = L(0, 0, 0, 1, 0, 0).closestPoints(L(5, 3, 4, 9, 3, 4), d, a, b);
             return all({same(ok && d == 5, true), same3(a, 0, 0, 0), same3(b, 0, 3, 4)}); }},
        {"parallel not equal", [] { return same(L(P(0, 1, 0), V(1, 0, 0)) == L(P(0, -1, 0), V(1, 0, 0)), false); }},
        {"opposite directions equal", [] { return same(L(P(0, 1, 0), V(1, 0, 0)) == L(P(0, 1, 0), V(-3, 0, 0)), true); }},
        {"equal lines through other points", [] { return same(L(1, 1, 1, 2, 3, 4) == L(3, 5, 7, 0, -1, -2), true); }},
        {"line distance", [] { return same(L(0, 0, 0, 1, 0, 0).distance(L(P(0, 1, 0), V(0, 0, 1))), 1.0); }},
        {"isParallel", [] { return same(L(0, 0, 0, 1, 2, 3).isParallel(L(5, 5, 5, 3, 1, -1)), true); }},
    });
}
