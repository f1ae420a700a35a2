// The walks over shapes and spatials, and the measures gathered on them.
#include "DRGdmIterate.h"
#include "DRGdmShapeMethods.h"
#include "DRGdmSpatialMethods.h"
#include "TestModel.h"
#include "hgPoint2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace calctest;

namespace {

// Records every shape offered as "Class(x)" for positions, "Class" otherwise, and
// answers true for the offers listed in stopAt (counted from 0).
class Recorder : public DRGdmIterateShapeMethodInterface {
public:
    bool apply(ZdiShape* shape) override
    {
        std::string s = shape == nullptr ? "null" : shape->type_str();
        // A position replaces its class name by its x, cut to a whole number, so the tests give
        // positions whole and mostly distinct x values to make the order readable.
        if (auto* p = dynamic_cast<ZdiPosition*>(shape))
            s = "P" + std::to_string(static_cast<int>(p->getX()));
        seen.push_back(s);
        // The shape is recorded before the answer is given, so size - 1 is the index of the
        // present offer, and the offer that stops a walk is itself the last entry in seen.
        return stopAt.count(static_cast<int>(seen.size()) - 1) > 0;
    }
    virtual ~Recorder() = default;
    std::vector<std::string> seen;
    std::set<int> stopAt;
};

// Stops by object identity instead of by count. The object is recorded first, so it must not be
// null, and with stopOn left null the answer stays false.
class SpatialRecorder : public DRGdmIterateSpatialMethodInterface {
public:
    bool apply(ZdiGeoObject* object) override
    {
        seen.push_back(object->type_str());
        return stopOn == object;
    }
    virtual ~SpatialRecorder() = default;
    std::vector<std::string> seen;
    ZdiGeoObject* stopOn = nullptr;
};

using Seen = std::vector<std::string>;

} // namespace

TEST(IterateShape, PolylineForwardReverseAndStop)
{
    std::unique_ptr<ZdiPolyline> l(line({{0, 0}, {1, 0}, {2, 0}}));
    Recorder r;
    DRGdmIterateShape walk(&r);
    // Reversing turns only the positions; the polyline itself is still offered first.
    EXPECT_FALSE(walk.iterate(l.get(), true));
    EXPECT_EQ(r.seen, (Seen{"Polyline", "P2", "P1", "P0"}));

    Recorder stop;
    stop.stopAt = {2}; // position 1 in reverse order
    DRGdmIterateShape walk2(&stop);
    // A stop at a position cuts off the remaining positions, yet iterate answers false. Only the
    // stop at the polyline itself, tested next, is reported as true.
    EXPECT_FALSE(walk2.iterate(l.get(), true));
    EXPECT_EQ(stop.seen, (Seen{"Polyline", "P2", "P1"}));

    Recorder whole;
    whole.stopAt = {0};
    DRGdmIterateShape walk3(&whole);
    EXPECT_TRUE(walk3.iterate(l.get(), false));
    EXPECT_EQ(whole.seen, (Seen{"Polyline"}));
    // A null shape is answered like a stop, with true, although the spatial walk answers false for
    // a null feature.
    EXPECT_TRUE(walk3.iterate(nullptr, false));
}

