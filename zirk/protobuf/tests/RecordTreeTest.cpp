// The record tree of every serializable class: for a small filled object of each class,
// the records that the serializer writes, in order, with their classes, their persistent
// identifiers and the kind of every child (full record, empty record, feature block).
// The stream is taken apart by the hand-written walker of the test support, and each
// record's message is read through the generated message classes, never through the
// library's readers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <ProtozirkDefinition.pb.h>

#include "ArchiveMetadata.h"
#include "MessageWriter.h"
#include "ModelClassLists.h"
#include "ProtobufSerializer.h"
#include "ProtobufWriter.h"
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
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
namespace gp = google::protobuf;
using namespace streamtest;

namespace {

// The message of a record, as the message type that its wire code names.
std::unique_ptr<gp::Message> decoded(const Item& item)
{
    // The metadata record's code is told apart first and gets its message name here, so it does
    // not go through the library's code table.
    std::string name = item.typeCode == metadataTypeCode
                           ? std::string("ProtobufZirkMetadata")
                           : ConvertTypeCodeToString(static_cast<DataBase_TypeCode>(item.typeCode));
    // This is the one wire name that differs from its message type: the record is called
    // ArchiveMetadata, the message pbArchiveMetadata. Without the change the lookup below would
    // find nothing for it.
    if (name == "ArchiveMetadata")
        name = "pbArchiveMetadata";
    // Looking the type up by its full name lets one function decode records of every class. The
    // generated pool holds the message types that are linked into the program.
    const gp::Descriptor* type =
        gp::DescriptorPool::generated_pool()->FindMessageTypeByName("protozirk." + name);
    // An unknown name fails the test but does not end it. The caller gets null, and tree() then
    // prints the record without an identifier.
    if (type == nullptr) {
        ADD_FAILURE() << "no message type " << name;
        return nullptr;
    }
    // GetPrototype returns a shared default instance that the factory owns, so New() is needed to
    // get a message that can be filled and that the caller owns.
    std::unique_ptr<gp::Message> message(
        gp::MessageFactory::generated_factory()->GetPrototype(type)->New());
    // Every record that tree() prints passes through here, so comparing a tree also proves that
    // each message in it parses as its class. A failure is reported and the walk goes on with what
    // was read.
    EXPECT_TRUE(message->ParseFromString(item.message)) << name;
    return message;
}

// The persistent identifier in a message's chain of base parts, if it has one.
std::optional<std::int64_t> persistentId(const gp::Message& message)
{
    // Base classes are nested messages in a field called "parent", so the walk starts at the
    // record's own message and goes one base part down per round. For a PrivateArchive the
    // identifier lies three parents down.
    const gp::Message* part = &message;
    for (;;) {
        const gp::Descriptor* type = part->GetDescriptor();
        const gp::Reflection* fields = part->GetReflection();
        // The nearest part that declares the field wins. The name is matched with its case, as
        // written in the message definition, and GetInt64 requires the field to be a 64-bit signed
        // integer.
        if (const gp::FieldDescriptor* id = type->FindFieldByName("persistentID"))
            return fields->GetInt64(*part, id);
        // The type test matters as much as the null test: GetMessage may be called on message
        // fields only, and a field called "parent" of another kind ends the chain.
        const gp::FieldDescriptor* parent = type->FindFieldByName("parent");
        if (parent == nullptr || parent->type() != gp::FieldDescriptor::TYPE_MESSAGE)
            return std::nullopt;
        // A parent that was not set reads as its default instance, not as null. The walk can
        // therefore go on, and an identifier that was left out comes back as 0.
        part = &fields->GetMessage(*part, parent);
    }
}

// A record as "Class#id(children)": the wire name of its class, the persistent identifier
// when the test gave one (the temporary negative ones are left out), its children. An
// empty record is "-", a feature block "[record]".
std::string tree(const Item& item)
{
    // An empty record carries neither message nor children, so nothing of it can be decoded. In
    // the expected texts each "-" therefore tells only that a reference stood in this place; which
    // object it meant is checked through the identifiers in the parent's message.
    if (item.status == ZirkStatus::empty)
        return "-";
    // A feature block wraps one record, its first child. at() throws if the walker found none,
    // where an index would read past the end.
    if (item.status == ZirkStatus::featureBlock)
        return "[" + tree(item.children.at(0)) + "]";
    std::string text = item.typeCode == metadataTypeCode
                           ? std::string("Metadata")
                           : ConvertTypeCodeToString(static_cast<DataBase_TypeCode>(item.typeCode));
    // Identifiers of 0 (not set) and below (temporary) are left out, so the expected texts hold
    // only numbers that the test chose itself.
    if (std::unique_ptr<gp::Message> message = decoded(item)) {
        const std::optional<std::int64_t> id = persistentId(*message);
        if (id && *id > 0)
            text += "#" + std::to_string(*id);
    }
    // A record without children gets no parentheses. "Path#42" and "Path#42(-)" thus differ: the
    // second has one child, an empty record.
    if (!item.children.empty()) {
        text += "(";
        for (std::size_t i = 0; i < item.children.size(); ++i)
            text += (i > 0 ? " " : "") + tree(item.children[i]);
        text += ")";
    }
    return text;
}

// Joins the top-level items of a stream with single spaces. The tests also use it for the children
// of one record and for what is left of a stream after a write that threw.
std::string tree(const std::vector<Item>& items)
{
    std::string text;
    for (const Item& item : items)
        text += (text.empty() ? "" : " ") + tree(item);
    return text;
}

// Reads a record as the message type the caller names. The wire code is not compared with M, and
// protobuf bytes do not name their type, so a wrong M may well parse and give misleading values:
// the caller must know the class from the tree.
template <class M>
M parsed(const Item& item)
{
    M message;
    EXPECT_TRUE(message.ParseFromString(item.message));
    return message;
}

// A serializer and the memory writer it writes into. Objects go out by to_buffer, so no
// metadata record precedes them, and the identifiers sent stay recorded between them.
struct Out {
    // The policy reaches the serializer through its constructor, so a test that compares policies
    // makes one Out for each. The default capacity of 1 << 20 is 1,048,576 bytes; a writer that
    // runs out of room throws "Memory buffer too small".
    explicit Out(ProtobufSerializer::SpatialObjectMetaObjectsPolicy policy =
                     ProtobufSerializer::keepMetaObjects,
                 int capacity = 1 << 20)
        : serializer(policy)
    {
        writer.createBuffer(capacity);
    }

    // Writes the object and returns the tree of everything written so far.
    template <class T>
    std::string operator()(T* object)
    {
        // Each call appends to the same buffer. The text returned covers all objects since the
        // start or since the last writer.empty(), which is why a test can ignore the result of all
        // calls but the last.
        serializer.to_buffer(object, &writer);
        return tree(items());
    }

    // Copies the bytes written so far, so they can be kept after the writer is emptied.
    std::string bytes() const { return writer.toString(); }
    // The stream is parsed anew on each call and returned by value. An Item taken from
    // items().at(0) must be copied into a variable: a reference into it would dangle after the
    // statement.
    std::vector<Item> items() const { return parseItems(bytes()); }

    // Bytes and memory of what was sent are kept apart. Emptying the writer drops the bytes, while
    // the serializer still knows the identifiers it has sent, so the next write shows what goes
    // out for objects that were sent before.
    ProtobufMemoryWriter writer;
    ProtobufSerializer serializer;
};

// The tree of one object written by a new serializer.
template <class T>
std::string treeOf(T* object)
{
    // With a new serializer nothing counts as sent and no registry is known, so types and shared
    // objects appear in full at their first place.
    Out out;
    return out(object);
}

// True when the bytes are exactly one record head and its message: begun, not ended.
bool onlyHeadAndMessage(const std::string& bytes)
{
    // A record head is seven bytes: one of status, four of message size and two of wire code.
    // Shorter input cannot hold one and is refused before the size is read.
    if (bytes.size() < 7 || bytes[0] != ZirkStatus::record)
        return false;
    // The size has its low byte first: 2C 01 00 00 is 44 + 256 = 300. Going through unsigned char
    // keeps a byte of 0x80 or more from being sign-extended and setting all higher bits.
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1 + i])) << (8 * i);
    // The end marker would add one byte, and a child at least one more, so equality holds only for
    // a record that stopped right after its message.
    return bytes.size() == 7 + size;
}

// One counted reference held for the test's scope (geometry, reference systems).
template <class T>
struct Held {
    // Takes a reference on construction and gives it back on destruction, also when a failed
    // ASSERT leaves the test early. An object that a point or a set also refers to stays alive
    // this way until the test's last use.
    explicit Held(T* object) : p(object) { p->addRef(); }
    // A copy would call release() a second time for a single addRef(), so copying is ruled out.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { p->release(); }
    T* operator->() const { return p; }
    T* get() const { return p; }
    T* p;
};

// Sets the identifier and hands the same pointer back, so an object can be created, numbered and
// passed on within one expression. Ownership does not change.
template <class T>
T* withId(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    return object;
}

// Gives a point without type and reference system, whose only child is its position. An id of 0
// leaves the identifier alone, and the point then prints without a number.
ZdiSinglePoint* pointAt(double x, double y, std::int64_t id = 0)
{
    auto* point = new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y));
    if (id != 0)
        point->setPersistentID(id);
    return point;
}

} // namespace

// --- geometry and coordinate classes ------------------------------------------------------

// The children every point, curve and surface begins with: its attributes, its type, one
// empty record per meta object, its reference system.
TEST(GeometryRecords, SpatialPropertyChildren)
{
    // The identifiers 10 to 15 are all different, so each "#" in the text points to one object.
    // Types, system and meta feature are declared before the point that refers to them, so they
    // are destroyed after it.
    ZdiSinglePointType type;
    type.setPersistentID(11);
    Held<ZdiCoordinateReferenceSystem> crs(withId(new ZdiCoordinateReferenceSystem(25832), 12));
    ZdiIntegerAttributeType integerType;
    integerType.setPersistentID(13);
    ZdiFeature meta;
    meta.setPersistentID(14);
    Held<ZdiSinglePoint> point(
        withId(new ZdiSinglePoint(&type, crs.get(), new ZdiPosition2D(1, 2)), 10));
    point->addAttribute(new ZdiIntegerAttribute("H", &integerType, 3));
    point->addMetaObject(&meta);

    // The attribute comes first with its type inside it. The "-" after SinglePointType#11 stands
    // for the meta object, which is named by a marker and by its identifier in the message, not
    // written out.
    Out kept;
    EXPECT_EQ(kept(point.get()),
              "SinglePoint#10(IntegerAttribute(IntegerAttributeType#13) SinglePointType#11 - "
              "CoordinateReferenceSystem#12 Position2D)");
    // SpatialObject is three base parts down from SinglePoint. It holds what the children alone
    // cannot tell: type 11, one attribute and meta object 14.
    const auto message = parsed<pz::SinglePoint>(kept.items().at(0));
    const pz::SpatialObject& spatial = message.parent().parent().parent();
    EXPECT_EQ(spatial.spatialobjecttype(), 11);
    EXPECT_EQ(spatial.parent().numattributes(), 1);
    ASSERT_EQ(spatial.meta_size(), 1);
    EXPECT_EQ(spatial.meta(0), 14);
    EXPECT_EQ(message.parent().parent().spatialreferencesystem(), 12);
    EXPECT_TRUE(message.position());
    // Written again by the same serializer: what it tests for was sent already.
    kept.writer.empty();
    // The three "-" after the attribute are now the type, the meta object and the reference
    // system. The attribute and the position are written again in full, since they are not tested
    // for having been sent.
    EXPECT_EQ(kept(point.get()), "SinglePoint#10(IntegerAttribute(-) - - - Position2D)");

    // The policy takes out both halves of a meta object, its marker among the children and its
    // identifier in the message. If only one went, the count in the message and the records would
    // no longer agree.
    Out removed(ProtobufSerializer::removeMetaObjects);
    EXPECT_EQ(removed(point.get()),
              "SinglePoint#10(IntegerAttribute(IntegerAttributeType#13) SinglePointType#11 "
              "CoordinateReferenceSystem#12 Position2D)");
    EXPECT_EQ(parsed<pz::SinglePoint>(removed.items().at(0)).parent().parent().parent().meta_size(),
              0);

    // With a type registry known, the types are empty records and are not recorded.
    Out known;
    // The imported registry is empty and holds neither type 11 nor type 13. What counts is that a
    // registry is known at all, not which types it contains.
    ZdiComposedTypeRegistry registry;
    known.serializer.importTyperegistry(&registry);
    EXPECT_EQ(known(point.get()),
              "SinglePoint#10(IntegerAttribute(-) - - CoordinateReferenceSystem#12 Position2D)");
    // fetch_then_insert tells whether an identifier was recorded and then records it. A test can
    // therefore ask once per identifier, since a second question would get true whatever the first
    // answer was.
    EXPECT_FALSE(known.serializer.fetch_then_insert(13));
    EXPECT_FALSE(known.serializer.fetch_then_insert(11));
    EXPECT_TRUE(known.serializer.fetch_then_insert(12));

    // A point without a position is allowed: the flag is false and no child or marker stands in
    // its place. A curve segment without its shape throws instead.
    ZdiSinglePoint bare;
    bare.setPersistentID(15);
    Out out;
    EXPECT_EQ(out(&bare), "SinglePoint#15");
    EXPECT_FALSE(parsed<pz::SinglePoint>(out.items().at(0)).position());
}

