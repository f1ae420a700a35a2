// The node-point consistency check on small hand-made networks: lines per
// node, KP 0, free ends, heights stamped 994, near node points, and the
// lines-per-node finding written to the node's own file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "GP_Knutepunkt.h"
#include "KP_Konsistens.h"
#include "TopoTestHjelp.h"

namespace {

// One point: north, east, height (file units, unit 0.01) and its tail.
struct KkPkt {
    // East stands before north here, and the text written by kkLinje has north first.
    long ost, nord;
    const char* hoyde;
    std::string hale;
};

std::string kkLinje(int snr, const std::vector<KkPkt>& pkt)
{
    std::string s = ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n";
    for (const auto& p : pkt)
        s += "..NØH\r\n" + std::to_string(p.nord) + " " + std::to_string(p.ost) + " " + p.hoyde +
             (p.hale.empty() ? "" : " " + p.hale) + "\r\n";
    s.resize(s.size() - 2);
    return s;
}

// Common settings for the tests: two lines allowed per node, 0.5 as the near distance and a window
// of 50 each way, all in terrain units. In file units that is 50 and 5000. The consistency check
// is not set here and follows its default, which the expected counts need to be on.
KP_KONS_VALG kkValg()
{
    KP_KONS_VALG v;
    v.antallLovlig = 2;
    v.toleranse = 0.5;
    v.vindu = {-50, -50, 50, 50};
    return v;
}

// The five numbers are the expected consistency, height, PINFO and neighbour findings and the
// nodes with too many lines. Heights are equal in all rows; unequal ones have a test of their own
// below.
struct KkTilfelle {
    const char* navn;
    std::vector<std::string> linjer;
    bool maxLinjer, nabo, merk;
    int32_t kons, hoyde, pinfo, naboFeil, forMange;
    std::vector<const char*> rapport;  // expected lines of k.fkk
};

class KkTabell : public ::testing::TestWithParam<KkTilfelle> {};

TEST_P(KkTabell, Funn)
{
    const KkTilfelle& t = GetParam();
    topotest::TestBase b;
    ASSERT_NE(b.Aapne("k.sos", t.linjer), nullptr);
    KP_KONS_VALG v = kkValg();
    v.maxAntallLinjer = t.maxLinjer;
    v.nabokontroll = t.nabo;
    v.merkData = t.merk;
    int32_t markorer = 0;
    // Counts the marks drawn. The total may exceed the counted findings, so the test further down
    // asks for at least as many.
    v.marker = [&](double, double, int16_t) { ++markorer; };
    KP_KONS_TELLERE tel;
    const std::u16string sum = KP_Konsistenssjekk(b.t, v, &tel);
    EXPECT_EQ(tel.konsistens, t.kons) << t.navn;
    EXPECT_EQ(tel.hoyde, t.hoyde) << t.navn;
    EXPECT_EQ(tel.pinfo, t.pinfo) << t.navn;
    EXPECT_EQ(tel.nabo, t.naboFeil) << t.navn;
    EXPECT_EQ(tel.linjer, t.forMange) << t.navn;
    EXPECT_GE(markorer, t.kons + t.hoyde + t.pinfo + t.naboFeil + t.forMange) << t.navn;
    EXPECT_TRUE(sum.ends_with(u" - FERDIG")) << t.navn;
    const std::string rap = topotest::LesFil(b.Sti("k.fkk"));
    size_t linjer = 0;
    // Counts the report's lines by their line ends, stepping past both characters each time. The
    // count matters because a text expected twice would be satisfied by one occurrence in the
    // search below.
    for (size_t p = rap.find("\r\n"); p != std::string::npos; p = rap.find("\r\n", p + 2))
        ++linjer;
    EXPECT_EQ(linjer, t.rapport.size()) << t.navn << ": " << rap;
    for (const char* l : t.rapport)
        EXPECT_NE(rap.find(l), std::string::npos) << t.navn << ": " << l << " in " << rap;
}

// Three lines that leave (0, 0) to the east, west and north, 10.00 long, with KP 1 at the common
// point. KP 999 at the far ends keeps those from giving findings.
const std::string kA = kkLinje(1, {{0, 0, "1000", "...KP 1"}, {1000, 0, "1000", "...KP 999"}});
const std::string kB = kkLinje(2, {{0, 0, "1000", "...KP 1"}, {-1000, 0, "1000", "...KP 999"}});
const std::string kC = kkLinje(3, {{0, 0, "1000", "...KP 1"}, {0, 1000, "1000", "...KP 999"}});

// KP 1 asks for two lines: one end alone is a fault, two are in order, and with three each of them
// is reported. Three also exceeds the two allowed, which adds one finding for the node as a whole.
// In "two KP 0.3 apart" 30 file units are 0.30, below the 0.5 limit, so all three ends are too
// near another KP.
INSTANTIATE_TEST_SUITE_P(
    Kons, KkTabell,
    ::testing::Values(
        KkTilfelle{"two lines meet", {kA, kB}, true, true, false, 0, 0, 0, 0, 0, {}},
        KkTilfelle{"three lines at one KP",
                   {kA, kB, kC},
                   true,
                   false,
                   false,
                   3,
                   0,
                   0,
                   0,
                   1,
                   {"(1) : Konsistensfeil i punkt 1.", "(2) : Konsistensfeil i punkt 1.",
                    "(3) : Konsistensfeil i punkt 1.", "For mange linjer inn mot knutepunkt 1."}},
        KkTilfelle{"KP 0 at an end",
                   {kkLinje(1, {{0, 0, "1000", ""}, {1000, 0, "1000", "...KP 999"}})},
                   false, false, false, 1, 0, 0, 0, 0,
                   {"(1) : Konsistensfeil i punkt 1."}},
        KkTilfelle{"KP 999 and 900 meet nothing",
                   {kkLinje(1, {{0, 0, "1000", "...KP 900"}, {1000, 0, "1000", "...KP 999"}})},
                   true, true, false, 0, 0, 0, 0, 0, {}},
        KkTilfelle{"a KP that meets nothing",
                   {kkLinje(1, {{0, 0, "1000", "...KP 1"}, {1000, 0, "1000", "...KP 999"}})},
                   false, false, false, 1, 0, 0, 0, 0,
                   {"(1) : Konsistensfeil i punkt 1."}},
        KkTilfelle{"interior KP 5 on another's KP 6",
                   {kkLinje(1, {{-1000, 0, "1000", "...KP 999"}, {0, 0, "1000", "...KP 5"}, {1000, 0, "1000", "...KP 999"}}),
                    kkLinje(2, {{0, -1000, "1000", "...KP 999"}, {0, 0, "1000", "...KP 6"}, {0, 1000, "1000", "...KP 999"}})},
                   false, false, false, 2, 0, 0, 0, 0,
                   {"(1) : Konsistensfeil i punkt 2.", "(2) : Konsistensfeil i punkt 2."}},
        KkTilfelle{"two KP 0.3 apart",
                   {kA, kB, kkLinje(3, {{30, 0, "1000", "...KP 2"}, {30, 1000, "1000", "...KP 999"}})},
                   false, true, false, 1, 0, 0, 3, 0,
                   // once from the end test, once from the neighbour test
                   {"(1) : Kp for nært annet Kp i punkt 1.", "(1) : Kp for nært annet Kp i punkt 1.",
                    "(2) : Kp for nært annet Kp i punkt 1.", "(2) : Kp for nært annet Kp i punkt 1.",
                    "(3) : Kp for nært annet Kp i punkt 1.", "(3) : Kp for nært annet Kp i punkt 1.",
                    "(3) : Konsistensfeil i punkt 1."}},
        KkTilfelle{"unequal PINFO",
                   {kkLinje(1, {{0, 0, "1000", "...KP 1 ...MERKE A"}, {1000, 0, "1000", "...KP 999"}}),
                    kkLinje(2, {{0, 0, "1000", "...KP 1 ...MERKE B"}, {-1000, 0, "1000", "...KP 999"}})},
                   false, false, false, 0, 0, 2, 0, 0,
                   {"(1) : Feil i pinfo i punkt 1.", "(2) : Feil i pinfo i punkt 1."}}));

// Heights 10.00 and 10.01 at a node: both ends reported and stamped 994.
TEST(KpKonsistens, HoydefeilStemplet994)
{
    topotest::TestBase b;
    ASSERT_NE(b.Aapne("k.sos", {kA, kkLinje(2, {{0, 0, "1001", "...KP 1"}, {-1000, 0, "1000", "...KP 999"}})}),
              nullptr);
    KP_KONS_VALG v = kkValg();
    // This switch lets the check write to the base; in the table above it is off.
    v.merkData = true;
    std::vector<int16_t> symboler;
    v.marker = [&](double, double, int16_t s) { symboler.push_back(s); };
    KP_KONS_TELLERE tel;
    KP_Konsistenssjekk(b.t, v, &tel);
    EXPECT_EQ(tel.hoyde, 2);
    EXPECT_EQ(tel.konsistens, 0);
    EXPECT_EQ(symboler, (std::vector<int16_t>{5, 5}));
    for (const LC_BGR& g : b.Grupper()) {
        int32_t antPkt = 0;
        // LC_GetKp is given just a point number, so the group has to be read first. antPkt then
        // serves as the number of the last point, whose KP 999 must be untouched by the stamping.
        b.t.LC_RxGr(&g, LC_LES_RB, nullptr, &antPkt, nullptr);
        EXPECT_EQ(b.t.LC_GetKp(1), 994);
        EXPECT_EQ(b.t.LC_GetKp(antPkt), 999);
    }
    const std::string rap = topotest::LesFil(b.Sti("k.fkk"));
    EXPECT_NE(rap.find("(1) : Høydefeil i punkt 1."), std::string::npos) << rap;
    EXPECT_NE(rap.find("(2) : Høydefeil i punkt 1."), std::string::npos) << rap;
}

// The lines-per-node finding goes to the node's own file, not to the file
// visited last.
TEST(KpKonsistens, ForMangeLinjerTilNodensFil)
{
    topotest::TestBase b;
    ASSERT_NE(b.Aapne("a.sos", {kA, kB, kC}), nullptr);
    // Opened after a.sos, so that a report sent to the latest file would end up in b.fkk.
    ASSERT_NE(b.Aapne("b.sos", {kkLinje(9, {{5000, 0, "1000", "...KP 999"}, {6000, 0, "1000", "...KP 999"}})}),
              nullptr);
    KP_KONS_VALG v = kkValg();
    // With the consistency check off, the summary holds the one part about lines per node and can
    // be compared in full.
    v.konsistenssjekk = false;
    v.maxAntallLinjer = true;
    KP_KONS_TELLERE tel;
    EXPECT_EQ(KP_Konsistenssjekk(b.t, v, &tel), u"Funnet: 1 KP over maks antall linjer - FERDIG");
    EXPECT_NE(topotest::LesFil(b.Sti("a.fkk")).find("For mange linjer inn mot knutepunkt 1."), std::string::npos);
    EXPECT_EQ(topotest::LesFil(b.Sti("b.fkk")).find("For mange"), std::string::npos);
}

TEST(KpKonsistens, PunktUtenforVinduetTestesIkke)
{
    topotest::TestBase b;
    ASSERT_NE(b.Aapne("k.sos", {kkLinje(1, {{0, 0, "1000", ""}, {1000, 0, "1000", "...KP 999"}})}), nullptr);
    KP_KONS_VALG v = kkValg();
    // The start at 0 has no KP and would be a fault, but lies west of the window. The end at 10.00
    // lies inside and has KP 999, which gives none.
    v.vindu = {5, -5, 20, 5};
    KP_KONS_TELLERE tel;
    KP_Konsistenssjekk(b.t, v, &tel);
    EXPECT_EQ(tel.konsistens, 0);
    // Outside the check region: counted nowhere either.
    v = kkValg();
    // kkValg has put back the wide window, so the start at 0 is now kept out by this function
    // alone.
    v.iKontrollRegion = [](double e, double) { return e > 5; };
    KP_Konsistenssjekk(b.t, v, &tel);
    EXPECT_EQ(tel.konsistens, 0);
}

TEST(KpKonsistens, Sammendrag)
{
    KP_KONS_VALG v;
    // With the checks off no part is written, which leaves two spaces before the dash.
    v.konsistenssjekk = false;
    KP_KONS_TELLERE t;
    EXPECT_EQ(KP_KonsSammendrag(v, t), u"Funnet:  - FERDIG");
    v.konsistenssjekk = v.nabokontroll = v.maxAntallLinjer = true;
    // The values follow the order consistency, height, PINFO, neighbours, nodes with too many
    // lines. The last one marks a stopped run and changes the ending from FERDIG to AVBRUTT. The
    // one switch for consistency brings in the first three parts.
    t = {1, 2, 3, 4, 5, true};
    EXPECT_EQ(KP_KonsSammendrag(v, t),
              u"Funnet:  1 kons.feil, 2 høydefeil, 3 pinfofeil, 4 nabofeil, 5 KP over maks antall linjer - AVBRUTT");
}

TEST(KpKonsistens, PinfoStemmer)
{
    // The PINFO compared against is kept between calls and not passed as an argument, so what an
    // earlier check left must be cleared first.
    GP_NullstillPinfo();
    // KVALITET is stored along with MERKE but does not take part in the comparison: a text without
    // it matches, and so does one with other values. The rest must agree both ways, so a missing
    // MERKE fails and so does an extra ANNET.
    GP_LeggTilPinfo(u"...MERKE A ...KVALITET 82 10", false);
    EXPECT_TRUE(KP_PinfoStemmer(u"...MERKE A"));
    EXPECT_TRUE(KP_PinfoStemmer(u"...KVALITET 21 5 ...MERKE A"));
    EXPECT_FALSE(KP_PinfoStemmer(u"...MERKE B"));
    EXPECT_FALSE(KP_PinfoStemmer(u""));
    EXPECT_FALSE(KP_PinfoStemmer(u"...MERKE A ...ANNET 1"));
}

} // namespace
