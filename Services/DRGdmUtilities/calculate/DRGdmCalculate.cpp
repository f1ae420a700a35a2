/*
 * Measures positions against straight segments, arcs and whole shapes in the x/y plane, and
 * derives foot points, heights and octagons. Straight segments work through a foot parameter t, 0
 * at A and 1 at B, whose divisor is a squared length that callers test for zero first; arcs go
 * through an hgArc2D. getDistanceToShape chooses a branch by shape type, walks a polyline segment
 * by segment and has setFootPosition write the foot for each new nearest segment. A foot's x and y
 * are set before its height, because the height is interpolated from them. Some reference
 * arguments stay untouched on early exits, so callers should initialise them.
 */
#include "DRGdmCalculate.h"

#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurveShapes.h"
#include "ZdiSurfaceShapes.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace drgdm::calc;

DRGdmCalculate::~DRGdmCalculate() = default;

namespace {

using std::numbers::pi;

// Foot parameter of P on the line through A and B (A + t (B - A)); L2 must not be 0.
double footParameter(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b, double l2)
{
    // The dot product of AP and AB over the squared length gives a fraction of AB, not a distance.
    // For A (0,0), B (10,0) and P (3,4) it is 30 / 100 = 0.3; values below 0 lie before A and
    // values above 1 beyond B.
    return ((p->getX() - a->getX()) * (b->getX() - a->getX()) +
            (p->getY() - a->getY()) * (b->getY() - a->getY())) /
           l2;
}

double squaredLength(const ZdiPosition* a, const ZdiPosition* b)
{
    const double dx = b->getX() - a->getX();
    const double dy = b->getY() - a->getY();
    return dx * dx + dy * dy;
}

double perpendicular(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b, double l)
{
    // The cross product is the area of the parallelogram over AB, so dividing by the length l
    // leaves its height. It measures to the infinite line; callers that want the segment must
    // check t first. l must not be 0.
    return std::fabs((b->getX() - a->getX()) * (a->getY() - p->getY()) -
                     (b->getY() - a->getY()) * (a->getX() - p->getX())) /
           l;
}

// The foot on an arc: the arc's closest point when it lies strictly inside the arc,
// else P; a 3D foot gets the height along the arc between two 3D ends, else none.
void footOnArc(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b, ZdiPosition* foot,
               double radius, bool large)
{
    // P's own x and y are the fallback: they stay in foot when the arc is invalid or its closest
    // point is not strictly interior, for example an end point.
    foot->setX(p->getX());
    foot->setY(p->getY());
    const hgArc2D arc = arcOf(a, b, radius, large);
    if (arc.isValid()) {
        const hgPoint2D c = arc.closestPoint(pointOf(p));
        if (arc.locate(c) == hgLocInterior) {
            foot->setX(c.x);
            foot->setY(c.y);
        }
    }
    // A 2D foot is finished here. The cast to ZdiPosition3D at the end is only valid behind this
    // test.
    if (!isPosition3D(foot))
        return;
    double z = noHeight;
    if (arc.isValid() && isPosition3D(a) && isPosition3D(b)) {
        arc.computeAngles();
        const double length = arc.length();
        // Guards the division. The height grows linearly with the way along the arc, not along the
        // chord: with end heights 10 and 20, a foot a quarter of the way along gets 12.5.
        if (length > 0.0)
            z = heightOf(a) + (heightOf(b) - heightOf(a)) * arc.distanceAlong(pointOf(foot)) / length;
    }
    static_cast<ZdiPosition3D*>(foot)->setZ(z);
}

// A 3D foot on a straight segment gets the interpolated height (none when it fails).
void footHeight(const ZdiPosition* a, const ZdiPosition* b, ZdiPosition* foot)
{
    if (!isPosition3D(foot))
        return;
    double z = noHeight;
    // Ends without heights are an accepted case here, so the conflict goes into a local set and is
    // dropped. On failure interpolateHeight leaves z alone, which keeps noHeight in it. The foot's
    // x and y must already be set, since they determine the weights.
    ZdiConflictSet discarded;
    DRGdmCalculate().interpolateHeight(a, b, foot, z, &discarded);
    static_cast<ZdiPosition3D*>(foot)->setZ(z);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Distances between positions, segments and shapes

double DRGdmCalculate::getDistance2D(const ZdiPosition* a, const ZdiPosition* b)
{
    // The 0 for a missing position equals the result for two coinciding positions, so a caller
    // that must tell them apart has to check for null itself.
    if (a == nullptr || b == nullptr)
        return 0.0;
    return std::hypot(a->getX() - b->getX(), a->getY() - b->getY());
}

double DRGdmCalculate::getDistanceToLine(const ZdiPosition* p, const ZdiPosition* a,
                                         const ZdiPosition* b, bool infinite)
{
    bool outside = false;
    return getDistanceToLineFlagged(p, a, b, outside, infinite);
}

double DRGdmCalculate::getDistanceToLineFlagged(const ZdiPosition* p, const ZdiPosition* a,
                                                const ZdiPosition* b, bool& outside, bool infinite)
{
    if (p == nullptr || a == nullptr || b == nullptr)
        return farAway;
    const double l2 = squaredLength(a, b);
    // Without a direction there is no line, so the distance to A is used, even for an infinite
    // line. This also keeps the zero divisor away from footParameter.
    if (l2 == 0.0)
        return planeDistance(p, a);
    const double t = footParameter(p, a, b, l2);
    // Set before the infinite case is split off, so a caller measuring to the whole line still
    // learns whether the foot lies between A and B. Both ends count as inside.
    outside = t < 0.0 || t > 1.0;
    if (infinite)
        return perpendicular(p, a, b, std::sqrt(l2));
    if (t < 0.0)
        return planeDistance(p, a);
    if (t > 1.0)
        return planeDistance(p, b);
    return perpendicular(p, a, b, std::sqrt(l2));
}

double DRGdmCalculate::getDistanceToSegment(const ZdiPosition* p, const ZdiPosition* a,
                                            const ZdiPosition* b, double radius, bool largeArc)
{
    if (p == nullptr || a == nullptr || b == nullptr)
        return farAway;
    const hgArc2D arc = arcOf(a, b, radius, largeArc);
    // An arc that cannot be formed is not an error: the measurement falls back to the straight
    // segment AB.
    if (arc.isValid())
        return arc.distance(pointOf(p));
    return getDistanceToLine(p, a, b, false);
}

bool DRGdmCalculate::isRightOfSegment(const ZdiPosition* p, const ZdiPosition* a,
                                      const ZdiPosition* b, bool& outside)
{
    if (p == nullptr || a == nullptr || b == nullptr)
        return false;
    const double l2 = squaredLength(a, b);
    // outside is written only after this test, so it keeps the caller's value when A equals B or a
    // position is missing.
    if (l2 == 0.0)
        return true;
    const double t = footParameter(p, a, b, l2);
    outside = t < 0.0 || t > 1.0;
    // Dividing by l2 scales the cross product without changing its sign. For A (0,0), B (0,10) and
    // P (2,5) it gives 20 / 100 = 0.2, so P is on the right. A point exactly on the line gives 0
    // and counts as not right.
    return ((b->getY() - a->getY()) * (p->getX() - a->getX()) -
            (b->getX() - a->getX()) * (p->getY() - a->getY())) /
               l2 >
           0.0;
}

bool DRGdmCalculate::getIntersection(const ZdiPosition* p1, const ZdiPosition* p2,
                                     const ZdiPosition* p3, const ZdiPosition* p4, ZdiPosition* x,
                                     bool& parallel, bool& collinear)
{
    parallel = false;
    collinear = false;
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr)
        return false;
    // Segments shorter than 0.0005 have no usable direction and are refused with both flags false,
    // so a false result with parallel unset can also mean a degenerate or missing segment.
    if (planeDistance(p1, p2) < 0.0005 || planeDistance(p3, p4) < 0.0005)
        return false;
    // d is the cross product of the two directions. For P1 (0,0), P2 (4,0), P3 (1,-1), P4 (1,1): d
    // = 8 and na = 2, so ua = 0.25, ub = 0.5 and the crossing is (1,0).
    const double d = (p4->getY() - p3->getY()) * (p2->getX() - p1->getX()) -
                     (p4->getX() - p3->getX()) * (p2->getY() - p1->getY());
    const double na = (p4->getX() - p3->getX()) * (p1->getY() - p3->getY()) -
                      (p4->getY() - p3->getY()) * (p1->getX() - p3->getX());
    // Only an exact 0 counts as parallel; nearly parallel lines go on and may yield a crossing far
    // away. na is 0 as well when P1 lies on the line through P3 and P4. x is not written in this
    // branch.
    if (d == 0.0) {
        parallel = true;
        collinear = na == 0.0;
        return false;
    }
    const double ua = na / d;
    const double ub = ((p2->getX() - p1->getX()) * (p1->getY() - p3->getY()) -
                       (p2->getY() - p1->getY()) * (p1->getX() - p3->getX())) /
                      d;
    if (x != nullptr) {
        x->setX(p1->getX() + ua * (p2->getX() - p1->getX()));
        x->setY(p1->getY() + ua * (p2->getY() - p1->getY()));
    }
    // ua is the fraction along P1P2 and ub the one along P3P4; both must be within 0 and 1, so
    // touching at an end point counts as a crossing.
    return ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0;
}

bool DRGdmCalculate::getFootPoint(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b,
                                  double& x, double& y)
{
    if (p == nullptr || a == nullptr || b == nullptr)
        return false;
    const double l2 = squaredLength(a, b);
    // For A equal to B the foot is A itself and counts as found, whatever the position of P.
    if (l2 == 0.0) {
        x = a->getX();
        y = a->getY();
        return true;
    }
    const double t = footParameter(p, a, b, l2);
    // x and y stay as they were when the foot falls outside, so they may be read only after a true
    // result.
    if (t < 0.0 || t > 1.0)
        return false;
    x = a->getX() + t * (b->getX() - a->getX());
    y = a->getY() + t * (b->getY() - a->getY());
    return true;
}

double DRGdmCalculate::getBearing(const ZdiPosition* from, const ZdiPosition* to)
{
    if (from == nullptr || to == nullptr)
        return -90000.0;
    // Worked in gon (400 to the full turn), from north towards east.
    const double rho = 200.0 / pi;
    const double dy = to->getY() - from->getY();
    const double dx = to->getX() - from->getX();
    double a = 0.0;
    // atan of dx / dy only covers half a turn, so the signs choose the quadrant. For dx = 1, dy =
    // -1 it gives -50 gon, and 200 is added to reach 150, south-east. For dx = -1, dy = 1 the same
    // -50 becomes 350, north-west.
    if (dy != 0.0) {
        a = std::atan(dx / dy) * rho;
        if (a < 0.0)
            a += dx > 0.0 ? 200.0 : 400.0;
        else if (a > 0.0 && dx <= 0.0)
            a += 200.0;
        else if (a == 0.0)
            a = dy > 0.0 ? 0.0 : 200.0;
    } else {
        // Due west or due east, where dx / dy cannot be formed. Two coinciding positions also end
        // here and get 100 gon, that is pi / 2.
        a = dx < 0.0 ? 300.0 : 100.0;
    }
    return a / rho;
}

double DRGdmCalculate::getDistanceToShape(const ZdiPosition* p, ZdiShape* shape, int& index)
{
    bool outside = false;
    return getDistanceToShape(p, nullptr, shape, index, outside);
}

double DRGdmCalculate::getDistanceToShape(const ZdiPosition* p, ZdiPosition* foot, ZdiShape* shape,
                                          int& index, bool& outside)
{
    outside = false;
    if (p == nullptr || shape == nullptr)
        return -1.0;
    index = -1;

    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        // Only segments nearer than 1e9 can win. A missing end yields farAway and is thereby
        // skipped, and a polyline with fewer than two positions returns 1e9 with index -1.
        double best = 1e9;
        for (int i = 1; i < n; ++i) {
            const ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i - 1));
            ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
            double radius = 0.0;
            bool large = false;
            // The radius is read from the segment's end position b, because the arc leading to a
            // position is stored on that position.
            DRGDM::getRadius(b, radius, large);
            double d = 0.0;
            bool flag = false;
            double t = 0.0;
            if (radius != 0.0) {
                d = getDistanceToSegment(p, a, b, radius, large);
            } else if (a == nullptr || b == nullptr) {
                d = farAway;
            } else {
                const double l2 = squaredLength(a, b);
                if (l2 == 0.0) {
                    d = planeDistance(p, a);
                } else {
                    t = footParameter(p, a, b, l2);
                    flag = t < 0.0 || t > 1.0;
                    if (t < 0.0)
                        d = planeDistance(p, a);
                    else if (t > 1.0)
                        d = planeDistance(p, b);
                    else
                        d = perpendicular(p, a, b, std::sqrt(l2));
                }
            }
            // The strict comparison keeps the first of equally near segments. foot is rewritten
            // with each improvement, so it ends up belonging to the returned distance.
            if (d < best) {
                best = d;
                if (foot != nullptr)
                    setFootPosition(p, a, b, foot, flag, radius, large);
                outside = flag;
                // With the foot inside, this is the segment index; with the foot outside, it is
                // the index of the nearer end position. For (0,0), (10,0) and P (12,0), t is 1.2,
                // so the index is 1 and the distance 2. Around a corner both adjoining segments
                // name the same vertex.
                index = !flag ? i - 1 : (t < 0.0 ? i - 1 : i);
            }
        }
        return best;
    }

    if (auto* arc = as<ZdiArc>(shape)) {
        const ZdiPosition* start = arc->getStartPosition();
        const ZdiPosition* end = arc->getEndPosition();
        const double radius = arc->getRadius();
        const bool large = arc->isMajor();
        const double d = getDistanceToSegment(p, start, end, radius, large);
        if (foot != nullptr) {
            if (radius == 0.0) {
                bool written = false;
                if (start != nullptr && end != nullptr) {
                    const double l2 = squaredLength(start, end);
                    if (l2 == 0.0) {
                        foot->setX(start->getX());
                        foot->setY(start->getY());
                        written = true;
                    } else {
                        const double t = footParameter(p, start, end, l2);
                        if (t >= 0.0 && t <= 1.0) {
                            foot->setX(start->getX() + t * (end->getX() - start->getX()));
                            foot->setY(start->getY() + t * (end->getY() - start->getY()));
                            written = true;
                        }
                    }
                }
                // The height depends on the foot's x and y, so it is interpolated only once these
                // have been written.
                if (written)
                    footHeight(start, end, foot);
            } else {
                footOnArc(p, start, end, foot, radius, large);
            }
        }
        index = 0;
        return d;
    }

    // Only the boundary is measured, so a P inside the polygon gets a positive distance to the
    // outline, not a negative one or 0.
    if (auto* polygon = as<ZdiPolygon>(shape))
        return getDistanceToShape(p, foot, polygon->getBoundary(), index, outside);

    if (auto* circle = as<ZdiCircle>(shape)) {
        const ZdiPosition* centre = circle->getCenter();
        const double r = centre != nullptr ? planeDistance(p, centre) : 0.0;
        index = 0;
        // Outside the circle the distance is taken to its centre, not to its rim.
        if (r > circle->getRadius())
            return r;
        return std::fabs(circle->getRadius()) - r;
    }

    // A position has no segment to project onto: the foot is the position itself, index is 0 and
    // outside is reported as true.
    if (ZdiPosition* position = asPosition(shape)) {
        if (foot != nullptr) {
            foot->setX(position->getX());
            foot->setY(position->getY());
            if (isPosition3D(position) && isPosition3D(foot))
                static_cast<ZdiPosition3D*>(foot)->setZ(heightOf(position));
        }
        index = 0;
        outside = true;
        return planeDistance(p, position);
    }
    return 1e9;
}

