#include "GmlTegnsett.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The length of the well-formed UTF-8 sequence at p (1 for ASCII), 0 when
// there is none.
size_t sekvens(const unsigned char* p, size_t n)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    size_t l = 0;
    unsigned char min = 0x80, maks = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        l = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        l = 3;
        if (b == 0xE0)
            min = 0xA0;
        else if (b == 0xED)
            maks = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        l = 4;
        if (b == 0xF0)
            min = 0x90;
        else if (b == 0xF4)
            maks = 0x8F;
    } else {
        return 0;
    }
    if (n < l || p[1] < min || p[1] > maks)
        return 0;
    for (size_t i = 2; i < l; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return l;
}

} // namespace

std::optional<GmlTegnsettArt> GmlErklartTegnsett(std::string_view s)
{
    const bool bom = s.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom)
        s.remove_prefix(3);
    // UTF-16 and UTF-32 begin with a zero byte or a byte-order mark of theirs.
    if (s.empty() || s[0] == '\0' || static_cast<unsigned char>(s[0]) >= 0xFE)
        return std::nullopt;
    if (s.substr(0, 5) != "<?xml")
        return GmlTegnsettArt::Utf8;
    const size_t slutt = s.find("?>");
    const std::string_view dekl = s.substr(0, slutt);
    const size_t e = dekl.find("encoding");
    if (e == std::string_view::npos)
        return GmlTegnsettArt::Utf8;
    const size_t a = dekl.find_first_of("\"'", e);
    if (a == std::string_view::npos)
        return std::nullopt;
    const size_t b = dekl.find(dekl[a], a + 1);
    std::string navn(dekl.substr(a + 1, b == std::string_view::npos ? 0 : b - a - 1));
    std::transform(navn.begin(), navn.end(), navn.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (navn == "utf-8" || navn == "utf8")
        return GmlTegnsettArt::Utf8;
    // A mark says UTF-8 whatever the declaration says.
    if (bom)
        return std::nullopt;
    for (const char* n : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "iso-ir-100", "cp819"})
        if (navn == n)
            return GmlTegnsettArt::Latin1;
    for (const char* n : {"us-ascii", "ascii", "iso646-us"})
        if (navn == n)
            return GmlTegnsettArt::Ascii;
    return std::nullopt;
}

bool GmlErklaererUtf8(std::string_view s)
{
    return GmlErklartTegnsett(s) == GmlTegnsettArt::Utf8;
}

std::string_view GmlTegnsettNavn(GmlTegnsettArt art)
{
    switch (art) {
    case GmlTegnsettArt::Latin1: return "iso-8859-1";
    case GmlTegnsettArt::Ascii: return "us-ascii";
    default: return "utf-8";
    }
}

bool GmlTilTegnsett(std::string_view s, GmlTegnsettArt art, std::string& ut)
{
    if (art == GmlTegnsettArt::Utf8) {
        ut.append(s);
        return true;
    }
    const uint32_t grense = art == GmlTegnsettArt::Latin1 ? 0xFF : 0x7F;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    bool iMarkup = false;
    for (size_t i = 0; i < s.size();) {
        const size_t l = sekvens(p + i, s.size() - i);
        uint32_t c = p[i];
        if (l == 0) {
            // Not UTF-8: the writer gives none such.
            return false;
        }
        if (l == 2)
            c = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
        else if (l == 3)
            c = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
        else if (l == 4)
            c = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
        i += l;
        if (c == '<')
            iMarkup = true;
        else if (c == '>')
            iMarkup = false;
        if (c <= grense) {
            ut += static_cast<char>(c);
        } else if (iMarkup) {
            return false;
        } else {
            ut += "&#";
            ut += std::to_string(c);
            ut += ';';
        }
    }
    return true;
}

std::optional<GmlUtf8Feil> GmlFinnUtf8Feil(std::string_view dokument)
{
    if (!GmlErklaererUtf8(dokument.substr(0, 512)))
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(dokument.data());
    const size_t n = dokument.size();
    size_t i = dokument.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    int64_t linje = 1, kolonne = 1;
    while (i < n) {
        const size_t l = sekvens(p + i, n - i);
        if (l == 0)
            return GmlUtf8Feil{p[i], linje, kolonne, i};
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= n || p[i + 1] != '\n'))) {
            ++linje;
            kolonne = 1;
        } else if (p[i] != '\r') {
            ++kolonne;
        }
        i += l;
    }
    return std::nullopt;
}
