#include <cmath>
#include <memory>
#include <vector>

#include "GeometryTolerance.h"
#include "GeometryUtilities.h"
#include "ZdiArc.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"

namespace GeometryUtilities {

using namespace detail;

namespace {

// Within this distance the half chord and the radius count as equal: the
// centre is then the chord's midpoint.
constexpr double kCentreTolerance = 0.0009;

// The direction of (dx, dy) in [0, 2 pi); false when both are zero.
bool directionAngle(double dx, double dy, double& angle)
{
    if (isZero(dx)) {
        if (isZero(dy))
            return false;
        angle = dy > 0 ? M_PI / 2 : 3 * M_PI / 2;
        return true;
    }
    const double a = std::atan(std::fabs(dy / dx));
    if (dx > 0)
        angle = dy >= 0 ? a : 2 * M_PI - a;
    else
        angle = dy >= 0 ? M_PI - a : M_PI + a;
    return true;
}

} // namespace

Status arcToPolyline(const ZdiArc* arc, double firstStep, double step, ZdiPolyline* polyline)
{
    if (arc == nullptr || polyline == nullptr)
        return InvalidInput;
    const ZdiPosition* start = arc->getStartPosition();
    const ZdiPosition* end = arc->getEndPosition();
    const double r = arc->getRadius();
    const bool major = arc->isMajor();
    if (start == nullptr || end == nullptr || !(step > 0) || isZero(r))
        return InvalidInput;
    // Non-finite values would never let the sweep reach its end.
    const double sx = start->getX(), sy = start->getY(), ex = end->getX(), ey = end->getY();
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ex) || !std::isfinite(ey) ||
        !std::isfinite(r) || !std::isfinite(step) || !std::isfinite(firstStep))
        return InvalidInput;

    // The centre.
    const double radius = std::fabs(r);
    const double dx = ex - sx, dy = ey - sy;
    const double d = std::hypot(dx, dy);
    const double h = d / 2;
    // A half chord that exceeds the radius by the tolerance or more gives no circle.
    if (h - radius >= kCentreTolerance)
        return NotPossible;
    double cx = sx + dx / 2, cy = sy + dy / 2;
    if (std::fabs(h - radius) >= kCentreTolerance) {
        if (isZero(d))
            return NotPossible;
        const double offset = std::sqrt(r * r - h * h);
        // The right of the direction start to end is (dy, -dx).
        const bool right = major ? r < 0 : r >= 0;
        const double side = right ? 1.0 : -1.0;
        cx += side * offset * dy / d;
        cy -= side * offset * dx / d;
    }

    // The angle of the arc; a chord slightly longer than the diameter is a half circle.
    double q = d / (2 * radius);
    if (q > 1)
        q = 1;
    const double c = std::sqrt(1 - q * q);
    const double minor = isZero(c) ? M_PI : 2 * std::atan(q / c);
    const double sweep = major ? 2 * M_PI - minor : minor;

    double startAngle = 0, endAngle = 0;
    if (!directionAngle(sx - cx, sy - cy, startAngle) || !directionAngle(ex - cx, ey - cy, endAngle))
        return NotPossible;

    // A positive radius sweeps with decreasing angle.
    double t = std::fabs(step / r);
    if (r >= 0)
        t = -t;
    if (isZero(t))
        return NotPossible;
    double t0 = t;
    if (!isZero(firstStep))
        t0 = r >= 0 ? -std::fabs(firstStep / r) : std::fabs(firstStep / r);

    // Every point is made before the first is appended, so that a failure to
    // allocate leaves the polyline as it was.
    std::vector<std::unique_ptr<ZdiPosition2D>> points;
    points.push_back(std::make_unique<ZdiPosition2D>(sx, sy));
    for (double swept = t0;; swept += t) {
        if (std::fabs(swept) >= sweep)
            break;
        points.push_back(std::make_unique<ZdiPosition2D>(cx + radius * std::cos(startAngle + swept),
                                                         cy + radius * std::sin(startAngle + swept)));
    }
    points.push_back(std::make_unique<ZdiPosition2D>(ex, ey));
    for (auto& point : points)
        polyline->appendPosition(point.release());
    return Success;
}

} // namespace GeometryUtilities
