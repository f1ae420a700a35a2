#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "GeometryUtilities.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiShape.h"
#include "ZdiSurfaceShapes.h"

namespace GeometryUtilities {

using Result = surfaceShapesurfaceShapeIntersection_Result;

Result::surfaceShapesurfaceShapeIntersection_Result(Result&& other) noexcept
    : status(other.status), polygons(std::move(other.polygons))
{
    other.polygons.clear();
}

Result& Result::operator=(Result&& other) noexcept
{
    if (this != &other) {
        status = other.status;
        polygons = std::move(other.polygons);
        other.polygons.clear();
    }
    return *this;
}

namespace {

// A vertex as the clipper takes it: the model's y first, then its x.
struct Vertex {
    double first, second;
};
using Ring = std::vector<Vertex>;

// The ring of a polygon or rectangle shape; false for any other shape, a
// rectangle without its lower-left or upper-right corner, or a coordinate
// that is not finite.
bool ringOf(const ZdiSurfaceShape* shape, Ring& ring)
{
    if (shape == nullptr)
        return false;
    const auto add = [&ring](double x, double y) { ring.push_back({y, x}); };
    if (shape->type_code() == ZdiPolygon::classCode) {
        const auto* polygon = static_cast<const ZdiPolygon*>(shape);
        for (int i = 0; i < polygon->numPositions(); ++i) {
            const ZdiPosition* p = polygon->getPosition(i);
            add(p->getX(), p->getY());
        }
    } else if (shape->type_code() == ZdiRectangle::classCode) {
        const auto* rectangle = static_cast<const ZdiRectangle*>(shape);
        const ZdiPosition* lowerLeft = rectangle->getLowerLeft();
        const ZdiPosition* upperRight = rectangle->getUpperRight();
        if (lowerLeft == nullptr || upperRight == nullptr)
            return false;
        const ZdiPosition* upperLeft = rectangle->getUpperLeft();
        const ZdiPosition* lowerRight = rectangle->getLowerRight();
        add(lowerLeft->getX(), lowerLeft->getY());
        if (upperLeft)
            add(upperLeft->getX(), upperLeft->getY());
        else
            add(lowerLeft->getX(), upperRight->getY());
        add(upperRight->getX(), upperRight->getY());
        if (lowerRight)
            add(lowerRight->getX(), lowerRight->getY());
        else
            add(upperRight->getX(), lowerLeft->getY());
    } else {
        return false;
    }
    return std::all_of(ring.begin(), ring.end(),
                       [](const Vertex& v) { return std::isfinite(v.first) && std::isfinite(v.second); });
}

// The clipper works on integers. The scale is a power of two that brings the
// largest coordinate just below 2^52, so that every double keeps its precision
// (and scaling back is exact).
double scaleFor(const Ring& a, const Ring& b)
{
    double largest = 0;
    for (const Ring* ring : {&a, &b})
        for (const Vertex& v : *ring)
            largest = std::max({largest, std::fabs(v.first), std::fabs(v.second)});
    if (largest == 0)
        return 1;
    const int exponent = std::ilogb(largest) + 1;   // largest < 2^exponent
    return std::ldexp(1.0, std::min(52 - exponent, 1000));
}

ClipperLib::Path pathOf(const Ring& ring, double scale)
{
    ClipperLib::Path path;
    path.reserve(ring.size());
    for (const Vertex& v : ring)
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.first * scale)),
                          static_cast<ClipperLib::cInt>(std::llround(v.second * scale)));
    return path;
}

} // namespace

Result surfaceShapesurfaceShapeIntersection(const ZdiSurfaceShape* first, const ZdiSurfaceShape* second)
{
    Result result;
    Ring ring1, ring2;
    if (!ringOf(first, ring1) || !ringOf(second, ring2)) {
        result.status = InvalidInput;
        return result;
    }
    const double scale = scaleFor(ring1, ring2);

    // The second shape is the subject and the first the clip, each read by
    // the even-odd rule.
    ClipperLib::Clipper clipper;
    clipper.AddPath(pathOf(ring2, scale), ClipperLib::ptSubject, true);
    clipper.AddPath(pathOf(ring1, scale), ClipperLib::ptClip, true);
    ClipperLib::Paths rings;
    clipper.Execute(ClipperLib::ctIntersection, rings, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    rings.erase(std::remove_if(rings.begin(), rings.end(), [](const ClipperLib::Path& r) { return r.empty(); }),
                rings.end());
    if (rings.empty()) {
        result.status = NotPossible;
        return result;
    }

    // Every ring, outer or hole, becomes a closed polygon.
    std::vector<std::unique_ptr<ZdiPolygon>> made;
    for (const ClipperLib::Path& r : rings) {
        auto line = std::make_unique<ZdiPolyline>();
        for (const ClipperLib::IntPoint& v : r)
            line->appendPosition(new ZdiPosition2D(static_cast<double>(v.Y) / scale, static_cast<double>(v.X) / scale));
        line->appendPosition(new ZdiPosition2D(static_cast<double>(r.front().Y) / scale,
                                               static_cast<double>(r.front().X) / scale));
        made.push_back(std::make_unique<ZdiPolygon>(line.release()));
    }
    result.polygons.reserve(made.size());
    for (auto& polygon : made)
        result.polygons.push_back(polygon.release());
    result.status = Success;
    return result;
}

bool intersects(const ZdiSurfaceShape* first, const ZdiSurfaceShape* second)
{
    Result result = surfaceShapesurfaceShapeIntersection(first, second);
    const bool any = !result.polygons.empty();
    for (ZdiPolygon* polygon : result.polygons)
        delete polygon;
    return any;
}

} // namespace GeometryUtilities
