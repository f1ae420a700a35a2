/*
 * Draws lines, figures, fills and single pixels through one QPainter on an image, a printer or
 * another paint device. The chosen pen, brush, clip, transform and modes live in state_; the apply
 * methods carry them over to the painter, and caches keep repeated choices cheap. While a path is
 * open, line and figure calls add nodes to it instead of drawing. Otherwise they return early when
 * nothing can be drawn, and fetch the painter through maler, which first sets a pen that is still
 * waiting. Thin polylines may also lose repeated points or be copied from a store of known small
 * shapes.
 */
#include "Surface.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <QtPrintSupport/QPrinter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "SurfaceInternal.h"

namespace plat::qt {

using namespace detail;

Surface::Surface(ImageBuffer& target) : buffer_(&target), device_(&target.image()) { init(); }

Surface::Surface(QPaintDevice& device) : device_(&device) { init(); }

Surface::~Surface() {
    // The painter may have been ended before this, by nonSourceOver, or never begun, so it is
    // ended only while active.
    if (painter_.isActive())
        painter_.end();
}

// A new painter knows none of the cached pens or the cached brush, so the caches are emptied
// before applyPen and applyBrush run; those would otherwise find an equal entry and leave the
// painter without it. If the device is already being painted on, or begin fails, the surface stays
// inactive and the drawing methods leave the device alone.
void Surface::init() {
    byggedePenner_ = {};
    aktivPenn_ = -1;
    penVenter_ = false;
    formgrupper_.clear();
    sattBrush_.reset();
    if (device_->paintingActive() || !painter_.begin(device_))
        return;
    // Only the raster engine draws raster operations; printers and recordings
    // claim them but do not keep them.
    rasterOps_ = painter_.paintEngine() && painter_.paintEngine()->type() == QPaintEngine::Raster;
    // The image drawn on, or null when the device is not a QImage, such as a printer.
    // tegnKjentForm writes pixels into it directly and gives up when it is null.
    bildet_ = buffer_ ? &buffer_->image() : dynamic_cast<QImage*>(device_);
    deviceWidth_ = device_->width();
    deviceHeight_ = device_->height();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    applyPen();
    applyBrush();
    applyRop();
    painter_.setBackground(QBrush(qColor(state_.bkColor)));
    painter_.setBackgroundMode(Qt::OpaqueMode);
    updateFont();
}

bool Surface::isActive() const { return painter_.isActive(); }

DeviceCaps Surface::deviceCaps() const {
    DeviceCaps caps;
    caps.rasterOps = rasterOps_;
    if (auto* printer = dynamic_cast<QPrinter*>(device_)) {
        // Width and height describe the printable area, the physical sizes the whole sheet, and
        // the offsets say where the first lies in the second. Millimetres come from pixels and
        // resolution: 4760 pixels at 600 dpi are 4760 * 25.4 / 600 = 201.5, rounded to 202.
        const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        const QRect paper = printer->pageLayout().fullRectPixels(printer->resolution());
        caps.dpiX = caps.dpiY = printer->resolution();
        caps.width = page.width();
        caps.height = page.height();
        caps.widthMm = static_cast<int32_t>(std::lround(page.width() * 25.4 / caps.dpiX));
        caps.heightMm = static_cast<int32_t>(std::lround(page.height() * 25.4 / caps.dpiY));
        caps.physicalWidth = paper.width();
        caps.physicalHeight = paper.height();
        caps.physicalOffsetX = page.left() - paper.left();
        caps.physicalOffsetY = page.top() - paper.top();
        return caps;
    }
    if (buffer_) {
        // An image without a stated density counts as 3780 dots per metre: 3780 * 0.0254 = 96.01,
        // so 96 dpi, and a width of 800 pixels is 800000 / 3780 = 211.6, so 212 mm. The fallback
        // also keeps the divisions below from dividing by zero.
        const auto dpmX = buffer_->dotsPerMeterX() > 0 ? buffer_->dotsPerMeterX() : 3780;
        const auto dpmY = buffer_->dotsPerMeterY() > 0 ? buffer_->dotsPerMeterY() : 3780;
        caps.dpiX = static_cast<int32_t>(std::lround(dpmX * 0.0254));
        caps.dpiY = static_cast<int32_t>(std::lround(dpmY * 0.0254));
        caps.width = caps.physicalWidth = buffer_->width();
        caps.height = caps.physicalHeight = buffer_->height();
        caps.widthMm = static_cast<int32_t>(std::lround(buffer_->width() * 1000.0 / dpmX));
        caps.heightMm = static_cast<int32_t>(std::lround(buffer_->height() * 1000.0 / dpmY));
        return caps;
    }
    caps.dpiX = device_->logicalDpiX();
    caps.dpiY = device_->logicalDpiY();
    caps.width = caps.physicalWidth = device_->width();
    caps.height = caps.physicalHeight = device_->height();
    caps.widthMm = device_->widthMM();
    caps.heightMm = device_->heightMM();
    return caps;
}

// ---------------------------------------------------------------- state

Pen Surface::selectPen(const Pen& pen) {
    Pen old = state_.pen;
    state_.pen = pen;
    applyPen();
    return old;
}

// Does the work of selectPen without copying the former pen out, for callers that do not need to
// put it back.
void Surface::usePen(const Pen& pen) {
    state_.pen = pen;
    applyPen();
}

Brush Surface::selectBrush(const Brush& brush) {
    Brush old = state_.brush;
    state_.brush = brush;
    applyBrush();
    return old;
}

Font Surface::selectFont(const Font& font) {
    Font old = state_.font;
    state_.font = font;
    updateFont();
    return old;
}

ColorRef Surface::setTextColor(ColorRef c) { return std::exchange(state_.textColor, c & 0xFFFFFF); }

ColorRef Surface::setBkColor(ColorRef c) {
    // The top byte is dropped before the comparison, so colours that differ only there do not
    // touch the painter.
    ColorRef old = std::exchange(state_.bkColor, c & 0xFFFFFF);
    if (old != state_.bkColor)
        painter_.setBackground(QBrush(qColor(state_.bkColor)));
    return old;
}

BkMode Surface::setBkMode(BkMode m) {
    BkMode old = std::exchange(state_.bkMode, m);
    // The painter's background mode is set inside applyBrush, which keeps bkMode in its cache key;
    // without that key a change of mode alone would never reach the painter.
    if (old != m) {
        applyPen();
        applyBrush();
    }
    return old;
}

uint32_t Surface::setTextAlign(uint32_t flags) { return std::exchange(state_.textAlign, flags); }

Rop2 Surface::setRop2(Rop2 r) {
    // A value outside the range Black to White changes nothing, and the caller gets the operation
    // still in force.
    if (r < Rop2::Black || r > Rop2::White)
        return state_.rop2;
    Rop2 old = std::exchange(state_.rop2, r);
    // The order is harmless when applyRop ends the painter through nonSourceOver: applyPen and
    // applyBrush then see an inactive painter and return. Both must run, as their colours go
    // through ropColor, which depends on the operation.
    applyRop();
    applyPen();
    applyBrush();
    return old;
}

FillMode Surface::setFillMode(FillMode m) { return std::exchange(state_.fillMode, m); }
StretchMode Surface::setStretchMode(StretchMode m) { return std::exchange(state_.stretchMode, m); }
int32_t Surface::setTextCharacterExtra(int32_t extra) {
    const int32_t old = std::exchange(state_.charExtra, extra);
    updateFont();
    return old;
}

// Only state_ is pushed. An open path, its nodes and the cached pens are kept outside it and are
// not brought back by restoreState.
void Surface::saveState() { saved_.push_back(state_); }

bool Surface::restoreState() {
    // Without a matching saveState nothing changes and the result is false.
    if (saved_.empty())
        return false;
    state_ = std::move(saved_.back());
    saved_.pop_back();
    // The painter still holds the settings from before the restore, so they are sent again;
    // applyPen and applyBrush return early where their cached value still fits.
    applyPen();
    applyBrush();
    applyRop();
    applyClip();
    applyTransform();
    painter_.setBackground(QBrush(qColor(state_.bkColor)));
    return true;
}

// Which raster operations change what the pen colour is, and which cannot be
// done on the device at all.
bool Surface::skipDrawing() const {
    if (state_.rop2 == Rop2::Nop)
        return true;
    // Not depends on the pixels already there, which a device without raster operations cannot
    // combine with, so nothing is drawn rather than a wrong colour.
    return !rasterOps_ && state_.rop2 == Rop2::Not;
}

// Without raster operations, those that ignore the pixels below are shown by changing the colour
// instead: Black and White are fixed, and NotCopyPen inverts the 24 bits, so 0x0000FF becomes
// 0xFFFF00. Other operations keep the colour and are drawn as a plain copy. With raster operations
// the colour passes through unchanged, because the composition mode does the work; changing it
// here too would apply the operation twice.
QColor Surface::ropColor(ColorRef c) const {
    if (!rasterOps_) {
        switch (state_.rop2) {
        case Rop2::Black: return Qt::black;
        case Rop2::White: return Qt::white;
        case Rop2::NotCopyPen: return qColor(~c & 0xFFFFFF);
        default: break;
        }
    }
    return qColor(c);
}

void Surface::applyRop() {
    if (!painter_.isActive())
        return;
    if (!rasterOps_) {
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    const QPainter::CompositionMode mode = rop2Mode(state_.rop2);
    // When nonSourceOver returns true it has ended the painter, so no mode may be set on it after
    // that.
    if (mode != QPainter::CompositionMode_SourceOver && nonSourceOver())
        return;
    painter_.setCompositionMode(mode);
}

// Notes that something other than plain drawing over the picture was asked for. If the surface is
// set to stop at that point, the painter is ended and true is returned; the caller must then leave
// the painter alone. Later drawing calls find it inactive and return.
bool Surface::nonSourceOver() const {
    onlySourceOver_ = false;
    if (!stopAtNonSourceOver_)
        return false;
    if (painter_.isActive())
        painter_.end();
    return true;
}

void Surface::applyPen() {
    if (!painter_.isActive())
        return;
    const Pen& p = state_.pen;
    // The pen depends on the raster operation only through ropColor.
    const auto somDen = [&](const ByggetPenn& b) { return b.bygget && b.pen == p && b.rop2 == state_.rop2; };
    // The wanted pen is already the active one. If it has not reached the painter yet, penVenter_
    // is still set from the earlier call, so returning here does not lose it.
    if (aktivPenn_ >= 0 && somDen(byggedePenner_[static_cast<size_t>(aktivPenn_)]))
        return;
    // Groups of two rules in turn change the pen at every group: the pens
    // built last are kept.
    penVenter_ = true;
    for (size_t i = 0; i < byggedePenner_.size(); ++i) {
        if (somDen(byggedePenner_[i])) {
            aktivPenn_ = static_cast<int>(i);
            return;
        }
    }
    // No entry fits, so the slot next in turn is overwritten. Slots are reused in a ring, and the
    // pen built longest ago goes first, even if it was used recently.
    aktivPenn_ = static_cast<int>(nestePenn_);
    ByggetPenn& ny = byggedePenner_[nestePenn_];
    nestePenn_ = (nestePenn_ + 1) % byggedePenner_.size();
    ny = ByggetPenn{true, p, state_.rop2, byggPenn(p), -1, 0};
    ny.farge = ny.qpen.color().rgba();
    const QPen& q = ny.qpen;
    // Only a solid-brushed, opaque, flat-capped pen at most one pixel wide can use stored shapes,
    // since each pixel it sets then has exactly the pen's colour.
    if (q.style() != Qt::NoPen && q.brush().style() == Qt::SolidPattern && q.color().alpha() == 255 &&
        q.capStyle() == Qt::FlatCap && q.widthF() <= 1.0) {
        // Pens that differ only in colour light the same pixels, so the colour is evened out
        // before comparing and they share one group. A red and a blue pen of the same style thus
        // use the same stored shapes.
        QPen geometri = q;
        geometri.setColor(Qt::black);
        auto it = std::find_if(formgrupper_.begin(), formgrupper_.end(),
                               [&](const Formgruppe& g) { return g.geometri == geometri; });
        // At most eight groups are kept. A pen that finds no place gets no group, and its lines
        // are drawn by the painter.
        if (it == formgrupper_.end() && formgrupper_.size() < 8)
            it = formgrupper_.insert(formgrupper_.end(), Formgruppe{geometri, {}});
        if (it != formgrupper_.end())
            ny.formgruppe = static_cast<int>(it - formgrupper_.begin());
    }
}

// Drawing that uses the pen must reach the painter through here, or it would be done with the pen
// set before the last selection. Fills that bring their own brush use painter_ directly, as no pen
// takes part.
QPainter& Surface::maler() const {
    if (penVenter_ && painter_.isActive()) {
        penVenter_ = false;
        painter_.setPen(byggedePenner_[static_cast<size_t>(aktivPenn_)].qpen);
    }
    return painter_;
}

// Tells which pen the next drawing will use without setting it, so that a line answered from the
// stored shapes does not force a setPen.
const QPen& Surface::malersPenn() const {
    return penVenter_ ? byggedePenner_[static_cast<size_t>(aktivPenn_)].qpen : painter_.pen();
}

QPen Surface::byggPenn(const Pen& p) const {
    if (p.style == PenStyle::Null || p.brush.style == BrushStyle::Null)
        return QPen(Qt::NoPen);
    QBrush brush = p.brush.style == BrushStyle::Hatched ? QBrush(ropColor(p.brush.color), hatchStyle(p.brush.hatch))
                                                         : QBrush(ropColor(p.brush.color));
    // A pen that is not geometric gets width 0 and stays one device pixel wide under any world
    // transform. A geometric pen of width 1 keeps that width and scales with the transform, but
    // shares the flat cap and the longer dash patterns of the thin pens.
    const bool cosmetic = !p.geometric || p.width <= 1;
    QPen pen(brush, cosmetic && !p.geometric ? 0 : p.width);
    pen.setCosmetic(!p.geometric);
    // A one-pixel line leaves out its end point, as before.
    pen.setCapStyle(cosmetic ? Qt::FlatCap : capStyle(p.cap));
    pen.setJoinStyle(joinStyle(p.join));
    pen.setMiterLimit(10.0);
    const double unit = p.width > 1 ? static_cast<double>(p.width) : 1.0;
    switch (p.style) {
    // Qt counts dash lengths in pen widths, so the patterns for wide pens grow with the pen: {3,
    // 1} at width 4 gives dashes of 12 and gaps of 4.
    case PenStyle::Dash: pen.setDashPattern(cosmetic ? QList<qreal>{18, 6} : QList<qreal>{3, 1}); break;
    case PenStyle::Dot: pen.setDashPattern(cosmetic ? QList<qreal>{3, 3} : QList<qreal>{1, 1}); break;
    case PenStyle::DashDot: pen.setDashPattern(cosmetic ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1}); break;
    case PenStyle::DashDotDot:
        pen.setDashPattern(cosmetic ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1});
        break;
    case PenStyle::User:
        // The lengths are divided by the width because Qt multiplies them by it again: {10, 5} for
        // a geometric pen of width 5 becomes {2, 1}. Lengths below 0.01 are raised to it, so no
        // entry is zero or negative. An empty list leaves the pen solid.
        if (!p.dashes.empty()) {
            QList<qreal> d;
            for (double len : p.dashes)
                d.append(std::max(len, 0.01) / unit);
            // Qt expects dashes and gaps in pairs, so an odd list repeats its last length: {4, 2,
            // 1} becomes {4, 2, 1, 1}.
            if (d.size() % 2)
                d.append(d.back());
            pen.setDashPattern(d);
        }
        break;
    default: break;
    }
    return pen;
}

