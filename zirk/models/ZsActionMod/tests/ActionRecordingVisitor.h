#pragma once
// An action visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvActionVisitor.h"

class ActionRecordingVisitor : public ZdvActionVisitor {
public:
    std::vector<std::string> calls;

#define ZDI_ACTION_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDI_ACTION_CLASSES(ZDI_ACTION_RECORD_VISIT)
#undef ZDI_ACTION_RECORD_VISIT
};
