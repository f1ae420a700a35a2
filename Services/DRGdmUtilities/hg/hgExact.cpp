#include "hgExact.h"

#include <algorithm>
#include <cmath>

namespace hgExact {
namespace {

constexpr double kEps = 0x1p-53;
// Error bound of a two-product difference evaluated in plain doubles.
constexpr double kErrBound = (3.0 + 16.0 * kEps) * kEps;

inline void twoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

inline void twoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

inline void twoProd(double a, double b, double& x, double& y)
{
    x = a * b;
    y = std::fma(a, b, -x);
}

// Sums the terms exactly into a non-overlapping expansion and returns its
// value rounded; the sign of the result is the exact sign of the sum.
double exactSum(const double* t, int n)
{
    double e[64];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double q = t[i];
        int k = 0;
        for (int j = 0; j < m; ++j) {
            double s, h;
            twoSum(q, e[j], s, h);
            q = s;
            if (h != 0.0)
                e[k++] = h;
        }
        if (q != 0.0)
            e[k++] = q;
        m = k;
    }
    if (m == 0)
        return 0.0;
    double s = 0.0;
    for (int j = 0; j < m; ++j)
        s += e[j];
    // The largest component carries the sign; never let rounding flip it.
    if ((s > 0.0) != (e[m - 1] > 0.0) || s == 0.0)
        return e[m - 1];
    return s;
}

// Filter shared by the predicates: l - r with l and r products of (rounded)
// differences. Returns true and the value when its sign is certain; with
// precise set, only when its value is also within about a unit in the last
// place.
inline bool filtered(double l, double r, double& det, bool precise = false)
{
    det = l - r;
    double sum;
    if (l > 0.0) {
        if (r <= 0.0)
            return true;
        sum = l + r;
    } else if (l < 0.0) {
        if (r >= 0.0)
            return true;
        sum = -l - r;
    } else {
        return true;
    }
    // The products carry about 2 eps of their size each: a difference that
    // keeps at least half of it is good to a few units in the last place.
    const double bound = precise ? 0.5 * sum : kErrBound * sum;
    return det >= bound || -det >= bound;
}

} // namespace

double orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    double det;
    if (filtered((bx - ax) * (cy - ay), (by - ay) * (cx - ax), det))
        return det;
    return orientPrecise(ax, ay, bx, by, cx, cy);
}

double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy)
{
    double det;
    if (filtered((bx - ax) * (cy - ay), (by - ay) * (cx - ax), det, true))
        return det;
    double s1, t1, s2, t2, s3, t3, s4, t4;
    twoDiff(bx, ax, s1, t1);
    twoDiff(cy, ay, s2, t2);
    twoDiff(by, ay, s3, t3);
    twoDiff(cx, ax, s4, t4);
    double t[16];
    twoProd(s1, s2, t[0], t[1]);
    twoProd(s1, t2, t[2], t[3]);
    twoProd(t1, s2, t[4], t[5]);
    twoProd(t1, t2, t[6], t[7]);
    twoProd(-s3, s4, t[8], t[9]);
    twoProd(-s3, t4, t[10], t[11]);
    twoProd(-t3, s4, t[12], t[13]);
    twoProd(-t3, t4, t[14], t[15]);
    return exactSum(t, 16);
}

double side(double px, double py, double dx, double dy, double qx, double qy)
{
    double det;
    if (filtered(dx * (qy - py), dy * (qx - px), det))
        return det;
    return sidePrecise(px, py, dx, dy, qx, qy);
}

double sidePrecise(double px, double py, double dx, double dy, double qx, double qy)
{
    double det;
    if (filtered(dx * (qy - py), dy * (qx - px), det, true))
        return det;
    double s1, t1, s2, t2;
    twoDiff(qy, py, s1, t1);
    twoDiff(qx, px, s2, t2);
    double t[8];
    twoProd(dx, s1, t[0], t[1]);
    twoProd(dx, t1, t[2], t[3]);
    twoProd(-dy, s2, t[4], t[5]);
    twoProd(-dy, t2, t[6], t[7]);
    return exactSum(t, 8);
}

double diffOfProducts(double a, double b, double c, double d)
{
    double det;
    if (filtered(a * b, c * d, det))
        return det;
    double t[4];
    twoProd(a, b, t[0], t[1]);
    twoProd(-c, d, t[2], t[3]);
    return exactSum(t, 4);
}

double dotAt(double ax, double ay, double bx, double by, double cx, double cy)
{
    double det;
    if (filtered((ax - bx) * (cx - bx), -((ay - by) * (cy - by)), det))
        return det;
    double s1, t1, s2, t2, s3, t3, s4, t4;
    twoDiff(ax, bx, s1, t1);
    twoDiff(cx, bx, s2, t2);
    twoDiff(ay, by, s3, t3);
    twoDiff(cy, by, s4, t4);
    double t[16];
    twoProd(s1, s2, t[0], t[1]);
    twoProd(s1, t2, t[2], t[3]);
    twoProd(t1, s2, t[4], t[5]);
    twoProd(t1, t2, t[6], t[7]);
    twoProd(s3, s4, t[8], t[9]);
    twoProd(s3, t4, t[10], t[11]);
    twoProd(t3, s4, t[12], t[13]);
    twoProd(t3, t4, t[14], t[15]);
    return exactSum(t, 16);
}

double zeroBetween(double oa, double ob, double a, double b)
{
    // Numerator oa*b - ob*a and denominator oa - ob as double-doubles.
    double p1, e1, p2, e2;
    twoProd(oa, b, p1, e1);
    twoProd(ob, a, p2, e2);
    double nh, nl;
    twoDiff(p1, p2, nh, nl);
    nl += e1 - e2;
    twoSum(nh, nl, nh, nl);
    double dh, dl;
    twoDiff(oa, ob, dh, dl);
    const double q1 = nh / dh;
    double ph, pl;
    twoProd(q1, dh, ph, pl);
    const double r = (((nh - ph) - pl) + nl) - q1 * dl;
    double x = q1 + r / dh;
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (x < lo)
        x = lo;
    else if (x > hi)
        x = hi;
    return x;
}

} // namespace hgExact
