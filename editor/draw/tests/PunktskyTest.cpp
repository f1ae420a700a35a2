// Point clouds drawn without draw rules: the colourings by height, class,
// intensity and RGB, the scale bands, the class filter, and a generated LAS
// file and the sample cloud drawn into pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "LasTestSkriver.h"
#include "PunktskyFarger.h"
#include "Surface.h"
#include "TegneTestHjelp.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// Packs red in the lowest byte and blue in the third, so rgb(255, 0, 0) is 0x0000FF. Bare literals
// in these tests use the same order: 0xFF0000 is blue.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

TEST(Punktsky, FargeFraHoyde)
{
    const double h[] = {10, 60, 110, 45, 111, 9};
    const auto f = beregnFargeFraHoyde(10, 110, h, 6);
    EXPECT_EQ(f[0], rgb(15, 15, 255));
    EXPECT_EQ(f[1], rgb(159, 255, 127)); // t = 0.5
    EXPECT_EQ(f[2], rgb(255, 0, 0));
    EXPECT_EQ(f[3], rgb(63, 255, 255)); // t = 0.35: the second stop
    EXPECT_EQ(f[4], 0u);                // above the highest: black
    EXPECT_EQ(f[5], rgb(15, 15, 255));  // below the lowest: the first stop
    // Equal lowest and highest heights: the middle stop, no division by zero.
    const auto m = beregnFargeFraHoyde(50, 50, h, 2);
    // The two heights read are 10 and 60, one on each side of 50. With an empty range even a
    // height above the highest gets the middle stop, not black.
    EXPECT_EQ(m[0], rgb(159, 255, 127));
    EXPECT_EQ(m[1], rgb(159, 255, 127));
}

TEST(Punktsky, FargeFraKlasseIntensitetOgRgb)
{
    LC_LAS_PUNKT p[5];
    p[0].ucKlasse = 2;
    p[1].ucKlasse = 9;
    p[2].ucKlasse = 26;
    p[3].ucKlasse = 17;
    p[4].ucKlasse = 0;
    p[0].usIntensitet = 0;
    p[1].usIntensitet = 1000;
    p[2].usIntensitet = 1001;
    p[3].usIntensitet = 250;
    p[4].usIntensitet = 1;
    p[0].usFarge[0] = 0xFF12;
    p[0].usFarge[1] = 0x8034;
    p[0].usFarge[2] = 0x0156;
    // The null entry stands for a missing point: the class colouring must answer 0 for it, and the
    // intensity colouring must get past it. The RGB call further down takes one point, since only
    // p[0] is given a colour here.
    const LC_LAS_PUNKT* pp[6] = {&p[0], &p[1], &p[2], &p[3], &p[4], nullptr};
    const auto k = beregnFargeFraKlassifisering(pp, 6);
    EXPECT_EQ(k[0], rgb(160, 96, 32));
    EXPECT_EQ(k[1], rgb(32, 32, 192));
    EXPECT_EQ(k[2], rgb(255, 0, 255));
    EXPECT_EQ(k[3], rgb(160, 0, 255));
    EXPECT_EQ(k[4], rgb(160, 160, 160));
    EXPECT_EQ(k[5], 0u);
    const auto i = beregnFargeFraIntensitet(pp, 6, 1000);
    // Intensity 0 starts at grey 64, not black, and the maximum itself, 1000, reaches white. One
    // above it, 1001, is marked red.
    EXPECT_EQ(i[0], rgb(64, 64, 64));
    EXPECT_EQ(i[1], rgb(255, 255, 255));
    EXPECT_EQ(i[2], rgb(255, 0, 0));
    EXPECT_EQ(i[3], rgb(159, 159, 159)); // 64 + trunc(191 * 0.5)
    const auto r = beregnFargeFraRGB(pp, 1);
    // Only the high byte of each 16-bit channel counts: 0x8034 gives 0x80.
    EXPECT_EQ(r[0], rgb(0xFF, 0x80, 0x01));
    // Bits above the low 24 are dropped, and the one colour is repeated for each of the two
    // points.
    EXPECT_EQ(beregnFargeFraOppsett(0x2123456, 2), (std::vector<uint32_t>{0x123456, 0x123456}));
}

TEST(Punktsky, Maalestokksbaand)
{
    PunktskyTegning o;
    o.grense = {1000, 5000, 20000};
    // Three limits make four bands, 0 to 3. A limit belongs to the band below it, and 1000.4 still
    // counts as 1000.
    EXPECT_EQ(PunktskyBaand(o, 1000), 0);
    EXPECT_EQ(PunktskyBaand(o, 1000.4), 0);
    EXPECT_EQ(PunktskyBaand(o, 1001), 1);
    EXPECT_EQ(PunktskyBaand(o, 5000), 1);
    EXPECT_EQ(PunktskyBaand(o, 20000), 2);
    EXPECT_EQ(PunktskyBaand(o, 20001), 3);
}

std::filesystem::path lagGitterLas()
{
    return LagGitterLas(500000.0, 6600000.0, "gitter.las");
}

