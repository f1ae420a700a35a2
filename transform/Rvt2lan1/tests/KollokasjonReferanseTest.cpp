// The collocation of the library against the plain one it replaced, bit for
// bit: near and far from the common points, on the region outlines, on the
// points themselves, and the same position again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Avvik.h"
#include "FellesPunkt.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "Kollokasjon.h"
#include "KollokasjonReferanse.h"
#include "Tekst.h"
#include "Tilstand.h"

namespace rvt {
namespace {

using test::FellesPunktPost;
using test::kRad;

struct Posisjon {
    double lat, lon;   // degrees
};

// Common points as real files have them: scattered, with a lattice in one
// part (equal distances and latitudes), close pairs, every class, and the
// region classes inside their outlines. The partners are shifted by a smooth
// field, so that EUREF89 latitudes are not in the order of the NGO1948 ones.
std::vector<FellesPunktPost> fellesPunkter()
{
    test::Tilfeldig tilfeldig(31);
    std::vector<FellesPunktPost> punkter;
    const auto legg = [&](double lat, double lon, const std::string& klasse) {
        FellesPunktPost p;
        p.navn = "P" + std::to_string(punkter.size());
        p.ngoLat = lat;
        p.ngoLon = lon;
        double dLat = 0, dLon = 0;
        test::forvrengning(lat, lon, dLat, dLon);
        p.eurLat = lat + 0.0009 + 30 * dLat;
        p.eurLon = lon - 0.0021 + 30 * dLon;
        p.klasse = klasse;
        punkter.push_back(p);
    };
    const char* klasser[] = {"1", "1", "1", "1", "1", "1", "1", "b", "h", "2", "3", "4"};
    for (int i = 0; i < 2400; ++i) {
        const double lat = tilfeldig.mellom(58.4, 61.2), lon = tilfeldig.mellom(8.4, 11.8);
        legg(lat, lon, klasser[static_cast<int>(tilfeldig.mellom(0, 12))]);
    }
    for (int i = 0; i < 300; ++i) {
        const double lat = tilfeldig.mellom(59.0, 59.4), lon = tilfeldig.mellom(9.3, 9.8);
        legg(lat, lon, "3");
    }
    for (int i = 0; i < 300; ++i) {
        const double lat = tilfeldig.mellom(58.65, 58.95), lon = tilfeldig.mellom(9.3, 9.9);
        legg(lat, lon, "4");
    }
    for (int i = 0; i < 500; ++i) {
        const double lat = tilfeldig.mellom(62.2, 63.5), lon = tilfeldig.mellom(5.2, 9.2);
        legg(lat, lon, i % 3 == 0 ? "1" : "2");
    }
    for (int r = 0; r < 12; ++r)
        for (int k = 0; k < 12; ++k)
            legg(60.0 + r * 0.04, 10.0 + k * 0.08, "1");
    // Pairs closer than the working set keeps apart, and a point twice.
    for (int i = 0; i < 20; ++i) {
        const double lat = tilfeldig.mellom(59.5, 60.5), lon = tilfeldig.mellom(9.0, 11.0);
        legg(lat, lon, "1");
        legg(lat + 1e-7, lon - 1e-7, "1");
        legg(lat, lon, "1");
    }
    return punkter;
}

// Packed symmetric matrices of every kind the collocation can meet and some
// it cannot: covariances of scattered points, of points twice and nearly
// twice (no longer positive definite), with rows that take no part, and one
// whose factor overflows.
std::vector<std::vector<double>> matriser()
{
    test::Tilfeldig tilfeldig(41);
    std::vector<std::vector<double>> ut;
    for (int m = 1; m <= 24; ++m)
        for (int slag = 0; slag < 6; ++slag) {
            std::vector<double> lat, lon;
            for (int i = 0; i < m; ++i) {
                lat.push_back(tilfeldig.mellom(60.0, 60.25));
                lon.push_back(tilfeldig.mellom(5.0, 5.2));
            }
            if (slag == 1 && m > 3) {
                lat[2] = lat[0];
                lon[2] = lon[0];
                lat[m - 1] = lat[1] + 1e-12;
                lon[m - 1] = lon[1];
            }
            std::vector<double> c(static_cast<std::size_t>(m)), A(static_cast<std::size_t>(m * (m + 1) / 2));
            KovMatrise(m, 60.1, 5.1, lat, lon, c, A);
            if (slag == 2)
                for (int i = 1; i <= m; i += 3)
                    A[pakket(i, i, m)] = i % 2 == 0 ? 0.0 : 1e-21;
            if (slag == 3)   // symmetric, positive diagonal, far from definite
                for (int i = 1; i <= m; ++i)
                    for (int j = i; j <= m; ++j)
                        A[pakket(i, j, m)] = i == j ? tilfeldig.mellom(0.1, 1.0) : tilfeldig.mellom(-1.0, 1.0);
            if (slag == 4)   // the factor grows without bound
                for (int i = 1; i <= m; ++i)
                    for (int j = i; j <= m; ++j)
                        A[pakket(i, j, m)] = i == j ? 2e-20 : 1.0;
            if (slag == 5)   // all points at one place
                for (int i = 1; i <= m; ++i)
                    for (int j = i; j <= m; ++j)
                        A[pakket(i, j, m)] = kovarians(0.0);
            ut.push_back(A);
        }
    return ut;
}

int orden(std::size_t pakketStorrelse)
{
    int m = 0;
    while (static_cast<std::size_t>((m + 1) * (m + 2) / 2) <= pakketStorrelse)
        ++m;
    return m;
}

TEST(InvSymTett, TheSameBitsAsTheInversionElementByElement)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::vector<double>& A : matriser()) {
        const int m = orden(A.size());
        const std::size_t n = static_cast<std::size_t>(m);
        std::vector<double> gammel = A;
        test::gammelInvSymMat(m, gammel);
        // The packed entry.
        std::vector<double> ny = A;
        InvSymMat(m, ny);
        for (std::size_t k = 0; k < A.size(); ++k)
            ASSERT_EQ(std::bit_cast<uint64_t>(ny[k]), std::bit_cast<uint64_t>(gammel[k])) << "order " << m << " at " << k;
        // The full matrix, where every diagonal element takes part; its lower
        // triangle is not read.
        bool allMed = true;
        for (int i = 1; i <= m; ++i)
            allMed = allMed && A[pakket(i, i, m)] > 1e-20;
        if (!allMed)
            continue;
        std::vector<double> tett(n * n, nan), arbeid(invSymTettArbeid(m), nan);
        for (int i = 1; i <= m; ++i)
            for (int j = i; j <= m; ++j)
                tett[static_cast<std::size_t>((i - 1) * m + j - 1)] = A[pakket(i, j, m)];
        InvSymTett(m, tett, arbeid);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= m; ++j) {
                const double g = i <= j ? gammel[pakket(i, j, m)] : gammel[pakket(j, i, m)];
                ASSERT_EQ(std::bit_cast<uint64_t>(tett[static_cast<std::size_t>((i - 1) * m + j - 1)]),
                          std::bit_cast<uint64_t>(g))
                    << "order " << m << " at " << i << " " << j;
            }
    }
}

