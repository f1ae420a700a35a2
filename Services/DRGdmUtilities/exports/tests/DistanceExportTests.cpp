// The exported snapping and distance functions, through the shared library alone; GEOS
// gives the distances, nearest points and crossings of straight geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "DRGdmDistanceExports.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"

namespace {

using calctest::arcPos;
using calctest::curve;
using calctest::line;
using calctest::lineOf;
using calctest::pos;
using calctest::pos3;

// GEOS's nearest point of a geometry to (x, y).
calctest::XY geosNearest(const calctest::Geos& geos, const GEOSGeometry* g, double x, double y)
{
    // The result serves as the reference for snapToFeature.
    auto p = geos.point(x, y);
    // The pair holds one point on each geometry in argument order. As g is passed first, index 0
    // is the point on g. The sequence belongs to the caller and has to be destroyed with the same
    // context.
    GEOSCoordSequence* pair = GEOSNearestPoints_r(geos.context(), g, p.get());
    double nx = 0, ny = 0;
    GEOSCoordSeq_getXY_r(geos.context(), pair, 0, &nx, &ny);
    GEOSCoordSeq_destroy_r(geos.context(), pair);
    return {nx, ny};
}

TEST(DistanceExports, PointsSegmentsAndShapesAgainstGeos)
{
    calctest::Geos geos;
    const std::vector<calctest::XY> pts = {{0, 0}, {10, 0}, {10, 10}, {3, 14}};
    auto reference = geos.line(pts);
    std::unique_ptr<ZdiPolyline> shape(line({{0, 0}, {10, 0}, {10, 10}, {3, 14}}));
    std::unique_ptr<ZdiPosition> a(pos(0, 0)), b(pos(10, 0));
    // The probes cover the different nearest places: (5, 3) is beside the first segment, (-3, -4)
    // lies before its start and is 5 from that vertex, (14, -3) is 5 from the corner (10, 0), (12,
    // 5) is 2 from the second segment, (4, 12) is near the sloping one, and (10, 0) is on a vertex
    // with distance 0.
    for (auto [x, y] : {calctest::XY{5, 3}, {-3, -4}, {14, -3}, {12, 5}, {4, 12}, {10, 0}}) {
        std::unique_ptr<ZdiPosition> p(pos(x, y));
        auto point = geos.point(x, y);
        EXPECT_NEAR(DRGDM::getDistance(p.get(), static_cast<ZdiShape*>(shape.get())),
                    geos.distance(point.get(), reference.get()), 1e-9) << x << "," << y;
        auto first = geos.line({pts[0], pts[1]});
        EXPECT_NEAR(DRGDM::getDistance(p.get(), a.get(), b.get()), geos.distance(point.get(), first.get()), 1e-9);
        // With 0.0 and false the longer form must measure the same straight segment as the short
        // one.
        EXPECT_NEAR(DRGDM::getDistance(p.get(), a.get(), b.get(), 0.0, false),
                    geos.distance(point.get(), first.get()), 1e-9);

        // Snapping onto the feature lands on GEOS's nearest point.
        auto f = calctest::feature({curve(line({{0, 0}, {10, 0}, {10, 10}, {3, 14}}))});
        int segment = -1;
        double outX = 0, outY = 0;
        ASSERT_EQ(DRGDM::snapToFeature(f.get(), x, y, segment, outX, outY), 0);
        // The reference line has the same four points as the feature's curve, so its nearest point
        // can be compared coordinate by coordinate.
        const auto [nx, ny] = geosNearest(geos, reference.get(), x, y);
        EXPECT_NEAR(outX, nx, 1e-9);
        EXPECT_NEAR(outY, ny, 1e-9);
    }
    std::unique_ptr<ZdiPosition> p(pos(3, 4));
    // From (3, 4) to (0, 0) the distance is the root of 9 + 16, exactly 5. The segment with equal
    // ends must give the same and not divide by its length of 0.
    EXPECT_EQ(DRGDM::getDistance(p.get(), a.get()), 5.0);
    EXPECT_EQ(DRGDM::getDistance(p.get(), a.get(), a.get()), 5.0) << "a segment of no length";
    // What null gives depends on the overload: 0 for a missing position, the largest double for a
    // segment without one end, -1 for a missing shape. The casts pick the overload.
    EXPECT_EQ(DRGDM::getDistance(p.get(), static_cast<ZdiPosition*>(nullptr)), 0.0);
    EXPECT_EQ(DRGDM::getDistance(p.get(), nullptr, b.get()), std::numeric_limits<double>::max());
    EXPECT_EQ(DRGDM::getDistance(p.get(), static_cast<ZdiShape*>(nullptr)), -1.0);

    std::unique_ptr<ZdiPosition> h1(pos3(0, 0, 5)), h2(pos3(1, 1, 7.5));
    // The heights 5 and 7.5 differ by 2.5. The point p was made without a height, and then the
    // difference is 0 rather than an error.
    EXPECT_EQ(DRGDM::getHeightDifference(h1.get(), h2.get()), 2.5);
    EXPECT_EQ(DRGDM::getHeightDifference(h1.get(), p.get()), 0.0);

    int segment = 0;
    // The outputs start at 7 so that the check can see them set to 0 when the feature is null.
    double outX = 7, outY = 7;
    EXPECT_EQ(DRGDM::snapToFeature(nullptr, 1, 1, segment, outX, outY), -1);
    EXPECT_EQ(std::make_pair(outX, outY), std::make_pair(0.0, 0.0));
    bool vertex = false;
    // This form answers with a double, and -1.0 stands for failure; the null output position is
    // accepted along with the null feature.
    EXPECT_EQ(DRGDM::snapToFeature(nullptr, p.get(), segment, vertex, nullptr), -1.0);
}

TEST(DistanceExports, DistanceToGeoObjects)
{
    // A 10 x 10 square boundary: inside at 2 from the nearest edge gives -2.
    auto f = calctest::feature({calctest::boundary({{curve(calctest::square(0, 0, 10)), false}})});
    std::unique_ptr<ZdiPosition> inside(pos(2, 5)), outside(pos(13, 5));
    // The sign tells the side: (2, 5) is inside and 2 from the edge x = 0, so -2; (13, 5) is
    // outside and 3 from the edge x = 10, so 3.
    EXPECT_NEAR(DRGDM::getDistance(static_cast<ZdiGeoObject*>(f.get()), inside.get(), nullptr), -2.0, 1e-9);
    EXPECT_NEAR(DRGDM::getDistance(static_cast<ZdiGeoObject*>(f.get()), outside.get(), nullptr), 3.0, 1e-9);
    auto empty = calctest::feature({});
    // A feature without geometry gives the fixed value 1e15, larger than the distances in use
    // here, so it loses a search for the smallest. A null object gives -2.
    EXPECT_EQ(DRGDM::getDistance(static_cast<ZdiGeoObject*>(empty.get()), inside.get(), nullptr), 1e15);
    EXPECT_EQ(DRGDM::getDistance(static_cast<ZdiGeoObject*>(nullptr), inside.get(), nullptr), -2.0);
}

TEST(DistanceExports, CrossingsOfSegmentsAgainstGeos)
{
    calctest::Geos geos;
    // Only segment A has heights, 10 at its start and 20 at its end.
    std::unique_ptr<ZdiPosition> a1(pos3(0, 0, 10)), a2(pos3(4, 4, 20)), b1(pos(0, 4)), b2(pos(1, 3));
    ZdiPosition3D result(0, 0, 0);
    // The lines cross at (2, 2), beyond segment B.
    ASSERT_TRUE(DRGDM::getCrossSolution(&result, a1.get(), a2.get(), 0, false, b1.get(), b2.get(), 0, false));
    // GEOS crosses real segments, not endless lines, so segment B is drawn on to (4, 0) here; from
    // (0, 4) to (1, 3) it would not reach (2, 2). The temporary lines live until the end of this
    // statement, which is long enough for the call. The crossing belongs to the caller and is
    // destroyed below.
    auto crossing = GEOSIntersection_r(geos.context(), geos.line({{0, 0}, {4, 4}}).get(), geos.line({{0, 4}, {4, 0}}).get());
    double gx = 0, gy = 0;
    GEOSGeomGetX_r(geos.context(), crossing, &gx);
    GEOSGeomGetY_r(geos.context(), crossing, &gy);
    GEOSGeom_destroy_r(geos.context(), crossing);
    EXPECT_NEAR(result.getX(), gx, 1e-9);
    EXPECT_NEAR(result.getY(), gy, 1e-9);
    // The crossing is halfway along A, so its height is 10 + 0.5 * (20 - 10) = 15. B has no
    // heights to add.
    EXPECT_NEAR(result.getZ(), 15.0, 1e-9);
    // Parallel lines do not cross.
    std::unique_ptr<ZdiPosition> c1(pos(0, 1)), c2(pos(4, 5));
    // The lines y = x and y = x + 1 have the same direction, so there is no solution; a missing
    // end position is refused in the same way.
    EXPECT_FALSE(DRGDM::getCrossSolution(&result, a1.get(), a2.get(), 0, false, c1.get(), c2.get(), 0, false));
    EXPECT_FALSE(DRGDM::getCrossSolution(&result, a1.get(), a2.get(), 0, false, c1.get(), nullptr, 0, false));

    // A line and a circle of radius 5 about (0, 0): the crossing nearer to the result's
    // position is taken.
    std::unique_ptr<ZdiPosition> l1(pos(-10, 3)), l2(pos(10, 3)), r1(pos(5, 0)), r2(pos(-5, 0));
    // At y = 3 the circle has x = 4 and x = -4, since 25 - 9 = 16. The result position is input as
    // well as output: starting at 3 picks 4, starting at -3 picks -4. A caller must therefore set
    // it before the call.
    for (double startX : {3.0, -3.0}) {
        ZdiPosition2D near(startX, 3);
        ASSERT_TRUE(DRGDM::getCrossSolution(&near, l1.get(), l2.get(), 0, false, r1.get(), r2.get(), 5.0, false));
        EXPECT_NEAR(near.getX(), startX > 0 ? 4.0 : -4.0, 1e-9);
        EXPECT_NEAR(near.getY(), 3.0, 1e-9);
    }
}

TEST(DistanceExports, SnappingOntoShapesAndSegments)
{
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {10, 0}, {10, 10}}));
    struct Case {
        long segment;
        double x;
        double y;
        int result;
        double outX;
        double outY;
    };
    // The foot of the perpendicular has to fall on the chosen segment. For segment 0, (4, 3) gives
    // (4, 0) and the start itself still counts, but (12, 3) falls past the end at x = 10. Three
    // positions make two segments, so 2 and -1 do not exist.
    for (const Case& c : {Case{0, 4, 3, 0, 4, 0}, Case{0, 0, 3, 0, 0, 0}, Case{0, 12, 3, -1, 12, 3},
                          Case{1, 7, 5, 0, 10, 5}, Case{2, 7, 5, -1, 7, 5}, Case{-1, 7, 5, -1, 7, 5}}) {
        // The outputs start at 0, so the failing cases prove that the input point is copied to
        // them.
        double outX = 0, outY = 0;
        EXPECT_EQ(DRGDM::snapToShape(l.get(), c.segment, c.x, c.y, outX, outY), c.result) << c.segment << " " << c.x;
        EXPECT_EQ(std::make_pair(outX, outY), std::make_pair(c.outX, c.outY)) << c.segment << " " << c.x;
    }
    double outX = 0, outY = 0;
    EXPECT_EQ(DRGDM::snapToShape(nullptr, 0, 1, 2, outX, outY), -1);
    // Without a shape the input point is also handed back, unlike snapToFeature, which sets its
    // outputs to 0 for a null feature.
    EXPECT_EQ(std::make_pair(outX, outY), std::make_pair(1.0, 2.0));

    std::unique_ptr<ZdiPosition> a(pos3(0, 0, 0)), b(pos3(10, 0, 10));
    ZdiPosition3D p(4, 3, 0);
    // The position is moved in place and gets its height from the segment: at x = 4 of 10, with
    // heights from 0 to 10, that is 4.
    ASSERT_TRUE(DRGDM::snapPosition(&p, a.get(), b.get(), 0.0, false));
    EXPECT_EQ(std::make_tuple(p.getX(), p.getY()), std::make_tuple(4.0, 0.0));
    EXPECT_NEAR(p.getZ(), 4.0, 1e-9);
    ZdiPosition2D beyond(12, 3);
    // The foot would be at x = 12, past the end at 10, so the answer is false and the position
    // keeps its place.
    EXPECT_FALSE(DRGDM::snapPosition(&beyond, a.get(), b.get(), 0.0, false));
    EXPECT_EQ(beyond.getX(), 12.0);
    EXPECT_FALSE(DRGDM::snapPosition(nullptr, a.get(), b.get(), 0.0, false));
}

