// The wire type codes as a golden table: every code from 1 to 166 with its name and
// class code, as the stream format fixes them, checked against the library's mapping in
// both directions and against the model classes' own class codes.
#include <gtest/gtest.h>

#include "ArchiveMetadata.h"
#include "StreamTestSupport.h"
#include "TypeCodeMapper.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

using streamtest::thrownText;

namespace {

// One row per wire code, filled by position, so the order of the fields must match the rows. The
// expected class code is written out as a literal next to the model class's constant: if somebody
// changes the constant, the literal stays and the two no longer agree.
struct WireRow {
    int code;
    // An empty string rather than a null pointer, so the test can look at the first character
    // without a check.
    const char* name;            // "" for the codes without a name
    // Needs the full 64-bit type, because codes can agree in their low 32 bits.
    // IntegerAttributeType is 0x357ba775019d and Integer64AttributeType 0xae7ba775019d, and both
    // end in a775019d, so a narrower field would make them equal. Others differ by only one, such
    // as QueryPersistentID ending in 0067 and QueryUUIDs in 0068.
    std::int64_t classCode;      // 0 for the codes without a class
    std::int64_t modelClassCode; // the model class's own constant, 0 where none
};

// clang-format off
const WireRow wireTable[] = {
    {1, "WStringAttributeType", 0x357ba7b70337, ZdiWStringAttributeType::classCode},
    {2, "TimeAttributeType", 0x3577ee68022d, ZdiTimeAttributeType::classCode},
    {3, "Boundary", 0x3577cb78034f, ZdiBoundary::classCode},
    {4, "SinglePoint", 0x3577027b024b, ZdiSinglePoint::classCode},
    {5, "CharAttributeType", 0x357ba6eb0252, ZdiCharAttributeType::classCode},
    {6, "Circle", 0x3577cdba0052, ZdiCircle::classCode},
    {7, "Spline", 0x3577cd7c0101, ZdiSpline::classCode},
    {8, "SinglePointType", 0x37fd108200b4, ZdiSinglePointType::classCode},
    {9, "Feature", 0x3577cfc502a7, ZdiFeature::classCode},
    {10, "CurveSegment", 0x35770efe0144, ZdiCurveSegment::classCode},
    {11, "SingleFeatureTypeGroup", 0x381609fd0280, ZdiSingleFeatureTypeGroup::classCode},
    {12, "AttributeTypeRegistry", 0x357a6bf6035b, ZdiAttributeTypeRegistry::classCode},
    {13, "RealAttributeType", 0x357ba78203a4, ZdiRealAttributeType::classCode},
    {14, "Polygon", 0x3577cda700ee, ZdiPolygon::classCode},
    {15, "Node", 0x363da32f022f, ZdiNode::classCode},
    {16, "ComplexSurfaceType", 0x3577f07f01bb, ZdiComplexSurfaceType::classCode},
    {17, "Polyline", 0x3577cd7303cf, ZdiPolyline::classCode},
    {18, "CurveDirection", 0x380daf4e005e, ZdiCurveDirection::classCode},
    {19, "GeometrySurface", 0x3577cb680310, ZdiGeometrySurface::classCode},
    {20, "SpatialPropertyTypeRegistry", 0x357a6be70167, ZdiSpatialPropertyTypeRegistry::classCode},
    {21, "CurveSegmentType", 0x3577f06b0025, ZdiCurveSegmentType::classCode},
    {22, "ListAttributeType", 0x3577edcc02b2, ZdiListAttributeType::classCode},
    {23, "CharAttribute", 0x3577da3a021d, ZdiCharAttribute::classCode},
    {24, "StructAttribute", 0x3577da13031a, ZdiStructAttribute::classCode},
    {25, "Position2DWAttributes", 0x37fd120202c6, ZdiPosition2DWAttributes::classCode},
    {26, "BoundaryType", 0x3577f0b60269, ZdiBoundaryType::classCode},
    {27, "PathType", 0x3577f0620390, ZdiPathType::classCode},
    {28, "EnumAttributeType", 0x3577eea800c0, ZdiEnumAttributeType::classCode},
    {29, "ListAttribute", 0x3577d93e0395, ZdiListAttribute::classCode},
    {30, "Arc", 0x3577cd850045, ZdiArc::classCode},
    {31, "IntegerAttributeType", 0x357ba775019d, ZdiIntegerAttributeType::classCode},
    {32, "GeodataSet", 0x3577cf0402e7, ZdiGeodataSet::classCode},
    {33, "Path", 0x35770f120192, ZdiPath::classCode},
    {34, "StringAttribute", 0x3577daf00388, ZdiStringAttribute::classCode},
    {35, "WStringAttribute", 0x3577daff006b, ZdiWStringAttribute::classCode},
    {36, "BoolAttributeType", 0x3577ee53038f, ZdiBoolAttributeType::classCode},
    {37, "Rectangle", 0x3577cdaf010e, ZdiRectangle::classCode},
    {38, "TimeAttribute", 0x3577db6903ac, ZdiTimeAttribute::classCode},
    {39, "ComplexSurface", 0x3577ca260191, ZdiComplexSurface::classCode},
    {40, "ComposedTypeRegistry", 0x35aca7bc0319, ZdiComposedTypeRegistry::classCode},
    {41, "BoolAttribute", 0x3577da270038, ZdiBoolAttribute::classCode},
    {42, "FeatureType", 0x3577ed7a0397, ZdiFeatureType::classCode},
    {43, "Position3DWAttributes", 0x37fb30b601b3, ZdiPosition3DWAttributes::classCode},
    {44, "RealAttribute", 0x3577da770183, ZdiRealAttribute::classCode},
    {45, "DateAttribute", 0x3577db7203bc, ZdiDateAttribute::classCode},
    {46, "EnumAttribute", 0x3577d9fe006b, ZdiEnumAttribute::classCode},
    {47, "IntegerAttribute", 0x3577da540152, ZdiIntegerAttribute::classCode},
    {48, "MultiPointType", 0x37fb307f02f5, ZdiMultiPointType::classCode},
    {49, "DateAttributeType", 0x357ba6ff0257, ZdiDateAttributeType::classCode},
    {50, "ComposedFeatureTypeGroup", 0x38160a220118, ZdiComposedFeatureTypeGroup::classCode},
    {51, "StringAttributeType", 0x357ba7a20356, ZdiStringAttributeType::classCode},
    {52, "StructAttributeType", 0x3577eebd0331, ZdiStructAttributeType::classCode},
    {53, "Position3D", 0x36b5ad7501f8, ZdiPosition3D::classCode},
    {54, "", 0, 0},
    {55, "Edge", 0x363da33d038e, ZdiEdge::classCode},
    {56, "FeatureTypeRegistry", 0x357ba2be011f, ZdiFeatureTypeRegistry::classCode},
    {57, "GeometrySurfaceType", 0x3577f0c0018e, ZdiGeometrySurfaceType::classCode},
    {58, "Position2D", 0x36b5ad620313, ZdiPosition2D::classCode},
    {59, "MultiPoint", 0x37fb2f8e01a4, ZdiMultiPoint::classCode},
    {60, "", 0, 0},
    {61, "KP", 0x39609b6c00d0, ZdiKP::classCode},
    {62, "CoordinateReferenceSystem", 0x39ddd4e101d2, ZdiCoordinateReferenceSystem::classCode},
    {63, "BlobAttributeType", 0x39ddff7e03af, ZdiBlobAttributeType::classCode},
    {64, "BlobAttribute", 0x39d361940033, ZdiBlobAttribute::classCode},
    {65, "TypeRegistryUpdateEvent", 0x36f0ea29004c, ZdiTypeRegistryUpdateEvent::classCode},
    {66, "OR", 0x3bf265db037b, ZdiOR::classCode},
    {67, "AND", 0x3bf265e602f5, ZdiAND::classCode},
    {68, "Equal", 0x3bf265f500a7, ZdiEqual::classCode},
    {69, "NotEqual", 0x3bf2660001da, ZdiNotEqual::classCode},
    {70, "GreaterThan", 0x3bf2660e02f2, ZdiGreaterThan::classCode},
    {71, "LessThan", 0x3bf2668a0322, ZdiLessThan::classCode},
    {72, "GreaterThanOrEqual", 0x3bf2669501fc, ZdiGreaterThanOrEqual::classCode},
    {73, "LessThanOrEqual", 0x3bf266ad02b5, ZdiLessThanOrEqual::classCode},
    {74, "Integer64AttributeType", 0xae7ba775019d, ZdiInteger64AttributeType::classCode},
    {75, "Integer64Attribute", 0xae77df540152, ZdiInteger64Attribute::classCode},
    {76, "DateTimeAttributeType", 0xae7ba6ff0257, ZdiDateTimeAttributeType::classCode},
    {77, "DateTimeAttribute", 0xae77db7203bc, ZdiDateTimeAttribute::classCode},
    {78, "CodeListAttributeType", 0xaebedaf00388, ZdiCodeListAttributeType::classCode},
    {79, "CodeListAttribute", 0xaecedaf00388, ZdiCodeListAttribute::classCode},
    {80, "CodeType", 0xaeaedaf00388, ZdiCodeType::classCode},
    {81, "", 0, 0},
    {82, "Accessor", 0x3937b497007b, ZdiAccessor::classCode},
    {83, "AOIUpdateEvent", 0x36f0e82b01cf, ZdiAOIUpdateEvent::classCode},
    {84, "AttributeRequest", 0x3919556e03b0, ZdiAttributeRequest::classCode},
    {85, "BooleanExpression", 0x3937b38e01a7, ZdiBooleanExpression::classCode},
    {86, "Comparison", 0x3937b4370163, ZdiComparison::classCode},
    {87, "Conflict", 0x3925168b0385, ZdiConflict::classCode},
    {88, "ConflictSet", 0x3925167c0257, ZdiConflictSet::classCode},
    {89, "ErrorResult", 0x36f0cfdc01f9, ZdiErrorResult::classCode},
    {90, "FeatureUpdateEvent", 0x36f0e97f0229, ZdiFeatureUpdateEvent::classCode},
    {91, "GeodataRequest", 0x36e91c1b0257, ZdiGeodataRequest::classCode},
    {92, "GeodataResult", 0x36f0d06a02c6, ZdiGeodataResult::classCode},
    {93, "NotificationEvent", 0x36f0e84903d1, ZdiNotificationEvent::classCode},
    {94, "NotificationID", 0x36e91d280362, ZdiNotificationID::classCode},
    {95, "NotificationRequest", 0x36f78cb20029, ZdiNotificationRequest::classCode},
    {96, "Predicate", 0x3937b3600237, ZdiPredicate::classCode},
    {97, "Primitive", 0x3937b44803b7, ZdiPrimitive::classCode},
    {98, "Query", 0x36e9177b027c, ZdiQuery::classCode},
    {99, "QueryAttributeType", 0x3937b4f3025e, ZdiQueryAttributeType::classCode},
    {100, "QueryPersistentID", 0x3937d39d0067, ZdiQueryPersistentID::classCode},
    {101, "QueryShape", 0x3937b4b401f9, ZdiQueryShape::classCode},
    {102, "QueryValue", 0x3937b4a0024b, ZdiQueryValue::classCode},
    {103, "Relationship", 0x3937b5050246, ZdiRelationship::classCode},
    {104, "Request", 0, 0},
    {105, "Result", 0, 0},
    {106, "ShapeRequest", 0x36fb5b8b0032, ZdiShapeRequest::classCode},
    {107, "SpatialAreaUpdateEvent", 0x36fb5a490269, ZdiSpatialAreaUpdateEvent::classCode},
    {108, "SpatialOperator", 0x3937b5110334, ZdiSpatialOperator::classCode},
    {109, "Statement", 0x3937b39d0216, ZdiStatement::classCode},
    {110, "TypeRegistryRequest", 0x36fb590d007a, ZdiTypeRegistryRequest::classCode},
    {111, "TypeRegistryResult", 0x36f0d15a028f, ZdiTypeRegistryResult::classCode},
    {112, "UserReferenceSystem", 0x39e45e11024b, ZdiUserReferenceSystem::classCode},
    {113, "", 0, 0},
    {114, "ActionSequence", 0x36f10d990304, ZdiActionSequence::classCode},
    {115, "CompositeSelectionSet", 0x36f8a07e0013, ZdiCompositeSelectionSet::classCode},
    {116, "Create", 0x36f10d99027b, ZdiCreate::classCode},
    {117, "CreateType", 0x3b1fa33f00fa, ZdiCreateType::classCode},
    {118, "Erase", 0x36f10d990297, ZdiErase::classCode},
    {119, "EraseNotification", 0x3b0a7bc50267, ZdiEraseNotification::classCode},
    {120, "EraseType", 0x3b1fa335024a, ZdiEraseType::classCode},
    {121, "ExecuteAction", 0x3b0a7c03019e, ZdiExecuteAction::classCode},
    {122, "FeatureAction", 0x36f10d9902dc, ZdiFeatureAction::classCode},
    {123, "FeatureSet", 0x36f10d9902bf, ZdiFeatureSet::classCode},
    {124, "Modify", 0x36f10d9902d2, ZdiModify::classCode},
    {125, "ModifyAction", 0x36f10d99030e, ZdiModifyAction::classCode},
    {126, "QuerySet", 0x36f10d9902ac, ZdiQuerySet::classCode},
    {127, "Reindex", 0x39e2ef5703b4, ZdiReindex::classCode},
    {128, "Replace", 0x36f10d9902df, ZdiReplace::classCode},
    {129, "ReplaceArchiveHeading", 0x3a12580103c7, ZdiReplaceArchiveHeading::classCode},
    {130, "ReplaceType", 0x3b1fa349019f, ZdiReplaceType::classCode},
    {131, "SelectionSet", 0x36f10d9902aa, ZdiSelectionSet::classCode},
    {132, "ServerState", 0x39ace9bb009b, ZdiServerState::classCode},
    {133, "SetAction", 0x36f10d990278, ZdiSetAction::classCode},
    {134, "Unlock", 0x39df14c501d8, ZdiUnlock::classCode},
    {135, "AccessCode", 0x38f3709002da, ZdaAccessCode::classCode},
    {136, "AccessMode", 0x38f43172038e, ZdaAccessMode::classCode},
    {137, "AccessModeSet", 0x3915d59901d6, ZdaAccessModeSet::classCode},
    {138, "Archive", 0, 0},
    {139, "ArchiveBase", 0, 0},
    {140, "ArchivePersistent", 0, 0},
    {141, "AreaOfInterest", 0, 0},
    {142, "AvailableArchive", 0x3915d6e7005a, ZdaAvailableArchive::classCode},
    {143, "ComposedArchive", 0x38f36d78021c, ZdaComposedArchive::classCode},
    {144, "ComposedAreaOfInterest", 0x38f36ee4038e, ZdaComposedAreaOfInterest::classCode},
    {145, "ConnectString", 0x3b1cd66802ee, ZdaConnectString::classCode},
    {146, "DcfConnection", 0x39bcd15d036c, ZdaDcfConnection::classCode},
    {147, "OptionalClientReferenceSystem", 0x3b09305201a9, ZdaOptionalClientReferenceSystem::classCode},
    {148, "PhysicalArchive", 0x38f4ea62021c, ZdaPhysicalArchive::classCode},
    {149, "Portal", 0x38f396ad03c0, ZdaPortal::classCode},
    {150, "PrivateArchive", 0x3915d6d9012c, ZdaPrivateArchive::classCode},
    {151, "Server", 0x38f576e901e0, ZdaServer::classCode},
    {152, "ServerSet", 0x38f576bf0316, ZdaServerSet::classCode},
    {153, "SingleArchive", 0, 0},
    {154, "SingleAreaOfInterest", 0x38f36f020208, ZdaSingleAreaOfInterest::classCode},
    {155, "StorageCoordinateSystem", 0x39de058a0280, ZdaStorageCoordinateSystem::classCode},
    {156, "TypeCatalog", 0x38f4ea250208, ZdaTypeCatalog::classCode},
    {157, "", 0, 0},
    {158, "", 0, 0},
    {159, "", 0, 0},
    {160, "", 0, 0},
    {161, "RoleType", 0xaef266ad02b5, ZdiRoleType::classCode},
    {162, "QueryUUIDs", 0x3937d39d0068, ZdiQueryUUIDs::classCode},
    {163, "AdmUser", 0x36770fa20692, ZAdmUser::classCode},
    {164, "AdmUserSet", 0x469701a2569a, ZAdmUserSet::classCode},
    {165, "ArchiveMetadata", 0x269444a26321, ArchiveMetadata::classCode},
    {166, "QueryPersistentIDs", 0x3937d39d0069, ZdiQueryPersistentIDs::classCode},
};
// clang-format on

} // namespace

