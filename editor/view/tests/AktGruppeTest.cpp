// The current group over generated ZOZO files: the read-out in the five
// panes, the zoom to a group, the highlight that a timer removes while the
// UI thread goes on, snapshots read while another thread changes the group;
// the group filter and its switches, height interpolation, the nearest point
// and position, and snapping.
#include <gtest/gtest.h>

#include <optional>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "Naermeste.h"
#include "VisVariabler.h"
#include "cAktGruppe.h"

namespace {

bool lesInn(CTirbo& b, const LC_BGR& g)
{
    LC_GR_PARA p;
    return b.LC_RxGrRec(&g, LC_LES_RB, &p);
}

class RegistrerendeVert : public cAktGruppeVert {
public:
    bool KartvinduFinnes() override { return true; }
    bool HentVindu(std::array<double, 8>& h, double& mstk, double& rot) override
    {
        h = vindu;
        mstk = skala;
        rot = 0;
        return true;
    }
    void TegnUtheving(CTirbo&, int16_t, uint32_t farge, bool) override
    {
        ++uthevinger;
        sisteFarge = farge;
    }
    void TegnEtterRegler(CTirbo&, uint32_t farge) override
    {
        ++etterRegler;
        sisteFarge = farge;
    }
    void MerkPunkter(CTirbo& b, uint32_t farge) override
    {
        int16_t gi = 0;
        int32_t punkter = 0;
        uint16_t info = 0;
        b.LC_GetGrPara(&gi, &punkter, &info);
        merket.emplace_back(farge, punkter);
    }
    void OppdaterSkjerm() override { ++oppdateringer; }
    void TegnMarkering(double ost, double nord) override { markering = {ost, nord}; }
    void FjernMarkering() override { markering.reset(); }
    bool EtterTid(int32_t ms, std::function<void()> f) override
    {
        if (!medTimer)
            return false;
        QTimer::singleShot(ms, [f] { f(); });
        return true;
    }
    void ZoomTilVindu(const std::array<double, 4>& x, const std::array<double, 4>& y) override
    {
        zoomX = x;
        zoomY = y;
    }
    std::array<double, 8> vindu{0, 1000, 1000, 1000, 1000, 0, 0, 0};
    double skala = 1000;
    int uthevinger = 0;
    int etterRegler = 0;
    uint32_t sisteFarge = 0;
    // Each marking of the points: its colour and how many points.
    std::vector<std::pair<uint32_t, int32_t>> merket;
    std::atomic<int> oppdateringer{0};
    bool medTimer = false;
    std::array<double, 4> zoomX{}, zoomY{};
    // The map's marker point, while one is set.
    std::optional<std::pair<double, double>> markering;
};

class AktGruppeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HL_SettStatuslinjeKlar(true);
        AktGruppe().SettVert(&vert);
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
        VisningVariabler().Endre([](cVisningVariabler& v) {
            v.Gruppefelt = u"*";
            v.GruppefeltMedNavn = 1;
        });
        SettBareUtvalg(true);
        SettUtvalgAktivt(0);
    }
    void TearDown() override
    {
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
        AktGruppe().SettVert(nullptr);
        HL_SettStatuslinjeKlar(false);
    }
    static std::u16string pane(int16_t f) { return HL_HentStatusfelt(f).tekst; }

    AktTestAdmin a;
    RegistrerendeVert vert;
};

