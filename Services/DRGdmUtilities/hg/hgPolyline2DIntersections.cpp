// Where a polyline meets lines, segments, circles, arcs, other polylines and
// itself, and the pieces cut from two crossing rings.
#include "hgPolyline2D.h"

#include "hgArc2D.h"
#include "hgBoxSweep.h"
#include "hgCircle2D.h"
#include "hgLine2D.h"
#include "hgPairSearch.h"
#include "hgProportion.h"

#include <algorithm>
#include <tuple>

// Lends the free functions below read access to the segments without a copy. The reference holds
// only as long as the polyline lives and is not rebuilt.
class hgPolylineInternals {
public:
    static const std::vector<hgFixedVector2D>& segments(const hgPolyline2D& p) { return p.m_segments; }
};

namespace {

hgBox boxOf(const hgFixedVector2D& s)
{
    // A segment may run in either direction, so its ends are put in order for each axis.
    return {std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)};
}

void sortAlong(std::vector<hgRelPoint3D>& v)
{
    // The result does not depend on the order in which the pairs were visited, as long as the same
    // records were found.
    std::sort(v.begin(), v.end(), hgRecordBefore);
}

// Where segments i and k (0-based, i < k) of a chain meet, less the vertex
// they share as neighbours. Segments running along each other meet along a
// stretch, recorded by its ends.
void meetSegments(const hgPolyline2D& chain, const std::vector<hgFixedVector2D>& segs, bool closed, size_t i,
                  size_t k, std::vector<hgRelPoint3D>& out)
{
    const hgFixedVector2D& a = segs[i];
    const hgFixedVector2D& b = segs[k];
    const int r = a.relationToSegment(b);
    if (r == hgRelApart)
        return;
    const bool neighbours = k == i + 1;
    // The first and last segment of a ring share vertex 1. In a ring of two segments the pair 0
    // and 1 is both neighbours and closing.
    const bool closing = closed && i == 0 && k + 1 == segs.size();
    // Neighbours that do not run along each other meet only at their shared
    // vertex, which does not count.
    if ((neighbours || closing) && r != hgRelOverlap && r != hgRelEqual)
        return;
    // Segment numbers here count from 0 and vertices from 1, so segment i starts at vertex i + 1.
    // Adding the position within the segment gives the position along the whole chain.
    const double base1 = chain.lengthAtVertex(int(i) + 1), base2 = chain.lengthAtVertex(int(k) + 1);
    const auto record = [&](const hgPoint2D& p, double along1, double along2) {
        out.emplace_back(p, hgProportion::lengthAlong(base1, along1), hgProportion::lengthAlong(base2, along2),
                         int32_t(i + 1), int32_t(k + 1));
    };
    if (r == hgRelOverlap || r == hgRelEqual) {
        // The four end points are the only candidates, so the array cannot overflow; those on both
        // segments are kept once. For (0,0) to (4,0) and (2,0) to (6,0) they are (4,0) and (2,0).
        hgPoint2D ends[4];
        int n = 0;
        for (const hgPoint2D& p : {a.start(), a.end(), b.start(), b.end()})
            if (a.relationToPoint(p) == hgRelOn && b.relationToPoint(p) == hgRelOn &&
                std::find(ends, ends + n, p) == ends + n)
                ends[n++] = p;
        // Kept now, because the discounts below shift the array.
        const hgPoint2D first = ends[0];
        const auto discount = [&](const hgPoint2D& v) {
            hgPoint2D* e = std::find(ends, ends + n, v);
            if (e != ends + n) {
                std::copy(e + 1, ends + n, e);
                --n;
            }
        };
        // On the chain (0,0), (4,0), (2,0) the overlap ends at (4,0) and (2,0). The shared vertex
        // (4,0) goes, and (2,0) is recorded at 2 along the first segment and at 4 + 2 = 6 along
        // the second.
        if (neighbours)
            discount(a.end());
        // The last segment of a ring ends where the first one starts.
        if (closing)
            discount(a.start());
        // An overlap always counts, also when its ends are shared vertices.
        if (n == 0) {
            // The ring (0,0), (4,0), (0,0) comes here: both ends of its overlap are shared
            // vertices, so one of them is put back to record the overlap once.
            ends[0] = first;
            n = 1;
        }
        for (int e = 0; e < n; ++e)
            record(ends[e], a.distanceAlong(ends[e]), b.distanceAlong(ends[e]));
        return;
    }
    hgRelPoint3D q;
    if (a.intersectSegment(b, q) == 1)
        record(q.point(), q.along1, q.along2);
}

} // namespace

