#include "DRGdmTyperegistry.h"

#include <memory>
#include <string_view>
#include <vector>

#include "TypeIdentity.h"
#include "TypeRegistryLookup.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace zsTypeRegistryCopy {

namespace {

bool isYes(std::string_view value)
{
    return !value.empty() && std::string_view("YyJj1TtSs").find(value.front()) != std::string_view::npos;
}

} // namespace

DRGdmTypeRegistryIDAction::~DRGdmTypeRegistryIDAction() = default;

void DRGdmTypeRegistryIDAction::onCodeType(ZdiCodeType*) {}

void DRGdmTypeRegistryIDAction::onFeatureTypeGroup(ZdiFeatureTypeGroup*) {}

void DRGdmTypeRegistryIDAction::onTypeRegistry(ZdiTypeRegistry*) {}

bool DRGdmTypeRegistryIDAction::onType(ZdiType*)
{
    return true;
}

DRGdmTypeRegistryGetFeatureNames::~DRGdmTypeRegistryGetFeatureNames() = default;

void DRGdmTypeRegistryGetFeatureNames::onFeatureTypeGroup(ZdiFeatureTypeGroup* group)
{
    if (group == nullptr || group->type_code() != ZdiSingleFeatureTypeGroup::classCode)
        return;
    const ZdiFeatureType* type = static_cast<ZdiSingleFeatureTypeGroup*>(group)->getFeatureType();
    names.insert(type != nullptr ? type->getName() : group->getName());
}

DRGdmTypeRegistryGetIDs::~DRGdmTypeRegistryGetIDs() = default;

bool DRGdmTypeRegistryGetIDs::onType(ZdiType* type)
{
    if (const auto* featureType = dynamic_cast<ZdiFeatureType*>(type))
        return names.count(featureType->getName()) != 0;
    if (const auto* attributeType = dynamic_cast<ZdiAttributeType*>(type))
        if (const ZdiAttributeType* def = attributeType->getDefaultAttributeType())
            ids.insert(def->getPersistentID());
    return true;
}

DRGdmTyperegistry::DRGdmTyperegistry() = default;

DRGdmTyperegistry::~DRGdmTyperegistry() = default;

void DRGdmTyperegistry::parseOptions(const std::string& options)
{
    std::size_t start = 0;
    while (start <= options.size()) {
        std::size_t end = options.find(';', start);
        if (end == std::string::npos)
            end = options.size();
        const std::string_view line(options.data() + start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && equals + 1 < line.size()) {
            const std::string_view key = line.substr(0, equals);
            const bool value = isYes(line.substr(equals + 1));
            if (equalNoCaseAscii(key, "CopyRoleTypes"))
                copyRoleTypes = value;
            else if (equalNoCaseAscii(key, "CopyAllDefaultTypes"))
                copyAllDefaultTypes = value;
        }
        start = end + 1;
    }
}

void DRGdmTyperegistry::walkTypeRegistry(ZdiBase* registry, DRGdmTypeRegistryIDAction& action)
{
    if (registry == nullptr)
        return;
    if (auto* composed = dynamic_cast<ZdiComposedTypeRegistry*>(registry)) {
        action.onTypeRegistry(composed);
        walkTypeRegistry(composed->getFeatureTypeRegistry(), action);
        walkTypeRegistry(composed->getAttributeTypeRegistry(), action);
        walkTypeRegistry(composed->getSpatialPropertyTypeRegistry(), action);
    } else if (auto* features = dynamic_cast<ZdiFeatureTypeRegistry*>(registry)) {
        action.onTypeRegistry(features);
        const std::vector<ZdiFeatureType*> types = features->feature_types();
        for (ZdiFeatureType* type : types)
            walkType(type, action);
    } else if (auto* attributes = dynamic_cast<ZdiAttributeTypeRegistry*>(registry)) {
        const std::vector<ZdiAttributeType*> types = attributes->attribute_types();
        for (ZdiAttributeType* type : types)
            walkType(type, action);
        const std::vector<ZdiAttributeType*> defaults = attributes->default_attribute_types();
        for (ZdiAttributeType* type : defaults)
            walkType(type, action);
    } else if (auto* spatials = dynamic_cast<ZdiSpatialPropertyTypeRegistry*>(registry)) {
        action.onTypeRegistry(spatials);
    } else if (auto* group = dynamic_cast<ZdiFeatureTypeGroup*>(registry)) {
        walkFeatureTypeGroup(group, action);
    }
}

void DRGdmTyperegistry::walkFeatureTypeGroup(ZdiFeatureTypeGroup* group,
                                             DRGdmTypeRegistryIDAction& action)
{
    if (group == nullptr)
        return;
    action.onFeatureTypeGroup(group);
    if (group->type_code() == ZdiComposedFeatureTypeGroup::classCode) {
        const std::vector<ZdiFeatureTypeGroup*> subs =
            static_cast<ZdiComposedFeatureTypeGroup*>(group)->feature_type_groups();
        for (ZdiFeatureTypeGroup* sub : subs)
            walkFeatureTypeGroup(sub, action);
    }
}

