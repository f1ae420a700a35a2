#pragma once
// Small helpers for the library's 8-bit texts: case folding by a fixed table (never by
// the process locale), the C library's lenient number reading (leading number, 0 when
// there is none) and locale-free decimal text. Fixed-point text is drgdm::fixed
// (DRGdmFormat.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace DRGdmText {

// Upper case of one byte under the Western European rule: a-z and the letters
// 0xE0-0xFE except 0xF7 (so æ, ø, å fold with Æ, Ø, Å).
unsigned char upper(unsigned char c);
std::string toUpper(std::string_view text);
// Upper case of a-z only (the "C" locale).
std::string toUpperAscii(std::string_view text);

// Equal under the Western European fold.
bool equalNoCase(std::string_view a, std::string_view b);
// Equal with only a-z folded.
bool equalNoCaseAscii(std::string_view a, std::string_view b);

// The leading decimal number of a text, read as strtoll does: leading white space,
// an optional sign, digits up to the first other character. 0 when there are none;
// a number beyond the range gives the nearest limit. `found` tells whether digits
// were read.
std::int64_t leadingInt64(std::string_view text, bool* found = nullptr);
// The same, limited to 32 bits (atoi).
std::int32_t leadingInt(std::string_view text, bool* found = nullptr);
// The leading floating-point number (atof): 0.0 when there is none.
double leadingDouble(std::string_view text, bool* found = nullptr);

// Decimal text of an integer.
std::string decimal(std::int64_t value);

// Blanks, tabs, carriage returns and line feeds removed at both ends.
std::string trimmed(std::string_view text);

} // namespace DRGdmText
