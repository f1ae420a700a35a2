// The pick list and the standard pointer tool over generated files: the
// order of hits (layer, then points before lines before areas), stepping by
// clicks at the same place, the 100-hit limit, rasters switched off, the
// job that gets a copy of the release, and the area texts.
#include <gtest/gtest.h>

#include <vector>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "HL_Status.h"
#include "Naermeste.h"
#include "Pekesok.h"
#include "Pekeverktoy.h"
#include "StandardPek.h"
#include "TegneTestHjelp.h"
#include "cAktGruppe.h"
#include "cDatalag.h"

namespace {

std::string firkant(int nr, double a, double n, double s, const char* hva = ".KURVE")
{
    return std::string(hva) + " " + std::to_string(nr) + ":\n..OBJTYPE Grense\n..NØ\n" + AktNo(a, n) + AktNo(a + s, n) +
           AktNo(a + s, n + s) + AktNo(a, n + s) + AktNo(a, n);
}

class PekesokTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PekeInnstillinger().Endre([](cPekeInnstillinger& p) { p = cPekeInnstillinger{}; });
        // Clear the pick list's memory of an earlier test: a drag elsewhere.
        Pekesok().NesteTreff(-1e9, -1e9, -1e9 + 1, -1e9 + 1, 0);
    }
    void TearDown() override
    {
        Pekesok().NesteTreff(-1e9, -1e9, -1e9 + 1, -1e9 + 1, 0);
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    // A click (a box without extent) at the point; the serial number of the
    // hit or -1 for none.
    int32_t klikk(double a, double n, uint8_t modus = 0)
    {
        std::optional<Treff> t = Pekesok().NesteTreff(a, n, a, n, modus);
        if (!t)
            return -1;
        t->base->LC_RxGrRec(&t->bgr, LC_LES_RB, &para);
        return t->base->LC_GetSn();
    }
    LC_GR_PARA para;
    AktTestAdmin a;
};

TEST_F(PekesokTest, PointBeforeAreaThenNothingThenFirstAgain)
{
    LC_FILADM* f = a.Aapne("pa.sos", firkant(1, 0, 0, 10) + ".FLATE 2:\n..OBJTYPE Omr\n..REF :1\n..NØ\n" + AktNo(5, 5) +
                                         ".PUNKT 3:\n..OBJTYPE P\n..NØ\n" + AktNo(5, 5));
    ASSERT_TRUE(f);
    a.MerkTegnet();
    EXPECT_EQ(klikk(5, 5), 3);  // the point
    EXPECT_EQ(klikk(5, 5), 2);  // the area
    EXPECT_EQ(klikk(5, 5), -1); // nothing once
    EXPECT_EQ(klikk(5, 5), 3);  // the first again
    // Inside the last search box (strictly): the next hit; outside: anew.
    EXPECT_EQ(klikk(5.0005, 5), 2);
    // (stepping on would give nothing now; outside the box the search
    // starts again, and only the area lies under this click)
    EXPECT_EQ(klikk(5.01, 5), 2);
    // Undrawn groups are never picked.
    LC_BGR p = a.Gruppe(f, 3);
    a.Fg().LC_ClrBt(&p, 2);
    EXPECT_EQ(klikk(6, 5), 2);
}

TEST_F(PekesokTest, LayerOrderGoesBeforeCategory)
{
    // Layer 0 (Datalag-1) holds a line, layer 1 (Datalag-2) a point there.
    ASSERT_TRUE(a.Aapne("l0.sos", ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + AktNo(0, 50) + AktNo(100, 50)));
    ASSERT_TRUE(a.Aapne("l1.sos", ".PUNKT 7:\n..OBJTYPE P\n..NØ\n" + AktNo(50, 50), true));
    a.MerkTegnet();
    a.MerkTegnet(true);
    a.admin->Bakgrunn()->SettMerket(true);
    ASSERT_EQ(a.admin->HentLag(0).get(), a.admin->Framgrunn().get());
    EXPECT_EQ(klikk(50, 50), 1);
    EXPECT_EQ(klikk(50, 50), 7);
    // Mode 1 (Ctrl): only layers whose pick flag is off.
    a.admin->Bakgrunn()->SettMerket(false);
    EXPECT_EQ(klikk(50, 50, 1), 7);
    EXPECT_EQ(klikk(50, 50, 1), -1);
}

