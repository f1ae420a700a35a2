#pragma once
// Computed meeting points of two figures carry rounding; points already
// known to lie on both (an end point exactly on a line, or one that the
// circle itself places on its line) take the place of the computed point
// nearest to them, so that relations and intersections agree. Internal.
#include "hgPoint2D.h"

// n computed points in p1, p2 (n <= 0 for none); returns the new count.
int hgPutKnownPoints(int n, hgPoint2D& p1, hgPoint2D& p2, const hgPoint2D* known, int count);
