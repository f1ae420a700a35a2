/*
 * Answers questions about shapes and object trees and edits their positions, mostly by passing the
 * work to a worker that lives for one call. Counts and heights over a tree go through
 * DRGdmIterateSpatial, ring work through a DRGdmVector. Ring 0 is the outer ring, and a ring's
 * area is signed, clockwise being positive. No result is cached, so asking one object for three
 * values walks it three times.
 */
#include "DRGdmShapeExports.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmEdit.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmShapeMethods.h"
#include "DRGdmSurface.h"
#include "DRGdmVector.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"

#include <cmath>

namespace {

// The rings of a spatial as DRGdmVector lays them out.
DRGdmVector shapeExportRings(ZdiSpatialObject* spatial)
{
    DRGdmVector rings;
    if (spatial != nullptr)
        rings.addSpatial(spatial, 0, 0, false);
    return rings;
}

// The shape's own positions as ring 0.
DRGdmVector shapeExportRingsOfShape(ZdiShape* shape)
{
    // With null the vector stays as constructed; its ring 0 then has area 0, which IsClockwise
    // reads as clockwise.
    DRGdmVector rings;
    if (shape != nullptr)
        rings.addShape(shape, 0, 0, shape, false, nullptr);
    return rings;
}

// A null walk leaves the start values, as every walk of this family does.
std::pair<bool, std::pair<double, double>> shapeExportHeights(ZdiGeoObject* object)
{
    // The pair holds the found flag, then (highest, lowest). Without a height these are -1000000
    // and 1000000, so test the flag before using either.
    return DRGdmIterateSpatial::getHeight(object);
}

} // namespace

