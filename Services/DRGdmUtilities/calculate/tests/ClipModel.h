#pragma once
// Typed map data for the clipping and splitting tests: a type registry that knows
// surfaces ("Arealbruk"), their boundary curves ("ArealbrukGrense"), the clip area's
// boundary ("KantUtsnitt"), roads ("Veg") and texts; a generated map sheet of surface
// cells; and the surfaces read back as GEOS polygons. Uses the model and GEOS only, so
// the tests of the exported functions can use it with nothing but the shared library.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Geos.h"
#include "SurfaceModel.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace cliptest {

using calctest::Geos;
using calctest::XY;
using Line = std::vector<XY>;

// The points of a curve segment's shape in its own direction (arcs by their three
// points).
inline Line shapePoints(ZdiSpatialPropertyObject* spatial)
{
    Line out;
    auto* segment = dynamic_cast<ZdiCurveSegment*>(spatial);
    ZdiCurveShape* shape = segment != nullptr ? segment->getShape() : nullptr;
    if (auto* polyline = dynamic_cast<ZdiPolyline*>(shape)) {
        for (int k = 0; k < polyline->numPositions(); ++k)
            out.emplace_back(polyline->getPosition(k)->getX(), polyline->getPosition(k)->getY());
    } else if (auto* arc = dynamic_cast<ZdiArc*>(shape)) {
        for (ZdiPosition* p : {arc->getStartPosition(), arc->getMidPosition(), arc->getEndPosition()})
            out.emplace_back(p->getX(), p->getY());
    }
    return out;
}

class Sheet {
public:
    Sheet()
        : registry(std::make_unique<ZdiComposedTypeRegistry>(
              "ZOZO", 4, 5, "skjema", "V1", new ZdiSpatialPropertyTypeRegistry("ZOZO", 4, 5),
              new ZdiAttributeTypeRegistry("ZOZO", 4, 5),
              new ZdiFeatureTypeRegistry("ZOZO", 4, 5, new ZdiComposedFeatureTypeGroup("Root", "Root"))))
    {
        for (const char* name : {"Arealbruk", "ArealbrukGrense", "KantUtsnitt", "Veg", "Bygning"}) {
            auto* type = new ZdiFeatureType(name, "", false, 0);
            registry->getFeatureTypeRegistry()->addFeatureType(type);
            types[name] = type;
        }
        set = std::make_unique<ZdiGeodataSet>(registry.get(), nullptr);
    }

    ZdiFeature* feature(std::int64_t id, const std::string& type)
    {
        auto* f = new ZdiFeature(types.at(type));
        f->setPersistentID(id);
        set->addComposite(f);
        features[id] = f;
        return f;
    }
    ZdiFeature* curve(std::int64_t id, const std::string& type, const Line& pts)
    {
        auto* polyline = new ZdiPolyline();
        for (const auto& [x, y] : pts)
            polyline->appendPosition(new ZdiPosition2D(x, y));
        ZdiFeature* f = feature(id, type);
        f->addSpatial(new ZdiCurveSegment(nullptr, nullptr, polyline));
        return f;
    }
    ZdiFeature* point(std::int64_t id, const std::string& type, double x, double y)
    {
        ZdiFeature* f = feature(id, type);
        f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y)));
        return f;
    }
    ZdiCurve* segment(std::int64_t id) { return dynamic_cast<ZdiCurve*>(features.at(id)->getSpatial(0)); }
    // A surface feature of the type: reference point, then a complex surface whose
    // exterior runs along the curves given (true: a curve walked from its end).
    ZdiFeature* surface(std::int64_t id, const std::string& type, XY reference,
                        const std::vector<surfacetest::Side>& sides)
    {
        auto* ring = new ZdiBoundary();
        for (const auto& [curveId, reversed] : sides)
            ring->appendCurve(new ZdiCurveDirection(reversed, segment(curveId)));
        ZdiFeature* f = point(id, type, reference.first, reference.second);
        f->addSpatial(new ZdiComplexSurface(nullptr, nullptr, ring));
        return f;
    }

    // n x n square cells of the size from the origin: every cell side a boundary curve,
    // every cell a surface. Surface (i, j) has id 1000 + j * n + i.
    void cells(int n, double size)
    {
        auto horizontal = [n](int i, int j) { return std::int64_t{1} + j * n + i; };
        auto vertical = [n](int i, int j) { return std::int64_t{500} + j * (n + 1) + i; };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i)
                curve(horizontal(i, j), "ArealbrukGrense", {{i * size, j * size}, {(i + 1) * size, j * size}});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= n; ++i)
                curve(vertical(i, j), "ArealbrukGrense", {{i * size, j * size}, {i * size, (j + 1) * size}});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                surface(1000 + j * n + i, "Arealbruk", {(i + 0.5) * size, (j + 0.5) * size},
                        {{horizontal(i, j), false},
                         {vertical(i + 1, j), false},
                         {horizontal(i, j + 1), true},
                         {vertical(i, j), true}});
    }

    std::unique_ptr<ZdiComposedTypeRegistry> registry;
    std::unique_ptr<ZdiGeodataSet> set;
    std::map<std::string, ZdiFeatureType*> types;
    std::map<std::int64_t, ZdiFeature*> features;
};