TEST(GeometryRecords, PointsCurvesAndSurfaces)
{
    // Points of a multi point may differ in dimension. Each one names its own position class, and
    // they follow in the order they were added.
    ZdiMultiPoint multi;
    multi.setPersistentID(20);
    multi.addPoint(pointAt(0, 0, 21));
    multi.addPoint(withId(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition3D(1, 1, 1)), 22));
    EXPECT_EQ(treeOf(&multi),
              "MultiPoint#20(SinglePoint#21(Position2D) SinglePoint#22(Position3D))");

    // The polyline is not a child list of the segment but one record of its own, with the
    // positions inside it.
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(0, 0));
    line->appendPosition(new ZdiPosition3D(1, 1, 1));
    ZdiCurveSegment segment(nullptr, nullptr, line);
    segment.setPersistentID(30);
    EXPECT_EQ(treeOf(&segment), "CurveSegment#30(Polyline(Position2D Position3D))");

    // Two directions of one path refer to one curve: in full under the first only.
    auto* curve = withId(new ZdiCurveSegment(nullptr, nullptr, new ZdiPolyline()), 31);
    // The curve is created once and given to two directions, with identifiers 33 and 34, that run
    // along it in opposite senses.
    ZdiPath path;
    path.setPersistentID(32);
    path.appendCurve(withId(new ZdiCurveDirection(false, curve), 33));
    path.appendCurve(withId(new ZdiCurveDirection(true, curve), 34));
    Out paths;
    EXPECT_EQ(paths(&path),
              "Path#32(CurveDirection#33(CurveSegment#31(Polyline)) CurveDirection#34(-))");
    // Kept as a copy, since the vector it comes from lives only to the end of the statement.
    const Item pathRecord = paths.items().at(0);
    EXPECT_EQ(parsed<pz::Path>(pathRecord).numcurves(), 2);
    // The "-" under the second direction says only that a curve belongs here. The message says
    // which one, 31, and a reader needs that number to find the curve already received.
    EXPECT_EQ(parsed<pz::CurveDirection>(pathRecord.children.at(1)).curve(), 31);
    EXPECT_TRUE(parsed<pz::CurveDirection>(pathRecord.children.at(1)).signed_());

    // A direction accepts either kind of curve: the first refers to a segment, the second to a
    // path. The directions got no identifier from the test, so they print without "#".
    ZdiBoundary boundary;
    boundary.setPersistentID(40);
    auto* arc =
        new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1), new ZdiPosition2D(2, 0));
    boundary.appendCurve(
        new ZdiCurveDirection(false, withId(new ZdiCurveSegment(nullptr, nullptr, arc), 41)));
    boundary.appendCurve(new ZdiCurveDirection(false, withId(new ZdiPath(), 42)));
    EXPECT_EQ(treeOf(&boundary),
              "Boundary#40(CurveDirection(CurveSegment#41(Arc(Position2D Position2D Position2D))) "
              "CurveDirection(Path#42))");

    // The exterior again among the interiors: an empty record the second time.
    auto* ring = new ZdiPolyline();
    // The exterior is a polygon whose ring is a polyline, which gives the four levels of nesting
    // expected below.
    ring->appendPosition(new ZdiPosition2D(0, 0));
    auto* exterior = withId(new ZdiGeometrySurface(nullptr, nullptr, new ZdiPolygon(ring)), 51);
    ZdiComplexSurface surface(nullptr, nullptr, exterior);
    surface.setPersistentID(50);
    surface.addInterior(withId(
        new ZdiGeometrySurface(nullptr, nullptr, new ZdiCircle(2, new ZdiPosition2D(1, 1))), 52));
    // The same object is entered twice on purpose, once as the exterior and once as the second
    // interior. The message must still list 51 in both roles, although its record travels once.
    surface.addInterior(exterior);
    // The expected order is the exterior, then the interiors as they were added: 51 in full, 52 in
    // full, then "-" for 51.
    Out surfaces;
    EXPECT_EQ(surfaces(&surface),
              "ComplexSurface#50(GeometrySurface#51(Polygon(Polyline(Position2D))) "
              "GeometrySurface#52(Circle(Position2D)) -)");
    const auto complex = parsed<pz::ComplexSurface>(surfaces.items().at(0));
    EXPECT_EQ(complex.exterior(), 51);
    ASSERT_EQ(complex.interior_size(), 2);
    EXPECT_EQ(complex.interior(0), 52);
    EXPECT_EQ(complex.interior(1), 51);
    // An exterior sent before is an empty record in its place.
    surfaces.writer.empty();
    // After the first write all three references, 51, 52 and 51 again, are to surfaces already
    // sent. The complex surface itself is written in full once more, since the object handed to
    // the serializer is not tested.
    EXPECT_EQ(surfaces(&surface), "ComplexSurface#50(- - -)");
}

TEST(GeometryRecords, Shapes)
{
    // Only the upper-left and lower-right corners: two records, upper-left first.
    ZdiGeometrySurface corners(
        nullptr, nullptr,
        new ZdiRectangle(nullptr, new ZdiPosition2D(3, 0), nullptr, new ZdiPosition2D(0, 4)));
    // The constructor takes the corners around the rectangle: lower-left, lower-right,
    // upper-right, upper-left. Here (3, 0) is the lower-right and (0, 4) the upper-left corner.
    corners.setPersistentID(60);
    Out two;
    EXPECT_EQ(two(&corners), "GeometrySurface#60(Rectangle(Position2D Position2D))");
    const Item rectangle = two.items().at(0).children.at(0);
    // The y value of 4 proves that the first record is the upper-left corner, and the x value of 3
    // that the second is the lower-right. The constructor received them the other way round.
    EXPECT_EQ(parsed<pz::Position2D>(rectangle.children.at(0)).parent().y(), 4);
    EXPECT_EQ(parsed<pz::Position2D>(rectangle.children.at(1)).parent().x(), 3);
    // Two position records do not tell which corners they are. The four flags do, and a reader
    // must match them to the records in the order of the stream.
    const auto flags = parsed<pz::Rectangle>(rectangle);
    EXPECT_FALSE(flags.lowerleft());
    EXPECT_TRUE(flags.upperleft());
    EXPECT_TRUE(flags.lowerright());
    EXPECT_FALSE(flags.upperright());

    // All four: lower-left, upper-left, lower-right, upper-right.
    ZdiRectangle full(new ZdiPosition2D(1, 0), new ZdiPosition2D(3, 0), new ZdiPosition2D(4, 0),
                      new ZdiPosition2D(2, 0));
    // The x values are numbered by place in the stream, not by argument. The arguments carry 1, 3,
    // 4 and 2, and the stream must show 1, 2, 3 and 4, so any swap of two corners fails.
    Out four;
    EXPECT_EQ(four(&full), "Rectangle(Position2D Position2D Position2D Position2D)");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(parsed<pz::Position2D>(four.items().at(0).children.at(i)).parent().x(), i + 1);

    // One line may mix three position classes. Only the position with attributes has a child, its
    // node-point code.
    ZdiPolyline line;
    line.appendPosition(new ZdiPosition2D(0, 0));
    line.appendPosition(new ZdiPosition3D(0, 0, 0));
    line.appendPosition(new ZdiPosition2DWAttributes(0, 0, new ZdiKP(5)));
    EXPECT_EQ(treeOf(&line), "Polyline(Position2D Position3D Position2DWAttributes(KP))");

    // A spline without positions is a complete record. Having no positions is not an error here,
    // unlike the missing shapes in the next test.
    ZdiSpline spline;
    EXPECT_EQ(treeOf(&spline), "Spline");
    ZdiArc arc(new ZdiPosition2D(0, 0), new ZdiPosition3D(1, 1, 1), new ZdiPosition2D(2, 0));
    EXPECT_EQ(treeOf(&arc), "Arc(Position2D Position3D Position2D)");
    ZdiCircle circle(1, new ZdiPosition2D(0, 0));
    EXPECT_EQ(treeOf(&circle), "Circle(Position2D)");
    // A polygon needs its polyline, but the polyline may be empty.
    ZdiPolygon polygon(new ZdiPolyline());
    EXPECT_EQ(treeOf(&polygon), "Polygon(Polyline)");
}

TEST(GeometryRecords, RequiredChildrenThatAreMissing)
{
    // Each stops with the record begun: its head and message, no end marker.
    ZdiCurveSegment segment;
    // These objects lack the one thing their record cannot do without: a shape, a ring, a centre,
    // a curve or the operands of an operator.
    ZdiGeometrySurface surface;
    ZdiPolygon polygon;
    ZdiCircle circle;
    ZdiCurveDirection direction;
    ZdiAND operatorWithoutChildren;
    // Each case writes through its object's own static type, so the call differs from one case to
    // the next and is kept as a function. The lambdas hold references to the local objects above
    // and must not outlive this test.
    const std::vector<std::pair<std::string, std::function<void(Out&)>>> cases = {
        {"curve segment", [&](Out& o) { o.serializer.to_buffer(&segment, &o.writer); }},
        {"geometry surface", [&](Out& o) { o.serializer.to_buffer(&surface, &o.writer); }},
        {"polygon", [&](Out& o) { o.serializer.to_buffer(&polygon, &o.writer); }},
        {"circle", [&](Out& o) { o.serializer.to_buffer(&circle, &o.writer); }},
        {"curve direction", [&](Out& o) { o.serializer.to_buffer(&direction, &o.writer); }},
        {"constraint operator",
         [&](Out& o) { o.serializer.to_buffer(&operatorWithoutChildren, &o.writer); }},
    };
    for (const auto& [name, writeCase] : cases) {
        SCOPED_TRACE(name);
        // A reference of its own: clang 14 lets no lambda capture a structured binding.
        const auto& write = writeCase;
        // A new Out per case, so that the bytes examined belong to this one write.
        Out out;
        EXPECT_EQ(thrownText([&] { write(out); }), "Tried sending nullptr");
        // The bytes show the order of work: the message goes out before the first child is looked
        // at. What was written is not taken back when a child is missing.
        EXPECT_TRUE(onlyHeadAndMessage(out.bytes())) << toHex(out.bytes());
    }

    // An arc without its mid position: the start position's record stands.
    ZdiArc arc(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(2, 0));
    // The start position is written before the missing mid position is met, so this stream goes
    // one complete child further than the cases above.
    Out out;
    EXPECT_EQ(thrownText([&] { out.serializer.to_buffer(&arc, &out.writer); }),
              "Tried sending nullptr");
    const std::string bytes = out.bytes();
    // The last ten bytes are the start position: status 01, size 2, code 3A 00, the message 0A 00
    // and the end marker 02. The message is an empty base part, because coordinates of 0 are
    // defaults that protobuf leaves out. Neither the last position nor the arc's own end marker
    // follows.
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - 10)), "01 02 00 00 00 3A 00 0A 00 02");
}

TEST(GeometryRecords, PositionsNodePointsAndReferenceSystems)
{
    // The node-point code comes before the attributes, which follow in the order they were added.
    ZdiPosition3DWAttributes position(1, 2, 3, new ZdiKP(7));
    position.addAttribute(new ZdiIntegerAttribute("A", nullptr, 1));
    position.addAttribute(new ZdiStringAttribute("B", nullptr, "b"));
    Out out;
    EXPECT_EQ(out(&position), "Position3DWAttributes(KP IntegerAttribute StringAttribute)");
    // With a code the first child is KP, without one it is the first attribute. The kp flag and
    // the count in the message let a reader tell the two apart.
    const Item record = out.items().at(0);
    EXPECT_EQ(parsed<pz::Position3DWAttributes>(record).numattributes(), 2);
    EXPECT_TRUE(parsed<pz::Position3DWAttributes>(record).kp());
    EXPECT_EQ(parsed<pz::KP>(record.children.at(0)).code(), 7);

    // A missing node-point code leaves no marker behind, so the attributes start at the first
    // child.
    ZdiPosition2DWAttributes withoutKp(1, 2, nullptr);
    withoutKp.addAttribute(new ZdiIntegerAttribute("A", nullptr, 1));
    withoutKp.addAttribute(new ZdiIntegerAttribute("B", nullptr, 2));
    EXPECT_EQ(treeOf(&withoutKp), "Position2DWAttributes(IntegerAttribute IntegerAttribute)");

    // A single point whose position carries a node-point code and two attributes.
    auto* inner = new ZdiPosition3DWAttributes(0, 0, 0, new ZdiKP(1));
    inner->addAttribute(new ZdiBoolAttribute("A", nullptr, true));
    inner->addAttribute(new ZdiBoolAttribute("B", nullptr, false));
    ZdiSinglePoint point(nullptr, nullptr, inner);
    // The same three children now lie one level deeper, inside the position and not beside it:
    // they belong to the position, and the point has no attributes of its own.
    point.setPersistentID(9);
    EXPECT_EQ(treeOf(&point),
              "SinglePoint#9(Position3DWAttributes(KP BoolAttribute BoolAttribute))");

    // Positions without attributes carry their coordinates in the message and have no children.
    ZdiPosition2D plain(1, 2);
    ZdiPosition3D plain3(1, 2, 3);
    EXPECT_EQ(treeOf(&plain), "Position2D");
    EXPECT_EQ(treeOf(&plain3), "Position3D");

    // Messages of one field each, and no children.
    ZdiKP kp(12);
    Out kpOut;
    EXPECT_EQ(kpOut(&kp), "KP");
    // Size 2, code 3D 00, then 08 0C: field 1 as a varint with the value 12. The final 02 ends the
    // record.
    EXPECT_EQ(toHex(kpOut.bytes()), "01 02 00 00 00 3D 00 08 0C 02");
    ZdiUserReferenceSystem user(25833);
    Out userOut;
    EXPECT_EQ(userOut(&user), "UserReferenceSystem");
    // 25833 takes three varint bytes, seven bits each and the lowest first: E9 gives 105, C9 gives
    // 73 * 128 = 9344 and 01 gives 16384. With the tag 08 the message is 4 bytes long.
    EXPECT_EQ(toHex(userOut.bytes()), "01 04 00 00 00 70 00 08 E9 C9 01 02");
    Held<ZdiCoordinateReferenceSystem> crs(withId(new ZdiCoordinateReferenceSystem(5972), 8));
    EXPECT_EQ(treeOf(crs.get()), "CoordinateReferenceSystem#8");

    // A direction written on its own behaves as it does inside a path: the curve follows in full,
    // since this serializer has not sent it.
    ZdiCurveDirection direction(
        false, withId(new ZdiCurveSegment(nullptr, nullptr, new ZdiPolyline()), 71));
    direction.setPersistentID(70);
    EXPECT_EQ(treeOf(&direction), "CurveDirection#70(CurveSegment#71(Polyline))");

    // Nodes and edges are refused while their message is being made, which is before the record
    // head. The offset therefore stays 0 through both attempts.
    ZdiNode node;
    ZdiEdge edge;
    Out refused;
    EXPECT_EQ(thrownText([&] { refused.serializer.to_buffer(&node, &refused.writer); }),
              "Write_any in MessageUtil not implemented for Node in MessageUtil");
    EXPECT_EQ(thrownText([&] { refused.serializer.to_buffer(&edge, &refused.writer); }),
              "Write_any in MessageUtil not implemented for Edge in MessageUtil");
    EXPECT_EQ(refused.writer.getOffset(), 0);
}

