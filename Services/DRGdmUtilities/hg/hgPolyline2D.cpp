/*
 * Builds a chain of segments from points and answers questions about it: lengths, area, extent,
 * nearest segment, position of a point. Point lists enter through setPoints, which empties the
 * chain and its caches first. Queries fill a cache on first use and mark it with a flag, so a
 * change to m_segments has to go through clear(). The editing methods leave the object alone: they
 * copy points(), change the list and construct a new polyline. Vertex and segment numbers count
 * from 1, the vectors beneath from 0.
 */
#include "hgPolyline2D.h"

#include "hgProportion.h"
#include "hgRectangle2D.h"
#include "hgTriangle2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates taken from the first vertex whose products are normal numbers.
constexpr double kLowOffset = 0x1p-480;
// The square of 2^-480 is 2^-960, above the smallest normal number 2^-1022. The square of 2^500 is
// 2^1000, which leaves room below 2^1024 for adding up many products.
constexpr double kHighOffset = 0x1p+500;

// Twice the signed area of the ring: the shoelace over coordinates taken from
// the first vertex, the same sum without losing the digits of projected
// coordinates; each coordinate scaled by 2^-e.
double shoelace(const std::vector<hgFixedVector2D>& segs, int e)
{
    // Needs a closed ring with at least one segment: only start points are read, so the n starts
    // must be all the vertices.
    const size_t n = segs.size();
    const double ox = segs[0].x1, oy = segs[0].y1;
    double sum = 0.0;
    // The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 0 + 1 + 1 = 2: twice its area, and
    // positive because it runs counter-clockwise.
    for (size_t k = 0; k < n; ++k) {
        // Vertex k + 1 between the vertices before and after it.
        const double before = segs[(k + n - 1) % n].x1 - ox;
        const double after = segs[(k + 1) % n].x1 - ox;
        // Both factors are scaled, so the sum comes out 2^(-2e) times its true size and the caller
        // has to scale it back by 2e.
        if (e == 0)
            sum += (before - after) * (segs[k].y1 - oy);
        else
            sum += std::ldexp(before - after, -e) * std::ldexp(segs[k].y1 - oy, -e);
    }
    return sum;
}

} // namespace

hgPolyline2D::hgPolyline2D(const std::vector<hgPoint2D>& points)
{
    if (!points.empty())
        setPoints(points, false);
}

hgPolyline2D::~hgPolyline2D() = default;

// Resets the flags together with the values: a flag left true would let a query hand out results
// for the previous points.
void hgPolyline2D::clear()
{
    m_segments.clear();
    m_totalLength = hgUndefined;
    m_cumulativeLengths.clear();
    m_signedArea = hgUndefined;
    m_counterClockwise = false;
    m_xMin = m_yMin = m_xMax = m_yMax = hgUndefined;
    m_hasSelfIntersections = false;
    m_selfIntersections.clear();
    // computeSegmentExtremes writes these only when a segment qualifies, so -1 has to stand here
    // beforehand to mean that none did.
    m_shortestSegment = m_longestSegment = -1;
    m_lengthsComputed = m_areaComputed = m_extentComputed = false;
    m_selfIntersectionsComputed = m_extremesComputed = false;
}

