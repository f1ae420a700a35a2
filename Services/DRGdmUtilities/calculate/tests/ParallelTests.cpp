// Parallel curves and buffers, checked against GEOS's offset curves and buffers.
#include "DRGdmCalculate.h"
#include "DRGdmParallelMaker.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiConflict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace calctest;

namespace {

// A polyarc through plain points (straight pieces).
hgPolyarc2D polyarc(const std::vector<XY>& points)
{
    std::vector<hgPointInPolyarc2D> v;
    for (const XY& p : points)
        v.emplace_back(p.first, p.second);
    return hgPolyarc2D(v);
}

// The points of a polyarc with its arcs densified to within 0.0005.
std::vector<XY> densified(const hgPolyarc2D& p)
{
    std::vector<XY> out;
    for (int i = 1; i <= p.numArcs(); ++i) {
        std::vector<hgPoint2D> pts;
        p.arc(i).densify(pts, hgDensifyByDeviation, 0.0005);
        for (std::size_t k = out.empty() ? 0 : 1; k < pts.size(); ++k)
            out.emplace_back(pts[k].x, pts[k].y);
    }
    return out;
}

double conflictsWithText(const ZdiConflictSet& set, const std::string& text)
{
    int n = 0;
    for (int i = 0; i < set.numConflicts(); ++i)
        n += set.getConflict(i)->getDescription() == text ? 1 : 0;
    return n;
}

// Star-shaped rings about the origin, counter-clockwise, closed.
std::vector<XY> starRing(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<XY> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 20 + 20 * u(rng);
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    ring.push_back(ring.front());
    return ring;
}

} // namespace

TEST(ParallelMaker, ParametersAndInput)
{
    const hgPolyarc2D line = polyarc({{0, 0}, {10, 0}});
    std::vector<hgPolyarc2D> out;
    for (double d : {0.001, 1000000.0, -0.001}) {
        ZdiConflictSet conflicts;
        EXPECT_EQ(DRGdmParallelMaker().Parallel(d, 3, 1, 1, 1, 1, &line, &out, &conflicts), 1) << d;
        EXPECT_EQ(conflicts.numConflicts(), 0);
    }
    const struct {
        double d;
        int modes[5];
    } bad[] = {{0.0009, {3, 1, 1, 1, 1}}, {1000001, {3, 1, 1, 1, 1}}, {1, {0, 1, 1, 1, 1}}, {1, {3, 4, 1, 1, 1}},
               {1, {3, 1, 3, 1, 1}},     {1, {3, 1, 1, 4, 1}},       {1, {3, 1, 1, 1, 3}}};
    for (const auto& b : bad) {
        ZdiConflictSet conflicts;
        std::vector<hgPolyarc2D> kept(1, line);
        EXPECT_EQ(DRGdmParallelMaker().Parallel(b.d, b.modes[0], b.modes[1], b.modes[2], b.modes[3], b.modes[4], &line,
                                                &kept, &conflicts),
                  -1);
        EXPECT_EQ(conflictsWithText(conflicts, "DRGdmParallelMaker::Parallel - Illegal parameters"), 1);
        EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 20);
        EXPECT_EQ(kept.size(), 1u) << "out untouched";
    }
    ZdiConflictSet conflicts;
    const hgPolyarc2D empty;
    EXPECT_EQ(DRGdmParallelMaker().Parallel(1, 3, 1, 1, 1, 1, &empty, &out, &conflicts), -2);
    EXPECT_EQ(conflictsWithText(conflicts, "DRGdmParallelMaker::Parallel - Illegal input object"), 1);
}

