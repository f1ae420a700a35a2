// write_into of the geodata model, and the message of a geodata object by class code.
#include <string>

#include "MessageWriterFactory.h"
#include "ProtobufZirkException.h"
#include "TypeCodeMapper.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiType.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
using zirk_protobuf::idOf;
using zirk_protobuf::setParent;

namespace {

// The text tells the user to upgrade the application before updating the dataset, and adds in
// brackets that an ID was outside the 32-bit range. Each \xE5 is a single byte, å in Latin-1, so
// the string is not UTF-8. The space after it also ends the hex escape: a following digit or
// letter a to f would be read as part of the number.
const char* const outside32BitText =
    "Applikasjonen du benytter m\xE5 oppgraderes til ny versjon for \xE5 kunne oppdatere dette "
    "datasettet. (ZirkProtobuf: ID var utenfor grensene for 32-bit heltall)";

} // namespace

// Raises for an identifier that a signed 32-bit integer cannot hold and otherwise does nothing. It
// takes no version, so callers decide when the limit applies: both calls in this file test for a
// version below newestMessageVersion first.
void MessageWriter::CheckOutside32BitLimits(std::int64_t id)
{
    // Both ends of the range are allowed: 2147483647 and -2147483648 pass, 2147483648 raises.
    if (id < INT32_MIN || id > INT32_MAX)
        ZIRK_RAISE(outside32BitText);
}

// --- persistent objects, geo objects and geometry --------------------------------------

void MessageWriter::write_into(const ZdiPersistentObject* o, pz::PersistentObject* m, int version,
                               bool)
{
    // With version 4 an identifier of 3000000000 raises here; with version 5 it is written as it
    // is. The test comes before the first setter, so a refused object leaves this message
    // untouched. The outer messages under construction are still held by the unique_ptr in each
    // write_new, which frees them if an exception passes through.
    if (version < zirk_protobuf::newestMessageVersion)
        CheckOutside32BitLimits(o->getPersistentID());
    // This is the innermost part for every class whose parent chain leads here, so the identifier
    // and UUID of such an object are found by following `parent` down to the PersistentObject
    // message.
    m->set_persistentid(o->getPersistentID());
    m->set_uuid(o->getUUIDAsString());
}

// Shows the pattern of most overloads below: build the base part first, then add the class's own
// fields. The message type picks the overload. The object converts to any of its base classes, but
// the generated message classes are unrelated to each other, so a pz::PersistentObject* fits just
// the overload written for it.
void MessageWriter::write_into(const ZdiGeoObject* o, pz::GeoObject* m, int version, bool keepMeta)
{
    // version and keepMeta have to be passed on unchanged at each level, because the identifier
    // test and the meta lists are handled in different parts of the chain.
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
    // Only the number of attributes is recorded; the attributes have messages of their own.
    m->set_numattributes(o->numAttributes());
}

// Related objects go in as identifiers and are not written out in turn, so objects that refer to
// each other cannot lead to endless recursion.
void MessageWriter::write_into(const ZdiSpatialObject* o, pz::SpatialObject* m, int version,
                               bool keepMeta)
{
    setParent<pz::GeoObject>(m, o, version, keepMeta);
    // An object without a type gets 0 here, the result of idOf for a null pointer.
    m->set_spatialobjecttype(idOf(o->getSpatialObjectType()));
    // With keepMeta false the list ends up empty, whatever the message held before. With keepMeta
    // true the clearing keeps the loop from appending to older entries.
    m->clear_meta();
    if (keepMeta) {
        // The count is a signed int and the accessor takes an unsigned index, hence the cast. A
        // count of 0 adds nothing, and a null entry is added as 0, so positions in the list match
        // those in the object.
        for (int i = 0; i < o->numMetaObjects(); ++i)
            m->add_meta(idOf(o->getMetaObject(static_cast<std::uint32_t>(i))));
    }
}

// Nests four levels: Feature, SpatialObject, GeoObject, PersistentObject. The meta list and the
// type identifier therefore sit in the SpatialObject part, not in the feature's own fields.
void MessageWriter::write_into(const ZdiFeature* o, pz::Feature* m, int version, bool keepMeta)
{
    setParent<pz::SpatialObject>(m, o, version, keepMeta);
    // The three lists are filled with add_ calls, which append. The message has to arrive with
    // these lists empty, as one made by write_new does.
    for (int i = 0; i < o->numAggregations(); ++i)
        m->add_aggregation(idOf(o->getAggregation(static_cast<std::uint32_t>(i))));
    for (int i = 0; i < o->numSpatials(); ++i)
        m->add_spatial(idOf(o->getSpatial(static_cast<std::uint32_t>(i))));
    for (int i = 0; i < o->numCompositions(); ++i)
        m->add_composition(idOf(o->getComposition(static_cast<std::uint32_t>(i))));
    // setParent has already put the same identifier through this test on its way to the
    // PersistentObject part; here the test covers the copy that goes into pid.
    if (version < zirk_protobuf::newestMessageVersion)
        CheckOutside32BitLimits(o->getPersistentID());
    // Repeats the identifier at the top level, so a reader gets it without going down three
    // parents to persistentid.
    m->set_pid(o->getPersistentID());
}

