/*
 * Works out the geoid file name from "rvtrfnor.ini". It scans for the "[Geoide" line, takes
 * FileName and FilePath from the two lines below it, and joins them into one path. Whatever goes
 * wrong, the answer still holds a name, the default built by `standard`, and the status tells the
 * cause. Whether the geoid file itself exists is not tested here.
 */
#include "RvtrfIni.h"

#include <algorithm>
#include <fstream>

#include "Tekst.h"

namespace rvt {

namespace {

// Longer lines are cut here; a usable name is far shorter.
constexpr std::size_t kLinjeBredde = 1024;
// Section marks and keys are looked for from these columns.
constexpr std::size_t kSokeKolonner = 70;

std::string standard(const std::filesystem::path& mappe, std::size_t maksLengde)
{
    const std::string navn = (mappe / "RVVREF96.BIN").string();
    return navn.size() <= maksLengde ? navn : std::string("RVVREF96.BIN");
}

bool lesLinje(std::istream& in, std::string& linje)
{
    if (!std::getline(in, linje))
        return false;
    if (!linje.empty() && linje.back() == '\r')
        linje.pop_back();
    if (linje.size() > kLinjeBredde)
        linje.resize(kLinjeBredde);
    return true;
}

bool blank(std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; }); }

} // namespace

RvtrfIni lesRvtrfIni(const std::filesystem::path& mappe, std::size_t maksLengde)
{
    RvtrfIni svar;
    std::ifstream in(finnDatafil((mappe / "rvtrfnor.ini").string()), std::ios::binary);
    if (!in) {
        svar.geoide = standard(mappe, maksLengde);
        svar.status = 5;
        return svar;
    }

    std::string linje;
    bool seksjon = false;
    while (!seksjon && lesLinje(in, linje)) {
        const std::size_t pos = linje.find("[Geoide");
        seksjon = pos != std::string::npos && pos < kSokeKolonner;
    }
    std::string filNavn, filSti;
    // Only the two lines directly below the section mark are read, in either order; a blank line
    // between them uses up one of the two.
    for (int n = 0; seksjon && n < 2 && lesLinje(in, linje); ++n) {
        // In "FilePath=/geo" the key matches at k = 0 and the value starts at column 9; indented
        // by two, it starts at 11.
        for (std::size_t k = 0; k < kSokeKolonner && k < linje.size(); ++k) {
            // The one column after the key is skipped whatever it holds.
            const std::string verdi = k + 9 < linje.size() ? linje.substr(k + 9) : std::string();
            if (linje.compare(k, 8, "FileName") == 0) {
                filNavn = verdi;
                break;
            }
            if (linje.compare(k, 8, "FilePath") == 0) {
                filSti = verdi;
                break;
            }
        }
    }
    // An empty string counts as blank, so a missing section, a missing key and an empty value all
    // end here. `sti.back()` below relies on that.
    if (blank(filNavn) || blank(filSti)) {
        svar.geoide = standard(mappe, maksLengde);
        svar.status = 1;
        return svar;
    }

    std::string sti(utenHaleblanke(filSti));
    std::replace(sti.begin(), sti.end(), '\\', '/');
    if (sti.back() != '/')
        sti += '/';
    std::string navn = sti + std::string(utenHaleblanke(filNavn));
    std::replace(navn.begin(), navn.end(), '\\', '/');
    // With folder "/opt/rv", path "data\geo" and name "G.BIN" the result is
    // "/opt/rv/data/geo/G.BIN". The length is tested afterwards because the folder counts too.
    if (std::filesystem::path(navn).is_relative() && !mappe.empty())
        navn = (mappe / navn).string();
    if (navn.size() > maksLengde) {
        svar.geoide = standard(mappe, maksLengde);
        svar.status = 1;
        return svar;
    }
    svar.geoide = navn;
    return svar;
}

} // namespace rvt
