// The common groups of a piece of ZOZO text read straight from its bytes.
// Every rule here is the group reader's (LB_RGru and its element reader) for
// the lines it takes; whatever it does not take goes to the group reader.
#include "LO_Hurtigleser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CTirbo.h"
#include "LB_Dekod.h"
#include "LB_Enheter.h"
#include "LC_GinfoTekst.h"
#include "LC_Lagring.h"
#include "LI_Geo.h"

namespace {

constexpr size_t HL_MAKS_LINJE = LB_MAKS_LESELINJE;  // a line this long or longer is the group reader's
constexpr size_t HL_NAVN_PLASSER = 256;
// No place.
constexpr size_t HL_INGEN = ~size_t{0};
// Characters readable past the end of a decoded line.
constexpr size_t HL_HALE = 16;
// The GINFO of a group and the line decoded after it.
constexpr size_t HL_GI_PLASS = LC_MAX_GINFO_TEGN + LB_MAX_LINJE + 2 + HL_HALE;

bool hlErKoordNavn(int16_t nr)
{
    return nr == L_NO || nr == L_NOH || nr == L_NOD;
}

int hlMaksOrd(uint8_t antPar)
{
    return antPar == LN_PARAM_ALLE ? 9999 : antPar;
}

// Where c first stands in b from i, n when not before n; eight characters
// at a time, which may be read past n.
[[gnu::always_inline]] inline size_t hlFinn(const char16_t* b, size_t i, size_t n, char16_t c)
{
#if defined(__SSE2__)
    const __m128i m = _mm_set1_epi16(static_cast<short>(c));
    for (; i < n; i += 8) {
        const auto t = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), m)));
        if (t != 0)
            return std::min(n, i + static_cast<size_t>(std::countr_zero(t)) / 2);
    }
    return n;
#else
    while (i < n && b[i] != c)
        ++i;
    return i;
#endif
}

// The n characters at inn to ut, eight at a time: up to seven more are read
// past them and written after them.
[[gnu::always_inline]] inline void hlKopier(char16_t* ut, const char16_t* inn, size_t n)
{
#if defined(__SSE2__)
    for (size_t i = 0; i < n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(inn + i)));
#else
    for (size_t i = 0; i < n; ++i)
        ut[i] = inn[i];
#endif
}

// The 32 bytes at q widened to characters at ut.
[[gnu::always_inline]] inline void hlUtvid32(char16_t* ut, const char* q)
{
#if defined(__SSE2__)
    const __m128i null = _mm_setzero_si128();
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ut), _mm_unpacklo_epi8(x0, null));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + 8), _mm_unpackhi_epi8(x0, null));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + 16), _mm_unpacklo_epi8(x1, null));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + 24), _mm_unpackhi_epi8(x1, null));
#else
    for (size_t i = 0; i < 32; ++i)
        ut[i] = static_cast<unsigned char>(q[i]);
#endif
}

// The parameters from i as the element reader takes them (at most maks
// words, a word a quoted text or up to a blank, a word that begins with '.'
// or '!' ending them): their count, the end of the last word (slutt) and
// where the reader stands after them (i). b is a decoded line, readable
// past n.
[[gnu::always_inline]] inline int hlParametre(const char16_t* b, size_t n, size_t& i, int maks, size_t& slutt)
{
    int antall = 0;
    slutt = i;
    while (antall < maks) {
        if (i >= n || b[i] == u'.' || b[i] == u'!')
            break;
        if (b[i] == u'"' || b[i] == u'\'') {
            const char16_t q = b[i];
            i = hlFinn(b, i + 1, n, q);
            if (i < n)
                ++i;
        } else {
            i = hlFinn(b, i, n, u' ');
        }
        slutt = i;
        ++antall;
        if (antall < maks)
            while (i < n && b[i] == u' ')
                ++i;
    }
    return antall;
}

// The serial number of a group name line: the common one, up to nine digits
// and a colon, read here, the rest as the group reader reads it. somSkrevet:
// the number is written as it would be written again (no zero before it).
inline bool hlSerienummer(const char16_t* t, size_t n, int32_t& snr, bool& somSkrevet)
{
    somSkrevet = false;
    if (n >= 2 && n <= 10 && t[n - 1] == u':') {
        int32_t v = 0;
        size_t i = 0;
        for (; i + 1 < n; ++i) {
            const auto c = static_cast<unsigned>(t[i] - u'0');
            if (c > 9)
                break;
            v = v * 10 + static_cast<int32_t>(c);
        }
        if (i + 1 == n) {
            snr = v;
            somSkrevet = t[0] != u'0' || n == 2;
            return true;
        }
    }
    // A name line without its number is the group reader's, which tells it.
    const std::u16string_view s(t, n);
    return s.find_first_of(u"0123456789") != std::u16string_view::npos && CTirbo::LB_TolkSerienummer(s, &snr);
}

// The last eight bytes of the n elements (one or more) at p, all of them
// when fewer and zeros after them; eight bytes are readable from p.
template <typename T>
[[gnu::always_inline]] inline uint64_t hlSisteAtte(const T* p, size_t n)
{
    constexpr size_t k = 8 / sizeof(T);
    uint64_t x;
    if (n >= k) {
        std::memcpy(&x, p + n - k, 8);
    } else {
        std::memcpy(&x, p, 8);
        x &= (uint64_t{1} << (8 * sizeof(T) * n)) - 1;
    }
    return x;
}

// Names differ in their length and their last four characters (all of a
// shorter one).
[[gnu::always_inline]] inline size_t hlHash(const char16_t* t, size_t n)
{
    const uint64_t x = hlSisteAtte(t, n);
    uint64_t h = (x + n) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 32)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 56) & (HL_NAVN_PLASSER - 1);
}

// The n characters at a and at b are the same; compared four at a time (a
// name is a few characters: a call of memcmp costs more than the compare).
[[gnu::always_inline]] inline bool hlLike(const char16_t* a, const char16_t* b, size_t n)
{
#if defined(__SSE2__)
    // Up to sixteen at once; both hold sixteen.
    if (n <= 16) {
        const auto* pa = reinterpret_cast<const __m128i*>(a);
        const auto* pb = reinterpret_cast<const __m128i*>(b);
        const uint32_t lik =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(pa), _mm_loadu_si128(pb)))) |
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(pa + 1), _mm_loadu_si128(pb + 1))))
                << 16;
        const uint32_t maske = n == 16 ? ~uint32_t{0} : (uint32_t{1} << (2 * n)) - 1;
        return (lik & maske) == maske;
    }
#endif
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The value of the antall digits (one to eight) that begin the eight bytes
// at p.
[[gnu::always_inline]] inline uint64_t hlSifferVerdi(const char* p, size_t antall)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    w -= 0x3030303030303030ull;
    // The digits moved to the end, zeros before them; then pairs, fours and
    // all eight, the first byte the most significant.
    w <<= 8 * (8 - antall);
    w = w * 10 + (w >> 8);
    return (((w & 0x000000FF000000FFull) * 0x000F424000000064ull) +
            (((w >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >>
           32;
}

// The value of the digits that begin the eight bytes at p (one to eight of
// them) and their count; false when p holds no digit.
[[gnu::always_inline]] inline bool hlSiffer(const char* p, uint64_t& verdi, size_t& antall)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    uint64_t w;
    std::memcpy(&w, p, 8);
    // Each byte's digit value; a byte that is no digit has its high bit set
    // here or once 0x76 is added. A borrow or carry of such a byte reaches
    // only the bytes after it.
    w -= 0x3030303030303030ull;
    const uint64_t ikkeSiffer = ((w + 0x7676767676767676ull) | w) & 0x8080808080808080ull;
    antall = ikkeSiffer ? static_cast<size_t>(std::countr_zero(ikkeSiffer)) / 8 : 8;
    if (antall == 0)
        return false;
    verdi = hlSifferVerdi(p, antall);
    return true;
}

// Bytes after the start of a line that the common coordinate line is
// looked for in, and bytes that must follow the start for it.
constexpr size_t HL_ENKEL_LINJE = 32;
constexpr size_t HL_ENKEL_LES = HL_ENKEL_LINJE + 16;

// The value of the n digits (one to fifteen) at p, eight bytes or more
// readable from each of its digits.
[[gnu::always_inline]] inline uint64_t hlTallVerdi(const char* p, size_t n)
{
    if (n <= 8)
        return hlSifferVerdi(p, n);
    // The common nine digits: the first alone.
    const uint64_t forste = n == 9 ? static_cast<uint64_t>(p[0] - '0') : hlSifferVerdi(p, n - 8);
    return forste * 100000000u + hlSifferVerdi(p + n - 8, 8);
}

#if defined(__SSE2__)
// The bytes from fra to fra + antall - 1 of the 32 in x0 and x1, a bit for
// each.
[[gnu::always_inline]] inline uint32_t hlKlasse(__m128i x0, __m128i x1, char fra, int antall)
{
    // Such a byte is below antall once fra is taken away, as an unsigned
    // byte: below antall - 128 as a signed one once 0x80 more is taken away.
    const __m128i forskyv = _mm_set1_epi8(static_cast<char>(0x80 - fra));
    const __m128i grense = _mm_set1_epi8(static_cast<char>(-128 + antall));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(x0, forskyv), grense))) |
           static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(x1, forskyv), grense))) << 16;
}

