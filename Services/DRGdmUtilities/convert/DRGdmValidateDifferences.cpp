// The runner's comparison of two features: the same spatials (matched by kind), the same
// structure of surfaces, positions within 0.001 in the plane and in height, and the same
// position attributes. The first difference is reported and ends the comparison.
#include "DRGdmValidate.h"

#include <cmath>
#include <list>
#include <map>

#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmValidateExports.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// Inclusive and applied to each axis by itself: offsets of 0.0009 in both x and y pass, although
// the distance is about 0.0013.
constexpr double samePlace = 0.001;

// Positions of a class without attributes count as having none.
int numPositionAttributes(const ZdiPosition* position)
{
    if (auto* p2 = as<ZdiPosition2DWAttributes>(position))
        return p2->numAttributes();
    if (auto* p3 = as<ZdiPosition3DWAttributes>(position))
        return p3->numAttributes();
    return 0;
}

} // namespace

bool DRGdmValidate::validateFeatureDifferences(ZdiFeature* first, ZdiFeature* second)
{
    if (first == nullptr || second == nullptr) {
        report(15, 1, 0, nullptr);
        return false;
    }
    const int n = first->numSpatials();
    if (n != second->numSpatials()) {
        report(16, 1, 0, nullptr);
        return false;
    }
    // Maps a type code to the indexes in the second feature that are still unpaired, so the order
    // of different kinds does not matter: point then curve matches curve then point.
    std::multimap<std::int64_t, std::uint32_t> byKind;
    std::string kinds;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
        ZdiSpatialPropertyObject* spatial = second->getSpatial(i);
        // A null spatial gets no entry, which leaves fewer candidates than the first feature has
        // spatials; the comparison then fails for want of a partner, if not earlier.
        if (spatial == nullptr)
            continue;
        byKind.emplace(spatial->type_code(), i);
        // Collected for the message alone. It lists the kinds of the second feature in full,
        // including those already paired when the mismatch turns up.
        kinds += spatial->type_str();
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
        ZdiSpatialPropertyObject* a = first->getSpatial(i);
        const auto match = a != nullptr ? byKind.find(a->type_code()) : byKind.end();
        if (match == byKind.end()) {
            if (conflictSet != nullptr)
                conflictSet->addConflict(new ZdiConflict(drgdm::formatMessage(17) + " (" +
                                                             (a != nullptr ? a->type_str() : std::string()) + "," +
                                                             kinds + ")",
                                                         1, 0, 0, nullptr));
            return false;
        }
        // The index has to be read before the erase, which invalidates the iterator. Erasing makes
        // sure that no spatial of the second feature is paired twice.
        ZdiSpatialPropertyObject* b = second->getSpatial(match->second);
        byKind.erase(match);
        if (!validateDifferences(a, b, first->getPersistentID()))
            return false;
    }
    return true;
}

bool DRGdmValidate::validateDifferences(ZdiSpatialPropertyObject* a, ZdiSpatialPropertyObject* b,
                                        std::int64_t featureId)
{
    // Two missing spatials count as equal; one missing is a difference, returned without a report.
    if (a == nullptr || b == nullptr)
        return a == b;
    // Equal type codes are also what permits the unchecked casts of b in the branches below.
    if (a->type_code() != b->type_code()) {
        if (conflictSet != nullptr)
            conflictSet->addConflict(new ZdiConflict(
                drgdm::formatMessage(17) + " (" + a->type_str() + ", " + b->type_str() + ")", 1, 0, 0, nullptr));
        return false;
    }
    if (auto* point = as<ZdiSinglePoint>(a))
        return validateShapeDifferences(point->getPosition(), static_cast<ZdiSinglePoint*>(b)->getPosition(),
                                        featureId);
    if (auto* segment = as<ZdiCurveSegment>(a))
        return validateShapeDifferences(segment->getShape(), static_cast<ZdiCurveSegment*>(b)->getShape(),
                                        featureId);
    if (auto* complex = as<ZdiComplexSurface>(a)) {
        auto* other = static_cast<ZdiComplexSurface*>(b);
        if (!validateDifferences(complex->getExterior(), other->getExterior(), featureId))
            return false;
        if (complex->numInteriors() != other->numInteriors()) {
            report(19, 1, 0, nullptr);
            return false;
        }
        // Interiors are compared by index, so the same holes stored in another order are a
        // difference.
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(complex->numInteriors()); ++i)
            if (!validateDifferences(complex->getInterior(i), other->getInterior(i), featureId))
                return false;
        return true;
    }
    if (auto* boundary = as<ZdiBoundary>(a)) {
        auto* other = static_cast<ZdiBoundary*>(b);
        if (boundary->numCurves() != other->numCurves()) {
            report(18, 1, 0, nullptr);
            return false;
        }
        // The curves referred to, whatever the direction of the references.
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(boundary->numCurves()); ++i) {
            // A missing reference is treated as a missing curve, so two of them at the same index
            // are equal. Curves are paired by index, and a ring that starts at another curve does
            // not match.
            ZdiCurveDirection* p = boundary->getCurve(i);
            ZdiCurveDirection* q = other->getCurve(i);
            if (!validateDifferences(p != nullptr ? p->getCurve() : nullptr, q != nullptr ? q->getCurve() : nullptr,
                                     featureId))
                return false;
        }
        return true;
    }
    // A kind that is not compared cannot be told equal.
    report(20, 1, 0, nullptr, {a->type_str()});
    return false;
}

