// The raster writers: the register, their options, and files written through
// them and read back with GDAL.
#include <gtest/gtest.h>

#include <cpl_string.h>
#include <gdal.h>

#include <stdlib.h>

#include <filesystem>

#include "CRasterFormat.h"
#include "GhTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a freshly filled register and its own temporary directory. The register is
// global, so a bit depth or world file set by one test would otherwise reach the next.
class RasterFormat : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GDALAllRegister(); }
    void SetUp() override {
        ASSERT_TRUE(RegisterRasterFormats(u"GDAL"));
        // mkdtemp writes the real name over the six X's, so it needs a writable buffer, and mappe
        // can be set after the call has succeeded.
        std::string mal = (fs::temp_directory_path() / "ghrasterXXXXXX").string();
        ASSERT_NE(mkdtemp(mal.data()), nullptr);
        mappe = mal;
    }
    void TearDown() override {
        FreeRasterFormats();
        fs::remove_all(mappe);
    }
    // Returns a reference to the object in the register, not a copy: settings made through it hold
    // for later lookups in the same test. An entry of another class ends in std::bad_cast, since a
    // reference cast has no null result.
    CRasterFormatGdal& w(const char16_t* navn) {
        auto it = g_rasterFormats.find(navn);
        EXPECT_NE(it, g_rasterFormats.end());
        return dynamic_cast<CRasterFormatGdal&>(*it->second);
    }
    // Flattens the option list to "NAME=VALUE;" text so that it can be compared as one string. A
    // null list and an empty one both give "". The list belongs to the caller, hence CSLDestroy.
    static std::string valg(const CRasterFormatGdal& f) {
        char** liste = f.GetCreationOptions();
        std::string s;
        for (char** p = liste; p && *p; ++p)
            s += std::string(*p) + ";";
        CSLDestroy(liste);
        return s;
    }
    fs::path mappe;
};

} // namespace

TEST_F(RasterFormat, RegisteretHarDeFireFormatene) {
    std::vector<std::u16string> navn;
    for (const auto& [n, f] : g_rasterFormats)
        navn.push_back(n);
    // The vectors compare in order, so walking the register must also give the names sorted.
    EXPECT_EQ(navn, (std::vector<std::u16string>{u"BMP", u"GTiff", u"JPEG", u"PNG"}));
    EXPECT_FALSE(RegisterRasterFormats(u"gdal"));
    // Filled beforehand, so that a call which leaves the string alone is noticed.
    std::u16string ext = u"uendret";
    w(u"JPEG").GetDefaultExtension(ext);
    EXPECT_EQ(ext, u"jpg");
    EXPECT_TRUE(w(u"GTiff").CanCreate());
    // GDAL's JPEG driver cannot fill a new file piece by piece; it copies a finished dataset. The
    // two flags are therefore checked apart.
    EXPECT_FALSE(w(u"JPEG").CanCreate());
    EXPECT_TRUE(w(u"JPEG").CanCreateCopy());
    EXPECT_TRUE(w(u"GTiff").HasCreationOption(u"COMPRESS"));
    const auto& compress = w(u"GTiff").OptionDescriptions().at(u"COMPRESS");
    EXPECT_NE(std::find(compress->values.begin(), compress->values.end(), u"LZW"), compress->values.end());
}

