#pragma once
// MessageWriter: the messages of the object stream, filled from model objects.
//
// write_into has one overload per model class and its protozirk message (the class name
// without its prefix; ArchiveMetadata's message is pbArchiveMetadata). Each copies the
// values its class adds and hands the base class's values to the base class's overload,
// whose message it stores in field 1 `parent`. References travel as persistent
// identifiers (0 for none); owned objects only as counts or presence flags, because they
// follow as child records. `version` is the target stream version (3 to 5): below 5 a
// persistent identifier outside the signed 32-bit range is refused. `keepMeta` says
// whether the meta objects of spatial objects are listed.
//
// write_any builds the message of an object's exact class, found by its class code, for
// an object held through any base class; the caller owns the result.
#include <cstdint>

#include <boost/current_function.hpp>

#include "ZirkProtobuf_export.h"
#include "ZsActionClasses.h"
#include "ZsArchiveClasses.h"
#include "ZsGeodataClasses.h"
#include "ZsQueryClasses.h"

namespace google::protobuf {
class Message;
}

struct ZAdmUser;
struct ZAdmUserSet;
class ArchiveMetadata;

// X(model class, message) for every write_into overload.
#define ZIRK_MESSAGE_PAIRS(X) \
    X(ZdiPersistentObject, PersistentObject) \
    X(ZdiGeoObject, GeoObject) \
    X(ZdiSpatialObject, SpatialObject) \
    X(ZdiFeature, Feature) \
    X(ZdiGeodataSet, GeodataSet) \
    X(ZdiSpatialPropertyObject, SpatialPropertyObject) \
    X(ZdiPoint, Point) \
    X(ZdiCurve, Curve) \
    X(ZdiGeometrySurface, GeometrySurface) \
    X(ZdiSinglePoint, SinglePoint) \
    X(ZdiMultiPoint, MultiPoint) \
    X(ZdiCurveSegment, CurveSegment) \
    X(ZdiPath, Path) \
    X(ZdiBoundary, Boundary) \
    X(ZdiComplexSurface, ComplexSurface) \
    X(ZdiCurveDirection, CurveDirection) \
    X(ZdiSpatialReferenceSystem, SpatialReferenceSystem) \
    X(ZdiCoordinateReferenceSystem, CoordinateReferenceSystem) \
    X(ZdiShape, Shape) \
    X(ZdiCurveShape, CurveShape) \
    X(ZdiPosition, Position) \
    X(ZdiPosition2D, Position2D) \
    X(ZdiPosition3D, Position3D) \
    X(ZdiPosition2DWAttributes, Position2DWAttributes) \
    X(ZdiPosition3DWAttributes, Position3DWAttributes) \
    X(ZdiKP, KP) \
    X(ZdiPolyline, Polyline) \
    X(ZdiArc, Arc) \
    X(ZdiSpline, Spline) \
    X(ZdiRectangle, Rectangle) \
    X(ZdiPolygon, Polygon) \
    X(ZdiCircle, Circle) \
    X(ZdiAttribute, Attribute) \
    X(ZdiStringAttribute, StringAttribute) \
    X(ZdiCodeListAttribute, CodeListAttribute) \
    X(ZdiWStringAttribute, WStringAttribute) \
    X(ZdiLocalizedStringAttribute, LocalizedStringAttribute) \
    X(ZdiBoolAttribute, BoolAttribute) \
    X(ZdiIntegerAttribute, IntegerAttribute) \
    X(ZdiInteger64Attribute, Integer64Attribute) \
    X(ZdiRealAttribute, RealAttribute) \
    X(ZdiCharAttribute, CharAttribute) \
    X(ZdiDateAttribute, DateAttribute) \
    X(ZdiDateTimeAttribute, DateTimeAttribute) \
    X(ZdiTimeAttribute, TimeAttribute) \
    X(ZdiBlobAttribute, BlobAttribute) \
    X(ZdiEnumAttribute, EnumAttribute) \
    X(ZdiStructAttribute, StructAttribute) \
    X(ZdiListAttribute, ListAttribute) \
    X(ZdiType, Type) \
    X(ZdiSpatialObjectType, SpatialObjectType) \
    X(ZdiFeatureType, FeatureType) \
    X(ZdiSpatialPropertyType, SpatialPropertyType) \
    X(ZdiSinglePointType, SinglePointType) \
    X(ZdiMultiPointType, MultiPointType) \
    X(ZdiCurveSegmentType, CurveSegmentType) \
    X(ZdiPathType, PathType) \
    X(ZdiGeometrySurfaceType, GeometrySurfaceType) \
    X(ZdiBoundaryType, BoundaryType) \
    X(ZdiComplexSurfaceType, ComplexSurfaceType) \
    X(ZdiRoleType, RoleType) \
    X(ZdiAttributeType, AttributeType) \
    X(ZdiPrimitiveAttributeType, PrimitiveAttributeType) \
    X(ZdiStringAttributeType, StringAttributeType) \
    X(ZdiWStringAttributeType, WStringAttributeType) \
    X(ZdiBoolAttributeType, BoolAttributeType) \
    X(ZdiIntegerAttributeType, IntegerAttributeType) \
    X(ZdiInteger64AttributeType, Integer64AttributeType) \
    X(ZdiTimeAttributeType, TimeAttributeType) \
    X(ZdiDateAttributeType, DateAttributeType) \
    X(ZdiDateTimeAttributeType, DateTimeAttributeType) \
    X(ZdiLocalizedStringAttributeType, LocalizedStringAttributeType) \
    X(ZdiBlobAttributeType, BlobAttributeType) \
    X(ZdiCharAttributeType, CharAttributeType) \
    X(ZdiEnumAttributeType, EnumAttributeType) \
    X(ZdiRealAttributeType, RealAttributeType) \
    X(ZdiCodeListAttributeType, CodeListAttributeType) \
    X(ZdiCodeType, CodeType) \
    X(ZdiStructAttributeType, StructAttributeType) \
    X(ZdiListAttributeType, ListAttributeType) \
    X(ZdiTypeRegistry, TypeRegistry) \
    X(ZdiFeatureTypeRegistry, FeatureTypeRegistry) \
    X(ZdiSpatialPropertyTypeRegistry, SpatialPropertyTypeRegistry) \
    X(ZdiAttributeTypeRegistry, AttributeTypeRegistry) \
    X(ZdiComposedTypeRegistry, ComposedTypeRegistry) \
    X(ZdiFeatureTypeGroup, FeatureTypeGroup) \
    X(ZdiComposedFeatureTypeGroup, ComposedFeatureTypeGroup) \
    X(ZdiSingleFeatureTypeGroup, SingleFeatureTypeGroup) \
    X(ZdiConstraintOperator, ConstraintOperator) \
    X(ZdiAND, AND) \
    X(ZdiOR, OR) \
    X(ZdiConstraintComparison, ConstraintComparison) \
    X(ZdiEqual, Equal) \
    X(ZdiNotEqual, NotEqual) \
    X(ZdiGreaterThan, GreaterThan) \
    X(ZdiGreaterThanOrEqual, GreaterThanOrEqual) \
    X(ZdiLessThan, LessThan) \
    X(ZdiLessThanOrEqual, LessThanOrEqual) \
    X(ZdiQuery, Query) \
    X(ZdiUserReferenceSystem, UserReferenceSystem) \
    X(ZdiPredicate, Predicate) \
    X(ZdiRequest, Request) \
    X(ZdiNotificationEvent, NotificationEvent) \
    X(ZdiStatement, Statement) \
    X(ZdiBooleanExpression, BooleanExpression) \
    X(ZdiComparison, Comparison) \
    X(ZdiPrimitive, Primitive) \
    X(ZdiAccessor, Accessor) \
    X(ZdiQueryAttributeType, QueryAttributeType) \
    X(ZdiRelationship, Relationship) \
    X(ZdiSpatialOperator, SpatialOperator) \
    X(ZdiQueryPersistentID, QueryPersistentID) \
    X(ZdiQueryPersistentIDs, QueryPersistentIDs) \
    X(ZdiQueryShape, QueryShape) \
    X(ZdiQueryUUIDs, QueryUUIDs) \
    X(ZdiQueryValue, QueryValue) \
    X(ZdiAttributeRequest, AttributeRequest) \
    X(ZdiGeodataRequest, GeodataRequest) \
    X(ZdiShapeRequest, ShapeRequest) \
    X(ZdiNotificationRequest, NotificationRequest) \
    X(ZdiTypeRegistryRequest, TypeRegistryRequest) \
    X(ZdiResult, Result) \
    X(ZdiErrorResult, ErrorResult) \
    X(ZdiGeodataResult, GeodataResult) \
    X(ZdiTypeRegistryResult, TypeRegistryResult) \
    X(ZdiNotificationID, NotificationID) \
    X(ZdiAOIUpdateEvent, AOIUpdateEvent) \
    X(ZdiFeatureUpdateEvent, FeatureUpdateEvent) \
    X(ZdiTypeRegistryUpdateEvent, TypeRegistryUpdateEvent) \
    X(ZdiSpatialAreaUpdateEvent, SpatialAreaUpdateEvent) \
    X(ZdiConflict, Conflict) \
    X(ZdiConflictSet, ConflictSet) \
    X(ZdiActionSequence, ActionSequence) \
    X(ZdiAction, Action) \
    X(ZdiSetAction, SetAction) \
    X(ZdiFeatureAction, FeatureAction) \
    X(ZdiExecuteAction, ExecuteAction) \
    X(ZdiServerState, ServerState) \
    X(ZdiCreate, Create) \
    X(ZdiCreateType, CreateType) \
    X(ZdiErase, Erase) \
    X(ZdiEraseNotification, EraseNotification) \
    X(ZdiEraseType, EraseType) \
    X(ZdiModify, Modify) \
    X(ZdiReindex, Reindex) \
    X(ZdiReplace, Replace) \
    X(ZdiReplaceArchiveHeading, ReplaceArchiveHeading) \
    X(ZdiReplaceType, ReplaceType) \
    X(ZdiUnlock, Unlock) \
    X(ZdiSelectionSet, SelectionSet) \
    X(ZdiModifyAction, ModifyAction) \
    X(ZdiCompositeSelectionSet, CompositeSelectionSet) \
    X(ZdiFeatureSet, FeatureSet) \
    X(ZdiQuerySet, QuerySet) \
    X(ZdaArchiveBase, ArchiveBase) \
    X(ZdaArchivePersistent, ArchivePersistent) \
    X(ZdaAccessCode, AccessCode) \
    X(ZdaAccessMode, AccessMode) \
    X(ZdaAccessModeSet, AccessModeSet) \
    X(ZdaArchive, Archive) \
    X(ZdaComposedArchive, ComposedArchive) \
    X(ZdaSingleArchive, SingleArchive) \
    X(ZdaAvailableArchive, AvailableArchive) \
    X(ZdaPrivateArchive, PrivateArchive) \
    X(ZdaAreaOfInterest, AreaOfInterest) \
    X(ZdaComposedAreaOfInterest, ComposedAreaOfInterest) \
    X(ZdaSingleAreaOfInterest, SingleAreaOfInterest) \
    X(ZdaConnectString, ConnectString) \
    X(ZdaDcfConnection, DcfConnection) \
    X(ZdaOptionalClientReferenceSystem, OptionalClientReferenceSystem) \
    X(ZdaPhysicalArchive, PhysicalArchive) \
    X(ZdaPortal, Portal) \
    X(ZdaServer, Server) \
    X(ZdaServerSet, ServerSet) \
    X(ZdaStorageCoordinateSystem, StorageCoordinateSystem) \
    X(ZdaTypeCatalog, TypeCatalog) \
    X(ZAdmUser, AdmUser) \
    X(ZAdmUserSet, AdmUserSet) \
    X(ArchiveMetadata, pbArchiveMetadata)

