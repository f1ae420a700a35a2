// The overlay engine: intersection, union and difference of surfaces against GEOS on
// generated pairs (holes, shared edges, touching corners, arcs densified alike), arcs
// kept whole through a split, the features made from the results, "OrginalFID", the
// arc registry, and the validation of the inputs through the callback.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ClipModel.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmOverlay.h"
#include "DRGdmUtilityCallback.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSurfaceShapes.h"
#include "hgArc2D.h"

namespace OverlayTests {

using namespace cliptest;
using surfacetest::polygonOf;
using surfacetest::spatialOf;

namespace {

struct Shape {
    Line outer;
    std::vector<Line> holes;
};

Line box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

std::unique_ptr<ZdiFeature> featureOf(const Shape& shape, std::int64_t id = 0)
{
    auto f = std::make_unique<ZdiFeature>();
    if (id != 0)
        f->setPersistentID(id);
    f->addSpatial(complexSurface(shape.outer, shape.holes));
    return f;
}

Geos::Geom geosOf(const Geos& geos, const Shape& shape)
{
    return geos.polygon(shape.outer, shape.holes);
}

// The union of the surfaces of the output, and the sum of their areas.
Geos::Geom resultOf(const Geos& geos, ZdiGeodataSet* out, double& sum)
{
    std::vector<Geos::Geom> parts;
    sum = 0.0;
    for (ZdiFeature* f : surfaces(out)) {
        parts.push_back(polygonOf(geos, spatialOf<ZdiComplexSurface>(f)));
        EXPECT_TRUE(geos.isValid(parts.back().get()));
        sum += geos.area(parts.back().get());
    }
    return geos.unionOf(parts);
}

struct Pair {
    std::string name;
    Shape a;
    Shape b;
};

std::vector<Pair> pairs()
{
    std::vector<Pair> out{
        {"Overlapping", {box(0, 0, 10, 10), {}}, {box(5, 5, 15, 15), {}}},
        {"HoleCrossed", {box(0, 0, 20, 20), {box(5, 5, 15, 15)}}, {box(10, -5, 25, 12), {}}},
        {"InsideTheHole", {box(0, 0, 20, 20), {box(5, 5, 15, 15)}}, {box(7, 7, 12, 12), {}}},
        {"SharedEdge", {box(0, 0, 10, 10), {}}, {box(10, 0, 20, 10), {}}},
        {"TouchingCorners", {box(0, 0, 10, 10), {}}, {box(10, 10, 20, 20), {}}},
        {"Containing", {box(0, 0, 30, 30), {}}, {box(10, 10, 20, 20), {}}},
        {"HolesBoth", {box(0, 0, 20, 20), {box(2, 2, 8, 8)}}, {box(5, 5, 25, 25), {box(12, 12, 18, 18)}}},
    };
    std::mt19937 random(30102);
    std::uniform_real_distribution<double> centre(0.0, 20.0);
    std::uniform_real_distribution<double> radius(3.0, 12.0);
    std::uniform_int_distribution<int> corners(3, 12);
    for (int k = 0; k < 10; ++k)
        out.push_back({"Generated" + std::to_string(k),
                       {circleRing(centre(random), centre(random), radius(random), corners(random)), {}},
                       {circleRing(centre(random), centre(random), radius(random), corners(random)), {}}});
    return out;
}

class Boolean : public ::testing::TestWithParam<Pair> {};

TEST_P(Boolean, AgreesWithGeos)
{
    const Pair& pair = GetParam();
    Geos geos;
    const Geos::Geom a = geosOf(geos, pair.a);
    const Geos::Geom b = geosOf(geos, pair.b);
    struct Op {
        const char* command;
        Geos::Geom expected;
    };
    Op ops[] = {{"SNITT", geos.intersection(a.get(), b.get())},
                {"union", geos.unite(a.get(), b.get())},
                {"DIFF,Distance=2", geos.difference(a.get(), b.get())}};
    for (Op& op : ops) {
        SCOPED_TRACE(op.command);
        auto first = featureOf(pair.a, 11);
        auto second = featureOf(pair.b, 12);
        DRGdmOverlay overlay;
        auto output = std::make_unique<ZdiGeodataSet>();
        ZdiGeodataSet* out = output.get();
        ZdiConflictSet conflicts;
        ASSERT_EQ(overlay.overlay(op.command, first.get(), second.get(), out, &conflicts), 0);
        double sum = 0.0;
        const Geos::Geom result = resultOf(geos, out, sum);
        // Within the rounding of boost's robust rescaling.
        const double tolerance = 1e-7 * (geos.area(a.get()) + geos.area(b.get())) + 1e-6;
        EXPECT_NEAR(sum, geos.area(op.expected.get()), tolerance);
        EXPECT_TRUE(geos.sameArea(result.get(), op.expected.get(), tolerance));
        // Points on a grid, away from every edge, lie in the result exactly where they lie
        // in GEOS's.
        const Geos::Geom edges = geos.unite(geos.boundary(a.get()).get(), geos.boundary(b.get()).get());
        for (double x = -6.5; x < 35; x += 1.37)
            for (double y = -6.5; y < 35; y += 1.29) {
                const Geos::Geom p = geos.point(x, y);
                if (geos.distance(edges.get(), p.get()) < 1e-3)
                    continue;
                EXPECT_EQ(geos.contains(result.get(), p.get()), geos.contains(op.expected.get(), p.get()))
                    << x << " " << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, Boolean, ::testing::ValuesIn(pairs()),
                         [](const auto& info) { return info.param.name; });

// A half disc of radius 10 round (0, 0) above the X axis: a straight chord from (10, 0)
// to (-10, 0) and an arc back over (0, 10), the arc marked on the closing position.
std::unique_ptr<ZdiFeature> halfDisc()
{
    auto* polyline = new ZdiPolyline();
    polyline->appendPosition(new ZdiPosition2DWAttributes(-10, 0, nullptr));
    polyline->appendPosition(new ZdiPosition2DWAttributes(10, 0, nullptr));
    polyline->appendPosition(new ZdiPosition2DWAttributes(-10, 0, nullptr));
    // Clockwise from (10, 0) over the top to (-10, 0): the half circle.
    DRGDM::setRadius(polyline->getPosition(2), -10.0, false, nullptr);
    auto* boundary = new ZdiBoundary();
    boundary->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, polyline)));
    auto f = std::make_unique<ZdiFeature>();
    f->setPersistentID(21);
    f->addSpatial(new ZdiComplexSurface(nullptr, nullptr, boundary));
    return f;
}

TEST(Overlay, ArcsAreDensifiedAlike)
{
    Geos geos;
    auto disc = halfDisc();
    // GEOS gets the same arc points.
    hgArc2D arc(10, 0, -10, 0, 10, true, false);
    std::vector<hgPoint2D> points;
    arc.densify(points, 3, 0.0005);
    Line ring{{-10, 0}, {10, 0}};
    for (const hgPoint2D& p : points)
        ring.emplace_back(p.x, p.y);
    ASSERT_GT(points[points.size() / 2].y, 9.99);
    auto square = featureOf({box(0, 0, 20, 20), {}}, 22);
    DRGdmOverlay overlay;
    auto output = std::make_unique<ZdiGeodataSet>();
    ZdiGeodataSet* out = output.get();
    ASSERT_EQ(overlay.overlay("SNITT", disc.get(), square.get(), out, nullptr), 0);
    double sum = 0.0;
    resultOf(geos, out, sum);
    const Geos::Geom expected = geos.intersection(geos.polygon(ring).get(), geos.polygon(box(0, 0, 20, 20)).get());
    EXPECT_NEAR(sum, geos.area(expected.get()), 1e-9);
    // The chords lose a sliver of at most 2/3 of the tolerance per unit of arc.
    EXPECT_NEAR(sum, 3.14159265358979 * 25.0, 0.0005 * 3.14159265358979 * 10.0);
}

// A square whose top edge is an arc of the given radius.
std::unique_ptr<ZdiFeature> squareWithArcTop(double side, double radius)
{
    auto* polyline = new ZdiPolyline();
    for (const auto& [x, y] : box(0, 0, side, side))
        polyline->appendPosition(new ZdiPosition2DWAttributes(x, y, nullptr));
    DRGDM::setRadius(polyline->getPosition(2), radius, false, nullptr);
    auto* boundary = new ZdiBoundary();
    boundary->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, polyline)));
    auto f = std::make_unique<ZdiFeature>();
    f->addSpatial(new ZdiComplexSurface(nullptr, nullptr, boundary));
    return f;
}

