/*
 * Converts text between UTF-16, UTF-8 and the 8-bit sets. The 8-bit table kOvre is the hub: a text
 * in one of the other 8-bit families has its six Norwegian letters moved to the table's places and
 * is then looked up in it, and writing takes the same two steps in reverse. UTF-8 is decoded by
 * utf8Sekvens and written by UT_LeggTilUtf8, past the table. UT_DekodLinje chooses between UTF-8
 * and the table for a line whose set is not given. The tables are built at compile time, and no
 * state is kept between calls.
 */
#include "UT_Tegnsett.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The upper half of the 8-bit table (0xA0-0xFF); below 0xA0 a byte is its
// own code point except 0x9F.
constexpr char16_t kOvre[96] = {
    0x00A0, 0x0104, 0x0112, 0x0122, 0x012A, 0x0128, 0x0136, 0x00A7, // A0
    0x013B, 0x0110, 0x0160, 0x0166, 0x017D, 0x00AD, 0x016A, 0x014A, // A8
    0x00B0, 0x0105, 0x0113, 0x0123, 0x012B, 0x0129, 0x0137, 0x00B7, // B0
    0x013C, 0x0111, 0x0161, 0x0167, 0x017E, 0x2015, 0x016B, 0x014B, // B8
    0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x0143, 0x014C, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0168, // D0
    0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x012F, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x0144, 0x014D, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x0169, // F0
    0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
};
// Kept apart because kOvre starts at 0xA0. UT_TegnFra8bit, UT_TegnTil8bit and lagInvers each treat
// this byte on its own and must agree on it.
constexpr char16_t kTegn9F = 0x0178;

// Inverse for the code points 0xA0-0x17F (0: not in the table); U+2015 is
// the one entry beyond that range.
constexpr std::array<unsigned char, 0xE0> lagInvers()
{
    // Zero can mark a missing character because the bytes stored here are all 0x9F or higher.
    std::array<unsigned char, 0xE0> inv{};
    for (int i = 0; i < 96; ++i) {
        const char16_t cp = kOvre[i];
        // The range test keeps U+2015 from indexing past the array. U+0104 stands at i = 1, so
        // inv[0x64] becomes 0xA1.
        if (cp >= 0xA0 && cp < 0x180)
            inv[cp - 0xA0] = static_cast<unsigned char>(0xA0 + i);
    }
    inv[kTegn9F - 0xA0] = 0x9F;
    return inv;
}
constexpr auto kInvers = lagInvers();

// The Norwegian letters Æ Ø Å æ ø å in the three families of 8-bit sets.
constexpr unsigned char kDos[6] = {0x92, 0x9D, 0x8F, 0x91, 0x9B, 0x86};
constexpr unsigned char kSju[6] = {0x5B, 0x5C, 0x5D, 0x7B, 0x7C, 0x7D};
constexpr unsigned char kAtte[6] = {0xC6, 0xD8, 0xC5, 0xE6, 0xF8, 0xE5};

using Bytekart = std::array<unsigned char, 256>;

// Starts from the identity and redirects six bytes. The bytes at the target places are not moved
// away, so two sources can meet in one: in kAtteTilSju both 0xC6 and 0x5B give 0x5B. A conversion
// there and back therefore need not restore the text, which UT_ForsteUtenforTegnsett tests for.
constexpr Bytekart lagKart(const unsigned char* fra, const unsigned char* til)
{
    Bytekart k{};
    for (int i = 0; i < 256; ++i)
        k[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 6; ++i)
        k[fra[i]] = til[i];
    return k;
}
constexpr Bytekart kDosTilSju = lagKart(kDos, kSju);
constexpr Bytekart kDosTilAtte = lagKart(kDos, kAtte);
constexpr Bytekart kSjuTilDos = lagKart(kSju, kDos);
constexpr Bytekart kSjuTilAtte = lagKart(kSju, kAtte);
constexpr Bytekart kAtteTilDos = lagKart(kAtte, kDos);
constexpr Bytekart kAtteTilSju = lagKart(kAtte, kSju);