int hgPolyline2D::setPoints(int n, const hgPoint2D* pts, bool close)
{
    // Tested before clear(), so that a call without points leaves the chain as it was.
    if (n < 1 || pts == nullptr)
        return -1;
    clear();
    // n points give at most n - 1 segments before closing; n is at least 1 here, so the cast
    // cannot wrap round.
    if (m_segments.capacity() < size_t(n - 1))
        m_segments.reserve(size_t(n - 1));
    for (int i = 0; i < n; ++i) {
        const hgPoint2D& p = pts[i];
        if (!p.isDefined()) {
            clear();
            return 0;
        }
        // Comparing with the previous input point is enough, since a skipped point has the
        // coordinates of the last vertex kept. A, A, B, B, C gives the segments AB and BC; a
        // single point gives none and leaves the chain empty.
        if (i > 0 && (p.x != pts[i - 1].x || p.y != pts[i - 1].y)) {
            m_segments.emplace_back(pts[i - 1], p);
            // Nor does a chain make one with neighbours farther apart than
            // the number range, which no segment joins.
            if (!m_segments.back().isValid()) [[unlikely]] {
                clear();
                return 0;
            }
        }
    }
    if (close && !isClosed()) {
        // Fewer than two distinct points span no ring.
        if (m_segments.empty())
            return 0;
        // Both points are returned by value, so growth of the vector cannot invalidate them. A, B,
        // C gains the segment CA and then counts four points, the first one twice.
        m_segments.emplace_back(lastPoint(), point(1));
        if (!m_segments.back().isValid()) [[unlikely]] {
            clear();
            return 0;
        }
    }
    // Counted after merging and closing, so the result can be smaller or larger than n.
    return numPoints();
}

int hgPolyline2D::setPoints(const std::vector<hgPoint2D>& pts, bool close)
{
    if (pts.empty())
        return -1;
    return setPoints(static_cast<int>(pts.size()), pts.data(), close);
}

bool hgPolyline2D::isClosed() const
{
    if (m_segments.empty())
        return false;
    const hgFixedVector2D& a = m_segments.front();
    const hgFixedVector2D& b = m_segments.back();
    // Exact comparison without tolerance: ends that differ in the last bit leave the chain open,
    // and area() is then undefined.
    return a.x1 == b.x2 && a.y1 == b.y2;
}

std::vector<hgPoint2D> hgPolyline2D::points() const
{
    std::vector<hgPoint2D> out;
    if (m_segments.empty())
        return out;
    out.reserve(m_segments.size() + 1);
    // The starts and the last end cover every vertex. A ring lists its first vertex again at the
    // back, so constructing from this list gives a closed ring without asking for closing.
    for (const hgFixedVector2D& s : m_segments)
        out.emplace_back(s.x1, s.y1);
    out.emplace_back(m_segments.back().x2, m_segments.back().y2);
    return out;
}

hgPoint2D hgPolyline2D::point(int i) const
{
    const int n = numSegments();
    if (i < 1 || i > numPoints())
        return {};
    // With three segments, points 1 to 3 are their starts and point 4 is the end of the third.
    if (i <= n)
        return m_segments[size_t(i - 1)].start();
    return m_segments.back().end();
}

hgFixedVector2D hgPolyline2D::segment(int i) const
{
    const int n = numSegments();
    if (i >= 1 && i <= n)
        return m_segments[size_t(i - 1)];
    if (n > 0 && isClosed()) {
        if (i == 0)
            return m_segments.back();
        if (i == n + 1)
            return m_segments.front();
    }
    return {};
}

hgTriangle2D hgPolyline2D::cornerTriangle(int i) const
{
    const int n = numPoints();
    if (i > 1 && i < n && n > 2)
        return {point(i - 1), point(i), point(i + 1)};
    // On a ring the first and last point are the same vertex, whose neighbours are point(n - 1)
    // and point(2). For A, B, C, A both i = 1 and i = 4 give C, A, B. With three points those
    // neighbours would coincide.
    if (n >= 4 && (i == 1 || i == n) && isClosed())
        return {point(n - 1), point(1), point(2)};
    return {};
}

hgFixedVector2D hgPolyline2D::vertexVector(int i) const
{
    const hgTriangle2D t = cornerTriangle(i);
    if (!t.isValid())
        return {};
    const hgPoint2D a = t.corner1(), b = t.corner2(), c = t.corner3();
    // The mean of the two vectors towards the neighbours points into the corner. On the way (0,0),
    // (1,0), (1,1) it points up and to the left at (1,0), the left-hand side of travel, so this
    // left turn needs the reversal below.
    const hgVector2D m = hgVector2D(b, a).mean(hgVector2D(b, c));
    const hgFixedVector2D v(b, m);
    // Turned round at a left turn, so that it always points into the
    // right-hand side of the chain.
    return t.isCounterClockwise() ? v.reversed() : v;
}

