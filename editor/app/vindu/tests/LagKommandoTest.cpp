// The layer commands in the program: a grid layer made through
// "Lag/NyttRutenettlag" drawn over the sample at half opacity, the data-layer
// set-up and the layer administration through their commands, the draw
// layers and selections of "Tegn/Sjikt", and F1's status text. With KOVLA_SKJERMBILDER naming a folder, the screen and the
// dialogs are saved there (run under xvfb-run for a real screen).
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CLagListeViewTree.h"
#include "CKovlaEditSlider.h"
#include "CMainFrame.h"
#include "KartRegelTegning.h"
#include "KovlaKommandoer.h"
#include "Kommandofil.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "LesTegneregler.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "dlgLagAdm.h"
#include "dlgLagOppsDatalag.h"
#include "dlgLagOppsettRutenett.h"
#include "dlgTegnUtvalg.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

// Does nothing unless the environment variable names a folder. w may be null when the whole screen
// can be grabbed.
void skjermbilde(QWidget* w, const char* navn)
{
    const char* mappe = std::getenv("KOVLA_SKJERMBILDER");
    if (!mappe)
        return;
    fs::create_directories(mappe);
    const QString fil = QString::fromStdString((fs::path(mappe) / navn).string());
    // The whole screen where there is one (Xvfb), else the window.
    QScreen* s = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && s)
        s->grabWindow(0).save(fil);
    else if (w)
        w->grab().save(fil);
}

