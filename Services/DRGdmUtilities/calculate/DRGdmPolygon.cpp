/*
 * Checks the islands of each surface in two ways: in pairs, for overlap or for lying side by side,
 * and singly, for their place relative to the exterior ring. validateInteriors reads the
 * parameters, collectBoostPolygons descends through nested data sets and converts surfaces to
 * polygons, and checkInteriors does the geometry with Boost. Faults go to the conflict set through
 * report, located by ringPosition or by a shared point. validateInteriors is the entry that tests
 * for null; the steps below it use the conflict set unchecked.
 */
#include "DRGdmPolygon.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/relate.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>

#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"

namespace bg = boost::geometry;
using namespace drgdm::calc;

namespace {

// Numbers passed to formatMessage to get the conflict text.
enum Message : int {
    touchesExterior = 146,
    islandsOverlap = 147,
    islandOutside = 149,
    islandPartlyOutside = 150,
    islandsSideBySide = 162,
};

using Box = bg::model::box<BoostPosition>;
using Line = bg::model::linestring<BoostPosition>;
using Polygons = std::vector<BoostPolygon>;

// Closed, and clockwise for x to the right and y up.
void correct(BoostRing& ring)
{
    // Rings of one or two points are left open; a closed ring needs at least 4 points, the first
    // repeated, before its direction means anything.
    if (ring.size() > 2 && (ring.front().x != ring.back().x || ring.front().y != ring.back().y))
        ring.push_back(ring.front());
    if (ring.size() < 4)
        return;
    // Shoelace sum, positive for clockwise rings. The unit square (0,0) (1,0) (1,1) (0,1) runs
    // counterclockwise and sums to -2, an area of -1, so it is reversed. A ring of zero area keeps
    // its order.
    double sum = 0.0;
    for (std::size_t i = 1; i < ring.size(); ++i)
        sum += (ring[i - 1].y - ring[i].y) * (ring[i].x + ring[i - 1].x);
    if (0.5 * sum < 0.0)
        std::reverse(ring.begin(), ring.end());
}

void report(int message, std::int64_t id, ZdiAttribute* where, ZdiConflictSet* conflicts)
{
    conflicts->addConflict(new ZdiConflict(drgdm::formatMessage(message).substr(0, 511), 2, 0, id, where));
}

} // namespace

DRGdmPolygon::DRGdmPolygon() = default;

DRGdmPolygon::~DRGdmPolygon() = default;

void DRGdmPolygon::validateInteriors(std::string parameters, ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (object == nullptr || conflicts == nullptr)
        return;
    const bool allowed = DRGdmText::toUpper(parameters).find("TILLAT-SIDE-VED-SIDE") != std::string::npos;
    collectBoostPolygons(allowed, object, conflicts);
}

void DRGdmPolygon::collectBoostPolygons(bool allowed, ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            collectBoostPolygons(allowed, set->getComposite(i), conflicts);
    } else if (auto* feature = as<ZdiFeature>(object); feature && DRGdmIterateSpatial::isSurface(feature)) {
        BoostPolygon polygon;
        DRGdmBoost(true).featureToBoostPolygon(feature, nullptr, polygon);
        checkInteriors(allowed, polygon, feature->getPersistentID(), conflicts);
    }
}

