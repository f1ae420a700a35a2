#include "hgTriangle2D.h"

#include "hgExact.h"

#include <cmath>

hgTriangle2D::~hgTriangle2D() = default;

bool hgTriangle2D::set(double ax, double ay, double bx, double by, double cx, double cy)
{
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    x3 = cx;
    y3 = cy;
    return isValid();
}

bool hgTriangle2D::isValid() const
{
    if (!hgIsDefined(x1) || !hgIsDefined(y1) || !hgIsDefined(x2) || !hgIsDefined(y2) || !hgIsDefined(x3) ||
        !hgIsDefined(y3))
        return false;
    return !(x1 == x2 && y1 == y2) && !(x2 == x3 && y2 == y3) && !(x3 == x1 && y3 == y1);
}

double hgTriangle2D::cornerX(int i) const
{
    return i == 1 ? x1 : i == 2 ? x2 : i == 3 ? x3 : hgUndefined;
}

double hgTriangle2D::cornerY(int i) const
{
    return i == 1 ? y1 : i == 2 ? y2 : i == 3 ? y3 : hgUndefined;
}

hgPoint2D hgTriangle2D::corner(int i) const
{
    if (i < 1 || i > 3)
        return {};
    return {cornerX(i), cornerY(i)};
}

double hgTriangle2D::signedArea() const
{
    if (!isValid())
        return hgUndefined;
    // The sign is exact, so nearly collinear corners keep their true orientation.
    return hgExact::orient(x1, y1, x2, y2, x3, y3) * 0.5;
}

double hgTriangle2D::area() const
{
    const double a = signedArea();
    return hgIsDefined(a) ? std::fabs(a) : hgUndefined;
}

bool hgTriangle2D::isCounterClockwise() const
{
    return signedArea() > 0.0;
}
