// The check commands in the running program: the sample file compared with a
// changed copy in the background (green, blue and red highlights and the
// ".fss" report), cross profiles on a generated road, the map-control
// submenu and the LOKALID command behind its dialog; a check that writes
// work lists closes the work-list window and resets the check flags first. With
// ZS_OPPSETT_SKJERMBILDER set the windows are saved there as pictures.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "KP_Status.h"
#include "Kommandoregister.h"
#include "KovlaArbeidsliste.h"
#include "KovlaKommandoer.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "dlgKontrollTverrprofil.h"
#include "dlgKtrlSamSFiler.h"

namespace fs = std::filesystem;

namespace {

void kpBilde(QWidget& w, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        w.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromUtf8(navn));
}

// Runs the command; every modal window is handed to svar, which closes it.
bool kpKjor(CKovlaApp& app, uint32_t id, const std::function<void(QWidget&)>& svar)
{
    int antall = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QWidget* d = QApplication::activeModalWidget(); d && d->isVisible()) {
            ++antall;
            svar(*d);
        }
    });
    t.start(30);
    plat::qt::sendMessage(app.Hovedvindu()->Handle(), plat::qt::msg::Command, id, 0);
    const bool ferdig = SpinnTil([&] { return antall > 0 && LJ_Ledig() && !QApplication::activeModalWidget(); });
    t.stop();
    Spinn();
    return ferdig;
}

// The sample with every ninth group's OBJTYPE changed and every eleventh
// group moved 5 m east.
fs::path kpEndretKopi(const fs::path& oslo, const fs::path& ut)
{
    std::ifstream inn(oslo, std::ios::binary);
    std::ofstream skriv(ut, std::ios::binary);
    std::string linje;
    long gruppe = -1;
    bool endre = false, flytt = false;
    while (std::getline(inn, linje)) {
        if (linje.size() > 1 && linje[0] == '.' && linje[1] != '.') {
            ++gruppe;
            endre = gruppe % 9 == 3;
            flytt = gruppe % 11 == 5;
        } else if (endre && linje.rfind("..OBJTYPE", 0) == 0) {
            linje = "..OBJTYPE Endret\r";
            endre = false;
        } else if (flytt && !linje.empty() && linje[0] >= '0' && linje[0] <= '9') {
            std::istringstream tall(linje);
            long n = 0, e = 0;
            std::string rest;
            if (tall >> n >> e) {
                std::getline(tall, rest);
                linje = std::to_string(n) + " " + std::to_string(e + 500) + rest;
            }
        }
        skriv << linje << "\n";
    }
    return ut;
}

int kpFarge(const QImage& b, QRgb f)
{
    return TellFarge(b, f);
}

class KontrollProgramTest : public testing::Test {
protected:
    void TearDown() override { AvsluttProgram(app); }
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(KontrollProgramTest, SammenlignOsloMedEndretKopi)
{
    const fs::path mappe = NyMappe("kontroll-sammenlign");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path endret = kpEndretKopi(oslo, mappe / "Endret.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(endret), true, false));
    app->View()->TegnNytt();
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    bool dialog = false, melding = false;
    ASSERT_TRUE(kpKjor(*app, 33208, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKtrlSamSFiler*>(&w)) {
            dialog = true;
            kpBilde(*d, "s6i51-sammenlign-dialog.png");
            d->accept();
        } else if (auto* m = dynamic_cast<QMessageBox*>(&w)) {
            melding = true;
            m->accept();
        } else {
            static_cast<QDialog&>(w).reject();
        }
    }));
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(melding);
    const QImage bilde = app->Hovedvindu()->grab().toImage();
    kpBilde(*app->Hovedvindu(), "s6i51-sammenlign-oslo.png");
    EXPECT_GT(kpFarge(bilde, qRgb(0, 255, 0)), 100);
    EXPECT_GT(kpFarge(bilde, qRgb(0, 0, 255)), 100);
    EXPECT_GT(kpFarge(bilde, qRgb(255, 0, 0)), 100);
    const std::string fss = LesFil(mappe / "Oslo.fss");
    EXPECT_NE(fss.find("*VERDI*: ..OBJTYPE"), std::string::npos);
    EXPECT_NE(fss.find("Finner ikke gruppe som er geografisk helt lik i forgrunn."), std::string::npos);
}

