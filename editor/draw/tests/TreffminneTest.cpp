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