// Starts a whole program on a copy of the sample file for each test and takes it down again. The
// tests drive it by sending command messages to the main window, then spin the event loop until
// the job queue is empty.
class LagKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Accepts every font name, so the rules do not depend on the fonts installed on the
        // machine.
        TR_SettFontSjekk([](std::u16string_view) { return true; });
        InstallerRegelTegning(UT_FraPath(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom"));
        const fs::path oslo = KopierEksempel(NyMappe("lagkommando"), "Oslo.sos");
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({u"/W", UT_FraPath(oslo)}));
        // The file being open is not enough: the running job and the queue must be finished and
        // the view must have a picture, or the tests would compare against an empty image.
        ASSERT_TRUE(SpinnTil([&] {
            return app->Dokument()->AntallFiler() == 1 && !LJ_JobbKjorer() && LJ_AntallIKo() == 0 &&
                   !app->View()->HentBilde().isNull();
        }));
        app->Hovedvindu()->resize(1100, 800);
        Spinn();
    }
    void TearDown() override
    {
        // SetUp can fail before app is made, and TearDown runs even then.
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        // The rule drawing and the font check are set outside the app object, so they are put back
        // by hand for the next test.
        InstallerRegelTegning({});
        TR_SettFontSjekk({});
        pq::cancelShutdown();
    }

    // Runs the command; the dialog it opens is handed to svar on the UI
    // thread once it shows.
    template <class D>
    bool kommandoMedDialog(std::u16string_view navn, const std::function<void(D&)>& svar)
    {
        // Set before svar is called: the answer may itself process events, and the timer could
        // then fire again and answer the same dialog twice.
        bool svart = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible() && !svart) {
                svart = true;
                svar(*d);
            }
        });
        // The timer must run before the command is sent, since a modal dialog can hold sendMessage
        // until it is closed. The timer keeps ticking in the dialog's own event loop and answers
        // it from there.
        t.start(30);
        const uint32_t id = FinnKommandoId(HentKommandoregister(), navn);
        // The name is not in the command register; no message is sent.
        if (id == 0)
            return false;
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, id, 0);
        // Success needs both an answered dialog and an idle job queue. A command that never opens
        // a dialog of type D ends in false.
        const bool ferdig = SpinnTil([&] { return svart && !LJ_JobbKjorer() && LJ_AntallIKo() == 0; });
        t.stop();
        return ferdig;
    }

    // Declared before app, so it is destroyed after it.
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// "Tegn/MedKommandofil" switches drawing with the foreground layer's command
// file off and on again, and draws anew each time.
TEST_F(LagKommandoTest, MedKommandofilAvOgPaa)
{
    const LagPeker lag = app->Dokument()->LagAdmin().Framgrunn();
    ASSERT_TRUE(lag);
    ASSERT_TRUE(OpenKommandofil(UT_FraPath(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom"), lag));
    // Reads the switch afresh from the layer at each call; of the two set-ups fetched, the first
    // is the one tested.
    const auto medKom = [&] {
        cLagTegneoppsett a, p;
        lag->HentTegneoppsett(a, p);
        return a.MedKom;
    };
    const auto kjor = [&] {
        // Sent by number and without the dialog helper, as this command is expected to open none.
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, 12479, 0);
        return SpinnTil([&] { return !LJ_JobbKjorer() && LJ_AntallIKo() == 0; });
    };
    // The start value is not assumed: the first run must give the opposite, and the second must
    // bring it back.
    const bool foer = medKom();
    ASSERT_TRUE(kjor());
    EXPECT_NE(medKom(), foer);
    ASSERT_TRUE(kjor());
    EXPECT_EQ(medKom(), foer);
}

TEST_F(LagKommandoTest, RutenettOverEksempeletMedHalvSynlighet)
{
    // Kept for comparison, since the map may already hold pixels of the blended colour. The grid
    // must add more than 100 to them.
    const QImage foer = app->View()->HentBilde();
    ASSERT_TRUE(kommandoMedDialog<dlgLagOppsettRutenett>(u"Lag/NyttRutenettlag", [](dlgLagOppsettRutenett& d) {
        d.Synlighet()->SetPos(50);
        d.accept();
    }));
    CLagAdmin& adm = app->Dokument()->LagAdmin();
    const auto grid = adm.HentLagAvType(LT_RUTENETT);
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid[0]->Navn(), u"Rutenett 500 x 500 m");
    // The slider's 50 percent becomes 128 on a scale to 255: 127.5 rounded up.
    EXPECT_EQ(grid[0]->Synlighet(), 128);
    EXPECT_EQ(adm.HentLag(0), grid[0]) << "a grid layer lies on top";
    // The new layer is drawn by a job, so the picture is fetched only after the queue has emptied.
    // Grey 0xC0 is 192, and halfway to white at 255 gives 223.5, thus the 0xE0 (224) counted
    // below.
    ASSERT_TRUE(SpinnTil([&] { return !LJ_JobbKjorer() && LJ_AntallIKo() == 0; }));
    Spinn();
    const QImage etter = app->View()->HentBilde();
    // The grid's grey (0xC0C0C0) at half opacity over white.
    EXPECT_GT(TellFarge(etter, qRgb(0xE0, 0xE0, 0xE0)), TellFarge(foer, qRgb(0xE0, 0xE0, 0xE0)) + 100);
    skjermbilde(app->Hovedvindu(), "oslo-rutenett-500m-50prosent.png");

    // The set-up with a standard chosen.
    ASSERT_TRUE(kommandoMedDialog<dlgLagOppsettRutenett>(u"Lag/OppsettRutenett", [](dlgLagOppsettRutenett& d) {
        d.Standard()->setCurrentText(QStringLiteral("Euref 2000-kartblad (1200 x 1600 m)"));
        // Passes the change on to the dialog explicitly, and events are processed before the
        // picture is taken so that the fields have had time to follow.
        d.Varsle(11579, 1);
        QApplication::processEvents();
        skjermbilde(&d, "rutenett-oppsett-euref2000.png");
        // Rejected, as this part is about the dialog's look; the helper still returns true because
        // the dialog was answered.
        d.reject();
    }));
}

TEST_F(LagKommandoTest, SjiktOgUtvalgMedBilder)
{
    // The sample's rules in the dialog of "Tegn/Sjikt", shown here directly.
    dlgTegnUtvalg d(app->Dokument()->LagAdmin(), app->Hovedvindu());
    d.show();
    Spinn();
    QTreeWidget* t = d.Tre();
    ASSERT_EQ(t->topLevelItemCount(), 1);
    const QTreeWidgetItem* rot = t->topLevelItem(0);
    EXPECT_EQ(rot->text(0), QStringLiteral("Datalag-1 (Framgrunn)"));
    // Stops the test here if the tree is too short, before child(0) is used.
    ASSERT_GT(rot->childCount(), 5) << "the sample's selections";
    EXPECT_FALSE(rot->icon(0).isNull());
    EXPECT_FALSE(rot->child(0)->icon(0).isNull());
    t->expandAll();
    Spinn();
    skjermbilde(&d, "tegn-sjikt.png");
    d.hide();
}

// The three dialogs build on each other: the second adds a layer to those the program started
// with, and the third moves that layer. The order of the steps can therefore not be changed.
TEST_F(LagKommandoTest, DatalagOppsettOgAdministrasjon)
{
    ASSERT_TRUE(kommandoMedDialog<dlgLagOppsDatalag>(u"Lag/OppsettDatalag", [](dlgLagOppsDatalag& d) {
        EXPECT_TRUE(d.AndreGruppeVises());
        EXPECT_EQ(d.LagListe()->currentText(), QStringLiteral("Datalag-1 (Framgrunn)"));
        skjermbilde(&d, "tegneoppsett-for-datalag.png");
        d.Synlighet()->SetPos(50);
        d.accept();
    }));
    EXPECT_EQ(app->Dokument()->LagAdmin().Framgrunn()->Synlighet(), 128);
    ASSERT_TRUE(kommandoMedDialog<dlgLagOppsDatalag>(u"Lag/NyttDatalag", [](dlgLagOppsDatalag& d) {
        // The proposed name is accepted unchanged, and the order check at the end relies on it.
        EXPECT_EQ(d.NavnFelt()->text(), QStringLiteral("Datalag-3"));
        d.accept();
    }));
    ASSERT_EQ(app->Dokument()->LagAdmin().AntallLag(), 3u);
    ASSERT_TRUE(kommandoMedDialog<dlgLagAdm>(u"Lag/Administrasjon", [](dlgLagAdm& d) {
        EXPECT_EQ(d.Tre()->topLevelItemCount(), 3);
        // Row 2 is the new Datalag-3, with Datalag-2 in row 1. One step up swaps them, and
        // accepting carries the order over to the layer administration, where indexes 1 and 2 are
        // checked below.
        d.Tre()->setCurrentItem(d.Tre()->topLevelItem(2));
        d.Opp();
        skjermbilde(&d, "administrasjon-av-datalag.png");
        d.accept();
    }));
    CLagAdmin& adm = app->Dokument()->LagAdmin();
    EXPECT_EQ(adm.HentLag(1)->Navn(), u"Datalag-3");
    EXPECT_EQ(adm.HentLag(2)->Navn(), u"Datalag-2");
}

TEST_F(LagKommandoTest, HjelpFortellerOmMakro)
{
    // With a known number the name comes from the command and the menu text may be empty.
    EXPECT_EQ(VisKommandoHjelp(33566, u""), u"Kommando: \"Lag/NyttDatalag\", makro OK.");
    EXPECT_EQ(VisKommandoHjelp(32783, u""), u"Kommando: \"Lag/FlyttFil\", IKKE makro.");
    // With -1 the name is made from the menu text: the ampersand and all from the tab on are
    // dropped, so "&Sjikt...\tCtrl+J" becomes "Sjikt...".
    EXPECT_EQ(VisKommandoHjelp(-1, u"&Sjikt...\tCtrl+J"), u"Kommando: \"Sjikt...\", IKKE makro.");
}

} // namespace
