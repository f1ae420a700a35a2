/*
 * Writes portal objects to a geodata set with one ZmpPortalMap and reads them back with another,
 * so what returns has passed through the set and not through state kept in the writer. The tests
 * build an object graph with fixed persistent IDs, map it with the fixture's registry, and compare
 * values, order and shared links in the result. The Sent guard keeps the written set alive while
 * the reader works and frees it afterwards. A last test covers readers that get no set or an empty
 * one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PortalRegistry.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaReferenceSystem.h"
#include "ZdiActionSequence.h"
#include "ZdiGeodataSet.h"
#include "ZdiPredicate.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSurface.h"
#include "ZdpOutlineMap.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpGeodataPortalVisitor.h"
#include "ZmpPortalMap.h"

namespace {

// The geodata set of a mapToGeodata call; frees the sequence and the set.
struct Sent {
    // Takes ownership of the sequence and, through it, of its geodata set.
    explicit Sent(ZdiActionSequence* s) : sequence(s) {}
    ~Sent()
    {
        // The set is reachable only through the sequence, so it has to go first. A null sequence
        // skips this step, and deleting null afterwards does nothing.
        if (sequence != nullptr)
            delete sequence->getGeodataSet();
        delete sequence;
    }
    // A copy would hold the same pointer, and both destructors would free the same sequence and
    // set.
    Sent(const Sent&) = delete;
    Sent& operator=(const Sent&) = delete;
    // Needs a non-null sequence, unlike the destructor.
    ZdiGeodataSet* set() const { return sequence->getGeodataSet(); }
    ZdiActionSequence* sequence;
};

// Hands back the same pointer with its concrete type, so an object can be created, numbered and
// passed on in one expression without a cast.
template <class T>
T* withIdRoundTripTest(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    return object;
}

// The caller gets a raw pointer and passes it on to an archive. The access mode moves into the
// access code, so each permission has a mode object of its own, with its own ID.
ZdaAccessCode* permission(std::int64_t id, const char* code, std::int64_t modeId, int mode)
{
    auto accessMode = std::make_unique<ZdaAccessMode>();
    accessMode->setPersistentID(modeId);
    accessMode->setMode(mode);
    auto* result = withIdRoundTripTest(new ZdaAccessCode(), id);
    result->setCode(code);
    result->setAccessMode(std::move(accessMode));
    return result;
}

// Collects the names compared in a query's filter, from left to right. It walks the tree with a
// stack of its own instead of recursion. A null query or an absent filter puts a null on the
// stack, which fails both casts and leaves the list empty; other kinds of predicate are skipped
// the same way.
std::vector<std::string> filterNames(const ZdiQuery* query)
{
    std::vector<std::string> names;
    const ZdiPredicate* predicate = query != nullptr ? query->getWhere() : nullptr;
    std::vector<const ZdiPredicate*> stack{predicate};
    while (!stack.empty()) {
        const ZdiPredicate* p = stack.back();
        stack.pop_back();
        if (const auto* expression = dynamic_cast<const ZdiBooleanExpression*>(p)) {
            // The second operand is pushed first so that the first is popped first. For (A OR B)
            // OR C the stack yields A, B, C.
            stack.push_back(expression->getSecond());
            stack.push_back(expression->getFirst());
        } else if (const auto* comparison = dynamic_cast<const ZdiComparison*>(p)) {
            // The static cast relies on the left operand of a filter comparison being an accessor;
            // there is no check here.
            names.push_back(static_cast<const ZdiAccessor*>(comparison->getValue1())->getSource()->getName());
        }
    }
    return names;
}

// Googletest makes a new fixture object for each test, so the tests share no registry. As a member
// it also outlives the locals of the test body, including the written set that uses its types.
class RoundTripTest : public ::testing::Test {
protected:
    std::unique_ptr<ZdiComposedTypeRegistry> registry = portalRegistry();
};

} // namespace

// Covers an archive with its optional parts filled in, and the same archive reached a second time
// through a composed archive.
TEST_F(RoundTripTest, ArchiveSetComesBackWithPermissionsAreasAndSystems)
{
    auto* query = new ZdiQuery();
    query->addExtent(11);
    query->addExtent(12);
    query->addSpatial(new ZdiGeometrySurface());
    auto* single = withIdRoundTripTest(new ZdaSingleAreaOfInterest(), 31);
    single->setName("Inner");
    single->setQuery(query);
    auto* composed = withIdRoundTripTest(new ZdaComposedAreaOfInterest(), 30);
    composed->setName("Outer");
    // The query hangs on the inner area only, so reading it back at the end also proves that the
    // nesting survived.
    composed->addAreaOfInterest(single);
    auto* system = withIdRoundTripTest(new ZdaOptionalClientReferenceSystem(), 40);
    system->setCoordsys(23);
    system->setEditable(true);
    auto* storage = new ZdaStorageCoordinateSystem();
    storage->setCoordsys(22);
    auto* archive = withIdRoundTripTest(new ZdaAvailableArchive(), 20);
    archive->setName("Gavlo-1");
    archive->setDescription("Base");
    archive->setNote("note");
    // The two flags get opposite values, so a mix-up between them would show. The new-archive flag
    // is left alone and has to come back false.
    archive->setAccessible(false);
    archive->setChangedArchive(true);
    archive->setStorageCoordinateSystem(storage);
    archive->setAreaOfInterest(composed);
    archive->addOptionalClientReferenceSystem(system);
    // The two permissions differ in code, mode ID and mode number. Checking the second one later
    // shows that each code kept its own mode: "write" must come with 2, not 1.
    archive->addPermission(permission(50, "read", 60, 1));
    archive->addPermission(permission(51, "write", 61, 2));
    auto* composedArchive = withIdRoundTripTest(new ZdaComposedArchive(), 21);
    composedArchive->setName("All");
    composedArchive->addArchive(archive);
    auto archives = std::make_unique<ZdaArchiveSet>();
    // The archive is now held by the set and by the composed archive. Its position in the set, 0,
    // and that of the composed one, 1, are what the checks below index by.
    archives->addArchive(archive);
    archives->addArchive(composedArchive);

    ZmpPortalMap writer;
    // Only archives are mapped here; the first three arguments may be null.
    Sent sent(writer.mapToGeodata(nullptr, nullptr, nullptr, archives.get(), registry.get()));
    ZmpPortalMap reader;
    std::unique_ptr<ZdaArchiveSet> back(reader.getArchiveSet(sent.set()));
    ASSERT_NE(back, nullptr);
    // Counts are asserted, not just expected, because the lines after them index into the result.
    ASSERT_EQ(back->numArchives(false), 2);
    auto* read = dynamic_cast<ZdaAvailableArchive*>(back->getArchive(0, false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPersistentID(), 20);
    EXPECT_EQ(read->getName(), "Gavlo-1");
    EXPECT_EQ(read->getDescription(), "Base");
    EXPECT_EQ(read->getNote(), "note");
    EXPECT_FALSE(read->isAccessible());
    EXPECT_TRUE(read->isChangedArchive());
    EXPECT_FALSE(read->isNewArchive());
    ASSERT_NE(read->getStorageCoordinateSystem(), nullptr);
    EXPECT_EQ(read->getStorageCoordinateSystem()->getCoordsys(), 22);
    ASSERT_EQ(read->numPermissions(false), 2);
    EXPECT_EQ(read->getPermission(1, false)->getCode(), "write");
    ASSERT_NE(read->getPermission(1, false)->getAccessMode(), nullptr);
    EXPECT_EQ(read->getPermission(1, false)->getAccessMode()->getMode(), 2);
    ASSERT_EQ(read->numOptionalClientReferenceSystems(false), 1);
    EXPECT_EQ(read->getOptionalClientReferenceSystem(0, false)->getCoordsys(), 23);
    EXPECT_TRUE(read->getOptionalClientReferenceSystem(0, false)->isEditable());
    auto* area = dynamic_cast<ZdaComposedAreaOfInterest*>(read->getAreaOfInterest());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getName(), "Outer");
    ASSERT_EQ(area->numAreaOfInterests(false), 1);
    const ZdiQuery* readQuery = area->getAreaOfInterest(0, false)->getQuery();
    ASSERT_NE(readQuery, nullptr);
    // Vector equality also checks the order in which the extents were added.
    EXPECT_EQ(readQuery->extents(), (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(readQuery->numSpatials(), 1);

    auto* readComposed = dynamic_cast<ZdaComposedArchive*>(back->getArchive(1, false));
    ASSERT_NE(readComposed, nullptr);
    ASSERT_EQ(readComposed->numArchives(false), 1);
    // Compares addresses: the composed archive must link the very object the set holds, not a
    // second one with equal values.
    EXPECT_EQ(readComposed->getArchive(0, false), read);
}

// The task is the root: area, connection, archive, profile, user and reference system are
// reachable from it alone, and the reader must sort them into the right sets.
TEST_F(RoundTripTest, SingleTaskComesBackWithWhatItNeeds)
{
    // Has the same mode number, 2, as the archive's permission below but another ID, 60 against
    // 61. The count of two modes at the end therefore shows that equal numbers are not merged.
    auto* mode = withIdRoundTripTest(new ZdaAccessMode(), 60);
    mode->setMode(2);
    auto* archive = withIdRoundTripTest(new ZdaAvailableArchive(), 20);
    archive->setName("Gavlo-1");
    archive->addPermission(permission(50, "write", 61, 2));
    auto* query = new ZdiQuery();
    query->addExtent(5);
    // The names are given out of order on purpose; the filter is built in name order, so they are
    // expected back as "Bygning", "Veg". A temporary visitor is enough, since the result is stored
    // in the query.
    ZmpGeodataPortalVisitor().setFeatureTypeFilter({{"Veg", true}, {"Bygning", true}}, query);
    auto* connection = withIdRoundTripTest(new ZdpAccessModeConnection(), 70);
    connection->setAccessMode(mode);
    connection->addArchive(archive);
    connection->setQuery(query);
    auto* area = withIdRoundTripTest(new ZdpTaskAreaOfInterest(), 71);
    // The non-ASCII letter makes a change of encoding on the way visible.
    area->setName("Område");
    area->addArchive(connection);
    auto* profile = withIdRoundTripTest(new ZdpCommonProfile(), 72);
    profile->setName("Standard");
    auto* user = withIdRoundTripTest(new ZdpSingleUser(), 73);
    user->setName("ola");
    user->setEmail("ola@example.invalid");
    user->setUserID(7);
    auto* system = withIdRoundTripTest(new ZdaOptionalClientReferenceSystem(), 74);
    system->setCoordsys(25);
    auto task = std::unique_ptr<ZdpSingleTask>(withIdRoundTripTest(new ZdpSingleTask(), 75));
    task->setName("Kartlegging");
    task->setDescription("2026");
    task->setDefaultAreaOfInterest(area);
    task->addProfile(profile);
    task->addUser(user);
    task->addOptionalClientReferenceSystem(system);

    ZmpPortalMap writer;
    Sent sent(writer.mapToGeodata(task.get(), registry.get()));
    ZmpPortalMap reader;
    // These four are filled in by getSingleTask and start as null.
    ZdaArchiveSet* archives = nullptr;
    ZdpUserSet* users = nullptr;
    ZdaAccessModeSet* modes = nullptr;
    ZdpOutlineMapSet* maps = nullptr;
    std::unique_ptr<ZdpSingleTask> back(reader.getSingleTask(sent.set(), archives, users, modes, maps));
    // The caller owns the returned sets. The wrapping has to follow the call, because the owners
    // copy the pointer values as they are at that moment.
    std::unique_ptr<ZdaArchiveSet> ownArchives(archives);
    std::unique_ptr<ZdpUserSet> ownUsers(users);
    std::unique_ptr<ZdaAccessModeSet> ownModes(modes);
    std::unique_ptr<ZdpOutlineMapSet> ownMaps(maps);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPersistentID(), 75);
    EXPECT_EQ(back->getName(), "Kartlegging");
    EXPECT_EQ(back->getDescription(), "2026");
    // Its reference system comes after it in the set: that late link leaves it changed.
    EXPECT_TRUE(back->isChanged());
    ASSERT_EQ(back->numUsers(false), 1);
    auto* readUser = dynamic_cast<ZdpSingleUser*>(back->getUser(0, false));
    ASSERT_NE(readUser, nullptr);
    EXPECT_EQ(readUser->getEmail(), "ola@example.invalid");
    EXPECT_EQ(readUser->getUserID(), 7u);
    // The task's user must also appear in the separate user set, and just once.
    EXPECT_EQ(users->numUsers(false), 1);
    ASSERT_EQ(back->numProfiles(false), 1);
    EXPECT_EQ(back->getProfile(0, false)->getName(), "Standard");
    ASSERT_EQ(back->numOptionalClientReferenceSystems(false), 1);
    EXPECT_EQ(back->getOptionalClientReferenceSystem(0, false)->getCoordsys(), 25);

    const ZdpTaskAreaOfInterest* readArea = back->getDefaultAreaOfInterest();
    ASSERT_NE(readArea, nullptr);
    EXPECT_EQ(readArea->getName(), "Område");
    ASSERT_EQ(readArea->numArchives(false), 1);
    const ZdpAccessModeConnection* readConnection = readArea->getArchive(0, false);
    ASSERT_NE(readConnection->getAccessMode(), nullptr);
    EXPECT_EQ(readConnection->getAccessMode()->getMode(), 2);
    EXPECT_EQ(modes->numAccessModes(false), 2);   // the connection's and the permission's
    ASSERT_EQ(readConnection->numArchives(false), 1);
    EXPECT_EQ(readConnection->getArchive(0, false)->getName(), "Gavlo-1");
    EXPECT_EQ(archives->numArchives(false), 1);
    ASSERT_NE(readConnection->getQuery(), nullptr);
    EXPECT_EQ(readConnection->getQuery()->extents(), std::vector<std::uint32_t>{5});
    EXPECT_EQ(filterNames(readConnection->getQuery()), (std::vector<std::string>{"Bygning", "Veg"}));
}

// Checks two kinds of structure in one geodata set: tasks nested in a composed task, and users
// that are both listed on their own and linked by a group.
TEST_F(RoundTripTest, TaskSetKeepsItsTreeAndUsersTheirGroups)
{
    auto tasks = std::make_unique<ZdpTaskSet>();
    auto* composed = withIdRoundTripTest(new ZdpComposedTask(), 1);
    composed->setName("Alle");
    // Tasks 2 and 3 are added to the composed task only, not to the set.
    composed->addTask(withIdRoundTripTest(new ZdpSingleTask(), 2));
    composed->addTask(withIdRoundTripTest(new ZdpSingleTask(), 3));
    tasks->addTask(composed);
    tasks->addTask(withIdRoundTripTest(new ZdpSingleTask(), 4));

    auto users = std::make_unique<ZdpUserSet>();
    auto* ola = withIdRoundTripTest(new ZdpSingleUser(), 10);
    ola->setName("ola");
    ola->setPassword("hemmelig");
    auto* kari = withIdRoundTripTest(new ZdpSingleUser(), 11);
    kari->setName("kari");
    auto* group = withIdRoundTripTest(new ZdpUserGroup(), 12);
    group->setName("lag");
    group->addSingleUser(ola);
    group->addSingleUser(kari);
    // The group goes in before its members, so it is expected at index 0, with ola at 1 and kari
    // at 2.
    users->addUser(group);
    users->addUser(ola);
    users->addUser(kari);

    ZmpPortalMap writer;
    Sent sent(writer.mapToGeodata(tasks.get(), users.get(), nullptr, nullptr, registry.get()));
    ZmpPortalMap reader;
    std::unique_ptr<ZdpTaskSet> backTasks(reader.getTaskSet(sent.set()));
    // Four tasks were written, but only 1 and 4 stand at the top. A count of four would mean that
    // the nested ones had leaked out of their parent.
    ASSERT_EQ(backTasks->numTasks(false), 2);
    auto* readComposed = dynamic_cast<ZdpComposedTask*>(backTasks->getTask(0, false));
    ASSERT_NE(readComposed, nullptr);
    EXPECT_EQ(readComposed->getName(), "Alle");
    ASSERT_EQ(readComposed->numTasks(false), 2);
    EXPECT_EQ(readComposed->getTask(0, false)->getPersistentID(), 2);
    EXPECT_EQ(readComposed->getTask(1, false)->getPersistentID(), 3);
    EXPECT_EQ(backTasks->getTask(1, false)->getPersistentID(), 4);

    // The same reader goes over the same set again, now for users, so the task reading must not
    // have used anything up.
    std::unique_ptr<ZdpUserSet> backUsers(reader.getUserSet(sent.set()));
    ASSERT_EQ(backUsers->numUsers(false), 3);
    auto* readGroup = dynamic_cast<ZdpUserGroup*>(backUsers->getUser(0, false));
    ASSERT_NE(readGroup, nullptr);
    ASSERT_EQ(readGroup->numSingleUsers(false), 2);
    EXPECT_EQ(readGroup->getSingleUser(0, false)->getName(), "ola");
    // The group must point at the listed user itself, so that a change made through one is seen
    // through the other.
    EXPECT_EQ(readGroup->getSingleUser(0, false), backUsers->getUser(1, false));
    EXPECT_EQ(static_cast<ZdpSingleUser*>(backUsers->getUser(1, false))->getPassword(), "hemmelig");
}

// Fixes the difference between no set and an empty one: a null set gives null, while an empty set
// gives an archive set with nothing in it. Readers of a single object have nothing to return from
// an empty set and give null.
TEST_F(RoundTripTest, ReadersOfEmptyAndNullSets)
{
    ZmpPortalMap reader;
    EXPECT_EQ(reader.getArchiveSet(nullptr), nullptr);
    EXPECT_EQ(reader.getTaskSet(nullptr), nullptr);
    ZdiGeodataSet empty;
    std::unique_ptr<ZdaArchiveSet> archives(reader.getArchiveSet(&empty));
    ASSERT_NE(archives, nullptr);
    EXPECT_EQ(archives->numArchives(true), 0);
    EXPECT_EQ(reader.getSingleUser(&empty), nullptr);
    EXPECT_EQ(reader.getPrivateArchive(&empty), nullptr);
}
