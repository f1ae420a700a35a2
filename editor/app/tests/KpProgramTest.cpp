// The node checks of the KP menu in the running program on a small file with
// a crossing, a double point, a spike and free ends: "KP/Småpolygon" marks
// its findings in the map and writes ".fks" and "KpX-Res.sos",
// "KP/NodeSjekk" writes ".fke", "KP/Nettverk" lists the networks per value
// in the list window. With KOVLA_SKJERMBILDER set the map is saved there.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "LangJobb.h"
#include "Window.h"
#include "KovlaTestHjelp.h"
#include "Kontrollmerker.h"
#include "ListeDialoger.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"
#include "dlgKpKonsistens.h"
#include "dlgKpNettverk.h"
#include "dlgKpNodeSjekk.h"
#include "dlgKpSmaapol.h"

namespace fs = std::filesystem;

namespace {

std::string kpLes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Metres with unit 0.01 in the area (0, 0)-(1000, 1000): two lines
// crossing at (500, 500), a line with a double point at (200, 800), a line
// turning back at (300, 200).
fs::path kpSkrivFil(const fs::path& mappe)
{
    const fs::path fil = mappe / "Smaapol.sos";
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n..ZOZO-VERSJON 4.60\r\n"
          ".LINJE 1:\r\n..OBJTYPE Veg\r\n..VNR A\r\n..NØ\r\n50000 10000\r\n50000 90000\r\n"
          ".LINJE 2:\r\n..OBJTYPE Veg\r\n..VNR \"B;1\"\r\n..NØ\r\n10000 50000\r\n90000 50000\r\n"
          ".LINJE 3:\r\n..OBJTYPE Veg\r\n..VNR A\r\n..NØ\r\n80000 10000\r\n80000 20000\r\n80000 20000\r\n80000 30000\r\n"
          ".LINJE 4:\r\n..OBJTYPE Veg\r\n..NØ\r\n20000 10000\r\n20000 30000\r\n20005 20000\r\n30000 20000\r\n"
          ".SLUTT\r\n";
    return fil;
}

void kpBilde(const QImage& b, const char* navn)
{
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
        b.save(QString::fromStdString((fs::path(m) / navn).string()));
}

class KpProgramTest : public testing::Test {
protected:
    void SetUp() override { mappe = NyMappe("kpmeny"); }
    void TearDown() override { AvsluttProgram(app); }
    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

// KP > Konsistens...: the switch of each of the three parts says which part
// it switches.
TEST_F(KpProgramTest, KonsistensBrytereHarTekst)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(kpSkrivFil(mappe))}, 1));
    struct Bryter {
        int id;
        const char* tekst;
    };
    const Bryter brytere[] = {
        {14301, "Konsistenssjekk"},
        {14220, "Nabokontroll"},
        {13863, "Lovlige linjer mot knutepunkt"},
    };
    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpKonsistens>(*app, 32939, [&](dlgKpKonsistens& d) {
        for (const Bryter& b : brytere) {
            auto* k = qobject_cast<QCheckBox*>(d.item(b.id));
            ASSERT_NE(k, nullptr) << b.id;
            EXPECT_EQ(k->text(), QString::fromUtf8(b.tekst)) << b.id;
            EXPECT_TRUE(k->isVisible()) << b.id;
        }
        if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
            d.grab().save(QString::fromStdString((fs::path(m) / "kp-konsistens.png").string()));
        d.reject();
    }));
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

