#pragma once
// Numbers in files, documents, URLs, command files, macros, settings and logs:
// read and written with a point and no digit grouping, whatever the locale of
// the process (a program's user, or a host program, may set any).
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform_base_export.h"

namespace plat {

// The whole text, blanks around it allowed, as a decimal number: an optional
// sign, digits with at most one point, an optional exponent. Anything else (a
// comma, a second number, "inf", "nan", hexadecimal, a value beyond a double)
// gives none. A value too small for a double reads as 0.
PLATFORM_BASE_EXPORT std::optional<double> parseDouble(std::string_view text);
PLATFORM_BASE_EXPORT std::optional<double> parseDouble(std::u16string_view text);
// A number a user typed into a field: as parseDouble, but the decimals may
// follow a comma (the decimal sign of the user's locale) as well as a point.
// A text with both, or with more than one comma, gives none.
PLATFORM_BASE_EXPORT std::optional<double> parseTypedDouble(std::string_view text);
PLATFORM_BASE_EXPORT std::optional<double> parseTypedDouble(std::u16string_view text);
// The whole text, blanks around it allowed, as a decimal integer held in 64
// bits; none when it is not one or does not fit.
PLATFORM_BASE_EXPORT std::optional<std::int64_t> parseInt(std::string_view text);
PLATFORM_BASE_EXPORT std::optional<std::int64_t> parseInt(std::u16string_view text);

// The decimal number at the start of the text after blanks, as strtod reads it
// in the "C" locale, but without "inf", "nan" and hexadecimal. The count of
// characters read, blanks included, goes to used: 0, and the value 0, when
// there is no number. Too large a value gives ±HUGE_VAL, too small ±0.
PLATFORM_BASE_EXPORT double leadingDouble(std::string_view text, std::size_t* used = nullptr);
PLATFORM_BASE_EXPORT double leadingDouble(std::u16string_view text, std::size_t* used = nullptr);

// "%.*f".
PLATFORM_BASE_EXPORT std::string formatFixed(double value, int decimals);
// The shortest text that reads back as the same double: plain digits, or with
// an exponent ("1e+20") where that is shorter.
PLATFORM_BASE_EXPORT std::string formatShortest(double value);
// printf and sscanf with the numbers of the "C" locale.
PLATFORM_BASE_EXPORT std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
PLATFORM_BASE_EXPORT std::string vformat(const char* pattern, va_list args);
PLATFORM_BASE_EXPORT int scan(const char* text, const char* pattern, ...) __attribute__((format(scanf, 2, 3)));

// Sets LC_NUMERIC back to "C"; the rest of the locale stays. A Qt program
// calls it right after making its application object, which takes the whole
// locale from the environment.
PLATFORM_BASE_EXPORT void useCNumbers();

} // namespace plat
