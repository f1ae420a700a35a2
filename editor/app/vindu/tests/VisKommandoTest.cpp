// The Vis menu in the running program: every command of the menu reaches a
// handler, and the distance tool measures between two clicked points of a
// group through the real worker, with the result in the status bar.
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <cstdlib>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "Kommandoregister.h"
#include "KovlaKommandoer.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "cVisning.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own running application with one square data file loaded and the view zoomed
// to it. A failed ASSERT in SetUp skips the test body but still runs TearDown. The view pointer is
// taken from the application and is used only while that application lives.
class VisKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({u"/W"}));
        ASSERT_TRUE(SpinnTil(stille));
        const fs::path fil = SkrivKvadratfil(NyMappe("viskommando"));
        ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(fil), false, false));
        view = app->View();
        view->ZoomTilAlleData(false);
        ASSERT_TRUE(SpinnTil(stille));
    }
    void TearDown() override
    {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        plat::qt::cancelShutdown();
    }
    // A queued job that has not started does not count as running, so both conditions are needed
    // before the program can be taken as settled.
    static bool stille() { return !LJ_JobbKjorer() && LJ_AntallIKo() == 0; }
    void mus(QEvent::Type type, QPointF p)
    {
        // Qt wants the button that caused the event and, separately, the buttons held after it. A
        // move has neither, so it is a hover and not a drag; a press has left in both; a release
        // names left as the cause with nothing held any more.
        const Qt::MouseButton knapp = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons knapper = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton)
                                                                          : Qt::MouseButtons(Qt::NoButton);
        QMouseEvent e(type, p, view->mapToGlobal(p), knapp, knapper, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so what the view does directly in its
        // handler is visible on the next line of the test. Work handed to a job still needs
        // SpinnTil.
        QApplication::sendEvent(view, &e);
    }
    QPointF piksel(double ost, double nord) const
    {
        double x = 0, y = 0;
        view->HentVisning().TerrengTilPiksel(ost, nord, x, y);
        return {x, y};
    }
    std::unique_ptr<CKovlaApp> app;
    CKovlaView* view = nullptr;
};

TEST_F(VisKommandoTest, HverKommandoIVismenyenHarHandler)
{
    const Kommandoregister& reg = HentKommandoregister();
    for (const char16_t* navn :
         {u"Vis/Oppsett", u"Vis/Standard", u"Vis/Ginfo", u"Vis/ByttFil", u"Vis/Lengde", u"Vis/Radius", u"Vis/Gruppe",
          u"Vis/Minste", u"Vis/Neste", u"Vis/Forrige", u"Vis/Siste", u"Vis/FørsteGr", u"Vis/ForrigeGr",
          u"Vis/NesteGr", u"Vis/SisteGr", u"Vis/KoordMus", u"Vis/Distanse", u"Vis/Farge", u"Vis/Areal",
          u"Vis/ArealMus", u"Vis/HøydeProfil", u"Vis/HøydeSnitt", u"Vis/HøydeSide", u"Vis/Jump", u"Vis/Vis",
          u"Vis/StdVkt", u"Vis/Tilknyttet", u"Vis/StreetView", u"Vis/Vegbilder", u"Vis/VerktoyOppsett",
          u"Vis/Brukerknapp"}) {
        // An unknown name gives id 0 and stops the test, since the handler lookup would mean
        // nothing. A missing handler only records a failure, so one run reports all of those.
        const uint32_t id = FinnKommandoId(reg, navn);
        ASSERT_NE(id, 0u) << plat::toUtf8(navn);
        EXPECT_NE(FinnKommandoFunksjon(reg, id), nullptr) << plat::toUtf8(navn);
    }
}

TEST_F(VisKommandoTest, DistanseMellomToPunktAvKvadratet)
{
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/Distanse"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 5; }));
    CMainFrame* f = app->Hovedvindu();
    // Beside two corners of the square: the clicks pick the curve and move
    // onto its points.
    const QPointF a = piksel(100, 100) + QPointF(1, -1), b = piksel(900, 100) + QPointF(-1, 1);
    mus(QEvent::MouseMove, a);
    mus(QEvent::MouseButtonPress, a);
    mus(QEvent::MouseButtonRelease, a);
    // "Pek på andre punkt.", or already the distance to it.
    ASSERT_TRUE(SpinnTil([f] { return f->Statustekst(2).contains(QStringLiteral("Pek på andre punkt")); }))
        << f->Statustekst(2).toStdString();
    mus(QEvent::MouseMove, (a + b) / 2);
    mus(QEvent::MouseMove, b);
    // Checked without spinning: the distance must follow the mouse as part of the move event
    // itself, before the second click.
    EXPECT_TRUE(f->Statustekst(2).startsWith(QStringLiteral("Avst.: "))) << f->Statustekst(2).toStdString();
    mus(QEvent::MouseButtonPress, b);
    mus(QEvent::MouseButtonRelease, b);
    ASSERT_TRUE(SpinnTil([f] { return f->Statustekst(2).startsWith(QStringLiteral("Retn.:")); }))
        << f->Statustekst(2).toStdString();
    // From (100, 100) to (900, 100) is 900 - 100 = 800 m due east, and east is 100 gon in a circle
    // of 400. The exact figures show that the clicks, one pixel off in each direction, landed on
    // the corner points.
    EXPECT_EQ(f->Statustekst(2), QStringLiteral("Retn.: 100.00gon, Avst.: 800.000m    (Snappet begge punkt)"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 0 && stille(); }));
    Spinn(5);
    if (const char* mappe = std::getenv("ZS_SKJERMBILDER"))
        f->grab().save(QString::fromUtf8(mappe) + QStringLiteral("/s4i39-distanse.png"));
}

} // namespace
