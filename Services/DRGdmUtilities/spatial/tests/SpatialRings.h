#pragma once
// Rings of the relation tests: a square as a coordinate list, and any ring as a model
// polyline.
#include "SpatialGeos.h"
#include "TestModel.h"

namespace spatialtest {

inline Ring squareRing(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}};
}

inline ZdiPolyline* polyline(const Ring& ring)
{
    auto* l = new ZdiPolyline();
    for (const auto& [x, y] : ring)
        l->appendPosition(calctest::pos(x, y));
    return l;
}

} // namespace spatialtest
