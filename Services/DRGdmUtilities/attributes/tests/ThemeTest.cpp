// Theme codes: reading all codes of a feature and setting a code to fit its geometry
// and feature type.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

TEST(ThemeCodes, Reading)
{
    DRGdmAttribute access;
    // The names mark the boundary: LTEMA, PTEMA, TEMA and XTEMA count, while TEMAX and NR do not,
    // so the word must end the name. The text "12" is read as the number 12, and the FTEMA list
    // adds its two elements, all in attribute order.
    auto feature = t::feature({t::integer("LTEMA", 100), t::integer("PTEMA", 200), t::str("TEMA", "12"),
                               t::integer("XTEMA", 7), t::integer("TEMAX", 9), t::integer("NR", 3),
                               t::list("FTEMA", {t::integer("FTEMA", 1), t::integer("FTEMA", 2)})});
    EXPECT_EQ(access.getFeatureCodes(feature.get()), (DRGdmAttribute::Codes{100, 200, 12, 7, 1, 2}));
    // The cast gives the null pointer a definite type; a missing object yields no codes instead of
    // a failure.
    EXPECT_TRUE(access.getFeatureCodes(static_cast<ZdiGeoObject*>(nullptr)).empty());
}

TEST(ThemeCodes, SetFeatureCode)
{
    // Declared before the features, so it is destroyed after those that point to its types.
    t::Types types;
    DRGdmAttribute access;
    auto repeated = t::feature({t::list("LTEMA", {t::integer("LTEMA", 10), t::integer("LTEMA", 20), t::integer("LTEMA", 30)})});
    EXPECT_TRUE(access.setFeatureCode(repeated.get(), 5, nullptr));
    EXPECT_EQ(access.getFeatureCodes(repeated.get()), DRGdmAttribute::Codes{5});

    auto noTheme = t::feature({}, {t::point(new ZdiPosition2D(0, 0))});
    // noThemeCode adds nothing to a feature without a theme, but further down it overwrites the 4
    // already stored, so there the attribute stays and holds noThemeCode.
    EXPECT_TRUE(access.setFeatureCode(noTheme.get(), DRGdmAttribute::noThemeCode, nullptr));
    EXPECT_EQ(noTheme->numAttributes(), 0);
    EXPECT_TRUE(access.setFeatureCode(noTheme.get(), 4, nullptr));
    EXPECT_EQ(t::zozoNames(noTheme.get()), std::vector<std::string>{"PTEMA"});
    EXPECT_TRUE(access.setFeatureCode(noTheme.get(), DRGdmAttribute::noThemeCode, nullptr));
    EXPECT_EQ(access.getFeatureCodes(noTheme.get()), DRGdmAttribute::Codes{DRGdmAttribute::noThemeCode});

    // The spatial type TEKST outweighs the point geometry, which alone gave PTEMA above.
    auto text = t::feature({}, {t::point(new ZdiPosition2D(0, 0), types.spatial("TEKST"))});
    access.setFeatureCode(text.get(), 1, nullptr);
    EXPECT_EQ(t::zozoNames(text.get()), std::vector<std::string>{"TTEMA"});
    auto twoSpatials = t::feature({}, {t::point(new ZdiPosition2D(0, 0)), t::point(new ZdiPosition2D(1, 0))});
    access.setFeatureCode(twoSpatials.get(), 1, nullptr);
    EXPECT_EQ(t::zozoNames(twoSpatials.get()), std::vector<std::string>{"FTEMA"});

    ZdiGeodataSet set;
    set.addComposite(t::feature({t::integer("LTEMA", 1)}).release());
    set.addComposite(t::feature({t::integer("PTEMA", 2)}).release());
    // Both composites must be reached: the second, at index 1, changes from 2 to 9.
    EXPECT_TRUE(access.setFeatureCode(&set, 9, nullptr));
    EXPECT_EQ(access.getFeatureCodes(set.getComposite(1)), DRGdmAttribute::Codes{9});
    // A bare spatial is neither a feature nor a set, so the call refuses it.
    ZdiSinglePoint spatial;
    EXPECT_FALSE(access.setFeatureCode(&spatial, 1, nullptr));
}

