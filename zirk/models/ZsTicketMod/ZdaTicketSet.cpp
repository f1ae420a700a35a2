#include "ZdaTicketSet.h"

ZdaTicketSet::ZdaTicketSet() = default;

ZdaTicketSet::ZdaTicketSet(const ZdaTicketSet& other) : ZdaTicketSet()
{
    *this = other;
}

ZdaTicketSet::~ZdaTicketSet() = default;

ZdaTicketSet& ZdaTicketSet::operator=(const ZdaTicketSet& other)
{
    if (this == &other)
        return *this;
    ZdaTicketBase::operator=(other);
    tickets_.assign(other.tickets_);
    // assign adds one clone per source ticket; an add brings the list into being.
    if (tickets_.size() > 0)
        listExists_ = true;
    return *this;
}

bool ZdaTicketSet::equal(const ZdaTicketSet& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaTicketBase::equal(other))
        return false;
    return tickets_.matches(other.tickets_,
                            [](const ZdaTicket& a, const ZdaTicket& b) { return a.equal(b); });
}

int ZdaTicketSet::addTicket(ZdaTicket* ticket)
{
    listExists_ = true;
    return tickets_.add(ticket);
}

int ZdaTicketSet::setTicket(std::uint32_t index, ZdaTicket* ticket)
{
    listExists_ = true;
    return tickets_.set(index, ticket);
}

ZdaTicket* ZdaTicketSet::getTicket(std::uint32_t index) const
{
    return tickets_.get(index);
}

int ZdaTicketSet::numTickets() const
{
    return tickets_.size();
}

void ZdaTicketSet::removeTicket(std::uint32_t index)
{
    if (listExists_)
        tickets_.remove(index);
}

void ZdaTicketSet::clearTickets()
{
    tickets_.clear();
}
