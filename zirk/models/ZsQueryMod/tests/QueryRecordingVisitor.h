#pragma once
// A query visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvQueryVisitor.h"

class QueryRecordingVisitor : public ZdvQueryVisitor {
public:
    std::vector<std::string> calls;

#define ZDI_QUERY_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDI_QUERY_CLASSES(ZDI_QUERY_RECORD_VISIT)
#undef ZDI_QUERY_RECORD_VISIT
};
