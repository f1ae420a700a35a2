// Attribute type lists: the attribute paths of one or more feature types with their
// attribute types, the names the system computes itself, and the primitive attribute
// types common to several feature types with their constraints combined.
#include <algorithm>

#include "DRGdmAttribute.h"
#include "DRGdmEquality.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmType.h"
#include "DRGdmTypeNesting.h"
#include "ZdiConstraintNode.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

// The three name lists behind getInternalAttributeTypes. The first two keep the order written
// here, and the third is their sorted union. Names with \xD8 hold that letter as one byte, so the
// same name in UTF-8 does not compare equal.
struct InternalAttributeTypes {
    std::vector<std::string> computedNames;
    std::vector<std::string> systemNames;
    std::vector<std::string> allNames;

    InternalAttributeTypes()
        : computedNames{"MASKINDATO", "POSTNUMMER", "SKRIVEBESKYTTET", "UTE-FOR-OPPDATERING",
                        "DBA", "OBJEKTKATALOGNAVN", "OPPDATERINGSDATO", "TIDSPUNKT-ENDRET",
                        "MINUTTER-SIDEN-ENDRET", "AREAL", "LENGDE", "ANTALL-PUNKTER",
                        "ANTALL-BUER", "ANTALL-\xD8" "YER", "GAP-XY", "GAP-Z", "MOLVIN-REF",
                        "HAR-H\xD8" "YDE", "ST\xD8" "RSTE-H\xD8" "YDE", "MINSTE-H\xD8" "YDE",
                        "ST\xD8" "RSTE-HELNING", "ANTALL-TEIGER", "POLYGON", "NORD",
                        "GEOMETRITYPE", "LINJETYPE", "OBJEKTTYPE", "OBJEKTKODE",
                        "MOLVIN-ENDRET-TYPE", "DELAVFLATE"},
          systemNames{"PTEMA", "LTEMA", "FTEMA", "TTEMA", "LAG", "OBJEKTKODE", "LAGKODE",
                      "GEOMETRITYPE", "Referanser", "Zirk-originalIDer", "ENDRINGSFLAGG", "UUID"}
    {
        allNames = computedNames;
        allNames.insert(allNames.end(), systemNames.begin(), systemNames.end());
        // std::string orders by unsigned byte value.
        std::sort(allNames.begin(), allNames.end());
        // std::unique removes only neighbours, which is why the sort comes first. OBJEKTKODE and
        // GEOMETRITYPE stand in both lists, so 30 + 12 names become 40.
        allNames.erase(std::unique(allNames.begin(), allNames.end()), allNames.end());
    }
};

// Names that getAttributeTypesAsList appends without an attribute type. The list is separate from
// computedNames and differs from it, so a change to one does not reach the other.
const char* const computedListNames[] = {
    "TEMA", "LAG", "OBJEKTKODE", "AREAL", "LENGDE", "DELAVFLATE", "HAR-\xD8" "Y", "ER-\xD8" "Y",
    "OPPDATERINGSDATO", "POSTNUMMER", "READONLY", "H\xD8" "YDE", "GEOMETRITYPE"};

} // namespace

// The table is built once, at the first call, and the references stay valid afterwards. A filter
// other than the two tested gets the combined list.
const std::vector<std::string>& DRGdmType::getInternalAttributeTypes(DRGDM::InternalAttributeTypeFilter filter)
{
    static const InternalAttributeTypes table;
    if (filter == DRGDM::ComputedAttributes)
        return table.computedNames;
    if (filter == DRGDM::SystemAttributes)
        return table.systemNames;
    return table.allNames;
}

bool DRGdmType::containsPath(const std::string& path, const AttributeTypeList& list)
{
    return std::any_of(list.begin(), list.end(), [&path](const auto& entry) { return entry.first == path; });
}

