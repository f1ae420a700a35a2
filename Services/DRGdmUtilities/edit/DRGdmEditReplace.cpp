/*
 * Puts new positions, or new position attributes, into the curves of a set. The two operations on
 * a whole set search its features for positions near a given one and call replacePosition for the
 * hits, which exchanges the position in the shape, lists the feature and, on a polyline whose
 * coordinates differ, goes on to movePosition. Since replacePosition takes over the position it is
 * given, the callers hand it a fresh copy for each hit. The sequence is made before any feature is
 * listed.
 */
#include "DRGdmEdit.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "DRGdmCalculate.h"
#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmType.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

// Empties a position of its attributes and KP but keeps an arc: the radius is read before the
// clearing and written back after it, as it is stored among those attributes. Positions of other
// types are left alone.
void DRGdmEdit::clearPositionAttributes(ZdiPosition* position)
{
    double radius = 0.0;
    bool large = false;
    if (auto* p2 = as<ZdiPosition2DWAttributes>(position)) {
        const bool arc = DRGDM::getRadius(p2, radius, large);
        p2->clearAttributes();
        p2->setKP(nullptr);
        if (arc)
            DRGDM::setRadius(p2, radius, large, nullptr);
    } else if (auto* p3 = as<ZdiPosition3DWAttributes>(position)) {
        const bool arc = DRGDM::getRadius(p3, radius, large);
        p3->clearAttributes();
        p3->setKP(nullptr);
        if (arc)
            DRGDM::setRadius(p3, radius, large, nullptr);
    }
}

bool DRGdmEdit::replacePosition(bool common, ZdiGeodataSet* set, std::int64_t id, int index,
                                ZdiPosition* newPosition, int flags, ZdiConflictSet* conflicts)
{
    // The new position is the operation's: stored in the curve, or deleted on leaving.
    std::unique_ptr<ZdiPosition> owned(newPosition);
    int compositeIndex = 0;
    ZdiFeature* feature = getFeatureById(set, id, compositeIndex, conflicts);
    if (feature == nullptr || newPosition == nullptr)
        return false;
    ZdiSpatialPropertyObject* spatial = firstSpatial(feature);
    auto* curve = as<ZdiCurveSegment>(spatial);
    if (curve == nullptr) {
        report(conflicts, 56, 21, 0, id, spatial != nullptr ? spatial->type_str() : std::string());
        return false;
    }
    if (curve->getShape() == nullptr) {
        report(conflicts, 7, 21, 0, id);
        return false;
    }
    // A replacement in place or at an end of an arc shape never reaches the move, which
    // would make the sequence: without one the change would not reach the server.
    makeSequence(set);
    if (auto* polyline = as<ZdiPolyline>(curve->getShape())) {
        const int n = polyline->numPositions();
        if (index >= n || n == 0) {
            report(conflicts, 11, 21, 0, id);
            return false;
        }
        // A negative index means the last position: with 5 positions, -1 becomes 4.
        if (index < 0)
            index = n - 1;
        ZdiPosition* old = polyline->getPosition(index);
        // release() keeps the guard from deleting a position that the polyline still holds.
        if (old == newPosition) {
            owned.release(); // already in place
        } else {
            double radius = 0.0;
            bool large = false;
            // The arc that ended at the old position ends at the new one.
            if (index != 0 && DRGDM::getRadius(old, radius, large)) {
                ZdiPosition* p = withAttributes(owned.release());
                owned.reset(p);
                newPosition = p;
                DRGDM::setRadius(p, radius, large, nullptr);
            }
        }
        // Compared before the exchange, while the old position can still be read. Equal
        // coordinates mean that just the attributes may differ, so no move follows.
        const bool equal = positionsEqual(old, newPosition, samePositionTolerance);
        if (old != newPosition)
            polyline->setPosition(index, owned.release());
        addToReplace(feature);
        if (equal)
            return true;
        return movePosition(common, set, compositeIndex, index, newPosition, true, flags, conflicts);
    }
    if (auto* arc = as<ZdiArc>(curve->getShape())) {
        // On an arc shape index 0 is the start and any other index, negative ones included, is the
        // end. The middle position is not touched.
        if (index == 0)
            arc->setStartPosition(owned.release());
        else
            arc->setEndPosition(owned.release());
        addToReplace(feature);
        return true;
    }
    report(conflicts, 56, 21, 0, id, spatial->type_str());
    return false;
}

