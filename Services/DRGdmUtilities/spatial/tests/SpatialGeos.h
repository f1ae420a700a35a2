/*
 * Builds GEOS geometries from coordinate lists and answers predicates and distances on them
 * through one GEOS context. Coordinates go through seq into a GEOS sequence, the sequence into a
 * geometry, and wrap puts the raw result into an owning Geom. Each Geom carries the context for
 * its own destruction, so it has to be gone before the Geos that made it.
 */
#pragma once
// GEOS as the independent judge of the spatial tests: predicates and distances of
// points, lines and polygons given as coordinate lists.
#include <geos_c.h>

#include <memory>
#include <utility>
#include <vector>

namespace spatialtest {

using XY = std::pair<double, double>;
using Ring = std::vector<XY>;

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

    Geom point(double x, double y) const { return wrap(GEOSGeom_createPointFromXY_r(ctx_, x, y)); }
    Geom line(const Ring& pts) const { return wrap(GEOSGeom_createLineString_r(ctx_, seq(pts))); }
    // A polygon from a closed shell and closed holes.
    Geom polygon(const Ring& shell, const std::vector<Ring>& holes = {}) const
    {
        std::vector<GEOSGeometry*> inner;
        for (const Ring& h : holes)
            inner.push_back(GEOSGeom_createLinearRing_r(ctx_, seq(h)));
        // The polygon takes over the shell and the hole rings, so they are not wrapped; the array
        // in inner stays with the vector.
        return wrap(GEOSGeom_createPolygon_r(ctx_, GEOSGeom_createLinearRing_r(ctx_, seq(shell)), inner.data(),
                                             static_cast<unsigned>(inner.size())));
    }
    Geom box(double x0, double y0, double x1, double y1) const
    {
        return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    }
    Geom boundary(const GEOSGeometry* g) const { return wrap(GEOSBoundary_r(ctx_, g)); }

    // GEOS answers 0 for false, 1 for true and 2 for an exception; comparing with 1 makes an
    // exception count as false.
    bool intersects(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSIntersects_r(ctx_, a, b) == 1; }
    bool within(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSWithin_r(ctx_, a, b) == 1; }
    bool contains(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSContains_r(ctx_, a, b) == 1; }
    double distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        // No distance is negative, so a returned -1 means that GEOS stored no result.
        double d = -1.0;
        GEOSDistance_r(ctx_, a, b, &d);
        return d;
    }

private:
    Geom wrap(GEOSGeometry* g) const { return Geom(g, {ctx_}); }
    // The geometry created from the sequence takes it over, so it is not freed here.
    GEOSCoordSequence* seq(const Ring& pts) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(pts.size()), 2);
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, pts[i].first, pts[i].second);
        return s;
    }

    GEOSContextHandle_t ctx_;
};

} // namespace spatialtest