TEST(DistanceExports, ClosestCompositesAndArcPolylines)
{
    ZdiGeodataSet set;
    set.addComposite(calctest::newFeature({curve(line({{0, 0}, {10, 0}}))}));
    set.addComposite(calctest::newFeature({curve(line({{0, 50}, {10, 50}}))}));
    set.addComposite(calctest::newFeature({curve(line({{0, 300}, {10, 300}}))}));
    std::unique_ptr<ZdiPosition> p(pos(5, 40));
    std::vector<unsigned> indices;
    // The features are 40, 10 and 260 away. The answer holds indices into the set, nearest first,
    // and the default search leaves out the one at 260.
    ASSERT_TRUE(DRGDM::findClosest(&set, p.get(), indices, nullptr));
    EXPECT_EQ(indices, (std::vector<unsigned>{1, 0}));
    // With a limit of 20 only the feature at 10 remains. The vector still held two indices, so its
    // old content is replaced, not added to.
    ASSERT_TRUE(DRGDM::findClosest(&set, p.get(), indices, 20.0, nullptr));
    EXPECT_EQ(indices, (std::vector<unsigned>{1}));

    // Half a circle of radius 5 from (0, 0) to (10, 0): every point at 5 from (5, 0).
    std::unique_ptr<ZdiPolyline> arcLine(lineOf({pos(0, 0), arcPos(10, 0, 5.0), pos(20, 0)}));
    ZdiPolyline* out = nullptr;
    // The last argument 0 gives the arc between the first two positions. The new polyline comes
    // back through out and belongs to the caller.
    ASSERT_TRUE(DRGDM::calculateArc(arcLine.get(), 0.0, 1.0, 1000, out, 0));
    std::unique_ptr<ZdiPolyline> owned(out);
    // Two points could be just the ends of the arc, which would pass the radius check without
    // showing any curve.
    ASSERT_GE(owned->numPositions(), 3);
    for (int i = 0; i < owned->numPositions(); ++i) {
        const ZdiPosition* q = owned->getPosition(static_cast<std::uint32_t>(i));
        EXPECT_NEAR(std::hypot(q->getX() - 5.0, q->getY()), 5.0, 1e-6);
    }
    ZdiPolyline* untouched = nullptr;
    // With 1 or 2 as the last argument there is no arc to give: the answer is false and the
    // pointer stays null, so nothing has to be deleted.
    EXPECT_FALSE(DRGDM::calculateArc(arcLine.get(), 0.0, 1.0, 1000, untouched, 1));
    EXPECT_FALSE(DRGDM::calculateArc(arcLine.get(), 0.0, 1.0, 1000, untouched, 2));
    EXPECT_EQ(untouched, nullptr);
}

