#pragma once
// A drawing surface in the manner of a device context: a current pen, brush
// and font, a current position, an open path, a clip region in device pixels
// and a world transform, over a QPainter on an ImageBuffer (a memory picture,
// a window's picture) or on another paint device (a printer page).
//
// Coordinates are logical units, mapped to device pixels by the world
// transform (identity at start). Lines and fills are aliased, as the classic
// device context draws; text is antialiased unless the font says otherwise.
// A surface is not locked: one thread draws on it at a time.
//
//   classic                           here
//   --------------------------------  -----------------------------------------
//   SelectObject(pen/brush/font)      selectPen / selectBrush / selectFont
//   SetTextColor, SetBkColor          setTextColor, setBkColor
//   SetBkMode, SetTextAlign           setBkMode, setTextAlign (textAlign::)
//   SetROP2, SetPolyFillMode          setRop2, setFillMode
//   SetStretchBltMode                 setStretchMode
//   SetTextCharacterExtra             setTextCharacterExtra
//   SaveDC, RestoreDC(-1)             saveState, restoreState
//   MoveToEx, LineTo, GetCurrentPos.  moveTo, lineTo, currentPosition
//   Polyline, PolylineTo              polyline, polylineTo
//   PolyBezier, PolyBezierTo          polyBezier, polyBezierTo
//   Arc (counter-clockwise)           arc
//   Rectangle, RoundRect, Ellipse     rectangle, roundRect, ellipse
//   Polygon, PolyPolygon              polygon, polyPolygon
//   FillRect, FillRgn, PatBlt         fillRect, fillRegion, patBlt
//   SetPixelV, GetPixel               setPixel, getPixel
//   TextOutW                          textOut
//   GetTextExtentPoint32W             textExtent
//   GetTextMetricsW, GetOutlineText.  textMetrics
//   GetCharABCWidthsW, GetCharWidth32 charAbcWidth, charWidth
//   BeginPath, EndPath, AbortPath     beginPath, endPath, abortPath
//   CloseFigure                       closeFigure
//   FillPath, StrokePath, StrokeAnd.  fillPath, strokePath, strokeAndFillPath
//   FlattenPath, WidenPath, GetPath   flattenPath, widenPath, path
//   SelectClipPath(mode)              selectClipPath
//   SelectClipRgn(rgn / NULL)         selectClipRegion(&rgn) / selectClipRegion(nullptr)
//   ExtSelectClipRgn(rgn, mode)       combineClipRegion
//   GetClipRgn, GetClipBox            clipRegion, clipBox
//   IntersectClipRect, ExcludeClip.   intersectClipRect, excludeClipRect
//   SetWorldTransform                 setWorldTransform
//   ModifyWorldTransform              modifyWorldTransform
//   LPtoDP, DPtoLP                    toDevice, toLogical
//   BitBlt, StretchBlt                bitBlt, stretchBlt (source is an ImageBuffer)
//   TransparentBlt, AlphaBlend        transparentBlt, alphaBlend
//   ID2D1RenderTarget::DrawBitmap     drawImage
//   GetDeviceCaps                     deviceCaps
//
// Raster operations (setRop2) on an ImageBuffer, P the pen or brush colour
// and D the picture, each drawn with QPainter's raster-op composition mode of
// the same meaning on the colour bits (the picture's alpha stays as it was):
//   Black        0        RasterOp_ClearDestination
//   NotMergePen  ~(P|D)   RasterOp_NotSourceAndNotDestination
//   MaskNotPen   ~P&D     RasterOp_NotSourceAndDestination
//   NotCopyPen   ~P       RasterOp_NotSource
//   MaskPenNot   P&~D     RasterOp_SourceAndNotDestination
//   Not          ~D       RasterOp_NotDestination
//   XorPen       P^D      RasterOp_SourceXorDestination
//   NotMaskPen   ~(P&D)   RasterOp_NotSourceOrNotDestination
//   MaskPen      P&D      RasterOp_SourceAndDestination
//   NotXorPen    ~(P^D)   RasterOp_NotSourceXorDestination
//   Nop          D        nothing is drawn (positions and paths still move)
//   MergeNotPen  ~P|D     RasterOp_NotSourceOrDestination
//   CopyPen      P        SourceOver (plain drawing)
//   MergePenNot  P|~D     RasterOp_SourceOrNotDestination
//   MergePen     P|D      RasterOp_SourceOrDestination
//   White        1        RasterOp_SetDestination
// Text, FillRect, FillRgn and SetPixel never use the raster operation (as
// before). Other paint devices (printers, PDF, recordings) cannot combine
// with what is already drawn (deviceCaps().rasterOps is false): Black, White
// and NotCopyPen draw black, white and ~P, Not draws nothing, and every other
// mode draws as CopyPen, so that a rubber band still shows.
// Block transfers: SrcCopy copies all 32 bits; SrcPaint, SrcAnd, SrcInvert
// and NotSrcCopy combine pixel by pixel where the transformed source covers
// the picture inside the clip (QPainter's raster ops do not combine whole
// pictures reliably); DstInvert and PatInvert use the raster-op modes;
// Blackness, Whiteness and PatCopy fill. On other devices only SrcCopy,
// NotSrcCopy and the fills work; the rest report failure.
#include <QtGui/QPainter>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DrawTypes.h"
#include "ImageBuffer.h"
#include "Region.h"
#include "platform_qt_export.h"

