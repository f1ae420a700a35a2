/*
 * Finds places where a polyline runs back over an earlier part of itself and reports each as a
 * conflict with its coordinates. For each feature with a single polyline, convert copies the
 * positions to plain points and hands them to check, which walks the segments in order and uses a
 * spatial index to pick the earlier segments close enough for the exact test in overlapPoint. The
 * index lives for one line only, so different features are never compared with each other.
 */
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// In the units of the coordinates; handed to leadingNumber when the constructor reads the
// tolerance from the command text.
constexpr double defaultTolerance = 0.01;
constexpr int overlapMessage = 144;

struct XY {
    double x;
    double y;
};

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using VectorEntry = std::pair<Box, int>;

double distance(const XY& a, const XY& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// To the nearer end where the foot of the perpendicular falls outside the segment.
double distance(const XY& p, const XY& a, const XY& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (squared == 0.0)
        return distance(p, a);
    // The foot's place along the segment, 0 at a and 1 at b. For p (5,3), a (0,0), b (10,0) it is
    // 50 / 100 = 0.5, and the cross product below gives |-30| / 10 = 3.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared;
    if (t < 0.0 || t > 1.0)
        return std::min(distance(p, a), distance(p, b));
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(squared);
}

// Where segment S = (p1, p2) folds back over the earlier segment T = (p3, p4); false
// when it does not.
bool overlapPoint(const XY& p1, const XY& p2, const XY& p3, const XY& p4, double t, XY& at)
{
    // a3 and a4 tell that an end of T lies on S, b1 and b2 that an end of S lies on T, and the e
    // flags which ends coincide. Segments that merely join share an end, so that end alone must
    // not count as an overlap.
    const bool a3 = distance(p3, p1, p2) < t;
    const bool a4 = distance(p4, p1, p2) < t;
    const bool b1 = distance(p1, p3, p4) < t;
    const bool b2 = distance(p2, p3, p4) < t;
    const bool e13 = distance(p1, p3) < t;
    const bool e14 = distance(p1, p4) < t;
    const bool e23 = distance(p2, p3) < t;
    const bool e24 = distance(p2, p4) < t;
    // Example with T (0,0)-(10,0) followed by S (10,0)-(4,0): b1, a4 and e14 hold, so the shared
    // end is passed over; a3 fails and b2 holds, which chooses p2 at (4,0). If S turns off to
    // (10,5) instead, b2 fails too and nothing is chosen.
    const XY* chosen = nullptr;
    if (b1 && a4 && !e14)
        chosen = &p1;
    else if (b2 && a3 && !e23)
        chosen = &p2;
    else if (!b1)
        chosen = b2 && a4 && !e24 ? &p2 : (a4 && a3 ? &p3 : nullptr);
    else if (!a3 || e13)
        chosen = b2 ? &p2 : (a4 && a3 ? &p3 : nullptr);
    else
        chosen = &p3;
    if (chosen == nullptr)
        return false;
    at = *chosen;
    return true;
}

void check(const std::vector<XY>& points, double t, std::int64_t id, const std::string& text,
           ZdiConflictSet* conflicts)
{
    if (points.size() <= 2)
        return;
    bgi::rtree<VectorEntry, bgi::quadratic<16>> index;
    std::vector<VectorEntry> near;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const XY& p1 = points[i - 1];
        const XY& p2 = points[i];
        // A segment no longer than the tolerance is neither tested nor indexed, since both its
        // ends could count as near the same point.
        if (distance(p1, p2) <= t)
            continue;
        // The box is widened by the tolerance so that segments lying side by side without touching
        // are still found; overlapPoint then decides.
        const Box box(Point(std::min(p1.x, p2.x) - t, std::min(p1.y, p2.y) - t),
                      Point(std::max(p1.x, p2.x) + t, std::max(p1.y, p2.y) + t));
        near.clear();
        index.query(bgi::intersects(box), std::back_inserter(near));
        for (const VectorEntry& earlier : near) {
            // The index stores the number of a segment's end point, so its start is j - 1, which
            // is at least 0 because i starts at 1.
            const auto j = static_cast<std::size_t>(earlier.second);
            XY at{};
            if (overlapPoint(p1, p2, points[j - 1], points[j], t, at))
                conflicts->addConflict(new ZdiConflict(text, 2, 0, id,
                                                       DRGDM::getCoordinateAttribute(at.x, at.y, drgdm::noHeight)));
        }
        // Inserted only after its own query, so a segment never meets itself and each pair is
        // tested once.
        index.insert({box, static_cast<int>(i)});
    }
}

std::vector<XY> pointsOf(const ZdiPolyline* line, int first)
{
    std::vector<XY> out;
    for (int i = first; i < line->numPositions(); ++i) {
        const ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
        out.push_back({p->getX(), p->getY()});
    }
    return out;
}

} // namespace

DRGdmFindOverlappingVectors::DRGdmFindOverlappingVectors(std::string text, ZdiFeatureSet* features)
    : DRGdmConvert(features)
{
    text_ = std::move(text);
    tolerance = drgdm::leadingNumber(text_, 0.000001, defaultTolerance);
}

DRGdmFindOverlappingVectors::~DRGdmFindOverlappingVectors() = default;

void DRGdmFindOverlappingVectors::convert(ZdiConflictSet* conflicts)
{
    if (features_ == nullptr || conflicts == nullptr)
        return;
    const std::string text = drgdm::formatMessage(overlapMessage);
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        const ZdiPolyline* line = drgdm::singlePolyline(feature);
        if (line == nullptr)
            continue;
        const std::string kind = DRGDM::getSpatialPropertyType(feature);
        if (kind == "KURVE")
            check(pointsOf(line, 0), tolerance, feature->getPersistentID(), text, conflicts);
        else if (kind == "TEKST" && line->numPositions() > 3)
            // A text's first position is its place; the direction runs from the second.
            check(pointsOf(line, 1), tolerance, feature->getPersistentID(), text, conflicts);
    }
}
