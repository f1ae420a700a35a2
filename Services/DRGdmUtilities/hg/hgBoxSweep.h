#pragma once
// Pairs of boxes that may meet. The boxes are swept along x; the boxes the
// sweep line crosses are held by the low ends of their y ranges in a tree
// that knows the highest high end below each node, so that a new box finds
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
#include <numeric>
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

// The indices of the ordered boxes, sorted by a key (index on a tie).
template <class Key>
std::vector<uint32_t> sortedBy(const std::vector<hgBox>& boxes, Key key)
{
    std::vector<uint32_t> o;
    o.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        if (ordered(boxes[i]))
            o.push_back(uint32_t(i));
    std::sort(o.begin(), o.end(), [&](uint32_t p, uint32_t q) {
        const double kp = key(boxes[p]), kq = key(boxes[q]);
        return kp < kq || (kp == kq && p < q);
    });
    return o;
}

// The boxes of one list that the sweep line crosses, by their y ranges.
class HeldBoxes {
public:
    explicit HeldBoxes(const std::vector<hgBox>& boxes)
        : m_boxes(boxes), m_byLow(sortedBy(boxes, [](const hgBox& b) { return b.minY; })),
          m_rank(boxes.size(), 0), m_byEnd(sortedBy(boxes, [](const hgBox& b) { return b.maxX; }))
    {
        m_low.reserve(m_byLow.size());
        for (size_t r = 0; r < m_byLow.size(); ++r) {
            m_rank[m_byLow[r]] = uint32_t(r);
            m_low.push_back(boxes[m_byLow[r]].minY);
        }
        while (m_leaves < m_byLow.size())
            m_leaves *= 2;
        m_high.assign(2 * m_leaves, kAbsent);
    }

    void add(uint32_t i) { set(m_rank[i], m_boxes[i].maxY); }

    // Lets go of the boxes that end before x.
    void passTo(double x)
    {
        while (m_ended < m_byEnd.size() && m_boxes[m_byEnd[m_ended]].maxX < x)
            set(m_rank[m_byEnd[m_ended++]], kAbsent);
    }

    // Calls f(k) for each held box k whose y range meets [lo, hi].
    template <class F>
    void meeting(double lo, double hi, F&& f) const
    {
        const size_t end = size_t(std::upper_bound(m_low.begin(), m_low.end(), hi) - m_low.begin());
        if (end > 0)
            visit(1, 0, m_leaves, end, lo, f);
    }

private:
    static constexpr double kAbsent = -std::numeric_limits<double>::infinity();

    void set(size_t rank, double high)
    {
        size_t k = rank + m_leaves;
        m_high[k] = high;
        for (k /= 2; k > 0; k /= 2)
            m_high[k] = std::max(m_high[2 * k], m_high[2 * k + 1]);
    }

    template <class F>
    void visit(size_t node, size_t from, size_t to, size_t end, double lo, F& f) const
    {
        const double h = m_high[node];
        if (h == kAbsent || h < lo)
            return;
        if (to - from == 1) {
            f(m_byLow[from]);
            return;
        }
        const size_t mid = (from + to) / 2;
        visit(2 * node, from, mid, end, lo, f);
        if (mid < end)
            visit(2 * node + 1, mid, to, end, lo, f);
    }

    const std::vector<hgBox>& m_boxes;
    std::vector<uint32_t> m_byLow;   // box indices by the low end of y
    std::vector<double> m_low;       // those low ends
    std::vector<uint32_t> m_rank;    // a box's place in m_byLow
    std::vector<uint32_t> m_byEnd;   // box indices by the high end of x
    size_t m_ended = 0;
    size_t m_leaves = 1;
    std::vector<double> m_high;      // highest held y high end under each node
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
    for (const uint32_t i : detail::sortedBy(boxes, [](const hgBox& b) { return b.minX; })) {
        const hgBox& b = boxes[i];
        held.passTo(b.minX);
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
    const std::vector<uint32_t> oa = detail::sortedBy(a, byStart), ob = detail::sortedBy(b, byStart);
    // Each pair is found by the box that enters the sweep second (b on a tie).
    size_t ia = 0, ib = 0;
    while (ia < oa.size() || ib < ob.size()) {
        if (ib == ob.size() || (ia < oa.size() && a[oa[ia]].minX <= b[ob[ib]].minX)) {
            const uint32_t i = oa[ia++];
            heldB.passTo(a[i].minX);
            heldB.meeting(a[i].minY, a[i].maxY, [&](uint32_t k) { f(i, k); });
            heldA.add(i);
        } else {
            const uint32_t k = ob[ib++];
            heldA.passTo(b[k].minX);
            heldA.meeting(b[k].minY, b[k].maxY, [&](uint32_t i) { f(i, k); });
            heldB.add(k);
        }
    }
}

} // namespace hgSweep