void DRGdmTyperegistry::walkType(ZdiType* type, DRGdmTypeRegistryIDAction& action)
{
    // A type met again inside itself (a struct that holds itself) is not entered again.
    if (type == nullptr || !walking.insert(type).second)
        return;
    if (auto* list = dynamic_cast<ZdiListAttributeType*>(type)) {
        action.onType(list);
        walkType(list->getAttributeType(), action);
    } else if (auto* structType = dynamic_cast<ZdiStructAttributeType*>(type)) {
        action.onType(structType);
        const std::vector<ZdiAttributeType*> members = structType->attribute_types();
        for (ZdiAttributeType* member : members)
            walkType(member, action);
    } else if (auto* codeList = dynamic_cast<ZdiCodeListAttributeType*>(type)) {
        action.onType(codeList);
        for (int i = 0, n = codeList->numCodeTypes(); i < n; ++i)
            action.onCodeType(codeList->getCodeType(static_cast<std::uint32_t>(i)));
    } else if (auto* featureType = dynamic_cast<ZdiFeatureType*>(type)) {
        if (action.onType(featureType)) {
            const std::vector<ZdiAttributeType*> types = featureType->attribute_types();
            for (ZdiAttributeType* attributeType : types)
                walkType(attributeType, action);
        }
    } else {
        action.onType(type);
    }
    walking.erase(type);
}

ZdiConflictSet* DRGdmTyperegistry::cloneComposedTypeRegistry(const std::string& options,
                                                             ZdiComposedTypeRegistry* target,
                                                             ZdiComposedTypeRegistry* source)
{
    if (target == nullptr || source == nullptr)
        return nullptr;
    if (!options.empty())
        parseOptions(options);
    auto conflicts = std::make_unique<ZdiConflictSet>();

    if (target->getSpatialPropertyTypeRegistry() == nullptr) {
        ZdiSpatialPropertyTypeRegistry* clone = nullptr;
        if (const ZdiSpatialPropertyTypeRegistry* spatials = source->getSpatialPropertyTypeRegistry()) {
            clone = spatials->clone();
            copyRegistryIdentities(*spatials, *clone);
        }
        target->setSpatialPropertyTypeRegistry(clone);
    }
    if (target->getFeatureTypeRegistry() == nullptr)
        target->setFeatureTypeRegistry(new ZdiFeatureTypeRegistry(
            source->getName(), source->getMajor(), source->getMinor(), nullptr));
    if (target->getAttributeTypeRegistry() == nullptr)
        target->setAttributeTypeRegistry(
            new ZdiAttributeTypeRegistry(source->getName(), source->getMajor(), source->getMinor()));

    const std::set<std::int64_t> needed = neededDefaultTypeIds(target, source);
    copyDefaultAttributeTypes(target, source, needed);
    bindFeatureTypes(target->getFeatureTypeRegistry()->getFeatureTypeGroup(), target);
    return conflicts.release();
}

std::set<std::int64_t> DRGdmTyperegistry::neededDefaultTypeIds(ZdiComposedTypeRegistry* target,
                                                               ZdiComposedTypeRegistry* source)
{
    ZdiFeatureTypeRegistry* targetFeatures = target->getFeatureTypeRegistry();
    if (targetFeatures == nullptr)
        return {};
    DRGdmTypeRegistryGetFeatureNames names;
    walkFeatureTypeGroup(targetFeatures->getFeatureTypeGroup(), names);
    ZdiFeatureTypeRegistry* sourceFeatures = source->getFeatureTypeRegistry();
    if (sourceFeatures == nullptr)
        return {};
    DRGdmTypeRegistryGetIDs ids;
    ids.names = names.names;
    walkTypeRegistry(sourceFeatures, ids);
    return ids.ids;
}

void DRGdmTyperegistry::copyDefaultAttributeTypes(ZdiComposedTypeRegistry* target,
                                                  ZdiComposedTypeRegistry* source,
                                                  const std::set<std::int64_t>& needed)
{
    ZdiAttributeTypeRegistry* targetAttributes = target->getAttributeTypeRegistry();
    ZdiAttributeTypeRegistry* sourceAttributes = source->getAttributeTypeRegistry();
    if (targetAttributes == nullptr || sourceAttributes == nullptr)
        return;
    // The names present before copying: two source defaults of one name are both copied.
    std::set<std::string> present;
    for (const ZdiAttributeType* type : targetAttributes->default_attribute_types())
        if (type != nullptr)
            present.insert(type->getName());
    const std::vector<ZdiAttributeType*> defaults = sourceAttributes->default_attribute_types();
    for (ZdiAttributeType* type : defaults) {
        if (type == nullptr || present.count(type->getName()) != 0)
            continue;
        if (copyAllDefaultTypes || needed.count(type->getPersistentID()) != 0)
            copyAttributeType(type, true, targetAttributes);
    }
}

