// The user's roads through the Tegn menu and the map view, walked in the
// program itself on Qt's offscreen platform and driven by macros: the
// rotation set-up turns the map in each of its modes, and what follows the
// view keeps the turn (the pointer's read-out, the keyed-in window, the map
// sheet, the zoom to all data, the print areas, the previous base); the
// polygon zoom from its menu entry; the standard tool's right-click entries;
// the click-zoom factor; and geographic coordinates at a zoom limit.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <type_traits>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <chrono>

#include "CKovlaApp.h"
#include "Number.h"
#include "CKovlaDoc.h"
#include "CKovlaDockablePane.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "GM_Geometri.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "Hjelpekoordinater.h"
#include "Kommandoregister.h"
#include "KovlaAktGruppe.h"
#include "KovlaArbeidsliste.h"
#include "KovlaFilKommandoer.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "Hoydevisning.h"
#include "KartRegelTegning.h"
#include "MakroTilstand.h"
#include "GruppeFilter.h"
#include "PekeInnstillinger.h"
#include "Pekeverktoy.h"
#include "cKovlaDialog.h"
#include "RegStore.h"
#include "TegneDialogKjerne.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "VisVariabler.h"
#include "ZoomPanorer.h"
#include "cAktGruppe.h"
#include "cTegneflate.h"
#include "dlgFilUtskrift.h"
#include "dlgRedGinfo.h"
#include "dlgTegnPoly.h"
#include "dlgVisLink.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;

class TegnBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("tegn-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
    }
    void TearDown() override { AvsluttProgram(app); }

    // Runs the macro's commands to their end.
    bool makro(const std::string& kommandoer)
    {
        const fs::path fil = mappe / "tegn.MKO";
        SkrivFil(fil, "KovlaVersjon >= L1.00\r\nUTFØR\r\n" + kommandoer);
        if (!OpenMakro({UT_FraPath(fil)}, HentHovedvinduHandle()))
            return false;
        const bool ferdig = SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); });
        VentPaaMakro(false);
        return ferdig;
    }
    bool kommando(std::u16string_view navn)
    {
        KjorKommando(FinnKommandoId(HentKommandoregister(), navn));
        return SpinnTil([] { return LJ_Ledig(); });
    }
    CKovlaView& view() { return *app->View(); }
    // The program on a file of the groups (metres, centimetre units, the
    // area (0, 0)-(1000, 1000)), all data shown, the group of the serial
    // number current.
    bool startPaaGruppe(const std::string& grupper, int32_t snr)
    {
        const fs::path fil = fs::absolute(mappe / "grupper.sos");
        SkrivFil(fil, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                      "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n" +
                          grupper + ".SLUTT\r\n");
        return StartProgram(app, {UT_FraPath(fil)}, 1) && kommando(u"Tegn/Base") &&
               GaaTilSerienummer(UT_FraPath(fil), snr, u"Flytt til gruppe") && SpinnTil([] { return LJ_Ledig(); });
    }
    // The view's rotation in gon, 0 to 400.
    double gon() { return GM_NormaliserVinkel(view().Rotasjon()) / kPi * 200.0; }
    // The direction of the window's upper edge, in gon.
    static double kantGon(const std::array<double, 8>& h)
    {
        return GM_RetningRad(h[0], h[1], h[2], h[3]) / kPi * 200.0;
    }
    // The terrain at a pixel by the window's corners alone.
    std::pair<double, double> vedPiksel(double x, double y)
    {
        const auto h = view().Hjorner();
        const double u = x / view().width(), v = y / view().height();
        return {h[0] + u * (h[2] - h[0]) + v * (h[6] - h[0]), h[1] + u * (h[3] - h[1]) + v * (h[7] - h[1])};
    }
    // Whether the terrain point lies in the window (a pixel to spare).
    bool iVinduet(double a, double n)
    {
        double x = 0, y = 0;
        view().HentVisning().TerrengTilPiksel(a, n, x, y);
        return x >= -1 && y >= -1 && x <= view().width() + 1 && y <= view().height() + 1;
    }
    // How many times the log has message 13 of the rotation set-up.
    static size_t melding13()
    {
        const std::string logg = LesFil(UT_TilPath(HL_HentAapenLogg()));
        size_t n = 0;
        for (size_t p = 0; (p = logg.find("(TegnRoter) Ulovlig område-angivelse", p)) != std::string::npos; ++p)
            ++n;
        return n;
    }
    void skjermbilde(const char* navn)
    {
        const QImage bilde = app->Hovedvindu()->grab().toImage();
        bilde.save(QString::fromStdString((mappe / navn).string()));
        if (const char* ut = std::getenv("KOVLA_SKJERMBILDER"))
            bilde.save(QString::fromUtf8(ut) + QLatin1Char('/') + QString::fromUtf8(navn));
    }

    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

std::string rotasjon(const std::string& linjer)
{
    return ".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 1\r\n" + linjer;
}

