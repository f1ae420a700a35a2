// Queries: extent codes, counted spatials, owned meta objects and where clauses, copies
// and comparison.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "QuerySamples.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialPropertyType.h"

namespace {

// The point has no type and starts with a reference count of 0. Until a query or an addRef counts
// it, the caller has to delete it.
ZdiSinglePoint* point(double x)
{
    return new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, 0));
}

// Reading at an index that does not exist is not an error: the getters answer 0 or null. Replacing
// and removing are stricter and throw, as the next tests show.
TEST(QueryLists, DefaultQueryIsEmpty)
{
    ZdiQuery query;
    EXPECT_EQ(query.numExtents(), 0);
    EXPECT_EQ(query.numSpatials(), 0);
    EXPECT_EQ(query.numMetaObjects(), 0);
    EXPECT_EQ(query.getWhere(), nullptr);
    EXPECT_EQ(query.getUserReferenceSystem(), nullptr);
    EXPECT_EQ(query.getExtent(0), 0u);
    EXPECT_EQ(query.getSpatial(0), nullptr);
    EXPECT_EQ(query.getMetaObject(0), nullptr);
}

TEST(QueryLists, ExtentsAppendReplaceAndRefuseBadIndexes)
{
    ZdiQuery query;
    const auto code = static_cast<std::uint32_t>(-9003);
    EXPECT_FALSE(zirk::v1::has_extent(query, code));
    EXPECT_EQ(query.addExtent(code), 0);
    // zsAppend as the index makes setExtent add at the end instead of replacing.
    EXPECT_EQ(query.setExtent(zsAppend, 7), 0);
    EXPECT_EQ(query.numExtents(), 2);
    EXPECT_EQ(query.getExtent(1), 7u);
    // With two extents, index 2 is one past the end. It is refused and does not count as an
    // append; the count checked afterwards shows that neither failed call altered the list.
    EXPECT_THROW(query.setExtent(2, 8), std::out_of_range);
    EXPECT_THROW(query.removeExtent(2), std::out_of_range);
    EXPECT_EQ(query.numExtents(), 2);
    EXPECT_EQ(query.setExtent(1, 8), 0);
    EXPECT_TRUE(zirk::v1::has_extent(query, code));
    EXPECT_TRUE(zirk::v1::has_extent(query, 8));
    EXPECT_FALSE(zirk::v1::has_extent(query, 7));
    EXPECT_FALSE(zirk::v1::has_extent(query, static_cast<std::uint32_t>(-9004)));
    // Removal closes the gap: the 8 moves from index 1 to index 0.
    query.removeExtent(0);
    EXPECT_EQ(query.getExtent(0), 8u);
    query.clearExtents();
    EXPECT_EQ(query.numExtents(), 0);
}

TEST(QueryLists, ASpatialIsCountedOnceWhereverItIsStored)
{
    ZdiQuery query;
    ZdiSinglePoint* first = point(1);
    ZdiSinglePoint* second = point(2);
    EXPECT_EQ(query.addSpatial(first), 0);
    EXPECT_EQ(first->getRef(), 1);
    EXPECT_EQ(query.setSpatial(zsAppend, second), 0);
    EXPECT_EQ(second->getRef(), 1);
    // Refusals come in two kinds. A null pointer, or the spatial that already occupies the slot,
    // gives -1 and leaves the count as it was, whereas a bad index throws.
    EXPECT_EQ(query.addSpatial(nullptr), -1);
    EXPECT_EQ(query.setSpatial(0, nullptr), -1);
    EXPECT_EQ(query.setSpatial(0, first), -1);
    EXPECT_EQ(first->getRef(), 1);
    // The throw must come before the spatial is counted. The caller still owns it then, so the
    // unique_ptr deletes it with a count of 0.
    std::unique_ptr<ZdiSinglePoint> third(point(3));
    EXPECT_THROW(query.setSpatial(2, third.get()), std::out_of_range);
    EXPECT_EQ(third->getRef(), 0);
    EXPECT_THROW(query.removeSpatial(2), std::out_of_range);
    EXPECT_EQ(query.numSpatials(), 2);
}

