/*
 * Completes a target composed type registry from a source one: it supplies missing sub-registries,
 * copies default attribute types and binds the target's feature type groups to feature types
 * registered in the target. cloneComposedTypeRegistry runs the steps in a fixed order. Walks with
 * two action classes first collect the feature names in the target's groups and then the ids of
 * the defaults those features use in the source. Defaults are copied next and recorded in
 * defaultClones, and feature types are bound last, because their attribute copies look up their
 * defaults there.
 */
#include "DRGdmTyperegistry.h"

#include <memory>
#include <string_view>
#include <vector>

#include "TypeIdentity.h"
#include "TypeRegistryLookup.h"
#include "ZdiAttributeType.h"
#include "ZdiAttributeTypeGraph.h"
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
    // The first character decides: "yes", "1" and "true" count as yes, "on" and " yes" as no. The
    // empty check comes first because front() needs a character.
    return !value.empty() && std::string_view("YyJj1TtSs").find(value.front()) != std::string_view::npos;
}

} // namespace

DRGdmTypeRegistryIDAction::~DRGdmTypeRegistryIDAction() = default;

void DRGdmTypeRegistryIDAction::onCodeType(ZdiCodeType*) {}

void DRGdmTypeRegistryIDAction::onFeatureTypeGroup(ZdiFeatureTypeGroup*) {}

void DRGdmTypeRegistryIDAction::onTypeRegistry(ZdiTypeRegistry*) {}

// The result tells walkType whether to enter the type's attributes. It is heeded for feature types
// and ignored for the other kinds.
bool DRGdmTypeRegistryIDAction::onType(ZdiType*)
{
    return true;
}

DRGdmTypeRegistryGetFeatureNames::~DRGdmTypeRegistryGetFeatureNames() = default;

void DRGdmTypeRegistryGetFeatureNames::onFeatureTypeGroup(ZdiFeatureTypeGroup* group)
{
    // A composed group adds no name of its own; the walker reaches the single groups below it and
    // calls this for each. The code check also makes the static cast below valid.
    if (group == nullptr || group->type_code() != ZdiSingleFeatureTypeGroup::classCode)
        return;
    const ZdiFeatureType* type = static_cast<ZdiSingleFeatureTypeGroup*>(group)->getFeatureType();
    // A group with no feature type bound to it yet is known by its own name.
    names.insert(type != nullptr ? type->getName() : group->getName());
}

DRGdmTypeRegistryGetIDs::~DRGdmTypeRegistryGetIDs() = default;

