// Intersections and point-in-surface tests on random polygons, checked
// against GEOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include <geos_c.h>

#include "GeometryUtilities.h"
#include "Shapes.h"

namespace gu = GeometryUtilities;
using namespace zsg::test;

namespace {

// Wraps the GEOS C API for the tests. One context serves every call, and each Geom carries that
// context in its deleter, so a Geos must outlive all geometries made from it. The tests declare it
// first, so it is destroyed last. Copying is deleted because two owners would finish the same
// context twice.
class Geos {
public:
    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    Geos() : ctx_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(ctx_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    // A polygon of an outer ring and holes, rings given open.
    Geom polygon(const std::vector<XY>& outer, const std::vector<std::vector<XY>>& holes = {}) const
    {
        // Raw pointers are enough here: GEOSGeom_createPolygon_r takes ownership of the outer ring
        // and of each hole, but not of the array that lists them.
        std::vector<GEOSGeometry*> inner;
        for (const auto& h : holes)
            inner.push_back(ring(h));
        return wrap(GEOSGeom_createPolygon_r(ctx_, ring(outer), inner.data(), static_cast<unsigned>(inner.size())));
    }
    Geom point(double x, double y) const { return wrap(GEOSGeom_createPointFromXY_r(ctx_, x, y)); }
    Geom intersection(const GEOSGeometry* a, const GEOSGeometry* b) const { return wrap(GEOSIntersection_r(ctx_, a, b)); }
    Geom unite(const GEOSGeometry* a, const GEOSGeometry* b) const { return wrap(GEOSUnion_r(ctx_, a, b)); }
    Geom difference(const GEOSGeometry* a, const GEOSGeometry* b) const { return wrap(GEOSDifference_r(ctx_, a, b)); }
    Geom boundary(const GEOSGeometry* a) const { return wrap(GEOSBoundary_r(ctx_, a)); }
    double area(const GEOSGeometry* g) const
    {
        // The starting value stays when the call fails. No real area is negative, so a failure
        // does not look like an empty shape with area 0.
        double a = -1;
        GEOSArea_r(ctx_, g, &a);
        return a;
    }
    double distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        double d = -1;
        GEOSDistance_r(ctx_, a, b, &d);
        return d;
    }
    // GEOS answers 1 for true, 0 for false and 2 for an exception, so comparing with 1 counts an
    // exception as false. A point on the boundary is not contained.
    bool contains(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSContains_r(ctx_, a, b) == 1; }
    bool valid(const GEOSGeometry* g) const { return GEOSisValid_r(ctx_, g) == 1; }

private:
    // Closes an open ring by writing one coordinate more than it has points: with 4 corners, i
    // runs from 0 to 4 and 4 % 4 returns to corner 0. The list must not be empty, as n is the
    // divisor. The result is a raw pointer for polygon() to hand over.
    GEOSGeometry* ring(const std::vector<XY>& points) const
    {
        const auto n = static_cast<unsigned>(points.size());
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, n + 1, 2);
        for (unsigned i = 0; i <= n; ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, points[i % n].first, points[i % n].second);
        // The ring takes ownership of the coordinate sequence, so it is not destroyed here.
        return GEOSGeom_createLinearRing_r(ctx_, s);
    }
    Geom wrap(GEOSGeometry* g) const
    {
        // GEOS reports failure by a null result. Throwing here ends the test at the failing call,
        // so the other methods can pass their geometries on without checking.
        if (!g)
            throw std::runtime_error("GEOS failed");
        return Geom(g, {ctx_});
    }

    GEOSContextHandle_t ctx_;
};

// Star-shaped (hence simple) polygons around random centres.
class RandomPolygons {
public:
    // A fixed seed repeats the same shapes on each run with the same standard library, so a
    // failure can be found again by its printed index. Every draw advances the one engine: adding
    // or reordering draws changes all later shapes.
    explicit RandomPolygons(unsigned seed) : random_(seed) {}

    // Splits the full turn into n equal sectors and puts one vertex in the middle 80% of each, so
    // the angles rise and neighbours stay at least 0.2 / n of a turn apart. The widest gap is 1.8
    // / n: 0.45 of a turn for n = 4, but 0.6 for n = 3, where the centre can fall outside and the
    // ring can run clockwise. The parameter fewest must not exceed 24.
    std::vector<XY> star(XY centre, double minRadius, double maxRadius, int fewest = 3)
    {
        std::uniform_int_distribution<int> count(fewest, 24);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const int n = count(random_);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(2 * M_PI * (i + 0.1 + 0.8 * unit(random_)) / n);
        std::vector<XY> out;
        for (double a : angles) {
            const double r = minRadius + (maxRadius - minRadius) * unit(random_);
            out.emplace_back(centre.first + r * std::cos(a), centre.second + r * std::sin(a));
        }
        return out;
    }
    double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

private:
    std::mt19937 random_;
};

