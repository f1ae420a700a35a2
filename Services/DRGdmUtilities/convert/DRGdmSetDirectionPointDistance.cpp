/*
 * Moves the direction point of texts and symbols to a fixed distance from the point before it
 * while keeping the direction. The distance is settled in the constructor, and convert then works
 * through the selection, touching only polylines with exactly three positions. Position 1 is the
 * fixed end and position 2 the one that moves or, when the two coincide, is removed.
 */
#include <cmath>

#include "DRGdmCalculate.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"

namespace {

constexpr double defaultDistance = 20.0;
// Coordinate differences below this count as zero when the direction is judged.
constexpr double same = 0.0001;
constexpr double unmoved = 1e-9;

} // namespace

DRGdmSetDirectionPointDistance::DRGdmSetDirectionPointDistance(std::string text, ZdiFeatureSet* features)
    : DRGdmConvert(features)
{
    text_ = std::move(text);
    distance = drgdm::leadingNumber(text_, 0.1, defaultDistance);
}

DRGdmSetDirectionPointDistance::~DRGdmSetDirectionPointDistance() = default;

void DRGdmSetDirectionPointDistance::convert(ZdiConflictSet* conflicts)
{
    if (features_ == nullptr || conflicts == nullptr)
        return;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr || feature->numSpatials() == 0)
            continue;
        const std::string kind = DRGDM::getSpatialPropertyType(feature);
        if (kind != "TEKST" && kind != "SYMBOL")
            continue;
        if (DRGdmIterateSpatial::numPositions(feature) != 3)
            continue;
        auto* line = drgdm::as<ZdiPolyline>(DRGDM::getShape(feature->getSpatial(0), 0));
        if (line == nullptr || line->numPositions() != 3)
            continue;
        ZdiPosition* p1 = line->getPosition(1);
        ZdiPosition* p2 = line->getPosition(2);
        const double dx = p2->getX() - p1->getX();
        const double dy = p2->getY() - p1->getY();
        double x = p2->getX();
        double y = p2->getY();
        // Directions along an axis are handled without a bearing, so the coordinate across the
        // axis keeps its exact value.
        if (std::fabs(dx) < same) {
            if (std::fabs(dy) <= same) {
                // No direction left to keep: the direction point goes.
                line->removePosition(2);
                recordChanged(feature->getPersistentID());
                continue;
            }
            y = p1->getY() + (dy > 0.0 ? distance : -distance);
        } else if (std::fabs(dy) < same) {
            x = p1->getX() + (dx > 0.0 ? distance : -distance);
        } else {
            // The bearing is used as an angle from the y axis, hence sine for x and cosine for y.
            // From (100, 200) to (103, 204) the sine is 0.6 and the cosine 0.8, so a distance of
            // 20 puts the point at (112, 216).
            const double bearing = DRGdmCalculate().getBearing(p1, p2);
            x = p1->getX() + std::sin(bearing) * distance;
            y = p1->getY() + std::cos(bearing) * distance;
        }
        // A caller that writes back the changed features must see the move; a point
        // already at the distance (within rounding) has not moved.
        if (std::hypot(x - p2->getX(), y - p2->getY()) > unmoved)
            recordChanged(feature->getPersistentID());
        p2->setX(x);
        p2->setY(y);
    }
}
