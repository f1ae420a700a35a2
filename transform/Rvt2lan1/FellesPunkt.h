#pragma once
// NGO1948 <-> EUREF89 on geographic coordinates by least-squares collocation
// over the nearest common points of the common-point file, with a fixed
// Helmert transformation where too few points lie near.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "Bandindeks.h"
#include "Kollokasjon.h"
#include "Konstanter.h"
#include "Omraade.h"

namespace rvt {

struct Rvt2lan1Tilstand;

// One common point: NGO1948 position and the shift to EUREF89, in degrees
// east of Greenwich.
struct FpPunkt {
    std::array<char, 8> navn{};
    double ngoLat = 0, ngoLon = 0, dLat = 0, dLon = 0;
    int32_t klasse = 1;
};

inline constexpr std::size_t kMaksFilPunkter = 20000;
inline constexpr std::size_t kMaksEkstraPunkter = 2500;
inline constexpr const char* kFellesPunktFil = "lan1_fellesp.bin";

// Which points the working set is built from.
inline constexpr int16_t kBareFil = 0;
inline constexpr int16_t kFilOgEkstra = 1;
inline constexpr int16_t kBareEkstra = 2;

// The points in use, ordered by NGO1948 latitude, column by column, with
// the longitudes of each datum indexed.
struct Arbeidssett {
    std::vector<std::array<char, 8>> navn;
    std::vector<double> ngoLat, ngoLon, eurLat, eurLon;
    std::vector<int32_t> klasse;
    Bandindeks ngoLonIndeks, eurLonIndeks;
    // How many points each region (1 to 4) uses.
    std::array<std::size_t, 5> iRegion{};
    std::size_t size() const { return ngoLat.size(); }
};

// A point selected near the position: its index in the working set, the
// squared distance (longitudes times the cosine of the position's latitude)
// and the class.
struct FpValgt {
    std::size_t indeks;
    double d2;
    int32_t klasse;
};

// What a collocation computes from its points alone: the inverse of their
// covariance matrix, the similarity and its residuals stay in the work
// storage with the points they came from.
struct KollokasjonMinne {
    int32_t retning = -1;
    double c = 0;                        // the cosine that scaled the longitudes
    std::vector<std::size_t> punkter;    // in the order used; empty: nothing kept
    Plan plan{};
};

struct FellesPunkter {
    int16_t modus = kBareFil;
    // False until the working set is built from the files as they are named
    // now; every change of file or mode sets it back.
    bool bygget = false;
    std::vector<FpPunkt> fil;
    Arbeidssett sett;
    // The outlines of the regions with a point class of their own.
    OmrGrenser grenser;
    std::filesystem::path grenseMappe;   // the folder of the common-point file
    // Work areas of one transformation, kept between calls.
    std::vector<FpValgt> valgt, brukt;
    std::vector<std::size_t> kandidater;
    std::vector<double> arbeid;
    KollokasjonMinne minne;
};

// Status values.
inline constexpr int32_t kFpUtenforOmraade = 19;
inline constexpr int32_t kFpFilMangler = 75;
inline constexpr int32_t kFpGrenseMangler = 77;
inline constexpr int32_t kFpGrenseUgyldig = 78;
inline constexpr int32_t kFpIngenKlasse = -4;
inline constexpr int32_t kFpKlasse5 = -5;
inline constexpr int32_t kFpKlasse6 = -6;
inline constexpr int32_t kFpHelmert = -7;

// Direction 0: NGO1948 to EUREF89, 1: back; latitude and longitude in radians
// east of Greenwich. A status of 0 or below delivers the outputs (and sets
// `hjelp` to 0); above 0 leaves them untouched: 75 the common-point file does
// not open, 19 the position lies outside the area of the transformation, 77
// the position lies where a region outline is needed and the outline file is
// missing (78: not readable).
int32_t FellesPunktTrans(Rvt2lan1Tilstand& t, int32_t retning, double lat, double lon, double& latUt,
                         double& lonUt, int32_t& hjelp);

// The first half of FellesPunktTrans: builds the working set when needed and
// tests the area; 0 with the region (1 to 4) whose point class is used, else
// the status above 0.
int32_t FellesPunktRegion(Rvt2lan1Tilstand& t, int32_t retning, double lat, double lon, int32_t& reg);
// The second half: the collocation over the nearest points of the working
// set that the region (1 to 4) uses; kFpHelmert, with the outputs untouched,
// when too few lie near. What it keeps between calls (`minne`) makes the next
// call no different from a first one.
int32_t FellesPunktKollokasjon(FellesPunkter& f, int32_t retning, int32_t reg, double lat, double lon, double& latUt,
                               double& lonUt);

// Index (from 1) near `v` in the ascending values `a`.
int32_t BinSok(std::span<const double> a, double v);

// The status of a collocation from the classes its last pass counted.
inline int32_t FpKlasseStatus(const std::array<int32_t, 7>& teller)
{
    if (teller[5] > 0 && teller[6] == 0)
        return kFpKlasse5;
    return teller[6] > 0 ? kFpKlasse6 : kFpIngenKlasse;
}

// The search of the collocation: passes of a growing radius around the
// position (phi, lam in degrees; c the cosine of its latitude) over the
// latitudes A and longitudes B of the working set, until the classes that
// region `reg` uses count M points. Leaves the points of the last pass in
// `valgt` in index order and their classes in `teller`; returns that count.
// `finn(fra, til, lo, hi)` appends to `kandidater`, in order, the indices
// from `fra` to `til` (from 0) whose longitude lies strictly between lo and
// hi.
template <class Finn>
int32_t FpSok(std::span<const double> A, std::span<const double> B, std::span<const int32_t> klasse, double phi,
              double lam, double c, int32_t reg, int32_t M, std::vector<FpValgt>& valgt,
              std::vector<std::size_t>& kandidater, std::array<int32_t, 7>& teller, Finn&& finn)
{
    const int32_t n = static_cast<int32_t>(A.size());
    kandidater.clear();
    int32_t t0 = 0;
    for (int k = 0; k < 7 && M > 0; ++k) {
        const double r2 = 0.0081 * std::ldexp(1.0, k), r = std::sqrt(r2);
        const int32_t J = A[0] > phi - r ? 1 : std::max(1, BinSok(A, phi - r) - 2);
        const int32_t K = phi + r > A[n - 1] ? n : std::min(n, BinSok(A, phi + r) + 2);
        valgt.clear();
        teller.fill(0);
        if (phi + r > A[0] && A[n - 1] > phi - r) {
            // Where the window closes, the last pass's candidates again.
            if (K >= J) {
                kandidater.clear();
                const double w = r / std::cos((phi + r) / kGraderPunktliste);
                finn(static_cast<std::size_t>(J - 1), static_cast<std::size_t>(K - 1), lam - w, lam + w);
            }
            for (const std::size_t i : kandidater) {
                const double da = A[i] - phi, db = c * (B[i] - lam);
                const double d2 = da * da + db * db;
                if (d2 < r2)
                    valgt.push_back({i, d2, klasse[i]});
            }
        }
        for (const FpValgt& v : valgt)
            ++teller[static_cast<std::size_t>(v.klasse >= 2 && v.klasse <= 6 ? v.klasse : 1)];
        t0 = reg == 1 ? teller[1] + teller[5] + teller[6] : teller[static_cast<std::size_t>(reg)];
        if (t0 >= M)
            break;
    }
    return t0;
}

// Reads the common-point file: an 8-byte date, then records of 95 bytes. At
// most 20000 points; false when the file does not open.
bool lesFellesPunktFil(const std::filesystem::path& fil, std::vector<FpPunkt>& punkter);

// The working set from the points (ordered by NGO1948 latitude, close
// duplicates dropped).
void byggArbeidssett(std::vector<FpPunkt> punkter, Arbeidssett& sett);

} // namespace rvt
