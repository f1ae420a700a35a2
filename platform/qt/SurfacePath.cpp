// Paths, clip paths and text of the drawing surface.
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>

#include <algorithm>
#include <cmath>

#include "Surface.h"
#include "SurfaceInternal.h"

namespace plat::qt {

using namespace detail;

namespace {

// The pixels of a device-space path (pixel centres inside, under its fill
// rule) within bounds, as a region of horizontal bands.
QRegion rasterise(const QPainterPath& path, const QRect& bounds) {
    // The control points enclose the curve, so their rectangle is a cheap outer limit, and the
    // extra pixel on each side leaves room for rounding. The intersection keeps the mask no larger
    // than bounds; a path wholly outside gives an empty region.
    const QRect box = path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(bounds);
    if (box.isEmpty())
        return {};
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0u);
    {
        QPainter p(&mask);
        // Without antialiasing a pixel is either painted or left at zero, which makes the non-zero
        // test below an exact inside test.
        p.setRenderHint(QPainter::Antialiasing, false);
        // Mask pixel (0, 0) stands for the top left corner of box; the same offset is added back
        // when the rectangles are made.
        p.translate(-box.left(), -box.top());
        p.fillPath(path, Qt::black);
    }
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> prevRuns, runs;
    std::size_t bandStart = 0;
    for (int y = 0; y < mask.height(); ++y) {
        runs.clear();
        const auto* row = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            // Opaque black is non-zero through its alpha bits, although its colour bits are all
            // zero.
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.width() && row[x])
                ++x;
            // Runs are half open: a row 0 1 1 0 1 gives (1, 3) and (4, 5).
            runs.emplace_back(start, x);
        }
        // A row with the same runs as the one above makes the current band one pixel taller
        // instead of adding rectangles. setRects needs this form: rectangles sorted by band, those
        // of one band with equal top and height, none overlapping.
        if (y > 0 && runs == prevRuns && !runs.empty()) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(rects[i].bottom() + 1);
            continue;
        }
        // An empty row comes here as well and clears prevRuns, so equal rows on both sides of a
        // gap become two bands.
        bandStart = rects.size();
        for (auto [a, b] : runs)
            rects.emplace_back(box.left() + a, box.top() + y, b - a, 1);
        prevRuns = runs;
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// Appends the points after p0, not p0 itself, which the caller already has. The transform only
// serves to measure the curve in device pixels; the points stay in the curve's own coordinates.
void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, const QTransform& t, std::vector<QPointF>& out) {
    // Enough segments that each stays within a fraction of a device pixel.
    const double len = QLineF(t.map(p0), t.map(p1)).length() + QLineF(t.map(p1), t.map(p2)).length() +
                       QLineF(t.map(p2), t.map(p3)).length();
    // The control polygon's length sets the count: 100 device pixels give 20 segments, a length of
    // zero still gives 1, and the limit of 512 is reached at 65536 pixels.
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(len) * 2.0)), 1, 512);
    for (int i = 1; i <= n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double v = 1 - u;
        // At i == n the first three weights are zero, so the last point is exactly p3 and the next
        // segment joins without a gap.
        out.push_back(p0 * (v * v * v) + p1 * (3 * v * v * u) + p2 * (3 * v * u * u) + p3 * (u * u * u));
    }
}

} // namespace

void Surface::addNode(PointF p, uint8_t type) { path_.push_back({p, type}); }

