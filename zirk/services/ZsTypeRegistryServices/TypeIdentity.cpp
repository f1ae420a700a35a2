#include "TypeIdentity.h"

#include <cstdint>

#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

void copyIdentity(const ZdiPersistentObject& from, ZdiPersistentObject& to)
{
    copy_persistentid_and_uuid(from, to);
    const auto* source = dynamic_cast<const ZdiCodeListAttributeType*>(&from);
    auto* clone = dynamic_cast<ZdiCodeListAttributeType*>(&to);
    if (source == nullptr || clone == nullptr)
        return;
    const auto& sourceCodes = source->code_types();
    auto& cloneCodes = clone->code_types();
    for (std::size_t i = 0; i < cloneCodes.size() && i < sourceCodes.size(); ++i) {
        if (cloneCodes[i] != nullptr && sourceCodes[i] != nullptr)
            copy_persistentid_and_uuid(*sourceCodes[i], *cloneCodes[i]);
    }
}

void copyGroupIdentities(const ZdiFeatureTypeGroup& from, ZdiFeatureTypeGroup& to)
{
    copy_persistentid_and_uuid(from, to);
    const auto* source = dynamic_cast<const ZdiComposedFeatureTypeGroup*>(&from);
    auto* clone = dynamic_cast<ZdiComposedFeatureTypeGroup*>(&to);
    if (source == nullptr || clone == nullptr)
        return;
    const int n = source->numFeatureTypeGroups();
    for (int i = 0; i < n && i < clone->numFeatureTypeGroups(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const ZdiFeatureTypeGroup* sub = source->getFeatureTypeGroup(index);
        ZdiFeatureTypeGroup* subClone = clone->getFeatureTypeGroup(index);
        if (sub != nullptr && subClone != nullptr)
            copyGroupIdentities(*sub, *subClone);
    }
}

void copyRegistryIdentities(const ZdiSpatialPropertyTypeRegistry& from,
                            ZdiSpatialPropertyTypeRegistry& to)
{
    copy_persistentid_and_uuid(from, to);
    const int n = from.numSpatialPropertyTypes();
    for (int i = 0; i < n && i < to.numSpatialPropertyTypes(); ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const ZdiSpatialPropertyType* type = from.getSpatialPropertyType(index);
        ZdiSpatialPropertyType* clone = to.getSpatialPropertyType(index);
        if (type != nullptr && clone != nullptr)
            copy_persistentid_and_uuid(*type, *clone);
    }
}
