#pragma once
// ZdaTicketSet: an ordered, owned list of tickets.
#include <cstdint>

#include "ZdaTicket.h"

class ZSTICKETMOD_EXPORT ZdaTicketSet : public ZdaTicketBase {
    ZS_MODEL_CLASS(ZdaTicketSet, 0x39E1BA3202F7, "TicketSet")

public:
    using Tickets = ZsList<ZdaTicket, ZsOwned>;

    ZdaTicketSet();
    ZdaTicketSet(const ZdaTicketSet& other);
    ~ZdaTicketSet() override;
    // Clones of the source's tickets, in order.
    ZdaTicketSet& operator=(const ZdaTicketSet& other);

    using ZdaTicketBase::equal;
    // The tickets by the matching rule, each compared by its ZdaTicket level (class code,
    // user name, language and levels; credentials are not compared).
    bool equal(const ZdaTicketSet& other) const;

    // The owned-list family. The list comes into being with the first addTicket or
    // setTicket, even a refused one; before that removeTicket and clearTickets do
    // nothing at any index.
    int addTicket(ZdaTicket* ticket);
    int setTicket(std::uint32_t index, ZdaTicket* ticket);
    ZdaTicket* getTicket(std::uint32_t index) const;
    int numTickets() const;
    void removeTicket(std::uint32_t index);
    void clearTickets();

private:
    Tickets tickets_;
    bool listExists_ = false;
};
