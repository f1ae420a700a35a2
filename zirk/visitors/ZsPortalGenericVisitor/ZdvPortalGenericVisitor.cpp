/*
 * Walks the portal model depth first. Each visit_ method passes its object to visitOne, which
 * first runs the entry and exit hooks of all its class levels through runAction and then reads its
 * children through compositions, base level first. Children held by an object are walked on the
 * spot, while portal objects it merely refers to go to a queue unless visitedObjects already has
 * them. Archive, query and geodata objects go to three sub-visitors, made on first need if none
 * was set. The queues empty in writeRemainingObjects, which visitOne calls itself once the visit
 * of topObject is over.
 */
#include "ZdvPortalGenericVisitor.h"

#include <algorithm>
#include <cstdint>

#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdvArchiveGenericVisitor.h"
#include "ZdvGeodataGenericVisitor.h"
#include "ZdvQueryGenericVisitor.h"
#include "ZspManagers.h"

PortalGenericAbstractMethod::~PortalGenericAbstractMethod() = default;

ZdvPortalGenericVisitor::ZdvPortalGenericVisitor() = default;

// The sub-visitor pointers are left null on purpose: both destructors would otherwise delete the
// same objects. Because visitedObjects is copied, the copy does not queue references to objects
// the source has already visited.
ZdvPortalGenericVisitor::ZdvPortalGenericVisitor(const ZdvPortalGenericVisitor& other)
    : ZdvPortalVisitor(other), includeDeleted(other.includeDeleted), topObject(other.topObject),
      visitedObjects(other.visitedObjects)
{
}

// The target keeps its own queue, sub-visitors and active_ stack; only the settings and the record
// of visited objects are taken from the other visitor.
ZdvPortalGenericVisitor& ZdvPortalGenericVisitor::operator=(const ZdvPortalGenericVisitor& other)
{
    if (this != &other) {
        includeDeleted = other.includeDeleted;
        topObject = other.topObject;
        visitedObjects = other.visitedObjects;
    }
    return *this;
}

// The sub-visitors are owned through raw pointers, so they are deleted by hand; one that was never
// set or made is null, and deleting null does nothing. The header only forward-declares their
// classes, so the deletes have to stand here, where the types are complete.
ZdvPortalGenericVisitor::~ZdvPortalGenericVisitor()
{
    delete archiveVisitor;
    delete queryVisitor;
    delete geodataVisitor;
}

namespace {

template <class V>
void replace(V*& held, V* given)
{
    // Giving back the visitor already held must change nothing; deleting it first would leave held
    // pointing at a dead object.
    if (given == held)
        return;
    // A null visitor is accepted: the old one goes, held becomes null, and made builds a new one
    // at the next use.
    delete held;
    held = given;
}

// Builds a plain V the first time one is needed and returns the same one from then on, so callers
// never get null.
template <class V>
V* made(V*& held)
{
    if (held == nullptr)
        held = new V();
    return held;
}

} // namespace

// Visits already queued on the old archive visitor are not moved to the new one, so set it before
// the walk starts. The same holds for the query and geodata setters.
void ZdvPortalGenericVisitor::setArchiveVisitor(ZdvArchiveGenericVisitor* visitor)
{
    replace(archiveVisitor, visitor);
}

void ZdvPortalGenericVisitor::setQueryVisitor(ZdvQueryGenericVisitor* visitor)
{
    replace(queryVisitor, visitor);
}

void ZdvPortalGenericVisitor::setGeodataVisitor(ZdvGeodataGenericVisitor* visitor)
{
    replace(geodataVisitor, visitor);
}

ZdvArchiveGenericVisitor* ZdvPortalGenericVisitor::archive()
{
    return made(archiveVisitor);
}

ZdvQueryGenericVisitor* ZdvPortalGenericVisitor::query()
{
    return made(queryVisitor);
}

ZdvGeodataGenericVisitor* ZdvPortalGenericVisitor::geodata()
{
    return made(geodataVisitor);
}

void ZdvPortalGenericVisitor::addNotWrittenObject(PortalGenericAbstractMethod* method)
{
    // Null is dropped here, so the drain can call accept on each entry without a check.
    if (method != nullptr)
        notWrittenObjects.push(method);
}

int ZdvPortalGenericVisitor::numNotWrittenObjects() const
{
    return notWrittenObjects.size();
}

