// Distances from geo objects, closest features, segments and positions, and the
// positions of one feature nearest to another.
#include "DRGdmCalculate.h"

#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace drgdm::calc;

namespace {

// Stands for no distance found. It is the start value of the searches for a minimum in getDistance
// and the upper limit of what is measured there.
constexpr double nothing = 1e15;

std::int64_t featureNumber(const ZdiPersistentObject* object)
{
    // Keeps the last eight digits of the ID for use in conflicts: 1234567890 becomes 34567890. A
    // missing object gives 0.
    return object != nullptr ? object->getPersistentID() % 100000000 : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Distances from geo objects

double DRGdmCalculate::getDistance(ZdiGeoObject* object, const ZdiPosition* p, ZdiConflictSet* conflicts)
{
    // Results are signed: positive outside, negative inside a surface, and 1e15 when nothing could
    // be measured. Missing input gives -2.0.
    if (object == nullptr || p == nullptr)
        return -2.0;
    // The smallest distance of the curves of a path or boundary.
    auto curves = [&](auto* ring) {
        // Each curve goes back through getDistance, so its shape is measured in the same way as
        // that of a single segment. A ring without curves leaves 1e15.
        double m = nothing;
        const int n = ring->numCurves();
        for (int i = 0; i < n; ++i)
            if (ZdiCurveDirection* d = ring->getCurve(static_cast<std::uint32_t>(i)))
                m = std::min(m, getDistance(d->getCurve(), p, conflicts));
        return m;
    };
    // Filled by getDistanceToShape with the segment it found; the value is not used in this
    // function.
    int index = -1;
    if (auto* point = as<ZdiSinglePoint>(object)) {
        const ZdiPosition* q = point->getPosition();
        return q != nullptr ? std::min(planeDistance(p, q), nothing) : nothing;
    }
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        if (segment->getShape() == nullptr)
            return nothing;
        return std::min(getDistanceToShape(p, segment->getShape(), index), nothing);
    }
    if (auto* path = as<ZdiPath>(object))
        return curves(path);
    if (auto* ring = as<ZdiBoundary>(object)) {
        // The curves give a distance without regard to side, and the sign is added from isInside:
        // 3 from the boundary becomes -3 for a point inside.
        const bool inside = isInside(p, ring);
        const double m = curves(ring);
        return inside ? -m : m;
    }
    if (auto* complex = as<ZdiComplexSurface>(object)) {
        auto* exterior = as<ZdiBoundary>(complex->getExterior());
        if (exterior == nullptr)
            return nothing;
        const bool inside = isInside(p, complex);
        // Edges of holes count as much as the outer edge. A point inside the surface, 5 from the
        // exterior and 2 from a hole, gets -2.
        double m = curves(exterior);
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i) {
            auto* hole = as<ZdiBoundary>(complex->getInterior(static_cast<std::uint32_t>(i)));
            if (hole == nullptr)
                break;
            m = std::min(m, curves(hole));
        }
        return inside ? -m : m;
    }
    if (auto* surface = as<ZdiGeometrySurface>(object)) {
        if (surface->getShape() == nullptr)
            return nothing;
        const double m = std::min(getDistanceToShape(p, surface->getShape(), index), nothing);
        return isInside(p, surface) ? -m : m;
    }
    if (auto* set = as<ZdiGeodataSet>(object)) {
        // The minimum runs over signed distances, so a surface that contains the point wins over
        // objects outside it, and the deepest one wins among several: 4, -1 and -6 give -6.
        double m = nothing;
        const int n = set->numComposites();
        for (int i = 0; i < n; ++i)
            m = std::min(m, getDistance(set->getComposite(static_cast<std::uint32_t>(i)), p, conflicts));
        return m;
    }
    if (auto* feature = as<ZdiFeature>(object)) {
        // A feature is as near as its nearest spatial, with the same signed minimum as for a set.
        double m = nothing;
        const int n = feature->numSpatials();
        for (int i = 0; i < n; ++i)
            m = std::min(m, getDistance(feature->getSpatial(static_cast<std::uint32_t>(i)), p, conflicts));
        return m;
    }
    return nothing;
}

ZdiPosition* DRGdmCalculate::positionAt(ZdiShape* shape, int index)
{
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        // An index out of range, such as -1, stands for the end position. Callers use this to mean
        // the last position without knowing the count.
        if (index < 0 || index >= n)
            return line->getEndPosition();
        return line->getPosition(static_cast<std::uint32_t>(index));
    }
    // Other shapes have no numbered positions, so index is ignored; the result is null when the
    // shape is not itself a position.
    return asPosition(shape);
}