// The digits and the blanks of the 32 bytes at p, a bit for each.
[[gnu::always_inline]] inline void hlKlasser(const char* p, uint32_t& siffer, uint32_t& blank)
{
    const __m128i rom = _mm_set1_epi8(' ');
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    siffer = hlKlasse(x0, x1, '0', 10);
    blank = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x0, rom))) |
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x1, rom))) << 16;
}
#endif

// The common coordinate line at p, classified sixteen bytes at a time: only
// digits and blanks up to LF or CR LF, the line end within 32 bytes, at most
// maks numbers of at most 15 digits. Their count (0 when the line is of
// another kind: it is then read number by number), and neste the bytes up
// to the next line. HL_ENKEL_LES bytes from p must be there.
// MedPunktinfo: the numbers end at a word that begins with '.' instead, after
// a blank, within 32 bytes; neste is where it stands.
template <bool MedPunktinfo = false>
[[gnu::always_inline]] inline int hlEnkelLinje(const char* p, int maks, double* v, size_t& neste)
{
#if defined(__SSE2__)
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    uint32_t siffer = 0, blank = 0;
    hlKlasser(p, siffer, blank);
    // The first byte that is neither ends the line, or the line is another's.
    const uint32_t annet = ~(siffer | blank);
    if (annet == 0)
        return 0;
    const auto slutt = static_cast<unsigned>(std::countr_zero(annet));
    if constexpr (MedPunktinfo) {
        if (p[slutt] != '.' || slutt == 0 || p[slutt - 1] != ' ')
            return 0;
        neste = slutt;
    } else if (p[slutt] == '\n')
        neste = slutt + 1;
    else if (p[slutt] == '\r' && p[slutt + 1] == '\n')
        neste = slutt + 2;
    else
        return 0;
    const uint32_t foran = (uint32_t{1} << slutt) - 1;
    uint32_t starter = siffer & ~(siffer << 1) & foran;
    uint32_t ender = siffer & ~(siffer >> 1) & foran;
    int ant = 0;
    // Every number ends before the line does: ender has a bit for each of
    // starter, and neither is counted from zero. At most 15 digits fit a
    // signed value, which converts without the test of the sign bit.
    while (starter != 0) {
        const auto i = static_cast<size_t>(static_cast<unsigned>(__builtin_ctz(starter)));
        const auto n = static_cast<size_t>(static_cast<unsigned>(__builtin_ctz(ender))) + 1 - i;
        starter &= starter - 1;
        ender &= ender - 1;
        if (n > 15 || ant == maks)
            return 0;
        v[ant++] = static_cast<double>(static_cast<int64_t>(hlTallVerdi(p + i, n)));
    }
    return ant;
#else
    (void)p;
    (void)maks;
    (void)v;
    (void)neste;
    return 0;
#endif
}

// A point as the record stores it: its height, KP 0, no point information
// (-1), zeros.
[[gnu::always_inline]] inline void hlSkrivPunkt(uint8_t* b, double hoyde)
{
    static constexpr uint8_t hale[LC_PUNKT_STORRELSE - 8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(b, &hoyde, 8);
    std::memcpy(b + 8, hale, sizeof hale);
}

#if defined(__SSE2__)
// The same with north and east side by side (mn and mx the smallest and the
// largest of each): the operands in the order that gives what std::min and
// std::max give, NaN and signed zeros included.
[[gnu::always_inline]] inline void hlLagrePunktPar(double* ost, double* nord, uint8_t* pkt, size_t np, __m128d v,
                                                   __m128d enhet, __m128d origo, double hoyde, __m128d& mn,
                                                   __m128d& mx)
{
    // LB_FraEnheter of both: a product and a sum, each rounded.
    const __m128d na = _mm_add_pd(_mm_mul_pd(v, enhet), origo);
    _mm_store_sd(nord + np, na);
    _mm_storeh_pd(ost + np, na);
    mn = _mm_min_pd(na, mn);
    mx = _mm_max_pd(na, mx);
    hlSkrivPunkt(pkt + LC_PUNKT_STORRELSE * np, hoyde);
}

// What a run of common coordinate lines stores into and by, set as the
// group's points get room and its coordinate names come, and the rectangle
// of its points, north and east side by side, kept from run to run.
struct HlLoep {
    double* ost = nullptr;
    double* nord = nullptr;
    uint8_t* pkt = nullptr;
    size_t grense = 0;  // the points there is room for
    int maks = 0;       // numbers on a line
    bool medHoyde = false;
    double enhetH = 0.0;
    __m128d enhet{}, origo{};
    __m128d mn = _mm_set1_pd(LC_OMR_TOM_MIN), mx = _mm_set1_pd(LC_OMR_TOM_MAX);
};
#else
// The rectangle of the points, east and north.
struct HlOmr {
    double minA = LC_OMR_TOM_MIN, minN = LC_OMR_TOM_MIN, maksA = LC_OMR_TOM_MAX, maksN = LC_OMR_TOM_MAX;
};
#endif

// Point np of the arrays: north and east from the numbers v, its height,
// the rectangle widened.
#if defined(__SSE2__)
[[gnu::always_inline]] inline void hlLagrePunkt(size_t np, const double* v, double hoyde, HlLoep& l)
{
    hlLagrePunktPar(l.ost, l.nord, l.pkt, np, _mm_loadu_pd(v), l.enhet, l.origo, hoyde, l.mn, l.mx);
}
#else
[[gnu::always_inline]] inline void hlLagrePunkt(double* ost, double* nord, uint8_t* pkt, size_t np, const double* v,
                                                double enhet, double origoN, double origoA, double hoyde, HlOmr& o)
{
    const double nv = LB_FraEnheter(v[0], enhet, origoN);
    const double av = LB_FraEnheter(v[1], enhet, origoA);
    nord[np] = nv;
    ost[np] = av;
    o.minA = std::min(o.minA, av);
    o.minN = std::min(o.minN, nv);
    o.maksA = std::max(o.maksA, av);
    o.maksN = std::max(o.maksN, nv);
    hlSkrivPunkt(pkt + LC_PUNKT_STORRELSE * np, hoyde);
}
#endif

#if defined(__SSE2__)

// Sixteen bytes, the last n of them ones: those from hlBehold + n.
alignas(32) constexpr uint8_t hlBehold[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                              0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The numbers of the a digits that end at a and of the n digits that end
// at e of q (one to fifteen each), in that order, sixteen digits at a time:
// pairs, fours, eights and all, the first the most significant. Sixteen
// bytes before each end are readable.
[[gnu::always_inline]] inline __m128d hlToTall(const char* q, size_t a, size_t e, size_t n)
{
    const __m128i null = _mm_set1_epi8('0');
    // Its digits' values at the end of sixteen bytes, zeros before them.
    auto siffer = [&](size_t slutt, size_t antall) {
        const __m128i x = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + slutt - 16)), null);
        return _mm_and_si128(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(hlBehold + antall)));
    };
    auto firere = [](__m128i x) {
        const __m128i par = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(x, _mm_set1_epi16(10)), _mm_srli_epi16(x, 8)),
                                          _mm_set1_epi16(0xFF));
        return _mm_madd_epi16(par, _mm_set1_epi32(0x00010064));  // 100 and 1
    };
    const __m128i fire = _mm_packs_epi32(firere(siffer(a, a)), firere(siffer(e, n)));
    const __m128i atte = _mm_madd_epi16(fire, _mm_set1_epi32(0x00012710));  // 10000 and 1
    const __m128i tall = _mm_add_epi64(_mm_mul_epu32(atte, _mm_set1_epi32(100000000)), _mm_srli_epi64(atte, 32));
    // Below 2^52 a whole number is the low bits of 2^52 plus it.
    const __m128i to52 = _mm_set1_epi64x(0x4330000000000000);
    return _mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(tall, to52)), _mm_castsi128_pd(to52));
}

// Any other coordinate line of a run, read apart: its code would take the
// registers of the common one.
[[gnu::noinline]] int hlAnnenLinje(const char* p, int maks, double* v, size_t& neste)
{
    return hlEnkelLinje(p, maks, v, neste);
}

