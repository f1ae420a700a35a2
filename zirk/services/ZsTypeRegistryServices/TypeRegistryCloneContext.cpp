#include "TypeRegistryCloneContext.h"

#include <memory>
#include <vector>

#include "Notify.h"
#include "TypeIdentity.h"
#include "TypeRegistryLookup.h"
#include "ZdiAttributeType.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

void addTo(ZdiAttributeTypeRegistry* target, ZdiAttributeType* type, bool asDefault)
{
    if (target == nullptr)
        return;
    if (asDefault)
        target->addDefaultAttributeType(type);
    else
        target->addAttributeType(type);
}

template <class Map, class T>
void repoint(Map& map, const T* from, T* to)
{
    for (auto it = map.begin(); it != map.end();) {
        if (it->second == from) {
            if (to == nullptr) {
                it = map.erase(it);
                continue;
            }
            it->second = to;
        }
        ++it;
    }
}

// Struct members of the registry's structs that are `from` become `to` (or go).
void repointMembers(std::vector<ZdiAttributeType*>& types, const ZdiAttributeType* from,
                    ZdiAttributeType* to)
{
    for (ZdiAttributeType* type : types) {
        ZdiStructAttributeType* structType = TypeRegistryLookup::asStruct(type);
        if (structType == nullptr)
            continue;
        auto& members = structType->attribute_types();
        for (auto it = members.begin(); it != members.end();) {
            if (*it == from) {
                if (to == nullptr) {
                    it = members.erase(it);
                    continue;
                }
                *it = to;
            }
            ++it;
        }
    }
}

} // namespace

template <class T>
T* TypeRegistryCloneContext::recorded(std::int64_t id) const
{
    const auto it = records.find(id);
    return it == records.end() ? nullptr : dynamic_cast<T*>(it->second.clone);
}

void TypeRegistryCloneContext::forgetEverything()
{
    records.clear();
    defaultStructs.clear();
    structs.clear();
    allClones.clear();
    pendingLists.clear();
}