TEST_F(AktGruppeTest, LengthAndFieldTextsInPaneOne)
{
    EXPECT_EQ(AktLengdeTekst(10000.0), u"10.000 km");
    EXPECT_EQ(AktLengdeTekst(9999.5), u"9999.500 m");

    LC_FILADM* fil = a.Aapne("lengde.sos", ".KURVE 1:\n..OBJTYPE Veg\n..NAVN \"Storgata\"\n..NØ\n" + AktNo(0, 0) +
                                               AktNo(10000, 0) + ".PUNKT 2:\n..OBJTYPE " +
                                               std::string(39, 'A') + "\n..NØ\n" + AktNo(5, 5) + ".PUNKT 3:\n..OBJTYPE " +
                                               std::string(40, 'B') + "\n..NØ\n" + AktNo(5, 5));
    ASSERT_TRUE(fil);
    LC_BGR g1 = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g1, 1));
    VisningVariabler().Endre([](cVisningVariabler& v) { v.Gruppefelt = u"LENGDE"; });
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), u"10.000 km");

    // A ZOZO name: with its name, without it, and one the group lacks.
    VisningVariabler().Endre([](cVisningVariabler& v) { v.Gruppefelt = u"..NAVN"; });
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), u"..NAVN Storgata");
    VisningVariabler().Endre([](cVisningVariabler& v) { v.GruppefeltMedNavn = 0; });
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), u"Storgata");
    VisningVariabler().Endre([](cVisningVariabler& v) { v.Gruppefelt = u"..HØYDE"; });
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), u".KURVE 1:");

    // 39 characters whole, 40 cut to 37 and "...".
    VisningVariabler().Endre([](cVisningVariabler& v) { v.Gruppefelt = u"..OBJTYPE"; });
    LC_BGR g2 = a.Gruppe(fil, 2), g3 = a.Gruppe(fil, 3);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g2, 1));
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), std::u16string(39, u'A'));
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g3, 1));
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), std::u16string(37, u'B') + u"...");

    AktGruppe().Nullstill();
    AktGruppe().VisLengdeAreal();
    EXPECT_EQ(pane(1), u"Ingen gruppe");
}

TEST_F(AktGruppeTest, PointReadOutNodesAndColours)
{
    LC_FILADM* fil = a.Aapne("info.sos", ".KURVE 1:\n..OBJTYPE Veg\n..NØH\n" + std::string("10000 20000 1234 ...KP 989\n") +
                                             "..NØH\n20000 30000 1250 ...KP 990\n..NØH\n30000 40000 1260 ...KP 998\n"
                                             "..NØH\n40000 50000 1270 ...KP 999\n..NØH\n200000 200000 1280\n");
    ASSERT_TRUE(fil);
    vert.vindu = {0, 1000, 1000, 1000, 1000, 0, 0, 0};
    LC_BGR g1 = a.Gruppe(fil, 1);
    const struct {
        int32_t pnr;
        std::u16string kp;
        uint32_t farge;
    } tabell[] = {{1, u"KP989", 0xFF0000}, {2, u"KP990", 0x0000FF}, {3, u"KP998", 0x0000FF}, {4, u"KP999", 0x008000}};
    for (const auto& r : tabell) {
        ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g1, r.pnr));
        AktGruppe().VisInfo(false);
        EXPECT_EQ(pane(4), r.kp);
        EXPECT_EQ(HL_HentStatusfelt(4).tekstfarge, r.farge);
        EXPECT_EQ(HL_HentStatusfelt(2).tekstfarge, HL_FARGE_VINDUSTEKST);
    }
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g1, 1));
    AktGruppe().VisInfo(false);
    EXPECT_EQ(pane(2), u"1/5  n 100.00  ø 200.00  h 12.34");
    // The fifth point lies outside the window: olive; no node, pane 4 empty.
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g1, 5));
    AktGruppe().VisInfo(false);
    EXPECT_EQ(HL_HentStatusfelt(2).tekstfarge, 0x008080u);
    EXPECT_EQ(pane(4), u"");
    // The system by its short name.
    EXPECT_EQ(pane(3), u" EUREF89-32");

    // A point number above the count is cut at the next reading.
    AktGruppe().SettPunktNr(9);
    EXPECT_TRUE(AktGruppe().LesGruppe());
    int32_t pnr = 0;
    AktGruppe().HentPunktNr(&pnr);
    EXPECT_EQ(pnr, 5);
}

