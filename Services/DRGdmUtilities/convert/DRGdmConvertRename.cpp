/*
 * Renames an attribute across a feature set, from a text holding the old name and then the new
 * one. convert splits the text and hands each feature to renameOnFeature or renameOnPositions,
 * whose counts it sums into one closing message. Structures and most lists are renamed in place,
 * while simple values are written again as text under the new name. For those the old attribute
 * stays until removeAll runs at the end, unless the source is to be kept.
 */
#include <memory>

#include "DRGdmAttribute.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "string_ex.h"

using drgdm::as;
using drgdm::is;

namespace {

// Byte D8 is the letter Ø in Latin-1, so the comparison matches names held in that encoding. The
// escape ends before Y, which is no hex digit.
const char* const hoyde = "H\xD8YDE";

// Hands the same k to each top-level attribute in turn and returns the first hit. Null means that
// none of them has one, which ends the loop in renameOnFeature.
ZdiAttribute* findOccurrence(DRGdmAttribute& access, ZdiFeature* feature, const std::string& name,
                             std::int32_t k)
{
    for (int i = 0; i < feature->numAttributes(); ++i)
        if (ZdiAttribute* found = access.findAttribute(feature->getAttribute(static_cast<std::uint32_t>(i)),
                                                       name.c_str(), k))
            return found;
    return nullptr;
}

// Removes every attribute of the name, one at a time. The number of passes is bounded
// by what the feature holds: a deletion step that answers "done" without removing
// anything (an empty name does) would otherwise restart the scan for ever.
void removeAll(DRGdmAttribute& access, ZdiFeature* feature, const std::string& name)
{
    DRGdmAttribute::PathMultimap index;
    access.getAttributesAsMultimap(feature, index, nullptr);
    // With 3 entries in the multimap and 2 top-level attributes the bound is 3 + 2 + 1 = 6 passes.
    std::size_t passes = index.size() + static_cast<std::size_t>(feature->numAttributes()) + 1;
    bool again = true;
    while (again && passes-- > 0) {
        again = false;
        for (int i = 0; i < feature->numAttributes(); ++i) {
            const auto outcome =
                access.deleteAttribute(feature->getAttribute(static_cast<std::uint32_t>(i)), name.c_str(), 0);
            if (outcome.remove)
                feature->removeAttribute(static_cast<std::uint32_t>(i));
            if (outcome.remove || outcome.done) {
                // A removal shifts the indexes behind it, so the scan starts again from the first
                // attribute instead of going on.
                again = true;
                break;
            }
        }
    }
}

} // namespace

DRGdmConvertRename::DRGdmConvertRename(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmConvertRename::~DRGdmConvertRename() = default;

void DRGdmConvertRename::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    string_ex rest(text_);
    // The order of the two nextWord calls matters: the first word is the old name, the second the
    // new one.
    string_ex from(rest.nextWord());
    from.removeLeadingDots();
    string_ex to(rest.nextWord());
    to.removeLeadingDots();

    int count = 0;
    for (auto* entry : features_->features()) {
        auto* feature = as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        count += positionAttributes ? renameOnPositions(feature, from, to, conflicts)
                                    : renameOnFeature(feature, from, to, conflicts);
    }
    if (conflicts != nullptr)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(129) + DRGdmText::decimal(count), 0);
}

