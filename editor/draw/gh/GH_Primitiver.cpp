// The engine's drawing operations: lines, arcs, figures, markers, point
// symbols, texts, paths and clipping, in terrain coordinates.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "GH_Intern.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "Surface.h"
#include "UT_Tall.h"
#include "cTegneflate.h"

using plat::qt::Brush;
using plat::qt::ColorRef;
using plat::qt::Point;
using plat::qt::PointF;
using plat::qt::Rect;

namespace {
Point normalisert(Point a, Point b, Point* hi) {
    *hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
    // Sorts each axis on its own: (8,2) and (3,9) give the low corner (3,2) and the high corner
    // (8,9), whichever corners the caller had.
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
} // namespace

// ---------------------------------------------------------------- lines

void GH_Tegner::GH_FlyttTil(double x, double y, bool roter) {
    Point p;
    // The conversion needs no surface and is done before the lock is taken. The line goes on from
    // the surface's current position, which GH_TegnTil then moves along.
    flate_->TerrengTilPunkt(x, y, &p, roter);
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->moveTo(p);
}

void GH_Tegner::GH_TegnTil(double x, double y, bool roter) {
    Point p;
    flate_->TerrengTilPunkt(x, y, &p, roter);
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->lineTo(p);
}

void GH_Tegner::GH_TegnStrek(double x1, double y1, double x2, double y2) {
    GH_FlyttTil(x1, y1);
    GH_TegnTil(x2, y2);
}

namespace {

// A line is clipped in double precision to a box this far round the window
// before its points become whole pixels: a vertex far outside (a point at
// the origin in a view at 1:1) neither overflows nor ends the drawing.
constexpr double kGhKlippMarg = 1048576.0;

// Liang-Barsky; false when nothing of the segment is inside.
bool ghKlippSegment(PointF& a, PointF& b, double minX, double minY, double maxX, double maxY) {
    // t0 and t1 bound the visible part of the segment. From (0,0) to (10,0) with the box from x 2
    // to 8, the left side gives t0 0.2 and the right side t1 0.8, so the ends become (2,0) and
    // (8,0).
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - minX, maxX - a.x, a.y - minY, maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs along this pair of sides, so it is either wholly outside this one or
        // not limited by it. Lying exactly on the side counts as inside.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const PointF s = a;
    // An end that is not cut keeps its exact value and is not worked out again: TegnLopene
    // compares the start before and after to see whether it was cut.
    if (t1 < 1.0)
        b = {s.x + t1 * dx, s.y + t1 * dy};
    if (t0 > 0.0)
        a = {s.x + t0 * dx, s.y + t0 * dy};
    return true;
}

// Meant for points already tested against or clipped to the box, where the values are small enough
// for RundInne.
inline PointF ghHelPiksel(PointF p) { return {gh::RundInne(p.x), gh::RundInne(p.y)}; }

} // namespace

void GH_Tegner::TegnLopene(int32_t n, const double* xs, const double* ys, bool lineTo) {
    std::lock_guard lock(Laas());
    // Holds the number of points in each call made to the surface. It is emptied before the
    // surface is tested, so that no counts from an earlier line remain.
    lopLengder_.clear();
    if (!dc_)
        return;
    const Visningstilstand* v = flate_->HentVisning();
    const double minX = v->pikselVindu[0] - kGhKlippMarg, minY = v->pikselVindu[1] - kGhKlippMarg;
    const double maxX = v->pikselVindu[0] + v->pikselVindu[2] + kGhKlippMarg;
    const double maxY = v->pikselVindu[1] + v->pikselVindu[3] + kGhKlippMarg;
    const auto piksel = [&](int32_t i) {
        PointF p{0.0, 0.0};
        flate_->TerrengTilPikselDobbel(xs[i], ys[i], &p.x, &p.y);
        return p;
    };
    // The pieces inside the box; the first may go on from the current
    // position when its start was not cut. Piece k is lopPunkter_ from
    // lopStart_[k] to the next start (or the end).
    std::vector<PointF>& pkt = lopPunkter_;
    std::vector<size_t>& start = lopStart_;
    start.clear();
    // True when the newest piece has been opened but has no points yet. It may be asked only when
    // start is not empty.
    const auto tomSiste = [&] { return start.back() == pkt.size(); };
    const auto iBoksen = [&](PointF p) { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; };
    // Tells whether the line's first point opens the first piece. If it was cut away, that piece
    // cannot be joined to the current position.
    bool forsteHel = true;
    // The usual line lies wholly inside the box: one piece of every point,
    // which is what the clipping below gives it. (The buffer only grows.)
    bool heltInne = n >= 2;
    if (heltInne) {
        if (pkt.size() < static_cast<size_t>(n))
            pkt.resize(static_cast<size_t>(n));
        PointF* p = pkt.data();
        flate_->TerrengTilPikselDobbel(n, xs, ys, p);
        // Tests and rounds in one pass and stops at the first point outside. The points rounded so
        // far are then thrown away, and the clipping below converts each anew.
        for (int32_t i = 0; i < n && heltInne; ++i) {
            heltInne = iBoksen(p[i]);
            if (heltInne)
                p[i] = ghHelPiksel(p[i]);
        }
    }
    constexpr int32_t kPlass = static_cast<int32_t>(std::tuple_size_v<decltype(punkter_)>);
    if (heltInne && !lineTo && n <= kPlass) {
        // One piece that fits a call: drawn as it is.
        lopLengder_.push_back(n);
        dc_->polyline(std::span<const PointF>(pkt.data(), static_cast<size_t>(n)));
        return;
    }
    if (heltInne) {
        // The buffer may be longer from an earlier line; without the trimming its old points would
        // count as part of this piece, which ends at pkt.size().
        pkt.resize(static_cast<size_t>(n));
        start.push_back(0);
    } else {
        pkt.clear();
    }
    PointF forrige = heltInne ? PointF{0.0, 0.0} : piksel(0);
    // A single point gives no segment to clip, so it is made a piece of one point here, or nothing
    // when it lies outside the box.
    if (n == 1 && iBoksen(forrige)) {
        start.push_back(0);
        pkt.push_back(ghHelPiksel(forrige));
    }
    for (int32_t i = 1; i < n && !heltInne; ++i) {
        PointF a = forrige, b = piksel(i);
        // Keeps the unclipped end, since the clipping may move b and the next segment has to start
        // from the true point.
        forrige = b;
        const PointF foer = a;
        if (!ghKlippSegment(a, b, minX, minY, maxX, maxY)) {
            // With the whole segment outside, the line is broken. If a piece has been drawn, an
            // empty one is opened for the part where the line comes back in.
            if (start.empty())
                forsteHel = false;
            else if (!tomSiste())
                start.push_back(pkt.size());
            continue;
        }
        const bool kuttet = a.x != foer.x || a.y != foer.y;
        // A cut start means that the line enters from outside. For points inside, outside, inside
        // the first piece gets the first point and the exit, the second the entry and the last
        // point, and start becomes 0 and 2.
        if (start.empty() || tomSiste() || kuttet) {
            if (start.empty() && kuttet)
                forsteHel = false;
            // An empty piece opened by a skipped segment is used and not followed by another.
            if (start.empty() || !tomSiste())
                start.push_back(pkt.size());
            pkt.push_back(ghHelPiksel(a));
        }
        pkt.push_back(ghHelPiksel(b));
    }
    bool forste = true;
    for (size_t k = 0; k < start.size(); ++k) {
        const size_t fra = start[k], til = k + 1 < start.size() ? start[k + 1] : pkt.size();
        // A line that ends outside leaves an empty last piece.
        if (fra == til)
            continue;
        const std::span<const PointF> del(pkt.data() + fra, til - fra);
        // Only the first piece may go on from the surface's current position, and only if its
        // start is whole. The pieces after it are separate lines even when lineTo is asked for.
        const bool fortsett = lineTo && forste && forsteHel;
        forste = false;
        const int32_t m = static_cast<int32_t>(del.size());
        auto tegn = [&](int32_t antall, bool medLineTo) {
            lopLengder_.push_back(antall);
            const std::span<const PointF> run(punkter_.data(), static_cast<std::size_t>(antall));
            if (medLineTo) {
                for (const PointF& p : run)
                    dc_->lineTo(p);
            } else {
                dc_->polyline(run);
            }
        };
        int32_t antall = std::min(m, kPlass);
        std::copy_n(del.begin(), antall, punkter_.begin());
        tegn(antall, fortsett);
        int32_t neste = antall;
        while (neste < m) {
            // A long piece is split into calls, each beginning with the last point of the one
            // before so that no gap shows. With room for 4 points, 10 points give the calls 1 to
            // 4, 4 to 7 and 7 to 10.
            punkter_[0] = punkter_[static_cast<std::size_t>(antall - 1)];
            const int32_t nye = std::min(m - neste, kPlass - 1);
            std::copy_n(del.begin() + neste, nye, punkter_.begin() + 1);
            antall = nye + 1;
            tegn(antall, fortsett);
            neste += nye;
        }
    }
}

void GH_Tegner::GH_TegnLinjer(int32_t n, const double* xs, const double* ys) {
    if (n < 1)
        return;
    // One point becomes a stroke from the point to itself.
    if (n == 1) {
        GH_TegnStrek(xs[0], ys[0], xs[0], ys[0]);
        return;
    }
    TegnLopene(n, xs, ys, false);
}

bool GH_Tegner::GH_LinjerUtenMerke(int32_t n, const double omr[4]) {
    std::lock_guard lock(Laas());
    return linjerUtenMerkeLaast(n, omr);
}

bool GH_Tegner::linjerUtenMerkeLaast(int32_t n, const double omr[4]) {
    constexpr int32_t kPlass = static_cast<int32_t>(std::tuple_size_v<decltype(punkter_)>);
    // More points than one call takes would be split up by TegnLopene, and the answer below is for
    // a single call.
    if (n < 2 || n > kPlass || !dc_)
        return false;
    // The pixels are those TegnLopene gives the points: a point between the
    // corners falls between theirs, each step of the conversion and the
    // rounding keeping the order.
    // Unturned, a corner's x follows its east alone and its y its north:
    // two opposite corners give those of all four.
    const Visningstilstand* v = flate_->HentVisning();
    const bool dreid = v->rotert == 1 && v->rotasjonIBruk == 1;
    const int hjorner = dreid ? 4 : 2;
    // omr holds x, y of one corner and then x, y of the opposite one. In a turned view all four
    // corners are needed, as any of them may be the outermost in pixels.
    const double dreidX[4] = {omr[0], omr[2], omr[2], omr[0]}, dreidY[4] = {omr[1], omr[1], omr[3], omr[3]};
    const double rettX[2] = {omr[0], omr[2]}, rettY[2] = {omr[1], omr[3]};
    PointF p[4];
    flate_->TerrengTilPikselDobbel(hjorner, dreid ? dreidX : rettX, dreid ? dreidY : rettY, p);
    // Inside TegnLopene's box too, so that it takes the points unclipped.
    const double minX = v->pikselVindu[0] - kGhKlippMarg, minY = v->pikselVindu[1] - kGhKlippMarg;
    const double maxX = v->pikselVindu[0] + v->pikselVindu[2] + kGhKlippMarg;
    const double maxY = v->pikselVindu[1] + v->pikselVindu[3] + kGhKlippMarg;
    for (int i = 0; i < hjorner; ++i) {
        PointF& q = p[i];
        // Written as a negated test so that a coordinate that is not a number is refused too.
        if (!(q.x >= minX && q.x <= maxX && q.y >= minY && q.y <= maxY))
            return false;
        q = ghHelPiksel(q);
        // p[0] is rounded in the first round, so the others are compared with whole pixels.
        // Corners at x 100.2 and 100.4 share pixel 100; 100.4 and 100.6 give 100 and 101, and the
        // line must be drawn.
        if (q.x != p[0].x || q.y != p[0].y)
            return false;
    }
    // Being within one pixel is not enough in itself: the surface decides whether a line there
    // leaves a mark.
    return dc_->polylineInOnePixelDrawsNothing(p[0]);
}

void GH_Tegner::GH_TegnLinjerTil(int32_t n, const double* xs, const double* ys) {
    if (n < 1)
        return;
    TegnLopene(n, xs, ys, true);
}

void GH_Tegner::GH_TegnBezier(int32_t n, const double* xs, const double* ys) {
    if (n < 2)
        return;
    // A chain of curves takes one point and then three for each curve. The size is rounded up to
    // that form and the rest filled with the last point: 5 points become 7, the last three of them
    // equal.
    std::vector<Point> p(static_cast<std::size_t>(3 * (n / 3) + 4));
    for (int32_t i = 0; i < n; ++i)
        flate_->TerrengTilPunkt(xs[i], ys[i], &p[static_cast<std::size_t>(i)]);
    std::fill(p.begin() + n, p.end(), p[static_cast<std::size_t>(n - 1)]);
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->polyBezier(p);
}

void GH_Tegner::GH_TegnBezierTil(int32_t n, const double* xs, const double* ys) {
    if (n < 4)
        return;
    // The curve starts at the surface's current position, so the first point is left out and the
    // size is a whole number of threes. For 5 points the 4 after the first are used and 2 copies
    // of the last are added.
    std::vector<Point> p(static_cast<std::size_t>(3 * (n / 3) + 3));
    for (int32_t i = 1; i < n; ++i)
        flate_->TerrengTilPunkt(xs[i], ys[i], &p[static_cast<std::size_t>(i - 1)]);
    std::fill(p.begin() + (n - 1), p.end(), p[static_cast<std::size_t>(n - 2)]);
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->polyBezierTo(p);
}

namespace {
// About one point per millimetre of arc on the map, with a floor by sweep.
int32_t buepunkter(double radius, double sweep, double sweepForMin, double scale) {
    // The arc length divided by the scale is its length on the map, here in millimetres. A radius
    // of 50 through a quarter turn at scale 1000 is about 78.5 mm and gives some 80 points; 8000
    // is the ceiling.
    double c = std::min<double>(UT_RoundDL(std::abs(radius * sweep) / scale * 1000.0) + 1.0, 8000.0);
    // The floor keeps small arcs round: 5 points up to a quarter turn, 10 up to a half, 15 up to
    // three quarters and 20 beyond. Being at least 5, it also keeps the callers' division by c - 1
    // from meeting zero.
    int32_t minst = 5;
    if (sweepForMin > 4.71238898038469)
        minst = 20;
    else if (sweepForMin > std::numbers::pi)
        minst = 15;
    else if (sweepForMin > std::numbers::pi / 2)
        minst = 10;
    return std::max(static_cast<int32_t>(c), minst);
}
} // namespace

void GH_Tegner::GH_TegnBue(double cx, double cy, double radius, double start, double sweep) {
    if (sweep == 0)
        return;
    const int32_t c = buepunkter(radius, sweep, std::abs(sweep), flate_->HentMaalestokkfaktor());
    std::vector<double> xs(static_cast<std::size_t>(c) + 1), ys(xs.size());
    // The step is the sweep over c - 1, since c points with both ends among them have one interval
    // fewer.
    const int32_t n = GM_BueTilPunkter(cx, cy, radius, start, sweep, std::abs(sweep) / (c - 1), c, xs.data(),
                                       ys.data());
    GH_TegnLinjer(n, xs.data(), ys.data());
}

void GH_Tegner::GH_TegnBueTil(double cx, double cy, double radius, double start, double sweep) {
    const int32_t c = buepunkter(radius, sweep, sweep, flate_->HentMaalestokkfaktor());
    std::vector<double> xs(static_cast<std::size_t>(c) + 1), ys(xs.size());
    const int32_t n = GM_BueTilPunkter(cx, cy, radius, start, sweep, std::abs(sweep) / (c - 1), c, xs.data(),
                                       ys.data());
    // A single point is drawn as a dot of its own; longer arcs are joined to the current position.
    // Nothing is drawn when no point comes back.
    if (n == 1)
        GH_TegnStrek(xs[0], ys[0], xs[0], ys[0]);
    else if (n > 1)
        TegnLopene(n, xs.data(), ys.data(), true);
}

// ---------------------------------------------------------------- figures

void GH_Tegner::GH_TegnRektangel(double x1, double y1, double x2, double y2, int16_t cornerWidth,
                                 int16_t cornerHeight, int16_t kind) {
    auto tegnBoks = [&](Point a, Point b) {
        Point hi;
        // Terrain and pixel y run opposite ways, so the corners are sorted after the conversion.
        // Both corner sizes must be set for a rounded box; if one is zero the box is plain.
        const Point lo = normalisert(a, b, &hi);
        const Rect r{lo.x, lo.y, hi.x, hi.y};
        std::lock_guard lock(Laas());
        if (!dc_)
            return;
        if (cornerWidth != 0 && cornerHeight != 0)
            dc_->roundRect(r, cornerWidth, cornerHeight);
        else
            dc_->rectangle(r);
    };
    if (!(visning_->rotert && visning_->rotasjonIBruk)) {
        Point a, b;
        flate_->TerrengTilPunkt(x1, y1, &a);
        flate_->TerrengTilPunkt(x2, y2, &b);
        tegnBoks(a, b);
        return;
    }
    // In a turned view kind decides: 1 turns the box with the map, as a polygon without rounded
    // corners, and 2 keeps it upright round its turned centre. Other values draw nothing.
    if (kind == 1) {
        Point p[5];
        flate_->TerrengTilPunkt(x1, y1, &p[0]);
        flate_->TerrengTilPunkt(x1, y2, &p[1]);
        flate_->TerrengTilPunkt(x2, y2, &p[2]);
        flate_->TerrengTilPunkt(x2, y1, &p[3]);
        p[4] = p[0];
        std::lock_guard lock(Laas());
        if (dc_)
            dc_->polygon(std::span<const Point>(p, 5));
    } else if (kind == 2) {
        double cx = 0, cy = 0;
        flate_->RoterPunkt((x1 + x2) / 2, (y1 + y2) / 2, &cx, &cy);
        const double hx = std::abs(x2 - x1) / 2, hy = std::abs(y2 - y1) / 2;
        std::lock_guard lock(Laas());
        // The turned centre, the box itself upright.
        Point a, b;
        // The centre has been turned already; a second turn in the conversion would put the box in
        // the wrong place. tegnBoks locks again while the lock is held, so the lock must be one
        // that its own thread can take twice.
        flate_->TerrengTilPunkt(cx - hx, cy - hy, &a, false);
        flate_->TerrengTilPunkt(cx + hx, cy + hy, &b, false);
        tegnBoks(a, b);
    }
}

void GH_Tegner::GH_FyllRektangel(double x1, double y1, double x2, double y2, ColorRef colour, int16_t kind) {
    if (!(visning_->rotert && visning_->rotasjonIBruk)) {
        Point a, b;
        flate_->TerrengTilPunkt(x1, y1, &a);
        flate_->TerrengTilPunkt(x2, y2, &b);
        std::lock_guard lock(Laas());
        // Takes the top from the second corner and the bottom from the first, without sorting as
        // GH_TegnRektangel does. The first corner is therefore expected at the lower left on the
        // screen.
        if (dc_)
            dc_->fillRect(Rect{a.x, b.y, b.x + 1, a.y + 1}, Brush::solid(colour & 0xFFFFFF));
        return;
    }
    if (kind == 1) {
        Point p[5];
        flate_->TerrengTilPunkt(x1, y1, &p[0]);
        flate_->TerrengTilPunkt(x1, y2, &p[1]);
        flate_->TerrengTilPunkt(x2, y2, &p[2]);
        flate_->TerrengTilPunkt(x2, y1, &p[3]);
        p[4] = p[0];
        std::lock_guard lock(Laas());
        // The polygon draws its edge with the pen, so the pen gets the fill's colour as well. Both
        // pen and brush stay selected afterwards.
        GH_LagPenn(0, 0, 0, 0, 0, colour, 0, 0, nullptr);
        GH_LagFyllPensel(1, 0, colour);
        if (dc_)
            dc_->polygon(std::span<const Point>(p, 5));
    } else if (kind == 2) {
        double cx = 0, cy = 0;
        flate_->RoterPunkt((x1 + x2) / 2, (y1 + y2) / 2, &cx, &cy);
        const double h = std::abs(x2 - x1) / 2;
        std::lock_guard lock(Laas());
        Point a, b;
        flate_->TerrengTilPunkt(cx - h, cy - h, &a, false);
        flate_->TerrengTilPunkt(cx + h, cy + h, &b, false);
        if (dc_)
            dc_->fillRect(Rect{a.x, b.y, b.x + 1, a.y + 1}, Brush::solid(colour & 0xFFFFFF));
    }
}

void GH_Tegner::GH_TegnMerker(int32_t n, const double* xs, const double* ys, int32_t size, const ColorRef* colours,
                              const char* selected, bool filled) {
    if (n < 1)
        return;
    // Size 0 draws single pixels, whose colour can come from nowhere but the array.
    if (size == 0 && !colours)
        return;
    const int32_t s = size == 0 ? 0 : SkalerForDpi(flate_->HentVindu(), size == 1 ? 2 : size == 2 ? 3 : 4);
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    if (size != 0 && !filled)
        VelgPenselInn(Brush::none());
    for (int32_t i = 0; i < n; ++i) {
        // selected has one entry for each point, and just the value 1 draws it. Without the array
        // every point is drawn.
        if (selected && selected[i] != 1)
            continue;
        Point p;
        flate_->TerrengTilPunkt(xs[i], ys[i], &p);
        if (size == 0) {
            dc_->setPixel(p, colours[i] & 0xFFFFFF);
            continue;
        }
        if (colours) {
            const uint32_t bits = static_cast<uint32_t>(plat::qt::LineCap::Flat) |
                                  static_cast<uint32_t>(plat::qt::LineJoin::Bevel);
            // Only with colours is the pen changed for each marker; otherwise the markers use the
            // pen selected before the call.
            VelgPennInn(plat::qt::Pen::fromStyleBits(bits, 0, Brush::solid(colours[i] & 0xFFFFFF)));
            if (filled)
                VelgPenselInn(Brush::solid(colours[i] & 0xFFFFFF));
        }
        // The box is 2s - 1 across: for s 3 it runs from p - 2 to p + 3, which is 5.
        dc_->rectangle(Rect{p.x - s + 1, p.y - s + 1, p.x + s, p.y + s});
    }
}

// ---------------------------------------------------------------- point symbols

void GH_Tegner::TegnSymbolFigur(int32_t px, int32_t py, int32_t gx, int32_t gy) {
    // Draws directly on dc_ without a null test or lock of its own; GH_TegnSymboler has seen to
    // both.
    auto strek = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
        dc_->moveTo(Point{ax, ay});
        dc_->lineTo(Point{bx, by});
    };
    auto kryss = [&] {
        strek(px - gx, py + gy, px + gx, py - gy);
        strek(px - gx, py - gy, px + gx, py + gy);
    };
    auto pluss = [&] {
        strek(px, py - gy, px, py + gy);
        strek(px - gx, py, px + gx, py);
    };
    auto firkant = [&](int32_t hx, int32_t hy) {
        dc_->moveTo(Point{px - hx, py - hy});
        dc_->lineTo(Point{px - hx, py + hy});
        dc_->lineTo(Point{px + hx, py + hy});
        dc_->lineTo(Point{px + hx, py - hy});
        dc_->lineTo(Point{px - hx, py - hy});
    };
    switch (symbolNr_) {
    case 0:
        // The arc's start and end are the same point, so it goes all the way round.
        dc_->arc(Rect{px - gx, py - gy, px + gx, py + gy}, Point{px + gx, py}, Point{px + gx, py});
        break;
    case 1: {
        const double rx = visning_->opplosningX, ry = visning_->opplosningY;
        // Half the side is a fifth of the symbol's size, where the other figures use half. A width
        // of 500 at a resolution of 3780 is 18.9 pixels, giving 3 here against 9 in gx.
        firkant(static_cast<int32_t>(std::trunc(symbolBredde_ * rx / 100000.0 / 5.0)),
                static_cast<int32_t>(std::trunc(symbolHoyde_ * ry / 100000.0 / 5.0)));
        break;
    }
    case 3:
        kryss();
        pluss();
        break;
    case 4: firkant(gx, gy); break;
    case 5: kryss(); break;
    case 6:
        dc_->moveTo(Point{px - gx, py});
        dc_->lineTo(Point{px, py + gy});
        dc_->lineTo(Point{px + gx, py});
        dc_->lineTo(Point{px, py - gy});
        dc_->lineTo(Point{px - gx, py});
        break;
    // Numbers without a figure of their own, 2 among them, become a plus sign.
    default: pluss(); break;
    }
}