TEST_F(AktGruppeTest, GroupWithoutPointsShowsZeroOfZero)
{
    LC_FILADM* fil = a.Aapne("tom.sos", ".TEKST 1:\n..OBJTYPE Tom\n..STRENG \"x\"\n");
    ASSERT_TRUE(fil);
    LC_BGR g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    int32_t pnr = -1;
    AktGruppe().HentPunktNr(&pnr);
    EXPECT_EQ(pnr, 0);
    AktGruppe().VisInfo(false);
    EXPECT_EQ(pane(2), u"0/0");
    EXPECT_EQ(pane(4), u"");
}

// The map's marker stands on the current group's current point, and on
// nothing when there is none to mark: no current group, or one without
// points (it once stayed where the last group had put it).
TEST_F(AktGruppeTest, MarkerOnlyOnTheCurrentPoint)
{
    LC_FILADM* fil = a.Aapne("merk.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(100, 200) +
                                             ".TEKST 2:\n..OBJTYPE Tom\n..STRENG \"x\"\n");
    ASSERT_TRUE(fil);
    LC_BGR punkt = a.Gruppe(fil, 1), tom = a.Gruppe(fil, 2);
    struct Tilfelle {
        const char* hva;
        std::function<void()> gjor;
        bool merket;
    };
    const Tilfelle tilfeller[] = {
        {"a point", [&] { AktGruppe().SettGruppe(&a.Fg(), &punkt, 1); }, true},
        {"a group without points", [&] { AktGruppe().SettGruppe(&a.Fg(), &tom, 1); }, false},
        {"none", [] { AktGruppe().Nullstill(); }, false},
        {"no file", [] {
             AktGruppe().Nullstill();
             AktGruppe().Sett(nullptr, nullptr);
         }, false},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &punkt, 1));
        AktGruppe().VisInfo(false);
        ASSERT_TRUE(vert.markering);
        t.gjor();
        AktGruppe().VisInfo(false);
        EXPECT_EQ(vert.markering.has_value(), t.merket);
        if (t.merket && vert.markering) {
            EXPECT_DOUBLE_EQ(vert.markering->first, 100);
            EXPECT_DOUBLE_EQ(vert.markering->second, 200);
        }
    }
}

