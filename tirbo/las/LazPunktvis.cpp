// The point-wise block decoder (formats 0-5): a block is its first point as
// an uncompressed record followed by one arithmetic-coded stream in which
// every further point's items follow each other, each predicted from the
// point before.
#include <array>
#include <cstring>
#include <vector>

#include "LazBlokk.h"
#include "LazFelt.h"

namespace laz {

namespace {

// One item of the point record, with the state its prediction needs. Start takes the item's raw
// bytes from the first point; each Les decodes one further point, writes it to ut and remembers
// it, so calls must follow the order of the points.
class Element2 {
public:
    virtual ~Element2() = default;
    virtual void Start(const uint8_t* raa) = 0;
    virtual void Les(Dekoder& d, uint8_t* ut) = 0;
};

class Punkt10Dekoder final : public Element2 {
public:
    void Start(const uint8_t* p) override
    {
        s_.Fra(p);
        // The intensity is predicted from the last of the same return
        // context only; the first point's does not count.
        s_.intensitet = 0;
    }

    // The reads follow the order of the stream: each symbol moves the decoder on, and later reads
    // choose their models from values decoded just before, so none may change places.
    void Les(Dekoder& d, uint8_t* ut) override
    {
        Punkt10Modeller& m = m_;
        Punkt10& s = s_;
        const uint32_t endret = d.Symbol(m.endret);
        if (endret & 32)
            s.bitByte = static_cast<uint8_t>(d.Symbol(Lat(m.bitByte[s.bitByte], 256)));
        // Taken after the bit byte may have changed, since it holds the return numbers. Return 1
        // of 2 gives k = kReturKart[2][1] = 1 and l = 1; return 3 of 3 gives k = 5 and l = 0.
        const uint32_t r = s.R(), n = s.N();
        const uint32_t k = kReturKart[n][r];
        const uint32_t l = kReturNivaa(n, r);
        if (endret) {
            if (endret & 16) {
                s.intensitet = static_cast<uint16_t>(Dekomprimer(d, m.intensitet, m.sisteIntensitet[k], k < 3 ? k : 3));
                m.sisteIntensitet[k] = s.intensitet;
            } else {
                // Another field changed but not this one: the context's last intensity is
                // restored. With endret 0 this is not reached, and the intensity of the point
                // before stays.
                s.intensitet = m.sisteIntensitet[k];
            }
            if (endret & 8)
                s.klasse = static_cast<uint8_t>(d.Symbol(Lat(m.klasse[s.klasse], 256)));
            if (endret & 4) {
                const auto v = static_cast<int32_t>(d.Symbol(m.vinkel[(s.bitByte >> 6) & 1]));
                s.vinkel = Brett8(v + s.vinkel);
            }
            if (endret & 2)
                s.bruker = static_cast<uint8_t>(d.Symbol(Lat(m.bruker[s.bruker], 256)));
            if (endret & 1)
                s.kilde = static_cast<uint16_t>(Dekomprimer(d, m.kilde, s.kilde));
        }
        const uint32_t en = n == 1 ? 1 : 0;
        // The median of this context's last five steps predicts the next one. The sum is unsigned,
        // so a negative step wraps to the right bits.
        int32_t diff = Dekomprimer(d, m.x, m.dx[k].Hent(), en);
        s.x += static_cast<uint32_t>(diff);
        m.dx[k].Legg(diff);
        uint32_t kb = m.x.k;
        // Needs x decoded first, as its k picks the context. Clearing the lowest bit leaves room
        // for en: k 7 with a single return gives 6 + 1 = 7, and k from 20 up gives 20 or 21.
        diff = Dekomprimer(d, m.y, m.dy[k].Hent(), en + (kb < 20 ? kb & ~1u : 20));
        s.y += static_cast<uint32_t>(diff);
        m.dy[k].Legg(diff);
        kb = (m.x.k + m.y.k) / 2;
        // The height is predicted whole from the last one at the same return level, so the result
        // replaces z instead of being added.
        s.z = static_cast<uint32_t>(Dekomprimer(d, m.z, m.sisteHoyde[l], en + (kb < 18 ? kb & ~1u : 18)));
        m.sisteHoyde[l] = static_cast<int32_t>(s.z);
        s.Til(ut);
    }

private:
    Punkt10 s_;
    Punkt10Modeller m_;
};

class GpsTid11 final : public Element2 {
public:
    void Start(const uint8_t* p) override { gps_.Start(Les64(p)); }
    void Les(Dekoder& d, uint8_t* ut) override { Skriv64(ut, LesGps(d, gps_)); }

private:
    GpsTilstand gps_{false};
};

class Rgb12 final : public Element2 {
public:
    void Start(const uint8_t* p) override
    {
        for (int i = 0; i < 3; ++i)
            sist_[i] = Les16(p + 2 * i);
    }
    void Les(Dekoder& d, uint8_t* ut) override
    {
        uint16_t ny[3];
        DekodRgb(d, m_, sist_, ny);
        for (int i = 0; i < 3; ++i) {
            sist_[i] = ny[i];
            Skriv16(ut + 2 * i, ny[i]);
        }
    }

private:
    RgbModeller m_;
    uint16_t sist_[3] = {};
};

class Byte2 final : public Element2 {
public:
    explicit Byte2(size_t n) : sist_(n)
    {
        m_.reserve(n);
        for (size_t i = 0; i < n; ++i)
            m_.emplace_back(256);
    }
    void Start(const uint8_t* p) override { std::memcpy(sist_.data(), p, sist_.size()); }
    void Les(Dekoder& d, uint8_t* ut) override
    {
        for (size_t i = 0; i < sist_.size(); ++i) {
            // Each byte has its own model and is predicted from the same byte of the point before:
            // 3 with symbol 254 makes 257, stored as 1.
            sist_[i] = Brett8(sist_[i] + static_cast<int32_t>(d.Symbol(m_[i])));
            ut[i] = sist_[i];
        }
    }

private:
    std::vector<uint8_t> sist_;
    std::vector<Modell> m_;
};

class PunktvisDekoder final : public BlokkDekoder {
public:
    explicit PunktvisDekoder(const Oppsett& o) : elementer_(o.elementer)
    {
        for (const Element& e : elementer_)
            lengde_ += e.storrelse;
    }