// The parent is GeoObject, not SpatialObject, so nothing further down the chain handles meta
// objects and this overload writes a meta list of its own.
void MessageWriter::write_into(const ZdiGeodataSet* o, pz::GeodataSet* m, int version,
                               bool keepMeta)
{
    setParent<pz::GeoObject>(m, o, version, keepMeta);
    m->set_typeregistry(idOf(o->getTypeRegistry()));
    m->set_spatialreferencesystem(idOf(o->getSpatialReferenceSystem()));
    // The composites are referred to by identifier, in the order of the set; their contents are
    // not part of this message.
    for (int i = 0; i < o->numComposites(); ++i)
        m->add_composite(idOf(o->getComposite(static_cast<std::uint32_t>(i))));
    // Same rule as for a spatial object: the list is emptied first and filled just when keepMeta
    // is true.
    m->clear_meta();
    if (keepMeta) {
        for (int i = 0; i < o->numMetaObjects(); ++i)
            m->add_meta(idOf(o->getMetaObject(static_cast<std::uint32_t>(i))));
    }
}

// Adds the reference system between the SpatialObject part and the concrete geometry classes, so
// points, curves, surfaces and boundaries all carry it in this part.
void MessageWriter::write_into(const ZdiSpatialPropertyObject* o, pz::SpatialPropertyObject* m,
                               int version, bool keepMeta)
{
    setParent<pz::SpatialObject>(m, o, version, keepMeta);
    m->set_spatialreferencesystem(idOf(o->getSpatialReferenceSystem()));
}

// Has no fields of its own, but the level must stay: SinglePoint and MultiPoint messages take a
// Point as their parent.
void MessageWriter::write_into(const ZdiPoint* o, pz::Point* m, int version, bool keepMeta)
{
    setParent<pz::SpatialPropertyObject>(m, o, version, keepMeta);
}

// An intermediate level without own fields, used as the parent of CurveSegment and Path.
void MessageWriter::write_into(const ZdiCurve* o, pz::Curve* m, int version, bool keepMeta)
{
    setParent<pz::SpatialPropertyObject>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiGeometrySurface* o, pz::GeometrySurface* m, int version,
                               bool keepMeta)
{
    setParent<pz::SpatialPropertyObject>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiSinglePoint* o, pz::SinglePoint* m, int version,
                               bool keepMeta)
{
    setParent<pz::Point>(m, o, version, keepMeta);
    // Records whether the point has a position, not where it is. The coordinates go into a
    // Position2D or Position3D message, written from the position object itself.
    m->set_position(o->getPosition() != nullptr);
}

void MessageWriter::write_into(const ZdiMultiPoint* o, pz::MultiPoint* m, int version,
                               bool keepMeta)
{
    setParent<pz::Point>(m, o, version, keepMeta);
    // The number of points stands in for the points, whose positions are not written here.
    m->set_numpoints(o->numPoints());
}

// The shape of the segment is not mentioned in this message; arcs, splines and polylines have
// separate messages, built around CurveShape.
void MessageWriter::write_into(const ZdiCurveSegment* o, pz::CurveSegment* m, int version,
                               bool keepMeta)
{
    setParent<pz::Curve>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiPath* o, pz::Path* m, int version, bool keepMeta)
{
    setParent<pz::Curve>(m, o, version, keepMeta);
    // Unlike the interiors of a complex surface, the curves of a path are given as a count and not
    // as identifiers.
    m->set_numcurves(o->numCurves());
}

// Sits directly on SpatialPropertyObject, beside Curve and GeometrySurface rather than below
// either of them.
void MessageWriter::write_into(const ZdiBoundary* o, pz::Boundary* m, int version, bool keepMeta)
{
    setParent<pz::SpatialPropertyObject>(m, o, version, keepMeta);
    m->set_numcurves(o->numCurves());
}

void MessageWriter::write_into(const ZdiComplexSurface* o, pz::ComplexSurface* m, int version,
                               bool keepMeta)
{
    setParent<pz::SpatialPropertyObject>(m, o, version, keepMeta);
    // The exterior is a single identifier, 0 if the surface has none, while the interiors form a
    // list that may be empty. A surface with exterior 7 and interiors 8 and 9 gives exterior 7 and
    // interior [8, 9].
    m->set_exterior(idOf(o->getExterior()));
    for (int i = 0; i < o->numInteriors(); ++i)
        m->add_interior(idOf(o->getInterior(static_cast<std::uint32_t>(i))));
}

// Goes straight to PersistentObject, so it has neither an attribute count nor a meta list.
void MessageWriter::write_into(const ZdiCurveDirection* o, pz::CurveDirection* m, int version,
                               bool keepMeta)
{
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
    // The trailing underscore comes from the protobuf generator, which appends it to field names
    // that are C++ keywords, here `signed`.
    m->set_signed_(o->isSigned());
    m->set_curve(idOf(o->getCurve()));
}