namespace protozirk {
#define ZIRK_DECLARE_MESSAGE(Class, Message) class Message;
ZIRK_MESSAGE_PAIRS(ZIRK_DECLARE_MESSAGE)
#undef ZIRK_DECLARE_MESSAGE
} // namespace protozirk

class ZIRKPROTOBUF_EXPORT MessageWriter {
public:
    MessageWriter& operator=(const MessageWriter&) { return *this; }
    MessageWriter& operator=(MessageWriter&&) { return *this; }

#define ZIRK_DECLARE_WRITE_INTO(Class, Message) \
    static void write_into(const Class* object, protozirk::Message* message, int version, \
                           bool keepMeta);
    ZIRK_MESSAGE_PAIRS(ZIRK_DECLARE_WRITE_INTO)
#undef ZIRK_DECLARE_WRITE_INTO

    // Returns when id lies in the signed 32-bit range; otherwise throws the message that
    // asks for an upgrade of the application.
    static void CheckOutside32BitLimits(std::int64_t id);

    // A new message M filled by write_into from the object (MessageWriterFactory.h).
    template <class M, class Object>
    static M* write_new(const Object* object, int version, bool keepMeta);
    // The message of an action sequence depends on neither version nor flag; M is
    // protozirk::ActionSequence.
    template <class M>
    static M* write_new(const ZdiActionSequence* sequence);

    // The message of the object's exact class. A class without a message throws
    // "Write_any in MessageUtil not implemented for " + its wire name + " in MessageUtil",
    // or, for a class without a wire code, the type-code error.
    template <class T>
    static google::protobuf::Message* write_any(T* object, int version, bool keepMeta)
    {
        return writeByClass(object, version, keepMeta, BOOST_CURRENT_FUNCTION);
    }

    // The dispatch by class code behind write_any, one per model root; `function` names
    // the caller in an error.
    static google::protobuf::Message* writeByClass(const ZdiBase* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdiConstraintNode* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdiQueryBase* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdiActionBase* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdaArchiveBase* object, int version,
                                                   bool keepMeta, const char* function);
    // This library's own record classes, whose class code is fixed.
    static google::protobuf::Message* writeByClass(const ZAdmUser* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZAdmUserSet* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ArchiveMetadata* object, int version,
                                                   bool keepMeta, const char* function);
};
