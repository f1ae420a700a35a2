/*
 * Turns GDAL raster drivers into format objects and writes images through them. Registration walks
 * the drivers, builds an object for GTiff, BMP, JPEG or PNG from the driver's metadata and stores
 * it in g_rasterFormats under the driver name. SkrivRasterfil later reads band count, depth and
 * options from such an object to create the file, so the depth has to be chosen before writing.
 * Option setters drop names the driver did not list, so the option list must be read before
 * options are set. Text is held as UTF-16 and converted to UTF-8 at the GDAL boundary.
 */
#include "CRasterFormat.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>

#include "Epsg.h"
#include "ImageBuffer.h"
#include "Utf.h"

// Owns the formats, so a raw pointer taken from here dies with FreeRasterFormats or when the same
// name is registered again.
std::map<std::u16string, std::unique_ptr<CRasterFormat>> g_rasterFormats;

namespace {

std::u16string Vid(std::string_view utf8) { return plat::fromUtf8(utf8); }
std::string Smal(std::u16string_view tekst) { return plat::toUtf8(tekst); }

} // namespace

// ---------------------------------------------------------------- bases

CRasterFormat::CRasterFormat(std::u16string driverName) : driverName_(std::move(driverName)) {}
CRasterFormat::~CRasterFormat() = default;

// Leaves buffer untouched when the driver listed no extensions.
void CRasterFormat::GetDefaultExtension(std::u16string& buffer) const {
    if (!extensions_.empty())
        buffer = extensions_.front();
}

CRasterFormatGdal::~CRasterFormatGdal() = default;

bool CRasterFormatGdal::HasCreationOption(std::u16string_view name) const {
    return optionDescriptions_.find(std::u16string(name)) != optionDescriptions_.end();
}

// An option the driver did not list is ignored silently, which lets the SetWorldFile methods call
// this without asking first.
void CRasterFormatGdal::SetBoolOption(std::u16string_view name, bool flag) {
    if (!name.empty() && HasCreationOption(name))
        options_[std::u16string(name)] = flag ? u"YES" : u"NO";
}

void CRasterFormatGdal::SetIntOption(std::u16string_view name, int32_t value) {
    if (name.empty() || !HasCreationOption(name))
        return;
    // The longest int32_t, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. to_chars writes no terminator, hence the length taken from r.ptr.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    options_[std::u16string(name)] = Vid(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void CRasterFormatGdal::RemoveOption(std::u16string_view name) { options_.erase(std::u16string(name)); }

// The caller owns the list and must free it with CSLDestroy. With no options set the result is
// null, which GDAL reads as an empty list.
char** CRasterFormatGdal::GetCreationOptions() const {
    char** liste = nullptr;
    for (const auto& [navn, verdi] : options_)
        liste = CSLSetNameValue(liste, Smal(navn).c_str(), Smal(verdi).c_str());
    return liste;
}

// A depth outside bitDepths_ changes nothing. Depth 24 means three bands of 8 bits; the others use
// one band.
void CRasterFormatGdal::SetDepthShared(int32_t depth) {
    if (std::find(bitDepths_.begin(), bitDepths_.end(), depth) == bitDepths_.end())
        return;
    bitDepth_ = depth;
    ready_ = 1;
    bandCount_ = depth == 24 ? 3 : 1;
}

// Each early return keeps what was set before it, so a dataset can end up with a geotransform but
// no projection when the coordinate system has no EPSG code.
void CRasterFormatGdal::SetGeoreference(GDALDatasetH dataset, const RasterOutputInfo& info) {
    if (!dataset)
        return;
    // GDAL needs its data to build a projection; on this system it finds it
    // without the setting too.
    const char* data = CPLGetConfigOption("GDAL_DATA", nullptr);
    if ((!data || !*data) && !CPLFindFile("gdal", "gdalvrt.xsd"))
        return;
    // The two zeros are the rotation terms, so the image is axis-aligned. With ulX 1000 and
    // pixelSizeX 2, column 3 starts at x = 1006.
    double gt[6] = {info.ulX, info.pixelSizeX, 0, info.ulY, 0, info.pixelSizeY};
    if (GDALSetGeoTransform(dataset, gt) != CE_None)
        return;
    int16_t epsg = 0;
    if (!EpsgKatalog::Felles().ZozoTilEpsg(static_cast<int16_t>(info.koordsys), u"", 1, epsg) || epsg <= 0)
        return;
    OGRSpatialReference srs;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE)
        return;
    char* wkt = nullptr;
    if (srs.exportToWkt(&wkt) == OGRERR_NONE && wkt)
        GDALSetProjection(dataset, wkt);
    // exportToWkt allocates the string, so it is released with GDAL's own function; null is
    // accepted.
    VSIFree(wkt);
}