// --- geodata sets, features and attribute values --------------------------------------------

namespace {

// One simple attribute class with a type of its kind.
struct SimpleAttribute {
    // The prefix from which the test forms both wire names: "Bool" gives BoolAttribute and
    // BoolAttributeType. It must match the class names in the stream.
    std::string name;
    // Both functions return a new object for the caller to own. newValue must accept a null type,
    // because the test also writes each value without one.
    std::function<ZdiAttributeType*()> newType;
    std::function<ZdiAttribute*(ZdiAttributeType*)> newValue;
};

// The blob's bytes have no terminator, so their length of 3 is passed separately.
const char blobBytes[] = {1, 2, 3};

// Thirteen kinds whose only possible child is their type. Lists and structs have members as well
// and get a test of their own, and the localized string has no wire code.
std::vector<SimpleAttribute> simpleAttributes()
{
    return {
        {"Bool", [] { return new ZdiBoolAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiBoolAttribute("A", t, true); }},
        {"Char", [] { return new ZdiCharAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiCharAttribute("A", t, 'c'); }},
        {"Integer", [] { return new ZdiIntegerAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("A", t, 5); }},
        {"Integer64", [] { return new ZdiInteger64AttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiInteger64Attribute("A", t, 5); }},
        {"Real", [] { return new ZdiRealAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiRealAttribute("A", t, 0.5); }},
        {"String", [] { return new ZdiStringAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiStringAttribute("A", t, "s"); }},
        {"WString", [] { return new ZdiWStringAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiWStringAttribute("A", t, "w"); }},
        {"Time", [] { return new ZdiTimeAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiTimeAttribute("A", t, 120000); }},
        {"Date", [] { return new ZdiDateAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiDateAttribute("A", t, 20240101); }},
        {"DateTime", [] { return new ZdiDateTimeAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiDateTimeAttribute("A", t, 20240101120000); }},
        {"Blob", [] { return new ZdiBlobAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiBlobAttribute("A", t, blobBytes, 3); }},
        {"Enum", [] { return new ZdiEnumAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiEnumAttribute("A", t); }},
        {"CodeList", [] { return new ZdiCodeListAttributeType(); },
         [](ZdiAttributeType* t) { return new ZdiCodeListAttribute("A", t, "k"); }},
    };
}

} // namespace

// Runs the same four writes for every simple kind: the type for the first time, the type again, no
// type at all, and a type while a registry is known.
TEST(DataRecords, SimpleAttributesCarryTheirTypeOnly)
{
    // Counting up gives each kind its own type identifier, 501 for the first. The identifier is
    // raised within the call to withId, so id holds the current one for the rest of the round.
    std::int64_t id = 500;
    for (const SimpleAttribute& kind : simpleAttributes()) {
        SCOPED_TRACE(kind.name);
        // The type is declared before the values that point to it, so it is destroyed after them.
        const std::unique_ptr<ZdiAttributeType> type(withId(kind.newType(), ++id));
        const std::unique_ptr<ZdiAttribute> typed(kind.newValue(type.get()));
        const std::unique_ptr<ZdiAttribute> again(kind.newValue(type.get()));
        const std::unique_ptr<ZdiAttribute> untyped(kind.newValue(nullptr));
        const std::string attribute = kind.name + "Attribute";

        // The type in full the first time, an empty record afterwards.
        Out out;
        out(typed.get());
        EXPECT_EQ(out(again.get()), attribute + "(" + kind.name + "AttributeType#" +
                                        std::to_string(id) + ") " + attribute + "(-)");
        // A null type leaves no child at all, not an empty record. An attribute with "(-)"
        // therefore does have a type, named in its message.
        EXPECT_EQ(treeOf(untyped.get()), attribute);

        // With a registry known: an empty record, and the identifier stays unrecorded.
        Out known;
        ZdiComposedTypeRegistry registry;
        known.serializer.importTyperegistry(&registry);
        EXPECT_EQ(known(typed.get()), attribute + "(-)");
        // If the identifier were recorded here, the type would later count as sent although its
        // record never went out.
        EXPECT_FALSE(known.serializer.fetch_then_insert(id));
    }

    // A bool attribute without type is exactly its own record: wire code 41.
    ZdiBoolAttribute flag("A", nullptr, true);
    // With no type and no children, the whole stream is one head, one message and one end marker,
    // short enough to compare byte by byte.
    Out exact;
    exact(&flag);
    // Size 7, code 29 00, which is 41. The message is 0A 03, a base part of three bytes that holds
    // the name (0A 01 41, the letter A), and 10 01, field 2 with the value true. The final 02 ends
    // the record.
    EXPECT_EQ(toHex(exact.bytes()), "01 07 00 00 00 29 00 0A 03 0A 01 41 10 01 02");

    // A localized string has no wire code: nothing of its record goes out.
    ZdiLocalizedStringAttributeType localizedType;
    // The type and the value are both valid objects. What fails is finding the wire code, and this
    // must happen before the head is written, since the writer is still at 0.
    ZdiLocalizedStringAttribute localized("A", &localizedType, "x", "nb");
    Out none;
    EXPECT_EQ(thrownText([&] { none(&localized); }), "Fant ikke TypeCode_t: 191829797503880");
    EXPECT_EQ(none.writer.getOffset(), 0);
}

// Some attribute classes have messages of the same layout, so that only the wire code tells a
// reader which class to build.
TEST(DataRecords, StringAndCodeListShareTheirMessage)
{
    ZdiStringAttributeType type;
    type.setPersistentID(77);
    ZdiStringAttribute text("N", &type, "v");
    ZdiCodeListAttribute code("N", &type, "v");
    ZdiEnumAttribute choice("E", &type);
    Out out;
    // A known registry turns the type into an empty record for all three values, so the comparison
    // is about the attributes' own code and message.
    ZdiComposedTypeRegistry registry;
    out.serializer.importTyperegistry(&registry);
    out(&text);
    out(&code);
    out(&choice);
    const std::vector<Item> items = out.items();
    // An ASSERT, since the elements are indexed below and a shorter vector would be read past its
    // end.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].typeCode, 34);
    EXPECT_EQ(items[1].typeCode, 79);
    // Codes 34 and 79 with equal bytes: a reader that ignored the code would take a code list
    // value for a plain string.
    EXPECT_EQ(items[0].message, items[1].message);
    // The enumeration value's message is its attribute part alone.
    const auto choiceMessage = parsed<pz::EnumAttribute>(items[2]);
    EXPECT_EQ(choiceMessage.parent().name(), "E");
    EXPECT_EQ(choiceMessage.parent().type(), 77);
    // The expected bytes are built by hand: tag 0A for field 1, the length and the base part
    // itself. Writing the length as one byte is right up to 127, which this short name and type
    // number stay well below.
    EXPECT_EQ(items[2].message, hex("0A") +
                                    static_cast<char>(choiceMessage.parent().ByteSizeLong()) +
                                    choiceMessage.parent().SerializeAsString());
}

TEST(DataRecords, ListsAndStructsNestTheirMembers)
{
    // The element type is used in two places, by the list type and by both elements. It has the
    // number 81 and the list type 80.
    ZdiIntegerAttributeType elementType;
    elementType.setPersistentID(81);
    ZdiListAttributeType listType("L", "..L", "", false, 0, 1, &elementType);
    listType.setPersistentID(80);
    ZdiListAttribute list("L", &listType);
    list.addAttribute(new ZdiIntegerAttribute("e", &elementType, 1));
    list.addAttribute(new ZdiIntegerAttribute("e", &elementType, 2));
    Out out;
    // The "-" inside the list type marks its element type and records nothing. The first element
    // must therefore still bring IntegerAttributeType#81 in full, and only the second finds it
    // sent.
    EXPECT_EQ(out(&list),
              "ListAttribute(ListAttributeType#80(-) IntegerAttribute(IntegerAttributeType#81) "
              "IntegerAttribute(-))");
    // The count covers the elements alone; the list type is also a child but is not part of it.
    const auto listMessage = parsed<pz::ListAttribute>(out.items().at(0));
    EXPECT_EQ(listMessage.numattributes(), 2);
    EXPECT_EQ(listMessage.parent().type(), 80);

    ZdiListAttribute emptyList;
    ZdiStructAttribute emptyStruct;
    // Both values are written into one stream, so the second text also shows the first record.
    Out empty;
    EXPECT_EQ(empty(&emptyList), "ListAttribute");
    EXPECT_EQ(empty(&emptyStruct), "ListAttribute StructAttribute");
    EXPECT_EQ(parsed<pz::StructAttribute>(empty.items().at(1)).numattributes(), 0);

    // Depth first: the string closes before the list, the list before the struct.
    ZdiStructAttribute record("S", nullptr);
    auto* inner = new ZdiListAttribute("L", nullptr);
    inner->addAttribute(new ZdiStringAttribute("s", nullptr, "x"));
    record.addAttribute(inner);
    record.addAttribute(new ZdiRealAttribute("r", nullptr, 1.5));
    // The real value follows the whole list record at the struct's own level, which shows that the
    // list was ended before the next member began.
    Out nested;
    EXPECT_EQ(nested(&record), "StructAttribute(ListAttribute(StringAttribute) RealAttribute)");
}

// A feature has five kinds of relation to other objects. This test fixes their order and tells
// which of them are written out and which are only marked.
TEST(DataRecords, FeatureChildren)
{
    ZdiFeatureType type("F", "", false, 1);
    type.setPersistentID(91);
    // The meta feature 94, the aggregates 95 and 96 and the part 93 are all features, so only
    // their identifiers tell in the message which relation is which.
    ZdiFeature meta, aggregateA, aggregateB, part;
    meta.setPersistentID(94);
    aggregateA.setPersistentID(95);
    aggregateB.setPersistentID(96);
    part.setPersistentID(93);
    part.addAttribute(new ZdiBoolAttribute("P", nullptr, true));
    ZdiFeature feature(&type);
    feature.setPersistentID(90);
    feature.addAttribute(new ZdiIntegerAttribute("H", nullptr, 3));
    feature.addMetaObject(&meta);
    feature.addAggregation(&aggregateA);
    feature.addAggregation(&aggregateB);
    feature.addSpatial(pointAt(1, 2, 92));
    feature.addComposition(&part);

    // In order: the attribute, the feature type in full, one marker for the meta object, two for
    // the aggregates, the point in full and one marker for the part. With no target version set,
    // the part itself is not written.
    Out v5;
    EXPECT_EQ(v5(&feature),
              "Feature#90(IntegerAttribute FeatureType#91 - - - SinglePoint#92(Position2D) -)");
    const auto message = parsed<pz::Feature>(v5.items().at(0));
    // The message has the identifier in a field of its own besides the one in its base part from
    // which tree() prints "#90".
    EXPECT_EQ(message.pid(), 90);
    EXPECT_EQ(std::vector<std::int64_t>(message.aggregation().begin(), message.aggregation().end()),
              (std::vector<std::int64_t>{95, 96}));
    EXPECT_EQ(std::vector<std::int64_t>(message.spatial().begin(), message.spatial().end()),
              (std::vector<std::int64_t>{92}));
    EXPECT_EQ(std::vector<std::int64_t>(message.composition().begin(), message.composition().end()),
              (std::vector<std::int64_t>{93}));
    // The markers of relations look nothing up and record nothing.
    for (std::int64_t related : {93, 94, 95, 96})
        EXPECT_FALSE(v5.serializer.fetch_then_insert(related)) << related;

    // Target version 4 gives the same children as the default.
    Out v4;
    v4.serializer.setTargetProtobufVersion(4);
    EXPECT_EQ(v4(&feature),
              "Feature#90(IntegerAttribute FeatureType#91 - - - SinglePoint#92(Position2D) -)");
    // For version 3 the part is written in full inside the feature, with its own attribute. The
    // marker of the later versions takes the same last place among the children.
    Out v3;
    v3.serializer.setTargetProtobufVersion(3);
    EXPECT_EQ(v3(&feature),
              "Feature#90(IntegerAttribute FeatureType#91 - - - SinglePoint#92(Position2D) "
              "Feature#93(BoolAttribute))");

    // One "-" fewer than with the meta objects kept; the two that remain before the point are the
    // aggregates.
    Out removed(ProtobufSerializer::removeMetaObjects);
    EXPECT_EQ(removed(&feature),
              "Feature#90(IntegerAttribute FeatureType#91 - - SinglePoint#92(Position2D) -)");
    EXPECT_EQ(parsed<pz::Feature>(removed.items().at(0)).parent().meta_size(), 0);

    // Four "-" in a row: the feature type, which no longer goes in full, then the meta object and
    // the two aggregates. The point is not a type and is still written out.
    Out known;
    ZdiComposedTypeRegistry registry;
    known.serializer.importTyperegistry(&registry);
    EXPECT_EQ(known(&feature), "Feature#90(IntegerAttribute - - - - SinglePoint#92(Position2D) -)");

    // A localized string among the attributes stops the feature after those before it.
    ZdiFeature broken;
    // The integer comes first and is complete before the localized string is reached, whose
    // missing wire code stops the write.
    broken.setPersistentID(97);
    broken.addAttribute(new ZdiIntegerAttribute("I", nullptr, 1));
    broken.addAttribute(new ZdiLocalizedStringAttribute("L", nullptr, "x", "nb"));
    Out stopped;
    EXPECT_EQ(thrownText([&] { stopped(&broken); }), "Fant ikke TypeCode_t: 191829797503880");
    const std::string bytes = stopped.bytes();
    // The feature's record was begun but not ended, so its head and message are cut off before the
    // rest is parsed. Reading only the lowest size byte is enough while the message is shorter
    // than 256 bytes.
    const std::size_t head = 7 + static_cast<unsigned char>(bytes.at(1));
    EXPECT_EQ(tree(parseItems(bytes.substr(head))), "IntegerAttribute");
}