// A point cloud drawn in one colour into a picture of its extent, one pixel
// a metre.
struct Skytegning {
    Skytegning(const std::filesystem::path& las, const PunktskyTegning& oppsett, int storrelse = 100)
        : bilde(storrelse, storrelse), n(storrelse)
    {
        // The set-up is kept outside this object, so two drawings with different set-ups must not
        // be alive at once; the tests put each in its own block.
        SettPunktskyTegning(oppsett);
        bilde.fill(0xFFFFFF);
        bilde.setDotsPerMeter(3780, 3780);
        dc = std::make_unique<plat::qt::Surface>(bilde);
        int16_t status = 0;
        if (t.LC_OpenLas(U16(las), LC_IDX_BYGG, 0, &fil, &status, 0) != 1)
            throw std::runtime_error("open");
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        t.LC_GetFiOm(fil, &minA, &minN, &maxA, &maxN);
        // Rounding down to whole tens puts the corner 5 m outside the generated grid's first
        // points, which VedPunkt relies on.
        a0 = std::floor(minA / 10) * 10;
        n0 = std::floor(minN / 10) * 10;
        // Metres per pixel. The longer side, rounded up to whole tens, is used both ways so the
        // picture stays square: 95 m becomes 100 m, and over 100 pixels that is 1.
        const double s = std::max(std::ceil((maxA - a0) / 10) * 10, std::ceil((maxN - n0) / 10) * 10) / storrelse;
        flate.Opprett(dc.get(), plat::qt::Rect{0, 0, storrelse, storrelse}, kFlateGittOpplosning, 3780, nullptr);
        // The corners go upper left, upper right, lower right, lower left. At 3780 pixels a metre
        // of paper, s metres a pixel is the scale 1:(3780 * s), so the grid is drawn at 1:3780.
        flate.SettTransformasjon(a0, n0 + s * storrelse, a0 + s * storrelse, n0 + s * storrelse, a0 + s * storrelse, n0,
                                 a0, n0, 3780 * s, 7, 0);
        regel = std::make_unique<cTegneregler>(&t, nullptr, &flate, flate.HentTegner());
    }
    ~Skytegning()
    {
        // Puts the default set-up back so that the next test does not inherit this one. The
        // picture is named after the test alone, so drawings within one test share a file name.
        SettPunktskyTegning({});
        const std::string navn = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (const char* mappe = std::getenv("ZS_TEGNEBILDER"))
            bilde.save(std::filesystem::path(mappe) / (navn + ".png"));
    }
    void Tegn(uint32_t farge = TR_EGEN_FARGE)
    {
        for (int32_t nr = 0; nr < fil->lAntGr; ++nr) {
            LC_BGR bgr{fil, nr};
            // TegnGruppe is not told which group to draw: it works on the one just read through t,
            // so the read must come first. A group whose read gives a negative status is skipped.
            if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                regel->TegnGruppe(TR_TEGN_ALT, farge, 1, INT32_MAX);
        }
    }
    // How many pixels of the colour lie within 3 pixels of the grid point.
    int VedPunkt(int c, int r, uint32_t farge) const
    {
        // Rows count from the south but pixels from the top: point (3, 9) in a 100 pixel picture
        // is x = 35, y = 99 - 95 = 4. This holds only at one metre a pixel. The window is 7 x 7,
        // so a count of 49 white pixels means nothing was drawn there.
        const int x = 5 + 10 * c, y = n - 1 - (5 + 10 * r);
        int antall = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                antall += bilde.color(x + dx, y + dy) == farge;
        return antall;
    }
    // The order of the members matters: they are destroyed from the last to the first, so regel
    // goes before the t and flate it points to, and dc before the picture it draws into.
    plat::qt::ImageBuffer bilde;
    int n;
    std::unique_ptr<plat::qt::Surface> dc;
    cTegneflate flate;
    CTirbo t;
    LC_FILADM* fil = nullptr;
    std::unique_ptr<cTegneregler> regel;
    double a0 = 0, n0 = 0;
};

// Modes as used below: 0 one colour, 1 height, 2 class, 3 intensity, 4 RGB. Bit k of the mask lets
// class k through, so 0x4 is class 2 alone and -1 filters nothing. Every band gets the same
// symbol, so the scale does not affect the result.
PunktskyTegning oppsett(int32_t modus, int32_t symbol = 1, int32_t maske = -1)
{
    PunktskyTegning o;
    for (auto& b : o.baand)
        b = {true, symbol};
    o.fargemodus = modus;
    o.klasseMaske = maske;
    o.maksIntensitet = 90;
    return o;
}

