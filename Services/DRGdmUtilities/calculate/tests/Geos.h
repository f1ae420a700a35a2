/*
 * Wraps the GEOS C library so that tests can build geometries from plain coordinate pairs, combine
 * them and measure the results. One object holds the context that the calls run in, and geometries
 * come back as owning pointers whose deleter carries the same context handle. Points enter through
 * a private helper that builds a coordinate sequence, which the line and ring constructors then
 * take over. The wrapper object must outlive the geometries it hands out, because destroying them
 * still uses its context.
 */
#pragma once
// A small handle on GEOS, the independent reference for distances, lengths, areas,
// containment and buffers in these tests.
#include <geos_c.h>

#include <memory>
#include <utility>
#include <vector>

namespace calctest {

using XY = std::pair<double, double>;

class Geos {
public:
    Geos() : ctx_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(ctx_); }
    // A copy would finish the same context a second time in its destructor.
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    // For the GEOS calls a test needs beyond these.
    GEOSContextHandle_t context() const { return ctx_; }

    // The deleter keeps its own handle because the reentrant destroy call needs a context as well
    // as the geometry. A null result from GEOS is simply held as an empty pointer, for which
    // unique_ptr does not run the deleter.
    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    Geom point(double x, double y) const { return Geom(GEOSGeom_createPointFromXY_r(ctx_, x, y), {ctx_}); }

    Geom line(const std::vector<XY>& pts) const { return Geom(GEOSGeom_createLineString_r(ctx_, seq(pts)), {ctx_}); }

    // A polygon from a closed shell and closed holes.
    Geom polygon(const std::vector<XY>& shell, const std::vector<std::vector<XY>>& holes = {}) const
    {
        // The polygon takes ownership of the shell and of each hole ring, so these stay raw
        // pointers and are not destroyed here. Only the array that lists the holes remains with
        // the vector.
        std::vector<GEOSGeometry*> inner;
        for (const auto& h : holes)
            inner.push_back(GEOSGeom_createLinearRing_r(ctx_, seq(h)));
        GEOSGeometry* outer = GEOSGeom_createLinearRing_r(ctx_, seq(shell));
        return Geom(GEOSGeom_createPolygon_r(ctx_, outer, inner.data(), static_cast<unsigned>(inner.size())),
                    {ctx_});
    }

