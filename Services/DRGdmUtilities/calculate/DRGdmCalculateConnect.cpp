// Connecting a position to a feature along a construction line or circle.
#include "DRGdmCalculate.h"

#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiSurface.h"
#include "hgCircle2D.h"
#include "hgLine2D.h"

#include <optional>

using namespace drgdm::calc;

namespace {

// Where the carriers of two arcs meet (the chord's infinite line for a straight arc, the
// whole circle otherwise), the one nearer to the reference point when there are two.
std::optional<hgPoint2D> meetingPoint(const hgArc2D& a, const hgArc2D& b, const hgPoint2D& reference)
{
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    hgPoint2D p1;
    hgPoint2D p2;
    int found = 0;
    // A straight arc has no usable centre or radius, so each combination of line and circle needs
    // its own intersection.
    const bool aLine = a.isStraight();
    const bool bLine = b.isStraight();
    if (aLine && bLine) {
        hgLine2D la;
        hgLine2D lb;
        la.set(a.start(), a.end());
        lb.set(b.start(), b.end());
        // Only the result 1 stands for a single common point; every other result counts as no
        // meeting.
        found = la.intersect(lb, p1) == 1 ? 1 : 0;
    } else if (aLine || bLine) {
        // Sorting the two by kind lets one call serve both orders of the arguments.
        const hgArc2D& line = aLine ? a : b;
        const hgArc2D& round = aLine ? b : a;
        hgLine2D l;
        l.set(line.start(), line.end());
        found = hgCircle2D(round.centre(), round.radius()).intersectLine(l, p1, p2);
    } else {
        found = hgCircle2D(a.centre(), a.radius()).intersectCircle(hgCircle2D(b.centre(), b.radius()), p1, p2);
    }
    if (found == 1)
        return p1;
    if (found == 2)
        return reference.closestOf(p1, p2);
    return std::nullopt;
}

// The height at a point of the arc between two 3D ends, by the length along it.
double heightAlong(const hgArc2D& arc, const ZdiPosition* start, const ZdiPosition* end,
                   const hgPoint2D& point)
{
    // An interpolated height needs two 3D ends and an arc of positive length, which also rules out
    // a division by zero. In the other cases the marker noHeight is returned.
    if (!arc.isValid() || !isPosition3D(start) || !isPosition3D(end))
        return noHeight;
    const double length = arc.length();
    if (!(length > 0.0))
        return noHeight;
    // Linear along the arc: with heights 100 and 110, a length of 20 and a point 5 from the start,
    // the result is 102.5.
    return heightOf(start) + (heightOf(end) - heightOf(start)) * (arc.distanceAlong(point) / length);
}

} // namespace

// Moves the candidate to where the carriers of the segment and the construction line meet. The
// candidate is input and output: its first coordinates serve as the reference that picks between
// two meeting points. On false neither the candidate nor the distance has been changed.
bool DRGdmCalculate::getCrossSolution(ZdiPosition* candidate, const ZdiPosition* segStart,
                                      const ZdiPosition* segEnd, double segRadius, bool segLargeArc,
                                      const ZdiPosition* lineStart, const ZdiPosition* lineEnd,
                                      double lineRadius, bool lineLargeArc, double& distance)
{
    if (candidate == nullptr || lineEnd == nullptr)
        return false;
    // Taken before the candidate is moved, since both the choice of the meeting point and the
    // distance refer to the original place.
    const hgPoint2D reference = pointOf(candidate);
    const hgArc2D segment = arcOf(segStart, segEnd, segRadius, segLargeArc);
    const hgArc2D line = arcOf(lineStart, lineEnd, lineRadius, lineLargeArc);
    const std::optional<hgPoint2D> meet = meetingPoint(segment, line, reference);
    if (!meet)
        return false;
    candidate->setX(meet->x);
    candidate->setY(meet->y);
    if (isPosition3D(candidate))
        static_cast<ZdiPosition3D*>(candidate)->setZ(heightAlong(segment, segStart, segEnd, *meet));
    // Measured from the original place to the segment itself, not to the meeting point.
    // connectToFeature uses it to rank the segments of a polyline.
    distance = segment.distance(reference);
    return true;
}

