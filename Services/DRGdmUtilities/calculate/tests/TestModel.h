/*
 * Builds geodata objects from short brace lists, from the bottom up: positions go into polylines,
 * polylines into curves, curves into boundaries or paths, and these into surfaces and features.
 * Apart from feature, the builders return bare pointers to new objects, so each result has to be
 * handed on to a larger object or deleted by the test. The order of a list is kept at every level,
 * and tests rely on it when they fetch parts by index.
 */
#pragma once
// Builders of small geodata model objects for the tests of the geometry calculation.
#include "DRGdmGeometryFunctions.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace calctest {

// A plain aggregate, so that a point can be written as {x, y} inside a list.
struct P {
    double x;
    double y;
};

struct P3 {
    double x;
    double y;
    double z;
};

inline ZdiPosition2D* pos(double x, double y)
{
    return new ZdiPosition2D(x, y);
}

inline ZdiPosition3D* pos3(double x, double y, double z)
{
    return new ZdiPosition3D(x, y, z);
}

// A position with the arc that ends at it.
inline ZdiPosition2DWAttributes* arcPos(double x, double y, double radius, bool large = false)
{
    auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
    // The radius is stored as an attribute of the position, hence the position class with
    // attributes. The arc runs from the position before, and the sign of the radius tells which
    // way it turns.
    DRGDM::setRadius(p, radius, large, nullptr);
    return p;
}

inline ZdiPosition3DWAttributes* arcPos3(double x, double y, double z, double radius, bool large = false)
{
    auto* p = new ZdiPosition3DWAttributes(x, y, z, nullptr);
    DRGDM::setRadius(p, radius, large, nullptr);
    return p;
}

inline ZdiPolyline* line(std::initializer_list<P> points)
{
    auto* l = new ZdiPolyline();
    for (const P& p : points)
        l->appendPosition(pos(p.x, p.y));
    return l;
}

inline ZdiPolyline* line3(std::initializer_list<P3> points)
{
    auto* l = new ZdiPolyline();
    for (const P3& p : points)
        l->appendPosition(pos3(p.x, p.y, p.z));
    return l;
}

// Takes finished positions, so plain ones and arc ends can be mixed in one line. An arc end has no
// meaning as the first position, as there is nothing for its arc to start from.
inline ZdiPolyline* lineOf(std::initializer_list<ZdiPosition*> positions)
{
    auto* l = new ZdiPolyline();
    for (ZdiPosition* p : positions)
        l->appendPosition(p);
    return l;
}

// Curves that a test tells apart by id must be given one; the rest share 0.
inline ZdiCurveSegment* curve(ZdiCurveShape* shape, std::int64_t id = 0)
{
    auto* c = new ZdiCurveSegment(nullptr, nullptr, shape);
    c->setPersistentID(id);
    return c;
}

inline ZdiSinglePoint* point(double x, double y)
{
    return new ZdiSinglePoint(nullptr, nullptr, pos(x, y));
}

// A boundary of the given curves, each with its sign.
inline ZdiBoundary* boundary(std::initializer_list<std::pair<ZdiCurve*, bool>> curves)
{
    // A true sign means that the curve is walked from its end to its start. Each use gets its own
    // ZdiCurveDirection, so two boundaries can refer to one curve with opposite signs.
    auto* b = new ZdiBoundary();
    for (const auto& [c, sign] : curves)
        b->appendCurve(new ZdiCurveDirection(sign, c));
    return b;
}

inline ZdiPath* path(std::initializer_list<std::pair<ZdiCurve*, bool>> curves)
{
    auto* b = new ZdiPath();
    for (const auto& [c, sign] : curves)
        b->appendCurve(new ZdiCurveDirection(sign, c));
    return b;
}

// The ring is not closed here: the list must repeat its first point at the end.
inline ZdiGeometrySurface* polygonSurface(std::initializer_list<P> ring)
{
    return new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(line(ring)));
}

// A closed axis-parallel square ring as a polyline, counter-clockwise.
inline ZdiPolyline* square(double x0, double y0, double size)
{
    // For example, square(2, 2, 3) runs (2,2), (5,2), (5,5), (2,5), (2,2).
    return line({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}});
}

inline std::unique_ptr<ZdiFeature> feature(std::initializer_list<ZdiSpatialPropertyObject*> spatials)
{
    auto f = std::make_unique<ZdiFeature>();
    for (ZdiSpatialPropertyObject* s : spatials)
        f->addSpatial(s);
    return f;
}

// Gives up ownership, for features that are put into a ZdiGeodataSet.
inline ZdiFeature* newFeature(std::initializer_list<ZdiSpatialPropertyObject*> spatials)
{
    return feature(spatials).release();
}

} // namespace calctest
