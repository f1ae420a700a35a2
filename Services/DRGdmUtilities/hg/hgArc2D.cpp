#include "hgArc2D.h"

#include "hgAngle.h"
#include "hgCircle2D.h"
#include "hgExact.h"
#include "hgFixedVector2D.h"
#include "hgProportion.h"
#include "hgVector2D.h"

#include <algorithm>
#include <cmath>

namespace {

// A radius this much shorter than half the chord still makes a half circle.
constexpr double kHalfCircleSlack = 1.000000000001;

// Whether a valid curved arc reaches beyond the number range: its length,
// or a point of it where the circle's extent does (the circle's leftmost,
// rightmost, lowest or highest point, when it lies on the arc).
[[gnu::cold, gnu::noinline]] bool reachesBeyondRange(const hgArc2D& a)
{
    if (!std::isfinite(a.length()))
        return true;
    const hgPoint2D c = a.centre();
    const double r = a.radius(), start = a.startAngle(), sweep = a.sweepAngle();
    const bool beyond[4] = {!(c.x + r <= hgMaxDouble), !(c.y + r <= hgMaxDouble), !(c.x - r >= -hgMaxDouble),
                            !(c.y - r >= -hgMaxDouble)};
    for (int k = 0; k < 4; ++k) {
        const double t = hgNormalizeAngle(a.isCounterClockwise() ? k * hgHalfPi - start : start - k * hgHalfPi);
        if (beyond[k] && t < sweep)
            return true;
    }
    return false;
}

constexpr int kMinDensify = 3;
constexpr int kMaxDensify = 100000;

// x - sin(x) without the cancellation of the plain difference for small x.
double sweepMinusSine(double x)
{
    if (std::fabs(x) >= 0.1)
        return x - std::sin(x);
    const double x2 = x * x;
    double term = x * x2 / 6.0, sum = 0.0;
    for (int k = 1; k <= 6; ++k) {
        sum += term;
        term *= -x2 / ((2.0 * k + 2.0) * (2.0 * k + 3.0));
    }
    return sum;
}

} // namespace

hgArc2D::~hgArc2D() = default;

hgArc2D::hgArc2D(double x1, double y1, double x2, double y2, double radius, bool counterClockwise, bool large)
{
    setByRadius(x1, y1, x2, y2, radius, counterClockwise, large);
}

hgArc2D::hgArc2D(const hgPoint2D& start, const hgPoint2D& end, double radius, bool counterClockwise, bool large)
{
    setByRadius(start.x, start.y, end.x, end.y, radius, counterClockwise, large);
}

hgArc2D::hgArc2D(double x1, double y1, double xm, double ym, double x2, double y2)
{
    setByThreePoints(x1, y1, xm, ym, x2, y2);
}

hgArc2D::hgArc2D(const hgPoint2D& start, const hgPoint2D& middle, const hgPoint2D& end)
{
    setByThreePoints(start.x, start.y, middle.x, middle.y, end.x, end.y);
}

hgArc2D::hgArc2D(const hgPoint2D& start, const hgPoint2D& end)
{
    setByRadius(start.x, start.y, end.x, end.y, 0.0, true, false);
}

hgArc2D::hgArc2D(const hgFixedVector2D& segment)
{
    set(segment);
}

bool hgArc2D::set(const hgFixedVector2D& segment)
{
    *this = hgArc2D();
    m_x1 = segment.x1;
    m_y1 = segment.y1;
    m_x2 = segment.x2;
    m_y2 = segment.y2;
    m_radius = 0.0;
    return computeCentre();
}

bool hgArc2D::setByRadius(double x1, double y1, double x2, double y2, double r, bool counterClockwise, bool large)
{
    *this = hgArc2D();
    if (x1 == x2 && y1 == y2) {
        if (r > 0.0 && large && hgIsDefined(x1) && hgIsDefined(y1))
            return setByThreePoints(x1, y1, x1 + 2.0 * r, y1, x1, y1);
        r = 0.0;
    }
    m_large = large;
    m_ccw = counterClockwise;
    m_radius = r;
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    return computeCentre();
}

