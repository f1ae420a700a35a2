// Readers of the query model's classes: queries and their where clauses, requests,
// results, notifications and conflicts; and their dispatch by class code.
#include "ProtobufDeserializerRecords.h"

#include <algorithm>
#include <vector>

#include "MessageMapper.h"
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

namespace pz = protozirk;
using namespace zirk_protobuf;

namespace {

// A child that its holder only refers to: the caller's once the root is complete.
template <class T>
T* referredChild(ProtobufDeserializer::State& state, T* child)
{
    if (child != nullptr)
        state.current().referredChildren.push_back(receivedOf(child));
    return child;
}

} // namespace

// --- queries and where clauses -----------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiUserReferenceSystem* o,
                                     pz::UserReferenceSystem* m)
{
    o->setCoordsys(m->coordsys());
}

// The identifiers of the meta objects are not read: the records carry them.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQuery* o, pz::Query* m)
{
    for (const std::uint32_t extent : m->extents())
        o->addExtent(extent);
    for (int i = 0; i < countOf(m->numspatials()); ++i)
        o->addSpatial(recieve_any<ZdiSpatialPropertyObject>(r));
    if (m->predicate())
        o->setWhere(recieve_any<ZdiPredicate>(r));
    if (m->userreferencesystem())
        o->setUserReferenceSystem(recieve_any<ZdiUserReferenceSystem>(r));
    // Entered in the table as recieve_add does; the query deletes them outright, so they
    // are marked before anything can find them and count on them.
    for (int i = 0; i < countOf(m->nummetaobjects()); ++i) {
        if (r->getStatus() != ZirkStatus::record)
            ZIRK_RAISE("Expected non-empty message");
        ZdiSpatialObject* meta = recieve_any<ZdiSpatialObject>(r);
        if (meta != nullptr) {
            state_->current().ownedOutright.insert(meta);
            add(meta->getPersistentID(), meta);
        }
        o->addMetaObject(meta);
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiPredicate*, pz::Predicate*) {}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiStatement* o, pz::Statement* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPrimitive* o, pz::Primitive* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiBooleanExpression* o,
                                     pz::BooleanExpression* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(MessageMapper::ConvertEnum(m->value()));
    if (m->first())
        o->setFirst(recieve_any<ZdiPredicate>(r));
    if (m->second())
        o->setSecond(recieve_any<ZdiPredicate>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiComparison* o, pz::Comparison* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(MessageMapper::ConvertEnum(m->value()));
    if (m->value1())
        o->setValue1(recieve_any<ZdiPrimitive>(r));
    if (m->value2())
        o->setValue2(recieve_any<ZdiPrimitive>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAccessor* o, pz::Accessor* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->source())
        o->setSource(recieve_any<ZdiFeatureType>(r));
}

// The operand owns its attribute type with the element and member types deeply, while
// the stream carries those as references to types held elsewhere: it takes a deep copy
// once the references are settled, at the end of the root.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQueryAttributeType* o,
                                     pz::QueryAttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->attributetype()) {
        ZdiAttributeType* type = recieve_any<ZdiAttributeType>(r);
        if (type != nullptr)
            state_->current().deepOwnedTypes.push_back({o, type});
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiRelationship* o, pz::Relationship* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialOperator* o,
                                     pz::SpatialOperator* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(MessageMapper::ConvertEnum(m->value()));
    if (m->target())
        o->setTarget(recieve_any<ZdiFeatureType>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQueryValue* o, pz::QueryValue* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->attribute())
        o->setAttribute(recieve_any<ZdiAttribute>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQueryShape* o, pz::QueryShape* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->shape())
        o->setShape(recieve_any<ZdiShape>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQueryPersistentID* o,
                                     pz::QueryPersistentID* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValue(m->value());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQueryPersistentIDs* o,
                                     pz::QueryPersistentIDs* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValues(std::vector<std::int64_t>(m->values().begin(), m->values().end()));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiQueryUUIDs* o, pz::QueryUUIDs* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setValues(std::vector<std::string>(m->uuid().begin(), m->uuid().end()));
}

// --- requests ----------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiRequest*, pz::Request*) {}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiGeodataRequest* o,
                                     pz::GeodataRequest* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setReadOnly(m->readonly());
    if (m->query())
        o->setQuery(recieve_any<ZdiQuery>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAttributeRequest* o,
                                     pz::AttributeRequest* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->query())
        o->setQuery(recieve_any<ZdiQuery>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiShapeRequest* o, pz::ShapeRequest* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->query())
        o->setQuery(recieve_any<ZdiQuery>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiTypeRegistryRequest* o,
                                     pz::TypeRegistryRequest* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setVersion(m->version());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiNotificationRequest* o,
                                     pz::NotificationRequest* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->notificationid())
        o->setNotificationID(referredChild(*state_, recieve_any<ZdiNotificationID>(r)));
    if (m->notificationevent())
        o->setNotificationEvent(referredChild(*state_, recieve_any<ZdiNotificationEvent>(r)));
}

