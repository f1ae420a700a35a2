#pragma once
// Helpers of the geometry check tests: features made of lines, arcs and surfaces with the
// ids the test gives them, a run of command lines over a set, the findings as rows, and
// GEOS as the independent judge of crossings, overlaps and validity.
#include <gtest/gtest.h>
#include <geos_c.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DRGdmConvert.h"
#include "DRGdmGeometryFunctions.h"
#include "Geos.h"
#include "TestModel.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"

namespace checktest {

using calctest::XY;
using Points = std::vector<XY>;

inline ZdiPolyline* polyline(const Points& points)
{
    auto* line = new ZdiPolyline();
    for (const auto& [x, y] : points)
        line->appendPosition(new ZdiPosition2D(x, y));
    return line;
}

inline ZdiCurveSegment* curve(ZdiCurveShape* shape, ZdiSpatialObjectType* type = nullptr)
{
    return new ZdiCurveSegment(type, nullptr, shape);
}

inline ZdiCurveSegment* curve(const Points& points)
{
    return curve(polyline(points));
}

// A ring of curves, each used in its own direction, or reversed where asked.
inline ZdiBoundary* ring(std::initializer_list<ZdiCurve*> curves, std::set<std::size_t> reversed = {})
{
    auto* b = new ZdiBoundary();
    std::size_t i = 0;
    for (ZdiCurve* c : curves)
        b->appendCurve(new ZdiCurveDirection(reversed.count(i++) != 0, c));
    return b;
}

// The position of an arc's end: the arc from the previous position, by its radius.
inline ZdiPosition2DWAttributes* arcEnd(double x, double y, double radius, bool large = false)
{
    auto* p = new ZdiPosition2DWAttributes(x, y, nullptr);
    DRGDM::setRadius(p, radius, large, nullptr);
    return p;
}

// A set whose features the test builds; the types live as long as the set.
class Map {
public:
    ZdiFeature* add(std::int64_t id, std::initializer_list<ZdiSpatialPropertyObject*> spatials,
                    ZdiFeatureType* type = nullptr)
    {
        auto* f = new ZdiFeature(type);
        f->setPersistentID(id);
        for (ZdiSpatialPropertyObject* s : spatials)
            f->addSpatial(s);
        set.addComposite(f);
        return f;
    }
    ZdiFeature* line(std::int64_t id, const Points& points, ZdiFeatureType* type = nullptr)
    {
        return add(id, {curve(points)}, type);
    }
    // A surface of one exterior ring (and holes), with a reference point.
    ZdiFeature* surface(std::int64_t id, ZdiBoundary* exterior, std::initializer_list<ZdiBoundary*> holes = {},
                        XY reference = {0.0, 0.0})
    {
        auto* s = new ZdiComplexSurface(nullptr, nullptr, exterior);
        for (ZdiBoundary* h : holes)
            s->addInterior(h);
        return add(id, {new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(reference.first, reference.second)), s});
    }
    ZdiFeatureType* featureType(const std::string& name, std::initializer_list<const char*> spatialTypes = {})
    {
        ZdiFeatureType* type = types.feature(name, {});
        for (const char* s : spatialTypes)
            type->addSpatialType(types.spatial(s));
        return type;
    }
    ZdiSpatialPropertyType* spatialType(const std::string& name) { return types.spatial(name); }

    // The changed ids of a run of the lines over all features.
    std::set<std::int64_t> run(const DRGdmConvert::Lines& lines)
    {
        return drgdm::runConversion(&set, {{nullptr, lines}}, &conflicts);
    }

    // The types first: the features refer to them until the set is gone.
    t::Types types;
    ZdiGeodataSet set;
    ZdiConflictSet conflicts;
};

// A finding as the tests compare it: text, level, feature id and the "KOORDINAT" it
// points at (rounded to a thousandth; NaN when it has none).
struct Finding {
    std::string text;
    int level = 0;
    std::int64_t id = 0;
    double north = 0.0;
    double east = 0.0;
    bool hasPlace = false;

    bool operator==(const Finding& o) const
    {
        return std::tie(text, level, id, hasPlace) == std::tie(o.text, o.level, o.id, o.hasPlace) &&
               (!hasPlace || (std::abs(north - o.north) < 0.0005 && std::abs(east - o.east) < 0.0005));
    }
};

