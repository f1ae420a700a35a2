#pragma once
// Vector point symbols: records of up to 150 points in a square of +-1000
// units around the reference point, in libraries of 256 records read from
// .bds files, and the engine's seven built-in symbols.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int32_t kBdsMaksPunkter = 150;
inline constexpr int32_t kBdsSymbolerIBibliotek = 256;
inline constexpr std::size_t kBdsPostStorrelse = 902;
inline constexpr std::size_t kBdsHodeStorrelse = 8;

// One symbol record (902 bytes in a file, little-endian, read field by field).
struct GH_Symbol {
    int16_t antall = 0;                  // points, at most 150
    uint8_t stil[kBdsMaksPunkter] = {};  // at a figure's first point: 255 outline, 254 background fill, else fill
    uint8_t lop[kBdsMaksPunkter] = {};   // at a figure's first point: low 7 bits its points, bit 7 joins the figure before
    int16_t punkt[kBdsMaksPunkter][2] = {}; // x along the width, y along the height, 1/1000 of the size
};

// A library: its number and its 256 records.
struct GH_Symbolbibliotek {
    int16_t nummer = 0;
    GH_Symbol symboler[kBdsSymbolerIBibliotek];
};

using GH_Bibliotekliste = std::vector<std::unique_ptr<GH_Symbolbibliotek>>;

// A new zeroed library.
std::unique_ptr<GH_Symbolbibliotek> GH_NyttSymbolbibliotek();
// The size of a .bds file and the code in its first 32-bit word.
int32_t GH_BdsFilstorrelse();
int32_t GH_BdsFilkode();
// Fills the record with built-in symbol number (3 and above 6: the star).
void GH_StandardSymbol(int16_t number, GH_Symbol* symbol);
// Decodes one 902-byte record. False (record untouched) when its point count
// lies outside 0..150 or a figure's run reaches past the last point.
bool GH_LesSymbolpost(const uint8_t* bytes, GH_Symbol* symbol);
// Whether a record's count and runs stay inside its points.
bool GH_SymbolErGyldig(const GH_Symbol& symbol);