void MessageWriter::write_into(const ZdiSpatialReferenceSystem* o, pz::SpatialReferenceSystem* m,
                               int version, bool keepMeta)
{
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiCoordinateReferenceSystem* o,
                               pz::CoordinateReferenceSystem* m, int version, bool keepMeta)
{
    setParent<pz::SpatialReferenceSystem>(m, o, version, keepMeta);
    // Everything besides the coordinate system comes from the PersistentObject part, two levels
    // down; the SpatialReferenceSystem level between them adds no field.
    m->set_coordsys(o->getCoordsys());
}

// --- positions and shapes --------------------------------------------------------------

void MessageWriter::write_into(const ZdiShape*, pz::Shape*, int, bool) {}

// A curve shape's message keeps no Shape part.
void MessageWriter::write_into(const ZdiCurveShape*, pz::CurveShape*, int, bool) {}

// Neither does a position's.
void MessageWriter::write_into(const ZdiPosition* o, pz::Position* m, int, bool)
{
    // The chain ends here for all position classes. There is no PersistentObject part, so no
    // identifier is written and the 32-bit test is never reached, whatever the version.
    m->set_x(o->getX());
    m->set_y(o->getY());
}

void MessageWriter::write_into(const ZdiPosition2D* o, pz::Position2D* m, int version,
                               bool keepMeta)
{
    setParent<pz::Position>(m, o, version, keepMeta);
}

// The parent is Position, not Position2D, so x and y lie one level down: the position (10, 20, 5)
// becomes z 5 around a parent with x 10 and y 20.
void MessageWriter::write_into(const ZdiPosition3D* o, pz::Position3D* m, int version,
                               bool keepMeta)
{
    setParent<pz::Position>(m, o, version, keepMeta);
    m->set_z(o->getZ());
}

// Here the coordinates lie two levels down, in Position inside Position2D. A reader has to follow
// both parents to find x and y.
void MessageWriter::write_into(const ZdiPosition2DWAttributes* o, pz::Position2DWAttributes* m,
                               int version, bool keepMeta)
{
    setParent<pz::Position2D>(m, o, version, keepMeta);
    m->set_numattributes(o->numAttributes());
    // Just the presence is stored, true for a non-null pointer. The object behind it has a message
    // of its own, which holds its code.
    m->set_kp(o->getKP() != nullptr);
}

void MessageWriter::write_into(const ZdiPosition3DWAttributes* o, pz::Position3DWAttributes* m,
                               int version, bool keepMeta)
{
    // The z coordinate comes from the Position3D part and x and y from the Position below it.
    setParent<pz::Position3D>(m, o, version, keepMeta);
    m->set_numattributes(o->numAttributes());
    m->set_kp(o->getKP() != nullptr);
}

// Without a setParent call there is no base part, and the version and keepMeta arguments have no
// effect.
void MessageWriter::write_into(const ZdiKP* o, pz::KP* m, int, bool)
{
    m->set_code(o->getCode());
}

void MessageWriter::write_into(const ZdiPolyline* o, pz::Polyline* m, int version, bool keepMeta)
{
    // The CurveShape part has no content but is still set, so has_parent() is true and the
    // serialized message holds an empty submessage. Dropping the call would change the bytes.
    setParent<pz::CurveShape>(m, o, version, keepMeta);
    // The field holds the number of positions, not the positions themselves.
    m->set_positions(o->numPositions());
}

// The message says no more than that the shape is an arc: it consists of the empty CurveShape
// part.
void MessageWriter::write_into(const ZdiArc* o, pz::Arc* m, int version, bool keepMeta)
{
    setParent<pz::CurveShape>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiSpline* o, pz::Spline* m, int version, bool keepMeta)
{
    setParent<pz::CurveShape>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiRectangle* o, pz::Rectangle* m, int version, bool keepMeta)
{
    setParent<pz::Shape>(m, o, version, keepMeta);
    // Each corner is reduced to a flag that tells whether it is set. No corner coordinates are
    // part of the message.
    m->set_lowerleft(o->getLowerLeft() != nullptr);
    m->set_upperleft(o->getUpperLeft() != nullptr);
    m->set_lowerright(o->getLowerRight() != nullptr);
    m->set_upperright(o->getUpperRight() != nullptr);
}

void MessageWriter::write_into(const ZdiPolygon* o, pz::Polygon* m, int version, bool keepMeta)
{
    setParent<pz::Shape>(m, o, version, keepMeta);
}

// The radius is the one value carried; a centre is not written.
void MessageWriter::write_into(const ZdiCircle* o, pz::Circle* m, int version, bool keepMeta)
{
    setParent<pz::Shape>(m, o, version, keepMeta);
    m->set_radius(o->getRadius());
}

// --- attributes ----------------------------------------------------------------------

void MessageWriter::write_into(const ZdiAttribute* o, pz::Attribute* m, int, bool)
{
    // All attribute messages end in this part. It has no PersistentObject below it, so writing an
    // attribute never runs the identifier test, even for an older version.
    m->set_name(o->getName());
    // The type is referred to by its identifier, and 0 means that the attribute has no type.
    m->set_type(idOf(o->getAttributeType()));
}