// Lists the paths reachable from one attribute type. A struct A with members B and C gives "A.B"
// and "A.C", or "A$B" and "A$C" with DollarSeparator; IncludeGroups adds "A" itself. A path
// already in the list is not added again, so the type found first stays. Nesting beyond the limit
// is reported as a conflict and cut off, while the paths found so far remain.
void DRGdmType::collectAttributeType(int bits, ZdiAttributeType* type, std::string prefix,
                                     AttributeTypeList& list, ZdiConflictSet* conflicts)
{
    // Depth first without recursion, as deep as the catalogue nests structs: the prefix
    // grows by a struct's ZOZO name and the separator while its members are listed.
    struct Open {
        ZdiStructAttributeType* structure;
        int next;
        std::size_t prefixLength;
    };
    std::vector<Open> open;
    const char separator = (bits & DRGDM::DollarSeparator) != 0 ? '$' : '.';
    const bool groups = (bits & DRGDM::IncludeGroups) != 0;
    const auto take = [&](ZdiAttributeType* current) {
        // A list holds one single type; lists inside lists end where structs would.
        int lists = 0;
        // Lists are unwrapped to the type they hold and add no level to the path: a list of C
        // inside struct A is listed as "A.C". A list that holds no type ends at the null test
        // below.
        while (auto* listType = drgdm::as<ZdiListAttributeType>(current)) {
            if (++lists > drgdm::maxCatalogueNesting) {
                drgdm::addPlainConflict(conflicts,
                                        drgdm::typeNestingText() +
                                            ", not listed further: " + prefix.substr(0, 200),
                                        1);
                return;
            }
            if (groups && !containsPath(prefix, list))
                list.emplace_back(prefix, current);
            current = listType->getAttributeType();
        }
        if (current == nullptr)
            return;
        const std::string path = prefix + current->getZOZOName();
        auto* structType = drgdm::as<ZdiStructAttributeType>(current);
        if (structType == nullptr || groups) {
            if (!containsPath(path, list))
                list.emplace_back(path, current);
        }
        if (structType == nullptr)
            return;
        // A struct nested without end, or holding itself, would give names without end.
        if (open.size() >= static_cast<std::size_t>(drgdm::maxCatalogueNesting)) {
            drgdm::addPlainConflict(conflicts,
                                    drgdm::typeNestingText() + ", not listed further: " +
                                        path.substr(0, 200),
                                    1);
            return;
        }
        // The old prefix length is saved before the prefix grows. With prefix "A." and struct B, 2
        // is pushed and the prefix becomes "A.B."; once B's members are done, the resize to 2
        // brings back "A." for the next member of A.
        open.push_back({structType, 0, prefix.size()});
        prefix = path + separator;
    };
    take(type);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < top.structure->numAttributeTypes()) {
            // The index is advanced before take runs, because take may push to the vector and so
            // invalidate the reference top. Nothing may use top after this call.
            take(top.structure->getAttributeType(top.next++));
            continue;
        }
        prefix.resize(top.prefixLength);
        open.pop_back();
    }
}

// Adds to what the list already holds and returns its total size, not the number of paths added. A
// null type adds nothing.
int DRGdmType::collectFeatureTypeAttributes(int bits, ZdiSpatialObjectType* featureType,
                                            AttributeTypeList& list, ZdiConflictSet* conflicts)
{
    if (featureType != nullptr) {
        for (int i = 0; i < featureType->numAttributeTypes(); ++i)
            collectAttributeType(bits, featureType->getAttributeType(i), std::string(), list, conflicts);
    }
    return static_cast<int>(list.size());
}

