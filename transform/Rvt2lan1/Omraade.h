#pragma once
// Whether a geographic position lies in the regions that choose common points
// and methods: a coarse box, a refined five-sided boundary and three regions
// with their own common-point class. Latitude and longitude in radians.
#include <cstdint>
#include <span>

namespace rvt {

// 1 inside the box 55 < B < 75, -5 < L <= 40 degrees, else -1.
int32_t FinOmrIntern(double lat, double lon);

// The refined boundary (closed: the last vertex repeats the first).
inline constexpr int32_t kFinomr2Hjorner = 6;
void finomr2Hjorner(std::span<double, 6> lat, std::span<double, 6> lon);
// 1 inside the refined boundary, -1 outside.
int32_t finomr2Side(double lat, double lon);

// A closed outline (last vertex repeats the first) in degrees with the extent
// that serves as the bounding test.
struct Omriss {
    std::span<const float> bredde;
    std::span<const float> lengde;
    double breddeMin, breddeMaks, lengdeMin, lengdeMaks;
};
// k inside, -k outside, by counting the edges crossed west of the position.
int32_t kryssRegel(const Omriss& omriss, int32_t k, double lat, double lon);

int32_t OmrTest2(double lat, double lon);
int32_t OmrTest3(double lat, double lon);
int32_t OmrTest4(double lat, double lon);

// The outlines of the three regions (OmrGrenser.cpp).
const Omriss& omrGrense(int32_t region);

} // namespace rvt
