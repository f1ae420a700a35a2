// Readers of the geodata model's types: type registries, feature-type groups, feature,
// role and spatial property types, attribute types with their code lists and constraint
// trees; and their dispatch by class code.
#include "ProtobufDeserializerRecords.h"

#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
using namespace zirk_protobuf;

// --- type registries ---------------------------------------------------------------------

// From here type references are read as already sent: every registry passes here before
// its types.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiTypeRegistry* o, pz::TypeRegistry* m)
{
    // The object is passed on as its base class and the nested parent message picks the overload,
    // so the chain runs up to the root part before any line below it. Readers further down rely on
    // this: records that belong to a base part stand in the stream before those of the derived
    // part.
    read_impl(r, o, m->mutable_parent());
    o->setMajor(m->major());
    o->setMinor(m->minor());
    o->setName(m->name());
    // Set in the base part, so the flag is already true when a derived registry starts on its own
    // records, for instance before the first attribute type is read. Relaxed order covers the flag
    // alone; it publishes no other data to a thread that sees it.
    state_->typeRegistryImported.store(true, std::memory_order_relaxed);
}

// Three flags tell which registries follow as records, in this fixed order. Reading one whose flag
// is false would take a record that belongs to something else. The spatial property types must
// come before the feature types, because a feature type looks up its spatial types as already
// sent.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiComposedTypeRegistry* o,
                                     pz::ComposedTypeRegistry* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setStandard(m->standard());
    o->setVersion(m->version());
    if (m->hasattributetyperegistry())
        o->setAttributeTypeRegistry(recieve<ZdiAttributeTypeRegistry>(r));
    if (m->hasspatialpropertytyperegistry())
        o->setSpatialPropertyTypeRegistry(recieve<ZdiSpatialPropertyTypeRegistry>(r));
    if (m->hasfeaturetyperegistry())
        o->setFeatureTypeRegistry(recieve<ZdiFeatureTypeRegistry>(r));
}

// The message holds only the two counts; the types themselves are the records that follow. With 2
// default types and 3 attribute types, the first two records go to addDefaultAttributeType and the
// next three to addAttributeType, so swapping the loops would put types in the wrong list.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAttributeTypeRegistry* o,
                                     pz::AttributeTypeRegistry* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < countOf(m->numdefaultattributetypes()); ++i)
        o->addDefaultAttributeType(recieve_add<ZdiAttributeType>(r));
    for (int i = 0; i < countOf(m->numattributetypes()); ++i)
        o->addAttributeType(recieve_add<ZdiAttributeType>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialPropertyTypeRegistry* o,
                                     pz::SpatialPropertyTypeRegistry* m)
{
    read_impl(r, o, m->mutable_parent());
    // Only the number of entries in the repeated field is used, to know how many records to take
    // from the stream; the values of the entries are not looked at.
    for (int i = 0; i < m->spatialpropertytypes_size(); ++i)
        o->addSpatialPropertyType(recieve_add<ZdiSpatialPropertyType>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeatureTypeRegistry* o,
                                     pz::FeatureTypeRegistry* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < m->featuretypes_size(); ++i)
        o->addFeatureType(recieve_add<ZdiFeatureType>(r));
    // The field serves as a presence test: nonzero means that a group record follows. It is read
    // after the feature types because a single group, at whatever depth, must find its feature
    // type among those already read.
    if (m->featuretypegroup() != 0)
        o->setFeatureTypeGroup(recieve_any<ZdiFeatureTypeGroup>(r));
}

// --- feature-type groups -----------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeatureTypeGroup* o,
                                     pz::FeatureTypeGroup* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setDescription(m->description());
}

// Each entry stands for one following record, and each child may itself be a composed group, so
// the tree is read depth first by recursion through recieve_any. A child is complete, with its own
// children, before the next one is begun.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiComposedFeatureTypeGroup* o,
                                     pz::ComposedFeatureTypeGroup* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < m->featuretypegroups_size(); ++i)
        o->addFeatureTypeGroup(recieve_any<ZdiFeatureTypeGroup>(r));
}