bool DRGdmValidate::validateShapeDifferences(ZdiShape* a, ZdiShape* b, std::int64_t featureId)
{
    // Unlike missing spatials, missing shapes are never equal, not even when both are null.
    if (a == nullptr || b == nullptr)
        return false;
    if (a->type_code() != b->type_code()) {
        report(21, 1, featureId, nullptr, {a->type_str(), b->type_str()});
        return false;
    }
    // Vertices are paired by index, so a line stored in the opposite direction differs even though
    // it covers the same ground. The counts must agree first, or the loop would ask the other line
    // for positions it lacks.
    if (auto* line = as<ZdiPolyline>(a)) {
        auto* other = static_cast<ZdiPolyline*>(b);
        if (line->numPositions() != other->numPositions()) {
            report(23, 1, featureId, nullptr);
            return false;
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(line->numPositions()); ++i)
            if (!validateShapeDifferences(line->getPosition(i), other->getPosition(i), featureId))
                return false;
        return true;
    }
    // All three defining positions have to agree; the same arc described by another mid position
    // is a difference. The chain stops at the first pair that fails.
    if (auto* arc = as<ZdiArc>(a)) {
        auto* other = static_cast<ZdiArc*>(b);
        return validateShapeDifferences(arc->getStartPosition(), other->getStartPosition(), featureId) &&
               validateShapeDifferences(arc->getMidPosition(), other->getMidPosition(), featureId) &&
               validateShapeDifferences(arc->getEndPosition(), other->getEndPosition(), featureId);
    }
    // Shapes of the same class that are neither polyline, arc nor position pass without being
    // compared.
    if (!drgdm::isPosition(a))
        return true;
    auto* p = static_cast<ZdiPosition*>(a);
    auto* q = static_cast<ZdiPosition*>(b);
    if (!validatePositionDifference(p, q, featureId))
        return false;
    // Testing p alone is enough, because q has the same type code. Plane, height and attributes
    // are checked in that order, and a failure skips the rest.
    if (drgdm::isPosition3D(p) && !validateHeightDifference(drgdm::heightOf(p), drgdm::heightOf(q), featureId))
        return false;
    if (drgdm::isPositionWithAttributes(p))
        return validatePositionAttributeDifferences(p, q, featureId, conflictSet);
    return true;
}

bool DRGdmValidate::validatePositionDifference(const ZdiPosition* p, const ZdiPosition* q, std::int64_t featureId)
{
    // Both positions must be valid in themselves before they are compared; if p fails, q is not
    // examined.
    if (!validatePosition(p, featureId) || !validatePosition(q, featureId))
        return false;
    const double dx = q->getX() - p->getX();
    const double dy = q->getY() - p->getY();
    // The test is made on each axis, but the report carries the distance: offsets of 0.003 and
    // 0.004 are reported as 0.005.
    if (std::fabs(dx) > samePlace || std::fabs(dy) > samePlace) {
        report(168, 1, featureId, nullptr, {std::hypot(dx, dy)});
        return false;
    }
    return true;
}

bool DRGdmValidate::validateHeightDifference(double zp, double zq, std::int64_t featureId)
{
    if (!validateHeight(zp, featureId) || !validateHeight(zq, featureId))
        return false;
    // Heights 12.000 and 12.002 differ by more than the limit, and both are put into the report; a
    // difference within the limit passes.
    if (std::fabs(zq - zp) > samePlace) {
        report(47, 1, featureId, nullptr, {zp, zq});
        return false;
    }
    return true;
}

bool DRGdmValidate::validatePositionAttributeDifferences(ZdiPosition* p, ZdiPosition* q, std::int64_t featureId,
                                                         ZdiConflictSet* conflicts)
{
    // The counts are compared first, so a position with an extra attribute is rejected before any
    // names or values are looked at.
    if (numPositionAttributes(p) != numPositionAttributes(q)) {
        report(24, 1, featureId, nullptr);
        return false;
    }
    std::list<std::string> all;
    return DRGdmAttribute().compareAttributeNames(p, q, all, 11, conflicts);
}

namespace DRGDM {

int validateDifferences(int flags, ZdiFeature* first, ZdiFeature* second, ZdiConflictSet* conflicts)
{
    if (conflicts == nullptr)
        return -1;
    DRGdmValidate runner(conflicts);
    // The flags must be set before the run starts. The cast keeps the bit pattern, so -1 turns on
    // all 32 bits.
    runner.validationFlags = static_cast<std::uint32_t>(flags);
    // The number returned on failure is the size of the whole set, so findings from earlier calls
    // are included.
    return runner.validateFeatureDifferences(first, second) ? 0 : conflicts->numConflicts();
}

} // namespace DRGDM
