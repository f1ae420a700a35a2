// The area-plan code change, the name-and-code change and the value split.
#include <algorithm>
#include <set>
#include <sstream>

#include "DRGdmAttribute.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmCodeTable.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"

namespace {

bool areaPlanContains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Plans of these statuses keep no record of what they were before.
bool areaPlanRecordsEarlier(DRGdmAttribute& access, ZdiAttribute* status)
{
    // A plan without a status gets no record either.
    if (status == nullptr)
        return false;
    const std::string text = access.valueToString(status);
    // The comparison is on the exact text, so "2" is excluded while "3" or an empty status leads
    // to a record.
    return text != "0" && text != "1" && text != "2" && text != "9" && text != "10";
}

// The text of a text attribute of the feature, or null when it has none.
const ZdiStringAttribute* areaPlanText(DRGdmAttribute& access, ZdiFeature* feature, const char* path)
{
    return drgdm::as<ZdiStringAttribute>(access.getAttribute(feature, path, 0));
}

// Writes the plan's earlier identifier or municipality before its value changes.
void areaPlanRecord(DRGdmAttribute& access, ZdiFeature* feature, ZdiFeatureType* type, const std::string& name,
                    const std::string& old, ZdiConflictSet* conflicts)
{
    const auto knows = [type](const char* attribute) {
        return DRGDM::findAttributeType(type, attribute, nullptr) != nullptr;
    };
    // Completes the pair with the half that is not being changed. It writes only if the type knows
    // the target and the feature does not have it yet, so a value recorded earlier is kept. The
    // direct writes below have no such guard.
    const auto fill = [&](const char* target, const char* source) {
        if (!knows(target) || access.getAttribute(feature, target, 0) != nullptr)
            return;
        if (const auto* from = areaPlanText(access, feature, source))
            access.setAttributeFromText(feature, target, from->getValue().c_str(), 0, conflicts);
    };
    // The name NASJONALAREALPLANID$KOMM contains PLANID as well as KOMM, so testing for PLANID
    // alone would treat a municipality change as an identifier change. A name with neither part
    // records nothing.
    if (!areaPlanContains(name, "KOMM") && areaPlanContains(name, "PLANID")) {
        if (knows("OPPRINNELIGPLANID"))
            access.setAttributeFromText(feature, "OPPRINNELIGPLANID", old.c_str(), 0, conflicts);
        fill("OPPRINNELIGADMINISTRATIVENHET", "NASJONALAREALPLANID$KOMM");
    } else if (areaPlanContains(name, "KOMM")) {
        if (knows("OPPRINNELIGADMINISTRATIVENHET"))
            access.setAttributeFromText(feature, "OPPRINNELIGADMINISTRATIVENHET", old.c_str(), 0, conflicts);
        fill("OPPRINNELIGPLANID", "NASJONALAREALPLANID$PLANID");
    }
}

} // namespace

DRGdmChangeCodeAreaPlan::DRGdmChangeCodeAreaPlan(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmChangeCodeAreaPlan::~DRGdmChangeCodeAreaPlan() = default;

// Works in two passes per feature: first the values under the table's name are replaced or
// removed, then, for a municipality table, the feature's namespace text is adjusted with the pairs
// that were used. An empty text leaves everything untouched and reports nothing.
void DRGdmChangeCodeAreaPlan::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    std::string name;
    const drgdm::CodeTable table = drgdm::readCodeTable(text_, name);
    const bool municipality = areaPlanContains(name, "KOMM");

    DRGdmAttribute access;
    int count = 0;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        DRGdmAttribute::PathMultimap index;
        access.getAttributesAsMultimap(feature, index, conflicts);
        const auto status = index.find("PLANSTAT");
        // Decided before the loop, so the status the feature had on entry counts even if the table
        // changes PLANSTAT itself.
        const bool recordEarlier = areaPlanRecordsEarlier(access, status != index.end() ? status->second : nullptr);
        // Null when the feature's type is not a ZdiFeatureType; values are then still changed, but
        // nothing is recorded about the earlier plan.
        auto* type = drgdm::as<ZdiFeatureType>(feature->getSpatialObjectType());
        // The pairs that changed this feature's own value, for its namespace.
        std::vector<drgdm::CodeTable::const_iterator> used;

        const auto [first, last] = index.equal_range(name);
        for (auto it = first; it != last; ++it) {
            ZdiAttribute* attribute = it->second;
            const std::string text = access.valueToString(attribute);
            drgdm::CodeTable::const_iterator pair;
            const drgdm::CodeMatch match = drgdm::findCodePair(table, attribute, name, text,
                                                               feature->getPersistentID(), conflicts, pair);
            // Leaves only the attribute loop. The namespace step below still runs for values
            // replaced before the stop.
            if (match == drgdm::CodeMatch::StopFeature)
                break;
            if (match == drgdm::CodeMatch::None)
                continue;
            if (!pair->second.empty()) {
                if (recordEarlier && type != nullptr)
                    areaPlanRecord(access, feature, type, name, pair->first, conflicts);
                access.valueFromString(attribute, pair->second, conflicts);
                // Only replacements are remembered. A removal has no new number to put into the
                // namespace, so it leaves that text alone.
                used.push_back(pair);
            } else {
                // The loop walks the separate index, not the feature's own attributes, so removing
                // one does not upset the iteration.
                access.removeAttribute(feature, attribute);
            }
            ++count;
            recordChanged(feature->getPersistentID());
        }

        // The namespace follows a changed municipality number, in features whose own
        // number was changed only.
        if (!municipality || used.empty())
            continue;
        auto* space = drgdm::as<ZdiStringAttribute>(access.getAttribute(feature, "IDENT$NAVNEROM", 0));
        if (space == nullptr)
            continue;
        // In table order, each pair on what the pairs before it left.
        for (auto pair = table.begin(); pair != table.end(); ++pair) {
            // The "*" entry is a wildcard and not a number that could be searched for in the
            // namespace. Pairs this feature did not use are passed over, so a number that merely
            // happens to occur in the text stays.
            if (pair->first == "*" || std::find(used.begin(), used.end(), pair) == used.end())
                continue;
            std::string value = space->getValue();
            const auto at = value.find(pair->first);
            if (at == std::string::npos)
                continue;
            // Only the first occurrence is replaced. With the pair 12 to 34, "a12b12" becomes
            // "a34b12".
            value.replace(at, pair->first.size(), pair->second);
            space->setValue(value);
        }
    }
    if (conflicts != nullptr)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(131) + DRGdmText::decimal(count) + " (" + name + ")",
                                0);
}

