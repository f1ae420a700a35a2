// How a polyarc stands against segments, arcs, rectangles, polylines and
// polyarcs, whether it is apart from them, where it meets itself, and its
// pieces between those points.
#include "hgPolyarc2D.h"

#include "hgBoxSweep.h"
#include "hgFixedVector2D.h"
#include "hgPairSearch.h"
#include "hgProportion.h"
#include "hgPolyline2D.h"
#include "hgRectangle2D.h"
#include "hgRelationCodes.h"

#include <algorithm>
#include <cmath>

// Friend access for the free functions of this file: it hands out m_arcs by reference, where
// arc(i) would give a copy per call. The reference is good only as long as the polyarc lives and
// is not rebuilt.
class hgPolyarcInternals {
public:
    static const std::vector<hgArc2D>& arcs(const hgPolyarc2D& p) { return p.m_arcs; }
};

namespace {

// Strict comparisons, so extents that merely share an edge are not apart: lx = 5 against maxX() =
// 5 returns false and leaves the touch to the exact tests. Callers rule out an empty polyarc
// first.
bool extentApart(const hgPolyarc2D& p, double lx, double hx, double ly, double hy)
{
    return lx > p.maxX() || hx < p.minX() || ly > p.maxY() || hy < p.minY();
}

// A straight piece of the curve lies on the line x = v (or y = v).
bool hasPieceOnLine(const std::vector<hgArc2D>& arcs, bool vertical, double v)
{
    // Exact comparison of both ends. Curved pieces are skipped because an arc with a radius meets
    // a line in at most two points and never runs along it.
    for (const hgArc2D& a : arcs)
        if (a.radius() == 0.0 && (vertical ? (a.start().x == v && a.end().x == v) : (a.start().y == v && a.end().y == v)))
            return true;
    return false;
}

// The box of a piece; a curved one is widened by a margin that covers the
// rounding of the points computed on it, so that the sweep drops no pair
// that the plain loop would find to meet.
hgBox boxOf(const hgArc2D& a)
{
    hgBox b{a.minX(), a.minY(), a.maxX(), a.maxY()};
    // Straight pieces keep their exact box. For a curved one the margin grows with the radius and
    // with the distance of the centre from the origin: radius 100 and centre (3000, 4000) give
    // 1e-4 + 7e-9.
    if (a.radius() > 0.0) {
        const hgPoint2D c = a.centre();
        const double m = 1e-6 * a.radius() + 1e-12 * (std::fabs(c.x) + std::fabs(c.y));
        b.minX -= m;
        b.minY -= m;
        b.maxX += m;
        b.maxY += m;
    }
    return b;
}

// Where arcs i and k (0-based, i < k) meet, less one point per vertex they
// share. Arcs running along each other meet along a stretch, recorded by
// its ends.
void meetArcs(const hgPolyarc2D& chain, const std::vector<hgArc2D>& arcs, bool closed, size_t i, size_t k,
              std::vector<hgRelPoint3D>& out)
{
    const hgArc2D& a = arcs[i];
    const hgArc2D& b = arcs[k];
    const int r = a.relationToArc(b);
    if (r == hgRelApart)
        return;
    // Two shared vertices occur only when a closed polyarc has exactly two arcs: then k is both
    // the successor of i and the last arc, so the end and the start of a are both common.
    hgPoint2D shared[2];
    int nShared = 0;
    if (k == i + 1)
        shared[nShared++] = a.end();
    if (closed && i == 0 && k + 1 == arcs.size())
        shared[nShared++] = a.start();
    // Pieces sharing a vertex that only touch meet there alone.
    if (nShared > 0 && r == hgRelTouching)
        return;
    hgPoint2D pts[4];
    int n = 0;
    // The ends of a common stretch are those ends of either arc that lie on both, each taken once.
    // Straight pieces from 0 to 10 and from 6 to 14 on one line give 10 and 6; 0 and 14 each miss
    // the other piece.
    if (r == hgRelOverlap || r == hgRelEqual) {
        for (const hgPoint2D& p : {a.start(), a.end(), b.start(), b.end()})
            if (a.isOn(p) && b.isOn(p) && std::find(pts, pts + n, p) == pts + n)
                pts[n++] = p;
        // Kept before the shared vertices are removed. For a closed pair running 0 to 10 and back
        // to 0, both ends are shared and would vanish; this point then stands for the overlap.
        const hgPoint2D first = pts[0];
        for (int s = 0; s < nShared; ++s) {
            hgPoint2D* e = std::find(pts, pts + n, shared[s]);
            if (e != pts + n) {
                std::copy(e + 1, pts + n, e);
                --n;
            }
        }
        // An overlap always counts, also when its ends are shared vertices.
        if (n == 0 && first.isDefined())
            pts[n++] = first;
    } else {
        hgRelPoint3D q1, q2;
        const int m = a.intersectArc(b, q1, q2);
        if (m >= 1)
            pts[n++] = q1.point();
        if (m == 2)
            pts[n++] = q2.point();
        // A shared vertex is no self-intersection: the point nearest to it
        // goes (the arcs report it with the vertex's own coordinates).
        for (int s = 0; s < nShared && n > 0; ++s) {
            // Each shared vertex takes away one point, so two arcs joined at both ends lose two
            // and record nothing more. A later candidate replaces the current one only if
            // closestOf returns a different point, so the first wins a tie.
            int nearest = 0;
            for (int e = 1; e < n; ++e)
                if (shared[s].closestOf(pts[nearest], pts[e]) != pts[nearest])
                    nearest = e;
            std::copy(pts + nearest + 1, pts + n, pts + nearest);
            --n;
        }
    }
    // Arc i counts from 0 and vertices from 1, so arc i starts at vertex i + 1. The place along
    // the whole curve is that vertex's length plus the distance along the arc; along1 belongs to
    // the earlier arc, and the arc numbers are stored counting from 1.
    const double base1 = chain.lengthAtVertex(int(i) + 1), base2 = chain.lengthAtVertex(int(k) + 1);
    for (int e = 0; e < n; ++e)
        out.emplace_back(pts[e], hgProportion::lengthAlong(base1, a.distanceAlong(pts[e])),
                         hgProportion::lengthAlong(base2, b.distanceAlong(pts[e])), int32_t(i + 1), int32_t(k + 1));
}

} // namespace

