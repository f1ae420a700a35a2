// The pointer-tool table: switching, the waits and how they end, the mouse
// protocol, and the zoom and pan tools with a recording host.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Pekeverktoy.h"
#include "VinduVerktoy.h"

namespace {

// Pixels are terrain units here, y down: a plain host that records.
struct Vert final : cVerktoyVert {
    // The last entry is the cursor most recently shown; tests read it with back().
    std::vector<int32_t> markorer;
    std::vector<std::pair<int32_t, int32_t>> pip;
    // The counters start at zero in each test, because the host is a member of the fixture and is
    // made anew with it.
    int32_t klipp = 0, frigi = 0, invertert = 0;
    bool avbrutt = false;
    std::vector<ViPekedata> plasser;
    void KlippMarkor(VinduId) override { ++klipp; }
    void FrigiMarkor() override { ++frigi; }
    void VisMarkor(int32_t m) override { markorer.push_back(m); }
    void Pip(int32_t f, int32_t ms) override { pip.emplace_back(f, ms); }
    // Only the sign of y changes, so terrain (30, -20) is pixel (30, 20), and PikselTilTerreng
    // turns it back without rounding.
    bool TerrengTilPiksel(double x, double y, double& px, double& py) override
    {
        px = x;
        py = -y;
        return true;
    }
    void PikselTilTerreng(double px, double py, double& x, double& y) override
    {
        x = px;
        y = -py;
    }
    // Drawing and erasing the frame are the same call, so the counter goes up for both. Five
    // points are four corners and the first one again.
    void TegnInvertert(VinduId, const double*, const double*, int32_t n) override
    {
        EXPECT_EQ(n, 5);
        ++invertert;
    }
    bool JobbAvbrutt() override { return avbrutt; }
    // The record is copied here, so that a test can still read it when the tool has been left.
    void KoPlasser(const ViPekedata& d) override { plasser.push_back(d); }
};

// The table is one shared object, while the host lives only as long as the fixture. SetUp
// therefore brings the table back to a known state: the host first, then 0 as the standard tool,
// then Nullstill, which selects it.
struct Tabell : ::testing::Test {
    Vert vert;
    cPekeverktoyTabell& t = ViVerktoy();
    void SetUp() override
    {
        t.Init();
        t.SettVert(&vert, 7);
        t.SettStandard(0);
        t.Nullstill();
    }
    // The host must be taken out before the fixture is destroyed, or the table would keep a
    // pointer to a dead object.
    void TearDown() override { t.SettVert(nullptr, kIngenVindu); }
    // Waits (bounded) until a thread waits on the slot.
    void ventTilVenter(int32_t n)
    {
        // Signalling before the other thread has begun to wait would test something else. The loop
        // gives up after 2000 sleeps of 1 ms, and the check below then fails.
        for (int i = 0; i < 2000 && t.Slot(n)->hendelse.Ventende() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(t.Slot(n)->hendelse.Ventende(), 1);
    }
};

// The counters outlive a fixture, so the test that uses them sets them to zero first.
int g_starter = 0, g_slutter = 0;
void tellStart(VI_PEKEVERKTOY*) { ++g_starter; }
void tellSlutt(VinduId, VI_PEKEVERKTOY*) { ++g_slutter; }

bool ferdigInnen(std::future<bool>& f)
{
    // The limit turns a wait that is never released into a failed check; get() alone would block
    // without end.
    return f.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

} // namespace

TEST_F(Tabell, NummerUtenforTabellenLoggesOgIgnoreres)
{
    // A valid tool is selected first, to show that the refused numbers change neither the current
    // nor the standard tool.
    ASSERT_TRUE(t.Velg(5));
    for (int32_t n : {-1, 74, 1000}) {
        EXPECT_FALSE(t.Velg(n));
        EXPECT_FALSE(t.SettStandard(n));
        EXPECT_FALSE(t.Vent(n)); // returns at once
    }
    EXPECT_EQ(t.Aktuelt(), 5);
    EXPECT_EQ(t.Standard(), 0);
}

TEST_F(Tabell, SammeVerktoyIgjenAvsluttesOgStartesPaaNytt)
{
    VI_PEKEVERKTOY* s = t.Slot(70);
    s->start = &tellStart;
    s->slutt = &tellSlutt;
    g_starter = g_slutter = 0;
    t.Velg(70);
    t.Velg(70);
    // The first selection starts the tool; the second ends it and starts it again. That makes two
    // starts and one end.
    EXPECT_EQ(g_starter, 2);
    EXPECT_EQ(g_slutter, 1);
    EXPECT_FALSE(s->hendelse.ErSignalert());
}

TEST_F(Tabell, VentSlippesAvSignalFraVerktoyet)
{
    t.Velg(1);
    // Vent blocks, so it runs on a thread of its own while the test thread plays the tool.
    auto f = std::async(std::launch::async, [&] { return t.Vent(1); });
    ventTilVenter(1);
    t.Signaler();
    ASSERT_TRUE(ferdigInnen(f));
    EXPECT_TRUE(f.get());
}

TEST_F(Tabell, VentSlippesNaarVerktoyetVelgesIgjen)
{
    // Ended and started again: signalled and reset at once. The waiting job
    // still wakes.
    t.Velg(1);
    auto f = std::async(std::launch::async, [&] { return t.Vent(1); });
    ventTilVenter(1);
    t.Velg(1);
    ASSERT_TRUE(ferdigInnen(f));
    EXPECT_TRUE(f.get());
    // The event is already reset here, so the waiter must have been woken by the signal itself,
    // not by finding the event set later.
    EXPECT_FALSE(t.Slot(1)->hendelse.ErSignalert());
}

TEST_F(Tabell, VentSlippesAvEscape)
{
    t.Velg(1);
    auto f = std::async(std::launch::async, [&] { return t.Vent(1); });
    ventTilVenter(1);
    t.Nullstill(); // the abort operation of the job module
    ASSERT_TRUE(ferdigInnen(f));
    EXPECT_TRUE(f.get());
    EXPECT_EQ(t.Aktuelt(), 0);
}

TEST_F(Tabell, VentEnderVedAvslutning)
{
    t.Velg(1);
    auto f = std::async(std::launch::async, [&] { return t.Vent(1); });
    ventTilVenter(1);
    t.Slett();
    ASSERT_TRUE(ferdigInnen(f));
    // False tells the waiting job that the table was closed down, where a signal or an abort gives
    // true.
    EXPECT_FALSE(f.get());
    EXPECT_FALSE(t.Vent(1)); // no new wait hangs either
}

TEST_F(Tabell, StandardverktoyVelgesAvNullstill)
{
    t.SettStandard(59);
    t.Velg(5);
    t.Nullstill();
    EXPECT_EQ(t.Aktuelt(), 59);
}

TEST_F(Tabell, MusprotokollFlaggOgPosisjon)
{
    t.Velg(70); // no operations
    EXPECT_FALSE(t.Mus(VI_MUS_FLYTT, 12, 34, 0));
    t.Mus(VI_VENSTRE_NED, 0, 0, 0);
    t.Mus(VI_MIDTRE_NED, 0, 0, 0);
    VI_PEKEVERKTOY* s = t.Slot(70);
    EXPECT_EQ(s->venstreNed, 1);
    EXPECT_EQ(s->midtreNed, 1);
    // The presses at (0, 0) leave the position alone; it still comes from the move to (12, 34).
    EXPECT_EQ(s->sisteX, 12);
    EXPECT_EQ(s->sisteY, 34);
    t.Mus(VI_VENSTRE_OPP, 0, 0, 0);
    EXPECT_EQ(s->venstreNed, 0);
    // A right button no tool takes shows the menu.
    EXPECT_TRUE(t.Mus(VI_HOYRE_NED, 0, 0, 0));
    // The last position carries over to the next tool.
    t.Velg(2);
    EXPECT_EQ(t.HentMusstatus().x, 12);
    EXPECT_EQ(t.HentMusstatus().y, 34);
}

TEST_F(Tabell, VenteverktoyetPiperOgViserIngenMeny)
{
    t.Velg(62);
    EXPECT_FALSE(t.Mus(VI_HOYRE_NED, 0, 0, 0));
    ASSERT_EQ(vert.pip.size(), 1U);
    EXPECT_EQ(vert.pip[0], std::make_pair(600, 15));
    EXPECT_EQ(vert.markorer.back(), kVentemarkor);
}

TEST_F(Tabell, TasteflaggEttOmGangen)
{
    t.Velg(1);
    t.Mus(VI_MUS_FLYTT, 0, 0, VI_TAST_SHIFT | VI_TAST_CTRL);
    auto m = t.HentMusstatus();
    EXPECT_EQ(m.shiftOgControl, 1);
    EXPECT_EQ(m.shift, 0);
    EXPECT_EQ(m.control, 0);
    t.Mus(VI_MUS_FLYTT, 0, 0, VI_TAST_CTRL);
    // The status is fetched again because m is a copy from before the second move.
    m = t.HentMusstatus();
    EXPECT_EQ(m.control, 1);
    EXPECT_EQ(m.shiftOgControl, 0);
}

TEST_F(Tabell, ZoomverktoyetsStrikkOgResultat)
{
    // The zoom result outlives the tool, so one left by an earlier test must be cleared.
    ViNullstillZoomResultat();
    t.Velg(1);
    t.Mus(VI_VENSTRE_NED, 30, -20, 0);
    EXPECT_EQ(vert.klipp, 1);
    EXPECT_EQ(vert.invertert, 1);
    t.Mus(VI_MUS_FLYTT, 10, -5, 0);
    EXPECT_EQ(vert.invertert, 3); // erased and drawn again
    t.Mus(VI_VENSTRE_OPP, 10, -5, 0);
    EXPECT_EQ(vert.invertert, 4); // erased, nothing new
    EXPECT_EQ(t.Slot(1)->strikkTegnet, 0);
    EXPECT_EQ(vert.frigi, 1);
    // The tool is left (its record freed) before the job reads its copy.
    t.Nullstill();
    const auto r = ViHentZoomResultat();
    ASSERT_TRUE(r);
    // The drag goes up and to the left, from (30, -20) to (10, -5), yet the corners come out
    // sorted: the smaller x and larger y first, the opposite corner at index 2.
    EXPECT_EQ(r->x[0], 10); // upper-left
    EXPECT_EQ(r->y[0], -5);
    EXPECT_EQ(r->x[2], 30); // lower-right
    EXPECT_EQ(r->y[2], -20);
}

TEST_F(Tabell, ZoomverktoyetSignalererVedAvbruddsjobb)
{
    t.Velg(1);
    // The abort is noticed at the next mouse move, which signals the event so that a waiting job
    // can go on.
    vert.avbrutt = true;
    t.Mus(VI_MUS_FLYTT, 1, 1, 0);
    EXPECT_TRUE(t.Slot(1)->hendelse.ErSignalert());
}

TEST_F(Tabell, PanorerverktoyetGirJobbenEnEgenKopi)
{
    t.Velg(2);
    t.Mus(VI_VENSTRE_NED, 0, 0, 0);
    t.Mus(VI_MUS_FLYTT, 100, -50, 0);
    t.Mus(VI_VENSTRE_OPP, 100, -50, 0);
    t.Nullstill(); // the record is freed
    ASSERT_EQ(vert.plasser.size(), 1U);
    const ViPekedata& d = vert.plasser[0];
    EXPECT_EQ(d.antall, 2);
    // Only the displacement between the two points is checked: 100 in x and -50 in y.
    EXPECT_EQ(d.x[1] - d.x[0], 100);
    EXPECT_EQ(d.y[1] - d.y[0], -50);
}

TEST(Verktoymeny, UndermenyerEtterVerktoy)
{
    EXPECT_EQ(ViVerktoymeny(0).size(), 7U);
    ASSERT_EQ(ViVerktoymeny(1).size(), 1U);
    EXPECT_EQ(ViVerktoymeny(1)[0].tekst, u"Avbryt");
    EXPECT_EQ(ViVerktoymeny(2)[0].tekst, u"Ferdig");
    EXPECT_EQ(ViVerktoymeny(2)[0].id, 12421U);
    EXPECT_EQ(ViVerktoymeny(35)[0].id, 12428U);
    EXPECT_EQ(ViVerktoymeny(63).size(), 2U);
    EXPECT_TRUE(ViVerktoymeny(67).empty());
}
