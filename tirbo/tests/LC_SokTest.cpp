// Geographical search against a brute-force scan of the groups' own points,
// the choice between index and scan, and the spatial tests on groups; point
// in a surface checked against GEOS on random rings whose vertices often lie
// on the ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// A ZOZO file with the given unit and area (east and north 0 to max).
std::string fil(const std::vector<std::string>& grupper, const char* enhet, int maks)
{
    // The text opens with the UTF-8 byte order mark, in line with the character set named in the
    // header, and every line ends in CR LF.
    std::string s = "\xEF\xBB\xBF";
    for (const char* l : {".HODE", "..TEGNSETT UTF-8", "..TRANSPAR", "...KOORDSYS 22", "...ORIGO-NØ 0 0"})
        s += std::string(l) + "\r\n";
    // The unit scales the coordinate lines but not the area: with unit 0.01 and maks 100, the
    // coordinate 1000 lies at 10, well inside the area.
    s += std::string("...ENHET ") + enhet + "\r\n";
    s += "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ " + std::to_string(maks) + " " + std::to_string(maks) + "\r\n";
    for (const auto& l : grupper)
        s += l + "\r\n";
    s += ".SLUTT\r\n";
    return s;
}

// A point as a ..NØ coordinate line (north first) in whole units.
std::string no(long ost, long nord)
{
    // Arguments come east first, as in the search calls, and are swapped here: no(1000, 0) gives
    // "0 1000", a point 1000 units east.
    return std::to_string(nord) + " " + std::to_string(ost);
}

// Common ground for the tests: writes files to a temporary directory, opens them in one CTirbo and
// records its messages. It also holds the two ways of collecting hits that the tests compare, the
// search itself and a walk over every group.
class Sok : public ::testing::Test {
protected:
    // Writes the text to the temporary directory and opens it with a newly built index. A failed
    // open gives nullptr and drops the status, so callers check the pointer before using it.
    LC_FILADM* aapne(const std::string& navn, const std::string& innhold)
    {
        skrivFil(tmp / navn, innhold);
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        if (!t.LC_OpenSos(u16(tmp / navn), LC_IDX_BYGG, 0, &f, &status))
            return nullptr;
        return f;
    }
    // Runs a prepared search to its end and keeps the hits in the order they came. The search
    // position lives in sok, so the same sok can be run again from the first hit.
    std::vector<LC_BGR> alleTreff(LC_GEOSOK& sok)
    {
        std::vector<LC_BGR> v;
        LC_BGR b;
        for (int16_t r = t.LC_SokFoerste(&sok, &b); r; r = t.LC_SokNeste(&sok, &b))
            v.push_back(b);
        return v;
    }
    // The groups whose rectangles meet any of the windows, found by walking
    // every group: what the search must give.
    std::vector<LC_BGR> treffEnOgEn(const std::vector<std::array<double, 4>>& vinduer)
    {
        std::vector<LC_BGR> v;
        LC_BGR b;
        t.LC_InitNextBgr(&b);
        while (t.LC_NextBgr(&b, false)) {
            // Order is min east, min north, max east, max north, the same as in the windows. A
            // group without points has its min above its max, so the overlap test below turns it
            // down.
            double g[4];
            // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT.
            // Callers that need to stop check HasFailure afterwards.
            EXPECT_EQ(t.LC_GetGrWin(&b, &g[0], &g[1], &g[2], &g[3]), 1);
            // Written as "not apart", so touching edges count as a hit. A comparison with not a
            // number is false, so such a side of a window shuts no group out.
            if (std::any_of(vinduer.begin(), vinduer.end(), [&](const std::array<double, 4>& s) {
                    return !(g[2] < s[0] || g[0] > s[2] || g[3] < s[1] || g[1] > s[3]);
                }))
                v.push_back(b);
        }
        return v;
    }
    // Numbers of the recorded messages in order, so a test can demand exactly the messages it
    // expects and no others.
    std::vector<int32_t> meldinger() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak.Meldinger())
            v.push_back(m.nr);
        return v;
    }

    // Declaration order matters: members are destroyed in reverse, so CTirbo goes first, while the
    // temporary directory and the message recorder it may still use exist.
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    CTirbo t;
};

