/*
 * Links curve features into a network of nodes and directed curves, then traces boundaries and
 * paths through it. Curve ends that lie within a tolerance of a position are tied to a shared
 * node, together with the direction in which each curve leaves it. Tracing alternates between the
 * two classes: a curve appends itself, records its user for that direction and passes control to
 * the node at its far end. The two user lists are the state between traces, so nodes must be made
 * first and the lists cleared before tracing afresh.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "DRGdmAttribute.h"
#include "DRGdmGeoIndexInterface.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIndexData.h"
#include "DRGdmKinds.h"
#include "DRGdmSurface.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// Lies outside the 0 to 2π range of real directions and is returned without unit conversion, so it
// can be compared exactly.
constexpr double noDirection = -90000.0;
// Gon per radian, about 63.66: a half circle is 200 gon.
constexpr double rho = 200.0 / 3.14159265358979323846;

// Distance in the x-y plane; heights are ignored, so ends that lie above each other count as
// meeting.
double planar(const ZdiPosition* a, const ZdiPosition* b)
{
    return std::hypot(a->getX() - b->getX(), a->getY() - b->getY());
}

// Looks only at the feature's first spatial object and gives null when there is none or it is no
// curve segment.
ZdiCurve* firstCurve(ZdiFeature* feature)
{
    return feature != nullptr && feature->numSpatials() > 0 ? as<ZdiCurveSegment>(feature->getSpatial(0)) : nullptr;
}

ZdiFeature* asFeature(ZdiSpatialObject* object)
{
    return as<ZdiFeature>(object);
}

std::int64_t idOf(ZdiSpatialObject* object)
{
    return object != nullptr ? object->getPersistentID() : 0;
}

// Whether an object in a users list is the same kind of thing as the identity: a
// feature of the same type name (areas of the "Rb" kinds differ also by their
// registration form).
bool sameKind(ZdiFeature* listed, ZdiFeature* identity, const std::string& name, ZdiConflictSet* conflicts)
{
    DRGdmSurface surface;
    if (surface.getTypeName(listed, conflicts) != name)
        return false;
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    if (name.rfind("Rb", 0) != 0)
        return true;
    DRGdmAttribute attributes;
    auto* mine = as<ZdiStringAttribute>(attributes.getAttribute(identity, "REGFORM", 0, conflicts));
    auto* theirs = as<ZdiStringAttribute>(attributes.getAttribute(listed, "REGFORM", 0, conflicts));
    // A registration form missing on either side counts as a match; only two differing values
    // separate the areas.
    return mine == nullptr || theirs == nullptr || mine->getValue() == theirs->getValue();
}

} // namespace

DRGdmCurve::DRGdmCurve(ZdiFeature* feature, DRGdmIndexData* indexData) : feature(feature), indexData(indexData)
{
}

DRGdmCurve::~DRGdmCurve() = default;

// On false, first and last are left untouched. On true they may still be null, so callers have to
// check them.
bool DRGdmCurve::getEndPositions(ZdiFeature* feature, ZdiPosition*& first, ZdiPosition*& last)
{
    auto* segment = as<ZdiCurveSegment>(firstCurve(feature));
    ZdiCurveShape* shape = segment != nullptr ? segment->getShape() : nullptr;
    if (!is<ZdiPolyline>(shape) && !is<ZdiArc>(shape))
        return false;
    first = shape->getStartPosition();
    last = shape->getEndPosition();
    return true;
}

void DRGdmCurve::makeNode(ZdiPosition* position)
{
    if (indexData == nullptr || position == nullptr)
        return;
    const double tolerance = indexData->tolerance;
    std::unique_ptr<ZdiFeatureSet> near;
    // The index is asked for twice the tolerance; the exact distance test in the loop then narrows
    // the hits. With a tolerance of 0.01, a curve end 0.015 away can be fetched but is skipped
    // there.
    if (DRGDM::DRGdmGeoIndexInterface* index = indexData->getGeoIndex())
        near.reset(index->findNearPoint(indexData->getGeodataSet(), position->getX(), position->getY(),
                                        2.0 * tolerance));
    auto* node = new DRGdmNode(indexData);
    if (near == nullptr)
        return;
    for (int i = 0; i < near->numFeatures(); ++i) {
        auto* candidate = as<ZdiFeature>(near->getFeature(static_cast<std::uint32_t>(i)));
        ZdiPosition* first = nullptr;
        ZdiPosition* last = nullptr;
        if (firstCurve(candidate) == nullptr || !getEndPositions(candidate, first, last) || first == nullptr ||
            last == nullptr)
            continue;
        const double d = planar(first, position);
        const double e = planar(last, position);
        const double f = planar(first, last);
        if (std::min(d, e) > tolerance)
            continue;
        DRGdmCurve* curve = indexData->curveOf(candidate);
        // Both ends meet here, so the curve gets this node at its start and its end, and is added
        // twice below, once per leaving direction.
        const bool closed = f < tolerance;
        const bool atStart = d < e;
        // An end that already has a node keeps it.
        if (curve->startNode == nullptr && (closed || atStart))
            curve->startNode = node;
        if (curve->endNode == nullptr && (closed || !atStart))
            curve->endNode = node;
        // The direction is measured from the node's position, not from the curve's own end, so
        // that all curves at the node share one origin.
        node->addCurve(getDirection(position, candidate, atStart), curve);
        if (closed)
            node->addCurve(getDirection(position, candidate, !atStart), curve);
    }
}

// Returns radians clockwise from the positive y axis, taken towards the vertex next to the chosen
// end, or towards the mid position of an arc whichever end is asked for. Other shapes give 0.0,
// the same value as straight along y.
double DRGdmCurve::getDirection(ZdiPosition* position, ZdiFeature* feature, bool fromStart)
{
    ZdiShape* shape = DRGDM::getShape(feature, 0);
    ZdiPosition* reference = nullptr;
    if (auto* polyline = as<ZdiPolyline>(shape)) {
        const int n = polyline->numPositions();
        const int index = fromStart ? 1 : n - 2;
        if (n >= 2 && index >= 0 && index < n)
            reference = polyline->getPosition(static_cast<std::uint32_t>(index));
    } else if (auto* arc = as<ZdiArc>(shape)) {
        reference = arc->getMidPosition();
    } else {
        return 0.0;
    }
    if (position == nullptr || reference == nullptr)
        return noDirection;
    const double dx = reference->getX() - position->getX();
    const double dy = reference->getY() - position->getY();
    double gon = 0.0;
    // Handled apart because the quotient below would divide by zero.
    if (dy == 0.0) {
        gon = dx < 0.0 ? 300.0 : 100.0;
    } else {
        // atan covers only half the circle, so the sign of dx picks the right half. For dx = 1, dy
        // = -1 it gives -50, corrected to 150 gon; for dx = -1, dy = -1 it gives 50, corrected to
        // 250.
        const double g = std::atan(dx / dy) * rho;
        if (g < 0.0)
            gon = dx > 0.0 ? g + 200.0 : g + 400.0;
        else if (g == 0.0)
            gon = dy > 0.0 ? 0.0 : 200.0;
        else
            gon = dx > 0.0 ? g : g + 200.0;
    }
    return gon / rho;
}

// Gives -1 when the attribute is absent or of another type, but 0 for text that does not start
// with a number. Text such as "12abc" yields 12.
std::int32_t DRGdmCurve::getIntegerAttribute(const DRGdmCurve* curve, const char* name)
{
    if (curve == nullptr || curve->feature == nullptr)
        return -1;
    DRGdmAttribute attributes;
    ZdiAttribute* found = attributes.findAttributeIn(curve->feature, name, 0);
    if (auto* integer = as<ZdiIntegerAttribute>(found))
        return integer->getValue();
    if (auto* text = as<ZdiStringAttribute>(found)) {
        const std::string value = text->getValue();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Too large even for 64 bits: number is left unset by from_chars, so the sign character
        // decides which limit is returned.
        if (error == std::errc::result_out_of_range)
            return value.front() == '-' ? std::numeric_limits<std::int32_t>::min()
                                        : std::numeric_limits<std::int32_t>::max();
        if (error != std::errc())
            return 0;
        // Fits 64 bits but perhaps not 32: "3000000000" becomes 2147483647.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(number, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    }
    return -1;
}

// Enters the curve from node and carries the trace on from the other end. The result tells whether
// the trace came back to itself, met a side already used by another area of the same kind, or ran
// into a dead end.
int DRGdmCurve::addBoundaryCurves(DRGdmNode* node, ZdiFeature* identity, ZdiBoundary* boundary,
                                  const DRGdmReferenceLine& referenceLine, ZdiConflictSet* conflicts)
{
    if (boundary == nullptr)
        return traceClosed;
    const bool reversed = node != startNode;
    Users& direction = reversed ? backwardUsers : forwardUsers;
    Users& other = reversed ? forwardUsers : backwardUsers;
    if (!direction.empty()) {
        if (identity == nullptr)
            return direction.front() == boundary ? traceClosed : traceTaken;
        const std::string name = DRGdmSurface().getTypeName(identity, conflicts);
        // The first hit in list order decides. Users of a different kind do not block, so areas of
        // several kinds can share one side of a curve.
        for (ZdiSpatialObject* user : direction) {
            if (user == identity)
                return traceClosed;
            if (ZdiFeature* listed = asFeature(user); listed != nullptr && sameKind(listed, identity, name, conflicts))
                return traceTaken;
        }
    }
    boundary->appendCurve(new ZdiCurveDirection(reversed, firstCurve(feature)));
    ZdiSpatialObject* self = identity != nullptr ? static_cast<ZdiSpatialObject*>(identity) : boundary;
    // Must be recorded before walking on, since a trace that returns to this curve in the same
    // direction is recognised by this entry.
    direction.push_back(self);

    DRGdmNode* far = reversed ? startNode : endNode;
    int result = traceLooseEnd;
    if (far != nullptr) {
        result = far->walkBoundary(this, boundary, referenceLine, conflicts);
    } else {
        // An end attached to no node (its type seeded none and no listed curve meets it)
        // is a dead end like any other.
        reportLooseEnd(this, reversed, conflicts);
    }
    if (result != traceLooseEnd)
        return result;

    // A dead end is marked as used in both directions, and every entry of the boundary's last
    // curve is taken out again: A, B, C, C becomes A, B. Counting down keeps the indexes still to
    // be visited valid after a removal.
    other.push_back(self);
    const int n = boundary->numCurves();
    if (n > 0) {
        ZdiCurve* last = boundary->getCurve(static_cast<std::uint32_t>(n - 1))->getCurve();
        for (int i = n - 1; i >= 0; --i)
            if (boundary->getCurve(static_cast<std::uint32_t>(i))->getCurve() == last)
                boundary->removeCurve(static_cast<std::uint32_t>(i));
    }
    return traceLooseEnd;
}

// Returns 0 when the path is already on this side or ends here, and 1 when another path holds the
// side. Unlike a boundary trace, an end without a node is not reported.
int DRGdmCurve::appendToPath(DRGdmNode* node, ZdiPath* path, ZdiConflictSet* conflicts)
{
    if (path == nullptr)
        return 0;
    const bool forward = node == startNode;
    Users& direction = forward ? forwardUsers : backwardUsers;
    if (!direction.empty())
        return direction.front() == path ? 0 : 1;
    path->appendCurve(new ZdiCurveDirection(!forward, firstCurve(feature)));
    direction.push_back(path);
    DRGdmNode* far = forward ? endNode : startNode;
    return far != nullptr ? far->makePath(this, path, conflicts) : 0;
}

void DRGdmCurve::reportLooseEnd(const DRGdmCurve* curve, bool atStart, ZdiConflictSet* conflicts)
{
    if (conflicts == nullptr)
        return;
    ZdiFeature* owner = curve != nullptr ? curve->feature : nullptr;
    ZdiAttribute* where = nullptr;
    double north = 0.0;
    double east = 0.0;
    double height = -90000.0;
    // If no coordinates are found, the conflict is still added, just without a place. Note the
    // argument order: north comes first here, east first in the next call.
    if (owner != nullptr && DRGDM::getCoordinates(atStart ? 0 : -1, owner, north, east, height))
        where = DRGDM::getCoordinateAttribute(east, north, height);
    conflicts->addConflict(new ZdiConflict("L\xF8s ende.", 1, 0, idOf(owner), where));
}

// Node links stay in place. Without this, entries from an earlier trace would stop a new one.
void DRGdmCurve::clearUsers()
{
    backwardUsers.clear();
    forwardUsers.clear();
}

ZdiSpatialObject* DRGdmCurve::lastBackwardUser() const
{
    return backwardUsers.empty() ? nullptr : backwardUsers.back();
}

ZdiSpatialObject* DRGdmCurve::lastForwardUser() const
{
    return forwardUsers.empty() ? nullptr : forwardUsers.back();
}

// Null also when the last user is a boundary or path rather than a feature, whereas the id getters
// below still return that object's id.
ZdiFeature* DRGdmCurve::lastBackwardFeature() const
{
    return asFeature(lastBackwardUser());
}

ZdiFeature* DRGdmCurve::lastForwardFeature() const
{
    return asFeature(lastForwardUser());
}

// 0 means that nobody uses this side.
std::int64_t DRGdmCurve::lastBackwardId() const
{
    return idOf(lastBackwardUser());
}

std::int64_t DRGdmCurve::lastForwardId() const
{
    return idOf(lastForwardUser());
}
