#pragma once
// The classes of the object stream and their protozirk messages (the class name without
// its prefix; ArchiveMetadata's message is pbArchiveMetadata), one list for the writer
// (MessageWriter) and the reader (ProtobufDeserializer).
#include "ZsActionClasses.h"
#include "ZsArchiveClasses.h"
#include "ZsGeodataClasses.h"
#include "ZsQueryClasses.h"

struct ZAdmUser;
struct ZAdmUserSet;
class ArchiveMetadata;

// X(model class, message): the classes that a reader of their own fills from their
// message (abstract levels included, which fill the base part of their subclasses).
#define ZIRK_READ_PAIRS(X) \
    X(ZdiPersistentObject, PersistentObject) \
    X(ZdiGeoObject, GeoObject) \
    X(ZdiSpatialObject, SpatialObject) \
    X(ZdiSpatialPropertyObject, SpatialPropertyObject) \
    X(ZdiPoint, Point) \
    X(ZdiCurve, Curve) \
    X(ZdiSpatialReferenceSystem, SpatialReferenceSystem) \
    X(ZdiCoordinateReferenceSystem, CoordinateReferenceSystem) \
    X(ZdiGeodataSet, GeodataSet) \
    X(ZdiFeature, Feature) \
    X(ZdiSinglePoint, SinglePoint) \
    X(ZdiMultiPoint, MultiPoint) \
    X(ZdiCurveSegment, CurveSegment) \
    X(ZdiPath, Path) \
    X(ZdiBoundary, Boundary) \
    X(ZdiCurveDirection, CurveDirection) \
    X(ZdiGeometrySurface, GeometrySurface) \
    X(ZdiComplexSurface, ComplexSurface) \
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
    X(ZdiCircle, Circle) \
    X(ZdiPolygon, Polygon) \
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
    X(ZdiRequest, Request) \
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
    X(ZdiNotificationEvent, NotificationEvent) \
    X(ZdiAOIUpdateEvent, AOIUpdateEvent) \
    X(ZdiFeatureUpdateEvent, FeatureUpdateEvent) \
    X(ZdiTypeRegistryUpdateEvent, TypeRegistryUpdateEvent) \
    X(ZdiSpatialAreaUpdateEvent, SpatialAreaUpdateEvent) \
    X(ZdiConflict, Conflict) \
    X(ZdiConflictSet, ConflictSet) \
    X(ZdiAction, Action) \
    X(ZdiActionSequence, ActionSequence) \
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

// X(model class, message) for every write_into overload: the classes read, and the two
// shape levels, which carry no values (their writers are empty, and nothing reads them).
#define ZIRK_MESSAGE_PAIRS(X) \
    ZIRK_READ_PAIRS(X) \
    X(ZdiShape, Shape) \
    X(ZdiCurveShape, CurveShape)

namespace protozirk {
#define ZIRK_DECLARE_MESSAGE(Class, Message) class Message;
ZIRK_MESSAGE_PAIRS(ZIRK_DECLARE_MESSAGE)
#undef ZIRK_DECLARE_MESSAGE
} // namespace protozirk
