// The engine's life cycle, its pictures and its drawing state.
#include "GH_Tegner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>
#include <span>

#include "GH_Intern.h"
#include "HL_Logg.h"
#include "Number.h"
#include "Surface.h"
#include "UT_Tall.h"
#include "cTegneflate.h"

using plat::qt::Brush;
using plat::qt::ColorRef;
using plat::qt::ImageBuffer;
using plat::qt::Point;
using plat::qt::Rect;
using plat::qt::Surface;

namespace {

// The shared pixel buffer of clears and blends, kept while its size stays.
std::mutex g_bufferLaas;
std::vector<uint32_t> g_buffer;

// The caller must hold g_bufferLaas for as long as it uses the returned pointer. A change of size
// swaps in a fresh vector, so the old memory is released instead of lingering as capacity and
// earlier pointers become invalid. With an unchanged size the old pixels are still there, so the
// caller has to overwrite all of them.
uint32_t* DeltBuffer(std::size_t pixels) {
    if (g_buffer.size() != pixels)
        std::vector<uint32_t>(pixels).swap(g_buffer);
    return g_buffer.data();
}

} // namespace

std::mutex& GH_PikselbufferLaas() { return g_bufferLaas; }

void GH_Tegner::Logg(const char* format, ...) const {
    va_list ap;
    va_start(ap, format);
    const std::string tekst = plat::vformat(format, ap);
    va_end(ap);
    HL_SkrivLogg(tekst);
}

// ---------------------------------------------------------------- life cycle

GH_Tegner::GH_Tegner(cTegneflate* surface, bool ownBitmap) {
    // KobleTilFlate locks both mutexes again on this thread, so this relies on them being
    // recursive. Its result is not kept; dc_ tells whether there is a surface to read the text
    // alignment from.
    std::scoped_lock lock(Laas(), blandLaas_);
    KobleTilFlate(surface, ownBitmap);
    if (dc_)
        tekstJustering_ = dc_->textAlign();
}

GH_Tegner::~GH_Tegner() { FrigiDc(); }

bool GH_Tegner::KobleTilFlate(cTegneflate* surface, bool ownBitmap) {
    std::lock_guard lock(Laas());
    if (!surface || !surface->HentVisning() || !surface->HentDc())
        return false;
    // The new view is stored before the bitmap is made, because GH_LagBitmap reads the resolution
    // from visning_. FrigiDc still works on the old dc_, which gets its original pen, brush and
    // font back before it is dropped.
    flate_ = surface;
    visning_ = surface->HentVisning();
    FrigiDc();
    // FrigiDc returns early when dc_ is null, so the saved objects are cleared here as well.
    // Otherwise something saved from an earlier surface could be selected into the new one.
    startPenn_.reset();
    startPensel_.reset();
    startFont_.reset();
    egetBilde_ = ownBitmap;
    // A window without width or height still gives a picture of 1 x 1, so creation does not fail
    // on a zero size.
    const int32_t w = std::max(1, visning_->pikselVindu[2]), h = std::max(1, visning_->pikselVindu[3]);
    if (ownBitmap) {
        bilde_ = GH_LagBitmap(w, h);
        if (!bilde_)
            return false;
        egenDc_ = std::make_unique<Surface>(*bilde_);
        // dc_ is still null from FrigiDc at this point, so a failure leaves the engine detached
        // and the drawing methods that test dc_ do nothing.
        if (!egenDc_->isActive()) {
            egenDc_.reset();
            bilde_.reset();
            return false;
        }
        dc_ = egenDc_.get();
    } else {
        dc_ = surface->HentDc();
    }
    std::lock_guard blend(blandLaas_);
    blandeBilde_ = std::make_unique<ImageBuffer>(w, h, ImageBuffer::Format::Premultiplied);
    return !blandeBilde_->isNull();
}

// Hands the original font, pen and brush back to the surface, which may belong to someone else,
// and then drops the engine's own objects. A null dc_ ends the call at once, so calling it twice
// does no harm.
void GH_Tegner::FrigiDc() {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    {
        std::lock_guard blend(blandLaas_);
        blandeBilde_.reset();
    }
    if (startFont_)
        dc_->selectFont(*startFont_);
    if (startPenn_)
        dc_->selectPen(*startPenn_);
    if (startPensel_)
        dc_->selectBrush(*startPensel_);
    startFont_.reset();
    startPenn_.reset();
    startPensel_.reset();
    // The surface draws into bilde_, so it has to go before the picture does.
    egenDc_.reset();
    bilde_.reset();
    dc_ = nullptr;
}

// Negative sizes are accepted and used by magnitude. The view's resolution, in pixels per metre,
// is stamped on the picture so that GH_HentOpplosning can read it back. Returns null when the
// buffer cannot be allocated.
std::unique_ptr<ImageBuffer> GH_Tegner::GH_LagBitmap(int32_t w, int32_t h) const {
    auto b = std::make_unique<ImageBuffer>(std::abs(w), std::abs(h), ImageBuffer::Format::Premultiplied);
    if (b->isNull())
        return nullptr;
    if (visning_) {
        b->setDotsPerMeter(static_cast<int32_t>(std::lround(visning_->opplosningX)),
                           static_cast<int32_t>(std::lround(visning_->opplosningY)));
    }
    return b;
}

