// The walk over a type registry with visiting actions, the cloning of composed type
// registries and the filling of empty ZOZO names.
#include "DRGdmTyperegistry.h"

#include <utility>
#include <vector>

#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegistryActions.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

// Walks type registries for visiting actions, and builds on that walk to complete one composed
// registry from another. A clone call turns its option text into member flags, creates the
// sub-registries the destination lacks, and then copies either what the destination's feature type
// group refers to or, without groups on both sides, everything. Default attribute types go first,
// because copying them fills the map from source identifiers to destination types that later
// attribute copies read for their default links. Flags and map are not reset between calls. The
// walk shares its open-call counter and its set of entered types across nested calls. Filling
// empty ZOZO names is a separate pass.
DRGdmTyperegistry::DRGdmTyperegistry() = default;

DRGdmTyperegistry::~DRGdmTyperegistry() = default;

namespace {

// Counts an open walk call for the life of the object; the outermost one starts a walk.
class WalkCall {
public:
    WalkCall(int& walks, std::unordered_set<const ZdiBase*>& entered) : walks_(walks)
    {
        // Only the step from 0 to 1 clears the set. Walking a composed registry raises the count
        // to 1, its feature registry to 2 and a type in it to 3, so all of them share one set.
        // Pointers left from a finished walk stay until the next one starts, and are only
        // compared, not followed.
        if (walks_++ == 0)
            entered.clear();
    }
    // A copy would lower the counter a second time, and a walk still open would then look
    // finished.
    WalkCall(const WalkCall&) = delete;
    WalkCall& operator=(const WalkCall&) = delete;
    // Runs on every way out, early return or exception included, so that the counter is back at 0
    // when the outermost call ends.
    ~WalkCall() { --walks_; }

private:
    int& walks_;
};

} // namespace

void DRGdmTyperegistry::iterateTypeRegistry(ZdiBase* object, DRGdmTypeRegistryIDAction* action)
{
    if (object == nullptr || action == nullptr)
        return;
    // Opened before the recursion below, so that the sub-registries of a composed registry and the
    // types in them count as one walk. An action that calls back into this object while visiting
    // also joins it.
    const WalkCall call(walks_, entered_);
    if (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(object)) {
        action->visitTypeRegistry(composed);
        // A missing sub-registry is null and ends at the check at the top of the call, so a partly
        // filled composed registry can be walked.
        iterateTypeRegistry(composed->getFeatureTypeRegistry(), action);
        iterateTypeRegistry(composed->getAttributeTypeRegistry(), action);
        iterateTypeRegistry(composed->getSpatialPropertyTypeRegistry(), action);
    } else if (auto* features = drgdm::as<ZdiFeatureTypeRegistry>(object)) {
        action->visitTypeRegistry(features);
        for (int i = 0; i < features->numFeatureTypes(); ++i)
            iterateType(features->getFeatureType(i), action);
        // Groups come after all feature types of the registry, so an action that collects from
        // types has seen them before the first group.
        iterateFeatureTypeGroup(features->getFeatureTypeGroup(), action);
    } else if (auto* attributes = drgdm::as<ZdiAttributeTypeRegistry>(object)) {
        // Unlike the other registry kinds, an attribute type registry is not itself reported to
        // the action; only its entries are, ordinary ones before defaults.
        for (int i = 0; i < attributes->numAttributeTypes(); ++i)
            iterateType(attributes->getAttributeType(i), action);
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i)
            iterateType(attributes->getDefaultAttributeType(i), action);
    } else if (auto* spatials = drgdm::as<ZdiSpatialPropertyTypeRegistry>(object)) {
        action->visitTypeRegistry(spatials);
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i)
            iterateType(spatials->getSpatialPropertyType(i), action);
    } else if (drgdm::is<ZdiSingleFeatureTypeGroup>(object) || drgdm::is<ZdiComposedFeatureTypeGroup>(object)) {
        iterateFeatureTypeGroup(object, action);
    }
}

