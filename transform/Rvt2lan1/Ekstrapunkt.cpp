/*
 * Reads a text file of points known in both UTM and NGO1948 axis coordinates and turns each row
 * into an NGO1948 position in degrees plus its shift to EUREF89. EkstrapktOn stores the file name
 * and mode in the shared state, then LesEkstrapkt opens that stored name, takes zone, axis and
 * column order from the header and fills t.ekstra.rader. Clearing t.felles.bygget makes the next
 * transformation in FellesPunkt.cpp rebuild its working set, which is when the rows take effect.
 */
#include "Ekstrapunkt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>

#include "FriFormat.h"
#include "Konstanter.h"
#include "PunktTekst.h"
#include "Tekst.h"
#include "Tilstand.h"
#include "TmComplex.h"

namespace rvt {

namespace {

constexpr double kOslo = 10.72291666667;
constexpr std::size_t kSokeKolonner = 70;

// Column orders of the data records.
enum class Orden { PNE, NEP, NE };

// A line of the file as a record of 95 characters.
bool lesPost(std::istream& inn, std::string& post)
{
    if (!std::getline(inn, post))
        return false;
    // The header is addressed by column, so a short line is padded and a long one cut to a fixed
    // width.
    post.resize(kPunktPost, ' ');
    FjernCR(post);
    return true;
}

bool par(const std::string& post, std::size_t i, char a, char b)
{
    return i + 1 < post.size() && std::toupper(static_cast<unsigned char>(post[i])) == a &&
           std::toupper(static_cast<unsigned char>(post[i + 1])) == b;
}

// Digits as a formatted integer reads them: blanks are ignored.
bool heltall(std::string_view tekst, int32_t& verdi)
{
    std::string s;
    for (char c : tekst)
        if (c != ' ')
            s += c;
    // An all-blank field reads as zero, which lesHode's range tests then refuse for zone and axis
    // alike.
    if (s.empty()) {
        verdi = 0;
        return true;
    }
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size())
        return false;
    int32_t v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        v = v * 10 + (s[i] - '0');
    }
    verdi = s[0] == '-' ? -v : v;
    return true;
}

struct Hode {
    int32_t sone = 0, akse = 0;
    Orden orden = Orden::NE;
};

int32_t lesHode(const std::string& post, Hode& h)
{
    std::size_t s = std::string::npos, a = std::string::npos;
    for (std::size_t i = 0; i < kSokeKolonner && s == std::string::npos; ++i)
        if (par(post, i, 'S', 'O'))
            s = i;
    // When SO was not found, s + 1 wraps to 0, and the test against npos keeps the loop from
    // running.
    for (std::size_t i = s + 1; s != std::string::npos && i < kSokeKolonner && a == std::string::npos; ++i)
        if (par(post, i, 'A', 'K'))
            a = i;
    if (s == std::string::npos || a == std::string::npos)
        return kEkstraFormat;
    // The digits begin five columns after the first letter: in "SONE 32" the S is at 0 and the
    // digits at 5 and 6.
    if (!heltall(std::string_view(post).substr(s + 5, 2), h.sone) || h.sone < 30 || h.sone > 36 ||
        !heltall(std::string_view(post).substr(a + 5, 1), h.akse) || h.akse < 1 || h.akse > 8)
        return kEkstraSoneAkse;
    const std::string_view tekst = trimmet(post);
    auto slutter = [&](std::string_view hale) {
        return tekst.size() >= hale.size() && tekst.substr(tekst.size() - hale.size()) == hale;
    };
    // "P,N,E" also ends in "N,E", so the plain pair is tested last.
    if (slutter("P,N,E"))
        h.orden = Orden::PNE;
    else if (slutter("N,E,P"))
        h.orden = Orden::NEP;
    else if (slutter("N,E"))
        h.orden = Orden::NE;
    else
        return kEkstraFormat;
    return 0;
}

} // namespace

