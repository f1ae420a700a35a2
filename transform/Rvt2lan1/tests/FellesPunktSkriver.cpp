/*
 * Makes the synthetic common points and the means to check them. One Helmert pipeline and one
 * distortion function serve both sides: lagFellesPunkter runs the lattice through PROJ's cct
 * program and adds the distortion, while FellesPunktFasit does the same for a single position
 * through PROJ's library. A change to either function therefore moves points and expected answers
 * together. The points are then written as fixed records, and the region outlines as text.
 */
#include "FellesPunktSkriver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Avvik.h"
#include "GridSkriver.h"
#include "Process.h"
#include "ProjReferanse.h"

namespace rvt::test {

namespace {

// Ten decimals of a degree are about 0.01 mm on the ground. to_chars uses a decimal point in any
// locale and writes no terminating zero, so the string is cut at r.ptr.
std::string grader(double v)
{
    char tekst[32];
    const auto r = std::to_chars(tekst, tekst + sizeof tekst, v, std::chars_format::fixed, 10);
    return std::string(tekst, r.ptr);
}

constexpr double kOslo = 10.722916666667;
constexpr double kToPi = 6.283185307179586;

} // namespace

// The NGO longitude is stored from the Oslo meridian: 10.0 becomes -0.7229166667. Fields are told
// apart by blanks and tabs, so a name with a blank in it would shift those after it.
std::string fellesPunktPost(const FellesPunktPost& p)
{
    std::string post = p.navn + " " + grader(p.eurLat) + " " + grader(p.eurLon) + "\t" + grader(p.ngoLat) + " " +
                       grader(p.ngoLon - kOslo);
    if (!p.klasse.empty())
        post += "  " + p.klasse;
    if (post.size() > 95)
        throw std::runtime_error("record too long: " + post);
    // The records have no line ends, so the fixed length is all that separates them.
    post.resize(95, ' ');
    return post;
}

void skrivFellesPunktFil(const std::filesystem::path& fil, const std::vector<FellesPunktPost>& punkter,
                         const std::string& dato)
{
    std::ofstream ut(fil, std::ios::binary);
    // With a date of 8 characters in front, record i begins at byte 8 + 95 * i.
    ut << dato.substr(0, 8);
    for (const FellesPunktPost& p : punkter)
        ut << fellesPunktPost(p);
    if (!ut)
        throw std::runtime_error("cannot write " + fil.string());
}

// Goes from geographic to geocentric on the NGO ellipsoid, turns, then shifts and scales, and goes
// back to geographic on the EUREF89 ellipsoid. The order of the steps is part of the
// transformation. PROJ wants the reciprocal flattening and arc-seconds: 3.8245e-5 radians becomes
// about 7.89.
std::vector<std::string> helmertNgoEurefTrinn()
{
    // The rotations about X, Y and Z of 3.8245e-5, 2.41e-7 and -3.2045e-5
    // radians, in arc-seconds, one axis after the other as the library turns
    // them (one rotation of all three differs by the products of the angles,
    // 8 mm); the scale 6.205 ppm.
    const double sek = 206264.80624709636;
    return {"+proj=cart +a=6377492.019 +rf=" + tall(1.0 / 0.00334277311513),
            "+proj=helmert +rx=" + tall(3.8245e-5 * sek) + " +convention=position_vector +exact",
            "+proj=helmert +ry=" + tall(2.41e-7 * sek) + " +convention=position_vector +exact",
            "+proj=helmert +rz=" + tall(-3.2045e-5 * sek) + " +convention=position_vector +exact",
            "+proj=helmert +x=278.2869873046875 +y=93.0479965209961 +z=474.47100830078125 +s=6.205",
            "+inv +proj=cart +a=6378137 +rf=" + tall(1.0 / 0.00335281066474)};
}

// To invert the chain, the steps are taken from last to first and each is inverted. A step that is
// already "+inv " loses that word, so the closing "+inv +proj=cart" comes first as a plain
// "+proj=cart".
std::string pipelineTrinn(const std::vector<std::string>& trinn, bool baklengs)
{
    std::string ut;
    for (std::size_t i = 0; i < trinn.size(); ++i) {
        const std::string& t = trinn[baklengs ? trinn.size() - 1 - i : i];
        ut += " +step ";
        if (!baklengs)
            ut += t;
        else if (t.rfind("+inv ", 0) == 0)
            ut += t.substr(5);
        else
            ut += "+inv " + t;
    }
    return ut;
}

std::string helmertNgoEurefPipeline()
{
    // The steps work in radians, so degrees are converted on the way in and back on the way out.
    return "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad" + pipelineTrinn(helmertNgoEurefTrinn(), false) +
           " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
}

// Waves of 0.3 m north and 0.2 m east, so the shift is at most about 0.36 m. Metres become degrees
// by 111195 m to a degree; a degree of longitude shrinks with the cosine of the latitude, so at 60
// N the same metres give twice the degrees.
void forvrengning(double lat, double lon, double& dLat, double& dLon)
{
    const double nord = 0.3 * std::sin(kToPi * lat / 1.5) * std::cos(kToPi * lon / 2.0);
    const double ost = 0.2 * std::cos(kToPi * lat / 1.3) * std::sin(kToPi * lon / 1.7);
    dLat = nord / 111195.0;
    dLon = ost / (111195.0 * std::cos(lat * kRad));
}

std::vector<FellesPunktPost> lagFellesPunkter(double latFra, double latTil, double dLat, double lonFra, double lonTil,
                                              double dLon, bool forvrengt)
{
    std::vector<FellesPunktPost> punkter;
    // The span is rounded to whole steps, so the last point can lie past the upper limit: 9.5 to
    // 11.5 by 0.07 is 28.57 steps, giving 30 columns that end at 11.53.
    const int rader = static_cast<int>(std::lround((latTil - latFra) / dLat)) + 1;
    const int kolonner = static_cast<int>(std::lround((lonTil - lonFra) / dLon)) + 1;
    TempMappe mappe;
    const auto inn = mappe / "ngo.txt";
    const auto utfil = mappe / "euref.txt";
    {
        std::ofstream f(inn);
        for (int r = 0; r < rader; ++r)
            for (int k = 0; k < kolonner; ++k) {
                FellesPunktPost p;
                p.ngoLat = latFra + r * dLat;
                p.ngoLon = lonFra + k * dLon;
                // The added million pads the number to six digits: point 42 becomes P000042.
                p.navn = "P" + std::to_string(1000000 + punkter.size()).substr(1);
                // cct reads longitude, latitude, height and time.
                f << tall(p.ngoLon) << ' ' << tall(p.ngoLat) << " 0 0\n";
                punkter.push_back(p);
            }
    }
    plat::SpawnOptions valg;
    valg.searchPath = true;
    valg.stdoutFile = utfil;
    std::vector<std::string> argv{"cct", "-d", "12"};
    // No shell splits the pipeline, so each word has to become an argument of its own.
    std::istringstream ord(helmertNgoEurefPipeline());
    for (std::string o; ord >> o;)
        argv.push_back(o);
    argv.push_back(inn.string());
    std::string feil;
    auto prosess = plat::Process::spawn(argv, valg, &feil);
    // The output can be read only when the process has ended.
    if (!prosess || prosess->wait() != 0)
        throw std::runtime_error("cct failed: " + feil);
    std::ifstream f(utfil);
    // Lines are matched to points by order alone; height and time are read just to get past them.
    for (FellesPunktPost& p : punkter) {
        std::string a, b, z, t;
        if (!(f >> a >> b >> z >> t))
            throw std::runtime_error("cct gave too few points");
        double lon = 0, lat = 0;
        std::from_chars(a.data(), a.data() + a.size(), lon);
        std::from_chars(b.data(), b.data() + b.size(), lat);
        double fLat = 0, fLon = 0;
        if (forvrengt)
            forvrengning(p.ngoLat, p.ngoLon, fLat, fLon);
        p.eurLat = lat + fLat;
        p.eurLon = lon + fLon;
    }
    return punkter;
}

struct FellesPunktFasit::Data {
    ProjReferanse helmert{helmertNgoEurefPipeline()};
};

FellesPunktFasit::FellesPunktFasit() : d_(new Data) {}
FellesPunktFasit::~FellesPunktFasit() { delete d_; }

void FellesPunktFasit::euref(double ngoLat, double ngoLon, double& lat, double& lon) const
{
    // Longitude goes first, and height 0 matches what cct was given.
    const auto r = d_->helmert.forover(ngoLon, ngoLat, 0.0);
    double fLat = 0, fLon = 0;
    forvrengning(ngoLat, ngoLon, fLat, fLon);
    lat = r.y + fLat;
    lon = r.x + fLon;
}

std::filesystem::path skrivOmrGrenser(const std::filesystem::path& mappe)
{
    const auto fil = mappe / "lan1_omrgrenser.txt";
    std::ofstream ut(fil);
    // Each region is its number and a count of points, then that many pairs of latitude and
    // longitude. The first corner is repeated last, so a box takes five.
    ut << "# Synthetic outlines\n"
          "OMRADE 2 5\n62.2 7.2\n62.86 5.0\n63.6 7.2\n62.86 9.4\n62.2 7.2\n"
          "OMRADE 3 5\n59.0 9.3\n59.0 9.8\n59.4 9.8\n59.4 9.3\n59.0 9.3\n"
          "OMRADE 4 5\n58.65 9.3\n58.65 9.9\n58.95 9.9\n58.95 9.3\n58.65 9.3\n";
    return fil;
}

} // namespace rvt::test
