// The projections against PROJ's command-line tool on the EPSG definitions of
// the national systems.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Avvik.h"
#include "EurefProj.h"
#include "GridSkriver.h"
#include "Process.h"
#include "TmComplex.h"

namespace rvt {
namespace {

using test::kRad;

// Degrees, latitude first as the EPSG geographic systems expect; the library calls below convert
// to radians.
struct Punkt {
    double lat, lon;
};
struct Grid {
    double nord, ost;
};

// Runs cs2cs from `fra` to `til` on the points and reads its two first columns.
std::vector<std::array<double, 2>> cs2cs(const test::TempMappe& mappe, const std::string& fra, const std::string& til,
                                         const std::vector<Punkt>& punkter)
{
    const auto inn = mappe / "inn.txt";
    const auto ut = mappe / "ut.txt";
    {
        // The inner block closes the stream, so the points are flushed to disk before cs2cs opens
        // the file.
        std::ofstream f(inn);
        for (const Punkt& p : punkter)
            f << test::tall(p.lat) << ' ' << test::tall(p.lon) << '\n';
    }
    plat::SpawnOptions valg;
    valg.searchPath = true;
    valg.stdoutFile = ut;
    std::string feil;
    // Seven decimals of a metre keep the rounding of the printed result far below the 0.1 mm
    // tolerances.
    auto prosess = plat::Process::spawn({"cs2cs", "-f", "%.7f", fra, til, inn.string()}, valg, &feil);
    if (!prosess)
        throw std::runtime_error("cs2cs: " + feil);
    if (prosess->wait() != 0)
        throw std::runtime_error("cs2cs failed for " + fra + " " + til);
    std::vector<std::array<double, 2>> svar;
    std::ifstream f(ut);
    std::string linje;
    while (std::getline(f, linje)) {
        std::istringstream ord(linje);
        std::string a, b;
        ord >> a >> b;
        // A word that is not a number, such as the asterisk cs2cs prints for a point it cannot
        // convert, leaves the zero set here instead of throwing.
        std::array<double, 2> v{};
        std::from_chars(a.data(), a.data() + a.size(), v[0]);
        std::from_chars(b.data(), b.data() + b.size(), v[1]);
        svar.push_back(v);
    }
    return svar;
}

// One pair of systems, the box its points are drawn from in degrees, and the library call that
// must give the same grid position.
struct Tilfelle {
    std::string fra, til;
    bool nordForst;        // the target's axis order
    double latFra, latTil, lonFra, lonTil;
    double toleranse;      // metres
    std::function<Grid(const Punkt&)> egen;
};

// A non-zero status is reported but does not stop the test; the coordinates are still returned and
// compared.
Grid euref(int16_t kode, int16_t sone, const Punkt& p)
{
    Grid g{};
    EXPECT_EQ(EurefProjTrans(6, 0, p.lat * kRad, p.lon * kRad, kode, sone, g.nord, g.ost), 0);
    return g;
}

// TmComplex gets the longitude relative to the central meridian, so the meridian is subtracted
// after the conversion to radians. With the meridian at 15 degrees, longitude 12 goes in as -3
// degrees.
Grid kompleks(int32_t kind, double meridianRad, const Punkt& p)
{
    Grid g{};
    EXPECT_EQ(TmComplex(kind, 1, p.lat * kRad, p.lon * kRad - meridianRad, g.nord, g.ost), 0);
    return g;
}

TEST(Cs2cs, AgreesOnTheNationalSystems)
{
    // Axis meridians from Oslo in sixths of a degree. The value 15 for axis 4 gives 2.5 degrees
    // when divided by 6, and 0.04363 radians when divided by 343.774677078, which is 6 * 180 / pi.
    const int offset[8] = {-28, -14, 0, 15, 37, 61, 85, 110};
    // Takes axis 1 to 8, which picks both the offset and the EPSG code: axis 3 gives offset 0 and
    // EPSG:27393.
    auto ngo = [&](int akse, double latFra, double latTil) {
        const double m = offset[akse - 1] / 6.0;
        // PROJ's ellipsoid for NGO1948 differs from the library's by 0.4 mm in
        // the semi-major axis, worth up to 0.1 mm at the northern axes.
        return Tilfelle{"EPSG:4817", "EPSG:" + std::to_string(27390 + akse), true, latFra, latTil, m - 1.2, m + 1.2,
                        0.00015, [=](const Punkt& p) { return kompleks(kNgoAkse, offset[akse - 1] / 343.774677078, p); }};
    };
    // For UTM the central meridian is 6 * zone - 183 degrees, so the ED50 zones 31, 33 and 36 pass
    // 3, 15 and 33.
    const Tilfelle tilfeller[] = {
        {"EPSG:4258", "EPSG:25832", false, 58, 64, 5, 12, 0.0001, [](const Punkt& p) { return euref(7, 32, p); }},
        {"EPSG:4258", "EPSG:25833", false, 63, 70, 12, 18, 0.0001, [](const Punkt& p) { return euref(7, 33, p); }},
        {"EPSG:4258", "EPSG:25835", false, 68, 71, 24, 30, 0.0001, [](const Punkt& p) { return euref(7, 35, p); }},
        {"EPSG:4258", "EPSG:5105", true, 59, 63, 4.5, 6, 0.0001, [](const Punkt& p) { return euref(11, 5, p); }},
        {"EPSG:4258", "EPSG:5110", true, 58, 63, 10, 11, 0.0001, [](const Punkt& p) { return euref(11, 10, p); }},
        {"EPSG:4258", "EPSG:5123", true, 68, 71, 23, 24, 0.0001, [](const Punkt& p) { return euref(11, 23, p); }},
        {"EPSG:4258", "EPSG:5130", true, 69, 71, 30, 31, 0.0001, [](const Punkt& p) { return euref(11, 30, p); }},
        ngo(1, 58, 62), ngo(3, 58, 64), ngo(6, 66, 70), ngo(8, 68.5, 71),
        {"EPSG:4230", "EPSG:23031", false, 58, 62, 4, 6, 0.0001,
         [](const Punkt& p) { return kompleks(kEd50Utm, 3 * kRad, p); }},
        {"EPSG:4230", "EPSG:23033", false, 63, 70, 12, 18, 0.0001,
         [](const Punkt& p) { return kompleks(kEd50Utm, 15 * kRad, p); }},
        {"EPSG:4230", "EPSG:23036", false, 69, 71, 30, 31, 0.0001,
         [](const Punkt& p) { return kompleks(kEd50Utm, 33 * kRad, p); }},
    };
    test::TempMappe mappe;
    // The fixed seed repeats the same points in every run. The cases share one generator, so
    // adding or moving a case changes the points of those after it.
    test::Tilfeldig tilfeldig(123);
    for (const Tilfelle& t : tilfeller) {
        std::vector<Punkt> punkter;
        for (int i = 0; i < 25; ++i)
            punkter.push_back({tilfeldig.mellom(t.latFra, t.latTil), tilfeldig.mellom(t.lonFra, t.lonTil)});
        const auto svar = cs2cs(mappe, t.fra, t.til, punkter);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(svar.size(), punkter.size()) << t.til;
        for (std::size_t i = 0; i < punkter.size(); ++i) {
            const Grid g = t.egen(punkter[i]);
            // Puts PROJ's columns into north and east, as the axis order follows the EPSG
            // definition: easting first for the UTM targets, northing first for NTM and NGO1948.
            const double nord = t.nordForst ? svar[i][0] : svar[i][1];
            const double ost = t.nordForst ? svar[i][1] : svar[i][0];
            // The tolerance applies to the distance in the plane, not to each coordinate; a NaN
            // from the library fails too, because it is not less than anything.
            EXPECT_LT(std::hypot(g.nord - nord, g.ost - ost), t.toleranse)
                << t.til << " at " << punkter[i].lat << " " << punkter[i].lon;
        }
    }
}

} // namespace
} // namespace rvt
