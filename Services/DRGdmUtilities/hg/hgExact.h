#pragma once
// Exact decisions for the figures: orientation tests whose sign is always
// right, so that points exactly on a line or segment are found as such.
// Internal to the geometry library.
//
// The sign is the exact one for every finite input, also near the ends of the
// number range; a value that lies beyond the range is infinite, and one that
// lies below the smallest double is that double with the exact sign (never a
// zero that is none). Callers that need the value of such a one find it in
// proportion.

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

// The same four with the two factors scaled by powers of two first, and the
// value so too: for orient, b - a by 2^-e1 and c - a by 2^-e2; for side, d by
// 2^-e1 and q - p by 2^-e2. Where a value lies beyond the number range these
// give it in proportion, the same to the last bit as the value of a figure
// scaled alike.
double orient(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2);
double orientPrecise(double ax, double ay, double bx, double by, double cx, double cy, int e1, int e2);
double side(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2);
double sidePrecise(double px, double py, double dx, double dy, double qx, double qy, int e1, int e2);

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
