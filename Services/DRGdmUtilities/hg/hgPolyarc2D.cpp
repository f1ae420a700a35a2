/*
 * Holds a chain of straight and circular pieces as a list of arcs, each starting where the one
 * before it ends, and answers questions of length, area, extent, nearness and containment about
 * it. Vertices and arcs are numbered from 1 in the interface, while the vectors behind them start
 * at 0. Length, area and extent are computed on first use, even by const methods, and kept until
 * clear() drops them. Editing methods leave the object as it is: they unfold it into a vertex
 * list, change that, and build a new polyarc through setPoints.
 */
#include "hgPolyarc2D.h"

#include "hgAngle.h"
#include "hgFixedVector2D.h"
#include "hgPolygon2D.h"
#include "hgProportion.h"
#include "hgRectangle2D.h"
#include "hgVector2D.h"

#include <algorithm>
#include <cmath>

namespace {

// A vertex that starts a list or bridges with a straight piece.
hgPointInPolyarc2D straightTo(const hgPoint2D& p)
{
    return {p, 0.0, true, false};
}

} // namespace

// The vertex takes the arc's end, because a vertex describes the piece that leads to it. isLarge()
// is asked only of a valid arc.
hgPointInPolyarc2D::hgPointInPolyarc2D(const hgArc2D& a)
    : x(a.end().x), y(a.end().y), radius(a.radius()), counterClockwise(a.isCounterClockwise()),
      large(a.isValid() && a.isLarge())
{
}

hgPointInPolyarc2D::~hgPointInPolyarc2D() = default;

hgPolyarc2D::hgPolyarc2D(const std::vector<hgPointInPolyarc2D>& vertices)
{
    if (!vertices.empty())
        setPoints(vertices);
}

hgPolyarc2D::~hgPolyarc2D() = default;

void hgPolyarc2D::clear()
{
    // The computed flags must fall together with the arcs; a flag left set would serve the old
    // chain's values for the new one.
    m_arcs.clear();
    m_totalLength = hgUndefined;
    m_cumulativeLengths.clear();
    m_signedArea = hgUndefined;
    m_xMin = m_yMin = m_xMax = m_yMax = hgUndefined;
    m_hasSelfIntersections = false;
    m_selfIntersections.clear();
    m_lengthsComputed = m_areaComputed = m_extentComputed = m_selfIntersectionsComputed = false;
}

// Replaces the chain and returns the number of points kept, which may be lower than count. A
// rejected call returns -1 before clear(), so the old chain survives it.
int hgPolyarc2D::setPoints(int count, const hgPointInPolyarc2D* v)
{
    if (count < 1 || v == nullptr)
        return -1;
    clear();
    if (m_arcs.capacity() < size_t(count - 1))
        m_arcs.reserve(size_t(count - 1));
    for (int i = 1; i < count; ++i) {
        hgArc2D a;
        // The radius and flags of the first vertex are never read.
        a.setByRadius(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, v[i].radius, v[i].counterClockwise, v[i].large);
        // The chain ends at the first piece that cannot be built. Skipping it and going on would
        // leave a gap between neighbouring arcs, which the other methods take to be joined.
        if (!a.isValid())
            break;
        // A repeated vertex on a straight piece is dropped: (0,0), (1,0), (1,0), (1,1) gives two
        // pieces. The chain stays joined because the dropped piece ends where it starts. A valid
        // piece with a radius is kept even when both ends coincide, as for a full circle.
        if (a.radius() == 0.0 && a.start() == a.end())
            continue;
        m_arcs.push_back(a);
    }
    return numPoints();
}

int hgPolyarc2D::setPoints(const std::vector<hgPointInPolyarc2D>& vertices)
{
    if (vertices.empty())
        return -1;
    return setPoints(static_cast<int>(vertices.size()), vertices.data());
}

// Compares the end points exactly, without a tolerance; a tiny rounding gap leaves the chain open,
// and then it has no area.
bool hgPolyarc2D::isClosed() const
{
    return !m_arcs.empty() && m_arcs.front().start() == m_arcs.back().end();
}