TEST(IterateShape, PolygonRectangleCircleAndArcs)
{
    std::unique_ptr<ZdiPolygon> polygon(new ZdiPolygon(line({{0, 0}, {1, 0}, {2, 0}})));
    ZdiRectangle rect(pos(0, 0), pos(1, 0), pos(2, 0), pos(3, 0));
    ZdiCircle circle(2.0, pos(5, 5));
    ZdiArc arc(pos(0, 0), pos(1, 1), pos(2, 0));
    ZdiArc open(pos(0, 0), pos(1, 1), nullptr);

    // The direction has no effect on these three shapes: the expected list is the same for both
    // values, and the polyline inside the polygon runs forward even when reverse is true.
    for (bool reverse : {false, true}) {
        Recorder r;
        DRGdmIterateShape walk(&r);
        EXPECT_FALSE(walk.iterate(polygon.get(), reverse));
        EXPECT_FALSE(walk.iterate(&rect, reverse));
        EXPECT_FALSE(walk.iterate(&circle, reverse));
        EXPECT_EQ(r.seen, (Seen{"Polygon", "Polyline", "P0", "P1", "P2", "Rectangle", "P0", "P1",
                                "P2", "P3", "Circle", "P5"}));
    }
    Recorder r;
    DRGdmIterateShape walk(&r);
    // Reversed, the arc offers its end before its start. The middle position P1 is not offered at
    // all.
    EXPECT_FALSE(walk.iterate(&arc, true));
    // Without its third position the arc is still offered itself, but none of its positions are,
    // and the walk answers true.
    EXPECT_TRUE(walk.iterate(&open, false));
    EXPECT_EQ(r.seen, (Seen{"Arc", "P2", "P0", "Arc"}));
}

TEST(IterateSpatial, WalkOrderSignsAndStops)
{
    // Each position has its own x, so the recorded list shows both which curve was walked and in
    // which direction. c1 is referred to as signed and therefore comes out as 3, 2, 1.
    ZdiCurveSegment* c1 = curve(line({{1, 0}, {2, 0}, {3, 0}}));
    ZdiCurveSegment* c2 = curve(line({{4, 0}, {5, 0}}));
    ZdiBoundary* ring = boundary({{c1, true}, {c2, false}});
    ZdiSinglePoint* pt = point(9, 9);
    std::unique_ptr<ZdiFeature> f = feature({pt, ring});
    // The part lives on the stack, so the feature must not take ownership of what addComposition
    // is given.
    ZdiFeature part;
    f->addComposition(&part);

    Recorder shapes;
    DRGdmIterateShape shapeWalk(&shapes);
    SpatialRecorder spatials;
    DRGdmIterateSpatial walk(&spatials, &shapeWalk);
    EXPECT_FALSE(walk.iterate(f.get(), false));
    // The walk goes depth first: the feature, its spatials in order, the curves below the
    // boundary, and the compositions last. The second "Feature" is the empty part.
    EXPECT_EQ(spatials.seen, (Seen{"Feature", "SinglePoint", "Boundary", "CurveSegment",
                                   "CurveSegment", "Feature"}));
    EXPECT_EQ(shapes.seen, (Seen{"P9", "Polyline", "P3", "P2", "P1", "Polyline", "P4", "P5"}))
        << "a single point offers its position once as the shape, a signed curve last to first";

    // Stopping at the feature's second spatial ends everything.
    SpatialRecorder stopping;
    // The boundary is offered before its curves, so stopping there means that neither the curves
    // nor the part are reached. The stop also becomes the answer of the whole walk.
    stopping.stopOn = ring;
    DRGdmIterateShape quiet;
    DRGdmIterateSpatial walk2(&stopping, &quiet);
    EXPECT_TRUE(walk2.iterate(f.get(), false));
    EXPECT_EQ(stopping.seen, (Seen{"Feature", "SinglePoint", "Boundary"}));
    EXPECT_FALSE(walk2.iterate(nullptr, false));
}