void DRGdmTyperegistry::iterateType(ZdiBase* type, DRGdmTypeRegistryIDAction* action)
{
    if (type == nullptr || action == nullptr)
        return;
    const WalkCall call(walks_, entered_);
    // Depth first, the types inside a type before the next: each is pushed in reverse.
    std::vector<ZdiBase*> pending{type};
    // True the first time an object is met in this walk. The set limits descending, not visiting:
    // a struct reached by two paths is passed to the action twice, but its members are pushed
    // once. Actions must therefore tolerate repeated visits.
    const auto enter = [this](ZdiBase* object) { return entered_.insert(object).second; };
    while (!pending.empty()) {
        ZdiBase* current = pending.back();
        pending.pop_back();
        if (current == nullptr)
            continue;
        if (auto* featureType = drgdm::as<ZdiFeatureType>(current)) {
            // The action's answer decides whether the attribute types are walked. On false the
            // right side is not evaluated, so the feature type is not marked as entered and a
            // later meeting can still open it.
            if (!action->visitType(featureType) || !enter(featureType))
                continue;
            // With three attribute types i takes 2, 1, 0, so number 0 ends on top of the stack and
            // is handled next, together with all it contains, before number 1. A count of 0 pushes
            // nothing.
            for (int i = featureType->numAttributeTypes(); i-- > 0;)
                pending.push_back(featureType->getAttributeType(i));
        } else if (auto* list = drgdm::as<ZdiListAttributeType>(current)) {
            action->visitType(list);
            if (enter(list))
                pending.push_back(list->getAttributeType());
        } else if (auto* structure = drgdm::as<ZdiStructAttributeType>(current)) {
            action->visitType(structure);
            if (!enter(structure))
                continue;
            for (int i = structure->numAttributeTypes(); i-- > 0;)
                pending.push_back(structure->getAttributeType(i));
        } else if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(current)) {
            action->visitType(codeList);
            if (!enter(codeList))
                continue;
            // Codes are handed over directly rather than pushed, since nothing is walked below
            // them.
            for (int i = 0; i < codeList->numCodeTypes(); ++i)
                action->visitCodeType(codeList->getCodeType(i));
        } else if (auto* persistent = dynamic_cast<ZdiPersistentObject*>(current)) {
            // Whatever matches none of the kinds above is a leaf: it is visited and not opened. An
            // object that is not a persistent object is passed over silently.
            action->visitType(persistent);
        }
    }
}

// Recurses directly and opens no walk call. Groups are not recorded in the entered set, so a group
// reachable by two paths is visited twice.
void DRGdmTyperegistry::iterateFeatureTypeGroup(ZdiBase* group, DRGdmTypeRegistryIDAction* action)
{
    if (group == nullptr || action == nullptr)
        return;
    if (auto* single = drgdm::as<ZdiSingleFeatureTypeGroup>(group)) {
        action->visitFeatureTypeGroup(single);
    } else if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(group)) {
        action->visitFeatureTypeGroup(composed);
        for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
            iterateFeatureTypeGroup(composed->getFeatureTypeGroup(i), action);
    }
}

// Sets the member flags from entries of the form key=value; flags that are not mentioned keep
// their value, and a repeated key takes its last one. Unknown keys are ignored. Blanks are not
// trimmed, so one after a ";" becomes part of the key.
void DRGdmTyperegistry::parseOptions(const std::string& options)
{
    std::size_t start = 0;
    while (start < options.size()) {
        std::size_t end = options.find(';', start);
        if (end == std::string::npos)
            end = options.size();
        const std::string entry = options.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = entry.find('=');
        // Skips entries without "=" and entries that end at it, which also guarantees that the
        // character read after "=" exists.
        if (equals == std::string::npos || equals + 1 == entry.size())
            continue;
        const std::string key = entry.substr(0, equals);
        // Only the first character of the value counts. In "CopyRoleTypes=yes" the "=" is at 13
        // and the character at 14 is "y", which gives true; "on" starts with "o" and gives false.
        const bool value = std::string("YyJj1TtSs").find(entry[equals + 1]) != std::string::npos;
        if (DRGdmText::equalNoCaseAscii(key, "CopyRoleTypes"))
            copyRoleTypes = value;
        else if (DRGdmText::equalNoCaseAscii(key, "CopyAllDefaultTypes"))
            copyAllDefaultTypes = value;
        else if (DRGdmText::equalNoCaseAscii(key, "SetPersistentIdNegative"))
            setIdNegative = value;
    }
}

