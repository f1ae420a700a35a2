/*
 * Maps terrain coordinates to device pixels and back for one drawing surface, and keeps the engine
 * that draws on it. Opprett builds the view state and the engine, and SettTransformasjon derives
 * pixel size, rotation and origin from four corners; the conversions read that state, so they need
 * a view unless they test for one. A change of size goes through ByttDc, which keeps the scale and
 * centres the old window, or OppdaterStorrelse, which keeps the scale and the origin. The corners
 * in hjorner are derived values, recomputed from whole pixels after these changes.
 */
#include "cTegneflate.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Canvas.h"
#include "GH_Intern.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "Surface.h"

using plat::qt::Point;
using plat::qt::Rect;

namespace {
// The classic application-workspace grey.
constexpr plat::qt::ColorRef kArbeidsflatefarge = 0xABABAB;

// The scale at which a window of the two side lengths (terrain units) fills
// w by h pixels of the resolutions (pixels per metre) in the direction that
// limits; 1 when the window has no extent.
double fyllendeSkala(double d12, double d14, int32_t w, int32_t h, double opplosningX, double opplosningY) {
    const double bx = w / opplosningX, by = h / opplosningY;
    // The direction with the smaller ratio limits. For 1000 by 500 units on 1024 by 768 pixels at
    // 3780 per metre, 0.2709 / 1000 is less than 0.2032 / 500, so the scale is about 3691. Two
    // zero lengths divide to infinity, L becomes 0 and the result is 1.
    const double L = 1.0 / std::min(bx / d12, by / d14);
    return std::isfinite(L) && L > 0 ? L : 1.0;
}
} // namespace

cTegneflate::cTegneflate()
    : bakgrunnsfarge_(kArbeidsflatefarge), bakgrunnsPensel_(plat::qt::Brush::solid(kArbeidsflatefarge)),
      papirPensel_(plat::qt::Brush::solid(0xFFFFFF)),
      utenforPensel_(plat::qt::Brush::hatched(plat::qt::Hatch::DiagonalCross, 0x60A0A0)) {}

cTegneflate::~cTegneflate() { Frigi(); }

void cTegneflate::Opprett(plat::qt::Surface* dc, Rect rect, uint16_t kind, double resolution,
                          const plat::qt::DeviceCaps* measure) {
    dc_ = dc;
    visning_ = std::make_unique<Visningstilstand>();
    Visningstilstand& v = *visning_;
    v.art = kind;
    v.enhetsRekt[0] = rect.left;
    v.enhetsRekt[1] = rect.top;
    v.enhetsRekt[2] = rect.right - rect.left;
    v.enhetsRekt[3] = rect.bottom - rect.top;
    std::copy(std::begin(v.enhetsRekt), std::end(v.enhetsRekt), v.pikselVindu);
    tegner_.reset();
    tegner_ = std::make_unique<GH_Tegner>(this, false);
    // The engine must exist by now, because it is the last source LesOpplosning asks.
    LesOpplosning(measure, resolution);
    v.faktorX = v.faktorY = 1.0;
    const double l = rect.left, t = rect.top, w = v.enhetsRekt[2], h = v.enhetsRekt[3];
    // The first view takes the device rectangle itself as terrain, with t + h as the north edge.
    // Scale 0 asks for the scale that fits, and fill 1 extends the corners to the whole pixel
    // window.
    SettTransformasjon(l, t + h, l + w, t + h, l + w, t, l, t, 0, 5, 1);
    v.rotert = v.rotasjonIBruk = 0;
}

