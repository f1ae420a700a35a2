#include "hgCircle2D.h"

#include "hgArc2D.h"
#include "hgExact.h"
#include "hgKnownPoints.h"
#include "hgFixedVector2D.h"
#include "hgLine2D.h"
#include "hgProportion.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths whose squares are normal numbers.
constexpr double kLowLength = 0x1p-500;
constexpr double kHighLength = 0x1p+500;

// For two circles of radii r and s whose centres lie n apart: the distance a
// from the first centre to the chord through their meeting points, and half
// that chord h, in proportion: the three lengths scaled by a power of two
// near 1.
[[gnu::cold, gnu::noinline]] void chordInProportion(double n, double r, double s, double& a, double& h)
{
    const int e = std::ilogb(std::max({n, r, s}));
    const double m = std::ldexp(n, -e), p = std::ldexp(r, -e), q = std::ldexp(s, -e);
    const double b = (m * m + p * p - q * q) / (2.0 * m), g = (p - b) * (p + b);
    a = std::ldexp(b, e);
    h = g > 0.0 ? std::ldexp(std::sqrt(g), e) : 0.0;
}

// How circle a relates to circle c, and g the distance of their centres
// (where the relation depends on it).
[[gnu::always_inline]] inline int relationOfCircles(const hgCircle2D& a, const hgCircle2D& c, double& g)
{
    g = 0.0;
    if (!(a.radius > 0.0) || !(c.radius > 0.0) || !std::isfinite(a.radius) || !std::isfinite(c.radius) ||
        !hgIsDefined(a.x) || !hgIsDefined(a.y) || !hgIsDefined(c.x) || !hgIsDefined(c.y))
        return hgRelInvalid;
    if (a.radius == c.radius && a.x == c.x && a.y == c.y)
        return hgRelEqual;
    g = hgLength(c.x - a.x, c.y - a.y);
    const double r1 = a.radius, r2 = c.radius;
    if (g > r2 + r1)
        return hgRelApart;
    if (g == r2 + r1)
        return hgRelTouching;
    if (r1 > r2 + g)
        return hgRelContains;
    if (r2 > r1 + g)
        return hgRelInside;
    if (r1 == r2 + g)
        return hgRelContainsTouching;
    if (r2 == r1 + g)
        return hgRelInsideTouching;
    return hgRelCrossing;
}

// Points that lie beyond the number range are none.
[[gnu::cold, gnu::noinline]] void keepInRange(hgPoint2D& a, hgPoint2D& b)
{
    a = hgProportion::pointOrUndefined(a.x, a.y);
    b = hgProportion::pointOrUndefined(b.x, b.y);
}

} // namespace

hgCircle2D::~hgCircle2D() = default;

hgCircle2D::hgCircle2D(const hgArc2D& arc)
{
    set(arc);
}

bool hgCircle2D::isValid() const
{
    return radius > 0.0 && std::isfinite(radius) && hgIsDefined(x) && hgIsDefined(y);
}

bool hgCircle2D::set(double cx, double cy, double r)
{
    x = cx;
    y = cy;
    radius = r;
    return isValid();
}

bool hgCircle2D::set(const hgArc2D& arc)
{
    if (!arc.isValid() || !(arc.radius() > 0.0))
        return false;
    const hgPoint2D c = arc.centre();
    x = c.x;
    y = c.y;
    radius = arc.radius();
    return c.isDefined();
}

bool hgCircle2D::setEquation(double a, double b, double c, double d)
{
    if (a == 0.0) {
        clear();
        return false;
    }
    x = -b / (a + a);
    y = -c / (a + a);
    const double q = x * x - d / a + y * y;
    radius = q > 0.0 ? std::sqrt(q) : hgUndefined;
    return isValid();
}

