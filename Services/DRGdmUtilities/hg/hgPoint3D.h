#pragma once
// A plan point with a height.
#include "hgPoint2D.h"

class hgVector3D;

class HG_EXPORT hgPoint3D : public hgPoint2D {
public:
    double z = hgUndefined;

    hgPoint3D() = default;
    hgPoint3D(double px, double py, double pz) : hgPoint2D(px, py), z(pz) {}
    hgPoint3D(const hgPoint2D& p, double pz) : hgPoint2D(p.x, p.y), z(pz) {}
    explicit hgPoint3D(const hgPoint2D& p) : hgPoint2D(p.x, p.y) {}
    hgPoint3D(const hgPoint3D&) = default;
    hgPoint3D& operator=(const hgPoint3D&) = default;
    ~hgPoint3D() override;

    hgPoint2D point2D() const { return {x, y}; }
    void clear() { x = y = z = hgUndefined; }
    bool set(double px, double py, double pz);
    bool set(const hgPoint2D& p, double pz) { return set(p.x, p.y, pz); }
    // Takes the plan position only; the height becomes undefined (so false).
    bool set(const hgPoint2D& p);

    bool isDefined() const { return hgIsDefined(x) && hgIsDefined(y) && hgIsDefined(z); }
    bool isDefined2D() const { return hgIsDefined(x) && hgIsDefined(y); }

    bool operator==(const hgPoint3D& q) const { return x == q.x && y == q.y && z == q.z; }
    bool operator!=(const hgPoint3D& q) const { return !(*this == q); }
    hgPoint3D operator+(const hgVector3D& v) const;
    hgPoint3D operator-(const hgVector3D& v) const;

    double distance(const hgPoint3D& q) const;
    // Angle between the direction to q and the +z axis, [0, pi].
    double zenithAngle(const hgPoint3D& q) const;
};

// Free measures over doubles; they do not test for the undefined value.
HG_EXPORT double hgLength3D(double dx, double dy, double dz);
HG_EXPORT double hgDistance3D(double x1, double y1, double z1, double x2, double y2, double z2);
HG_EXPORT double hgDistance3D(const hgPoint3D& p, const hgPoint3D& q);
// Rise over plan run; undefined for a run of exactly 0.
HG_EXPORT double hgSlope(double run, double rise);
HG_EXPORT double hgSlope(double dx, double dy, double dz);
HG_EXPORT double hgSlope(double x1, double y1, double z1, double x2, double y2, double z2);
HG_EXPORT double hgSlope(const hgPoint3D& p, const hgPoint3D& q);
HG_EXPORT double hgZenithAngle(double length, double dz);
HG_EXPORT double hgZenithAngle(double dx, double dy, double dz);
HG_EXPORT double hgZenithAngle(double x1, double y1, double z1, double x2, double y2, double z2);
HG_EXPORT double hgZenithAngle(const hgPoint3D& p, const hgPoint3D& q);
