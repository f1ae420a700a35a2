// The map view with its pointer tools in the running program: the zoom
// tool's job takes the dragged rectangle, Escape lets a waiting job go, the
// pan tool moves the window by the drag, and the scale steps follow the
// table.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "Kommandoregister.h"
#include "KartRegelTegning.h"
#include "KovlaKommandoer.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

class VerktoyTest : public testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({u"/W"}));
        ASSERT_TRUE(SpinnTil(stille));
        const fs::path fil = SkrivKvadratfil(NyMappe("verktoy"));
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
    static bool stille() { return LJ_Ledig(); }
    void mus(QEvent::Type type, QPoint p, Qt::MouseButton knapp)
    {
        const Qt::MouseButtons knapper = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(knapp);
        QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : knapp,
                      knapper, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    std::unique_ptr<CKovlaApp> app;
    CKovlaView* view = nullptr;
};

} // namespace

TEST_F(VerktoyTest, ZoomverktoyetsJobbTarRektangelet)
{
    const double foer = view->Maalestokk();
    KjorKommando(32840); // Tegn/Zoom
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 1 && LJ_JobbKjorer(); }));
    mus(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mus(QEvent::MouseMove, {150, 130}, Qt::LeftButton);
    mus(QEvent::MouseMove, {200, 150}, Qt::LeftButton);
    mus(QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    ASSERT_TRUE(SpinnTil(stille));
    // 100 x 50 pixels fill the window.
    const double vent = foer * std::max(100.0 / view->width(), 50.0 / view->height());
    EXPECT_NEAR(view->Maalestokk(), vent, vent * 0.02);
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
}

TEST_F(VerktoyTest, EscapeSlipperJobbenSomVenterPaaVerktoyet)
{
    const double foer = view->Maalestokk();
    KjorKommando(32840);
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 1 && LJ_JobbKjorer(); }));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    ASSERT_TRUE(SpinnTil(stille));
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
    EXPECT_DOUBLE_EQ(view->Maalestokk(), foer);
}

