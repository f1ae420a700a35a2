#pragma once
// Raster references in ZOZO groups (.RASTER): the image file, its pixel size,
// whether images are shown at a scale, and the part of an image that lies in
// the view; and the reading of that part through GDAL into 32-bit pixels for
// the drawing engine.
#include <cstdint>
#include <string>
#include <vector>

#include <gdal.h>

class CTirbo;

// The raster drawing set-up of the view settings.
struct R_Rasteroppsett {
    int32_t Mstkt = 5000;  // scale threshold
    bool BildeStor = true; // show images when the scale number is at most the threshold
    bool BildeLiten = false;
};
void R_SettRasteroppsett(const R_Rasteroppsett& oppsett);
R_Rasteroppsett R_HentRasteroppsett();

// The full path (UTF-8) of the image that "...BILDE-FIL" of the buffer group
// names: relative names (".\" included) are taken from the data file's
// folder. Only names of local files: false (with a log line) for a group
// without the name, and for GDAL's virtual file systems and driver prefixes.
bool R_Registrer(CTirbo* base, std::string* sti);
// The pixel size of the buffer group ("...PIXEL-STØRR", else "....PIXELHØYDE"
// and "....PIXELBREDDE"); both 0 first; true when both are above 0.
bool R_HentPikselstorrelse(CTirbo* base, double* ost, double* nord);
// Whether images are drawn at the scale (always when forced: grid layers).
bool R_BildeSkalVises(double mstk, bool tvunget);
// The pixels of the image (corners 0 lower left, 1 lower right, 2 upper
// right, 3 upper left, 4 = 0) inside the view corners: first column, end
// column, first row, end row (ends exclusive, rows from the top), kept inside
// the image. Moves the corners onto the window's pixel edges.
void R_BeregnPikselvindu(int32_t vindu[4], double x[5], double y[5], const double vx[4], const double vy[4],
                         double sx, double sy, int32_t kolonner, int32_t rader);

// Opens a local regular raster file read-only (none, with a log line, for
// anything else: missing files, virtual file systems, VRT files, images
// without extent).
GDALDatasetH AapneGdalRaster(const std::string& sti);

// The meaning of the bands read into the four bytes of a pixel.
enum R_Bandtype : int8_t { R_BAND_INGEN = 0, R_BAND_GRAA, R_BAND_PALETT, R_BAND_FARGE, R_BAND_ALFA };

// Turns read bands (byte 0 blue or grey or palette index, 1 green, 2 red, 3
// alpha) into premultiplied blue-green-red-alpha pixels. The leave-out colour
// (0x2000000 set: given; low 24 bits red in the low byte) becomes
// transparent; for palette images also the palette index with 0x10000000 set.
// False for a palette image without a colour table.
bool PakkUtPikselbuffer(std::vector<uint32_t>& piksler, const R_Bandtype typer[4], GDALColorTableH palett,
                        uint32_t utelat);

// A GDAL text (UTF-8) for messages.
std::u16string rasterFraUtf8(std::string_view s);