TEST(Overlay, ModelGeometryIntoOverlayPolygons)
{
    // One polygon per composite, an empty one for a feature without a surface; holes in
    // the order of the interiors.
    ZdiGeodataSet set;
    auto* holed = new ZdiFeature();
    holed->addSpatial(complexSurface(box(0, 0, 30, 30), {box(2, 2, 4, 4), box(10, 10, 14, 14)}));
    set.addComposite(holed);
    set.addComposite(curveFeature(7, {{0, 0}, {5, 5}}));
    auto* raised = new ZdiFeature();
    auto* polyline = new ZdiPolyline();
    for (const auto& [x, y] : box(40, 0, 50, 10))
        polyline->appendPosition(new ZdiPosition3D(x, y, 12.3456789));
    auto* ring = new ZdiBoundary();
    ring->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, polyline)));
    raised->addSpatial(new ZdiComplexSurface(nullptr, nullptr, ring));
    set.addComposite(raised);
    DRGdmOverlay overlay;
    std::vector<CzkPolygon> polygons;
    EXPECT_EQ(overlay.addPolygons(polygons, &set, nullptr), 0);
    ASSERT_EQ(polygons.size(), 3u);
    ASSERT_EQ(polygons[0].inners().size(), 2u);
    EXPECT_EQ(polygons[0].inners()[0].front().second, 2.0);
    EXPECT_EQ(polygons[0].inners()[1].front().second, 10.0);
    EXPECT_TRUE(polygons[1].outer().empty());
    ASSERT_FALSE(polygons[2].outer().empty());
    EXPECT_EQ(polygons[2].outer().front().height, static_cast<double>(static_cast<float>(12.3456789)));
    EXPECT_NE(polygons[2].outer().front().height, 12.3456789);
    EXPECT_EQ(polygons[0].outer().front().height, -90000.0);
    // Each ring counts, holes included.
    EXPECT_EQ(overlay.surfaceCount, 4);

    // An arc of radius 0.01 or less is a straight edge; a larger one is densified finely.
    for (const auto& [side, radius] : std::vector<XY>{{0.008, 0.005}, {0.03, 0.02}, {10.0, 20.0}}) {
        SCOPED_TRACE(radius);
        auto f = squareWithArcTop(side, radius);
        std::vector<CzkPolygon> out;
        overlay.addPolygons(out, f.get(), nullptr);
        const std::size_t n = out.at(0).outer().size();
        if (radius <= 0.01)
            EXPECT_EQ(n, 5u);
        else
            EXPECT_GT(n, 5u);
    }

    // The first type under a name stays.
    ZdiCurveSegmentType first("KURVE", "", false);
    ZdiCurveSegmentType second("KURVE", "", false);
    ZdiFeature typed;
    auto* a = new ZdiPolyline();
    a->appendPosition(new ZdiPosition2D(0, 0));
    auto* b = new ZdiPolyline();
    b->appendPosition(new ZdiPosition2D(1, 1));
    typed.addSpatial(new ZdiCurveSegment(&first, nullptr, a));
    typed.addSpatial(new ZdiCurveSegment(&second, nullptr, b));
    DRGdmOverlay types;
    EXPECT_FALSE(types.collectSpatialTypes(&typed));
    ASSERT_EQ(types.spatialTypes.size(), 1u);
    EXPECT_EQ(types.spatialTypes.at("KURVE"), &first);
}