// Both ways of searching feed the same pair function and differ only in which pairs they offer.
// The function needs i < k, since it recognises shared vertices by that order and takes the first
// arc's place as along1.
std::vector<hgRelPoint3D> hgSelfIntersectionsOf(const hgPolyarc2D& chain, hgPairSearch how)
{
    std::vector<hgRelPoint3D> out;
    const std::vector<hgArc2D>& arcs = hgPolyarcInternals::arcs(chain);
    const bool closed = chain.isClosed();
    // The result is dropped: the call fills the cached lengths before the pair search starts
    // reading them through lengthAtVertex.
    chain.length();
    const auto pair = [&](size_t i, size_t k) { meetArcs(chain, arcs, closed, i, k, out); };
    if (how == hgPairSearch::Sweep) {
        hgSweep::selfPairs(arcs.size(), [&](size_t i) { return boxOf(arcs[i]); }, pair);
    } else {
        for (size_t i = 0; i < arcs.size(); ++i)
            for (size_t k = i + 1; k < arcs.size(); ++k)
                pair(i, k);
    }
    std::sort(out.begin(), out.end(), hgRecordBefore);
    // A point found by several pairs (a crossing at a vertex) is listed once,
    // at its first place along the curve.
    std::vector<size_t> order(out.size());
    // Sorts indexes instead of records, so that out keeps its order along the curve. Equal points
    // become neighbours, and the index as last key puts the earliest of them first.
    for (size_t e = 0; e < order.size(); ++e)
        order[e] = e;
    std::sort(order.begin(), order.end(), [&](size_t p, size_t q) {
        return out[p].x < out[q].x || (out[p].x == out[q].x && (out[p].y < out[q].y || (out[p].y == out[q].y && p < q)));
    });
    std::vector<bool> drop(out.size(), false);
    // Coordinates are compared exactly, so points that differ by rounding remain separate. If
    // records 0, 3 and 7 hold the same point, 3 and 7 are dropped together with their own along
    // values, and 0 stays.
    for (size_t e = 1; e < order.size(); ++e)
        if (out[order[e]].x == out[order[e - 1]].x && out[order[e]].y == out[order[e - 1]].y)
            drop[order[e]] = true;
    // Compacts in place: w never overtakes e, so no record is overwritten before it has been read,
    // and the order of the survivors is unchanged.
    size_t w = 0;
    for (size_t e = 0; e < out.size(); ++e)
        if (!drop[e])
            out[w++] = out[e];
    out.resize(w);
    return out;
}

