#pragma once
// printf-style formatting of the library's message texts without the C library's
// locale: "%s", "%d", "%i", "%u", "%ld", "%lld", "%f" and "%%", with the flags '-' and
// '0', a width and a precision. Numbers are written as in the "C" locale.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace drgdm {

class FormatArg {
public:
    enum class Kind { Integer, Real, Text };

    FormatArg(int value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(long value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(long long value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(unsigned value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(double value) : kind_(Kind::Real), real_(value) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text != nullptr ? text : "") {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}

    Kind kind() const { return kind_; }
    std::int64_t integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    std::string_view text_;
};

// Formats text with the arguments in order. A conversion without an argument writes
// nothing; an argument of another kind than the conversion is converted (a number for
// "%s" is written in decimal, a text for a number conversion writes nothing).
std::string format(std::string_view text, std::initializer_list<FormatArg> args);

// A real in fixed notation with the given number of decimals ("%.*f").
std::string fixed(double value, int decimals);

} // namespace drgdm