DRGdmChangeNameCode::DRGdmChangeNameCode(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmChangeNameCode::~DRGdmChangeNameCode() = default;

// The text is read as the old name, the new name and then pairs of old and new values. With the
// old name alone the table is empty, so no value can match and nothing is changed.
void DRGdmChangeNameCode::convert(ZdiConflictSet* conflicts)
{
    const std::vector<std::string> words = drgdm::streamWords(text_);
    if (words.empty())
        return;
    const std::string& oldName = words[0];
    const std::string newName = words.size() > 1 ? words[1] : std::string();
    drgdm::CodeTable table;
    // A last old value without a partner gets an empty new one: "A B 1 2 3" gives 1 to 2 and 3 to
    // empty. Unlike in the code tables above, an empty new value has no removal branch of its own
    // here.
    for (std::size_t i = 2; i < words.size(); i += 2)
        table.emplace(words[i], i + 1 < words.size() ? words[i + 1] : std::string());
    // The same name written twice changes the value where it stands.
    const bool inPlace = DRGdmText::equalNoCase(oldName, newName);

    DRGdmAttribute access;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        ZdiAttribute* attribute = access.getAttribute(feature, oldName.c_str(), 0);
        if (attribute == nullptr)
            continue;
        if (drgdm::is<ZdiStructAttribute>(attribute)) {
            // Only this feature is passed by; the others are still converted.
            drgdm::addPlainConflict(conflicts,
                                    drgdm::formatMessage(124) + " ( " + access.getZOZOName(attribute) + " )", 0, 0,
                                    feature->getPersistentID());
            continue;
        }
        const std::string text = access.valueToString(attribute);
        auto pair = table.find(text);
        bool any = false;
        // An exact match goes before the wildcard, which serves only values the table does not
        // list.
        if (pair == table.end()) {
            pair = table.find("*");
            any = true;
        }
        if (pair == table.end()) {
            drgdm::addPlainConflict(conflicts,
                                    drgdm::formatMessage(76) + oldName + " - " + newName + " , " + text + ".", 0,
                                    0, feature->getPersistentID());
            continue;
        }
        // A wildcard pair "* *" keeps the value and changes only the name. With "A B 1 2 * *", a
        // value 1 in A becomes 2 in B, while 7 becomes 7 in B.
        const std::string value = any && pair->second == "*" ? text : pair->second;
        // Equal names need their own branch, because the delete loop of the other one would remove
        // the value just written.
        if (inPlace) {
            access.valueFromString(attribute, value, conflicts);
        } else {
            access.setAttributeFromText(feature, newName.c_str(), value.c_str(), 0, conflicts);
            // Every attribute of the old name goes; the bound ends a loop on a holder
            // that claims a deletion it did not make.
            for (int left = feature->numAttributes() + 1;
                 left > 0 && access.deleteAttributeOfObject(feature, oldName.c_str(), 0); --left) {
            }
        }
        recordChanged(feature->getPersistentID());
    }
}

DRGdmSplitValue::DRGdmSplitValue(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmSplitValue::~DRGdmSplitValue() = default;

// Distributes the values of one attribute over the target names that follow it in the text, by
// position. The source attribute itself is not removed.
void DRGdmSplitValue::convert(ZdiConflictSet* conflicts)
{
    const std::vector<std::string> words = drgdm::streamWords(text_);
    if (words.empty())
        return;
    const std::string source = DRGdmText::toUpper(words[0]);

    DRGdmAttribute access;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        std::vector<std::string> values;
        // All values are gathered before the first write, so attributes added below cannot shift
        // the indexes of this loop. Several attributes of the source name contribute to one common
        // sequence.
        for (int i = 0; i < feature->numAttributes(); ++i) {
            ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
            if (attribute == nullptr || DRGdmText::toUpper(access.getTypeName(attribute)) != source)
                continue;
            if (auto* list = drgdm::as<ZdiListAttribute>(attribute)) {
                // A list member counts as one value even if it contains spaces; only attributes
                // that are not lists are split into words.
                for (int k = 0; k < list->numAttributes(); ++k)
                    values.push_back(access.valueToString(list->getAttribute(static_cast<std::uint32_t>(k))));
                continue;
            }
            for (auto& word : drgdm::streamWords(access.valueToString(attribute)))
                values.push_back(std::move(word));
        }
        // The shorter side decides. For the text "A B C D" and the value "5 7" there are three
        // targets and two values, so B gets 5, C gets 7 and D is left as it was. Surplus values
        // are ignored. The subtraction cannot wrap, since an empty word list has already returned.
        const std::size_t n = std::min(words.size() - 1, values.size());
        for (std::size_t i = 0; i < n; ++i)
            access.setAttributeFromText(feature, words[i + 1].c_str(), values[i].c_str(), 0, conflicts);
        // A feature without source values, or a text without target names, is not recorded as
        // changed.
        if (n > 0)
            recordChanged(feature->getPersistentID());
    }
}
