/*
 * Gathers measures from geometry with small method objects whose apply is called by a walk for the
 * shapes it meets. Each object accumulates its result in its own members or in variables of the
 * caller. The free functions in DRGDM and the static gatherers of DRGdmIterateSpatial share one
 * pattern: build the method object, wrap it in a DRGdmIterateShape, run a DRGdmIterateSpatial over
 * the object and read the result afterwards. The method object has to outlive the walk, and a
 * fresh one is needed per measurement because nothing resets the sums.
 */
#include "DRGdmShapeMethods.h"

#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiArc.h"
#include "ZdiCurveShapes.h"
#include "ZdiGeoObject.h"
#include "ZdiPosition.h"
#include "ZdiSurfaceShapes.h"
#include "hgPoint2D.h"

#include <cmath>

using namespace drgdm::calc;

namespace {

// In coordinate units; a distance has to be strictly below it for the stop to count as reached.
constexpr double stopTolerance = 0.0011;

// Plane distance from P to the segment AB, clamped to its ends.
double segmentDistance(const ZdiPosition* p, const ZdiPosition* a, const ZdiPosition* b)
{
    const double dx = b->getX() - a->getX();
    const double dy = b->getY() - a->getY();
    const double l2 = dx * dx + dy * dy;
    // Coinciding ends would make the division below divide by zero, so the distance to the one
    // point is used.
    if (l2 == 0.0)
        return planeDistance(p, a);
    // The fraction of the way from A to B at which P projects. For A (0,0), B (10,0) and P (3,4)
    // it is 0.3 and the distance is 40 / 10 = 4. For P (13,4) it is 1.3, beyond B, and the
    // distance to B is 5.
    const double u = (dx * (p->getX() - a->getX()) + dy * (p->getY() - a->getY())) / l2;
    if (u < 0.0)
        return planeDistance(p, a);
    if (u > 1.0)
        return planeDistance(p, b);
    return std::fabs(dx * (p->getY() - a->getY()) - dy * (p->getX() - a->getX())) / std::sqrt(l2);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lengths

DRGdmShapeGetLength::DRGdmShapeGetLength(ZdiPosition* stop, bool in3D) : in3D(in3D), stop(stop) {}

DRGdmShapeGetLength::~DRGdmShapeGetLength() = default;

// The sum runs on over all shapes offered. Reaching the stop ends just the polyline or arc
// concerned; later shapes are still added.
bool DRGdmShapeGetLength::apply(ZdiShape* shape)
{
    if (auto* line = as<ZdiPolyline>(shape)) {
        measurePolyline(line);
        return false;
    }
    if (auto* arc = as<ZdiArc>(shape))
        return measureArc(arc);
    // Neither the stop nor the 3D setting affects a circle, and a negative radius counts by its
    // size.
    if (auto* circle = as<ZdiCircle>(shape)) {
        // A circle is a closed curve: it adds its circumference.
        total += 2.0 * 3.141592653589793 * std::fabs(circle->getRadius());
        return true;
    }
    return true;
}

void DRGdmShapeGetLength::measurePolyline(ZdiPolyline* line)
{
    const int n = line->numPositions();
    if (n < 2)
        return;
    DRGdmCalculate calc;
    const ZdiPosition* a = line->getPosition(0);
    for (int i = 1; i < n; ++i) {
        ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
        // A missing position interrupts the line, and both segments touching it are left out. For
        // P0, P1, null, P3, P4 the sum holds P0 to P1 and P3 to P4.
        if (a == nullptr || b == nullptr) {
            a = b;
            continue;
        }
        double radius = 0.0;
        bool large = false;
        double length = 0.0;
        // The radius mark sits on the position where an arc ends, so b decides whether the segment
        // from a to b is curved or straight.
        if (DRGDM::getRadius(b, radius, large)) {
            // The stop is tested before the segment is added, so the first segment passing it ends
            // the line and just the part up to the stop counts.
            if (stop != nullptr && calc.getDistanceToSegment(stop, a, b, radius, large) < stopTolerance) {
                total += calc.getLength(a, stop, radius, large);
                return;
            }
            if (in3D) {
                length = calc.getLength3D(a, b, radius, large);
                // A length cannot be negative, so a clearly negative answer signals failure.
                // Nothing here sets valid back to true, so one failed segment spoils the whole
                // measurement.
                if (length < -0.5) {
                    valid = false;
                    return;
                }
            } else {
                length = calc.getLength(a, b, radius, large);
            }
        } else {
            // For a segment from (0,0) to (10,0) and a stop at (4,0.001), the distance of 0.001 is
            // within the tolerance and about 4 is added.
            if (stop != nullptr && segmentDistance(stop, a, b) < stopTolerance) {
                total += planeDistance(a, stop);
                return;
            }
            if (in3D) {
                // One missing height makes the whole 3D length unusable, rather than counting the
                // segment as flat.
                if (!isPosition3D(a) || !isPosition3D(b)) {
                    valid = false;
                    return;
                }
                const double dz = heightOf(b) - heightOf(a);
                const double l = planeDistance(a, b);
                // A plane distance of 3 and a height difference of 4 give 5.
                length = std::sqrt(l * l + dz * dz);
            } else {
                length = planeDistance(a, b);
            }
        }
        total += length;
        a = b;
    }
}

bool DRGdmShapeGetLength::measureArc(ZdiArc* arc)
{
    DRGdmCalculate calc;
    const ZdiPosition* start = arc->getStartPosition();
    const ZdiPosition* end = arc->getEndPosition();
    const double radius = arc->getRadius();
    const bool large = arc->isMajor();
    // Same order as for a polyline segment: the stop comes first, and then just the part from the
    // start to it is added.
    if (stop != nullptr && calc.getDistanceToSegment(stop, start, end, radius, large) < stopTolerance) {
        total += calc.getLength(start, stop, radius, large);
        return true;
    }
    if (in3D) {
        const double length = calc.getLength3D(start, end, radius, large);
        if (length < -0.5) {
            valid = false;
            return false;
        }
        total += length;
        return true;
    }
    total += calc.getLength(start, end, radius, large);
    return true;
}

namespace {

double walkLength(ZdiGeoObject* object, ZdiPosition* stop, bool in3D, bool& valid)
{
    // Set before the null test, so a null object is a valid length of 0 and getLength3D answers 0
    // for it, not -1.
    valid = true;
    if (object == nullptr)
        return 0.0;
    DRGdmShapeGetLength length(stop, in3D);
    DRGdmIterateShape shapes(&length);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(object, false);
    valid = length.valid;
    return length.total;
}

} // namespace

namespace DRGDM {

double getLength(ZdiGeoObject* object)
{
    // The flag is not evaluated, because a plane measurement never clears it.
    bool valid = true;
    return walkLength(object, nullptr, false, valid);
}

double getLength3D(ZdiGeoObject* object)
{
    bool valid = true;
    const double total = walkLength(object, nullptr, true, valid);
    // Callers have to test for the negative answer before adding lengths up. A sum gathered before
    // the failure is discarded.
    return valid ? total : -1.0;
}

double getLength(ZdiGeoObject* object, ZdiPosition* stop)
{
    bool valid = true;
    return walkLength(object, stop, false, valid);
}

} // namespace DRGDM

// ---------------------------------------------------------------------------------------
// Position counts

DRGdmShapeNumPositions::~DRGdmShapeNumPositions() = default;

bool DRGdmShapeNumPositions::apply(ZdiShape* shape)
{
    // An arc counts its start and end, a rectangle a fixed 5, and whatever is not named here, such
    // as a circle or a single position, counts 1.
    if (auto* line = as<ZdiPolyline>(shape))
        count += line->numPositions();
    else if (is<ZdiArc>(shape))
        count += 2;
    else if (auto* polygon = as<ZdiPolygon>(shape))
        count += polygon->numPositions();
    else if (is<ZdiRectangle>(shape))
        count += 5;
    else
        count += 1;
    return true;
}

// ---------------------------------------------------------------------------------------
// Heights

DRGdmShapeGetHeight::~DRGdmShapeGetHeight() = default;

bool DRGdmShapeGetHeight::apply(ZdiShape* shape)
{
    // This test also justifies the static_cast below, which checks nothing itself.
    if (!isPosition3D(shape))
        return false;
    const double z = static_cast<ZdiPosition3D*>(shape)->getZ();
    // Heights below this limit stand for no height, such as the -90000 used in the bounding box,
    // and must not become the minimum.
    if (z < -89999.0)
        return false;
    has_ = true;
    // Two separate tests, because the first height has to become maximum and minimum at once.
    if (z > max_)
        max_ = z;
    if (z < min_)
        min_ = z;
    return false;
}

// ---------------------------------------------------------------------------------------
// Bounding boxes

DRGdmShapeComputeBoundingBox::DRGdmShapeComputeBoundingBox(ZdiPosition3D* lower, ZdiPosition3D* upper)
    : lower(lower), upper(upper)
{
    // The box starts inverted, so the first coordinate replaces both limits. If nothing is
    // gathered, lower stays above upper, which callers can recognise.
    constexpr double big = 1.7976931348623157e308;
    lower->setX(big);
    lower->setY(big);
    lower->setZ(noHeight);
    upper->setX(-big);
    upper->setY(-big);
    upper->setZ(noHeight);
}

DRGdmShapeComputeBoundingBox::~DRGdmShapeComputeBoundingBox() = default;

void DRGdmShapeComputeBoundingBox::extendX(double x)
{
    // Not an else chain: the first x is above the upper start value and below the lower one and
    // has to set both.
    if (x > upper->getX())
        upper->setX(x);
    if (x < lower->getX())
        lower->setX(x);
}

void DRGdmShapeComputeBoundingBox::extendY(double y)
{
    if (y > upper->getY())
        upper->setY(y);
    if (y < lower->getY())
        lower->setY(y);
}

void DRGdmShapeComputeBoundingBox::extendArc(ZdiArc* arc)
{
    const hgArc2D a = arcOf(arc->getStartPosition(), arc->getEndPosition(), arc->getRadius(),
                            arc->isMajor());
    // An arc that cannot be formed adds nothing to the box.
    if (!a.isValid())
        return;
    // An arc can reach beyond its ends: a half circle from (-1,0) to (1,0) extends to a y of 1 or
    // -1 although both ends have 0.
    extendX(a.maxX());
    extendX(a.minX());
    extendY(a.maxY());
    extendY(a.minY());
}

void DRGdmShapeComputeBoundingBox::position(ZdiPosition* p)
{
    // This has to run before lastX and lastY are overwritten below, since they still hold the
    // start of the arc that ends at p.
    if (isPositionWithAttributes(p)) {
        double radius = 0.0;
        bool large = false;
        if (DRGDM::getRadius(p, radius, large)) {
            // The arc runs from the position handled before this one.
            ZdiArc arc(radius, large, new ZdiPosition2D(lastX, lastY),
                       new ZdiPosition2D(p->getX(), p->getY()));
            extendArc(&arc);
        }
    }
    lastX = p->getX();
    lastY = p->getY();
    extendX(lastX);
    extendY(lastY);
    if (isPosition3D(p)) {
        const double z = heightOf(p);
        if (z > upper->getZ())
            upper->setZ(z);
        // The lower height starts at -90000, below real heights, so a plain comparison would never
        // replace it; the flag lets the first height in. Heights 12 and then 7 give upper 12 and
        // lower 7.
        if (!seenHeight_ || z < lower->getZ())
            lower->setZ(z);
        seenHeight_ = true;
    }
}

bool DRGdmShapeComputeBoundingBox::apply(ZdiShape* shape)
{
    if (auto* circle = as<ZdiCircle>(shape)) {
        if (const ZdiPosition* centre = circle->getCenter()) {
            // Adding and subtracting the radius covers both sides whatever its sign: centre x 5
            // and radius 2 give 7 and 3.
            const double r = circle->getRadius();
            extendX(centre->getX() + r);
            extendX(centre->getX() - r);
            extendY(centre->getY() + r);
            extendY(centre->getY() - r);
            lastX = centre->getX();
            lastY = centre->getY();
        }
        return false;
    }
    if (auto* arc = as<ZdiArc>(shape)) {
        extendArc(arc);
        return false;
    }
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        for (int i = 0; i < n; ++i)
            if (ZdiPosition* p = asPosition(line->getPosition(static_cast<std::uint32_t>(i))))
                position(p);
        return true;
    }
    if (ZdiPosition* p = asPosition(shape))
        position(p);
    return false;
}

namespace DRGDM {

void computeBoundingBox(ZdiGeoObject* object, ZdiPosition3D& lower, ZdiPosition3D& upper)
{
    // The constructor overwrites both corners, so earlier contents of lower and upper do not widen
    // the box.
    DRGdmShapeComputeBoundingBox box(&lower, &upper);
    DRGdmIterateShape shapes(&box);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(object, false);
}

} // namespace DRGDM

// ---------------------------------------------------------------------------------------
// Closest position and plane points

DRGdmShapeClosestPosition::DRGdmShapeClosestPosition(const ZdiPosition* target, double* best)
    : target(target), best(best)
{
    *best = 100000000.0;
}

DRGdmShapeClosestPosition::~DRGdmShapeClosestPosition() = default;

bool DRGdmShapeClosestPosition::apply(ZdiShape* shape)
{
    ZdiPosition* p = asPosition(shape);
    if (p == nullptr)
        return false;
    // Without a target each position is at distance 0, so the first one offered wins.
    const double d = target != nullptr ? planeDistance(p, target) : 0.0;
    // Strictly smaller, so the first of several equally near positions is kept. One at 100000000
    // or farther is not accepted, and closest then stays null.
    if (d < *best) {
        *best = d;
        closest = p;
    }
    return false;
}

// The vector exists from the start because apply appends without a test, and so that a walk
// without positions yields an empty vector, not null.
DRGdmShapeGethgPoint2D::DRGdmShapeGethgPoint2D() : points(std::make_unique<std::vector<hgPoint2D>>()) {}

// Defined here because the header just declares hgPoint2D, and destroying the vector needs the
// complete type.
DRGdmShapeGethgPoint2D::~DRGdmShapeGethgPoint2D() = default;

bool DRGdmShapeGethgPoint2D::apply(ZdiShape* shape)
{
    if (const ZdiPosition* p = asPosition(shape))
        points->emplace_back(p->getX(), p->getY());
    return false;
}

// ---------------------------------------------------------------------------------------
// The walks that gather them

std::int32_t DRGdmIterateSpatial::numPositions(ZdiGeoObject* object)
{
    DRGdmShapeNumPositions count;
    DRGdmIterateShape shapes(&count);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(object, false);
    return count.count;
}

std::pair<bool, std::pair<double, double>> DRGdmIterateSpatial::getHeight(ZdiGeoObject* object)
{
    DRGdmShapeGetHeight heights;
    DRGdmIterateShape shapes(&heights);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(object, false);
    // The maximum comes before the minimum in the inner pair. When the flag is false, they are the
    // start values -1000000 and 1000000 and must not be used as heights.
    return {heights.hasHeight(), {heights.getMaxHeight(), heights.getMinHeight()}};
}

ZdiPosition* DRGdmIterateSpatial::getClosestPosition(ZdiGeoObject* object, const ZdiPosition* target,
                                                     double& distance)
{
    // The distance is written through this pointer during the walk. If no position is accepted, it
    // ends as 100000000 and the answer is null.
    DRGdmShapeClosestPosition closest(target, &distance);
    DRGdmIterateShape shapes(&closest);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(object, false);
    return closest.closest;
}

std::unique_ptr<std::vector<hgPoint2D>> DRGdmIterateSpatial::getHgPoints(ZdiSpatialPropertyObject* object)
{
    DRGdmShapeGethgPoint2D points;
    DRGdmIterateShape shapes(&points);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial walk(&ignore, &shapes);
    walk.iterate(object, false);
    // Moves the vector out of the local method object, so the caller owns it.
    return std::move(points.points);
}
