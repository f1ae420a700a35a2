// The walk of the generic portal visitor: the level chain of every class, the order of
// children and deferred visits, the three sub-visitors and their order of draining, the
// filter of entries marked deleted, and the managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PortalSamples.h"
#include "ZdaArchive.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdvArchiveGenericVisitor.h"
#include "ZdvGeodataGenericVisitor.h"
#include "ZdvPortalGenericVisitor.h"
#include "ZdvQueryGenericVisitor.h"
#include "ZspManagers.h"

namespace {

using Calls = std::vector<std::string>;

// The three logs write into one shared list, with the prefixes Q:, A: and G:, so a test can see
// how sub-visitor calls fall between the portal hooks.
struct QueryLog : ZdvQueryGenericVisitor {
    explicit QueryLog(Calls* log) : log(log) {}
    void action_ZdiQuery_entry(ZdiQuery*) override { log->push_back("Q:Query"); }
    // Borrowed, not owned. In Recorder the list is destroyed before the base class deletes the
    // sub-visitors, so a log must not write to it from a destructor.
    Calls* log;
};

struct ArchiveLog : ZdvArchiveGenericVisitor {
    explicit ArchiveLog(Calls* log) : log(log) {}
    // Hooked at the ZdaArchive level, so a ZdaPrivateArchive is logged too; the name tells
    // archives apart.
    void action_ZdaArchive_entry(ZdaArchive* a) override { log->push_back("A:" + a->getName()); }
    void action_ZdaAccessMode_entry(ZdaAccessMode*) override { log->push_back("A:mode"); }
    void action_ZdaOptionalClientReferenceSystem_entry(ZdaOptionalClientReferenceSystem*) override
    {
        log->push_back("A:system");
    }
    Calls* log;
};

struct GeodataLog : ZdvGeodataGenericVisitor {
    explicit GeodataLog(Calls* log) : log(log) {}
    void action_ZdiGeodataSet_entry(ZdiGeodataSet*) override { log->push_back("G:GeodataSet"); }
    Calls* log;
};

// Notes the portal hooks as text, such as "SingleTask entry", "SingleTask exit" and "SingleTask
// done", the last one for the compositions-exit hook.
class Recorder : public ZdvPortalGenericVisitor {
public:
    Calls calls;
    // Class names without their first three letters; empty lets every class through. It filters
    // the portal hooks only, as the sub-visitor logs write to calls directly.
    std::vector<std::string> only;
    std::set<std::string> chain;
    // Set by the first exit hook and never reset. All levels of an object are entered before one
    // is left, so chain holds the levels of the first object walked, and a new chain needs a new
    // recorder.
    bool chainDone = false;

    // Sub-visitors that log into calls.
    void logSubVisitors()
    {
        setArchiveVisitor(new ArchiveLog(&calls));
        setQueryVisitor(new QueryLog(&calls));
        setGeodataVisitor(new GeodataLog(&calls));
    }

    // For walks without a topObject, where visitOne does not drain by itself. It can be called
    // again on the same recorder, but visitedObjects then carries over.
    template <class T>
    void walk(T* object)
    {
        object->accept(this);
        writeRemainingObjects();
    }

    // Needs no call to writeRemainingObjects: the drain runs inside accept, when the visit of
    // topObject ends. Both fields must therefore be set before accept.
    template <class T>
    void walkAsTop(T* object)
    {
        visitedObjects.clear();
        topObject = object;
        entry();
        object->accept(this);
        exit();
    }

    void seeDeleted(bool on) { includeDeleted = on; }

// chain takes the full class name and ignores the filter, so it can be compared with classesOf
// whatever only holds.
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
    ZDP_PORTAL_CLASSES(ZDV_RECORD)
#undef ZDV_RECORD

private:
    void note(const char* name, const char* what)
    {
        // Cuts the prefix: "ZdpSingleTask" becomes "SingleTask" and "ZspUserManager" becomes
        // "UserManager".
        const std::string c = std::string(name).substr(3);
        if (only.empty() || std::find(only.begin(), only.end(), c) != only.end())
            calls.push_back(c + what);
    }
};

// Keeps, in order, the calls that contain the text anywhere; " done" counts finished levels,
// "A:arkiv" the visits of one archive.
Calls only(const Calls& calls, const std::string& what)
{
    Calls out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.find(what) != std::string::npos; });
    return out;
}

