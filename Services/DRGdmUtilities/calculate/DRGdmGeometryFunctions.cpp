#include "DRGdmGeometryFunctions.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmIterate.h"
#include "DRGdmVector.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"

#include <algorithm>
#include <cmath>

using drgdm::calc::as;
using drgdm::calc::is;

namespace {

// The first and the last position of a curve walked with the given sign.
bool curveEnds(ZdiCurve* curve, bool reversed, ZdiPosition*& first, ZdiPosition*& last)
{
    DRGdmVector rings;
    rings.addSpatial(curve, 0, 0, reversed);
    const DRGdmVector::Ring& ring = rings.rings.front();
    if (ring.empty())
        return false;
    first = ring.front().position;
    last = ring.back().position;
    return first != nullptr && last != nullptr;
}

template <class Ring>
double ringGap(Ring* ring, bool closing)
{
    double gap = 0.0;
    ZdiPosition* firstStart = nullptr;
    ZdiPosition* previousEnd = nullptr;
    const int n = ring->numCurves();
    for (int i = 0; i < n; ++i) {
        ZdiCurveDirection* direction = ring->getCurve(static_cast<std::uint32_t>(i));
        ZdiPosition* start = nullptr;
        ZdiPosition* end = nullptr;
        if (direction == nullptr || !curveEnds(direction->getCurve(), direction->isSigned(), start, end))
            continue;
        if (previousEnd != nullptr)
            gap = std::max(gap, std::hypot(start->getX() - previousEnd->getX(),
                                           start->getY() - previousEnd->getY()));
        if (firstStart == nullptr)
            firstStart = start;
        previousEnd = end;
    }
    if (closing && firstStart != nullptr && previousEnd != nullptr)
        gap = std::max(gap, std::hypot(firstStart->getX() - previousEnd->getX(),
                                       firstStart->getY() - previousEnd->getY()));
    return gap;
}

} // namespace

namespace DRGDM {

bool getRadius(ZdiBase* object, double& radius, bool& large)
{
    DRGdmAttribute access;
    auto* value = as<ZdiRealAttribute>(access.findAttributeIn(object, "BUE$RADIUS", 0));
    if (value == nullptr) {
        radius = 0.0;
        large = false;
        return false;
    }
    radius = value->getValue();
    if (auto* flag = as<ZdiIntegerAttribute>(access.findAttributeIn(object, "BUE$STORBUE", 0)))
        large = flag->getValue() == 1;
    return true;
}

bool setRadius(ZdiPosition* position, double radius, bool large, ZdiConflictSet* conflicts)
{
    if (!drgdm::calc::isPositionWithAttributes(position))
        return false;
    // Setting by path needs a set for its reports; without one they are dropped.
    ZdiConflictSet own;
    ZdiConflictSet* reports = conflicts != nullptr ? conflicts : &own;
    DRGdmAttribute access;
    const bool set = access.setAttributeTo(position, nullptr, "BUE$RADIUS",
                                           new ZdiRealAttribute("", nullptr, radius), 0,
                                           reports) != nullptr;
    access.setAttributeTo(position, nullptr, "BUE$STORBUE",
                          new ZdiIntegerAttribute("", nullptr, large ? 1 : 0), 0, reports);
    return set;
}

ZdiShape* getShape(ZdiGeoObject* object, int index)
{
    if (object == nullptr)
        return nullptr;
    if (auto* point = as<ZdiSinglePoint>(object))
        return point->getPosition();
    if (auto* segment = as<ZdiCurveSegment>(object))
        return segment->getShape();
    if (auto* surface = as<ZdiGeometrySurface>(object))
        return surface->getShape();
    if (is<ZdiPath>(object) || is<ZdiBoundary>(object) || is<ZdiComplexSurface>(object)) {
        DRGdmVector rings;
        rings.addSpatial(static_cast<ZdiSpatialObject*>(object), 0, 0, false);
        if (index < 0 || index >= rings.numRings())
            return nullptr;
        const DRGdmVector::Ring& ring = rings.rings[static_cast<std::size_t>(index)];
        return ring.empty() ? nullptr : ring.front().owner;
    }
    if (auto* feature = as<ZdiFeature>(object))
        return index < 0 ? nullptr : getShape(feature->getSpatial(static_cast<std::uint32_t>(index)), 0);
    if (auto* points = as<ZdiMultiPoint>(object))
        return index < 0 ? nullptr : getShape(points->getPoint(static_cast<std::uint32_t>(index)), 0);
    return nullptr;
}

ZdiSpatialPropertyObject* getSurface(ZdiFeature* feature)
{
    if (feature == nullptr)
        return nullptr;
    const int n = feature->numSpatials();
    for (int i = 0; i < n; ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (is<ZdiComplexSurface>(spatial) || is<ZdiGeometrySurface>(spatial) ||
            is<ZdiBoundary>(spatial))
            return spatial;
    }
    return nullptr;
}

double getGapXY(ZdiSpatialPropertyObject* spatial)
{
    if (auto* path = as<ZdiPath>(spatial))
        return ringGap(path, false);
    if (auto* boundary = as<ZdiBoundary>(spatial))
        return ringGap(boundary, true);
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        double gap = getGapXY(complex->getExterior());
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i)
            gap = std::max(gap, getGapXY(complex->getInterior(static_cast<std::uint32_t>(i))));
        return gap;
    }
    return 0.0;
}

double getArea(ZdiSpatialObject* spatial)
{
    if (spatial == nullptr)
        return 0.0;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    return std::fabs(rings.getNetArea());
}

std::int32_t numArcs(ZdiGeoObject* object)
{
    return DRGdmIterateSpatial::numArcs(object);
}

ZdiAttribute* getCoordinateAttribute(double x, double y, double height)
{
    auto* coordinate = new ZdiStructAttribute("KOORDINAT", nullptr);
    coordinate->addAttribute(new ZdiRealAttribute("NORD", nullptr, y));
    coordinate->addAttribute(new ZdiRealAttribute("\xD8ST", nullptr, x));
    if (height > -89000.0)
        coordinate->addAttribute(new ZdiRealAttribute("H\xD8YDE", nullptr, height));
    return coordinate;
}

} // namespace DRGDM
