#pragma once
// The arithmetic coder of compressed point clouds (LAZ): its adaptive models
// and its decoder. The models are shared with the tests' encoder, which must
// adapt them exactly as the decoder does.
//
// The coder keeps a 32-bit interval (lengde) and the code value's offset in
// it (verdi); a symbol narrows the interval to its share of the model's
// distribution, and whenever the interval falls below 2^24 a byte is shifted
// in. The input is untrusted: the decoder never reads outside its bytes (past
// the end it reads zeros and counts them) and never indexes a table with a
// value it has not checked, so that damaged data gives wrong values and a
// fault flag, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace laz {

inline constexpr uint32_t kMinLengde = 1u << 24;
inline constexpr int kBitSkift = 13;              // precision of the bit model
inline constexpr uint32_t kBitMaksAntall = 1u << kBitSkift;
inline constexpr int kSymbolSkift = 15;           // precision of the symbol model
inline constexpr uint32_t kSymbolMaksAntall = 1u << kSymbolSkift;
// An encoder may leave its last bytes out (the decoder then reads zeros) or
// add a few: a stream whose use differs by more than this from its length is
// damaged.
inline constexpr size_t kSlingringsmonn = 4;

// An adaptive model of 2 to 2048 symbols. The decoder table (models of more
// than 16 symbols) finds a symbol's interval without a full search. A block
// makes every model of its point format anew and uses few of them: a model's
// tables are made, in the state of a new model, at its first use.
class Modell {
public:
    explicit Modell(uint32_t symboler);
    // Back to the state of a new model (every symbol counted once).
    void Nullstill();
    // Recomputes the distribution from the counts; called when
    // symbolerTilOppdatering runs out.
    void Oppdater();

    // The lower end of each symbol's interval (of 2^15), the counts since
    // the last halving and the decoder table (tabellStorrelse + 2 entries),
    // one after the other, so that a symbol's data lie together.
    // Fordeling first: it makes the tables of a model not used before.
    uint32_t* Fordeling()
    {
        if (d_.empty())
            lag();
        return d_.data();
    }
    uint32_t* Antall() { return d_.data() + symboler; }
    uint32_t* Tabell() { return d_.data() + 2 * symboler; }

    uint32_t symboler;
    uint32_t sisteSymbol;
    uint32_t tabellStorrelse = 0; // 0: no decoder table
    uint32_t tabellSkift = 0;
    uint32_t totalt = 0;
    uint32_t oppdateringsSyklus = 0;
    uint32_t symbolerTilOppdatering = 0;

private:
    void lag();
    void settNy();

    std::vector<uint32_t> d_;
};

// An adaptive model of one bit.
class BitModell {
public:
    BitModell() { Nullstill(); }
    void Nullstill();
    void Oppdater();

    uint32_t bit0Sannsynlighet = 0; // of 2^13
    uint32_t bit0Antall = 0;
    uint32_t bitAntall = 0;
    uint32_t oppdateringsSyklus = 0;
    uint32_t bitsTilOppdatering = 0;
};

class Dekoder {
public:
    // Starts decoding the bytes [data, data + n): the first four are read.
    void Start(const uint8_t* data, size_t n);

    uint32_t Symbol(Modell& m);
    uint32_t Bit(BitModell& m);
    // Raw values: bits (1 to 32) of equal probability.
    uint32_t LesBits(uint32_t bits);
    uint32_t LesKort(); // 16 bits
    uint32_t LesInt() { const uint32_t lav = LesKort(); return LesKort() << 16 | lav; }
    uint64_t LesInt64() { const uint64_t lav = LesInt(); return static_cast<uint64_t>(LesInt()) << 32 | lav; }

    // Bytes consumed, including those read past the end.
    size_t Brukt() const { return pos_; }
    // The data cannot come from the encoder: a value outside its model, or
    // more bytes read past the end than an encoder leaves out.
    bool Feil() const { return feil_ || pos_ > n_ + kSlingringsmonn; }
    // Feil, or the stream's use differs from its length by more than an
    // encoder's last bytes: checked when all is decoded.
    bool UbruktEllerFeil() const { return Feil() || pos_ + kSlingringsmonn < n_; }
    // A model above met values that no encoder writes.
    void MerkFeil() { feil_ = true; }

private:
    uint8_t nesteByte() { return pos_ < n_ ? data_[pos_++] : (++pos_, uint8_t{0}); }
    void normaliser()
    {
        do
            verdi_ = verdi_ << 8 | nesteByte();
        while ((lengde_ <<= 8) < kMinLengde);
    }

    const uint8_t* data_ = nullptr;
    size_t n_ = 0;
    size_t pos_ = 0;
    uint32_t verdi_ = 0;
    uint32_t lengde_ = 0;
    bool feil_ = false;
};

inline uint32_t Dekoder::Symbol(Modell& m)
{
    uint32_t s, x, y = lengde_;
    const uint32_t* f = m.Fordeling();
    if (m.tabellStorrelse) {
        const uint32_t* tabell = m.Tabell();
        lengde_ >>= kSymbolSkift;
        const uint32_t dv = verdi_ / lengde_;
        uint32_t t = dv >> m.tabellSkift;
        if (t > m.tabellStorrelse) {
            // The value lies outside the interval: damaged data.
            feil_ = true;
            t = m.tabellStorrelse;
        }
        s = tabell[t];
        uint32_t n = tabell[t + 1] + 1;
        while (n > s + 1) {
            const uint32_t k = (s + n) >> 1;
            if (f[k] > dv)
                n = k;
            else
                s = k;
        }
        x = f[s] * lengde_;
        if (s != m.sisteSymbol)
            y = f[s + 1] * lengde_;
    } else {
        x = s = 0;
        lengde_ >>= kSymbolSkift;
        uint32_t n = m.symboler;
        uint32_t k = n >> 1;
        do {
            const uint32_t z = lengde_ * f[k];
            if (z > verdi_) {
                n = k;
                y = z;
            } else {
                s = k;
                x = z;
            }
        } while ((k = (s + n) >> 1) != s);
    }
    verdi_ -= x;
    lengde_ = y - x;
    if (lengde_ < kMinLengde)
        normaliser();
    ++m.Antall()[s];
    if (--m.symbolerTilOppdatering == 0)
        m.Oppdater();
    return s;
}

inline uint32_t Dekoder::Bit(BitModell& m)
{
    const uint32_t x = m.bit0Sannsynlighet * (lengde_ >> kBitSkift);
    uint32_t s;
    if (verdi_ < x) {
        s = 0;
        lengde_ = x;
        ++m.bit0Antall;
    } else {
        s = 1;
        verdi_ -= x;
        lengde_ -= x;
    }
    if (lengde_ < kMinLengde)
        normaliser();
    if (--m.bitsTilOppdatering == 0)
        m.Oppdater();
    return s;
}

} // namespace laz
