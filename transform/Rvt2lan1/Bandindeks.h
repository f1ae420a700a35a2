#pragma once
// The indices of a column in bands of consecutive indices, each band ordered
// by the column's values: the indices of a window whose value lies between two
// bounds are found without looking at the others.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rvt {

class Bandindeks {
public:
    void bygg(std::span<const double> verdier);
    // Appends every index i from `fra` to `til` (both included) whose value
    // v has lo < v < hi, in ascending order.
    void finn(std::size_t fra, std::size_t til, double lo, double hi, std::vector<std::size_t>& ut) const;

private:
    static constexpr std::size_t kBand = 256;
    std::vector<double> verdi_;       // band by band, ascending
    std::vector<uint32_t> indeks_;    // the index of each
    std::vector<std::size_t> start_;  // where each band begins, and the end
};

} // namespace rvt