void GH_Tegner::GH_TegnSymboler(int32_t n, const double* xs, const double* ys, int16_t asPath) {
    std::lock_guard lock(Laas());
    if (!dc_ || n < 1)
        return;
    switch (symbolArt_) {
    case kSymbolFigur: {
        // The line width is a share of the height in ten-thousandths: height 400 with line width
        // 500 gives 20. A negative product is raised to 0, since the cast would turn it into a
        // huge width.
        GH_LagPenn(0, 0, 0, static_cast<uint32_t>(std::max(0, gh::MulDiv(symbolHoyde_, symbolLinjebredde_, 10000))),
                   0, symbolFarge_, 0, 0, nullptr);
        const int32_t gx = static_cast<int32_t>(std::trunc(symbolBredde_ * visning_->opplosningX / 100000.0 * 0.5));
        const int32_t gy = static_cast<int32_t>(std::trunc(symbolHoyde_ * visning_->opplosningY / 100000.0 * 0.5));
        for (int32_t i = 0; i < n; ++i) {
            Point p;
            flate_->TerrengTilPunkt(xs[i], ys[i], &p);
            TegnSymbolFigur(p.x, p.y, gx, gy);
        }
        break;
    }
    case kSymbolInnebygd:
    case kSymbolBds:
        for (int32_t i = 0; i < n; ++i)
            GH_TegnBds(xs[i], ys[i]);
        break;
    case kSymbolFonttegn: TegnFonttegn(n, xs, ys, asPath); break;
    default: break;
    }
}

