// "KP/BuetangentSjekk" in the running program on a generated file: the
// ".fkb" report and "KpBuetangent_Res.sos" beside it, green and magenta
// markers in the map window, and the arc pass of the small-polygon check
// marking its crossings. With KOVLA_SKJERMBILDER set the map window is saved
// there as a picture.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "GruppeFilter.h"
#include "Innstillinger.h"
#include "KovlaBuetangentKommando.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "cParamDoc.h"
#include "cVisning.h"
#include "dlgKpBuetangentSjekk.h"

namespace fs = std::filesystem;

namespace {

// Arcs with lines meeting them along the tangent and turned, and a line
// crossing an arc, in a 200 m square (unit 0.01).
fs::path btSkrivFil(const fs::path& mappe)
{
    const fs::path fil = mappe / "Buer.sos";
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 20000 20000\r\n..ZOZO-VERSJON 4.60\r\n"
          // An arc about (50,100) from (50,50) to (100,100); a line going on
          // west from its start along the tangent, one leaving its end about
          // 23 gon off the tangent.
          ".BUE 1:\r\n..OBJTYPE Veg\r\n..RADIUS -50\r\n..NØ\r\n5000 5000\r\n10000 10000\r\n"
          ".LINJE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n5000 5000\r\n5000 1000\r\n"
          ".LINJE 3:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n18000 13000\r\n"
          // A second arc, its start meeting a line along the tangent, its
          // end meeting one at right angles; a line crossing it.
          ".BUE 4:\r\n..OBJTYPE Veg\r\n..RADIUS 40\r\n..NØ\r\n15000 3000\r\n15000 11000\r\n"
          ".LINJE 5:\r\n..OBJTYPE Veg\r\n..NØ\r\n15000 3000\r\n11000 3000\r\n"
          ".LINJE 6:\r\n..OBJTYPE Veg\r\n..NØ\r\n15000 11000\r\n15000 15000\r\n"
          ".LINJE 7:\r\n..OBJTYPE Veg\r\n..NØ\r\n20000 7000\r\n16000 7000\r\n"
          ".SLUTT\r\n";
    return fil;
}

TEST(BuetangentProgram, MarkorerIKartet)
{
    const fs::path mappe = NyMappe("buetangent");
    const fs::path fil = btSkrivFil(mappe);
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    CMainFrame* f = app->Hovedvindu();
    f->resize(900, 700);
    CKovlaView* view = app->View();
    ASSERT_NE(view, nullptr);
    cVisning v = view->HentVisning();
    v.ZoomTil(-10, -10, 210, 210, 0.0);
    view->SettVisning(v, true);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn(50);

    // The dialog as a fresh setting opens it: report, result file.
    ASSERT_TRUE(
        KjorKommandoMedDialog<dlgKpBuetangentSjekk>(*app, 33388, [](dlgKpBuetangentSjekk& d) { d.Varsle(1, 0); }));

    // The arc pass of the small-polygon check, as that job runs it.
    int32_t kryss = 0;
    StartLangJobb(u"Kryssing bue", LJ_VANLIG, kIngenVindu, [&kryss] {
        SP_BUE_VALG s;
        s.vindu = {0, 0, 200, 200};
        GP_NullstillKryssTabell();
        kryss = KpBueKryssing(*GF_Framgrunnsbase(), s, nullptr);
    }, 0);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    Spinn(50);
    EXPECT_EQ(kryss, 1);

    // The marks are drawn by the view over its picture.
    const QImage bilde = view->grab().toImage();
    EXPECT_GT(TellFarge(bilde, qRgb(0xFF, 0x00, 0xFF)), 20) << "magenta markers";
    EXPECT_GT(TellFarge(bilde, qRgb(0x00, 0xC1, 0x00)), 10) << "green markers";
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
        f->grab().save(QString::fromStdString((fs::path(m) / "s6i48-buetangent.png").string()));

    // The report and the result file beside the data file: the turned line
    // and the right angle.
    std::ifstream rap(mappe / "Buer.fkb", std::ios::binary);
    const std::string r((std::istreambuf_iterator<char>(rap)), std::istreambuf_iterator<char>());
    EXPECT_NE(r.find("(1)  BUE: Tangent i punkt 2 avvik: 22.8"), std::string::npos) << r;
    EXPECT_NE(r.find("(4)  BUE: Tangent i punkt 2 avvik: 100.0000 gon"), std::string::npos) << r;
    EXPECT_TRUE(fs::exists(mappe / "KpBuetangent_Res.sos"));
    AvsluttProgram(app);
}

// The dialog answered by the test: Avbryt runs nothing; Start stores the
// values and the job runs with them (no result file, a tolerance above any
// deviation); the next dialog shows what was stored.
TEST(BuetangentProgram, DialogStyrerJobben)
{
    const fs::path mappe = NyMappe("buetangentdialog");
    const fs::path fil = btSkrivFil(mappe);
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    cParamDoc* doc = HentParamDoc();
    ASSERT_NE(doc, nullptr);

    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpBuetangentSjekk>(*app, 33388, [](dlgKpBuetangentSjekk& d) {
        static_cast<QLineEdit*>(d.item(13750))->setText(QStringLiteral("7"));
        d.Varsle(2, 0);
    }));
    EXPECT_FALSE(fs::exists(mappe / "Buer.fkb"));
    EXPECT_FALSE(fs::exists(mappe / "KpBuetangent_Res.sos"));
    EXPECT_DOUBLE_EQ(doc->Buetangent.MaksVinkel, 0.5);

    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpBuetangentSjekk>(*app, 33388, [](dlgKpBuetangentSjekk& d) {
        static_cast<QLineEdit*>(d.item(13750))->setText(QStringLiteral("150"));
        static_cast<QCheckBox*>(d.item(13717))->setChecked(false);
        d.Varsle(1, 0);
    }));
    EXPECT_DOUBLE_EQ(doc->Buetangent.MaksVinkel, 150.0);
    EXPECT_EQ(doc->Buetangent.Brytere, (std::array<int32_t, 3>{1, 1, 0}));
    EXPECT_FALSE(fs::exists(mappe / "KpBuetangent_Res.sos"));
    ASSERT_TRUE(fs::exists(mappe / "Buer.fkb"));
    std::ifstream rap(mappe / "Buer.fkb", std::ios::binary);
    const std::string r((std::istreambuf_iterator<char>(rap)), std::istreambuf_iterator<char>());
    EXPECT_EQ(r.find("avvik"), std::string::npos) << r;

    QString vinkel;
    bool zozo = true;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgKpBuetangentSjekk>(*app, 33388, [&](dlgKpBuetangentSjekk& d) {
        vinkel = static_cast<QLineEdit*>(d.item(13750))->text();
        zozo = static_cast<QCheckBox*>(d.item(13717))->isChecked();
        d.Varsle(2, 0);
    }));
    EXPECT_EQ(vinkel, QStringLiteral("150.000000"));
    EXPECT_FALSE(zozo);
    AvsluttProgram(app);
}

} // namespace
