#pragma once
// A free plan vector: a displacement without position.
#include "hgPoint2D.h"

class HG_EXPORT hgVector2D {
public:
    double dx = hgUndefined;
    double dy = hgUndefined;

    hgVector2D() = default;
    // Polar form: length and direction angle.
    hgVector2D(double length, double angle);
    // to - from, without testing the points.
    hgVector2D(const hgPoint2D& from, const hgPoint2D& to) : dx(to.x - from.x), dy(to.y - from.y) {}
    hgVector2D(const hgVector2D&) = default;
    hgVector2D& operator=(const hgVector2D&) = default;
    virtual ~hgVector2D();

    // The components themselves (the two-double constructor is the polar one).
    static hgVector2D of(double dx, double dy);

    bool set(double x, double y);
    bool setPolar(double length, double angle);
    bool set(const hgPoint2D& from, const hgPoint2D& to);
    void clear() { dx = dy = hgUndefined; }

    bool isDefined() const { return hgIsDefined(dx) && hgIsDefined(dy); }
    bool isZero() const { return dx == 0.0 && dy == 0.0; }

    bool operator==(const hgVector2D& v) const { return dx == v.dx && dy == v.dy; }
    bool operator!=(const hgVector2D& v) const { return !(*this == v); }
    // Compare lengths; an undefined vector counts as the smallest.
    bool operator<(const hgVector2D& v) const { return sizeKey() < v.sizeKey(); }
    bool operator>(const hgVector2D& v) const { return sizeKey() > v.sizeKey(); }

    double length() const;
    // Undefined beyond the number range.
    double squaredLength() const;
    double angle() const;

    hgVector2D operator+(const hgVector2D& v) const;
    hgVector2D operator-(const hgVector2D& v) const;
    hgVector2D operator-() const;
    hgVector2D operator*(double f) const;
    double dot(const hgVector2D& v) const;
    // dx * v.dy - dy * v.dx; positive when v turns counter-clockwise.
    double cross(const hgVector2D& v) const;

    hgVector2D scaledTo(double length) const;
    hgVector2D projectionOf(const hgVector2D& v) const;
    hgVector2D rejectionOf(const hgVector2D& v) const;
    double scalarProjectionOf(const hgVector2D& v) const;
    // Angle between the two vectors, [0, pi].
    double angleTo(const hgVector2D& v) const;
    hgVector2D mean(const hgVector2D& v) const;
    // Turned a quarter turn counter-clockwise.
    hgVector2D perpendicular() const;
    hgVector2D rotated(double angle) const;

private:
    // The plain square of the length, for comparisons (infinite beyond the
    // number range); -9e99 for an undefined vector.
    double sizeKey() const;
};
