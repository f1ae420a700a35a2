#include "hgFixedVector2D.h"

#include "hgCircle2D.h"
#include "hgExact.h"
#include "hgLine2D.h"
#include "hgProportion.h"
#include "hgRelPoint3D.h"

#include <algorithm>
#include <cmath>

namespace {

inline int sign(double v)
{
    return v > 0.0 ? 1 : v < 0.0 ? -1 : 0;
}

// Relation of two valid segments, with the orientations that decided it.
struct SegmentMeeting {
    int relation = hgRelInvalid;
    // Sides of b's start and end against a, and of a's start and end against b.
    int o1 = 0, o2 = 0, o3 = 0, o4 = 0;
    double v3 = 0.0, v4 = 0.0;
};

// The distance of p from segment s where the plain products overflow or lose
// their digits: where its foot falls and how far p lies from the line, with the
// segment and the way to p scaled by powers of two.
[[gnu::cold, gnu::noinline]] double distanceInProportion(const hgFixedVector2D& s, const hgPoint2D& p)
{
    const double wx = p.x - s.x1, wy = p.y - s.y1;
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return hgUndefined;
    const int e1 = hgProportion::exponentOf(s.dx, s.dy), e2 = hgProportion::exponentOf(wx, wy);
    const double ux = std::ldexp(s.dx, -e1), uy = std::ldexp(s.dy, -e1);
    const double t = ux * std::ldexp(wx, -e2) + uy * std::ldexp(wy, -e2);
    const double sq = std::ldexp(ux * ux + uy * uy, e1 - e2);
    if (t < 0.0)
        return hgProportion::lengthOrUndefined(wx, wy);
    if (t > sq)
        return hgProportion::lengthOrUndefined(p.x - s.x2, p.y - s.y2);
    const double d = s.signedDistance(p);
    return hgIsDefined(d) ? std::fabs(d) : hgUndefined;
}

// The distance of p from s where the plain formulas do not tell it: for a
// segment of a single point, for a foot on the segment or beyond its end
// where the filter leaves the orientation open (from the exact one), and in
// proportion where the products overflow or lose their digits.
[[gnu::noinline]] double distanceInGeneral(const hgFixedVector2D& s, const hgPoint2D& p)
{
    if (s.isDegenerate())
        return hgProportion::lengthOrUndefined(p.x - s.x1, p.y - s.y1);
    const double t = s.dx * (p.x - s.x1) + s.dy * (p.y - s.y1), sq = s.dx * s.dx + s.dy * s.dy;
    if (hgProportion::isNormalSquare(sq) && t == t) {
        if (t > sq)
            return hgProportion::lengthOrUndefined(p.x - s.x2, p.y - s.y2);
        const double o = std::fabs(hgExact::orient(s.x1, s.y1, s.x2, s.y2, p.x, p.y));
        if (o >= hgMinNormal && o <= hgMaxDouble)
            return o / std::sqrt(sq);
        if (o == 0.0)
            return 0.0;
    }
    return distanceInProportion(s, p);
}

// The distance along s of p's foot where the plain quotient does not give
// it: 0 for a segment of a single point, else in proportion.
[[gnu::noinline]] double distanceAlongInGeneral(const hgFixedVector2D& s, const hgPoint2D& p)
{
    return s.isDegenerate() ? 0.0 : hgProportion::dotOverLength(s.dx, s.dy, p.x - s.x1, p.y - s.y1);
}

// The foot of p on the line of s where the plain projection does not give
// it: for a segment of a single point, and where its products overflow or
// lose their digits.
[[gnu::noinline]] hgPoint2D footPointInGeneral(const hgFixedVector2D& s, const hgPoint2D& p)
{
    if (s.isDegenerate())
        return s.start();
    double ox, oy;
    if (!hgProportion::projection(s.dx, s.dy, p.x - s.x1, p.y - s.y1, ox, oy))
        return {};
    return hgProportion::pointOrUndefined(s.x1 + ox, s.y1 + oy);
}

// The signed distance of p from the line of s where the plain quotient of
// the filtered orientation does not tell it, and 0 for a segment of a single
// point.
[[gnu::noinline]] double signedDistanceInGeneral(const hgFixedVector2D& s, const hgPoint2D& p)
{
    if (s.isDegenerate())
        return 0.0;
    return hgProportion::crossOverLength(
        hgExact::orient(s.x1, s.y1, s.x2, s.y2, p.x, p.y), s.dx, s.dy, p.x - s.x1, p.y - s.y1,
        [&](int e1, int e2) { return hgExact::orient(s.x1, s.y1, s.x2, s.y2, p.x, p.y, e1, e2); });
}

// The sides oa and ob of two points a and b against the line through p along
// d, for the point between a and b where the side changes sign: the exact
// values where both are normal numbers, else in proportion, scaledSide(e1,
// e2, x, y) giving the side of (x, y) with d scaled by 2^-e1 and the way from
// p by 2^-e2 (one e2 for both, so that they keep their ratio).
template <class ScaledSide>
void sidesInProportion(double& oa, double& ob, double px, double py, double dx, double dy, double ax, double ay,
                       double bx, double by, const ScaledSide& scaledSide)
{
    if (hgProportion::isNormal(oa) && hgProportion::isNormal(ob))
        return;
    const int e1 = hgProportion::exponentOf(dx, dy);
    const int e2 = std::max(hgProportion::exponentOf(ax - px, ay - py), hgProportion::exponentOf(bx - px, by - py));
    oa = scaledSide(e1, e2, ax, ay);
    ob = scaledSide(e1, e2, bx, by);
}

} // namespace

