// Arc densification and ring vectors.
#include "DRGdmArcSegment.h"
#include "DRGdmCalculate.h"
#include "DRGdmVector.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiAttribute.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace calctest;

namespace {

using Points = std::vector<std::pair<double, double>>;

// The size check leaves this helper on a mismatch, which protects the indexing below. The calling
// test continues after it.
void expectPoints(const Points& got, const Points& want, const char* name)
{
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-12) << name << " point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-12) << name << " point " << i;
    }
}

} // namespace

TEST(DensifyArc, SagittaCountsAndOrientation)
{
    // Sine and cosine of 45 degrees, about 0.707: the middle of a quarter circle of radius 1.
    const double h = std::sqrt(0.5);
    // In the segment, 'L' selects the small arc and 'S' the large one, and the sign of the radius
    // gives the direction. Here +1 turns counter-clockwise about the origin. The returned 3 counts
    // both ends and one middle point.
    DRGdmArcSegment quarter(1, 0, 0, 1, 'L', 1);
    EXPECT_EQ(DRGDM::densifyArc(quarter, 0, 1000, 1500), 3);
    expectPoints(quarter.points, {{1, 0}, {h, h}, {0, 1}}, "counter-clockwise quarter about the origin");

    // The same ends with the opposite sign move the centre to (1,1), so the middle point falls at
    // about (0.293, 0.293), on the other side of the chord.
    DRGdmArcSegment clockwise(1, 0, 0, 1, 'L', -1);
    EXPECT_EQ(DRGDM::densifyArc(clockwise, 0, 1000, 1500), 3);
    expectPoints(clockwise.points, {{1, 0}, {1 - h, 1 - h}, {0, 1}}, "clockwise quarter about (1, 1)");

    // A large arc of the same circle takes the long way round, and more points.
    DRGdmArcSegment large(1, 0, 0, 1, 'S', 1);
    // The radius is +1 as for the first quarter, but the large arc has its centre at (1,1) and
    // turns 270 degrees instead of 90.
    const int n = DRGDM::densifyArc(large, 0, 1000, 1500);
    EXPECT_GT(n, 3);
    for (const auto& [x, y] : large.points)
        EXPECT_NEAR(std::hypot(x - 1, y - 1), 1, 1e-12);

    double x = 0, y = 0;
    // Three points give the valid indexes 0 to 2; one step outside at either end returns false.
    EXPECT_TRUE(quarter.getPoint(2, x, y));
    EXPECT_FALSE(quarter.getPoint(-1, x, y));
    EXPECT_FALSE(quarter.getPoint(3, x, y));
}

TEST(DensifyArc, StraightAndFailingCases)
{
    // The result is both the return value and the number of points left in the segment: 2 means
    // just the two ends, 0 means that no arc exists. With ends 10 apart a radius of 4 is less than
    // half the chord, 5, so no circle reaches both.
    struct Case {
        const char* name;
        DRGdmArcSegment segment;
        double from, to;
        int result;
    };
    Case cases[] = {
        {"radius 0", DRGdmArcSegment(0, 0, 10, 0, 'L', 0), 0, 1000, 2},
        {"radius shorter than half the chord", DRGdmArcSegment(0, 0, 10, 0, 'L', 4), 0, 1000, 0},
        {"start equal to end, small", DRGdmArcSegment(3, 3, 3, 3, 'L', 5), 0, 1000, 2},
        {"start equal to end, large", DRGdmArcSegment(3, 3, 3, 3, 'S', 5), 0, 1000, 2},
        {"small arc, chord 0.09", DRGdmArcSegment(0, 0, 0.09, 0, 'L', 1000), 0, 1, 2},
        {"scaled radius below 0.15", DRGdmArcSegment(0, 0, 0.2, 0, 'S', 0.1), 0, 1000, 2},
        {"empty window", DRGdmArcSegment(0, 0, 10, 0, 'S', 6), 5, 5, 2},
    };
    // Taken by reference and not const, because densifyArc stores the points in the segment.
    for (Case& c : cases) {
        EXPECT_EQ(DRGDM::densifyArc(c.segment, c.from, c.to, 1500), c.result) << c.name;
        EXPECT_EQ(c.segment.points.size(), static_cast<std::size_t>(c.result)) << c.name;
    }
    // The large arc with the 0.09 chord is densified.
    DRGdmArcSegment largeShort(0, 0, 0.09, 0, 'S', 1000);
    // Chord, radius and window equal those of the small case in the table. The shortcut to a
    // straight line for a short chord must therefore not apply to a large arc, which here is
    // nearly a full circle.
    EXPECT_GT(DRGDM::densifyArc(largeShort, 0, 1, 1500), 2);

    // A segment without values returns 0 like an impossible radius, but its points are left
    // untouched. A zero result does not mean that the points are empty.
    DRGdmArcSegment unset;
    unset.points = {{7, 7}};
    EXPECT_EQ(DRGDM::densifyArc(unset, 0, 1000, 1500), 0);
    EXPECT_EQ(unset.points.size(), 1u) << "a segment never given values keeps its points";
}

