#pragma once
// The spatial index of a geodata set as outside callers see it: candidates in a
// rectangle, and features near a point (nearest first). The index keeps composite
// numbers only; it is valid for the set it was built over as long as that set's
// composites are neither added, removed nor reordered.
#include "DRGdm_export.h"

class ZdiConflictSet;
class ZdiFeatureSet;
class ZdiGeodataSet;

namespace DRGDM {

class DRGDM_EXPORT DRGdmGeoIndexInterface {
public:
    DRGdmGeoIndexInterface() = default;
    DRGdmGeoIndexInterface(const DRGdmGeoIndexInterface&) = delete;
    DRGdmGeoIndexInterface& operator=(const DRGdmGeoIndexInterface&) = delete;

    // A new feature set (the caller owns it) of the set's own features, or null.
    virtual ZdiFeatureSet* findInRectangle(ZdiGeodataSet* set, double minX, double minY, double maxX,
                                           double maxY);
    virtual ZdiFeatureSet* findNearPoint(ZdiGeodataSet* set, double x, double y, double size);
    virtual ~DRGdmGeoIndexInterface();
    // Adds one feature per filled cell to out, for display.
    virtual void showCells(ZdiGeodataSet* set, ZdiGeodataSet* out);
};

// A new index over the set, owned by the caller (free it with deleteIndex).
DRGDM_EXPORT DRGdmGeoIndexInterface* newIndex(ZdiGeodataSet* set, ZdiConflictSet* conflicts);
DRGDM_EXPORT void deleteIndex(DRGdmGeoIndexInterface* index);
DRGDM_EXPORT void showIndex(DRGdmGeoIndexInterface* index, ZdiGeodataSet* set, ZdiGeodataSet* out);

} // namespace DRGDM