void MessageWriter::write_into(const ZdiStringAttribute* o, pz::StringAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // Naming the class in the call turns off virtual dispatch: the value is the one
    // ZdiStringAttribute itself returns, even if a derived class overrides getValue.
    m->set_value(o->ZdiStringAttribute::getValue());
}

// The object is a ZdiStringAttribute too, but its message has Attribute as the direct parent,
// without a StringAttribute part between. That is why the value is set here and not inherited from
// the string overload.
void MessageWriter::write_into(const ZdiCodeListAttribute* o, pz::CodeListAttribute* m,
                               int version, bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // Reads the value at string level on purpose of the qualified name, whatever getValue the
    // code-list class may declare itself.
    m->set_value(o->ZdiStringAttribute::getValue());
}

void MessageWriter::write_into(const ZdiWStringAttribute* o, pz::WStringAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiLocalizedStringAttribute* o,
                               pz::LocalizedStringAttribute* m, int version, bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // The same string-level read as for a code list, with the locale stored beside the text. The
    // parent is again Attribute and not StringAttribute.
    m->set_value(o->ZdiStringAttribute::getValue());
    m->set_locale(o->getLocale());
}

void MessageWriter::write_into(const ZdiBoolAttribute* o, pz::BoolAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiIntegerAttribute* o, pz::IntegerAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiInteger64Attribute* o, pz::Integer64Attribute* m,
                               int version, bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiRealAttribute* o, pz::RealAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiCharAttribute* o, pz::CharAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // The character is signed: bytes above 127 widen to negative numbers.
    m->set_value(static_cast<std::int32_t>(static_cast<signed char>(o->getValue())));
}

void MessageWriter::write_into(const ZdiDateAttribute* o, pz::DateAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiDateTimeAttribute* o, pz::DateTimeAttribute* m,
                               int version, bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiTimeAttribute* o, pz::TimeAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiBlobAttribute* o, pz::BlobAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // getBlob returns its result through these two references. The initial values mean "no data",
    // so the test below also holds if the call leaves them as they are.
    const void* data = nullptr;
    std::int32_t length = 0;
    o->getBlob(data, length);
    // The length is signed and must be tested before the cast: -1 turned into size_t would be an
    // enormous size. The setter copies exactly `length` bytes, so zero bytes inside the blob are
    // kept. A null pointer or a length of 0 or less leaves the field cleared.
    if (data != nullptr && length > 0)
        m->set_value(static_cast<const char*>(data), static_cast<std::size_t>(length));
    else
        m->clear_value();
}

// Name and type from the Attribute part are all that the message carries.
void MessageWriter::write_into(const ZdiEnumAttribute* o, pz::EnumAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiStructAttribute* o, pz::StructAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // Counts the members of the struct without writing them, so a nested struct adds no depth to
    // the message.
    m->set_numattributes(o->numAttributes());
}

void MessageWriter::write_into(const ZdiListAttribute* o, pz::ListAttribute* m, int version,
                               bool keepMeta)
{
    setParent<pz::Attribute>(m, o, version, keepMeta);
    // A list of three attributes is stored as the number 3; the elements are not written here.
    m->set_numattributes(o->numAttributes());
}

// --- types, attribute types and code types ---------------------------------------------

void MessageWriter::write_into(const ZdiType* o, pz::Type* m, int version, bool keepMeta)
{
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
    // The qualified calls read the name and description kept by ZdiType itself and bypass
    // overrides in the many classes that pass through this part.
    m->set_name(o->ZdiType::getName());
    m->set_description(o->ZdiType::getDescription());
}

// Attribute types and role types are listed by identifier, so types that refer to one another do
// not pull each other into the message.
void MessageWriter::write_into(const ZdiSpatialObjectType* o, pz::SpatialObjectType* m,
                               int version, bool keepMeta)
{
    setParent<pz::Type>(m, o, version, keepMeta);
    m->set_meta(o->isMeta());
    for (int i = 0; i < o->numAttributeTypes(); ++i)
        m->add_attributetypes(idOf(o->getAttributeType(static_cast<std::uint32_t>(i))));
    for (int i = 0; i < o->numRoleTypes(); ++i)
        m->add_roletypes(idOf(o->getRoleType(static_cast<std::uint32_t>(i))));
}

void MessageWriter::write_into(const ZdiFeatureType* o, pz::FeatureType* m, int version,
                               bool keepMeta)
{
    // The attribute and role lists come with the SpatialObjectType part; this level adds the build
    // and the spatial types.
    setParent<pz::SpatialObjectType>(m, o, version, keepMeta);
    m->set_build(o->getBuild());
    for (int i = 0; i < o->numSpatialTypes(); ++i)
        m->add_spatialtypes(idOf(o->getSpatialType(static_cast<std::uint32_t>(i))));
}

void MessageWriter::write_into(const ZdiSpatialPropertyType* o, pz::SpatialPropertyType* m,
                               int version, bool keepMeta)
{
    setParent<pz::SpatialObjectType>(m, o, version, keepMeta);
}

