// The height views: the graph's ranges, the painted profile (red, sand at a
// missing height), the section's crossings in order and its limit, the
// section tool, the window with its axis values, and a result that comes
// after the window was closed.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "HL_Status.h"
#include "Hoydevisning.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "Notify.h"
#include "Pekeverktoy.h"
#include "TegneTestHjelp.h"
#include "cAktGruppe.h"
#include "VisJobb.h"
#include "VisTestUi.h"
#include "dlgVisHoyde.h"

namespace fs = std::filesystem;

namespace {


// "N E H" of a point in metres (unit 0.01).
std::string hvNoh(double ost, double nord, double h)
{
    // The parameters come east first, but the text is written north first. llround matters because
    // 0.29 * 100 is slightly under 29 in a double and a plain cast would give 28. Example:
    // hvNoh(40, 30, 18.5) gives "3000 4000 1850".
    return std::to_string(std::llround(nord * 100)) + " " + std::to_string(std::llround(ost * 100)) + " " +
           std::to_string(std::llround(h * 100)) + "\n";
}

// Pixels near a colour (antialiased lines blend with the white).
enum class HvFarge { Rod, Sand, Blaa };
// Adds one to n for a pixel that passes the test of the colour asked for. White passes none of
// them, so an untouched background counts as 0.
int hvAntallFarge(const QImage& b, HvFarge f)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = b.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), bl = qBlue(p);
            switch (f) {
            // Absolute limits drop the faint edge of a line: pure red blended half with white is
            // 255, 128, 128, and 128 is not under 110.
            case HvFarge::Rod: n += r > 200 && g < 110 && bl < 110; break;
            // The demand for g - bl over 25 keeps greys and pinks out; the half-blended red above
            // has g - bl = 0 and is not taken for sand.
            case HvFarge::Sand: n += r > 230 && g > 150 && g < 215 && bl > 80 && bl < 185 && g - bl > 25; break;
            // Blue is judged by its lead over the other channels, so blended edges count too: 128,
            // 128, 255 leads by 127.
            case HvFarge::Blaa: n += bl - r > 60 && bl - g > 60; break;
            }
        }
    return n;
}

// Tests f before any events are run, so a condition that already holds returns at once. Nothing
// tells the caller that the five seconds ran out; the condition has to be checked again
// afterwards.
void hvVentPaa(const std::function<bool()>& f)
{
    QElapsedTimer t;
    t.start();
    while (!f() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Swaps process-wide state (notify hook, job queue, tool, current group) for the length of one
// test, so whatever SetUp installs must be undone in TearDown.
class HoydeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        HL_SettStatuslinjeKlar(true);
        // The hook captures this and must be put back before the fixture dies. Debug messages are
        // left out so that bokser.back() is the last message meant for the user.
        forrigeHook = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.emplace_back(r.text);
            return plat::NotifyAnswer::Ok;
        });
        // The jobs run at once, on this thread.
        ViSettJobbKo([](std::u16string_view, std::function<void()> f) { f(); });
        ViVerktoy().Init();
    }
    // The view and the tool are ended first, while the test's own job queue and hook are still
    // installed, and the events this leaves behind are run before those are taken away.
    void TearDown() override
    {
        AvsluttHoydeVisning();
        ViVerktoy().Velg(0);
        QCoreApplication::processEvents();
        ViSettJobbKo({});
        plat::setNotifyHook(forrigeHook);
        HL_SettStatuslinjeKlar(false);
        // The member a is destroyed after TearDown, so the process-wide current group has to let
        // go of its files here.
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    // grupper holds group text alone, with coordinates in hundredths as hvNoh writes them. The
    // returned file is needed just where a test picks out a group.
    LC_FILADM* aapne(const std::string& grupper)
    {
        LC_FILADM* f = a.Aapne("hoyde.sos", grupper);
        a.MerkTegnet();
        return f;
    }

    // Members are destroyed in reverse order, so a goes before ui.
    VisTestUi ui;
    plat::NotifyHook forrigeHook;
    std::vector<std::u16string> bokser;
    AktTestAdmin a;
};