hgPoint2D hgPolyarc2D::point(int i) const
{
    if (i < 1 || i > numPoints())
        return {};
    // The last vertex starts no arc, so it is read as the end of the last one.
    if (i == numPoints())
        return m_arcs.back().end();
    return m_arcs[size_t(i - 1)].start();
}

hgArc2D hgPolyarc2D::arc(int i) const
{
    const int n = numArcs();
    if (i >= 1 && i <= n)
        return m_arcs[size_t(i - 1)];
    // On a closed chain the numbers 0 and n + 1 wrap to the last and first arc, so a caller can
    // look at both neighbours of any arc without treating the seam apart.
    if (n > 0 && isClosed()) {
        if (i == 0)
            return m_arcs.back();
        if (i == n + 1)
            return m_arcs.front();
    }
    return {};
}

// Inverse of setPoints: the start vertex, then the end of each arc with its radius and flags. The
// list holds at least one entry, even without arcs, which joined() relies on when it skips the
// first.
std::vector<hgPointInPolyarc2D> hgPolyarc2D::points() const
{
    std::vector<hgPointInPolyarc2D> out;
    out.reserve(m_arcs.size() + 1);
    out.push_back(straightTo(point(1)));
    for (const hgArc2D& a : m_arcs)
        out.emplace_back(a);
    return out;
}

// Gives the two pieces that meet at vertex i, both leaving it: the incoming one is reversed so
// that its start tangent points away from the vertex. An open chain has no such pair at its ends,
// and the outputs are then left alone.
bool hgPolyarc2D::arcsAtVertex(int i, hgArc2D& incoming, hgArc2D& outgoing) const
{
    const int n = numPoints();
    if (i > 1 && i < n) {
        incoming = m_arcs[size_t(i - 2)].reversed();
        outgoing = m_arcs[size_t(i - 1)];
        return true;
    }
    // On a closed chain the first and last vertex are the same corner, formed by the last and the
    // first arc.
    if ((i == 1 || i == n) && n > 0 && isClosed()) {
        incoming = m_arcs.back().reversed();
        outgoing = m_arcs.front();
        return true;
    }
    return false;
}

// The turn from the incoming piece to the outgoing one, both seen from the vertex. For (0,0),
// (1,0), (1,1) the directions at vertex 2 are pi and pi/2; the difference -pi/2 is the same turn
// as 3*pi/2, the angle on the right of this left turn.
double hgPolyarc2D::vertexAngle(int i) const
{
    hgArc2D in, out;
    if (!arcsAtVertex(i, in, out))
        return hgUndefined;
    return hgNormalizeAngle(out.startTangentAngle() - in.startTangentAngle());
}

// A unit vector at the vertex along the bisector of vertexAngle. In the corner (0,0), (1,0), (1,1)
// it points at pi + 3*pi/4, that is down to the right, with the outgoing piece on its left;
// closestArc uses this to settle ties.
hgFixedVector2D hgPolyarc2D::vertexVector(int i) const
{
    hgArc2D in, out;
    if (!arcsAtVertex(i, in, out))
        return {};
    hgVector2D v;
    v.setPolar(1.0, in.startTangentAngle() + vertexAngle(i) / 2.0);
    return {point(i), v};
}

double hgPolyarc2D::closingGap() const
{
    if (m_arcs.empty())
        return hgUndefined;
    const hgPoint2D a = point(1), b = lastPoint();
    if (!a.isDefined() || !b.isDefined())
        return hgUndefined;
    return hgProportion::definedOrUndefined(std::hypot(a.x - b.x, a.y - b.y));
}