ZdiComposedTypeRegistry* TypeRegistryCloneContext::cloneTypeRegistry(ZdiComposedTypeRegistry* source,
                                                                     int& status)
{
    status = 0;
    defaultStructs.clear();
    structs.clear();
    pendingLists.clear();
    allClones.clear();
    if (source == nullptr) {
        status = -1;
        return nullptr;
    }
    ZdiFeatureTypeRegistry* sourceFeatures = source->getFeatureTypeRegistry();
    ZdiSpatialPropertyTypeRegistry* sourceSpatials = source->getSpatialPropertyTypeRegistry();
    ZdiAttributeTypeRegistry* sourceAttributes = source->getAttributeTypeRegistry();

    auto composed = std::make_unique<ZdiComposedTypeRegistry>();
    try {
        featureTypeRegistry = new ZdiFeatureTypeRegistry();
        composed->setFeatureTypeRegistry(featureTypeRegistry);
        spatialPropertyTypeRegistry = new ZdiSpatialPropertyTypeRegistry();
        composed->setSpatialPropertyTypeRegistry(spatialPropertyTypeRegistry);
        attributeTypeRegistry = new ZdiAttributeTypeRegistry();
        composed->setAttributeTypeRegistry(attributeTypeRegistry);
        composedRegistry = composed.get();

        composed->setMajor(source->getMajor());
        composed->setMinor(source->getMinor());
        composed->setName(source->getName());
        composed->setVersion(source->getVersion());
        composed->setStandard(source->getStandard());

        records.clear();
        if (sourceAttributes != nullptr) {
            for (int i = 0, n = sourceAttributes->numDefaultAttributeTypes(); i < n; ++i)
                cloneAttributeType(sourceAttributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)),
                                   attributeTypeRegistry, true, true);
            for (int i = 0, n = sourceAttributes->numAttributeTypes(); i < n; ++i)
                cloneAttributeType(sourceAttributes->getAttributeType(static_cast<std::uint32_t>(i)),
                                   attributeTypeRegistry, false, true);
        }

        // Element types: the clone of the source's element, or none when it was not cloned.
        for (auto& [id, list] : pendingLists) {
            ZdiSingleAttributeType* element = list->getAttributeType();
            ZdiSingleAttributeType* bent = nullptr;
            if (element != nullptr) {
                const auto it = allClones.find(element->getPersistentID());
                if (it != allClones.end())
                    bent = dynamic_cast<ZdiSingleAttributeType*>(it->second);
            }
            list->setAttributeType(bent);
        }

        if (sourceSpatials != nullptr) {
            for (int i = 0, n = sourceSpatials->numSpatialPropertyTypes(); i < n; ++i)
                cloneSpatialPropertyType(
                    sourceSpatials->getSpatialPropertyType(static_cast<std::uint32_t>(i)),
                    spatialPropertyTypeRegistry, true);
        }
        if (sourceFeatures != nullptr) {
            for (int i = 0, n = sourceFeatures->numFeatureTypes(); i < n; ++i)
                cloneFeatureType(sourceFeatures->getFeatureType(static_cast<std::uint32_t>(i)),
                                 featureTypeRegistry, true);
            if (ZdiFeatureTypeGroup* group = sourceFeatures->getFeatureTypeGroup()) {
                ZdiComposedFeatureTypeGroup* root = nullptr;
                cloneFeatureTypeGroup(group, root, true, nullptr);
                if (root != nullptr)
                    featureTypeRegistry->setFeatureTypeGroup(root);
            }
        }

        // Super types and the targets of role types that were cloned in this run.
        for (ZdiFeatureType* type : featureTypeRegistry->feature_types()) {
            if (type == nullptr)
                continue;
            if (const ZdiFeatureType* super = type->getSuperType())
                if (auto* clone = recorded<ZdiFeatureType>(super->getPersistentID()))
                    type->setSuperType(clone);
            for (ZdiRoleType* role : type->role_types()) {
                const ZdiSpatialObjectType* target = role ? role->getTargetType() : nullptr;
                if (target == nullptr || target->type_code() != ZdiFeatureType::classCode)
                    continue;
                if (auto* clone = recorded<ZdiSpatialObjectType>(target->getPersistentID()))
                    role->setTargetType(clone);
            }
        }

        // Default links of the ordinary attribute types.
        if (sourceAttributes != nullptr) {
            for (ZdiAttributeType* type : sourceAttributes->attribute_types()) {
                const ZdiAttributeType* def = type ? type->getDefaultAttributeType() : nullptr;
                if (def == nullptr)
                    continue;
                auto* defClone = recorded<ZdiAttributeType>(def->getPersistentID());
                auto* clone = recorded<ZdiAttributeType>(type->getPersistentID());
                if (defClone != nullptr && clone != nullptr)
                    clone->setDefaultAttributeType(defClone);
            }
        }
    } catch (...) {
        forgetEverything();
        throw;
    }
    forgetEverything();
    return composed.release();
}

ZdiAttributeType* TypeRegistryCloneContext::cloneWithIdentity(const ZdiAttributeType& source,
                                                          bool keepIdentity) const
{
    auto* clone = static_cast<ZdiAttributeType*>(source.clone());
    if (keepIdentity)
        copyIdentity(source, *clone);
    return clone;
}

ZdiAttributeType* TypeRegistryCloneContext::cloneAttributeType(ZdiAttributeType* source,
                                                              ZdiAttributeTypeRegistry* target,
                                                              bool asDefault, bool keepIdentity)
{
    if (source == nullptr)
        return nullptr;
    const std::int64_t id = source->getPersistentID();
    if (TypeRegistryLookup::isPrimitive(source)) {
        ZdiAttributeType* clone = cloneWithIdentity(*source, keepIdentity);
        allClones[id] = clone;
        records[id] = {source, clone};
        addTo(target, clone, asDefault);
        return clone;
    }
    if (auto* list = dynamic_cast<ZdiListAttributeType*>(source)) {
        ZdiListAttributeType* clone = list->clone();
        if (keepIdentity)
            copyIdentity(*list, *clone);
        pendingLists[id] = clone;
        records[id] = {source, clone};
        addTo(target, clone, asDefault);
        return clone;
    }
    if (ZdiStructAttributeType* structType = TypeRegistryLookup::asStruct(source))
        return cloneStruct(structType, target, asDefault, keepIdentity);
    return nullptr;
}

