#pragma once
// Symbol-set files (.bds): 256 vector symbols in a binary file of exactly
// 230920 bytes, little-endian: version 678 (32-bit), a second 32-bit value,
// then 256 records of 902 bytes: point count (16-bit), a style byte and a
// figure code per point (150 each), and 150 points of two 16-bit values in
// thousandths of the symbol's width and height.
#include <array>
#include <cstdint>
#include <string_view>

class cTegneregler;

inline constexpr int32_t BDS_VERSJON = 678;
inline constexpr int32_t BDS_MAKS_PUNKT = 150;
inline constexpr int32_t BDS_ANT_SYMBOL = 256;
inline constexpr int32_t BDS_POSTSTORRELSE = 902;
inline constexpr int64_t BDS_FILSTORRELSE = 8 + int64_t{BDS_ANT_SYMBOL} * BDS_POSTSTORRELSE;

// Style bytes at the first point of a figure.
inline constexpr uint8_t BDS_STIL_APEN = 255;      // open polyline
inline constexpr uint8_t BDS_STIL_BAKGRUNN = 254;  // filled with the background colour
// Figure code: bits 0-6 the figure's points, bit 7 it continues the previous.
inline constexpr uint8_t BDS_FORTSETTER = 0x80;

struct BdsSymbol {
    int16_t sAntall = 0; // as stored; use Antall() to walk the points
    std::array<uint8_t, BDS_MAKS_PUNKT> Stil{};
    std::array<uint8_t, BDS_MAKS_PUNKT> Kode{};
    std::array<int16_t, BDS_MAKS_PUNKT> X{};
    std::array<int16_t, BDS_MAKS_PUNKT> Y{};

    // The point count held within 0..150.
    int32_t Antall() const { return sAntall < 0 ? 0 : (sAntall > BDS_MAKS_PUNKT ? BDS_MAKS_PUNKT : sAntall); }
};

struct BdsSymbolsett {
    int16_t sNr = 0;
    int32_t lReservert = 0; // the second value of the file
    std::array<BdsSymbol, BDS_ANT_SYMBOL> Symbol{};
};

// Loads a symbol set into the rules object's list. True when it was loaded,
// or when the file is found in none of the places or cannot be opened
// (nothing loaded); false when it has the wrong size or version or cannot be
// read to its end. A name without folder is looked for in the command file's
// folder, then in the first and the second fall-back folder; an empty
// extension becomes ".bds".
bool LesBdsFil(cTegneregler& regler, const char16_t* reserve2, const char16_t* reserve1,
               const char16_t* kommandofil, std::u16string_view filnavn, int16_t settNr);
// Frees every loaded set.
void FrigiSymbolsett(cTegneregler& regler);
