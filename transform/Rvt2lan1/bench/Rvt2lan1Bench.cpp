// Speed and agreement of the projections, the geoid look-up and the whole
// transformation chain, measured in one run against PROJ on the same points:
// points per second of each, their ratio, and the largest difference. PROJ is
// asked for the transformation the library does: the projections on the
// library's own ellipsoids and meridians, the chain through the Helmert
// transformation its common points are made from, the global frames with the
// same velocity grids. The last column is the difference from PROJ's EPSG
// definition where that is another one. The first call of the common-point
// transformation (reading a file of 20 000 points and building the working
// set) is measured against a plain read of the same file, and the sort it
// uses against the exchange sort of the original. The collocation alone is
// measured against the plain one it replaced (their results must agree to
// the bit), and the covariances it cannot do without against PROJ.
//
// Usage: Rvt2lan1Bench [points [case]]   (default 200000 points; only the
// cases whose name holds `case`)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Avvik.h"
#include <filesystem>
#include <fstream>

#include "EurefProj.h"
#include "FellesPunkt.h"
#include "FellesPunktSkriver.h"
#include "GeoTrans.h"
#include "Grid.h"
#include "Itrf.h"
#include "GridSkriver.h"
#include "Kollokasjon.h"
#include "KollokasjonReferanse.h"
#include "ProjReferanse.h"
#include "Rvt2lan1Bibliotek.h"
#include "Tekst.h"
#include "Tilstand.h"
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

using Regel = std::function<Svar(const Punkt&)>;

// A random latitude and longitude, drawn in that order whatever order the
// compiler evaluates arguments in.
Punkt trekk(test::Tilfeldig& tilfeldig, double latFra, double latTil, double lonFra, double lonTil)
{
    const double lat = tilfeldig.mellom(latFra, latTil);
    return {lat, tilfeldig.mellom(lonFra, lonTil)};
}

std::string utvalg;

// `antall` EUREF89 UTM 32 positions along lines in the chain's area.
std::vector<Punkt> langsLinjer(std::size_t antall, const test::ProjReferanse& tilUtm)
{
    test::Tilfeldig tilfeldig(77);
    std::vector<Punkt> ut;
    Punkt her{};
    while (ut.size() < antall) {
        if (ut.empty() || tilfeldig.mellom(0.0, 1.0) < 0.5) {
            const Punkt g = trekk(tilfeldig, 58.5, 63.5, 8.5, 11.8);
            const auto u = tilUtm.forover(g.b, g.a);
            her = {u.y, u.x};
        }
        const std::size_t start = ut.size();
        ut.push_back(her);
        const int hjorner = static_cast<int>(tilfeldig.mellom(2.0, 200.0));
        double retning = tilfeldig.mellom(0.0, 6.283185307179586);
        for (int i = 1; i < hjorner && ut.size() < antall; ++i) {
            retning += tilfeldig.mellom(-0.3, 0.3);
            const double steg = tilfeldig.mellom(5.0, 30.0);
            her = {her.a + steg * std::cos(retning), her.b + steg * std::sin(retning)};
            ut.push_back(her);
        }
        if (tilfeldig.mellom(0.0, 1.0) < 0.1 && ut.size() < antall) {
            her = ut[start];
            ut.push_back(her);
        }
    }
    return ut;
}

// Runs both on every point, then reports speed and the largest difference in
// metres as `avvik` measures it; with `epsg`, also the largest difference
// from that (not timed).
void mål(const char* navn, const std::vector<Punkt>& punkter, const Regel& egen, const Regel& proj,
         const std::function<double(const Punkt&, Svar, Svar)>& avvik, const Regel& epsg = {})
{
    if (std::string(navn).find(utvalg) == std::string::npos)
        return;
    std::vector<Svar> a(punkter.size()), b(punkter.size());
    // Turn about, five rounds each, the best round of each: a busy machine
    // slows single rounds by more than the difference measured.
    double tEgen = 1e300, tProj = 1e300;
    for (int runde = 0; runde < 5; ++runde) {
        tEgen = std::min(tEgen, sekunder([&] {
                             for (std::size_t i = 0; i < punkter.size(); ++i)
                                 a[i] = egen(punkter[i]);
                         }));
        tProj = std::min(tProj, sekunder([&] {
                             for (std::size_t i = 0; i < punkter.size(); ++i)
                                 b[i] = proj(punkter[i]);
                         }));
    }
    double storst = 0.0, storstEpsg = 0.0;
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        storst = std::max(storst, avvik(punkter[i], a[i], b[i]));
        if (epsg)
            storstEpsg = std::max(storstEpsg, avvik(punkter[i], a[i], epsg(punkter[i])));
    }
    const double n = static_cast<double>(punkter.size());
    std::printf("%-40s %12.0f %12.0f %8.2f %12.4f", navn, n / tEgen, n / tProj, tProj / tEgen, storst * 1000.0);
    if (epsg)
        std::printf(" %12.4f", storstEpsg * 1000.0);
    std::printf("\n");
}