bool hgRecordBefore(const hgRelPoint3D& a, const hgRelPoint3D& b)
{
    // The later fields decide only where the earlier ones tie, so records equal in all six fields
    // end up next to each other after sorting.
    return std::tie(a.along1, a.along2, a.x, a.y, a.element1, a.element2) <
           std::tie(b.along1, b.along2, b.x, b.y, b.element1, b.element2);
}

std::vector<hgRelPoint3D> hgSelfIntersectionsOf(const hgPolyline2D& chain, hgPairSearch how)
{
    std::vector<hgRelPoint3D> out;
    const std::vector<hgFixedVector2D>& segs = hgPolylineInternals::segments(chain);
    const bool closed = chain.isClosed();
    // Called for its side effect: the cumulative lengths are in place before the search, and
    // lengthAtVertex only has to read them for each pair.
    chain.length();
    const auto pair = [&](size_t i, size_t k) { meetSegments(chain, segs, closed, i, k, out); };
    // Both ways end in the same callback. The sweep chooses pairs by their boxes; the double loop
    // visits every pair, 6 for four segments. The lower index has to come first, since
    // meetSegments recognises neighbours by k == i + 1.
    if (how == hgPairSearch::Sweep) {
        hgSweep::selfPairs(segs.size(), [&](size_t i) { return boxOf(segs[i]); }, pair);
    } else {
        for (size_t i = 0; i < segs.size(); ++i)
            for (size_t k = i + 1; k < segs.size(); ++k)
                pair(i, k);
    }
    sortAlong(out);
    return out;
}

std::vector<hgRelPoint3D> hgIntersectionsOf(const hgPolyline2D& a, const hgPolyline2D& b, hgPairSearch how)
{
    std::vector<hgRelPoint3D> out;
    const std::vector<hgFixedVector2D>& sa = hgPolylineInternals::segments(a);
    const std::vector<hgFixedVector2D>& sb = hgPolylineInternals::segments(b);
    if (sa.empty() || sb.empty())
        return out;
    a.length();
    b.length();
    const auto pair = [&](size_t i, size_t j) {
        hgRelPoint3D q;
        // Only a single common point makes a record; with any other answer the pair adds nothing.
        if (sa[i].intersectSegment(sb[j], q) != 1)
            return;
        // The first position and segment number belong to a, the second to b. Swapping the
        // operands swaps these fields and sorts the result along the other chain.
        out.emplace_back(q.point(), hgProportion::lengthAlong(a.lengthAtVertex(int(i) + 1), q.along1),
                         hgProportion::lengthAlong(b.lengthAtVertex(int(j) + 1), q.along2),
                         int32_t(i + 1), int32_t(j + 1));
    };
    if (how == hgPairSearch::Sweep) {
        hgSweep::crossPairs(
            sa.size(), [&](size_t i) { return boxOf(sa[i]); }, sb.size(), [&](size_t j) { return boxOf(sb[j]); }, pair);
    } else {
        for (size_t i = 0; i < sa.size(); ++i)
            for (size_t j = 0; j < sb.size(); ++j)
                pair(i, j);
    }
    // Has to come before std::unique, which drops only equal records that stand side by side.
    sortAlong(out);
    // A point found by two neighbouring segments with the same values is
    // reported once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int hgPolyline2D::intersectLine(const hgLine2D& line, std::vector<hgPoint2D>& points) const
{
    if (m_segments.empty() || !line.isValid())
        return -1;
    for (const hgFixedVector2D& s : m_segments) {
        hgPoint2D q;
        // The points come in the order of the segments and are not compared with each other, so a
        // vertex reported by both its segments appears twice.
        if (s.intersectLine(line, q) == 1)
            points.push_back(q);
    }
    return static_cast<int>(points.size());
}

int hgPolyline2D::intersectSegment(const hgFixedVector2D& s, std::vector<hgRelPoint3D>& points) const
{
    if (m_segments.empty() || !s.isValid())
        return -1;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        hgRelPoint3D q;
        // The first position is measured along the whole chain, the second along s alone. The -1
        // stands for s, which has no segment number.
        if (m_segments[i].intersectSegment(s, q) == 1)
            points.emplace_back(q.point(), hgProportion::lengthAlong(lengthAtVertex(int(i) + 1), q.along1), q.along2,
                                int32_t(i + 1), -1);
    }
    return static_cast<int>(points.size());
}