// Names the registry does not know are skipped and do not empty the result. With UnionOfTypes the
// paths of the found types are added to the list; otherwise only paths common to them are kept.
// For types with X, Y, Z and Y, Z, W the union is X, Y, Z, W and the intersection Y, Z.
int DRGdmType::collectAttributeTypes(int bits, ZdiTypeRegistry* registry,
                                     std::vector<std::string>& names, AttributeTypeList& list,
                                     ZdiConflictSet* conflicts)
{
    if (registry == nullptr)
        return 0;
    std::vector<ZdiFeatureType*> found;
    for (const std::string& name : names) {
        if (ZdiFeatureType* type = findFeatureTypeByName(registry, name.c_str()))
            found.push_back(type);
    }
    if ((bits & DRGDM::UnionOfTypes) != 0) {
        for (ZdiFeatureType* type : found)
            collectFeatureTypeAttributes(bits, type, list, conflicts);
        return static_cast<int>(list.size());
    }
    std::vector<AttributeTypeList> lists(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        collectFeatureTypeAttributes(bits, found[i], lists[i], conflicts);
    if (lists.empty())
        return static_cast<int>(list.size());
    AttributeTypeList& first = lists.front();
    if (lists.size() >= 2) {
        // Paths are compared, not attribute types, so the survivors keep the types and the order
        // of the first feature type found.
        first.erase(std::remove_if(first.begin(), first.end(),
                                   [&](const auto& entry) {
                                       for (std::size_t k = 1; k < lists.size(); ++k) {
                                           if (!containsPath(entry.first, lists[k]))
                                               return true;
                                       }
                                       return false;
                                   }),
                    first.end());
    }
    // The common paths replace the caller's list, unlike the union, which extends it. When nothing
    // is common the list is left as it came.
    if (!first.empty())
        list = first;
    return static_cast<int>(list.size());
}

// Combines the paths of the named types with the feature's own type and the attributes it actually
// has. Names with no known attribute type are entered with a null pointer, so a reader of the list
// must test the second member.
int DRGdmType::getAttributeTypesAsList(DRGDM::GetAttributeNamesAsList bits, ZdiFeature* feature,
                                       ZdiTypeRegistry* registry, std::vector<std::string>& names,
                                       AttributeTypeList& list, ZdiConflictSet* conflicts)
{
    collectAttributeTypes(bits, registry, names, list, conflicts);
    if ((bits & DRGDM::IncludeComputedAndPresent) != 0) {
        for (const char* name : computedListNames)
            list.emplace_back(name, nullptr);
    }
    if (feature != nullptr) {
        if (auto* type = drgdm::as<ZdiFeatureType>(feature->getSpatialObjectType())) {
            const std::string typeName = type->getName();
            // The feature's type is collected only if it was not among the names, and its name is
            // then added to the caller's vector.
            if (std::find(names.begin(), names.end(), typeName) == names.end()) {
                names.push_back(typeName);
                collectAttributeTypes(bits, registry, names, list, conflicts);
            }
        }
        DRGdmAttribute::PathList present;
        DRGdmAttribute().getAttributesAsList(feature, true, '.', present, conflicts);
        for (const auto& entry : present) {
            if (!containsPath(entry.first, list))
                list.emplace_back(entry.first, nullptr);
        }
    }
    return static_cast<int>(list.size());
}

// Keeps the paths that the first type has and that are primitive in the other types found, and
// hands out clones, so setting combined constraints does not alter the registry's types. An
// unsuitable registry or an unknown first name leaves the result untouched; unknown names after
// the first are passed over.
void DRGdmType::getAttributeTypesWithCombinedConstraints(ZdiTypeRegistry* registry,
                                                         const std::vector<std::string>& names,
                                                         OwnedAttributeTypeList& result,
                                                         ZdiConflictSet* conflicts)
{
    if (names.empty() || registry == nullptr ||
        (!drgdm::is<ZdiComposedTypeRegistry>(registry) && !drgdm::is<ZdiFeatureTypeRegistry>(registry)))
        return;
    ZdiFeatureType* firstType = findFeatureTypeByName(registry, names.front().c_str());
    if (firstType == nullptr)
        return;

    struct Working {
        std::string path;
        std::unique_ptr<ZdiAttributeType> type;
        std::vector<std::unique_ptr<ZdiConstraintNode>> constraints;
    };
    std::vector<Working> working;
    AttributeTypeList entries;
    // With no bits set, structs are opened rather than listed, so the entries are single
    // attributes with dotted paths.
    collectFeatureTypeAttributes(0, firstType, entries, conflicts);
    for (const auto& [path, type] : entries) {
        Working w;
        w.path = path;
        w.type.reset(static_cast<ZdiAttributeType*>(type->clone()));
        if (auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(type);
            primitive != nullptr && primitive->getConstraint() != nullptr)
            w.constraints.emplace_back(primitive->getConstraint()->clone());
        working.push_back(std::move(w));
    }
    for (std::size_t n = 1; n < names.size(); ++n) {
        ZdiFeatureType* type = findFeatureTypeByName(registry, names[n].c_str());
        if (type == nullptr)
            continue;
        AttributeTypeList fresh;
        collectFeatureTypeAttributes(0, type, fresh, conflicts);
        // A path that is missing from this type, or not primitive in it, is swapped with the last
        // entry and dropped. The index then stays, because the entry moved in has not been tested:
        // dropping P from [P, Q, R] gives [R, Q] and R is next. The order of the first type is
        // therefore not kept.
        for (std::size_t i = 0; i < working.size();) {
            auto match = std::find_if(fresh.begin(), fresh.end(),
                                      [&](const auto& entry) { return entry.first == working[i].path; });
            auto* primitive = match != fresh.end() ? dynamic_cast<ZdiPrimitiveAttributeType*>(match->second)
                                                   : nullptr;
            if (primitive != nullptr) {
                // A type without constraint does not remove the path; it just contributes nothing
                // to the combination.
                if (primitive->getConstraint() != nullptr)
                    working[i].constraints.emplace_back(primitive->getConstraint()->clone());
                ++i;
                continue;
            }
            std::swap(working[i], working.back());
            working.pop_back();
        }
    }
    // Earlier content of the result is overwritten, and entries beyond the new size are dropped.
    result.resize(working.size());
    for (std::size_t i = 0; i < working.size(); ++i) {
        result[i].first = working[i].path;
        result[i].second = std::move(working[i].type);
        auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(result[i].second.get());
        // The combined constraint takes the place of whatever the clone came with, and release
        // hands it over to the attribute type. If two of three types had constraints, two are
        // combined; if none had, the clone is left as it is.
        if (primitive != nullptr && !working[i].constraints.empty())
            primitive->setConstraint(DRGDM::combineConstraints(working[i].constraints).release());
    }
}
