/*
 * Turns the surface's own colours, hatches, line caps, line joins and raster operations into the
 * values Qt's painter, pen and brush take, with two small helpers for rounding and for widening
 * points to floating point. The functions keep no state and can be called in any order. Each enum
 * switch ends in a default, so a value without its own case still gives a usable style or mode.
 */
#pragma once
// Internal: conversions shared by the surface's source files.
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <cmath>
#include <span>
#include <vector>

#include "DrawTypes.h"

namespace plat::qt::detail {

// Opaque: QColor takes alpha 255 when none is given.
inline QColor qColor(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The value must fit in 32 bits.
inline int32_t roundToInt(double v) { return static_cast<int32_t>(std::lround(v)); }

// Lets whole-number points use the floating-point drawing code; the conversion is exact, and no
// points give an empty list.
inline std::vector<PointF> toPointsF(std::span<const Point> pts) {
    std::vector<PointF> out;
    out.reserve(pts.size());
    for (const Point& p : pts)
        out.push_back({double(p.x), double(p.y)});
    return out;
}

inline Qt::BrushStyle hatchStyle(Hatch h) {
    switch (h) {
    case Hatch::Vertical: return Qt::VerPattern;
    case Hatch::ForwardDiagonal: return Qt::FDiagPattern;
    case Hatch::BackwardDiagonal: return Qt::BDiagPattern;
    case Hatch::Cross: return Qt::CrossPattern;
    case Hatch::DiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
    }
}

inline Qt::PenCapStyle capStyle(LineCap c) {
    switch (c) {
    case LineCap::Square: return Qt::SquareCap;
    case LineCap::Flat: return Qt::FlatCap;
    default: return Qt::RoundCap;
    }
}

inline Qt::PenJoinStyle joinStyle(LineJoin j) {
    switch (j) {
    case LineJoin::Bevel: return Qt::BevelJoin;
    case LineJoin::Miter: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
    }
}

// Nop maps to a mode that keeps the destination, and CopyPen falls to the default, source-over.
// The raster modes combine with existing pixels, so they suit only devices that allow it.
inline QPainter::CompositionMode rop2Mode(Rop2 r) {
    switch (r) {
    case Rop2::Black: return QPainter::RasterOp_ClearDestination;
    case Rop2::NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case Rop2::MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case Rop2::NotCopyPen: return QPainter::RasterOp_NotSource;
    case Rop2::MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case Rop2::Not: return QPainter::RasterOp_NotDestination;
    case Rop2::XorPen: return QPainter::RasterOp_SourceXorDestination;
    case Rop2::NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case Rop2::MaskPen: return QPainter::RasterOp_SourceAndDestination;
    case Rop2::NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case Rop2::Nop: return QPainter::CompositionMode_Destination;
    case Rop2::MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case Rop2::MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case Rop2::MergePen: return QPainter::RasterOp_SourceOrDestination;
    case Rop2::White: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace plat::qt::detail
