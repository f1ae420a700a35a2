/*
 * Builds pairs of test files that hold the same points, one as plain LAS and one compressed as
 * LAZ, together with a generator of random point clouds to fill them. lagTvilling cuts the records
 * into blocks, and each block goes through a point-wise encoder (formats below 6) or a layered one
 * (from 6 up), then a block table is added. Those encoders predict each field from earlier points
 * and pass the difference to LazKoder, an arithmetic coder whose adaptive models change with each
 * symbol. The order of the coding calls is therefore part of the format: a reader must make the
 * same model updates in the same order.
 */
#include "LazTestSkriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

#include "LazFelt.h"
#include "LazOppsett.h"
#include "LazTabeller.h"

using namespace laz;

namespace tirbotest {

// ---------------------------------------------------------------------------
// The arithmetic encoder.

void LazKoder::baer()
{
    // The sum that wrapped base_ owes one to the bytes already written. Trailing 0xFF bytes turn
    // to 0 and pass the one on, so 12 FF FF becomes 13 00 00.
    size_t i = ut_.size();
    while (i > 0 && ut_[i - 1] == 0xFF)
        ut_[--i] = 0;
    if (i > 0)
        ++ut_[i - 1];
}

void LazKoder::normaliser()
{
    // The body runs before the test, so callers check lengde_ first; Ferdig relies on this to
    // force out at least one byte. base_ and lengde_ must shift together, or the interval no
    // longer matches the bytes written.
    do {
        ut_.push_back(static_cast<uint8_t>(base_ >> 24));
        base_ <<= 8;
    } while ((lengde_ <<= 8) < kMinLengde);
}

void LazKoder::Symbol(Modell& m, uint32_t s)
{
    // Checked before the distribution is read, as a symbol out of range would index past the
    // table.
    if (s >= m.symboler)
        throw std::logic_error("symbol outside its model");
    const uint32_t forrige = base_;
    // The last symbol takes all that is left of the interval, including what the shift rounds
    // away. That also avoids reading a bound at s + 1, past the last symbol.
    if (s == m.sisteSymbol) {
        const uint32_t x = m.Fordeling()[s] * (lengde_ >> kSymbolSkift);
        base_ += x;
        lengde_ -= x;
    } else {
        lengde_ >>= kSymbolSkift;
        const uint32_t x = m.Fordeling()[s] * lengde_;
        base_ += x;
        lengde_ = m.Fordeling()[s + 1] * lengde_ - x;
    }
    // Unsigned addition wraps, so a base_ smaller than before means a carry. It must be settled
    // before normaliser appends more bytes, since baer starts from the last byte written.
    if (forrige > base_)
        baer();
    if (lengde_ < kMinLengde)
        normaliser();
    // The counts change only after the symbol is coded, because a decoder can update its model
    // only once it knows the symbol.
    ++m.Antall()[s];
    if (--m.symbolerTilOppdatering == 0)
        m.Oppdater();
}

void LazKoder::Bit(BitModell& m, uint32_t s)
{
    // Zero takes the lower part of the interval and one the upper, so only a one moves base_ and
    // can carry.
    const uint32_t x = m.bit0Sannsynlighet * (lengde_ >> kBitSkift);
    if (s == 0) {
        lengde_ = x;
        ++m.bit0Antall;
    } else {
        const uint32_t forrige = base_;
        base_ += x;
        lengde_ -= x;
        if (forrige > base_)
            baer();
    }
    if (lengde_ < kMinLengde)
        normaliser();
    if (--m.bitsTilOppdatering == 0)
        m.Oppdater();
}

void LazKoder::Bits(uint32_t bits, uint32_t v)
{
    // Wide values go out low half first: with 20 bits the lower 16 go through Kort and the upper 4
    // follow here. Splitting keeps enough of lengde_ after the shift. v must fit in the given
    // number of bits, or the code point lands outside the interval.
    if (bits > 19) {
        Kort(v & 0xFFFF);
        v >>= 16;
        bits -= 16;
    }
    const uint32_t forrige = base_;
    base_ += v * (lengde_ >>= bits);
    if (forrige > base_)
        baer();
    if (lengde_ < kMinLengde)
        normaliser();
}

std::vector<uint8_t> LazKoder::Ferdig()
{
    const uint32_t forrige = base_;
    bool enTil = true;
    // Picks a final value inside the interval and shrinks lengde_ so that normaliser writes one
    // byte in the wide case and two in the narrow one. The extra zero below evens this out, so
    // both endings add four bytes.
    if (lengde_ > 2 * kMinLengde) {
        base_ += kMinLengde;
        lengde_ = kMinLengde >> 1;
    } else {
        base_ += kMinLengde >> 1;
        lengde_ = kMinLengde >> 9;
        enTil = false;
    }
    if (forrige > base_)
        baer();
    normaliser();
    ut_.push_back(0);
    ut_.push_back(0);
    if (enTil)
        ut_.push_back(0);
    // The buffer is moved out, so Ferdig is called once, as the last call on a coder.
    return std::move(ut_);
}

void Komprimer(LazKoder& k, HeltallModeller& h, int32_t pred, int32_t verdi, uint32_t kontekst)
{
    // The difference is taken unsigned so that it wraps instead of overflowing. When korrOmfang is
    // nonzero, it is folded back into korrMin to korrMaks by one turn of the range; zero leaves
    // the full 32-bit difference as it is.
    uint32_t c = static_cast<uint32_t>(verdi) - static_cast<uint32_t>(pred);
    if (h.korrOmfang) {
        if (static_cast<int32_t>(c) < h.korrMin)
            c += h.korrOmfang;
        else if (static_cast<int32_t>(c) > h.korrMaks)
            c -= h.korrOmfang;
    }
    const int32_t ci = static_cast<int32_t>(c);
    // The bit length of the interval [-(2^k - 1), 2^k] that holds c.
    uint32_t c1 = ci <= 0 ? 0u - c : c - 1;
    uint32_t kk = 0;
    // Counts the bits of c1. For c = 5, c1 is 4 and kk is 3; for c = -5, c1 is 5 and kk is 3 as
    // well, both within -7 to 8.
    while (c1) {
        c1 >>= 1;
        ++kk;
    }
    k.Symbol(h.lengder[kontekst], kk);
    // Kept for the callers, which use the size of this correction to choose the context of the
    // next coordinate.
    h.k = kk;
    // Only 0 and 1 have length zero, so one bit tells them apart. Length 32 is reached only by the
    // most negative 32-bit value, so in that case nothing follows the length.
    if (kk == 0) {
        k.Bit(h.korr0, c);
    } else if (kk < 32) {
        // Numbers the values of the interval from 0, leaving out those that a shorter length
        // covers. For kk = 3, -7 to -4 become 0 to 3 and 5 to 8 become 4 to 7.
        const uint32_t i = ci < 0 ? c + ((1u << kk) - 1) : c - 1;
        Modell& m = h.korreksjoner[kk - 1];
        if (kk <= h.bitsHoy) {
            k.Symbol(m, i);
        } else {
            // Only the top bitsHoy bits are modelled; the k1 lower bits are written plain, which
            // keeps the models small for large corrections.
            const uint32_t k1 = kk - h.bitsHoy;
            k.Symbol(m, i >> k1);
            k.Bits(k1, i & ((1u << k1) - 1));
        }
    }
}

namespace {

// ---------------------------------------------------------------------------
// Field encoders shared by the point-wise and the layered encoders; the
// models' states are the decoder's.

uint32_t bytt(uint32_t a, uint32_t b)
{
    // A difference modulo 256, so it can always be coded as one byte symbol: 3 - 250 gives 9.
    return static_cast<uint8_t>(a - b);
}

// Works on the raw 64 bits of the time as an integer. The state g keeps four sequences, each with
// its last time and last difference, so that interleaved flight lines can each be predicted from
// their own past.
void skrivGps(LazKoder& k, GpsTilstand& g, uint64_t t)
{
    const auto hel = [&] {
        // The upper half is coded against the current sequence's last time and the lower half
        // plain. NyRekke must come last, since the prediction needs the old g.siste.
        Komprimer(k, g.tall, static_cast<int32_t>(g.tid[g.siste] >> 32), static_cast<int32_t>(t >> 32), 8);
        k.Int(static_cast<uint32_t>(t));
        g.NyRekke(t);
    };
    // The other sequence (1 to 3 on) that the time lies within 32 bits of;
    // 0 when none.
    const auto annen = [&] {
        for (uint32_t i = 1; i < 4; ++i) {
            const auto d = static_cast<int64_t>(t - g.tid[(g.siste + i) & 3]);
            if (d == static_cast<int32_t>(d))
                return i;
        }
        return 0u;
    };
    // Runs at most twice. A switch of sequence writes its symbol and starts over, and annen has by
    // then established that the new difference fits in 32 bits, so the second pass returns.
    for (;;) {
        const auto d64 = static_cast<int64_t>(t - g.tid[g.siste]);
        const bool smal = d64 == static_cast<int32_t>(d64);
        const auto d32 = static_cast<int32_t>(d64);
        if (g.diff[g.siste] == 0) {
            // The unchanged symbol belongs to the point-wise state only. The layered encoder
            // reports an unchanged time in its change mask and does not call this function then.
            if (!g.lagvis && t == g.tid[g.siste]) {
                k.Symbol(g.null, 0);
                return;
            }
            if (smal) {
                k.Symbol(g.null, g.NullTilModell(1));
                Komprimer(k, g.tall, 0, d32, 0);
                g.EtterDiff(d32);
                return;
            }
            if (const uint32_t i = annen()) {
                k.Symbol(g.null, g.NullTilModell(i + 2));
                g.siste = (g.siste + i) & 3;
                continue;
            }
            k.Symbol(g.null, g.NullTilModell(2));
            hel();
            return;
        }
        if (!g.lagvis && t == g.tid[g.siste]) {
            k.Symbol(g.multi, kGpsUendret2);
            return;
        }
        if (smal) {
            // The multiplier of the last difference, rounded.
            const float f = static_cast<float>(d32) / static_cast<float>(g.diff[g.siste]);
            // The limit keeps the conversion to int32_t in range when the last difference is tiny.
            // Halves round away from zero: 250 after a difference of 100 gives 2.5 and so 3, and
            // -250 gives -3.
            const float fk = std::fmax(-1e6f, std::fmin(1e6f, f));
            const auto multi = static_cast<int32_t>(fk >= 0 ? fk + 0.5f : fk - 0.5f);
            uint32_t s;
            if (multi >= 0)
                s = static_cast<uint32_t>(std::min(multi, kGpsMulti));
            else
                s = static_cast<uint32_t>(kGpsMulti - std::max(multi, kGpsMultiMinus));
            k.Symbol(g.multi, g.MultiTilModell(s));
            // Prediction and context are read from the state before EtterMulti changes it, as a
            // decoder has only the old state at this point.
            const auto m = g.TolkMulti(s);
            Komprimer(k, g.tall, m.pred, d32, m.kontekst);
            g.EtterMulti(s, d32);
            return;
        }
        if (const uint32_t i = annen()) {
            k.Symbol(g.multi, g.MultiTilModell(kGpsHel2 + i));
            g.siste = (g.siste + i) & 3;
            continue;
        }
        k.Symbol(g.multi, g.MultiTilModell(kGpsHel2));
        hel();
        return;
    }
}

void skrivRgb(LazKoder& k, RgbModeller& m, const uint16_t s[3], const uint16_t n[3])
{
    const auto lav = [](uint32_t v) { return static_cast<int32_t>(v & 0xFF); };
    const auto hoy = [](uint32_t v) { return static_cast<int32_t>(v >> 8); };
    // Two bits for each colour, low byte then high byte, say which bytes changed. Bit 64 says that
    // the three colours differ from each other; when it is clear, red alone is written and stands
    // for all three.
    uint32_t sym = (lav(s[0]) != lav(n[0])) | (hoy(s[0]) != hoy(n[0])) << 1;
    if (n[1] != n[0] || n[2] != n[0])
        sym |= 64u | (lav(s[1]) != lav(n[1])) << 2 | (hoy(s[1]) != hoy(n[1])) << 3 | (lav(s[2]) != lav(n[2])) << 4 |
               (hoy(s[2]) != hoy(n[2])) << 5;
    k.Symbol(m.brukt, sym);
    int32_t dl = lav(n[0]) - lav(s[0]);
    int32_t dh = hoy(n[0]) - hoy(s[0]);
    if (sym & 1)
        k.Symbol(m.diff[0], static_cast<uint8_t>(dl));
    if (sym & 2)
        k.Symbol(m.diff[1], static_cast<uint8_t>(dh));
    if (!(sym & 64))
        return;
    // Green is predicted to move as red did. If red's low byte goes from 10 to 14 and green's from
    // 20 to 26, the prediction is 24 and 2 is written.
    if (sym & 4)
        k.Symbol(m.diff[2], static_cast<uint8_t>(lav(n[1]) - Klem8(dl + lav(s[1]))));
    if (sym & 16) {
        // Blue follows the mean of the red and green changes: with 4 and 6 it is expected to move
        // by 5. dl is overwritten here, so green's low byte has to be coded first.
        dl = (dl + lav(n[1]) - lav(s[1])) / 2;
        k.Symbol(m.diff[4], static_cast<uint8_t>(lav(n[2]) - Klem8(dl + lav(s[2]))));
    }
    if (sym & 8)
        k.Symbol(m.diff[3], static_cast<uint8_t>(hoy(n[1]) - Klem8(dh + hoy(s[1]))));
    if (sym & 32) {
        dh = (dh + hoy(n[1]) - hoy(s[1])) / 2;
        k.Symbol(m.diff[5], static_cast<uint8_t>(hoy(n[2]) - Klem8(dh + hoy(s[2]))));
    }
}

// ---------------------------------------------------------------------------
// The point-wise encoders (formats 0-5).

class Element2 {
public:
    virtual ~Element2() = default;
    // Takes the block's first record, which is stored uncompressed, as the starting state. It must
    // run before Skriv, which codes each later record against the one before.
    virtual void Start(const uint8_t* p) = 0;
    virtual void Skriv(LazKoder& k, const uint8_t* p) = 0;
};

class Punkt10Koder final : public Element2 {
public:
    void Start(const uint8_t* p) override
    {
        s_.Fra(p);
        s_.intensitet = 0;
    }

