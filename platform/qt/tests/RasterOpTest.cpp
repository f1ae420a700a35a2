/*
 * Checks how pen, brush and source colours combine with what a picture already holds, against
 * expectations written as plain bit operations on 0xRRGGBB. Each test draws through a Surface and
 * reads pixels back from an ImageBuffer; fromRgb and toRgb translate between the tables' numbers
 * and ColorRef. The last test draws on a QPicture, which has no raster operations, and plays it
 * into a buffer to see the colour that came out.
 */
#include <gtest/gtest.h>

#include <QtGui/QPicture>

#include <functional>

#include "Surface.h"

using namespace plat::qt;

namespace {

struct RopCase {
    Rop2 rop;
    // The result may have bits set above the colour, since ~ works on all 32: ~0x5A3C96 is
    // 0xFFA5C369. Callers mask with 0xFFFFFF before comparing.
    std::function<uint32_t(uint32_t p, uint32_t d)> expect; // on 0xRRGGBB
};

// The sixteen entries are all the functions there are of one pen bit and one picture bit. "Not"
// negates the word before it in MaskPenNot (p & ~d) but the pen in MaskNotPen (~p & d).
const RopCase kRops[] = {
    {Rop2::Black, [](uint32_t, uint32_t) { return 0u; }},
    {Rop2::NotMergePen, [](uint32_t p, uint32_t d) { return ~(p | d); }},
    {Rop2::MaskNotPen, [](uint32_t p, uint32_t d) { return ~p & d; }},
    {Rop2::NotCopyPen, [](uint32_t p, uint32_t) { return ~p; }},
    {Rop2::MaskPenNot, [](uint32_t p, uint32_t d) { return p & ~d; }},
    {Rop2::Not, [](uint32_t, uint32_t d) { return ~d; }},
    {Rop2::XorPen, [](uint32_t p, uint32_t d) { return p ^ d; }},
    {Rop2::NotMaskPen, [](uint32_t p, uint32_t d) { return ~(p & d); }},
    {Rop2::MaskPen, [](uint32_t p, uint32_t d) { return p & d; }},
    {Rop2::NotXorPen, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
    {Rop2::Nop, [](uint32_t, uint32_t d) { return d; }},
    {Rop2::MergeNotPen, [](uint32_t p, uint32_t d) { return ~p | d; }},
    {Rop2::CopyPen, [](uint32_t p, uint32_t) { return p; }},
    {Rop2::MergePenNot, [](uint32_t p, uint32_t d) { return p | ~d; }},
    {Rop2::MergePen, [](uint32_t p, uint32_t d) { return p | d; }},
    {Rop2::White, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
};

// The casts keep the low eight bits of each shifted value, so the order of channels inside a
// ColorRef never matters to the tables.
ColorRef fromRgb(uint32_t v) { return rgb(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)); }
uint32_t toRgb(ColorRef c) { return (uint32_t(redOf(c)) << 16) | (uint32_t(greenOf(c)) << 8) | blueOf(c); }

} // namespace

TEST(RasterOps, EveryRop2CodeFollowsItsTruthTableForPensAndBrushes) {
    // Black and white on both sides give the four pairs of bits, a full truth table; the mixed
    // colours would show swapped channels.
    const uint32_t pens[] = {0x000000, 0xFFFFFF, 0xF00FAA, 0x5A3C96};
    const uint32_t dests[] = {0x000000, 0xFFFFFF, 0x123456, 0xA5C30F};
    for (const RopCase& c : kRops) {
        for (uint32_t p : pens) {
            for (uint32_t d : dests) {
                ImageBuffer pic(6, 3);
                pic.fill(fromRgb(d));
                Surface s(pic);
                s.setRop2(c.rop);
                s.selectPen(Pen::simple(PenStyle::Solid, 0, fromRgb(p)));
                s.selectBrush(Brush::solid(fromRgb(p)));
                s.moveTo(Point{0, 0});
                s.lineTo(Point{6, 0}); // row 0 by the pen
                // Without a pen the rectangle is the brush's work alone; an outline would cover
                // row 1, where the brush is read.
                s.selectPen(Pen::simple(PenStyle::Null, 0, 0));
                s.rectangle({0, 1, 6, 4}); // x 0..4, rows 1 and 2 by the brush (null pen: one smaller)
                const uint32_t want = c.expect(p, d) & 0xFFFFFF;
                SCOPED_TRACE(testing::Message() << "rop " << int(c.rop) << " pen " << std::hex << p << " dest " << d);
                EXPECT_EQ(toRgb(pic.color(2, 0)), want);
                EXPECT_EQ(toRgb(pic.color(2, 1)), want);
                // The picture's alpha stays opaque.
                EXPECT_EQ(pic.pixel(2, 0) >> 24, 0xFFu);
                // An operation such as Black or Not applied to all 32 bits would turn the alpha
                // 0xFF into 0.
                EXPECT_EQ(pic.pixel(2, 1) >> 24, 0xFFu);
                EXPECT_EQ(toRgb(pic.color(5, 2)), d); // outside the figure
            }
        }
    }
}

TEST(RasterOps, ARubberBandDrawnTwiceWithNotXorLeavesNoTrace) {
    ImageBuffer pic(30, 30);
    pic.fill(rgb(10, 200, 30));
    // A grey spot inside the band but off its outline, which the hollow rectangle must leave
    // alone.
    pic.setPixel(12, 5, 0xFF808080u);
    // copy() gives the comparison pixels of its own, untouched by the drawing that follows.
    const ImageBuffer before(pic.image().copy());
    Surface s(pic);
    s.setRop2(Rop2::NotXorPen);
    // With a black pen NotXor is ~(0 ^ d), a plain inversion: 10, 200, 30 becomes 245, 55, 225,
    // and the second drawing turns it back.
    s.selectPen(Pen::simple(PenStyle::Solid, 0, 0));
    s.selectBrush(Brush::none());
    for (int i = 0; i < 2; ++i) {
        s.rectangle({3, 3, 25, 20});
        if (i == 0) {
            // Two sides meet in this corner; painted by both in one drawing, it would already have
            // its old colour again.
            EXPECT_NE(pic.color(3, 3), before.color(3, 3));
        }
    }
    EXPECT_EQ(pic.image(), before.image());
}

TEST(RasterOps, BlockTransfersCombineSourceAndPicture) {
    struct BlitCase {
        BlitRop rop;
        std::function<uint32_t(uint32_t s, uint32_t d, uint32_t p)> expect;
    };
    const BlitCase cases[] = {
        {BlitRop::SrcCopy, [](uint32_t s, uint32_t, uint32_t) { return s; }},
        {BlitRop::SrcPaint, [](uint32_t s, uint32_t d, uint32_t) { return s | d; }},
        {BlitRop::SrcAnd, [](uint32_t s, uint32_t d, uint32_t) { return s & d; }},
        {BlitRop::SrcInvert, [](uint32_t s, uint32_t d, uint32_t) { return s ^ d; }},
        {BlitRop::NotSrcCopy, [](uint32_t s, uint32_t, uint32_t) { return ~s; }},
        {BlitRop::DstInvert, [](uint32_t, uint32_t d, uint32_t) { return ~d; }},
        {BlitRop::Blackness, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {BlitRop::Whiteness, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        {BlitRop::PatCopy, [](uint32_t, uint32_t, uint32_t p) { return p; }},
        {BlitRop::PatInvert, [](uint32_t, uint32_t d, uint32_t p) { return p ^ d; }},
    };
    // Three different colours, so that a mix-up of the operands shows: SrcInvert gives 0xE23BFC,
    // PatInvert 0x1D3B59.
    const uint32_t src = 0xF00FAA, dst = 0x123456, pat = 0x0F0F0F;
    for (const BlitCase& c : cases) {
        ImageBuffer source(2, 2);
        source.fill(fromRgb(src));
        ImageBuffer pic(4, 4);
        pic.fill(fromRgb(dst));
        Surface s(pic);
        s.selectBrush(Brush::solid(fromRgb(pat)));
        SCOPED_TRACE(testing::Message() << "rop " << std::hex << uint32_t(c.rop));
        // The 2 x 2 block lands in the middle of the 4 x 4 picture, leaving a frame one pixel wide
        // whose corners must keep the old colour.
        ASSERT_TRUE(s.bitBlt(rectXywh(1, 1, 2, 2), source, {0, 0}, c.rop));
        EXPECT_EQ(toRgb(pic.color(1, 1)), c.expect(src, dst, pat) & 0xFFFFFF);
        EXPECT_EQ(toRgb(pic.color(2, 2)), c.expect(src, dst, pat) & 0xFFFFFF);
        EXPECT_EQ(pic.pixel(2, 2) >> 24, 0xFFu);
        EXPECT_EQ(toRgb(pic.color(0, 0)), dst);
        EXPECT_EQ(toRgb(pic.color(3, 3)), dst);
    }
}

TEST(RasterOps, DevicesWithoutRasterOpsDrawThePenPlainly) {
    QPicture recording;
    Surface s(recording);
    EXPECT_FALSE(s.deviceCaps().rasterOps);
    s.setRop2(Rop2::XorPen);
    s.selectPen(Pen::simple(PenStyle::Solid, 0, rgb(255, 0, 0)));
    s.moveTo(Point{0, 0});
    s.lineTo(Point{10, 0});
    // The recording is complete only when its painter has ended, so this comes before play().
    s.painter().end();
    ImageBuffer pic(12, 2);
    pic.fill(rgb(255, 255, 255));
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the pixel is read.
        QPainter p(&pic.image());
        recording.play(&p);
    }
    // Red combined by XOR with the white ground would be 0, 255, 255; plain red shows that the
    // operation was left out.
    EXPECT_EQ(pic.color(3, 0), rgb(255, 0, 0));
}