void GH_Tegner::TegnFonttegn(int32_t n, const double* xs, const double* ys, int16_t asPath) {
    // The font is selected first because the measurements below are of the surface's current font.
    // The caller holds the lock and has tested dc_.
    GH_LagFont(fontnavn_, static_cast<int32_t>(symbolHoyde_), static_cast<int32_t>(symbolBredde_), symbolVinkel_,
               symbolVinkel_, 0, symbolLinjebredde_, 0, symbolFarge_, static_cast<int32_t>(plat::qt::textAlign::Baseline),
               symbolRotasjonsmodus_, 1.0);
    const char16_t tegn = static_cast<char16_t>(symbolNr_);
    // The angle and the factor 1.4142136 together move the text's start so that the glyph is
    // centred on the point. With no rotation, sine and cosine are both -0.7071, so a glyph of
    // width 10 and ascent 16 moves 5 left and 8 down.
    const double v = flate_->HentRotasjon() + 5.0 * std::numbers::pi / 4.0 - symbolVinkel_;
    double w = 0, a = 0;
    bool flytt = true;
    // The width of the glyph itself is preferred, as its side margins would pull it off centre.
    // The full character width is second best, and with neither the text starts at the point
    // unmoved.
    if (const auto abc = dc_->charAbcWidth(tegn)) {
        w = abc->b;
        a = dc_->textMetrics().ascent;
    } else if (const int32_t cw = dc_->charWidth(tegn); cw > 0) {
        w = cw;
        a = dc_->textMetrics().ascent;
    } else {
        flytt = false;
    }
    const std::u16string tekst(1, tegn);
    for (int32_t i = 0; i < n; ++i) {
        int32_t px = 0, py = 0;
        flate_->TerrengTilPiksel(xs[i], ys[i], &px, &py);
        if (flytt) {
            px += static_cast<int32_t>(std::trunc(w * 0.5 * std::sin(v) * 1.4142136));
            py += static_cast<int32_t>(std::trunc(a * -0.5 * std::cos(v) * 1.4142136));
        }
        GH_SkrivTekst(xs[i], ys[i], px, py, tekst, 1, asPath);
    }
}

