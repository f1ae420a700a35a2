#include "ZsUtilityCalls.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>
#include <utility>

#include "DRGdmAttribute.h"
#include "DRGdmCalculate.h"
#include "DRGdmIterate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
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

std::vector<std::string> splitItems(const std::string& line)
{
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(line);
    while (std::getline(in, item, ';'))
        items.push_back(item);
    if (!line.empty() && line.back() == ';')
        items.emplace_back();
    return items;
}

// The name a combination file knows a feature by: its type's name, or for the root type
// or none its OBJTYPE text.
std::string featureName(ZdiFeature* feature)
{
    const ZdiSpatialObjectType* type = feature->getSpatialObjectType();
    if (type != nullptr && type->getName() != "MolvinObject")
        return type->getName();
    for (int i = 0; i < feature->numAttributes(); ++i) {
        auto* text = dynamic_cast<ZdiStringAttribute*>(feature->getAttribute(static_cast<std::uint32_t>(i)));
        if (text != nullptr && text->getName() == "OBJTYPE")
            return text->getValue();
    }
    return {};
}

// The attribute-combination check of a set against a combination file: line 1 the
// feature types covered, line 2 the attribute names, then one allowed combination of
// their values per line.
void checkCombinations(ZdiGeodataSet* set, const std::string& path, ZdiConflictSet* conflicts)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        conflicts->addConflict(new ZdiConflict(drgdm::formatMessage(91) + " " + path, 22, 0, 0, nullptr));
        return;
    }
    std::vector<std::string> types;
    std::vector<std::string> names;
    std::set<std::string> allowed;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> items = splitItems(line);
        if (number == 1) {
            types = items;
        } else if (number == 2) {
            names = items;
        } else {
            std::string key;
            for (std::size_t i = 0; i < items.size() && i < names.size(); ++i)
                key += (i == 0 ? "" : "-") + items[i];
            allowed.insert(key);
        }
    }
    DRGdmAttribute attributes;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = dynamic_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        const std::string name = featureName(feature);
        if (std::find(types.begin(), types.end(), name) == types.end())
            continue;
        std::vector<std::string> values;
        std::string key;
        for (std::size_t n = 0; n < names.size(); ++n) {
            ZdiAttribute* attribute = attributes.getAttribute(feature, names[n].c_str(), 0);
            values.push_back(attribute != nullptr ? attributes.valueToString(attribute) : std::string());
            key += (n == 0 ? "" : "-") + values.back();
        }
        if (allowed.count(key) != 0)
            continue;
        std::string text = drgdm::formatMessage(88);
        for (std::size_t n = 0; n < names.size(); ++n) {
            text += names[n] + " (" + (values[n].empty() ? drgdm::formatMessage(89) : values[n]) + ")";
            text += n + 1 < names.size() ? ", " : " ";
        }
        conflicts->addConflict(new ZdiConflict(text + drgdm::formatMessage(87), 21, 5,
                                               feature->getPersistentID(), nullptr));
    }
}

// The position at the start or end of a referred curve, a reversed reference turning
// the curve around.
ZdiPosition* curveEnd(ZdiCurve* curve, bool reversed, bool wantEnd)
{
    const bool end = wantEnd != reversed;
    if (auto* segment = dynamic_cast<ZdiCurveSegment*>(curve)) {
        ZdiCurveShape* shape = segment->getShape();
        if (dynamic_cast<ZdiPolyline*>(shape) == nullptr && dynamic_cast<ZdiArc*>(shape) == nullptr)
            return nullptr;
        return end ? shape->getEndPosition() : shape->getStartPosition();
    }
    if (auto* path = dynamic_cast<ZdiPath*>(curve)) {
        const int n = path->numCurves();
        if (n == 0)
            return nullptr;
        ZdiCurveDirection* member = path->getCurve(static_cast<std::uint32_t>(end ? n - 1 : 0));
        return member != nullptr ? curveEnd(member->getCurve(), member->isSigned(), end) : nullptr;
    }
    return nullptr;
}

ZdiPosition* directionEnd(ZdiCurveDirection* direction, bool wantEnd)
{
    return direction != nullptr ? curveEnd(direction->getCurve(), direction->isSigned(), wantEnd) : nullptr;
}

