// The program as the README runs it: Kovla on the sample data with the
// sample draw rules, on the offscreen platform. It must draw the map (the
// picture it writes for KOVLA_KARTBILDE holds the sample's colours where
// they belong), and end cleanly when asked to. A hang fails the test by its
// time limits. Once with the rules as shipped, once with rules that name a
// font no machine has.
//
// And the responsiveness that a user relies on: while a large base draws,
// the UI thread keeps handling its events and menus, and Escape ends the
// drawing within a second.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "KartRegelTegning.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "Process.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// Colours of sample/Eksempel.kom.
constexpr QRgb kSkog = qRgb(214, 232, 196);
constexpr QRgb kEuropaveg = qRgb(230, 80, 60);
constexpr QRgb kPunktsky = qRgb(90, 150, 70);
// The view settings' point-cloud file outline (0x00FFFF as a COLORREF).
constexpr QRgb kPunktskyOmriss = qRgb(255, 255, 0);

const char* const kEksempelfiler[] = {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"};

int telling(const std::string& tekst, const std::string& ord)
{
    int n = 0;
    for (size_t p = tekst.find(ord); p != std::string::npos; p = tekst.find(ord, p + 1))
        ++n;
    return n;
}

struct Roykprove {
    const char* navn;
    // The font line of the command file.
    const char* font;
};

void PrintTo(const Roykprove& p, std::ostream* ut)
{
    *ut << p.navn;
}

class RoykproveTest : public testing::TestWithParam<Roykprove> {};

TEST_P(RoykproveTest, EksempeletTegnesOgProgrammetAvsluttesRent)
{
    const Roykprove& p = GetParam();
    const fs::path mappe = NyMappe(std::string("roykprove-") + p.navn);
    std::vector<std::string> argumenter = {KOVLA_PROGRAM};
    for (const char* f : kEksempelfiler)
        argumenter.push_back(KopierEksempel(mappe, f).string());
    // The sample's command file with the font line of the case.
    std::string regler = LesFil(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom");
    const std::string arial = ".INKLUDER-FONT Arial 0";
    ASSERT_NE(regler.find(arial), std::string::npos);
    regler.replace(regler.find(arial), arial.size(), p.font);
    const fs::path kom = mappe / "Regler.kom";
    std::ofstream(kom, std::ios::binary) << regler;

    const fs::path data = mappe / "data";
    const fs::path kartbilde = mappe / "kart.png";
    // A temporary root of the run's own: the shared one keeps the folders of
    // earlier runs that died, some under a process number used again.
    const fs::path temp = mappe / "tmp";
    fs::create_directories(temp);
    plat::SpawnOptions valg;
    valg.extraEnv = {"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + temp.string(), "XDG_DATA_HOME=" + data.string(),
                     "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                     "ZS_REGISTRY_DIR=" + (mappe / "register").string(), "KOVLA_TEGNEREGLER=" + kom.string(),
                     "KOVLA_KARTBILDE=" + kartbilde.string()};
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    std::string feil;
    auto kovla = plat::Process::spawn(argumenter, valg, &feil);
    ASSERT_TRUE(kovla) << feil;

    // The first drawing of the map, within a minute.
    QImage bilde;
    for (int i = 0; i < 1200 && bilde.isNull() && kovla->running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists(kartbilde))
            bilde.load(QString::fromStdString(kartbilde.string()));
    }
    if (bilde.isNull()) {
        kovla->kill(SIGKILL);
        kovla->wait(10000);
        FAIL() << "no map drawn: " << LesFil(mappe / "feil.txt");
    }
    bilde = bilde.convertToFormat(QImage::Format_RGB32);
    bilde.save(QString::fromStdString((fs::current_path() / (std::string("kovla-") + p.navn + ".png")).string()));
    const int alle = bilde.width() * bilde.height();
    // The fjord fills the south, the forest the hills, the E18 runs along
    // the coast, the town's houses and the point cloud are there.
    EXPECT_GT(TellFarge(bilde, kSjo), alle / 20);
    EXPECT_GT(TellFarge(bilde, kSkog), alle / 50);
    EXPECT_GT(TellFarge(bilde, kEuropaveg), 300);
    EXPECT_GT(TellFarge(bilde, kBygning), 300);
    // The whole sample lies at a small scale, where the view settings show
    // a point cloud by its file's outline and its points only from 1:3000.
    EXPECT_GT(TellFarge(bilde, kPunktskyOmriss), 300);
    EXPECT_EQ(TellFarge(bilde, kPunktsky), 0);
    // North up: the forest of the hills, then the road, then the fjord.
    const auto midtrad = [&](QRgb farge) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < bilde.height(); ++y)
            for (int x = 0; x < bilde.width(); ++x)
                if ((bilde.pixel(x, y) | 0xFF000000u) == farge)
                    sum += y, ++n;
        return n ? sum / n : -1.0;
    };
    EXPECT_LT(midtrad(kSkog), midtrad(kEuropaveg));
    EXPECT_LT(midtrad(kEuropaveg), midtrad(kSjo));

    // Asked to end (the session's end), it closes its files and ends with 0.
    ASSERT_TRUE(kovla->kill(SIGTERM));
    const auto kode = kovla->wait(30000);
    if (!kode) {
        kovla->kill(SIGKILL);
        kovla->wait(10000);
        FAIL() << "no end after SIGTERM";
    }
    EXPECT_EQ(*kode, 0) << LesFil(mappe / "feil.txt");
    // The settings were written, the run's temporary folder is gone.
    const std::string register_ = LesFil(mappe / "register" / "user.reg");
    EXPECT_NE(register_.find("[Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Oppsett]"), std::string::npos);
    EXPECT_NE(register_.find("\"RvtrfDllFilnavn\"=sz:\"RVT2LAN1_64\""), std::string::npos);
    EXPECT_NE(register_.find("[Software\\Jorvang\\ZozoSkimra\\L\\MfcApp\\Workspace\\WindowPlacement]"),
              std::string::npos);
    const fs::path tempRot = temp / ("ZozoSkimra-" + std::to_string(::geteuid()));
    EXPECT_TRUE(fs::is_directory(tempRot));
    std::error_code ec;
    for (fs::directory_iterator it(tempRot, ec), slutt; !ec && it != slutt; it.increment(ec))
        EXPECT_NE(it->path().filename().string().rfind(std::to_string(kovla->pid()) + "-", 0), 0u);
    const std::string logg = LesFil(data / "ZozoSkimra" / "ZozoSkimra.LOG");
    for (const char* f : kEksempelfiler)
        EXPECT_NE(logg.find(std::string("Åpnet ") + (mappe / f).string()), std::string::npos) << f;
    // A face the machine lacks is one line in the log, never a box.
    EXPECT_EQ(telling(logg, "Fonten Finnesikkefont er ikke tilgjengelig"),
              std::string(p.font).find("Finnesikkefont") != std::string::npos ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Regler, RoykproveTest,
                         testing::Values(Roykprove{"SomLevert", ".INKLUDER-FONT Arial 0"},
                                         Roykprove{"ManglendeFont", ".INKLUDER-FONT Finnesikkefont 0"}),
                         [](const auto& i) { return std::string(i.param.navn); });

