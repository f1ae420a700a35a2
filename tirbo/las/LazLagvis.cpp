// The layered block decoder (formats 6-10): a block is its first point as an
// uncompressed record, its point count, the byte length of every layer and
// then the layers, each an arithmetic-coded stream of one group of fields
// for all further points. A layer of length 0 holds a field that does not
// change in the block. Points are predicted within the context of their
// scanner channel: each of the four channels keeps its last point and models
// of its own, made when the channel first occurs in the block.
#include <array>
#include <cstring>
#include <vector>

#include "LazBlokk.h"
#include "LazFelt.h"

namespace laz {

namespace {

// A layer: its bytes and their decoder. Empty layers are not started.
struct Lag {
    std::span<const uint8_t> data;
    Dekoder d;
    bool endret = false;

    void Start()
    {
        // An empty layer's decoder keeps an interval of 0, on which Symbol would divide by zero or
        // never finish normalising. Whoever reads a layer must therefore test endret first, or
        // know that the layer has bytes.
        endret = !data.empty();
        if (endret)
            d.Start(data.data(), data.size());
    }
    // Meaningful only after the last point, since bytes left unused also count as a fault.
    bool Sunt() const { return !endret || !d.UbruktEllerFeil(); }
};

// Reads the layer lengths and hands out the layers' bytes.
class Lagleser {
public:
    // pos must not exceed the data's size: the checks below subtract it, which also spares them a
    // sum that could overflow for a large n.
    Lagleser(std::span<const uint8_t> data, size_t pos) : data_(data), pos_(pos) {}
    bool Lengde(uint32_t& n)
    {
        if (data_.size() - pos_ < 4)
            return false;
        n = Les32(data_.data() + pos_);
        pos_ += 4;
        return true;
    }
    bool Bytes(uint32_t n, Lag& lag)
    {
        if (data_.size() - pos_ < n)
            return false;
        lag.data = data_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_;
};

// One item of the point record with its layers. Dekod first gives each layer its bytes and starts
// it, then calls Start once with the first record and Les once for each further point, in order,
// since every point is predicted from those before.
class Element3 {
public:
    virtual ~Element3() = default;
    virtual size_t AntallLag() const = 0;
    virtual Lag& LagNr(size_t i) = 0;
    // The first point; the point item sets the context (its scanner
    // channel), the others take it.
    virtual void Start(const uint8_t* raa, uint32_t& kontekst) = 0;
    // Writes the item's part of the next record at ut. The point item may change kontekst; the
    // items after it only read it.
    virtual void Les(uint8_t* ut, uint32_t& kontekst) = 0;
};

// Layers of the point: returns and X/Y (with the flags of what changed),
// Z, classification, flags, intensity, scan angle, user data, point source
// and GPS time.
enum { kXy, kZ, kKlasse, kFlagg, kIntensitet, kVinkel, kBruker, kKilde, kGps, kPunktLag };

class Punkt14Dekoder final : public Element3 {
public:
    size_t AntallLag() const override { return kPunktLag; }
    Lag& LagNr(size_t i) override { return lag_[i]; }

    void Start(const uint8_t* raa, uint32_t& kontekst) override
    {
        Punkt14 p;
        p.Fra(raa);
        aktiv_ = p.kanal;
        kontekst = aktiv_;
        k_[aktiv_] = std::make_unique<Kontekst14>(p);
    }

