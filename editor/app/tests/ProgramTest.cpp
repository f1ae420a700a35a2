// The whole program: start with a file on the command line, the frame, the
// child frame and the view; commands by name; the status bar; the exit. And
// the program Kovla itself as a child process on the offscreen platform.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <QtCore/QTimer>

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMdiArea>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaFrame.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CRasterFormat.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "CZozoObjDef.h"
#include "GruppeFilter.h"
#include "HL_Logg.h"
#include "Innstillinger.h"
#include "HL_Status.h"
#include "Kommandoregister.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaOppsettKommandoer.h"
#include "KovlaUi.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "dlgOmKovla.h"
#include "Process.h"
#include "VinduTestHjelp.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utvalg.h"
#include "VinduTestHjelp.h"
#include "Window.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

class ProgramTest : public testing::Test {
protected:
    void SetUp() override { mappe = NyMappe("program"); }
    void TearDown() override { AvsluttProgram(app); }

    // Starts with the arguments and waits until the first drawing is shown.
    void start(const std::vector<std::u16string>& arg, int filer)
    {
        ASSERT_TRUE(StartProgram(app, arg, filer));
    }

    bool kommando(std::u16string_view navn)
    {
        const uint32_t id = FinnKommandoId(HentKommandoregister(), navn);
        if (id == 0)
            return false;
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, id, 0);
        return SpinnTil([] { return LJ_Ledig(); });
    }

    // Closes the main window and says OK in the exit dialog (in its own
    // loop, by a timer); whether it asked.
    bool lukkMedOk()
    {
        bool spurt = false;
        QTimer svar;
        QObject::connect(&svar, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                d && d->windowTitle() == QStringLiteral("ZOZO-Skimra")) {
                spurt = true;
                d->accept();
            }
        });
        svar.start(20);
        CMainFrame* frame = app->Hovedvindu();
        frame->close();
        const bool lukket = SpinnTil([&] { return !frame->isVisible(); });
        EXPECT_TRUE(lukket);
        return spurt && lukket;
    }

    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(ProgramTest, StarterMedFilOgAvslutter)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({u"/W", UT_FraPath(oslo)}, 1);
    CMainFrame* frame = app->Hovedvindu();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("ZOZO-Skimra")));
    // One child frame round the view.
    auto* mdi = qobject_cast<QMdiArea*>(frame->centralWidget());
    ASSERT_NE(mdi, nullptr);
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_EQ(mdi->subWindowList().front(), frame->Barnevindu());
    EXPECT_EQ(frame->Barnevindu()->widget(), app->View());
    EXPECT_EQ(HentKartvinduHandle(), static_cast<VinduId>(app->View()->Handle()));
    // The view's drawing surface is the one the layers lend.
    EXPECT_EQ(app->Dokument()->LagAdmin().Skjermflate(), &app->View()->Skjermflate());
    // Zoomed to the whole file, the roads drawn.
    const cVisning v = app->View()->HentVisning();
    EXPECT_NEAR(v.SentrumOst(), 597200, 1);
    EXPECT_NEAR(v.SentrumNord(), 6649750, 1);
    EXPECT_GT(TellFarge(app->View()->HentBilde(), kLinje), 100);
    app->View()->HentBilde().save(QString::fromStdString((TestMappe() / "oslo.png").string()));
    frame->grab().save(QString::fromStdString((TestMappe() / "kovla.png").string()));
    // The raster writers of GDAL's drivers are known from the start.
    EXPECT_TRUE(g_rasterFormats.contains(u"GTiff"));
    EXPECT_TRUE(g_rasterFormats.contains(u"PNG"));

    // Closing the frame asks in the exit dialog (the test says OK), closes
    // the files and ends.
    EXPECT_TRUE(lukkMedOk());
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0);
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_TRUE(g_rasterFormats.empty()) << "freed at the exit";
    EXPECT_EQ(app->ExitInstance(), 0);
    // The log of the run is merged into the main log.
    std::u16string katalog;
    ASSERT_TRUE(HL_HentLoggKatalog(katalog));
    const std::string logg = LesFil(UT_TilPath(katalog) / "ZozoSkimra.LOG");
    EXPECT_NE(logg.find("Åpnet " + oslo.string()), std::string::npos);
    EXPECT_NE(logg.find("Kommandolinje: \"" + oslo.string() + "\""), std::string::npos);
}

