#include <cmath>
#include <map>

#include "DRGdmAttribute.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "string_ex.h"

using drgdm::as;
using drgdm::is;

namespace {

using CodeTable = std::map<std::string, std::string>;

enum class Match { Found, None, StopFeature };

// The pair whose old value stands for the attribute's value.
Match findPair(const CodeTable& table, ZdiAttribute* attribute, const std::string& text,
               CodeTable::const_iterator& found)
{
    if (is<ZdiDateAttribute>(attribute) || is<ZdiDateTimeAttribute>(attribute)) {
        const std::int64_t value = DRGdmAttribute::parseDateTime(text);
        for (auto pair = table.begin(); pair != table.end(); ++pair)
            if (DRGdmAttribute::parseDateTime(pair->first) == value) {
                found = pair;
                return Match::Found;
            }
        return Match::None;
    }
    if (auto* real = as<ZdiRealAttribute>(attribute)) {
        for (auto pair = table.begin(); pair != table.end(); ++pair) {
            bool number = false;
            const double old = DRGdmText::leadingDouble(pair->first, &number);
            if (!number || !std::isfinite(old))
                return Match::StopFeature;
            if (std::fabs(old - real->getValue()) < 0.000001) {
                found = pair;
                return Match::Found;
            }
        }
        return Match::None;
    }
    found = table.find(text);
    return found != table.end() ? Match::Found : Match::None;
}

} // namespace

DRGdmChangeCode::DRGdmChangeCode(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmChangeCode::~DRGdmChangeCode() = default;

void DRGdmChangeCode::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    string_ex rest(text_);
    const std::string name = rest.nextToken(" ");
    CodeTable table;
    while (!rest.trimLeft().empty()) {
        std::string old = rest.nextToken(" ");
        std::string replacement = rest.nextToken(" ");
        if (!old.empty())
            table.emplace(std::move(old), std::move(replacement)); // the first pair counts
    }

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
            CodeTable::const_iterator pair;
            const Match match = findPair(table, attribute, text, pair);
            if (match == Match::StopFeature)
                break;
            if (match == Match::None) {
                pair = table.find("*");
                if (pair == table.end()) {
                    if (table.size() >= 2)
                        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(130) + name + " " + text, 0, 0,
                                                feature->getPersistentID());
                    continue;
                }
            }
            if (!pair->second.empty())
                access.valueFromString(attribute, pair->second, conflicts);
            else
                access.removeAttribute(feature, attribute);
            ++count;
            recordChanged(feature->getPersistentID());
        }
    }
    if (conflicts != nullptr)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(131) + DRGdmText::decimal(count), 0);
}
