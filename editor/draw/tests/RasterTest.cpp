// Raster references of .RASTER groups: file names (local files only), pixel
// sizes, the scale set-up, the visible pixel window (kept inside the image),
// the unpacking of bands, and generated GTiff images drawn by raster rules
// with one to five corners.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "NumericLocale.h"
#include "RasterReferanse.h"
#include "TR_Visningsoppsett.h"
#include "TegneTestBilde.h"

namespace {

// ---------------------------------------------------------------- the pixel
// window

struct VinduTilfelle {
    const char* navn;
    double vx0, vy0, vx1, vy1; // view box
    int32_t ut[4];
};

TEST(Raster, Pikselvindu)
{
    // A 100 x 50 image of pixel size 2 x 2 at (1000, 2000) - (1200, 2100).
    const VinduTilfelle tabell[] = {
        {"hele_bildet_synlig", 900, 1900, 1300, 2200, {0, 100, 0, 50}},
        {"inni", 1010.5, 2020.5, 1050.5, 2060.5, {5, 26, 19, 40}},
        {"til_hoyre_for_bildet", 1300, 2000, 1400, 2100, {100, 100, 0, 50}},
        {"over_bildet", 1000, 2200, 1200, 2300, {0, 100, 0, 0}},
        {"under_og_til_venstre", 500, 500, 600, 600, {0, 0, 50, 50}},
        {"over_hoyre_hjorne", 1150, 2080, 1500, 2500, {75, 100, 0, 10}},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.navn);
        double x[5] = {1000, 1200, 1200, 1000, 1000}, y[5] = {2000, 2000, 2100, 2100, 2000};
        const double vx[4] = {t.vx0, t.vx1, t.vx1, t.vx0}, vy[4] = {t.vy1, t.vy1, t.vy0, t.vy0};
        int32_t v[4] = {-1, -1, -1, -1};
        R_BeregnPikselvindu(v, x, y, vx, vy, 2, 2, 100, 50);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], t.ut[i]) << i;
        EXPECT_LE(v[0], v[1]);
        EXPECT_LE(v[2], v[3]);
        // The corners lie on the window's pixel edges.
        EXPECT_DOUBLE_EQ(x[0], 1000 + 2.0 * v[0]);
        EXPECT_DOUBLE_EQ(x[1], 1000 + 2.0 * v[1]);
        EXPECT_DOUBLE_EQ(y[3], 2100 - 2.0 * v[2]);
        EXPECT_DOUBLE_EQ(y[0], 2100 - 2.0 * v[3]);
        EXPECT_DOUBLE_EQ(x[4], x[0]);
        EXPECT_DOUBLE_EQ(y[4], y[0]);
    }
    // No pixel size: nothing.
    double x[5] = {0, 1, 1, 0, 0}, y[5] = {0, 0, 1, 1, 0};
    const double vx[4] = {0, 1, 1, 0}, vy[4] = {1, 1, 0, 0};
    int32_t v[4] = {1, 1, 1, 1};
    R_BeregnPikselvindu(v, x, y, vx, vy, 0, -1, 10, 10);
    EXPECT_EQ(v[1] - v[0], 0);
    EXPECT_EQ(v[3] - v[2], 0);
}

TEST(Raster, BildeSkalVises)
{
    R_SettRasteroppsett({5000, true, false});
    EXPECT_TRUE(R_BildeSkalVises(5000.4, false));
    EXPECT_FALSE(R_BildeSkalVises(5000.5, false));
    EXPECT_TRUE(R_BildeSkalVises(5000.5, true));
    R_SettRasteroppsett({5000, false, true});
    EXPECT_FALSE(R_BildeSkalVises(100, false));
    EXPECT_TRUE(R_BildeSkalVises(20000, false));
    R_SettRasteroppsett({});
}

// ---------------------------------------------------------------- names and
// pixel sizes

