/*
 * Picks the way on at a node. walkBoundary and makePath start from the entry of the curve they
 * arrived on, step through the entries in angle order with nextCurve, and hand the chosen curve to
 * addBoundaryCurves or appendToPath of DRGdmCurve. nextCurve reads activeBoundaryTypes and
 * sharedCurves from the network at each step, so both must be set before a walk begins. For
 * routes, collectReachable measures how far a branch leads on.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "DRGdmBoost.h"
#include "DRGdmIndexData.h"
#include "DRGdmSurface.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"

namespace {

// Reference lines are followed within this distance.
constexpr double referenceDistance = 0.02;

// The projection t is held within 0 to 1, so a point beyond an end is measured to that end: (12,
// 0) against (0, 0)-(10, 0) gives t = 1.2, held at 1, and distance 2. A segment of no length gives
// t = 0.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double vx = bx - ax;
    const double vy = by - ay;
    const double length2 = vx * vx + vy * vy;
    double t = length2 > 0.0 ? ((px - ax) * vx + (py - ay) * vy) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// A line of one point has no segment for the loop, so it is measured directly. An empty line gives
// infinity; nextCurve asks only when the line has points.
double distanceToLine(double x, double y, const DRGdmReferenceLine& line)
{
    if (line.size() == 1)
        return std::hypot(x - line[0].first, y - line[0].second);
    double best = INFINITY;
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(x, y, line[i - 1].first, line[i - 1].second, line[i].first,
                                                line[i].second));
    return best;
}

// The test runs one way: the curve's points must lie near the line, but the line may go on past
// the curve. A curve without feature or geometry passes.
bool followsLine(DRGdmCurve* curve, const DRGdmReferenceLine& line)
{
    ZdiFeature* feature = curve->getFeature();
    if (feature == nullptr || feature->numSpatials() < 1)
        return true;
    DRGdmBoost settings(false);
    BoostRing ring;
    DRGDM::spatialToBoostRings(&settings, feature, feature->getSpatial(0), ring, false);
    for (const BoostPosition& p : ring)
        if (distanceToLine(p.x, p.y, line) >= referenceDistance)
            return false;
    return true;
}

// A curve that starts and ends at this node gives the node itself; a far end without a node gives
// null, which callers must check.
DRGdmNode* otherNode(const DRGdmCurve* curve, const DRGdmNode* node)
{
    return curve->getStartNode() != node ? curve->getStartNode() : curve->getEndNode();
}

} // namespace

DRGdmNode::DRGdmNode(DRGdmIndexData* indexData) : indexData(indexData)
{
    // Registering hands ownership to the network, so a node with a network must be created with
    // new and not deleted by its creator.
    if (indexData != nullptr)
        indexData->adoptNode(this);
}

DRGdmNode::~DRGdmNode() = default;

DRGdmNode::Entries::iterator DRGdmNode::entryOf(const DRGdmCurve* curve)
{
    for (auto it = curves.begin(); it != curves.end(); ++it)
        if (it->second == curve)
            return it;
    return curves.end();
}

bool DRGdmNode::nextCurve(Entries::iterator& iterator, const DRGdmReferenceLine& referenceLine,
                          ZdiConflictSet* conflicts)
{
    if (curves.empty())
        return true;
    const auto start = iterator;
    const bool startValid = start != curves.end();
    const double startAngle = startValid ? start->first : 0.0;
    // Every entry is looked at once at most, also when the walk started off the map.
    for (std::size_t pass = 0; pass < curves.size(); ++pass) {
        if (iterator == curves.end() || std::next(iterator) == curves.end())
            iterator = curves.begin();
        else
            ++iterator;
        DRGdmCurve* candidate = iterator->second;
        bool accepted = true;
        if (indexData != nullptr && indexData->activeBoundaryTypes != nullptr) {
            // A curve whose type name comes back empty passes the type filter.
            const std::string name = DRGdmSurface().getTypeName(candidate->getFeature(), conflicts);
            if (!name.empty() && indexData->activeBoundaryTypes->count(name) == 0)
                accepted = false;
        }
        // With sharing off, entries at the start's own angle are refused as well, so curves lying
        // on top of the incoming one are not taken.
        if (accepted && indexData != nullptr && !indexData->sharedCurves &&
            (candidate->lastBackwardId() != 0 || candidate->lastForwardId() != 0 ||
             (startValid && iterator->first == startAngle)))
            accepted = false;
        if (accepted && !referenceLine.empty() && !followsLine(candidate, referenceLine))
            accepted = false;
        if (accepted || iterator == start)
            return true;
    }
    return true;
}

int DRGdmNode::walkBoundary(DRGdmCurve* incoming, ZdiBoundary* boundary, const DRGdmReferenceLine& referenceLine,
                            ZdiConflictSet* conflicts)
{
    // With fewer than two entries there is no curve to turn to, so the end of incoming at this
    // node is reported as loose.
    if (curves.size() < 2) {
        DRGdmCurve::reportLooseEnd(incoming, incoming != nullptr && incoming->getStartNode() == this, conflicts);
        return traceLooseEnd;
    }
    auto iterator = entryOf(incoming);
    if (iterator == curves.end())
        iterator = curves.begin();
    int result = traceClosed;
    // Entries are remembered by address, which a multimap keeps stable. A repeat ends the search
    // even if the filters never let it return to incoming.
    std::set<const Entries::value_type*> tried;
    for (;;) {
        nextCurve(iterator, referenceLine, conflicts);
        if (iterator->second == incoming || !tried.insert(&*iterator).second)
            return result;
        ZdiFeature* identity = nullptr;
        // Arriving at the curve's start node means it was run backward, so the object that last
        // used it backward is the one being traced.
        if (incoming != nullptr)
            identity = incoming->getStartNode() == this ? incoming->lastBackwardFeature() : incoming->lastForwardFeature();
        const int step = iterator->second->addBoundaryCurves(this, identity, boundary, referenceLine, conflicts);
        if (step == traceClosed)
            return traceClosed;
        // A failed turn is not final: the next entry is tried, and the last failure is returned
        // when none closes the ring.
        result = step;
    }
}

int DRGdmNode::makePath(DRGdmCurve* incoming, ZdiPath* path, ZdiConflictSet* conflicts)
{
    if (curves.empty())
        return 0;
    auto iterator = incoming != nullptr ? entryOf(incoming) : curves.begin();
    if (iterator == curves.end())
        iterator = curves.begin();
    const std::int32_t fromMetre = DRGdmCurve::getIntegerAttribute(incoming, "VPA$METER-FRA");
    const std::int32_t toMetre = DRGdmCurve::getIntegerAttribute(incoming, "VPA$METER-TIL");
    // Holds metre values and negated reach counts as keys. With incoming 100 to 250 and a
    // candidate 250 to 400, 100 is not found but 250 is, so that candidate is taken. Without a
    // match the smallest key wins: -11 goes before -3, the branch that leads further.
    std::map<std::int32_t, DRGdmCurve*> candidates;
    std::set<const Entries::value_type*> seen;
    const DRGdmReferenceLine none;
    for (;;) {
        nextCurve(iterator, none, conflicts);
        DRGdmCurve* candidate = iterator->second;
        if ((incoming != nullptr && candidate == incoming) || !seen.insert(&*iterator).second)
            break;
        if (curves.size() > 2) {
            if (DRGdmNode* far = otherNode(candidate, this)) {
                std::set<const DRGdmCurve*> reachable;
                far->collectReachable(reachable, candidate, conflicts);
                candidates.emplace(-static_cast<std::int32_t>(reachable.size()), candidate);
            }
        }
        candidates.emplace(DRGdmCurve::getIntegerAttribute(candidate, "VPA$METER-FRA"), candidate);
        candidates.emplace(DRGdmCurve::getIntegerAttribute(candidate, "VPA$METER-TIL"), candidate);
        if (incoming == nullptr)
            break;
    }
    if (candidates.empty())
        return 0;
    auto chosen = candidates.end();
    if (fromMetre != 0)
        chosen = candidates.find(fromMetre);
    if (chosen == candidates.end())
        chosen = candidates.find(toMetre);
    if (chosen == candidates.end())
        chosen = candidates.begin();
    chosen->second->appendToPath(this, path, conflicts);
    return 0;
}

void DRGdmNode::collectReachable(std::set<const DRGdmCurve*>& ids, DRGdmCurve* via, ZdiConflictSet* conflicts)
{
    // The set doubles as the visited mark, which ends the recursion on rings. Its size is tested
    // before each descent, so a set that starts empty ends with at most 11 curves.
    if (!ids.insert(via).second || curves.empty())
        return;
    const auto first = curves.begin();
    auto iterator = first;
    const DRGdmReferenceLine none;
    nextCurve(iterator, none, conflicts);
    std::set<const Entries::value_type*> seen;
    while (ids.size() <= 10) {
        DRGdmCurve* curve = iterator->second;
        if (curve != via)
            if (DRGdmNode* far = otherNode(curve, this))
                far->collectReachable(ids, curve, conflicts);
        if (iterator == first || !seen.insert(&*iterator).second)
            break;
        nextCurve(iterator, none, conflicts);
    }
}