double hgPolyline2D::vertexAngle(int i) const
{
    const hgTriangle2D t = cornerTriangle(i);
    if (!t.isValid())
        return hgUndefined;
    const hgPoint2D a = t.corner1(), b = t.corner2(), c = t.corner3();
    const double m = hgVector2D(b, a).angleTo(hgVector2D(b, c));
    // With a quarter turn between the two sides, a left turn leaves three quarters on the
    // right-hand side, while a right turn has the quarter itself there.
    return t.isCounterClockwise() ? hgTwoPi - m : m;
}

double hgPolyline2D::closingGap() const
{
    if (m_segments.empty())
        return hgUndefined;
    const hgPoint2D a = point(1), b = lastPoint();
    // Gives 0 for a closed chain; hypot keeps the squares of large differences from overflowing on
    // the way.
    return hgProportion::definedOrUndefined(std::hypot(b.x - a.x, b.y - a.y));
}

bool hgPolyline2D::computeLengths() const
{
    if (m_segments.empty())
        return false;
    // Built afresh, so that a second call does not add to the first.
    m_cumulativeLengths.clear();
    m_cumulativeLengths.reserve(m_segments.size() + 1);
    // Entry k holds the length at vertex k + 1, so there is one entry more than segments: lengths
    // 3, 4 and 5 give 0, 3, 7, 12.
    m_cumulativeLengths.push_back(0.0);
    double sum = 0.0;
    for (const hgFixedVector2D& s : m_segments) {
        sum += hgLength(s.dx, s.dy);
        // The raw sum is stored, and lengthAtVertex checks it when it is read. The entries thus
        // stay in ascending order, which the binary search in pointAtLength needs.
        m_cumulativeLengths.push_back(sum);
    }
    // A length beyond the number range is undefined.
    m_totalLength = hgProportion::definedOrUndefined(sum);
    m_lengthsComputed = true;
    return true;
}

bool hgPolyline2D::computeArea() const
{
    if (m_segments.empty() || !isClosed())
        return false;
    double sum = shoelace(m_segments, 0);
    // A sum of zero, as for a ring that runs out and straight back, counts as not
    // counter-clockwise.
    m_counterClockwise = sum > 0.0;
    if (!std::isfinite(sum) || std::fabs(sum) < kLowOffset * kLowOffset) {
        // Near the ends of the number range the products overflow or lose
        // their digits: the sum in proportion gives the orientation, and the
        // area where it is a number at all.
        double m = 0.0;
        // m becomes the largest offset of a vertex from the first one, in x or y.
        for (const hgFixedVector2D& seg : m_segments)
            m = std::max({m, std::fabs(seg.x1 - m_segments[0].x1), std::fabs(seg.y1 - m_segments[0].y1)});
        // A tiny sum alone is no reason to scale: a flat ring of ordinary size has m within the
        // limits and keeps its zero. An m that is zero or not finite gives no usable exponent.
        if (std::isfinite(m) && m > 0.0 && !(m >= kLowOffset && m <= kHighOffset)) {
            // 2^e is the largest power of two not above m, so the scaled offsets stay below 2. A
            // counter-clockwise square of side 2^600 overflows at first; with e = 600 it sums to
            // 2, which gives the orientation, while scaling back by 2^1200 overflows again and
            // leaves the area undefined.
            const int e = std::ilogb(m);
            const double scaled = shoelace(m_segments, e);
            m_counterClockwise = scaled > 0.0;
            sum = std::ldexp(scaled, 2 * e);
        }
    }
    // The shoelace gives twice the area, hence the half.
    m_signedArea = std::isfinite(sum) ? sum * 0.5 : hgUndefined;
    m_areaComputed = true;
    return true;
}