bool DRGdmCalculate::getDistanceBetweenSpatials(ZdiSpatialPropertyObject* first, int firstIndex,
                                                ZdiSpatialPropertyObject* second, int secondIndex,
                                                int mode, double& distance, double& heightDifference,
                                                bool& hasHeights, ZdiConflictSet* conflicts)
{
    // Cleared before any check, so a failed call or a measurement to segments reports no heights.
    hasHeights = false;
    if (first == nullptr || second == nullptr)
        return false;
    // Takes the conflicts when the caller passes no set, so the code below can report without
    // testing for null. They are lost on return.
    ZdiConflictSet own;
    ZdiConflictSet* reports = conflicts != nullptr ? conflicts : &own;
    ZdiShape* shape1 = DRGDM::getShape(first, 0);
    ZdiShape* shape2 = DRGDM::getShape(second, 0);
    if (shape1 == nullptr || shape2 == nullptr) {
        DRGDM::addConflict(7, 21, 0, featureNumber(first), nullptr, reports);
        return false;
    }
    // The first spatial is reduced to one position in every mode; only the second can be measured
    // along its segments.
    ZdiPosition* a = positionAt(shape1, firstIndex);
    if (a == nullptr) {
        DRGDM::addConflict(3, 21, 0, featureNumber(first), nullptr, reports);
        return false;
    }
    ZdiPosition* b = asPosition(shape2);
    // A mode other than 0 matters only when the second shape is not itself a position. In mode 1
    // the distance is only ever lowered, so the caller must set a start value before the call.
    // Heights are not compared on this path.
    if (mode != 0 && b == nullptr) {
        if (mode == 1) {
            if (auto* line = as<ZdiPolyline>(shape2)) {
                const int n = line->numPositions();
                int from = 0;
                int to = n - 2;
                // With five positions, -1 picks the last segment, 3, and 2 picks segment 2 alone.
                // An index outside this range, such as 7, measures all segments from 0 to 3.
                if (secondIndex == -1) {
                    from = n - 2;
                } else if (secondIndex >= -1 && secondIndex <= n - 2) {
                    from = secondIndex;
                    to = secondIndex;
                }
                // With fewer than two positions and index -1, from would be negative; raising it
                // to 0 leaves it above to, and the loop does not run.
                for (int i = std::max(from, 0); i <= to; ++i) {
                    const ZdiPosition* s = line->getPosition(static_cast<std::uint32_t>(i));
                    ZdiPosition* e = line->getPosition(static_cast<std::uint32_t>(i + 1));
                    double radius = 0.0;
                    bool large = false;
                    // The end position tells whether the segment is an arc, so straight and curved
                    // segments can be mixed in one line.
                    const double d = DRGDM::getRadius(e, radius, large)
                                         ? getDistanceToSegment(a, s, e, radius, large)
                                         : getDistanceToLine(a, s, e, false);
                    distance = std::min(distance, d);
                }
            } else if (auto* arc = as<ZdiArc>(shape2)) {
                // An arc is one segment, so secondIndex has no effect.
                distance = std::min(distance, getDistanceToSegment(a, arc->getStartPosition(),
                                                                   arc->getEndPosition(),
                                                                   arc->getRadius(), arc->isMajor()));
            } else {
                // An unsupported shape is reported but the call still returns true, with distance
                // as the caller left it.
                DRGDM::addConflict(48, 0, 0, featureNumber(second), nullptr, reports, shape2->type_str());
            }
        }
        return true;
    }
    if (b == nullptr) {
        // Position against position: an index out of range on the second line falls back to its
        // end, as for the first.
        b = positionAt(shape2, secondIndex);
        if (b == nullptr) {
            DRGDM::addConflict(3, 21, 0, featureNumber(second), nullptr, reports);
            return false;
        }
    }
    // On this path distance is overwritten, so no start value is needed.
    distance = getDistance2D(a, b);
    if (isPosition3D(a) && isPosition3D(b)) {
        // The height difference has no sign and is valid only together with hasHeights; with one
        // 2D position it is 0 and the flag stays false.
        heightDifference = std::fabs(heightOf(a) - heightOf(b));
        hasHeights = true;
    } else {
        heightDifference = 0.0;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Closest features, segments and positions

bool DRGdmCalculate::findClosest(ZdiGeodataSet* set, const ZdiPosition* p, std::vector<unsigned>& indices,
                                 double maxDistance, ZdiConflictSet* conflicts)
{
    // Emptied before the checks, so a false result goes with an empty list.
    indices.clear();
    if (set == nullptr || p == nullptr)
        return false;
    std::map<double, unsigned> nearest;
    const int n = set->numComposites();
    for (int c = 0; c < n; ++c) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(c)));
        if (feature == nullptr)
            continue;
        const auto index = static_cast<unsigned>(c);
        const int spatials = feature->numSpatials();
        for (int s = 0; s < spatials; ++s) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(s));
            if (auto* point = as<ZdiSinglePoint>(spatial)) {
                const ZdiPosition* q = point->getPosition();
                const double key = q != nullptr ? planeDistance(p, q) : 0.0;
                // The limit is exclusive: a point exactly maxDistance away is left out. The same
                // holds for curves.
                if (maxDistance > key)
                    nearest.emplace(key, index);
            } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
                if (segment->getShape() != nullptr) {
                    int seg = -1;
                    const double key = getDistanceToShape(p, segment->getShape(), seg);
                    if (maxDistance > key)
                        nearest.emplace(key, index);
                }
            } else if (is<ZdiComplexSurface>(spatial) || is<ZdiGeometrySurface>(spatial) ||
                       is<ZdiBoundary>(spatial)) {
                // A containing surface ranks after every line and point within reach, the
                // smaller surface first.
                if (isInside(p, feature))
                    nearest.emplace(DRGDM::getArea(spatial) / 10000.0 + maxDistance, index);
            } else if (is<ZdiPath>(spatial) || is<ZdiMultiPoint>(spatial)) {
                // Paths and multipoints are not measured; they leave a conflict with the feature's
                // number, and the search goes on.
                drgdm::addPlainConflict(conflicts,
                                        "Feil ved find. " + spatial->type_str() +
                                            " er ikke implementert. Rutine DRGdmCalculate",
                                        1, 0, featureNumber(feature));
            }
            // Trimming after each spatial keeps the map at five entries or fewer, and the one
            // dropped has the largest key.
            while (nearest.size() > 5)
                nearest.erase(std::prev(nearest.end()));
        }
    }
    // The map's order carries over, so indices[0] is the best match.
    for (const auto& [key, index] : nearest)
        indices.push_back(index);
    return !indices.empty();
}