TEST(Hoydegraf, Omraader)
{
    ViProfil flat;
    // Both steps are 3-4-5 triangles of 50 m, hence the length 100.
    flat.punkter = {{0, 0, 12.0}, {30, 40, 12.0}, {60, 80, 12.0}};
    const ViProfilGraf g = ViBeregnGraf(flat);
    ASSERT_TRUE(g.harHoyder);
    EXPECT_DOUBLE_EQ(g.lengde, 100);
    // A flat profile still gets an extent: 12 minus and plus 1 gives 11 to 13, and a hundredth of
    // that 2 is added at both ends, giving 10.98 and 13.02.
    EXPECT_DOUBLE_EQ(g.bunn, 10.98);
    EXPECT_DOUBLE_EQ(g.topp, 13.02);
    // Half a percent of the length on either side: 0.5 of 100.
    EXPECT_DOUBLE_EQ(g.venstre, -0.5);
    EXPECT_DOUBLE_EQ(g.hoyre, 100.5);

    ViProfil uten;
    uten.punkter = {{0, 0, kViIngenHoyde}, {1, 0, kViIngenHoyde}};
    EXPECT_FALSE(ViBeregnGraf(uten).harHoyder);

    ViProfil ettPunkt;
    ettPunkt.punkter = {{5, 5, 3.0}};
    // One point has no extent along the profile; the small length keeps the axis wider than zero.
    EXPECT_DOUBLE_EQ(ViBeregnGraf(ettPunkt).lengde, 0.0001);

    // A missing height does not count among the heights.
    ViProfil noen;
    noen.punkter = {{0, 0, 10}, {10, 0, kViIngenHoyde}, {20, 0, 20}};
    const ViProfilGraf n = ViBeregnGraf(noen);
    // min and max are the raw heights, without the margin that bunn and topp carry.
    EXPECT_DOUBLE_EQ(n.min, 10);
    EXPECT_DOUBLE_EQ(n.max, 20);
}

TEST(Hoydegraf, RodtOgSandVedManglendeHoyde)
{
    ViProfil p;
    // The gap at index 2 leaves one segment with heights on either side, 10 to 14 and 12 to 16.
    p.punkter = {{0, 0, 10}, {10, 0, 14}, {20, 0, kViIngenHoyde}, {30, 0, 12}, {40, 0, 16}};
    p.gjeldendePunkt = 4;
    // A new QImage has undefined pixels, so the counts rely on ViTegnRutenett filling the
    // background before the profile is drawn over it.
    QImage b(400, 200, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter m(&b);
        ViTegnRutenett(m, 400, 200);
        ViTegnProfil(m, 400, 200, p, ViBeregnGraf(p));
    }
    EXPECT_GT(hvAntallFarge(b, HvFarge::Rod), 30); // red segments and the current point
    EXPECT_GT(hvAntallFarge(b, HvFarge::Sand), 20); // sand beside the missing height
    // Without any height: only the grid.
    ViProfil uten;
    uten.punkter = {{0, 0, kViIngenHoyde}, {10, 0, kViIngenHoyde}};
    QImage c(400, 200, QImage::Format_RGB32);
    {
        QPainter m(&c);
        ViTegnRutenett(m, 400, 200);
        ViTegnProfil(m, 400, 200, uten, ViBeregnGraf(uten));
    }
    // Exactly 0 also proves that the grid itself holds no red or sand, so the counts in the first
    // picture come from the profile.
    EXPECT_EQ(hvAntallFarge(c, HvFarge::Rod), 0);
    EXPECT_EQ(hvAntallFarge(c, HvFarge::Sand), 0);
}

