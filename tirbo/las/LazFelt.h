#pragma once
// The point items of compressed point clouds: their fields as a record holds
// them, and the state of their models (the last values, the predictions'
// windows and the adaptive models). The decoders and the tests' encoder share
// them, so that both sides adapt alike.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "LazAritmetikk.h"
#include "LazHeltall.h"
#include "LazTabeller.h"

namespace laz {

// A model made when its context first occurs.
Modell& Lat(std::unique_ptr<Modell>& m, uint32_t symboler);

// ---------------------------------------------------------------------------
// GPS time: up to four sequences of times, each predicted from its last time
// and its last difference (as 64-bit integers of the doubles' bits).

class GpsTilstand {
public:
    // The layered version (formats 6-10) lacks the symbols for an unchanged
    // time, since a flag tells whether the time changed.
    explicit GpsTilstand(bool lagvis);
    void Start(uint64_t forste);

    // The symbols in the point-wise numbering, to and from the models'.
    uint32_t NullFraModell(uint32_t s) const { return lagvis ? s + 1 : s; }
    uint32_t NullTilModell(uint32_t s) const { return lagvis ? s - 1 : s; }
    uint32_t MultiFraModell(uint32_t s) const { return lagvis && s >= kGpsHel3 ? s + 1 : s; }
    uint32_t MultiTilModell(uint32_t s) const { return lagvis && s > kGpsUendret2 ? s - 1 : s; }

    // A multiplier symbol (0 to 510): the prediction of the difference from
    // the last one and the context of its correction.
    struct Multi {
        int32_t pred;
        uint32_t kontekst;
    };
    Multi TolkMulti(uint32_t s) const;
    // After a difference g coded with multiplier symbol s.
    void EtterMulti(uint32_t s, int32_t g);
    // After a difference coded from a last difference of 0.
    void EtterDiff(int32_t g);
    // A time that starts a sequence of its own, replacing the oldest.
    void NyRekke(uint64_t t);

    bool lagvis;
    Modell multi, null;
    HeltallModeller tall{32, 9};
    uint32_t siste = 0, neste = 0;
    uint64_t tid[4] = {};
    int32_t diff[4] = {};
    int32_t ekstrem[4] = {};
};

uint64_t LesGps(Dekoder& d, GpsTilstand& g);

// ---------------------------------------------------------------------------
// Colour.

struct RgbModeller {
    Modell brukt{128};
    Modell diff[6] = {Modell(256), Modell(256), Modell(256), Modell(256), Modell(256), Modell(256)};
};

// Red, green and blue from the last ones: a symbol tells which bytes
// changed, and green and blue are predicted from red's change.
void DekodRgb(Dekoder& d, RgbModeller& m, const uint16_t sist[3], uint16_t ut[3]);

// ---------------------------------------------------------------------------
// The point of formats 0-5.

struct Punkt10 {
    uint32_t x = 0, y = 0, z = 0;
    uint16_t intensitet = 0;
    uint8_t bitByte = 0; // return number, number of returns, scan direction, edge
    uint8_t klasse = 0;  // with its flags
    uint8_t vinkel = 0;
    uint8_t bruker = 0;
    uint16_t kilde = 0;

    void Fra(const uint8_t* p);
    void Til(uint8_t* p) const;
    uint32_t R() const { return bitByte & 7u; }
    uint32_t N() const { return (bitByte >> 3) & 7u; }
};

struct Punkt10Modeller {
    uint16_t sisteIntensitet[16] = {};
    int32_t sisteHoyde[8] = {};
    Median5 dx[16], dy[16];
    Modell endret{64};
    HeltallModeller intensitet{16, 4};
    Modell vinkel[2] = {Modell(256), Modell(256)};
    HeltallModeller kilde{16};
    std::array<std::unique_ptr<Modell>, 256> bitByte, klasse, bruker;
    HeltallModeller x{32, 2}, y{32, 22}, z{32, 20};
};

// ---------------------------------------------------------------------------
// The point of formats 6-10, and its models in the context of one scanner
// channel.

struct Punkt14 {
    uint32_t x = 0, y = 0, z = 0;
    uint16_t intensitet = 0;
    uint8_t r = 0, n = 0;
    uint8_t klasseFlagg = 0, kanal = 0;
    uint8_t retning = 0, kant = 0;
    uint8_t klasse = 0, bruker = 0;
    uint16_t vinkel = 0;
    uint16_t kilde = 0;
    uint64_t gps = 0;
    bool gpsEndret = false; // the GPS time changed from the point before

    void Fra(const uint8_t* p);
    void Til(uint8_t* p) const;
    uint32_t Flagg() const { return static_cast<uint32_t>(kant << 5 | retning << 4 | klasseFlagg); }
};

// Single, first, last or between: 2 for the first return, 1 for the last.
inline uint32_t ForsteSiste(uint32_t r, uint32_t n)
{
    return (r == 1 ? 2u : 0u) + (r >= n ? 1u : 0u);
}

struct Kontekst14 {
    // A context that starts from the point p (the first of the block, or
    // the last of the context before).
    explicit Kontekst14(const Punkt14& p);

    Punkt14 sist;
    uint16_t sisteIntensitet[8];
    int32_t sisteZ[8];
    Median5 dx[12], dy[12];
    std::vector<Modell> endret; // 8 contexts of the point before
    Modell kanal{3};
    std::array<std::unique_ptr<Modell>, 16> antallReturer, returnr;
    Modell returnrGpsSamme{13};
    HeltallModeller hx{32, 2}, hy{32, 22}, hz{32, 20};
    std::array<std::unique_ptr<Modell>, 64> klasse, flagg, bruker;
    HeltallModeller intensitet{16, 4};
    HeltallModeller vinkel{16, 2};
    HeltallModeller kilde{16};
    GpsTilstand gps{true};
};

// The items after the point (formats 6-10) keep a context per scanner
// channel as well, switched by the context the point item hands them: its
// new channel when the point changed channel, else 0 (as the format's encoder
// does it). A new context starts from the last values of the one before.
// Switching to a context in use, an item keeps taking its last values from
// (and storing them into) the context it leaves, for that one point.
template <class Tilstand>
class Kontekster {
public:
    struct Par {
        Tilstand& m; // the models
        Tilstand& s; // the last values
    };
    void Start(Tilstand t, uint32_t kontekst)
    {
        aktiv_ = kontekst & 3;
        k_[aktiv_] = std::make_unique<Tilstand>(std::move(t));
    }
    Par Bytt(uint32_t kontekst)
    {
        kontekst &= 3;
        Tilstand* s = k_[aktiv_].get();
        if (kontekst != aktiv_) {
            const uint32_t gammel = aktiv_;
            aktiv_ = kontekst;
            if (!k_[aktiv_]) {
                k_[aktiv_] = std::make_unique<Tilstand>(k_[gammel]->Videre());
                s = k_[aktiv_].get();
            }
        }
        return {*k_[aktiv_], *s};
    }

private:
    std::unique_ptr<Tilstand> k_[4];
    uint32_t aktiv_ = 0;
};

struct RgbTilstand {
    uint16_t sist[4] = {}; // red, green, blue, near infrared
    RgbModeller rgb;
    Modell nirBrukt{4};
    Modell nirDiff[2] = {Modell(256), Modell(256)};
    RgbTilstand Videre() const;
};

struct ByteTilstand {
    explicit ByteTilstand(std::vector<uint8_t> s);
    ByteTilstand Videre() const { return ByteTilstand(sist); }
    std::vector<uint8_t> sist;
    std::vector<Modell> m;
};

} // namespace laz
