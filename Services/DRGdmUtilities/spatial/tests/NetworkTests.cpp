// The curve network: nodes where curve ends meet, the order of curves around a node,
// boundary tracing and route walking. Rings traced from the network are checked against
// the faces that GEOS polygonizes from the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DRGdmGeoIndexInterface.h"
#include "DRGdmIndexData.h"
#include "SpatialGeos.h"
#include "TestModel.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"

namespace NetworkTests {

using namespace calctest;
using spatialtest::Geos;
using spatialtest::Ring;

namespace {

constexpr double pi = 3.14159265358979323846;

// A polyline curve, or an arc through a middle position.
struct Line {
    // Becomes the persistent ID of the feature. Zero stands for no identifier, and several lines
    // may then have it without being taken for one curve.
    std::int64_t id;
    Ring points;
    // When set, points must hold start, middle and end in that order.
    bool arc = false;
};

// Builds a feature around one new shape. The caller gets a plain pointer: Net passes it on to its
// set, and a test without a Net holds it in a unique_ptr.
ZdiFeature* curveFeature(const Line& line)
{
    ZdiCurveShape* shape = nullptr;
    if (line.arc) {
        shape = new ZdiArc(pos(line.points[0].first, line.points[0].second),
                           pos(line.points[1].first, line.points[1].second),
                           pos(line.points[2].first, line.points[2].second));
    } else {
        auto* l = new ZdiPolyline();
        for (const auto& [x, y] : line.points)
            l->appendPosition(pos(x, y));
        shape = l;
    }
    ZdiFeature* f = newFeature({curve(shape)});
    f->setPersistentID(line.id);
    return f;
}

// A set of curves with its index and network.
struct Net {
    // The order of these members matters. They are destroyed from the last to the first, so the
    // network goes before the index, and the index before the set that both were built from.
    std::unique_ptr<ZdiGeodataSet> set = std::make_unique<ZdiGeodataSet>();
    // The index is released through deleteIndex rather than delete. A function pointer has no
    // usable default as deleter, so it is named here while the pointer itself stays empty until
    // build().
    std::unique_ptr<DRGDM::DRGdmGeoIndexInterface, void (*)(DRGDM::DRGdmGeoIndexInterface*)> index{
        nullptr, DRGDM::deleteIndex};
    std::unique_ptr<DRGdmIndexData> network;
    ZdiConflictSet conflicts;
    // Looks features up by persistent ID without owning them. With equal IDs the last one added
    // replaces the others here, though all of them are in the set.
    std::map<std::int64_t, ZdiFeature*> features;

    explicit Net(const std::vector<Line>& lines, double tolerance = 0.004,
                 const DRGdmIndexData::BoundaryTypes* types = nullptr)
    {
        for (const Line& l : lines) {
            ZdiFeature* f = curveFeature(l);
            features[l.id] = f;
            set->addComposite(f);
        }
        build(tolerance, types);
    }
    // For features that a test has prepared itself, for example with attributes. No boundary types
    // can be given this way.
    Net(std::vector<ZdiFeature*> list, double tolerance)
    {
        for (ZdiFeature* f : list) {
            features[f->getPersistentID()] = f;
            set->addComposite(f);
        }
        build(tolerance, nullptr);
    }
    // Needs the set to be filled already, since both index and network are made from it. The
    // tolerance has to be in place before the network is built, because that is when curve ends
    // are joined into nodes.
    void build(double tolerance, const DRGdmIndexData::BoundaryTypes* types)
    {
        index.reset(DRGDM::newIndex(set.get(), &conflicts));
        network = std::make_unique<DRGdmIndexData>(index.get(), set.get(), types);
        network->tolerance = tolerance;
        network->build(set.get(), &conflicts);
    }
    // Gives nullptr for a curve that did not become part of the network.
    DRGdmCurve* curve(std::int64_t id) const { return network->findCurve(id); }

    // Entry counts of the nodes that have entries, sorted.
    std::vector<unsigned> nodeDegrees() const
    {
        std::vector<unsigned> out;
        for (const auto& n : network->getNodes())
            if (n->numCurves() > 0)
                out.push_back(n->numCurves());
        // Sorted so that the expected lists do not depend on the order in which nodes were made.
        std::sort(out.begin(), out.end());
        return out;
    }

