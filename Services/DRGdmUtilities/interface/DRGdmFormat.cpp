/*
 * Expands printf-style texts from a list of typed arguments, without the C library's formatting.
 * format walks the text once, copies plain characters and parses each conversion into flags, width
 * and precision. It then turns the next argument into text and hands it to pad, which alone
 * applies the width. Arguments are taken strictly in order, and their stored kind, not the letter
 * in the text, decides which value is read.
 */
#include "DRGdmFormat.h"

#include <charconv>
#include <cmath>

#include "Number.h"

namespace drgdm {

namespace {

// to_chars writes no terminating zero, so the returned pointer bounds the string. A 64-bit value
// needs at most 20 characters, which the buffer holds.
std::string integerText(std::int64_t value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The width is a minimum counted in bytes: longer text is never cut. When both flags are set, left
// alignment wins over zeros.
void pad(std::string& out, std::string text, int width, bool left, bool zero)
{
    if (width <= 0 || static_cast<int>(text.size()) >= width) {
        out += text;
        return;
    }
    const std::size_t fill = static_cast<std::size_t>(width) - text.size();
    if (left) {
        out += text;
        out.append(fill, ' ');
    } else if (zero) {
        // Zeros go between sign and digits: "-42" at width 6 becomes "-00042".
        std::size_t sign = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        out.append(text, 0, sign);
        out.append(fill, '0');
        out.append(text, sign);
    } else {
        out.append(fill, ' ');
        out += text;
    }
}

} // namespace

std::string fixed(double value, int decimals)
{
    return plat::formatFixed(value, decimals);
}

std::string format(std::string_view text, std::initializer_list<FormatArg> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // j scans ahead while i stays on the '%', so that an unfinished or unknown conversion can
        // be copied whole.
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        bool left = false;
        bool zero = false;
        // Leading zeros are taken as flags here, so "%08d" means zero padding at width 8.
        for (; j < text.size() && (text[j] == '-' || text[j] == '0'); ++j) {
            if (text[j] == '-')
                left = true;
            else
                zero = true;
        }
        int width = 0;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            width = width * 10 + (text[j] - '0');
        // -1 means no precision was given; a bare '.' means 0.
        int precision = -1;
        if (j < text.size() && text[j] == '.') {
            precision = 0;
            for (++j; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
                precision = precision * 10 + (text[j] - '0');
        }
        // Length letters carry no information here, since the argument already holds a 64-bit
        // integer or a double.
        while (j < text.size() && (text[j] == 'l' || text[j] == 'h'))
            ++j;
        if (j >= text.size()) {
            out.append(text.substr(i));
            break;
        }
        const char conversion = text[j];
        const std::size_t start = i;
        i = j;
        const FormatArg* arg = next != args.end() ? &*next : nullptr;
        if (arg != nullptr)
            ++next;
        switch (conversion) {
        case 's': {
            std::string value;
            if (arg != nullptr) {
                if (arg->kind() == FormatArg::Kind::Text)
                    value = std::string(arg->text());
                else if (arg->kind() == FormatArg::Kind::Integer)
                    value = integerText(arg->integer());
                else
                    value = fixed(arg->real(), 6);
            }
            if (precision >= 0 && static_cast<int>(value.size()) > precision)
                value.resize(static_cast<std::size_t>(precision));
            pad(out, value, width, left, false);
            break;
        }
        case 'd':
        case 'i':
        case 'u': {
            if (arg == nullptr || arg->kind() == FormatArg::Kind::Text)
                break;
            // A real is cut towards zero: 2.9 gives 2.
            std::int64_t value = arg->kind() == FormatArg::Kind::Integer
                                     ? arg->integer()
                                     : static_cast<std::int64_t>(arg->real());
            // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose
            // magnitude does not fit the signed type.
            const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                      : static_cast<std::uint64_t>(value);
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
            std::string digits(buffer, result.ptr);
            // Precision counts digits only, so the sign is added afterwards: -5 with "%.3d" gives
            // "-005".
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            if (value < 0)
                digits.insert(0, 1, '-');
            // A given precision switches zero padding off, as in printf: 5 with "%08.3d" gives
            // five spaces and "005".
            pad(out, digits, width, left, zero && precision < 0);
            break;
        }
        case 'f':
        case 'F': {
            if (arg == nullptr || arg->kind() == FormatArg::Kind::Text)
                break;
            const double value = arg->kind() == FormatArg::Kind::Real
                                     ? arg->real()
                                     : static_cast<double>(arg->integer());
            pad(out, fixed(value, precision < 0 ? 6 : precision), width, left, zero);
            break;
        }
        default:
            // Not a conversion of ours: the text stands as it is and uses no argument.
            out.append(text.substr(start, j + 1 - start));
            // Gives the argument back for the next conversion; without one, next never moved.
            if (arg != nullptr)
                --next;
            break;
        }
    }
    return out;
}

} // namespace drgdm
