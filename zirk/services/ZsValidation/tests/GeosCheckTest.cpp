// Geometry findings checked against GEOS on generated rings: ring direction (1123), zero
// area (1126), the reference point inside its surface (1057) and features outside a
// permitted area.
#include <cmath>
#include <random>

#include <geos_c.h>

#include "Fixture.h"
#include "ZsGeodataValidation.h"
#include "ZsSpatialValidation.h"

using namespace zsvtest;

namespace {

// A thin owner of one GEOS context, used as the independent answer the validation is compared
// with. Geometries it returns keep the context for their own release, so they have to be destroyed
// before this object is.
class Geos {
public:
    // GEOS releases a geometry through a context, so the deleter carries the handle along.
    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    Geos() : ctx(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(ctx); }
    // A copy would finish the same context a second time.
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    // The result is unowned: it has to go to a GEOS geometry constructor, which takes it over, or
    // be destroyed by the caller, as counterClockwise() does.
    GEOSCoordSequence* sequence(const std::vector<XY>& points) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(points.size()), 2);
        for (unsigned i = 0; i < points.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx, s, i, points[i].x, points[i].y);
        return s;
    }
    // Expects a closed ring of at least four positions; star() gives three corners or more plus
    // the closing one.
    bool counterClockwise(const std::vector<XY>& ring) const
    {
        GEOSCoordSequence* s = sequence(ring);
        char ccw = 0;
        GEOSCoordSeq_isCCW_r(ctx, s, &ccw);
        GEOSCoordSeq_destroy_r(ctx, s);
        return ccw == 1;
    }
    Geom polygon(const std::vector<XY>& ring) const
    {
        // The ring takes over the sequence and the polygon takes over the ring, so only the
        // polygon is wrapped. The first and last position have to be equal for GEOS to accept the
        // ring.
        return wrap(GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, sequence(ring)), nullptr, 0));
    }
    Geom line(const std::vector<XY>& points) const
    {
        return wrap(GEOSGeom_createLineString_r(ctx, sequence(points)));
    }
    Geom point(double x, double y) const { return wrap(GEOSGeom_createPointFromXY_r(ctx, x, y)); }
    double area(const GEOSGeometry* g) const
    {
        // Stays -1, which no real area can be, if GEOS writes no result. distance() works the same
        // way, and its -1 falls under the 1e-6 limit in the tests, so such a sample is skipped.
        double a = -1;
        GEOSArea_r(ctx, g, &a);
        return a;
    }
    double distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        double d = -1;
        GEOSDistance_r(ctx, a, b, &d);
        return d;
    }
    // GEOS answers 0, 1, or 2 for an error; comparing with 1 turns an error into false.
    bool contains(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSContains_r(ctx, a, b) == 1; }
    bool disjoint(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSDisjoint_r(ctx, a, b) == 1; }
    // For a polygon this is its outline. Distances are measured to it because the distance from a
    // polygon to a point inside it is 0, however far the edge is.
    Geom boundary(const GEOSGeometry* g) const { return wrap(GEOSBoundary_r(ctx, g)); }

private:
    Geom wrap(GEOSGeometry* g) const { return Geom(g, Deleter{ctx}); }
    GEOSContextHandle_t ctx;
};