TEST_F(HoydeTest, SnittetsKryssingerIRekkefolge)
{
    // Three lines across the section, written far side first.
    std::string g;
    int snr = 1;
    // Each line runs north at east e and climbs from e to e + 10, so halfway, at north 50, its
    // height is e + 5.
    for (const double e : {30.0, 10.0, 20.0}) {
        g += ".KURVE " + std::to_string(snr++) + ":\n..OBJTYPE K\n..NØH\n" + hvNoh(e, 0, e) + hvNoh(e, 100, e + 10);
    }
    g += ".KURVE 9:\n..OBJTYPE K\n..NØ\n" + AktNo(100, 0) + AktNo(100, 100);
    aapne(g);
    // The first list holds the easts and the second the norths: a section from (0, 50) to (40,
    // 50), which stops short of the height-less line at east 100.
    const ViSnittSvar s = ViBeregnHoydesnitt({0, 40}, {50, 50}, {});
    ASSERT_EQ(s.profil->punkter.size(), 3u);
    EXPECT_TRUE(s.harHoyder);
    EXPECT_FALSE(s.forMange);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.profil->punkter[i].ost, 10.0 * (i + 1), 1e-9);
        EXPECT_NEAR(s.profil->punkter[i].nord, 50, 1e-9);
        EXPECT_NEAR(s.profil->punkter[i].hoyde, 10.0 * (i + 1) + 5, 1e-6);
    }
    // A second segment that crosses nothing adds nothing; a third meets
    // the height-less line.
    const ViSnittSvar t = ViBeregnHoydesnitt({0, 40, 40, 120}, {50, 50, 90, 90}, {});
    // The corners are (0, 50), (40, 50), (40, 90) and (120, 90). The middle leg lies at east 40,
    // where no line runs; the last one meets east 100 at north 90.
    ASSERT_EQ(t.profil->punkter.size(), 4u);
    EXPECT_NEAR(t.profil->punkter[3].ost, 100, 1e-9);
    // Compared exactly, since kViIngenHoyde is a marker and not a computed height.
    EXPECT_EQ(t.profil->punkter[3].hoyde, kViIngenHoyde);
    // The other way along: nearest the start first again.
    const ViSnittSvar r = ViBeregnHoydesnitt({40, 0}, {50, 50}, {});
    ASSERT_EQ(r.profil->punkter.size(), 3u);
    EXPECT_NEAR(r.profil->punkter[0].ost, 30, 1e-9);
    EXPECT_NEAR(r.profil->punkter[2].ost, 10, 1e-9);

    // The limit: the computation stops and shows nothing.
    const ViSnittSvar u = ViBeregnHoydesnitt({0, 40}, {50, 50}, {}, 2);
    // Three crossings against a limit of 2. The profile object still exists and is empty, so it
    // can be read without a null check.
    EXPECT_TRUE(u.forMange);
    EXPECT_TRUE(u.profil->punkter.empty());
}

TEST_F(HoydeTest, SnittverktoyetGirVinduOgMeldinger)
{
    aapne(".KURVE 1:\n..OBJTYPE K\n..NØH\n" + hvNoh(10, 0, 5) + hvNoh(10, 100, 15) +
          ".KURVE 2:\n..OBJTYPE K\n..NØ\n" + AktNo(50, 0) + AktNo(50, 100));
    ViKommandoHoydeSnitt();
    EXPECT_EQ(ViVerktoy().Aktuelt(), 25);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Pek på startpunkt for høydesnitt.");
    ViVerktoy().Mus(VI_MUS_FLYTT, 0, 50, 0);
    ViVerktoy().Mus(VI_VENSTRE_NED, 0, 50, 0);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Gi neste punkt. (2/20), [Shift]+[V_MUS] = beregn.");
    ViVerktoy().Mus(VI_MUS_FLYTT, 20, 50, 0);
    ViVerktoy().Mus(VI_VENSTRE_NED, 20, 50, 0);
    ViVerktoy().Mus(VI_MUS_FLYTT, 25, 55, 0);
    // With Shift the click ends the section. The last leg lies east of 20 and crosses neither
    // line, so the one crossing is at east 10.
    ViVerktoy().Mus(VI_VENSTRE_NED, 25, 55, VI_TAST_SHIFT);
    ASSERT_NE(ViHoydevindu(), nullptr);
    auto* d = static_cast<dlgVisHoyde*>(ViHoydevindu());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Høyde - snitt"));
    // The profile can be read straight away because SetUp lets jobs run inside the call that
    // queues them.
    const auto p = HoydeVisning().Profil();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->punkter.size(), 1u);
    // Halfway up a line that climbs from 5 to 15.
    EXPECT_NEAR(p->punkter[0].hoyde, 10, 1e-6);
    // The tool stays for the next section; one that crosses only the
    // height-less line says so.
    EXPECT_EQ(ViVerktoy().Aktuelt(), 25);
    // From east 40 to 60 the section meets just the line at east 50, which has no heights.
    for (const double e : {40.0, 60.0}) {
        ViVerktoy().Mus(VI_MUS_FLYTT, e, 50, 0);
        ViVerktoy().Mus(VI_VENSTRE_NED, e, 50, 0);
    }
    ViVerktoy().Mus(VI_VENSTRE_NED, 60, 50, VI_TAST_SHIFT);
    ASSERT_FALSE(bokser.empty());
    EXPECT_EQ(bokser.back(), u"Gruppene har ikke høyder.");
    // East 200 to 300 lies beyond both lines, which gives a different message from crossings
    // without heights.
    for (const double e : {200.0, 300.0}) {
        ViVerktoy().Mus(VI_MUS_FLYTT, e, 50, 0);
        ViVerktoy().Mus(VI_VENSTRE_NED, e, 50, 0);
    }
    ViVerktoy().Mus(VI_VENSTRE_NED, 300, 50, VI_TAST_SHIFT);
    EXPECT_EQ(bokser.back(), u"Ingen skjæringspunkter beregnet.");
    // The command again ends the section and the tool.
    ViKommandoHoydeSnitt();
    EXPECT_EQ(HoydeVisning().Modus(), ViHoydemodus::Ingen);
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
    // Events are run before the window is looked up, so that a close that finishes in the event
    // loop is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(ViHoydevindu(), nullptr);
}

