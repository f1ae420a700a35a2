// Along single polylines and on single arcs: pieces of polylines, lengths along a line,
// rectangle corners, generated corners, and snapping onto arcs and segments.
#include "DRGdmCalculate.h"

#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmPositionGenerator.h"
#include "ZdiArc.h"
#include "ZdiCurveShapes.h"
#include "ZdiShape.h"

#include <cmath>
#include <memory>
#include <string>

using namespace drgdm::calc;

namespace {

// Plane length of segment i (from position i - 1 to position i); 0 when one is missing.
double segmentLength(const ZdiPolyline* line, int i)
{
    // Measured straight from position to position; a radius held by an end position is not looked
    // at here. i must be at least 1, since i - 1 is cast to unsigned.
    const ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i - 1));
    const ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
    return a != nullptr && b != nullptr ? planeDistance(a, b) : 0.0;
}

// Plane length along the line from position from to position to (from <= to).
double lengthBetween(const ZdiPolyline* line, int from, int to)
{
    // Equal from and to give 0, so callers can ask for the length from a position to itself. For
    // from 1 and to 3 the segments 2 and 3 are added.
    double length = 0.0;
    for (int i = from + 1; i <= to; ++i)
        length += segmentLength(line, i);
    return length;
}

ZdiPosition* nth(const ZdiPolyline* line, int i)
{
    // A negative index would turn into a huge unsigned number in the cast, so it is answered with
    // null here.
    return i < 0 ? nullptr : line->getPosition(static_cast<std::uint32_t>(i));
}

} // namespace

// Cuts the piece between two plane lengths, both counted from the line's first position, and
// appends it to target without clearing it. With positions at 0, 10 and 20 along the line, from 5
// and to 15 give the positions at 5, 10 and 15. On false, target may already hold part of the
// piece.
bool DRGdmCalculate::generateNewline(ZdiPolyline* line, double from, double to, ZdiPolyline* target)
{
    if (target == nullptr || line == nullptr || line->numPositions() < 2)
        return false;
    const int n = line->numPositions();
    // Limits closer than 0.001 ask for one point, so the function returns as soon as the start has
    // been appended.
    const bool single = std::fabs(to - from) < 0.001;

    // The point at length s along segment i, which runs from before to before + h.
    auto pointOnSegment = [&](int i, double s, double h) -> ZdiPosition* {
        const ZdiPosition* a = nth(line, i - 1);
        const ZdiPosition* b = nth(line, i);
        if (a == nullptr || b == nullptr)
            return nullptr;
        // The bearing runs from the y axis towards x, hence sine for x and cosine for y. A
        // negative bearing gives no direction to go in, and the cut fails.
        const double bearing = getBearing(a, b);
        if (bearing < 0.0)
            return nullptr;
        const double x = a->getX() + std::sin(bearing) * s;
        const double y = a->getY() + std::cos(bearing) * s;
        if (isPosition3D(a) && isPosition3D(b)) {
            const double za = heightOf(a);
            // The height follows the share of the segment covered: from 10 to 20 over h 12, s 3
            // gives 10 + 10 * 3 / 12 = 12.5. The test on h avoids a division by zero.
            const double z = h > 0.0 ? za + (heightOf(b) - za) * s / h : za;
            return new ZdiPosition3D(x, y, z);
        }
        return new ZdiPosition2D(x, y);
    };

    bool started = false;
    int startSegment = 0;
    // A start at or before the line's beginning uses the first position itself. Setting
    // startSegment to 1 keeps the loop from appending position 0 again.
    if (from <= 0.001) {
        target->appendPosition(plainCopy(line->getPosition(0)));
        started = true;
        startSegment = 1;
        if (single)
            return true;
    }
    double before = 0.0;
    int endSegment = 0;
    for (int i = 1; i < n; ++i) {
        const double h = segmentLength(line, i);
        const double after = before + h;
        // Entering a segment after the one holding the start means that its first position lies
        // inside the piece, so it is copied before the end is looked for.
        if (started && i != startSegment) {
            if (const ZdiPosition* p = nth(line, i - 1))
                target->appendPosition(plainCopy(p));
        }
        // The strict comparison puts a start that falls exactly on an inner position into the
        // following segment, at distance 0 from that position.
        if (!started && from < after) {
            ZdiPosition* start = pointOnSegment(i, from - before, h);
            if (start == nullptr)
                return false;
            target->appendPosition(start);
            if (single)
                return true;
            started = true;
            startSegment = i;
        }
        if (to < after) {
            endSegment = i;
            break;
        }
        // The end was not found before the last segment's end, so the piece stops at the line's
        // last position. A to beyond the total length is cut off there.
        if (i == n - 1) {
            if (const ZdiPosition* last = nth(line, n - 1))
                target->appendPosition(plainCopy(last));
            return true;
        }
        before = after;
    }
    // Reached through the break alone, so endSegment is at least 1 and before still holds the
    // length up to the start of that segment.
    ZdiPosition* end = pointOnSegment(endSegment, to - before, segmentLength(line, endSegment));
    if (end == nullptr)
        return false;
    target->appendPosition(end);
    return true;
}