    // One trace per curve from its start node, as the surface builder does; the
    // closed rings are kept.
    std::vector<std::unique_ptr<ZdiBoundary>> traceAll()
    {
        std::vector<std::unique_ptr<ZdiBoundary>> rings;
        // An empty reference line puts no limit on which curves a trace may take.
        const DRGdmReferenceLine none;
        // The traces are not independent: each marks the curves it uses, by direction, and later
        // ones meet those marks. Four separate sides give one ring, as the first trace has used
        // them all in the same direction. Two halves give two, since the second trace runs round
        // the other way. A trace can also report closed without any curve, hence the check on the
        // count.
        for (DRGdmCurve* c : network->allCurves()) {
            auto b = std::make_unique<ZdiBoundary>();
            if (c->getStartNode() != nullptr &&
                c->addBoundaryCurves(c->getStartNode(), nullptr, b.get(), none, &conflicts) == traceClosed &&
                b->numCurves() > 0)
                rings.push_back(std::move(b));
        }
        return rings;
    }

    int looseEnds() const
    {
        int n = 0;
        // The text is compared byte by byte, with the Latin-1 code for the Norwegian letter. The
        // hex escape ends at the "s", which is not a hex digit. Each match adds one to the count.
        for (int i = 0; i < conflicts.numConflicts(); ++i)
            n += conflicts.getConflict(static_cast<std::uint32_t>(i))->getDescription() == "L\xF8s ende.";
        return n;
    }
};

// The points of a curve, in the direction in which the ring takes it.
Ring ringPoints(ZdiBoundary* b)
{
    Ring out;
    for (int i = 0; i < b->numCurves(); ++i) {
        ZdiCurveDirection* d = b->getCurve(static_cast<std::uint32_t>(i));
        // The casts rely on curveFeature(), which makes nothing but polylines and arcs.
        auto* seg = dynamic_cast<ZdiCurveSegment*>(d->getCurve());
        Ring pts;
        if (auto* l = dynamic_cast<ZdiPolyline*>(seg->getShape())) {
            for (int k = 0; k < l->numPositions(); ++k)
                pts.emplace_back(l->getPosition(k)->getX(), l->getPosition(k)->getY());
        } else if (auto* a = dynamic_cast<ZdiArc*>(seg->getShape())) {
            // Densified through the three positions' circle.
            const double ax = a->getStartPosition()->getX(), ay = a->getStartPosition()->getY();
            const double bx = a->getMidPosition()->getX(), by = a->getMidPosition()->getY();
            const double cx = a->getEndPosition()->getX(), cy = a->getEndPosition()->getY();
            // Zero if the three positions are collinear, so the arc must really bend. For (0, 0),
            // (5, 5), (10, 0) it is -100, which gives the centre (5, 0) and the radius 5.
            const double dd = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
            const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                               (cx * cx + cy * cy) * (ay - by)) / dd;
            const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                               (cx * cx + cy * cy) * (bx - ax)) / dd;
            const double r = std::hypot(ax - ux, ay - uy);
            double t0 = std::atan2(ay - uy, ax - ux), tm = std::atan2(by - uy, bx - ux), t1 = std::atan2(cy - uy, cx - ux);
            // Differences of two atan2 results lie between minus and plus a full turn; one added
            // turn brings the negative ones into the range from 0 to 2 pi.
            auto norm = [](double t) { return t < 0 ? t + 2 * pi : t; };
            // Assume a counter-clockwise sweep first. If the middle position comes later than the
            // end on that way, the arc runs clockwise. For (0, 0), (5, 5), (10, 0) the angles are
            // pi, pi / 2 and 0: the sweep is pi, the middle lies at 3 pi / 2, and the sweep
            // becomes -pi, over the top.
            double sweep = norm(t1 - t0);
            if (norm(tm - t0) > sweep)
                sweep -= 2 * pi;
            for (int k = 0; k <= 256; ++k)
                pts.emplace_back(ux + r * std::cos(t0 + sweep * k / 256), uy + r * std::sin(t0 + sweep * k / 256));
        }
        // A signed direction means that the ring follows the curve from its end to its start.
        if (d->isSigned())
            std::reverse(pts.begin(), pts.end());
        // The first point repeats the end of the previous curve. The very first point of the ring
        // is kept, so a closed ring ends with the point it began with, as ringArea() needs.
        if (!out.empty())
            pts.erase(pts.begin());
        out.insert(out.end(), pts.begin(), pts.end());
    }
    return out;
}

