/*
 * Walks a graph of query objects depth first, calling hooks at each class level and putting off
 * objects that are merely referred to. An object's accept leads to its visit function and on to
 * visitOne, which records the object, runs the level hooks through runAction and then the children
 * through compositions. The LEVEL table writes both functions for the classes above the root, each
 * passing the same object, cast to the class below, to the next overload. References wait in
 * notWrittenObjects, and geodata goes to a separate visitor. That deferred work has to be drained
 * at the end, by the caller or by the visit of topObject.
 */
#include "ZdvQueryGenericVisitor.h"

#include <algorithm>
#include <cstdint>

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataGenericVisitor.h"

QueryGenericAbstractMethod::~QueryGenericAbstractMethod() = default;

ZdvQueryGenericVisitor::ZdvQueryGenericVisitor() = default;

// geodataVisitor is a raw pointer that the destructor deletes, so copying it would give one
// visitor two owners and delete it twice. The stack of open visits is left out as well: the copy
// starts outside any visit.
ZdvQueryGenericVisitor::ZdvQueryGenericVisitor(const ZdvQueryGenericVisitor& other)
    : ZdvQueryVisitor(other), topObject(other.topObject), visitedObjects(other.visitedObjects)
{
}

ZdvQueryGenericVisitor& ZdvQueryGenericVisitor::operator=(const ZdvQueryGenericVisitor& other)
{
    if (this != &other) {
        topObject = other.topObject;
        visitedObjects = other.visitedObjects;
    }
    return *this;
}

ZdvQueryGenericVisitor::~ZdvQueryGenericVisitor()
{
    delete geodataVisitor;
}

void ZdvQueryGenericVisitor::setGeodataVisitor(ZdvGeodataGenericVisitor* visitor)
{
    // Handing in the visitor already held must change nothing: without this test it would be
    // deleted and the dangling pointer stored again.
    if (visitor == geodataVisitor)
        return;
    delete geodataVisitor;
    geodataVisitor = visitor;
}

ZdvGeodataGenericVisitor* ZdvQueryGenericVisitor::geodata()
{
    // Made at first need, so a custom visitor belongs in place before the walk; one set later
    // deletes this one, which may already have been handed objects.
    if (geodataVisitor == nullptr)
        geodataVisitor = new ZdvGeodataGenericVisitor();
    return geodataVisitor;
}

void ZdvQueryGenericVisitor::addNotWrittenObject(QueryGenericAbstractMethod* method)
{
    // A null entry would be dereferenced when the drain calls accept on it.
    if (method != nullptr)
        notWrittenObjects.push(method);
}

int ZdvQueryGenericVisitor::numNotWrittenObjects() const
{
    return notWrittenObjects.size();
}

void ZdvQueryGenericVisitor::removeNotWrittenObject(const void* object)
{
    // Takes out one entry at most, so an object queued twice keeps its second entry. The entry
    // removed may be the one whose accept is running; accept must therefore not touch its own
    // members once the object's visit has begun.
    notWrittenObjects.removeFirst(object);
}

void ZdvQueryGenericVisitor::writeRemainingObjects()
{
    // The visit of each object removes (and deletes) its entry first.
    notWrittenObjects.drain([this](QueryGenericAbstractMethod* method) { method->accept(this); });
    // Has to come second: walking the queued query objects can still queue geodata, such as the
    // rectangle of a deferred ZdiSpatialAreaUpdateEvent, which would be left behind if this drain
    // ran first.
    geodata()->writeRemainingObjects();
}

template <class C>
void ZdvQueryGenericVisitor::visitOne(C* object)
{
    const void* key = object;
    removeNotWrittenObject(key);
    // Entered before the children are visited, so a reference back to this object from below
    // queues nothing. The set only keeps references from being queued; it does not stop a second
    // direct visit.
    visitedObjects.insert(key);
    // Breaks cycles: when a child leads back to its parent, active_ still holds the parent and the
    // new visit returns without hooks. An object whose earlier visit has ended is no longer in
    // active_ and is walked again in full.
    if (std::find(active_.begin(), active_.end(), key) != active_.end())
        return;
    active_.push_back(key);
    // The static type picks the overload, so the chain starts at the class of the visit function.
    // For a ZdiConflict the hooks run as Conflict entry, QueryBase entry, QueryBase exit, Conflict
    // exit, all before its first child.
    runAction(object);
    compositions(object);
    active_.pop_back();
    // topObject is null unless a derived visitor sets it; while it is null no visit drains, and
    // the caller must call writeRemainingObjects itself.
    if (key == topObject)
        writeRemainingObjects();
}

#define ZDV_QUERY_GENERIC_VISIT(Class)                          \
    void ZdvQueryGenericVisitor::visit_##Class(Class* object)   \
    {                                                           \
        visitOne(object);                                       \
    }
ZDI_QUERY_CLASSES(ZDV_QUERY_GENERIC_VISIT)
#undef ZDV_QUERY_GENERIC_VISIT

// The traversal table: per class, the level below and its own children in their order.
//   QCHILD(x)          a query object, visited at once when not null
//   QLIST(n, get)      each element visited at once
//   QREF(T, x)         a query object, queued unless visited
//   GCHILD(x)          a geodata object, handed at once to the geodata visitor
//   GLIST(n, get)      each element handed at once to the geodata visitor
//   GREF(T, x)         a geodata object, queued on the geodata visitor
// A level with geodata children makes sure first that the geodata visitor exists.

#define QCHILD(x)                              \
    if (auto* child = (x))                     \
        child->accept(this);
