#pragma once
// The class list of ZsTicketMod in the order of the visit operations of
// ZdvTicketVisitor. ZDA_TICKET_CLASSES(X) applies X to each class name; the visitor
// interface and the forward declarations are made from it.

#define ZDA_TICKET_CLASSES(X) \
    X(ZdaPortalAccessTicket) \
    X(ZdaServerAccessTicket) \
    X(ZdaManagerTicket) \
    X(ZdaTicketBase) \
    X(ZdaTicket) \
    X(ZdaTicketSet)

#define ZDA_DECLARE_CLASS(Class) class Class;
ZDA_TICKET_CLASSES(ZDA_DECLARE_CLASS)
#undef ZDA_DECLARE_CLASS