TEST_F(PekesokTest, AtMostAHundredHitsAndRastersOff)
{
    std::string s;
    for (int i = 1; i <= 130; ++i)
        s += ".PUNKT " + std::to_string(i) + ":\n..OBJTYPE P\n..NØ\n" + AktNo(20, 20);
    s += ".RASTER 200:\n..OBJTYPE Bilde\n..NØ\n" + AktNo(300, 300) + AktNo(400, 400);
    ASSERT_TRUE(a.Aapne("mange.sos", s));
    a.MerkTegnet();
    // A dragged box over all of them.
    ASSERT_TRUE(Pekesok().NesteTreff(0, 0, 30, 30, 0));
    EXPECT_EQ(Pekesok().Treffene().size(), cTreffliste::kMaksTreff);
    // The raster under the pointer, picked or not by the setting.
    EXPECT_EQ(klikk(350, 350), 200);
    PekeInnstillinger().Endre([](cPekeInnstillinger& p) { p.PekRaster = false; });
    EXPECT_EQ(klikk(351, 350), -1);
}

TEST_F(PekesokTest, StableOrderForEqualKeys)
{
    std::string s;
    for (int i = 1; i <= 6; ++i)
        s += ".PUNKT " + std::to_string(i) + ":\n..OBJTYPE P\n..NØ\n" + AktNo(20, 20);
    ASSERT_TRUE(a.Aapne("like.sos", s));
    a.MerkTegnet();
    std::vector<int32_t> forste, andre;
    for (int runde = 0; runde < 2; ++runde) {
        std::vector<int32_t>& v = runde == 0 ? forste : andre;
        for (int32_t sn = klikk(20, 20); sn != -1; sn = klikk(20, 20))
            v.push_back(sn);
    }
    EXPECT_EQ(forste.size(), 6u);
    EXPECT_EQ(forste, andre);
}

std::vector<ViPekeJobb> g_jobber;

TEST_F(PekesokTest, StandardToolQueuesACopyAndMakesTheGroupCurrent)
{
    LC_FILADM* f = a.Aapne("std.sos", ".KURVE 4:\n..OBJTYPE Veg\n..NØ\n" + AktNo(0, 0) + AktNo(10, 0) + AktNo(20, 0));
    ASSERT_TRUE(f);
    a.MerkTegnet();
    g_jobber.clear();
    ViSettPekeJobbKo([](const ViPekeJobb& j) { g_jobber.push_back(j); });
    Vi_InitPekeverktoy();
    cPekeverktoyTabell& t = ViVerktoy();
    t.Velg(0);
    t.Mus(VI_MUS_FLYTT, 9, 0, 0);
    t.Mus(VI_VENSTRE_NED, 9, 0, VI_TAST_CTRL);
    t.Mus(VI_VENSTRE_OPP, 9, 0, VI_TAST_CTRL);
    // The tool is left (its record freed) before the job runs.
    t.Velg(1);
    t.Velg(0);
    ASSERT_EQ(g_jobber.size(), 1u);
    EXPECT_TRUE(g_jobber[0].ctrl);
    g_jobber[0].ctrl = false;
    Vi_UtforPek(g_jobber[0]);
    LC_BGR g;
    ASSERT_TRUE(AktGruppe().HentBgr(&g));
    EXPECT_TRUE(g == a.Gruppe(f, 4));
    int32_t pnr = 0;
    AktGruppe().HentPunktNr(&pnr);
    EXPECT_EQ(pnr, 2);
    ViSettPekeJobbKo(nullptr);
    Vi_SlettPekeverktoy();
}