// A run of common coordinate lines from p (digits and blanks up to LF or
// CR LF, at most maks numbers, see hlEnkelLinje), the points stored from np
// on up to grense of them and the rectangle widened: the new count, p past
// the lines read. A line of another kind, or one with fewer than
// HL_ENKEL_LES bytes from it to antall, ends the run. The common line, two
// or three numbers with one blank between each, is worked out here; every
// other goes the way of hlEnkelLinje.
[[gnu::noinline]] size_t hlEnkleLinjer(const char* d, size_t antall, size_t& pp, size_t np, HlLoep& loep)
{
    size_t p = pp;
    double* const ost = loep.ost;
    double* const nord = loep.nord;
    uint8_t* const pkt = loep.pkt;
    const size_t grense = loep.grense;
    const int maks = loep.maks;
    const bool medHoyde = loep.medHoyde;
    const double enhetH = loep.enhetH;
    const __m128d enhet = loep.enhet, origo = loep.origo;
    __m128d mn = loep.mn, mx = loep.mx;
    const bool to = maks >= 2, tre = maks >= 3;
    while (np < grense && p + HL_ENKEL_LES <= antall && static_cast<unsigned>(d[p] - '0') <= 9) {
        const char* q = d + p;
        const uint32_t siffer = hlKlasse(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16)), '0', 10);
        // The first byte that is no digit ends the first number: a blank, or
        // the line is no common one (hlEnkelLinje would find no line end, or
        // one number).
        const auto a = static_cast<unsigned>(std::countr_zero(~siffer));
        if (a > 30 || q[a] != ' ')
            break;
        // Where the line ends at i within the 32 bytes, its length.
        auto linjeslutt = [q](unsigned i) -> size_t {
            return q[i] == '\n' ? i + 1 : q[i] == '\r' && q[i + 1] == '\n' ? i + 2 : 0;
        };
        // The next byte that is no digit: the line end, or a blank before
        // the third number.
        const unsigned e = a + 1 + static_cast<unsigned>(std::countr_zero(~(siffer >> (a + 1))));
        const size_t n2 = e - a - 1;
        size_t lengde = 0;
        __m128d v;
        double hoyde = LC_INGEN_VERDI;
        if (n2 > 0 && e <= 31 && (lengde = linjeslutt(e)) != 0) {
            if (!to || (a | n2) > 15)
                break;
            v = p >= 16 ? hlToTall(q, a, e, n2)
                        : _mm_set_pd(static_cast<double>(static_cast<int64_t>(hlTallVerdi(q + a + 1, n2))),
                                     static_cast<double>(static_cast<int64_t>(hlTallVerdi(q, a))));
        } else if (n2 > 0 && e <= 30 && q[e] == ' ') {
            const unsigned e2 = e + 1 + static_cast<unsigned>(std::countr_zero(~(siffer >> (e + 1))));
            const size_t n3 = e2 - e - 1;
            if (n3 > 0 && e2 <= 31 && (lengde = linjeslutt(e2)) != 0) {
                if (!tre || (a | n2 | n3) > 15)
                    break;
                v = p >= 16 ? hlToTall(q, a, e, n2)
                            : _mm_set_pd(static_cast<double>(static_cast<int64_t>(hlTallVerdi(q + a + 1, n2))),
                                         static_cast<double>(static_cast<int64_t>(hlTallVerdi(q, a))));
                if (medHoyde)
                    hoyde = LB_HoydeFraEnheter(static_cast<double>(static_cast<int64_t>(hlTallVerdi(q + e + 1, n3))),
                                               enhetH);
            }
        } else if (n2 > 0 && e <= 31) {
            // Digits and a blank, then neither a blank nor a line end (point
            // information): hlEnkelLinje would find no line end.
            break;
        }
        if (lengde == 0) {
            // Its length apart, so that the common line's stays in a
            // register.
            double t[3];
            size_t annenLengde = 0;
            const int ant = hlAnnenLinje(q, maks, t, annenLengde);
            if (ant < 2)
                break;
            lengde = annenLengde;
            v = _mm_loadu_pd(t);
            if (medHoyde && ant >= 3)
                hoyde = LB_HoydeFraEnheter(t[2], enhetH);
        }
        hlLagrePunktPar(ost, nord, pkt, np, v, enhet, origo, hoyde, mn, mx);
        ++np;
        p += lengde;
    }
    pp = p;
    loep.mn = mn;
    loep.mx = mx;
    return np;
}
#endif

// A blank or a line end.
inline bool hlOrdslutt(char c)
{
    constexpr uint64_t slutt = (uint64_t{1} << ' ') | (uint64_t{1} << '\r') | (uint64_t{1} << '\n');
    return static_cast<unsigned char>(c) <= ' ' && ((slutt >> static_cast<unsigned char>(c)) & 1u) != 0;
}

// A whole number of at most 15 digits from q, ended by a blank, a line end
// or e, as the group reader reads the common coordinates (not "-0"). q is
// kept in a register: through the reference every char read could be the
// pointer's own bytes, and each digit would store it again.
[[gnu::always_inline]] inline bool hlHeltall(const char*& pq, const char* e, int64_t& verdi)
{
    const char* q = pq;
    bool neg = false;
    if (*q == '-' || *q == '+')
        neg = *q++ == '-';
    const char* siffer = q;
    int64_t h = 0;
    uint64_t forste = 0;
    size_t ant = 0;
    if (e - q >= 8 && hlSiffer(q, forste, ant)) {
        h = static_cast<int64_t>(forste);
        q += ant;
    }
    while (q < e && static_cast<unsigned>(*q - '0') <= 9 && q - siffer < 15)
        h = h * 10 + (*q++ - '0');
    if (q == siffer || (q < e && !hlOrdslutt(*q)) || (neg && h == 0))
        return false;
    verdi = neg ? -h : h;
    pq = q;
    return true;
}

// The numbers of a coordinate line from q, at most maks of them in all,
// up to e, a line end or a word that begins with '.'; false when something
// else stands there.
[[gnu::noinline]] bool hlKoordinater(const char*& pq, const char* e, int maks, double* v, int& pant)
{
    const char* q = pq;
    int ant = pant;
    bool ok = true;
    while (q < e && *q != '.' && *q != '\r' && *q != '\n') {
        int64_t h = 0;
        if (ant == maks || !hlHeltall(q, e, h)) {
            ok = false;
            break;
        }
        v[ant++] = static_cast<double>(h);
        while (q < e && *q == ' ')
            ++q;
    }
    pq = q;
    pant = ant;
    return ok;
}

} // namespace

bool LO_Hurtigleser::Start(const LC_FILADM& fil, const char* data, size_t antall, int64_t fra)
{
    m_pData = data;
    m_Antall = antall;
    m_n64Fra = fra;
    m_bIngenLinjeslutt = false;
    m_Neste.gyldig = false;
    m_sTegnsett = fil.sTegnsett;
    // The piece's names may stand at other places of its table than in the
    // last piece's.
    m_Navn.assign(HL_NAVN_PLASSER, NavnTreff{});
    for (KjentLinje& k : m_Kjente)
        k.lengde = 0;
    for (KjentPunktinfo& k : m_KjentePi)
        k.lengde = 0;
    for (KjentHode& k : m_Hoder)
        k.lengde = 0;
    // Lines are decoded where their GINFO goes, after the group's GINFO so
    // far; names and words are compared and looked for past their ends.
    if (m_Gi.size() < HL_GI_PLASS)
        m_Gi.resize(HL_GI_PLASS);
    m_pTekst = m_Gi.data();
    // The numbers and the records are read and laid out as little-endian
    // bytes.
    if constexpr (std::endian::native != std::endian::little)
        return false;
    return fil.sTegnsett == TS_UTF8 || LB_AsciiSomDeEr(fil.sTegnsett);
}

inline char16_t* LO_Hurtigleser::PinfoPlass(size_t fra, size_t n)
{
    // Eight more for the copies that write past their end.
    const size_t trengs = fra + m_nPinfo + n + 1 + 8;
    if (trengs > m_Pi.size())
        m_Pi.resize(std::max(trengs, 2 * m_Pi.size()));
    return m_Pi.data() + fra + m_nPinfo;
}

void LO_Hurtigleser::FlerPunkt()
{
    m_nKapasitet = std::max<size_t>(256, 2 * m_nKapasitet);
    m_Ost.resize(m_nKapasitet);
    m_Nord.resize(m_nKapasitet);
    m_Punkt.resize(LC_PUNKT_STORRELSE * m_nKapasitet);
}

