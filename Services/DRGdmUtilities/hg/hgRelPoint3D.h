#pragma once
// A point where two figures meet, with where it lies on each: the distance
// along each figure, the number of the segment or arc of each (-1 when not
// given) and a height on each. Figure 1 is the one whose operation made it.
#include "hgPoint3D.h"

#include <cstdint>
#include <vector>

class hgFixedVector2D;
class hgArc2D;

class HG_EXPORT hgRelPoint3D {
public:
    double x = hgUndefined;
    double y = hgUndefined;
    double z1 = hgUndefined;
    double z2 = hgUndefined;
    double along1 = hgUndefined;
    double along2 = hgUndefined;
    int32_t element1 = -1;
    int32_t element2 = -1;

    hgRelPoint3D() = default;
    hgRelPoint3D(double px, double py, double pz1, double pz2, double a1, double a2, int32_t e1, int32_t e2)
        : x(px), y(py), z1(pz1), z2(pz2), along1(a1), along2(a2), element1(e1), element2(e2)
    {
    }
    hgRelPoint3D(double px, double py, double a1, double a2, int32_t e1, int32_t e2)
        : x(px), y(py), along1(a1), along2(a2), element1(e1), element2(e2)
    {
    }
    hgRelPoint3D(const hgPoint2D& p, double a1, double a2, int32_t e1, int32_t e2)
        : x(p.x), y(p.y), along1(a1), along2(a2), element1(e1), element2(e2)
    {
    }
    hgRelPoint3D(const hgPoint2D& p, const hgFixedVector2D& s1, const hgFixedVector2D& s2);
    hgRelPoint3D(const hgPoint2D& p, const hgArc2D& a1, const hgArc2D& a2, int32_t e1, int32_t e2);
    // A copy of the element of the list nearest to p (the first on a tie).
    hgRelPoint3D(const hgPoint2D& p, const std::vector<hgRelPoint3D>& list);
    hgRelPoint3D(const hgRelPoint3D&) = default;
    hgRelPoint3D& operator=(const hgRelPoint3D&) = default;
    virtual ~hgRelPoint3D();

    bool set(double px, double py, double pz1, double pz2, double a1, double a2, int32_t e1, int32_t e2);
    bool set(double px, double py, double a1, double a2, int32_t e1, int32_t e2);
    bool set(const hgPoint2D& p, double a1, double a2, int32_t e1, int32_t e2);
    bool set(const hgPoint2D& p, const hgFixedVector2D& s1, const hgFixedVector2D& s2);
    bool set(const hgPoint2D& p, const hgArc2D& a, const hgFixedVector2D& s);
    bool set(const hgPoint2D& p, const hgArc2D& a1, const hgArc2D& a2, int32_t e1, int32_t e2);
    void clear() { *this = hgRelPoint3D(); }

    bool isValid() const
    {
        return hgIsDefined(x) && hgIsDefined(y) && hgIsDefined(along1) && hgIsDefined(along2);
    }
    bool isValid3D() const { return isValid() && hgIsDefined(z1) && hgIsDefined(z2); }
    hgPoint2D point() const { return {x, y}; }
    hgPoint3D point1() const { return {x, y, z1}; }
    hgPoint3D point2() const { return {x, y, z2}; }

    // The six doubles, exactly; element numbers are not compared.
    bool operator==(const hgRelPoint3D& r) const
    {
        return x == r.x && y == r.y && z1 == r.z1 && z2 == r.z2 && along1 == r.along1 && along2 == r.along2;
    }
    bool operator!=(const hgRelPoint3D& r) const { return !(*this == r); }
    // Order along figure 1.
    bool operator<(const hgRelPoint3D& r) const { return along1 < r.along1; }
    bool operator>(const hgRelPoint3D& r) const { return along1 > r.along1; }
    // Exchanges the heights and distances of the two figures; elements stay.
    void swapFigures();

    // Candidate filters: a point becomes a record only when it lies on both figures.
    static bool onFigure(const hgPoint2D& p, const hgFixedVector2D& s);
    static bool onFigure(const hgPoint2D& p, const hgArc2D& a);
    static int fromCandidate(const hgPoint2D& p, const hgFixedVector2D& s1, const hgFixedVector2D& s2,
                             hgRelPoint3D& out);
    static int fromCandidate(const hgPoint2D& p, const hgArc2D& a, const hgFixedVector2D& s, hgRelPoint3D& out);
    static int fromCandidate(const hgPoint2D& p, const hgArc2D& a1, const hgArc2D& a2, hgRelPoint3D& out);
    static int fromCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const hgFixedVector2D& s1,
                              const hgFixedVector2D& s2, hgRelPoint3D& out1, hgRelPoint3D& out2);
    static int fromCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const hgArc2D& a, const hgFixedVector2D& s,
                              hgRelPoint3D& out1, hgRelPoint3D& out2);
    static int fromCandidates(const hgPoint2D& p1, const hgPoint2D& p2, const hgArc2D& a1, const hgArc2D& a2,
                              hgRelPoint3D& out1, hgRelPoint3D& out2);
};
