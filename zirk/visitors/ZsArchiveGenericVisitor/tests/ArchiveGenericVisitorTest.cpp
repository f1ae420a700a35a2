// The walk of the generic archive visitor: the level chain of every class, the order of
// children, deferred visits and the query sub-visitor, the filter of entries marked
// deleted, and the managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ArchiveSamples.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiQuery.h"
#include "ZdvArchiveGenericVisitor.h"
#include "ZdvQueryGenericVisitor.h"
#include "ZsaManagers.h"

namespace {

using Calls = std::vector<std::string>;

// Records the query visitor's entry hooks of queries as "Q:Query".
class QueryLog : public ZdvQueryGenericVisitor {
public:
    // Keeps only the pointer. When log is a Recorder's own calls vector, that vector is destroyed
    // before the base class deletes this visitor, so nothing that runs on destruction may write to
    // it.
    explicit QueryLog(Calls* log) : log(log) {}

protected:
    void action_ZdiQuery_entry(ZdiQuery*) override { log->push_back("Q:Query"); }

private:
    Calls* log;
};

// Turns each hook call into a string such as "Portal entry", "Portal exit" or "Portal done", where
// "done" stands for the compositions-exit hook, so that tests can compare whole sequences.
class Recorder : public ZdvArchiveGenericVisitor {
public:
    Calls calls;
    // Class names without their three-letter prefix, matched whole; when empty, each call is
    // recorded. It does not affect chain.
    std::vector<std::string> only;
    std::set<std::string> chain;
    bool chainDone = false;

    // Leaves topObject alone, so the deferred visits run only through the explicit second call.
    template <class T>
    void walk(T* object)
    {
        object->accept(this);
        writeRemainingObjects();
    }

    // With topObject set before accept, the drain already runs inside the object's visit, and
    // exit() follows after the deferred visits. Clearing visitedObjects forgets earlier walks,
    // whose objects would otherwise not be queued again.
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
    std::size_t visited() const { return visitedObjects.size(); }

// The entry hooks of one object nest down to its root level before the first exit hook fires, so
// freezing chain at that first exit leaves just the levels of the first object walked. For a
// ZdaTypeCatalog these are ZdaTypeCatalog, ZdaArchivePersistent and ZdaArchiveBase; children come
// later and add nothing.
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
    ZDA_ARCHIVE_CLASSES(ZDV_RECORD)
#undef ZDV_RECORD

private:
    void note(const char* name, const char* what)
    {
        // Drops the prefix: "ZdaPortal" becomes "Portal" and "ZsaArchiveManager" becomes
        // "ArchiveManager".
        const std::string c = std::string(name).substr(3);
        if (only.empty() || std::find(only.begin(), only.end(), c) != only.end())
            calls.push_back(c + what);
    }
};

// Keeps the calls that contain the given text, in their order. Unlike the member of the same name
// it matches any part of the string.
Calls only(const Calls& calls, const std::string& what)
{
    Calls out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.find(what) != std::string::npos; });
    return out;
}

// Derives the expected levels from the real inheritance by dynamic_cast, independently of the
// visitor's table, so a level missing from the table or a wrong one shows up as a difference.
std::set<std::string> classesOf(ZdaArchiveBase* object)
{
    std::set<std::string> names;
#define ZDV_IS_A(Class)                                                         \
    if constexpr (std::is_base_of_v<ZdaArchiveBase, Class>) {                   \
        if (dynamic_cast<Class*>(object) != nullptr)                            \
            names.insert(#Class);                                               \
    }
    ZDA_ARCHIVE_CLASSES(ZDV_IS_A)
#undef ZDV_IS_A
    return names;
}

class ArchiveLevelChain : public testing::TestWithParam<ArchiveSample> {};

TEST_P(ArchiveLevelChain, HooksOfEveryLevelOfTheClassAndEveryVisitEnds)
{
    ArchiveModel model = GetParam().make();
    Recorder r;
    r.walkAsTop(model.get());
    EXPECT_EQ(r.chain, classesOf(model.get()));
    // No name filter is set, so these counts cover the children and deferred objects too: each
    // level that was entered must also have been left and have had its compositions finished.
    EXPECT_EQ(only(r.calls, " entry").size(), only(r.calls, " exit").size());
    EXPECT_EQ(only(r.calls, " entry").size(), only(r.calls, " done").size());
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveGenericVisitorEveryClass, ArchiveLevelChain, testing::ValuesIn(archiveSamples()),
    [](const testing::TestParamInfo<ArchiveSample>& info) { return info.param.name; });

TEST(ArchiveGenericVisitor, APrivateArchiveWalksItsSingleArchiveLevelFirst)
{
    ArchiveModel model;
    for (const ArchiveSample& s : archiveSamples()) {
        if (s.name == "ZdaPrivateArchive")
            model = s.make();
    }
    Recorder r;
    // The expected order follows the compositions from the lower level up. The area, the reference
    // systems and the storage system belong to the single-archive level, whose own hook comes
    // next; the portal and the type catalog follow at the private-archive level. Both access codes
    // precede their portal because a hook fires after its children.
    r.only = {"SingleAreaOfInterest", "OptionalClientReferenceSystem", "StorageCoordinateSystem",
              "Portal", "TypeCatalog", "AccessCode", "SingleArchive", "PrivateArchive"};
    r.setQueryVisitor(new QueryLog(&r.calls));
    r.walk(model.get());
    // The second of the three reference systems is marked deleted.
    EXPECT_EQ(only(r.calls, "done"),
              (Calls{"SingleAreaOfInterest done", "OptionalClientReferenceSystem done",
                     "OptionalClientReferenceSystem done", "StorageCoordinateSystem done",
                     "SingleArchive done", "AccessCode done", "AccessCode done", "Portal done",
                     "TypeCatalog done", "PrivateArchive done"}));
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "Q:Query"), 1);
}