// Each mode of the rotation set-up turns the map about its centre at its
// scale: the fixed angle, the line between two points made level, the
// lower edge of a map sheet laid along the window's; a sheet that cannot be
// had gives message 13 and no turn; the set-up off turns the map back.
TEST_F(TegnBrukerveg, RotasjonsoppsettetDreierKartetIHverModus)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    std::array<double, 4> ost{}, nord{};
    ASSERT_TRUE(ViKartbladIArbeidssystem(KartbladKilde(), u"1814-1", 22, 22, ost, nord))
        << "the map-sheet library beside the program";
    const double kartblad = ViKartbladRotasjonGon(ost, nord);
    ASSERT_GT(std::fabs(kartblad), 0.01) << "an N50 sheet lies askew in UTM";
    struct Tilfelle {
        const char* hva;
        std::string linjer;
        double gon;
        bool melding13;
    };
    const Tilfelle tabell[] = {
        {"fixed angle", rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon 50\r\n"), 50.0, false},
        {"two points", rotasjon("..DefRotasjonTast2pkt 1\r\n..AustPkt1 596000\r\n..NordPkt1 6649000\r\n"
                                "..AustPkt2 597000\r\n..NordPkt2 6649500\r\n"),
         100.0 - GM_RetningGon(596000, 6649000, 597000, 6649500), false},
        {"map sheet", rotasjon("..DefKartId 1\r\n..KartId 1814-1\r\n..Sone 22\r\n"), kartblad, false},
        {"fixed angle again", rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon 320\r\n"), 320.0, false},
        {"no such sheet", rotasjon("..DefKartId 1\r\n..KartId 9999-9\r\n..Sone 22\r\n"), 0.0, true},
        {"fixed angle once more", rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon 50\r\n"), 50.0, false},
        {"off", ".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 0\r\n", 0.0, false},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.hva);
        const size_t meldingerFor = melding13();
        const cVisning for_ = view().HentVisning();
        ASSERT_TRUE(makro(t.linjer));
        EXPECT_NEAR(std::remainder(gon() - t.gon, 400.0), 0.0, 1e-6);
        EXPECT_NEAR(std::remainder(kantGon(view().Hjorner()) - t.gon, 400.0), 0.0, 1e-6);
        // About the centre, at the scale.
        const cVisning etter = view().HentVisning();
        EXPECT_NEAR(etter.SentrumOst(), for_.SentrumOst(), for_.MeterPerPiksel());
        EXPECT_NEAR(etter.SentrumNord(), for_.SentrumNord(), for_.MeterPerPiksel());
        EXPECT_NEAR(view().Maalestokk(), for_.HentMaalestokkfaktor(), for_.HentMaalestokkfaktor() * 1e-6);
        // In a macro the level-3 message goes to the log.
        EXPECT_EQ(melding13() > meldingerFor, t.melding13);
    }
}

// With the map turned 50 gon: the picture is turned, the pointer reads out
// the terrain under it both ways through the window's drawing surface, and
// the key-in window, a centre and scale, the map sheet, the zoom to all data
// and the print areas keep the turn; the previous base brings it back.
TEST_F(TegnBrukerveg, TurnetKartFolgesAvVerktoyOgVinduer)
{
    const fs::path fil = SkrivKvadratfil(mappe);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(makro(rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon 50\r\n")));
    ASSERT_NEAR(gon(), 50.0, 1e-6);
    // All data: turned, the file's area in the window.
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    EXPECT_NEAR(gon(), 50.0, 1e-6);
    for (const auto& [ba, bn] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}})
        EXPECT_TRUE(iVinduet(ba, bn)) << ba << "," << bn;
    Spinn();
    skjermbilde("turnet-50-gon.png");

    // The square's corners lie where the turned window puts them: a line
    // pixel near each.
    const QImage bilde = view().HentBilde();
    for (const auto& [a, n] : {std::pair{100.0, 100.0}, {900.0, 100.0}, {900.0, 900.0}, {100.0, 900.0}}) {
        double x = 0, y = 0;
        view().HentVisning().TerrengTilPiksel(a, n, x, y);
        int linje = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy);
                linje += bilde.valid(p) && bilde.pixel(p) != qRgb(255, 255, 255) ? 1 : 0;
            }
        EXPECT_GT(linje, 0) << a << "," << n;
    }

    // The read-out under the pointer (far from the data, so nothing snaps).
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/KoordMus"));
    const QPointF peker(40, 30);
    QMouseEvent flytt(QEvent::MouseMove, peker, view().mapToGlobal(peker), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view(), &flytt);
    const std::regex tall("n(-?[0-9.]+)  ø(-?[0-9.]+)");
    std::smatch m;
    std::string status;
    ASSERT_TRUE(SpinnTil([&] {
        status = app->Hovedvindu()->Statustekst(2).toStdString();
        return std::regex_search(status, m, tall);
    })) << status;
    const auto [a, n] = vedPiksel(peker.x(), peker.y());
    EXPECT_NEAR(plat::leadingDouble(m[1].str()), n, 0.011) << status;
    EXPECT_NEAR(plat::leadingDouble(m[2].str()), a, 0.011) << status;
    // The same through the window's surface, and back to the pixel.
    double fa = 0, fn = 0;
    view().Skjermflate().PikselTilTerreng(40, 30, &fa, &fn);
    EXPECT_NEAR(fa, a, 1e-6);
    EXPECT_NEAR(fn, n, 1e-6);
    int32_t px = 0, py = 0;
    view().Skjermflate().TerrengTilPiksel(a, n, &px, &py);
    EXPECT_EQ(px, 40);
    EXPECT_EQ(py, 30);
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/StdVkt"));

    // A keyed-in window: turned, and the keyed rectangle in it.
    ASSERT_TRUE(makro(".Tegn/Tast\r\n..Senterkoordinat 0\r\n..MinN 200\r\n..MinØ 300\r\n..MaksN 400\r\n"
                      "..MaksØ 600\r\n"));
    EXPECT_NEAR(gon(), 50.0, 1e-6);
    for (const auto& [ka, kn] : {std::pair{300.0, 200.0}, {600.0, 200.0}, {600.0, 400.0}, {300.0, 400.0}})
        EXPECT_TRUE(iVinduet(ka, kn)) << ka << "," << kn;
    // A centre and scale: turned, about the point, at the scale.
    ASSERT_TRUE(makro(".Tegn/Tast\r\n..Senterkoordinat 1\r\n..MinN 500\r\n..MinØ 450\r\n..Målestokk 2000\r\n"));
    EXPECT_NEAR(gon(), 50.0, 1e-6);
    EXPECT_NEAR(view().HentVisning().SentrumOst(), 450, 1.0);
    EXPECT_NEAR(view().HentVisning().SentrumNord(), 500, 1.0);
    EXPECT_NEAR(view().Maalestokk(), 2000, 20);

    // A map sheet: turned with the view, the whole sheet in the window.
    std::array<double, 4> ost{}, nord{};
    ASSERT_TRUE(ViKartbladIArbeidssystem(KartbladKilde(), u"1814-1", 22, 22, ost, nord));
    ASSERT_TRUE(makro(".Tegn/KartId\r\n..KartId 1814-1\r\n..Akse 22\r\n"));
    EXPECT_NEAR(gon(), 50.0, 1e-6);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(iVinduet(ost[i], nord[i])) << i;

    // Back to all data for the print areas.
    ASSERT_TRUE(kommando(u"Tegn/Base"));

    // The print dialog's areas: the screen window as the view has it, all
    // data turned with the view.
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.FolgRotasjon = 1; });
    std::array<double, 8> skjerm{}, alle{};
    ASSERT_TRUE(KjorKommandoMedDialog(*app, FinnKommandoId(HentKommandoregister(), u"Fil/Skriv"), [&](QWidget& d) {
        auto& u = static_cast<cKovlaDialog&>(d);
        static_cast<QAbstractButton*>(u.item(11030))->click();
        skjerm = UtskriftVariabler().Hent().PrintVindu;
        static_cast<QAbstractButton*>(u.item(11029))->click();
        alle = UtskriftVariabler().Hent().PrintVindu;
        static_cast<QDialog&>(d).reject();
    }));
    const auto h = view().Hjorner();
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(skjerm[i], h[i], 1e-6) << i;
    EXPECT_NEAR(kantGon(alle), 50.0, 1e-6);
    EXPECT_NEAR((alle[0] + alle[4]) / 2, 500, 1e-6);

    // The previous base keeps the turn: its key-in window is the turned
    // window's centre and scale (the box round it would come back larger,
    // turned once more), and brought back the map is turned again.
    SkrivForrigeBase();
    std::u16string logg;
    ASSERT_TRUE(HL_HentLoggKatalog(logg));
    const std::string pro = LesFil(UT_TilPath(logg) / "ForrigeBase.pro");
    EXPECT_NE(pro.find("..RotasjonGon 50"), std::string::npos) << pro;
    const auto verdi = [&](const std::string& navn) {
        std::smatch t;
        const std::regex r("\\.\\." + navn + " (-?[0-9.]+)");
        return std::regex_search(pro, t, r) ? plat::leadingDouble(t[1].str()) : NAN;
    };
    const cVisning vis = view().HentVisning();
    EXPECT_NEAR(verdi("MinN"), vis.SentrumNord(), 0.01) << pro;
    EXPECT_NEAR(verdi("MinØ"), vis.SentrumOst(), 0.01) << pro;
    EXPECT_NEAR(verdi("Senterkoordinat"), 1, 0) << pro;
    EXPECT_NEAR(verdi("Målestokk"), std::round(view().Maalestokk()), 0) << pro;
    AvsluttProgram(app);
    ASSERT_TRUE(StartProgram(app, {}, 0));
    KjorKommando(32780);
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1; }));
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
    VentPaaMakro(false);
    EXPECT_NEAR(gon(), 50.0, 1e-6);
    for (const auto& [ba, bn] : {std::pair{0.0, 0.0}, {1000.0, 1000.0}})
        EXPECT_TRUE(iVinduet(ba, bn)) << ba << "," << bn;
}