// The feature type must be one read before, whatever the identifier.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSingleFeatureTypeGroup* o,
                                     pz::SingleFeatureTypeGroup* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setFeatureType(recieve_already_sent<ZdiFeatureType>(r, m->featuretype()));
}

// --- feature, role and spatial property types --------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiType* o, pz::Type* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setDescription(m->description());
}

// Attribute types are named by identifier, while role types follow as full records. The
// identifiers are handled first, so anything recieve_maybe takes from the reader comes ahead of
// the roles. The callback holds the bare pointer o, which must stay valid until the callback has
// run.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialObjectType* o,
                                     pz::SpatialObjectType* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setMeta(m->meta());
    for (const std::int64_t id : m->attributetypes()) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              o->addAttributeType(referred<ZdiAttributeType>(object));
                          },
                          id});
    }
    for (int i = 0; i < m->roletypes_size(); ++i)
        o->addRoleType(recieve<ZdiRoleType>(r));
}

// Spatial types are found by identifier among the objects read before and are not expected as new
// records here. This is why a composed registry reads its spatial property types ahead of its
// feature types.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiFeatureType* o, pz::FeatureType* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setBuild(static_cast<std::int32_t>(m->build()));
    for (const std::int64_t id : m->spatialtypes())
        o->addSpatialType(recieve_already_sent<ZdiSpatialPropertyType>(r, id));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiSpatialPropertyType* o,
                                     pz::SpatialPropertyType* m)
{
    read_impl(r, o, m->mutable_parent());
}

// The geometry types carry nothing beyond their spatial-object-type part.
#define ZIRK_SPATIAL_PROPERTY_TYPE(Class, Message)                                      \
    void ProtobufDeserializer::read_impl(ProtobufReader* r, Class* o, pz::Message* m)  \
    {                                                                                   \
        read_impl(r, o, m->mutable_parent());                                           \
    }
// A new class of this kind needs a line here and also a row in ZIRK_TYPE_ROWS, or receiveTypes
// will not recognise its class code.
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiSinglePointType, SinglePointType)
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiMultiPointType, MultiPointType)
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiCurveSegmentType, CurveSegmentType)
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiPathType, PathType)
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiGeometrySurfaceType, GeometrySurfaceType)
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiBoundaryType, BoundaryType)
ZIRK_SPATIAL_PROPERTY_TYPE(ZdiComplexSurfaceType, ComplexSurfaceType)
#undef ZIRK_SPATIAL_PROPERTY_TYPE

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiRoleType* o, pz::RoleType* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setAssociationType(static_cast<ZDI::AssociationType>(m->associationtype()));
    o->setMultiplicityMax(m->multiplicitymax());
    o->setMultiplicityMin(m->multiplicitymin());
    o->setNavigable(m->navigable());
    o->setStereotype(m->stereotype());
    // The target arrives through a callback instead of a return value, and is taken as
    // ZdiSpatialObjectType, the common base, so a role is not limited to feature types. As with
    // attribute types above, o has to outlive the callback.
    recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                          o->setTargetType(referred<ZdiSpatialObjectType>(object));
                      },
                      m->targettype()});
}

// --- attribute types ---------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAttributeType* o, pz::AttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setReadOnly(m->readonly());
    o->setZOZOName(m->zozoname());
    o->setMultiplicityMax(m->multiplicitymax());
    o->setMultiplicityMin(m->multiplicitymin());
    // Zero means that the type has no default; the setter is then not called and recieve_maybe is
    // not asked for identifier 0. The return leaves only this base part: a derived reader that
    // called it goes on with its own fields and records.
    if (m->defaulttype() == 0)
        return;
    recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                          o->setDefaultAttributeType(referred<ZdiAttributeType>(object));
                      },
                      m->defaulttype()});
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiPrimitiveAttributeType* o,
                                     pz::PrimitiveAttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    // The flag announces a constraint tree as the next record. Its root may be an operator or a
    // comparison, so the concrete class is left to recieve_any. The tree comes after whatever the
    // attribute-type part has read, and must be taken before a derived class reads records of its
    // own.
    if (m->constraint())
        o->setConstraint(recieve_any<ZdiConstraintNode>(r));
}

