// The node-point settings "\KP\Oppsett" through the registry store in the
// test's private folder: written, read back into a fresh record and handed
// to the node-point routines.
#include <gtest/gtest.h>

#include "GP_Knutepunkt.h"
#include "KovlaTestHjelp.h"
#include "RegStore.h"
#include "cParamDoc.h"
#include "cRegister.h"

namespace {

TEST(GpOppsett, RundturGjennomRegisteret)
{
    TestMappe();
    auto& store = plat::RegStore::instance();
    store.reload();
    store.deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
    cRegister reg{u"Jorvang", u"ZozoSkimra", u"L"};
    {
        cParamDoc d(&reg);
        d.SettStandard();
        d.KpToleranse = 0.25;
        d.KpHoydeToleranse = 0.05;
        d.KpForflytningsfaktor = 4;
        d.KpBeregningsModus = 1;
        d.KpVekting = 0;
        d.KpKnyttAktivePassive = 1;
        d.KpFeilvisning = 2;
        d.KpKantEgenskap = u"..OBJTYPE Kant";
        std::u16string feil;
        ASSERT_TRUE(d.SkrivRegister(&feil)) << std::string(feil.begin(), feil.end());
    }
    GP_Oppsett() = GP_OPPSETT{};
    cParamDoc lest(&reg);
    lest.LesForrige();
    const GP_OPPSETT& o = GP_Oppsett();
    EXPECT_DOUBLE_EQ(o.toleranse, 0.25);
    EXPECT_DOUBLE_EQ(o.toleranseKvadrat, 0.0625);
    EXPECT_DOUBLE_EQ(o.hoydeToleranse, 0.05);
    EXPECT_EQ(o.forflytningsfaktor, 4);
    EXPECT_EQ(o.beregningsModus, 1);
    EXPECT_FALSE(o.vekting);
    EXPECT_TRUE(o.knyttAktivePassive);
    EXPECT_EQ(o.feilvisning, 2);
    EXPECT_EQ(o.kantEgenskap, u"..OBJTYPE Kant");
    // Untouched values keep the shipped defaults.
    EXPECT_TRUE(o.knyttAktiveAktive);
    EXPECT_EQ(o.kpNr, 1);
    store.deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
    GP_Oppsett() = GP_OPPSETT{};
}

} // namespace
