// Raster references of .RASTER groups and the opening and unpacking of their
// images.
#include "RasterReferanse.h"
#include "TegneMeldinger.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <cpl_error.h>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "LC_Typer.h"
#include "Number.h"
#include "TR_Innstilling.h"
#include "TegneTolk.h"
#include "UT_Tegnsett.h"

namespace {

// Finds, sizes, opens and unpacks the image behind a raster group. R_Registrer turns the group's
// file name into a path, and AapneGdalRaster tests a path again before GDAL sees it.
// R_BeregnPikselvindu uses the pixel size to cut the image down to the part in view, and once
// bands are read PakkUtPikselbuffer rewrites the same buffer in place. The set-up held here sits
// behind a lock, and R_BildeSkalVises works on a copy of it, so one decision never mixes two
// set-ups.
TR_Innstilling<R_Rasteroppsett> g_RasterOppsett;

// A name GDAL would take for something other than a local file: its virtual
// file systems ("/vsicurl/", "/vsizip/" ...) and driver prefixes ("NAME:...").
bool rasterErSpesialnavn(std::u16string_view navn)
{
    // Only A to Z are lowered, which is enough because the marks searched for are plain ASCII:
    // "/VSIZIP/" is caught like "/vsizip/".
    std::u16string liten;
    for (char16_t c : navn)
        liten.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    if (liten.find(u"/vsi") != std::u16string::npos || liten.find(u"\\vsi") != std::u16string::npos)
        return true;
    // A colon before the first folder separator: a driver prefix or a URL
    // (there are no drive letters here).
    const size_t kolon = liten.find(u':');
    const size_t skille = liten.find_first_of(u"/\\");
    // "WMS:kart" has a colon and no separator, so it is special. "kart/a:b.tif" has its separator
    // at 4, ahead of the colon at 6, and passes as a file name.
    return kolon != std::u16string::npos && (skille == std::u16string::npos || kolon < skille);
}

// The value without blanks around it and without its quotes.
std::u16string rasterRenVerdi(const char16_t* v)
{
    std::u16string s = v ? std::u16string(v) : std::u16string();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    s.erase(0, i);
    // Blanks were trimmed first, so a quote can be seen at either end. The closing quote goes only
    // if it matches the opening one, and blanks inside the quotes stay.
    if (!s.empty() && (s.front() == u'"' || s.front() == u'\'')) {
        const char16_t q = s.front();
        s.erase(0, 1);
        if (!s.empty() && s.back() == q)
            s.pop_back();
    }
    return s;
}

void rasterLogg(std::u16string_view tekst)
{
    HL_Logg(tekst);
}

} // namespace

void R_SettRasteroppsett(const R_Rasteroppsett& oppsett)
{
    g_RasterOppsett.Sett(oppsett);
}

R_Rasteroppsett R_HentRasteroppsett()
{
    return g_RasterOppsett.Hent();
}

bool R_Registrer(CTirbo* base, std::string* sti)
{
    if (!base)
        return false;
    LC_BGR bgr;
    base->LC_GetCurBgr(&bgr);
    const char16_t* datafil = bgr.pFil ? base->LC_GetFiNa(bgr.pFil) : nullptr;
    const char16_t* v = base->LC_FinnGP(u"...BILDE-FIL");
    std::u16string navn = rasterRenVerdi(v);
    if (!v || navn.empty()) {
        TR_Melding(TM_RASTER_FEIL, u"(R_Registrer)",
                   u"Finner ikke egenskapen ...BILDE-FIL i: " + std::u16string(datafil ? datafil : u"") + u": " +
                       base->LC_GetGi(1));
        return false;
    }
    // This has to come before the name is joined to the folder: in "/kart/WMS:x" a separator
    // stands ahead of the colon, and the prefix would no longer be recognised.
    if (rasterErSpesialnavn(navn)) {
        rasterLogg(u"Feil ved tegning av raster: (R_Registrer) Bare lokale filer "
                   u"kan tegnes: " +
                   navn);
        return false;
    }
    std::replace(navn.begin(), navn.end(), u'\\', u'/');
    std::filesystem::path p(std::u16string_view{navn});
    if (p.is_relative()) {
        // With no data file the folder is empty and a relative name stays relative;
        // AapneGdalRaster refuses such a path.
        const std::filesystem::path mappe =
            datafil ? std::filesystem::path(std::u16string_view{datafil}).parent_path() : std::filesystem::path();
        p = mappe / p;
    }
    // Works on the text alone, without touching the disk: "/kart/./bilde.tif" becomes
    // "/kart/bilde.tif".
    p = p.lexically_normal();
    *sti = UT_TilUtf8(p.u16string());
    return true;
}

