#pragma once
// Pairs of boxes that may meet: the boxes are sorted along one axis and
// swept, so that pairs lying strictly apart are never offered. Boxes that
// only touch are offered. Internal to the geometry library.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

struct hgBox {
    double minX, minY, maxX, maxY;
};

namespace hgSweep {

// The axis along which fewer boxes overlap: the one where the boxes are
// narrow against the spread of the whole set (a chain that zig-zags across
// the x range is swept along y).
inline bool sweepAlongX(const std::vector<hgBox>& boxes)
{
    double loX = boxes[0].minX, hiX = boxes[0].maxX, loY = boxes[0].minY, hiY = boxes[0].maxY;
    double wx = 0.0, wy = 0.0;
    for (const hgBox& b : boxes) {
        loX = std::min(loX, b.minX);
        hiX = std::max(hiX, b.maxX);
        loY = std::min(loY, b.minY);
        hiY = std::max(hiY, b.maxY);
        wx += b.maxX - b.minX;
        wy += b.maxY - b.minY;
    }
    const double sx = hiX - loX, sy = hiY - loY;
    if (!(sx > 0.0))
        return !(sy > 0.0);
    if (!(sy > 0.0))
        return true;
    return wx / sx <= wy / sy;
}

// Calls f(i, k) with i < k for every pair of boxes of the list that are not
// strictly apart. The order of the calls is not that of a plain loop.
template <class F>
void selfPairs(const std::vector<hgBox>& boxes, F&& f)
{
    const size_t n = boxes.size();
    if (n < 2)
        return;
    const bool alongX = sweepAlongX(boxes);
    const auto lo = [&](size_t i) { return alongX ? boxes[i].minX : boxes[i].minY; };
    const auto hi = [&](size_t i) { return alongX ? boxes[i].maxX : boxes[i].maxY; };
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return lo(a) < lo(b) || (lo(a) == lo(b) && a < b); });
    for (size_t a = 0; a < n; ++a) {
        const uint32_t i = order[a];
        const double top = hi(i);
        const hgBox& bi = boxes[i];
        for (size_t b = a + 1; b < n; ++b) {
            const uint32_t k = order[b];
            if (lo(k) > top)
                break;
            const hgBox& bk = boxes[k];
            const bool apart = alongX ? (bk.minY > bi.maxY || bi.minY > bk.maxY) : (bk.minX > bi.maxX || bi.minX > bk.maxX);
            if (!apart)
                f(std::min(i, k), std::max(i, k));
        }
    }
}

// Calls f(i, k) for every box i of a and k of b that are not strictly apart.
template <class F>
void crossPairs(const std::vector<hgBox>& a, const std::vector<hgBox>& b, F&& f)
{
    if (a.empty() || b.empty())
        return;
    std::vector<hgBox> all(a);
    all.insert(all.end(), b.begin(), b.end());
    const bool alongX = sweepAlongX(all);
    const auto lo = [&](const hgBox& x) { return alongX ? x.minX : x.minY; };
    const auto hi = [&](const hgBox& x) { return alongX ? x.maxX : x.maxY; };
    const auto apart = [&](const hgBox& p, const hgBox& q) {
        return alongX ? (q.minY > p.maxY || p.minY > q.maxY) : (q.minX > p.maxX || p.minX > q.maxX);
    };
    const auto sorted = [&](const std::vector<hgBox>& v) {
        std::vector<uint32_t> o(v.size());
        std::iota(o.begin(), o.end(), 0u);
        std::sort(o.begin(), o.end(), [&](uint32_t p, uint32_t q) { return lo(v[p]) < lo(v[q]) || (lo(v[p]) == lo(v[q]) && p < q); });
        return o;
    };
    const std::vector<uint32_t> oa = sorted(a), ob = sorted(b);
    // Each pair is found from the box that comes first along the axis (a
    // first on a tie), scanning the other list from there.
    size_t ia = 0, ib = 0;
    while (ia < oa.size() && ib < ob.size()) {
        const hgBox& p = a[oa[ia]];
        const hgBox& q = b[ob[ib]];
        if (lo(p) <= lo(q)) {
            const double top = hi(p);
            for (size_t t = ib; t < ob.size() && lo(b[ob[t]]) <= top; ++t)
                if (!apart(p, b[ob[t]]))
                    f(oa[ia], ob[t]);
            ++ia;
        } else {
            const double top = hi(q);
            for (size_t s = ia; s < oa.size() && lo(a[oa[s]]) <= top; ++s)
                if (!apart(a[oa[s]], q))
                    f(oa[s], ob[ib]);
            ++ib;
        }
    }
}

} // namespace hgSweep
