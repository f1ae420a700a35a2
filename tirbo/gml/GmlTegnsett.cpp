/*
 * Finds out which character set a GML document is in and converts text between that set and UTF-8
 * while keeping byte positions usable. GmlErklartTegnsett reads the set from the leading bytes and
 * the XML declaration, and its answer steers the other functions. On the way out, GmlTilTegnsett
 * writes the text, GmlTegnsettLengde counts the bytes that would take, and GmlTilTegnsettSteder
 * moves offsets by those counts, so the three must agree on the size of each character. On the way
 * in, GmlFraTegnsett gives UTF-8 with a table back to the source bytes.
 */
#include "GmlTegnsett.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The length of the well-formed UTF-8 sequence at p (1 for ASCII), 0 when
// there is none.
size_t sekvens(const unsigned char* p, size_t n)
{
    // The first byte is read unchecked, so n must be at least 1.
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    size_t l = 0;
    unsigned char min = 0x80, maks = 0xBF;
    // 0xC0 and 0xC1 could only begin an overlong form of an ASCII character, so they are refused
    // with the other impossible lead bytes.
    if (b >= 0xC2 && b <= 0xDF) {
        l = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        l = 3;
        // The narrowed range of the second byte shuts out overlong forms after 0xE0 and the
        // surrogates U+D800 to U+DFFF after 0xED.
        if (b == 0xE0)
            min = 0xA0;
        else if (b == 0xED)
            maks = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        l = 4;
        // After 0xF0 the limit again stops overlong forms; after 0xF4 it stops values above
        // U+10FFFF.
        if (b == 0xF0)
            min = 0x90;
        else if (b == 0xF4)
            maks = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the text is refused without
    // reading past it.
    if (n < l || p[1] < min || p[1] > maks)
        return 0;
    for (size_t i = 2; i < l; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return l;
}

} // namespace

namespace {

// windows-1252's bytes 0x80 to 0x9F (0: none there).
constexpr char16_t CP1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool utf16(GmlTegnsettArt art)
{
    return art == GmlTegnsettArt::Utf16le || art == GmlTegnsettArt::Utf16be;
}

// The byte of a character in a set of a byte a character; -1 when the set
// lacks it.
int enByte(uint32_t c, GmlTegnsettArt art)
{
    // ASCII is the same in each one-byte set; for the Ascii set anything above it falls through to
    // -1.
    if (c < 0x80)
        return static_cast<int>(c);
    if (art == GmlTegnsettArt::Latin1)
        return c <= 0xFF ? static_cast<int>(c) : -1;
    if (art == GmlTegnsettArt::Windows1252) {
        if (c >= 0xA0 && c <= 0xFF)
            return static_cast<int>(c);
        // The table is searched backwards from character to byte: U+20AC is at index 0 and gives
        // 0x80. U+0080 to U+009F are not found and give -1.
        for (int i = 0; i < 32; ++i)
            if (CP1252[i] != 0 && CP1252[i] == c)
                return 0x80 + i;
    }
    return -1;
}

// The characters of UTF-8 text, one at a time: false at its end; a byte
// that is no UTF-8 gives c 0xFFFFFFFF.
bool nesteTegn(std::string_view s, size_t& i, uint32_t& c)
{
    if (i >= s.size())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t l = sekvens(p + i, s.size() - i);
    c = p[i];
    if (l == 0) {
        // A bad byte is stepped over singly, so a caller's loop always moves on and can pick up
        // again at the next character.
        c = 0xFFFFFFFFu;
        ++i;
        return true;
    }
    // The lead byte gives its low bits and each following byte six more: E2 82 AC becomes 0x2000 |
    // 0x80 | 0x2C = U+20AC.
    if (l == 2)
        c = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
    else if (l == 3)
        c = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
    else if (l == 4)
        c = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
    i += l;
    return true;
}

void enhet(std::string& ut, uint32_t u, bool be)
{
    // One 16-bit unit, so u must be below 0x10000; larger characters have to be split into
    // surrogates by the caller.
    const char a = static_cast<char>(u & 0xFF), b = static_cast<char>(u >> 8);
    ut += be ? b : a;
    ut += be ? a : b;
}

void utf8(std::string& ut, uint32_t c)
{
    if (c < 0x80) {
        ut += static_cast<char>(c);
    } else if (c < 0x800) {
        ut += static_cast<char>(0xC0 | (c >> 6));
        ut += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        ut += static_cast<char>(0xE0 | (c >> 12));
        ut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ut += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        ut += static_cast<char>(0xF0 | (c >> 18));
        ut += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        ut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ut += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The start of a UTF-16 document as ASCII (its units below 0x80, each as
// its byte), the byte-order mark left out.
std::string somAscii(std::string_view s, bool be)
{
    std::string a;
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const unsigned char x = static_cast<unsigned char>(s[i]), y = static_cast<unsigned char>(s[i + 1]);
        const unsigned u = be ? (x << 8 | y) : (y << 8 | x);
        if (u == 0xFEFF && i == 0)
            continue;
        // The "?" holds the place of a character that cannot be part of a known encoding name.
        a += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return a;
}

// The declared encoding's name, in small letters; empty when none.
std::string erklartNavn(std::string_view s)
{
    if (s.substr(0, 5) != "<?xml")
        return {};
    // The search stays within the declaration, so the word "encoding" further into the document is
    // not taken for it.
    const std::string_view dekl = s.substr(0, s.find("?>"));
    const size_t e = dekl.find("encoding");
    if (e == std::string_view::npos)
        return {};
    const size_t a = dekl.find_first_of("\"'", e);
    // An encoding without a quoted value gives "?", which matches no known set; an empty name
    // would have passed for an undeclared one.
    if (a == std::string_view::npos)
        return "?";
    const size_t b = dekl.find(dekl[a], a + 1);
    std::string navn(dekl.substr(a + 1, b == std::string_view::npos ? 0 : b - a - 1));
    std::transform(navn.begin(), navn.end(), navn.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return navn;
}

} // namespace

std::optional<GmlTegnsettArt> GmlErklartTegnsett(std::string_view s)
{
    // UTF-16: its byte-order mark, or "<?" in units of two bytes.
    const bool le = s.substr(0, 2) == "\xFF\xFE" || s.substr(0, 4) == std::string_view("<\0?\0", 4);
    // The explicit length keeps the zero bytes, where a plain literal would stop at the first.
    const bool be = s.substr(0, 2) == "\xFE\xFF" || s.substr(0, 4) == std::string_view("\0<\0?", 4);
    if (le || be) {
        // UTF-32 begins with the UTF-16 mark of its byte order and two zeros.
        if (s.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4))
            return std::nullopt;
        const std::string navn = erklartNavn(somAscii(s, be));
        // The declared name must fit the byte order found: "utf-16be" in little-endian text gives
        // no set.
        if (navn.empty() || navn == "utf-16" || navn == (be ? "utf-16be" : "utf-16le") || navn == "ucs-2")
            return be ? GmlTegnsettArt::Utf16be : GmlTegnsettArt::Utf16le;
        return std::nullopt;
    }
    const bool bom = s.substr(0, 3) == "\xEF\xBB\xBF";
    // The mark has to go before erklartNavn, which looks for "<?xml" at the very start.
    if (bom)
        s.remove_prefix(3);
    // UTF-32 begins with a zero byte or a byte-order mark of its own.
    if (s.empty() || s[0] == '\0' || static_cast<unsigned char>(s[0]) >= 0xFE)
        return std::nullopt;
    const std::string navn = erklartNavn(s);
    if (navn.empty() || navn == "utf-8" || navn == "utf8")
        return GmlTegnsettArt::Utf8;
    // A mark says UTF-8 whatever the declaration says.
    if (bom)
        return std::nullopt;
    for (const char* n : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "iso-ir-100", "cp819"})
        if (navn == n)
            return GmlTegnsettArt::Latin1;
    for (const char* n : {"windows-1252", "cp1252", "x-cp1252"})
        if (navn == n)
            return GmlTegnsettArt::Windows1252;
    for (const char* n : {"us-ascii", "ascii", "iso646-us"})
        if (navn == n)
            return GmlTegnsettArt::Ascii;
    // An unknown name gives no value, which callers can tell from an undeclared set, taken as
    // UTF-8 above.
    return std::nullopt;
}

bool GmlErklaererUtf8(std::string_view s)
{
    // An optional without a value compares unequal, so an unknown set gives false.
    return GmlErklartTegnsett(s) == GmlTegnsettArt::Utf8;
}

std::string_view GmlTegnsettNavn(GmlTegnsettArt art)
{
    switch (art) {
    case GmlTegnsettArt::Latin1: return "iso-8859-1";
    case GmlTegnsettArt::Ascii: return "us-ascii";
    case GmlTegnsettArt::Windows1252: return "windows-1252";
    case GmlTegnsettArt::Utf16le: return "utf-16le";
    case GmlTegnsettArt::Utf16be: return "utf-16be";
    default: return "utf-8";
    }
}

std::string_view GmlTegnsettBom(GmlTegnsettArt art)
{
    switch (art) {
    case GmlTegnsettArt::Utf16le: return "\xFF\xFE";
    case GmlTegnsettArt::Utf16be: return "\xFE\xFF";
    default: return "\xEF\xBB\xBF";
    }
}

bool GmlTilTegnsett(std::string_view s, GmlTegnsettArt art, std::string& ut)
{
    // Output is added after what ut already holds. When the function returns false, the part
    // converted so far remains there.
    if (art == GmlTegnsettArt::Utf8) {
        ut.append(s);
        return true;
    }
    const bool be = art == GmlTegnsettArt::Utf16be;
    bool iMarkup = false;
    uint32_t c = 0;
    for (size_t i = 0; nesteTegn(s, i, c);) {
        // Not UTF-8: the writer gives none such.
        if (c == 0xFFFFFFFFu)
            return false;
        if (c == '<')
            iMarkup = true;
        else if (c == '>')
            iMarkup = false;
        if (utf16(art)) {
            // Characters above U+FFFF take two units: U+1F600 less 0x10000 is 0xF600, giving
            // 0xD83D and 0xDE00.
            if (c >= 0x10000) {
                enhet(ut, 0xD800 + ((c - 0x10000) >> 10), be);
                enhet(ut, 0xDC00 + ((c - 0x10000) & 0x3FF), be);
            } else {
                enhet(ut, c, be);
            }
            continue;
        }
        const int b = enByte(c, art);
        if (b >= 0) {
            // In running text a character the set lacks becomes a numeric reference, so U+0141 in
            // Latin-1 is written "&#321;". Between "<" and ">" the conversion fails instead, since
            // a name cannot hold a reference.
            ut += static_cast<char>(b);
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

std::string_view GmlNavnUtenforTegnsett(std::string_view t, GmlTegnsettArt art)
{
    for (size_t i = t.find('<'); i != std::string_view::npos; i = t.find('<', i + 1)) {
        size_t b = i + 1;
        while (b < t.size() && std::string_view(" \t\r\n>/=").find(t[b]) == std::string_view::npos)
            ++b;
        std::string s;
        // The piece includes its "<" so that GmlTilTegnsett sees markup and fails on a missing
        // character rather than writing a reference. An end tag stops at "/" and gives no name to
        // test.
        if (!GmlTilTegnsett(t.substr(i, b - i), art, s))
            return t.substr(i + 1, b - i - 1);
    }
    return "?";
}

size_t GmlTegnsettLengde(std::string_view s, GmlTegnsettArt art)
{
    if (art == GmlTegnsettArt::Utf8)
        return s.size();
    size_t n = 0;
    uint32_t c = 0;
    for (size_t i = 0; nesteTegn(s, i, c);) {
        // Four bytes for a surrogate pair, else two. In the one-byte sets a reference costs its
        // digits and the three characters "&#;": six for U+0141. Text that GmlTilTegnsett refuses
        // is still counted.
        if (utf16(art))
            n += c >= 0x10000 && c != 0xFFFFFFFFu ? 4 : 2;
        else
            n += enByte(c, art) >= 0 ? 1 : 3 + std::to_string(c).size();
    }
    return n;
}

void GmlTilTegnsettSteder(std::string_view utf8, GmlTegnsettArt art, const std::vector<int64_t*>& steder)
{
    if (art == GmlTegnsettArt::Utf8 || steder.empty())
        return;
    std::vector<int64_t*> s = steder;
    // Sorted by offset, the places can be served in one pass that measures each stretch of text
    // once. The pointers are sorted, not the caller's list.
    std::sort(s.begin(), s.end(), [](const int64_t* a, const int64_t* b) { return *a < *b; });
    size_t fra = 0;
    int64_t lengde = 0;
    for (int64_t* p : s) {
        // Offsets below zero count as 0 and those past the end as the end. In "aøb" as Latin-1,
        // the UTF-8 offsets 3 and 4 become 2 and 3.
        const size_t til = std::min(static_cast<size_t>(std::max<int64_t>(*p, 0)), utf8.size());
        if (til > fra)
            lengde += static_cast<int64_t>(GmlTegnsettLengde(utf8.substr(fra, til - fra), art));
        fra = std::max(fra, til);
        *p = lengde;
    }
}

size_t GmlTegnsettVisning::Visning(size_t i) const
{
    // kilde never decreases, so a binary search finds the first UTF-8 byte that comes from source
    // byte i or later. For Latin-1 "aøb" it is 0, 1, 1, 2, 3, and source byte 2 gives 3.
    return static_cast<size_t>(std::lower_bound(kilde.begin(), kilde.end(), i) - kilde.begin());
}

bool GmlFraTegnsett(std::string_view b, GmlTegnsettArt art, GmlTegnsettVisning& ut)
{
    ut.utf8.clear();
    ut.kilde.clear();
    ut.utf8.reserve(b.size() + b.size() / 8);
    ut.kilde.reserve(b.size() + b.size() / 8 + 1);
    auto tegn = [&](uint32_t c, size_t fra) {
        const size_t foer = ut.utf8.size();
        utf8(ut.utf8, c);
        // Each UTF-8 byte of a character gets the offset where that character began in the source,
        // which keeps kilde in step with utf8.
        ut.kilde.insert(ut.kilde.end(), ut.utf8.size() - foer, static_cast<uint32_t>(fra));
    };
    if (utf16(art)) {
        if (b.size() % 2 != 0)
            return false;
        const bool be = art == GmlTegnsettArt::Utf16be;
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        auto enhetVed = [&](size_t i) -> uint32_t { return be ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]); };
        for (size_t i = 0; i < b.size();) {
            const uint32_t u = enhetVed(i);
            // A high surrogate needs a low one right after it. With no room left for one, it drops
            // to the test below, which refuses any lone surrogate.
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
                const uint32_t v = enhetVed(i + 2);
                if (v < 0xDC00 || v > 0xDFFF)
                    return false;
                tegn(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), i);
                i += 4;
                continue;
            }
            if (u >= 0xD800 && u <= 0xDFFF)
                return false;
            tegn(u, i);
            i += 2;
        }
    } else if (art == GmlTegnsettArt::Utf8) {
        uint32_t c = 0;
        // nesteTegn moves i past the character, so fra remembers where it began.
        for (size_t i = 0, fra = 0; nesteTegn(b, i, c); fra = i) {
            if (c == 0xFFFFFFFFu)
                return false;
            tegn(c, fra);
        }
    } else {
        for (size_t i = 0; i < b.size(); ++i) {
            const unsigned char x = static_cast<unsigned char>(b[i]);
            // A byte with no entry in the table keeps its own value as the character, as Latin-1
            // bytes do.
            const char16_t w = art == GmlTegnsettArt::Windows1252 && x >= 0x80 && x < 0xA0 ? CP1252[x - 0x80] : 0;
            tegn(w ? w : x, i);
        }
    }
    // One more entry, for the end of the text, lets Visning map the source's length to the UTF-8
    // length.
    ut.kilde.push_back(static_cast<uint32_t>(b.size()));
    return true;
}

std::optional<GmlUtf8Feil> GmlFinnUtf8Feil(std::string_view dokument)
{
    // The first 512 bytes are enough for the declaration. A document in another set gives no
    // value, just as a well-formed one does.
    if (!GmlErklaererUtf8(dokument.substr(0, 512)))
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(dokument.data());
    const size_t n = dokument.size();
    // The mark is not counted as a column, but the offset reported still counts from the start of
    // the document.
    size_t i = dokument.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    int64_t linje = 1, kolonne = 1;
    while (i < n) {
        const size_t l = sekvens(p + i, n - i);
        if (l == 0)
            return GmlUtf8Feil{p[i], linje, kolonne, i};
        // LF, CR and CR LF each count as one line break: the CR of a pair changes nothing and its
        // LF moves the line.
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= n || p[i + 1] != '\n'))) {
            ++linje;
            kolonne = 1;
        } else if (p[i] != '\r') {
            // Columns count characters, not bytes, so "ø" moves the column by one.
            ++kolonne;
        }
        i += l;
    }
    return std::nullopt;
}
