#pragma once
// A visitor that records the name of every visit operation called on it.
#include <string>
#include <vector>

#include "ZdvGeodataVisitor.h"

class RecordingVisitor : public ZdvGeodataVisitor {
public:
    std::vector<std::string> calls;

#define ZDI_RECORD_VISIT(Class) \
    void visit_##Class(Class*) override { calls.push_back("visit_" #Class); }
    ZDI_GEODATA_CLASSES(ZDI_RECORD_VISIT)
#undef ZDI_RECORD_VISIT
};
