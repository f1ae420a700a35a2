#pragma once
// Geodata_Typereg_Cloner: gives a geodata set types of its own. Walking the set's
// objects with the generic geodata walk, it clones each type that a spatial object or
// an attribute uses (once per persistent id, the clone keeping the id and UUID) into a
// new composed registry and bends the objects to the clones.
#include <cstdint>
#include <map>

#include "TypeRegistryCloneContext.h"
#include "ZdvGeodataGenericVisitor.h"

class Geodata_Typereg_Cloner : public ZdvGeodataGenericVisitor {
public:
    Geodata_Typereg_Cloner();
    ~Geodata_Typereg_Cloner() override;

    // The registry, or null; status as TypeRegistry_Services tells.
    ZdiComposedTypeRegistry* typeRegistryFromGeodataSet(ZdiGeodataSet* set, int& status,
                                                        bool copyDefaultAttributeTypes);

    void action_ZdiSpatialObject_entry(ZdiSpatialObject* object) override;
    void action_ZdiAttribute_entry(ZdiAttribute* attribute) override;

private:
    template <class T>
    T* recorded(std::int64_t id) const;
    ZdiAttributeType* cloneAttributeType(ZdiAttributeType* type);

    std::map<std::int64_t, CloneRecord> records;
    ZdiComposedTypeRegistry* composedRegistry = nullptr;
    ZdiFeatureTypeRegistry* featureTypeRegistry = nullptr;
    ZdiSpatialPropertyTypeRegistry* spatialPropertyTypeRegistry = nullptr;
    ZdiAttributeTypeRegistry* attributeTypeRegistry = nullptr;
};