// "Pol&ygon..." in the Tegn menu opens the polygon zoom; its area becomes
// the window.
TEST_F(TegnBrukerveg, PolygonzoomFraMenyen)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));
    QAction* polygon = nullptr;
    for (QAction* topp : app->Hovedvindu()->menuBar()->actions())
        if (topp->menu() && topp->text().remove(QLatin1Char('&')) == QStringLiteral("Tegn"))
            for (QAction* a : topp->menu()->actions())
                if (a->text() == QStringLiteral("Pol&ygon..."))
                    polygon = a;
    ASSERT_NE(polygon, nullptr);
    if (const char* ut = std::getenv("KOVLA_SKJERMBILDER")) {
        QMenu* tegn = polygon->associatedObjects().isEmpty() ? nullptr : qobject_cast<QMenu*>(polygon->associatedObjects().front());
        if (tegn) {
            tegn->adjustSize();
            tegn->grab().save(QString::fromUtf8(ut) + QStringLiteral("/tegnmenyen.png"));
        }
    }
    bool vist = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<dlgTegnPoly*>(QApplication::activeModalWidget());
        if (!d || vist)
            return;
        vist = true;
        d->Datafil()->setText(QString::fromStdString(oslo.string()));
        d->FyllNavn();
        d->Navn()->setCurrentText(QStringLiteral("..OBJTYPE"));
        d->FyllVerdier();
        d->Verdi()->setCurrentText(QStringLiteral("Havflate"));
        d->accept();
    });
    t.start(20);
    polygon->trigger();
    ASSERT_TRUE(SpinnTil([&] { return vist && LJ_Ledig(); }));
    t.stop();
    const auto omr = HentFlateOmraade(UT_FraPath(oslo), u"..OBJTYPE", u"Havflate");
    ASSERT_TRUE(omr);
    const auto h = view().Hjorner();
    const double minA = std::min({h[0], h[2], h[4], h[6]}), maxA = std::max({h[0], h[2], h[4], h[6]});
    const double minN = std::min({h[1], h[3], h[5], h[7]}), maxN = std::max({h[1], h[3], h[5], h[7]});
    // The area fills the window one way and lies in it the other.
    EXPECT_LE(minA, (*omr)[0]);
    EXPECT_LE(minN, (*omr)[1]);
    EXPECT_GE(maxA, (*omr)[2]);
    EXPECT_GE(maxN, (*omr)[3]);
    const double tett = std::min(((*omr)[2] - (*omr)[0]) / (maxA - minA), ((*omr)[3] - (*omr)[1]) / (maxN - minN));
    const double fyller = std::max(((*omr)[2] - (*omr)[0]) / (maxA - minA), ((*omr)[3] - (*omr)[1]) / (maxN - minN));
    EXPECT_GT(fyller, 0.97);
    EXPECT_GT(tett, 0.0);
}

// The standard tool's right-click menu: every entry enabled while there is
// a current group, and the four of the current group and the position do
// what they say.
TEST_F(TegnBrukerveg, HoyreklikkmenyensPunkterVirker)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    ASSERT_TRUE(kommando(u"Vis/FørsteGr"));
    ASSERT_TRUE(app->Dokument()->HarAktuellGruppe());
    const QPointF klikk(60, 45);
    const std::unique_ptr<QMenu> meny = view().Verktoymeny(klikk);
    ASSERT_NE(meny, nullptr);
    std::map<QString, QAction*> punkt;
    for (QAction* a : meny->actions()) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        punkt[a->text()] = a;
    }
    ASSERT_EQ(punkt.size(), 7u);
    if (const char* ut = std::getenv("KOVLA_SKJERMBILDER")) {
        meny->adjustSize();
        meny->grab().save(QString::fromUtf8(ut) + QStringLiteral("/hoyreklikkmeny.png"));
    }
    // The position the menu was asked for.
    double a = 0, n = 0;
    view().HentVisning().PikselTilTerreng(klikk.x(), klikk.y(), a, n);

    // A modal dialog of the type, when the entry is triggered.
    const auto gir = [&](const QString& tekst, auto* type) {
        using D = std::remove_pointer_t<decltype(type)>;
        bool vist = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()); d && !vist) {
                vist = true;
                d->reject();
            }
        });
        t.start(20);
        punkt.at(tekst)->trigger();
        const bool ferdig = SpinnTil([&] { return vist && LJ_Ledig(); });
        t.stop();
        return ferdig;
    };
    EXPECT_TRUE(gir(QStringLiteral("Punktinfo..."), static_cast<dlgRedKoor*>(nullptr)));
    EXPECT_TRUE(gir(QStringLiteral("&Tilknyttet dokument..."), static_cast<dlgVisLink*>(nullptr)));

    CKovlaDockablePane* ginfo = app->Hovedvindu()->Paneler().front();
    KjorKommando(10301);
    ASSERT_TRUE(SpinnTil([&] { return !ginfo->ErSynlig(); }));
    punkt.at(QStringLiteral("Gruppeinformasjon"))->trigger();
    EXPECT_TRUE(SpinnTil([&] { return ginfo->ErSynlig(); }));

    QGuiApplication::clipboard()->clear();
    punkt.at(QStringLiteral("Kopier koordinat"))->trigger();
    const QString vent = QString::asprintf("%.2f %.2f", n, a);
    EXPECT_TRUE(SpinnTil([&] { return QGuiApplication::clipboard()->text() == vent; }))
        << QGuiApplication::clipboard()->text().toStdString() << " / " << vent.toStdString();
}

// A click with the zoom tool divides the scale by the drawing set-up's
// click-zoom factor, about the point; a turned map stays turned.
TEST_F(TegnBrukerveg, KlikkzoomMedFaktorenFraOppsettet)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    ASSERT_TRUE(makro(rotasjon("..KlikkzoomFaktor 2\r\n..DefRotasjonGon 1\r\n..RotasjonGon 50\r\n")));
    ASSERT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 2);
    const double for_ = view().Maalestokk();
    const QPointF klikk(view().width() / 2.0 + 30, view().height() / 2.0 - 20);
    const auto [a, n] = vedPiksel(klikk.x(), klikk.y());
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Zoom"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 1; }));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, klikk, view().mapToGlobal(klikk), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &e);
    }
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_NEAR(view().Maalestokk(), for_ / 2, for_ * 1e-3);
    EXPECT_NEAR(view().HentVisning().SentrumOst(), a, view().HentVisning().MeterPerPiksel());
    EXPECT_NEAR(view().HentVisning().SentrumNord(), n, view().HentVisning().MeterPerPiksel());
    EXPECT_NEAR(gon(), 50.0, 1e-6);
}