int hgPolyline2D::intersectCircle(const hgCircle2D& circle, std::vector<hgRelPoint3D>& points) const
{
    // Written as a negation so that a radius that is NaN is turned away as well.
    if (m_segments.empty() || !(circle.radius > 0.0) || !circle.centre().isDefined())
        return -1;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const hgFixedVector2D& s = m_segments[i];
        hgPoint2D p1, p2;
        // A single common point comes in p1 alone; p2 is read only when there are two.
        const int n = circle.intersectSegment(s, p1, p2);
        const double base = lengthAtVertex(int(i) + 1);
        if (n >= 1)
            points.emplace_back(p1, hgProportion::lengthAlong(base, s.distanceAlong(p1)), 0.0, int32_t(i + 1), -1);
        if (n == 2)
            points.emplace_back(p2, hgProportion::lengthAlong(base, s.distanceAlong(p2)), 0.0, int32_t(i + 1), -1);
    }
    // Sorts the whole vector, so records the caller had in it before may change places too.
    sortAlong(points);
    return static_cast<int>(points.size());
}

int hgPolyline2D::intersectArc(const hgArc2D& arc, std::vector<hgRelPoint3D>& points) const
{
    if (m_segments.empty() || !arc.isValid())
        return -1;
    // An arc of radius 0 is handled as its chord, a plain segment.
    if (arc.radius() == 0.0)
        return intersectSegment(arc.chord(), points);
    for (size_t i = 0; i < m_segments.size(); ++i) {
        hgRelPoint3D q[2];
        const int n = arc.intersectSegment(m_segments[i], q[0], q[1]);
        const double base = lengthAtVertex(int(i) + 1);
        // The arc is asked here, so along1 of its answer belongs to the arc and along2 to the
        // segment. They change places in the record, where the first position runs along the chain
        // as in the other methods.
        for (int k = 0; k < n && k < 2; ++k)
            points.emplace_back(q[k].point(), hgProportion::lengthAlong(base, q[k].along2), q[k].along1,
                                int32_t(i + 1), -1);
    }
    sortAlong(points);
    return static_cast<int>(points.size());
}

int hgPolyline2D::intersectPolyline(const hgPolyline2D& other, std::vector<hgRelPoint3D>& points) const
{
    // Cleared before the test, so that no old points remain when the answer is -1.
    points.clear();
    if (m_segments.empty() || other.m_segments.empty())
        return -1;
    points = hgIntersectionsOf(*this, other, hgPairSearch::Sweep);
    return static_cast<int>(points.size());
}

bool hgPolyline2D::findSelfIntersections() const
{
    if (m_segments.empty())
        return false;
    m_selfIntersections = hgSelfIntersectionsOf(*this, hgPairSearch::Sweep);
    m_hasSelfIntersections = !m_selfIntersections.empty();
    // Also set when nothing was found, so that a chain without self-intersections is searched only
    // once.
    m_selfIntersectionsComputed = true;
    return true;
}

bool hgPolyline2D::selfIntersections(std::vector<hgRelPoint3D>& out) const
{
    if (m_segments.empty())
        return false;
    if (!m_selfIntersectionsComputed)
        findSelfIntersections();
    // False means either an empty chain or one that does not meet itself; out is left unchanged in
    // both cases.
    if (!m_hasSelfIntersections)
        return false;
    if (&out != &m_selfIntersections)
        out = m_selfIntersections;
    return true;
}