int DRGdmConvertRename::renameOnFeature(ZdiFeature* feature, const std::string& from, const std::string& to,
                                        ZdiConflictSet* conflicts)
{
    DRGdmAttribute access;
    DRGdmType types;
    const std::int64_t id = feature->getPersistentID();
    // A new name that is the old one followed by '$' keeps the source: going from "A" to "A$B",
    // removing "A" afterwards would endanger what was just written beneath it. "AB" has no '$'
    // after the "A" and does not count as such a case.
    bool removeOld = removeSource &&
                     !(to.size() > from.size() && to.compare(0, from.size(), from) == 0 && to[from.size()] == '$');

    int count = 0;
    for (std::int32_t k = 0;; ++k) {
        ZdiAttribute* occurrence = findOccurrence(access, feature, from, k);
        // Height gets a second chance through getHeightAttribute, but only on the first round and
        // only if no attribute of that name was found.
        if (occurrence == nullptr && from == hoyde && k == 0)
            occurrence = access.getHeightAttribute(feature, conflicts);
        if (occurrence == nullptr)
            break;

        // A structure is renamed in place, so its members stay with it. With a type found, its own
        // name is emptied and the type supplies the name, which is how nameOf in DRGdmDebug.cpp
        // reads it; without one, the name is set and the old type cleared.
        if (is<ZdiStructAttribute>(occurrence)) {
            if (ZdiAttributeType* type = types.findAttributeType(feature->getSpatialObjectType(), to.c_str(), occurrence)) {
                occurrence->setName("");
                occurrence->setAttributeType(type);
            } else {
                occurrence->setName(to);
                occurrence->setAttributeType(nullptr);
            }
            ++count;
            recordChanged(id);
            continue;
        }

        if (auto* list = as<ZdiListAttribute>(occurrence)) {
            ZdiAttributeType* type = types.findAttributeType(feature->getSpatialObjectType(), to.c_str(), nullptr);
            // No type is known for the new name, so the list and its elements all carry the name
            // themselves. The count goes up per element, not per list.
            if (type == nullptr) {
                list->setName(to);
                list->setAttributeType(nullptr);
                for (auto* element : list->attributes()) {
                    element->setName(to);
                    element->setAttributeType(nullptr);
                    ++count;
                }
                recordChanged(id);
            } else if (auto* listType = as<ZdiListAttributeType>(type)) {
                for (auto* element : list->attributes()) {
                    if (listType->getAttributeType() != nullptr) {
                        element->setName(to);
                        element->setAttributeType(nullptr);
                    } else {
                        element->setName("");
                        element->setAttributeType(listType);
                    }
                    ++count;
                }
                recordChanged(id);
            } else {
                // The target exists but is no list type. From here the source is either deleted
                // below or left in place and reported, so the general removal at the end must not
                // run.
                removeOld = false;
                std::vector<std::string> values;
                // The values are copied out as text before the deletion, because the list must not
                // be read after it. Without a '#' in the new name, or without a type on the list,
                // nothing is collected and the conflict branch is taken.
                if (to.find('#') != std::string::npos && list->getAttributeType() != nullptr)
                    for (auto* element : list->attributes())
                        values.push_back(access.valueToString(element));
                if (!values.empty() && !values.front().empty()) {
                    access.deleteAttributeOfObject(feature, from.c_str(), -1);
                    for (const auto& value : values)
                        if (access.setAttributeFromText(feature, to.c_str(), value.c_str(), -1, conflicts) != nullptr)
                            ++count;
                    recordChanged(id);
                } else if (conflicts != nullptr) {
                    // The conflict gets a clone, so it does not depend on the attribute that stays
                    // in the feature.
                    conflicts->addConflict(new ZdiConflict(
                        "Kan ikke konvertere fra gjentatt egenskap til egenskap som ikke er gjentatt", 20, 0, id,
                        static_cast<ZdiAttribute*>(list->clone())));
                }
            }
            continue;
        }

        std::string value = access.valueToString(occurrence);
        // A date is brought to exactly eight characters: "2021" becomes "20210000" and
        // "20210304120000" becomes "20210304". For a name ending in KOMM a three-character value
        // gets a leading zero, "301" becoming "0301".
        if (to == "DATO")
            value.resize(8, '0');
        else if (const auto komm = to.find("KOMM"); komm != std::string::npos && komm + 4 == to.size() &&
                                                     value.size() == 3)
            value.insert(0, "0");
        // If the target already is a list, the value goes in after its last element: a list of 2
        // gives index 2. Otherwise the occurrence number is used.
        std::int32_t index = k;
        if (auto* existing = as<ZdiListAttribute>(access.getAttribute(feature, to.c_str(), 0)))
            index = existing->numAttributes();
        if (access.setAttributeFromText(feature, to.c_str(), value.c_str(), index, conflicts) != nullptr) {
            ++count;
            recordChanged(id);
        }
    }
    if (removeOld)
        removeAll(access, feature, from);
    return count;
}

// Touches only the first and the last position of a single geometry; features with none or several
// return 0.
int DRGdmConvertRename::renameOnPositions(ZdiFeature* feature, const std::string& from, const std::string& to,
                                          ZdiConflictSet* conflicts)
{
    if (feature->numSpatials() != 1)
        return 0;
    DRGdmAttribute access;
    int count = 0;
    auto renameAt = [&](std::int32_t index) {
        if (ZdiAttribute* found = access.getAttributeOfSpatial(feature, index, from.c_str(), 0, conflicts)) {
            found->setAttributeType(nullptr);
            found->setName(to);
            ++count;
            recordChanged(feature->getPersistentID());
        }
    };
    renameAt(0);
    // With one position this is index 0 again, where the call finds something only if the old name
    // is still present.
    renameAt(DRGdmIterateSpatial::numPositions(feature) - 1);
    return count;
}