// Defines the overload of a geometry type that adds no field to SpatialPropertyType. A type that
// gains a field needs a written-out overload in place of its line below.
#define ZIRK_GEOMETRY_TYPE(Class, Message)                                                 \
    void MessageWriter::write_into(const Class* o, pz::Message* m, int version, bool keepMeta) \
    {                                                                                      \
        setParent<pz::SpatialPropertyType>(m, o, version, keepMeta);                       \
    }
// A line here defines the overload but does not make it reachable by class code. For that the
// class also needs an entry in ZIRK_GEODATA_RECORDS, as these seven have.
ZIRK_GEOMETRY_TYPE(ZdiSinglePointType, SinglePointType)
ZIRK_GEOMETRY_TYPE(ZdiMultiPointType, MultiPointType)
ZIRK_GEOMETRY_TYPE(ZdiCurveSegmentType, CurveSegmentType)
ZIRK_GEOMETRY_TYPE(ZdiPathType, PathType)
ZIRK_GEOMETRY_TYPE(ZdiGeometrySurfaceType, GeometrySurfaceType)
ZIRK_GEOMETRY_TYPE(ZdiBoundaryType, BoundaryType)
ZIRK_GEOMETRY_TYPE(ZdiComplexSurfaceType, ComplexSurfaceType)
#undef ZIRK_GEOMETRY_TYPE

void MessageWriter::write_into(const ZdiRoleType* o, pz::RoleType* m, int version, bool keepMeta)
{
    setParent<pz::Type>(m, o, version, keepMeta);
    m->set_stereotype(o->getStereotype());
    m->set_multiplicitymin(o->getMultiplicityMin());
    m->set_multiplicitymax(o->getMultiplicityMax());
    m->set_navigable(o->getNavigable());
    // The enumerator's number goes into the message, so renumbering the association types would
    // change what existing readers understand.
    m->set_associationtype(static_cast<std::int32_t>(o->getAssociationType()));
    // The type at the other end of the role, by identifier, or 0 if there is none.
    m->set_targettype(idOf(o->getTargetType()));
}

void MessageWriter::write_into(const ZdiAttributeType* o, pz::AttributeType* m, int version,
                               bool keepMeta)
{
    setParent<pz::Type>(m, o, version, keepMeta);
    m->set_readonly(o->isReadOnly());
    m->set_zozoname(o->getZOZOName());
    m->set_multiplicitymin(o->getMultiplicityMin());
    m->set_multiplicitymax(o->getMultiplicityMax());
    // The default is another attribute type, referred to by identifier. It is not expanded, so a
    // chain of defaults stays one level deep.
    m->set_defaulttype(idOf(o->getDefaultAttributeType()));
}

void MessageWriter::write_into(const ZdiPrimitiveAttributeType* o, pz::PrimitiveAttributeType* m,
                               int version, bool keepMeta)
{
    setParent<pz::AttributeType>(m, o, version, keepMeta);
    // Tells whether a constraint exists. Its tree is not included; constraint nodes are turned
    // into messages by the second writeByClass.
    m->set_constraint(o->getConstraint() != nullptr);
}

// Defines the overload of an attribute type whose message is a bare wrapper around the primitive
// part, with constraint flag, attribute-type fields, name and identifier nested below it.
#define ZIRK_PRIMITIVE_TYPE(Class, Message)                                                \
    void MessageWriter::write_into(const Class* o, pz::Message* m, int version, bool keepMeta) \
    {                                                                                      \
        setParent<pz::PrimitiveAttributeType>(m, o, version, keepMeta);                    \
    }
// The real, code-list and enum types are not listed because their overloads do more than this
// macro: two add a field, and the enum type builds its primitive part by hand.
ZIRK_PRIMITIVE_TYPE(ZdiStringAttributeType, StringAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiWStringAttributeType, WStringAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiBoolAttributeType, BoolAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiIntegerAttributeType, IntegerAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiInteger64AttributeType, Integer64AttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiTimeAttributeType, TimeAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiDateAttributeType, DateAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiDateTimeAttributeType, DateTimeAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiLocalizedStringAttributeType, LocalizedStringAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiBlobAttributeType, BlobAttributeType)
ZIRK_PRIMITIVE_TYPE(ZdiCharAttributeType, CharAttributeType)
#undef ZIRK_PRIMITIVE_TYPE

// An enum attribute type is no primitive attribute type in the model, but its message
// keeps the primitive part: without a constraint, around the attribute-type part.
void MessageWriter::write_into(const ZdiEnumAttributeType* o, pz::EnumAttributeType* m,
                               int version, bool keepMeta)
{
    // setParent cannot make this part: it would look for a write_into that accepts the object as a
    // ZdiPrimitiveAttributeType, which it is not.
    auto primitive = std::make_unique<pz::PrimitiveAttributeType>();
    // Here the hand-made part is the message that receives a parent. If the identifier test below
    // raises, the unique_ptr still owns the part and frees it.
    setParent<pz::AttributeType>(primitive.get(), o, version, keepMeta);
    primitive->set_constraint(false);
    // Ownership passes to m in this call, so it comes last, after every step that can raise.
    m->set_allocated_parent(primitive.release());
}

