/*
 * Adds a vertical component to the plan vector and redefines its tests, setters and arithmetic for
 * three components. The redefined methods hide those of hgVector2D and are not virtual, so a call
 * through a base reference works on dx and dy alone. The inherited operators < and > likewise
 * compare plan lengths and ignore dz.
 */
#pragma once
// A plan vector with a vertical component.
#include "hgPoint3D.h"
#include "hgVector2D.h"

class HG_EXPORT hgVector3D : public hgVector2D {
public:
    double dz = hgUndefined;

    hgVector3D() = default;
    // dx and dy belong to the base and are assigned in the body, since hgVector2D(x, y) would read
    // them as length and angle.
    hgVector3D(double x, double y, double z) : dz(z) { dx = x, dy = y; }
    // to - from, without testing the points.
    hgVector3D(const hgPoint3D& from, const hgPoint3D& to) : dz(to.z - from.z)
    {
        dx = to.x - from.x;
        dy = to.y - from.y;
    }
    hgVector3D(const hgVector2D& v, double z) : hgVector2D(v), dz(z) {}
    // Leaves dz undefined, so isDefined is false.
    explicit hgVector3D(const hgVector2D& v) : hgVector2D(v) {}
    hgVector3D(const hgVector3D&) = default;
    hgVector3D& operator=(const hgVector3D&) = default;
    ~hgVector3D() override;

    // The base version would leave dz standing.
    void clear() { dx = dy = dz = hgUndefined; }
    bool set(double x, double y, double z);
    bool set(const hgVector2D& v, double z) { return set(v.dx, v.dy, z); }
    bool set(const hgPoint3D& from, const hgPoint3D& to);
    // Takes the plan components only; dz becomes undefined (so false).
    bool set(const hgVector2D& v);

    bool isDefined() const { return hgIsDefined(dx) && hgIsDefined(dy) && hgIsDefined(dz); }
    bool isDefined2D() const { return hgIsDefined(dx) && hgIsDefined(dy); }
    bool isZero() const { return dx == 0.0 && dy == 0.0 && dz == 0.0; }

    // Compares exactly and without testing for undefined values, so two cleared vectors are equal.
    bool operator==(const hgVector3D& v) const { return dx == v.dx && dy == v.dy && dz == v.dz; }
    bool operator!=(const hgVector3D& v) const { return !(*this == v); }
    hgVector3D operator+(const hgVector3D& v) const;
    hgVector3D operator-(const hgVector3D& v) const;
    hgVector3D operator-() const;
    hgVector3D operator*(double f) const;
    double dot(const hgVector3D& v) const;
    hgVector3D cross(const hgVector3D& v) const;

    double length() const;
    double squaredLength() const;
    double slope() const;
    double zenithAngle() const;
    hgVector3D scaledTo(double length) const;
    hgVector3D projectionOf(const hgVector3D& v) const;
    hgVector3D rejectionOf(const hgVector3D& v) const;
    double scalarProjectionOf(const hgVector3D& v) const;
    double angleTo(const hgVector3D& v) const;
    hgVector3D mean(const hgVector3D& v) const;
};