// Tries the cheap decisions first: a segment of no length is judged as a point, then the extents,
// then the two ends. Only after that is the segment tested against each arc.
int hgPolyarc2D::relationToSegment(const hgFixedVector2D& s) const
{
    if (m_arcs.empty() || !s.isValid())
        return hgRelInvalid;
    if (s.dx == 0.0 && s.dy == 0.0)
        return locatePoint(s.start());
    if (extentApart(*this, std::min(s.x1, s.x2), std::max(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.y1, s.y2)))
        return hgRelApart;
    // One end inside and the other outside proves a crossing without looking at the arcs. Equal
    // positions prove nothing: a segment with both ends outside may still pass right through, so
    // the arcs are asked below.
    const int a = locatePoint(s.start()), b = locatePoint(s.end());
    if ((a == hgRelContains && b == hgRelApart) || (a == hgRelApart && b == hgRelContains))
        return hgRelCrossing;
    hgRelationCodes r;
    for (const hgArc2D& arc : m_arcs)
        r.add(arc.relationToSegment(s));
    return hgDecideCurve(r, a, b);
}

int hgPolyarc2D::relationToArc(const hgArc2D& b) const
{
    if (m_arcs.empty() || !b.isValid())
        return hgRelInvalid;
    // Only a straight piece with equal ends counts as a point; the radius test keeps curved arcs
    // out of this shortcut.
    if (b.start() == b.end() && b.radius() == 0.0)
        return locatePoint(b.start());
    if (extentApart(*this, b.minX(), b.maxX(), b.minY(), b.maxY()))
        return hgRelApart;
    const int p = locatePoint(b.start()), q = locatePoint(b.end());
    if ((p == hgRelContains && q == hgRelApart) || (p == hgRelApart && q == hgRelContains))
        return hgRelCrossing;
    hgRelationCodes r;
    for (const hgArc2D& arc : m_arcs)
        r.add(arc.relationToArc(b));
    // For a square from (0,0) to (10,10), an arc between two corners that bulges into the square
    // has its middle inside and gives hgRelContainsTouching; one bulging outwards gives
    // hgRelTouching. The stronger codes are excluded first, since the middle point says nothing
    // about a crossing or an overlap.
    if (!r.has(hgRelInvalid) && !r.has(hgRelEqual) && !r.has(hgRelOverlap) && !r.has(hgRelCrossing) &&
        r.has(hgRelTouching) && p != hgRelContains && q != hgRelContains && p != hgRelApart && q != hgRelApart)
        // Both ends on the curve: the arc's middle tells inside from outside.
        return locatePoint(b.midPoint()) == hgRelContains ? hgRelContainsTouching : hgRelTouching;
    return hgDecideCurve(r, p, q);
}

int hgPolyarc2D::relationToRectangle(const hgRectangle2D& rect) const
{
    if (m_arcs.empty() || !rect.isValid())
        return hgRelInvalid;
    // These two answers hold for the curve as well as for its box: what lies within the box lies
    // within the rectangle, or apart from it, too. Any other answer for the box leaves the curve
    // open.
    const int q = boundingBox().relationToRectangle(rect);
    if (q == hgRelApart || q == hgRelInside)
        return q;
    hgRelationCodes r;
    for (int i = 1; i <= 4; ++i)
        r.add(relationToSegment(rect.edge(i)));
    if (r.only(hgRelContains))
        return hgRelContains;
    // No edge meets the curve, so the curve is wholly inside the rectangle or wholly outside it,
    // and a single vertex decides which.
    if (r.only(hgRelApart))
        return rect.locate(point(1)) == hgRelContains ? hgRelInside : hgRelApart;
    // The order is the precedence: with one edge overlapping and another crossing, the answer is
    // hgRelOverlap.
    for (const int c : {hgRelInvalid, hgRelOverlap, hgRelCrossing, hgRelContainsTouching, hgRelTouching})
        if (r.has(c))
            return c;
    return hgRelUndetermined;
}

