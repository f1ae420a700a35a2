#pragma once
// The address of the loopback map server the fixture started ("" when it
// did not: the cases that need it skip).
#include <filesystem>
#include <fstream>
#include <string>

#include "Utf.h"

inline std::u16string WebTestAdresse()
{
    std::ifstream f(std::filesystem::path(KOVLA_WEBTJENER) / "port");
    int port = 0;
    f >> port;
    return port > 0 ? u"http://127.0.0.1:" + plat::fromUtf8(std::to_string(port)) : std::u16string();
}

// Skips a case when the fixture's server is not there; else adresse holds
// its address.
#define WEB_KREV_TJENER()                                                                                    \
    const std::u16string adresse = WebTestAdresse();                                                         \
    if (adresse.empty())                                                                                     \
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi): " KOVLA_WEBTJENER;