    // The symbol endret tells what changed, and the fields follow in a fixed order, because later
    // ones choose their models by earlier ones: the returns choose those of X and Y, whose bit
    // lengths choose that of Z. Until a field is decoded, s still holds its value from the last
    // point of the channel.
    void Les(uint8_t* ut, uint32_t& kontekst) override
    {
        Kontekst14* k = k_[aktiv_].get();
        Dekoder& dxy = lag_[kXy].d;
        const Punkt14& forrige = k->sist;
        // For a single return (r = 1, n = 1) whose time had not changed, this gives 1 + 2 = 3.
        const uint32_t lpr = (forrige.r == 1 ? 1u : 0u) + (forrige.r >= forrige.n ? 2u : 0u) + (forrige.gpsEndret ? 4u : 0u);
        const uint32_t endret = dxy.Symbol(k->endret[lpr]);
        if (endret & 64) {
            // The symbol is 0 to 2, so the channel is always another one: from 3, symbol 0 leads
            // to 0. It is read with the model of the channel being left.
            const uint32_t kanal = (aktiv_ + dxy.Symbol(k->kanal) + 1) % 4;
            // A channel seen before goes on from its own last point; a new one copies the last
            // point of the channel being left.
            if (!k_[kanal])
                k_[kanal] = std::make_unique<Kontekst14>(k->sist);
            aktiv_ = kanal;
            // Set only on a change. Dekod has put 0 here, which is what the other items get when
            // the channel stays.
            kontekst = kanal;
            k = k_[kanal].get();
            k->sist.kanal = static_cast<uint8_t>(kanal);
        }
        Punkt14& s = k->sist;
        const bool kildeEndret = endret & 32;
        const uint32_t gpsEndret = (endret >> 4) & 1;
        const bool vinkelEndret = endret & 8;

        // Kept from before the update, since the old values choose the models.
        const uint32_t sn = s.n, sr = s.r;
        uint32_t n = sn;
        if (endret & 4) {
            n = dxy.Symbol(Lat(k->antallReturer[sn], 16));
            s.n = static_cast<uint8_t>(n);
        }
        uint32_t r;
        switch (endret & 3) {
        case 0:
            r = sr;
            break;
        case 1:
            r = (sr + 1) % 16;
            break;
        case 2:
            // Adding 15 is one step back modulo 16: 0 becomes 15.
            r = (sr + 15) % 16;
            break;
        default:
            // With a new time the number is coded outright, given the old one. Within the same
            // time a step of 2 to 14 is coded, as the cases above cover 0, 1 and 15: from 1,
            // symbol 1 gives 4.
            if (gpsEndret)
                r = dxy.Symbol(Lat(k->returnr[sr], 16));
            else
                r = (sr + dxy.Symbol(k->returnrGpsSamme) + 2) % 16;
            break;
        }
        s.r = static_cast<uint8_t>(r);

        // m must be at most 5, since dx and dy hold 12 windows, two for each m: one for an
        // unchanged time and one for a changed one.
        const uint32_t m = kReturKart6[n][r];
        const uint32_t l = kReturNivaa8(n, r);
        const uint32_t cpr = ForsteSiste(r, n);
        const uint32_t en = n == 1 ? 1 : 0;
        const uint32_t mi = m << 1 | gpsEndret;
        int32_t diff = Dekomprimer(dxy, k->hx, k->dx[mi].Hent(), en);
        s.x += static_cast<uint32_t>(diff);
        k->dx[mi].Legg(diff);
        // The size of X's correction chooses the context for Y. Clearing the lowest bit makes room
        // for en: a bit length of 13 in a single return gives 12 + 1 = 13. The cap of 20 keeps the
        // index within hy's 22 contexts.
        uint32_t kb = k->hx.k;
        diff = Dekomprimer(dxy, k->hy, k->dy[mi].Hent(), en + (kb < 20 ? kb & ~1u : 20));
        s.y += static_cast<uint32_t>(diff);
        k->dy[mi].Legg(diff);

        if (lag_[kZ].endret) {
            // The mean of both bit lengths, so 7 and 10 give 8; the cap of 18 stays within hz's 20
            // contexts.
            kb = (k->hx.k + k->hy.k) / 2;
            // Predicted from the last height at the same level l, not from the previous point,
            // which may be another return at quite another height.
            s.z = static_cast<uint32_t>(Dekomprimer(lag_[kZ].d, k->hz, k->sisteZ[l], en + (kb < 18 ? kb & ~1u : 18)));
            k->sisteZ[l] = static_cast<int32_t>(s.z);
        }
        if (lag_[kKlasse].endret) {
            // s.klasse is still the old class. Class 2 in a single return gives 2 * 2 + 1 = 5, and
            // the mask keeps the index below 64.
            const uint32_t ccc = ((s.klasse & 0x1Fu) << 1) + (cpr == 3 ? 1 : 0);
            s.klasse = static_cast<uint8_t>(lag_[kKlasse].d.Symbol(Lat(k->klasse[ccc], 256)));
        }
        if (lag_[kFlagg].endret) {
            const uint32_t f = lag_[kFlagg].d.Symbol(Lat(k->flagg[s.Flagg()], 64));
            s.kant = (f >> 5) & 1;
            s.retning = (f >> 4) & 1;
            s.klasseFlagg = f & 15;
        }
        if (lag_[kIntensitet].endret) {
            // Eight last intensities are kept, by kind of return and by whether the time changed,
            // while the models are shared between the two cases of time.
            uint16_t& sist = k->sisteIntensitet[cpr << 1 | gpsEndret];
            sist = static_cast<uint16_t>(Dekomprimer(lag_[kIntensitet].d, k->intensitet, sist, cpr));
            s.intensitet = sist;
        }
        // Needs both the layer and the point's own flag; otherwise the angle of the channel's last
        // point stands. It is predicted as a signed number.
        if (lag_[kVinkel].endret && vinkelEndret)
            s.vinkel = static_cast<uint16_t>(
                Dekomprimer(lag_[kVinkel].d, k->vinkel, static_cast<int16_t>(s.vinkel), gpsEndret));
        // Four neighbouring old values share a model, which gives 64 of them.
        if (lag_[kBruker].endret)
            s.bruker = static_cast<uint8_t>(lag_[kBruker].d.Symbol(Lat(k->bruker[s.bruker / 4], 256)));
        if (lag_[kKilde].endret && kildeEndret)
            s.kilde = static_cast<uint16_t>(Dekomprimer(lag_[kKilde].d, k->kilde, s.kilde));
        if (lag_[kGps].endret && gpsEndret)
            s.gps = LesGps(lag_[kGps].d, k->gps);
        s.Til(ut);
        // Not part of the record: it goes into lpr for the next point decoded from this context.
        s.gpsEndret = gpsEndret != 0;
    }

private:
    Lag lag_[kPunktLag];
    std::unique_ptr<Kontekst14> k_[4];
    uint32_t aktiv_ = 0;
};

class Rgb14Dekoder final : public Element3 {
public:
    explicit Rgb14Dekoder(bool nir) : nir_(nir) {}
    size_t AntallLag() const override { return nir_ ? 2 : 1; }
    Lag& LagNr(size_t i) override { return lag_[i]; }

