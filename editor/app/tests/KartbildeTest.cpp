// The map view's picture: a small file drawn by the foreground layer without
// a command file against an image made here, the drawing hook, and the start
// picture.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cstdlib>
#include <filesystem>

#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "GH_Tegner.h"
#include "Surface.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"
#include "cTegneregler.h"
#include "KartTegning.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// The point's mark (a small square round it) in the layer's colour.
bool merkeVed(const QImage& b, int x, int y)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if ((b.pixel(x + dx, y + dy) & 0xFFFFFF) == (kLinje & 0xFFFFFF))
                return true;
    return false;
}

// Compares with the image in testdata; KOVLA_LAG_FASIT=1 writes it anew.
void SammenlignMedFasit(const QImage& bilde, const std::string& navn)
{
    const fs::path fasit = fs::path(ZS_TESTDATA) / navn;
    if (std::getenv("KOVLA_LAG_FASIT")) {
        fs::create_directories(fasit.parent_path());
        ASSERT_TRUE(bilde.save(QString::fromStdString(fasit.string())));
    }
    const QImage ventet(QString::fromStdString(fasit.string()));
    ASSERT_FALSE(ventet.isNull()) << fasit;
    ASSERT_EQ(ventet.size(), bilde.size());
    const QImage a = ventet.convertToFormat(QImage::Format_RGB32);
    const QImage b = bilde.convertToFormat(QImage::Format_RGB32);
    int ulike = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++ulike;
    EXPECT_EQ(ulike, 0) << navn;
}

class KartbildeTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(SkrivKvadratfil(NyMappe("kartbilde"))), false, false));
    }
    void TearDown() override { SettKartTegneKrok({}); }

    // The whole area (0-1000 m) in 200 x 200 pixels: 5 m a pixel.
    QImage tegn(CKovlaView& view)
    {
        cVisning v;
        v.SettStorrelse(200, 200);
        v.ZoomTil(0, 0, 1000, 1000, 0.0);
        view.SettVisning(v, false);
        return view.TegnBilde(200, 200);
    }

    CKovlaDoc doc;
};

TEST_F(KartbildeTest, GruppeomrissMotFasit)
{
    CKovlaView view(doc, nullptr);
    const QImage bilde = tegn(view);
    const fs::path ut = TestMappe() / "kvadrat.png";
    bilde.save(QString::fromStdString(ut.string()));

    // The square's sides lie at pixels 20 and 180, the point at (100, 100).
    EXPECT_EQ(bilde.pixel(20, 100) & 0xFFFFFF, kLinje & 0xFFFFFF);
    EXPECT_EQ(bilde.pixel(180, 60) & 0xFFFFFF, kLinje & 0xFFFFFF);
    EXPECT_EQ(bilde.pixel(100, 20) & 0xFFFFFF, kLinje & 0xFFFFFF);
    EXPECT_EQ(bilde.pixel(100, 180) & 0xFFFFFF, kLinje & 0xFFFFFF);
    EXPECT_TRUE(merkeVed(bilde, 100, 100));
    EXPECT_EQ(bilde.pixel(60, 60) & 0xFFFFFF, kHvit & 0xFFFFFF);
    EXPECT_EQ(bilde.pixel(5, 5) & 0xFFFFFF, kHvit & 0xFFFFFF);
    // Four sides of 160 pixels and their corners, and the point's mark.
    EXPECT_NEAR(TellFarge(bilde, kLinje), 4 * 160 + 8, 8);
    SammenlignMedFasit(bilde, "kvadrat.png");
}

