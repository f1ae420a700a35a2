#include "DRGdmNames.h"

#include <array>

namespace drgdm {

namespace {

constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 0x20);
    for (int c = 0xE0; c <= 0xFF; ++c) {
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 0x20);
    }
    // Codes of the old DOS and Windows pages that the catalogues still carry. The table
    // is applied as it stands: it is not symmetric (0x9A folds to 0x8A, 0x8A to 0xD4).
    constexpr unsigned char pairs[][2] = {
        {0x81, 0x9A}, {0x84, 0xB6}, {0x85, 0xB7}, {0x86, 0x8F}, {0x88, 0xD2},
        {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE},
        {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
        {0x97, 0xEB}, {0x98, 0xED}, {0x9A, 0x8A}, {0x9B, 0x9D}, {0x9C, 0x8C},
        {0xA0, 0xB7}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA4, 0xA5},
    };
    for (const auto& p : pairs)
        t[p[0]] = p[1];
    return t;
}

constexpr std::array<unsigned char, 256> foldTable = makeFoldTable();

} // namespace

unsigned char foldByte(unsigned char c)
{
    return foldTable[c];
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca == 0 || cb == 0)
            return false;
        if (foldTable[ca] != foldTable[cb])
            return false;
    }
    return true;
}

} // namespace drgdm