bool LO_Hurtigleser::FinnLinje(size_t p, Linje& l)
{
    if (m_bIngenLinjeslutt || p >= m_Antall)
        return false;
    const char* d = m_pData;
    const void* lf = std::memchr(d + p, '\n', m_Antall - p);
    if (!lf) {
        m_bIngenLinjeslutt = true;
        return false;
    }
    size_t e = static_cast<size_t>(static_cast<const char*>(lf) - d);
    l.neste = e + 1;
    if (e > p && d[e - 1] == '\r')
        --e;
    if (e - p >= HL_MAKS_LINJE)
        return false;
    // Trailing blanks and control characters 9 to 12 go; a carriage return
    // among them ends a line of its own.
    while (e > p) {
        const char c = d[e - 1];
        if (c == '\r')
            return false;
        if (c != ' ' && !(c >= 9 && c <= 12))
            break;
        --e;
    }
    l.start = p;
    l.slutt = e;
    return true;
}

bool LO_Hurtigleser::Dekod(const Linje& l)
{
    const auto* d = reinterpret_cast<const unsigned char*>(m_pData) + l.start;
    const size_t n = l.slutt - l.start;
    char16_t* ut = m_pTekst;
    const bool utf8 = m_sTegnsett == TS_UTF8;
    // ASCII is itself in every character set read here, and a character of
    // two bytes in UTF-8 what the decoder makes of it; anything else is
    // decoded as the group reader decodes it.
    size_t i = 0, k = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            const __m128i b16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            // Bytes from 0x80 are below 0x20 as signed ones.
            if (_mm_movemask_epi8(_mm_cmplt_epi8(b16, _mm_set1_epi8(0x20))) == 0) {
                const __m128i null = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + k), _mm_unpacklo_epi8(b16, null));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + k + 8), _mm_unpackhi_epi8(b16, null));
                i += 16;
                k += 16;
                continue;
            }
        }
#endif
        if (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, d + i, 8);
            // No byte from 0x80 and none below 0x20.
            if (((w | (w - 0x2020202020202020ull)) & 0x8080808080808080ull) == 0) {
                for (size_t j = 0; j < 8; ++j)
                    ut[k + j] = d[i + j];
                i += 8;
                k += 8;
                continue;
            }
        }
        const unsigned char c = d[i];
        if (c < 0x20)
            return false;
        if (c < 0x80) {
            ut[k++] = c;
            ++i;
        } else if (utf8 && c >= 0xC2 && c <= 0xDF && i + 1 < n && (d[i + 1] & 0xC0) == 0x80) {
            ut[k++] = static_cast<char16_t>(((c & 0x1F) << 6) | (d[i + 1] & 0x3F));
            i += 2;
        } else {
            for (size_t j = i; j < n; ++j)
                if (d[j] < 0x20)
                    return false;
            m_nTekst = LB_Dekod(m_sTegnsett, m_pData + l.start, n, ut, m_Hjelp);
            return true;
        }
    }
    ut[k] = 0;
    m_nTekst = k;
    return true;
}

// The line from p ends at i with the byte c (LF, or CR before LF), k
// characters decoded, the first blank at blank.
[[gnu::always_inline]] inline void LO_Hurtigleser::Linjeslutt(char16_t* ut, size_t p, Linje& l, size_t i, size_t k,
                                                              size_t blank, unsigned char c)
{
    // Only blanks can trail here, one byte for one character.
    size_t n = k;
    while (n > 0 && ut[n - 1] == u' ')
        --n;
    l.start = p;
    l.slutt = p + i - (k - n);
    l.neste = p + i + (c == '\n' ? 1 : 2);
    ut[n] = 0;
    m_nTekst = n;
    m_nBlank = std::min(blank, n);
}

[[gnu::always_inline]] inline bool LO_Hurtigleser::FinnOgDekod(size_t p, Linje& l)
{
#if defined(__SSE2__)
    if (!m_bIngenLinjeslutt && p < m_Antall) {
        const auto* d = reinterpret_cast<const unsigned char*>(m_pData) + p;
        // Beyond this the line is too long or the bytes end: the long way.
        const size_t grense = std::min(m_Antall - p, HL_MAKS_LINJE);
        char16_t* ut = m_pTekst;
        const __m128i null = _mm_setzero_si128();
        const __m128i rom = _mm_set1_epi8(0x20);
        size_t i = 0, k = 0, blank = HL_INGEN;
        while (i + 16 <= grense) {
            // Sixteen bytes widened at once; the first that is no printable
            // ASCII (below 0x20 as a signed byte) stops them.
            const __m128i b16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + k), _mm_unpacklo_epi8(b16, null));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(ut + k + 8), _mm_unpackhi_epi8(b16, null));
            const auto maske = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(b16, rom)));
            // Before the first byte that stops them, byte and character
            // stand at the same place.
            const auto bl = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b16, rom))) &
                            ((maske & (0u - maske)) - 1);
            if (bl != 0 && blank == HL_INGEN)
                blank = k + static_cast<size_t>(std::countr_zero(bl));
            if (maske == 0) {
                i += 16;
                k += 16;
                continue;
            }
            const auto z = static_cast<size_t>(std::countr_zero(maske));
            i += z;
            k += z;
            const unsigned char c = d[i];
            if (c == '\n' || (c == '\r' && p + i + 1 < m_Antall && d[i + 1] == '\n')) {
                Linjeslutt(ut, p, l, i, k, blank, c);
                return true;
            }
            if (!(m_sTegnsett == TS_UTF8 && c >= 0xC2 && c <= 0xDF && i + 1 < grense && (d[i + 1] & 0xC0) == 0x80))
                break;
            ut[k++] = static_cast<char16_t>(((c & 0x1F) << 6) | (d[i + 1] & 0x3F));
            i += 2;
        }
    }
#endif
    return FinnOgDekodResten(p, l);
}

[[gnu::noinline]] bool LO_Hurtigleser::FinnOgDekodResten(size_t p, Linje& l)
{
    // One byte at a time, for a line near the limit.
    if (m_bIngenLinjeslutt || p >= m_Antall)
        return FinnOgDekodHeleVeien(p, l);
    const auto* d = reinterpret_cast<const unsigned char*>(m_pData) + p;
    const size_t grense = std::min(m_Antall - p, HL_MAKS_LINJE);
    const bool utf8 = m_sTegnsett == TS_UTF8;
    char16_t* ut = m_pTekst;
    size_t i = 0, k = 0, blank = HL_INGEN;
    while (i < grense) {
        const unsigned char c = d[i];
        if (c >= 0x20 && c < 0x80) {
            if (c == ' ' && blank == HL_INGEN)
                blank = k;
            ut[k++] = c;
            ++i;
        } else if (utf8 && c >= 0xC2 && c <= 0xDF && i + 1 < grense && (d[i + 1] & 0xC0) == 0x80) {
            ut[k++] = static_cast<char16_t>(((c & 0x1F) << 6) | (d[i + 1] & 0x3F));
            i += 2;
        } else if (c == '\n' || (c == '\r' && p + i + 1 < m_Antall && d[i + 1] == '\n')) {
            Linjeslutt(ut, p, l, i, k, blank, c);
            return true;
        } else {
            break;
        }
    }
    return FinnOgDekodHeleVeien(p, l);
}

[[gnu::noinline]] bool LO_Hurtigleser::FinnOgDekodHeleVeien(size_t p, Linje& l)
{
    if (!FinnLinje(p, l) || !Dekod(l))
        return false;
    m_nBlank = static_cast<size_t>(std::find(m_pTekst, m_pTekst + m_nTekst, u' ') - m_pTekst);
    return true;
}

[[gnu::always_inline]] inline bool LO_Hurtigleser::FinnNavn(LC_FILADM& fil, size_t fra, size_t til, Navn& navn)
{
    const char16_t* t = m_pTekst + fra;
    const size_t n = til - fra;
    if (n == 0 || n >= LN_NAVN_LENGDE)
        return false;
    const size_t h = hlHash(t, n);
    const NavnTreff* c = &m_Navn[h];
    if (!(c->lengde == n && hlLike(t, c->tekst.data(), n)) && (c = NyttNavn(fil.Navnetabell, t, n, h)) == nullptr)
        return false;
    navn = c->navn;
    MerkBrukt(fil, navn.nr);
    return true;
}

[[gnu::always_inline]] inline void LO_Hurtigleser::MerkBrukt(LC_FILADM& fil, int16_t nr)
{
    // Written only when it changes: the table is shared by the reading
    // threads, and a store to it each time keeps its lines moving between
    // their cores.
    uint8_t& brukt = fil.Navnetabell.Navn[static_cast<size_t>(nr)].ucBrukt;
    if (brukt == 0) {
        m_bNyttBrukt = true;
        brukt = 1;
    }
}

