// Point-in-area tests, inside positions, slope directions and signed distances.
#include "DRGdmCalculate.h"
#include "DRGdmVector.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace calctest;

namespace {

bool inside(ZdiSpatialObject* s, double x, double y)
{
    ZdiPosition2D p(x, y);
    return DRGdmCalculate().isInside(&p, s);
}

// A complex surface of a 10 x 10 square with a 2 x 2 hole at (4, 4).
ZdiFeature* squareWithHole()
{
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10), 1), false}}));
    complex->addInterior(boundary({{curve(square(4, 4, 2), 2), false}}));
    return newFeature({complex});
}

} // namespace

TEST(PointInArea, EdgesCornersAndHoles)
{
    std::unique_ptr<ZdiGeometrySurface> sq(new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(square(0, 0, 10))));
    const struct {
        double x, y;
        bool in;
    } cases[] = {{0, 5, false},  {10, 5, true}, {5, 0, false}, {5, 10, true}, {0, 0, false},
                 {10, 10, true}, {5, 5, true},  {-1, 5, false}, {10.1, 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(inside(sq.get(), c.x, c.y), c.in) << c.x << "," << c.y;

    std::unique_ptr<ZdiFeature> holed(squareWithHole());
    EXPECT_TRUE(inside(holed.get(), 2, 2));
    EXPECT_FALSE(inside(holed.get(), 5, 5)) << "in the hole";
    EXPECT_FALSE(inside(nullptr, 5, 5));

    // An open curve is closed from its last position to its first.
    std::unique_ptr<ZdiCurveSegment> open(curve(line({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
    EXPECT_TRUE(inside(open.get(), 5, 5));
    // Points, paths and circle surfaces hold nothing.
    std::unique_ptr<ZdiGeometrySurface> circle(new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(5, pos(0, 0))));
    EXPECT_FALSE(inside(circle.get(), 0.5, 0.5));
    std::unique_ptr<ZdiPath> p(path({{curve(square(0, 0, 10)), false}}));
    EXPECT_FALSE(inside(p.get(), 5, 5));

    // A feature: a point spatial is skipped, a surface not holding the position does not
    // stop the search.
    std::unique_ptr<ZdiFeature> f = feature({point(5, 5), polygonSurface({{20, 20}, {30, 20}, {30, 30}, {20, 20}}),
                                             new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(square(0, 0, 10)))});
    EXPECT_TRUE(inside(f.get(), 5, 5));
}

TEST(PointInArea, ArcEdges)
{
    // A half disc over the chord from (-5, 0) to (5, 0) bulging up (radius +5), walked as
    // one ring: the arc, then the chord back.
    auto halfDisc = [](double radius) {
        return curve(lineOf({pos(-5, 0), arcPos(5, 0, radius), pos(-5, 0)}));
    };
    std::unique_ptr<ZdiCurveSegment> disc(halfDisc(5));
    EXPECT_TRUE(inside(disc.get(), 0, 4.9));
    EXPECT_TRUE(inside(disc.get(), 3.5, 3.5));
    EXPECT_FALSE(inside(disc.get(), 3.6, 3.6));
    EXPECT_FALSE(inside(disc.get(), 0, 5.1));
    EXPECT_FALSE(inside(disc.get(), 0, -0.1));

    // A radius short of half the chord by at most 0.0025 is widened to a half circle; by
    // more it is taken as its chord, so nothing lies above the chord.
    std::unique_ptr<ZdiCurveSegment> nearly(halfDisc(4.998));
    EXPECT_TRUE(inside(nearly.get(), 0, 4.9));
    std::unique_ptr<ZdiCurveSegment> tooShort(halfDisc(4.99));
    EXPECT_FALSE(inside(tooShort.get(), 0, 4.9));

    // A ray through the very top of the arc counts the chord there: (0, 5) lies on the
    // arc's top, and the test point just below it is inside the disc.
    EXPECT_TRUE(inside(disc.get(), 0, 5));
}

TEST(PointInArea, AgreesWithGeos)
{
    Geos geos;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    DRGdmCalculate calc;
    for (int round = 0; round < 40; ++round) {
        // A star-shaped ring about (50, 50), with or without one of its edges as an arc.
        std::vector<XY> ring;
        const int n = 5 + round % 9;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            const double r = 10 + 30 * u(rng);
            ring.emplace_back(50 + r * std::cos(a), 50 + r * std::sin(a));
        }
        ring.push_back(ring.front());
        auto* l = new ZdiPolyline();
        for (const XY& p : ring)
            l->appendPosition(pos(p.first, p.second));
        std::unique_ptr<ZdiGeometrySurface> surface(new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(l)));
        auto polygon = geos.polygon(ring);
        auto edge = geos.boundary(polygon.get());
        for (int k = 0; k < 50; ++k) {
            const double x = 100 * u(rng);
            const double y = 100 * u(rng);
            auto pt = geos.point(x, y);
            if (geos.distance(pt.get(), edge.get()) < 1e-4)
                continue;
            ZdiPosition2D p(x, y);
            EXPECT_EQ(calc.isInside(&p, surface.get()), geos.contains(polygon.get(), pt.get()))
                << "round " << round << " at " << x << "," << y;
        }
    }
}

TEST(PointInArea, ArcRingsAgreeWithDensifiedGeos)
{
    // A ring of four quarter arcs of a circle of radius 10 about (0, 0) in both
    // directions, and a ring with one bulging and one hollowed edge.
    Geos geos;
    DRGdmCalculate calc;
    std::unique_ptr<ZdiCurveSegment> ccw(curve(lineOf({pos(10, 0), arcPos(0, 10, -10), arcPos(-10, 0, -10),
                                                       arcPos(0, -10, -10), arcPos(10, 0, -10)})));
    std::unique_ptr<ZdiCurveSegment> bumps(curve(lineOf({pos(0, 0), arcPos(20, 0, -15), pos(20, 20),
                                                         arcPos(0, 20, -12), pos(0, 0)})));
    for (ZdiCurveSegment* c : {ccw.get(), bumps.get()}) {
        DRGdmVector v;
        v.addSpatial(c, 0, 0, false);
        ZdiPolyline dense;
        v.ringToPolyline(0, &dense, true);
        std::vector<XY> ring;
        for (int i = 0; i < dense.numPositions(); ++i)
            ring.emplace_back(dense.getPosition(i)->getX(), dense.getPosition(i)->getY());
        if (ring.front() != ring.back())
            ring.push_back(ring.front());
        auto polygon = geos.polygon(ring);
        auto edge = geos.boundary(polygon.get());
        for (double x = -12; x <= 22; x += 0.7) {
            for (double y = -12; y <= 22; y += 0.7) {
                auto pt = geos.point(x, y);
                // The densified ring lies within 0.2 of the true arcs.
                if (geos.distance(pt.get(), edge.get()) < 0.25)
                    continue;
                ZdiPosition2D p(x, y);
                EXPECT_EQ(calc.isInside(&p, c), geos.contains(polygon.get(), pt.get())) << x << "," << y;
            }
        }
    }
}

TEST(InsidePosition, ShapesAndScans)
{
    DRGdmCalculate calc;
    auto at = [](ZdiPosition* p) {
        std::unique_ptr<ZdiPosition> owned(p);
        return p == nullptr ? std::make_pair(-1.0, -1.0) : std::make_pair(p->getX(), p->getY());
    };
    std::unique_ptr<ZdiGeometrySurface> rect(new ZdiGeometrySurface(nullptr, nullptr, new ZdiRectangle(pos(0, 0), nullptr, pos(4, 2), nullptr)));
    EXPECT_EQ(at(calc.getPositionInside(rect.get())), std::make_pair(2.0, 1.0));
    std::unique_ptr<ZdiGeometrySurface> circle(new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(5, pos(7, 8))));
    EXPECT_EQ(at(calc.getPositionInside(circle.get())), std::make_pair(7.0, 8.0));

    // A C-shaped polygon opening to the right: the scan crosses it four times, the
    // wider inside interval (the back of the C, 0 to 6) wins over the arm (8 to 10).
    std::unique_ptr<ZdiFeature> c = feature({polygonSurface(
        {{0, 0}, {10, 0}, {10, 4}, {8, 4}, {8, 6}, {10, 6}, {10, 10}, {0, 10}, {0, 0}})});
    std::unique_ptr<ZdiFeature> cc = feature({polygonSurface(
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {6, 6}, {6, 4}, {0, 4}, {0, 0}})});
    ZdiPosition* p = calc.getPositionInside(cc->getSpatial(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(at(p), std::make_pair(8.0, 5.0));
    EXPECT_EQ(at(calc.getPositionInside(c->getSpatial(0))), std::make_pair(4.0, 5.0));

    // An arc bulging across the scan line contributes both crossings.
    std::unique_ptr<ZdiCurveSegment> lens(curve(lineOf({pos(0, -5), arcPos(0, 5, 5), arcPos(0, -5, 5)})));
    const auto lensPoint = at(calc.getPositionInside(lens.get()));
    EXPECT_NEAR(lensPoint.first, 0, 1e-9);
    EXPECT_NEAR(lensPoint.second, 0, 1e-9);

    EXPECT_EQ(calc.getPositionInside(nullptr), nullptr);
    std::unique_ptr<ZdiSinglePoint> pt(point(1, 1));
    EXPECT_EQ(calc.getPositionInside(pt.get()), nullptr);
}

TEST(InsidePosition, SlopeAngles)
{
    DRGdmCalculate calc;
    // A square whose lower edge (y = 0) lies at height 0 and upper edge at height 10.
    auto sloped = [](double z00, double z10, double z11, double z01) {
        return newFeature({curve(line3({{0, 0, z00}, {10, 0, z10}, {10, 10, z11}, {0, 10, z01}, {0, 0, z00}})),
                           point(5, 5)});
    };
    std::unique_ptr<ZdiFeature> north(sloped(0, 0, 10, 10));
    ZdiPosition* inside = nullptr;
    double angle = -1;
    ASSERT_TRUE(calc.getSlopeAngle(north.get(), inside, angle));
    std::unique_ptr<ZdiPosition> owned(inside);
    EXPECT_NEAR(angle, 0, 1e-9) << "from the low edge towards growing y";

    std::unique_ptr<ZdiFeature> west(sloped(10, 0, 0, 10));
    ASSERT_TRUE(calc.getSlopeAngle(west.get(), inside, angle));
    owned.reset(inside);
    EXPECT_NEAR(angle, 3 * M_PI / 2, 1e-9) << "low edge on the right";

    std::unique_ptr<ZdiFeature> flat(sloped(3, 3.1, 3.05, 3));
    ZdiPosition2D sentinel(1, 1);
    inside = &sentinel;
    EXPECT_FALSE(calc.getSlopeAngle(flat.get(), inside, angle));
    EXPECT_EQ(inside, nullptr);
    std::unique_ptr<ZdiFeature> plain = feature({polygonSurface({{0, 0}, {10, 0}, {10, 10}, {0, 0}})});
    EXPECT_FALSE(calc.getSlopeAngle(plain.get(), inside, angle));
    EXPECT_EQ(inside, nullptr);
}

TEST(ObjectDistances, SignedDistances)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiFeature> holed(squareWithHole());
    ZdiPosition2D in(1, 3);
    EXPECT_NEAR(calc.getDistance(holed.get(), &in, nullptr), -1, 1e-12);
    ZdiPosition2D inHole(5, 4.5);
    EXPECT_NEAR(calc.getDistance(holed.get(), &inHole, nullptr), 0.5, 1e-12);
    ZdiPosition2D outside(13, 5);
    EXPECT_NEAR(calc.getDistance(holed.get(), &outside, nullptr), 3, 1e-12);

    // A set with a line 5 away and a surface holding the position 2 from its edge.
    ZdiGeodataSet set;
    set.addComposite(newFeature({curve(line({{0, 12}, {10, 12}}))}));
    set.addComposite(newFeature({polygonSurface({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})}));
    ZdiPosition2D p(5, 7);
    EXPECT_NEAR(calc.getDistance(&set, &p, nullptr), -3, 1e-12);
    ZdiPosition2D q(5, 8);
    EXPECT_NEAR(calc.getDistance(&set, &q, nullptr), -2, 1e-12);

    ZdiFeature empty;
    EXPECT_EQ(calc.getDistance(&empty, &p, nullptr), 1e15);
    ZdiGeodataSet none;
    EXPECT_EQ(calc.getDistance(&none, &p, nullptr), 1e15);
    EXPECT_EQ(calc.getDistance(nullptr, &p, nullptr), -2);
}