bool hgPolyarc2D::computeLengths() const
{
    if (m_arcs.empty())
        return false;
    // Built afresh, so that a second call does not add to the first.
    m_cumulativeLengths.clear();
    m_cumulativeLengths.reserve(m_arcs.size() + 1);
    // The leading 0 makes entry i - 1 the length up to vertex i: pieces of 3 and 4 give 0, 3, 7.
    // lengthAtVertex and pointAtLength depend on this layout.
    m_cumulativeLengths.push_back(0.0);
    double sum = 0.0;
    for (const hgArc2D& a : m_arcs) {
        sum += a.length();
        m_cumulativeLengths.push_back(sum);
    }
    // A length beyond the number range is undefined.
    m_totalLength = hgProportion::definedOrUndefined(sum);
    m_lengthsComputed = true;
    return true;
}

bool hgPolyarc2D::computeExtent() const
{
    if (m_arcs.empty())
        return false;
    double x0 = m_arcs[0].start().x, x1 = x0, y0 = m_arcs[0].start().y, y1 = y0;
    for (const hgArc2D& a : m_arcs) {
        // Each arc's own extent is used, since a curved piece can bulge beyond its end points.
        x0 = std::min(x0, a.minX());
        y0 = std::min(y0, a.minY());
        x1 = std::max(x1, a.maxX());
        y1 = std::max(y1, a.maxY());
    }
    m_xMin = x0;
    m_yMin = y0;
    m_xMax = x1;
    m_yMax = y1;
    m_extentComputed = true;
    return true;
}

bool hgPolyarc2D::computeArea() const
{
    if (m_arcs.empty() || !isClosed())
        return false;
    // The chord polygon plus the circular segment between each arc and its
    // chord. A single full circle spans no polygon.
    const double p = toPolygon().area();
    double s = 0.0;
    for (const hgArc2D& a : m_arcs)
        s += a.signedSegmentArea();
    // A counter-clockwise unit square with one side bulging outward as a half circle of radius 0.5
    // gives 1 + pi/8, about 1.39. An undefined polygon area counts as 0, leaving the segments
    // alone.
    m_signedArea = s + (hgIsDefined(p) ? p : 0.0);
    m_areaComputed = true;
    return true;
}

double hgPolyarc2D::length() const
{
    if (m_arcs.empty())
        return hgUndefined;
    if (!m_lengthsComputed)
        computeLengths();
    return m_totalLength;
}

double hgPolyarc2D::lengthAtVertex(int i) const
{
    if (i < 1 || i > numPoints())
        return hgUndefined;
    if (!m_lengthsComputed)
        computeLengths();
    return hgProportion::definedOrUndefined(m_cumulativeLengths[size_t(i - 1)]);
}

double hgPolyarc2D::area() const
{
    if (m_arcs.empty() || !isClosed())
        return hgUndefined;
    if (!m_areaComputed)
        computeArea();
    return m_signedArea;
}

double hgPolyarc2D::absArea() const
{
    const double a = area();
    return hgIsDefined(a) ? std::fabs(a) : hgUndefined;
}

// False does not mean clockwise: an open or empty chain and an area of 0 give false too.
bool hgPolyarc2D::isCounterClockwise() const
{
    const double a = area();
    return hgIsDefined(a) && a > 0.0;
}

double hgPolyarc2D::minX() const
{
    if (m_arcs.empty())
        return hgUndefined;
    // One pass fills all four limits, so whichever of the four getters runs first pays for the
    // others.
    if (!m_extentComputed)
        computeExtent();
    return m_xMin;
}

double hgPolyarc2D::minY() const
{
    if (m_arcs.empty())
        return hgUndefined;
    if (!m_extentComputed)
        computeExtent();
    return m_yMin;
}

double hgPolyarc2D::maxX() const
{
    if (m_arcs.empty())
        return hgUndefined;
    if (!m_extentComputed)
        computeExtent();
    return m_xMax;
}

double hgPolyarc2D::maxY() const
{
    if (m_arcs.empty())
        return hgUndefined;
    if (!m_extentComputed)
        computeExtent();
    return m_yMax;
}