hgFixedVector2D::~hgFixedVector2D() = default;

bool hgFixedVector2D::set(double ax, double ay, double bx, double by)
{
    clear();
    if (!hgIsDefined(ax) || !hgIsDefined(ay) || !hgIsDefined(bx) || !hgIsDefined(by))
        return false;
    // Ends farther apart than the number range make no segment: its vector
    // would be infinite.
    const double vx = bx - ax, vy = by - ay;
    if (!(std::fabs(vx) <= hgMaxDouble && std::fabs(vy) <= hgMaxDouble)) [[unlikely]]
        return false;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    dx = vx;
    dy = vy;
    m_valid = true;
    return true;
}

bool hgFixedVector2D::set(const hgPoint2D& start, const hgPoint2D& end)
{
    return set(start.x, start.y, end.x, end.y);
}

bool hgFixedVector2D::set(const hgPoint2D& start, const hgVector2D& vector)
{
    // Nor does an end beyond the number range.
    if (start.isDefined() && vector.isDefined() && std::fabs(start.x + vector.dx) <= hgMaxDouble &&
        std::fabs(start.y + vector.dy) <= hgMaxDouble && std::fabs(vector.dx) <= hgMaxDouble &&
        std::fabs(vector.dy) <= hgMaxDouble) {
        x1 = start.x;
        y1 = start.y;
        dx = vector.dx;
        dy = vector.dy;
        x2 = x1 + dx;
        y2 = y1 + dy;
        m_valid = true;
    }
    return m_valid;
}

void hgFixedVector2D::clear()
{
    dx = dy = x1 = y1 = x2 = y2 = hgUndefined;
    m_valid = false;
}

hgPoint2D hgFixedVector2D::midPoint() const
{
    if (!m_valid)
        return {};
    return hgProportion::midPoint(x1, y1, x2, y2);
}

hgLine2D hgFixedVector2D::toLine() const
{
    if (!m_valid)
        return {};
    return hgLine2D::direct(x1, y1, x2 - x1, y2 - y1);
}

double hgFixedVector2D::minX() const { return m_valid ? std::min(x1, x2) : hgUndefined; }
double hgFixedVector2D::maxX() const { return m_valid ? std::max(x1, x2) : hgUndefined; }
double hgFixedVector2D::minY() const { return m_valid ? std::min(y1, y2) : hgUndefined; }
double hgFixedVector2D::maxY() const { return m_valid ? std::max(y1, y2) : hgUndefined; }

