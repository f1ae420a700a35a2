// The plan checks: one national plan identifier and one vertical level among the
// selected features, and features of two-dimensional types that have heights.
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include "DRGdmAttribute.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"

namespace {

// LANDKODE, FYLKESNR, KOMM, PLANID: compared in that order.
using PlanKey = std::tuple<std::string, std::string, std::string, std::string>;
using PlanIds = std::vector<std::int64_t>;

// Joins the parts that are present with commas: country "NO", municipality "0301" and plan "12"
// give "NO,0301,12". With only the plan set the text is " ,12".
std::string planCheckKeyText(const PlanKey& key)
{
    const auto& [country, county, municipality, plan] = key;
    std::string text;
    for (const std::string* part : {&country, &county, &municipality})
        if (!part->empty())
            text += *part + ",";
    if (text.empty())
        text = " ,";
    return text + plan;
}

// The text of a text or code-list attribute; empty for other kinds.
std::string planCheckText(const ZdiAttribute* attribute)
{
    // Both kinds are read through ZdiStringAttribute, so the cast relies on the code-list
    // attribute deriving from it.
    if (drgdm::is<ZdiStringAttribute>(attribute) || drgdm::is<ZdiCodeListAttribute>(attribute))
        return static_cast<const ZdiStringAttribute*>(attribute)->getValue();
    return {};
}

// Replaces the first occurrence of the mark only; a text without the mark comes back unchanged.
std::string planCheckReplace(std::string text, const std::string& mark, const std::string& value)
{
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

// Every feature of a key other than the most common one (the first in key order among
// equals) is reported with the message, <id1> its own key and <id2> the common one.
template <class Key, class Text>
void planCheckReport(const std::map<Key, PlanIds>& groups, int message, Text keyText, ZdiConflictSet* conflicts)
{
    // With no group or a single one all features agree, and begin() below needs at least one.
    if (groups.size() < 2)
        return;
    // With groups of 3, 5 and 5 features the second becomes the common one, because only a
    // strictly larger group replaces it; the other 3 + 5 = 8 features are then reported one by
    // one.
    auto common = groups.begin();
    for (auto it = groups.begin(); it != groups.end(); ++it)
        if (it->second.size() > common->second.size())
            common = it;
    const std::string pattern = drgdm::formatMessage(message);
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (it == common)
            continue;
        const std::string text =
            planCheckReplace(planCheckReplace(pattern, "<id1>", keyText(it->first)), "<id2>", keyText(common->first));
        for (const std::int64_t id : it->second)
            drgdm::addPlainConflict(conflicts, text, 1, 0, id);
    }
}

} // namespace

// The keyword is kept as the mode, which selects the report at the end of convert.
DRGdmValidatePlan::DRGdmValidatePlan(std::string keyword, std::string text, ZdiFeatureSet* features,
                                     ZdiGeodataSet* set)
    : DRGdmConvert(features), mode(std::move(keyword)), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidatePlan::~DRGdmValidatePlan() = default;

// Groups the feature ids by plan key and by vertical level in one pass, whichever check was asked
// for, and then reports only the grouping that the mode names. Any other mode reports nothing.
void DRGdmValidatePlan::convert(ZdiConflictSet* conflicts)
{
    DRGdmAttribute access;
    std::map<PlanKey, PlanIds> plans;
    std::map<std::string, PlanIds> levels;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        auto* plan = drgdm::as<ZdiStructAttribute>(access.findAttributeIn(feature, "NASJONALAREALPLANID", 0));
        // A feature without the plan attribute is left out of both groupings, so it does not count
        // in the level check either.
        if (plan == nullptr)
            continue;
        PlanKey key;
        for (int i = 0; i < plan->numAttributes(); ++i) {
            const ZdiAttribute* member = plan->getAttribute(static_cast<std::uint32_t>(i));
            const std::string name = access.getZOZOName(member);
            // Points at the part of the key that the member fills; members with other names are
            // ignored. A part that is missing stays empty and still takes part in the comparison,
            // so an incomplete identifier forms a group of its own.
            std::string* part = name == "LANDKODE"   ? &std::get<0>(key)
                                : name == "FYLKESNR" ? &std::get<1>(key)
                                : name == "KOMM"     ? &std::get<2>(key)
                                : name == "PLANID"   ? &std::get<3>(key)
                                                     : nullptr;
            if (part != nullptr)
                *part = planCheckText(member);
        }
        const std::int64_t id = feature->getPersistentID();
        plans[key].push_back(id);
        const std::string level = access.valueToString(access.getAttribute(feature, "VERTNIV", 0));
        // Features without a level are not grouped, so a missing level is never reported as a
        // differing one.
        if (!level.empty())
            levels[level].push_back(id);
    }
    if (mode == "SJEKK-NASJONALAREALPLANID")
        planCheckReport(plans, 143, planCheckKeyText, conflicts);
    else if (mode == "SJEKK-VERTNIV")
        planCheckReport(levels, 148, [](const std::string& level) { return level; }, conflicts);
}

// The command text is the path of a file with one type name per line. It is read here, once, and
// convert works from the resulting set; fileRead keeps apart an unreadable file and an empty list.
DRGdmValidate2DTypes::DRGdmValidate2DTypes(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
    std::ifstream in(DRGdmText::trimmed(text_));
    fileRead = in.is_open();
    for (std::string line; std::getline(in, line);) {
        // On a line of only blanks the search gives npos and erase removes everything. In the next
        // statement npos + 1 wraps to 0, which likewise clears a line holding just a carriage
        // return.
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r\n") + 1);
        // Cut after trimming, so leading blanks do not use up any of the 33 characters.
        if (line.size() > 33)
            line.resize(33);
        if (!line.empty())
            types.insert(line);
    }
}

DRGdmValidate2DTypes::~DRGdmValidate2DTypes() = default;

// Reports each feature that has a height although its type is in the list. The name to look up
// comes from the first source that applies: the object type, the OBJTYPE attribute or the first
// feature code.
void DRGdmValidate2DTypes::convert(ZdiConflictSet* conflicts)
{
    if (!fileRead) {
        // A list that could not be read must not read as a passed check.
        drgdm::reportUnreadableFile(conflicts, DRGdmText::trimmed(text_));
        return;
    }
    DRGdmAttribute access;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        std::string name;
        // A type named "MolvinObject" is treated as no type, and the name is then sought in the
        // attributes.
        if (ZdiSpatialObjectType* type = feature->getSpatialObjectType();
            type != nullptr && type->getName() != "MolvinObject") {
            name = type->getName();
        } else if (auto* text = drgdm::as<ZdiStringAttribute>(access.findAttributeIn(feature, "OBJTYPE", 0))) {
            name = text->getValue();
        } else {
            DRGdmAttribute::Codes codes;
            // Stops at the first attribute that yields codes. The first code is compared as
            // decimal text, so a code 4011 matches a line "4011" in the file.
            for (int i = 0; i < feature->numAttributes() && codes.empty(); ++i)
                access.getFeatureCodes(feature->getAttribute(static_cast<std::uint32_t>(i)), codes);
            if (!codes.empty())
                name = DRGdmText::decimal(codes.front());
        }
        // A feature for which no name was found cannot match, since empty lines never enter the
        // set. The height is looked for only when the type is listed.
        if (types.count(name) != 0 && DRGDM::getHeight(feature).first)
            drgdm::addPlainConflict(conflicts, drgdm::formatMessage(137, {name.c_str()}), 1, 0,
                                    feature->getPersistentID());
    }
}