// The resolution comes from measure if given, else from the caller's value for kind
// kFlateGittOpplosning, else from the engine. The final tests are written as !(x > 0) so that a
// NaN gets the default too.
void cTegneflate::LesOpplosning(const plat::qt::DeviceCaps* measure, double resolution) {
    Visningstilstand& v = *visning_;
    auto fraCaps = [&](const plat::qt::DeviceCaps& c) {
        // Without a physical size the dots per inch serve: 96 / 0.0254 gives 3779.5.
        v.opplosningX = c.widthMm > 0 ? double(c.width) / c.widthMm * 1000.0 : c.dpiX / 0.0254;
        v.opplosningY = c.heightMm > 0 ? double(c.height) / c.heightMm * 1000.0 : c.dpiY / 0.0254;
    };
    if (measure) {
        fraCaps(*measure);
    } else if (v.art == kFlateGittOpplosning && resolution != 0) {
        v.opplosningX = v.opplosningY = resolution;
    } else if (tegner_) {
        v.opplosningX = tegner_->GH_HentOpplosning(false);
        v.opplosningY = tegner_->GH_HentOpplosning(true);
    }
    // Without a device a screen's 96 dpi serves.
    if (!(v.opplosningX > 0))
        v.opplosningX = 3780;
    if (!(v.opplosningY > 0))
        v.opplosningY = 3780;
}

void cTegneflate::KobleTilVindu(plat::qt::Canvas* window) {
    // A bound window stays until Frigi clears vindu_; a second call does nothing.
    if (vindu_ || !window)
        return;
    vindu_ = window;
    const QPoint tl = window->mapToGlobal(QPoint(0, 0));
    const Rect r{tl.x(), tl.y(), tl.x() + window->width(), tl.y() + window->height()};
    std::lock_guard lock(window->lock());
    Opprett(&window->surface(), r, kFlateKartvindu, 0, nullptr);
}

bool cTegneflate::ByttDc(plat::qt::Surface* dc, Rect rect) {
    if (!visning_ || !tegner_ || !dc)
        return false;
    // The lending is tested under the engine's lock, before anything is changed, so a refusal
    // leaves the old device and view as they were.
    std::lock_guard lock(tegner_->Laas());
    if (ErUtlaant())
        return false;
    Visningstilstand& v = *visning_;
    // The window's corners stay; the new size keeps the scale.
    const double h[8] = {v.hjorner[0], v.hjorner[1], v.hjorner[2], v.hjorner[3],
                         v.hjorner[4], v.hjorner[5], v.hjorner[6], v.hjorner[7]};
    const double skala = HentMaalestokkfaktor();
    dc_ = dc;
    v.enhetsRekt[0] = rect.left;
    v.enhetsRekt[1] = rect.top;
    v.enhetsRekt[2] = rect.right - rect.left;
    v.enhetsRekt[3] = rect.bottom - rect.top;
    std::copy(std::begin(v.enhetsRekt), std::end(v.enhetsRekt), v.pikselVindu);
    tegner_->KobleTilFlate(this, false);
    // Alignment 5 with fill shares the change between both sides: from 800 to 1000 pixels wide the
    // origin moves 100 pixels left and the scale stays.
    SettTransformasjon(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], skala, 5, 1);
    return true;
}

void cTegneflate::Frigi() {
    // After this the view is null: SettTransformasjon returns at once, while PikselTilTerreng and
    // the other conversions without a test may not be called.
    if (visning_) {
        tegner_.reset();
        visning_.reset();
    }
    skjermkopi_.reset();
    vindu_ = nullptr;
    dc_ = nullptr;
}

// ---------------------------------------------------------------- transformation

