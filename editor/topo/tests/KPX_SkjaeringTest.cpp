// The intersection engine against GEOS noding on generated line sets, and its
// classes on hand-made lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "KPX_Skjaering.h"

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

namespace {

using KpxtPkt = std::pair<double, double>;

// Builds one group in terrain units, with points that carry no height and KP 0. The serial number
// defaults to 1, so lines made without one share it. That does no harm, since a finding names its
// groups by their index in the vector and not by serial number.
KPX_GRUPPE kpxtLinje(std::initializer_list<KpxtPkt> p, int32_t sn = 1)
{
    KPX_GRUPPE g;
    g.serienr = sn;
    for (const auto& [e, n] : p)
        g.punkt.push_back({e, n, KPX_INGEN_HOYDE, 0});
    return g;
}

// Large enough to hold each crossing in the tests that use it. KpxMotGeos also reads its minOst to
// tell an uncut window from a cut one, so a smaller window here must still start at or below -1e5.
const KPX_VINDU kpxtStort{-1e6, -1e6, 1e6, 1e6};

// Groups get serial numbers 1 to antall and 2 to 7 points within a square of the given side.
// Coordinates are rounded to 0.01, the same unit the GEOS comparison sets in p.enhet. Values in a
// braced list are drawn left to right, so a seed gives the same east and north on repeated runs.
std::vector<KPX_GRUPPE> kpxtTilfeldige(std::mt19937& rng, int antall, double side)
{
    std::uniform_real_distribution<double> pos(0.0, side);
    std::uniform_int_distribution<int> antPkt(2, 7);
    std::vector<KPX_GRUPPE> ut;
    for (int i = 0; i < antall; ++i) {
        KPX_GRUPPE g;
        g.serienr = i + 1;
        // Drawn once before the loop; a draw in the loop condition would give a new limit for each
        // point.
        const int n = antPkt(rng);
        for (int k = 0; k < n; ++k)
            g.punkt.push_back({std::round(pos(rng) * 100.0) / 100.0, std::round(pos(rng) * 100.0) / 100.0,
                               KPX_INGEN_HOYDE, 0});
        ut.push_back(std::move(g));
    }
    return ut;
}

#ifdef ZS_HAR_GEOS
// Owns one GEOS context. Copying is deleted because two destructors would finish the same handle,
// and geometries made through it must be destroyed before the object goes.
class Geos {
public:
    Geos() : h(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(h); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    // The caller owns the geometry returned. The line string takes over the coordinate sequence,
    // so cs must not be destroyed here as well.
    GEOSGeometry* Linje(const KPX_GRUPPE& g) const
    {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, static_cast<unsigned>(g.punkt.size()), 2);
        for (size_t i = 0; i < g.punkt.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, static_cast<unsigned>(i), g.punkt[i].ost, g.punkt[i].nord);
        return GEOSGeom_createLineString_r(h, cs);
    }

    // The nodes of the noded line set: the ends of every piece.
    std::vector<KpxtPkt> Noder(const std::vector<KPX_GRUPPE>& grupper) const
    {
        std::vector<GEOSGeometry*> linjer;
        for (const auto& g : grupper)
            linjer.push_back(Linje(g));
        // The collection takes ownership of the lines but not of the array that lists them.
        // Destroying samling therefore frees the lines, and the vector frees its own storage.
        GEOSGeometry* samling = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, linjer.data(),
                                                            static_cast<unsigned>(linjer.size()));
        GEOSGeometry* nodet = GEOSNode_r(h, samling);
        std::vector<KpxtPkt> ut;
        const int n = GEOSGetNumGeometries_r(h, nodet);
        for (int i = 0; i < n; ++i) {
            // Both the piece and its coordinate sequence belong to nodet. They are not freed here
            // and must be read before nodet is destroyed.
            const GEOSCoordSequence* cs = GEOSGeom_getCoordSeq_r(h, GEOSGetGeometryN_r(h, nodet, i));
            unsigned sz = 0;
            GEOSCoordSeq_getSize_r(h, cs, &sz);
            // Takes the first and last coordinate of a piece; those between are plain vertices,
            // not nodes. Where two lines cross, four pieces meet and the node comes out four
            // times, which kpxtGeosKryssinger reduces to one.
            for (unsigned k : {0u, sz - 1}) {
                double x = 0, y = 0;
                GEOSCoordSeq_getXY_r(h, cs, k, &x, &y);
                ut.emplace_back(x, y);
            }
        }
        GEOSGeom_destroy_r(h, nodet);
        GEOSGeom_destroy_r(h, samling);
        return ut;
    }