TEST_F(KartbildeTest, ZoomOgPanoreringFlytterBildet)
{
    CKovlaView view(doc, nullptr);
    cVisning v;
    v.SettStorrelse(200, 200);
    v.ZoomTil(0, 0, 1000, 1000, 0.0);
    // Twice in round the point (500, 500): the sides leave the window.
    v.Zoom(2.0, 100, 100);
    view.SettVisning(v, false);
    QImage bilde = view.TegnBilde(200, 200);
    EXPECT_EQ(TellFarge(bilde, kLinje), 8) << "only the point's mark";
    EXPECT_TRUE(merkeVed(bilde, 100, 100));
    // Moving the picture 80 pixels right (200 m at 2.5 m a pixel) brings
    // the west side (100 m) to x = 20 and the point to x = 180.
    v.Panorer(80, 0);
    view.SettVisning(v, false);
    bilde = view.TegnBilde(200, 200);
    EXPECT_EQ(bilde.pixel(20, 100) & 0xFFFFFF, kLinje & 0xFFFFFF);
    EXPECT_TRUE(merkeVed(bilde, 180, 100));
    EXPECT_EQ(bilde.pixel(100, 100) & 0xFFFFFF, kHvit & 0xFFFFFF);
}

TEST_F(KartbildeTest, TegnekrokenTegnerForOmrisset)
{
    CKovlaView view(doc, nullptr);
    int kall = 0;
    SettKartTegneKrok([&](cKartTegneJobb& jobb) {
        ++kall;
        EXPECT_NE(jobb.forgrunn, nullptr);
        EXPECT_EQ(jobb.bilde->size(), QSize(200, 200));
        EXPECT_NEAR(jobb.visning->MeterPerPiksel(), 5.0, 1e-9);
        jobb.bilde->fill(Qt::green);
        return true;
    });
    QImage bilde = tegn(view);
    EXPECT_EQ(kall, 1);
    EXPECT_EQ(TellFarge(bilde, qRgb(0, 255, 0)), 200 * 200);

    // A hook that declines leaves the drawing to the layers.
    SettKartTegneKrok([&](cKartTegneJobb&) { return false; });
    bilde = tegn(view);
    EXPECT_GT(TellFarge(bilde, kLinje), 600);
}

// The search and scale jobs' windows on the view: centred on the point at
// the scale, then the same centre at another scale.
TEST_F(KartbildeTest, SentrumOgMaalestokk)
{
    CKovlaView view(doc, nullptr);
    cVisning v;
    v.SettStorrelse(200, 200);
    v.ZoomTil(0, 0, 1000, 1000, 0.0);
    view.SettVisning(v, false);
    view.TegnSentrum(300, 600, 2000, false);
    EXPECT_NEAR(view.HentVisning().SentrumOst(), 600, 1);
    EXPECT_NEAR(view.HentVisning().SentrumNord(), 300, 1);
    EXPECT_NEAR(view.Maalestokk(), 2000, 2000 * 0.02);
    view.SettMaalestokk(5000);
    EXPECT_NEAR(view.Maalestokk(), 5000, 1e-6);
    EXPECT_NEAR(view.HentVisning().SentrumOst(), 600, 1);
    EXPECT_NEAR(view.HentVisning().SentrumNord(), 300, 1);
}