    void Start(const uint8_t* raa, uint32_t& kontekst) override
    {
        RgbTilstand t;
        for (int i = 0; i < (nir_ ? 4 : 3); ++i)
            t.sist[i] = Les16(raa + 2 * i);
        k_.Start(std::move(t), kontekst);
    }

    void Les(uint8_t* ut, uint32_t& kontekst) override
    {
        // t holds the models and ts the last values. They are different contexts for the one point
        // that switches to a channel already in use, so the results must be stored through ts.
        auto [t, ts] = k_.Bytt(kontekst);
        uint16_t* sist = ts.sist;
        if (lag_[0].endret) {
            // DekodRgb reads sist again after it has begun to write, so it needs a buffer of its
            // own.
            uint16_t ny[3];
            DekodRgb(lag_[0].d, t.rgb, sist, ny);
            std::memcpy(sist, ny, sizeof ny);
        }
        if (nir_ && lag_[1].endret) {
            Dekoder& d = lag_[1].d;
            // Bit 1 tells that the low byte changed, bit 2 the high one; each is coded as a
            // difference from its last value.
            const uint32_t s = d.Symbol(t.nirBrukt);
            uint32_t lav = sist[3] & 0xFFu, hoy = sist[3] >> 8;
            if (s & 1)
                lav = Brett8(static_cast<int32_t>(d.Symbol(t.nirDiff[0]) + lav));
            if (s & 2)
                hoy = Brett8(static_cast<int32_t>(d.Symbol(t.nirDiff[1]) + hoy));
            sist[3] = static_cast<uint16_t>(lav | hoy << 8);
        }
        // Written even when the layers are empty, as the record at ut holds nothing of this item
        // yet.
        for (int i = 0; i < (nir_ ? 4 : 3); ++i)
            Skriv16(ut + 2 * i, sist[i]);
    }

private:
    bool nir_;
    Lag lag_[2];
    Kontekster<RgbTilstand> k_;
};

// Extra bytes, each with a layer and a model of its own; the number of layers is therefore also
// the item's size in the record.
class Byte14Dekoder final : public Element3 {
public:
    explicit Byte14Dekoder(size_t n) : lag_(n) {}
    size_t AntallLag() const override { return lag_.size(); }
    Lag& LagNr(size_t i) override { return lag_[i]; }

    void Start(const uint8_t* raa, uint32_t& kontekst) override
    {
        k_.Start(ByteTilstand(std::vector<uint8_t>(raa, raa + lag_.size())), kontekst);
    }