TEST(Overlay, ASplitKeepsArcsWhole)
{
    auto disc = halfDisc();
    const double whole = DRGDM::getArea(disc.get());
    ASSERT_NEAR(whole, 3.14159265358979 * 50.0, 0.05);
    DRGdmOverlay overlay;
    ZdiGeodataSet* out = nullptr;
    ASSERT_EQ(overlay.splitInTwo(0, disc.get(), out, nullptr), 0);
    std::unique_ptr<ZdiGeodataSet> owned(out);
    ASSERT_EQ(out->numComposites(), 2);
    double sum = 0.0;
    int arcs = 0;
    for (ZdiFeature* f : surfaces(out)) {
        sum += DRGDM::getArea(f);
        auto* ring = dynamic_cast<ZdiBoundary*>(spatialOf<ZdiComplexSurface>(f)->getExterior());
        for (int c = 0; c < ring->numCurves(); ++c) {
            auto* segment = dynamic_cast<ZdiCurveSegment*>(ring->getCurve(c)->getCurve());
            if (auto* part = dynamic_cast<ZdiArc*>(segment->getShape())) {
                ++arcs;
                // Every part of the arc lies on the circle it came from.
                EXPECT_NEAR(std::hypot(part->getMidPosition()->getX(), part->getMidPosition()->getY()), 10.0, 1e-6);
                EXPECT_GT(part->getMidPosition()->getY(), 0.0);
            }
        }
    }
    EXPECT_EQ(arcs, 2);
    // The pieces' arcs are true arcs again: the half disc exactly.
    EXPECT_NEAR(sum, 3.14159265358979 * 50.0, 1e-6);
}