    void Skriv(LazKoder& k, const uint8_t* p) override
    {
        Punkt10 q;
        q.Fra(p);
        Punkt10& s = s_;
        Punkt10Modeller& m = m_;
        const uint32_t r = q.R(), n = q.N();
        const uint32_t c = kReturKart[n][r], l = kReturNivaa(n, r);
        // Intensity is compared with the last one of the same return class c, not with the
        // previous point, because returns of one pulse differ more than equal returns of
        // neighbouring pulses.
        const uint32_t endret = (q.bitByte != s.bitByte) << 5 | (q.intensitet != m.sisteIntensitet[c]) << 4 |
                                (q.klasse != s.klasse) << 3 | (q.vinkel != s.vinkel) << 2 |
                                (q.bruker != s.bruker) << 1 | (q.kilde != s.kilde);
        k.Symbol(m.endret, endret);
        if (endret & 32)
            k.Symbol(Lat(m.bitByte[s.bitByte], 256), q.bitByte);
        if (endret & 16) {
            Komprimer(k, m.intensitet, m.sisteIntensitet[c], q.intensitet, c < 3 ? c : 3);
            m.sisteIntensitet[c] = q.intensitet;
        }
        if (endret & 8)
            k.Symbol(Lat(m.klasse[s.klasse], 256), q.klasse);
        // The model depends on the scan direction flag, bit 6. The new bitByte can be used since
        // it was coded above.
        if (endret & 4)
            k.Symbol(m.vinkel[(q.bitByte >> 6) & 1], bytt(q.vinkel, s.vinkel));
        if (endret & 2)
            k.Symbol(Lat(m.bruker[s.bruker], 256), q.bruker);
        if (endret & 1)
            Komprimer(k, m.kilde, s.kilde, q.kilde);
        const uint32_t en = n == 1 ? 1 : 0;
        auto diff = static_cast<int32_t>(q.x - s.x);
        // Predicts the step in x from earlier steps of the same return class. The true step is
        // added to the history only after coding.
        Komprimer(k, m.x, m.dx[c].Hent(), diff, en);
        m.dx[c].Legg(diff);
        uint32_t kb = m.x.k;
        diff = static_cast<int32_t>(q.y - s.y);
        // The size of the x correction chooses the context for y: a length of 7 rounds down to 6,
        // and a single return adds 1, giving context 7. Lengths from 20 up share one pair. x must
        // therefore be coded before y, and both before z.
        Komprimer(k, m.y, m.dy[c].Hent(), diff, en + (kb < 20 ? kb & ~1u : 20));
        m.dy[c].Legg(diff);
        kb = (m.x.k + m.y.k) / 2;
        // Height is predicted as an absolute value from the last height at the same return level,
        // not as a step from the previous point.
        Komprimer(k, m.z, m.sisteHoyde[l], static_cast<int32_t>(q.z), en + (kb < 18 ? kb & ~1u : 18));
        m.sisteHoyde[l] = static_cast<int32_t>(q.z);
        // Replaced last, because the fields above are compared with and conditioned on the
        // previous point.
        s = q;
    }

private:
    Punkt10 s_;
    Punkt10Modeller m_;
};

class GpsTid11 final : public Element2 {
public:
    void Start(const uint8_t* p) override { g_.Start(Les64(p)); }
    void Skriv(LazKoder& k, const uint8_t* p) override { skrivGps(k, g_, Les64(p)); }

private:
    GpsTilstand g_{false};
};

class Rgb12 final : public Element2 {
public:
    void Start(const uint8_t* p) override
    {
        for (int i = 0; i < 3; ++i)
            sist_[i] = Les16(p + 2 * i);
    }
    void Skriv(LazKoder& k, const uint8_t* p) override
    {
        const uint16_t n[3] = {Les16(p), Les16(p + 2), Les16(p + 4)};
        skrivRgb(k, m_, sist_, n);
        std::memcpy(sist_, n, sizeof n);
    }

private:
    RgbModeller m_;
    uint16_t sist_[3] = {};
};

class Byte2 final : public Element2 {
public:
    explicit Byte2(size_t n) : t_(std::vector<uint8_t>(n)) {}
    void Start(const uint8_t* p) override { std::memcpy(t_.sist.data(), p, t_.sist.size()); }
    void Skriv(LazKoder& k, const uint8_t* p) override
    {
        // Each extra byte has its own model and is predicted from the same byte of the previous
        // point.
        for (size_t i = 0; i < t_.sist.size(); ++i) {
            k.Symbol(t_.m[i], bytt(p[i], t_.sist[i]));
            t_.sist[i] = p[i];
        }
    }

private:
    ByteTilstand t_;
};

// Codes one block on its own, with fresh models, so it can be read without the blocks before it.
// antall must be at least 1, since the first record is read in any case.
std::vector<uint8_t> punktvisBlokk(const std::vector<Element>& el, const uint8_t* poster, size_t lengde,
                                   uint32_t antall)
{
    std::vector<std::unique_ptr<Element2>> e;
    for (const Element& x : el) {
        switch (x.type) {
        case Elementtype::Punkt10:
            e.push_back(std::make_unique<Punkt10Koder>());
            break;
        case Elementtype::GpsTid11:
            e.push_back(std::make_unique<GpsTid11>());
            break;
        case Elementtype::Rgb12:
            e.push_back(std::make_unique<Rgb12>());
            break;
        // Item types without a case above are coded as plain bytes of their stated size.
        default:
            e.push_back(std::make_unique<Byte2>(x.storrelse));
            break;
        }
    }
    std::vector<uint8_t> ut(poster, poster + lengde);
    size_t off = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        e[i]->Start(poster + off);
        off += el[i].storrelse;
    }
    // The items share one coder, so their output is interleaved point by point in item order.
    LazKoder k;
    for (uint32_t p = 1; p < antall; ++p) {
        const uint8_t* q = poster + static_cast<size_t>(p) * lengde;
        for (size_t i = 0; i < e.size(); ++i) {
            e[i]->Skriv(k, q);
            q += el[i].storrelse;
        }
    }
    const auto data = k.Ferdig();
    ut.insert(ut.end(), data.begin(), data.end());
    return ut;
}

// ---------------------------------------------------------------------------
// The layered encoders (formats 6-10).

// A layer: its encoder, and whether its field changed anywhere in the block
// (a layer of a field that never changes is left empty).
struct Lag {
    LazKoder k;
    bool endret = false;
};

class Element3 {
public:
    virtual ~Element3() = default;
    // kontekst carries the scanner channel from the point item to the items after it, so the point
    // item has to come first in the list.
    virtual void Start(const uint8_t* p, uint32_t& kontekst) = 0;
    virtual void Skriv(const uint8_t* p, uint32_t& kontekst) = 0;
    std::vector<Lag> lag;
};

class Punkt14Koder final : public Element3 {
public:
    // The layers are, in order: x and y with channel and return data, z, class, flags, intensity,
    // angle, user data, source and time. lagvisBlokk writes sizes and data in this order.
    Punkt14Koder() { lag.resize(9); }