TEST(RingVector, FreshAndAddedPositions)
{
    // A new vector starts with one empty ring, not with none, so area and position can be asked
    // for at once. Indexes outside the rings or positions give null.
    DRGdmVector v;
    EXPECT_EQ(v.numRings(), 1);
    EXPECT_EQ(v.getArea(0), 0);
    EXPECT_EQ(v.getPosition(0, 0), nullptr);
    EXPECT_EQ(v.getPosition(-1, 0), nullptr);
    EXPECT_EQ(v.getPosition(0, -1), nullptr);
    EXPECT_EQ(v.getPosition(1, 0), nullptr);
    ZdiPosition2D p(1, 2);
    // Adding to ring 3 creates the rings before it, leaving 0 to 2 empty. The vector stores the
    // address of p and not a copy, so p must live as long as it is read through the vector.
    v.addPosition(3, &p, 7);
    ASSERT_EQ(v.numRings(), 4);
    EXPECT_TRUE(v.rings[1].empty());
    ASSERT_EQ(v.rings[3].size(), 1u);
    EXPECT_EQ(v.rings[3][0].id, 7);
    EXPECT_EQ(v.rings[3][0].owner, nullptr);
    EXPECT_EQ(v.getPosition(3, 0), &p);
}

TEST(RingVector, AreasAndOrientation)
{
    // The unit square walked up, right, down (clockwise in x/y) has area +1.
    std::unique_ptr<ZdiCurveSegment> cw(curve(line({{0, 0}, {0, 1}, {1, 1}, {1, 0}})));
    DRGdmVector v;
    v.addSpatial(cw.get(), 0, 0, false);
    EXPECT_EQ(v.getArea(0), 1);
    EXPECT_TRUE(v.isClockwise(0));
    DRGdmVector r;
    // Walking the same curve backwards turns the sign, so the area holds both size and
    // orientation. Code that needs the size alone has to take the absolute value.
    r.addSpatial(cw.get(), 0, 0, true);
    EXPECT_EQ(r.getArea(0), -1);
    EXPECT_FALSE(r.isClockwise(0));
    EXPECT_EQ(r.getAbsoluteArea(0), 1);

    // A half circle of radius 1 over a chord of 2 (the radius is nudged off exactly half
    // the chord) closed by the chord: close to pi / 2.
    std::unique_ptr<ZdiCurveSegment> half(curve(lineOf({pos(-1, 0), arcPos(1, 0, 1), pos(-1, 0)})));
    DRGdmVector h;
    h.addSpatial(half.get(), 0, 0, false);
    EXPECT_NEAR(h.getArea(0), M_PI / 2, 1e-3);

    // A large arc: pi r^2 less the small segment.
    std::unique_ptr<ZdiCurveSegment> big(curve(lineOf({pos(0, 1), arcPos(1, 0, 1, true), pos(0, 1)})));
    DRGdmVector b;
    b.addSpatial(big.get(), 0, 0, false);
    // The chord cuts off a segment of pi/4 - 0.5, about 0.285, from a circle of area pi, which
    // leaves about 2.856. Without the large flag the result would be that small segment instead.
    EXPECT_NEAR(b.getArea(0), M_PI - (M_PI / 4 - 0.5) + 0.0, 1e-9);
}

