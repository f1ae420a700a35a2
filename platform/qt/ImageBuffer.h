#pragma once
// A 32-bit picture in memory with direct access to its pixels: what a DIB
// section is. Pixels are 32-bit words 0xAARRGGBB (bytes B, G, R, A in memory,
// as in a 32-bit DIB), rows top-down, stride() bytes apart.
//
// Format::Opaque ignores alpha for drawing but keeps 0xFF in it (write 0xFF
// when writing pixels yourself); Format::Premultiplied holds colour already
// multiplied by alpha, as AlphaBlend's per-pixel sources do.
//
//   classic                            here
//   ---------------------------------  ---------------------------------
//   CreateDIBSection(32 bpp)           ImageBuffer(w, h[, format])
//   bits, bmWidthBytes                 bits(), stride(), scanLine(y)
//   GetDIBits / SetDIBits              pixel, setPixel, copy via bits()
//   BITMAPINFOHEADER height > 0        rows are always top-down here
#include <QtGui/QImage>

#include <cstdint>
#include <filesystem>

#include "DrawTypes.h"
#include "platform_qt_export.h"

namespace plat::qt {

class PLATFORM_QT_EXPORT ImageBuffer {
public:
    enum class Format { Opaque, Premultiplied };

    ImageBuffer() = default;
    ImageBuffer(int32_t width, int32_t height, Format format = Format::Opaque);
    explicit ImageBuffer(QImage image); // converted to one of the two formats

    bool isNull() const { return image_.isNull(); }
    int32_t width() const { return image_.width(); }
    int32_t height() const { return image_.height(); }
    Format format() const;
    int32_t stride() const { return static_cast<int32_t>(image_.bytesPerLine()); }
    uint8_t* bits() { return image_.bits(); }
    const uint8_t* bits() const { return image_.constBits(); }
    uint32_t* scanLine(int32_t y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }
    const uint32_t* scanLine(int32_t y) const { return reinterpret_cast<const uint32_t*>(image_.constScanLine(y)); }

    // 0xAARRGGBB; 0 outside.
    uint32_t pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t argb);
    // The colour as a ColorRef; kInvalidColor outside.
    ColorRef color(int32_t x, int32_t y) const;
    void fill(ColorRef color);

    // Resolution in pixels per metre (3780 is 96 dpi).
    int32_t dotsPerMeterX() const { return image_.dotsPerMeterX(); }
    int32_t dotsPerMeterY() const { return image_.dotsPerMeterY(); }
    void setDotsPerMeter(int32_t x, int32_t y);

    bool save(const std::filesystem::path& file) const; // by extension: .png, .bmp, .jpg ...
    static ImageBuffer load(const std::filesystem::path& file);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace plat::qt
