// How a polyline stands against segments, arcs, rectangles and polylines,
// and whether it is apart from them.
#include "hgPolyline2D.h"

#include "hgArc2D.h"
#include "hgProportion.h"
#include "hgRectangle2D.h"
#include "hgRelationCodes.h"

#include <algorithm>
#include <cmath>

// Strict, so equal boxes give false both ways round; the polyline tests below swap their figures
// on true and so swap at most once. Where an area is not a normal number, the sides are scaled
// first: for squares of side 2^-600 and 2^-599, whose areas round to 0, ew and eh are -599 and
// 0.25 stands against 1.
bool hgLargerBox(const hgRectangle2D& a, const hgRectangle2D& b)
{
    const double pa = a.area(), pb = b.area();
    if (!a.isValid() || !b.isValid() ||
        (hgIsDefined(pa) && hgIsDefined(pb) && hgProportion::isNormal(pa) && hgProportion::isNormal(pb)))
        return pa > pb;
    const double wa = std::fabs(a.x3 - a.x1), ha = std::fabs(a.y3 - a.y1);
    const double wb = std::fabs(b.x3 - b.x1), hb = std::fabs(b.y3 - b.y1);
    const double w = std::max(wa, wb), h = std::max(ha, hb);
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return pa > pb;
    const int ew = std::ilogb(w), eh = std::ilogb(h);
    return std::ldexp(wa, -ew) * std::ldexp(ha, -eh) > std::ldexp(wb, -ew) * std::ldexp(hb, -eh);
}

int hgPolyline2D::relationToSegment(const hgFixedVector2D& s) const
{
    if (m_segments.empty() || !s.isValid())
        return hgRelInvalid;
    if (s.dx == 0.0 && s.dy == 0.0)
        return locatePoint(s.start());
    if (std::min(s.x1, s.x2) > maxX() || std::max(s.x1, s.x2) < minX() || std::min(s.y1, s.y2) > maxY() ||
        std::max(s.y1, s.y2) < minY())
        return hgRelApart;
    const int a = locatePoint(s.start()), b = locatePoint(s.end());
    if ((a == hgRelContains && b == hgRelApart) || (a == hgRelApart && b == hgRelContains))
        return hgRelCrossing;
    hgRelationCodes r;
    for (const hgFixedVector2D& t : m_segments)
        r.add(s.relationToSegment(t));
    // A segment wholly inside and one wholly outside are both apart from the edges, so the places
    // of the ends go along with the edge codes.
    return hgDecideCurve(r, a, b);
}

int hgPolyline2D::relationToArc(const hgArc2D& arc) const
{
    if (m_segments.empty() || !arc.isValid())
        return hgRelInvalid;
    if (arc.radius() == 0.0)
        return relationToSegment(arc.chord());
    if (arc.minX() > maxX() || arc.maxX() < minX() || arc.minY() > maxY() || arc.maxY() < minY())
        return hgRelApart;
    // An arc with both ends outside may still bulge into the figure, so equal places settle
    // nothing and the edges are asked.
    const int a = locatePoint(arc.start()), b = locatePoint(arc.end());
    if ((a == hgRelContains && b == hgRelApart) || (a == hgRelApart && b == hgRelContains))
        return hgRelCrossing;
    hgRelationCodes r;
    for (const hgFixedVector2D& t : m_segments)
        r.add(arc.relationToSegment(t));
    return hgDecideCurve(r, a, b);
}

int hgPolyline2D::relationToRectangle(const hgRectangle2D& rect) const
{
    if (m_segments.empty() || !rect.isValid())
        return hgRelInvalid;
    // The polyline lies within its box, so these two codes hold for it as well. Others do not
    // carry over: a box may contain the rectangle while the figure passes it by.
    const int q = boundingBox().relationToRectangle(rect);
    if (q == hgRelApart || q == hgRelInside)
        return q;
    hgRelationCodes r;
    for (int i = 1; i <= 4; ++i)
        r.add(relationToSegment(rect.edge(i)));
    if (r.only(hgRelContains))
        return hgRelContains;
    // No edge of the rectangle meets the polyline, so one vertex speaks for the whole figure.
    // Inside is still possible: a turned rectangle can hold the polyline while corners of its box
    // stick out.
    if (r.only(hgRelApart))
        return rect.locate(point(1)) == hgRelContains ? hgRelInside : hgRelApart;
    // The edges may disagree, and the first code in this order wins: apart, touching and crossing
    // together give crossing.
    for (const int c : {hgRelInvalid, hgRelOverlap, hgRelCrossing, hgRelContainsTouching, hgRelTouching})
        if (r.has(c))
            return c;
    return hgRelUndetermined;
}

int hgPolyline2D::relationToPolyline(const hgPolyline2D& o) const
{
    if (m_segments.empty() || o.m_segments.empty())
        return hgRelInvalid;
    if (*this == o)
        return hgRelEqual;
    const hgRectangle2D box = boundingBox(), otherBox = o.boundingBox();
    // Always decided from the figure with the smaller bounding rectangle.
    if (hgLargerBox(box, otherBox))
        return hgConverseRelation(o.relationToPolyline(*this));
    if (box.relationToRectangle(otherBox) == hgRelApart)
        return hgRelApart;
    hgRelationCodes r;
    for (const hgFixedVector2D& s : o.m_segments)
        r.add(relationToSegment(s));
    const auto firstInside = [&] { return o.locatePoint(point(1)) == hgRelContains; };
    if (r.only(hgRelContains))
        return hgRelContains;
    // The other figure's segments are all clear of this one, which leaves it beside this figure or
    // around it; one vertex tells which.
    if (r.only(hgRelApart))
        return firstInside() ? hgRelInside : hgRelApart;
    for (const int c : {hgRelInvalid, hgRelOverlap, hgRelCrossing, hgRelContainsTouching})
        if (r.has(c))
            return c;
    if (r.has(hgRelTouching))
        return firstInside() ? hgRelInsideTouching : hgRelTouching;
    return hgRelUndetermined;
}