    // GEOS answers 1 for simple, 0 for not simple and 2 on an exception, so the comparison with 1
    // lets a failure count as not simple.
    bool ErEnkel(const KPX_GRUPPE& g) const
    {
        GEOSGeometry* l = Linje(g);
        const bool enkel = GEOSisSimple_r(h, l) == 1;
        GEOSGeom_destroy_r(h, l);
        return enkel;
    }

    GEOSContextHandle_t h;
};

// Compares axis by axis and strictly, so the reach is a square and not a circle. With tol 0.004,
// (0, 0) and (0.003, 0.003) are near although they lie 0.0042 apart.
bool kpxtNaer(const KpxtPkt& a, const KpxtPkt& b, double tol)
{
    return std::fabs(a.first - b.first) < tol && std::fabs(a.second - b.second) < tol;
}

// The crossings GEOS finds: the nodes that are not an end of an input line,
// each once, inside the window.
std::vector<KpxtPkt> kpxtGeosKryssinger(const Geos& geos, const std::vector<KPX_GRUPPE>& grupper, const KPX_VINDU& v,
                                    double tol)
{
    // The ends of the whole set are gathered first, since a node is dropped when it lies near an
    // end of any line, not just of the lines that meet there.
    std::vector<KpxtPkt> ender;
    for (const auto& g : grupper) {
        ender.emplace_back(g.punkt.front().ost, g.punkt.front().nord);
        ender.emplace_back(g.punkt.back().ost, g.punkt.back().nord);
    }
    std::vector<KpxtPkt> ut;
    for (const KpxtPkt& p : geos.Noder(grupper)) {
        // Points on the border of the window count as inside.
        if (p.first < v.minOst || p.first > v.maxOst || p.second < v.minNord || p.second > v.maxNord)
            continue;
        if (std::any_of(ender.begin(), ender.end(), [&](const KpxtPkt& e) { return kpxtNaer(e, p, tol); }))
            continue;
        if (std::none_of(ut.begin(), ut.end(), [&](const KpxtPkt& e) { return kpxtNaer(e, p, tol); }))
            ut.push_back(p);
    }
    return ut;
}

// One run of the comparison: number of lines, side of the square they are drawn in, the value for
// punktPerHovedrute, and the window. The last two decide how the engine divides its work and must
// not change which crossings it finds.
struct KpxtOppsett {
    int antLinjer;
    double side;
    int64_t punktPerRute;
    KPX_VINDU vindu;
};

class KpxMotGeos : public ::testing::TestWithParam<KpxtOppsett> {};

