#include "ZqStringConvert.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "Utf.h"

namespace {

// Characters of the bytes 0xA0..0xFF.
constexpr std::array<char16_t, 96> upperHalf{
    0x00A0, 0x0104, 0x0112, 0x0122, 0x012A, 0x0128, 0x0136, 0x00A7,
    0x013B, 0x0110, 0x0160, 0x0166, 0x017D, 0x00AD, 0x016A, 0x014A,
    0x00B0, 0x0105, 0x0113, 0x0123, 0x012B, 0x0129, 0x0137, 0x00B7,
    0x013C, 0x0111, 0x0161, 0x0167, 0x017E, 0x2015, 0x016B, 0x014B,
    0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x0143, 0x014C, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0168,
    0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x012F,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x0144, 0x014D, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x0169,
    0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x0138,
};
constexpr char16_t byte9F = 0x0178;
constexpr char16_t yDiaeresis = 0x00FF;
constexpr char unknown = '?';

// The same table sorted by character, for the way back.
constexpr std::array<std::pair<char16_t, unsigned char>, 96> byCharacter = [] {
    std::array<std::pair<char16_t, unsigned char>, 96> pairs{};
    for (std::size_t i = 0; i < upperHalf.size(); ++i)
        pairs[i] = {upperHalf[i], static_cast<unsigned char>(0xA0 + i)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}();

char toByte(char16_t unit)
{
    if (unit < 0x80)
        return static_cast<char>(unit);
    if (unit == byte9F)
        return static_cast<char>(0x9F);
    // The file base and the utilities read 0xFF as y with diaeresis: their texts
    // come back to the same byte.
    if (unit == yDiaeresis)
        return static_cast<char>(0xFF);
    const auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(),
                                     std::pair<char16_t, unsigned char>{unit, 0});
    if (it != byCharacter.end() && it->first == unit)
        return static_cast<char>(it->second);
    return unknown;
}

char16_t toUnit(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xA0)
        return upperHalf[byte - 0xA0];
    if (byte == 0x9F)
        return byte9F;
    return static_cast<char16_t>(unknown);
}

// UTF-8 to UTF-16, dropping every ill-formed sequence (a maximal invalid
// subpart is dropped as one).
std::u16string decodeUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int trail;
        char32_t cp;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the first trail byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;   // no overlong forms
            if (lead == 0xED)
                high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;  // nothing above U+10FFFF
        } else {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int t = 0; t < trail; ++t, ++j) {
            if (j >= text.size()) {
                complete = false;
                break;
            }
            const auto b = static_cast<unsigned char>(text[j]);
            const unsigned char lo = t == 0 ? low : 0x80;
            const unsigned char hi = t == 0 ? high : 0xBF;
            if (b < lo || b > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        i = j;
        if (!complete)
            continue;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

constexpr unsigned char AE = 0xC6, OE = 0xD8, AA = 0xC5;
constexpr unsigned char ae = 0xE6, oe = 0xF8, aa = 0xE5;

// Folds a byte to its lower-case partner where the suite's texts know one.
constexpr std::array<unsigned char, 256> lowerTable = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
    table[AE] = ae;
    table[OE] = oe;
    table[AA] = aa;
    return table;
}();

} // namespace

std::string convert_string(const std::u16string& text)
{
    std::string out(text.size(), '\0');
    std::transform(text.begin(), text.end(), out.begin(), toByte);
    return out;
}

std::u16string convert_string(const std::string& text)
{
    std::u16string out(text.size(), u'\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return toUnit(static_cast<unsigned char>(c)); });
    return out;
}

std::string convert_string_to_UTF8(const std::string& text)
{
    return plat::toUtf8(convert_string(text));
}

std::string convert_string_from_UTF8(const std::string& text)
{
    return convert_string(decodeUtf8(text));
}

std::string convert_string_to_ASCII(std::string text)
{
    replaceAll(text, std::string(1, static_cast<char>(AE)), "AE");
    replaceAll(text, std::string(1, static_cast<char>(OE)), "OE");
    replaceAll(text, std::string(1, static_cast<char>(AA)), "AA");
    replaceAll(text, std::string(1, static_cast<char>(ae)), "ae");
    replaceAll(text, std::string(1, static_cast<char>(oe)), "oe");
    replaceAll(text, std::string(1, static_cast<char>(aa)), "aa");
    return text;
}

std::string convert_string_from_ASCII(std::string text)
{
    replaceAll(text, "AE", std::string(1, static_cast<char>(AE)));
    replaceAll(text, "OE", std::string(1, static_cast<char>(OE)));
    replaceAll(text, "AA", std::string(1, static_cast<char>(AA)));
    replaceAll(text, "ae", std::string(1, static_cast<char>(ae)));
    replaceAll(text, "oe", std::string(1, static_cast<char>(oe)));
    replaceAll(text, "aa", std::string(1, static_cast<char>(aa)));
    return text;
}

bool case_insensitive_string_equals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerTable[static_cast<unsigned char>(a[i])] != lowerTable[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

char* _tw(void* buffer, const char*)
{
    return static_cast<char*>(buffer);
}

char* _tw(void* buffer, const char16_t*)
{
    return static_cast<char*>(buffer);
}
