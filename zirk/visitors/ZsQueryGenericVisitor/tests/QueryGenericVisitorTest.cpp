// The walk of the generic query visitor: the level chain of every class, the order of
// children and deferred visits where the table fixes it, the hand-over of geodata objects
// to the geodata visitor, and the queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "QuerySamples.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataGenericVisitor.h"
#include "ZdvQueryGenericVisitor.h"

namespace {

using Calls = std::vector<std::string>;

// Records the geodata visitor's entry hooks of the classes asked for, as "G:<Class>".
class GeodataLog : public ZdvGeodataGenericVisitor {
public:
    // The log is the recorder's own list of calls, so query hooks and geodata hooks stand in one
    // sequence and can be compared for order. It is not owned and must outlive the walk.
    explicit GeodataLog(Calls* log, std::vector<std::string> only = {})
        : log(log), only(std::move(only))
    {
    }

#define ZDV_RECORD(Class)                                                             \
    void action_##Class##_entry(Class*) override { note(#Class); }
    ZDI_GEODATA_CLASSES(ZDV_RECORD)
#undef ZDV_RECORD

private:
    void note(const char* name)
    {
        // Drops the three-letter prefix: "ZdiPoint" becomes "Point".
        const std::string c = std::string(name).substr(3);
        // An empty filter records nothing here, whereas in Recorder it lets everything through.
        if (std::find(only.begin(), only.end(), c) != only.end())
            log->push_back("G:" + c);
    }

    Calls* log;
    std::vector<std::string> only;
};

// Records every hook as "<Class> entry|exit|done".
class Recorder : public ZdvQueryGenericVisitor {
public:
    Calls calls;
    std::vector<std::string> only;
    // The class levels of the first object walked, with full names and regardless of the filter.
    // All entry hooks of an object run before its first exit hook, so chainDone closes the set
    // there: for a ZdiConflict it holds ZdiConflict and ZdiQueryBase.
    std::set<std::string> chain;
    bool chainDone = false;

    // As the owners of a walk do: the root accepts the visitor, then the drain.
    void walk(ZdiQueryBase* object)
    {
        // topObject is not set here, so accept leaves the deferred visits in the queue and the
        // next call has to run them.
        object->accept(this);
        writeRemainingObjects();
    }

    // As a derived visitor that starts walks does.
    void walkAsTop(ZdiQueryBase* object)
    {
        // Objects left from an earlier walk would count as visited, and references to them would
        // not be queued.
        visitedObjects.clear();
        // Must be set before accept, since visitOne compares against it as the root's visit ends.
        topObject = object;
        entry();
        object->accept(this);
        exit();
    }