// A file base holding one .RASTER group with the GINFO lines given, in a
// file of the test folder.
struct Rastergruppe {
    explicit Rastergruppe(const std::string& gi, const std::string& fil = "raster/kart.sos")
    {
        sti = SkrivFil(fil, ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                            "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n"
                            ".RASTER 1:\n..OBJTYPE Bilde\n" +
                                gi + "..NØ\n0 0\n.SLUTT\n");
        int16_t status = 0;
        if (!t.LC_OpenSos(U16(sti), LC_IDX_BYGG, 0, &fil_, &status))
            throw std::runtime_error("open");
        LC_BGR bgr{fil_, 1};
        t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    }
    CTirbo t;
    LC_FILADM* fil_ = nullptr;
    std::filesystem::path sti;
};

TEST(Raster, FilnavnFraDatafilensMappe)
{
    struct Tilfelle {
        const char* verdi;
        const char* ventet; // relative to the data file's folder; null: refused
    };
    const Tilfelle tabell[] = {
        {"ortofoto.tif", "ortofoto.tif"},
        {"\"ortofoto.tif\"", "ortofoto.tif"},
        {"bilder\\ortofoto.tif", "bilder/ortofoto.tif"},
        {"\".\\ortofoto.tif\"", "ortofoto.tif"},
        {"\"..\\andre\\b.tif", "../andre/b.tif"},
        {"/vsicurl/http://eksempel.invalid/a.tif", nullptr},
        {"/VSIZIP/a.zip/b.tif", nullptr},
        {"GTIFF_DIR:1:a.tif", nullptr},
        {"http://eksempel.invalid/a.tif", nullptr},
    };
    for (const auto& c : tabell) {
        SCOPED_TRACE(c.verdi);
        Rastergruppe g(std::string("..BILDE\n...BILDE-FIL ") + c.verdi + "\n");
        std::string sti;
        const bool ok = R_Registrer(&g.t, &sti);
        ASSERT_EQ(ok, c.ventet != nullptr);
        if (ok) {
            EXPECT_EQ(sti, (g.sti.parent_path() / c.ventet).lexically_normal().string());
        }
    }
    // An absolute name stays.
    Rastergruppe a("..BILDE\n...BILDE-FIL /data/ortofoto.tif\n");
    std::string sti;
    ASSERT_TRUE(R_Registrer(&a.t, &sti));
    EXPECT_EQ(sti, "/data/ortofoto.tif");
    // Without the name: false, after message 82 (a warning) naming the file
    // and the group; without a base, false and nothing said.
    Rastergruppe u("..BILDE\n...BILDESYS 22\n", "raster/uten.sos");
    BoksOpptak bokser;
    EXPECT_FALSE(R_Registrer(&u.t, &sti));
    ASSERT_EQ(bokser.bokser.size(), 1u);
    EXPECT_EQ(bokser.bokser[0].type, plat::NotifyKind::Warning);
    EXPECT_EQ(bokser.bokser[0].tekst, u"Feil ved tegning av raster: Finner ikke egenskapen ...BILDE-FIL i: " +
                                          U16(u.sti) + u": .RASTER 1:");
    EXPECT_FALSE(R_Registrer(nullptr, &sti));
    EXPECT_EQ(bokser.bokser.size(), 1u);
}