bool DRGdmCalculate::findClosestVector(ZdiGeoObject* object, double& first, double& second,
                                       ZdiShape*& shape, int& index)
{
    if (object == nullptr)
        return false;
    // The position is built as x, y, so first is taken as y and second as x. Neither reference is
    // changed here.
    const ZdiPosition2D p(second, first);
    if (is<ZdiSinglePoint>(object) || is<ZdiCurveSegment>(object) || is<ZdiPath>(object) ||
        is<ZdiComplexSurface>(object) || is<ZdiBoundary>(object) || is<ZdiGeometrySurface>(object) ||
        is<ZdiFeature>(object) || is<ZdiMultiPoint>(object)) {
        shape = DRGDM::getShape(object, 0);
    } else {
        // Other kinds of object, a geodata set among them, give no shape, and the output is
        // cleared so that no earlier shape is left in it.
        shape = nullptr;
        return false;
    }
    if (shape == nullptr)
        return false;
    bool outside = false;
    // Called for index and outside; the distance itself is dropped. When outside is set, the index
    // is then stepped back by one, so 4 becomes 3, while 0 stays 0.
    getDistanceToShape(&p, nullptr, shape, index, outside);
    // The index names the segment from position index to index + 1.
    if (outside && index > 0)
        --index;
    return true;
}

ZdiPosition* DRGdmCalculate::getClosestPosition(ZdiGeoObject* object, ZdiPosition* p, double& distance)
{
    if (object == nullptr || p == nullptr)
        return nullptr;
    // A single feature is left to DRGdmIterateSpatial, which also sets distance; the limit of 1e9
    // below applies to sets alone.
    if (auto* feature = as<ZdiFeature>(object))
        return DRGdmIterateSpatial::getClosestPosition(feature, p, distance);
    if (auto* set = as<ZdiGeodataSet>(object)) {
        // Also a limit: a position 1e9 or more away is not taken. When nothing is found, distance
        // comes back as 1e9 with a null result.
        double best = 1e9;
        ZdiPosition* found = nullptr;
        const int n = set->numComposites();
        for (int i = 0; i < n; ++i) {
            auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
            if (feature == nullptr)
                continue;
            double d = 0.0;
            ZdiPosition* q = DRGdmIterateSpatial::getClosestPosition(feature, p, d);
            // The strict comparison lets the first feature win when two are equally near.
            if (q != nullptr && d < best) {
                best = d;
                found = q;
            }
        }
        distance = best;
        return found;
    }
    return nullptr;
}