// The primitive attribute types without fields of their own.
#define ZIRK_SIMPLE_ATTRIBUTE_TYPE(Class, Message)                                      \
    void ProtobufDeserializer::read_impl(ProtobufReader* r, Class* o, pz::Message* m)  \
    {                                                                                   \
        read_impl(r, o, m->mutable_parent());                                           \
    }
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiStringAttributeType, StringAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiWStringAttributeType, WStringAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiBoolAttributeType, BoolAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiIntegerAttributeType, IntegerAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiInteger64AttributeType, Integer64AttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiTimeAttributeType, TimeAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiDateAttributeType, DateAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiDateTimeAttributeType, DateTimeAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiLocalizedStringAttributeType, LocalizedStringAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiBlobAttributeType, BlobAttributeType)
ZIRK_SIMPLE_ATTRIBUTE_TYPE(ZdiCharAttributeType, CharAttributeType)
#undef ZIRK_SIMPLE_ATTRIBUTE_TYPE

// An enumeration type holds no constraint: only the attribute-type part of its message is
// read, and a constraint record, should one follow, is passed over.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiEnumAttributeType* o,
                                     pz::EnumAttributeType* m)
{
    // Two steps up: the first reaches the primitive part, the second the part above it. The
    // constraint flag sits in the part stepped over and is therefore not consulted.
    read_impl(r, o, m->mutable_parent()->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiRealAttributeType* o,
                                     pz::RealAttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setNumDecimals(m->numdecimals());
}

// The code types are full records that follow those of the parent part, constraint included if
// that part reads one. The count must match what was sent: with a count of 4, exactly four records
// are taken here and the next one is left to the caller.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCodeListAttributeType* o,
                                     pz::CodeListAttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    for (int i = 0; i < countOf(m->numcodetypes()); ++i)
        o->addCodeType(recieve<ZdiCodeType>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiCodeType* o, pz::CodeType* m)
{
    read_impl(r, o, m->mutable_parent());
    o->setName(m->name());
    o->setDefinition(m->definition());
    o->setValue(m->value());
}

// Member types are references by identifier, each added by its own callback, so a struct can name
// types that are also used elsewhere. An empty list of identifiers leaves the struct without
// members from this message.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiStructAttributeType* o,
                                     pz::StructAttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    for (const std::int64_t id : m->attributetype()) {
        recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                              o->addAttributeType(referred<ZdiAttributeType>(object));
                          },
                          id});
    }
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiListAttributeType* o,
                                     pz::ListAttributeType* m)
{
    read_impl(r, o, m->mutable_parent());
    // The element type is asked for as ZdiSingleAttributeType, narrower than the ZdiAttributeType
    // accepted for struct members and default types.
    recieve_maybe(r, {[o](ZdiPersistentObject* object) {
                          o->setAttributeType(referred<ZdiSingleAttributeType>(object));
                      },
                      m->type()});
}

// --- constraint trees --------------------------------------------------------------------

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiConstraintOperator* o,
                                     pz::ConstraintOperator*)
{
    // The message has no fields that are used; the children are the next two records, left before
    // right. Two separate statements fix that order, which the arguments of one call would not. A
    // tree AND(Equal, OR(LessThan, GreaterThan)) thus arrives as AND, Equal with its value, OR,
    // LessThan with its value, GreaterThan with its value.
    o->setLeftChild(recieve_any<ZdiConstraintNode>(r));
    o->setRightChild(recieve_any<ZdiConstraintNode>(r));
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiAND* o, pz::AND* m)
{
    read_impl(r, o, m->mutable_parent());
}

void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiOR* o, pz::OR* m)
{
    read_impl(r, o, m->mutable_parent());
}

