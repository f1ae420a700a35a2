#pragma once
// Map data for the surface and route tests: curve features with the ids the test gives
// them, surfaces over those curves, and the built surfaces read back as plain rings for
// GEOS. Uses the model and GEOS only, so the tests of the exported functions can use it
// with nothing but the shared library.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Geos.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace surfacetest {

using calctest::Geos;
using calctest::XY;
using Line = std::vector<XY>;
// A curve of a ring by its feature id; true runs it from its end to its start.
using Side = std::pair<std::int64_t, bool>;

// The points of a ring, walked along its curves in their directions; closed.
inline Line ringPoints(ZdiSimpleSurface* ring)
{
    Line out;
    auto* boundary = dynamic_cast<ZdiBoundary*>(ring);
    for (int i = 0; boundary != nullptr && i < boundary->numCurves(); ++i) {
        ZdiCurveDirection* d = boundary->getCurve(static_cast<std::uint32_t>(i));
        auto* segment = dynamic_cast<ZdiCurveSegment*>(d->getCurve());
        auto* polyline = segment != nullptr ? dynamic_cast<ZdiPolyline*>(segment->getShape()) : nullptr;
        if (polyline == nullptr)
            continue;
        Line pts;
        for (int k = 0; k < polyline->numPositions(); ++k)
            pts.emplace_back(polyline->getPosition(k)->getX(), polyline->getPosition(k)->getY());
        if (d->isSigned())
            std::reverse(pts.begin(), pts.end());
        for (const XY& p : pts)
            if (out.empty() || out.back() != p)
                out.push_back(p);
    }
    if (!out.empty() && out.front() != out.back())
        out.push_back(out.front());
    return out;
}

inline Geos::Geom polygonOf(const Geos& geos, ZdiComplexSurface* surface)
{
    std::vector<Line> holes;
    for (int i = 0; i < surface->numInteriors(); ++i)
        holes.push_back(ringPoints(surface->getInterior(static_cast<std::uint32_t>(i))));
    return geos.polygon(ringPoints(surface->getExterior()), holes);
}

template <class Kind>
Kind* spatialOf(ZdiFeature* feature)
{
    for (int i = feature->numSpatials() - 1; i >= 0; --i)
        if (auto* s = dynamic_cast<Kind*>(feature->getSpatial(static_cast<std::uint32_t>(i))))
            return s;
    return nullptr;
}

// A set of curves and surfaces; curve spatials keep the unique ids the model gives them.
struct Map {
    Map() : set(std::make_unique<ZdiGeodataSet>()) {}
    // With a registry that knows the surface feature type "Arealbruk" (with "FLATE").
    static Map withRegistry()
    {
        Map m;
        m.registry = std::make_unique<ZdiComposedTypeRegistry>(
            "ZOZO", 4, 5, "skjema", "V1", new ZdiSpatialPropertyTypeRegistry("ZOZO", 4, 5),
            new ZdiAttributeTypeRegistry("ZOZO", 4, 5),
            new ZdiFeatureTypeRegistry("ZOZO", 4, 5, new ZdiComposedFeatureTypeGroup("Root", "Root")));
        auto* type = new ZdiFeatureType("Arealbruk", "", false, 0);
        m.registry->getFeatureTypeRegistry()->addFeatureType(type);
        m.set = std::make_unique<ZdiGeodataSet>(m.registry.get(), nullptr);
        return m;
    }

    ZdiFeature* curve(std::int64_t id, Line pts)
    {
        auto* polyline = new ZdiPolyline();
        for (const auto& [x, y] : pts)
            polyline->appendPosition(new ZdiPosition2D(x, y));
        auto* f = new ZdiFeature();
        f->addSpatial(new ZdiCurveSegment(nullptr, nullptr, polyline));
        f->setPersistentID(id);
        set->addComposite(f);
        features[id] = f;
        lines.push_back(std::move(pts));
        return f;
    }
    ZdiCurve* segment(std::int64_t id) { return dynamic_cast<ZdiCurve*>(features.at(id)->getSpatial(0)); }
    ZdiBoundary* ring(std::initializer_list<Side> sides)
    {
        auto* b = new ZdiBoundary();
        for (const auto& [id, reversed] : sides)
            b->appendCurve(new ZdiCurveDirection(reversed, segment(id)));
        return b;
    }
    // A surface feature: reference point, then a complex surface of the rings.
    ZdiFeature* surface(std::int64_t id, XY reference, std::initializer_list<Side> exterior,
                        std::vector<std::vector<Side>> holes = {})
    {
        auto* s = new ZdiComplexSurface(nullptr, nullptr, ring(exterior));
        for (const auto& hole : holes) {
            auto* b = new ZdiBoundary();
            for (const auto& [curveId, reversed] : hole)
                b->appendCurve(new ZdiCurveDirection(reversed, segment(curveId)));
            s->addInterior(b);
        }
        auto* f = point(id, reference.first, reference.second);
        f->addSpatial(s);
        return f;
    }
    // A feature with a reference point only.
    ZdiFeature* point(std::int64_t id, double x, double y)
    {
        auto* f = new ZdiFeature();
        f->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y)));
        f->setPersistentID(id);
        set->addComposite(f);
        features[id] = f;
        return f;
    }
    int count() const { return set->numComposites(); }

    std::unique_ptr<ZdiComposedTypeRegistry> registry;
    std::unique_ptr<ZdiGeodataSet> set;
    std::map<std::int64_t, ZdiFeature*> features;
    std::vector<Line> lines;
};

// A generated map sheet of n x n cells of the given size: one curve per cell side (the
// sheet's edge runs counter-clockwise, so no curve has the outside on its left), and a
// square island in every cell on the diagonal. Ids count up from first.
inline void mapSheet(Map& m, int n, double size, std::int64_t first = 1)
{
    std::int64_t id = first;
    auto at = [size](int i, int j) { return XY{i * size, j * size}; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i < n; ++i) {
            // The top edge runs west, every other row east; a middle position keeps them
            // from being plain segments.
            XY a = at(i, j);
            XY b = at(i + 1, j);
            if (j == n)
                std::swap(a, b);
            m.curve(id++, {a, {(a.first + b.first) / 2, a.second}, b});
        }
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < n; ++j) {
            XY a = at(i, j);
            XY b = at(i, j + 1);
            if (i == 0)
                std::swap(a, b);
            m.curve(id++, {a, b});
        }
    for (int k = 0; k < n; ++k) {
        const double x = (k + 0.3) * size;
        const double y = (k + 0.3) * size;
        const double w = 0.4 * size;
        m.curve(id++, {{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}, {x, y}});
    }
}

// The polylines of a ring's curves as they stand, to see that a build left them alone.
inline std::vector<int> positionCounts(const Map& map)
{
    std::vector<int> out;
    for (const auto& [id, f] : map.features)
        if (auto* s = dynamic_cast<ZdiCurveSegment*>(f->getSpatial(0)))
            out.push_back(dynamic_cast<ZdiPolyline*>(s->getShape())->numPositions());
    return out;
}

} // namespace surfacetest