// Random points and lines over a 10000 x 10000 area; every window size finds
// exactly the groups whose points, widened by the unit, meet the window.
TEST_F(Sok, VinduerMotFullSkanning)
{
    // A fixed seed gives the same groups and windows on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    auto tall = [&](long a, long b) { return std::uniform_int_distribution<long>(a, b)(rng); };
    // The expected rectangle of one group, worked out from the generated points and not read back
    // from the program: min east, min north, max east, max north.
    struct Gruppe {
        double omr[4];
    };
    std::vector<std::string> linjer;
    std::vector<Gruppe> grupper;  // by serial number - 1
    for (int i = 1; i <= 3000; ++i) {
        // Remainders 0, 1 and 2 give points, 3 and 4 give curves, so three groups in five are
        // points.
        const bool punkt = i % 5 < 3;
        linjer.push_back(std::string(punkt ? ".PUNKT " : ".KURVE ") + std::to_string(i) + ":");
        linjer.push_back("..NØ");
        const long e0 = tall(0, 10000), n0 = tall(0, 10000);
        // Starts inside out, so the first point sets all four sides.
        Gruppe g{{1e300, 1e300, -1e300, -1e300}};
        const int ant = punkt ? 1 : static_cast<int>(tall(2, 5));
        for (int p = 0; p < ant; ++p) {
            // The first point stays at the drawn place and the later ones lie at most 200 away on
            // each axis. Clamping keeps them inside the area given in the file head.
            const long e = std::clamp(e0 + (p ? tall(-200, 200) : 0), 0L, 10000L);
            const long n = std::clamp(n0 + (p ? tall(-200, 200) : 0), 0L, 10000L);
            linjer.push_back(no(e, n));
            // The unit in this file is 1, so a single point at (50, 70) is expected to have the
            // rectangle (49, 69, 51, 71).
            g.omr[0] = std::min(g.omr[0], e - 1.0);
            g.omr[1] = std::min(g.omr[1], n - 1.0);
            g.omr[2] = std::max(g.omr[2], e + 1.0);
            g.omr[3] = std::max(g.omr[3], n + 1.0);
        }
        grupper.push_back(g);
    }
    // A group without points is never a hit.
    linjer.insert(linjer.end(), {".PUNKT 3001:", "..OBJTYPE Uten"});
    LC_FILADM* f = aapne("Mange.sos", fil(linjer, "1", 10000));
    ASSERT_NE(f, nullptr);

    // Window sides of 10, 100, 900 and 1100 in an area of 10000. The last two lie on each side of
    // the tenth where the search goes over from index to scan.
    for (const double andel : {0.001, 0.01, 0.09, 0.11}) {
        const double w = 10000 * andel;
        for (int k = 0; k < 150; ++k) {
            // Starting as low as -w lets windows hang over every edge of the area, or nearly miss
            // it.
            const double a = std::uniform_real_distribution<double>(-w, 10000)(rng);
            const double n = std::uniform_real_distribution<double>(-w, 10000)(rng);
            std::set<int32_t> forventet;
            for (size_t i = 0; i < grupper.size(); ++i) {
                const double* g = grupper[i].omr;
                // Both rectangles are closed, so equal edges meet. Index i holds serial number i +
                // 1.
                if (g[2] >= a && g[3] >= n && a + w >= g[0] && n + w >= g[1])
                    forventet.insert(static_cast<int32_t>(i + 1));
            }
            LC_GEOSOK sok;
            // Corners in the opposite order find the same groups.
            if (k % 2)
                t.LC_SokOmr(&sok, a + w, n + w, a, n);
            else
                t.LC_SokOmr(&sok, a, n, a + w, n + w);
            EXPECT_EQ(sok.sType, andel < 0.1 ? LC_SOK_INDEKS : LC_SOK_SKANN) << andel;
            std::vector<int32_t> snr;
            for (const LC_BGR& b : alleTreff(sok)) {
                ASSERT_EQ(b.pFil, f);
                // The group must be read into the buffer first, because LC_GetSn takes no group
                // and answers for the one read last.
                ASSERT_EQ(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0, true);
                snr.push_back(t.LC_GetSn());
            }
            // The set is compared with the expected groups, while the vector keeps repeats: a
            // group found twice makes the two sizes differ.
            const std::set<int32_t> funnet(snr.begin(), snr.end());
            EXPECT_EQ(funnet.size(), snr.size()) << "a group listed twice";
            EXPECT_EQ(funnet, forventet) << "window " << andel << " at " << a << " " << n;
            // A scan gives the hits in group order.
            if (sok.sType == LC_SOK_SKANN) {
                EXPECT_TRUE(std::is_sorted(snr.begin(), snr.end()));
            }
        }
    }
}