void MessageWriter::write_into(const ZdiRealAttributeType* o, pz::RealAttributeType* m,
                               int version, bool keepMeta)
{
    setParent<pz::PrimitiveAttributeType>(m, o, version, keepMeta);
    m->set_numdecimals(o->getNumDecimals());
}

void MessageWriter::write_into(const ZdiCodeListAttributeType* o, pz::CodeListAttributeType* m,
                               int version, bool keepMeta)
{
    setParent<pz::PrimitiveAttributeType>(m, o, version, keepMeta);
    // Counts code types just when they are the type's own. A type using 12 codes that are not
    // private gives 0, the same as a private list without entries, so 0 does not prove that there
    // are no codes.
    m->set_numcodetypes(o->hasPrivateCodeTypes() ? o->numCodeTypes() : 0);
}

void MessageWriter::write_into(const ZdiCodeType* o, pz::CodeType* m, int version, bool keepMeta)
{
    // A code type is no ZdiType in the messages: its parent is PersistentObject directly, and its
    // name is therefore a field of this message.
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_definition(o->getDefinition());
    m->set_value(o->getValue());
}

void MessageWriter::write_into(const ZdiStructAttributeType* o, pz::StructAttributeType* m,
                               int version, bool keepMeta)
{
    setParent<pz::AttributeType>(m, o, version, keepMeta);
    // Member types keep their order, and a null member appears as 0 and not as a gap.
    for (int i = 0; i < o->numAttributeTypes(); ++i)
        m->add_attributetype(idOf(o->getAttributeType(static_cast<std::uint32_t>(i))));
}

void MessageWriter::write_into(const ZdiListAttributeType* o, pz::ListAttributeType* m,
                               int version, bool keepMeta)
{
    setParent<pz::AttributeType>(m, o, version, keepMeta);
    // The element type of the list, by identifier. The list type's own identifier is in the
    // PersistentObject part, three parents down.
    m->set_type(idOf(o->getAttributeType()));
}

// --- type registries and feature-type groups -------------------------------------------

void MessageWriter::write_into(const ZdiTypeRegistry* o, pz::TypeRegistry* m, int version,
                               bool keepMeta)
{
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_major(o->getMajor());
    m->set_minor(o->getMinor());
}

void MessageWriter::write_into(const ZdiFeatureTypeRegistry* o, pz::FeatureTypeRegistry* m,
                               int version, bool keepMeta)
{
    setParent<pz::TypeRegistry>(m, o, version, keepMeta);
    // Registered types are listed by identifier; each has to be written separately to get its
    // definition.
    for (int i = 0; i < o->numFeatureTypes(); ++i)
        m->add_featuretypes(idOf(o->getFeatureType(static_cast<std::uint32_t>(i))));
    // 0 if the registry has no group. The group can be a single or a composed one, and the
    // identifier does not tell which.
    m->set_featuretypegroup(idOf(o->getFeatureTypeGroup()));
}

void MessageWriter::write_into(const ZdiSpatialPropertyTypeRegistry* o,
                               pz::SpatialPropertyTypeRegistry* m, int version, bool keepMeta)
{
    setParent<pz::TypeRegistry>(m, o, version, keepMeta);
    for (int i = 0; i < o->numSpatialPropertyTypes(); ++i)
        m->add_spatialpropertytypes(
            idOf(o->getSpatialPropertyType(static_cast<std::uint32_t>(i))));
}

void MessageWriter::write_into(const ZdiAttributeTypeRegistry* o, pz::AttributeTypeRegistry* m,
                               int version, bool keepMeta)
{
    setParent<pz::TypeRegistry>(m, o, version, keepMeta);
    // This registry gives two counts where the feature and spatial-property registries give
    // identifiers, so a reader learns how many types there are but not which.
    m->set_numdefaultattributetypes(o->numDefaultAttributeTypes());
    m->set_numattributetypes(o->numAttributeTypes());
}

void MessageWriter::write_into(const ZdiComposedTypeRegistry* o, pz::ComposedTypeRegistry* m,
                               int version, bool keepMeta)
{
    setParent<pz::TypeRegistry>(m, o, version, keepMeta);
    m->set_standard(o->getStandard());
    // This is the registry's own version, taken from the object. It has nothing to do with the
    // `version` parameter, which selects the message version.
    m->set_version(o->getVersion());
    // The three inner registries are reported as present or absent, without their identifiers.
    m->set_hasfeaturetyperegistry(o->getFeatureTypeRegistry() != nullptr);
    m->set_hasspatialpropertytyperegistry(o->getSpatialPropertyTypeRegistry() != nullptr);
    m->set_hasattributetyperegistry(o->getAttributeTypeRegistry() != nullptr);
}

void MessageWriter::write_into(const ZdiFeatureTypeGroup* o, pz::FeatureTypeGroup* m, int version,
                               bool keepMeta)
{
    setParent<pz::PersistentObject>(m, o, version, keepMeta);
    m->set_name(o->getName());
    m->set_description(o->getDescription());
}

