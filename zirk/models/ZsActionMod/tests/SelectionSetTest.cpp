// Selection sets: type names, shared and owned members, and the comparison levels.
#include <gtest/gtest.h>

#include <memory>

#include "ActionSamples.h"
#include "ZdiFeature.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"

namespace {

// The base names itself plainly, while the derived kinds answer with the text of a const pointer
// type. Code that matches on these strings needs the exact spelling.
TEST(SelectionSetTypes, TheKindsNameTheirPointerType)
{
    EXPECT_EQ(ZdiSelectionSet().getType(), "SelectionSet");
    EXPECT_EQ(ZdiFeatureSet().getType(), "ZdiFeatureSet const*");
    EXPECT_EQ(ZdiQuerySet().getType(), "ZdiQuerySet const*");
    EXPECT_EQ(ZdiCompositeSelectionSet().getType(), "ZdiCompositeSelectionSet const*");
    const ZdiFeatureSet features;
    const ZdiSelectionSet& asBase = features;
    EXPECT_NE(asBase.getType(), "FeatureSet");
}

TEST(SelectionSetFeatures, ACopySharesTheFeatures)
{
    ZdiFeatureSet source;
    source.addFeature(feature(0));
    source.addFeature(feature(1));
    {
        ZdiFeatureSet copy(source);
        EXPECT_EQ(copy.getFeature(1), feature(1));
        copy.clearFeatures();
    }
    EXPECT_EQ(source.numFeatures(), 2);

    ZdiFeatureSet other;
    other.addFeature(feature(2));
    // Seen as ZdiSelectionSet, the contents do not count: {0, 1} equals {2}. The ZdiFeatureSet
    // comparison below tells them apart.
    EXPECT_TRUE(static_cast<const ZdiSelectionSet&>(source).equal(
        static_cast<const ZdiSelectionSet&>(other)));
    EXPECT_FALSE(source.equal(other));
    // Turns the other set from {2} into {1}, and the add makes it {1, 0}, which equals {0, 1} in
    // any order.
    other.setFeature(0, feature(1));
    other.addFeature(feature(0));
    EXPECT_TRUE(source.equal(other));
}

TEST(SelectionSetQuery, TheQueryIsOwned)
{
    auto* query = new ZdiQuery;
    query->addExtent(3);
    auto source = std::make_unique<ZdiQuerySet>(query);
    // Setting the query already held must keep it alive, as the next line still expects the same
    // pointer.
    source->setQuery(query);
    EXPECT_EQ(source->getQuery(), query);
    auto copy = std::make_unique<ZdiQuerySet>(*source);
    EXPECT_NE(copy->getQuery(), query);
    EXPECT_TRUE(copy->equal(*source));
    source.reset();
    // The source and its query are gone by now, so the extent 3 can only come from the copy's own
    // clone.
    EXPECT_EQ(copy->getQuery()->getExtent(0), 3u);
    copy->setQuery(new ZdiQuery);
    EXPECT_EQ(copy->getQuery()->numExtents(), 0);
    // A set with a query, even an empty one, differs from a set that has none.
    EXPECT_FALSE(copy->equal(ZdiQuerySet()));
}

TEST(SelectionSetComposite, MembersAreSharedAndCompareByClass)
{
    auto features = std::make_unique<ZdiFeatureSet>();
    features->addFeature(feature(0));
    auto queries = std::make_unique<ZdiQuerySet>(new ZdiQuery);
    auto otherFeatures = std::make_unique<ZdiFeatureSet>();
    auto otherQueries = std::make_unique<ZdiQuerySet>();
    {
        ZdiCompositeSelectionSet composite;
        // The composite and its copy only borrow the members, which belong to the unique pointers
        // outside this block and are checked again after it.
        composite.addSelectionSet(features.get());
        composite.addSelectionSet(queries.get());
        const ZdiCompositeSelectionSet copy(composite);
        EXPECT_EQ(copy.getSelectionSet(0), features.get());
        EXPECT_EQ(copy.getSelectionSet(1), queries.get());

        ZdiCompositeSelectionSet reversed;
        reversed.addSelectionSet(otherQueries.get());
        reversed.addSelectionSet(otherFeatures.get());
        // Members pair off by class whatever their order, and a query set with a query matches one
        // without.
        EXPECT_TRUE(composite.equal(reversed));
        reversed.removeSelectionSet(0);
        reversed.addSelectionSet(otherFeatures.get());
        // The reversed set now holds two feature sets, so the query set on the other side finds no
        // partner.
        EXPECT_FALSE(composite.equal(reversed));
    }
    EXPECT_EQ(features->numFeatures(), 1);
    EXPECT_NE(queries->getQuery(), nullptr);
}

} // namespace
