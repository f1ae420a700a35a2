/*
 * Walks a graph of archive objects depth first and calls hooks for each class level on the way.
 * Each visit function hands its object to visitOne, which marks it visited, runs the entry and
 * exit hooks through runAction and then goes down into the children through compositions. The
 * table at the end generates both functions per class. Direct children are visited on the spot,
 * while mere references wait in a queue that is worked off when the top object's visit ends or
 * writeRemainingObjects is called. Queries are passed on to a separate query visitor.
 */
#include "ZdvArchiveGenericVisitor.h"

#include <algorithm>
#include <cstdint>

#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiQuery.h"
#include "ZdvQueryGenericVisitor.h"
#include "ZsaManagers.h"

ArchiveGenericAbstractMethod::~ArchiveGenericAbstractMethod() = default;

ZdvArchiveGenericVisitor::ZdvArchiveGenericVisitor() = default;

// The queue and the query visitor stay out of the copy because each has one owner: two visitors
// holding the same pointers would delete them twice. active_ starts empty as well, even when the
// source is copied in the middle of a walk.
ZdvArchiveGenericVisitor::ZdvArchiveGenericVisitor(const ZdvArchiveGenericVisitor& other)
    : ZdvArchiveVisitor(other), includeDeleted(other.includeDeleted), topObject(other.topObject),
      visitedObjects(other.visitedObjects)
{
}

// Replaces the settings and the visited set only. Visits already queued here and the query visitor
// held here stay, so a target used before still has its old queue to drain.
ZdvArchiveGenericVisitor& ZdvArchiveGenericVisitor::operator=(const ZdvArchiveGenericVisitor& other)
{
    if (this != &other) {
        includeDeleted = other.includeDeleted;
        topObject = other.topObject;
        visitedObjects = other.visitedObjects;
    }
    return *this;
}

// Has to be defined where ZdvQueryGenericVisitor is a complete type; the header only
// forward-declares it, which is not enough for a delete that must run its destructor.
ZdvArchiveGenericVisitor::~ZdvArchiveGenericVisitor()
{
    delete queryVisitor;
}

void ZdvArchiveGenericVisitor::setQueryVisitor(ZdvQueryGenericVisitor* visitor)
{
    // Without this check, passing the visitor already held would delete it and then store the
    // dangling pointer. Passing null drops the held visitor, and query() makes a fresh one at the
    // next need.
    if (visitor == queryVisitor)
        return;
    delete queryVisitor;
    queryVisitor = visitor;
}

ZdvQueryGenericVisitor* ZdvArchiveGenericVisitor::query()
{
    if (queryVisitor == nullptr)
        queryVisitor = new ZdvQueryGenericVisitor();
    return queryVisitor;
}

void ZdvArchiveGenericVisitor::addNotWrittenObject(ArchiveGenericAbstractMethod* method)
{
    if (method != nullptr)
        notWrittenObjects.push(method);
}

int ZdvArchiveGenericVisitor::numNotWrittenObjects() const
{
    return notWrittenObjects.size();
}

void ZdvArchiveGenericVisitor::removeNotWrittenObject(const void* object)
{
    notWrittenObjects.removeFirst(object);
}

void ZdvArchiveGenericVisitor::writeRemainingObjects()
{
    // The visit of each object removes (and deletes) its entry first.
    notWrittenObjects.drain([this](ArchiveGenericAbstractMethod* method) { method->accept(this); });
    // Must come after the own queue: objects drained above may hand over more queries, and
    // whatever those leave queued in the query visitor is picked up by this later call.
    query()->writeRemainingObjects();
}

// The static type C picks the runAction and compositions overloads, which are not virtual. For a
// ZdaPortal the entry hooks run for ZdaPortal, ZdaArchivePersistent and ZdaArchiveBase, the exit
// hooks in reverse, and then the compositions from ZdaArchiveBase back up to ZdaPortal.
template <class C>
void ZdvArchiveGenericVisitor::visitOne(C* object)
{
    const void* key = object;
    // Comes before the check for a visit under way, so an object met again inside its own visit
    // still leaves the queue. The insert precedes the children for a like reason: a reference back
    // to this object is then not queued.
    removeNotWrittenObject(key);
    visitedObjects.insert(key);
    // Only a visit still under way stops the walk. A finished one does not, so a child reached
    // directly from two parents is walked twice; visitedObjects matters just for queueing.
    if (std::find(active_.begin(), active_.end(), key) != active_.end())
        return;
    active_.push_back(key);
    runAction(object);
    compositions(object);
    active_.pop_back();
    // The object is off active_ by now, so the drain runs after its visit has fully ended. A null
    // topObject, the default, leaves the drain to the caller.
    if (key == topObject)
        writeRemainingObjects();
}

#define ZDV_ARCHIVE_GENERIC_VISIT(Class)                          \
    void ZdvArchiveGenericVisitor::visit_##Class(Class* object)   \
    {                                                             \
        visitOne(object);                                         \
    }
ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_GENERIC_VISIT)
#undef ZDV_ARCHIVE_GENERIC_VISIT