// ---------------------------------------------------------------- pictures

// Paper colour with alpha 1: drawing makes pixels opaque, so alpha 1 marks
// background that nothing was drawn on.
// Filled line by line in place: no shared buffer, so no buffer lock taken
// under the engine's lock (a blend takes the two the other way round).
bool GH_Tegner::GH_TomBilde() {
    std::lock_guard lock(Laas());
    if (!bilde_ || bilde_->isNull())
        return false;
    // Without a surface the paper is white, which gives the pixel value 0x01FFFFFF. The colour is
    // taken apart and packed again because the picture wants alpha, red, green and blue from the
    // top byte down.
    const ColorRef papir = flate_ ? flate_->HentPapirfarge() : 0xFFFFFF;
    const uint32_t verdi = 0x01000000u | (uint32_t(plat::qt::redOf(papir)) << 16) |
                           (uint32_t(plat::qt::greenOf(papir)) << 8) | plat::qt::blueOf(papir);
    const std::size_t w = static_cast<std::size_t>(bilde_->width());
    for (int32_t y = 0; y < bilde_->height(); ++y)
        std::fill_n(bilde_->scanLine(y), w, verdi);
    return true;
}

// Takes a snapshot of the engine's picture, turns it into premultiplied pixels with the constant
// alpha worked in, and composes it onto target. It needs an own picture, so an engine that draws
// straight on a borrowed surface gets false.
bool GH_Tegner::GH_BlandInn(Surface* target, GH_Blandefunksjon blend) {
    if (!target)
        return false;
    // The order is buffer lock, engine lock, blend lock. A caller that already holds the engine's
    // lock would reverse the first two and could deadlock with a blend on another thread.
    std::lock_guard buffer(g_bufferLaas);
    std::unique_lock lock(Laas());
    if (!dc_ || !bilde_ || bilde_->isNull())
        return false;
    const int32_t w = bilde_->width(), h = bilde_->height();
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    uint32_t* buf = DeltBuffer(n);
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(bilde_->scanLine(y), w, buf + static_cast<std::size_t>(w) * static_cast<std::size_t>(y));
    const uint32_t a = blend.konstantAlfa;
    // Scaling by the constant alpha is looked up, since opaque pixels need it three times each.
    // With a constant alpha of 128, channel value 200 becomes 200 * 128 / 255, about 100.
    uint8_t t[256];
    for (uint32_t i = 0; i < 256; ++i)
        t[i] = static_cast<uint8_t>(gh::MulDiv(i, a, 255));
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t p = buf[i];
        uint32_t A = p >> 24, R = (p >> 16) & 0xFF, G = (p >> 8) & 0xFF, B = p & 0xFF;
        if (A <= 1) {
            // Untouched background (1), or cleared (0): fully transparent.
            buf[i] = 0;
            continue;
        }
        // An opaque pixel takes the constant alpha as its own, so scaling the channels by that
        // alpha is the whole premultiplication. With 255 the pixel passes through unchanged.
        if (A == 255) {
            if (a != 255) {
                R = t[R];
                G = t[G];
                B = t[B];
                A = a;
            }
        } else {
            // Antialiased edges drawn over the background: premultiply.
            if (a != 255)
                A = static_cast<uint32_t>(gh::MulDiv(A, a, 255));
            // The channels are scaled by the alpha that already includes the constant one. For
            // pixel alpha 128 and constant alpha 128, A becomes 64 and a red of 200 becomes 50.
            R = R ? static_cast<uint32_t>(gh::MulDiv(R, A, 255)) : 0;
            G = G ? static_cast<uint32_t>(gh::MulDiv(G, A, 255)) : 0;
            B = B ? static_cast<uint32_t>(gh::MulDiv(B, A, 255)) : 0;
        }
        buf[i] = (A << 24) | (R << 16) | (G << 8) | B;
    }
    std::lock_guard blendLock(blandLaas_);
    // The blend picture follows the size of bilde_, which may have changed since the last blend.
    if (!blandeBilde_ || blandeBilde_->width() != w || blandeBilde_->height() != h)
        blandeBilde_ = std::make_unique<ImageBuffer>(w, h, ImageBuffer::Format::Premultiplied);
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(buf + static_cast<std::size_t>(w) * static_cast<std::size_t>(y), w, blandeBilde_->scanLine(y));
    // The engine's picture is not read from here on, so drawing may go on while the target
    // composes. The buffer and blend locks stay held until return, because alphaBlend still reads
    // blandeBilde_.
    lock.unlock();
    // The pixels carry the constant alpha already: compose by their own alpha.
    return target->alphaBlend(plat::qt::rectXywh(0, 0, w, h), *blandeBilde_, plat::qt::rectXywh(0, 0, w, h), 255,
                              true);
}

