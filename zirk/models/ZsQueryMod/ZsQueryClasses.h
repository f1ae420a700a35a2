#pragma once
// The class list of ZsQueryMod: every class that has a visit operation of its own, in
// the order of the visit operations of ZdvQueryVisitor. ZDI_QUERY_CLASSES(X) applies X
// to each class name; the visitor interface and the forward declarations below are made
// from it. A new class is added here at its place in the visitor order.
//
// Two classes have no visit operation of their own: a cached binary data request is
// visited as a geodata request and a cached binary data result as a result.

#define ZDI_QUERY_CLASSES(X) \
    X(ZdiAOIUpdateEvent) \
    X(ZdiNotificationEvent) \
    X(ZdiFeatureUpdateEvent) \
    X(ZdiTypeRegistryUpdateEvent) \
    X(ZdiSpatialAreaUpdateEvent) \
    X(ZdiErrorResult) \
    X(ZdiGeodataResult) \
    X(ZdiTypeRegistryResult) \
    X(ZdiGeodataRequest) \
    X(ZdiNotificationID) \
    X(ZdiNotificationRequest) \
    X(ZdiTypeRegistryRequest) \
    X(ZdiShapeRequest) \
    X(ZdiAttributeRequest) \
    X(ZdiQuery) \
    X(ZdiRequest) \
    X(ZdiResult) \
    X(ZdiQueryBase) \
    X(ZdiConflictSet) \
    X(ZdiConflict) \
    X(ZdiPredicate) \
    X(ZdiBooleanExpression) \
    X(ZdiStatement) \
    X(ZdiComparison) \
    X(ZdiPrimitive) \
    X(ZdiAccessor) \
    X(ZdiQueryValue) \
    X(ZdiQueryShape) \
    X(ZdiSpatialOperator) \
    X(ZdiRelationship) \
    X(ZdiQueryAttributeType) \
    X(ZdiQueryPersistentID) \
    X(ZdiQueryPersistentIDs) \
    X(ZdiQueryUUIDs) \
    X(ZdiUserReferenceSystem)

#define ZDI_DECLARE_QUERY_CLASS(Class) class Class;
ZDI_QUERY_CLASSES(ZDI_DECLARE_QUERY_CLASS)
#undef ZDI_DECLARE_QUERY_CLASS

class ZdiCachedBinaryDataRequest;
class ZdiCachedBinaryDataResult;