ZdiPosition* DRGdmCalculate::getClosestKPPosition(ZdiGeoObject* object, const ZdiPosition* p,
                                                  double maxDistance, int& index)
{
    // Stays -1 unless a position is returned, so index and result can be tested alike.
    index = -1;
    if (object == nullptr || p == nullptr)
        return nullptr;
    ZdiShape* shape = DRGDM::getShape(object, 0);
    if (shape == nullptr)
        return nullptr;
    // For an arc, index 0 is the start and 1 the end; its other points are not candidates.
    if (auto* arc = as<ZdiArc>(shape)) {
        ZdiPosition* start = arc->getStartPosition();
        ZdiPosition* end = arc->getEndPosition();
        ZdiPosition* candidate = nullptr;
        double d1 = start != nullptr ? planeDistance(start, p) : 1e10;
        if (start != nullptr && maxDistance > d1 && d1 < 1e10) {
            candidate = start;
            index = 0;
        } else {
            // A start out of reach must not compete, so its distance is reset and the end is then
            // held against maxDistance and 1e10.
            d1 = 1e10;
        }
        if (end != nullptr) {
            const double d2 = planeDistance(end, p);
            // The end must be strictly nearer, so at equal distance the start is returned.
            if (maxDistance > d2 && d2 < d1) {
                index = 1;
                return end;
            }
        }
        return candidate;
    }
    // A polygon is searched through its boundary, so index counts the positions of that line.
    if (auto* polygon = as<ZdiPolygon>(shape))
        shape = polygon->getBoundary();
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        ZdiPosition* candidate = nullptr;
        double best = 1e10;
        for (int i = 0; i < n; ++i) {
            ZdiPosition* q = line->getPosition(static_cast<std::uint32_t>(i));
            if (q == nullptr)
                continue;
            const double b = planeDistance(q, p);
            // Both comparisons are strict: maxDistance itself is out of reach, and the first of
            // equally near positions is kept.
            if (maxDistance > b && b < best) {
                candidate = q;
                index = i;
                best = b;
            }
        }
        // Within 0.001 an end position beats an inner one, and the end beats the start.
        if (ZdiPosition* start = line->getStartPosition()) {
            // With an inner position at 2.0000, a start at 2.0005 wins and becomes the new best.
            const double s = planeDistance(start, p);
            if (maxDistance > s && s < best + 0.001) {
                candidate = start;
                index = 0;
                best = s;
            }
        }
        if (ZdiPosition* end = line->getEndPosition()) {
            const double e = planeDistance(end, p);
            // Compared with the best after the start was tried: following a start at 2.0005, an
            // end at 2.0012 wins. On a closed line, a point near the joint therefore gets index n
            // - 1 and not 0.
            if (maxDistance > e && e < best + 0.001) {
                candidate = end;
                index = n - 1;
            }
        }
        return candidate;
    }
    if (auto* circle = as<ZdiCircle>(shape)) {
        // A circle offers its centre alone, so a point close to the curve finds nothing if the
        // centre is out of reach.
        ZdiPosition* centre = circle->getCenter();
        if (centre != nullptr) {
            const double d = planeDistance(centre, p);
            if (maxDistance > d && d < 1e10) {
                index = 0;
                return centre;
            }
        }
        return nullptr;
    }
    // A shape that is itself a position is the sole candidate and is returned whatever its
    // distance.
    if (ZdiPosition* position = asPosition(shape)) {
        index = 0;
        return position;
    }
    return nullptr;
}

