/*
 * Turns the arc held in a segment into points on its circle. The constructor marks a segment
 * valid; densifyArc then finds the centre through hgArc2D, derives a step count from the tolerance
 * and fills the segment's own point list, which getPoint reads by index. A further run on a valid
 * segment replaces the earlier points.
 */
#include "DRGdmArcSegment.h"

#include "hgArc2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Far more points than any sagitta of a map needs; keeps an absurd scale from
// exhausting memory.
constexpr double maxSteps = 100000.0;

double direction(const hgPoint2D& from, double x, double y)
{
    double a = std::atan2(y - from.y, x - from.x);
    // atan2 answers negative angles for half the circle; -pi/2 becomes 3pi/2, so a difference of
    // two directions needs at most one turn added.
    if (a < 0.0)
        a += hgTwoPi;
    return a;
}

} // namespace

DRGdmArcSegment::DRGdmArcSegment(double x1, double y1, double x2, double y2, char kind, double radius)
    : x1(x1), y1(y1), x2(x2), y2(y2), radius(radius), kind(kind == 'S' || kind == 's' ? 'S' : 'L'),
      valid(true)
{
}

bool DRGdmArcSegment::getPoint(int index, double& x, double& y) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return false;
    x = points[static_cast<std::size_t>(index)].first;
    y = points[static_cast<std::size_t>(index)].second;
    return true;
}

namespace DRGDM {

int densifyArc(DRGdmArcSegment& s, double from, double to, std::int32_t resolution)
{
    const double chord = std::hypot(s.x1 - s.x2, s.y1 - s.y2);
    if (!s.valid)
        return 0;
    s.points.clear();

    const double r = std::fabs(s.radius);
    // The segment lies in the mirrored (Y, X) frame: a counter-clockwise arc there is
    // built clockwise with the large-arc flag turned.
    hgArc2D arc;
    arc.setByRadius(s.x1, s.y1, s.x2, s.y2, r, s.radius < 0.0, s.kind == 'L');
    if (!arc.isValid())
        return 0;

    int n = 0;
    if (arc.radius() != 0.0) {
        const hgPoint2D c = arc.centre();
        const double a1 = direction(c, s.x1, s.y1);
        const double a2 = direction(c, s.x2, s.y2);
        double theta0 = 0.0;
        double sweep = 0.0;
        if (s.radius > 0.0) {
            theta0 = a1;
            sweep = a2 - a1;
        } else {
            // A negative radius is walked counter-clockwise from the end to the start and the
            // points are reversed afterwards, so the output still begins at the start.
            theta0 = a2;
            sweep = a1 - a2;
        }
        if (sweep < 0.0)
            sweep += hgTwoPi;

        const double k = static_cast<double>(resolution) / (to - from);
        const double t = r * k;
        // With radius 10, k = 1 and a quarter turn, 1.571 / (2 * acos(0.97)) is about 3.2, giving
        // 4 steps and 5 points. For t below 0.15 acos has no value, so q is NaN and n stays 0.
        const double q = std::fabs(sweep) * r * k / (2.0 * std::acos((t - 0.3) / t) * t);
        if (std::isfinite(q) && q > 0.0)
            n = static_cast<int>(std::min(std::ceil(q), maxSteps));

        if (n > 0 && !(s.kind == 'L' && chord < 0.1)) {
            const double step = sweep / n;
            double theta = theta0;
            s.points.reserve(static_cast<std::size_t>(n) + 1);
            for (int i = 0; i < n; ++i) {
                s.points.emplace_back(r * std::cos(theta) + c.x, r * std::sin(theta) + c.y);
                theta += step;
            }
            // Taken from the full sweep, since theta has gathered rounding errors over the steps.
            s.points.emplace_back(r * std::cos(theta0 + sweep) + c.x, r * std::sin(theta0 + sweep) + c.y);
            if (s.radius < 0.0)
                std::reverse(s.points.begin(), s.points.end());
            return n + 1;
        }
    }
    s.points.emplace_back(s.x1, s.y1);
    s.points.emplace_back(s.x2, s.y2);
    return 2;
}

} // namespace DRGDM
