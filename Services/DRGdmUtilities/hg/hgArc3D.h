#pragma once
// A plan arc whose height changes linearly with the plan length travelled
// along it: a piece of a helix about a vertical axis, or a sloping straight
// segment when the radius is 0. Every plan operation of the arc remains.
#include "hgArc2D.h"
#include "hgPoint3D.h"

class hgFixedVector3D;

class HG_EXPORT hgArc3D : public hgArc2D {
public:
    hgArc3D() = default;
    hgArc3D(double x1, double y1, double z1, double x2, double y2, double z2, double radius, bool counterClockwise,
            bool large)
    {
        set(x1, y1, z1, x2, y2, z2, radius, counterClockwise, large);
    }
    hgArc3D(const hgPoint3D& start, const hgPoint3D& end, double radius, bool counterClockwise, bool large)
    {
        set(start, end, radius, counterClockwise, large);
    }
    // The straight arc from start to end.
    hgArc3D(const hgPoint3D& start, const hgPoint3D& end) { set(start, end); }
    // The plan arc's ends, radius and flags with the given heights; the
    // centre is computed anew.
    hgArc3D(const hgArc2D& plan, double z1, double z2) { set(plan, z1, z2); }
    hgArc3D(const hgArc3D&) = default;
    hgArc3D& operator=(const hgArc3D&) = default;
    ~hgArc3D() override;

    bool set(double x1, double y1, double z1, double x2, double y2, double z2, double radius, bool counterClockwise,
             bool large);
    bool set(const hgPoint3D& start, const hgPoint3D& end, double radius, bool counterClockwise, bool large);
    bool set(const hgPoint3D& start, const hgPoint3D& end);
    bool set(const hgArc2D& plan, double z1, double z2);
    void clear() { *this = hgArc3D(); }

    double startHeight() const { return m_z1; }
    double endHeight() const { return m_z2; }
    hgPoint3D startPoint3D() const { return {start(), m_z1}; }
    hgPoint3D endPoint3D() const { return {end(), m_z2}; }
    hgPoint3D midPoint3D() const;
    bool isClosed3D() const;
    // Centre, ends with heights, radius and direction, exactly.
    bool operator==(const hgArc3D& a) const;
    bool operator!=(const hgArc3D& a) const { return !(*this == a); }
    hgFixedVector3D chord3D() const;
    double minZ() const;
    double maxZ() const;
    // Undefined beyond the number range.
    double heightDifference() const;
    double length3D() const;
    // Rise over plan length.
    double slope() const;
    double zenithAngle() const;
    // The plan foot point of p with the height at its length along the arc
    // (extrapolated before the start and beyond the end).
    hgPoint3D footPoint3D(const hgPoint2D& p) const;
    // The point at length s, measured in plan or, with spatial, in space.
    hgPoint3D pointAtLength3D(double s, bool spatial) const;
    hgPoint3D pointAtOffset3D(double s, double d) const;
    hgArc3D reversed3D() const;
    hgArc3D subArc3D(double a, double b, bool spatial) const;

private:
    // Height at a plan length along the arc; an arc of plan length 0 (a
    // vertical segment) keeps its start height.
    double heightAt(double planLength) const;
    // The plan length of a length s in space, len the plan length of the arc.
    double planLengthOf(double s, double len) const;
    bool heightsDefined() const { return hgIsDefined(m_z1) && hgIsDefined(m_z2); }

    double m_z1 = hgUndefined;
    double m_z2 = hgUndefined;
};