TEST(Raster, Pikselstorrelse)
{
    struct Tilfelle {
        const char* gi;
        bool ok;
        double ost, nord;
    };
    const Tilfelle tabell[] = {
        {"...PIXEL-STØRR 0.25 0.5\n", true, 0.5, 0.25},
        {"...PIXEL-STØRR \"0.25 0.5\"\n", true, 0.5, 0.25},
        {"...PIXEL-STØRR \"0.25 0.5\n", true, 0.5, 0.25},
        {"...PIXEL-STØRR 0.25,0.5\n", true, 0.5, 0.25},
        {"...PIXEL-STØRR 0.25;0.5\n", true, 0.5, 0.25},
        {"...PIXEL-STØRR\n....PIXELHØYDE 0.2\n....PIXELBREDDE 0.2\n", true, 0.2, 0.2},
        {"...PIXEL-STØRR\n....PIXELHØYDE 0.2\n", false, 0, 0},
        {"...PIXEL-STØRR 0 0.5\n", false, 0.5, 0},
    };
    // The same under the Norwegian user's locale (decimal comma).
    for (const char* locale : {"C", zs_test::NumericLocale::kNorsk}) {
        const zs_test::NumericLocale l(locale);
        ASSERT_TRUE(l.ok()) << locale;
        for (const auto& c : tabell) {
            SCOPED_TRACE(std::string(locale) + " " + c.gi);
            Rastergruppe g(std::string("..BILDE\n") + c.gi);
            double o = -1, n = -1;
            EXPECT_EQ(R_HentPikselstorrelse(&g.t, &o, &n), c.ok);
            EXPECT_DOUBLE_EQ(o, c.ost);
            EXPECT_DOUBLE_EQ(n, c.nord);
        }
    }
}

// ---------------------------------------------------------------- generated
// images

// Writes a GTiff of w x h pixels; bands[i] gives the value of band i+1 at
// (column, row) and tolk its colour interpretation.
std::filesystem::path lagTiff(const std::string& navn, int w, int h, const std::vector<GDALColorInterp>& tolk,
                              const std::function<uint8_t(int, int, int)>& verdi, GDALColorTableH palett = nullptr)
{
    GDALAllRegister();
    const auto sti = TestMappe() / "tegning" / navn;
    std::filesystem::create_directories(sti.parent_path());
    GDALDriverH drv = GDALGetDriverByName("GTiff");
    char** val = nullptr;
    if (tolk.size() >= 3)
        val = CSLSetNameValue(val, "PHOTOMETRIC", "RGB");
    if (tolk.size() == 4)
        val = CSLSetNameValue(val, "ALPHA", "NON-PREMULTIPLIED");
    GDALDatasetH ds = GDALCreate(drv, sti.string().c_str(), w, h, static_cast<int>(tolk.size()), GDT_Byte, val);
    CSLDestroy(val);
    EXPECT_NE(ds, nullptr);
    for (int b = 0; b < static_cast<int>(tolk.size()); ++b) {
        std::vector<uint8_t> data(static_cast<size_t>(w * h));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                data[static_cast<size_t>(r * w + c)] = verdi(b, c, r);
        GDALRasterBandH band = GDALGetRasterBand(ds, b + 1);
        GDALSetRasterColorInterpretation(band, tolk[static_cast<size_t>(b)]);
        if (palett && b == 0)
            GDALSetRasterColorTable(band, palett);
        EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, w, h, data.data(), w, h, GDT_Byte, 0, 0), CE_None);
    }
    GDALClose(ds);
    return sti;
}

TEST(Raster, VrtOgSpesialnavnAvvises)
{
    const auto tif = lagTiff("kilde.tif", 4, 4, {GCI_GrayIndex}, [](int, int, int) { return 7; });
    GDALDatasetH ok = AapneGdalRaster(tif.string());
    EXPECT_NE(ok, nullptr);
    if (ok)
        GDALClose(ok);
    const auto vrt = SkrivFil("tegning/kilde.vrt", "  <VRTDataset rasterXSize=\"4\" rasterYSize=\"4\">\n"
                                                   "<VRTRasterBand dataType=\"Byte\" band=\"1\"><SimpleSource>"
                                                   "<SourceFilename relativeToVRT=\"1\">kilde.tif</SourceFilename>"
                                                   "<SourceBand>1</SourceBand></SimpleSource></VRTRasterBand></"
                                                   "VRTDataset>\n");
    EXPECT_EQ(AapneGdalRaster(vrt.string()), nullptr);
    const std::vector<std::string> navn{"/vsicurl/http://eksempel.invalid/a.tif", "kilde.tif",
                                        "GTIFF_DIR:1:" + tif.string(), (TestMappe() / "finnes_ikke.tif").string(),
                                        TestMappe().string()};
    for (const std::string& navn : navn)
        EXPECT_EQ(AapneGdalRaster(navn), nullptr) << navn;
}