TEST(ParallelMaker, NearlyClosedInputs)
{
    DRGdmParallelMaker maker;
    hgPolyarc2D nearly = polyarc({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.004, 0}});
    maker.closeNearlyClosed(nearly);
    EXPECT_TRUE(nearly.isClosed());
    hgPolyarc2D open = polyarc({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.006, 0}});
    maker.closeNearlyClosed(open);
    EXPECT_FALSE(open.isClosed());

    // Open, the ends get no corner: the parallel starts and ends square.
    std::vector<hgPolyarc2D> out;
    ASSERT_EQ(maker.Parallel(1, 3, 1, 1, 1, 1, &open, &out, nullptr), 1);
    EXPECT_NEAR(out[0].point(1).x, 0, 1e-12);
    EXPECT_NEAR(out[0].point(1).y, 1, 1e-12);
}

TEST(ParallelMaker, OuterCornerJoins)
{
    // A right turn at (10, 0): offsetting to the left makes an outer corner.
    const hgPolyarc2D corner = polyarc({{0, 0}, {10, 0}, {10, -10}});
    std::vector<hgPolyarc2D> out;
    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 1, 1, 1, 1, &corner, &out, nullptr), 1);
    // Round: the quarter circle of radius 1 about the corner.
    ASSERT_EQ(out[0].numArcs(), 3);
    const hgArc2D join = out[0].arc(2);
    EXPECT_NEAR(join.radius(), 1, 1e-12);
    EXPECT_NEAR(join.centre().x, 10, 1e-9);
    EXPECT_NEAR(join.centre().y, 0, 1e-9);
    EXPECT_NEAR(join.length(), M_PI / 2, 1e-9);

    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 2, 1, 1, 1, &corner, &out, nullptr), 1);
    ASSERT_EQ(out[0].numPoints(), 3) << "one mitre vertex";
    EXPECT_NEAR(out[0].point(2).x, 11, 1e-9);
    EXPECT_NEAR(out[0].point(2).y, 1, 1e-9);

    // Mitre for small joins only: the sagitta of a quarter circle of radius r is
    // r (1 - cos 45°), below 0.02 for r below about 0.068.
    ASSERT_EQ(DRGdmParallelMaker().Parallel(0.05, 3, 3, 1, 1, 1, &corner, &out, nullptr), 1);
    EXPECT_EQ(out[0].numPoints(), 3);
    ASSERT_EQ(DRGdmParallelMaker().Parallel(0.1, 3, 3, 1, 1, 1, &corner, &out, nullptr), 1);
    EXPECT_EQ(out[0].numPoints(), 4);

    // A 180° turn has no mitre point: round whatever is asked.
    const hgPolyarc2D back = polyarc({{0, 0}, {10, 0}, {5, 0}});
    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 2, 1, 1, 1, &back, &out, nullptr), 1);
    ASSERT_EQ(out[0].numArcs(), 3);
    EXPECT_NEAR(out[0].arc(2).radius(), 1, 1e-9);
    EXPECT_NEAR(out[0].arc(2).length(), M_PI, 1e-9);

    // A tangent continuation adds only the end of the incoming offset arc.
    std::vector<hgPointInPolyarc2D> v{{0, 0}, {10, 0}, {20, 10, 10, true, false}};
    const hgPolyarc2D smooth(v);
    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 1, 1, 1, 1, &smooth, &out, nullptr), 1);
    EXPECT_EQ(out[0].numPoints(), 3);
}

TEST(ParallelMaker, InnerCornersLoopsAndTrimming)
{
    // A left turn offset to the left: an inner corner.
    const hgPolyarc2D corner = polyarc({{0, 0}, {10, 0}, {10, 10}});
    std::vector<hgPolyarc2D> out;
    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 1, 1, 1, 1, &corner, &out, nullptr), 1);
    ASSERT_EQ(out[0].numPoints(), 3) << "cut at the intersection";
    EXPECT_NEAR(out[0].point(2).x, 9, 1e-9);
    EXPECT_NEAR(out[0].point(2).y, 1, 1e-9);

    // Both ends joined straight leave a loop, which loop mode 2 cuts away.
    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 1, 2, 1, 1, &corner, &out, nullptr), 1);
    EXPECT_EQ(out[0].numPoints(), 4);
    EXPECT_TRUE(out[0].findSelfIntersections());
    ASSERT_EQ(DRGdmParallelMaker().Parallel(1, 3, 1, 2, 1, 2, &corner, &out, nullptr), 1);
    EXPECT_FALSE(out[0].findSelfIntersections());
    EXPECT_NEAR(out[0].length(), 18, 1e-6);

    // Trim mode 3 on a zigzag keeps only what lies far enough from the input.
    const hgPolyarc2D zigzag = polyarc({{0, 0}, {2, 3}, {4, 0}, {6, 3}, {8, 0}, {10, 3}});
    DRGdmParallelMaker maker;
    const int n = maker.Parallel(1.5, 3, 2, 2, 3, 1, &zigzag, &out, nullptr);
    ASSERT_GT(n, 0);
    for (const hgPolyarc2D& p : out)
        for (const XY& q : densified(p))
            EXPECT_GE(zigzag.distance(hgPoint2D(q.first, q.second)), 1.5 - 0.0002);
}

