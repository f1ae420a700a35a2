#pragma once
// Wire type codes: the 16-bit number by which a record of the object stream names the
// class of its object, and its mapping to the 48-bit class codes of the model classes
// (type_code). The table is part of the wire format: a code is never changed or reused.
#include <cstdint>
#include <string>

#include "ZirkProtobuf_export.h"

// X(wire code, name, class code). The name is the class name without its prefix; a
// class code of 0 marks the codes that have a name but no class. Codes 54, 60, 81, 113
// and 157 to 160 have neither and are not listed.
#define ZIRK_WIRE_TYPE_CODES(X) \
    X(1, WStringAttributeType, 0x357ba7b70337) \
    X(2, TimeAttributeType, 0x3577ee68022d) \
    X(3, Boundary, 0x3577cb78034f) \
    X(4, SinglePoint, 0x3577027b024b) \
    X(5, CharAttributeType, 0x357ba6eb0252) \
    X(6, Circle, 0x3577cdba0052) \
    X(7, Spline, 0x3577cd7c0101) \
    X(8, SinglePointType, 0x37fd108200b4) \
    X(9, Feature, 0x3577cfc502a7) \
    X(10, CurveSegment, 0x35770efe0144) \
    X(11, SingleFeatureTypeGroup, 0x381609fd0280) \
    X(12, AttributeTypeRegistry, 0x357a6bf6035b) \
    X(13, RealAttributeType, 0x357ba78203a4) \
    X(14, Polygon, 0x3577cda700ee) \
    X(15, Node, 0x363da32f022f) \
    X(16, ComplexSurfaceType, 0x3577f07f01bb) \
    X(17, Polyline, 0x3577cd7303cf) \
    X(18, CurveDirection, 0x380daf4e005e) \
    X(19, GeometrySurface, 0x3577cb680310) \
    X(20, SpatialPropertyTypeRegistry, 0x357a6be70167) \
    X(21, CurveSegmentType, 0x3577f06b0025) \
    X(22, ListAttributeType, 0x3577edcc02b2) \
    X(23, CharAttribute, 0x3577da3a021d) \
    X(24, StructAttribute, 0x3577da13031a) \
    X(25, Position2DWAttributes, 0x37fd120202c6) \
    X(26, BoundaryType, 0x3577f0b60269) \
    X(27, PathType, 0x3577f0620390) \
    X(28, EnumAttributeType, 0x3577eea800c0) \
    X(29, ListAttribute, 0x3577d93e0395) \
    X(30, Arc, 0x3577cd850045) \
    X(31, IntegerAttributeType, 0x357ba775019d) \
    X(32, GeodataSet, 0x3577cf0402e7) \
    X(33, Path, 0x35770f120192) \
    X(34, StringAttribute, 0x3577daf00388) \
    X(35, WStringAttribute, 0x3577daff006b) \
    X(36, BoolAttributeType, 0x3577ee53038f) \
    X(37, Rectangle, 0x3577cdaf010e) \
    X(38, TimeAttribute, 0x3577db6903ac) \
    X(39, ComplexSurface, 0x3577ca260191) \
    X(40, ComposedTypeRegistry, 0x35aca7bc0319) \
    X(41, BoolAttribute, 0x3577da270038) \
    X(42, FeatureType, 0x3577ed7a0397) \
    X(43, Position3DWAttributes, 0x37fb30b601b3) \
    X(44, RealAttribute, 0x3577da770183) \
    X(45, DateAttribute, 0x3577db7203bc) \
    X(46, EnumAttribute, 0x3577d9fe006b) \
    X(47, IntegerAttribute, 0x3577da540152) \
    X(48, MultiPointType, 0x37fb307f02f5) \
    X(49, DateAttributeType, 0x357ba6ff0257) \
    X(50, ComposedFeatureTypeGroup, 0x38160a220118) \
    X(51, StringAttributeType, 0x357ba7a20356) \
    X(52, StructAttributeType, 0x3577eebd0331) \
    X(53, Position3D, 0x36b5ad7501f8) \
    X(55, Edge, 0x363da33d038e) \
    X(56, FeatureTypeRegistry, 0x357ba2be011f) \
    X(57, GeometrySurfaceType, 0x3577f0c0018e) \
    X(58, Position2D, 0x36b5ad620313) \
    X(59, MultiPoint, 0x37fb2f8e01a4) \
    X(61, KP, 0x39609b6c00d0) \
    X(62, CoordinateReferenceSystem, 0x39ddd4e101d2) \
    X(63, BlobAttributeType, 0x39ddff7e03af) \
    X(64, BlobAttribute, 0x39d361940033) \
    X(65, TypeRegistryUpdateEvent, 0x36f0ea29004c) \
    X(66, OR, 0x3bf265db037b) \
    X(67, AND, 0x3bf265e602f5) \
    X(68, Equal, 0x3bf265f500a7) \
    X(69, NotEqual, 0x3bf2660001da) \
    X(70, GreaterThan, 0x3bf2660e02f2) \
    X(71, LessThan, 0x3bf2668a0322) \
    X(72, GreaterThanOrEqual, 0x3bf2669501fc) \
    X(73, LessThanOrEqual, 0x3bf266ad02b5) \
    X(74, Integer64AttributeType, 0xae7ba775019d) \
    X(75, Integer64Attribute, 0xae77df540152) \
    X(76, DateTimeAttributeType, 0xae7ba6ff0257) \
    X(77, DateTimeAttribute, 0xae77db7203bc) \
    X(78, CodeListAttributeType, 0xaebedaf00388) \
    X(79, CodeListAttribute, 0xaecedaf00388) \
    X(80, CodeType, 0xaeaedaf00388) \
    X(82, Accessor, 0x3937b497007b) \
    X(83, AOIUpdateEvent, 0x36f0e82b01cf) \
    X(84, AttributeRequest, 0x3919556e03b0) \
    X(85, BooleanExpression, 0x3937b38e01a7) \
    X(86, Comparison, 0x3937b4370163) \
    X(87, Conflict, 0x3925168b0385) \
    X(88, ConflictSet, 0x3925167c0257) \
    X(89, ErrorResult, 0x36f0cfdc01f9) \
    X(90, FeatureUpdateEvent, 0x36f0e97f0229) \
    X(91, GeodataRequest, 0x36e91c1b0257) \
    X(92, GeodataResult, 0x36f0d06a02c6) \
    X(93, NotificationEvent, 0x36f0e84903d1) \
    X(94, NotificationID, 0x36e91d280362) \
    X(95, NotificationRequest, 0x36f78cb20029) \
    X(96, Predicate, 0x3937b3600237) \
    X(97, Primitive, 0x3937b44803b7) \
    X(98, Query, 0x36e9177b027c) \
    X(99, QueryAttributeType, 0x3937b4f3025e) \
    X(100, QueryPersistentID, 0x3937d39d0067) \
    X(101, QueryShape, 0x3937b4b401f9) \
    X(102, QueryValue, 0x3937b4a0024b) \
    X(103, Relationship, 0x3937b5050246) \
    X(104, Request, 0) \
    X(105, Result, 0) \
    X(106, ShapeRequest, 0x36fb5b8b0032) \
    X(107, SpatialAreaUpdateEvent, 0x36fb5a490269) \
    X(108, SpatialOperator, 0x3937b5110334) \
    X(109, Statement, 0x3937b39d0216) \
    X(110, TypeRegistryRequest, 0x36fb590d007a) \
    X(111, TypeRegistryResult, 0x36f0d15a028f) \
    X(112, UserReferenceSystem, 0x39e45e11024b) \
    X(114, ActionSequence, 0x36f10d990304) \
    X(115, CompositeSelectionSet, 0x36f8a07e0013) \
    X(116, Create, 0x36f10d99027b) \
    X(117, CreateType, 0x3b1fa33f00fa) \
    X(118, Erase, 0x36f10d990297) \
    X(119, EraseNotification, 0x3b0a7bc50267) \
    X(120, EraseType, 0x3b1fa335024a) \
    X(121, ExecuteAction, 0x3b0a7c03019e) \
    X(122, FeatureAction, 0x36f10d9902dc) \
    X(123, FeatureSet, 0x36f10d9902bf) \
    X(124, Modify, 0x36f10d9902d2) \
    X(125, ModifyAction, 0x36f10d99030e) \
    X(126, QuerySet, 0x36f10d9902ac) \
    X(127, Reindex, 0x39e2ef5703b4) \
    X(128, Replace, 0x36f10d9902df) \
    X(129, ReplaceArchiveHeading, 0x3a12580103c7) \
    X(130, ReplaceType, 0x3b1fa349019f) \
    X(131, SelectionSet, 0x36f10d9902aa) \
    X(132, ServerState, 0x39ace9bb009b) \
    X(133, SetAction, 0x36f10d990278) \
    X(134, Unlock, 0x39df14c501d8) \
    X(135, AccessCode, 0x38f3709002da) \
    X(136, AccessMode, 0x38f43172038e) \
    X(137, AccessModeSet, 0x3915d59901d6) \
    X(138, Archive, 0) \
    X(139, ArchiveBase, 0) \
    X(140, ArchivePersistent, 0) \
    X(141, AreaOfInterest, 0) \
    X(142, AvailableArchive, 0x3915d6e7005a) \
    X(143, ComposedArchive, 0x38f36d78021c) \
    X(144, ComposedAreaOfInterest, 0x38f36ee4038e) \
    X(145, ConnectString, 0x3b1cd66802ee) \
    X(146, DcfConnection, 0x39bcd15d036c) \
    X(147, OptionalClientReferenceSystem, 0x3b09305201a9) \
    X(148, PhysicalArchive, 0x38f4ea62021c) \
    X(149, Portal, 0x38f396ad03c0) \
    X(150, PrivateArchive, 0x3915d6d9012c) \
    X(151, Server, 0x38f576e901e0) \
    X(152, ServerSet, 0x38f576bf0316) \
    X(153, SingleArchive, 0) \
    X(154, SingleAreaOfInterest, 0x38f36f020208) \
    X(155, StorageCoordinateSystem, 0x39de058a0280) \
    X(156, TypeCatalog, 0x38f4ea250208) \
    X(161, RoleType, 0xaef266ad02b5) \
    X(162, QueryUUIDs, 0x3937d39d0068) \
    X(163, AdmUser, 0x36770fa20692) \
    X(164, AdmUserSet, 0x469701a2569a) \
    X(165, ArchiveMetadata, 0x269444a26321) \
    X(166, QueryPersistentIDs, 0x3937d39d0069)

