// Verification of type registries: uniqueness of identifiers and UUIDs, default-type
// links, multiplicities, repeated feature types, attributes of one holder under one name
// or ZOZO name, list element names, repeated code values and attribute types missing
// from the attribute-type registry.
#include <array>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeNesting.h"
#include "DRGdmTyperegistry.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

// featureId takes the persistent identifier of the object concerned, or 0 where the caller names
// none.
void report(ZdiConflictSet* conflicts, std::string text, int level, std::int64_t featureId)
{
    drgdm::addPlainConflict(conflicts, std::move(text), level, 0, featureId);
}

// The names and ZOZO names (the name where there is none) that the attributes of one
// holder, a feature type or a struct, have so far.
struct HolderNames {
    std::set<std::string> names;
    std::set<std::string> zozoNames;
};

// Two attributes of one holder under one name, or one ZOZO name, could not be told apart:
// the catalogue's paths go by name, a ZOZO file's values by ZOZO name. The catalogue's
// reader refuses the second, and the comparison of catalogues finds the name not unique.
void checkUnique(HolderNames& seen, const ZdiAttributeType* type, const std::string& holder,
                 const std::string& inFeature, ZdiConflictSet* conflicts)
{
    // A type without a ZOZO name takes part under its name, so an attribute A without one collides
    // with an attribute B whose ZOZO name is A. A call adds at most one conflict: when the name is
    // repeated, the ZOZO name is not looked at.
    const std::string zozoName = type->getZOZOName().empty() ? type->getName() : type->getZOZOName();
    if (!seen.names.insert(type->getName()).second)
        report(conflicts, "To egenskaper med samme navn" + holder + ": " + type->getName() + inFeature, 1,
               type->getPersistentID());
    else if (!seen.zozoNames.insert(zozoName).second)
        report(conflicts, "To egenskaper med samme Zozo-navn" + holder + ": " + zozoName + inFeature, 1,
               type->getPersistentID());
}

// The ending of the texts about an attribute type that name the feature type it was met in.
std::string inFeatureType(const ZdiFeatureType* featureType)
{
    return " Objekttype = " + featureType->getName() + ".";
}

} // namespace

// Enters the identifier and gives false on a repeat, which has been reported by then. One set
// serves all kinds of objects, so a feature type and an attribute type may not share an identifier
// either.
bool DRGdmTyperegistry::recordId(ZdiPersistentObject* object, std::set<std::int64_t>& seen,
                                 ZdiConflictSet* conflicts)
{
    const std::int64_t id = object->getPersistentID();
    if (seen.insert(id).second)
        return true;
    report(conflicts,
           "Ikke unike ider i objektkatalog, id=" + DRGdmText::decimal(id) + ", type=" + object->type_str(),
           1, id);
    return false;
}

// An empty slot passes. Codes are entered only for a code list without a default type; for one
// that has a default type, just the list's own identifier counts.
bool DRGdmTyperegistry::verifyTypeIds(ZdiAttributeType* type, std::set<std::int64_t>& seen,
                                      ZdiConflictSet* conflicts)
{
    if (type == nullptr)
        return true;
    if (!recordId(type, seen, conflicts))
        return false;
    auto* codeList = drgdm::as<ZdiCodeListAttributeType>(type);
    if (codeList != nullptr && codeList->getDefaultAttributeType() == nullptr) {
        for (int i = 0; i < codeList->numCodeTypes(); ++i) {
            ZdiCodeType* code = codeList->getCodeType(i);
            if (code != nullptr && !recordId(code, seen, conflicts))
                return false;
        }
    }
    return true;
}

