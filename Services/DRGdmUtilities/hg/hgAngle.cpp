#include "hgAngle.h"

#include <cmath>

double hgNormalizeAngle(double a)
{
    if (a >= 0.0 && a < hgTwoPi)
        return a;
    double r = std::fmod(a, hgTwoPi);
    if (r < 0.0) {
        r += hgTwoPi;
        // A tiny negative remainder rounds up to 2*pi, which is out of range.
        if (r >= hgTwoPi)
            r = 0.0;
    }
    return r;
}

double hgNormalizeAngleSigned(double a)
{
    if (a > -hgPi && a <= hgPi)
        return a;
    double r = hgNormalizeAngle(a);
    if (r > hgPi)
        r -= hgTwoPi;
    return r;
}

double hgAngle(double dx, double dy)
{
    return hgNormalizeAngle(std::atan2(dy, dx));
}

double hgDirection(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1, dy = y2 - y1;
    // Points farther apart than the number range: the way between them
    // halved, which points the same way.
    if (!(std::fabs(dx) <= hgMaxDouble && std::fabs(dy) <= hgMaxDouble)) [[unlikely]] {
        dx = x2 * 0.5 - x1 * 0.5;
        dy = y2 * 0.5 - y1 * 0.5;
    }
    return hgNormalizeAngle(std::atan2(dy, dx));
}
