// The node check and the network listing: the free-end findings against
// GEOS distances on random line sets, the work list of networks, and the
// count per attribute value with values holding quotes and ";", the
// selection switch and bits restored, and the CSV file.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "HL_Status.h"
#include "KP_Nettverksliste.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

using namespace topotest;

namespace {

// One unit is 1 cm: the GEOS test multiplies by 0.01 to get metres, so {100, 0} lies 1 m east of
// the origin.
struct NlPkt {
    long ost;  // file units
    long nord;
};

// Builds one SOSI line group. North is written before east, the reverse of the field order in
// NlPkt. The ginfo text is put in as it stands, so it must end each of its lines with CR LF
// itself, or the coordinate heading would run into it.
std::string nlLinje(int snr, const std::vector<NlPkt>& pkt, const std::string& ginfo = "")
{
    std::string s = ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n" + ginfo + "..NØ\r\n";
    for (const auto& p : pkt)
        s += std::to_string(p.nord) + " " + std::to_string(p.ost) + "\r\n";
    // The last CR LF is cut, so the group text ends on its last coordinate. With an empty pkt the
    // cut would take the line end of the heading instead.
    s.resize(s.size() - 2);
    return s;
}

// The selection of the tests: bit 1 while the switch is on.
struct NlUtvalg {
    CTirbo* base = nullptr;
    int32_t aktivt = 0;
    // The lambdas hold a pointer to this object, so it must outlive the environment it hands out
    // and must not be moved meanwhile. The job reads and sets the same aktivt that the test checks
    // afterwards.
    KP_NODEJOBB_MILJO Miljo()
    {
        KP_NODEJOBB_MILJO m;
        // With the switch at 0 every group counts as selected, whatever its bits say; bit 1
        // decides only when the switch is on.
        m.gruppeErIUtvalg = [this](const LC_BGR& b) { return aktivt == 0 || base->LC_GetBt(&b, 1) != 0; };
        m.hentUtvalgAktivt = [this] { return aktivt; };
        m.settUtvalgAktivt = [this](int32_t a) { aktivt = a; };
        return m;
    }
};

std::u16string nlStatus()
{
    return HL_HentStatusfelt(2).tekst;
}

class NettverkslisteTest : public ::testing::Test {
protected:
    TestBase b;
    // The ready mark is set through a free function and so outlives the fixture; TearDown takes it
    // back to keep it from reaching other tests.
    void SetUp() override { HL_SettStatuslinjeKlar(true); }
    void TearDown() override { HL_SettStatuslinjeKlar(false); }
    CTirboTjenesterOpptak opptak;
    // Must stand after opptak: it is built from that object, and members are destroyed in reverse
    // order, so it goes away first.
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST_F(NettverkslisteTest, ArbeidslisteAvNettverk)
{
    ASSERT_NE(b.Aapne("a.sos", {nlLinje(1, {{0, 0}, {100, 0}}), nlLinje(2, {{100, 0}, {200, 0}}),
                                nlLinje(3, {{5000, 0}, {5100, 0}})}),
              nullptr);
    NlUtvalg u{&b.t};
    KP_NETTVERK_VALG v;
    EXPECT_EQ(KP_Nettverksliste(b.t, v, u.Miljo()), 2);
    EXPECT_EQ(nlStatus(), u"2 nettverk skrevet til arbeidsliste - OK");
    const std::string navn = b.Sti("a.sos").string();
    EXPECT_EQ(LesFil(b.Sti("a.fkn")), "\xEF\xBB\xBF\"" + navn + "\"(1) : 2\r\n\"" + navn + "\"(3) : 1\r\n");
}

TEST_F(NettverkslisteTest, TellingPerVerdiMedSitattegnOgSemikolon)
{
    // "A": two separate networks; "B;C" one network of two lines, one of
    // which also carries "A" (counted under both); the value with a quote
    // is compared as it stands and selects only its own line.
    ASSERT_NE(b.Aapne("t.sos",
                      {nlLinje(1, {{0, 0}, {100, 0}}, "..VNR A\r\n"),
                       nlLinje(2, {{1000, 0}, {1100, 0}}, "..VNR A\r\n..VNR \"B;C\"\r\n"),
                       nlLinje(3, {{1100, 0}, {1200, 0}}, "..VNR \"B;C\"\r\n"),
                       nlLinje(4, {{3000, 0}, {3100, 0}}, "..VNR 'x\"y'\r\n"),
                       nlLinje(5, {{4000, 0}, {4100, 0}}, "..VNR 'x\"y' OR 1\r\n")}),
              nullptr);
    NlUtvalg u{&b.t};
    KP_NETTVERK_VALG v;
    // Type 1 switches from the work list to the count per value. The return value is then the
    // number of different values, here 4, and not the number of networks.
    v.Type = 1;
    v.Filnavn = UT_FraPath(b.Sti("ut.csv"));
    std::vector<std::u16string> linjer;
    EXPECT_EQ(KP_Nettverksliste(b.t, v, u.Miljo(), &linjer), 4);
    EXPECT_EQ(nlStatus(), u"4 egenskapsvarianter behandlet - OK");
    // The set makes the checks independent of row order. As a set would hide a repeated row, the
    // size of the vector is checked as well.
    std::set<std::u16string> faktisk(linjer.begin(), linjer.end());
    EXPECT_TRUE(faktisk.count(u"A;2;"));
    EXPECT_TRUE(faktisk.count(u"\"B;C\";1;"));
    EXPECT_TRUE(faktisk.count(u"\"x\"\"y\";1;"));
    EXPECT_TRUE(faktisk.count(u"\"x\"\"y' OR 1\";1;"));
    EXPECT_EQ(linjer.size(), 4u);
    // The CSV file: the byte-order mark, then the lines with CR LF.
    std::string csv = "\xEF\xBB\xBF";
    // The file must hold the rows in the same order as the vector, since the two are compared byte
    // for byte.
    for (const auto& l : linjer)
        csv += UT_TilUtf8(l) + "\r\n";
    EXPECT_EQ(LesFil(b.Sti("ut.csv")), csv);
    // The switch was off: it is off again, and no group is left selected.
    EXPECT_EQ(u.aktivt, 0);
    for (const auto& g : b.Grupper())
        EXPECT_EQ(b.t.LC_GetBt(&g, 1), 0);
}

TEST_F(NettverkslisteTest, TellingHolderSegTilBrukerensUtvalg)
{
    ASSERT_NE(b.Aapne("s.sos", {nlLinje(1, {{0, 0}, {100, 0}}, "..VNR A\r\n"),
                                nlLinje(2, {{1000, 0}, {1100, 0}}, "..VNR A\r\n"),
                                nlLinje(3, {{2000, 0}, {2100, 0}}, "..VNR B\r\n")}),
              nullptr);
    const auto g = b.Grupper();
    b.t.LC_SetBt(&g[0], 1);
    b.t.LC_SetBt(&g[2], 1);
    // The switch starts at 1, so the count has to stay within the groups whose bit 1 is set.
    NlUtvalg u{&b.t, 1};
    KP_NETTVERK_VALG v;
    v.Type = 1;
    std::vector<std::u16string> vist;
    KP_NODEJOBB_MILJO m = u.Miljo();
    // Here the rows are taken from the visListe callback instead of the output vector. The lambda
    // refers to vist, which must live until the job has returned.
    m.visListe = [&](const std::vector<std::u16string>& l) { vist = l; };
    EXPECT_EQ(KP_Nettverksliste(b.t, v, m), 2);
    EXPECT_EQ(std::set<std::u16string>(vist.begin(), vist.end()), (std::set<std::u16string>{u"A;1;", u"B;1;"}));
    EXPECT_EQ(u.aktivt, 1);
    EXPECT_EQ(b.t.LC_GetBt(&g[0], 1), 1);
    // The second group carries a counted value, so this also shows that the counting leaves no bit
    // set on a group the user had not selected.
    EXPECT_EQ(b.t.LC_GetBt(&g[1], 1), 0);
    EXPECT_EQ(b.t.LC_GetBt(&g[2], 1), 1);
}

TEST_F(NettverkslisteTest, IngenVerdiGirTomFil)
{
    ASSERT_NE(b.Aapne("i.sos", {nlLinje(1, {{0, 0}, {100, 0}})}), nullptr);
    NlUtvalg u{&b.t};
    KP_NETTVERK_VALG v;
    v.Type = 1;
    v.Filnavn = UT_FraPath(b.Sti("tom.csv"));
    EXPECT_EQ(KP_Nettverksliste(b.t, v, u.Miljo()), 0);
    EXPECT_EQ(nlStatus(), u"0 egenskapsvarianter behandlet - OK");
    // No group has the counted attribute, yet the file is made, with only the byte-order mark in
    // it.
    EXPECT_EQ(LesFil(b.Sti("tom.csv")), "\xEF\xBB\xBF");
}

TEST_F(NettverkslisteTest, ResultatfilSomIkkeKanLagesMeldes)
{
    ASSERT_NE(b.Aapne("f.sos", {nlLinje(1, {{0, 0}, {100, 0}}, "..VNR A\r\n")}), nullptr);
    NlUtvalg u{&b.t};
    KP_NETTVERK_VALG v;
    v.Type = 1;
    // The directory "finnesikke" is not made by the test, so the file cannot be created there.
    // Exactly one message, number 254, must come of it; the return value is left untested.
    v.Filnavn = UT_FraPath(b.Sti("finnesikke") / "ut.csv");
    KP_Nettverksliste(b.t, v, u.Miljo());
    const auto meld = opptak.Meldinger();
    ASSERT_EQ(meld.size(), 1u);
    EXPECT_EQ(meld[0].nr, 254);
}

TEST(KpCsvFelt, Sitering)
{
    // A plain value stays bare. A semicolon puts the field in quotes, and quotes inside are
    // doubled as well, so that a reader splitting on ";" gets the value back whole.
    EXPECT_EQ(KP_CsvFelt(u"E18"), u"E18");
    EXPECT_EQ(KP_CsvFelt(u"a;b"), u"\"a;b\"");
    EXPECT_EQ(KP_CsvFelt(u"si \"hei\""), u"\"si \"\"hei\"\"\"");
}

TEST_F(NettverkslisteTest, NodesjekkMeldingOgToFunnPaaEnLinje)
{
    // Line 1's two free ends each lie 5 cm from another line.
    ASSERT_NE(b.Aapne("n.sos", {nlLinje(1, {{5, 0}, {995, 0}}), nlLinje(2, {{1000, -500}, {1000, 500}}),
                                nlLinje(3, {{0, -500}, {0, 500}})}),
              nullptr);
    NlUtvalg u{&b.t};
    KP_NODE_SJEKK v;
    v.Radius = 0.1;
    v.SkrivArbeidsliste = 0;
    EXPECT_EQ(KP_Nodesjekk(b.t, v, u.Miljo()), 2);
    EXPECT_EQ(nlStatus(), u"2 nodefeil skrevet til arbeidsliste - OK");
    // Radius 0: only a line touching the free end exactly.
    v.Radius = 0.0;
    EXPECT_EQ(KP_Nodesjekk(b.t, v, u.Miljo()), 0);
}

#ifdef ZS_HAR_GEOS
// Free ends of random lines on a coarse grid against the GEOS distance of
// every other line.
TEST_F(NettverkslisteTest, FrieEnderMotGeosAvstand)
{
    GEOSContextHandle_t h = GEOS_init_r();
    // The fixed seed gives the same lines on each run with the same standard library, so a failing
    // round can be repeated.
    std::mt19937 rng(99);
    for (int runde = 0; runde < 6; ++runde) {
        SCOPED_TRACE(runde);
        // Nine grid steps of 1 m for 30 lines make shared end points likely, so both free and
        // joined ends turn up.
        std::uniform_int_distribution<int> koord(0, 8), ant(2, 4), skyv(0, 60);
        std::vector<std::vector<NlPkt>> linjer;
        std::vector<std::string> tekst;
        for (int i = 0; i < 30; ++i) {
            std::vector<NlPkt> p;
            const int a = ant(rng);
            // Only points with odd index are shifted, by 0 to 60 cm. First points stay on the
            // grid, while the last point of a line with two or four points may lie off it and so
            // come near other lines without touching them.
            for (int j = 0; j < a; ++j)
                p.push_back({koord(rng) * 100L + skyv(rng) * (j % 2), koord(rng) * 100L + skyv(rng) * (j % 2)});
            // A point equal to the one before it is moved 13 cm east, so no segment has length
            // zero.
            for (size_t j = 1; j < p.size(); ++j)
                if (p[j].ost == p[j - 1].ost && p[j].nord == p[j - 1].nord)
                    p[j].ost += 13;
            linjer.push_back(p);
            tekst.push_back(nlLinje(i + 1, p));
        }
        TestBase base;
        ASSERT_NE(base.Aapne("g.sos", tekst), nullptr);
        // The radius grows from 0.5 m in round 0 to 2.0 m in round 5.
        const double radius = 0.5 + runde * 0.3;

        // Counts line ends per coordinate; a free end is one with count 1. A closed line adds two
        // at its own point, so it has no free end. Inner points are not counted, so an end that
        // touches the middle of another line is still free.
        std::map<std::pair<long, long>, int> grad;
        for (const auto& l : linjer) {
            ++grad[{l.front().ost, l.front().nord}];
            ++grad[{l.back().ost, l.back().nord}];
        }
        std::vector<GEOSGeometry*> geos;
        for (const auto& l : linjer) {
            GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, static_cast<unsigned>(l.size()), 2);
            for (size_t j = 0; j < l.size(); ++j)
                GEOSCoordSeq_setXY_r(h, cs, static_cast<unsigned>(j), l[j].ost * 0.01, l[j].nord * 0.01);
            // The line string takes over the coordinate sequence, so cs is not destroyed
            // separately; destroying the geometry releases both.
            geos.push_back(GEOSGeom_createLineString_r(h, cs));
        }
        // (serial number, point number, serial number of the near line)
        std::multiset<std::tuple<int, int, int>> forventet;
        for (size_t i = 0; i < linjer.size(); ++i) {
            for (int ende = 0; ende < 2; ++ende) {
                const NlPkt& p = ende ? linjer[i].back() : linjer[i].front();
                if (grad[{p.ost, p.nord}] != 1)
                    continue;
                GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, p.ost * 0.01, p.nord * 0.01);
                for (size_t k = 0; k < linjer.size(); ++k) {
                    double d = 0;
                    // The line's own distance would be 0 and is skipped. A return value of 1 means
                    // GEOS computed the distance, and a distance equal to the radius counts as a
                    // finding.
                    if (k != i && GEOSDistance_r(h, pt, geos[k], &d) == 1 && d <= radius)
                        forventet.insert({static_cast<int>(i + 1), ende ? static_cast<int>(linjer[i].size()) : 1,
                                          static_cast<int>(k + 1)});
                }
                GEOSGeom_destroy_r(h, pt);
            }
        }
        for (GEOSGeometry* g : geos)
            GEOSGeom_destroy_r(h, g);