// visitOne calls this for every object it is given, queued or not, so finding no entry is an
// ordinary case.
void ZdvPortalGenericVisitor::removeNotWrittenObject(const void* object)
{
    notWrittenObjects.removeFirst(object);
}

void ZdvPortalGenericVisitor::writeRemainingObjects()
{
    // The visit of each object removes (and deletes) its entry first.
    notWrittenObjects.drain([this](PortalGenericAbstractMethod* method) { method->accept(this); });
    // The portal queue has to be emptied before this point, since its visits still add work for
    // the sub-visitors: an outline map taken from the queue puts its geodata set on the geodata
    // visitor.
    geodata()->writeRemainingObjects();
    archive()->writeRemainingObjects();
    query()->writeRemainingObjects();
}

// One visit in two passes. For a ZdpUserGroup, runAction enters ZdpUserGroup, ZdpUser,
// ZdpPortalPersistent and ZdpPortalBase and leaves them in reverse. compositions then starts at
// ZdpPortalBase and works up, so the group's users are queued last, just before its own
// compositions-exit hook.
template <class C>
void ZdvPortalGenericVisitor::visitOne(C* object)
{
    // Objects are told apart by address alone; the same address is compared with topObject, the
    // queue and both records of visits.
    const void* key = object;
    removeNotWrittenObject(key);
    // Recorded before the children are read, so a child that refers back to this object does not
    // queue it. The record does not stop direct visits: a user held by two user sets is walked
    // twice.
    visitedObjects.insert(key);
    // A cycle of held objects ends here, for instance a composed task that contains itself through
    // another one. Without this test the recursion would not stop.
    if (std::find(active_.begin(), active_.end(), key) != active_.end())
        return;
    active_.push_back(key);
    runAction(object);
    compositions(object);
    // Popped before the drain below, so active_ holds just the objects whose hooks or children are
    // still being worked on.
    active_.pop_back();
    // With topObject left null this is never true, and the caller has to drain the queues itself.
    if (key == topObject)
        writeRemainingObjects();
}

// The pointer keeps its exact class here, so C in visitOne is that class and the overloads of
// runAction and compositions start at its own level rather than at a base.
#define ZDV_PORTAL_GENERIC_VISIT(Class)                          \
    void ZdvPortalGenericVisitor::visit_##Class(Class* object)   \
    {                                                            \
        visitOne(object);                                        \
    }
ZDP_PORTAL_CLASSES(ZDV_PORTAL_GENERIC_VISIT)
#undef ZDV_PORTAL_GENERIC_VISIT

// The traversal table: per class, the level below and its own children in their order.
// Every list is read with includeDeleted.
//   CHILD(x)         a portal object, visited at once when not null
//   LIST(n, get)     each element visited at once
//   REF(T, x)        a portal object, queued unless visited
//   REFS(T, n, get)  each element queued unless visited
//   ALIST(n, get)    each element handed at once to the archive visitor
//   AREF(T, x)       an archive object queued on the archive visitor
//   AREFS(T, n, get) each element queued on the archive visitor
//   QCHILD(x)        a query handed at once to the query visitor
//   GREF(T, x)       a geodata object queued on the geodata visitor
// A sub-visitor is made, when there is none, where its first child of a row is met.

#define INDEX(get) object->get(static_cast<std::uint32_t>(i), includeDeleted)
#define EACH(n) for (int i = 0, count = object->n(includeDeleted); i < count; ++i)
#define CHILD(x)                               \
    if (auto* child = (x))                     \
        child->accept(this);
#define LIST(n, get) EACH(n) { CHILD(INDEX(get)) }
#define REF(T, x)                                                                   \
    if (T* target = (x); target != nullptr && visitedObjects.count(target) == 0)    \
        addNotWrittenObject(new PortalGenericAcceptMethod<T>(target));
#define REFS(T, n, get) EACH(n) { REF(T, INDEX(get)) }
#define ALIST(n, get)                                                \
    {                                                                \
        ZdvArchiveGenericVisitor* visitor = archive();               \
        EACH(n)                                                      \
        {                                                            \
            if (auto* child = INDEX(get))                            \
                child->accept(visitor);                              \
        }                                                            \
    }
#define AREF(T, x)                                                                \
    {                                                                             \
        ZdvArchiveGenericVisitor* visitor = archive();                            \
        if (T* target = (x))                                                      \
            visitor->addNotWrittenObject(new ArchiveGenericAcceptMethod<T>(target)); \
    }