bool DRGdmCalculate::setFootPosition(const ZdiPosition* p, const ZdiPosition* a,
                                     const ZdiPosition* b, ZdiPosition* foot, bool outside,
                                     double radius, bool largeArc)
{
    if (p == nullptr || a == nullptr || b == nullptr || foot == nullptr)
        return true;
    if (outside) {
        const double l2 = squaredLength(a, b);
        // t is worked out again because only the flag was passed in, and the flag does not say
        // which end was overshot. Coinciding ends give 0 and so choose A. The foot takes that
        // end's own height, without interpolation.
        const double t = l2 != 0.0 ? footParameter(p, a, b, l2) : 0.0;
        const ZdiPosition* end = t > 1.0 ? b : a;
        foot->setX(end->getX());
        foot->setY(end->getY());
        if (isPosition3D(foot))
            static_cast<ZdiPosition3D*>(foot)->setZ(heightOf(end));
        return true;
    }
    if (radius != 0.0) {
        footOnArc(p, a, b, foot, radius, largeArc);
        return true;
    }
    const double l2 = squaredLength(a, b);
    if (l2 == 0.0) {
        foot->setX(a->getX());
        foot->setY(a->getY());
    } else {
        const double t = footParameter(p, a, b, l2);
        if (t >= 0.0 && t <= 1.0) {
            foot->setX(a->getX() + t * (b->getX() - a->getX()));
            foot->setY(a->getY() + t * (b->getY() - a->getY()));
        }
    }
    footHeight(a, b, foot);
    return true;
}