class QPaintDevice;

namespace plat::qt {

// The points and types (pathPoint::) of a path, in logical units.
struct PathData {
    std::vector<Point> points;
    std::vector<uint8_t> types;
};

constexpr Rect rectXywh(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }

class PLATFORM_QT_EXPORT Surface {
public:
    explicit Surface(ImageBuffer& target);
    // Any paint device (a QPrinter page, a QPicture ...); the device must outlive the surface.
    explicit Surface(QPaintDevice& device);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool isActive() const;
    // Whether everything drawn so far went over what lay below (source over,
    // no raster operation, no read-back): a picture drawn so onto a
    // transparent ground, wherever its pixels are opaque, lies over another
    // picture as if it had been drawn on it.
    bool onlySourceOver() const { return onlySourceOver_; }
    // From now on the surface stops drawing (its painter ends) at the first
    // operation that would not draw so: a raster operation, a read-back,
    // smoothed text or a picture laid with less than full opacity.
    void stopAtNonSourceOver() { stopAtNonSourceOver_ = true; }
    // The picture drawn on, or null for other devices.
    ImageBuffer* buffer() { return buffer_; }
    DeviceCaps deviceCaps() const;
    // For drawing with Qt directly: keep the painter's state as it was found
    // (QPainter::save / restore).
    QPainter& painter() { return maler(); }

    // --- state ---
    Pen selectPen(const Pen& pen);      // returns the previous pen
    void usePen(const Pen& pen);        // the same without it
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    const Pen& pen() const { return state_.pen; }
    const Brush& brush() const { return state_.brush; }
    const Font& font() const { return state_.font; }
    ColorRef setTextColor(ColorRef c);  // each returns the previous value
    ColorRef setBkColor(ColorRef c);
    BkMode setBkMode(BkMode m);
    uint32_t setTextAlign(uint32_t flags);
    Rop2 setRop2(Rop2 r);
    FillMode setFillMode(FillMode m);
    StretchMode setStretchMode(StretchMode m);
    int32_t setTextCharacterExtra(int32_t extra);
    ColorRef textColor() const { return state_.textColor; }
    ColorRef bkColor() const { return state_.bkColor; }
    BkMode bkMode() const { return state_.bkMode; }
    uint32_t textAlign() const { return state_.textAlign; }
    Rop2 rop2() const { return state_.rop2; }
    FillMode fillMode() const { return state_.fillMode; }
    // Saves pen, brush, font, colours, modes, clip, transform and position.
    void saveState();
    bool restoreState();

    // --- lines ---
    Point moveTo(Point p); // returns the previous position
    void moveTo(PointF p);
    void lineTo(Point p);  // the end point itself is not drawn
    void lineTo(PointF p);
    Point currentPosition() const;
    void polyline(std::span<const Point> pts);
    void polyline(std::span<const PointF> pts);
    // Whether a polyline of points all at the whole pixel p draws nothing
    // now (what polyline does with one, not drawing it, is the same).
    bool polylineInOnePixelDrawsNothing(PointF p) const;
    // Whether polylines leave out the points that repeat the one before
    // where that draws the same pixels (on by default; the tests compare
    // against the lines drawn whole).
    static void setMergeRepeatedPoints(bool on);
    // Whether short thin lines of a shape drawn before set its pixels again
    // rather than being drawn anew (on by default; the tests compare).
    static void setKnownShapes(bool on);
    void polylineTo(std::span<const Point> pts);
    void polyBezier(std::span<const Point> pts);   // 1 + 3n points
    void polyBezierTo(std::span<const Point> pts); // 3n points from the current position
    // Counter-clockwise along the ellipse in box from the ray towards start to
    // the ray towards end (the whole ellipse when they agree).
    void arc(const Rect& box, Point start, Point end);