enum class Familie { Dos, Sju, Atte, Annen };

// Codes within one family place the six letters alike, so no conversion is made between them.
Familie familie(int16_t kode)
{
    switch (kode) {
    case TS_DOSN8: return Familie::Dos;
    case TS_ND7:
    case TS_DECN7: return Familie::Sju;
    case TS_DECM8:
    case TS_ISO8859: return Familie::Atte;
    default: return Familie::Annen;
    }
}

// Null means that the bytes stay as they are: the families are equal, or one of the codes belongs
// to none of the three. Callers have to take null as the identity and not as an error.
const Bytekart* kart(int16_t fraKode, int16_t tilKode)
{
    const Familie fra = familie(fraKode), til = familie(tilKode);
    if (fra == Familie::Annen || til == Familie::Annen || fra == til)
        return nullptr;
    switch (fra) {
    case Familie::Dos: return til == Familie::Sju ? &kDosTilSju : &kDosTilAtte;
    case Familie::Sju: return til == Familie::Dos ? &kSjuTilDos : &kSjuTilAtte;
    case Familie::Atte: return til == Familie::Dos ? &kAtteTilDos : &kAtteTilSju;
    default: return nullptr;
    }
}

// The 69 two-byte code points of the supported Latin set.
constexpr char16_t kStottet[] = {
    0x00A3, 0x00A4, 0x00A7, 0x00A9, 0x00AF, 0x00B0, 0x00B4, 0x00B8, 0x00BC, 0x00BD,
    0x00BE, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C9, 0x00CF,
    0x00D5, 0x00D6, 0x00D8, 0x00D9, 0x00DC, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E4,
    0x00E5, 0x00E6, 0x00E8, 0x00E9, 0x00EF, 0x00F5, 0x00F6, 0x00F8, 0x00F9, 0x00FC,
    0x00FF, 0x0100, 0x0101, 0x010C, 0x010D, 0x0110, 0x0111, 0x0143, 0x0144, 0x014A,
    0x014B, 0x0160, 0x0161, 0x0166, 0x0167, 0x0178, 0x017D, 0x017E, 0x01B7, 0x01E4,
    0x01E5, 0x01E6, 0x01E7, 0x01E8, 0x01E9, 0x01EE, 0x01EF, 0x0292, 0x02CA,
};
static_assert(sizeof(kStottet) / sizeof(kStottet[0]) == 69);

// A flag per code point, so that UT_SjekkUtf8 needs one lookup instead of a search. The size has
// to lie above the highest entry, now 0x02CA.
constexpr std::array<bool, 0x300> lagStottet()
{
    std::array<bool, 0x300> s{};
    for (char16_t c : kStottet)
        s[c] = true;
    return s;
}
constexpr auto kErStottet = lagStottet();

