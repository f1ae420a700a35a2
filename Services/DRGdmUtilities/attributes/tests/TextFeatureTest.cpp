// Texts of text features in their three layouts: reading with placement, writing,
// moving.
#include <gtest/gtest.h>

#include <cmath>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

namespace {

// The positions start at (-1, -1) so that a test can tell a position getText filled in from one it
// left alone.
struct Read {
    bool found = false;
    std::string text;
    ZdiPosition2D start{-1, -1};
    ZdiPosition2D end{-1, -1};
    bool follows = false;
};

// Every call starts from a fresh Read, so nothing from an earlier lookup can show through in the
// result.
Read read(ZdiBase* object, int index)
{
    DRGdmAttribute access;
    Read r;
    r.found = access.getText(object, r.text, &r.start, &r.end, r.follows, index);
    return r;
}

} // namespace

// TSKYV is measured along the line from position 1, not from its beginning: position 1 lies at y =
// 5, and a shift of 10 gives 15. Both start and end are expected at that shifted point.
TEST(GetText, PlainStringWithShiftAlongTheLine)
{
    t::Types types;
    ZdiSpatialPropertyType* text = types.spatial("TEKST");
    auto feature = t::feature({t::str("STRENG", "Lia"), t::real("TSKYV", 10)},
                              {t::curve(t::polyline({{0, 0}, {0, 5}, {0, 10}, {0, 30}, {0, 40}}), text)});
    Read r = read(feature.get(), 0);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.text, "Lia");
    EXPECT_TRUE(r.follows);
    EXPECT_DOUBLE_EQ(r.start.getY(), 15);
    EXPECT_DOUBLE_EQ(r.end.getY(), 15);

    DRGdmAttribute access;
    // Without the shift the placement falls back to the line's own positions: start is position 1
    // (y = 5) and end is position 2 (y = 10).
    access.deleteAttributeOfObject(feature.get(), "TSKYV", 0);
    r = read(feature.get(), 0);
    EXPECT_DOUBLE_EQ(r.start.getY(), 5);
    EXPECT_DOUBLE_EQ(r.end.getY(), 10);
}

// The feature carries a repeated STRENG and a repeated TEKST at once, which shows the order in
// which the layouts are tried.
TEST(GetText, RepeatedStringsAndTheOtherLayouts)
{
    auto feature = t::feature(
        {t::list("STRENG", {t::str("STRENG", "a"), t::str("STRENG", "b"), t::str("STRENG", "c")}),
         t::list("TEKST", {t::record("TEKST", {t::str("STRENG", "t0")}),
                           t::record("TEKST", {t::str("STRENG", "t1"), t::real("START-NORD", 7),
                                               t::real(L("START-ØST"), 8), t::integer(L("FØLGER-LINJE"), 2)}),
                           t::record("TEKST", {t::str("STRENG", "t2")}),
                           t::record("TEKST", {t::str("STRENG", "t3"), t::integer(L("FØLGER-LINJE"), 1)})})});
    EXPECT_EQ(read(feature.get(), 1).text, "b");
    // The STRENG list ends at index 2, so index 3 falls through to TEKST. The index is used there
    // unchanged, giving "t3" and not the item at 3 minus 3.
    Read r = read(feature.get(), 3);
    EXPECT_EQ(r.text, "t3");
    EXPECT_TRUE(r.follows);
    // Index -1 finds no STRENG element and no TEKST item.
    EXPECT_FALSE(read(feature.get(), -1).found);

    auto structured = t::feature({t::list("TEKST", {t::record("TEKST", {t::str("STRENG", "t0")}),
                                                    t::record("TEKST", {t::str("STRENG", "t1"),
                                                                        t::real("START-NORD", 7),
                                                                        t::real(L("START-ØST"), 8),
                                                                        t::integer(L("FØLGER-LINJE"), 2)})})});
    // Positions hold east as x and north as y, so START-ØST 8 becomes x and START-NORD 7 becomes
    // y. The item has no end values, so the end keeps its initial -1. A FØLGER-LINJE of 2 does not
    // count as following the line, while 1 did above.
    r = read(structured.get(), 1);
    EXPECT_EQ(r.text, "t1");
    EXPECT_DOUBLE_EQ(r.start.getX(), 8);
    EXPECT_DOUBLE_EQ(r.start.getY(), 7);
    EXPECT_DOUBLE_EQ(r.end.getX(), -1);
    EXPECT_FALSE(r.follows);

    // A code-list value is no plain STRENG, but counts under TEKST.
    auto coded = t::feature({new ZdiCodeListAttribute("STRENG", nullptr, "k"),
                             t::record("TEKST", {new ZdiCodeListAttribute("STRENG", nullptr, "kt")})});
    EXPECT_EQ(read(coded.get(), 0).text, "kt");
}