    // --- figures: outline with the pen, inside with the brush ---
    void rectangle(const Rect& r);
    void roundRect(const Rect& r, int32_t cornerWidth, int32_t cornerHeight);
    void ellipse(const Rect& box);
    void polygon(std::span<const Point> pts);
    void polygon(std::span<const PointF> pts);
    void polyPolygon(std::span<const Point> pts, std::span<const int32_t> counts);
    void fillRect(const Rect& r, const Brush& brush); // the brush only, right and bottom excluded
    void fillRegion(const Region& region, const Brush& brush); // device pixels
    bool patBlt(const Rect& r, BlitRop rop); // PatCopy, PatInvert, DstInvert, Blackness, Whiteness
    void setPixel(Point p, ColorRef c);
    ColorRef getPixel(Point p) const; // kInvalidColor outside the clip or picture, or on other devices

    // --- text ---
    void textOut(Point p, std::u16string_view text);
    Size textExtent(std::u16string_view text) const;
    TextMetrics textMetrics() const;
    std::optional<AbcWidth> charAbcWidth(char16_t ch) const;
    int32_t charWidth(char16_t ch) const;

    // --- paths ---
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    bool inPath() const { return pathOpen_; }
    bool fillPath();
    bool strokePath();
    bool strokeAndFillPath();
    bool flattenPath();
    bool widenPath(); // the outline of the path stroked with the current pen
    PathData path() const;
    bool selectClipPath(RegionOp op);

    // --- clip (device pixels; unaffected by the world transform) ---
    void selectClipRegion(const Region* region); // null: no clip
    void combineClipRegion(const Region& region, RegionOp op);
    std::optional<Region> clipRegion() const;    // nothing when there is no clip
    Rect clipBox() const;                        // logical units
    void intersectClipRect(const Rect& r);       // logical units
    void excludeClipRect(const Rect& r);
    bool isVisible(Point p) const;

    // --- transforms ---
    void setWorldTransform(const Xform& x);
    // LeftMultiply applies x before the transform in force, RightMultiply after it.
    void modifyWorldTransform(const Xform& x, XformOp op);
    Xform worldTransform() const;
    PointF toDevice(PointF p) const;
    PointF toLogical(PointF p) const;
    Point toDevice(Point p) const;
    Point toLogical(Point p) const;

    // --- pictures (the source rectangle in source pixels) ---
    bool bitBlt(const Rect& dst, const ImageBuffer& src, Point srcPos, BlitRop rop = BlitRop::SrcCopy);
    // A negative width or height in dst mirrors the picture.
    bool stretchBlt(const Rect& dst, const ImageBuffer& src, const Rect& srcRect, BlitRop rop = BlitRop::SrcCopy);
    bool transparentBlt(const Rect& dst, const ImageBuffer& src, const Rect& srcRect, ColorRef transparent);
    // perPixelAlpha: the source is premultiplied and its alpha counts; else
    // the source is opaque and only constantAlpha blends.
    bool alphaBlend(const Rect& dst, const ImageBuffer& src, const Rect& srcRect, uint8_t constantAlpha,
                    bool perPixelAlpha);
    bool drawImage(const RectF& dst, const ImageBuffer& src, const RectF& srcRect, double opacity = 1.0,
                   StretchMode mode = StretchMode::Smooth);
    // A copy of a rectangle of the picture (device pixels); empty on other devices.
    ImageBuffer copyOut(const Rect& r) const;

private:
    struct PathNode {
        PointF p;
        uint8_t type;
    };
    struct State {
        Pen pen;
        Brush brush = Brush::solid(0xFFFFFF);
        Font font;
        ColorRef textColor = 0;
        ColorRef bkColor = 0xFFFFFF;
        BkMode bkMode = BkMode::Opaque;
        uint32_t textAlign = 0;
        Rop2 rop2 = Rop2::CopyPen;
        FillMode fillMode = FillMode::Alternate;
        StretchMode stretchMode = StretchMode::Nearest;
        int32_t charExtra = 0;
        std::optional<QRegion> clip;
        QTransform transform;
        PointF position;
        QFont qfont; // font and character extra as Qt draws them
    };