// GEOS's faces of the lines: their areas, and the area of their union.
struct Faces {
    std::vector<double> areas;
    // Stays 0 when the lines enclose nothing.
    double unionArea = 0.0;
};

Faces polygonize(const Geos& geos, const std::vector<Line>& lines)
{
    GEOSContextHandle_t ctx = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    for (const Line& l : lines) {
        Ring pts = l.points;
        if (l.arc) {
            // The arc's chord is enough to name the face; its area comes from the ring.
            pts = {l.points.front(), l.points[1], l.points.back()};
        }
        // The line string takes over the coordinate sequence, so only the geometries are destroyed
        // at the end.
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(pts.size()), 2);
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx, s, i, pts[i].first, pts[i].second);
        geoms.push_back(GEOSGeom_createLineString_r(ctx, s));
    }
    Faces out;
    // The input lines are not taken over by the call and remain ours to destroy. The faces fetched
    // one by one below belong to the collection and must not be destroyed separately.
    GEOSGeometry* polys = GEOSPolygonize_r(ctx, geoms.data(), static_cast<unsigned>(geoms.size()));
    for (int i = 0; i < GEOSGetNumGeometries_r(ctx, polys); ++i) {
        double a = 0.0;
        GEOSArea_r(ctx, GEOSGetGeometryN_r(ctx, polys, i), &a);
        out.areas.push_back(a);
    }
    if (GEOSGetNumGeometries_r(ctx, polys) > 0) {
        GEOSGeometry* u = GEOSUnaryUnion_r(ctx, polys);
        GEOSArea_r(ctx, u, &out.unionArea);
        GEOSGeom_destroy_r(ctx, u);
    }
    // Everything made with the context has to go before the context itself is finished.
    GEOSGeom_destroy_r(ctx, polys);
    for (GEOSGeometry* g : geoms)
        GEOSGeom_destroy_r(ctx, g);
    GEOS_finish_r(ctx);
    (void)geos;
    return out;
}

// The shoelace sum over a ring whose last point repeats its first. The absolute value makes the
// turn irrelevant, since rings are traced both ways. For the 10 by 10 square the products add up
// to 200, so the area is 100. An empty ring gives 0.
double ringArea(const Ring& r)
{
    double a = 0.0;
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
        a += r[i].first * r[i + 1].second - r[i + 1].first * r[i].second;
    return std::abs(a) / 2.0;
}

struct NetworkCase {
    const char* name;
    std::vector<Line> lines;
    std::vector<unsigned> degrees; // entries per node with entries, sorted
    std::size_t rings;             // closed rings of one trace per curve
    int looseEnds;                 // at least this many dead-end reports
};

// Runs the test below once for each row of the table further down.
class NetworkShapes : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkShapes, NodesAndRingsMatchGeosFaces)
{
    const NetworkCase& c = GetParam();
    Net net(c.lines);
    EXPECT_EQ(net.nodeDegrees(), c.degrees);
    // Has to come before the loose ends are counted, as it is the traces that report them.
    const auto rings = net.traceAll();
    EXPECT_EQ(rings.size(), c.rings);
    if (c.looseEnds == 0) {
        EXPECT_EQ(net.looseEnds(), 0);
    } else {
        // A lower bound, because the number of reports depends on how many traces run into a dead
        // end.
        EXPECT_GE(net.looseEnds(), c.looseEnds);
    }

    Geos geos;
    const Faces faces = polygonize(geos, c.lines);
    for (const auto& b : rings) {
        const Ring pts = ringPoints(b.get());
        // Stops here if there are too few points, as front() and back() below need a ring that is
        // not empty.
        ASSERT_GE(pts.size(), 3u);
        EXPECT_NEAR(pts.front().first, pts.back().first, 1e-9);
        EXPECT_NEAR(pts.front().second, pts.back().second, 1e-9);
        const double area = ringArea(pts);
        // Every closed ring is a face of GEOS or the outline of all faces.
        bool matched = std::abs(area - faces.unionArea) < 1e-6;
        for (double a : faces.areas)
            matched = matched || std::abs(area - a) < 1e-6;
        // Rings with an arc are left out of the comparison: GEOS saw the arc as two chords, a
        // triangle of area 25 where the ring encloses about 39.27.
        const bool anyArc = std::any_of(c.lines.begin(), c.lines.end(), [](const Line& l) { return l.arc; });
        if (!anyArc) {
            EXPECT_TRUE(matched) << c.name << ": ring of area " << area;
        }
    }
    // The check from the other side: where no ring is expected, GEOS must find no face either.
    if (c.rings == 0) {
        EXPECT_TRUE(faces.areas.empty()) << c.name;
    }
}