double hgFixedVector2D::distanceAlong(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    // A segment of a single point holds p at its start or has no normal
    // square of its length.
    if (p.x == x1 && p.y == y1)
        return 0.0;
    if (p.x == x2 && p.y == y2)
        return length();
    const double sq = dx * dx + dy * dy, t = dx * (p.x - x1) + dy * (p.y - y1);
    if (hgProportion::isNormalSquare(sq) && hgProportion::isNormalOrZero(t)) [[likely]]
        return t / std::sqrt(sq);
    return distanceAlongInGeneral(*this, p);
}

double hgFixedVector2D::distanceBeyond(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    if (isDegenerate())
        return 0.0;
    const double d = distanceAlong(p);
    if (!hgIsDefined(d))
        return hgUndefined;
    if (d < 0.0)
        return -d;
    const double len = length();
    if (d > len)
        return d - len;
    return 0.0;
}

double hgFixedVector2D::signedDistance(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    // Cross product over the length: exactly 0 for a point on the line. (A
    // segment of a single point has no normal square of its length.)
    double o;
    const double sq = dx * dx + dy * dy;
    if (hgExact::orientFiltered(x1, y1, x2, y2, p.x, p.y, o) && hgProportion::isNormalSquare(sq) &&
        std::fabs(o) <= hgMaxDouble) [[likely]]
        return o / std::sqrt(sq);
    return signedDistanceInGeneral(*this, p);
}

double hgFixedVector2D::lineDistance(const hgPoint2D& p) const
{
    const double d = signedDistance(p);
    return hgIsDefined(d) ? std::fabs(d) : hgUndefined;
}

bool hgFixedVector2D::isLeft(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return false;
    // A positive signed area also means three distinct corners.
    return hgExact::orient(x1, y1, x2, y2, p.x, p.y) > 0.0;
}

hgPoint2D hgFixedVector2D::footPoint(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return {};
    // A segment of a single point has no normal square of its length.
    const double wx = p.x - x1, wy = p.y - y1;
    const double sq = dx * dx + dy * dy, d = dx * wx + dy * wy, t = d / sq;
    if (hgProportion::isPlainProjection(sq, d, t)) [[likely]] {
        const double fx = x1 + dx * t, fy = y1 + dy * t;
        if (std::fabs(fx) + std::fabs(fy) <= hgMaxDouble) [[likely]]
            return {fx, fy};
    }
    return footPointInGeneral(*this, p);
}

bool hgFixedVector2D::holdsExactly(const hgPoint2D& p) const
{
    return p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2) && p.y >= std::min(y1, y2) &&
           p.y <= std::max(y1, y2) && hgExact::orient(x1, y1, x2, y2, p.x, p.y) == 0.0;
}

int hgFixedVector2D::locateCollinear(const hgPoint2D& p) const
{
    // Along a line the order of points is the order of either coordinate
    // that changes along it.
    const bool useX = x1 != x2;
    const double a = useX ? x1 : y1, b = useX ? x2 : y2, v = useX ? p.x : p.y;
    if (v == a)
        return hgLocAtStart;
    if (v == b)
        return hgLocAtEnd;
    if (a < b)
        return v < a ? hgLocBeforeStart : v > b ? hgLocBeyondEnd : hgLocInterior;
    return v > a ? hgLocBeforeStart : v < b ? hgLocBeyondEnd : hgLocInterior;
}

int hgFixedVector2D::locate(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined() || isDegenerate())
        return hgLocInvalid;
    const double d = distanceAlong(p);
    if (!std::isfinite(d) || !hgIsDefined(d))
        return hgLocInvalid;
    const double len = length();
    if ((d <= 0.0 || d >= len) && holdsExactly(p))
        return locateCollinear(p); // rounding must not move a point of the segment off it
    if (d < 0.0)
        return hgLocBeforeStart;
    if (d == 0.0)
        return hgLocAtStart;
    if (d == len)
        return hgLocAtEnd;
    if (d > len)
        return hgLocBeyondEnd;
    return hgLocInterior;
}

bool hgFixedVector2D::isOn(const hgPoint2D& p) const
{
    const int l = locate(p);
    return l >= hgLocAtStart && l <= hgLocAtEnd;
}

int hgFixedVector2D::contains(const hgPoint2D& p, hgPoint2D& out) const
{
    if (!isOn(p))
        return 0;
    out = p;
    return 1;
}