std::vector<std::pair<int, ZdiPosition*>> DRGdmCalculate::findPositionOnFeature(ZdiGeoObject* object,
                                                                                const ZdiPosition* p,
                                                                                double maxDistance)
{
    // The distance is kept beside each index and position for sorting, and is dropped from the
    // result.
    std::vector<std::pair<double, std::pair<int, ZdiPosition*>>> found;
    ZdiShape* shape = object != nullptr && p != nullptr ? DRGDM::getShape(object, 0) : nullptr;
    auto take = [&](int i, ZdiPosition* q) {
        if (q == nullptr)
            return;
        const double d = planeDistance(q, p);
        // Skips missing positions and those at maxDistance or beyond, whichever shape they come
        // from.
        if (maxDistance > d)
            found.push_back({d, {i, q}});
    };
    if (auto* polygon = as<ZdiPolygon>(shape))
        shape = polygon->getBoundary();
    if (auto* arc = as<ZdiArc>(shape)) {
        take(0, arc->getStartPosition());
        take(1, arc->getEndPosition());
    } else if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        auto apart = [&](int i, int j) {
            const ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i));
            const ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(j));
            // A missing position counts as not apart from its neighbour.
            return a != nullptr && b != nullptr && planeDistance(a, b) >= 0.001;
        };
        for (int i = 0; i < n; ++i) {
            // A position that repeats its neighbour at the start or at the end is left out.
            if (i == 1 && !apart(0, 1))
                continue;
            if (i != 1 && i == n - 2 && !apart(n - 2, n - 1))
                continue;
            // The index passed is the one in the line itself, so positions left out show as gaps
            // in the numbering.
            take(i, line->getPosition(static_cast<std::uint32_t>(i)));
        }
    } else if (auto* circle = as<ZdiCircle>(shape)) {
        take(0, circle->getCenter());
    } else if (ZdiPosition* position = asPosition(shape)) {
        take(0, position);
    }
    // Stable sorting keeps the line's order at equal distances: on a closed line index 0 comes
    // before n - 1, unlike the choice in getClosestKPPosition.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, ZdiPosition*>> result;
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

// ---------------------------------------------------------------------------------------
// Positions of one feature nearest to another

namespace {

// The index of the position of a polyline nearest to the segment AB (an arc for a radius
// not 0); unchanged for a polyline without positions.
void nearestToSegment(DRGdmCalculate& calc, const ZdiPolyline* line, const ZdiPosition* a,
                      const ZdiPosition* b, double radius, bool large, bool infinite, int& index)
{
    // Positions 1e10 or more away do not count, and index keeps its value if none is nearer. At
    // equal distance the lowest index stays.
    double best = 1e10;
    const int n = line->numPositions();
    for (int i = 0; i < n; ++i) {
        const ZdiPosition* q = line->getPosition(static_cast<std::uint32_t>(i));
        // infinite is passed on for a straight segment only; an arc is measured without it.
        const double d = radius != 0.0 ? calc.getDistanceToSegment(q, a, b, radius, large)
                                        : calc.getDistanceToLine(q, a, b, infinite);
        if (d < best) {
            best = d;
            index = i;
        }
    }
}

// 1 when the arc's end is at most as far from the shape as its start, else 0.
int nearerArcEnd(DRGdmCalculate& calc, const ZdiArc* arc, ZdiShape* shape)
{
    // Receives the segment index from getDistanceToShape, which is not needed here.
    int dummy = -1;
    const double s = calc.getDistanceToShape(arc->getStartPosition(), shape, dummy);
    const double e = calc.getDistanceToShape(arc->getEndPosition(), shape, dummy);
    return e <= s ? 1 : 0;
}

} // namespace