TEST(ParallelMaker, SelfCrossingInputs)
{
    // A figure of eight crossing itself once, and a line crossing itself twice.
    const hgPolyarc2D eight = polyarc({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    ZdiConflictSet conflicts;
    std::vector<hgPolyarc2D> out;
    EXPECT_EQ(DRGdmParallelMaker().Parallel(1, 1, 1, 1, 1, 1, &eight, &out, &conflicts), -3);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Objektet skj\xE6rer seg sj\xF8l");
    EXPECT_NE(conflicts.getConflict(0)->getAttribute(), nullptr);
    const hgPolyarc2D twice = polyarc({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {3, -5}, {3, 8}});
    ZdiConflictSet more;
    EXPECT_EQ(DRGdmParallelMaker().Parallel(1, 1, 1, 1, 1, 1, &twice, &out, &more), -3);
    EXPECT_EQ(more.numConflicts(), 2);

    // Mode 2 cuts the loop out first: what is left is the path up to the crossing and
    // on from it.
    DRGdmParallelMaker maker;
    ASSERT_EQ(maker.Parallel(1, 2, 1, 1, 1, 1, &eight, &out, nullptr), 1);
    EXPECT_FALSE(maker.work.findSelfIntersections());
    EXPECT_NEAR(maker.work.length(), 2 * std::hypot(5, 5), 1e-9);
}

TEST(ParallelMaker, OffsetCurvesAgreeWithGeos)
{
    Geos geos;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int round = 0; round < 30; ++round) {
        // A gently bending open line, so that offsets do not fold over.
        std::vector<XY> pts{{0, 0}};
        double heading = 0;
        for (int i = 0; i < 6; ++i) {
            heading += 0.6 * u(rng);
            pts.emplace_back(pts.back().first + 20 * std::cos(heading), pts.back().second + 20 * std::sin(heading));
        }
        const hgPolyarc2D line = polyarc(pts);
        const double d = round % 2 == 0 ? 2.5 : -2.5;
        std::vector<hgPolyarc2D> out;
        ASSERT_EQ(DRGdmParallelMaker().Parallel(d, 3, 1, 1, 2, 2, &line, &out, nullptr), 1) << round;
        auto ours = geos.line(densified(out[0]));
        auto reference = geos.offsetCurve(geos.line(pts).get(), d);
        EXPECT_LT(geos.hausdorff(ours.get(), reference.get()), 0.01) << round;
    }
}

TEST(Buffers, PolygonBuffersAgreeWithGeos)
{
    Geos geos;
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        std::vector<XY> ring = starRing(rng, 6 + round % 7);
        if (round % 2 == 1)
            std::reverse(ring.begin(), ring.end());
        hgPolyarc2D p = polyarc(ring);
        for (double d : {3.0, -2.0}) {
            std::vector<hgPolyarc2D> out;
            ZdiConflictSet conflicts;
            ASSERT_EQ(DRGdmParallelMaker::PolygonBuffer(d, 1, &p, &out, &conflicts), 1) << round << " " << d;
            std::vector<XY> outline = densified(out[0]);
            outline.back() = outline.front();
            auto ours = geos.polygon(outline);
            auto reference = geos.buffer(geos.polygon(ring).get(), d);
            EXPECT_LT(geos.hausdorff(ours.get(), reference.get()), 0.01) << round << " " << d;
            EXPECT_NEAR(geos.area(ours.get()), geos.area(reference.get()), geos.area(reference.get()) * 1e-4);
        }
    }
}