bool R_HentPikselstorrelse(CTirbo* base, double* ost, double* nord)
{
    *ost = 0;
    *nord = 0;
    if (!base)
        return false;
    std::u16string a, b;
    const char16_t* v = base->LC_FinnGP(u"...PIXEL-STØRR");
    if (v && !rasterRenVerdi(v).empty()) {
        std::u16string verdi = rasterRenVerdi(v);
        // A comma separates the two numbers and is not a decimal mark: "0.5,0.25" gives height 0.5
        // and width 0.25, the height being first.
        for (char16_t& c : verdi)
            if (c == u',' || c == u';')
                c = u' ';
        TR_Ordleser les(verdi);
        a = std::u16string(les.Ord().value_or(u""));
        b = std::u16string(les.Ord().value_or(u""));
    } else {
        const char16_t* h = base->LC_FinnGP(u"....PIXELHØYDE");
        const char16_t* w = h ? base->LC_FinnGP(u"....PIXELBREDDE") : nullptr;
        if (!h || !w || rasterRenVerdi(h).empty())
            return false;
        a = rasterRenVerdi(h);
        b = rasterRenVerdi(w);
    }
    const auto tall = [](std::u16string s) {
        if (s.size() > 59)
            s.resize(59);
        return plat::leadingDouble(s);
    };
    *nord = tall(a);
    *ost = tall(b);
    // On false an output may still hold a value, as nord does for "0.5 0", so callers must go by
    // the result.
    return *nord > 0 && *ost > 0;
}

bool R_BildeSkalVises(double mstk, bool tvunget)
{
    if (tvunget)
        return true;
    const R_Rasteroppsett o = R_HentRasteroppsett();
    // The scale number is rounded before the comparison. With the threshold 5000, 5000.4 becomes
    // 5000 and follows BildeStor, while 5000.5 becomes 5001 and follows BildeLiten.
    const double n = std::floor(mstk + 0.5);
    return n > o.Mstkt ? o.BildeLiten : o.BildeStor;
}

