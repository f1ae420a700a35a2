/*
 * Splits the command text into names once and hands them with each feature of the set to the
 * position attribute check in DRGdmIterateSpatial, which also receives the conflict set.
 */
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "ZdiFeature.h"
#include "ZdiSelectionSet.h"

DRGdmValidatePositionAttributes::DRGdmValidatePositionAttributes(ZdiFeatureSet* features) : DRGdmConvert(features) {}

DRGdmValidatePositionAttributes::~DRGdmValidatePositionAttributes() = default;

void DRGdmValidatePositionAttributes::convert(ZdiConflictSet* conflicts)
{
    if (features_ == nullptr || conflicts == nullptr)
        return;
    // The names come on the continuation lines, so they are read at run time.
    const std::vector<std::string> allowed = drgdm::commandWords(text_);
    // Entries that are not features are passed over without a finding.
    for (auto* entry : features_->features())
        if (auto* feature = drgdm::as<ZdiFeature>(entry))
            DRGdmIterateSpatial::validatePositionAttributes(feature, allowed, conflicts);
}