// Work the program posted to its window that runs only after the program
// has ended (as the next test's event loop runs it) finds no program and
// does nothing.
TEST_F(ProgramTest, PostetArbeidEtterAvslutningGjorIngenting)
{
    start({u"/W", UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
    AvsluttProgram(app);
    AktGruppe().Blink(0, 0);
    OppdaterPaskoKnapp();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(KovlaAppHvisFinnes(), nullptr);
}

// A selection made in one run is not active in the next: the new run's
// groups count, and its settings show the filter off as it is.
TEST_F(ProgramTest, UtvalgetFolgerIkkeMedTilNesteKjoring)
{
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    SlaPaUtvalgFilter();
    ASSERT_TRUE(SpinnTil([] { return HentOppsett() && HentOppsett()->UtvalgFilterPaa == 1; }));
    AvsluttProgram(app);

    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    EXPECT_EQ(UtvalgAktivt(), 0);
    ASSERT_NE(HentOppsett(), nullptr);
    EXPECT_EQ(HentOppsett()->UtvalgFilterPaa, 0);
    int32_t totalt = 0, gyldige = 0;
    AntallGrupper(&totalt, &gyldige);
    EXPECT_EQ(totalt, 2);
    EXPECT_EQ(gyldige, 2);
}

TEST_F(ProgramTest, KommandoerEtterNavn)
{
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    CKovlaView* view = app->View();
    const double mpp = view->HentVisning().MeterPerPiksel();

    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), mpp / 2);
    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), mpp / 4);
    ASSERT_TRUE(kommando(u"Tegn/Forrige"));
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), mpp / 2);
    ASSERT_TRUE(kommando(u"Tegn/Neste"));
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), mpp / 4);
    ASSERT_TRUE(kommando(u"Tegn/Minus"));
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), mpp / 2);
    const double ost = view->HentVisning().SentrumOst();
    ASSERT_TRUE(kommando(u"Tegn/PanHøyre"));
    EXPECT_GT(view->HentVisning().SentrumOst(), ost);
    // The whole base in the window as it is now.
    cVisning alt = view->HentVisning();
    alt.ZoomTil(0, 0, 1000, 1000);
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), alt.MeterPerPiksel());
    EXPECT_DOUBLE_EQ(view->HentVisning().SentrumOst(), 500);
    // The view's drawing follows the window.
    ASSERT_TRUE(SpinnTil([&] { return TellFarge(view->HentBilde(), kLinje) > 100; }));
    // The view was told the commands started.
    EXPECT_TRUE(view->KommandoStartet());

    // A command of a part that is not built says so (while one is left).
    for (const auto& [id, post] : HentKommandoregister()) {
        if (post.funk || post.navn.empty())
            continue;
        ASSERT_TRUE(kommando(post.navn));
        EXPECT_NE(app->Hovedvindu()->Statustekst(2).indexOf(
                      QStringLiteral("\"%1\" er ikke med").arg(QString::fromStdU16String(post.navn))),
                  -1);
        break;
    }

    // The menus carry the registry's commands, each with a caption to read.
    QAction* pluss = app->Hovedvindu()->Handling(32853);
    ASSERT_NE(pluss, nullptr);
    EXPECT_EQ(pluss->text(), QStringLiteral("Zoom inn"));
    EXPECT_EQ(app->Hovedvindu()->Handling(32773)->text(), QStringLiteral("Åpne datafiler..."));
    app->Hovedvindu()->OppdaterKommandotilstander();
    EXPECT_TRUE(pluss->isEnabled());

    // "Fil/Utelat" closes files; with none open, the zoom commands are off.
    app->Dokument()->StengAlleFiler(true);
    app->Hovedvindu()->OppdaterKommandotilstander();
    EXPECT_FALSE(pluss->isEnabled());
    EXPECT_NE(KommandoTilgjengelig(32853, false, false), KT_OK);
}

TEST_F(ProgramTest, BarnevinduetLukkesIkke)
{
    start({}, 0);
    CKovlaFrame* barn = app->Hovedvindu()->Barnevindu();
    barn->close();
    // The close became Fil/Utelat, which finds no files.
    ASSERT_TRUE(SpinnTil([&] { return HentSisteKommando() == 32782 && !LJ_JobbKjorer(); }));
    ASSERT_TRUE(SpinnTil([&] { return app->Hovedvindu()->Statustekst(2) == QStringLiteral("Ingen filer er åpne."); }));
    EXPECT_TRUE(barn->isVisible());
    // Without data the start picture is shown.
    EXPECT_GT(TellFarge(app->View()->HentBilde(), qRgb(0xA0, 0xA0, 0xA0)), 100);
}