// Closed in itself, so as a single curve it has both ends in one node and enters that node twice.
const Ring square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

// In "shared_edge" the first trace goes round the outside (area 100), and the other two give the
// halves (50 each). In "dangling_curve" the counts 1, 2 and 3 belong to (20, 20), (0, 0) and (10,
// 10). Lines that cross without a common end get no node at the crossing, and GEOS finds no face
// there either. The names become part of the test names, so they are limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkShapes,
    ::testing::Values(
        NetworkCase{"closed_ring", {{1, square}}, {2}, 1, 0},
        NetworkCase{"two_halves", {{1, {{0, 0}, {10, 0}, {10, 10}}}, {2, {{0, 0}, {0, 10}, {10, 10}}}}, {2, 2}, 2, 0},
        NetworkCase{"four_sides",
                    {{1, {{0, 0}, {10, 0}}}, {2, {{10, 0}, {10, 10}}}, {3, {{10, 10}, {0, 10}}}, {4, {{0, 10}, {0, 0}}}},
                    {2, 2, 2, 2}, 1, 0},
        NetworkCase{"shared_edge",
                    {{1, {{5, 0}, {0, 0}, {0, 10}, {5, 10}}},
                     {2, {{5, 0}, {5, 10}}},
                     {3, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}}},
                    {3, 3}, 3, 0},
        NetworkCase{"dangling_curve",
                    {{1, {{0, 0}, {10, 0}, {10, 10}}}, {2, {{0, 0}, {0, 10}, {10, 10}}}, {3, {{10, 10}, {20, 20}}}},
                    {1, 2, 3}, 2, 1},
        NetworkCase{"crossing_without_shared_ends", {{1, {{0, 0}, {10, 10}}}, {2, {{0, 10}, {10, 0}}}}, {1, 1, 1, 1}, 0, 1},
        NetworkCase{"open_chain", {{1, {{0, 0}, {10, 0}}}, {2, {{10, 0}, {20, 5}}}}, {1, 1, 2}, 0, 1},
        NetworkCase{"arc_and_chord", {{1, {{0, 0}, {5, 5}, {10, 0}}, true}, {2, {{0, 0}, {10, 0}}}}, {2, 2}, 2, 0}),
    [](const ::testing::TestParamInfo<NetworkCase>& info) { return std::string(info.param.name); });

TEST(CurveNetwork, ArcRingEnclosesHalfDisc)
{
    Net net({{1, {{0, 0}, {5, 5}, {10, 0}}, true}, {2, {{0, 0}, {10, 0}}}});
    const auto rings = net.traceAll();
    ASSERT_FALSE(rings.empty());
    // Half a disc of radius 5 is about 39.27. The 256 chords of ringPoints() lose about 0.001 of
    // it, well within the 0.01 allowed.
    EXPECT_NEAR(ringArea(ringPoints(rings.front().get())), pi * 25.0 / 2.0, 0.01);
}

struct DirectionCase {
    Ring points;
    // Tells which end the direction is taken at; from the last point it looks back along the
    // curve.
    bool fromStart;
    double expected;
};

