/*
 * Replaces or removes attribute values throughout a feature set according to a table of codes. The
 * constructor keeps the table text, and convert parses it into an attribute name and its code
 * pairs. Each feature's attributes are then indexed by path, and those under that name are looked
 * up in the table. An empty new code removes the attribute. Every change is counted and recorded
 * under the feature's persistent id, and the total goes to the conflict set when there is one.
 */
#include "DRGdmAttribute.h"
#include "DRGdmCodeTable.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"

using drgdm::as;

DRGdmChangeCode::DRGdmChangeCode(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmChangeCode::~DRGdmChangeCode() = default;

void DRGdmChangeCode::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    std::string name;
    const drgdm::CodeTable table = drgdm::readCodeTable(text_, name);

    DRGdmAttribute access;
    int count = 0;
    for (auto* entry : features_->features()) {
        auto* feature = as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        DRGdmAttribute::PathMultimap index;
        access.getAttributesAsMultimap(feature, index, conflicts);
        const auto [first, last] = index.equal_range(name);
        for (auto it = first; it != last; ++it) {
            ZdiAttribute* attribute = it->second;
            const std::string text = access.valueToString(attribute);
            drgdm::CodeTable::const_iterator pair;
            const drgdm::CodeMatch match = drgdm::findCodePair(table, attribute, name, text,
                                                               feature->getPersistentID(), conflicts, pair);
            // Ends the work on this feature alone; changes already made to it stay and remain
            // counted.
            if (match == drgdm::CodeMatch::StopFeature)
                break;
            if (match == drgdm::CodeMatch::None)
                continue;
            if (!pair->second.empty())
                access.valueFromString(attribute, pair->second, conflicts);
            else
                access.removeAttribute(feature, attribute);
            // Counts attributes, not features: three matches in one feature add 3.
            ++count;
            recordChanged(feature->getPersistentID());
        }
    }
    if (conflicts != nullptr)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(131) + DRGdmText::decimal(count), 0);
}
