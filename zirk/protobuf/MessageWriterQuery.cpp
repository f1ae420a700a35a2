// write_into of the query model, and the message of a query-model object by class code.
#include "MessageMapper.h"
#include "MessageWriterFactory.h"
#include "ProtobufZirkException.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiGeoObject.h"
#include "ZdiNotificationEvent.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSpatialObjectType.h"

namespace pz = protozirk;
using zirk_protobuf::idOf;
using zirk_protobuf::setParent;

// Objects the query points to are not written by this overload. The predicate and the user
// reference system leave only a flag for whether they are set, and the spatial objects only a
// count. A query with a predicate and no reference system gives predicate = true and
// userreferencesystem = false. The version and policy arguments are unnamed because nothing here
// depends on them.
void MessageWriter::write_into(const ZdiQuery* o, pz::Query* m, int, bool)
{
    for (int i = 0; i < o->numExtents(); ++i)
        m->add_extents(o->getExtent(static_cast<std::uint32_t>(i)));
    m->set_numspatials(o->numSpatials());
    m->set_predicate(o->getWhere() != nullptr);
    m->set_userreferencesystem(o->getUserReferenceSystem() != nullptr);
    // A query's meta objects are listed whatever the serializer's policy.
    m->set_nummetaobjects(o->numMetaObjects());
    // The loop runs to the same numMetaObjects() that was just written as the count, so the count
    // and the number of identifiers agree: two meta objects give nummetaobjects = 2 and two
    // entries. Keep both on one source if either changes.
    for (int i = 0; i < o->numMetaObjects(); ++i)
        m->add_metaobjects(idOf(o->getMetaObject(static_cast<std::uint32_t>(i))));
}

void MessageWriter::write_into(const ZdiUserReferenceSystem* o, pz::UserReferenceSystem* m, int,
                               bool)
{
    m->set_coordsys(o->getCoordsys());
}

// These three base classes have no fields of their own to write, so the messages stay as they were
// created. The overloads must still exist: ZdiPredicate and ZdiNotificationEvent have rows in the
// record table below, which needs a write_into for each class it names.
void MessageWriter::write_into(const ZdiPredicate*, pz::Predicate*, int, bool) {}
void MessageWriter::write_into(const ZdiRequest*, pz::Request*, int, bool) {}
void MessageWriter::write_into(const ZdiNotificationEvent*, pz::NotificationEvent*, int, bool) {}

void MessageWriter::write_into(const ZdiStatement* o, pz::Statement* m, int version, bool keepMeta)
{
    // Inherited fields are never set directly in a derived overload. They are left to setParent,
    // which names the message of the direct base class and receives version and keepMeta
    // unchanged.
    setParent<pz::Predicate>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiBooleanExpression* o, pz::BooleanExpression* m,
                               int version, bool keepMeta)
{
    setParent<pz::Predicate>(m, o, version, keepMeta);
    // The model's enumeration and the message's are separate types, so the value has to pass
    // through MessageMapper instead of being cast.
    m->set_value(MessageMapper::ConvertEnum(o->getValue()));
    // Each operand has its own flag, so an expression with only a first operand is written as
    // first = true, second = false, and the missing one can be told from a present one.
    m->set_first(o->getFirst() != nullptr);
    m->set_second(o->getSecond() != nullptr);
}

void MessageWriter::write_into(const ZdiComparison* o, pz::Comparison* m, int version,
                               bool keepMeta)
{
    setParent<pz::Statement>(m, o, version, keepMeta);
    m->set_value(MessageMapper::ConvertEnum(o->getValue()));
    // As with the operands of a boolean expression, the two sides are flagged separately and their
    // contents are not copied into this message.
    m->set_value1(o->getValue1() != nullptr);
    m->set_value2(o->getValue2() != nullptr);
}

void MessageWriter::write_into(const ZdiPrimitive* o, pz::Primitive* m, int version, bool keepMeta)
{
    setParent<pz::Statement>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiAccessor* o, pz::Accessor* m, int version, bool keepMeta)
{
    setParent<pz::Primitive>(m, o, version, keepMeta);
    m->set_source(o->getSource() != nullptr);
}

void MessageWriter::write_into(const ZdiQueryAttributeType* o, pz::QueryAttributeType* m,
                               int version, bool keepMeta)
{
    // The base named here is the direct one only. The chain continues through the other overloads:
    // Accessor names Primitive, Primitive names Statement, and Statement names Predicate. Changing
    // a base class in the model therefore means changing one setParent call, not those of the
    // classes below it.
    setParent<pz::Accessor>(m, o, version, keepMeta);
    m->set_attributetype(o->getAttributeType() != nullptr);
}

