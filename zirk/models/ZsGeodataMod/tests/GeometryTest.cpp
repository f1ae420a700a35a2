// Reference systems and geometry: reference counts across holders, copies and deletions;
// end points, connectedness and closedness of curves and boundaries; boxes of geometry.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "Tracked.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

namespace {

// Tests reference systems, points, curves, boundaries and surfaces, mostly through getRef(), the
// log of dead tracked objects and pointer comparison. Some holders share their parts and count
// references, such as paths with their curves and complex surfaces with their interiors; others
// clone them on copying, such as multi points and geometry surfaces. Many tests use an inner block
// so that holders die before the log is read. The helpers build curves from coordinate lists, and
// copy_persistentid_and_uuid removes the difference in identity where equal should judge content.
class GeodataGeometry : public testing::Test {
protected:
    // Tests share one log and reuse names such as "curve" and "shared", so old entries must go
    // first.
    void SetUp() override { trackedDeaths().clear(); }

    bool deleted(const std::string& name) const
    {
        for (const std::string& death : trackedDeaths()) {
            if (death == name)
                return true;
        }
        return false;
    }
};

// Positions are appended in list order, so the first and last pairs become the curve's ends. The
// caller gets a new polyline to hand on to an owner.
ZdiPolyline* line(std::initializer_list<std::pair<double, double>> xy)
{
    auto* polyline = new ZdiPolyline;
    for (const auto& [x, y] : xy)
        polyline->appendPosition(new ZdiPosition2D(x, y));
    return polyline;
}

// The segment has neither of its first two arguments set and takes over the polyline. Its count is
// 0 until a curve direction holds it.
ZdiCurveSegment* segment(std::initializer_list<std::pair<double, double>> xy)
{
    return new ZdiCurveSegment(nullptr, nullptr, line(xy));
}

TEST_F(GeodataGeometry, ReferenceSystemLivesWhileHeld)
{
    auto* srs = new Tracked<ZdiCoordinateReferenceSystem>("srs", 23);
    EXPECT_EQ(srs->getRef(), 0);
    {
        ZdiSinglePoint point(nullptr, srs, nullptr);
        EXPECT_EQ(srs->getRef(), 1);
        // Setting the same system again must neither add a reference nor drop the only one, which
        // would delete the system while the point still uses it.
        point.setSpatialReferenceSystem(srs);
        EXPECT_EQ(srs->getRef(), 1) << "setting the system already held";
        // A copied point shares the system, hence 2. Both points end with the block and the second
        // release deletes it.
        ZdiSinglePoint copy(point);
        EXPECT_EQ(copy.getSpatialReferenceSystem(), srs);
        EXPECT_EQ(srs->getRef(), 2);
    }
    EXPECT_TRUE(deleted("srs"));

    // A release at count 0 deletes nothing.
    auto* unheld = new Tracked<ZdiCoordinateReferenceSystem>("unheld", 1);
    // Deletion happens when a release brings the count from 1 to 0. Here it goes from 0 to -1, so
    // the object survives and the test has to delete it.
    unheld->release();
    EXPECT_EQ(unheld->getRef(), -1);
    EXPECT_FALSE(deleted("unheld"));
    delete unheld;
}

TEST_F(GeodataGeometry, ReferenceSystemsCompareByIdentity)
{
    ZdiCoordinateReferenceSystem a(23);
    ZdiCoordinateReferenceSystem b(23);
    // The base reference and the cast select the base class comparison, which looks at identity
    // and not at the coordinate system number.
    const ZdiSpatialReferenceSystem& base = a;
    EXPECT_FALSE(base.equal(static_cast<const ZdiSpatialReferenceSystem&>(b)));
    EXPECT_FALSE(a.equal(b));
    copy_persistentid_and_uuid(a, b);
    EXPECT_TRUE(base.equal(static_cast<const ZdiSpatialReferenceSystem&>(b)));
    EXPECT_TRUE(a.equal(b));
    // Now 23 stands against 25: the base comparison still says equal, the derived one does not.
    b.setCoordsys(25);
    EXPECT_TRUE(base.equal(static_cast<const ZdiSpatialReferenceSystem&>(b)));
    EXPECT_FALSE(a.equal(b));

    // Raises the count to 1 so that a copy taking the count along would show. The copy has no
    // holders yet and must start at 0.
    a.addRef();
    const ZdiCoordinateReferenceSystem copy(a);
    EXPECT_EQ(copy.getCoordsys(), 23);
    EXPECT_EQ(copy.getRef(), 0);
    EXPECT_NE(copy.getPersistentID(), a.getPersistentID());
}

TEST_F(GeodataGeometry, SinglePointsCompareIdentityAndFullPosition)
{
    // Both points hold this one object, so the reference system cannot be what makes them differ.
    auto* srs = new ZdiCoordinateReferenceSystem(1);
    ZdiSinglePoint a(nullptr, srs, new ZdiPosition3D(1, 2, 3));
    ZdiSinglePoint b(nullptr, srs, new ZdiPosition3D(1, 2, 3));
    EXPECT_FALSE(a.equal(b)) << "different identities";
    copy_persistentid_and_uuid(a, b);
    EXPECT_TRUE(a.equal(b));
    // x and y still match. The comparison has to reach the third coordinate, 3 against 4, although
    // the point holds its position through a general pointer.
    static_cast<ZdiPosition3D*>(b.getPosition())->setZ(4);
    EXPECT_FALSE(a.equal(b)) << "heights differ";

    // Reference systems that are distinct objects with the same code differ.
    ZdiSinglePoint c(nullptr, new ZdiCoordinateReferenceSystem(1), new ZdiPosition3D(1, 2, 3));
    copy_persistentid_and_uuid(a, c);
    EXPECT_FALSE(a.equal(c));
}

TEST_F(GeodataGeometry, MultiPointReleasesItsPoints)
{
    auto* shared = new Tracked<ZdiSinglePoint>("shared", nullptr, nullptr, new ZdiPosition2D(1, 1));
    auto* own = new Tracked<ZdiSinglePoint>("own", nullptr, nullptr, new ZdiPosition2D(5, 3));
    // Keeps shared alive after the multi point is gone, while own depends on the multi point
    // alone.
    shared->addRef(); // the caller keeps one
    {
        ZdiMultiPoint points;
        EXPECT_EQ(points.setPoint(zsAppend, shared), 0);
        EXPECT_EQ(shared->getRef(), 2);
        EXPECT_EQ(points.addPoint(own), 0);
        EXPECT_EQ(points.addPoint(nullptr), -1);
        // The point already stored at the index: -1, and it keeps its one reference.
        EXPECT_EQ(points.setPoint(1, own), -1);
        EXPECT_EQ(own->getRef(), 1);
        EXPECT_EQ(points.getPoint(1), own);
        // Index 2 is one past the last of two points. It throws, since appending takes zsAppend,
        // and no reference may have been taken by then.
        auto* outside = new ZdiSinglePoint;
        EXPECT_THROW(points.setPoint(2, outside), std::out_of_range);
        EXPECT_EQ(outside->getRef(), 0);
        delete outside;

        ZdiRectangle box;
        // The points (1, 1) and (5, 3) give x from 1 to 5 and an upper edge at 3.
        points.computeBbox(&box);
        EXPECT_EQ(box.getLowerLeft()->getX(), 1);
        EXPECT_EQ(box.getUpperRight()->getX(), 5);
        EXPECT_EQ(box.getUpperRight()->getY(), 3);

        // Copies are deep: the copy's points are clones.
        ZdiMultiPoint copy(points);
        EXPECT_NE(copy.getPoint(0), shared);
        EXPECT_EQ(shared->getRef(), 2);
    }
    // own had one reference, from the multi point, and falls to 0 there. shared goes from 2 to 1.
    EXPECT_TRUE(deleted("own"));
    EXPECT_FALSE(deleted("shared")) << "a point still held by the caller survives";
    EXPECT_EQ(shared->getRef(), 1);
    shared->release();
    EXPECT_TRUE(deleted("shared"));
}

TEST_F(GeodataGeometry, CurveSegmentEndPointsAndClosedness)
{
    ZdiCurveSegment empty;
    EXPECT_TRUE(empty.isConnected());
    EXPECT_TRUE(empty.isClosed()) << "neither end has a position";
    EXPECT_EQ(empty.getStartPoint().getPosition(), nullptr);

    // Closed means that the first and last positions are equal, whatever lies between: here both
    // are (0, 0).
    ZdiCurveSegment ring(nullptr, nullptr, line({{0, 0}, {1, 0}, {0, 0}}));
    EXPECT_TRUE(ring.isClosed());
    ZdiCurveSegment open(nullptr, nullptr, line({{0, 0}, {1, 0}}));
    EXPECT_FALSE(open.isClosed());
    // With a single position the start and end are the same, so the segment counts as closed.
    ZdiCurveSegment single(nullptr, nullptr, line({{3, 3}}));
    EXPECT_TRUE(single.isClosed());
    // A new spline has no positions. Two missing ends count as equal, just as in the empty
    // segment.
    ZdiCurveSegment spline(nullptr, nullptr, new ZdiSpline);
    EXPECT_TRUE(spline.isClosed());
    // The arc's ends lie apart, at (0, 0) and (2, 0), so it is open.
    ZdiCurveSegment half(nullptr, nullptr, new ZdiArc(1, false, new ZdiPosition2D(0, 0),
                                                      new ZdiPosition2D(2, 0)));
    EXPECT_FALSE(half.isClosed());

    // End points are copies; the shape stays as it was.
    const ZdiSinglePoint first = open.getStartPoint();
    const ZdiSinglePoint again = open.getStartPoint();
    // Stops the test before the next lines follow a null position, which a segment without
    // positions would give.
    ASSERT_NE(first.getPosition(), nullptr);
    EXPECT_NE(first.getPosition(), open.getShape()->getStartPosition());
    EXPECT_TRUE(first.getPosition()->equalConcrete(*again.getPosition()));
    // Asking for end points must not add to or take from the polyline, which still has its two
    // positions.
    EXPECT_EQ(static_cast<ZdiPolyline*>(open.getShape())->numPositions(), 2);
    EXPECT_EQ(open.getEndPoint().getPosition()->getX(), 1);
}

TEST_F(GeodataGeometry, CurveSegmentsCompareTheirShapesByValue)
{
    ZdiCurveSegment a(nullptr, nullptr, line({{0, 0}, {1, 0}}));
    ZdiCurveSegment b(nullptr, nullptr, line({{0, 0}, {1, 1}}));
    copy_persistentid_and_uuid(a, b);
    EXPECT_FALSE(a.equal(b)) << "two polylines with different positions";
    // A new polyline with the same coordinates makes the segments equal, so shapes are compared by
    // their values and not by address.
    b.setShape(line({{0, 0}, {1, 0}}));
    EXPECT_TRUE(a.equal(b));
    // One shape is missing now. Both directions are tried because the null is once on the left
    // side and once on the right.
    b.setShape(nullptr);
    EXPECT_FALSE(a.equal(b));
    EXPECT_FALSE(b.equal(a));
}

TEST_F(GeodataGeometry, PathConnectednessFollowsStoredDirections)
{
    ZdiPath path;
    EXPECT_TRUE(path.isConnected());
    EXPECT_TRUE(path.isClosed());
    // Connected means that each curve ends where the next one starts: the first ends at (1, 0) and
    // the second starts there. The path runs from x = 0 to x = 2 and so is not closed.
    path.appendCurve(new ZdiCurveDirection(false, segment({{0, 0}, {1, 0}})));
    path.appendCurve(new ZdiCurveDirection(false, segment({{1, 0}, {2, 0}})));
    EXPECT_TRUE(path.isConnected());
    EXPECT_FALSE(path.isClosed());
    EXPECT_EQ(path.getStartPoint().getPosition()->getX(), 0);
    EXPECT_EQ(path.getEndPoint().getPosition()->getX(), 2);

    // Reversed second curve: not connected whatever its flag says.
    ZdiPath reversed;
    reversed.appendCurve(new ZdiCurveDirection(false, segment({{0, 0}, {1, 0}})));
    // The flag does not swap the ends. The stored start (2, 0) is compared with the previous end
    // (1, 0), and the chain breaks.
    reversed.appendCurve(new ZdiCurveDirection(true, segment({{2, 0}, {1, 0}})));
    EXPECT_FALSE(reversed.isConnected());

    // A direction without a curve breaks the chain.
    path.insertCurve(1, new ZdiCurveDirection);
    EXPECT_FALSE(path.isConnected());
    path.removeCurve(1);
    EXPECT_TRUE(path.isConnected());
    ZdiCurveDirection outside;
    // With two curves the index may go up to 2, where the curve is added at the end. The exception
    // has to come before the path takes the pointer, as outside lives on the stack.
    EXPECT_THROW(path.insertCurve(3, &outside), std::out_of_range);
    // The index is checked before the pointer, so a bad index throws even with null. A null at a
    // valid index, as in the next call, is ignored and the path keeps two curves.
    EXPECT_THROW(path.insertCurve(-2, nullptr), std::out_of_range);
    path.insertCurve(2, nullptr);
    EXPECT_EQ(path.numCurves(), 2);

    // Closing the ring.
    path.insertCurve(-1, new ZdiCurveDirection(false, segment({{2, 0}, {0, 0}})));
    // Index -1 appended the curve. The ends now run (0, 0), (1, 0), (2, 0) and back to (0, 0).
    EXPECT_TRUE(path.isClosed());
    ZdiRectangle box;
    path.computeBbox(&box);
    EXPECT_EQ(box.getUpperRight()->getX(), 2);
}

TEST_F(GeodataGeometry, PathCopiesShareTheirCurves)
{
    auto* curve = new Tracked<ZdiCurveSegment>("curve", nullptr, nullptr, line({{0, 0}, {1, 0}}));
    {
        ZdiPath path;
        path.appendCurve(new ZdiCurveDirection(true, curve));
        EXPECT_EQ(curve->getRef(), 1);
        // The copy gets its own direction objects, but these point to the same curve, which takes
        // one more reference per path.
        ZdiPath copy(path);
        EXPECT_EQ(curve->getRef(), 2);
        ZdiPath target;
        target = path;
        EXPECT_EQ(curve->getRef(), 3);
        EXPECT_EQ(target.getCurve(0)->getCurve(), curve);
        EXPECT_NE(target.getCurve(0), path.getCurve(0));
        // The direction flag is carried over along with the curve.
        EXPECT_TRUE(target.getCurve(0)->isSigned());

        // Clearing one path gives back its own reference, from 3 to 2, and must not delete a curve
        // that two other paths use.
        path.clearCurves();
        EXPECT_EQ(curve->getRef(), 2);
        EXPECT_FALSE(deleted("curve"));
    }
    EXPECT_TRUE(deleted("curve"));
}

TEST_F(GeodataGeometry, CurveDirectionHoldsItsCurve)
{
    auto* curve = new Tracked<ZdiCurveSegment>("curve", nullptr, nullptr, line({{0, 0}}));
    ZdiCurveDirection direction(false, curve);
    // Releasing the old curve before taking the new one would bring the count from 1 to 0 and
    // delete the very curve being set.
    direction.setCurve(curve);
    EXPECT_EQ(curve->getRef(), 1);
    {
        ZdiCurveDirection copy(direction);
        EXPECT_EQ(curve->getRef(), 2);
        EXPECT_FALSE(copy.equal(direction)) << "a new identity";
        copy_persistentid_and_uuid(direction, copy);
        EXPECT_TRUE(copy.equal(direction));
        // Identity and curve are the same in both, so the flag alone makes them differ.
        copy.setSigned(true);
        EXPECT_FALSE(copy.equal(direction));
    }
    // The copy has already given back its reference, so dropping this last one deletes the curve.
    direction.setCurve(nullptr);
    EXPECT_TRUE(deleted("curve"));
}

// Each inner list becomes one curve whose flag is false. The boundary is allocated on the heap and
// the caller must delete it.
ZdiBoundary* ring(std::initializer_list<std::initializer_list<std::pair<double, double>>> curves)
{
    auto* boundary = new ZdiBoundary;
    for (auto xy : curves)
        boundary->appendCurve(new ZdiCurveDirection(false, segment(xy)));
    return boundary;
}

TEST_F(GeodataGeometry, BoundaryClosedness)
{
    struct Row {
        ZdiBoundary* boundary;
        bool connected;
        bool closed;
    };
    // The third row is one open curve: connected, as there is no joint to break, but it ends at
    // (0, 1). In the fourth, the first curve ends at (1, 0) and the next starts at (0, 0), so it
    // is neither connected nor closed.
    const Row rows[] = {
        {ring({}), true, true},
        {ring({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}), true, true},
        {ring({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}), true, false},
        {ring({{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}}), false, false},
        {ring({{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}}), true, true},
        {ring({{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}}), true, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.boundary->isConnected(), row.connected) << row.boundary->numCurves();
        EXPECT_EQ(row.boundary->isClosed(), row.closed) << row.boundary->numCurves();
        // The rows hold bare pointers, so each boundary is deleted once its checks are done.
        delete row.boundary;
    }

    // A ring of one curve without positions is not closed (a segment alone would be).
    ZdiBoundary spline;
    spline.appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, new ZdiSpline)));
    // A single curve has no neighbour to fail against, so the boundary is connected even without
    // positions.
    EXPECT_TRUE(spline.isConnected());
    EXPECT_FALSE(spline.isClosed());
}

