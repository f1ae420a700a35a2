// Arcs as polylines, positions in surfaces and the intersection of shapes, on
// cases whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GeometryUtilities.h"
#include "Shapes.h"
#include "ZdiArc.h"

namespace gu = GeometryUtilities;
using namespace zsg::test;

namespace {

// The radius of an arc whose chord is 2 long and whose centre lies 1 away from it: sqrt(1 * 1 + 1
// * 1).
const double kRoot2 = std::sqrt(2.0);

// Converts into a fresh polyline and returns its points. A wrong status is reported but does not
// stop the test, so callers assert the number of points before they index them.
std::vector<XY> arcPoints(const ZdiArc& arc, double first, double step, gu::Status expected = gu::Success)
{
    ZdiPolyline out;
    EXPECT_EQ(gu::arcToPolyline(&arc, first, step, &out), expected);
    return pointsOf(out);
}

void expectNear(const XY& got, const XY& want, const char* what)
{
    // The points come from cos and sin, so they are compared within a tolerance and not exactly.
    EXPECT_NEAR(got.first, want.first, 1e-9) << what;
    EXPECT_NEAR(got.second, want.second, 1e-9) << what;
}

// The chord from (0, 0) to (2, 0) fits two circles of radius sqrt(2), centred at (1, -1) and (1,
// 1). Half the chord is 1, so the centre is offset by sqrt(2 - 1) = 1, to the right of the chord
// for a positive minor or a negative major arc and to the left otherwise.
TEST(ArcToPolyline, TheCentreFollowsTheSignAndTheMajorFlag)
{
    struct Case {
        const char* what;
        double radius;
        bool major;
        // Half the sweep, 45 of 90 degrees or 135 of 270, so that a single point falls between the
        // two ends.
        double stepDegrees;
        // The expected centre and the middle of the arc. For the first case the middle is the
        // centre (1, -1) raised by the radius, which gives (1, sqrt(2) - 1).
        XY centre, through;
    };
    const Case cases[] = {
        {"minor, positive", kRoot2, false, 45, {1, -1}, {1, kRoot2 - 1}},
        {"minor, negative", -kRoot2, false, 45, {1, 1}, {1, 1 - kRoot2}},
        {"major, positive", kRoot2, true, 135, {1, 1}, {1, 1 + kRoot2}},
        {"major, negative", -kRoot2, true, 135, {1, -1}, {1, -1 - kRoot2}},
    };
    for (const Case& c : cases) {
        const ZdiArc arc(c.radius, c.major, new ZdiPosition2D(0, 0), new ZdiPosition2D(2, 0));
        // Radius and flag are checked on the arc itself first, so that a failure further down
        // points at the conversion.
        ASSERT_NEAR(arc.getRadius(), c.radius, 1e-12) << c.what;
        ASSERT_EQ(arc.isMajor(), c.major) << c.what;
        // Steps are lengths along the arc, hence radians times the radius: 45 degrees become about
        // 1.11. The conversion divides by the radius again.
        const auto points = arcPoints(arc, 0, kRoot2 * c.stepDegrees * M_PI / 180, gu::Success);
        ASSERT_EQ(points.size(), 3u) << c.what;
        expectNear(points[0], {0, 0}, c.what);
        expectNear(points[1], c.through, c.what);
        expectNear(points[2], {2, 0}, c.what);
        // Both ends are equally far from either candidate centre, so the middle point is the one
        // that tells the two circles apart.
        for (const XY& p : points)
            EXPECT_NEAR(std::hypot(p.first - c.centre.first, p.second - c.centre.second), kRoot2, 1e-9) << c.what;
    }
}

TEST(ArcToPolyline, StepsAlongAQuarterCircle)
{
    // From (1, 0) to (0, 1) around the origin, counter-clockwise: a negative radius.
    const ZdiArc arc(new ZdiPosition2D(1, 0), new ZdiPosition2D(std::sqrt(0.5), std::sqrt(0.5)),
                     new ZdiPosition2D(0, 1));
    // The radius and its sign are derived from the three positions here. With a radius of 1, a
    // length along the arc equals its angle in radians.
    ASSERT_NEAR(arc.getRadius(), -1, 1e-12);
    const double degree = M_PI / 180;
    const auto at = [&](double d) { return XY{std::cos(d * degree), std::sin(d * degree)}; };

    auto points = arcPoints(arc, 0, 25 * degree);
    ASSERT_EQ(points.size(), 5u);
    // Points are made at 25, 50 and 75 degrees. The next, 100, is past the sweep of 90, so the
    // loop stops and the exact end is appended.
    const double every25[] = {0, 25, 50, 75, 90};
    for (std::size_t i = 0; i < points.size(); ++i)
        expectNear(points[i], at(every25[i]), "25 degree steps");

    // A first step of its own.
    points = arcPoints(arc, 10 * degree, 25 * degree);
    ASSERT_EQ(points.size(), 6u);
    // The first step applies once and the regular step follows: 10, 35, 60, 85. At 110 the loop
    // stops and the end is added.
    const double after10[] = {0, 10, 35, 60, 85, 90};
    for (std::size_t i = 0; i < points.size(); ++i)
        expectNear(points[i], at(after10[i]), "first step 10 degrees");

    // A step longer than the arc gives its ends only.
    EXPECT_EQ(arcPoints(arc, 0, 2.0).size(), 2u);
}

TEST(ArcToPolyline, AHalfCircleSweepsAroundTheChordsMidpoint)
{
    // Half the chord equals the radius, so the centre is the chord's midpoint (1, 0) and no offset
    // is computed.
    const ZdiArc arc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1), new ZdiPosition2D(2, 0));
    ASSERT_NEAR(std::fabs(arc.getRadius()), 1, 1e-12);
    const auto points = arcPoints(arc, 0, M_PI / 2);
    ASSERT_EQ(points.size(), 3u);
    // The sign of the radius shows here, although only its size was asserted: a quarter turn from
    // 180 degrees with decreasing angle reaches (1, 1), with increasing angle (1, -1).
    expectNear(points[1], {1, 1}, "top of the half circle");
}