// The value compared with is a full attribute record right after the comparison. It is read
// through recieve_any because its concrete class varies, and no attribute class, as opposed to
// attribute type, is listed in ZIRK_TYPE_ROWS. No parent part is read here.
void ProtobufDeserializer::read_impl(ProtobufReader* r, ZdiConstraintComparison* o,
                                     pz::ConstraintComparison* m)
{
    o->setIgnoreCase(m->ignorecase());
    o->setValue(recieve_any<ZdiPrimitiveAttribute>(r));
}

// The six comparisons send the same data and differ only in their class, so the class code of the
// record is what decides which test the node stands for.
#define ZIRK_COMPARISON(Class, Message)                                                 \
    void ProtobufDeserializer::read_impl(ProtobufReader* r, Class* o, pz::Message* m)  \
    {                                                                                   \
        read_impl(r, o, m->mutable_parent());                                           \
    }
ZIRK_COMPARISON(ZdiEqual, Equal)
ZIRK_COMPARISON(ZdiNotEqual, NotEqual)
ZIRK_COMPARISON(ZdiGreaterThan, GreaterThan)
ZIRK_COMPARISON(ZdiGreaterThanOrEqual, GreaterThanOrEqual)
ZIRK_COMPARISON(ZdiLessThan, LessThan)
ZIRK_COMPARISON(ZdiLessThanOrEqual, LessThanOrEqual)
#undef ZIRK_COMPARISON

// --- dispatch by class code --------------------------------------------------------------

#define ZIRK_TYPE_ROWS(X) \
    X(ZdiFeatureType) \
    X(ZdiSingleFeatureTypeGroup) \
    X(ZdiComposedFeatureTypeGroup) \
    X(ZdiFeatureTypeRegistry) \
    X(ZdiAttributeTypeRegistry) \
    X(ZdiSpatialPropertyTypeRegistry) \
    X(ZdiComposedTypeRegistry) \
    X(ZdiRoleType) \
    X(ZdiCodeType) \
    X(ZdiSinglePointType) \
    X(ZdiMultiPointType) \
    X(ZdiCurveSegmentType) \
    X(ZdiPathType) \
    X(ZdiComplexSurfaceType) \
    X(ZdiGeometrySurfaceType) \
    X(ZdiBoundaryType) \
    X(ZdiBoolAttributeType) \
    X(ZdiCharAttributeType) \
    X(ZdiIntegerAttributeType) \
    X(ZdiInteger64AttributeType) \
    X(ZdiRealAttributeType) \
    X(ZdiStringAttributeType) \
    X(ZdiWStringAttributeType) \
    X(ZdiLocalizedStringAttributeType) \
    X(ZdiCodeListAttributeType) \
    X(ZdiTimeAttributeType) \
    X(ZdiDateAttributeType) \
    X(ZdiDateTimeAttributeType) \
    X(ZdiBlobAttributeType) \
    X(ZdiEnumAttributeType) \
    X(ZdiStructAttributeType) \
    X(ZdiListAttributeType) \
    X(ZdiConstraintOperator) \
    X(ZdiAND) \
    X(ZdiOR) \
    X(ZdiEqual) \
    X(ZdiNotEqual) \
    X(ZdiGreaterThan) \
    X(ZdiGreaterThanOrEqual) \
    X(ZdiLessThan) \
    X(ZdiLessThanOrEqual)

bool ProtobufDeserializer::receiveTypes(std::int64_t classCode, ProtobufReader* reader,
                                        Received& out)
{
    // A code without a row returns false before anything is read, with the reader and out
    // unchanged, so the caller can still try the record elsewhere. Pure base parts such as
    // ZdiType, ZdiAttributeType and ZdiConstraintComparison have no row; they are read only as
    // part of a derived class. Two rows with the same code do not compile, since case labels must
    // differ.
    switch (classCode) {
// For ZdiAND the row becomes a case on ZdiAND::classCode that reads a ZdiAND, which in turn reads
// both its children, and stores the result in out.
#define ZIRK_ROW(Class)                               \
    case Class::classCode:                            \
        out = receivedOf(recieve<Class>(reader));    \
        return true;
        ZIRK_TYPE_ROWS(ZIRK_ROW)
#undef ZIRK_ROW
    default:
        return false;
    }
}