// Shapes and tolerances both scale with size: the area tolerance 1e-9 * size * size is 1e-9 for
// size 1 and 1e-5 for size 100. The text in what labels failures.
struct Frame {
    const char* what;
    XY origin;
    double size;
};
// Small coordinates, and those of a national projection in metres.
const Frame kFrames[] = {{"unit square", {0, 0}, 1}, {"projected", {500000, 6650000}, 100}};

TEST(GeosCheck, IntersectionUnionAndDifferenceAreasOfRandomPolygons)
{
    const Geos geos;
    for (const Frame& f : kFrames) {
        // Seeded again for each frame, so case i has the same pair of shapes in both, apart from
        // shift, scale and rounding. A failure in one frame alone then points to coordinate size.
        RandomPolygons random(2024);
        int empty = 0;
        for (int i = 0; i < 150; ++i) {
            const auto centre = [&] {
                // Braces evaluate their parts from left to right, so x is drawn before y with any
                // compiler.
                return XY{f.origin.first + random.between(0, f.size), f.origin.second + random.between(0, f.size)};
            };
            const auto a = random.star(centre(), 0.05 * f.size, 0.4 * f.size);
            const auto b = random.star(centre(), 0.05 * f.size, 0.4 * f.size);
            const auto ga = geos.polygon(a), gb = geos.polygon(b);
            ASSERT_TRUE(geos.valid(ga.get()) && geos.valid(gb.get()));

            const std::unique_ptr<ZdiPolygon> pa(polygon(a)), pb(polygon(b));
            auto result = gu::surfaceShapesurfaceShapeIntersection(pa.get(), pb.get());
            const auto common = geos.intersection(ga.get(), gb.get());
            const double expected = geos.area(common.get());
            const double tolerance = 1e-9 * f.size * f.size;
            // NotPossible is accepted as the answer for polygons without common area, but only if
            // GEOS finds next to none either.
            if (result.status == gu::NotPossible) {
                ++empty;
                EXPECT_LT(expected, tolerance) << f.what << " " << i;
                continue;
            }
            ASSERT_EQ(result.status, gu::Success);
            const double got = areaOf(result.polygons);
            EXPECT_NEAR(got, expected, tolerance) << f.what << " " << i;
            // Union and difference follow from the intersection.
            const double areaA = std::fabs(signedArea(a)), areaB = std::fabs(signedArea(b));
            // With areas 0.3 and 0.2 and a common part of 0.05, the union must be 0.45 and the
            // difference 0.25. The absolute values are needed because a three-cornered star may
            // run clockwise.
            EXPECT_NEAR(areaA + areaB - got, geos.area(geos.unite(ga.get(), gb.get()).get()), tolerance)
                << f.what << " " << i;
            EXPECT_NEAR(areaA - got, geos.area(geos.difference(ga.get(), gb.get()).get()), tolerance)
                << f.what << " " << i;
            // Every vertex lies on the boundary of the intersection.
            const auto edge = geos.boundary(common.get());
            // Equal areas could still hide a wrong outline, so the vertices are checked too.
            // Result rings repeat their first point exactly at the end, unlike the open rings
            // passed in.
            for (const ZdiPolygon* ring : result.polygons) {
                const auto points = pointsOf(*ring);
                EXPECT_EQ(points.front(), points.back());
                for (const XY& p : points)
                    EXPECT_LT(geos.distance(geos.point(p.first, p.second).get(), edge.get()), 1e-9 * f.size)
                        << f.what << " " << i;
            }
            EXPECT_TRUE(gu::intersects(pa.get(), pb.get()));
            freeAll(result.polygons);
        }
        // Both kinds of outcome were met.
        EXPECT_GT(empty, 5) << f.what;
        // Of 150 pairs, 6 to 144 must be disjoint; otherwise one of the two branches above would
        // hardly be tested.
        EXPECT_LT(empty, 145) << f.what;
    }
}

