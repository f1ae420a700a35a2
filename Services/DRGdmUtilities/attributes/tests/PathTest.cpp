// Attribute paths, finding attributes by path on attributes, holders and positions.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

// Splits a path at its first separator, working in place: head goes in as the whole path and comes
// out as the first name, and index is both read and written. A number counts as an index only when
// a second # closes it. So A#12# sets the index to 12, while A#7 leaves the index at 1 and returns
// 7 as the rest.
TEST(SplitPath, Cases)
{
    struct Case {
        std::string path;
        int index;
        std::string head;
        std::string rest;
        // A dot is reported as $, so callers have one struct separator to handle. A blank means
        // that the path had no separator.
        char separator;
        int newIndex;
    };
    const Case cases[] = {
        {"HØYDE", 0, "HØYDE", "", ' ', 0},
        {"TEKST$STRENG", 3, "TEKST", "STRENG", '$', 3},
        {"TEKST.STRENG", 0, "TEKST", "STRENG", '$', 0},
        {"TEKST#2#TEKST$STRENG", 0, "TEKST", "TEKST$STRENG", '#', 2},
        {"A#7", 1, "A", "7", '#', 1},
        {"A#12#", 0, "A", "", '#', 12},
        {"A$1#B", 0, "A", "1#B", '$', 0},
        {"A#B", 5, "A", "B", '#', 5},
    };
    for (const Case& c : cases) {
        std::string head = c.path;
        // The junk values here and in separator show that both outputs are written even when the
        // path has a single name.
        std::string rest = "junk";
        char separator = 'x';
        std::int32_t index = c.index;
        DRGdmAttribute::splitPath(head, rest, separator, index);
        EXPECT_EQ(head, c.head) << c.path;
        EXPECT_EQ(rest, c.rest) << c.path;
        EXPECT_EQ(separator, c.separator) << c.path;
        EXPECT_EQ(index, c.newIndex) << c.path;
    }
}

class PathFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // STRENG occurs both inside TEKST and directly on the feature, with different values, so a
        // lookup at the wrong level shows up in the result.
        single = t::feature({t::record("TEKST", {t::str("STRENG", "one"), t::integer("X", 1)}),
                             t::str("STRENG", "plain")});
        repeated = t::feature({t::list("STRENG", {t::str("STRENG", "a"), t::str("STRENG", "b"),
                                                  t::str("STRENG", "c")}),
                               t::list("TEKST", {t::record("TEKST", {t::str("STRENG", "first")}),
                                                 t::record("TEKST", {t::str("STRENG", "second")})})});
    }

    // Turns a lookup into text that a table can hold: a dash when nothing is found, the value of a
    // string attribute, or class and name for other kinds. No attribute in the fixture has a dash
    // as its value, so the outcomes cannot be confused.
    std::string found(ZdiBase* holder, const char* path, int index)
    {
        ZdiAttribute* attribute = access.getAttribute(holder, path, index);
        if (attribute == nullptr)
            return "-";
        if (auto* text = dynamic_cast<ZdiStringAttribute*>(attribute))
            return text->getValue();
        return attribute->type_str() + ":" + attribute->getName();
    }

    DRGdmAttribute access;
    std::unique_ptr<ZdiFeature> single;
    std::unique_ptr<ZdiFeature> repeated;
};

