// The LAZ decoder: the arithmetic coder against the tests' encoder, the
// integer corrections, every point format's blocks, the block table, and
// damaged compressed data.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "CLasLeser.h"
#include "LasTestSkriver.h"
#include "LazLeser.h"
#include "LazOppsett.h"
#include "LazTabeller.h"
#include "LazTestSkriver.h"
#include "TirboTestHjelp.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// ---------------------------------------------------------------------------
// The arithmetic coder.

// One step of a mixed stream: which kind of value, its model and the value.
struct Steg {
    int slag; // 0 symbol, 1 bit, 2 raw bits, 3 int, 4 int64
    // Index into storrelser for symbols and into the bit models for bits, so it stays below 8. The
    // other kinds carry one too, but nothing reads it.
    int modell;
    uint64_t verdi;
    // Width of a raw step, 1 to 32; it stays 0 for the other kinds.
    uint32_t bits;
};

// The whole list of steps is drawn first, then encoded, then decoded. The decoder gets each step's
// kind, model and width from the list, so both sides must walk it in the same order: one call out
// of step would read the rest of the stream wrongly.
TEST(LazAritmetikk, BlandetStromDekodesSomKodet)
{
    // Symbol counts of the eight models. The length must match the g() % 8 that picks a model and
    // the eight bit models in kb and db.
    const uint32_t storrelser[] = {2, 3, 16, 17, 64, 256, 516, 2048};
    for (uint32_t fro : {1u, 2u, 3u}) {
        SCOPED_TRACE(fro);
        std::mt19937_64 g(fro);
        std::vector<Steg> steg;
        for (int i = 0; i < 20000; ++i) {
            Steg s{};
            s.slag = static_cast<int>(g() % 5);
            s.modell = static_cast<int>(g() % 8);
            const uint32_t n = storrelser[s.modell];
            switch (s.slag) {
            case 0:
                // Skewed, so that the models adapt and halve their counts.
                s.verdi = g() % 4 == 0 ? g() % n : g() % std::min<uint32_t>(n, 3);
                break;
            case 1:
                // Set about one time in ten, so that the bit models move well away from even odds.
                s.verdi = g() % 10 == 0;
                break;
            case 2:
                s.bits = 1 + static_cast<uint32_t>(g() % 32);
                // The value must fit its width or it could not come back equal: for 5 bits the
                // mask is (1 << 5) - 1 = 31.
                s.verdi = g() & (s.bits == 32 ? 0xFFFFFFFFull : (1ull << s.bits) - 1);
                break;
            case 3:
                s.verdi = static_cast<uint32_t>(g());
                break;
            default:
                s.verdi = g();
                break;
            }
            steg.push_back(s);
        }
        // One set for the encoder (km, kb) and one for the decoder (dm, db). The models change
        // with each value, so the decoder has to begin from untouched ones and go through the same
        // states; sharing a set would start it from the encoder's final state.
        std::vector<laz::Modell> km, dm;
        for (uint32_t n : storrelser) {
            km.emplace_back(n);
            dm.emplace_back(n);
        }
        laz::BitModell kb[8], db[8];
        LazKoder k;
        for (const Steg& s : steg) {
            switch (s.slag) {
            case 0: k.Symbol(km[s.modell], static_cast<uint32_t>(s.verdi)); break;
            case 1: k.Bit(kb[s.modell], static_cast<uint32_t>(s.verdi)); break;
            case 2: k.Bits(s.bits, static_cast<uint32_t>(s.verdi)); break;
            case 3: k.Int(static_cast<uint32_t>(s.verdi)); break;
            default: k.Int64(s.verdi); break;
            }
        }
        const auto data = k.Ferdig();
        laz::Dekoder d;
        d.Start(data.data(), data.size());
        for (size_t i = 0; i < steg.size(); ++i) {
            const Steg& s = steg[i];
            uint64_t v = 0;
            switch (s.slag) {
            case 0: v = d.Symbol(dm[s.modell]); break;
            case 1: v = d.Bit(db[s.modell]); break;
            case 2: v = d.LesBits(s.bits); break;
            case 3: v = d.LesInt(); break;
            default: v = d.LesInt64(); break;
            }
            ASSERT_EQ(v, s.verdi) << "step " << i;
        }
        // The decoder has used the stream exactly: the encoder's end pads it
        // for the decoder's look-ahead.
        EXPECT_EQ(d.Brukt(), data.size());
        EXPECT_FALSE(d.UbruktEllerFeil());
    }
}