TEST_F(HoydeTest, ProfilvinduetMedAkseverdier)
{
    // The group changes between ..NØH and ..NØ, which leaves its third point without a height.
    // Neighbouring points are 50 m apart, so five steps make 250 m.
    LC_FILADM* f = aapne(".KURVE 1:\n..OBJTYPE K\n..NØH\n" + hvNoh(0, 0, 12) + hvNoh(40, 30, 18.5) + "..NØ\n" +
                         AktNo(80, 60) + "..NØH\n" + hvNoh(120, 90, 15) + hvNoh(160, 120, 21) + hvNoh(200, 150, 14));
    const LC_BGR g = a.Gruppe(f, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 4));
    ViKommandoHoydeProfil();
    ASSERT_NE(ViHoydevindu(), nullptr);
    auto* d = static_cast<dlgVisHoyde*>(ViHoydevindu());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Høyde - profil"));
    // The axis texts are filled in after the window opens; waiting for one of them makes the
    // checks below independent of that delay.
    hvVentPaa([d] { return !d->Topp()->text().isEmpty(); });
    const auto p = HoydeVisning().Profil();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->punkter.size(), 6u);
    EXPECT_EQ(p->punkter[2].hoyde, kViIngenHoyde);
    EXPECT_EQ(p->gjeldendePunkt, 4);
    // 12 to 21 widened by a hundredth of 9 either way; 250 m along.
    EXPECT_EQ(d->Topp()->text(), QStringLiteral("21.1 "));
    // 12 - 0.09 = 11.91 and 21 + 0.09 = 21.09, shown with one decimal. The blank at the end is
    // part of the text.
    EXPECT_EQ(d->Bunn()->text(), QStringLiteral("11.9 "));
    // 250 m plus half a percent, 1.25 m, at both ends.
    EXPECT_EQ(d->Lengde()->text(), QStringLiteral("252.5 "));
    EXPECT_FALSE(d->VriAkse()->isVisible());
    const QImage bilde = d->Flate()->grab().toImage();
    EXPECT_GT(hvAntallFarge(bilde, HvFarge::Rod), 20);
    EXPECT_GT(hvAntallFarge(bilde, HvFarge::Sand), 5);
    // The picture is written just when the variable names a folder; the outcome of the test does
    // not depend on it.
    if (const char* mappe = std::getenv("ZS_SKJERMBILDER"))
        d->grab().save(QString::fromUtf8(mappe) + QStringLiteral("/s4i39-hoydeprofil.png"));
    // The command again ends it.
    ViKommandoHoydeProfil();
    EXPECT_EQ(HoydeVisning().Modus(), ViHoydemodus::Ingen);
    EXPECT_FALSE(HoydeVisning().Profil());
}

