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

bool GmlErklaererUtf8(std::string_view s)
{
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    // UTF-16 and UTF-32 begin with a zero byte or a byte-order mark of theirs.
    if (s.empty() || s[0] == '\0' || static_cast<unsigned char>(s[0]) >= 0xFE)
        return false;
    if (s.substr(0, 5) != "<?xml")
        return true;
    const size_t slutt = s.find("?>");
    const std::string_view dekl = s.substr(0, slutt);
    const size_t e = dekl.find("encoding");
    if (e == std::string_view::npos)
        return true;
    const size_t a = dekl.find_first_of("\"'", e);
    if (a == std::string_view::npos)
        return false;
    const size_t b = dekl.find(dekl[a], a + 1);
    std::string navn(dekl.substr(a + 1, b == std::string_view::npos ? 0 : b - a - 1));
    std::transform(navn.begin(), navn.end(), navn.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return navn == "utf-8" || navn == "utf8";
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
