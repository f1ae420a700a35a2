#pragma once
// A queued write of the query XML writer: a query object that received its identifier
// through a reference before its element was written. The writer owns the entry; the
// object is not owned. The writers of other models queue queries on the query writer of
// their file with these.
#include "ZdvQueryVisitor.h"
#include "ZsQueryXMLVisitor_export.h"

class ZSQUERYXMLVISITOR_EXPORT QueryAbstractMethod {
public:
    QueryAbstractMethod() = default;
    QueryAbstractMethod(const QueryAbstractMethod&) = default;
    QueryAbstractMethod& operator=(const QueryAbstractMethod&) = default;
    virtual ~QueryAbstractMethod();
    // Lets the object accept the visitor, which writes its element.
    virtual void acceptVisitor(ZdvQueryVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the query model, complete where the template is used.
template <class T>
class QueryAcceptMethod : public QueryAbstractMethod {
public:
    explicit QueryAcceptMethod(T* object) : object(object) {}

    void acceptVisitor(ZdvQueryVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};
