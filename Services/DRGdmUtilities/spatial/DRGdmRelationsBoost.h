#pragma once
// DRGdmRelationsBoost: one spatial question over a whole geodata set at once, in
// parallel: which features lie outside a surface (no point in common with it). The
// surface becomes one polygon that all workers read; each feature is converted and
// tested on its own.
#include "DRGdm_export.h"

class ZdiFeatureSet;
class ZdiGeodataSet;
class ZdiSurface;

namespace DRGDM {

// The relation of the parallel query; only outside is tested.
enum spatialOperator : int {
    spatialOutside = 2,
};

} // namespace DRGDM

class DRGdmRelationsBoost {
public:
    DRGdmRelationsBoost() = default;
    virtual ~DRGdmRelationsBoost();

    // A new feature set (the caller's) of the set's own features in the relation, in
    // the order of the set; empty when none is found or the operator is not outside.
    ZdiFeatureSet* getFeatures(ZdiSurface* surface, ZdiGeodataSet* set, DRGDM::spatialOperator op);
};

namespace DRGDM {

// A new feature set (the caller's) of the features of the set that lie outside the
// surface; null for a null surface or set.
DRGDM_EXPORT ZdiFeatureSet* spatialQueryOutsideBOOST(ZdiSurface* surface, ZdiGeodataSet* set);

} // namespace DRGDM