void TypeRegistryCloneContext::discardStruct(ZdiStructAttributeType* clone,
                                             ZdiAttributeTypeRegistry* target)
{
    for (auto it = records.begin(); it != records.end();) {
        if (it->second.clone == clone)
            it = records.erase(it);
        else
            ++it;
    }
    repoint(allClones, static_cast<ZdiAttributeType*>(clone), static_cast<ZdiAttributeType*>(nullptr));
    repoint(structs, static_cast<ZdiAttributeType*>(clone), static_cast<ZdiAttributeType*>(nullptr));
    repoint(defaultStructs, static_cast<ZdiAttributeType*>(clone), static_cast<ZdiAttributeType*>(nullptr));
    if (target != nullptr) {
        repointMembers(target->attribute_types(), clone, nullptr);
        repointMembers(target->default_attribute_types(), clone, nullptr);
    }
    delete clone;
}

ZdiAttributeType* TypeRegistryCloneContext::earlierStruct(std::int64_t id) const
{
    const auto it = records.find(id);
    if (it == records.end())
        return nullptr;
    auto* earlier = dynamic_cast<ZdiAttributeType*>(it->second.clone);
    if (TypeRegistryLookup::asStruct(earlier) == nullptr)
        plat::debugOutput(u"\nERROR! Attributt er allerede klonet, men ikke som structattributt.\n");
    return earlier;
}

