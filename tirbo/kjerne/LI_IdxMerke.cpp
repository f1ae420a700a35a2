#include "LI_IdxMerke.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "LC_Lagring.h"
#include "LI_Samtidig.h"

namespace {

constexpr size_t START_STORRELSE = 8;
constexpr size_t SUM_PLASS = 56;

// Spreads every bit of x over the whole word.
uint64_t blandet(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// The size of the records of a table whose sum takes some of them; 0 for
// one summed whole.
size_t utvalgPost(LI_MERKET_TABELL tabell)
{
    return tabell == LI_MERKET_TABELL::Grt ? LC_GRTAB_STORRELSE : tabell == LI_MERKET_TABELL::Geo ? LI_GEO_STORRELSE : 0;
}

// The ring buffer's pieces: this many of this size, spread evenly from its
// start to the end of its used part (all of it when that is short). A
// reopen reads them in as many small reads.
constexpr uint64_t RB_BITER = 16;
constexpr uint64_t RB_BIT = 256;

// les(place, bytes, room) gives the number of bytes read.
template <class Les>
bool rbSum(uint64_t slutt, Les&& les, uint64_t* sum)
{
    LI_IDX_SUM s;
    uint8_t buf[RB_BIT];
    const auto ta = [&](uint64_t pos, uint64_t n) {
        if (les(pos, static_cast<size_t>(n), buf) != n)
            return false;
        s.Legg(buf, static_cast<size_t>(n), pos);
        return true;
    };
    if (slutt <= RB_BITER * RB_BIT) {
        for (uint64_t pos = 0; pos < slutt; pos += RB_BIT)
            if (!ta(pos, std::min(RB_BIT, slutt - pos)))
                return false;
    } else {
        const uint64_t steg = (slutt - RB_BIT) / (RB_BITER - 1);
        for (uint64_t i = 0; i < RB_BITER; ++i)
            if (!ta((steg * i) & ~uint64_t{7}, RB_BIT))
                return false;
    }
    *sum = s.Verdi();
    return true;
}

} // namespace

namespace {

// Two words side by side (both compilers' vectors: one register of the
// processor where it has such, two otherwise).
using ToOrd = uint64_t __attribute__((vector_size(16)));

ToOrd toOrd(const uint8_t* p)
{
    ToOrd v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        v[0] = LC_GetU64(p);
        v[1] = LC_GetU64(p + 8);
    }
    return v;
}

} // namespace

void LI_IDX_SUM::Legg(const void* p, size_t n, uint64_t fra)
{
    // The word at place k of the table (from 0) is added as it is and with
    // the weight k + 1. The words go in eight lanes side by side (word j of
    // the piece in lane j % 8), each keeping the sum of its words and that
    // sum's running total, from which the weights come; what is left over
    // goes one by one.
    const auto* b = static_cast<const uint8_t*>(p);
    const uint64_t o = fra / 8;
    const size_t ord = n / 8;
    constexpr size_t LANER = 8;
    // Each pair of lanes in a variable of its own, so that they stay in registers.
    ToOrd s0{}, s1{}, s2{}, s3{}, v0{}, v1{}, v2{}, v3{};
    size_t j = 0;
    for (; j + LANER <= ord; j += LANER) {
        const uint8_t* q = b + 8 * j;
        s0 += toOrd(q);
        s1 += toOrd(q + 16);
        s2 += toOrd(q + 32);
        s3 += toOrd(q + 48);
        v0 += s0;
        v1 += s1;
        v2 += s2;
        v3 += s3;
    }
    // Lane k's word m (of mer) stands at place 8m + k of the piece; v of
    // the lane counts it mer - m times.
    const uint64_t mer = j / LANER;
    const uint64_t s[LANER] = {s0[0], s0[1], s1[0], s1[1], s2[0], s2[1], s3[0], s3[1]};
    const uint64_t v[LANER] = {v0[0], v0[1], v1[0], v1[1], v2[0], v2[1], v3[0], v3[1]};
    for (size_t k = 0; k < LANER; ++k) {
        m_Sum += s[k];
        m_Vektet += (o + k + 1) * s[k] + LANER * (mer * s[k] - v[k]);
    }
    const auto legg = [&](uint64_t w, uint64_t plass) {
        m_Sum += w;
        m_Vektet += (o + plass + 1) * w;
    };
    for (; j < ord; ++j)
        legg(LC_GetU64(b + 8 * j), j);
    if (n % 8 != 0) {
        uint8_t rest[8] = {};
        std::memcpy(rest, b + 8 * ord, n % 8);
        legg(LC_GetU64(rest), ord);
    }
}