// Returns 1-based band numbers with blue first, or nullopt if the combination is unsupported or
// GDAL refuses a band. Palette and grey both require a single band.
std::optional<std::vector<int32_t>> CRasterFormatGdal::SetBandColours(GDALDatasetH dataset, int32_t bands,
                                                                      bool palette, bool grey) {
    if (!dataset || !((!palette && !grey) || bands == 1))
        return std::nullopt;
    if (bands != 1 && bands != 3 && bands != 4)
        return std::nullopt;
    std::vector<GDALColorInterp> tolk;
    if (palette)
        tolk = {GCI_PaletteIndex};
    else if (grey)
        tolk = {GCI_GrayIndex};
    else
        tolk = {GCI_RedBand, GCI_GreenBand, GCI_BlueBand, GCI_AlphaBand};
    std::vector<int32_t> kart;
    if (bands == 1)
        kart = {1};
    else if (bands == 3)
        kart = {3, 2, 1};
    else
        kart = {3, 2, 1, 4};
    for (int32_t i = 1; i <= bands; ++i) {
        GDALRasterBandH band = GDALGetRasterBand(dataset, i);
        // A refusal here leaves the bands before it already marked.
        if (!band || GDALSetRasterColorInterpretation(band, tolk[static_cast<std::size_t>(i - 1)]) != CE_None)
            return std::nullopt;
    }
    return kart;
}

// ---------------------------------------------------------------- formats

CRasterFormatGdalGTiff::~CRasterFormatGdalGTiff() = default;
CRasterFormatGdalBmp::~CRasterFormatGdalBmp() = default;
CRasterFormatGdalJpeg::~CRasterFormatGdalJpeg() = default;
CRasterFormatGdalPng::~CRasterFormatGdalPng() = default;

void CRasterFormatGdalGTiff::SetBitDepth(int32_t depth) {
    // Checked here as well because SetDepthShared does not report a rejected depth; without this,
    // NBITS would change while the depth stayed the same.
    if (std::find(bitDepths_.begin(), bitDepths_.end(), depth) == bitDepths_.end())
        return;
    SetDepthShared(depth);
    // Depths 8 and 24 use whole bytes per band, so an NBITS left over from an earlier 1 or 4 has
    // to go.
    if (depth < 8)
        SetIntOption(u"NBITS", depth);
    else
        RemoveOption(u"NBITS");
}

bool CRasterFormatGdalGTiff::IsOptionValueAllowed(std::u16string_view name, std::u16string_view value,
                                                  int32_t depth) const {
    if (name != u"COMPRESS")
        return true;
    // Only compression depends on depth: JPEG is tied to 24 bits and the CCITT family, matched by
    // its first five letters, to 1 bit.
    if (value == u"JPEG")
        return depth == 24;
    if (value.substr(0, 5) == u"CCITT")
        return depth == 1;
    return true;
}

void CRasterFormatGdalGTiff::SetWorldFile(bool write) { SetBoolOption(u"TFW", write); }

// The result is a bit mask of the colour models possible at this depth.
int32_t CRasterFormatGdalGTiff::GetColourModels(int32_t depth) const {
    return depth == 24 || depth == 32 ? kFargemodellRgb : kFargemodellGraa | kFargemodellPalett;
}

