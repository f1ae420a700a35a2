#pragma once
// The visitor interface of the portal model: one visit operation per class, in the
// order of ZsPortalClasses.h. accept calls the operation of its own class only; walking
// the children is the visitor's work.
#include "ZsPortalClasses.h"
#include "ZsPortalMod_export.h"

class ZSPORTALMOD_EXPORT ZdvPortalVisitor {
public:
    ZdvPortalVisitor() = default;
    ZdvPortalVisitor(const ZdvPortalVisitor&) = default;
    ZdvPortalVisitor& operator=(const ZdvPortalVisitor&) = default;
    virtual ~ZdvPortalVisitor();

#define ZDP_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDP_PORTAL_CLASSES(ZDP_VISIT_OPERATION)
#undef ZDP_VISIT_OPERATION
};
