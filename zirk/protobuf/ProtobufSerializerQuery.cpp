// Child items of the query model's classes and their dispatch by class code.
#include "ProtobufSerializer.h"

#include "ProtobufSerializerDispatch.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiGeoObject.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

using zirk_protobuf::indexAt;

// Order is spatial objects, condition, reference system, meta objects. Condition and reference
// system leave no record when null, so an unrestricted query can have no child items at all.
void ProtobufSerializer::attach(const ZdiQuery* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numSpatials(); ++i)
        to_buffer(o->getSpatial(indexAt(i)), w);
    if (ZdiPredicate* where = o->getWhere())
        to_buffer(where, w);
    if (ZdiUserReferenceSystem* system = o->getUserReferenceSystem())
        to_buffer(system, w);
    // A query's meta objects travel whatever the serializer's policy.
    for (int i = 0; i < o->numMetaObjects(); ++i)
        to_buffer(o->getMetaObject(indexAt(i)), w);
}

// Either operand may be null and is then left out without a placeholder. Operands can be boolean
// expressions themselves: for (p and q) or r, the inner pair is completed before r.
void ProtobufSerializer::attach(const ZdiBooleanExpression* o, ProtobufWriter* w)
{
    if (ZdiPredicate* first = o->getFirst())
        to_buffer(first, w);
    if (ZdiPredicate* second = o->getSecond())
        to_buffer(second, w);
}

void ProtobufSerializer::attach(const ZdiComparison* o, ProtobufWriter* w)
{
    if (ZdiPrimitive* value1 = o->getValue1())
        to_buffer(value1, w);
    if (ZdiPrimitive* value2 = o->getValue2())
        to_buffer(value2, w);
}

// The feature type goes through to_buffer directly; unlike writeTypeReference, this method does
// not ask whether a type registry is known. ZdiRelationship uses this writer unchanged.
void ProtobufSerializer::attach(const ZdiAccessor* o, ProtobufWriter* w)
{
    if (ZdiFeatureType* source = o->getSource())
        to_buffer(source, w);
}

// The cast reaches the accessor part, which puts the source feature type ahead of the attribute
// type. Leaving it out would make the method call itself.
void ProtobufSerializer::attach(const ZdiQueryAttributeType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAccessor*>(o), w);
    if (ZdiAttributeType* type = o->getAttributeType())
        to_buffer(type, w);
}

void ProtobufSerializer::attach(const ZdiSpatialOperator* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAccessor*>(o), w);
    if (ZdiFeatureType* target = o->getTarget())
        to_buffer(target, w);
}

void ProtobufSerializer::attach(const ZdiQueryShape* o, ProtobufWriter* w)
{
    if (ZdiShape* shape = o->getShape())
        to_buffer(shape, w);
}

// The attribute's own attach decides how its type is written: one empty byte if a registry is
// known, otherwise through to_buffer_maybe.
void ProtobufSerializer::attach(const ZdiQueryValue* o, ProtobufWriter* w)
{
    if (ZdiAttribute* attribute = o->getAttribute())
        to_buffer(attribute, w);
}

void ProtobufSerializer::attach(const ZdiConflict* o, ProtobufWriter* w)
{
    if (ZdiAttribute* attribute = o->getAttribute())
        to_buffer(attribute, w);
}

void ProtobufSerializer::attach(const ZdiConflictSet* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numConflicts(); ++i)
        to_buffer(o->getConflict(indexAt(i)), w);
}

// Also the child items of an error result.
void ProtobufSerializer::attach(const ZdiResult* o, ProtobufWriter* w)
{
    // ZdiResult has no entry in the table below; this writer is reached through ZdiErrorResult and
    // the two derived results.
    if (ZdiConflictSet* conflicts = o->getConflictSet())
        to_buffer(conflicts, w);
}

// Conflicts precede the geodata. The set is passed to to_buffer, where the actions use
// to_buffer_maybe.
void ProtobufSerializer::attach(const ZdiGeodataResult* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiResult*>(o), w);
    if (ZdiGeodataSet* set = o->getGeodataSet())
        to_buffer(set, w);
}

void ProtobufSerializer::attach(const ZdiTypeRegistryResult* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiResult*>(o), w);
    // Attaching a registry marks it as known, so type references written later by the same
    // serializer shrink to empty bytes.
    if (ZdiTypeRegistry* registry = o->getTypeRegistry())
        to_buffer(registry, w);
}

