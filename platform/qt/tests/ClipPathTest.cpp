/*
 * Checks how drawing calls collected between beginPath and endPath become a clip, an outline or a
 * filled shape, and how regions combine. Most tests set up a white 40 x 40 picture, build a path
 * or clip on its surface, flood the surface with red and then look at which pixels turned red.
 * Turning a path into a clip, or stroking it, uses the path up, so a new one has to be recorded
 * for the next step. Clips are kept in device pixels, whereas the shapes given to the surface are
 * logical and pass through the world transform.
 */
#include <gtest/gtest.h>

#include <array>

#include "Surface.h"
#include "TestSupport.h"

using namespace plat::qt;
using plat::qt::test::kWhite;
using plat::qt::test::kRed;

namespace {

// The picture must be declared before the surface: members are initialised in the order of
// declaration, and the surface is built on the picture. The init function whitens the buffer and
// hands the same one back, so both happen within the initialiser.
struct Scene {
    ImageBuffer pic{40, 40};
    Surface s{init(pic)};
    static ImageBuffer& init(ImageBuffer& b) {
        b.fill(kWhite);
        return b;
    }
    // The fill obeys the current clip and transform. Tests that change the transform reset it
    // first, so that this logical rectangle covers the whole device.
    void fillAll() { s.fillRect({0, 0, 40, 40}, Brush::solid(kRed)); }
    // Counts exact matches; a blended edge pixel would count for neither red nor white.
    int count(ColorRef c) const {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                n += pic.color(x, y) == c;
        return n;
    }
};

// Two squares, the second inside the first, as two figures of one path.
void squareWithHole(Surface& s) {
    // Both squares run the same way round. Inside the inner one the winding number is therefore 2,
    // which Winding fills, while Alternate sees two edges crossed and leaves a hole. Reversing one
    // square would give a hole under both modes.
    const std::array<Point, 4> outer{{{5, 5}, {35, 5}, {35, 35}, {5, 35}}};
    const std::array<Point, 4> inner{{{15, 15}, {25, 15}, {25, 25}, {15, 25}}};
    s.beginPath();
    s.polygon(outer);
    s.polygon(inner);
    s.endPath();
}

} // namespace

TEST(ClipPath, APathBecomesTheClipUnderTheFillMode) {
    for (auto [mode, hole] : {std::pair{FillMode::Alternate, kWhite}, std::pair{FillMode::Winding, kRed}}) {
        Scene sc;
        // The mode has to be set before selectClipPath, which decides by it what counts as inside.
        sc.s.setFillMode(mode);
        squareWithHole(sc.s);
        ASSERT_TRUE(sc.s.selectClipPath(RegionOp::Copy));
        EXPECT_FALSE(sc.s.inPath());
        EXPECT_TRUE(sc.s.path().points.empty()); // the path is used up
        sc.fillAll();
        EXPECT_EQ(sc.pic.color(7, 7), kRed);
        EXPECT_EQ(sc.pic.color(20, 20), hole);
        EXPECT_EQ(sc.pic.color(2, 2), kWhite);
        EXPECT_EQ(sc.pic.color(35, 20), kWhite); // right edge excluded, as regions are
        EXPECT_EQ(sc.pic.color(34, 20), kRed);
    }
}

TEST(ClipPath, CuttingOutLeavesAMarginAroundTheMask) {
    Scene sc;
    const std::array<Point, 4> mask{{{10, 10}, {20, 10}, {20, 20}, {10, 20}}};
    sc.s.beginPath();
    sc.s.polygon(mask);
    sc.s.endPath();
    ASSERT_TRUE(sc.s.selectClipPath(RegionOp::Diff)); // no clip yet: the device minus the mask
    sc.fillAll();
    // The mask is 10 x 10, so 100 pixels stay white.
    EXPECT_EQ(sc.count(kWhite), 100);
    EXPECT_EQ(sc.pic.color(15, 15), kWhite);
    ASSERT_TRUE(sc.s.clipRegion());
    // The hole lies in the middle and does not shrink the bounding box.
    EXPECT_EQ(sc.s.clipRegion()->bounds(), (Rect{0, 0, 40, 40}));
    // RGN_AND with a second path: only the common part stays.
    sc.pic.fill(kWhite);
    const std::array<Point, 4> left{{{0, 0}, {15, 0}, {15, 40}, {0, 40}}};
    sc.s.beginPath();
    sc.s.polygon(left);
    sc.s.endPath();
    sc.s.selectClipPath(RegionOp::And);
    sc.fillAll();
    // The left band is 15 x 40 = 600 pixels; the mask's hole takes x 10..15, y 10..20 out of it,
    // which leaves 550.
    EXPECT_EQ(sc.count(kRed), 15 * 40 - 5 * 10);
    // A null region removes the clip altogether, which is not the same as an empty clip.
    sc.s.selectClipRegion(nullptr);
    EXPECT_FALSE(sc.s.clipRegion());
}