    void Les(uint8_t* ut, uint32_t& kontekst) override
    {
        auto [t, ts] = k_.Bytt(kontekst);
        for (size_t i = 0; i < lag_.size(); ++i) {
            if (lag_[i].endret)
                ts.sist[i] = Brett8(ts.sist[i] + static_cast<int32_t>(lag_[i].d.Symbol(t.m[i])));
            ut[i] = ts.sist[i];
        }
    }

private:
    std::vector<Lag> lag_;
    Kontekster<ByteTilstand> k_;
};

// Decodes a whole block: checks its head, divides the bytes among the layers, copies the first
// point and then builds the others item by item. The items are made anew in each call, so no model
// or last value passes from one block to the next.
class LagvisDekoder final : public BlokkDekoder {
public:
    explicit LagvisDekoder(const Oppsett& o) : elementer_(o.elementer)
    {
        for (const Element& e : elementer_)
            lengde_ += e.storrelse;
    }

    // ut must have room for antall records of lengde_ bytes. After a false return it may already
    // hold records that are wrong.
    bool Dekod(std::span<const uint8_t> data, uint32_t antall, uint8_t* ut, std::u16string& grunn) override
    {
        if (antall == 0)
            return true;
        // Covers the first record and the count after it, and so also the start position given to
        // Lagleser.
        if (data.size() < lengde_ + 4) {
            grunn = u"blokken er kortere enn ett punkt";
            return false;
        }
        const uint32_t oppgitt = Les32(data.data() + lengde_);
        if (oppgitt != antall) {
            grunn = u"blokken oppgir et annet antall punkter enn blokktabellen";
            return false;
        }
        std::vector<std::unique_ptr<Element3>> el;
        for (const Element& e : elementer_)
            el.push_back(lag(e));
        Lagleser leser(data, lengde_ + 4);
        // All the lengths stand before the first layer, so they are collected in one pass and used
        // in a second one over the same items and layers.
        std::vector<uint32_t> lengder;
        for (auto& e : el)
            for (size_t i = 0; i < e->AntallLag(); ++i) {
                uint32_t n = 0;
                if (!leser.Lengde(n)) {
                    grunn = u"blokken er kortere enn lagenes lengder";
                    return false;
                }
                lengder.push_back(n);
            }
        size_t nr = 0;
        for (auto& e : el)
            for (size_t i = 0; i < e->AntallLag(); ++i)
                if (!leser.Bytes(lengder[nr++], e->LagNr(i))) {
                    grunn = u"et lag går ut over blokkens slutt";
                    return false;
                }

        std::memcpy(ut, data.data(), lengde_);
        uint32_t kontekst = 0;
        size_t off = 0;
        // The point item must come first, since its Start sets the context that the others take.
        for (size_t i = 0; i < el.size(); ++i) {
            for (size_t j = 0; j < el[i]->AntallLag(); ++j)
                el[i]->LagNr(j).Start();
            el[i]->Start(ut + off, kontekst);
            off += elementer_[i].storrelse;
        }
        // Les reads this layer for every further point without testing endret. A block of one
        // point needs no layers.
        if (antall > 1 && el[0]->LagNr(kXy).data.empty()) {
            grunn = u"laget med koordinatene er tomt";
            return false;
        }
        for (uint32_t p = 1; p < antall; ++p) {
            uint8_t* q = ut + static_cast<size_t>(p) * lengde_;
            // Reset for each point, so that a channel change is passed on for that point only.
            kontekst = 0;
            for (size_t i = 0; i < el.size(); ++i) {
                el[i]->Les(q, kontekst);
                q += elementer_[i].storrelse;
            }
        }
        // Damage met on the way only sets flags and gives wrong values; here it is turned into a
        // refusal of the block.
        for (auto& e : el)
            for (size_t i = 0; i < e->AntallLag(); ++i)
                if (!e->LagNr(i).Sunt()) {
                    grunn = u"de kodede punktene stemmer ikke med lagenes lengder";
                    return false;
                }
        return true;
    }

private:
    static std::unique_ptr<Element3> lag(const Element& e)
    {
        switch (e.type) {
        case Elementtype::Punkt14:
            return std::make_unique<Punkt14Dekoder>();
        case Elementtype::Rgb14:
            return std::make_unique<Rgb14Dekoder>(false);
        case Elementtype::RgbNir14:
            return std::make_unique<Rgb14Dekoder>(true);
        default:
            // Any other type is taken as plain bytes, as many as the item's size.
            return std::make_unique<Byte14Dekoder>(e.storrelse);
        }
    }

    std::vector<Element> elementer_;
    size_t lengde_ = 0;
};

} // namespace

std::unique_ptr<BlokkDekoder> LagLagvisDekoder(const Oppsett& o)
{
    return std::make_unique<LagvisDekoder>(o);
}

} // namespace laz