bool DRGdmTypeRegistryGetIDs::onType(ZdiType* type)
{
    // Refusing a feature type keeps the walk out of its attributes, so ids are gathered just from
    // features whose names were put in beforehand.
    if (const auto* featureType = dynamic_cast<ZdiFeatureType*>(type))
        return names.count(featureType->getName()) != 0;
    // The id recorded is that of the default the attribute refers to, not that of the attribute
    // itself. Attributes inside lists and structs count too, since the walker goes down into them.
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
    // The test lets start equal the size, so empty options or a closing ';' give one last empty
    // piece, which holds no '=' and is skipped. The next start is size + 1 and ends the loop.
    while (start <= options.size()) {
        std::size_t end = options.find(';', start);
        if (end == std::string::npos)
            end = options.size();
        const std::string_view line(options.data() + start, end - start);
        const std::size_t equals = line.find('=');
        // An option with nothing after its '=' is ignored and leaves the setting as it was, which
        // differs from a value that reads as no.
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

// Finds out by casts what kind of registry it was given and visits its content. A null part of a
// composed registry ends at the first test, so the parts need no checks of their own, and an
// object of another kind is passed over.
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
        // The lists are copied before they are walked, here and below, so an action that changes a
        // registry does not disturb the loop.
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
        // The registry is reported but its spatial types are not visited one by one.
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
    // The group is reported before its subgroups, and the subgroups in their order.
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
    // Depth first with a stack of its own, so that a chain of any depth ends. A type met
    // again inside itself (a struct that holds itself) is not entered again.
    struct Open {
        // One type on the way down: inner holds its own copy of the types to visit below it, and
        // next is the index of the one to take next.
        ZdiType* type;
        std::vector<ZdiType*> inner;
        std::size_t next;
    };
    std::vector<Open> path;
    const auto enter = [&](ZdiType* current) {
        // walking holds the types on the current path and no others. A struct A that holds B, B
        // and A reports A, B and B: the second B is entered because the first has been left, while
        // the inner A is still open and is skipped.
        if (current == nullptr || !walking.insert(current).second)
            return;
        std::vector<ZdiType*> inner;
        if (auto* list = dynamic_cast<ZdiListAttributeType*>(current)) {
            action.onType(list);
            // A list without an element type puts a null here, which enter ignores.
            inner.push_back(list->getAttributeType());
        } else if (auto* structType = dynamic_cast<ZdiStructAttributeType*>(current)) {
            action.onType(structType);
            inner.assign(structType->attribute_types().begin(), structType->attribute_types().end());
        } else if (auto* codeList = dynamic_cast<ZdiCodeListAttributeType*>(current)) {
            action.onType(codeList);
            for (int i = 0, n = codeList->numCodeTypes(); i < n; ++i)
                action.onCodeType(codeList->getCodeType(static_cast<std::uint32_t>(i)));
        } else if (auto* featureType = dynamic_cast<ZdiFeatureType*>(current)) {
            // A refused feature type still gets a frame below, with nothing in it, so it is taken
            // off the path in the same way as the others.
            if (action.onType(featureType))
                inner.assign(featureType->attribute_types().begin(), featureType->attribute_types().end());
        } else {
            action.onType(current);
        }
        // Leaf types are pushed as well, because taking a frame off is what removes a type from
        // walking.
        path.push_back({current, std::move(inner), 0});
    };
    enter(type);
    while (!path.empty()) {
        Open& top = path.back();
        if (top.next == top.inner.size()) {
            // Erased on leaving, so that the same type can be visited again elsewhere in the
            // graph.
            walking.erase(top.type);
            path.pop_back();
            continue;
        }
        // enter may grow the path: the frame is done with before it is called.
        ZdiType* next = top.inner[top.next++];
        enter(next);
    }
}

ZdiConflictSet* DRGdmTyperegistry::cloneComposedTypeRegistry(const std::string& options,
                                                             ZdiComposedTypeRegistry* target,
                                                             ZdiComposedTypeRegistry* source)
{
    // Without both registries there is nothing to do and the result is null. Otherwise the caller
    // owns the returned set.
    if (target == nullptr || source == nullptr)
        return nullptr;
    // Empty options keep the settings the object already has.
    if (!options.empty())
        parseOptions(options);
    // Held by a smart pointer until the end, so that an exception in one of the steps does not
    // leak it.
    auto conflicts = std::make_unique<ZdiConflictSet>();

    // Parts the target already has are kept; just the missing ones are supplied. If the source has
    // no spatial registry either, the target's is set to null.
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

    // Worked out before anything is copied, from the target's group names and the source's feature
    // types.
    const std::set<std::int64_t> needed = neededDefaultTypeIds(target, source);
    copyDefaultAttributeTypes(target, source, needed);
    // Has to follow the copying of the defaults: an attribute copied here gets the clone of its
    // default if there is one by now, and null if not.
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
    // Takes two walks: this one gathers the names used by the target's groups, the one below goes
    // through the source's features of those names. If a group "Road" matches a source feature
    // with an attribute whose default has id 17, the result is {17}.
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
        // A default the target already has under the same name wins, and the source's is not
        // copied.
        if (type == nullptr || present.count(type->getName()) != 0)
            continue;
        // With copyAllDefaultTypes set the needed ids make no difference; otherwise a default no
        // wanted feature refers to stays behind.
        if (copyAllDefaultTypes || needed.count(type->getPersistentID()) != 0)
            copyAttributeType(type, true, targetAttributes);
    }
}