// A job that hands over after the window was closed: dropped, nothing
// painted, no crash.
TEST_F(HoydeTest, LukkingMensJobbenGaar)
{
    aapne(".KURVE 1:\n..OBJTYPE K\n..NØH\n" + hvNoh(0, 0, 1) + hvNoh(10, 0, 2));
    HoydeVisning().SettModus(ViHoydemodus::Profil);
    ViAapneHoydevindu();
    auto* d = static_cast<dlgVisHoyde*>(ViHoydevindu());
    ASSERT_NE(d, nullptr);
    // These locals are shared with the thread by reference, so the thread has to be joined before
    // the test body ends.
    std::atomic<bool> lukket{false}, ferdig{false};
    // Starts as true so that the check at the end fails unless Publiser really ran and refused.
    std::atomic<bool> publisert{true};
    const uint64_t nr = HoydeVisning().NyJobb();
    std::thread jobb([&] {
        cHoydevisning& v = HoydeVisning();
        // Closing the window must stop this job number; otherwise the loop goes on and the join
        // below never returns.
        while (!v.ErStoppet(nr))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A second gate: the result is handed over after the main thread has seen the window gone,
        // not merely after the stop.
        while (!lukket)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto p = std::make_shared<ViProfil>();
        p->punkter = {{0, 0, 1}, {1, 1, 2}};
        publisert = v.Publiser(nr, std::move(p));
        ferdig = true;
    });
    d->close();
    // d must not be used from here on.
    hvVentPaa([] { return ViHoydevindu() == nullptr; });
    lukket = true;
    // Events keep running while the thread finishes, so the hand-over meets a live event loop as
    // it would in the program.
    hvVentPaa([&] { return ferdig.load(); });
    jobb.join();
    EXPECT_FALSE(publisert);
    EXPECT_FALSE(HoydeVisning().Profil());
    EXPECT_EQ(HoydeVisning().Modus(), ViHoydemodus::Ingen);
    QCoreApplication::processEvents();
}

TEST_F(HoydeTest, SidevisningOgVriAkse)
{
    aapne(".KURVE 1:\n..OBJTYPE K\n..NØH\n" + hvNoh(0, 0, 10) + hvNoh(100, 50, 20) + ".PUNKT 2:\n..OBJTYPE P\n..NØH\n" +
          hvNoh(50, 25, 30));
    // Smallest east and north, then largest east and north.
    std::array<double, 4> vindu{-10, -10, 110, 60};
    const ViSideomraade o = ViBeregnSideomraade(vindu, {});
    ASSERT_TRUE(o.harHoyder);
    // The heights 10 to 30 are widened by a hundredth of 20, and the axis below by a hundredth of
    // the window's 120 m of east.
    EXPECT_NEAR(o.minH, 10 - 0.2, 1e-9);
    EXPECT_NEAR(o.maxH, 30 + 0.2, 1e-9);
    EXPECT_NEAR(o.minA, -10 - 1.2, 1e-9);
    QImage b(300, 120, QImage::Format_ARGB32_Premultiplied);
    int publisert = 0;
    ViTegnSidevisning(b, 1, o, vindu, {}, [&](const QImage&) { ++publisert; });
    EXPECT_EQ(publisert, 1);
    EXPECT_GT(hvAntallFarge(b, HvFarge::Blaa), 5);
    // Stopped at once: nothing handed over.
    publisert = 0;
    // The stop function answers true from its first call, and the counter was reset so that the
    // earlier picture does not count.
    ViTegnSidevisning(b, 1, o, vindu, [] { return true; }, [&](const QImage&) { ++publisert; });
    EXPECT_EQ(publisert, 0);
}

// The sample map: its terrain points (point heights) and contours (group
// heights) give the side view its heights, and it draws them.
TEST_F(HoydeTest, SidevisningAvEksempelet)
{
    // Opening builds an index and closing deletes it, so the test works on a copy and leaves the
    // sample folder alone.
    const fs::path kopi = TestMappe() / "eksempel-oslo.sos";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Oslo.sos", kopi, fs::copy_options::overwrite_existing);
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    ASSERT_TRUE(a.Fg().LC_OpenSos(kopi.u16string(), LC_IDX_BYGG, 0, &fil, &status));
    a.MerkTegnet();
    const std::array<double, 4> vindu{596000, 6649000, 598400, 6650500};
    const ViSideomraade o = ViBeregnSideomraade(vindu, {});
    ASSERT_TRUE(o.harHoyder);
    // Loose limits: they show that both low and high ground was found without tying the test to
    // exact heights in the map.
    EXPECT_LT(o.minH, 10);
    EXPECT_GT(o.maxH, 60);
    QImage b(400, 160, QImage::Format_ARGB32_Premultiplied);
    int publisert = 0;
    ViTegnSidevisning(b, 1, o, vindu, {}, [&](const QImage&) { ++publisert; });
    // At least one, where the small file above gives exactly one: a larger drawing may hand over
    // pictures along the way.
    EXPECT_GE(publisert, 1);
    EXPECT_GT(hvAntallFarge(b, HvFarge::Blaa), 100);
    a.Fg().LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
}

} // namespace