TEST(ClipPath, TheClipStaysInDevicePixelsWhenTheTransformChanges) {
    Scene sc;
    sc.s.setWorldTransform({1, 0, 0, 1, 20, 0});
    sc.s.intersectClipRect({0, 0, 10, 10}); // logical: device 20..30
    EXPECT_EQ(sc.s.clipRegion()->bounds(), (Rect{20, 0, 30, 10}));
    // Back to the identity: the clip must stay at 20..30 although the transform that placed it has
    // gone.
    sc.s.setWorldTransform({});
    sc.fillAll();
    EXPECT_EQ(sc.count(kRed), 100);
    EXPECT_EQ(sc.pic.color(25, 5), kRed);
    EXPECT_EQ(sc.s.clipBox(), (Rect{20, 0, 30, 10}));
    // Cutting off the left half leaves 25..30, still one rectangle.
    sc.s.excludeClipRect({20, 0, 25, 10});
    EXPECT_EQ(sc.s.clipRegion()->bounds(), (Rect{25, 0, 30, 10}));
    EXPECT_TRUE(sc.s.isVisible({27, 3}));
    EXPECT_FALSE(sc.s.isVisible({22, 3}));
}

TEST(ClipPath, ARotatedPathClipsInDeviceSpace) {
    Scene sc;
    // Maps (x, y) to (40 - y, x), so the band's y 0..10 becomes x 30..40 and its length runs down
    // the picture: 10 * 40 = 400 pixels.
    sc.s.setWorldTransform({0, 1, -1, 0, 40, 0}); // quarter turn
    const std::array<Point, 4> band{{{0, 0}, {40, 0}, {40, 10}, {0, 10}}};
    sc.s.beginPath();
    sc.s.polygon(band);
    sc.s.endPath();
    sc.s.selectClipPath(RegionOp::Copy);
    sc.s.setWorldTransform({});
    sc.fillAll();
    EXPECT_EQ(sc.count(kRed), 400); // the column x 30..39
    EXPECT_EQ(sc.pic.color(35, 20), kRed);
    EXPECT_EQ(sc.pic.color(25, 20), kWhite);
}

TEST(Paths, GetPathGivesTheClassicPointTypes) {
    Scene sc;
    sc.s.beginPath();
    sc.s.moveTo(Point{1, 1});
    sc.s.lineTo(Point{10, 1});
    sc.s.lineTo(Point{10, 10});
    sc.s.closeFigure();
    sc.s.moveTo(Point{20, 20});
    sc.s.lineTo(Point{30, 20});
    const std::array<Point, 3> bez{{{32, 22}, {34, 26}, {30, 30}}};
    sc.s.polyBezierTo(bez);
    sc.s.endPath();
    const PathData d = sc.s.path();
    // A moveTo gives 6, a lineTo 2 and a curve three points of 4. closeFigure adds no point; it
    // sets the lowest bit of the last one, making 2 into 3.
    const std::vector<uint8_t> types{6, 2, 3, 6, 2, 4, 4, 4};
    EXPECT_EQ(d.types, types);
    EXPECT_EQ(d.points[2], (Point{10, 10}));
    EXPECT_EQ(d.points[7], (Point{30, 30}));
    // Flattening leaves lines only and keeps the figures.
    ASSERT_TRUE(sc.s.flattenPath());
    const PathData flat = sc.s.path();
    // The curve's three points are replaced by a longer run of short lines, so the total must
    // exceed the eight points above.
    EXPECT_GT(flat.points.size(), 8u);
    int moves = 0;
    for (uint8_t t : flat.types) {
        EXPECT_TRUE(t == 6 || t == 2 || t == 3) << int(t);
        moves += t == 6;
    }
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(flat.points.back(), (Point{30, 30}));
    // Stroking uses the path up; without a closed bracket it fails.
    EXPECT_TRUE(sc.s.strokePath());
    EXPECT_FALSE(sc.s.strokePath());
    sc.s.beginPath();
    EXPECT_FALSE(sc.s.fillPath()); // still open
    // Drops the open bracket.
    sc.s.abortPath();
}

