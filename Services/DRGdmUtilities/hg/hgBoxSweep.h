#pragma once
// Pairs of boxes that may meet. The boxes are swept along x; the boxes the
// sweep line crosses are held by the low ends of their y ranges in a tree
// that knows the highest high end under each node, so that a new box finds
// exactly the held boxes whose y ranges meet its own. A box the sweep line
// has passed is let go when a search first comes upon it. Each pair costs
// O(log n), a box that meets nothing O(log n) and a box let go O(log n),
// whatever the layout: n boxes with k meeting pairs take O((n + k) log n). Boxes that only touch are
// offered; boxes with an unordered (NaN) coordinate meet nothing. The working
// arrays are kept per thread between calls, so that a chain searched again
// and again does not take fresh memory from the system each time. Internal to
// the geometry library.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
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

// A number's bits, made to sort as the number does (both zeros alike).
inline uint64_t sortableBits(double v)
{
    const uint64_t u = std::bit_cast<uint64_t>(v + 0.0);
    return u >> 63 ? ~u : u | uint64_t(1) << 63;
}

// Sorts pairs given in ascending index order and without NaN keys as
// std::sort would, by stable passes over the key's bytes; `spare` is working
// room.
inline void sortKeyed(Keyed& keyed, Keyed& spare)
{
    if (keyed.size() < 256) {
        std::sort(keyed.begin(), keyed.end());
        return;
    }
    std::array<std::array<uint32_t, 256>, 8> count{};
    for (const auto& e : keyed) {
        const uint64_t u = sortableBits(e.first);
        for (size_t b = 0; b < 8; ++b)
            ++count[b][(u >> (8 * b)) & 255];
    }
    spare.resize(keyed.size());
    const uint64_t firstBits = sortableBits(keyed[0].first);
    for (size_t b = 0; b < 8; ++b) {
        auto& c = count[b];
        if (c[(firstBits >> (8 * b)) & 255] == keyed.size())
            continue; // every key has this byte
        uint32_t sum = 0;
        for (uint32_t& n : c)
            sum += std::exchange(n, sum);
        for (const auto& e : keyed)
            spare[c[(sortableBits(e.first) >> (8 * b)) & 255]++] = e;
        keyed.swap(spare);
    }
}

template <class Key>
void sortBy(const std::vector<hgBox>& boxes, Key key, Keyed& keyed, Keyed& spare)
{
    keyed.clear();
    keyed.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        if (ordered(boxes[i]))
            keyed.emplace_back(key(boxes[i]), uint32_t(i));
    sortKeyed(keyed, spare);
}

template <class V>
size_t bytesHeld(const V& v)
{
    return v.capacity() * sizeof(typename V::value_type);
}

// The working arrays of one list of boxes.
struct ListArrays {
    std::vector<hgBox> boxes; // made by the sweep when the caller gives a box per index
    Keyed byStart, byLow, spare;
    std::vector<uint32_t> rank;
    std::vector<double> high, end;

    size_t bytes() const
    {
        return bytesHeld(boxes) + bytesHeld(byStart) + bytesHeld(byLow) + bytesHeld(spare) + bytesHeld(rank) +
               bytesHeld(high) + bytesHeld(end);
    }
};

// The working arrays of one sweep. A thread keeps its own between calls
// unless they grew past kKeptBytes.
struct Workspace {
    static constexpr size_t kKeptBytes = size_t(8) << 20;
    std::array<ListArrays, 2> lists;
    bool busy = false;
};

// The thread's workspace for the length of one sweep, or a fresh one when
// the thread's is in use (a sweep started from within a sweep's callback).
class Lease {
public:
    Lease()
    {
        thread_local Workspace kept;
        if (kept.busy) {
            m_own = std::make_unique<Workspace>();
            m_ws = m_own.get();
        } else {
            m_ws = &kept;
        }
        m_ws->busy = true;
    }
    ~Lease()
    {
        m_ws->busy = false;
        if (m_ws->lists[0].bytes() + m_ws->lists[1].bytes() > Workspace::kKeptBytes)
            m_ws->lists = {};
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    ListArrays& list(size_t k) { return m_ws->lists[k]; }

private:
    std::unique_ptr<Workspace> m_own;
    Workspace* m_ws = nullptr;
};

// The boxes of one list that the sweep line crosses, by their y ranges.
class HeldBoxes {
public:
    HeldBoxes(const std::vector<hgBox>& boxes, ListArrays& arrays)
        : m_boxes(boxes), m_byLow(arrays.byLow), m_rank(arrays.rank), m_high(arrays.high), m_end(arrays.end)
    {
        sortBy(boxes, [](const hgBox& b) { return b.minY; }, m_byLow, arrays.spare);
        m_rank.assign(boxes.size(), 0);
        m_end.resize(m_byLow.size());
        for (size_t r = 0; r < m_byLow.size(); ++r) {
            m_rank[m_byLow[r].second] = uint32_t(r);
            m_end[r] = boxes[m_byLow[r].second].maxX;
        }
        // Levels of an eight-way tree, one after the other: a node's eight
        // children share a cache line.
        size_t width = m_byLow.size(), total = 0;
        do {
            width = (width + kWays - 1) / kWays * kWays;
            m_levelStart[m_levels++] = total;
            total += width;
            width /= kWays;
        } while (width > 1);
        m_levelStart[m_levels] = total;
        m_high.assign(total, kAbsent);
    }

    void add(uint32_t i)
    {
        // The highest high ends can only grow: stop where they are high enough.
        size_t rank = m_rank[i];
        const double high = m_boxes[i].maxY;
        level(0)[rank] = high;
        for (size_t l = 1; l < m_levels; ++l) {
            rank /= kWays;
            double& above = level(l)[rank];
            if (!(above < high))
                break;
            above = high;
        }
    }

