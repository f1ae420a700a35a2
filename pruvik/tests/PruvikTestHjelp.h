#pragma once
// What the library's tests share: fixture files written in 8-bit text, files
// read whole or without CR, and the register as comparable rows.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "PV_Register.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace pvtest {

namespace fs = std::filesystem;

inline void skrivLatin1(const fs::path& p, std::string_view utf8) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << pvgen::latin1(std::string(utf8));
}

inline std::string lesAlt(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string lesUtenCr(const fs::path& p) {
    std::string ut;
    for (char c : lesAlt(p))
        if (c != '\r')
            ut += c;
    return ut;
}

// code, check index, serial number, point, parameter
using Rad = std::tuple<int, int, int, int, std::string>;

inline std::vector<Rad> registrert(std::initializer_list<int> kontroller) {
    std::vector<Rad> ut;
    for (const auto& m : pruvik::qc_registrerteMeldinger())
        if (std::find(kontroller.begin(), kontroller.end(), m.kontroll) != kontroller.end())
            ut.emplace_back(m.kode, m.kontroll, m.serienr, m.punkt, plat::toUtf8(m.tekst));
    std::sort(ut.begin(), ut.end());
    return ut;
}

inline std::vector<Rad> sortert(std::vector<Rad> v) {
    std::sort(v.begin(), v.end());
    return v;
}

inline std::string hode(const char* enhet = "0.01") { return pvgen::hode(enhet); }

// Every text of up to maks characters drawn from tegn, the empty one first,
// each given to f while it stands.
template <class F>
void hverTekst(std::u16string_view tegn, size_t maks, F&& f) {
    std::u16string t;
    auto alle = [&](auto&& selv) -> void {
        f(static_cast<const std::u16string&>(t));
        if (t.size() == maks)
            return;
        for (char16_t c : tegn) {
            t.push_back(c);
            selv(selv);
            t.pop_back();
        }
    };
    alle(alle);
}

} // namespace pvtest