bool DRGdmEdit::replacePositions(ZdiGeodataSet* set, const ZdiPosition* oldPosition,
                                 const ZdiPosition* newPosition, int flags, ZdiConflictSet* conflicts,
                                 const std::vector<std::int64_t>* ids)
{
    if (set == nullptr || oldPosition == nullptr || newPosition == nullptr)
        return false;
    makeSequence(set);
    DRGdmCalculate calc;
    int replaced = 0;
    for (int c = 0; c < set->numComposites(); ++c) {
        auto* feature = as<ZdiFeature>(set->getComposite(c));
        if (feature == nullptr)
            continue;
        const std::int64_t id = feature->getPersistentID();
        if (ids != nullptr && std::find(ids->begin(), ids->end(), id) == ids->end())
            continue;
        for (const auto& [index, position] : calc.findPositionOnFeature(feature, oldPosition, 0.11)) {
            // A failure skips the remaining hits on this feature, but the search goes on with the
            // next one.
            if (!replacePosition(true, set, id, index, copyOf(newPosition), flags, conflicts))
                break;
            ++replaced;
        }
    }
    return replaced > 0;
}

namespace {

// The ZOZO version of a set: its "ZOZO-VERSJON" text read by its leading digits, else
// the major version of its type registry.
int zozoVersion(ZdiGeodataSet* set, DRGdmAttribute& attribute)
{
    int version = 0;
    if (auto* text = as<ZdiStringAttribute>(attribute.findAttributeIn(set, "ZOZO-VERSJON", 0))) {
        const std::string value = text->getValue();
        // Reading stops at the first character that is no digit, so "4.5" gives 4. Text that does
        // not begin with a number leaves version at 0, and the registry is asked.
        std::from_chars(value.data(), value.data() + value.size(), version);
    }
    if (version == 0 && set->getTypeRegistry() != nullptr)
        version = set->getTypeRegistry()->getMajor();
    return version;
}

} // namespace

bool DRGdmEdit::replacePositionAttributes(ZdiGeodataSet* set, const ZdiPosition* position,
                                          double tolerance, int flags, ZdiConflictSet* conflicts)
{
    if (set == nullptr || position == nullptr)
        return false;
    makeSequence(set);
    DRGdmCalculate calc;
    DRGdmType type;
    int replaced = 0;
    for (int c = 0; c < set->numComposites(); ++c) {
        auto* feature = as<ZdiFeature>(set->getComposite(c));
        if (feature == nullptr)
            continue;
        for (const auto& [index, found] : calc.findPositionOnFeature(feature, position, tolerance)) {
            ZdiPosition* copy = copyOf(position);
            std::string name = type.getSpatialPropertyType(feature);
            // In version 4 a KURVE counts as a LINJE here, so its positions keep the attributes of
            // the given position.
            if (zozoVersion(set, attribute) == 4 && name == "KURVE")
                name = "LINJE";
            // Features of other types get the bare coordinates: the copy loses its attributes
            // before it is handed over. A radius that the old polyline position carried is still
            // brought along by replacePosition, except at index 0.
            if (name != "LINJE" && name != "BUE" && name != "BUEP") {
                if (auto* p2 = as<ZdiPosition2DWAttributes>(copy))
                    p2->clearAttributes();
                else if (auto* p3 = as<ZdiPosition3DWAttributes>(copy))
                    p3->clearAttributes();
            }
            if (!replacePosition(false, set, feature->getPersistentID(), index, copy, flags, conflicts))
                break;
            ++replaced;
        }
    }
    return replaced > 0;
}