void cTegneflate::SettTransformasjon(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                     double y4, double scale, uint16_t alignment, int fill) {
    if (!visning_)
        return;
    Visningstilstand& v = *visning_;
    const int32_t W = v.pikselVindu[2], H = v.pikselVindu[3];

    // The direction from the upper-left to the upper-right corner is the turn of the window. Its
    // negative is stored, and any angle but exactly 0 marks the view as turned.
    const double theta = GM_RetningRad(x1, y1, x2, y2);
    v.rotasjon = -theta;
    v.sinus = std::sin(v.rotasjon);
    v.cosinus = std::cos(v.rotasjon);
    v.rotert = v.rotasjonIBruk = std::abs(theta) > 0 ? 1 : 0;

    double L = scale;
    int32_t F = 0;
    if (!(L > 0)) {
        F = 1;
        // A window of fewer than three pixels still gets a positive scale.
        L = fyllendeSkala(GM_Avstand(x1, y1, x2, y2), GM_Avstand(x1, y1, x4, y4), std::max(W - 2, 1),
                          std::max(H - 2, 1), v.opplosningX, v.opplosningY);
    }
    v.pikselX = L / v.opplosningX;
    v.pikselY = -(L / v.opplosningY);
    v.origoX = x1;
    v.origoY = y1;

    const double sx = v.pikselX * v.faktorX, sy = v.pikselY * v.faktorY;
    const double cr = v.cosinus, sr = v.sinus;
    const double xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
    Point c[4];
    for (int i = 0; i < 4; ++i) {
        const double dx = xs[i] - v.origoX, dy = ys[i] - v.origoY;
        // The turn comes before the division, in terrain units, since the pixel size may differ in
        // x and y. The negative sy makes y grow downwards.
        c[i].x = static_cast<int32_t>(std::trunc((dx * cr - dy * sr) / sx));
        c[i].y = static_cast<int32_t>(std::trunc((dx * sr + dy * cr) / sy));
    }
    // With a fitted scale F puts back the pixel held off on each side: 1024 wide is fitted as
    // 1022, and one more at either end makes 1024 again. With a given scale F is 0.
    c[0].x -= F; c[0].y -= F;
    c[1].x += F; c[1].y -= F;
    c[2].x += F; c[2].y += F;
    c[3].x -= F; c[3].y += F;

    int32_t shiftX = 0, shiftY = 0;
    if (c[1].x - c[0].x != W) {
        const int32_t U = W - (c[1].x - c[0].x);
        // The alignments lie as on a numeric keypad: 1, 4 and 7 hold the left edge, 2, 5 and 8 the
        // centre, 3, 6 and 9 the right; in height 7 to 9 hold the top and 1 to 3 the bottom. With
        // fill the corners span the whole pixel window; without it a view too large (U below 0) is
        // cut and one too small keeps its size.
        switch (alignment) {
        case 1: case 4: case 7:
            if (fill) {
                c[1].x = c[0].x + W;
                c[2].x = c[3].x + W;
            } else if (U < 0) {
                c[1].x += U;
                c[2].x += U;
            }
            break;
        // For U = 200 in 1024 pixels the corners end up at 0 to 1024 with fill and 100 to 924
        // without; the origin moves 100 pixels left in both cases.
        case 2: case 5: case 8:
            if (fill) {
                c[1].x = c[0].x + W;
                c[2].x = c[3].x + W;
            } else if (U < 0) {
                c[1].x += U;
                c[2].x += U;
            } else {
                for (Point& p : c)
                    p.x += U / 2;
            }
            shiftX = U / 2;
            break;
        case 3: case 6: case 9:
            if (fill) {
                c[1].x = c[0].x + W;
                c[2].x = c[3].x + W;
            } else {
                c[1].x += U;
                c[2].x += U;
                if (U > 0) {
                    c[0].x += U;
                    c[3].x += U;
                }
            }
            shiftX = U;
            break;
        default: break;
        }
    }
    if (c[3].y - c[0].y != H) {
        const int32_t V = H - (c[3].y - c[0].y);
        switch (alignment) {
        case 1: case 2: case 3:
            if (fill) {
                c[2].y = c[1].y + H;
                c[3].y = c[0].y + H;
            } else {
                c[2].y += V;
                c[3].y += V;
                if (V > 0) {
                    c[0].y += V;
                    c[1].y += V;
                }
            }
            shiftY = V;
            break;
        case 4: case 5: case 6:
            if (fill) {
                c[2].y = c[1].y + H;
                c[3].y = c[0].y + H;
            } else if (V < 0) {
                c[2].y += V;
                c[3].y += V;
            } else {
                for (Point& p : c)
                    p.y += V / 2;
            }
            shiftY = V / 2;
            break;
        case 7: case 8: case 9:
            if (fill) {
                c[2].y = c[1].y + H;
                c[3].y = c[0].y + H;
            } else if (V < 0) {
                c[2].y += V;
                c[3].y += V;
            }
            break;
        default: break;
        }
    }
    // The origin goes back by the shift, with the turn undone: 100 pixels at 0.2646 units move it
    // 26.46 units west in an unturned view. This must come before the corners are converted, since
    // PikselTilTerreng starts from the origin.
    v.origoX -= cr * shiftX * sx + sr * shiftY * sy;
    v.origoY -= cr * shiftY * sy - sr * shiftX * sx;
    for (int i = 0; i < 4; ++i)
        PikselTilTerreng(c[i].x, c[i].y, &v.hjorner[2 * i], &v.hjorner[2 * i + 1]);
}

