#include "LazFelt.h"

namespace laz {

namespace {

int32_t gange(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// A damaged stream could switch sequences for ever; a sound one switches
// once before its time.
constexpr int kMaksBytter = 64;

} // namespace

GpsDekoder::GpsDekoder(bool lagvis)
    : lagvis_(lagvis), multi_(lagvis ? kGpsSymboler3 : kGpsSymboler2), null_(lagvis ? 5 : 6)
{
}

void GpsDekoder::Start(uint64_t forste)
{
    siste_ = neste_ = 0;
    for (int i = 0; i < 4; ++i) {
        tid_[i] = 0;
        diff_[i] = 0;
        ekstrem_[i] = 0;
    }
    tid_[0] = forste;
}

void GpsDekoder::hel(Dekoder& d)
{
    neste_ = (neste_ + 1) & 3;
    const auto hoy = static_cast<uint32_t>(Dekomprimer(d, tall_, static_cast<int32_t>(tid_[siste_] >> 32), 8));
    tid_[neste_] = static_cast<uint64_t>(hoy) << 32 | d.LesInt();
    siste_ = neste_;
    diff_[siste_] = 0;
    ekstrem_[siste_] = 0;
}

uint64_t GpsDekoder::Les(Dekoder& d)
{
    // The symbols are taken in the point-wise numbering; the layered one has
    // no "unchanged" in either model.
    for (int bytter = 0; bytter < kMaksBytter && !d.Feil(); ++bytter) {
        if (diff_[siste_] == 0) {
            uint32_t s = d.Symbol(null_);
            if (lagvis_)
                ++s;
            if (s == 0)
                return tid_[siste_];
            if (s == 1) {
                diff_[siste_] = Dekomprimer(d, tall_, 0, 0);
                tid_[siste_] += static_cast<uint64_t>(static_cast<int64_t>(diff_[siste_]));
                ekstrem_[siste_] = 0;
                return tid_[siste_];
            }
            if (s == 2) {
                hel(d);
                return tid_[siste_];
            }
            siste_ = (siste_ + s - 2) & 3;
            continue;
        }
        uint32_t s = d.Symbol(multi_);
        if (lagvis_ && s >= kGpsHel3)
            ++s;
        if (s < kGpsUendret2) {
            int32_t& diff = diff_[siste_];
            int32_t g;
            const auto ekstrem = [&] {
                if (++ekstrem_[siste_] > 3) {
                    diff = g;
                    ekstrem_[siste_] = 0;
                }
            };
            if (s == 1) {
                g = Dekomprimer(d, tall_, diff, 1);
                ekstrem_[siste_] = 0;
            } else if (s == 0) {
                g = Dekomprimer(d, tall_, 0, 7);
                ekstrem();
            } else if (s < static_cast<uint32_t>(kGpsMulti)) {
                g = Dekomprimer(d, tall_, gange(static_cast<int32_t>(s), diff), s < 10 ? 2 : 3);
            } else if (s == static_cast<uint32_t>(kGpsMulti)) {
                g = Dekomprimer(d, tall_, gange(kGpsMulti, diff), 4);
                ekstrem();
            } else {
                const int32_t m = kGpsMulti - static_cast<int32_t>(s);
                if (m > kGpsMultiMinus) {
                    g = Dekomprimer(d, tall_, gange(m, diff), 5);
                } else {
                    g = Dekomprimer(d, tall_, gange(kGpsMultiMinus, diff), 6);
                    ekstrem();
                }
            }
            tid_[siste_] += static_cast<uint64_t>(static_cast<int64_t>(g));
            return tid_[siste_];
        }
        if (s == kGpsUendret2)
            return tid_[siste_];
        if (s == kGpsHel2) {
            hel(d);
            return tid_[siste_];
        }
        siste_ = (siste_ + s - kGpsHel2) & 3;
    }
    d.MerkFeil();
    return tid_[siste_];
}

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
    int32_t diff = lav(r) - lav(sist[0]);
    uint32_t g = s & 4 ? Brett8(static_cast<int32_t>(d.Symbol(m.diff[2])) + Klem8(diff + lav(sist[1]))) : lav(sist[1]);
    uint32_t b;
    if (s & 16) {
        const int32_t c = static_cast<int32_t>(d.Symbol(m.diff[4]));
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

} // namespace laz
