// The raster image of a .RASTER group: placed by its corners, only the part in
// the view read (at most about three times the view's resolution), unpacked to
// premultiplied pixels with the leave-out colour transparent and drawn by the
// engine.
#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include <cpl_error.h>
#include <gdal.h>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "LC_Typer.h"
#include "RasterReferanse.h"
#include "UT_Tegnsett.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// Deleter for the unique_ptr that holds the dataset, so each early return in TegnRasterregel after
// the opening closes it as well.
struct RasterLukker {
    void operator()(void* ds) const { GDALClose(static_cast<GDALDatasetH>(ds)); }
};

} // namespace

// Fills x and y with a closed ring of five corners, east in x and north in y, from the 1 to 5
// points of the group. sx and sy become the ground length of one pixel, measured along the side
// from the first to the second corner and the side from the first to the fourth.
bool cTegneregler::BeregnRasterHjorner(const std::string& sti, int32_t bredde, int32_t hoyde, double x[5], double y[5],
                                       double* sx, double* sy)
{
    // Both sizes are divisors further down, so an empty image is turned away here.
    if (bredde <= 0 || hoyde <= 0 || !m_pBase)
        return false;
    CTirbo& t = *m_pBase;
    double po = 0, pn = 0;
    // A missing pixel size is no error yet, since just the one-point case needs it.
    const bool harPiksel = R_HentPikselstorrelse(&t, &po, &pn);
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    t.LC_GetGrPara(&antGi, &antPkt, &info);
    // The callers' arrays hold five values, so the count must be checked before the loop writes to
    // them.
    if (antPkt < 1 || antPkt > 5) {
        HL_Logg(u"Åpning av " + rasterFraUtf8(sti) + u" feilet - Antall hjørnekoordinater må være mellom 1 og 5.\r\n");
        return false;
    }
    for (int32_t i = 0; i < antPkt; ++i)
        t.LC_GetTK(i + 1, &x[i], &y[i]);
    switch (antPkt) {
    case 1: {
        if (!harPiksel) {
            HL_Logg(u"Åpning av " + rasterFraUtf8(sti) +
                    u" feilet - Piksel-størrelse må være angitt for 1-punkts "
                    u"raster.\r\n");
            return false;
        }
        // The single point is the centre of the image. With 1000 x 500 pixels of 0.5 around (100,
        // 200), hx is 250 and hy is 125, so the corners run from -150 to 350 east and from 75 to
        // 325 north.
        const double hx = bredde / 2.0 * po, hy = hoyde / 2.0 * pn, c1 = x[0], c2 = y[0];
        const double ax[4] = {c1 - hx, c1 + hx, c1 + hx, c1 - hx}, ay[4] = {c2 - hy, c2 - hy, c2 + hy, c2 + hy};
        std::copy(ax, ax + 4, x);
        std::copy(ay, ay + 4, y);
        break;
    }
    case 2: {
        // The two points are opposite corners and are copied first because x and y are
        // overwritten. (0, 0) and (100, 50) give (0, 0), (100, 0), (100, 50), (0, 50).
        const double x0 = x[0], y0 = y[0], x1 = x[1], y1 = y[1];
        const double ax[4] = {x0, x1, x1, x0}, ay[4] = {y0, y0, y1, y1};
        std::copy(ax, ax + 4, x);
        std::copy(ay, ay + 4, y);
        break;
    }
    case 3:
        x[3] = x[0];
        y[3] = y[2];
        break;
    default:
        break;
    }
    // A group with five points brings its own closing point; for fewer, the first corner is
    // repeated.
    if (antPkt < 5) {
        x[4] = x[0];
        y[4] = y[0];
    }
    *sx = GM_Avstand(x[0], y[0], x[1], y[1]) / bredde;
    *sy = GM_Avstand(x[0], y[0], x[3], y[3]) / hoyde;
    // Corners that coincide give a step of zero, and the caller then draws nothing.
    return *sx > 0 && *sy > 0;
}

