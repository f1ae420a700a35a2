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

class Element2 {
public:
    virtual ~Element2() = default;
    virtual void Start(const uint8_t* raa) = 0;
    virtual void Les(Dekoder& d, uint8_t* ut) = 0;
};

// A model made when its context first occurs.
Modell& modell(std::unique_ptr<Modell>& m, uint32_t symboler)
{
    if (!m)
        m = std::make_unique<Modell>(symboler);
    return *m;
}

class Punkt10 final : public Element2 {
public:
    void Start(const uint8_t* p) override
    {
        x_ = Les32(p);
        y_ = Les32(p + 4);
        z_ = Les32(p + 8);
        // The intensity is predicted from the last of the same return
        // context only; the first point's does not count.
        intensitet_ = 0;
        bitByte_ = p[14];
        klasse_ = p[15];
        vinkel_ = p[16];
        bruker_ = p[17];
        kilde_ = Les16(p + 18);
        for (auto& i : sisteIntensitet_)
            i = 0;
        for (auto& h : sisteHoyde_)
            h = 0;
    }

    void Les(Dekoder& d, uint8_t* ut) override
    {
        const uint32_t endret = d.Symbol(endret_);
        if (endret & 32)
            bitByte_ = static_cast<uint8_t>(d.Symbol(modell(bitByteM_[bitByte_], 256)));
        const uint32_t r = bitByte_ & 7, n = (bitByte_ >> 3) & 7;
        const uint32_t m = kReturKart[n][r];
        const uint32_t l = kReturNivaa(n, r);
        if (endret) {
            if (endret & 16) {
                intensitet_ = static_cast<uint16_t>(Dekomprimer(d, intensitetH_, sisteIntensitet_[m], m < 3 ? m : 3));
                sisteIntensitet_[m] = intensitet_;
            } else {
                intensitet_ = sisteIntensitet_[m];
            }
            if (endret & 8)
                klasse_ = static_cast<uint8_t>(d.Symbol(modell(klasseM_[klasse_], 256)));
            if (endret & 4) {
                const auto v = static_cast<int32_t>(d.Symbol(vinkelM_[(bitByte_ >> 6) & 1]));
                vinkel_ = Brett8(v + vinkel_);
            }
            if (endret & 2)
                bruker_ = static_cast<uint8_t>(d.Symbol(modell(brukerM_[bruker_], 256)));
            if (endret & 1)
                kilde_ = static_cast<uint16_t>(Dekomprimer(d, kildeH_, kilde_));
        }
        const uint32_t en = n == 1 ? 1 : 0;
        int32_t diff = Dekomprimer(d, xH_, dx_[m].Hent(), en);
        x_ += static_cast<uint32_t>(diff);
        dx_[m].Legg(diff);
        uint32_t k = xH_.k;
        diff = Dekomprimer(d, yH_, dy_[m].Hent(), en + (k < 20 ? k & ~1u : 20));
        y_ += static_cast<uint32_t>(diff);
        dy_[m].Legg(diff);
        k = (xH_.k + yH_.k) / 2;
        z_ = static_cast<uint32_t>(Dekomprimer(d, zH_, sisteHoyde_[l], en + (k < 18 ? k & ~1u : 18)));
        sisteHoyde_[l] = static_cast<int32_t>(z_);

        Skriv32(ut, x_);
        Skriv32(ut + 4, y_);
        Skriv32(ut + 8, z_);
        Skriv16(ut + 12, intensitet_);
        ut[14] = bitByte_;
        ut[15] = klasse_;
        ut[16] = vinkel_;
        ut[17] = bruker_;
        Skriv16(ut + 18, kilde_);
    }

private:
    uint32_t x_ = 0, y_ = 0, z_ = 0;
    uint16_t intensitet_ = 0;
    uint8_t bitByte_ = 0, klasse_ = 0, vinkel_ = 0, bruker_ = 0;
    uint16_t kilde_ = 0;
    uint16_t sisteIntensitet_[16] = {};
    int32_t sisteHoyde_[8] = {};
    Median5 dx_[16], dy_[16];

    Modell endret_{64};
    HeltallModeller intensitetH_{16, 4};
    Modell vinkelM_[2] = {Modell(256), Modell(256)};
    HeltallModeller kildeH_{16};
    std::array<std::unique_ptr<Modell>, 256> bitByteM_, klasseM_, brukerM_;
    HeltallModeller xH_{32, 2}, yH_{32, 22}, zH_{32, 20};
};

class GpsTid11 final : public Element2 {
public:
    void Start(const uint8_t* p) override { gps_.Start(Les64(p)); }
    void Les(Dekoder& d, uint8_t* ut) override { Skriv64(ut, gps_.Les(d)); }

private:
    GpsDekoder gps_{false};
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
        d.Start(data.data() + lengde_, data.size() - lengde_);
        for (uint32_t p = 1; p < antall; ++p) {
            uint8_t* q = ut + static_cast<size_t>(p) * lengde_;
            for (size_t i = 0; i < el.size(); ++i) {
                el[i]->Les(d, q);
                q += elementer_[i].storrelse;
            }
        }
        if (d.UbruktEllerFeil()) {
            grunn = u"de kodede punktene stemmer ikke med blokkens lengde";
            return false;
        }
        return true;
    }

private:
    static std::unique_ptr<Element2> lag(const Element& e)
    {
        switch (e.type) {
        case Elementtype::Punkt10:
            return std::make_unique<Punkt10>();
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
