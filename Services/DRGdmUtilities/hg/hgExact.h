#pragma once
// Exact decisions for the figures: orientation tests whose sign is always
// right, so that points exactly on a line or segment are found as such.
// Internal to the geometry library.

namespace hgExact {

// (bx - ax)(cy - ay) - (by - ay)(cx - ax): twice the signed area of the
// triangle a, b, c. The sign is exact; the value is accurate to rounding.
double orient(double ax, double ay, double bx, double by, double cx, double cy);

// The same, with the value accurate to a unit in the last place even where
// the two products nearly cancel (for points computed from it).
double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy);

// dx (qy - py) - dy (qx - px): the side of q against the line through p with
// direction (dx, dy), positive on the left. Exact sign, accurate value.
double side(double px, double py, double dx, double dy, double qx, double qy);

// The same, accurate to a unit in the last place.
double sidePrecise(double px, double py, double dx, double dy, double qx, double qy);

// a b - c d with exact sign and accurate value.
double diffOfProducts(double a, double b, double c, double d);

// The coordinate where a function that is oa at a and ob at b (linear in
// between) is zero: (oa b - ob a) / (oa - ob), in double-double, and kept
// between a and b. oa and ob must differ.
double zeroBetween(double oa, double ob, double a, double b);

} // namespace hgExact

namespace hgExact {

// (ax - bx)(cx - bx) + (ay - by)(cy - by): the dot product of a - b and
// c - b, positive when the angle at b is acute. Exact sign, accurate value.
double dotAt(double ax, double ay, double bx, double by, double cx, double cy);

} // namespace hgExact