TEST_F(AktGruppeTest, FileBrowsingStateAndFirstFile)
{
    LC_FILADM* f1 = a.Aapne("fil1.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(1, 1) + ".PUNKT 7:\n..OBJTYPE B\n..NØ\n" +
                                            AktNo(2, 2));
    ASSERT_TRUE(f1);
    AktGruppe().Sett(f1, nullptr);
    EXPECT_EQ(AktGruppe().HentFilBase(), &a.Fg());
    ASSERT_TRUE(AktGruppe().LesInn());
    EXPECT_EQ(AktGruppe().HentSok().lAktSnr, 7);
    AktGruppe().VisFilnavn();
    EXPECT_EQ(pane(0), u"Datalag-1\\fil1");

    // Without any file in the foreground base the background's first file.
    AktTestAdmin b;
    LC_FILADM* bg = b.Aapne("bg.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(1, 1), true);
    AktGruppe().SettForsteFil();
    EXPECT_EQ(AktGruppe().HentFil(), bg);
}

TEST_F(AktGruppeTest, ZoomToPointGroupIsThreeUnitsUnlessTheScaleWidensIt)
{
    LC_FILADM* fil = a.Aapne("zoom.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(100, 200));
    ASSERT_TRUE(fil);
    LC_BGR g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    // A window of 1000 m at scale 1000; with no smallest scale the window
    // is 3 units (0.01 m widened on both ends, times 1.5).
    std::array<double, 4> x{}, y{};
    ASSERT_TRUE(AktGruppe().BeregnZoomVindu(0, x, y));
    EXPECT_NEAR(x[1] - x[0], 0.03, 1e-9);
    EXPECT_NEAR(y[0] - y[2], 0.03, 1e-9);
    EXPECT_NEAR((x[0] + x[1]) / 2, 100, 1e-9);
    // ZoomMstk 500 widens it: E = 1000 / (1000 / 0.03) = 0.03; s / E.
    ASSERT_TRUE(AktGruppe().BeregnZoomVindu(500, x, y));
    EXPECT_NEAR(x[1] - x[0], 500.0, 1e-6);
    AktGruppe().Zoom(500);
    EXPECT_NEAR(vert.zoomX[1] - vert.zoomX[0], 500.0, 1e-6);
}

TEST_F(AktGruppeTest, BlinkLeavesTheUiThreadFreeAndATimerRemovesIt)
{
    // The test environment's application runs the timers.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    LC_FILADM* fil = a.Aapne("blink.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(100, 200));
    ASSERT_TRUE(fil);
    LC_BGR g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    vert.medTimer = true;
    QElapsedTimer t;
    t.start();
    AktGruppe().Blink(50, 0x00FF00);
    EXPECT_LT(t.elapsed(), 200); // no 500 ms sleep on this thread
    EXPECT_EQ(vert.etterRegler, 1);
    EXPECT_EQ(vert.sisteFarge, 0x00FF00u);
    const int foer = vert.oppdateringer.load();
    int hendelser = 0;
    while (vert.oppdateringer.load() == foer && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ++hendelser;
    }
    EXPECT_EQ(vert.oppdateringer.load(), foer + 1);
    EXPECT_GT(hendelser, 1);
    EXPECT_GE(t.elapsed(), 450);
}

// The highlight by kind of group: a line or a point is drawn and has its
// points marked, a surface is filled and bordered without its points, and a
// blink marks the points in its own colour; the points alone on request.
TEST_F(AktGruppeTest, PointsAreMarkedByKindOfGroup)
{
    LC_FILADM* fil = a.Aapne("merk.sos", ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + AktNo(0, 0) + AktNo(500, 0) +
                                             AktNo(500, 500) + AktNo(0, 0) + ".PUNKT 2:\n..OBJTYPE A\n..NØ\n" +
                                             AktNo(100, 200) + ".FLATE 3:\n..OBJTYPE Skog\n..REF :1\n..NØ\n" +
                                             AktNo(300, 100));
    ASSERT_TRUE(fil);
    UthevingVariabler().Endre([](cUthevingVariabler& u) { u.VisVarig = 1; });
    struct Tilfelle {
        int32_t nr;
        int uthevinger;
        std::vector<std::pair<uint32_t, int32_t>> merket;
    };
    const Tilfelle tilfeller[] = {
        {1, 1, {{0xFF00FF, 4}}},
        {2, 1, {{0xFF00FF, 1}}},
        {3, 1, {}},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.nr);
        LC_BGR g = a.Gruppe(fil, t.nr);
        ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
        vert.uthevinger = 0;
        vert.merket.clear();
        AktGruppe().Marker();
        EXPECT_EQ(vert.uthevinger, t.uthevinger);
        EXPECT_EQ(vert.merket, t.merket);
    }
    LC_BGR g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    vert.merket.clear();
    AktGruppe().Blink(1, 0x00FF00);
    EXPECT_EQ(vert.merket, (std::vector<std::pair<uint32_t, int32_t>>{{0x00FF00, 4}}));
    // A blink draws a surface by its rules too, not filled, and marks its
    // points.
    g = a.Gruppe(fil, 3);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    vert.uthevinger = 0;
    vert.etterRegler = 0;
    vert.merket.clear();
    AktGruppe().Blink(1, 0x00FF00);
    EXPECT_EQ(vert.uthevinger, 0);
    EXPECT_EQ(vert.etterRegler, 1);
    EXPECT_EQ(vert.merket, (std::vector<std::pair<uint32_t, int32_t>>{{0x00FF00, 1}}));
    g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));
    vert.merket.clear();
    AktGruppe().MerkPunkter(0x0000FF);
    EXPECT_EQ(vert.merket, (std::vector<std::pair<uint32_t, int32_t>>{{0x0000FF, 4}}));
    // Without a current group nothing is marked.
    AktGruppe().Nullstill();
    AktGruppe().MerkPunkter(0x0000FF);
    EXPECT_EQ(vert.merket.size(), 1u);
}

