/*
 * Checks picture copying pixel by pixel: small source pictures go through a Surface, and the
 * result is read back from the ImageBuffer it was built on. The surface draws straight into that
 * buffer, so a test can look at it right after a call. Rectangles are left, top, right, bottom,
 * with right and bottom excluded; rectXywh takes a width and height instead. Plain copies are
 * compared exactly, while blends are allowed one step of rounding.
 */
#include <gtest/gtest.h>

#include "Surface.h"
#include "TestSupport.h"

using namespace plat::qt;
using plat::qt::test::kWhite;
using plat::qt::test::kRed;
using plat::qt::test::kBlue;
using plat::qt::test::kGreen;

namespace {

// A 2 x 2 source: red, blue / green, white.
ImageBuffer checker() {
    // Pixels are written as 0xAARRGGBB. Four different colours let a test tell a shifted, mirrored
    // or turned copy from a right one.
    ImageBuffer b(2, 2);
    b.setPixel(0, 0, 0xFFFF0000u);
    b.setPixel(1, 0, 0xFF0000FFu);
    b.setPixel(0, 1, 0xFF00FF00u);
    b.setPixel(1, 1, 0xFFFFFFFFu);
    return b;
}

ImageBuffer blank(int w, int h, ColorRef c = rgb(0, 0, 0)) {
    ImageBuffer b(w, h);
    b.fill(c);
    return b;
}

} // namespace

TEST(Blit, CopiesStretchesAndMirrors) {
    const ImageBuffer src = checker();
    ImageBuffer pic = blank(8, 8);
    Surface s(pic);
    ASSERT_TRUE(s.bitBlt(rectXywh(3, 4, 2, 2), src, {0, 0}));
    EXPECT_EQ(pic.color(3, 4), kRed);
    EXPECT_EQ(pic.color(4, 4), kBlue);
    EXPECT_EQ(pic.color(3, 5), kGreen);
    // The copy covers columns 3 and 4, so column 2 must still hold the black from blank.
    EXPECT_EQ(pic.color(2, 4), rgb(0, 0, 0));
    // A source offset.
    ASSERT_TRUE(s.bitBlt(rectXywh(0, 0, 1, 1), src, {1, 1}));
    EXPECT_EQ(pic.color(0, 0), kWhite);

    ImageBuffer big = blank(4, 4);
    Surface b(big);
    // Doubling the size makes a 2 x 2 block of a source pixel: column x reads source column x / 2,
    // so (1, 1) is red and (2, 0) blue. Smoothing would show as mixed colours beside the block
    // edges.
    ASSERT_TRUE(b.stretchBlt({0, 0, 4, 4}, src, {0, 0, 2, 2}));
    for (auto [x, y, c] : {std::tuple{0, 0, kRed}, {1, 1, kRed}, {2, 0, kBlue}, {3, 1, kBlue}, {0, 3, kGreen},
                           {3, 3, kWhite}})
        EXPECT_EQ(big.color(x, y), c) << x << "," << y;
    // A negative width mirrors.
    ImageBuffer mir = blank(2, 2);
    Surface m(mir);
    // Left 2 and right 0 give a width of -2. Columns 0 and 1 are still the ones filled, but source
    // column 1 lands in column 0.
    ASSERT_TRUE(m.stretchBlt({2, 0, 0, 2}, src, {0, 0, 2, 2}));
    EXPECT_EQ(mir.color(0, 0), kBlue);
    EXPECT_EQ(mir.color(1, 0), kRed);
    EXPECT_FALSE(m.stretchBlt({0, 0, 2, 2}, ImageBuffer(), {0, 0, 2, 2}));
}

TEST(Blit, TransparentBlitLeavesTheKeyColourOut) {
    const ImageBuffer src = checker();
    ImageBuffer pic = blank(4, 4, rgb(9, 9, 9));
    Surface s(pic);
    // The blue source pixel (1, 0) stretches over columns 2 and 3 of rows 0 and 1, so that block
    // must keep the background.
    ASSERT_TRUE(s.transparentBlt({0, 0, 4, 4}, src, {0, 0, 2, 2}, kBlue));
    EXPECT_EQ(pic.color(0, 0), kRed);
    EXPECT_EQ(pic.color(3, 0), rgb(9, 9, 9)); // blue was the key
    EXPECT_EQ(pic.color(2, 1), rgb(9, 9, 9));
    EXPECT_EQ(pic.color(3, 3), kWhite);
}

