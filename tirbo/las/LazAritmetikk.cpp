/*
 * Keeps the adaptive models of symbols and bits in step with the data, and starts the decoder and
 * reads its raw bits. Symbol and Bit count what they decode and call Oppdater when a model's
 * countdown reaches zero; it turns the counts into a new distribution and sets the next countdown.
 * Updates come often in a new model and then more rarely, up to a cap.
 */
#include "LazAritmetikk.h"

#include <algorithm>

namespace laz {

// The table has far fewer entries than there are symbols: 256 symbols give tabellBits 6, so 64
// steps and a shift of 9, each step spanning 512 of 32768.
Modell::Modell(uint32_t n) : symboler(n), sisteSymbol(n - 1)
{
    if (n > 16) {
        uint32_t tabellBits = 3;
        while (n > (1u << (tabellBits + 2)))
            ++tabellBits;
        tabellStorrelse = 1u << tabellBits;
        tabellSkift = kSymbolSkift - tabellBits;
    }
}

void Modell::lag()
{
    d_.resize(2 * symboler + (tabellStorrelse ? tabellStorrelse + 2 : 0));
    settNy();
}

void Modell::Nullstill()
{
    // A model without tables is as new.
    if (!d_.empty())
        settNy();
}

void Modell::settNy()
{
    totalt = 0;
    // Makes Oppdater add exactly the sum of the counts of one to totalt.
    oppdateringsSyklus = symboler;
    std::fill(Antall(), Antall() + symboler, 1u);
    Oppdater();
    symbolerTilOppdatering = oppdateringsSyklus = (symboler + 6) >> 1;
}

void Modell::Oppdater()
{
    // Halve the counts when they have grown too large, so that the model
    // follows the data.
    uint32_t* fordeling = Fordeling();
    uint32_t* antall = Antall();
    if ((totalt += oppdateringsSyklus) > kSymbolMaksAntall) {
        totalt = 0;
        // Rounding up keeps every count at 1 or more, so no symbol loses its interval.
        for (uint32_t k = 0; k < symboler; ++k) {
            antall[k] = (antall[k] + 1) >> 1;
            totalt += antall[k];
        }
    }
    const uint32_t skala = 0x80000000u / totalt;
    uint32_t sum = 0;
    if (!tabellStorrelse) {
        for (uint32_t k = 0; k < symboler; ++k) {
            fordeling[k] = (skala * sum) >> (31 - kSymbolSkift);
            sum += antall[k];
        }
    } else {
        uint32_t* tabell = Tabell();
        uint32_t s = 0;
        for (uint32_t k = 0; k < symboler; ++k) {
            fordeling[k] = (skala * sum) >> (31 - kSymbolSkift);
            sum += antall[k];
            const uint32_t w = fordeling[k] >> tabellSkift;
            // For k = 0 the bound w is 0, so k - 1 is never stored wrapped.
            while (s < w)
                tabell[++s] = k - 1;
        }
        tabell[0] = 0;
        while (s <= tabellStorrelse)
            tabell[++s] = symboler - 1;
    }
    oppdateringsSyklus = (5 * oppdateringsSyklus) >> 2;
    const uint32_t maks = (symboler + 6) << 3;
    if (oppdateringsSyklus > maks)
        oppdateringsSyklus = maks;
    symbolerTilOppdatering = oppdateringsSyklus;
}

void BitModell::Nullstill()
{
    bit0Antall = 1;
    bitAntall = 2;
    bit0Sannsynlighet = 1u << (kBitSkift - 1);
    oppdateringsSyklus = bitsTilOppdatering = 4;
}

void BitModell::Oppdater()
{
    if ((bitAntall += oppdateringsSyklus) > kBitMaksAntall) {
        bitAntall = (bitAntall + 1) >> 1;
        bit0Antall = (bit0Antall + 1) >> 1;
        // Leaves bit 1 a share above zero.
        if (bit0Antall == bitAntall)
            ++bitAntall;
    }
    const uint32_t skala = 0x80000000u / bitAntall;
    bit0Sannsynlighet = (bit0Antall * skala) >> (31 - kBitSkift);
    oppdateringsSyklus = (5 * oppdateringsSyklus) >> 2;
    if (oppdateringsSyklus > 64)
        oppdateringsSyklus = 64;
    bitsTilOppdatering = oppdateringsSyklus;
}

void Dekoder::Start(const uint8_t* data, size_t n)
{
    data_ = data;
    n_ = n;
    pos_ = 0;
    feil_ = false;
    lengde_ = 0xFFFFFFFFu;
    verdi_ = 0;
    for (int i = 0; i < 4; ++i)
        verdi_ = verdi_ << 8 | nesteByte();
}

uint32_t Dekoder::LesBits(uint32_t bits)
{
    // An interval of at least 2^24 shifted by 19 still leaves 32 steps; longer values come as
    // their low 16 bits, then the rest.
    if (bits > 19) {
        const uint32_t lav = LesKort();
        return LesBits(bits - 16) << 16 | lav;
    }
    lengde_ >>= bits;
    const uint32_t s = verdi_ / lengde_;
    verdi_ -= lengde_ * s;
    if (lengde_ < kMinLengde)
        normaliser();
    if (s >> bits)
        feil_ = true;
    return s;
}

uint32_t Dekoder::LesKort()
{
    return LesBits(16);
}

} // namespace laz