TEST_F(ProgramTest, StatuslinjeOgSporsmaal)
{
    start({}, 0);
    CMainFrame* frame = app->Hovedvindu();
    const auto h = frame->Handle();
    // Texts from another thread reach the panes.
    std::thread traad([] { HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, u"Fra tråden", 3); });
    const bool kom = SpinnTil([&] { return frame->Statustekst(3) == QStringLiteral("Fra tråden"); });
    traad.join();
    ASSERT_TRUE(kom);

    // A position of 0 or less while no bar is shown is ignored; 150 shows 100.
    pq::sendMessage(h, kmsg::SettMeldingstekst, kmsg::FremdriftPosisjon, 0);
    EXPECT_FALSE(frame->FremdriftVises());
    pq::sendMessage(h, kmsg::SettMeldingstekst, kmsg::FremdriftPosisjon, 150);
    EXPECT_TRUE(frame->FremdriftVises());
    EXPECT_EQ(frame->Fremdrift(), 100);
    pq::sendMessage(h, kmsg::SettMeldingstekst, kmsg::FremdriftOmraade, -1);
    EXPECT_FALSE(frame->FremdriftVises());

    // The start picture's questions.
    int16_t data = 7;
    pq::sendMessage(h, pq::msg::App + 806, 0, reinterpret_cast<intptr_t>(&data));
    EXPECT_EQ(data, 0);
    std::u16string versjon;
    pq::sendMessage(h, pq::msg::App + 808, 0, reinterpret_cast<intptr_t>(&versjon));
    EXPECT_EQ(versjon.rfind(u"Versjon ", 0), 0u);
    pq::sendMessage(h, pq::msg::App + 806, 0, 0); // no pointer: nothing

    // Menus off: toolbar commands off.
    pq::sendMessage(h, kmsg::WM_USER + 48, 0, 0);
    EXPECT_FALSE(frame->MenyerPaa());
    EXPECT_FALSE(frame->Handling(32773)->isEnabled());
    pq::sendMessage(h, kmsg::WM_USER + 48, 1, 0);
    EXPECT_TRUE(frame->Handling(32773)->isEnabled());
}

TEST_F(ProgramTest, AvsluttUtenAaSporre)
{
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);
    CMainFrame* frame = app->Hovedvindu();
    pq::postMessage(frame->Handle(), kmsg::WM_USER + 12, 0, 0);
    ASSERT_TRUE(SpinnTil([&] { return !frame->isVisible(); }));
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0);
}

// A job that still asks the UI thread (a status text, without a limit) when
// the program ends: the end waits for the job, the job gets no answer, and
// neither waits for ever.
TEST_F(ProgramTest, JobbSomSporVinduetHolderIkkeAvslutningen)
{
    start({}, 0);
    std::atomic<bool> avbrutt{false}, svart{false};
    StartLangJobb(u"Spør vinduet", LJ_TEGNING, kIngenVindu, std::function<void()>([&] {
                      // The end aborts the job first; it asks after that.
                      const auto grense = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                      while (!LJ_AktivJobbAvbrutt() && std::chrono::steady_clock::now() < grense)
                          std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      avbrutt = LJ_AktivJobbAvbrutt();
                      HentKovlaUi().SendMelding(HentHovedvinduHandle(), kmsg::SettMeldingstekst, kmsg::StatusFelt,
                                                2, 0);
                      svart = true;
                  }),
                  0);
    ASSERT_TRUE(SpinnTil([] { return LJ_JobbKjorer(); }));
    app->ExitInstance();
    EXPECT_TRUE(avbrutt);
    EXPECT_TRUE(svart);
    EXPECT_FALSE(LJ_ArbeiderKjorer());
}

// A job still running at the end keeps the object definitions its base was
// given until it has ended: the end stops the worker before it lets them go.
TEST_F(ProgramTest, JobbBrukerObjektdefinisjoneneTilAvslutningenHarVentet)
{
    start({}, 0);
    std::atomic<bool> avbrutt{false}, sammeKatalog{false}, lest{false};
    StartLangJobb(u"Bruker objektdefinisjonene", LJ_VANLIG, kIngenVindu, std::function<void()>([&] {
                      const std::unique_ptr<CTirbo> base = LagNyBase();
                      const CZozoObjDef* def = base->LC_GetObjDef();
                      // Held until the end aborts it; it reads the catalogue after that.
                      const auto grense = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                      while (!LJ_AktivJobbAvbrutt() && std::chrono::steady_clock::now() < grense)
                          std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      avbrutt = LJ_AktivJobbAvbrutt();
                      sammeKatalog = def && LagNyBase()->LC_GetObjDef() == def;
                      std::u16string format;
                      lest = def && !def->FinnFormatering(u"..OBJTYPE", format) && def->GetFormatering().empty();
                  }),
                  0);
    ASSERT_TRUE(SpinnTil([] { return LJ_JobbKjorer(); }));
    app->ExitInstance();
    EXPECT_TRUE(avbrutt);
    EXPECT_TRUE(sammeKatalog) << "the catalogue left the bases while the job ran";
    EXPECT_TRUE(lest);
    EXPECT_FALSE(LJ_ArbeiderKjorer());
}