// A base large enough that drawing it takes seconds: rows of short lines.
fs::path skrivStorBase(const fs::path& mappe, int antall)
{
    const fs::path fil = mappe / "stor.sos";
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
          "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 10000 10000\n";
    for (int i = 0; i < antall; ++i) {
        const int n = (i / 300) * 3000, a = (i % 300) * 3000;
        ut << ".KURVE " << i + 1 << ":\n..OBJTYPE Veg\n..NØ\n"
           << n << ' ' << a << '\n' << n + 1000 << ' ' << a + 2000 << '\n' << n + 2500 << ' ' << a + 500 << '\n';
    }
    ut << ".SLUTT\n";
    return fil;
}

class TegnerTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        InstallerRegelTegning({});
        plat::qt::cancelShutdown();
    }
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(TegnerTest, GrensesnittetSvarerOgEscapeStopperTegningen)
{
    const fs::path mappe = NyMappe("stor-tegning");
    const fs::path stor = skrivStorBase(mappe, 60000);
    const fs::path kom = mappe / "Veg.kom";
    // Many wide, dashed strokes a group: every group takes its time.
    std::string regler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n.DEF-TEGNEREGEL Veg\n";
    for (int i = 0; i < 16; ++i)
        regler += "..TEGN-STREK\n...FARGE-RGB 200 " + std::to_string(i * 10) + " 0\n...STREK-BREDDE " +
                  std::to_string(1 + i % 4) + "\n...STREK-TYPE BDL 1.5 0.5 0.2 0.5\n";
    std::ofstream(kom, std::ios::binary) << regler;
    InstallerRegelTegning(UT_FraPath(kom));
    app = std::make_unique<CKovlaApp>();
    ASSERT_TRUE(app->InitInstance({u"/W"}));
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig(); }));
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(stor), false, true));

    // A drawing of the whole base.
    CKovlaView* view = app->View();
    cVisning alt = view->HentVisning();
    alt.ZoomTil(0, 0, 300 * 30, 200 * 30);
    view->SettVisning(alt, false);
    ASSERT_TRUE(SpinnTil([] {
        int32_t type = -1;
        return LJ_JobbKjorer() && LJ_HentJobbtype(&type) && type == LJ_TEGNING;
    }));

    // While it draws, the UI thread's timers fire on time and the menus'
    // states are read without waiting for the bases.
    QElapsedTimer klokke;
    klokke.start();
    bool fyrt = false;
    QTimer::singleShot(50, [&] { fyrt = true; });
    ASSERT_TRUE(SpinnTil([&] { return fyrt; }));
    EXPECT_LT(klokke.elapsed(), 1000);
    klokke.restart();
    app->Hovedvindu()->OppdaterKommandotilstander();
    EXPECT_LT(klokke.elapsed(), 500);
    ASSERT_TRUE(LJ_JobbKjorer()) << "the drawing ended too soon to tell";

    // The view's timer shows what the layers have drawn so far: the map
    // grows while the job runs.
    const auto vegpiksler = [&] {
        const QImage b = view->HentBilde().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const QRgb p = b.pixel(x, y);
                n += qRed(p) >= 190 && qGreen(p) <= 170 && qBlue(p) <= 40;
            }
        return n;
    };
    ASSERT_TRUE(SpinnTil([&] { return vegpiksler() > 50 || !LJ_JobbKjorer(); }));
    EXPECT_TRUE(LJ_JobbKjorer()) << "the map showed only when the drawing ended";

    // Escape ends it before its next group: within a second.
    klokke.restart();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_LT(klokke.elapsed(), 1000);
}

} // namespace