TEST(DistanceExports, ClosestTellsPathsAndMultiPointsToTheCallersSet)
{
    // The path runs along the line of the first feature, which owns the curve.
    ZdiCurveSegment* shared = curve(line({{0, 0}, {10, 0}}));
    // The path in the second feature only refers to the curve, so the set must keep the first
    // feature for as long as the path is used.
    ZdiGeodataSet set;
    set.addComposite(calctest::newFeature({shared}));
    ZdiFeature* holder = calctest::newFeature({calctest::path({{shared, false}})});
    holder->setPersistentID(7);
    set.addComposite(holder);
    ZdiFeature* points = calctest::newFeature({new ZdiMultiPoint()});
    points->setPersistentID(8);
    set.addComposite(points);
    std::unique_ptr<ZdiPosition> p(pos(5, 1));
    std::vector<unsigned> indices;
    // Each overload gets its own conflict set, so that the messages of one call are not counted
    // for the other.
    ZdiConflictSet byDefault;
    ASSERT_TRUE(DRGDM::findClosest(&set, p.get(), indices, &byDefault));
    // Only the curve's own feature is answered, at index 0, though the path of the second feature
    // runs just as near.
    EXPECT_EQ(indices, (std::vector<unsigned>{0}));
    ZdiConflictSet withDistance;
    ASSERT_TRUE(DRGDM::findClosest(&set, p.get(), indices, 20.0, &withDistance));
    for (const ZdiConflictSet* conflicts : {&byDefault, &withDistance}) {
        // One message for the path and one for the multipoint, in the order of the set, each with
        // the id of its feature. The search goes on past both and still answers true.
        ASSERT_EQ(conflicts->numConflicts(), 2);
        EXPECT_EQ(conflicts->getConflict(0)->getDescription(),
                  "Feil ved find. Path er ikke implementert. Rutine DRGdmCalculate");
        EXPECT_EQ(conflicts->getConflict(0)->getFeatureId(), 7);
        EXPECT_EQ(conflicts->getConflict(1)->getFeatureId(), 8);
    }
    // Without a set the search still answers.
    ASSERT_TRUE(DRGDM::findClosest(&set, p.get(), indices, 20.0, nullptr));
    EXPECT_EQ(indices, (std::vector<unsigned>{0}));
}

TEST(DistanceExports, ClosestCurve3DAnswersTheWholeId)
{
    // Ids beyond 32 bits, and one whose low half reads negative.
    for (const std::int64_t id : {(std::int64_t{1} << 32) + 5, (std::int64_t{1} << 31) + 7, std::int64_t{-12}}) {
        ZdiGeodataSet set;
        ZdiFeature* f = calctest::newFeature({curve(calctest::line3({{0, 0, 0}, {10, 0, 0}}))});
        f->setPersistentID(id);
        set.addComposite(f);
        double vd = 0, vx = 0, vy = 0, vz = 0, sd = 0, sx = 0, sy = 0, sz = 0;
        // The id is the return value itself, so a negative one such as -12 is a valid answer and
        // not a failure.
        EXPECT_EQ(DRGDM::findClosestCurve3D(&set, 2, 5, -5, 3, 5, 5, 3, vd, vx, vy, vz, sd, sx, sy, sz), id);
        // The line from (5, -5, 3) to (5, 5, 3) passes over the curve at (5, 0, 0), 3 above it.
        EXPECT_NEAR(sd, 3.0, 1e-9);
    }
}

} // namespace
