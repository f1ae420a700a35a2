// Control 5.4 on generated pairs, on two long curves, and on random files
// against an all-pairs comparison without any box test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <cmath>
#include <cstdio>

#include "Folders.h"
#include "PV_DobbelGeometri.h"
#include "PV_Gruppe.h"
#include "PV_Register.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;
using pvgen::Punkt;
using pvtest::Rad;

namespace {

class PruvikDobbel : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvdobbel");
        fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / "def");
        DQC_resetKontroll(0);
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
    }
    void TearDown() override {
        DQC_resetKontroll(0);
        DQC_setSokeradiusDblGeometri(0);
        DQC_resetOpsjon(7);
        fs::remove_all(mappe_);
    }
    std::vector<Rad> kjor(const std::string& grupper, double radius, bool objekttype,
                          const char* enhet = "0.01") {
        std::ofstream(mappe_ / "d.sos", std::ios::binary | std::ios::trunc)
            << pvgen::latin1(pvgen::hode(enhet) + grupper + ".SLUTT\n");
        DQC_setKontrollbyKode(25);
        if (medInnhold_)
            DQC_setKontrollbyNavn(u"(+) 2 INNHOLDSSJEKK");
        DQC_setSokeradiusDblGeometri(radius);
        if (objekttype)
            DQC_setOpsjon(7);
        else
            DQC_resetOpsjon(7);
        std::string meldinger;
        DQC_setFremdrift([](void* d, const char16_t* t, int type, double) {
            if (type >= 4 && type <= 7)
                *static_cast<std::string*>(d) += plat::toUtf8(t) + "\n";
        }, &meldinger);
        EXPECT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "d.sos").string()).c_str()), 0) << meldinger;
        DQC_setFremdrift(nullptr, nullptr);
        return pvtest::registrert({25, 39});
    }
    // Every row of the check in the order it was registered, with the line
    // filter on and off: the filter may only leave out comparisons that
    // find nothing.
    void sammenlignUtenFilter(const std::string& grupper, double radius, const char* enhet,
                              const std::string& hva) {
        auto rader = [&](bool filter) {
            pruvik::qc_settSegmentfilter(filter);
            kjor(grupper, radius, false, enhet);
            std::vector<Rad> ut;
            for (const auto& m : pruvik::qc_registrerteMeldinger())
                ut.emplace_back(m.kode, m.kontroll, m.serienr, m.punkt, plat::toUtf8(m.tekst));
            return ut;
        };
        const auto uten = rader(false);
        const auto med = rader(true);
        EXPECT_EQ(med, uten) << hva;
        EXPECT_FALSE(uten.empty()) << hva;
    }
    // The rows of the check in the order they were registered.
    static std::vector<Rad> iRekkefolge() {
        std::vector<Rad> ut;
        for (const auto& m : pruvik::qc_registrerteMeldinger())
            if (m.kontroll == 25 || m.kontroll == 39)
                ut.emplace_back(m.kode, m.kontroll, m.serienr, m.punkt, plat::toUtf8(m.tekst));
        return ut;
    }
    fs::path mappe_;
    // With the content stage the file base is opened ahead, and the check's
    // first pass done there.
    bool medInnhold_ = false;
};

// Each case lies in its own place, 1 km from the next, near the origin so
// that a unit of 0.1 mm keeps the coordinates in range.
std::vector<Punkt> her(int plass, std::vector<Punkt> p) {
    for (auto& q : p) {
        q.nord += 1000;
        q.ost += 1000 + plass * 1000.0;
    }
    return p;
}