// Appends to path_ rather than replacing it. With closeAll every figure of more than one node gets
// the close flag, as glyph outlines and widened strokes need.
void Surface::addQPath(const QPainterPath& qp, bool closeAll) {
    // Ends the figure that began at figureStart_. It runs at each MoveTo and once more after the
    // loop, because the last figure has no MoveTo behind it. A lone start point is left alone.
    auto endFigure = [&] {
        if (!closeAll || figureStart_ < 0 || static_cast<std::size_t>(figureStart_) + 1 >= path_.size())
            return;
        // A closed figure does not repeat its start point.
        const PointF start = path_[static_cast<std::size_t>(figureStart_)].p;
        // The outline (0,0) (10,0) (10,10) (0,0) keeps three nodes, with the flag on (10,10). Only
        // a LineTo may be dropped: a curve's end point belongs to its group of three.
        if (path_.size() - static_cast<std::size_t>(figureStart_) > 2 && path_.back().type == pathPoint::LineTo &&
            std::abs(path_.back().p.x - start.x) < 1e-9 && std::abs(path_.back().p.y - start.y) < 1e-9)
            path_.pop_back();
        path_.back().type |= pathPoint::CloseFigure;
    };
    for (int i = 0; i < qp.elementCount(); ++i) {
        const QPainterPath::Element e = qp.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            endFigure();
            figureStart_ = static_cast<std::ptrdiff_t>(path_.size());
            addNode({e.x, e.y}, pathPoint::MoveTo);
            break;
        case QPainterPath::LineToElement: addNode({e.x, e.y}, pathPoint::LineTo); break;
        // A Qt curve is one CurveTo element and two data elements. Each becomes a BezierTo node,
        // so a curve is three nodes in a row: two control points and the end point.
        default: addNode({e.x, e.y}, pathPoint::BezierTo); break;
        }
    }
    endFigure();
    figureStart_ = -1;
}

// The points stay untransformed, and the fill rule is the one set at the time of this call, not
// when the path was begun.
QPainterPath Surface::toQPath() const {
    QPainterPath qp;
    qp.setFillRule(state_.fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const PathNode& n = path_[i];
        // The close flag is a bit on top of the node's kind and must be masked off before
        // comparing.
        const uint8_t kind = n.type & ~pathPoint::CloseFigure;
        if (kind == pathPoint::MoveTo) {
            qp.moveTo(n.p.x, n.p.y);
        } else if (kind == pathPoint::BezierTo && i + 2 < path_.size()) {
            qp.cubicTo(n.p.x, n.p.y, path_[i + 1].p.x, path_[i + 1].p.y, path_[i + 2].p.x, path_[i + 2].p.y);
            // Moves to the end point of the curve, as the test below must look for the close flag
            // on that node.
            i += 2;
        } else {
            qp.lineTo(n.p.x, n.p.y);
        }
        if (path_[i].type & pathPoint::CloseFigure)
            qp.closeSubpath();
    }
    return qp;
}

// Starts a path and drops any earlier one. Nodes collect while pathOpen_ is set; endPath then sets
// pathDone_, which the methods that use or reshape the path demand.
void Surface::beginPath() {
    path_.clear();
    pathOpen_ = true;
    pathDone_ = false;
    figureStart_ = -1;
}

void Surface::endPath() {
    if (!pathOpen_)
        return;
    pathOpen_ = false;
    pathDone_ = true;
    figureStart_ = -1;
}

// Besides dropping a path on request, this is how the fill, stroke and clip methods use theirs up.
void Surface::abortPath() {
    path_.clear();
    pathOpen_ = pathDone_ = false;
    figureStart_ = -1;
}

// Puts the flag on the last node instead of adding a line back, and returns the current position
// to the figure's start. Clearing figureStart_ makes a second call do nothing.
void Surface::closeFigure() {
    if (!pathOpen_ || figureStart_ < 0 || path_.size() <= static_cast<std::size_t>(figureStart_) + 1)
        return;
    path_.back().type |= pathPoint::CloseFigure;
    state_.position = path_[static_cast<std::size_t>(figureStart_)].p;
    figureStart_ = -1;
}

bool Surface::fillPath() {
    if (!pathDone_)
        return false;
    if (!skipDrawing() && painter_.isActive())
        painter_.fillPath(toQPath(), painter_.brush());
    // The path is used up and the answer is true even when nothing was painted; false means only
    // that no finished path was there.
    abortPath();
    return true;
}

bool Surface::strokePath() {
    if (!pathDone_)
        return false;
    if (!skipDrawing() && painter_.isActive())
        maler().strokePath(toQPath(), painter_.pen());
    abortPath();
    return true;
}

bool Surface::strokeAndFillPath() {
    if (!pathDone_)
        return false;
    if (!skipDrawing() && painter_.isActive())
        maler().drawPath(toQPath());
    abortPath();
    return true;
}

