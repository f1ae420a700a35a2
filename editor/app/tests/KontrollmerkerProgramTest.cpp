// The check marks in the running program: "Flate/Feilvisning" on a file with
// a cell without a surface and a surface whose boundary crosses itself marks
// the found groups in each check's colour in the check marks' store, and the
// view shows them over the map; the next check run replaces them. With
// KOVLA_SKJERMBILDER set the map is saved there.
#include <gtest/gtest.h>

#include <QtGui/QPixmap>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "Innstillinger.h"
#include "Kontrollmerker.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"
#include "cParamDoc.h"
#include "dlgPolFeilvisning.h"

namespace fs = std::filesystem;

namespace {

// Unit 0.01 m, north first. Lines 1 to 7 make two cells, east (0, 0)-(10,
// 10) and (10, 0)-(20, 10), only the first with a surface; curve 11 crosses
// itself and bounds surface 12, north of them.
fs::path kmSkrivFil(const fs::path& mappe)
{
    const fs::path fil = mappe / "Flater.sos";
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 50 20\r\n..ZOZO-VERSJON 4.60\r\n";
    auto linje = [&](int snr, const char* a, const char* b) {
        ut << ".LINJE " << snr << ":\r\n..OBJTYPE G\r\n..NØ\r\n" << a << "\r\n" << b << "\r\n";
    };
    linje(1, "0 0", "0 1000");
    linje(2, "0 1000", "0 2000");
    linje(3, "0 2000", "1000 2000");
    linje(4, "1000 2000", "1000 1000");
    linje(5, "1000 1000", "1000 0");
    linje(6, "1000 0", "0 0");
    linje(7, "0 1000", "1000 1000");
    ut << ".FLATE 8:\r\n..OBJTYPE F\r\n..REF :1 :7 :5 :6\r\n..NØ\r\n500 500\r\n"
          ".KURVE 11:\r\n..OBJTYPE G\r\n..NØ\r\n3000 0\r\n4000 1000\r\n3500 1000\r\n3500 0\r\n3900 100\r\n"
          "3100 900\r\n3000 0\r\n"
          ".FLATE 12:\r\n..OBJTYPE F\r\n..REF :11\r\n..NØ\r\n3100 600\r\n"
          ".SLUTT\r\n";
    return fil;
}

void kmBilde(const QImage& b, const char* navn)
{
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER"))
        b.save(QString::fromStdString((fs::path(m) / navn).string()));
}

int kmAntall(uint32_t rgb, bool symbol)
{
    const auto m = KM_Merker();
    return static_cast<int>(
        std::count_if(m.begin(), m.end(), [&](const KM_Merke& k) { return k.rgb == rgb && k.ErSymbol() == symbol; }));
}

// Pixels of the colour within r pixels of the terrain point (east, north).
int kmRundt(CKovlaApp& app, const QImage& bilde, double ost, double nord, int r, QRgb farge)
{
    double x = 0, y = 0;
    app.View()->HentVisning().TerrengTilPiksel(ost, nord, x, y);
    const double dpr = bilde.devicePixelRatio();
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint p(static_cast<int>(x * dpr) + dx, static_cast<int>(y * dpr) + dy);
            n += bilde.valid(p) && bilde.pixel(p) == farge ? 1 : 0;
        }
    return n;
}

class KontrollmerkerProgramTest : public testing::Test {
protected:
    void SetUp() override { mappe = NyMappe("kontrollmerker"); }
    void TearDown() override
    {
        AvsluttProgram(app);
        KM_Nullstill();
    }
    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

TEST_F(KontrollmerkerProgramTest, FeilvisningMerkerGrupperIKontrollensFarge)
{
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(kmSkrivFil(mappe))}, 1));
    // A mark of an earlier run goes when the check starts.
    KM_LeggTilSymbol(0, 0, 600, 500, 0x123456);
    // "Used too little" red, the boundary check blue (0x00BBGGRR).
    cParamDoc* d = HentParamDoc();
    ASSERT_NE(d, nullptr);
    d->Feilvisning.FargeFeil[1] = 0x0000FF;
    d->Feilvisning.FargeFeil[4] = 0xFF0000;
    d->Feilvisning.LagFeilrapport = 0;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgPolFeilvisning>(*app, 33165, [](dlgPolFeilvisning& dlg) { dlg.Varsle(1, 0); }));
    EXPECT_EQ(kmAntall(0x123456, true), 0);
    // Every line but 7 is used on one side only or not at all and the
    // curve on its inner side: eight groups, each outlined at 1 mm with
    // point 1 marked (symbol 400, size 150).
    EXPECT_EQ(kmAntall(0xFF0000, false), 8);
    EXPECT_EQ(kmAntall(0xFF0000, true), 8);
    for (const KM_Merke& m : KM_Merker()) {
        if (m.rgb == 0xFF0000 && !m.ErSymbol()) {
            EXPECT_EQ(m.bredde, 100);
        }
        if (m.rgb == 0xFF0000 && m.ErSymbol()) {
            EXPECT_EQ(m.symbol, 400);
            EXPECT_EQ(m.storrelse, 150);
        }
    }
    // The self-crossing boundary: the crossing marked blue.
    EXPECT_GE(kmAntall(0x0000FF, true), 1);

    const QImage kart = app->View()->grab().toImage();
    kmBilde(kart, "s6imerk-feilvisning-kart.png");
    // Drawn last, blue lies over the red where the curve crosses itself.
    const KM_Merke bla = [] {
        for (const KM_Merke& m : KM_Merker())
            if (m.rgb == 0x0000FF)
                return m;
        return KM_Merke{};
    }();
    ASSERT_FALSE(bla.punkt.empty());
    EXPECT_GT(kmRundt(*app, kart, bla.punkt[0].x(), bla.punkt[0].y(), 3, qRgb(0, 0, 255)), 0);
    EXPECT_GT(kmRundt(*app, kart, 15.0, 10.0, 3, qRgb(255, 0, 0)), 0); // line 4

    // A redraw keeps them; the next check run replaces them.
    app->View()->TegnNytt();
    EXPECT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(kmAntall(0xFF0000, false), 8);
    d->Feilvisning.VisFeil = {0, 0, 0, 0, 1};
    ASSERT_TRUE(KjorKommandoMedDialog<dlgPolFeilvisning>(*app, 33165, [](dlgPolFeilvisning& dlg) { dlg.Varsle(1, 0); }));
    EXPECT_EQ(kmAntall(0xFF0000, false), 0);
    EXPECT_GE(kmAntall(0x0000FF, true), 1);
}