hgRectangle2D hgPolyarc2D::boundingBox() const
{
    if (m_arcs.empty())
        return {};
    return {minX(), minY(), maxX(), maxY(), 0.0};
}

// Compares piece by piece from the start. The same ring begun at another vertex is unequal, and so
// are two empty polyarcs.
bool hgPolyarc2D::operator==(const hgPolyarc2D& o) const
{
    if (m_arcs.empty() || m_arcs.size() != o.m_arcs.size())
        return false;
    for (size_t i = 0; i < m_arcs.size(); ++i)
        if (m_arcs[i] != o.m_arcs[i])
            return false;
    return true;
}

// Finds the piece nearest to p and the side of the chain p lies on. The outputs are written only
// when true is returned. The variable vertex remembers a tie between neighbouring pieces, because
// there the side of a single piece can mislead.
bool hgPolyarc2D::closestArc(const hgPoint2D& p, int& index, hgArc2D& arcOut, double& dist, hgPoint2D& closest,
                             bool& isLeft) const
{
    if (m_arcs.empty() || !p.isDefined())
        return false;
    const int n = numArcs();
    int best = -1, vertex = -1;
    double dmin = hgMaxDouble;
    for (int k = 1; k <= n; ++k) {
        const double d = m_arcs[size_t(k - 1)].distance(p);
        if (d < dmin) {
            // A strictly nearer piece also cancels the tie remembered so far.
            dmin = d;
            best = k;
            vertex = -1;
        } else if (d == dmin && k == best + 1) {
            // Equally near to the pieces before and after vertex k: the one
            // after it when p lies on its side of the bisector.
            vertex = k;
            if (vertexVector(k).isLeft(p))
                best = k;
        } else if (d == dmin && best == 1 && k == n && isClosed()) {
            // The last piece ties with the first across the seam of a closed chain. The first
            // follows vertex 1, so it stays chosen unless p lies off the left of the bisector
            // there.
            vertex = 1;
            if (!vertexVector(1).isLeft(p))
                best = n;
        }
        // Nothing can be nearer than 0. A point exactly on an inner vertex is therefore credited
        // to the piece before it.
        if (dmin == 0.0)
            break;
    }
    if (best < 1 || best > n)
        return false;
    index = best;
    dist = dmin;
    arcOut = m_arcs[size_t(best - 1)];
    closest = arcOut.closestPoint(p);
    // The side at a vertex comes from the corner's angle, but only where the
    // tie really is at the vertex: a point equally near to two pieces
    // elsewhere (the middle of a square) takes the side of the nearest piece.
    if (vertex > 0 && closest == point(vertex))
        isLeft = vertexAngle(vertex) < hgPi;
    else
        isLeft = arcOut.signedDistance(p) > 0.0;
    return true;
}

double hgPolyarc2D::distance(const hgPoint2D& p) const
{
    int i;
    hgArc2D a;
    double d;
    hgPoint2D c;
    bool l;
    return closestArc(p, i, a, d, c, l) ? d : hgUndefined;
}

hgPoint2D hgPolyarc2D::closestPoint(const hgPoint2D& p) const
{
    int i;
    hgArc2D a;
    double d;
    hgPoint2D c;
    bool l;
    return closestArc(p, i, a, d, c, l) ? c : hgPoint2D();
}

double hgPolyarc2D::distanceToArc(const hgArc2D& a) const
{
    if (m_arcs.empty() || !a.isValid())
        return hgUndefined;
    double best = hgMaxDouble;
    for (const hgArc2D& b : m_arcs)
        best = std::min(best, b.distanceToArc(a));
    return best;
}