// A set written as a whole: its own attribute, its registry, its reference system, its meta
// objects and then each feature in a feature block.
TEST(DataRecords, GeodataSetChildren)
{
    ZdiStringAttributeType nameType;
    nameType.setPersistentID(101);
    // The integer type belongs to the registry and is also the type of the feature's attribute, so
    // the test can see whether the registry's copy makes the second one superfluous.
    auto* integerType = withId(new ZdiIntegerAttributeType(), 103);
    auto* attributes = withId(new ZdiAttributeTypeRegistry("A", 1, 0), 108);
    attributes->addAttributeType(integerType);
    // The last three arguments are the spatial, attribute and feature registries. Only the
    // attribute registry is given, and only it appears under the composed one.
    ZdiComposedTypeRegistry registry("R", 1, 0, "", "", nullptr, attributes, nullptr);
    registry.setPersistentID(102);
    Held<ZdiCoordinateReferenceSystem> crs(withId(new ZdiCoordinateReferenceSystem(25832), 104));
    // This feature type is left out of the registry on purpose, so that the test can tell "a
    // registry is known" from "the type is in it".
    ZdiFeatureType featureType;
    featureType.setPersistentID(107);
    ZdiGeodataSet set(&registry, crs.get());
    set.setPersistentID(100);
    set.addAttribute(new ZdiStringAttribute("N", &nameType, "x"));
    set.addMetaObject(withId(new ZdiFeature(), 105));
    auto* feature = withId(new ZdiFeature(&featureType), 106);
    feature->addAttribute(new ZdiIntegerAttribute("I", integerType, 1));
    set.addComposite(feature);

    // The set's own attribute carries its type in full; writing the registry makes the
    // types of the features empty records. The system goes in full although sent before.
    Out out;
    // Enters the reference system as sent before the set is written, to show that the set does not
    // ask.
    out.serializer.fetch_then_insert(104);
    // The second "-" in the feature is its type 107, which the registry does not contain: a known
    // registry suppresses every type that would otherwise follow. The meta feature is a plain
    // record, while the composite feature is wrapped in a block.
    EXPECT_EQ(out(&set),
              "GeodataSet#100(StringAttribute(StringAttributeType#101) "
              "ComposedTypeRegistry#102(AttributeTypeRegistry#108(IntegerAttributeType#103)) "
              "CoordinateReferenceSystem#104 Feature#105 [Feature#106(IntegerAttribute(-) -)])");
    const auto message = parsed<pz::GeodataSet>(out.items().at(0));
    EXPECT_EQ(message.parent().numattributes(), 1);
    EXPECT_EQ(message.typeregistry(), 102);
    EXPECT_EQ(message.spatialreferencesystem(), 104);
    ASSERT_EQ(message.composite_size(), 1);
    EXPECT_EQ(message.composite(0), 106);
    ASSERT_EQ(message.meta_size(), 1);
    EXPECT_EQ(message.meta(0), 105);

    // A registry sent before is an empty record and leaves the flag as it was.
    Out sent(ProtobufSerializer::removeMetaObjects);
    // With the registry counted as sent, its contents are not written here and the registry does
    // not become known. The types 103 and 107 then have to follow in full, or a reader would lack
    // them.
    sent.serializer.fetch_then_insert(102);
    EXPECT_EQ(
        sent(&set),
        "GeodataSet#100(StringAttribute(StringAttributeType#101) - "
        "CoordinateReferenceSystem#104 [Feature#106(IntegerAttribute(IntegerAttributeType#103) "
        "FeatureType#107)])");
    EXPECT_EQ(parsed<pz::GeodataSet>(sent.items().at(0)).meta_size(), 0);
}

TEST(DataRecords, SpatialSharedByTwoFeaturesTravelsOnce)
{
    ZdiGeodataSet set;
    // Both features refer to this one point, so its record must appear once and a marker must
    // stand for it the other time.
    auto* shared = pointAt(5, 5, 300);
    for (std::int64_t id : {301, 302}) {
        auto* feature = withId(new ZdiFeature(), id);
        feature->addSpatial(shared);
        set.addComposite(feature);
    }
    Out out;
    const std::string text = out(&set);
    // Neither the order of the features nor the place of the full record is fixed by the test. All
    // four texts have one full point and one "-"; two full points or two markers fail.
    EXPECT_TRUE(text == "GeodataSet([Feature#301(SinglePoint#300(Position2D))] [Feature#302(-)])" ||
                text == "GeodataSet([Feature#302(SinglePoint#300(Position2D))] [Feature#301(-)])" ||
                text == "GeodataSet([Feature#301(-)] [Feature#302(SinglePoint#300(Position2D))])" ||
                text == "GeodataSet([Feature#302(-)] [Feature#301(SinglePoint#300(Position2D))])")
        << text;
}

// --- feature, attribute and spatial types -------------------------------------------------

TEST(TypeRecords, FeatureTypeChildren)
{
    // The target of the role has the number 117. It is referred to by the role only and is not
    // among the type's own children.
    ZdiFeatureType target;
    target.setPersistentID(117);
    ZdiIntegerAttributeType a;
    a.setPersistentID(111);
    ZdiBoolAttributeType b;
    b.setPersistentID(112);
    ZdiSinglePointType point;
    point.setPersistentID(114);
    ZdiPathType path;
    path.setPersistentID(115);
    ZdiBoundaryType boundary;
    boundary.setPersistentID(116);
    ZdiFeatureType type("F", "", false, 7);
    type.setPersistentID(110);
    type.addAttributeType(&a);
    type.addAttributeType(&b);
    type.addRoleType(
        withId(new ZdiRoleType("R", "", 0, 1, true, ZDI::association, "", &target), 113));
    type.addSpatialType(&point);
    type.addSpatialType(&path);
    type.addSpatialType(&boundary);

    Out out;
    // Enters the second attribute type as sent, so that the two attribute types show both
    // outcomes: 111 in full and 112 as "-".
    out.serializer.fetch_then_insert(112);
    // The "-" inside the role is its target type. The three at the end are the spatial types,
    // which are marked and not written, even though nothing has sent them.
    EXPECT_EQ(out(&type), "FeatureType#110(IntegerAttributeType#111 - RoleType#113(-) - - -)");
    // All identifiers stand in the message, also those whose record is only a marker. The
    // attribute and role types lie in the base part and the spatial types in the message itself.
    const auto message = parsed<pz::FeatureType>(out.items().at(0));
    EXPECT_EQ(message.build(), 7);
    EXPECT_EQ(
        std::vector<std::int64_t>(message.spatialtypes().begin(), message.spatialtypes().end()),
        (std::vector<std::int64_t>{114, 115, 116}));
    const pz::SpatialObjectType& base = message.parent();
    EXPECT_EQ(std::vector<std::int64_t>(base.attributetypes().begin(), base.attributetypes().end()),
              (std::vector<std::int64_t>{111, 112}));
    ASSERT_EQ(base.roletypes_size(), 1);
    EXPECT_EQ(base.roletypes(0), 113);
    EXPECT_EQ(parsed<pz::RoleType>(out.items().at(0).children.at(2)).targettype(), 117);
    // Markers of spatial types and of the role's target record nothing.
    for (std::int64_t marked : {114, 115, 116, 117})
        EXPECT_FALSE(out.serializer.fetch_then_insert(marked)) << marked;

    // The seven geometry types: their attribute types, then their role types.
    std::vector<std::unique_ptr<ZdiSpatialPropertyType>> geometryTypes;
    geometryTypes.emplace_back(new ZdiSinglePointType());
    geometryTypes.emplace_back(new ZdiMultiPointType());
    geometryTypes.emplace_back(new ZdiPathType());
    geometryTypes.emplace_back(new ZdiCurveSegmentType());
    geometryTypes.emplace_back(new ZdiComplexSurfaceType());
    geometryTypes.emplace_back(new ZdiBoundaryType());
    geometryTypes.emplace_back(new ZdiGeometrySurfaceType());
    // Each type gets the same identifier and the same two children, which works because treeOf
    // starts with a new serializer each time. The expected class name comes from type_str().
    for (auto& geometryType : geometryTypes) {
        SCOPED_TRACE(geometryType->type_str());
        geometryType->setPersistentID(118);
        geometryType->addAttributeType(&a);
        geometryType->addRoleType(
            new ZdiRoleType("R", "", 0, 1, true, ZDI::association, "", &target));
        EXPECT_EQ(treeOf(geometryType.get()),
                  geometryType->type_str() + "#118(IntegerAttributeType#111 RoleType(-))");
    }
}

TEST(TypeRecords, AttributeTypeChildren)
{
    // The types below refer to others in two ways: a default type is written unless it was sent,
    // while element and member types are only marked.
    ZdiIntegerAttributeType element;
    element.setPersistentID(119);
    ZdiIntegerAttributeType defaultType;
    defaultType.setPersistentID(121);

    // A list type: its default type by the already-sent test, then its element type's
    // marker, always.
    ZdiListAttributeType list("L", "..L", "", false, 0, 1, &element);
    list.setPersistentID(120);
    // Without a default type there is no place kept for one: the single "-" is the element type.
    EXPECT_EQ(treeOf(&list), "ListAttributeType#120(-)");
    list.setDefaultAttributeType(&defaultType);
    ZdiListAttributeType second("L2", "..L2", "", false, 0, 1, &element);
    second.setPersistentID(126);
    second.setDefaultAttributeType(&defaultType);
    // One serializer writes both list types, so the default type 121 is sent with the first and is
    // a "-" under the second. The other "-" in each is the element type.
    Out lists;
    lists(&list);
    EXPECT_EQ(lists(&second),
              "ListAttributeType#120(IntegerAttributeType#121 -) ListAttributeType#126(- -)");
    // The element type is named in the list type's own message, the default type in its base part.
    EXPECT_EQ(parsed<pz::ListAttributeType>(lists.items().at(0)).type(), 119);
    EXPECT_EQ(parsed<pz::ListAttributeType>(lists.items().at(0)).parent().defaulttype(), 121);

    ZdiBoolAttributeType m1, m2, m3;
    ZdiStructAttributeType members("S", "..S", "", false, 0, 1);
    members.setPersistentID(122);
    m1.setPersistentID(127);
    m2.setPersistentID(128);
    m3.setPersistentID(129);
    members.addAttributeType(&m1);
    members.addAttributeType(&m2);
    members.addAttributeType(&m3);
    Out structs;
    // The members are markers in the order they were added. Their definitions do not travel with
    // the struct type, so the message's identifiers are the only link to them.
    EXPECT_EQ(structs(&members), "StructAttributeType#122(- - -)");
    const auto structMessage = parsed<pz::StructAttributeType>(structs.items().at(0));
    EXPECT_EQ(std::vector<std::int64_t>(structMessage.attributetype().begin(),
                                        structMessage.attributetype().end()),
              (std::vector<std::int64_t>{127, 128, 129}));
    ZdiStructAttributeType bare;
    bare.setPersistentID(123);
    EXPECT_EQ(treeOf(&bare), "StructAttributeType#123");

    // An enumeration type: its default type only, and no constraint announced.
    ZdiEnumAttributeType choice("E", "..E", "", false, 0, 1);
    choice.setPersistentID(124);
    choice.setDefaultAttributeType(&m1);
    // A new Out, so m1 has not been sent here and is written in full as the default type.
    Out enums;
    EXPECT_EQ(enums(&choice), "EnumAttributeType#124(BoolAttributeType#127)");
    EXPECT_FALSE(parsed<pz::EnumAttributeType>(enums.items().at(0)).parent().constraint());

    // A code list type: default type, constraint, then its own code types.
    ZdiCodeListAttributeType codes;
    codes.setPersistentID(130);
    codes.addCodeType(withId(new ZdiCodeType("a", "A", "1"), 131));
    codes.addCodeType(withId(new ZdiCodeType("b", "B", "2"), 132));
    Out codeOut;
    // The code types have identifiers but are written in full as the list type's own parts, and
    // their number stands in the message.
    EXPECT_EQ(codeOut(&codes), "CodeListAttributeType#130(CodeType#131 CodeType#132)");
    EXPECT_EQ(parsed<pz::CodeListAttributeType>(codeOut.items().at(0)).numcodetypes(), 2);
    // Code types taken from the default type are not its own: none follow, and 0 is said.
    ZdiCodeListAttributeType borrowing;
    borrowing.setPersistentID(133);
    borrowing.setDefaultAttributeType(&codes);
    // The default type is itself a code list type and brings its two code types one level down.
    // The outer count must be 0, or a reader would wait for code types that do not come.
    Out borrowOut;
    EXPECT_EQ(borrowOut(&borrowing),
              "CodeListAttributeType#133(CodeListAttributeType#130(CodeType#131 CodeType#132))");
    EXPECT_EQ(parsed<pz::CodeListAttributeType>(borrowOut.items().at(0)).numcodetypes(), 0);
    ZdiStringAttributeType stringDefault;
    stringDefault.setPersistentID(135);
    // This type has a default type, a constraint and a code type at once, which fixes the order of
    // the three groups.
    ZdiCodeListAttributeType everything(
        "C", "..C", "", false, 0, 1,
        new ZdiEqual(false, new ZdiStringAttribute("v", nullptr, "x")));
    everything.setPersistentID(134);
    everything.setDefaultAttributeType(&stringDefault);
    everything.addCodeType(withId(new ZdiCodeType("c", "C", "3"), 136));
    EXPECT_EQ(
        treeOf(&everything),
        "CodeListAttributeType#134(StringAttributeType#135 Equal(StringAttribute) CodeType#136)");
}