bool hgPolyline2D::computeExtent() const
{
    if (m_segments.empty())
        return false;
    double x0 = m_segments[0].x1, y0 = m_segments[0].y1, x1 = x0, y1 = y0;
    const auto take = [&](double x, double y) {
        if (x < x0)
            x0 = x;
        if (x > x1)
            x1 = x;
        if (y < y0)
            y0 = y;
        if (y > y1)
            y1 = y;
    };
    // Each later start is the end of the segment before, so the first start and all the ends cover
    // every vertex.
    for (const hgFixedVector2D& s : m_segments)
        take(s.x2, s.y2);
    m_xMin = x0;
    m_yMin = y0;
    m_xMax = x1;
    m_yMax = y1;
    m_extentComputed = true;
    return true;
}

bool hgPolyline2D::computeSegmentExtremes() const
{
    if (m_segments.empty())
        return false;
    // The search for the longest starts at the smallest normal double.
    double lo = hgMaxDouble, hi = hgMinNormal;
    // Strict comparisons keep the first of equally long segments: lengths 5, 2, 2, 5 give segment
    // 2 as the shortest and segment 1 as the longest.
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const double l = hgLength(m_segments[i].dx, m_segments[i].dy);
        if (l < lo) {
            lo = l;
            m_shortestSegment = int32_t(i + 1);
        }
        if (l > hi) {
            hi = l;
            m_longestSegment = int32_t(i + 1);
        }
    }
    // Set even when no segment qualified, so that the -1 is remembered and the search is not
    // repeated.
    m_extremesComputed = true;
    return true;
}

double hgPolyline2D::length() const
{
    if (m_segments.empty())
        return hgUndefined;
    if (!m_lengthsComputed)
        computeLengths();
    return m_totalLength;
}

double hgPolyline2D::lengthAtVertex(int i) const
{
    // An empty chain has no points, so this test turns away every index before the vector is read.
    // Vertex 1 gives 0, the last vertex the total length.
    if (i < 1 || i > numPoints())
        return hgUndefined;
    if (!m_lengthsComputed)
        computeLengths();
    return hgProportion::definedOrUndefined(m_cumulativeLengths[size_t(i - 1)]);
}

double hgPolyline2D::area() const
{
    if (m_segments.empty() || !isClosed())
        return hgUndefined;
    if (!m_areaComputed)
        computeArea();
    return m_signedArea;
}

bool hgPolyline2D::isCounterClockwise() const
{
    if (m_segments.empty() || !isClosed())
        return false;
    // Read from its own flag and not from the sign of area(), which is undefined for a ring too
    // large while its orientation is still known.
    if (!m_areaComputed)
        computeArea();
    return m_counterClockwise;
}

double hgPolyline2D::absArea() const
{
    const double a = area();
    // The test keeps fabs away from the undefined value, which has to be passed on as it is.
    return hgIsDefined(a) ? std::fabs(a) : hgUndefined;
}

double hgPolyline2D::minX() const
{
    if (m_segments.empty())
        return hgUndefined;
    // Whichever of the four bounds is asked for first fills them all in one pass.
    if (!m_extentComputed)
        computeExtent();
    return m_xMin;
}

double hgPolyline2D::minY() const
{
    if (m_segments.empty())
        return hgUndefined;
    if (!m_extentComputed)
        computeExtent();
    return m_yMin;
}

double hgPolyline2D::maxX() const
{
    if (m_segments.empty())
        return hgUndefined;
    if (!m_extentComputed)
        computeExtent();
    return m_xMax;
}

double hgPolyline2D::maxY() const
{
    if (m_segments.empty())
        return hgUndefined;
    if (!m_extentComputed)
        computeExtent();
    return m_yMax;
}

hgRectangle2D hgPolyline2D::boundingBox() const
{
    if (m_segments.empty())
        return {};
    return {minX(), minY(), maxX(), maxY(), 0.0};
}