int16_t EkstrapktOn(Rvt2lan1Tilstand& t, std::string_view navn, int16_t lengde, int16_t modus)
{
    // The reset comes before the checks, so a refused name or mode leaves the extra points
    // switched off.
    t.felles.modus = kBareFil;
    t.felles.bygget = false;
    if (lengde >= static_cast<int16_t>(kNavnBredde))
        return 1;
    if (modus < kBareFil || modus > kBareEkstra)
        return kEkstraModus;
    const std::string tekst = lengde < 1 ? std::string() : std::string(navn.substr(0, static_cast<std::size_t>(lengde)));
    skrivBlankfylt(t.ekstra.navn.data(), t.ekstra.navn.size(), tekst);
    const std::filesystem::path fil = finnDatafil(tekst);
    std::error_code ec;
    if (fil.empty() || !std::filesystem::is_regular_file(fil, ec) || !std::ifstream(fil).is_open()) {
        skrivBlankfylt(t.ekstra.navn.data(), t.ekstra.navn.size(), {});
        return 5;
    }
    t.felles.modus = modus;
    return static_cast<int16_t>(LesEkstrapkt(t));
}

void EkstrapktOff(Rvt2lan1Tilstand& t)
{
    // The rows stay in memory; this mode keeps bygg from adding them.
    t.felles.modus = kBareFil;
    t.felles.bygget = false;
    skrivBlankfylt(t.ekstra.navn.data(), t.ekstra.navn.size(), {});
}

int32_t LesEkstrapkt(Rvt2lan1Tilstand& t)
{
    std::vector<FpPunkt>& rader = t.ekstra.rader;
    rader.clear();
    if (t.felles.modus == kBareFil)
        return 0;
    // Binary mode leaves the 0x1A end mark and the carriage returns in the data, where the code
    // handles them itself.
    std::ifstream inn(finnDatafil(utenHaleblanke({t.ekstra.navn.data(), t.ekstra.navn.size()})), std::ios::binary);
    if (!inn)
        return kEkstraApnes;
    std::string post;
    if (!lesPost(inn, post))
        return kEkstraTom;
    Hode hode;
    if (const int32_t status = lesHode(post, hode))
        return status;

    std::array<char, 8> navn;
    navn.fill(' ');
    std::string ord[5];
    while (lesPost(inn, post)) {
        const std::string_view tekst = trimmet(post);
        if (!tekst.empty() && tekst.back() == '\x1a')
            break;
        if (tekst.size() <= 1 || post[0] == ' ' || post[0] == '\t')
            continue;
        for (std::string& o : ord)
            o.assign(15, ' ');
        DelOrd(post, ord, 15);
        const int forste = hode.orden == Orden::PNE ? 1 : 0;
        double v[4];
        if (!lesFriTall(ord[forste], v[0]))
            return kEkstraFormat;
        // Tested before the other three numbers are read, so a closing row need not hold them.
        if (std::fabs(v[0]) < kPunktSlutt)
            break;
        for (int i = 1; i < 4; ++i)
            if (!lesFriTall(ord[forste + i], v[i]))
                return kEkstraFormat;
        double latE = 0, dlonE = 0, latN = 0, dlonN = 0;
        if (const int32_t status = TmComplex(kEurefUtm, 2, v[0], v[1], latE, dlonE))
            return status;
        if (const int32_t status = TmComplex(kNgoAkse, 2, v[2], v[3], latN, dlonN))
            return status;
        if (rader.size() >= kMaksEkstraPunkter)
            return kEkstraFull;
        if (hode.orden == Orden::PNE)
            std::copy_n(ord[0].begin(), 8, navn.begin());
        else if (hode.orden == Orden::NEP)
            std::copy_n(ord[4].begin(), 8, navn.begin());
        FpPunkt p;
        p.navn = navn;
        p.ngoLat = latN * kGraderPunktliste;
        // TmComplex gives longitudes from a central meridian. The axis meridian is kept in sixths
        // of a degree from Oslo, hence the division, and kOslo moves the sum to Greenwich.
        const double lonN = kAkseMeridian[hode.akse - 1] / 6.0 + dlonN * kGraderPunktliste + kOslo;
        p.ngoLon = lonN;
        p.dLat = (latE - latN) * kGraderPunktliste;
        // Zone 32 gives (32 - 30.5) * 6 = 9 degrees east as its central meridian; subtracting lonN
        // leaves the shift.
        p.dLon = (hode.sone - 30.5) * 6.0 + dlonE * kGraderPunktliste - lonN;
        p.klasse = 1;
        rader.push_back(p);
    }
    return 0;
}

} // namespace rvt