// Both files in the foreground, none in the background: OK of the dialog
// says why nothing is compared, in a box that waits to be read, and
// compares nothing.
TEST_F(KontrollProgramTest, SammenlignUtenBakgrunnSierHvorfor)
{
    const fs::path mappe = NyMappe("kontroll-sammenlign-uten-bakgrunn");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path endret = kpEndretKopi(oslo, mappe / "Endret.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo), UT_FraPath(endret)}, 2));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    std::vector<std::string> vist;
    ASSERT_TRUE(kpKjor(*app, 33208, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKtrlSamSFiler*>(&w)) {
            vist.push_back("dialog");
            d->accept();
        } else if (auto* m = dynamic_cast<QMessageBox*>(&w)) {
            vist.push_back(m->text().toStdString());
            kpBilde(*m, "sammenlign-uten-bakgrunn.png");
            m->accept();
        } else {
            vist.push_back("? " + static_cast<QDialog&>(w).windowTitle().toStdString());
            static_cast<QDialog&>(w).reject();
        }
    }));
    ASSERT_EQ(vist.size(), 2u) << ::testing::PrintToString(vist);
    EXPECT_EQ(vist[0], "dialog");
    EXPECT_NE(vist[1].find("Det trenges minst en fil i bakgrunn."), std::string::npos) << vist[1];
    EXPECT_FALSE(fs::exists(mappe / "Endret.fss")) << "nothing compared";
}

// A road centre line with edges at varying distances: equal on the first
// stretch, skewed on the second, one edge missing on the third.
fs::path kpVeg(const fs::path& mappe)
{
    const fs::path fil = mappe / "Veg.sos";
    std::ofstream ut(fil, std::ios::binary);
    auto linje = [&](int snr, const char* gi, std::initializer_list<std::pair<int, int>> p) {
        ut << ".KURVE " << snr << ":\r\n" << gi << "\r\n";
        for (const auto& [n, e] : p)
            ut << "..NØ\r\n" << n << " " << e << "\r\n";
    };
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ -20 -20\r\n...MAX-NØ 80 140\r\n..ZOZO-VERSJON 4.60\r\n";
    linje(1, "..OBJTYPE Vegsenter\r\n..RPJURLINJE 1221", {{0, 0}, {0, 4000}, {3000, 8000}, {3000, 12000}});
    linje(2, "..OBJTYPE Vegkant", {{300, -500}, {300, 3850}, {3300, 7850}, {3300, 12500}});
    linje(3, "..OBJTYPE Vegkant", {{-300, -500}, {-300, 4150}, {2400, 7750}, {2400, 9000}});
    linje(4, "..OBJTYPE Vegkant", {{2600, 9400}, {2600, 10600}});
    ut << ".SLUTT\r\n";
    return fil;
}