// In this layout the start is the reference point plus the offsets: 100 + 2 east and 200 + 3
// north. DREI 0 points east, and the end lies one unit from the start in that direction, at (103,
// 203).
TEST(GetText, EditText)
{
    auto feature = t::feature({t::record("EDIT-TEKST", {t::str("STRENG", "e"), t::real(L("FLYTT-Ø"), 2),
                                                        t::real("FLYTT-N", 3), t::real("DREI", 0)})},
                              {t::point(new ZdiPosition2D(100, 200))});
    Read r = read(feature.get(), 0);
    EXPECT_TRUE(r.found);
    EXPECT_DOUBLE_EQ(r.start.getX(), 102);
    EXPECT_DOUBLE_EQ(r.start.getY(), 203);
    EXPECT_NEAR(r.end.getX(), 103, 1e-12);
    EXPECT_NEAR(r.end.getY(), 203, 1e-12);

    DRGdmAttribute access;
    std::string text;
    // Starts as true so that the check below proves getText writes the flag, even when the caller
    // passes null for both positions.
    bool follows = true;
    EXPECT_TRUE(access.getText(feature.get(), text, nullptr, nullptr, follows, 0));
    EXPECT_EQ(text, "e");
    EXPECT_FALSE(follows);

    // The STRENG attribute alone does not make a hit here: a curve with a single position has no
    // position 1 to place the text at.
    auto shortCurve = t::feature({t::str("STRENG", "x")}, {t::curve(t::polyline({{0, 0}}))});
    EXPECT_FALSE(read(shortCurve.get(), 0).found);
}

TEST(SetTextAttribute, Layouts)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    bool plain = false;
    auto repeated = t::feature({t::list("STRENG", {t::str("STRENG", "a")})});
    // Index 1 lies just past the single element, so the call extends the list instead of replacing
    // "a". The flag plain comes back true because the text went into a STRENG outside any struct.
    EXPECT_TRUE(access.setTextAttribute(repeated.get(), "b", plain, nullptr, nullptr, 0, 1, &conflicts));
    EXPECT_TRUE(plain);
    EXPECT_EQ(static_cast<ZdiListAttribute*>(repeated->getAttribute(0))->numAttributes(), 2);

    struct Case {
        double eastOfEnd;
        double northOfEnd;
        bool withEnd;
        double turn;
    };
    // Each row gives the end point and the DREI expected for it, seen from the start at east 205,
    // north 110. The angle runs counterclockwise from east with 100 to a quarter turn: an end at
    // (205, 120) is due north and gives 100, (205, 100) is due south and gives -100. Due west
    // comes out as -200, not 200. The last row passes no end and expects 100, as for a text
    // pointing north.
    const Case cases[] = {{215, 110, true, 0}, {205, 120, true, 100}, {205, 100, true, -100},
                          {195, 110, true, -200}, {0, 0, false, 100}};
    for (const Case& c : cases) {
        // Reference position (north 100, east 200), start (north 110, east 205).
        auto edit = t::feature({t::record("EDIT-TEKST", {t::str("STRENG", "")})},
                               {t::point(new ZdiPosition2D(200, 100))});
        ZdiPosition2D start(205, 110);
        ZdiPosition2D end(c.eastOfEnd, c.northOfEnd);
        // The STRENG case above left this true, so it is cleared before each call to make the
        // check below meaningful.
        plain = false;
        EXPECT_TRUE(access.setTextAttribute(edit.get(), "tekst", plain, &start, c.withEnd ? &end : nullptr, 0, 0,
                                            &conflicts));
        EXPECT_FALSE(plain);
        // The record starts with nothing but STRENG, so the members read through this path must
        // have been added by setTextAttribute, and as real attributes, since the cast takes that
        // for granted.
        auto value = [&](const std::string& path) {
            return static_cast<ZdiRealAttribute*>(access.getAttribute(edit.get(), path.c_str(), 0))->getValue();
        };
        // The offsets are start minus reference: 110 - 100 north and 205 - 200 east. They do not
        // depend on the end, so all rows share them.
        EXPECT_NEAR(value("EDIT-TEKST$FLYTT-N"), 10, 1e-9);
        EXPECT_NEAR(value(L("EDIT-TEKST$FLYTT-Ø")), 5, 1e-9);
        EXPECT_NEAR(value("EDIT-TEKST$DREI"), c.turn, 1e-9);
    }
    // One conflict set collects from every call above, so a single check covers them all.
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // With neither STRENG nor a text struct present there is nowhere to put the text;
    // setTextAttribute reports that and creates no layout itself, unlike setText further down.
    auto none = t::feature({});
    EXPECT_FALSE(access.setTextAttribute(none.get(), "x", plain, nullptr, nullptr, 0, 0, nullptr));
}

