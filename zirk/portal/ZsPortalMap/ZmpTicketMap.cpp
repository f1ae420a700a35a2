/*
 * Makes access tickets for a task and lets a caller step through them. generateTickets stores the
 * names, then walks the task with a visitor that reads them back and adds tickets for the archives
 * of the connections it meets. The tickets are read by index or through a cursor, which relies on
 * numTickets for its bounds.
 */
#include "ZmpTicketMap.h"

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaTicketSet.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdvPortalGenericVisitor.h"
#include "ZmpDiagnostics.h"

// Walks a task (deleted entries left out) and makes the tickets of every access-mode
// connection it meets.
class ZmpPortalTicketVisitor : public ZdvPortalGenericVisitor {
public:
    explicit ZmpPortalTicketVisitor(ZmpTicketMap* map) : ticketMap(map) {}
    ~ZmpPortalTicketVisitor() override;

    void walk(ZdpSingleTask* task)
    {
        visitedObjects.clear();
        topObject = task;
        entry();
        task->accept(this);
        exit();
    }

protected:
    void action_ZdpAccessModeConnection_exit(ZdpAccessModeConnection* connection) override
    {
        const ZdaAccessMode* mode = connection->getAccessMode();
        if (mode == nullptr)
            return;
        // A connection with three archives, one of them deleted, gives two tickets, all for the
        // connection's one access mode.
        for (int i = 0; i < connection->numArchives(false); ++i) {
            const ZdaArchive* archive = connection->getArchive(static_cast<std::uint32_t>(i), false);
            if (archive == nullptr)
                continue;
            auto ticket = std::make_unique<ZdaServerAccessTicket>();
            ticket->setAccessMode(mode->getMode());
            ticket->setServerid(archive->getName());
            ticket->setUsername(ticketMap->getUserName());
            ticket->setPortalid(ticketMap->getPortalName());
            ticket->setMessageLanguage(ticketMap->getLanguage());
            // The code is empty if the archive has no permission for this mode; the ticket is
            // added all the same.
            ticket->setAccessCode(ticketMap->getAccessCode(archive, mode));
            ticketMap->addTicket(ticket.release());
        }
    }

private:
    ZmpTicketMap* ticketMap;
};

ZmpPortalTicketVisitor::~ZmpPortalTicketVisitor() = default;

ZmpTicketMap::ZmpTicketMap() = default;

ZmpTicketMap::~ZmpTicketMap() = default;

void ZmpTicketMap::generateTickets(ZdpSingleTask* task, const std::string& userName,
                                   const std::string& portalName, const std::string& language)
{
    // Tickets of an earlier call are cleared, so the set holds the tickets of the latest task.
    if (ticketSet)
        ticketSet->clearTickets();
    else
        ticketSet = std::make_unique<ZdaTicketSet>();
    zmp_diagnostics::dumpPortal("generateTickets_Portal.xml", task);
    // Stored before the walk, because the visitor fetches them through the getters for every
    // ticket. A null task still updates them and leaves no tickets.
    this->userName = userName;
    this->portalName = portalName;
    this->language = language;
    if (task == nullptr)
        return;
    ZmpPortalTicketVisitor visitor(this);
    visitor.walk(task);
}

std::int32_t ZmpTicketMap::numTickets() const
{
    return ticketSet ? ticketSet->numTickets() : 0;
}

ZdaServerAccessTicket* ZmpTicketMap::getTicket(std::uint32_t index) const
{
    if (!ticketSet || index >= static_cast<std::uint32_t>(ticketSet->numTickets()))
        return nullptr;
    return dynamic_cast<ZdaServerAccessTicket*>(ticketSet->getTicket(index));
}

ZdaServerAccessTicket* ZmpTicketMap::ticketAtCursor() const
{
    // The cursor may stand outside the list, at -1 or at the count, which gives null and not an
    // error.
    if (cursor < 0 || cursor >= numTickets())
        return nullptr;
    return getTicket(static_cast<std::uint32_t>(cursor));
}

ZdaServerAccessTicket* ZmpTicketMap::first()
{
    cursor = 0;
    return ticketAtCursor();
}

ZdaServerAccessTicket* ZmpTicketMap::last()
{
    // With no tickets this sets the cursor to -1, so the result is null.
    cursor = numTickets() - 1;
    return ticketAtCursor();
}

ZdaServerAccessTicket* ZmpTicketMap::next()
{
    // Moves even past the end. With two tickets, next from index 1 gives 2 and null, and previous
    // then returns to the last ticket; each further next needs one more previous.
    ++cursor;
    return ticketAtCursor();
}

ZdaServerAccessTicket* ZmpTicketMap::previous()
{
    --cursor;
    return ticketAtCursor();
}

void ZmpTicketMap::addTicket(ZdaServerAccessTicket* ticket)
{
    // Allows tickets to be added before generateTickets has made the set.
    if (!ticketSet)
        ticketSet = std::make_unique<ZdaTicketSet>();
    ticketSet->addTicket(ticket);
}

std::string ZmpTicketMap::getAccessCode(const ZdaArchive* archive, const ZdaAccessMode* mode) const
{
    // Permissions are read from available archives; another kind of archive, or a null one, fails
    // the cast and yields an empty code.
    const auto* available = dynamic_cast<const ZdaAvailableArchive*>(archive);
    if (available == nullptr || mode == nullptr)
        return {};
    for (int i = 0; i < available->numPermissions(false); ++i) {
        const ZdaAccessCode* code = available->getPermission(static_cast<std::uint32_t>(i), false);
        // Modes are compared by value, since the permission and the connection may hold different
        // objects for the same mode. The first match wins.
        if (code != nullptr && code->getAccessMode() != nullptr &&
            code->getAccessMode()->getMode() == mode->getMode())
            return code->getCode();
    }
    return {};
}
