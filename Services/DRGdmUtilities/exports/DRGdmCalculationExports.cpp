/*
 * Checks the arguments of the exported length, line and height calls and runs each on a worker
 * made for that call. The calculations differ in what they return for null: 0, -1, false or null.
 * The setHeight overloads work in two steps: they first write the height to the positions, then,
 * if it counts as undefined, run a DRGdmEdit pass that removes undefined heights. That order
 * matters, because the second step looks for the values the first may have left behind.
 */
#include "DRGdmCalculationExports.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmEdit.h"
#include "DRGdmType.h"
#include "DRGdmVector.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "Number.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"

#include <memory>

namespace {

constexpr double calcExportUndefinedLimit = -89000.0;

bool calcExportIsUndefined(double height)
{
    // The comparison is strict: -90000 is undefined, -89000 itself still counts as a height. A NaN
    // compares false and so counts as defined.
    return height < calcExportUndefinedLimit;
}

// A single point's position made 3D in place (a 2D one at -90000 first).
void calcExportSetPointHeight(ZdiSinglePoint* point, double height)
{
    ZdiPosition* position = point->getPosition();
    if (position == nullptr)
        return;
    // The static_cast at the end is valid only for a 3D position, so a 2D one must be replaced
    // before it.
    if (!drgdm::calc::isPosition3D(position)) {
        DRGdmAttribute worker;
        ZdiPosition* replacement = worker.toPosition3D(position);
        if (replacement == nullptr)
            return;
        point->setPosition(replacement);
        // The local pointer has to follow the replacement, or the height would be written through
        // the old 2D position.
        position = replacement;
    }
    static_cast<ZdiPosition3D*>(position)->setZ(height);
}

} // namespace

