#pragma once
// Synthetic common-point data for the tests and the benchmark: NGO1948 points
// on a lattice with their EUREF89 partners from the fixed Helmert
// transformation (computed by PROJ) plus a smooth distortion of a few
// decimetres, the common-point file of 95-byte records, and region outlines.
#include <filesystem>
#include <string>
#include <vector>

namespace rvt::test {

struct FellesPunktPost {
    std::string navn;
    double eurLat = 0, eurLon = 0;   // degrees east of Greenwich
    double ngoLat = 0, ngoLon = 0;   // degrees east of Greenwich
    std::string klasse;              // the sixth field, when not empty
};

// The record's 95 characters.
std::string fellesPunktPost(const FellesPunktPost& p);
void skrivFellesPunktFil(const std::filesystem::path& fil, const std::vector<FellesPunktPost>& punkter,
                         const std::string& dato = "20240101");

// The fixed Helmert transformation between NGO1948 and EUREF89 as PROJ
// steps, geographic radians on the library's ellipsoids in and out.
std::vector<std::string> helmertNgoEurefTrinn();
// Steps as " +step ..." of a pipeline, or the steps of their inverse.
std::string pipelineTrinn(const std::vector<std::string>& trinn, bool baklengs);
// The PROJ pipeline of that Helmert transformation (geographic degrees,
// longitude first).
std::string helmertNgoEurefPipeline();

// The distortion added to the EUREF89 partners (degrees).
void forvrengning(double ngoLat, double ngoLon, double& dLat, double& dLon);

// NGO1948 points on a lattice (degrees, ascending latitude), their partners
// computed by PROJ's cct on the Helmert pipeline, plus the distortion unless
// `forvrengt` is false.
std::vector<FellesPunktPost> lagFellesPunkter(double latFra, double latTil, double dLat, double lonFra, double lonTil,
                                              double dLon, bool forvrengt = true);

// Where the synthetic partners say a NGO1948 position lies in EUREF89
// (degrees), from PROJ's C interface.
class FellesPunktFasit {
public:
    FellesPunktFasit();
    ~FellesPunktFasit();
    void euref(double ngoLat, double ngoLon, double& lat, double& lon) const;

private:
    struct Data;
    Data* d_;
};

// Outlines of regions 2, 3 and 4 within their extents, written as
// "lan1_omrgrenser.txt" in `mappe`: region 2 a diamond around 62.86 N 7.2 E,
// region 3 the box 59.0 to 59.4 N, 9.3 to 9.8 E, region 4 the box 58.65 to
// 58.95 N, 9.3 to 9.9 E.
std::filesystem::path skrivOmrGrenser(const std::filesystem::path& mappe);

} // namespace rvt::test