// Vis > Distanse from a road's bend B to its end C, where a road of another
// file runs through B (its first segment, its own bends 100 m from B): the
// clicks beside B and C, within the pointing tolerance of both roads at B,
// give B to C, 500 m, B being the point the pointer read-out snaps to at the
// same pixel; upright and turned, whichever file was opened first.
TEST_F(TegnBrukerveg, DistanseGirPunktetSomKlikkes)
{
    const std::string hode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                             "...ORIGO-NØ 6649000.5 597000.25\r\n...ENHET 0.01\r\n..OMRÅDE\r\n"
                             "...MIN-NØ 6648600 596800\r\n...MAX-NØ 6649500 597500\r\n";
    // Road 1: A (0, -300), B (0, 0), C (300, 400) from the origin (east,
    // north); road 2: (-100, 0), (100, 0), (400, 400).
    const fs::path vei1 = mappe / "vei1.sos", vei2 = mappe / "vei2.sos";
    SkrivFil(vei1, hode + ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n-30000 0\r\n0 0\r\n40000 30000\r\n.SLUTT\r\n");
    SkrivFil(vei2, hode + ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n0 -10000\r\n0 10000\r\n40000 40000\r\n.SLUTT\r\n");
    const double bA = 597000.25, bN = 6649000.5, cA = 597300.25, cN = 6649400.5;
    const auto mus = [&](QEvent::Type type, QPointF p, Qt::KeyboardModifiers taster = Qt::NoModifier) {
        const Qt::MouseButton knapp = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, view().mapToGlobal(p), knapp,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, taster);
        QApplication::sendEvent(&view(), &e);
    };
    const auto piksel = [&](double a, double n) {
        double x = 0, y = 0;
        view().HentVisning().TerrengTilPiksel(a, n, x, y);
        return QPointF(std::round(x), std::round(y));
    };
    for (const bool forstVei2 : {false, true})
        for (const double rot : {0.0, 50.0}) {
            SCOPED_TRACE(std::string(forstVei2 ? "vei2 first" : "vei1 first") + ", " + std::to_string(rot) + " gon");
            const std::vector<std::u16string> filer{UT_FraPath(forstVei2 ? vei2 : vei1),
                                                    UT_FraPath(forstVei2 ? vei1 : vei2)};
            ASSERT_TRUE(StartProgram(app, filer, 2));
            CMainFrame& ramme = *app->Hovedvindu();
            if (rot != 0) {
                ASSERT_TRUE(makro(rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon 50\r\n")));
            }
            ASSERT_TRUE(kommando(u"Tegn/Base"));
            // Beside B, about a metre from each road.
            const QPointF vedB = piksel(bA + 2, bN + 1), vedC = piksel(cA - 2, cN - 1);
            {
                // B within the pointing box about the click: both roads touch it.
                double a = 0, n = 0;
                view().HentVisning().PikselTilTerreng(vedB.x(), vedB.y(), a, n);
                const double halv = view().Maalestokk() * PekeInnstillinger().Hent().PekeToleranseMm / 2000.0;
                ASSERT_LT(std::max(std::fabs(a - bA), std::fabs(n - bN)), halv);
            }

            // The read-out at that pixel, snapping to the foreground.
            KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/KoordMus"));
            mus(QEvent::MouseMove, vedB, Qt::ShiftModifier | Qt::ControlModifier);
            const std::regex tall("n(-?[0-9.]+)  ø(-?[0-9.]+)");
            std::smatch m;
            std::string status;
            ASSERT_TRUE(SpinnTil([&] {
                status = ramme.Statustekst(2).toStdString();
                return std::regex_search(status, m, tall);
            })) << status;
            // Read as the program writes them, whatever the locale.
            EXPECT_NEAR(UT_Desimaltall(plat::fromUtf8(m[1].str()).c_str()), bN, 0.005) << status;
            EXPECT_NEAR(UT_Desimaltall(plat::fromUtf8(m[2].str()).c_str()), bA, 0.005) << status;
            KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/StdVkt"));

            KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/Distanse"));
            ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 5; }));
            mus(QEvent::MouseMove, vedB);
            mus(QEvent::MouseButtonPress, vedB);
            mus(QEvent::MouseButtonRelease, vedB);
            ASSERT_TRUE(SpinnTil([&] { return ramme.Statustekst(2).contains(QStringLiteral("Pek på andre punkt")); }))
                << ramme.Statustekst(2).toStdString();
            mus(QEvent::MouseMove, vedC);
            mus(QEvent::MouseButtonPress, vedC);
            mus(QEvent::MouseButtonRelease, vedC);
            ASSERT_TRUE(SpinnTil([&] { return ramme.Statustekst(2).startsWith(QStringLiteral("Retn.:")); }))
                << ramme.Statustekst(2).toStdString();
            EXPECT_EQ(ramme.Statustekst(2).toStdString(), "Retn.: 40.97gon, Avst.: 500.000m    (Snappet begge punkt)");
            ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 0 && LJ_Ledig(); }));
            if (forstVei2 && rot != 0) {
                Spinn(5);
                skjermbilde("distanse-turnet.png");
            }
            AvsluttProgram(app);
        }
}

// Vis > Distanse drawn into the map, then Escape: the magenta measuring
// line is gone from the window at once (the window composed again from the
// layers), both after a finished measurement and while the second point is
// still being pointed at.
TEST_F(TegnBrukerveg, EscapeFjernerMaalelinjen)
{
    // Two short roads in opposite corners: the measurement lies between them.
    ASSERT_TRUE(startPaaGruppe(".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n0 0\r\n0 1000\r\n"
                               ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n100000 99000\r\n100000 100000\r\n",
                               1));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    const auto mus = [&](QEvent::Type type, QPointF p) {
        const Qt::MouseButton knapp = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, view().mapToGlobal(p), knapp,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &e);
    };
    const auto piksel = [&](double a, double n) {
        double x = 0, y = 0;
        view().HentVisning().TerrengTilPiksel(a, n, x, y);
        return QPointF(std::round(x), std::round(y));
    };
    // The magenta of the line between the points, away from the markers.
    const auto magenta = [&] {
        Spinn();
        view().repaint();
        const QImage b = view().grab().toImage();
        const QPointF p0 = piksel(300, 500), p1 = piksel(600, 500);
        int n = 0;
        for (int x = int(p0.x()) + 20; x < int(p1.x()) - 20; ++x)
            for (int y = int(p0.y()) - 3; y <= int(p0.y()) + 3; ++y)
                n += (b.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
        return n;
    };
    ASSERT_EQ(magenta(), 0);
    CMainFrame& ramme = *app->Hovedvindu();
    for (const bool ferdig : {true, false}) {
        SCOPED_TRACE(ferdig ? "after the measurement" : "while measuring");
        ASSERT_TRUE(kommando(u"Vis/Distanse"));
        ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 5; }));
        mus(QEvent::MouseMove, piksel(300, 500));
        mus(QEvent::MouseButtonPress, piksel(300, 500));
        mus(QEvent::MouseButtonRelease, piksel(300, 500));
        ASSERT_TRUE(SpinnTil([&] { return ramme.Statustekst(2).contains(QStringLiteral("Pek på andre punkt")); }));
        mus(QEvent::MouseMove, piksel(600, 500));
        if (ferdig) {
            mus(QEvent::MouseButtonPress, piksel(600, 500));
            mus(QEvent::MouseButtonRelease, piksel(600, 500));
            ASSERT_TRUE(SpinnTil([&] { return ramme.Statustekst(2).startsWith(QStringLiteral("Retn.:")); }));
            ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 0 && LJ_Ledig(); }));
        }
        EXPECT_GT(magenta(), 50) << "the measuring line on the map";
        QKeyEvent ned(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent opp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view(), &ned);
        QApplication::sendEvent(&view(), &opp);
        ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 0 && LJ_Ledig(); }));
        EXPECT_EQ(magenta(), 0) << "the measuring line after Escape";
    }
}