TEST(Buffers, LineBuffersAgreeWithGeos)
{
    Geos geos;
    // A straight two-point line: two sides and two half-circle caps.
    hgPolyarc2D segment = polyarc({{0, 0}, {10, 0}});
    std::vector<hgPolyarc2D> out;
    ASSERT_EQ(DRGdmParallelMaker::LineBuffer(2, 1, &segment, &out, nullptr), 1);
    ASSERT_TRUE(out[0].isClosed());
    // The side steps of 0.000001 at the ends add a hair.
    EXPECT_NEAR(out[0].absArea(), 2 * 2 * 10 + M_PI * 4, 1e-4);

    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int round = 0; round < 20; ++round) {
        std::vector<XY> pts{{0, 0}};
        double heading = u(rng) * M_PI;
        for (int i = 0; i < 4; ++i) {
            heading += 0.8 * u(rng);
            pts.emplace_back(pts.back().first + 15 * std::cos(heading), pts.back().second + 15 * std::sin(heading));
        }
        hgPolyarc2D line = polyarc(pts);
        std::vector<hgPolyarc2D> buffer;
        ASSERT_EQ(DRGdmParallelMaker::LineBuffer(3, 1, &line, &buffer, nullptr), 1) << round;
        std::vector<XY> ring = densified(buffer[0]);
        ring.back() = ring.front();
        auto ours = geos.polygon(ring);
        auto reference = geos.buffer(geos.line(pts).get(), 3);
        EXPECT_LT(geos.hausdorff(ours.get(), reference.get()), 0.01) << round;
    }
}