TEST(Overlay, ArcsCutTwiceByTheLineAreRegisteredInThreeParts)
{
    // An arc from (-6, 0) to (6, 0) of radius 10 that dips to Y = -2 (a negative radius
    // turns counter-clockwise), cut twice by the line Y = -1.
    DRGdmOverlay overlay;
    ZdiPosition2DWAttributes p(-6, 0, nullptr);
    ZdiPosition2DWAttributes q(6, 0, nullptr);
    DRGdmVector vector;
    vector.addPosition(0, &p, 0);
    vector.addPosition(0, &q, 0);
    vector.rings[0][1].radius = -10.0;
    ZdiPosition2D centre(0, -1);
    overlay.splitArcsAtLine(vector, &centre, true);
    ASSERT_EQ(vector.rings[0].size(), 4u);
    EXPECT_EQ(overlay.arcs.size(), 3u);
    EXPECT_NEAR(vector.rings[0][1].position->getY(), -1.0, 1e-9);
    EXPECT_NEAR(vector.rings[0][2].position->getY(), -1.0, 1e-9);
    EXPECT_LT(vector.rings[0][1].position->getX(), vector.rings[0][2].position->getX());
    for (const auto& [key, record] : overlay.arcs)
        EXPECT_EQ(record.radius, -10.0);
    overlay.clear();
}

// Three quarters of the disc of radius 10 round (0, 0): an arc from (10, 0) counter-
// clockwise over (0, 10) and (-10, 0) to (0, -10), closed through the centre.
std::unique_ptr<ZdiFeature> threeQuarterDisc(bool reversed)
{
    auto* arc = new ZdiArc(new ZdiPosition2D(10, 0), new ZdiPosition2D(-10 * std::sqrt(0.5), 10 * std::sqrt(0.5)),
                           new ZdiPosition2D(0, -10));
    auto* back = new ZdiPolyline();
    for (const auto& [x, y] : Line{{0, -10}, {0, 0}, {10, 0}})
        back->appendPosition(new ZdiPosition2D(x, y));
    auto* boundary = new ZdiBoundary();
    if (reversed) {
        // The same ring walked the other way: both curves against their direction.
        boundary->appendCurve(new ZdiCurveDirection(true, new ZdiCurveSegment(nullptr, nullptr, back)));
        boundary->appendCurve(new ZdiCurveDirection(true, new ZdiCurveSegment(nullptr, nullptr, arc)));
    } else {
        boundary->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, arc)));
        boundary->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, back)));
    }
    auto f = std::make_unique<ZdiFeature>();
    f->addSpatial(new ZdiComplexSurface(nullptr, nullptr, boundary));
    return f;
}

TEST(Overlay, ArcsOfASurfaceAreCutInTheModel)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "against the curves" : "along the curves");
        auto disc = threeQuarterDisc(reversed);
        const double before = DRGDM::getArea(disc.get());
        ASSERT_NEAR(before, 0.75 * 3.14159265358979 * 100.0, 0.05);
        DRGdmOverlay overlay;
        // The line X = 5 crosses the arc once, at 60 degrees; the part from there on goes
        // round 210 degrees.
        ZdiPosition2D centre(5, 0);
        auto* surface = spatialOf<ZdiComplexSurface>(disc.get());
        overlay.splitArcsOfSurface(surface, &centre, false, nullptr);
        auto* ring = dynamic_cast<ZdiBoundary*>(surface->getExterior());
        ASSERT_EQ(ring->numCurves(), 3);
        // The model's own closure test looks at the curves as stored, not as walked.
        EXPECT_TRUE(reversed || ring->isClosed());
        // The ring as walked (signs included) encloses what it did.
        EXPECT_NEAR(DRGDM::getArea(disc.get()), before, 1e-6);
        std::vector<ZdiArc*> parts;
        for (int c = 0; c < ring->numCurves(); ++c) {
            EXPECT_EQ(ring->getCurve(c)->isSigned(), reversed);
            if (auto* part = dynamic_cast<ZdiArc*>(dynamic_cast<ZdiCurveSegment*>(ring->getCurve(c)->getCurve())
                                                       ->getShape()))
                parts.push_back(part);
        }
        ASSERT_EQ(parts.size(), 2u);
        // In the curves' own direction: from (10, 0) to the cut, and on to (0, -10).
        ZdiArc* first = reversed ? parts[1] : parts[0];
        ZdiArc* second = reversed ? parts[0] : parts[1];
        EXPECT_NEAR(first->getEndPosition()->getX(), 5.0, 1e-9);
        EXPECT_NEAR(first->getEndPosition()->getY(), std::sqrt(75.0), 1e-9);
        EXPECT_EQ(second->getStartPosition()->getX(), first->getEndPosition()->getX());
        EXPECT_NEAR(second->getEndPosition()->getY(), -10.0, 1e-9);
        for (ZdiArc* part : parts)
            EXPECT_NEAR(std::hypot(part->getMidPosition()->getX(), part->getMidPosition()->getY()), 10.0, 1e-9);
        EXPECT_FALSE(first->isMajor());
        EXPECT_TRUE(second->isMajor());
        // Both parts are registered, the long one as long.
        ASSERT_EQ(overlay.arcs.size(), 2u);
        int large = 0;
        for (const auto& [key, record] : overlay.arcs)
            large += record.large ? 1 : 0;
        EXPECT_EQ(large, 1);
    }
}

