// The exported text functions, through the shared library alone: texts with known
// positions, read, written and moved.
#include <gtest/gtest.h>

#include "DRGdmShapeExports.h"
#include "DRGdmTextExports.h"
#include "../../attributes/tests/TestModel.h"

namespace {

// The starting values are ones the tests can recognise: a position still at -1 was not written,
// and a shift that has turned false was.
struct TextRead {
    bool found = false;
    std::string text;
    ZdiPosition2D start{-1, -1};
    ZdiPosition2D end{-1, -1};
    bool shift = true;
};

TextRead readText(ZdiBase* object)
{
    TextRead r;
    r.found = DRGDM::getText(object, r.text, &r.start, &r.end, r.shift, 0);
    return r;
}

// Checks how the number of positions in the text line decides where the text starts, where it ends
// and whether it is shifted.
TEST(TextExports, PlacementFromTheTextLine)
{
    t::Types types;
    ZdiSpatialPropertyType* tekst = types.spatial("TEKST");
    struct Case {
        std::initializer_list<t::XY> line;
        bool found;
        double startY;
        double endY;
        bool shift;
    };
    // The second position is the start, the third the end, and a fourth turns the shift on. With y
    // values 0, 5, 9, 20 the start is 5 and the end 9, and 20 is not used as a place. Without a
    // third position the end equals the start.
    const Case cases[] = {
        {{{0, 0}, {0, 5}}, true, 5, 5, false},
        {{{0, 0}, {0, 5}, {0, 9}}, true, 5, 9, false},
        {{{0, 0}, {0, 5}, {0, 9}, {0, 20}}, true, 5, 9, true},
        // One position: false before any attribute is read.
        {{{0, 0}}, false, -1, -1, false},
    };
    for (const Case& c : cases) {
        auto f = t::feature({t::str("STRENG", "Lia")}, {t::curve(t::polyline(c.line), tekst)});
        const TextRead r = readText(f.get());
        EXPECT_EQ(r.found, c.found) << c.line.size();
        EXPECT_EQ(r.start.getY(), c.startY) << c.line.size();
        EXPECT_EQ(r.end.getY(), c.endY) << c.line.size();
        // Holds for the failing case too: the shift is set to false even when no text is found,
        // while the positions stay at -1.
        EXPECT_EQ(r.shift, c.shift) << c.line.size();
        if (c.found) {
            EXPECT_EQ(r.text, "Lia");
        }
    }
    // Without output positions the text is still read.
    auto f = t::feature({t::str("STRENG", "Vik")}, {t::curve(t::polyline({{0, 0}, {1, 1}}), tekst)});
    std::string text;
    // Starts as true so that the false expected below proves it was written.
    bool shift = true;
    EXPECT_TRUE(DRGDM::getText(f.get(), text, nullptr, nullptr, shift, 0));
    EXPECT_EQ(text, "Vik");
    EXPECT_FALSE(shift);
    EXPECT_TRUE(DRGDM::hasText(f.get(), 0));
    EXPECT_FALSE(DRGDM::getText(nullptr, text, nullptr, nullptr, shift, 0));
    EXPECT_FALSE(DRGDM::hasText(nullptr, 0));
}

// Text changes are read back through getText; for moves the return value is what is checked.
TEST(TextExports, WritingAndMovingTexts)
{
    t::Types types;
    ZdiSpatialPropertyType* tekst = types.spatial("TEKST");
    auto f = t::feature({t::str("STRENG", "Lia")}, {t::curve(t::polyline({{0, 0}, {0, 5}}), tekst)});
    EXPECT_TRUE(DRGDM::setTextAttribute(f.get(), "Haug", nullptr, 0));
    EXPECT_EQ(readText(f.get()).text, "Haug");
    EXPECT_FALSE(DRGDM::setTextAttribute(nullptr, "Haug", nullptr, 0));

    // A text feature without text attributes still has its geometry moved.
    auto bare = t::feature({}, {t::curve(t::polyline({{0, 0}, {0, 5}}), tekst)});
    ZdiPosition2D offset(10, 0);
    const bool moved = DRGDM::moveText(bare.get(), &offset);
    EXPECT_TRUE(moved);
    // Another type without text attributes: nothing moves.
    auto other = t::feature({}, {t::curve(t::polyline({{0, 0}, {0, 5}}), types.spatial("KURVE"))});
    // The same geometry as before, so the spatial type alone makes the difference.
    EXPECT_FALSE(DRGDM::moveText(other.get(), &offset));
    ZdiPosition2D plain(1, 1);
    // A bare position is no feature with a text, so there is nothing to move. A null offset or a
    // null object gives false as well.
    EXPECT_FALSE(DRGDM::moveText(&plain, &offset));
    EXPECT_FALSE(DRGDM::moveText(f.get(), nullptr));
    EXPECT_FALSE(DRGDM::moveText(nullptr, &offset, true));
}

// Reading accepts a position that carries its own attributes; writing does not.
TEST(TextExports, TextOfAPositionWithAttributes)
{
    ZdiPosition2DWAttributes p(3, 4, nullptr);
    p.addAttribute(t::str("STRENG", "Nes"));
    const TextRead r = readText(&p);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.text, "Nes");
    // With no text line to go by, the start is the position itself.
    EXPECT_EQ(std::make_pair(r.start.getX(), r.start.getY()), std::make_pair(3.0, 4.0));
    // Texts are written on features only.
    std::string text = "Odde";
    EXPECT_FALSE(DRGDM::setText(&p, text, nullptr, nullptr, false, 0));
    // The feature has a point instead of a text line, and the text can still be replaced without
    // any positions being given.
    auto f = t::feature({t::str("STRENG", "Nes")}, {t::point(new ZdiPosition2D(3, 4))});
    EXPECT_TRUE(DRGDM::setText(f.get(), text, nullptr, nullptr, false, 0));
    EXPECT_EQ(readText(f.get()).text, "Odde");
    EXPECT_FALSE(DRGDM::setText(nullptr, text, nullptr, nullptr, false, 0));
}

} // namespace