ZdiAttributeType* TypeRegistryCloneContext::cloneStruct(ZdiStructAttributeType* source,
                                                       ZdiAttributeTypeRegistry* target,
                                                       bool asDefault, bool keepIdentity)
{
    // The struct clones under way, the outermost first; the graph copy keeps the walk's
    // own stack, so a chain of any depth ends. Nested structs keep their identities.
    enum class State { open, standIn, givenUp };
    struct Open {
        ZdiStructAttributeType* clone;
        bool keepIdentity;
        // Whether a registry holds the clone; one that none holds is freed when given up.
        bool held;
        State state;
        // What stands for a clone that was made again of a default struct cloned before.
        ZdiAttributeType* standIn;
    };
    std::vector<Open> open;
    // A struct given up on or standing in takes no more members.
    const auto taking = [&open] { return open.empty() || open.back().state == State::open; };
    // Whether the primitive members of the struct under way keep their identities.
    const auto holderKeeps = [&open, keepIdentity] { return open.empty() ? keepIdentity : open.back().keepIdentity; };

    ZdiAttributeTypeCopySteps steps;
    steps.known = [&](const ZdiAttributeType& type) -> ZdiAttributeType* {
        if (!taking())
            return nullptr;
        const std::int64_t id = type.getPersistentID();
        if (TypeRegistryLookup::isPrimitive(&type))
            return holderKeeps() ? recorded<ZdiAttributeType>(id) : nullptr;
        if (dynamic_cast<const ZdiStructAttributeType*>(&type) != nullptr)
            return earlierStruct(id);
        if (dynamic_cast<const ZdiListAttributeType*>(&type) != nullptr)
            return recorded<ZdiListAttributeType>(id);
        return nullptr;
    };
    steps.make = [&](const ZdiAttributeType& type) -> ZdiAttributeType* {
        if (!taking())
            return nullptr;
        if (TypeRegistryLookup::isPrimitive(&type)) {
            // Member clones of primitives are not recorded.
            ZdiAttributeType* memberClone = cloneWithIdentity(type, holderKeeps());
            addTo(target, memberClone, asDefault);
            return memberClone;
        }
        if (dynamic_cast<const ZdiListAttributeType*>(&type) != nullptr) {
            // The list's clone is not made yet: the struct cannot be completed.
            open.back().state = State::givenUp;
            return nullptr;
        }
        // Other kinds are skipped, and so is a struct whose record holds no attribute type.
        const auto* structSource = dynamic_cast<const ZdiStructAttributeType*>(&type);
        if (structSource == nullptr || records.count(type.getPersistentID()) != 0)
            return nullptr;

        const bool keep = open.empty() ? keepIdentity : true;
        ZdiStructAttributeType* clone = structSource->clone();
        if (keep)
            copyIdentity(*structSource, *clone);
        clone->clearAttributeTypes();
        const std::int64_t id = structSource->getPersistentID();
        allClones[id] = clone;
        const std::int64_t cloneId = clone->getPersistentID();
        Open frame{clone, keep, false, State::open, nullptr};
        if (asDefault) {
            if (const auto it = defaultStructs.find(cloneId); it != defaultStructs.end()) {
                allClones[id] = it->second;
                frame.state = State::standIn;
                frame.standIn = it->second;
                open.push_back(frame);
                return clone;
            }
            addTo(target, clone, true);
            frame.held = target != nullptr;
            defaultStructs[cloneId] = clone;
        }
        records[cloneId] = {nullptr, clone};
        open.push_back(frame);
        return clone;
    };
    steps.link = [&](ZdiAttributeType&, std::uint32_t, ZdiAttributeType* part) {
        if (taking() && part != nullptr)
            open.back().clone->addAttributeType(part);
    };
    steps.finish = [&](const ZdiAttributeType&, ZdiAttributeType& copy) -> ZdiAttributeType* {
        if (open.empty() || open.back().clone != &copy)
            return &copy; // a primitive member
        const Open frame = open.back();
        open.pop_back();
        ZdiStructAttributeType* clone = frame.clone;
        if (frame.state == State::standIn) {
            delete clone;
            return frame.standIn;
        }
        if (frame.state == State::givenUp) {
            if (!frame.held)
                discardStruct(clone, target);
            return nullptr;
        }
        if (asDefault)
            return clone;
        const std::int64_t cloneId = clone->getPersistentID();
        if (const auto it = structs.find(cloneId); it != structs.end()) {
            ZdiAttributeType* kept = it->second;
            // Whatever learnt of this clone meanwhile is pointed at the struct kept.
            for (auto& [key, record] : records)
                if (record.clone == clone)
                    record.clone = kept;
            repoint(allClones, static_cast<ZdiAttributeType*>(clone), kept);
            if (target != nullptr) {
                repointMembers(target->attribute_types(), clone, kept);
                repointMembers(target->default_attribute_types(), clone, kept);
            }
            delete clone;
            return kept;
        }
        addTo(target, clone, false);
        structs[cloneId] = clone;
        return clone;
    };
    return copyAttributeTypeGraph(source, steps);
}