TEST_P(KpxMotGeos, FunneneErGeosSineKryssinger)
{
    const KpxtOppsett o = GetParam();
    Geos geos;
    // The seed follows the number of lines. The two sets of 60 lines with side 1000 therefore get
    // the same lines, once with the whole window and once with the cut one.
    std::mt19937 rng(4711u + static_cast<unsigned>(o.antLinjer));
    for (int runde = 0; runde < 5; ++runde) {
        const auto grupper = kpxtTilfeldige(rng, o.antLinjer, o.side);
        KPX_PARAMETRE p;
        p.enhet = 0.01;
        p.punktPerHovedrute = o.punktPerRute;
        const auto funn = Kpx_FinnAlle(grupper, o.vindu, p);
        const auto fasit = kpxtGeosKryssinger(geos, grupper, o.vindu, 0.004);
        // Equal counts are needed besides the nearness test below, which looks from the findings
        // to GEOS and would not notice a crossing the engine missed.
        ASSERT_EQ(funn.size(), fasit.size()) << "round " << runde;
        // Keeps the comparison from passing on sets that hardly cross at all.
        EXPECT_GT(funn.size(), 5u);
        for (const auto& f : funn) {
            const KpxtPkt fp{f.ost, f.nord};
            EXPECT_TRUE(std::any_of(fasit.begin(), fasit.end(), [&](const KpxtPkt& g) { return kpxtNaer(g, fp, 0.004); }))
                << f.ost << " " << f.nord;
        }
        // A group crosses itself exactly when GEOS calls it not simple.
        for (size_t gi = 0; gi < grupper.size(); ++gi) {
            if (o.vindu.minOst > -1e5)
                break;  // a cut window hides self-crossings outside it
            // Both indices of a self-crossing point to the same group, so the index is compared
            // and not the serial number.
            const bool egen = std::any_of(funn.begin(), funn.end(), [&](const KPX_SKJAERING& s) {
                return s.gruppe1 == static_cast<int32_t>(gi) && s.gruppe2 == static_cast<int32_t>(gi);
            });
            EXPECT_EQ(egen, !geos.ErEnkel(grupper[gi])) << "group " << gi;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Linjesett, KpxMotGeos,
    ::testing::Values(KpxtOppsett{40, 1000.0, 2'500'000, kpxtStort},      // one main strip, sub-strips of 40
                      KpxtOppsett{60, 1000.0, 40, kpxtStort},             // several main strips
                      KpxtOppsett{60, 20000.0, 30, kpxtStort},            // sub-strips of width/200, long segments
                      KpxtOppsett{60, 1000.0, 50, KPX_VINDU{200, 300, 700, 650}}));  // cut window
#endif

TEST(KpxSkjaering, LikeSerienummerIToFilerErToGrupper)
{
    // Two lines with serial number 7 (as in two files) cross: a crossing,
    // not a self-intersection.
    std::vector<KPX_GRUPPE> g{kpxtLinje({{0, 0}, {10, 10}}, 7), kpxtLinje({{0, 10}, {10, 0}}, 7)};
    const auto funn = Kpx_FinnAlle(g, kpxtStort, {});
    ASSERT_EQ(funn.size(), 1u);
    EXPECT_NEAR(funn[0].ost, 5.0, 1e-9);
    EXPECT_EQ(Kpx_Klassifiser(g, funn[0], 0.01).type, KPX_TYPE::Skjaering);
}

TEST(KpxSkjaering, KryssingUtenforVinduetTellerIkke)
{
    // The level line at 20 meets the rising diagonal at (20, 20) and the falling one at (80, 20).
    std::vector<KPX_GRUPPE> g{kpxtLinje({{0, 0}, {100, 100}}), kpxtLinje({{0, 100}, {100, 0}}),
                              kpxtLinje({{0, 20}, {100, 20}})};
    const auto funn = Kpx_FinnAlle(g, KPX_VINDU{0, 0, 60, 60}, {});
    // (50,50) and (20,20) lie inside; (80,20) lies outside the window.
    ASSERT_EQ(funn.size(), 2u);
    for (const auto& f : funn)
        EXPECT_LE(f.ost, 60.0);
}

// One line and the class expected of its single finding. A kp list shorter than the points leaves
// the rest at KP 0. Point numbers a and b count from 1, and a = 0 means the numbers are not
// compared.
struct KpxtKlasse {
    const char* navn;
    std::vector<KpxtPkt> punkt;
    std::vector<int16_t> kp;
    KPX_TYPE type;
    int32_t a, b;
};

class KpxKlasser : public ::testing::TestWithParam<KpxtKlasse> {};

TEST_P(KpxKlasser, EnLinje)
{
    const auto& t = GetParam();
    KPX_GRUPPE g;
    for (size_t i = 0; i < t.punkt.size(); ++i)
        g.punkt.push_back({t.punkt[i].first, t.punkt[i].second, KPX_INGEN_HOYDE, i < t.kp.size() ? t.kp[i] : int16_t{0}});
    std::vector<KPX_GRUPPE> gr{g};
    const auto funn = Kpx_FinnAlle(gr, kpxtStort, {});
    // Here the finder itself must stay silent, and the return is needed because there is no
    // funn[0] to classify.
    if (t.type == KPX_TYPE::Ingen) {
        EXPECT_TRUE(funn.empty()) << t.navn;
        return;
    }
    ASSERT_EQ(funn.size(), 1u) << t.navn;
    const KPX_FUNN f = Kpx_Klassifiser(gr, funn[0], 0.01);
    EXPECT_EQ(f.type, t.type) << t.navn;
    if (t.a != 0) {
        EXPECT_EQ(f.punktA, t.a) << t.navn;
        EXPECT_EQ(f.punktB, t.b) << t.navn;
    }
}

// The gap is the distance between the numbers of the crossing segments. In "gap 3" segment 4, from
// (5, 10) to (5, -5), crosses segment 1 at (5, 0), and 4 - 1 = 3. In "gap 2 special" segment 3
// crosses segment 1. In "forth and back" points 2 and 4 coincide at (10, 0), which gives the spike
// its two numbers.
INSTANTIATE_TEST_SUITE_P(
    Tabell, KpxKlasser,
    ::testing::Values(
        KpxtKlasse{"double point at the start", {{0, 0}, {0, 0}, {10, 0}, {10, 10}}, {}, KPX_TYPE::Dobbeltpunkt, 1, 2},
        KpxtKlasse{"double point inside", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {20, 10}}, {}, KPX_TYPE::Dobbeltpunkt, 2, 3},
        KpxtKlasse{"double point at the end", {{0, 0}, {10, 0}, {10, 10}, {10, 10}}, {}, KPX_TYPE::Dobbeltpunkt, 3, 4},
        KpxtKlasse{"forth and back", {{0, 0}, {10, 0}, {10, 10}, {10, 0}, {20, 0}}, {}, KPX_TYPE::Spiker, 2, 4},
        KpxtKlasse{"gap 2 special", {{0, 0}, {10, 0}, {10, 10}, {5, -5}}, {}, KPX_TYPE::SpesEgenkryssing, 0, 0},
        KpxtKlasse{"gap 3", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}}, {}, KPX_TYPE::Egenkryssing, 0, 0},
        KpxtKlasse{"gap 4 or more", {{0, 0}, {10, 0}, {10, 10}, {6, 12}, {4, 10}, {4, -5}}, {}, KPX_TYPE::Egenkryssing, 0, 0},
        KpxtKlasse{"closed ring", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {}, KPX_TYPE::Ingen, 0, 0},
        KpxtKlasse{"plain line", {{0, 0}, {10, 0}, {20, 5}}, {}, KPX_TYPE::Ingen, 0, 0}));