ZdiAttributeType* DRGdmTyperegistry::copyAttributeType(ZdiAttributeType* source, bool defaultMode,
                                                       ZdiAttributeTypeRegistry* registry)
{
    // Each copy is registered before the copies it holds, as a recursive copy would
    // register them. A struct met again below itself gets its copy under way; a type held
    // twice is copied twice, except that the default mode takes the copy of a default made
    // before.
    ZdiAttributeTypeCopySteps steps;
    // Makes the copy of one type without its members; copyAttributeTypeGraph calls the steps and
    // puts the graph together.
    steps.make = [this, registry, defaultMode](const ZdiAttributeType& type) -> ZdiAttributeType* {
        std::unique_ptr<ZdiAttributeType> owned(static_cast<ZdiAttributeType*>(type.clone()));
        ZdiAttributeType* copy = owned.get();
        // The copy takes over the identity of its source.
        copyIdentity(type, *copy);
        // A registry takes ownership here. Without one, owned keeps the copy until the end of the
        // step, so an exception in between does not leak it.
        if (registry != nullptr) {
            if (defaultMode)
                registry->addDefaultAttributeType(owned.release());
            else
                registry->addAttributeType(owned.release());
        }
        if (const ZdiAttributeType* def = type.getDefaultAttributeType()) {
            // The link must lead to the target's own clone and not to the source's default. For a
            // default with id 17 the clone stored under 17 is used, and null if none was made.
            const auto it = defaultClones.find(def->getPersistentID());
            copy->setDefaultAttributeType(it != defaultClones.end() ? it->second : nullptr);
        }
        // A struct is emptied after cloning, so that it ends up holding the copies of its members
        // and not what clone gave it.
        if (copy->type_code() == ZdiStructAttributeType::classCode)
            static_cast<ZdiStructAttributeType*>(copy)->clearAttributeTypes();
        // Without a registry the copy is the caller's.
        owned.release();
        return copy;
    };
    // Outside the default mode known and finish stay unset, so no copy is looked up in or added to
    // defaultClones as a result.
    if (defaultMode) {
        steps.known = [this](const ZdiAttributeType& type) -> ZdiAttributeType* {
            const auto it = defaultClones.find(type.getPersistentID());
            return it != defaultClones.end() ? it->second : nullptr;
        };
        steps.finish = [this](const ZdiAttributeType& type, ZdiAttributeType& copy) {
            // Recorded under the source's id, the key by which make and known look for it.
            defaultClones[type.getPersistentID()] = &copy;
            return &copy;
        };
    }
    return copyAttributeTypeGraph(source, steps);
}

void DRGdmTyperegistry::bindFeatureTypes(ZdiFeatureTypeGroup* group, ZdiComposedTypeRegistry* target)
{
    if (group == nullptr)
        return;
    if (group->type_code() == ZdiSingleFeatureTypeGroup::classCode) {
        auto* single = static_cast<ZdiSingleFeatureTypeGroup*>(group);
        // The type bound to the group so far serves as the pattern and is replaced by the target's
        // type of that name. A group without a type stays without one.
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
    // A type of the same name is returned as it stands, without comparing its attributes. Two
    // groups that name the same feature therefore share one type.
    for (ZdiFeatureType* type : features->feature_types())
        if (type != nullptr && type->getName() == source->getName())
            return type;

    auto* created = new ZdiFeatureType(source->getName(), source->getDescription(), source->isMeta(),
                                       source->getBuild());
    // Registered before it is filled, so it already has an owner while its attributes are copied.
    features->addFeatureType(created);
    if (ZdiAttributeTypeRegistry* attributes = target->getAttributeTypeRegistry()) {
        const std::vector<ZdiAttributeType*> types = source->attribute_types();
        // The copies are registered as ordinary attribute types, not as defaults, and a type that
        // yields no copy is left out.
        for (ZdiAttributeType* type : types)
            if (ZdiAttributeType* copy = copyAttributeType(type, false, attributes))
                created->addAttributeType(copy);
    }
    if (ZdiSpatialPropertyTypeRegistry* spatials = target->getSpatialPropertyTypeRegistry()) {
        for (const ZdiSpatialPropertyType* spatial : source->spatial_types()) {
            if (spatial == nullptr)
                continue;
            // Spatial types are not copied: the feature refers to the first one of that name in
            // the target's registry, and a name not found there is left out.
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