inline bool fortsettelse(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (at most n bytes there) and
// its code point, or 0 for a byte that starts none. A surrogate pair written
// as two three-byte sequences counts as one six-byte sequence.
size_t utf8Sekvens(const unsigned char* p, size_t n, char32_t& cp)
{
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // 0xC0 and 0xC1 are left out, as they could only begin an overlong form of an ASCII character.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (n < 2 || !fortsettelse(p[1]))
            return 0;
        cp = (char32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (n < 3 || !fortsettelse(p[1]) || !fortsettelse(p[2]))
            return 0;
        if (b0 == 0xE0 && p[1] < 0xA0)
            return 0; // overlong
        cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Only a high surrogate followed by a low one.
            if (cp > 0xDBFF || n < 6 || p[3] != 0xED || p[4] < 0xB0 || p[4] > 0xBF ||
                !fortsettelse(p[5]))
                return 0;
            // p[3] is known to be 0xED, which gives the 0xD000. ED A0 BD ED B8 80 holds D83D and
            // DE00 and becomes 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            const char32_t lav = 0xD000 | (char32_t(p[4] & 0x3F) << 6) | (p[5] & 0x3F);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lav - 0xDC00);
            return 6;
        }
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (n < 4 || !fortsettelse(p[1]) || !fortsettelse(p[2]) || !fortsettelse(p[3]))
            return 0;
        if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] > 0x8F))
            return 0; // overlong or beyond U+10FFFF
        cp = (char32_t(b0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
             (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

// cp must not be above U+10FFFF, which utf8Sekvens ensures. U+1F600 less 0x10000 is 0xF600, split
// into D800 + 3D and DC00 + 200.
void leggTilTegnsett(std::u16string& ut, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        ut.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        ut.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        ut.push_back(static_cast<char16_t>(cp));
    }
}

size_t lengde16(const char16_t* t)
{
    size_t n = 0;
    while (t[n])
        ++n;
    return n;
}

} // namespace

char16_t UT_TegnFra8bit(unsigned char byte)
{
    if (byte < 0x9F)
        return byte;
    if (byte == 0x9F)
        return kTegn9F;
    return kOvre[byte - 0xA0];
}

// Characters without a place in the table become '?', so the conversion can lose text;
// UT_ForsteUtenforTegnsett finds such characters beforehand. U+009F is one of them, as its byte
// stands for U+0178.
char UT_TegnTil8bit(char16_t tegn)
{
    if (tegn < 0x9F)
        return static_cast<char>(tegn);
    if (tegn >= 0xA0 && tegn < 0x180) {
        const unsigned char b = kInvers[tegn - 0xA0];
        return b ? static_cast<char>(b) : '?';
    }
    if (tegn == 0x2015)
        return static_cast<char>(0xBD);
    return '?';
}

int UT_SjekkUtf8(const char* tekst)
{
    return tekst ? UT_SjekkUtf8(std::string_view(tekst)) : 0;
}

// Stricter than UT_ErUtf8: 0 for pure ASCII, 1 when longer sequences occur and all are in the
// supported set, -1 for anything else. A well-formed euro sign (E2 82 AC) gives -1 here but true
// there.
int UT_SjekkUtf8(std::string_view tekst)
{
    const auto* p = reinterpret_cast<const unsigned char*>(tekst.data());
    const size_t n = tekst.size();
    bool multi = false;
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
        } else if ((b & 0xE0) == 0xC0) {
            if (i + 1 >= n || !fortsettelse(p[i + 1]))
                return -1;
            const char16_t cp = static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            // The size test guards the lookup, as two bytes reach up to 0x7FF. Overlong forms
            // (0xC0, 0xC1) give values below 0x80, which are not in the set, so they fail here
            // too.
            if (cp >= kErStottet.size() || !kErStottet[cp])
                return -1;
            multi = true;
            i += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (i + 2 >= n)
                return -1;
            // The byte-order mark and the dash U+2013 are the two three-byte sequences let
            // through, at any position in the text.
            const bool bom = b == 0xEF && p[i + 1] == 0xBB && p[i + 2] == 0xBF;
            const bool tankestrek = b == 0xE2 && p[i + 1] == 0x80 && p[i + 2] == 0x93;
            if (!bom && !tankestrek)
                return -1;
            multi = true;
            i += 3;
        } else {
            return -1;
        }
    }
    return multi ? 1 : 0;
}

bool UT_ErUtf8(const char* tekst)
{
    return tekst && UT_ErUtf8(std::string_view(tekst));
}

// Pure ASCII gives false, since it reads the same in either set; true means at least one longer
// sequence and no malformed byte. An empty text gives false as well.
bool UT_ErUtf8(std::string_view tekst)
{
    const auto* p = reinterpret_cast<const unsigned char*>(tekst.data());
    const size_t n = tekst.size();
    bool multi = false;
    for (size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        const size_t l = utf8Sekvens(p + i, n - i, cp);
        if (l == 0)
            return false;
        multi = multi || l > 1;
        i += l;
    }
    return multi;
}

std::u16string UT_FraUtf8(std::string_view tekst)
{
    std::u16string u;
    UT_Utf8TilUnicode(tekst, u);
    return u;
}