bool hgArc2D::setByThreePoints(double x1, double y1, double xm, double ym, double x2, double y2)
{
    *this = hgArc2D();
    if (!hgIsDefined(x1) || !hgIsDefined(y1) || !hgIsDefined(xm) || !hgIsDefined(ym) || !hgIsDefined(x2) ||
        !hgIsDefined(y2)) {
        // Undefined input never makes a valid arc.
        m_x1 = x1;
        m_y1 = y1;
        m_x2 = x2;
        m_y2 = y2;
        return false;
    }
    if (x1 == x2 && y1 == y2) {
        // A circle whose circumference lies beyond the number range is none,
        // nor is one that reaches beyond the range.
        const double r = hgLength(xm - x1, ym - y1) * 0.5;
        const hgPoint2D c = hgProportion::midPoint(x1, y1, xm, ym);
        if (!(r > 0.0) || !std::isfinite(r * hgTwoPi) || !(std::fabs(c.x) + r <= hgMaxDouble) ||
            !(std::fabs(c.y) + r <= hgMaxDouble))
            return setByRadius(x1, y1, x1, y1, 0.0, true, false);
        m_cx = c.x;
        m_cy = c.y;
        m_radius = r;
        m_x1 = m_x2 = x1;
        m_y1 = m_y2 = y1;
        m_ccw = true;
        m_large = true;
        m_valid = true;
        return true;
    }
    hgCircle2D c;
    c.setThreePoints(x1, y1, xm, ym, x2, y2);
    if (c.radius > 0.0 && c.centre().isDefined()) {
        const bool ccw = hgExact::orient(x1, y1, xm, ym, x2, y2) > 0.0;
        // The middle point is on the long way round exactly when the angle
        // it sees the chord under is acute; a half circle (right angle, the
        // centre on the chord) counts as long when counter-clockwise.
        const double dot = hgExact::dotAt(x1, y1, xm, ym, x2, y2);
        const bool large = dot > 0.0 || (dot == 0.0 && ccw);
        return setByRadius(x1, y1, x2, y2, c.radius, ccw, large);
    }
    return setByRadius(x1, y1, x2, y2, 0.0, true, false);
}

bool hgArc2D::setFullCircle(const hgPoint2D& p, const hgPoint2D& c)
{
    return setByThreePoints(p.x, p.y, c.x + (c.x - p.x), c.y + (c.y - p.y), p.x, p.y);
}

bool hgArc2D::computeCentre()
{
    m_valid = false;
    m_anglesComputed = false;
    m_cx = m_cy = hgUndefined;
    if (!hgIsDefined(m_radius) || !(m_radius >= 0.0) || !std::isfinite(m_radius) || !hgIsDefined(m_x1) ||
        !hgIsDefined(m_y1) || !hgIsDefined(m_x2) || !hgIsDefined(m_y2))
        return false;
    // Ends farther apart than the number range make no arc, straight or
    // curved: its chord would be infinite.
    if (!(std::fabs(m_x2 - m_x1) <= hgMaxDouble && std::fabs(m_y2 - m_y1) <= hgMaxDouble)) [[unlikely]]
        return false;
    if (m_radius == 0.0) {
        // Nor do ends whose chord is longer than the number range.
        if (!(std::fabs(m_x2 - m_x1) + std::fabs(m_y2 - m_y1) <= hgMaxDouble) &&
            !std::isfinite(hgLength(m_x2 - m_x1, m_y2 - m_y1))) [[unlikely]]
            return false;
        m_valid = true;
        return true;
    }
    // Near the ends of the number range the measures are taken in
    // proportion (the length of the chord, the distance of the centre from
    // it, the vector to it), and ends whose sum overflows are halved first:
    // the centre of a radius of 1e300 over a chord of ten metres, or over a
    // chord of 1e-310, is no NaN.
    double mx = (m_x1 + m_x2) * 0.5, my = (m_y1 + m_y2) * 0.5;
    if (!std::isfinite(mx))
        mx = m_x1 * 0.5 + m_x2 * 0.5;
    if (!std::isfinite(my))
        my = m_y1 * 0.5 + m_y2 * 0.5;
    const double dx = m_x2 - m_x1, dy = m_y2 - m_y1;
    const double c = hgLength(dx, dy);
    if (!std::isfinite(c))
        return false;
    // Nor does a long arc whose length lies beyond the number range.
    if (m_large && !std::isfinite(m_radius * hgTwoPi))
        return false;
    const double h = c * 0.5;
    // A short arc whose sweep lies below the numbers (a radius more than
    // 2^1022 times half its chord) is its chord to every digit: straight.
    if (!m_large && h > 0.0 && h / m_radius < hgMinNormal) {
        m_radius = 0.0;
        m_valid = true;
        return true;
    }
    if (m_radius <= h) {
        if (h > m_radius * kHalfCircleSlack)
            return false;
        m_radius = h;
        m_cx = mx;
        m_cy = my;
    } else {
        const hgVector2D n = hgVector2D::of(-dy, dx).scaledTo(hgProportion::legOf(m_radius, h));
        if (!m_ccw == m_large) {
            m_cx = mx + n.dx;
            m_cy = my + n.dy;
        } else {
            m_cx = mx - n.dx;
            m_cy = my - n.dy;
        }
        // A centre beyond the number range makes no arc.
        if (!n.isDefined() || !std::isfinite(m_cx) || !std::isfinite(m_cy)) {
            m_cx = m_cy = hgUndefined;
            return false;
        }
    }
    m_valid = true;
    // Nor does an arc that reaches beyond the range: its length, or a point
    // of it, would be infinite.
    if (!(std::fabs(m_cx) + m_radius <= hgMaxDouble && std::fabs(m_cy) + m_radius <= hgMaxDouble &&
          m_radius <= hgMaxDouble * 0.25)) [[unlikely]] {
        if (reachesBeyondRange(*this)) {
            m_valid = false;
            m_anglesComputed = false;
            m_cx = m_cy = hgUndefined;
            return false;
        }
    }
    return true;
}