TEST(ArcToPolyline, RefusedArcsLeaveThePolylineAsItWas)
{
    const ZdiArc arc(new ZdiPosition2D(1, 0), new ZdiPosition2D(0, 1), new ZdiPosition2D(-1, 0));
    // Three positions on one line have no circle; the case below relies on the arc reporting a
    // radius of zero.
    const ZdiArc straight(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 0), new ZdiPosition2D(2, 0));
    const ZdiArc noEnd(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1), nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        const ZdiArc* arc;
        double first, step;
        gu::Status status;
    };
    // Not a number fails the test step > 0 as well as the one for finite values, while a bad first
    // step is caught by the latter alone. The step of 1e-17 is positive and passes both, but its
    // angle is below the tolerance and counts as zero.
    const Case cases[] = {
        {"step 0", &arc, 0, 0, gu::InvalidInput},
        {"negative step", &arc, 0, -0.1, gu::InvalidInput},
        {"step not a number", &arc, 0, nan, gu::InvalidInput},
        {"first step not a number", &arc, nan, 0.1, gu::InvalidInput},
        {"zero radius", &straight, 0, 0.1, gu::InvalidInput},
        {"no end", &noEnd, 0, 0.1, gu::InvalidInput},
        {"no arc", nullptr, 0, 0.1, gu::InvalidInput},
        {"angular step of zero", &arc, 0, 1e-17, gu::NotPossible},
    };
    for (const Case& c : cases) {
        ZdiPolyline out;
        // A position already in the polyline shows that a refused call neither appends nor removes
        // anything.
        out.appendPosition(new ZdiPosition2D(7, 7));
        EXPECT_EQ(gu::arcToPolyline(c.arc, c.first, c.step, &out), c.status) << c.what;
        EXPECT_EQ(out.numPositions(), 1) << c.what;
    }
    EXPECT_EQ(gu::arcToPolyline(&arc, 0, 0.1, nullptr), gu::InvalidInput);
    // Appended after what the polyline held.
    ZdiPolyline out;
    out.appendPosition(new ZdiPosition2D(7, 7));
    EXPECT_EQ(gu::arcToPolyline(&arc, 0, M_PI / 2, &out), gu::Success);
    // The position held before, then the arc's start, its middle and its end. Index 1 is therefore
    // the first appended point.
    EXPECT_EQ(out.numPositions(), 4);
    EXPECT_EQ(out.getPosition(1)->type_code(), ZdiPosition2D::classCode);
}

