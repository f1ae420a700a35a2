/*
 * Helpers for text fields padded with blanks: they trim, measure, clear a trailing carriage return
 * and split into words.
 */
#include "PunktTekst.h"

namespace rvt {

namespace {

bool skille(char c) { return c == ' ' || c == '\t'; }

} // namespace

// Only spaces are trimmed; tabs stay. The result is a view into the caller's text and lives no
// longer than that.
std::string_view trimmet(std::string_view tekst)
{
    const std::size_t forst = tekst.find_first_not_of(' ');
    if (forst == std::string_view::npos)
        return {};
    const std::size_t sist = tekst.find_last_not_of(' ');
    return tekst.substr(forst, sist - forst + 1);
}

int32_t TekstLengde(std::string_view tekst) { return static_cast<int32_t>(trimmet(tekst).size()); }

// Looks only at the last character that is not a space, so "AB\r  " becomes "AB" and three spaces,
// with the length unchanged.
void FjernCR(std::span<char> tekst)
{
    for (std::size_t i = tekst.size(); i > 0; --i) {
        if (tekst[i - 1] == ' ')
            continue;
        if (tekst[i - 1] == '\r')
            tekst[i - 1] = ' ';
        return;
    }
}

// The return value counts every word, even those for which ord has no room, so it can exceed
// ord.size(). Elements beyond the count keep their old content.
int32_t DelOrd(std::string_view tekst, std::span<std::string> ord, std::size_t feltLengde)
{
    const std::size_t sist = tekst.find_last_not_of(' ');
    if (sist == std::string_view::npos)
        return 0;
    tekst = tekst.substr(0, sist + 1);
    int32_t antall = 0;
    std::size_t i = 0;
    while (i < tekst.size()) {
        while (i < tekst.size() && skille(tekst[i]))
            ++i;
        if (i >= tekst.size())
            break;
        const std::size_t start = i;
        while (i < tekst.size() && !skille(tekst[i]))
            ++i;
        if (static_cast<std::size_t>(antall) < ord.size()) {
            std::string& felt = ord[static_cast<std::size_t>(antall)];
            // Each field gets exactly feltLengde characters: with 4, "OSLOVEST" is cut to "OSLO"
            // and "AB" is padded with two spaces.
            felt.assign(tekst.substr(start, std::min(i - start, feltLengde)));
            felt.resize(feltLengde, ' ');
        }
        ++antall;
    }
    return antall;
}

} // namespace rvt
