/*
 * Reports line features that carry an arc although their feature type lists no arc geometry. The
 * conversion passes over features without a single polyline or a feature type, then scans the
 * positions of the others for an arc radius. A feature gives at most one conflict, however many
 * arcs it has, and the conflict goes into the set the caller hands in.
 */
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"

namespace {

constexpr int illegalTypeMessage = 165;

// The feature type lists an arc geometry type.
bool allowsArcs(const ZdiFeatureType* type)
{
    // One matching entry is enough, so the search stops there; a type without spatial types allows
    // no arcs.
    for (int i = 0; i < type->numSpatialTypes(); ++i) {
        const ZdiSpatialPropertyType* spatial = type->getSpatialType(static_cast<std::uint32_t>(i));
        if (spatial != nullptr && (spatial->getName() == "BUEP" || spatial->getName() == "BUE"))
            return true;
    }
    return false;
}

} // namespace

DRGdmValidateSpatialType::DRGdmValidateSpatialType(ZdiFeatureSet* features) : DRGdmConvert(features) {}

DRGdmValidateSpatialType::~DRGdmValidateSpatialType() = default;

void DRGdmValidateSpatialType::convert(ZdiConflictSet* conflicts)
{
    if (features_ == nullptr || conflicts == nullptr)
        return;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        // A null line stands for a feature this check does not handle, and it also keeps the type
        // lookup from using a null feature.
        const ZdiPolyline* line = drgdm::singlePolyline(feature);
        auto* type = line != nullptr ? dynamic_cast<ZdiFeatureType*>(feature->getSpatialObjectType()) : nullptr;
        if (line == nullptr || type == nullptr || allowsArcs(type))
            continue;
        // The last position that carries an arc.
        const ZdiPosition* arc = nullptr;
        for (int i = 0; i < line->numPositions(); ++i) {
            ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
            double radius = 0.0;
            bool large = false;
            if (DRGDM::getRadius(p, radius, large))
                arc = p;
        }
        if (arc == nullptr)
            continue;
        std::string text = drgdm::formatMessage(illegalTypeMessage);
        // The 6 is the length of the placeholder, which is replaced once; a message text without
        // it is reported unchanged.
        if (const auto at = text.find("<type>"); at != std::string::npos)
            text.replace(at, 6, type->getName());
        conflicts->addConflict(new ZdiConflict(text, 2, 0, feature->getPersistentID(),
                                               DRGDM::getCoordinateAttribute(arc->getX(), arc->getY(), drgdm::noHeight)));
    }
}