// A surface held for a test (surfaces are counted; these are never shared).
template <class T> struct Held {
    // Takes a reference that the destructor gives back. The surface must not be null.
    explicit Held(T* s) : surface(s) { surface->addRef(); }
    // A copied holder would release a reference it never took.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { surface->release(); }
    T* operator->() const { return surface; }
    T* surface;
};

Held<ZdiGeometrySurface> geometry(ZdiSurfaceShape* shape)
{
    // Returned as a temporary, which C++17 builds directly in the caller's variable; the holder
    // can be neither copied nor moved.
    return Held<ZdiGeometrySurface>(new ZdiGeometrySurface(nullptr, nullptr, shape));
}

bool inside(const ZdiSurface* surface, double x, double y, gu::Status expected = gu::Success)
{
    const ZdiPosition2D p(x, y);
    // Starts as true so that a call which fails without resetting it is noticed.
    bool in = true;
    EXPECT_EQ(gu::insideSurface(surface, &p, in), expected) << x << " " << y;
    return in;
}

// The ray runs toward decreasing x and an edge at the point's own x counts. At (0, 5) the left
// edge gives 1, inside; at (10, 5) both sides give 2, outside.
TEST(InsideSurface, PolygonsCountTheirEdgesOnTheLeft)
{
    const auto s = geometry(square(0, 0, 10));
    EXPECT_TRUE(inside(s.surface, 5, 5));
    EXPECT_TRUE(inside(s.surface, 0, 5)) << "left edge";
    EXPECT_FALSE(inside(s.surface, 10, 5)) << "right edge";
    EXPECT_FALSE(inside(s.surface, -1, 5));
    EXPECT_FALSE(inside(s.surface, 5, 11));
    // A ring given closed counts the same.
    const auto closed = geometry(polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    // The edge added from the last position to the first has no length here and lies at y = 0, so
    // it adds no crossing at y = 5.
    EXPECT_TRUE(inside(closed.surface, 5, 5));
    EXPECT_FALSE(inside(closed.surface, 15, 5));
    // A vertex level with the point is counted for one of its edges only.
    const auto diamond = geometry(polygon({{0, 5}, {5, 0}, {10, 5}, {5, 10}}));
    // At y = 5 the test height is moved up slightly, so the left vertex counts for its upper edge
    // only: 1 crossing. From (11, 5) the right vertex counts once too, which makes 2.
    EXPECT_TRUE(inside(diamond.surface, 5, 5));
    EXPECT_FALSE(inside(diamond.surface, 11, 5));
    EXPECT_FALSE(inside(diamond.surface, -1, 5));
}

// Unlike polygons, these shapes are tested by comparison with their bounds, so the upper and right
// sides are inside as well.
TEST(InsideSurface, RectanglesAndCirclesIncludeTheirBounds)
{
    const auto box = geometry(new ZdiRectangle(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(4, 3), nullptr));
    EXPECT_TRUE(inside(box.surface, 4, 3));
    EXPECT_TRUE(inside(box.surface, 0, 1));
    EXPECT_FALSE(inside(box.surface, 4.1, 1));
    // A missing corner is a failure, whereas a circle without a centre or a surface without a
    // shape, as below, succeeds and counts nothing.
    const auto noCorner = geometry(new ZdiRectangle(nullptr, nullptr, new ZdiPosition2D(4, 3), nullptr));
    EXPECT_FALSE(inside(noCorner.surface, 1, 1, gu::NotPossible));

    const auto circle = geometry(new ZdiCircle(5, new ZdiPosition2D(0, 0)));
    EXPECT_TRUE(inside(circle.surface, 3, 4)) << "on the circle";
    EXPECT_FALSE(inside(circle.surface, 3, 4.001));
    const auto noCentre = geometry(new ZdiCircle(5, nullptr));
    EXPECT_FALSE(inside(noCentre.surface, 0, 0));
    const auto noShape = geometry(nullptr);
    EXPECT_FALSE(inside(noShape.surface, 0, 0));
}

TEST(InsideSurface, HolesCountByParity)
{
    auto* exterior = new ZdiGeometrySurface(nullptr, nullptr, square(0, 0, 10));
    const Held<ZdiComplexSurface> surface(new ZdiComplexSurface(nullptr, nullptr, exterior));
    surface->addInterior(new ZdiGeometrySurface(nullptr, nullptr, square(2, 2, 3)));       // 2..5
    surface->addInterior(new ZdiGeometrySurface(nullptr, nullptr, square(3, 3, 3)));       // 3..6
    // The exterior and each hole add their crossings to one count. (8, 8) has 1, (2.5, 2.5) has 2
    // and (4, 4) has 3, so a point in two overlapping holes is inside again.
    EXPECT_TRUE(inside(surface.surface, 8, 8));
    EXPECT_FALSE(inside(surface.surface, 2.5, 2.5)) << "in one hole";
    EXPECT_TRUE(inside(surface.surface, 4, 4)) << "in two overlapping holes";
    EXPECT_FALSE(inside(surface.surface, 11, 4));

    // A hole that cannot be counted fails the whole test.
    surface->addInterior(new ZdiGeometrySurface(nullptr, nullptr, new ZdiRectangle));
    // The same point was inside before this hole was added; the failure overrides the count
    // already made.
    EXPECT_FALSE(inside(surface.surface, 8, 8, gu::NotPossible));

    const ZdiPosition2D p(1, 1);
    bool in = true;
    EXPECT_EQ(gu::insideSurface(nullptr, &p, in), gu::InvalidInput);
    EXPECT_FALSE(in);
    in = true;
    EXPECT_EQ(gu::insideSurface(surface.surface, nullptr, in), gu::InvalidInput);
    EXPECT_FALSE(in);
}

ZdiCurveDirection* segment(const std::vector<XY>& points)
{
    return new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, line(points)));
}