TEST(SetText, TextGeometry)
{
    t::Types types;
    ZdiSpatialPropertyType* text = types.spatial("TEKST");
    DRGdmAttribute access;

    // A point at the start and no end stays a point.
    auto still = t::feature({t::str("STRENG", "a")}, {t::point(new ZdiPosition2D(1, 2), text)});
    ZdiPosition2D same(1, 2);
    EXPECT_TRUE(access.setText(still.get(), "b", &same, nullptr, false, 0));
    EXPECT_EQ(still->getSpatial(0)->type_str(), "SinglePoint");

    // Moved to a new start without an end: a text curve of three positions.
    auto moved = t::feature({t::str("STRENG", "a")}, {t::point(new ZdiPosition2D(1, 2), text)});
    ZdiPosition2D start(5, 6);
    EXPECT_TRUE(access.setText(moved.get(), "b", &start, nullptr, false, 0));
    // The point has been replaced by an object of another class, so it is fetched again after the
    // call and its class is checked before use.
    auto* segment = dynamic_cast<ZdiCurveSegment*>(moved->getSpatial(0));
    ASSERT_NE(segment, nullptr);
    // The new curve takes over the spatial type of the point, which is what still marks it as text
    // geometry.
    EXPECT_EQ(segment->getSpatialObjectType(), text);
    auto* line = static_cast<ZdiPolyline*>(segment->getShape());
    ASSERT_EQ(line->numPositions(), 3);
    // Position 0 keeps the old point (1, 2) and position 1 is the new start. Position 2 is one
    // unit east of the old point, at (2, 2), not of the new start.
    EXPECT_DOUBLE_EQ(line->getPosition(0)->getX(), 1);
    EXPECT_DOUBLE_EQ(line->getPosition(1)->getX(), 5);
    EXPECT_DOUBLE_EQ(line->getPosition(2)->getX(), 2);
    EXPECT_DOUBLE_EQ(line->getPosition(2)->getY(), 2);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(moved->getAttribute(0))->getValue(), "b");

    // A text along a line of five positions: TSKYV is the distance from position 1.
    auto along = t::feature({t::str("STRENG", "a"), t::real("TSKYV", 3)},
                            {t::curve(t::polyline({{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}}), text)});
    // Only about 0.01 along the line from position 1 at y = 10, which counts as no shift: the
    // existing TSKYV of 3 is removed, not set to a tiny number.
    ZdiPosition2D near(0.5, 10.01);
    EXPECT_TRUE(access.setText(along.get(), "a", &near, nullptr, true, 0));
    EXPECT_EQ(access.getAttribute(along.get(), "TSKYV", 0), nullptr);
    // The point lies beside the line; its nearest point on the line is (0, 22.5), which is 22.5 -
    // 10 = 12.5 from position 1.
    ZdiPosition2D far(1, 22.5);
    EXPECT_TRUE(access.setText(along.get(), "a", &far, nullptr, true, 0));
    ZdiAttribute* shift = access.getAttribute(along.get(), "TSKYV", 0);
    ASSERT_NE(shift, nullptr);
    // The old real attribute was removed by the previous call and the feature has no type, so the
    // new TSKYV is a string holding the number with six decimals.
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(shift)->getValue(), "12.500000");

    // Without any layout the text goes into a TEKST struct.
    auto bare = t::feature({});
    ZdiPosition2D end(7, 8);
    EXPECT_TRUE(access.setText(bare.get(), "ny", &start, &end, true, 0));
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(access.getAttribute(bare.get(), "TEKST$STRENG", 0))->getValue(), "ny");
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(
                  access.getAttribute(bare.get(), L("TEKST$FØLGER-LINJE").c_str(), 0))->getValue(),
              1);
    // setText needs a feature; any other model object, such as a bare point, is turned down with
    // false.
    ZdiSinglePoint notAFeature;
    EXPECT_FALSE(access.setText(&notAFeature, "x", nullptr, nullptr, false, 0));
}

