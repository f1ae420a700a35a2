#pragma once
// Pairs of boxes that may meet. The boxes are swept along x; the boxes the
// sweep line crosses are held by the low ends of their y ranges in a tree
// that knows the highest high end under each node, so that a new box finds
// exactly the held boxes whose y ranges meet its own. Each pair costs
// O(log n) and a box that meets nothing O(log n), whatever the layout: n
// boxes with k meeting pairs take O((n + k) log n). Boxes that only touch are
// offered; boxes with an unordered (NaN) coordinate meet nothing. Internal to
// the geometry library.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

struct hgBox {
    double minX, minY, maxX, maxY;
};

namespace hgSweep {

namespace detail {

inline bool ordered(const hgBox& b)
{
    return !std::isnan(b.minX) && !std::isnan(b.minY) && !std::isnan(b.maxX) && !std::isnan(b.maxY);
}

// (key, index) of the ordered boxes, sorted (index on a tie). Sorted side by
// side: far fewer cache misses than indices that look up their boxes.
using Keyed = std::vector<std::pair<double, uint32_t>>;

template <class Key>
Keyed sortedBy(const std::vector<hgBox>& boxes, Key key)
{
    Keyed keyed;
    keyed.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        if (ordered(boxes[i]))
            keyed.emplace_back(key(boxes[i]), uint32_t(i));
    std::sort(keyed.begin(), keyed.end());
    return keyed;
}

// The boxes of one list that the sweep line crosses, by their y ranges.
class HeldBoxes {
public:
    explicit HeldBoxes(const std::vector<hgBox>& boxes)
        : m_boxes(boxes), m_byLow(sortedBy(boxes, [](const hgBox& b) { return b.minY; })),
          m_byEnd(sortedBy(boxes, [](const hgBox& b) { return b.maxX; })), m_rank(boxes.size(), 0)
    {
        for (size_t r = 0; r < m_byLow.size(); ++r)
            m_rank[m_byLow[r].second] = uint32_t(r);
        // Levels of an eight-way tree: a node's eight children share a cache line.
        size_t width = m_byLow.size();
        do {
            width = (width + kWays - 1) / kWays * kWays;
            m_high.emplace_back(width, kAbsent);
            width /= kWays;
        } while (width > 1);
    }

    void add(uint32_t i) { set(m_rank[i], m_boxes[i].maxY); }

    // Lets go of the boxes that end before x.
    void passTo(double x)
    {
        while (m_ended < m_byEnd.size() && m_byEnd[m_ended].first < x)
            set(m_rank[m_byEnd[m_ended++].second], kAbsent);
    }

    // Calls f(k) for each held box k whose y range meets [lo, hi].
    template <class F>
    void meeting(double lo, double hi, F&& f) const
    {
        const auto past = std::upper_bound(m_byLow.begin(), m_byLow.end(), hi,
                                           [](double v, const std::pair<double, uint32_t>& e) { return v < e.first; });
        const size_t end = size_t(past - m_byLow.begin());
        const size_t top = m_high.size() - 1;
        for (size_t c = 0; c < m_high[top].size() && (c << (3 * top)) < end; ++c)
            visit(top, c, end, lo, f);
    }

private:
    static constexpr size_t kWays = 8;
    static constexpr double kAbsent = -std::numeric_limits<double>::infinity();

    void set(size_t rank, double high)
    {
        m_high[0][rank] = high;
        for (size_t level = 0; level + 1 < m_high.size(); ++level) {
            const size_t first = rank / kWays * kWays;
            const double* c = &m_high[level][first];
            double m = c[0];
            for (size_t k = 1; k < kWays; ++k)
                m = std::max(m, c[k]);
            rank /= kWays;
            m_high[level + 1][rank] = m;
        }
    }

    // Node `node` of `level` covers the ranks node * 8^level onwards.
    template <class F>
    void visit(size_t level, size_t node, size_t end, double lo, F& f) const
    {
        const double h = m_high[level][node];
        if (h == kAbsent || h < lo)
            return;
        if (level == 0) {
            f(m_byLow[node].second);
            return;
        }
        const size_t first = node * kWays;
        for (size_t c = first; c < first + kWays && (c << (3 * (level - 1))) < end; ++c)
            visit(level - 1, c, end, lo, f);
    }

    const std::vector<hgBox>& m_boxes;
    Keyed m_byLow;                           // (low end of y, box) in order
    Keyed m_byEnd;                           // (high end of x, box) in order
    std::vector<uint32_t> m_rank;            // a box's place in m_byLow
    size_t m_ended = 0;
    std::vector<std::vector<double>> m_high; // highest held y high end under each node, by level
};

} // namespace detail

// Calls f(i, k) with i < k once for every pair of boxes of the list that are
// not strictly apart. The order of the calls is not that of a plain loop.
template <class F>
void selfPairs(const std::vector<hgBox>& boxes, F&& f)
{
    if (boxes.size() < 2)
        return;
    detail::HeldBoxes held(boxes);
    for (const auto& [start, i] : detail::sortedBy(boxes, [](const hgBox& b) { return b.minX; })) {
        const hgBox& b = boxes[i];
        held.passTo(start);
        held.meeting(b.minY, b.maxY, [&](uint32_t k) { f(std::min(i, k), std::max(i, k)); });
        held.add(i);
    }
}

// Calls f(i, k) once for every box i of a and k of b that are not strictly
// apart.
template <class F>
void crossPairs(const std::vector<hgBox>& a, const std::vector<hgBox>& b, F&& f)
{
    if (a.empty() || b.empty())
        return;
    detail::HeldBoxes heldA(a), heldB(b);
    const auto byStart = [](const hgBox& x) { return x.minX; };
    const detail::Keyed oa = detail::sortedBy(a, byStart), ob = detail::sortedBy(b, byStart);
    // Each pair is found by the box that enters the sweep second (b on a tie).
    size_t ia = 0, ib = 0;
    while (ia < oa.size() || ib < ob.size()) {
        if (ib == ob.size() || (ia < oa.size() && oa[ia].first <= ob[ib].first)) {
            const uint32_t i = oa[ia++].second;
            heldB.passTo(a[i].minX);
            heldB.meeting(a[i].minY, a[i].maxY, [&](uint32_t k) { f(i, k); });
            heldA.add(i);
        } else {
            const uint32_t k = ob[ib++].second;
            heldA.passTo(b[k].minX);
            heldA.meeting(b[k].minY, b[k].maxY, [&](uint32_t i) { f(i, k); });
            heldB.add(k);
        }
    }
}

} // namespace hgSweep
