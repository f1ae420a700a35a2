#include "DRGdmGeometryFunctions.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmIterate.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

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

void addGap(drgdm::calc::Gap& gap, const ZdiPosition* p, const ZdiPosition* q)
{
    gap.xy = std::max(gap.xy, std::hypot(q->getX() - p->getX(), q->getY() - p->getY()));
    if (drgdm::calc::isPosition3D(p) && drgdm::calc::isPosition3D(q))
        gap.z = std::max(gap.z, std::fabs(drgdm::calc::heightOf(q) - drgdm::calc::heightOf(p)));
}

template <class Ring>
drgdm::calc::Gap ringGap(Ring* ring, bool closing, drgdm::calc::GapJunctions* junctions)
{
    auto measure = [&](drgdm::calc::Gap& gap, ZdiPosition* end, ZdiPosition* start) {
        if (junctions != nullptr)
            junctions->junction(end, start, ring);
        addGap(gap, end, start);
    };
    drgdm::calc::Gap gap;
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
            measure(gap, previousEnd, start);
        if (firstStart == nullptr)
            firstStart = start;
        previousEnd = end;
    }
    if (closing && firstStart != nullptr && previousEnd != nullptr)
        measure(gap, previousEnd, firstStart);
    return gap;
}

// A complex surface, geometry surface or boundary.
bool isSurfaceKind(const ZdiBase* object)
{
    return is<ZdiComplexSurface>(object) || is<ZdiGeometrySurface>(object) || is<ZdiBoundary>(object);
}

// The first spatial of a feature that passes the test, or null.
template <class Test>
ZdiSpatialPropertyObject* firstSpatial(ZdiFeature* feature, Test test)
{
    if (feature == nullptr)
        return nullptr;
    const int n = feature->numSpatials();
    for (int i = 0; i < n; ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (test(spatial))
            return spatial;
    }
    return nullptr;
}

// The positions of a polyline: index 0 the first, -1 the last, else that index.
ZdiPosition* polylinePosition(ZdiPolyline* line, int index)
{
    const int n = line->numPositions();
    if (index == -1)
        index = n - 1;
    if (index < 0 || index >= n)
        return nullptr;
    return line->getPosition(static_cast<std::uint32_t>(index));
}

ZdiPosition* positionOf(ZdiSpatialPropertyObject* spatial, int index)
{
    if (auto* point = as<ZdiSinglePoint>(spatial))
        return point->getPosition();
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        if (auto* line = as<ZdiPolyline>(segment->getShape()))
            return polylinePosition(line, index);
        if (auto* arc = as<ZdiArc>(segment->getShape())) {
            if (index == 0)
                return arc->getStartPosition();
            return index == -1 || index == 1 || index == 2 ? arc->getEndPosition() : nullptr;
        }
        return nullptr;
    }
    if (is<ZdiPath>(spatial) || is<ZdiComplexSurface>(spatial) || is<ZdiBoundary>(spatial)) {
        DRGdmVector rings;
        rings.addSpatial(spatial, 0, 0, false);
        return index < 0 ? nullptr : rings.getPosition(0, index);
    }
    if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        if (auto* polygon = as<ZdiPolygon>(surface->getShape()))
            return polygon->getBoundary() != nullptr ? polylinePosition(polygon->getBoundary(), index)
                                                     : nullptr;
        if (auto* circle = as<ZdiCircle>(surface->getShape()))
            return circle->getCenter();
    }
    return nullptr;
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
    return firstSpatial(feature, isSurfaceKind);
}

double getGapXY(ZdiSpatialPropertyObject* spatial)
{
    // A curve segment counts as closed here: the point-in-area test takes it as a ring.
    return is<ZdiCurveSegment>(spatial) ? 0.0 : drgdm::calc::getGap(spatial).xy;
}

double getGapZ(ZdiSpatialPropertyObject* spatial)
{
    return drgdm::calc::getGap(spatial).z;
}

double getArea(ZdiSpatialObject* spatial)
{
    if (spatial == nullptr)
        return 0.0;
    if (auto* feature = as<ZdiFeature>(spatial)) {
        double total = 0.0;
        const int n = feature->numSpatials();
        for (int i = 0; i < n; ++i) {
            ZdiSpatialPropertyObject* part = feature->getSpatial(static_cast<std::uint32_t>(i));
            if (is<ZdiCurveSegment>(part) || isSurfaceKind(part))
                total += getArea(part);
        }
        return total;
    }
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    return std::fabs(rings.getNetArea());
}

std::int32_t numArcs(ZdiGeoObject* object)
{
    return DRGdmIterateSpatial::numArcs(object);
}

std::int32_t numPositions(ZdiSpatialPropertyObject* spatial, int ring)
{
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    if (ring < 0 || ring >= rings.numRings())
        return 0;
    return static_cast<std::int32_t>(rings.rings[static_cast<std::size_t>(ring)].size());
}

