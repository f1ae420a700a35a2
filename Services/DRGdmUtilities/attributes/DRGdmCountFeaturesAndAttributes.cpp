/*
 * Walks through the features of a geodata set and gathers what occurs in them, without changing
 * the set. For attributes, survey and addItem call each other to flatten nested lists and structs
 * into leaf names with sets of value texts, which are then written out as one summary feature. For
 * feature types, one type per name is gathered and cloned into a new registry. Ordered maps and
 * sets do the work of removing duplicates and sorting, so the order of the features does not
 * affect the order of the result.
 */
#include "DRGdmCountFeaturesAndAttributes.h"

#include <map>
#include <set>
#include <string>

#include "DRGdmAttribute.h"
#include "DRGdmModel.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;

namespace {

using Values = std::set<std::string>;
using Leaves = std::map<std::string, Values>;

// Declared ahead because addItem and survey call each other.
void survey(DRGdmAttribute& access, ZdiAttribute* attribute, Leaves& leaves);

// A struct does not become a value itself; its members go into leaves under their own names.
// References to map entries stay valid while new keys are inserted, so values survives the
// recursion.
void addItem(DRGdmAttribute& access, ZdiAttribute* item, Values& values, Leaves& leaves)
{
    if (auto* text = as<ZdiStringAttribute>(item))
        values.insert(text->getValue());
    else if (as<ZdiStructAttribute>(item) != nullptr)
        survey(access, item, leaves);
    else
        values.insert(access.valueToString(item));
}

void survey(DRGdmAttribute& access, ZdiAttribute* attribute, Leaves& leaves)
{
    if (attribute == nullptr)
        return;
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        const std::string key = list->getName();
        // Creates the entry even for an empty list, so that its name still appears in the summary,
        // with no values.
        leaves[key];
        for (int i = 0; i < list->numAttributes(); ++i)
            addItem(access, list->getAttribute(static_cast<std::uint32_t>(i)), leaves[key], leaves);
        return;
    }
    if (auto* record = as<ZdiStructAttribute>(attribute)) {
        for (int i = 0; i < record->numAttributes(); ++i) {
            ZdiAttribute* member = record->getAttribute(static_cast<std::uint32_t>(i));
            if (member == nullptr)
                continue;
            // A nested struct leaves an empty entry under its own name beside those of its
            // members. A list inside a struct is not opened but stored as one text.
            Values& values = leaves[member->getName()];
            if (auto* text = as<ZdiStringAttribute>(member))
                values.insert(text->getValue());
            else if (as<ZdiStructAttribute>(member) != nullptr)
                survey(access, member, leaves);
            else
                values.insert(access.valueToString(member));
        }
        return;
    }
    const std::string key = attribute->getName();
    addItem(access, attribute, leaves[key], leaves);
}

} // namespace

DRGdmCountFeaturesAndAttributes::DRGdmCountFeaturesAndAttributes()
    : attribute_(std::make_unique<DRGdmAttribute>()), conflicts_(std::make_unique<ZdiConflictSet>())
{
}

DRGdmCountFeaturesAndAttributes::~DRGdmCountFeaturesAndAttributes() = default;

ZdiFeature* DRGdmCountFeaturesAndAttributes::countNVDBAttributes(ZdiGeodataSet* set)
{
    std::map<std::string, Leaves> found;
    if (set != nullptr) {
        for (int i = 0; i < set->numComposites(); ++i) {
            auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
            if (feature == nullptr)
                continue;
            for (int j = 0; j < feature->numAttributes(); ++j) {
                ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(j));
                if (attribute == nullptr)
                    continue;
                // The attribute's own name comes first here and the type's name is the substitute.
                // Attributes without either are left out, and equal names from different features
                // share one entry.
                std::string key = attribute->getName();
                if (key.empty() && attribute->getAttributeType() != nullptr)
                    key = attribute->getAttributeType()->getZOZOName();
                if (key.empty())
                    continue;
                survey(*attribute_, attribute, found[key]);
            }
        }
    }
    auto* summary = new ZdiFeature();
    for (const auto& [key, leaves] : found) {
        auto* record = new ZdiStructAttribute(key, nullptr);
        for (const auto& [leaf, values] : leaves) {
            auto* list = new ZdiListAttribute(leaf, nullptr);
            for (const std::string& value : values)
                list->addAttribute(new ZdiStringAttribute(leaf, nullptr, value));
            record->addAttribute(list);
        }
        summary->addAttribute(record);
    }
    return summary;
}

ZdiFeatureTypeRegistry* DRGdmCountFeaturesAndAttributes::getFeatureTypes(ZdiGeodataSet* set)
{
    auto* registry = new ZdiFeatureTypeRegistry();
    if (set == nullptr)
        return registry;
    std::map<std::string, ZdiFeatureType*> types;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        // The first type met under a name represents it; later types of the same name are ignored.
        if (auto* type = as<ZdiFeatureType>(feature->getSpatialObjectType()))
            types.emplace(type->getName(), type);
    }
    for (const auto& entry : types)
        registry->addFeatureType(entry.second->clone());
    return registry;
}
