/*
 * Converts between text and numbers without regard to the locale in force. Doubles are read by
 * readNumber(), which checks the syntax itself and leaves the conversion to std::from_chars;
 * leadingDouble() adds the blanks and the count, parseDouble() demands that nothing else follows,
 * and parseTypedDouble() first turns a comma into a point. The UTF-16 overloads narrow their text
 * and call the others. The printf and scanf style functions instead switch the calling thread to
 * the "C" locale while they run.
 */
#include "Number.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <vector>

namespace plat {

namespace {

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The ASCII characters of a wide text; any other character ends the number.
std::string narrowed(std::u16string_view text)
{
    std::string s;
    s.reserve(text.size());
    // One char per UTF-16 unit, so a count of characters read in the narrow text also holds for
    // the wide one. 0x7F is neither blank, digit, sign nor point, so parsing stops at it.
    for (char16_t c : text)
        s.push_back(c < 0x80 ? static_cast<char>(c) : '\x7F');
    return s;
}

// Reads the number at p (no blanks): the characters read, 0 when none.
std::size_t readNumber(std::string_view t, double& value)
{
    std::size_t i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // from_chars takes a minus but no plus, so the sign is kept apart and the conversion starts at
    // the first digit or point.
    const std::size_t start = i;
    // Where the first significant digit stands against the point, to tell
    // overflow from underflow.
    std::size_t intDigits = 0, leadingFractionZeros = 0;
    bool significant = false;
    for (; i < t.size() && isDigit(t[i]); ++i)
        if (significant || t[i] != '0') {
            significant = true;
            ++intDigits;
        }
    std::size_t digits = i - start;
    if (i < t.size() && t[i] == '.') {
        ++i;
        const std::size_t f = i;
        for (; i < t.size() && isDigit(t[i]); ++i)
            if (!significant) {
                if (t[i] == '0')
                    ++leadingFractionZeros;
                else
                    significant = true;
            }
        digits += i - f;
    }
    if (digits == 0) {
        value = 0.0;
        return 0;
    }
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // The exponent is looked at through j, and i moves only when a digit follows, so "2em"
        // reads as 2 with one character used.
        std::size_t j = i + 1;
        const bool negativeExp = j < t.size() && t[j] == '-';
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        if (j < t.size() && isDigit(t[j])) {
            // Digits are still consumed once the value reaches 100000 but no longer added, so it
            // cannot overflow.
            for (; j < t.size() && isDigit(t[j]); ++j)
                if (exponent < 100000)
                    exponent = exponent * 10 + (t[j] - '0');
            if (negativeExp)
                exponent = -exponent;
            i = j;
        }
    }
    double v = 0.0;
    const auto r = std::from_chars(t.data() + start, t.data() + i, v);
    if (r.ec == std::errc::result_out_of_range) {
        // The decimal position of the first significant digit decides, as from_chars does not say
        // which way the value went out of range. "1e400" gives 1 - 1 + 400 = 400 and so HUGE_VAL;
        // "0.001e-400" gives -400 - 2 - 1 = -403 and so 0.
        const long long magnitude = intDigits > 0 ? static_cast<long long>(intDigits) - 1 + exponent
                                                  : exponent - static_cast<long long>(leadingFractionZeros) - 1;
        v = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (r.ec != std::errc() || r.ptr != t.data() + i) {
        value = 0.0;
        return 0;
    }
    value = negative ? -v : v;
    return i;
}

std::size_t skipBlanks(std::string_view t, std::size_t i)
{
    while (i < t.size() && isBlank(t[i]))
        ++i;
    return i;
}

// The "C" locale for this thread while a text is formatted or scanned.
class CLocale {
public:
    CLocale()
    {
        // Made once and kept for the life of the process. Only the calling thread is switched, so
        // other threads keep their own locale.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        previous_ = uselocale(c);
    }
    ~CLocale() { uselocale(previous_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace

double leadingDouble(std::string_view text, std::size_t* used)
{
    const std::size_t start = skipBlanks(text, 0);
    double v = 0.0;
    const std::size_t n = readNumber(text.substr(start), v);
    if (used)
        *used = n == 0 ? 0 : start + n;
    return v;
}

double leadingDouble(std::u16string_view text, std::size_t* used)
{
    return leadingDouble(narrowed(text), used);
}

std::optional<double> parseDouble(std::string_view text)
{
    std::size_t used = 0;
    const double v = leadingDouble(text, &used);
    if (used == 0 || skipBlanks(text, used) != text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseDouble(std::u16string_view text)
{
    return parseDouble(narrowed(text));
}

std::optional<double> parseTypedDouble(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return parseDouble(text);
    // "1,5" goes on as "1.5"; "1.234,5" and "1,234,5" are refused rather than guessing which sign
    // groups the digits.
    if (text.find(',', comma + 1) != std::string_view::npos || text.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string pointed(text);
    pointed[comma] = '.';
    return parseDouble(pointed);
}

std::optional<double> parseTypedDouble(std::u16string_view text)
{
    return parseTypedDouble(narrowed(text));
}

std::optional<std::int64_t> parseInt(std::string_view text)
{
    std::size_t i = skipBlanks(text, 0);
    // from_chars refuses a plus, so one is stepped over, but not before a minus: "+-5" must still
    // fail.
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-')
        ++i;
    std::int64_t v = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (r.ec != std::errc() || skipBlanks(text, static_cast<std::size_t>(r.ptr - text.data())) != text.size())
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseInt(std::u16string_view text)
{
    return parseInt(narrowed(text));
}

std::string formatFixed(double value, int decimals)
{
    // printf's limit on a precision is far beyond what a double holds.
    if (decimals < 0)
        decimals = 6;
    if (decimals > 1100)
        decimals = 1100;
    // The largest double has 309 digits before the point; with sign and point that makes 311, so
    // 320 on top of the decimals is enough.
    std::vector<char> buffer(static_cast<std::size_t>(decimals) + 320);
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

std::string formatShortest(double value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string vformat(const char* pattern, va_list args)
{
    CLocale c;
    va_list again;
    // The first vsnprintf uses up args, so the second pass for a long text needs its own copy,
    // taken beforehand.
    va_copy(again, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, pattern, args);
    std::string text;
    // needed leaves out the closing zero: 255 characters fit in small, 256 go the long way. A
    // negative result, a formatting error, gives an empty text.
    if (needed >= 0 && static_cast<std::size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(needed));
    } else if (needed >= 0) {
        std::vector<char> big(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(big.data(), big.size(), pattern, again);
        text.assign(big.data(), static_cast<std::size_t>(needed));
    }
    va_end(again);
    return text;
}

std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    std::string text = vformat(pattern, args);
    va_end(args);
    return text;
}

int scan(const char* text, const char* pattern, ...)
{
    CLocale c;
    va_list args;
    va_start(args, pattern);
    const int n = std::vsscanf(text, pattern, args);
    va_end(args);
    return n;
}

void useCNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace plat
