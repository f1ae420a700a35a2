/*
 * Loads the 1:50 000 sheets, their frames and the special sheets from three text files and finds
 * rows by name. Each file is split into rows of fields and every row is checked before it is
 * stored. Sheets and frames are then sorted, because the lookups are binary searches, while the
 * special sheets keep the order of their file. A file that cannot be opened or holds one bad row
 * leaves its own table empty and adds a message to `feil_`; the other tables are still filled.
 * Last, frames are compared with the sheets, which must be loaded by then.
 */
#include "N50Tabeller.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace dunsel {

namespace fs = std::filesystem;

namespace {

// The rows of a table file: one row to a line, fields between blanks, '#'
// starts a comment.
struct Rad {
    // Counted from 1 with blank and comment lines included, so a message points to the line an
    // editor shows.
    std::size_t linje = 0;
    std::vector<std::string> felt;
};

// The carriage return counts as a blank because the file is opened in binary mode, where CRLF line
// ends keep it.
constexpr const char* kBlanke = " \t\r\v\f";

// False when the file cannot be opened. A file with nothing but comments gives true and no rows.
bool lesRader(const fs::path& fil, std::vector<Rad>& rader)
{
    std::ifstream f(fil, std::ios::binary);
    if (!f)
        return false;
    std::string linje;
    for (std::size_t nr = 1; std::getline(f, linje); ++nr) {
        // Cut before the fields are split, so a comment may follow a value directly: "31#x" leaves
        // "31".
        if (const auto kommentar = linje.find('#'); kommentar != std::string::npos)
            linje.resize(kommentar);
        Rad rad{nr, {}};
        std::size_t i = 0;
        while (i < linje.size()) {
            const auto start = linje.find_first_not_of(kBlanke, i);
            if (start == std::string::npos)
                break;
            // The last field has no blank after it; the search then gives `npos`, and `min` brings
            // it back to the end of the line.
            i = std::min(linje.find_first_of(kBlanke, start), linje.size());
            rad.felt.push_back(linje.substr(start, i - start));
        }
        if (!rad.felt.empty())
            rader.push_back(std::move(rad));
    }
    return true;
}

// The whole field must be a number: "12a" fails on the end pointer and a value beyond 32 bits on
// the error code. A leading '+' is not accepted either.
bool heltall(const std::string& tekst, int32_t& verdi)
{
    const auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), verdi);
    return r.ec == std::errc{} && r.ptr == tekst.data() + tekst.size();
}

// A name fits the 7-byte field of the tables.
bool gyldigNavn(const std::string& navn) { return !navn.empty() && navn.size() <= 6; }

// `sone` is written only when the zone is accepted.
bool gyldigSone(const std::string& tekst, int16_t& sone)
{
    int32_t v = 0;
    if (!heltall(tekst, v) || v < 31 || v > 36)
        return false;
    sone = static_cast<int16_t>(v);
    return true;
}

std::string feilTekst(const fs::path& fil, std::size_t linje, const std::string& hva)
{
    return fil.filename().string() + ":" + std::to_string(linje) + ": " + hva;
}

// Sorting puts equal names side by side, so one pass over neighbours finds a duplicate. The first
// in name order is reported, and the caller then drops the whole table.
template <class T> bool sorterUnike(std::vector<T>& rader, const fs::path& fil, std::vector<std::string>& feil)
{
    std::sort(rader.begin(), rader.end(), [](const T& a, const T& b) { return a.navn < b.navn; });
    const auto lik = std::adjacent_find(rader.begin(), rader.end(),
                                        [](const T& a, const T& b) { return a.navn == b.navn; });
    if (lik == rader.end())
        return true;
    feil.push_back(fil.filename().string() + ": " + lik->navn + " stands twice");
    return false;
}

// On failure the rows read so far remain in `blad`; `les` clears them.
bool lesBlad(const fs::path& fil, std::vector<N50Blad>& blad, std::vector<std::string>& feil)
{
    std::vector<Rad> rader;
    if (!lesRader(fil, rader)) {
        feil.push_back(fil.filename().string() + ": cannot be read");
        return false;
    }
    for (const Rad& r : rader) {
        N50Blad b;
        // The field count is tested first, since the later tests index into the row.
        bool ok = r.felt.size() == 10 && gyldigNavn(r.felt[0]) && gyldigSone(r.felt[1], b.sone);
        // Corner i takes fields 2 + 2i (east) and 3 + 2i (north), so the last corner uses fields 8
        // and 9 of the ten.
        for (std::size_t i = 0; ok && i < 4; ++i)
            ok = heltall(r.felt[2 + 2 * i], b.ost[i]) && heltall(r.felt[3 + 2 * i], b.nord[i]);
        if (!ok) {
            feil.push_back(feilTekst(fil, r.linje, "expected a name, a zone 31 to 36 and four corners east north"));
            return false;
        }
        b.navn = r.felt[0];
        blad.push_back(std::move(b));
    }
    return sorterUnike(blad, fil, feil);
}