TEST(Overlay, ArcPositionsOfASurfacePolylineAreCutInTheModel)
{
    // The arc from (-6, 0) to (6, 0) of radius 10 that dips to Y = -2, closed by the chord
    // back; the line Y = -1 crosses it twice. A second ring's arc the line misses.
    auto* dip = new ZdiPolyline();
    dip->appendPosition(new ZdiPosition2DWAttributes(-6, 0, nullptr));
    dip->appendPosition(new ZdiPosition2DWAttributes(6, 0, nullptr));
    dip->appendPosition(new ZdiPosition2DWAttributes(-6, 0, nullptr));
    DRGDM::setRadius(dip->getPosition(1), -10.0, false, nullptr);
    auto* outer = new ZdiBoundary();
    outer->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, dip)));
    ZdiFeature holder;
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, outer);
    holder.addSpatial(surface);
    const double before = DRGDM::getArea(surface);
    DRGdmOverlay overlay;
    ZdiPosition2D centre(0, -1);
    overlay.splitArcsOfSurface(surface, &centre, true, nullptr);
    ASSERT_EQ(dip->numPositions(), 5);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(dip->getPosition(k)->getY(), -1.0, 1e-9);
        double radius = 0.0;
        bool large = true;
        ASSERT_TRUE(DRGDM::getRadius(dip->getPosition(k), radius, large));
        EXPECT_EQ(radius, -10.0);
        EXPECT_FALSE(large);
    }
    EXPECT_LT(dip->getPosition(1)->getX(), dip->getPosition(2)->getX());
    EXPECT_NEAR(DRGDM::getArea(surface), before, 1e-6);
    EXPECT_EQ(overlay.arcs.size(), 3u);

    // Missed by the line: registered whole, the polyline unchanged.
    ZdiPosition2D far(0, 50);
    overlay.arcs.clear();
    overlay.splitArcsOfSurface(surface, &far, true, nullptr);
    EXPECT_EQ(dip->numPositions(), 5);
    EXPECT_EQ(overlay.arcs.size(), 3u);
}

TEST(Overlay, PartsOfALargeArcAreLargeOnlyWhenTheyAre)
{
    // Three quarters of the circle of radius 10 round (0, 0), from (10, 0) counter-
    // clockwise to (0, -10) (a negative radius turns counter-clockwise); the line X = 5
    // cuts it at 60 degrees into a part of 60 and one of 210 degrees.
    DRGdmOverlay overlay;
    ZdiPosition2DWAttributes p(10, 0, nullptr);
    ZdiPosition2DWAttributes q(0, -10, nullptr);
    DRGdmVector vector;
    vector.addPosition(0, &p, 0);
    vector.addPosition(0, &q, 0);
    vector.rings[0][1].radius = -10.0;
    vector.rings[0][1].large = true;
    ZdiPosition2D centre(5, 0);
    overlay.splitArcsAtLine(vector, &centre, false);
    ASSERT_EQ(vector.rings[0].size(), 3u);
    const ZdiPosition* cut = vector.rings[0][1].position;
    EXPECT_NEAR(cut->getX(), 5.0, 1e-9);
    EXPECT_NEAR(cut->getY(), std::sqrt(75.0), 1e-9);
    EXPECT_FALSE(overlay.findArc(&p, cut).large);
    EXPECT_TRUE(overlay.findArc(cut, &q).large);
    overlay.clear();
}

