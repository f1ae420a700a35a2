#pragma once
// ZdvPortalGenericVisitor: a complete, ordered walk of the portal model (users, tasks,
// profiles, task areas of interest, access-mode connections, outline maps, archive sets
// and the four managers). For every class level of every object it meets it calls an
// entry and an exit hook, and after the children of each level a compositions-exit hook
// (all empty and virtual). Portal objects that are only referred to (the users and the
// outline map of a task, a profile's outline map and user) are queued and walked by
// writeRemainingObjects, first queued first.
//
// includeDeleted is handed to every list of the model the walk reads: false (the default)
// passes over the entries marked deleted. Three owned sub-visitors, independent of each
// other, take what is not portal: archive objects go to the archive visitor (held ones at
// once, referred ones queued), the query of an access-mode connection to the query
// visitor, the geodata set of an outline map is queued on the geodata visitor.
// writeRemainingObjects drains this visitor's queue, then the geodata, archive and query
// visitors' in that order.
//
// A walk: let the root accept the visitor, then call writeRemainingObjects (or, in a
// derived visitor, clear visitedObjects and set topObject to the root first: its visit
// then ends with the drain). An object met again while its own visit is under way is not
// walked a second time.
#include <set>
#include <vector>

#include "ZdvPortalVisitor.h"
#include "ZsPortalGenericVisitor_export.h"
#include "ZsVisitQueue.h"

class ZdvArchiveGenericVisitor;
class ZdvGeodataGenericVisitor;
class ZdvQueryGenericVisitor;

// A deferred visit: holds a portal object, not owned, and lets it accept a visitor later.
class ZSPORTALGENERICVISITOR_EXPORT PortalGenericAbstractMethod {
public:
    PortalGenericAbstractMethod() = default;
    PortalGenericAbstractMethod(const PortalGenericAbstractMethod&) = default;
    PortalGenericAbstractMethod& operator=(const PortalGenericAbstractMethod&) = default;
    virtual ~PortalGenericAbstractMethod();
    virtual void accept(ZdvPortalVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the portal model (complete where the template is used).
template <class T>
class PortalGenericAcceptMethod : public PortalGenericAbstractMethod {
public:
    explicit PortalGenericAcceptMethod(T* object) : object(object) {}

    void accept(ZdvPortalVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};

class ZSPORTALGENERICVISITOR_EXPORT ZdvPortalGenericVisitor : public ZdvPortalVisitor {
public:
    ZdvPortalGenericVisitor();
    // Copies includeDeleted, topObject and visitedObjects; the copy starts with no
    // deferred visits and no sub-visitors of its own.
    ZdvPortalGenericVisitor(const ZdvPortalGenericVisitor& other);
    ZdvPortalGenericVisitor& operator=(const ZdvPortalGenericVisitor& other);
    // Deletes the archive, query and geodata visitors, then the deferred visits still
    // queued, unrun.
    ~ZdvPortalGenericVisitor() override;

#define ZDV_PORTAL_GENERIC_VISIT(Class) void visit_##Class(Class* object) override;
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_GENERIC_VISIT)
#undef ZDV_PORTAL_GENERIC_VISIT

    // Each takes the visitor over; one given before deletes the one held.
    void setArchiveVisitor(ZdvArchiveGenericVisitor* visitor);
    void setQueryVisitor(ZdvQueryGenericVisitor* visitor);
    void setGeodataVisitor(ZdvGeodataGenericVisitor* visitor);
    // Appends a deferred visit and takes it over; duplicates are not looked for.
    void addNotWrittenObject(PortalGenericAbstractMethod* method);
    // Runs this visitor's deferred visits, oldest first, until none is left, then those
    // of the geodata, archive and query visitors (each made first when there is none).
    void writeRemainingObjects();

protected:
    virtual void entry() {}
    virtual void exit() {}

#define ZDV_PORTAL_GENERIC_HOOKS(Class)                       \
    virtual void action_##Class##_entry(Class*) {}            \
    virtual void action_##Class##_exit(Class*) {}             \
    virtual void action_##Class##_compositions_exit(Class*) {}
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_GENERIC_HOOKS)
#undef ZDV_PORTAL_GENERIC_HOOKS

    // Whether the walk sees the list entries marked deleted.
    bool includeDeleted = false;
    // The object with which the walk started; its visit ends with the deferred visits.
    void* topObject = nullptr;
    // Every object whose visit by this visitor has begun.
    std::set<const void*> visitedObjects;

private:
    int numNotWrittenObjects() const;
    void removeNotWrittenObject(const void* object);
    ZdvArchiveGenericVisitor* archive();
    ZdvQueryGenericVisitor* query();
    ZdvGeodataGenericVisitor* geodata();

    template <class C>
    void visitOne(C* object);

#define ZDV_PORTAL_GENERIC_LEVEL(Class) \
    void runAction(Class* object);      \
    void compositions(Class* object);
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_GENERIC_LEVEL)
#undef ZDV_PORTAL_GENERIC_LEVEL

    ZsVisitQueue<PortalGenericAbstractMethod> notWrittenObjects;
    ZdvArchiveGenericVisitor* archiveVisitor = nullptr;
    ZdvQueryGenericVisitor* queryVisitor = nullptr;
    ZdvGeodataGenericVisitor* geodataVisitor = nullptr;
    std::vector<const void*> active_;
};