TEST(CurveNetwork, DirectionIsClockwiseFromNorth)
{
    // Angles run from 0 at north up to, but not including, a full turn, so north-west is 7 pi / 4
    // rather than a negative angle. The bent line seen from its end (3, 9) looks back to (3, 3),
    // due south, and its first leg plays no part. A single point has no direction and gives
    // -90000.
    const std::vector<DirectionCase> cases{
        {{{0, 0}, {0, 5}}, true, 0.0},          {{{0, 0}, {5, 0}}, true, pi / 2},
        {{{0, 0}, {0, -5}}, true, pi},          {{{0, 0}, {-5, 0}}, true, 3 * pi / 2},
        {{{0, 0}, {5, 5}}, true, pi / 4},       {{{0, 0}, {-5, 5}}, true, 7 * pi / 4},
        {{{0, 0}, {-5, -5}}, true, 5 * pi / 4}, {{{0, 0}, {5, -5}}, true, 3 * pi / 4},
        {{{0, 0}, {3, 3}, {3, 9}}, false, pi},  {{{1, 1}}, true, -90000.0},
    };
    for (const DirectionCase& c : cases) {
        // No set takes this feature, so the test owns it.
        std::unique_ptr<ZdiFeature> f(curveFeature({1, c.points}));
        ZdiPosition* first = nullptr;
        ZdiPosition* last = nullptr;
        ASSERT_TRUE(DRGdmCurve::getEndPositions(f.get(), first, last));
        EXPECT_NEAR(DRGdmCurve::getDirection(c.fromStart ? first : last, f.get(), c.fromStart), c.expected, 1e-12)
            << c.points.size() << " points, to " << c.points.back().first << "," << c.points.back().second;
    }
}

TEST(CurveNetwork, EndsJoinOnlyCloserThanTolerance)
{
    // 0.5 and 0.25 are exact, so "exactly the tolerance" is meant exactly.
    Net apart({{1, {{0, 0}, {-10, 0}}}, {2, {{0.5, 0}, {10, 0}}}}, 0.5);
    // The gap equals the tolerance, which is not close enough: four ends stay four nodes.
    EXPECT_EQ(apart.nodeDegrees(), (std::vector<unsigned>{1, 1, 1, 1}));
    Net near({{1, {{0, 0}, {-10, 0}}}, {2, {{0.25, 0}, {10, 0}}}}, 0.5);
    EXPECT_EQ(near.nodeDegrees(), (std::vector<unsigned>{1, 1, 2}));
    // Joined ends share the very same node object, not two nodes at nearly the same place.
    EXPECT_EQ(near.curve(1)->getStartNode(), near.curve(2)->getStartNode());
}

TEST(CurveNetwork, EndNearTwoNodesBelongsToTheFirstButEntersBoth)
{
    // Curve 3 starts 0.3 from both the start of 1 and the start of 2 (0.6 apart).
    Net net({{1, {{0, 0}, {-10, 0}}}, {2, {{0.6, 0}, {10, 0}}}, {3, {{0.3, 0}, {0.3, -10}}}}, 0.5);
    // The starts of 1 and 2 are further apart than the tolerance of 0.5, so they keep separate
    // nodes even with curve 3 between them.
    DRGdmNode* first = net.curve(1)->getStartNode();
    DRGdmNode* second = net.curve(2)->getStartNode();
    ASSERT_NE(first, second);
    EXPECT_EQ(net.curve(3)->getStartNode(), first);
    // Each node counts its own curve and curve 3, although curve 3 names just the first as its
    // start.
    EXPECT_EQ(first->numCurves(), 2u);
    EXPECT_EQ(second->numCurves(), 2u);
}

TEST(CurveNetwork, FeaturesWithoutIdentifierAreCurvesOfTheirOwn)
{
    Net net({{0, {{0, 0}, {10, 0}, {10, 10}}}, {0, {{0, 0}, {0, 10}, {10, 10}}}});
    // Found by identifier alone, the two would fall together into one curve and no ring could be
    // traced.
    EXPECT_EQ(net.network->numCurves(), 2u);
    EXPECT_EQ(net.nodeDegrees(), (std::vector<unsigned>{2, 2}));
    EXPECT_EQ(net.traceAll().size(), 2u);
}

TEST(CurveNetwork, SharedIdentifierSharesOneCurve)
{
    Net net({{7, {{0, 0}, {10, 0}}}, {7, {{0, 0}, {0, 10}}}});
    // Two features with the same identifier, other than zero, lead to a single curve even though
    // their lines differ.
    EXPECT_EQ(net.network->numCurves(), 1u);
}

