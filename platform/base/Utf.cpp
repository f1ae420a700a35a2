#include "Utf.h"

#include "UtfInternal.h"

namespace plat {
namespace detail {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isCont(unsigned char c) { return (c & 0xC0) == 0x80; }

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace

Utf8Step decodeUtf8Step(std::string_view text, std::size_t pos, bool surrogates) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1, true};

    std::size_t need;       // continuation bytes
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1; cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2; cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED && !surrogates) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3; cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return {kReplacement, 1, false};
    }

    std::size_t len = 1;
    for (std::size_t k = 0; k < need; ++k) {
        const std::size_t i = pos + len;
        if (i >= text.size())
            return {kReplacement, len, false};
        const unsigned char c = byte(i);
        const bool ok = k == 0 ? (c >= lo && c <= hi) : isCont(c);
        if (!ok)
            return {kReplacement, len, false};
        cp = (cp << 6) | (c & 0x3F);
        ++len;
    }
    return {cp, len, true};
}

std::u16string decodeUtf8(std::string_view text, bool surrogates) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Step s = decodeUtf8Step(text, pos, surrogates);
        appendUtf16(out, s.codePoint);
        pos += s.length;
    }
    return out;
}

std::string encodeUtf8(std::u16string_view text, bool surrogates) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, surrogates ? char32_t(u) : kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

} // namespace detail

std::u16string fromUtf8(std::string_view text) { return detail::decodeUtf8(text, false); }

std::string toUtf8(std::u16string_view text) { return detail::encodeUtf8(text, false); }

} // namespace plat
