/*
 * Selects the features of a data object that stand in a relation to a reference object, and tests
 * the relation between two spatials. The query variants all end in spatialExportsQuery and differ
 * in the relation code and in whether they pass options and names. It prepares a result set, lets
 * a DRGdmRelations worker fill it, then decides whether the outcome counts as an answer. The pair
 * tests go through getRelations with codes of their own.
 */
#include "DRGdmSpatialExports.h"

#include <memory>

#include "DRGdmRelations.h"
#include "DRGdmUtilityCallback.h"
#include "ZdiGeodataSet.h"
#include "ZdiSpatialReferenceSystem.h"

namespace DRGDM {

namespace {

// Each code with intersect is the plain one plus 5: 2 and 7, 32 and 37, 64 and 69.
constexpr int spatialExportsOutside = 2;
constexpr int spatialExportsOutsideOrIntersect = 7;
constexpr int spatialExportsInside = 32;
constexpr int spatialExportsInsideOrIntersect = 37;
constexpr int spatialExportsSpatialInside = 64;
constexpr int spatialExportsSpatialInsideOrIntersect = 69;

ZdiGeodataSet* spatialExportsQuery(const std::string& options, ZdiGeoObject* reference, int relation,
                                   ZdiGeoObject* data, const std::vector<std::string>& names,
                                   DRGdmUtilityCallbackInterface* callback)
{
    DRGdmRelations worker;
    if (reference == nullptr || data == nullptr)
        return nullptr;
    // The unique_ptr frees the set on the early returns below; only release() at the end hands it
    // to the caller.
    auto result = std::make_unique<ZdiGeodataSet>();
    // The data may also be a single object; the cast then gives null, and the result goes without
    // reference system and type registry.
    auto* dataSet = dynamic_cast<ZdiGeodataSet*>(data);
    if (dataSet != nullptr) {
        // A new system is built from the coordsys, so the result does not share the system object
        // of the data set. A missing system, or one of another kind, leaves the result without
        // one.
        if (auto* crs = dynamic_cast<ZdiCoordinateReferenceSystem*>(dataSet->getSpatialReferenceSystem()))
            result->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(crs->getCoordsys()));
        result->setTypeRegistry(dataSet->getTypeRegistry());
    }
    const int count = worker.getGeodata(options, reference, relation, data, result.get(), callback, names);
    // A stopped or refused query must not look like an answer; an empty data set is one
    // (the engine has told the callback "Ingen data.").
    const bool emptyData = dataSet != nullptr && dataSet->numComposites() == 0;
    // Tested before the count, so a stopped query gives null even if features were already found
    // or the data set is empty.
    if (callback != nullptr && callback->abortRequested != 0)
        return nullptr;
    // Only a negative count is a refusal. With 10 features searched, 0 gives an empty set and -1
    // gives null; -1 for a data set without composites still gives the empty set.
    if (count < 0 && !emptyData)
        return nullptr;
    return result.release();
}

} // namespace

ZdiGeodataSet* spatialQuery(std::string options, ZdiGeoObject* reference, int relation, ZdiGeoObject* data,
                            std::vector<std::string>& names, DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery(options, reference, relation, data, names, callback);
}

ZdiGeodataSet* spatialQuery(ZdiGeoObject* reference, int relation, ZdiGeoObject* data,
                            DRGdmUtilityCallbackInterface* callback)
{
    // The shorter variants pass {} for what they leave out: an empty options string, an empty name
    // list or both.
    return spatialExportsQuery({}, reference, relation, data, {}, callback);
}

ZdiGeodataSet* spatialQuery(ZdiGeoObject* reference, int relation, ZdiGeoObject* data,
                            std::vector<std::string>& names, DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, relation, data, names, callback);
}

ZdiGeodataSet* spatialQueryInside(ZdiGeoObject* reference, ZdiGeoObject* data, DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, spatialExportsInside, data, {}, callback);
}

ZdiGeodataSet* spatialQueryInside(std::string options, ZdiGeoObject* reference, ZdiGeoObject* data,
                                  DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery(options, reference, spatialExportsInside, data, {}, callback);
}

ZdiGeodataSet* spatialQueryInside(ZdiGeoObject* reference, ZdiGeoObject* data, std::vector<std::string>& names,
                                  DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, spatialExportsInside, data, names, callback);
}

ZdiGeodataSet* spatialQueryInsideAndIntersect(ZdiGeoObject* reference, ZdiGeoObject* data,
                                              DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, spatialExportsInsideOrIntersect, data, {}, callback);
}

ZdiGeodataSet* spatialQueryInsideAndIntersect(ZdiGeoObject* reference, ZdiGeoObject* data,
                                              std::vector<std::string>& names,
                                              DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, spatialExportsInsideOrIntersect, data, names, callback);
}

ZdiGeodataSet* spatialQueryOutside(ZdiGeoObject* reference, ZdiGeoObject* data, DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, spatialExportsOutside, data, {}, callback);
}

ZdiGeodataSet* spatialQueryOutsideAndIntersect(ZdiGeoObject* reference, ZdiGeoObject* data,
                                               DRGdmUtilityCallbackInterface* callback)
{
    return spatialExportsQuery({}, reference, spatialExportsOutsideOrIntersect, data, {}, callback);
}

bool getRelations(ZdiSpatialPropertyObject* first, int relation, ZdiSpatialPropertyObject* second)
{
    // Null is caught here, so isInside and isInsideOrIntersects need no test of their own.
    if (first == nullptr || second == nullptr)
        return false;
    DRGdmRelations worker;
    return worker.getRelation(first, relation, second);
}

bool isInside(ZdiSpatialPropertyObject* first, ZdiSpatialPropertyObject* second)
{
    // The order is passed on unchanged; inside is not symmetric, so swapping the two asks another
    // question.
    return getRelations(first, spatialExportsSpatialInside, second);
}

bool isInsideOrIntersects(ZdiSpatialPropertyObject* first, ZdiSpatialPropertyObject* second)
{
    return getRelations(first, spatialExportsSpatialInsideOrIntersect, second);
}

} // namespace DRGDM