double hgPolyline2D::shortestSegmentLength(int& index) const
{
    if (m_segments.empty())
        return hgUndefined;
    if (!m_extremesComputed)
        computeSegmentExtremes();
    // Reached with -1 when no segment was shorter than the starting bound. As on an empty chain,
    // index is then left as the caller had it, so it may be read only after a defined result.
    if (m_shortestSegment < 1 || m_shortestSegment > numSegments())
        return hgUndefined;
    index = m_shortestSegment;
    const hgFixedVector2D& s = m_segments[size_t(index - 1)];
    return hgProportion::lengthOrUndefined(s.dx, s.dy);
}

double hgPolyline2D::longestSegmentLength(int& index) const
{
    if (m_segments.empty())
        return hgUndefined;
    if (!m_extremesComputed)
        computeSegmentExtremes();
    // A chain whose segments are all no longer than hgMinNormal ends here without a longest one.
    if (m_longestSegment < 1 || m_longestSegment > numSegments())
        return hgUndefined;
    index = m_longestSegment;
    const hgFixedVector2D& s = m_segments[size_t(index - 1)];
    return hgProportion::lengthOrUndefined(s.dx, s.dy);
}

bool hgPolyline2D::operator==(const hgPolyline2D& o) const
{
    // The segments are compared in order, so the same ring started at another vertex or run the
    // other way round is not equal.
    if (m_segments.empty() || m_segments.size() != o.m_segments.size())
        return false;
    for (size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i] != o.m_segments[i])
            return false;
    return true;
}

bool hgPolyline2D::isLeftOfVertexVector(int i, const hgPoint2D& p) const
{
    return vertexVector(i).isLeft(p);
}

// Scans the segments for the smallest distance and settles ties at a shared vertex by side. The
// four results are written only on success; after false they hold what the caller put in.
bool hgPolyline2D::closestSegment(const hgPoint2D& p, int& index, hgFixedVector2D& seg, double& dist,
                                  hgPoint2D& foot) const
{
    if (m_segments.empty() || !p.isDefined())
        return false;
    const int n = numSegments();
    int best = -1;
    double dmin = hgMaxDouble;
    for (int i = 1; i <= n; ++i) {
        const hgFixedVector2D& seg = m_segments[size_t(i - 1)];
        // A segment whose box lies clearly farther away than the nearest one
        // so far can neither be nearer nor tie with it: its distance, with
        // all its rounding, exceeds the box's by far less than the margin.
        // Squares below the normal numbers are too coarse for that.
        const double gx = std::max(std::max(std::min(seg.x1, seg.x2) - p.x, p.x - std::max(seg.x1, seg.x2)), 0.0);
        const double gy = std::max(std::max(std::min(seg.y1, seg.y2) - p.y, p.y - std::max(seg.y1, seg.y2)), 0.0);
        // The gap is 0 along an axis where p lies within the segment's range. For p = (0,0) and a
        // segment from (10,0) to (20,0) it is 10 and 0, so with dmin = 5 the test is 100 > 25 and
        // the segment is skipped. Before the first hit dmin squared overflows to infinity, and
        // nothing is skipped.
        if (dmin >= kLowOffset && gx * gx + gy * gy > dmin * dmin * (1.0 + 1e-9))
            continue;
        const double d = seg.distance(p);
        if (d < dmin) {
            dmin = d;
            best = i;
        } else if (d == dmin && i == best + 1) {
            // Equally near to the vertex the two segments share: the one
            // after it when p lies left of the vertex vector.
            if (isLeftOfVertexVector(i, p))
                best = i;
        } else if (d == dmin && best == 1 && i == n && isClosed()) {
            // On a ring the last segment comes before vertex 1 and the first one after it. The
            // rule is the same as above with the roles exchanged: here the earlier segment is the
            // new candidate, and it wins when p is not on the left.
            if (!isLeftOfVertexVector(1, p))
                best = n;
        }
        // Nothing can be nearer than 0. Stopping here also means that a point exactly on a shared
        // vertex keeps the segment found first: vertex 1 of a ring gives segment 1, not the last
        // one.
        if (dmin == 0.0)
            break;
    }
    // best is still -1 when no distance compared below hgMaxDouble, as with NaN.
    if (best < 1 || best > n)
        return false;
    index = best;
    dist = dmin;
    // Here seg is the parameter again; inside the loop a local of the same name hides it.
    seg = m_segments[size_t(best - 1)];
    foot = seg.closestPoint(p);
    return true;
}