TEST(IterateSpatial, RingOfCompositionsEnds)
{
    // a holds b, b holds a and c; c is shared, not a ring, and is walked each time met.
    std::unique_ptr<ZdiFeature> a = feature({point(1, 0)});
    std::unique_ptr<ZdiFeature> b = feature({point(2, 0)});
    std::unique_ptr<ZdiFeature> c = feature({point(3, 0)});
    a->addComposition(b.get());
    a->addComposition(c.get());
    // This closes the ring. A walk that followed each composition without remembering where it
    // came from would never end here.
    b->addComposition(a.get());
    b->addComposition(c.get());
    Recorder shapes;
    DRGdmIterateShape shapeWalk(&shapes);
    SpatialRecorder spatials;
    DRGdmIterateSpatial walk(&spatials, &shapeWalk);
    EXPECT_FALSE(walk.iterate(a.get(), false));
    // From a: P1, then b with P2. Inside b the way back to a is skipped and c gives P3, and then
    // a's own reference to c gives P3 again.
    EXPECT_EQ(shapes.seen, (Seen{"P1", "P2", "P3", "P3"}));
    // Four features (a, b, c, c) and one point for each. The skipped return to a is not offered,
    // otherwise there would be more.
    EXPECT_EQ(spatials.seen.size(), 8u);
    // The walker is ready for the next walk, from another start.
    shapes.seen.clear();
    // Starting at b must offer a again, so whatever the first walk remembered about visited
    // features may not survive it.
    EXPECT_FALSE(walk.iterate(b.get(), false));
    EXPECT_EQ(shapes.seen, (Seen{"P2", "P1", "P3", "P3"}));
    // The surface test has to come to an end on the ring as well, here without finding a surface.
    EXPECT_FALSE(DRGdmIterateSpatial::isSurface(a.get()));
}

TEST(IterateSpatial, ComplexSurfaceExteriorStopIsIgnored)
{
    ZdiGeometrySurface* exterior = polygonSurface({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    ZdiGeometrySurface* hole = polygonSurface({{1, 1}, {2, 1}, {2, 2}, {1, 1}});
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, exterior);
    complex->addInterior(hole);
    std::unique_ptr<ZdiFeature> f = feature({complex});
    SpatialRecorder r;
    // The same kind of stop at a spatial directly in a feature ends the walk. At the exterior of a
    // complex surface it is dropped: the interior is still offered and the answer is false.
    r.stopOn = exterior;
    DRGdmIterateShape quiet;
    DRGdmIterateSpatial walk(&r, &quiet);
    EXPECT_FALSE(walk.iterate(f.get(), false));
    EXPECT_EQ(r.seen, (Seen{"Feature", "ComplexSurface", "GeometrySurface", "GeometrySurface"}));
}

TEST(ShapeMeasures, PositionCountsAndHeights)
{
    std::unique_ptr<ZdiFeature> f = feature(
        {curve(line({{0, 0}, {1, 0}, {2, 0}, {3, 0}})), curve(new ZdiArc(pos(0, 0), pos(1, 1), pos(2, 0))),
         new ZdiGeometrySurface(nullptr, nullptr, new ZdiRectangle(pos(0, 0), nullptr, pos(1, 1), nullptr))});
    // Counting only the positions passed in would give 4 + 3 + 2 = 9. The 11 comes from counting
    // the rectangle's two null corners as well.
    EXPECT_EQ(DRGdmIterateSpatial::numPositions(f.get()), 11);
    std::unique_ptr<ZdiSinglePoint> pt(point(1, 1));
    EXPECT_EQ(DRGdmIterateSpatial::numPositions(pt.get()), 1);
    std::unique_ptr<ZdiGeometrySurface> circle(new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(2, pos(0, 0))));
    EXPECT_EQ(DRGdmIterateSpatial::numPositions(circle.get()), 1);
    EXPECT_EQ(DRGdmIterateSpatial::numPositions(nullptr), 0);

    std::unique_ptr<ZdiCurveSegment> c(curve(line3({{0, 0, 12.5}, {1, 0, -89999}, {2, 0, -90000}})));
    // The inner pair is highest, then lowest. A height of -90000 counts as no height and is left
    // out, while -89999 is still a real one and becomes the lowest.
    EXPECT_EQ(DRGdmIterateSpatial::getHeight(c.get()), std::make_pair(true, std::make_pair(12.5, -89999.0)));
    std::unique_ptr<ZdiCurveSegment> flat(curve(line({{0, 0}, {1, 0}})));
    // Without any height the limits keep their starting values, with the highest below the lowest,
    // so a caller must look at the flag before using them.
    EXPECT_EQ(DRGdmIterateSpatial::getHeight(flat.get()),
              std::make_pair(false, std::make_pair(-1000000.0, 1000000.0)));
}