// Makes the pictures anew for the current window size and puts the old content back, displaced by
// dx, dy. An engine without an own picture gets just a new blend picture.
void GH_Tegner::GH_NyeBitmaps(int32_t dx, int32_t dy) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    Point p1, p2, p3, p4;
    GH_HentHjorner(&p1, &p2, &p3, &p4);
    // The corners are in logical coordinates, where an axis may run backwards, hence the absolute
    // differences. The lower bound of 1 covers an empty window.
    const int32_t w = std::max(1, std::abs(p2.x - p1.x)), h = std::max(1, std::abs(p4.y - p1.y));
    {
        std::lock_guard blend(blandLaas_);
        blandeBilde_ = std::make_unique<ImageBuffer>(w, h, ImageBuffer::Format::Premultiplied);
    }
    if (!egetBilde_)
        return;
    auto nytt = GH_LagBitmap(w, h);
    // Nothing has been moved yet, so a failed allocation leaves the old picture and its surface in
    // use.
    if (!nytt)
        return;
    // The old picture and surface live on in locals until the method returns, as their state and
    // pixels are read below. Locals are destroyed in reverse order, so the surface goes before the
    // picture it draws in.
    std::unique_ptr<ImageBuffer> gammelt = std::move(bilde_);
    std::unique_ptr<Surface> gammelDc = std::move(egenDc_);
    if (gammelDc)
        gammelDc->painter().end(); // the old picture is read below
    // GH_TomBilde works on bilde_, so the new picture must be in place first. It is filled as raw
    // pixels before a Surface is opened on it.
    bilde_ = std::move(nytt);
    GH_TomBilde();
    egenDc_ = std::make_unique<Surface>(*bilde_);
    dc_ = egenDc_.get();
    if (gammelDc) {
        // The drawing state carries over to the new picture.
        dc_->selectPen(gammelDc->pen());
        dc_->selectBrush(gammelDc->brush());
        dc_->selectFont(gammelDc->font());
        dc_->setTextColor(gammelDc->textColor());
        dc_->setBkColor(gammelDc->bkColor());
        dc_->setBkMode(gammelDc->bkMode());
        dc_->setTextAlign(gammelDc->textAlign());
        dc_->setRop2(gammelDc->rop2());
        dc_->setFillMode(gammelDc->fillMode());
    }
    // With dx 20 and dy 0 the old left edge lands at x = 20, and columns 0 to 19 keep the
    // untouched background that GH_BlandInn makes transparent.
    if (gammelt)
        dc_->bitBlt(plat::qt::rectXywh(dx, dy, gammelt->width(), gammelt->height()), *gammelt, {0, 0});
}

// The old pixel 0, 0 is moved to where the terrain point x, y now falls. If the point cannot be
// converted to pixels, the pictures stay as they are.
void GH_Tegner::GH_FlyttBilde(double x, double y) {
    int32_t px = 0, py = 0;
    if (flate_->TerrengTilPikselSjekket(x, y, &px, &py))
        GH_NyeBitmaps(px, py);
}

// Paints the area a grown window has gained, with the old content kept in the upper left. False
// means either that neither side grew or that something failed. From 800 x 600, a request for 1000
// x 500 still goes ahead because the width grew.
bool GH_Tegner::GH_FyllUtvidelse(int32_t width, int32_t height) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return false;
    // Without an own picture, the blend picture stands in as the record of the previous size.
    const int32_t w0 = bilde_ ? bilde_->width() : (blandeBilde_ ? blandeBilde_->width() : 0);
    const int32_t h0 = bilde_ ? bilde_->height() : (blandeBilde_ ? blandeBilde_->height() : 0);
    if (width <= w0 && height <= h0)
        return false;
    ImageBuffer temp(width, height);
    if (temp.isNull())
        return false;
    {
        // Everything is put together in temp and reaches dc_ in one copy. The inner scope closes
        // the surface on temp before temp is read.
        Surface ts(temp);
        if (!ts.isActive())
            return false;
        // White goes underneath so that a brush with gaps in its pattern still has a defined
        // ground.
        ts.fillRect(plat::qt::rectXywh(0, 0, width, height), Brush::solid(0xFFFFFF));
        ts.fillRect(plat::qt::rectXywh(0, 0, width, height), flate_->HentUtenforPensel());
        if (const ImageBuffer* gammel = bilde_ ? bilde_.get() : dc_->buffer())
            ts.bitBlt(plat::qt::rectXywh(0, 0, std::min(w0, gammel->width()), std::min(h0, gammel->height())), *gammel,
                      {0, 0});
    }
    return dc_->bitBlt(plat::qt::rectXywh(0, 0, width, height), temp, {0, 0});
}

bool GH_Tegner::GH_KopierInn(int32_t x, int32_t y, int32_t w, int32_t h, const ImageBuffer& source, int32_t sx,
                             int32_t sy, plat::qt::BlitRop rop) {
    std::lock_guard lock(Laas());
    return dc_ && dc_->bitBlt(plat::qt::rectXywh(x, y, w, h), source, {sx, sy}, rop);
}