TEST_F(PathFixture, SingleAttributes)
{
    struct Case {
        const char* path;
        int index;
        const char* expected;
    };
    // An attribute that is not repeated also answers to the repeated form of its path, but only at
    // index 0. The struct needs a member after it in that form: TEKST#TEKST finds nothing although
    // STRENG#STRENG does. Asking for a member of a string, an index of -1 or an empty path also
    // gives nothing.
    const Case cases[] = {
        {"TEKST$STRENG", 0, "one"},  {"TEKST.STRENG", 0, "one"},
        {"tekst$streng", 0, "one"},  {"TEKST#TEKST$STRENG", 0, "one"},
        {"TEKST#TEKST", 0, "-"},     {"TEKST", 0, "StructAttribute:TEKST"},
        {"STRENG", 0, "plain"},      {"STRENG#STRENG", 0, "plain"},
        {"STRENG", 1, "-"},          {"STRENG#STRENG", 1, "-"},
        {"STRENG$X", 0, "-"},        {"STRENG#7", 0, "-"},
        {"TEKST$STRENG", -1, "-"},   {"", 0, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(single.get(), c.path, c.index), c.expected) << c.path << " " << c.index;
}

TEST_F(PathFixture, RepeatedAttributes)
{
    struct Case {
        const char* path;
        int index;
        const char* expected;
    };
    // The bare name returns the list itself, and only at index 0; an element needs the # form. An
    // index written in the path beats the argument, so STRENG#2#STRENG with argument 0 gives the
    // third element, c. Index 3 is one past the end and finds nothing.
    const Case cases[] = {
        {"STRENG", 0, "ListAttribute:STRENG"},
        {"STRENG", 2, "-"},
        {"STRENG#STRENG", 2, "c"},
        {"STRENG#2#STRENG", 0, "c"},
        {"STRENG#STRENG", 3, "-"},
        {"TEKST#TEKST$STRENG", 0, "first"},
        {"TEKST#TEKST$STRENG", 1, "second"},
        {"TEKST#1#TEKST$STRENG", 0, "second"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(repeated.get(), c.path, c.index), c.expected) << c.path << " " << c.index;
}

TEST(Path, TypedAttributesAnswerToTheirZozoName)
{
    t::Types types;
    ZdiStringAttributeType* typed = types.string("STRENG");
    ZdiStringAttributeType* unnamed = types.make<ZdiStringAttributeType>("Navn", "", "", false, 0, 1, nullptr);
    // Both attributes have an empty name of their own, so whatever the lookups find must come
    // through the type.
    auto feature = t::feature({t::str("", "typed", typed), t::str("", "named by type", unnamed)});
    DRGdmAttribute access;
    EXPECT_EQ(access.getAttribute(feature.get(), "streng", 0), feature->getAttribute(0));
    EXPECT_EQ(access.getZOZOName(feature->getAttribute(0)), "STRENG");
    // With no ZOZO name on the type, the plain type name is returned instead.
    EXPECT_EQ(access.getZOZOName(feature->getAttribute(1)), "Navn");
    EXPECT_EQ(access.getTypeName(feature->getAttribute(1)), "Navn");
    // The type's plain name does not find the attribute; its ZOZO name does.
    EXPECT_EQ(access.getAttribute(feature.get(), "Navn", 0), nullptr);
}

TEST(Path, HeightOfAFeatureComesFromItsGeometry)
{
    DRGdmAttribute access;
    auto feature = t::feature({}, {t::point(new ZdiPosition3D(1, 2, 12.5))});
    // This lookup must come before the upper case one. Only the exact upper case name makes a
    // height from the geometry, and once that is stored a lookup without regard to case could find
    // it.
    EXPECT_EQ(access.getAttribute(feature.get(), L("høyde").c_str(), 0), nullptr);
    ZdiAttribute* height = access.getAttribute(feature.get(), L("HØYDE").c_str(), 0);
    ASSERT_NE(height, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<ZdiRealAttribute*>(height)->getValue(), 12.5);
    // The lookup is not read-only: the height it makes has been added to the feature, which
    // started with no attributes.
    EXPECT_EQ(feature->numAttributes(), 1);
    // Once made, the same attribute answers.
    EXPECT_EQ(access.getAttribute(feature.get(), L("HØYDE").c_str(), 0), height);
    auto flat = t::feature({}, {t::point(new ZdiPosition2D(1, 2))});
    // A 2D position has no height to offer, so nothing is made.
    EXPECT_EQ(access.getAttribute(flat.get(), L("HØYDE").c_str(), 0), nullptr);
}

TEST(Path, AttributesOfPositions)
{
    DRGdmAttribute access;
    auto* line = t::polyline({{0, 0}, {1, 0}});
    auto* withAttributes = new ZdiPosition2DWAttributes(2, 0, nullptr);
    withAttributes->addAttribute(t::record("BUE", {t::real("RADIUS", 5)}));
    line->appendPosition(withAttributes);
    auto feature = t::feature({}, {t::curve(line), t::point(new ZdiPosition2D(9, 9))});
    // Positions are numbered from 0, so index 2 is the third position of the polyline, the one
    // that carries BUE. Plain positions and an index of -1 give a null pointer and not a failure.
    ZdiAttribute* radius = access.getAttributeOfSpatial(feature.get(), 2, "BUE$RADIUS", 0);
    ASSERT_NE(radius, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<ZdiRealAttribute*>(radius)->getValue(), 5);
    EXPECT_EQ(access.getAttributeOfSpatial(feature.get(), 1, "BUE$RADIUS", 0), nullptr);
    EXPECT_EQ(access.getAttributeOfSpatial(feature.get(), 3, "BUE$RADIUS", 0), nullptr);
    EXPECT_EQ(access.getAttributeOfSpatial(feature.get(), -1, "BUE$RADIUS", 0), nullptr);
    // A position can also be passed directly as the holder. A plain one has no attributes, so the
    // result is null.
    EXPECT_EQ(access.getAttribute(line->getPosition(0), "BUE", 0), nullptr);
}

// Follows the order of the sources for a feature's name: the type's name, then OBJTYPE, then the
// theme codes.
TEST(Path, FeatureName)
{
    t::Types types;
    DRGdmAttribute access;
    auto typed = t::feature({}, {}, types.feature("Veg", {}));
    EXPECT_EQ(access.getFeatureName(typed.get()), "Veg");
    // The type name MolvinObject is an exception: it does not count as a name of its own, and
    // OBJTYPE is used instead.
    auto root = t::feature({t::str("OBJTYPE", "Bru")}, {}, types.feature("MolvinObject", {}));
    EXPECT_EQ(access.getFeatureName(root.get()), "Bru");
    auto listed = t::feature({new ZdiCodeListAttribute("OBJTYPE", nullptr, "Sti")});
    EXPECT_EQ(access.getFeatureName(listed.get()), "Sti");
    // LTEMA comes before PTEMA when both are present, and the number is turned into text with its
    // sign.
    auto coded = t::feature({t::integer("LTEMA", -12), t::integer("PTEMA", 3)});
    EXPECT_EQ(access.getFeatureName(coded.get()), "-12");
    EXPECT_EQ(access.getFeatureName(nullptr), "");
}