// All registries share one set. A repeat ends the loop it is found in, and the && then leaves the
// registries after it unvisited, so the conflicts show where the trouble starts and not every
// repeat there is.
bool DRGdmTyperegistry::verifyPersistentIds(ZdiBase* object, std::set<std::int64_t>& seen,
                                            ZdiConflictSet* conflicts)
{
    if (auto* composed = drgdm::as<ZdiComposedTypeRegistry>(object)) {
        recordId(composed, seen, conflicts);
        return verifyPersistentIds(composed->getFeatureTypeRegistry(), seen, conflicts) &&
               verifyPersistentIds(composed->getAttributeTypeRegistry(), seen, conflicts) &&
               verifyPersistentIds(composed->getSpatialPropertyTypeRegistry(), seen, conflicts);
    }
    if (auto* features = drgdm::as<ZdiFeatureTypeRegistry>(object)) {
        bool types = recordId(features, seen, conflicts);
        for (int i = 0; types && i < features->numFeatureTypes(); ++i) {
            ZdiFeatureType* type = features->getFeatureType(i);
            if (type != nullptr)
                types = recordId(type, seen, conflicts);
        }
        // Worked out before the && so that the groups are checked even when the feature types had
        // a repeat. This branch can therefore add two conflicts.
        const bool groups = verifyGroupIds(features->getFeatureTypeGroup(), seen, conflicts);
        return types && groups;
    }
    if (auto* attributes = drgdm::as<ZdiAttributeTypeRegistry>(object)) {
        if (!recordId(attributes, seen, conflicts))
            return false;
        for (int i = 0; i < attributes->numAttributeTypes(); ++i) {
            if (!verifyTypeIds(attributes->getAttributeType(i), seen, conflicts))
                return false;
        }
        // Default types go into the same set as the attribute types above, so a default type with
        // the identifier of an attribute type is a repeat.
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
            if (!verifyTypeIds(attributes->getDefaultAttributeType(i), seen, conflicts))
                return false;
        }
        return true;
    }
    if (auto* spatials = drgdm::as<ZdiSpatialPropertyTypeRegistry>(object)) {
        if (!recordId(spatials, seen, conflicts))
            return false;
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i) {
            ZdiSpatialPropertyType* type = spatials->getSpatialPropertyType(i);
            if (type != nullptr && !recordId(type, seen, conflicts))
                return false;
        }
        return true;
    }
    return true;
}

// Enters a group's identifier before going into its members. A group that holds itself, directly
// or further down, is then met with a known identifier, which gives false and ends the recursion.
bool DRGdmTyperegistry::verifyGroupIds(ZdiBase* group, std::set<std::int64_t>& seen,
                                       ZdiConflictSet* conflicts)
{
    if (auto* single = drgdm::as<ZdiSingleFeatureTypeGroup>(group))
        return recordId(single, seen, conflicts);
    if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(group)) {
        if (!recordId(composed, seen, conflicts))
            return false;
        for (int i = 0; i < composed->numFeatureTypeGroups(); ++i) {
            if (!verifyGroupIds(composed->getFeatureTypeGroup(i), seen, conflicts))
                return false;
        }
    }
    return true;
}

namespace {

// Collects UUIDs and reports each repeat, without stopping at the first as the identifier check
// does. An object passed twice counts as a repeat of itself, so callers have to pass each object
// once.
class UuidCheck {
public:
    explicit UuidCheck(ZdiConflictSet* conflicts) : conflicts_(conflicts) {}

    void record(ZdiPersistentObject* object)
    {
        if (object == nullptr)
            return;
        if (!seen_.insert(object->getUUID()).second)
            report(conflicts_,
                   "Ikke unike UUIDer i objektkatalog, id=" + DRGdmText::decimal(object->getPersistentID()) +
                       ", type=" + object->type_str(),
                   1, object->getPersistentID());
    }

    void groups(ZdiFeatureTypeGroup* group)
    {
        if (group == nullptr)
            return;
        record(group);
        if (auto* composed = drgdm::as<ZdiComposedFeatureTypeGroup>(group)) {
            for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
                groups(composed->getFeatureTypeGroup(i));
        }
    }

private:
    ZdiConflictSet* conflicts_;
    std::set<ZdiUuid> seen_;
};

} // namespace

// Runs the registry and those of its parts that are present through one UuidCheck, so UUIDs have
// to differ across all kinds of objects. Codes are entered for the code lists among the default
// types; of the other attribute types just the type itself is entered.
void DRGdmTyperegistry::verifyUUIDs(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts)
{
    if (registry == nullptr)
        return;
    UuidCheck check(conflicts);
    check.record(registry);
    if (ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry()) {
        check.record(features);
        for (int i = 0; i < features->numFeatureTypes(); ++i)
            check.record(features->getFeatureType(i));
        check.groups(features->getFeatureTypeGroup());
    }
    if (ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry()) {
        check.record(spatials);
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i)
            check.record(spatials->getSpatialPropertyType(i));
    }
    if (ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry()) {
        check.record(attributes);
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
            ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
            check.record(type);
            if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(type)) {
                for (int k = 0; k < codeList->numCodeTypes(); ++k)
                    check.record(codeList->getCodeType(k));
            }
        }
        for (int i = 0; i < attributes->numAttributeTypes(); ++i)
            check.record(attributes->getAttributeType(i));
    }
}