// Gives -1 for an open ring, -2 for one that meets itself, 0 when the rings neither cross nor
// contain each other, -3 for no recorded crossings, -4 for an odd number and -5 when the crossings
// run out before a piece closes. After -5, out may already hold finished pieces.
int hgPolyline2D::areaPieces(const hgPolyline2D& o, std::vector<hgPolyline2D>& out) const
{
    out.clear();
    if (!isClosed() || !o.isClosed())
        return -1;
    std::vector<hgRelPoint3D> scratch;
    if (selfIntersections(scratch) || o.selfIntersections(scratch))
        return -2;
    const int r = relationToPolyline(o);
    // Where one ring holds the other, the inner one is the only piece.
    if (r == hgRelContains || r == hgRelContainsTouching) {
        out.push_back(o);
        return 1;
    }
    if (r == hgRelInside || r == hgRelInsideTouching) {
        out.push_back(*this);
        return 1;
    }
    if (r != hgRelCrossing)
        return 0;
    // Positions on the other ring are measured on its reversed copy, so walking towards a larger
    // along2 runs against its own direction.
    const hgPolyline2D back = o.reversed();
    std::vector<hgRelPoint3D> x;
    intersectPolyline(back, x);
    const size_t count = x.size();
    if (count == 0)
        return -3;
    // The walk takes the crossings two at a time, so x[k + 1] exists only if their number is even.
    if (count % 2 != 0)
        return -4;
    // Each piece runs along this ring from one crossing to the next and back
    // along the other ring; its ends are put on the recorded crossings, so
    // that a piece closes exactly.
    hgPolyline2D piece;
    for (size_t k = 0;;) {
        if (k >= count)
            return -5;
        const hgRelPoint3D& here = x[k];
        const hgRelPoint3D& next = x[k + 1];
        // The crossing where the next pair starts; after the last pair that is the first crossing
        // again.
        const hgRelPoint3D& after = k + 2 < count ? x[k + 2] : x[0];
        const double a = here.along2, c = next.along2, d = after.along2;
        const hgPoint2D hp = here.point(), np = next.point();
        const hgPolyline2D e = partBetween(here.along1, next.along1, &hp, &np);
        // On along the other ring to the first of the two crossings that
        // comes after this one, past its closing vertex if need be.
        const bool wrap = !(a > c) && !(d > c);
        // Take c = 5. With a = 7 and d = 9 both lie ahead and the nearer, a, is taken. With a = 2
        // and d = 9 only d lies ahead. With a = 2 and d = 3 neither does, so the walk passes the
        // closing vertex and meets a first.
        const bool toHere = wrap ? a <= d : std::min(a, d) > c ? a <= d : a >= d;
        const double t = toHere ? a : d;
        const hgPoint2D tp = toHere ? hp : after.point();
        hgPolyline2D f;
        // On a ring of length 20 with c = 15 and t = 4, the way runs from 15 to 20 and on from 0
        // to 4, joined at the closing vertex. With t = 0 the target is that vertex itself, and a
        // second part from 0 to 0 would be empty.
        if (!wrap)
            f = back.partBetween(c, t, &np, &tp);
        else if (t > 0.0)
            f = back.partBetween(c, back.length(), &np, nullptr).joined(back.partBetween(0.0, t, nullptr, &tp));
        else
            f = back.partBetween(c, back.length(), &np, &tp);
        const hgPolyline2D g = e.joined(f);
        // If the walk went on to the crossing after, the next round starts from that same point,
        // so joined drops only the repeated one. An empty piece must take g whole, because joined
        // would lose its first point.
        piece = piece.isValid() ? piece.joined(g) : g;
        k += 2;
        if (piece.isClosed()) {
            out.push_back(piece);
            // A piece that closes at the last pair ends the walk; otherwise the next pair begins a
            // new one.
            if (k + 1 >= count)
                break;
            // Makes isValid() false, so that the next round starts a fresh piece and does not add
            // to this one.
            piece.clear();
        }
    }
    return static_cast<int>(out.size());
}
