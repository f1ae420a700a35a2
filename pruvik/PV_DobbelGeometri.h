#pragma once
// The passes of the object stage over the whole base: the marking of line
// groups that no surface uses as boundary, and the double-geometry check.
#include <cstdint>

namespace pruvik {

// 0, or -1 at a stop.
int16_t qc_merkAvgrensning();
// Whether a group (by its number in the base) was marked as unused boundary.
bool qc_avgrensningMerket(int32_t gruppenr);
int16_t qc_dobbelGeometri(double toleranse, bool brukObjekttype);
void nullstillDobbelGeometri();
// Off: every line is compared with every line whose box it meets, as the
// tests compare the filtered check against.
void qc_settSegmentfilter(bool paa);

} // namespace pruvik
