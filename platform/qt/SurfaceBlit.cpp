// Block transfers of pictures onto the drawing surface.
#include <QtGui/QImage>

#include <cmath>
#include <functional>

#include "Surface.h"
#include "SurfaceInternal.h"

namespace plat::qt {

using namespace detail;

namespace {

QRectF qRectF(const Rect& r) { return QRectF(r.left, r.top, r.width(), r.height()); }

// The source rectangle of src, mirrored for negative target extents, and the
// target made positive.
QImage sourcePart(const ImageBuffer& src, const Rect& srcRect, QRectF& dst) {
    // The copy owns its pixels, so callers can invert or rewrite the part without touching the
    // source picture.
    QImage part = src.image().copy(QRect(srcRect.left, srcRect.top, srcRect.width(), srcRect.height()));
    const bool mirrorX = dst.width() < 0;
    const bool mirrorY = dst.height() < 0;
    if (mirrorX || mirrorY) {
        // dst comes back changed: left 10 with width -6 becomes left 4 with width 6, and only the
        // picture is flipped. Callers must therefore use dst after this call, not the rectangle
        // they started from.
        dst = dst.normalized();
        part = part.mirrored(mirrorX, mirrorY);
    }
    return part;
}

using PixelOp = std::function<uint32_t(uint32_t s, uint32_t d)>;

// Works on whole 32-bit words, alpha included, so the caller has to put the target's alpha back.
// Nothing is returned for an operation that doesn't combine source and target here, which
// stretchBlt reports as failure.
std::optional<PixelOp> pixelOp(BlitRop rop) {
    switch (rop) {
    case BlitRop::SrcPaint: return PixelOp([](uint32_t s, uint32_t d) { return s | d; });
    case BlitRop::SrcAnd: return PixelOp([](uint32_t s, uint32_t d) { return s & d; });
    case BlitRop::SrcInvert: return PixelOp([](uint32_t s, uint32_t d) { return s ^ d; });
    case BlitRop::NotSrcCopy: return PixelOp([](uint32_t s, uint32_t) { return ~s; });
    default: return std::nullopt;
    }
}

} // namespace

std::optional<QPainter::CompositionMode> Surface::blitMode(BlitRop rop) const {
    switch (rop) {
    case BlitRop::SrcCopy: return QPainter::CompositionMode_Source;
    default: return std::nullopt;
    }
}

void Surface::drawBlit(const QRectF& dst, const QImage& img, const QRectF& src, QPainter::CompositionMode mode,
                       double opacity, bool smooth) {
    // Only source-over at full opacity skips this call. Anything else is first marked as not
    // drawing over, and is dropped if the surface has stopped.
    if ((mode != QPainter::CompositionMode_SourceOver || opacity < 1.0) && nonSourceOver())
        return;
    // Mode, opacity and smoothing hold for this one picture; restore gives later drawing its own
    // settings back. Pictures need no pen, so painter_ is used directly and a waiting pen stays
    // waiting.
    painter_.save();
    painter_.setCompositionMode(mode);
    painter_.setOpacity(opacity);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter_.drawImage(dst, img, src);
    painter_.restore();
}

bool Surface::bitBlt(const Rect& dst, const ImageBuffer& src, Point srcPos, BlitRop rop) {
    return stretchBlt(dst, src, rectXywh(srcPos.x, srcPos.y, dst.width(), dst.height()), rop);
}

bool Surface::stretchBlt(const Rect& dstRect, const ImageBuffer& src, const Rect& srcRect, BlitRop rop) {
    if (!painter_.isActive())
        return false;
    // These operations take no source, so they are settled before the source is checked and work
    // with a null picture. A reversed target, such as left 10 and right 4, is put in order since
    // there is nothing to mirror.
    switch (rop) {
    case BlitRop::Blackness:
    case BlitRop::Whiteness:
    case BlitRop::PatCopy:
    case BlitRop::PatInvert:
    case BlitRop::DstInvert: {
        Rect r = dstRect;
        if (r.right < r.left)
            std::swap(r.left, r.right);
        if (r.bottom < r.top)
            std::swap(r.top, r.bottom);
        return patBlt(r, rop);
    }
    default: break;
    }
    // Only a zero extent is refused for the target; a negative one asks for mirroring.
    if (src.isNull() || srcRect.isEmpty() || dstRect.width() == 0 || dstRect.height() == 0)
        return false;
    QRectF dst = qRectF(dstRect);
    QImage part = sourcePart(src, srcRect, dst);
    // Tested after sourcePart has made dst positive, so a picture that is mirrored but not scaled
    // keeps its exact pixels.
    const bool smooth = state_.stretchMode == StretchMode::Smooth &&
                        (dst.width() != srcRect.width() || dst.height() != srcRect.height() ||
                         !state_.transform.isIdentity());
    if (auto mode = blitMode(rop)) {
        drawBlit(dst, part, QRectF(part.rect()), *mode, 1.0, smooth);
        return true;
    }
    auto op = pixelOp(rop);
    if (!op)
        return false;
    if (!buffer_) {
        // No access to the device's pixels: only the inverted copy can be made.
        if (rop != BlitRop::NotSrcCopy)
            return false;
        // RGB32 first, so that inversion changes the colour and leaves the picture opaque:
        // 0xFF102030 becomes 0xFFEFDFCF.
        part = part.convertToFormat(QImage::Format_RGB32);
        part.invertPixels();
        drawBlit(dst, part, QRectF(part.rect()), QPainter::CompositionMode_Source, 1.0, smooth);
        return true;
    }
    // Raster operations on pictures: the source is first laid out in device
    // space, then combined pixel by pixel where it covers and the clip allows.
    const QRect box = state_.transform.mapRect(dst).toAlignedRect().intersected(deviceRect());
    if (box.isEmpty())
        return true;
    QImage laid(box.size(), QImage::Format_ARGB32_Premultiplied);
    // Alpha 0 marks the pixels the source doesn't reach, for instance the corners of the box under
    // a rotation.
    laid.fill(0u);
    {
        QImage opaque = part.convertToFormat(QImage::Format_RGB32);
        QPainter p(&laid);
        // The world transform is applied to a point first and this shift after it, so with
        // box.left() 100 the device column 103 lands in column 3 of laid.
        p.translate(-box.left(), -box.top());
        p.setTransform(state_.transform, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        p.drawImage(dst, opaque, QRectF(opaque.rect()));
    }
    // Asked before the first write to the target, since the loop below bypasses the painter and
    // drawBlit's own check.
    if (nonSourceOver())
        return false;
    // The clip is kept in device pixels, as box is, so the two intersect without mapping. The
    // painter's clip has no effect on direct writes, hence this region.
    const QRegion area = state_.clip ? state_.clip->intersected(box) : QRegion(box);
    QImage& target = buffer_->image();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* d = reinterpret_cast<uint32_t*>(target.scanLine(y));
            const auto* s = reinterpret_cast<const uint32_t*>(laid.constScanLine(y - box.top()));
            for (int x = r.left(); x <= r.right(); ++x) {
                const uint32_t sp = s[x - box.left()];
                // Pixels covered only in part, as smoothing can leave at the edges, are skipped
                // too: their premultiplied colour would give wrong bits in a raster operation.
                if ((sp >> 24) != 0xFF)
                    continue;
                // Colour bits come from the operation, alpha from the target: SrcInvert of
                // 0xFF0000FF on 0x80FFFFFF gives 0x80FFFF00.
                d[x] = ((*op)(sp, d[x]) & 0x00FFFFFFu) | (d[x] & 0xFF000000u);
            }
        }
    }
    return true;
}