void MessageWriter::write_into(const ZdiRelationship* o, pz::Relationship* m, int version,
                               bool keepMeta)
{
    setParent<pz::Accessor>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiSpatialOperator* o, pz::SpatialOperator* m, int version,
                               bool keepMeta)
{
    setParent<pz::Accessor>(m, o, version, keepMeta);
    m->set_value(MessageMapper::ConvertEnum(o->getValue()));
    // A spatial operator has the source of its Accessor base and a target of its own. Only the
    // target is flagged here, since the source belongs to the Accessor part.
    m->set_target(o->getTarget() != nullptr);
}

void MessageWriter::write_into(const ZdiQueryPersistentID* o, pz::QueryPersistentID* m,
                               int version, bool keepMeta)
{
    setParent<pz::Primitive>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiQueryPersistentIDs* o, pz::QueryPersistentIDs* m,
                               int version, bool keepMeta)
{
    setParent<pz::Primitive>(m, o, version, keepMeta);
    // Values are appended in the model's order, duplicates included. An empty list adds nothing,
    // so the repeated field is simply empty.
    for (std::int64_t value : o->getValues())
        m->add_values(value);
}

void MessageWriter::write_into(const ZdiQueryShape* o, pz::QueryShape* m, int version,
                               bool keepMeta)
{
    setParent<pz::Primitive>(m, o, version, keepMeta);
    m->set_shape(o->getShape() != nullptr);
}

void MessageWriter::write_into(const ZdiQueryUUIDs* o, pz::QueryUUIDs* m, int version,
                               bool keepMeta)
{
    setParent<pz::Primitive>(m, o, version, keepMeta);
    // Here the UUIDs are strings in the model and are passed on as they stand, unlike the UUID of
    // a conflict, which is written as raw bytes.
    for (const std::string& uuid : o->getValues())
        m->add_uuid(uuid);
}

void MessageWriter::write_into(const ZdiQueryValue* o, pz::QueryValue* m, int version,
                               bool keepMeta)
{
    setParent<pz::Primitive>(m, o, version, keepMeta);
    m->set_attribute(o->getAttribute() != nullptr);
}

void MessageWriter::write_into(const ZdiAttributeRequest* o, pz::AttributeRequest* m, int version,
                               bool keepMeta)
{
    setParent<pz::Request>(m, o, version, keepMeta);
    m->set_query(o->getQuery() != nullptr);
}

void MessageWriter::write_into(const ZdiGeodataRequest* o, pz::GeodataRequest* m, int version,
                               bool keepMeta)
{
    setParent<pz::Request>(m, o, version, keepMeta);
    m->set_readonly(o->isReadOnly());
    m->set_query(o->getQuery() != nullptr);
}

void MessageWriter::write_into(const ZdiShapeRequest* o, pz::ShapeRequest* m, int version,
                               bool keepMeta)
{
    setParent<pz::Request>(m, o, version, keepMeta);
    m->set_query(o->getQuery() != nullptr);
}

void MessageWriter::write_into(const ZdiNotificationRequest* o, pz::NotificationRequest* m,
                               int version, bool keepMeta)
{
    setParent<pz::Request>(m, o, version, keepMeta);
    // The identifier and the event are flagged independently, so a request with both, one or
    // neither can be told apart.
    m->set_notificationid(o->getNotificationID() != nullptr);
    m->set_notificationevent(o->getNotificationEvent() != nullptr);
}

void MessageWriter::write_into(const ZdiTypeRegistryRequest* o, pz::TypeRegistryRequest* m,
                               int version, bool keepMeta)
{
    setParent<pz::Request>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_version(o->getVersion());
}

void MessageWriter::write_into(const ZdiResult* o, pz::Result* m, int, bool)
{
    // The flag sits in the base message, so error, geodata and type registry results all report a
    // conflict set through their Result part and need no field of their own for it.
    m->set_conflictset(o->getConflictSet() != nullptr);
}

void MessageWriter::write_into(const ZdiErrorResult* o, pz::ErrorResult* m, int version,
                               bool keepMeta)
{
    setParent<pz::Result>(m, o, version, keepMeta);
    m->set_errormsg(o->getErrorMsg());
}

void MessageWriter::write_into(const ZdiGeodataResult* o, pz::GeodataResult* m, int version,
                               bool keepMeta)
{
    setParent<pz::Result>(m, o, version, keepMeta);
    m->set_geoset(o->getGeodataSet() != nullptr);
}

void MessageWriter::write_into(const ZdiTypeRegistryResult* o, pz::TypeRegistryResult* m,
                               int version, bool keepMeta)
{
    setParent<pz::Result>(m, o, version, keepMeta);
    m->set_typeregistry(o->getTypeRegistry() != nullptr);
}

void MessageWriter::write_into(const ZdiNotificationID* o, pz::NotificationID* m, int, bool)
{
    m->set_id(o->getId());
}

void MessageWriter::write_into(const ZdiAOIUpdateEvent* o, pz::AOIUpdateEvent* m, int version,
                               bool keepMeta)
{
    setParent<pz::NotificationEvent>(m, o, version, keepMeta);
    // The message field is called query, but it says whether the event has an AOI.
    m->set_query(o->getAOI() != nullptr);
}

