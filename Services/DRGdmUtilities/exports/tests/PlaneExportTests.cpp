// The exported plane geometry, through the shared library alone: closed forms for
// crossings, bearings, sides and octagons; GEOS for buffers and offset curves of straight
// lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "DRGdmPlaneExports.h"
#include "DRGdmShapeExports.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"

namespace {

using calctest::curve;
using calctest::line;
using calctest::pos;

using Owned = std::unique_ptr<ZdiPosition>;

TEST(PlaneExports, CrossingsOfSegments)
{
    struct Case {
        calctest::P p1, p2, p3, p4;
        bool crosses;
        bool parallel;
        bool collinear;
        double x, y;
    };
    // In the fourth row the first segment ends at x = 1 and the second stands at x = 2: they do
    // not cross, yet the result becomes (2, 0), where the extended lines meet. Parallel rows leave
    // the result alone, and so does the last row, whose first segment is only 0.0001 long, though
    // neither flag is set for it.
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, false, false, 1, 0},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, true, false, 9, 9},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, true, true, 9, 9},
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, false, false, 2, 0},
        {{0, 0}, {0.0001, 0}, {2, -1}, {2, 1}, false, false, false, 9, 9},
    };
    calctest::Geos geos;
    for (const Case& c : cases) {
        Owned p1(pos(c.p1.x, c.p1.y)), p2(pos(c.p2.x, c.p2.y)), p3(pos(c.p3.x, c.p3.y)), p4(pos(c.p4.x, c.p4.y));
        // Starting at (9, 9) makes an untouched result visible: a row that expects 9, 9 says the
        // call wrote nothing.
        ZdiPosition2D result(9, 9);
        // Both start as true, so an expected false shows that the call itself clears them.
        bool parallel = true, collinear = true;
        EXPECT_EQ(DRGDM::getIntersection(p1.get(), p2.get(), p3.get(), p4.get(), &result, parallel, collinear),
                  c.crosses);
        EXPECT_EQ(parallel, c.parallel);
        EXPECT_EQ(collinear, c.collinear);
        EXPECT_EQ(std::make_pair(result.getX(), result.getY()), std::make_pair(c.x, c.y));
        // GEOS agrees on whether the segments meet, where they are not parallel.
        if (!c.parallel) {
            auto a = geos.line({{c.p1.x, c.p1.y}, {c.p2.x, c.p2.y}});
            auto b = geos.line({{c.p3.x, c.p3.y}, {c.p4.x, c.p4.y}});
            // GEOS returns 1 for true, 0 for false and 2 for an exception, so comparing with 1
            // keeps an error from counting as a crossing.
            EXPECT_EQ(GEOSIntersects_r(geos.context(), a.get(), b.get()) == 1, c.crosses);
        }
    }
    bool parallel = true, collinear = true;
    // Null positions are refused, but the parallel flag is still written.
    EXPECT_FALSE(DRGDM::getIntersection(nullptr, nullptr, nullptr, nullptr, nullptr, parallel, collinear));
    EXPECT_FALSE(parallel);
}

TEST(PlaneExports, BearingsSidesAndOctagons)
{
    Owned o(pos(0, 0));
    const double pi = std::numbers::pi;
    struct Case {
        double x, y, bearing;
    };
    // Bearings are radians clockwise from the positive y axis, from 0 up to 2 pi: (1, 0) gives pi
    // / 2 and (-1, 0) gives 3 pi / 2, not -pi / 2. Two equal positions have no direction and give
    // pi / 2.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 0, pi / 2}, Case{0, -1, pi}, Case{-1, 0, 3 * pi / 2}, Case{0, 0, pi / 2},
                          Case{1, 1, pi / 4}, Case{-1, -1, 5 * pi / 4}}) {
        Owned to(pos(c.x, c.y));
        EXPECT_NEAR(DRGDM::getBearing(o.get(), to.get()), c.bearing, 1e-12) << c.x << "," << c.y;
    }
    // A null position gives a value far outside the range of bearings, so it cannot be mistaken
    // for one.
    EXPECT_EQ(DRGDM::getBearing(nullptr, o.get()), -90000.0);

    // Seen from a towards b, (1, -1) lies to the right and between the two ends, which clears the
    // flag. (3, 1) lies to the left and past b at x = 2, which sets it.
    Owned a(pos(0, 0)), b(pos(2, 0)), below(pos(1, -1)), above(pos(3, 1));
    bool outside = true;
    EXPECT_TRUE(DRGDM::isOnRightSide(below.get(), a.get(), b.get(), outside));
    EXPECT_FALSE(outside);
    EXPECT_FALSE(DRGDM::isOnRightSide(above.get(), a.get(), b.get(), outside));
    EXPECT_TRUE(outside);

    ZdiPolyline octagon;
    // A regular octagon with circumradius R has the area 2 * sqrt(2) * R * R, so this area means R
    // = 1 and the first corner is the centre (5, 7) moved by 1 along x. The ninth position closes
    // the ring.
    ASSERT_TRUE(DRGDM::makeOctagonPolyline(2 * std::numbers::sqrt2, 5, 7, &octagon));
    ASSERT_EQ(octagon.numPositions(), 9);
    EXPECT_NEAR(octagon.getPosition(0)->getX(), 6.0, 1e-12);
    EXPECT_NEAR(octagon.getPosition(0)->getY(), 7.0, 1e-12);
    EXPECT_NEAR(DRGDM::getArea(static_cast<ZdiShape*>(&octagon)), 2 * std::numbers::sqrt2, 1e-12);
    EXPECT_EQ(octagon.getPosition(3)->type_code(), ZdiPosition2DWAttributes::classCode);
    EXPECT_FALSE(DRGDM::makeOctagonPolyline(0.0, 0, 0, &octagon));
    EXPECT_FALSE(DRGDM::makeOctagonPolyline(1.0, 0, 0, nullptr));
}

