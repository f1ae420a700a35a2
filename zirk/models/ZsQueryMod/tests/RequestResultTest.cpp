// Requests, results and notification events: owned queries and conflict sets, shared
// references, optional values and comparison.
#include <gtest/gtest.h>

#include <memory>

#include "QuerySamples.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"

namespace {

TEST(QueryRequests, SetQueryDeletesOnlyWhatItReplaces)
{
    auto* first = new ZdiQuery;
    ZdiGeodataRequest request(false, first);
    // Setting the query that is already held must not delete it. The check of numExtents
    // afterwards reads the object, so a wrong deletion would be a use after free.
    request.setQuery(first);
    EXPECT_EQ(request.getQuery(), first);
    EXPECT_EQ(first->numExtents(), 0);
    request.setQuery(new ZdiQuery);
    EXPECT_NE(request.getQuery(), nullptr);
    request.setQuery(nullptr);
    EXPECT_EQ(request.getQuery(), nullptr);
}

// The query holds just an extent and a reference system. With no persistent objects inside, its
// clone compares equal without adopting any identities.
TEST(QueryRequests, AClonedRequestHoldsAnEqualQueryOfItsOwn)
{
    auto* query = new ZdiQuery(nullptr, new ZdiUserReferenceSystem(25832));
    query->addExtent(4);
    ZdiGeodataRequest source(true, query);
    std::unique_ptr<ZdiGeodataRequest> copy(source.clone());
    ASSERT_NE(copy->getQuery(), nullptr);
    EXPECT_NE(copy->getQuery(), query);
    EXPECT_TRUE(copy->getQuery()->equal(*query));
    EXPECT_TRUE(copy->isReadOnly());
    EXPECT_TRUE(copy->equal(source));
    // The read-only flag takes part in the comparison, so changing it alone is enough to make the
    // two differ.
    copy->setReadOnly(false);
    EXPECT_FALSE(copy->equal(source));

    // Gets its own copy of the query, because source already owns the original and two owners
    // would delete it twice.
    ZdiCachedBinaryDataRequest cached(true, new ZdiQuery(*query));
    std::unique_ptr<ZdiQueryBase> cachedCopy(cached.clone());
    EXPECT_EQ(cachedCopy->type_code(), ZdiCachedBinaryDataRequest::classCode);
    // Called through the base pointer, equalConcrete still compares as the object's actual class.
    EXPECT_TRUE(cachedCopy->equalConcrete(cached));
    // A plain geodata request with the same content is of another class.
    EXPECT_FALSE(source.equal(cached));
}

// Identifier and event are stack objects, so a request that tried to delete them would fail when
// the inner block ends. Copies point to the same two objects instead of cloning them.
TEST(QueryRequests, ANotificationRequestSharesItsIdentifierAndEvent)
{
    ZdiNotificationID id(5);
    ZdiFeatureUpdateEvent event;
    {
        ZdiNotificationRequest source(&id, &event);
        ZdiNotificationRequest copy(source);
        EXPECT_EQ(copy.getNotificationID(), &id);
        EXPECT_EQ(copy.getNotificationEvent(), &event);
        EXPECT_TRUE(copy.equal(source));
        ZdiNotificationID other(6);
        copy.setNotificationID(&other);
        EXPECT_FALSE(copy.equal(source));
        // Also takes the pointer to other out of the request, since other is destroyed before copy
        // at the end of the block.
        copy.setNotificationID(nullptr);
        EXPECT_FALSE(copy.equal(source));
    }
    EXPECT_EQ(id.getId(), 5);
}

// The name is compared with regard to case, and a default request has version -1, which is
// distinct from version 0.
TEST(QueryRequests, TypeRegistryRequestsCompareNameAndVersion)
{
    EXPECT_EQ(ZdiTypeRegistryRequest().getVersion(), -1);
    EXPECT_FALSE(ZdiTypeRegistryRequest("SOSI", -1).equal(ZdiTypeRegistryRequest("SOSI", 0)));
    EXPECT_FALSE(ZdiTypeRegistryRequest("SOSI", 0).equal(ZdiTypeRegistryRequest("sosi", 0)));
    EXPECT_TRUE(ZdiTypeRegistryRequest("SOSI", 0).equal(ZdiTypeRegistryRequest("SOSI", 0)));
}

TEST(QueryRequests, TheRequestLevelComparesClassesOnly)
{
    auto* query = new ZdiQuery;
    query->addExtent(1);
    const ZdiGeodataRequest a(false, query);
    const ZdiGeodataRequest b(true, nullptr);
    // Through the base reference only the class counts: a and b differ in both flag and query and
    // are still equal at this level.
    const ZdiRequest& ra = a;
    const ZdiRequest& rb = b;
    EXPECT_TRUE(ra.equal(rb));
    const ZdiShapeRequest shape;
    EXPECT_FALSE(ra.equal(static_cast<const ZdiRequest&>(shape)));
    // The geodata request's own comparison sees the query.
    EXPECT_FALSE(a.equal(b));
    // A present query never equals a missing one, while two requests without a query are equal.
    EXPECT_FALSE(ZdiAttributeRequest(new ZdiQuery).equal(ZdiAttributeRequest()));
    EXPECT_TRUE(ZdiShapeRequest().equal(ZdiShapeRequest()));
}

// The caller owns the set. Sets made with different texts compare as different, which the tests
// below rely on.
ZdiConflictSet* conflicts(const char* text)
{
    auto* set = new ZdiConflictSet;
    set->addConflict(new ZdiConflict(text, 1));
    return set;
}

TEST(QueryResults, AResultOwnsItsConflictSetButNotItsGeodataSet)
{
    auto set = std::make_unique<ZdiGeodataSet>();
    auto* result = new ZdiGeodataResult(conflicts("a"), set.get());
    ZdiConflictSet* held = result->getConflictSet();
    // Storing the set already held has to keep it alive; held is dereferenced again further down.
    result->setConflictSet(held);
    EXPECT_EQ(result->getConflictSet(), held);
    {
        // The copy clones the conflict set but keeps the pointer to the same geodata set.
        ZdiGeodataResult copy(*result);
        EXPECT_NE(copy.getConflictSet(), held);
        EXPECT_TRUE(copy.getConflictSet()->equal(*held));
        EXPECT_EQ(copy.getGeodataSet(), set.get());
        EXPECT_TRUE(copy.equal(*result));
    }
    // Replaces the set that held points to, so held must not be used after this line.
    result->setConflictSet(conflicts("b"));
    delete result;
    // Reads the geodata set after the result is gone, which works only if the result left it
    // alone. The unique_ptr remains its one owner.
    EXPECT_EQ(set->numComposites(), 0);
}

// Each comparison with a missing part is made against the same class and, for the error results,
// the same message, so the missing part alone decides the outcome.
TEST(QueryResults, MissingPartsEqualOnlyMissingOnes)
{
    ZdiErrorResult a(nullptr, "Error 1");
    ZdiErrorResult b(conflicts("x"), "Error 1");
    EXPECT_FALSE(a.equal(b));
    EXPECT_FALSE(b.equal(a));
    EXPECT_TRUE(a.equal(ZdiErrorResult(nullptr, "Error 1")));
    EXPECT_FALSE(a.equal(ZdiErrorResult(nullptr, "Error 2")));
    ZdiGeodataSet set;
    EXPECT_FALSE(ZdiGeodataResult(nullptr, &set).equal(ZdiGeodataResult()));
    EXPECT_TRUE(ZdiGeodataResult(nullptr, &set).equal(ZdiGeodataResult(nullptr, &set)));
    EXPECT_TRUE(ZdiTypeRegistryResult().equal(ZdiTypeRegistryResult()));
}

TEST(QueryResults, CachedBinaryDataCarriesFeaturesAndOptionalValues)
{
    ZdiCachedBinaryDataResult empty;
    EXPECT_FALSE(empty.getPortionSize().has_value());
    EXPECT_FALSE(empty.getUnLockKey().has_value());
    EXPECT_FALSE(empty.getLastPersistentId().has_value());
    empty.setPortionSize(0);
    ASSERT_TRUE(empty.getPortionSize().has_value());
    EXPECT_EQ(*empty.getPortionSize(), 0);

    ZdiCachedBinaryDataResult source(conflicts("a"), {"f1", "f2"});
    source.setUnLockKey(17);
    // 2^40 does not fit in 32 bits, so an id narrowed anywhere on the way through the clone would
    // be noticed.
    source.setLastPersistentId(std::int64_t{1} << 40);
    // getFeatures gives access to the stored list itself, so the push changes the result and f3
    // turns up in the clone.
    source.getFeatures().push_back("f3");
    std::unique_ptr<ZdiQueryBase> copy(source.clone());
    auto& cached = dynamic_cast<ZdiCachedBinaryDataResult&>(*copy);
    EXPECT_EQ(cached.getFeatures(), (std::vector<std::string>{"f1", "f2", "f3"}));
    EXPECT_FALSE(cached.getPortionSize().has_value());
    EXPECT_EQ(cached.getUnLockKey(), 17);
    EXPECT_EQ(cached.getLastPersistentId(), std::int64_t{1} << 40);
    EXPECT_NE(cached.getConflictSet(), source.getConflictSet());

    // Only the conflict sets take part in the comparison.
    ZdiCachedBinaryDataResult other(conflicts("a"), {"other"});
    EXPECT_TRUE(other.equalConcrete(source));
    // A different conflict text is enough to end the equality that different features did not
    // affect.
    other.setConflictSet(conflicts("b"));
    EXPECT_FALSE(other.equalConcrete(source));
}

// Without content, the class is all that is compared: two feature events are equal, while a
// feature event and a type registry event are not.
TEST(QueryEvents, EventsOfOneClassWithoutContentAreEqual)
{
    const ZdiFeatureUpdateEvent a;
    const ZdiFeatureUpdateEvent b;
    const ZdiTypeRegistryUpdateEvent c;
    EXPECT_TRUE(a.equal(b));
    // The cast picks the comparison that takes any notification event, which has to check the
    // class itself.
    EXPECT_FALSE(a.equal(static_cast<const ZdiNotificationEvent&>(c)));
    EXPECT_FALSE(a.equalConcrete(c));
}

TEST(QueryEvents, EventsReferToTheirQueryAndRectangle)
{
    ZdiQuery aoi;
    aoi.addExtent(3);
    // A separate query with equal content, to tell comparison by content from comparison by
    // address.
    ZdiQuery sameAoi(aoi);
    {
        ZdiAOIUpdateEvent event(&aoi);
        ZdiAOIUpdateEvent copy(event);
        // Copying an event copies the pointer, so both events refer to the caller's query.
        EXPECT_EQ(copy.getAOI(), &aoi);
        EXPECT_TRUE(copy.equal(ZdiAOIUpdateEvent(&sameAoi)));
        EXPECT_FALSE(copy.equal(ZdiAOIUpdateEvent()));
        EXPECT_TRUE(ZdiSpatialAreaUpdateEvent().equal(ZdiSpatialAreaUpdateEvent()));
    }
    // The query is still intact after both events are destroyed, so neither of them owned it.
    EXPECT_EQ(aoi.numExtents(), 1);
}

} // namespace
