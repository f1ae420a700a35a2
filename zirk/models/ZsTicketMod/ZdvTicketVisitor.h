#pragma once
// The visitor interface of the ticket model: one visit operation per class, in the
// order of ZsTicketClasses.h. accept calls the operation of its own class only.
#include "ZsTicketClasses.h"
#include "ZsTicketMod_export.h"

class ZSTICKETMOD_EXPORT ZdvTicketVisitor {
public:
    ZdvTicketVisitor() = default;
    ZdvTicketVisitor(const ZdvTicketVisitor&) = default;
    ZdvTicketVisitor(ZdvTicketVisitor&&) = default;
    ZdvTicketVisitor& operator=(const ZdvTicketVisitor&) = default;
    ZdvTicketVisitor& operator=(ZdvTicketVisitor&&) = default;
    virtual ~ZdvTicketVisitor();

#define ZDA_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDA_TICKET_CLASSES(ZDA_VISIT_OPERATION)
#undef ZDA_VISIT_OPERATION
};
