// The program's start without the compaction-rules setting ("GavloObjdef")
// clears the write-back choices it holds (store undefined attributes, the
// comment for the archive's log); with the setting they stay.
#include <gtest/gtest.h>

#include <memory>

#include "CKovlaApp.h"
#include "GavloLagre.h"
#include "KovlaTestHjelp.h"
#include "RegStore.h"
#include "VinduTestHjelp.h"

TEST(GavloObjdef, UtenInnstillingNullstillesTilbakelagringsvalgene)
{
    auto& reg = plat::RegStore::instance();
    const char16_t* nokkel = u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo";
    struct Tilfelle {
        const char* navn;
        bool innstilling;
        bool beholdt;
    };
    for (const Tilfelle& t : {Tilfelle{"with the setting", true, true}, Tilfelle{"without", false, false}}) {
        SCOPED_TRACE(t.navn);
        if (t.innstilling)
            reg.setValue(plat::RegRoot::CurrentUser, nokkel, u"GavloObjdef", plat::RegValue::string(u""));
        else
            reg.deleteValue(plat::RegRoot::CurrentUser, nokkel, u"GavloObjdef");
        Gavlo_HoldLagreValg({true, u"Forrige kommentar"});
        std::unique_ptr<CKovlaApp> app;
        ASSERT_TRUE(StartProgram(app, {}, 0));
        const GavloLagreValg v = Gavlo_HoldteLagreValg();
        AvsluttProgram(app);
        EXPECT_EQ(v.lagreUdefinerte, t.beholdt);
        EXPECT_EQ(v.kommentar, t.beholdt ? u"Forrige kommentar" : u"");
    }
    reg.deleteValue(plat::RegRoot::CurrentUser, nokkel, u"GavloObjdef");
    Gavlo_HoldLagreValg({});
}