ZdiConflictSet* DRGdmTyperegistry::cloneComposedTypeRegistry(std::string options,
                                                             ZdiComposedTypeRegistry* destination,
                                                             ZdiComposedTypeRegistry* source)
{
    if (destination == nullptr || source == nullptr)
        return nullptr;
    parseOptions(options);
    auto* conflicts = new ZdiConflictSet;

    // Must be in place before any feature type is copied, because copyFeatureType looks up spatial
    // types by name in the destination. An existing spatial registry is kept as it is, not merged.
    if (destination->getSpatialPropertyTypeRegistry() == nullptr &&
        source->getSpatialPropertyTypeRegistry() != nullptr)
        destination->setSpatialPropertyTypeRegistry(source->getSpatialPropertyTypeRegistry()->clone());
    if (destination->getFeatureTypeRegistry() == nullptr)
        destination->setFeatureTypeRegistry(
            new ZdiFeatureTypeRegistry(source->getName(), source->getMajor(), source->getMinor(), nullptr));
    if (destination->getAttributeTypeRegistry() == nullptr)
        destination->setAttributeTypeRegistry(
            new ZdiAttributeTypeRegistry(source->getName(), source->getMajor(), source->getMinor()));

    // A group in the destination acts as the selection of what to copy. Without one, everything is
    // copied, but only if the source has a feature registry that has no group either; otherwise no
    // types are copied.
    ZdiFeatureTypeGroup* root = destination->getFeatureTypeRegistry()->getFeatureTypeGroup();
    if (root != nullptr) {
        // Has to run before the group is resolved: it leaves out feature types the destination
        // already holds, and resolving adds the selected ones there, which would make them all
        // look present.
        const std::set<std::int64_t> needed = collectNeededDefaultTypeIds(source, destination);
        copyDefaultAttributeTypes(source, destination, needed);
        resolveFeatureTypeGroup(root, destination);
    } else if (source->getFeatureTypeRegistry() != nullptr &&
               source->getFeatureTypeRegistry()->getFeatureTypeGroup() == nullptr) {
        copyAllFeatureTypes(source, destination);
    }
    // Comes last so that the walk also reaches the types added above.
    if (setIdNegative) {
        DRGdmTypeRegistrySetIDNegative renumber;
        iterateTypeRegistry(destination, &renumber);
    }
    return conflicts;
}

// Works from names to identifiers: feature type names in the destination's group, optionally
// widened by roles, minus those already present, then the names collected from those feature types
// in the source, and finally the identifiers of source defaults bearing such a name. The result is
// empty if the source has no feature or attribute registry.
std::set<std::int64_t> DRGdmTyperegistry::collectNeededDefaultTypeIds(ZdiComposedTypeRegistry* source,
                                                                      ZdiComposedTypeRegistry* destination)
{
    DRGdmTypeRegistryGetFeatureNames featureNames;
    iterateFeatureTypeGroup(destination->getFeatureTypeRegistry()->getFeatureTypeGroup(), &featureNames);
    std::set<std::string> selected = featureNames.getNames();
    if (copyRoleTypes) {
        DRGdmTypeRegistryGetFeaturesInRoles roles;
        roles.setNames(selected);
        // Walks the source, not the destination, because the types that roles lead to may not have
        // been copied yet.
        iterateTypeRegistry(source, &roles);
        selected = roles.getNames();
    }
    ZdiFeatureTypeRegistry* present = destination->getFeatureTypeRegistry();
    for (int i = 0; i < present->numFeatureTypes(); ++i) {
        // A feature type already in the destination is not copied again, so it must not call for
        // defaults either.
        if (ZdiFeatureType* type = present->getFeatureType(i))
            selected.erase(type->getName());
    }
    std::set<std::int64_t> needed;
    ZdiAttributeTypeRegistry* attributes = source->getAttributeTypeRegistry();
    if (source->getFeatureTypeRegistry() == nullptr || attributes == nullptr)
        return needed;
    DRGdmTypeRegistryGetNames names;
    names.setFeatureTypeFilter(selected);
    iterateTypeRegistry(source->getFeatureTypeRegistry(), &names);
    const std::set<std::string> used = names.getNames();
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        // The match is by name alone, so several defaults with the same name are all taken,
        // whatever their kind.
        if (type != nullptr && used.count(type->getName()) > 0)
            needed.insert(type->getPersistentID());
    }
    return needed;
}