bool DRGdmCalculate::getSubsetOfPolyline(ZdiPolyline* line, double fromFraction, double toFraction,
                                         ZdiPolyline* target)
{
    if (line == nullptr)
        return false;
    // The piece is built apart because the receiver may be the line being read. It is cleared only
    // after the cut has succeeded, so a failed cut leaves it as it was.
    ZdiPolyline piece;
    const double total = lengthBetween(line, 0, line->numPositions() - 1);
    if (!generateNewline(line, total * fromFraction, total * toFraction, &piece))
        return false;
    ZdiPolyline* receiver = target != nullptr ? target : line;
    receiver->clearPositions();
    // The piece's positions move over to the receiver.
    for (ZdiPosition* p : piece.positions())
        receiver->appendPosition(p);
    // The receiver now holds these same pointers, so piece has to let go of them before it is
    // destroyed on return.
    piece.positions_clear();
    return true;
}

// Gives a signed length from position start to the foot of P, positive towards the end of the
// line. With positions at x 0, 10 and 20 and start 1, a foot at x 15 gives 5 and one at x 4 gives
// -6.
double DRGdmCalculate::computeDistanceAlongLine(ZdiPolyline* line, const ZdiPosition* p, int start,
                                                ZdiConflictSet* conflicts)
{
    if (line == nullptr || p == nullptr)
        return 0.0;
    const int n = line->numPositions();
    if (start >= n) {
        DRGDM::addConflict(11, 21, 0, 0, nullptr, conflicts);
        return 0.0;
    }
    // A negative start counts from the last position.
    const int r = start >= 0 ? start : n - 1;
    int seg = -1;
    bool outside = false;
    getDistanceToShape(p, nullptr, line, seg, outside);
    if (seg < 0)
        return 0.0;

    // The foot of P on the segment from position seg to seg + 1.
    const ZdiPosition* a = nth(line, seg);
    const ZdiPosition* b = seg + 1 < n ? nth(line, seg + 1) : nullptr;
    // The foot begins as position seg and stays there when the segment has no second position or
    // has length 0.
    double fx = a->getX();
    double fy = a->getY();
    if (b != nullptr) {
        const double dx = b->getX() - a->getX();
        const double dy = b->getY() - a->getY();
        const double l2 = dx * dx + dy * dy;
        if (l2 != 0.0) {
            const double t = ((p->getX() - a->getX()) * dx + (p->getY() - a->getY()) * dy) / l2;
            // Outside 0 to 1 the perpendicular misses the segment, and the nearer of its two ends
            // serves as the foot.
            if (t >= 0.0 && t <= 1.0) {
                fx = a->getX() + t * dx;
                fy = a->getY() + t * dy;
            } else if (planeDistance(p, b) < planeDistance(p, a)) {
                fx = b->getX();
                fy = b->getY();
            }
        }
    }
    if (seg >= r)
        return lengthBetween(line, r, seg) + planeDistance(a, fx, fy);
    // Here seg is below r, so position seg + 1 exists and b was fetched. The rest of the segment
    // is added to the whole segments up to r.
    return -(planeDistance(b, fx, fy) + lengthBetween(line, seg + 1, r));
}