void hgArc2D::computeAngles() const
{
    if (!m_valid)
        return;
    const double dx = m_x2 - m_x1, dy = m_y2 - m_y1;
    const double c = hgLength(dx, dy);
    if (m_radius != 0.0) {
        m_startAngle = hgDirection(m_cx, m_cy, m_x1, m_y1);
        m_endAngle = hgDirection(m_cx, m_cy, m_x2, m_y2);
        if (m_x1 == m_x2 && m_y1 == m_y2) {
            m_sweep = hgTwoPi;
        } else {
            // From the chord: stable for nearly straight arcs, where the
            // difference of two directions loses most of its digits.
            const double s = 2.0 * std::asin(std::min(1.0, 0.5 * c / m_radius));
            m_sweep = m_large ? hgTwoPi - s : s;
        }
        m_length = m_radius * m_sweep;
    } else {
        m_startAngle = m_endAngle = hgAngle(dx, dy);
        m_sweep = hgUndefined;
        m_length = c;
    }
    m_anglesComputed = true;
}

bool hgArc2D::operator==(const hgArc2D& a) const
{
    return m_cx == a.m_cx && m_cy == a.m_cy && m_x1 == a.m_x1 && m_y1 == a.m_y1 && m_x2 == a.m_x2 &&
           m_y2 == a.m_y2 && m_radius == a.m_radius && m_ccw == a.m_ccw && m_large == a.m_large;
}

bool hgArc2D::isFullCircle() const
{
    return m_valid && m_x1 == m_x2 && m_y1 == m_y2 && m_radius > 0.0;
}

bool hgArc2D::isClosed() const
{
    return m_valid && m_x1 == m_x2 && m_y1 == m_y2 && m_radius == 0.0;
}

hgFixedVector2D hgArc2D::chord() const
{
    if (!m_valid)
        return {};
    return {m_x1, m_y1, m_x2, m_y2};
}

hgCircle2D hgArc2D::circle() const
{
    if (!m_valid)
        return {};
    if (m_radius == 0.0)
        return {hgUndefined, hgUndefined, 0.0};
    return {m_cx, m_cy, m_radius};
}

double hgArc2D::startAngle() const
{
    if (!m_valid || !(m_radius > 0.0))
        return hgUndefined;
    ensureAngles();
    return m_startAngle;
}

double hgArc2D::endAngle() const
{
    if (!m_valid || !(m_radius > 0.0))
        return hgUndefined;
    ensureAngles();
    return m_endAngle;
}

double hgArc2D::sweepAngle() const
{
    if (!m_valid || !(m_radius > 0.0))
        return hgUndefined;
    ensureAngles();
    return m_sweep;
}

double hgArc2D::length() const
{
    if (!m_valid)
        return hgUndefined;
    ensureAngles();
    return m_length;
}