const LO_Hurtigleser::NavnTreff* LO_Hurtigleser::NyttNavn(const LC_NAVNETABELL& tab, const char16_t* t, size_t n,
                                                         size_t h)
{
    // A name whose place another holds stands at one of the next places.
    constexpr size_t maske = HL_NAVN_PLASSER - 1;
    constexpr size_t forsok = 8;
    NavnTreff* ledig = &m_Navn[h];
    for (size_t k = 1; k < forsok && ledig->lengde != 0; ++k) {
        NavnTreff& c = m_Navn[(h + k) & maske];
        if (c.lengde == n && hlLike(t, c.tekst.data(), n))
            return &c;
        if (c.lengde == 0) {
            ledig = &c;
            break;
        }
    }
    int16_t nr = -1;
    for (int16_t i = 0; i < tab.sAntNavn && nr < 0; ++i) {
        const char16_t* e = tab.Navn[static_cast<size_t>(i)].szNavn;
        if (e[n] == 0 && std::equal(t, t + n, e))
            nr = i;
    }
    // A name new to the table is the group reader's to enter.
    if (nr < 0)
        return nullptr;
    const LN_NAVN& e = tab.Navn[static_cast<size_t>(nr)];
    NavnTreff& c = *ledig;
    std::copy(t, t + n, c.tekst.begin());
    c.lengde = n;
    c.navn.nr = nr;
    c.navn.niva = static_cast<int16_t>(std::min<int>(e.ucNiva, LB_MAX_NIVA - 1));
    c.navn.antPar = e.ucAntPar;
    return &c;
}

namespace {

// Lines differ in their length and their last eight bytes (all of a
// shorter one); eight bytes are readable from p.
[[gnu::always_inline]] inline size_t hlLinjeHash(const char* p, size_t lengde, size_t plasser)
{
    return static_cast<size_t>(((hlSisteAtte(p, lengde) + lengde) * 0x9E3779B97F4A7C15ull) >> 40) & (plasser - 1);
}

} // namespace

template <typename K, size_t N>
inline const K* LO_Hurtigleser::FinnKjent(const std::array<K, N>& tab, size_t p) const
{
#if defined(__SSE2__)
    // A group's name line is its own.
    if (m_bIngenLinjeslutt || p + 32 > m_Antall || m_pData[p + 1] != '.')
        return nullptr;
    const char* d = m_pData + p;
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16));
    const __m128i lf = _mm_set1_epi8('\n');
    const uint32_t slutt = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x0, lf))) |
                           static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x1, lf))) << 16;
    if (slutt == 0)
        return nullptr;
    // The bytes up to the first line end.
    const size_t lengde = static_cast<size_t>(std::countr_zero(slutt)) + 1;
    const K& k = tab[hlLinjeHash(d, lengde, N)];
    if (k.lengde != lengde)
        return nullptr;
    const auto* kb = reinterpret_cast<const __m128i*>(k.bytes.data());
    const uint32_t lik = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x0, _mm_loadu_si128(kb)))) |
                         static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x1, _mm_loadu_si128(kb + 1)))) << 16;
    const uint32_t maske = lengde == 32 ? ~uint32_t{0} : (uint32_t{1} << lengde) - 1;
    if ((lik & maske) != maske)
        return nullptr;
    k.igjen = true;
    return &k;
#else
    (void)tab;
    (void)p;
    return nullptr;
#endif
}

template <typename K, size_t N>
K* LO_Hurtigleser::NyKjent(std::array<K, N>& tab, const Linje& l)
{
    const size_t lengde = l.neste - l.start;
    if (lengde > 32 || l.start + 32 > m_Antall)
        return nullptr;
    K& k = tab[hlLinjeHash(m_pData + l.start, lengde, N)];
    // A line met again since it was kept stays, once, for another: a line
    // of one group's own (its name, its identity) would otherwise push out
    // one that every group has.
    if (k.lengde != 0 && k.igjen) {
        k.igjen = false;
        return nullptr;
    }
    // All 32: a copy of a known size is a few stores.
    std::memcpy(k.bytes.data(), m_pData + l.start, k.bytes.size());
    k.lengde = lengde;
    return &k;
}

bool LO_Hurtigleser::NesteLinjeErNavn(const Linje& l) const
{
    return l.neste < m_Antall && m_pData[l.neste] == '.';
}

[[gnu::noinline]] bool LO_Hurtigleser::Gruppehode(LC_FILADM& fil, size_t p, Linje& l, Navn& navn, int32_t& snr,
                                                  size_t& blank)
{
#if defined(__SSE2__)
    if constexpr (std::endian::native != std::endian::little)
        return false;
    // The line ends within 32 bytes; its digits are read eight bytes at a
    // time from where they start.
    if (m_bIngenLinjeslutt || p + HL_ENKEL_LES > m_Antall)
        return false;
    const char* q = m_pData + p;
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16));
    // The name, '.' and its capitals, ends at the one blank.
    const auto a = static_cast<unsigned>(std::countr_zero(~hlKlasse(x0, x1, 'A', 26) & ~1u));
    if (a < 2 || a > 20 || q[a] != ' ' || q[a + 1] == '0')
        return false;
    const unsigned e = a + 1 + static_cast<unsigned>(std::countr_zero(~(hlKlasse(x0, x1, '0', 10) >> (a + 1))));
    const unsigned antSiffer = e - a - 1;
    if (antSiffer == 0 || antSiffer > 9 || q[e] != ':')
        return false;
    size_t lengde = 0;
    if (q[e + 1] == '\n')
        lengde = e + 2;
    else if (q[e + 1] == '\r' && q[e + 2] == '\n')
        lengde = e + 3;
    else
        return false;
    // A name met before by its bytes, or found as any other and kept: only
    // a group's, which takes a serial number.
    KjentHode& k = m_Hoder[hlLinjeHash(q, a, HL_KJENTE_HODER)];
    const uint32_t maske = (uint32_t{1} << a) - 1;
    if (k.lengde == a &&
        (static_cast<uint32_t>(_mm_movemask_epi8(
             _mm_cmpeq_epi8(x0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.bytes.data()))))) &
         maske) == maske) {
        navn = k.navn;
        MerkBrukt(fil, navn.nr);
    } else {
        // Widened as FinnOgDekod widens it.
        hlUtvid32(m_pTekst, q);
        if (!FinnNavn(fil, 0, a, navn) || navn.niva != 1 || navn.antPar == 0)
            return false;
        if (a <= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(k.bytes.data()), x0);
            k.lengde = a;
            k.navn = navn;
        }
    }
    snr = static_cast<int32_t>(hlTallVerdi(q + a + 1, antSiffer));
    blank = a;
    l.start = p;
    l.slutt = p + e + 1;
    l.neste = p + lengde;
    return true;
#else
    (void)fil;
    (void)p;
    (void)l;
    (void)navn;
    (void)snr;
    (void)blank;
    return false;
#endif
}

[[gnu::always_inline]] inline bool LO_Hurtigleser::LeggTilGi(size_t na, size_t ps, size_t n, LC_GRTAB_LINJE& grt)
{
    const size_t nb = n - ps;
    const size_t lengde = na + (nb > 0 ? nb + 1 : 0);
    if (grt.sAntGi >= LC_MAX_GINFO_LINJER || lengde >= LB_MAX_LINJE ||
        grt.ulAntTegnGi + lengde + 1 >= static_cast<uint32_t>(LC_MAX_GINFO_TEGN))
        return false;
    // A line the writer would cut is the group reader's, which marks it.
    if (lengde > LC_GINFO_MAKS_LINJE / 3) {
        const size_t bytes = m_sTegnsett != TS_UTF8 ? lengde
                                                    : UT_Utf8Lengde(std::u16string_view(m_pTekst, na)) +
                                                          (nb > 0 ? 1 + UT_Utf8Lengde(std::u16string_view(m_pTekst + ps, nb)) : 0);
        if (bytes > LC_GINFO_MAKS_LINJE)
            return false;
    }
    // The line stands where its GINFO goes: only parameters after more than
    // one blank move.
    char16_t* p = m_pTekst;
    if (nb > 0 && ps != na + 1) {
        p[na] = u' ';
        std::memmove(p + na + 1, p + ps, nb * sizeof(char16_t));
    }
    p[lengde] = 0;
    grt.ulAntTegnGi += static_cast<uint32_t>(lengde + 1);
    ++grt.sAntGi;
    m_pTekst = m_Gi.data() + grt.ulAntTegnGi;
    return true;
}

