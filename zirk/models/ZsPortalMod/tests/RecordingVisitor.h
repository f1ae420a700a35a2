#pragma once
// A visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvPortalVisitor.h"

class RecordingVisitor : public ZdvPortalVisitor {
public:
    std::vector<std::string> calls;

#define ZDP_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDP_PORTAL_CLASSES(ZDP_RECORD_VISIT)
#undef ZDP_RECORD_VISIT
};