// The caller's polygon is changed: its rings are closed and turned in place before the comparison.
void DRGdmPolygon::checkInteriors(bool allowed, BoostPolygon& polygon, std::int64_t id, ZdiConflictSet* conflicts)
{
    correct(polygon.outer());
    auto& islands = polygon.inners();
    // The tree holds the bounding box of each island with its index, so that exact tests run only
    // for pairs whose boxes meet. It must be filled completely before the first query.
    bg::index::rtree<std::pair<Box, std::size_t>, bg::index::quadratic<16>> index;
    std::vector<Box> boxes(islands.size());
    for (std::size_t i = 0; i < islands.size(); ++i) {
        correct(islands[i]);
        bg::envelope(islands[i], boxes[i]);
        index.insert({boxes[i], i});
    }
    // Islands are placed against the area of the exterior ring alone: each island is a
    // hole of the surface itself, so against the holed surface every one would lie
    // outside.
    BoostPolygon surface;
    surface.outer() = polygon.outer();
    std::set<std::pair<std::size_t, std::size_t>> checked;
    for (std::size_t b = 0; b < islands.size(); ++b) {
        std::vector<std::pair<Box, std::size_t>> hits;
        index.query(bg::index::intersects(boxes[b]), std::back_inserter(hits));
        for (const auto& hit : hits) {
            const std::size_t u = hit.second;
            // An island's own box is among its hits. A pair is entered both ways round, so (0, 1)
            // handled for island 0 is skipped when island 1 finds island 0.
            if (u == b || checked.count({b, u}))
                continue;
            checked.insert({b, u});
            checked.insert({u, b});
            if (bg::disjoint(islands[b], islands[u]))
                continue;
            try {
                Polygons common;
                bg::intersection(islands[b], islands[u], common);
                // The output type is polygons, so an empty result means no common area: the
                // islands meet in points or along edges. That is side by side, a fault unless
                // allowed.
                if (common.empty()) {
                    if (!allowed)
                        checkTouchPoints(islands[b], islands[u], islandsSideBySide, id, conflicts);
                } else {
                    // One conflict for each pair, placed in the first common piece even when there
                    // are several.
                    report(islandsOverlap, id, ringPosition(common.front().outer()), conflicts);
                }
            } catch (const std::exception&) {
                // An intersection that cannot be computed counts as an overlap, located in island
                // b.
                report(islandsOverlap, id, ringPosition(islands[b]), conflicts);
            }
        }
        try {
            // The mask is the "within" relation: the interiors meet and no part of the island lies
            // outside the surface. Contact with the exterior ring still fits it, so the touch
            // points are counted next.
            if (bg::relate(islands[b], surface, bg::de9im::mask("T*F**F***"))) {
                checkTouchPoints(islands[b], polygon.outer(), touchesExterior, id, conflicts);
            } else if (bg::disjoint(polygon.outer(), islands[b])) {
                report(islandOutside, id, ringPosition(islands[b]), conflicts);
            } else {
                Polygons outside;
                // What remains of the island after taking the surface away is the part outside,
                // and each separate piece gets its own conflict.
                bg::difference(islands[b], surface, outside);
                for (const BoostPolygon& piece : outside)
                    report(islandPartlyOutside, id, ringPosition(piece.outer()), conflicts);
            }
        } catch (const std::exception&) {
            // A ring the polygon library cannot place is passed over.
        }
    }
}

int DRGdmPolygon::checkTouchPoints(const BoostRing& a, const BoostRing& b, int message, std::int64_t id,
                                   ZdiConflictSet* conflicts)
{
    // The points the two rings share; where they are called the rings do not cross, so
    // every shared point is a touch.
    const Line la(a.begin(), a.end());
    const Line lb(b.begin(), b.end());
    bg::model::multi_point<BoostPosition> shared;
    bg::intersection(la, lb, shared);
    std::vector<BoostPosition> touches;
    // The same point can be found more than once, for instance at a vertex shared by two segments.
    // Duplicates are dropped by exact comparison because the count decides the outcome: contact at
    // one corner passes, at two it is reported.
    for (const BoostPosition& p : shared)
        if (std::none_of(touches.begin(), touches.end(), [&](const BoostPosition& q) { return q.x == p.x && q.y == p.y; }))
            touches.push_back(p);
    if (touches.size() >= 2)
        report(message, id, DRGDM::getCoordinateAttribute(touches.front().x, touches.front().y, noHeight), conflicts);
    return static_cast<int>(touches.size());
}

ZdiAttribute* DRGdmPolygon::ringPosition(const BoostRing& ring)
{
    // The polyline goes into the temporary segment, which unique_ptr deletes on return; the
    // position found is also deleted here once its coordinates are copied into the attribute.
    auto* polyline = new ZdiPolyline();
    for (const BoostPosition& p : ring)
        polyline->appendPosition(new ZdiPosition2D(p.x, p.y));
    const std::unique_ptr<ZdiCurveSegment> segment(new ZdiCurveSegment(nullptr, nullptr, polyline));
    const std::unique_ptr<ZdiPosition> inside(DRGdmCalculate().getPositionInside(segment.get()));
    if (inside != nullptr)
        return DRGDM::getCoordinateAttribute(inside->getX(), inside->getY(), noHeight);
    // Without an inside position the ring's first point serves. The conditional makes a temporary,
    // which the const reference keeps alive to the end of the function.
    const BoostPosition& first = ring.empty() ? BoostPosition() : ring.front();
    return DRGDM::getCoordinateAttribute(first.x, first.y, noHeight);
}
