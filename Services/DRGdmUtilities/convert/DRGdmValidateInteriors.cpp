/*
 * Runs each feature of the set through one shared DRGdmPolygon, together with the conflict set and
 * a flag that is on when the command text holds TILLAT-SIDE-VED-SIDE in either case.
 */
#include "DRGdmCheckCommands.h"
#include "DRGdmKinds.h"
#include "DRGdmPolygon.h"
#include "DRGdmText.h"
#include "ZdiFeature.h"
#include "ZdiSelectionSet.h"

DRGdmValidateInteriors::DRGdmValidateInteriors(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmValidateInteriors::~DRGdmValidateInteriors() = default;

void DRGdmValidateInteriors::convert(ZdiConflictSet* conflicts)
{
    if (features_ == nullptr || conflicts == nullptr)
        return;
    // Read at run time, so that continuation lines count too.
    const bool sideBySide = DRGdmText::toUpper(text_).find("TILLAT-SIDE-VED-SIDE") != std::string::npos;
    // Declared outside the loop, so the same object meets all the features.
    DRGdmPolygon holes;
    for (auto* entry : features_->features())
        if (auto* feature = drgdm::as<ZdiFeature>(entry))
            holes.collectBoostPolygons(sideBySide, feature, conflicts);
}
