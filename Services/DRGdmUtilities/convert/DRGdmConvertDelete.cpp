/*
 * Deletes one named attribute from the features of a set, either among a feature's own attributes
 * or on the positions of its geometry, as positionAttributes selects. convert cleans the name,
 * visits the entries that are features and passes the id of a changed one to recordChanged. The
 * total ends up as one message in the conflict set.
 */
#include "DRGdmAttribute.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmShapeMethods.h"
#include "DRGdmText.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiSelectionSet.h"
#include "string_ex.h"

namespace {

// The total comes out of a walk over the feature: count hangs on shapes, shapes on walk, and
// iterate leaves the sum in count.
std::int32_t numPositions(ZdiFeature* feature)
{
    DRGdmShapeNumPositions count;
    DRGdmIterateShape shapes(&count);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(feature, false);
    return count.count;
}

} // namespace

DRGdmConvertDelete::DRGdmConvertDelete(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmConvertDelete::~DRGdmConvertDelete() = default;

void DRGdmConvertDelete::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    string_ex name(text_);
    name.trim();
    DRGdmAttribute access;
    int count = 0;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        if (!positionAttributes) {
            // One top-level attribute a line: a second of the same path stays.
            for (int i = 0; i < feature->numAttributes(); ++i) {
                // The outcome's remove flag leaves taking out the top-level attribute to this
                // loop; done alone counts as a change too.
                const auto outcome = access.deleteAttribute(feature->getAttribute(i), name.c_str(), -1);
                if (outcome.remove)
                    feature->removeAttribute(static_cast<std::uint32_t>(i));
                if (outcome.remove || outcome.done) {
                    ++count;
                    recordChanged(feature->getPersistentID());
                    break;
                }
            }
            continue;
        }
        // Counts once per feature, however many position attributes go.
        if (name == "*") {
            DRGdmIterateSpatial::deletePositionAttributes(feature);
            ++count;
            recordChanged(feature->getPersistentID());
            continue;
        }
        // A position index is only used where there is exactly one geometry.
        if (feature->numSpatials() != 1)
            continue;
        const std::int32_t positions = numPositions(feature);
        for (std::int32_t index = 0; index < positions; ++index) {
            const bool deleted = name == "KP" ? access.setKP(feature, index, -1)
                                              : access.deleteAttributeOfSpatial(feature, index, name.c_str(), 0);
            if (deleted) {
                ++count;
                recordChanged(feature->getPersistentID());
            }
        }
    }
    // Counts deletions, not features: three positions hit in one feature add 3.
    if (conflicts != nullptr)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(125) + DRGdmText::decimal(count), 0);
}
