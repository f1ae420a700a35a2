#pragma once
// Sorting of many 64-bit keys by their bytes: the cell and pair lists of the
// double-geometry check hold a million keys, where a comparison sort spends
// most of the check's time.
#include <cstdint>
#include <vector>

namespace pruvik {

// The keys in ascending order, as std::sort leaves them.
void qc_sorterNokler(std::vector<uint64_t>& nokler);

} // namespace pruvik
