/*
 * Computes lengths, projections and scaled vectors for inputs whose plain products would leave the
 * normal numbers. The inline measures test their products first and come here only when that test
 * fails. Each vector is brought to a largest component between 1 and 2 by its own power of two,
 * the formula runs on these, and only the power that does not cancel is put back. Nothing is kept
 * between calls.
 */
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
    // The power e1 cancels in the division by d's own length, so only e2 returns. For d = (2^600,
    // 0) and w = (3 * 2^600, 0), u is (1, 0), v is (1.5, 0), e2 is 601 and the result is 3 *
    // 2^600.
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
    // On false the outputs may hold unusable numbers, or be untouched after the early return
    // above.
    return std::isfinite(px) && std::isfinite(py);
}

void scaledToInProportion(double dx, double dy, double len, double& rx, double& ry)
{
    const int e = exponentOf(dx, dy);
    const double ux = std::ldexp(dx, -e), uy = std::ldexp(dy, -e);
    // Only the direction of (dx, dy) counts, so e is not put back: (3, 4) to length 10 gives u =
    // (0.75, 1), n = 1.25, g = 8 and the result (6, 8).
    const double n = std::sqrt(ux * ux + uy * uy), g = len / n;
    rx = ux * g;
    ry = uy * g;
    // A length near the end of the range times the factor may round beyond
    // it: the unit vector first, whose product with the length does not.
    if (!(std::fabs(rx) <= hgMaxDouble && std::fabs(ry) <= hgMaxDouble)) {
        rx = ux / n * len;
        ry = uy / n * len;
    }
}

void wayScaledTo(double ax, double ay, double bx, double by, double len, double& rx, double& ry)
{
    double wx = bx - ax, wy = by - ay;
    // Coordinates of 1.5e308 and -1.5e308 lie too far apart for a double. Halving both ends keeps
    // the direction, and the length is replaced anyway.
    if (!(std::fabs(wx) <= hgMaxDouble && std::fabs(wy) <= hgMaxDouble)) {
        wx = bx * 0.5 - ax * 0.5;
        wy = by * 0.5 - ay * 0.5;
    }
    // One point has no direction; scaling it would divide 0 by 0.
    if (wx == 0.0 && wy == 0.0) {
        rx = ry = 0.0;
        return;
    }
    scaledToInProportion(wx, wy, len, rx, ry);
}

hgPoint2D footOnCircle(double cx, double cy, double r, const hgPoint2D& p)
{
    double ox, oy;
    wayScaledTo(cx, cy, p.x, p.y, r, ox, oy);
    return pointOrUndefined(cx + ox, cy + oy);
}

double legInProportion(double r, double h)
{
    // As h is at most r, r's power serves both; r must not be 0. With r = 5 * 2^600 and h = 3 *
    // 2^600, e is 602, a is 1.25, b is 0.75 and the leg is 2^602.
    const int e = std::ilogb(r);
    const double a = std::ldexp(r, -e), b = std::ldexp(h, -e);
    return std::ldexp(std::sqrt((a - b) * (a + b)), e);
}

double lengthInProportion(double dx, double dy, double dz)
{
    const double m = std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)});
    if (m == 0.0 || !std::isfinite(m))
        return m;
    const int e = std::ilogb(m);
    const double a = std::ldexp(dx, -e), b = std::ldexp(dy, -e), c = std::ldexp(dz, -e);
    return std::ldexp(std::sqrt(a * a + b * b + c * c), e);
}

double dotOverLengthInProportion(double dx, double dy, double dz, double wx, double wy, double wz)
{
    const int e1 = exponentOf(dx, dy, dz), e2 = exponentOf(wx, wy, wz);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1), uz = std::ldexp(dz, -e1);
    const double vx = std::ldexp(wx, -e2), vy = std::ldexp(wy, -e2), vz = std::ldexp(wz, -e2);
    return std::ldexp((ux * vx + uy * vy + uz * vz) / std::sqrt(ux * ux + uy * uy + uz * uz), e2);
}

bool projectionInProportion(double dx, double dy, double dz, double wx, double wy, double wz, double& px,
                            double& py, double& pz)
{
    const int e1 = exponentOf(dx, dy, dz), e2 = exponentOf(wx, wy, wz);
    const double ux = std::ldexp(dx, -e1), uy = std::ldexp(dy, -e1), uz = std::ldexp(dz, -e1);
    const double vx = std::ldexp(wx, -e2), vy = std::ldexp(wy, -e2), vz = std::ldexp(wz, -e2);
    const double u = (ux * vx + uy * vy + uz * vz) / (ux * ux + uy * uy + uz * uz);
    px = std::ldexp(ux * u, e2);
    py = std::ldexp(uy * u, e2);
    pz = std::ldexp(uz * u, e2);
    // Written as upper bounds, so that NaN fails as well as infinity.
    return std::fabs(px) <= hgMaxDouble && std::fabs(py) <= hgMaxDouble && std::fabs(pz) <= hgMaxDouble;
}

void scaledToInProportion(double dx, double dy, double dz, double len, double& rx, double& ry, double& rz)
{
    const int e = exponentOf(dx, dy, dz);
    const double ux = std::ldexp(dx, -e), uy = std::ldexp(dy, -e), uz = std::ldexp(dz, -e);
    const double n = std::sqrt(ux * ux + uy * uy + uz * uz);
    // Dividing first keeps each factor at most 1 in size, so the product does not outgrow len.
    rx = ux / n * len;
    ry = uy / n * len;
    rz = uz / n * len;
}

} // namespace hgProportion
