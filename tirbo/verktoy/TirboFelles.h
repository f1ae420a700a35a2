#pragma once
// Values, limits and codes shared by the whole file base. Kept small: every
// file of the library includes it.
#include <cstddef>
#include <cstdint>

// "No value": no height, no depth, no number.
inline constexpr double LC_INGEN_VERDI = -99999.0;
// No KOORDSYS in the head.
inline constexpr int16_t LC_INGEN_KOORDSYS = -9999;
// No EPSG code.
inline constexpr uint16_t LC_INGEN_EPSG = 0xFFFF;
// Unknown accuracy.
inline constexpr int32_t LC_UKJENT_NOYAKTIGHET = 999999;

// Two points coincide when both coordinates differ by less than this.
inline constexpr double LC_LIKE_PUNKT = 1e-6;

// The file base's message numbers are this plus the number in its own table.
inline constexpr int32_t LC_MELDING_BASE = 1000;

// Character-set codes (..TEGNSETT).
enum : int16_t {
    TS_DOSN8 = 1,    // 8-bit DOS set
    TS_ND7 = 2,      // 7-bit national set
    TS_DECM8 = 4,    // read and written like TS_ISO8859
    TS_DECN7 = 8,    // like TS_ND7
    TS_ISO8859 = 16, // the library's 8-bit set (ISO8859-10, ISO8859-1, ANSI)
    TS_UTF8 = 32,
};