void cTegneflate::HentVindu(double* x1, double* y1, double* x2, double* y2, double* x3, double* y3, double* x4,
                            double* y4) const {
    const double* h = visning_->hjorner;
    *x1 = h[0]; *y1 = h[1]; *x2 = h[2]; *y2 = h[3];
    *x3 = h[4]; *y3 = h[5]; *x4 = h[6]; *y4 = h[7];
}

double cTegneflate::SkalaSomFyller(double x1, double y1, double x2, double y2, double x4, double y4) const {
    if (!visning_)
        return 0;
    const Visningstilstand& v = *visning_;
    // All of W and H counts here. Corners spanning 1024 pixels at scale 1000 give 1000 back, where
    // scale 0 in SettTransformasjon fits them to 1022 and gives about 1002.
    return fyllendeSkala(GM_Avstand(x1, y1, x2, y2), GM_Avstand(x1, y1, x4, y4), std::max(v.pikselVindu[2], 1),
                         std::max(v.pikselVindu[3], 1), v.opplosningX, v.opplosningY);
}

// Undoes pikselX = L / opplosningX: 0.2646 * 3780 gives 1000. faktorX is left out.
double cTegneflate::HentMaalestokkfaktor() const { return visning_->pikselX * visning_->opplosningX; }

double cTegneflate::HentRotasjon() const { return -visning_->rotasjon; }

void cTegneflate::SettSkaleringsfaktorer(double mx, double my) {
    // The factors multiply the terrain units per pixel, so 2 halves distances in pixels. The
    // conversions use them at once, but hjorner keeps the old corners until next computed.
    visning_->faktorX = mx;
    visning_->faktorY = my;
}

void cTegneflate::HuskForrigeVindu(char reuse, char keep) {
    Visningstilstand& v = *visning_;
    if (v.art == kFlateUtenD2d)
        return;
    // A second zoom before the drawing has taken the first: the window
    // still shows the window before both, which stays the previous one.
    const bool skyldig = reuse && gjenbruk_;
    // The old flag had to be read first. Zooming from A to B saves A; from B to C before the
    // drawing, the flag is still set and A stays saved instead of B.
    gjenbruk_ = reuse;
    behold_ = keep;
    if (skyldig)
        return;
    // Saves the window as it is now, so the call belongs before the SettTransformasjon that
    // replaces it.
    std::copy(std::begin(v.hjorner), std::end(v.hjorner), v.forrigeHjorner);
    v.forrigePikselX = v.pikselX;
    v.forrigePikselY = v.pikselY;
    v.forrigeSinus = v.sinus;
    v.forrigeCosinus = v.cosinus;
    v.forrigeOrigoX = v.origoX;
    v.forrigeOrigoY = v.origoY;
}

void cTegneflate::HentGjenbruksflagg(char* reuse, char* keep) const {
    *reuse = gjenbruk_;
    *keep = behold_;
}