double hgPolyline2D::distance(const hgPoint2D& p) const
{
    int i;
    hgFixedVector2D s;
    double d;
    hgPoint2D f;
    return closestSegment(p, i, s, d, f) ? d : hgUndefined;
}

hgPoint2D hgPolyline2D::closestPoint(const hgPoint2D& p) const
{
    int i;
    hgFixedVector2D s;
    double d;
    hgPoint2D f;
    return closestSegment(p, i, s, d, f) ? f : hgPoint2D();
}

double hgPolyline2D::distanceAlong(const hgPoint2D& p) const
{
    int i;
    hgFixedVector2D s;
    double d;
    hgPoint2D f;
    if (!closestSegment(p, i, s, d, f))
        return hgUndefined;
    // The length up to the start of the nearest segment, then the stretch to the foot: a foot 1
    // into the second segment, after a first one of length 3, gives 4.
    return hgProportion::lengthAlong(lengthAtVertex(i), s.distanceAlong(f));
}

double hgPolyline2D::distanceToSegment(const hgFixedVector2D& s) const
{
    if (m_segments.empty() || !s.isValid())
        return hgUndefined;
    double best = hgMaxDouble;
    for (const hgFixedVector2D& t : m_segments)
        best = std::min(best, t.distanceToSegment(s));
    return best;
}

hgPoint2D hgPolyline2D::pointAtLength(double s, int& index) const
{
    index = -1;
    if (s <= 0.0) {
        index = 1;
        return point(1);
    }
    // Also a length that is no number (NaN fails every comparison), and every positive
    // length on an empty polyline, whose length is undefined: no segment holds it.
    if (!(s < length())) {
        // A length at or past the end is held at the last vertex, just as one at or below zero is
        // held at the first.
        index = numSegments();
        return point(numPoints());
    }
    // The first segment whose end lies at or beyond s.
    const auto it = std::lower_bound(m_cumulativeLengths.begin() + 1, m_cumulativeLengths.end(), s);
    if (it == m_cumulativeLengths.end()) {
        index = numSegments();
        return point(numPoints());
    }
    // Entry i is the end of segment i, so the position found is the segment number itself. With
    // entries 0, 3, 7 a length of 5 finds the 7 at position 2 and goes 5 - 3 = 2 into segment 2; a
    // length of exactly 3 gives the end of segment 1.
    const size_t i = size_t(it - m_cumulativeLengths.begin());
    index = int(i);
    return m_segments[i - 1].pointAtLength(s - m_cumulativeLengths[i - 1]);
}

int hgPolyline2D::locatePoint(const hgPoint2D& p) const
{
    if (m_segments.empty() || !p.isDefined())
        return hgRelInvalid;
    // Strict comparisons, so a point on the border of the extent goes on to the search.
    if (p.x > maxX() || p.x < minX() || p.y > maxY() || p.y < minY())
        return hgRelApart;
    int i;
    hgFixedVector2D s;
    double d;
    hgPoint2D f;
    // The tie rule of closestSegment matters here: near a corner, the side of the segment it picks
    // decides between inside and outside.
    if (!closestSegment(p, i, s, d, f))
        return hgRelUndetermined;
    if (d == 0.0)
        return hgRelOn;
    // An open chain bounds nothing, so a point off it is apart.
    if (!isClosed())
        return hgRelApart;
    // Nearest-edge test: inside a counter-clockwise ring is left of the
    // nearest segment, inside a clockwise one is not.
    return isCounterClockwise() == s.isLeft(p) ? hgRelContains : hgRelApart;
}

