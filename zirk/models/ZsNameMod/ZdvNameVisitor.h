#pragma once
// The visitor interface of the name model: one visit operation per class, in the order
// of ZsNameClasses.h. accept calls the operation of its own class only.
#include "ZsNameClasses.h"
#include "ZsNameMod_export.h"

class ZSNAMEMOD_EXPORT ZdvNameVisitor {
public:
    ZdvNameVisitor() = default;
    ZdvNameVisitor(const ZdvNameVisitor&) = default;
    ZdvNameVisitor& operator=(const ZdvNameVisitor&) = default;
    virtual ~ZdvNameVisitor();

#define ZDC_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDC_NAME_CLASSES(ZDC_VISIT_OPERATION)
#undef ZDC_VISIT_OPERATION
};