// Pointing into a map picture of a WMS layer keeps the pointed spot with
// the current group (what the group-information pane asks the service
// about); a group of a data layer has none, and another group or no group
// drops it.
TEST_F(PekesokTest, PointInAWmsPictureIsKeptWithTheCurrentGroup)
{
    LC_FILADM* f = a.Aapne("data.sos", ".PUNKT 1:\n..OBJTYPE P\n..NØ\n" + AktNo(900, 900));
    ASSERT_TRUE(f);
    a.MerkTegnet();
    LagPeker wms = a.admin->NyttLag(LT_WMS, u"Ortofoto");
    ASSERT_TRUE(wms);
    // Searched by a plain click, as the foreground layer.
    wms->SettMerket(true);
    ASSERT_TRUE(wms->Merket());
    const std::string hode = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                             "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 1000 1000\n";
    const auto sti = SkrivFil("akt/Data.sos", hode + ".RASTER 1:\n..BILDE\n..NØ\n" + AktNo(0, 0) + AktNo(200, 0) +
                                                AktNo(200, 100) + AktNo(0, 100) + AktNo(0, 0) + ".SLUTT\n");
    LC_FILADM* bilde = nullptr;
    int16_t status = 0;
    ASSERT_TRUE(wms->Base().LC_OpenSos(U16(sti), LC_IDX_BYGG, 0, &bilde, &status));
    LC_BGR rg;
    wms->Base().LC_InitNextBgr(&rg);
    while (wms->Base().LC_NextBgr(&rg, false))
        wms->Base().LC_SetBt(&rg, 2);

    const auto pek = [](double x, double y) {
        ViPekeJobb j;
        j.x = {x, x};
        j.y = {y, y};
        j.boks = {x - 1, y - 1, x + 1, y + 1};
        j.antall = 1;
        Vi_UtforPek(j);
    };
    double o = 0, n = 0;
    pek(123.5, 45.25);
    CTirbo* base = nullptr;
    ASSERT_TRUE(AktGruppe().Hent(&base, nullptr));
    ASSERT_EQ(base, &wms->Base());
    ASSERT_TRUE(AktGruppe().HentPekepunkt(o, n));
    EXPECT_DOUBLE_EQ(o, 123.5);
    EXPECT_DOUBLE_EQ(n, 45.25);
    // The same group made current again keeps the point.
    LC_BGR g;
    ASSERT_TRUE(AktGruppe().HentBgr(&g));
    AktGruppe().SettGruppe(base, &g, 1);
    EXPECT_TRUE(AktGruppe().HentPekepunkt(o, n));
    // Another group drops it; so does no group.
    const LC_BGR punkt = a.Gruppe(f, 1);
    AktGruppe().SettGruppe(&a.Fg(), &punkt, 1);
    EXPECT_FALSE(AktGruppe().HentPekepunkt(o, n));
    pek(50, 50);
    EXPECT_TRUE(AktGruppe().HentPekepunkt(o, n));
    AktGruppe().Nullstill();
    EXPECT_FALSE(AktGruppe().HentPekepunkt(o, n));
    // A data layer's group pointed at: no point.
    pek(900, 900);
    ASSERT_TRUE(AktGruppe().Hent(&base, nullptr));
    EXPECT_EQ(base, &a.Fg());
    EXPECT_FALSE(AktGruppe().HentPekepunkt(o, n));
    wms->Base().LC_CloseDatafil(bilde, 0, 0);
}

TEST(PekeAreal, AreaTexts)
{
    EXPECT_EQ(ViArealTekst(25000), u"Areal: 25.0 da.");
    EXPECT_EQ(ViArealTekst(12500000), u"Areal: 12.5 km2.");
    EXPECT_EQ(ViArealTekst(9999), u"Areal: 9999.0 m2.");
}

} // namespace