// Only the use is switched: angle, sine and cosine stay, so SlaaPaaRotasjon brings the turn back
// as it was. A view that is not turned is left alone.
void cTegneflate::SlaaAvRotasjon() {
    if (visning_->rotert)
        visning_->rotasjonIBruk = 0;
}

void cTegneflate::SlaaPaaRotasjon() {
    if (visning_->rotert)
        visning_->rotasjonIBruk = 1;
}

void cTegneflate::HentRotasjonsflagg(int16_t* rotated, int16_t* inUse) const {
    *rotated = visning_->rotert;
    *inUse = visning_->rotasjonIBruk;
}

// ---------------------------------------------------------------- conversions

void cTegneflate::PikselTilTerreng(int32_t px, int32_t py, double* x, double* y) const {
    const Visningstilstand& v = *visning_;
    // The reverse of tilPiksel: scale first, then turn the other way, then add the origin. Pixel
    // (100, 200) at 0.2646 units lies 26.46 east and 52.92 south of the origin when unturned.
    const double a = v.pikselX * v.faktorX * px, b = v.pikselY * v.faktorY * py;
    if (v.rotert == 1 && v.rotasjonIBruk == 1) {
        *x = a * v.cosinus + b * v.sinus + v.origoX;
        *y = b * v.cosinus - a * v.sinus + v.origoY;
    } else {
        *x = a + v.origoX;
        *y = b + v.origoY;
    }
}

void cTegneflate::PunktTilTerreng(Point p, double* x, double* y) const { PikselTilTerreng(p.x, p.y, x, y); }

namespace {
// The shared step behind the conversions to pixels, unrounded. It does not test the pixel size: a
// size of 0 gives infinity or NaN.
void tilPiksel(const Visningstilstand& v, double x, double y, double* px, double* py, bool roter = true) {
    const double sx = v.pikselX * v.faktorX, sy = v.pikselY * v.faktorY;
    const double dx = x - v.origoX, dy = y - v.origoY;
    if (roter && v.rotert == 1 && v.rotasjonIBruk == 1) {
        *px = (dx * v.cosinus - dy * v.sinus) / sx;
        *py = (dy * v.cosinus + dx * v.sinus) / sy;
    } else {
        *px = dx / sx;
        *py = dy / sy;
    }
}
} // namespace

void cTegneflate::TerrengTilPiksel(double x, double y, int32_t* px, int32_t* py, bool roter) const {
    double fx = 0, fy = 0;
    tilPiksel(*visning_, x, y, &fx, &fy, roter);
    // If x does not fit, y is not tried; if only y fails, *px may already have been written.
    if (!gh::RundAv32(fx, px) || !gh::RundAv32(fy, py))
        throw std::overflow_error("TerrengTilPiksel: pixel position outside 32 bits");
}

void cTegneflate::TerrengTilPunkt(double x, double y, Point* p, bool roter) const {
    TerrengTilPiksel(x, y, &p->x, &p->y, roter);
}

bool cTegneflate::TerrengTilPikselFlyt(double x, double y, float* px, float* py, bool roter) const {
    if (!visning_ || visning_->pikselX * visning_->faktorX == 0 || visning_->pikselY * visning_->faktorY == 0)
        return false;
    double fx = 0, fy = 0;
    tilPiksel(*visning_, x, y, &fx, &fy, roter);
    *px = static_cast<float>(fx);
    *py = static_cast<float>(fy);
    return true;
}

bool cTegneflate::TerrengTilPikselDobbel(double x, double y, double* px, double* py) const {
    if (!visning_)
        return false;
    tilPiksel(*visning_, x, y, px, py);
    return std::isfinite(*px) && std::isfinite(*py);
}

void cTegneflate::TerrengTilPikselDobbel(int32_t n, const double* xs, const double* ys, plat::qt::PointF* ut) const {
    if (!visning_) {
        std::fill_n(ut, std::max(n, 0), plat::qt::PointF{0.0, 0.0});
        return;
    }
    const Visningstilstand& v = *visning_;
    for (int32_t i = 0; i < n; ++i)
        tilPiksel(v, xs[i], ys[i], &ut[i].x, &ut[i].y);
}

