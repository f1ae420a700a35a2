#pragma once
// The units in which the file base stores a point cloud's coordinates.
#include "CLasLeser.h"

// The base writes a coordinate as a whole number of units and reads it back
// as a double: exact only up to 2^53 units.
inline constexpr double LAS_MAKS_ENHETER = 9007199254740992.0;

struct LasEnhetValg {
    double enhet = 0.0;
    // How far rounding to the unit may move a coordinate, in the units of
    // the coordinate (degrees or metres); 0 when no point moves.
    double flytt = 0.0;
    // The largest coordinate the file can give (any raw value counts, not
    // only the header's extent, which may lie), with the origin.
    double storst = 0.0;
    // False: no unit the head can write holds that coordinate.
    bool holdes = true;
};

struct LasEnheter {
    LasEnhetValg plan;  // ENHET, north and east
    LasEnhetValg hoyde; // ENHET-H
};

// The units for a cloud with header `h` in a system whose unit is `enhet`.
// Each is the coarsest unit, no coarser than `enhet`, that the head writes
// and reads back as it is, of which the scales and offsets of its axes are
// whole numbers (the points then lie on it and none moves) and in which the
// base holds the largest coordinate the file can give. The heights take the
// plane unit where it does that for them, else are sought below the coarser
// of the two. Where no such unit holds the coordinates, the finest coarser
// one that does; else the finest power of ten that holds them, rounded to.
LasEnheter LasEnhet(const LasHode& h, double enhet, double origoNord, double origoOst);