bool LO_Hurtigleser::Les(LC_FILADM& fil, int64_t pos, LC_GRTAB_LINJE& grt, int64_t& neste, int32_t& snr,
                         bool& harOmr, double* omr)
{
    m_bNyttBrukt = false;
    if (pos < m_n64Fra)
        return false;
    const char* d = m_pData;
    Linje l;
    Navn gruppe;
    bool hode = false;  // the name line as Gruppehode read it
    if (m_Neste.gyldig && pos == m_Neste.pos) {
        // The name line that ended the last group, found then (and decoded
        // unless it is the common one, whose bytes are widened here).
        // Moved forward eight characters at a time: each is read before
        // what is written over it, and the room after the line is there.
        l = m_Neste.linje;
        gruppe = m_Neste.navn;
        hode = m_Neste.hode;
        m_Neste.gyldig = false;
        if (hode) {
            // Widened from its bytes, all 32 of them there.
            hlUtvid32(m_Gi.data(), d + l.start);
            m_nTekst = l.slutt - l.start;
            m_Gi[m_nTekst] = 0;
            m_nBlank = m_Neste.blank;
        } else {
            hlKopier(m_Gi.data(), m_pTekst, m_nTekst + 1);
        }
        m_pTekst = m_Gi.data();
    } else {
        m_Neste.gyldig = false;
        m_pTekst = m_Gi.data();
        if (!FinnOgDekod(static_cast<size_t>(pos - m_n64Fra), l) || l.slutt - l.start < 2 || d[l.start] != '.' ||
            d[l.start + 1] == '.' || !FinnNavn(fil, 0, m_nBlank, gruppe) || gruppe.niva != 1)
            return false;
    }

    // The name line: a group name of the table and a serial number.
    const char16_t* b = m_pTekst;
    size_t n = m_nTekst;
    size_t i = m_nBlank;
    const int16_t grNavn = gruppe.nr;
    // Heads change how the rest reads; arcs have rectangles of their own.
    if (grNavn == L_HODE || grNavn == L_SLUTT || grNavn == L_BUE || grNavn == L_BUEP || grNavn == L_SIRKEL ||
        grNavn == L_SIRKELP)
        return false;
    while (i < n && b[i] == u' ')
        ++i;
    const size_t parFra = i;
    bool somSkrevet = hode;
    if (hode) {
        snr = m_Neste.snr;
    } else {
        size_t parTil = 0;
        if (i >= n || hlParametre(b, n, i, hlMaksOrd(gruppe.antPar), parTil) == 0 || parTil != n ||
            !hlSerienummer(b + parFra, parTil - parFra, snr, somSkrevet))
            return false;
    }

    grt.sGrNavn = grNavn;
    grt.sAntGi = 0;
    grt.lAntPkt = 0;
    grt.usInfo = 0;
    grt.ulAntTegnGi = 0;
    grt.lAntTegnPi = 0;
    // Cleared sixteen bytes at a time: a fill or a copy of this size becomes
    // a string store whose start costs more than the stores.
    static_assert(sizeof grt.szObjtype == 66);
#if defined(__SSE2__)
    {
        auto* o = reinterpret_cast<char*>(grt.szObjtype);
        const __m128i null = _mm_setzero_si128();
        for (size_t k = 0; k < 64; k += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), null);
        grt.szObjtype[32] = 0;
    }
#else
    static constexpr char16_t ingenObjtype[std::size(LC_GRTAB_LINJE{}.szObjtype)] = {};
    std::memcpy(grt.szObjtype, ingenObjtype, sizeof grt.szObjtype);
#endif
    m_nPkt = 0;
    m_nPinfo = 0;
    {
        // The group name as the line has it is the table's, the serial
        // number written over the parameters; the common line is so
        // already.
        char16_t* g = m_pTekst;
        size_t k = m_nBlank;
        if (somSkrevet && parFra == k + 1) {
            k = n;
        } else {
            g[k++] = u' ';
            char tall[16];
            const auto r = std::to_chars(tall, tall + sizeof tall, snr);
            for (const char* c = tall; c < r.ptr; ++c)
                g[k++] = static_cast<char16_t>(*c);
            g[k++] = u':';
        }
        g[k++] = 0;
        grt.sAntGi = 1;
        grt.ulAntTegnGi = static_cast<uint32_t>(k);
        m_pTekst = g + k;
    }

    const double enhet = fil.TransPar.Enhet;
    const double origoN = fil.TransPar.Origo_n, origoA = fil.TransPar.Origo_e;
    int16_t niva = 1;         // the level of the last name
    int16_t koordNavn = -1;   // the coordinate name in force; -1 among the properties
    bool etterKoordNavn = false;  // no coordinate line since it
    bool harKp = false;

    // Stores the point information gathered for the last point.
    auto lagrePinfo = [&]() -> bool {
        // Point information that may make the point's line longer than the
        // writer writes whole is the group reader's, which marks the group.
        if (m_nPinfo > (LC_GINFO_MAKS_LINJE - 64) / 3)
            return false;
        const size_t lengde = m_nPinfo;
        if (grt.lAntTegnPi + static_cast<int32_t>(lengde) + 1 >= LC_MAX_PINFO_TEGN)
            return false;
        LC_PutI32(SistePunktPi(), grt.lAntTegnPi);
        // Gathered where it goes: only its end is written.
        m_Pi[static_cast<size_t>(grt.lAntTegnPi) + lengde] = 0;
        grt.lAntTegnPi += static_cast<int32_t>(lengde) + 1;
        grt.usInfo |= GI_PINFO;
        m_nPinfo = 0;
        return true;
    };
    // Most points have none: that is looked at where the point ends.
    auto avsluttPunkt = [&]() __attribute__((always_inline)) -> bool {
        if (m_nPinfo != 0 && !lagrePinfo())
            return false;
        harKp = false;
        return true;
    };

    // The names the last point information read marked, and whether it
    // looked at the line after it: what a known one does again.
    std::array<int16_t, KjentPunktinfo::MAKS_NAVN> piNavn{};
    size_t antPiNavn = 0;
    bool piSaNeste = false;

    // Point information of the last point: the elements of the decoded line
    // from i (at a '.').
    auto punktinfo = [&](size_t i, const Linje& linje) -> bool {
        if (m_nPkt == 0 || etterKoordNavn)
            return false;
        for (;;) {
            const size_t s = i;
            i = hlFinn(b, i, n, u' ');
            const size_t navnSlutt = i;
            Navn nv;
            if (!FinnNavn(fil, s, i, nv) || nv.niva > niva + 1 || nv.niva < 3)
                return false;
            if (antPiNavn < piNavn.size())
                piNavn[antPiNavn] = nv.nr;
            ++antPiNavn;
            niva = nv.niva;
            while (i < n && b[i] == u' ')
                ++i;
            size_t ps = i, pe = i;
            bool sist = false;
            if (i >= n) {
                // Its parameters would stand on the next line.
                if (!NesteLinjeErNavn(linje))
                    return false;
                piSaNeste = true;
                sist = true;
            } else if (hlParametre(b, n, i, hlMaksOrd(nv.antPar), pe) == 0) {
                if (b[i] != u'.')
                    return false;
                pe = ps;
            } else if (pe == n) {
                sist = true;
            } else {
                if (b[pe] != u' ')
                    return false;
                i = pe + 1;
                while (i < n && b[i] == u' ')
                    ++i;
                if (i >= n || b[i] != u'.')
                    return false;
            }
            if (nv.nr == L_KP) {
                // A whole number of at most nine digits.
                size_t j = ps;
                const bool neg = j < pe && b[j] == u'-';
                if (j < pe && (b[j] == u'-' || b[j] == u'+'))
                    ++j;
                const size_t siffer = j;
                int32_t kp = 0;
                while (j < pe && b[j] >= u'0' && b[j] <= u'9' && j - siffer < 9)
                    kp = kp * 10 + (b[j++] - u'0');
                const char16_t etter = j < pe ? b[j] : u'\0';
                if (harKp || j == siffer || (etter >= u'0' && etter <= u'9') || etter == u',')
                    return false;
                LC_PutI16(SistePunktKp(), static_cast<int16_t>(neg ? -kp : kp));
                grt.usInfo |= GI_KP;
                harKp = true;
            } else {
                // The name as the line has it is the table's; b is readable
                // past n for the copies.
                const size_t nn = navnSlutt - s;
                const size_t np = pe - ps;
                char16_t* w = PinfoPlass(static_cast<size_t>(grt.lAntTegnPi), nn + np + 2);
                size_t k = 0;
                if (m_nPinfo != 0)
                    w[k++] = u' ';
                hlKopier(w + k, b + s, nn);
                k += nn;
                if (np > 0) {
                    w[k++] = u' ';
                    hlKopier(w + k, b + ps, np);
                    k += np;
                }
                m_nPinfo += k;
            }
            if (sist)
                return true;
        }
    };

    int koordTall = 0;  // the numbers a line under it may have