int hgFixedVector2D::pointsOnSegment(const hgPoint2D& p1, const hgPoint2D& p2, hgPoint2D& out1,
                                     hgPoint2D& out2) const
{
    const hgPoint2D m = midPoint();
    const hgPoint2D a = m.closestOf(p1, p2), b = m.farthestOf(p1, p2);
    int n = 0;
    if (isOn(a)) {
        out1 = a;
        ++n;
    }
    if (isOn(b)) {
        (n == 0 ? out1 : out2) = b;
        ++n;
    }
    return n;
}

double hgFixedVector2D::distance(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    const double wx = p.x - x1, wy = p.y - y1;
    // Where the foot point falls, from the dot product: before the start,
    // beyond the end, or on the segment. A point of the segment always falls
    // on it (its offsets are no larger than the segment's own), and its
    // cross product is exactly 0.
    const double t = dx * wx + dy * wy, sq = dx * dx + dy * dy;
    // Before the start whatever the size of the products (their sign is
    // right; a segment of a single point has a t of 0 or NaN); beyond the end
    // from the plain products where the square of the length is a normal
    // number (t above it makes it finite); beside the segment where it is and
    // the filter decides the orientation; else in general. The two ends take
    // one road, with the point's offset from the nearer end.
    const bool before = t < 0.0;
    if (before || t > sq) {
        if (!before && !(sq >= hgMinNormal)) [[unlikely]]
            return distanceInGeneral(*this, p);
        return hgProportion::lengthOrUndefined(before ? wx : p.x - x2, before ? wy : p.y - y2);
    }
    // A NaN t, from products that overflow, leaves the filter undecided or
    // its value beyond the range.
    double o;
    if (hgProportion::isNormalSquare(sq) && hgExact::orientFiltered(x1, y1, x2, y2, p.x, p.y, o) &&
        std::fabs(o) <= hgMaxDouble) [[likely]]
        return std::fabs(o) / std::sqrt(sq);
    return distanceInGeneral(*this, p);
}

hgPoint2D hgFixedVector2D::closestPoint(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return {};
    if (isDegenerate())
        return start();
    if (holdsExactly(p))
        return p;
    const int l = locate(p);
    if (l == hgLocBeforeStart)
        return start();
    if (l == hgLocBeyondEnd)
        return end();
    return footPoint(p);
}

double hgFixedVector2D::distanceToLine(const hgLine2D& line) const
{
    if (!m_valid || !line.isValid())
        return hgUndefined;
    if (hgRelationMeets(relationToLine(line)))
        return 0.0;
    return std::min(line.distance(start()), line.distance(end()));
}

double hgFixedVector2D::distanceToSegment(const hgFixedVector2D& seg) const
{
    if (!m_valid || !seg.m_valid)
        return hgUndefined;
    if (hgRelationMeets(relationToSegment(seg)))
        return 0.0;
    const double a = std::min(distance(seg.start()), distance(seg.end()));
    const double b = std::min(seg.distance(start()), seg.distance(end()));
    return std::min(a, b);
}

hgPoint2D hgFixedVector2D::pointAtLength(double s) const
{
    if (!m_valid)
        return {};
    if (s <= 0.0)
        return start();
    if (s >= length())
        return end();
    return start() + scaledTo(s);
}

hgPoint2D hgFixedVector2D::pointAtOffset(double s, double offset) const
{
    if (!m_valid)
        return {};
    if (isDegenerate())
        return start();
    const hgVector2D a = scaledTo(s);
    const hgVector2D b = hgVector2D::of(-dy, dx).scaledTo(offset);
    if (!a.isDefined() || !b.isDefined())
        return {};
    const double px = (x1 + a.dx) + b.dx, py = (y1 + a.dy) + b.dy;
    if (!hgIsDefined(px) || !hgIsDefined(py) || !std::isfinite(px) || !std::isfinite(py))
        return {};
    return {px, py};
}

int hgFixedVector2D::sharedEndPoint(const hgFixedVector2D& seg) const
{
    if (x1 == seg.x1 && y1 == seg.y1)
        return hgEndsStartStart;
    if (x1 == seg.x2 && y1 == seg.y2)
        return hgEndsStartEnd;
    if (x2 == seg.x1 && y2 == seg.y1)
        return hgEndsEndStart;
    if (x2 == seg.x2 && y2 == seg.y2)
        return hgEndsEndEnd;
    return hgEndsNone;
}