TEST(RingVector, AreasAgreeWithGeos)
{
    // A complex surface with two holes, one of them running the other way.
    ZdiCurveSegment* outer = curve(line({{0, 0}, {0, 10}, {12, 10}, {12, 0}, {0, 0}}), 1);
    ZdiCurveSegment* hole1 = curve(line({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}), 2);
    ZdiCurveSegment* hole2 = curve(line({{5, 5}, {5, 8}, {9, 8}, {9, 5}, {5, 5}}), 3);
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, boundary({{outer, false}}));
    complex->addInterior(boundary({{hole1, false}}));
    complex->addInterior(boundary({{hole2, false}}));
    // The feature takes the surface here, while the raw pointer is still used below. It must stay
    // alive to the end of the test.
    std::unique_ptr<ZdiFeature> f = feature({complex});
    DRGdmVector v;
    v.addSpatial(complex, 0, 0, false);
    // The exterior becomes ring 0 and the holes follow in the order they were added.
    ASSERT_EQ(v.numRings(), 3);
    Geos geos;
    auto polygon = geos.polygon({{0, 0}, {0, 10}, {12, 10}, {12, 0}, {0, 0}},
                                {{{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}, {{5, 5}, {5, 8}, {9, 8}, {9, 5}, {5, 5}}});
    // 120 less 4 and 12 is 104. The holes run in opposite directions, so adding the signed ring
    // areas would give a wrong sum; each hole has to be subtracted by its size.
    EXPECT_NEAR(v.getNetArea(), geos.area(polygon.get()), 1e-9);
    EXPECT_NEAR(DRGDM::getArea(complex), geos.area(polygon.get()), 1e-9);
    EXPECT_EQ(v.rings[0][0].id, 1);
    EXPECT_EQ(v.rings[2][0].id, 3);
}

TEST(RingVector, BoundariesRectanglesAndCircles)
{
    // Two curves joined end to start repeat the joint; a signed second curve is walked
    // from its end, its arc moving to the other end with the opposite sign.
    ZdiCurveSegment* c1 = curve(line({{0, 0}, {10, 0}}), 1);
    ZdiCurveSegment* c2 = curve(lineOf({pos(0, 0), arcPos(10, 0, 5)}), 2);
    std::unique_ptr<ZdiBoundary> ring(boundary({{c1, false}, {c2, true}}));
    DRGdmVector v;
    v.addSpatial(ring.get(), 0, 0, false);
    ASSERT_EQ(v.rings[0].size(), 4u);
    EXPECT_EQ(v.rings[0][1].position->getX(), 10);
    EXPECT_EQ(v.rings[0][2].position->getX(), 10);
    // The radius is kept at the position where the arc ends. Walked backwards, c2 starts at (10,0)
    // with no arc and carries its -5 at (0,0).
    EXPECT_EQ(v.rings[0][2].radius, 0);
    EXPECT_EQ(v.rings[0][3].radius, -5);
    EXPECT_EQ(v.rings[0][3].owner, c2->getShape());

    // Two opposite corners are given and the other two are null. addShape fills in the missing
    // ones on the rectangle itself, so the shape is changed by being added.
    ZdiRectangle rect(pos(0, 0), nullptr, pos(4, 3), nullptr);
    DRGdmVector rv;
    rv.addShape(&rect, 0, 0, nullptr, false, nullptr);
    ASSERT_NE(rect.getUpperLeft(), nullptr);
    ASSERT_EQ(rv.rings[0].size(), 5u);
    EXPECT_EQ(rv.rings[0][1].position->getY(), 3);
    // The fifth entry is the same pointer as the first, which closes the ring without a new
    // position.
    EXPECT_EQ(rv.rings[0][4].position, rv.rings[0][0].position);
    EXPECT_EQ(rv.getAbsoluteArea(0), 12);

    ZdiCircle circle(3, pos(1, 1));
    DRGdmVector cv;
    cv.addShape(&circle, 0, 0, nullptr, false, nullptr);
    // A circle has no corners to list. The single entry leads back to the circle through its
    // owner.
    ASSERT_EQ(cv.rings[0].size(), 1u);
    EXPECT_EQ(cv.rings[0][0].owner, &circle);
}