TEST_F(RasterFormat, BitdybdeOgValg) {
    CRasterFormatGdal& tif = w(u"GTiff");
    // Depths below 8 need NBITS to pack the single band. 24 means three bands of 8 bits, so NBITS
    // must disappear again.
    tif.SetBitDepth(4);
    EXPECT_EQ(tif.BandCount(), 1);
    EXPECT_EQ(valg(tif), "NBITS=4;");
    tif.SetBitDepth(24);
    EXPECT_EQ(tif.BandCount(), 3);
    EXPECT_EQ(valg(tif), "");
    tif.SetBitDepth(16); // not a depth of the format
    EXPECT_EQ(tif.BitDepth(), 24);
    tif.SetWorldFile(true);
    EXPECT_EQ(valg(tif), "TFW=YES;");

    CRasterFormatGdal& png = w(u"PNG");
    png.SetBitDepth(4);
    png.SetBitDepth(24);
    // PNG refuses 24 and keeps the last accepted depth, 4, as GTiff kept 24 when given 16.
    EXPECT_EQ(png.BitDepth(), 4);
    EXPECT_EQ(png.BandCount(), 1);
    png.SetBitDepth(8);
    EXPECT_EQ(valg(png), "");

    // Pairs of compression and depth: CCITTFAX4 passes at 1 bit but not at 8, JPEG at 24 but not
    // at 8.
    struct Tilfelle {
        const char16_t* verdi;
        int32_t dybde;
        bool lov;
    } tilfeller[] = {{u"CCITTFAX4", 8, false}, {u"CCITTFAX4", 1, true}, {u"JPEG", 8, false},
                     {u"JPEG", 24, true},      {u"LZW", 1, true}};
    for (const auto& t : tilfeller)
        EXPECT_EQ(tif.IsOptionValueAllowed(u"COMPRESS", t.verdi, t.dybde), t.lov) << int(t.dybde);
    // The pair JPEG and 8 was refused just above. It passes under another option name or for
    // another format, so the rule is tied to COMPRESS in GTiff.
    EXPECT_TRUE(tif.IsOptionValueAllowed(u"PREDICTOR", u"JPEG", 8));
    EXPECT_TRUE(w(u"BMP").IsOptionValueAllowed(u"COMPRESS", u"JPEG", 8));

    EXPECT_EQ(tif.GetColourModels(24), kFargemodellRgb);
    EXPECT_EQ(tif.GetColourModels(8), kFargemodellGraa | kFargemodellPalett);
    EXPECT_EQ(w(u"JPEG").GetColourModels(8), kFargemodellGraa);
    // PNG has no depth of 24 here, and the answer is still grey or palette, never RGB.
    EXPECT_EQ(png.GetColourModels(24), kFargemodellGraa | kFargemodellPalett);
}

TEST_F(RasterFormat, UdokumenterteValgSettesIkke) {
    // Driver metadata made by hand, without a creation option list. The world file option is then
    // unknown, and asking for it must add nothing.
    const char* md[] = {"DCAP_RASTER=YES", "DCAP_CREATE=YES", "DMD_EXTENSIONS=jpg jpeg", nullptr};
    auto f = CreateGdalRasterFormat(u"JPEG", md);
    ASSERT_NE(f, nullptr);
    f->SetWorldFile(true);
    EXPECT_EQ(f->GetCreationOptions(), nullptr);
    EXPECT_EQ(f->Extensions(), (std::vector<std::u16string>{u"jpg", u"jpeg"}));
    EXPECT_EQ(CreateGdalRasterFormat(u"GIF", md), nullptr);
    EXPECT_FALSE(ReadCreationOptionList(*f, ""));
    // The elements are never closed. The call still returns true, but the unfinished option must
    // not be kept.
    EXPECT_TRUE(ReadCreationOptionList(*f, "<CreationOptionList><Option name='A'>"));
    EXPECT_TRUE(f->OptionDescriptions().empty());
    EXPECT_TRUE(ReadCreationOptionList(
        *f, "<CreationOptionList><Option name='A'><Value>x</Value><Value/></Option><Option name=''/></CreationOptionList>"));
    // The empty Value and the option without a name are both dropped, which leaves A with the
    // single value x.
    ASSERT_EQ(f->OptionDescriptions().size(), 1u);
    EXPECT_EQ(f->OptionDescriptions().at(u"A")->values, (std::vector<std::u16string>{u"x"}));
}

TEST_F(RasterFormat, Bandfarger) {
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("MEM"), "", 4, 4, 3, GDT_Byte, nullptr);
    ASSERT_NE(ds, nullptr);
    CRasterFormatGdal& tif = w(u"GTiff");
    // The band numbers come back blue first: 3 is blue, 2 green and 1 red.
    EXPECT_EQ(tif.SetBandColours(ds, 3, false, false), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(GDALGetRasterColorInterpretation(GDALGetRasterBand(ds, 3)), GCI_BlueBand);
    EXPECT_EQ(tif.SetBandColours(ds, 3, true, false), std::nullopt);
    EXPECT_EQ(tif.SetBandColours(nullptr, 1, false, true), std::nullopt);
    EXPECT_EQ(tif.SetBandColours(ds, 4, false, false), std::nullopt); // no fourth band
    GDALClose(ds);
}