        NlUtvalg u{&base.t};
        KP_NODE_SJEKK v;
        v.Radius = radius;
        std::vector<std::pair<double, double>> markert;
        KP_NODEJOBB_MILJO m = u.Miljo();
        m.tegnMarkering = [&](double e, double n) { markert.emplace_back(e, n); };
        const int32_t funn = KP_Nodesjekk(base.t, v, m);
        EXPECT_EQ(funn, static_cast<int32_t>(forventet.size()));
        EXPECT_EQ(markert.size(), forventet.size());
        // The ".fke" lines name the end's group and point and the near line.
        std::multiset<std::tuple<int, int, int>> faktisk;
        std::istringstream rapport(LesFil(base.Sti("g.fke")));
        std::string l;
        while (std::getline(rapport, l)) {
            const size_t a = l.find("\"(");
            const size_t c = l.find(".LINJE ");
            const size_t d = l.rfind("i punkt ");
            if (a == std::string::npos || c == std::string::npos || d == std::string::npos)
                continue;
            // The offsets 2, 7 and 8 are the lengths of the texts searched for, and stoi stops at
            // the first character that is not a digit. Rows lacking any of the three texts were
            // skipped above.
            faktisk.insert({std::stoi(l.substr(a + 2)), std::stoi(l.substr(d + 8)), std::stoi(l.substr(c + 7))});
        }
        EXPECT_EQ(faktisk, forventet);
    }
    // The context goes last, as the geometries were made and destroyed through it.
    GEOS_finish_r(h);
}
#endif

} // namespace