class KollokasjonReferanse_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.mappe = mappe.sti();
        lesPunkter(fellesPunkter());
        test::skrivOmrGrenser(mappe.sti());
    }
    void lesPunkter(const std::vector<FellesPunktPost>& punkter)
    {
        test::skrivFellesPunktFil(mappe / "lan1_fellesp.bin", punkter);
        skrivBlankfylt(t.fellesPunktFil.data(), t.fellesPunktFil.size(), (mappe / "lan1_fellesp.bin").string());
        t.felles.bygget = false;
    }

    // Both collocations at each position, in the order given, in the state
    // the calls before left; returns how many collocated.
    int sammenlign(int32_t retning, const std::vector<Posisjon>& posisjoner)
    {
        int kollokert = 0;
        for (const Posisjon& p : posisjoner) {
            const double lat = p.lat * kRad, lon = p.lon * kRad;
            const std::string hvor = "direction " + std::to_string(retning) + " at " + test::tall(p.lat) + " " +
                                     test::tall(p.lon);
            int32_t reg = 0;
            const int32_t omraade = FellesPunktRegion(t, retning, lat, lon, reg);
            if (omraade != 0) {
                EXPECT_EQ(omraade, kFpUtenforOmraade) << hvor;
                continue;
            }
            double nyLat = -1, nyLon = -1, gLat = -1, gLon = -1;
            const int32_t ny = FellesPunktKollokasjon(t.felles, retning, reg, lat, lon, nyLat, nyLon);
            const int32_t gammel = test::gammelKollokasjon(t.felles.sett, retning, reg, lat, lon, gLat, gLon);
            EXPECT_EQ(ny, gammel) << hvor;
            EXPECT_EQ(std::bit_cast<uint64_t>(nyLat), std::bit_cast<uint64_t>(gLat)) << hvor;
            EXPECT_EQ(std::bit_cast<uint64_t>(nyLon), std::bit_cast<uint64_t>(gLon)) << hvor;
            if (ny != gammel || nyLat != gLat || nyLon != gLon)
                return -1;
            if (gammel == kFpHelmert)
                continue;
            ++kollokert;
            // The whole transformation passes the collocation on.
            double la = 0, lo = 0;
            int32_t hjelp = 5;
            EXPECT_EQ(FellesPunktTrans(t, retning, lat, lon, la, lo, hjelp), gammel) << hvor;
            EXPECT_EQ(std::bit_cast<uint64_t>(la), std::bit_cast<uint64_t>(gLat)) << hvor;
            EXPECT_EQ(std::bit_cast<uint64_t>(lo), std::bit_cast<uint64_t>(gLon)) << hvor;
        }
        return kollokert;
    }
    // Both directions: the positions as NGO1948, and as EUREF89 by the
    // same shift the partners have.
    void sammenlignBegge(const std::vector<Posisjon>& posisjoner, int minst)
    {
        std::vector<Posisjon> euref;
        for (const Posisjon& p : posisjoner)
            euref.push_back({p.lat + 0.0009, p.lon - 0.0021});
        EXPECT_GE(sammenlign(0, posisjoner), minst);
        EXPECT_GE(sammenlign(1, euref), minst);
    }

    test::TempMappe mappe;
    Rvt2lan1Tilstand t;
    test::Tilfeldig tilfeldig{97};
};