bool cTegneflate::TerrengTilPikselSjekket(double x, double y, int32_t* px, int32_t* py) const {
    double fx = 0, fy = 0;
    tilPiksel(*visning_, x, y, &fx, &fy);
    // Rounded into locals first, so px and py are either both set or both untouched.
    int32_t ix = 0, iy = 0;
    if (!gh::RundAv32(fx, &ix) || !gh::RundAv32(fy, &iy))
        return false;
    *px = ix;
    *py = iy;
    return true;
}

namespace {
void boks(const double* xs, const double* ys, int32_t n, double* minX, double* minY, double* maxX, double* maxY) {
    *minX = *minY = 1e16;
    *maxX = *maxY = -999999999999999.9;
    // With no points the start values stay, the minimum above the maximum, so a usable box needs n
    // of at least 1.
    for (int32_t i = 0; i < n; ++i) {
        *minX = std::min(*minX, xs[i]);
        *minY = std::min(*minY, ys[i]);
        *maxX = std::max(*maxX, xs[i]);
        *maxY = std::max(*maxY, ys[i]);
    }
}
} // namespace

void cTegneflate::TerrengBoksTilPiksel(Rect* r, const double* xs, const double* ys, int32_t n, int withRotation,
                                       int32_t* width, int32_t* height) {
    double minX, minY, maxX, maxY;
    boks(xs, ys, n, &minX, &minY, &maxX, &maxY);
    const bool roter = withRotation != 0;
    // The south-west corner goes into left and top, so top is the larger pixel y in an unturned
    // view: south at 700 and north at 100 give top 700, bottom 100 and height 600. With rotation
    // these two corners are turned, not the box around all four.
    TerrengTilPiksel(minX, minY, &r->left, &r->top, roter);
    TerrengTilPiksel(maxX, maxY, &r->right, &r->bottom, roter);
    *width = r->right - r->left;
    *height = r->top - r->bottom;
}

void cTegneflate::TerrengBoksTilPikselFlyt(float r[4], const double* xs, const double* ys, int32_t n,
                                           int withRotation) {
    double minX, minY, maxX, maxY;
    boks(xs, ys, n, &minX, &minY, &maxX, &maxY);
    const bool roter = withRotation != 0;
    // Here the north-west corner comes first, so r[1] is the upper edge when unturned, unlike in
    // TerrengBoksTilPiksel.
    TerrengTilPikselFlyt(minX, maxY, &r[0], &r[1], roter);
    TerrengTilPikselFlyt(maxX, minY, &r[2], &r[3], roter);
}

void cTegneflate::RoterPunkt(double x, double y, double* rx, double* ry) const {
    const Visningstilstand& v = *visning_;
    // Goes by the stored angle and not by rotasjonIBruk, so the point is turned about the origin
    // even after SlaaAvRotasjon.
    if (v.rotasjon == 0) {
        *rx = x;
        *ry = y;
        return;
    }
    const double cr = std::cos(v.rotasjon), sr = std::sin(v.rotasjon);
    *rx = (x - v.origoX) * cr - (y - v.origoY) * sr + v.origoX;
    *ry = (y - v.origoY) * cr + (x - v.origoX) * sr + v.origoY;
}

plat::qt::Xform cTegneflate::Rotasjonstransform() const {
    const Visningstilstand& v = *visning_;
    const double sx = v.pikselX * v.faktorX, sy = v.pikselY * v.faktorY;
    // With u = dx / sx and w = dy / sy as the unturned pixel position, tilPiksel's turned x is u *
    // cos - w * sin * sy / sx and its y is w * cos + u * sin * sx / sy. These are the four factors
    // returned; a pixel size of 0 cannot be divided by and gives the identity.
    if (!(v.rotert == 1 && v.rotasjonIBruk == 1) || sx == 0 || sy == 0)
        return {};
    // tilPiksel with and without the turn, the one written through the other.
    return {v.cosinus, v.sinus * sx / sy, -v.sinus * sy / sx, v.cosinus, 0, 0};
}

