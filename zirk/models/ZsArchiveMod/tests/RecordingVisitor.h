#pragma once
// A visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvArchiveVisitor.h"

class RecordingVisitor : public ZdvArchiveVisitor {
public:
    std::vector<std::string> calls;

#define ZDA_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDA_ARCHIVE_CLASSES(ZDA_RECORD_VISIT)
#undef ZDA_RECORD_VISIT
};
