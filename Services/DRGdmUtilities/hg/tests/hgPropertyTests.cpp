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
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

using namespace hgtest;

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

// Relations and intersection points of segment pairs from make() against GEOS.
Counts compareWithGeos(const std::function<std::pair<hgFixedVector2D, hgFixedVector2D>()>& make, int count,
                       double maxUlps)
{
    Geos geos;
    Counts counts;
    for (int i = 0; i < count; ++i) {
        const auto [a, b] = make();
        const int ours = a.relationToSegment(b);
        counts.add(ours);
        EXPECT_EQ(ours, geosRelation(geos, a, b)) << i << ": (" << a.x1 << ',' << a.y1 << ")-(" << a.x2 << ','
                                                  << a.y2 << ") (" << b.x1 << ',' << b.y1 << ")-(" << b.x2 << ','
                                                  << b.y2 << ')';
        EXPECT_EQ(hgRelationMeets(ours), bg::intersects(toBoost(a), toBoost(b))) << i;
        EXPECT_EQ(b.relationToSegment(a), ours) << i;
        if (ours != 3 && ours != 5 && ours != 7)
            continue;
        hgRelPoint3D r;
        ASSERT_EQ(a.intersectSegment(b, r), 1) << i;
        const auto ga = geos.segment(a), gb = geos.segment(b);
        const std::vector<hgPoint2D> pts = geos.intersectionPoints(ga.get(), gb.get());
        ASSERT_EQ(pts.size(), 1u) << i;
        EXPECT_LE(ulps(r.x, pts[0].x), maxUlps) << i << ' ' << r.x << ' ' << pts[0].x;
        EXPECT_LE(ulps(r.y, pts[0].y), maxUlps) << i << ' ' << r.y << ' ' << pts[0].y;
        EXPECT_TRUE(a.isOn(r.point()) || a.isDegenerate()) << i;
        EXPECT_TRUE(b.isOn(r.point()) || b.isDegenerate()) << i;
    }
    return counts;
}

} // namespace

TEST(hgAgainstGeos, GridSegmentRelationsAndPointsMatchExactly)
{
    Gen gen(1);
    const Counts c = compareWithGeos([&] { return std::pair{gen.gridSegment(), gen.gridSegment()}; }, 20000, 0.0);
    // The grid reaches every case.
    for (int code : {0, 2, 3, 4, 5, 7})
        EXPECT_GT(c[code], 10) << code;
}

TEST(hgAgainstGeos, GridSegmentsAtProjectedCoordinatesMatch)
{
    Gen gen(2);
    const hgPoint2D o(kEast, kNorth);
    const auto moved = [&](const hgFixedVector2D& s) {
        return hgFixedVector2D(s.x1 + o.x, s.y1 + o.y, s.x2 + o.x, s.y2 + o.y);
    };
    compareWithGeos([&] { return std::pair{moved(gen.gridSegment()), moved(gen.gridSegment())}; }, 10000, 1.0);
}

TEST(hgAgainstGeos, RandomRealSegmentsMatch)
{
    Gen gen(3);
    const Counts near = compareWithGeos([&] { return std::pair{gen.realSegment(10.0), gen.realSegment(10.0)}; }, 5000, 2.0);
    EXPECT_GT(near[3], 500);
    const hgPoint2D o(kEast, kNorth);
    compareWithGeos([&] { return std::pair{gen.realSegment(50.0, o), gen.realSegment(50.0, o)}; }, 5000, 2.0);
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

} // namespace

TEST(hgMetamorphic, SegmentRelationsSurviveMovesTurnsAndMirroring)
{
    Gen gen(5);
    for (int i = 0; i < 5000; ++i) {
        const hgFixedVector2D a = gen.gridSegment(), b = gen.gridSegment();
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
                if (m.exact)
                    EXPECT_EQ(q.point(), want) << m.name << ' ' << i;
                else
                    EXPECT_TRUE(ulps(q.x, want.x) <= 1 && ulps(q.y, want.y) <= 1) << m.name << ' ' << i;
                if (m.exact)
                    EXPECT_EQ(q.along1, p.along1) << m.name << ' ' << i;
            }
        }
        // Reversing changes no relation but equality.
        const int rr = a.reversed().relationToSegment(b);
        EXPECT_EQ(rr, r == 0 ? (a.isDegenerate() ? 0 : 4) : r) << i;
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
        // A curve's relation to another does not depend on either direction.
        if (rab != 0 && rab != 5) {
            EXPECT_EQ(a.reversed().relationToArc(b), rab) << i;
            EXPECT_EQ(a.relationToArc(b.reversed()), rab) << i;
            EXPECT_EQ(b.relationToArc(a), rab) << i;
        }
        if (ras != 5) {
            EXPECT_EQ(a.reversed().relationToSegment(s), ras) << i;
            EXPECT_EQ(a.relationToSegment(s.reversed()), ras) << i;
        }
    }
    EXPECT_GT(meets, 500);
}