TEST(RingVector, RingToPolyline)
{
    std::unique_ptr<ZdiCurveSegment> c(curve(lineOf({pos(0, 0), pos(0.0005, 0), pos3(1, 0, 7)})));
    DRGdmVector v;
    v.addSpatial(c.get(), 0, 0, false);
    ZdiPolyline out;
    // One position with a height makes the whole output three-dimensional. Those without a height
    // are written with -90000, which stands for no height.
    v.ringToPolyline(0, &out, false);
    ASSERT_EQ(out.numPositions(), 2) << "a position within 0.001 of the one before it is dropped";
    ASSERT_EQ(out.getPosition(0)->type_code(), ZdiPosition3D::classCode);
    EXPECT_EQ(static_cast<ZdiPosition3D*>(out.getPosition(0))->getZ(), -90000);
    EXPECT_EQ(static_cast<ZdiPosition3D*>(out.getPosition(1))->getZ(), 7);

    // A quarter circle of radius 1: kept as one arc position, or densified into the
    // previous position again, one middle point and the end.
    std::unique_ptr<ZdiCurveSegment> q(curve(lineOf({pos(1, 0), arcPos(0, 1, -1)})));
    DRGdmVector qv;
    qv.addSpatial(q.get(), 0, 0, false);
    ZdiPolyline kept;
    qv.ringToPolyline(0, &kept, false);
    ASSERT_EQ(kept.numPositions(), 2);
    double radius = 0;
    bool large = true;
    EXPECT_TRUE(DRGDM::getRadius(kept.getPosition(1), radius, large));
    EXPECT_EQ(radius, -1);
    EXPECT_FALSE(large);
    ZdiPolyline dense;
    qv.ringToPolyline(0, &dense, true);
    // The densified arc brings its own start, so (1,0) appears twice. The filter for near
    // positions does not remove this repeat.
    ASSERT_EQ(dense.numPositions(), 4);
    EXPECT_NEAR(dense.getPosition(1)->getX(), 1, 1e-12);
    EXPECT_NEAR(dense.getPosition(2)->getX(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(dense.getPosition(2)->getY(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(dense.getPosition(3)->getY(), 1, 1e-12);
    // Densified positions are plain ones and no longer carry a radius.
    EXPECT_EQ(dense.getPosition(3)->type_code(), ZdiPosition2D::classCode);

    // getPolygon writes the exterior of a complex surface.
    ZdiCurveSegment* outer = curve(line({{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    std::unique_ptr<ZdiComplexSurface> complex(new ZdiComplexSurface(nullptr, nullptr, boundary({{outer, false}})));
    ZdiPolyline polygon;
    DRGdmVector pv;
    pv.getPolygon(complex.get(), &polygon, false);
    // The closing (0,0) is kept: it equals the first position, but not the one just before it.
    EXPECT_EQ(polygon.numPositions(), 4);
}

TEST(RingVector, DistanceToPointList)
{
    // The arc goes over the top through (0,5), and a straight line then runs down from (5,0) to
    // (5,-10).
    std::unique_ptr<ZdiCurveSegment> c(curve(lineOf({pos(-5, 0), arcPos(5, 0, 5), pos(5, -10)})));
    DRGdmVector v;
    v.addSpatial(c.get(), 0, 0, false);
    ZdiPosition2D top(0, 7);
    unsigned segment = 99;
    // From (0,7) the arc is 7 - 5 = 2 away, and from (7,-5) the vertical line is 7 - 5 = 2 away.
    // The equal distances leave the segment index to tell which part was hit.
    EXPECT_NEAR(v.getDistance(&top, segment), 2, 1e-9);
    EXPECT_EQ(segment, 0u);
    ZdiPosition2D side(7, -5);
    EXPECT_NEAR(v.getDistance(&side, segment), 2, 1e-9);
    EXPECT_EQ(segment, 1u);
    DRGdmVector empty;
    // With no positions the distance is 1e9 and the index has all bits set. A caller must test for
    // this before using the index.
    EXPECT_EQ(empty.getDistance(&top, segment), 1e9);
    EXPECT_EQ(segment, 0xFFFFFFFFu);
}

TEST(GeometryFunctions, ShapesSurfacesGapsAndAreas)
{
    ZdiCurveSegment* c1 = curve(line({{0, 0}, {10, 0}}));
    ZdiCurveSegment* c2 = curve(line({{10, 0.5}, {10, 10}, {0, 10}}));
    ZdiCurveSegment* c3 = curve(line({{0, 0}, {0, 9.8}}));
    // The joints have gaps of 0.5 at (10,0), 0.2 at (0,10) and 0 at the start, since the reversed
    // c3 begins at (0,9.8). The result is the widest one, not the sum.
    std::unique_ptr<ZdiBoundary> ring(boundary({{c1, false}, {c2, false}, {c3, true}}));
    EXPECT_EQ(DRGDM::getShape(ring.get(), 0), c1->getShape());
    EXPECT_EQ(DRGDM::getShape(ring.get(), 1), nullptr);
    EXPECT_NEAR(DRGDM::getGapXY(ring.get()), 0.5, 1e-12) << "the gap at (10, 0)";
    // A path is not closed: the distance of 2 from its last position back to its first does not
    // count as a gap.
    std::unique_ptr<ZdiPath> p(path({{curve(line({{0, 0}, {1, 0}})), false}, {curve(line({{1, 0.3}, {2, 0}})), false}}));
    EXPECT_NEAR(DRGDM::getGapXY(p.get()), 0.3, 1e-12);
    EXPECT_EQ(DRGDM::getGapXY(c1), 0);

    // getSurface has to pass over the point to reach the second spatial. For the point itself the
    // shape is its position. The triangle is half of 4 times 4, so 8.
    std::unique_ptr<ZdiFeature> f = feature({point(1, 1), polygonSurface({{0, 0}, {4, 0}, {4, 4}, {0, 0}})});
    EXPECT_EQ(DRGDM::getSurface(f.get()), f->getSpatial(1));
    EXPECT_EQ(DRGDM::getShape(f.get(), 0), static_cast<ZdiSinglePoint*>(f->getSpatial(0))->getPosition());
    EXPECT_NEAR(DRGDM::getArea(f->getSpatial(1)), 8, 1e-12);

    // A disc of four arcs, either way round: pi r^2.
    for (double r : {10.0, -10.0}) {
        // The sign of r also swaps the two middle ends, so that each arc stays a quarter circle
        // about the origin. Both directions give a positive area, unlike DRGdmVector::getArea,
        // which keeps the sign.
        std::unique_ptr<ZdiCurveSegment> disc(curve(lineOf({pos(10, 0), arcPos(0, 10 * (r < 0 ? 1 : -1), r),
                                                             arcPos(-10, 0, r), arcPos(0, 10 * (r < 0 ? -1 : 1), r),
                                                             arcPos(10, 0, r)})));
        EXPECT_NEAR(DRGDM::getArea(disc.get()), M_PI * 100, 1e-6) << r;
    }

    // A height of -90000 counts as missing, so two values are stored. A real height adds a third.
    std::unique_ptr<ZdiAttribute> coordinate(DRGDM::getCoordinateAttribute(1, 2, -90000));
    auto* s = dynamic_cast<ZdiStructAttribute*>(coordinate.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), "KOORDINAT");
    ASSERT_EQ(s->numAttributes(), 2);
    EXPECT_EQ(s->getAttribute(1)->getName(), "\xD8ST");
    std::unique_ptr<ZdiAttribute> high(DRGDM::getCoordinateAttribute(1, 2, 5));
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(high.get())->numAttributes(), 3);
}

TEST(GeometryFunctions, VectorsCopiedAndRadiiWritten)
{
    std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {1, 0}, {1, 1}}), 5));
    DRGdmVector v;
    DRGdmVector::Rings rings;
    v.getVector(c.get(), rings);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].size(), 3u);
    EXPECT_EQ(rings[0][0].id, 5);
    v.setRings(rings);
    // The stored position is the same object as the end of the curve, so rings passed between
    // vectors stay valid no longer than the curve does.
    EXPECT_EQ(v.getPosition(0, 2), c->getShape()->getEndPosition());

    ZdiPosition2DWAttributes p(0, 0, nullptr);
    // The second call replaces sign, size and the large flag together; nothing of -7.5 or true may
    // remain.
    EXPECT_TRUE(DRGDM::setRadius(&p, -7.5, true, nullptr));
    EXPECT_TRUE(DRGDM::setRadius(&p, 3, false, nullptr)) << "written over";
    double r = 0;
    bool large = true;
    EXPECT_TRUE(DRGDM::getRadius(&p, r, large));
    EXPECT_EQ(r, 3);
    EXPECT_FALSE(large);
    ZdiPosition2D plain(0, 0);
    EXPECT_FALSE(DRGDM::setRadius(&plain, 3, false, nullptr));
    // A plain position has nowhere to keep a radius, so both calls return false. The read also
    // sets r back to 0, and the 3 from before does not survive.
    EXPECT_FALSE(DRGDM::getRadius(&plain, r, large));
    EXPECT_EQ(r, 0);
}