TEST(Punktsky, HoydeKlasseIntensitetOgRgb)
{
    const auto las = lagGitterLas();
    {
        Skytegning d(las, oppsett(1));
        d.Tegn();
        EXPECT_GT(d.VedPunkt(3, 0, rgb(15, 15, 255)), 3);
        EXPECT_GT(d.VedPunkt(3, 9, rgb(255, 0, 0)), 3);
        EXPECT_EQ(d.VedPunkt(3, 9, rgb(15, 15, 255)), 0);
    }
    {
        // Only ground (class 2, the even columns).
        Skytegning d(las, oppsett(2, 1, 0x4));
        d.Tegn();
        EXPECT_GT(d.VedPunkt(0, 4, rgb(160, 96, 32)), 3);
        EXPECT_GT(d.VedPunkt(8, 7, rgb(160, 96, 32)), 3);
        for (int c : {1, 3, 9})
            EXPECT_EQ(d.VedPunkt(c, 4, 0xFFFFFF), 49) << c;
    }
    {
        Skytegning d(las, oppsett(3));
        d.Tegn();
        EXPECT_GT(d.VedPunkt(0, 2, rgb(64, 64, 64)), 3);
        EXPECT_GT(d.VedPunkt(5, 2, rgb(206, 206, 206)),
                  3); // 64 + trunc(191 * sqrt(50 / 90))
        EXPECT_EQ(d.VedPunkt(5, 2, rgb(64, 64, 64)), 0);
    }
    {
        // RGB fills the squares.
        Skytegning d(las, oppsett(4, 2));
        d.Tegn();
        EXPECT_GT(d.VedPunkt(4, 1, rgb(255, 0, 0)), 20);
        EXPECT_GT(d.VedPunkt(4, 8, rgb(0, 0, 255)), 20);
    }
    {
        // The highlight colour wins over every colouring.
        Skytegning d(las, oppsett(4, 2));
        d.Tegn(0xFF00FF);
        EXPECT_GT(d.VedPunkt(4, 1, 0xFF00FF), 3);
        EXPECT_EQ(d.VedPunkt(4, 1, rgb(255, 0, 0)), 0);
    }
    {
        // One pixel a point in the set-up's colour; a band switched off draws
        // nothing.
        Skytegning d(las, oppsett(0, 0));
        // Mode 0 takes its colour from the rule object, so this must be set before Tegn.
        d.regel->Aktiv.EnFargeVerdi = 0x00A000;
        d.Tegn();
        EXPECT_EQ(d.VedPunkt(5, 5, 0x00A000), 1);
    }
    {
        PunktskyTegning av = oppsett(0, 0);
        // The other bands stay on, so the picture is empty only if 1:3780 really falls in band 1.
        av.baand[1].tegn = false; // 1:3780 lies in the large band
        Skytegning e(las, av);
        e.Tegn();
        EXPECT_EQ(e.VedPunkt(5, 5, 0xFFFFFF), 49);
    }
}

TEST(Punktsky, EksempelskyEtterHoyde)
{
    Skytegning d(std::filesystem::path(ZS_EKSEMPEL) / "Punktsky.las", oppsett(1, 1), 300);
    d.Tegn();
    int farget = 0;
    // The sample's points do not follow the grid, so VedPunkt cannot be used; any pixel that is
    // not white counts.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            farget += d.bilde.color(x, y) != 0xFFFFFF;
    EXPECT_GT(farget, 1000);
}

} // namespace

namespace {

TEST(Punktsky, Filrammer)
{
    const auto las = lagGitterLas();
    for (bool forgrunn : {true, false}) {
        Skytegning d(las, oppsett(0));
        TR_Rammeoppsett o;
        // The picture's 1:3780 lies between these two limits, in the middle band that visMellom
        // governs.
        o.mstkA = 1000;
        o.mstkB = 5000;
        o.fyll = true;
        o.fyllFarge = 0x0000FF;
        o.skravur = 4;
        o.ramme = true;
        o.rammeFarge = 0xFF0000;
        d.regel->Forgrunnslag = forgrunn;
        d.regel->TegnPunktskyRammer(o);
        // The file's extent (5 .. 95 from the corner) framed in blue, filled
        // with red hatching (lightened on a background layer).
        const uint32_t fyll = forgrunn ? 0x0000FFu : cTegneregler::LysereFarge(0x0000FF);
        int ramme = 0, skravur = 0;
        // Staying between 10 and 90 keeps the frame out of the hatching count. Column 5 is the
        // frame's west side, where 80 pixels are looked at and more than 70 must be blue.
        for (int i = 10; i < 90; ++i) {
            ramme += d.bilde.color(5, i) == 0xFF0000u;
            for (int j = 10; j < 90; ++j)
                skravur += d.bilde.color(j, i) == fyll;
        }
        EXPECT_GT(ramme, 70) << forgrunn;
        EXPECT_GT(skravur, 500) << forgrunn;
    }
    // The scale band switched off: nothing.
    Skytegning d(las, oppsett(0));
    TR_Rammeoppsett o;
    o.mstkA = 1000;
    o.mstkB = 5000;
    o.visMellom = false;
    d.regel->TegnPunktskyRammer(o);
    int farget = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            farget += d.bilde.color(x, y) != 0xFFFFFF;
    EXPECT_EQ(farget, 0);
}

} // namespace