TEST(Raster, PakkUt)
{
    const R_Bandtype graa[4] = {R_BAND_GRAA, R_BAND_INGEN, R_BAND_INGEN, R_BAND_INGEN};
    std::vector<uint32_t> p{0xFF, 0x40};
    ASSERT_TRUE(PakkUtPikselbuffer(p, graa, nullptr, 0x2FFFFFF));
    EXPECT_EQ(p[0], 0u); // white left out
    EXPECT_EQ(p[1], 0xFF404040u);

    // Colour bands with alpha: premultiplied; the key compares by channel.
    const R_Bandtype rgba[4] = {R_BAND_FARGE, R_BAND_FARGE, R_BAND_FARGE, R_BAND_ALFA};
    p = {0x80FF0000u /* red, half */, 0xFF0000FFu /* blue */, 0xFF00FF00u};
    ASSERT_TRUE(PakkUtPikselbuffer(p, rgba, nullptr, 0x2000000 | 0xFF0000 /* blue as a COLORREF */));
    EXPECT_EQ(p[0], 0x80800000u);
    EXPECT_EQ(p[1], 0u);
    EXPECT_EQ(p[2], 0xFF00FF00u);

    const R_Bandtype palett[4] = {R_BAND_PALETT, R_BAND_INGEN, R_BAND_INGEN, R_BAND_INGEN};
    p = {1};
    EXPECT_FALSE(PakkUtPikselbuffer(p, palett, nullptr, 0));
    GDALColorTableH tab = GDALCreateColorTable(GPI_RGB);
    const GDALColorEntry e0{0, 0, 0, 255}, e1{255, 0, 0, 255}, e2{0, 0, 255, 0};
    GDALSetColorEntry(tab, 0, &e0);
    GDALSetColorEntry(tab, 1, &e1);
    GDALSetColorEntry(tab, 2, &e2);
    p = {0, 1, 2};
    ASSERT_TRUE(PakkUtPikselbuffer(p, palett, tab, 0x10000000));
    EXPECT_EQ(p[0], 0u); // index 0 left out
    EXPECT_EQ(p[1], 0xFFFF0000u);
    EXPECT_EQ(p[2], 0u); // alpha 0 in the table
    GDALDestroyColorTable(tab);
}

std::string bildeRegel(const std::string& ekstra = "")
{
    return ".GRUPPE-UTVALG Bilde\n..VELG ..OBJTYPE = Bilde\n..BRUK-REGEL Bilde\n"
           ".DEF-TEGNEREGEL Bilde\n..TEGN-RASTER\n" +
           ekstra;
}

std::string rasterGruppe(int nr, const std::string& fil, const std::string& punkter, const std::string& gi = "")
{
    return ".RASTER " + std::to_string(nr) + ":\n..OBJTYPE Bilde\n..BILDE\n...BILDE-FIL \"" + fil + "\"\n" + gi +
           "..NØ\n" + punkter;
}

// A 20 x 10 image: left half red, right half blue.
void lagTodelt()
{
    lagTiff("todelt.tif", 20, 10, {GCI_RedBand, GCI_GreenBand, GCI_BlueBand}, [](int b, int c, int) -> uint8_t {
        const bool venstre = c < 10;
        return b == 0 ? (venstre ? 255 : 0) : b == 2 ? (venstre ? 0 : 255) : 0;
    });
}

