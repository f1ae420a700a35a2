// Points with relative position, and the triangle's orientation.
#include "hgArc2D.h"
#include "hgCheckTable.h"
#include "hgFixedVector2D.h"
#include "hgRelPoint3D.h"
#include "hgTriangle2D.h"

using namespace hgtest;

namespace hgRelPointTests {
namespace {
using R = hgRelPoint3D;
using S = hgFixedVector2D;
using T = hgTriangle2D;
} // namespace

// A candidate point becomes a record only if it lies on both figures; otherwise the output keeps
// its old values, as r.x == 1 and r2.x == 7 show. Two accepted candidates are sorted by distance
// along the first figure, so (3, 0) and (1, 0) come out as 1 and 3, and equal ones are both kept.
// A lone hit goes to the first output even if it was the second candidate. swapFigures exchanges
// heights and distances but leaves the element numbers in place.
TEST(hgRelPoint3D, EdgeCases)
{
    // a and b cross at (5, 0), 5 along each. c covers only the first 4 units of a, so (6, 0) lies
    // on a but beyond c and is refused. Being locals, they must be captured by the rows that use
    // them, hence [=] there.
    const S a(0, 0, 10, 0), b(5, -5, 5, 5), c(0, 0, 4, 0);
    runTable({
        {"default", [] { R r; return same(!r.isValid() && !r.point().isDefined() && r.element1 == -1 && r.element2 == -1, true); }},
        {"swapFigures", [] { R r(1, 2, 3, 4, 5, 6, 7, 8); r.swapFigures(); return same(r.z1 == 4 && r.z2 == 3 && r.along1 == 6 && r.along2 == 5 && r.element1 == 7 && r.element2 == 8, true); }},
        {"elements not compared", [] { return same(R(1, 2, 3, 4, 5, 6, 7, 8) == R(1, 2, 3, 4, 5, 6, 9, 9), true); }},
        {"heights compared", [] { return same(R(1, 2, 3, 4, 5, 6, 7, 8) != R(1, 2, 0, 4, 5, 6, 7, 8), true); }},
        {"order along figure 1", [] { return same(R(9, 9, 1, 0, -1, -1) < R(0, 0, 2, 0, -1, -1), true); }},
        {"plan record is valid, not 3D", [=] { R r; S(a).intersectSegment(b, r); return same(r.isValid() && !r.isValid3D(), true); }},
        {"3D record", [] { return same(R(1, 2, 3, 4, 5, 6, 7, 8).isValid3D(), true); }},
        {"point1", [] { hgPoint3D p = R(1, 2, 3, 4, 5, 6, 7, 8).point1(); return same(p == hgPoint3D(1, 2, 3), true); }},
        {"candidate beyond second figure", [=] { R r(1, 1, 1, 1, 1, 1); int n = R::fromCandidate({6, 0}, a, c, r); return same(n == 0 && r.x == 1, true); }},
        {"candidate on both", [=] { R r; int n = R::fromCandidate({5, 0}, a, b, r); return same(n == 1 && r.along1 == 5 && r.along2 == 5, true); }},
        {"two candidates ordered", [=] { R r1, r2; int n = R::fromCandidates({3, 0}, {1, 0}, a, c, r1, r2); return same(n == 2 && r1.along1 == 1 && r2.along1 == 3, true); }},
        {"two equal candidates", [=] { R r1, r2; int n = R::fromCandidates({2, 0}, {2, 0}, a, c, r1, r2); return same(n == 2 && r1 == r2, true); }},
        {"one candidate into out1", [=] { R r1, r2(7, 7, 7, 7, 7, 7); int n = R::fromCandidates({20, 0}, {2, 0}, a, c, r1, r2); return same(n == 1 && r1.x == 2 && r2.x == 7, true); }},
        {"nearest of list", [] { std::vector<R> l{R(0, 0, 1, 1, 1, 1), R(3, 0, 2, 2, 2, 2), R(-3, 0, 3, 3, 3, 3)}; R r({2, 0}, l); return same(r.along1, 2.0); }},
        {"nearest of list tie", [] { std::vector<R> l{R(1, 0, 1, 1, 1, 1), R(-1, 0, 2, 2, 2, 2)}; R r({0, 0}, l); return same(r.along1, 1.0); }},
        {"nearest of empty list", [] { R r({0, 0}, std::vector<R>{}); return same(r.isValid() || r.element1 != -1, false); }},
        {"on arc", [] { return same(R::onFigure({0, 1}, hgArc2D(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1, true, false)), true); }},
        {"set from arc and segment", [] { R r; hgArc2D q(hgPoint2D(1, 0), hgPoint2D(-1, 0), 1, true, false); r.set({-1, 0}, q, S(-1, 0, -1, 5)); return all({near(r.along1, hgPi, 1e-15), same(r.along2, 0.0)}); }},
    });
}

// The sign of the area has to be right even where rounding would swallow it, since the direction
// of the triangle is read from it. Corners 1 and 2 equal and corners 1 and 3 equal are separate
// rows, as each pair needs its own comparison.
TEST(hgTriangle2D, ValidityAndSignedArea)
{
    // In the nearly collinear row corner 1 lies one step of a double above the line y = x, which
    // makes twice the area 12 · 2^-53, tiny but positive. Far out, 0x1p-30 is the spacing of
    // doubles near 5e6, so the third corner is again a single step off the line and twice the area
    // is 3 · 2^-30. A smaller offset would be rounded away before the triangle is built.
    runTable({
        {"signed area", [] { return same(T(0, 0, 4, 0, 0, 4).signedArea(), 8.0); }},
        {"counter-clockwise", [] { return same(T(0, 0, 4, 0, 0, 4).isCounterClockwise(), true); }},
        {"clockwise", [] { return same(T(0, 0, 0, 4, 4, 0).signedArea(), -8.0); }},
        {"two equal corners invalid", [] { return same(T(0, 0, 0, 0, 1, 1).isValid(), false); }},
        {"invalid area", [] { return same(T(0, 0, 0, 0, 1, 1).area(), -9e99); }},
        {"invalid signed area", [] { return same(T(0, 0, 1, 1, 0, 0).signedArea(), -9e99); }},
        {"collinear valid", [] { return same(T(0, 0, 1, 1, 2, 2).isValid(), true); }},
        {"collinear area 0", [] { return same(T(0, 0, 1, 1, 2, 2).area(), 0.0); }},
        {"undefined corner", [] { return same(T(0, 0, 1, 1, 2, -9e99).isValid(), false); }},
        // Plain doubles give an area of 0 here; the exact sign is positive.
        {"nearly collinear sign", [] { return same(T(0.5, 0.5 + 0x1p-53, 12, 12, 24, 24).isCounterClockwise(), true); }},
        {"nearly collinear far out", [] { return same(T(5e6, 5e6, 5e6 + 3, 5e6 + 3, 5e6 + 1, 5e6 + 1 + 0x1p-30).signedArea() > 0, true); }},
        {"corner access", [] { return same(T(1, 2, 3, 4, 5, 6).corner(2) == hgPoint2D(3, 4) && !T(1, 2, 3, 4, 5, 6).corner(4).isDefined(), true); }},
    });
}

} // namespace hgRelPointTests
