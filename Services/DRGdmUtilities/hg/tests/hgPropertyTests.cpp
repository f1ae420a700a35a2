// Segment relations, intersection points and distances against GEOS and
// Boost.Geometry on seeded inputs, and relations kept under moves, turns,
// mirroring and reversal.
#include "hgArc2D.h"
#include "hgFixedVector2D.h"
#include "hgGeos.h"
#include "hgRelPoint3D.h"
#include "hgTestGen.h"

#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <functional>

using namespace hgtest;

namespace hgPropertyTests {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

BSegment toBoost(const hgFixedVector2D& s)
{
    return {{s.x1, s.y1}, {s.x2, s.y2}};
}

int geosRelation(const Geos& geos, const hgFixedVector2D& a, const hgFixedVector2D& b)
{
    if (a.isDegenerate() && b.isDegenerate() && a.start() == b.start())
        return 0;
    const auto ga = geos.segment(a), gb = geos.segment(b);
    return relationFromMatrix(geos.relate(ga.get(), gb.get()), a, b);
}

// Units in the last place between two values.
double ulps(double a, double b)
{
    if (a == b)
        return 0.0;
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) / (scale * 0x1p-52);
}

struct Counts {
    std::array<int, 11> n{};
    void add(int code) { ++n[static_cast<size_t>(code + 1)]; }
    int operator[](int code) const { return n[static_cast<size_t>(code + 1)]; }
};

// The crossing point of two segments with integer coordinates, correctly
// rounded: each coordinate is a ratio of integers divided once.
hgPoint2D exactCrossing(const hgFixedVector2D& a, const hgFixedVector2D& b)
{
    const auto i = [](double v) { return static_cast<int64_t>(v); };
    const int64_t ex = i(a.x2) - i(a.x1), ey = i(a.y2) - i(a.y1), fx = i(b.x2) - i(b.x1), fy = i(b.y2) - i(b.y1);
    const int64_t den = ex * fy - ey * fx;
    const int64_t num = (i(b.x1) - i(a.x1)) * fy - (i(b.y1) - i(a.y1)) * fx;
    return {double(i(a.x1) * den + ex * num) / double(den), double(i(a.y1) * den + ey * num) / double(den)};
}

// The crossing point of two segments in quadruple precision: products of
// doubles are exact in it, so it serves as the true point.
hgPoint2D quadCrossing(const hgFixedVector2D& a, const hgFixedVector2D& b)
{
    using Q = __float128;
    const Q ax = a.x1, ay = a.y1, ex = Q(a.x2) - ax, ey = Q(a.y2) - ay;
    const Q fx = Q(b.x2) - Q(b.x1), fy = Q(b.y2) - Q(b.y1);
    const Q t = ((Q(b.x1) - ax) * fy - (Q(b.y1) - ay) * fx) / (ex * fy - ey * fx);
    return {double(ax + t * ex), double(ay + t * ey)};
}

struct Comparison {
    Counts counts;
    int crossings = 0;
    int geosOffByOne = 0; // GEOS points one unit in the last place away
};

// Relations and intersection points of segment pairs from make() against
// GEOS. With integer input the points must be the correctly rounded ones;
// otherwise they must agree with GEOS to a few units of the coordinates' size.
Comparison compareWithGeos(const std::function<std::pair<hgFixedVector2D, hgFixedVector2D>()>& make, int count,
                           bool integers)
{
    Geos geos;
    Comparison c;
    for (int i = 0; i < count; ++i) {
        const auto [a, b] = make();
        const int ours = a.relationToSegment(b);
        c.counts.add(ours);
        EXPECT_EQ(ours, geosRelation(geos, a, b)) << i << ": (" << a.x1 << ',' << a.y1 << ")-(" << a.x2 << ','
                                                  << a.y2 << ") (" << b.x1 << ',' << b.y1 << ")-(" << b.x2 << ','
                                                  << b.y2 << ')';
        EXPECT_EQ(hgRelationMeets(ours), bg::intersects(toBoost(a), toBoost(b))) << i;
        EXPECT_EQ(b.relationToSegment(a), ours) << i;
        if (ours != 3 && ours != 5 && ours != 7)
            continue;
        hgRelPoint3D r;
        EXPECT_EQ(a.intersectSegment(b, r), 1) << i;
        EXPECT_TRUE(a.isOn(r.point()) || a.isDegenerate()) << i;
        EXPECT_TRUE(b.isOn(r.point()) || b.isDegenerate()) << i;
        const auto ga = geos.segment(a), gb = geos.segment(b);
        const std::vector<hgPoint2D> pts = geos.intersectionPoints(ga.get(), gb.get());
        EXPECT_EQ(pts.size(), 1u) << i;
        if (pts.size() != 1)
            continue;
        if (integers) {
            const hgPoint2D want = ours == 3 ? exactCrossing(a, b) : pts[0];
            EXPECT_EQ(r.point(), want) << i << ' ' << r.x << ' ' << r.y;
            if (ours == 3) {
                ++c.crossings;
                EXPECT_TRUE(ulps(pts[0].x, want.x) <= 1 && ulps(pts[0].y, want.y) <= 1) << i;
                c.geosOffByOne += pts[0] != want;
            }
        } else {
            // Within a unit in the last place of the coordinates' size of the
            // true point, and near the point of GEOS (which strays further).
            const double scale = std::max({std::fabs(a.x1), std::fabs(a.y1), std::fabs(a.x2), std::fabs(a.y2), 1.0});
            if (ours == 3) {
                const hgPoint2D q = quadCrossing(a, b);
                EXPECT_NEAR(r.x, q.x, 0x1p-52 * scale) << i;
                EXPECT_NEAR(r.y, q.y, 0x1p-52 * scale) << i;
            }
            EXPECT_NEAR(r.x, pts[0].x, 1e-12 * scale) << i;
            EXPECT_NEAR(r.y, pts[0].y, 1e-12 * scale) << i;
        }
    }
    return c;
}

} // namespace