TEST(ShapeMeasures, BoundingBoxes)
{
    ZdiPosition3D lo;
    ZdiPosition3D hi;
    std::unique_ptr<ZdiGeometrySurface> circle(new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(2, pos(10, 20))));
    DRGDM::computeBoundingBox(circle.get(), lo, hi);
    // The box reaches one radius out from the centre: 10 - 2 = 8 to 12 in x and 20 - 2 = 18 to 22
    // in y. Plane positions leave both z values at -90000, the value getHeight treats as no
    // height.
    EXPECT_EQ((std::vector<double>{lo.getX(), lo.getY(), lo.getZ(), hi.getX(), hi.getY(), hi.getZ()}),
              (std::vector<double>{8, 18, -90000, 12, 22, -90000}));

    // A half circle of radius 10 over the chord from (-10, 0) to (10, 0), bulging up
    // (a positive radius turns clockwise).
    std::unique_ptr<ZdiCurveSegment> half(curve(lineOf({pos(-10, 0), arcPos(10, 0, 10)})));
    DRGDM::computeBoundingBox(half.get(), lo, hi);
    EXPECT_NEAR(hi.getX() - lo.getX(), 20, 1e-9);
    // Both positions have y = 0, so a box made from the positions alone would have no height. The
    // 10 comes from the bulge of the arc.
    EXPECT_NEAR(hi.getY() - lo.getY(), 10, 1e-6);

    // The same curve through a signed boundary reference gives the same box.
    ZdiCurveSegment* shared = curve(lineOf({pos(-10, 0), arcPos(10, 0, 10)}));
    std::unique_ptr<ZdiFeature> surface = feature({boundary({{shared, true}})});
    ZdiPosition3D lo2;
    ZdiPosition3D hi2;
    DRGDM::computeBoundingBox(surface.get(), lo2, hi2);
    // Compared exactly, since walking the curve backwards must not even change the rounding.
    EXPECT_EQ(lo2.getX(), lo.getX());
    EXPECT_EQ(hi2.getY(), hi.getY());

    std::unique_ptr<ZdiCurveSegment> heights(curve(line3({{0, 0, 5}, {1, 1, 3}, {2, 0, 9}})));
    DRGDM::computeBoundingBox(heights.get(), lo, hi);
    // The z limits are gathered over all positions on their own: the lowest comes from the middle
    // position and the highest from the last.
    EXPECT_EQ(lo.getZ(), 3);
    EXPECT_EQ(hi.getZ(), 9);

    DRGDM::computeBoundingBox(nullptr, lo, hi);
    // A null spatial resets the corners instead of keeping the box from the call before. The lower
    // corner ends up above the upper one, which is how an empty box can be told from a real one.
    EXPECT_EQ(lo.getX(), 1.7976931348623157e308);
    EXPECT_EQ(hi.getY(), -1.7976931348623157e308);
}

TEST(ShapeMeasures, ClosestPositionAndPlanePoints)
{
    std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {2, 0}, {4, 0}})));
    ZdiPosition2D target(1, 0);
    double d = 0;
    ZdiPosition* p = DRGdmIterateSpatial::getClosestPosition(c.get(), &target, d);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getX(), 0) << "the first of two equally near positions";
    EXPECT_EQ(d, 1);
    ZdiPosition2D far(1e9, 0);
    // The search starts from a limit of 100000000. The nearest position is about 1e9 away, so
    // nothing is found and d holds the limit, not a distance.
    EXPECT_EQ(DRGdmIterateSpatial::getClosestPosition(c.get(), &far, d), nullptr);
    EXPECT_EQ(d, 100000000);

    ZdiCurveSegment* shared = curve(line({{0, 0}, {1, 0}, {2, 0}}));
    std::unique_ptr<ZdiBoundary> ring(boundary({{shared, true}}));
    auto points = DRGdmIterateSpatial::getHgPoints(ring.get());
    ASSERT_EQ(points->size(), 3u);
    // The reference is signed, so the points come out from the last to the first and begin at x =
    // 2.
    EXPECT_EQ((*points)[0].x, 2);
    // A null spatial gives an empty list, not a null pointer, so the result can be used without a
    // test.
    EXPECT_EQ(DRGdmIterateSpatial::getHgPoints(nullptr)->size(), 0u);
}