std::string parene() {
    using pvgen::gruppe;
    const double e = 0.0001;
    std::string g;
    g += gruppe(".LINJE", 1, {}, her(0, {{0, 0}, {10, 10}}), e);
    g += gruppe(".LINJE", 2, {}, her(0, {{10, 10}, {0, 0}}), e);
    g += gruppe(".LINJE", 3, {}, her(1, {{0, 0}, {10, 0}, {20, 5}}), e);
    g += gruppe(".LINJE", 4, {}, her(1, {{30, 30}, {10, 0}, {0, 0}}), e);
    g += gruppe(".LINJE", 5, {}, her(2, {{0, 0}, {5, 5}, {0, 0}}), e);
    g += gruppe(".BUE", 6, {"..RADIUS 10"}, her(3, {{0, 0}, {0, 10}}), e);
    g += gruppe(".BUE", 7, {"..RADIUS -10"}, her(3, {{0, 0}, {0, 10}}), e);
    g += gruppe(".BUE", 8, {"..RADIUS 10"}, her(4, {{0, 0}, {0, 10}}), e);
    g += gruppe(".BUE", 9, {"..RADIUS -10"}, her(4, {{0, 10}, {0, 0}}), e);
    g += gruppe(".BUE", 10, {"..RADIUS 10", "..STORBUE 1"}, her(5, {{0, 0}, {0, 10}}), e);
    g += gruppe(".BUE", 11, {"..RADIUS 10"}, her(5, {{0, 0}, {0, 10}}), e);
    // (An arc without a radius or centre never gets here: the file base
    // refuses the file at opening.)
    g += gruppe(".PUNKT", 14, {"..OBJTYPE Veg", "..RPJURPUNKT 1"}, her(7, {{0, 0}}), e);
    g += gruppe(".PUNKT", 15, {"..OBJTYPE Veg", "..RPJURPUNKT 2"}, her(7, {{0, 0}}), e);
    g += gruppe(".LINJE", 16, {}, her(8, {{0, 0}, {10, 0}}), e);
    g += gruppe(".KURVE", 17, {}, her(8, {{0, 0}, {10, 0}}), e);
    // Two east-west segments 0.5 mm apart.
    g += gruppe(".LINJE", 18, {}, her(9, {{0, 0}, {0, 10}}), e);
    g += gruppe(".LINJE", 19, {}, her(9, {{0.0005, 0}, {0.0005, 10}}), e);
    g += gruppe(".LINJE", 20, {"..OBJTYPE Veg", "..RPJURLINJE 1"}, her(10, {{0, 0}, {10, 10}}), e);
    g += gruppe(".LINJE", 21, {"..OBJTYPE Veg"}, her(10, {{0, 0}, {10, 10}}), e);
    return g;
}

TEST_F(PruvikDobbel, GeneratedPairsWithTheRadiusAndWithoutObjectTypes) {
    const std::vector<Rad> venter = {
        {2114, 25, 1, 0, ".LINJE:2"},   {2114, 25, 2, 0, ".LINJE:1"},   {2114, 25, 3, 0, ".LINJE:4"},
        {2114, 25, 4, 0, ".LINJE:3"},   {2122, 25, 5, 0, ".LINJE:5"},   {2114, 25, 8, 0, ".BUE:9"},
        {2114, 25, 9, 0, ".BUE:8"},     {2114, 25, 14, 0, ".PUNKT:15"}, {2114, 25, 15, 0, ".PUNKT:14"},
        {2114, 25, 18, 0, ".LINJE:19"}, {2114, 25, 19, 0, ".LINJE:18"}, {2114, 25, 20, 0, ".LINJE:21"},
        {2114, 25, 21, 0, ".LINJE:20"},
    };
    EXPECT_EQ(kjor(parene(), 0.001, false, "0.0001"), pvtest::sortert(venter));
}

TEST_F(PruvikDobbel, GeneratedPairsWithoutRadiusAndWithObjectTypes) {
    const std::vector<Rad> venter = {
        {2114, 25, 1, 0, ".LINJE:2"},   {2114, 25, 2, 0, ".LINJE:1"},   {2114, 25, 3, 0, ".LINJE:4"},
        {2114, 25, 4, 0, ".LINJE:3"},   {2122, 25, 5, 0, ".LINJE:5"},   {2114, 25, 8, 0, ".BUE:9"},
        {2114, 25, 9, 0, ".BUE:8"},     {3016, 39, 14, 0, ".PUNKT:15"}, {3016, 39, 15, 0, ".PUNKT:14"},
        {3016, 39, 20, 0, ".LINJE:21"}, {3016, 39, 21, 0, ".LINJE:20"},
    };
    EXPECT_EQ(kjor(parene(), 0, true, "0.0001"), pvtest::sortert(venter));
}