TEST_F(KontrollProgramTest, TverrprofilPaaGenerertVeg)
{
    const fs::path mappe = NyMappe("kontroll-tverrprofil");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(kpVeg(mappe))}, 1));
    // The work-list window open and the check flags off: the command closes
    // the window and resets the flags before its dialog shows.
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, 33179, 0);
    ASSERT_TRUE(SpinnTil([] { return HentArbeidslisteVindu() != nullptr; }));
    // "Vis/Arbeidsliste" is checked while its window is there.
    CMainFrame* ramme = app->Hovedvindu();
    ramme->OppdaterKommandotilstander();
    ASSERT_NE(ramme->Handling(33179), nullptr);
    EXPECT_TRUE(ramme->Handling(33179)->isChecked());
    KP_VisStatus(false);
    bool dialog = false;
    ASSERT_TRUE(kpKjor(*app, 33402, [&](QWidget& w) {
        if (auto* d = dynamic_cast<dlgKontrollTverrprofil*>(&w)) {
            dialog = true;
            EXPECT_EQ(HentArbeidslisteVindu(), nullptr);
            EXPECT_TRUE(KP_StatusVises());
            kpBilde(*d, "s6i51-tverrprofil-dialog.png");
            d->accept();
        } else {
            static_cast<QDialog&>(w).reject();
        }
    }));
    EXPECT_TRUE(dialog);
    ramme->OppdaterKommandotilstander();
    EXPECT_FALSE(ramme->Handling(33179)->isChecked());
    const QImage bilde = app->Hovedvindu()->grab().toImage();
    kpBilde(*app->Hovedvindu(), "s6i51-tverrprofil-veg.png");
    EXPECT_GT(kpFarge(bilde, qRgb(0, 193, 0)) + kpFarge(bilde, qRgb(255, 165, 0)), 100);
    EXPECT_GT(kpFarge(bilde, qRgb(255, 0, 0)), 50);
    const std::string csv = LesFil(mappe / "Veg.csv");
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFProfil_nr;Avst_1;Avst_2;Differanse_1-2;Prosent_Diff\n", 0), 0u);
    EXPECT_NE(csv.find("\n1;3,000;3,000;0,000;0,000\n"), std::string::npos);
}

TEST_F(KontrollProgramTest, KartkontrollMenyOgLokalIdDialog)
{
    const fs::path mappe = NyMappe("kontroll-meny");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(SkrivKvadratfil(mappe))}, 1));
    QMenu* kk = nullptr;
    for (QMenu* m : app->Hovedvindu()->menuBar()->findChildren<QMenu*>())
        if (m->title() == QString::fromUtf8("&Kartkontroll (Målt)"))
            kk = m;
    ASSERT_NE(kk, nullptr);
    QStringList tekster;
    for (QAction* a : kk->actions())
        tekster << a->text();
    EXPECT_EQ(tekster, (QStringList{QStringLiteral("Punkt mot &Punkt..."), QStringLiteral("Punkt mot &Linje..."),
                                    QStringLiteral("Punkt mot &Kurve..."), QString::fromUtf8("Punkt mot &Høydekurver...")}));
    bool spurt = false;
    ASSERT_TRUE(kpKjor(*app, 33600, [&](QWidget& w) {
        spurt = dynamic_cast<dlgKtrlLokalId*>(&w) != nullptr;
        static_cast<QDialog&>(w).reject();
    }));
    EXPECT_TRUE(spurt);
    EXPECT_FALSE(fs::exists(mappe / "Kvadrat.fkl")) << "cancelled: no check";
    bool punkt = false;
    ASSERT_TRUE(kpKjor(*app, 33150, [&](QWidget& w) {
        punkt = w.windowTitle() == QStringLiteral("Kartkontroll      PUNKT mot PUNKT");
        kpBilde(w, "s6i51-kartkontroll-punkt.png");
        static_cast<QDialog&>(w).reject();
    }));
    EXPECT_TRUE(punkt);
}

} // namespace

// "Flate/7Feil" on a surface whose island has a corner on a corner of the
// outer ring: the status bar tells the one island point.
TEST_F(KontrollProgramTest, OyPaaPeriferienFinnesFraMenyen)
{
    const fs::path mappe = NyMappe("kontroll-oy");
    const fs::path fil = mappe / "Oy.sos";
    SkrivFil(fil, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
                  "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 10 10\r\n..ZOZO-VERSJON 4.60\r\n"
                  ".KURVE 1:\r\n..OBJTYPE G\r\n..NØ\r\n0 0\r\n0 1000\r\n1000 1000\r\n1000 0\r\n0 0\r\n"
                  ".KURVE 3:\r\n..OBJTYPE G\r\n..NØ\r\n0 0\r\n300 200\r\n200 300\r\n0 0\r\n"
                  ".FLATE 2:\r\n..OBJTYPE F\r\n..REF :1 (:3)\r\n..NØ\r\n800 800\r\n.SLUTT\r\n");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Flate/7Feil"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    QApplication::processEvents();
    EXPECT_EQ(app->Hovedvindu()->Statustekst(2).toStdString(), "Øyer med tangent på periferi: 1, FERDIG.");
}
