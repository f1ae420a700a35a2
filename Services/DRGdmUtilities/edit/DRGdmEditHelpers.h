#pragma once
// Small helpers shared by the editing operations. Private to the edit part.
#include <cmath>
#include <cstdint>

#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"

class ZdiAttribute;

namespace drgdm::edit {

inline double planeDistance(const ZdiPosition* a, const ZdiPosition* b)
{
    return std::hypot(a->getX() - b->getX(), a->getY() - b->getY());
}

// Plane distance; 0 when a position is missing.
inline double planeDistanceOrZero(const ZdiPosition* a, const ZdiPosition* b)
{
    return a == nullptr || b == nullptr ? 0.0 : planeDistance(a, b);
}

inline ZdiPosition* copyOf(const ZdiPosition* position)
{
    return position == nullptr ? nullptr : static_cast<ZdiPosition*>(position->clone());
}

// The feature's first spatial, or null.
inline ZdiSpatialPropertyObject* firstSpatial(ZdiFeature* feature)
{
    return feature != nullptr && feature->numSpatials() > 0 ? feature->getSpatial(0) : nullptr;
}

inline ZdiCurveSegment* firstCurve(ZdiFeature* feature)
{
    return as<ZdiCurveSegment>(firstSpatial(feature));
}

// The polyline of a curve segment, or null.
inline ZdiPolyline* polylineOf(ZdiSpatialPropertyObject* spatial)
{
    auto* curve = as<ZdiCurveSegment>(spatial);
    return curve != nullptr ? as<ZdiPolyline>(curve->getShape()) : nullptr;
}

inline ZdiPosition* positionAt(const ZdiPolyline* polyline, int index)
{
    if (polyline == nullptr || index < 0 || index >= polyline->numPositions())
        return nullptr;
    return polyline->getPosition(static_cast<std::uint32_t>(index));
}

// A conflict from the message table with no attribute.
template <class... Args>
bool report(ZdiConflictSet* conflicts, int id, int level, int code, std::int64_t featureId,
            const Args&... args)
{
    return DRGDM::addConflict(id, level, code, featureId, nullptr, conflicts, args...);
}

// Deletes the attribute path from a position with attributes: the first occurrence, or
// every occurrence for all.
void deletePositionAttribute(ZdiPosition* position, const char* path, bool all);
// Replaces a plain position by one with attributes (x, y and height, no KP) and deletes
// the plain one; any other position is answered as it is.
ZdiPosition* withAttributes(ZdiPosition* position);
// A copy with the 2D or 3D kind of the other dimension: copies of KP and attributes.
ZdiPosition* as2D(const ZdiPosition* position);
ZdiPosition* as3D(const ZdiPosition* position, double height);

} // namespace drgdm::edit