TEST(Overlay, TheArcRegistryMatchesChordEnds)
{
    DRGdmOverlay overlay;
    ZdiPosition2D a(100.0, 200.0);
    ZdiPosition2D b(100.08, 200.12);
    overlay.registerArc(&a, &b, 7.5, true);
    // The key: the chord's middle in tenths, truncated toward zero.
    ASSERT_EQ(overlay.arcs.begin()->first.x, 1000);
    ASSERT_EQ(overlay.arcs.begin()->first.y, 2000);
    const auto forward = overlay.findArc(&a, &b);
    EXPECT_TRUE(forward.found);
    EXPECT_EQ(forward.radius, 7.5);
    EXPECT_TRUE(forward.large);
    // The other way round the arc turns the other way.
    EXPECT_EQ(overlay.findArc(&b, &a).radius, -7.5);
    // A chord with the same key but other ends is no arc of the registry.
    ZdiPosition2D c(100.0, 200.1);
    ZdiPosition2D d(100.08, 200.02);
    EXPECT_FALSE(overlay.findArc(&c, &d).found);
    ZdiPosition2D e(-0.05, 0.0);
    ZdiPosition2D f(0.0, 0.0);
    overlay.registerArc(&e, &f, 1.0, false);
    EXPECT_EQ(overlay.arcs.count({0, 0}), 1u);
}

CzkPosition at(double x, double y, double height = -90000.0)
{
    return {y, x, height, 0};
}

TEST(Overlay, FeaturesFromResults)
{
    DRGdmOverlay overlay;
    ZdiCurveSegmentType curveType("KURVE", "", false);
    ZdiCurveSegmentType lineType("LINJE", "", false);
    overlay.spatialTypes["LINJE"] = &lineType;
    EXPECT_EQ(overlay.getSpatialType("KURVE"), &lineType);
    EXPECT_EQ(overlay.getSpatialType("FLATE"), nullptr);
    overlay.spatialTypes["KURVE"] = &curveType;
    EXPECT_EQ(overlay.getSpatialType("KURVE"), &curveType);

    CzkPolygon polygon;
    polygon.outer() = {at(0, 0, 12.5), at(0, 10, -89000.0), at(10, 10, -88999.5), at(10, 0), at(0, 0, 12.5)};
    // A hole 0.0005 wide goes; one of 0.002 by 0.002 stays.
    polygon.inners().push_back({at(2, 2), at(2.0005, 2), at(2.0005, 4), at(2, 4), at(2, 2)});
    polygon.inners().push_back({at(5, 5), at(5.002, 5), at(5.002, 5.002), at(5, 5.002), at(5, 5)});
    overlay.results.push_back(polygon);
    ZdiFeatureType lines("Grense", "", false, 0);
    overlay.curveFeatureType = &lines;
    std::vector<ZdiGeoObject*> made;
    overlay.getGeodata(made, nullptr);
    std::vector<std::unique_ptr<ZdiGeoObject>> owned(made.begin(), made.end());
    // The surface feature, then the curve features of its exterior and of each hole.
    ASSERT_EQ(made.size(), 4u);
    auto* feature = dynamic_cast<ZdiFeature*>(made[0]);
    auto* surface = spatialOf<ZdiComplexSurface>(feature);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->numInteriors(), 1);
    auto* exterior = dynamic_cast<ZdiBoundary*>(surface->getExterior());
    auto* segment = dynamic_cast<ZdiCurveSegment*>(exterior->getCurve(0)->getCurve());
    EXPECT_EQ(segment->getSpatialObjectType(), &curveType);
    auto* line = dynamic_cast<ZdiPolyline*>(segment->getShape());
    ASSERT_EQ(line->numPositions(), 5);
    EXPECT_EQ(line->getPosition(0)->getX(), line->getPosition(4)->getX());
    EXPECT_NE(dynamic_cast<ZdiPosition3D*>(line->getPosition(0)), nullptr);
    EXPECT_NE(dynamic_cast<ZdiPosition2D*>(line->getPosition(1)), nullptr);
    EXPECT_NE(dynamic_cast<ZdiPosition3D*>(line->getPosition(2)), nullptr);
    for (std::size_t k = 1; k < made.size(); ++k)
        EXPECT_EQ(dynamic_cast<ZdiFeature*>(made[k])->getSpatialObjectType(), &lines);
    // The reference point lies inside the new surface.
    ZdiPosition* reference = spatialOf<ZdiSinglePoint>(feature)->getPosition();
    EXPECT_GT(reference->getX(), 0.0);
    EXPECT_LT(reference->getX(), 10.0);
    EXPECT_GT(reference->getY(), 0.0);
    EXPECT_LT(reference->getY(), 10.0);
}

