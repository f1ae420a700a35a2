// Attributes on positions: conversions between the position classes, setting on a
// position of a polyline or feature, copying and comparing position attributes.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

TEST(Position, SetOnAPlainPolylinePosition)
{
    DRGdmAttribute access;
    // No feature holds this polyline, so the test has to own it.
    std::unique_ptr<ZdiPolyline> line(t::polyline({{1, 2}, {3, 4}}));
    ZdiConflictSet conflicts;
    // A plain position has no room for attributes, so the polyline gets a new position object of
    // the attribute class with the same coordinates. A pointer taken from getPosition(1) before
    // the call no longer refers to the line's position, which is why it is fetched again below.
    ZdiAttribute* stored =
        access.setAttributeOfPolylinePosition(line.get(), 1, nullptr, "BUE$RADIUS", t::real("", 7), 0, &conflicts);
    auto* position = dynamic_cast<ZdiPosition2DWAttributes*>(line->getPosition(1));
    ASSERT_NE(position, nullptr);
    EXPECT_DOUBLE_EQ(position->getX(), 3);
    EXPECT_DOUBLE_EQ(position->getY(), 4);
    ASSERT_EQ(position->numAttributes(), 1);
    // The returned pointer is the outermost attribute of the path, the struct BUE, and not the
    // RADIUS inside it.
    EXPECT_EQ(stored, position->getAttribute(0));
    EXPECT_EQ(stored->getName(), "BUE");
    EXPECT_EQ(access.getZOZOName(static_cast<ZdiStructAttribute*>(stored)->getAttribute(0)), "RADIUS");

    // No value: the position is still given attributes.
    EXPECT_EQ(access.setAttributeOfPolylinePosition(line.get(), 0, nullptr, "X", nullptr, 0, &conflicts), nullptr);
    EXPECT_NE(dynamic_cast<ZdiPosition2DWAttributes*>(line->getPosition(0)), nullptr);

    // The line has positions 0 and 1, so index 2 is refused. The count of one below also shows
    // that the earlier call without a value reported nothing.
    EXPECT_EQ(access.setAttributeOfPolylinePosition(line.get(), 2, nullptr, "X", t::real("", 1), 0, &conflicts),
              nullptr);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Feil punktindeks.");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(conflicts.getConflict(0)->getECode(), 5);
}

TEST(Position, Conversions)
{
    DRGdmAttribute access;
    // Mixes three position classes in one line, so that a single conversion covers a 2D position
    // with attributes, a plain 2D one and one that is already 3D.
    auto* line = new ZdiPolyline();
    auto* first = new ZdiPosition2DWAttributes(1, 2, nullptr);
    first->addAttribute(t::integer("NR", 9));
    line->appendPosition(first);
    line->appendPosition(new ZdiPosition2D(3, 4));
    line->appendPosition(new ZdiPosition3D(5, 6, 7));
    auto feature = t::feature({}, {t::curve(line)});
    EXPECT_TRUE(access.makePosition3D(feature.get()));
    // Fetched from the line again because the conversion puts a new object in this place; the
    // pointer in first must not be used after it.
    auto* converted = dynamic_cast<ZdiPosition3DWAttributes*>(line->getPosition(0));
    ASSERT_NE(converted, nullptr);
    // A position converted from 2D has no height to take over and gets Z -90000. Positions that
    // were 3D keep theirs, as the 7 below shows.
    EXPECT_DOUBLE_EQ(converted->getZ(), -90000);
    EXPECT_EQ(converted->getKP(), nullptr);
    ASSERT_EQ(converted->numAttributes(), 1);
    EXPECT_EQ(converted->getAttribute(0)->getName(), "NR");
    // The conversion keeps the choice between plain and attribute class: a plain 2D position
    // becomes a plain 3D one.
    EXPECT_EQ(line->getPosition(1)->type_str(), "Position3D");
    EXPECT_DOUBLE_EQ(static_cast<ZdiPosition3D*>(line->getPosition(2))->getZ(), 7);

    ZdiComplexSurface surface;
    EXPECT_FALSE(access.makePosition3D(&surface));
    ZdiPosition3D threeD(1, 1, 1);
    // Null here means that there was nothing to convert, because the position is 3D already.
    EXPECT_EQ(access.toPosition3D(&threeD), nullptr);
    ZdiPosition2DWAttributes twoD(1, 1, new ZdiKP(4));
    // The caller owns the returned position, hence the unique_ptr.
    std::unique_ptr<ZdiPosition> copy(access.toPosition3D(&twoD));
    ASSERT_NE(dynamic_cast<ZdiPosition3DWAttributes*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<ZdiPosition3DWAttributes*>(copy.get())->getKP()->getCode(), 4);
    // The line has three positions, so index 3 is one past the end and gives null.
    EXPECT_EQ(access.makePositionWAttribute(line, 3), nullptr);
}

