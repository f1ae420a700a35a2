/*
 * Forwards geometry, query and validation calls to the DRGDM library, so that callers need only
 * the zsv functions. Two of the calls, running a command line and validating attributes, can be
 * redirected by installing a replacement, which then takes the place of the library call entirely.
 */
#include "ZsUtilityCalls.h"

#include <utility>
#include <vector>

#include "DRGdmConflicts.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmQueryExports.h"
#include "DRGdmRelationsBoost.h"
#include "DRGdmValidateExports.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"
#include "ZsValidationUtilities.h"

namespace {

// A function-local static is built at first use, so a setter works even during another file's
// static initialisation. It starts empty, which selects the library call.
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

} // namespace

namespace ZsValidationUtilities {

CommandRunner setCommandRunner(CommandRunner runner)
{
    // The previous runner is returned, so a caller can put it back later; setting an empty one
    // restores the built-in conversion.
    return std::exchange(commandRunner(), std::move(runner));
}

CombinationCheck setCombinationCheck(CombinationCheck check)
{
    return std::exchange(combinationCheck(), std::move(check));
}

} // namespace ZsValidationUtilities

namespace zsv {

void runCommand(ZdiGeodataSet* set, const std::string& line, ZdiConflictSet* conflicts)
{
    if (commandRunner()) {
        commandRunner()(set, line, conflicts);
        return;
    }
    // One group without a query: the line runs over every feature of the set.
    std::vector<std::pair<ZdiQuery*, std::vector<std::string>>> groups{{nullptr, {line}}};
    DRGDM::convert(set, groups, conflicts);
}

void validateAttributes(ZdiGeodataSet* set, const std::string& path, ZdiConflictSet* conflicts)
{
    // The same choice as in runCommand: an installed check gets the arguments unchanged and the
    // library is not called.
    if (combinationCheck())
        combinationCheck()(set, path, conflicts);
    else
        DRGDM::validateAttributes(set, path, conflicts);
}

bool isSurface(ZdiGeoObject* object)
{
    return DRGDM::isSurface(object, nullptr);
}

ZdiSinglePoint* getSinglePoint(ZdiFeature* feature)
{
    // Null comes back for a null feature and also when the object found is not a ZdiSinglePoint.
    return feature == nullptr ? nullptr : dynamic_cast<ZdiSinglePoint*>(DRGDM::getSinglePoint(feature));
}

std::pair<bool, std::pair<double, double>> getHeight(ZdiGeoObject* object)
{
    return DRGDM::getHeight(object);
}

ZdiAttribute* getCoordinateAttribute(ZdiGeoObject* object)
{
    return DRGDM::getCoordinateAttribute(object);
}

bool isInside(ZdiPosition* position, ZdiFeature* feature)
{
    return DRGDM::isInside(position, feature);
}

bool validateGapXY(ZdiSpatialPropertyObject* spatial, double tolerance, ZdiConflictSet* conflicts)
{
    return DRGDM::validateGapXY(spatial, tolerance, conflicts);
}

bool IsClockwise(ZdiSpatialObject* spatial, bool exterior, bool hole)
{
    return DRGDM::IsClockwise(spatial, exterior, hole);
}

double getArea(ZdiSpatialPropertyObject* spatial)
{
    // A null argument counts as area 0.0, so callers cannot tell it from an empty surface by the
    // result.
    return spatial == nullptr ? 0.0 : DRGDM::getArea(spatial);
}

ZdiPosition* getPosition(ZdiSpatialObject* spatial, int ring, int index)
{
    return DRGDM::getPosition(spatial, ring, index);
}

ZdiFeatureSet* spatialQueryOutside(ZdiSurface* surface, ZdiGeodataSet* set)
{
    // The resulting set is the caller's to free: intersectsSurface holds it in a unique_ptr and
    // takes null as a failed query.
    return DRGDM::spatialQueryOutsideBOOST(surface, set);
}

} // namespace zsv