// Lengths: plane, 3D and up to a stop position.
struct LengthCase {
    const char* name;
    double stopX;
    double stopY;
    double expected;
};

TEST(ShapeLengths, PlaneAndStop)
{
    std::unique_ptr<ZdiFeature> f = feature({curve(line({{0, 0}, {3, 4}, {3, 10}}))});
    // The segments are 5 (a 3-4-5 triangle) and 6 long.
    EXPECT_DOUBLE_EQ(DRGDM::getLength(f.get()), 11);
    // The stop (3, 7) lies 3 up the second segment: 5 + 3 = 8. A stop within about 0.001 of the
    // line counts as on it; at 0.0012 it is ignored and the full length of 11 is returned, with no
    // sign that the stop was missed.
    const LengthCase cases[] = {
        {"on the second segment", 3, 7, 8},
        {"0.001 beside it", 3.001, 7, 8},
        {"0.0012 beside it", 3.0012, 7, 11},
        {"far away", 100, 100, 11},
    };
    for (const LengthCase& c : cases) {
        ZdiPosition2D stop(c.stopX, c.stopY);
        EXPECT_NEAR(DRGDM::getLength(f.get(), &stop), c.expected, 1e-6) << c.name;
    }
    EXPECT_EQ(DRGDM::getLength(nullptr), 0);
    EXPECT_EQ(DRGDM::getLength3D(nullptr), 0);
    EXPECT_EQ(DRGDM::getLength(nullptr, nullptr), 0);

    // Two curves, the stop position on the second: all of the first and a part of the second.
    std::unique_ptr<ZdiFeature> two = feature({curve(line({{0, 0}, {10, 0}})), curve(line({{0, 5}, {10, 5}}))});
    ZdiPosition2D stop(4, 5);
    // 10 for the whole first curve and 4 along the second.
    EXPECT_DOUBLE_EQ(DRGDM::getLength(two.get(), &stop), 14);

    std::unique_ptr<ZdiFeature> pt = feature({point(1, 1), polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}})});
    // Neither a point nor the outline of a polygon surface adds length, whereas a circle surface
    // gives its circumference in the next test.
    EXPECT_EQ(DRGDM::getLength(pt.get()), 0);
}

