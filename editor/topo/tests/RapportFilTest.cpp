// Report files beside the data files: created or emptied, appended with a
// byte-order mark, and a missing file reported instead of made.
#include <gtest/gtest.h>

#include <fstream>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"

using namespace topotest;

TEST(RapportFil, LagOgAapne)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    TestBase b;
    ASSERT_NE(b.Aapne("Data.SOS", {}), nullptr);
    const std::u16string data = UT_FraPath(b.Sti("Data.SOS"));
    EXPECT_EQ(RapportFilnavn(data, u".fkn"), UT_FraPath(b.Sti("Data.fkn")));

    // Missing: reported with message 53, nothing created.
    EXPECT_FALSE(AapneRapfil(data, u".fkn").Aapen());
    ASSERT_EQ(opptak.Meldinger().size(), 1u);
    EXPECT_EQ(opptak.Meldinger()[0].nr, 53);
    EXPECT_FALSE(std::filesystem::exists(b.Sti("Data.fkn")));

    { std::ofstream(b.Sti("Data.fkn")) << "gammelt\r\n"; }
    LagRapportFiler(b.t, u".fkn", false);
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "gammelt\r\n");
    LagRapportFiler(b.t, u".fkn", true);
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "");
    {
        CRapportFil f = AapneRapfil(data, u".fkn");
        ASSERT_TRUE(f.Aapen());
        f.Skriv(u"\"Data\"(1) : Ende for nær\r\n");
    }
    {
        CRapportFil f = AapneRapfil(data, u".fkn");
        f.Skriv(u"to\r\n");
    }
    EXPECT_EQ(LesFil(b.Sti("Data.fkn")), "\xEF\xBB\xBF\"Data\"(1) : Ende for n\xC3\xA6r\r\nto\r\n");
}
