/*
 * Checks how access tickets are made from a task and walked with a cursor. The helper builds a
 * task with one connection over three archives; generateTickets turns these into tickets, whose
 * server ID is the archive's name and whose access code comes from the permission that fits the
 * connection's mode. Each call to generateTickets replaces the tickets of the call before.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaTicket.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZmpTicketMap.h"

namespace {

// Returns a raw pointer that the caller adds to an archive; the mode object moves into the access
// code.
ZdaAccessCode* permissionTicketMapTest(const char* code, int mode)
{
    auto accessMode = std::make_unique<ZdaAccessMode>();
    accessMode->setMode(mode);
    auto* permission = new ZdaAccessCode();
    permission->setCode(code);
    permission->setAccessMode(std::move(accessMode));
    return permission;
}

// A task whose default area of interest holds one connection of the mode over the archives
// "A", "B" and "C"; archive "B" is deleted when asked.
std::unique_ptr<ZdpSingleTask> task(int mode, bool deleteB)
{
    auto* accessMode = new ZdaAccessMode();
    accessMode->setMode(mode);
    auto* connection = new ZdpAccessModeConnection();
    connection->setAccessMode(accessMode);
    for (const char* name : {"A", "B", "C"}) {
        auto* archive = new ZdaAvailableArchive();
        archive->setName(name);
        // A permission of another mode comes first, so taking the first one instead of the one
        // with the right mode would give "read-only" and fail the test.
        archive->addPermission(permissionTicketMapTest("read-only", 1));
        archive->addPermission(permissionTicketMapTest((std::string("code-") + name).c_str(), mode));
        archive->setDeleted(deleteB && std::string(name) == "B");
        connection->addArchive(archive);
    }
    auto* area = new ZdpTaskAreaOfInterest();
    area->addArchive(connection);
    auto result = std::make_unique<ZdpSingleTask>();
    result->setDefaultAreaOfInterest(area);
    return result;
}

} // namespace

TEST(TicketMapTest, OneTicketPerArchiveOfTheConnection)
{
    auto granted = task(2, false);
    ZmpTicketMap map;
    map.generateTickets(granted.get(), "ola", "portal-1", "nb");
    ASSERT_EQ(map.numTickets(), 3);
    const char* servers[] = {"A", "B", "C"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const ZdaServerAccessTicket* ticket = map.getTicket(i);
        ASSERT_NE(ticket, nullptr);
        EXPECT_EQ(ticket->getAccessMode(), 2);
        EXPECT_EQ(ticket->getServerid(), servers[i]);
        EXPECT_EQ(ticket->getUsername(), "ola");
        EXPECT_EQ(ticket->getPortalid(), "portal-1");
        EXPECT_EQ(ticket->getMessageLanguage(), "nb");
        EXPECT_EQ(ticket->getAccessCode(), std::string("code-") + servers[i]);
    }
    EXPECT_EQ(map.getTicket(3), nullptr);

    // Made anew: another user name reaches every ticket.
    map.generateTickets(granted.get(), "kari", "portal-1", "nb");
    // Still three and not six: the earlier tickets are gone.
    ASSERT_EQ(map.numTickets(), 3);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(map.getTicket(i)->getUsername(), "kari");
}

TEST(TicketMapTest, DeletedArchivesAndUnknownModes)
{
    auto granted = task(2, true);
    ZmpTicketMap map;
    map.generateTickets(granted.get(), "ola", "p", "en");
    // The deleted archive leaves no gap: "C" moves up to index 1.
    ASSERT_EQ(map.numTickets(), 2);
    EXPECT_EQ(map.getTicket(0)->getServerid(), "A");
    EXPECT_EQ(map.getTicket(1)->getServerid(), "C");

    // Archive "A" loses its permissions, so no code fits mode 7 there. Its ticket is still made,
    // with an empty access code, and the other two are not affected.
    auto noCode = task(7, false);
    static_cast<ZdaAvailableArchive*>(
        noCode->getDefaultAreaOfInterest()->getArchive(0, false)->getArchive(0, false))
        ->clearPermissions();
    map.generateTickets(noCode.get(), "ola", "p", "en");
    ASSERT_EQ(map.numTickets(), 3);
    EXPECT_EQ(map.getTicket(0)->getAccessCode(), "");
    EXPECT_EQ(map.getTicket(1)->getAccessCode(), "code-B");

    // A null task is accepted and clears the three tickets left from the call above.
    map.generateTickets(nullptr, "ola", "p", "en");
    EXPECT_EQ(map.numTickets(), 0);
}

// The cursor may rest one step outside either end, where null is returned, and one step back
// brings it to the nearest ticket again.
TEST(TicketMapTest, CursorWalksAndStaysOutsideAtTheEnds)
{
    ZmpTicketMap map;
    EXPECT_EQ(map.numTickets(), 0);
    EXPECT_EQ(map.first(), nullptr);
    EXPECT_EQ(map.last(), nullptr);   // cursor -1
    EXPECT_EQ(map.next(), nullptr);   // cursor 0, no tickets

    auto granted = task(2, false);
    map.generateTickets(granted.get(), "ola", "p", "nb");
    EXPECT_EQ(map.first(), map.getTicket(0));
    EXPECT_EQ(map.next(), map.getTicket(1));
    EXPECT_EQ(map.next(), map.getTicket(2));
    // The cursor goes from 2 to 3, past the end, so the previous() that follows lands on ticket 2
    // and not on 1.
    EXPECT_EQ(map.next(), nullptr);
    EXPECT_EQ(map.previous(), map.getTicket(2));
    EXPECT_EQ(map.last(), map.getTicket(2));
    EXPECT_EQ(map.first(), map.getTicket(0));
    // Likewise at the front: the cursor goes from 0 to -1, and next() returns to ticket 0.
    EXPECT_EQ(map.previous(), nullptr);
    EXPECT_EQ(map.next(), map.getTicket(0));
}