TEST_F(Sok, IndeksEllerSkanningOgKanter)
{
    LC_FILADM* f = aapne("S.sos", fil({".PUNKT 1:", "..NØ", no(100, 100), ".KURVE 2:", "..NØ", no(200, 200), no(300, 250),
                                       ".PUNKT 3:", "..OBJTYPE Uten"},
                                      "1", 1000));
    ASSERT_NE(f, nullptr);
    LC_GEOSOK sok;
    // Only 50 of 1000 wide but covering the full height: one narrow side is enough for the index.
    // The next window takes half of each side and is scanned.
    t.LC_SokOmr(&sok, 0, 0, 50, 2000);
    EXPECT_EQ(sok.sType, LC_SOK_INDEKS);
    t.LC_SokOmr(&sok, 0, 0, 500, 500);
    EXPECT_EQ(sok.sType, LC_SOK_SKANN);

    // The point's rectangle is (99, 99, 101, 101): a window touching its
    // edge finds it, in either kind.
    for (double bredde : {1.0, 600.0}) {
        // Width 1 is searched by index and 600 of 1000 by scan. The wide window also reaches curve
        // 2, so only the first hit is checked.
        t.LC_SokOmr(&sok, 101, 101, 101 + bredde, 101 + bredde);
        const auto treff = alleTreff(sok);
        ASSERT_FALSE(treff.empty()) << bredde;
        EXPECT_EQ(treff.front().lNr, 1);
    }
    // A thousandth beyond the edge at 101 is already a miss; the search adds no further tolerance.
    t.LC_SokOmr(&sok, 101.001, 101.001, 150, 150);
    EXPECT_TRUE(alleTreff(sok).empty());

    // Ended, or prepared and not started: no next hit.
    LC_BGR b;
    t.LC_SokOmr(&sok, 0, 0, 1000, 1000);
    EXPECT_EQ(t.LC_SokNeste(&sok, &b), 0);
    EXPECT_EQ(t.LC_SokFoerste(&sok, &b), 1);
    t.LC_AvsluttSok(&sok);
    EXPECT_EQ(t.LC_SokNeste(&sok, &b), 0);

    // Whole-number widening.
    t.LC_SokOmrHeltall(&sok, 10.5, 20.2, -3.5, 30.7);
    // Corners are put in order and then rounded outwards: east 10.5 and -3.5 become -4 to 11,
    // north 20.2 and 30.7 become 20 to 31. The whole-number window thus never loses part of the
    // one asked for.
    EXPECT_EQ(sok.dMinOst, -4);
    EXPECT_EQ(sok.dMinNord, 20);
    EXPECT_EQ(sok.dMaxOst, 11);
    EXPECT_EQ(sok.dMaxNord, 31);

    double r[4];
    const LC_BGR uten{f, 3};
    // A group without points still gives 1, with a rectangle turned inside out: min is the largest
    // 32-bit integer and max the smallest, so it meets no ordinary window.
    EXPECT_EQ(t.LC_GetGrWin(&uten, &r[0], &r[1], &r[2], &r[3]), 1);
    EXPECT_EQ(r[0], 2147483647.0);
    EXPECT_EQ(r[2], -2147483648.0);
    const LC_BGR utenfor{f, 99};
    // A group number beyond the end gives 0 and a message. Comparing the whole list also shows
    // that nothing earlier in the test gave one.
    EXPECT_EQ(t.LC_GetGrWin(&utenfor, &r[0], &r[1], &r[2], &r[3]), 0);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1036});
}

TEST_F(Sok, FlereFilerMerketOgSlettet)
{
    LC_FILADM* a = aapne("A.sos", fil({".PUNKT 1:", "..NØ", no(10, 10), ".PUNKT 2:", "..GAVLO-FLAGG S Lag", "..NØ",
                                       no(12, 12)},
                                      "1", 1000));
    LC_FILADM* b = aapne("B.sos", fil({".PUNKT 1:", "..NØ", no(11, 11), ".PUNKT 2:", "..NØ", no(900, 900)}, "1", 1000));
    ASSERT_TRUE(a && b);
    // Mode 0 hides groups flagged as deleted, mode 1 shows them, so group 2 of the first file
    // comes and goes with the mode.
    for (int modus : {0, 1}) {
        t.LC_SetGavloModus(static_cast<int16_t>(modus));
        // Of an area of 1000, 20 goes by index and 900 by scan. The larger window also touches
        // group 2 of the second file, whose rectangle starts at 899.
        for (double bredde : {20.0, 900.0}) {
            LC_GEOSOK sok;
            t.LC_SokOmr(&sok, 0, 0, bredde, bredde);
            std::vector<std::pair<LC_FILADM*, int32_t>> v;
            for (const LC_BGR& g : alleTreff(sok))
                v.emplace_back(g.pFil, g.lNr);
            // Hits are expected file by file in the order of opening, with rising group numbers,
            // for index and scan alike.
            std::vector<std::pair<LC_FILADM*, int32_t>> forventet{{a, 1}};
            if (modus != 0)
                forventet.emplace_back(a, 2);
            forventet.emplace_back(b, 1);
            if (bredde > 100)
                forventet.emplace_back(b, 2);
            EXPECT_EQ(v, forventet) << modus << " " << bredde;

            LC_BGR g;
            std::vector<int32_t> bare;
            // The same prepared search, held to one file: hits in the first file are passed over
            // although the window covers them.
            for (int16_t r = t.LC_SokFoersteFil(&sok, b, &g); r; r = t.LC_SokNesteFil(&sok, b, &g)) {
                EXPECT_EQ(g.pFil, b);
                bare.push_back(g.lNr);
            }
            EXPECT_EQ(bare, bredde > 100 ? std::vector<int32_t>({1, 2}) : std::vector<int32_t>({1}));

            // Only groups with bit 27.
            t.LI_SetBtNr(b, 1, 27);
            EXPECT_EQ(t.LC_SokFoersteMerket(&sok, &g), 1);
            EXPECT_EQ(g, (LC_BGR{b, 1}));
            EXPECT_EQ(t.LC_SokNesteMerket(&sok, &g), 0);
            t.LI_ClrBtNr(b, 1, 27);
        }
    }
    t.LC_SetGavloModus(0);

    // Search and mark: three groups, the buffer group read back.
    const LC_BGR forrige{b, 2};
    // Puts a group outside the window in the buffer, so the check further down shows that marking
    // reads other groups but restores this one.
    t.LC_RxGr(&forrige, LC_LES_RB, nullptr, nullptr, nullptr);
    LC_GEOSOK sok;
    t.LC_SokOmr(&sok, 0, 0, 20, 20);
    // This group lies outside the window and is marked beforehand. That its bit is gone afterwards
    // shows that old marks are cleared, not added to.
    t.LI_SetBtNr(b, 2, 31);
    EXPECT_EQ(t.LC_SokOgMerk(&sok), 2);
    LC_BGR akt;
    ASSERT_TRUE(t.LC_GetCurBgr(&akt));
    EXPECT_EQ(akt, forrige);
    EXPECT_EQ(t.LI_GetBtNr(a, 1, 31), 1);
    EXPECT_EQ(t.LI_GetBtNr(b, 1, 31), 1);
    EXPECT_EQ(t.LI_GetBtNr(b, 2, 31), 0);
    t.LC_SetGavloModus(1);
    // With deleted groups shown, the flagged group in the first file is counted too: 3 instead of
    // 2.
    EXPECT_EQ(t.LC_SokOgMerk(&sok), 3);
    t.LC_SetGavloModus(0);
}

