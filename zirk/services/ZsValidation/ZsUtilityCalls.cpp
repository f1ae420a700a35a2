#include "ZsUtilityCalls.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <cstdio>
#include <utility>

#include "DRGdmCalculate.h"
#include "DRGdmGeometryCalls.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"
#include "ZsValidationUtilities.h"

namespace {

ZsValidationUtilities::CommandRunner& commandRunner()
{
    static ZsValidationUtilities::CommandRunner runner;
    return runner;
}

ZsValidationUtilities::CombinationCheck& combinationCheck()
{
    static ZsValidationUtilities::CombinationCheck check;
    return check;
}

double heightOf(const ZdiPosition* p)
{
    if (const auto* p3 = dynamic_cast<const ZdiPosition3D*>(p))
        return p3->getZ();
    return -90000.0;
}

} // namespace

namespace ZsValidationUtilities {

void setCommandRunner(CommandRunner runner)
{
    commandRunner() = std::move(runner);
}

void setCombinationCheck(CombinationCheck check)
{
    combinationCheck() = std::move(check);
}

} // namespace ZsValidationUtilities

namespace zsv {

bool runCommand(ZdiGeodataSet* set, const std::string& line, ZdiConflictSet* conflicts)
{
    if (!commandRunner())
        return false;
    commandRunner()(set, line, conflicts);
    return true;
}

bool validateAttributes(ZdiGeodataSet* set, const std::string& path, ZdiConflictSet* conflicts)
{
    if (!combinationCheck())
        return false;
    combinationCheck()(set, path, conflicts);
    return true;
}

bool isSurface(ZdiGeoObject* object)
{
    return object != nullptr && drgdm::geometry::isSurface(object);
}

ZdiSinglePoint* getSinglePoint(ZdiFeature* feature)
{
    return feature == nullptr ? nullptr : drgdm::geometry::getSinglePoint(feature);
}

std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object)
{
    if (object == nullptr)
        return {false, {-1000000.0, 1000000.0}};
    const drgdm::geometry::Heights h = drgdm::geometry::getHeight(object);
    return {h.has, {h.largest, h.smallest}};
}

ZdiAttribute* getCoordinateAttribute(ZdiGeoObject* object)
{
    if (object == nullptr)
        return nullptr;
    auto* feature = dynamic_cast<ZdiFeature*>(object);
    if (feature != nullptr && isSurface(feature)) {
        ZdiSinglePoint* point = getSinglePoint(feature);
        if (point == nullptr || point->getPosition() == nullptr)
            return nullptr;
        const ZdiPosition* p = point->getPosition();
        return DRGDM::getCoordinateAttribute(p->getX(), p->getY(), heightOf(p));
    }
    ZdiShape* shape = drgdm::geometry::getShape(object, 0);
    if (auto* arc = dynamic_cast<ZdiArc*>(shape)) {
        if (const ZdiPosition* mid = arc->getMidPosition())
            return DRGDM::getCoordinateAttribute(mid->getX(), mid->getY(), -90000.0);
        return nullptr;
    }
    if (auto* line = dynamic_cast<ZdiPolyline*>(shape); line != nullptr && line->numPositions() >= 3) {
        // The point at half the plane length of the line.
        double total = 0.0;
        const int n = line->numPositions();
        for (int i = 1; i < n; ++i) {
            const ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i - 1));
            const ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
            total += std::hypot(b->getX() - a->getX(), b->getY() - a->getY());
        }
        double rest = total / 2.0;
        for (int i = 1; i < n; ++i) {
            const ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i - 1));
            const ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
            const double d = std::hypot(b->getX() - a->getX(), b->getY() - a->getY());
            if (d >= rest && d > 0.0) {
                const double t = rest / d;
                return DRGDM::getCoordinateAttribute(a->getX() + t * (b->getX() - a->getX()),
                                                     a->getY() + t * (b->getY() - a->getY()),
                                                     -90000.0);
            }
            rest -= d;
        }
        return nullptr;
    }
    double north0 = 0.0, east0 = 0.0, h0 = 0.0;
    if (!drgdm::geometry::getCoordinates(0, object, north0, east0, h0))
        return nullptr;
    double north1 = 0.0, east1 = 0.0, h1 = 0.0;
    if (drgdm::geometry::getCoordinates(1, object, north1, east1, h1))
        return DRGDM::getCoordinateAttribute((east0 + east1) / 2.0, (north0 + north1) / 2.0, -90000.0);
    return DRGDM::getCoordinateAttribute(east0, north0, -90000.0);
}