bool hgCircle2D::setThreePoints(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double X2 = x2 - x1, Y2 = y2 - y1, X3 = x3 - x1, Y3 = y3 - y1;
    // Twice the signed area; exactly zero for collinear points.
    const double D = hgExact::orient(x1, y1, x2, y2, x3, y3);
    if (D == 0.0 || !std::isfinite(D)) {
        clear();
        return false;
    }
    const double S2 = X2 * X2 + Y2 * Y2, S3 = X3 * X3 + Y3 * Y3;
    double cx = (S2 * Y3 - S3 * Y2) / (2.0 * D);
    double cy = (S3 * X2 - S2 * X3) / (2.0 * D);
    const double q = cx * cx + cy * cy;
    if (hgProportion::isNormal(D) && hgProportion::isNormal(S2) && hgProportion::isNormal(S3) &&
        hgProportion::isNormal(q)) {
        radius = std::sqrt(q);
    } else {
        // In proportion: the same from the two ways scaled by a power of two
        // that brings the longer near 1, then scaled back.
        const int e = std::ilogb(std::max({std::fabs(X2), std::fabs(Y2), std::fabs(X3), std::fabs(Y3)}));
        const double a = std::ldexp(X2, -e), b = std::ldexp(Y2, -e), c = std::ldexp(X3, -e), d = std::ldexp(Y3, -e);
        const double dd = hgExact::orient(x1, y1, x2, y2, x3, y3, e, e);
        const double s2 = a * a + b * b, s3 = c * c + d * d;
        cx = std::ldexp((s2 * d - s3 * b) / (2.0 * dd), e);
        cy = std::ldexp((s3 * a - s2 * c) / (2.0 * dd), e);
        radius = hgLength(cx, cy);
    }
    x = x1 + cx;
    y = y1 + cy;
    // A centre or radius beyond the number range makes no circle.
    if (!std::isfinite(radius) || !std::isfinite(x) || !std::isfinite(y) || !(radius > 0.0)) {
        clear();
        return false;
    }
    return hgIsDefined(x) && hgIsDefined(y);
}

// Undefined beyond the number range.
double hgCircle2D::minX() const { return isValid() ? hgProportion::definedOrUndefined(x - radius) : hgUndefined; }
double hgCircle2D::maxX() const { return isValid() ? hgProportion::definedOrUndefined(x + radius) : hgUndefined; }
double hgCircle2D::minY() const { return isValid() ? hgProportion::definedOrUndefined(y - radius) : hgUndefined; }
double hgCircle2D::maxY() const { return isValid() ? hgProportion::definedOrUndefined(y + radius) : hgUndefined; }

double hgCircle2D::circumference() const
{
    return isValid() ? hgProportion::definedOrUndefined(radius * hgTwoPi) : hgUndefined;
}

double hgCircle2D::area() const
{
    return isValid() ? hgProportion::definedOrUndefined((radius * radius) * hgPi) : hgUndefined;
}

hgArc2D hgCircle2D::toArc() const
{
    hgArc2D arc;
    // A circle reaching beyond the number range makes no arc.
    if (isValid() && std::fabs(x - radius) <= hgMaxDouble && std::fabs(x + radius) <= hgMaxDouble)
        arc.setByThreePoints(x - radius, y, x + radius, y, x - radius, y);
    return arc;
}

double hgCircle2D::centreDistance(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    return hgProportion::lengthOrUndefined(p.x - x, p.y - y);
}

double hgCircle2D::distance(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgUndefined;
    const double d = hgProportion::lengthOrUndefined(p.x - x, p.y - y);
    return hgIsDefined(d) ? std::fabs(d - radius) : hgUndefined;
}

hgPoint2D hgCircle2D::closestPoint(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return {};
    if (p.x == x && p.y == y)
        return hgProportion::pointOrUndefined(x + radius, y);
    const double wx = p.x - x, wy = p.y - y;
    const double s = wx * wx + wy * wy, f = radius / std::sqrt(s);
    if (hgProportion::isNormal(s) && hgProportion::isNormal(f)) {
        const hgPoint2D q(x + wx * f, y + wy * f);
        if (std::fabs(q.x) <= hgMaxDouble && std::fabs(q.y) <= hgMaxDouble) [[likely]]
            return q;
    }
    return hgProportion::footOnCircle(x, y, radius, p);
}

double hgCircle2D::distanceToLine(const hgLine2D& line) const
{
    if (!isValid() || !line.isValid())
        return hgUndefined;
    const double d = line.distance(centre());
    return d <= radius ? 0.0 : d - radius;
}

double hgCircle2D::distanceToSegment(const hgFixedVector2D& seg) const
{
    if (!isValid() || !seg.isValid())
        return hgUndefined;
    if (seg.isDegenerate())
        return distance(seg.start());
    const int r = relationToSegment(seg);
    if (hgRelationMeets(r))
        return 0.0;
    if (r == hgRelApart) {
        const hgLine2D carrier = hgLine2D::direct(seg.x1, seg.y1, seg.x2 - seg.x1, seg.y2 - seg.y1);
        const hgPoint2D f = carrier.footPoint(centre());
        if (seg.isOn(f))
            return distance(f);
    }
    const double a = distance(seg.start()), b = distance(seg.end());
    return a < b ? a : b;
}

