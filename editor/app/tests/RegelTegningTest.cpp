// The map view drawn by the draw rules of the sample command file: the
// sample data's buildings, roads and brooks in the rules' colours where the
// view's transformation puts them. The pictures are saved for a look.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "KartRegelTegning.h"
#include "KartTegning.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "LesTegneregler.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

constexpr QRgb kBygningskant = qRgb(110, 70, 50);
constexpr QRgb kVegkant = qRgb(80, 80, 80);
constexpr QRgb kBekk = qRgb(40, 110, 190);

QRgb rgb(const QImage& b, int x, int y)
{
    return b.pixel(x, y) | 0xFF000000u;
}

class RegelTegningTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        // The sample's font may be missing on a build machine.
        TR_SettFontSjekk([](std::u16string_view) { return true; });
        const fs::path mappe = NyMappe("regeltegning");
        ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(KopierEksempel(mappe, "Oslo.sos")), false, false));
        kom = fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom";
    }
    void TearDown() override
    {
        InstallerRegelTegning({});
        TR_SettFontSjekk({});
    }

    QImage tegn(CKovlaView& view, const cVisning& v, const std::string& navn)
    {
        view.SettVisning(v, false);
        QImage bilde = view.TegnBilde(v.Bredde(), v.Hoyde());
        // Kept for looking at only when asked for.
        if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER"))
            bilde.save(QString::fromStdString((fs::path(mappe) / navn).string()));
        return bilde;
    }

    CKovlaDoc doc;
    fs::path kom;
};

// The church (30 x 14 m, east 597185-597215, north 6649738-6649752) in the
// middle of 200 x 200 pixels at 0.5 m a pixel.
TEST_F(RegelTegningTest, BygningIReglenesFarger)
{
    InstallerRegelTegning(UT_FraPath(kom));
    CKovlaView view(doc, nullptr);
    cVisning v;
    v.SettStorrelse(200, 200);
    v.SettMeterPerPiksel(0.5);
    v.SettSentrum(597200, 6649745);
    const QImage bilde = tegn(view, v, "bygning.png");

    // The fill inside, the outline on the sides that the transformation
    // gives (x 70 and 130, y 86 and 114), white away from the building.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    v.TerrengTilPiksel(597185, 6649752, x0, y0);
    v.TerrengTilPiksel(597215, 6649738, x1, y1);
    EXPECT_NEAR(x0, 70, 1e-6);
    EXPECT_NEAR(y1, 114, 1e-6);
    EXPECT_EQ(rgb(bilde, 100, 100), kBygning);
    EXPECT_EQ(rgb(bilde, 75, 110), kBygning);
    const auto kant = [&](int x, int y) {
        for (int d = -1; d <= 1; ++d)
            if (rgb(bilde, x + (y < 0 ? d : 0), y + (y < 0 ? 0 : d)) == kBygningskant)
                return true;
        return false;
    };
    for (int y : {90, 100, 110}) {
        EXPECT_TRUE(kant(static_cast<int>(x0), y) || rgb(bilde, static_cast<int>(x0) - 1, y) == kBygningskant)
            << "west side at y " << y;
        EXPECT_TRUE(kant(static_cast<int>(x1), y) || rgb(bilde, static_cast<int>(x1) - 1, y) == kBygningskant)
            << "east side at y " << y;
    }
    EXPECT_EQ(rgb(bilde, 100, 30), kHvit);
    EXPECT_EQ(rgb(bilde, 20, 100), kHvit);
    EXPECT_GT(TellFarge(bilde, kBygning), 50 * 22);
    EXPECT_EQ(TellFarge(bilde, qRgb(200, 0, 0)), 0) << "no outline drawing";
}

// The whole sample: every kind of rule shows, and without the command file
// the layer is back to its plain lines.
TEST_F(RegelTegningTest, HeleEksempeletOgTilbakeTilOmriss)
{
    InstallerRegelTegning(UT_FraPath(kom));
    CKovlaView view(doc, nullptr);
    cVisning v;
    v.SettStorrelse(600, 600);
    v.ZoomTil(596000, 6649000, 598400, 6650500, 0.0);
    const QImage bilde = tegn(view, v, "oslo.png");
    EXPECT_GT(TellFarge(bilde, kBygning), 50);
    EXPECT_GT(TellFarge(bilde, kVegkant), 50);
    EXPECT_GT(TellFarge(bilde, kBekk), 20);
    EXPECT_GT(TellFarge(bilde, kSjo), 600 * 40);
    EXPECT_LT(TellFarge(bilde, kLinje), TellFarge(bilde, kBygning));

    // Without the file the foreground layer draws in its fixed colour.
    InstallerRegelTegning({});
    const QImage omriss = tegn(view, v, "oslo-omriss.png");
    EXPECT_EQ(TellFarge(omriss, kBygning), 0);
    EXPECT_GT(TellFarge(omriss, kLinje), 200);
}

// A command file that cannot be read leaves the plain lines; its message
// comes once, and again only after the file has changed.
TEST_F(RegelTegningTest, UlesbarKommandofilGirOmriss)
{
    BoksOpptak bokser;
    const fs::path feil = NyMappe("feil") / "feil.kom";
    SkrivFil(feil, ".GRUPPE-UTVALG A\n..VELG ..OBJTYPE = Bygning\n..BRUK-REGEL Udefinert\n");
    InstallerRegelTegning(UT_FraPath(feil));
    CKovlaView view(doc, nullptr);
    cVisning v;
    v.SettStorrelse(300, 300);
    v.ZoomTil(596000, 6649000, 598400, 6650500, 0.0);
    QImage bilde = tegn(view, v, "uten-regler.png");
    EXPECT_GT(TellFarge(bilde, kLinje), 100);
    const size_t antall = bokser.Bokser().size();
    EXPECT_GE(antall, 1u);
    bilde = tegn(view, v, "uten-regler.png");
    EXPECT_EQ(bokser.Bokser().size(), antall);

    // Mended on disk: drawn by the rules.
    fs::copy_file(kom, feil, fs::copy_options::overwrite_existing);
    fs::last_write_time(feil, fs::last_write_time(feil) + std::chrono::seconds(2));
    bilde = tegn(view, v, "mendt.png");
    const int mendt = TellFarge(bilde, kBygning);
    EXPECT_GT(mendt, 0);
    // The same as the good file drawn from the start (the labels' font
    // decides how much of the buildings they cover).
    InstallerRegelTegning(UT_FraPath(kom));
    CKovlaView ny(doc, nullptr);
    EXPECT_EQ(TellFarge(tegn(ny, v, "regler.png"), kBygning), mendt);
}

} // namespace