// Moves the position to the meeting point of the construction line with the feature's shape. One
// shape is chosen first, then polylines are searched segment by segment and single arcs solved
// directly. With extend set, meeting points beyond the ends of a segment or arc are accepted as
// well.
bool DRGdmCalculate::connectToFeature(ZdiGeoObject* feature, ZdiPosition* position,
                                      const ZdiPosition* lineStart, const ZdiPosition* lineEnd,
                                      double lineRadius, bool lineLargeArc, bool extend)
{
    if (feature == nullptr || position == nullptr || lineStart == nullptr || lineEnd == nullptr)
        return false;
    // Stays null for kinds not listed below, which then ends in false.
    ZdiShape* shape = nullptr;
    if (auto* point = as<ZdiSinglePoint>(feature)) {
        shape = point->getPosition();
    } else if (auto* segment = as<ZdiCurveSegment>(feature)) {
        shape = segment->getShape();
    } else if (is<ZdiPath>(feature) || is<ZdiComplexSurface>(feature) || is<ZdiBoundary>(feature)) {
        DRGdmVector rings;
        rings.addSpatial(static_cast<ZdiSpatialObject*>(feature), 0, 0, false);
        // Of a path or area only the shape that owns the first entry of the first ring is used;
        // the search does not go on to its other curves.
        if (!rings.rings.front().empty())
            shape = rings.rings.front().front().owner;
    } else if (auto* surface = as<ZdiGeometrySurface>(feature)) {
        shape = surface->getShape();
    } else if (auto* f = as<ZdiFeature>(feature)) {
        shape = DRGDM::getShape(f->getSpatial(0), 0);
    } else if (auto* points = as<ZdiMultiPoint>(feature)) {
        shape = DRGDM::getShape(points->getPoint(0), 0);
    }
    if (shape == nullptr)
        return false;

    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        if (n < 2)
            return false;
        bool kept = false;
        double best = 0.0;
        // Holds a copy of the best candidate, so the given position stays untouched until all
        // segments have been compared.
        ZdiPosition3D winner;
        for (int i = 1; i < n; ++i) {
            const ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i - 1));
            ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
            // Created anew for each segment because getCrossSolution overwrites it; every segment
            // has to start from the original position. It is 3D so that a height can be taken
            // along.
            ZdiPosition3D candidate(position->getX(), position->getY(), noHeight);
            double radius = 0.0;
            bool large = false;
            // For a straight segment the radius stays 0, and the test below relies on that.
            DRGDM::getRadius(b, radius, large);
            double d = 0.0;
            if (!getCrossSolution(&candidate, a, b, radius, large, lineStart, lineEnd, lineRadius,
                                  lineLargeArc, d))
                continue;
            // Meeting points are computed on endless lines and whole circles, so without extend
            // each has to be checked against the real segment.
            if (!extend) {
                if (radius != 0.0) {
                    const hgArc2D arc = arcOf(a, b, radius, large);
                    if (!arc.isValid())
                        continue;
                    // A meeting point on the circle but off the arc has its closest arc point
                    // elsewhere, so the distance between the two exposes it. Up to 0.0001 is
                    // accepted as rounding.
                    const hgPoint2D c = arc.closestPoint(pointOf(&candidate));
                    if (arc.locate(c) != hgLocInterior || planeDistance(&candidate, c.x, c.y) > 0.0001)
                        continue;
                } else {
                    bool outside = false;
                    // Called only for its outside flag; the side it returns plays no part.
                    isRightOfSegment(&candidate, a, b, outside);
                    if (outside)
                        continue;
                }
            }
            // The strict comparison keeps the earlier segment when two are equally near, as can
            // happen at a shared vertex.
            if (!kept || d < best) {
                kept = true;
                best = d;
                winner = candidate;
            }
        }
        if (!kept)
            return false;
        position->setX(winner.getX());
        position->setY(winner.getY());
        // A 2D position receives only the plane coordinates; the height of the winner is dropped.
        if (isPosition3D(position))
            static_cast<ZdiPosition3D*>(position)->setZ(winner.getZ());
        return true;
    }

    if (auto* arc = as<ZdiArc>(shape)) {
        const ZdiPosition* start = arc->getStartPosition();
        const ZdiPosition* end = arc->getEndPosition();
        const hgArc2D own = arcOf(start, end, arc->getRadius(), arc->isMajor());
        const hgArc2D construction = arcOf(lineStart, lineEnd, lineRadius, lineLargeArc);
        const std::optional<hgPoint2D> meet = meetingPoint(own, construction, pointOf(position));
        if (!meet)
            return false;
        position->setX(meet->x);
        position->setY(meet->y);
        if (isPosition3D(position))
            static_cast<ZdiPosition3D*>(position)->setZ(heightAlong(own, start, end, *meet));
        if (extend)
            return true;
        // Without extend the meeting point must lie within the arc. The extent is taken from the
        // start, middle and end positions, so all three are required here although the meeting
        // point itself did not need the middle.
        const ZdiPosition* mid = arc->getMidPosition();
        if (start == nullptr || mid == nullptr || end == nullptr)
            return false;
        hgArc2D through;
        through.setByThreePoints(pointOf(start), pointOf(mid), pointOf(end));
        return through.isValid() && through.locate(*meet) == hgLocInterior;
    }
    // Reached for shapes that are neither polyline nor arc.
    return false;
}