void UT_Utf8TilUnicode(std::string_view tekst, std::u16string& mal)
{
    mal.clear();
    // One unit per byte is enough: two units come only from sequences of four or six bytes.
    mal.reserve(tekst.size());
    const auto* p = reinterpret_cast<const unsigned char*>(tekst.data());
    const size_t n = tekst.size();
    for (size_t i = 0; i < n;) {
        char32_t cp;
        const size_t l = utf8Sekvens(p + i, n - i, cp);
        // A bad byte costs one '?' and one step, so decoding picks up again at the next byte that
        // starts a sequence.
        if (l == 0) {
            mal.push_back(u'?');
            ++i;
        } else {
            leggTilTegnsett(mal, cp);
            i += l;
        }
    }
}

void UT_Utf8TilUnicode(const char* tekst, std::u16string& mal)
{
    UT_Utf8TilUnicode(tekst ? std::string_view(tekst) : std::string_view(), mal);
}

// One character per byte, so positions in the two texts agree, and zero bytes are carried over.
std::u16string UT_TegnsettTilWString(std::string_view tekst)
{
    std::u16string ut(tekst.size(), u'\0');
    for (size_t i = 0; i < tekst.size(); ++i)
        ut[i] = UT_TegnFra8bit(static_cast<unsigned char>(tekst[i]));
    return ut;
}

void UT_TegnsettTilWString(const std::string& tekst, std::u16string& mal)
{
    mal = UT_TegnsettTilWString(std::string_view(tekst));
}

void UT_TegnsettTilWStringC(const char* tekst, std::u16string& mal)
{
    mal = UT_TegnsettTilWString(tekst ? std::string_view(tekst) : std::string_view());
}

// mal needs room for the text's length plus the terminator; no size is checked. A null text leaves
// mal unwritten.
char16_t* UT_TegnsettTilUnicode(const char* tekst, char16_t* mal)
{
    if (!tekst || !mal)
        return mal;
    size_t i = 0;
    for (; tekst[i]; ++i)
        mal[i] = UT_TegnFra8bit(static_cast<unsigned char>(tekst[i]));
    mal[i] = 0;
    return mal;
}

void UT_DekodLinje(std::string_view tekst, std::u16string& mal)
{
    const auto* p = reinterpret_cast<const unsigned char*>(tekst.data());
    const size_t n = tekst.size();
    size_t ascii = 0;
    while (ascii < n && p[ascii] < 0x80)
        ++ascii;
    // The choice holds for the whole line: one malformed sequence and all of it is read through
    // the table. C3 A6 alone gives U+00E6, and so does a single E6, which is no complete sequence.
    // A pure ASCII line skips the second scan.
    if (ascii < n && UT_ErUtf8(tekst)) {
        UT_Utf8TilUnicode(tekst, mal);
        return;
    }
    mal.resize(n);
    for (size_t i = 0; i < ascii; ++i)
        mal[i] = p[i];
    for (size_t i = ascii; i < n; ++i)
        mal[i] = UT_TegnFra8bit(p[i]);
}

std::u16string UT_DekodLinje(std::string_view tekst)
{
    std::u16string ut;
    UT_DekodLinje(tekst, ut);
    return ut;
}

// mal must hold one character per byte of tekst plus the terminator, which is enough for each set.
void UT_TilUnicode(int16_t kode, const char* tekst, char16_t* mal)
{
    if (!tekst || !mal)
        return;
    if (kode == TS_UTF8) {
        std::u16string ut;
        UT_Utf8TilUnicode(std::string_view(tekst), ut);
        std::memcpy(mal, ut.data(), ut.size() * sizeof(char16_t));
        mal[ut.size()] = 0;
        return;
    }
    // Brings the letters to the table's places first, since UT_TegnFra8bit knows only those.
    // Without a map the bytes go to the table directly.
    const Bytekart* k = kart(kode, TS_ISO8859);
    size_t i = 0;
    for (; tekst[i]; ++i) {
        unsigned char b = static_cast<unsigned char>(tekst[i]);
        if (k)
            b = (*k)[b];
        mal[i] = UT_TegnFra8bit(b);
    }
    mal[i] = 0;
}