// Replaces each curve by lines in place. The path stays finished, so it can still be filled,
// stroked or selected afterwards.
bool Surface::flattenPath() {
    if (!pathDone_)
        return false;
    std::vector<PathNode> flat;
    flat.reserve(path_.size());
    std::vector<QPointF> pts;
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const PathNode& n = path_[i];
        // A curve needs a node before it as its start and two nodes after it; otherwise the node
        // is copied unchanged.
        if ((n.type & ~pathPoint::CloseFigure) != pathPoint::BezierTo || i + 2 >= path_.size() || flat.empty()) {
            flat.push_back(n);
            continue;
        }
        const QPointF p0(flat.back().p.x, flat.back().p.y);
        pts.clear();
        flattenCubic(p0, QPointF(n.p.x, n.p.y), QPointF(path_[i + 1].p.x, path_[i + 1].p.y),
                     QPointF(path_[i + 2].p.x, path_[i + 2].p.y), state_.transform, pts);
        for (const QPointF& q : pts)
            flat.push_back({{q.x(), q.y()}, pathPoint::LineTo});
        // The close flag moves from the curve's end point to the last line made from it.
        flat.back().type |= (path_[i + 2].type & pathPoint::CloseFigure);
        i += 2;
    }
    path_ = std::move(flat);
    return true;
}

bool Surface::widenPath() {
    if (!pathDone_)
        return false;
    QPainterPathStroker stroker;
    const Pen& p = state_.pen;
    // The pen's width counts only for a geometric pen: width 5 gives 5 there, but 1 for any other
    // pen.
    stroker.setWidth(p.geometric && p.width > 1 ? p.width : 1.0);
    stroker.setCapStyle(p.geometric ? capStyle(p.cap) : Qt::FlatCap);
    stroker.setJoinStyle(joinStyle(p.join));
    stroker.setMiterLimit(10.0);
    const QPainterPath wide = stroker.createStroke(toQPath());
    // The stroker has already read the old nodes through toQPath, so they can go now.
    path_.clear();
    addQPath(wide, true);
    return true;
}

// Rounds to whole coordinates for the caller only; path_ keeps its fractions. Point i and type i
// belong together.
PathData Surface::path() const {
    PathData d;
    d.points.reserve(path_.size());
    d.types.reserve(path_.size());
    for (const PathNode& n : path_) {
        d.points.push_back({roundToInt(n.p.x), roundToInt(n.p.y)});
        d.types.push_back(n.type);
    }
    return d;
}

bool Surface::selectClipPath(RegionOp op) {
    if (!pathDone_)
        return false;
    // The path is mapped to device pixels first, because rasterise tests pixel centres. This must
    // come before abortPath clears the nodes.
    const QRegion area = rasterise(state_.transform.map(toQPath()), deviceRect());
    abortPath();
    combineClipRegion(Region(area), op);
    return true;
}

// ---------------------------------------------------------------- text

void Surface::updateFont() {
    // Drawing and measuring use the stored qfont, so this has to run after a change to the font or
    // to charExtra.
    const Font& f = state_.font;
    QFont q;
    if (!f.face.empty())
        q.setFamily(QString::fromUtf16(f.face.data(), static_cast<qsizetype>(f.face.size())));
    q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight <= 0 ? 400 : f.weight, 1, 1000)));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    if (!f.antialiased)
        q.setStyleStrategy(QFont::NoAntialias);
    // A negative height is the em size itself: -16 gives 16 pixels. The minimum of 1 is there
    // because Qt refuses a pixel size of zero.
    if (f.height < 0) {
        q.setPixelSize(std::max(1, -f.height));
    } else if (f.height > 0) {
        // A cell height: scale the em so that ascent + descent come to it.
        q.setPixelSize(100);
        const QFontMetricsF fm(q);
        const double cell = fm.ascent() + fm.descent();
        // If ascent and descent come to 120 at 100 pixels, a height of 24 gives 24 * 100 / 120 =
        // 20 pixels.
        q.setPixelSize(std::max(1, roundToInt(f.height * 100.0 / (cell > 0 ? cell : 100.0))));
    } else {
        q.setPixelSize(16);
    }
    if (f.width > 0) {
        // Measured after the size is set, since the natural width depends on it. A width of 12
        // against a natural 8 gives a stretch of 150 percent.
        const QFontMetricsF fm(q);
        const double natural = fm.averageCharWidth();
        if (natural > 0)
            q.setStretch(std::clamp(roundToInt(f.width * 100.0 / natural), 1, 4000));
    }
    if (state_.charExtra != 0)
        q.setLetterSpacing(QFont::AbsoluteSpacing, state_.charExtra);
    state_.qfont = q;
}