    double distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        // Starts at -1, which no real distance can be, so a call that writes no result does not
        // look like two touching geometries.
        double d = -1.0;
        GEOSDistance_r(ctx_, a, b, &d);
        return d;
    }

    double area(const GEOSGeometry* g) const
    {
        double a = -1.0;
        GEOSArea_r(ctx_, g, &a);
        return a;
    }

    double length(const GEOSGeometry* g) const
    {
        double l = -1.0;
        GEOSLength_r(ctx_, g, &l);
        return l;
    }

    bool contains(const GEOSGeometry* area, const GEOSGeometry* p) const
    {
        // GEOS returns 1 for true, 0 for false and 2 for an exception, so only 1 counts. A point
        // exactly on the boundary is not contained; covers() accepts it.
        return GEOSContains_r(ctx_, area, p) == 1;
    }

    // Buffer with round joins and caps.
    Geom buffer(const GEOSGeometry* g, double width, int quadrantSegments = 64) const
    {
        // Arcs become chords, with quadrantSegments of them to a quarter circle. At 64 each chord
        // spans about 1.4 degrees and its middle lies about 0.000075 of the width inside the true
        // arc, so comparisons need a tolerance of at least that size.
        return Geom(GEOSBuffer_r(ctx_, g, width, quadrantSegments), {ctx_});
    }

    // The offset curve at a width (left for a positive one), round or mitre joins.
    Geom offsetCurve(const GEOSGeometry* g, double width, bool mitre = false, int quadrantSegments = 64) const
    {
        // The 10.0 is the mitre limit, which cuts off very sharp corners; it has no effect on
        // round joins.
        return Geom(GEOSOffsetCurve_r(ctx_, g, width, quadrantSegments, mitre ? GEOSBUF_JOIN_MITRE : GEOSBUF_JOIN_ROUND,
                                      10.0),
                    {ctx_});
    }

    Geom bufferMitre(const GEOSGeometry* g, double width) const
    {
        // Only the joins are mitred. The ends of open lines stay round, which is what the 64
        // segments per quarter circle are for.
        return Geom(GEOSBufferWithStyle_r(ctx_, g, width, 64, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_MITRE, 10.0), {ctx_});
    }

    double hausdorff(const GEOSGeometry* a, const GEOSGeometry* b, double densify = 0.0) const
    {
        // Without densify GEOS measures from the vertices alone and can miss a gap in the middle
        // of a long segment. A densify of 0.25 splits each segment into four parts first; the
        // value is a fraction and must not exceed 1.
        double d = -1.0;
        if (densify > 0.0)
            GEOSHausdorffDistanceDensify_r(ctx_, a, b, densify, &d);
        else
            GEOSHausdorffDistance_r(ctx_, a, b, &d);
        return d;
    }

    // The boundary of an area as lines.
    // Douglas-Peucker simplification.
    Geom simplify(const GEOSGeometry* g, double tolerance) const
    {
        return Geom(GEOSSimplify_r(ctx_, g, tolerance), {ctx_});
    }

    // Whether the closed ring of points runs counter-clockwise.
    bool isCCW(const std::vector<XY>& pts) const
    {
        // No geometry takes this sequence over, so it has to be destroyed here, unlike the ones
        // passed to the line and ring constructors.
        GEOSCoordSequence* s = seq(pts);
        char ccw = 0;
        GEOSCoordSeq_isCCW_r(ctx_, s, &ccw);
        GEOSCoordSeq_destroy_r(ctx_, s);
        return ccw == 1;
    }

    int numPoints(const GEOSGeometry* g) const { return GEOSGeomGetNumPoints_r(ctx_, g); }

    Geom boundary(const GEOSGeometry* g) const { return Geom(GEOSBoundary_r(ctx_, g), {ctx_}); }

    Geom symDifference(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        return Geom(GEOSSymDifference_r(ctx_, a, b), {ctx_});
    }

    Geom unite(const GEOSGeometry* a, const GEOSGeometry* b) const { return Geom(GEOSUnion_r(ctx_, a, b), {ctx_}); }

    bool isValid(const GEOSGeometry* g) const { return GEOSisValid_r(ctx_, g) == 1; }

    Geom intersection(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        return Geom(GEOSIntersection_r(ctx_, a, b), {ctx_});
    }

    Geom difference(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        return Geom(GEOSDifference_r(ctx_, a, b), {ctx_});
    }

    // Nothing of b lies outside a.
    bool covers(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSCovers_r(ctx_, a, b) == 1; }

    // The union of all the geometries (an empty collection for none).
    Geom unionOf(const std::vector<Geom>& parts) const
    {
        // The collection takes ownership of its members, while the caller keeps the parts, so
        // clones go in. Destroying the collection after the union frees all the clones at once.
        std::vector<GEOSGeometry*> copies;
        for (const auto& g : parts)
            copies.push_back(GEOSGeom_clone_r(ctx_, g.get()));
        GEOSGeometry* all = GEOSGeom_createCollection_r(ctx_, GEOS_GEOMETRYCOLLECTION, copies.data(),
                                                        static_cast<unsigned>(copies.size()));
        Geom result(GEOSUnaryUnion_r(ctx_, all), {ctx_});
        GEOSGeom_destroy_r(ctx_, all);
        return result;
    }

    // The faces that the lines bound, each a polygon with its holes.
    std::vector<Geom> polygonize(const std::vector<std::vector<XY>>& lines) const
    {
        // GEOS expects lines that meet only at their end points; lines that cross elsewhere must
        // be split there beforehand. Polygonizing does not take the inputs over, so they are
        // destroyed right after the call.
        std::vector<GEOSGeometry*> geoms;
        for (const auto& l : lines)
            geoms.push_back(GEOSGeom_createLineString_r(ctx_, seq(l)));
        GEOSGeometry* faces = GEOSPolygonize_r(ctx_, geoms.data(), static_cast<unsigned>(geoms.size()));
        for (GEOSGeometry* g : geoms)
            GEOSGeom_destroy_r(ctx_, g);
        std::vector<Geom> out;
        // A member returned by GEOSGetGeometryN_r still belongs to the collection, so each face is
        // cloned before the collection is destroyed.
        for (int i = 0; i < GEOSGetNumGeometries_r(ctx_, faces); ++i)
            out.emplace_back(GEOSGeom_clone_r(ctx_, GEOSGetGeometryN_r(ctx_, faces, i)), Deleter{ctx_});
        GEOSGeom_destroy_r(ctx_, faces);
        return out;
    }

    // The face's outline without its holes.
    Geom shell(const GEOSGeometry* polygon) const
    {
        // The exterior ring belongs to the polygon passed in, and the new polygon takes over the
        // ring it is given, hence the clone.
        GEOSGeometry* ring = GEOSGeom_clone_r(ctx_, GEOSGetExteriorRing_r(ctx_, polygon));
        return Geom(GEOSGeom_createPolygon_r(ctx_, ring, nullptr, 0), {ctx_});
    }

    // The holes of a polygon as closed point lists.
    std::vector<std::vector<XY>> holes(const GEOSGeometry* polygon) const
    {
        std::vector<std::vector<XY>> out;
        for (int h = 0; h < GEOSGetNumInteriorRings_r(ctx_, polygon); ++h) {
            // Ring and sequence are both borrowed from the polygon, so nothing is freed here. The
            // closing point is included: a four-cornered hole gives five points.
            const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(ctx_, GEOSGetInteriorRingN_r(ctx_, polygon, h));
            unsigned size = 0;
            GEOSCoordSeq_getSize_r(ctx_, s, &size);
            out.emplace_back();
            for (unsigned k = 0; k < size; ++k) {
                double x = 0.0;
                double y = 0.0;
                GEOSCoordSeq_getXY_r(ctx_, s, k, &x, &y);
                out.back().emplace_back(x, y);
            }
        }
        return out;
    }

    // The same area: nothing of either lies outside the other.
    bool sameArea(const GEOSGeometry* a, const GEOSGeometry* b, double tolerance = 1e-9) const
    {
        Geom d = symDifference(a, b);
        // The tolerance is an absolute area, not a share of the size, so large coordinates may
        // need a larger one. A failed symmetric difference counts as not the same.
        return d != nullptr && area(d.get()) < tolerance;
    }

private:
    // The caller must pass the result to a constructor that takes it over or destroy it. Rings
    // need the first point repeated at the end, since nothing is closed here.
    GEOSCoordSequence* seq(const std::vector<XY>& pts) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(pts.size()), 2);
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, pts[i].first, pts[i].second);
        return s;
    }

    GEOSContextHandle_t ctx_;
};

} // namespace calctest