int hgPolyarc2D::relationToPolyline(const hgPolyline2D& o) const
{
    if (m_arcs.empty() || !o.isValid())
        return hgRelInvalid;
    if (boundingBox().relationToRectangle(o.boundingBox()) == hgRelApart)
        return hgRelApart;
    hgRelationCodes r;
    for (int j = 1; j <= o.numSegments(); ++j)
        r.add(relationToSegment(o.segment(j)));
    // A lambda, so that the point location is paid for only in the two outcomes that need it: all
    // segments apart, or touching with nothing stronger.
    const auto firstInside = [&] { return o.locatePoint(point(1)) == hgRelContains; };
    if (r.only(hgRelContains))
        return hgRelContains;
    if (r.only(hgRelApart))
        return firstInside() ? hgRelInside : hgRelApart;
    for (const int c : {hgRelInvalid, hgRelOverlap, hgRelCrossing, hgRelContainsTouching})
        if (r.has(c))
            return c;
    if (r.has(hgRelTouching))
        return firstInside() ? hgRelInsideTouching : hgRelTouching;
    return hgRelUndetermined;
}

int hgPolyarc2D::relationToPolyarc(const hgPolyarc2D& o) const
{
    if (m_arcs.empty() || o.m_arcs.empty())
        return hgRelInvalid;
    if (*this == o)
        return hgRelEqual;
    const hgRectangle2D box = boundingBox(), otherBox = o.boundingBox();
    // The polyarc with the smaller box is the one taken apart into arcs. The swap exchanges A and
    // B, so the answer must be converted back, containing becoming inside. hgLargerBox must not
    // hold in both directions, or the two calls would recurse without end.
    if (hgLargerBox(box, otherBox))
        return hgConverseRelation(o.relationToPolyarc(*this));
    if (box.relationToRectangle(otherBox) == hgRelApart)
        return hgRelApart;
    // Ends that meet where the extents touch: the curves lie on opposite
    // sides of that line and only touch, unless both run along it.
    const hgPoint2D mine[2] = {point(1), lastPoint()}, theirs[2] = {o.point(1), o.lastPoint()};
    for (const hgPoint2D& p : mine) {
        for (const hgPoint2D& q : theirs) {
            if (p != q)
                continue;
            const auto clearLine = [&](bool vertical, double v) {
                return !hasPieceOnLine(m_arcs, vertical, v) && !hasPieceOnLine(o.m_arcs, vertical, v);
            };
            // Example: this polyarc ends at (10,5) with maxX() = 10, and the other starts there
            // with minX() = 10. A straight piece on x = 10 in either polyarc is enough to give up
            // the shortcut and go on to the arc tests, which can detect an overlap.
            if ((p.x == minX() && p.x == o.maxX()) || (p.x == maxX() && p.x == o.minX()))
                if (clearLine(true, p.x))
                    return hgRelTouching;
            if ((p.y == minY() && p.y == o.maxY()) || (p.y == maxY() && p.y == o.minY()))
                if (clearLine(false, p.y))
                    return hgRelTouching;
        }
    }
    // The arcs of o are each related to this whole polyarc, so the codes already have this polyarc
    // as A and need no conversion.
    hgRelationCodes r;
    for (const hgArc2D& b : o.m_arcs)
        r.add(relationToArc(b));
    const auto firstInside = [&] { return o.locatePoint(point(1)) == hgRelContains; };
    if (r.only(hgRelContains))
        return hgRelContains;
    if (r.only(hgRelApart))
        return firstInside() ? hgRelInside : hgRelApart;
    for (const int c : {hgRelInvalid, hgRelOverlap, hgRelCrossing, hgRelContainsTouching})
        if (r.has(c))
            return c;
    if (r.has(hgRelTouching))
        return firstInside() ? hgRelInsideTouching : hgRelTouching;
    return hgRelUndetermined;
}