    void Start(const uint8_t* raa, uint32_t& kontekst) override
    {
        Punkt14 p;
        p.Fra(raa);
        aktiv_ = p.kanal;
        kontekst = aktiv_;
        k_[aktiv_] = std::make_unique<Kontekst14>(p);
        // The first layer holds the change mask for each point, so it is written even if nothing
        // changes.
        lag[0].endret = true;
    }

    void Skriv(const uint8_t* raa, uint32_t& kontekst) override
    {
        Punkt14 q;
        q.Fra(raa);
        Kontekst14* k = k_[aktiv_].get();
        LazKoder& kxy = lag[0].k;
        const Punkt14& f = k->sist;
        // Context from the last point in the old channel: 1 for a first return, 2 for a last one,
        // 4 if the time changed then. The mask below also uses the old channel's model, because a
        // reader learns of a channel change only from that mask.
        const uint32_t lpr = (f.r == 1 ? 1u : 0u) + (f.r >= f.n ? 2u : 0u) + (f.gpsEndret ? 4u : 0u);
        Kontekst14* ny = k;
        if (q.kanal != aktiv_) {
            if (!k_[q.kanal])
                k_[q.kanal] = std::make_unique<Kontekst14>(k->sist);
            ny = k_[q.kanal].get();
            ny->sist.kanal = q.kanal;
        }
        Punkt14& s = ny->sist;
        const uint32_t gpsEndret = q.gps != s.gps;
        // Return numbers count modulo 16: 0 is unchanged, 1 is one up, 2 is one down and 3 is any
        // other step. Going from 15 to 0 is thus one up.
        const uint32_t rkode = q.r == s.r ? 0 : q.r == (s.r + 1) % 16 ? 1 : q.r == (s.r + 15) % 16 ? 2 : 3;
        const uint32_t endret = (q.kanal != aktiv_) << 6 | (q.kilde != s.kilde) << 5 | gpsEndret << 4 |
                                (q.vinkel != s.vinkel) << 3 | (q.n != s.n) << 2 | rkode;
        kxy.Symbol(k->endret[lpr], endret);
        if (endret & 64) {
            // The channel is known to differ, so the step of 1 to 3 is stored as 0 to 2. From
            // channel 3 to 1 the step is 2 and 1 is written.
            kxy.Symbol(k->kanal, (q.kanal + 4 - aktiv_ - 1) % 4);
            aktiv_ = q.kanal;
            kontekst = aktiv_;
            k = ny;
        }
        if (endret & 4)
            kxy.Symbol(Lat(k->antallReturer[s.n], 16), q.n);
        if (rkode == 3) {
            if (gpsEndret)
                kxy.Symbol(Lat(k->returnr[s.r], 16), q.r);
            else
                kxy.Symbol(k->returnrGpsSamme, (q.r + 16 - s.r - 2) % 16);
        }
        const uint32_t n = q.n, r = q.r;
        const uint32_t m = kReturKart6[n][r], l = kReturNivaa8(n, r);
        const uint32_t cpr = ForsteSiste(r, n);
        const uint32_t en = n == 1 ? 1 : 0;
        // Steps within a pulse and steps between pulses have separate histories, told apart by
        // whether the time changed.
        const uint32_t mi = m << 1 | gpsEndret;
        auto diff = static_cast<int32_t>(q.x - s.x);
        Komprimer(kxy, k->hx, k->dx[mi].Hent(), diff, en);
        k->dx[mi].Legg(diff);
        uint32_t kb = k->hx.k;
        diff = static_cast<int32_t>(q.y - s.y);
        Komprimer(kxy, k->hy, k->dy[mi].Hent(), diff, en + (kb < 20 ? kb & ~1u : 20));
        k->dy[mi].Legg(diff);

        kb = (k->hx.k + k->hy.k) / 2;
        Komprimer(lag[1].k, k->hz, k->sisteZ[l], static_cast<int32_t>(q.z), en + (kb < 18 ? kb & ~1u : 18));
        k->sisteZ[l] = static_cast<int32_t>(q.z);
        // z is coded for each point even if it stays the same, since only the end of the block
        // shows whether the layer can be dropped. The comparison is with the last point in the
        // same channel.
        lag[1].endret |= q.z != s.z;

        const uint32_t ccc = ((s.klasse & 0x1Fu) << 1) + (cpr == 3 ? 1 : 0);
        lag[2].k.Symbol(Lat(k->klasse[ccc], 256), q.klasse);
        lag[2].endret |= q.klasse != s.klasse;

        lag[3].k.Symbol(Lat(k->flagg[s.Flagg()], 64), q.Flagg());
        lag[3].endret |= s.Flagg() != q.Flagg();

        uint16_t& si = k->sisteIntensitet[cpr << 1 | gpsEndret];
        Komprimer(lag[4].k, k->intensitet, si, q.intensitet, cpr);
        si = q.intensitet;
        lag[4].endret |= q.intensitet != s.intensitet;

        // Angle, source and time are coded only when they change; the mask in the first layer has
        // already told the reader.
        if (q.vinkel != s.vinkel) {
            Komprimer(lag[5].k, k->vinkel, static_cast<int16_t>(s.vinkel), static_cast<int16_t>(q.vinkel), gpsEndret);
            lag[5].endret = true;
        }
        lag[6].k.Symbol(Lat(k->bruker[s.bruker / 4], 256), q.bruker);
        lag[6].endret |= q.bruker != s.bruker;
        if (q.kilde != s.kilde) {
            Komprimer(lag[7].k, k->kilde, s.kilde, q.kilde);
            lag[7].endret = true;
        }
        if (gpsEndret) {
            skrivGps(lag[8].k, k->gps, q.gps);
            lag[8].endret = true;
        }
        s = q;
        // Set after the copy, which would otherwise overwrite it. The next point in this channel
        // reads it for the mask's context.
        s.gpsEndret = gpsEndret != 0;
    }

private:
    std::unique_ptr<Kontekst14> k_[4];
    uint32_t aktiv_ = 0;
};

class Rgb14Koder final : public Element3 {
public:
    explicit Rgb14Koder(bool nir) : nir_(nir) { lag.resize(nir ? 2 : 1); }
    void Start(const uint8_t* p, uint32_t& kontekst) override
    {
        RgbTilstand t;
        for (int i = 0; i < (nir_ ? 4 : 3); ++i)
            t.sist[i] = Les16(p + 2 * i);
        k_.Start(std::move(t), kontekst);
    }
    void Skriv(const uint8_t* p, uint32_t& kontekst) override
    {
        // t holds the models and ts the last values; both are updated through these names and must
        // outlast the call.
        auto [t, ts] = k_.Bytt(kontekst);
        uint16_t* sist = ts.sist;
        const uint16_t n[4] = {Les16(p), Les16(p + 2), Les16(p + 4), nir_ ? Les16(p + 6) : uint16_t{0}};
        skrivRgb(lag[0].k, t.rgb, sist, n);
        // Compares the three colours only, as near infrared has its own layer, and does so before
        // sist is overwritten.
        lag[0].endret |= std::memcmp(sist, n, 6) != 0;
        if (nir_) {
            const uint32_t s = (bytt(n[3], sist[3]) != 0) | ((n[3] >> 8) != (sist[3] >> 8)) << 1;
            LazKoder& k = lag[1].k;
            k.Symbol(t.nirBrukt, s);
            if (s & 1)
                k.Symbol(t.nirDiff[0], bytt(n[3], sist[3]));
            if (s & 2)
                k.Symbol(t.nirDiff[1], bytt(n[3] >> 8, sist[3] >> 8));
            lag[1].endret |= s != 0;
        }
        std::memcpy(sist, n, sizeof n);
    }

private:
    bool nir_;
    Kontekster<RgbTilstand> k_;
};

class Byte14Koder final : public Element3 {
public:
    // One layer for each extra byte, so bytes that never change in the block cost only their size
    // field.
    explicit Byte14Koder(size_t n) : n_(n) { lag.resize(n); }
    void Start(const uint8_t* p, uint32_t& kontekst) override
    {
        k_.Start(ByteTilstand(std::vector<uint8_t>(p, p + n_)), kontekst);
    }
    void Skriv(const uint8_t* p, uint32_t& kontekst) override
    {
        auto [t, ts] = k_.Bytt(kontekst);
        for (size_t i = 0; i < n_; ++i) {
            lag[i].k.Symbol(t.m[i], bytt(p[i], ts.sist[i]));
            lag[i].endret |= p[i] != ts.sist[i];
            ts.sist[i] = p[i];
        }
    }

private:
    size_t n_;
    Kontekster<ByteTilstand> k_;
};

std::vector<uint8_t> lagvisBlokk(const std::vector<Element>& el, const uint8_t* poster, size_t lengde,
                                 uint32_t antall)
{
    std::vector<std::unique_ptr<Element3>> e;
    for (const Element& x : el) {
        switch (x.type) {
        case Elementtype::Punkt14:
            e.push_back(std::make_unique<Punkt14Koder>());
            break;
        case Elementtype::Rgb14:
            e.push_back(std::make_unique<Rgb14Koder>(false));
            break;
        case Elementtype::RgbNir14:
            e.push_back(std::make_unique<Rgb14Koder>(true));
            break;
        default:
            e.push_back(std::make_unique<Byte14Koder>(x.storrelse));
            break;
        }
    }
    uint32_t kontekst = 0;
    size_t off = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        e[i]->Start(poster + off, kontekst);
        off += el[i].storrelse;
    }
    for (uint32_t p = 1; p < antall; ++p) {
        const uint8_t* q = poster + static_cast<size_t>(p) * lengde;
        // The point item hands on its context only when it changes it.
        kontekst = 0;
        for (size_t i = 0; i < e.size(); ++i) {
            e[i]->Skriv(q, kontekst);
            q += el[i].storrelse;
        }
    }
    std::vector<uint8_t> ut(poster, poster + lengde);
    Bytes b;
    b.u32(antall);
    std::vector<std::vector<uint8_t>> lagdata;
    for (auto& x : e)
        for (Lag& l : x->lag) {
            // An empty layer tells the reader to keep the value. The sizes of all layers stand
            // before the first layer's data, so the finished layers are held back until the sizes
            // are written.
            lagdata.push_back(l.endret ? l.k.Ferdig() : std::vector<uint8_t>{});
            b.u32(static_cast<uint32_t>(lagdata.back().size()));
        }
    for (const auto& d : lagdata)
        b.data(d);
    ut.insert(ut.end(), b.b.begin(), b.b.end());
    return ut;
}

} // namespace