TEST(GeosCheck, RectanglesAgainstRandomPolygons)
{
    const Geos geos;
    RandomPolygons random(7);
    for (const Frame& f : kFrames)
        for (int i = 0; i < 60; ++i) {
            const double x0 = f.origin.first + random.between(0, f.size), y0 = f.origin.second + random.between(0, f.size);
            // Both sides are at least 0.05 of the frame, so the box is never degenerate and (x0,
            // y0) is its lower left corner.
            const double x1 = x0 + random.between(0.05, 0.5) * f.size, y1 = y0 + random.between(0.05, 0.5) * f.size;
            const auto star = random.star({f.origin.first + 0.5 * f.size, f.origin.second + 0.5 * f.size},
                                          0.1 * f.size, 0.6 * f.size);
            // Two opposite corners define the box; the other two positions are left null.
            const std::unique_ptr<ZdiRectangle> box(
                new ZdiRectangle(new ZdiPosition2D(x0, y0), nullptr, new ZdiPosition2D(x1, y1), nullptr));
            const std::unique_ptr<ZdiPolygon> p(polygon(star));
            auto result = gu::surfaceShapesurfaceShapeIntersection(box.get(), p.get());
            const double expected =
                geos.area(geos.intersection(geos.polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}).get(),
                                            geos.polygon(star).get())
                              .get());
            // Any status but Success counts as area 0, which passes only where GEOS also finds an
            // area within the tolerance.
            const double got = result.status == gu::Success ? areaOf(result.polygons) : 0.0;
            EXPECT_NEAR(got, expected, 1e-9 * f.size * f.size) << f.what << " " << i;
            freeAll(result.polygons);
        }
}

TEST(GeosCheck, PositionsInRandomSurfacesWithHoles)
{
    const Geos geos;
    RandomPolygons random(99);
    for (const Frame& f : kFrames)
        for (int i = 0; i < 20; ++i) {
            const XY centre{f.origin.first + 0.5 * f.size, f.origin.second + 0.5 * f.size};
            // Edges of the outer ring stay 0.3 from the centre: holes reach 0.22.
            const auto outer = random.star(centre, 0.4 * f.size, 0.5 * f.size, 8);
            // Holes well inside the outer ring, and apart from each other.
            const auto hole1 = random.star({centre.first - 0.12 * f.size, centre.second}, 0.02 * f.size, 0.1 * f.size);
            // The hole centres are 0.24 apart and each radius is at most 0.1, which leaves a gap
            // of at least 0.04. With 8 or more vertices the outer ring's widest gap is 81 degrees,
            // and 0.4 * cos(40.5 degrees) is about 0.304, beyond the holes' reach.
            const auto hole2 = random.star({centre.first + 0.12 * f.size, centre.second}, 0.02 * f.size, 0.1 * f.size);
            const auto reference = geos.polygon(outer, {hole1, hole2});
            ASSERT_TRUE(geos.valid(reference.get())) << f.what << " " << i;
            const auto edge = geos.boundary(reference.get());

            // Held by reference count, not by a unique_ptr: the addRef below is paired with the
            // release after the point loop.
            auto* complex = new ZdiComplexSurface(nullptr, nullptr,
                                                  new ZdiGeometrySurface(nullptr, nullptr, polygon(outer)));
            complex->addRef();
            complex->addInterior(new ZdiGeometrySurface(nullptr, nullptr, polygon(hole1)));
            complex->addInterior(new ZdiGeometrySurface(nullptr, nullptr, polygon(hole2)));
            int in = 0, checked = 0;
            for (int j = 0; j < 200; ++j) {
                const double x = f.origin.first + random.between(0, f.size), y = f.origin.second + random.between(0, f.size);
                const auto point = geos.point(x, y);
                // So close to an edge, rounding may decide the side differently in the two
                // libraries, so such points are skipped and not counted.
                if (geos.distance(point.get(), edge.get()) < 1e-9 * f.size)
                    continue;
                const ZdiPosition2D p(x, y);
                bool inside = false;
                ASSERT_EQ(gu::insideSurface(complex, &p, inside), gu::Success);
                EXPECT_EQ(inside, geos.contains(reference.get(), point.get())) << f.what << " " << x << " " << y;
                in += inside;
                ++checked;
            }
            EXPECT_GT(in, 0);
            // Together with the check above, this shows that points on both sides were tested, so
            // a constant answer could not pass.
            EXPECT_LT(in, checked);
            complex->release();
        }
}

} // namespace