double DRGdmCalculate::getDistanceToPointList(const ZdiPosition* p, const Rings& rings,
                                              unsigned& index)
{
    index = std::numeric_limits<unsigned>::max();
    // Only the first ring is measured; further rings have no influence on the result.
    if (rings.empty() || rings.front().size() < 2)
        return 1e9;
    const Ring& ring = rings.front();
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const DRGdmPoint& a = ring[i];
        const DRGdmPoint& b = ring[i + 1];
        double d = 0.0;
        // Radii up to 1e-5 in size are treated as straight. As with polylines, the radius sits on
        // the entry where the segment ends.
        if (std::fabs(b.radius) > 1e-5) {
            d = getDistanceToSegment(p, a.position, b.position, b.radius, b.large);
        } else if (p == nullptr || a.position == nullptr || b.position == nullptr) {
            d = farAway;
        } else {
            d = getDistanceToLine(p, a.position, b.position, false);
        }
        if (d < best) {
            best = d;
            index = static_cast<unsigned>(i);
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------
// Single segments

double DRGdmCalculate::getLength(const ZdiPosition* start, const ZdiPosition* end, double radius,
                                 bool largeArc)
{
    if (start == nullptr || end == nullptr)
        return 0.0;
    const hgArc2D arc = arcOf(start, end, radius, largeArc);
    if (arc.isValid())
        return arc.length();
    return planeDistance(start, end);
}

double DRGdmCalculate::getLength3D(const ZdiPosition* start, const ZdiPosition* end, double radius,
                                   bool largeArc)
{
    if (!isPosition3D(start) || !isPosition3D(end))
        return -1.0;
    const hgArc2D arc = arcOf(start, end, radius, largeArc);
    // There is no fallback to the chord here, unlike getLength.
    if (!arc.isValid())
        return hgUndefined;
    const double l = arc.length();
    const double dz = heightOf(end) - heightOf(start);
    // Arc length and height difference are the legs of a right triangle, as if the arc were
    // unrolled: a length of 3 and a rise of 4 give 5.
    return std::sqrt(l * l + dz * dz);
}

bool DRGdmCalculate::interpolateHeight(const ZdiPosition* start, const ZdiPosition* end,
                                       const ZdiPosition* position, double& height,
                                       ZdiConflictSet* conflicts)
{
    // Without a position there is nothing to weigh; reported like missing heights.
    if (!isPosition3D(start) || !isPosition3D(end) || heightOf(start) < -89000.0 ||
        heightOf(end) < -89000.0 || position == nullptr) {
        DRGDM::addConflict(14, 0, 0, 0, nullptr, conflicts);
        return false;
    }
    const double zs = heightOf(start);
    const double ze = heightOf(end);
    // Besides being a shortcut, this keeps d1 + d2 above 0 in the division below: it can only
    // vanish when both ends share one place. In that case the start height is used even if the end
    // height differs.
    if (zs == ze || (start->getX() == end->getX() && start->getY() == end->getY())) {
        height = zs;
        return true;
    }
    const double d1 = planeDistance(start, position);
    const double d2 = planeDistance(end, position);
    // Weights by the distances to both ends, which also works for a position off the line and
    // keeps the result between the two heights. With heights 10 and 20 and distances 3 and 7 it
    // gives 13.
    height = zs + (ze - zs) * d1 / (d1 + d2);
    return true;
}

double DRGdmCalculate::getDistance3D(const ZdiPosition* p1, const ZdiPosition* p2)
{
    if (!isPosition3D(p1) || !isPosition3D(p2))
        return -1.0;
    const double dx = p2->getX() - p1->getX();
    const double dy = p2->getY() - p1->getY();
    const double dz = heightOf(p2) - heightOf(p1);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double DRGdmCalculate::getDeflectionAngle(const ZdiPosition* p1, const ZdiPosition* p2,
                                          const ZdiPosition* p3)
{
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return 0.0;
    auto direction = [](const ZdiPosition* a, const ZdiPosition* b) {
        double d = std::atan2(b->getY() - a->getY(), b->getX() - a->getX());
        if (d < 0.0)
            d += 2.0 * pi;
        return d;
    };
    // Incoming minus outgoing direction, so a right turn is positive: going north (pi / 2) and
    // then east (0) gives pi / 2. The loops bring the difference back into -pi to pi; straight on
    // gives 0.
    double angle = direction(p1, p2) - direction(p2, p3);
    while (angle < -pi)
        angle += 2.0 * pi;
    while (angle > pi)
        angle -= 2.0 * pi;
    return angle;
}

bool DRGdmCalculate::getOctagonSize(double area, double& halfAngle, double& radius, double& side)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative areas.
    // The outputs stay untouched then.
    if (!(area > 0.0))
        return false;
    // The octagon splits into 16 right triangles with hypotenuse r and angle pi / 8 at the centre,
    // each with an area of r * r * sin * cos / 2. Solved for r, an area of about 2.83 gives a
    // radius of 1 and a side of about 0.765.
    const double r = std::sqrt(area * 0.0625 * 2.0 / (std::sin(pi / 8.0) * std::cos(pi / 8.0)));
    radius = r;
    side = 2.0 * r * std::sin(pi / 8.0);
    halfAngle = pi / 8.0;
    return true;
}

bool DRGdmCalculate::makeOctagon(double area, double x, double y, ZdiPolyline* polyline)
{
    double half = 0.0;
    double r = 0.0;
    double side = 0.0;
    if (polyline == nullptr || !getOctagonSize(area, half, r, side))
        return false;
    const double d = r * std::sin(pi / 4.0);
    // Runs counter-clockwise from the east corner and repeats it as the ninth entry, so the ring
    // is closed.
    const double corners[9][2] = {{x + r, y}, {x + d, y + d}, {x, y + r},
                                  {x - d, y + d}, {x - r, y}, {x - d, y - d},
                                  {x, y - r}, {x + d, y - d}, {x + r, y}};
    // Corners are appended after whatever positions the polyline already holds, so pass an empty
    // one to get just the octagon.
    for (const auto& c : corners)
        polyline->appendPosition(new ZdiPosition2DWAttributes(c[0], c[1], nullptr));
    return true;
}