TEST(Paths, TextAndEllipsesBecomeClosedOutlines) {
    Scene sc;
    Font f;
    f.height = -30;
    f.face = u"DejaVu Sans";
    sc.s.selectFont(f);
    sc.s.beginPath();
    sc.s.textOut({2, 2}, u"o");
    sc.s.endPath();
    ASSERT_TRUE(sc.s.flattenPath());
    const PathData d = sc.s.path();
    int moves = 0, closes = 0;
    for (uint8_t t : d.types) {
        moves += t == pathPoint::MoveTo;
        // Closing is a flag on a figure's last point, so it is tested as a bit and not by
        // equality.
        closes += (t & pathPoint::CloseFigure) != 0;
    }
    EXPECT_EQ(moves, 2); // the ring's outer and inner outlines
    EXPECT_EQ(closes, 2);
    // Filling the path under Alternate leaves the letter's counter empty.
    sc.s.setFillMode(FillMode::Alternate);
    // Pen and brush are chosen after the path was recorded; fillPath uses what is selected when it
    // is called. The exact pixel count depends on the font, hence the loose limit.
    sc.s.selectPen(Pen::simple(PenStyle::Null, 0, 0));
    sc.s.selectBrush(Brush::solid(kRed));
    ASSERT_TRUE(sc.s.fillPath());
    EXPECT_GT(sc.count(kRed), 30);

    Scene el;
    el.s.beginPath();
    el.s.ellipse({0, 0, 20, 10});
    el.s.endPath();
    const PathData e = el.s.path();
    ASSERT_FALSE(e.types.empty());
    EXPECT_EQ(e.types.front(), pathPoint::MoveTo);
    EXPECT_TRUE(e.types.back() & pathPoint::CloseFigure);
}

TEST(Paths, WideningOutlinesTheStroke) {
    Scene sc;
    // A pen 10 wide reaches 5 to either side of the line at y 20, which gives the 15 and 25
    // expected below.
    sc.s.selectPen(Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(LineCap::Flat), 10,
                                      Brush::solid(0)));
    sc.s.beginPath();
    sc.s.moveTo(Point{5, 20});
    sc.s.lineTo(Point{35, 20});
    sc.s.endPath();
    ASSERT_TRUE(sc.s.widenPath());
    const PathData d = sc.s.path();
    // Start values beyond the picture on the opposite sides, so that the first point replaces
    // both.
    int minY = 100, maxY = -100;
    for (const Point& p : d.points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minY, 15);
    EXPECT_EQ(maxY, 25);
    EXPECT_TRUE(d.types.back() & pathPoint::CloseFigure);
}

TEST(Regions, CombineLikeRegions) {
    Region a = Region::rect({0, 0, 10, 10});
    const Region b = Region::rect({5, 5, 15, 15});
    // combine changes the region it is called on, so the operations work on copies and leave a as
    // it was.
    Region u = a;
    u.combine(b, RegionOp::Or);
    EXPECT_EQ(u.bounds(), (Rect{0, 0, 15, 15}));
    Region i = a;
    i.combine(b, RegionOp::And);
    EXPECT_EQ(i.bounds(), (Rect{5, 5, 10, 10}));
    Region d = a;
    d.combine(b, RegionOp::Diff);
    EXPECT_TRUE(d.contains({2, 2}));
    EXPECT_FALSE(d.contains({7, 7}));
    Region x = a;
    x.combine(b, RegionOp::Xor);
    EXPECT_FALSE(x.contains({7, 7}));
    EXPECT_TRUE(x.contains({12, 12}));
    // The slanted side is x + y = 10: (1, 1) lies inside it, while (8, 8) is inside the bounding
    // box but outside the triangle.
    const std::array<Point, 3> tri{{{0, 0}, {10, 0}, {0, 10}}};
    const Region t = Region::polygon(tri, FillMode::Alternate);
    EXPECT_TRUE(t.contains({1, 1}));
    EXPECT_FALSE(t.contains({8, 8}));
    // Left equals right, so the width is 0 although the height is 6.
    EXPECT_TRUE(Region::rect({3, 3, 3, 9}).isEmpty());
}