TEST_F(PruvikDobbel, LongCurvesSharingOneReversedSegment) {
    std::vector<Punkt> a, b;
    for (int i = 0; i < 7000; ++i) {
        a.push_back({6600000.0 + (i % 2) * 3.0, 500000.0 + i * 1.0, {}});
        b.push_back({6600050.0 + (i % 3) * 2.0, 500000.0 + i * 1.0 + 0.5, {}});
    }
    // Points 2501-2502 of the second are points 4001-4000 of the first.
    b[2500] = a[4000];
    b[2501] = a[3999];
    auto kurver = [&](const char* jurA, const char* jurB) {
        return pvgen::gruppe(".KURVE", 1, {"..OBJTYPE Veg", jurA}, a) +
               pvgen::gruppe(".KURVE", 2, {"..OBJTYPE Veg", jurB}, b);
    };
    EXPECT_EQ(kjor(kurver("..RPJURLINJE 1", "..RPJURLINJE 1"), 0, false),
              pvtest::sortert({{2114, 25, 1, 0, ".KURVE:2"}, {2114, 25, 2, 0, ".KURVE:1"}}));
    EXPECT_EQ(kjor(kurver("..RPJURLINJE 1", "..RPJURLINJE 2"), 0, true),
              pvtest::sortert({{3016, 39, 1, 0, ".KURVE:2"}, {3016, 39, 2, 0, ".KURVE:1"}}));
}

// The first pass done ahead while the content stage reads gives the rows,
// in their order, of the pass done at the check's turn.
TEST_F(PruvikDobbel, FirstPassAheadAsAtItsTurn) {
    std::mt19937 tilfeldig(11);
    std::string tilfeldige;
    for (int snr = 1; snr <= 80; ++snr) {
        std::vector<Punkt> p;
        const int n = 2 + static_cast<int>(tilfeldig() % 5);
        for (int i = 0; i < n; ++i)
            p.push_back({6600000.0 + (tilfeldig() % 3) * 10.0, 500000.0 + (tilfeldig() % 3) * 10.0, {}});
        tilfeldige += pvgen::gruppe(snr % 3 == 0 ? ".KURVE" : ".LINJE", snr, {}, p);
    }
    struct Tilfelle {
        const char* hva;
        std::string grupper;
        double radius;
        bool objekttype;
        const char* enhet;
        bool filter;
    };
    const Tilfelle tilfeller[] = {
        {"pairs with radius", parene(), 0.001, false, "0.0001", true},
        {"pairs with object types", parene(), 0, true, "0.0001", true},
        {"pairs unfiltered", parene(), 0.001, false, "0.0001", false},
        {"random lines", tilfeldige, 0.5, false, "0.01", true},
        {"random lines by object type", tilfeldige, 0, true, "0.01", true},
    };
    for (const auto& t : tilfeller) {
        pruvik::qc_settSegmentfilter(t.filter);
        medInnhold_ = false;
        kjor(t.grupper, t.radius, t.objekttype, t.enhet);
        const auto iTur = iRekkefolge();
        medInnhold_ = true;
        kjor(t.grupper, t.radius, t.objekttype, t.enhet);
        EXPECT_EQ(iRekkefolge(), iTur) << t.hva;
        EXPECT_FALSE(iTur.empty()) << t.hva;
    }
    pruvik::qc_settSegmentfilter(true);
    medInnhold_ = false;
}

// Random lines on a coarse grid, so that many share segments, against a
// comparison of every segment pair without any box test.
TEST_F(PruvikDobbel, RandomFilesAgreeWithAllPairs) {
    std::mt19937 tilfeldig(5);
    for (int runde = 0; runde < 4; ++runde) {
        std::vector<std::vector<std::pair<int, int>>> linjer;
        std::string g;
        for (int snr = 1; snr <= 60; ++snr) {
            std::vector<std::pair<int, int>> p;
            const int n = 2 + static_cast<int>(tilfeldig() % 4);
            p.emplace_back(tilfeldig() % 4, tilfeldig() % 4);
            while (static_cast<int>(p.size()) < n) {
                std::pair<int, int> q(tilfeldig() % 4, tilfeldig() % 4);
                if (q != p.back())
                    p.push_back(q);
            }
            linjer.push_back(p);
            std::vector<Punkt> punkter;
            for (auto [x, y] : p)
                punkter.push_back({6600000.0 + y * 10.0, 500000.0 + x * 10.0, {}});
            g += pvgen::gruppe(".LINJE", snr, {}, punkter);
        }
        std::vector<Rad> venter;
        for (size_t i = 0; i < linjer.size(); ++i) {
            const auto& p = linjer[i];
            const size_t n = p.size(), k = n % 2 == 0 ? n / 2 + 1 : (n + 1) / 2;
            bool tilbake = k > 1;
            for (size_t j = 1; tilbake && j < k; ++j)
                tilbake = p[j - 1] == p[n - j];
            const int snr = static_cast<int>(i) + 1;
            if (tilbake)
                venter.emplace_back(2122, 25, snr, 0, ".LINJE:" + std::to_string(snr));
            for (size_t f = 0; f < linjer.size(); ++f) {
                if (f == i)
                    continue;
                const auto& q = linjer[f];
                bool felles = false;
                for (size_t a = 0; a + 1 < p.size() && !felles; ++a)
                    for (size_t b = 0; b + 1 < q.size() && !felles; ++b)
                        felles = (p[a] == q[b] && p[a + 1] == q[b + 1]) || (p[a] == q[b + 1] && p[a + 1] == q[b]);
                if (felles)
                    venter.emplace_back(2114, 25, snr, 0, ".LINJE:" + std::to_string(f + 1));
            }
        }
        ASSERT_FALSE(venter.empty());
        EXPECT_EQ(kjor(g, 0, false), pvtest::sortert(venter)) << "runde " << runde;
    }
}