TEST(hgAgainstGeos, GridSegmentRelationsAndPointsMatchExactly)
{
    Gen gen(1);
    const Comparison cmp = compareWithGeos(
        [&] {
            const hgFixedVector2D a = gen.gridSegment();
            return std::pair{a, gen.gridPartner(a)};
        },
        20000, true);
    const Counts& c = cmp.counts;
    // GEOS rounds some crossing points the other way; ours are exact.
    std::printf("grid crossings: %d, GEOS one unit off in %d\n", cmp.crossings, cmp.geosOffByOne);
    // The grid reaches every case.
    for (int code : {2, 3, 4, 5, 7})
        EXPECT_GT(c[code], 100) << code;
    EXPECT_GT(c[0], 0);
}

TEST(hgAgainstGeos, GridSegmentsAtProjectedCoordinatesMatch)
{
    Gen gen(2);
    const hgPoint2D o(kEast, kNorth);
    const auto moved = [&](const hgFixedVector2D& s) {
        return hgFixedVector2D(s.x1 + o.x, s.y1 + o.y, s.x2 + o.x, s.y2 + o.y);
    };
    compareWithGeos(
        [&] {
            const hgFixedVector2D a = gen.gridSegment();
            return std::pair{moved(a), moved(gen.gridPartner(a))};
        },
        10000, true);
}

TEST(hgAgainstGeos, RandomRealSegmentsMatch)
{
    Gen gen(3);
    const Comparison near = compareWithGeos([&] { return std::pair{gen.realSegment(10.0), gen.realSegment(10.0)}; }, 5000, false);
    EXPECT_GT(near.counts[3], 500);
    const hgPoint2D o(kEast, kNorth);
    compareWithGeos([&] { return std::pair{gen.realSegment(50.0, o), gen.realSegment(50.0, o)}; }, 5000, false);
}

TEST(hgAgainstGeos, DistancesMatch)
{
    Geos geos;
    Gen gen(4);
    const hgPoint2D o(kEast, kNorth);
    for (int i = 0; i < 6000; ++i) {
        const int kind = i % 3;
        const hgFixedVector2D s = kind == 0 ? gen.gridSegment() : kind == 1 ? gen.realSegment(10.0) : gen.realSegment(50.0, o);
        const hgFixedVector2D t = kind == 0 ? gen.gridSegment() : kind == 1 ? gen.realSegment(10.0) : gen.realSegment(50.0, o);
        const hgPoint2D p = kind == 0 ? gen.gridPoint() : kind == 1 ? gen.realPoint(12.0) : gen.realPoint(60.0, o);
        const auto gs = geos.segment(s), gt = geos.segment(t), gp = geos.point(p);

        const double d = s.distance(p);
        const double want = geos.distance(gs.get(), gp.get());
        EXPECT_NEAR(d, want, 1e-12 * want) << i;
        // Boost projects onto the segment first and loses the digits of the
        // coordinates' size: compare it relative to that.
        const double scale = kind == 2 ? kNorth : 1.0;
        EXPECT_NEAR(d, bg::distance(BPoint(p.x, p.y), toBoost(s)), 1e-12 * std::max(want, scale)) << i;

        const double e = s.distanceToSegment(t);
        const double wantE = geos.distance(gs.get(), gt.get());
        EXPECT_NEAR(e, wantE, 1e-12 * wantE) << i;
        EXPECT_NEAR(e, bg::distance(toBoost(s), toBoost(t)), 1e-12 * std::max(wantE, scale)) << i;
    }
}

