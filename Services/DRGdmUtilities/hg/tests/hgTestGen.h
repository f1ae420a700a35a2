#pragma once
// Seeded inputs for the geometry tests and benchmarks: an integer grid that
// forces shared ends, overlaps and T-junctions, and random reals, also moved
// out to projected coordinates.
#include "hgArc2D.h"
#include "hgFixedVector2D.h"
#include "hgPoint2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace hgtest {

// Typical projected coordinates (east, north) in metres.
inline constexpr double kEast = 5e5;
inline constexpr double kNorth = 5e6;

class Gen {
public:
    explicit Gen(uint64_t seed) : m_rng(seed) {}

    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool coin() { return integer(0, 1) == 1; }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }

    // Grid points 0 to 8 in both directions.
    hgPoint2D gridPoint() { return {double(integer(0, 8)), double(integer(0, 8))}; }
    // Grid segments; about one in eighty-one is a single point.
    hgFixedVector2D gridSegment() { return {gridPoint(), gridPoint()}; }

    // A grid segment that often meets a: sharing an end, lying on the same
    // line (overlapping, touching or apart), ending inside it, or a single
    // grid point of it.
    hgFixedVector2D gridPartner(const hgFixedVector2D& a)
    {
        const std::vector<hgPoint2D> line = latticeOnLine(a);
        switch (integer(0, 5)) {
        case 0:
            return {coin() ? a.start() : a.end(), gridPoint()};
        case 1:
        case 2:
            if (line.size() >= 2)
                return {line[size_t(integer(0, int(line.size()) - 1))], line[size_t(integer(0, int(line.size()) - 1))]};
            break;
        case 3: {
            const hgPoint2D p = line.empty() ? a.start() : line[size_t(integer(0, int(line.size()) - 1))];
            return {p, gridPoint()};
        }
        case 4:
            if (!line.empty()) {
                const hgPoint2D p = line[size_t(integer(0, int(line.size()) - 1))];
                return {p, p};
            }
            break;
        default:
            break;
        }
        return gridSegment();
    }

    hgPoint2D realPoint(double spread, const hgPoint2D& origin = {0.0, 0.0})
    {
        return {origin.x + real(-spread, spread), origin.y + real(-spread, spread)};
    }
    hgFixedVector2D realSegment(double spread, const hgPoint2D& origin = {0.0, 0.0})
    {
        return {realPoint(spread, origin), realPoint(spread, origin)};
    }

    // An arc known by construction: centre, radius, start direction and sweep.
    struct ArcCase {
        hgArc2D arc;
        double cx, cy, r, startAngle, sweep;
        bool ccw;
    };
    ArcCase arc(double spread, double rMin, double rMax, const hgPoint2D& origin = {0.0, 0.0})
    {
        ArcCase a{};
        const hgPoint2D c = realPoint(spread, origin);
        a.cx = c.x;
        a.cy = c.y;
        a.r = real(rMin, rMax);
        a.startAngle = real(0.0, 6.283185307179586);
        a.sweep = real(0.05, 6.2);
        a.ccw = coin();
        const double ea = a.startAngle + (a.ccw ? a.sweep : -a.sweep);
        const hgPoint2D s(a.cx + a.r * std::cos(a.startAngle), a.cy + a.r * std::sin(a.startAngle));
        const hgPoint2D e(a.cx + a.r * std::cos(ea), a.cy + a.r * std::sin(ea));
        a.arc.setByRadius(s, e, a.r, a.ccw, a.sweep > 3.141592653589793);
        return a;
    }

    // Arcs between grid points with radii that often make them meet other
    // grid figures at their ends or touch them.
    hgArc2D gridArc()
    {
        static constexpr double radii[] = {0.0, 1.0, 2.0, 2.5, 4.0, 5.0, 8.0};
        for (;;) {
            const hgPoint2D s = gridPoint(), e = gridPoint();
            const double r = radii[integer(0, 6)];
            hgArc2D a(s, e, r, coin(), coin());
            if (a.isValid())
                return a;
        }
    }

    // A walk of the given number of steps in random directions, each of
    // about the given length; steps + 1 points.
    std::vector<hgPoint2D> randomWalk(int steps, double step, const hgPoint2D& origin = {0.0, 0.0})
    {
        std::vector<hgPoint2D> pts{origin};
        for (int i = 0; i < steps; ++i) {
            const double a = real(0.0, 6.283185307179586), l = step * real(0.5, 1.5);
            pts.emplace_back(pts.back().x + l * std::cos(a), pts.back().y + l * std::sin(a));
        }
        return pts;
    }

    // A walk on the integer grid 0 to 8 in unit and diagonal steps: it runs
    // back along itself, crosses at vertices and touches.
    std::vector<hgPoint2D> gridWalk(int steps)
    {
        std::vector<hgPoint2D> pts{gridPoint()};
        while (int(pts.size()) <= steps) {
            const hgPoint2D p(pts.back().x + integer(-1, 1), pts.back().y + integer(-1, 1));
            if (p.x >= 0 && p.x <= 8 && p.y >= 0 && p.y <= 8 && p != pts.back())
                pts.push_back(p);
        }
        return pts;
    }

    // About the given number of segments laid as two combs: a serpentine of
    // long horizontal teeth one unit apart, all over one x range, and beside
    // it the same turned a quarter, so that a sweep along either axis meets
    // every tooth of one comb at once. The teeth are as long as the combs are
    // wide; each tooth end is moved by up to `wobble` across its comb, so
    // that teeth cross their neighbours when wobble exceeds 1/2.
    std::vector<hgPoint2D> comb(int segments, const hgPoint2D& origin, double wobble = 0.0)
    {
        const int teeth = std::max(1, segments / 4);
        const double length = teeth;
        std::vector<hgPoint2D> pts;
        for (int turned = 0; turned < 2; ++turned) {
            const double ox = origin.x + turned * (length + 10.0), oy = origin.y + turned * (length + 10.0);
            for (int t = 0; t < teeth; ++t) {
                const double across[2] = {t + real(-wobble, wobble), t + real(-wobble, wobble)};
                const double along[2] = {t % 2 ? length : 0.0, t % 2 ? 0.0 : length};
                for (int e = 0; e < 2; ++e)
                    pts.push_back(turned ? hgPoint2D(ox + across[e], oy + along[e])
                                         : hgPoint2D(ox + along[e], oy + across[e]));
            }
        }
        return pts;
    }

    // A closed star-shaped ring about c, counter-clockwise: n corners at
    // increasing angles and random radii. Every point is seen from c.
    std::vector<hgPoint2D> starRing(int n, const hgPoint2D& c, double rMin, double rMax)
    {
        std::vector<hgPoint2D> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 6.283185307179586 * (i + real(0.1, 0.9)) / n, r = real(rMin, rMax);
            pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
        }
        pts.push_back(pts.front());
        return pts;
    }

private:
    // Grid points on the line through a, in order.
    static std::vector<hgPoint2D> latticeOnLine(const hgFixedVector2D& a)
    {
        std::vector<hgPoint2D> pts;
        int dx = int(a.x2 - a.x1), dy = int(a.y2 - a.y1);
        const int g = std::gcd(std::abs(dx), std::abs(dy));
        if (g == 0)
            return pts;
        dx /= g;
        dy /= g;
        int x = int(a.x1), y = int(a.y1);
        while (x - dx >= 0 && x - dx <= 8 && y - dy >= 0 && y - dy <= 8) {
            x -= dx;
            y -= dy;
        }
        for (; x >= 0 && x <= 8 && y >= 0 && y <= 8; x += dx, y += dy)
            pts.emplace_back(x, y);
        return pts;
    }

    std::mt19937_64 m_rng;
};

} // namespace hgtest