// The list of the windows' groups is what a run over the base testing each
// group's rectangle gives, in the same order: two files, long curves across
// the whole area, groups flagged as deleted, with either kind of deletion
// shown; one window or several overlapping ones, and a window of not a
// number. Between rounds groups are deleted, moved and added, after the
// list was made once. The second file's grid has more cells than the first
// half of a cell number counts.
TEST_F(Sok, ListeAvVinduerSomSkanning)
{
    std::mt19937 rng(11);
    auto tall = [&](long a, long b) { return std::uniform_int_distribution<long>(a, b)(rng); };
    std::vector<LC_FILADM*> filer;
    for (const auto& [navn, antall] : {std::pair{"L1.sos", 1500}, std::pair{"L2.sos", 9000}}) {
        std::vector<std::string> linjer;
        for (int i = 1; i <= antall; ++i) {
            // Every third group is a point, the rest are curves of two points. Every 97th is
            // flagged as deleted.
            linjer.push_back((i % 3 ? ".KURVE " : ".PUNKT ") + std::to_string(i) + ":");
            if (i % 97 == 0)
                linjer.push_back("..GAVLO-FLAGG S Lag");
            linjer.push_back("..NØ");
            const long e = tall(0, 5000), n = tall(0, 5000);
            linjer.push_back(no(e, n));
            // A curve whose number leaves 1 when divided by 250 runs to the point mirrored through
            // the middle of the area, so its rectangle can span much of the file. Other curves
            // reach at most 300 on each axis and may pass the edge of the area.
            if (i % 3)
                linjer.push_back(i % 250 == 1 ? no(5000 - e, 5000 - n) : no(e + tall(-300, 300), n + tall(-300, 300)));
        }
        filer.push_back(aapne(navn, fil(linjer, "1", 5000)));
        ASSERT_NE(filer.back(), nullptr);
    }
    // An ASSERT in here leaves only the lambda, not the test. The HasFailure check in the loop
    // below is what stops the test after a failed change.
    const auto endre = [&] {
        for (int k = 0; k < 60; ++k) {
            // Alternates between the files; numbers up to 1500 exist in both. A group may be drawn
            // twice, and a draw that cannot be read is skipped.
            const LC_BGR b{filer[static_cast<size_t>(k % 2)], static_cast<int32_t>(tall(1, 1500))};
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            if (k % 3 == 0) {
                t.LC_DelGr();
            } else {
                // Moves point 1 of the group in the buffer and writes it back. For a curve the
                // other point stays, so the rectangle changes size as well as place.
                t.LC_PutTK(1, static_cast<double>(tall(0, 5000)), static_cast<double>(tall(0, 5000)));
                ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
            }
        }
        for (int k = 0; k < 20; ++k) {
            LC_BGR ny;
            int32_t snr = 0;
            ASSERT_GE(t.LC_NyGr(filer[1], u".PUNKT", &ny, &snr), 0);
            // The new group gets a coordinate line first, then point 1 is set in it, and only then
            // is the group written.
            ASSERT_TRUE(t.LC_InsKoL(1, 1));
            t.LC_PutTK(1, static_cast<double>(tall(0, 5000)), static_cast<double>(tall(0, 5000)));
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        }
    };
    size_t treff = 0;
    // The first round searches the files as opened. The later ones come after changes, so a list
    // built on what an earlier search left behind would differ from the walk.
    for (int runde = 0; runde < 3; ++runde) {
        if (runde > 0)
            endre();
        for (int modus : {0, 1}) {
            t.LC_SetGavloModus(static_cast<int16_t>(modus));
            for (int k = 0; k < 60; ++k) {
                std::vector<std::array<double, 4>> vinduer;
                for (long ant = tall(1, 3); ant > 0; --ant) {
                    const double a = static_cast<double>(tall(-200, 5000)), n = static_cast<double>(tall(-200, 5000));
                    // Every fourth case may be up to 3000 wide, the others up to 400. Width 0 can
                    // occur too and gives a window that is a single point.
                    const double w = static_cast<double>(tall(0, k % 4 == 0 ? 3000 : 400));
                    vinduer.push_back({a, n, a + w, n + w / 2});
                }
                // The last case in each mode has no usable max east. In the walk that side then
                // excludes nothing, and the list has to treat it the same way.
                if (k == 59)
                    vinduer.back()[2] = std::nan("");
                const std::vector<LC_BGR> forventet = treffEnOgEn(vinduer);
                ASSERT_FALSE(HasFailure());
                std::vector<LC_BGR> funnet;
                t.LC_SokOmrListe(vinduer, funnet);
                // Equality covers order and repeats: a group met by two overlapping windows may
                // stand in the list only once.
                ASSERT_EQ(funnet, forventet) << "round " << runde << ", modus " << modus << ", window " << k;
                treff += funnet.size();
            }
        }
    }
    // Guards against agreement on empty lists: over the 360 cases the average must be above 27
    // hits.
    EXPECT_GT(treff, 10000u);
    t.LC_SetGavloModus(0);
}

