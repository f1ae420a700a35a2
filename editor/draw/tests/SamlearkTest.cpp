// One generated sheet with the new painters together: a hatched area with an
// island, a raster image, a point cloud coloured by height, a formatted text,
// a smoothed curve and symbols along an arc.
#include <gtest/gtest.h>

#include <cpl_string.h>
#include <gdal.h>

#include "PunktskyFarger.h"
#include "TegneTestBilde.h"

namespace {

// Draws in two passes into one picture, and each painter has its own part of the sheet so that the
// pixel checks at the end can tell them apart. The first pass draws the groups by the rules. The
// second adds a point cloud from a separate file, with the rules switched off. Coordinates are
// metres, and at 1:3780 one metre is one pixel.
TEST(Samleark, AlleNyeTegningerSammen)
{
    // A 4 x 2 image: red left, blue right.
    GDALAllRegister();
    const auto tif = TestMappe() / "tegning" / "ark.tif";
    std::filesystem::create_directories(tif.parent_path());
    char** val = CSLSetNameValue(nullptr, "PHOTOMETRIC", "RGB");
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), tif.c_str(), 4, 2, 3, GDT_Byte, val);
    CSLDestroy(val);
    ASSERT_NE(ds, nullptr);
    for (int b = 1; b <= 3; ++b) {
        uint8_t data[8];
        // Columns 0 and 1 are full in band 1, columns 2 and 3 in band 3, and band 2 stays zero.
        // For example, i = 5 is row 1, column 1: red.
        for (int i = 0; i < 8; ++i)
            data[i] = (b == 1 && i % 4 < 2) || (b == 3 && i % 4 >= 2) ? 255 : 0;
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, b), GF_Write, 0, 0, 4, 2, data, 4, 2, GDT_Byte, 0, 0), CE_None);
    }
    // Closing writes the cached pixels to disk, which must happen before the drawing reads the
    // image.
    GDALClose(ds);

    // The raster spans 80 x 40 m, so each image pixel covers 20 m and red meets blue at east 150.
    // The arc is a half circle of radius 40 about (150, 100).
    const std::string grupper =
        ".KURVE 1:\n..OBJTYPE Grense\n..NØ\n" + nø(10, 110) + nø(90, 110) + nø(90, 190) + nø(10, 190) + nø(10, 110) +
        ".KURVE 2:\n..OBJTYPE Grense\n..NØ\n" + nø(35, 135) + nø(65, 135) + nø(65, 165) + nø(35, 165) + nø(35, 135) +
        ".FLATE 3:\n..OBJTYPE Skog\n..REF :1 (:2)\n..NØ\n" + nø(20, 120) +
        ".RASTER 4:\n..OBJTYPE Bilde\n..BILDE\n"
        "...BILDE-FIL \"ark.tif\"\n..NØ\n" +
        nø(110, 150) + nø(190, 190) +
        ".TEKST 5:\n..OBJTYPE Navn\n..F-STRENG \"H<SUB>2</SUB>O <B>og</B> CO<SUP>2</SUP>\"\n..NØ\n" + nø(110, 120) +
        ".KURVE 6:\n..OBJTYPE Veg\n..NØ\n" + nø(110, 20) + nø(130, 60) + nø(160, 40) + nø(190, 90) +
        ".BUEP 7:\n..OBJTYPE Gjerde\n..NØ\n" + nø(110, 100) + nø(150, 140) + nø(190, 100);
    // Grense has no rule, so the boundaries leave no pixels of their own.
    const std::string regler =
        ".GRUPPE-UTVALG Skog\n..VELG ..OBJTYPE = Skog\n..BRUK-REGEL Skog\n"
        ".GRUPPE-UTVALG Bilde\n..VELG ..OBJTYPE = Bilde\n..BRUK-REGEL Bilde\n"
        ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..BRUK-REGEL Navn\n"
        ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
        ".GRUPPE-UTVALG Gjerde\n..VELG ..OBJTYPE = Gjerde\n..BRUK-REGEL Gjerde\n"
        ".DEF-TEGNEREGEL Skog\n..TEGN-FLATE\n...FARGE-RGB 0 128 0\n...MØNSTER BDF 50 1.5 0.3 0\n"
        ".DEF-TEGNEREGEL Bilde\n..TEGN-RASTER\n"
        ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..F-STRENG\n...DIMENSJON 3\n"
        ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 160 0 160\n...STREK-BREDDE 0.5\n...GLATT 1\n"
        ".DEF-TEGNEREGEL Gjerde\n..TEGN-PUNKT\n...FARGE-RGB 0 0 255\n...SYMBOL SH 1\n...DIMENSJON 2 2\n"
        "...PLASSERING 5\n";
    Tegning d(grupper, regler);
    ASSERT_EQ(d.lest, 1);
    d.TegnAlle();

    // The point cloud (lower left) by height, without rules.
    const auto las = LagGitterLas(0, 0, "ark.las");
    LC_FILADM* sky = nullptr;
    int16_t status = 0;
    ASSERT_EQ(d.t.LC_OpenLas(U16(las), LC_IDX_BYGG, 0, &sky, &status, 0), 1);
    PunktskyTegning o;
    for (auto& b : o.baand)
        b = {true, 1};
    o.fargemodus = 1;
    // Set through a free function and not on d, so it is put back after the loop.
    SettPunktskyTegning(o);
    d.regel->Aktiv.MedKommandofil = false;
    for (int32_t nr = 0; nr < sky->lAntGr; ++nr) {
        LC_BGR bgr{sky, nr};
        // TegnGruppe takes no group argument: it draws the one just read into the buffer, so a
        // failed read must be skipped.
        if (d.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            d.regel->TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
    }
    SettPunktskyTegning({});

    EXPECT_EQ(d.TellIkkeHvit(40, 140, 60, 160), 0);    // the island
    // This strip lies between the outer boundary at north 110 and the island's edge at 135.
    EXPECT_GT(d.Tell(0x008000, 12, 112, 88, 132), 20); // hatch lines
    EXPECT_EQ(d.Farge(130, 170), kRod);                // the raster
    EXPECT_EQ(d.Farge(170, 170), kBlaa);
    EXPECT_GT(d.TellIkkeHvit(0, 1, 100, 100), 100);     // the cloud
    EXPECT_GT(d.Tell(0xA000A0, 105, 15, 195, 95), 50);  // the smoothed road
    // Colours hold red in the lowest byte, so the rule's RGB 0 0 255 is counted as 0xFF0000.
    EXPECT_GT(d.Tell(0xFF0000, 105, 100, 195, 145), 5); // fence symbols
}

} // namespace