bool isInside(ZdiPosition* position, ZdiFeature* feature)
{
    if (position == nullptr || feature == nullptr)
        return false;
    DRGdmCalculate calculate;
    return calculate.isInside(position, feature);
}

bool validateGapXY(ZdiSpatialPropertyObject* spatial, double tolerance, ZdiConflictSet* conflicts)
{
    if (spatial == nullptr || conflicts == nullptr)
        return false;
    const double gap = DRGDM::getGapXY(spatial);
    if (gap <= 0.0 || gap < tolerance)
        return true;
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", gap);
    const auto id = static_cast<std::int32_t>(spatial->getPersistentID()) % 100000000;
    conflicts->addConflict(new ZdiConflict(drgdm::formatMessage(99) + " ( " + number + " )", 1, 0,
                                           id, nullptr));
    return false;
}

bool IsClockwise(ZdiSpatialObject* spatial, bool exterior, bool hole)
{
    ZdiSpatialObject* surface = spatial;
    if (auto* feature = dynamic_cast<ZdiFeature*>(spatial))
        surface = DRGDM::getSurface(feature);
    if (dynamic_cast<ZdiSpatialPropertyObject*>(surface) == nullptr)
        return true;
    DRGdmVector rings;
    rings.addSpatial(surface, 0, 0, false);
    if (rings.rings.empty())
        return true;
    bool result = exterior != (rings.getArea(0) < 0.0);
    for (int i = 1; i < rings.numRings(); ++i)
        result = result && (hole != (rings.getArea(i) < 0.0));
    return result;
}

double getArea(ZdiSpatialPropertyObject* spatial)
{
    return spatial == nullptr ? 0.0 : DRGDM::getArea(spatial);
}

ZdiPosition* getPosition(ZdiSpatialObject* spatial, int ring, int index)
{
    if (spatial == nullptr)
        return nullptr;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    return rings.getPosition(ring, index);
}

ZdiFeatureSet* spatialQueryOutside(ZdiSurface* surface, ZdiGeodataSet* set)
{
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    using Polygon = bg::model::polygon<Point>;
    using Line = bg::model::linestring<Point>;
    if (surface == nullptr || set == nullptr)
        return nullptr;

    DRGdmVector area;
    area.addSpatial(surface, 0, 0, false);
    Polygon polygon;
    for (int r = 0; r < area.numRings(); ++r) {
        auto& ring = r == 0 ? polygon.outer() : polygon.inners().emplace_back();
        for (const DRGdmPoint& entry : area.rings[static_cast<std::size_t>(r)])
            if (entry.position != nullptr)
                ring.emplace_back(entry.position->getX(), entry.position->getY());
    }
    if (polygon.outer().size() < 3)
        return nullptr;
    bg::correct(polygon);

    auto* outside = new ZdiFeatureSet();
    const int n = set->numComposites();
    for (int i = 0; i < n; ++i) {
        auto* feature = dynamic_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        bool disjoint = true;
        bool any = false;
        const int spatials = feature->numSpatials();
        for (int s = 0; s < spatials && disjoint; ++s) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(s));
            if (spatial == nullptr)
                continue;
            DRGdmVector rings;
            rings.addSpatial(spatial, 0, 0, false);
            for (const auto& ring : rings.rings) {
                Line line;
                for (const DRGdmPoint& entry : ring)
                    if (entry.position != nullptr)
                        line.emplace_back(entry.position->getX(), entry.position->getY());
                any = any || !line.empty();
                if (line.size() == 1 && !bg::disjoint(line.front(), polygon))
                    disjoint = false;
                else if (line.size() > 1 && !bg::disjoint(line, polygon))
                    disjoint = false;
                if (!disjoint)
                    break;
            }
        }
        // A feature without positions lies nowhere, so not outside either.
        if (disjoint && any)
            outside->addFeature(feature);
    }
    return outside;
}

} // namespace zsv