TEST(LazHeltall, KorreksjonerOverHeleOmfanget)
{
    // The three numbers go straight to the constructor of HeltallModeller, the same for encoder
    // and decoder.
    struct T {
        uint32_t bits, kontekster, bitsHoy;
    };
    for (const T t : {T{16, 4, 8}, T{32, 2, 8}, T{32, 9, 8}, T{8, 1, 8}, T{18, 1, 4}}) {
        SCOPED_TRACE(t.bits);
        // Both widths and contexts go into the seed, so the two 32-bit cases draw different
        // values: 3202 and 3209.
        std::mt19937_64 g(t.bits * 100 + t.kontekster);
        // How many values the width can hold. It is kept in 64 bits because the 2^32 of the widest
        // case does not fit in 32.
        const int64_t omfang = t.bits == 32 ? (1ll << 32) : (1ll << t.bits);
        const auto tilfeldig = [&] {
            // Drawn as 0 to omfang - 1. Full-width values are then moved down by 2^31, so 0
            // becomes -2147483648 and 2^32 - 1 becomes 2147483647; narrower values stay
            // non-negative.
            const int64_t v = static_cast<int64_t>(g() % static_cast<uint64_t>(omfang));
            return static_cast<int32_t>(t.bits == 32 ? v + std::numeric_limits<int32_t>::min() : v);
        };
        std::vector<std::array<int32_t, 3>> verdier; // prediction, value, context
        const int32_t kanter[] = {0, 1, -1, 2, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
        // Pairs every edge with every edge as prediction and value. At 32 bits all 36 pairs are
        // kept, among them smallest against largest, whose difference overflows a signed 32-bit
        // integer. At the narrower widths just 0, 1 and 2 are in range, which leaves 9 pairs.
        for (int32_t a : kanter)
            for (int32_t b : kanter)
                if (t.bits == 32 || (a >= 0 && b >= 0 && a < omfang && b < omfang))
                    verdier.push_back({a, b, 0});
        for (int i = 0; i < 20000; ++i) {
            // Two times in three the value lands from p - 32 to p + 31. The sum is done unsigned,
            // so that a prediction near either end of the range wraps round instead of overflowing
            // a signed integer.
            const int32_t p = tilfeldig();
            // Mostly near the prediction, as the models see them.
            int32_t v = g() % 3 ? static_cast<int32_t>(static_cast<uint32_t>(p) + static_cast<uint32_t>(g() % 64) - 32)
                                : tilfeldig();
            // Folds a value that fell outside a narrow range back into it. With 8 bits, p = 5 and
            // an offset of -32 give -27, which the mask turns into 229.
            if (t.bits < 32)
                v = static_cast<int32_t>(static_cast<uint32_t>(v) & static_cast<uint32_t>(omfang - 1));
            verdier.push_back({p, v, static_cast<int32_t>(g() % t.kontekster)});
        }
        laz::HeltallModeller kh(t.bits, t.kontekster, t.bitsHoy), dh(t.bits, t.kontekster, t.bitsHoy);
        LazKoder k;
        // The encoder's kh.k after each value, held against the decoder's dh.k below. A decoder
        // that gives the right value but leaves another k still fails, at the first value where
        // they part.
        std::vector<uint32_t> kk;
        for (const auto& v : verdier) {
            Komprimer(k, kh, v[0], v[1], static_cast<uint32_t>(v[2]));
            kk.push_back(kh.k);
        }
        const auto data = k.Ferdig();
        laz::Dekoder d;
        d.Start(data.data(), data.size());
        for (size_t i = 0; i < verdier.size(); ++i) {
            const auto& v = verdier[i];
            ASSERT_EQ(laz::Dekomprimer(d, dh, v[0], static_cast<uint32_t>(v[2])), v[1]) << "value " << i;
            ASSERT_EQ(dh.k, kk[i]);
        }
        EXPECT_FALSE(d.UbruktEllerFeil());
    }
}

TEST(LazAritmetikk, TilfeldigeOgAvkortedeDataGirFeilIkkeKrasj)
{
    // Noise decoded with the largest models: values inside their models, and
    // reading past the end counted, never done.
    std::mt19937 g(99);
    // Lengths run from 0 to 63 bytes, so some rounds may start the decoder on no data at all, with
    // a size of 0 and perhaps a null pointer.
    for (int runde = 0; runde < 50; ++runde) {
        std::vector<uint8_t> stoy(static_cast<size_t>(g() % 64));
        for (auto& b : stoy)
            b = static_cast<uint8_t>(g());
        laz::Dekoder d;
        d.Start(stoy.data(), stoy.size());
        laz::Modell m(2048), s(5);
        laz::HeltallModeller h(32, 2);
        // The raw bits alone guarantee that the data run out: 5000 reads of at least 1 bit need
        // 625 bytes, and there are at most 63. That is why Feil() must be true after every round.
        for (int i = 0; i < 5000; ++i) {
            ASSERT_LT(d.Symbol(m), 2048u);
            ASSERT_LT(d.Symbol(s), 5u);
            // The contexts alternate between 0 and 1, the two that h was made with. The result is
            // not checked, since any 32-bit integer is a possible answer.
            laz::Dekomprimer(d, h, static_cast<int32_t>(g()), static_cast<uint32_t>(i & 1));
            d.LesBits(1 + g() % 32);
        }
        EXPECT_TRUE(d.Feil());
    }
    // A sound stream cut short is found out.
    laz::Modell km(300), dm(300);
    LazKoder k;
    // 7919 and 300 share no factor, so each run of 300 steps visits every symbol once: 0, 119,
    // 238, 57 and so on. Such an even spread compresses poorly, and half the stream cannot hold
    // 3000 symbols.
    for (uint32_t i = 0; i < 3000; ++i)
        k.Symbol(km, (i * 7919) % 300);
    auto data = k.Ferdig();
    data.resize(data.size() / 2);
    laz::Dekoder d;
    d.Start(data.data(), data.size());
    // Asks for as many symbols as were encoded. The values are not compared, as those past the cut
    // mean nothing; what counts is that the decoder reports the fault.
    for (uint32_t i = 0; i < 3000; ++i)
        d.Symbol(dm);
    EXPECT_TRUE(d.Feil());
}

// ---------------------------------------------------------------------------
// Blocks and the block table, decoded through LazLeser.

class LazBlokkTest : public ::testing::Test {
protected:
    // The descriptor stays open for the whole test, because LazLeser goes on reading through it
    // after aapne has returned. A reader declared in the test body is destroyed before this runs.
    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Opens the LAZ bytes with LazLeser as the LAS reader does.
    laz::LazFeil aapne(const std::vector<uint8_t>& laz, laz::LazLeser& l, std::u16string& melding)
    {
        // Every call writes to the same name and closes the previous descriptor, so a reader from
        // an earlier call must not be used after a new one.
        const fs::path p = mappe / "sky.laz";
        // The stream is a temporary that is destroyed at the end of the statement. This flushes
        // and closes the file before it is opened for reading below; a named stream could still
        // hold bytes back.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(laz.data()), static_cast<std::streamsize>(laz.size()));
        if (fd >= 0)
            ::close(fd);
        fd = ::open(p.c_str(), O_RDONLY);
        laz::LazLeser::Fil f;
        f.fd = fd;
        f.storrelse = laz.size();
        // The numbers here are byte offsets in the LAS header. The parameter laz has the same name
        // as the namespace, but a name before :: is never looked up as a variable, so both work
        // side by side.
        f.punktStart = laz::Les32(&laz[96]);
        // Drops the two top bits, which mark compression: 0x87 gives format 7.
        f.format = laz[104] & 0x3F;
        f.punktlengde = laz::Les16(&laz[105]);
        f.antallPunkter = laz::Les32(&laz[107]);
        // LAS 1.4 adds a 64-bit point count, and the old 32-bit field may be 0 there. The larger
        // of the two is used. Older headers end before byte 247, so the version must be checked
        // first.
        if (laz[25] >= 4)
            f.antallPunkter = std::max<uint64_t>(f.antallPunkter, laz::Les64(&laz[247]));
        // The compressor's record: the last of the header's records.
        const uint32_t antallVlr = laz::Les32(&laz[100]);
        // The records follow straight after the header, whose size is at byte 94. Each has a
        // 54-byte head with its id at byte 18 and the length of its data at byte 20, so the next
        // one begins 54 + n further on.
        size_t pos = laz::Les16(&laz[94]);
        // A view into the caller's bytes, not a copy. It stays empty if no record has the id
        // 22204.
        std::span<const uint8_t> post;
        for (uint32_t i = 0; i < antallVlr; ++i) {
            const uint16_t n = laz::Les16(&laz[pos + 20]);
            if (laz::Les16(&laz[pos + 18]) == 22204)
                post = std::span<const uint8_t>(&laz[pos + 54], n);
            pos += 54 + n;
        }
        return l.Aapne(f, post, melding);
    }

    // Every point record the reader gives, in order.
    std::vector<uint8_t> alle(laz::LazLeser& l, laz::LazFeil& feil, std::u16string& melding)
    {
        std::vector<uint8_t> ut;
        // Each block is copied into ut before Neste is called again, so the result does not depend
        // on how long the reader keeps a block.
        std::span<const uint8_t> blokk;
        uint64_t forste = 0;
        // Neste returns false both at the end of the points and at a fault, so the caller must
        // look at feil to know whether the result is whole.
        feil = laz::LazFeil::Ingen;
        while (l.Neste(blokk, forste, feil, melding))
            ut.insert(ut.end(), blokk.begin(), blokk.end());
        return ut;
    }

    // Must stand before mappe, which refers to its path: members are initialised in the order they
    // are declared.
    TempKatalog tmp;
    const fs::path& mappe = tmp.sti();
    // -1 means that nothing is open, and both aapne and TearDown then skip the close.
    int fd = -1;
};

// The formats the decoder reads: those without wave packets.
constexpr uint8_t kFormater[] = {0, 1, 2, 3, 6, 7, 8};

// Extra bytes that change from point to point (the writer leaves them
// constant): a slow counter, a constant and a fast one.
void ekstraBytes(uint8_t format, uint16_t ekstra, size_t i, uint8_t* post)
{
    // The extra bytes begin where the format's own fields end. Point 10 with three of them gets 1
    // (10 / 7), 0x5A and 56, the low byte of 10 * 31 + 2 = 312.
    for (uint16_t e = 0; e < ekstra; ++e)
        post[kMin[format] + e] = static_cast<uint8_t>(e == 0 ? i / 7 : e == 1 ? 0x5A : i * 31 + e);
}

std::string tekst(const std::u16string& s)
{
    // Cuts each UTF-16 unit down to a char, which is good enough for the output of a failing test.
    // The checks themselves compare the UTF-16 text.
    return std::string(s.begin(), s.end());
}

TEST_F(LazBlokkTest, HvertPunktformatMedOgUtenEkstraBytes)
{
    for (uint8_t format : kFormater)
        for (uint16_t ekstra : {0, 3}) {
            SCOPED_TRACE(std::to_string(format) + " ekstra " + std::to_string(ekstra));
            const TLas t = lagSky(format, 5000, 100u + format, ekstra);
            LazValg v;
            v.blokkStorrelse = 1500; // and an uneven last block
            const auto tv = lagTvilling(t, v, nullptr,
                                        [&](size_t i, uint8_t* post) { ekstraBytes(format, ekstra, i, post); });
            laz::LazLeser l;
            std::u16string melding;
            ASSERT_EQ(aapne(tv.laz, l, melding), laz::LazFeil::Ingen) << tekst(melding);
            // 5000 points in blocks of 1500 make three full blocks and one of 500.
            EXPECT_EQ(l.Blokker().size(), 4u);
            laz::LazFeil feil;
            const auto poster = alle(l, feil, melding);
            ASSERT_EQ(feil, laz::LazFeil::Ingen) << tekst(melding);
            // The uncompressed twin is the answer key. The records are compared byte for byte,
            // extra bytes included.
            EXPECT_EQ(poster, punktPoster(tv.las));
        }
}

TEST_F(LazBlokkTest, VariableBlokkerTomOgEttPunkt)
{
    struct T {
        const char* navn;
        uint8_t format;
        size_t antall;
        LazValg valg;
    };
    LazValg variabel;
    // The block sizes add up to 2000, the number of points in the two cases that use them. Blocks
    // of 1 and 2 points are the shortest that can hold anything.
    variabel.variable = {1, 700, 2, 1297};
    LazValg paaSlutten;
    // 1000 points then make blocks of 400, 400 and 200.
    paaSlutten.blokkStorrelse = 400;
    paaSlutten.tabellPekerPaaSlutten = true;
    const T tilfeller[] = {
        {"variable, format 3", 3, 2000, variabel},
        {"variable, format 7", 7, 2000, variabel},
        {"tabellen funnet fra slutten", 1, 1000, paaSlutten},
        {"tabellen funnet fra slutten, format 8", 8, 1000, paaSlutten},
        {"tom", 1, 0, {}},
        {"tom, format 6", 6, 0, {}},
        {"ett punkt", 0, 1, {}},
        {"ett punkt, format 7", 7, 1, {}},
    };
    for (const T& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        TLas las = lagSky(t.format, t.antall, 7);
        // Extended records after the points must follow the block table.
        if (las.minor >= 4)
            las.evlrer.push_back({"TESTER", 77, vlrData("etter tabellen")});
        const auto tv = lagTvilling(las, t.valg);
        laz::LazLeser l;
        std::u16string melding;
        ASSERT_EQ(aapne(tv.laz, l, melding), laz::LazFeil::Ingen) << tekst(melding);
        // alle sets this, so the check of feil has to come after it. For an empty cloud both sides
        // are empty, and feil alone shows that the end was reached without a fault.
        laz::LazFeil feil;
        EXPECT_EQ(alle(l, feil, melding), punktPoster(tv.las));
        EXPECT_EQ(feil, laz::LazFeil::Ingen) << tekst(melding);
    }
}

TEST_F(LazBlokkTest, ParallellDekodingOgPosisjonering)
{
    // Many small blocks, so that several batches are decoded ahead.
    const TLas t = lagSky(7, 30000, 3);
    LazValg v;
    // 30000 points make 310 blocks, the last with just 27 points.
    v.blokkStorrelse = 97;
    const auto tv = lagTvilling(t, v);
    const auto forventet = punktPoster(tv.las);
    const size_t lengde = kMin[7];
    laz::LazLeser l;
    std::u16string melding;
    ASSERT_EQ(aapne(tv.laz, l, melding), laz::LazFeil::Ingen) << tekst(melding);
    laz::LazFeil feil;
    // Reading everything first checks the order of blocks decoded in parallel. It also leaves the
    // reader at the end, so the first move below goes backwards.
    EXPECT_EQ(alle(l, feil, melding), forventet);

    // Moves: backwards, into blocks decoded ahead, beyond them, to the end.
    std::mt19937 g(8);
    // 96 and 97 lie on either side of the first block end. 15000 and 15001 lie in the same block,
    // so the second of them goes back to a block just delivered. 30000 is one past the last point:
    // a valid place to move to, but with nothing to read.
    std::vector<uint64_t> maal = {0, 29999, 96, 97, 15000, 15001, 30000};
    for (int i = 0; i < 40; ++i)
        maal.push_back(g() % 30000);
    for (uint64_t nr : maal) {
        SCOPED_TRACE(nr);
        l.GaaTil(nr);
        std::span<const uint8_t> blokk;
        uint64_t forste = 0;
        if (nr == 30000) {
            EXPECT_FALSE(l.Neste(blokk, forste, feil, melding));
            continue;
        }
        ASSERT_TRUE(l.Neste(blokk, forste, feil, melding)) << tekst(melding);
        // A move to a point gives the whole block that holds it, not a block cut at the point. For
        // 15000 the division gives 154, and the block starts at 154 * 97 = 14938.
        EXPECT_EQ(forste, nr / 97 * 97);
        // The last block is shorter: from 29973 there are 27 points left.
        ASSERT_EQ(blokk.size(), std::min<size_t>(97, 30000 - forste) * lengde);
        EXPECT_TRUE(std::equal(blokk.begin(), blokk.end(), forventet.begin() + static_cast<std::ptrdiff_t>(forste * lengde)));
        // And the block after it.
        if (forste + 97 < 30000) {
            ASSERT_TRUE(l.Neste(blokk, forste, feil, melding));
            EXPECT_EQ(forste, (nr / 97 + 1) * 97);
        }
    }
}

// The position of the compressor's record data in a LAZ file.
size_t postStart(const std::vector<uint8_t>& laz)
{
    // Walks the records as aapne does, but returns a position, so that the cases below can
    // overwrite single fields.
    size_t pos = laz::Les16(&laz[94]);
    for (uint32_t i = 0; i < laz::Les32(&laz[100]); ++i) {
        if (laz::Les16(&laz[pos + 18]) == 22204)
            return pos + 54;
        pos += 54 + laz::Les16(&laz[pos + 20]);
    }
    // Fails loudly, so that a case cannot go on to damage some unrelated byte and pass for the
    // wrong reason.
    throw std::logic_error("no compressor record");
}

TEST_F(LazBlokkTest, OppsettOgBlokktabellAvvisesMedMelding)
{
    struct T {
        const char* navn;
        uint8_t format;
        // Damages the finished file in place. The plan tells where the points, the blocks and the
        // table ended up, so the cases need no positions of their own.
        std::function<void(std::vector<uint8_t>&, const LazPlan&)> endre;
        laz::LazFeil feil;
        // A piece of the expected message. It ties the refusal to the right cause, as many cases
        // share the same LazFeil.
        std::u16string tekst;
    };
    const auto sett32 = [](std::vector<uint8_t>& b, size_t pos, uint32_t v) { laz::Skriv32(&b[pos], v); };
    // The table begins with its version, and the number of blocks follows 4 bytes later. In the
    // compressor's record the cases write to the compressor at 0, the coder at 2, the block size
    // at 12, the number of elements at 32, and the first element's size at 36 and version at 38.
    const std::vector<T> tilfeller = {
        {"avkortet i tabellen", 1, [](auto& b, const LazPlan& p) { b.resize(p.tabell + 5); }, laz::LazFeil::Avkortet,
         u"avkortet"},
        {"avkortet i punktene", 1, [](auto& b, const LazPlan& p) { b.resize(p.blokkStart[1] + 10); },
         laz::LazFeil::Avkortet, u"avkortet"},
        {"avkortet før pekeren", 7, [](auto& b, const LazPlan& p) { b.resize(p.punktStart + 3); },
         laz::LazFeil::Avkortet, u"pekeren"},
        {"pekeren før punktene", 1, [](auto& b, const LazPlan& p) { laz::Skriv64(&b[p.punktStart], 100); },
         laz::LazFeil::Skadet, u"pekeren"},
        {"tabellversjon 1", 1, [&](auto& b, const LazPlan& p) { sett32(b, p.tabell, 1); }, laz::LazFeil::IkkeStottet,
         u"versjon 1"},
        {"for mange blokker", 7, [&](auto& b, const LazPlan& p) { sett32(b, p.tabell + 4, 100000); },
         laz::LazFeil::Skadet, u"100000 blokker"},
        {"en blokk for lite", 1, [&](auto& b, const LazPlan& p) { sett32(b, p.tabell + 4, 2); },
         laz::LazFeil::Skadet, u"blokktabellen"},
        {"ingen blokker", 6, [&](auto& b, const LazPlan& p) { sett32(b, p.tabell + 4, 0); }, laz::LazFeil::Skadet,
         u"0 blokker"},
        {"tabellen overskrevet", 3,
         [](auto& b, const LazPlan& p) {
             // The first 8 bytes, version and number of blocks, are left alone, so the reader gets
             // past those checks and meets the noise in the entries themselves.
             for (size_t i = p.tabell + 8; i < b.size(); ++i)
                 b[i] = static_cast<uint8_t>(i * 131 + 7);
         },
         laz::LazFeil::Skadet, u"blokk"},
        {"pekeren -1 uten tabellposisjon på slutten", 1,
         [](auto& b, const LazPlan& p) { laz::Skriv64(&b[p.punktStart], ~0ull); }, laz::LazFeil::Skadet, u"pekeren"},
        {"kompressor 1", 1, [&](auto& b, const LazPlan&) { b[postStart(b)] = 1; }, laz::LazFeil::IkkeStottet,
         u"LAZ-kompressor 1"},
        {"lagvis for format 1", 1, [&](auto& b, const LazPlan&) { b[postStart(b)] = 3; }, laz::LazFeil::IkkeStottet,
         u"punktformat 1"},
        {"koder 1", 7, [&](auto& b, const LazPlan&) { b[postStart(b) + 2] = 1; }, laz::LazFeil::IkkeStottet,
         u"LAZ-koder 1"},
        {"punktelement i versjon 1", 1, [&](auto& b, const LazPlan&) { b[postStart(b) + 38] = 1; },
         laz::LazFeil::IkkeStottet, u"versjon 1"},
        {"punktelement i versjon 4", 6, [&](auto& b, const LazPlan&) { b[postStart(b) + 38] = 4; },
         laz::LazFeil::IkkeStottet, u"versjon 4"},
        {"elementene passer ikke", 3, [&](auto& b, const LazPlan&) { b[postStart(b) + 36] = 21; },
         laz::LazFeil::IkkeStottet, u"passer ikke"},
        {"posten oppgir for mange elementer", 3, [&](auto& b, const LazPlan&) { b[postStart(b) + 32] = 200; },
         laz::LazFeil::Skadet, u"200 elementer"},
        {"blokker på 0 punkter", 1, [&](auto& b, const LazPlan&) { sett32(b, postStart(b) + 12, 0); },
         laz::LazFeil::Skadet, u"0 punkter"},
    };
    for (const T& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        LazValg v;
        // 3000 points give three blocks. The case that claims 2 is thereby one short, and
        // blokkStart[1] exists for the cases that cut inside the second block.
        v.blokkStorrelse = 1000;
        LazPlan plan;
        // The plan must come from the same call as the bytes, since its positions hold for this
        // file alone.
        auto laz = lagTvilling(lagSky(t.format, 3000, 1), v, &plan).laz;
        t.endre(laz, plan);
        laz::LazLeser l;
        std::u16string melding;
        EXPECT_EQ(aapne(laz, l, melding), t.feil) << tekst(melding);
        EXPECT_NE(melding.find(t.tekst), std::u16string::npos) << tekst(melding);
    }
}

TEST_F(LazBlokkTest, BolgeformpakkerAvvises)
{
    // A LAZ file of format 1 made to say format 4 (the writer of the twin has
    // no wave packets): refused for the format before anything else.
    for (uint8_t format : {4, 5, 9, 10}) {
        // Formats 9 and 10 belong to LAS 1.4 and are made from format 6; 4 and 5 are made from
        // format 1. The rest of the header then suits the format it claims.
        auto laz = lagTvilling(lagSky(format < 9 ? 1 : 6, 10, 1)).laz;
        laz[104] = static_cast<uint8_t>(0x80 | format);
        // The record length follows the new format, so that a length too small for it cannot be
        // the reason for the refusal.
        laz::Skriv16(&laz[105], kMin[format]);
        laz::LazLeser l;
        std::u16string melding;
        EXPECT_EQ(aapne(laz, l, melding), laz::LazFeil::IkkeStottet);
        const std::string nr = std::to_string(format);
        EXPECT_NE(melding.find(u"bølgeformpakker (punktformat " + std::u16string(nr.begin(), nr.end()) + u")"),
                  std::u16string::npos)
            << tekst(melding);
    }
}

TEST_F(LazBlokkTest, SkadetBlokkFeilerMedSinMelding)
{
    struct T {
        const char* navn;
        uint8_t format;
        std::function<void(std::vector<uint8_t>&, const LazPlan&)> endre;
        std::u16string tekst;
    };
    // Index 1 in the plan is block 2 in the messages. A layered block starts with its first point
    // uncompressed, 30 bytes in format 6 and 38 in format 8. Then come the number of points in 4
    // bytes and the sizes of the layers, and the last three cases write into these: 30 is the
    // count in format 6, 34 its first layer size, and 38 + 4 the first layer size in format 8.
    const std::vector<T> tilfeller = {
        {"støy midt i blokk 2", 1,
         [](auto& b, const LazPlan& p) {
             for (size_t i = p.blokkStart[1] + 200; i < p.blokkStart[1] + 260; ++i)
                 b[i] = static_cast<uint8_t>(i * 57);
         },
         u"blokk 2 av 3 (punkt 1001 til 2000)"},
        {"støy midt i blokk 2, lagvis", 7,
         [](auto& b, const LazPlan& p) {
             for (size_t i = p.blokkBytes[1] / 2; i < p.blokkBytes[1] / 2 + 60; ++i)
                 b[p.blokkStart[1] + i] = static_cast<uint8_t>(i * 57);
         },
         u"blokk 2 av 3"},
        {"blokk 2 nullet", 3,
         [](auto& b, const LazPlan& p) {
             std::fill(b.begin() + static_cast<std::ptrdiff_t>(p.blokkStart[1] + 40),
                       b.begin() + static_cast<std::ptrdiff_t>(p.blokkStart[2]), 0);
         },
         u"blokk 2 av 3"},
        {"feil antall i lagvis blokk", 6,
         [](auto& b, const LazPlan& p) { laz::Skriv32(&b[p.blokkStart[1] + 30], 999); }, u"annet antall"},
        {"lag ut over blokken", 8,
         [](auto& b, const LazPlan& p) { laz::Skriv32(&b[p.blokkStart[1] + 38 + 4], 0x00FFFFFF); },
         u"ut over blokkens slutt"},
        {"tomt koordinatlag", 6, [](auto& b, const LazPlan& p) { laz::Skriv32(&b[p.blokkStart[1] + 30 + 4], 0); },
         u"blokk 2 av 3"},
    };
    for (const T& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        LazValg v;
        v.blokkStorrelse = 1000;
        LazPlan plan;
        auto tv = lagTvilling(lagSky(t.format, 3000, 2), v, &plan);
        t.endre(tv.laz, plan);
        laz::LazLeser l;
        std::u16string melding;
        // Opening must succeed: the header and the block table are untouched, and the damage shows
        // first when the block is decoded.
        ASSERT_EQ(aapne(tv.laz, l, melding), laz::LazFeil::Ingen) << tekst(melding);
        std::span<const uint8_t> blokk;
        uint64_t forste = 0;
        laz::LazFeil feil = laz::LazFeil::Ingen;
        // The first block is sound; the damaged one is never delivered.
        ASSERT_TRUE(l.Neste(blokk, forste, feil, melding));
        // Block 2 may have been decoded ahead together with block 1, but its fault must wait for
        // its own turn and not spoil the call before.
        EXPECT_FALSE(l.Neste(blokk, forste, feil, melding));
        EXPECT_EQ(feil, laz::LazFeil::Skadet);
        EXPECT_NE(melding.find(t.tekst), std::u16string::npos) << tekst(melding);
        EXPECT_NE(melding.find(u"Skadet LAZ-fil"), std::u16string::npos) << tekst(melding);
    }
}

// ---------------------------------------------------------------------------
// Through the LAS reader.

class LazLeserTest : public LazBlokkTest {
protected:
    // Returns the path in the form CLasLeser opens. Tests that have the twin files open at the
    // same time must give them different names, as a second write to the same name replaces the
    // file.
    std::u16string skriv(const std::vector<uint8_t>& b, const char* navn = "sky.laz")
    {
        std::ofstream(mappe / navn, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return UT_FraPath(mappe / navn);
    }
};

bool lik(const LasPunkt& a, const LasPunkt& b)
{
    // Exact equality with no tolerance, for the scaled x and the GPS time too: both readers work
    // from the same stored values, so the smallest difference is a decoding fault.
    return a.xRaa == b.xRaa && a.yRaa == b.yRaa && a.zRaa == b.zRaa && a.x == b.x && a.intensitet == b.intensitet &&
           a.returnr == b.returnr && a.antallReturer == b.antallReturer && a.klasse == b.klasse &&
           a.klasseFlagg == b.klasseFlagg && a.skannerKanal == b.skannerKanal && a.skanRetning == b.skanRetning &&
           a.flylinjeKant == b.flylinjeKant && a.brukerData == b.brukerData && a.skanVinkelRaa == b.skanVinkelRaa &&
           a.punktKildeId == b.punktKildeId && a.gpsTid == b.gpsTid && a.rod == b.rod && a.gronn == b.gronn &&
           a.blaa == b.blaa && a.nir == b.nir;
}

std::vector<LasPunkt> allePunkter(CLasLeser& l)
{
    std::vector<LasPunkt> ut, blokk(8192);
    // LesPunkter returns 0 at the end and also at a fault, so a caller who needs to tell them
    // apart must check Feil() afterwards.
    while (size_t n = l.LesPunkter(blokk))
        ut.insert(ut.end(), blokk.begin(), blokk.begin() + static_cast<std::ptrdiff_t>(n));
    return ut;
}

TEST_F(LazLeserTest, PunktForPunktOgPosisjonering)
{
    LazValg v;
    v.blokkStorrelse = 1000;
    const auto tv = lagTvilling(lagSky(8, 7500, 9, 2), v);
    CLasLeser las, laz;
    ASSERT_TRUE(las.Aapne(skriv(tv.las, "sky.las")));
    ASSERT_TRUE(laz.Aapne(skriv(tv.laz))) << tekst(laz.Feilmelding());
    EXPECT_TRUE(laz.ErKomprimert());
    EXPECT_FALSE(las.ErKomprimert());
    EXPECT_EQ(laz.Hode().punktformat, 8);
    EXPECT_EQ(laz.Hode().ekstraBytes, 2);
    // The answers come from the same reader on the uncompressed twin, so a difference below can be
    // laid to the decompression.
    const auto fasit = allePunkter(las);
    ASSERT_EQ(fasit.size(), 7500u);
    // One by one across the block ends.
    LasPunkt p;
    // 2100 points take the single reads across the block ends at 1000 and 2000 and a little into
    // the third block.
    for (size_t i = 0; i < 2100; ++i) {
        ASSERT_TRUE(laz.LesPunkt(p));
        ASSERT_TRUE(lik(p, fasit[i])) << i;
    }
    // Moves, then a few points from there.
    std::mt19937 g(1);
    // The last point, the first, both sides of the first block end, both sides of the start of the
    // short last block, and the middle of a block.
    std::vector<uint64_t> maal = {7499, 0, 999, 1000, 6999, 7000, 3500};
    for (int i = 0; i < 30; ++i)
        maal.push_back(g() % 7500);
    for (uint64_t nr : maal) {
        SCOPED_TRACE(nr);
        ASSERT_TRUE(laz.GaaTilPunkt(nr));
        EXPECT_EQ(laz.NestePunkt(), nr);
        // Larger than a block, so a read must join points from two or more blocks unless the file
        // ends first. From 6999 there are 501 points left: one from the seventh block and 500 from
        // the last.
        std::vector<LasPunkt> blokk(1500);
        const size_t n = laz.LesPunkter(blokk);
        ASSERT_EQ(n, std::min<size_t>(1500, 7500 - nr));
        for (size_t i = 0; i < n; ++i)
            ASSERT_TRUE(lik(blokk[i], fasit[nr + i])) << nr + i;
    }
    // One past the last point is a legal position, where reading gives nothing and is no fault.
    // One further is refused.
    EXPECT_TRUE(laz.GaaTilPunkt(7500));
    EXPECT_FALSE(laz.LesPunkt(p));
    EXPECT_EQ(laz.Feil(), LasFeil::Ingen);
    EXPECT_FALSE(laz.GaaTilPunkt(7501));
}

TEST_F(LazLeserTest, SkadetBlokkStopperLesingenOgKanHoppesOver)
{
    LazValg v;
    v.blokkStorrelse = 1000;
    LazPlan plan;
    auto tv = lagTvilling(lagSky(7, 3000, 3), v, &plan);
    // Only bytes inside the second block change, so the file opens and blocks 1 and 3 can still be
    // decoded.
    for (size_t i = plan.blokkStart[1] + 50; i < plan.blokkStart[1] + 150; ++i)
        tv.laz[i] = static_cast<uint8_t>(i * 31);
    CLasLeser las, laz;
    ASSERT_TRUE(las.Aapne(skriv(tv.las, "sky.las")));
    const auto fasit = allePunkter(las);
    ASSERT_TRUE(laz.Aapne(skriv(tv.laz))) << tekst(laz.Feilmelding());
    // The first block, and not a point of the damaged one.
    std::vector<LasPunkt> blokk(700);
    // 700 + 300 makes the 1000 points of the first block. The second read is cut short at the
    // block end rather than failing, so the points before the damage are not lost; the third gives
    // 0, with the fault set.
    EXPECT_EQ(laz.LesPunkter(blokk), 700u);
    EXPECT_EQ(laz.LesPunkter(blokk), 300u);
    EXPECT_EQ(laz.LesPunkter(blokk), 0u);
    EXPECT_EQ(laz.Feil(), LasFeil::SkadetLaz);
    EXPECT_NE(laz.Feilmelding().find(u"blokk 2 av 3 (punkt 1001 til 2000)"), std::u16string::npos)
        << tekst(laz.Feilmelding());
    // A move clears the fault: the third block reads.
    ASSERT_TRUE(laz.GaaTilPunkt(2500));
    EXPECT_EQ(laz.Feil(), LasFeil::Ingen);
    // From 2500 there are 500 points left, so the buffer of 700 is not filled.
    ASSERT_EQ(laz.LesPunkter(blokk), 500u);
    EXPECT_TRUE(lik(blokk[0], fasit[2500]));
    EXPECT_TRUE(lik(blokk[499], fasit[2999]));
}

TEST_F(LazLeserTest, AvkortetOgTilfeldigSkadetFilKrasjerIkke)
{
    // Every prefix of a small file, and random damage anywhere: the open or
    // the reading fails with a message, or (damage that the models cannot
    // see) every point is delivered; never a crash, a hang or a short read
    // reported as whole. A prefix that opens lacks nothing but padding.
    for (uint8_t format : {3, 8}) {
        SCOPED_TRACE(static_cast<int>(format));
        LazValg v;
        // 100 points make blocks of 40, 40 and 20, which keeps the file small enough for hundreds
        // of openings.
        v.blokkStorrelse = 40;
        LazPlan plan;
        TLas t = lagSky(format, 100, 4, 2);
        // One more header record, so that cuts and damage can also fall in records other than the
        // compressor's.
        t.vlrer.push_back({"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25832}})});
        const auto tv = lagTvilling(t, v, &plan);
        CLasLeser las;
        ASSERT_TRUE(las.Aapne(skriv(tv.las, "sky.las")));
        const auto fasit = allePunkter(las);
        // An ASSERT in here leaves just the lambda; the loops below go on with the next damaged
        // file.
        const auto sjekk = [&](const std::vector<uint8_t>& b, bool prefiks) {
            CLasLeser l;
            if (!l.Aapne(skriv(b))) {
                EXPECT_NE(l.Feil(), LasFeil::Ingen);
                EXPECT_FALSE(l.Feilmelding().empty());
                return;
            }
            const auto punkter = allePunkter(l);
            if (l.Feil() != LasFeil::Ingen) {
                EXPECT_FALSE(l.Feilmelding().empty());
                return;
            }
            // Compared with the count in the file's own header, not with the original's, because
            // random damage may have changed that field as well.
            ASSERT_EQ(punkter.size(), l.Hode().antallPunkter);
            // The bytes of a prefix are unchanged, so its points must be exactly right. After
            // random damage a wrong value can go unnoticed, and there only the count is required.
            if (prefiks) {
                ASSERT_EQ(punkter.size(), fasit.size());
                for (size_t i = 0; i < fasit.size(); ++i)
                    ASSERT_TRUE(lik(punkter[i], fasit[i]));
            }
        };
        // Starts with the empty file and cuts at every 11th byte in the header and records, then
        // at every 3rd from the start of the points. The whole file is not among the cuts.
        for (size_t n = 0; n < tv.laz.size(); n += n < plan.punktStart ? 11 : 3)
            sjekk(std::vector<uint8_t>(tv.laz.begin(), tv.laz.begin() + static_cast<std::ptrdiff_t>(n)), true);
        std::mt19937 g(format);
        for (int i = 0; i < 300; ++i) {
            // A fresh copy each round, so damage does not pile up from one round to the next.
            auto b = tv.laz;
            // Mostly the compressed points and the table, now and then anywhere.
            const size_t fra = i % 5 == 0 ? 0 : plan.punktStart;
            // One to four hits. The XOR is with 1 to 255, never 0, so each hit changes the byte it
            // lands on.
            for (int k = 0; k < 1 + i % 4; ++k)
                b[fra + g() % (b.size() - fra)] ^= static_cast<uint8_t>(1 + g() % 255);
            sjekk(b, false);
        }
    }
}

} // namespace