bool GH_Tegner::GH_KopierUt(Surface& target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                            plat::qt::BlitRop rop) {
    std::lock_guard lock(Laas());
    // The engine's own picture is preferred; otherwise the buffer behind dc_ is read. A device
    // without a buffer has nothing to copy from, and the result is false.
    const ImageBuffer* kilde = bilde_ ? bilde_.get() : (dc_ ? dc_->buffer() : nullptr);
    return kilde && target.bitBlt(plat::qt::rectXywh(x, y, w, h), *kilde, {sx, sy}, rop);
}

ImageBuffer GH_Tegner::GH_KopierBilde(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return {};
    return dc_->copyOut(Rect{left, top, right, bottom});
}

// Gives the window's corners in logical coordinates, clockwise from the upper left: p1 upper left,
// p2 upper right, p3 lower right, p4 lower left. All four pointers must be valid. Without dc_ the
// pixel corners are returned unmapped.
void GH_Tegner::GH_HentHjorner(Point* p1, Point* p2, Point* p3, Point* p4) {
    std::lock_guard lock(Laas());
    const int32_t W = visning_ ? visning_->pikselVindu[2] : 0, H = visning_ ? visning_->pikselVindu[3] : 0;
    const Point d[4] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    Point* ut[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i)
        *ut[i] = dc_ ? dc_->toLogical(d[i]) : d[i];
}

void GH_Tegner::GH_HentToHjorner(Point* upperRight, Point* lowerLeft) {
    Point p1, p2, p3, p4;
    GH_HentHjorner(&p1, &p2, &p3, &p4);
    *upperRight = p2;
    *lowerLeft = p4;
}

// The result is in pixels per metre, and 0 when there is no surface. A device 1920 pixels and 480
// mm wide gives 4000; if the size in mm is missing, 96 dpi gives 96 / 0.0254, about 3780.
double GH_Tegner::GH_HentOpplosning(bool vertical) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return 0;
    // A picture knows its resolution exactly; other devices by their caps.
    if (const ImageBuffer* b = dc_->buffer()) {
        const int32_t dpm = vertical ? b->dotsPerMeterY() : b->dotsPerMeterX();
        if (dpm > 0)
            return dpm;
    }
    const plat::qt::DeviceCaps c = dc_->deviceCaps();
    if (vertical)
        return c.heightMm > 0 ? double(c.height) / c.heightMm * 1000.0 : c.dpiY / 0.0254;
    return c.widthMm > 0 ? double(c.width) / c.widthMm * 1000.0 : c.dpiX / 0.0254;
}

// The corners may come in any order. Colour 0 stands for the surface's background colour when
// flate_ is set, not for black. A given dc is painted without the engine's lock, so the caller has
// to keep other threads away from it.
void GH_Tegner::GH_FyllFarge(Point corner1, Point corner2, Surface* dc, ColorRef colour) {
    if (colour == 0 && flate_)
        colour = flate_->HentBakgrunnsfarge();
    const int32_t x0 = std::min(corner2.x, corner1.x), x1 = std::max(corner2.x, corner1.x);
    const int32_t y0 = std::min(corner2.y, corner1.y), y1 = std::max(corner2.y, corner1.y);
    const Rect r{x0, y0, x1, y1};
    if (dc) {
        dc->fillRect(r, Brush::solid(colour));
        return;
    }
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->fillRect(r, Brush::solid(colour));
}

// Paints the terrain rectangle as paper if its pixel bounding box touches the visible area. That
// area runs from lowerLeft.x to upperRight.x and from upperRight.y to lowerLeft.y. A corner that
// cannot be converted means nothing is painted. flate_ and visning_ must be set.
void GH_Tegner::GH_FyllPapir(Surface* dc, double x1, double y1, double x2, double y2, Point upperRight,
                             Point lowerLeft) {
    int32_t px[4], py[4];
    if (!flate_->TerrengTilPikselSjekket(x1, y1, &px[0], &py[0]) ||
        !flate_->TerrengTilPikselSjekket(x2, y2, &px[1], &py[1]))
        return;
    int n = 2;
    // In a rotated view two opposite corners do not span the bounding box. A square turned 45
    // degrees has one diagonal level, so those two corners alone would give a box with no height.
    if (visning_->rotert && visning_->rotasjonIBruk) {
        if (!flate_->TerrengTilPikselSjekket(x1, y2, &px[2], &py[2]) ||
            !flate_->TerrengTilPikselSjekket(x2, y1, &px[3], &py[3]))
            return;
        n = 4;
    }
    const int32_t minX = *std::min_element(px, px + n), maxX = *std::max_element(px, px + n);
    const int32_t minY = *std::min_element(py, py + n), maxY = *std::max_element(py, py + n);
    if (minX > upperRight.x || maxX < lowerLeft.x || maxY < upperRight.y || minY > lowerLeft.y)
        return;
    std::lock_guard lock(Laas());
    // dc_ is pointed at the given surface while the rectangle is drawn, then put back. The lock
    // covers the whole swap, and no return may be added before dc_ is restored.
    Surface* egen = dc_;
    if (dc)
        dc_ = dc;
    GH_FyllRektangel(x1, y1, x2, y2, flate_->HentPapirfarge(), 1);
    dc_ = egen;
}