// A boundary of one closed curve through the points.
inline ZdiBoundary* ringBoundary(const Line& ring)
{
    auto* polyline = new ZdiPolyline();
    for (const auto& [x, y] : ring)
        polyline->appendPosition(new ZdiPosition2D(x, y));
    auto* boundary = new ZdiBoundary();
    boundary->appendCurve(new ZdiCurveDirection(false, new ZdiCurveSegment(nullptr, nullptr, polyline)));
    return boundary;
}

// The clip area: a feature of the type "KantUtsnitt" with a complex surface bounded by
// one closed curve through the points (closed by the function), and a reference point
// first when asked for.
inline std::unique_ptr<ZdiFeature> areaFeature(Sheet& sheet, Line ring, bool withPoint = false)
{
    if (ring.front() != ring.back())
        ring.push_back(ring.front());
    auto area = std::make_unique<ZdiFeature>(sheet.types.at("KantUtsnitt"));
    if (withPoint)
        area->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(ring[0].first, ring[0].second)));
    area->addSpatial(new ZdiComplexSurface(nullptr, nullptr, ringBoundary(ring)));
    return area;
}

inline std::string typeOf(ZdiFeature* f)
{
    ZdiSpatialObjectType* type = f->getSpatialObjectType();
    return type != nullptr ? type->getName() : std::string();
}

// The surface features of a set (those with a complex surface).
inline std::vector<ZdiFeature*> surfaces(ZdiGeodataSet* set)
{
    std::vector<ZdiFeature*> out;
    for (int i = 0; i < set->numComposites(); ++i)
        if (auto* f = dynamic_cast<ZdiFeature*>(set->getComposite(i)))
            if (surfacetest::spatialOf<ZdiComplexSurface>(f) != nullptr)
                out.push_back(f);
    return out;
}

// Features outside any set, for the overlay and the split.
inline constexpr double pi = 3.14159265358979323846;

// A ring of n positions round (cx, cy), clockwise and closed (n + 1 positions).
inline Line circleRing(double cx, double cy, double r, int n)
{
    Line ring;
    for (int k = 0; k <= n; ++k) {
        const double a = -2.0 * pi * (k % n) / n;
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

inline ZdiComplexSurface* complexSurface(const Line& ring, const std::vector<Line>& holes = {})
{
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, ringBoundary(ring));
    for (const Line& hole : holes)
        surface->addInterior(ringBoundary(hole));
    return surface;
}

// A surface feature of one or more rings, each a complex surface, with a reference point.
inline ZdiFeature* surfaceFeature(std::int64_t id, const std::vector<Line>& rings)
{
    auto* f = new ZdiFeature();
    f->setPersistentID(id);
    f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(rings[0][0].first, rings[0][0].second)));
    for (const Line& ring : rings)
        f->addSpatial(complexSurface(ring));
    return f;
}

inline ZdiFeature* curveFeature(std::int64_t id, const Line& pts, ZdiSpatialObjectType* type = nullptr)
{
    auto* polyline = new ZdiPolyline();
    for (const auto& [x, y] : pts)
        polyline->appendPosition(new ZdiPosition2D(x, y));
    auto* f = new ZdiFeature();
    f->setPersistentID(id);
    f->addSpatial(new ZdiCurveSegment(type, nullptr, polyline));
    return f;
}

// Whether the set holds a conflict of the level about the feature.
inline bool hasConflict(const ZdiConflictSet& conflicts, int level, std::int64_t featureId)
{
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        if (conflicts.getConflict(i)->getLevel() == level && conflicts.getConflict(i)->getFeatureId() == featureId)
            return true;
    return false;
}

} // namespace cliptest
