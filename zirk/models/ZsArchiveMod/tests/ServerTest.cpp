// Servers, physical archives, connect strings and connections.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ZdaServer.h"

namespace {

// These tests cover the server side of the model from the connect strings up to the server set.
// Removal marks an entry as deleted and keeps it, so most queries take a flag that says whether
// marked entries count. Containers take ownership of the raw pointers added to them, and copying
// gives the target clones of its own. Lists that do not exist before their first add ignore
// removal and clearing until then.
TEST(PhysicalArchives, UntypedConnectStringsTakeTheirPosition)
{
    ZdaPhysicalArchive archive;
    ZdaConnectString* strings[] = {
        new ZdaConnectString(false, false, "srv"), new ZdaConnectString(false, false, "user"),
        new ZdaConnectString(false, false, "pw"),
        new ZdaConnectString(false, false, _CONNECTSTRING_PORT, "5432")};
    // Positions 0, 1 and 2 give server, user name and password. The last string has a type already
    // and keeps it. All four start unchanged, so the changed flag shows which ones the archive
    // typed. The pointers stay valid because the archive owns the strings and outlives the checks.
    for (ZdaConnectString* s : strings)
        archive.addConnectString(s);
    EXPECT_EQ(strings[0]->getType(), _CONNECTSTRING_SERVER);
    EXPECT_EQ(strings[1]->getType(), _CONNECTSTRING_USER_NAME);
    EXPECT_EQ(strings[2]->getType(), _CONNECTSTRING_PASSWORD);
    EXPECT_TRUE(strings[2]->isChanged());
    EXPECT_EQ(strings[3]->getType(), _CONNECTSTRING_PORT);
    EXPECT_FALSE(strings[3]->isChanged());
}

TEST(PhysicalArchives, RemovalByKind)
{
    ZdaPhysicalArchive archive;
    EXPECT_EQ(archive.getConnectStringByType(_CONNECTSTRING_SERVER, true), nullptr);
    archive.removeConnectString(_CONNECTSTRING_SERVER);
    archive.clearConnectString();
    EXPECT_FALSE(archive.isChanged()) << "nothing happens before the first add";

    // By position, "a" becomes the server, "b" the user name and "c" the password.
    for (const char* value : {"a", "b", "c"})
        archive.addConnectString(new ZdaConnectString(false, false, value));
    // Clearing the flag makes the next check depend on the removal alone.
    archive.setChanged(false);
    archive.removeConnectString(_CONNECTSTRING_SCRIPT);
    EXPECT_TRUE(archive.isChanged()) << "marked even when no entry has the kind";
    EXPECT_EQ(archive.numConnectString(false), 3);

    // This marks "c". It disappears from the queries that skip marked entries, leaving two of
    // three, but can still be read when they are included.
    archive.removeConnectString(_CONNECTSTRING_PASSWORD);
    EXPECT_EQ(archive.getConnectStringByType(_CONNECTSTRING_PASSWORD, false), nullptr);
    ASSERT_NE(archive.getConnectStringByType(_CONNECTSTRING_PASSWORD, true), nullptr);
    EXPECT_EQ(archive.getConnectStringByType(_CONNECTSTRING_PASSWORD, true)->getValue(), "c");
    EXPECT_EQ(archive.numConnectString(false), 2);
    EXPECT_EQ(archive.numConnectString(true), 3);
    EXPECT_EQ(archive.getConnectStringByIndex(1, false)->getValue(), "b");
}

TEST(PhysicalArchives, RemovalByKindStopsAtTheFirstEntryMarkedOrNot)
{
    ZdaPhysicalArchive archive;
    archive.addConnectString(new ZdaConnectString(false, false, _CONNECTSTRING_SCRIPT, "1"));
    archive.addConnectString(new ZdaConnectString(false, false, _CONNECTSTRING_SCRIPT, "2"));
    archive.removeConnectString(_CONNECTSTRING_SCRIPT);
    // The search finds "1" again, although it is already marked, and stops there. Entry "2"
    // therefore stays unmarked however often the removal is repeated.
    archive.removeConnectString(_CONNECTSTRING_SCRIPT);
    EXPECT_EQ(archive.getConnectStringByType(_CONNECTSTRING_SCRIPT, false)->getValue(), "2");
}

TEST(PhysicalArchives, AssignmentGivesUntypedEntriesTheirPositionInTheTarget)
{
    ZdaPhysicalArchive source;
    // The raw push stores the string without giving it a type, so the source still holds an
    // untyped entry when it is assigned.
    source.connect_string_push(new ZdaConnectString(false, false, "untyped"));
    ZdaPhysicalArchive target;
    target.addConnectString(new ZdaConnectString(false, false, "old"));
    // Assignment marks "old" and appends the clone behind it. The clone lands at position 1 and
    // becomes the user name, although it was at position 0 in the source. Skipping marked entries,
    // it is found at index 0.
    target = source;
    ASSERT_EQ(target.numConnectString(true), 2);
    EXPECT_EQ(target.getConnectStringByIndex(0, false)->getType(), _CONNECTSTRING_USER_NAME);
}

TEST(Servers, FlagTexts)
{
    ZdaServer server;
    EXPECT_EQ(server.automaticStartAsString(), "false");
    EXPECT_EQ(server.historyAsString(), "false");
    server.setAutomaticStart(true);
    server.setHistory(true);
    EXPECT_EQ(server.automaticStartAsString(), "true");
    EXPECT_EQ(server.historyAsString(), "true");
}

// Neighbouring strings and levels all have different values, so two swapped constructor arguments
// would show up in a getter.
TEST(Servers, ConstructorTakesTheRoleLast)
{
    const ZdaServer server(false, true, "u", true, true, false, "type", "logical", "mode", "interp",
                           1, "nb", 2, nullptr, "role");
    EXPECT_EQ(server.getRole(), "role");
    EXPECT_EQ(server.getLogicalName(), "logical");
    EXPECT_EQ(server.getType(), "type");
    EXPECT_EQ(server.getAccessMode(), "mode");
    EXPECT_EQ(server.getInterpreterName(), "interp");
    EXPECT_EQ(server.getMonitorMessageLevels(), 1);
    EXPECT_EQ(server.getServerMessageLanguage(), "nb");
    EXPECT_EQ(server.getLogFileMessageLevels(), 2);
    EXPECT_TRUE(server.isDeleted());
    EXPECT_FALSE(server.isChanged());
}

TEST(Servers, RoleAndConnectionsAreNotCompared)
{
    ZdaServer a;
    a.setRole("primary");
    a.addDcfConnection(new ZdaDcfConnection(true, false, "h", 1));
    ZdaServer b;
    b.setRole("backup");
    // The servers differ in role and in number of connections here, and still count as equal.
    EXPECT_TRUE(a.equal(b));
    b.setLogFileMessageLevels(1);
    EXPECT_FALSE(a.equal(b));
    a.setLogFileMessageLevels(1);
    a.setPhysicalArchive(new ZdaPhysicalArchive(true, false, "m"));
    EXPECT_FALSE(a.equal(b)) << "one missing physical archive";
    // The two physical archives are separate objects with the same mapper name, so equality here
    // means that contents are compared, not pointers.
    b.setPhysicalArchive(new ZdaPhysicalArchive(true, false, "m"));
    EXPECT_TRUE(a.equal(b));
}

TEST(Servers, CopyHoldsClones)
{
    auto source = std::make_unique<ZdaServer>();
    source->setPhysicalArchive(new ZdaPhysicalArchive(true, false, "m"));
    source->addDcfConnection(new ZdaDcfConnection(true, false, "host", 7));
    // The connection is marked before the copy is made, to show that marked entries are copied too
    // and keep their mark.
    source->removeDcfConnection(0, true);
    const ZdaServer copy(*source);
    EXPECT_NE(copy.getPhysicalArchive(), source->getPhysicalArchive());
    EXPECT_NE(copy.getDcfConnection(0, true), source->getDcfConnection(0, true));
    // From here on, a child shared with the source would be read after it was freed.
    source.reset();
    EXPECT_EQ(copy.getPhysicalArchive()->getMapperName(), "m");
    ASSERT_EQ(copy.numDcfConnections(true), 1);
    EXPECT_TRUE(copy.getDcfConnection(0, true)->isDeleted()) << "the mark is copied";
    EXPECT_EQ(copy.getDcfConnection(0, true)->getHostName(), "host");
}

TEST(ServerSets, EmptyUntilTheFirstAdd)
{
    ZdaServerSet set;
    EXPECT_EQ(set.numServers(true), 0);
    EXPECT_EQ(set.getServer(0, true), nullptr);
    set.clearServers();
    // Index 0 is out of range, but the list does not exist yet, so nothing is thrown or marked.
    // After the first add, an index past the end throws.
    set.removeServer(0, true);
    EXPECT_FALSE(set.isChanged());
    set.addServer(new ZdaServer);
    set.clearServers();
    EXPECT_EQ(set.numServers(false), 0);
    EXPECT_EQ(set.numServers(true), 1);
    EXPECT_THROW(set.removeServer(1, true), std::out_of_range);
}

} // namespace
