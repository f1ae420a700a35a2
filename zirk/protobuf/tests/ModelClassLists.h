/*
 * Five X-macro lists name the model classes by family, each as one macro that applies its argument
 * to every class name in turn. A test passes a macro of its own as X and so gets one piece of code
 * per class, without repeating the names. The lists hold 70, 9, 32, 21 and 17 names, 149 together,
 * and three record classes checked by hand bring the total to 152. A class added to or taken from
 * a list changes that total, which EveryClassHasItsChildItems compares with a fixed number. Each
 * listed class needs a constructor callable without arguments and a pointer convertible to its
 * family's root.
 */
#pragma once
// The serializable classes of each model, one X(Class) per class: with the library's own
// three record classes they are the 152 classes that the object stream carries.

#define GEODATA_CLASSES(X) \
    X(ZdiArc) \
    X(ZdiAttributeTypeRegistry) \
    X(ZdiBlobAttribute) \
    X(ZdiBlobAttributeType) \
    X(ZdiBoolAttribute) \
    X(ZdiBoolAttributeType) \
    X(ZdiBoundary) \
    X(ZdiBoundaryType) \
    X(ZdiCharAttribute) \
    X(ZdiCharAttributeType) \
    X(ZdiCircle) \
    X(ZdiCodeListAttribute) \
    X(ZdiCodeListAttributeType) \
    X(ZdiCodeType) \
    X(ZdiComplexSurface) \
    X(ZdiComplexSurfaceType) \
    X(ZdiComposedFeatureTypeGroup) \
    X(ZdiComposedTypeRegistry) \
    X(ZdiCoordinateReferenceSystem) \
    X(ZdiCurveDirection) \
    X(ZdiCurveSegment) \
    X(ZdiCurveSegmentType) \
    X(ZdiDateAttribute) \
    X(ZdiDateAttributeType) \
    X(ZdiDateTimeAttribute) \
    X(ZdiDateTimeAttributeType) \
    X(ZdiEnumAttribute) \
    X(ZdiEnumAttributeType) \
    X(ZdiFeature) \
    X(ZdiFeatureType) \
    X(ZdiFeatureTypeRegistry) \
    X(ZdiGeodataSet) \
    X(ZdiGeometrySurface) \
    X(ZdiGeometrySurfaceType) \
    X(ZdiInteger64Attribute) \
    X(ZdiInteger64AttributeType) \
    X(ZdiIntegerAttribute) \
    X(ZdiIntegerAttributeType) \
    X(ZdiKP) \
    X(ZdiListAttribute) \
    X(ZdiListAttributeType) \
    X(ZdiLocalizedStringAttribute) \
    X(ZdiLocalizedStringAttributeType) \
    X(ZdiMultiPoint) \
    X(ZdiMultiPointType) \
    X(ZdiPath) \
    X(ZdiPathType) \
    X(ZdiPolygon) \
    X(ZdiPolyline) \
    X(ZdiPosition2D) \
    X(ZdiPosition2DWAttributes) \
    X(ZdiPosition3D) \
    X(ZdiPosition3DWAttributes) \
    X(ZdiRealAttribute) \
    X(ZdiRealAttributeType) \
    X(ZdiRectangle) \
    X(ZdiRoleType) \
    X(ZdiSingleFeatureTypeGroup) \
    X(ZdiSinglePoint) \
    X(ZdiSinglePointType) \
    X(ZdiSpatialPropertyTypeRegistry) \
    X(ZdiSpline) \
    X(ZdiStringAttribute) \
    X(ZdiStringAttributeType) \
    X(ZdiStructAttribute) \
    X(ZdiStructAttributeType) \
    X(ZdiTimeAttribute) \
    X(ZdiTimeAttributeType) \
    X(ZdiWStringAttribute) \
    X(ZdiWStringAttributeType)

// These nine are checked through ZdiConstraintNode. ZdiConstraintOperator is listed for its child
// items, although writing it as a record of its own is expected to throw for want of a wire code.
#define CONSTRAINT_CLASSES(X) \
    X(ZdiConstraintOperator) \
    X(ZdiAND) \
    X(ZdiOR) \
    X(ZdiEqual) \
    X(ZdiNotEqual) \
    X(ZdiGreaterThan) \
    X(ZdiGreaterThanOrEqual) \
    X(ZdiLessThan) \
    X(ZdiLessThanOrEqual)

// Checked through ZdiQueryBase, which requests, results, events and conflicts share with the query
// predicates and operands. The backslash must be the last character of each line but the last, or
// the list ends early.
#define QUERY_CLASSES(X) \
    X(ZdiAOIUpdateEvent) \
    X(ZdiAccessor) \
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
    X(ZdiQueryPersistentIDs) \
    X(ZdiQueryShape) \
    X(ZdiQueryUUIDs) \
    X(ZdiQueryValue) \
    X(ZdiRelationship) \
    X(ZdiShapeRequest) \
    X(ZdiSpatialAreaUpdateEvent) \
    X(ZdiSpatialOperator) \
    X(ZdiStatement) \
    X(ZdiTypeRegistryRequest) \
    X(ZdiTypeRegistryResult) \
    X(ZdiTypeRegistryUpdateEvent) \
    X(ZdiUserReferenceSystem)

// Checked through ZdiActionBase, selection sets included. ZdiLock is absent because it has no wire
// code: a sequence that holds one stops there.
#define ACTION_CLASSES(X) \
    X(ZdiActionSequence) \
    X(ZdiCompositeSelectionSet) \
    X(ZdiCreate) \
    X(ZdiCreateType) \
    X(ZdiErase) \
    X(ZdiEraseNotification) \
    X(ZdiEraseType) \
    X(ZdiExecuteAction) \
    X(ZdiFeatureAction) \
    X(ZdiFeatureSet) \
    X(ZdiModify) \
    X(ZdiModifyAction) \
    X(ZdiQuerySet) \
    X(ZdiReindex) \
    X(ZdiReplace) \
    X(ZdiReplaceArchiveHeading) \
    X(ZdiReplaceType) \
    X(ZdiSelectionSet) \
    X(ZdiServerState) \
    X(ZdiSetAction) \
    X(ZdiUnlock)

// Checked through ZdaArchiveBase. The users, the user set and ArchiveMetadata have other roots, so
// the test adds them singly.
#define ARCHIVE_CLASSES(X) \
    X(ZdaAccessCode) \
    X(ZdaAccessMode) \
    X(ZdaAccessModeSet) \
    X(ZdaAvailableArchive) \
    X(ZdaComposedArchive) \
    X(ZdaComposedAreaOfInterest) \
    X(ZdaConnectString) \
    X(ZdaDcfConnection) \
    X(ZdaOptionalClientReferenceSystem) \
    X(ZdaPhysicalArchive) \
    X(ZdaPortal) \
    X(ZdaPrivateArchive) \
    X(ZdaServer) \
    X(ZdaServerSet) \
    X(ZdaSingleAreaOfInterest) \
    X(ZdaStorageCoordinateSystem) \
    X(ZdaTypeCatalog)
