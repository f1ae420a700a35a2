/*
 * Builds the ring through setPoints with closing on; an empty list skips that.
 */
#include "hgPolygon2D.h"

hgPolygon2D::hgPolygon2D(const std::vector<hgPoint2D>& points)
{
    if (!points.empty())
        setPoints(points, true);
}

hgPolygon2D::~hgPolygon2D() = default;