void CRasterFormatGdalGTiff::SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) {
    if (!object || !info)
        return;
    const std::string d = std::to_string(info->dpi);
    GDALSetMetadataItem(object, "TIFFTAG_XRESOLUTION", d.c_str(), nullptr);
    GDALSetMetadataItem(object, "TIFFTAG_YRESOLUTION", d.c_str(), nullptr);
}

void CRasterFormatGdalBmp::SetBitDepth(int32_t depth) { SetDepthShared(depth); }
bool CRasterFormatGdalBmp::IsOptionValueAllowed(std::u16string_view, std::u16string_view, int32_t) const {
    return true;
}
void CRasterFormatGdalBmp::SetWorldFile(bool write) { SetBoolOption(u"WORLDFILE", write); }
int32_t CRasterFormatGdalBmp::GetColourModels(int32_t depth) const {
    return depth == 24 ? kFargemodellRgb : kFargemodellGraa | kFargemodellPalett;
}
void CRasterFormatGdalBmp::SetResolution(GDALMajorObjectH, const RasterOutputInfo*) {}

void CRasterFormatGdalJpeg::SetBitDepth(int32_t depth) { SetDepthShared(depth); }
bool CRasterFormatGdalJpeg::IsOptionValueAllowed(std::u16string_view, std::u16string_view, int32_t) const {
    return true;
}
void CRasterFormatGdalJpeg::SetWorldFile(bool write) { SetBoolOption(u"WORLDFILE", write); }
int32_t CRasterFormatGdalJpeg::GetColourModels(int32_t depth) const {
    return depth == 24 ? kFargemodellRgb : kFargemodellGraa;
}
void CRasterFormatGdalJpeg::SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) {
    if (!object || !info)
        return;
    const std::string d = std::to_string(info->dpi);
    // The second tag is tried only when the dataset accepted the first.
    if (GDALSetMetadataItem(object, "EXIF_XResolution", d.c_str(), nullptr) == CE_None)
        GDALSetMetadataItem(object, "EXIF_YResolution", d.c_str(), nullptr);
}

// Does not touch the band count: depths 1, 4 and 8 all use the single band set in
// CreateGdalRasterFormat.
void CRasterFormatGdalPng::SetBitDepth(int32_t depth) {
    if (std::find(bitDepths_.begin(), bitDepths_.end(), depth) == bitDepths_.end())
        return;
    bitDepth_ = depth;
    ready_ = 1;
    if (depth < 8)
        SetIntOption(u"NBITS", depth);
    else
        RemoveOption(u"NBITS");
}
bool CRasterFormatGdalPng::IsOptionValueAllowed(std::u16string_view, std::u16string_view, int32_t) const {
    return true;
}
void CRasterFormatGdalPng::SetWorldFile(bool write) { SetBoolOption(u"WORLDFILE", write); }
int32_t CRasterFormatGdalPng::GetColourModels(int32_t) const { return kFargemodellGraa | kFargemodellPalett; }
void CRasterFormatGdalPng::SetResolution(GDALMajorObjectH, const RasterOutputInfo*) {}

// ---------------------------------------------------------------- register

bool ReadCreationOptionList(CRasterFormatGdal& writer, const char* utf8) {
    // The result tells whether there was any text to read, not whether options were found.
    if (!utf8 || !*utf8)
        return false;
    pugi::xml_document doc;
    if (!doc.load_string(utf8))
        return true;
    for (const pugi::xpath_node& node : doc.select_nodes("/CreationOptionList/Option")) {
        const pugi::xml_node opt = node.node();
        const std::string navn = opt.attribute("name").value();
        if (navn.empty())
            continue;
        auto info = std::make_unique<CreationOptionInfo>();
        info->name = Vid(navn);
        for (const pugi::xml_node barn : opt.children("Value")) {
            const std::string tekst = barn.text().get();
            if (!tekst.empty())
                info->values.push_back(Vid(tekst));
        }
        // std::move is only a cast; the pointer leaves info inside the assignment, after the index
        // was evaluated, so info->name is still valid. A repeated name replaces the earlier entry.
        writer.optionDescriptions_[info->name] = std::move(info);
    }
    return true;
}