// Follows one count through the query's operations: 1 from the outside holder, 2 once added, 1
// after being replaced, 2 when added again, and 1 after the list is cleared.
TEST(QueryLists, ReplacedSpatialsDieUnlessSomeoneElseHoldsThem)
{
    ZdiQuery query;
    ZdiSinglePoint* shared = point(1);
    shared->addRef(); // held by someone else as well, like a feature
    query.addSpatial(shared);
    EXPECT_EQ(shared->getRef(), 2);
    query.setSpatial(0, point(2)); // releases: the other holder keeps it alive
    EXPECT_EQ(shared->getRef(), 1);
    query.addSpatial(shared);
    {
        // The copy clones its spatials instead of counting the originals once more, so its clone
        // has a count of 1 and the end of this block does not touch shared.
        ZdiQuery copy(query);
        EXPECT_NE(copy.getSpatial(1), shared);
        EXPECT_EQ(copy.getSpatial(1)->getRef(), 1);
    }
    query.clearSpatials();
    EXPECT_EQ(shared->getRef(), 1);
    shared->release(); // the last holder: deleted here, checked by the sanitizers
}

TEST(QueryLists, MetaObjectsAreOwned)
{
    ZdiQuery query;
    auto* meta = new ZdiFeature;
    EXPECT_EQ(query.addMetaObject(nullptr), -1);
    EXPECT_EQ(query.setMetaObject(zsAppend, meta), 0);
    // Putting an object into the slot it already fills is refused. Treated as a replacement, it
    // would delete the very object being stored.
    EXPECT_EQ(query.setMetaObject(0, meta), -1);
    EXPECT_EQ(query.getMetaObject(0), meta);
    // Lives on the stack on purpose: a query that took ownership before checking the index would
    // end up deleting it.
    ZdiFeature refused;
    EXPECT_THROW(query.setMetaObject(1, &refused), std::out_of_range);
    EXPECT_EQ(query.setMetaObject(0, new ZdiFeature), 0); // deletes the first
    EXPECT_THROW(query.removeMetaObject(1), std::out_of_range);
    query.removeMetaObject(0);
    EXPECT_EQ(query.numMetaObjects(), 0);
}

// The push, erase and clear families only move pointers. The count stays 0 after a push, and
// nothing is deleted on removal, so the test has to delete both objects itself at the end.
TEST(QueryLists, RawFamiliesTakeNoOwnershipActions)
{
    ZdiQuery query;
    ZdiSinglePoint* spatial = point(1);
    query.spatial_push(spatial);
    EXPECT_EQ(spatial->getRef(), 0);
    query.spatial_erase(query.spatials().begin());
    EXPECT_EQ(query.numSpatials(), 0);
    query.extent_push(3);
    query.extent_erase(query.extents().begin());
    EXPECT_EQ(query.numExtents(), 0);
    auto* meta = new ZdiFeature;
    query.meta_object_push(meta);
    query.meta_objects_clear();
    EXPECT_EQ(query.numMetaObjects(), 0);
    delete spatial;
    delete meta;
}

TEST(QueryCopy, ACopyHoldsItsOwnClonesOfEverything)
{
    std::unique_ptr<ZdiQuery> source(newFilledQuery());
    auto copy = std::make_unique<ZdiQuery>(*source);
    ASSERT_EQ(copy->numSpatials(), 2);
    ASSERT_EQ(copy->numMetaObjects(), 1);
    ASSERT_NE(copy->getWhere(), nullptr);
    ASSERT_NE(copy->getUserReferenceSystem(), nullptr);
    EXPECT_NE(copy->getSpatial(0), source->getSpatial(0));
    EXPECT_NE(copy->getMetaObject(0), source->getMetaObject(0));
    EXPECT_NE(copy->getWhere(), source->getWhere());
    EXPECT_NE(copy->getUserReferenceSystem(), source->getUserReferenceSystem());
    EXPECT_EQ(copy->getUserReferenceSystem()->getCoordsys(), 25833);
    EXPECT_EQ(copy->extents(), source->extents());

    // Destroying the copy must leave the source intact; a part shared by mistake would be freed
    // here and then read in the next checks.
    copy.reset();
    EXPECT_EQ(source->getUserReferenceSystem()->getCoordsys(), 25833);
    EXPECT_EQ(source->getSpatial(1)->getRef(), 1);

    // Assignment over a filled query drops what it held.
    ZdiQuery other(new ZdiPredicate, new ZdiUserReferenceSystem(4));
    other.addSpatial(point(9));
    other = *source;
    EXPECT_EQ(other.numSpatials(), 2);
    EXPECT_EQ(other.getUserReferenceSystem()->getCoordsys(), 25833);
    const auto& same = other;  // assigned to itself through a reference
    // An assignment that dropped its old content before copying would leave no spatials here.
    other = same;
    EXPECT_EQ(other.numSpatials(), 2);
}