TEST_F(KpProgramTest, SmaapolNodesjekkOgNettverk)
{
    const fs::path fil = kpSkrivFil(mappe);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    const int foer = TellFarge(app->View()->grab().toImage(), qRgb(255, 0, 255));

    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpSmaapol>(*app, 32940, [](dlgKpSmaapol& d) {
        static_cast<QRadioButton*>(d.item(12605))->setChecked(true);
        static_cast<QRadioButton*>(d.item(12601))->setChecked(true);
        static_cast<QRadioButton*>(d.item(12591))->setChecked(true);
        static_cast<QLineEdit*>(d.item(12593))->setText(QStringLiteral("1.00"));
        d.Varsle(1, 0);
    }));
    // The markers are in the check marks' store, magenta, and the view draws
    // them over its picture.
    const auto merker = KM_Merker();
    EXPECT_GE(std::count_if(merker.begin(), merker.end(),
                            [](const KM_Merke& m) { return m.ErSymbol() && m.rgb == 0xFF00FF; }),
              3);
    const QImage kart = app->View()->grab().toImage();
    kpBilde(kart, "s6i47-kp-smaapol-kart.png");
    EXPECT_GT(TellFarge(kart, qRgb(255, 0, 255)), foer);
    const std::string fks = kpLes(mappe / "Smaapol.fks");
    EXPECT_NE(fks.find("(3) : Dobbelpunkt, punkt 2 og 3."), std::string::npos) << fks;
    EXPECT_NE(fks.find("(4) : Spiker i punkt 2"), std::string::npos) << fks;
    EXPECT_NE(fks.find(" : Krysser LINJE("), std::string::npos) << fks;
    // The result file beside the data file: the crossing, the double point
    // and the spike.
    const std::string res = kpLes(mappe / "KpX-Res.sos");
    EXPECT_NE(res.find("..OBJTYPE Skjæring"), std::string::npos) << res;
    EXPECT_NE(res.find("..OBJTYPE Dobbeltpunkt"), std::string::npos) << res;
    EXPECT_NE(res.find("..OBJTYPE Spiker"), std::string::npos) << res;

    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpNodeSjekk>(*app, 33634, [](dlgKpNodeSjekk& d) {
        static_cast<QLineEdit*>(d.item(14333))->setText(QStringLiteral("250"));
        d.Varsle(1, 0);
    }));
    EXPECT_NE(kpLes(mappe / "Smaapol.fke").find("Ende (Kp) for nær"), std::string::npos);

    // Counting per value to the list window: "B;1" stands quoted. Every
    // modal window is answered: the dialog, then the list the job shows.
    QString liste;
    bool dialog = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto* d = dynamic_cast<dlgKpNettverk*>(w); d && !dialog) {
            dialog = true;
            static_cast<QRadioButton*>(d->item(13879))->click();
            static_cast<QLineEdit*>(d->item(13988))->setText(QStringLiteral("..VNR"));
            static_cast<QLineEdit*>(d->item(13985))->setText(QString());
            d->Varsle(1, 0);
        } else if (auto* e = dynamic_cast<dlgListEditor*>(w)) {
            liste = e->Felt()->toPlainText();
            e->accept();
        }
    });
    t.start(30);
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, 33417, 0);
    EXPECT_TRUE(SpinnTil([&] { return dialog && !liste.isEmpty() && LJ_Ledig(); }));
    t.stop();
    EXPECT_TRUE(liste.contains(QStringLiteral("A;2;"))) << liste.toStdString();
    EXPECT_TRUE(liste.contains(QStringLiteral("\"B;1\";1;"))) << liste.toStdString();
}

// "KP/Småpolygon" on the sample map: while it runs the last pane shows how
// far it has come; once done only the summary stays, no percentage.
TEST_F(KpProgramTest, SmaapolEtterlaterIngenProsent)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));
    QString underveis;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (const QString s = app->Hovedvindu()->Statustekst(4); s.endsWith(QStringLiteral(" %")))
            underveis = s;
    });
    t.start(1);
    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpSmaapol>(*app, 32940, [](dlgKpSmaapol& d) { d.Varsle(1, 0); }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    t.stop();
    QApplication::processEvents();
    EXPECT_FALSE(underveis.isEmpty()) << "no percentage while it ran";
    EXPECT_EQ(app->Hovedvindu()->Statustekst(4).toStdString(), "");
    EXPECT_TRUE(app->Hovedvindu()->Statustekst(2).endsWith(QStringLiteral(" - OK")))
        << app->Hovedvindu()->Statustekst(2).toStdString();
}