// Vis > Areal on a surface made current: its area in the status bar, and
// on the map the surface filled solid in magenta (0xFF00FF) with the marker
// point over the fill.
TEST_F(TegnBrukerveg, VisArealFyllerFlaten)
{
    // A ring of 80 x 100 m about (500, 500) and the surface inside it.
    ASSERT_TRUE(startPaaGruppe(".KURVE 1:\r\n..OBJTYPE Grense\r\n..NØ\r\n45000 46000\r\n45000 54000\r\n"
                               "55000 54000\r\n55000 46000\r\n45000 46000\r\n"
                               ".FLATE 2:\r\n..OBJTYPE Skog\r\n..REF :1\r\n..NØ\r\n50000 50000\r\n",
                               2));
    int16_t navn = 0;
    ASSERT_TRUE(AktGruppe().HentNavneNr(&navn));
    ASSERT_EQ(navn, L_FLATE);
    // The interior of the surface, a few pixels in from its edges.
    const auto innenfor = [&](const QImage& b, QRgb farge) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        view().HentVisning().TerrengTilPiksel(460, 550, x0, y0);
        view().HentVisning().TerrengTilPiksel(540, 450, x1, y1);
        int treff = 0, alle = 0;
        for (int y = static_cast<int>(y0) + 4; y < static_cast<int>(y1) - 4; ++y)
            for (int x = static_cast<int>(x0) + 4; x < static_cast<int>(x1) - 4; ++x, ++alle)
                treff += b.pixel(x, y) == farge ? 1 : 0;
        return alle > 0 ? static_cast<double>(treff) / alle : 0.0;
    };
    constexpr QRgb magenta = qRgb(255, 0, 255);
    // The pointing's highlight gone: nothing filled.
    OppdaterKartUtenUtheving();
    Spinn();
    EXPECT_LT(innenfor(view().grab().toImage(), magenta), 0.01);

    ASSERT_TRUE(kommando(u"Vis/Areal"));
    Spinn();
    EXPECT_EQ(app->Hovedvindu()->Statustekst(2), QStringLiteral("Areal: 8000.0 m2."));
    const QImage bilde = view().grab().toImage();
    EXPECT_GT(innenfor(bilde, magenta), 0.9);
    // The marker point (red) over the fill, at the current point.
    double ma = 0, mn = 0;
    ASSERT_TRUE(app->Dokument()->LagAdmin().HentMarkering(ma, mn));
    double mx = 0, my = 0;
    view().HentVisning().TerrengTilPiksel(ma, mn, mx, my);
    EXPECT_EQ(bilde.pixel(static_cast<int>(std::lround(mx)), static_cast<int>(std::lround(my))), qRgb(255, 0, 0));
    skjermbilde("vis-areal.png");
}

// With Vis > HøydeProfil on, a click of the standard pointer on another
// group makes the profile that group's, as the group browsing does.
TEST_F(TegnBrukerveg, PekingFolgesAvHoydeprofilen)
{
    ASSERT_TRUE(startPaaGruppe(".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØH\r\n10000 10000 1000\r\n10000 50000 1100\r\n"
                               "10000 90000 1200\r\n"
                               ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NØH\r\n80000 10000 2000\r\n80000 30000 2100\r\n"
                               "80000 50000 2200\r\n80000 70000 2300\r\n80000 90000 2400\r\n",
                               1));
    ASSERT_TRUE(kommando(u"Vis/HøydeProfil"));
    ASSERT_EQ(HoydeVisning().Modus(), ViHoydemodus::Profil);
    const auto hoyder = [] {
        std::vector<double> h;
        if (const auto p = HoydeVisning().Profil())
            for (const ViProfilpunkt& pt : p->punkter)
                h.push_back(pt.hoyde);
        return h;
    };
    ASSERT_TRUE(SpinnTil([&] { return hoyder().size() == 3; }));
    EXPECT_EQ(hoyder(), (std::vector<double>{10, 11, 12}));

    // A click on the second curve's middle point with the standard pointer.
    ASSERT_EQ(ViVerktoy().Aktuelt(), 0);
    double x = 0, y = 0;
    view().HentVisning().TerrengTilPiksel(500, 800, x, y);
    const QPointF klikk(std::round(x), std::round(y));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, klikk, view().mapToGlobal(klikk), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &e);
    }
    ASSERT_TRUE(SpinnTil([] {
        LC_BGR g;
        return LJ_Ledig() && AktGruppe().HentBgr(&g) && g.lNr == 2;
    }));
    ASSERT_TRUE(SpinnTil([&] { return hoyder().size() == 5; })) << hoyder().size();
    EXPECT_EQ(hoyder(), (std::vector<double>{20, 21, 22, 23, 24}));
    ASSERT_TRUE(kommando(u"Vis/HøydeProfil"));
}

// Zooming in past 1:1 stops at 1:1, but geographic coordinates (system 84)
// keep their scale.
TEST_F(TegnBrukerveg, GeografiskeKoordinaterBeholderSkalaenVedGrensen)
{
    const fs::path geo = mappe / "Geo.sos";
    SkrivFil(geo, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 84\r\n...ORIGO-NØ 0 0\r\n"
                  "...ENHET 0.000001\r\n..OMRÅDE\r\n...MIN-NØ 59.9 10.7\r\n...MAX-NØ 60.0 10.8\r\n"
                  "..ZOZO-VERSJON 4.60\r\n.KURVE 1:\r\n..OBJTYPE Testkurve\r\n..NØ\r\n59910000 10710000\r\n"
                  "59990000 10790000\r\n.SLUTT\r\n");
    for (const auto& [fil, vent] : {std::pair{SkrivKvadratfil(mappe), 1.0}, {geo, 1.5}}) {
        SCOPED_TRACE(fil.string());
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
        ASSERT_TRUE(makro(".Tegn/Målestokk\r\n..Målestokkstall 1.5\r\n"));
        ASSERT_NEAR(view().Maalestokk(), 1.5, 1e-6);
        ASSERT_TRUE(kommando(u"Tegn/Pluss"));
        EXPECT_NEAR(view().Maalestokk(), vent, 1e-6);
        AvsluttProgram(app);
    }
}

// The Standard toolbar's "Utvalg" (union) or "Snitt" (intersection),
// whichever the selection set-up combines by, checked while the selection
// filter is on.
TEST_F(TegnBrukerveg, VerktoylinjensUtvalgOgSnittFolgerUtvalget)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    CMainFrame& f = *app->Hovedvindu();
    QAction* utvalg = f.Utvalgsknapp(12171);
    QAction* snitt = f.Utvalgsknapp(33513);
    ASSERT_TRUE(utvalg && snitt);
    const auto paLinja = [&](QAction* a) { return f.findChild<QToolBar*>(QStringLiteral("Standard"))->actions().contains(a); };
    EXPECT_TRUE(paLinja(utvalg) && paLinja(snitt));
    EXPECT_EQ(utvalg->text(), QStringLiteral("Utvalg"));
    EXPECT_EQ(snitt->text(), QStringLiteral("Snitt"));
    struct Steg {
        const char* hva;
        std::string makro;
        bool snittVist, paa;
    };
    const Steg steg[] = {
        {"union, off", ".Utvalg/Av\r\n", false, false},
        {"union, on", ".Utvalg/På\r\n", false, true},
        {"intersection, on", ".Utvalg/Oppsett\r\n..Snitt 1\r\n", true, true},
        {"intersection, off", ".Utvalg/Av\r\n", true, false},
        {"union again", ".Utvalg/Oppsett\r\n..Union 1\r\n", false, false},
    };
    for (const Steg& t : steg) {
        SCOPED_TRACE(t.hva);
        ASSERT_TRUE(makro(t.makro));
        EXPECT_TRUE(SpinnTil([&] {
            QAction* vist = t.snittVist ? snitt : utvalg;
            QAction* skjult = t.snittVist ? utvalg : snitt;
            return vist->isVisible() && !skjult->isVisible() && vist->isChecked() == t.paa && !skjult->isChecked();
        }));
    }
    // Pressed, the button switches the filter like its menu item.
    const bool for_ = UtvalgAktivt() != 0;
    f.OppdaterKommandotilstander();
    ASSERT_TRUE(utvalg->isEnabled());
    utvalg->trigger();
    EXPECT_TRUE(SpinnTil([&] { return LJ_Ledig() && (UtvalgAktivt() != 0) != for_; }))
        << for_ << " " << UtvalgAktivt() << " " << f.Statustekst(2).toStdString();
    // The filter is the program's: off again for what comes after.
    ASSERT_TRUE(makro(".Utvalg/Av\r\n"));
}

