#pragma once
// ZmpTicketMap: the server access tickets that a portal task grants: one per archive of
// each access-mode connection of the task, with the user, portal, language, access mode
// and the archive's access code for that mode. Keeps the tickets and a cursor over them.
#include <cstdint>
#include <memory>
#include <string>

#include "ZsPortalMap_export.h"

class ZdaAccessMode;
class ZdaArchive;
class ZdaServerAccessTicket;
class ZdaTicketSet;
class ZdpSingleTask;

class ZSPORTALMAP_EXPORT ZmpTicketMap {
public:
    ZmpTicketMap();
    ZmpTicketMap(const ZmpTicketMap&) = delete;
    ZmpTicketMap& operator=(const ZmpTicketMap&) = delete;
    ~ZmpTicketMap();

    // Replaces the tickets with those of the task (none without a task). The cursor
    // keeps its value.
    void generateTickets(ZdpSingleTask* task, const std::string& userName,
                         const std::string& portalName, const std::string& language);

    std::int32_t numTickets() const;
    ZdaServerAccessTicket* getTicket(std::uint32_t index) const;
    ZdaServerAccessTicket* first();
    ZdaServerAccessTicket* last();
    ZdaServerAccessTicket* next();
    ZdaServerAccessTicket* previous();

protected:
    friend class ZmpPortalTicketVisitor;

    void addTicket(ZdaServerAccessTicket* ticket);
    std::string getUserName() const { return userName; }
    std::string getPortalName() const { return portalName; }
    std::string getLanguage() const { return language; }
    // The code of the archive's first permission for the mode's value; empty for none.
    std::string getAccessCode(const ZdaArchive* archive, const ZdaAccessMode* mode) const;

private:
    ZdaServerAccessTicket* ticketAtCursor() const;

    std::unique_ptr<ZdaTicketSet> ticketSet;
    std::string userName;
    std::string portalName;
    std::string language;
    std::int32_t cursor = 0;
};