// Many lines leaving one node, some of them on top of another (the same
// way, reversed, or sharing only their first segment): every pair's boxes
// meet at the node.
TEST_F(PruvikDobbel, LinesMeetingAtOneNode) {
    const int antall = 240;
    std::string g;
    std::vector<Rad> venter;
    auto ende = [](int retning, double r) {
        const double v = retning * 2 * M_PI / 200;
        return Punkt{1000 + r * std::sin(v), 1000 + r * std::cos(v)};
    };
    for (int i = 0; i < antall; ++i) {
        // Lines 200 to 239 lie on lines 0, 5, 10 ...: even ones the same
        // way, odd ones reversed, every fourth going on elsewhere.
        const int retning = i < 200 ? i : (i - 200) * 5;
        std::vector<Punkt> p = {{1000, 1000}, ende(retning, 50), ende(retning, 80)};
        if (i >= 200 && i % 2 == 1)
            std::swap(p[0], p[2]);
        if (i >= 200 && i % 4 == 0)
            p[2] = ende(retning + 1, 90);
        g += pvgen::gruppe(".LINJE", i + 1, {}, p, 0.001);
        if (i >= 200) {
            const int tvilling = (i - 200) * 5 + 1;
            venter.emplace_back(2114, 25, i + 1, 0, ".LINJE:" + std::to_string(tvilling));
            venter.emplace_back(2114, 25, tvilling, 0, ".LINJE:" + std::to_string(i + 1));
        }
    }
    EXPECT_EQ(kjor(g, 0.01, false, "0.001"), pvtest::sortert(venter));
    sammenlignUtenFilter(g, 0.01, "0.001", "star");
}

// Lines from one node where up to four lie on each other, some reversed,
// some with a second segment of their own: each line has several doubles,
// and their findings come in the order of the box search, as when every
// pair whose boxes meet is compared.
TEST_F(PruvikDobbel, SeveralDoublesAtOneNodeInTheSearchOrder) {
    std::string g;
    auto ende = [](int retning, double r) {
        const double v = retning * 2 * M_PI / 60;
        return Punkt{1000 + r * std::sin(v), 1000 + r * std::cos(v)};
    };
    for (int i = 0; i < 180; ++i) {
        const int retning = i % 60;
        std::vector<Punkt> p = {{1000, 1000}, ende(retning, 50), ende(retning, 80)};
        if (i % 7 == 3)
            std::swap(p[0], p[2]);
        if (i % 5 == 4)
            p[2] = ende(retning + 1, 90);
        if (i % 60 < 45 || i < 120)
            g += pvgen::gruppe(i % 3 ? ".LINJE" : ".KURVE", i + 1, {}, p, 0.001);
    }
    sammenlignUtenFilter(g, 0.01, "0.001", "several");
}