    // What the painter was last given for the pen and the brush: drawing
    // sets the same pen for every group, and a QPen is costly to build.
    struct Satt {
        Pen pen;
        Brush brush;
        Rop2 rop2 = Rop2::CopyPen;
        BkMode bkMode = BkMode::Opaque;
    };

    void init();
    void updateFont();
    void applyPen();
    void applyBrush();
    void applyRop();
    void applyClip();
    void applyTransform();
    bool skipDrawing() const;
    bool mergesRepeatedPoints() const;
    QColor ropColor(ColorRef c) const;
    QFont qFont() const;
    QRect deviceRect() const;
    void addNode(PointF p, uint8_t type);
    void addQPath(const QPainterPath& qp, bool closeAll);
    QPainterPath toQPath() const;
    void drawLine(PointF from, PointF to);
    void drawFigure(const QPainterPath& fig);
    void drawBlit(const QRectF& dst, const QImage& img, const QRectF& src, QPainter::CompositionMode mode,
                  double opacity, bool smooth);
    std::optional<QPainter::CompositionMode> blitMode(BlitRop rop) const;

    // Mutable: a read-back ends it when the surface stops at one.
    mutable QPainter painter_;
    ImageBuffer* buffer_ = nullptr;
    QPaintDevice* device_ = nullptr;
    // The picture drawn on, whether given as a buffer or as a device.
    QImage* bildet_ = nullptr;
    bool rasterOps_ = false;
    // The device's size in pixels, kept at the start.
    int32_t deviceWidth_ = 0, deviceHeight_ = 0;
    State state_;
    std::vector<State> saved_;
    mutable bool onlySourceOver_ = true;
    bool stopAtNonSourceOver_ = false;
    // Marks an operation that does not draw over what lies below; true
    // when it must not draw (the surface has stopped).
    bool nonSourceOver() const;
    std::optional<Satt> sattBrush_;
    // The pixels a thin line of a few points close together draws, from
    // its first point, by the shape of the line (its points from the
    // first): the same wherever it lies inside the picture. Empty with
    // kjent false: drawn by the painter.
    struct Form {
        bool kjent = false;
        std::vector<std::pair<int8_t, int8_t>> piksler;
    };
    struct ByggetPenn {
        bool bygget = false;
        Pen pen;
        Rop2 rop2 = Rop2::CopyPen;
        QPen qpen;
        // A solid, opaque, flat-capped pen of at most a pixel whose pixels
        // depend on nothing but the line's shape: the shapes of its kind
        // (formgrupper_; none: -1).
        int formgruppe = -1;
        // Its colour as the shapes' pixels take it.
        QRgb farge = 0;
    };
    // The shapes known of pens alike but for their colour (the pen in
    // black), kept while the surface lives: pens of many rules in turn
    // share them.
    struct Formgruppe {
        QPen geometri;
        std::unordered_map<uint64_t, Form> former;
    };
    std::vector<Formgruppe> formgrupper_;
    bool tegnKjentForm();
    QPen byggPenn(const Pen& p) const;
    std::array<ByggetPenn, 4> byggedePenner_;
    size_t nestePenn_ = 0;
    // The built pen that is the surface's (none: -1). The painter is
    // given it when it next strokes (penVenter_): lines set by their
    // pixels, and pens changed again before anything is drawn, need it not.
    int aktivPenn_ = -1;
    mutable bool penVenter_ = false;
    // The painter, its pen given (for stroking, or for anything that may).
    QPainter& maler() const;
    // The pen the painter strokes with.
    const QPen& malersPenn() const;
    // Where a shape is drawn the first time.
    std::unique_ptr<QImage> formArk_;
    std::unique_ptr<QPainter> formMaler_;
    std::vector<QPointF> formPunkter_;
    std::vector<PathNode> path_;
    // The points of the polyline being drawn, kept between calls.
    std::vector<QPointF> linjepunkter_;
    bool pathOpen_ = false;
    bool pathDone_ = false;
    std::ptrdiff_t figureStart_ = -1;
};

} // namespace plat::qt