TEST(ObjectDistances, BetweenSpatials)
{
    DRGdmCalculate calc;
    std::unique_ptr<ZdiSinglePoint> a(new ZdiSinglePoint(nullptr, nullptr, pos(0, 0)));
    std::unique_ptr<ZdiCurveSegment> l(curve(line({{0, 5}, {10, 5}, {10, -5}}), 12 * 100000000LL + 42));
    double d = 1e9, dz = -1;
    bool heights = true;
    EXPECT_TRUE(calc.getDistanceBetweenSpatials(a.get(), 0, l.get(), -1, 1, d, dz, heights, nullptr));
    EXPECT_EQ(d, 10) << "index -1: the last segment only";
    EXPECT_FALSE(heights);
    for (int index : {-5, 7}) {
        d = 1e9;
        EXPECT_TRUE(calc.getDistanceBetweenSpatials(a.get(), 0, l.get(), index, 1, d, dz, heights, nullptr));
        EXPECT_EQ(d, 5) << index;
    }
    d = 0;
    EXPECT_TRUE(calc.getDistanceBetweenSpatials(a.get(), 0, l.get(), 0, 1, d, dz, heights, nullptr));
    EXPECT_EQ(d, 0) << "the value on entry is the starting minimum";

    // Position to position; index 99 on a line takes its last position.
    std::unique_ptr<ZdiCurveSegment> four(curve(line({{0, 0}, {1, 0}, {2, 0}, {3, 4}})));
    EXPECT_TRUE(calc.getDistanceBetweenSpatials(four.get(), 99, a.get(), 0, 0, d, dz, heights, nullptr));
    EXPECT_EQ(d, 5);

    std::unique_ptr<ZdiSinglePoint> p10(new ZdiSinglePoint(nullptr, nullptr, pos3(0, 0, 10)));
    std::unique_ptr<ZdiSinglePoint> p14(new ZdiSinglePoint(nullptr, nullptr, pos3(3, 0, 14)));
    std::unique_ptr<ZdiSinglePoint> p2d(new ZdiSinglePoint(nullptr, nullptr, pos(3, 0)));
    EXPECT_TRUE(calc.getDistanceBetweenSpatials(p10.get(), 0, p14.get(), 0, 0, d, dz, heights, nullptr));
    EXPECT_EQ(d, 3);
    EXPECT_EQ(dz, 4);
    EXPECT_TRUE(heights);
    EXPECT_TRUE(calc.getDistanceBetweenSpatials(p10.get(), 0, p2d.get(), 0, 0, d, dz, heights, nullptr));
    EXPECT_EQ(dz, 0);
    EXPECT_FALSE(heights);

    // Messages: a surface as second spatial in mode 1 (48, on a true result), a missing
    // shape (7).
    ZdiConflictSet conflicts;
    std::unique_ptr<ZdiGeometrySurface> s(polygonSurface({{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    s->setPersistentID(-(12 * 100000000LL + 42));
    EXPECT_TRUE(calc.getDistanceBetweenSpatials(a.get(), 0, s.get(), 0, 1, d, dz, heights, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Denne typen objekt st\xF8ttes ikke : Polygon");
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), -42);
    std::unique_ptr<ZdiCurveSegment> bare(new ZdiCurveSegment());
    EXPECT_FALSE(calc.getDistanceBetweenSpatials(a.get(), 0, bare.get(), 0, 0, d, dz, heights, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 2);
    EXPECT_EQ(conflicts.getConflict(1)->getDescription(), "Objektet har ingen punkter.");
    EXPECT_EQ(conflicts.getConflict(1)->getLevel(), 21);
    std::unique_ptr<ZdiCurveSegment> emptyLine(curve(new ZdiPolyline()));
    EXPECT_FALSE(calc.getDistanceBetweenSpatials(emptyLine.get(), 0, a.get(), 0, 0, d, dz, heights, &conflicts));
    EXPECT_EQ(conflicts.getConflict(2)->getDescription(), "Feil punktindeks.");
}