namespace DRGDM {

int numInteriors(ZdiGeoObject* object)
{
    return DRGdmIterateSpatial::numInteriors(object);
}

void setPersistentIdNegative(ZdiGeoObject* object)
{
    DRGdmIterateSpatial::setPersistentIdNegative(object);
}

bool hasHeight(ZdiGeoObject* object)
{
    return shapeExportHeights(object).first;
}

double getMaxHeight(ZdiGeoObject* object)
{
    return shapeExportHeights(object).second.first;
}

double getMinHeight(ZdiGeoObject* object)
{
    return shapeExportHeights(object).second.second;
}

int numPositions(ZdiGeoObject* object)
{
    return DRGdmIterateSpatial::numPositions(object);
}

int numLines(ZdiSpatialPropertyObject* spatial)
{
    return shapeExportRings(spatial).numRings();
}

ZdiPosition* getPosition(ZdiSpatialPropertyObject* spatial, int ring, int index)
{
    // The cast picks the ZdiSpatialObject overload; without it the call would resolve to this very
    // function and recurse without end.
    return getPosition(static_cast<ZdiSpatialObject*>(spatial), ring, index);
}

int getInterior(ZdiSpatialPropertyObject* spatial, ZdiPolyline* polyline, int index, bool densify)
{
    if (!drgdm::calc::is<ZdiComplexSurface>(spatial))
        return 0;
    const int n = numInteriors(spatial);
    // A null polyline or an index out of range just asks for the count. With n = 2 the accepted
    // indexes are -1, 0 and 1.
    if (n < 1 || index < -1 || index >= n || polyline == nullptr)
        return n;
    // Ring 0 is the exterior, so the index shifts by one: -1 gives ring 0, and 1 gives ring 2.
    shapeExportRings(spatial).ringToPolyline(index + 1, polyline, densify);
    return n;
}

void getPolygon(ZdiSpatialPropertyObject* spatial, ZdiPolyline* polyline, bool densify)
{
    if (spatial == nullptr || polyline == nullptr)
        return;
    DRGdmVector rings;
    rings.getPolygon(spatial, polyline, densify);
}

void getVector(ZdiSpatialPropertyObject* spatial, std::vector<std::vector<DRGdmPoint>>& rings)
{
    DRGdmVector worker;
    worker.getVector(spatial, rings);
}

bool getStartPositionCoordinates(ZdiGeoObject* object, double& north, double& east, double& height)
{
    return getCoordinates(0, object, north, east, height);
}

bool getEndPositionCoordinates(ZdiGeoObject* object, double& north, double& east, double& height)
{
    return getCoordinates(-1, object, north, east, height);
}

std::pair<bool, double> getHeight(ZdiPosition* position)
{
    if (!drgdm::calc::isPosition3D(position))
        return {false, drgdm::calc::noHeight};
    return {true, drgdm::calc::heightOf(position)};
}

double getHeightOfFirstPosition(ZdiFeature* feature, ZdiConflictSet* /*conflicts*/)
{
    if (feature == nullptr)
        return drgdm::calc::noHeight;
    DRGdmAttribute worker;
    return worker.getHeightOfFirstPosition(feature);
}

double getArea(ZdiSpatialPropertyObject* spatial)
{
    return getArea(static_cast<ZdiSpatialObject*>(spatial));
}

double getArea(ZdiShape* shape)
{
    // The sign only tells the running direction: a counter-clockwise square of side 10 has -100
    // and gives 100.
    return std::fabs(shapeExportRingsOfShape(shape).getArea(0));
}

double getArea(std::vector<std::vector<DRGdmPoint>>& rings)
{
    DRGdmVector worker;
    worker.setRings(rings);
    // Rings count by size, not by sign: an outer ring of 100 with holes of 20 and 5 gives 75
    // whichever way they run.
    return worker.getNetArea();
}

bool IsClockwise(ZdiShape* shape)
{
    return shapeExportRingsOfShape(shape).getArea(0) >= 0.0;
}

void makeClockwise(ZdiGeoObject* object, bool clockwise, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    DRGdmSurface worker;
    worker.makeClockwise(object, clockwise, conflicts);
}

bool removeUndefinedZ(ZdiGeoObject* object)
{
    if (object == nullptr)
        return false;
    DRGdmEdit worker;
    // The flag true lets the worker change the object; validateUndefinedZ passes false to the same
    // method to report only. With this limit -90000 goes and -88999 stays.
    return worker.removeUndefinedZ(true, object, nullptr, -89000.0);
}

bool validateUndefinedZ(ZdiGeoObject* object, ZdiConflictSet* conflicts, double limit)
{
    if (object == nullptr)
        return false;
    DRGdmEdit worker;
    return worker.removeUndefinedZ(false, object, conflicts, limit);
}

ZdiPosition* makePosition3D(ZdiPolyline* polyline, int index)
{
    // Unlike in getEndPositionCoordinates, -1 does not mean the last position here; it gives null.
    if (polyline == nullptr || index < 0 || index >= polyline->numPositions())
        return nullptr;
    DRGdmAttribute worker;
    return worker.makePosition3D(polyline, index);
}

ZdiPosition* makePositionWAttribute(ZdiPolyline* polyline, int index)
{
    if (polyline == nullptr || index < 0 || index >= polyline->numPositions())
        return nullptr;
    DRGdmAttribute worker;
    return worker.makePositionWAttribute(polyline, index);
}

bool makePosition3D(ZdiSpatialObject* spatial)
{
    if (spatial == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.makePosition3D(static_cast<ZdiGeoObject*>(spatial));
}

void deleteGeodataSet(ZdiGeodataSet*& set)
{
    delete set;
    // The pointer comes in by reference, so the caller's own variable becomes null and a second
    // call does nothing. Other copies of the pointer are not reset.
    set = nullptr;
}

ZdiFeature* clone(ZdiFeature* feature, bool copySurfaceCurves)
{
    if (feature == nullptr)
        return nullptr;
    DRGdmEdit worker;
    return worker.clone(feature, copySurfaceCurves);
}

} // namespace DRGDM