// ---------------------------------------------------------------- texts

void GH_Tegner::GH_TekstPosisjon(double x, double y, std::u16string_view text, int32_t* px, int32_t* py) {
    // Compares with the whole constant, because it may consist of several bits and sharing one of
    // them is not enough.
    if ((tekstJustering_ & kTekstMidtstilt) == kTekstMidtstilt) {
        std::lock_guard lock(Laas());
        const double h = dc_ ? dc_->textExtent(text).cy : 0;
        // A quarter of the text height, turned into terrain units and laid square to the text. At
        // 20 pixels of 0.5 units each, d is 2.5, and with angle 0 it is added to y alone. Without
        // a surface nothing is moved.
        const double d = h * visning_->pikselY * 0.25;
        x += d * std::cos(tekstVinkel_ + std::numbers::pi / 2);
        y += d * std::sin(tekstVinkel_ + std::numbers::pi / 2);
    }
    flate_->TerrengTilPiksel(x, y, px, py);
}

void GH_Tegner::GH_TegnTekst(double x, double y, std::u16string_view text, int16_t asPath) {
    if (text.empty())
        return;
    int32_t px = 0, py = 0;
    GH_TekstPosisjon(x, y, text, &px, &py);
    GH_SkrivTekst(x, y, px, py, text, static_cast<int32_t>(text.size()), asPath);
}