// "&3D" in the Vis menu shows and hides the 3D pane (the fourth display
// mode), and the height modes and "Med kommandofil" carry their check
// marks, the last from the start.
TEST_F(TegnBrukerveg, MerkeneIMenyeneFolgerModusene)
{
    const fs::path kom = KopierEksempel(mappe, "Eksempel.kom");
    InstallerRegelTegning(UT_FraPath(kom));
    struct Tilbake {
        ~Tilbake() { InstallerRegelTegning({}); }
    } tilbake;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    CMainFrame& f = *app->Hovedvindu();
    const auto merket = [&](uint32_t id) {
        f.OppdaterKommandotilstander();
        QAction* a = f.Handling(id);
        return a && a->isCheckable() && a->isChecked();
    };
    EXPECT_TRUE(merket(12479)) << "drawing with the command file, before any toggle";
    ASSERT_TRUE(kommando(u"Tegn/MedKommandofil"));
    EXPECT_FALSE(merket(12479));
    ASSERT_TRUE(kommando(u"Tegn/MedKommandofil"));
    EXPECT_TRUE(merket(12479));

    QAction* treD = f.Handling(33202);
    ASSERT_NE(treD, nullptr);
    EXPECT_EQ(treD->text(), QStringLiteral("&3D"));
    EXPECT_FALSE(merket(33202));
    treD->trigger();
    EXPECT_TRUE(SpinnTil([&] { return merket(33202); }));
    EXPECT_TRUE(HoydeVisning().TreD());
    // Another height mode ends it, as the pane goes with it.
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    EXPECT_TRUE(merket(33175));
    EXPECT_FALSE(merket(33202));
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    EXPECT_FALSE(merket(33175));
    treD->trigger();
    EXPECT_TRUE(SpinnTil([&] { return merket(33202); }));
    treD->trigger();
    EXPECT_TRUE(SpinnTil([&] { return !merket(33202); }));

    // Recording a macro, and deleted central-database groups shown.
    EXPECT_FALSE(merket(33381));
    // (The recording's start asks for its file; here the file is given.)
    SettInnspillingsfil(UT_FraPath(mappe / "opptak.MKO"));
    TomMakroLinjer();
    SettMakroInnspilling(true);
    EXPECT_TRUE(merket(33381));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/SpillInnMakro"));
    EXPECT_FALSE(merket(33381));
    const bool slettaFor = merket(33525);
    ASSERT_TRUE(kommando(u"Fil/Gavlo/SlettaSynlig"));
    EXPECT_TRUE(SpinnTil([&] { return merket(33525) != slettaFor; }));
    ASSERT_TRUE(kommando(u"Fil/Gavlo/SlettaSynlig"));
    EXPECT_TRUE(SpinnTil([&] { return merket(33525) == slettaFor; }));

    // "Pek" is checked while the standard pointer tool is the one in use.
    EXPECT_TRUE(merket(kKommandoPek));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/KoordMus"));
    EXPECT_FALSE(merket(kKommandoPek));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/StdVkt"));
    EXPECT_TRUE(merket(kKommandoPek));
}

// The Tegn menu's window commands run as drawing jobs of their own names
// (the timing lines of the log show them), and walk the history.
TEST_F(TegnBrukerveg, VinduskommandoeneKjorerSomTegnejobber)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    LJ_SettTidtaking(true);
    struct Tilbake {
        ~Tilbake() { LJ_SettTidtaking(false); }
    } tilbake;
    const double alle = view().Maalestokk();
    struct Steg {
        const char16_t* kommando;
        const char* jobb;
        double skala;
    };
    const Steg steg[] = {
        {u"Tegn/Pluss", "Tegning", alle / 2},   {u"Tegn/Pluss", "Tegning", alle / 4},
        {u"Tegn/Forrige", "Tegn forrige", alle / 2}, {u"Tegn/Neste", "Tegn neste", alle / 4},
        {u"Tegn/Base", "Tegn base", alle},
    };
    for (const Steg& t : steg) {
        SCOPED_TRACE(t.jobb);
        const std::string linje = "\"" + std::string(t.jobb) + "\" brukte";
        const auto antall = [&] {
            const std::string logg = LesFil(UT_TilPath(HL_HentAapenLogg()));
            size_t n = 0;
            for (size_t p = 0; (p = logg.find(linje, p)) != std::string::npos; ++p)
                ++n;
            return n;
        };
        const size_t for_ = antall();
        ASSERT_TRUE(kommando(t.kommando));
        EXPECT_TRUE(SpinnTil([&] { return antall() > for_; }));
        EXPECT_NEAR(view().Maalestokk(), t.skala, t.skala * 1e-3);
    }
}

// The keys of the map as the README tells them: the arrow keys leave the
// window where it is (they only nudge the pointer tool); "+" and "-" are the
// keys of zooming in and out by the scale steps, Home of all data, Alt+Left
// and Alt+Right of the previous and next window; the wheel zooms.
TEST_F(TegnBrukerveg, TasteneIKartet)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    const auto hjorner = [&] { return view().Hjorner(); };
    const double alle = view().Maalestokk();
    const auto for_ = hjorner();
    for (const Qt::Key tast : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent ned(QEvent::KeyPress, tast, Qt::NoModifier), opp(QEvent::KeyRelease, tast, Qt::NoModifier);
        QApplication::sendEvent(&view(), &ned);
        QApplication::sendEvent(&view(), &opp);
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn();
        EXPECT_EQ(hjorner(), for_) << tast;
    }
    const auto snarvei = [&](uint32_t id) {
        QAction* a = app->Hovedvindu()->Handling(id);
        return a ? a->shortcut() : QKeySequence();
    };
    EXPECT_EQ(snarvei(32853), QKeySequence(Qt::Key_Plus));
    EXPECT_EQ(snarvei(32854), QKeySequence(Qt::Key_Minus));
    EXPECT_EQ(snarvei(32839), QKeySequence(Qt::Key_Home));
    EXPECT_EQ(snarvei(32841), QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(snarvei(33573), QKeySequence(Qt::ALT | Qt::Key_Right));
    // The command of a key; true when the map came to the scale.
    const auto utfor = [&](const char16_t* navn, double skala) {
        const bool kom = kommando(navn) && SpinnTil([&] {
            return LJ_Ledig() && std::abs(view().Maalestokk() - skala) < skala * 1e-3;
        });
        EXPECT_NEAR(view().Maalestokk(), skala, skala * 1e-3) << plat::toUtf8(navn);
        return kom;
    };
    ASSERT_TRUE(utfor(u"Tegn/Pluss", alle / 2));
    ASSERT_TRUE(utfor(u"Tegn/Minus", alle));
    const QPointF midt(view().width() / 2.0, view().height() / 2.0);
    QWheelEvent hjul(midt, view().mapToGlobal(midt), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view(), &hjul);
    EXPECT_TRUE(SpinnTil([&] { return LJ_Ledig() && view().Maalestokk() < alle * 0.9; })) << view().Maalestokk();
    ASSERT_TRUE(utfor(u"Tegn/Base", alle));
}