// The groups the search grid measures its cells by (some spread over the
// file) deleted, the others there: the grid is built from the groups that
// have a rectangle, and the search finds them.
TEST_F(Sok, ListeNaarGrupperSomMaalesErSlettet)
{
    std::vector<std::string> linjer;
    constexpr int antall = 2100;
    for (int i = 1; i <= antall; ++i) {
        linjer.push_back(".KURVE " + std::to_string(i) + ":");
        linjer.push_back("..NØ");
        linjer.push_back(no(i, i));
        linjer.push_back(no(i + 3, i + 2));
    }
    LC_FILADM* f = aapne("Slettet.sos", fil(linjer, "1", 3000));
    ASSERT_NE(f, nullptr);
    // The file head counts as group 0, hence one more than the curves written.
    ASSERT_EQ(f->lAntGr, antall + 1);
    // Every third group counted from the head, the one the grid would take.
    const int32_t hver = f->lAntGr / 1024 + 1;
    // With 2101 groups the step is 2101 / 1024 + 1 = 3, so groups 3, 6 and so on up to 2100 are
    // deleted. Starting at the step leaves the head alone.
    for (int32_t nr = hver; nr < f->lAntGr; nr += hver) {
        const LC_BGR b{f, nr};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(t.LC_DelGr());
    }
    // Curve i covers i to i + 3 east and i to i + 2 north, widened by 1. Curves 97 to 111
    // therefore meet the window, and ten remain once the multiples of 3 are gone.
    const std::array<double, 4> v{100.0, 100.0, 110.0, 110.0};
    const std::vector<LC_BGR> forventet = treffEnOgEn({v});
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(forventet.empty());
    std::vector<LC_BGR> funnet;
    t.LC_SokOmrListe({v}, funnet);
    EXPECT_EQ(funnet, forventet);
}