ZdiFeatureType* TypeRegistryCloneContext::cloneFeatureType(ZdiFeatureType* source,
                                                          ZdiFeatureTypeRegistry* target,
                                                          bool keepIdentity)
{
    if (source == nullptr)
        return nullptr;
    std::unique_ptr<ZdiFeatureType> clone(source->clone());
    clone->clearAttributeTypes();
    clone->clearSpatialTypes();
    if (keepIdentity)
        copyIdentity(*source, *clone);
    records[source->getPersistentID()] = {source, clone.get()};

    for (ZdiAttributeType* type : source->attribute_types()) {
        if (type == nullptr)
            continue;
        ZdiAttributeType* use =
            keepIdentity ? recorded<ZdiAttributeType>(type->getPersistentID()) : nullptr;
        if (use == nullptr) {
            use = cloneWithIdentity(*type, keepIdentity);
            if (ZdiStructAttributeType* structClone = TypeRegistryLookup::asStruct(use)) {
                structClone->clearAttributeTypes();
                for (ZdiAttributeType* member : TypeRegistryLookup::asStruct(type)->attribute_types())
                    if (member != nullptr)
                        structClone->addAttributeType(cloneWithIdentity(*member, keepIdentity));
            }
        }
        clone->addAttributeType(use);
    }

    std::vector<ZdiRoleType*> roles;
    for (const ZdiRoleType* role : source->role_types()) {
        if (role == nullptr)
            continue;
        ZdiRoleType* roleClone = role->clone();
        if (keepIdentity)
            copyIdentity(*role, *roleClone);
        roles.push_back(roleClone);
    }
    clone->clearRoleTypes();
    for (ZdiRoleType* role : roles)
        clone->addRoleType(role);

    for (ZdiSpatialPropertyType* spatial : source->spatial_types()) {
        if (spatial == nullptr)
            continue;
        ZdiSpatialPropertyType* use =
            keepIdentity ? recorded<ZdiSpatialPropertyType>(spatial->getPersistentID()) : nullptr;
        if (use == nullptr) {
            use = static_cast<ZdiSpatialPropertyType*>(spatial->clone());
            if (keepIdentity)
                copyIdentity(*spatial, *use);
            use->clearAttributeTypes();
        }
        clone->addSpatialType(use);
    }

    if (target != nullptr)
        target->addFeatureType(clone.get());
    return clone.release();
}

ZdiSpatialPropertyType* TypeRegistryCloneContext::cloneSpatialPropertyType(
    ZdiSpatialPropertyType* source, ZdiSpatialPropertyTypeRegistry* target, bool keepIdentity)
{
    if (source == nullptr)
        return nullptr;
    auto* clone = static_cast<ZdiSpatialPropertyType*>(source->clone());
    if (keepIdentity)
        copyIdentity(*source, *clone);
    clone->clearAttributeTypes();
    records[source->getPersistentID()] = {source, clone};
    if (keepIdentity) {
        for (ZdiAttributeType* type : source->attribute_types())
            if (type != nullptr)
                if (auto* attributeClone = recorded<ZdiAttributeType>(type->getPersistentID()))
                    clone->addAttributeType(attributeClone);
    }
    if (target != nullptr)
        target->addSpatialPropertyType(clone);
    return clone;
}

void TypeRegistryCloneContext::cloneFeatureTypeGroup(ZdiFeatureTypeGroup* source,
                                                     ZdiComposedFeatureTypeGroup*& parent,
                                                     bool keepIdentity,
                                                     ZdiFeatureTypeRegistry* registry)
{
    if (source == nullptr)
        return;
    if (source->type_code() == ZdiSingleFeatureTypeGroup::classCode) {
        auto* single = static_cast<ZdiSingleFeatureTypeGroup*>(source);
        std::unique_ptr<ZdiSingleFeatureTypeGroup> clone(single->clone());
        if (keepIdentity)
            copyIdentity(*single, *clone);
        if (const ZdiFeatureType* type = single->getFeatureType())
            if (auto* typeClone = recorded<ZdiFeatureType>(type->getPersistentID()))
                clone->setFeatureType(typeClone);
        if (parent != nullptr)
            parent->addFeatureTypeGroup(clone.release());
        else if (registry != nullptr)
            registry->setFeatureTypeGroup(clone.release());
        // Otherwise nothing can hold it: it is dropped.
    } else if (source->type_code() == ZdiComposedFeatureTypeGroup::classCode) {
        auto* composed = static_cast<ZdiComposedFeatureTypeGroup*>(source);
        std::unique_ptr<ZdiComposedFeatureTypeGroup> clone(composed->clone());
        clone->clearFeatureTypeGroups();
        if (keepIdentity)
            copyIdentity(*composed, *clone);
        ZdiComposedFeatureTypeGroup* self = clone.get();
        for (ZdiFeatureTypeGroup* sub : composed->feature_type_groups())
            cloneFeatureTypeGroup(sub, self, keepIdentity, nullptr);
        if (parent == nullptr)
            parent = clone.release();
        else
            parent->addFeatureTypeGroup(clone.release());
    }
}