double DRGdmCalculate::computeTSKYV(ZdiPolyline* line, const ZdiPosition* p, ZdiConflictSet* conflicts)
{
    // Lengths are counted from the second position, so a line with a single position ends in the
    // conflict for a start out of range.
    return computeDistanceAlongLine(line, p, 1, conflicts);
}

bool DRGdmCalculate::rectangleSetUpperLeftLowerRight(ZdiRectangle* rectangle)
{
    // Works only while both corners are missing, so a corner already set is not replaced.
    if (rectangle == nullptr || rectangle->getUpperLeft() != nullptr ||
        rectangle->getLowerRight() != nullptr)
        return false;
    const ZdiPosition* ll = rectangle->getLowerLeft();
    const ZdiPosition* ur = rectangle->getUpperRight();
    if (ll == nullptr || ur == nullptr)
        return false;
    // Corners (2, 3) and (10, 8) give (2, 8) and (10, 3). Both new positions are 2D and carry no
    // height.
    rectangle->setUpperLeft(new ZdiPosition2D(ll->getX(), ur->getY()));
    rectangle->setLowerRight(new ZdiPosition2D(ur->getX(), ll->getY()));
    return true;
}

bool DRGdmCalculate::generatePosition(ZdiPolyline* line, std::vector<ZdiAttribute*>& attributes,
                                      ZdiConflictSet* conflicts)
{
    if (line == nullptr) {
        DRGDM::addConflict(50, 0, 5, 0, nullptr, conflicts);
        return false;
    }
    const int n = line->numPositions();
    if (n != 3 && n != 5 && n != 7 && n != 9) {
        DRGDM::addConflict(49, 0, 5, 0, nullptr, conflicts, static_cast<long>(n));
        return false;
    }
    // Each position is checked before the generator runs, so it gets no line with gaps.
    for (int i = 0; i < n; ++i) {
        if (line->getPosition(static_cast<std::uint32_t>(i)) == nullptr) {
            DRGDM::addConflict(50, 0, 5, 0, nullptr, conflicts);
            return false;
        }
    }
    return DRGdmPositionGenerator().generatePosition(line, attributes);
}

// ---------------------------------------------------------------------------------------
// Single arcs

bool DRGdmCalculate::isPointOnArc(const ZdiPosition* start, const ZdiPosition* end, double radius,
                                  bool largeArc, const ZdiPosition* point, double tolerance)
{
    if (start == nullptr || end == nullptr || point == nullptr)
        return false;
    const hgArc2D arc = arcOf(start, end, radius, largeArc);
    if (!arc.isValid())
        return false;
    const hgPoint2D c = arc.closestPoint(pointOf(point));
    // The closest point must lie in the arc's interior; otherwise the answer is false however
    // small the distance is.
    if (arc.locate(c) != hgLocInterior)
        return false;
    return tolerance >= planeDistance(point, c.x, c.y);
}

bool DRGdmCalculate::getCenter(const ZdiPosition* start, const ZdiPosition* end, double radius,
                               bool largeArc, ZdiPosition* centre)
{
    if (start == nullptr || end == nullptr || centre == nullptr)
        return false;
    const hgArc2D arc = arcOf(start, end, radius, largeArc);
    // A straight piece has no centre.
    if (!arc.isValid() || arc.isStraight())
        return false;
    // Only x and y are written, so a height in centre stays as it was.
    centre->setX(arc.centre().x);
    centre->setY(arc.centre().y);
    return true;
}

bool DRGdmCalculate::getRadiusAndMajor(const ZdiPosition* first, const ZdiPosition* middle,
                                       const ZdiPosition* last, double& radius, bool& largeArc)
{
    if (first == nullptr || middle == nullptr || last == nullptr)
        return false;
    hgArc2D arc;
    arc.setByThreePoints(pointOf(first), pointOf(middle), pointOf(last));
    // Three points on a line give no circle.
    if (!arc.isValid() || arc.isStraight())
        return false;
    // The sign carries the direction: a counterclockwise arc of radius 5 comes back as -5.
    // Swapping first and last turns the sign round.
    radius = arc.isCounterClockwise() ? -arc.radius() : arc.radius();
    largeArc = arc.isLarge();
    return true;
}

