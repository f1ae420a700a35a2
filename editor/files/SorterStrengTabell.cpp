/*
 * Gives each UTF-16 unit a weight and compares texts unit by unit on those weights. bokstav finds
 * the letter a unit sorts as, vekt places signs, digits and letters in separate ranges, and
 * NorskSammenlign stops at the first difference. SorterStrengTabell sorts with that comparison.
 */
#include "SorterStrengTabell.h"

#include <algorithm>

namespace {

constexpr uint32_t kBokstav = 0x10000;
constexpr uint32_t kSiffer = 0x8000;
constexpr uint32_t kAE = 27, kOE = 28, kAA = 29;

// The letter a character sorts as: 1 (A) to 26 (Z), 27 (Æ), 28 (Ø), 29 (Å);
// 0 for none.
uint32_t bokstav(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 1u;
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 1u;
    const auto l = [](char b) { return static_cast<uint32_t>(b - 'A' + 1); };
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        // À to Þ; the small letters lie 0x20 above their capitals.
        static constexpr char kLatin1[] = "AAAA\x1b\x1d\x1b" "CEEEEIIIIDNOOOO\x1c" "\0" "\x1cUUUYYT";
        // The table is indexed from 0xC0, and its bytes 0x1b, 0x1c and 0x1d mark Æ, Ø and Å: ö
        // (0xF6) becomes 0xD6, entry 22, which holds 0x1c and gives 28.
        const char16_t stor = c >= 0xE0 ? static_cast<char16_t>(c - 0x20) : c;
        const char b = kLatin1[stor - 0xC0];
        if (b == '\x1b')
            return kAE;
        if (b == '\x1c')
            return kOE;
        if (b == '\x1d')
            return kAA;
        return b ? l(b) : 0;
    }
    if (c == 0xDF)
        return l('S');
    if (c == 0xFF)
        return l('Y');
    struct Omraade {
        char16_t fra, til;
        char b;
    };
    static constexpr Omraade kUtvidet[] = {
        {0x100, 0x105, 'A'}, {0x106, 0x10D, 'C'}, {0x10E, 0x111, 'D'}, {0x112, 0x11B, 'E'}, {0x11C, 0x123, 'G'},
        {0x124, 0x127, 'H'}, {0x128, 0x133, 'I'}, {0x134, 0x135, 'J'}, {0x136, 0x138, 'K'}, {0x139, 0x142, 'L'},
        {0x143, 0x14B, 'N'}, {0x14C, 0x153, 'O'}, {0x154, 0x159, 'R'}, {0x15A, 0x161, 'S'}, {0x162, 0x167, 'T'},
        {0x168, 0x173, 'U'}, {0x174, 0x175, 'W'}, {0x176, 0x178, 'Y'}, {0x179, 0x17E, 'Z'},
    };
    for (const Omraade& o : kUtvidet)
        if (c >= o.fra && c <= o.til)
            return l(o.b);
    return 0;
}

uint32_t vekt(char16_t c)
{
    // The ranges do not overlap: a hyphen weighs 0x2D, 5 weighs 0x8005, B weighs 0x10002 and €
    // weighs 0x220AC.
    if (const uint32_t b = bokstav(c))
        return kBokstav + b;
    if (c >= u'0' && c <= u'9')
        return kSiffer + (c - u'0');
    // Other signs: the ASCII ones before the digits, the rest after letters.
    return c < 0x80 ? c : 2 * kBokstav + c;
}

} // namespace

int NorskSammenlign(std::u16string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    // Digits are compared one at a time, not as numbers, so 10 comes before 2.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t x = vekt(a[i]), y = vekt(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal starts the shorter text comes first, Bo before Bod. A result of 0 does not mean
    // identical texts: ü and Y compare equal.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void SorterStrengTabell(std::vector<std::u16string>& tabell)
{
    std::stable_sort(tabell.begin(), tabell.end(),
                     [](const std::u16string& a, const std::u16string& b) { return NorskSammenlign(a, b) < 0; });
}