TEST(Raster, TegnesMedEnTilFemHjorner)
{
    lagTodelt();
    struct Tilfelle {
        const char* navn;
        std::string punkter, gi;
    };
    const Tilfelle tabell[] = {
        {"en", nø(100, 100), "...PIXEL-STØRR 4 4\n"},
        {"to", nø(60, 80) + nø(140, 120), ""},
        {"tre", nø(60, 80) + nø(140, 80) + nø(140, 120), ""},
        {"fire", nø(60, 80) + nø(140, 80) + nø(140, 120) + nø(60, 120), ""},
        {"fem", nø(60, 80) + nø(140, 80) + nø(140, 120) + nø(60, 120) + nø(60, 80), ""},
    };
    for (const auto& c : tabell) {
        SCOPED_TRACE(c.navn);
        Tegning d(rasterGruppe(1, "todelt.tif", c.punkter, c.gi), bildeRegel());
        ASSERT_EQ(d.lest, 1);
        d.TegnAlle();
        // (60, 80) - (140, 120): red west of 100, blue east of it.
        EXPECT_EQ(d.Farge(70, 100), kRod);
        EXPECT_EQ(d.Farge(130, 100), kBlaa);
        EXPECT_EQ(d.Farge(100, 130), kHvit);
        EXPECT_EQ(d.Farge(50, 100), kHvit);
        EXPECT_EQ(d.Farge(150, 100), kHvit);
        EXPECT_GT(d.Tell(kRod, 61, 81, 99, 119), 37 * 38);
        EXPECT_GT(d.Tell(kBlaa, 101, 81, 139, 119), 37 * 38);
    }
    // One corner without a pixel size, and six corners: nothing.
    for (const std::string& punkter : {nø(100, 100), nø(1, 1) + nø(2, 2) + nø(3, 3) + nø(4, 4) + nø(5, 5) + nø(6, 6)}) {
        Tegning d(rasterGruppe(1, "todelt.tif", punkter), bildeRegel());
        d.TegnAlle();
        EXPECT_EQ(d.TellIkkeHvit(0, 1, 199, 199), 0);
    }
}

TEST(Raster, TegnesITemafarger)
{
    // Without rules and without one colour the image is drawn as its rule
    // draws it, once (with the lines, not in the areas' pass), with the view
    // settings' leave-out colour.
    lagTodelt();
    const std::string gruppe = rasterGruppe(1, "todelt.tif", nø(60, 80) + nø(140, 120));
    struct Tilfelle {
        const char* navn;
        int16_t hva;
        uint32_t transparens;
        uint32_t vest, ost;
    };
    const Tilfelle tabell[] = {
        {"alt", TR_TEGN_ALT, 0, kRod, kBlaa},
        {"linjer", TR_TEGN_UTEN_FLATER, 0, kRod, kBlaa},
        {"flater", TR_TEGN_FLATER, 0, kHvit, kHvit},
        {"blaatt_utelatt", TR_TEGN_ALT, 0x2000000 | kBlaa, kRod, kHvit},
    };
    for (const auto& c : tabell) {
        SCOPED_TRACE(c.navn);
        Tegning d(gruppe, "", 3780.0, std::string("_") + c.navn);
        d.regel->Aktiv.MedKommandofil = false;
        d.regel->Aktiv.EnFarge = false;
        d.regel->RasterTransparens = c.transparens;
        d.TegnAlle(c.hva);
        EXPECT_EQ(d.Farge(70, 100), c.vest);
        EXPECT_EQ(d.Farge(130, 100), c.ost);
        EXPECT_EQ(d.Farge(100, 130), kHvit);
        if (c.vest == kRod) {
            EXPECT_GT(d.Tell(kRod, 61, 81, 99, 119), 37 * 38);
        }
    }
}