void GH_Tegner::GH_TegnTekstOmriss(double x, double y, std::u16string_view text) {
    if (text.empty())
        return;
    int32_t px = 0, py = 0;
    GH_TekstPosisjon(x, y, text, &px, &py);
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    // Between beginPath and endPath the text's outline is gathered and not painted, so that
    // strokePath can draw it with the current pen.
    dc_->beginPath();
    dc_->textOut(Point{px, py}, text);
    dc_->endPath();
    dc_->strokePath();
}

void GH_Tegner::GH_SkrivTekst(double x, double y, int32_t px, int32_t py, std::u16string_view text, int32_t length,
                              int16_t asPath) {
    // A negative length gives an empty text, and one beyond the end gives what there is.
    const std::u16string_view del = text.substr(0, static_cast<std::size_t>(std::max(0, length)));
    std::lock_guard lock(Laas());
    if (!dc_ || del.empty())
        return;
    // On other kinds of surface textOut is given the text as it is. The rest handles the
    // background and the fill here, step by step.
    if (visning_->art != kFlateUtenD2d) {
        dc_->textOut(Point{px, py}, del);
        return;
    }
    const bool opak = dc_->bkMode() == plat::qt::BkMode::Opaque;
    if (opak) {
        double vinkel = tekstVinkel_;
        const double theta = flate_->HentRotasjon();
        if (std::abs(theta) > 0.001)
            vinkel += theta;
        double bx[5], by[5];
        GH_TekstBoks(x, y, del, vinkel, bx, by);
        VelgPenselInn(Brush::solid(dc_->bkColor()));
        dc_->beginPath();
        int32_t ix[5], iy[5];
        bool ok = true;
        // All five corners must convert before any is used. If one fails the path stays empty, and
        // the text is drawn without its background.
        for (int i = 0; i < 5 && ok; ++i)
            ok = flate_->TerrengTilPikselSjekket(bx[i], by[i], &ix[i], &iy[i]);
        if (ok) {
            for (int i = 0; i < 5; ++i)
                punkter_[static_cast<std::size_t>(i)] = {double(ix[i]), double(iy[i])};
            dc_->polyline(std::span<const PointF>(punkter_.data(), 5));
        }
        dc_->endPath();
        dc_->fillPath();
        // The background has been painted, so the text must not paint one again. The mode is put
        // back at the end, for the caller's next text.
        dc_->setBkMode(plat::qt::BkMode::Transparent);
    }
    // fillPath uses the brush and not the text colour, so the brush is given that colour before
    // the text is filled as a path.
    VelgPenselInn(Brush::solid(dc_->textColor()));
    if (asPath) {
        dc_->beginPath();
        dc_->textOut(Point{px, py}, del);
        dc_->endPath();
        dc_->fillPath();
    } else {
        dc_->textOut(Point{px, py}, del);
    }
    if (opak)
        dc_->setBkMode(plat::qt::BkMode::Opaque);
}