TEST(KpxSkjaering, EndepunktSomMoetes)
{
    // Both at point 1, and end to start: no finding.
    std::vector<KPX_GRUPPE> start{kpxtLinje({{0, 0}, {10, 0}}), kpxtLinje({{0, 0}, {0, 10}})};
    EXPECT_TRUE(Kpx_FinnAlle(start, kpxtStort, {}).empty());
    std::vector<KPX_GRUPPE> paa{kpxtLinje({{0, 0}, {10, 0}}), kpxtLinje({{10, 0}, {10, 10}})};
    EXPECT_TRUE(Kpx_FinnAlle(paa, kpxtStort, {}).empty());
    // The same meeting at an interior point: a finding, unless both have KP 1.
    std::vector<KPX_GRUPPE> inne{kpxtLinje({{-10, 0}, {0, 0}, {10, 0}}), kpxtLinje({{0, 0}, {0, 10}})};
    EXPECT_EQ(Kpx_FinnAlle(inne, kpxtStort, {}).size(), 1u);
    // The geometry is left as it was, so the KP values alone make the finding go away. Index 1 is
    // the interior point of the first line and index 0 the start of the second.
    inne[0].punkt[1].kp = 1;
    inne[1].punkt[0].kp = 1;
    EXPECT_TRUE(Kpx_FinnAlle(inne, kpxtStort, {}).empty());
}