TEST(Buffers, ClosedLinesOpenRingsAndShrinking)
{
    hgPolyarc2D square = polyarc({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    hgPolyarc2D copy = square;
    std::vector<hgPolyarc2D> a;
    std::vector<hgPolyarc2D> b;
    ASSERT_EQ(DRGdmParallelMaker::LineBuffer(2, 1, &square, &a, nullptr), 1);
    ASSERT_EQ(DRGdmParallelMaker::PolygonBuffer(-2, 1, &copy, &b, nullptr), 1);
    EXPECT_TRUE(a[0] == b[0]);

    hgPolyarc2D open = polyarc({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::vector<hgPolyarc2D> out;
    ASSERT_EQ(DRGdmParallelMaker::PolygonBuffer(1, 1, &open, &out, nullptr), 1);
    EXPECT_TRUE(open.isClosed()) << "the caller's polyarc is closed";

    // Counter-clockwise and clockwise give the same outline, run the other way.
    hgPolyarc2D ccw = polyarc({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    hgPolyarc2D cw = polyarc({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    std::vector<hgPolyarc2D> c1;
    std::vector<hgPolyarc2D> c2;
    ASSERT_EQ(DRGdmParallelMaker::PolygonBuffer(1, 1, &ccw, &c1, nullptr), 1);
    ASSERT_EQ(DRGdmParallelMaker::PolygonBuffer(1, 1, &cw, &c2, nullptr), 1);
    EXPECT_NEAR(c1[0].absArea(), c2[0].absArea(), 1e-9);
    EXPECT_NEAR(c1[0].absArea(), 100 + 40 + M_PI, 1e-6);
    EXPECT_NE(c1[0].isCounterClockwise(), c2[0].isCounterClockwise());

    // Shrunk by more than it can take: nothing, and no conflict.
    ZdiConflictSet conflicts;
    std::vector<hgPolyarc2D> none;
    EXPECT_EQ(DRGdmParallelMaker::PolygonBuffer(-6, 1, &ccw, &none, &conflicts), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(conflicts.numConflicts(), 0);

    ZdiConflictSet bad;
    EXPECT_EQ(DRGdmParallelMaker::PolygonBuffer(0.0001, 1, &ccw, &none, &bad), -1);
    EXPECT_EQ(DRGdmParallelMaker::LineBuffer(0.0001, 1, &open, &none, &bad), -1) << "closed now: a polygon buffer";
    hgPolyarc2D line = polyarc({{0, 0}, {10, 0}});
    ZdiConflictSet four;
    EXPECT_EQ(DRGdmParallelMaker::LineBuffer(0.0001, 1, &line, &none, &four), -5);
    EXPECT_EQ(conflictsWithText(four, "DRGdmParallelMaker::Parallel - Illegal parameters"), 4) << "four attempts";
    EXPECT_EQ(conflictsWithText(four, "DRGdmParallelMaker::LineBuffer - Could not create line buffer"), 1);
}

TEST(ModelParallels, SpatialsInAndPolylinesOut)
{
    DRGdmCalculate calc;
    // A line running east: a positive distance for getParallel lies to its right.
    std::unique_ptr<ZdiFeature> f = feature({point(0, 0), curve(line({{0, 0}, {10, 0}}))});
    std::vector<ZdiShape*> shapes;
    ASSERT_EQ(calc.getParallel(2, 3, 1, 1, 1, 1, f.get(), shapes, nullptr), 1);
    ASSERT_EQ(shapes.size(), 1u);
    auto* p = dynamic_cast<ZdiPolyline*>(shapes[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->getPosition(0)->getY(), -2, 1e-12);
    delete shapes[0];
    shapes.clear();

    // A surface with a hole is offset from its exterior only; arcs come back as
    // positions with their radius.
    auto* complex = new ZdiComplexSurface(nullptr, nullptr, boundary({{curve(square(0, 0, 10)), false}}));
    complex->addInterior(boundary({{curve(square(4, 4, 2)), false}}));
    std::unique_ptr<ZdiFeature> s = feature({complex});
    ASSERT_EQ(calc.getPolygonBuffer(1, 1, s.get(), shapes, nullptr), 1);
    p = dynamic_cast<ZdiPolyline*>(shapes[0]);
    ASSERT_NE(p, nullptr);
    int arcs = 0;
    for (int i = 0; i < p->numPositions(); ++i) {
        double r = 0;
        bool large = false;
        if (DRGDM::getRadius(p->getPosition(i), r, large)) {
            ++arcs;
            EXPECT_EQ(std::fabs(r), 1);
            EXPECT_EQ(p->getPosition(i)->type_code(), ZdiPosition2DWAttributes::classCode);
        } else {
            EXPECT_EQ(p->getPosition(i)->type_code(), ZdiPosition2D::classCode);
        }
    }
    EXPECT_EQ(arcs, 4);
    ZdiShape* earlier = shapes[0];

    // When the engine fails the shapes stay as they were; a curve of two equal positions
    // has no arc.
    ZdiConflictSet conflicts;
    EXPECT_EQ(calc.getPolygonBuffer(-20, 1, s.get(), shapes, &conflicts), 0);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0], earlier);
    std::unique_ptr<ZdiCurveSegment> dot(curve(line({{1, 1}, {1, 1}})));
    EXPECT_EQ(calc.getLineBuffer(1, 1, dot.get(), shapes, nullptr), -1);
    delete earlier;
    shapes.clear();

    ASSERT_EQ(calc.getLineBuffer(1, 1, f.get(), shapes, nullptr), 1);
    delete shapes[0];
    shapes.clear();

    EXPECT_EQ(calc.getPointBuffer(2, f.get(), shapes), 1);
    auto* circle = dynamic_cast<ZdiCircle*>(shapes[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getRadius(), 2);
    delete shapes[0];
    shapes.clear();
    EXPECT_EQ(calc.getPointBuffer(0.0001, f.get(), shapes), -1);
    EXPECT_EQ(calc.getPointBuffer(2, s.get(), shapes), -2);
}