// Cuts the raw point records out of an uncompressed LAS image, using the offset, record length and
// count in its header.
std::vector<uint8_t> punktPoster(const std::vector<uint8_t>& las)
{
    const uint32_t start = Les32(&las[96]);
    const uint16_t lengde = Les16(&las[105]);
    uint64_t n = Les32(&las[107]);
    // From minor version 4 the header also has a 64-bit count, and the old 32-bit one may be zero;
    // the larger is used.
    if (las[25] >= 4)
        n = std::max<uint64_t>(n, Les64(&las[247]));
    return std::vector<uint8_t>(las.begin() + start, las.begin() + static_cast<std::ptrdiff_t>(start + n * lengde));
}

// endre, if given, is called once for each point with its index and raw record, and may alter the
// bytes in place. plan, if given, receives the positions and sizes of the blocks.
LazTvilling lagTvilling(const TLas& t, const LazValg& v, LazPlan* plan,
                        const std::function<void(size_t, uint8_t*)>& endre)
{
    const uint8_t format = t.formatByte & 0x3F;
    if (HarBolgeformpakker(format))
        throw std::logic_error("the LAZ encoder has no wave packets");
    const auto elementer = ElementerFor(format, t.ekstra);
    // Variable blocks are marked by a special size here, and their point counts are then stored in
    // the block table.
    const uint32_t blokk = v.variable.empty() ? v.blokkStorrelse : kVariabelBlokk;

    Bytes post;
    post.u16(format < 6 ? kPunktvisBlokker : kLagvisBlokker);
    post.u16(0);
    post.u8(3);
    post.u8(4);
    post.u16(3);
    post.u32(0);
    post.u32(blokk);
    post.u64(~0ull);
    post.u64(~0ull);
    post.u16(static_cast<uint16_t>(elementer.size()));
    for (const Element& e : elementer) {
        post.u16(static_cast<uint16_t>(e.type));
        post.u16(e.storrelse);
        post.u16(e.versjon);
    }

    // z is the same cloud with the compression bit and the extra record describing the items. Its
    // header and records become the start of the LAZ file, and its still uncompressed points are
    // the encoder's input.
    TLas z = t;
    z.formatByte = static_cast<uint8_t>(format | 0x80);
    z.vlrer.push_back({"laszip encoded", 22204, post.b});
    LazTvilling tv{lagLas(t), {}};
    auto las = lagLas(z);
    const uint32_t start = Les32(&las[96]);
    const uint16_t lengde = Les16(&las[105]);
    if (endre) {
        // The point data start at different offsets in the two images, because z has one more
        // record ahead of them. The altered record is copied over so both files hold the same
        // points.
        const uint32_t lasStart = Les32(&tv.las[96]);
        for (size_t i = 0; i < t.punkter.size(); ++i) {
            endre(i, las.data() + start + i * lengde);
            std::memcpy(tv.las.data() + lasStart + i * lengde, las.data() + start + i * lengde, lengde);
        }
    }
    const auto poster = punktPoster(las);
    const size_t antall = poster.size() / lengde;

    std::vector<uint32_t> blokker = v.variable;
    // The last block takes the remainder: 10 points in blocks of 4 give 4, 4 and 2. An empty cloud
    // gives no blocks.
    if (blokker.empty())
        for (size_t i = 0; i < antall; i += v.blokkStorrelse)
            blokker.push_back(static_cast<uint32_t>(std::min<size_t>(v.blokkStorrelse, antall - i)));

    std::vector<uint8_t>& ut = tv.laz;
    ut.assign(las.begin(), las.begin() + start);
    // Eight bytes are reserved for the table's position, which is known only once the blocks are
    // written.
    const size_t peker = ut.size();
    ut.resize(ut.size() + 8);
    if (plan)
        *plan = LazPlan{start, 0, {}, {}};
    size_t forste = 0;
    std::vector<uint32_t> bytes;
    for (uint32_t n : blokker) {
        const uint8_t* p = poster.data() + forste * lengde;
        const auto b = format < 6 ? punktvisBlokk(elementer, p, lengde, n) : lagvisBlokk(elementer, p, lengde, n);
        if (plan) {
            plan->blokkStart.push_back(ut.size());
            plan->blokkBytes.push_back(static_cast<uint32_t>(b.size()));
        }
        bytes.push_back(static_cast<uint32_t>(b.size()));
        ut.insert(ut.end(), b.begin(), b.end());
        forste += n;
    }
    // A list in v.variable that adds up to too few points stops here.
    if (forste != antall)
        throw std::logic_error("the blocks do not hold the points");
    const uint64_t tabell = ut.size();
    if (plan)
        plan->tabell = tabell;
    // All ones tells the reader to look for the position in the last eight bytes of the file.
    Skriv64(ut.data() + peker, v.tabellPekerPaaSlutten ? ~0ull : tabell);
    Bytes tb;
    tb.u32(0);
    tb.u32(static_cast<uint32_t>(blokker.size()));
    if (!blokker.empty()) {
        LazKoder k;
        // Two contexts: 0 for point counts and 1 for byte sizes, each predicted from the previous
        // block and from 0 for the first. Point counts are left out with a fixed block size, since
        // they follow from it.
        HeltallModeller h(32, 2);
        for (size_t i = 0; i < blokker.size(); ++i) {
            if (blokk == kVariabelBlokk)
                Komprimer(k, h, i ? static_cast<int32_t>(blokker[i - 1]) : 0, static_cast<int32_t>(blokker[i]), 0);
            Komprimer(k, h, i ? static_cast<int32_t>(bytes[i - 1]) : 0, static_cast<int32_t>(bytes[i]), 1);
        }
        tb.data(k.Ferdig());
    }
    ut.insert(ut.end(), tb.b.begin(), tb.b.end());
    // The extended records follow the table.
    const size_t evlr = start + poster.size();
    // The points take a different amount of space after compression, so the header's offset to the
    // first extended record is set anew. ut.size() is that position only before the insertion
    // below.
    if (t.minor >= 4 && !t.evlrer.empty())
        Skriv64(ut.data() + 235, ut.size());
    ut.insert(ut.end(), las.begin() + static_cast<std::ptrdiff_t>(evlr), las.end());
    // Must be the last thing appended, since the reader finds it by counting back from the end.
    if (v.tabellPekerPaaSlutten) {
        Bytes s;
        s.u64(tabell);
        ut.insert(ut.end(), s.b.begin(), s.b.end());
    }
    return tv;
}

