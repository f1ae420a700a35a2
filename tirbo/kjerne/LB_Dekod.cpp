// Turning the bytes of a line of group text into wide characters.
#include "LB_Dekod.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "LC_Typer.h"
#include "UT_Tegnsett.h"

// Decodes a line by widening its leading run of bytes below 0x80 directly and handing only what
// follows to the UT_ converters. The shortcut is taken for UTF-8 and for the sets that a table,
// built once on first use, shows to leave bytes 1 to 127 unchanged. Encoding has no such shortcut
// and converts the whole text. The caller owns the output buffer and the scratch string.
bool LB_AsciiSomDeEr(int16_t tegnsett)
{
    static const std::array<bool, 64> svar = [] {
        std::array<bool, 64> s{};
        char bytes[128];
        for (int i = 1; i < 128; ++i)
            bytes[i - 1] = static_cast<char>(i);
        bytes[127] = 0;
        for (int k = 0; k < 64; ++k) {
            char16_t ut[130];
            UT_TilUnicode(static_cast<int16_t>(k), bytes, ut);
            bool lik = true;
            for (int i = 1; i < 128 && lik; ++i)
                lik = ut[i - 1] == static_cast<char16_t>(i);
            s[static_cast<size_t>(k)] = lik;
        }
        return s;
    }();
    // A number outside 0 to 63 answers false, which sends the line through the converter.
    return tegnsett >= 0 && tegnsett < 64 && svar[static_cast<size_t>(tegnsett)];
}

size_t LB_AsciiLengde(const char* p, size_t n)
{
    // Eight at a time.
    size_t i = 0;
    // The mask tests the top bit of all eight bytes, so byte order is irrelevant. With n = 11 and
    // 0xC3 at index 9, this loop stops at i = 8 and the byte loop ends at 9.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull)
            break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

size_t LB_Dekod(int16_t tegnsett, const char* p, size_t n, char16_t* ut, std::u16string& hjelp)
{
    // The fast path would otherwise copy a zero as a character, while the converter ends at it:
    // "ab", 0, "c" gives n = 2.
    if (const void* null = std::memchr(p, 0, n))
        n = static_cast<size_t>(static_cast<const char*>(null) - p);
    size_t i = 0;
    if (tegnsett == TS_UTF8 || LB_AsciiSomDeEr(tegnsett)) {
        i = LB_AsciiLengde(p, n);
        // Eight at a time through copies of their own, which the compiler
        // widens together (the line and the buffer might overlap for it).
        size_t k = 0;
        for (; k + 8 <= i; k += 8) {
            unsigned char b[8];
            char16_t w[8];
            std::memcpy(b, p + k, 8);
            for (size_t j = 0; j < 8; ++j)
                w[j] = b[j];
            std::memcpy(ut + k, w, sizeof w);
        }
        for (; k < i; ++k)
            ut[k] = static_cast<char16_t>(p[k]);
    }
    // An empty line also ends here, with just the zero written.
    if (i == n) {
        ut[n] = 0;
        return n;
    }
    if (tegnsett == TS_UTF8) {
        // UTF-8 synchronises at every ASCII byte: the rest decodes alone.
        UT_Utf8TilUnicode(std::string_view(p + i, n - i), hjelp);
        const size_t m = std::min(hjelp.size(), LB_MAX_LINJE - i);
        std::copy_n(hjelp.data(), m, ut + i);
        ut[i + m] = 0;
        return i + m;
    }
    // The converter needs a zero-ended string, and p need not have a zero after n bytes. Where the
    // shortcut was not taken, i is 0 and this is the whole line.
    const std::string rest(p + i, n - i);
    UT_TilUnicode(tegnsett, rest.c_str(), ut + i);
    return i + std::u16string_view(ut + i).size();
}

void LB_Kod(int16_t tegnsett, std::u16string_view t, std::string& mal)
{
    if (tegnsett == TS_UTF8) {
        UT_UnicodeTilUtf8(t, mal);
        return;
    }
    // Other sets take two steps: the 8-bit form is put in mal, then converted there from
    // TS_ISO8859.
    mal = UT_Til8bit(t);
    UT_KonverterTegnsett(TS_ISO8859, tegnsett, mal);
}