// Shows the previous picture stretched to its place in the new view, on top of fresh background
// and paper where asked for. It needs a surface with a readable buffer.
void GH_Tegner::GH_SkalerForrigeBilde(bool fillBackground, const double dataBox[4]) {
    std::lock_guard lock(Laas());
    if (!dc_ || !dc_->buffer() || !visning_)
        return;
    const ImageBuffer& gammelt = *dc_->buffer();
    const int32_t W = visning_->pikselVindu[2], H = visning_->pikselVindu[3];
    ImageBuffer temp(std::max(1, W), std::max(1, H));
    std::unique_ptr<Surface> ts;
    if (!temp.isNull())
        ts = std::make_unique<Surface>(temp);
    // The work is done in temp so that the old picture stays readable as the source. If temp
    // cannot be drawn on, dc_ itself is the target.
    Surface* maal = ts && ts->isActive() ? ts.get() : dc_;
    Point ur, ll;
    GH_HentToHjorner(&ur, &ll);
    if (fillBackground)
        GH_FyllFarge(ur, ll, maal, flate_->HentBakgrunnsfarge());
    if (dataBox)
        GH_FyllPapir(maal, dataBox[0], dataBox[1], dataBox[2], dataBox[3], ur, ll);
    // forrigeHjorner holds x, y pairs in terrain coordinates; pairs 0 and 2 are opposite corners
    // of the previous view. If the view doubles in scale about the centre of an 800 x 600 window,
    // they map to -400, -300 and 1200, 900.
    const double* f = visning_->forrigeHjorner;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    if (!flate_->TerrengTilPikselSjekket(f[0], f[1], &ax, &ay) ||
        !flate_->TerrengTilPikselSjekket(f[4], f[5], &bx, &by))
        return;
    if (maal != dc_) {
        maal->setStretchMode(plat::qt::StretchMode::Smooth);
        maal->stretchBlt(Rect{ax, ay, bx, by}, gammelt, Rect{0, 0, gammelt.width(), gammelt.height()});
        // The surface on temp is closed before temp is copied to dc_.
        ts.reset();
        dc_->bitBlt(plat::qt::rectXywh(0, 0, temp.width(), temp.height()), temp, {0, 0});
    } else {
        const ImageBuffer kopi(gammelt.image().copy());
        dc_->setStretchMode(plat::qt::StretchMode::Smooth);
        dc_->stretchBlt(Rect{ax, ay, bx, by}, kopi, Rect{0, 0, kopi.width(), kopi.height()});
    }
}

// ---------------------------------------------------------------- drawing state

void GH_Tegner::VelgPennInn(const plat::qt::Pen& pen) {
    // The first pen selected pushes out the surface's own, which is kept for FrigiDc to put back.
    // Later pens replace one of the engine's, so the old one need not be fetched. The caller holds
    // the lock and has checked dc_.
    if (startPenn_)
        dc_->usePen(pen);
    else
        startPenn_ = dc_->selectPen(pen);
}

void GH_Tegner::VelgPenselInn(const Brush& brush) {
    const Brush gammel = dc_->selectBrush(brush);
    // Just the first brush pushed out is the surface's own; overwriting it later would make
    // FrigiDc put back one of the engine's.
    if (!startPensel_)
        startPensel_ = gammel;
}

void GH_Tegner::VelgFontInn(const plat::qt::Font& font) {
    plat::qt::Font gammel = dc_->selectFont(font);
    if (!startFont_)
        startFont_ = std::move(gammel);
}

// Converts hundredths of a millimetre to pixels, with the resolution in pixels per metre. At 3780,
// a width of 100 gives 3.78 before rounding. The result is at least 1, so thin lines stay visible.
int32_t GH_Tegner::PennBredde(double hundredths) const {
    const double res = visning_ ? visning_->opplosningY : 3780;
    return std::max<int32_t>(1, UT_RoundDL(hundredths * res / 100000.0));
}

void GH_Tegner::GH_VelgPensel(const Brush& brush) {
    std::lock_guard lock(Laas());
    if (dc_)
        VelgPenselInn(brush);
}

void GH_Tegner::GH_LagPenn(int32_t style, int32_t endCap, int32_t join, uint32_t width, int32_t brushStyle,
                           ColorRef colour, int32_t hatch, uint32_t dashCount, const uint32_t* dashes) {
    std::lock_guard lock(Laas());
    if (dc_)
        lagPennLaast(style, endCap, join, width, brushStyle, colour, hatch, dashCount, dashes);
}