TEST_F(Sok, KryssPaaLinjeOgVindu)
{
    // Unit 0.01: coordinates are hundredths.
    LC_FILADM* f = aapne("K.sos", fil({".KURVE 1:", "..NØ", no(0, 0), no(1000, 0), no(1000, 1000), no(0, 1000), no(0, 0),
                                       ".KURVE 2:", "..NØ", no(500, 0), no(1000, 500), no(500, 1000), no(0, 500),
                                       no(500, 0), ".PUNKT 3:", "..NØ", no(300, 300), ".KURVE 4:", "..NØ", no(0, 2000),
                                       no(1000, 2000), ".TRASE 5:", "..REF :5 :1", "..NØ", no(0, 0), no(1000, 1000)},
                                      "0.01", 100));
    ASSERT_NE(f, nullptr);
    // In ground units: a square from (0, 0) to (10, 10), a diamond with its corners at the middle
    // of the square's sides, a point at (3, 3), a line along north 20, and a trace referring to
    // itself and the square.
    const LC_BGR kvadrat{f, 1}, rute{f, 2}, punkt{f, 3}, linje{f, 4}, trase{f, 5};
    // A trace that refers to itself counts only its line groups.
    EXPECT_EQ(t.LC_TellKryssGr(&trase, 5, 5), 1);
    EXPECT_TRUE(t.LC_PunktPaaGr(&trase, 10, 5));
    // The point lies on the diagonal of the trace's own coordinates but not on the square, so
    // those coordinates do not count.
    EXPECT_FALSE(t.LC_PunktPaaGr(&trase, 5, 5));
    t.LC_RxGr(&trase, LC_LES_RB, nullptr, nullptr, nullptr);
    // Takes no group and tests the one in the buffer, hence the read before it. The window covers
    // a piece of the square's right side; the next one lies wholly inside and touches no line.
    EXPECT_TRUE(t.LC_GrBerorerVindu(9, 4, 11, 5));
    EXPECT_FALSE(t.LC_GrBerorerVindu(2, 2, 8, 8));

    EXPECT_EQ(t.LC_TellKryssGr(&kvadrat, 5, 5), 1);
    // The ray from (1, 5) runs through the vertex (10, 5): counted once.
    EXPECT_EQ(t.LC_TellKryssGr(&rute, 1, 5), 1);
    EXPECT_EQ(t.LC_TellKryssGr(&rute, 5, 5), 1);
    // Through the top vertex (5, 10), where both segments turn down: none.
    EXPECT_EQ(t.LC_TellKryssGr(&rute, 1, 10), 0);
    // The ray runs east only, so what lies west of the start is not counted.
    EXPECT_EQ(t.LC_TellKryssGr(&rute, 11, 5), 0);
    EXPECT_EQ(t.LC_TellKryssGr(&kvadrat, 5, 20), 0);

    // A twentieth of the unit: 0.0005.
    EXPECT_TRUE(t.LC_PunktPaaGr(&linje, 4, 20.0004));
    EXPECT_FALSE(t.LC_PunktPaaGr(&linje, 4, 20.0006));
    // In line with the curve but 2 beyond its end at 10: the distance is to the segment, not to
    // the line drawn on.
    EXPECT_FALSE(t.LC_PunktPaaGr(&linje, 12, 20));

    t.LC_RxGr(&punkt, LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_TRUE(t.LC_GrBerorerVindu(3, 3, 4, 4));
    // No widening by the unit here, unlike the rectangle search, where the point would reach 3.01
    // and be found.
    EXPECT_FALSE(t.LC_GrBerorerVindu(3.01, 3, 4, 4));
    t.LC_RxGr(&kvadrat, LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_TRUE(t.LC_GrBerorerVindu(9, 4, 11, 5));
    EXPECT_FALSE(t.LC_GrBerorerVindu(2, 2, 8, 8));
    // A window around the whole curve counts even though no segment crosses its edge.
    EXPECT_TRUE(t.LC_GrBerorerVindu(-5, -5, 15, 15));
}

TEST_F(Sok, KpNaboer)
{
    LC_FILADM* f = aapne("N.sos", fil({".KURVE 1:", "..NØ", no(0, 0) + " ...KP 1", "..NØ", no(10, 0) + " ...KP 1",
                                       ".KURVE 2:", "..NØ", no(10, 0) + " ...KP 1", "..NØ", no(10, 10),
                                       ".KURVE 3:", "..NØ", no(0, 0), no(0, 10),
                                       ".PUNKT 4:", "..NØ", no(0, 0) + " ...KP 1",
                                       ".PUNKT 5:", "..NØ", no(0, 0) + " ...KP 999"},
                                      "1", 100));
    ASSERT_NE(f, nullptr);
    const LC_BGR en{f, 1};
    t.LC_RxGr(&en, LC_LES_RB, nullptr, nullptr, nullptr);
    std::vector<LC_BGR> naboer;
    t.LC_FinnKpNaboer(naboer);
    std::set<int32_t> nr;
    for (const LC_BGR& b : naboer)
        nr.insert(b.lNr);
    // Curve 2 shares (10, 0) and point 4 shares (0, 0), both with KP 1. Curve 3 has the same place
    // without a KP, and point 5 has KP 999; neither counts as a neighbour.
    EXPECT_EQ(nr, (std::set<int32_t>{2, 4}));
    LC_BGR akt;
    ASSERT_TRUE(t.LC_GetCurBgr(&akt));
    EXPECT_EQ(akt, en);

    t.MerkKpNaboer = true;
    // Three groups get bit 5: the one in the buffer and its two neighbours. The neighbours are
    // included because the switch is on.
    EXPECT_EQ(t.LC_SetBtGrRef(5, 1), 3);
    t.MerkKpNaboer = false;
    EXPECT_EQ(t.LI_GetBtNr(f, 2, 5), 1);
    EXPECT_EQ(t.LI_GetBtNr(f, 3, 5), 0);
}

TEST_F(Sok, PunktIFlateMedOy)
{
    // A square of side 10 made of two curves (one used reversed) with a
    // square island of side 4 in the middle.
    LC_FILADM* f = aapne("F.sos", fil({".KURVE 1:", "..NØ", no(0, 0), no(1000, 0), no(1000, 1000),
                                       ".KURVE 2:", "..NØ", no(0, 0), no(0, 1000), no(1000, 1000),
                                       ".KURVE 3:", "..NØ", no(300, 300), no(700, 300), no(700, 700), no(300, 700),
                                       no(300, 300),
                                       ".FLATE 4:", "..OBJTYPE Test", "..REF :1 :-2 (:3)", "..NØ", no(100, 100),
                                       ".KURVE 5:", "..NØ", no(0, 0), no(1000, 0)},
                                      "0.01", 100));
    ASSERT_NE(f, nullptr);
    const LC_BGR flate{f, 4};
    t.LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr);
    // The answers are 1 for inside, 0 for outside and 2 for on the boundary. The island's interior
    // is outside and its edge is boundary, so (5, 5) gives 0 and (3, 5) gives 2.
    EXPECT_EQ(t.LC_PunktIFlate(1, 5), 1);
    EXPECT_EQ(t.LC_PunktIFlate(5, 5), 0);
    EXPECT_EQ(t.LC_PunktIFlate(3, 5), 2);
    EXPECT_EQ(t.LC_PunktIFlate(10, 5), 2);
    EXPECT_EQ(t.LC_PunktIFlate(11, 5), 0);
    // Looks at the outer boundary only, so the middle of the island counts as inside.
    EXPECT_EQ(t.LC_PunktIYtreAvgrensning(5, 5), 1);
    LC_BGR akt;
    // The tests need the boundary curves, yet the surface must still be the group in the buffer
    // afterwards.
    ASSERT_TRUE(t.LC_GetCurBgr(&akt));
    EXPECT_EQ(akt, flate);
    // Not a surface.
    const LC_BGR kurve{f, 5};
    t.LC_RxGr(&kurve, LC_LES_RB, nullptr, nullptr, nullptr);
    // The same point was inside the surface above; with a curve in the buffer the answer is 0.
    EXPECT_EQ(t.LC_PunktIFlate(1, 5), 0);
}

#ifdef ZS_HAR_GEOS

// Star-shaped rings with whole-metre vertices (so that rays through vertices
// and along horizontal edges are common), cut into curves, some used against
// their direction, with an island now and then; points on vertex lines and
// at random.
TEST_F(Sok, PunktIFlateMotGeos)
{
    GEOSContextHandle_t ctx = GEOS_init_r();
    std::mt19937 rng(11);
    auto heltall = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    // Sorted angles around the centre give the vertices in turn. Rounding can make neighbours fall
    // together; those are dropped, also across the end, so the ring comes back open and may have
    // fewer than three points.
    auto ring = [&](int cx, int cy, int rMin, int rMax) {
        const int k = heltall(4, 12);
        std::vector<double> vinkler;
        for (int i = 0; i < k; ++i)
            vinkler.push_back(std::uniform_real_distribution<double>(0, 2 * 3.14159265358979)(rng));
        std::sort(vinkler.begin(), vinkler.end());
        std::vector<std::pair<long, long>> p;
        for (double v : vinkler) {
            const int r = heltall(rMin, rMax);
            std::pair<long, long> q{std::lround(cx + r * std::cos(v)), std::lround(cy + r * std::sin(v))};
            if (p.empty() || q != p.back())
                p.push_back(q);
        }
        if (p.size() > 1 && p.front() == p.back())
            p.pop_back();
        return p;
    };
    // Closes the ring by repeating the first vertex through the modulo. The sequence belongs to
    // the ring once that is made, so it is not freed separately.
    auto geosRing = [&](const std::vector<std::pair<long, long>>& p) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(p.size() + 1), 2);
        for (unsigned i = 0; i <= p.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx, s, i, p[i % p.size()].first, p[i % p.size()].second);
        return GEOSGeom_createLinearRing_r(ctx, s);
    };

    // One surface with its expected geometry. The polygon is owned by hand and freed at the end of
    // the test; the north values are those of all vertices, used to aim rays through them.
    struct Tilfelle {
        GEOSGeometry* poly;
        std::vector<long> nordLinjer;
        long cx;
    };
    std::vector<Tilfelle> tilfeller;
    std::vector<std::string> linjer;
    int snr = 0;
    const int antall = 60;
    for (int s = 0; s < antall; ++s) {
        // Centres are 100 apart and radii at most 28, so no two surfaces meet and all coordinates
        // stay positive.
        const long cx = 100L * s + 30, cy = 30;
        auto ytre = ring(static_cast<int>(cx), cy, 6, 28);
        if (ytre.size() < 3)
            continue;
        GEOSGeometry* yr = geosRing(ytre);
        GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx, yr, nullptr, 0);
        // Wide gaps between angles and rounding can still give a ring that GEOS rejects. The
        // polygon owns its ring, so destroying it frees both.
        if (!GEOSisValid_r(ctx, poly)) {
            GEOSGeom_destroy_r(ctx, poly);
            continue;
        }
        std::vector<std::pair<long, long>> oy;
        if (s % 2) {
            oy = ring(static_cast<int>(cx), cy, 1, 4);
            GEOSGeometry* oyPoly =
                oy.size() >= 3 ? GEOSGeom_createPolygon_r(ctx, geosRing(oy), nullptr, 0) : nullptr;
            // The pattern demands that the island lies wholly within the outer ring without
            // touching it. Radii alone do not ensure this, since an edge between two far vertices
            // can pass close to the centre.
            const bool god = oyPoly && GEOSisValid_r(ctx, oyPoly) && GEOSRelatePattern_r(ctx, poly, oyPoly, "T**FF*FF*") == 1;
            if (oyPoly)
                GEOSGeom_destroy_r(ctx, oyPoly);
            if (god) {
                // The rings went with the polygons that owned them, so the polygon with a hole is
                // built from new ones.
                GEOSGeom_destroy_r(ctx, poly);
                GEOSGeometry* hull[1] = {geosRing(oy)};
                poly = GEOSGeom_createPolygon_r(ctx, geosRing(ytre), hull, 1);
            } else {
                // Emptying the island keeps it out of the file as well, so the file and the GEOS
                // polygon describe the same surface.
                oy.clear();
            }
        }
        // The outer ring as up to three curves.
        const size_t n = ytre.size();
        // Rising start positions of the curves. With 8 vertices and cuts 0, 3 and 6, the curves
        // run 0 to 3, 3 to 6, and 6, 7, 0.
        std::vector<size_t> kutt{0};
        if (n > 4)
            kutt.push_back(static_cast<size_t>(heltall(1, static_cast<int>(n) - 2)));
        if (n > 6 && kutt.back() + 2 < n)
            kutt.push_back(static_cast<size_t>(heltall(static_cast<int>(kutt.back()) + 1, static_cast<int>(n) - 1)));
        std::string ref = "..REF";
        for (size_t k = 0; k < kutt.size(); ++k) {
            const size_t fra = kutt[k], til = k + 1 < kutt.size() ? kutt[k + 1] : n;
            std::vector<std::pair<long, long>> kjede(ytre.begin() + static_cast<long>(fra),
                                                     ytre.begin() + static_cast<long>(til));
            // Each curve also takes the first vertex of the next one, so the ends meet. For the
            // last curve the modulo wraps to vertex 0 and closes the ring.
            kjede.push_back(ytre[til % n]);
            const bool snudd = heltall(0, 1) == 1;
            if (snudd)
                std::reverse(kjede.begin(), kjede.end());
            linjer.push_back(".KURVE " + std::to_string(++snr) + ":");
            linjer.push_back("..NØ");
            for (const auto& q : kjede)
                linjer.push_back(no(q.first * 100, q.second * 100));
            // A curve written backwards is referred to with a minus sign, which restores the
            // direction of the ring.
            ref += std::string(snudd ? " :-" : " :") + std::to_string(snr);
        }
        if (!oy.empty()) {
            linjer.push_back(".KURVE " + std::to_string(++snr) + ":");
            linjer.push_back("..NØ");
            for (size_t i = 0; i <= oy.size(); ++i)
                linjer.push_back(no(oy[i % oy.size()].first * 100, oy[i % oy.size()].second * 100));
            ref += " (:" + std::to_string(snr) + ")";
        }
        linjer.push_back(".FLATE " + std::to_string(++snr) + ":");
        linjer.push_back("..OBJTYPE Test");
        linjer.push_back(ref);
        linjer.push_back("..NØ");
        linjer.push_back(no(cx * 100, cy * 100));
        Tilfelle tf{poly, {}, cx};
        for (const auto& q : ytre)
            tf.nordLinjer.push_back(q.second);
        for (const auto& q : oy)
            tf.nordLinjer.push_back(q.second);
        tilfeller.push_back(tf);
    }
    // Rings that were skipped make the number uncertain; this ensures that enough surfaces are
    // left for the test to mean something.
    ASSERT_GT(tilfeller.size(), 30u);
    LC_FILADM* f = aapne("G.sos", fil(linjer, "0.01", 10000));
    ASSERT_NE(f, nullptr);

    int sammenlignet = 0, paaKant = 0, inni = 0;
    size_t nesteFlate = 0;
    LC_BGR b;
    t.LC_InitNextBgr(&b);
    while (t.LC_NextBgr(&b, false)) {
        // Surfaces come in the order they were written, which pairs them with the cases. The read
        // also puts the surface in the buffer, where LC_PunktIFlate takes it from.
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) != L_FLATE)
            continue;
        ASSERT_LT(nesteFlate, tilfeller.size());
        const Tilfelle& tf = tilfeller[nesteFlate++];
        // The prepared geometry refers to the polygon and does not own it, so the polygon has to
        // outlive it.
        const GEOSPreparedGeometry* prep = GEOSPrepare_r(ctx, tf.poly);
        GEOSGeometry* kant = GEOSBoundary_r(ctx, tf.poly);
        for (int k = 0; k < 120; ++k) {
            double e, n;
            // Two points in three lie at the north value of a vertex, so their rays run through
            // vertices and along level edges; the third is drawn freely.
            if (k % 3 != 2) {
                // On the line of a vertex: whole metres, or a fraction off.
                e = static_cast<double>(tf.cx - 30 + heltall(0, 60)) + (k % 3 == 1 ? 0.37 : 0.0);
                n = static_cast<double>(tf.nordLinjer[static_cast<size_t>(heltall(0, static_cast<int>(tf.nordLinjer.size()) - 1))]);
            } else {
                e = tf.cx - 30 + std::uniform_real_distribution<double>(0, 60)(rng);
                n = std::uniform_real_distribution<double>(0, 60)(rng);
            }
            GEOSGeometry* p = GEOSGeom_createPointFromXY_r(ctx, e, n);
            // Points closer to a boundary than the tolerance without lying
            // on it are left out.
            double d = 0;
            GEOSDistance_r(ctx, kant, p, &d);
            // Distance 0 is kept, as it is truly on the boundary. The limit 0.001 is twice the
            // tolerance of a twentieth of the unit, 0.0005.
            if (d > 0 && d < 0.001) {
                GEOSGeom_destroy_r(ctx, p);
                continue;
            }
            // Gives the same codes as LC_PunktIFlate. Proper containment leaves out the boundary,
            // so a point that only intersects lies on it. Comparing with 1 keeps the GEOS error
            // value 2 from counting as yes.
            const int geos = GEOSPreparedContainsProperly_r(ctx, prep, p) == 1 ? 1
                             : GEOSPreparedIntersects_r(ctx, prep, p) == 1   ? 2
                                                                              : 0;
            GEOSGeom_destroy_r(ctx, p);
            EXPECT_EQ(t.LC_PunktIFlate(e, n), geos) << "surface " << nesteFlate << " point " << e << " " << n;
            ++sammenlignet;
            paaKant += geos == 2;
            inni += geos == 1;
        }
        GEOSGeom_destroy_r(ctx, kant);
        GEOSPreparedGeom_destroy_r(ctx, prep);
    }
    // Every case must have met its surface; the lower limits after it ensure that boundary and
    // interior points were both tried in number.
    EXPECT_EQ(nesteFlate, tilfeller.size());
    EXPECT_GT(paaKant, 50);
    EXPECT_GT(inni, 500);
    EXPECT_GT(sammenlignet, 5000);
    // The polygons must be freed through the context, so it is closed last.
    for (auto& tf : tilfeller)
        GEOSGeom_destroy_r(ctx, tf.poly);
    GEOS_finish_r(ctx);
}

#endif

} // namespace