void DRGdmTyperegistry::copyDefaultAttributeTypes(ZdiComposedTypeRegistry* source,
                                                  ZdiComposedTypeRegistry* destination,
                                                  const std::set<std::int64_t>& needed)
{
    ZdiAttributeTypeRegistry* from = source->getAttributeTypeRegistry();
    ZdiAttributeTypeRegistry* to = destination->getAttributeTypeRegistry();
    if (from == nullptr || to == nullptr)
        return;
    // Name and type text together identify a default, so two defaults of one name but different
    // kinds stay apart. For equal pairs emplace keeps the first.
    std::map<std::pair<std::string, std::string>, ZdiAttributeType*> index;
    for (int i = 0; i < to->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = to->getDefaultAttributeType(i);
        if (type != nullptr)
            index.emplace(std::make_pair(type->getName(), type->type_str()), type);
    }
    // Links every source default that has a counterpart to it before anything is cloned. In a
    // single pass, a clone made early could not find the counterpart of a default listed later,
    // and its default link would become null.
    for (int i = 0; i < from->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = from->getDefaultAttributeType(i);
        if (type == nullptr)
            continue;
        auto it = index.find(std::make_pair(type->getName(), type->type_str()));
        if (it != index.end())
            copiedDefaultTypes.emplace(type->getPersistentID(), it->second);
    }
    for (int i = 0; i < from->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = from->getDefaultAttributeType(i);
        if (type == nullptr || index.count(std::make_pair(type->getName(), type->type_str())) > 0)
            continue;
        // The index is not extended by new copies. A default already copied as part of an earlier
        // one is caught in cloneAttributeType instead, through its identifier.
        if (copyAllDefaultTypes || needed.count(type->getPersistentID()) > 0)
            cloneAttributeType(true, type, to);
    }
}

ZdiAttributeType* DRGdmTyperegistry::cloneAttributeType(bool defaultMode, ZdiAttributeType* model,
                                                        ZdiAttributeTypeRegistry* target)
{
    if (model == nullptr || target == nullptr)
        return nullptr;
    // A copy is registered before the copies it holds, as a recursive copy would register
    // them. A type met again within one copy is not copied again but shared, so that a
    // struct that holds itself, directly or deeper, is copied as one that holds itself,
    // and a nest of structs each holding the next twice stays as small as its source; the
    // default mode also shares the defaults copied before.
    ZdiAttributeTypeCopySteps steps;
    steps.copyOnce = true;
    // Makes the copy of a single type and registers it in the target, in the default or the
    // ordinary list depending on the mode.
    steps.make = [this, target, defaultMode](const ZdiAttributeType& type) -> ZdiAttributeType* {
        auto* copy = static_cast<ZdiAttributeType*>(type.clone());
        if (defaultMode)
            target->addDefaultAttributeType(copy);
        else
            target->addAttributeType(copy);
        // The default link is redirected to the destination's type. If that default has no entry
        // in the map at this moment, the link becomes null rather than leading back into the
        // source registry.
        if (ZdiAttributeType* modelDefault = type.getDefaultAttributeType()) {
            auto it = copiedDefaultTypes.find(modelDefault->getPersistentID());
            copy->setDefaultAttributeType(it != copiedDefaultTypes.end() ? it->second : nullptr);
        }
        // Empties the cloned struct so that members brought along by clone() do not remain beside
        // the copied ones.
        if (auto* structure = drgdm::as<ZdiStructAttributeType>(copy))
            structure->clearAttributeTypes();
        return copy;
    };
    // Only default mode looks in the map and adds to it. In ordinary mode sharing ends with the
    // call: two feature types using the same attribute type each get their own copy. The
    // identifier is the key, so source defaults must have distinct ones to be kept apart.
    if (defaultMode) {
        steps.known = [this](const ZdiAttributeType& type) -> ZdiAttributeType* {
            auto it = copiedDefaultTypes.find(type.getPersistentID());
            return it != copiedDefaultTypes.end() ? it->second : nullptr;
        };
        steps.finish = [this](const ZdiAttributeType& type, ZdiAttributeType& copy) {
            copiedDefaultTypes[type.getPersistentID()] = &copy;
            return &copy;
        };
    }
    return copyAttributeTypeGraph(model, steps);
}