TEST(InsideSurface, BoundariesCountTheirPolylinesAndPaths)
{
    // A square from two polylines, the second reached through a path, one of
    // them referred to against its direction.
    const Held<ZdiBoundary> ring(new ZdiBoundary);
    // The bottom and right sides; the path supplies the left and top ones.
    ring->appendCurve(segment({{0, 0}, {10, 0}, {10, 10}}));
    auto* path = new ZdiPath;
    // Crossings are counted edge by edge, so neither the direction flag nor the order in which the
    // sides follow each other matters.
    path->appendCurve(new ZdiCurveDirection(true, new ZdiCurveSegment(nullptr, nullptr, line({{0, 0}, {0, 10}, {10, 10}}))));
    ring->appendCurve(new ZdiCurveDirection(false, path));
    EXPECT_TRUE(inside(ring.surface, 5, 5));
    EXPECT_FALSE(inside(ring.surface, 15, 5));

    // Arcs count nothing: every point is outside.
    const Held<ZdiBoundary> arcs(new ZdiBoundary);
    arcs->appendCurve(new ZdiCurveDirection(
        false, new ZdiCurveSegment(nullptr, nullptr,
                                   new ZdiArc(new ZdiPosition2D(-1, 0), new ZdiPosition2D(0, 1), new ZdiPosition2D(1, 0)))));
    arcs->appendCurve(new ZdiCurveDirection(
        false, new ZdiCurveSegment(nullptr, nullptr,
                                   new ZdiArc(new ZdiPosition2D(1, 0), new ZdiPosition2D(0, -1), new ZdiPosition2D(-1, 0)))));
    EXPECT_FALSE(inside(arcs.surface, 0, 0));

    // As the exterior of a complex surface, with a polygon hole.
    const Held<ZdiComplexSurface> complex(new ZdiComplexSurface(nullptr, nullptr, ring.surface));
    // At (5, 5) the boundary and the hole give one crossing each, which is even; at (2, 2) only
    // the boundary counts.
    complex->addInterior(new ZdiGeometrySurface(nullptr, nullptr, square(4, 4, 2)));
    EXPECT_TRUE(inside(complex.surface, 2, 2));
    EXPECT_FALSE(inside(complex.surface, 5, 5));
}