// Hjelp/OmKovla lists the map-sheet, quality-control and model-server
// versions among the libraries.
TEST_F(ProgramTest, OmKovlaViserBibliotekversjonene)
{
    start({}, 0);
    QStringList linjer;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<dlgAboutKovla*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        for (int i = 0; i < d->Bibliotek()->count(); ++i)
            linjer << d->Bibliotek()->item(i)->text();
        if (const char* bilder = std::getenv("KOVLA_SKJERMBILDER"))
            d->grab().save(QString::fromStdString((fs::path(bilder) / "OmKovla.png").string()));
        d->accept();
    });
    svar.start(20);
    ASSERT_TRUE(kommando(u"Hjelp/OmKovla"));
    svar.stop();
    ASSERT_FALSE(linjer.isEmpty());
    // The geoid file is named only where it is: the build's program folder
    // has none (the log says so), so the line after the transformation
    // library's own is the map-sheet library's.
    ASSERT_FALSE(fs::exists(fs::path(ZS_BINDIR) / "RVTRANS" / "HREF2018B_NN2000_EUREF89.bin"));
    EXPECT_FALSE(linjer.join(QStringLiteral("\n")).contains(QStringLiteral("Geoidefil"))) << linjer.join(QStringLiteral("\n")).toStdString();
    int rvtrans = -1;
    for (int i = 0; i < linjer.size(); ++i)
        if (linjer[i].startsWith(QStringLiteral("RVTRANS versjon")))
            rvtrans = i;
    ASSERT_GE(rvtrans, 0);
    const int geoide = rvtrans + 1;
    ASSERT_GT(linjer.size(), geoide + 3);
    EXPECT_EQ(linjer[geoide + 1], QStringLiteral("Hjørnekoordinat-beregning versjon 2.1"));
    EXPECT_EQ(linjer[geoide + 2], QStringLiteral("ZOZO-Pruvik versjon 4.6C"));
    EXPECT_TRUE(linjer[geoide + 3].startsWith(QStringLiteral("Molvin Map Server v. "))) << linjer[geoide + 3].toStdString();
}

// Macro files on the command line run one after another; the argument's
// blanks and commas stay in the name.
TEST_F(ProgramTest, MakrofilerPaaKommandolinjen)
{
    const fs::path a = mappe / "mine makroer, a.mko";
    const fs::path b = mappe / "b.MKO";
    {
        std::ofstream(a, std::ios::binary) << "KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\nSKRIV Makro A kjørte\r\n";
        std::ofstream(b, std::ios::binary) << "UTFØR\r\nSKRIV Makro B kjørte\r\n";
    }
    start({u"/W", UT_FraPath(a), UT_FraPath(b)}, 0);
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer(); }));
    VentPaaMakro(false);
    EXPECT_TRUE(bokser.Bokser().empty());
    app->ExitInstance();
    std::u16string katalog;
    ASSERT_TRUE(HL_HentLoggKatalog(katalog));
    const std::string logg = LesFil(UT_TilPath(katalog) / "ZozoSkimra.LOG");
    const size_t na = logg.find("Makro A kjørte"), nb = logg.find("Makro B kjørte");
    ASSERT_NE(na, std::string::npos);
    ASSERT_NE(nb, std::string::npos);
    EXPECT_LT(na, nb);
    EXPECT_NE(logg.find("Startet makro: \"" + a.string() + "\""), std::string::npos);
}