bool getCoordinates(int index, ZdiGeoObject* object, double& north, double& east, double& height)
{
    if (object == nullptr)
        return false;
    ZdiSpatialPropertyObject* spatial = nullptr;
    if (auto* feature = as<ZdiFeature>(object)) {
        if (DRGdmIterateSpatial::isSurface(feature)) {
            spatial = getSinglePoint(feature);
            if (spatial == nullptr)
                spatial = getSurface(feature);
        } else if (feature->numSpatials() > 0) {
            spatial = feature->getSpatial(0);
        }
    } else if (is<ZdiSinglePoint>(object) || is<ZdiCurveSegment>(object) || is<ZdiPath>(object) ||
               is<ZdiComplexSurface>(object) || is<ZdiGeometrySurface>(object) ||
               is<ZdiBoundary>(object) || is<ZdiMultiPoint>(object)) {
        spatial = static_cast<ZdiSpatialPropertyObject*>(object);
    }
    const ZdiPosition* position = spatial != nullptr ? positionOf(spatial, index) : nullptr;
    if (position == nullptr)
        return false;
    north = position->getY();
    east = position->getX();
    height = drgdm::calc::heightOf(position);
    return true;
}

bool isPolygon(ZdiGeoObject* object)
{
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        auto* line = as<ZdiPolyline>(segment->getShape());
        if (line == nullptr || line->numPositions() < 1)
            return false;
        const ZdiPosition* first = line->getStartPosition();
        const ZdiPosition* last = line->getEndPosition();
        return std::fabs(first->getX() - last->getX()) < 1e-4 &&
               std::fabs(first->getY() - last->getY()) < 1e-4;
    }
    return isSurfaceKind(object);
}

ZdiSpatialPropertyObject* getSinglePoint(ZdiFeature* feature)
{
    return firstSpatial(feature, [](const ZdiBase* spatial) { return is<ZdiSinglePoint>(spatial); });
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

bool isSurface(ZdiGeoObject* object, ZdiConflictSet* /*conflicts*/)
{
    return object != nullptr && DRGdmIterateSpatial::isSurface(object);
}

std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object)
{
    if (object == nullptr)
        return {false, {0.0, 0.0}};
    return DRGdmIterateSpatial::getHeight(object);
}

ZdiPosition* getPosition(ZdiSpatialObject* spatial, int ring, int index)
{
    if (spatial == nullptr)
        return nullptr;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    return rings.getPosition(ring, index);
}

bool isInside(ZdiPosition* position, ZdiFeature* feature)
{
    if (position == nullptr || feature == nullptr)
        return false;
    DRGdmCalculate calculate;
    return calculate.isInside(position, feature);
}

bool IsClockwise(ZdiSpatialObject* spatial, bool exterior, bool hole)
{
    ZdiSpatialObject* surface = spatial;
    if (auto* feature = as<ZdiFeature>(spatial))
        surface = getSurface(feature);
    if (dynamic_cast<ZdiSpatialPropertyObject*>(surface) == nullptr)
        return true;
    DRGdmVector rings;
    rings.addSpatial(surface, 0, 0, false);
    if (rings.numRings() == 0)
        return true;
    // DRGdmVector's area is negative for a counter-clockwise ring.
    bool result = exterior != (rings.getArea(0) < 0.0);
    for (int i = 1; i < rings.numRings(); ++i)
        result = result && (hole != (rings.getArea(i) < 0.0));
    return result;
}

} // namespace DRGDM

namespace drgdm::calc {

Gap getGap(ZdiSpatialPropertyObject* spatial)
{
    return getGap(spatial, nullptr);
}

Gap getGap(ZdiSpatialPropertyObject* spatial, GapJunctions* junctions)
{
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        Gap gap;
        ZdiCurveShape* shape = segment->getShape();
        if ((is<ZdiPolyline>(shape) || is<ZdiArc>(shape)) && shape->getStartPosition() != nullptr &&
            shape->getEndPosition() != nullptr)
            addGap(gap, shape->getStartPosition(), shape->getEndPosition());
        return gap;
    }
    if (auto* path = as<ZdiPath>(spatial))
        return ringGap(path, false, junctions);
    if (auto* boundary = as<ZdiBoundary>(spatial))
        return ringGap(boundary, true, junctions);
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        Gap gap = getGap(complex->getExterior(), junctions);
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i) {
            const Gap inner = getGap(complex->getInterior(static_cast<std::uint32_t>(i)), junctions);
            gap.xy = std::max(gap.xy, inner.xy);
            gap.z = std::max(gap.z, inner.z);
        }
        return gap;
    }
    return {};
}

} // namespace drgdm::calc