// Finds the point at distance s along the chain and the number of its arc; values outside the
// chain are held to its ends. The call of length() also fills the cumulative lengths, so it has to
// come before the search in them.
hgPoint2D hgPolyarc2D::pointAtLength(double s, int& index) const
{
    index = -1;
    if (s <= 0.0) {
        index = 1;
        return point(1);
    }
    // Also a length that is no number (NaN fails every comparison), and every positive
    // length on an empty polyarc, whose length is undefined: no arc holds it.
    if (!(s < length())) {
        index = numArcs();
        return point(numPoints());
    }
    // The first arc whose end lies at or beyond s: a length on a vertex
    // belongs to the earlier arc.
    const auto it = std::lower_bound(m_cumulativeLengths.begin() + 1, m_cumulativeLengths.end(), s);
    if (it == m_cumulativeLengths.end()) {
        index = numArcs();
        return point(numPoints());
    }
    // The search began at the second entry, so the position found is the arc's number counted from
    // 1. With 0, 3, 7 and s = 5 it is 2, and the point lies 5 - 3 = 2 along that arc.
    const size_t k = size_t(it - m_cumulativeLengths.begin());
    index = int(k);
    return m_arcs[k - 1].pointAtLength(s - m_cumulativeLengths[k - 1]);
}

int hgPolyarc2D::locatePoint(const hgPoint2D& p) const
{
    if (m_arcs.empty() || !p.isDefined())
        return hgRelInvalid;
    // A quick way out: a point outside the extent can be neither on the chain nor inside it.
    if (p.x > maxX() || p.x < minX() || p.y > maxY() || p.y < minY())
        return hgRelApart;
    int i;
    hgArc2D a;
    double d;
    hgPoint2D c;
    bool left;
    if (!closestArc(p, i, a, d, c, left))
        return hgRelUndetermined;
    if (d == 0.0)
        return hgRelOn;
    // Inside is the left of a counter-clockwise ring and the right of a clockwise one, so
    // orientation and side must agree. An open chain contains nothing.
    if (isClosed() && isCounterClockwise() == left)
        return hgRelContains;
    return hgRelApart;
}

// Keeps the vertices and replaces each arc with its chord, so curved pieces lose their bulge.
hgPolyline2D hgPolyarc2D::toPolyline() const
{
    hgPolyline2D p;
    if (m_arcs.empty())
        return p;
    std::vector<hgPoint2D> pts;
    pts.reserve(m_arcs.size() + 1);
    for (const hgArc2D& a : m_arcs)
        pts.push_back(a.start());
    pts.push_back(m_arcs.back().end());
    p.setPoints(pts, false);
    return p;
}

hgPolygon2D hgPolyarc2D::toPolygon() const
{
    if (!isClosed())
        return {};
    std::vector<hgPoint2D> pts;
    pts.reserve(m_arcs.size() + 1);
    for (const hgArc2D& a : m_arcs)
        pts.push_back(a.start());
    pts.push_back(m_arcs.back().end());
    return hgPolygon2D(pts);
}

hgPolyarc2D hgPolyarc2D::closed() const
{
    if (m_arcs.empty())
        return {};
    if (isClosed())
        return *this;
    std::vector<hgPointInPolyarc2D> v = points();
    // The closing piece is straight. Repeating the first vertex exactly is what makes isClosed()
    // true for the result.
    v.push_back(straightTo(point(1)));
    return hgPolyarc2D(v);
}

hgPolyarc2D hgPolyarc2D::reversed() const
{
    if (m_arcs.empty())
        return {};
    std::vector<hgPointInPolyarc2D> v;
    v.reserve(m_arcs.size() + 1);
    v.push_back(straightTo(lastPoint()));
    // Walking backwards, each reversed arc ends at its former start and brings its radius and
    // flags to that vertex, as the vertex list needs.
    for (size_t k = m_arcs.size(); k-- > 0;)
        v.emplace_back(m_arcs[k].reversed());
    return hgPolyarc2D(v);
}