namespace {

using Move = std::function<hgPoint2D(const hgPoint2D&)>;

hgFixedVector2D moved(const hgFixedVector2D& s, const Move& m)
{
    return {m(s.start()), m(s.end())};
}

hgArc2D moved(const hgArc2D& a, const Move& m, bool mirror)
{
    if (a.isFullCircle()) {
        // Stored full circles run counter-clockwise from a point on the diameter.
        const hgPoint2D c = a.centre(), s = a.start();
        return {m(s), m(hgPoint2D(c.x + (c.x - s.x), c.y + (c.y - s.y))), m(s)};
    }
    return {m(a.start()), m(a.end()), a.radius(), a.isCounterClockwise() != mirror, a.isLarge()};
}

struct NamedMove {
    const char* name;
    Move move;
    bool mirror;
    bool exact; // the moved intersection point must be the same double
};

const NamedMove moves[] = {
    {"turn 90", [](const hgPoint2D& p) { return hgPoint2D(-p.y, p.x); }, false, true},
    {"turn 180", [](const hgPoint2D& p) { return hgPoint2D(-p.x, -p.y); }, false, true},
    {"mirror", [](const hgPoint2D& p) { return hgPoint2D(-p.x, p.y); }, true, true},
    {"move", [](const hgPoint2D& p) { return hgPoint2D(p.x + 37, p.y - 12); }, false, false},
};

// Equal relations, where an equal figure run the other way overlaps.
bool sameFigureRelation(int got, int want)
{
    return got == want || (got == 0 && want == 4) || (got == 4 && want == 0);
}

} // namespace

TEST(hgMetamorphic, SegmentRelationsSurviveMovesTurnsAndMirroring)
{
    Gen gen(5);
    for (int i = 0; i < 5000; ++i) {
        const hgFixedVector2D a = gen.gridSegment(), b = gen.gridPartner(a);
        const int r = a.relationToSegment(b);
        hgRelPoint3D p;
        const int n = a.intersectSegment(b, p);
        for (const NamedMove& m : moves) {
            const hgFixedVector2D ma = moved(a, m.move), mb = moved(b, m.move);
            ASSERT_EQ(ma.relationToSegment(mb), r) << m.name << ' ' << i;
            hgRelPoint3D q;
            ASSERT_EQ(ma.intersectSegment(mb, q), n) << m.name << ' ' << i;
            if (n == 1) {
                const hgPoint2D want = m.move(p.point());
                if (m.exact) {
                    EXPECT_EQ(q.point(), want) << m.name << ' ' << i;
                    EXPECT_EQ(q.along1, p.along1) << m.name << ' ' << i;
                } else {
                    EXPECT_TRUE(ulps(q.x, want.x) <= 1 && ulps(q.y, want.y) <= 1) << m.name << ' ' << i;
                }
            }
        }
        // Reversing changes no relation but equality.
        const int rr = a.reversed().relationToSegment(b);
        const int want = a.reversed() == b ? 0 : r == 0 ? (a.isDegenerate() ? 0 : 4) : r;
        EXPECT_EQ(rr, want) << i;
        EXPECT_EQ(a.reversed().reversed(), a);
    }
}

TEST(hgMetamorphic, ArcRelationsSurviveTurnsMirroringAndReversal)
{
    Gen gen(6);
    int meets = 0;
    for (int i = 0; i < 4000; ++i) {
        const hgArc2D a = gen.gridArc(), b = gen.gridArc();
        const hgFixedVector2D s = gen.gridSegment();
        const int rab = a.relationToArc(b), ras = a.relationToSegment(s);
        meets += hgRelationMeets(rab);
        ASSERT_NE(rab, -2) << i;
        ASSERT_NE(ras, -2) << i;
        for (const NamedMove& m : moves) {
            if (!m.exact)
                continue;
            const hgArc2D ma = moved(a, m.move, m.mirror), mb = moved(b, m.move, m.mirror);
            EXPECT_EQ(ma.relationToArc(mb), rab) << m.name << ' ' << i;
            EXPECT_EQ(ma.relationToSegment(moved(s, m.move)), ras) << m.name << ' ' << i;
        }
        EXPECT_EQ(a.reversed().reversed(), a) << i;
        // A curve's relation to another does not depend on either direction
        // (but for equality, which does).
        if (rab != 5) {
            EXPECT_TRUE(sameFigureRelation(a.reversed().relationToArc(b), rab)) << i;
            EXPECT_TRUE(sameFigureRelation(a.relationToArc(b.reversed()), rab)) << i;
            EXPECT_EQ(b.relationToArc(a), rab) << i;
        }
        if (ras != 5) {
            EXPECT_TRUE(sameFigureRelation(a.reversed().relationToSegment(s), ras)) << i;
            EXPECT_TRUE(sameFigureRelation(a.relationToSegment(s.reversed()), ras)) << i;
        }
    }
    EXPECT_GT(meets, 500);
}

} // namespace hgPropertyTests
