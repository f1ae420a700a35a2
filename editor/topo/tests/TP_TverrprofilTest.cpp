// Cross profiles on generated roads: the colour of each case, the spacing
// carried across vertices and joined lines, the CSV with its decimal comma
// (read back by python's csv module), a missing CSV, "Profiler.sos" and the
// ..TVERRPROFIL lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "KT_Ginfo.h"
#include "TP_Tverrprofil.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

namespace {

// Points as (north, east) in metres; written in hundredths.
std::string tpLinje(int snr, const char* objtype, const std::vector<std::pair<double, double>>& p)
{
    // The text ends without a line break because TestBase::Aapne adds one after each group.
    std::string s = ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE " + objtype;
    // Each point is written north first, as whole hundredths to match the unit 0.01 that Aapne
    // puts in the head by default. The cast cuts toward zero, so 1.25 becomes 125 and a part finer
    // than a hundredth is lost.
    for (const auto& [n, e] : p)
        s += "\r\n..NØ\r\n" + std::to_string(static_cast<long>(n * 100)) + " " + std::to_string(static_cast<long>(e * 100));
    return s;
}

struct TpTegnet {
    double e, n;
    uint32_t rgb;
};

// One run of the profile tool: a private base, the halves it drew and its result. The options from
// valg() hold a callback that points back to this object, so use them only while it lives.
struct TpKjoring {
    topotest::TestBase f;
    std::vector<TpTegnet> halvdeler;
    TP_RESULTAT res;

    TP_VALG valg()
    {
        TP_VALG v;
        v.midtlinje = u"..OBJTYPE Midt";
        v.avstand = 5.0;
        v.bredde = 10.0;
        v.rapport = false;
        v.minOst = v.minNord = -100;
        v.maxOst = v.maxNord = 100;
        // Joining an empty name to the folder gives the path with a trailing separator. The output
        // lands beside v.sos, where the tests read it back through Sti().
        v.dataKatalog = UT_FraPath(f.Sti(""));
        // Keeps the first end and the colour of each drawn half; the second end is dropped, as no
        // test needs it.
        v.tegnLinje = [this](double e1, double n1, double, double, uint32_t rgb) { halvdeler.push_back({e1, n1, rgb}); };
        return v;
    }
    // ASSERT_NE requires a function that returns void, and a failure leaves only kjor, before res
    // is set.
    void kjor(const std::vector<std::string>& grupper, const TP_VALG& v)
    {
        ASSERT_NE(f.Aapne("v.sos", grupper), nullptr);
        res = TP_Tverrprofil(f.t, v);
    }
};

struct TpFarge {
    const char* navn;
    std::vector<std::string> andre;
    bool tegnes;
    uint32_t rgb;
};

class TpFargeTabell : public ::testing::TestWithParam<TpFarge> {};

// The centre line is 10 m and the spacing 5 m, so profiles fall at 0, 5 and 10. Each is drawn as
// two halves, which gives the 6 calls expected below.
TEST_P(TpFargeTabell, FargePerTilfelle)
{
    const TpFarge& t = GetParam();
    TpKjoring k;
    std::vector<std::string> g{tpLinje(1, "Midt", {{0, 0}, {0, 10}})};
    g.insert(g.end(), t.andre.begin(), t.andre.end());
    k.kjor(g, k.valg());
    EXPECT_EQ(k.res.profiler, 3) << t.navn;
    // Profiles are still counted when nothing is drawn, which is why the count is checked before
    // this branch.
    if (!t.tegnes) {
        EXPECT_TRUE(k.halvdeler.empty()) << t.navn;
        return;
    }
    ASSERT_EQ(k.halvdeler.size(), 6u) << t.navn;
    for (const auto& h : k.halvdeler)
        EXPECT_EQ(h.rgb, t.rgb) << t.navn;
}

// The side lines run from -5 to 15 east, past both ends of the centre line, so the first and last
// profiles meet them too. Distances 2 and 3 differ by 1 of 5 in all, or 0.200, and give orange; 2
// and 2.1 differ by 0.1 of 4.1, about 0.024, and give green; equal distances draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Tp, TpFargeTabell,
    ::testing::Values(TpFarge{"ingen", {}, true, TP_BLAA},
                      TpFarge{"en side", {tpLinje(2, "Kant", {{2, -5}, {2, 15}})}, true, TP_ROED},
                      TpFarge{"skjev", {tpLinje(2, "Kant", {{2, -5}, {2, 15}}), tpLinje(3, "Kant", {{-3, -5}, {-3, 15}})},
                              true, TP_ORANSJE},
                      TpFarge{"nesten", {tpLinje(2, "Kant", {{2, -5}, {2, 15}}), tpLinje(3, "Kant", {{-2.1, -5}, {-2.1, 15}})},
                              true, TP_GROENN},
                      TpFarge{"midt", {tpLinje(2, "Kant", {{2, -5}, {2, 15}}), tpLinje(3, "Kant", {{-2, -5}, {-2, 15}})},
                              false, 0}));