hgPolyline2D hgPolyline2D::closed() const
{
    if (m_segments.empty())
        return {};
    if (isClosed())
        return *this;
    std::vector<hgPoint2D> pts = points();
    // The constructor used here does not close the chain, so the first vertex is repeated by hand.
    pts.push_back(pts.front());
    return hgPolyline2D(pts);
}

hgPolyline2D hgPolyline2D::reversed() const
{
    std::vector<hgPoint2D> pts = points();
    // A ring stays closed and keeps its first vertex, but its orientation turns round.
    std::reverse(pts.begin(), pts.end());
    return hgPolyline2D(pts);
}

// The given end points replace the computed ones, so that pieces cut from two chains can meet
// exactly; null keeps the computed point. Limits outside the chain are held at its ends by
// pointAtLength: on a length of 10, from -2 to 12 gives the whole chain.
hgPolyline2D hgPolyline2D::partBetween(double from, double to, const hgPoint2D* first, const hgPoint2D* last) const
{
    const double len = length();
    // Asked the other way round, so that a length that is no number gives no part.
    if (m_segments.empty() || !(from < len) || !(to > 0.0) || !(from < to))
        return {};
    int i, j;
    const hgPoint2D p = pointAtLength(from, i);
    const hgPoint2D q = pointAtLength(to, j);
    if (i < 0 || j < 0)
        return {};
    std::vector<hgPoint2D> pts;
    pts.reserve(size_t(std::max(j - i, 0) + 2));
    pts.push_back(first ? *first : p);
    // Segment i ends at vertex i + 1 and segment j starts at vertex j, so these are the vertices
    // in between. With lengths 3, 4, 5, from 1 to 9 gives i = 1 and j = 3, hence vertices 2 and 3
    // between the two ends. A vertex equal to an end merges on construction.
    for (int k = i + 1; k <= j; ++k)
        pts.push_back(point(k));
    pts.push_back(last ? *last : q);
    return hgPolyline2D(pts);
}

hgPolyline2D hgPolyline2D::part(double from, double to) const
{
    return partBetween(from, to, nullptr, nullptr);
}

hgPolyline2D hgPolyline2D::joined(const hgPolyline2D& o) const
{
    std::vector<hgPoint2D> pts = points();
    const std::vector<hgPoint2D> more = o.points();
    // The first point of o is dropped without comparing, so o has to start where this chain ends:
    // A, B joined with C, D gives A, B, D. An empty chain does not take over that first point
    // either.
    if (more.size() > 1)
        pts.insert(pts.end(), more.begin() + 1, more.end());
    return hgPolyline2D(pts);
}

hgPolyline2D hgPolyline2D::insertPoint(int i, const hgPoint2D& p) const
{
    if (m_segments.empty() || !p.isDefined() || i < 1 || i > numPoints() + 1)
        return {};
    std::vector<hgPoint2D> pts = points();
    // p becomes vertex i, and numPoints() + 1 appends it. A point equal to its neighbour merges
    // away again.
    pts.insert(pts.begin() + (i - 1), p);
    return hgPolyline2D(pts);
}

hgPolyline2D hgPolyline2D::removePoint(int i) const
{
    if (m_segments.empty() || i < 1 || i > numPoints())
        return {};
    std::vector<hgPoint2D> pts = points();
    // Taking the first or last point off a ring opens it: A, B, C, A without point 1 is B, C, A. A
    // chain of two points becomes empty.
    pts.erase(pts.begin() + (i - 1));
    return hgPolyline2D(pts);
}

hgPolyline2D hgPolyline2D::replacePoint(int i, const hgPoint2D& p) const
{
    if (m_segments.empty() || !p.isDefined() || i < 1 || i > numPoints())
        return {};
    std::vector<hgPoint2D> pts = points();
    // A ring holds its first vertex twice and only one copy changes here, so replacing point 1 or
    // the last point by a different one opens it.
    pts[size_t(i - 1)] = p;
    return hgPolyline2D(pts);
}