// Walks the table once and tests each row as far as it goes. A row without a name is checked for
// its missing class and the refused name lookup, a row with a name but no class also for the name,
// and a full row for the way back from class code to wire code and name.
TEST(WireTypeCodes, GoldenTable)
{
    // A row added or dropped by mistake stops the test here, before the loop. A new wire code
    // needs its row, a new total here and, if it has a class, a new count at the end.
    ASSERT_EQ(std::size(wireTable), 166u);
    // Counts the rows that reach the reverse lookups, so that rows skipped by accident do not go
    // unnoticed.
    int classes = 0;
    for (const WireRow& row : wireTable) {
        // Adds the wire code to each failure message of this round; otherwise a failure in the
        // loop would not tell which row it came from.
        SCOPED_TRACE(row.code);
        // The conversion functions are overloaded, and the enum type selects the direction from
        // wire code to class code. The 64-bit class code further down selects the opposite one.
        const auto code = static_cast<DataBase_TypeCode>(row.code);
        // For rows without a class both sides are 0 and the check holds trivially.
        EXPECT_EQ(row.classCode, row.modelClassCode) << "the model class carries another code";
        // A wire code without a class must give 0 and not an exception. For code 54 the answer is
        // 0, for code 9 it is 0x3577cfc502a7.
        EXPECT_EQ(ConvertTypeCode(code), row.classCode);
        // Eight rows have no name: 54, 60, 81, 113 and 157 to 160. Asking for their name must
        // throw, with the number at the end of the text, for example "Fant ikke db_TypeCode: 54".
        if (row.name[0] == '\0') {
            EXPECT_EQ(thrownText([&] { ConvertTypeCodeToString(code); }),
                      "Fant ikke db_TypeCode: " + std::to_string(row.code));
            // Nothing is lost by skipping the rest, since the rows without a name have no class
            // either.
            continue;
        }
        EXPECT_EQ(ConvertTypeCodeToString(code), row.name);
        // Seven rows have a name but no class: 104, 105, 138 to 141 and 153. Their class code 0
        // must not reach the lookups below, because those throw for 0 and nothing here would catch
        // it.
        if (row.classCode == 0)
            continue;
        ++classes;
        // Together with the forward check this makes the mapping one to one: if two rows shared a
        // class code, the lookup could return only one of their wire codes and the other row would
        // fail.
        EXPECT_EQ(ConvertTypeCode(row.classCode), code);
        // The name can be had from either kind of code, and both ways must lead to the same text.
        EXPECT_EQ(ConvertTypeCodeToString(row.classCode), row.name);
    }
    // 166 rows less the 8 without a name and the 7 with a name but no class leaves 151. Giving one
    // of those 15 codes a class later means raising this number as well.
    EXPECT_EQ(classes, 151);
}