TEST(TypeRecords, PrimitiveAttributeTypes)
{
    // Eleven types with the same optional children, a default type and a constraint. Each must
    // behave alike, so one loop checks them all.
    std::vector<std::unique_ptr<ZdiPrimitiveAttributeType>> types;
    types.emplace_back(new ZdiBoolAttributeType());
    types.emplace_back(new ZdiTimeAttributeType());
    types.emplace_back(new ZdiCharAttributeType());
    types.emplace_back(new ZdiDateAttributeType());
    types.emplace_back(new ZdiIntegerAttributeType());
    types.emplace_back(new ZdiRealAttributeType());
    types.emplace_back(new ZdiStringAttributeType());
    types.emplace_back(new ZdiWStringAttributeType());
    types.emplace_back(new ZdiBlobAttributeType());
    types.emplace_back(new ZdiDateTimeAttributeType());
    types.emplace_back(new ZdiInteger64AttributeType());
    ZdiIntegerAttributeType defaultType;
    defaultType.setPersistentID(141);
    for (auto& type : types) {
        SCOPED_TRACE(type->type_str());
        type->setPersistentID(140);
        // The bare form is checked before the default type and the constraint are set, since the
        // same object is changed afterwards.
        EXPECT_EQ(treeOf(type.get()), type->type_str() + "#140");
        type->setDefaultAttributeType(&defaultType);
        type->setConstraint(new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 1)));
        // The constraint goes in full every time, the default type once.
        Out out;
        // The second write repeats the type itself in full, although it has the same identifier:
        // the sent test applies to its default type, not to the object passed to the serializer.
        out(type.get());
        EXPECT_EQ(out(type.get()), type->type_str() +
                                       "#140(IntegerAttributeType#141 Equal(IntegerAttribute)) " +
                                       type->type_str() + "#140(- Equal(IntegerAttribute))");
    }

    // The counterpart of the localized string value: its type has no wire code either, and again
    // nothing is written.
    ZdiLocalizedStringAttributeType localized;
    Out none;
    EXPECT_EQ(thrownText([&] { none(&localized); }), "Fant ikke TypeCode_t: 191846116623190");
    EXPECT_EQ(none.writer.getOffset(), 0);
}

TEST(TypeRecords, GroupsCodeTypesAndRoleTypes)
{
    ZdiFeatureType featureType;
    featureType.setPersistentID(143);
    // Groups nest three deep: 140 holds 141, which holds the single group 142. Every group is
    // written out, and only the feature type at the bottom becomes a marker.
    ZdiComposedFeatureTypeGroup outer("O", "");
    outer.setPersistentID(140);
    auto* middle = withId(new ZdiComposedFeatureTypeGroup("M", ""), 141);
    middle->addFeatureTypeGroup(withId(new ZdiSingleFeatureTypeGroup("S", "", &featureType), 142));
    outer.addFeatureTypeGroup(middle);
    Out out;
    EXPECT_EQ(out(&outer), "ComposedFeatureTypeGroup#140(ComposedFeatureTypeGroup#141("
                           "SingleFeatureTypeGroup#142(-)))");
    const Item record = out.items().at(0);
    ASSERT_EQ(parsed<pz::ComposedFeatureTypeGroup>(record).featuretypegroups_size(), 1);
    EXPECT_EQ(parsed<pz::ComposedFeatureTypeGroup>(record).featuretypegroups(0), 141);
    // The single group names its feature type by number, 143, and the next check shows that the
    // marker did not enter it as sent.
    EXPECT_EQ(
        parsed<pz::SingleFeatureTypeGroup>(record.children.at(0).children.at(0)).featuretype(),
        143);
    EXPECT_FALSE(out.serializer.fetch_then_insert(143));

    ZdiCodeType code("n", "d", "v");
    // A code type has no children; name, description and value all travel in its message.
    code.setPersistentID(150);
    EXPECT_EQ(treeOf(&code), "CodeType#150");

    ZdiRoleType role("R", "", 0, 1, true, ZDI::composition, "", &featureType);
    role.setPersistentID(151);
    Out roles;
    // Entering the target type as sent changes nothing: the role has one marker for it either way.
    roles.serializer.fetch_then_insert(143);
    EXPECT_EQ(roles(&role), "RoleType#151(-)");
}

// --- type registries and constraint trees -------------------------------------------------

TEST(RegistryRecords, RegistriesWriteEveryTypeInFull)
{
    // The bool type and the path type are each used twice, in their own registry and by the
    // feature type. The feature type must refer to them by markers, since the registries have
    // already brought them in full.
    auto* boolType = withId(new ZdiBoolAttributeType(), 192);
    auto* constrained = withId(new ZdiIntegerAttributeType(), 197);
    // The constraint compares with a value whose type is the constrained type itself, so the
    // objects form a cycle. In the stream the value's type is an empty record, which ends it.
    constrained->setConstraint(new ZdiEqual(false, new ZdiIntegerAttribute("v", constrained, 1)));
    auto* attributes = withId(new ZdiAttributeTypeRegistry("A", 1, 0), 191);
    attributes->addDefaultAttributeType(boolType);
    attributes->addAttributeType(constrained);
    auto* pathType = withId(new ZdiPathType(), 194);
    auto* spatial = withId(new ZdiSpatialPropertyTypeRegistry("S", 1, 0), 193);
    spatial->addSpatialPropertyType(pathType);
    auto* featureType = withId(new ZdiFeatureType(), 196);
    featureType->addAttributeType(boolType);
    featureType->addSpatialType(pathType);
    auto* features = withId(new ZdiFeatureTypeRegistry("F", 1, 0, nullptr), 195);
    features->addFeatureType(featureType);
    // The arguments come as spatial, attribute, feature, but the stream has the attribute registry
    // first.
    ZdiComposedTypeRegistry registry("R", 1, 0, "std", "1.0", spatial, attributes, features);
    registry.setPersistentID(190);

    // Attribute, spatial, feature registry; the flag is set before the first type, so
    // the constraint value's type is an empty record already.
    Out out;
    EXPECT_EQ(out(&registry),
              "ComposedTypeRegistry#190(AttributeTypeRegistry#191(BoolAttributeType#192 "
              "IntegerAttributeType#197(Equal(IntegerAttribute(-)))) "
              "SpatialPropertyTypeRegistry#193(PathType#194) "
              "FeatureTypeRegistry#195(FeatureType#196(- -)))");
    EXPECT_TRUE(out.serializer.isTypeRegistryKnown());
    // Although types of features are suppressed once a registry is known, the types that a
    // registry writes are recorded as sent.
    for (std::int64_t entered : {192, 194, 196, 197})
        EXPECT_TRUE(out.serializer.fetch_then_insert(entered)) << entered;
    const auto message = parsed<pz::ComposedTypeRegistry>(out.items().at(0));
    EXPECT_TRUE(message.hasattributetyperegistry());
    EXPECT_TRUE(message.hasspatialpropertytyperegistry());
    EXPECT_TRUE(message.hasfeaturetyperegistry());
    // Default types and ordinary types share one run of children, the defaults first. The two
    // counts, 1 and 1 here, tell a reader where one group ends.
    const Item attributeRecord = out.items().at(0).children.at(0);
    EXPECT_EQ(parsed<pz::AttributeTypeRegistry>(attributeRecord).numdefaultattributetypes(), 1);
    EXPECT_EQ(parsed<pz::AttributeTypeRegistry>(attributeRecord).numattributetypes(), 1);

    // Types that were imported before are written in full all the same.
    Out imported;
    // The import makes a registry known, which elsewhere turns types into empty records. Writing a
    // registry is the exception, since defining the types is its purpose.
    imported.serializer.importTyperegistry(&registry);
    EXPECT_EQ(imported(spatial), "SpatialPropertyTypeRegistry#193(PathType#194)");

    // A feature type registry's group follows its feature types.
    auto* group = withId(new ZdiSingleFeatureTypeGroup("G", "", nullptr), 198);
    // The group is the registry's last child and is named in the message by its number.
    ZdiFeatureTypeRegistry withGroup("F", 1, 0, group);
    withGroup.setPersistentID(199);
    withGroup.addFeatureType(withId(new ZdiFeatureType(), 200));
    Out grouped;
    // The single group was created without a feature type and still has its marker. Unlike an
    // attribute's missing type, an absent feature type here keeps its place.
    EXPECT_EQ(grouped(&withGroup),
              "FeatureTypeRegistry#199(FeatureType#200 SingleFeatureTypeGroup#198(-))");
    EXPECT_EQ(parsed<pz::FeatureTypeRegistry>(grouped.items().at(0)).featuretypegroup(), 198);
    EXPECT_FALSE(grouped.serializer.fetch_then_insert(198));

    // Empty registries: no children, and the flag is set.
    ZdiComposedTypeRegistry emptyComposed;
    // The default registries hold nothing, so the loop below sees the flag change without any type
    // being written.
    ZdiAttributeTypeRegistry emptyAttributes;
    // The two registries have different classes, so each write is wrapped in a function with a
    // common signature.
    for (auto write : std::vector<std::function<std::string(Out&)>>{
             [&](Out& o) { return o(&emptyComposed); },
             [&](Out& o) { return o(&emptyAttributes); }}) {
        // A new serializer for each, because the flag stays set once a registry has been written.
        Out empty;
        EXPECT_FALSE(empty.serializer.isTypeRegistryKnown());
        const std::string text = write(empty);
        EXPECT_TRUE(text == "ComposedTypeRegistry" || text == "AttributeTypeRegistry") << text;
        EXPECT_TRUE(empty.serializer.isTypeRegistryKnown());
    }
}