ZdiAttributeType* DRGdmTyperegistry::copyAttributeType(ZdiAttributeType* source, bool defaultMode,
                                                       ZdiAttributeTypeRegistry* registry)
{
    if (source == nullptr)
        return nullptr;
    if (defaultMode) {
        if (const auto it = defaultClones.find(source->getPersistentID()); it != defaultClones.end())
            return it->second;
    }
    if (const auto it = inProgress.find(source); it != inProgress.end())
        return it->second;

    std::unique_ptr<ZdiAttributeType> owned(static_cast<ZdiAttributeType*>(source->clone()));
    ZdiAttributeType* copy = owned.get();
    copyIdentity(*source, *copy);
    if (registry != nullptr) {
        if (defaultMode)
            registry->addDefaultAttributeType(owned.release());
        else
            registry->addAttributeType(owned.release());
    }
    if (const ZdiAttributeType* def = source->getDefaultAttributeType()) {
        const auto it = defaultClones.find(def->getPersistentID());
        copy->setDefaultAttributeType(it != defaultClones.end() ? it->second : nullptr);
    }

    inProgress[source] = copy;
    struct Done {
        std::map<const ZdiAttributeType*, ZdiAttributeType*>& map;
        const ZdiAttributeType* key;
        ~Done() { map.erase(key); }
    } done{inProgress, source};

    if (source->type_code() == ZdiListAttributeType::classCode) {
        ZdiSingleAttributeType* element = static_cast<ZdiListAttributeType*>(source)->getAttributeType();
        ZdiAttributeType* elementCopy = copyAttributeType(element, defaultMode, registry);
        static_cast<ZdiListAttributeType*>(copy)->setAttributeType(
            dynamic_cast<ZdiSingleAttributeType*>(elementCopy));
    } else if (auto* structType = TypeRegistryLookup::asStruct(source)) {
        auto* structCopy = static_cast<ZdiStructAttributeType*>(copy);
        structCopy->clearAttributeTypes();
        const std::vector<ZdiAttributeType*> members = structType->attribute_types();
        for (ZdiAttributeType* member : members) {
            if (member == nullptr)
                continue;
            ZdiAttributeType* memberCopy = nullptr;
            if (defaultMode) {
                const auto it = defaultClones.find(member->getPersistentID());
                memberCopy = it != defaultClones.end() ? it->second
                                                       : copyAttributeType(member, true, registry);
            } else {
                memberCopy = copyAttributeType(member, false, registry);
            }
            structCopy->addAttributeType(memberCopy);
        }
    }

    if (defaultMode)
        defaultClones[source->getPersistentID()] = copy;
    // Without a registry the copy is the caller's.
    owned.release();
    return copy;
}

void DRGdmTyperegistry::bindFeatureTypes(ZdiFeatureTypeGroup* group, ZdiComposedTypeRegistry* target)
{
    if (group == nullptr)
        return;
    if (group->type_code() == ZdiSingleFeatureTypeGroup::classCode) {
        auto* single = static_cast<ZdiSingleFeatureTypeGroup*>(group);
        single->setFeatureType(findOrCreateFeatureType(single->getFeatureType(), target));
    } else if (group->type_code() == ZdiComposedFeatureTypeGroup::classCode) {
        const std::vector<ZdiFeatureTypeGroup*> subs =
            static_cast<ZdiComposedFeatureTypeGroup*>(group)->feature_type_groups();
        for (ZdiFeatureTypeGroup* sub : subs)
            bindFeatureTypes(sub, target);
    }
}

ZdiFeatureType* DRGdmTyperegistry::findOrCreateFeatureType(ZdiFeatureType* source,
                                                           ZdiComposedTypeRegistry* target)
{
    if (target == nullptr || source == nullptr)
        return nullptr;
    ZdiFeatureTypeRegistry* features = target->getFeatureTypeRegistry();
    // Nothing could own a new feature type.
    if (features == nullptr)
        return nullptr;
    for (ZdiFeatureType* type : features->feature_types())
        if (type != nullptr && type->getName() == source->getName())
            return type;

    auto* created = new ZdiFeatureType(source->getName(), source->getDescription(), source->isMeta(),
                                       source->getBuild());
    features->addFeatureType(created);
    if (ZdiAttributeTypeRegistry* attributes = target->getAttributeTypeRegistry()) {
        const std::vector<ZdiAttributeType*> types = source->attribute_types();
        for (ZdiAttributeType* type : types)
            if (ZdiAttributeType* copy = copyAttributeType(type, false, attributes))
                created->addAttributeType(copy);
    }
    if (ZdiSpatialPropertyTypeRegistry* spatials = target->getSpatialPropertyTypeRegistry()) {
        for (const ZdiSpatialPropertyType* spatial : source->spatial_types()) {
            if (spatial == nullptr)
                continue;
            for (ZdiSpatialPropertyType* candidate : spatials->spatial_property_types()) {
                if (candidate != nullptr && candidate->getName() == spatial->getName()) {
                    created->addSpatialType(candidate);
                    break;
                }
            }
        }
    }
    return created;
}

} // namespace zsTypeRegistryCopy
