#pragma once
// ZdvQueryGenericVisitor: a complete, ordered walk of the query model (requests, results,
// notifications, conflicts, queries and their where clauses). For every class level of
// every object it meets it calls an entry and an exit hook, and after the children of
// each level a compositions-exit hook (all empty and virtual). Query objects that are only
// referred to are queued and walked by writeRemainingObjects, first queued first.
//
// The visitor never walks a geodata object itself: those a query object holds are handed
// at once to the owned geodata generic visitor, those it only refers to (the set of a
// geodata result, the registry of a type-registry result, the rectangle of a spatial-area
// event) are queued on it; writeRemainingObjects drains this visitor's queue and then the
// geodata visitor's.
//
// A walk: let the root accept the visitor, then call writeRemainingObjects (or, in a
// derived visitor, set topObject to the root first: its visit then ends with the drain).
// An object met again while its own visit is under way is not walked a second time.
#include <set>
#include <vector>

#include "ZdvQueryVisitor.h"
#include "ZsQueryGenericVisitor_export.h"
#include "ZsVisitQueue.h"

class ZdvGeodataGenericVisitor;

// A deferred visit: holds a query object, not owned, and lets it accept a visitor later.
class ZSQUERYGENERICVISITOR_EXPORT QueryGenericAbstractMethod {
public:
    QueryGenericAbstractMethod() = default;
    QueryGenericAbstractMethod(const QueryGenericAbstractMethod&) = default;
    QueryGenericAbstractMethod& operator=(const QueryGenericAbstractMethod&) = default;
    virtual ~QueryGenericAbstractMethod();
    virtual void accept(ZdvQueryVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the query model (complete where the template is used).
template <class T>
class QueryGenericAcceptMethod : public QueryGenericAbstractMethod {
public:
    explicit QueryGenericAcceptMethod(T* object) : object(object) {}

    void accept(ZdvQueryVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};

class ZSQUERYGENERICVISITOR_EXPORT ZdvQueryGenericVisitor : public ZdvQueryVisitor {
public:
    ZdvQueryGenericVisitor();
    // Copies topObject and visitedObjects; the copy starts with no deferred visits and
    // no geodata visitor of its own (it makes one when it needs one).
    ZdvQueryGenericVisitor(const ZdvQueryGenericVisitor& other);
    ZdvQueryGenericVisitor& operator=(const ZdvQueryGenericVisitor& other);
    // Deletes the geodata visitor, then the deferred visits still queued, unrun.
    ~ZdvQueryGenericVisitor() override;

#define ZDV_QUERY_GENERIC_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_QUERY_CLASSES(ZDV_QUERY_GENERIC_VISIT)
#undef ZDV_QUERY_GENERIC_VISIT

    // Takes the visitor over; one given before deletes the one held (null allowed: a new
    // one is made when the walk needs it).
    void setGeodataVisitor(ZdvGeodataGenericVisitor* visitor);
    // Appends a deferred visit and takes it over; duplicates are not looked for.
    void addNotWrittenObject(QueryGenericAbstractMethod* method);
    // Runs this visitor's deferred visits, oldest first, until none is left, then those
    // of the geodata visitor (made first when there is none).
    void writeRemainingObjects();

protected:
    virtual void entry() {}
    virtual void exit() {}

#define ZDV_QUERY_GENERIC_HOOKS(Class)                        \
    virtual void action_##Class##_entry(Class*) {}            \
    virtual void action_##Class##_exit(Class*) {}             \
    virtual void action_##Class##_compositions_exit(Class*) {}
    ZDI_QUERY_CLASSES(ZDV_QUERY_GENERIC_HOOKS)
#undef ZDV_QUERY_GENERIC_HOOKS

    // The object with which the walk started; its visit ends with the deferred visits.
    void* topObject = nullptr;
    // Every object whose visit by this visitor has begun.
    std::set<const void*> visitedObjects;

private:
    int numNotWrittenObjects() const;
    void removeNotWrittenObject(const void* object);
    ZdvGeodataGenericVisitor* geodata();

    template <class C>
    void visitOne(C* object);

#define ZDV_QUERY_GENERIC_LEVEL(Class) \
    void runAction(Class* object);     \
    void compositions(Class* object);
    ZDI_QUERY_CLASSES(ZDV_QUERY_GENERIC_LEVEL)
#undef ZDV_QUERY_GENERIC_LEVEL

    ZsVisitQueue<QueryGenericAbstractMethod> notWrittenObjects;
    ZdvGeodataGenericVisitor* geodataVisitor = nullptr;
    std::vector<const void*> active_;
};