// A point on the curve is never apart, and neither is one that could not be located; a point
// inside is apart only while the polyarc counts as a bare curve.
bool hgPolyarc2D::isApartFromPoint(const hgPoint2D& p, bool asArea) const
{
    const int l = locatePoint(p);
    if (l == hgRelApart)
        return true;
    if (l == hgRelContains)
        return !asArea;
    return false;
}

bool hgPolyarc2D::isApartFromSegment(const hgFixedVector2D& s, bool asArea) const
{
    // For invalid input the answer is false, so false does not prove a common point.
    if (m_arcs.empty() || !s.isValid())
        return false;
    if (s.dx == 0.0 && s.dy == 0.0)
        return isApartFromPoint(s.start(), asArea);
    if (extentApart(*this, std::min(s.x1, s.x2), std::max(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.y1, s.y2)))
        return true;
    // The loop below sees only the curve. In a closed square from 0 to 10, the segment (4,4) to
    // (6,6) meets no side and would pass as apart; with asArea its ends decide.
    if (asArea && isClosed() && (!isApartFromPoint(s.start(), asArea) || !isApartFromPoint(s.end(), asArea)))
        return false;
    for (const hgArc2D& a : m_arcs)
        if (a.relationToSegment(s) != hgRelApart)
            return false;
    return true;
}

bool hgPolyarc2D::isApartFromArc(const hgArc2D& b, bool asArea) const
{
    if (m_arcs.empty() || !b.isValid())
        return false;
    // A straight piece goes through the segment test by its chord, which also covers the case of
    // equal ends.
    if (b.radius() == 0.0)
        return isApartFromSegment(b.chord(), asArea);
    if (extentApart(*this, b.minX(), b.maxX(), b.minY(), b.maxY()))
        return true;
    if (asArea && isClosed() && (!isApartFromPoint(b.start(), asArea) || !isApartFromPoint(b.end(), asArea)))
        return false;
    for (const hgArc2D& a : m_arcs)
        if (a.relationToArc(b) != hgRelApart)
            return false;
    return true;
}

bool hgPolyarc2D::isApartFromRectangle(const hgRectangle2D& r, bool asArea) const
{
    if (m_arcs.empty() || !r.isValid())
        return false;
    if (boundingBox().isDisjoint(r))
        return true;
    // One corner is enough: if the rectangle lay partly inside and partly outside, a piece of the
    // curve would meet it and the loop below would find that.
    if (asArea && isClosed() && !isApartFromPoint(r.corner(1), asArea))
        return false;
    for (const hgArc2D& a : m_arcs)
        if (!r.isDisjoint(a))
            return false;
    return true;
}

bool hgPolyarc2D::isApartFromPolyline(const hgPolyline2D& o, bool asArea, bool otherAsArea) const
{
    if (m_arcs.empty() || !o.isValid())
        return false;
    const hgRectangle2D box = boundingBox(), otherBox = o.boundingBox();
    if (box.isDisjoint(otherBox))
        return true;
    if (asArea && isClosed() && !isApartFromPoint(o.point(1), asArea))
        return false;
    // The opposite containment, this polyarc lying within the area of o, needs its own test, again
    // with one vertex. A partial overlap of the areas shows up where the curves meet.
    if (otherAsArea && o.isClosed() && !o.isApartFromPoint(point(1), otherAsArea))
        return false;
    // The figure with the larger box is taken apart.
    if (hgLargerBox(box, otherBox)) {
        // Each arc is tested against o with otherAsArea, in the other branch each segment against
        // this polyarc with asArea: the flag always goes with the figure that stays whole.
        for (const hgArc2D& a : m_arcs)
            if (!o.isApartFromArc(a, otherAsArea))
                return false;
        return true;
    }
    for (int j = 1; j <= o.numSegments(); ++j)
        if (!isApartFromSegment(o.segment(j), asArea))
            return false;
    return true;
}

