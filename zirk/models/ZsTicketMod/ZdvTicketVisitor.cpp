#include "ZdvTicketVisitor.h"

ZdvTicketVisitor::~ZdvTicketVisitor() = default;