// A menu's letter typed in the map opens that menu; another letter only
// beeps.
TEST_F(TegnBrukerveg, MenybokstavIKartetAapnerMenyen)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    QMenuBar* linje = app->Hovedvindu()->menuBar();
    for (const auto& [tast, navn] : {std::pair{Qt::Key_T, "Tegn"}, {Qt::Key_V, "Vis"}, {Qt::Key_S, "List"}}) {
        SCOPED_TRACE(navn);
        const QString meny = QString::fromUtf8(navn);
        linje->setActiveAction(nullptr);
        const QString tekst = QString(QChar(static_cast<char16_t>(tast))).toLower();
        QKeyEvent e(QEvent::KeyPress, tast, Qt::NoModifier, tekst);
        QApplication::sendEvent(&view(), &e);
        EXPECT_TRUE(SpinnTil([&] {
            return linje->activeAction() && linje->activeAction()->text().remove(QLatin1Char('&')) == meny;
        }));
        if (QAction* a = linje->activeAction(); a && a->menu())
            a->menu()->close();
    }
    linje->setActiveAction(nullptr);
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(&view(), &q);
    Spinn();
    EXPECT_EQ(linje->activeAction(), nullptr);
}

// The side view ("Vis/HøydeSide") shows the map window from the side: a
// zoom of the map draws it anew for the new window.
TEST_F(TegnBrukerveg, HoydeFraSidenFolgerKartvinduet)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    ASSERT_TRUE(SpinnTil([] { return ViHoydevindu() && HoydeVisning().Sideomraade().harHoyder; }))
        << (bokser.Bokser().empty() ? std::string() : plat::toUtf8(bokser.Bokser().back().tekst));
    const ViSideomraade helt = HoydeVisning().Sideomraade();
    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    EXPECT_TRUE(SpinnTil([&] {
        const ViSideomraade o = HoydeVisning().Sideomraade();
        return LJ_Ledig() && o.harHoyder && o.maxA - o.minA < (helt.maxA - helt.minA) * 0.75;
    }));
    EXPECT_TRUE(bokser.Bokser().empty());
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
}

// A drag with the pan tool in a turned map: the terrain under the press
// ends under the release, and the map stays turned.
TEST_F(TegnBrukerveg, PanoreringITurnetKart)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    ASSERT_TRUE(makro(rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon 70\r\n")));
    const QPointF fra(100, 120), til(260, 70);
    const auto [a, n] = vedPiksel(fra.x(), fra.y());
    const double mpp = view().HentVisning().MeterPerPiksel();
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Panorer"));
    ASSERT_TRUE(SpinnTil([] { return ViVerktoy().Aktuelt() == 2; }));
    const auto mus = [&](QEvent::Type type, QPointF p, Qt::MouseButtons knapper) {
        QMouseEvent e(type, p, view().mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      knapper, Qt::NoModifier);
        QApplication::sendEvent(&view(), &e);
    };
    mus(QEvent::MouseButtonPress, fra, Qt::LeftButton);
    mus(QEvent::MouseMove, (fra + til) / 2, Qt::LeftButton);
    mus(QEvent::MouseMove, til, Qt::LeftButton);
    mus(QEvent::MouseButtonRelease, til, Qt::NoButton);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn();
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    const auto [a2, n2] = vedPiksel(til.x(), til.y());
    EXPECT_NEAR(a2, a, 1.5 * mpp);
    EXPECT_NEAR(n2, n, 1.5 * mpp);
    EXPECT_NEAR(gon(), 70.0, 1e-6);
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/StdVkt"));
}

// After a redraw the current group is read again and its read-out shown:
// the current point's coordinates turn olive when a zoom leaves the point
// outside the window, and back when it is in it again.
TEST_F(TegnBrukerveg, AvlesningenFolgerVinduetEtterTegning)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    ASSERT_TRUE(kommando(u"Vis/FørsteGr"));
    int32_t pnr = 0;
    ASSERT_TRUE(AktGruppe().HentPunktNr(&pnr));
    ASSERT_EQ(pnr, 1);
    const auto felt = [] { return HL_HentStatusfelt(2); };
    ASSERT_NE(plat::toUtf8(felt().tekst).find("n 100"), std::string::npos) << plat::toUtf8(felt().tekst);
    const uint32_t normal = felt().tekstfarge;
    const std::u16string tekst = felt().tekst;
    // Four times closer about the centre (500, 500): (100, 100) is outside.
    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    ASSERT_TRUE(kommando(u"Tegn/Pluss"));
    ASSERT_FALSE(iVinduet(100, 100));
    EXPECT_TRUE(SpinnTil([&] { return felt().tekstfarge != normal; }));
    EXPECT_EQ(felt().tekst, tekst);
    EXPECT_TRUE(SpinnTil([&] { return app->Hovedvindu()->Statustekst(2).toStdU16String() == tekst; }));
    ASSERT_TRUE(kommando(u"Tegn/Base"));
    EXPECT_TRUE(SpinnTil([&] { return felt().tekstfarge == normal; }));
}

// A job that changes the current group behind its back (its first line and
// its current point) leaves the read-out as it was; the next redraw reads
// the group again and shows the change.
TEST_F(TegnBrukerveg, AvlesningenViserEndringEtterTegning)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    // The short pane shows the object type.
    const cVisningVariabler forrige = VisningVariabler().Hent();
    struct Tilbake {
        cVisningVariabler v;
        ~Tilbake() { VisningVariabler().Sett(v); }
    } tilbake{forrige};
    VisningVariabler().Endre([](cVisningVariabler& v) {
        v.Gruppefelt = u"..OBJTYPE";
        v.GruppefeltMedNavn = 0;
    });
    ASSERT_TRUE(kommando(u"Vis/FørsteGr"));
    const auto kort = [] { return plat::toUtf8(HL_HentStatusfelt(1).tekst); };
    const auto punkt = [] { return plat::toUtf8(HL_HentStatusfelt(2).tekst); };
    ASSERT_TRUE(SpinnTil([&] { return kort().find("Testkurve") != std::string::npos; })) << kort();
    ASSERT_NE(punkt().find("n 100.00  ø 100.00"), std::string::npos) << punkt();
    const cAktGruppeTilstand akt = AktGruppe().Tilstand();
    ASSERT_TRUE(akt.gyldig);
    bool skrevet = false;
    StartLangJobb(u"Endre gruppen", LJ_VANLIG, HentKartvinduHandle(), [&] {
        auto laas = app->Dokument()->LaasBaser();
        CTirbo& b = *akt.base;
        if (b.LC_RxGr(&akt.bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return;
        b.LC_PutGi(2, u"..OBJTYPE Endretkurve");
        b.LC_PutTK(1, 150, 120);
        skrevet = b.LC_WxGr(LC_SKRIV_NAA) == 1;
    }, 0);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(skrevet);
    EXPECT_NE(kort().find("Testkurve"), std::string::npos) << "nothing told the read-out yet";
    ASSERT_TRUE(kommando(u"Tegn/Nytt"));
    EXPECT_TRUE(SpinnTil([&] { return kort().find("Endretkurve") != std::string::npos; })) << kort();
    EXPECT_TRUE(SpinnTil([&] { return punkt().find("n 120.00  ø 150.00") != std::string::npos; })) << punkt();
}

// The read-out at the end of a drawing never waits for the UI thread: a
// drawing ends while the UI thread waits for it and handles nothing (as the
// exit waits for the worker), with a current group and the group
// information pane there to be told.
TEST_F(TegnBrukerveg, TegningVenterIkkePaaUiTraaden)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    ASSERT_TRUE(kommando(u"Vis/FørsteGr"));
    ASSERT_TRUE(AktGruppe().ErGyldig());
    for (int runde = 0; runde < 5; ++runde) {
        SCOPED_TRACE(runde);
        KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Nytt"));
        const auto slutt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!LJ_Ledig() && std::chrono::steady_clock::now() < slutt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(LJ_Ledig());
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    }
}

