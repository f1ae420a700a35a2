#pragma once
// DRGdmCountFeaturesAndAttributes: a survey of a geodata set: the distinct values of
// every attribute as one summary feature, and the feature types in use as a registry.
#include <memory>

class DRGdmAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureTypeRegistry;
class ZdiGeodataSet;

class DRGdmCountFeaturesAndAttributes {
public:
    DRGdmCountFeaturesAndAttributes();
    virtual ~DRGdmCountFeaturesAndAttributes();

    // A new feature without type or geometry: per top-level attribute name a struct,
    // inside it per leaf name a list of the distinct value texts in byte order. Owned
    // by the caller; a null set gives an empty feature.
    ZdiFeature* countNVDBAttributes(ZdiGeodataSet* set);
    // A new registry with clones of the feature types the set's features use, in byte
    // order of their names; empty for a null set. Owned by the caller.
    ZdiFeatureTypeRegistry* getFeatureTypes(ZdiGeodataSet* set);

private:
    std::unique_ptr<DRGdmAttribute> attribute_;
    std::unique_ptr<ZdiConflictSet> conflicts_;
};
