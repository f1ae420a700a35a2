#include <cmath>
#include <cstdint>

#include "GeometryTolerance.h"
#include "GeometryUtilities.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

namespace GeometryUtilities {

using namespace detail;

namespace {

// A test height on a vertex is moved by this factor, so that a ray through a
// vertex counts it for one of its two edges only.
constexpr double kVertexShift = 1.0000004768371;

struct Point {
    double x, y;
};

// Whether the ray from p toward decreasing x crosses the edge from a to b.
bool crossed(const ZdiPosition& a, const ZdiPosition& b, Point p)
{
    const double ax = a.getX(), ay = a.getY(), bx = b.getX(), by = b.getY();
    if (!isBetween(p.y, ay, by))
        return false;
    if (isEqual(ay, by))
        return isBetween(p.x, ax, bx);
    if (isEqual(p.y, by))
        return isBetween(p.y * kVertexShift, ay, by) && bx <= p.x;
    if (isEqual(p.y, ay))
        return isBetween(p.y * kVertexShift, ay, by) && ax <= p.x;
    const double x = bx - (bx - ax) * (by - p.y) / (by - ay);
    return x <= p.x;
}

// The crossings of the edges between consecutive positions, and of the edge
// from the last back to the first when closed.
std::int64_t lineCrossings(const ZdiPolyline& line, Point p, bool closed)
{
    const int n = line.numPositions();
    std::int64_t count = 0;
    for (int i = 0; i + 1 < n; ++i)
        count += crossed(*line.getPosition(static_cast<std::uint32_t>(i)),
                         *line.getPosition(static_cast<std::uint32_t>(i + 1)), p);
    if (closed && n > 0)
        count += crossed(*line.getPosition(static_cast<std::uint32_t>(n - 1)), *line.getPosition(0), p);
    return count;
}

template <class Chain> std::int64_t chainCrossings(const Chain& chain, Point p);

// A curve of a boundary or path: polyline segments and paths count, the rest
// not; the direction plays no part.
std::int64_t curveCrossings(const ZdiCurveDirection* direction, Point p)
{
    const ZdiCurve* curve = direction ? direction->getCurve() : nullptr;
    if (curve == nullptr)
        return 0;
    if (curve->type_code() == ZdiCurveSegment::classCode) {
        const ZdiCurveShape* shape = static_cast<const ZdiCurveSegment*>(curve)->getShape();
        if (shape && shape->type_code() == ZdiPolyline::classCode)
            return lineCrossings(*static_cast<const ZdiPolyline*>(shape), p, false);
        return 0;
    }
    if (curve->type_code() == ZdiPath::classCode)
        return chainCrossings(*static_cast<const ZdiPath*>(curve), p);
    return 0;
}

template <class Chain> std::int64_t chainCrossings(const Chain& chain, Point p)
{
    std::int64_t count = 0;
    const int n = chain.numCurves();
    for (int i = 0; i < n; ++i)
        count += curveCrossings(chain.getCurve(static_cast<std::uint32_t>(i)), p);
    return count;
}

// The crossings of one surface; false on a failure (a rectangle without a corner).
bool surfaceCrossings(const ZdiSurface* surface, Point p, std::int64_t& count)
{
    if (surface == nullptr)
        return true;
    if (surface->type_code() == ZdiBoundary::classCode) {
        count += chainCrossings(*static_cast<const ZdiBoundary*>(surface), p);
        return true;
    }
    if (surface->type_code() != ZdiGeometrySurface::classCode)
        return true;
    const ZdiSurfaceShape* shape = static_cast<const ZdiGeometrySurface*>(surface)->getShape();
    if (shape == nullptr)
        return true;
    switch (shape->type_code()) {
    case ZdiPolygon::classCode:
        if (const ZdiPolyline* ring = static_cast<const ZdiPolygon*>(shape)->getBoundary())
            count += lineCrossings(*ring, p, true);
        return true;
    case ZdiRectangle::classCode: {
        const auto* rectangle = static_cast<const ZdiRectangle*>(shape);
        const ZdiPosition* low = rectangle->getLowerLeft();
        const ZdiPosition* high = rectangle->getUpperRight();
        if (low == nullptr || high == nullptr)
            return false;
        count += isBetween(p.x, low->getX(), high->getX()) && isBetween(p.y, low->getY(), high->getY());
        return true;
    }
    case ZdiCircle::classCode: {
        const auto* circle = static_cast<const ZdiCircle*>(shape);
        if (const ZdiPosition* centre = circle->getCenter())
            count += std::hypot(p.x - centre->getX(), p.y - centre->getY()) <= circle->getRadius();
        return true;
    }
    default:
        return true;
    }
}

} // namespace

Status insideSurface(const ZdiSurface* surface, const ZdiPosition* position, bool& inside)
{
    inside = false;
    if (surface == nullptr || position == nullptr)
        return InvalidInput;
    const Point p{position->getX(), position->getY()};
    std::int64_t count = 0;
    bool counted = true;
    if (surface->type_code() == ZdiComplexSurface::classCode) {
        const auto* complex = static_cast<const ZdiComplexSurface*>(surface);
        counted = surfaceCrossings(complex->getExterior(), p, count);
        for (int i = 0; counted && i < complex->numInteriors(); ++i)
            counted = surfaceCrossings(complex->getInterior(static_cast<std::uint32_t>(i)), p, count);
    } else {
        counted = surfaceCrossings(surface, p, count);
    }
    if (!counted)
        return NotPossible;
    inside = count % 2 != 0;
    return Success;
}

} // namespace GeometryUtilities