TEST_F(VerktoyTest, PanorerverktoyetFlytterVinduetMedDraget)
{
    const auto foer = view->Hjorner();
    KjorKommando(32849); // Tegn/Panorer
    ASSERT_EQ(ViVerktoy().Aktuelt(), 2);
    mus(QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
    mus(QEvent::MouseMove, {240, 130}, Qt::LeftButton);
    mus(QEvent::MouseButtonRelease, {240, 130}, Qt::LeftButton);
    KjorKommando(12421); // Vis/StdVkt: the tool is left before the job runs
    ASSERT_TRUE(SpinnTil(stille));
    const auto etter = view->Hjorner();
    const double mpp = (foer[2] - foer[0]) / view->width();
    // The content follows the pointer: the window moves the other way.
    EXPECT_NEAR(etter[0] - foer[0], -40 * mpp, mpp);
    EXPECT_NEAR(etter[1] - foer[1], -20 * mpp, mpp);
}

TEST_F(VerktoyTest, PlussOgMinusEtterSkalatabellen)
{
    const double foer = view->Maalestokk();
    KjorKommando(32853); // Tegn/Pluss
    ASSERT_TRUE(SpinnTil(stille));
    EXPECT_NEAR(view->Maalestokk(), foer / 2.0, foer * 1e-9);
    KjorKommando(32854); // Tegn/Minus
    KjorKommando(32854);
    ASSERT_TRUE(SpinnTil(stille));
    EXPECT_NEAR(view->Maalestokk(), foer * 2.0, foer * 1e-9);
}

TEST_F(VerktoyTest, EttEnkeltLagTegnesAlene)
{
    CLagAdmin& admin = app->Dokument()->LagAdmin();
    const LagPeker forgrunn = admin.Framgrunn();
    const LagPeker bakgrunn = admin.Bakgrunn();
    ASSERT_TRUE(forgrunn && bakgrunn);
    const auto tegnet = [](const LagPeker& l) {
        const QImage b = l->Bilde();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (qAlpha(b.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    ASSERT_TRUE(tegnet(forgrunn));
    forgrunn->NullstillBilde();
    view->TegnEttLag(u"Finnes ikke");
    ASSERT_TRUE(SpinnTil(stille));
    EXPECT_FALSE(tegnet(forgrunn));
    view->TegnEttLag(forgrunn->Navn()); // the administration looks layers up by this name
    ASSERT_TRUE(SpinnTil(stille));
    EXPECT_TRUE(tegnet(forgrunn));
    // The restriction ends with the job: a whole redraw draws every layer.
    forgrunn->NullstillBilde();
    view->TegnNytt();
    ASSERT_TRUE(SpinnTil(stille));
    EXPECT_TRUE(tegnet(forgrunn));
    (void)bakgrunn;
}

TEST_F(VerktoyTest, PanTegnerBareDetSomBlirAvdekket)
{
    CLagAdmin& admin = app->Dokument()->LagAdmin();
    const LagPeker forgrunn = admin.Framgrunn();
    ASSERT_TRUE(forgrunn);
    const auto dra = [&](QPoint fra, QPoint til) {
        KjorKommando(32849); // Tegn/Panorer
        mus(QEvent::MouseButtonPress, fra, Qt::LeftButton);
        mus(QEvent::MouseMove, til, Qt::LeftButton);
        mus(QEvent::MouseButtonRelease, til, Qt::LeftButton);
        KjorKommando(12421);
        return SpinnTil(stille);
    };
    // The window as drawn whole, then moved: the picture of the map is the
    // same as the moved window drawn whole.
    ASSERT_TRUE(dra({200, 150}, {230, 170}));
    const QImage delvis = view->HentBilde();
    const QImage helt = view->TegnBilde(view->width(), view->height());
    ASSERT_EQ(delvis.size(), helt.size());
    // A symbol whose position falls on half a pixel may round either way
    // after the move: a pixel counts as different only when no neighbour in
    // the other picture has its colour.
    const auto farge = [](const QImage& b, int x, int y) { return b.pixel(x, y) & 0xFFFFFF; };
    int ulike = 0;
    for (int y = 1; y + 1 < helt.height(); ++y)
        for (int x = 1; x + 1 < helt.width(); ++x) {
            bool lik = false;
            for (int dy = -1; dy <= 1 && !lik; ++dy)
                for (int dx = -1; dx <= 1 && !lik; ++dx)
                    lik = farge(delvis, x, y) == farge(helt, x + dx, y + dy);
            ulike += lik ? 0 : 1;
        }
    EXPECT_EQ(ulike, 0);

    // Only the strips are drawn: the rest of a layer's picture stays as it
    // was (here emptied on purpose).
    view->TegnNytt();
    ASSERT_TRUE(SpinnTil(stille));
    forgrunn->NullstillBilde();
    ASSERT_TRUE(dra({200, 150}, {240, 130}));
    const QImage b = forgrunn->Bilde();
    const int w = b.width(), h = b.height();
    int inne = 0;
    for (int y = 0; y < h - 20; ++y)
        for (int x = 40; x < w; ++x)
            inne += qAlpha(b.pixel(x, y)) != 0;
    EXPECT_EQ(inne, 0) << "outside the uncovered strips nothing was drawn";
}

// The Vis menu: every command reaches a handler.
TEST_F(VerktoyTest, HverKommandoIVismenyenHarHandler)
{
    const Kommandoregister& reg = HentKommandoregister();
    for (const char16_t* navn :
         {u"Vis/Oppsett", u"Vis/Standard", u"Vis/Ginfo", u"Vis/ByttFil", u"Vis/Lengde", u"Vis/Radius", u"Vis/Gruppe",
          u"Vis/Minste", u"Vis/Neste", u"Vis/Forrige", u"Vis/Siste", u"Vis/FørsteGr", u"Vis/ForrigeGr",
          u"Vis/NesteGr", u"Vis/SisteGr", u"Vis/KoordMus", u"Vis/Distanse", u"Vis/Farge", u"Vis/Areal",
          u"Vis/ArealMus", u"Vis/HøydeProfil", u"Vis/HøydeSnitt", u"Vis/HøydeSide", u"Vis/Jump", u"Vis/Vis",
          u"Vis/StdVkt", u"Vis/Tilknyttet", u"Vis/StreetView", u"Vis/Vegbilder", u"Vis/VerktoyOppsett",
          u"Vis/Brukerknapp"}) {
        const uint32_t id = FinnKommandoId(reg, navn);
        ASSERT_NE(id, 0u) << plat::toUtf8(navn);
        EXPECT_NE(FinnKommandoFunksjon(reg, id), nullptr) << plat::toUtf8(navn);
    }
}

// The distance tool between two corners of the square, through the real
// worker, the result in the status bar.
TEST_F(VerktoyTest, DistanseMellomToPunktAvKvadratet)
{
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/Distanse"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 5; }));
    CMainFrame* f = app->Hovedvindu();
    const auto piksel = [this](double ost, double nord) {
        double x = 0, y = 0;
        view->HentVisning().TerrengTilPiksel(ost, nord, x, y);
        return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    // Beside two corners: the clicks pick the curve and move onto its points.
    const QPoint a = piksel(100, 100) + QPoint(1, -1), b = piksel(900, 100) + QPoint(-1, 1);
    mus(QEvent::MouseMove, a, Qt::NoButton);
    mus(QEvent::MouseButtonPress, a, Qt::LeftButton);
    mus(QEvent::MouseButtonRelease, a, Qt::LeftButton);
    // "Pek på andre punkt.", or already the distance to it.
    ASSERT_TRUE(SpinnTil([f] { return f->Statustekst(2).contains(QStringLiteral("Pek på andre punkt")); }))
        << f->Statustekst(2).toStdString();
    mus(QEvent::MouseMove, (a + b) / 2, Qt::NoButton);
    mus(QEvent::MouseMove, b, Qt::NoButton);
    EXPECT_TRUE(f->Statustekst(2).startsWith(QStringLiteral("Avst.: "))) << f->Statustekst(2).toStdString();
    mus(QEvent::MouseButtonPress, b, Qt::LeftButton);
    mus(QEvent::MouseButtonRelease, b, Qt::LeftButton);
    ASSERT_TRUE(SpinnTil([f] { return f->Statustekst(2).startsWith(QStringLiteral("Retn.:")); }))
        << f->Statustekst(2).toStdString();
    EXPECT_EQ(f->Statustekst(2), QStringLiteral("Retn.: 100.00gon, Avst.: 800.000m    (Snappet begge punkt)"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 0 && stille(); }));
    Spinn(5);
    if (const char* mappe = std::getenv("ZS_SKJERMBILDER"))
        f->grab().save(QString::fromUtf8(mappe) + QStringLiteral("/s4i39-distanse.png"));
}