double hgCircle2D::distanceToCircle(const hgCircle2D& c) const
{
    if (!isValid() || !c.isValid())
        return hgUndefined;
    const int r = relationToCircle(c);
    if (hgRelationMeets(r))
        return 0.0;
    // Undefined beyond the number range.
    const double g = hgProportion::lengthOrUndefined(c.x - x, c.y - y);
    if (!hgIsDefined(g))
        return hgUndefined;
    switch (r) {
    case hgRelContains:
        return (radius - g) - c.radius;
    case hgRelApart:
        return hgProportion::definedOrUndefined((g - radius) - c.radius);
    case hgRelInside:
        return (c.radius - g) - radius;
    default:
        return hgUndefined;
    }
}

int hgCircle2D::locate(const hgPoint2D& p) const
{
    if (!isValid() || !p.isDefined())
        return hgRelInvalid;
    const double d = hgLength(p.x - x, p.y - y);
    if (radius > d)
        return hgRelContains;
    if (radius == d)
        return hgRelOn;
    return hgRelApart;
}

int hgCircle2D::relationToLine(const hgLine2D& line) const
{
    if (!isValid() || !line.isValid())
        return hgRelInvalid;
    const double d = line.distance(centre());
    if (d > radius)
        return hgRelApart;
    if (d < radius)
        return hgRelCrossing;
    if (d == radius)
        return hgRelTouching;
    return hgRelUndetermined;
}

int hgCircle2D::relationToSegment(const hgFixedVector2D& seg) const
{
    if (!isValid() || !seg.isValid())
        return hgRelInvalid;
    if (seg.isDegenerate())
        return locate(seg.start());
    const hgLine2D carrier = hgLine2D::direct(seg.x1, seg.y1, seg.x2 - seg.x1, seg.y2 - seg.y1);
    int h;
    if (!carrier.isValid()) {
        h = hgRelInvalid;
    } else {
        const double d = carrier.distance(centre());
        if (d > radius)
            return hgRelApart;
        h = d == radius ? hgRelTouching : d < radius ? hgRelCrossing : hgRelUndetermined;
    }
    const bool m = seg.isOn(carrier.footPoint(centre()));
    if (h == hgRelTouching)
        return m ? hgRelTouching : hgRelApart;
    if (h != hgRelCrossing)
        return hgRelUndetermined;
    const int a = locate(seg.start()), b = locate(seg.end());
    switch (a) {
    case hgRelContains:
        if (b == hgRelContains)
            return hgRelContains;
        if (b == hgRelOn)
            return hgRelContainsTouching;
        if (b == hgRelApart)
            return hgRelCrossing;
        break;
    case hgRelOn:
        if (b == hgRelOn || b == hgRelContains)
            return hgRelContainsTouching;
        if (b == hgRelApart)
            return m ? hgRelCrossing : hgRelTouching;
        break;
    case hgRelApart:
        if (b == hgRelContains)
            return hgRelCrossing;
        if (b == hgRelOn)
            return m ? hgRelCrossing : hgRelTouching;
        if (b == hgRelApart)
            return m ? hgRelCrossing : hgRelApart;
        break;
    default:
        break;
    }
    return hgRelUndetermined;
}

int hgCircle2D::relationToCircle(const hgCircle2D& c) const
{
    double g;
    return relationOfCircles(*this, c, g);
}

bool hgCircle2D::touchesCircle(const hgCircle2D& c) const
{
    const int r = relationToCircle(c);
    return r == hgRelContainsTouching || r == hgRelTouching || r == hgRelInsideTouching;
}

int hgCircle2D::intersectLine(const hgLine2D& line, hgPoint2D& out1, hgPoint2D& out2) const
{
    const int r = relationToLine(line);
    if (r != hgRelCrossing && r != hgRelTouching)
        return 0;
    const hgPoint2D f = line.footPoint(centre());
    if (r == hgRelTouching) {
        out1 = f;
        return 1;
    }
    const double d = line.distance(centre());
    // (r - d)(r + d) keeps the precision that r^2 - d^2 loses near tangency.
    const hgVector2D w = line.direction().scaledTo(radius > d ? hgProportion::legOf(radius, d) : 0.0);
    // Both points lie within twice the radius of the centre: inside the
    // number range but for a circle near its end, whose points beyond it
    // are none. (Set coordinate by coordinate: a temporary point costs the
    // call of its destructor.)
    if (std::fabs(x) + std::fabs(y) + radius <= hgProportion::kHighCoordinate) [[likely]] {
        out1.x = f.x + w.dx;
        out1.y = f.y + w.dy;
        out2.x = f.x - w.dx;
        out2.y = f.y - w.dy;
    } else {
        out1 = f + w;
        out2 = f - w;
    }
    return 2;
}

