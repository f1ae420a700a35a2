/*
 * Builds brushes and pens from the classic numeric codes: a stock number, a style with width and
 * colour, or one packed word of bits. Stock numbers and bit patterns outside the known codes fall
 * back to a default instead of failing, and the results are plain values.
 */
#include "DrawTypes.h"

namespace plat::qt {

Brush Brush::stock(int number) {
    switch (number) {
    case 0: return solid(rgb(255, 255, 255));
    case 1: return solid(rgb(192, 192, 192));
    case 3: return solid(rgb(64, 64, 64));
    case 4: return solid(rgb(0, 0, 0));
    case 5: return none();
    default: return solid(rgb(128, 128, 128));
    }
}

Pen Pen::simple(PenStyle style, uint32_t width, ColorRef color) {
    Pen p;
    p.brush = Brush::solid(color);
    p.width = width;
    p.geometric = width > 1;
    // Wide pens of the simple kind are always solid.
    p.style = (width > 1 && style != PenStyle::Null && style != PenStyle::InsideFrame) ? PenStyle::Solid : style;
    return p;
}

Pen Pen::fromStyleBits(uint32_t bits, uint32_t width, const Brush& brush, std::vector<double> dashes) {
    Pen p;
    p.style = static_cast<PenStyle>(bits & 0x0F);
    // The mask lets 0 to 15 through, but PenStyle ends at User = 7, so 8 to 15 become Solid.
    if (p.style > PenStyle::User)
        p.style = PenStyle::Solid;
    switch (bits & 0x0F00) {
    case 0x100: p.cap = LineCap::Square; break;
    case 0x200: p.cap = LineCap::Flat; break;
    default: p.cap = LineCap::Round; break;
    }
    switch (bits & 0xF000) {
    case 0x1000: p.join = LineJoin::Bevel; break;
    case 0x2000: p.join = LineJoin::Miter; break;
    default: p.join = LineJoin::Round; break;
    }
    p.geometric = (bits & kGeometricPenBit) != 0;
    // Bits 0x10201 with width 5 give a geometric dashed pen 5 wide with flat ends; 0x00201 gives
    // the cosmetic one, stored with width 0.
    p.width = p.geometric ? width : 0;
    p.brush = brush;
    if (p.style == PenStyle::User)
        p.dashes = std::move(dashes);
    return p;
}

} // namespace plat::qt
