/*
 * Folds case, compares, trims and reads numbers in texts of one byte per character. The folding
 * and comparing functions rest on two rules, the table rule in upper and the plain a-z rule of the
 * Ascii pair, and callers must choose the one that suits their data. leadingInt narrows what
 * leadingInt64 has read, so both treat spaces, signs and missing digits alike. No state is kept
 * between calls.
 */
#include "DRGdmText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Number.h"

namespace DRGdmText {

unsigned char upper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // Lower and upper case lie 0x20 apart here as well: 0xF8 becomes 0xD8. 0xF7 is the division
    // sign, not a letter, and would turn into the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

std::string toUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(upper(static_cast<unsigned char>(c)));
    return result;
}

std::string toUpperAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    return result;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    // Folding maps one byte to one byte, so texts of different length can never be equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool equalNoCaseAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && toUpperAscii(a) == toUpperAscii(b);
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t skipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

} // namespace

std::int64_t leadingInt64(std::string_view text, bool* found)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    // Accumulate as a negative number so that the lowest value fits.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool overflow = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const int digit = text[i] - '0';
        if (!overflow) {
            // Tests whether the next digit still fits before it is added, as signed overflow is
            // undefined. With -922337203685477580 so far, an 8 gives exactly the lowest value,
            // while a 9 sets overflow.
            if (value < (lowest + digit) / 10)
                overflow = true;
            else
                value = value * 10 - digit;
        }
        // Digits after an overflow are still passed over, and found still reports true.
        ++i;
    }
    if (found != nullptr)
        *found = i > start;
    if (overflow)
        return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    if (negative)
        return value;
    // The lowest value has no positive counterpart: 9223372036854775808 without a minus ends here
    // and gives the highest value instead.
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int32_t leadingInt(std::string_view text, bool* found)
{
    const std::int64_t value = leadingInt64(text, found);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double leadingDouble(std::string_view text, bool* found)
{
    std::size_t used = 0;
    const double value = plat::leadingDouble(text, &used);
    if (found != nullptr)
        *found = used > 0;
    return value;
}

std::string decimal(std::int64_t value)
{
    char buffer[24];
    // The longest result, the lowest value with its sign, takes 20 characters, so the buffer of 24
    // always suffices and the error can be ignored.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

std::string trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // A text that is empty or all blanks has no first character to keep; without this return,
    // substr would be given npos and throw.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace DRGdmText