// Places the image before it reads any pixels, so that the pixel window and the buffer size are
// known when the bands are fetched. A return before the last call leaves the drawing untouched.
void cTegneregler::TegnRasterregel(uint32_t /*farge*/, uint32_t transparent)
{
    if (!m_pBase || !m_pMotor)
        return;
    cTegneflate* flate = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    if (!flate || !R_BildeSkalVises(Maalestokk(), Lagtype == 5 || Lagtype == 6))
        return;
    std::string sti;
    if (!R_Registrer(m_pBase, &sti))
        return;
    std::unique_ptr<void, RasterLukker> ds(AapneGdalRaster(sti));
    // Cancelling is asked about after the opening, before each band and before the unpacking, as
    // these steps can take long.
    if (!ds || LJ_ErAvbrutt())
        return;
    const int32_t W = GDALGetRasterXSize(ds.get()), H = GDALGetRasterYSize(ds.get());
    double x[5] = {}, y[5] = {}, sx = 0, sy = 0;
    if (!BeregnRasterHjorner(sti, W, H, x, y, &sx, &sy))
        return;

    // A turned image: its corners and the view turned about its centre so
    // that the image stands upright; the engine turns it back.
    double vx[4], vy[4];
    flate->HentVindu(&vx[0], &vy[0], &vx[1], &vy[1], &vx[2], &vy[2], &vx[3], &vy[3]);
    // The side from the first to the fourth corner points north in an upright image, which gives
    // 0. Directions above 200 gon become negative turns: 390 becomes -10.
    const double rot = GM_RetningGon(x[0], y[0], x[3], y[3]);
    const double dreiing = rot > 200 ? rot - 400 : rot;
    // Must be taken before the corners are replaced below, since the engine later turns the image
    // back about this same point.
    const double sentrum[2] = {(x[0] + x[2]) / 2.0, (y[0] + y[2]) / 2.0};
    if (std::fabs(dreiing) > 1e-6) {
        double ha[4] = {x[3], x[2], x[1], x[0]}, hn[4] = {y[3], y[2], y[1], y[0]};
        double d0 = 0, d1 = 0, d2 = 0, d3 = 0;
        GM_RoterRektangel(dreiing, 5, ha, hn, &d0, &d1, &d2, &d3);
        // d0 to d3 are low east, low north, high east and high north. The ring is rebuilt from
        // them in the same corner order as BeregnRasterHjorner uses.
        x[0] = x[4] = d0;
        y[0] = y[4] = d1;
        x[1] = d2;
        y[1] = d1;
        x[2] = d2;
        y[2] = d3;
        x[3] = d0;
        y[3] = d3;
        sx = (d2 - d0) / W;
        sy = (d3 - d1) / H;
        // 200 gon is half a turn, so 100 gon becomes pi / 2. A view corner 10 east of the centre
        // then ends up 10 north of it.
        const double v = dreiing / 200.0 * std::numbers::pi;
        for (int i = 0; i < 4; ++i) {
            const double a = GM_Avstand(sentrum[0], sentrum[1], vx[i], vy[i]);
            const double r = GM_RetningRad(sentrum[0], sentrum[1], vx[i], vy[i]) + v;
            vx[i] = sentrum[0] + a * std::cos(r);
            vy[i] = sentrum[1] + a * std::sin(r);
        }
    }
    int32_t vindu[4] = {};
    // vindu holds the first and end column, then the first and end row, of the part to read. An
    // empty range means there is nothing to draw.
    R_BeregnPikselvindu(vindu, x, y, vx, vy, sx, sy, W, H);
    const int32_t kw = vindu[1] - vindu[0], kh = vindu[3] - vindu[2];
    if (kw <= 0 || kh <= 0)
        return;

    // At most three times the size it gets on the device.
    float p0[2], p1[2], p3[2];
    if (!flate->TerrengTilPikselFlyt(x[0], y[0], &p0[0], &p0[1]) ||
        !flate->TerrengTilPikselFlyt(x[1], y[1], &p1[0], &p1[1]) ||
        !flate->TerrengTilPikselFlyt(x[3], y[3], &p3[0], &p3[1]))
        return;
    const double dw = std::hypot(p1[0] - p0[0], p1[1] - p0[1]), dh = std::hypot(p3[0] - p0[0], p3[1] - p0[1]);
    // Written as negated tests so that a size that is not a number is turned away too. An image
    // under half a device pixel wide or high is skipped.
    if (!(dw >= 0.5) || !(dh >= 0.5))
        return;
    // Never more than the pixels read: 4000 columns shown 500 wide are read as 1500, while 800
    // columns stay 800. Since dw is at least 0.5 and kw at least 1, the result is at least 1.
    const int32_t bw = static_cast<int32_t>(std::min<double>(kw, std::ceil(dw * 3)));
    const int32_t bh = static_cast<int32_t>(std::min<double>(kh, std::ceil(dh * 3)));
    std::vector<uint32_t> piksler(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0u);

    // One band (or mask) into its byte of every pixel.
    const auto lesBand = [&](GDALRasterBandH band, GDALRasterIOExtraArg& ekstra, uint8_t* mal) {
        // Clears older errors, so that the message logged below belongs to this read.
        CPLErrorReset();
        // GDAL scales the window to bw x bh while reading. The steps of 4 bytes per pixel and bw x
        // 4 per row leave the three other bytes of every pixel alone.
        if (GDALRasterIOEx(band, GF_Read, vindu[0], vindu[2], kw, kh, mal, bw, bh, GDT_Byte, 4,
                           static_cast<GSpacing>(bw) * 4, &ekstra) == CE_None)
            return true;
        HL_Logg(u"Lesing av rasterband i " + rasterFraUtf8(sti) + u" med GDAL feilet: " +
                rasterFraUtf8(CPLGetLastErrorMsg()) + u"\n");
        return false;
    };
    // Indexed by the byte position in the pixel: 0 blue, 1 green, 2 red, 3 alpha. Grey and palette
    // values use position 0.
    R_Bandtype typer[4] = {R_BAND_INGEN, R_BAND_INGEN, R_BAND_INGEN, R_BAND_INGEN};
    GDALColorTableH palett = nullptr;
    const int antBand = GDALGetRasterCount(ds.get());
    for (int b = 1; b <= antBand && !LJ_ErAvbrutt(); ++b) {
        GDALRasterBandH band = GDALGetRasterBand(ds.get(), b);
        GDALColorInterp ci = GDALGetRasterColorInterpretation(band);
        // Bands without a stated meaning are taken by their number as red, green, blue and alpha.
        if (ci == GCI_Undefined && b <= 4)
            ci = b == 1 ? GCI_RedBand : b == 2 ? GCI_GreenBand : b == 3 ? GCI_BlueBand : GCI_AlphaBand;
        int pos = 0;
        R_Bandtype type = R_BAND_FARGE;
        switch (ci) {
        case GCI_GrayIndex:
            type = R_BAND_GRAA;
            break;
        case GCI_PaletteIndex:
            type = R_BAND_PALETT;
            // The table belongs to the dataset, so the dataset must stay open until the pixels are
            // unpacked.
            palett = GDALGetRasterColorTable(band);
            break;
        case GCI_RedBand:
            pos = 2;
            break;
        case GCI_GreenBand:
            pos = 1;
            break;
        case GCI_AlphaBand:
            pos = 3;
            type = R_BAND_ALFA;
            break;
        default:
            break;
        }
        typer[pos] = type;
        GDALRasterIOExtraArg ekstra;
        INIT_RASTERIO_EXTRA_ARG(ekstra);
        const bool indeks = type == R_BAND_GRAA || type == R_BAND_PALETT;
        // Palette values are indexes and cannot be blended: the mean of indexes 2 and 10 is 6, an
        // unrelated colour. As palettes are caught here, indeks stands for grey alone in the
        // branches below.
        if (Lagtype == 5 || type == R_BAND_PALETT)
            ekstra.eResampleAlg = GRIORA_NearestNeighbour;
        else if (Lagtype == 6)
            ekstra.eResampleAlg = GRIORA_Cubic;
        else if (RasterResampling == 1)
            ekstra.eResampleAlg = indeks ? GRIORA_Gauss : GRIORA_Bilinear;
        else if (RasterResampling == 2)
            ekstra.eResampleAlg = indeks ? GRIORA_Average : GRIORA_Cubic;
        auto* mal = reinterpret_cast<uint8_t*>(piksler.data()) + pos;
        // One band that fails drops the whole image, so it is not shown with wrong colours.
        if (!lesBand(band, ekstra, mal))
            return;
        // A grey band of fewer bits (1-bit PNG tiles) holds 0 to 2^n - 1:
        // white is its highest value, not 1.
        if (type == R_BAND_GRAA)
            if (const char* n = GDALGetMetadataItem(band, "NBITS", "IMAGE_STRUCTURE"))
                if (int bits = 0; std::from_chars(n, n + std::strlen(n), bits).ec == std::errc() && bits > 0 &&
                                  bits < 8) {
                    // With 4 bits the highest value is 15, and 8 becomes 8 * 255 / 15 = 136. With
                    // 1 bit, 1 becomes 255. The limit keeps the result within a byte.
                    const uint32_t hoyeste = (1u << bits) - 1;
                    for (size_t i = 0; i < piksler.size(); ++i)
                        mal[i * 4] = static_cast<uint8_t>(std::min<uint32_t>(mal[i * 4], hoyeste) * 255 / hoyeste);
                }
    }
    // A PNG's transparent colour (tRNS of a grey or RGB image) is its no-data
    // value: the mask that GDAL derives from it becomes the alpha, as an
    // alpha band and a palette's alpha are.
    if (typer[3] != R_BAND_ALFA && typer[0] != R_BAND_PALETT && antBand > 0 && !LJ_ErAvbrutt()) {
        GDALDriverH driver = GDALGetDatasetDriver(ds.get());
        GDALRasterBandH forste = GDALGetRasterBand(ds.get(), 1);
        const char* navn = driver ? GDALGetDriverShortName(driver) : nullptr;
        if (navn && std::string_view(navn) == "PNG" && (GDALGetMaskFlags(forste) & GMF_NODATA) != 0) {
            GDALRasterIOExtraArg ekstra;
            INIT_RASTERIO_EXTRA_ARG(ekstra);
            // Nearest neighbour keeps the mask at its two values, so no half-transparent edge
            // arises.
            ekstra.eResampleAlg = GRIORA_NearestNeighbour;
            if (!lesBand(GDALGetMaskBand(forste), ekstra, reinterpret_cast<uint8_t*>(piksler.data()) + 3))
                return;
            typer[3] = R_BAND_ALFA;
        }
    }
    // A cancelled band loop leaves the buffer partly filled, so it must not go on to the
    // unpacking.
    if (LJ_ErAvbrutt())
        return;
    if (!PakkUtPikselbuffer(piksler, typer, palett, transparent)) {
        HL_Logg(u"Feil ved utpakking av pikselbuffer i " + rasterFraUtf8(sti) + u"\n");
        return;
    }
    GH_Bildepost post;
    // The record merely points at the buffer, which lives until this method ends, after the
    // drawing call.
    post.piksler = piksler.data();
    post.alfa = 1;
    post.kildeBredde = bw;
    post.kildeHoyde = bh;
    std::copy(x, x + 5, post.hjorneX);
    std::copy(y, y + 5, post.hjorneY);
    // The limit must be the same as where the corners were turned upright. Otherwise upright
    // corners could be drawn without their turn, or turned ones be turned twice.
    post.rotasjon = std::fabs(dreiing) > 1e-6 ? dreiing : 0;
    post.rotasjonsSenter[0] = sentrum[0];
    post.rotasjonsSenter[1] = sentrum[1];
    post.interpolasjon = Lagtype == 6 ? 2 : RasterResampling;
    m_pMotor->GH_TegnBildeGdi(post);
}