hgPoint2D hgArc2D::midPoint() const
{
    if (!m_valid)
        return {};
    if (m_radius == 0.0)
        return chord().midPoint();
    // Points that round beyond the number range are none.
    if (isFullCircle())
        return hgProportion::pointOrUndefined(m_cx + (m_cx - m_x1), m_cy + (m_cy - m_y1));
    ensureAngles();
    if (std::fabs(hgPi - m_sweep) < 0.01)
        return pointAtLength(m_length / 2.0);
    // F is the middle of the short arc between the end points; the middle of
    // the long one lies opposite it.
    const hgPoint2D f = footPoint(hgProportion::midPoint(m_x1, m_y1, m_x2, m_y2));
    if (m_large && f.isDefined())
        return hgProportion::pointOrUndefined(m_cx + (m_cx - f.x), m_cy + (m_cy - f.y));
    return f;
}

double hgArc2D::minX() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius != 0.0 && (isFullCircle() || isInterior({m_cx - m_radius, m_cy})))
        return m_cx - m_radius;
    return std::min(m_x1, m_x2);
}

double hgArc2D::maxX() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius != 0.0 && (isFullCircle() || isInterior({m_cx + m_radius, m_cy})))
        return m_cx + m_radius;
    return std::max(m_x1, m_x2);
}

double hgArc2D::minY() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius != 0.0 && (isFullCircle() || isInterior({m_cx, m_cy - m_radius})))
        return m_cy - m_radius;
    return std::min(m_y1, m_y2);
}

double hgArc2D::maxY() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius != 0.0 && (isFullCircle() || isInterior({m_cx, m_cy + m_radius})))
        return m_cy + m_radius;
    return std::max(m_y1, m_y2);
}

hgFixedVector2D hgArc2D::startTangent() const
{
    if (!m_valid)
        return {};
    if (m_radius == 0.0)
        return chord();
    const double ux = m_x1 - m_cx, uy = m_y1 - m_cy;
    const hgVector2D t = m_ccw ? hgVector2D::of(-uy, ux) : hgVector2D::of(uy, -ux);
    return {start(), t};
}

hgFixedVector2D hgArc2D::endTangent() const
{
    if (!m_valid)
        return {};
    if (m_radius == 0.0)
        return chord();
    const double ux = m_x2 - m_cx, uy = m_y2 - m_cy;
    const hgVector2D t = m_ccw ? hgVector2D::of(-uy, ux) : hgVector2D::of(uy, -ux);
    return {end(), t};
}

double hgArc2D::startTangentAngle() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().angle();
    ensureAngles();
    return hgNormalizeAngle(m_ccw ? m_startAngle + hgHalfPi : m_startAngle - hgHalfPi);
}

double hgArc2D::endTangentAngle() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().angle();
    ensureAngles();
    return hgNormalizeAngle(m_ccw ? m_endAngle + hgHalfPi : m_endAngle - hgHalfPi);
}

double hgArc2D::sagitta() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius == 0.0)
        return 0.0;
    const double h = hgLength(m_x2 - m_x1, m_y2 - m_y1) * 0.5;
    const double e = m_radius > h ? hgProportion::legOf(m_radius, h) : 0.0;
    if (m_large)
        return m_radius + e;
    // r - e, written so that a nearly straight arc keeps its digits.
    const double h2 = h * h, d = m_radius + e;
    if (hgProportion::isNormal(h2))
        return h2 / d;
    const int k = std::ilogb(d);
    const double a = std::ldexp(h, -k);
    return std::ldexp(a * a / std::ldexp(d, -k), k);
}

double hgArc2D::sectorArea() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius == 0.0)
        return 0.0;
    ensureAngles();
    const double a = m_radius * m_radius * m_sweep / 2.0;
    // In proportion where the square alone overflows; undefined beyond the numbers.
    return hgProportion::definedOrUndefined(std::isfinite(a) ? a : m_radius * (m_length / 2.0));
}

double hgArc2D::signedSegmentArea() const
{
    if (!m_valid)
        return hgUndefined;
    if (m_radius == 0.0)
        return 0.0;
    ensureAngles();
    double a = sweepMinusSine(m_sweep) * m_radius * m_radius / 2.0;
    if (!std::isfinite(a))
        a = m_radius * (sweepMinusSine(m_sweep) * m_radius / 2.0);
    if (!std::isfinite(a))
        return hgUndefined;
    return m_ccw ? a : -a;
}