TEST(Raster, GraaPalettRgbaOgNokkel)
{
    lagTodelt();
    lagTiff("graa.tif", 10, 10, {GCI_GrayIndex}, [](int, int c, int) -> uint8_t { return c < 5 ? 255 : 0; });
    GDALColorTableH tab = GDALCreateColorTable(GPI_RGB);
    const GDALColorEntry gronn{0, 160, 0, 255}, rod{255, 0, 0, 255};
    GDALSetColorEntry(tab, 0, &gronn);
    GDALSetColorEntry(tab, 1, &rod);
    lagTiff(
        "palett.tif", 10, 10, {GCI_PaletteIndex}, [](int, int c, int) -> uint8_t { return c < 5 ? 0 : 1; }, tab);
    GDALDestroyColorTable(tab);
    lagTiff("rgba.tif", 10, 10, {GCI_RedBand, GCI_GreenBand, GCI_BlueBand, GCI_AlphaBand},
            [](int b, int c, int) -> uint8_t { return b == 3   ? (c < 5 ? 0 : 255)
                                                      : b == 2 ? 255
                                                               : 0; });
    const std::string grupper = rasterGruppe(1, "graa.tif", nø(10, 10) + nø(50, 50)) +
                                rasterGruppe(2, "palett.tif", nø(60, 10) + nø(100, 50)) +
                                rasterGruppe(3, "rgba.tif", nø(110, 10) + nø(150, 50)) +
                                rasterGruppe(4, "todelt.tif", nø(10, 110) + nø(90, 150));
    {
        Tegning d(grupper, bildeRegel());
        ASSERT_EQ(d.lest, 1);
        d.TegnAlle();
        EXPECT_EQ(d.Farge(20, 30), kHvit);
        EXPECT_EQ(d.Farge(40, 30), kSvart);
        EXPECT_EQ(d.Farge(70, 30), kGronn);
        EXPECT_EQ(d.Farge(90, 30), kRod);
        EXPECT_EQ(d.Farge(120, 30), kHvit); // alpha 0
        EXPECT_EQ(d.Farge(140, 30), kBlaa);
        EXPECT_EQ(d.Farge(30, 130), kRod);
    }
    {
        // Red left out (the rule's colour); the white of the grey image stays.
        Tegning d(grupper, bildeRegel("...UTELAT-RGB 255 0 0\n"));
        d.regel->RasterTransparens = 0x2FFFFFF;
        d.TegnAlle();
        EXPECT_EQ(d.Farge(30, 130), kHvit);
        EXPECT_EQ(d.Farge(70, 130), kBlaa);
        EXPECT_EQ(d.Farge(90, 30), kHvit);
        EXPECT_EQ(d.Farge(40, 30), kSvart);
    }
    {
        // Without a rule colour the view's white leaves out the grey white.
        Tegning d(grupper, bildeRegel());
        d.regel->RasterTransparens = 0x2000000; // black
        d.TegnAlle();
        EXPECT_EQ(d.Farge(40, 30), kHvit);
        EXPECT_EQ(d.Farge(90, 30), kRod);
    }
}

// ---------------------------------------------------------------- PNG
// transparency

// A PNG of the colour type and bit depth, rows of packed samples, with the
// chunks given (PLTE, tRNS) before the image data.
void skrivPng(const std::string& navn, int w, int h, int dybde, int fargetype,
              const std::vector<std::vector<uint8_t>>& rader, const std::vector<std::pair<std::string, std::string>>& biter)
{
    const auto crc = [](const std::string& d) {
        uint32_t c = 0xFFFFFFFFu;
        for (const unsigned char b : d) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto bit = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    std::string raa;
    for (const auto& r : rader) {
        raa.push_back('\0');
        raa.append(r.begin(), r.end());
    }
    // A zlib stream: Qt's compression without its length prefix.
    const QByteArray z = qCompress(QByteArray(raa.data(), static_cast<qsizetype>(raa.size()))).mid(4);
    std::string png = "\x89PNG\r\n\x1a\n";
    png += bit("IHDR", be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) +
                           std::string{static_cast<char>(dybde), static_cast<char>(fargetype), 0, 0, 0});
    for (const auto& [type, data] : biter)
        png += bit(type, data);
    png += bit("IDAT", std::string(z.constData(), static_cast<size_t>(z.size())));
    png += bit("IEND", "");
    const auto sti = TestMappe() / "tegning" / navn;
    std::filesystem::create_directories(sti.parent_path());
    std::ofstream(sti, std::ios::binary) << png;
}