bool GH_Tegner::GH_TekstBoks(double x, double y, std::u16string_view text, double angle, double xs[5],
                             double ys[5]) {
    // An empty text has a valid box of no size, so this gives true. A text that cannot be measured
    // gives the same five points but false.
    if (text.empty()) {
        std::fill_n(xs, 5, x);
        std::fill_n(ys, 5, y);
        return true;
    }
    std::lock_guard lock(Laas());
    const plat::qt::Size ext = dc_ ? dc_->textExtent(text) : plat::qt::Size{};
    if (!dc_ || ext.cx <= 0) {
        std::fill_n(xs, 5, x);
        std::fill_n(ys, 5, y);
        return false;
    }
    const plat::qt::TextMetrics tm = dc_->textMetrics();
    // Width and height go from pixels to terrain units here, so that the corners can be worked out
    // in the same units as x and y.
    const double d = ext.cx * visning_->pikselX, e = ext.cy * visning_->pikselY;
    const double c = std::cos(angle), s = std::sin(angle);
    switch (tekstJustering_ & plat::qt::textAlign::HorizontalMask) {
    case plat::qt::textAlign::Center: x -= d / 2 * c; y -= d / 2 * s; break;
    case plat::qt::textAlign::Right: x -= d * c; y -= d * s; break;
    default: break;
    }
    double g = 0;
    const double nedre = tm.height > 0 ? tm.descent * e / tm.height : 0;
    if ((tekstJustering_ & kTekstMidtstilt) == kTekstMidtstilt)
        g = nedre + e * 0.25;
    else if ((tekstJustering_ & plat::qt::textAlign::VerticalMask) == plat::qt::textAlign::Baseline)
        g = nedre;
    else if ((tekstJustering_ & plat::qt::textAlign::VerticalMask) == plat::qt::textAlign::Top)
        g = e;
    const double cn = std::cos(angle + std::numbers::pi / 2), sn = std::sin(angle + std::numbers::pi / 2);
    x += g * cn;
    y += g * sn;
    const double cd = std::cos(angle - std::numbers::pi / 2), sd = std::sin(angle - std::numbers::pi / 2);
    // The fifth point repeats the first to close the ring. From (0,0) with d 10, e 4 and angle 0
    // the corners are (0,0), (10,0), (10,-4) and (0,-4).
    xs[0] = xs[4] = x;
    ys[0] = ys[4] = y;
    xs[1] = x + d * c;
    ys[1] = y + d * s;
    xs[2] = xs[1] + e * cd;
    ys[2] = ys[1] + e * sd;
    xs[3] = x + e * cd;
    ys[3] = y + e * sd;
    return true;
}

