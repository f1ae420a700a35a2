#pragma once
// The visitor interface of the action model: one visit operation per class of the list
// in ZsActionClasses.h, in its order. accept of every class calls the operation of its
// own class (a lock that of a feature action, an archive-log action that of an action)
// and never visits children.
#include "ZsActionClasses.h"
#include "ZsActionMod_export.h"

class ZSACTIONMOD_EXPORT ZdvActionVisitor {
public:
    ZdvActionVisitor() = default;
    ZdvActionVisitor(const ZdvActionVisitor&) = default;
    ZdvActionVisitor& operator=(const ZdvActionVisitor&) = default;
    virtual ~ZdvActionVisitor();

#define ZDI_ACTION_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDI_ACTION_CLASSES(ZDI_ACTION_VISIT_OPERATION)
#undef ZDI_ACTION_VISIT_OPERATION
};