// Columns are counted from the left edge x[0] and rows from the top edge y[3]. The view may be
// turned, so its bounding box is used. With x[0] = 100, x[1] = 200, sx = 2 and nc = 50, a view
// from 105 to 121 gives floor(2.5) = 2 and ceil(10.5) = 11; the edges then move to 104 and 122.
void R_BeregnPikselvindu(int32_t vindu[4], double x[5], double y[5], const double vx[4], const double vy[4], double sx,
                         double sy, int32_t nc, int32_t nr)
{
    const double xmin = *std::min_element(vx, vx + 4), xmax = *std::max_element(vx, vx + 4);
    const double ymin = *std::min_element(vy, vy + 4), ymax = *std::max_element(vy, vy + 4);
    const auto lik = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
    if (!(sx > 0) || !(sy > 0) || nc < 1 || nr < 1) {
        vindu[0] = vindu[1] = vindu[2] = vindu[3] = 0;
        return;
    }
    // Kept inside the image: a view beside the image gives an empty window.
    const auto klem = [](double v, int32_t hoyst) {
        // Written as a negated test so that NaN also gives 0. The upper limit is applied before
        // the cast, which keeps the value within the range of int32_t.
        if (!(v > 0))
            return 0;
        return v >= hoyst ? hoyst : static_cast<int32_t>(v);
    };
    // Start edges round down and end edges round up, so pixels only partly in view are included.
    // An edge within 1e-6 of the image's own counts as equal to it, so rounding noise does not
    // shave off a pixel.
    int32_t k0 = (xmin <= x[0] || lik(xmin, x[0])) ? 0 : klem(std::floor((xmin - x[0]) / sx), nc);
    int32_t k1 = (xmax >= x[1] || lik(xmax, x[1])) ? nc : klem(std::ceil((xmax - x[0]) / sx), nc);
    int32_t r0 = (ymax >= y[3] || lik(ymax, y[3])) ? 0 : klem(std::floor((y[3] - ymax) / sy), nr);
    int32_t r1 = (ymin <= y[0] || lik(ymin, y[0])) ? nr : klem(std::ceil((y[3] - ymin) / sy), nr);
    k1 = std::max(k1, k0);
    r1 = std::max(r1, r0);
    vindu[0] = k0;
    vindu[1] = k1;
    vindu[2] = r0;
    vindu[3] = r1;
    // The corners move only after all four limits are computed from the old ones. Corner 4 repeats
    // corner 0 and must move with it to keep the outline closed.
    x[0] += k0 * sx;
    x[3] += k0 * sx;
    x[4] += k0 * sx;
    x[1] -= (nc - k1) * sx;
    x[2] -= (nc - k1) * sx;
    y[2] -= r0 * sy;
    y[3] -= r0 * sy;
    y[0] += (nr - r1) * sy;
    y[1] += (nr - r1) * sy;
    y[4] += (nr - r1) * sy;
}

GDALDatasetH AapneGdalRaster(const std::string& sti)
{
    const std::u16string navn = rasterFraUtf8(sti);
    std::error_code ec;
    const std::filesystem::path p(sti);
    // The error_code form of is_regular_file reports failure as false instead of throwing, so a
    // missing or unreadable path ends in the log line.
    if (sti.empty() || rasterErSpesialnavn(navn) || !p.is_absolute() || !std::filesystem::is_regular_file(p, ec)) {
        rasterLogg(u"Åpning av " + navn + u" med GDAL feilet: ikke en lokal fil\n");
        return nullptr;
    }
    // A VRT names other files (or the network) for its pixels: refused.
    if (std::FILE* f = std::fopen(sti.c_str(), "rb")) {
        // Only the start of the file is examined. If it cannot be opened here, the test is skipped
        // and GDAL's own attempt decides and supplies the error text.
        char start[64] = {};
        const size_t n = std::fread(start, 1, sizeof start - 1, f);
        std::fclose(f);
        std::string s(start, n);
        // Steps over blanks and the bytes of a UTF-8 byte order mark, which may precede the first
        // tag.
        const size_t i = s.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
        if (i != std::string::npos && s.compare(i, 11, "<VRTDataset") == 0) {
            rasterLogg(u"Åpning av " + navn + u" med GDAL feilet: VRT-filer tegnes ikke\n");
            return nullptr;
        }
    }
    static std::once_flag registrert;
    // Drivers must be registered before the first open; call_once makes threads arriving together
    // wait until that is done.
    std::call_once(registrert, [] { GDALAllRegister(); });
    // Clears the previous error so that the message logged below belongs to this open.
    CPLErrorReset();
    GDALDatasetH ds = GDALOpenEx(sti.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) {
        rasterLogg(u"Åpning av " + navn + u" med GDAL feilet: " + rasterFraUtf8(CPLGetLastErrorMsg()) + u"\n");
        return nullptr;
    }
    GDALDriverH drv = GDALGetDatasetDriver(ds);
    const char* kort = drv ? GDALGetDriverShortName(drv) : "";
    // Asks for the driver that actually took the file, since a VRT need not begin with the tag
    // looked for above, for example after an XML declaration.
    if (std::string_view(kort) == "VRT") {
        GDALClose(ds);
        rasterLogg(u"Åpning av " + navn + u" med GDAL feilet: VRT-filer tegnes ikke\n");
        return nullptr;
    }
    if (GDALGetRasterXSize(ds) < 1 || GDALGetRasterYSize(ds) < 1) {
        rasterLogg(u"Åpning av " + navn + u" feilet - Bildet mangler utstrekning i øst- eller nord-retning.\r\n");
        GDALClose(ds);
        return nullptr;
    }
    // The caller owns the handle and must close it with GDALClose; the refusals above have already
    // closed theirs.
    return ds;
}

