#pragma once
// DRGdmPositionToFeature: moves point information between the end positions of curves
// and single-point features, in both directions, over a whole geodata set. The model is
// changed in place; the returned action sequence describes the change and belongs to
// the caller.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

class DRGdmAttribute;
class DRGdmType;
class ZdiActionSequence;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeodataSet;
class ZdiPosition;

class DRGdmPositionToFeature {
public:
    DRGdmPositionToFeature();
    ~DRGdmPositionToFeature();
    DRGdmPositionToFeature(const DRGdmPositionToFeature&) = delete;
    DRGdmPositionToFeature& operator=(const DRGdmPositionToFeature&) = delete;

    // The end positions of the curve features become point features of the type, once
    // per distinct value of the named position attribute, or, with the name "position"
    // (any case), once per location. The values converted so far travel between calls
    // in the "PositionIDs" conflicts of the set. Null on missing input or unknown type.
    ZdiActionSequence* positionToFeature(ZdiGeodataSet* set, const std::string& featureTypeName,
                                         const std::string& attributeName, ZdiConflictSet* conflicts);
    // The attributes of the point features of the type go to the curve ends that meet
    // them; the point features are listed for erasure.
    ZdiActionSequence* pointsToPositions(ZdiGeodataSet* set, const std::string& featureTypeName,
                                         ZdiConflictSet* conflicts);
    // A new point feature of the type at the position, holding the position's
    // attributes (taken from it); already added to the set.
    ZdiFeature* makeFeature(ZdiGeodataSet* set, ZdiPosition* position, ZdiFeatureType* type,
                            ZdiConflictSet* conflicts);

    // In positionToFeature by attribute: a curve end without the named attribute keeps
    // its attributes (off: every end that makes no point loses them).
    bool keepEndsWithoutAttribute = false;

private:
    // Whether the position has not been converted yet (and records it).
    bool isNew(ZdiPosition* position);

    bool byPosition = false;
    std::string attributeName;
    std::set<std::string> values;
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    std::unique_ptr<DRGdmType> types;
    std::unique_ptr<DRGdmAttribute> attributes;
};