// A picture drawn by the engine, written through each writer and read back.
TEST_F(RasterFormat, SkrevneFilerLesesTilbake) {
    ghtest::Oppsett o(64, 32);
    o.g().GH_LagPenn(0, 0x200, 0, 106, 0, 0x0000FF, 0, 0, nullptr); // red, 4 px
    o.g().GH_TegnStrek(o.tx(0), o.ty(16), o.tx(64), o.ty(16));
    RasterOutputInfo info;
    // The position is the upper-left corner. The Y size is negative because rows run southwards.
    info.dpi = 300;
    info.ulX = 500000;
    info.ulY = 6600000;
    info.koordsys = 22; // UTM zone 32 on EUREF89
    info.pixelSizeX = 0.25;
    info.pixelSizeY = -0.25;

    struct Tilfelle {
        const char16_t* format;
        const char* fil;
        bool tapsfri;
        bool verdensfil;
    } tilfeller[] = {{u"GTiff", "a.tif", true, false}, {u"PNG", "a.png", true, true},
                     {u"BMP", "a.bmp", true, true},    {u"JPEG", "a.jpg", false, true}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.fil);
        CRasterFormatGdal& f = w(t.format);
        if (t.verdensfil)
            f.SetWorldFile(true);
        if (std::u16string(t.format) == u"PNG")
            f.SetBitDepth(8);
        std::string feil;
        const fs::path sti = mappe / t.fil;
        ASSERT_TRUE(SkrivRasterfil(f, sti, o.bilde, info, &feil)) << feil;
        GDALDatasetH ds = GDALOpen(sti.c_str(), GA_ReadOnly);
        ASSERT_NE(ds, nullptr);
        EXPECT_EQ(GDALGetRasterXSize(ds), 64);
        EXPECT_EQ(GDALGetRasterYSize(ds), 32);
        EXPECT_EQ(GDALGetRasterCount(ds), f.BandCount());
        // Elements 0 and 3 are the outer corner of the first pixel, 1 and 5 the pixel size. A
        // world file stores the pixel's centre instead, here 500000.125 and 6599999.875, so half a
        // pixel must be taken off on reading.
        double gt[6] = {};
        ASSERT_EQ(GDALGetGeoTransform(ds, gt), CE_None);
        EXPECT_DOUBLE_EQ(gt[0], 500000);
        EXPECT_DOUBLE_EQ(gt[1], 0.25);
        EXPECT_DOUBLE_EQ(gt[3], 6600000);
        EXPECT_DOUBLE_EQ(gt[5], -0.25);
        // Checked for GTiff alone: a world file has no room for a coordinate system.
        if (std::u16string(t.format) == u"GTiff") {
            const std::string wkt = GDALGetProjectionRef(ds);
            EXPECT_NE(wkt.find("\"EPSG\",\"25832\""), std::string::npos) << wkt;
            const char* x = GDALGetMetadataItem(ds, "TIFFTAG_XRESOLUTION", nullptr);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(std::string(x), "300");
        }
        // The line's pixels and the white paper, band by band.
        for (int b = 1; b <= GDALGetRasterCount(ds); ++b) {
            uint8_t paa = 0, av = 0;
            GDALRasterBandH band = GDALGetRasterBand(ds, b);
            // Row 16 lies inside the 4 pixel line drawn at y 16, and row 4 is well clear of it.
            ASSERT_EQ(GDALRasterIO(band, GF_Read, 30, 16, 1, 1, &paa, 1, 1, GDT_Byte, 0, 0), CE_None);
            ASSERT_EQ(GDALRasterIO(band, GF_Read, 30, 4, 1, 1, &av, 1, 1, GDT_Byte, 0, 0), CE_None);
            // One band holds the grey of pure red, 0.299 * 255 = 76.2, so 76. With three bands,
            // red is 255 and the others 0. JPEG may miss by 12 because it is lossy.
            const int ventet = GDALGetRasterCount(ds) == 1 ? 76 : (b == 1 ? 255 : 0); // red, or its grey
            EXPECT_NEAR(paa, ventet, t.tapsfri ? 0 : 12) << "band " << b;
            EXPECT_NEAR(av, 255, t.tapsfri ? 0 : 12);
        }
        GDALClose(ds);
    }
}
