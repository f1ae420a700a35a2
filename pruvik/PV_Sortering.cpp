#include "PV_Sortering.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace pruvik {

void qc_sorterNokler(std::vector<uint64_t>& nokler) {
    // Below this a comparison sort is as quick as the counting passes.
    constexpr size_t SMAA = 256;
    if (nokler.size() < SMAA) {
        std::sort(nokler.begin(), nokler.end());
        return;
    }
    // The counts of every byte position at once; a position whose bytes are
    // all alike (the high bytes of small numbers) needs no pass.
    std::array<std::array<size_t, 256>, 8> antall{};
    // Keys filed group after group with the group's number below are in the
    // order of their low halves already: the stable passes over the high
    // half alone then sort them whole.
    bool lavStiger = true;
    uint32_t forrige = 0;
    for (const uint64_t n : nokler) {
        for (size_t b = 0; b < 8; ++b)
            ++antall[b][(n >> (8 * b)) & 0xFF];
        lavStiger &= static_cast<uint32_t>(n) >= forrige;
        forrige = static_cast<uint32_t>(n);
    }
    std::vector<uint64_t> hjelp(nokler.size());
    std::vector<uint64_t>* fra = &nokler;
    std::vector<uint64_t>* til = &hjelp;
    for (size_t b = lavStiger ? 4 : 0; b < 8; ++b) {
        auto& a = antall[b];
        if (std::any_of(a.begin(), a.end(), [&](size_t v) { return v == nokler.size(); }))
            continue;
        size_t sum = 0;
        for (auto& v : a) {
            const size_t n = v;
            v = sum;
            sum += n;
        }
        // Stable by position: each pass keeps the order of the ones before.
        for (const uint64_t n : *fra)
            (*til)[a[(n >> (8 * b)) & 0xFF]++] = n;
        std::swap(fra, til);
    }
    if (fra != &nokler)
        nokler.swap(*fra);
}

} // namespace pruvik
