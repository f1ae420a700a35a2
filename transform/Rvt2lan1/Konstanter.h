#pragma once
// Constants that several of the transformation formulas write with the same
// digits. Where two formulas write a constant with other digits (the degrees
// per radian, the GRS80 flattening, Oslo's longitude), each keeps its own in
// its file: the results depend on those digits.
#include <cstddef>

namespace rvt {

// The central meridians of the eight NGO axes, in units of 10' from Oslo.
inline constexpr double kAkseMeridian[8] = {-28, -14, 0, 15, 37, 61, 85, 110};

// Degrees per radian: as the projection and the geographic transformation
// write it, as the common-point lists write it, and truncated as the area
// tests write it.
inline constexpr double kGraderPerRad = 57.29577951308232;
inline constexpr double kGraderPunktliste = 57.2957795131;
inline constexpr double kGraderOmraade = 57.29577951;

// Arc-seconds per radian in the transformation step and the ZOZO entries.
inline constexpr double kSekundSteg = 206264.806247;

// The meridian arc of 58 degrees on the modified Bessel ellipsoid.
inline constexpr double kNgoNord58 = 6430707.9193;

// A common-point list: records of 95 characters, ended by a first value of
// (nearly) zero.
inline constexpr std::size_t kPunktPost = 95;
inline constexpr double kPunktSlutt = 0.0010000000474974513;

} // namespace rvt
