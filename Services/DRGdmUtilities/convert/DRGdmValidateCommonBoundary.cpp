/*
 * Checks that every segment of the boundary features is followed by a segment of one of the
 * follower types. The boundary segments are first put in a spatial index and in a map of open
 * segments under the same key. Each follower segment then looks up candidates in the index and
 * strikes a matching one from the map, or leaves a finding on it when only the ends agree. What
 * remains in the map at the end is reported. The comparison runs only when the selection holds
 * exactly one area and at least one follower.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "DRGdmAttribute.h"
#include "DRGdmAttributeExports.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmFormat.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "hgArc2D.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

enum Message : int { differentRadius = 169, unreadablePlan = 170, differentKind = 171 };

// Segments within this of each other at both ends are the same segment.
constexpr double sameEnd = 0.001;
// An arc whose middle lies farther than this from the other arc has another radius;
// the deviation is measured in doubles, so an arc that far off to the millimetre, which
// comes out a few units of rounding over, has not.
constexpr double arcDeviation = 0.003 + 1e-9;

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
// (feature index in the selection, index of the segment's first position).
using Key = std::pair<int, int>;
using Entry = std::pair<Box, Key>;

// One segment of a line: straight between two positions, or a whole arc.
struct Segment {
    // The pointers are borrowed from the feature's shape, so a segment is usable only as long as
    // that shape is left unchanged.
    const ZdiPosition* from = nullptr;
    const ZdiPosition* to = nullptr;
    // Null for a straight segment.
    ZdiArc* arc = nullptr;
    int index = 0;

    // Taking minimum and maximum makes the box independent of the direction of the line. For an
    // arc it covers the end points only, not the bulge, which is enough because candidates are
    // compared by their ends.
    Box box() const
    {
        return {Point(std::min(from->getX(), to->getX()), std::min(from->getY(), to->getY())),
                Point(std::max(from->getX(), to->getX()), std::max(from->getY(), to->getY()))};
    }
};

// Splits the feature's first shape into segments. A polyline with five positions gives four, with
// index 0 to 3, and one with fewer than two gives none. An arc gives a single segment with index
// 0, and any other shape gives an empty list.
std::vector<Segment> segmentsOf(ZdiFeature* feature)
{
    std::vector<Segment> out;
    ZdiShape* shape = DRGDM::getShape(feature, 0);
    if (auto* line = drgdm::as<ZdiPolyline>(shape)) {
        for (int k = 0; k + 1 < line->numPositions(); ++k)
            out.push_back({line->getPosition(static_cast<std::uint32_t>(k)),
                           line->getPosition(static_cast<std::uint32_t>(k + 1)), nullptr, k});
    } else if (auto* arc = drgdm::as<ZdiArc>(shape)) {
        // Later code reads both ends without testing them, so an arc that lacks one is left out
        // here.
        if (arc->getStartPosition() != nullptr && arc->getEndPosition() != nullptr)
            out.push_back({arc->getStartPosition(), arc->getEndPosition(), arc, 0});
    }
    return out;
}

double distance(const ZdiPosition* a, const ZdiPosition* b)
{
    return std::hypot(a->getX() - b->getX(), a->getY() - b->getY());
}

// The same two end points, in either order.
bool sameEnds(const Segment& a, const Segment& b)
{
    return (distance(a.from, b.from) < sameEnd && distance(a.to, b.to) < sameEnd) ||
           (distance(a.from, b.to) < sameEnd && distance(a.to, b.from) < sameEnd);
}

ZdiAttribute* at(double x, double y)
{
    return DRGDM::getCoordinateAttribute(x, y, drgdm::noHeight);
}

ZdiAttribute* at(const ZdiPosition* p)
{
    return p != nullptr ? at(p->getX(), p->getY()) : nullptr;
}

// The middle of an arc: its mid position, else the point halfway along it, else its
// start.
hgPoint2D middleOf(const ZdiArc* arc)
{
    if (const ZdiPosition* mid = arc->getMidPosition())
        return {mid->getX(), mid->getY()};
    double x = 0.0;
    double y = 0.0;
    if (zirk::v1::calcMidPosition(arc, x, y))
        return {x, y};
    return {arc->getStartPosition()->getX(), arc->getStartPosition()->getY()};
}

ZdiAttribute* at(const hgPoint2D& p)
{
    return at(p.x, p.y);
}

// How far the middle of the boundary's arc lies from the follower's arc (from its chord
// when its three points give no circle).
double deviation(const ZdiArc* boundary, const ZdiArc* follower)
{
    const hgPoint2D start(follower->getStartPosition()->getX(), follower->getStartPosition()->getY());
    const hgPoint2D end(follower->getEndPosition()->getX(), follower->getEndPosition()->getY());
    // The ends of the two arcs already agree within sameEnd, so one more point on each is enough
    // to compare their curvature. With a follower from (0, 0) over (5, 5) to (10, 0), a boundary
    // middle at (5, 5.002) deviates by 0.002 and is accepted, while one at (5, 5.010) deviates by
    // 0.010 and is not.
    hgArc2D circle(start, middleOf(follower), end);
    if (!circle.isValid())
        circle = hgArc2D(start, end);
    return circle.distance(middleOf(boundary));
}

// A boundary segment not yet followed, with the finding that stands against it.
struct Open {
    Segment segment;
    // Null while no follower segment has shared both ends. Otherwise it is the latest mismatch,
    // which a later one replaces and a later match discards together with the entry.
    std::unique_ptr<ZdiConflict> pending;
};

} // namespace

DRGdmValidateCommonBoundary::DRGdmValidateCommonBoundary(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmValidateCommonBoundary::~DRGdmValidateCommonBoundary() = default;

void DRGdmValidateCommonBoundary::convert(ZdiConflictSet* conflicts)
{
    if (features_ == nullptr || conflicts == nullptr)
        return;
    text_ = drgdm::blanked(text_);
    // The area type, the boundary type, then the types that must follow the boundary.
    std::vector<std::string> followers = drgdm::commandWords(text_);
    const std::string areaName = followers.empty() ? std::string() : followers.front();
    const std::string boundaryName = followers.size() < 2 ? std::string() : followers[1];
    // The minimum keeps the erase inside the vector when the text has fewer than two words. From
    // "A B C D" the followers left are C and D.
    followers.erase(followers.begin(), followers.begin() + std::min<std::size_t>(2, followers.size()));
    const auto isFollower = [&](const std::string& name) {
        return std::find(followers.begin(), followers.end(), name) != followers.end();
    };

    std::vector<ZdiFeature*> selection;
    // Entries that are not features stay in the list as null, and both loops below skip them.
    for (auto* entry : features_->features())
        selection.push_back(drgdm::as<ZdiFeature>(entry));

    // Entries are never taken out of the tree. Whether a segment is still unmatched is decided by
    // the map alone.
    bgi::rtree<Entry, bgi::quadratic<16>> index;
    std::map<Key, Open> open;
    std::vector<ZdiFeature*> areas;
    int followerCount = 0;
    for (int v = 0; v < static_cast<int>(selection.size()); ++v) {
        ZdiFeature* feature = selection[static_cast<std::size_t>(v)];
        if (feature == nullptr)
            continue;
        const std::string name = DRGDM::getName(feature);
        if (name == boundaryName) {
            for (const Segment& s : segmentsOf(feature)) {
                index.insert({s.box(), {v, s.index}});
                open[{v, s.index}].segment = s;
            }
        } else if (name == areaName) {
            areas.push_back(feature);
        } else if (isFollower(name)) {
            // Followers are only counted in this pass. They can stand before the boundaries in the
            // selection, so comparing them has to wait until the index is complete.
            ++followerCount;
        }
    }
    // Also ends the command when the text names no follower type, which guarantees that
    // followers.front() exists further down.
    if (followerCount == 0 || areas.empty())
        return;
    // Several areas leave it open which one the boundary belongs to, so a single conflict listing
    // their names, such as "P1, P2", replaces the whole comparison. Areas without a text value for
    // PLANNAVN are missing from the list.
    if (areas.size() > 1) {
        std::string names;
        DRGdmAttribute access;
        for (ZdiFeature* area : areas)
            if (auto* name = dynamic_cast<ZdiStringAttribute*>(access.findAttributeIn(area, "PLANNAVN", 0)))
                names += (names.empty() ? "" : ", ") + name->getValue();
        ZdiAttribute* where = nullptr;
        if (auto* point = dynamic_cast<ZdiSinglePoint*>(DRGDM::getSinglePoint(areas.front())))
            where = at(point->getPosition());
        conflicts->addConflict(new ZdiConflict(drgdm::formatMessage(unreadablePlan) + "(" + names + ")", 21, 0,
                                               areas.front()->getPersistentID(), where));
        return;
    }

    std::vector<Entry> near;
    for (ZdiFeature* feature : selection) {
        if (feature == nullptr || !isFollower(DRGDM::getName(feature)))
            continue;
        for (const Segment& s : segmentsOf(feature)) {
            Box query = s.box();
            const double width = query.max_corner().get<0>() - query.min_corner().get<0>();
            const double height = query.max_corner().get<1>() - query.min_corner().get<1>();
            // Shrinking the box keeps out neighbours that only touch it at an edge or corner: (0,
            // 0) to (10, 5) is searched as (0.001, 0.001) to (9.999, 4.999). A box that is thin in
            // either direction, as for a horizontal or vertical segment, is used whole because
            // shrinking could turn its corners around.
            if (width > 3 * sameEnd && height > 3 * sameEnd)
                query = Box(Point(query.min_corner().get<0>() + sameEnd, query.min_corner().get<1>() + sameEnd),
                            Point(query.max_corner().get<0>() - sameEnd, query.max_corner().get<1>() - sameEnd));
            near.clear();
            index.query(bgi::intersects(query), std::back_inserter(near));
            for (const Entry& candidate : near) {
                const auto found = open.find(candidate.second);
                // The index still returns segments that an earlier follower has already matched.
                if (found == open.end())
                    continue;
                Open& m = found->second;
                // Compared by their end points: boxes alone take a segment along the
                // other diagonal of the box for the same one.
                if (!sameEnds(s, m.segment))
                    continue;
                const std::int64_t id = feature->getPersistentID();
                bool follows = false;
                if (s.arc != nullptr && m.segment.arc != nullptr) {
                    const double d = deviation(m.segment.arc, s.arc);
                    // The finding is stored, not reported, because another follower segment may
                    // still match this boundary segment and make it void.
                    if (d > arcDeviation)
                        m.pending = std::make_unique<ZdiConflict>(drgdm::formatMessage(differentRadius) + "(avvik=" +
                                                                      drgdm::fixed(d, 3) + " m)",
                                                                  1, 0, id, at(middleOf(s.arc)));
                    else
                        follows = true;
                } else if (s.arc != nullptr) {
                    m.pending = std::make_unique<ZdiConflict>(drgdm::formatMessage(differentKind), 1, 0, id,
                                                              at(middleOf(s.arc)));
                } else if (m.segment.arc != nullptr) {
                    // The follower segment is straight here, so the centre of its box is its
                    // middle: (0, 10) to (4, 2) gives (2, 6).
                    const Box box = s.box();
                    m.pending = std::make_unique<ZdiConflict>(
                        drgdm::formatMessage(differentKind), 1, 0, id,
                        at((box.min_corner().get<0>() + box.max_corner().get<0>()) / 2,
                           (box.min_corner().get<1>() + box.max_corner().get<1>()) / 2));
                } else {
                    // Two straight segments with the same ends have nothing more to compare.
                    follows = true;
                }
                if (follows) {
                    // Ends the life of m, so nothing may use it afterwards. The break also means
                    // that a follower segment accounts for one boundary segment only: two
                    // coinciding boundary segments need two follower segments.
                    open.erase(found);
                    break;
                }
            }
        }
    }

    // The escape is the Latin-1 byte for the letter ø. It ends before the "l" because that is no
    // hex digit; a following a to f would be read as part of it. Only the first follower type is
    // named, even when several were given.
    const std::string notFollowed = boundaryName + " f\xF8lger ikke " + followers.front() + ".";
    // The map is ordered by key, so the findings come in selection order and, within a feature, in
    // segment order.
    for (auto& [key, entry] : open) {
        if (entry.pending != nullptr) {
            // release hands the finding over to the conflict set. It carries the id of the
            // follower feature, whereas the conflict below carries that of the boundary feature.
            conflicts->addConflict(entry.pending.release());
            continue;
        }
        // The first part of the key is the index into selection, which leads back to the feature
        // that owns the segment.
        ZdiFeature* owner = selection[static_cast<std::size_t>(key.first)];
        conflicts->addConflict(new ZdiConflict(notFollowed, 1, 0, owner->getPersistentID(), at(entry.segment.from)));
    }
}