TEST(MoveText, AttributesAndGeometry)
{
    t::Types types;
    DRGdmAttribute access;
    ZdiPosition2D offset(10, 5);
    // The same two members are tried under two struct names: moveText returns false for
    // EDIT-TEKST, whose offsets are relative to a reference point, and moves those under FLYTT. No
    // feature takes these structs over, so the test owns them.
    std::unique_ptr<ZdiStructAttribute> edit(t::record("EDIT-TEKST", {t::real("FLYTT-N", 1), t::real(L("FLYTT-Ø"), 1)}));
    EXPECT_FALSE(access.moveText(edit.get(), &offset));
    std::unique_ptr<ZdiStructAttribute> flytt(t::record("FLYTT", {t::real("FLYTT-N", 1), t::real(L("FLYTT-Ø"), 1)}));
    EXPECT_TRUE(access.moveText(flytt.get(), &offset));
    // The offset is 10 east and 5 north: FLYTT-N goes from 1 to 6 and FLYTT-Ø from 1 to 11.
    EXPECT_DOUBLE_EQ(static_cast<ZdiRealAttribute*>(flytt->getAttribute(0))->getValue(), 6);
    EXPECT_DOUBLE_EQ(static_cast<ZdiRealAttribute*>(flytt->getAttribute(1))->getValue(), 11);

    ZdiSpatialPropertyType* text = types.spatial("TEKST");
    auto point = t::feature({}, {t::point(new ZdiPosition2D(1, 1), text)});
    EXPECT_TRUE(access.moveTextPosition(point.get(), false, &offset));
    // The spatial object must be fetched after the move, because the point has been replaced by a
    // curve. Position 0 is the old point (1, 1), position 1 the moved start (11, 6), and position
    // 2 lies one unit east of that start at (12, 6).
    auto* line = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(point->getSpatial(0))->getShape());
    ASSERT_EQ(line->numPositions(), 3);
    EXPECT_DOUBLE_EQ(line->getPosition(0)->getX(), 1);
    EXPECT_DOUBLE_EQ(line->getPosition(1)->getX(), 11);
    EXPECT_DOUBLE_EQ(line->getPosition(1)->getY(), 6);
    EXPECT_DOUBLE_EQ(line->getPosition(2)->getX(), 12);
    EXPECT_DOUBLE_EQ(line->getPosition(2)->getY(), 6);

    auto along = t::feature({}, {t::curve(t::polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), text)});
    EXPECT_TRUE(access.moveTextPosition(along.get(), false, &offset));
    auto* alongLine = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(along->getSpatial(0))->getShape());
    // For a text on a line of five positions the call succeeds, yet position 1 keeps x = 1 and is
    // not shifted to 11.
    EXPECT_DOUBLE_EQ(alongLine->getPosition(1)->getX(), 1);

    // A point feature moves only with also-points, passed on by a real attribute.
    ZdiSpatialPropertyType* punkt = types.spatial("PUNKT");
    auto marker = t::feature({t::real("ANY", 0)}, {t::point(new ZdiPosition2D(1, 1), punkt)});
    EXPECT_TRUE(access.moveText(marker.get(), &offset, true));
    EXPECT_DOUBLE_EQ(static_cast<ZdiSinglePoint*>(marker->getSpatial(0))->getPosition()->getX(), 11);
    EXPECT_FALSE(access.moveText(static_cast<ZdiBase*>(nullptr), &offset));
}

TEST(HasText, Layouts)
{
    DRGdmAttribute access;
    // An empty EDIT-TEKST struct is enough to count as text at index 0, with no STRENG inside it;
    // index -1 finds nothing even so.
    auto with = t::feature({t::record("EDIT-TEKST", {})});
    auto without = t::feature({t::str("NAVN", "x")});
    EXPECT_TRUE(access.hasText(with.get(), 0));
    EXPECT_FALSE(access.hasText(with.get(), -1));
    EXPECT_FALSE(access.hasText(without.get(), 0));
}
