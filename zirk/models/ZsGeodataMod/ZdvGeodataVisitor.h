#pragma once
// The visitor interface of the geodata model: one visit operation per class of the
// library, in the order of ZsGeodataClasses.h. accept of every class calls the operation
// of its own class and nothing else; walking a structure is the visitor's business.
#include "ZsGeodataClasses.h"
#include "ZsGeodataMod_export.h"

class ZSGEODATAMOD_EXPORT ZdvGeodataVisitor {
public:
    ZdvGeodataVisitor() = default;
    ZdvGeodataVisitor(const ZdvGeodataVisitor&) = default;
    ZdvGeodataVisitor& operator=(const ZdvGeodataVisitor&) = default;
    virtual ~ZdvGeodataVisitor();

#define ZDI_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDI_GEODATA_CLASSES(ZDI_VISIT_OPERATION)
#undef ZDI_VISIT_OPERATION
};
