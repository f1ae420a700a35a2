#pragma once
// Small builders of model shapes for the tests, and measures of results.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

namespace zsg::test {

using XY = std::pair<double, double>;

inline ZdiPolyline* line(const std::vector<XY>& points)
{
    auto* l = new ZdiPolyline;
    for (const auto& [x, y] : points)
        l->appendPosition(new ZdiPosition2D(x, y));
    return l;
}

inline ZdiPolygon* polygon(const std::vector<XY>& points)
{
    return new ZdiPolygon(line(points));
}

inline ZdiPolygon* square(double x0, double y0, double size)
{
    return polygon({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

// The points of a polygon's ring, first to last.
inline std::vector<XY> pointsOf(const ZdiPolygon& p)
{
    std::vector<XY> out;
    for (int i = 0; i < p.numPositions(); ++i)
        out.emplace_back(p.getPosition(i)->getX(), p.getPosition(i)->getY());
    return out;
}

inline std::vector<XY> pointsOf(const ZdiPolyline& l)
{
    std::vector<XY> out;
    for (int i = 0; i < l.numPositions(); ++i)
        out.emplace_back(l.getPosition(static_cast<std::uint32_t>(i))->getX(),
                         l.getPosition(static_cast<std::uint32_t>(i))->getY());
    return out;
}

// The shoelace area of a ring (closed or not): positive counter-clockwise.
// Taken about the first vertex, so that large coordinates keep their precision.
inline double signedArea(const std::vector<XY>& ring)
{
    if (ring.empty())
        return 0;
    const XY o = ring.front();
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const XY& a = ring[i];
        const XY& b = ring[(i + 1) % ring.size()];
        twice += (a.first - o.first) * (b.second - o.second) - (b.first - o.first) * (a.second - o.second);
    }
    return twice / 2;
}

// The area of an intersection's rings: holes run against the outer rings.
inline double areaOf(const std::vector<ZdiPolygon*>& rings)
{
    double sum = 0;
    for (const ZdiPolygon* p : rings)
        sum += signedArea(pointsOf(*p));
    return sum < 0 ? -sum : sum;
}

inline void freeAll(std::vector<ZdiPolygon*>& rings)
{
    for (ZdiPolygon* p : rings)
        delete p;
    rings.clear();
}

} // namespace zsg::test