// Finds the levels with dynamic_cast, independently of the visitor's traversal table, so a level
// left out of that table shows up as a difference. Classes not derived from ZdpPortalBase, such as
// the managers, are skipped at compile time.
std::set<std::string> classesOf(ZdpPortalBase* object)
{
    std::set<std::string> names;
#define ZDV_IS_A(Class)                                                         \
    if constexpr (std::is_base_of_v<ZdpPortalBase, Class>) {                    \
        if (dynamic_cast<Class*>(object) != nullptr)                            \
            names.insert(#Class);                                               \
    }
    ZDP_PORTAL_CLASSES(ZDV_IS_A)
#undef ZDV_IS_A
    return names;
}

PortalModel sample(const std::string& name)
{
    for (const PortalSample& s : portalSamples()) {
        if (s.name == name)
            return s.make();
    }
    // An unknown name gives a null model, and the tests pass the result straight to a walk, so the
    // name must be one of the samples.
    return nullptr;
}

class PortalLevelChain : public testing::TestWithParam<PortalSample> {};

TEST_P(PortalLevelChain, HooksOfEveryLevelOfTheClassAndEveryVisitEnds)
{
    PortalModel model = GetParam().make();
    Recorder r;
    r.walkAsTop(model.get());
    EXPECT_EQ(r.chain, classesOf(model.get()));
    // No filter is set, so the counts cover every level of every portal object reached, deferred
    // ones included, and not just the top object.
    EXPECT_EQ(only(r.calls, " entry").size(), only(r.calls, " exit").size());
    EXPECT_EQ(only(r.calls, " entry").size(), only(r.calls, " done").size());
}

// The sample name becomes part of the test name, so it has to be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    PortalGenericVisitorEveryClass, PortalLevelChain, testing::ValuesIn(portalSamples()),
    [](const testing::TestParamInfo<PortalSample>& info) { return info.param.name; });

TEST(PortalGenericVisitor, ASingleTaskQueuesUsersAndMapWalksProfilesAndHandsOnTheRest)
{
    PortalModel task = sample("ZdpSingleTask");
    Recorder r;
    r.logSubVisitors();
    r.only = {"SingleTask", "SingleUser", "UserGroup", "OutlineMap", "CommonProfile",
              "UserProfile", "TaskAreaOfInterest", "AccessModeConnection"};
    r.walkAsTop(task.get());
    Calls order;
    for (const std::string& c : r.calls) {
        // Leaves the "done" lines, which come after an object's children, and the sub-visitor
        // lines, which contain neither word.
        if (c.find(" exit") == std::string::npos && c.find(" entry") == std::string::npos)
            order.push_back(c);
    }
    EXPECT_EQ(order,
              (Calls{// the profiles: a common one with its area, the area's one connection
                     // left (the other is marked deleted) and what the connection holds
                     "Q:Query", "AccessModeConnection done", "TaskAreaOfInterest done",
                     "CommonProfile done", "UserProfile done",
                     // the default area of interest
                     "Q:Query", "AccessModeConnection done", "TaskAreaOfInterest done",
                     // the optional client reference systems go to the archive visitor
                     "A:system", "SingleTask done",
                     // deferred: three users of the task, the map, the member of the group,
                     // the profiles' map and user
                     "SingleUser done", "SingleUser done", "UserGroup done", "OutlineMap done",
                     "OutlineMap done", "SingleUser done", "SingleUser done",
                     // the geodata sets of the two maps, then the archives and access modes
                     // of the two connections
                     "G:GeodataSet", "G:GeodataSet", "A:arkiv", "A:samlet", "A:mode", "A:arkiv",
                     "A:samlet", "A:mode"}));
}