void LI_IdxSumDel(LI_IDX_SUM& sum, LI_MERKET_TABELL tabell, uint64_t antPoster, const void* p, size_t n,
                  uint64_t fra)
{
    const size_t post = utvalgPost(tabell);
    if (post == 0 || antPoster <= LI_IDX_UTVALG) {
        sum.Legg(p, n, fra);
        return;
    }
    // Record k of the choice is floor(k * antPoster / LI_IDX_UTVALG); the
    // first of them in the piece, and on while they are in it.
    const uint64_t forste = fra / post, etter = forste + n / post;
    const auto* b = static_cast<const uint8_t*>(p);
    for (uint64_t k = (forste * LI_IDX_UTVALG + antPoster - 1) / antPoster; k < LI_IDX_UTVALG; ++k) {
        const uint64_t i = k * antPoster / LI_IDX_UTVALG;
        if (i >= etter)
            break;
        sum.Legg(b + (i - forste) * post, post, i * post);
    }
}

uint64_t LI_IDX_SUM::Verdi() const
{
    return blandet(m_Sum ^ blandet(m_Vektet + 0x9e3779b97f4a7c15ULL));
}

std::string_view LI_IdxMerkeStart(LI_MERKET_TABELL tabell)
{
    static constexpr std::string_view START[] = {"RBMERKE2", "GEOMERK2", "GRTMERK2", "BTMERKE2", "ADMMERK2"};
    static_assert(std::size(START) == static_cast<size_t>(LI_MERKET_TABELL::Adm) + 1);
    static_assert([] {
        for (const std::string_view s : START)
            if (s.size() != START_STORRELSE)
                return false;
        return true;
    }());
    return START[static_cast<size_t>(tabell)];
}

LI_IDX_MERKET LI_LagIdxMerke(LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst, uint64_t sum)
{
    LI_IDX_MERKET m{};
    const std::string_view start = LI_IdxMerkeStart(tabell);
    std::memcpy(m.data(), start.data(), START_STORRELSE);
    LC_PutU64(&m[8], slutt);
    LC_PutI64(&m[16], tekst.storrelse);
    LC_PutI64(&m[24], tekst.mtidNs);
    LC_PutU64(&m[32], tekst.dev);
    LC_PutU64(&m[40], tekst.ino);
    LC_PutI64(&m[48], tekst.ctidNs);
    LC_PutU64(&m[SUM_PLASS], sum);
    return m;
}

LI_IDX_MERKE LI_SjekkIdxMerke(std::string_view lest, LI_MERKET_TABELL tabell, uint64_t slutt,
                              const UT_FILSTAT& tekst, std::optional<uint64_t> sum)
{
    if (lest.size() < LI_IDX_MERKE_STORRELSE)
        return LI_IDX_MERKE::Mangler;
    // A text whose identity is not known has no index that can be its.
    const LI_IDX_MERKET m = LI_LagIdxMerke(tabell, slutt, tekst, sum.value_or(0));
    const size_t n = sum ? m.size() : SUM_PLASS;
    return tekst.storrelse >= 0 && std::memcmp(lest.data(), m.data(), n) == 0 ? LI_IDX_MERKE::Passer
                                                                              : LI_IDX_MERKE::Annen;
}

