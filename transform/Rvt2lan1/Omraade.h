#pragma once
// Whether a geographic position lies in the regions that choose common points
// and methods: a coarse box, a refined five-sided boundary and three regions
// with their own common-point class. Latitude and longitude in radians.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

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

// The outlines of the three regions, read from a text file that comes with
// the common-point data ("lan1_omrgrenser.txt"):
//
//   OMRADE 2 1182          region (2 to 4) and its number of vertices
//   63.18122482 8.76577663 latitude and longitude in degrees, one vertex a line
//   ...
//
// Blank lines and lines that begin with '#' are skipped. Each outline is
// closed (its last vertex repeats the first), has at least 4 vertices and lies
// within the region's fixed extent.
class OmrGrenser {
public:
    enum class Status { IkkeLest, Lest, Mangler, Ugyldig };

    // Reads the file; every region it does not hold stays unknown.
    Status les(const std::filesystem::path& fil);
    void glem() { *this = OmrGrenser(); }
    Status status() const { return status_; }
    // The outline of region 2, 3 or 4, when it was read.
    std::optional<Omriss> omriss(int32_t region) const;

private:
    Status status_ = Status::IkkeLest;
    std::array<std::vector<float>, 3> bredde_, lengde_;
};

inline constexpr const char* kOmrGrenserFil = "lan1_omrgrenser.txt";

// k inside region k (2 to 4), -k outside; 0 when the position lies within
// the region's extent while its outline is unknown.
int32_t OmrTest2(const OmrGrenser& g, double lat, double lon);
int32_t OmrTest3(const OmrGrenser& g, double lat, double lon);
int32_t OmrTest4(const OmrGrenser& g, double lat, double lon);

} // namespace rvt