// The result concerns the lines in omr, not the pen. With omr null the pen is selected all the
// same and false comes back.
bool GH_Tegner::GH_VelgLinjepenn(const GH_Linjepenn& p, int32_t n, const double* omr) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return false;
    dc_->setBkMode(p.bkMode == 2 ? plat::qt::BkMode::Opaque : plat::qt::BkMode::Transparent);
    dc_->setBkColor(p.bkColour);
    lagPennLaast(p.style, p.endCap, p.join, p.width, p.brushStyle, p.colour, p.hatch, p.dashCount,
                 p.dashCount == 0 ? nullptr : p.dashes.data(), &p);
    return omr && linjerUtenMerkeLaast(n, omr);
}

namespace {
// Numbers the pens built by all engines in the process. The count is raised before use, so 0 is
// free to mean that no pen is remembered, and a number from one engine cannot match a pen in
// another. It is atomic because engines may hold different locks.
std::atomic<uint64_t> g_pennebygg{0};
}

// Finds the pen among those already built, or builds it, and selects it. The caller holds the lock
// and has checked dc_. The search goes from cheap to dear: the slot remembered in kjent, the pen
// used last, the whole table.
void GH_Tegner::lagPennLaast(int32_t style, int32_t endCap, int32_t join, uint32_t width, int32_t brushStyle,
                             ColorRef colour, int32_t hatch, uint32_t dashCount, const uint32_t* dashes,
                             const GH_Linjepenn* kjent) {
    const double opplosning = visning_ ? visning_->opplosningY : 3780;
    auto funnet = lagetPenn_.end();
    // A slot may have been reused since, so its build number must match too. The pen's own values
    // are not compared here, so a GH_Linjepenn that is altered after use must have bygg set back
    // to 0. The resolution counts because widths are stored in pixels.
    if (kjent && kjent->bygg != 0 && kjent->plass < lagetPenn_.size() &&
        lagetPenn_[kjent->plass].bygg == kjent->bygg && lagetPenn_[kjent->plass].opplosning == opplosning)
        funnet = lagetPenn_.begin() + static_cast<std::ptrdiff_t>(kjent->plass);
    if (funnet == lagetPenn_.end()) {
        const bool bruker = style == static_cast<int32_t>(plat::qt::PenStyle::User) && dashes && dashCount > 0;
        const std::array<int32_t, 7> valg{style, endCap, join, static_cast<int32_t>(width), brushStyle,
                                          static_cast<int32_t>(colour), hatch};
        // Dashes matter just for the user style; for other styles the span is empty, so stray dash
        // data does not cause a second pen to be built.
        const std::span<const uint32_t> streklengder(dashes, bruker ? dashCount : 0);
        const auto somDen = [&](const LagetPenn& l) {
            return l.laget && l.valg == valg && l.opplosning == opplosning &&
                   std::equal(streklengder.begin(), streklengder.end(), l.streker.begin(), l.streker.end());
        };
        funnet = lagetPenn_.begin() + static_cast<std::ptrdiff_t>(sistLagetPenn_);
        if (!somDen(*funnet))
            funnet = std::find_if(lagetPenn_.begin(), lagetPenn_.end(), somDen);
        if (funnet == lagetPenn_.end()) {
            // Slots are replaced in turn, starting again at 0 after the last. The new build number
            // also makes any GH_Linjepenn that remembers the replaced pen search again.
            funnet = lagetPenn_.begin() + static_cast<std::ptrdiff_t>(nesteLagetPenn_);
            nesteLagetPenn_ = (nesteLagetPenn_ + 1) % lagetPenn_.size();
            *funnet = LagetPenn{true, ++g_pennebygg, valg, {streklengder.begin(), streklengder.end()}, opplosning,
                                lagPenn(style, endCap, join, width, brushStyle, colour, hatch, dashCount, dashes)};
        }
        if (kjent) {
            kjent->plass = static_cast<size_t>(funnet - lagetPenn_.begin());
            kjent->bygg = funnet->bygg;
        }
    }
    // Until startPenn_ is set, the pen has to be selected even if it equals the current one,
    // because that first selection is what saves the surface's original.
    sistLagetPenn_ = static_cast<size_t>(funnet - lagetPenn_.begin());
    // The surface's pen already: selecting it again changes nothing.
    if (!startPenn_ || !(dc_->pen() == funnet->penn))
        VelgPennInn(funnet->penn);
}