// Adds without looking for an existing type of that name; callers check first. The destination
// must already have a feature type registry, which cloneComposedTypeRegistry ensures.
ZdiFeatureType* DRGdmTyperegistry::copyFeatureType(ZdiFeatureType* source, ZdiComposedTypeRegistry* destination)
{
    auto* type = new ZdiFeatureType(source->getName(), source->getDescription(), source->isMeta(),
                                    source->getBuild());
    destination->getFeatureTypeRegistry()->addFeatureType(type);
    if (ZdiAttributeTypeRegistry* attributes = destination->getAttributeTypeRegistry()) {
        for (int i = 0; i < source->numAttributeTypes(); ++i) {
            ZdiAttributeType* model = source->getAttributeType(i);
            if (model == nullptr)
                continue;
            // The copy, its default link, and its element or members, in the ordinary mode.
            type->addAttributeType(cloneAttributeType(false, model, attributes));
        }
    }
    if (ZdiSpatialPropertyTypeRegistry* spatials = destination->getSpatialPropertyTypeRegistry()) {
        for (int i = 0; i < source->numSpatialTypes(); ++i) {
            ZdiSpatialPropertyType* wanted = source->getSpatialType(i);
            if (wanted == nullptr)
                continue;
            for (int k = 0; k < spatials->numSpatialPropertyTypes(); ++k) {
                ZdiSpatialPropertyType* candidate = spatials->getSpatialPropertyType(k);
                // Spatial types are shared with the destination's registry, not copied. The first
                // one of the same name is used, and a spatial type without a counterpart is left
                // out of the new feature type.
                if (candidate != nullptr && candidate->getName() == wanted->getName()) {
                    type->addSpatialType(candidate);
                    break;
                }
            }
        }
    }
    return type;
}

// Makes each single group point to a feature type of the destination's own registry. If two groups
// name the same missing type, the first causes the copy, which is registered at once, and the
// second finds it by name.
void DRGdmTyperegistry::resolveFeatureTypeGroup(ZdiFeatureTypeGroup* group, ZdiComposedTypeRegistry* destination)
{
    if (auto* single = drgdm::as<ZdiSingleFeatureTypeGroup>(group)) {
        ZdiFeatureType* wanted = single->getFeatureType();
        if (wanted == nullptr)
            return;
        ZdiFeatureTypeRegistry* features = destination->getFeatureTypeRegistry();
        for (int i = 0; i < features->numFeatureTypes(); ++i) {
            ZdiFeatureType* type = features->getFeatureType(i);
            if (type != nullptr && type->getName() == wanted->getName()) {
                single->setFeatureType(type);
                return;
            }
        }
        single->setFeatureType(copyFeatureType(wanted, destination));
    } else if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(group)) {
        for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
            resolveFeatureTypeGroup(composed->getFeatureTypeGroup(i), destination);
    }
}

void DRGdmTyperegistry::copyAllFeatureTypes(ZdiComposedTypeRegistry* source, ZdiComposedTypeRegistry* destination)
{
    // Overrides the option, even "CopyAllDefaultTypes=0", which is why the set of needed
    // identifiers can be empty in the next call.
    copyAllDefaultTypes = true;
    copyDefaultAttributeTypes(source, destination, {});
    ZdiFeatureTypeRegistry* from = source->getFeatureTypeRegistry();
    ZdiFeatureTypeRegistry* to = destination->getFeatureTypeRegistry();
    // The names the destination holds, those copied here included.
    std::set<std::string> present;
    for (int k = 0; k < to->numFeatureTypes(); ++k)
        if (ZdiFeatureType* type = to->getFeatureType(k))
            present.insert(type->getName());
    for (int i = 0; i < from->numFeatureTypes(); ++i) {
        ZdiFeatureType* type = from->getFeatureType(i);
        // The insertion is also the test: it fails for a name the destination had and for one
        // repeated in the source, so the first type of each name wins.
        if (type != nullptr && present.insert(type->getName()).second)
            copyFeatureType(type, destination);
    }
}

// Answers whether there was an attribute type registry to work on, not whether a name changed. It
// handles the registry's direct entries and does not descend into structs or lists. Names already
// set are kept, so a second run changes nothing.
bool DRGdmTyperegistry::setZozoNames(ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr || registry->getAttributeTypeRegistry() == nullptr)
        return false;
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    for (int i = 0; i < attributes->numAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getAttributeType(i);
        if (type != nullptr && type->getZOZOName().empty())
            type->setZOZOName(type->getName());
    }
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        if (type != nullptr && type->getZOZOName().empty())
            type->setZOZOName(type->getName());
    }
    return true;
}
