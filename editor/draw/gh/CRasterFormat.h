#pragma once
// The register of raster output formats: one writer per image format that
// can be written through GDAL (GeoTIFF, BMP, JPEG, PNG). A writer knows its
// bit depths, colour models, the creation options its driver documents, its
// file extensions and world-file option, and puts resolution, georeference
// and band colours into a dataset that the caller has created.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gdal.h>

namespace plat::qt {
class ImageBuffer;
}

// Colour models (bit set): colour bands, grey scale, palette.
inline constexpr int32_t kFargemodellRgb = 0x001;
inline constexpr int32_t kFargemodellGraa = 0x010;
inline constexpr int32_t kFargemodellPalett = 0x100;

// The image being written, as SetResolution and SetGeoreference read it.
struct RasterOutputInfo {
    int32_t dpi = 0;
    double ulX = 0;            // upper-left corner of the upper-left pixel
    double ulY = 0;
    uint16_t koordsys = 0;     // ZOZO coordinate-system code
    double pixelSizeX = 0;
    double pixelSizeY = 0;     // with the sign GDAL expects (negative north up)
};

// One documented creation option and its allowed values.
struct CreationOptionInfo {
    std::u16string name;
    std::vector<std::u16string> values;
};

class CRasterFormat {
public:
    explicit CRasterFormat(std::u16string driverName);
    virtual ~CRasterFormat();
    CRasterFormat(const CRasterFormat&) = delete;
    CRasterFormat& operator=(const CRasterFormat&) = delete;

    // The first extension; the text is left alone when there is none.
    virtual void GetDefaultExtension(std::u16string& buffer) const;
    virtual void SetBitDepth(int32_t depth) = 0;
    virtual bool IsOptionValueAllowed(std::u16string_view name, std::u16string_view value, int32_t depth) const = 0;
    virtual void SetWorldFile(bool write) = 0;
    virtual int32_t GetColourModels(int32_t depth) const = 0;

    const std::vector<int32_t>& BitDepths() const { return bitDepths_; }
    int32_t BitDepth() const { return bitDepth_; }
    int32_t BandCount() const { return bandCount_; }
    const std::map<std::u16string, std::u16string>& Options() const { return options_; }
    const std::map<std::u16string, std::unique_ptr<CreationOptionInfo>>& OptionDescriptions() const {
        return optionDescriptions_;
    }
    const std::vector<std::u16string>& Extensions() const { return extensions_; }
    const std::u16string& DriverName() const { return driverName_; }

protected:
    friend std::unique_ptr<class CRasterFormatGdal> CreateGdalRasterFormat(std::u16string_view, CSLConstList);
    friend bool ReadCreationOptionList(class CRasterFormatGdal&, const char*);

    std::vector<int32_t> bitDepths_;
    int32_t bitDepth_ = 24;
    int32_t bandCount_ = 3;
    std::map<std::u16string, std::u16string> options_;
    std::map<std::u16string, std::unique_ptr<CreationOptionInfo>> optionDescriptions_;
    std::vector<std::u16string> extensions_;
    std::u16string driverName_;
};

class CRasterFormatGdal : public CRasterFormat {
public:
    using CRasterFormat::CRasterFormat;
    ~CRasterFormatGdal() override;

    virtual int32_t IsReady() const { return ready_; }
    // Owned by the caller (CSLDestroy); null when no option is set.
    virtual char** GetCreationOptions() const;
    virtual void SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) = 0;
    virtual void SetGeoreference(GDALDatasetH dataset, const RasterOutputInfo& info);
    // The band map (one entry per band), or nothing when not allowed or failed.
    virtual std::optional<std::vector<int32_t>> SetBandColours(GDALDatasetH dataset, int32_t bands, bool palette,
                                                               bool grey);

    bool HasCreationOption(std::u16string_view name) const;
    void SetBoolOption(std::u16string_view name, bool flag);
    void SetIntOption(std::u16string_view name, int32_t value);
    void RemoveOption(std::u16string_view name);
    int32_t CanCreate() const { return canCreate_; }
    int32_t CanCreateCopy() const { return canCreateCopy_; }

protected:
    friend std::unique_ptr<CRasterFormatGdal> CreateGdalRasterFormat(std::u16string_view, CSLConstList);
    void SetDepthShared(int32_t depth);

    int32_t ready_ = 1;
    int32_t canCreate_ = 0;
    int32_t canCreateCopy_ = 0;
};

class CRasterFormatGdalGTiff : public CRasterFormatGdal {
public:
    using CRasterFormatGdal::CRasterFormatGdal;
    ~CRasterFormatGdalGTiff() override;
    void SetBitDepth(int32_t depth) override;
    bool IsOptionValueAllowed(std::u16string_view name, std::u16string_view value, int32_t depth) const override;
    void SetWorldFile(bool write) override;
    int32_t GetColourModels(int32_t depth) const override;
    void SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) override;
};

class CRasterFormatGdalBmp : public CRasterFormatGdal {
public:
    using CRasterFormatGdal::CRasterFormatGdal;
    ~CRasterFormatGdalBmp() override;
    void SetBitDepth(int32_t depth) override;
    bool IsOptionValueAllowed(std::u16string_view name, std::u16string_view value, int32_t depth) const override;
    void SetWorldFile(bool write) override;
    int32_t GetColourModels(int32_t depth) const override;
    void SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) override;
};

class CRasterFormatGdalJpeg : public CRasterFormatGdal {
public:
    using CRasterFormatGdal::CRasterFormatGdal;
    ~CRasterFormatGdalJpeg() override;
    void SetBitDepth(int32_t depth) override;
    bool IsOptionValueAllowed(std::u16string_view name, std::u16string_view value, int32_t depth) const override;
    void SetWorldFile(bool write) override;
    int32_t GetColourModels(int32_t depth) const override;
    void SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) override;
};

class CRasterFormatGdalPng : public CRasterFormatGdal {
public:
    using CRasterFormatGdal::CRasterFormatGdal;
    ~CRasterFormatGdalPng() override;
    void SetBitDepth(int32_t depth) override;
    bool IsOptionValueAllowed(std::u16string_view name, std::u16string_view value, int32_t depth) const override;
    void SetWorldFile(bool write) override;
    int32_t GetColourModels(int32_t depth) const override;
    void SetResolution(GDALMajorObjectH object, const RasterOutputInfo* info) override;
};

// The register, by driver short name.
extern std::map<std::u16string, std::unique_ptr<CRasterFormat>> g_rasterFormats;

// "GDAL" fills the register from GDAL's drivers (after GDALAllRegister);
// any other library name does nothing and gives false.
bool RegisterRasterFormats(std::u16string_view library);
bool RegisterGdalRasterFormats();
std::unique_ptr<CRasterFormatGdal> CreateGdalRasterFormat(std::u16string_view driverName, CSLConstList metadata);
bool ReadCreationOptionList(CRasterFormatGdal& writer, const char* utf8);
void FreeRasterFormats();

// Writes a picture through a writer: the dataset is created with the
// writer's driver and creation options (directly, or as a copy of a picture
// in memory where the driver only copies), the picture's colour bands (or
// its grey values at one band) are written, and the resolution and the
// georeference are set. False with the error in feil when it fails.
bool SkrivRasterfil(CRasterFormatGdal& writer, const std::filesystem::path& path, const plat::qt::ImageBuffer& image,
                    const RasterOutputInfo& info, std::string* feil = nullptr);