// The highlight goes with the group it marks: another group made current,
// the last group of a file read in, no group any more, or a group whose
// reading fails; the same group set again keeps it.
TEST_F(AktGruppeTest, HighlightGoesWhenAnotherGroupBecomesCurrent)
{
    LC_FILADM* fil = a.Aapne("folg.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(1, 1) + ".PUNKT 2:\n..OBJTYPE B\n..NØ\n" +
                                             AktNo(2, 2));
    ASSERT_TRUE(fil);
    LC_BGR g1 = a.Gruppe(fil, 1), g2 = a.Gruppe(fil, 2);
    struct Tilfelle {
        const char* hva;
        std::function<void()> gjor;
        bool borte;
    };
    const Tilfelle tilfeller[] = {
        {"the same group again", [&] { AktGruppe().SettGruppe(&a.Fg(), &g1, 1); }, false},
        {"re-read", [] { AktGruppe().LesGruppe(); }, false},
        {"another group", [&] { AktGruppe().SettGruppe(&a.Fg(), &g2, 1); }, true},
        {"the file's last group", [&] {
             AktGruppe().Sett(fil, &a.Fg());
             AktGruppe().LesInn();
         }, true},
        {"none", [] { AktGruppe().Nullstill(); }, true},
        {"a group that cannot be had", [&] {
             LC_BGR borte{fil, 99};
             AktGruppe().SettGruppe(&a.Fg(), &borte, 1);
         }, true},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        // The first group current and highlighted.
        ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g1, 1));
        AktGruppe().Marker(1);
        const int foer = vert.oppdateringer.load();
        t.gjor();
        EXPECT_EQ(vert.oppdateringer.load() > foer, t.borte);
    }
}

TEST_F(AktGruppeTest, SnapshotsStayWholeWhileAnotherThreadChangesTheGroup)
{
    LC_FILADM* fil = a.Aapne("snap.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(1, 1) + ".KURVE 2:\n..OBJTYPE B\n..NØ\n" +
                                             AktNo(2, 2) + AktNo(3, 3) + AktNo(4, 4));
    ASSERT_TRUE(fil);
    LC_BGR g1 = a.Gruppe(fil, 1), g2 = a.Gruppe(fil, 2);
    std::atomic<bool> stopp{false};
    std::atomic<int> lest{0};
    // The writer goes on until the reader has looked a few hundred times as
    // well: on a loaded machine it may otherwise be done before the reader
    // first runs.
    std::thread skriver([&] {
        for (int i = 0; i < 2000 || lest.load() < 300; ++i) {
            const bool en = i % 2 == 0;
            AktGruppe().SettGruppe(&a.Fg(), en ? &g1 : &g2, en ? 1 : 3);
        }
        stopp = true;
    });
    while (!stopp.load()) {
        const cAktGruppeTilstand s = AktGruppe().Tilstand();
        if (s.gyldig) {
            // The point count and the number always belong to the same group.
            if (s.bgr == g1)
                EXPECT_EQ(s.para.lAntPkt, 1);
            else
                EXPECT_EQ(s.para.lAntPkt, 3);
            EXPECT_LE(s.pnr, s.para.lAntPkt);
        }
        ++lest;
    }
    skriver.join();
    EXPECT_GE(lest.load(), 300);
}

// ---------------------------------------------------------------- filters