int hgCircle2D::intersectSegment(const hgFixedVector2D& seg, hgPoint2D& out1, hgPoint2D& out2) const
{
    const int r = relationToSegment(seg);
    if (r == hgRelCrossing || r == hgRelContainsTouching || r == hgRelTouching) {
        const hgLine2D carrier = hgLine2D::direct(seg.x1, seg.y1, seg.x2 - seg.x1, seg.y2 - seg.y1);
        hgPoint2D p1, p2;
        int n = intersectLine(carrier, p1, p2);
        // End points that this circle places on itself are meeting points.
        hgPoint2D known[2];
        int k = 0;
        if (locate(seg.start()) == hgRelOn)
            known[k++] = seg.start();
        if (locate(seg.end()) == hgRelOn)
            known[k++] = seg.end();
        n = hgPutKnownPoints(n, p1, p2, known, k);
        if (n <= 0)
            return -1;
        if (n == 1)
            return seg.contains(p1, out1);
        return seg.pointsOnSegment(p1, p2, out1, out2);
    }
    if (r == hgRelOn) {
        out1 = seg.start();
        return 1;
    }
    return 0;
}

int hgCircle2D::intersectCircle(const hgCircle2D& c, hgPoint2D& out1, hgPoint2D& out2) const
{
    // The relation's distance of the centres, n, is the length of (ux, uy).
    double n;
    const int r = relationOfCircles(*this, c, n);
    if (r != hgRelCrossing && r != hgRelContainsTouching && r != hgRelTouching && r != hgRelInsideTouching)
        return 0;
    const double ux = c.x - x, uy = c.y - y;
    if (r == hgRelCrossing) {
        // Distance a from this centre along the centre line to the chord of
        // the two points, and half the chord h; no acos, no NaN near tangency.
        double a, h;
        if (n >= kLowLength && std::max(radius, c.radius) <= kHighLength) {
            a = (n * n + radius * radius - c.radius * c.radius) / (2.0 * n);
            const double q = (radius - a) * (radius + a);
            h = q > 0.0 ? std::sqrt(q) : 0.0;
        } else {
            chordInProportion(n, radius, c.radius, a, h);
        }
        const double ex = ux / n, ey = uy / n;
        const double mx = x + a * ex, my = y + a * ey;
        // The first point lies to the right of the line from this centre to
        // the other; both lie within twice the radius of this centre, so only
        // a circle near the end of the number range can give one beyond it,
        // which is none. (Set coordinate by coordinate: a temporary point
        // costs the call of its destructor.)
        out1.x = mx + h * ey;
        out1.y = my - h * ex;
        out2.x = mx - h * ey;
        out2.y = my + h * ex;
        if (!(std::fabs(x) + std::fabs(y) + radius <= hgProportion::kHighCoordinate)) [[unlikely]]
            keepInRange(out1, out2);
        return 2;
    }
    const double f = n > 0.0 ? radius / n : 0.0;
    double wx = ux * f, wy = uy * f;
    if (n > 0.0 && !(hgProportion::isNormal(f) && hgProportion::isNormal(n * n)))
        hgProportion::scaledTo(ux, uy, radius, wx, wy);
    out1.x = r == hgRelInsideTouching ? x - wx : x + wx;
    out1.y = r == hgRelInsideTouching ? y - wy : y + wy;
    if (!(std::fabs(x) + std::fabs(y) + radius <= hgProportion::kHighCoordinate)) [[unlikely]]
        out1 = hgProportion::pointOrUndefined(out1.x, out1.y);
    return 1;
}

hgCircle2D hgCircle2D::translated(double dx, double dy) const
{
    if (!isValid())
        return {};
    // A centre beyond the number range makes no circle.
    const hgPoint2D c = hgProportion::pointOrUndefined(x + dx, y + dy);
    if (!c.isDefined())
        return {};
    return {c, radius};
}
