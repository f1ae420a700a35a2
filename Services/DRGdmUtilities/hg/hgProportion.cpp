#include "hgProportion.h"

namespace hgProportion {

double lengthOrUndefinedInProportion(double dx, double dy)
{
    return definedOrUndefined(hgLengthInProportion(dx, dy));
}

double dotOverLengthInProportion(double dx, double dy, double wx, double wy)
{
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return hgUndefined;
    const int e1 = exponentOf(dx, dy), e2 = exponentOf(wx, wy);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1);
    const double vx = std::ldexp(wx, -e2), vy = std::ldexp(wy, -e2);
    return definedOrUndefined(std::ldexp((ux * vx + uy * vy) / std::sqrt(ux * ux + uy * uy), e2));
}

bool projectionInProportion(double dx, double dy, double wx, double wy, double& px, double& py)
{
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return false;
    const int e1 = exponentOf(dx, dy), e2 = exponentOf(wx, wy);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1);
    const double vx = std::ldexp(wx, -e2), vy = std::ldexp(wy, -e2);
    const double u = (ux * vx + uy * vy) / (ux * ux + uy * uy);
    px = std::ldexp(ux * u, e2);
    py = std::ldexp(uy * u, e2);
    return std::isfinite(px) && std::isfinite(py);
}

void scaledToInProportion(double dx, double dy, double len, double& rx, double& ry)
{
    const int e = exponentOf(dx, dy);
    const double ux = std::ldexp(dx, -e), uy = std::ldexp(dy, -e);
    const double g = len / std::sqrt(ux * ux + uy * uy);
    rx = ux * g;
    ry = uy * g;
}

double legInProportion(double r, double h)
{
    const int e = std::ilogb(r);
    const double a = std::ldexp(r, -e), b = std::ldexp(h, -e);
    return std::ldexp(std::sqrt((a - b) * (a + b)), e);
}

} // namespace hgProportion