TEST_F(AktGruppeTest, FilterSwitchesAndDeletedGroups)
{
    LC_FILADM* fil = a.Aapne("filter.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(1, 1) + ".PUNKT 2:\n..OBJTYPE B\n..NØ\n" +
                                               AktNo(2, 2));
    LC_FILADM* bg = a.Aapne("filterbg.sos", ".PUNKT 1:\n..OBJTYPE A\n..NØ\n" + AktNo(1, 1), true);
    LC_BGR g1 = a.Gruppe(fil, 1), g2 = a.Gruppe(fil, 2), b1 = a.Gruppe(bg, 1, true);
    CTirbo& f = a.Fg();
    // Drawn-only: bit 2 needed.
    EXPECT_FALSE(GruppeErMed(&f, &g1));
    {
        cBareUtvalgAv av;
        EXPECT_TRUE(GruppeErMed(&f, &g1));
        EXPECT_FALSE(GruppeErMed(&a.Bg(), &b1));
    }
    EXPECT_TRUE(HentBareUtvalg());
    // Restored also when the job's body throws.
    try {
        cBareUtvalgAv av;
        throw std::runtime_error("avbrutt");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(HentBareUtvalg());

    a.MerkTegnet();
    EXPECT_TRUE(GruppeErMed(&f, &g1));
    SettUtvalgAktivt(1);
    EXPECT_FALSE(GruppeErMed(&f, &g1));
    f.LC_SetBt(&g1, 1);
    EXPECT_TRUE(GruppeErMed(&f, &g1));
    SettUtvalgAktivt(0);
    // A deleted group passes the selection test only.
    ASSERT_TRUE(lesInn(f, g2));
    ASSERT_TRUE(f.LC_DelGr());
    EXPECT_FALSE(GruppeErMed(&f, &g2));

    int32_t grov = 0, tot = 0, gyld = 0;
    AntallGrupperGrov(&grov);
    AntallGrupper(&tot, &gyld);
    EXPECT_GE(grov, 1);
    EXPECT_GE(tot, gyld);
}

TEST(GruppeFilterInterpolasjon, LineAndArcTable)
{
    struct {
        double x1, y1, h1;
        int32_t s1;
        double x2, y2, h2;
        int32_t s2;
        double x, y;
        bool ok;
        double h;
        int32_t s;
    } tabell[] = {
        {0, 0, 10, 0, 10, 0, 20, 10, 5, 0, true, 15, 5},
        {0, 0, 10, 0, 10, 0, 20, 10, 15, 0, true, 25, 15},
        {0, 0, 10, 3, 10, 0, 20, 999999, 5, 0, true, 15, 999999},
        {0, 0, 10, 1, 0, 0, 9, 2, 0, 0, true, 10, 1},
        {0, 0, 10, 1, 0, 0, 11, 2, 0, 0, false, -99999, 999999},
        {0, 0, -99999, 1, 10, 0, 20, 2, 5, 0, false, -99999, 999999},
        {0, 0, 0, 0, 10, 0, 10, 3, 5, 0, true, 5, 2}, // 1.5 rounded away from zero
    };
    for (const auto& r : tabell) {
        double h = 0;
        int32_t s = 0;
        EXPECT_EQ(InterpolerHoyde(r.x1, r.y1, r.h1, r.s1, r.x2, r.y2, r.h2, r.s2, r.x, r.y, &h, &s), r.ok);
        EXPECT_DOUBLE_EQ(h, r.h);
        EXPECT_EQ(s, r.s);
    }
    double h = 0;
    int32_t s = 0;
    // A quarter circle from east to north; halfway is 45 degrees.
    EXPECT_TRUE(InterpolerHoydeMedAvstand(0, 0, 0, M_PI / 2, 0, 0, 100, 100, std::cos(M_PI / 4), std::sin(M_PI / 4),
                                          &h, &s));
    EXPECT_NEAR(h, 50, 1e-9);
    EXPECT_EQ(s, 50);
    EXPECT_FALSE(InterpolerHoydeMedAvstand(0, 0, 0, M_PI / 2, 0, 0, 100, 100, -1, -1, &h, &s));
    EXPECT_EQ(h, -99999);
    EXPECT_EQ(s, 999999);
}

// ---------------------------------------------------------------- nearest points and snapping

TEST_F(AktGruppeTest, NearestPointAndPositionTable)
{
    LC_FILADM* fil = a.Aapne("naer.sos", ".KURVE 1:\n..OBJTYPE V\n..NØ\n" + AktNo(0, 0) + AktNo(10, 0) + AktNo(10, 10) +
                                             ".BUEP 2:\n..OBJTYPE B\n..NØ\n" + AktNo(10, 0) + AktNo(7.0710678, 7.0710678) +
                                             AktNo(0, 10) + ".PUNKT 3:\n..OBJTYPE P\n..NØ\n" + AktNo(3, 3));
    ASSERT_TRUE(fil);
    CTirbo& f = a.Fg();
    LC_BGR k = a.Gruppe(fil, 1), b = a.Gruppe(fil, 2), p = a.Gruppe(fil, 3);
    ASSERT_TRUE(lesInn(f, k));
    EXPECT_EQ(Vi_NaermestePunkt(&f, 9, 1), 2);
    EXPECT_EQ(Vi_NaermestePunkt(&f, 1, 0.1), 1);
    struct {
        double x, y;
        int32_t nr;
        int16_t type;
        double px, py, d;
    } linje[] = {
        {5, 1, 2, VI_POS_LINJE, 5, 0, 1},      // foot of a segment
        {10, -3, 2, VI_POS_LINJE, 10, 0, 3},   // a foot at the segment's end
        {10, 14, 3, VI_POS_PUNKT, 10, 10, 4},  // beyond the end: the last point
        {-2, 0, 1, VI_POS_PUNKT, 0, 0, 2},     // before the start
    };
    for (const auto& r : linje) {
        double px = 0, py = 0, d = 0;
        int16_t type = 0;
        EXPECT_EQ(Vi_NaermestePosisjon(&f, r.x, r.y, &px, &py, &d, &type), r.nr) << r.x << "," << r.y;
        EXPECT_EQ(type, r.type);
        EXPECT_NEAR(px, r.px, 1e-9);
        EXPECT_NEAR(py, r.py, 1e-9);
        EXPECT_NEAR(d, r.d, 1e-9);
    }
    // The arc: the circle point in the sweep, and nothing when neither the
    // nearest nor the opposite point lies in it.
    ASSERT_TRUE(lesInn(f, b));
    double px = 0, py = 0, d = 0;
    int16_t type = 0;
    EXPECT_EQ(Vi_NaermestePosisjon(&f, 5, 5, &px, &py, &d, &type), 3);
    EXPECT_EQ(type, VI_POS_LINJE);
    EXPECT_NEAR(px, 7.07, 1e-2);
    EXPECT_NEAR(d, 10 - std::sqrt(50.0), 1e-2);
    EXPECT_EQ(Vi_NaermestePosisjon(&f, -5, 5, &px, &py, &d, &type), 0);
    EXPECT_EQ(type, VI_POS_PUNKT);
    // A point group, and a buffer without points.
    ASSERT_TRUE(lesInn(f, p));
    EXPECT_EQ(Vi_NaermestePunkt(&f, 100, 100), 1);
}

TEST(Snapping, KeyTable)
{
    struct {
        bool ctrl, shiftCtrl, auto_;
        int16_t velger;
    } tabell[] = {
        {false, false, true, 1}, {true, false, true, 2}, {false, true, true, 0},
        {false, false, false, 0}, {true, false, false, 2}, {false, true, false, 1},
    };
    for (const auto& r : tabell)
        EXPECT_EQ(ViSnappVelger(r.ctrl, r.shiftCtrl, r.auto_), r.velger);
    const ViSnappmerke m = ViBeregnSnappmerke(1500, 3, true);
    EXPECT_DOUBLE_EQ(m.halv, 1.5);
    EXPECT_EQ(m.fyll, 0xFF0000u);
    EXPECT_EQ(ViBeregnSnappmerke(1500, 0, true).fyll, 0xFFDCFFu);
    EXPECT_DOUBLE_EQ(ViBeregnSnappmerke(1500, 0, false).halv, 1.0);
    EXPECT_EQ(ViBeregnSnappmerke(1500, 0, false).penn, 0xFF00FFu);
}

TEST_F(AktGruppeTest, SnapToVertexNodePreferenceAndMovedPointNeighbours)
{
    LC_FILADM* fil = a.Aapne("snapp.sos", ".KURVE 1:\n..OBJTYPE V\n..NØ\n" + AktNo(0, 0) + AktNo(1, 0) + AktNo(2, 0) +
                                              AktNo(50, 0) + AktNo(3, 0) + ".PUNKT 2:\n..OBJTYPE P\n..NØ\n" +
                                              std::string("30 500 ...KP 5\n") +
                                              ".KURVE 3:\n..OBJTYPE V\n..NØ\n" + AktNo(1, 20) + AktNo(4, 20) + AktNo(9, 20));
    ASSERT_TRUE(fil);
    LC_FILADM* bg = a.Aapne("snappbg.sos", ".PUNKT 1:\n..OBJTYPE P\n..NØH\n" + std::string("0 120 77\n"), true);
    ASSERT_TRUE(bg);
    LC_BGR bgg = a.Gruppe(bg, 1, true);
    ASSERT_TRUE(lesInn(a.Bg(), bgg));
    double bo = 0, bn = 0;
    a.Bg().LC_GetTK(1, &bo, &bn);
    EXPECT_NEAR(bo, 1.2, 1e-9);
    a.MerkTegnet();
    a.MerkTegnet(true);
    ViSnappTreff t;
    // The nearest vertex within the tolerance.
    EXPECT_EQ(Vi_SnappSok(nullptr, 0, 1.1, 0.1, 0.5, 1, 0, false, &t), 1);
    EXPECT_EQ(t.pnr, 2);
    // The node wins over a nearer plain vertex (without preference a node
    // replaces a best without node too).
    EXPECT_EQ(Vi_SnappSok(nullptr, 0, 5.1, 0.1, 0.5, 1, 0, false, &t), 1);
    EXPECT_EQ(t.kp, 5);
    EXPECT_NEAR(t.x, 5.0, 1e-9);
    // Nothing within.
    EXPECT_EQ(Vi_SnappSok(nullptr, 0, 20, 20, 0.5, 1, 0, false, &t), 0);
    // The background base and its height.
    EXPECT_EQ(Vi_SnappSok(nullptr, 0, 1.2, 0.1, 0.5, 2, 0, false, &t), 1);
    EXPECT_NEAR(t.hoyde, 0.77, 1e-9);
    // Moving point 4 of the line to (2.2, 0) with tolerance 1.5: points 3
    // and 2 lie within and are passed on the way down, point 1 is the first
    // outside; upward point 5 lies within: no target at all.
    LC_BGR k = a.Gruppe(fil, 1);
    EXPECT_EQ(Vi_SnappSok(&k, 4, 2.2, 0, 1.5, 1, 0, false, &t), 0);
    // Moving point 3 of the third line to (1.5, 20): point 2 lies outside,
    // so point 1 behind it is a target.
    LC_BGR k3 = a.Gruppe(fil, 3);
    EXPECT_EQ(Vi_SnappSok(&k3, 3, 1.5, 20, 1, 1, 0, false, &t), 1);
    EXPECT_EQ(t.pnr, 1);
    EXPECT_TRUE(t.bgr == k3);
    // Moving point 2 there instead: point 1 is its neighbour within, no target.
    EXPECT_EQ(Vi_SnappSok(&k3, 2, 1.5, 20, 1, 1, 0, false, &t), 0);
}

} // namespace