plat::qt::Pen GH_Tegner::lagPenn(int32_t style, int32_t endCap, int32_t join, uint32_t width, int32_t brushStyle,
                                 ColorRef colour, int32_t hatch, uint32_t dashCount, const uint32_t* dashes) const {
    std::vector<double> streker;
    const bool bruker = style == static_cast<int32_t>(plat::qt::PenStyle::User) && dashes && dashCount > 0;
    if (bruker) {
        // At most 12 dash lengths are used. Each becomes at least one pixel, so short dashes and
        // gaps do not vanish.
        for (uint32_t i = 0; i < std::min<uint32_t>(dashCount, 12); ++i)
            streker.push_back(PennBredde(dashes[i]));
    }
    // Cap, style and join share one word of flags. A width above 0 makes a geometric pen in
    // pixels; width 0 gives a plain one-pixel pen, except with user dashes, where the pen is
    // geometric with width 0.
    uint32_t bits = static_cast<uint32_t>(endCap) | static_cast<uint32_t>(style) | static_cast<uint32_t>(join);
    uint32_t px = 1;
    if (width > 0) {
        px = static_cast<uint32_t>(PennBredde(width));
        bits |= plat::qt::kGeometricPenBit;
    } else if (bruker) {
        px = 0;
        bits |= plat::qt::kGeometricPenBit;
    }
    Brush b;
    b.style = brushStyle == 2 ? plat::qt::BrushStyle::Hatched
              : brushStyle == 1 ? plat::qt::BrushStyle::Null
                                : plat::qt::BrushStyle::Solid;
    b.color = colour & 0xFFFFFF;
    b.hatch = static_cast<plat::qt::Hatch>(std::clamp(hatch, 0, 5));
    return plat::qt::Pen::fromStyleBits(bits, px, b, std::move(streker));
}

// Unlike lagPenn, this passes the width on without converting it. It also bypasses the table of
// built pens; lagPennLaast compares with the pen actually selected, so it notices the change.
void GH_Tegner::GH_VelgPenn(int16_t width, ColorRef colour, int16_t style) {
    std::lock_guard lock(Laas());
    if (dc_)
        VelgPennInn(plat::qt::Pen::simple(static_cast<plat::qt::PenStyle>(std::clamp<int16_t>(style, 0, 7)),
                                          static_cast<uint32_t>(std::max<int16_t>(width, 0)), colour & 0xFFFFFF));
}

// hatchOrStock is a stock brush number for kind 2 and a hatch pattern for kind 3. Kind 1 ignores
// it, and an unknown kind falls back to stock brush 2.
void GH_Tegner::GH_LagFyllPensel(int16_t kind, int32_t hatchOrStock, ColorRef colour) {
    Brush b;
    switch (kind) {
    case 1: b = Brush::solid(colour & 0xFFFFFF); break;
    case 2: b = Brush::stock(hatchOrStock); break;
    case 3: b = Brush::hatched(static_cast<plat::qt::Hatch>(std::clamp(hatchOrStock, 0, 5)), colour & 0xFFFFFF); break;
    default: b = Brush::stock(2); break;
    }
    GH_VelgPensel(b);
}

void GH_Tegner::GH_VelgFyll(ColorRef colour, int16_t fillMode, int32_t hatch) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    dc_->setFillMode(fillMode == 2 ? plat::qt::FillMode::Winding : plat::qt::FillMode::Alternate);
    // Hatch -1 asks for a solid fill; other values are clamped to 0 to 5, so -2 becomes pattern 0.
    VelgPenselInn(hatch == -1 ? Brush::solid(colour & 0xFFFFFF)
                              : Brush::hatched(static_cast<plat::qt::Hatch>(std::clamp(hatch, 0, 5)), colour & 0xFFFFFF));
}

void GH_Tegner::GH_SettBakgrunnsfarge(ColorRef colour) {
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->setBkColor(colour);
}

void GH_Tegner::GH_SettBakgrunnsmodus(int16_t mode) {
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->setBkMode(mode == 2 ? plat::qt::BkMode::Opaque : plat::qt::BkMode::Transparent);
}

void GH_Tegner::GH_SettRop2(int16_t rop) {
    std::lock_guard lock(Laas());
    if (dc_)
        dc_->setRop2(static_cast<plat::qt::Rop2>(rop));
}

// Stores the settings for later symbols and draws nothing. The two named kinds scale their size by
// factor, others take it as given. Width 0 means as wide as high, except for kSymbolFonttegn: a
// kSymbolBds height of 500 with factor 1.5 and width 0 becomes 750 x 750.
void GH_Tegner::GH_SettTegneparametre(int16_t kind, int16_t library, std::u16string_view fontName,
                                      int16_t lineWidth, int32_t symbol, uint32_t width, uint32_t height,
                                      ColorRef colour, double angle, int16_t rotationMode, double factor) {
    if (kind == kSymbolBds) {
        // Negative sizes are cut to 0 before the cast, as they would otherwise wrap to huge
        // unsigned values.
        width = static_cast<uint32_t>(std::max(0, UT_RoundDI(width * factor)));
        height = static_cast<uint32_t>(std::max(0, UT_RoundDI(height * factor)));
        bibliotekNr_ = library;
        if (width == 0)
            width = height;
    } else if (kind == kSymbolFonttegn) {
        width = static_cast<uint32_t>(std::max(0, UT_RoundDI(width * factor)));
        height = static_cast<uint32_t>(std::max(0, UT_RoundDI(height * factor)));
        fontnavn_ = std::u16string(fontName.substr(0, 100));
    } else {
        bibliotekNr_ = 0;
        if (width == 0)
            width = height;
    }
    symbolLinjebredde_ = lineWidth;
    // The low byte alone is kept, so symbol 300 is stored as 44.
    symbolNr_ = static_cast<uint8_t>(symbol & 0xFF);
    symbolVinkel_ = angle;
    symbolArt_ = static_cast<uint16_t>(kind);
    symbolBredde_ = width;
    symbolHoyde_ = height;
    symbolFarge_ = colour & 0xFFFFFF;
    symbolRotasjonsmodus_ = rotationMode;
    if (rotationMode == 2 && flate_ && visning_)
        symbolVinkel_ += flate_->HentRotasjon();
}