TEST(CurveNetwork, LooseEndReportNamesCurveAndPlace)
{
    Net net({{42, {{1, 2}, {11, 2}}}});
    DRGdmCurve* c = net.curve(42);
    ZdiBoundary b;
    EXPECT_EQ(c->addBoundaryCurves(c->getStartNode(), nullptr, &b, {}, &net.conflicts), traceLooseEnd);
    // A trace that fails leaves no curves in the boundary, not even those it had passed.
    EXPECT_EQ(b.numCurves(), 0);
    ASSERT_EQ(net.conflicts.numConflicts(), 1);
    ZdiConflict* conflict = net.conflicts.getConflict(0);
    EXPECT_EQ(conflict->getDescription(), "L\xF8s ende.");
    EXPECT_EQ(conflict->getLevel(), 1);
    EXPECT_EQ(conflict->getECode(), 0);
    EXPECT_EQ(conflict->getFeatureId(), 42);
    EXPECT_NE(conflict->getAttribute(), nullptr);
    // The dead end used the curve both ways.
    EXPECT_EQ(c->lastForwardUser(), &b);
    // The trace went out to the dead end and back again, and the marks remain on the curve after
    // it has failed.
    EXPECT_EQ(c->lastBackwardUser(), &b);
}

TEST(CurveNetwork, TraceTakesCurveUsedByAnotherBoundaryAndClosesOnItsOwn)
{
    Net net({{1, square}});
    DRGdmCurve* c = net.curve(1);
    ZdiBoundary other;
    // Puts in by hand the mark that an earlier trace in the same direction would have left.
    c->getForwardUsers().push_back(&other);
    ZdiBoundary b;
    EXPECT_EQ(c->addBoundaryCurves(c->getStartNode(), nullptr, &b, {}, &net.conflicts), traceTaken);
    EXPECT_EQ(b.numCurves(), 0);
}

// A square split by a middle line (2); left half 1, right half 3.
const std::vector<Line> splitSquare{{1, {{5, 0}, {0, 0}, {0, 10}, {5, 10}}},
                                    {2, {{5, 0}, {5, 10}}},
                                    {3, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}}};

// Traces from the start node of the given curve and returns the enclosed area, which shows the way
// chosen: 100 for the whole square, 50 for a half. The trace must yield curves, since front()
// needs a point. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value.
double traceArea(Net& net, std::int64_t first, const DRGdmReferenceLine& reference, int expected = traceClosed)
{
    ZdiBoundary b;
    DRGdmCurve* c = net.curve(first);
    EXPECT_EQ(c->addBoundaryCurves(c->getStartNode(), nullptr, &b, reference, &net.conflicts), expected);
    const Ring pts = ringPoints(&b);
    EXPECT_NEAR(pts.front().first, pts.back().first, 1e-9);
    EXPECT_NEAR(pts.front().second, pts.back().second, 1e-9);
    return ringArea(pts);
}

TEST(CurveNetwork, FiltersChooseTheWayAtANode)
{
    {
        // Unfiltered, the trace turns to the outside.
        Net net(splitSquare);
        // Coming along curve 1 to (5, 10), the trace goes on with curve 3 rather than the middle
        // line. Each block here has its own Net, since a trace leaves marks that would steer the
        // next one.
        EXPECT_NEAR(traceArea(net, 1, {}), 100.0, 1e-9);
    }
    {
        // The outer right half is taken by a stored surface: the middle line is next.
        Net net(splitSquare);
        net.network->sharedCurves = false;
        ZdiFeature stored;
        stored.setPersistentID(99);
        // From (5, 10) the trace would follow curve 3 against its own direction, so a backward
        // user is what blocks it.
        net.curve(3)->getBackwardUsers().push_back(&stored);
        EXPECT_NEAR(traceArea(net, 1, {}), 50.0, 1e-9);
    }
    {
        // Used the other way by a stored surface: shared curves are taken, others not.
        for (const bool shared : {true, false}) {
            Net net(splitSquare);
            net.network->sharedCurves = shared;
            ZdiFeature stored;
            stored.setPersistentID(99);
            // The same curve, now used in the direction the trace does not need; the setting
            // decides whether that alone keeps it out.
            net.curve(3)->getForwardUsers().push_back(&stored);
            EXPECT_NEAR(traceArea(net, 1, {}), shared ? 100.0 : 50.0, 1e-9);
        }
    }
    {
        // Only curves along the reference line are taken.
        Net net(splitSquare);
        // The line runs along the middle line and slightly past both its ends. Curve 1 does not
        // follow it but is still taken, being the curve that the trace starts with; the filter
        // works on the choice at the node.
        EXPECT_NEAR(traceArea(net, 1, {{5, 10.01}, {5, -0.01}}), 50.0, 1e-9);
    }
    {
        // A one-point line keeps nothing but curves within 0.02 of that point.
        Net net(splitSquare);
        ZdiBoundary b;
        DRGdmCurve* c = net.curve(1);
        EXPECT_EQ(c->addBoundaryCurves(c->getStartNode(), nullptr, &b, {{5, 5}}, &net.conflicts), traceClosed);
        EXPECT_EQ(b.numCurves(), 1);
    }
}