void ProtobufSerializer::attach(const ZdiGeodataRequest* o, ProtobufWriter* w)
{
    // Without a query the request has no child items. The attribute and shape requests below
    // follow the same pattern.
    if (ZdiQuery* query = o->getQuery())
        to_buffer(query, w);
}

void ProtobufSerializer::attach(const ZdiAttributeRequest* o, ProtobufWriter* w)
{
    if (ZdiQuery* query = o->getQuery())
        to_buffer(query, w);
}

void ProtobufSerializer::attach(const ZdiShapeRequest* o, ProtobufWriter* w)
{
    if (ZdiQuery* query = o->getQuery())
        to_buffer(query, w);
}

void ProtobufSerializer::attach(const ZdiAOIUpdateEvent* o, ProtobufWriter* w)
{
    // The area arrives as a whole query, so its spatial objects, condition and meta objects are
    // written by the ZdiQuery overload.
    if (ZdiQuery* aoi = o->getAOI())
        to_buffer(aoi, w);
}

void ProtobufSerializer::attach(const ZdiSpatialAreaUpdateEvent* o, ProtobufWriter* w)
{
    if (ZdiRectangle* rectangle = o->getRectangle())
        to_buffer(rectangle, w);
}

void ProtobufSerializer::attach(const ZdiNotificationRequest* o, ProtobufWriter* w)
{
    // The ID goes before the event. Either can be missing, and a request with just an event then
    // starts with it.
    if (ZdiNotificationID* id = o->getNotificationID())
        to_buffer(id, w);
    if (ZdiNotificationEvent* event = o->getNotificationEvent())
        to_buffer(event, w);
}

#define ZIRK_QUERY_ATTACH(X) \
    X(ZdiAOIUpdateEvent, ZdiAOIUpdateEvent) \
    X(ZdiAttributeRequest, ZdiAttributeRequest) \
    X(ZdiBooleanExpression, ZdiBooleanExpression) \
    X(ZdiComparison, ZdiComparison) \
    X(ZdiConflict, ZdiConflict) \
    X(ZdiConflictSet, ZdiConflictSet) \
    X(ZdiGeodataRequest, ZdiGeodataRequest) \
    X(ZdiGeodataResult, ZdiGeodataResult) \
    X(ZdiNotificationRequest, ZdiNotificationRequest) \
    X(ZdiQuery, ZdiQuery) \
    X(ZdiQueryAttributeType, ZdiQueryAttributeType) \
    X(ZdiQueryShape, ZdiQueryShape) \
    X(ZdiQueryValue, ZdiQueryValue) \
    X(ZdiShapeRequest, ZdiShapeRequest) \
    X(ZdiSpatialAreaUpdateEvent, ZdiSpatialAreaUpdateEvent) \
    X(ZdiSpatialOperator, ZdiSpatialOperator) \
    X(ZdiTypeRegistryResult, ZdiTypeRegistryResult) \
    X(ZdiAccessor, ZdiAccessor) \
    X(ZdiRelationship, ZdiAccessor) \
    X(ZdiErrorResult, ZdiResult)

// ZdiPredicate and ZdiPrimitive stand here for objects that carry exactly these codes.
// Comparisons, for example, have a code and an entry of their own.
#define ZIRK_QUERY_NO_CHILDREN(X) \
    X(ZdiFeatureUpdateEvent) \
    X(ZdiNotificationEvent) \
    X(ZdiNotificationID) \
    X(ZdiPredicate) \
    X(ZdiPrimitive) \
    X(ZdiQueryPersistentID) \
    X(ZdiQueryPersistentIDs) \
    X(ZdiQueryUUIDs) \
    X(ZdiStatement) \
    X(ZdiTypeRegistryRequest) \
    X(ZdiTypeRegistryUpdateEvent) \
    X(ZdiUserReferenceSystem)

// A query class in neither table raises when it is attached, so adding a class means adding an
// entry. An entry in both tables would repeat a case label and not compile.
void ProtobufSerializer::attachByClass(const ZdiQueryBase* object, ProtobufWriter* writer,
                                       const char* function)
{
    switch (object->type_code()) {
        ZIRK_QUERY_ATTACH(ZIRK_ATTACH_CASE)
        ZIRK_QUERY_NO_CHILDREN(ZIRK_NO_CHILDREN_CASE)
    default:
        zirk_protobuf::raiseNoAttach(object->type_code(), function);
    }
}
