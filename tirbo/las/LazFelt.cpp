/*
 * Turns decoded symbols into the fields of a point: GPS times, colours and the records themselves.
 * For a time, LesGps reads a symbol, has GpsTilstand translate it into a prediction and a context,
 * decodes the correction and stores the result back in the same state, on which the next time is
 * predicted. The constructors of the other states set the last values and fresh models from which
 * a block or a scanner channel starts.
 */
#include "LazFelt.h"

#include <cstring>

namespace laz {

namespace {

// Wraps modulo 2^32; a signed product that overflowed would be undefined.
int32_t gange(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// A damaged stream could switch sequences for ever; a sound one switches
// once before its time.
constexpr int kMaksBytter = 64;

} // namespace

Modell& Lat(std::unique_ptr<Modell>& m, uint32_t symboler)
{
    if (!m)
        m = std::make_unique<Modell>(symboler);
    return *m;
}

GpsTilstand::GpsTilstand(bool lagvis_)
    : lagvis(lagvis_), multi(lagvis_ ? kGpsSymboler3 : kGpsSymboler2), null(lagvis_ ? 5 : 6)
{
}

void GpsTilstand::Start(uint64_t forste)
{
    siste = neste = 0;
    for (int i = 0; i < 4; ++i) {
        tid[i] = 0;
        diff[i] = 0;
        ekstrem[i] = 0;
    }
    tid[0] = forste;
}

// The symbol names a multiple of the last difference: with d = 100, s = 3 predicts 300 in context
// 2. Above kGpsMulti the multiples are negative, down to kGpsMultiMinus. LesGps passes only
// symbols below kGpsUendret2.
GpsTilstand::Multi GpsTilstand::TolkMulti(uint32_t s) const
{
    const int32_t d = diff[siste];
    if (s == 1)
        return {d, 1};
    if (s == 0)
        return {0, 7};
    if (s < static_cast<uint32_t>(kGpsMulti))
        return {gange(static_cast<int32_t>(s), d), s < 10 ? 2u : 3u};
    if (s == static_cast<uint32_t>(kGpsMulti))
        return {gange(kGpsMulti, d), 4};
    const int32_t m = kGpsMulti - static_cast<int32_t>(s);
    if (m > kGpsMultiMinus)
        return {gange(m, d), 5};
    return {gange(kGpsMultiMinus, d), 6};
}

// The stored difference stays as the base of later multipliers, whatever g was, until the count of
// extreme symbols passes 3.
void GpsTilstand::EtterMulti(uint32_t s, int32_t g)
{
    if (s == 1) {
        ekstrem[siste] = 0;
    } else if (s == 0 || s == static_cast<uint32_t>(kGpsMulti) || s == kGpsUendret2 - 1) {
        // Differences far from the last one: after four in a row the last
        // difference becomes the new one.
        if (++ekstrem[siste] > 3) {
            diff[siste] = g;
            ekstrem[siste] = 0;
        }
    }
    // Widened with its sign first, so that a negative g lowers the unsigned time.
    tid[siste] += static_cast<uint64_t>(static_cast<int64_t>(g));
}

void GpsTilstand::EtterDiff(int32_t g)
{
    diff[siste] = g;
    tid[siste] += static_cast<uint64_t>(static_cast<int64_t>(g));
    ekstrem[siste] = 0;
}

// neste runs round the four places. The difference of 0 sends the sequence's next time through the
// model null, not multi.
void GpsTilstand::NyRekke(uint64_t t)
{
    neste = (neste + 1) & 3;
    siste = neste;
    tid[siste] = t;
    diff[siste] = 0;
    ekstrem[siste] = 0;
}

uint64_t LesGps(Dekoder& d, GpsTilstand& g)
{
    // The high half is predicted from the current sequence, so it must be read before NyRekke
    // moves siste; the low half is raw.
    const auto hel = [&] {
        const auto hoy = static_cast<uint32_t>(Dekomprimer(d, g.tall, static_cast<int32_t>(g.tid[g.siste] >> 32), 8));
        g.NyRekke(static_cast<uint64_t>(hoy) << 32 | d.LesInt());
        return g.tid[g.siste];
    };
    for (int bytter = 0; bytter < kMaksBytter && !d.Feil(); ++bytter) {
        if (g.diff[g.siste] == 0) {
            const uint32_t s = g.NullFraModell(d.Symbol(g.null));
            if (s == 0)
                return g.tid[g.siste];
            if (s == 1) {
                g.EtterDiff(Dekomprimer(d, g.tall, 0, 0));
                return g.tid[g.siste];
            }
            if (s == 2)
                return hel();
            // Symbols 3 to 5 move 1 to 3 places on, thus always to another sequence, where the
            // next turn reads a new symbol.
            g.siste = (g.siste + s - 2) & 3;
            continue;
        }
        const uint32_t s = g.MultiFraModell(d.Symbol(g.multi));
        if (s < kGpsUendret2) {
            const auto m = g.TolkMulti(s);
            g.EtterMulti(s, Dekomprimer(d, g.tall, m.pred, m.kontekst));
            return g.tid[g.siste];
        }
        if (s == kGpsUendret2)
            return g.tid[g.siste];
        if (s == kGpsHel2)
            return hel();
        g.siste = (g.siste + s - kGpsHel2) & 3;
    }
    // Reached after too many switches or a decoder fault: the time stands as it was and the flag
    // tells the caller.
    d.MerkFeil();
    return g.tid[g.siste];
}

// From the lowest bit, s tells whether the low and high bytes of red, green and blue changed; 64
// means that the colours differ. ut must not be sist, because sist[0] is read again after ut[0] is
// stored.
void DekodRgb(Dekoder& d, RgbModeller& m, const uint16_t sist[3], uint16_t ut[3])
{
    const uint32_t s = d.Symbol(m.brukt);
    const auto lav = [](uint32_t v) { return static_cast<int32_t>(v & 0xFF); };
    const auto hoy = [](uint32_t v) { return static_cast<int32_t>(v >> 8); };
    uint32_t r = s & 1 ? Brett8(static_cast<int32_t>(d.Symbol(m.diff[0])) + lav(sist[0])) : lav(sist[0]);
    r |= (s & 2 ? Brett8(static_cast<int32_t>(d.Symbol(m.diff[1])) + hoy(sist[0])) : hoy(sist[0])) << 8;
    ut[0] = static_cast<uint16_t>(r);
    if (!(s & 64)) {
        // Grey: all three alike.
        ut[1] = ut[2] = ut[0];
        return;
    }
    // Both low bytes come before the high ones in the stream, though the models are numbered by
    // colour.
    int32_t diff = lav(r) - lav(sist[0]);
    uint32_t g = s & 4 ? Brett8(static_cast<int32_t>(d.Symbol(m.diff[2])) + Klem8(diff + lav(sist[1]))) : lav(sist[1]);
    uint32_t b;
    if (s & 16) {
        const int32_t c = static_cast<int32_t>(d.Symbol(m.diff[4]));
        // Blue follows the mean of the two changes: red from 100 to 110 and green from 50 to 58
        // give 9.
        diff = (diff + lav(g) - lav(sist[1])) / 2;
        b = Brett8(c + Klem8(diff + lav(sist[2])));
    } else {
        b = lav(sist[2]);
    }
    diff = hoy(r) - hoy(sist[0]);
    if (s & 8) {
        const int32_t c = static_cast<int32_t>(d.Symbol(m.diff[3]));
        g |= static_cast<uint32_t>(Brett8(c + Klem8(diff + hoy(sist[1])))) << 8;
    } else {
        g |= sist[1] & 0xFF00u;
    }
    if (s & 32) {
        const int32_t c = static_cast<int32_t>(d.Symbol(m.diff[5]));
        diff = (diff + hoy(g) - hoy(sist[1])) / 2;
        b |= static_cast<uint32_t>(Brett8(c + Klem8(diff + hoy(sist[2])))) << 8;
    } else {
        b |= sist[2] & 0xFF00u;
    }
    ut[1] = static_cast<uint16_t>(g);
    ut[2] = static_cast<uint16_t>(b);
}

void Punkt10::Fra(const uint8_t* p)
{
    x = Les32(p);
    y = Les32(p + 4);
    z = Les32(p + 8);
    intensitet = Les16(p + 12);
    bitByte = p[14];
    klasse = p[15];
    vinkel = p[16];
    bruker = p[17];
    kilde = Les16(p + 18);
}

void Punkt10::Til(uint8_t* p) const
{
    Skriv32(p, x);
    Skriv32(p + 4, y);
    Skriv32(p + 8, z);
    Skriv16(p + 12, intensitet);
    p[14] = bitByte;
    p[15] = klasse;
    p[16] = vinkel;
    p[17] = bruker;
    Skriv16(p + 18, kilde);
}

void Punkt14::Fra(const uint8_t* p)
{
    x = Les32(p);
    y = Les32(p + 4);
    z = Les32(p + 8);
    intensitet = Les16(p + 12);
    r = p[14] & 15;
    n = p[14] >> 4;
    klasseFlagg = p[15] & 15;
    kanal = (p[15] >> 4) & 3;
    retning = (p[15] >> 6) & 1;
    kant = p[15] >> 7;
    klasse = p[16];
    bruker = p[17];
    vinkel = Les16(p + 18);
    kilde = Les16(p + 20);
    gps = Les64(p + 22);
}

// Nothing is masked here, so r and n must be below 16, klasseFlagg below 16 and kanal below 4, or
// they spill into their neighbours' bits.
void Punkt14::Til(uint8_t* p) const
{
    Skriv32(p, x);
    Skriv32(p + 4, y);
    Skriv32(p + 8, z);
    Skriv16(p + 12, intensitet);
    p[14] = static_cast<uint8_t>(r | n << 4);
    p[15] = static_cast<uint8_t>(klasseFlagg | kanal << 4 | retning << 6 | kant << 7);
    p[16] = klasse;
    p[17] = bruker;
    Skriv16(p + 18, vinkel);
    Skriv16(p + 20, kilde);
    Skriv64(p + 22, gps);
}

Kontekst14::Kontekst14(const Punkt14& p) : sist(p)
{
    // The flag belongs to the point copied from, not to this context's history.
    sist.gpsEndret = false;
    for (auto& i : sisteIntensitet)
        i = p.intensitet;
    for (auto& z : sisteZ)
        z = static_cast<int32_t>(p.z);
    gps.Start(p.gps);
    endret.reserve(8);
    for (int i = 0; i < 8; ++i)
        endret.emplace_back(128);
}

// Only the last values go along; the models start anew.
RgbTilstand RgbTilstand::Videre() const
{
    RgbTilstand t;
    std::memcpy(t.sist, sist, sizeof sist);
    return t;
}

ByteTilstand::ByteTilstand(std::vector<uint8_t> s) : sist(std::move(s))
{
    // s has been moved from, so the size is taken from sist.
    m.reserve(sist.size());
    for (size_t i = 0; i < sist.size(); ++i)
        m.emplace_back(256);
}

} // namespace laz
