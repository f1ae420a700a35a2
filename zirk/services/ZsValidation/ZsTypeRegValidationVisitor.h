#pragma once
// ZsTypeRegValidationVisitor: fills the look-up maps of a validation by object identity:
// the type objects of a registry, the attribute types a feature type allows (nested
// ones included) and the spatial types it allows. Each map entry holds the object's
// persistent id.
#include <cstdint>
#include <map>

#include "ZdvGeodataGenericVisitor.h"
#include "ZsValidationBase.h"
#include "ZsValidation_export.h"

class ZdiAttributeType;
class ZdiBase;
class ZdiFeatureType;
class ZdiType;
class ZdiTypeRegistry;

class ZSVALIDATION_EXPORT ZsTypeRegValidationVisitor : public ZsValidationBase,
                                                       public ZdvGeodataGenericVisitor {
public:
    using Map = std::map<ZdiBase*, std::int64_t>;

    ZsTypeRegValidationVisitor() = default;
    ZsTypeRegValidationVisitor(const ZsTypeRegValidationVisitor& other);
    ZsTypeRegValidationVisitor& operator=(const ZsTypeRegValidationVisitor& other);
    ~ZsTypeRegValidationVisitor() override;

    // Clear the map and fill it with the registry's (or the type's) type objects; a
    // null argument leaves the map untouched.
    void createTypeRegMap(ZdiTypeRegistry* registry, Map* map);
    void createObjectTypeMap(ZdiType* type, Map* map);
    void createCurrentAttributeTypeMap(ZdiFeatureType* featureType, Map* map);
    void createCurrentSPOTypeMap(ZdiFeatureType* featureType, Map* map);

    // Code types are not part of the map: the walk stays out of them.
    void visit_ZdiCodeListAttributeType_compositions(ZdiCodeListAttributeType*) override {}

private:
    void walk(ZdiBase* object, Map* map);
    void enter(ZdiBase* object, std::int64_t id);
    void addToAttributeMap(ZdiAttributeType* type, Map& map);

    void action_ZdiAttributeType_entry(ZdiAttributeType* type) override;
    void action_ZdiFeatureType_entry(ZdiFeatureType* type) override;
    void action_ZdiTypeRegistry_entry(ZdiTypeRegistry* registry) override;

    Map* target = nullptr;
};
