/*
 * Cuts a line into words and turns words into numbers, paths and folder names. A TR_Ordleser walks
 * one line from left to right: Ord takes the next word and the Les overloads convert it through
 * the free number functions, all moving the same position. The reader holds only a view, so the
 * caller's text must outlive it and what Rest returns. A word that is no number gives 0, and a
 * whole number out of range gives the nearest limit.
 */
#include "TegneTolk.h"

#include <charconv>
#include <limits>

#include "UT_Tekst.h"

namespace {

bool erSkille(char16_t c)
{
    return c == u',' || c == u';' || UT_ErBlank(c);
}

} // namespace

// Skips at most one comma or semicolon before a word, so a doubled separator marks an empty word:
// "5,,7" gives 5, an empty word and 7, while a trailing comma gives none.
std::optional<std::u16string> TR_Ordleser::Ord()
{
    const size_t n = m_Linje.size();
    while (m_Pos < n && UT_ErBlank(m_Linje[m_Pos]))
        ++m_Pos;
    if (m_Pos < n && (m_Linje[m_Pos] == u',' || m_Linje[m_Pos] == u';')) {
        ++m_Pos;
        while (m_Pos < n && UT_ErBlank(m_Linje[m_Pos]))
            ++m_Pos;
    }
    if (m_Pos >= n)
        return std::nullopt;
    std::u16string ord;
    if (m_Linje[m_Pos] == u'"') {
        const size_t slutt = m_Linje.find(u'"', m_Pos + 1);
        const size_t til = slutt == std::u16string_view::npos ? n : slutt;
        ord.assign(m_Linje.substr(m_Pos + 1, til - m_Pos - 1));
        // An unclosed quote takes the rest of the line. The position then stops at n, not n + 1,
        // because Rest hands it to substr, which throws beyond the length.
        m_Pos = til == n ? n : til + 1;
        return ord;
    }
    const size_t start = m_Pos;
    while (m_Pos < n && !erSkille(m_Linje[m_Pos]))
        ++m_Pos;
    ord.assign(m_Linje.substr(start, m_Pos - start));
    return ord;
}

bool TR_Ordleser::Les(int16_t& verdi)
{
    const auto ord = Ord();
    verdi = ord ? TR_Short(*ord) : 0;
    return ord.has_value();
}

bool TR_Ordleser::Les(int32_t& verdi)
{
    const auto ord = Ord();
    verdi = ord ? TR_Int(*ord) : 0;
    return ord.has_value();
}

bool TR_Ordleser::Les(double& verdi)
{
    const auto ord = Ord();
    verdi = ord ? TR_Desimal(*ord) : 0.0;
    return ord.has_value();
}

std::u16string_view TR_Ordleser::Rest()
{
    while (m_Pos < m_Linje.size() && UT_ErBlank(m_Linje[m_Pos]))
        ++m_Pos;
    return m_Linje.substr(m_Pos);
}

int64_t TR_Heltall(std::u16string_view ord, int64_t min, int64_t max)
{
    size_t i = 0;
    while (i < ord.size() && UT_ErBlank(ord[i]))
        ++i;
    bool negativ = false;
    if (i < ord.size() && (ord[i] == u'+' || ord[i] == u'-')) {
        negativ = ord[i] == u'-';
        ++i;
    }
    uint64_t v = 0;
    bool over = false;
    for (; i < ord.size() && ord[i] >= u'0' && ord[i] <= u'9'; ++i) {
        // The limit leaves room for ten times v plus 9, so the sum cannot wrap; later digits are
        // passed over.
        if (v > (std::numeric_limits<uint64_t>::max() - 9) / 10)
            over = true;
        else
            v = v * 10 + static_cast<uint64_t>(ord[i] - u'0');
    }
    if (negativ) {
        // Negates min + 1 because -min may not fit the type: INT16_MIN gives 32767 + 1 = 32768,
        // and "-40000" is held at -32768.
        if (over || v > static_cast<uint64_t>(-(min + 1)) + 1)
            return min;
        return -static_cast<int64_t>(v);
    }
    if (over || v > static_cast<uint64_t>(max))
        return max;
    return static_cast<int64_t>(v);
}

int16_t TR_Short(std::u16string_view ord)
{
    return static_cast<int16_t>(TR_Heltall(ord, INT16_MIN, INT16_MAX));
}

int32_t TR_Int(std::u16string_view ord)
{
    return static_cast<int32_t>(TR_Heltall(ord, INT32_MIN, INT32_MAX));
}

double TR_Desimal(std::u16string_view ord)
{
    std::string s;
    for (char16_t c : ord) {
        if (c >= 0x80)
            break;
        s.push_back(static_cast<char>(c));
    }
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negativ = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negativ = s[i] == '-';
        ++i;
    }
    double v = 0.0;
    // from_chars accepts no leading plus, hence the sign read by hand above. It ignores the
    // locale, and the fixed format reads "1e3" as 1.
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return 0.0;
    return negativ ? -v : v;
}

std::u16string TR_Store(std::u16string_view ord)
{
    return UT_StoreBokstaverStreng(ord);
}

std::u16string TR_Kutt(std::u16string_view tekst, size_t n)
{
    return std::u16string(tekst.substr(0, n));
}

#include <filesystem>
#include <system_error>

#include "AppVerktoy.h"
#include "UT_Sti.h"

std::u16string TR_FinnFil(std::u16string_view sti)
{
    std::u16string s = ErstattKatalogMakro(sti);
    for (char16_t& c : s)
        if (c == u'\\')
            c = u'/';
    if (s.empty())
        return s;
    return UT_FinnUansettStorrelse(s);
}

std::u16string TR_Katalog(std::u16string_view sti)
{
    const size_t p = sti.find_last_of(u"/\\");
    if (p == std::u16string_view::npos)
        return {};
    // Keeps the separator, so a file name can be appended directly: "a\b.bmp" gives "a/".
    std::u16string k(sti.substr(0, p + 1));
    for (char16_t& c : k)
        if (c == u'\\')
            c = u'/';
    return k;
}

bool TR_HarKatalog(std::u16string_view sti)
{
    return sti.find_first_of(u"/\\") != std::u16string_view::npos;
}