double hgArc2D::segmentArea() const
{
    const double a = signedSegmentArea();
    return hgIsDefined(a) ? std::fabs(a) : hgUndefined;
}

double hgArc2D::angleFromStart(const hgPoint2D& p) const
{
    if (!m_valid || !(m_radius > 0.0) || !p.isDefined())
        return hgUndefined;
    ensureAngles();
    const double a = hgDirection(m_cx, m_cy, p.x, p.y);
    double t = m_ccw ? a - m_startAngle : m_startAngle - a;
    const double lo = m_sweep / 2.0 - hgPi, hi = m_sweep / 2.0 + hgPi;
    while (t <= lo)
        t += hgTwoPi;
    while (t > hi)
        t -= hgTwoPi;
    return t;
}

namespace {

// The distance along a curved arc to p's radial projection: infinite where
// it lies beyond the number range, so that it still places p.
double alongCurved(const hgArc2D& a, const hgPoint2D& p)
{
    if (p == a.start())
        return 0.0;
    if (p == a.end())
        return a.length();
    return a.angleFromStart(p) * a.radius();
}

} // namespace

double hgArc2D::distanceAlong(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().distanceAlong(p);
    // Undefined beyond the number range.
    return hgProportion::definedOrUndefined(alongCurved(*this, p));
}

double hgArc2D::distanceBeyond(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().distanceBeyond(p);
    const double d = alongCurved(*this, p);
    if (d < 0.0)
        return hgProportion::definedOrUndefined(-d);
    if (d > m_length)
        return hgProportion::definedOrUndefined(d - m_length);
    return 0.0;
}

int hgArc2D::locate(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgLocInvalid;
    if (m_radius == 0.0 && !(m_x1 == m_x2 && m_y1 == m_y2))
        return chord().locate(p);
    // A distance beyond the number range still places p.
    const double d = m_radius == 0.0 ? distanceAlong(p) : alongCurved(*this, p);
    if (d != d)
        return hgLocInvalid;
    const double len = length();
    if (d < 0.0)
        return hgLocBeforeStart;
    if (d == 0.0)
        return hgLocAtStart;
    if (d > len)
        return hgLocBeyondEnd;
    if (d == len)
        return hgLocAtEnd;
    return hgLocInterior;
}

bool hgArc2D::isOn(const hgPoint2D& p) const
{
    const int l = locate(p);
    return l >= hgLocAtStart && l <= hgLocAtEnd;
}

int hgArc2D::contains(const hgPoint2D& p, hgPoint2D& out) const
{
    if (m_radius == 0.0 && m_valid)
        return chord().contains(p, out);
    if (!isOn(p))
        return 0;
    out = p;
    return 1;
}

int hgArc2D::pointsOnArc(const hgPoint2D& a, const hgPoint2D& b, hgPoint2D& out1, hgPoint2D& out2) const
{
    if (!m_valid)
        return 0;
    if (m_radius == 0.0)
        return chord().pointsOnSegment(a, b, out1, out2);
    const hgPoint2D m = midPoint();
    const hgPoint2D x = m.closestOf(a, b), y = m.farthestOf(a, b);
    int n = 0;
    if (isOn(x)) {
        out1 = x;
        ++n;
    }
    if (isOn(y)) {
        (n == 0 ? out1 : out2) = y;
        ++n;
    }
    return n;
}

hgPoint2D hgArc2D::footPoint(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return {};
    if (m_radius == 0.0)
        return chord().footPoint(p);
    if (!hgIsDefined(m_cx) || !hgIsDefined(m_cy))
        return {};
    if (p.x == m_cx && p.y == m_cy)
        return hgProportion::pointOrUndefined(m_cx + m_radius, m_cy);
    const double wx = p.x - m_cx, wy = p.y - m_cy;
    const double sq = wx * wx + wy * wy, f = m_radius / std::sqrt(sq);
    if (hgProportion::isPlainScale(sq, f, m_radius)) [[likely]] {
        const hgPoint2D q(m_cx + wx * f, m_cy + wy * f);
        if (std::isfinite(q.x) && std::isfinite(q.y)) [[likely]]
            return q;
    }
    return hgProportion::footOnCircle(m_cx, m_cy, m_radius, p);
}