// Every kind of PNG transparency over a red image beneath: the transparent
// west half shows the red, the east half its own colour, in a data layer
// and as a WMTS tile.
TEST(Raster, PngGjennomsiktighetAvAlleSlag)
{
    lagTiff("rod.tif", 4, 4, {GCI_RedBand, GCI_GreenBand, GCI_BlueBand},
            [](int b, int, int) -> uint8_t { return b == 0 ? 255 : 0; });
    const auto rad = [](int w, const std::function<std::vector<uint8_t>(int)>& piksel) {
        std::vector<uint8_t> r;
        for (int c = 0; c < w; ++c)
            for (const uint8_t v : piksel(c))
                r.push_back(v);
        return r;
    };
    const auto like = [](int h, const std::vector<uint8_t>& r) { return std::vector<std::vector<uint8_t>>(h, r); };
    struct Tilfelle {
        const char* navn;
        uint32_t ost; // the east half's colour
    };
    // 1-bit grey, 8 pixels a row in one byte: 0000 1111, black transparent.
    skrivPng("g1.png", 8, 8, 1, 0, like(8, {0x0F}), {{"tRNS", std::string{0, 0}}});
    // 1-bit grey, white transparent: 1111 0000, black stays.
    skrivPng("g1hvit.png", 8, 8, 1, 0, like(8, {0xF0}), {{"tRNS", std::string{0, 1}}});
    // 2-bit grey, 4 pixels a byte: the highest value, 3, is white.
    skrivPng("g2.png", 8, 8, 2, 0, like(8, {0x00, 0xFF}), {{"tRNS", std::string{0, 0}}});
    skrivPng("g8.png", 8, 8, 8, 0, like(8, rad(8, [](int c) { return std::vector<uint8_t>{c < 4 ? uint8_t{0} : uint8_t{255}}; })),
             {{"tRNS", std::string{0, 0}}});
    skrivPng("rgb.png", 8, 8, 8, 2,
             like(8, rad(8, [](int c) { return c < 4 ? std::vector<uint8_t>{0, 0, 255} : std::vector<uint8_t>{0, 160, 0}; })),
             {{"tRNS", std::string{0, 0, 0, 0, 0, static_cast<char>(255)}}});
    skrivPng("palett.png", 8, 8, 8, 3, like(8, rad(8, [](int c) { return std::vector<uint8_t>{c < 4 ? uint8_t{0} : uint8_t{1}}; })),
             {{"PLTE", std::string{0, 0, static_cast<char>(255), 0, static_cast<char>(160), 0}}, {"tRNS", std::string{0}}});
    skrivPng("rgba.png", 8, 8, 8, 6,
             like(8, rad(8, [](int c) {
                 return c < 4 ? std::vector<uint8_t>{0, 0, 255, 0} : std::vector<uint8_t>{0, 160, 0, 255};
             })),
             {});
    skrivPng("graaalfa.png", 8, 8, 8, 4,
             like(8, rad(8, [](int c) { return c < 4 ? std::vector<uint8_t>{0, 0} : std::vector<uint8_t>{255, 255}; })),
             {});
    const Tilfelle tilfeller[] = {
        {"g1.png", kHvit},  {"g1hvit.png", kSvart}, {"g2.png", kHvit},       {"g8.png", kHvit},
        {"rgb.png", kGronn}, {"palett.png", kGronn}, {"rgba.png", kGronn}, {"graaalfa.png", kHvit},
    };
    for (const int16_t lagtype : {int16_t{0}, int16_t{6}}) {
        for (const Tilfelle& t : tilfeller) {
            SCOPED_TRACE(std::string(t.navn) + " lag " + std::to_string(lagtype));
            Tegning d(rasterGruppe(1, "rod.tif", nø(20, 20) + nø(180, 180)) +
                          rasterGruppe(2, t.navn, nø(40, 40) + nø(160, 160)),
                      bildeRegel(), 3780.0, std::string("_") + std::to_string(lagtype) + "_" + t.navn);
            ASSERT_EQ(d.lest, 1);
            TR_SettLagvisning(*d.regel, lagtype, 0);
            d.TegnAlle();
            EXPECT_EQ(d.Farge(30, 100), kRod);   // beneath only
            EXPECT_EQ(d.Farge(60, 100), kRod);   // through the transparent half
            EXPECT_EQ(d.Farge(140, 100), t.ost); // the opaque half
            EXPECT_GT(d.Tell(kRod, 45, 45, 95, 155), 45 * 100);
        }
    }
}