int hgFixedVector2D::relationToPoint(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgRelInvalid;
    if (isDegenerate())
        return (p.x == x1 && p.y == y1) ? hgRelOn : hgRelApart;
    // Distance exactly 0, decided without rounding.
    return holdsExactly(p) ? hgRelOn : hgRelApart;
}

int hgFixedVector2D::relationToLine(const hgLine2D& line) const
{
    if (!m_valid || !line.isValid())
        return hgRelInvalid;
    if (isDegenerate())
        return line.side(start()) == 0.0 ? hgRelOn : hgRelApart;
    const int a = sign(line.side(start())), b = sign(line.side(end()));
    if (a == 0 && b == 0)
        return hgRelOverlap;
    if (a * b < 0)
        return hgRelCrossing;
    if (a == 0 || b == 0)
        return hgRelTouching;
    return hgRelApart;
}

static SegmentMeeting meet(const hgFixedVector2D& a, const hgFixedVector2D& b, int shared)
{
    SegmentMeeting m;
    m.o1 = sign(hgExact::orient(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1));
    m.o2 = sign(hgExact::orient(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2));
    if (m.o1 == 0 && m.o2 == 0) {
        m.relation = hgRelOverlap; // collinear: the caller places the ends
        return m;
    }
    if (shared != hgEndsNone) {
        m.relation = hgRelTouching;
        return m;
    }
    if (m.o1 * m.o2 > 0) {
        m.relation = hgRelApart;
        return m;
    }
    // Precise values: a crossing point is found from them.
    m.v3 = hgExact::orientPrecise(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1);
    m.v4 = hgExact::orientPrecise(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2);
    m.o3 = sign(m.v3);
    m.o4 = sign(m.v4);
    if (m.o3 * m.o4 > 0)
        m.relation = hgRelApart;
    else if (m.o1 != 0 && m.o2 != 0 && m.o3 != 0 && m.o4 != 0)
        m.relation = hgRelCrossing;
    else
        m.relation = hgRelTouching;
    return m;
}

int hgFixedVector2D::relationToSegment(const hgFixedVector2D& seg) const
{
    if (!m_valid || !seg.m_valid)
        return hgRelInvalid;
    if (x1 == seg.x1 && y1 == seg.y1 && x2 == seg.x2 && y2 == seg.y2)
        return hgRelEqual;
    if (isDegenerate())
        return seg.relationToPoint(start());
    if (seg.isDegenerate())
        return relationToPoint(seg.start());
    if (std::min(x1, x2) > std::max(seg.x1, seg.x2) || std::min(seg.x1, seg.x2) > std::max(x1, x2))
        return hgRelApart;
    if (std::min(y1, y2) > std::max(seg.y1, seg.y2) || std::min(seg.y1, seg.y2) > std::max(y1, y2))
        return hgRelApart;
    const SegmentMeeting m = meet(*this, seg, sharedEndPoint(seg));
    if (!(m.o1 == 0 && m.o2 == 0))
        return m.relation;
    const int a = locateCollinear(seg.start()), c = locateCollinear(seg.end());
    if ((a == hgLocBeforeStart && c == hgLocBeforeStart) || (a == hgLocBeyondEnd && c == hgLocBeyondEnd))
        return hgRelApart;
    if ((a == hgLocBeforeStart && c == hgLocAtStart) || (a == hgLocBeyondEnd && c == hgLocAtEnd) ||
        (a == hgLocAtStart && c == hgLocBeforeStart) || (a == hgLocAtEnd && c == hgLocBeyondEnd))
        return hgRelTouching;
    return hgRelOverlap;
}

int hgFixedVector2D::relationToCircle(const hgCircle2D& circle) const
{
    if (!m_valid || !circle.isValid())
        return hgRelInvalid;
    switch (circle.relationToSegment(*this)) {
    case hgRelContains:
        return hgRelInside;
    case hgRelContainsTouching:
        return hgRelInsideTouching;
    case hgRelApart:
        return hgRelApart;
    case hgRelCrossing:
        return hgRelCrossing;
    case hgRelTouching:
        return hgRelTouching;
    case hgRelOn:
        return isDegenerate() ? hgRelTouching : hgRelUndetermined;
    default:
        return hgRelUndetermined;
    }
}