    std::size_t visited() const { return visitedObjects.size(); }

#define ZDV_RECORD(Class)                                                                    \
    void action_##Class##_entry(Class*) override                                             \
    {                                                                                        \
        note(#Class, " entry");                                                              \
        if (!chainDone)                                                                      \
            chain.insert(#Class);                                                            \
    }                                                                                        \
    void action_##Class##_exit(Class*) override                                              \
    {                                                                                        \
        chainDone = true;                                                                    \
        note(#Class, " exit");                                                               \
    }                                                                                        \
    void action_##Class##_compositions_exit(Class*) override { note(#Class, " done"); }
    ZDI_QUERY_CLASSES(ZDV_RECORD)
#undef ZDV_RECORD

private:
    void note(const char* name, const char* what)
    {
        const std::string c = std::string(name).substr(3);
        if (only.empty() || std::find(only.begin(), only.end(), c) != only.end())
            calls.push_back(c + what);
    }
};

// Picks the calls that contain the text, in their order. The match is anywhere in the string, so "
// done" finds compositions-exit hooks and "G:" finds geodata entries.
Calls only(const Calls& calls, const std::string& what)
{
    Calls out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.find(what) != std::string::npos; });
    return out;
}

// The classes of the query model that the object is an instance of, found apart from the
// walk's table.
std::set<std::string> classesOf(ZdiQueryBase* object)
{
    std::set<std::string> names;
// The cast succeeds for the object's own class and for its bases, so a ZdiErrorResult yields
// ZdiErrorResult, ZdiResult and ZdiQueryBase.
#define ZDV_IS_A(Class)                          \
    if (dynamic_cast<Class*>(object) != nullptr) \
        names.insert(#Class);
    ZDI_QUERY_CLASSES(ZDV_IS_A)
#undef ZDV_IS_A
    return names;
}

// Holds exactly two conflicts; the expected sequence of the error result test counts on that
// number.
ZdiConflictSet* newConflictSetForTest()
{
    auto* set = new ZdiConflictSet;
    set->addConflict(new ZdiConflict("first", 1));
    set->addConflict(new ZdiConflict("second", 0));
    return set;
}

class QueryLevelChain : public testing::TestWithParam<QuerySample> {};

TEST_P(QueryLevelChain, HooksOfEveryLevelOfTheClassAndEveryVisitEnds)
{
    QueryModel model = GetParam().make();
    Recorder r;
    r.walkAsTop(model.get());
    EXPECT_EQ(r.chain, classesOf(model.get()));
    // Every level's entry, exit and compositions-exit hook ran as often as the others.
    EXPECT_EQ(only(r.calls, " entry").size(), only(r.calls, " exit").size());
    // The entry and exit hooks come from runAction and this one from compositions, so a visit that
    // ran only one of the two shows here. Children and deferred objects are counted too.
    EXPECT_EQ(only(r.calls, " entry").size(), only(r.calls, " done").size());
}

INSTANTIATE_TEST_SUITE_P(
    QueryGenericVisitorEveryClass, QueryLevelChain, testing::ValuesIn(querySamples()),
    [](const testing::TestParamInfo<QuerySample>& info) { return info.param.name; });

TEST(QueryGenericVisitor, ConflictLevelsThenItsAttributeAtTheGeodataVisitor)
{
    ZdiConflict conflict("c", 1, 2, 3, new ZdiStringAttribute("navn", nullptr, "x"));
    Recorder r;
    r.setGeodataVisitor(new GeodataLog(&r.calls, {"StringAttribute"}));
    r.walk(&conflict);
    // The attribute belongs to the conflict level, so it is handed over after the root's
    // compositions have closed and before the conflict's own compositions hook.
    EXPECT_EQ(r.calls, (Calls{"Conflict entry", "QueryBase entry", "QueryBase exit",
                              "Conflict exit", "QueryBase done", "G:StringAttribute",
                              "Conflict done"}));
}

TEST(QueryGenericVisitor, ChildrenLevelByLevelFromTheRootUp)
{
    // An error result's conflict set is declared at the result level, below its own.
    ZdiErrorResult result(newConflictSetForTest(), "feil");
    Recorder r;
    r.only = {"ErrorResult", "Result", "QueryBase", "ConflictSet", "Conflict"};
    r.walk(&result);
    // The first QueryBase is the result's own root level, closed before the Result level visits
    // the set. The second is the set's, and each conflict then gives its pair, QueryBase and
    // Conflict, before ConflictSet, Result and ErrorResult close in turn.
    EXPECT_EQ(only(r.calls, " done"),
              (Calls{"QueryBase done", "QueryBase done", "QueryBase done", "Conflict done",
                     "QueryBase done", "Conflict done", "ConflictSet done", "Result done",
                     "ErrorResult done"}));
}

TEST(QueryGenericVisitor, AQueryHandsSpatialsThenWhereThenSystemThenMetaObjects)
{
    auto* query = new ZdiQuery(new ZdiQueryPersistentID(4), new ZdiUserReferenceSystem(25833));
    query->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 1)));
    query->addMetaObject(new ZdiFeature);
    ZdiGeodataRequest request(true, query);
    Recorder r;
    r.only = {"QueryPersistentID", "UserReferenceSystem"};
    r.setGeodataVisitor(new GeodataLog(&r.calls, {"SinglePoint", "Feature"}));
    r.walk(&request);
    EXPECT_EQ(only(r.calls, "entry").size() + only(r.calls, "G:").size(), 4u);
    Calls order;
    for (const std::string& c : r.calls) {
        if (c.find(" exit") == std::string::npos && c.find(" done") == std::string::npos)
            order.push_back(c);
    }
    // Follows the ZdiQuery row of the table. The request visits the query at once as a child, so
    // nothing here waits for the drain.
    EXPECT_EQ(order, (Calls{"G:SinglePoint", "QueryPersistentID entry",
                            "UserReferenceSystem entry", "G:Feature"}));
}

TEST(QueryGenericVisitor, ASpatialOperatorHandsSourceThenTarget)
{
    ZdiSpatialOperator op(new ZdiFeatureType("kilde", "", false, 1), ZsQuery::WITHIN,
                          new ZdiFeatureType("mål", "", false, 2));
    Recorder r;
    r.only = {"SpatialOperator", "Accessor"};
    r.setGeodataVisitor(new GeodataLog(&r.calls, {"FeatureType"}));
    r.walk(&op);
    EXPECT_EQ(only(r.calls, "done"), (Calls{"Accessor done", "SpatialOperator done"}));
    const auto first = std::find(r.calls.begin(), r.calls.end(), "G:FeatureType");
    ASSERT_NE(first, r.calls.end());
    // Both operands are of one class and log the same text, so position alone tells them apart.
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "G:FeatureType"), 2);
    // The source before the accessor level closes, the target before the operator's.
    const auto accessorDone = std::find(r.calls.begin(), r.calls.end(), "Accessor done");
    EXPECT_LT(first, accessorDone);
    // Searching from the accessor's hook skips the source. If no operand followed, find would
    // return the end and the comparison would fail.
    EXPECT_LT(std::find(accessorDone, r.calls.end(), "G:FeatureType"),
              std::find(r.calls.begin(), r.calls.end(), "SpatialOperator done"));
}