void GH_Tegner::GH_TekstBredde(double* width, std::u16string_view text) {
    std::lock_guard lock(Laas());
    *width = dc_ ? dc_->textExtent(text).cx * visning_->pikselX : 0;
}

bool GH_Tegner::GH_TekstMetrikk(double* ascent, double* lineHeight, double* descent) {
    std::lock_guard lock(Laas());
    // Without a surface the three results are left untouched, so the caller must look at the
    // return value first.
    if (!dc_)
        return false;
    const plat::qt::TextMetrics tm = dc_->textMetrics();
    *ascent = tm.ascent * visning_->pikselX;
    *lineHeight = (tm.height + tm.externalLeading) * visning_->pikselX;
    *descent = tm.descent * visning_->pikselX;
    return true;
}

void GH_Tegner::GH_TekstHoyde(double* height, std::u16string_view text) {
    std::lock_guard lock(Laas());
    *height = dc_ ? dc_->textExtent(text).cy * visning_->pikselY : 0;
}

// ---------------------------------------------------------------- paths and clipping

void GH_Tegner::GH_BeginPath() {
    // What is drawn from here on is gathered in the path until it is filled, stroked, made a clip
    // or taken as a mask figure. Each of those ends the path itself.
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->beginPath();
}

void GH_Tegner::GH_CloseFigure() {
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->closeFigure();
}