TEST(RegistryRecords, ConstraintTrees)
{
    // AND(Equal v, OR(LessThan w, GreaterThan x)): left before right, depth first.
    auto* either = new ZdiOR();
    // The three compared values have different names and numbers, but the tree shows classes only.
    // The operators and comparisons differ, which is enough to fix the order.
    either->setLeftChild(new ZdiLessThan(false, new ZdiIntegerAttribute("w", nullptr, 2)));
    either->setRightChild(new ZdiGreaterThan(false, new ZdiIntegerAttribute("x", nullptr, 3)));
    auto* both = new ZdiAND();
    both->setLeftChild(new ZdiEqual(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    both->setRightChild(either);
    ZdiIntegerAttributeType type("I", "..I", "", false, 0, 1, both);
    type.setPersistentID(160);
    Out out;
    EXPECT_EQ(out(&type),
              "IntegerAttributeType#160(AND(Equal(IntegerAttribute) OR(LessThan(IntegerAttribute) "
              "GreaterThan(IntegerAttribute))))");
    EXPECT_TRUE(parsed<pz::IntegerAttributeType>(out.items().at(0)).parent().constraint());
    // Goes down from the type to the AND and from there to its first child, the Equal that was
    // created with true.
    EXPECT_TRUE(
        parsed<pz::Equal>(out.items().at(0).children.at(0).children.at(0)).parent().ignorecase());

    // The six comparisons differ in their wire code alone.
    std::vector<std::unique_ptr<ZdiConstraintComparison>> comparisons;
    // The order here is the order of the wire codes 68 to 73, since the loop below expects 68 + i.
    // It is not the order of the names in CONSTRAINT_CLASSES.
    comparisons.emplace_back(new ZdiEqual(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    comparisons.emplace_back(new ZdiNotEqual(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    comparisons.emplace_back(new ZdiGreaterThan(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    comparisons.emplace_back(new ZdiLessThan(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    comparisons.emplace_back(
        new ZdiGreaterThanOrEqual(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    comparisons.emplace_back(
        new ZdiLessThanOrEqual(true, new ZdiIntegerAttribute("v", nullptr, 1)));
    Out six;
    for (auto& comparison : comparisons)
        six(comparison.get());
    const std::vector<Item> items = six.items();
    // Must hold before the loop indexes six elements.
    ASSERT_EQ(items.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i].typeCode, 68 + i);
        // All six were given the same flag and the same value, so equal messages are expected and
        // the kind of comparison can be read from the code alone.
        EXPECT_EQ(items[i].message, items[0].message);
        EXPECT_EQ(tree(items[i].children), "IntegerAttribute");
    }

    // A missing right child: the complete left subtree stands, the operator is not ended.
    ZdiOR halfDone;
    // The left child is complete and the right one is null, so the write fails in the middle of
    // the operator.
    halfDone.setLeftChild(new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 1)));
    Out broken;
    EXPECT_EQ(thrownText([&] { broken(static_cast<ZdiConstraintNode*>(&halfDone)); }),
              "Tried sending nullptr");
    const std::string bytes = broken.bytes();
    // Skips the operator's head and its message, whose size fits in one byte. What remains is the
    // left child with its own end marker, so it parses as a whole.
    const std::size_t head = 7 + static_cast<unsigned char>(bytes.at(1));
    EXPECT_EQ(tree(parseItems(bytes.substr(head))), "Equal(IntegerAttribute)");

    // The operator base class has no wire code.
    ZdiConstraintOperator bare(new ZdiEqual(), new ZdiEqual());
    // Even with both children present the operator base cannot be written, which shows that the
    // failure lies in the class and not in a missing operand.
    Out none;
    EXPECT_EQ(thrownText([&] { none(static_cast<ZdiConstraintNode*>(&bare)); }),
              "Fant ikke TypeCode_t: 65912130503203");
    EXPECT_EQ(none.writer.getOffset(), 0);
}

// --- queries and their predicates ----------------------------------------------------------

namespace {

// Gives operands a feature type that is known by its number alone; its name and content do not
// matter to the tree.
ZdiFeatureType* featureTypeWithId(std::int64_t id)
{
    return withId(new ZdiFeatureType(), id);
}

} // namespace

TEST(QueryRecords, QueryChildren)
{
    // The two comparisons differ in shape: the first has both operands, the second only its second
    // one.
    auto* first = new ZdiComparison(ZsQuery::EQ, new ZdiAccessor(featureTypeWithId(202)),
                                    new ZdiQueryValue(new ZdiIntegerAttribute("v", nullptr, 4)));
    auto* second =
        new ZdiComparison(ZsQuery::GT, nullptr,
                          new ZdiQueryAttributeType(featureTypeWithId(203),
                                                    withId(new ZdiIntegerAttributeType(), 204)));
    // The predicate is a tree of its own below the query, while the system and the points are
    // direct children.
    ZdiQuery query(new ZdiBooleanExpression(AND, first, second), new ZdiUserReferenceSystem(25833));
    query.addSpatial(pointAt(0, 0, 200));
    query.addSpatial(pointAt(1, 1, 201));
    query.addMetaObject(withId(new ZdiFeature(), 205));

    // The meta objects go whatever the policy; every child is a full record.
    const std::string expected =
        "Query(SinglePoint#200(Position2D) SinglePoint#201(Position2D) "
        "BooleanExpression(Comparison(Accessor(FeatureType#202) QueryValue(IntegerAttribute)) "
        "Comparison(QueryAttributeType(FeatureType#203 IntegerAttributeType#204))) "
        "UserReferenceSystem Feature#205)";
    // Written with the policy that removes meta objects, and Feature#205 is still expected in
    // full. For features and points the same policy drops them.
    Out removed(ProtobufSerializer::removeMetaObjects);
    EXPECT_EQ(removed(&query), expected);
    const Item record = removed.items().at(0);
    const auto message = parsed<pz::Query>(record);
    EXPECT_EQ(message.numspatials(), 2);
    EXPECT_TRUE(message.predicate());
    EXPECT_TRUE(message.userreferencesystem());
    EXPECT_EQ(message.nummetaobjects(), 1);
    ASSERT_EQ(message.metaobjects_size(), 1);
    EXPECT_EQ(message.metaobjects(0), 205);
    // A reference is enough here, since it points into the record kept above. Index 2 follows from
    // the order: two points, then the predicate.
    const Item& where = record.children.at(2);
    EXPECT_TRUE(parsed<pz::BooleanExpression>(where).first());
    EXPECT_TRUE(parsed<pz::BooleanExpression>(where).second());
    // Nothing in the children tells which operand is missing, because an absent one leaves no
    // marker. Only the pair of flags says that the single child is the second operand.
    EXPECT_FALSE(parsed<pz::Comparison>(where.children.at(1)).value1());
    EXPECT_TRUE(parsed<pz::Comparison>(where.children.at(1)).value2());

    // Written again by the same serializer: nothing is tested for having been sent.
    removed.writer.empty();
    // The same text again, with the points 200 and 201 and all types in full: a query is
    // self-contained and does not rely on what the stream carried earlier.
    EXPECT_EQ(removed(&query), expected);

    // Every part of a query is optional, so the default one is a record without children and its
    // counts and flags are all zero or false.
    ZdiQuery empty;
    Out nothing;
    EXPECT_EQ(nothing(&empty), "Query");
    const auto emptyMessage = parsed<pz::Query>(nothing.items().at(0));
    EXPECT_EQ(emptyMessage.numspatials(), 0);
    EXPECT_EQ(emptyMessage.nummetaobjects(), 0);
    EXPECT_FALSE(emptyMessage.predicate());
    EXPECT_FALSE(emptyMessage.userreferencesystem());
}

TEST(QueryRecords, PredicatesAndOperands)
{
    // A boolean expression with its first operand only.
    ZdiBooleanExpression half(OR, new ZdiStatement(), nullptr);
    // The second operand is null and simply absent, with its flag false. This differs from the
    // constraint operators, where a missing operand throws.
    Out halfOut;
    EXPECT_EQ(halfOut(&half), "BooleanExpression(Statement)");
    EXPECT_FALSE(parsed<pz::BooleanExpression>(halfOut.items().at(0)).second());

    // Source and target in full each time, even as two objects with one identifier.
    ZdiSpatialOperator spatial(featureTypeWithId(210), ZsQuery::WITHIN, featureTypeWithId(210));
    Out out;
    // Even when 210 is entered as sent, both feature types are written in full, so operators
    // behave like the query around them.
    out.serializer.fetch_then_insert(210);
    EXPECT_EQ(out(&spatial), "SpatialOperator(FeatureType#210 FeatureType#210)");
    EXPECT_TRUE(parsed<pz::SpatialOperator>(out.items().at(0)).target());

    ZdiRelationship relationship(featureTypeWithId(211));
    ZdiAccessor accessor(featureTypeWithId(211));
    Out relations;
    relations(&relationship);
    relations(&accessor);
    const std::vector<Item> items = relations.items();
    EXPECT_EQ(tree(items), "Relationship(FeatureType#211) Accessor(FeatureType#211)");
    // A relationship and an accessor have the same content below them, so their records differ in
    // class only.
    EXPECT_EQ(tree(items[0].children), tree(items[1].children));

    ZdiAccessor noSource;
    ZdiQueryValue noValue;
    // The first and third arguments are the lower-left and upper-right corners, so the rectangle
    // has two position records.
    ZdiQueryShape shape(
        new ZdiRectangle(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr));
    Out operands;
    // An accessor without source and a value without attribute are complete records without
    // children.
    operands(&noSource);
    operands(&noValue);
    EXPECT_EQ(operands(&shape), "Accessor QueryValue QueryShape(Rectangle(Position2D Position2D))");

    // Operands that travel in their message alone.
    ZdiQueryPersistentID id(77);
    // The identifiers listed here are plain numbers in the message. They bring no markers, unlike
    // the features listed by an edit action.
    ZdiQueryPersistentIDs ids(std::vector<std::int64_t>{1, 2});
    ZdiQueryUUIDs uuids(std::vector<std::string>{"00000000-0000-0000-0000-000000000001"});
    ZdiStatement statement;
    ZdiPrimitive primitive;
    Out leaves;
    leaves(&id);
    leaves(&ids);
    leaves(&uuids);
    leaves(&statement);
    EXPECT_EQ(leaves(&primitive),
              "QueryPersistentID QueryPersistentIDs QueryUUIDs Statement Primitive");
    EXPECT_EQ(parsed<pz::QueryPersistentID>(leaves.items().at(0)).value(), 77);
    EXPECT_EQ(parsed<pz::QueryPersistentIDs>(leaves.items().at(1)).values_size(), 2);

    ZdiPredicate predicate;
    Out bare;
    bare(&predicate);
    // The shortest possible record: a size of 0, code 60 00 and the end marker, eight bytes in
    // all.
    EXPECT_EQ(toHex(bare.bytes()), "01 00 00 00 00 60 00 02");
}

// --- requests, results, notifications and conflicts -------------------------------------

TEST(DialogueRecords, RequestsAndResults)
{
    // Three of the request kinds carry a query. The geodata request is written with and without
    // one, and the flag in its message tells which.
    ZdiGeodataRequest withQuery(true, new ZdiQuery(nullptr, new ZdiUserReferenceSystem(1)));
    ZdiGeodataRequest withoutQuery(false, nullptr);
    ZdiShapeRequest shape(new ZdiQuery());
    ZdiAttributeRequest attribute(new ZdiQuery());
    ZdiTypeRegistryRequest registryRequest("R", 3);
    Out requests;
    requests(&withQuery);
    requests(&withoutQuery);
    requests(&shape);
    requests(&attribute);
    // The registry request has no query at all, and its name and version stay in the message.
    EXPECT_EQ(requests(&registryRequest),
              "GeodataRequest(Query(UserReferenceSystem)) GeodataRequest ShapeRequest(Query) "
              "AttributeRequest(Query) TypeRegistryRequest");
    EXPECT_TRUE(parsed<pz::GeodataRequest>(requests.items().at(0)).query());
    EXPECT_FALSE(parsed<pz::GeodataRequest>(requests.items().at(1)).query());

    ZdiNotificationID notification(4711);
    ZdiAOIUpdateEvent event;
    // One event object serves both requests. It is written in full each time, since nothing is
    // looked up.
    ZdiNotificationRequest both(&notification, &event);
    ZdiNotificationRequest eventOnly(nullptr, &event);
    Out notifications;
    notifications(&both);
    EXPECT_EQ(
        notifications(&eventOnly),
        "NotificationRequest(NotificationID AOIUpdateEvent) NotificationRequest(AOIUpdateEvent)");
    EXPECT_EQ(parsed<pz::NotificationID>(notifications.items().at(0).children.at(0)).id(), 4711);

    // The result's conflict set first, then its own child, always in full.
    auto* conflicts = new ZdiConflictSet();
    // The conflict set belongs to the common part of all results, which is why it comes before the
    // geodata set.
    conflicts->addConflict(new ZdiConflict("c", 1));
    ZdiGeodataSet set;
    set.setPersistentID(220);
    ZdiGeodataResult result(conflicts, &set);
    Out out;
    // Entered as sent and still expected in full: a result must contain its set. Edit actions, in
    // contrast, do go by the sent test.
    out.serializer.fetch_then_insert(220);
    EXPECT_EQ(out(&result), "GeodataResult(ConflictSet(Conflict) GeodataSet#220)");
    ZdiGeodataResult setOnly(nullptr, &set);
    EXPECT_EQ(treeOf(&setOnly), "GeodataResult(GeodataSet#220)");

    ZdiComposedTypeRegistry registry;
    registry.setPersistentID(221);
    ZdiTypeRegistryResult registryResult(nullptr, &registry);
    // A result with neither part is allowed and becomes a record without children.
    ZdiTypeRegistryResult nothing(nullptr, nullptr);
    ZdiErrorResult error(new ZdiConflictSet(), "feil");
    ZdiErrorResult plainError(nullptr, "feil");
    Out results;
    results(&registryResult);
    results(&nothing);
    // An empty conflict set is still a record of its own, whereas a null one leaves nothing. The
    // flags checked below keep the two cases apart.
    results(&error);
    EXPECT_EQ(
        results(&plainError),
        "TypeRegistryResult(ComposedTypeRegistry#221) TypeRegistryResult ErrorResult(ConflictSet) "
        "ErrorResult");
    EXPECT_TRUE(parsed<pz::ErrorResult>(results.items().at(2)).parent().conflictset());
    EXPECT_FALSE(parsed<pz::ErrorResult>(results.items().at(3)).parent().conflictset());
}

TEST(DialogueRecords, EventsAndConflicts)
{
    ZdiQuery area;
    // This event carries a query and the next one a shape, while the last two have no children.
    ZdiAOIUpdateEvent aoi(&area);
    ZdiRectangle rectangle(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    ZdiSpatialAreaUpdateEvent spatial(&rectangle);
    ZdiFeatureUpdateEvent feature;
    ZdiTypeRegistryUpdateEvent registry;
    Out events;
    events(&aoi);
    events(&spatial);
    events(&feature);
    EXPECT_EQ(events(&registry),
              "AOIUpdateEvent(Query) SpatialAreaUpdateEvent(Rectangle(Position2D Position2D)) "
              "FeatureUpdateEvent TypeRegistryUpdateEvent");

    ZdiNotificationEvent bare;
    Out bareOut;
    bareOut(&bare);
    // The base event has an empty message, so only code 5D 00 tells what it is.
    EXPECT_EQ(toHex(bareOut.bytes()), "01 00 00 00 00 5D 00 02");

    // Three conflicts, only the second with an attribute.
    ZdiConflictSet conflicts;
    // The fourth argument is the identifier of the feature concerned. The three are numbered 10 to
    // 12, so the check on 11 also proves the order.
    conflicts.addConflict(new ZdiConflict("a", 1, 2, 10, nullptr));
    conflicts.addConflict(
        new ZdiConflict("b", 1, 2, 11, new ZdiStringAttribute("N", nullptr, "x")));
    conflicts.addConflict(new ZdiConflict("c", 1, 2, 12, nullptr));
    Out out;
    EXPECT_EQ(out(&conflicts), "ConflictSet(Conflict Conflict(StringAttribute) Conflict)");
    // The attribute follows inside its own conflict, and the flag on each conflict tells whether
    // to expect one.
    const Item record = out.items().at(0);
    EXPECT_EQ(parsed<pz::ConflictSet>(record).numconflicts(), 3);
    EXPECT_TRUE(parsed<pz::Conflict>(record.children.at(1)).attribute());
    EXPECT_EQ(parsed<pz::Conflict>(record.children.at(1)).featureid(), 11);

    ZdiConflictSet none;
    Out empty;
    empty(&none);
    // A count of 0 is a default value that protobuf leaves out, so the message of an empty set has
    // size 0.
    EXPECT_EQ(toHex(empty.bytes()), "01 00 00 00 00 58 00 02");
}

// --- edit actions and selection sets --------------------------------------------------------

TEST(ActionRecords, ActionsBeginWithTheirGeodataSet)
{
    // One set is shared by all the actions. It has the number 300, by which the serializer can
    // recognise it as sent.
    ZdiGeodataSet set;
    set.setPersistentID(300);
    std::vector<std::unique_ptr<ZdiAction>> plain;
    plain.emplace_back(new ZdiSetAction(false, &set));
    plain.emplace_back(new ZdiFeatureAction(false, &set));
    plain.emplace_back(new ZdiServerState(false, &set, 1, 2));
    plain.emplace_back(new ZdiUnlock(false, &set, 99));
    plain.emplace_back(new ZdiEraseNotification(false, &set, 5));
    plain.emplace_back(new ZdiExecuteAction(false, &set, "cmd"));
    for (auto& action : plain) {
        SCOPED_TRACE(action->type_str());
        // The set in full once; every later action refers to it by an empty record.
        Out out;
        // The first write puts set 300 on record, so the second shows the marker. In both cases
        // the set is the first child.
        out(action.get());
        EXPECT_EQ(out(action.get()),
                  action->type_str() + "(GeodataSet#300) " + action->type_str() + "(-)");
        // Without a set there is no marker either, so the record has no children at all.
        action->setGeodataSet(nullptr);
        EXPECT_EQ(treeOf(action.get()), action->type_str());
    }

    // The listed features and types are empty records, one per entry, looked up nowhere.
    ZdiFeature f1, f2;
    // Two features and one type are enough to show that every entry gets a marker of its own.
    f1.setPersistentID(310);
    f2.setPersistentID(311);
    ZdiCreate create(false, &set);
    ZdiReplace replace(false, &set);
    ZdiReplaceArchiveHeading heading(false, &set);
    for (ZdiPersistentObject* feature :
         {static_cast<ZdiPersistentObject*>(&f1), static_cast<ZdiPersistentObject*>(&f2)}) {
        create.addFeature(feature);
        replace.addFeature(feature);
        heading.addFeature(feature);
    }
    ZdiIntegerAttributeType t1;
    t1.setPersistentID(312);
    ZdiEraseType eraseType(false, &set);
    ZdiReplaceType replaceType(false, &set);
    eraseType.addType(&t1);
    replaceType.addType(&t1);
    Out lists;
    // With the set entered as sent, its own place also shows a "-". In "Create(- - -)" the first
    // stands for the set and the other two for the features.
    lists.serializer.fetch_then_insert(300);
    lists(&create);
    lists(&replace);
    lists(&heading);
    lists(&eraseType);
    EXPECT_EQ(lists(&replaceType), "Create(- - -) Replace(- - -) ReplaceArchiveHeading(- - -) "
                                   "EraseType(- -) ReplaceType(- -)");
    // The markers all look alike, so the messages must be checked for the identifiers. The archive
    // heading keeps its list in its base part, from which features(1) gives 311.
    const std::vector<Item> items = lists.items();
    EXPECT_EQ(parsed<pz::Create>(items[0]).features_size(), 2);
    EXPECT_EQ(parsed<pz::ReplaceArchiveHeading>(items[2]).parent().features(1), 311);
    EXPECT_EQ(items[1].children.size(), items[2].children.size());
    EXPECT_EQ(parsed<pz::EraseType>(items[3]).types(0), 312);
    for (std::int64_t listed : {310, 311, 312})
        EXPECT_FALSE(lists.serializer.fetch_then_insert(listed)) << listed;

    // The types of a type creation go by the already-sent test.
    ZdiBoolAttributeType t2;
    t2.setPersistentID(313);
    ZdiCreateType createType(false, &set);
    // Creating types writes their definitions, since a receiver cannot have them yet. Type 312 is
    // therefore in full, and 313, entered as sent, is a "-".
    createType.addType(&t1);
    createType.addType(&t2);
    Out types;
    types.serializer.fetch_then_insert(313);
    EXPECT_EQ(types(&createType), "CreateType(GeodataSet#300 IntegerAttributeType#312 -)");
}

TEST(ActionRecords, SelectionsModificationsAndSequences)
{
    ZdiGeodataSet set;
    set.setPersistentID(300);
    ZdiFeature f1;
    f1.setPersistentID(320);
    // The same feature is added three times and gives three markers: the set keeps duplicates and
    // the stream does not merge them.
    auto* features = new ZdiFeatureSet();
    for (int i = 0; i < 3; ++i)
        features->addFeature(&f1);
    ZdiErase erase(false, &set, features);
    Out erases;
    EXPECT_EQ(erases(&erase), "Erase(GeodataSet#300 FeatureSet(- - -))");
    EXPECT_TRUE(parsed<pz::Erase>(erases.items().at(0)).selectionset());
    // An erase without set and selection is a record without children.
    ZdiErase bareErase(false, nullptr, nullptr);
    EXPECT_EQ(treeOf(&bareErase), "Erase");

    ZdiModifyAction modification;
    // The selection is passed before the modification, but the stream has them the other way
    // round: set, modification, selection.
    ZdiModify modify(false, &set, new ZdiQuerySet(new ZdiQuery()), &modification);
    ZdiModify modifyNothing(false, &set, nullptr, nullptr);
    Out modifies;
    modifies(&modify);
    EXPECT_EQ(modifies(&modifyNothing),
              "Modify(GeodataSet#300 ModifyAction QuerySet(Query)) Modify(-)");

    // The point comes after the set and is written in full; the numbers stay in the message.
    ZdiReindex reindex(false, &set, 10.0, 3, pointAt(0, 0, 321));
    EXPECT_EQ(treeOf(&reindex), "Reindex(GeodataSet#300 SinglePoint#321(Position2D))");

    // Nested composite sets: the inner set's records lie wholly before the outer's next.
    ZdiSelectionSet plainSet;
    // The outer set will hold the composite one first and the query set second. The feature set
    // with its marker lies two levels down.
    ZdiFeatureSet fewFeatures;
    fewFeatures.addFeature(&f1);
    ZdiCompositeSelectionSet inner;
    inner.addSelectionSet(&fewFeatures);
    inner.addSelectionSet(&plainSet);
    ZdiQuerySet querySet(new ZdiQuery());
    ZdiCompositeSelectionSet outer;
    outer.addSelectionSet(&inner);
    outer.addSelectionSet(&querySet);
    Out composite;
    // The query set stands beside the inner composite record, not inside it. The count in the
    // message covers direct members only, 2 here.
    EXPECT_EQ(
        composite(&outer),
        "CompositeSelectionSet(CompositeSelectionSet(FeatureSet(-) SelectionSet) QuerySet(Query))");
    EXPECT_EQ(parsed<pz::CompositeSelectionSet>(composite.items().at(0)).numselectionsets(), 2);

    // Both records have empty messages, so the two differ in their wire codes 7D 00 and 83 00.
    Out empties;
    empties(&modification);
    empties(&plainSet);
    EXPECT_EQ(toHex(empties.bytes()), "01 00 00 00 00 7D 00 02 01 00 00 00 00 83 00 02");

    // The sequence's message needs neither version nor flag.
    ZdiActionSequence withoutSet;
    // The action has no geodata set either, so nothing in this sequence refers to one.
    withoutSet.addAction(new ZdiUnlock(false, nullptr, 7));
    const std::unique_ptr<pz::ActionSequence> alone(
        MessageWriter::write_new<pz::ActionSequence>(&withoutSet));
    // A missing set shows as 0 in the message, the value that means no reference.
    EXPECT_EQ(alone->geodataset(), 0);
    EXPECT_EQ(alone->numactions(), 1);
    // Four combinations of version and policy must give the bytes of the direct call. The objects
    // returned are new, and the unique_ptr takes each of them over.
    for (int version : {3, 5}) {
        for (bool keepMeta : {false, true}) {
            const std::unique_ptr<gp::Message> any(
                MessageWriter::write_any(&withoutSet, version, keepMeta));
            EXPECT_EQ(any->SerializeAsString(), alone->SerializeAsString());
        }
    }

    // A sequence: its own set first, then each action, which refers to the set by an
    // empty record.
    ZdiActionSequence sequence(&set);
    // All three parts refer to the same set. The sequence writes it first, so a reader has it
    // before any action names it.
    sequence.addAction(new ZdiCreate(false, &set));
    sequence.addAction(new ZdiUnlock(false, &set, 7));
    Out sequences;
    EXPECT_EQ(sequences(&sequence), "ActionSequence(GeodataSet#300 Create(-) Unlock(-))");
    const auto message = parsed<pz::ActionSequence>(sequences.items().at(0));
    EXPECT_EQ(message.geodataset(), 300);
    EXPECT_EQ(message.numactions(), 2);

    // An action without a class of its own in the stream: what came before stays.
    ZdiActionSequence broken;
    // The first action can be written and the second cannot, because a lock has no wire code.
    broken.addAction(new ZdiUnlock(false, nullptr, 7));
    broken.addAction(new ZdiLock(false, nullptr));
    Out stopped;
    EXPECT_EQ(thrownText([&] { stopped(&broken); }), "Fant ikke TypeCode_t: 63630288945640");
    const std::string bytes = stopped.bytes();
    // The sequence was begun and not ended. Behind its head and message lies the finished Unlock
    // record, which is not withdrawn when the next action fails.
    const std::size_t head = 7 + static_cast<unsigned char>(bytes.at(1));
    EXPECT_EQ(tree(parseItems(bytes.substr(head))), "Unlock");
}

// --- archives, portals, servers, users and archive metadata -------------------------------

namespace {

// Makes a permission with or without an access mode. Without one the mode is null and the record
// has neither a child nor a marker for it.
ZdaAccessCode* permission(std::int64_t id, bool withMode)
{
    auto* code = new ZdaAccessCode(
        false, false, "c", withMode ? std::make_unique<ZdaAccessMode>(false, false, 2) : nullptr);
    code->setPersistentID(id);
    return code;
}

} // namespace

TEST(ArchiveRecords, ListsLeaveOutWhatIsMarkedDeleted)
{
    // Three permissions, of which the second is marked deleted after it was added. It remains in
    // the portal, so leaving it out is the work of the serializer.
    ZdaPortal portal(false, false, "p", "", true);
    portal.setPersistentID(400);
    portal.addPermission(permission(401, true));
    portal.addPermission(permission(402, true));
    portal.addPermission(permission(403, false));
    portal.getPermission(1, true)->setDeleted(true);
    Out out;
    EXPECT_EQ(out(&portal), "Portal#400(AccessCode#401(AccessMode) AccessCode#403)");
    // The count must leave out the deleted entry just as the children do: 2, not 3. Otherwise a
    // reader would look for a record that is not there.
    EXPECT_EQ(parsed<pz::Portal>(out.items().at(0)).numpermissions(), 2);
    EXPECT_FALSE(parsed<pz::AccessCode>(out.items().at(0).children.at(1)).accessmode());

    // A mode marked deleted still goes with its code.
    ZdaAccessCode code(false, false, "c", std::make_unique<ZdaAccessMode>(false, true, 1));
    // Leaving out deleted entries applies to lists. A single part, such as the mode of a code, is
    // written whatever its mark says.
    EXPECT_EQ(treeOf(&code), "AccessCode(AccessMode)");

    ZdaPhysicalArchive noStrings(false, false, "m");
    ZdaPhysicalArchive strings(false, false, "m");
    strings.addConnectString(new ZdaConnectString(false, false, "a"));
    strings.addConnectString(new ZdaConnectString(false, false, "b"));
    Out physical;
    // An archive without connect strings and one with two, in one stream, so that the count 0 can
    // be compared with an absent list of children.
    physical(&noStrings);
    EXPECT_EQ(physical(&strings), "PhysicalArchive PhysicalArchive(ConnectString ConnectString)");
    EXPECT_EQ(parsed<pz::PhysicalArchive>(physical.items().at(0)).numconnectstring(), 0);

    // The physical archive with its strings, then the connections.
    ZdaServer server;
    // The strings are added through the server's archive and therefore appear inside the archive's
    // record, not beside the connection.
    server.setPhysicalArchive(new ZdaPhysicalArchive(false, false, "m"));
    server.getPhysicalArchive()->addConnectString(new ZdaConnectString(false, false, "a"));
    server.getPhysicalArchive()->addConnectString(new ZdaConnectString(false, false, "b"));
    server.addDcfConnection(new ZdaDcfConnection(false, false, "h", 1));
    ZdaServer connectionsOnly;
    connectionsOnly.addDcfConnection(new ZdaDcfConnection(false, false, "h", 1));
    connectionsOnly.addDcfConnection(new ZdaDcfConnection(false, false, "i", 2));
    Out servers;
    // The second server has no physical archive and leaves no marker, so its first child is
    // already a connection.
    servers(&server);
    EXPECT_EQ(servers(&connectionsOnly),
              "Server(PhysicalArchive(ConnectString ConnectString) DcfConnection) "
              "Server(DcfConnection DcfConnection)");

    ZdaServerSet emptyServers;
    ZdaAccessModeSet modes;
    modes.addAccessMode(new ZdaAccessMode(false, false, 1));
    modes.addAccessMode(new ZdaAccessMode(false, false, 2));
    // The mark on a list member works for access modes as it does for permissions, and the count
    // drops to 1 with it.
    modes.getAccessMode(0, true)->setDeleted(true);
    ZdaComposedArchive emptyComposed;
    Out sets;
    sets(&emptyServers);
    sets(&modes);
    EXPECT_EQ(sets(&emptyComposed), "ServerSet AccessModeSet(AccessMode) ComposedArchive");
    EXPECT_EQ(parsed<pz::AccessModeSet>(sets.items().at(1)).numaccessmodes(), 1);
}

TEST(ArchiveRecords, ArchivesAndAreas)
{
    // Area, reference systems, storage system, portals, type catalogue.
    ZdaPrivateArchive archive;
    // The parts are set in the order in which the stream is expected to have them, and each list
    // part shows whether deleted entries are skipped.
    archive.setPersistentID(410);
    archive.setAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "a", new ZdiQuery()));
    archive.addOptionalClientReferenceSystem(
        new ZdaOptionalClientReferenceSystem(false, false, 4258, true));
    archive.addOptionalClientReferenceSystem(
        new ZdaOptionalClientReferenceSystem(false, false, 4326, true));
    // Marks the second system as deleted; the count checked below is then 1 although two were
    // added.
    archive.getOptionalClientReferenceSystem(1, true)->setDeleted(true);
    archive.setStorageCoordinateSystem(
        new ZdaStorageCoordinateSystem(false, false, 25832, "NN2000"));
    auto* portal = new ZdaPortal(false, false, "p", "", true);
    portal->addPermission(permission(411, true));
    archive.addPortal(portal);
    archive.setTypeCatalog(new ZdaTypeCatalog(false, false, "t", "d"));
    // The permission is a child of the portal and not of the archive, so it appears one level
    // further down.
    Out out;
    EXPECT_EQ(out(&archive),
              "PrivateArchive#410(SingleAreaOfInterest(Query) OptionalClientReferenceSystem "
              "StorageCoordinateSystem Portal(AccessCode#411(AccessMode)) TypeCatalog)");
    // The area, the systems and the storage system belong to the base part. The portals and the
    // catalogue are the private archive's own and follow after them.
    const auto message = parsed<pz::PrivateArchive>(out.items().at(0));
    EXPECT_TRUE(message.parent().areaofinterest());
    EXPECT_EQ(message.parent().numoptionalclientreferencesystems(), 1);
    EXPECT_TRUE(message.parent().storagecoordinatesystem());
    EXPECT_EQ(message.numportals(), 1);
    EXPECT_TRUE(message.typecatalog());

    // An available archive: the single-archive children, then its permissions.
    auto* areas = new ZdaComposedAreaOfInterest(false, false, "c");
    // The first area has no query and the second has one, so the tree shows both forms side by
    // side.
    areas->addAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "a", nullptr));
    areas->addAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "b", new ZdiQuery()));
    ZdaAvailableArchive available;
    available.setAreaOfInterest(areas);
    available.addPermission(permission(412, false));
    // This archive has an area but no systems and no storage system, and nothing marks their
    // places. Its permissions come last, after everything from the base part.
    Out availableOut;
    EXPECT_EQ(
        availableOut(&available),
        "AvailableArchive(ComposedAreaOfInterest(SingleAreaOfInterest SingleAreaOfInterest(Query)) "
        "AccessCode#412)");
    EXPECT_EQ(parsed<pz::ComposedAreaOfInterest>(availableOut.items().at(0).children.at(0))
                  .numareasofinterest(),
              2);

    // A composed archive lists its members in full.
    ZdaPrivateArchive member;
    // A plain member with a number and no parts, next to one with two levels of children.
    member.setPersistentID(413);
    ZdaComposedArchive composed;
    composed.addArchive(&member);
    composed.addArchive(&available);
    EXPECT_EQ(treeOf(&composed),
              "ComposedArchive(PrivateArchive#413 AvailableArchive(ComposedAreaOfInterest("
              "SingleAreaOfInterest SingleAreaOfInterest(Query)) AccessCode#412))");

    // The leaves: a message and the end marker.
    ZdaAccessMode mode(false, false, 3);
    ZdaTypeCatalog catalog(false, false, "t", "d");
    ZdaDcfConnection connection(false, false, "h", 1);
    ZdaConnectString connect(false, false, "v");
    ZdaStorageCoordinateSystem storage(false, false, 25832, "NN2000");
    ZdaOptionalClientReferenceSystem optional(false, false, 4258, false);
    Out leaves;
    leaves(&mode);
    leaves(&catalog);
    leaves(&connection);
    leaves(&connect);
    leaves(&storage);
    EXPECT_EQ(leaves(&optional),
              "AccessMode TypeCatalog DcfConnection ConnectString StorageCoordinateSystem "
              "OptionalClientReferenceSystem");
}

TEST(ArchiveRecords, UsersAndMetadata)
{
    ZAdmUserSet none;
    ZAdmUserSet three;
    three.users.resize(3);
    // Numbers the users 1 to 3, so that the order of their records can be checked below.
    for (int i = 0; i < 3; ++i)
        three.users[static_cast<std::size_t>(i)].lId = i + 1;
    Out out;
    out(&none);
    EXPECT_EQ(out(&three), "AdmUserSet AdmUserSet(AdmUser AdmUser AdmUser)");
    // An empty set is a valid record with a count of 0. The second set's count must match its
    // three user records.
    const std::vector<Item> items = out.items();
    EXPECT_EQ(parsed<pz::AdmUserSet>(items[0]).num_admusers(), 0);
    EXPECT_EQ(parsed<pz::AdmUserSet>(items[1]).num_admusers(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parsed<pz::AdmUser>(items[1].children.at(static_cast<std::size_t>(i))).lid(),
                  i + 1);

    ArchiveMetadata empty;
    // The archive, its portal and the permission get the numbers 420, 421 and 422, to show which
    // of them survive the way out.
    auto archive = std::make_unique<ZdaPrivateArchive>();
    archive->setPersistentID(420);
    auto* portal = new ZdaPortal(false, false, "p", "", true);
    portal->setPersistentID(421);
    portal->addPermission(permission(422, true));
    archive->addPortal(portal);
    archive->setTypeCatalog(new ZdaTypeCatalog(false, false, "t", "d"));
    ArchiveMetadata full;
    // Ownership of the archive passes to the metadata, so the local pointer must not be used after
    // this.
    full.setPrivateArchive(std::move(archive));
    Out metadata;
    metadata(&empty);
    // A copy goes out: its portals and their permissions name the held ones, the copy
    // itself and its other parts carry new temporary identifiers.
    EXPECT_EQ(
        metadata(&full),
        "ArchiveMetadata ArchiveMetadata(PrivateArchive(Portal#421(AccessCode#422(AccessMode)) "
        "TypeCatalog))");
    const std::vector<Item> records = metadata.items();
    // The flag is what distinguishes metadata without an archive from metadata with one.
    EXPECT_FALSE(parsed<pz::pbArchiveMetadata>(records.at(0)).hasprivatearchive());
    EXPECT_TRUE(parsed<pz::pbArchiveMetadata>(records.at(1)).hasprivatearchive());
    // The text above prints the archive without a number, which alone could also mean 0. This
    // check proves that the identifier is a temporary, negative one and not 420.
    EXPECT_LT(parsed<pz::PrivateArchive>(records.at(1).children.at(0))
                  .parent()
                  .parent()
                  .parent()
                  .persistentid(),
              0);
}

// --- the frame of a record and the dispatch that every instance shares --------------------

TEST(RecordFrame, SizesVersionsAndRefusedWrites)
{
    // A message of 300 bytes: its size low byte first, then the 300 bytes.
    ZdiStringAttribute long300("", nullptr, std::string(295, 'x'));
    // The 300 bytes are the 295 characters, their tag and a two-byte length, which makes 298, and
    // two bytes for an empty base part.
    Out out;
    out(&long300);
    const std::string bytes = out.bytes();
    // 2C 01 00 00 is 44 + 256 = 300, and 22 00 is code 34, a string attribute. A size above 255 is
    // needed to see the byte order at all.
    EXPECT_EQ(toHex(bytes.substr(0, 7)), "01 2C 01 00 00 22 00");
    EXPECT_EQ(bytes.size(), 7u + 300u + 1u);

    // A writer that refuses the message bytes keeps the record head and no more.
    Out small(ProtobufSerializer::keepMetaObjects, 12);
    // The message takes 15 bytes, 5 for the name in the base part and 10 for the value. With a
    // capacity of 12 the 7 bytes of the head fit, but only 5 are left.
    ZdiStringAttribute text("A", nullptr, "abcdefgh");
    EXPECT_EQ(thrownText([&] { small(&text); }), "Memory buffer too small");
    EXPECT_EQ(small.writer.getOffset(), 7);

    // Version 3 refuses identifiers beyond 32 bits before anything is written, and the
    // policy that removes meta objects reaches every message.
    ZdiFeature meta;
    // The meta object serves the second claim: with the removing policy it must be missing from
    // the message as well.
    meta.setPersistentID(5);
    ZdiFeature feature;
    feature.setPersistentID(std::int64_t{1} << 33);
    feature.addMetaObject(&meta);
    Out v3(ProtobufSerializer::removeMetaObjects);
    v3.serializer.setTargetProtobufVersion(3);
    // 1 << 33 does not fit in 32 bits. The text is searched for "32-bit" only, so the rest of its
    // wording is free.
    EXPECT_NE(thrownText([&] { v3(&feature); }).find("32-bit"), std::string::npos);
    EXPECT_EQ(v3.writer.getOffset(), 0);
    // The same serializer goes on with a small identifier. The refused write left nothing in the
    // buffer, so the stream begins with this feature.
    feature.setPersistentID(6);
    EXPECT_EQ(v3(&feature), "Feature#6");
    EXPECT_EQ(parsed<pz::Feature>(v3.items().at(0)).parent().meta_size(), 0);
}

TEST(RecordFrame, EveryStaticTypeWritesTheSameBytes)
{
    // The type is not null, so the comparison also covers a child and not just the head and the
    // message.
    ZdiStringAttributeType type;
    type.setPersistentID(8);
    ZdiStringAttribute attribute("A", &type, "x");
    std::vector<std::string> bytes;
    // A generic lambda keeps the static type of its argument, so each call below goes through the
    // overload or instance for that type. A parameter of a fixed base type would send them all the
    // same way.
    auto write = [&](auto* object) {
        Out out;
        out.serializer.to_buffer(object, &out.writer);
        bytes.push_back(out.bytes());
    };
    // One object, five static types, from the class itself up to ZdiBase. The record must follow
    // the object's real class, otherwise a value held by a base pointer would go out as something
    // else.
    write(&attribute);
    write(static_cast<ZdiPrimitiveAttribute*>(&attribute));
    write(static_cast<ZdiSingleAttribute*>(&attribute));
    write(static_cast<ZdiAttribute*>(&attribute));
    write(static_cast<ZdiBase*>(&attribute));
    for (const std::string& each : bytes)
        EXPECT_EQ(each, bytes.front());

    // The archive classes have a root of their own, so the same check is repeated for them.
    ZdaPrivateArchive archive;
    archive.setTypeCatalog(new ZdaTypeCatalog(false, false, "t", "d"));
    // The vector is shared with the lambda by reference; without this the archive's bytes would be
    // compared with the attribute's.
    bytes.clear();
    write(&archive);
    write(static_cast<ZdaSingleArchive*>(&archive));
    write(static_cast<ZdaArchiveBase*>(&archive));
    for (const std::string& each : bytes)
        EXPECT_EQ(each, bytes.front());

    // The child items alone, through different instances.
    ZdiCircle circle(1, new ZdiPosition2D(0, 0));
    // attach_any writes the children and nothing around them: no head, no message of the circle
    // and no end marker. The centre thus appears at the top level.
    Out asShape;
    asShape.serializer.attach_any(static_cast<ZdiShape*>(&circle), &asShape.writer);
    Out asBase;
    asBase.serializer.attach_any(static_cast<ZdiBase*>(&circle), &asBase.writer);
    EXPECT_EQ(asShape.bytes(), asBase.bytes());
    EXPECT_EQ(tree(asShape.items()), "Position2D");
}

// Both switches have a row for each of the 152 classes: a default object of every class
// gets its child items written, or fails only on a required child that it lacks.
TEST(RecordFrame, EveryClassHasItsChildItems)
{
    // Counts the checks that ran, so that a class dropped from a list is noticed even though every
    // remaining check passes.
    int classes = 0;
    // Takes the call as a function, because each class needs a call through its own root type. The
    // trace name tells which class failed.
    auto check = [&](const std::string& name,
                     const std::function<void(ProtobufSerializer&, ProtobufWriter*)>& attach) {
        SCOPED_TRACE(name);
        // A serializer and a writer per class, so that no class is affected by what an earlier one
        // sent.
        ProtobufSerializer serializer;
        ProtobufMemoryWriter writer;
        writer.createBuffer(1 << 16);
        const std::string text = thrownText([&] { attach(serializer, &writer); });
        EXPECT_TRUE(text == "<none>" || text == "Tried sending nullptr") << text;
        ++classes;
    };
// The object is created as Class but held and passed as Root, so the serializer has to find the
// real class itself. #Class turns the name into the trace text. The macro ends with its own
// semicolon, since the lists put none between their entries.
#define CHECK_ATTACH(Root, Class)                                                                  \
    check(#Class, [](ProtobufSerializer& serializer, ProtobufWriter* writer) {                     \
        std::unique_ptr<Root> object(new Class());                                                 \
        serializer.attach_any(static_cast<const Root*>(object.get()), writer);                     \
    });
// The lists pass on only a class name, so each of these five macros supplies the root that belongs
// to its family.
#define GEODATA(Class) CHECK_ATTACH(ZdiBase, Class)
#define CONSTRAINT(Class) CHECK_ATTACH(ZdiConstraintNode, Class)
#define QUERY(Class) CHECK_ATTACH(ZdiQueryBase, Class)
#define ACTION(Class) CHECK_ATTACH(ZdiActionBase, Class)
#define ARCHIVE(Class) CHECK_ATTACH(ZdaArchiveBase, Class)
    // The lists give 70, 9, 32, 21 and 17 checks, 149 in all. The three classes after them are
    // their own roots and make it 152.
    GEODATA_CLASSES(GEODATA)
    CONSTRAINT_CLASSES(CONSTRAINT)
    QUERY_CLASSES(QUERY)
    ACTION_CLASSES(ACTION)
    ARCHIVE_CLASSES(ARCHIVE)
    CHECK_ATTACH(ZAdmUser, ZAdmUser)
    CHECK_ATTACH(ZAdmUserSet, ZAdmUserSet)
    CHECK_ATTACH(ArchiveMetadata, ArchiveMetadata)
#undef GEODATA
#undef CONSTRAINT
#undef QUERY
#undef ACTION
#undef ARCHIVE
#undef CHECK_ATTACH
    EXPECT_EQ(classes, 152);

    // Classes without a row: a name for the two topology classes, else no wire code.
    ProtobufSerializer serializer;
    // A small buffer is enough, as each of the three calls has to fail before it writes.
    ProtobufMemoryWriter writer;
    writer.createBuffer(16);
    ZdiNode node;
    ZdiInsertArchiveLogAction log;
    ZdiCachedBinaryDataRequest cached;
    // The text differs from the one to_buffer gives for a node, because here no message is made
    // and the failure comes from the step that writes the children.
    EXPECT_EQ(thrownText([&] { serializer.attach_any(&node, &writer); }),
              "Attach not implemented for type (Node) in ProtobufSerializer");
    EXPECT_EQ(thrownText([&] { serializer.attach_any(&log, &writer); }),
              "Fant ikke TypeCode_t: 60408943149839");
    EXPECT_EQ(thrownText([&] { serializer.attach_any(&cached, &writer); }),
              "Fant ikke TypeCode_t: 60374826811992");
    EXPECT_EQ(writer.getOffset(), 0);
}