std::int64_t originalId(ZdiGeoObject* object)
{
    for (int i = 0; i < object->numAttributes(); ++i) {
        ZdiAttribute* a = object->getAttribute(i);
        if (a->getName() != "OrginalFID")
            continue;
        if (auto* narrow = dynamic_cast<ZdiIntegerAttribute*>(a))
            return narrow->getValue();
        if (auto* wide = dynamic_cast<ZdiInteger64Attribute*>(a))
            return 1000000000000LL + wide->getValue();
    }
    return -1;
}

TEST(Overlay, OriginalIds)
{
    struct Case {
        std::int64_t source;
        std::int64_t carried;
        std::int64_t expected;
    };
    const std::int64_t wide = 5000000000LL;
    const Case cases[] = {
        {42, -1, 42},
        {wide, -1, 1000000000000LL + wide},
        // Unstored: the id it carries goes on, of either width.
        {0, 17, 17},
        {-4, 17, 17},
        {-4, wide, 1000000000000LL + wide},
        {0, -1, -1},
    };
    for (const Case& c : cases) {
        ZdiFeature source;
        source.setPersistentID(c.source);
        if (c.carried == wide)
            source.addAttribute(new ZdiInteger64Attribute("OrginalFID", nullptr, c.carried));
        else if (c.carried >= 0)
            source.addAttribute(new ZdiIntegerAttribute("OrginalFID", nullptr, static_cast<std::int32_t>(c.carried)));
        ZdiFeature target;
        DRGdmOverlay::addOrginalFID(&target, &source);
        EXPECT_EQ(originalId(&target), c.expected) << c.source;
    }
    // A target that holds one keeps it.
    ZdiFeature source;
    source.setPersistentID(42);
    ZdiFeature target;
    target.addAttribute(new ZdiIntegerAttribute("OrginalFID", nullptr, 7));
    DRGdmOverlay::addOrginalFID(&target, &source);
    EXPECT_EQ(target.numAttributes(), 1);
    EXPECT_EQ(originalId(&target), 7);
}

TEST(Overlay, ResultsTakeTheOutputSetsTypeOrTheirSourcesAttributes)
{
    ZdiComplexSurfaceType flate("FLATE", "", false);
    ZdiCurveSegmentType kurve("KURVE", "", false);
    ZdiStringAttributeType navn("NAVN", "NAVN", "", false, 0, 1, nullptr);
    ZdiFeatureTypeRegistry registry("ZOZO", 4, 5, new ZdiComposedFeatureTypeGroup("Root", "Root"));
    auto* line = new ZdiFeatureType("Grense", "", false, 0);
    line->addSpatialType(&kurve);
    registry.addFeatureType(line);
    auto* area = new ZdiFeatureType("Arealbruk", "", false, 0);
    area->addSpatialType(&flate);
    area->addAttributeType(&navn);
    registry.addFeatureType(area);

    auto source = featureOf({box(0, 0, 10, 10), {}}, 77);
    source->addAttribute(new ZdiStringAttribute("NAVN", nullptr, "Elv"));
    source->addAttribute(new ZdiStringAttribute("OBJEKTKODE", nullptr, "x"));
    auto cutter = featureOf({box(5, -5, 15, 15), {}}, 78);
    {
        DRGdmOverlay overlay;
        ZdiGeodataSet typed(&registry, nullptr);
        ZdiGeodataSet* out = &typed;
        ASSERT_EQ(overlay.intersect(0, source.get(), cutter.get(), out, nullptr), 0);
        EXPECT_EQ(overlay.surfaceFeatureType, area);
        EXPECT_EQ(overlay.curveFeatureType, line);
        const auto made = surfaces(out);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getSpatialObjectType(), area);
        ASSERT_GE(made[0]->numAttributes(), 1);
        EXPECT_EQ(made[0]->getAttribute(0)->getName(), "NAVN");
        EXPECT_EQ(dynamic_cast<ZdiStringAttribute*>(made[0]->getAttribute(0))->getValue(), "Elv");
        // Each boundary curve is a curve feature of its own too.
        EXPECT_EQ(out->numComposites(), 2);
    }
    {
        DRGdmOverlay overlay;
        ZdiGeodataSet typed(&registry, nullptr);
        ZdiGeodataSet* out = &typed;
        // Bit 2: the registry is not asked; bit 1: the pieces carry the source's id.
        ASSERT_EQ(overlay.intersect(3, source.get(), cutter.get(), out, nullptr), 0);
        const auto made = surfaces(out);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(out->numComposites(), 1);
        EXPECT_EQ(made[0]->getSpatialObjectType(), nullptr);
        std::vector<std::string> names;
        for (int i = 0; i < made[0]->numAttributes(); ++i)
            names.push_back(made[0]->getAttribute(i)->getName());
        EXPECT_EQ(names, (std::vector<std::string>{"NAVN", "OrginalFID"}));
        EXPECT_EQ(originalId(made[0]), 77);
    }
}

