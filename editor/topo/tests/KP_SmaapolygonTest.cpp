// The small-polygon job: all modes off, double points removed or kept by
// PINFO, forth-and-back lines, the summary line, the result file
// "KpX-Res.sos" read back, a refused result file, the call points of the
// parallel and arc passes; and the engine's step texts, strip outlines and
// periodic refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "HL_Status.h"
#include "KP_Smaapolygon.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

using namespace topotest;

namespace {

struct SpPkt {
    long ost, nord;
    std::string hale = {};  // PINFO and KP after the height
};

// Each point gets its own coordinate heading, so PINFO can follow any point. All heights are 1000
// units, read back as 10.00 m in the result file test.
std::string spGruppe(const char* type, int snr, const std::vector<SpPkt>& pkt)
{
    std::string s = std::string(".") + type + " " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n";
    for (const auto& p : pkt)
        s += "..NØH\r\n" + std::to_string(p.nord) + " " + std::to_string(p.ost) + " 1000" +
             (p.hale.empty() ? "" : " " + p.hale) + "\r\n";
    s.resize(s.size() - 2);
    return s;
}

class SmaapolTest : public ::testing::Test {
protected:
    // Call this after the base is opened: it sets bit 2 on the groups that exist at that moment,
    // and groups opened later would go without it. In the tests, mode 0 leaves a check out, 1
    // reports and 2 also corrects.
    KP_SMAAPOL_VALG Valg(int16_t kryss, int16_t doble, int16_t par, int16_t spiker)
    {
        KP_SMAAPOL_VALG v;
        v.modusKryssing = kryss;
        v.modusDoblePkt = doble;
        v.modusParallell = par;
        v.modusSpiker = spiker;
        v.maksVinkel = 5.0;
        // The window is in metres while the points are in centimetres, so a point at 3000 lies 30
        // m out and well inside.
        v.vindu = {-100, -100, 100, 100};
        // The result file goes to the test's own directory, so runs do not read each other's
        // results.
        v.resultatfil = UT_FraPath(b.Sti("KpX-Res.sos"));
        v.rapportZozo = false;
        // The engine takes the groups drawn in the view.
        for (const LC_BGR& g : b.Grupper())
            b.t.LC_SetBt(&g, 2);
        return v;
    }
    TestBase b;
    void SetUp() override { HL_SettStatuslinjeKlar(true); }
    void TearDown() override { HL_SettStatuslinjeKlar(false); }
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST_F(SmaapolTest, AlleModusAvGirBareMelding)
{
    ASSERT_NE(b.Aapne("a.sos", {spGruppe("LINJE", 1, {{0, 0}, {500, 0}})}), nullptr);
    KP_SMAAPOL_VALG v = Valg(0, 0, 0, 0);
    // The text is both returned and put in status field 2.
    EXPECT_EQ(RettAllKp(b.t, v), u"Valgte å overse alle feilsituasjoner");
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Valgte å overse alle feilsituasjoner");
}

TEST_F(SmaapolTest, DobbelpunktFjernesMedLikPinfo)
{
    // In group 1 the two equal points have no PINFO, and one is removed, leaving 2 of 3. In group
    // 2 only the second point carries "...MERKE X", so the pair differs: it is counted and
    // reported, but all 3 points stay.
    ASSERT_NE(b.Aapne("d.sos", {spGruppe("LINJE", 1, {{0, 0}, {0, 0}, {500, 0}}),
                                spGruppe("LINJE", 2, {{0, 3000}, {0, 3000, "...MERKE X"}, {500, 3000}})}),
              nullptr);
    KP_SMAAPOL_VALG v = Valg(0, 2, 0, 0);
    v.vindu = {-100, -100, 100, 100};
    KP_SMAAPOL_TELLERE t;
    EXPECT_EQ(RettAllKp(b.t, v, &t), u"Funnet: 2 doble punkt (1 fjernet),  - OK");
    const auto g = b.Grupper();
    int32_t ant1 = 0, ant2 = 0;
    b.t.LC_RxGr(&g[0], LC_LES_RB, nullptr, &ant1, nullptr);
    b.t.LC_RxGr(&g[1], LC_LES_RB, nullptr, &ant2, nullptr);
    EXPECT_EQ(ant1, 2);
    EXPECT_EQ(ant2, 3);
    const std::string rap = LesFil(b.Sti("d.fks"));
    EXPECT_NE(rap.find("\"(2) : Dobbelpunkt, punkt 1 og 2 (ulik PINFO).\r\n"), std::string::npos) << rap;
}

TEST_F(SmaapolTest, FramOgTilbakeOgSammendrag)
{
    // The line runs 5 m out and returns to its start, so the turn is at point 2. With mode 1 the
    // spike is only reported, and the summary has no count of removed ones.
    ASSERT_NE(b.Aapne("f.sos", {spGruppe("LINJE", 1, {{0, 0}, {500, 0}, {0, 0}})}), nullptr);
    KP_SMAAPOL_VALG v = Valg(0, 0, 0, 1);
    std::vector<int16_t> symboler;
    int streker = 0;
    v.marker = [&](double, double, int16_t s, int32_t) { symboler.push_back(s); };
    v.strek = [&](double, double, double, double) { ++streker; };
    EXPECT_EQ(RettAllKp(b.t, v), u"Funnet: 1 spiker - OK");
    EXPECT_NE(LesFil(b.Sti("f.fks")).find("\"(1) : Fram og tilbake linje i punkt 2\r\n"), std::string::npos);
    // One finding must give exactly one marker, with symbol 0, and one stroke.
    EXPECT_EQ(symboler, std::vector<int16_t>{0});
    EXPECT_EQ(streker, 1);
}

TEST(KpSmaapolSammendrag, Tekster)
{
    KP_SMAAPOL_VALG v;
    v.modusKryssing = 2;
    v.modusDoblePkt = 1;
    v.modusParallell = 1;
    v.modusSpiker = 2;
    KP_SMAAPOL_TELLERE t;
    t.kryssinger = 1;
    t.egenkryssinger = 2;
    t.doble = 3;
    t.parallelle = 1;
    t.spiker = 4;
    t.spikerFjernet = 4;
    // Mode 2 for crossings adds the number corrected, even when it is 0. For spikes the number is
    // dropped when all were removed: 4 of 4 gives "(fjernet)".
    EXPECT_EQ(KP_SmaapolSammendrag(v, t), u"Funnet: 1 kryssing (0 rettet), 2 egenskjæringer, 3 doble punkt, "
                                          u"1 parallell linje, 4 spiker (fjernet) - OK");
    // Now in mode 1, the crossings lose their correction count. The other changes swap singular
    // and plural, and 1 spike removed of 4 brings the number back: "(1 fjernet)". The spike mode
    // is still 2 from above.
    v.modusKryssing = 1;
    t.kryssinger = 2;
    t.egenkryssinger = 1;
    t.parallelle = 2;
    t.spikerFjernet = 1;
    t.avbrutt = true;
    EXPECT_EQ(KP_SmaapolSammendrag(v, t), u"Funnet: 2 kryssinger, 1 egenskjæring, 3 doble punkt, "
                                          u"2 parallelle linjer, 4 spiker (1 fjernet) - AVBRUTT");
}

TEST_F(SmaapolTest, KryssingTilResultatfil)
{
    // The lines cross in the origin, in the middle of both, and both have height 10.00. The point
    // in the result file must therefore be at (0, 0) with that height.
    ASSERT_NE(b.Aapne("k.sos", {spGruppe("LINJE", 1, {{-500, 0}, {500, 0}}),
                                spGruppe("LINJE", 2, {{0, -500}, {0, 500}})}),
              nullptr);
    KP_SMAAPOL_VALG v = Valg(1, 0, 0, 0);
    v.rapportZozo = true;
    EXPECT_EQ(RettAllKp(b.t, v), u"Funnet: 1 kryssing, 0 egenskjæringer, 0 doble punkt, 0 spiker - OK");
    EXPECT_NE(LesFil(b.Sti("k.fks")).find(") : Krysser LINJE("), std::string::npos) << LesFil(b.Sti("k.fks"));
    // The result file, read back: one point at the crossing.
    CTirbo les;
    // A separate base reads the result, so the groups of the tested base are not mixed in with it.
    les.LC_OpenBase();
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    ASSERT_GT(les.LC_OpenSos(UT_FraPath(b.Sti("KpX-Res.sos")), LC_IDX_BYGG, 0, &fil, &status), 0);
    LC_BGR bgr;
    les.LC_InitNextBgr(&bgr);
    std::vector<std::u16string> gi;
    int punkter = 0;
    while (les.LC_NextBgr(&bgr, false)) {
        // Only groups with a serial number above 0 are tested and counted as points.
        if (bgr.lNr <= 0)
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        EXPECT_EQ(les.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info), L_PUNKT);
        for (int16_t l = 2; l <= antGi; ++l)
            gi.push_back(les.LC_GetGi(l));
        // Starting at 1 makes the test fail if LC_GetTK leaves the values untouched, which
        // starting at 0 would hide.
        double e = 1, n = 1;
        les.LC_GetTK(1, &e, &n);
        EXPECT_NEAR(e, 0.0, 1e-9);
        EXPECT_NEAR(n, 0.0, 1e-9);
        EXPECT_NEAR(les.LC_GetTH(1), 10.0, 1e-9);
        ++punkter;
    }
    les.LC_CloseBase(LC_IDX_SLETT);
    EXPECT_EQ(punkter, 1);
    ASSERT_FALSE(gi.empty());
    EXPECT_EQ(gi.front(), u"..OBJTYPE Skjæring");
    EXPECT_NE(std::find(gi.begin(), gi.end(), u"..GRUPPE_2"), gi.end());
    EXPECT_NE(std::find(gi.begin(), gi.end(), u"..HD 0.00"), gi.end());
}

TEST_F(SmaapolTest, AapenResultatfilStopperJobben)
{
    ASSERT_NE(b.Aapne("r.sos", {spGruppe("LINJE", 1, {{0, 0}, {0, 0}, {500, 0}})}), nullptr);
    KP_SMAAPOL_VALG v = Valg(1, 2, 0, 0);
    v.rapportZozo = true;
    // Reports every path as open. The job must then stop before any correction: double points are
    // in mode 2, yet the line keeps its 3 points.
    v.filErAapen = [](std::u16string_view) { return true; };
    EXPECT_EQ(RettAllKp(b.t, v), u"Feil! Kunne ikke prosessere. KpX-Res.sos er åpen");
    int32_t ant = 0;
    const auto g = b.Grupper();
    b.t.LC_RxGr(&g[0], LC_LES_RB, nullptr, &ant, nullptr);
    EXPECT_EQ(ant, 3);  // nothing tested
}

// The passes of the node-point work in the run: an arc crossing a line is
// found by the arc pass after the engine met the arc, and two lines leaving
// a node point in the same direction are parallel.
TEST_F(SmaapolTest, BuepassOgParallelleIJobben)
{
    ASSERT_NE(b.Aapne("p.sos", {spGruppe("LINJE", 1, {{0, -2000, "...KP 1"}, {1000, -2000}}),
                                spGruppe("LINJE", 2, {{0, -2000, "...KP 1"}, {1000, -1999}}),
                                spGruppe("LINJE", 3, {{0, 0}, {1000, 500}}),
                                spGruppe("BUEP", 4, {{1000, 0}, {707, 707}, {0, 1000}})}),
              nullptr);
    KP_SMAAPOL_VALG v = Valg(1, 0, 1, 0);
    KP_SMAAPOL_TELLERE t;
    RettAllKp(b.t, v, &t);
    EXPECT_EQ(t.kryssinger, 1);
    // At least one is required, so further pairs would not fail the test; the number of crossings
    // is exact.
    EXPECT_GE(t.parallelle, 1);
    const std::string rap = LesFil(b.Sti("p.fks"));
    EXPECT_NE(rap.find("\"(4)"), std::string::npos) << rap;
}

TEST_F(SmaapolTest, MotorensStatusteksterRuterOgOppfrisking)
{
    ASSERT_NE(b.Aapne("m.sos", {spGruppe("LINJE", 1, {{-500, 0}, {500, 0}}),
                                spGruppe("LINJE", 2, {{0, -500}, {0, 500}})}),
              nullptr);
    // HovedRute is called directly here, without Valg, so the groups must be given bit 2 by hand.
    for (const LC_BGR& g : b.Grupper())
        b.t.LC_SetBt(&g, 2);
    KPX_KJOERING k;
    std::vector<std::u16string> tekster;
    std::vector<uint32_t> ruter;
    std::vector<bool> oppfrisk;
    std::u16string slutt;
    k.visStatus = true;
    k.status = [&](std::u16string_view s) { tekster.emplace_back(s); };
    k.tegnRute = [&](const KPX_VINDU&, uint32_t farge) { ruter.push_back(farge); };
    k.oppfrisk = [&](bool paa) { oppfrisk.push_back(paa); };
    k.sluttStatus = [&](std::u16string_view s) { slutt = s; };
    // The return value is the number of crossings, here the one in the origin.
    EXPECT_EQ(HovedRute(b.t, {-100, -100, 100, 100}, k, nullptr, nullptr), 1);
    ASSERT_FALSE(tekster.empty());
    EXPECT_EQ(tekster.front(), u"Skjæringsberegning...");
    const auto har = [&](std::u16string_view t) { return std::find(tekster.begin(), tekster.end(), t) != tekster.end(); };
    EXPECT_TRUE(har(u"Fyller punkttabellen, punktrute nr. 1  av 1 ..."));
    EXPECT_TRUE(har(u"Antall skjæringer før rydding  : 1.  Steg 1 av 5. Sorterer..."));
    EXPECT_TRUE(har(u"Antall skjæringer etter rydding  : 1.  Steg 4 av 5. Sorterer..."));
    EXPECT_EQ(tekster.back(), u"Antall skjæringer etter rydding  : 1.  Lager KpX-Res.sos. Steg 5 av 5.");
    ASSERT_GE(ruter.size(), 2u);
    // The main frame must be drawn before the first sub-frame.
    EXPECT_EQ(ruter.front(), KPX_FARGE_HOVEDRUTE);
    EXPECT_EQ(ruter[1], KPX_FARGE_UNDERRUTE);
    // One call with true followed by one with false: the periodic refresh is turned on once and
    // off again before the run returns.
    EXPECT_EQ(oppfrisk, (std::vector<bool>{true, false}));
    // resultatMelding is not yet set, and the closing text then says that the crossings are not
    // stored.
    EXPECT_EQ(slutt, u"Antall skjæringer: 1;  Skjæringene ikke lagret");

    // Without the status setting: no texts, but the closing one naming the
    // result file.
    tekster.clear();
    k.visStatus = false;
    // This changes the closing text to name the result file. That text comes even with visStatus
    // off, as it goes through a callback of its own.
    k.resultatMelding = true;
    EXPECT_EQ(HovedRute(b.t, {-100, -100, 100, 100}, k, nullptr, nullptr), 1);
    EXPECT_TRUE(tekster.empty());
    EXPECT_EQ(slutt, u"Antall skjæringer: 1;  Skjæringene ligger i zozofil KpX-Res.sos");
}

} // namespace