// Vertices of the stretch between two lengths, with the limits held to the chain. The list is
// empty when the stretch has no extent or misses the chain.
std::vector<hgPointInPolyarc2D> hgPolyarc2D::partVertices(double from, double to) const
{
    std::vector<hgPointInPolyarc2D> v;
    const double len = length();
    // Asked the other way round, so that a length that is no number gives no piece.
    if (m_arcs.empty() || !(from < len) || !(to > 0.0) || !(from < to))
        return v;
    int i, j;
    const hgPoint2D a = pointAtLength(from, i), b = pointAtLength(to, j);
    if (i < 1 || j < 1)
        return v;
    // A cut piece is large only when it covers more than half its circle.
    const double f = std::max(from, 0.0), t = std::min(to, len);
    // The flag must be judged anew for a cut arc, as the same radius and end points fit two arcs.
    // A large arc of radius 1 cut to a length of 2 covers less than pi and is no longer large.
    const auto large = [](const hgArc2D& arc, double covered) {
        return arc.isLarge() && covered > arc.radius() * hgPi;
    };
    v.reserve(size_t(j - i + 2));
    v.push_back(straightTo(a));
    for (int k = i; k < j; ++k) {
        const hgArc2D& arc = m_arcs[size_t(k - 1)];
        // Only the first piece can be cut at its start, keeping the part from f to its end vertex;
        // the pieces between are whole and keep their flag.
        const bool lg = k == i ? large(arc, lengthAtVertex(k + 1) - f) : arc.isLarge();
        v.emplace_back(arc.end(), arc.radius(), arc.isCounterClockwise(), lg);
    }
    const hgArc2D& last = m_arcs[size_t(j - 1)];
    // Within a single arc the covered length runs from f to t; otherwise the last arc is covered
    // from its start vertex j.
    const double covered = i == j ? t - f : t - lengthAtVertex(j);
    v.emplace_back(b, last.radius(), last.isCounterClockwise(), large(last, covered));
    return v;
}

hgPolyarc2D hgPolyarc2D::part(double from, double to) const
{
    const std::vector<hgPointInPolyarc2D> v = partVertices(from, to);
    if (v.empty())
        return {};
    return hgPolyarc2D(v);
}

hgPolyarc2D hgPolyarc2D::joined(const hgPolyarc2D& other) const
{
    std::vector<hgPointInPolyarc2D> v = points();
    const std::vector<hgPointInPolyarc2D> more = other.points();
    // The other chain's first vertex is left out, so its first piece now starts at this chain's
    // last vertex, with its own radius and flags.
    v.insert(v.end(), more.begin() + 1, more.end());
    return hgPolyarc2D(v);
}

// The new vertex becomes number i; i = n + 1 appends it. The radius and flags of p shape the piece
// leading to it, and go unused when i is 1.
hgPolyarc2D hgPolyarc2D::insertPoint(int i, const hgPointInPolyarc2D& p) const
{
    const int n = numPoints();
    if (m_arcs.empty() || i < 1 || i > n + 1)
        return {};
    std::vector<hgPointInPolyarc2D> v = points();
    v.insert(v.begin() + (i - 1), p);
    // The piece from the new vertex to the one that now follows it is straight.
    if (i <= n)
        v[size_t(i)].radius = 0.0;
    return hgPolyarc2D(v);
}

hgPolyarc2D hgPolyarc2D::removePoint(int i) const
{
    const int n = numPoints();
    if (m_arcs.empty() || i < 1 || i > n)
        return {};
    std::vector<hgPointInPolyarc2D> v = points();
    // The piece that bridges the gap is straight.
    if (i < n)
        v[size_t(i)].radius = 0.0;
    v.erase(v.begin() + (i - 1));
    return hgPolyarc2D(v);
}

// p brings the radius and flags of the piece into it, while the piece out of it keeps its own with
// a new start point. If either can no longer be built, the result ends there. On a closed chain
// only one of the two coinciding end vertices is replaced.
hgPolyarc2D hgPolyarc2D::replacePoint(int i, const hgPointInPolyarc2D& p) const
{
    if (m_arcs.empty() || i < 1 || i > numPoints())
        return {};
    std::vector<hgPointInPolyarc2D> v = points();
    v[size_t(i - 1)] = p;
    return hgPolyarc2D(v);
}
