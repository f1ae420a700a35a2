#pragma once
// The exported DRGDM spatial queries and relation tests. A query selects copies of the
// data object's features that stand in the relation to the reference object (the first
// object parameter); the caller owns the result set. isInside for a position,
// spatialQueryOutsideBOOST and the index handle stand in DRGdmGeometryFunctions.h,
// DRGdmRelationsBoost.h and DRGdmGeoIndexInterface.h.
#include <string>
#include <vector>

#include "DRGdmGeoIndexInterface.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmRelationsBoost.h"
#include "DRGdm_export.h"

class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiSpatialPropertyObject;

namespace DRGDM {

class DRGdmUtilityCallbackInterface;

// Null for a null object, a query stopped through the callback, or one the engine refused
// (objects that fail validation, kinds it does not take); an empty set when the data set
// is empty.
DRGDM_EXPORT ZdiGeodataSet* spatialQuery(std::string options, ZdiGeoObject* reference, int relation,
                                         ZdiGeoObject* data, std::vector<std::string>& names,
                                         DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQuery(ZdiGeoObject* reference, int relation, ZdiGeoObject* data,
                                         DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQuery(ZdiGeoObject* reference, int relation, ZdiGeoObject* data,
                                         std::vector<std::string>& names, DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryInside(ZdiGeoObject* reference, ZdiGeoObject* data,
                                               DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryInside(std::string options, ZdiGeoObject* reference, ZdiGeoObject* data,
                                               DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryInside(ZdiGeoObject* reference, ZdiGeoObject* data,
                                               std::vector<std::string>& names,
                                               DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryInsideAndIntersect(ZdiGeoObject* reference, ZdiGeoObject* data,
                                                           DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryInsideAndIntersect(ZdiGeoObject* reference, ZdiGeoObject* data,
                                                           std::vector<std::string>& names,
                                                           DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryOutside(ZdiGeoObject* reference, ZdiGeoObject* data,
                                                DRGdmUtilityCallbackInterface* callback);
DRGDM_EXPORT ZdiGeodataSet* spatialQueryOutsideAndIntersect(ZdiGeoObject* reference, ZdiGeoObject* data,
                                                            DRGdmUtilityCallbackInterface* callback);

// Relation tests between two spatials; false for null.
DRGDM_EXPORT bool isInside(ZdiSpatialPropertyObject* first, ZdiSpatialPropertyObject* second);
DRGDM_EXPORT bool isInsideOrIntersects(ZdiSpatialPropertyObject* first, ZdiSpatialPropertyObject* second);
DRGDM_EXPORT bool getRelations(ZdiSpatialPropertyObject* first, int relation, ZdiSpatialPropertyObject* second);

} // namespace DRGDM