// The largest plane gap between consecutive curves of a spatial; with a tolerance above
// 0 every gap that reaches it is reported.
class GapMeter {
public:
    GapMeter(double tolerance, ZdiConflictSet* conflicts) : tolerance(tolerance), conflicts(conflicts) {}

    double measure(ZdiSpatialObject* spatial)
    {
        if (auto* surface = dynamic_cast<ZdiComplexSurface*>(spatial)) {
            double largest = measure(surface->getExterior());
            for (int i = 0; i < surface->numInteriors(); ++i)
                largest = std::max(largest, measure(surface->getInterior(static_cast<std::uint32_t>(i))));
            return largest;
        }
        double largest = 0.0;
        if (auto* path = dynamic_cast<ZdiPath*>(spatial)) {
            for (int k = 0; k + 1 < path->numCurves(); ++k)
                add(directionEnd(path->getCurve(static_cast<std::uint32_t>(k)), true),
                    directionEnd(path->getCurve(static_cast<std::uint32_t>(k + 1)), false),
                    path->getPersistentID(), largest);
        } else if (auto* boundary = dynamic_cast<ZdiBoundary*>(spatial)) {
            const int n = boundary->numCurves();
            for (int k = 0; k + 1 < n; ++k)
                add(directionEnd(boundary->getCurve(static_cast<std::uint32_t>(k)), true),
                    directionEnd(boundary->getCurve(static_cast<std::uint32_t>(k + 1)), false),
                    boundary->getPersistentID(), largest);
            if (n > 0)
                add(directionEnd(boundary->getCurve(static_cast<std::uint32_t>(n - 1)), true),
                    directionEnd(boundary->getCurve(0), false), boundary->getPersistentID(), largest);
        } else if (auto* segment = dynamic_cast<ZdiCurveSegment*>(spatial)) {
            const ZdiCurveShape* shape = segment->getShape();
            if (shape != nullptr && shape->getStartPosition() != nullptr && shape->getEndPosition() != nullptr)
                largest = std::hypot(shape->getEndPosition()->getX() - shape->getStartPosition()->getX(),
                                     shape->getEndPosition()->getY() - shape->getStartPosition()->getY());
        }
        return largest;
    }

    int reported = 0;

private:
    void add(const ZdiPosition* p, const ZdiPosition* q, std::int64_t id, double& largest)
    {
        if (p == nullptr || q == nullptr)
            return;
        const double d = std::hypot(q->getX() - p->getX(), q->getY() - p->getY());
        largest = std::max(largest, d);
        if (tolerance <= 0.0 || d < tolerance || conflicts == nullptr)
            return;
        char number[64];
        std::snprintf(number, sizeof number, "%.3f", d);
        const auto narrowed = static_cast<std::int32_t>(id) % 100000000;
        conflicts->addConflict(new ZdiConflict(
            drgdm::formatMessage(99) + " ( " + number + " )", 1, 0, narrowed,
            DRGDM::getCoordinateAttribute((p->getX() + q->getX()) / 2.0, (p->getY() + q->getY()) / 2.0,
                                          -90000.0)));
        ++reported;
    }

    double tolerance;
    ZdiConflictSet* conflicts;
};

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
    if (combinationCheck())
        combinationCheck()(set, path, conflicts);
    else
        checkCombinations(set, path, conflicts);
    return true;
}

bool isSurface(ZdiGeoObject* object)
{
    return object != nullptr && DRGdmIterateSpatial::isSurface(object);
}

ZdiSinglePoint* getSinglePoint(ZdiFeature* feature)
{
    return feature == nullptr ? nullptr : dynamic_cast<ZdiSinglePoint*>(DRGDM::getSinglePoint(feature));
}

std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object)
{
    if (object == nullptr)
        return {false, {-1000000.0, 1000000.0}};
    return DRGdmIterateSpatial::getHeight(object);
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
    ZdiShape* shape = DRGDM::getShape(object, 0);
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
    if (!DRGDM::getCoordinates(0, object, north0, east0, h0))
        return nullptr;
    double north1 = 0.0, east1 = 0.0, h1 = 0.0;
    if (DRGDM::getCoordinates(1, object, north1, east1, h1))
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
    GapMeter meter(tolerance, conflicts);
    meter.measure(spatial);
    return meter.reported == 0;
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