// Covers the wire codes around and beyond the table, where the two conversions behave differently:
// asking for the class quietly gives 0, while asking for the name throws.
TEST(WireTypeCodes, CodesWithoutAClass)
{
    // 0 and 167 lie just outside the table, 32767 and -32768 are the limits of the two-byte type
    // code in a record header, and -3 is the type of metadata records. Of the codes inside the
    // table, 104 has a name but no class and 54 has neither.
    for (int code : {-3, 0, 167, 32767, -32768, 104, 54}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ConvertTypeCode(static_cast<DataBase_TypeCode>(code)), 0);
    }
    // The table reaches the enum through casts from numbers. Here an enumerator is used by its own
    // name, so a wrong value behind DB_Request would show up as another name or an exception.
    EXPECT_EQ(ConvertTypeCodeToString(DB_Request), "Request");
    // The same codes that gave 0 above are refused here, and the sign is kept in the message: -3
    // ends the text as "-3".
    for (int code : {0, 167, -3})
        EXPECT_EQ(thrownText([&] { ConvertTypeCodeToString(static_cast<DataBase_TypeCode>(code)); }),
                  "Fant ikke db_TypeCode: " + std::to_string(code));
    // Checks this enumerator in the same way, against the class code and name that the table holds
    // for wire code 165.
    EXPECT_EQ(ConvertTypeCode(DB_ArchiveMetadata), 0x269444a26321);
    EXPECT_EQ(ConvertTypeCodeToString(DB_ArchiveMetadata), "ArchiveMetadata");
}

