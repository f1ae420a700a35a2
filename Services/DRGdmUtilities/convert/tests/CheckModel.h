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

using XY = std::pair<double, double>;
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

// GEOS, the independent judge.
class Geos {
public:
    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
    };
    using Geom = std::unique_ptr<GEOSGeometry, Deleter>;

    Geos() : ctx(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(ctx); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    Geom line(const Points& points) const { return wrap(GEOSGeom_createLineString_r(ctx, sequence(points))); }
    Geom polygon(const Points& shell, const std::vector<Points>& holes = {}) const
    {
        std::vector<GEOSGeometry*> inner;
        for (const Points& h : holes)
            inner.push_back(GEOSGeom_createLinearRing_r(ctx, sequence(h)));
        return wrap(GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, sequence(shell)), inner.data(),
                                             static_cast<unsigned>(inner.size())));
    }
    Geom point(double x, double y) const { return wrap(GEOSGeom_createPointFromXY_r(ctx, x, y)); }
    double distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        double d = -1.0;
        GEOSDistance_r(ctx, a, b, &d);
        return d;
    }
    bool isSimple(const GEOSGeometry* g) const { return GEOSisSimple_r(ctx, g) == 1; }
    // Valid, or the reason and place GEOS gives.
    bool isValid(const GEOSGeometry* g, std::string* reason = nullptr, XY* where = nullptr) const
    {
        char* text = nullptr;
        GEOSGeometry* location = nullptr;
        const char valid = GEOSisValidDetail_r(ctx, g, 0, &text, &location);
        if (reason != nullptr && text != nullptr)
            *reason = text;
        if (where != nullptr && location != nullptr) {
            GEOSGeomGetX_r(ctx, location, &where->first);
            GEOSGeomGetY_r(ctx, location, &where->second);
        }
        GEOSFree_r(ctx, text);
        if (location != nullptr)
            GEOSGeom_destroy_r(ctx, location);
        return valid == 1;
    }
    // Parts of the line run over each other: noding it leaves less length.
    bool overlapsItself(const GEOSGeometry* line) const
    {
        Geom noded = wrap(GEOSUnaryUnion_r(ctx, line));
        return length(noded.get()) < length(line) - 1e-9;
    }
    double length(const GEOSGeometry* g) const
    {
        double l = 0.0;
        GEOSLength_r(ctx, g, &l);
        return l;
    }
    double area(const GEOSGeometry* g) const
    {
        double a = 0.0;
        GEOSArea_r(ctx, g, &a);
        return a;
    }
    bool relate(const GEOSGeometry* a, const GEOSGeometry* b, const char* pattern) const
    {
        return GEOSRelatePattern_r(ctx, a, b, pattern) == 1;
    }
    Geom intersection(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        return wrap(GEOSIntersection_r(ctx, a, b));
    }
    Geom difference(const GEOSGeometry* a, const GEOSGeometry* b) const { return wrap(GEOSDifference_r(ctx, a, b)); }
    int numPoints(const GEOSGeometry* g) const { return GEOSGetNumGeometries_r(ctx, g); }
    XY pointOf(const GEOSGeometry* g, int n = 0) const
    {
        XY p;
        const GEOSGeometry* part = GEOSGetGeometryN_r(ctx, g, n);
        GEOSGeomGetX_r(ctx, part, &p.first);
        GEOSGeomGetY_r(ctx, part, &p.second);
        return p;
    }

private:
    Geom wrap(GEOSGeometry* g) const { return Geom(g, Deleter{ctx}); }
    GEOSCoordSequence* sequence(const Points& points) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(points.size()), 2);
        for (unsigned i = 0; i < points.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx, s, i, points[i].first, points[i].second);
        return s;
    }
    GEOSContextHandle_t ctx;
};

} // namespace checktest
