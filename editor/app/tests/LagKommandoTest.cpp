// The layer commands in the program: a grid layer made through
// "Lag/NyttRutenettlag" drawn over the sample at half opacity, the data-layer
// set-up and the layer administration through their commands, the draw
// layers and selections of "Tegn/Sjikt", and F1's status text. With KOVLA_SKJERMBILDER naming a folder, the screen and the
// dialogs are saved there (run under xvfb-run for a real screen).
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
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
#include "HL_Status.h"
#include "KovlaKommandoer.h"
#include "Kommandofil.h"
#include "KovlaVerktoylinje.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "LesTegneregler.h"
#include "Pekeverktoy.h"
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

class LagKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        TR_SettFontSjekk([](std::u16string_view) { return true; });
        InstallerRegelTegning(UT_FraPath(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom"));
        const fs::path oslo = KopierEksempel(NyMappe("lagkommando"), "Oslo.sos");
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({u"/W", UT_FraPath(oslo)}));
        ASSERT_TRUE(SpinnTil([&] {
            return app->Dokument()->AntallFiler() == 1 && LJ_Ledig() &&
                   !app->View()->HentBilde().isNull();
        }));
        app->Hovedvindu()->resize(1100, 800);
        Spinn();
        // The drawing of the new size ends before a case reads the status
        // line, which the drawing sets as it starts and ends.
        ASSERT_TRUE(SpinnTil(LJ_Ledig));
    }
    void TearDown() override
    {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        InstallerRegelTegning({});
        TR_SettFontSjekk({});
        pq::cancelShutdown();
    }

    // Runs the command; the dialog it opens is handed to svar on the UI
    // thread once it shows.
    template <class D>
    bool kommandoMedDialog(std::u16string_view navn, const std::function<void(D&)>& svar)
    {
        bool svart = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible() && !svart) {
                svart = true;
                svar(*d);
            }
        });
        t.start(30);
        const uint32_t id = FinnKommandoId(HentKommandoregister(), navn);
        if (id == 0)
            return false;
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, id, 0);
        const bool ferdig = SpinnTil([&] { return svart && LJ_Ledig(); });
        t.stop();
        return ferdig;
    }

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
    const auto medKom = [&] {
        cLagTegneoppsett a, p;
        lag->HentTegneoppsett(a, p);
        return a.MedKom;
    };
    const auto kjor = [&] {
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, 12479, 0);
        return SpinnTil([&] { return LJ_Ledig(); });
    };
    const bool foer = medKom();
    ASSERT_TRUE(kjor());
    EXPECT_NE(medKom(), foer);
    ASSERT_TRUE(kjor());
    EXPECT_EQ(medKom(), foer);
}