void GH_Tegner::GH_LagFont(std::u16string_view face, int32_t height, int32_t width, double escapement,
                           double orientation, char underline, int32_t weight, char italic, ColorRef colour,
                           int32_t align, int16_t rotationMode, double factor) {
    (void)orientation;
    // In a rotated view, mode 2 lays the text level on the screen and mode 1 subtracts the view's
    // rotation. Other modes keep the angle as given.
    if (visning_ && visning_->rotert && visning_->rotasjonIBruk) {
        if (rotationMode == 2)
            escapement = 0;
        else if (rotationMode == 1)
            escapement -= flate_->HentRotasjon();
    }
    const double resX = visning_ ? visning_->opplosningX : 3780, resY = visning_ ? visning_->opplosningY : 3780;
    plat::qt::Font f;
    f.face = GH_LosFont(face);
    // Heights are hundredths of a millimetre: 500 at 3780 pixels per metre is 18.9 pixels. The
    // lower bound of 1 keeps tiny text from ending up with height 0. The negative sign follows the
    // GDI convention for character height rather than cell height.
    f.height = -UT_RoundDL(std::max(1.0, std::round(height * factor) * resY / 100000.0));
    f.width = UT_RoundDL(std::round(width * factor) * resX / 100000.0);
    // The angle comes in radians and the font wants tenths of a degree, so pi / 2 becomes 900.
    f.escapement = UT_RoundDL(escapement * 10.0 / std::numbers::pi * 180.0);
    f.weight = weight;
    f.italic = italic != 0;
    f.underline = underline != 0;
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    VelgFontInn(f);
    dc_->setTextColor(colour & 0xFFFFFF);
    // The surface gets just the bits within 0x11F, while tekstJustering_ below keeps the full
    // value.
    dc_->setTextAlign(static_cast<uint32_t>(align) & 0x11F);
    tekstVinkel_ = escapement;
    tekstJustering_ = static_cast<uint32_t>(align);
    tekstRotasjonsmodus_ = rotationMode;
}

// Sets extra character spacing as a percentage of the width of a space. With a space of 8 pixels,
// code 50 adds 4 pixels and code -50 takes 4 away. The widths come from the selected font, so the
// font must be chosen first.
void GH_Tegner::GH_SettTegnavstand(int16_t code) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    // The old spacing is removed before measuring, as it could otherwise be counted in the widths
    // of M and the space.
    dc_->setTextCharacterExtra(0);
    tegnavstand_ = 0;
    const plat::qt::Size m = dc_->textExtent(u"M");
    if (m.cx <= 0)
        code = -1000;
    double prosent = 0;
    if (code >= -999) {
        prosent = code;
    } else if (code == -1001) {
        // For codes -1001 to -1003 the percentage is itself taken from the width of M: a third, a
        // half or the whole of it.
        prosent = std::round(m.cx / 3.0);
    } else if (code == -1002) {
        prosent = std::round(m.cx / 2.0);
    } else if (code == -1003) {
        prosent = std::round(m.cx);
    } else {
        // -1000 asks for no spacing of its own; codes below -1003 mean none.
        tegnavstand_ = code == -1000 ? -1000 : 0;
        return;
    }
    const plat::qt::Size space = dc_->textExtent(u" ");
    if (space.cx <= 0)
        return;
    tegnavstand_ = UT_RoundDS(((prosent + 100.0) / 100.0 - 1.0) * space.cx);
    dc_->setTextCharacterExtra(tegnavstand_);
}

// Lets the engine draw on another surface under that surface's lock until GiTilbakeDc. One loan at
// a time is allowed, and a second gets false. Both dc and laas must outlive the loan, since just
// their addresses are kept.
bool GH_Tegner::LaanDc(Surface* dc, std::recursive_mutex& laas)
{
    if (!dc)
        return false;
    // The engine's own mutex is locked directly, since the call changes which mutex aktivLaas_
    // points to.
    std::lock_guard lock(laas_);
    if (laant_)
        return false;
    lagretDc_ = dc_;
    dc_ = dc;
    aktivLaas_ = &laas;
    laant_ = true;
    return true;
}

void GH_Tegner::GiTilbakeDc()
{
    std::lock_guard lock(laas_);
    if (!laant_)
        return;
    // The surface and the lock are switched back together, so that dc_ is again guarded by the
    // engine's own mutex. Without a loan the call does nothing.
    dc_ = lagretDc_;
    lagretDc_ = nullptr;
    aktivLaas_ = &laas_;
    laant_ = false;
}