// In a map turned a quarter by the rotation set-up, a text and a symbol
// without a direction of their own stand upright on the screen, or turn
// with the map when the set-up's two settings say so: a long text is wide
// upright and tall turned, a symbol far wider than high swaps its sides.
// A text that a point selection puts at a point follows the text setting.
TEST_F(TegnBrukerveg, TekstOgSymbolUtenRetningITurnetKart)
{
    const fs::path kom = mappe / "uten-retning.kom";
    SkrivFil(kom, ".GRUPPE-UTVALG T\r\n..VELG ..OBJTYPE = T\r\n..BRUK-REGEL T\r\n"
                  ".GRUPPE-UTVALG P\r\n..VELG ..OBJTYPE = P\r\n..BRUK-REGEL P\r\n"
                  ".PUNKT-UTVALG K\r\n..VELG ...KP = 1\r\n..BRUK-REGEL K\r\n"
                  ".DEF-TEGNEREGEL T\r\n..TEGN-TEKST\r\n...TEKST ..STRENG\r\n...DIMENSJON 4\r\n"
                  ".DEF-TEGNEREGEL P\r\n..TEGN-PUNKT\r\n...SYMBOL SG 4\r\n...DIMENSJON 2 10\r\n"
                  ".DEF-TEGNEREGEL K\r\n..TEGN-TEKST\r\n...TEKST \"HHHHHH\"\r\n...DIMENSJON 4\r\n");
    InstallerRegelTegning(UT_FraPath(kom));
    struct Tilbake {
        ~Tilbake() { InstallerRegelTegning({}); }
    } tilbake;
    const fs::path fil = mappe / "uten-retning.sos";
    SkrivFil(fil, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                  "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n"
                  ".TEKST 1:\r\n..OBJTYPE T\r\n..STRENG \"HHHHHH\"\r\n..NØ\r\n80000 50000\r\n"
                  ".PUNKT 2:\r\n..OBJTYPE P\r\n..NØ\r\n20000 50000\r\n"
                  ".PUNKT 3:\r\n..OBJTYPE Q\r\n..NØ\r\n50000 50000 ...KP 1\r\n.SLUTT\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    // The box of the dark grey pixels about the terrain point (not the
    // current group's red mark).
    const auto boks = [&](double a, double n) {
        const QImage bilde = view().HentBilde();
        double x = 0, y = 0;
        view().HentVisning().TerrengTilPiksel(a, n, x, y);
        QRect r;
        for (int j = static_cast<int>(y) - 80; j <= static_cast<int>(y) + 80; ++j)
            for (int i = static_cast<int>(x) - 80; i <= static_cast<int>(x) + 80; ++i)
                if (bilde.valid(i, j)) {
                    const QRgb p = bilde.pixel(i, j);
                    if (qGray(p) < 160 && std::abs(qRed(p) - qBlue(p)) < 40 && std::abs(qRed(p) - qGreen(p)) < 40)
                        r |= QRect(i, j, 1, 1);
                }
        return r;
    };
    struct Tilfelle {
        const char* hva;
        int gon;
        bool tekst, symbol; // the two settings
    };
    const Tilfelle tabell[] = {
        {"not turned", 0, false, false}, {"turned, both upright", 100, false, false},
        {"turned, text with the map", 100, true, false}, {"turned, symbol with the map", 100, false, true},
    };
    std::optional<bool> symbolBred;
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.hva);
        ASSERT_TRUE(makro(rotasjon("..DefRotasjonGon 1\r\n..RotasjonGon " + std::to_string(t.gon) +
                                   "\r\n..RoterTekst " + (t.tekst ? "1" : "0") + "\r\n..RoterSymbol " +
                                   (t.symbol ? "1" : "0") + "\r\n")));
        ASSERT_NEAR(gon(), t.gon, 1e-6);
        ASSERT_TRUE(kommando(u"Tegn/Nytt"));
        Spinn();
        skjermbilde((std::string("uten-retning-") + std::to_string(&t - tabell) + ".png").c_str());
        const QRect tekst = boks(500, 800), symbol = boks(500, 200), iPunktet = boks(500, 500);
        ASSERT_GT(tekst.width() * tekst.height(), 20) << "the text drawn";
        ASSERT_GT(symbol.width() * symbol.height(), 20) << "the symbol drawn";
        ASSERT_GT(iPunktet.width() * iPunktet.height(), 20) << "the point's text drawn";
        // Upright, the text is wide; turned a quarter with the map, tall.
        for (const QRect& r : {tekst, iPunktet})
            EXPECT_EQ(r.width() > r.height(), t.gon == 0 || !t.tekst) << r.width() << "x" << r.height();
        EXPECT_NE(symbol.width(), symbol.height());
        const bool bred = symbol.width() > symbol.height();
        if (!symbolBred)
            symbolBred = bred;
        EXPECT_EQ(bred, *symbolBred == (t.gon == 0 || !t.symbol)) << symbol.width() << "x" << symbol.height();
    }
    ASSERT_TRUE(makro(".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 0\r\n..RoterTekst 0\r\n..RoterSymbol 0\r\n"));
}

} // namespace

// A turned view at 1:3629 brought back by Fil > Forrige > Base og
// innstillinger at three starts, each ended by Fil > Avslutt: it comes back
// at its own scale (1:3629 each time, not farther out at every start),
// with its rotation and its centre.
TEST_F(TegnBrukerveg, DreidVisningKommerTilbakeMedSammeMaalestokk)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));
    const double ventetGon = 100.0 - GM_RetningGon(596000, 6649000, 597000, 6649500);
    ASSERT_TRUE(makro(rotasjon("..DefRotasjonTast2pkt 1\r\n..AustPkt1 596000\r\n..NordPkt1 6649000\r\n"
                               "..AustPkt2 597000\r\n..NordPkt2 6649500\r\n") +
                      ".Tegn/Tast\r\n..Senterkoordinat 1\r\n..MinN 6649700\r\n..MinØ 597100\r\n"
                      "..Målestokk 3629\r\n"));
    ASSERT_NEAR(std::remainder(gon() - ventetGon, 400.0), 0.0, 1e-6);
    ASSERT_NEAR(view().Maalestokk(), 3629, 1);
    const double nord = view().HentVisning().SentrumNord(), ost = view().HentVisning().SentrumOst();
    skjermbilde("dreid-for-forrige.png");
    AvsluttSomBruker(app);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(StartProgram(app, {}, 0));
        KjorKommando(32780);
        ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && LJ_Ledig() && app->Dokument()->AntallFiler() == 1; }))
            << bokser.Liste();
        VentPaaMakro(false);
        Spinn();
        EXPECT_NEAR(view().Maalestokk(), 3629, 1);
        EXPECT_NEAR(std::remainder(gon() - ventetGon, 400.0), 0.0, 1e-6);
        EXPECT_NEAR(view().HentVisning().SentrumNord(), nord, 0.05);
        EXPECT_NEAR(view().HentVisning().SentrumOst(), ost, 0.05);
        skjermbilde(("dreid-forrige-" + std::to_string(start) + ".png").c_str());
        AvsluttSomBruker(app);
    }
    EXPECT_EQ(bokser.Liste().find("Makro avbrutt"), std::string::npos) << bokser.Liste();
}