TEST_F(GeodataGeometry, BoundariesCompareInRingOrder)
{
    auto* first = segment({{0, 0}, {1, 0}});
    auto* second = segment({{1, 0}, {0, 0}});
    ZdiBoundary a;
    auto* a1 = new ZdiCurveDirection(false, first);
    auto* a2 = new ZdiCurveDirection(false, second);
    a.appendCurve(a1);
    a.appendCurve(a2);
    ZdiBoundary b;
    auto* b1 = new ZdiCurveDirection(false, second);
    auto* b2 = new ZdiCurveDirection(false, first);
    // The directions are matched crosswise, b1 with a2 and b2 with a1, so that each has an equal
    // partner and the order is the only difference.
    copy_persistentid_and_uuid(*a2, *b1);
    copy_persistentid_and_uuid(*a1, *b2);
    b.appendCurve(b1);
    b.appendCurve(b2);
    copy_persistentid_and_uuid(a, b);
    EXPECT_FALSE(a.equal(b)) << "the same ring from another starting curve";
    // Swaps the stored pointers directly, which changes the order without creating or deleting a
    // direction.
    std::swap(b.curves()[0], b.curves()[1]);
    EXPECT_TRUE(a.equal(b));
}

TEST_F(GeodataGeometry, ComplexSurfaceSharesItsParts)
{
    auto* exterior = new Tracked<ZdiGeometrySurface>(
        "exterior", nullptr, nullptr, new ZdiPolygon(line({{0, 0}, {10, 0}, {10, 5}, {0, 0}})));
    auto* hole = new Tracked<ZdiGeometrySurface>(
        "hole", nullptr, nullptr, new ZdiCircle(1, new ZdiPosition2D(50, 50)));
    {
        ZdiComplexSurface surface(nullptr, nullptr, exterior);
        EXPECT_EQ(surface.setInterior(zsAppend, hole), 0);
        EXPECT_EQ(hole->getRef(), 1);
        // Setting the interior already stored succeeds with 0, where ZdiMultiPoint gives -1 for
        // the same case. In both, the count stays 1.
        EXPECT_EQ(surface.setInterior(0, hole), 0);
        EXPECT_EQ(hole->getRef(), 1);
        // One interior means that index 1 is out of range. The count checked next shows that the
        // failed call left no reference behind.
        EXPECT_THROW(surface.setInterior(1, hole), std::out_of_range);
        EXPECT_EQ(hole->getRef(), 1);

        // The exterior's box; the interior (here outside it) does not count.
        ZdiRectangle box;
        // The polygon gives 0 to 10 and a top of 5. The hole near (50, 50) would push the box far
        // beyond that if it counted.
        surface.computeBbox(&box);
        EXPECT_EQ(box.getLowerLeft()->getX(), 0);
        EXPECT_EQ(box.getUpperRight()->getX(), 10);
        EXPECT_EQ(box.getUpperRight()->getY(), 5);

        ZdiComplexSurface other;
        // Assignment shares the exterior and the hole instead of cloning them, so each gets a
        // second reference.
        other = surface;
        EXPECT_EQ(exterior->getRef(), 2);
        EXPECT_EQ(hole->getRef(), 2);
        EXPECT_EQ(other.getExterior(), exterior);

        // The count of hole falls from 2 to 1 here, and to 0 when the other surface drops it.
        surface.removeInterior(0);
        EXPECT_FALSE(deleted("hole"));
        other.removeInterior(0);
        EXPECT_TRUE(deleted("hole"));
    }
    EXPECT_TRUE(deleted("exterior"));
}