hgPoint2D hgArc2D::closestPoint(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return {};
    if (m_radius == 0.0)
        return chord().closestPoint(p);
    if (p.x == m_cx && p.y == m_cy)
        return start();
    const int l = locate(p);
    if (l == hgLocBeforeStart)
        return start();
    if (l == hgLocBeyondEnd)
        return end();
    return footPoint(p);
}

double hgArc2D::centreDistance(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined() || !hgIsDefined(m_cx) || !hgIsDefined(m_cy))
        return hgUndefined;
    return hgProportion::lengthOrUndefined(p.x - m_cx, p.y - m_cy);
}

double hgArc2D::signedDistance(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().signedDistance(p);
    // Undefined beyond the number range.
    const double e = hgLength(p.x - m_cx, p.y - m_cy) - m_radius;
    return hgProportion::definedOrUndefined(m_ccw ? -e : e);
}

double hgArc2D::circleDistance(const hgPoint2D& p) const
{
    const double d = signedDistance(p);
    return hgIsDefined(d) ? std::fabs(d) : hgUndefined;
}

double hgArc2D::distance(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgUndefined;
    if (m_radius == 0.0)
        return chord().distance(p);
    if (p.x == m_cx && p.y == m_cy)
        return m_radius;
    if ((p.x == m_x1 && p.y == m_y1) || (p.x == m_x2 && p.y == m_y2))
        return 0.0;
    // Undefined beyond the number range.
    const double t = angleFromStart(p);
    if (t < 0.0)
        return hgProportion::lengthOrUndefined(p.x - m_x1, p.y - m_y1);
    if (t > m_sweep)
        return hgProportion::lengthOrUndefined(p.x - m_x2, p.y - m_y2);
    return hgProportion::definedOrUndefined(std::fabs(hgLength(p.x - m_cx, p.y - m_cy) - m_radius));
}

bool hgArc2D::isLeft(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return false;
    if (m_radius == 0.0)
        return chord().isLeft(p);
    // From the distance to the circle as it is, also beyond the range.
    const double e = hgLength(p.x - m_cx, p.y - m_cy) - m_radius;
    return m_ccw ? e < 0.0 : e > 0.0;
}

int hgArc2D::relationToPoint(const hgPoint2D& p) const
{
    if (!m_valid || !p.isDefined())
        return hgRelInvalid;
    return distance(p) == 0.0 ? hgRelOn : hgRelApart;
}

hgPoint2D hgArc2D::pointAtLength(double s) const
{
    if (!m_valid)
        return {};
    if (m_radius == 0.0)
        return chord().pointAtLength(s);
    if (s <= 0.0)
        return start();
    if (s >= length())
        return end();
    // A point of the arc lies within the radius of the centre: only an arc
    // near the end of the range can give one that rounds beyond it.
    if (isFarFromTheEnds()) [[likely]]
        return startTurnedBy(s);
    const hgPoint2D p = startTurnedBy(s);
    return hgProportion::pointOrUndefined(p.x, p.y);
}

hgPoint2D hgArc2D::startTurnedBy(double s) const
{
    // The change is computed directly so that points near the start of a
    // nearly straight arc stay accurate.
    const double th = (m_ccw ? s : -s) / m_radius;
    const double sh = std::sin(th * 0.5), ch = std::cos(th * 0.5);
    const double cm1 = -2.0 * sh * sh, sn = 2.0 * sh * ch;
    const double ux = m_x1 - m_cx, uy = m_y1 - m_cy;
    return {m_x1 + (cm1 * ux - sn * uy), m_y1 + (sn * ux + cm1 * uy)};
}

bool hgArc2D::isFarFromTheEnds() const
{
    return std::fabs(m_cx) + std::fabs(m_cy) + m_radius <= hgProportion::kHighCoordinate;
}

