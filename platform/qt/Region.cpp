/*
 * Builds clip regions from rectangles and polygons, joins them by set operations and reports their
 * bounds, leaving the pixel sets to QRegion. An empty rectangle gives an empty region.
 */
#include "Region.h"

#include <QtGui/QPolygon>

namespace plat::qt {

Region Region::rect(const Rect& r) {
    if (r.isEmpty())
        return Region();
    return Region(QRegion(r.left, r.top, r.width(), r.height()));
}

Region Region::polygon(std::span<const Point> points, FillMode mode) {
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points)
        poly.append(QPoint(p.x, p.y));
    return Region(QRegion(poly, mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill));
}

Region& Region::combine(const Region& other, RegionOp op) {
    switch (op) {
    case RegionOp::And: r_ = r_.intersected(other.r_); break;
    case RegionOp::Or: r_ = r_.united(other.r_); break;
    case RegionOp::Xor: r_ = r_.xored(other.r_); break;
    case RegionOp::Diff: r_ = r_.subtracted(other.r_); break;
    case RegionOp::Copy: r_ = other.r_; break;
    }
    return *this;
}

Rect Region::bounds() const {
    const QRect b = r_.boundingRect();
    // An empty region gives a default Rect. Otherwise right and bottom are exclusive: ten columns
    // from x = 5 give left 5 and right 15.
    if (b.isEmpty())
        return {};
    return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

} // namespace plat::qt
