#pragma once
// Value types of the drawing surface (Surface.h): colours, points and
// rectangles, pens, brushes, fonts and the mode enumerations. The numeric
// values of the enumerations are the classic ones, so a number stored in a
// setting or written in a table converts with a static_cast.
//
//   classic            here
//   -----------------  -------------------------------------------------------
//   COLORREF, RGB()    ColorRef (0x00BBGGRR), rgb(r, g, b), redOf/greenOf/blueOf
//   POINT, RECT        Point, Rect (right and bottom exclusive)
//   XFORM              Xform (same six numbers)
//   CreatePen          Pen::simple(style, width, colour)
//   ExtCreatePen       Pen::fromStyleBits(PS_ bits, width, brush, dashes)
//   LOGBRUSH, BS_/HS_  Brush, BrushStyle, Hatch; stock brushes Brush::stock(n)
//   LOGFONTW           Font
//   R2_...             Rop2
//   ALTERNATE/WINDING  FillMode
//   TRANSPARENT/OPAQUE BkMode
//   RGN_AND ...        RegionOp
//   MWT_...            XformOp
//   SRCCOPY ...        BlitRop
//   COLORONCOLOR/HALFTONE  StretchMode
//   TA_...             textAlign:: flags
//   PT_MOVETO ...      pathPoint:: types
#include <cstdint>
#include <string>
#include <vector>

#include "platform_qt_export.h"

namespace plat::qt {

using ColorRef = uint32_t;
inline constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;
constexpr ColorRef rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr uint8_t redOf(ColorRef c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t greenOf(ColorRef c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t blueOf(ColorRef c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct PointF {
    double x = 0;
    double y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};
struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct RectF {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy
struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    friend bool operator==(const Xform&, const Xform&) = default;
};

enum class PenStyle : uint32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6, User = 7 };
enum class LineCap : uint32_t { Round = 0x000, Square = 0x100, Flat = 0x200 };
enum class LineJoin : uint32_t { Round = 0x0000, Bevel = 0x1000, Miter = 0x2000 };
inline constexpr uint32_t kGeometricPenBit = 0x00010000;

enum class BrushStyle : uint32_t { Solid = 0, Null = 1, Hatched = 2 };
enum class Hatch : int32_t { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3, Cross = 4, DiagonalCross = 5 };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = 0;
    Hatch hatch = Hatch::Horizontal;
    static Brush solid(ColorRef c) { return {BrushStyle::Solid, c, Hatch::Horizontal}; }
    static Brush hatched(Hatch h, ColorRef c) { return {BrushStyle::Hatched, c, h}; }
    static Brush none() { return {BrushStyle::Null, 0, Hatch::Horizontal}; }
    // Stock brushes by number: 0 white, 1 light grey, 2 grey, 3 dark grey,
    // 4 black, 5 none; other numbers give grey.
    PLATFORM_QT_EXPORT static Brush stock(int number);
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Pen {
    PenStyle style = PenStyle::Solid;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    // A cosmetic pen is one pixel wide whatever its width and transform; a
    // geometric pen is width logical units wide (0 still draws one pixel).
    bool geometric = false;
    uint32_t width = 0;
    Brush brush;
    // PenStyle::User: dash and gap lengths in turn, in logical units.
    std::vector<double> dashes;

    // CreatePen: a width above 1 makes a geometric pen with round ends.
    PLATFORM_QT_EXPORT static Pen simple(PenStyle style, uint32_t width, ColorRef color);
    // ExtCreatePen: bits = style | cap | join | geometric bit.
    PLATFORM_QT_EXPORT static Pen fromStyleBits(uint32_t bits, uint32_t width, const Brush& brush,
                                                std::vector<double> dashes = {});
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A font as LOGFONTW describes it, in logical units (pixels unless a
// transform scales them).
struct Font {
    std::u16string face;
    // < 0: character height (em); > 0: cell height (ascent + descent); 0: default.
    int32_t height = 0;
    // Average character width; 0 keeps the face's proportions.
    int32_t width = 0;
    // Angle of the baseline in tenths of a degree, counter-clockwise.
    int32_t escapement = 0;
    int32_t weight = 400; // 100 ... 900, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool antialiased = true;
    friend bool operator==(const Font&, const Font&) = default;
};

// SetROP2 codes (see Surface.h for how each is drawn).
enum class Rop2 : int32_t {
    Black = 1, NotMergePen = 2, MaskNotPen = 3, NotCopyPen = 4, MaskPenNot = 5, Not = 6, XorPen = 7, NotMaskPen = 8,
    MaskPen = 9, NotXorPen = 10, Nop = 11, MergeNotPen = 12, CopyPen = 13, MergePenNot = 14, MergePen = 15, White = 16
};
enum class FillMode : int32_t { Alternate = 1, Winding = 2 };
enum class BkMode : int32_t { Transparent = 1, Opaque = 2 };
enum class RegionOp : int32_t { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
enum class XformOp : int32_t { Identity = 1, LeftMultiply = 2, RightMultiply = 3 };
enum class StretchMode : int32_t { Nearest = 3, Smooth = 4 };

// Ternary raster operations of the block transfers that are supported.
enum class BlitRop : uint32_t {
    SrcCopy = 0x00CC0020,
    SrcPaint = 0x00EE0086,  // S | D
    SrcAnd = 0x008800C6,    // S & D
    SrcInvert = 0x00660046, // S ^ D
    NotSrcCopy = 0x00330008,
    DstInvert = 0x00550009,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
    PatCopy = 0x00F00021,
    PatInvert = 0x005A0049 // P ^ D
};

namespace textAlign {
inline constexpr uint32_t Left = 0, Right = 2, Center = 6, HorizontalMask = 6;
inline constexpr uint32_t Top = 0, Bottom = 8, Baseline = 24, VerticalMask = 24;
} // namespace textAlign

namespace pathPoint {
inline constexpr uint8_t CloseFigure = 0x01, LineTo = 0x02, BezierTo = 0x04, MoveTo = 0x06;
} // namespace pathPoint

struct TextMetrics {
    int32_t height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int32_t averageCharWidth = 0, maxCharWidth = 0;
};
// Black-box width b between the bearings a (before) and c (after).
struct AbcWidth {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

// What GetDeviceCaps reports, in device pixels and millimetres. For a printer
// width and height are the printable area and the physical values the sheet.
struct DeviceCaps {
    int32_t dpiX = 96, dpiY = 96;
    int32_t width = 0, height = 0;       // HORZRES, VERTRES
    int32_t widthMm = 0, heightMm = 0;   // HORZSIZE, VERTSIZE
    int32_t physicalWidth = 0, physicalHeight = 0;
    int32_t physicalOffsetX = 0, physicalOffsetY = 0;
    bool rasterOps = true; // false: Rop2 and BlitRop are approximated (see Surface.h)
};

} // namespace plat::qt