#define QLIST(n, get)                                        \
    for (int i = 0, count = object->n(); i < count; ++i)     \
        QCHILD(object->get(static_cast<std::uint32_t>(i)))
#define QREF(T, x)                                                                  \
    if (T* target = (x); target != nullptr && visitedObjects.count(target) == 0)    \
        addNotWrittenObject(new QueryGenericAcceptMethod<T>(target));
#define GCHILD(x)                              \
    if (auto* child = (x))                     \
        child->accept(geodata());
#define GLIST(n, get)                                        \
    for (int i = 0, count = object->n(); i < count; ++i)     \
        GCHILD(object->get(static_cast<std::uint32_t>(i)))
#define GREF(T, x)                                                             \
    if (T* target = (x))                                                       \
        geodata()->addNotWrittenObject(new GeodataGenericAcceptMethod<T>(target));
#define GEODATA geodata();

#define LEVEL(Class, Below, ...)                                       \
    void ZdvQueryGenericVisitor::runAction(Class* object)              \
    {                                                                  \
        action_##Class##_entry(object);                                \
        runAction(static_cast<Below*>(object));                        \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvQueryGenericVisitor::compositions(Class* object)           \
    {                                                                  \
        compositions(static_cast<Below*>(object));                     \
        __VA_ARGS__                                                    \
        action_##Class##_compositions_exit(object);                    \
    }

LEVEL(ZdiAOIUpdateEvent, ZdiNotificationEvent, QREF(ZdiQuery, object->getAOI()))
LEVEL(ZdiNotificationEvent, ZdiQueryBase)
LEVEL(ZdiFeatureUpdateEvent, ZdiNotificationEvent)
LEVEL(ZdiTypeRegistryUpdateEvent, ZdiNotificationEvent)
LEVEL(ZdiSpatialAreaUpdateEvent, ZdiNotificationEvent,
      GEODATA GREF(ZdiRectangle, object->getRectangle()))
LEVEL(ZdiErrorResult, ZdiResult)
LEVEL(ZdiGeodataResult, ZdiResult, GEODATA GREF(ZdiGeodataSet, object->getGeodataSet()))
LEVEL(ZdiTypeRegistryResult, ZdiResult, GEODATA GREF(ZdiTypeRegistry, object->getTypeRegistry()))
LEVEL(ZdiGeodataRequest, ZdiRequest, QCHILD(object->getQuery()))
LEVEL(ZdiNotificationID, ZdiQueryBase)
LEVEL(ZdiNotificationRequest, ZdiRequest,
      QREF(ZdiNotificationID, object->getNotificationID())
      QREF(ZdiNotificationEvent, object->getNotificationEvent()))
LEVEL(ZdiTypeRegistryRequest, ZdiRequest)
LEVEL(ZdiShapeRequest, ZdiRequest, QCHILD(object->getQuery()))
LEVEL(ZdiAttributeRequest, ZdiRequest, QCHILD(object->getQuery()))
LEVEL(ZdiQuery, ZdiQueryBase,
      GEODATA
      GLIST(numSpatials, getSpatial)
      QCHILD(object->getWhere())
      QCHILD(object->getUserReferenceSystem())
      GLIST(numMetaObjects, getMetaObject))
LEVEL(ZdiRequest, ZdiQueryBase)
LEVEL(ZdiResult, ZdiQueryBase, QCHILD(object->getConflictSet()))
LEVEL(ZdiConflictSet, ZdiQueryBase, QLIST(numConflicts, getConflict))
LEVEL(ZdiConflict, ZdiQueryBase, GEODATA GCHILD(object->getAttribute()))
LEVEL(ZdiPredicate, ZdiQueryBase)
LEVEL(ZdiBooleanExpression, ZdiPredicate, QCHILD(object->getFirst()) QCHILD(object->getSecond()))
LEVEL(ZdiStatement, ZdiPredicate)
LEVEL(ZdiComparison, ZdiStatement, QCHILD(object->getValue1()) QCHILD(object->getValue2()))
LEVEL(ZdiPrimitive, ZdiStatement)
LEVEL(ZdiAccessor, ZdiPrimitive, GEODATA GCHILD(object->getSource()))
LEVEL(ZdiQueryValue, ZdiPrimitive, GEODATA GCHILD(object->getAttribute()))
LEVEL(ZdiQueryShape, ZdiPrimitive, GEODATA GCHILD(object->getShape()))
LEVEL(ZdiSpatialOperator, ZdiAccessor, GEODATA GCHILD(object->getTarget()))
LEVEL(ZdiRelationship, ZdiAccessor)
LEVEL(ZdiQueryAttributeType, ZdiAccessor, GEODATA GCHILD(object->getAttributeType()))
LEVEL(ZdiQueryPersistentID, ZdiPrimitive)
LEVEL(ZdiQueryPersistentIDs, ZdiPrimitive)
LEVEL(ZdiQueryUUIDs, ZdiPrimitive)
LEVEL(ZdiUserReferenceSystem, ZdiQueryBase)

void ZdvQueryGenericVisitor::runAction(ZdiQueryBase* object)
{
    // The root has no level below, so its exit follows its entry directly and the exits of the
    // levels above then unwind.
    action_ZdiQueryBase_entry(object);
    action_ZdiQueryBase_exit(object);
}

void ZdvQueryGenericVisitor::compositions(ZdiQueryBase* object)
{
    // Runs before the children of the levels above, because compositions goes down to the root
    // before it visits any child.
    action_ZdiQueryBase_compositions_exit(object);
}

#undef LEVEL
#undef QCHILD
#undef QLIST
#undef QREF
#undef GCHILD
#undef GLIST
#undef GREF
#undef GEODATA