bool DRGdmCalculate::snapPosition(ZdiPosition* position, const ZdiPosition* start,
                                  const ZdiPosition* end, double radius, bool largeArc)
{
    if (position == nullptr || start == nullptr || end == nullptr)
        return false;
    const hgArc2D arc = arcOf(start, end, radius, largeArc);
    if (!arc.isValid())
        return false;
    // The position is changed only after this test has passed, so a false result leaves it
    // unmoved.
    const hgPoint2D c = arc.closestPoint(pointOf(position));
    if (arc.locate(c) != hgLocInterior)
        return false;
    position->setX(c.x);
    position->setY(c.y);
    if (isPosition3D(position)) {
        double z = noHeight;
        const double length = arc.length();
        // Height is spread evenly along the arc's length: from 10 to 14, a quarter of the way
        // gives 11. Unless both ends have a height, the 3D position gets noHeight.
        if (isPosition3D(start) && isPosition3D(end) && length > 0.0)
            z = heightOf(start) + (heightOf(end) - heightOf(start)) * arc.distanceAlong(c) / length;
        static_cast<ZdiPosition3D*>(position)->setZ(z);
    }
    return true;
}

int DRGdmCalculate::snapToShape(ZdiShape* shape, int index, double x, double y, double& outX,
                                double& outY)
{
    // The outputs start as the input point, so they are usable for every return value. 0 means
    // snapped, -1 no usable shape or segment or a foot beside it, and -2 a closest point outside
    // an arc's interior.
    outX = x;
    outY = y;
    if (shape == nullptr)
        return -1;
    const hgPoint2D p(x, y);
    auto onArc = [&](const hgArc2D& arc) {
        const hgPoint2D c = arc.closestPoint(p);
        if (arc.locate(c) != hgLocInterior)
            return -2;
        outX = c.x;
        outY = c.y;
        return 0;
    };
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        if (index < 0 || index >= n)
            return -1;
        const ZdiPosition* a = nth(line, index);
        ZdiPosition* b = index + 1 < n ? nth(line, index + 1) : nullptr;
        double radius = 0.0;
        bool large = false;
        // A segment's radius is read from its end position; 0 means a straight segment.
        DRGDM::getRadius(b, radius, large);
        if (radius == 0.0) {
            if (a == nullptr || b == nullptr)
                return -1;
            const double dx = b->getX() - a->getX();
            const double dy = b->getY() - a->getY();
            const double l2 = dx * dx + dy * dy;
            // A segment of length 0 snaps to its position, which also avoids dividing by zero
            // below.
            if (l2 == 0.0) {
                outX = a->getX();
                outY = a->getY();
                return 0;
            }
            // For a segment from (0, 0) to (10, 0) and the point (4, 3), t is 40 / 100 = 0.4 and
            // the foot is (4, 0).
            const double t = ((x - a->getX()) * dx + (y - a->getY()) * dy) / l2;
            if (t < 0.0 || t > 1.0)
                return -1;
            outX = a->getX() + t * dx;
            outY = a->getY() + t * dy;
            return 0;
        }
        const hgArc2D arc = arcOf(a, b, radius, large);
        if (!arc.isValid())
            return -1;
        return onArc(arc);
    }
    if (auto* arcShape = as<ZdiArc>(shape)) {
        const ZdiPosition* s = arcShape->getStartPosition();
        const ZdiPosition* m = arcShape->getMidPosition();
        const ZdiPosition* e = arcShape->getEndPosition();
        if (s == nullptr || m == nullptr || e == nullptr)
            return -1;
        // An arc shape has no segments to choose between, so index plays no part here.
        hgArc2D arc;
        arc.setByThreePoints(pointOf(s), pointOf(m), pointOf(e));
        if (!arc.isValid())
            return -1;
        return onArc(arc);
    }
    return -1;
}