void MessageWriter::write_into(const ZdiComposedFeatureTypeGroup* o,
                               pz::ComposedFeatureTypeGroup* m, int version, bool keepMeta)
{
    setParent<pz::FeatureTypeGroup>(m, o, version, keepMeta);
    // Subgroups are named by identifier and not descended into, so the depth of the group tree
    // does not matter here.
    for (int i = 0; i < o->numFeatureTypeGroups(); ++i)
        m->add_featuretypegroups(idOf(o->getFeatureTypeGroup(static_cast<std::uint32_t>(i))));
}

void MessageWriter::write_into(const ZdiSingleFeatureTypeGroup* o, pz::SingleFeatureTypeGroup* m,
                               int version, bool keepMeta)
{
    setParent<pz::FeatureTypeGroup>(m, o, version, keepMeta);
    // The one feature type of the group, or 0 if none is set.
    m->set_featuretype(idOf(o->getFeatureType()));
}

// --- constraint nodes ------------------------------------------------------------------

void MessageWriter::write_into(const ZdiConstraintOperator*, pz::ConstraintOperator*, int, bool) {}

// The message holds an empty ConstraintOperator part and nothing about the operands. The kind of
// operator is told by the message type alone.
void MessageWriter::write_into(const ZdiAND* o, pz::AND* m, int version, bool keepMeta)
{
    setParent<pz::ConstraintOperator>(m, o, version, keepMeta);
}

void MessageWriter::write_into(const ZdiOR* o, pz::OR* m, int version, bool keepMeta)
{
    setParent<pz::ConstraintOperator>(m, o, version, keepMeta);
}

// Ends the chain for the six comparisons. No operand is written, just whether case is ignored.
void MessageWriter::write_into(const ZdiConstraintComparison* o, pz::ConstraintComparison* m, int,
                               bool)
{
    m->set_ignorecase(o->isIgnoreCase());
}

// Defines the overload of a comparison, which differs from the others in message type alone; the
// ignore-case flag comes from the shared parent part.
#define ZIRK_COMPARISON(Class, Message)                                                    \
    void MessageWriter::write_into(const Class* o, pz::Message* m, int version, bool keepMeta) \
    {                                                                                      \
        setParent<pz::ConstraintComparison>(m, o, version, keepMeta);                      \
    }
ZIRK_COMPARISON(ZdiEqual, Equal)
ZIRK_COMPARISON(ZdiNotEqual, NotEqual)
ZIRK_COMPARISON(ZdiGreaterThan, GreaterThan)
ZIRK_COMPARISON(ZdiGreaterThanOrEqual, GreaterThanOrEqual)
ZIRK_COMPARISON(ZdiLessThan, LessThan)
ZIRK_COMPARISON(ZdiLessThanOrEqual, LessThanOrEqual)
#undef ZIRK_COMPARISON

// --- message by class code -------------------------------------------------------------

// X(class, message): the geodata classes whose records carry a message, constraint nodes
// apart.
#define ZIRK_GEODATA_RECORDS(X) \
    X(ZdiArc, Arc) \
    X(ZdiAttributeTypeRegistry, AttributeTypeRegistry) \
    X(ZdiBlobAttribute, BlobAttribute) \
    X(ZdiBlobAttributeType, BlobAttributeType) \
    X(ZdiBoolAttribute, BoolAttribute) \
    X(ZdiBoolAttributeType, BoolAttributeType) \
    X(ZdiBoundary, Boundary) \
    X(ZdiBoundaryType, BoundaryType) \
    X(ZdiCharAttribute, CharAttribute) \
    X(ZdiCharAttributeType, CharAttributeType) \
    X(ZdiCircle, Circle) \
    X(ZdiCodeListAttribute, CodeListAttribute) \
    X(ZdiCodeListAttributeType, CodeListAttributeType) \
    X(ZdiCodeType, CodeType) \
    X(ZdiComplexSurface, ComplexSurface) \
    X(ZdiComplexSurfaceType, ComplexSurfaceType) \
    X(ZdiComposedFeatureTypeGroup, ComposedFeatureTypeGroup) \
    X(ZdiComposedTypeRegistry, ComposedTypeRegistry) \
    X(ZdiCoordinateReferenceSystem, CoordinateReferenceSystem) \
    X(ZdiCurveDirection, CurveDirection) \
    X(ZdiCurveSegment, CurveSegment) \
    X(ZdiCurveSegmentType, CurveSegmentType) \
    X(ZdiDateAttribute, DateAttribute) \
    X(ZdiDateAttributeType, DateAttributeType) \
    X(ZdiDateTimeAttribute, DateTimeAttribute) \
    X(ZdiDateTimeAttributeType, DateTimeAttributeType) \
    X(ZdiEnumAttribute, EnumAttribute) \
    X(ZdiEnumAttributeType, EnumAttributeType) \
    X(ZdiFeature, Feature) \
    X(ZdiFeatureType, FeatureType) \
    X(ZdiFeatureTypeRegistry, FeatureTypeRegistry) \
    X(ZdiGeodataSet, GeodataSet) \
    X(ZdiGeometrySurface, GeometrySurface) \
    X(ZdiGeometrySurfaceType, GeometrySurfaceType) \
    X(ZdiInteger64Attribute, Integer64Attribute) \
    X(ZdiInteger64AttributeType, Integer64AttributeType) \
    X(ZdiIntegerAttribute, IntegerAttribute) \
    X(ZdiIntegerAttributeType, IntegerAttributeType) \
    X(ZdiKP, KP) \
    X(ZdiListAttribute, ListAttribute) \
    X(ZdiListAttributeType, ListAttributeType) \
    X(ZdiLocalizedStringAttribute, LocalizedStringAttribute) \
    X(ZdiLocalizedStringAttributeType, LocalizedStringAttributeType) \
    X(ZdiMultiPoint, MultiPoint) \
    X(ZdiMultiPointType, MultiPointType) \
    X(ZdiPath, Path) \
    X(ZdiPathType, PathType) \
    X(ZdiPolygon, Polygon) \
    X(ZdiPolyline, Polyline) \
    X(ZdiPosition2D, Position2D) \
    X(ZdiPosition2DWAttributes, Position2DWAttributes) \
    X(ZdiPosition3D, Position3D) \
    X(ZdiPosition3DWAttributes, Position3DWAttributes) \
    X(ZdiRealAttribute, RealAttribute) \
    X(ZdiRealAttributeType, RealAttributeType) \
    X(ZdiRectangle, Rectangle) \
    X(ZdiRoleType, RoleType) \
    X(ZdiSingleFeatureTypeGroup, SingleFeatureTypeGroup) \
    X(ZdiSinglePoint, SinglePoint) \
    X(ZdiSinglePointType, SinglePointType) \
    X(ZdiSpatialPropertyTypeRegistry, SpatialPropertyTypeRegistry) \
    X(ZdiSpline, Spline) \
    X(ZdiStringAttribute, StringAttribute) \
    X(ZdiStringAttributeType, StringAttributeType) \
    X(ZdiStructAttribute, StructAttribute) \
    X(ZdiStructAttributeType, StructAttributeType) \
    X(ZdiTimeAttribute, TimeAttribute) \
    X(ZdiTimeAttributeType, TimeAttributeType) \
    X(ZdiWStringAttribute, WStringAttribute) \
    X(ZdiWStringAttributeType, WStringAttributeType)