TEST(QueryGenericVisitor, ReferredGeodataIsQueuedOnTheGeodataVisitorAndWalkedLast)
{
    ZdiGeodataSet set(nullptr, nullptr);
    // The table queues a reference only when it is not null, so the registry result adds nothing
    // to the geodata queue.
    ZdiTypeRegistry* none = nullptr;
    ZdiRectangle box(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    ZdiGeodataResult result(new ZdiConflictSet, &set);
    ZdiTypeRegistryResult registryResult(nullptr, none);
    ZdiSpatialAreaUpdateEvent event(&box);
    Recorder r;
    r.only = {"GeodataResult", "ConflictSet", "SpatialAreaUpdateEvent"};
    r.setGeodataVisitor(new GeodataLog(&r.calls, {"GeodataSet", "Rectangle"}));
    // Three roots share one visitor. None of them is the topObject, so their references collect in
    // the queues until the single drain.
    result.accept(&r);
    registryResult.accept(&r);
    event.accept(&r);
    r.writeRemainingObjects();
    EXPECT_EQ(only(r.calls, "entry").size(), 3u);
    EXPECT_EQ(only(r.calls, "G:"), (Calls{"G:GeodataSet", "G:Rectangle"}));
    EXPECT_EQ(r.calls.back(), "G:Rectangle");
}

TEST(QueryGenericVisitor, ReferredQueryObjectsAreDeferredOncePerReferenceUntilVisited)
{
    ZdiNotificationID id(7);
    ZdiFeatureUpdateEvent event;
    ZdiNotificationRequest first(&id, &event);
    ZdiNotificationRequest second(&id, &event);
    Recorder r;
    r.only = {"NotificationID"};
    first.accept(&r);
    second.accept(&r);
    EXPECT_TRUE(r.calls.empty());
    // The queue holds id, event, id, event. Visiting the id removes only one entry for its
    // address, so the other one still runs.
    r.writeRemainingObjects();
    // Queued twice before it was visited: walked twice.
    EXPECT_EQ(only(r.calls, "entry").size(), 2u);

    // Once visited, a reference queues nothing.
    r.calls.clear();
    ZdiNotificationRequest third(&id, nullptr);
    // The id is already in visitedObjects and the event is null, so neither reference is queued.
    r.walk(&third);
    EXPECT_TRUE(r.calls.empty());
}

TEST(QueryGenericVisitor, AnObjectReachedAsAChildAfterItWasQueuedIsWalkedOnce)
{
    auto* query = new ZdiQuery;
    ZdiShapeRequest request(query);
    ZdiAOIUpdateEvent event(query);
    Recorder r;
    r.only = {"Query"};
    event.accept(&r);
    // The event has queued the query; this request holds it as a child and visits it at once,
    // which also removes the queued entry, so the drain finds none.
    request.accept(&r);
    r.writeRemainingObjects();
    EXPECT_EQ(only(r.calls, "entry"), (Calls{"Query entry"}));
    event.setAOI(nullptr);
}

TEST(QueryGenericVisitor, ATopObjectEndsItsOwnVisitWithTheDrain)
{
    ZdiQuery aoi;
    ZdiAOIUpdateEvent event(&aoi);
    Recorder r;
    r.only = {"AOIUpdateEvent", "Query"};
    r.walkAsTop(&event);
    // No explicit drain was called: the event's hooks finish first, then the end of its visit runs
    // the queued query.
    EXPECT_EQ(only(r.calls, "done"), (Calls{"AOIUpdateEvent done", "Query done"}));
    EXPECT_EQ(r.visited(), 2u);
}

// An entry that counts the live instances through alive. Its accept visits nothing, so no visitOne
// removes it from the queue and the drain must drop it by itself.
struct Counting : QueryGenericAbstractMethod {
    explicit Counting(int* alive) : alive(alive) { ++*alive; }
    ~Counting() override { --*alive; }
    void accept(ZdvQueryVisitor*) override {}
    void* getObject() override { return this; }
    int* alive;
};

TEST(QueryGenericVisitor, QueuedVisitsAreOwnedAndTheDrainEndsEvenWhenAnEntryVisitsNothing)
{
    int alive = 0;
    {
        Recorder r;
        r.addNotWrittenObject(new Counting(&alive));
        r.addNotWrittenObject(new Counting(&alive));
        r.writeRemainingObjects();
        EXPECT_EQ(alive, 0);
        // Still queued when r goes out of scope; the destructor must delete it without running it.
        r.addNotWrittenObject(new Counting(&alive));
        r.setGeodataVisitor(new GeodataLog(&r.calls));
        // Deletes the log set just before; this second one is deleted with r.
        r.setGeodataVisitor(new GeodataLog(&r.calls));
    }
    EXPECT_EQ(alive, 0);
}

TEST(QueryGenericVisitor, ACopyKeepsTheVisitedSet)
{
    ZdiQuery query;
    Recorder r;
    r.walkAsTop(&query);
    // The copy does not take over the geodata visitor that r made in its drain, so the two
    // recorders can be destroyed independently.
    Recorder copy(r);
    EXPECT_EQ(copy.visited(), 1u);
    Recorder assigned;
    assigned = r;
    EXPECT_EQ(assigned.visited(), 1u);
}

} // namespace