#define AREFS(T, n, get) archive(); EACH(n) { AREF(T, INDEX(get)) }
#define QCHILD(x)                                    \
    {                                                \
        ZdvQueryGenericVisitor* visitor = query();   \
        if (auto* child = (x))                       \
            child->accept(visitor);                  \
    }
#define GREF(T, x)                                                                \
    {                                                                             \
        ZdvGeodataGenericVisitor* visitor = geodata();                            \
        if (T* target = (x))                                                      \
            visitor->addNotWrittenObject(new GeodataGenericAcceptMethod<T>(target)); \
    }

#define LEVEL(Class, Below, ...)                                       \
    void ZdvPortalGenericVisitor::runAction(Class* object)             \
    {                                                                  \
        action_##Class##_entry(object);                                \
        runAction(static_cast<Below*>(object));                        \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvPortalGenericVisitor::compositions(Class* object)          \
    {                                                                  \
        compositions(static_cast<Below*>(object));                     \
        __VA_ARGS__                                                    \
        action_##Class##_compositions_exit(object);                    \
    }

#define ROOT(Class, ...)                                               \
    void ZdvPortalGenericVisitor::runAction(Class* object)             \
    {                                                                  \
        action_##Class##_entry(object);                                \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvPortalGenericVisitor::compositions(Class* object)          \
    {                                                                  \
        __VA_ARGS__                                                    \
        action_##Class##_compositions_exit(object);                    \
    }

LEVEL(ZdpUser, ZdpPortalPersistent)
LEVEL(ZdpUserGroup, ZdpUser, REFS(ZdpSingleUser, numSingleUsers, getSingleUser))
LEVEL(ZdpSingleUser, ZdpUser)
ROOT(ZspUserManager,
     REFS(ZdpSingleUser, numLoggedOnUsers, getLoggedOnUser)
     CHILD(object->getUserSet()))
LEVEL(ZdpUserSet, ZdpPortalPersistent, LIST(numUsers, getUser))
ROOT(ZspTaskManager, CHILD(object->getTaskSet()))
LEVEL(ZdpTask, ZdpPortalPersistent)
LEVEL(ZdpComposedTask, ZdpTask, LIST(numTasks, getTask))
LEVEL(ZdpSingleTask, ZdpTask,
      REFS(ZdpUser, numUsers, getUser)
      REF(ZdpOutlineMap, object->getOutlineMap())
      LIST(numProfiles, getProfile)
      CHILD(object->getDefaultAreaOfInterest())
      ALIST(numOptionalClientReferenceSystems, getOptionalClientReferenceSystem))
LEVEL(ZdpTaskSet, ZdpPortalPersistent, LIST(numTasks, getTask))
ROOT(ZspPortalArchiveManager, CHILD(object->getArchiveSet()))
LEVEL(ZdaArchiveSet, ZdpPortalPersistent, ALIST(numArchives, getArchive))
LEVEL(ZdpProfile, ZdpPortalPersistent,
      CHILD(object->getAreaOfInterest())
      REF(ZdpOutlineMap, object->getOutlineMap()))
LEVEL(ZdpCommonProfile, ZdpProfile)
LEVEL(ZdpUserProfile, ZdpProfile, REF(ZdpSingleUser, object->getSingleUser()))
LEVEL(ZdpAccessModeConnection, ZdpPortalPersistent,
      AREFS(ZdaArchive, numArchives, getArchive)
      AREF(ZdaAccessMode, object->getAccessMode())
      QCHILD(object->getQuery()))
LEVEL(ZdpTaskAreaOfInterest, ZdpPortalPersistent, LIST(numArchives, getArchive))
LEVEL(ZdpOutlineMap, ZdpPortalPersistent, GREF(ZdiGeodataSet, object->getGeodataset()))
ROOT(ZspOutlineMapManager, CHILD(object->getOutlineMapSet()))
LEVEL(ZdpOutlineMapSet, ZdpPortalPersistent, LIST(numOutlineMaps, getOutlineMap))
ROOT(ZdpPortalBase)
LEVEL(ZdpPortalPersistent, ZdpPortalBase)

#undef LEVEL
#undef ROOT
#undef INDEX
#undef EACH
#undef CHILD
#undef LIST
#undef REF
#undef REFS
#undef ALIST
#undef AREF
#undef AREFS
#undef QCHILD
#undef GREF
