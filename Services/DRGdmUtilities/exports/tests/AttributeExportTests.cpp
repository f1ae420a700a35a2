// The exported attribute functions, called through the shared library.
#include <gtest/gtest.h>

#include "DRGdmAttributeExports.h"
#include "TestModel.h"

namespace {

using Texts = std::vector<std::string>;

// Gives -1 for null and for an attribute of another class, since dynamic_cast yields null for
// both. The values expected through it in these tests are all positive, so -1 cannot pass for a
// right one.
int valueOf(ZdiAttribute* attribute)
{
    auto* i = dynamic_cast<ZdiIntegerAttribute*>(attribute);
    return i != nullptr ? i->getValue() : -1;
}

TEST(AttributeExports, DeleteByPathAndByObject)
{
    auto feature = t::feature({t::list("STRENG", {t::str("STRENG", "a"), t::str("STRENG", "b"), t::str("STRENG", "c")}),
                               t::record("TEKST", {t::str("STRENG", "x"), t::integer("N", 2)})});
    // The index counts within the list: 1 takes out "b", and "c" moves up from index 2 to index 1,
    // which is where it is looked for below.
    DRGDM::deleteAttribute(feature.get(), "STRENG#STRENG", 1);
    auto* list = dynamic_cast<ZdiListAttribute*>(feature->getAttribute(0));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numAttributes(), 2);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(list->getAttribute(1))->getValue(), "c");

    DRGDM::deleteAttribute(feature.get(), "TEKST$STRENG", 0);
    auto* text = dynamic_cast<ZdiStructAttribute*>(feature->getAttribute(1));
    ASSERT_NE(text, nullptr);
    // Only the named member goes; N keeps the struct alive.
    EXPECT_EQ(text->numAttributes(), 1);

    // The last member goes, and with it the emptied struct.
    DRGDM::deleteAttribute(feature.get(), text->getAttribute(0));
    // What remains is the list STRENG. The struct behind the pointer "text" is gone, so it must
    // not be used from here on.
    ASSERT_EQ(feature->numAttributes(), 1);
    DRGDM::deleteAttribute(feature.get(), feature->getAttribute(0));
    EXPECT_EQ(feature->numAttributes(), 0);

    // A null feature and a null path are both accepted without effect. There is no result to
    // check, so the test is that the calls return.
    DRGDM::deleteAttribute(static_cast<ZdiGeoObject*>(nullptr), "A", 0);
    DRGDM::deleteAttribute(feature.get(), static_cast<const char*>(nullptr), 0);

    ZdiPosition2DWAttributes position(0, 0, nullptr);
    position.addAttribute(t::integer("B", 1));
    DRGDM::deleteAttribute(&position, "B", 0);
    EXPECT_EQ(position.numAttributes(), 0);
}

TEST(AttributeExports, DeleteOnAPositionOfASpatial)
{
    auto* p = new ZdiPosition2DWAttributes(1, 0, nullptr);
    p->addAttribute(t::integer("H", 7));
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(0, 0));
    line->appendPosition(p);
    auto feature = t::feature({}, {t::curve(line)});
    // The first number picks the position within the spatial, the second the occurrence of the
    // attribute on it.
    DRGDM::deleteAttribute(static_cast<ZdiSpatialObject*>(feature.get()), 1, "H", 0);
    // The pointer p is still read after the call: a position that loses its last attribute here
    // stays the same object.
    EXPECT_EQ(p->numAttributes(), 0);
}