// A star-shaped ring round (cx, cy), closed, in either direction.
std::vector<XY> star(std::mt19937& random, double cx, double cy, double radius, bool clockwise)
{
    std::uniform_int_distribution<int> count(3, 12);
    std::uniform_real_distribution<double> reach(0.3, 1.0);
    const int n = count(random);
    std::vector<XY> ring;
    for (int i = 0; i < n; ++i) {
        // The angle grows by an equal step and the radius stays above zero, so the ring runs
        // counter-clockwise round the centre without crossing itself. With 4 corners and radius 10
        // they lie at 0, 90, 180 and 270 degrees, each 3 to 10 from the centre.
        const double a = 2.0 * M_PI * i / n;
        const double r = radius * reach(random);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // Copies the first corner, since computing it again at the full angle could differ in the last
    // bits and leave the ring open.
    ring.push_back(ring.front());
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

struct Types {
    Types()
    {
        flate = reg.spatial<ZdiComplexSurfaceType>("FLATE", 30);
        punkt = reg.spatial<ZdiSinglePointType>("PUNKT", 31);
        areal = reg.feature("Areal", 100, {}, {flate, punkt});
        validation.setTypeRegistry(reg.composed.get());
    }
    Registry reg;
    ZdiComplexSurfaceType* flate;
    ZdiSinglePointType* punkt;
    ZdiFeatureType* areal;
    // Comes after the registry it points into, so it is destroyed first.
    ZsGeodataValidation validation;
};

std::vector<int> check(Types& t, ZdiFeature* f, int kind)
{
    ZdiConflictSet conflicts;
    ZdiConflictSet* c = &conflicts;
    t.validation.validate(f, c, kind);
    return numbers(&conflicts);
}

TEST(GeosCheck, RingDirectionAndArea)
{
    Geos geos;
    Types t;
    // The seed is constant, so a failing ring comes up again on the next run.
    std::mt19937 random(20261217);
    std::bernoulli_distribution coin;
    // The radius range spans the threshold: at 0.0005 even a full circle has less than 0.000001 of
    // area, far under the 0.0001 used below.
    std::uniform_real_distribution<double> size(0.0005, 20.0);
    for (int i = 0; i < 200; ++i) {
        const auto ring = star(random, 100, 200, size(random), coin(random));
        const bool ccw = geos.counterClockwise(ring);
        const double area = geos.area(geos.polygon(ring).get());
        // The zero area limit is the resolution squared, here 0.01 * 0.01 = 0.0001.
        t.validation.setResolution(0.01);
        auto f = feature(t.areal, i + 1, {}, {surface(t.flate, ring)});
        // GEOS decides the expected answer: a clockwise exterior has to give 1123.
        EXPECT_EQ(check(t, f.get(), BoundaryDirection), ccw ? std::vector<int>{} : std::vector<int>{1123});
        // Far from the threshold only: the two areas may differ in the last bits.
        if (std::fabs(area - 0.0001) > 1e-9) {
            EXPECT_EQ(check(t, f.get(), ZeroArea), area > 0.0001 ? std::vector<int>{} : std::vector<int>{1126})
                << area;
        }
    }
}

TEST(GeosCheck, ReferencePointInside)
{
    Geos geos;
    Types t;
    std::mt19937 random(17);
    // Reaches beyond the ring's largest radius of 10, so the points fall on both sides of the
    // outline.
    std::uniform_real_distribution<double> where(-12, 12);
    int tested = 0;
    for (int i = 0; i < 300; ++i) {
        const auto ring = star(random, 0, 0, 10, false);
        // Separate statements fix the order of the two draws.
        const double x = where(random);
        const double y = where(random);
        auto polygon = geos.polygon(ring);
        auto p = geos.point(x, y);
        // Points very near the boundary are left out: which side they fall on is a matter
        // of rounding.
        if (geos.distance(geos.boundary(polygon.get()).get(), p.get()) < 1e-6)
            continue;
        ++tested;
        auto f = feature(t.areal, i + 1, {}, {surface(t.flate, ring), point(t.punkt, pos(x, y))});
        EXPECT_EQ(check(t, f.get(), ReferencePointInSurface),
                  geos.contains(polygon.get(), p.get()) ? std::vector<int>{} : std::vector<int>{1057})
            << x << " " << y;
    }
    // Makes sure that skipping has not emptied the test: more than 250 of the 300 points must
    // really have been compared.
    EXPECT_GT(tested, 250);
}

TEST(GeosCheck, FeaturesOutsideThePermittedArea)
{
    Geos geos;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> where(-20, 20);
    ZsSpatialValidation spatial;
    for (int round = 0; round < 20; ++round) {
        const auto ring = star(random, 0, 0, 10, false);
        auto permitted = geos.polygon(ring);
        // The same ring as the GEOS polygon, so both sides judge by one outline.
        ZdiGeometrySurface area(nullptr, nullptr, new ZdiPolygon(line(ring)));
        ZdiGeodataSet set;
        std::vector<std::int64_t> expected;
        for (int i = 0; i < 20; ++i) {
            const std::vector<XY> points{{where(random), where(random)}, {where(random), where(random)}};
            auto l = geos.line(points);
            // A line that crosses the outline is at distance 0 from it and is skipped as well.
            // What remains lies wholly inside or wholly outside.
            if (geos.distance(geos.boundary(permitted.get()).get(), l.get()) < 1e-6)
                continue;
            // The set gets the released pointer. Ids follow the loop counter, so a skipped line
            // leaves a hole in the numbering and the ids still rise.
            set.addComposite(feature(nullptr, i + 1, {}, {curve(nullptr, line(points))}).release());
            if (geos.disjoint(permitted.get(), l.get()))
                expected.push_back(i + 1);
        }
        ZdiConflictSet conflicts;
        // Despite the name, true means that no feature was found outside the area.
        EXPECT_EQ(spatial.intersectsSurface(&set, &area, &conflicts), expected.empty());
        std::vector<std::int64_t> got;
        for (int i = 0; i < conflicts.numConflicts(); ++i)
            got.push_back(conflicts.getConflict(static_cast<std::uint32_t>(i))->getFeatureId());
        // Comparing the lists in order also demands one conflict per outside feature, in the order
        // in which the features were added.
        EXPECT_EQ(got, expected);
    }
}

} // namespace
