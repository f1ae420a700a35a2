/*
 * Wraps a QImage that is kept in one of two 32-bit layouts, so pixels can be read and written as
 * plain words. The constructors establish that layout, and the single-pixel methods rely on it
 * when they index a scan line. Colours cross between the 0xAARRGGBB words stored here and the
 * 0x00BBGGRR order of ColorRef.
 */
#include "ImageBuffer.h"

#include <QtCore/QString>

namespace plat::qt {
namespace {

QImage::Format qFormat(ImageBuffer::Format f) {
    return f == ImageBuffer::Format::Premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

ImageBuffer::ImageBuffer(int32_t width, int32_t height, Format format)
    : image_(width > 0 ? width : 0, height > 0 ? height : 0, qFormat(format)) {
    // A zero or negative size leaves a null image, which has nothing to fill. Otherwise the start
    // is fully transparent or opaque black.
    if (!image_.isNull())
        image_.fill(format == Format::Premultiplied ? 0u : 0xFF000000u);
}

ImageBuffer::ImageBuffer(QImage image) {
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        image_ = std::move(image);
    else if (image.hasAlphaChannel())
        image_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else
        image_ = image.convertToFormat(QImage::Format_RGB32);
}

ImageBuffer::Format ImageBuffer::format() const {
    return image_.format() == QImage::Format_ARGB32_Premultiplied ? Format::Premultiplied : Format::Opaque;
}

uint32_t ImageBuffer::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    return scanLine(y)[x];
}

void ImageBuffer::setPixel(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    // Keeps the alpha byte at 0xFF in an opaque picture, whatever the caller passes.
    if (format() == Format::Opaque)
        argb |= 0xFF000000u;
    scanLine(y)[x] = argb;
}

ColorRef ImageBuffer::color(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return kInvalidColor;
    const uint32_t p = scanLine(y)[x];
    // Red and blue change places: the pixel 0xFF102030 becomes the ColorRef 0x00302010. Alpha is
    // dropped, and premultiplied colours are returned as stored, not divided back.
    return rgb(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
}

void ImageBuffer::fill(ColorRef c) {
    // Alpha is 0xFF here, so a premultiplied picture becomes opaque as well.
    image_.fill(0xFF000000u | (static_cast<uint32_t>(redOf(c)) << 16) | (static_cast<uint32_t>(greenOf(c)) << 8) |
                blueOf(c));
}

void ImageBuffer::setDotsPerMeter(int32_t x, int32_t y) {
    image_.setDotsPerMeterX(x);
    image_.setDotsPerMeterY(y);
}

bool ImageBuffer::save(const std::filesystem::path& file) const {
    return image_.save(QString::fromStdString(file.string()));
}

ImageBuffer ImageBuffer::load(const std::filesystem::path& file) {
    QImage img;
    // A file that cannot be read gives a null buffer; callers test isNull().
    if (!img.load(QString::fromStdString(file.string())))
        return {};
    return ImageBuffer(std::move(img));
}

} // namespace plat::qt