TEST(TpTverrprofil, AvstandFoeresOverKnekkOgSkjoeter)
{
    TpKjoring k;
    TP_VALG v = k.valg();
    v.avstand = 2.5;
    // The two lines make 12 m, with a vertex at 3 and a join at 7. After the profile at 2.5 there
    // is 0.5 m left before the vertex, so the next comes 2 m beyond it, at 5; the one after falls
    // 0.5 m into the second line, at 7.5. The last is at 10, since 12.5 would be past the end.
    k.kjor({tpLinje(1, "Midt", {{0, 0}, {0, 3}, {0, 7}}), tpLinje(2, "Midt", {{0, 7}, {0, 12}})}, v);
    std::vector<double> ost;
    // The two halves of a profile follow each other, so a step of two takes one position per
    // profile.
    for (size_t i = 0; i < k.halvdeler.size(); i += 2)
        ost.push_back(k.halvdeler[i].e);
    ASSERT_EQ(ost.size(), 5u);
    for (size_t i = 0; i < ost.size(); ++i)
        EXPECT_NEAR(ost[i], 2.5 * static_cast<double>(i), 1e-9);
}

TEST(TpTverrprofil, CsvMedDesimalkomma)
{
    TpKjoring k;
    TP_VALG v = k.valg();
    v.rapport = true;
    // A spacing longer than the 10 m line leaves a single profile, at its start, and so one data
    // row.
    v.avstand = 20;
    k.kjor({tpLinje(1, "Midt", {{0, 0}, {0, 10}}), tpLinje(2, "Kant", {{1.25, -5}, {1.25, 15}}),
            tpLinje(3, "Kant", {{-2.5, -5}, {-2.5, 15}})},
           v);
    const std::string csv = topotest::LesFil(k.f.Sti("v.csv"));
    // The distances 1.25 and 2.5 differ by 1.25 and add up to 3.75, hence 0,333: the last column
    // is a fraction, not a figure out of a hundred. Semicolons part the fields because the comma
    // is taken by the decimals.
    EXPECT_EQ(csv, "\xEF\xBB\xBFProfil_nr;Avst_1;Avst_2;Differanse_1-2;Prosent_Diff\n1;1,250;2,500;1,250;0,333\n");
    // python's csv module reads the same fields.
    if (std::system(ZS_PYTHON3 " -c 'import csv' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 mangler";
    const std::string ut = k.f.Sti("csv.txt").string();
    // The script prints the second row joined by bars, then the row count. The encoding utf-8-sig
    // drops the byte order mark, which would otherwise stick to the first heading.
    const std::string kmd = ZS_PYTHON3 " -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig'),"
                            "delimiter=';')); print('|'.join(r[1]) + '#' + str(len(r)))\" '" +
                            k.f.Sti("v.csv").string() + "' > '" + ut + "'";
    ASSERT_EQ(std::system(kmd.c_str()), 0);
    EXPECT_EQ(topotest::LesFil(ut), "1|1,250|2,500|1,250|0,333#2\n");
}

TEST(TpTverrprofil, ManglendeCsvUtenNullstillLages)
{
    TpKjoring k;
    TP_VALG v = k.valg();
    v.rapport = true;
    // Nothing exists to append to here, so the heading must be written even though no reset is
    // asked for. With no side lines the distances are zero, and the share is expected as 0.000
    // although the sum it would be divided by is also zero.
    v.nullstill = false;
    v.komma = false;
    k.kjor({tpLinje(1, "Midt", {{0, 0}, {0, 10}})}, v);
    EXPECT_EQ(k.res.profiler, 3);
    EXPECT_EQ(topotest::LesFil(k.f.Sti("v.csv")),
              "\xEF\xBB\xBFProfil_nr;Avst_1;Avst_2;Differanse_1-2;Prosent_Diff\n1;0.000;0.000;0.000;0.000\n"
              "2;0.000;0.000;0.000;0.000\n3;0.000;0.000;0.000;0.000\n");
    EXPECT_NE(k.res.tekst.find(u"antall: 3"), std::u16string::npos);
}

TEST(TpTverrprofil, ProfilfilOgTverrprofilLinjer)
{
    TpKjoring k;
    TP_VALG v = k.valg();
    v.profilfil = true;
    v.alleProfiler = true;
    k.kjor({tpLinje(1, "Midt", {{0, 0}, {0, 10}}), tpLinje(2, "Kant", {{2, -5}, {2, 15}}),
            tpLinje(3, "Kant", {{-3, -5}, {-3, 15}})},
           v);
    // The profile file opens as a ZOZO file of three curves.
    topotest::TestBase les;
    // The file is opened in a second base, so Grupper() returns the profile curves without the
    // groups of v.sos.
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    ASSERT_TRUE(les.t.LC_OpenSos(UT_FraPath(k.f.Sti("Profiler.sos")), LC_IDX_BYGG, 0, &fil, &status));
    const auto grupper = les.Grupper();
    ASSERT_EQ(grupper.size(), 3u);
    int32_t antPkt = 0;
    // Index 1 is the second profile, hence number 2 below. This read also makes it the group that
    // the following value and coordinate calls work on, as they take no group themselves.
    EXPECT_EQ(les.t.LC_RxGr(&grupper[1], LC_LES_RB, nullptr, &antPkt, nullptr), L_KURVE);
    EXPECT_EQ(antPkt, 2);
    EXPECT_EQ(KT_HentGiVerdi(les.t, u"..PROFILNR").value_or(u""), u"2");
    EXPECT_EQ(KT_HentGiVerdi(les.t, u"..PROSENTDIFF").value_or(u""), u"0.200");
    double e = 0, n = 0;
    les.t.LC_GetTK(1, &e, &n);
    EXPECT_NEAR(n, -5.0, 1e-9);  // the end on side 2 first
    // The centre line got one line per profile, and a second run replaces them.
    auto tverr = [&] {
        const LC_BGR midt = k.f.Grupper().front();
        int16_t antGi = 0;
        k.f.t.LC_RxGr(&midt, LC_LES_RB, &antGi, nullptr, nullptr);
        std::vector<std::u16string> l;
        for (int16_t i = 2; i <= antGi; ++i)
            if (k.f.t.LC_GetGi(i).rfind(u"..TVERRPROFIL", 0) == 0)
                l.push_back(k.f.t.LC_GetGi(i));
        return l;
    };
    EXPECT_EQ(tverr(), (std::vector<std::u16string>{u"..TVERRPROFIL 1 0.200", u"..TVERRPROFIL 2 0.200",
                                                    u"..TVERRPROFIL 3 0.200"}));
    // Same base and options as before: had the lines been added to the old ones, the count would
    // be 6.
    TP_Tverrprofil(k.f.t, v);
    EXPECT_EQ(tverr().size(), 3u);
}

TEST(TpTverrprofil, MidtlinjeDelesHel)
{
    // The name is trimmed and put in capitals, while the value keeps its case and its inner space.
    // The second half uses a name of 62 characters and a value of 300 to show that neither is cut.
    std::u16string navn, verdi;
    TP_DelMidtlinje(u"  ..objtype   Veg midt ", &navn, &verdi);
    EXPECT_EQ(navn, u"..OBJTYPE");
    EXPECT_EQ(verdi, u"Veg midt");
    const std::u16string lang = u".." + std::u16string(60, u'A');
    TP_DelMidtlinje(lang + u" " + std::u16string(300, u'v'), &navn, &verdi);
    EXPECT_EQ(navn, lang);
    EXPECT_EQ(verdi.size(), 300u);
}

} // namespace
