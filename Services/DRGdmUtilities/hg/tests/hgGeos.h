/*
 * Wraps a GEOS context and the C calls the tests need, so that hg results can be compared with
 * those of a separate library. Points and segments go in through builders that return owning
 * handles, and relate, distance and intersectionPoints borrow raw pointers from them. Each handle
 * uses the context when it frees its geometry, so the Geos object must outlive the geometries made
 * from it. relationFromMatrix then turns the matrix string from relate into a relation code.
 */
#pragma once
// A small handle on GEOS, the independent reference for segment relations,
// intersection points and distances.
#include "hgFixedVector2D.h"

#include <geos_c.h>

#include <memory>
#include <string>
#include <vector>

namespace hgtest {

class Geos {
public:
    Geos() : m_ctx(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(m_ctx); }
    // A copy would finish the same context a second time.
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    // The reentrant API needs the context to destroy a geometry, so the deleter carries it along
    // with the pointer.
    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    GEOSContextHandle_t ctx() const { return m_ctx; }

    Geom point(const hgPoint2D& p) const { return Geom(GEOSGeom_createPointFromXY_r(m_ctx, p.x, p.y), {m_ctx}); }

    Geom line(const std::vector<hgPoint2D>& pts) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(m_ctx, static_cast<unsigned>(pts.size()), 2);
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(m_ctx, s, i, pts[i].x, pts[i].y);
        // The line string takes over the sequence, so s must not be destroyed here.
        return Geom(GEOSGeom_createLineString_r(m_ctx, s), {m_ctx});
    }

    // A segment as a line string; a single point as a point.
    Geom segment(const hgFixedVector2D& s) const
    {
        // Two equal points make no valid line string, so this case has to leave as a point.
        if (s.isDegenerate())
            return point(s.start());
        return line({s.start(), s.end()});
    }

    // A polygon without holes from a closed ring.
    Geom polygon(const std::vector<hgPoint2D>& ring) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(m_ctx, static_cast<unsigned>(ring.size()), 2);
        for (unsigned i = 0; i < ring.size(); ++i)
            GEOSCoordSeq_setXY_r(m_ctx, s, i, ring[i].x, ring[i].y);
        // The ring takes over the sequence and the polygon takes over the ring; freeing the
        // polygon frees all three.
        GEOSGeometry* shell = GEOSGeom_createLinearRing_r(m_ctx, s);
        return Geom(GEOSGeom_createPolygon_r(m_ctx, shell, nullptr, 0), {m_ctx});
    }

    // A prepared geometry refers to the geometry it was made from, which therefore has to outlive
    // it.
    struct PreparedDeleter {
        GEOSContextHandle_t ctx;
        void operator()(const GEOSPreparedGeometry* g) const { GEOSPreparedGeom_destroy_r(ctx, g); }
    };
    using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;
    Prepared prepare(const GEOSGeometry* g) const { return Prepared(GEOSPrepare_r(m_ctx, g), {m_ctx}); }

    // Every coordinate of a geometry, parts and rings included.
    std::vector<hgPoint2D> coordinates(const GEOSGeometry* g) const
    {
        std::vector<hgPoint2D> out;
        collect(g, out);
        return out;
    }

    std::string relate(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        char* m = GEOSRelate_r(m_ctx, a, b);
        // GEOS returns null on an error, which becomes an empty string. The text is copied before
        // its buffer is freed below.
        std::string r = m ? m : "";
        GEOSFree_r(m_ctx, m);
        return r;
    }

    double distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        // Starts at a value no distance can have.
        double d = -1.0;
        GEOSDistance_r(m_ctx, a, b, &d);
        return d;
    }

    // The points of the intersection (empty for none; an overlap gives its ends).
    std::vector<hgPoint2D> intersectionPoints(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        std::vector<hgPoint2D> out;
        Geom g(GEOSIntersection_r(m_ctx, a, b), {m_ctx});
        if (!g)
            return out;
        collect(g.get(), out);
        return out;
    }

private:
    void collect(const GEOSGeometry* g, std::vector<hgPoint2D>& out) const
    {
        const int n = GEOSGetNumGeometries_r(m_ctx, g);
        const int type = GEOSGeomTypeId_r(m_ctx, g);
        // A polygon has no coordinate sequence of its own, so the walk goes on with its ring,
        // which stays owned by the polygon.
        if (type == GEOS_POLYGON) {
            collect(GEOSGetExteriorRing_r(m_ctx, g), out);
            return;
        }
        // Points, line strings, rings and polygons have smaller type ids than the multi types,
        // which are visited part by part.
        if (type >= GEOS_MULTIPOINT) {
            for (int i = 0; i < n; ++i)
                collect(GEOSGetGeometryN_r(m_ctx, g, i), out);
            return;
        }
        if (GEOSisEmpty_r(m_ctx, g))
            return;
        const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(m_ctx, g);
        unsigned size = 0;
        GEOSCoordSeq_getSize_r(m_ctx, s, &size);
        for (unsigned i = 0; i < size; ++i) {
            double x, y;
            GEOSCoordSeq_getXY_r(m_ctx, s, i, &x, &y);
            out.emplace_back(x, y);
        }
    }

    GEOSContextHandle_t m_ctx;
};

// Our relation code of two segments from the DE-9IM matrix of GEOS.
inline int relationFromMatrix(const std::string& m, const hgFixedVector2D& a, const hgFixedVector2D& b)
{
    // The matrix lists interior, boundary and exterior of a against those of b, row by row. Cells
    // 0, 1, 3 and 4 leave out the exteriors, so four F there mean no common point, as in
    // FF1FF0102.
    const bool meets = !(m[0] == 'F' && m[1] == 'F' && m[3] == 'F' && m[4] == 'F');
    if (!meets)
        return 2;
    // Tested before the interiors: a point within a segment has 0 in the first cell and would
    // otherwise count as a crossing.
    if (a.isDegenerate() || b.isDegenerate())
        return 5;
    // Interiors sharing a line overlap. Code 0 needs equal ends in the same order; a reversed copy
    // gives 4.
    if (m[0] == '1')
        return (a.start() == b.start() && a.end() == b.end()) ? 0 : 4;
    if (m[0] == '0')
        return 3;
    // The interiors do not meet, so an end of at least one segment is the contact.
    return 7;
}

} // namespace hgtest