// The view's picture is the device of its drawing surface, which the layer
// administration lends: an engine with a picture of its own draws straight
// into the window, and the window keeps its picture while it is lent.
TEST_F(KartbildeTest, SkjermflatenLaanesUt)
{
    CKovlaView view(doc, nullptr);
    view.resize(200, 200);
    view.show();
    // As the view's start-up does (without its drawing jobs here).
    doc.LagAdmin().SettSkjermflate(&view.Skjermflate());
    ASSERT_TRUE(SpinnTil([&] { return view.HentBilde().width() == 200; }));
    // The surface's window follows the view's: the window's own engine
    // draws where the view shows the terrain.
    cVisning v = view.HentVisning();
    v.ZoomTil(0, 0, 1000, 1000, 0.0);
    view.SettVisning(v, false);
    int32_t px = 0, py = 0;
    view.Skjermflate().TerrengTilPiksel(750, 250, &px, &py);
    EXPECT_NEAR(px, 150, 1);
    EXPECT_NEAR(py, 150, 1);

    QImage eget(200, 200, QImage::Format_ARGB32_Premultiplied);
    eget.fill(Qt::transparent);
    plat::qt::Surface dc(eget);
    cTegneflate flate;
    flate.Opprett(&dc, plat::qt::Rect{0, 0, 200, 200}, kFlateGittOpplosning, 3780.0, nullptr);
    flate.SettTransformasjon(0, 200, 200, 200, 200, 0, 0, 0, 3780.0, 0, 0);
    cTegneregler regler(nullptr, nullptr, &flate, flate.HentTegner());
    {
        cLaanSkjermDC laan(&regler);
        ASSERT_TRUE(laan.Laant());
        regler.Motor()->GH_FyllRektangel(20, 20, 80, 80, 0x0000FF, 1);
        // A resize while lent keeps the device the engine draws on.
        view.resize(300, 250);
        QCoreApplication::processEvents();
        EXPECT_EQ(view.HentBilde().width(), 200);
    }
    const QImage b = view.HentBilde();
    EXPECT_EQ(b.pixel(50, 150) & 0xFFFFFF, 0xFF0000u) << "drawn into the window";
    EXPECT_EQ(eget.pixel(50, 150) >> 24, 0u) << "not into the engine's own picture";
    // Given back, the window takes its new size.
    EXPECT_TRUE(SpinnTil([&] { return view.HentBilde().width() == 300; }));
    regler.Frigi();
    doc.LagAdmin().SettSkjermflate(nullptr);
}

// The start picture as the Part draws it: white round it, the program's own
// bitmap in its rectangle, the frame's grey on its edge, the name in its
// fill colour; kept for a person to look at. A bitmap that cannot be loaded
// gives the warning box "KOVLA, feil fra LoadImage" with the reader's text,
// once, and leaves the picture white.
TEST(Startbilde, Tegnes)
{
    QImage bilde(640, 480, QImage::Format_RGB32);
    bilde.fill(Qt::black);
    BoksOpptak bokser;
    TegnStartbilde(bilde, u"ZOZO-Skimra", u"Versjon L1.00");
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
    bilde.save(QString::fromStdString((std::filesystem::current_path() / "startbilde.png").string()));
    // White round the picture, the frame's grey (0xA0A0A0) on its edge.
    EXPECT_EQ(bilde.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(TellFarge(bilde, qRgb(0xA0, 0xA0, 0xA0)), 200);
    // The name's fill (0xE6F0EB, as 0x00BBGGRR 15462630) is there.
    EXPECT_GT(TellFarge(bilde, qRgb(0xE6, 0xEF, 0xEB)) + TellFarge(bilde, qRgb(0xE6, 0xF0, 0xEB)), 0);
    // The bitmap: its water and its paper inside the frame, which holds
    // the window's middle.
    const QImage kilde = LastStartbilde();
    ASSERT_FALSE(kilde.isNull()) << "the program's own bitmap";
    EXPECT_GT(TellFarge(bilde, kilde.pixel(kilde.width() / 2, kilde.height() - 2)), 500) << "the water";

    QImage tom(640, 480, QImage::Format_RGB32);
    tom.fill(Qt::black);
    const std::u16string borte = u":/startbilde/finnes-ikke.png";
    TegnStartbilde(tom, u"ZOZO-Skimra", u"Versjon L1.00", borte);
    TegnStartbilde(tom, u"ZOZO-Skimra", u"Versjon L1.00", borte);
    const std::vector<Boks> b = bokser.Bokser();
    ASSERT_EQ(b.size(), 1u) << bokser.Liste();
    EXPECT_EQ(b[0].type, plat::NotifyKind::Warning);
    EXPECT_EQ(b[0].tittel, u"KOVLA, feil fra LoadImage");
    EXPECT_FALSE(b[0].tekst.empty());
    EXPECT_LE(b[0].tekst.size(), 500u);
    EXPECT_EQ(TellFarge(tom, qRgb(0xFF, 0xFF, 0xFF)), tom.width() * tom.height()) << "white, nothing more";

    QImage ingen;
    TegnStartbilde(ingen, u"x", u"y"); // nothing to draw into: nothing happens
}

} // namespace
