#pragma once
// A visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvTicketVisitor.h"

class RecordingVisitor : public ZdvTicketVisitor {
public:
    std::vector<std::string> calls;

#define ZDA_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDA_TICKET_CLASSES(ZDA_RECORD_VISIT)
#undef ZDA_RECORD_VISIT
};