// One of the three modes has its second flag set: the default walk enters modes 1 and 3, and the
// walk with includeDeleted enters all three.
TEST(ArchiveGenericVisitor, EntriesMarkedDeletedAreWalkedOnlyWhenAskedFor)
{
    ZdaAccessModeSet set(false, false);
    set.addAccessMode(new ZdaAccessMode(false, false, 1));
    set.addAccessMode(new ZdaAccessMode(false, true, 2));
    set.addAccessMode(new ZdaAccessMode(false, false, 3));
    for (const bool all : {false, true}) {
        Recorder r;
        r.only = {"AccessMode"};
        r.seeDeleted(all);
        r.walk(&set);
        EXPECT_EQ(only(r.calls, "entry").size(), all ? 3u : 2u);
    }
}

TEST(ArchiveGenericVisitor, TheArchivesOfAComposedArchiveAreDeferredInListOrder)
{
    ZdaAvailableArchive first(false, false, "a", "", nullptr, nullptr, false, false, true, "");
    ZdaPrivateArchive second;
    ZdaComposedArchive composed(false, false, "c", "");
    composed.addArchive(&first);
    composed.addArchive(&second);
    ZdaAccessCode code(false, false, "k", std::make_unique<ZdaAccessMode>(false, false, 1));
    Recorder r;
    r.only = {"ComposedArchive", "AvailableArchive", "PrivateArchive", "AccessCode", "AccessMode"};
    // No top object is set, so neither accept drains the queue. Both archives and the access mode
    // wait in one queue, and the mode comes last because its code was visited second.
    composed.accept(&r);
    code.accept(&r);
    EXPECT_EQ(only(r.calls, "entry"), (Calls{"ComposedArchive entry", "AccessCode entry"}));
    r.writeRemainingObjects();
    EXPECT_EQ(only(r.calls, "entry"),
              (Calls{"ComposedArchive entry", "AccessCode entry", "AvailableArchive entry",
                     "PrivateArchive entry", "AccessMode entry"}));
}

TEST(ArchiveGenericVisitor, AnAccessModeVisitedBeforeIsNotQueued)
{
    ZdaAccessCode code(false, false, "k", std::make_unique<ZdaAccessMode>(false, false, 1));
    Recorder r;
    r.only = {"AccessMode"};
    // The mode is met first on its own (as through an access-mode set), then its code.
    code.getAccessMode()->accept(&r);
    code.accept(&r);
    r.writeRemainingObjects();
    EXPECT_EQ(only(r.calls, "entry").size(), 1u);
}

TEST(ArchiveGenericVisitor, ManagersLeadToWhatTheyHold)
{
    ZsaArchiveManager* manager = ZsaArchiveManager::instance();
    // The manager is shared by the whole process, so the test sets its own starting state and
    // clears it again at the end. With nothing held, only the manager's single level is reported.
    manager->setPrivateArchive(nullptr);
    Recorder empty;
    empty.walk(manager);
    EXPECT_EQ(empty.calls,
              (Calls{"ArchiveManager entry", "ArchiveManager exit", "ArchiveManager done"}));

    manager->setPrivateArchive(new ZdaPrivateArchive);
    ZsaAccessModeManager::instance()->setAccessModeSet(new ZdaAccessModeSet);
    Recorder r;
    r.only = {"PrivateArchive", "AccessModeSet"};
    r.walk(manager);
    r.walk(ZsaAccessModeManager::instance());
    EXPECT_EQ(only(r.calls, "done"), (Calls{"PrivateArchive done", "AccessModeSet done"}));
    manager->setPrivateArchive(nullptr);
    ZsaAccessModeManager::instance()->setAccessModeSet(nullptr);
}

TEST(ArchiveGenericVisitor, ATopObjectEndsItsVisitWithAllDrains)
{
    ZdaSingleAreaOfInterest area(false, false, "a", newAreaQuery(3));
    Recorder r;
    r.setQueryVisitor(new QueryLog(&r.calls));
    r.only = {"SingleAreaOfInterest"};
    r.walkAsTop(&area);
    EXPECT_EQ(only(r.calls, "Q:").size(), 1u);
    // Just the area counts: its query is visited by the query visitor, which keeps a visited set
    // of its own.
    EXPECT_EQ(r.visited(), 1u);
    // A fresh visitor drains without anything queued, making its sub-visitors.
    Recorder fresh;
    fresh.writeRemainingObjects();
    EXPECT_TRUE(fresh.calls.empty());
}

} // namespace