TEST(Raster, BareSynligDelLeses)
{
    // The image reaches far outside the view (10 km a pixel): its two middle
    // columns are read, the boundary between them at east 100.
    lagTodelt();
    Tegning d(rasterGruppe(1, "todelt.tif", nø(-99900, -500) + nø(100100, 500)), bildeRegel());
    d.TegnAlle();
    EXPECT_EQ(d.Farge(50, 100), kRod);
    EXPECT_EQ(d.Farge(150, 100), kBlaa);
}

TEST(Raster, DreidBilde)
{
    lagTodelt();
    // Turned a quarter: corner 0 at lower right, corner 3 at lower left.
    Tegning e(rasterGruppe(1, "todelt.tif", nø(120, 60) + nø(120, 140) + nø(80, 140) + nø(80, 60)), bildeRegel());
    e.TegnAlle();
    // The image's up points west: its left (red) half lies to the south.
    EXPECT_EQ(e.Farge(100, 70), kRod);
    EXPECT_EQ(e.Farge(100, 130), kBlaa);
    EXPECT_EQ(e.Farge(60, 100), kHvit);
}

} // namespace

namespace {

TEST(Raster, Rammer)
{
    // Outlines of .RASTER groups with 1, 2, 3 and 6 points; the images need
    // not exist.
    const std::string grupper =
        rasterGruppe(1, "mangler.tif", nø(20, 20), "...BILDESYS 22\n") +
        rasterGruppe(2, "mangler.tif", nø(100, 20) + nø(60, 60)) +
        rasterGruppe(3, "mangler.tif", nø(20, 100) + nø(60, 100) + nø(80, 140)) +
        rasterGruppe(4, "mangler.tif",
                     nø(120, 120) + nø(130, 120) + nø(140, 120) + nø(150, 120) + nø(160, 120) + nø(170, 120));
    TR_Rammeoppsett o;
    {
        Tegning d(grupper, "");
        o.mstkA = 10000;
        o.ramme = true;
        o.rammeFarge = kRod;
        o.fyll = true;
        o.fyllFarge = kBlaa;
        o.skravur = 4; // cross
        d.regel->Forgrunnslag = true;
        d.regel->TegnRasterRammer(o, u"...BILDE-FIL", 0, 0, 200, 200);
        // The rectangle of group 2 and its cross-hatched inside.
        EXPECT_EQ(d.Farge(80, 20), kRod);
        EXPECT_EQ(d.Farge(60, 40), kRod);
        EXPECT_EQ(d.Farge(100, 40), kRod);
        EXPECT_GT(d.Tell(kBlaa, 62, 22, 98, 58), 100);
        EXPECT_GT(d.Tell(kHvit, 62, 22, 98, 58), 100);
        // The parallelogram of group 3: its fourth corner (40, 140).
        EXPECT_EQ(d.Farge(60, 140), kRod);
        EXPECT_EQ(d.Farge(30, 120), kRod);
        // One point: a small cross only.
        EXPECT_GT(d.Tell(kRod, 17, 17, 23, 23), 3);
        EXPECT_EQ(d.Tell(kBlaa, 10, 10, 30, 30), 0);
        // Six points: nothing.
        EXPECT_EQ(d.TellIkkeHvit(115, 115, 175, 125), 0);
    }
    // Above the scale limit with only the up-to flag: none.
    Tegning e(grupper, "");
    o.mstkA = 1000;
    o.visOver = false;
    e.regel->TegnRasterRammer(o, u"...BILDE-FIL", 0, 0, 200, 200);
    EXPECT_EQ(e.TellIkkeHvit(0, 1, 199, 199), 0);
}

} // namespace