bool LI_AnnenTekstsMerke(std::string_view hale, LI_MERKET_TABELL tabell, const UT_FILSTAT& tekst)
{
    if (!LI_EndesMedIdxMerke(hale, tabell))
        return false;
    const std::string_view merke = hale.substr(hale.size() - LI_IDX_MERKE_STORRELSE);
    const LI_IDX_MERKET m = LI_LagIdxMerke(tabell, 0, tekst, 0);
    // The text's identity: from its size to the end of its change time.
    return std::memcmp(merke.data() + 16, m.data() + 16, SUM_PLASS - 16) != 0;
}

LI_IDX_MERKE LI_SjekkIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst,
                              uint64_t sum)
{
    char lest[LI_IDX_MERKE_STORRELSE];
    const size_t n = LI_LesPaaPlass(fd, slutt, lest, sizeof lest);
    return LI_SjekkIdxMerke(std::string_view(lest, n), tabell, slutt, tekst, sum);
}

bool LI_SkrivIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst, uint64_t sum)
{
    // Written only where it differs: a close after a reopen with nothing
    // changed leaves the table's file as it was.
    if (LI_SjekkIdxMerke(fd, tabell, slutt, tekst, sum) == LI_IDX_MERKE::Passer)
        return true;
    const LI_IDX_MERKET m = LI_LagIdxMerke(tabell, slutt, tekst, sum);
    return LI_SkrivPaaPlass(fd, slutt, m.data(), m.size());
}

bool LI_RbSum(int fd, uint64_t slutt, uint64_t* sum)
{
    return rbSum(
        slutt, [fd](uint64_t pos, size_t n, uint8_t* b) { return LI_LesPaaPlass(fd, pos, b, n); }, sum);
}

bool LI_EndesMedIdxMerke(std::string_view innhold, LI_MERKET_TABELL tabell)
{
    return innhold.size() >= LI_IDX_MERKE_STORRELSE &&
           innhold.substr(innhold.size() - LI_IDX_MERKE_STORRELSE, START_STORRELSE) == LI_IdxMerkeStart(tabell);
}

bool LI_MerkIgjen(std::string& innhold, LI_MERKET_TABELL tabell, std::string_view snr)
{
    if (!LI_EndesMedIdxMerke(innhold, tabell))
        return false;
    const size_t poster = innhold.size() - LI_IDX_MERKE_STORRELSE;
    auto* merke = reinterpret_cast<uint8_t*>(innhold.data()) + poster;
    uint64_t sum = 0;
    if (tabell == LI_MERKET_TABELL::Rb) {
        const uint64_t slutt = std::min<uint64_t>(LC_GetU64(merke + 8), poster);
        const auto les = [&](uint64_t pos, size_t n, uint8_t* b) {
            const size_t m = pos < slutt ? static_cast<size_t>(std::min<uint64_t>(n, slutt - pos)) : 0;
            std::memcpy(b, innhold.data() + pos, m);
            return m;
        };
        if (!rbSum(slutt, les, &sum))
            return false;
    } else {
        LI_IDX_SUM s;
        const size_t post = utvalgPost(tabell);
        LI_IdxSumDel(s, tabell, post ? poster / post : 0, innhold.data(), poster, 0);
        if (!snr.empty())
            s.Legg(snr.data(), snr.size(), poster);
        sum = s.Verdi();
    }
    LC_PutU64(merke + SUM_PLASS, sum);
    return true;
}

bool LI_FlyttIdxMerke(std::string& innhold, LI_MERKET_TABELL tabell, const UT_FILSTAT& fra, const UT_FILSTAT& til)
{
    if (!LI_EndesMedIdxMerke(innhold, tabell))
        return false;
    auto* merke = reinterpret_cast<uint8_t*>(innhold.data()) + innhold.size() - LI_IDX_MERKE_STORRELSE;
    const uint64_t slutt = LC_GetU64(merke + 8), sum = LC_GetU64(merke + SUM_PLASS);
    const LI_IDX_MERKET var = LI_LagIdxMerke(tabell, slutt, fra, sum);
    if (std::memcmp(var.data(), merke, var.size()) != 0)
        return false;
    const LI_IDX_MERKET m = LI_LagIdxMerke(tabell, slutt, til, sum);
    std::memcpy(merke, m.data(), m.size());
    return true;
}