// The cloud follows from the seed, so adding or removing a draw changes the values after it. The
// odds are set so that rare paths in the encoders are also met.
TLas lagSky(uint8_t format, size_t antall, uint32_t fro, uint16_t ekstra)
{
    std::mt19937 g(fro);
    const auto tall = [&](uint32_t n) { return static_cast<uint32_t>(g() % n); };
    TLas t;
    t.minor = format >= 6 ? 4 : 2;
    t.formatByte = format;
    t.ekstra = ekstra;
    const bool utv = format >= 6;
    int32_t x = 1000, y = -2000, z = 500;
    double tid[2] = {3.0e8 + 0.125, 3.0e8 + 7200.5};
    int linje = 0;
    uint16_t kilde[2] = {17, 18};
    int16_t vinkel = 0;
    bool retning = false;
    uint16_t rgb[3] = {1000, 2000, 3000};
    uint16_t nir = 40000;
    uint8_t kanal = 0;
    uint8_t bruker = 7;
    // Each turn makes one pulse, whose returns share time, angle and channel. The last pulse is
    // cut short when antall is reached.
    while (t.punkter.size() < antall) {
        // A pulse.
        const uint32_t n = utv && tall(20) == 0 ? 1 + tall(15) : 1 + tall(tall(3) == 0 ? 5 : 2);
        if (tall(500) == 0)
            linje ^= 1; // the other flight line, with times of its own
        if (tall(3000) == 0)
            tid[linje] += 1.0e6; // a gap beyond 32 bits of the time's bits
        tid[linje] += tall(50) == 0 ? 0.0 : 1.0e-5 * (1 + tall(tall(10) == 0 ? 40 : 2));
        if (tall(400) == 0)
            retning = !retning;
        vinkel = static_cast<int16_t>(vinkel + (retning ? 1 : -1) * static_cast<int16_t>(tall(3)));
        if (utv && tall(50) == 0)
            kanal = static_cast<uint8_t>(tall(4));
        if (tall(1000) == 0)
            bruker = static_cast<uint8_t>(tall(256));
        // The rare jump of 2^24 forces large corrections, beyond what the models hold in full.
        x += static_cast<int32_t>(tall(201)) - 100 + (tall(2000) == 0 ? 1 << 24 : 0);
        y += static_cast<int32_t>(tall(41)) - 15;
        for (uint32_t r = 1; r <= n && t.punkter.size() < antall; ++r) {
            LasPunkt p;
            p.utvidetFormat = utv;
            p.xRaa = x + static_cast<int32_t>(tall(7)) - 3;
            p.yRaa = y + static_cast<int32_t>(tall(7)) - 3;
            // Each return lies 300 lower than the one before, with noise of 0 to 199, so first
            // returns fall between 200 and 399.
            p.zRaa = z - static_cast<int32_t>(r * 300) + static_cast<int32_t>(tall(200));
            p.x = p.xRaa * t.skala[0] + t.offset[0];
            p.y = p.yRaa * t.skala[1] + t.offset[1];
            p.z = p.zRaa * t.skala[2] + t.offset[2];
            p.intensitet = static_cast<uint16_t>(tall(5) == 0 ? tall(65536) : 300 + tall(100) + 200 * r);
            // Now and then the return numbers are off, as some scanners write them.
            p.returnr = static_cast<uint8_t>(tall(200) == 0 ? tall(utv ? 16 : 8) : r);
            p.antallReturer = static_cast<uint8_t>(tall(200) == 0 ? tall(utv ? 16 : 8) : n);
            if (!utv) {
                p.returnr &= 7;
                p.antallReturer &= 7;
            }
            p.klasse = static_cast<uint8_t>(tall(4) == 0 ? tall(utv ? 256 : 32) : r == n ? 2 : 5);
            p.klasseFlagg = static_cast<uint8_t>(tall(30) == 0 ? tall(utv ? 16 : 8) : 0);
            p.skannerKanal = utv ? kanal : 0;
            p.skanRetning = retning;
            p.flylinjeKant = tall(100) == 0;
            p.brukerData = bruker;
            p.skanVinkelRaa = utv ? static_cast<int16_t>(vinkel * 50) : static_cast<int16_t>(vinkel % 91);
            p.punktKildeId = kilde[linje];
            if (format != 0 && format != 2)
                p.gpsTid = tid[linje];
            const bool farge = format == 2 || format == 3 || format == 5 || format == 7 || format == 8 || format == 10;
            if (farge) {
                // A third of the points turn grey, a third get small changes that may cross a byte
                // boundary, and a third keep the previous colour.
                if (tall(3) == 0) {
                    const uint16_t graa = static_cast<uint16_t>(tall(65536));
                    rgb[0] = rgb[1] = rgb[2] = graa;
                } else if (tall(2) == 0) {
                    for (auto& c : rgb)
                        c = static_cast<uint16_t>(c + tall(600) - 300);
                    if (tall(5) == 0)
                        rgb[tall(3)] = static_cast<uint16_t>(tall(65536));
                }
                p.rod = rgb[0];
                p.gronn = rgb[1];
                p.blaa = rgb[2];
            }
            if (format == 8 || format == 10) {
                if (tall(2) == 0)
                    nir = static_cast<uint16_t>(nir + tall(2000) - 1000);
                p.nir = nir;
            }
            t.punkter.push_back(p);
        }
    }
    return t;
}

} // namespace tirbotest
