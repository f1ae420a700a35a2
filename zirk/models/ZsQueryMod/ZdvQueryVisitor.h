#pragma once
// The visitor interface of the query model: one visit operation per class of the list in
// ZsQueryClasses.h, in its order. accept of every class calls the operation of its own
// class (or, for the two cached binary data classes, that of their base) and nothing
// else; walking a structure is the visitor's business.
#include "ZsQueryClasses.h"
#include "ZsQueryMod_export.h"

class ZSQUERYMOD_EXPORT ZdvQueryVisitor {
public:
    ZdvQueryVisitor() = default;
    ZdvQueryVisitor(const ZdvQueryVisitor&) = default;
    ZdvQueryVisitor& operator=(const ZdvQueryVisitor&) = default;
    virtual ~ZdvQueryVisitor();

#define ZDI_QUERY_VISIT_OPERATION(Class) virtual void visit_##Class(Class* object) = 0;
    ZDI_QUERY_CLASSES(ZDI_QUERY_VISIT_OPERATION)
#undef ZDI_QUERY_VISIT_OPERATION
};