TEST(Blit, AlphaBlendWithConstantAndPerPixelAlpha) {
    ImageBuffer white = blank(2, 2, kWhite);
    ImageBuffer pic = blank(2, 2);
    Surface s(pic);
    // White at 128 of 255 over black gives 255 * 128 / 255 = 128.
    ASSERT_TRUE(s.alphaBlend({0, 0, 2, 2}, white, {0, 0, 2, 2}, 128, false));
    EXPECT_NEAR(redOf(pic.color(0, 0)), 128, 1);
    // Premultiplied half-transparent grey over 0x40 grey: 0x80 + 0x40 * (1 - 0.5).
    ImageBuffer half(1, 1, ImageBuffer::Format::Premultiplied);
    half.setPixel(0, 0, 0x80808080u);
    ImageBuffer grey = blank(1, 1, rgb(0x40, 0x40, 0x40));
    Surface g(grey);
    ASSERT_TRUE(g.alphaBlend({0, 0, 1, 1}, half, {0, 0, 1, 1}, 255, true));
    EXPECT_NEAR(greenOf(grey.color(0, 0)), 0x80 + 0x20, 1);
    // With constant alpha 0 nothing changes.
    ImageBuffer same = blank(1, 1, rgb(1, 2, 3));
    Surface z(same);
    z.alphaBlend({0, 0, 1, 1}, half, {0, 0, 1, 1}, 0, true);
    EXPECT_EQ(same.color(0, 0), rgb(1, 2, 3));
    EXPECT_FALSE(z.alphaBlend({0, 0, 1, 1}, half, {0, 0, 5, 5}, 255, true)); // outside the source
}

TEST(Blit, WorldTransformsTurnPictures) {
    ImageBuffer src(2, 1);
    src.setPixel(0, 0, 0xFFFF0000u);
    src.setPixel(1, 0, 0xFF0000FFu);
    ImageBuffer pic = blank(4, 4);
    Surface s(pic);
    s.setWorldTransform({0, 1, -1, 0, 2, 0}); // quarter turn: (x, y) -> (2 - y, x)
    // Source pixel (1, 0) spans x 1..2, y 0..1; the turn takes that to x 1..2, y 1..2, which is
    // device pixel (1, 1).
    ASSERT_TRUE(s.bitBlt({0, 0, 2, 1}, src, {0, 0}));
    EXPECT_EQ(pic.color(1, 0), kRed);
    EXPECT_EQ(pic.color(1, 1), kBlue);
    EXPECT_EQ(pic.color(0, 0), rgb(0, 0, 0));
    // Raster-op transfers follow the transform too.
    ASSERT_TRUE(s.bitBlt({0, 0, 2, 1}, src, {0, 0}, BlitRop::SrcInvert));
    EXPECT_EQ(pic.color(1, 0), rgb(0, 0, 0));
    EXPECT_EQ(pic.color(1, 1), rgb(0, 0, 0));
}

TEST(Blit, DrawImageScalesWithOpacityAndCopyOutReadsBack) {
    ImageBuffer src = blank(1, 1, kWhite);
    ImageBuffer pic = blank(10, 10);
    Surface s(pic);
    // Half of 255 is 127.5, hence the tolerance around 128. The target ends before column 6, which
    // leaves (7, 7) black.
    ASSERT_TRUE(s.drawImage({2.0, 2.0, 6.0, 6.0}, src, {0, 0, 1, 1}, 0.5, StretchMode::Nearest));
    EXPECT_NEAR(redOf(pic.color(3, 3)), 128, 1);
    EXPECT_EQ(pic.color(7, 7), rgb(0, 0, 0));
    // The copy has its own origin: its pixel (0, 0) is (2, 2) of the surface.
    const ImageBuffer part = s.copyOut({2, 2, 6, 6});
    EXPECT_EQ(part.width(), 4);
    EXPECT_EQ(part.color(0, 0), pic.color(2, 2));
    EXPECT_EQ(s.deviceCaps().width, 10);
    EXPECT_EQ(s.deviceCaps().dpiX, 96);
}

TEST(ImageBuffer, PixelsAreDirectlyAddressable) {
    ImageBuffer b(3, 2);
    EXPECT_EQ(b.stride() % 4, 0);
    EXPECT_GE(b.stride(), 12);
    b.scanLine(1)[2] = 0xFF102030u;
    EXPECT_EQ(b.color(2, 1), rgb(0x10, 0x20, 0x30));
    // Row 1, column 2, at four bytes a pixel: the same pixel that was just written through
    // scanLine.
    const uint8_t* bytes = b.bits() + b.stride() + 2 * 4;
    EXPECT_EQ(bytes[0], 0x30); // blue first, as in a 32-bit DIB
    EXPECT_EQ(bytes[2], 0x10);
    // Column 3 is one past the last; reading there yields the invalid colour.
    EXPECT_EQ(b.color(3, 0), kInvalidColor);
    b.setPixel(0, 0, 0x00112233u); // an opaque picture keeps alpha 0xFF
    EXPECT_EQ(b.pixel(0, 0), 0xFF112233u);
}
