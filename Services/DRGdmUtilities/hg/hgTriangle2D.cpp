/*
 * Answers geometric questions about three stored corners: orientation, area, edges, altitudes,
 * limits, distances and where a point lies. Apart from corner access, the centroid and the
 * perimeter, the queries depend on isValid and give an undefined or default result when it fails.
 * Orientation rests on the sign of hgExact::orient. nearestEdge carries the distance queries, and
 * locate joins both: first the boundary distance, then the side of the three edges compared with
 * the orientation.
 */
#include "hgTriangle2D.h"

#include "hgExact.h"
#include "hgFixedVector2D.h"
#include "hgProportion.h"

#include <algorithm>
#include <cmath>

hgTriangle2D::~hgTriangle2D() = default;

// Stores the corners before testing them, so after false the rejected values remain and the former
// triangle is gone.
bool hgTriangle2D::set(double ax, double ay, double bx, double by, double cx, double cy)
{
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    x3 = cx;
    y3 = cy;
    return isValid();
}

bool hgTriangle2D::isValid() const
{
    if (!hgIsDefined(x1) || !hgIsDefined(y1) || !hgIsDefined(x2) || !hgIsDefined(y2) || !hgIsDefined(x3) ||
        !hgIsDefined(y3))
        return false;
    // Exact comparison: corners that differ only in their last digit count as different.
    if ((x1 == x2 && y1 == y2) || (x2 == x3 && y2 == y3) || (x3 == x1 && y3 == y1))
        return false;
    // Corners farther apart than the number range have no edge between them.
    const auto near = [](double a, double b) { return std::fabs(b - a) <= hgMaxDouble; };
    // Tested per axis, because a difference can overflow between two valid coordinates: -1.5e308
    // and 1.5e308 lie infinitely far apart.
    return near(x1, x2) && near(y1, y2) && near(x2, x3) && near(y2, y3) && near(x3, x1) && near(y3, y1);
}

namespace {

// The mean of three coordinates; where their sum overflows, the sum of their
// thirds, kept between them.
double meanOfThree(double a, double b, double c)
{
    const double m = ((a + b) + c) / 3.0;
    if (std::fabs(m) <= hgMaxDouble) [[likely]]
        return m;
    // Dividing first keeps the sum in range but rounds three times; the clamp stops that rounding
    // from carrying the mean past the outermost corner.
    return std::clamp(a / 3.0 + b / 3.0 + c / 3.0, std::min({a, b, c}), std::max({a, b, c}));
}

} // namespace

// Does not ask isValid, so coinciding corners still have a centroid: x values 0, 0 and 3 give 1.
double hgTriangle2D::centroidX() const
{
    return meanOfThree(x1, x2, x3);
}

double hgTriangle2D::centroidY() const
{
    return meanOfThree(y1, y2, y3);
}

double hgTriangle2D::cornerX(int i) const
{
    return i == 1 ? x1 : i == 2 ? x2 : i == 3 ? x3 : hgUndefined;
}

double hgTriangle2D::cornerY(int i) const
{
    return i == 1 ? y1 : i == 2 ? y2 : i == 3 ? y3 : hgUndefined;
}

hgPoint2D hgTriangle2D::corner(int i) const
{
    if (i < 1 || i > 3)
        return {};
    return {cornerX(i), cornerY(i)};
}

// The orientation value is twice the area: corners (0,0), (4,0), (0,3) give 12, hence 6; in
// clockwise order, -6.
double hgTriangle2D::signedArea() const
{
    if (!isValid())
        return hgUndefined;
    // The sign is exact, so nearly collinear corners keep their true orientation.
    // An area beyond the number range is undefined.
    const double a = hgExact::orient(x1, y1, x2, y2, x3, y3) * 0.5;
    return std::isfinite(a) ? a : hgUndefined;
}

double hgTriangle2D::area() const
{
    const double a = signedArea();
    return hgIsDefined(a) ? std::fabs(a) : hgUndefined;
}

// Reads the sign before any halving or range test, so a triangle too large for signedArea still
// has an orientation. False covers clockwise, collinear and invalid corners alike.
bool hgTriangle2D::isCounterClockwise() const
{
    return isValid() && hgExact::orient(x1, y1, x2, y2, x3, y3) > 0.0;
}

hgFixedVector2D hgTriangle2D::edge(int i) const
{
    if (!isValid() || i < 1 || i > 3)
        return {};
    // i % 3 + 1 is the following corner and wraps at the end: 1 to 2, 2 to 3, 3 to 1.
    return {corner(i), corner(i % 3 + 1)};
}

hgFixedVector2D hgTriangle2D::segment(int i, int j) const
{
    // Testing the smaller and the larger index covers both; i equal to j passes and gives both
    // ends the same corner.
    if (!isValid() || std::min(i, j) < 1 || std::max(i, j) > 3)
        return {};
    return {corner(i), corner(j)};
}