// --- results -----------------------------------------------------------------------------

// The conflict set comes before the child records of every kind of result.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiResult* o, pz::Result* m)
{
    if (m->conflictset())
        o->setConflictSet(recieve_any<ZdiConflictSet>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiErrorResult* o, pz::ErrorResult* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setErrorMsg(m->errormsg());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiGeodataResult* o,
                                     pz::GeodataResult* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->geoset())
        o->setGeodataSet(referredChild(*state_, recieve_any<ZdiGeodataSet>(r)));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiTypeRegistryResult* o,
                                     pz::TypeRegistryResult* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->typeregistry())
        o->setTypeRegistry(referredChild(*state_, recieve_any<ZdiTypeRegistry>(r)));
}

// --- notifications -----------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiNotificationID* o, pz::NotificationID* m)
{
    o->setId(m->id());
}

void ProtobufDeserializer::read_impl(ProtobufReader*, ZdiNotificationEvent*, pz::NotificationEvent*)
{
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAOIUpdateEvent* o,
                                     pz::AOIUpdateEvent* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->query())
        o->setAOI(referredChild(*state_, recieve_any<ZdiQuery>(r)));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeatureUpdateEvent* o,
                                     pz::FeatureUpdateEvent* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiTypeRegistryUpdateEvent* o,
                                     pz::TypeRegistryUpdateEvent* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialAreaUpdateEvent* o,
                                     pz::SpatialAreaUpdateEvent* m)
{
    read_impl(r, o, m->mutable_parent());
    if (m->rectangle())
        o->setRectangle(referredChild(*state_, recieve_any<ZdiRectangle>(r)));
}

// --- conflicts ---------------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiConflict* o, pz::Conflict* m)
{
    o->setDescription(m->description());
    o->setLevel(m->level());
    o->setECode(m->ecode());
    o->setFeatureId(m->featureid());
    if (m->attribute())
        o->setAttribute(recieve_any<ZdiAttribute>(r));
    if (!m->uuid().empty()) {
        // The first 16 bytes; a shorter text leaves the rest zero.
        ZdiConflict::Uuid uuid{};
        std::copy_n(m->uuid().begin(), std::min(m->uuid().size(), uuid.size()), uuid.begin());
        o->setUUID(uuid);
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiConflictSet* o, pz::ConflictSet* m)
{
    for (int i = 0; i < countOf(m->numconflicts()); ++i)
        o->addConflict(recieve_any<ZdiConflict>(r));
}

// --- dispatch by class code --------------------------------------------------------------

#define ZIRK_QUERY_ROWS(X) \
    X(ZdiTypeRegistryUpdateEvent) \
    X(ZdiAccessor) \
    X(ZdiAOIUpdateEvent) \
    X(ZdiAttributeRequest) \
    X(ZdiBooleanExpression) \
    X(ZdiComparison) \
    X(ZdiConflict) \
    X(ZdiConflictSet) \
    X(ZdiErrorResult) \
    X(ZdiFeatureUpdateEvent) \
    X(ZdiGeodataRequest) \
    X(ZdiGeodataResult) \
    X(ZdiNotificationEvent) \
    X(ZdiNotificationID) \
    X(ZdiNotificationRequest) \
    X(ZdiPredicate) \
    X(ZdiPrimitive) \
    X(ZdiQuery) \
    X(ZdiQueryAttributeType) \
    X(ZdiQueryPersistentID) \
    X(ZdiQueryShape) \
    X(ZdiQueryValue) \
    X(ZdiRelationship) \
    X(ZdiShapeRequest) \
    X(ZdiSpatialAreaUpdateEvent) \
    X(ZdiSpatialOperator) \
    X(ZdiStatement) \
    X(ZdiTypeRegistryRequest) \
    X(ZdiTypeRegistryResult) \
    X(ZdiUserReferenceSystem) \
    X(ZdiQueryUUIDs) \
    X(ZdiQueryPersistentIDs)

bool ProtobufDeserializer::receiveQuery(std::int64_t classCode, ProtobufReader* reader,
                                        Received& out)
{
    switch (classCode) {
#define ZIRK_ROW(Class)                               \
    case Class::classCode:                            \
        out = receivedOf(recieve<Class>(reader));    \
        return true;
        ZIRK_QUERY_ROWS(ZIRK_ROW)
#undef ZIRK_ROW
    default:
        return false;
    }
}