bool DRGdmCalculate::findClosestPosition(ZdiFeature* first, ZdiShape*& firstShape, int segmentIndex,
                                         bool infinite, ZdiFeature* second, ZdiShape*& secondShape,
                                         int& index)
{
    // Both shapes are input as well as output. A missing feature leaves the caller's shape in
    // place, which is how a further call can work on a boundary put there by an earlier one.
    if (first != nullptr)
        firstShape = DRGDM::getShape(first, 0);
    if (second != nullptr)
        secondShape = DRGDM::getShape(second, 0);
    if (firstShape == nullptr || secondShape == nullptr)
        return false;

    // Returns true without setting index. The next call must pass null for the first feature, or
    // its polygon would be fetched again in place of the boundary.
    if (auto* polygon = as<ZdiPolygon>(firstShape)) {
        // Measured in a further call with the boundary.
        firstShape = polygon->getBoundary();
        return true;
    }
    // Here index 0 is set without measuring and without looking at the second shape.
    if (isPosition(firstShape) || is<ZdiCircle>(firstShape)) {
        index = 0;
        return true;
    }

    const ZdiPosition* a = nullptr;
    ZdiPosition* b = nullptr;
    double radius = 0.0;
    bool large = false;
    if (auto* line = as<ZdiPolyline>(firstShape)) {
        const int n = line->numPositions();
        // Segments are named by their first position: a line with four positions accepts 0 to 2.
        if (segmentIndex < 0 || segmentIndex > n - 2)
            return false;
        a = line->getPosition(static_cast<std::uint32_t>(segmentIndex));
        b = line->getPosition(static_cast<std::uint32_t>(segmentIndex + 1));
        // The radius read from the segment's end position decides whether the second line is
        // measured against an arc or a straight segment.
        DRGDM::getRadius(b, radius, large);
        if (auto* other = as<ZdiPolyline>(secondShape)) {
            // The index refers to the second line: it names its position nearest to the chosen
            // segment of the first.
            nearestToSegment(*this, other, a, b, radius, large, infinite, index);
            return true;
        }
        if (auto* arc = as<ZdiArc>(secondShape)) {
            // For an arc as second shape, index is 0 for the start and 1 for the end.
            index = nearerArcEnd(*this, arc, firstShape);
            return true;
        }
        if (auto* polygon = as<ZdiPolygon>(secondShape)) {
            // As with a polygon as first shape, index is not set yet; the further call needs null
            // for the second feature to keep this boundary.
            secondShape = polygon->getBoundary();
            return true;
        }
        return false;
    }
    if (auto* arc = as<ZdiArc>(firstShape)) {
        a = arc->getStartPosition();
        b = arc->getEndPosition();
        radius = arc->getRadius();
        large = arc->isMajor();
        // With an arc as first shape, a second polygon is replaced by its boundary and measured
        // within the same call, and secondShape returns that boundary.
        if (auto* polygon = as<ZdiPolygon>(secondShape))
            secondShape = polygon->getBoundary();
        if (auto* other = as<ZdiPolyline>(secondShape)) {
            // The whole first arc serves as the segment, so segmentIndex is not used.
            nearestToSegment(*this, other, a, b, radius, large, infinite, index);
            return true;
        }
        if (auto* otherArc = as<ZdiArc>(secondShape)) {
            index = nearerArcEnd(*this, otherArc, firstShape);
            return true;
        }
        return false;
    }
    return false;
}

bool DRGdmCalculate::findClosestPositions(ZdiFeature* first, ZdiFeature* second, ZdiShape*& secondShape,
                                          int& index)
{
    if (first == nullptr)
        return false;
    ZdiShape* firstShape = DRGDM::getShape(first, 0);
    if (firstShape == nullptr)
        return false;
    // The first feature is required, but the second may be null if the caller supplies
    // secondShape, for example a boundary from an earlier call.
    if (second != nullptr)
        secondShape = DRGDM::getShape(second, 0);
    if (secondShape == nullptr)
        return false;
    int dummy = -1;
    if (auto* line = as<ZdiPolyline>(secondShape)) {
        double best = 1e10;
        const int n = line->numPositions();
        for (int i = 0; i < n; ++i) {
            // Each position of the second line is measured against the whole first shape, not one
            // segment as in findClosestPosition.
            const double d = getDistanceToShape(line->getPosition(static_cast<std::uint32_t>(i)), firstShape, dummy);
            // The first of equally near positions is kept; if all are 1e10 or more away, index
            // stays as the caller set it.
            if (d < best) {
                best = d;
                index = i;
            }
        }
        return true;
    }
    if (auto* arc = as<ZdiArc>(secondShape)) {
        double s = getDistanceToShape(arc->getStartPosition(), firstShape, dummy);
        // A start 1e10 or more away is not taken, and s is lowered to that limit so that the end
        // has to pass the same test.
        if (s < 1e10)
            index = 0;
        else
            s = 1e10;
        // The end must be strictly nearer, so a tie goes to the start, whereas nearerArcEnd gives
        // it to the end.
        if (getDistanceToShape(arc->getEndPosition(), firstShape, dummy) < s)
            index = 1;
        return true;
    }
    if (auto* polygon = as<ZdiPolygon>(secondShape)) {
        // True here means that secondShape has been exchanged for the boundary, with index not
        // set. The caller repeats the call with a null second feature to get the position.
        secondShape = polygon->getBoundary();
        return true;
    }
    // A circle or a single position has one place to offer, so index is 0 without any measuring.
    if (is<ZdiCircle>(secondShape) || isPosition(secondShape)) {
        index = 0;
        return true;
    }
    return false;
}