hgPoint2D hgArc2D::pointAtOffset(double s, double d) const
{
    if (!m_valid)
        return {};
    if (m_radius == 0.0)
        return chord().pointAtOffset(s, d);
    const double th = (m_ccw ? s : -s) / m_radius;
    const double sh = std::sin(th * 0.5), ch = std::cos(th * 0.5);
    const double cm1 = -2.0 * sh * sh, sn = 2.0 * sh * ch;
    const double ux = m_x1 - m_cx, uy = m_y1 - m_cy;
    const double ex = cm1 * ux - sn * uy, ey = sn * ux + cm1 * uy;
    hgVector2D w = hgVector2D::of(ux + ex, uy + ey).scaledTo(d);
    if (!w.isDefined())
        return {};
    if (m_ccw)
        w = -w;
    return hgProportion::pointOrUndefined((m_x1 + ex) + w.dx, (m_y1 + ey) + w.dy);
}

bool hgArc2D::densify(std::vector<hgPoint2D>& points, int mode, double value) const
{
    if (!m_valid)
        return false;
    const double len = length();
    double n = -1.0;
    if (mode == hgDensifyByLength && value > 0.0) {
        n = len / value;
    } else if (mode == hgDensifyByDeviation && value > 0.0 && value < m_radius) {
        // 2 acos(1 - v/r) written as 4 asin(sqrt(v / 2r)), exact for small v.
        n = len / (4.0 * std::asin(std::sqrt(0.5 * value / m_radius)) * m_radius);
    }
    int count = kMinDensify;
    if (n >= 0.0) {
        // Clamp in floating point: a huge or non-finite count cannot be converted.
        const double c = std::ceil(n) + 1.0;
        if (c >= kMaxDensify)
            count = kMaxDensify;
        else if (c > kMinDensify)
            count = static_cast<int>(c);
    }
    points.clear();
    points.reserve(static_cast<size_t>(count));
    points.push_back(start());
    // The arc's own test of the ends of the range once for all its points.
    if (m_radius > 0.0 && isFarFromTheEnds()) {
        for (int i = 1; i <= count - 2; ++i) {
            const double s = len / (count - 1) * i;
            points.push_back(s <= 0.0 ? start() : s >= len ? end() : startTurnedBy(s));
        }
    } else {
        for (int i = 1; i <= count - 2; ++i)
            points.push_back(pointAtLength(len / (count - 1) * i));
    }
    points.push_back(end());
    return true;
}

hgArc2D hgArc2D::reversed() const
{
    if (!m_valid)
        return {};
    if (isFullCircle())
        return *this; // full circles are stored counter-clockwise
    return {end(), start(), m_radius, !m_ccw, m_large};
}

hgArc2D hgArc2D::parallel(double d) const
{
    hgArc2D a;
    if (!m_valid)
        return a;
    if (m_radius == 0.0) {
        a.set(chord().parallel(d));
        return a;
    }
    const double r = ((d > 0.0) == m_ccw) ? m_radius - std::fabs(d) : m_radius + std::fabs(d);
    // A radius beyond the number range makes no arc.
    if (!std::isfinite(r))
        return a;
    if (r == 0.0) {
        a.setByRadius(centre(), centre(), 0.0, true, false);
        return a;
    }
    const hgPoint2D s = pointAtOffset(0.0, d);
    if (isFullCircle()) {
        a.setFullCircle(s, centre());
        return a;
    }
    a.setByRadius(s, pointAtOffset(length(), d), std::fabs(r), m_ccw, m_large);
    return a;
}

hgArc2D hgArc2D::rotated(double angle, const hgPoint2D& c) const
{
    hgArc2D a;
    if (!m_valid)
        return a;
    const hgPoint2D s = start().rotated(angle, c);
    if (isFullCircle()) {
        a.setFullCircle(s, centre().rotated(angle, c));
        return a;
    }
    a.setByRadius(s, end().rotated(angle, c), m_radius, m_ccw, m_large);
    return a;
}

hgArc2D hgArc2D::subArc(double a, double b) const
{
    hgArc2D r;
    if (!m_valid)
        return r;
    const double len = length();
    if (!(a >= 0.0 && a <= len && b >= 0.0 && b <= len))
        return r;
    const hgPoint2D p = pointAtLength(a), q = pointAtLength(b);
    const bool large = m_large && std::fabs(b - a) > m_radius * hgPi;
    const bool ccw = a <= b ? m_ccw : !m_ccw;
    if (large && p == q && m_radius > 0.0) {
        r.setFullCircle(p, centre());
        return r;
    }
    r.setByRadius(p, q, m_radius, ccw, large);
    return r;
}
