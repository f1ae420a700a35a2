// The survey of a geodata set: distinct values per attribute and the feature types used.
#include <gtest/gtest.h>

#include "DRGdmCountFeaturesAndAttributes.h"
#include "TestModel.h"

using t::L;

namespace {

// The values of leaf list name inside struct key of a summary, joined by "|".
std::string valuesOf(ZdiFeature* summary, const std::string& key, const std::string& leaf)
{
    // Relies on the fixed shape of a summary: structs at the top, lists inside them and strings
    // inside the lists. The casts are unchecked, so any other shape breaks this helper.
    for (int i = 0; i < summary->numAttributes(); ++i) {
        auto* record = static_cast<ZdiStructAttribute*>(summary->getAttribute(static_cast<std::uint32_t>(i)));
        if (record->getName() != key)
            continue;
        for (int j = 0; j < record->numAttributes(); ++j) {
            auto* list = static_cast<ZdiListAttribute*>(record->getAttribute(static_cast<std::uint32_t>(j)));
            if (list->getName() != leaf)
                continue;
            std::string out;
            for (int k = 0; k < list->numAttributes(); ++k) {
                auto* value = static_cast<ZdiStringAttribute*>(list->getAttribute(static_cast<std::uint32_t>(k)));
                EXPECT_EQ(value->getName(), leaf);
                out += (k > 0 ? "|" : "") + value->getValue();
            }
            return out;
        }
    }
    // Differs from the empty string, which means that the list is there but has no values.
    return "(none)";
}

} // namespace

// Each top-level attribute becomes a struct of lists, one list for each leaf name, holding the
// distinct values as text in sorted order.
TEST(Count, DistinctValues)
{
    ZdiGeodataSet set;
    set.addComposite(t::feature({t::record("KVALITET", {t::integer(L("NØYAKTIGHET"), 20)}), t::str("OBJTYPE", "Veg"),
                                 t::record("INFO", {new ZdiBoolAttribute("AKTIV", nullptr, true),
                                                    new ZdiDateAttribute("DATO", nullptr, 0),
                                                    t::record("SUB", {t::str("NAVN", "x")})})})
                         .release());
    set.addComposite(t::feature({t::record("KVALITET", {t::integer(L("NØYAKTIGHET"), 50)}), t::str("OBJTYPE", "Bru")})
                         .release());
    set.addComposite(t::feature({t::record("KVALITET", {t::integer(L("NØYAKTIGHET"), 20)})}).release());
    // An attribute without a name leaves no trace in the summary, hence three entries below and
    // not four.
    set.addComposite(t::feature({t::integer("", 1)}).release());
    DRGdmCountFeaturesAndAttributes count;
    std::unique_ptr<ZdiFeature> summary(count.countNVDBAttributes(&set));
    EXPECT_EQ(summary->getSpatialObjectType(), nullptr);
    EXPECT_EQ(summary->numSpatials(), 0);
    ASSERT_EQ(summary->numAttributes(), 3);
    EXPECT_EQ(summary->getAttribute(0)->getName(), "INFO");
    // The features hold 20, 50 and 20; the repeated 20 is listed once.
    EXPECT_EQ(valuesOf(summary.get(), "KVALITET", L("NØYAKTIGHET")), "20|50");
    // A plain attribute gets a struct of its own name with one list of that same name inside. Bru
    // comes first although Veg was met first.
    EXPECT_EQ(valuesOf(summary.get(), "OBJTYPE", "OBJTYPE"), "Bru|Veg");
    EXPECT_EQ(valuesOf(summary.get(), "INFO", "AKTIV"), "JA");
    EXPECT_EQ(valuesOf(summary.get(), "INFO", "DATO"), "10000101");
    // Nesting is flattened: the inner struct SUB leaves an empty list under its own name, and its
    // leaf NAVN goes straight into INFO.
    EXPECT_EQ(valuesOf(summary.get(), "INFO", "SUB"), "");
    EXPECT_EQ(valuesOf(summary.get(), "INFO", "NAVN"), "x");

    ZdiGeodataSet empty;
    empty.addComposite(t::feature({}).release());
    std::unique_ptr<ZdiFeature> none(count.countNVDBAttributes(&empty));
    EXPECT_EQ(none->numAttributes(), 0);
}

TEST(Count, FeatureTypesInUse)
{
    t::Types types;
    ZdiFeatureType* road = types.feature("Veg", {});
    // A second type object with the same name: types are told apart by name, so the two give one
    // entry, and its description is that of the type met first.
    ZdiFeatureType* other = types.feature("Veg", {});
    road->setDescription("first");
    ZdiFeatureType* bridge = types.feature("Bru", {});
    ZdiGeodataSet set;
    set.addComposite(t::feature({}, {}, road).release());
    set.addComposite(t::feature({}, {}, other).release());
    set.addComposite(t::feature({}, {}, bridge).release());
    set.addComposite(t::feature({}).release());
    DRGdmCountFeaturesAndAttributes count;
    std::unique_ptr<ZdiFeatureTypeRegistry> registry(count.getFeatureTypes(&set));
    ASSERT_EQ(registry->numFeatureTypes(), 2);
    EXPECT_EQ(registry->getFeatureType(0)->getName(), "Bru");
    EXPECT_EQ(registry->getFeatureType(1)->getName(), "Veg");
    // The registry holds a copy of the type, not the object the features point to.
    EXPECT_NE(registry->getFeatureType(1), road);
    EXPECT_EQ(registry->getFeatureType(1)->getDescription(), "first");
    // A null set gives an empty registry rather than null, so the result can be used without a
    // check.
    std::unique_ptr<ZdiFeatureTypeRegistry> empty(count.getFeatureTypes(nullptr));
    EXPECT_EQ(empty->numFeatureTypes(), 0);
}