TEST(KpxSkjaering, SammeKryssingIToUnderruterGirEn)
{
    // The crossing lies on the border of two sub-strips (40 units wide).
    std::vector<KPX_GRUPPE> g{kpxtLinje({{0, 0}, {80, 80}}), kpxtLinje({{0, 80}, {80, 0}})};
    const auto funn = Kpx_FinnAlle(g, kpxtStort, {});
    // A crossing on the border may be met from both sub-strips but has to be reported once.
    ASSERT_EQ(funn.size(), 1u);
    EXPECT_NEAR(funn[0].ost, 40.0, 1e-9);
}

TEST(KpxSkjaering, HoydeErMiddeletAvDeSomFinnes)
{
    EXPECT_DOUBLE_EQ(Kpx_MiddelHoyde(10.0, 20.0), 15.0);
    EXPECT_DOUBLE_EQ(Kpx_MiddelHoyde(KPX_INGEN_HOYDE, 20.0), 20.0);
    EXPECT_DOUBLE_EQ(Kpx_MiddelHoyde(KPX_INGEN_HOYDE, KPX_INGEN_HOYDE), KPX_INGEN_HOYDE);
    EXPECT_DOUBLE_EQ(Kpx_HoydeDiff(10.0, 12.5), 2.5);
    // A difference with one height missing has no value either, and the missing-height constant is
    // passed on.
    EXPECT_DOUBLE_EQ(Kpx_HoydeDiff(10.0, KPX_INGEN_HOYDE), KPX_INGEN_HOYDE);
    // Heights along the pieces.
    std::vector<KPX_GRUPPE> g{kpxtLinje({{0, 0}, {10, 10}}), kpxtLinje({{0, 10}, {10, 0}})};
    g[0].punkt[0].hoyde = 0.0;
    g[0].punkt[1].hoyde = 10.0;
    g[1].punkt[0].hoyde = 100.0;
    const auto funn = Kpx_FinnAlle(g, kpxtStort, {});
    ASSERT_EQ(funn.size(), 1u);
    // The first line rises from 0 to 10 and has 5 at its middle. The second has a height at one
    // end only and so gives none. Taking the constant from the sum leaves 5 whichever group the
    // finding lists first.
    EXPECT_NEAR(funn[0].hoyde1 + funn[0].hoyde2 - KPX_INGEN_HOYDE, 5.0, 1e-9);
}

TEST(KpxSkjaering, LangeSegmenterOgAvbrudd)
{
    // A small window (sub-strips of 40) and a segment reaching 100 000
    // sub-strips beyond it: its crossing inside the window is still found.
    std::vector<KPX_GRUPPE> g{kpxtLinje({{0, 0}, {4'000'000, 1}}), kpxtLinje({{50, -5}, {50, 5}})};
    const KPX_VINDU v{-10, -10, 100, 100};
    KPX_PARAMETRE p;
    EXPECT_EQ(Kpx_FinnAlle(g, v, p).size(), 1u);
    // Answers yes from the first call. A run that is stopped gives an empty result, on the same
    // lines that gave one crossing just above.
    p.avbrutt = [] { return true; };
    EXPECT_TRUE(Kpx_FinnAlle(g, v, p).empty());
}

} // namespace
