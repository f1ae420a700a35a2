// Series 2, N50, the national 1:50 000 series: sheets "CCRR-Q" (column,
// row, quarter) on a grid of ED50 longitudes and latitudes, with the corners
// and frames of the sheet and frame tables and the special sheets of the
// special-sheet list.
#include <algorithm>
#include <optional>

#include "Kartserier.h"
#include "N50Tabeller.h"
#include "Statustekster.h"
#include "Tekst.h"

namespace dunsel {

namespace {

// A column or row and its half.
struct Halvdel {
    int nummer = 0;
    bool ostre = false;   // east half (or north half of a row)
};

// Half-columns of one latitude band, in arc-seconds of ED50 longitude: column
// `forste` (10, or 11 where column 10 has only an east half) starts at
// `start` and each column is `bredde` wide. Intervals are closed at the east
// end (`ostInklusiv`) or at the west end.
std::optional<Halvdel> kolonne(double lambda, int breddegrader)
{
    struct Band {
        double start, bredde;
        int forste, siste;
        bool ostInklusiv;
    };
    Band b{};
    if (breddegrader < 62) {
        b = {14290.2, 2700.0, 10, 21, true};
        if (lambda <= 15640.2)
            return Halvdel{10, false};
    } else if (breddegrader <= 67) {
        b = {18790.2, 3600.0, 11, 22, false};
        if (lambda < 18790.2)
            return Halvdel{10, true};
    } else {
        b = {45430.2, 4320.0, 10, 25, true};
        if (lambda <= 47590.2)
            return Halvdel{10, false};
    }
    for (int c = b.forste; c <= b.siste; ++c) {
        const double vest = b.start + b.bredde * (c - b.forste), midt = vest + b.bredde / 2, ost = vest + b.bredde;
        if (b.ostInklusiv) {
            if (vest < lambda && lambda <= midt)
                return Halvdel{c, false};
            if (midt < lambda && lambda <= ost)
                return Halvdel{c, true};
        } else {
            if (vest <= lambda && lambda < midt)
                return Halvdel{c, false};
            if (midt <= lambda && lambda < ost)
                return Halvdel{c, true};
        }
    }
    return std::nullopt;
}

// Rows of 30' from 58° (row 11) up; row 10 has only its north half.
std::optional<Halvdel> rad(double phi)
{
    if (phi >= 207900.0 && phi < 208800.0)
        return Halvdel{10, true};
    for (int r = 11; r <= 37; ++r) {
        const double syd = 208800.0 + 1800.0 * (r - 11);
        if (syd <= phi && phi < syd + 900.0)
            return Halvdel{r, false};
        if (syd + 900.0 <= phi && phi < syd + 1800.0)
            return Halvdel{r, true};
    }
    return std::nullopt;
}

// Ray crossing against the frame polygon, in centimetres.
bool iRamme(const N50Ramme& r, double nord, double ost)
{
    int kryss = 0;
    for (std::size_t i = 0; i + 1 < r.punkter(); ++i) {
        const double n1 = r.nord(i), e1 = r.ost(i), n2 = r.nord(i + 1), e2 = r.ost(i + 1);
        if (nord > std::min(n1, n2) && std::min(e1, e2) < ost && ost < std::max(e1, e2) &&
            nord > n1 + (n2 - n1) * (ost - e1) / (e2 - e1))
            ++kryss;
    }
    return kryss % 2 == 1;
}

// Whether special sheet `s` holds the ED50 position `ed`. A transformation
// that fails says nothing about the position: the sheet does not hold it.
bool holder(const Trans& t, const N50Tabeller& tabeller, const Spesialblad& s, const N50Blad& blad,
            const Posisjon& ed)
{
    if (s.type == 'A' || s.type == 'B') {
        const N50Ramme* ramme = tabeller.ramme(s.navn);
        Posisjon u;
        return ramme != nullptr && t.til(ed, 7, blad.sone, u) <= 0 && iRamme(*ramme, u.x * 100.0, u.y * 100.0);
    }
    Posisjon ovre, nedre;
    if (t.til({7, blad.sone, static_cast<double>(blad.nord[0]), static_cast<double>(blad.ost[0])}, 2, 0, ovre) > 0 ||
        t.til({7, blad.sone, static_cast<double>(blad.nord[3]), static_cast<double>(blad.ost[3])}, 2, 0, nedre) > 0)
        return false;
    const auto mellom = [](double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); };
    return mellom(ed.x, ovre.x, nedre.x) && mellom(ed.y, ovre.y, nedre.y);
}

} // namespace

bool lesN50Navn(const N50Tabeller& tabeller, const std::string& navn, Hjorner& h, std::string& melding)
{
    if (const N50Blad* b = tabeller.blad(navn)) {
        h.koordsys = static_cast<int16_t>(b->sone - 10);
        for (std::size_t i = 0; i < 4; ++i) {
            h.ost[i] = b->ost[i];
            h.nord[i] = b->nord[i];
        }
        return true;
    }
    if (navn.size() != 6) {
        melding = latin1("Kartblad-navnet skal bestå av 4 siffer +  strek + 1 siffer.");
    } else if (navn[5] < '1' || navn[5] > '4') {
        melding = latin1("Siste tegn i navnet skal være 1,2,3 eller 4.");
    } else if (navn[4] != '-') {
        melding = latin1("Nestsiste tegn i navnet skal være bindestrek.");
    } else {
        // The first four characters as a number, up to the first non-digit.
        int tall = 0;
        for (std::size_t i = 0; i < 4 && navn[i] >= '0' && navn[i] <= '9'; ++i)
            tall = tall * 10 + (navn[i] - '0');
        melding = tall > 999 ? latin1("Kartbladet ") + navn + latin1(" finnes ikke.")
                             : latin1(" 4 første tegn i navnet skal være tall.");
    }
    return false;
}

int16_t n50Kartblad(const Trans& t, const N50Tabeller& tabeller, const Posisjon& p, std::string& navn)
{
    Posisjon ed;
    if (t.til(p, 2, 0, ed) > 0)
        return kTransFeil;
    const Gms bredde = t.del(ed.x), lengde = t.del(ed.y);
    if ((bredde.grader < 58 && bredde.minutter < 40) || bredde.grader > 72 || lengde.grader < 4 ||
        lengde.grader > 32)
        return kUtenforOmraade;

    const auto k = kolonne(ed.y, bredde.grader);
    const auto r = rad(ed.x);
    if (k && r) {
        const int kvartal = k->ostre ? (r->ostre ? 1 : 2) : (r->ostre ? 4 : 3);
        const std::string rutenavn = medNuller(k->nummer, 2) + medNuller(r->nummer, 2) + "-" + medNuller(kvartal, 1);
        if (tabeller.blad(rutenavn) != nullptr) {
            navn = rutenavn;
            return kOk;
        }
    }
    // Sheets that reach beyond their place in the grid, in the list's order.
    for (const Spesialblad& s : tabeller.spesialblad()) {
        const N50Blad* blad = tabeller.blad(s.navn);
        if (blad == nullptr)
            return kUtenforN50;
        if (holder(t, tabeller, s, *blad, ed)) {
            navn = s.navn;
            return kOk;
        }
    }
    return kUtenforN50;
}

} // namespace dunsel