TEST(PlaneExports, BuffersAgainstGeos)
{
    calctest::Geos geos;
    auto f = calctest::feature({calctest::point(3, 4)});
    std::vector<ZdiShape*> shapes;
    // The sign of the radius is dropped: -5 gives a circle of radius 5.
    ASSERT_EQ(DRGDM::getPointBuffer(-5.0, f.get(), shapes, nullptr), 1);
    std::unique_ptr<ZdiShape> circle(shapes.at(0));
    auto* c = dynamic_cast<ZdiCircle*>(circle.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRadius(), 5.0);
    // The vector holds plain pointers, so clearing it frees nothing; the circle is owned by the
    // unique_ptr above. Left in place, it would fail the check for emptiness below.
    shapes.clear();
    // The two refusals have different codes, -1 for a radius this small and -2 for a missing
    // feature, and neither adds a shape.
    EXPECT_EQ(DRGDM::getPointBuffer(0.0005, f.get(), shapes, nullptr), -1);
    EXPECT_EQ(DRGDM::getPointBuffer(5.0, nullptr, shapes, nullptr), -2);
    EXPECT_TRUE(shapes.empty());

    // A line buffer of a straight line: area against GEOS's round buffer.
    auto l = calctest::feature({curve(line({{0, 0}, {10, 0}, {10, 10}}))});
    ASSERT_EQ(DRGDM::getLineBuffer(2.0, 1, l.get(), shapes, nullptr), 1);
    std::unique_ptr<ZdiShape> buffer(shapes.at(0));
    shapes.clear();
    auto reference = geos.buffer(geos.line({{0, 0}, {10, 0}, {10, 10}}).get(), 2.0, 256);
    // The exact area is 76 + 5 pi, about 91.71: two 10 by 4 strips less their 2 by 2 overlap, two
    // half circles at the ends and a quarter circle outside the corner. With 256 pieces to a
    // quarter circle, GEOS falls short of it by about 0.0001, well within the tolerance.
    EXPECT_NEAR(DRGDM::getArea(buffer.get()), geos.area(reference.get()), 1e-3);

    // A parallel of a straight line at 2 on its right: GEOS's offset curve at -2.
    ASSERT_EQ(DRGDM::getParallel(2.0, 3, 1, 1, 1, 1, l.get(), shapes, nullptr), 1);
    std::unique_ptr<ZdiShape> parallel(shapes.at(0));
    shapes.clear();
    auto* p = dynamic_cast<ZdiPolyline*>(parallel.get());
    ASSERT_NE(p, nullptr);
    // Every position lies at 2 from the line, and the ends match GEOS's offset curve (the
    // corner is an arc, so only the positions are compared).
    auto original = geos.line({{0, 0}, {10, 0}, {10, 10}});
    // GEOS puts a negative offset on the right of the line's direction, hence the minus sign.
    auto offset = geos.offsetCurve(original.get(), -2.0);
    ASSERT_GE(p->numPositions(), 3);
    for (int i = 0; i < p->numPositions(); ++i) {
        const ZdiPosition* q = p->getPosition(static_cast<std::uint32_t>(i));
        auto point = geos.point(q->getX(), q->getY());
        // This distance alone would also hold for a parallel on the left; the offset curve below
        // settles the side. At the corner that curve is made of chords, so a position of the arc
        // must coincide with one of its vertices to pass both checks.
        EXPECT_NEAR(geos.distance(point.get(), original.get()), 2.0, 1e-9) << i;
        EXPECT_NEAR(geos.distance(point.get(), offset.get()), 0.0, 1e-9) << i;
    }
    // To the right of the first leg, which runs along x, is y = -2; to the right of the second,
    // which runs up at x = 10, is x = 12.
    EXPECT_EQ(std::make_pair(p->getStartPosition()->getX(), p->getStartPosition()->getY()), std::make_pair(0.0, -2.0));
    EXPECT_EQ(std::make_pair(p->getEndPosition()->getX(), p->getEndPosition()->getY()), std::make_pair(12.0, 10.0));

    // A square surface grown by 1: 100 + 40 + pi.
    auto s = calctest::feature({calctest::boundary({{curve(calctest::square(0, 0, 10)), false}})});
    ASSERT_EQ(DRGDM::getPolygonBuffer(1.0, 1, s.get(), shapes, nullptr), 1);
    std::unique_ptr<ZdiShape> grown(shapes.at(0));
    shapes.clear();
    auto square = geos.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // The 40 is four strips of 10 by 1 and the pi is four quarter circles of radius 1, about
    // 143.14 in all.
    EXPECT_NEAR(DRGDM::getArea(grown.get()), geos.area(geos.buffer(square.get(), 1.0, 256).get()), 1e-3);
    // A missing feature is -1 here, whereas getPointBuffer answers -2.
    EXPECT_EQ(DRGDM::getLineBuffer(2.0, 1, nullptr, shapes, nullptr), -1);
}