int hgFixedVector2D::intersectLine(const hgLine2D& line, hgPoint2D& out) const
{
    const int r = relationToLine(line);
    if (r != hgRelCrossing && r != hgRelOn && r != hgRelTouching)
        return 0;
    if (r == hgRelOn) {
        out = start();
        return 1;
    }
    double a = hgExact::sidePrecise(line.x, line.y, line.dx, line.dy, x1, y1);
    double b = hgExact::sidePrecise(line.x, line.y, line.dx, line.dy, x2, y2);
    if (a == 0.0) {
        out = start();
    } else if (b == 0.0) {
        out = end();
    } else {
        sidesInProportion(a, b, line.x, line.y, line.dx, line.dy, x1, y1, x2, y2, [&](int e1, int e2, double x, double y) {
            return hgExact::sidePrecise(line.x, line.y, line.dx, line.dy, x, y, e1, e2);
        });
        out = {hgExact::zeroBetween(a, b, x1, x2), hgExact::zeroBetween(a, b, y1, y2)};
    }
    return 1;
}

int hgFixedVector2D::intersectSegment(const hgFixedVector2D& seg, hgRelPoint3D& out) const
{
    const int r = relationToSegment(seg);
    if (r != hgRelCrossing && r != hgRelOn && r != hgRelTouching)
        return 0;
    const int u = sharedEndPoint(seg);
    if (r == hgRelTouching && u != hgEndsNone) {
        const hgPoint2D p = (u == hgEndsEndStart || u == hgEndsEndEnd) ? end() : start();
        return hgRelPoint3D::fromCandidate(p, *this, seg, out);
    }
    hgPoint2D p;
    if (r == hgRelOn) {
        // One of the two is a single point lying on the other.
        p = isDegenerate() ? start() : seg.start();
    } else {
        const SegmentMeeting m = meet(*this, seg, hgEndsNone);
        if (m.o1 == 0)
            p = seg.start();
        else if (m.o2 == 0)
            p = seg.end();
        else if (m.o3 == 0)
            p = start();
        else if (m.o4 == 0)
            p = end();
        else {
            // Proper crossing: where the side of seg's line changes sign
            // along this segment, kept within both segments' extents.
            double v3 = m.v3, v4 = m.v4;
            sidesInProportion(v3, v4, seg.x1, seg.y1, seg.dx, seg.dy, x1, y1, x2, y2, [&](int e1, int e2, double x, double y) {
                return hgExact::orientPrecise(seg.x1, seg.y1, seg.x2, seg.y2, x, y, e1, e2);
            });
            double px = hgExact::zeroBetween(v3, v4, x1, x2);
            double py = hgExact::zeroBetween(v3, v4, y1, y2);
            px = std::clamp(px, std::min(seg.x1, seg.x2), std::max(seg.x1, seg.x2));
            py = std::clamp(py, std::min(seg.y1, seg.y2), std::max(seg.y1, seg.y2));
            p = {px, py};
        }
    }
    out.set(p, *this, seg);
    return 1;
}

hgFixedVector2D hgFixedVector2D::reversed() const
{
    if (!m_valid)
        return {};
    return {end(), start()};
}

hgFixedVector2D hgFixedVector2D::parallel(double distance) const
{
    if (!m_valid)
        return {};
    if (isDegenerate())
        return *this;
    return {pointAtOffset(0.0, distance), hgVector2D::of(dx, dy)};
}

hgFixedVector2D hgFixedVector2D::rotated(double angle, const hgPoint2D& centre) const
{
    if (!m_valid)
        return {};
    return {start().rotated(angle, centre), end().rotated(angle, centre)};
}

hgFixedVector2D hgFixedVector2D::subSegment(double from, double to) const
{
    if (!m_valid)
        return {};
    const double len = length();
    if (!(from >= 0.0 && from <= len && to >= 0.0 && to <= len))
        return {};
    return {pointAtLength(from), pointAtLength(to)};
}