// The wire type code. It travels as a signed 16-bit integer; a value read from a stream
// may be any of those, so every int16 value is representable.
enum DataBase_TypeCode : int {
#define ZIRK_WIRE_ENUMERATOR(code, name, classCode) DB_##name = code,
    ZIRK_WIRE_TYPE_CODES(ZIRK_WIRE_ENUMERATOR)
#undef ZIRK_WIRE_ENUMERATOR
};

// The header value of the stream's metadata record; no class has it.
inline constexpr std::int16_t metadataTypeCode = -3;

// The wire code of a class code; a class code that is not in the table throws
// "Fant ikke TypeCode_t: " and the code.
ZIRKPROTOBUF_EXPORT DataBase_TypeCode ConvertTypeCode(std::int64_t classCode);
// The class code of a wire code; 0 for a code without a class. Never throws.
ZIRKPROTOBUF_EXPORT std::int64_t ConvertTypeCode(DataBase_TypeCode typeCode);
// The name of a wire code; a code without a name throws "Fant ikke db_TypeCode: " and
// the code.
ZIRKPROTOBUF_EXPORT std::string ConvertTypeCodeToString(DataBase_TypeCode typeCode);
// The name of a class code, through its wire code.
ZIRKPROTOBUF_EXPORT std::string ConvertTypeCodeToString(std::int64_t classCode);