TEST_F(LagKommandoTest, RutenettOverEksempeletMedHalvSynlighet)
{
    const QImage foer = app->View()->HentBilde();
    ASSERT_TRUE(kommandoMedDialog<dlgLagOppsettRutenett>(u"Lag/NyttRutenettlag", [](dlgLagOppsettRutenett& d) {
        d.Synlighet()->SetPos(50);
        d.accept();
    }));
    CLagAdmin& adm = app->Dokument()->LagAdmin();
    const auto grid = adm.HentLagAvType(LT_RUTENETT);
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid[0]->Navn(), u"Rutenett 500 x 500 m");
    EXPECT_EQ(grid[0]->Synlighet(), 128);
    EXPECT_EQ(adm.HentLag(0), grid[0]) << "a grid layer lies on top";
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig(); }));
    Spinn();
    const QImage etter = app->View()->HentBilde();
    // The grid's grey (0xC0C0C0) at half opacity over white.
    EXPECT_GT(TellFarge(etter, qRgb(0xE0, 0xE0, 0xE0)), TellFarge(foer, qRgb(0xE0, 0xE0, 0xE0)) + 100);
    skjermbilde(app->Hovedvindu(), "oslo-rutenett-500m-50prosent.png");

    // The set-up with a standard chosen.
    ASSERT_TRUE(kommandoMedDialog<dlgLagOppsettRutenett>(u"Lag/OppsettRutenett", [](dlgLagOppsettRutenett& d) {
        d.Standard()->setCurrentText(QStringLiteral("Euref 2000-kartblad (1200 x 1600 m)"));
        d.Varsle(11579, 1);
        QApplication::processEvents();
        skjermbilde(&d, "rutenett-oppsett-euref2000.png");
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
    ASSERT_GT(rot->childCount(), 5) << "the sample's selections";
    EXPECT_FALSE(rot->icon(0).isNull());
    EXPECT_FALSE(rot->child(0)->icon(0).isNull());
    t->expandAll();
    Spinn();
    skjermbilde(&d, "tegn-sjikt.png");
    d.hide();
}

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
        EXPECT_EQ(d.NavnFelt()->text(), QStringLiteral("Datalag-3"));
        d.accept();
    }));
    ASSERT_EQ(app->Dokument()->LagAdmin().AntallLag(), 3u);
    ASSERT_TRUE(kommandoMedDialog<dlgLagAdm>(u"Lag/Administrasjon", [](dlgLagAdm& d) {
        EXPECT_EQ(d.Tre()->topLevelItemCount(), 3);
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
    EXPECT_EQ(VisKommandoHjelp(33566, u""), u"Kommando: \"Lag/NyttDatalag\", makro OK.");
    EXPECT_EQ(VisKommandoHjelp(32783, u""), u"Kommando: \"Lag/FlyttFil\", IKKE makro.");
    EXPECT_EQ(VisKommandoHjelp(-1, u"&Sjikt...\tCtrl+J"), u"Kommando: \"Sjikt...\", IKKE makro.");
}

TEST_F(LagKommandoTest, HjelpPaaVerktoyknapperOgMenyknapper)
{
    const Kommandoregister& reg = HentKommandoregister();
    const auto statusTekst = [] { return HL_HentStatusfelt(2).tekst; };
    const auto ventet = [&](uint32_t id) {
        const bool makro = (HentKommandoKrav(reg, id) & 1) != 0;
        return u"Kommando: \"" + HentKommandonavnForId(reg, id) + (makro ? u"\", makro OK." : u"\", IKKE makro.");
    };
    auto* linje = app->Hovedvindu()->findChild<QToolBar*>(QStringLiteral("Standard"));
    ASSERT_NE(linje, nullptr);
    QWidget* tegnNytt = linje->widgetForAction(app->Hovedvindu()->Handling(32842));
    ASSERT_NE(tegnNytt, nullptr);

    // F1 with the pointer over a button (the frame's shortcut).
    HL_StatusNormal(u"");
    QCursor::setPos(tegnNytt->mapToGlobal(tegnNytt->rect().center()));
    Spinn();
    const QList<QShortcut*> f1 = app->Hovedvindu()->findChildren<QShortcut*>();
    const auto it = std::find_if(f1.begin(), f1.end(), [](QShortcut* s) { return s->key() == QKeySequence(Qt::Key_F1); });
    ASSERT_NE(it, f1.end());
    // Two shortcuts on one key make it ambiguous: neither would fire.
    EXPECT_EQ(std::count_if(f1.begin(), f1.end(), [](QShortcut* s) { return s->key() == QKeySequence(Qt::Key_F1); }),
              1);
    if (QApplication::widgetAt(QCursor::pos()) == tegnNytt) {
        Q_EMIT(*it)->activated();
        EXPECT_EQ(statusTekst(), ventet(32842));
    }
    HL_StatusNormal(u"");
    EXPECT_TRUE(VisVerktoylinjeHjelp(tegnNytt));
    EXPECT_EQ(statusTekst(), ventet(32842));
    HL_StatusNormal(u"");
    EXPECT_FALSE(VisVerktoylinjeHjelp(app->View())) << "not a toolbar button";
    EXPECT_EQ(statusTekst(), u"");
    // F1 anywhere but on a button or in a menu: no help for a window.
    QCursor::setPos(app->View()->mapToGlobal(app->View()->rect().center()));
    Spinn();
    if (!qobject_cast<QToolButton*>(QApplication::widgetAt(QCursor::pos()))) {
        Q_EMIT(*it)->activated();
        EXPECT_EQ(statusTekst(), u"Kan ikke vise hjelp for vindu!");
    }

    // A menu button: its image by index from the command's image, F1 on it
    // and on an item of its dropped-down menu.
    auto* meny = new QMenu(linje);
    QAction* nytt = meny->addAction(QStringLiteral("Nytt datalag"));
    nytt->setData(33566u);
    QAction* flytt = meny->addAction(QStringLiteral("Flytt fil"));
    flytt->setData(32783u);
    auto* knapp = new CKovlaMenuButton(33570, meny, linje);
    knapp->setText(QStringLiteral("Lag"));
    linje->addWidget(knapp);
    EXPECT_EQ(knapp->popupMode(), QToolButton::MenuButtonPopup);
    SettKnappBilde(linje, knapp, 33570, true);
    EXPECT_EQ(knapp->Bilde(), -1) << "no image for the command";
    const int32_t bilde = RegistrerKommandobilde(33570, app->Hovedvindu()->Handling(32842)->icon());
    EXPECT_EQ(HentKommandobilde(33570), bilde);
    EXPECT_EQ(RegistrerKommandobilde(33570, app->Hovedvindu()->Handling(32842)->icon()), bilde) << "same index";
    SettKnappBilde(linje, knapp, 33570, true);
    EXPECT_EQ(knapp->Bilde(), bilde);
    EXPECT_EQ(knapp->icon().cacheKey(), Kommandobilde(bilde).cacheKey());
    SettKnappBilde(linje, nullptr, 33570, true);
    // A plain button takes the image itself.
    auto* vanlig = new QToolButton(linje);
    linje->addWidget(vanlig);
    SettKnappBilde(linje, vanlig, 33570, false);
    EXPECT_EQ(vanlig->icon().cacheKey(), Kommandobilde(bilde).cacheKey());
    EXPECT_TRUE(Kommandobilde(-1).isNull());
    EXPECT_TRUE(Kommandobilde(1 << 20).isNull());

    HL_StatusNormal(u"");
    EXPECT_TRUE(VisVerktoylinjeHjelp(knapp));
    EXPECT_EQ(statusTekst(), ventet(33570));
    const struct {
        QAction* a;
        std::u16string tekst;
    } tilfeller[] = {{nytt, ventet(33566)}, {flytt, ventet(32783)},
                     {nullptr, u"Kommando: \"\", IKKE makro."}};
    // F1 in the dropped-down menu (the key goes to the open menu).
    meny->popup(knapp->mapToGlobal(QPoint(0, knapp->height())));
    ASSERT_TRUE(SpinnTil([&] { return meny->isVisible(); }));
    for (const auto& t : tilfeller) {
        meny->setActiveAction(t.a);
        HL_StatusNormal(u"");
        QKeyEvent f1Tast(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(meny, &f1Tast);
        EXPECT_EQ(statusTekst(), t.tekst);
        EXPECT_TRUE(meny->isVisible());
    }
    meny->setActiveAction(nytt);
    Spinn();
    skjermbilde(app->Hovedvindu(), "menyknapp.png");
    skjermbilde(meny, "menyknapp-meny.png");
    meny->hide();
}

TEST_F(LagKommandoTest, PanoreringViserDetAvdekkedeDataomraadetSkravert)
{
    CKovlaView* view = app->View();
    const auto stille = [] { return LJ_Ledig(); };
    KjorKommando(32853); // Tegn/Pluss: the data reaches past the window
    ASSERT_TRUE(SpinnTil(stille));
    KjorKommando(32853);
    ASSERT_TRUE(SpinnTil(stille));
    const auto mus = [&](QEvent::Type type, QPoint p) {
        const Qt::MouseButtons knapper = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, knapper, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    KjorKommando(32849); // Tegn/Panorer
    const QPoint fra = view->rect().center();
    mus(QEvent::MouseButtonPress, fra);
    mus(QEvent::MouseMove, fra + QPoint(60, 40));
    Spinn();
    const QImage b = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    skjermbilde(view, "panorering.png");
    mus(QEvent::MouseButtonRelease, fra + QPoint(60, 40));
    KjorKommando(12421);
    ASSERT_TRUE(SpinnTil(stille));
    // The strips the drag uncovers (top and left) show the hatch where the
    // data lies; the moved picture below and right of them none.
    const auto skravur = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (b.pixel(x, y) & 0xFFFFFF) == 0xA0A060u;
        return n;
    };
    const double dpr = b.devicePixelRatio();
    const int w = static_cast<int>(b.width() / dpr), h = static_cast<int>(b.height() / dpr);
    EXPECT_GT(skravur(QRect(0, 0, w, 35)) + skravur(QRect(0, 0, 55, h)), 200);
    EXPECT_EQ(skravur(QRect(70, 50, w - 80, h - 60)), 0);
}

} // namespace