// A pipeline from geographic degrees (longitude first) through `trinn`.
std::string fraGrader(const std::string& trinn)
{
    return "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad" + trinn;
}

// The ellipsoids as the library has them: EUREF89 of the UTM and NTM series,
// EUREF89 and NGO1948 of the polynomials.
const std::string kEurefSerie = " +a=6378137 +f=0.00335281066474";
const std::string kEurefPolynom = " +a=6378137 +f=0.003352810681";
const std::string kNgoPolynom = " +a=6377492.0176 +f=0.003342773181";

} // namespace

int main(int argc, char** argv)
{
    const std::size_t antall = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    if (argc > 2)
        utvalg = argv[2];
    test::Tilfeldig tilfeldig(2024);
    std::printf("%zu points per case\n", antall);
    std::printf("%-40s %12s %12s %8s %12s %12s\n", "case", "points/s", "PROJ pts/s", "ratio", "max diff mm",
                "EPSG mm");

    // EUREF89 geographic to UTM zone 33 and to NTM zone 10. The series stop
    // at the third order in the flattening: 3 degrees from the central
    // meridian that leaves up to 0.063 mm.
    std::vector<Punkt> geo(antall);
    for (Punkt& p : geo)
        p = trekk(tilfeldig, 58.0, 71.0, 12.0, 18.0);
    const test::ProjReferanse utmEpsg("EPSG:4258", "EPSG:25833");
    const test::ProjReferanse utm(fraGrader(" +step +proj=utm +zone=33" + kEurefSerie));
    const auto planavvik = [](const Punkt&, Svar a, Svar b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const auto projFram = [](const test::ProjReferanse& proj) {
        return [&proj](const Punkt& p) {
            const auto r = proj.forover(p.b, p.a);
            return Svar{r.x, r.y};
        };
    };
    mål("EUREF89 geographic to UTM 33", geo,
        [](const Punkt& p) {
            int16_t sone = 33;
            Svar s{};
            EurefProjTrans(6, 0, p.a * kRad, p.b * kRad, 7, sone, s.y, s.x);
            return s;
        },
        projFram(utm), planavvik,
        projFram(utmEpsg));

    std::vector<Punkt> ntmPunkter(antall);
    for (Punkt& p : ntmPunkter)
        p = trekk(tilfeldig, 58.0, 64.0, 10.0, 11.0);
    const test::ProjReferanse ntmEpsg("EPSG:4258", "EPSG:5110");
    const test::ProjReferanse ntm(
        fraGrader(" +step +proj=tmerc +lat_0=58 +lon_0=10.5 +k=1 +x_0=100000 +y_0=1000000" + kEurefSerie));
    mål("EUREF89 geographic to NTM 10", ntmPunkter,
        [](const Punkt& p) {
            int16_t sone = 10;
            Svar s{};
            EurefProjTrans(6, 0, p.a * kRad, p.b * kRad, 11, sone, s.y, s.x);
            return s;
        },
        projFram(ntm), planavvik,
        projFram(ntmEpsg));

    // Grid to geographic: UTM zone 33 and NTM zone 10 by the Krueger series.
    const auto projBak = [](const test::ProjReferanse& proj) {
        return [&proj](const Punkt& p) {
            const auto r = proj.bakover(p.b, p.a);
            return Svar{r.x, r.y};
        };
    };
    const auto bakkeavvik = [](const Punkt&, Svar a, Svar b) {
        return test::bakkeavstand(a.y * kRad, (a.y - b.y) * kRad, (a.x - b.x) * kRad);
    };
    const auto bakover = [&](const char* navn, const test::ProjReferanse& proj, const test::ProjReferanse& epsg,
                             int16_t kode, int16_t sone, double latFra, double latTil, double lonFra, double lonTil) {
        std::vector<Punkt> grid(antall);
        for (Punkt& p : grid) {
            const Punkt g = trekk(tilfeldig, latFra, latTil, lonFra, lonTil);
            const auto r = proj.forover(g.b, g.a);
            p = {r.y, r.x};
        }
        mål(navn, grid,
            [=](const Punkt& p) {
                int16_t tilSone = 0;
                Svar s{};
                EurefProjTrans(kode, sone, p.a, p.b, 6, tilSone, s.y, s.x);
                return Svar{s.x / kRad, s.y / kRad};
            },
            projBak(proj), bakkeavvik, projBak(epsg));
    };
    bakover("EUREF89 UTM 33 to geographic", utm, utmEpsg, 7, 33, 58.0, 71.0, 11.0, 19.0);
    bakover("EUREF89 NTM 10 to geographic", ntm, ntmEpsg, 11, 10, 58.0, 64.0, 9.5, 11.5);
    // UTM zone 33 to NTM zone 15 by the ZOZO codes 23 and 215.
    {
        Rvt2lan1Tilstand zt;
        int32_t zHjelp = 0;
        const test::ProjReferanse utmTilNtmEpsg("EPSG:25833", "EPSG:5115");
        const test::ProjReferanse utmTilNtm("+proj=pipeline +step +inv +proj=utm +zone=33" + kEurefSerie +
                                            " +step +proj=tmerc +lat_0=58 +lon_0=15.5 +k=1 +x_0=100000 +y_0=1000000" +
                                            kEurefSerie);
        std::vector<Punkt> grid(antall);
        for (Punkt& p : grid) {
            const Punkt g = trekk(tilfeldig, 58.0, 71.0, 14.0, 17.0);
            const auto r = utm.forover(g.b, g.a);
            p = {r.y, r.x};
        }
        mål("ZOZO 23 (UTM 33) to 215 (NTM 15)", grid,
            [&](const Punkt& p) {
                ZozoArg a;
                a.fra = 23;
                a.c1 = p.a;
                a.c2 = p.b;
                a.til = 215;
                ZozoTrans(zt, a, zHjelp);
                return Svar{a.r2, a.r1};
            },
            projFram(utmTilNtm), planavvik,
            projFram(utmTilNtmEpsg));
    }

    // The entries as the editor calls them, through the library's lock, for
    // the EPSG codes a user names: UTM 33 and NTM 10 to and from geographic
    // (arc-seconds in the entries), and by the ZOZO codes 23 and 84.
    {
        test::Rvt2lan1 bib;
        const test::ProjReferanse ntmEpsgKode("EPSG:5110", "EPSG:4258");
        const auto gridPunkter = [&](const test::ProjReferanse& proj, double latFra, double latTil, double lonFra,
                                     double lonTil) {
            std::vector<Punkt> ut(antall);
            for (Punkt& p : ut) {
                const Punkt g = trekk(tilfeldig, latFra, latTil, lonFra, lonTil);
                const auto r = proj.forover(g.b, g.a);
                p = {r.y, r.x};
            }
            return ut;
        };
        const auto tilGeo = [&](int16_t kode, int16_t sone) {
            return [&bib, kode, sone](const Punkt& p) {
                const auto s = bib.geo(kode, sone, p.a, p.b, 0.0, 6);
                return Svar{s.r2 / 3600.0, s.r1 / 3600.0};
            };
        };
        const auto fraGeo = [&](int16_t kode, int16_t sone) {
            return [&bib, kode, sone](const Punkt& p) {
                const auto s = bib.geo(6, 0, p.a * 3600.0, p.b * 3600.0, 0.0, kode, sone);
                return Svar{s.r2, s.r1};
            };
        };
        const auto utmGrid = gridPunkter(utmEpsg, 58.0, 71.0, 11.0, 19.0);
        mål("__GeoTrans UTM 33 to geographic", utmGrid, tilGeo(7, 33), projBak(utmEpsg), bakkeavvik);
        mål("__ZozoTrans 23 (UTM 33) to 84", utmGrid,
            [&bib](const Punkt& p) {
                const auto s = bib.zozo(23, p.a, p.b, 0.0, 84);
                return Svar{s.r2 / 3600.0, s.r1 / 3600.0};
            },
            projBak(utmEpsg), bakkeavvik);
        mål("__GeoTrans geographic to UTM 33", geo, fraGeo(7, 33), projFram(utmEpsg), planavvik);
        const auto ntmGrid = gridPunkter(ntmEpsg, 58.0, 64.0, 9.5, 11.5);
        mål("__GeoTrans NTM 10 to geographic", ntmGrid, tilGeo(11, 10), projFram(ntmEpsgKode), bakkeavvik);
        mål("__GeoTrans geographic to NTM 10", ntmPunkter, fraGeo(11, 10), projFram(ntmEpsg), planavvik);
    }

    // NGO1948 axis III grid to geographic (longitude from Oslo).
    const test::ProjReferanse ngoEpsg("EPSG:4817", "EPSG:27393");
    const test::ProjReferanse ngo(fraGrader(" +step +proj=tmerc +lat_0=58 +lon_0=0 +k=1 +x_0=0 +y_0=0" + kNgoPolynom));
    std::vector<Punkt> akse(antall);
    for (Punkt& p : akse) {
        const Punkt g = trekk(tilfeldig, 58.0, 64.0, -1.2, 1.2);
        const auto r = ngo.forover(g.b, g.a);
        p = {r.y, r.x};
    }
    mål("NGO1948 axis III to geographic", akse,
        [](const Punkt& p) {
            Svar s{};
            TmComplex(kNgoAkse, 2, p.a, p.b, s.y, s.x);
            return Svar{s.x / kRad, s.y / kRad};
        },
        projBak(ngo), bakkeavvik, projBak(ngoEpsg));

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
        p = trekk(tilfeldig, 58.0, 71.0, 5.0, 31.0);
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
    // The exported entry as callers use it: radians, through the library's lock.
    {
        test::Rvt2lan1 bib;
        bib.settGeoide(fil);
        mål("geoid height by __gdec", hoyder,
            [&](const Punkt& p) {
                const double lat = p.a * kRad, lon = p.b * kRad;
                double n = 0.0;
                int16_t status = 0;
                bib.gdec(&lat, &lon, &n, &status);
                return Svar{n, 0.0};
            },
            [&](const Punkt& p) { return Svar{vgrid.forover(p.b * kRad, p.a * kRad, 0.0).z, 0.0}; },
            [](const Punkt&, Svar a, Svar b) { return std::fabs(a.x - b.x); });
    }
    // The interpolation alone, without looking at the file again.
    mål("geoid height, grid held without check", hoyder,
        [&](const Punkt& p) { return Svar{GridVerdiGrader(kilde.fil(), kilde.hode(), p.a, p.b), 0.0}; },
        [&](const Punkt& p) { return Svar{vgrid.forover(p.b * kRad, p.a * kRad, 0.0).z, 0.0}; },
        [](const Punkt&, Svar a, Svar b) { return std::fabs(a.x - b.x); });

    // The chain from EUREF89 UTM 32 to NGO1948 axis 3 through the common
    // points of a synthetic file of about 20 000 points over southern Norway,
    // made by the library's fixed Helmert transformation; PROJ does that
    // Helmert transformation between the same projections. The collocation
    // has no counterpart in PROJ: between the points it leaves millimetres,
    // and it costs the covariances of 20 points and the inverse of their
    // matrix for every point. A second state has a file without points and
    // so takes the Helmert fall-back, the same transformation as PROJ's.
    std::printf("\n");
    const auto felles = test::lagFellesPunkter(58.0, 64.0, 0.05, 5.0, 12.0, 7.0 / 164.0, false);
    const auto fellesFil = mappe / "lan1_fellesp.bin";
    test::skrivFellesPunktFil(fellesFil, felles);
    test::skrivOmrGrenser(mappe.sti());
    const auto tilstand = [&](const std::filesystem::path& punktFil) {
        auto t = std::make_unique<Rvt2lan1Tilstand>();
        t->mappe = mappe.sti();
        skrivBlankfylt(t->fellesPunktFil.data(), t->fellesPunktFil.size(), punktFil.string());
        t->settEnhetNavn(kGeoideEnhet, fil);
        return t;
    };
    const auto tomFil = mappe / "tom_fellesp.bin";
    test::skrivFellesPunktFil(tomFil, {});
    const auto tPunkter = tilstand(fellesFil), tHelmert = tilstand(tomFil);
    Rvt2lan1Tilstand& t = *tPunkter;
    const double tLes = sekunder([&] {
        std::ifstream inn(fellesFil, std::ios::binary);
        std::string alt(std::filesystem::file_size(fellesFil), '\0');
        if (!inn.read(alt.data(), static_cast<std::streamsize>(alt.size())))
            std::printf("file not read\n");
    });
    int32_t hjelp = 0;
    const auto kjede = [&hjelp](Rvt2lan1Tilstand& tilst) {
        return [&tilst, &hjelp](const Punkt& p) {
            GeoArg a;
            a.fra = 7;
            a.fraSone = 32;
            a.c1 = p.a;
            a.c2 = p.b;
            a.til = 4;
            a.tilSone = 3;
            GeoTrans(tilst, a, hjelp);
            return Svar{a.r2, a.r1};
        };
    };
    const double tForste = sekunder([&] { kjede(t)({6650000.0, 560000.0}); });
    std::printf("%zu common points: first call (read, sort, build) %.1f ms, plain read of the file %.2f ms, "
                "ratio %.1f\n",
                felles.size(), tForste * 1000.0, tLes * 1000.0, tForste / tLes);

    // The working set's sort against the exchange sort of the original.
    std::vector<double> breddeListe;
    for (const auto& p : felles)
        breddeListe.push_back(p.ngoLat);
    std::vector<double> bytte = breddeListe;
    for (std::size_t i = bytte.size(); i-- > 0;)
        std::swap(bytte[i], bytte[(i * 7919) % bytte.size()]);
    std::vector<double> stabil = bytte;
    const double tBytte = sekunder([&] {
        for (std::size_t i = 0; i < bytte.size(); ++i)
            for (std::size_t j = i; j < bytte.size(); ++j)
                if (bytte[i] > bytte[j])
                    std::swap(bytte[i], bytte[j]);
    });
    const double tStabil = sekunder([&] { std::stable_sort(stabil.begin(), stabil.end()); });
    std::printf("sorting %zu latitudes: exchange sort %.1f ms, stable sort %.3f ms, ratio %.0f\n", bytte.size(),
                tBytte * 1000.0, tStabil * 1000.0, tBytte / tStabil);

    std::vector<Punkt> utmPunkter(std::min<std::size_t>(antall, 50000));
    const test::ProjReferanse tilUtm("EPSG:4258", "EPSG:25832");
    for (Punkt& p : utmPunkter) {
        const Punkt g = trekk(tilfeldig, 58.5, 63.5, 8.5, 11.8);
        const auto u = tilUtm.forover(g.b, g.a);
        p = {u.y, u.x};
    }
    // The NGO1948 longitude counts from Greenwich less 0.18715020125 rad here.
    const test::ProjReferanse utmTilNgo("+proj=pipeline +step +inv +proj=utm +zone=32" + kEurefPolynom +
                                        test::pipelineTrinn(test::helmertNgoEurefTrinn(), true) +
                                        " +step +proj=tmerc +lat_0=58 +lon_0=" + test::tall(0.18715020125 / kRad) +
                                        " +k=1 +x_0=0 +y_0=0" + kNgoPolynom);
    const test::ProjReferanse utmTilNgoEpsg("EPSG:25832", "EPSG:27393");
    std::printf("%zu points per case\n", utmPunkter.size());
    mål("EUREF89 UTM 32 to NGO1948 axis 3 (chain)", utmPunkter, kjede(t), projFram(utmTilNgo), planavvik,
        projFram(utmTilNgoEpsg));
    mål("the same by the Helmert fall-back", utmPunkter, kjede(*tHelmert), projFram(utmTilNgo), planavvik,
        projFram(utmTilNgoEpsg));
    // The same number of points as a map file has them: lines of 2 to 200
    // vertices 5 to 30 m apart, half of them beginning where the one before
    // ended, every tenth closed. Consecutive points lie close but hardly
    // ever at the same latitude, so they share no collocation.
    std::vector<Punkt> linjer = langsLinjer(utmPunkter.size(), tilUtm);
    mål("EUREF89 UTM 32 to NGO1948 axis 3 (chain, along lines)", linjer, kjede(t), projFram(utmTilNgo), planavvik,
        projFram(utmTilNgoEpsg));
    // The collocation alone (EUREF89 geographic to NGO1948) against the plain
    // one it replaced, on the chain's random points: the second column is the
    // plain collocation's, the ratio the speed-up, the difference must be 0.
    {
        struct Kall {
            double lat, lon;
            int32_t reg;
        };
        std::vector<Kall> kall;
        std::vector<Punkt> indeks;
        const test::ProjReferanse fraUtm("EPSG:25832", "EPSG:4258");
        for (const Punkt& u : utmPunkter) {
            const auto g = fraUtm.forover(u.b, u.a);
            Kall k{g.y * kRad, g.x * kRad, 0};
            if (FellesPunktRegion(t, 1, k.lat, k.lon, k.reg) == 0) {
                indeks.push_back({static_cast<double>(kall.size()), 0.0});
                kall.push_back(k);
            }
        }
        test::GammeltArbeid gammelt;
        const auto kolloker = [&](bool plain) {
            return [&t, &kall, &gammelt, plain](const Punkt& p) {
                const Kall& k = kall[static_cast<std::size_t>(p.a)];
                Svar s{};
                if (plain)
                    test::gammelKollokasjon(t.felles.sett, gammelt, 1, k.reg, k.lat, k.lon, s.y, s.x);
                else
                    FellesPunktKollokasjon(t.felles, 1, k.reg, k.lat, k.lon, s.y, s.x);
                return s;
            };
        };
        mål("collocation alone against the plain one", indeks, kolloker(false), kolloker(true),
            [](const Punkt&, Svar a, Svar b) { return std::hypot(a.x - b.x, a.y - b.y); });
    }
    // What no faster arithmetic takes away: the exp and cos of the 230
    // covariances of one position and its 20 points, against PROJ's Helmert
    // chain on the same points.
    mål("230 covariances alone", utmPunkter,
        [](const Punkt& p) {
            const double d0 = std::fmod(p.a, 0.01);
            double sum = 0.0;
            for (int i = 0; i < 230; ++i)
                sum += kovarians(d0 + i * 0.00107);
            return Svar{sum, 0.0};
        },
        projFram(utmTilNgo), [](const Punkt&, Svar, Svar) { return 0.0; });

    // ITRF2008 at an epoch to EUREF89 with the velocity grids and the
    // parameter file, against the same Helmert chain and velocity grids
    // composed by PROJ.
    std::ofstream(mappe / "itrf.txt") << "12.5 -3.25 7.0 4.5 1.2 -0.7 2.4 1995.0 0\n";
    t.settEnhetNavn(kParameterEnhet, (mappe / "itrf.txt").string());
    const test::FartGrid fart = test::skrivFartGrid(mappe.sti());
    t.settEnhetNavn(kFartNordEnhet, fart.nord.string());
    t.settEnhetNavn(kFartNordEnhet + 1, fart.ost.string());
    t.settEnhetNavn(kFartHoydeEnhet, fart.opp.string());
    const test::ProjReferanse itrf(test::itrf2008TilEuref89(2015.0, fart.ostNordCtable2.string(), fart.oppGtx.string()));
    const test::ProjReferanse kart("+proj=cart +ellps=GRS80");
    struct Kart {
        double x, y, z;
    };
    std::vector<Kart> kartPunkter(utmPunkter.size());
    for (Kart& k : kartPunkter) {
        const Punkt g = trekk(tilfeldig, 58, 71, 5, 30);
        const auto c = kart.forover(g.b * kRad, g.a * kRad, 100.0);
        k = {c.x, c.y, c.z};
    }
    std::vector<Punkt> indeks(kartPunkter.size());
    for (std::size_t i = 0; i < indeks.size(); ++i)
        indeks[i] = {static_cast<double>(i), 0.0};
    std::vector<Kart> egneKart(kartPunkter.size()), projKart(kartPunkter.size());
    mål("ITRF2008 at 2015 to EUREF89", indeks,
        [&](const Punkt& p) {
            const Kart& k = kartPunkter[static_cast<std::size_t>(p.a)];
            GeoArg a;
            a.fra = 13;
            a.c1 = k.x;
            a.c2 = k.y;
            a.c3 = k.z;
            a.til = 8;
            a.r1 = 2015.0;
            GeoTrans(t, a, hjelp);
            egneKart[static_cast<std::size_t>(p.a)] = {a.r1, a.r2, a.r3};
            return Svar{a.r1, a.r2};
        },
        [&](const Punkt& p) {
            const Kart& k = kartPunkter[static_cast<std::size_t>(p.a)];
            const auto r = itrf.forover(k.x, k.y, k.z, 2015.0);
            projKart[static_cast<std::size_t>(p.a)] = {r.x, r.y, r.z};
            return Svar{r.x, r.y};
        },
        [&](const Punkt& p, Svar, Svar) {
            const Kart& a = egneKart[static_cast<std::size_t>(p.a)];
            const Kart& b = projKart[static_cast<std::size_t>(p.a)];
            return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
        });
    return 0;
}
