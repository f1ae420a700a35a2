#pragma once
// What every hg figure shares: the undefined value, the constants, and the
// location, relation and shared-end-point codes.
#include "hg_export.h"

#include <cmath>

// Marks every undefined coordinate, length, angle and radius.
inline constexpr double hgUndefined = -9e99;
inline constexpr double hgTwoPi = 6.283185307179586;
inline constexpr double hgPi = 3.141592653589793;
inline constexpr double hgHalfPi = 1.5707963267948966;
inline constexpr double hgMaxDouble = 1.7976931348623157e308;

inline constexpr bool hgIsDefined(double v) { return v != hgUndefined; }

// The smallest positive normal double.
inline constexpr double hgMinNormal = 2.2250738585072014e-308;

// Length of (dx, dy) whose sum of squares is no normal number: the root of
// the components scaled by a power of two near 1, scaled back.
[[gnu::cold]] HG_EXPORT double hgLengthInProportion(double dx, double dy);

// Length of (dx, dy): the plain root of the sum of squares where that sum is
// a normal number, as for every map coordinate; where the squares overflow or
// lose their digits below the normal numbers, in proportion (the length of
// the same vector at map scale scaled alike, to the last bit).
inline double hgLength(double dx, double dy)
{
    const double s = dx * dx + dy * dy;
    if (s >= hgMinNormal && s <= hgMaxDouble)
        return std::sqrt(s);
    return hgLengthInProportion(dx, dy);
}

// Where a point's projection falls along a directed curve of finite length.
inline constexpr int hgLocInvalid = 100;
inline constexpr int hgLocBeforeStart = 101;
inline constexpr int hgLocAtStart = 102;
inline constexpr int hgLocInterior = 103;
inline constexpr int hgLocAtEnd = 104;
inline constexpr int hgLocBeyondEnd = 105;

// How figure A (whose operation is called) relates to figure B.
inline constexpr int hgRelUndetermined = -2;
inline constexpr int hgRelInvalid = -1;
inline constexpr int hgRelEqual = 0;
inline constexpr int hgRelContains = 1;
inline constexpr int hgRelApart = 2;
inline constexpr int hgRelCrossing = 3;
inline constexpr int hgRelOverlap = 4;
inline constexpr int hgRelOn = 5;
inline constexpr int hgRelContainsTouching = 6;
inline constexpr int hgRelTouching = 7;
inline constexpr int hgRelInside = 8;
inline constexpr int hgRelInsideTouching = 9;

// Which end points two directed curves share; the first match wins.
inline constexpr int hgEndsNone = 0;
inline constexpr int hgEndsStartStart = 1;
inline constexpr int hgEndsStartEnd = 2;
inline constexpr int hgEndsEndStart = 3;
inline constexpr int hgEndsEndEnd = 4;

// Modes of hgArc2D::densify.
inline constexpr int hgDensifyByLength = 2;
inline constexpr int hgDensifyByDeviation = 3;

// True for the codes at which the two figures have a common point.
inline constexpr bool hgRelationMeets(int code)
{
    return code >= 0 && code <= 9 && ((0x2F9 >> code) & 1) != 0;
}

// The other operand's view of a containment relation: contains and inside
// (1 <-> 8), with or without touching (6 <-> 9).
inline constexpr int hgConverseRelation(int code)
{
    switch (code) {
    case hgRelInside:
        return hgRelContains;
    case hgRelContains:
        return hgRelInside;
    case hgRelInsideTouching:
        return hgRelContainsTouching;
    case hgRelContainsTouching:
        return hgRelInsideTouching;
    default:
        return code;
    }
}