inline std::ostream& operator<<(std::ostream& out, const Finding& f)
{
    out << "{" << f.text << ", " << f.level << ", " << f.id;
    if (f.hasPlace)
        out << ", N" << f.north << " E" << f.east;
    return out << "}";
}

// The place of a finding: x east, y north.
inline Finding at(std::string text, int level, std::int64_t id, double x, double y)
{
    return {std::move(text), level, id, y, x, true};
}

inline Finding nowhere(std::string text, int level, std::int64_t id)
{
    return {std::move(text), level, id, 0.0, 0.0, false};
}

inline std::vector<Finding> findings(const ZdiConflictSet& set)
{
    std::vector<Finding> out;
    for (int i = 0; i < set.numConflicts(); ++i) {
        const ZdiConflict* c = set.getConflict(static_cast<std::uint32_t>(i));
        Finding f{c->getDescription(), c->getLevel(), c->getFeatureId()};
        if (auto* place = dynamic_cast<const ZdiStructAttribute*>(c->getAttribute())) {
            for (int k = 0; k < place->numAttributes(); ++k) {
                auto* member = dynamic_cast<const ZdiRealAttribute*>(place->getAttribute(static_cast<std::uint32_t>(k)));
                if (member == nullptr)
                    continue;
                if (member->getName() == "NORD")
                    f.north = member->getValue();
                else if (member->getName() == "\xD8ST")
                    f.east = member->getValue();
            }
            f.hasPlace = true;
        }
        out.push_back(f);
    }
    return out;
}

// GEOS, the independent judge: what the tests ask of it beyond calctest::Geos.
using calctest::Geos;

inline bool isSimple(const Geos& geos, const GEOSGeometry* g)
{
    return GEOSisSimple_r(geos.context(), g) == 1;
}

// Valid, or the reason and the place GEOS gives.
inline bool isValid(const Geos& geos, const GEOSGeometry* g, std::string* reason, XY* where = nullptr)
{
    char* text = nullptr;
    GEOSGeometry* location = nullptr;
    const char valid = GEOSisValidDetail_r(geos.context(), g, 0, &text, &location);
    if (reason != nullptr && text != nullptr)
        *reason = text;
    if (where != nullptr && location != nullptr) {
        GEOSGeomGetX_r(geos.context(), location, &where->first);
        GEOSGeomGetY_r(geos.context(), location, &where->second);
    }
    GEOSFree_r(geos.context(), text);
    if (location != nullptr)
        GEOSGeom_destroy_r(geos.context(), location);
    return valid == 1;
}

inline Geos::Geom wrap(const Geos& geos, GEOSGeometry* g)
{
    return Geos::Geom(g, Geos::Deleter{geos.context()});
}

// Parts of the line run over each other: noding it leaves less length.
inline bool overlapsItself(const Geos& geos, const GEOSGeometry* line)
{
    const Geos::Geom noded = wrap(geos, GEOSUnaryUnion_r(geos.context(), line));
    return geos.length(noded.get()) < geos.length(line) - 1e-9;
}

inline bool relate(const Geos& geos, const GEOSGeometry* a, const GEOSGeometry* b, const char* pattern)
{
    return GEOSRelatePattern_r(geos.context(), a, b, pattern) == 1;
}

inline Geos::Geom intersection(const Geos& geos, const GEOSGeometry* a, const GEOSGeometry* b)
{
    return wrap(geos, GEOSIntersection_r(geos.context(), a, b));
}

inline Geos::Geom difference(const Geos& geos, const GEOSGeometry* a, const GEOSGeometry* b)
{
    return wrap(geos, GEOSDifference_r(geos.context(), a, b));
}

// The points of a multi point, in order.
inline std::vector<XY> pointsOf(const Geos& geos, const GEOSGeometry* g)
{
    std::vector<XY> out;
    for (int n = 0; n < GEOSGetNumGeometries_r(geos.context(), g); ++n) {
        XY p;
        const GEOSGeometry* part = GEOSGetGeometryN_r(geos.context(), g, n);
        GEOSGeomGetX_r(geos.context(), part, &p.first);
        GEOSGeomGetY_r(geos.context(), part, &p.second);
        out.push_back(p);
    }
    return out;
}

} // namespace checktest