TEST_F(KollokasjonReferanse_, ScatteredPositions)
{
    std::vector<Posisjon> p;
    for (int i = 0; i < 4000; ++i) {
        const double lat = tilfeldig.mellom(58.3, 63.7);
        p.push_back({lat, tilfeldig.mellom(4.8, 12.0)});
    }
    sammenlignBegge(p, 2500);
}

TEST_F(KollokasjonReferanse_, FarFromEveryPointAndAtTheEdges)
{
    // Beyond the points by up to two degrees (the search widens pass by pass
    // and gives up at 0.72 degrees), and far inside the area but away from
    // all.
    std::vector<Posisjon> p;
    for (int i = 0; i <= 200; ++i) {
        const double d = i * 0.01;
        p.push_back({58.4 - d, 10.0});
        p.push_back({61.2 + d, 9.0});
        p.push_back({59.5, 8.4 - d});
        p.push_back({60.5, 11.8 + d});
        p.push_back({58.4 - d, 8.4 - d});
    }
    for (const Posisjon& fjern : {Posisjon{66.0, 14.0}, {70.0, 25.0}, {56.0, 2.0}, {64.5, 30.0}})
        p.push_back(fjern);
    sammenlignBegge(p, 300);
}

TEST_F(KollokasjonReferanse_, OnTheRegionOutlines)
{
    // Across each edge of the outlines of regions 2, 3 and 4 (as EUREF89
    // positions, where the outlines lie), from a metre to a millimetre off it
    // and on it.
    const std::vector<std::vector<Posisjon>> omriss = {
        {{62.2, 7.2}, {62.86, 5.0}, {63.6, 7.2}, {62.86, 9.4}, {62.2, 7.2}},
        {{59.0, 9.3}, {59.0, 9.8}, {59.4, 9.8}, {59.4, 9.3}, {59.0, 9.3}},
        {{58.65, 9.3}, {58.65, 9.9}, {58.95, 9.9}, {58.95, 9.3}, {58.65, 9.3}},
    };
    std::vector<Posisjon> euref;
    for (const auto& o : omriss)
        for (std::size_t k = 0; k + 1 < o.size(); ++k)
            for (int s = 0; s <= 20; ++s) {
                const double f = s / 20.0;
                const Posisjon kant{o[k].lat + f * (o[k + 1].lat - o[k].lat), o[k].lon + f * (o[k + 1].lon - o[k].lon)};
                for (const double d : {-1e-5, -1e-7, -1e-8, 0.0, 1e-8, 1e-7, 1e-5}) {
                    euref.push_back({kant.lat + d, kant.lon});
                    euref.push_back({kant.lat, kant.lon + d});
                }
            }
    EXPECT_GE(sammenlign(1, euref), 3000);
    // The same positions as NGO1948: the area test moves them by the Helmert
    // shift, so a band around each edge.
    std::vector<Posisjon> ngo;
    for (const Posisjon& e : euref)
        ngo.push_back({e.lat - 0.0009 + tilfeldig.mellom(-0.002, 0.002), e.lon + 0.0021 + tilfeldig.mellom(-0.004, 0.004)});
    EXPECT_GE(sammenlign(0, ngo), 3000);
}