bool PakkUtPikselbuffer(std::vector<uint32_t>& piksler, const R_Bandtype typer[4], GDALColorTableH palett,
                        uint32_t utelat)
{
    const bool harUtelat = (utelat & 0x2000000) != 0;
    // Red is in the low byte here but in the third byte of a pixel, so the parts are compared one
    // by one and not as whole words.
    const uint32_t ur = utelat & 0xFF, ug = (utelat >> 8) & 0xFF, ub = (utelat >> 16) & 0xFF;
    const bool alfaband = typer[3] == R_BAND_ALFA;
    const auto pakk = [](uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
        if (a == 0)
            return 0u;
        // Colours are scaled by alpha: 200 at alpha 128 becomes 200 * 128 / 255 = 100. Fully
        // transparent pixels become 0 in all bytes.
        if (a != 255) {
            b = b * a / 255;
            g = g * a / 255;
            r = r * a / 255;
        }
        return b | (g << 8) | (r << 16) | (a << 24);
    };
    const auto utelatt = [&](uint32_t r, uint32_t g, uint32_t b) { return harUtelat && r == ur && g == ug && b == ub; };
    if (typer[0] == R_BAND_PALETT) {
        if (!palett)
            return false;
        const int antall = GDALGetColorEntryCount(palett);
        const bool utelatIndeks = (utelat & 0x10000000) != 0;
        for (uint32_t& p : piksler) {
            const int i = static_cast<int>(p & 0xFF);
            // With utelat 0x10000007, index 7 becomes transparent whatever its colour in the
            // table.
            if (utelatIndeks && static_cast<uint32_t>(i) == (utelat & 0xFFFFFF)) {
                p = 0;
                continue;
            }
            // An index beyond the table keeps this all-zero entry, and its alpha of 0 makes the
            // pixel transparent.
            GDALColorEntry e{0, 0, 0, 0};
            if (i < antall)
                GDALGetColorEntryAsRGB(palett, i, &e);
            const uint32_t r = static_cast<uint32_t>(std::clamp<short>(e.c1, 0, 255));
            const uint32_t g = static_cast<uint32_t>(std::clamp<short>(e.c2, 0, 255));
            const uint32_t b = static_cast<uint32_t>(std::clamp<short>(e.c3, 0, 255));
            const uint32_t a = static_cast<uint32_t>(std::clamp<short>(e.c4, 0, 255));
            p = pakk(b, g, r, utelatt(r, g, b) ? 0 : a);
        }
        return true;
    }
    for (uint32_t& p : piksler) {
        uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        if (typer[0] == R_BAND_GRAA)
            g = r = b;
        const uint32_t a = alfaband ? (p >> 24) : 255;
        // The leave-out colour is matched on the values as read, before they are scaled by alpha;
        // afterwards a half-transparent pixel would no longer match.
        p = pakk(b, g, r, utelatt(r, g, b) ? 0 : a);
    }
    return true;
}

std::u16string rasterFraUtf8(std::string_view s)
{
    std::u16string u;
    UT_Utf8TilUnicode(s, u);
    return u;
}
