#include "Tekst.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace dunsel {

std::string latin1(std::string_view utf8)
{
    std::string ut;
    ut.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ut.push_back(static_cast<char>(c));
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const unsigned kode = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
            ut.push_back(kode < 0x100 ? static_cast<char>(kode) : '?');
        } else {
            ut.push_back('?');
        }
    }
    return ut;
}

void skrivKuttet(char* ut, std::string_view tekst, int32_t storrelse)
{
    if (ut == nullptr || storrelse < 1)
        return;
    const std::size_t n = std::min(tekst.size(), static_cast<std::size_t>(storrelse - 1));
    std::memcpy(ut, tekst.data(), n);
    ut[n] = '\0';
}

void skrivMedStjerne(char* ut, std::string_view tekst, int32_t storrelse)
{
    if (ut == nullptr || storrelse < 1)
        return;
    const auto plass = static_cast<std::size_t>(storrelse - 1);
    skrivKuttet(ut, tekst, storrelse);
    if (tekst.size() > plass && plass > 0)
        ut[plass - 1] = '*';
}

int64_t sifferVerdi(std::string_view tekst)
{
    if (tekst.empty() || tekst.size() > 18)
        return -1;
    int64_t verdi = 0;
    const auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), verdi);
    if (r.ec != std::errc{} || r.ptr != tekst.data() + tekst.size() || tekst.front() == '-' || tekst.front() == '+')
        return -1;
    return verdi;
}

std::string medNuller(int64_t verdi, int bredde)
{
    char tall[24];
    const auto r = std::to_chars(tall, tall + sizeof tall, verdi < 0 ? -verdi : verdi);
    std::string sifre(tall, r.ptr);
    if (static_cast<int>(sifre.size()) < bredde)
        sifre.insert(0, static_cast<std::size_t>(bredde) - sifre.size(), '0');
    return verdi < 0 ? "-" + sifre : sifre;
}

} // namespace dunsel