// The traversal table: per class, the level below and its own children in their order.
// Every list is read with includeDeleted.
//   CHILD(x)        an archive object, visited at once when not null
//   LIST(n, get)    each element visited at once
//   REF(T, x)       an archive object, queued unless visited
//   REFS(T, n, get) each element queued unless visited
//   QCHILD(x)       a query, handed at once to the query visitor (made first when none)

#define CHILD(x)                               \
    if (auto* child = (x))                     \
        child->accept(this);
#define LIST(n, get)                                                          \
    for (int i = 0, count = object->n(includeDeleted); i < count; ++i)        \
        CHILD(object->get(static_cast<std::uint32_t>(i), includeDeleted))
#define REF(T, x)                                                                   \
    if (T* target = (x); target != nullptr && visitedObjects.count(target) == 0)    \
        addNotWrittenObject(new ArchiveGenericAcceptMethod<T>(target));
#define REFS(T, n, get)                                                       \
    for (int i = 0, count = object->n(includeDeleted); i < count; ++i) {      \
        REF(T, object->get(static_cast<std::uint32_t>(i), includeDeleted))    \
    }
#define QCHILD(x)                                    \
    {                                                \
        ZdvQueryGenericVisitor* visitor = query();   \
        if (auto* child = (x))                       \
            child->accept(visitor);                  \
    }

#define LEVEL(Class, Below, ...)                                       \
    void ZdvArchiveGenericVisitor::runAction(Class* object)            \
    {                                                                  \
        action_##Class##_entry(object);                                \
        runAction(static_cast<Below*>(object));                        \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvArchiveGenericVisitor::compositions(Class* object)         \
    {                                                                  \
        compositions(static_cast<Below*>(object));                     \
        __VA_ARGS__                                                    \
        action_##Class##_compositions_exit(object);                    \
    }

#define ROOT(Class, ...)                                               \
    void ZdvArchiveGenericVisitor::runAction(Class* object)            \
    {                                                                  \
        action_##Class##_entry(object);                                \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvArchiveGenericVisitor::compositions(Class* object)         \
    {                                                                  \
        __VA_ARGS__                                                    \
        action_##Class##_compositions_exit(object);                    \
    }

LEVEL(ZdaArchive, ZdaArchivePersistent)
LEVEL(ZdaComposedArchive, ZdaArchive, REFS(ZdaSingleArchive, numArchives, getArchive))
LEVEL(ZdaSingleArchive, ZdaArchive,
      CHILD(object->getAreaOfInterest())
      LIST(numOptionalClientReferenceSystems, getOptionalClientReferenceSystem)
      CHILD(object->getStorageCoordinateSystem()))
LEVEL(ZdaPrivateArchive, ZdaSingleArchive,
      LIST(numPortals, getPortal)
      CHILD(object->getTypeCatalog()))
LEVEL(ZdaAvailableArchive, ZdaSingleArchive, LIST(numPermissions, getPermission))
LEVEL(ZdaPortal, ZdaArchivePersistent, LIST(numPermissions, getPermission))
LEVEL(ZdaTypeCatalog, ZdaArchivePersistent)
LEVEL(ZdaStorageCoordinateSystem, ZdaArchiveBase)
LEVEL(ZdaOptionalClientReferenceSystem, ZdaArchivePersistent)
LEVEL(ZdaAreaOfInterest, ZdaArchivePersistent)
LEVEL(ZdaComposedAreaOfInterest, ZdaAreaOfInterest, LIST(numAreaOfInterests, getAreaOfInterest))
LEVEL(ZdaSingleAreaOfInterest, ZdaAreaOfInterest, QCHILD(object->getQuery()))
LEVEL(ZdaAccessCode, ZdaArchivePersistent, REF(ZdaAccessMode, object->getAccessMode()))
LEVEL(ZdaAccessMode, ZdaArchivePersistent)
LEVEL(ZdaAccessModeSet, ZdaArchiveBase, LIST(numAccessModes, getAccessMode))
ROOT(ZsaArchiveManager, CHILD(object->getPrivateArchive()))
ROOT(ZsaAccessModeManager, CHILD(object->getAccessModeSet()))
LEVEL(ZdaServerSet, ZdaArchiveBase, LIST(numServers, getServer))
LEVEL(ZdaServer, ZdaArchiveBase,
      CHILD(object->getPhysicalArchive())
      LIST(numDcfConnections, getDcfConnection))
LEVEL(ZdaPhysicalArchive, ZdaArchivePersistent, LIST(numConnectString, getConnectStringByIndex))
LEVEL(ZdaDcfConnection, ZdaArchiveBase)
LEVEL(ZdaConnectString, ZdaArchivePersistent)
ROOT(ZdaArchiveBase)
LEVEL(ZdaArchivePersistent, ZdaArchiveBase)

#undef LEVEL
#undef ROOT
#undef CHILD
#undef LIST
#undef REF
#undef REFS
#undef QCHILD
