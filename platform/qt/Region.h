#pragma once
// A clip region: a set of whole device pixels, combined as regions are.
//
//   classic                        here
//   -----------------------------  -------------------------------------
//   CreateRectRgn(l, t, r, b)      Region::rect({l, t, r, b})
//   CreatePolygonRgn(pts, n, mode) Region::polygon(pts, mode)
//   CombineRgn(d, a, b, op)        d = a; d.combine(b, op)
//   PtInRegion, GetRgnBox          contains, bounds
#include <QtGui/QRegion>

#include <span>

#include "DrawTypes.h"
#include "platform_qt_export.h"

namespace plat::qt {

class PLATFORM_QT_EXPORT Region {
public:
    Region() = default;
    explicit Region(const QRegion& r) : r_(r) {}
    static Region rect(const Rect& r);
    // The pixels whose centres lie inside the polygon under the fill rule.
    static Region polygon(std::span<const Point> points, FillMode mode);

    // This region becomes (this op other); Copy takes other.
    Region& combine(const Region& other, RegionOp op);
    bool isEmpty() const { return r_.isEmpty(); }
    Rect bounds() const;
    bool contains(Point p) const { return r_.contains(QPoint(p.x, p.y)); }
    void offset(int32_t dx, int32_t dy) { r_.translate(dx, dy); }
    const QRegion& qRegion() const { return r_; }
    friend bool operator==(const Region& a, const Region& b) { return a.r_ == b.r_; }

private:
    QRegion r_;
};

} // namespace plat::qt