TEST(Position, SetOnAnArcPositionOfAFeature)
{
    DRGdmAttribute access;
    // Kept as a raw pointer so that the test can look at the arc's own object after the call.
    auto* end = new ZdiPosition2DWAttributes(2, 0, nullptr);
    auto* arc = new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1), end);
    auto feature = t::feature({}, {t::curve(arc)});
    ZdiConflictSet conflicts;
    // An arc position is not converted: only one that carries attributes takes the value.
    ZdiAttribute* onEnd =
        access.setAttributeOfFeaturePosition(feature.get(), 1, nullptr, "X", t::integer("", 1), 0, &conflicts);
    ASSERT_NE(onEnd, nullptr);
    EXPECT_EQ(end->getAttribute(0), onEnd);
    EXPECT_EQ(access.setAttributeOfFeaturePosition(feature.get(), 0, nullptr, "X", t::integer("", 1), 0, &conflicts),
              nullptr);
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Kan ikke sette egenskap, type = Position2D."});
    EXPECT_EQ(access.setAttributeOfFeaturePosition(feature.get(), 2, nullptr, "X", t::integer("", 1), 0, &conflicts),
              nullptr);
    auto* line = t::polyline({{0, 0}, {5, 0}});
    auto lineFeature = t::feature({}, {t::curve(line)});
    // On a polyline the same call does replace the plain position, unlike on the arc.
    ZdiAttribute* stored =
        access.setAttributeOfFeaturePosition(lineFeature.get(), 1, nullptr, "NR", t::integer("", 1), 0, &conflicts);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(line->getPosition(1)->type_str(), "Position2DWAttributes");
}

TEST(Position, Copying)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    ZdiPosition3D plain(0, 0, 0);
    ZdiPosition2DWAttributes target(0, 0, nullptr);
    // A source that cannot hold attributes is an error, and the message names both position
    // classes.
    EXPECT_EQ(access.copyAttribute(&plain, &target, "X", &conflicts), nullptr);
    EXPECT_EQ(t::texts(conflicts),
              std::vector<std::string>{"Kan ikke kopiere egenskaper fra Position3D til Position2DWAttributes"});

    t::Types types;
    ZdiPosition3DWAttributes source(0, 0, 0, nullptr);
    source.addAttribute(t::integer("NR", 4, types.integer("NR")));
    source.addAttribute(t::record("BUE", {t::real("RADIUS", 2)}));
    source.addAttribute(t::str("IDENT", "x"));
    // A single copied attribute keeps its name but loses its type.
    ZdiAttribute* copied = access.copyAttribute(&source, &target, "NR", &conflicts);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getAttributeType(), nullptr);
    EXPECT_EQ(copied->getName(), "NR");

    ZdiPosition2DWAttributes all(0, 0, nullptr);
    EXPECT_TRUE(access.copyAttributes(&source, &all, &conflicts));
    // Three attributes go in and one arrives: NR, the one created with a type. Here the type is
    // kept, unlike in copyAttribute above, and the call still returns true.
    ASSERT_EQ(all.numAttributes(), 1);
    EXPECT_NE(all.getAttribute(0)->getAttributeType(), nullptr);

    auto feature = t::feature({t::record("KVALITET", {t::integer(L("NØYAKTIGHET"), 10), t::integer(L("MÅLEMETODE"), 2)})});
    auto destination = t::feature({});
    // For a struct the result is null even though the copy is made: the destination then holds
    // KVALITET with both members. Callers cannot take null as a sign of failure.
    EXPECT_EQ(access.copyAttribute(feature.get(), destination.get(), "KVALITET", &conflicts), nullptr);
    ASSERT_EQ(destination->numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(destination->getAttribute(0))->numAttributes(), 2);
}

TEST(Position, CompareNames)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    ZdiPosition2D plain(0, 0);
    ZdiPosition2DWAttributes rich(0, 0, nullptr);
    rich.addAttribute(t::record("KVALITET", {t::integer("A", 1)}));
    rich.addAttribute(t::real(L("HØYDE"), 3));
    std::list<std::string> names;
    // The result is true although two differences are reported, so the return value alone does not
    // say that the two positions are alike.
    EXPECT_TRUE(access.compareAttributeNames(&plain, &rich, names, 0, &conflicts));
    EXPECT_EQ(t::texts(conflicts),
              (std::vector<std::string>{L("Egenskap KVALITET mangler på første objekt."),
                                        L("Egenskap HØYDE mangler på første objekt.")}));
    // Needed because the next check compares the complete list of messages.
    conflicts.clearConflicts();

    ZdiPosition2DWAttributes other(0, 0, nullptr);
    other.addAttribute(t::real(L("HØYDE"), 3.5));
    other.addAttribute(t::str("NAVN", "x"));
    // Both positions have HØYDE, with the values 3 and 3.5, and each has one name that the other
    // lacks. The messages follow the sorted order of the names, not the order in which the
    // attributes were added.
    EXPECT_FALSE(access.compareAttributeNames(&rich, &other, names, 0, &conflicts));
    // The same list was passed to the first call and not emptied since, yet each name occurs once.
    EXPECT_EQ(names, (std::list<std::string>{L("HØYDE"), "KVALITET", "NAVN"}));
    EXPECT_EQ(t::texts(conflicts),
              (std::vector<std::string>{L("Egenskap HØYDE er ulike : 3, 3.5"),
                                        L("Egenskap KVALITET mangler på andre objekt."),
                                        L("Egenskap NAVN mangler på første objekt.")}));
}