TEST(ShapeLengths, ArcsAnd3D)
{
    // A quarter circle of radius 10 marked on the second position.
    std::unique_ptr<ZdiCurveSegment> quarter(curve(lineOf({pos(10, 0), arcPos(0, 10, 10)})));
    // The radius on a position describes the arc leading to it from the position before. A quarter
    // of 2 * pi * 10 is 5 * pi.
    EXPECT_NEAR(DRGDM::getLength(quarter.get()), 5 * M_PI, 1e-9);
    std::unique_ptr<ZdiCurveSegment> arc(curve(new ZdiArc(-10.0, false, pos(10, 0), pos(0, 10))));
    // The sign of a radius gives the turning direction only, so -10 still yields a positive
    // length.
    EXPECT_NEAR(DRGDM::getLength(arc.get()), 5 * M_PI, 1e-9);

    std::unique_ptr<ZdiCurveSegment> c(curve(line3({{0, 0, 0}, {3, 4, 12}, {3, 10, 12}})));
    // The first segment is 5 in the plane and 12 in height, so 13 in space; the level second one
    // adds 6.
    EXPECT_DOUBLE_EQ(DRGDM::getLength3D(c.get()), 19);
    std::unique_ptr<ZdiCurveSegment> mixed(curve(lineOf({pos3(0, 0, 0), pos(3, 4), pos3(3, 10, 12)})));
    // One position without a height makes the whole 3D length unknown. The answer is -1, not the
    // length of the part that has heights.
    EXPECT_EQ(DRGDM::getLength3D(mixed.get()), -1);

    // Arcs in 3D: the arc length with the height difference.
    std::unique_ptr<ZdiCurveSegment> arc3(curve(lineOf({pos3(10, 0, 0), arcPos3(0, 10, 5, -10)})));
    EXPECT_NEAR(DRGDM::getLength3D(arc3.get()), std::hypot(5 * M_PI, 5), 1e-9);

    std::unique_ptr<ZdiGeometrySurface> circle(new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(2, pos(0, 0))));
    EXPECT_NEAR(DRGDM::getLength(circle.get()), 4 * M_PI, 1e-12);
}

// The spatial method objects.

TEST(SpatialMethods, ArcsInteriorsAndSurfaces)
{
    std::unique_ptr<ZdiFeature> f = feature({curve(lineOf({pos(0, 0), arcPos(1, 1, 2), arcPos(2, 0, 2)})),
                                             curve(new ZdiArc(pos(0, 0), pos(1, 1), pos(2, 0)))});
    // Two marked positions in the polyline and one arc shape.
    EXPECT_EQ(DRGdmIterateSpatial::numArcs(f.get()), 3);
    EXPECT_EQ(DRGDM::numArcs(f.get()), 3);
    std::unique_ptr<ZdiCurveSegment> lone(curve(lineOf({arcPos(1, 1, 2)})));
    EXPECT_EQ(DRGdmIterateSpatial::numArcs(lone.get()), 0) << "a polyline of one position";

    // A curve shared by two references of a boundary counts twice.
    ZdiCurveSegment* shared = curve(lineOf({pos(0, 0), arcPos(1, 1, 2)}));
    std::unique_ptr<ZdiBoundary> twice(boundary({{shared, false}, {shared, true}}));
    EXPECT_EQ(DRGdmIterateSpatial::numArcs(twice.get()), 2);

    auto* complex = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}}));
    complex->addInterior(boundary({{curve(square(1, 1, 1)), false}}));
    complex->addInterior(boundary({{curve(square(3, 3, 1)), false}}));
    std::unique_ptr<ZdiFeature> s = feature({complex});
    // The exterior is not counted, only the two holes.
    EXPECT_EQ(DRGdmIterateSpatial::numInteriors(s.get()), 2);
    std::unique_ptr<ZdiBoundary> one(boundary({{curve(square(0, 0, 1)), false}}));
    EXPECT_EQ(DRGdmIterateSpatial::numInteriors(one.get()), 0);

    EXPECT_TRUE(DRGdmIterateSpatial::isSurface(s.get()));
    std::unique_ptr<ZdiFeature> withPath = feature({point(0, 0), path({{curve(square(0, 0, 1)), false}})});
    // The point in front must not settle the answer: the search goes on to the path, which counts
    // as a surface.
    EXPECT_TRUE(DRGdmIterateSpatial::isSurface(withPath.get()));
    EXPECT_FALSE(DRGdmIterateSpatial::isSurface(f.get()));
    EXPECT_FALSE(DRGdmIterateSpatial::isSurface(nullptr));
}