TEST(AttributeExports, CopyBetweenPositions)
{
    ZdiConflictSet conflicts;
    ZdiPosition2D plain(0, 0);
    ZdiPosition3DWAttributes source(0, 0, 0, nullptr);
    source.addAttribute(t::integer("NR", 4));
    source.addAttribute(t::record("BUE", {t::real("RADIUS", 2)}));
    source.addAttribute(t::str("IDENT", "x"));

    // The source decides here: Position2D cannot carry attributes, so there is nothing to copy
    // from, and this counts as a failure with a report and not as an empty copy.
    EXPECT_FALSE(DRGDM::copyAttributes(&plain, &source, &conflicts));
    EXPECT_EQ(t::texts(conflicts), (Texts{"Kan ikke kopiere egenskaper fra Position2D til Position3DWAttributes"}));
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_FALSE(DRGDM::copyAttributes(&plain, &source, nullptr)) << "silent without a set";

    ZdiPosition2DWAttributes target(0, 0, nullptr);
    // The result is true although only one of three attributes arrives; those left behind on
    // purpose are no failure and no report is needed to see them.
    EXPECT_TRUE(DRGDM::copyAttributes(&source, &target, &conflicts));
    ASSERT_EQ(target.numAttributes(), 1) << "BUE and IDENT stay behind";
    EXPECT_EQ(target.getAttribute(0)->getName(), "NR");

    ZdiPosition2DWAttributes one(0, 0, nullptr);
    // The returned pointer is the copy that now sits in the target, not the attribute of the
    // source.
    ZdiAttribute* copied = DRGDM::copyAttribute(&source, &one, "NR", &conflicts);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(one.getAttribute(0), copied);

    auto feature = t::feature({t::integer("NR", 9)});
    // The target already holds an NR of 4 from the call above. The attribute returned now carries
    // the 9 of the feature.
    ZdiAttribute* fromFeature = DRGDM::copyAttribute(static_cast<ZdiGeoObject*>(feature.get()), &one, "NR", &conflicts);
    ASSERT_NE(fromFeature, nullptr);
    EXPECT_EQ(valueOf(fromFeature), 9);
    EXPECT_EQ(DRGDM::copyAttribute(static_cast<ZdiGeoObject*>(feature.get()), &plain, "NR", &conflicts), nullptr)
        << "a position without attributes takes none";
}

TEST(AttributeExports, CopyBetweenFeatures)
{
    ZdiConflictSet conflicts;
    auto source = t::feature({t::integer("NR", 4), t::str("IDENT", "x"), t::integer("H", 2)});
    auto target = t::feature({});
    EXPECT_TRUE(DRGDM::copyAttributes(source.get(), target.get(), &conflicts));
    // NR and H arrive, IDENT does not, as in the copy between positions.
    EXPECT_EQ(target->numAttributes(), 2);
    EXPECT_FALSE(DRGDM::copyAttributes(source.get(), static_cast<ZdiFeature*>(nullptr), &conflicts));

    auto other = t::feature({});
    // With a name, copyAttributes copies that one attribute and returns the copy in the target,
    // where the form without a name returns a bool.
    ZdiAttribute* copied = DRGDM::copyAttributes(static_cast<ZdiGeoObject*>(source.get()),
                                                 static_cast<ZdiGeoObject*>(other.get()), "H", &conflicts);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(other->getAttribute(0), copied);
    EXPECT_EQ(valueOf(copied), 2);
}