// In this direction an unknown code is an error: both the lookup of the wire code and that of the
// name must throw, with the same text. The cases include class codes that model classes really
// carry but that have no row in the table, so having a class code does not mean that a class can
// be written under a wire code.
TEST(WireTypeCodes, ClassCodesWithoutAWireCode)
{
    struct Case {
        std::int64_t classCode;
        const char* text;
    };
    // The messages print the class code in decimal while the table writes it in hex.
    // 191846116623190 is 0xae7ba7a20356, which differs from StringAttributeType's 0x357ba7a20356
    // only in its top byte, so a lookup that compared just the low 32 bits would wrongly find a
    // match. The 0 at the start is what a wire code without a class converts to, so that result
    // cannot be converted back. The -1 shows that the number is printed as signed.
    const Case cases[] = {
        {0, "Fant ikke TypeCode_t: 0"},
        {ZdiLocalizedStringAttributeType::classCode, "Fant ikke TypeCode_t: 191846116623190"},
        {ZdiLocalizedStringAttribute::classCode, "Fant ikke TypeCode_t: 191829797503880"},
        {ZdiConstraintOperator::classCode, "Fant ikke TypeCode_t: 65912130503203"},
        {ZdiQueryBase::classCode, "Fant ikke TypeCode_t: 61705097380604"},
        {ZdiCachedBinaryDataRequest::classCode, "Fant ikke TypeCode_t: 60374826811992"},
        {ZdiLock::classCode, "Fant ikke TypeCode_t: 63630288945640"},
        {-1, "Fant ikke TypeCode_t: -1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownText([&] { ConvertTypeCode(c.classCode); }), c.text);
        EXPECT_EQ(thrownText([&] { ConvertTypeCodeToString(c.classCode); }), c.text);
    }
}