void UT_UnicodeTilUtf8(std::u16string_view tekst, std::string& mal)
{
    mal.clear();
    UT_LeggTilUtf8(tekst, mal);
}

void UT_LeggTilUtf8(std::u16string_view tekst, std::string& mal)
{
    // Every line a group writes passes here, and nearly all are ASCII: the
    // leading ASCII goes over eight characters at a time where SSE2 is
    // there, straight into the room made for it.
    const size_t n = tekst.size();
    const char16_t* d = tekst.data();
    const size_t foran = mal.size();
    // Room for one byte per character is made up front and cut back to what was filled once the
    // ASCII stretch ends.
    mal.resize(foran + n);
    char* ut = mal.data() + foran;
    size_t i = 0;
#if defined(__SSE2__)
    // A character of 0x80 or more has a bit under this mask.
    const __m128i hoy = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // All sixteen mask bits are set only when all eight characters are ASCII. Otherwise the
        // loop below takes those before the first that is not.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, hoy), _mm_setzero_si128())) != 0xFFFF)
            break;
        // Only the low eight bytes are stored, so the write ends at i + 8 and stays within the
        // room made.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(ut + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n && d[i] < 0x80; ++i)
        ut[i] = static_cast<char>(d[i]);
    mal.resize(foran + i);
    if (i == n)
        return;
    // The rest takes at most three bytes per unit (a surrogate pair takes four for two), so the
    // appends below need no new allocation.
    mal.reserve(foran + n + (n - i) * 2);
    for (; i < tekst.size(); ++i) {
        // A run of ASCII, as most of a text is, goes over in one step.
        size_t ascii = i;
        while (ascii < tekst.size() && tekst[ascii] < 0x80)
            ++ascii;
        if (ascii > i) {
            const size_t start = mal.size();
            mal.resize(start + (ascii - i));
            for (size_t k = i; k < ascii; ++k)
                mal[start + (k - i)] = static_cast<char>(tekst[k]);
            // Stops one short because the loop's own ++i follows.
            i = ascii - 1;
            continue;
        }
        char32_t cp = tekst[i];
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (cp <= 0xDBFF && i + 1 < tekst.size() && tekst[i + 1] >= 0xDC00 &&
                tekst[i + 1] <= 0xDFFF) {
                // D83D DE00 gives U+1F600, written below as F0 9F 98 80. The extra step keeps the
                // low half from being read again as a lone surrogate.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (tekst[i + 1] - 0xDC00);
                ++i;
            } else {
                // A surrogate without its partner has no valid UTF-8 form, so the replacement
                // character stands in for it.
                cp = 0xFFFD;
            }
        }
        if (cp < 0x80) {
            mal.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            mal.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            mal.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            mal.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            mal.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            mal.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            mal.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            mal.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            mal.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            mal.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

void UT_UnicodeTilUtf8(const char16_t* tekst, std::string& mal)
{
    UT_UnicodeTilUtf8(tekst ? std::u16string_view(tekst) : std::u16string_view(), mal);
}

std::string UT_TilUtf8(std::u16string_view tekst)
{
    std::string ut;
    UT_UnicodeTilUtf8(tekst, ut);
    return ut;
}

// Counts the bytes UT_LeggTilUtf8 would write, terminator not included. The two must treat
// surrogates alike, or a buffer sized by this count would not match the text.
size_t UT_Utf8Lengde(std::u16string_view tekst)
{
    size_t n = 0;
    for (size_t i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst[i];
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < tekst.size() && tekst[i + 1] >= 0xDC00 &&
                 tekst[i + 1] <= 0xDFFF) {
            n += 4;
            ++i;
        } else
            n += 3; // lone surrogates become U+FFFD
    }
    return n;
}

size_t UT_Utf8Lengde(const char16_t* tekst)
{
    return tekst ? UT_Utf8Lengde(std::u16string_view(tekst)) : 0;
}

char* UT_UnicodeTil8bit(const char16_t* tekst, char* mal)
{
    if (!tekst || !mal)
        return mal;
    size_t i = 0;
    for (; tekst[i]; ++i)
        mal[i] = UT_TegnTil8bit(tekst[i]);
    mal[i] = 0;
    return mal + i;
}

std::string UT_Til8bit(std::u16string_view tekst)
{
    std::string ut(tekst.size(), '\0');
    for (size_t i = 0; i < tekst.size(); ++i)
        ut[i] = UT_TegnTil8bit(tekst[i]);
    return ut;
}

void UT_WStringTil8bit(const std::u16string& tekst, std::string& mal)
{
    mal = UT_Til8bit(tekst);
}

void UT_WTekstTil8bit(const char16_t* tekst, std::string& mal)
{
    mal = UT_Til8bit(tekst ? std::u16string_view(tekst) : std::u16string_view());
}

// Index of the first character that would not come back the same from the set, or npos when all
// do. For UTF-8 only a lone surrogate fails.
size_t UT_ForsteUtenforTegnsett(int16_t kode, std::u16string_view tekst)
{
    const auto hoy = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto lav = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    for (size_t i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst[i];
        if (kode == TS_UTF8) {
            if (hoy(c) && i + 1 < tekst.size() && lav(tekst[i + 1]))
                ++i;
            else if (hoy(c) || lav(c))
                return i;
            continue;
        }
        if (hoy(c) || lav(c))
            return i;
        // Each character is sent to the set and back as a one-letter text, through the same
        // functions that convert whole texts, so the answer follows their tables.
        char b[2] = {UT_TegnTil8bit(c), 0};
        UT_KonverterTegnsett(TS_ISO8859, kode, b);
        char16_t tilbake[2] = {};
        UT_TilUnicode(kode, b, tilbake);
        // Catches a character that became '?' and also one whose byte means something else in the
        // set: '[' in TS_ND7 stays 0x5B and is read back as U+00C6.
        if (tilbake[0] != c)
            return i;
    }
    return std::u16string_view::npos;
}

// Gives the whole text or none of it: when it does not fit, mal holds "?" or, with room for the
// terminator alone, an empty text. A null text is written as an empty one.
void UT_UnicodeTilTegnsett(int16_t kode, const char16_t* tekst, char* mal, size_t malStorrelse)
{
    if (!mal || malStorrelse == 0)
        return;
    const std::u16string_view t = tekst ? std::u16string_view(tekst, lengde16(tekst))
                                        : std::u16string_view();
    std::string ut;
    if (kode == TS_UTF8) {
        UT_UnicodeTilUtf8(t, ut);
    } else {
        // The order matters: the maps work on bytes already at the table's places, so the table
        // comes before the family.
        ut = UT_Til8bit(t);
        UT_KonverterTegnsett(TS_ISO8859, kode, ut);
    }
    // Measured in bytes after conversion: U+00E5 needs 3 with its terminator in UTF-8 (C3 A5) but
    // 2 in an 8-bit set.
    if (ut.size() + 1 > malStorrelse) {
        ut = malStorrelse >= 2 ? "?" : "";
    }
    std::memcpy(mal, ut.data(), ut.size());
    mal[ut.size()] = 0;
}

// Works in place, as one byte always replaces one byte and the length stays the same. This form
// stops at the first zero byte, while the std::string form converts the full length.
void UT_KonverterTegnsett(int16_t fraKode, int16_t tilKode, char* tekst)
{
    const Bytekart* k = kart(fraKode, tilKode);
    if (!k || !tekst)
        return;
    for (; *tekst; ++tekst)
        *tekst = static_cast<char>((*k)[static_cast<unsigned char>(*tekst)]);
}

void UT_KonverterTegnsett(int16_t fraKode, int16_t tilKode, std::string& tekst)
{
    const Bytekart* k = kart(fraKode, tilKode);
    if (!k)
        return;
    for (char& c : tekst)
        c = static_cast<char>((*k)[static_cast<unsigned char>(c)]);
}
