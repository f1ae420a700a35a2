// Speed and agreement of the projections and the geoid look-up, measured in
// one run against PROJ on the same points: points per second of each, their
// ratio, and the largest difference.
//
// Usage: Rvt2lan1Bench [points]   (default 200000)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Avvik.h"
#include "EurefProj.h"
#include "Grid.h"
#include "GridSkriver.h"
#include "ProjReferanse.h"
#include "TmComplex.h"

namespace {

using namespace rvt;
using test::kRad;

struct Punkt {
    double a, b;
};
struct Svar {
    double x, y;
};

double sekunder(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs both on every point, then reports speed and the largest difference in
// metres as `avvik` measures it.
void mål(const char* navn, const std::vector<Punkt>& punkter, const std::function<Svar(const Punkt&)>& egen,
         const std::function<Svar(const Punkt&)>& proj, const std::function<double(const Punkt&, Svar, Svar)>& avvik)
{
    std::vector<Svar> a(punkter.size()), b(punkter.size());
    const double tEgen = sekunder([&] {
        for (std::size_t i = 0; i < punkter.size(); ++i)
            a[i] = egen(punkter[i]);
    });
    const double tProj = sekunder([&] {
        for (std::size_t i = 0; i < punkter.size(); ++i)
            b[i] = proj(punkter[i]);
    });
    double storst = 0.0;
    for (std::size_t i = 0; i < punkter.size(); ++i)
        storst = std::max(storst, avvik(punkter[i], a[i], b[i]));
    const double n = static_cast<double>(punkter.size());
    std::printf("%-40s %12.0f %12.0f %8.2f %12.4f\n", navn, n / tEgen, n / tProj, tProj / tEgen, storst * 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t antall = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    test::Tilfeldig tilfeldig(2024);
    std::printf("%zu points per case\n", antall);
    std::printf("%-40s %12s %12s %8s %12s\n", "case", "points/s", "PROJ pts/s", "ratio", "max diff mm");

    // EUREF89 geographic to UTM zone 33 and to NTM zone 10.
    std::vector<Punkt> geo(antall);
    for (Punkt& p : geo)
        p = {tilfeldig.mellom(58.0, 71.0), tilfeldig.mellom(12.0, 18.0)};
    const test::ProjReferanse utm("EPSG:4258", "EPSG:25833");
    mål("EUREF89 geographic to UTM 33", geo,
        [](const Punkt& p) {
            int16_t sone = 33;
            Svar s{};
            EurefProjTrans(6, 0, p.a * kRad, p.b * kRad, 7, sone, s.y, s.x);
            return s;
        },
        [&](const Punkt& p) {
            const auto r = utm.forover(p.b, p.a);
            return Svar{r.x, r.y};
        },
        [](const Punkt&, Svar a, Svar b) { return std::hypot(a.x - b.x, a.y - b.y); });

    std::vector<Punkt> ntmPunkter(antall);
    for (Punkt& p : ntmPunkter)
        p = {tilfeldig.mellom(58.0, 64.0), tilfeldig.mellom(10.0, 11.0)};
    const test::ProjReferanse ntm("EPSG:4258", "EPSG:5110");
    mål("EUREF89 geographic to NTM 10", ntmPunkter,
        [](const Punkt& p) {
            int16_t sone = 10;
            Svar s{};
            EurefProjTrans(6, 0, p.a * kRad, p.b * kRad, 11, sone, s.y, s.x);
            return s;
        },
        [&](const Punkt& p) {
            const auto r = ntm.forover(p.b, p.a);
            return Svar{r.x, r.y};
        },
        [](const Punkt&, Svar a, Svar b) { return std::hypot(a.x - b.x, a.y - b.y); });

    // NGO1948 axis III grid to geographic (longitude from Oslo).
    const test::ProjReferanse ngo("EPSG:4817", "EPSG:27393");
    std::vector<Punkt> akse(antall);
    for (Punkt& p : akse) {
        const auto r = ngo.forover(tilfeldig.mellom(-1.2, 1.2), tilfeldig.mellom(58.0, 64.0));
        p = {r.y, r.x};
    }
    mål("NGO1948 axis III to geographic", akse,
        [](const Punkt& p) {
            Svar s{};
            TmComplex(kNgoAkse, 2, p.a, p.b, s.y, s.x);
            return Svar{s.x / kRad, s.y / kRad};
        },
        [&](const Punkt& p) {
            const auto r = ngo.bakover(p.b, p.a);
            return Svar{r.x, r.y};
        },
        [](const Punkt&, Svar a, Svar b) { return test::bakkeavstand(a.y * kRad, (a.y - b.y) * kRad, (a.x - b.x) * kRad); });

    // Geoid height from a grid of the country's extent at 0.025 by 0.05
    // degree, and the same grid as GTX for PROJ.
    test::TempMappe mappe;
    const test::SyntetiskGrid grid =
        test::lagGrid(57.0, 72.0, 4.0, 32.0, 0.025, 0.05, test::syntetiskGeoide);
    const std::string fil = (mappe / "HREF.bin").string();
    test::skrivGrid(fil, grid);
    test::skrivGtx(mappe / "HREF.gtx", grid);
    const test::ProjReferanse vgrid("+proj=vgridshift +grids=" + (mappe / "HREF.gtx").string() + " +multiplier=1");
    std::vector<Punkt> hoyder(antall);
    for (Punkt& p : hoyder)
        p = {tilfeldig.mellom(58.0, 71.0), tilfeldig.mellom(5.0, 31.0)};
    GridKilde kilde;
    mål("geoid height", hoyder,
        [&](const Punkt& p) {
            Svar s{};
            int32_t status = 0;
            GeoideHoyde(kilde, fil, p.a, p.b, s.x, status);
            return s;
        },
        [&](const Punkt& p) { return Svar{vgrid.forover(p.b * kRad, p.a * kRad, 0.0).z, 0.0}; },
        [](const Punkt&, Svar a, Svar b) { return std::fabs(a.x - b.x); });
    // The interpolation alone, without looking at the file again.
    mål("geoid height, grid held without check", hoyder,
        [&](const Punkt& p) { return Svar{GridVerdiGrader(kilde.fil(), kilde.hode(), p.a, p.b), 0.0}; },
        [&](const Punkt& p) { return Svar{vgrid.forover(p.b * kRad, p.a * kRad, 0.0).z, 0.0}; },
        [](const Punkt&, Svar a, Svar b) { return std::fabs(a.x - b.x); });
    return 0;
}
