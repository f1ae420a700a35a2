// Deleting attributes by path and by object; composites that become empty go too.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

namespace {

// The integer NR sits beside the list so that the feature never runs empty: when the whole list is
// deleted, one attribute is left and an untouched feature has two.
std::unique_ptr<ZdiFeature> threeStrings()
{
    return t::feature({t::list("STRENG", {t::str("STRENG", "a"), t::str("STRENG", "b"), t::str("STRENG", "c")}),
                       t::integer("NR", 1)});
}

std::string values(ZdiFeature* feature)
{
    // Once the list is gone, NR moves up to index 0, the cast gives null and the answer is "(no
    // list)". The feature must still hold at least one attribute.
    auto* list = dynamic_cast<ZdiListAttribute*>(feature->getAttribute(0));
    if (list == nullptr)
        return "(no list)";
    std::string out;
    // Elements are cast to strings unchecked, so the list may hold nothing but string attributes.
    for (int i = 0; i < list->numAttributes(); ++i)
        out += static_cast<ZdiStringAttribute*>(list->getAttribute(static_cast<std::uint32_t>(i)))->getValue();
    return out;
}

} // namespace

TEST(Delete, RepeatedAttributes)
{
    struct Case {
        const char* path;
        int index;
        bool deleted;
        int attributesLeft;
        const char* valuesLeft;
    };
    // "STRENG" names the list itself, while "STRENG#STRENG" names its elements, with the index
    // picking one: 1 takes out b and leaves "ac". Index -1 takes out all three, and the emptied
    // list follows. Index 3 is past the last element and changes nothing. "STRENG#1#STRENG"
    // carries the element number in the path instead, so the index argument is 0.
    const Case cases[] = {
        {"STRENG", 0, true, 1, "(no list)"},
        {"STRENG#STRENG", 1, true, 2, "ac"},
        {"STRENG#STRENG", -1, true, 1, "(no list)"},
        {"STRENG#STRENG", 3, false, 2, "abc"},
        {"STRENG#1#STRENG", 0, true, 2, "ac"},
        {"ANNET", 0, false, 2, "abc"},
    };
    DRGdmAttribute access;
    for (const Case& c : cases) {
        // Deletion changes the feature in place, so each case starts from a new one.
        auto feature = threeStrings();
        EXPECT_EQ(access.deleteAttributeOfObject(feature.get(), c.path, c.index), c.deleted) << c.path;
        EXPECT_EQ(feature->numAttributes(), c.attributesLeft) << c.path;
        EXPECT_EQ(values(feature.get()), c.valuesLeft) << c.path;
    }
}

TEST(Delete, StructMembers)
{
    DRGdmAttribute access;
    auto feature = t::feature({t::record("TEKST", {t::str("STRENG", "x"), t::integer("N", 1)})});
    // "$" leads from a struct to its member. One of two members goes here and the struct stays;
    // deleting N below takes the last one, and TEKST disappears with it.
    EXPECT_TRUE(access.deleteAttributeOfObject(feature.get(), "TEKST$STRENG", 0));
    ASSERT_EQ(feature->numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(feature->getAttribute(0))->numAttributes(), 1);
    EXPECT_TRUE(access.deleteAttributeOfObject(feature.get(), "TEKST$N", 0));
    EXPECT_EQ(feature->numAttributes(), 0);

    auto whole = t::feature({t::record("TEKST", {t::str("STRENG", "x")}), t::integer("NR", 1)});
    // The lower-case path finds TEKST, so names are matched without regard to case.
    EXPECT_TRUE(access.deleteAttributeOfObject(whole.get(), "tekst", 0));
    EXPECT_EQ(whole->numAttributes(), 1);
    // NR is an integer and has no members, so a path leading into it finds nothing and NR itself
    // must survive.
    EXPECT_FALSE(access.deleteAttributeOfObject(whole.get(), "NR$X", 0));
    EXPECT_EQ(whole->numAttributes(), 1);
    // An empty path does nothing, but the first attribute ends the search.
    EXPECT_TRUE(access.deleteAttributeOfObject(whole.get(), "", 0));
    EXPECT_EQ(whole->numAttributes(), 1);
}

TEST(Delete, OnPositions)
{
    DRGdmAttribute access;
    auto* line = t::polyline({{0, 0}});
    // The raw pointer is kept because the checks below look at the position after the line has
    // received it.
    auto* position = new ZdiPosition3DWAttributes(1, 1, 5, nullptr);
    position->addAttribute(t::record("BUE", {t::real("RADIUS", 3), t::integer("STORBUE", 1)}));
    line->appendPosition(position);
    auto feature = t::feature({}, {t::curve(line)});
    // Positions are numbered from 0 and the line has two, so 2 is out of range. Position 0 exists
    // but carries no attributes; both give false.
    EXPECT_FALSE(access.deleteAttributeOfSpatial(feature.get(), 2, "BUE", 0));
    EXPECT_FALSE(access.deleteAttributeOfSpatial(feature.get(), 0, "BUE", 0));
    EXPECT_TRUE(access.deleteAttributeOfSpatial(feature.get(), 1, "BUE$RADIUS", 0));
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(position->getAttribute(0))->numAttributes(), 1);
    // Works on the position directly, without a feature or a number. BUE still holds STORBUE here,
    // and naming the struct removes it whole.
    EXPECT_TRUE(access.deleteAttributeOfPosition(position, "BUE", 0));
    EXPECT_EQ(position->numAttributes(), 0);
    ZdiPosition2D plain(0, 0);
    EXPECT_FALSE(access.deleteAttributeOfPosition(&plain, "BUE", 0));
}

TEST(Delete, ByObject)
{
    DRGdmAttribute access;
    auto feature = t::feature({t::integer("A", 1), t::record("S", {t::integer("M", 2)}), t::integer("B", 3)});
    // The target is given by pointer, not by path, so the search has to go down into S to find it.
    ZdiAttribute* member = static_cast<ZdiStructAttribute*>(feature->getAttribute(1))->getAttribute(0);
    EXPECT_TRUE(access.removeAttribute(feature.get(), member));
    // The member was the struct's last: the struct goes with it.
    ASSERT_EQ(feature->numAttributes(), 2);
    // B had index 2 and has moved up to 1 now that S is gone.
    EXPECT_EQ(feature->getAttribute(1)->getName(), "B");
    EXPECT_TRUE(access.removeAttribute(feature.get(), feature->getAttribute(1)));
    EXPECT_EQ(feature->numAttributes(), 1);
    // This attribute belongs to no feature. It must be reported as not found, and the feature left
    // alone.
    ZdiIntegerAttribute stranger("X", nullptr, 0);
    EXPECT_FALSE(access.removeAttribute(feature.get(), &stranger));

    // An empty composite in front of the target is removed and ends the search.
    auto blocked = t::feature({t::list("L", {}), t::integer("T", 1)});
    // True comes back although T is still there: only L went, and T moved from index 1 to 0. A
    // true result therefore tells that something was removed, not that the target was.
    EXPECT_TRUE(access.removeAttribute(blocked.get(), blocked->getAttribute(1)));
    ASSERT_EQ(blocked->numAttributes(), 1);
    EXPECT_EQ(blocked->getAttribute(0)->getName(), "T");
}