TEST_F(GeodataGeometry, ComplexSurfacesCompareTheirPartsByValue)
{
    auto* ext = new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(1, new ZdiPosition2D(0, 0)));
    auto* other = new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(2, new ZdiPosition2D(0, 0)));
    // Gives the two exteriors the same identity, so that only their circles, built with 1 and 2,
    // can tell the surfaces apart.
    copy_persistentid_and_uuid(*ext, *other);
    ZdiComplexSurface a(nullptr, nullptr, ext);
    ZdiComplexSurface b(nullptr, nullptr, other);
    copy_persistentid_and_uuid(a, b);
    EXPECT_FALSE(a.equal(b)) << "exteriors with the same identity but different circles";
    // Both surfaces now hold the same exterior object, which is counted once for each.
    b.setExterior(ext);
    EXPECT_TRUE(a.equal(b));
}

TEST_F(GeodataGeometry, GeometrySurfaceOwnsItsShape)
{
    ZdiGeometrySurface surface(nullptr, nullptr, new Tracked<ZdiCircle>("circle", 1.0, nullptr));
    ZdiGeometrySurface copy(surface);
    // The shape has one owner, so a copied surface needs a clone. Sharing it would have both
    // surfaces delete the same circle.
    EXPECT_NE(copy.getShape(), surface.getShape());
    surface.setShape(new ZdiRectangle);
    // The replaced circle dies at once. The copy is still alive with its own shape, so the log
    // holds a single entry.
    EXPECT_EQ(trackedDeaths(), std::vector<std::string>{"circle"});
}

} // namespace
