// The street-image and road-image links: the addresses, the host settings,
// the tools driven through the tool table with a recording opener, a
// transformation error that opens nothing, and the real transformation
// library against PROJ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "AktTestHjelp.h"
#include "Bildelenker.h"
#include "WebTekst.h"
#include "GM_Geometri.h"
#include "HL_Status.h"
#include "Hjelpekoordinater.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "Pekeverktoy.h"
#include "ProjReferanse.h"
#include "RegStore.h"
#include "TegneTestHjelp.h"
#include "Utf.h"
#include "VisTestUi.h"
#include "cTransDll.h"

namespace {


// Adds (east / 1000) seconds of latitude and (north / 1000) of longitude, or
// fails with status 9 when the from-system is 23.
void blStubTrans(int16_t* fraSys, double* nord, double* ost, double*, int16_t*, double* utNord, double* utOst,
                 double*, int16_t* status)
{
    if (*fraSys == 23) {
        *status = 9;
        // The outputs stay unwritten here, so the caller must look at the status before it uses
        // them.
        return;
    }
    *utNord = 3600.0 * 60 + *ost / 1000;
    *utOst = 3600.0 * 10 + *nord / 1000;
    *status = 0;
}
class BlStubTrans final : public CZozoTransHolder {};

// Runs the tools against a recorder instead of a browser: SetUp installs the transformation, the
// opener and two hosts, and each opened address lands in aapnet. The installed pieces are global
// and point into the fixture, so TearDown must take them out before the members are destroyed.
class BildelenkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        const auto reg = TestMappe() / "register";
        // The directory and the variable must be in place before reload(), so that the store works
        // on the test's own registry.
        std::filesystem::create_directories(reg);
        ::setenv("ZS_REGISTRY_DIR", reg.c_str(), 1);
        plat::RegStore::instance().reload();
        InstallerKovlaTjenester();
        HL_SettStatuslinjeKlar(true);
        ViVerktoy().Init();
        trans.SettZozoTrans(&blStubTrans);
        SettKartbladKilde({nullptr, &trans});
        ViSettLenkeAapner([this](std::u16string_view l) {
            aapnet.emplace_back(l);
            return true;
        });
        settVert(u"Gatebildetjener", u"gate.example");
        settVert(u"Vegbildetjener", u"veg.example:8443");
    }
    void TearDown() override
    {
        // The tool is dropped while the opener and the transformation are still installed.
        ViVerktoy().Velg(0);
        ViSettLenkeAapner({});
        SettKartbladKilde({});
        HL_SettStatuslinjeKlar(false);
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, kViBildelenkeNokkel);
    }
    static void settVert(const char16_t* navn, const char16_t* verdi)
    {
        plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser, kViBildelenkeNokkel, navn,
                                            plat::RegValue::string(verdi));
    }
    void klikk(double x, double y)
    {
        ViVerktoy().Mus(VI_MUS_FLYTT, x, y, 0);
        ViVerktoy().Mus(VI_VENSTRE_NED, x, y, 0);
    }
    static std::u16string pane() { return HL_HentStatusfelt(2).tekst; }

    VisTestUi ui;
    BlStubTrans trans;
    std::vector<std::u16string> aapnet;
    AktTestAdmin a;
};

TEST(BildelenkeAdresser, RetningOgVert)
{
    // Latitude comes before longitude, and the direction goes in as gon and out as degrees: 100 *
    // 0.9 = 90.00. The next check gives 399.99 * 0.9 = 359.991, written as 359.99, just below a
    // full turn.
    EXPECT_EQ(ViGatebildeUrl(u"g.example", 59.9, 10.75, 100),
              u"https://g.example/maps?q=&layer=c&cbll=59.9000000,10.7500000&cbp=11,90.00,0,0,5");
    EXPECT_NE(ViGatebildeUrl(u"g", 0, 0, 399.99).find(u"cbp=11,359.99,"), std::u16string::npos);
    EXPECT_NE(ViGatebildeUrl(u"g", 0, 0, 0).find(u"cbp=11,0.00,"), std::u16string::npos);
    EXPECT_EQ(ViVegbildeUrl(u"v.example", 59.9, 10.75),
              u"https://v.example/?view=image&lat=59.9000000000&lng=10.7500000000&radius=50&requester=KOVLA");
    // A host is a name with an optional port. Text that would bring a path, a user or a fragment
    // into the address is refused, and so is a colon without a port or a port of six digits.
    const struct {
        const char16_t* vert;
        bool gyldig;
    } verter[] = {
        {u"gate.example", true}, {u"veg.example:8443", true}, {u"a-b.c", true},
        {u"", false},            {u"evil.example/x?", false}, {u"a b", false},
        {u"user@host", false},   {u"host:", false},           {u"host:123456", false},
        {u"-host", false},       {u"host#frag", false},       {u"javascript:alert(1)", false},
    };
    for (const auto& v : verter)
        EXPECT_EQ(WebErVert(v.vert), v.gyldig) << plat::toUtf8(v.vert);
}