namespace DRGDM {

double getLength(ZdiPosition* start, ZdiPosition* end, double radius, bool large)
{
    if (start == nullptr || end == nullptr)
        return 0.0;
    DRGdmCalculate worker;
    return worker.getLength(start, end, radius, large);
}

double getLength3D(ZdiPosition* start, ZdiPosition* end, double radius, bool large)
{
    // Null gives -1 here but 0 in getLength, so callers cannot use one test for both.
    if (start == nullptr || end == nullptr)
        return -1.0;
    DRGdmCalculate worker;
    return worker.getLength3D(start, end, radius, large);
}

double computeDistanceAlongLine(ZdiPolyline* line, ZdiPosition* position, int index, ZdiConflictSet* conflicts)
{
    if (line == nullptr || position == nullptr)
        return 0.0;
    DRGdmCalculate worker;
    return worker.computeDistanceAlongLine(line, position, index, conflicts);
}

double computeTSKYV(ZdiPolyline* line, ZdiPosition* position, ZdiConflictSet* conflicts)
{
    // Index 1 is the second position, so distances count from there; null input gives 0 through
    // the called function.
    return computeDistanceAlongLine(line, position, 1, conflicts);
}

bool getSubsetOfPolyline(ZdiPolyline* line, double from, double to, ZdiPolyline* target)
{
    // Only the line is checked, since a null target is a valid request to change the line itself.
    if (line == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.getSubsetOfPolyline(line, from, to, target);
}

bool generateNewline(ZdiPolyline* line, double from, double to, ZdiPolyline* target)
{
    // Unlike getSubsetOfPolyline, this needs a target and refuses null.
    if (line == nullptr || target == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.generateNewline(line, from, to, target);
}

bool rectangleSetUpperLeftLowerRight(ZdiRectangle* rectangle)
{
    if (rectangle == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.rectangleSetUpperLeftLowerRight(rectangle);
}

bool generatePosition(ZdiPolyline* line, std::vector<ZdiAttribute*>& attributes, ZdiConflictSet* conflicts)
{
    if (line == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.generatePosition(line, attributes, conflicts);
}

bool interpolateHeight(ZdiPosition* first, ZdiPosition* second, ZdiPosition* at, double& height,
                       ZdiConflictSet* conflicts)
{
    if (first == nullptr || second == nullptr || at == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.interpolateHeight(first, second, at, height, conflicts);
}

ZdiRealAttribute* addHeightAsAttribute(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return nullptr;
    DRGdmAttribute worker;
    return worker.getHeightAttribute(feature, conflicts);
}

void setHeight(ZdiSpatialPropertyObject* spatial, double& height, int index, int ring,
               std::vector<double>* heights, ZdiConflictSet* conflicts)
{
    if (spatial == nullptr)
        return;
    DRGdmVector worker;
    worker.setHeightOfSpatial(spatial, height, index, ring, heights, conflicts);
    // The test comes after the worker call and reads the caller's variable, which was passed to
    // the worker.
    if (calcExportIsUndefined(height)) {
        DRGdmEdit edit;
        edit.removeUndefinedZ(true, spatial, nullptr, calcExportUndefinedLimit);
    }
}

void setHeight(ZdiShape* shape, double const& height, int index, std::vector<double>* heights,
               ZdiConflictSet* conflicts)
{
    if (shape == nullptr)
        return;
    // The caller's height is const, so the worker gets a copy; the test below reads the caller's
    // value, not the copy.
    double value = height;
    DRGdmVector worker;
    worker.setHeightOfShape(shape, value, index, heights, conflicts);
    if (calcExportIsUndefined(height)) {
        DRGdmEdit edit;
        // A lone position cannot be replaced where the caller holds it: it keeps its kind.
        std::unique_ptr<ZdiPosition> unplaced(
            edit.removeUndefinedZOfShape(true, shape, nullptr, calcExportUndefinedLimit));
    }
}

void setHeight(double height, ZdiSpatialObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr)
        return;
    using drgdm::calc::as;
    // The kinds are tried in turn and the first match wins. An object of another kind gets no
    // height written and is touched only by the removal step at the end.
    if (auto* point = as<ZdiSinglePoint>(object)) {
        calcExportSetPointHeight(point, height);
    } else if (auto* segment = as<ZdiCurveSegment>(object)) {
        // The list starts empty, so the single height serves every position; the former heights
        // collected in it are discarded on return.
        std::vector<double> dropped;
        double value = height;
        DRGdmVector worker;
        worker.setHeightOfSpatial(segment, value, -1, 0, &dropped, conflicts);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        // The call recurses for the first spatial only, and that inner call does its own removal
        // of undefined heights; further spatials are not given the height.
        if (feature->numSpatials() > 0)
            setHeight(height, feature->getSpatial(0), conflicts);
        DRGdmType types;
        // The attribute is handled only when the feature has a type and that type knows the name;
        // otherwise just the geometry changes. The escape \xD8 is the single Latin-1 byte for the
        // letter Ø and ends before Y, which is no hex digit.
        if (feature->getSpatialObjectType() != nullptr &&
            types.findAttributeType(feature->getSpatialObjectType(), "H\xD8YDE", nullptr) != nullptr) {
            DRGdmAttribute worker;
            // An undefined height such as -90000 deletes the attribute instead of being stored as
            // a number.
            if (calcExportIsUndefined(height)) {
                worker.deleteAttributeOfObject(feature, "H\xD8YDE", 0);
            } else {
                const std::string text = plat::formatFixed(height, 6);
                // Stands in when the caller gives no conflict set, so the worker always receives
                // one; its messages vanish with it at the end of the block.
                ZdiConflictSet own;
                worker.setAttributeFromText(feature, "H\xD8YDE", text.c_str(), 0, conflicts != nullptr ? conflicts : &own);
            }
        }
    }
    // Runs for whichever kind was handled above, so for a feature it covers the whole object after
    // the inner call has treated the first spatial.
    if (calcExportIsUndefined(height)) {
        DRGdmEdit edit;
        edit.removeUndefinedZ(true, object, nullptr, calcExportUndefinedLimit);
    }
}

} // namespace DRGDM