// A feature without geometry, enough to stand as the user of a curve or as the identity of a
// trace. With a null regform the attribute is left out altogether. The caller owns the result.
ZdiFeature* typedFeature(const char* type, const char* regform)
{
    auto* f = new ZdiFeature();
    f->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, type));
    if (regform != nullptr)
        f->addAttribute(new ZdiStringAttribute("REGFORM", nullptr, regform));
    return f;
}

TEST(CurveNetwork, IdentityFeatureTakesCurvesOfOtherKinds)
{
    struct Case {
        const char* otherType;
        const char* otherForm;
        const char* myType;
        const char* myForm;
        int expected;
    };
    // The curve is free when the types differ, or when both are RbFlate with different REGFORM
    // values. A REGFORM missing on one side does not count as a difference, so the last row is
    // taken.
    const std::vector<Case> cases{
        {"Arealbruk", nullptr, "Arealbruk", nullptr, traceTaken},
        {"Bygning", nullptr, "Arealbruk", nullptr, traceClosed},
        {"RbFlate", "A", "RbFlate", "B", traceClosed},
        {"RbFlate", "A", "RbFlate", "A", traceTaken},
        {"RbFlate", nullptr, "RbFlate", "B", traceTaken},
    };
    for (const Case& c : cases) {
        Net net({{1, square}});
        std::unique_ptr<ZdiFeature> other(typedFeature(c.otherType, c.otherForm));
        std::unique_ptr<ZdiFeature> mine(typedFeature(c.myType, c.myForm));
        DRGdmCurve* curve = net.curve(1);
        curve->getForwardUsers().push_back(other.get());
        ZdiBoundary b;
        EXPECT_EQ(curve->addBoundaryCurves(curve->getStartNode(), mine.get(), &b, {}, &net.conflicts), c.expected)
            << c.otherType << " " << c.myType;
        // The square is a ring by itself, so a closed trace holds one curve.
        EXPECT_EQ(b.numCurves(), c.expected == traceClosed ? 1 : 0);
    }
    // The identity itself closes the ring.
    Net net({{1, square}});
    std::unique_ptr<ZdiFeature> mine(typedFeature("Arealbruk", nullptr));
    net.curve(1)->getForwardUsers().push_back(mine.get());
    ZdiBoundary b;
    EXPECT_EQ(net.curve(1)->addBoundaryCurves(net.curve(1)->getStartNode(), mine.get(), &b, {}, &net.conflicts),
              traceClosed);
    // The mark of the identity is met at once, so the ring counts as closed before a curve has
    // been added.
    EXPECT_EQ(b.numCurves(), 0);
}

TEST(CurveNetwork, BoundaryTypesChooseSeedsButAllCurvesJoin)
{
    auto typed = [](const Line& l, const char* type) {
        ZdiFeature* f = curveFeature(l);
        f->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, type));
        return f;
    };
    // Surfaces of type "Flate" are bounded by curves of type "Grense"; "Vei" is not listed.
    const DRGdmIndexData::BoundaryTypes types{{"Flate", {"Grense"}}};
    std::vector<ZdiFeature*> list{typed({1, {{0, 0}, {10, 0}}}, "Grense"), typed({2, {{10, 0}, {20, 0}}}, "Vei"),
                                  typed({3, {{30, 0}, {40, 0}}}, "Vei")};
    Net net(list, 0.004);
    // The constructor used above builds without boundary types, so its network is dropped and made
    // again with them on the same set and index. The tolerance is not set this time, so the
    // default of the class applies.
    net.network.reset();
    net.network = std::make_unique<DRGdmIndexData>(net.index.get(), net.set.get(), &types);
    net.network->build(net.set.get(), &net.conflicts);
    // The listed curve seeds both its nodes; the other type joins the shared one only.
    EXPECT_EQ(net.nodeDegrees(), (std::vector<unsigned>{1, 2}));
    ASSERT_NE(net.curve(2), nullptr);
    EXPECT_NE(net.curve(2)->getStartNode(), nullptr);
    // Nothing listed ends at (20, 0), so no node was made there. Curve 3 touches no node at all
    // and is left out of the network.
    EXPECT_EQ(net.curve(2)->getEndNode(), nullptr);
    EXPECT_EQ(net.curve(3), nullptr);
}