hgFixedVector2D hgTriangle2D::middleCornerMedian() const
{
    if (!isValid())
        return {};
    const hgPoint2D b = corner2();
    // The mean of the two vectors leaving corner 2 ends midway between the others: corners (0,2),
    // (0,0), (4,0) give (0,2) and (4,0), mean (2,1).
    return {b, hgVector2D(b, corner1()).mean(hgVector2D(b, corner3()))};
}

hgFixedVector2D hgTriangle2D::altitude(int i) const
{
    if (!isValid() || i < 1 || i > 3)
        return {};
    // The side that does not touch corner i; its direction is irrelevant, as only the foot point
    // on its line is used.
    const hgFixedVector2D side = i == 1 ? hgFixedVector2D(corner2(), corner3())
                                 : i == 2 ? hgFixedVector2D(corner1(), corner3())
                                          : hgFixedVector2D(corner1(), corner2());
    const hgPoint2D p = corner(i);
    return {side.footPoint(p), p};
}

double hgTriangle2D::minX() const
{
    return isValid() ? std::min({x1, x2, x3}) : hgUndefined;
}

double hgTriangle2D::minY() const
{
    return isValid() ? std::min({y1, y2, y3}) : hgUndefined;
}

double hgTriangle2D::maxX() const
{
    return isValid() ? std::max({x1, x2, x3}) : hgUndefined;
}

double hgTriangle2D::maxY() const
{
    return isValid() ? std::max({y1, y2, y3}) : hgUndefined;
}

double hgTriangle2D::middleCornerAngle() const
{
    if (!isValid())
        return hgUndefined;
    const hgPoint2D b = corner2();
    return hgVector2D(b, corner1()).angleTo(hgVector2D(b, corner3()));
}

double hgTriangle2D::sideLength(int i) const
{
    if (!isValid())
        return hgUndefined;
    return edge(i).length();
}

double hgTriangle2D::perimeter() const
{
    const double a = hgFixedVector2D(corner1(), corner2()).length();
    const double b = hgFixedVector2D(corner2(), corner3()).length();
    const double c = hgFixedVector2D(corner3(), corner1()).length();
    // hgUndefined is an ordinary number, -9e99, so it would enter the sum unnoticed if the lengths
    // were not tested first.
    if (!hgIsDefined(a) || !hgIsDefined(b) || !hgIsDefined(c))
        return hgUndefined;
    return hgProportion::definedOrUndefined(c + (b + a));
}

bool hgTriangle2D::nearestEdge(const hgPoint2D& p, int& index, hgFixedVector2D& edgeOut, double& distance,
                               hgPoint2D& closest) const
{
    if (!isValid() || !p.isDefined())
        return false;
    int best = 0;
    double bestDistance = hgMaxDouble;
    for (int i = 1; i <= 3; ++i) {
        const double d = edge(i).distance(p);
        // An edge whose distance lies beyond the number range is not the nearest.
        if (!hgIsDefined(d))
            continue;
        // Beyond a corner, the two edges meeting there are equally far, so the distance alone
        // cannot choose. On a full tie the lower index stays; best > 0 keeps edge(0) out of the
        // comparison.
        if (d < bestDistance || (d == bestDistance && best > 0 &&
                                 edge(i).distanceBeyond(p) < edge(best).distanceBeyond(p))) {
            best = i;
            bestDistance = d;
        }
    }
    if (best == 0)
        return false;
    index = best;
    distance = bestDistance;
    edgeOut = edge(best);
    closest = edgeOut.closestPoint(p);
    return true;
}

double hgTriangle2D::boundaryDistance(const hgPoint2D& p) const
{
    int i;
    hgFixedVector2D e;
    double d;
    hgPoint2D c;
    return nearestEdge(p, i, e, d, c) ? d : hgUndefined;
}

hgPoint2D hgTriangle2D::closestBoundaryPoint(const hgPoint2D& p) const
{
    int i;
    hgFixedVector2D e;
    double d;
    hgPoint2D c;
    return nearestEdge(p, i, e, d, c) ? c : hgPoint2D();
}

int hgTriangle2D::locate(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgRelInvalid;
    // Must precede the side tests, which only tell left from not left and cannot report a point on
    // an edge.
    if (boundaryDistance(p) == 0.0)
        return hgRelOn;
    // An inside point is left of all three edges when the corners run counter-clockwise and left
    // of none when clockwise, so the sides are compared with s and not with true.
    const bool s = isCounterClockwise();
    const bool l1 = hgFixedVector2D(corner1(), corner2()).isLeft(p);
    const bool l2 = hgFixedVector2D(corner2(), corner3()).isLeft(p);
    const bool l3 = hgFixedVector2D(corner3(), corner1()).isLeft(p);
    return l1 == s && l2 == s && l3 == s ? hgRelContains : hgRelApart;
}