void Surface::textOut(Point p, std::u16string_view text) {
    if (text.empty())
        return;
    const QString qs = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF fm(state_.qfont, device_);
    const double w = fm.horizontalAdvance(qs);
    const double asc = fm.ascent();
    const double desc = fm.descent();
    double dx = 0;
    // Qt draws from the left end of the baseline, so dx and dy lead from the reference point to
    // there. A text 40 wide moves by -20 when centred and by -40 when right aligned.
    switch (state_.textAlign & textAlign::HorizontalMask) {
    case textAlign::Center: dx = -w / 2; break;
    case textAlign::Right: dx = -w; break;
    default: break;
    }
    // y grows downwards: the baseline lies asc below a top reference point and desc above a bottom
    // one.
    double dy = asc; // top
    switch (state_.textAlign & textAlign::VerticalMask) {
    case textAlign::Baseline: dy = 0; break;
    case textAlign::Bottom: dy = -desc; break;
    default: break;
    }
    QTransform local;
    local.translate(p.x, p.y);
    // The angle is in tenths of a degree, anticlockwise, while Qt turns clockwise with y down: 900
    // makes the text run upwards. The text turns about p, as the offsets are applied inside this
    // transform.
    local.rotate(-state_.font.escapement / 10.0);
    // While a path is open the glyph outlines join it and nothing is painted, not even the
    // background.
    if (pathOpen_) {
        QPainterPath glyphs;
        glyphs.addText(QPointF(dx, dy), state_.qfont, qs);
        addQPath(local.map(glyphs), true);
        return;
    }
    if (!painter_.isActive() || (state_.font.antialiased && nonSourceOver()))
        return;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setTransform(local, true);
    // Painted before the glyphs, which it would otherwise cover, and in the turned frame, so the
    // box follows the text.
    if (state_.bkMode == BkMode::Opaque)
        painter_.fillRect(QRectF(dx, dy - asc, w, asc + desc), qColor(state_.bkColor));
    painter_.setPen(qColor(state_.textColor));
    painter_.setFont(state_.qfont);
    painter_.drawText(QPointF(dx, dy), qs);
    painter_.restore();
}

Size Surface::textExtent(std::u16string_view text) const {
    const QFontMetricsF fm(state_.qfont, device_);
    const QString qs = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    return {roundToInt(fm.horizontalAdvance(qs)), roundToInt(fm.ascent()) + roundToInt(fm.descent())};
}

TextMetrics Surface::textMetrics() const {
    const QFontMetricsF fm(state_.qfont, device_);
    TextMetrics m;
    m.ascent = roundToInt(fm.ascent());
    m.descent = roundToInt(fm.descent());
    m.height = m.ascent + m.descent;
    // The part of the cell beyond the em: ascent 18 and descent 5 with a 20 pixel font leave 3.
    m.internalLeading = std::max(0, m.height - state_.qfont.pixelSize());
    m.externalLeading = std::max(0, roundToInt(fm.leading()));
    m.averageCharWidth = roundToInt(fm.averageCharWidth());
    m.maxCharWidth = roundToInt(fm.maxWidth());
    return m;
}

std::optional<AbcWidth> Surface::charAbcWidth(char16_t ch) const {
    const QFontMetricsF fm(state_.qfont, device_);
    const QChar c(ch);
    if (!fm.inFont(c))
        return std::nullopt;
    AbcWidth abc;
    abc.a = roundToInt(fm.leftBearing(c));
    abc.c = roundToInt(fm.rightBearing(c));
    // The middle part is what remains, so a + b + c equals the rounded advance: with a = 1, c = -1
    // and an advance of 8, b is 8.
    abc.b = roundToInt(fm.horizontalAdvance(c)) - abc.a - abc.c;
    return abc;
}

// Each character is rounded alone, so sums can differ from textExtent: two advances of 6.4 give 12
// here but 13 there.
int32_t Surface::charWidth(char16_t ch) const {
    const QFontMetricsF fm(state_.qfont, device_);
    return roundToInt(fm.horizontalAdvance(QChar(ch)));
}

} // namespace plat::qt
