#include "PV_Sortering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pruvik {

namespace {

constexpr unsigned BITER = 11;
constexpr size_t BOKSER = size_t{1} << BITER;

// The counts of every digit in one pass, the number of digits known to the
// compiler so that the loop over them unrolls.
template <size_t S>
void tell(const std::vector<uint64_t>& nokler, size_t* antall, const std::array<unsigned, 6>& skift) {
    for (const uint64_t n : nokler)
        for (size_t s = 0; s < S; ++s)
            ++antall[s * BOKSER + ((n >> skift[s]) & (BOKSER - 1))];
}

} // namespace

void qc_sorterNokler(std::vector<uint64_t>& nokler) {
    // Below this a comparison sort is as quick as the counting passes.
    constexpr size_t SMAA = 256;
    if (nokler.size() < SMAA) {
        std::sort(nokler.begin(), nokler.end());
        return;
    }
    // The bits that differ anywhere: the digits need only cover those (the
    // high bits of small numbers are alike). Keys filed group after group
    // with the group's number below are in the order of their low halves
    // already: the stable passes over the high half alone then sort them
    // whole.
    const uint64_t forste = nokler.front();
    uint64_t ulik = 0;
    bool lavStiger = true;
    uint32_t forrige = 0;
    for (const uint64_t n : nokler) {
        ulik |= n ^ forste;
        lavStiger &= static_cast<uint32_t>(n) >= forrige;
        forrige = static_cast<uint32_t>(n);
    }
    if (lavStiger)
        ulik &= ~uint64_t{0xFFFFFFFF};
    // Digits of 11 bits, each from a bit that differs: two of them cover a
    // group number, three a hash.
    std::array<unsigned, 6> skift{};
    size_t antallSiffer = 0;
    for (uint64_t rest = ulik; rest != 0;) {
        const auto b = static_cast<unsigned>(std::countr_zero(rest));
        skift[antallSiffer++] = b;
        rest = b + BITER >= 64 ? 0 : rest & (~uint64_t{0} << (b + BITER));
    }
    if (antallSiffer == 0)
        return;   // all alike, or in order already
    std::vector<size_t> antall(antallSiffer * BOKSER, 0);
    switch (antallSiffer) {
    case 1: tell<1>(nokler, antall.data(), skift); break;
    case 2: tell<2>(nokler, antall.data(), skift); break;
    case 3: tell<3>(nokler, antall.data(), skift); break;
    case 4: tell<4>(nokler, antall.data(), skift); break;
    case 5: tell<5>(nokler, antall.data(), skift); break;
    default: tell<6>(nokler, antall.data(), skift); break;
    }
    std::vector<uint64_t> hjelp(nokler.size());
    std::vector<uint64_t>* fra = &nokler;
    std::vector<uint64_t>* til = &hjelp;
    for (size_t s = 0; s < antallSiffer; ++s) {
        size_t* a = antall.data() + s * BOKSER;
        size_t sum = 0;
        for (size_t i = 0; i < BOKSER; ++i) {
            const size_t n = a[i];
            a[i] = sum;
            sum += n;
        }
        // Stable by position: each pass keeps the order of the ones before.
        const unsigned sk = skift[s];
        uint64_t* const ut = til->data();
        for (const uint64_t n : *fra)
            ut[a[(n >> sk) & (BOKSER - 1)]++] = n;
        std::swap(fra, til);
    }
    if (fra != &nokler)
        nokler.swap(*fra);
}

} // namespace pruvik
