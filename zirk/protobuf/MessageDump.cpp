// The debug dump's conversion of one serialized message, named by its wire type code,
// into a dump node built from the message's protobuf text form.
#include <memory>
#include <string>

#include <google/protobuf/text_format.h>

#include <ProtozirkDefinition.pb.h>

#include "DumpObject.h"

namespace pz = protozirk;

namespace {

// X(wire code, message). Codes 15, 54, 55, 81, 157 to 161 and 163 to 165 have no
// converter; 60 and 113 name the messages of abstract classes.
#define ZIRK_DUMP_MESSAGES(X) \
    X(1, WStringAttributeType) X(2, TimeAttributeType) X(3, Boundary) X(4, SinglePoint) \
    X(5, CharAttributeType) X(6, Circle) X(7, Spline) X(8, SinglePointType) X(9, Feature) \
    X(10, CurveSegment) X(11, SingleFeatureTypeGroup) X(12, AttributeTypeRegistry) \
    X(13, RealAttributeType) X(14, Polygon) X(16, ComplexSurfaceType) X(17, Polyline) \
    X(18, CurveDirection) X(19, GeometrySurface) X(20, SpatialPropertyTypeRegistry) \
    X(21, CurveSegmentType) X(22, ListAttributeType) X(23, CharAttribute) \
    X(24, StructAttribute) X(25, Position2DWAttributes) X(26, BoundaryType) X(27, PathType) \
    X(28, EnumAttributeType) X(29, ListAttribute) X(30, Arc) X(31, IntegerAttributeType) \
    X(32, GeodataSet) X(33, Path) X(34, StringAttribute) X(35, WStringAttribute) \
    X(36, BoolAttributeType) X(37, Rectangle) X(38, TimeAttribute) X(39, ComplexSurface) \
    X(40, ComposedTypeRegistry) X(41, BoolAttribute) X(42, FeatureType) \
    X(43, Position3DWAttributes) X(44, RealAttribute) X(45, DateAttribute) \
    X(46, EnumAttribute) X(47, IntegerAttribute) X(48, MultiPointType) \
    X(49, DateAttributeType) X(50, ComposedFeatureTypeGroup) X(51, StringAttributeType) \
    X(52, StructAttributeType) X(53, Position3D) X(56, FeatureTypeRegistry) \
    X(57, GeometrySurfaceType) X(58, Position2D) X(59, MultiPoint) \
    X(60, SpatialReferenceSystem) X(61, KP) X(62, CoordinateReferenceSystem) \
    X(63, BlobAttributeType) X(64, BlobAttribute) X(65, TypeRegistryUpdateEvent) X(66, OR) \
    X(67, AND) X(68, Equal) X(69, NotEqual) X(70, GreaterThan) X(71, LessThan) \
    X(72, GreaterThanOrEqual) X(73, LessThanOrEqual) X(74, Integer64AttributeType) \
    X(75, Integer64Attribute) X(76, DateTimeAttributeType) X(77, DateTimeAttribute) \
    X(78, CodeListAttributeType) X(79, CodeListAttribute) X(80, CodeType) X(82, Accessor) \
    X(83, AOIUpdateEvent) X(84, AttributeRequest) X(85, BooleanExpression) \
    X(86, Comparison) X(87, Conflict) X(88, ConflictSet) X(89, ErrorResult) \
    X(90, FeatureUpdateEvent) X(91, GeodataRequest) X(92, GeodataResult) \
    X(93, NotificationEvent) X(94, NotificationID) X(95, NotificationRequest) \
    X(96, Predicate) X(97, Primitive) X(98, Query) X(99, QueryAttributeType) \
    X(100, QueryPersistentID) X(101, QueryShape) X(102, QueryValue) X(103, Relationship) \
    X(104, Request) X(105, Result) X(106, ShapeRequest) X(107, SpatialAreaUpdateEvent) \
    X(108, SpatialOperator) X(109, Statement) X(110, TypeRegistryRequest) \
    X(111, TypeRegistryResult) X(112, UserReferenceSystem) X(113, Action) \
    X(114, ActionSequence) X(115, CompositeSelectionSet) X(116, Create) \
    X(117, CreateType) X(118, Erase) X(119, EraseNotification) X(120, EraseType) \
    X(121, ExecuteAction) X(122, FeatureAction) X(123, FeatureSet) X(124, Modify) \
    X(125, ModifyAction) X(126, QuerySet) X(127, Reindex) X(128, Replace) \
    X(129, ReplaceArchiveHeading) X(130, ReplaceType) X(131, SelectionSet) \
    X(132, ServerState) X(133, SetAction) X(134, Unlock) X(135, AccessCode) \
    X(136, AccessMode) X(137, AccessModeSet) X(138, Archive) X(139, ArchiveBase) \
    X(140, ArchivePersistent) X(141, AreaOfInterest) X(142, AvailableArchive) \
    X(143, ComposedArchive) X(144, ComposedAreaOfInterest) X(145, ConnectString) \
    X(146, DcfConnection) X(147, OptionalClientReferenceSystem) X(148, PhysicalArchive) \
    X(149, Portal) X(150, PrivateArchive) X(151, Server) X(152, ServerSet) \
    X(153, SingleArchive) X(154, SingleAreaOfInterest) X(155, StorageCoordinateSystem) \
    X(156, TypeCatalog) X(162, QueryUUIDs) X(166, QueryPersistentIDs)

constexpr int metadataCode = -3;

std::unique_ptr<google::protobuf::Message> messageFor(int code)
{
    switch (code) {
    case metadataCode:
        return std::make_unique<pz::ProtobufZirkMetadata>();
#define ZIRK_DUMP_CASE(code, Message) \
    case code:                        \
        return std::make_unique<pz::Message>();
        ZIRK_DUMP_MESSAGES(ZIRK_DUMP_CASE)
#undef ZIRK_DUMP_CASE
    default:
        return nullptr;
    }
}

// A connect string's password never reaches a rendering.
void maskPassword(const google::protobuf::Message& message, DumpObject& node)
{
    const auto* connect = dynamic_cast<const pz::ConnectString*>(&message);
    if (connect == nullptr)
        return;
    if (connect->type() != pz::_CONNECTSTRING_PASSWORD &&
        connect->type() != pz::_CONNECTSTRING_SYSTEM_PASSWORD)
        return;
    for (auto& [name, value] : node.attributes) {
        if (name == "value")
            value = "********";
    }
}

} // namespace

DumpObject get_dump_object(const char* data, int length, int code)
{
    std::unique_ptr<google::protobuf::Message> message = messageFor(code);
    if (message == nullptr || length < 0)
        return DumpObject();
    // Bytes that do not parse are shown as far as the parser got.
    (void)message->ParseFromArray(data, length);
    std::string textForm;
    google::protobuf::TextFormat::PrintToString(*message, &textForm);
    DumpObject node = dump_object_from_text(textForm);
    maskPassword(*message, node);
    return node;
}