// Takes over both shapes and deletes them on return, so they must be two different objects. The
// result's polygons are new ones that the caller frees.
gu::surfaceShapesurfaceShapeIntersection_Result intersect(ZdiSurfaceShape* a, ZdiSurfaceShape* b)
{
    const std::unique_ptr<ZdiSurfaceShape> first(a), second(b);
    return gu::surfaceShapesurfaceShapeIntersection(first.get(), second.get());
}

TEST(Intersection, OverlappingSquaresGiveOneClosedRing)
{
    auto r = intersect(square(0, 0, 10), square(5, 5, 10));
    ASSERT_EQ(r.status, gu::Success);
    ASSERT_EQ(r.polygons.size(), 1u);
    const auto ring = pointsOf(*r.polygons[0]);
    // Four corners and the first one repeated to close the ring.
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    EXPECT_NEAR(areaOf(r.polygons), 25, 1e-9);
    for (const XY& p : ring) {
        // Exact comparison works because the scale is a power of two. The largest coordinate is
        // 15, below 2^4, so the scale is 2^48 and whole numbers survive it both ways.
        EXPECT_TRUE(p.first == 5 || p.first == 10) << p.first;
        EXPECT_TRUE(p.second == 5 || p.second == 10) << p.second;
    }
    freeAll(r.polygons);
}

