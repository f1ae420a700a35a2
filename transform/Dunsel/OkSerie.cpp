// Series 1, the economic map on the NGO1948 axes: 1:10 000 sheets of 6400 m
// east by 4800 m north named by axis letter, column letter and row
// ("CT123"), their parts at 1:5 000 to 1:500 and their pairs at 1:20 000.
#include <algorithm>

#include "Kartserier.h"
#include "Statustekster.h"
#include "Tekst.h"

namespace dunsel {

namespace {

// Column letters west to east; column O starts at y = 0.
constexpr std::string_view kKolonner = "ABCDEFGHJKLMNOPQRSTUVWXYZ[";
constexpr double kKolonneBredde = 6400.0, kRadHoyde = 4800.0, kForsteVest = -83200.0;

double vestkant(unsigned char bokstav) { return 6400.0 * (bokstav - 79) + (bokstav < 'I' ? 6400.0 : 0.0); }

bool erSiffer(char c) { return c >= '0' && c <= '9'; }

// A part of a 1:10 000 sheet: m parts in a row, w by h metres.
struct Del {
    const char* kode;   // in the name
    int m;
    double w, h;
};

bool delAv(int32_t maalestokk, Del& d)
{
    switch (maalestokk) {
    case 50: d = {"5", 2, 3200, 2400}; return true;
    case 20: d = {"2", 4, 1600, 1200}; return true;
    case 10: d = {"1", 8, 800, 600}; return true;
    case 5: d = {"05", 8, 800, 600}; return true;
    default: return false;
    }
}

// A part number: the digits at [fra, til), 1 to `maks`.
bool delnummer(const std::string& navn, std::size_t fra, std::size_t til, int maks, int& k)
{
    const int64_t v = sifferVerdi(std::string_view(navn).substr(fra, til - fra));
    if (v < 1 || v > maks)
        return false;
    k = static_cast<int>(v);
    return true;
}

} // namespace

bool lesOkNavn(std::string navn, Hjorner& h)
{
    std::replace(navn.begin(), navn.end(), ' ', '-');
    const std::size_t lengde = navn.size();
    std::size_t bokstaver = 0;
    while (bokstaver < lengde && static_cast<unsigned char>(navn[bokstaver]) > 64)
        ++bokstaver;
    if (bokstaver < 2 || bokstaver > 3 || bokstaver == lengde || lengde < 5 || lengde > 13)
        return false;
    std::size_t sifre = 0;
    while (bokstaver + sifre < lengde && erSiffer(navn[bokstaver + sifre]))
        ++sifre;
    if (sifre != (bokstaver == 2 ? 3u : 6u))
        return false;
    const auto streker = std::count(navn.begin(), navn.end(), '-');
    if (streker > 3 || navn[0] < 'A' || navn[0] > 'H')
        return false;

    unsigned char kolonne = static_cast<unsigned char>(navn[1]);
    int64_t rad = 0;
    double e = kKolonneBredde;   // east size of the sheet, or of its parts
    int k = 1, kvartal = 0;
    if (bokstaver == 2) {
        if (kolonne == 'I')
            return false;
        rad = sifferVerdi(std::string_view(navn).substr(2, 3));
        if (lengde == 5) {
            // the 1:10 000 sheet
        } else if (streker == 2) {
            // LCNNN-s-k or LCNNN-s-kk
            if (lengde < 9 || lengde > 10 || navn[5] != '-' || navn[7] != '-')
                return false;
            switch (navn[6]) {
            case '1': e = 800; break;
            case '2': e = 1600; break;
            case '5': e = 3200; break;
            default: return false;
            }
            const int maks = e == 800 ? 64 : (e == 1600 ? 16 : 4);
            if ((e == 3200 && lengde != 9) || !delnummer(navn, 8, lengde, maks, k))
                return false;
        } else if (streker == 3) {
            // LCNNN-05-k-q or LCNNN-05-kk-q
            if (navn[5] != '-' || navn.compare(6, 2, "05") != 0 || navn[8] != '-' || lengde < 12)
                return false;
            const std::size_t kSlutt = navn[10] != '-' ? 11 : 10;
            if (kSlutt != lengde - 2 || navn[kSlutt] != '-' || !delnummer(navn, 9, kSlutt, 64, k))
                return false;
            kvartal = navn[lengde - 1] - '0';
            if (kvartal < 1 || kvartal > 4)
                return false;
            e = 800;
        } else {
            return false;
        }
    } else {
        // LPQNNNMMM-20: a pair of columns and a pair of rows
        const auto andre = static_cast<unsigned char>(navn[2]);
        if (lengde != 12 || !(andre == kolonne + 1 || (kolonne == 'H' && andre == 'J')))
            return false;
        if (std::string_view("BDFHKMOQSUWY[").find(static_cast<char>(kolonne)) == std::string_view::npos)
            return false;
        const int64_t n1 = sifferVerdi(std::string_view(navn).substr(3, 3));
        const int64_t n2 = sifferVerdi(std::string_view(navn).substr(6, 3));
        if (n2 != n1 + 1 || n2 % 2 != 0 || streker != 1 || navn[9] != '-' || navn.compare(10, 2, "20") != 0)
            return false;
        rad = n2;
        e = 12800;
    }

    double topp = kRadHoyde * static_cast<double>(rad);
    double vest = vestkant(kolonne);
    if (e < kKolonneBredde) {
        const int m = static_cast<int>(kKolonneBredde / e);
        topp -= ((k - 1) / m) * 0.75 * e;
        vest += ((k - 1) % m) * e;
    }
    if (kvartal != 0) {
        e = 400;
        if (kvartal >= 3)
            topp -= 300;
        if (kvartal % 2 == 0)
            vest += 400;
    }
    const double bunn = topp - 0.75 * e, ost = vest + e;
    h.koordsys = static_cast<int16_t>(navn[0] - 'A' + 1);
    h.nord = {topp, topp, bunn, bunn};
    h.ost = {vest, ost, vest, ost};
    return true;
}

int16_t okKartblad(const Trans& t, const Posisjon& p, int32_t maalestokk, std::string& navn)
{
    if (!gyldigMaalestokk(maalestokk))
        return kSkalaOk;
    Posisjon geo;
    if (t.til(p, 5, 0, geo) > 0)
        return kTransFeil;
    const Gms bredde = t.del(geo.x), lengde = t.del(geo.y);
    if (bredde.grader < 58 || bredde.grader > 71 || lengde.grader < -6 || lengde.grader > 22)
        return kUtenforOmraade;

    // The axis by the longitude from the Oslo meridian (arc-seconds).
    const double lambda = geo.y;
    int16_t akse = 0;
    if (lambda >= 58500 && lambda <= 73500)
        akse = 8;
    else if (lambda >= 43800)
        akse = 7;
    else if (lambda >= 29400)
        akse = 6;
    else if (lambda >= 15600)
        akse = 5;
    else if (lambda >= 4500)
        akse = 4;
    else if (lambda >= -4200)
        akse = 3;
    else if (lambda >= -12600)
        akse = 2;
    else if (lambda >= -21000)
        akse = 1;
    else
        return kUtenforOmraade;

    Posisjon g;
    if (t.til(p, 4, akse, g) > 0)
        return kTransFeil;
    const double x = g.x, y = g.y;

    int kol = -1;
    for (int k = 0; k < static_cast<int>(kKolonner.size()); ++k)
        if (kForsteVest + kKolonneBredde * k < y && y <= kForsteVest + kKolonneBredde * (k + 1))
            kol = k;
    int rad = -1;
    for (int n = 0; n <= 310 && rad < 0; ++n)
        if (kRadHoyde * (n - 1) < x && x <= kRadHoyde * n)
            rad = n;
    if (kol < 0 || rad < 0)
        return kUtenforOk;

    const char aksebokstav = static_cast<char>('A' + akse - 1);
    if (maalestokk == 200) {
        // Pairs of columns and rows; the first column pairs with its
        // neighbour and so does the last.
        int vestre = kol % 2 == 1 ? kol : kol - 1;
        if (kol == 0)
            vestre = 0;
        if (kol == static_cast<int>(kKolonner.size()) - 1)
            vestre = kol - 1;
        const int nedre = rad % 2 == 1 ? rad : rad - 1;
        if (nedre < 0)
            return kUtenforOk;   // row 0 has no lower neighbour to pair with
        navn = std::string{aksebokstav, kKolonner[vestre], kKolonner[vestre + 1]} + medNuller(nedre, 3) +
               medNuller(nedre + 1, 3) + "-20";
        return kOk;
    }

    navn = std::string{aksebokstav, kKolonner[kol]} + medNuller(rad, 3);
    Del d;
    if (delAv(maalestokk, d)) {
        const double topp = kRadHoyde * rad, vest = kForsteVest + kKolonneBredde * kol;
        // The part whose lower edge <= x < its upper edge and whose west edge
        // <= y < its east edge. A position on the sheet's upper or east edge
        // lies in no part by that rule; it takes the part along that edge.
        int i = 0, j = d.m - 1;
        for (int r = 0; r < d.m; ++r)
            if (topp - (r + 1) * d.h <= x && x < topp - r * d.h)
                i = r;
        for (int c = 0; c < d.m; ++c)
            if (vest + c * d.w <= y && y < vest + (c + 1) * d.w) {
                j = c;
                break;
            }
        const int k = i * d.m + j + 1;
        navn += std::string("-") + d.kode + "-" + medNuller(k, d.m == 2 ? 1 : 2);
        if (maalestokk == 5) {
            const double nedre = topp - (i + 1) * d.h, vestre = vest + j * d.w;
            const bool ovre = x - nedre >= d.h / 2, venstre = y - vestre < d.w / 2;
            navn += ovre ? (venstre ? "-1" : "-2") : (venstre ? "-3" : "-4");
        }
    }
    return kOk;
}

} // namespace dunsel