bool lesRamme(const fs::path& fil, std::vector<N50Ramme>& rammer, std::vector<std::string>& feil)
{
    std::vector<Rad> rader;
    if (!lesRader(fil, rader)) {
        feil.push_back(fil.filename().string() + ": cannot be read");
        return false;
    }
    for (const Rad& r : rader) {
        N50Ramme ramme;
        int32_t antall = 0;
        // The count is of values, not points: 8 means four points and a row of 11 fields. The
        // lower bound also rules out a negative count before the cast to an unsigned size.
        bool ok = r.felt.size() >= 3 && gyldigNavn(r.felt[0]) && heltall(r.felt[1], antall) && antall % 2 == 0 &&
                  antall >= 8 && antall <= static_cast<int32_t>(2 * kMaksRammepunkter) &&
                  gyldigSone(r.felt[2], ramme.sone) && r.felt.size() == 3 + static_cast<std::size_t>(antall);
        for (std::size_t i = 3; ok && i < r.felt.size(); ++i) {
            int32_t v = 0;
            ok = heltall(r.felt[i], v);
            ramme.verdier.push_back(v);
        }
        if (!ok) {
            feil.push_back(feilTekst(fil, r.linje,
                                     "expected a name, an even count of 8 to 60 values, a zone 31 to 36 and the "
                                     "values"));
            return false;
        }
        ramme.navn = r.felt[0];
        rammer.push_back(std::move(ramme));
    }
    return sorterUnike(rammer, fil, feil);
}

// Neither sorted nor checked for duplicates: `n50Kartblad` takes the first sheet in this order
// that holds the position. Kinds A and B are tested there against the frame, the others against
// the corners.
bool lesSpesial(const fs::path& fil, std::vector<Spesialblad>& liste, std::vector<std::string>& feil)
{
    std::vector<Rad> rader;
    if (!lesRader(fil, rader)) {
        feil.push_back(fil.filename().string() + ": cannot be read");
        return false;
    }
    for (const Rad& r : rader) {
        const bool ok = r.felt.size() == 2 && gyldigNavn(r.felt[0]) && r.felt[1].size() == 1 &&
                        std::string_view("ABCE").find(r.felt[1][0]) != std::string_view::npos;
        if (!ok) {
            feil.push_back(feilTekst(fil, r.linje, "expected a name and a kind A, B, C or E"));
            return false;
        }
        liste.push_back({r.felt[0], r.felt[1][0]});
    }
    return true;
}

// Needs rows sorted by name and compares names exactly. The pointer leads into the table itself,
// so it holds only while the table lives unchanged; null means no such name.
template <class T> const T* finn(const std::vector<T>& rader, std::string_view navn)
{
    const auto it = std::lower_bound(rader.begin(), rader.end(), navn,
                                     [](const T& r, std::string_view n) { return r.navn < n; });
    return it != rader.end() && it->navn == navn ? &*it : nullptr;
}

} // namespace

N50Tabeller N50Tabeller::les(const fs::path& mappe)
{
    return les(mappe / kBladFil, mappe / kRammeFil, mappe / kSpesialFil);
}

// Sheets without a frame and frames without a sheet are both accepted. If the sheet table came out
// empty, the zone comparison finds nothing to object to.
N50Tabeller N50Tabeller::les(const fs::path& bladFil, const fs::path& rammeFil, const fs::path& spesialFil)
{
    N50Tabeller t;
    if (!lesBlad(bladFil, t.blad_, t.feil_))
        t.blad_.clear();
    if (!lesRamme(rammeFil, t.ramme_, t.feil_))
        t.ramme_.clear();
    if (!lesSpesial(spesialFil, t.spesial_, t.feil_))
        t.spesial_.clear();
    // A frame lies in its sheet's zone.
    for (const N50Ramme& r : t.ramme_)
        if (const N50Blad* b = t.blad(r.navn); b != nullptr && b->sone != r.sone) {
            t.feil_.push_back(rammeFil.filename().string() + ": " + r.navn + " has another zone than in " +
                              bladFil.filename().string());
            // One mismatch drops all frames. Clearing destroys the row `r` refers to, so the
            // message is composed before it and the loop ends right after.
            t.ramme_.clear();
            break;
        }
    return t;
}

const N50Blad* N50Tabeller::blad(std::string_view navn) const { return finn(blad_, navn); }

const N50Ramme* N50Tabeller::ramme(std::string_view navn) const { return finn(ramme_, navn); }

} // namespace dunsel