// Route: A runs east to a junction, where B goes on east and C turns north (and C leads
// on to D). Metre attributes choose at the junction.
ZdiFeature* road(std::int64_t id, Ring pts, int from, int to)
{
    // A negative from gives a road without metre attributes.
    ZdiFeature* f = curveFeature({id, std::move(pts)});
    if (from < 0)
        return f;
    auto* vpa = new ZdiStructAttribute("VPA", nullptr);
    vpa->addAttribute(new ZdiIntegerAttribute("METER-FRA", nullptr, from));
    // Stored as text with a unit, such as "20 m", so that reading it as an integer has to cope
    // with what follows the number.
    vpa->addAttribute(new ZdiStringAttribute("METER-TIL", nullptr, std::to_string(to) + " m"));
    f->addAttribute(vpa);
    return f;
}

struct RouteCase {
    const char* name;
    // The metre at which B begins; cFrom is the same for C. A ends at metre 10, so the branch that
    // begins at 10 continues it.
    int bFrom;
    int cFrom;
    std::vector<std::int64_t> expected;
};

TEST(CurveNetwork, RouteFollowsMetresElseTheLargerBranch)
{
    // In the last row neither 700 nor 500 fits the 10 where A ends. C then wins because D follows
    // it: two curves and a length of 20, against one curve of length 10 for B.
    const std::vector<RouteCase> cases{
        {"to-metre matches B", 10, 500, {1, 2}},
        {"to-metre matches C", 500, 10, {1, 3, 4}},
        {"no match: C leads further", 700, 500, {1, 3, 4}},
    };
    for (const RouteCase& rc : cases) {
        Net net({road(1, {{0, 0}, {10, 0}}, 0, 10), road(2, {{10, 0}, {20, 0}}, rc.bFrom, rc.bFrom + 10),
                 road(3, {{10, 0}, {10, 10}}, rc.cFrom, rc.cFrom + 10), road(4, {{10, 10}, {10, 20}}, -1, -1)},
                0.004);
        // Clears the users so that the walk meets no curve already marked as used.
        for (DRGdmCurve* c : net.network->allCurves())
            c->clearUsers();
        DRGdmNode* start = net.curve(1)->getStartNode();
        ASSERT_EQ(start->numCurves(), 1u);
        ZdiPath path;
        EXPECT_EQ(start->makePath(nullptr, &path, &net.conflicts), 0);
        std::vector<std::int64_t> got;
        for (int i = 0; i < path.numCurves(); ++i) {
            ZdiCurve* c = path.getCurve(static_cast<std::uint32_t>(i))->getCurve();
            // The roads are drawn in the direction of travel, so none is walked backwards.
            EXPECT_FALSE(path.getCurve(static_cast<std::uint32_t>(i))->isSigned());
            // The path holds curves, not identifiers. The owner is found by comparing pointers, so
            // the path must refer to the feature's own curve and not to a copy.
            for (const auto& [id, f] : net.features)
                if (f->getSpatial(0) == c)
                    got.push_back(id);
        }
        EXPECT_EQ(got, rc.expected) << rc.name;
        EXPECT_EQ(DRGdmCurve::getIntegerAttribute(net.curve(2), "VPA$METER-TIL"), rc.bFrom + 10);
        // Road 4 has no metre attributes, and a missing attribute reads as -1.
        EXPECT_EQ(DRGdmCurve::getIntegerAttribute(net.curve(4), "VPA$METER-FRA"), -1);
    }
}

} // namespace

} // namespace NetworkTests
