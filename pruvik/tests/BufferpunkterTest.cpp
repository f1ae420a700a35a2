// The node numbers and point information read straight from the buffer
// against LC_GetKp and LC_GetPi, on random groups with and without them, at
// every point and past both ends, and on an empty buffer; the messages of
// the points out of range the same both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "Folders.h"
#include "LC_Typer.h"
#include "PV_Bufferpunkter.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace bufferpunkter {

struct PunktOpptak : CTirboMsgHandler {
    PunktOpptak() { m_ucError = 1; }
    void Error(int16_t nr, std::u16string_view, std::u16string_view tekst) override {
        meldinger.push_back(std::to_string(nr) + " " + plat::toUtf8(tekst));
    }
    std::vector<std::string> meldinger;
};

// What each way gives for points 0 to n + 1 of the group in the buffer.
struct Punktsvar {
    std::vector<int16_t> kp;
    std::vector<std::u16string> pi;
    std::vector<std::string> meldinger;
    bool operator==(const Punktsvar&) const = default;
};

Punktsvar medKall(CTirbo& t, PunktOpptak& o, int32_t n) {
    o.meldinger.clear();
    Punktsvar s;
    for (int32_t p = 0; p <= n + 1; ++p) {
        s.kp.push_back(t.LC_GetKp(p));
        s.pi.emplace_back(t.LC_GetPi(p));
    }
    s.meldinger = o.meldinger;
    return s;
}

Punktsvar fraBuffer(CTirbo& t, PunktOpptak& o, int32_t n) {
    o.meldinger.clear();
    Punktsvar s;
    const pruvik::Bufferpunkter b(t);
    for (int32_t p = 0; p <= n + 1; ++p) {
        s.kp.push_back(b.kp(p));
        s.pi.emplace_back(b.pi(p));
    }
    s.meldinger = o.meldinger;
    return s;
}

TEST(PruvikBufferpunkter, AsTheBaseGivesThemOnRandomGroups) {
    const fs::path mappe = plat::makeTempFolder("pvbufpkt");
    std::mt19937 tilfeldig(7);
    // Each group: how many points, and how often a point has a node number
    // or information (none, some, all).
    const std::vector<std::string> ekstra = {"...KP 1", "...KP 3", "...PTEMA 5", "...KVALITET 82 50",
                                             "...KP 2 ...PTEMA 7", "...H-MÅLEMETODE 23"};
    std::string tekst = pvgen::hode();
    std::vector<int32_t> antall;
    for (int32_t g = 1; g <= 60; ++g) {
        const int32_t n = 1 + static_cast<int32_t>(tilfeldig() % 12);
        const unsigned andel = g % 3 == 0 ? 0 : g % 3 == 1 ? 30 : 100;
        std::vector<pvgen::Punkt> punkter;
        for (int32_t p = 0; p < n; ++p) {
            std::string e;
            if (tilfeldig() % 100 < andel)
                e = ekstra[tilfeldig() % ekstra.size()];
            punkter.emplace_back(6600000.0 + g * 10 + p, 500000.0 + p, e);
        }
        tekst += pvgen::gruppe(n == 1 ? ".PUNKT" : ".KURVE", g, {"..OBJTYPE Grense"}, punkter);
        antall.push_back(n);
    }
    tekst += ".SLUTT\n";
    pvtest::skrivLatin1(mappe / "b.sos", tekst);

    PunktOpptak opptak;
    {
        CTirbo t;
        t.LC_SetMsgHandler(&opptak);
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(plat::fromUtf8((mappe / "b.sos").string()), LC_IDX_BYGG, 0, &fil, &status));
        ASSERT_TRUE(fil);
        // Nothing in the buffer yet: every point goes to the base's calls.
        EXPECT_EQ(fraBuffer(t, opptak, 3), medKall(t, opptak, 3));
        int32_t sett = 0, medPi = 0, utenPi = 0, medKp = 0;
        for (int32_t nr = 0; nr < fil->lAntGr; ++nr) {
            LC_BGR bgr{fil, nr};
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            if (t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info) < 0)
                continue;
            ++sett;
            const Punktsvar d = medKall(t, opptak, antPkt);
            EXPECT_EQ(fraBuffer(t, opptak, antPkt), d) << "group " << nr;
            // Out of range is said both ways, at 0 and past the end.
            EXPECT_EQ(d.meldinger.size(), 4u) << "group " << nr;
            const pruvik::Bufferpunkter b(t);
            bool noen = false, kp = false;
            for (int32_t p = 1; p <= antPkt; ++p) {
                noen = noen || !d.pi[static_cast<size_t>(p)].empty();
                kp = kp || d.kp[static_cast<size_t>(p)] != 0;
            }
            medKp += kp ? 1 : 0;
            // Without information nothing is there to look for; with it the
            // points must be looked at.
            EXPECT_FALSE(b.utenPi() && noen) << "group " << nr;
            (b.utenPi() ? utenPi : medPi) += 1;
            EXPECT_TRUE(b.alleInni(antPkt));
            EXPECT_FALSE(b.alleInni(antPkt + 1));
        }
        EXPECT_GE(sett, 60);
        EXPECT_GT(utenPi, 10);
        EXPECT_GT(medPi, 10);
        EXPECT_GT(medKp, 10);
        t.LC_TomBuffer();
        EXPECT_EQ(fraBuffer(t, opptak, 2), medKall(t, opptak, 2));
        EXPECT_FALSE(pruvik::Bufferpunkter(t).utenPi());
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    }
    fs::remove_all(mappe);
}

} // namespace bufferpunkter