void Surface::applyBrush() {
    if (!painter_.isActive())
        return;
    const Brush& b = state_.brush;
    // The key holds everything the calls below depend on: the brush, the operation through
    // ropColor, and the background mode. A new dependency must be added to it, or a change would
    // be missed.
    if (sattBrush_ && sattBrush_->brush == b && sattBrush_->rop2 == state_.rop2 &&
        sattBrush_->bkMode == state_.bkMode)
        return;
    sattBrush_ = Satt{{}, b, state_.rop2, state_.bkMode};
    switch (b.style) {
    case BrushStyle::Null: painter_.setBrush(Qt::NoBrush); break;
    case BrushStyle::Hatched: painter_.setBrush(QBrush(ropColor(b.color), hatchStyle(b.hatch))); break;
    default: painter_.setBrush(QBrush(ropColor(b.color))); break;
    }
    painter_.setBackgroundMode(state_.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

// ---------------------------------------------------------------- clip

QRect Surface::deviceRect() const { return QRect(0, 0, device_->width(), device_->height()); }

void Surface::applyClip() {
    if (!painter_.isActive())
        return;
    if (!state_.clip) {
        painter_.setClipping(false);
        return;
    }
    // The clip is in device pixels: set it without the world transform;
    // QPainter keeps it in device space when the transform changes later.
    const QTransform t = painter_.worldTransform();
    painter_.resetTransform();
    painter_.setClipRegion(*state_.clip);
    painter_.setWorldTransform(t);
}

// Null removes the clip, which is not the same as an empty region: with an empty region nothing
// can be drawn.
void Surface::selectClipRegion(const Region* region) {
    if (region)
        state_.clip = region->qRegion();
    else
        state_.clip.reset();
    applyClip();
}

void Surface::combineClipRegion(const Region& region, RegionOp op) {
    // With no clip the whole device is the current clip.
    QRegion current = state_.clip ? *state_.clip : QRegion(deviceRect());
    Region r(current);
    r.combine(region, op);
    state_.clip = r.qRegion();
    applyClip();
}

std::optional<Region> Surface::clipRegion() const {
    if (!state_.clip)
        return std::nullopt;
    return Region(*state_.clip);
}

Rect Surface::clipBox() const {
    // Without a clip the box is that of the whole device.
    const QRect dev = state_.clip ? state_.clip->boundingRect() : deviceRect();
    if (dev.isEmpty())
        return {};
    // The box is taken back to logical units and rounded outwards, so it covers the clip in full.
    // With a scale of 2, device columns 3 to 7 span 3 to 8, which is 1.5 to 4 in logical units and
    // is returned as 1 to 4.
    const QRectF log = state_.transform.inverted().mapRect(QRectF(dev));
    return {static_cast<int32_t>(std::floor(log.left())), static_cast<int32_t>(std::floor(log.top())),
            static_cast<int32_t>(std::ceil(log.right())), static_cast<int32_t>(std::ceil(log.bottom()))};
}

namespace {
QRegion logicalRectRegion(const QTransform& t, const Rect& r) {
    if (r.isEmpty())
        return {};
    if (t.isIdentity())
        return QRegion(r.left, r.top, r.width(), r.height());
    // The rectangle goes through the transform as a polygon, since under rotation or shear its
    // image is no longer a rectangle with upright sides.
    return QRegion(t.map(QPolygon(QRect(r.left, r.top, r.width(), r.height()), true)));
}
} // namespace

// The rectangle is in logical units, while the clip is kept in device pixels, so it is mapped
// first. An empty rectangle leaves an empty clip, not an absent one.
void Surface::intersectClipRect(const Rect& r) {
    combineClipRegion(Region(logicalRectRegion(state_.transform, r)), RegionOp::And);
}

void Surface::excludeClipRect(const Rect& r) {
    combineClipRegion(Region(logicalRectRegion(state_.transform, r)), RegionOp::Diff);
}

bool Surface::isVisible(Point p) const {
    const QPointF d = state_.transform.map(QPointF(p.x, p.y));
    // The point belongs to the pixel it falls in, so the mapped position is rounded down and not
    // to the nearest: 2.7 lies in pixel 2, and -0.3 in pixel -1, outside the device.
    const QPoint dp(static_cast<int>(std::floor(d.x())), static_cast<int>(std::floor(d.y())));
    if (!deviceRect().contains(dp))
        return false;
    return !state_.clip || state_.clip->contains(dp);
}

// ---------------------------------------------------------------- transforms

void Surface::applyTransform() {
    if (painter_.isActive())
        painter_.setWorldTransform(state_.transform);
}

void Surface::setWorldTransform(const Xform& x) {
    state_.transform = QTransform(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy);
    applyTransform();
}

// Qt applies the left factor of a product first. With a scale of 2 in force and x a shift by 10,
// LeftMultiply takes 1 to 11 and then to 22, while RightMultiply takes 1 to 2 and then to 12.
void Surface::modifyWorldTransform(const Xform& x, XformOp op) {
    const QTransform q(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy);
    switch (op) {
    case XformOp::Identity: state_.transform.reset(); break;
    case XformOp::LeftMultiply: state_.transform = q * state_.transform; break;
    case XformOp::RightMultiply: state_.transform = state_.transform * q; break;
    }
    applyTransform();
}

Xform Surface::worldTransform() const {
    const QTransform& t = state_.transform;
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

PointF Surface::toDevice(PointF p) const {
    const QPointF q = state_.transform.map(QPointF(p.x, p.y));
    return {q.x(), q.y()};
}

PointF Surface::toLogical(PointF p) const {
    // For a transform that cannot be inverted Qt returns the identity, so the point comes back
    // unchanged.
    const QPointF q = state_.transform.inverted().map(QPointF(p.x, p.y));
    return {q.x(), q.y()};
}

Point Surface::toDevice(Point p) const {
    const PointF d = toDevice(PointF{double(p.x), double(p.y)});
    return {roundToInt(d.x), roundToInt(d.y)};
}

Point Surface::toLogical(Point p) const {
    const PointF l = toLogical(PointF{double(p.x), double(p.y)});
    return {roundToInt(l.x), roundToInt(l.y)};
}

// ---------------------------------------------------------------- lines

Point Surface::moveTo(Point p) {
    const Point old{roundToInt(state_.position.x), roundToInt(state_.position.y)};
    moveTo(PointF{double(p.x), double(p.y)});
    return old;
}

void Surface::moveTo(PointF p) {
    state_.position = p;
    // In an open path a move begins a new figure, and figureStart_ remembers the index of its
    // first node. A negative value means that no figure has been started.
    if (pathOpen_) {
        figureStart_ = static_cast<std::ptrdiff_t>(path_.size());
        addNode(p, pathPoint::MoveTo);
    }
}

Point Surface::currentPosition() const { return {roundToInt(state_.position.x), roundToInt(state_.position.y)}; }

void Surface::drawLine(PointF from, PointF to) {
    if (skipDrawing() || !painter_.isActive())
        return;
    maler().drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void Surface::lineTo(Point p) { lineTo(PointF{double(p.x), double(p.y)}); }

void Surface::lineTo(PointF p) {
    if (pathOpen_) {
        // A line with no figure before it starts one at the current position. The first lineTo in
        // a path thus adds two nodes, a MoveTo at the old position and a LineTo at the new.
        if (figureStart_ < 0) {
            figureStart_ = static_cast<std::ptrdiff_t>(path_.size());
            addNode(state_.position, pathPoint::MoveTo);
        }
        addNode(p, pathPoint::LineTo);
    } else {
        drawLine(state_.position, p);
    }
    // The position moves on even if drawLine drew nothing, for example under Nop, so that the
    // following lines still start at the right place.
    state_.position = p;
}

namespace {
template <class P>
QPolygonF toPolygon(std::span<const P> pts) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(pts.size()));
    for (const P& p : pts)
        poly.append(QPointF(double(p.x), double(p.y)));
    return poly;
}
} // namespace

void Surface::polyline(std::span<const Point> pts) { polyline(std::span<const PointF>(toPointsF(pts))); }

namespace {
std::atomic<bool> g_mergeRepeated{true};
}

// The switch is one for the whole process, not for this surface, and is atomic so that it may be
// changed while other threads draw.
void Surface::setMergeRepeatedPoints(bool on) { g_mergeRepeated = on; }

// A thin flat-capped line on the raster engine, unclipped, untransformed
// and not smoothed: there a segment of no length between whole-pixel
// points inside the picture draws nothing and leaves the stroker as it
// was, and a line of one point repeated draws nothing. (A line that leaves
// the picture is drawn whole: a clipped segment shorter than a pixel keeps
// the stroker's start, and the repeats after it count.)
bool Surface::mergesRepeatedPoints() const {
    if (!rasterOps_ || !g_mergeRepeated.load(std::memory_order_relaxed))
        return false;
    // The pen is asked for through malersPenn, because the painter may still hold the one before
    // it.
    const QPen& pen = malersPenn();
    return pen.capStyle() == Qt::FlatCap && pen.widthF() <= 1.0 && !painter_.hasClipping() &&
           painter_.deviceTransform().isIdentity() &&
           painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !painter_.testRenderHint(QPainter::Antialiasing);
}

// Answers for a polyline whose points all equal p whether it may be left out. In an open path it
// may not, since its nodes have to be recorded; with no active painter or a skipped operation it
// draws nothing anyway. Otherwise the same conditions must hold as for the merge in polyline.
bool Surface::polylineInOnePixelDrawsNothing(PointF p) const {
    if (pathOpen_)
        return false;
    if (skipDrawing() || !painter_.isActive())
        return true;
    const auto hel = [](double v) { return v == static_cast<double>(static_cast<int32_t>(v)); };
    return mergesRepeatedPoints() && p.x >= 0 && p.x <= deviceWidth_ - 1 && p.y >= 0 && p.y <= deviceHeight_ - 1 &&
           hel(p.x) && hel(p.y);
}

void Surface::polyline(std::span<const PointF> pts) {
    if (pts.size() < 2)
        return;
    if (pathOpen_) {
        figureStart_ = static_cast<std::ptrdiff_t>(path_.size());
        addNode(pts[0], pathPoint::MoveTo);
        for (std::size_t i = 1; i < pts.size(); ++i)
            addNode(pts[i], pathPoint::LineTo);
        return; // Polyline neither uses nor moves the current position
    }
    if (skipDrawing() || !painter_.isActive())
        return;
    // The point list is a member that is emptied and refilled, so its memory is reused from one
    // line to the next.
    linjepunkter_.clear();
    if (mergesRepeatedPoints()) {
        const double maxX = deviceWidth_ - 1, maxY = deviceHeight_ - 1;
        const auto inne = [maxX, maxY](const PointF& p) {
            const auto hel = [](double v) { return v == static_cast<double>(static_cast<int32_t>(v)); };
            // The range is tested before the cast to int32_t, so the cast sees only values that
            // fit. NaN fails the range test.
            return p.x >= 0 && p.x <= maxX && p.y >= 0 && p.y <= maxY && hel(p.x) && hel(p.y);
        };
        // The first and last points stay: the ends decide the caps and
        // whether the line closes.
        const std::size_t siste = pts.size() - 1;
        bool alleInne = inne(pts[0]) && inne(pts[siste]);
        if (alleInne)
            linjepunkter_.emplace_back(pts[0].x, pts[0].y);
        // An inner point is kept only if it differs from the one before it. The points (1,1),
        // (1,1), (4,1), (4,1) become (1,1), (4,1), (4,1), the last one added below without a test.
        // The first point found outside ends the loop, and the whole line is then drawn unmerged.
        for (std::size_t i = 1; i < siste && alleInne; ++i) {
            alleInne = inne(pts[i]);
            if (pts[i].x != pts[i - 1].x || pts[i].y != pts[i - 1].y)
                linjepunkter_.emplace_back(pts[i].x, pts[i].y);
        }
        if (alleInne) {
            linjepunkter_.emplace_back(pts[siste].x, pts[siste].y);
            // One point repeated any number of times shrinks to exactly two equal points, which
            // draw nothing under these conditions.
            if (linjepunkter_.size() == 2 && linjepunkter_[0] == linjepunkter_[1])
                return;
            if (tegnKjentForm())
                return;
            maler().drawPolyline(linjepunkter_.data(), static_cast<int>(linjepunkter_.size()));
            return;
        }
        linjepunkter_.clear();
    }
    for (const PointF& p : pts)
        linjepunkter_.emplace_back(p.x, p.y);
    maler().drawPolyline(linjepunkter_.data(), static_cast<int>(linjepunkter_.size()));
}

namespace {
std::atomic<bool> g_kjenteFormer{true};
}

void Surface::setKnownShapes(bool on) { g_kjenteFormer = on; }

// A merged thin line (whole-pixel points inside the picture, see polyline)
// of up to seven points within seven pixels of its first, by a pen whose
// pixels only the shape decides (solid, opaque, over what lies below, the
// painter's background transparent or the pen solid): the pixels it drew
// the first time, found on a picture of its own, are set again in the
// pen's colour. False when it is to be drawn by the painter.
bool Surface::tegnKjentForm() {
    const std::size_t m = linjepunkter_.size();
    // Seven points are also the most the key has been laid out for: six offsets of eight bits each
    // and the count above them take 51 of its 64 bits.
    if (!g_kjenteFormer.load(std::memory_order_relaxed) || m > 7 || aktivPenn_ < 0 || !bildet_)
        return false;
    ByggetPenn& b = byggedePenner_[static_cast<std::size_t>(aktivPenn_)];
    QImage& bilde = *bildet_;
    // Writing pixels directly skips all that the painter would do, so whatever could alter the
    // colour rules it out: another pixel format, an opacity below one, or a pen set on the painter
    // that is not the cached one. A picture sharing its data with a copy is also refused, since
    // the write would show in both.
    if (b.formgruppe < 0 || !(bilde.format() == QImage::Format_ARGB32_Premultiplied ||
                        bilde.format() == QImage::Format_RGB32) ||
        !bilde.isDetached() || painter_.opacity() != 1.0 || !(malersPenn() == b.qpen) ||
        (painter_.backgroundMode() != Qt::TransparentMode && b.qpen.style() != Qt::SolidLine))
        return false;
    const int x0 = static_cast<int>(linjepunkter_[0].x()), y0 = static_cast<int>(linjepunkter_[0].y());
    // The key is the point count followed by one byte for each offset from the first point.
    // Offsets of -7 to 7 become 1 to 15 and fit in four bits. A line of two points with dx = 3 and
    // dy = -1 gives 0x2B7: count 2, then 11, then 7. The position is left out, so the same shape
    // is found anywhere in the picture.
    uint64_t nokkel = m;
    for (std::size_t i = 1; i < m; ++i) {
        const int dx = static_cast<int>(linjepunkter_[i].x()) - x0, dy = static_cast<int>(linjepunkter_[i].y()) - y0;
        if (dx < -7 || dx > 7 || dy < -7 || dy > 7)
            return false;
        nokkel = (nokkel << 8) | static_cast<uint64_t>((dx + 8) << 4 | (dy + 8));
    }
    auto& former = formgrupper_[static_cast<std::size_t>(b.formgruppe)].former;
    auto funnet = former.find(nokkel);
    if (funnet == former.end()) {
        // The number of shapes in a group is limited. Once it is full, the shapes already stored
        // still work and new ones go to the painter.
        if (former.size() >= 8192)
            return false;
        // Drawn once alone on a picture of its own, away from its edges;
        // the pixels round the shape are read and cleared again.
        constexpr int kSide = 24, kMidt = 12;
        if (!formArk_) {
            formArk_ = std::make_unique<QImage>(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
            formArk_->fill(Qt::transparent);
            formMaler_ = std::make_unique<QPainter>(formArk_.get());
            formMaler_->setRenderHint(QPainter::Antialiasing, false);
            formMaler_->setBackgroundMode(Qt::TransparentMode);
        }
        formMaler_->setPen(b.qpen);
        formPunkter_.clear();
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const QPointF& q : linjepunkter_) {
            const int dx = static_cast<int>(q.x()) - x0, dy = static_cast<int>(q.y()) - y0;
            minX = std::min(minX, dx), minY = std::min(minY, dy);
            maxX = std::max(maxX, dx), maxY = std::max(maxY, dy);
            // The first point is put in the middle of the sheet. Offsets up to 7 place the points
            // at 5 to 19, so even with the two pixels of margin, 3 to 21, the shape stays off the
            // edges of the 24-pixel sheet.
            formPunkter_.emplace_back(dx + kMidt, dy + kMidt);
        }
        formMaler_->drawPolyline(formPunkter_.data(), static_cast<int>(formPunkter_.size()));
        Form form;
        form.kjent = true;
        const QRgb farge = b.farge;
        uchar* ark = const_cast<uchar*>(formArk_->constBits());
        const qsizetype arkRad = formArk_->bytesPerLine();
        // Two pixels round the points: anything drawn there besides the
        // shape's own pixels, or beyond, is not known.
        for (int y = 0; y < kSide; ++y) {
            auto* rad = reinterpret_cast<QRgb*>(ark + y * arkRad);
            const bool naer = y - kMidt >= minY - 2 && y - kMidt <= maxY + 2;
            for (int x = 0; x < kSide; ++x) {
                if (rad[x] == 0)
                    continue;
                const bool inne = naer && x - kMidt >= minX - 2 && x - kMidt <= maxX + 2;
                // A pixel counts only if it has exactly the pen's colour. The pen is opaque, so
                // its premultiplied value equals its plain one and the two can be compared
                // directly.
                if (rad[x] != farge || !inne)
                    form.kjent = false;
                else
                    form.piksler.emplace_back(static_cast<int8_t>(x - kMidt), static_cast<int8_t>(y - kMidt));
                // Clearing each pixel as it is read leaves the sheet blank, which the next shape
                // needs.
                rad[x] = 0;
            }
        }
        if (!form.kjent)
            form.piksler.clear();
        // A shape that could not be captured is stored too, marked as not known, so the next line
        // of that shape goes to the painter at once without being tried again.
        funnet = former.emplace(nokkel, std::move(form)).first;
    }
    const Form& form = funnet->second;
    if (!form.kjent)
        return false;
    const int w = bilde.width(), h = bilde.height();
    // All pixels are checked before the first is written. Stopping halfway would leave part of the
    // line in the picture before the painter draws it again.
    for (const auto& [dx, dy] : form.piksler) {
        const int x = x0 + dx, y = y0 + dy;
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
    }
    // The picture's own buffer, which the painter draws in (not shared).
    uchar* data = const_cast<uchar*>(bilde.constBits());
    const qsizetype rad = bilde.bytesPerLine();
    // The colour is that of the current pen and not of the one that first drew the shape, since a
    // group is shared by pens of different colours.
    const QRgb farge = b.farge;
    for (const auto& [dx, dy] : form.piksler)
        reinterpret_cast<QRgb*>(data + (y0 + dy) * rad)[x0 + dx] = farge;
    return true;
}

void Surface::polylineTo(std::span<const Point> pts) {
    for (const Point& p : pts)
        lineTo(p);
}

void Surface::polyBezier(std::span<const Point> pts) {
    // The count must be one starting point and three for each curve: 4, 7, 10 and so on. Any other
    // count draws nothing.
    if (pts.size() < 4 || (pts.size() - 1) % 3 != 0)
        return;
    // moveTo and polyBezierTo both move the current position, but this call must leave it where it
    // was, so it is saved and put back.
    const PointF saved = state_.position;
    const bool wasOpen = pathOpen_;
    if (wasOpen) {
        moveTo(pts[0]);
        polyBezierTo(pts.subspan(1));
        state_.position = saved;
        return;
    }
    if (skipDrawing() || !painter_.isActive())
        return;
    QPainterPath qp(QPointF(pts[0].x, pts[0].y));
    for (std::size_t i = 1; i + 2 < pts.size(); i += 3)
        qp.cubicTo(QPointF(pts[i].x, pts[i].y), QPointF(pts[i + 1].x, pts[i + 1].y),
                   QPointF(pts[i + 2].x, pts[i + 2].y));
    // The object of a call is evaluated before its arguments, so maler has set the waiting pen by
    // the time painter_.pen() is read. Reading the pen into a variable beforehand would give the
    // old one.
    maler().strokePath(qp, painter_.pen());
}

void Surface::polyBezierTo(std::span<const Point> pts) {
    if (pts.size() < 3 || pts.size() % 3 != 0)
        return;
    if (pathOpen_) {
        if (figureStart_ < 0) {
            figureStart_ = static_cast<std::ptrdiff_t>(path_.size());
            addNode(state_.position, pathPoint::MoveTo);
        }
        for (const Point& p : pts)
            addNode(PointF{double(p.x), double(p.y)}, pathPoint::BezierTo);
    } else if (!skipDrawing() && painter_.isActive()) {
        QPainterPath qp(QPointF(state_.position.x, state_.position.y));
        for (std::size_t i = 0; i + 2 < pts.size(); i += 3)
            qp.cubicTo(QPointF(pts[i].x, pts[i].y), QPointF(pts[i + 1].x, pts[i + 1].y),
                       QPointF(pts[i + 2].x, pts[i + 2].y));
        maler().strokePath(qp, painter_.pen());
    }
    // Unlike polyBezier, this call moves the current position to the last end point, whether or
    // not anything was drawn.
    state_.position = PointF{double(pts.back().x), double(pts.back().y)};
}

void Surface::arc(const Rect& box, Point start, Point end) {
    const QRectF r(box.left, box.top, box.width(), box.height());
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    // Angles as seen on screen (y down), counter-clockwise positive.
    const double a0 = std::atan2(-(start.y - c.y()), start.x - c.x()) * 180.0 / std::numbers::pi;
    double a1 = std::atan2(-(end.y - c.y()), end.x - c.x()) * 180.0 / std::numbers::pi;
    // The arc runs counter-clockwise from start to end. In a box of 0 to 100, start (100, 50) is
    // at 0 degrees and end (50, 0) at 90, a sweep of 90. With the two swapped the difference is
    // -90 and the sweep 270. Equal directions give 0, which becomes the full 360.
    double sweep = a1 - a0;
    while (sweep <= 0)
        sweep += 360.0;
    // Rounding in the angles can leave a full turn a hair short of 360; it is set to exactly 360
    // so that the ellipse closes.
    if (std::abs(sweep - 360.0) < 1e-9)
        sweep = 360.0;
    QPainterPath qp;
    qp.arcMoveTo(r, a0);
    qp.arcTo(r, a0, sweep);
    if (pathOpen_) {
        addQPath(qp, false);
        return;
    }
    if (skipDrawing() || !painter_.isActive())
        return;
    maler().strokePath(qp, painter_.pen());
}

// ---------------------------------------------------------------- figures

void Surface::drawFigure(const QPainterPath& fig) {
    if (pathOpen_) {
        addQPath(fig, true);
        return;
    }
    if (skipDrawing() || !painter_.isActive())
        return;
    maler().drawPath(fig);
}

// Figures take the rectangle's last row and column for their outline; without
// a pen the filled area is one pixel smaller each way, as before.
void Surface::rectangle(const Rect& r) {
    if (r.isEmpty())
        return;
    QPainterPath fig;
    // A Rect from 0 to 10 has its last column at 9, so the polygon goes to width - 1 and a
    // one-pixel outline falls on columns 0 to 9.
    fig.addPolygon(QPolygonF(QRectF(r.left, r.top, r.width() - 1, r.height() - 1)));
    fig.closeSubpath();
    drawFigure(fig);
}

void Surface::roundRect(const Rect& r, int32_t cornerWidth, int32_t cornerHeight) {
    if (r.isEmpty())
        return;
    QPainterPath fig;
    // The corner sizes are the full width and height of the corner ellipse, while Qt takes radii:
    // 12 by 8 becomes 6 and 4.
    fig.addRoundedRect(QRectF(r.left, r.top, r.width() - 1, r.height() - 1), cornerWidth / 2.0, cornerHeight / 2.0);
    drawFigure(fig);
}

void Surface::ellipse(const Rect& box) {
    if (box.isEmpty())
        return;
    QPainterPath fig;
    fig.addEllipse(QRectF(box.left, box.top, box.width() - 1, box.height() - 1));
    drawFigure(fig);
}

void Surface::polygon(std::span<const Point> pts) { polygon(std::span<const PointF>(toPointsF(pts))); }

void Surface::polygon(std::span<const PointF> pts) {
    if (pts.size() < 2)
        return;
    QPainterPath fig;
    // The fill rule belongs to the path and not to the painter, so it is read from the state for
    // each polygon.
    fig.setFillRule(state_.fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    fig.addPolygon(toPolygon(pts));
    fig.closeSubpath();
    drawFigure(fig);
}

// All the polygons go into one path, so the fill rule works across them: under the alternating
// rule, a polygon inside another becomes a hole.
void Surface::polyPolygon(std::span<const Point> pts, std::span<const int32_t> counts) {
    QPainterPath fig;
    fig.setFillRule(state_.fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t at = 0;
    for (int32_t n : counts) {
        // The first count that is below 2 or runs past the points ends the list, and the polygons
        // before it are still drawn. With 7 points, counts of 4 and 5 draw only the first four.
        if (n < 2 || at + static_cast<std::size_t>(n) > pts.size())
            break;
        fig.addPolygon(toPolygon(pts.subspan(at, static_cast<std::size_t>(n))));
        fig.closeSubpath();
        at += static_cast<std::size_t>(n);
    }
    drawFigure(fig);
}

// The colour is used as given, without ropColor, and the mode is plain drawing over the picture,
// so the selected raster operation has no effect here. Saving and restoring the painter keeps its
// mode in step with state_.
void Surface::fillRect(const Rect& r, const Brush& brush) {
    if (r.isEmpty() || !painter_.isActive() || brush.style == BrushStyle::Null)
        return;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QBrush b = brush.style == BrushStyle::Hatched ? QBrush(qColor(brush.color), hatchStyle(brush.hatch))
                                                        : QBrush(qColor(brush.color));
    painter_.fillRect(QRect(r.left, r.top, r.width(), r.height()), b);
    painter_.restore();
}

void Surface::fillRegion(const Region& region, const Brush& brush) {
    if (!painter_.isActive() || brush.style == BrushStyle::Null)
        return;
    painter_.save();
    // A region is in device pixels already, so the world transform must not be applied to it. The
    // clip still holds, since QPainter keeps it in device space.
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QBrush b = brush.style == BrushStyle::Hatched ? QBrush(qColor(brush.color), hatchStyle(brush.hatch))
                                                        : QBrush(qColor(brush.color));
    for (const QRect& r : region.qRegion())
        painter_.fillRect(r, b);
    painter_.restore();
}

// Returns false when the operation was not carried out, because the painter is inactive, the code
// is not handled here, or the device cannot do it. An empty rectangle counts as done.
bool Surface::patBlt(const Rect& r, BlitRop rop) {
    if (!painter_.isActive())
        return false;
    if (r.isEmpty())
        return true;
    QBrush b;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    const Brush& cur = state_.brush;
    const QBrush curBrush = cur.style == BrushStyle::Null      ? QBrush(Qt::NoBrush)
                            : cur.style == BrushStyle::Hatched ? QBrush(qColor(cur.color), hatchStyle(cur.hatch))
                                                               : QBrush(qColor(cur.color));
    switch (rop) {
    case BlitRop::PatCopy: b = curBrush; break;
    case BlitRop::PatInvert:
        b = curBrush;
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case BlitRop::DstInvert:
        // The inversion looks only at the pixels already there; the white brush merely gives the
        // area something to be filled with.
        b = QBrush(Qt::white);
        mode = QPainter::RasterOp_NotDestination;
        break;
    case BlitRop::Blackness: b = QBrush(Qt::black); break;
    case BlitRop::Whiteness: b = QBrush(Qt::white); break;
    default: return false;
    }
    if (mode != QPainter::CompositionMode_SourceOver && !rasterOps_)
        return false;
    // This comes after the test for raster operations, so a request that is refused anyway is not
    // noted as a use of another mode and does not end the painter.
    if (mode != QPainter::CompositionMode_SourceOver && nonSourceOver())
        return false;
    painter_.save();
    painter_.setCompositionMode(mode);
    painter_.setBackgroundMode(state_.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.fillRect(QRect(r.left, r.top, r.width(), r.height()), b);
    painter_.restore();
    return true;
}

void Surface::setPixel(Point p, ColorRef c) {
    if (!painter_.isActive())
        return;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPointF d = state_.transform.map(QPointF(p.x, p.y));
    // The point is mapped first and filled without the transform, so exactly one device pixel is
    // set. With a scale of 3, (2, 2) sets only pixel (6, 6) and not a block of nine.
    painter_.resetTransform();
    painter_.fillRect(QRect(static_cast<int>(std::floor(d.x())), static_cast<int>(std::floor(d.y())), 1, 1),
                      qColor(c));
    painter_.restore();
}

// Pixels can be read only from an ImageBuffer; other devices give kInvalidColor, as does a point
// outside the clip.
ColorRef Surface::getPixel(Point p) const {
    if (!buffer_)
        return kInvalidColor;
    // Reading depends on what has been drawn so far, so it is noted in the same way as a mode that
    // uses the pixels below, and may end the painter. The result is not needed, as the colour
    // comes from the buffer and not from the painter.
    nonSourceOver();
    const QPointF d = state_.transform.map(QPointF(p.x, p.y));
    const QPoint dp(static_cast<int>(std::floor(d.x())), static_cast<int>(std::floor(d.y())));
    if (state_.clip && !state_.clip->contains(dp))
        return kInvalidColor;
    return buffer_->color(dp.x(), dp.y());
}

} // namespace plat::qt