// Checks the registry and also changes it: links to default types are put in or cleared along the
// way. The order matters, since the attribute types are checked against the identifiers and names
// of the default types, and the feature types' attributes against the identifiers of both. A null
// argument gives false.
bool DRGdmTyperegistry::verifyComposedTypeRegistry(ZdiComposedTypeRegistry* registry, ZdiConflictSet* conflicts)
{
    if (registry == nullptr || conflicts == nullptr)
        return false;
    // Puts the name directly after the message text, at level 0 and without an object identifier.
    auto tableConflict = [conflicts](int id, const std::string& name) {
        report(conflicts, drgdm::formatMessage(id) + name, 0, 0);
    };
    std::set<std::int64_t> seen;
    // The repeated identifiers have been reported one by one in the walk; this message is added
    // once after them, whatever their number.
    if (!verifyPersistentIds(registry, seen, conflicts))
        tableConflict(151, "");
    // Objects without a UUID would all be reported as repeats of the empty one, so a registry
    // whose own UUID is empty is left out.
    if (!has_empty_uuid(*registry))
        verifyUUIDs(registry, conflicts);
    // Taken after the identifier and UUID checks, so their conflicts do not count in the
    // comparison at the end.
    const int before = conflicts->numConflicts();

    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    if (attributes == nullptr)
        return true;
    std::set<std::int64_t> defaultIds;
    // Keeps default types with equal names side by side, so that the search further down can tell
    // one candidate from several.
    std::multimap<std::string, ZdiAttributeType*> defaultsByName;
    for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getDefaultAttributeType(i);
        if (type == nullptr)
            continue;
        if (!defaultIds.insert(type->getPersistentID()).second)
            tableConflict(152, type->getName());
        if (type->getDefaultAttributeType() != nullptr)
            report(conflicts, "Default-typen har selv en default-type: " + type->getName(), 1,
                   type->getPersistentID());
        defaultsByName.emplace(type->getName(), type);
    }

    std::set<std::int64_t> attributeIds;
    // Ties an attribute type to its latest conflict, so that verifyAttributeType can add the
    // feature types it is met in. The pointers are borrowed from the conflict set, and these
    // conflicts have to stay there until the feature types are done.
    std::map<const ZdiAttributeType*, ZdiConflict*> remembered;
    // Takes the last conflict in the set, so it has to be called directly after the report it is
    // meant for. A second call for the same type replaces the first.
    auto remember = [&](const ZdiAttributeType* type) {
        remembered[type] = conflicts->getConflict(conflicts->numConflicts() - 1);
    };
    for (int i = 0; i < attributes->numAttributeTypes(); ++i) {
        ZdiAttributeType* type = attributes->getAttributeType(i);
        if (type == nullptr)
            continue;
        const std::string name = type->getName();
        if (!attributeIds.insert(type->getPersistentID()).second) {
            tableConflict(152, name);
            remember(type);
        }
        // Accepted are 0 to 2 for the smallest and 1 to 10, or -1 for no limit, for the largest,
        // which may not be below the smallest. The tests are independent: 3 and 2 give 154 and
        // 157, while 1 and 0 give 155 and 157.
        const std::int32_t low = type->getMultiplicityMin();
        const std::int32_t high = type->getMultiplicityMax();
        if (low < 0)
            tableConflict(153, name);
        if (low > 2)
            tableConflict(154, name);
        if (high < -1 || high == 0)
            tableConflict(155, name);
        if (high > 10)
            tableConflict(156, name);
        if (high != -1 && high < low)
            tableConflict(157, name);
        if (ZdiAttributeType* defaultType = type->getDefaultAttributeType()) {
            // A default type of another kind is unlinked from the attribute type. defaultType
            // still points to it, so the two checks below are made for it as well.
            if (type->type_code() != defaultType->type_code()) {
                report(conflicts,
                       "Default-typen har en annen type enn egenskapen: " + name + " " + type->type_str() + ", " +
                           defaultType->getName() + " " + defaultType->type_str(),
                       1, 0);
                remember(type);
                type->setDefaultAttributeType(nullptr);
            }
            // The loop over the default types reports such a link but leaves it in place. It is
            // cleared here, so a default type shared by several attribute types gives this
            // conflict once.
            if (defaultType->getDefaultAttributeType() != nullptr) {
                report(conflicts, "Default-typen har selv en default-type: " + defaultType->getName() +
                                      " (default-type for " + name + ")",
                       1, 0);
                defaultType->setDefaultAttributeType(nullptr);
            }
            if (defaultIds.count(defaultType->getPersistentID()) == 0)
                report(conflicts, "Default-typen finnes ikke i egenskapsregisteret: " + name, 1, 0);
        } else if (!drgdm::is<ZdiListAttributeType>(type)) {
            // Looks for a default type by name. Zero has to be tested first, since first points to
            // no candidate then. A single candidate of the same kind is linked in and told at
            // level 0; one of another kind, or several, is only reported, at level 1. Lists never
            // get here and may go without a default type.
            auto [first, last] = defaultsByName.equal_range(name);
            const auto count = std::distance(first, last);
            if (count == 0) {
                report(conflicts, "Default-type mangler, ingen default-type har samme navn: " + name, 1, 0);
            } else if (count == 1 && first->second->type_code() == type->type_code()) {
                type->setDefaultAttributeType(first->second);
                report(conflicts, "Default-type manglet, default-typen med samme navn er satt inn: " + name, 0, 0);
            } else if (count == 1) {
                report(conflicts,
                       "Default-type mangler, default-typen med samme navn har en annen type: " + name + " " +
                           type->type_str() + " " + first->second->type_str(),
                       1, 0);
            } else {
                report(conflicts, "Default-type mangler, flere default-typer har samme navn: " + name, 1, 0);
            }
            remember(type);
        }
    }

    ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();
    if (features == nullptr)
        return true;
    std::set<const ZdiFeatureType*> seenTypes;
    std::set<std::string> seenNames;
    for (int i = 0; i < features->numFeatureTypes(); ++i) {
        ZdiFeatureType* featureType = features->getFeatureType(i);
        if (featureType == nullptr)
            continue;
        // The same object listed twice gives this conflict and the one about names; two objects
        // under one name give only the latter.
        if (!seenTypes.insert(featureType).second)
            report(conflicts, "Equal pointers to FeatureTypes in FeatureTypeRegistry.", 1, 0);
        if (!seenNames.insert(featureType->getName()).second)
            report(conflicts,
                   "Equal names of FeatureTypes in FeatureTypeRegistry. ( " + featureType->getName() + " )", 1, 0);
        // New for each feature type, as names have to be unique within one holder and not across
        // the registry.
        HolderNames names;
        for (int k = 0; k < featureType->numAttributeTypes(); ++k) {
            ZdiAttributeType* type = featureType->getAttributeType(k);
            if (type == nullptr) {
                report(conflicts, "Attribute is NULL : " + featureType->getName(), 1, 0);
                continue;
            }
            checkUnique(names, type, "", inFeatureType(featureType), conflicts);
            // An attribute type is gone through again for each feature type that has it, since the
            // texts say where it was met.
            verifyAttributeType(featureType, type, defaultIds, attributeIds, remembered, conflicts);
        }
        if (featureType->numSpatialTypes() == 0)
            report(conflicts, featureType->getName() + " does not have any spatial types.", 1, 0);
    }
    // Conflicts at level 0 count as well, even the one that tells of a default type put in.
    return conflicts->numConflicts() == before;
}