TEST_F(KollokasjonReferanse_, OnTheCommonPointsAndBetweenEqualNeighbours)
{
    std::vector<Posisjon> ngo, euref;
    for (const FellesPunktPost& f : fellesPunkter()) {
        ngo.push_back({f.ngoLat, f.ngoLon});
        euref.push_back({f.eurLat, f.eurLon});
    }
    // The centres of the lattice's cells and the midpoints of its sides.
    for (int r = 0; r < 11; ++r)
        for (int k = 0; k < 11; ++k) {
            ngo.push_back({60.02 + r * 0.04, 10.04 + k * 0.08});
            ngo.push_back({60.0 + r * 0.04, 10.04 + k * 0.08});
            ngo.push_back({60.02 + r * 0.04, 10.0 + k * 0.08});
        }
    EXPECT_GE(sammenlign(0, ngo), 3500);
    EXPECT_GE(sammenlign(1, euref), 3500);
}

TEST_F(KollokasjonReferanse_, TheSamePositionAgainAndAlongLines)
{
    std::vector<Posisjon> p;
    for (int i = 0; i < 300; ++i) {
        const double lat = tilfeldig.mellom(58.6, 61.0), lon = tilfeldig.mellom(8.6, 11.6);
        // Twice and three times in a row, then back to one before.
        p.push_back({lat, lon});
        p.push_back({lat, lon});
        if (i % 2 == 0)
            p.push_back({lat, lon});
        if (i > 0 && i % 5 == 0)
            p.push_back(p[p.size() - 4]);
    }
    // Lines of short steps, one after the other: along a parallel (the same
    // latitude, so the same scaled longitudes of the points), along a
    // meridian and aslant.
    for (int i = 0; i < 400; ++i)
        p.push_back({59.7, 9.9 + i * 1e-6});
    for (int i = 0; i < 400; ++i)
        p.push_back({59.7, 10.3 + i * 1e-3});
    for (int i = 0; i < 400; ++i)
        p.push_back({60.1 + i * 1e-7, 10.6});
    for (int i = 0; i < 400; ++i)
        p.push_back({60.6 + i * 2e-5, 9.2 + i * 3e-5});
    sammenlignBegge(p, 2400);
}

TEST_F(KollokasjonReferanse_, RegionsWithFewOfTheirOwnPoints)
{
    // Region 3 with four points of its class (never enough), region 4 with
    // five inside it (enough only once all are found), region 2 with none.
    std::vector<FellesPunktPost> punkter;
    int tre = 0, fire = 0;
    for (FellesPunktPost& f : fellesPunkter()) {
        const bool iFire = f.ngoLat > 58.75 && f.ngoLat < 58.85 && f.ngoLon > 9.5 && f.ngoLon < 9.7;
        if (f.klasse == "3" && tre < 4)
            ++tre;
        else if (f.klasse == "4" && iFire && fire < 5)
            ++fire;
        else if (f.klasse == "2" || f.klasse == "3" || f.klasse == "4")
            f.klasse = "1";
        punkter.push_back(f);
    }
    ASSERT_EQ(fire, 5);
    lesPunkter(punkter);
    std::vector<Posisjon> euref;
    for (int i = 0; i < 600; ++i) {
        const double lat = tilfeldig.mellom(58.6, 59.5);
        euref.push_back({lat, tilfeldig.mellom(9.2, 10.0)});
        euref.push_back({tilfeldig.mellom(62.3, 63.4), tilfeldig.mellom(6.0, 8.4)});
    }
    EXPECT_GE(sammenlign(1, euref), 300);
    std::vector<Posisjon> ngo;
    for (const Posisjon& e : euref)
        ngo.push_back({e.lat - 0.0009, e.lon + 0.0021});
    EXPECT_GE(sammenlign(0, ngo), 300);
}

TEST_F(KollokasjonReferanse_, AnotherWorkingSetIsNotAnsweredFromTheLastOne)
{
    std::vector<Posisjon> p;
    for (int i = 0; i < 300; ++i) {
        const double lat = tilfeldig.mellom(59.0, 60.8);
        p.push_back({lat, tilfeldig.mellom(9.0, 11.0)});
    }
    // Every point moved a little: the same positions again pick the same
    // indices in a working set of other values, the first of them right
    // after the last before.
    std::vector<FellesPunktPost> flyttet = fellesPunkter();
    for (FellesPunktPost& f : flyttet) {
        f.eurLat += 1e-6;
        f.ngoLon += 1e-6;
    }
    for (const int32_t retning : {0, 1}) {
        lesPunkter(fellesPunkter());
        EXPECT_GE(sammenlign(retning, p), 250);
        std::reverse(p.begin(), p.end());
        lesPunkter(flyttet);
        EXPECT_GE(sammenlign(retning, p), 250);
    }
}

} // namespace
} // namespace rvt