    bool Dekod(std::span<const uint8_t> data, uint32_t antall, uint8_t* ut, std::u16string& grunn) override
    {
        if (antall == 0)
            return true;
        if (data.size() < lengde_) {
            grunn = u"blokken er kortere enn ett punkt";
            return false;
        }
        // New models for every block: a block is decoded on its own.
        std::vector<std::unique_ptr<Element2>> el;
        for (const Element& e : elementer_)
            el.push_back(lag(e));
        std::memcpy(ut, data.data(), lengde_);
        size_t off = 0;
        for (size_t i = 0; i < el.size(); ++i) {
            el[i]->Start(ut + off);
            off += elementer_[i].storrelse;
        }
        Dekoder d;
        // The length check above keeps this subtraction from wrapping.
        d.Start(data.data() + lengde_, data.size() - lengde_);
        for (uint32_t p = 1; p < antall; ++p) {
            uint8_t* q = ut + static_cast<size_t>(p) * lengde_;
            for (size_t i = 0; i < el.size(); ++i) {
                el[i]->Les(d, q);
                q += elementer_[i].storrelse;
            }
        }
        // The stream is judged once, after the last point, so on false ut has already been written
        // to.
        if (d.UbruktEllerFeil()) {
            grunn = u"de kodede punktene stemmer ikke med blokkens lengde";
            return false;
        }
        return true;
    }

private:
    // Types without a case are decoded as plain bytes. The time and colour items write 8 and 6
    // bytes whatever storrelse says, while Dekod steps by storrelse, so the two must agree.
    static std::unique_ptr<Element2> lag(const Element& e)
    {
        switch (e.type) {
        case Elementtype::Punkt10:
            return std::make_unique<Punkt10Dekoder>();
        case Elementtype::GpsTid11:
            return std::make_unique<GpsTid11>();
        case Elementtype::Rgb12:
            return std::make_unique<Rgb12>();
        default:
            return std::make_unique<Byte2>(e.storrelse);
        }
    }

    std::vector<Element> elementer_;
    size_t lengde_ = 0;
};

} // namespace

std::unique_ptr<BlokkDekoder> LagPunktvisDekoder(const Oppsett& o)
{
    return std::make_unique<PunktvisDekoder>(o);
}

std::unique_ptr<BlokkDekoder> LagBlokkDekoder(const Oppsett& o)
{
    return o.kompressor == kLagvisBlokker ? LagLagvisDekoder(o) : LagPunktvisDekoder(o);
}

} // namespace laz
