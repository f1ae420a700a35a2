// The attribute-combination checks: the land-resource combination file over the whole
// set, and constraint files of allowed combinations over the selected features.
#include "DRGdmAttributeConstraintSets.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmValidate.h"
#include "ZdiFeature.h"
#include "ZdiSelectionSet.h"

namespace {

// The path of a command: blanks, commas and tabs cut off at both ends.
std::string combinationCommandPath(const std::string& text)
{
    const auto first = text.find_first_not_of(" ,\t");
    // A text of separators alone yields an empty path, which convert() passes on like any other.
    if (first == std::string::npos)
        return {};
    // Blanks inside the path stay: for " , a b.txt" first is 3 and the last kept position 9, so 9
    // - 3 + 1 = 7 characters remain, "a b.txt".
    return text.substr(first, text.find_last_not_of(" ,\t") - first + 1);
}

} // namespace

DRGdmValidateAttributeCombinations::DRGdmValidateAttributeCombinations(std::string text, ZdiFeatureSet* features,
                                                                       ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateAttributeCombinations::~DRGdmValidateAttributeCombinations() = default;

// Checks the geodata set as a whole; the feature selection given to the constructor is not
// consulted here.
void DRGdmValidateAttributeCombinations::convert(ZdiConflictSet* conflicts)
{
    if (geodataSet == nullptr)
        return;
    DRGdmValidate runner(conflicts);
    // The flags are cleared before validateAttributes() runs, so it starts with none set.
    runner.validationFlags = 0;
    runner.validateAttributes(geodataSet, combinationCommandPath(text_));
}

DRGdmValidateAttributeCombinationsNew::DRGdmValidateAttributeCombinationsNew(std::string text,
                                                                             ZdiFeatureSet* features,
                                                                             ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateAttributeCombinationsNew::~DRGdmValidateAttributeCombinationsNew() = default;

void DRGdmValidateAttributeCombinationsNew::convert(ZdiConflictSet* conflicts)
{
    const std::string path = combinationCommandPath(text_);
    DRGdmAttributeConstraintSets sets;
    // The constraints must be read before the loop below; an unreadable file is reported once with
    // its path and no feature is checked.
    if (!sets.readConstraintFile(path)) {
        drgdm::reportUnreadableFile(conflicts, path);
        return;
    }
    // The selection may hold entries of other kinds; those are passed over without a report.
    for (auto* entry : features_->features())
        if (drgdm::is<ZdiFeature>(entry))
            sets.validate(entry, false, conflicts);
}
