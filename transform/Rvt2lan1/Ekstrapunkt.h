#pragma once
// A user's text file of extra common points, known both in EUREF89 UTM and in
// NGO1948 Gauss-Krueger.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FellesPunkt.h"

namespace rvt {

struct Ekstrapunkter {
    std::array<char, 256> navn{};   // blank-padded
    std::vector<FpPunkt> rader;
};

// Status values of reading the file.
inline constexpr int32_t kEkstraFull = 63;
inline constexpr int32_t kEkstraFormat = 65;
inline constexpr int32_t kEkstraSoneAkse = 66;
inline constexpr int32_t kEkstraTom = 67;
inline constexpr int32_t kEkstraModus = 68;
inline constexpr int32_t kEkstraApnes = 69;

// Names the file and reads it for use with the national points (mode 1), alone
// (2) or not at all (0). Status 0; 1 a name of 256 characters or more; 5 the
// file does not open; 68 a mode other than 0, 1 or 2; else that of LesEkstrapkt.
int16_t EkstrapktOn(Rvt2lan1Tilstand& t, std::string_view navn, int16_t lengde, int16_t modus);
void EkstrapktOff(Rvt2lan1Tilstand& t);

// Reads the named file into the table (empty in mode 0). Status 0; 51 to 54 a
// record's coordinates cannot be converted; 63 more than 2500 points; 65 a
// header without its zone and axis letters or column order, or a number that
// cannot be read; 66 zone outside 30 to 36 or axis outside 1 to 8; 67 an
// empty file; 69 the file does not open.
int32_t LesEkstrapkt(Rvt2lan1Tilstand& t);

} // namespace rvt