// False means that at least one attribute could not be merged, not that the target is unchanged.
TEST(AttributeExports, MergeReportsClassClashButAddsTheRest)
{
    ZdiConflictSet conflicts;
    auto source = t::feature({t::str("NAVN", "a"), t::integer("NY", 5)});
    auto target = t::feature({t::integer("NAVN", 1)});
    EXPECT_FALSE(DRGDM::mergeAttributes(source.get(), target.get(), &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
    EXPECT_EQ(t::texts(conflicts),
              (Texts{"Egenskapene er av forskjellige typer: NAVN (StringAttribute, IntegerAttribute)"}));
    // The target keeps its own integer NAVN at index 0, and NY is added after it with the value 5.
    // A clash on one name does not stop the others.
    ASSERT_EQ(target->numAttributes(), 2);
    EXPECT_EQ(valueOf(target->getAttribute(1)), 5);
    EXPECT_FALSE(DRGDM::mergeAttributes(nullptr, target.get(), &conflicts));
}

TEST(AttributeExports, FindAndCompare)
{
    ZdiStructAttribute* text = t::record("TEKST", {t::str("STRENG", "x"), t::integer("N", 2)});
    auto first = t::feature({text, t::integer("A", 1)});
    // The path starts with the name of the struct itself, although the struct is also where the
    // search begins. An unknown member gives null.
    EXPECT_EQ(DRGDM::findAttribute(text, "TEKST$N", 0, nullptr), text->getAttribute(1));
    EXPECT_EQ(DRGDM::findAttribute(text, "TEKST$X", 0, nullptr), nullptr);

    // Under the root type the names come from the first feature.
    t::Types types;
    auto rootA = t::feature({t::str("IDENT", "1")}, {}, types.feature("MolvinObject", {}));
    auto rootB = t::feature({t::str("IDENT", "2")}, {}, types.feature("MolvinObject", {}));
    std::list<std::string> differing;
    ZdiConflictSet conflicts;
    // The result is false when the features differ, and the names that differ are put in the list.
    EXPECT_FALSE(DRGDM::compareAttributes(rootA.get(), rootB.get(), differing, 8, &conflicts));
    EXPECT_EQ(differing, (std::list<std::string>{"IDENT"}));
}

TEST(AttributeExports, CodesMarkersAndNames)
{
    t::Types types;
    auto coded = t::feature({t::integer("LTEMA", 1000), t::integer("PTEMA", 3)}, {},
                            types.feature("MolvinObject", {}));
    // The codes are returned with LTEMA before PTEMA, and the name below is the first of them
    // written as text.
    EXPECT_EQ(DRGDM::getFeatureCodes(coded.get()), (std::vector<std::int32_t>{1000, 3}));
    EXPECT_TRUE(DRGDM::getFeatureCodes(nullptr).empty());
    EXPECT_EQ(DRGDM::getName(coded.get()), "1000") << "the root type gives way to the code";

    auto typed = t::feature({}, {}, types.feature("Veg", {}));
    EXPECT_EQ(DRGDM::getName(typed.get()), "Veg");
    EXPECT_EQ(DRGDM::getName(static_cast<ZdiFeature*>(nullptr)), "");

    // Three names are in play: the attribute is called X, its type "NRType", and getZOZOName gives
    // "NR". As long as there is a type, getName prefers the type's name; X appears only for the
    // attribute without one.
    ZdiIntegerAttribute* nr = t::integer("X", 1, types.integer("NR"));
    auto holder = t::feature({nr});
    EXPECT_EQ(DRGDM::getName(static_cast<const ZdiAttribute*>(nr)), "NRType") << "the type's name";
    EXPECT_EQ(DRGDM::getZOZOName(nr), "NR");
    std::unique_ptr<ZdiIntegerAttribute> untyped(t::integer("X", 1));
    EXPECT_EQ(DRGDM::getName(static_cast<const ZdiAttribute*>(untyped.get())), "X");

    auto line = t::feature({}, {t::curve(t::polyline({{0, 0}, {1, 0}, {2, 0}}))});
    // The line has positions 0 to 2, so index 1 is accepted and index 5 is refused with false.
    EXPECT_TRUE(DRGDM::setKP(line.get(), 1, 3));
    EXPECT_FALSE(DRGDM::setKP(line.get(), 5, 3));

    auto point = t::feature({}, {t::point(new ZdiPosition2D(0, 0))});
    ZdiConflictSet conflicts;
    // The feature has neither a type nor attributes, so the code read back below can only come
    // from this call.
    EXPECT_TRUE(DRGDM::setFeatureCode(point.get(), 4000, &conflicts));
    EXPECT_EQ(DRGDM::getFeatureCodes(point.get()), (std::vector<std::int32_t>{4000}));
    EXPECT_FALSE(DRGDM::setFeatureCode(nullptr, 4000, &conflicts));
}

} // namespace
