/*
 * Converts between values and the text stored in XML. Quoting and unquoting deal with the double
 * quote alone, while escaping and unescaping cover the five predefined entities and character
 * references, so text must be read back by the partner of the function that wrote it. The parsers
 * share one number routine built on std::from_chars, which ignores the locale; they return false
 * on bad text and then leave the caller's value untouched.
 */
#include "XMLText.h"

#include <charconv>
#include <cmath>

namespace {

// Folds ASCII letters only, whatever the locale; bytes of other characters pass unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && xmlIsBlank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && xmlIsBlank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

template <class T>
bool parseNumber(std::string_view text, T& value)
{
    text = trim(text);
    // std::from_chars accepts a minus sign but no leading plus or blanks, so these are removed
    // first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    T parsed{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be used up: "12x" stops at the x and fails, as does a number out of
    // range for T.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

// The byte of a numeric character reference "#13" or "#xD" (without '&' and ';'), or -1.
int numericReference(std::string_view body)
{
    if (body.size() < 2 || body.front() != '#')
        return -1;
    body.remove_prefix(1);
    int base = 10;
    // For "#xD" the base becomes 16 and "D" remains, giving 13; "#13" gives the same in base 10.
    if (body.front() == 'x' || body.front() == 'X') {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty() || body.size() > 8)
        return -1;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, base);
    // The result must fit one byte and not be a null character, so "#0" and "#256" are refused.
    if (ec != std::errc() || end != body.data() + body.size() || value == 0 || value > 255)
        return -1;
    return static_cast<int>(value);
}

} // namespace

bool xmlNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string xmlQuoteText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            out += "&quot;";
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            out += "\r\r"; // as a writer in text mode stores the line feed after it
        else
            out.push_back(c);
    }
    return out;
}

std::string xmlUnquoteText(std::string_view text)
{
    static constexpr std::string_view quote = "&quot;";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Near the end compare sees only the characters left, which then differ from the longer
        // quote, so nothing is read past the text.
        if (text.compare(i, quote.size(), quote) == 0) {
            out.push_back('"');
            i += quote.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string xmlEscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        // An XML parser turns a raw carriage return into a line feed; as a reference it survives.
        case '\r': out += "&#13;"; break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

std::string xmlUnescapeText(std::string_view text)
{
    static constexpr struct {
        std::string_view name;
        char c;
    } entities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};

    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '&') {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t semicolon = text.find(';', i + 1);
        bool decoded = false;
        // The distance is one more than the length of the body, so up to 9 characters are tried; a
        // stray ampersand with a semicolon far behind it stays plain text.
        if (semicolon != std::string_view::npos && semicolon - i <= 10) {
            const std::string_view body = text.substr(i + 1, semicolon - i - 1);
            for (const auto& entity : entities) {
                // Entity names are case-sensitive: "&LT;" is not decoded.
                if (body == entity.name) {
                    out.push_back(entity.c);
                    decoded = true;
                    break;
                }
            }
            if (!decoded) {
                const int byte = numericReference(body);
                if (byte > 0) {
                    out.push_back(static_cast<char>(byte));
                    decoded = true;
                }
            }
        }
        if (decoded) {
            // Continues behind the semicolon, so decoded text is not decoded again: "&amp;lt;"
            // gives "&lt;".
            i = semicolon + 1;
        } else {
            // Only the ampersand is copied; what follows is scanned afresh and may hold a valid
            // entity.
            out.push_back('&');
            ++i;
        }
    }
    return out;
}

std::string xmlFormatDouble(double value)
{
    // Both special values get fixed spellings, which xmlParseDouble reads back.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // 309 digits before the point at most, the point and six decimals.
    char text[340];
    // With a minus sign the longest text has 1 + 309 + 1 + 6 = 317 characters, so the buffer
    // suffices and the error code needs no check. Six decimals are always written: 0.5 gives
    // "0.500000" and 1e-7 gives "0.000000".
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

bool xmlParseInt32(std::string_view text, std::int32_t& value)
{
    // "2147483648" is one above the largest 32-bit value and fails here, while xmlParseInt64 takes
    // it.
    return parseNumber(text, value);
}

bool xmlParseInt64(std::string_view text, std::int64_t& value)
{
    return parseNumber(text, value);
}

bool xmlParseDouble(std::string_view text, double& value)
{
    return parseNumber(text, value);
}

bool xmlParseBool(std::string_view text, bool& value)
{
    text = trim(text);
    // Only the two words count, in any case; "1" and "0" are refused.
    if (xmlNamesEqual(text, "true")) {
        value = true;
        return true;
    }
    if (xmlNamesEqual(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

bool xmlParseID(std::string_view text, std::int32_t& id)
{
    text = trim(text);
    if (text.size() < 3 || (text[0] != 'I' && text[0] != 'i') || (text[1] != 'D' && text[1] != 'd'))
        return false;
    text.remove_prefix(2);
    // parseNumber would skip a blank or a plus sign, so they are refused first: "ID7" gives 7, but
    // "ID 7" and "ID+7" fail.
    if (text.front() == '+' || xmlIsBlank(static_cast<unsigned char>(text.front())))
        return false;
    return parseNumber(text, id);
}