TEST(PlaneExports, ClosestPositionsAndInnerPoints)
{
    ZdiGeodataSet set;
    set.addComposite(calctest::newFeature({curve(line({{0, 0}, {10, 0}}))}));
    set.addComposite(calctest::newFeature({curve(line({{0, 5}, {4, 5}}))}));
    Owned p(pos(3, 4));
    double distance = 0;
    // Only the stored positions count, not the points between them: (3, 5) on the second line is
    // just 1 away, but the answer is its end (4, 5) at sqrt(2). The pointer is not freed here.
    ZdiPosition* nearest = DRGDM::getClosestPosition(&set, p.get(), distance);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(std::make_pair(nearest->getX(), nearest->getY()), std::make_pair(4.0, 5.0));
    EXPECT_NEAR(distance, std::sqrt(2.0), 1e-12);
    ZdiGeodataSet empty;
    EXPECT_EQ(DRGDM::getClosestPosition(&empty, p.get(), distance), nullptr);
    // Without any position the distance is still overwritten, with 1e9, so the earlier sqrt(2)
    // does not linger.
    EXPECT_EQ(distance, 1e9);
    EXPECT_EQ(DRGDM::getClosestPosition(nullptr, p.get(), distance), nullptr);

    auto s = calctest::feature({calctest::boundary({{curve(calctest::square(0, 0, 10)), false}})});
    double limit = 100;
    EXPECT_EQ(DRGDM::getClosestKPPosition(s.get(), p.get(), limit), nullptr) << "a surface has no nodes to snap to";
    // The caller owns the position returned, unlike the one from getClosestPosition.
    std::unique_ptr<ZdiPosition> inside(
        DRGDM::getPositionInside(dynamic_cast<ZdiSpatialPropertyObject*>(s->getSpatial(0))));
    ASSERT_NE(inside, nullptr);
    std::unique_ptr<ZdiPosition> outside(pos(20, 20));
    EXPECT_TRUE(DRGDM::isInside(inside.get(), s.get()));
    EXPECT_EQ(DRGDM::getPositionInside(nullptr), nullptr);

    // Two equal positions in a row become one.
    std::unique_ptr<ZdiCurveSegment> c(curve(line({{0, 0}, {1, 0}, {1, 0.00001}, {2, 0}})));
    // The second and third positions are 0.00001 apart, below the 0.001 given, so four positions
    // become three.
    ASSERT_TRUE(DRGDM::removePositionsEqualInXY(c.get(), 0, 0.001, nullptr));
    EXPECT_EQ(DRGDM::numPositions(static_cast<ZdiGeoObject*>(c.get())), 3);
}

} // namespace