#define ZIRK_CONSTRAINT_RECORDS(X) \
    X(ZdiConstraintOperator, ConstraintOperator) \
    X(ZdiAND, AND) \
    X(ZdiOR, OR) \
    X(ZdiEqual, Equal) \
    X(ZdiNotEqual, NotEqual) \
    X(ZdiGreaterThan, GreaterThan) \
    X(ZdiGreaterThanOrEqual, GreaterThanOrEqual) \
    X(ZdiLessThan, LessThan) \
    X(ZdiLessThanOrEqual, LessThanOrEqual)

#define ZIRK_WRITE_CASE(Class, Message) \
    case Class::classCode:              \
        return write_new<pz::Message>(static_cast<const Class*>(object), version, keepMeta);

namespace zirk_protobuf {

// Marked [[noreturn]] because the default branches of both writeByClass overloads end in this call
// without returning a value. It must not come back to them.
[[noreturn]] void raiseNoMessage(std::int64_t classCode, const char* function)
{
    // Naming a class code without a wire code fails first, with the type-code error.
    const std::string name = ConvertTypeCodeToString(classCode);
    // The error is reported under the name given in `function`, so it points to the caller's entry
    // point and not to this helper.
    ZIRK_RAISE_IN(function, "Write_any in MessageUtil not implemented for " + name +
                                " in MessageUtil");
}

} // namespace zirk_protobuf

// Picks the message by the object's class code and builds it with write_new. The caller owns the
// result, and object must not be null, since its code is read at once. To support a new class,
// give it a write_into overload and an entry in ZIRK_GEODATA_RECORDS.
google::protobuf::Message* MessageWriter::writeByClass(const ZdiBase* object, int version,
                                                       bool keepMeta, const char* function)
{
    // The code must match the object's real class, because each case casts down with static_cast,
    // which checks nothing at run time. A class listed twice, or two classes sharing a code, would
    // stop compilation with a duplicate case.
    switch (object->type_code()) {
        ZIRK_GEODATA_RECORDS(ZIRK_WRITE_CASE)
    default:
        // Reached by classes that serve just as parent parts, such as ZdiShape or ZdiTypeRegistry,
        // as well as by codes of other kinds. A derived class with its own code also lands here;
        // there is no fallback to the message of its base.
        zirk_protobuf::raiseNoMessage(object->type_code(), function);
    }
}

// The counterpart for constraint nodes, chosen at compile time by the pointer's static type.
// Ownership and the non-null rule are the same as for the other overload.
google::protobuf::Message* MessageWriter::writeByClass(const ZdiConstraintNode* object,
                                                       int version, bool keepMeta,
                                                       const char* function)
{
    switch (object->type_code()) {
        // ZdiConstraintOperator itself is in this list and yields an empty message, while
        // ZdiConstraintComparison is not and falls through to the error.
        ZIRK_CONSTRAINT_RECORDS(ZIRK_WRITE_CASE)
    default:
        zirk_protobuf::raiseNoMessage(object->type_code(), function);
    }
}