#if defined(__SSE2__)
    // The rectangle of the points, as they come, and where they go.
    HlLoep loep;
    loep.enhet = _mm_set1_pd(enhet);
    loep.origo = _mm_set_pd(origoA, origoN);
    auto romTilPunkt = [&]() {
        loep.ost = m_Ost.data();
        loep.nord = m_Nord.data();
        loep.pkt = m_Punkt.data();
        loep.grense = std::min<size_t>(m_nKapasitet, LC_MAX_PKT);
    };
    romTilPunkt();
#else
    HlOmr omrade;
#endif
    auto flerPunkt = [&]() {
        FlerPunkt();
#if defined(__SSE2__)
        romTilPunkt();
#endif
    };
    // The coordinates of the lines that follow are those of the name nv.
    auto nyttKoordNavn = [&](const Navn& nv) __attribute__((always_inline)) {
        koordNavn = nv.nr;
        koordTall = std::min(hlMaksOrd(nv.antPar), koordNavn == L_NO ? 2 : 3);
        niva = 2;
        etterKoordNavn = true;
#if defined(__SSE2__)
        loep.maks = koordTall;
        loep.medHoyde = koordNavn != L_NO;
        loep.enhetH = koordNavn == L_NOH ? fil.TransPar.Enhet_h : fil.TransPar.Enhet_d;
#endif
    };
    auto leggTilPunkt = [&](const double* v, int ant) __attribute__((always_inline)) -> bool {
        if (ant < 2 || m_nPkt >= static_cast<size_t>(LC_MAX_PKT) || (m_nPkt > 0 && !avsluttPunkt()))
            return false;
        if (m_nPkt == m_nKapasitet)
            flerPunkt();
        double hoyde = LC_INGEN_VERDI;
        if (koordNavn == L_NOH) {
            grt.usInfo |= GI_NAH;
            if (ant >= 3)
                hoyde = LB_HoydeFraEnheter(v[2], fil.TransPar.Enhet_h);
        } else if (koordNavn == L_NOD) {
            grt.usInfo |= GI_NAD;
            if (ant >= 3)
                hoyde = LB_HoydeFraEnheter(v[2], fil.TransPar.Enhet_d);
        }
#if defined(__SSE2__)
        hlLagrePunkt(m_nPkt, v, hoyde, loep);
#else
        hlLagrePunkt(m_Ost.data(), m_Nord.data(), m_Punkt.data(), m_nPkt, v, enhet, origoN, origoA, hoyde, omrade);
#endif
        ++m_nPkt;
        etterKoordNavn = false;
        return true;
    };
    // A run of common coordinate lines from p, as leggTilPunkt takes them,
    // read apart from the rest of the group, whose state would not stay in
    // registers; it stops at the first line of another kind (false: the
    // group is the group reader's).
    auto enkleLinjer = [&](size_t& pp) -> bool {
#if defined(__SSE2__)
        size_t p = pp;
        const size_t np0 = m_nPkt;
        size_t np = np0;
        for (;;) {
            np = hlEnkleLinjer(d, m_Antall, p, np, loep);
            if (np < m_nKapasitet || np >= static_cast<size_t>(LC_MAX_PKT))
                break;
            // Full: more room, and on where the run stopped.
            flerPunkt();
        }
        if (np != np0) {
            // The point before the run ends with its first point (what it
            // stores is not the new points').
            if (np0 > 0 && !avsluttPunkt())
                return false;
            m_nPkt = np;
            if (koordNavn == L_NOH)
                grt.usInfo |= GI_NAH;
            else if (koordNavn == L_NOD)
                grt.usInfo |= GI_NAD;
            etterKoordNavn = false;
        }
        pp = p;
#else
        // Without the wide classification every line is read number by
        // number.
        (void)pp;
#endif
        return true;
    };
    // Point information after the numbers of a coordinate line (from q):
    // only it is decoded, what stands before it being ASCII.
    auto punktinfoEtter = [&](const char* q, const Linje& linje) __attribute__((always_inline)) -> bool {
        const Linje rest{static_cast<size_t>(q - d), linje.slutt, linje.neste};
        if (!Dekod(rest))
            return false;
        b = m_pTekst;
        n = m_nTekst;
        return punktinfo(0, linje);
    };
    // A coordinate line of another kind, read number by number without
    // looking for its end first: 1 when read, 0 to leave it to the rest, -1
    // when the group is the group reader's.
    auto koordinatlinje = [&](size_t& p) __attribute__((always_inline)) -> int {
        const char* start = d + p;
        const char* q = start;
        const char* e = d + m_Antall;
        double v[3] = {0.0, 0.0, 0.0};
        int ant = 0;
        size_t punkt = 0;
        if (p + HL_ENKEL_LES <= m_Antall && (ant = hlEnkelLinje<true>(start, koordTall, v, punkt)) > 0) {
            // The common point information after the common numbers: the
            // rest of the line found and decoded in one pass.
            q = start + punkt;
            const auto qp = static_cast<size_t>(q - d);
            // It meets a point just made (level 2, no KP, no point
            // information yet): the same bytes do the same again.
            if (const KjentPunktinfo* k = FinnKjent(m_KjentePi, qp)) {
                if (!leggTilPunkt(v, ant))
                    return -1;
                for (size_t j = 0; j < k->antNavn; ++j)
                    MerkBrukt(fil, k->navn[j]);
                if (k->kp) {
                    LC_PutI16(SistePunktKp(), k->kpVerdi);
                    grt.usInfo |= GI_KP;
                    harKp = true;
                }
                niva = k->niva;
                if (k->tegn > 0) {
                    hlKopier(PinfoPlass(static_cast<size_t>(grt.lAntTegnPi), k->tegn), k->tekst.data(), k->tegn);
                    m_nPinfo = k->tegn;
                }
                p = qp + k->lengde;
                return 1;
            }
            Linje rest;
            if (!FinnOgDekod(qp, rest))
                return -1;
            const size_t lf = rest.neste - 1;
            if ((d[lf - 1] == '\r' ? lf - 1 : lf) - p >= HL_MAKS_LINJE || !leggTilPunkt(v, ant))
                return -1;
            b = m_pTekst;
            n = m_nTekst;
            antPiNavn = 0;
            piSaNeste = false;
            if (!punktinfo(0, rest))
                return -1;
            // Kept unless it looked past its line; the point information
            // gathered is all its own.
            if (antPiNavn <= piNavn.size() && !piSaNeste && m_nPinfo <= 32)
                if (KjentPunktinfo* k = NyKjent(m_KjentePi, rest)) {
                    std::copy_n(piNavn.begin(), antPiNavn, k->navn.begin());
                    k->antNavn = antPiNavn;
                    k->kp = harKp;
                    k->kpVerdi = LC_GetI16(SistePunktKp());
                    k->niva = niva;
                    k->tegn = m_nPinfo;
                    std::copy_n(m_Pi.data() + grt.lAntTegnPi, m_nPinfo, k->tekst.begin());
                }
            p = rest.neste;
            return 1;
        }
        ant = 0;
        if (!hlKoordinater(q, e, koordTall, v, ant) || q >= e || static_cast<size_t>(q - start) >= HL_MAKS_LINJE)
            return 0;
        if (*q == '.') {
            Linje linje;
            if (!FinnLinje(p, linje) || q >= d + linje.slutt || !leggTilPunkt(v, ant) || !punktinfoEtter(q, linje))
                return -1;
            p = linje.neste;
            return 1;
        }
        size_t neste = static_cast<size_t>(q - d) + 1;
        if (*q == '\r') {
            if (neste >= m_Antall || d[neste] != '\n')
                return 0;
            ++neste;
        }
        if (!leggTilPunkt(v, ant))
            return 0;
        p = neste;
        return 1;
    };

    // The name line l, found as nv, ends this group: kept for the next,
    // whose line it is (lestHode: as Gruppehode read it). Field by field:
    // the whole struct at once becomes a string copy whose start costs
    // more.
    auto beholdNeste = [&](const Navn& nv, bool lestHode, int32_t hodeSnr, size_t blank)
        __attribute__((always_inline)) {
        neste = m_n64Fra + static_cast<int64_t>(l.start);
        m_Neste.gyldig = true;
        m_Neste.pos = neste;
        m_Neste.linje = l;
        m_Neste.navn = nv;
        m_Neste.hode = lestHode;
        m_Neste.snr = hodeSnr;
        m_Neste.blank = blank;
    };

    size_t p = l.neste;
    for (;;) {
        if (koordNavn >= 0 && niva == 2 && p < m_Antall && static_cast<unsigned>(d[p] - '0') <= 9) {
            if (!enkleLinjer(p))
                return false;
            if (p < m_Antall && static_cast<unsigned>(d[p] - '0') <= 9) {
                const int r = koordinatlinje(p);
                if (r < 0)
                    return false;
                if (r > 0)
                    continue;
            }
        }
        // A name line is found and decoded in one pass; a coordinate name
        // alone on its line as one met before, by its bytes.
        const bool navnelinje = p < m_Antall && d[p] == '.';
        if (navnelinje) {
            // The next group's common name line ends this one.
            if (p + HL_ENKEL_LES <= m_Antall && d[p + 1] != '.') {
                Navn nv;
                int32_t hodeSnr = 0;
                size_t blank = 0;
                if (Gruppehode(fil, p, l, nv, hodeSnr, blank)) {
                    if (!avsluttPunkt())
                        return false;
                    beholdNeste(nv, true, hodeSnr, blank);
                    break;
                }
            }
            if (const KjentLinje* k = FinnKjent(m_Kjente, p)) {
                const bool egenskap = !k->koord && koordNavn < 0 && k->navn.niva <= niva + 1 &&
                                      grt.sAntGi < LC_MAX_GINFO_LINJER &&
                                      grt.ulAntTegnGi + k->tegn + 1 < static_cast<uint32_t>(LC_MAX_GINFO_TEGN);
                // Anything else the whole way, which says what is wrong.
                if (k->koord || egenskap)
                    MerkBrukt(fil, k->navn.nr);
                if (k->koord) {
                    if (koordNavn >= 0 && !avsluttPunkt())
                        return false;
                    nyttKoordNavn(k->navn);
                    p += k->lengde;
                    continue;
                }
                if (egenskap) {
                    // Its GINFO line as made before, copied eight characters
                    // at a time (the room after it is there).
                    hlKopier(m_pTekst, k->tekst.data(), k->tegn);
                    m_pTekst[k->tegn] = 0;
                    if (k->navn.nr == L_OBJTYPE)
                        std::copy_n(k->tekst.data() + k->parFra, std::min<size_t>(k->tegn - k->parFra, 32),
                                    grt.szObjtype);
                    grt.ulAntTegnGi += static_cast<uint32_t>(k->tegn + 1);
                    ++grt.sAntGi;
                    m_pTekst = m_Gi.data() + grt.ulAntTegnGi;
                    niva = k->navn.niva;
                    p += k->lengde;
                    continue;
                }
            }
        }
        if (!(navnelinje ? FinnOgDekod(p, l) : FinnLinje(p, l)) || l.slutt == l.start)
            return false;
        const char c0 = d[l.start];
        if (c0 >= '0' && c0 <= '9' ? false : c0 != '-' && c0 != '+') {
            if (c0 != '.' || l.slutt - l.start < 2)
                return false;
            b = m_pTekst;
            n = m_nTekst;
            i = m_nBlank;
            Navn nv;
            if (!FinnNavn(fil, 0, i, nv) || nv.niva > niva + 1)
                return false;
            if (d[l.start + 1] != '.') {
                // The next group's name ends this one.
                if (nv.niva != 1 || !avsluttPunkt())
                    return false;
                // The decoded text stays at m_pTekst.
                beholdNeste(nv, false, 0, 0);
                break;
            }
            if (nv.niva < 2)
                return false;
            while (i < n && b[i] == u' ')
                ++i;
            if (nv.niva == 2 && hlErKoordNavn(nv.nr)) {
                // Its coordinates on the lines that follow.
                if (i < n || (koordNavn >= 0 && !avsluttPunkt()))
                    return false;
                if (KjentLinje* k = NyKjent(m_Kjente, l)) {
                    k->koord = true;
                    k->navn = nv;
                }
                nyttKoordNavn(nv);
            } else if (koordNavn >= 0) {
                // Point information on a line of its own; a property among
                // the coordinates is reported by the group reader.
                if (nv.niva < 3 || !punktinfo(0, l))
                    return false;
            } else {
                const int16_t nr = nv.nr;
                if (hlErKoordNavn(nr) || nr == L_ENHET2 || nr == L_ENHET2H || nr == L_ENHET2D || nr == L_ENHET3 || nr == L_ENHET3H ||
                    nr == L_ENHET3D || nr == L_GAVLOFLAGG)
                    return false;
                const size_t ps = i;
                if (i >= n) {
                    if (!NesteLinjeErNavn(l))
                        return false;
                } else {
                    size_t pe = 0;
                    if (hlParametre(b, n, i, hlMaksOrd(nv.antPar), pe) == 0 || pe != n)
                        return false;
                }
                const std::u16string_view par(b + ps, n - ps);
                if (nr == L_REF1 || nr == L_REF2) {
                    grt.usInfo |= GI_REF;
                    if (CTirbo::LN_TestOy(par))
                        grt.usInfo |= GI_OY_REF;
                }
                if (nr == L_OBJTYPE)
                    std::copy_n(par.begin(), std::min<size_t>(par.size(), 32), grt.szObjtype);
                // The name as the line has it is the table's.
                char16_t* gi = m_pTekst;
                const uint32_t giFor = grt.ulAntTegnGi;
                if (!LeggTilGi(m_nBlank, ps, n, grt))
                    return false;
                niva = nv.niva;
                // A property with parameters is read the same again from
                // the same bytes; the references are one group's own.
                const size_t tegn = grt.ulAntTegnGi - giFor - 1;
                if (ps < n && nr != L_REF1 && nr != L_REF2 && tegn <= 32)
                    if (KjentLinje* k = NyKjent(m_Kjente, l)) {
                        k->koord = false;
                        k->navn = nv;
                        k->tegn = tegn;
                        k->parFra = m_nBlank + 1;
                        hlKopier(k->tekst.data(), gi, tegn);
                    }
            }
        } else {
            // A coordinate line: whole numbers, then maybe point information.
            if (koordNavn < 0 || niva != 2)
                return false;
            const char* q = d + l.start;
            const char* e = d + l.slutt;
            double v[3] = {0.0, 0.0, 0.0};
            int ant = 0;
            if (!hlKoordinater(q, e, koordTall, v, ant) || !leggTilPunkt(v, ant))
                return false;
            if (q < e && !punktinfoEtter(q, l))
                return false;
        }
        p = l.neste;
    }

    grt.lAntPkt = static_cast<int32_t>(m_nPkt);
    harOmr = grt.lAntPkt > 0;
    if (harOmr) {
#if defined(__SSE2__)
        double mn[2], mx[2];
        _mm_storeu_pd(mn, loep.mn);
        _mm_storeu_pd(mx, loep.mx);
        omr[0] = mn[1] - enhet;
        omr[1] = mn[0] - enhet;
        omr[2] = mx[1] + enhet;
        omr[3] = mx[0] + enhet;
#else
        omr[0] = omrade.minA - enhet;
        omr[1] = omrade.minN - enhet;
        omr[2] = omrade.maksA + enhet;
        omr[3] = omrade.maksN + enhet;
#endif
    }
    return true;
}