TEST(Intersection, ShapeKindsAndEmptyResults)
{
    auto disjoint = intersect(square(0, 0, 1), square(5, 5, 1));
    EXPECT_EQ(disjoint.status, gu::NotPossible);
    EXPECT_TRUE(disjoint.polygons.empty());
    // The squares share the edge x = 1 but no area, which counts as an empty intersection.
    auto touching = intersect(square(0, 0, 1), square(1, 0, 1));
    EXPECT_EQ(touching.status, gu::NotPossible);

    for (bool circleFirst : {true, false}) {
        auto* circle = new ZdiCircle(1, new ZdiPosition2D(0, 0));
        auto r = circleFirst ? intersect(circle, square(0, 0, 1)) : intersect(square(0, 0, 1), circle);
        EXPECT_EQ(r.status, gu::InvalidInput);
        EXPECT_TRUE(r.polygons.empty());
    }
    EXPECT_EQ(gu::surfaceShapesurfaceShapeIntersection(nullptr, nullptr).status, gu::InvalidInput);
    auto noCorner = intersect(new ZdiRectangle(nullptr, nullptr, new ZdiPosition2D(4, 3), nullptr), square(0, 0, 1));
    EXPECT_EQ(noCorner.status, gu::InvalidInput);
    auto infinite = intersect(polygon({{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {1, 1}}), square(0, 0, 1));
    EXPECT_EQ(infinite.status, gu::InvalidInput);
    // A polygon without positions is a valid ring with no vertices, so it yields an empty
    // intersection and not invalid input.
    auto empty = intersect(new ZdiPolygon, square(0, 0, 1));
    EXPECT_EQ(empty.status, gu::NotPossible);

    const std::unique_ptr<ZdiPolygon> a(square(0, 0, 2)), b(square(1, 1, 2)), c(square(5, 5, 1));
    const std::unique_ptr<ZdiCircle> circle(new ZdiCircle(1, new ZdiPosition2D(0, 0)));
    EXPECT_TRUE(gu::intersects(a.get(), b.get()));
    EXPECT_FALSE(gu::intersects(a.get(), c.get()));
    // An unsupported shape gives false just as disjoint shapes do; the status is not passed on.
    EXPECT_FALSE(gu::intersects(a.get(), circle.get()));
    EXPECT_FALSE(gu::intersects(circle.get(), a.get()));
}

TEST(Intersection, RectanglesAndHoles)
{
    // A rectangle of two corners, and one of four.
    auto r = intersect(new ZdiRectangle(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(4, 3), nullptr),
                       square(2, 1, 10));
    ASSERT_EQ(r.status, gu::Success);
    // The missing corners are filled in from the two given ones. The overlap is x from 2 to 4 and
    // y from 1 to 3.
    EXPECT_NEAR(areaOf(r.polygons), 4, 1e-9);
    // Must come before r is assigned again, since the assignment drops the old pointers without
    // deleting what they name.
    freeAll(r.polygons);
    r = intersect(new ZdiRectangle(new ZdiPosition2D(0, 0), new ZdiPosition2D(4, 0), new ZdiPosition2D(4, 3),
                                   new ZdiPosition2D(0, 3)),
                  square(-1, -1, 2));
    ASSERT_EQ(r.status, gu::Success);
    EXPECT_NEAR(areaOf(r.polygons), 1, 1e-9);
    freeAll(r.polygons);

    // A ring that runs around a square and then around a smaller one inside it
    // is a square with a hole (even-odd): both rings come back.
    r = intersect(square(-5, -5, 30), polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7},
                                               {7, 3}, {3, 3}}));
    ASSERT_EQ(r.status, gu::Success);
    // The link between (0, 0) and (3, 3) is walked out and back, so it cancels out and leaves the
    // outer square and the 4 by 4 hole as separate rings.
    ASSERT_EQ(r.polygons.size(), 2u);
    EXPECT_NEAR(areaOf(r.polygons), 100 - 16, 1e-9);
    const double a0 = signedArea(pointsOf(*r.polygons[0])), a1 = signedArea(pointsOf(*r.polygons[1]));
    EXPECT_LT(a0 * a1, 0) << "the hole runs against the outer ring";
    freeAll(r.polygons);
}

TEST(Intersection, ResultsHandTheirPolygonsOn)
{
    using Result = gu::surfaceShapesurfaceShapeIntersection_Result;
    Result r = intersect(square(0, 0, 10), square(5, 5, 10));
    ASSERT_EQ(r.polygons.size(), 1u);
    // Kept to show that moves hand on this very polygon and not a duplicate.
    ZdiPolygon* ring = r.polygons[0];
    Result copy = r;
    EXPECT_EQ(copy.polygons, r.polygons);
    Result moved = std::move(r);
    EXPECT_TRUE(r.polygons.empty());
    EXPECT_EQ(moved.polygons[0], ring);
    Result assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.polygons.empty());
    // To itself, through a reference.
    Result& same = assigned;
    assigned = same;
    // The guard against self-assignment matters here: without it the source would be cleared after
    // the move, and the polygon lost.
    assigned = std::move(same);
    ASSERT_EQ(assigned.polygons.size(), 1u);
    EXPECT_EQ(assigned.status, gu::Success);
    // Frees the one polygon once. The copy still names it, which does no harm as results delete
    // nothing and it is not read again.
    freeAll(assigned.polygons);
}

} // namespace