TEST_F(BildelenkerTest, GatebildeFraToPunkt)
{
    a.Aapne("bl.sos", ".PUNKT 1:\n..OBJTYPE P\n..NØ\n" + AktNo(1, 1));
    ASSERT_TRUE(ViVerktoy().Velg(41));
    EXPECT_EQ(pane(), u"Pek på første punkt.");
    klikk(1000, 2000);
    EXPECT_EQ(pane(), u"Retning (Gon): 0.000 - Pek på andre punkt");
    // Ten metres due east of the first point: the direction is counted clockwise from north, so it
    // reads 100 gon.
    ViVerktoy().Mus(VI_MUS_FLYTT, 1010, 2000, 0);
    EXPECT_EQ(pane(), u"Retning (Gon): 100.000 - Pek på andre punkt");
    ViVerktoy().Mus(VI_VENSTRE_NED, 1010, 2000, 0);
    ASSERT_EQ(aapnet.size(), 1u);
    // 60° + 1 s, 10° + 2 s; heading 90°.
    EXPECT_EQ(aapnet[0], ViGatebildeUrl(u"gate.example", 60 + 1 / 3600.0, 10 + 2 / 3600.0, 100));
    EXPECT_NE(aapnet[0].find(u"cbp=11,90.00,"), std::u16string::npos);
    EXPECT_EQ(pane(), u"Street view åpnet i nettleser...");
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
}

TEST_F(BildelenkerTest, VegbildeOgFeilSomIkkeAapnerNoe)
{
    a.Aapne("bl.sos", ".PUNKT 1:\n..OBJTYPE P\n..NØ\n" + AktNo(1, 1));
    // One click is enough for this tool: east 3000 and north 4000 give 3 s of latitude and 4 s of
    // longitude. The tool is chosen anew for each case below.
    ViVerktoy().Velg(42);
    klikk(3000, 4000);
    ASSERT_EQ(aapnet.size(), 1u);
    EXPECT_EQ(aapnet[0], ViVegbildeUrl(u"veg.example:8443", 60 + 3 / 3600.0, 10 + 4 / 3600.0));

    // No host set: a message and nothing opened.
    plat::RegStore::instance().deleteValue(plat::RegRoot::CurrentUser, kViBildelenkeNokkel, u"Vegbildetjener");
    ViVerktoy().Velg(42);
    klikk(3000, 4000);
    // The count stays at the one address from the first click, and the message names the missing
    // setting.
    EXPECT_EQ(aapnet.size(), 1u);
    EXPECT_NE(pane().find(u"Vegbildetjener"), std::u16string::npos) << plat::toUtf8(pane());

    // A host that would change the address.
    settVert(u"Vegbildetjener", u"veg.example/?x=");
    ViVerktoy().Velg(42);
    klikk(3000, 4000);
    EXPECT_EQ(aapnet.size(), 1u);

    // No transformation: nothing opened.
    settVert(u"Vegbildetjener", u"veg.example");
    // An empty source has no transformation, so the point cannot be turned into degrees.
    SettKartbladKilde({});
    ViVerktoy().Velg(42);
    klikk(3000, 4000);
    EXPECT_EQ(aapnet.size(), 1u);
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
}

TEST_F(BildelenkerTest, TransformasjonsfeilAapnerIkkeGatebilde)
{
    // Data in system 23, which the stand-in refuses.
    const std::string hode = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 23\n...ORIGO-NØ 0 0\n"
                             "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 1000 1000\n..ZOZO-VERSJON 4.60\n";
    // Written here because Aapne gives its files system 22.
    const auto sti = SkrivFil("bl23.sos", hode + ".PUNKT 1:\n..OBJTYPE P\n..NØ\n100 100\n.SLUTT\n");
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    ASSERT_TRUE(a.Fg().LC_OpenSos(U16(sti), LC_IDX_BYGG, 0, &fil, &status));
    // The layer administration takes its system from the opened file; without 23 here, blStubTrans
    // would not fail and the test would show nothing.
    ASSERT_EQ(a.admin->HentKoordsys(), 23);
    ViVerktoy().Velg(41);
    klikk(0, 0);
    ViVerktoy().Mus(VI_MUS_FLYTT, 10, 10, 0);
    ViVerktoy().Mus(VI_VENSTRE_NED, 10, 10, 0);
    EXPECT_TRUE(aapnet.empty());
    EXPECT_NE(pane().find(u"feil nr. 9"), std::u16string::npos) << plat::toUtf8(pane());
}

// The suite's transformation library to geographic coordinates agrees with
// PROJ to a millimetre's worth of arc.
TEST(BildelenkeEkte, GeografiskMotProj)
{
    cTransDll trans;
    ASSERT_TRUE(trans.LastFra(ZS_BINDIR, u"RVT2LAN1_64", cTransDll::kDatafil, u"Fellespunkt.txt"));
    // The source holds a pointer to the local trans, so it is emptied again at the end of the
    // test.
    SettKartbladKilde({nullptr, &trans});
    const rvt::test::ProjReferanse proj("EPSG:25832", "EPSG:4258");
    // The three points lie east of, on and west of the central meridian of UTM zone 32, which has
    // east 500000.
    for (const auto& [e, n] : {std::pair{597000.0, 6650000.0}, {500000.0, 7000000.0}, {420000.0, 6500000.0}}) {
        const auto geo = ViTilGeografisk(22, e, n);
        ASSERT_TRUE(geo);
        const auto p = proj.forover(e, n);
        // The PROJ helper gives longitude as x and latitude as y, while ViTilGeografisk returns
        // latitude first.
        EXPECT_NEAR(geo->first, p.y, 1e-7) << e << " " << n;
        EXPECT_NEAR(geo->second, p.x, 1e-7) << e << " " << n;
    }
    SettKartbladKilde({});
}

} // namespace
