/*
 * Turns candidate points into records of where two figures meet. A candidate must pass onFigure()
 * for both figures before set() measures its distance along each; fromCandidates() does this for
 * two points and orders the results along figure 1. The return value counts the accepted points,
 * and outputs beyond it are left as they were.
 */
#include "hgRelPoint3D.h"

#include "hgArc2D.h"
#include "hgFixedVector2D.h"

#include <cmath>
#include <utility>

namespace {

// Two candidates filtered the same way for every pair of figures.
template <class F, class G>
int twoCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const F& f, const G& g, hgRelPoint3D& out1,
                  hgRelPoint3D& out2)
{
    // Collected in locals first, because the order of the outputs is known only after both
    // candidates are tested. Distances 7 and 2 along figure 1 come out as 2, then 7.
    hgRelPoint3D r1, r2;
    const int n1 = hgRelPoint3D::fromCandidate(p1, f, g, r1);
    const int n2 = hgRelPoint3D::fromCandidate(p2, f, g, r2);
    const int n = n1 + n2;
    if (n == 1) {
        // A single hit is put in out1, whichever candidate it came from.
        out1 = n1 ? r1 : r2;
    } else if (n == 2) {
        if (r1.along1 == r2.along1) {
            // Two points at one distance along a figure are one point.
            out1 = r2;
            // Both outputs hold the same record here, and the returned count remains 2.
            out2 = r2;
        } else if (r1.along1 < r2.along1) {
            out1 = r1;
            out2 = r2;
        } else {
            out1 = r2;
            out2 = r1;
        }
    }
    return n;
}

} // namespace

hgRelPoint3D::~hgRelPoint3D() = default;

hgRelPoint3D::hgRelPoint3D(const hgPoint2D& p, const hgFixedVector2D& s1, const hgFixedVector2D& s2)
    : x(p.x), y(p.y), along1(s1.distanceAlong(p)), along2(s2.distanceAlong(p))
{
}

hgRelPoint3D::hgRelPoint3D(const hgPoint2D& p, const hgArc2D& a1, const hgArc2D& a2, int32_t e1, int32_t e2)
    : x(p.x), y(p.y), along1(a1.distanceAlong(p)), along2(a2.distanceAlong(p)), element1(e1), element2(e2)
{
}

// An empty list leaves the default record, with undefined coordinates and element numbers of -1.
hgRelPoint3D::hgRelPoint3D(const hgPoint2D& p, const std::vector<hgRelPoint3D>& list)
{
    double best = hgMaxDouble;
    for (const hgRelPoint3D& e : list) {
        const double d = (p.isDefined() && hgIsDefined(e.x) && hgIsDefined(e.y)) ? hgLength(e.x - p.x, e.y - p.y)
                                                                                : hgUndefined;
        // Copies the whole record, so its distances, heights and element numbers come along and p
        // itself is not stored.
        if (best > d) {
            *this = e;
            best = d;
        }
    }
}

// Like the other set() forms it reports true without checking the values; isValid() tells whether
// they are usable.
bool hgRelPoint3D::set(double px, double py, double pz1, double pz2, double a1, double a2, int32_t e1, int32_t e2)
{
    *this = hgRelPoint3D(px, py, pz1, pz2, a1, a2, e1, e2);
    return true;
}

// Replaces the whole record, so heights from an earlier use become undefined again.
bool hgRelPoint3D::set(double px, double py, double a1, double a2, int32_t e1, int32_t e2)
{
    *this = hgRelPoint3D(px, py, a1, a2, e1, e2);
    return true;
}

bool hgRelPoint3D::set(const hgPoint2D& p, double a1, double a2, int32_t e1, int32_t e2)
{
    *this = hgRelPoint3D(p, a1, a2, e1, e2);
    return true;
}

bool hgRelPoint3D::set(const hgPoint2D& p, const hgFixedVector2D& s1, const hgFixedVector2D& s2)
{
    *this = hgRelPoint3D(p, s1, s2);
    return true;
}

bool hgRelPoint3D::set(const hgPoint2D& p, const hgArc2D& a, const hgFixedVector2D& s)
{
    *this = hgRelPoint3D(p, a.distanceAlong(p), s.distanceAlong(p), -1, -1);
    return true;
}

bool hgRelPoint3D::set(const hgPoint2D& p, const hgArc2D& a1, const hgArc2D& a2, int32_t e1, int32_t e2)
{
    *this = hgRelPoint3D(p, a1, a2, e1, e2);
    return true;
}

// Afterwards < and > compare along the former figure 2, so a list sorted before needs sorting
// again.
void hgRelPoint3D::swapFigures()
{
    std::swap(z1, z2);
    std::swap(along1, along2);
}

// isOn() is asked only for a defined point and a valid figure.
bool hgRelPoint3D::onFigure(const hgPoint2D& p, const hgFixedVector2D& s)
{
    return p.isDefined() && s.isValid() && s.isOn(p);
}

bool hgRelPoint3D::onFigure(const hgPoint2D& p, const hgArc2D& a)
{
    return p.isDefined() && a.isValid() && a.isOn(p);
}

// Returns 1 when the point is accepted and 0 otherwise; out is written only on 1.
int hgRelPoint3D::fromCandidate(const hgPoint2D& p, const hgFixedVector2D& s1, const hgFixedVector2D& s2,
                                hgRelPoint3D& out)
{
    if (!onFigure(p, s1) || !onFigure(p, s2))
        return 0;
    out.set(p, s1, s2);
    return 1;
}

// The arc is figure 1 here, so along1 is measured on it. swapFigures() exchanges the distances for
// a caller that needs the segment first.
int hgRelPoint3D::fromCandidate(const hgPoint2D& p, const hgArc2D& a, const hgFixedVector2D& s, hgRelPoint3D& out)
{
    if (!onFigure(p, a) || !onFigure(p, s))
        return 0;
    out.set(p, a, s);
    return 1;
}

int hgRelPoint3D::fromCandidate(const hgPoint2D& p, const hgArc2D& a1, const hgArc2D& a2, hgRelPoint3D& out)
{
    if (!onFigure(p, a1) || !onFigure(p, a2))
        return 0;
    out.set(p, a1, a2, -1, -1);
    return 1;
}

int hgRelPoint3D::fromCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const hgFixedVector2D& s1,
                                 const hgFixedVector2D& s2, hgRelPoint3D& out1, hgRelPoint3D& out2)
{
    return twoCandidates(p1, p2, s1, s2, out1, out2);
}

// Ordered by distance along the arc, not along the segment.
int hgRelPoint3D::fromCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const hgArc2D& a, const hgFixedVector2D& s,
                                 hgRelPoint3D& out1, hgRelPoint3D& out2)
{
    return twoCandidates(p1, p2, a, s, out1, out2);
}

int hgRelPoint3D::fromCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const hgArc2D& a1, const hgArc2D& a2,
                                 hgRelPoint3D& out1, hgRelPoint3D& out2)
{
    return twoCandidates(p1, p2, a1, a2, out1, out2);
}