// Returns null for a driver name without a class here, and the registration loop skips it.
std::unique_ptr<CRasterFormatGdal> CreateGdalRasterFormat(std::u16string_view name, CSLConstList metadata) {
    std::unique_ptr<CRasterFormatGdal> w;
    if (name == u"GTiff") {
        w = std::make_unique<CRasterFormatGdalGTiff>(std::u16string(name));
        w->bitDepths_ = {1, 4, 8, 24};
    } else if (name == u"BMP") {
        w = std::make_unique<CRasterFormatGdalBmp>(std::u16string(name));
        w->bitDepths_ = {8, 24};
    } else if (name == u"JPEG") {
        w = std::make_unique<CRasterFormatGdalJpeg>(std::u16string(name));
        w->bitDepths_ = {8, 24};
    } else if (name == u"PNG") {
        w = std::make_unique<CRasterFormatGdalPng>(std::u16string(name));
        w->bitDepths_ = {1, 4, 8};
        // Set once here, since the PNG SetBitDepth leaves it alone.
        w->bandCount_ = 1;
    } else {
        return nullptr;
    }
    const bool raster = CSLFetchBoolean(metadata, GDAL_DCAP_RASTER, FALSE);
    w->canCreate_ = raster && CSLFetchBoolean(metadata, GDAL_DCAP_CREATE, FALSE) ? 1 : 0;
    w->canCreateCopy_ = raster && CSLFetchBoolean(metadata, GDAL_DCAP_CREATECOPY, FALSE) ? 1 : 0;
    ReadCreationOptionList(*w, CSLFetchNameValue(metadata, GDAL_DMD_CREATIONOPTIONLIST));
    if (const char* ext = CSLFetchNameValue(metadata, GDAL_DMD_EXTENSIONS)) {
        std::string_view rest(ext);
        // Splits on blanks and keeps the order, so "tif tiff" gives two entries and the first
        // becomes the default extension. Doubled blanks yield empty pieces, which are dropped.
        while (!rest.empty()) {
            const auto blank = rest.find(' ');
            const std::string_view del = rest.substr(0, blank);
            if (!del.empty())
                w->extensions_.push_back(Vid(del));
            if (blank == std::string_view::npos)
                break;
            rest.remove_prefix(blank + 1);
        }
    }
    return w;
}

bool RegisterGdalRasterFormats() {
    // GDAL's drivers must already be registered; otherwise the count is zero and nothing is added,
    // though the result is still true.
    for (int i = 0; i < GDALGetDriverCount(); ++i) {
        GDALDriverH driver = GDALGetDriver(i);
        if (!driver)
            continue;
        CSLConstList md = GDALGetMetadata(driver, nullptr);
        if (!md)
            continue;
        const bool raster = CSLFetchBoolean(md, GDAL_DCAP_RASTER, FALSE);
        // Drivers that can only read are passed over.
        if (!(raster && (CSLFetchBoolean(md, GDAL_DCAP_CREATE, FALSE) || CSLFetchBoolean(md, GDAL_DCAP_CREATECOPY, FALSE))))
            continue;
        auto w = CreateGdalRasterFormat(Vid(GDALGetDescription(driver)), md);
        if (w) {
            std::u16string navn = w->DriverName();
            g_rasterFormats[navn] = std::move(w);
        }
    }
    return true;
}

bool RegisterRasterFormats(std::u16string_view library) {
    if (library != u"GDAL")
        return false;
    return RegisterGdalRasterFormats();
}

void FreeRasterFormats() { g_rasterFormats.clear(); }

// ---------------------------------------------------------------- writing

