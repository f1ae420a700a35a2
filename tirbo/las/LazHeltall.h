#pragma once
// Integers coded as a correction of a prediction: the correction's bit
// length k is a symbol of the context's model, and the correction within the
// interval of that length is a symbol of the k-th model (with its lowest bits
// raw when k exceeds bitsHoy). Values wrap within the coder's range, so that
// a correction never needs more than its range's bits.
#include <cstdint>
#include <vector>

#include "LazAritmetikk.h"

namespace laz {

class HeltallModeller {
public:
    // bits: the range of the values (32 = all of int32); kontekster: the
    // number of contexts that have a model of the bit length of their own.
    explicit HeltallModeller(uint32_t bits = 16, uint32_t kontekster = 1, uint32_t bitsHoy = 8);

    uint32_t korrBits;   // bit length of a correction
    uint32_t korrOmfang; // 2^korrBits, 0 for 32 bits
    int32_t korrMin, korrMaks;
    uint32_t bitsHoy;
    std::vector<Modell> lengder;  // per context: the correction's bit length, 0 to korrBits
    BitModell korr0;              // the correction 0 or 1 (bit length 0)
    std::vector<Modell> korreksjoner; // [k - 1]: the correction of bit length k
    uint32_t k = 0;               // bit length of the last correction
};

// Decodes a value predicted by pred in a context (below the number of
// contexts).
inline int32_t Dekomprimer(Dekoder& d, HeltallModeller& h, int32_t pred, uint32_t kontekst = 0)
{
    const uint32_t k = d.Symbol(h.lengder[kontekst]);
    h.k = k;
    uint32_t c;
    if (k == 0) {
        c = d.Bit(h.korr0);
    } else if (k < 32) {
        Modell& m = h.korreksjoner[k - 1];
        if (k <= h.bitsHoy) {
            c = d.Symbol(m);
        } else {
            const uint32_t k1 = k - h.bitsHoy;
            const uint32_t hoy = d.Symbol(m);
            c = hoy << k1 | d.LesBits(k1);
        }
        // [0, 2^(k-1)) are the negative corrections -(2^k - 1) .. -2^(k-1),
        // [2^(k-1), 2^k) the positive ones 2^(k-1) + 1 .. 2^k.
        if (c >= (1u << (k - 1)))
            c += 1;
        else
            c -= (1u << k) - 1;
    } else {
        c = static_cast<uint32_t>(h.korrMin);
    }
    uint32_t v = static_cast<uint32_t>(pred) + c;
    if (static_cast<int32_t>(v) < 0)
        v += h.korrOmfang;
    else if (v >= h.korrOmfang)
        v -= h.korrOmfang;
    return static_cast<int32_t>(v);
}

} // namespace laz
