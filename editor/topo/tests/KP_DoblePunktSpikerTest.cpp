// Double points and spikes of one group: removal in mode 2 only with equal
// PINFO and height, spikes kept at node points and on lines that run forth
// and back, points outside the window untested.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "KP_DoblePunktSpiker.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"

namespace {

// A line with one ..NØH per point: north, east, height (file units) and the point's tail
// (PINFO and KP).
struct DsPkt {
    // File units of 0.01, so 500 is 5.00 in the terrain. East stands first here, while dsLinje
    // writes north first.
    long ost, nord;
    const char* hoyde;
    std::string hale;
};

// Each point gets a coordinate line of its own, so that its tail of PINFO and KP stays with that
// point. The last line end is cut off again before the text is returned.
std::string dsLinje(int snr, const std::vector<DsPkt>& pkt)
{
    std::string s = ".LINJE " + std::to_string(snr) + ":\r\n..OBJTYPE Veg\r\n";
    for (const auto& p : pkt)
        s += "..NØH\r\n" + std::to_string(p.nord) + " " + std::to_string(p.ost) + " " + p.hoyde +
             (p.hale.empty() ? "" : " " + p.hale) + "\r\n";
    s.resize(s.size() - 2);
    return s;
}

// The counters in a row are, in order, spikes found, spikes removed, double points found and
// double points removed. {0, 0, 1, 0} is thus a double point that was found but kept.
struct DsTilfelle {
    const char* navn;
    std::vector<DsPkt> punkt;
    int16_t dobbel, spiker;
    int32_t antPktEtter;
    KP_DOBSPIK_TELLER tellere;
    const char* rapport;  // expected part of the report, "" for none
};

class DsTabell : public ::testing::TestWithParam<DsTilfelle> {};

// Runs the check on a base with one group and compares the result in three places: the counters
// and point count handed back, the report file, and the group read again from the base.
TEST_P(DsTabell, EnGruppe)
{
    const DsTilfelle& t = GetParam();
    topotest::TestBase b;
    ASSERT_NE(b.Aapne("d.sos", {dsLinje(3, t.punkt)}), nullptr);
    LagRapportFiler(b.t, u".fks", true);
    const LC_BGR bgr = b.Grupper().at(0);
    KP_DOBSPIK_VALG valg;
    valg.dobbelModus = t.dobbel;
    valg.spikerModus = t.spiker;
    valg.maksVinkel = 5.0;
    // In file units the window reaches 2000 each way, so the points at east 5000 in the last row
    // fall outside.
    valg.vindu = {-20, -20, 20, 20};  // terrain units: the file unit is 0.01
    KP_DOBSPIK_TELLER teller;
    int32_t antPkt = 0;
    std::vector<KPX_RESULTATPUNKT> res;
    {
        // The block ends the life of rapport before the report is read back further down.
        CRapportFil rapport = AapneRapfil(b.t.LC_GetFiNa(bgr.pFil), u".fks");
        KP_SjekkDoblePunktOgSpiker(b.t, bgr, &antPkt, valg, &teller, &rapport, &res);
    }
    EXPECT_EQ(antPkt, t.antPktEtter) << t.navn;
    EXPECT_EQ(teller.dobleFunnet, t.tellere.dobleFunnet) << t.navn;
    EXPECT_EQ(teller.dobleFjernet, t.tellere.dobleFjernet) << t.navn;
    EXPECT_EQ(teller.spikerFunnet, t.tellere.spikerFunnet) << t.navn;
    EXPECT_EQ(teller.spikerFjernet, t.tellere.spikerFjernet) << t.navn;
    const std::string rap = topotest::LesFil(b.Sti("d.fks"));
    // The row with an empty text asks for no report on the group, which is looked for by its
    // serial number, 3 in all rows.
    if (*t.rapport)
        EXPECT_NE(rap.find(t.rapport), std::string::npos) << t.navn << ": " << rap;
    else
        EXPECT_EQ(rap.find("(3)"), std::string::npos) << t.navn << ": " << rap;
    // A removal is in the base.
    int32_t lest = 0;
    b.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, &lest, nullptr);
    EXPECT_EQ(lest, t.antPktEtter) << t.navn;
}

// Spikes are judged by the angle at the point, with a limit of 5 degrees. In "spike removed" the
// line goes 5.00 east and comes back 4.00 with a shift of 0.01, an angle of about 0.14 degrees, so
// point 2 goes and three points remain. The same shape with KP 5 at the point is counted and
// reported but kept.
INSTANTIATE_TEST_SUITE_P(
    Tilfeller, DsTabell,
    ::testing::Values(
        DsTilfelle{"equal double point removed", {{0, 0, "1000", ""}, {0, 0, "1000", ""}, {500, 0, "1000", ""}}, 2, 0, 2,
                   {0, 0, 1, 1}, ""},
        DsTilfelle{"unequal PINFO kept",
                   {{0, 0, "1000", "...MERKE A"}, {0, 0, "1000", "...MERKE B"}, {500, 0, "1000", ""}}, 2, 0, 3,
                   {0, 0, 1, 0}, "\"(3) : Dobbelpunkt, punkt 1 og 2 (ulik PINFO).\r\n"},
        DsTilfelle{"heights 10.00 and 10.01 kept", {{0, 0, "1000", ""}, {0, 0, "1001", ""}, {500, 0, "1000", ""}}, 2, 0,
                   3, {0, 0, 1, 0}, "\"(3) : Dobbelpunkt, punkt 1 og 2 (ulik høyde).\r\n"},
        DsTilfelle{"mode 1 reports", {{0, 0, "1000", ""}, {0, 0, "1000", ""}, {500, 0, "1000", ""}}, 1, 0, 3,
                   {0, 0, 1, 0}, "\"(3) : Dobbelpunkt, punkt 1 og 2.\r\n"},
        DsTilfelle{"forth and back reported",
                   {{0, 0, "1000", ""}, {500, 0, "1000", ""}, {0, 0, "1000", ""}}, 0, 2, 3, {1, 0, 0, 0},
                   "\"(3) : Fram og tilbake linje i punkt 2\r\n"},
        DsTilfelle{"spike at KP 5 kept",
                   {{0, 0, "1000", ""}, {500, 0, "1000", "...KP 5"}, {100, 1, "1000", ""}, {100, 500, "1000", ""}}, 0,
                   2, 4, {1, 0, 0, 0}, "\"(3) : Spiker i punkt 2\r\n"},
        DsTilfelle{"spike removed",
                   {{0, 0, "1000", ""}, {500, 0, "1000", ""}, {100, 1, "1000", ""}, {100, 500, "1000", ""}}, 0, 2, 3,
                   {1, 1, 0, 0}, ""},
        DsTilfelle{"outside the window untested",
                   {{5000, 0, "1000", ""}, {5000, 0, "1000", ""}, {5500, 0, "1000", ""}}, 2, 2, 3, {0, 0, 0, 0}, ""}));

} // namespace