// Lines with a partner moved by about the tolerance (a little less or a
// little more, in any direction, the same way or reversed, with heights that
// sometimes differ by more than it), and lines on a coarse grid that share
// segments: the filtered check registers the same rows in the same order as
// the check that compares every pair whose boxes meet.
TEST_F(PruvikDobbel, LinesNearTheToleranceAgreeWithTheUnfilteredCheck) {
    std::mt19937 tilfeldig(11);
    std::uniform_real_distribution<double> enhet(0.0, 1.0);
    for (const double toleranse : {0.002, 0.05, 0.7}) {
        std::string g;
        int snr = 1;
        auto skriv = [&](const char* navn, const std::vector<std::array<double, 3>>& p) {
            g += navn + std::string(" ") + std::to_string(snr++) + ":\n..NØH\n";
            for (const auto& q : p) {
                char linje[96];
                std::snprintf(linje, sizeof linje, "%lld %lld %lld\n", std::llround(q[0] / 0.0001),
                              std::llround(q[1] / 0.0001), std::llround(q[2] / 0.0001));
                g += linje;
            }
        };
        for (int i = 0; i < 150; ++i) {
            std::vector<std::array<double, 3>> p;
            const int n = 2 + static_cast<int>(tilfeldig() % 3);
            for (int k = 0; k < n; ++k)
                p.push_back({1000 + 300 * enhet(tilfeldig), 1000 + 300 * enhet(tilfeldig), 100.0});
            skriv(".LINJE", p);
            const double r = (0.5 + 0.7 * enhet(tilfeldig)) * toleranse, v = 2 * M_PI * enhet(tilfeldig);
            for (auto& q : p) {
                q[0] += r * std::sin(v);
                q[1] += r * std::cos(v);
                q[2] += tilfeldig() % 4 == 0 ? 1.5 * toleranse : 0.0;
            }
            if (tilfeldig() % 2)
                std::reverse(p.begin(), p.end());
            skriv(tilfeldig() % 4 ? ".LINJE" : ".KURVE", p);
        }
        for (int i = 0; i < 60; ++i) {
            std::vector<std::array<double, 3>> p;
            const int n = 2 + static_cast<int>(tilfeldig() % 4);
            for (int k = 0; k < n; ++k)
                p.push_back({500.0 + (tilfeldig() % 4) * 3.0, 500.0 + (tilfeldig() % 4) * 3.0, 100.0});
            skriv(".LINJE", p);
        }
        sammenlignUtenFilter(g, toleranse, "0.0001", "toleranse " + std::to_string(toleranse));
    }
}

// The values of a group's lines taken word by word against the words' list:
// names found at their first word alike, in later lines, twice in a line,
// last in a line, with a name or nothing after them, in quotes, and a
// name found that asks no value.
TEST(PruvikGiVerdier, WordByWordAsTheWordsList) {
    const std::u16string_view navn[] = {u"..OBJTYPE", u"..RPJURLINJE", u"..RADIUS", u"..STORBUE", u"..OBJTYPE"};
    const std::vector<std::vector<std::u16string>> grupper = {
        {u".KURVE 1:", u"..OBJTYPE Grense", u"..KVALITET 82 100"},
        {u".KURVE 2:", u"..OBJTYPE", u"..RADIUS 12 ..STORBUE"},
        {u".KURVE 3:", u"..RADIUS ..OBJTYPE Veg ..OBJTYPE Sti", u"..RPJURLINJE \"a b\" c"},
        {u".KURVE 4: ..OBJTYPE", u"..STORBUE ..RADIUS", u"..RADIUS 9"},
        {u"  ..RPJURLINJE   ...KP 1  ", u"\"..OBJTYPE x\" ..OBJTYPE  y", u""},
        {u"..X ..Y", u"..Z"},
        {},
    };
    for (size_t g = 0; g < grupper.size(); ++g)
        for (bool medVerdi : {true, false}) {
            std::array<std::u16string, 5> ny{u"-", u"-", u"-", u"-", u"-"}, vanlig = ny;
            std::array<bool, 5> nyFunnet{}, vanligFunnet{};
            std::u16string* verdi[5];
            for (size_t k = 0; k < 5; ++k)
                verdi[k] = medVerdi || k % 2 == 0 ? &ny[k] : nullptr;
            size_t igjen = 5, vanligIgjen = 5;
            for (const auto& l : grupper[g]) {
                pruvik::qc_verdierILinje(l, navn, verdi, nyFunnet.data(), 5, igjen);
                const auto ord = pruvik::qc_ord(l);
                for (size_t k = 0; k < 5; ++k)
                    for (size_t j = 0; !vanligFunnet[k] && j < ord.size(); ++j)
                        if (ord[j] == navn[k]) {
                            if (verdi[k])
                                vanlig[k] = j + 1 < ord.size() && pruvik::qc_nivaa(ord[j + 1]) == 0
                                                ? ord[j + 1] : std::u16string();
                            vanligFunnet[k] = true;
                            --vanligIgjen;
                        }
            }
            EXPECT_EQ(nyFunnet, vanligFunnet) << g;
            EXPECT_EQ(igjen, vanligIgjen) << g;
            for (size_t k = 0; k < 5; ++k)
                EXPECT_EQ(plat::toUtf8(ny[k]), plat::toUtf8(vanlig[k])) << g << " " << k;
        }
}

} // namespace