TEST(PortalGenericVisitor, EntriesMarkedDeletedAreWalkedOnlyWhenAskedFor)
{
    PortalModel set = sample("ZdpUserSet");
    for (const bool all : {false, true}) {
        // A fresh recorder for each round: the group's member would already be in visitedObjects
        // the second time and would not be queued again.
        Recorder r;
        r.only = {"SingleUser", "UserGroup"};
        r.seeDeleted(all);
        r.walk(set.get());
        // Two single users and a group with one member; the second single user is
        // marked deleted.
        EXPECT_EQ(only(r.calls, "done").size(), all ? 4u : 3u);
    }
}

// The set hands the archive to the archive visitor at once, and the connection queues it there
// without looking at what was visited. The second visit therefore comes with the drain.
TEST(PortalGenericVisitor, AnArchiveHeldBySetAndReferredByAConnectionIsWalkedTwice)
{
    auto* archive = new ZdaPrivateArchive;
    archive->setName("arkiv");
    ZdaArchiveSet set(false, false);
    set.addArchive(archive);
    ZdpAccessModeConnection connection(false, false, nullptr, nullptr);
    connection.addArchive(archive);
    Recorder r;
    r.logSubVisitors();
    set.accept(&r);
    connection.accept(&r);
    r.writeRemainingObjects();
    EXPECT_EQ(only(r.calls, "A:arkiv").size(), 2u);
}

TEST(PortalGenericVisitor, AUserWalkedBeforeIsNotQueuedAndOneWalkedLaterDropsItsEntry)
{
    auto* ola = new ZdpSingleUser(false, false, "ola", 1, "", "", "", "");
    auto* kari = new ZdpSingleUser(false, false, "kari", 2, "", "", "", "");
    ZdpUserSet first(false, false);
    first.addUser(ola);
    ZdpSingleTask task(false, false, "t", "", nullptr, nullptr);
    task.addUser(ola);
    task.addUser(kari);
    ZdpUserSet later(false, false);
    later.addUser(kari);
    Recorder r;
    r.only = {"SingleUser"};
    // The order of the three visits matters. ola is visited first, so the task queues only kari;
    // the later set then visits kari directly, which removes that entry. The drain finds no user
    // left, giving two entries instead of three or four.
    first.accept(&r);
    task.accept(&r);
    later.accept(&r);
    r.writeRemainingObjects();
    EXPECT_EQ(only(r.calls, "entry").size(), 2u);
}

TEST(PortalGenericVisitor, ManagersAndTheDrainOfEveryList)
{
    ZspOutlineMapManager* maps = ZspOutlineMapManager::instance();
    auto* set = new ZdpOutlineMapSet(false, false);
    set->addOutlineMap(new ZdpOutlineMap(false, false, "k", new ZdiGeodataSet(nullptr, nullptr)));
    maps->setOutlineMapSet(set);
    Recorder r;
    r.logSubVisitors();
    r.only = {"OutlineMap", "OutlineMapSet", "OutlineMapManager"};
    r.walkAsTop(maps);
    EXPECT_EQ(only(r.calls, "done"), (Calls{"OutlineMap done", "OutlineMapSet done",
                                            "OutlineMapManager done"}));
    // The geodata set is queued, not walked inside its map, so it comes after all the portal
    // hooks.
    EXPECT_EQ(r.calls.back(), "G:GeodataSet");
    // The manager comes from instance() and is not made by this test, so the set is taken away
    // again.
    maps->setOutlineMapSet(nullptr);

    ZspUserManager* users = ZspUserManager::instance();
    // Managers without a set have no child to walk, so each gives just its own line. No logs are
    // set here, so the drain makes the sub-visitors itself.
    Recorder empty;
    empty.walk(users);
    empty.walk(ZspTaskManager::instance());
    empty.walk(ZspPortalArchiveManager::instance());
    EXPECT_EQ(only(empty.calls, "done"), (Calls{"UserManager done", "TaskManager done",
                                                "PortalArchiveManager done"}));
}

} // namespace