    // The sweep line is at x: boxes that end before it are no longer held.
    void passTo(double x) { m_x = x; }

    // Calls f(k) for each held box k whose y range meets [lo, hi].
    template <class F>
    void meeting(double lo, double hi, F&& f)
    {
        const auto past = std::upper_bound(m_byLow.begin(), m_byLow.end(), hi,
                                           [](double v, const std::pair<double, uint32_t>& e) { return v < e.first; });
        const size_t end = size_t(past - m_byLow.begin());
        if (end > 0)
            visitBelow(m_levels, 0, end, lo, f);
    }

private:
    static constexpr size_t kWays = 8;
    static constexpr double kAbsent = -std::numeric_limits<double>::infinity();

    double* level(size_t l) { return m_high.data() + m_levelStart[l]; }
    const double* level(size_t l) const { return m_high.data() + m_levelStart[l]; }

    void drop(size_t rank)
    {
        level(0)[rank] = kAbsent;
        for (size_t l = 0; l + 1 < m_levels; ++l) {
            const double* c = level(l) + rank / kWays * kWays;
            double m = c[0];
            for (size_t k = 1; k < kWays; ++k)
                m = std::max(m, c[k]);
            rank /= kWays;
            level(l + 1)[rank] = m;
        }
    }

    // Visits the children, on level l - 1, of node `node` of level l (the
    // root above the top level when l is the number of levels) that hold
    // a box of place below `end` whose y range reaches lo. Node `node` of
    // level l covers the places node * 8^l onwards.
    template <class F>
    void visitBelow(size_t l, size_t node, size_t end, double lo, F& f)
    {
        const size_t first = node * kWays;
        const size_t last = std::min(first + kWays, ((end - 1) >> (3 * (l - 1))) + 1);
        const double* h = level(l - 1);
        for (size_t c = first; c < last; ++c) {
            if (h[c] == kAbsent || h[c] < lo)
                continue;
            if (l > 1)
                visitBelow(l - 1, c, end, lo, f);
            else if (m_end[c] < m_x)
                drop(c);
            else
                f(m_byLow[c].second);
        }
    }

    const std::vector<hgBox>& m_boxes;
    Keyed& m_byLow;                // (low end of y, box) in order
    std::vector<uint32_t>& m_rank; // a box's place in m_byLow
    std::vector<double>& m_high;   // highest held y high end under each node, level after level
    std::vector<double>& m_end;    // high end of x by place in m_byLow
    std::array<size_t, 24> m_levelStart{};
    size_t m_levels = 0;
    double m_x = -std::numeric_limits<double>::infinity();
};

inline const Keyed& byStart(const std::vector<hgBox>& boxes, ListArrays& arrays)
{
    sortBy(boxes, [](const hgBox& b) { return b.minX; }, arrays.byStart, arrays.spare);
    return arrays.byStart;
}

template <class F>
void selfPairsIn(Lease& lease, const std::vector<hgBox>& boxes, F& f)
{
    if (boxes.size() < 2)
        return;
    ListArrays& arrays = lease.list(0);
    HeldBoxes held(boxes, arrays);
    for (const auto& [start, entry] : byStart(boxes, arrays)) {
        // A copy: clang 14 lets no lambda capture a structured binding.
        const auto i = entry;
        const hgBox& b = boxes[i];
        held.passTo(start);
        held.meeting(b.minY, b.maxY, [&](uint32_t k) { f(std::min(i, k), std::max(i, k)); });
        held.add(i);
    }
}

template <class F>
void crossPairsIn(Lease& lease, const std::vector<hgBox>& a, const std::vector<hgBox>& b, F& f)
{
    if (a.empty() || b.empty())
        return;
    ListArrays &arraysA = lease.list(0), &arraysB = lease.list(1);
    HeldBoxes heldA(a, arraysA), heldB(b, arraysB);
    const Keyed &oa = byStart(a, arraysA), &ob = byStart(b, arraysB);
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

// Fills `out` with box(i) for i < n.
template <class BoxOf>
const std::vector<hgBox>& fill(std::vector<hgBox>& out, size_t n, BoxOf& box)
{
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(box(i));
    return out;
}

} // namespace detail

// Calls f(i, k) with i < k once for every pair of boxes of the list that are
// not strictly apart. The order of the calls is not that of a plain loop.
template <class F>
void selfPairs(const std::vector<hgBox>& boxes, F&& f)
{
    detail::Lease lease;
    detail::selfPairsIn(lease, boxes, f);
}

// The same for the n boxes box(0) ... box(n - 1), held in the working arrays.
template <class BoxOf, class F>
void selfPairs(size_t n, BoxOf&& box, F&& f)
{
    detail::Lease lease;
    detail::selfPairsIn(lease, detail::fill(lease.list(0).boxes, n, box), f);
}

// Calls f(i, k) once for every box i of a and k of b that are not strictly
// apart.
template <class F>
void crossPairs(const std::vector<hgBox>& a, const std::vector<hgBox>& b, F&& f)
{
    detail::Lease lease;
    detail::crossPairsIn(lease, a, b, f);
}

// The same for the boxes boxA(0) ... boxA(na - 1) and boxB(0) ... boxB(nb - 1).
template <class BoxOfA, class BoxOfB, class F>
void crossPairs(size_t na, BoxOfA&& boxA, size_t nb, BoxOfB&& boxB, F&& f)
{
    detail::Lease lease;
    const std::vector<hgBox>& a = detail::fill(lease.list(0).boxes, na, boxA);
    detail::crossPairsIn(lease, a, detail::fill(lease.list(1).boxes, nb, boxB), f);
}

} // namespace hgSweep