// A macro file of the command line that does not open stops them all, with
// the message that names it; the program's end is left to the hook (none
// here).
TEST_F(ProgramTest, MakrofilSomManglerPaaKommandolinjen)
{
    const fs::path a = mappe / "a.mko";
    const fs::path borte = mappe / "borte.mko";
    std::ofstream(a, std::ios::binary) << "UTFØR\r\nSKRIV Makro foran den borte kjørte\r\n";
    start({UT_FraPath(a), UT_FraPath(borte)}, 0);
    const std::vector<std::u16string> tekster = bokser.Tekster();
    ASSERT_EQ(tekster.size(), 1u) << bokser.Liste();
    EXPECT_EQ(tekster[0].find(u"KOVLA kommandolinje - Klarer ikke å åpne makro-fil:\n"), 0u) << bokser.Liste();
    EXPECT_NE(tekster[0].find(UT_FraPath(borte)), std::u16string::npos) << bokser.Liste();
    EXPECT_FALSE(MakroKjorer());
    app->ExitInstance();
    std::u16string katalog;
    ASSERT_TRUE(HL_HentLoggKatalog(katalog));
    EXPECT_EQ(LesFil(UT_TilPath(katalog) / "ZozoSkimra.LOG").find("Makro foran den borte kjørte"), std::string::npos);
}

// "Rens ZOZO-filer" at the exit: the closed foreground file loses the text
// a deletion blanked out, and its index goes with it.
TEST_F(ProgramTest, AvslutningMedRensRenserFilene)
{
    const fs::path fil = SkrivKvadratfil(mappe);
    const std::string for_ = LesFil(fil);
    start({UT_FraPath(fil)}, 1);
    HentOppsett()->Rens = 1;
    HentOppsett()->SlettIndeks = 0;
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = nullptr;
        t.LC_InitNextFil(&f);
        ASSERT_TRUE(t.LC_NextFil(&f, false));
        const LC_BGR punkt{f, 2};
        ASSERT_GE(t.LC_RxGr(&punkt, LC_LES_ZOZO, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(t.LC_DelGr());
    }
    EXPECT_TRUE(lukkMedOk());
    const std::string etter = LesFil(fil);
    EXPECT_EQ(etter, for_.substr(0, for_.find(".PUNKT 2:")) + ".SLUTT\r\n");
    // The settings record is not changed by the dialog.
    EXPECT_EQ(HentOppsett()->Rens, 1);
}

// The program itself: started with a file, it opens it (its index appears
// beside it) and draws it, and the end of the session, once the opening has
// ended, ends it cleanly with 0.
TEST(Program, StarterOgAvsluttesRent)
{
    const fs::path mappe = NyMappe("kovla");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path data = mappe / "data";
    const fs::path kartbilde = mappe / "kart.png";
    plat::SpawnOptions valg;
    valg.extraEnv = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + data.string(),
                     "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                     "ZS_REGISTRY_DIR=" + (mappe / "register").string(), "KOVLA_KARTBILDE=" + kartbilde.string()};
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    std::string feil;
    auto kovla = plat::Process::spawn({KOVLA_PROGRAM, "/W", oslo.string()}, valg, &feil);
    ASSERT_TRUE(kovla) << feil;
    const fs::path hovedlogg = data / "ZozoSkimra" / "ZozoSkimra.LOG";
    const fs::path loggmappe = data / "ZozoSkimra" / "Logg";
    const fs::path prosesslogg = loggmappe / (std::to_string(kovla->pid()) + "_ZozoSkimra.LOG");
    // Wait until the file is open: the log says so.
    bool aapnet = false;
    for (int i = 0; i < 6000 && !aapnet && kovla->running(); ++i) {
        aapnet = LesFil(prosesslogg).find("Åpnet ") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(aapnet) << LesFil(mappe / "feil.txt");
    EXPECT_TRUE(fs::exists(mappe / "_idx_Oslo_sos"));
    // The opening ends before the map it opened is drawn: a picture with
    // something on it.
    bool tegnet = false;
    for (int i = 0; i < 6000 && !tegnet && kovla->running(); ++i) {
        QImage bilde;
        if (fs::exists(kartbilde) && bilde.load(QString::fromStdString(kartbilde.string()))) {
            bilde = bilde.convertToFormat(QImage::Format_RGB32);
            tegnet = TellFarge(bilde, qRgb(255, 255, 255)) < bilde.width() * bilde.height();
        }
        if (!tegnet)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(tegnet) << LesFil(prosesslogg);
    ASSERT_TRUE(kovla->kill(SIGTERM));
    const auto kode = kovla->wait(60000);
    ASSERT_TRUE(kode);
    EXPECT_EQ(*kode, 0) << LesFil(hovedlogg) << LesFil(mappe / "feil.txt");
    EXPECT_FALSE(fs::exists(prosesslogg));
    EXPECT_NE(LesFil(hovedlogg).find("Åpnet " + oslo.string()), std::string::npos);
}

} // namespace