bool Surface::transparentBlt(const Rect& dstRect, const ImageBuffer& src, const Rect& srcRect, ColorRef transparent) {
    if (!painter_.isActive() || src.isNull() || srcRect.isEmpty() || dstRect.width() == 0 || dstRect.height() == 0)
        return false;
    QRectF dst = qRectF(dstRect);
    QImage part = sourcePart(src, srcRect, dst).convertToFormat(QImage::Format_ARGB32);
    // The key is rebuilt in the byte order of the picture's pixels: red 255, green 0, blue 128
    // gives 0xFF0080.
    const uint32_t key = (static_cast<uint32_t>(redOf(transparent)) << 16) |
                         (static_cast<uint32_t>(greenOf(transparent)) << 8) | blueOf(transparent);
    // Each pixel ends either fully clear or fully opaque, whatever alpha it had, so plain
    // source-over is enough and the surface still counts as drawing only over.
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) == key ? 0u : (row[x] | 0xFF000000u);
    }
    // The colour key is exact only without smoothing.
    drawBlit(dst, part, QRectF(part.rect()), QPainter::CompositionMode_SourceOver, 1.0, false);
    return true;
}

bool Surface::alphaBlend(const Rect& dstRect, const ImageBuffer& src, const Rect& srcRect, uint8_t constantAlpha,
                         bool perPixelAlpha) {
    if (!painter_.isActive() || src.isNull() || srcRect.isEmpty() || dstRect.isEmpty())
        return false;
    const QRect sr(srcRect.left, srcRect.top, srcRect.width(), srcRect.height());
    // The branch below reads the source's memory directly, so a rectangle reaching outside the
    // picture is refused rather than padded.
    if (!src.image().rect().contains(sr))
        return false;
    const QImage& s = src.image();
    QImage part;
    // Four bytes a pixel: a left edge of 3 starts 12 bytes into the row, and the stride stays that
    // of the whole picture. The wrapping QImage doesn't own this memory; copy() makes the part
    // independent of it.
    if (perPixelAlpha) {
        // The bytes as they are, read as premultiplied colour with alpha.
        part = QImage(s.constScanLine(sr.top()) + sr.left() * 4, sr.width(), sr.height(), s.bytesPerLine(),
                      QImage::Format_ARGB32_Premultiplied)
                   .copy();
    } else {
        part = s.copy(sr).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                row[x] |= 0xFF000000u;
        }
    }
    const bool smooth = state_.stretchMode == StretchMode::Smooth &&
                        (dstRect.width() != sr.width() || dstRect.height() != sr.height());
    // 255 gives exactly 1.0 and stays plain source-over; 128 gives about 0.5, which drawBlit
    // treats as not drawing over.
    drawBlit(qRectF(dstRect), part, QRectF(part.rect()), QPainter::CompositionMode_SourceOver,
             constantAlpha / 255.0, smooth);
    return true;
}

bool Surface::drawImage(const RectF& dst, const ImageBuffer& src, const RectF& srcRect, double opacity,
                        StretchMode mode) {
    if (!painter_.isActive() || src.isNull())
        return false;
    // Fractional edges are kept, and the source is drawn without an intermediate copy. Reversed
    // rectangles count as empty here, so nothing is mirrored.
    const QRectF d(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top);
    const QRectF s(srcRect.left, srcRect.top, srcRect.right - srcRect.left, srcRect.bottom - srcRect.top);
    if (d.isEmpty() || s.isEmpty())
        return false;
    drawBlit(d, src.image(), s, QPainter::CompositionMode_SourceOver, opacity, mode == StretchMode::Smooth);
    return true;
}

ImageBuffer Surface::copyOut(const Rect& r) const {
    if (!buffer_ || r.isEmpty())
        return {};
    // The result is ignored on purpose: the read-back is recorded and may end the painter, but the
    // copy is made either way.
    nonSourceOver();
    ImageBuffer out(buffer_->image().copy(QRect(r.left, r.top, r.width(), r.height())));
    out.setDotsPerMeter(buffer_->dotsPerMeterX(), buffer_->dotsPerMeterY());
    return out;
}

} // namespace plat::qt
