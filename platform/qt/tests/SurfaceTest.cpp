/*
 * Draws small figures through a Surface onto in-memory pictures and checks the pixels, sizes and
 * state that result. The earlier tests state exact results, such as a row of pixels as text, while
 * one scene is compared with a stored picture. The later tests draw the same input twice, with a
 * shortcut on and off or on a long-used and a fresh surface, and ask for equal images. Those
 * comparisons hold because both drawings get the same points, either from a fixed seed or from
 * shared data. Two of them change switches that belong to no single surface, so a guard object
 * sets them back on leaving the test.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Surface.h"
#include "TestSupport.h"

using namespace plat::qt;
using plat::qt::test::kWhite;
using plat::qt::test::kBlack;
using plat::qt::test::kRed;
using plat::qt::test::kBlue;

namespace {

// A white picture and a surface on it.
struct Sheet {
    // Must stay declared before s: members are initialised in declaration order, and s is
    // constructed on this picture.
    ImageBuffer pic;
    Surface s;
    Sheet(int w, int h) : pic(make(w, h)), s(pic) {}
    // Static so that it can run in the initialiser list before any member exists, and so that a
    // test can have the white picture without a surface of its own.
    static ImageBuffer make(int w, int h) {
        ImageBuffer b(w, h);
        b.fill(kWhite);
        return b;
    }
    // The range is half open, so the text has to - from characters. Every colour but white becomes
    // '#', so the text shows where something was drawn and not in what colour.
    std::string row(int y, int from, int to) const {
        std::string out;
        for (int x = from; x < to; ++x)
            out += pic.color(x, y) == kWhite ? '.' : '#';
        return out;
    }
    std::string column(int x, int from, int to) const {
        std::string out;
        for (int y = from; y < to; ++y)
            out += pic.color(x, y) == kWhite ? '.' : '#';
        return out;
    }
    // Counts exact matches only, each comparison adding 0 or 1, so a pixel blended even slightly
    // away from c is left out.
    int count(ColorRef c) const {
        int n = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                n += pic.color(x, y) == c;
        return n;
    }
};

// Compares with a reference picture in testdata/; ZS_UPDATE_REFERENCES=1
// writes the picture instead (look at it before committing it).
void expectMatchesReference(const ImageBuffer& pic, const std::string& name) {
    // The name comes without its extension: "scene-figures" becomes scene-figures.png under the
    // ZS_TESTDATA directory.
    const std::filesystem::path ref = std::filesystem::path(ZS_TESTDATA) / (name + ".png");
    // Only the presence of the variable counts, so even a value of 0 turns writing on. Nothing is
    // compared in that run.
    if (std::getenv("ZS_UPDATE_REFERENCES")) {
        ASSERT_TRUE(pic.save(ref));
        return;
    }
    const ImageBuffer want = ImageBuffer::load(ref);
    // A failed ASSERT leaves this function but not the test that called it. The checks go first
    // because the loops below read both pictures by the size of pic, which a missing or smaller
    // reference could not serve.
    ASSERT_FALSE(want.isNull()) << ref;
    ASSERT_EQ(want.width(), pic.width());
    ASSERT_EQ(want.height(), pic.height());
    // Differences are added up so that a changed picture gives one failure with a total, not one
    // failure per pixel.
    int differ = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            differ += want.color(x, y) != pic.color(x, y);
    EXPECT_EQ(differ, 0) << name << ": pixels that differ from the reference";
}

} // namespace

TEST(Surface, OnePixelLinesLeaveOutTheirEndPoint) {
    Sheet sc(12, 12);
    // A simple pen of width 0 draws lines one pixel wide.
    sc.s.selectPen(Pen::simple(PenStyle::Solid, 0, kBlack));
    sc.s.moveTo(Point{1, 1});
    // Sets x 1 to 5 and leaves out 6, yet the current position becomes the end point itself.
    sc.s.lineTo(Point{6, 1});
    EXPECT_EQ(sc.row(1, 0, 8), ".#####..");
    EXPECT_EQ(sc.s.currentPosition(), (Point{6, 1}));
    // Starts at the current position (6, 1), so it sets the very pixel the first line left out,
    // then rows 2 to 4, and stops short of row 5.
    sc.s.lineTo(Point{6, 5});
    EXPECT_EQ(sc.column(6, 0, 7), ".####..");
    const std::array<Point, 3> pts{{{1, 8}, {4, 8}, {4, 11}}};
    // Inner corners are drawn, since the second segment starts where the first left off: row 8
    // gets x 1 to 3 from the first and x 4 from the second.
    sc.s.polyline(pts);
    EXPECT_EQ(sc.row(8, 0, 6), ".####.");
    EXPECT_EQ(sc.s.currentPosition(), (Point{6, 5})); // Polyline does not move it
}

TEST(Surface, GeometricPensHaveWidthCapsAndDashes) {
    Sheet sc(40, 20);
    // The kind of pen, the cap and the style are packed into one word of bits, which fromStyleBits
    // takes apart again; the two checks below look at that step alone before anything is drawn.
    const Pen flat = Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(LineCap::Flat), 5, Brush::solid(kBlack));
    EXPECT_TRUE(flat.geometric);
    EXPECT_EQ(flat.cap, LineCap::Flat);
    sc.s.selectPen(flat);
    sc.s.moveTo(Point{10, 10});
    sc.s.lineTo(Point{30, 10});
    // Five pixels centred on row 10 reach two rows to each side. Flat caps add nothing lengthwise,
    // so the row check below finds x 10 to 29, which is 20 pixels.
    EXPECT_EQ(sc.column(20, 5, 16), "...#####..."); // rows 8 to 12
    EXPECT_EQ(sc.row(10, 8, 32), "..####################..");
    // Square caps reach half the width beyond the ends.
    Sheet sq(40, 20);
    // Half of width 4 is 2, so the line from 10 to 30 covers x 8 to 31: 24 pixels where flat caps
    // would give 20.
    sq.s.selectPen(Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(LineCap::Square), 4, Brush::solid(kBlack)));
    sq.s.moveTo(Point{10, 10});
    sq.s.lineTo(Point{30, 10});
    EXPECT_EQ(sq.row(10, 6, 34), "..########################..");
    // A user style of 4 on and 2 off.
    Sheet dash(30, 4);
    // One period is 4 + 2 = 6 pixels, so the 18 pixels of the line hold exactly three periods and
    // the pattern must start with a dash at x 0.
    dash.s.selectPen(Pen::fromStyleBits(static_cast<uint32_t>(PenStyle::User) | kGeometricPenBit, 1,
                                        Brush::solid(kBlack), {4, 2}));
    dash.s.moveTo(Point{0, 1});
    dash.s.lineTo(Point{18, 1});
    EXPECT_EQ(dash.row(1, 0, 18), "####..####..####..");
    // Null pens draw nothing.
    Sheet none(10, 10);
    none.s.selectPen(Pen::simple(PenStyle::Null, 1, kBlack));
    none.s.moveTo(Point{0, 5});
    none.s.lineTo(Point{9, 5});
    EXPECT_EQ(none.count(kBlack), 0);
}

TEST(Surface, RectanglesKeepTheClassicPixelRules) {
    Sheet sc(12, 12);
    sc.s.selectPen(Pen::simple(PenStyle::Solid, 0, kBlack));
    sc.s.selectBrush(Brush::solid(kRed));
    // The right and bottom edges are exclusive: the outline lies on columns 2 and 7 and rows 2 and
    // 5, the fill on what is between, and row 6 stays white.
    sc.s.rectangle({2, 2, 8, 6});
    EXPECT_EQ(sc.row(2, 0, 10), "..######..");
    EXPECT_EQ(sc.pic.color(2, 3), kBlack);
    EXPECT_EQ(sc.pic.color(7, 3), kBlack);
    EXPECT_EQ(sc.pic.color(3, 3), kRed);
    EXPECT_EQ(sc.pic.color(6, 4), kRed);
    EXPECT_EQ(sc.pic.color(4, 5), kBlack);
    EXPECT_EQ(sc.pic.color(4, 6), kWhite);
    // Without a pen the filled area is one smaller each way.
    Sheet np(12, 12);
    np.s.selectPen(Pen::simple(PenStyle::Null, 0, kBlack));
    np.s.selectBrush(Brush::solid(kRed));
    np.s.rectangle({2, 2, 8, 6});
    // The outlined box is 6 by 4 pixels; without a pen one column and one row go, leaving 5 by 3.
    EXPECT_EQ(np.count(kRed), 5 * 3);
    // FillRect fills exactly, ignoring the pen.
    Sheet fr(12, 12);
    // Unlike rectangle, this covers the whole half-open box, 8 - 2 = 6 columns by 6 - 2 = 4 rows,
    // and takes its brush as an argument instead of the selected one.
    fr.s.fillRect({2, 2, 8, 6}, Brush::solid(kBlue));
    EXPECT_EQ(fr.count(kBlue), 6 * 4);
}

TEST(Surface, FillModesDecideSelfOverlappingPolygons) {
    // A pentagram: its centre is inside under Winding, outside under Alternate.
    const std::array<Point, 5> star{{{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}}};
    // The outline goes twice round the centre. Two is even, so Alternate leaves the centre out,
    // while Winding fills wherever the number is not zero. The tip at (50, 20) is circled once and
    // is red under both.
    for (auto [mode, centre] : {std::pair{FillMode::Alternate, kWhite}, std::pair{FillMode::Winding, kRed}}) {
        Sheet sc(100, 100);
        // No outline is wanted here, so that a sampled pixel can only show the fill or the
        // background.
        sc.s.selectPen(Pen::simple(PenStyle::Null, 0, 0));
        sc.s.selectBrush(Brush::solid(kRed));
        sc.s.setFillMode(mode);
        sc.s.polygon(star);
        EXPECT_EQ(sc.pic.color(50, 52), centre);
        EXPECT_EQ(sc.pic.color(50, 20), kRed);
    }
}

TEST(Surface, HatchBrushesRepeatEveryEightPixels) {
    Sheet sc(16, 16);
    // With a transparent background the gaps between the hatch lines keep the white of the sheet.
    sc.s.setBkMode(BkMode::Transparent);
    sc.s.fillRect({0, 0, 16, 16}, Brush::hatched(Hatch::Horizontal, kBlack));
    std::string rows;
    for (int y = 0; y < 16; ++y)
        rows += sc.pic.color(3, y) == kBlack ? '#' : '.';
    // Sixteen rows hold two periods of eight, so the halves must agree and the count below finds
    // one line in each. Which row the line falls on is left open; find looks it up for the last
    // check.
    EXPECT_EQ(rows.substr(0, 8), rows.substr(8, 8));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '#'), 2);
    EXPECT_EQ(sc.row(rows.find('#'), 0, 16), std::string(16, '#'));
}

TEST(Surface, WorldTransformsMapLogicalUnits) {
    Sheet sc(40, 40);
    // The first four numbers are the matrix and the last two the move: (3, 4) goes to (2 * 3 + 10,
    // 2 * 4 + 5) = (16, 13).
    sc.s.setWorldTransform({2, 0, 0, 2, 10, 5}); // scale 2, then move
    EXPECT_EQ(sc.s.toDevice(Point{3, 4}), (Point{16, 13}));
    EXPECT_EQ(sc.s.toLogical(Point{16, 13}), (Point{3, 4}));
    sc.s.fillRect({0, 0, 2, 2}, Brush::solid(kRed)); // device 10..14 x 5..9
    // The 2 by 2 logical square becomes 4 by 4 device pixels, so scaling acts on the exclusive
    // edges too and the last red pixel is (13, 8).
    EXPECT_EQ(sc.count(kRed), 16);
    EXPECT_EQ(sc.pic.color(10, 5), kRed);
    EXPECT_EQ(sc.pic.color(13, 8), kRed);
    // Left multiplication applies the new transform first.
    sc.s.modifyWorldTransform({1, 0, 0, 1, 1, 0}, XformOp::LeftMultiply);
    EXPECT_EQ(sc.s.toDevice(Point{0, 0}), (Point{12, 5}));
    // The same move applied last is in device units and adds just 1, giving 13. The two cases
    // together tell the multiplication orders apart.
    sc.s.modifyWorldTransform({1, 0, 0, 1, 1, 0}, XformOp::RightMultiply);
    EXPECT_EQ(sc.s.toDevice(Point{0, 0}), (Point{13, 5}));
    sc.s.modifyWorldTransform({}, XformOp::Identity);
    EXPECT_EQ(sc.s.worldTransform(), Xform{});
    // A quarter turn: x' = -y, y' = x (then moved into view).
    sc.s.setWorldTransform({0, 1, -1, 0, 30, 0});
    sc.s.fillRect({0, 0, 10, 2}, Brush::solid(kBlue));
    EXPECT_EQ(sc.count(kBlue), 20);
    EXPECT_EQ(sc.pic.color(29, 9), kBlue);
    EXPECT_EQ(sc.pic.color(28, 0), kBlue);
    EXPECT_EQ(sc.pic.color(27, 0), kWhite);
}

TEST(Surface, ArcsAndEllipsesStayInTheirBox) {
    Sheet sc(40, 40);
    sc.s.selectPen(Pen::simple(PenStyle::Solid, 0, kBlack));
    sc.s.selectBrush(Brush::none());
    // The box is 21 pixels wide and high, so it has a middle column and row at 20. Its edges are
    // exclusive, which puts the far side of the outline on 30 and not 31.
    sc.s.ellipse({10, 10, 31, 31});
    EXPECT_EQ(sc.pic.color(20, 10), kBlack);
    EXPECT_EQ(sc.pic.color(20, 30), kBlack);
    EXPECT_EQ(sc.pic.color(10, 20), kBlack);
    EXPECT_EQ(sc.pic.color(20, 20), kWhite);
    EXPECT_EQ(sc.pic.color(9, 20), kWhite);
    // The upper half: counter-clockwise from the right to the left.
    Sheet arc(40, 40);
    arc.s.selectPen(Pen::simple(PenStyle::Solid, 0, kBlack));
    // The two points lie off the ellipse and serve as directions from its centre, to the right and
    // to the left. Swapped, they would give the lower half.
    arc.s.arc({10, 10, 31, 31}, {40, 20}, {0, 20});
    EXPECT_EQ(arc.pic.color(20, 10), kBlack);
    EXPECT_EQ(arc.pic.color(20, 30), kWhite);
}

TEST(Surface, TextFollowsAlignmentAngleAndSpacing) {
    Sheet sc(200, 100);
    Font f;
    // A negative height measures the characters and not the cell, so the cell, ascent plus
    // descent, must come out at 20 or more below.
    f.height = -20;
    f.face = u"DejaVu Sans";
    sc.s.selectFont(f);
    const Size one = sc.s.textExtent(u"M");
    const Size three = sc.s.textExtent(u"MMM");
    EXPECT_GT(one.cx, 5);
    // Advances may be rounded once for the whole text or once per letter, hence the tolerance of
    // 2.
    EXPECT_NEAR(three.cx, 3 * one.cx, 2);
    const TextMetrics tm = sc.s.textMetrics();
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    EXPECT_GE(tm.height, 20);
    const auto abc = sc.s.charAbcWidth(u'M');
    // The widths come as an optional, so the test must stop here when there are none; the next
    // line reads through it.
    ASSERT_TRUE(abc);
    EXPECT_NEAR(abc->a + abc->b + abc->c, sc.s.charWidth(u'M'), 1);
    sc.s.setTextCharacterExtra(4);
    // The extra is added after each character, the last one included: 3 * 4 = 12. Adding it just
    // between the letters would give 8, which is outside the tolerance.
    EXPECT_NEAR(sc.s.textExtent(u"MMM").cx, three.cx + 12, 2);
    sc.s.setTextCharacterExtra(0);

    // A positive height is the cell height.
    Font cell = f;
    cell.height = 30;
    sc.s.selectFont(cell);
    EXPECT_NEAR(sc.s.textMetrics().height, 30, 1);
    sc.s.selectFont(f);

    // Top: ink below the point; baseline and bottom: above it.
    auto inkRows = [](const Sheet& s) {
        int top = 1000, bottom = -1;
        for (int y = 0; y < s.pic.height(); ++y)
            for (int x = 0; x < s.pic.width(); ++x)
                if (s.pic.color(x, y) != kWhite) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair{top, bottom};
    };
    for (auto [align, below] : {std::pair{textAlign::Top, true}, std::pair{textAlign::Baseline, false},
                                std::pair{textAlign::Bottom, false}}) {
        Sheet t(200, 100);
        t.s.selectFont(f);
        t.s.setBkMode(BkMode::Transparent);
        t.s.setTextAlign(align);
        // Neither M nor W goes below the baseline, so with baseline alignment too the ink has to
        // end at about row 50.
        t.s.textOut({20, 50}, u"MW");
        auto [top, bottom] = inkRows(t);
        // Needed before the checks below: on an empty sheet the 1000 and the -1 would satisfy both
        // of them.
        ASSERT_GE(bottom, 0);
        if (below)
            EXPECT_GE(top, 50);
        else
            EXPECT_LE(bottom, 50);
    }
    // Centred text spreads evenly about the point.
    Sheet c(200, 60);
    c.s.selectFont(f);
    c.s.setBkMode(BkMode::Transparent);
    c.s.setTextAlign(textAlign::Center | textAlign::Baseline);
    c.s.textOut({100, 40}, u"HH");
    // These starting values make a missing text fail, since (1000 - 1) / 2.0 = 499.5 is far from
    // 100.
    int left = 1000, right = -1;
    for (int x = 0; x < 200; ++x)
        if (c.column(x, 0, 60).find('#') != std::string::npos) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_NEAR((left + right) / 2.0, 100, 2);
    // Escapement 900 writes upwards: the ink is taller than wide.
    Sheet up(100, 100);
    Font rotated = f;
    // The escapement counts tenths of a degree, so 900 is a quarter turn counter-clockwise. The
    // text starts near the lower edge to have room to run upwards.
    rotated.escapement = 900;
    up.s.selectFont(rotated);
    up.s.setBkMode(BkMode::Transparent);
    up.s.textOut({50, 90}, u"MMMM");
    auto [utop, ubottom] = inkRows(up);
    EXPECT_GT(ubottom - utop, 50);
    EXPECT_LE(ubottom, 90);
    // An opaque background fills the text's cell.
    Sheet bg(100, 40);
    bg.s.selectFont(f);
    bg.s.setBkColor(kBlue);
    bg.s.setBkMode(BkMode::Opaque);
    // Thin letters and a space leave most of the cell to the background. The pixel at (11, 6) is
    // one in from the corner of the cell, where blue must show.
    bg.s.textOut({10, 5}, u"i i");
    EXPECT_GT(bg.count(kBlue), 100);
    EXPECT_EQ(bg.pic.color(11, 6), kBlue);
}

TEST(Surface, PixelsRespectTheClip) {
    Sheet sc(10, 10);
    // The right edge is exclusive, so x 0 to 4 can be drawn on and 7 cannot, though it is well
    // inside the picture.
    const Region clip = Region::rect({0, 0, 5, 10});
    sc.s.selectClipRegion(&clip);
    sc.s.setPixel({2, 2}, kRed);
    sc.s.setPixel({7, 2}, kRed);
    EXPECT_EQ(sc.s.getPixel({2, 2}), kRed);
    EXPECT_EQ(sc.s.getPixel({7, 2}), kInvalidColor);
    // Reading through the surface cannot tell a dropped pixel from a hidden one, so the picture
    // itself is asked whether the write was held back.
    EXPECT_EQ(sc.pic.color(7, 2), kWhite);
    EXPECT_EQ(sc.s.getPixel({20, 2}), kInvalidColor);
}

TEST(Surface, SavedStateComesBack) {
    Sheet sc(10, 10);
    sc.s.selectPen(Pen::simple(PenStyle::Solid, 0, kRed));
    sc.s.setRop2(Rop2::XorPen);
    // What is selected up to here is what must return; the pen, the raster operation, the
    // transform and the clip are all changed afterwards.
    sc.s.saveState();
    sc.s.selectPen(Pen::simple(PenStyle::Dot, 0, kBlue));
    sc.s.setRop2(Rop2::CopyPen);
    sc.s.setWorldTransform({1, 0, 0, 1, 3, 3});
    const Region r = Region::rect({0, 0, 1, 1});
    sc.s.selectClipRegion(&r);
    ASSERT_TRUE(sc.s.restoreState());
    EXPECT_EQ(sc.s.pen().brush.color, kRed);
    EXPECT_EQ(sc.s.rop2(), Rop2::XorPen);
    EXPECT_EQ(sc.s.worldTransform(), Xform{});
    // No clip was selected when the state was saved, so going back must remove the later one
    // altogether.
    EXPECT_FALSE(sc.s.clipRegion());
    // One save allows one restore. The second finds nothing saved and reports false.
    EXPECT_FALSE(sc.s.restoreState());
}

TEST(Surface, SceneMatchesItsReferencePicture) {
    Sheet sc(64, 48);
    sc.s.selectPen(Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(LineCap::Flat) |
                                          static_cast<uint32_t>(LineJoin::Miter),
                                      3, Brush::solid(rgb(0, 128, 0))));
    sc.s.selectBrush(Brush::hatched(Hatch::Cross, rgb(0, 0, 160)));
    sc.s.setBkColor(rgb(255, 255, 192));
    // The scene holds figures but no text, so the reference picture does not hang on the fonts of
    // the machine.
    const std::array<Point, 4> quad{{{6, 6}, {40, 4}, {34, 30}, {8, 26}}};
    sc.s.polygon(quad);
    sc.s.selectPen(Pen::simple(PenStyle::Dash, 0, kRed));
    sc.s.selectBrush(Brush::none());
    sc.s.ellipse({30, 16, 62, 46});
    sc.s.selectPen(Pen::simple(PenStyle::Solid, 2, kBlack));
    // Four points make one cubic curve, the middle two being control points. One of them, (22,
    // 58), lies below the 48 rows of the picture, which is allowed because the curve does not pass
    // through it.
    const std::array<Point, 4> bez{{{2, 44}, {12, 30}, {22, 58}, {30, 40}}};
    sc.s.polyBezier(bez);
    sc.s.setPixel({63, 0}, kBlue);
    expectMatchesReference(sc.pic, "scene-figures");
}

// The painter keeps the pen and brush it was given while they stay the same:
// a run of state changes (pens, brushes, background colour and mode, raster
// operations, a saved state taken back) draws what a fresh surface given
// each step's state draws.
TEST(Surface, StateChangesDrawAsOnAFreshSurface) {
    struct Steg {
        Pen pen;
        Brush brush;
        BkMode bkMode;
        ColorRef bkColor;
        Rop2 rop;
        bool lagre; // the state saved before the step and taken back after
    };
    const Pen rod = Pen::simple(PenStyle::Solid, 0, kRed);
    const Pen stiplet = Pen::simple(PenStyle::Dash, 0, kBlue);
    const Pen bred = Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(LineCap::Flat), 3,
                                        Brush::solid(rgb(0, 128, 0)));
    const Brush skravert = Brush::hatched(Hatch::Cross, kBlack);
    const Pen bruker = Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(PenStyle::User), 2,
                                          Brush::solid(kBlack), {5.0, 3.0});
    const Pen gronn = Pen::simple(PenStyle::Solid, 0, rgb(0, 160, 0));
    // The order matters, because most steps test the change from the one before. The second
    // repeats the first, the fourth and fifth differ just in background colour, and the eighth and
    // ninth just in raster operation. The later rows come back to pens used earlier.
    const Steg steg[] = {
        {rod, Brush::none(), BkMode::Opaque, kWhite, Rop2::CopyPen, false},
        {rod, Brush::none(), BkMode::Opaque, kWhite, Rop2::CopyPen, false},
        {stiplet, skravert, BkMode::Transparent, kWhite, Rop2::CopyPen, true},
        {stiplet, skravert, BkMode::Opaque, rgb(255, 255, 0), Rop2::CopyPen, false},
        {stiplet, skravert, BkMode::Opaque, rgb(0, 255, 255), Rop2::CopyPen, false},
        {bred, Brush::solid(rgb(200, 100, 50)), BkMode::Opaque, rgb(0, 255, 255), Rop2::MaskPen, true},
        {bred, Brush::solid(rgb(200, 100, 50)), BkMode::Opaque, rgb(0, 255, 255), Rop2::CopyPen, false},
        {rod, skravert, BkMode::Opaque, rgb(0, 255, 255), Rop2::XorPen, false},
        {rod, skravert, BkMode::Opaque, rgb(0, 255, 255), Rop2::CopyPen, false},
        // Pens in turn, more of them than the surface keeps built, and back.
        {stiplet, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {rod, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {stiplet, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {bruker, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {gronn, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {bred, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {rod, Brush::none(), BkMode::Transparent, kWhite, Rop2::NotCopyPen, false},
        {stiplet, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {rod, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {bruker, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {Pen::simple(PenStyle::Null, 0, 0), Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
        {gronn, Brush::none(), BkMode::Transparent, kWhite, Rop2::CopyPen, false},
    };
    // Sets all five parts of the state, so that a step depends on nothing the step before
    // selected, and a fresh surface can be given the same.
    const auto sett = [](Surface& s, const Steg& t) {
        s.selectPen(t.pen);
        s.selectBrush(t.brush);
        s.setBkMode(t.bkMode);
        s.setBkColor(t.bkColor);
        s.setRop2(t.rop);
    };
    const auto tegn = [](Surface& s, int i) {
        // The steps are 7 rows apart but a rectangle is 8 rows high, so neighbours share a row and
        // raster operations meet earlier drawing. Rectangles also move 2 to the right per step:
        // step 11 ends at 82, past the width of 80.
        const int y = 4 + 7 * i;
        const std::array<Point, 4> linje{Point{2, y}, Point{30, y + 3}, Point{58, y}, Point{70, y + 5}};
        s.polyline(linje);
        s.rectangle({40 + 2 * i, y - 2, 60 + 2 * i, y + 6});
    };
    const int hoyde = 12 + 7 * static_cast<int>(std::size(steg));
    Sheet en(80, hoyde);
    for (size_t i = 0; i < std::size(steg); ++i) {
        if (steg[i].lagre) {
            en.s.saveState();
            // Everything is set to something else between saving and taking back, with nothing
            // drawn. If a part of it stayed behind in what the surface keeps, the drawing after it
            // would show it.
            sett(en.s, {Pen::simple(PenStyle::Dot, 0, kBlack), Brush::solid(kBlue), BkMode::Transparent, kRed,
                        Rop2::NotXorPen, false});
            ASSERT_TRUE(en.s.restoreState());
        }
        sett(en.s, steg[i]);
        tegn(en.s, static_cast<int>(i));
    }
    // All the fresh surfaces draw on this one picture, one after another, so the shared rows build
    // up in the same order as on the long-used surface.
    ImageBuffer frisk = Sheet::make(80, hoyde);
    for (size_t i = 0; i < std::size(steg); ++i) {
        Surface s(frisk);
        sett(s, steg[i]);
        tegn(s, static_cast<int>(i));
    }
    EXPECT_EQ(en.pic.image(), frisk.image());
}

// What a surface tells of the drawing that went over what lay below (the
// drawing of a layer split over threads relies on it), and where one set to
// stop at anything else stops.
TEST(Surface, OnlySourceOverAndTheStopAtAnythingElse) {
    // The last field is what onlySourceOver must say after the drawing. It also decides whether a
    // surface told to stop is still active.
    struct Tilfelle {
        const char* hva;
        std::function<void(Surface&)> gjor;
        bool overlegg;
    };
    const std::array<Point, 2> linje{Point{1, 5}, Point{30, 5}};
    // In the cases expected to stop, the line comes after the unusual operation or is drawn by it,
    // so its pixels show whether the surface still draws. Under MaskPen black over white gives
    // black, so the same check serves there.
    const Tilfelle tilfeller[] = {
        {"lines, areas, hatches and plain text",
         [&](Surface& s) {
             s.polyline(linje);
             s.selectBrush(Brush::hatched(Hatch::Cross, kBlue));
             s.rectangle({2, 8, 20, 16});
             Font f;
             f.height = -10;
             // Plain text must be asked for: the smoothed case below leaves this field as it is
             // and is expected to count as something else than source-over.
             f.antialiased = false;
             s.selectFont(f);
             s.textOut({2, 18}, u"HH");
         },
         true},
        {"a raster operation", [&](Surface& s) { s.setRop2(Rop2::MaskPen); s.polyline(linje); }, false},
        {"smoothed text",
         [&](Surface& s) {
             Font f;
             f.height = -10;
             s.selectFont(f);
             s.textOut({2, 18}, u"HH");
             s.polyline(linje);
         },
         false},
        {"a read-back", [&](Surface& s) { s.getPixel({3, 3}); s.polyline(linje); }, false},
        {"a picture laid at half opacity",
         [&](Surface& s) {
             ImageBuffer p(4, 4);
             p.fill(kRed);
             s.alphaBlend({0, 0, 4, 4}, p, {0, 0, 4, 4}, 128, false);
             s.polyline(linje);
         },
         false},
    };
    for (const Tilfelle& t : tilfeller) {
        // The answer about the drawing must be the same whether or not the surface was told to
        // stop; what differs is the line and the activity.
        for (const bool stopp : {false, true}) {
            ImageBuffer bilde(32, 32);
            bilde.fill(kWhite);
            Surface s(bilde);
            if (stopp)
                s.stopAtNonSourceOver();
            s.selectPen(Pen::simple(PenStyle::Solid, 0, kBlack));
            t.gjor(s);
            EXPECT_EQ(s.onlySourceOver(), t.overlegg) << t.hva;
            // Stopped: the line after it is not drawn.
            const bool linjen = bilde.color(10, 5) == kBlack;
            // The line is missing in one combination alone: an operation that is not source-over
            // on a surface told to stop. Row 5 is free of the other figures, so the sampled pixel
            // belongs to the line.
            EXPECT_EQ(linjen, t.overlegg || !stopp) << t.hva;
            EXPECT_EQ(s.isActive(), t.overlegg || !stopp) << t.hva;
        }
    }
}

// Polylines with points repeating the one before give, merged, the pixels
// of the lines drawn whole: random walks of whole-pixel points (standing
// still now and then, stepping a pixel or far over the edge, closing on
// their start, of two points on one pixel) under thin, dashed, geometric,
// wide and hatched pens, a raster operation and a clip.
TEST(SurfaceTest, PolylineMergedRepeatsDrawTheSame) {
    // The switch is set through the class and outlives any one surface, so it is turned back on
    // when the test ends, by whatever way it is left.
    struct Back {
        ~Back() { Surface::setMergeRepeatedPoints(true); }
    } back;
    const Brush rod = Brush::solid(kRed);
    const uint32_t flat = static_cast<uint32_t>(LineCap::Flat) | kGeometricPenBit;
    struct Case {
        const char* what;
        Pen pen;
        Rop2 rop;
        bool clip;
    };
    const Case cases[] = {
        {"thin", Pen::simple(PenStyle::Solid, 0, kRed), Rop2::CopyPen, false},
        {"dotted", Pen::simple(PenStyle::Dot, 0, kBlue), Rop2::CopyPen, false},
        {"geometric one pixel", Pen::fromStyleBits(flat, 1, rod), Rop2::CopyPen, false},
        {"user dashes", Pen::fromStyleBits(flat | static_cast<uint32_t>(PenStyle::User), 1, rod, {3, 1, 1, 2}),
         Rop2::CopyPen, false},
        {"wide", Pen::fromStyleBits(static_cast<uint32_t>(LineCap::Round) | kGeometricPenBit, 3, rod), Rop2::CopyPen,
         false},
        {"hatched", Pen::fromStyleBits(flat, 1, Brush::hatched(Hatch::Cross, kBlue)), Rop2::CopyPen, false},
        {"xor", Pen::simple(PenStyle::Solid, 0, kRed), Rop2::XorPen, false},
        {"clipped", Pen::simple(PenStyle::Solid, 0, kRed), Rop2::CopyPen, true},
    };
    // A fixed start makes each run draw the same walks, so a failure can be repeated. The seed
    // runs on from pen to pen, which gives each pen walks of its own.
    uint32_t seed = 1;
    const auto tilf = [&seed](int n) {
        // Unsigned arithmetic wraps round by definition. The low bits of such a generator repeat
        // quickly, so 8 are dropped; the result is 0 to n - 1 and n must be above 0. From seed 1
        // the first call gives 1103527590, shifted 4310654, and modulo 30 that is 14, so the first
        // walk starts at x 19.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (const Case& c : cases) {
        int ulike = 0;
        for (int t = 0; t < 3000; ++t) {
            std::vector<Point> linje;
            int x = 5 + tilf(30), y = 5 + tilf(30);
            // The greatest step goes by turns through standing still, 1, 2 and 15 pixels. With 0
            // all points are equal, and 15 can leave the 40 by 40 sheet.
            const int steg = std::array{0, 1, 2, 15}[static_cast<size_t>(t % 4)];
            // Every seventh walk has just two points, the shortest line there is; the others have
            // 2 to 13 before a closing point.
            const int n = t % 7 == 0 ? 2 : 2 + tilf(12);
            for (int i = 0; i < n; ++i) {
                linje.push_back({x, y});
                // About half the points repeat the one before, which is the case under test. The
                // move is -steg to steg each way, so it can be nothing too and give further
                // repeats.
                if (steg > 0 && tilf(2) == 0) {
                    x += tilf(2 * steg + 1) - steg;
                    y += tilf(2 * steg + 1) - steg;
                }
            }
            if (t % 5 == 0)
                linje.push_back(linje.front());
            // Sets the switch itself and starts on a new white sheet. The copy takes the pixels
            // out of the sheet, which is gone when the call returns.
            const auto tegn = [&](bool flett) {
                Surface::setMergeRepeatedPoints(flett);
                Sheet ark(40, 40);
                ark.s.selectPen(c.pen);
                ark.s.setRop2(c.rop);
                if (c.clip)
                    ark.s.intersectClipRect({3, 3, 36, 36});
                ark.s.polyline(linje);
                return ark.pic.image().copy();
            };
            // The two calls may run in either order. That does no harm, because neither draws a
            // random number and each sets the switch for itself.
            ulike += tegn(true) != tegn(false);
        }
        EXPECT_EQ(ulike, 0) << c.what;
    }
}

// Short thin lines of shapes drawn before set the same pixels as the
// painter draws: many random lines of a few points close together on one
// picture, pens in turn (solid in two colours, dotted, user dashes,
// geometric, hatched, wide), the background opaque now and then, on both
// kinds of picture, some lines near and over the edge.
TEST(SurfaceTest, KnownShapesDrawTheSame) {
    struct Back {
        ~Back() {
            Surface::setKnownShapes(true);
            Surface::setMergeRepeatedPoints(true);
        }
    } back;
    const uint32_t flat = static_cast<uint32_t>(LineCap::Flat) | kGeometricPenBit;
    const std::array<Pen, 7> penner{
        Pen::simple(PenStyle::Solid, 0, kRed),
        Pen::simple(PenStyle::Solid, 0, 0x30C0F0),
        Pen::simple(PenStyle::Dot, 0, kBlue),
        Pen::fromStyleBits(flat | static_cast<uint32_t>(PenStyle::User), 1, Brush::solid(0x208040), {3, 1, 1, 2}),
        Pen::fromStyleBits(flat, 1, Brush::solid(0x806020)),
        Pen::fromStyleBits(flat, 1, Brush::hatched(Hatch::Cross, kBlue)),
        Pen::fromStyleBits(static_cast<uint32_t>(LineCap::Round) | kGeometricPenBit, 3, Brush::solid(kBlack)),
    };
    // Both picture formats are tried, since setting pixels directly has to write what the painter
    // would write in that format.
    for (const auto format : {ImageBuffer::Format::Opaque, ImageBuffer::Format::Premultiplied}) {
        const auto tegn = [&](bool kjente) {
            Surface::setKnownShapes(kjente);
            ImageBuffer bilde(120, 90, format);
            bilde.fill(kWhite);
            Surface s(bilde);
            // The seed starts anew inside the call, so both passes go through the same pens, modes
            // and points. Kept outside, the second pass would draw another picture.
            uint32_t seed = 7;
            const auto tilf = [&seed](int n) {
                seed = seed * 1103515245u + 12345u;
                return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
            };
            // All lines go on one surface and one picture. Steps of at most 2 pixels make the same
            // small shapes come back often, in other places and with other pens.
            for (int t = 0; t < 6000; ++t) {
                s.selectPen(penner[static_cast<size_t>(tilf(static_cast<int>(penner.size())))]);
                s.setBkMode(tilf(5) == 0 ? BkMode::Opaque : BkMode::Transparent);
                std::vector<Point> linje;
                // Starts run from -2 to 121 across a width of 120 and from -2 to 91 down a height
                // of 90, so some lines begin just outside on every side.
                int x = tilf(124) - 2, y = tilf(94) - 2;
                const int n = 2 + tilf(9);
                for (int i = 0; i < n; ++i) {
                    linje.push_back({x, y});
                    // One time in three the point is repeated, so repeats and known shapes are
                    // tried together.
                    if (tilf(3) != 0) {
                        x += tilf(5) - 2;
                        y += tilf(5) - 2;
                    }
                }
                if (tilf(6) == 0)
                    linje.push_back(linje.front());
                s.polyline(linje);
            }
            return bilde.image().copy();
        };
        // The picture drawn with the switch off is the measure for the one drawn with it on.
        const QImage hele = tegn(false);
        EXPECT_EQ(tegn(true), hele) << static_cast<int>(format);
    }
}

// The painter is given a pen only when it strokes: whatever strokes after
// pens changed over lines set by their pixels (which need none) strokes by
// the pen selected last, as on a fresh surface given that pen alone. Each
// kind of stroke, after one pen given and two passed over.
TEST(SurfaceTest, StrokesAfterPensPassedOverTakeTheLastPen) {
    const Pen gronn = Pen::simple(PenStyle::Solid, 0, rgb(0, 160, 0));
    const Pen rod = Pen::simple(PenStyle::Solid, 0, kRed);
    const Pen bla = Pen::simple(PenStyle::Solid, 0, kBlue);
    const Pen stiplet = Pen::simple(PenStyle::Dash, 0, rgb(90, 40, 0));
    const Pen bred = Pen::fromStyleBits(kGeometricPenBit | static_cast<uint32_t>(LineCap::Flat), 3,
                                        Brush::solid(rgb(0, 120, 120)));
    struct Strek {
        const char* hva;
        std::function<void(Surface&)> tegn;
    };
    // Long segments, so that this line is stroked by the painter and not set as a short shape.
    const std::array<Point, 4> lang{Point{4, 30}, Point{40, 34}, Point{70, 31}, Point{76, 44}};
    // Strokes that start from the current position move there first. The fresh surface has not
    // drawn the earlier lines, and would otherwise start elsewhere.
    const std::vector<Strek> streker{
        {"lineTo", [](Surface& s) { s.moveTo(Point{5, 40}); s.lineTo(Point{70, 50}); }},
        {"polyline", [&](Surface& s) { s.polyline(lang); }},
        {"polylineTo", [&](Surface& s) { s.moveTo(Point{3, 3}); s.polylineTo(lang); }},
        {"polyBezier", [](Surface& s) {
             const std::array<Point, 4> b{Point{5, 50}, Point{20, 10}, Point{50, 70}, Point{75, 20}};
             s.polyBezier(b);
         }},
        {"arc", [](Surface& s) { s.arc({10, 20, 70, 60}, Point{70, 40}, Point{10, 40}); }},
        {"rectangle", [](Surface& s) { s.rectangle({12, 22, 66, 58}); }},
        {"ellipse", [](Surface& s) { s.ellipse({12, 22, 66, 58}); }},
        {"strokePath", [&](Surface& s) {
             // Between beginPath and endPath the line is collected and not drawn; the pen comes
             // into play at strokePath.
             s.beginPath();
             s.polyline(lang);
             s.endPath();
             EXPECT_TRUE(s.strokePath());
         }},
        {"strokeAndFillPath", [](Surface& s) {
             s.beginPath();
             s.moveTo(Point{10, 20});
             s.lineTo(Point{70, 25});
             s.lineTo(Point{40, 60});
             s.endPath();
             EXPECT_TRUE(s.strokeAndFillPath());
         }},
        {"the painter itself", [](Surface& s) {
             // The line is drawn past the surface's own methods, so the last pen must be in place
             // when painter() returns. The save and restore are paired and leave the painter as it
             // was.
             QPainter& p = s.painter();
             p.save();
             p.drawLine(QPointF(6, 60), QPointF(74, 12));
             p.restore();
         }},
    };
    const Brush fyll = Brush::solid(rgb(250, 230, 100));
    // None of these pens is the green or red one used for the lines before, so a stroke with an
    // old pen differs in colour.
    for (const Pen& siste : {bla, stiplet, bred})
        for (const Strek& strek : streker) {
            // Both variants draw the same lines first. Then the stroke comes either from that
            // surface or from a new one on the same picture, and the two images must agree.
            const auto tegn = [&](bool fersk) {
                ImageBuffer bilde = Sheet::make(80, 80);
                {
                    // The inner block ends this surface before the next one opens, because a
                    // picture can have just one active painter at a time.
                    Surface s(bilde);
                    s.selectBrush(fyll);
                    // Stroked, and then two short lines set by their pixels.
                    s.selectPen(gronn);
                    s.polyline(lang);
                    // Red and then green again are selected for short lines, so the painter has
                    // been passed over twice when the last pen arrives.
                    s.selectPen(rod);
                    const std::array<Point, 3> kort{Point{5, 5}, Point{7, 6}, Point{8, 8}};
                    s.polyline(kort);
                    s.selectPen(gronn);
                    const std::array<Point, 2> kortere{Point{12, 5}, Point{14, 5}};
                    s.polyline(kortere);
                    if (!fersk) {
                        s.selectPen(siste);
                        strek.tegn(s);
                    }
                }
                if (fersk) {
                    Surface s(bilde);
                    s.selectBrush(fyll);
                    s.selectPen(siste);
                    strek.tegn(s);
                }
                return bilde.image().copy();
            };
            // Compared as whole images, with the stroke named on failure; the pen is not named.
            EXPECT_TRUE(tegn(false) == tegn(true)) << strek.hva;
        }
}