void GH_Tegner::GH_FyllSti() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    // The path has to be ended before it can be filled; the same order holds for stroking and
    // clipping below.
    dc_->endPath();
    dc_->fillPath();
}

void GH_Tegner::GH_StrekSti() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    dc_->endPath();
    dc_->strokePath();
}

void GH_Tegner::GH_StrekOgFyllSti() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    dc_->endPath();
    dc_->strokeAndFillPath();
}

void GH_Tegner::GH_KlippTilSti() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    dc_->endPath();
    // The clip is saved before it is narrowed. There is one place for it, shared with
    // GH_HuskClipFigure, so a second call before the restoring loses the first clip.
    lagretKlipp_ = dc_->clipRegion();
    klippStatus_ = lagretKlipp_ ? 1 : 0;
    dc_->selectClipPath(plat::qt::RegionOp::And);
}

void GH_Tegner::GH_GjenopprettKlipp() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    // The region is tested as well as the status, because GH_GjenopprettOgSlettKlipp empties the
    // region and leaves the status at 1. With nothing saved the clip is removed altogether.
    if (klippStatus_ == 1 && lagretKlipp_)
        dc_->selectClipRegion(&*lagretKlipp_);
    else
        dc_->selectClipRegion(nullptr);
}

void GH_Tegner::GH_GjenopprettOgSlettKlipp() {
    std::lock_guard lock(Laas());
    // Takes the lock a second time on the same thread, which Laas() must allow. The saved clip may
    // be dropped only after it has been put back.
    GH_GjenopprettKlipp();
    lagretKlipp_.reset();
}

void GH_Tegner::GH_FjernKlipp() {
    std::lock_guard lock(Laas());
    // The saved clip is not touched, so GH_GjenopprettKlipp can still bring it back afterwards.
    if (dc_)
        dc_->selectClipRegion(nullptr);
}

void GH_Tegner::GH_KlippPolygon(const std::vector<std::pair<double, double>>& points) {
    if (points.empty())
        return;
    // One place more than the points given, for the first one repeated at the end. The pairs hold
    // y first and x second, which is why they are swapped in the conversion.
    std::vector<Point> p(points.size() + 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        flate_->TerrengTilPunkt(points[i].second, points[i].first, &p[i]);
    p.back() = p.front();
    const plat::qt::Region r = plat::qt::Region::polygon(p, plat::qt::FillMode::Alternate);
    std::lock_guard lock(Laas());
    // Replaces the clip in force and does not intersect with it, nor is the old one saved.
    if (dc_)
        dc_->selectClipRegion(&r);
}

void GH_Tegner::GH_KlippFirkant(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, bool grow) {
    Point p[5];
    flate_->TerrengTilPunkt(x1, y1, &p[0]);
    flate_->TerrengTilPunkt(x2, y2, &p[1]);
    flate_->TerrengTilPunkt(x3, y3, &p[2]);
    flate_->TerrengTilPunkt(x4, y4, &p[3]);
    if (grow) {
        // Moves the right side and the bottom out by one pixel. This fits corners given as upper
        // left, upper right, lower right and lower left on the screen; in another order the
        // quadrilateral would be skewed.
        ++p[1].x;
        ++p[2].x;
        ++p[2].y;
        ++p[3].y;
    }
    p[4] = p[0];
    const plat::qt::Region r = plat::qt::Region::polygon(std::span<const Point>(p, 5), plat::qt::FillMode::Alternate);
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->selectClipRegion(&r);
}