TEST(SpatialMethods, IdentifiersAndShapes)
{
    ZdiCurveSegment* c = curve(line({{0, 0}, {1, 0}}), 17);
    std::unique_ptr<ZdiFeature> f = feature({c, curve(line({{0, 0}, {1, 1}}), 0), curve(line({{0, 0}, {2, 1}}), -5)});
    f->setPersistentID(3);
    // Makes ids negative instead of switching their sign: 17 becomes -17, while 0 and -5 stay as
    // they are. A second call would therefore change nothing. The feature's own id is treated the
    // same way.
    DRGdmIterateSpatial::setPersistentIdNegative(f.get());
    EXPECT_EQ(f->getPersistentID(), -3);
    EXPECT_EQ(c->getPersistentID(), -17);
    EXPECT_EQ(f->getSpatial(1)->getPersistentID(), 0);
    EXPECT_EQ(f->getSpatial(2)->getPersistentID(), -5);

    std::unique_ptr<ZdiFeature> ids = feature({curve(line({{0, 0}, {1, 0}}), 12 * 100000000LL + 42),
                                               curve(line({{0, 0}, {1, 0}}), -(12 * 100000000LL + 42))});
    // The id of the referred feature is the remainder after division by 100000000, so 1200000042
    // gives 42. The sign is kept, so the negative id gives -42.
    EXPECT_EQ(DRGdmIterateSpatial::getReferredFeaturePersistentIDs(ids.get()), (std::vector<std::int64_t>{42, -42}));

    ZdiSinglePoint* pt = point(1, 2);
    std::unique_ptr<ZdiFeature> mixed = feature({pt, path({{curve(square(0, 0, 1)), false}}), curve(line({{0, 0}, {1, 0}}))});
    // Only the point contributes; the path and the curve add no shape. Pointers are compared, so
    // what comes back is the feature's own position and not a copy.
    EXPECT_EQ(DRGdmIterateSpatial::getShapes(mixed.get()), (std::vector<ZdiShape*>{pt->getPosition()}));
}

TEST(SpatialMethods, CurveReferences)
{
    ZdiCurveSegment* c = curve(line({{0, 0}, {1, 0}}));
    ZdiCurveSegment* other = curve(line({{1, 0}, {0, 0}}));
    std::unique_ptr<ZdiFeature> f = feature({boundary({{other, false}, {c, true}, {c, false}})});
    auto* ring = static_cast<ZdiBoundary*>(f->getSpatial(0));
    // Each reference to c in the ring is switched, not just the first, and the reference to the
    // other curve is left alone. The second call below brings the signs back.
    EXPECT_TRUE(DRGdmIterateSpatial::changeDirection(f.get(), c));
    EXPECT_FALSE(ring->getCurve(1)->isSigned());
    EXPECT_TRUE(ring->getCurve(2)->isSigned());
    EXPECT_FALSE(ring->getCurve(0)->isSigned());
    EXPECT_TRUE(DRGdmIterateSpatial::changeDirection(f.get(), c));
    EXPECT_TRUE(ring->getCurve(1)->isSigned());
    EXPECT_FALSE(ring->getCurve(2)->isSigned());

    EXPECT_EQ(DRGdmIterateSpatial::findSpatialReferringCurve(f.get(), c), ring);
    // c is referred to at 1 and at 2; the first one wins.
    EXPECT_EQ(DRGdmIterateSpatial::findIndexOfCurve(f.get(), c), 1);
    EXPECT_EQ(DRGdmIterateSpatial::findIndexOfCurve(f.get(), other), 0);
    std::unique_ptr<ZdiCurveSegment> stranger(curve(line({{5, 5}, {6, 6}})));
    EXPECT_EQ(DRGdmIterateSpatial::findSpatialReferringCurve(f.get(), stranger.get()), nullptr);
    // An unknown curve gives 0, the same as a curve found at the first place (other, above). Only
    // findSpatialReferringCurve tells the two apart.
    EXPECT_EQ(DRGdmIterateSpatial::findIndexOfCurve(f.get(), stranger.get()), 0);
    EXPECT_FALSE(DRGdmIterateSpatial::changeDirection(f.get(), stranger.get()));
}
