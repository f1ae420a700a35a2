// Polylines and polyarcs against GEOS and Boost.Geometry on seeded inputs:
// point location, lengths, areas and orientation, self-intersections and
// the meeting points of two chains.
#include "hgGeos.h"
#include "hgPolyarc2D.h"
#include "hgPolyline2D.h"
#include "hgTestGen.h"

#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace hgtest;

namespace hgChainGeosTests {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygonCcw = bg::model::polygon<BPoint, false, true>;

BPolygonCcw toBoostCcw(const std::vector<hgPoint2D>& ring)
{
    BPolygonCcw p;
    for (const hgPoint2D& q : ring)
        bg::append(p.outer(), BPoint(q.x, q.y));
    return p;
}

// Seeded rings: near the origin and at projected coordinates, either way round.
struct Ring {
    std::vector<hgPoint2D> pts; // counter-clockwise
    hgPoint2D centre;
    double size;
};

Ring ringOf(Gen& gen, int t)
{
    const hgPoint2D c = t % 2 ? hgPoint2D(kEast + gen.real(-100, 100), kNorth + gen.real(-100, 100)) : hgPoint2D(0, 0);
    const double size = gen.real(1.0, 200.0);
    return {gen.starRing(gen.integer(3, 60), c, size * 0.2, size), c, size};
}

// Distinct points of a list, exactly.
std::vector<hgPoint2D> distinct(std::vector<hgPoint2D> v)
{
    std::sort(v.begin(), v.end(), [](const hgPoint2D& a, const hgPoint2D& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Each point of a has a partner in b within tol, and the counts agree.
testing::AssertionResult samePointSets(const std::vector<hgPoint2D>& a, const std::vector<hgPoint2D>& b, double tol)
{
    if (a.size() != b.size())
        return testing::AssertionFailure() << a.size() << " points against " << b.size();
    for (const hgPoint2D& p : a) {
        double best = hgMaxDouble;
        for (const hgPoint2D& q : b)
            best = std::min(best, p.distance(q));
        if (best > tol)
            return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") has no partner within " << tol;
    }
    return testing::AssertionSuccess();
}

// The distinct points of a list of records.
std::vector<hgPoint2D> pointsOf(const std::vector<hgRelPoint3D>& records)
{
    std::vector<hgPoint2D> v;
    for (const hgRelPoint3D& r : records)
        v.push_back(r.point());
    return distinct(v);
}

// The distinct crossings of a chain away from its vertices are the vertices
// that GEOS's noding adds. Where a vertex lies on another segment (a comb's
// tooth end on the line of its connectors) GEOS may add a node a rounding
// away from it: points within the tolerance of a vertex count on neither side.
testing::AssertionResult sameCrossingsAsGeos(Geos& geos, const hgPolyline2D& l, const std::vector<hgRelPoint3D>& self,
                                             double scale)
{
    const double tol = 1e-9 * scale;
    const Geos::Geom g = geos.line(l.points());
    Geos::Geom noded(GEOSNode_r(geos.ctx(), g.get()), {geos.ctx()});
    if (!noded)
        return testing::AssertionFailure() << "GEOS did not node the line";
    const std::vector<hgPoint2D> input = distinct(l.points());
    const auto awayFromVertices = [&](const std::vector<hgPoint2D>& pts) {
        std::vector<hgPoint2D> away;
        for (const hgPoint2D& p : pts)
            if (std::none_of(input.begin(), input.end(), [&](const hgPoint2D& v) { return p.distance(v) <= tol; }))
                away.push_back(p);
        return away;
    };
    return samePointSets(awayFromVertices(pointsOf(self)), awayFromVertices(distinct(geos.coordinates(noded.get()))),
                         tol);
}

} // namespace

// Random points in and around star-shaped rings, and the vertices (exactly
// on the boundary), located as GEOS's prepared predicates and Boost say.
TEST(hgChainsAgainstGeos, PointLocationInRings)
{
    Geos geos;
    Gen gen(81);
    int counts[3] = {0, 0, 0};
    for (int t = 0; t < 200; ++t) {
        const Ring r = ringOf(gen, t);
        const Geos::Geom poly = geos.polygon(r.pts);
        const Geos::Prepared prep = geos.prepare(poly.get());
        const BPolygonCcw bpoly = toBoostCcw(r.pts);
        const hgPolyline2D ccw(r.pts);
        std::vector<hgPoint2D> back(r.pts.rbegin(), r.pts.rend());
        const hgPolyline2D cw(back);
        ASSERT_TRUE(ccw.isCounterClockwise()) << t;
        ASSERT_FALSE(cw.isCounterClockwise()) << t;
        // The same ring as a polyarc of straight pieces.
        std::vector<hgPointInPolyarc2D> v;
        for (const hgPoint2D& p : r.pts)
            v.emplace_back(p);
        const hgPolyarc2D arcs(v);

        std::vector<hgPoint2D> probes;
        for (int i = 0; i < 60; ++i)
            probes.push_back(gen.realPoint(r.size * 1.1, r.centre));
        for (int i = 0; i + 1 < int(r.pts.size()); i += 3)
            probes.push_back(r.pts[size_t(i)]);
        for (const hgPoint2D& p : probes) {
            const Geos::Geom gp = geos.point(p);
            const bool inside = GEOSPreparedContains_r(geos.ctx(), prep.get(), gp.get()) == 1;
            const bool meets = GEOSPreparedIntersects_r(geos.ctx(), prep.get(), gp.get()) == 1;
            const int want = inside ? 1 : meets ? 5 : 2;
            ASSERT_EQ(ccw.locatePoint(p), want) << t << " (" << p.x << ", " << p.y << ")";
            ASSERT_EQ(cw.locatePoint(p), want) << t;
            ASSERT_EQ(arcs.locatePoint(p), want) << t;
            ASSERT_EQ(bg::within(BPoint(p.x, p.y), bpoly), want == 1) << t;
            ASSERT_EQ(bg::covered_by(BPoint(p.x, p.y), bpoly), want != 2) << t;
            ++counts[want == 1 ? 0 : want == 2 ? 1 : 2];
        }
    }
    EXPECT_GT(counts[0], 2000);
    EXPECT_GT(counts[1], 2000);
    EXPECT_GT(counts[2], 500);
}

TEST(hgChainsAgainstGeos, LengthsAreasAndOrientation)
{
    Geos geos;
    Gen gen(82);
    for (int t = 0; t < 300; ++t) {
        const Ring r = ringOf(gen, t);
        std::vector<hgPoint2D> pts = r.pts;
        if (t % 3 == 0)
            std::reverse(pts.begin(), pts.end());
        const hgPolyline2D l(pts);
        const Geos::Geom poly = geos.polygon(pts);
        const Geos::Geom line = geos.line(pts);
        double len = 0, area = 0;
        GEOSLength_r(geos.ctx(), line.get(), &len);
        GEOSArea_r(geos.ctx(), poly.get(), &area);
        char ccw = 0;
        GEOSCoordSeq_isCCW_r(geos.ctx(), GEOSGeom_getCoordSeq_r(geos.ctx(), GEOSGetExteriorRing_r(geos.ctx(), poly.get())), &ccw);
        EXPECT_NEAR(l.length(), len, 1e-13 * len) << t;
        EXPECT_NEAR(l.absArea(), area, 1e-11 * area) << t;
        EXPECT_EQ(l.isCounterClockwise(), ccw == 1) << t;
        // Open chains: the length of the walk.
        const std::vector<hgPoint2D> walk = gen.randomWalk(gen.integer(1, 100), r.size / 10, r.centre);
        double wlen = 0;
        GEOSLength_r(geos.ctx(), geos.line(walk).get(), &wlen);
        EXPECT_NEAR(hgPolyline2D(walk).length(), wlen, 1e-13 * wlen) << t;
    }
}

// Self-intersections of random walks: present exactly where GEOS finds the
// line not simple, and the crossings are the nodes that GEOS adds.
TEST(hgChainsAgainstGeos, SelfIntersectionsOfWalks)
{
    Geos geos;
    Gen gen(83);
    int simple = 0, crossing = 0;
    for (int t = 0; t < 300; ++t) {
        const bool grid = t % 3 == 2;
        const hgPoint2D origin = t % 3 == 1 ? hgPoint2D(kEast, kNorth) : hgPoint2D(0, 0);
        std::vector<hgPoint2D> walk = grid ? gen.gridWalk(gen.integer(2, 30)) : gen.randomWalk(gen.integer(2, 60), 1.0, origin);
        if (t % 7 == 0)
            walk.push_back(walk.front());
        const hgPolyline2D l(walk);
        const Geos::Geom g = geos.line(l.points());
        std::vector<hgRelPoint3D> self;
        const bool meets = l.selfIntersections(self);
        ASSERT_EQ(meets, GEOSisSimple_r(geos.ctx(), g.get()) == 0) << t;
        simple += !meets;
        if (grid || !meets)
            continue;
        // Crossings of real walks: the new vertices of the noded lines.
        const double scale = std::max(std::fabs(origin.x) + std::fabs(origin.y), 1.0);
        crossing += int(pointsOf(self).size());
        EXPECT_TRUE(sameCrossingsAsGeos(geos, l, self, scale)) << t;
        // The crossing lies on both segments it names, at the recorded lengths.
        for (const hgRelPoint3D& r : self) {
            int i;
            EXPECT_LE(l.pointAtLength(r.along1, i).distance(r.point()), 1e-9 * scale) << t;
            EXPECT_LE(l.pointAtLength(r.along2, i).distance(r.point()), 1e-9 * scale) << t;
        }
    }
    EXPECT_GT(simple, 20);
    EXPECT_GT(crossing, 200);
}

// Combs, where every tooth shares its x (or y) range with all the others:
// simple exactly where GEOS says so, and crossing where GEOS nodes them.
TEST(hgChainsAgainstGeos, SelfIntersectionsOfCombs)
{
    Geos geos;
    Gen gen(85);
    int simple = 0, crossing = 0;
    for (int t = 0; t < 24; ++t) {
        const hgPoint2D origin = t % 2 ? hgPoint2D(kEast, kNorth) : hgPoint2D(0, 0);
        const hgPolyline2D l(gen.comb(gen.integer(8, 2000), origin, t % 3 == 0 ? 0.0 : 0.7));
        std::vector<hgRelPoint3D> self;
        const bool meets = l.selfIntersections(self);
        const Geos::Geom g = geos.line(l.points());
        ASSERT_EQ(meets, GEOSisSimple_r(geos.ctx(), g.get()) == 0) << t;
        simple += !meets;
        crossing += int(pointsOf(self).size());
        const double scale = std::max(std::fabs(origin.x) + std::fabs(origin.y), 1.0);
        EXPECT_TRUE(sameCrossingsAsGeos(geos, l, self, scale)) << t;
    }
    EXPECT_GE(simple, 8);
    EXPECT_GT(crossing, 1000);
}

// Meeting points of two chains against GEOSIntersection.
TEST(hgChainsAgainstGeos, IntersectionsOfTwoChains)
{
    Geos geos;
    Gen gen(84);
    int found = 0;
    for (int t = 0; t < 300; ++t) {
        const hgPoint2D origin = t % 2 ? hgPoint2D(kEast, kNorth) : hgPoint2D(0, 0);
        std::vector<hgPoint2D> a, b;
        if (t % 3 == 0) {
            a = gen.starRing(gen.integer(3, 40), origin, 5, 20);
            b = gen.starRing(gen.integer(3, 40), gen.realPoint(15, origin), 5, 20);
        } else {
            a = gen.randomWalk(gen.integer(1, 60), 2.0, origin);
            b = gen.randomWalk(gen.integer(1, 60), 2.0, gen.realPoint(5, origin));
        }
        const hgPolyline2D la(a), lb(b);
        std::vector<hgRelPoint3D> meets;
        const int n = la.intersectPolyline(lb, meets);
        ASSERT_GE(n, 0) << t;
        const Geos::Geom ga = geos.line(a), gb = geos.line(b);
        const std::vector<hgPoint2D> want = distinct(geos.intersectionPoints(ga.get(), gb.get()));
        std::vector<hgPoint2D> ours;
        for (const hgRelPoint3D& r : meets)
            ours.push_back(r.point());
        const double scale = std::max(std::fabs(origin.x) + std::fabs(origin.y), 1.0);
        EXPECT_TRUE(samePointSets(distinct(ours), want, 1e-9 * scale)) << t;
        // Ascending along the receiver, each at its recorded lengths.
        for (size_t k = 1; k < meets.size(); ++k)
            EXPECT_LE(meets[k - 1].along1, meets[k].along1) << t;
        for (const hgRelPoint3D& r : meets) {
            int i;
            EXPECT_LE(la.pointAtLength(r.along1, i).distance(r.point()), 1e-9 * scale) << t;
            EXPECT_LE(lb.pointAtLength(r.along2, i).distance(r.point()), 1e-9 * scale) << t;
        }
        found += n;
    }
    EXPECT_GT(found, 300);
}

} // namespace hgChainGeosTests