// The caller owns the returned query.
ZdiQuery* withExtents(std::initializer_list<std::uint32_t> codes)
{
    auto* query = new ZdiQuery;
    for (std::uint32_t code : codes)
        query->addExtent(code);
    return query;
}

TEST(QueryEquality, ExtentsCompareAsMultisets)
{
    struct Row {
        std::initializer_list<std::uint32_t> a;
        std::initializer_list<std::uint32_t> b;
        bool equal;
    };
    // Multiset means that order is ignored but repeats count. For 1, 1 against 1, 2 the first 1
    // finds a partner and the second finds none, so the lists differ although every code on the
    // left occurs on the right.
    const Row rows[] = {
        {{1, 2}, {2, 1}, true},
        {{1}, {1, 2}, false},
        // Each code pairs with one of the other side: symmetric.
        {{1, 1}, {1, 2}, false},
        {{1, 2}, {1, 1}, false},
        {{1, 1, 2}, {1, 2, 1}, true},
        {{}, {}, true},
    };
    // Each row is checked in both directions, because a one-sided search could accept one order
    // and reject the other.
    for (const Row& row : rows) {
        std::unique_ptr<ZdiQuery> a(withExtents(row.a));
        std::unique_ptr<ZdiQuery> b(withExtents(row.b));
        EXPECT_EQ(a->equal(*b), row.equal);
        EXPECT_EQ(b->equal(*a), row.equal);
    }
}

TEST(QueryEquality, WhereClausesCompareByTheirRootsClassOnly)
{
    // The two clauses have different operators and operands, yet the queries are equal since both
    // roots are ZdiComparison. Equality therefore does not show that two queries select the same
    // things.
    ZdiQuery a(new ZdiComparison(ZsQuery::EQ, new ZdiQueryPersistentID(1), nullptr), nullptr);
    ZdiQuery b(new ZdiComparison(ZsQuery::GT, new ZdiQueryUUIDs, new ZdiQueryPersistentID(2)),
               nullptr);
    EXPECT_TRUE(a.equal(b));
    b.setWhere(new ZdiBooleanExpression(AND, nullptr, nullptr));
    EXPECT_FALSE(a.equal(b));
    // A missing clause equals only a missing one.
    b.setWhere(nullptr);
    EXPECT_FALSE(a.equal(b));
    EXPECT_FALSE(b.equal(a));
    a.setWhere(nullptr);
    EXPECT_TRUE(a.equal(b));
}

TEST(QueryEquality, UserReferenceSystemsCompareTheirNumbers)
{
    EXPECT_TRUE(ZdiUserReferenceSystem(25).equal(ZdiUserReferenceSystem(25)));
    EXPECT_FALSE(ZdiUserReferenceSystem(25).equal(ZdiUserReferenceSystem()));
    ZdiQuery a(nullptr, new ZdiUserReferenceSystem(25));
    ZdiQuery b(nullptr, new ZdiUserReferenceSystem(25));
    EXPECT_TRUE(a.equal(b));
    // A missing reference system differs from a present one, just as with where clauses.
    b.setUserReferenceSystem(nullptr);
    EXPECT_FALSE(a.equal(b));
}

// Shows why adoptQueryIdentities exists: even a direct copy of a filled query is not equal to its
// source until the identities are carried over.
TEST(QueryEquality, SpatialsAndMetaObjectsPairOffAndTheRootLevelComparesClassesOnly)
{
    std::unique_ptr<ZdiQuery> a(newFilledQuery());
    std::unique_ptr<ZdiQuery> b(new ZdiQuery(*a));
    // Clones have identities of their own.
    EXPECT_FALSE(a->equal(*b));
    // The static type of the argument selects the comparison. Through a ZdiQueryBase reference
    // only the classes are compared, so the same two objects that just differed are now equal.
    const ZdiQueryBase& root = *b;
    EXPECT_TRUE(a->equal(root));
    EXPECT_TRUE(a->equal(ZdiQuery()) == false);
    // The qualified call forces the root comparison, which finds a filled and an empty query
    // equal.
    EXPECT_TRUE(a->ZdiQueryBase::equal(ZdiQuery()));
}

} // namespace
