#include "ZdiArc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ZdiPosition.h"

// ZdiArc

ZdiArc::ZdiArc() = default;

ZdiArc::ZdiArc(ZdiPosition* start, ZdiPosition* mid, ZdiPosition* end)
    : start_(start), mid_(mid), end_(end)
{
}

ZdiArc::ZdiArc(double radius, bool major, ZdiPosition* start, ZdiPosition* end)
    : start_(start), end_(end)
{
    double x = 0.0;
    double y = 0.0;
    zirk::v1::calcMidPosition(this, radius, major, x, y);
    mid_.set(new ZdiPosition2D(x, y));
}

ZdiArc::ZdiArc(const ZdiArc& other) : ZdiArc()
{
    *this = other;
}

ZdiArc::~ZdiArc()
{
    start_.set(nullptr);
    end_.set(nullptr);
    mid_.set(nullptr);
}

ZdiArc& ZdiArc::operator=(const ZdiArc& other)
{
    if (this == &other)
        return *this;
    ZdiCurveShape::operator=(other);
    start_.assign(other.start_);
    mid_.assign(other.mid_);
    end_.assign(other.end_);
    return *this;
}

bool ZdiArc::equal(const ZdiArc& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiCurveShape::equal(other))
        return false;
    const auto same = [](const ZdiPosition& a, const ZdiPosition& b) {
        return a.equalConcrete(b);
    };
    return zsEqualPtr(start_.get(), other.start_.get(), same) &&
           zsEqualPtr(mid_.get(), other.mid_.get(), same) &&
           zsEqualPtr(end_.get(), other.end_.get(), same);
}

ZdiPosition* ZdiArc::getStartPosition() const
{
    return start_.get();
}

ZdiPosition* ZdiArc::getEndPosition() const
{
    return end_.get();
}

ZdiPosition* ZdiArc::getMidPosition() const
{
    return mid_.get();
}

void ZdiArc::setStartPosition(ZdiPosition* position)
{
    start_.set(position);
}

void ZdiArc::setMidPosition(ZdiPosition* position)
{
    mid_.set(position);
}

void ZdiArc::setEndPosition(ZdiPosition* position)
{
    end_.set(position);
}

double ZdiArc::getRadius() const
{
    double radius = 0.0;
    bool major = false;
    return zirk::v1::calcRadiusMajor(this, radius, major) ? radius : 0.0;
}

bool ZdiArc::isMajor() const
{
    double radius = 0.0;
    bool major = false;
    return zirk::v1::calcRadiusMajor(this, radius, major) && major;
}

namespace {

struct Point {
    double x;
    double y;
};

// The quadrant of p around c; 1, 2, 3, 4 follow each other clockwise (x to the right,
// y upwards), starting below and to the right of the centre.
int quadrant(Point p, Point c)
{
    if (p.x > c.x)
        return p.y <= c.y ? 1 : 4;
    return p.y <= c.y ? 2 : 3;
}

} // namespace

