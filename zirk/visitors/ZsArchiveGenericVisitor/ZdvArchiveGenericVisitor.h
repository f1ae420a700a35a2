#pragma once
// ZdvArchiveGenericVisitor: a complete, ordered walk of the archive model (archives,
// portals, access codes and modes, areas of interest, servers and the two managers). For
// every class level of every object it meets it calls an entry and an exit hook, and
// after the children of each level a compositions-exit hook (all empty and virtual).
// Archive objects that are only referred to (the single archives of a composed archive,
// the access mode of an access code) are queued and walked by writeRemainingObjects,
// first queued first.
//
// includeDeleted is handed to every list of the model the walk reads: false (the default)
// passes over the entries marked deleted. The query of a single area of interest goes to
// the owned query generic visitor; writeRemainingObjects drains this visitor's queue and
// then the query visitor's (which ends with its geodata visitor's).
//
// A walk: let the root accept the visitor, then call writeRemainingObjects (or, in a
// derived visitor, clear visitedObjects and set topObject to the root first: its visit
// then ends with the drain). An object met again while its own visit is under way is not
// walked a second time.
#include <set>
#include <vector>

#include "ZdvArchiveVisitor.h"
#include "ZsArchiveGenericVisitor_export.h"
#include "ZsVisitQueue.h"

class ZdvQueryGenericVisitor;

// A deferred visit: holds an archive object, not owned, and lets it accept a visitor later.
class ZSARCHIVEGENERICVISITOR_EXPORT ArchiveGenericAbstractMethod {
public:
    ArchiveGenericAbstractMethod() = default;
    ArchiveGenericAbstractMethod(const ArchiveGenericAbstractMethod&) = default;
    ArchiveGenericAbstractMethod& operator=(const ArchiveGenericAbstractMethod&) = default;
    virtual ~ArchiveGenericAbstractMethod();
    virtual void accept(ZdvArchiveVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the archive model (complete where the template is used).
template <class T>
class ArchiveGenericAcceptMethod : public ArchiveGenericAbstractMethod {
public:
    explicit ArchiveGenericAcceptMethod(T* object) : object(object) {}

    void accept(ZdvArchiveVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};

class ZSARCHIVEGENERICVISITOR_EXPORT ZdvArchiveGenericVisitor : public ZdvArchiveVisitor {
public:
    ZdvArchiveGenericVisitor();
    // Copies includeDeleted, topObject and visitedObjects; the copy starts with no
    // deferred visits and no query visitor of its own.
    ZdvArchiveGenericVisitor(const ZdvArchiveGenericVisitor& other);
    ZdvArchiveGenericVisitor& operator=(const ZdvArchiveGenericVisitor& other);
    // Deletes the query visitor, then the deferred visits still queued, unrun.
    ~ZdvArchiveGenericVisitor() override;

#define ZDV_ARCHIVE_GENERIC_VISIT(Class) void visit_##Class(Class* object) override;
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_GENERIC_VISIT)
#undef ZDV_ARCHIVE_GENERIC_VISIT

    // Takes the visitor over; one given before deletes the one held.
    void setQueryVisitor(ZdvQueryGenericVisitor* visitor);
    // Appends a deferred visit and takes it over; duplicates are not looked for.
    void addNotWrittenObject(ArchiveGenericAbstractMethod* method);
    // Runs this visitor's deferred visits, oldest first, until none is left, then those
    // of the query visitor (made first when there is none).
    void writeRemainingObjects();

protected:
    virtual void entry() {}
    virtual void exit() {}

#define ZDV_ARCHIVE_GENERIC_HOOKS(Class)                      \
    virtual void action_##Class##_entry(Class*) {}            \
    virtual void action_##Class##_exit(Class*) {}             \
    virtual void action_##Class##_compositions_exit(Class*) {}
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_GENERIC_HOOKS)
#undef ZDV_ARCHIVE_GENERIC_HOOKS

    // Whether the walk sees the list entries marked deleted.
    bool includeDeleted = false;
    // The object with which the walk started; its visit ends with the deferred visits.
    void* topObject = nullptr;
    // Every object whose visit by this visitor has begun.
    std::set<const void*> visitedObjects;

private:
    int numNotWrittenObjects() const;
    void removeNotWrittenObject(const void* object);
    ZdvQueryGenericVisitor* query();

    template <class C>
    void visitOne(C* object);

#define ZDV_ARCHIVE_GENERIC_LEVEL(Class) \
    void runAction(Class* object);       \
    void compositions(Class* object);
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_GENERIC_LEVEL)
#undef ZDV_ARCHIVE_GENERIC_LEVEL

    ZsVisitQueue<ArchiveGenericAbstractMethod> notWrittenObjects;
    ZdvQueryGenericVisitor* queryVisitor = nullptr;
    std::vector<const void*> active_;
};