bool hgPolyarc2D::isApartFromPolyarc(const hgPolyarc2D& o, bool asArea, bool otherAsArea) const
{
    if (m_arcs.empty() || o.m_arcs.empty())
        return false;
    const hgRectangle2D box = boundingBox(), otherBox = o.boundingBox();
    // The two flags change places together with the figures, so each stays with its own polyarc.
    // As in relationToPolyarc, the recursion relies on hgLargerBox not holding both ways.
    if (hgLargerBox(box, otherBox))
        return o.isApartFromPolyarc(*this, otherAsArea, asArea);
    if (box.isDisjoint(otherBox))
        return true;
    if (asArea && isClosed() && !isApartFromPoint(o.point(1), asArea))
        return false;
    // The loop tests the arcs of o against this polyarc's area only, so a polyarc lying wholly
    // within o would be reported as apart without this check.
    if (otherAsArea && o.isClosed() && !o.isApartFromPoint(point(1), otherAsArea))
        return false;
    for (const hgArc2D& b : o.m_arcs)
        if (!isApartFromArc(b, asArea))
            return false;
    return true;
}

// Searches anew on every call and replaces the cached list; selfIntersections calls it only when
// nothing is cached. A search without result is also marked as done, so a curve that never meets
// itself is not searched again.
bool hgPolyarc2D::findSelfIntersections() const
{
    if (m_arcs.empty())
        return false;
    m_selfIntersections = hgSelfIntersectionsOf(*this, hgPairSearch::Sweep);
    m_hasSelfIntersections = !m_selfIntersections.empty();
    m_selfIntersectionsComputed = true;
    return m_hasSelfIntersections;
}

// On false, out keeps its former content, so callers must test the result before reading the list.
bool hgPolyarc2D::selfIntersections(std::vector<hgRelPoint3D>& out) const
{
    if (m_arcs.empty())
        return false;
    if (!m_selfIntersectionsComputed)
        findSelfIntersections();
    if (!m_hasSelfIntersections)
        return false;
    if (&out != &m_selfIntersections)
        out = m_selfIntersections;
    return true;
}

// Returns the whole polyarc as the only piece when it is empty or does not meet itself, so the
// result has at least one element in that case.
std::vector<hgPolyarc2D> hgPolyarc2D::splitAtSelfIntersections() const
{
    std::vector<hgRelPoint3D> list;
    if (m_arcs.empty() || !selfIntersections(list))
        return {*this};
    // Each record cuts the curve at both places where it passes the point. With length 40 and one
    // crossing at 10 and 30, the cuts are 0, 10, 30, 40 and the pieces are 10, 20 and 10 long.
    std::vector<double> cuts{0.0};
    for (const hgRelPoint3D& r : list) {
        cuts.push_back(r.along1);
        cuts.push_back(r.along2);
    }
    std::sort(cuts.begin() + 1, cuts.end());
    cuts.push_back(length());
    std::vector<hgPolyarc2D> pieces;
    // A stretch for which part builds no arc is left out, so there may be fewer pieces than gaps
    // between cuts.
    for (size_t k = 1; k < cuts.size(); ++k) {
        hgPolyarc2D p = part(cuts[k - 1], cuts[k]);
        if (p.isValid())
            pieces.push_back(p);
    }
    // Lengths give the ends only to rounding: put them on the recorded points.
    for (size_t k = 0; k < pieces.size(); ++k) {
        hgPolyarc2D& p = pieces[k];
        // The start of the first piece and the end of the last are the polyarc's own ends, not
        // cuts, and stay as they are.
        if (k > 0) {
            const hgRelPoint3D r(p.point(1), list);
            // Copies the piece's own vertex and changes only x and y, so whatever else the vertex
            // carries, such as its arc data, is passed on to replacePoint.
            hgPointInPolyarc2D v = p.points().front();
            v.x = r.x;
            v.y = r.y;
            p = p.replacePoint(1, v);
        }
        // Validity is checked again because replacing the first vertex has rebuilt the piece, and
        // point(n) and points().back() need one with arcs.
        if (k + 1 < pieces.size() && p.isValid()) {
            const int n = p.numPoints();
            const hgRelPoint3D r(p.point(n), list);
            hgPointInPolyarc2D v = p.points().back();
            v.x = r.x;
            v.y = r.y;
            p = p.replacePoint(n, v);
        }
    }
    return pieces;
}
