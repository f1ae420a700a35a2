#pragma once
// A visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvNameVisitor.h"

class RecordingVisitor : public ZdvNameVisitor {
public:
    std::vector<std::string> calls;

#define ZDC_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDC_NAME_CLASSES(ZDC_RECORD_VISIT)
#undef ZDC_RECORD_VISIT
};