void MessageWriter::write_into(const ZdiFeatureUpdateEvent* o, pz::FeatureUpdateEvent* m,
                               int version, bool keepMeta)
{
    setParent<pz::NotificationEvent>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiTypeRegistryUpdateEvent* o, pz::TypeRegistryUpdateEvent* m,
                               int version, bool keepMeta)
{
    setParent<pz::NotificationEvent>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiSpatialAreaUpdateEvent* o, pz::SpatialAreaUpdateEvent* m,
                               int version, bool keepMeta)
{
    setParent<pz::NotificationEvent>(m, o, version, keepMeta);
    m->set_rectangle(o->getRectangle() != nullptr);
}

void MessageWriter::write_into(const ZdiConflict* o, pz::Conflict* m, int, bool)
{
    m->set_description(o->getDescription());
    m->set_level(o->getLevel());
    m->set_ecode(o->getECode());
    m->set_featureid(o->getFeatureId());
    m->set_attribute(o->getAttribute() != nullptr);
    // The conflict's UUID goes as its 16 raw bytes, not as text.
    const ZdiConflict::Uuid& uuid = o->getUUID();
    // The length is passed explicitly because raw UUID bytes may contain zeros. A call with the
    // pointer alone would treat the data as a C string and stop at the first zero byte.
    m->set_uuid(reinterpret_cast<const char*>(uuid.data()), uuid.size());
}

void MessageWriter::write_into(const ZdiConflictSet* o, pz::ConflictSet* m, int, bool)
{
    // Only the number of conflicts goes into this message; the conflicts have a message type of
    // their own.
    m->set_numconflicts(o->numConflicts());
}

// One row per class that writeByClass can turn into a message, pairing the model class with its
// protobuf message. A new class needs both a write_into overload and a row here; without the row
// its objects end in the default branch and raise an error. ZdiRequest and ZdiResult have
// overloads but no row, so they are written only as the base part of other messages. The order of
// rows has no effect.
#define ZIRK_QUERY_RECORDS(X) \
    X(ZdiAOIUpdateEvent, AOIUpdateEvent) \
    X(ZdiAccessor, Accessor) \
    X(ZdiAttributeRequest, AttributeRequest) \
    X(ZdiBooleanExpression, BooleanExpression) \
    X(ZdiComparison, Comparison) \
    X(ZdiConflict, Conflict) \
    X(ZdiConflictSet, ConflictSet) \
    X(ZdiErrorResult, ErrorResult) \
    X(ZdiFeatureUpdateEvent, FeatureUpdateEvent) \
    X(ZdiGeodataRequest, GeodataRequest) \
    X(ZdiGeodataResult, GeodataResult) \
    X(ZdiNotificationEvent, NotificationEvent) \
    X(ZdiNotificationID, NotificationID) \
    X(ZdiNotificationRequest, NotificationRequest) \
    X(ZdiPredicate, Predicate) \
    X(ZdiPrimitive, Primitive) \
    X(ZdiQuery, Query) \
    X(ZdiQueryAttributeType, QueryAttributeType) \
    X(ZdiQueryPersistentID, QueryPersistentID) \
    X(ZdiQueryPersistentIDs, QueryPersistentIDs) \
    X(ZdiQueryShape, QueryShape) \
    X(ZdiQueryUUIDs, QueryUUIDs) \
    X(ZdiQueryValue, QueryValue) \
    X(ZdiRelationship, Relationship) \
    X(ZdiShapeRequest, ShapeRequest) \
    X(ZdiSpatialAreaUpdateEvent, SpatialAreaUpdateEvent) \
    X(ZdiSpatialOperator, SpatialOperator) \
    X(ZdiStatement, Statement) \
    X(ZdiTypeRegistryRequest, TypeRegistryRequest) \
    X(ZdiTypeRegistryResult, TypeRegistryResult) \
    X(ZdiTypeRegistryUpdateEvent, TypeRegistryUpdateEvent) \
    X(ZdiUserReferenceSystem, UserReferenceSystem)

// Expands to one case of the switch in writeByClass and relies on that function's parameter names
// object, version and keepMeta. The static_cast is unchecked: it is valid because the case is
// reached only when the object's own type code equals Class::classCode. Two rows with the same
// code would not compile.
#define ZIRK_WRITE_CASE(Class, Message) \
    case Class::classCode:              \
        return write_new<pz::Message>(static_cast<const Class*>(object), version, keepMeta);

google::protobuf::Message* MessageWriter::writeByClass(const ZdiQueryBase* object, int version,
                                                       bool keepMeta, const char* function)
{
    // The choice follows the object's runtime code and not its static type, so a ZdiComparison
    // passed as ZdiQueryBase gets a Comparison message. The object must not be null, since its
    // code is read at once.
    switch (object->type_code()) {
        ZIRK_QUERY_RECORDS(ZIRK_WRITE_CASE)
    default:
        zirk_protobuf::raiseNoMessage(object->type_code(), function);
    }
}