// ---------------------------------------------------------------- window and picture

void cTegneflate::SettPikselvindu(Rect r) {
    visning_->pikselVindu[0] = r.left;
    visning_->pikselVindu[1] = r.top;
    visning_->pikselVindu[2] = r.right - r.left;
    visning_->pikselVindu[3] = r.bottom - r.top;
}

void cTegneflate::OppdaterStorrelse() {
    if (!visning_)
        return;
    // One by one pixel is the fallback for a window or picture without extent.
    Rect r{0, 0, 1, 1};
    if (vindu_) {
        std::lock_guard lock(vindu_->lock());
        const QPoint tl = vindu_->mapToGlobal(QPoint(0, 0));
        if (vindu_->width() > 0 && vindu_->height() > 0)
            r = {tl.x(), tl.y(), tl.x() + vindu_->width(), tl.y() + vindu_->height()};
        // The canvas makes a new surface when it is resized.
        if (dc_ != &vindu_->surface()) {
            dc_ = &vindu_->surface();
            tegner_->KobleTilFlate(this, false);
        }
    } else if (dc_ && dc_->buffer()) {
        if (dc_->buffer()->width() > 0 && dc_->buffer()->height() > 0)
            r = {0, 0, dc_->buffer()->width(), dc_->buffer()->height()};
    }
    SettPikselvindu(r);
    // Origin and scale are kept, so a larger unturned window shows more terrain to the right and
    // below.
    OppdaterVindu();
}

void cTegneflate::OppdaterVindu() {
    Point p[4];
    // The engine's corners must come in the order of hjorner, since p[i] goes to elements 2i and
    // 2i + 1.
    tegner_->GH_HentHjorner(&p[0], &p[1], &p[2], &p[3]);
    for (int i = 0; i < 4; ++i)
        PikselTilTerreng(p[i].x, p[i].y, &visning_->hjorner[2 * i], &visning_->hjorner[2 * i + 1]);
}

void cTegneflate::HentHjornepunkter(Point* upperRight, Point* lowerLeft) {
    tegner_->GH_HentToHjorner(upperRight, lowerLeft);
}

void cTegneflate::FyllBakgrunn() {
    Point ur, ll;
    tegner_->GH_HentToHjorner(&ur, &ll);
    tegner_->GH_FyllFarge(ur, ll, nullptr, bakgrunnsfarge_);
}

void cTegneflate::LagSkjermkopi() {
    skjermkopi_.reset();
    Point ur, ll;
    tegner_->GH_HentToHjorner(&ur, &ll);
    // The arguments are left, top, right and bottom, picked from the two corners. An empty picture
    // leaves no copy at all, as the old one is already gone.
    plat::qt::ImageBuffer kopi = tegner_->GH_KopierBilde(ll.x, ur.y, ur.x, ll.y);
    if (!kopi.isNull())
        skjermkopi_ = std::make_unique<plat::qt::ImageBuffer>(std::move(kopi));
}

void cTegneflate::SlettSkjermkopi() { skjermkopi_.reset(); }

// ---------------------------------------------------------------- dpi

int32_t SkalerForDpi(int32_t dpi, int32_t length) {
    if (dpi <= 0)
        return length;
    // A length of 10 at 144 dpi gives 15.
    return gh::MulDiv(length, dpi, 96);
}

int32_t SkalerForDpi(const plat::qt::Canvas* window, int32_t length) {
    int32_t dpi = 0;
    if (window)
        dpi = window->logicalDpiX();
    if (dpi <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return length;
        dpi = static_cast<int32_t>(std::lround(screen->logicalDotsPerInch()));
    }
    return SkalerForDpi(dpi, length);
}
