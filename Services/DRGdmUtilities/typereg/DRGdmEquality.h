#pragma once
// Equality of model objects by double dispatch: an adapter holds the other object, the
// object accepts a visitor built on the adapter, and its own visit operation hands it,
// with its exact class, to the adapter. BaseEqualityAdapter compares any model object
// (the model's own equal, a value rule of its own for primitive values, never equal
// for constraint nodes); ConstraintEqualityAdapter compares constraint trees.
#include <memory>
#include <vector>

#include "ZsGeodataClasses.h"

class ZdiBase;
class ZdiConstraintNode;

namespace DRGDM {

struct BaseEqualityAdapter {
    // Not owned; may be null (then nothing is equal).
    const ZdiBase* other = nullptr;

#define DRGDM_ADAPTER_CALL(Class) bool operator()(Class* object) const;
    ZDI_GEODATA_CLASSES(DRGDM_ADAPTER_CALL)
};

struct ConstraintEqualityAdapter {
    // Not owned; may be null (then nothing is equal).
    const ZdiConstraintNode* other = nullptr;

    ZDI_GEODATA_CLASSES(DRGDM_ADAPTER_CALL)
#undef DRGDM_ADAPTER_CALL
};

#define DRGDM_IS_EQUAL(Class) bool isEqual(const ZdiBase* other, Class* object);
ZDI_GEODATA_CLASSES(DRGDM_IS_EQUAL)
#undef DRGDM_IS_EQUAL

// Runs the adapter on the object through the object's accept.
bool applyAdapter(const BaseEqualityAdapter& adapter, ZdiBase* object);
bool applyAdapter(const BaseEqualityAdapter& adapter, ZdiConstraintNode* object);
bool applyAdapter(const ConstraintEqualityAdapter& adapter, ZdiBase* object);
bool applyAdapter(const ConstraintEqualityAdapter& adapter, ZdiConstraintNode* object);

// Whether a equals b (model objects, or constraint trees).
bool equalObjects(ZdiBase* a, const ZdiBase* b);
bool equalConstraints(ZdiConstraintNode* a, const ZdiConstraintNode* b);

// Drops null entries and duplicates from the front of the list and joins the distinct
// constraints into one AND chain: P, Q, R give AND(AND(P, Q), R). The list keeps the
// duplicates and nulls; null when there is no constraint.
std::unique_ptr<ZdiConstraintNode> combineConstraints(std::vector<std::unique_ptr<ZdiConstraintNode>>& list);

} // namespace DRGDM