// Checks one attribute of a feature type with all it holds. The two sets have to be complete when
// this is called, or types would be reported as missing from the registry; they are only read,
// while the conflicts in remembered get longer texts.
void DRGdmTyperegistry::verifyAttributeType(ZdiFeatureType* featureType, ZdiAttributeType* type,
                                            const std::set<std::int64_t>& defaultIds,
                                            const std::set<std::int64_t>& attributeIds,
                                            std::map<const ZdiAttributeType*, ZdiConflict*>& remembered,
                                            ZdiConflictSet* conflicts)
{
    if (featureType == nullptr || type == nullptr)
        return;
    const std::string inFeature = " Feature type = " + featureType->getName() + ".";
    // Depth first without recursion, as deep as the catalogue nests structs: a type is
    // checked on the way down and looked up in the registry on the way back, after what
    // it holds. A level is a struct, or a list inside a list.
    struct Open {
        ZdiAttributeType* type;
        // For a struct the index of the next member, for a list 0 until its element has been
        // handed out. level tells whether closing the entry lowers levels, and names serves the
        // members of a struct.
        int next;
        bool level;
        HolderNames names;
    };
    std::vector<Open> open;
    int levels = 0;
    // Makes the checks due on the way down, then pushes the type. A type at the limit is reported
    // but not pushed, so it is neither opened nor looked up in the registry.
    const auto enter = [&](ZdiAttributeType* current, bool level) {
        const std::string name = current->getName();
        if (level && levels >= drgdm::maxCatalogueNesting) {
            report(conflicts,
                   drgdm::typeNestingText() + ", not verified further: " + name + "." +
                       inFeature,
                   1, current->getPersistentID());
            return;
        }
        const std::int64_t id = current->getPersistentID();
        if (name.empty())
            report(conflicts, "Attribute name missing." + inFeature, 1, id);
        if (auto* list = drgdm::as<ZdiListAttributeType>(current)) {
            if (ZdiAttributeType* element = list->getAttributeType()) {
                // held makes the same test, so an element under another name is reported here and
                // not gone into.
                if (element->getName() != name)
                    report(conflicts,
                           "ListAttribute name and single attribute name is different. List attribute name = " +
                               name + ", Attribute name = " + element->getName() + "." + inFeature,
                           1, id);
            } else {
                report(conflicts,
                       "ListAttribute missing single attribute. List attribute name = " + name + "." + inFeature, 1,
                       id);
            }
        } else if (auto* codeList = drgdm::as<ZdiCodeListAttributeType>(current)) {
            // Values have to be unique within one code list. A repeat is level 0, while the other
            // conflicts of this method are level 1.
            std::set<std::string> values;
            for (int i = 0; i < codeList->numCodeTypes(); ++i) {
                ZdiCodeType* code = codeList->getCodeType(i);
                if (code != nullptr && !values.insert(code->getValue()).second)
                    report(conflicts,
                           "CodeType is not unique. CodeListType name = " + name + ", value = " + code->getValue() +
                               inFeature,
                           0, id);
            }
        }
        open.push_back({current, 0, level, {}});
        levels += level ? 1 : 0;
    };
    // What the type holds that is verified in its turn: a list's element of the same name,
    // a struct's members.
    const auto held = [&](Open& holder) -> ZdiAttributeType* {
        if (auto* list = drgdm::as<ZdiListAttributeType>(holder.type)) {
            // The first call hands out the element and later ones give null, which lets the main
            // loop close the list.
            ZdiAttributeType* element = holder.next++ == 0 ? list->getAttributeType() : nullptr;
            return element != nullptr && element->getName() == list->getName() ? element : nullptr;
        }
        if (auto* structure = drgdm::as<ZdiStructAttributeType>(holder.type)) {
            // Steps over empty slots and keeps its place in holder.next, so the next call goes on
            // after this member. As a member is handed out once, its name is also entered once in
            // the struct's names.
            while (holder.next < structure->numAttributeTypes()) {
                if (ZdiAttributeType* member = structure->getAttributeType(holder.next++)) {
                    checkUnique(holder.names, member, " i " + structure->getName(), inFeatureType(featureType),
                                conflicts);
                    return member;
                }
            }
        }
        return nullptr;
    };
    // A struct at the top is level 1, a list there is none. If S holds a list whose elements are S
    // again, levels runs 1, 1, 2, 2 and so on up to the limit. A type that holds itself always
    // gets there, as such a ring contains a struct or a list directly in a list.
    enter(type, drgdm::is<ZdiStructAttributeType>(type));
    while (!open.empty()) {
        const bool inList = drgdm::is<ZdiListAttributeType>(open.back().type);
        // held has returned before enter pushes, so its reference to the top is no longer in use
        // if the vector moves. inList is read first because the top is another type after the
        // push.
        if (ZdiAttributeType* next = held(open.back())) {
            enter(next, drgdm::is<ZdiStructAttributeType>(next) || (inList && drgdm::is<ZdiListAttributeType>(next)));
            continue;
        }
        // Copied because the pop destroys the entry. All that the type holds is finished here, so
        // in the conflicts about the registry inner types come before the types around them.
        const Open done = open.back();
        open.pop_back();
        levels -= done.level ? 1 : 0;
        const std::int64_t id = done.type->getPersistentID();
        const std::string name = done.type->getName();
        // Goes by identifier and not by pointer, so a separate object with a registered identifier
        // counts as present.
        if (attributeIds.count(id) == 0) {
            if (defaultIds.count(id) > 0)
                report(conflicts, "Attribute missing in attribute type registry ( exists in default. ): " + name, 1, id);
            else
                report(conflicts, "Attribute missing in attribute type registry : " + name, 1, id);
        }
        // The text grows by one ending each time the type is met: used once each in the feature
        // types Road and River, it ends in Objekttype = Road. Objekttype = River.
        if (auto it = remembered.find(done.type); it != remembered.end() && it->second != nullptr)
            it->second->setDescription(it->second->getDescription() + inFeatureType(featureType));
    }
}
