// The selections kept from one drawing to the next, looked up and noted by
// the drawing's threads side by side.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "TR_Treffminne.h"
#include "TegneTestHjelp.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

#include "TegneTestBilde.h"

// A group drawn at two priorities lies in two shares of a split drawing:
// one share notes it while another looks it up. Every look-up finds
// nothing or the list noted, never a torn one (the thread sanitizer build
// reports the entry shared without atomics).
TEST(Treffminne, EnGruppeNotertOgSlaattOppSamtidig)
{
    Tegning d(".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + nø(20, 100) + nø(180, 100) + ".KURVE 2:\n..OBJTYPE Veg\n..NØ\n" +
                  nø(20, 120) + nø(180, 120),
              "");
    TR_Treffminne minne;
    minne.Forbered(d.t, u"Veg");
    const std::vector<std::vector<LC_UtvalgTreff>> lister = {{{0, LC_UtvalgTreff::UTEN_VALGT}},
                                                             {{1, LC_UtvalgTreff::ETTER_VALGT}}};
    const LC_BGR g{d.fil, 1};
    constexpr int kGanger = 20000;
    std::atomic<bool> ferdig{false};
    std::atomic<int> feil{0};
    std::thread noterer([&] {
        TR_Treffminne::Husket husket;
        for (int i = 0; i < kGanger; ++i)
            minne.Husk(g, lister[static_cast<size_t>(i % 2)], husket);
        ferdig = true;
    });
    while (!ferdig) {
        const std::vector<LC_UtvalgTreff>* t = minne.Finn(g);
        if (t && (t->size() != 1 || t->front().nr > 1))
            ++feil;
    }
    noterer.join();
    EXPECT_EQ(feil, 0);
    ASSERT_NE(minne.Finn(g), nullptr);
    EXPECT_EQ(minne.Finn(g)->front().nr, 1u);
    // The other group was never noted.
    EXPECT_EQ(minne.Finn(LC_BGR{d.fil, 2}), nullptr);
}

// The group being edited, drawn from the buffer before its change is
// written (the edit's own redraw): its selections are those of the change,
// not those kept from the drawing before, and a change dropped unwritten
// leaves nothing kept behind it.
TEST(Treffminne, EndringIBufferenTestesPaaNytt)
{
    const std::string grupper = ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + nø(20, 100) + nø(180, 100);
    const std::string regler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                               ".GRUPPE-UTVALG Bekk\n..VELG ..OBJTYPE = Bekk\n..BRUK-REGEL Bekk\n"
                               ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n"
                               ".DEF-TEGNEREGEL Bekk\n..TEGN-STREK\n...FARGE-RGB 0 0 255\n...STREK-BREDDE 1\n";
    struct Tilfelle {
        const char* hva;
        bool tegnetFoer;  // a drawing noted the group before the edit
    };
    for (const Tilfelle& c : {Tilfelle{"noted before", true}, Tilfelle{"not noted before", false}}) {
        Tegning d(grupper, regler, 3780.0, c.tegnetFoer ? "-foer" : "-ikke");
        d.regel->HuskUtvalgSvar(true);
        d.regel->ForberedTreffminne();
        ASSERT_NE(d.regel->Treffminne(), nullptr) << c.hva;
        const LC_BGR g{d.fil, 1};
        if (c.tegnetFoer) {
            d.TegnAlle();
            ASSERT_EQ(d.Farge(100, 100), kRod) << c.hva;
        }
        ASSERT_EQ(d.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
        ASSERT_EQ(d.t.LC_GetGi(2), u"..OBJTYPE Veg");
        d.t.LC_PutGi(2, u"..OBJTYPE Bekk");
        d.bilde.fill(kHvit);
        d.regel->TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
        EXPECT_EQ(d.Farge(100, 100), kBlaa) << c.hva << ": the change";
        // Dropped: the road again.
        d.t.LC_TomBuffer();
        ASSERT_EQ(d.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
        d.bilde.fill(kHvit);
        d.regel->TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
        EXPECT_EQ(d.Farge(100, 100), kRod) << c.hva << ": the change dropped";
    }
}