uint64_t LO_Hurtigleser::PostStorrelse(const LC_GRTAB_LINJE& grt) const
{
    return CTirbo::LI_RbPostStorrelse(grt.ulAntTegnGi, grt.lAntPkt, grt.lAntTegnPi);
}

void LO_Hurtigleser::LagPost(uint8_t* b, uint32_t filType, const LC_GRTAB_LINJE& grt) const
{
    // As LI_LagRbPost lays it out: the GINFO, the east and the north values,
    // the points, the point information.
    const auto n = static_cast<size_t>(std::max(grt.lAntPkt, 0));
    std::memcpy(b, m_Gi.data(), 2 * static_cast<size_t>(grt.ulAntTegnGi));
    b += 2 * static_cast<size_t>(grt.ulAntTegnGi);
    if (n == 0)
        return;
    std::memcpy(b, m_Ost.data(), 8 * n);
    b += 8 * n;
    std::memcpy(b, m_Nord.data(), 8 * n);
    b += 8 * n;
    std::memcpy(b, m_Punkt.data(), LC_PUNKT_STORRELSE * n);
    // Such a point stores its other fields there, all of them zero here.
    if (filType == LC_FILTYPE_LAS)
        for (size_t i = 0; i < n; ++i)
            std::memset(b + LC_PUNKT_STORRELSE * i + 8, 0, 8);
    b += LC_PUNKT_STORRELSE * n;
    if (grt.lAntTegnPi > 0)
        std::memcpy(b, m_Pi.data(), 2 * static_cast<size_t>(grt.lAntTegnPi));
}
