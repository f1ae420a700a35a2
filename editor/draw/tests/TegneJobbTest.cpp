// The drawing of a whole base by a command file into a picture: the window's
// corners on the picture's edges, areas under lines, the abort and a command
// file that cannot be read.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "CTirbo.h"
#include "LesTegneregler.h"
#include "TegneJobb.h"
#include "TegneTestHjelp.h"

namespace {

std::string no(int ost, int nord)
{
    return std::to_string(nord * 100) + " " + std::to_string(ost * 100) + "\n";
}

// A red road across at north 100 over a blue house from (120, 80) to
// (170, 130); terrain 0-200 m.
struct Base {
    Base()
    {
        const auto sos = SkrivFil("jobb/data.sos",
                                  ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                                  "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n"
                                  ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + no(20, 100) + no(180, 100) +
                                      ".KURVE 2:\n..OBJTYPE Grense\n..NØ\n" + no(120, 80) + no(170, 80) +
                                      no(170, 130) + no(120, 130) + no(120, 80) +
                                      ".FLATE 3:\n..OBJTYPE Hus\n..REF :2\n..NØ\n" + no(145, 105) + ".SLUTT\n");
        int16_t status = 0;
        LC_FILADM* fil = nullptr;
        if (!t.LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status))
            throw std::runtime_error("open");
        kom = U16(SkrivFil("jobb/regler.kom",
                           ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                           ".GRUPPE-UTVALG Hus\n..VELG ..OBJTYPE = Hus\n..BRUK-REGEL Hus\n"
                           ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n"
                           ".DEF-TEGNEREGEL Hus\n..TEGN-FLATE\n...FARGE-RGB 0 0 255\n"));
    }
    CTirbo t;
    std::u16string kom;
};

QImage hvitt(int b, int h)
{
    QImage bilde(b, h, QImage::Format_RGB32);
    bilde.fill(Qt::white);
    return bilde;
}

QRgb px(const QImage& b, int x, int y)
{
    return b.pixel(x, y) & 0xFFFFFF;
}

TEST(TegneJobb, VinduetsHjornerErBildetsKanter)
{
    EXPECT_EQ(LagTegneVindu({1, 2, 3, 4, 5, 6, 7, 8}).vinduer.at(0),
              (std::array<double, 8>{2, 1, 4, 3, 6, 5, 8, 7}));

    BoksOpptak bokser;
    Base b;
    // Terrain 0-200 in 400 x 400 pixels: half a metre a pixel, y downwards.
    QImage bilde = hvitt(400, 400);
    const auto v = LagTegneVindu({0, 200, 200, 200, 200, 0, 0, 0});
    ASSERT_EQ(TegnBaseEtterRegler(bilde, v, {&b.t, b.kom, true}, {}), TegneResultat::Tegnet);
    bilde.save(QString::fromStdString((std::filesystem::current_path() / "TegneJobb.png").string()));
    // The road at north 100 is row 200, from x 40 to 360; over the house.
    EXPECT_EQ(px(bilde, 100, 200), 0xFF0000u);
    EXPECT_EQ(px(bilde, 300, 200), 0xFF0000u);
    EXPECT_EQ(px(bilde, 20, 200), 0xFFFFFFu);
    EXPECT_EQ(px(bilde, 100, 150), 0xFFFFFFu);
    // The house: east 120-170 is x 240-340, north 80-130 is y 140-240.
    EXPECT_EQ(px(bilde, 290, 160), 0x0000FFu);
    EXPECT_EQ(px(bilde, 290, 230), 0x0000FFu);
    EXPECT_EQ(px(bilde, 230, 160), 0xFFFFFFu);
    EXPECT_EQ(px(bilde, 290, 250), 0xFFFFFFu);
    EXPECT_TRUE(bokser.bokser.empty());
}

TEST(TegneJobb, AvbruttOgUlesbarKommandofil)
{
    BoksOpptak bokser;
    Base b;
    QImage bilde = hvitt(100, 100);
    const auto v = LagTegneVindu({0, 200, 200, 200, 200, 0, 0, 0});
    EXPECT_EQ(TegnBaseEtterRegler(bilde, v, {&b.t, b.kom, true}, [] { return true; }), TegneResultat::Avbrutt);
    EXPECT_EQ(bilde, hvitt(100, 100));

    const auto feil = U16(SkrivFil("jobb/feil.kom", ".GRUPPE-UTVALG A\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL X\n"));
    EXPECT_EQ(TegnBaseEtterRegler(bilde, v, {&b.t, feil, true}, {}), TegneResultat::Feil);
    EXPECT_EQ(TegnBaseEtterRegler(bilde, v, {&b.t, u"/finnes/ikke.kom", true}, {}), TegneResultat::Feil);
    EXPECT_EQ(bilde, hvitt(100, 100));
    EXPECT_FALSE(bokser.bokser.empty());
    EXPECT_EQ(TegnBaseEtterRegler(bilde, {}, {&b.t, b.kom, true}, {}), TegneResultat::Feil);
}

} // namespace