void ZdiArc::computeBbox(ZdiRectangle* box)
{
    if (box == nullptr)
        return;
    const ZdiPosition* start = getStartPosition();
    const ZdiPosition* end = getEndPosition();
    double radius = 0.0;
    bool major = false;
    const bool circle = start != nullptr && end != nullptr &&
                        zirk::v1::calcRadiusMajor(this, radius, major) && radius != 0.0;
    const double dx = circle ? end->getX() - start->getX() : 0.0;
    const double dy = circle ? end->getY() - start->getY() : 0.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!circle || !(d > 0.0) || !std::isfinite(radius)) {
        // No circle to follow: the box of the positions there are.
        box->expand(start);
        box->expand(getMidPosition());
        box->expand(end);
        return;
    }

    Point s{start->getX(), start->getY()};
    Point e{end->getX(), end->getY()};
    const double a = d / 2.0; // from the start along the chord to the foot of the centre
    const double r = std::fabs(radius);
    // The distance from the chord to the centre. No tolerance for a near half circle:
    // taking the centre onto the chord there would let a major arc stick out of its box.
    const double h = std::sqrt(std::fabs(r * r - a * a));
    const Point u{dx / d, dy / d};
    const Point foot{s.x + a * u.x, s.y + a * u.y};
    // Right of the chord for a minor arc turning left and a major arc turning right.
    const Point c = (major == (radius < 0.0)) ? Point{foot.x + h * u.y, foot.y - h * u.x}
                                              : Point{foot.x - h * u.y, foot.y + h * u.x};

    const double minX = std::min(s.x, e.x);
    const double maxX = std::max(s.x, e.x);
    const double minY = std::min(s.y, e.y);
    const double maxY = std::max(s.y, e.y);

    // From here the arc runs clockwise from s to e.
    if (radius < 0.0)
        std::swap(s, e);
    const int qs = quadrant(s, c);
    const int qe = quadrant(e, c);
    int crossings = qe - qs + (qs > qe ? 4 : 0);
    if (crossings == 0 && major)
        crossings = 4;

    // Leaving quadrant k crosses: 1 the lowest point, 2 the leftmost, 3 the highest,
    // 4 the rightmost.
    bool crossed[5] = {false, false, false, false, false};
    for (int i = 0, q = qs; i < crossings; ++i, q = q % 4 + 1)
        crossed[q] = true;

    const ZdiPosition2D lower(crossed[2] ? c.x - r : minX, crossed[1] ? c.y - r : minY);
    const ZdiPosition2D upper(crossed[4] ? c.x + r : maxX, crossed[3] ? c.y + r : maxY);
    box->expand(&lower);
    box->expand(&upper);
}

// Calculations

namespace zirk::v1 {

bool calcRadiusMajor(const ZdiArc* arc, double& radius, bool& major)
{
    const ZdiPosition* s = arc->getStartPosition();
    const ZdiPosition* m = arc->getMidPosition();
    const ZdiPosition* e = arc->getEndPosition();
    if (s == nullptr || m == nullptr || e == nullptr)
        return false;
    const double mx = m->getX() - s->getX();
    const double my = m->getY() - s->getY();
    const double ex = e->getX() - s->getX();
    const double ey = e->getY() - s->getY();
    const double g = mx * ey - my * ex;
    if (g == 0.0)
        return false; // collinear
    const double mm = mx * mx + my * my;
    const double ee = ex * ex + ey * ey;
    const double cx = (mm * ey - ee * my) / (2.0 * g);
    const double cy = (ee * mx - mm * ex) / (2.0 * g);
    const double r2 = cx * cx + cy * cy;
    if (!(r2 > 0.0))
        return false;
    const double r = std::sqrt(r2);
    radius = g < 0.0 ? r : -r;
    major = (g > 0.0) == (cx * ey - cy * ex > 0.0);
    return true;
}

bool calcMidPosition(const ZdiArc* arc, double radius, bool major, double& x, double& y)
{
    const ZdiPosition* s = arc->getStartPosition();
    const ZdiPosition* e = arc->getEndPosition();
    if (s == nullptr || e == nullptr)
        return false;
    const double dx = e->getX() - s->getX();
    const double dy = e->getY() - s->getY();
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return false;
    const double half = d / 2.0;
    const double mx = s->getX() + dx / 2.0;
    const double my = s->getY() + dy / 2.0;
    double r = std::fabs(radius);
    if (half > r) {
        if (half > r + 0.002) {
            x = mx;
            y = my;
            return false;
        }
        r = half; // at most 0.002 too short: a half circle
    }
    if (radius == 0.0) {
        x = mx;
        y = my;
        return true;
    }
    const double h = std::sqrt(r * r - half * half);
    const double along = major ? r + h : r - h;
    double t = along / d;
    if (!(radius > 0.0))
        t = -t;
    x = mx - t * dy;
    y = my + t * dx;
    return true;
}

bool calcMidPosition(const ZdiArc* arc, double& x, double& y)
{
    double radius = 0.0;
    bool major = false;
    if (!calcRadiusMajor(arc, radius, major))
        return false;
    return calcMidPosition(arc, radius, major, x, y);
}

} // namespace zirk::v1