// Tells what the overlay shows.
class OverlayRecorder : public DRGDM::DRGdmUtilityCallbackInterface {
public:
    int notify(int kind) override
    {
        events.push_back(kind == Message ? message : std::to_string(kind));
        return 0;
    }
    std::vector<std::string> events;
};

TEST(Overlay, InputsAreValidatedThroughTheCallback)
{
    OverlayRecorder recorder;
    DRGDM::currentCallback() = &recorder;
    // A set whose surface does not close is an error: nothing is computed.
    ZdiGeodataSet broken;
    auto* open = new ZdiFeature();
    open->setPersistentID(31);
    open->addSpatial(complexSurface({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    broken.addComposite(open);
    auto square = featureOf({box(0, 0, 5, 5), {}}, 32);
    DRGdmOverlay overlay;
    auto output = std::make_unique<ZdiGeodataSet>();
    ZdiGeodataSet* out = output.get();
    ZdiConflictSet conflicts;
    EXPECT_EQ(overlay.overlay("SNITT", &broken, square.get(), out, &conflicts), DRGdmOverlay::stoppedByValidation);
    EXPECT_EQ(out->numComposites(), 0);
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0], "Validerer data...");
    EXPECT_EQ(recorder.events[1], "8");
    EXPECT_NE(recorder.events[2].find(" ID = "), std::string::npos);
    EXPECT_EQ(recorder.events[2].substr(recorder.events[2].size() - 4), " (1)");

    // Valid inputs pass.
    recorder.events.clear();
    ZdiGeodataSet fine;
    fine.addComposite(featureOf({box(0, 0, 10, 10), {}}, 33).release());
    EXPECT_EQ(overlay.overlay("SNITT", &fine, square.get(), out, &conflicts), 0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Validerer data...", "Ingen feil ved validering av data."}));
    EXPECT_EQ(out->numComposites(), 1);
    DRGDM::currentCallback() = nullptr;

    // Without a surface to cut there is nothing to intersect.
    ZdiFeature point;
    point.addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1)));
    ZdiConflictSet reasons;
    EXPECT_EQ(overlay.overlay("SNITT", &point, square.get(), out, &reasons), -1);
    ASSERT_EQ(reasons.numConflicts(), 1);
    EXPECT_EQ(reasons.getConflict(0)->getDescription(), "Feil ved snitt, datasettet inneholder ingen flater.");
    EXPECT_EQ(reasons.getConflict(0)->getLevel(), 22);
}

TEST(Overlay, BufferOfAPointIsACircle)
{
    ZdiFeature point;
    point.addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(3, 4)));
    DRGdmOverlay overlay;
    auto output = std::make_unique<ZdiGeodataSet>();
    ZdiGeodataSet* out = output.get();
    EXPECT_EQ(overlay.overlay("BUFFER,Distance=2.5", &point, nullptr, out, nullptr), 1);
    auto* f = dynamic_cast<ZdiFeature*>(out->getComposite(0));
    auto* surface = dynamic_cast<ZdiGeometrySurface*>(f->getSpatial(0));
    ASSERT_NE(surface, nullptr);
    auto* circle = dynamic_cast<ZdiCircle*>(surface->getShape());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getRadius(), 2.5);
    EXPECT_EQ(overlay.overlay("BUFFER,Distance=0.0005", &point, nullptr, out, nullptr), 1);
}

} // namespace

} // namespace OverlayTests