TEST(ThemeCodes, SetFeatureCodeAndType)
{
    t::Types types;
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto any = t::feature({});
    // Code 0 is refused with a message. The expected text holds single 8-bit characters, so it
    // must not be rewritten as UTF-8.
    EXPECT_FALSE(access.setFeatureCodeAndType(any.get(), 0, "KURVE", false, &conflicts));
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Ulovlig temakode. Temakode m\xE5 v\xE6re st\xF8rre enn null."});

    auto curve = t::feature({t::integer("PTEMA", 3)}, {t::curve(t::polyline({{0, 0}, {1, 1}}), types.spatial("KURVE"))});
    // The curve's own geometry beats the passed "punkt", and with false as fourth argument PTEMA 3
    // is replaced by LTEMA 1 rather than kept beside it.
    EXPECT_TRUE(access.setFeatureCodeAndType(curve.get(), 1, "punkt", false, nullptr));
    EXPECT_EQ(t::zozoNames(curve.get()), std::vector<std::string>{"LTEMA"});
    EXPECT_EQ(access.getFeatureCodes(curve.get()), DRGdmAttribute::Codes{1});

    auto bare = t::feature({});
    // With no geometry to go by, the type text decides; here its first word, punkt, gives PTEMA.
    EXPECT_TRUE(access.setFeatureCodeAndType(bare.get(), 2, "punkt,linje", false, nullptr));
    EXPECT_EQ(t::zozoNames(bare.get()), std::vector<std::string>{"PTEMA"});

    // A repeated theme type: a single attribute gives way to a list of the code.
    ZdiIntegerAttributeType* item = types.integer("LTEMA");
    ZdiListAttributeType* themes = types.list("LTEMA", item);
    ZdiFeatureType* lineType = types.feature("Linje", {themes});
    auto typed = t::feature({t::integer("LTEMA", 8)}, {t::curve(t::polyline({{0, 0}, {1, 1}}), types.spatial("LINJE"))},
                            lineType);
    conflicts.clearConflicts();
    // Although the fourth argument is true, the untyped 8 is not carried over: the feature ends
    // with one list that holds only 4.
    EXPECT_TRUE(access.setFeatureCodeAndType(typed.get(), 4, "", true, &conflicts));
    ASSERT_EQ(typed->numAttributes(), 1);
    auto* list = dynamic_cast<ZdiListAttribute*>(typed->getAttribute(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getAttributeType(), themes);
    ASSERT_EQ(list->numAttributes(), 1);
    EXPECT_EQ(list->getAttribute(0)->getAttributeType(), item);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(list->getAttribute(0))->getValue(), 4);
    // The same code again: reported and nothing changes.
    EXPECT_TRUE(access.setFeatureCodeAndType(typed.get(), 4, "", true, &conflicts));
    EXPECT_EQ(list->numAttributes(), 1);
    // One message in total also proves that the first call reported none.
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Temakoden finnes fra f\xF8r p\xE5 dette objektet."});

    // A single theme type: adding gives message 65 and a second theme attribute.
    ZdiIntegerAttributeType* single = types.integer("LTEMA");
    ZdiFeatureType* singleType = types.feature("Kant", {single});
    auto kant = t::feature({t::integer("", 3, single)}, {t::curve(t::polyline({{0, 0}, {1, 1}}), types.spatial("KURVE"))},
                           singleType);
    conflicts.clearConflicts();
    EXPECT_TRUE(access.setFeatureCodeAndType(kant.get(), 5, nullptr, true, &conflicts));
    EXPECT_EQ(access.getFeatureCodes(kant.get()), (DRGdmAttribute::Codes{3, 5}));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);

    // A theme name the feature type does not declare.
    ZdiFeatureType* pointType = types.feature("Punkt", {types.integer("PTEMA")});
    pointType->setPersistentID(0);
    auto wrong = t::feature({}, {t::curve(t::polyline({{0, 0}, {1, 1}}), types.spatial("KURVE"))}, pointType);
    // The two ids differ so that they can be told apart in the conflict: it must carry 0, not the
    // feature's -4.
    wrong->setPersistentID(-4);
    conflicts.clearConflicts();
    // An undeclared name is only reported: the call still answers true and stores code 5.
    EXPECT_TRUE(access.setFeatureCodeAndType(wrong.get(), 5, nullptr, false, &conflicts));
    EXPECT_EQ(t::texts(conflicts),
              std::vector<std::string>{"LTEMA er ikke definert som lovlig egenskap p\xE5 Punkt."});
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 0);
    EXPECT_EQ(access.getFeatureCodes(wrong.get()), DRGdmAttribute::Codes{5});
}
