/*
 * Sets the range of the corrections and makes the models that Dekomprimer picks by bit length.
 */
#include "LazHeltall.h"

#include <limits>

namespace laz {

HeltallModeller::HeltallModeller(uint32_t bits, uint32_t kontekster, uint32_t bitsHoy_) : bitsHoy(bitsHoy_)
{
    if (bits > 0 && bits < 32) {
        korrBits = bits;
        korrOmfang = 1u << bits;
        // 16 bits give -32768 to 32767.
        korrMin = -static_cast<int32_t>(korrOmfang / 2);
        korrMaks = static_cast<int32_t>(static_cast<int64_t>(korrMin) + korrOmfang - 1);
    } else {
        korrBits = 32;
        // With 0, the folding in Dekomprimer changes nothing and values wrap modulo 2^32.
        korrOmfang = 0;
        korrMin = std::numeric_limits<int32_t>::min();
        korrMaks = std::numeric_limits<int32_t>::max();
    }
    lengder.reserve(kontekster);
    for (uint32_t i = 0; i < kontekster; ++i)
        lengder.emplace_back(korrBits + 1);
    korreksjoner.reserve(korrBits);
    // Beyond bitsHoy a model codes only the top bitsHoy bits.
    for (uint32_t i = 1; i <= korrBits; ++i)
        korreksjoner.emplace_back(i <= bitsHoy ? 1u << i : 1u << bitsHoy);
}

} // namespace laz