bool SkrivRasterfil(CRasterFormatGdal& writer, const std::filesystem::path& path, const plat::qt::ImageBuffer& image,
                    const RasterOutputInfo& info, std::string* feil) {
    // Stores the message if the caller wants one and returns false, so a failure can leave in one
    // statement.
    auto svikt = [&](std::string tekst) {
        if (feil)
            *feil = std::move(tekst);
        return false;
    };
    if (image.isNull())
        return svikt("no picture");
    GDALDriverH driver = GDALGetDriverByName(Smal(writer.DriverName()).c_str());
    if (!driver)
        return svikt("no GDAL driver " + Smal(writer.DriverName()));
    const int32_t w = image.width(), h = image.height();
    const int32_t bands = writer.BandCount();
    char** options = writer.GetCreationOptions();
    // A driver without direct creation gets its image built in memory first and is then fed
    // through GDALCreateCopy. The options go to whichever call makes the real file.
    const bool direkte = writer.CanCreate() != 0;
    GDALDatasetH ds = nullptr;
    if (direkte) {
        ds = GDALCreate(driver, path.c_str(), w, h, bands, GDT_Byte, options);
    } else if (GDALDriverH mem = GDALGetDriverByName("MEM")) {
        ds = GDALCreate(mem, "", w, h, bands, GDT_Byte, nullptr);
    }
    if (!ds) {
        CSLDestroy(options);
        return svikt(std::string("cannot create ") + path.string() + ": " + CPLGetLastErrorMsg());
    }
    // Colour bands in red, green, blue order; one band holds grey values
    // brought to the chosen depth.
    const int32_t depth = writer.BitDepth();
    std::vector<uint8_t> rad(static_cast<std::size_t>(w));
    bool ok = true;
    for (int32_t b = 1; b <= bands && ok; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(ds, b);
        for (int32_t y = 0; y < h && ok; ++y) {
            const uint32_t* s = image.scanLine(y);
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = s[x];
                // Pixels are 32-bit with alpha in the top byte, then red, green and blue:
                // 0xFF336699 gives r 0x33, g 0x66, bl 0x99.
                const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                uint32_t v = 0;
                if (bands >= 3) {
                    v = b == 1 ? r : b == 2 ? g : b == 3 ? bl : p >> 24;
                } else {
                    // The weights add up to 1000 and the 500 rounds to nearest: pure red gives
                    // 76745 / 1000 = 76, white stays 255.
                    v = (r * 299 + g * 587 + bl * 114 + 500) / 1000;
                    // Keeps the top bits, so grey 200 becomes 12 at depth 4 and 1 at depth 1.
                    if (depth < 8)
                        v >>= (8 - depth);
                }
                rad[static_cast<std::size_t>(x)] = static_cast<uint8_t>(v);
            }
            // Writes one full row; the two zeros mean tightly packed pixels. A failure ends both
            // loops through ok.
            ok = GDALRasterIO(band, GF_Write, 0, y, w, 1, rad.data(), w, 1, GDT_Byte, 0, 0) == CE_None;
        }
    }
    // Done before GDALCreateCopy, so the copy can take colours, resolution and position over from
    // ds.
    writer.SetBandColours(ds, bands, false, bands == 1);
    writer.SetResolution(ds, &info);
    writer.SetGeoreference(ds, info);
    if (!direkte && ok) {
        // Clears older errors, so the check after the flush sees only those from the copy.
        CPLErrorReset();
        GDALDatasetH kopi = GDALCreateCopy(driver, path.c_str(), ds, FALSE, options, nullptr, nullptr);
        ok = kopi != nullptr;
        if (kopi) {
            // Flushing forces pending writes out while an error can still be noticed, before the
            // handle is closed.
            GDALFlushCache(kopi);
            ok = CPLGetLastErrorType() < CE_Failure;
            GDALClose(kopi);
        }
    }
    // Must be taken before the reset below, which wipes the message.
    const std::string melding = ok ? std::string() : CPLGetLastErrorMsg();
    CPLErrorReset();
    GDALFlushCache(ds);
    // Warnings rank below CE_Failure and do not count as a failed write.
    const bool lukket = CPLGetLastErrorType() < CE_Failure;
    GDALClose(ds);
    // Freed only now because GDALCreateCopy above still needs the list.
    CSLDestroy(options);
    if (!ok || !lukket)
        return svikt("cannot write " + path.string() + ": " + melding);
    return true;
}