// A point inside is apart from the outline but not from the area. Any code other than these two
// gives false.
bool hgPolyline2D::isApartFromPoint(const hgPoint2D& p, bool asArea) const
{
    const int l = locatePoint(p);
    if (l == hgRelApart)
        return true;
    if (l == hgRelContains)
        return !asArea;
    return false;
}

// An invalid segment or an empty polyline also gives false, so false alone does not prove contact.
bool hgPolyline2D::isApartFromSegment(const hgFixedVector2D& s, bool asArea) const
{
    if (m_segments.empty() || !s.isValid())
        return false;
    if (s.dx == 0.0 && s.dy == 0.0)
        return isApartFromPoint(s.start(), asArea);
    if (std::min(s.x1, s.x2) > maxX() || std::max(s.x1, s.x2) < minX() || std::min(s.y1, s.y2) > maxY() ||
        std::max(s.y1, s.y2) < minY())
        return true;
    // A segment wholly inside the area meets no edge and would pass the loop below as apart, so
    // its ends are located first.
    if (asArea && isClosed() && (!isApartFromPoint(s.start(), asArea) || !isApartFromPoint(s.end(), asArea)))
        return false;
    for (const hgFixedVector2D& t : m_segments)
        if (t.relationToSegment(s) != hgRelApart)
            return false;
    return true;
}

bool hgPolyline2D::isApartFromArc(const hgArc2D& arc, bool asArea) const
{
    if (m_segments.empty() || !arc.isValid())
        return false;
    if (arc.radius() == 0.0)
        return isApartFromSegment(arc.chord(), asArea);
    if (arc.minX() > maxX() || arc.maxX() < minX() || arc.minY() > maxY() || arc.maxY() < minY())
        return true;
    if (asArea && isClosed() && (!isApartFromPoint(arc.start(), asArea) || !isApartFromPoint(arc.end(), asArea)))
        return false;
    for (const hgFixedVector2D& t : m_segments)
        if (arc.relationToSegment(t) != hgRelApart)
            return false;
    return true;
}

bool hgPolyline2D::isApartFromRectangle(const hgRectangle2D& r, bool asArea) const
{
    if (m_segments.empty() || !r.isValid())
        return false;
    if (boundingBox().isDisjoint(r))
        return true;
    // One corner is enough: a rectangle partly inside the area also meets an edge, which the tests
    // below look for.
    if (asArea && isClosed() && !isApartFromPoint(r.corner(1), asArea))
        return false;
    // The ranges of a turned rectangle cover more than the rectangle itself, so a vertex within
    // them need not lie in it.
    if (!r.isAxisParallel()) {
        for (const hgFixedVector2D& t : m_segments)
            if (!r.isDisjoint(t))
                return false;
        return true;
    }
    // Zones of the vertices against the rectangle's ranges: a segment whose
    // ends lie beyond the same side cannot meet it.
    const double lx = r.minX(), hx = r.maxX(), ly = r.minY(), hy = r.maxY();
    // The borders count as within: for a range of 10 to 20, 5 gives 0, 10 and 20 give 1, and 25
    // gives 2.
    const auto zone = [](double v, double lo, double hi) { return v < lo ? 0 : v > hi ? 2 : 1; };
    int px = 0, py = 0;
    for (int k = 1; k <= numPoints(); ++k) {
        const hgPoint2D p = point(k);
        const int zx = zone(p.x, lx, hx), zy = zone(p.y, ly, hy);
        if (zx == 1 && zy == 1)
            return false;
        // Only a shared outer zone rules a segment out. Ends in zones (0, 1) and (2, 1) share just
        // the middle one, and that segment runs through the rectangle. Segment k - 2 joins points
        // k - 1 and k, so the first vertex only sets px and py.
        if (k > 1 && !((zx == px && zx != 1) || (zy == py && zy != 1)) && !r.isDisjoint(m_segments[size_t(k - 2)]))
            return false;
        px = zx;
        py = zy;
    }
    return true;
}

bool hgPolyline2D::isApartFromPolyline(const hgPolyline2D& o, bool asArea, bool otherAsArea) const
{
    if (m_segments.empty() || o.m_segments.empty())
        return false;
    const hgRectangle2D box = boundingBox(), otherBox = o.boundingBox();
    // The area flags change places together with the figures.
    if (hgLargerBox(box, otherBox))
        return o.isApartFromPolyline(*this, otherAsArea, asArea);
    if (box.isDisjoint(otherBox))
        return true;
    if (asArea && isClosed() && !isApartFromPoint(o.point(1), asArea))
        return false;
    // The loop below asks only about this figure's area, so this figure lying wholly inside the
    // other has to be caught here.
    if (otherAsArea && o.isClosed() && !o.isApartFromPoint(point(1), otherAsArea))
        return false;
    for (const hgFixedVector2D& s : o.m_segments)
        if (!isApartFromSegment(s, asArea))
            return false;
    return true;
}
