// The serializer: records with their child items in the order fixed per class, objects
// sent once per root and referred to by empty records afterwards, the metadata record,
// versions and the meta-object policy, and the features of a geodata set written in
// parallel as feature blocks and read back through the library's readers.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include <ProtozirkDefinition.pb.h>

#include "ArchiveMetadata.h"
#include "ProtobufReader.h"
#include "ProtobufSerializer.h"
#include "ProtobufWriter.h"
#include "StreamTestSupport.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeatureAction.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
using namespace streamtest;

namespace {

// A serializer writing into a memory buffer.
struct Output {
    explicit Output(ProtobufSerializer::SpatialObjectMetaObjectsPolicy policy =
                        ProtobufSerializer::keepMetaObjects,
                    int capacity = 1 << 20)
        : serializer(policy)
    {
        writer.createBuffer(capacity);
    }

    std::string bytes() const { return writer.toString(); }
    // The items of everything written.
    std::vector<Item> items() const { return parseItems(bytes()); }

    ProtobufMemoryWriter writer;
    ProtobufSerializer serializer;
};

// A record as "code(children)", an empty record as "-", a feature block as "[record]".
std::string describe(const Item& item)
{
    if (item.status == ZirkStatus::empty)
        return "-";
    // A block shows its first child only, and at() throws on a block with none instead of reading
    // past the vector.
    if (item.status == ZirkStatus::featureBlock)
        return "[" + describe(item.children.at(0)) + "]";
    // The number is the record's type code, and a record without children has no brackets, so "-3
    // 34(51)" is the metadata record followed by a string attribute that holds its type.
    std::string text = std::to_string(item.typeCode);
    if (!item.children.empty()) {
        text += "(";
        for (std::size_t i = 0; i < item.children.size(); ++i)
            text += (i > 0 ? " " : "") + describe(item.children[i]);
        text += ")";
    }
    return text;
}

std::string describe(const std::vector<Item>& items)
{
    std::string text;
    for (const Item& item : items)
        text += (text.empty() ? "" : " ") + describe(item);
    return text;
}

template <class M>
M parsedSerializerTest(const Item& item)
{
    M message;
    EXPECT_TRUE(message.ParseFromString(item.message));
    return message;
}

const std::string workedExampleSerializerTest =
    "01 02 00 00 00 FD FF 08 05 02 01 0A 00 00 00 22 00 0A 03 0A 01 41 12 03 61 62 63 02";

} // namespace

TEST(Serializer, WorkedExample)
{
    Output out;
    const ZdiStringAttribute attribute("A", nullptr, "abc");
    out.serializer.serialize(&attribute, &out.writer);
    EXPECT_EQ(toHex(out.bytes()), workedExampleSerializerTest);

    Output old;
    old.serializer.setTargetProtobufVersion(3);
    old.serializer.serialize(&attribute, &old.writer);
    // Target 3 gives a longer metadata message than target 5, 4 bytes instead of 2. With 8 bytes
    // of framing for a record that makes 12 bytes, and the comparison stops there, before the
    // attribute's record.
    EXPECT_EQ(toHex(old.bytes().substr(0, 12)), "01 04 00 00 00 FD FF 08 03 10 63 02");
}

// The mark that the metadata is written lives in the writer and not in the serializer, so neither
// a second root nor a second serializer repeats the record.
TEST(Serializer, MetadataRecordOncePerWriter)
{
    ProtobufMemoryWriter writer;
    writer.createBuffer(4096);
    const ZdiStringAttribute attribute("A", nullptr, "abc");
    {
        ProtobufSerializer first;
        first.serialize(&attribute, &writer);
        first.serialize(&attribute, &writer);
    }
    ProtobufSerializer second; // as after a reset of the context: the mark stays
    second.setTargetProtobufVersion(4);
    second.serialize(&attribute, &writer);
    const std::vector<Item> items = parseItems(writer.toString());
    EXPECT_EQ(describe(items), "-3 34 34 34");
    // The record keeps the version of the serializer that wrote it, 5, although the second one
    // targets 4 on the same writer.
    EXPECT_EQ(parsedSerializerTest<pz::ProtobufZirkMetadata>(items[0]).version_major(), 5);
}

TEST(Serializer, WriterWithoutTargetIsRefusedBeforeAnythingIsWritten)
{
    ProtobufMemoryWriter writer;
    ProtobufSerializer serializer;
    const ZdiStringAttribute attribute("A", nullptr, "abc");
    // The target is checked before the mark is set. In the reverse order, a writer given its
    // buffer after this failure would lack its metadata record.
    EXPECT_EQ(thrownText([&] { serializer.serialize(&attribute, &writer); }),
              "ProtobufWriter not initialised");
    EXPECT_FALSE(writer.metadataWritten());

    Output out;
    EXPECT_EQ(thrownText([&] { out.serializer.serialize<ZdiStringAttribute>(nullptr, &out.writer); }),
              "Tried sending nullptr");
    EXPECT_EQ(describe(out.items()), "-3"); // the metadata record went out first
}

TEST(Serializer, TargetVersion)
{
    ProtobufSerializer serializer;
    EXPECT_EQ(serializer.getTargetProtobufVersion(), 5);
    EXPECT_TRUE(serializer.keepsMetaObjects());
    for (int version : {3, 4, 5}) {
        serializer.setTargetProtobufVersion(version);
        EXPECT_EQ(serializer.getTargetProtobufVersion(), version);
    }
    serializer.setTargetProtobufVersion(4);
    for (int refused : {1, 2, 6, 7}) {
        // The byte F8 is the letter ø in ISO-8859-1, so the text is not UTF-8 and has to be
        // compared byte for byte.
        EXPECT_EQ(thrownText([&] { serializer.setTargetProtobufVersion(refused); }),
                  "Serialisering til versjon " + std::to_string(refused) +
                      " er ikke st\xF8ttet. Laveste st\xF8ttede versjon: 3, h\xF8yeste st\xF8ttede "
                      "versjon: 5.");
        EXPECT_EQ(serializer.getTargetProtobufVersion(), 4);
    }
    // Zero and negative numbers ask for the newest version instead of being refused: 0 moves the
    // target from 4 to 5.
    for (int newest : {0, -4}) {
        serializer.setTargetProtobufVersion(newest);
        EXPECT_EQ(serializer.getTargetProtobufVersion(), 5);
    }
}

TEST(Serializer, RecordTemplates)
{
    Output out;
    EXPECT_EQ(thrownText([&] { out.serializer.to_buffer<ZdiKP>(nullptr, &out.writer); }),
              "Tried sending nullptr");
    EXPECT_EQ(out.writer.getOffset(), 0);

    ZdiKP kp(0); // every field at its default: a message of size 0
    out.serializer.to_buffer(&kp, &out.writer);
    EXPECT_EQ(toHex(out.bytes()), "01 00 00 00 00 3D 00 02");

    Output again;
    ZdiCoordinateReferenceSystem crs(25833);
    // to_buffer_add writes the object in full each time and notes it as sent, while
    // to_buffer_maybe writes an empty record for what is already noted. Hence 62 twice and then an
    // empty record.
    again.serializer.to_buffer_add(&crs, &again.writer);
    again.serializer.to_buffer_add(&crs, &again.writer);
    again.serializer.to_buffer_maybe(&crs, &again.writer);
    EXPECT_EQ(describe(again.items()), "62 62 -");

    // A class without a wire code: its message is built, but no byte goes out.
    Output none;
    ZdiLocalizedStringAttribute localized("L", nullptr, "x", "nb");
    EXPECT_EQ(thrownText([&] { none.serializer.to_buffer(&localized, &none.writer); }),
              "Fant ikke TypeCode_t: 191829797503880");
    ZdiLocalizedStringAttributeType localizedType;
    EXPECT_EQ(thrownText([&] { none.serializer.to_buffer(&localizedType, &none.writer); }),
              "Fant ikke TypeCode_t: 191846116623190");
    EXPECT_EQ(none.writer.getOffset(), 0);

    // The record is that of the exact class, whatever T is.
    Output exact;
    ZdiStringAttributeType stringType;
    exact.serializer.to_buffer<ZdiAttributeType>(&stringType, &exact.writer);
    EXPECT_EQ(describe(exact.items()), "51");
}

TEST(Serializer, AttachOfClassesWithoutEntry)
{
    ProtobufSerializer serializer;
    ProtobufMemoryWriter writer;
    writer.createBuffer(16);
    ZdiNode node;
    ZdiEdge edge;
    EXPECT_EQ(thrownText([&] { serializer.attach_any(&node, &writer); }),
              "Attach not implemented for type (Node) in ProtobufSerializer");
    EXPECT_EQ(thrownText([&] { serializer.attach_any(&edge, &writer); }),
              "Attach not implemented for type (Edge) in ProtobufSerializer");
    ZdiLock lock;
    EXPECT_EQ(thrownText([&] { serializer.attach_any(&lock, &writer); }),
              "Fant ikke TypeCode_t: 63630288945640");
    EXPECT_EQ(writer.getOffset(), 0);
    // Through the record template, the message fails first.
    EXPECT_EQ(thrownText([&] { serializer.to_buffer(&node, &writer); }),
              "Write_any in MessageUtil not implemented for Node in MessageUtil");
}

TEST(Serializer, FeatureChildOrder)
{
    // The type and the related features are declared before feature and so are destroyed after it,
    // which keeps the pointers given to feature valid for its whole life.
    ZdiFeatureType type("Bygning", "", false, 1);
    ZdiFeature meta, aggregateA, aggregateB, part;
    // The calls are not made in wire order: the type is set first, yet its record 42 follows the
    // attribute's 47. The order thus comes from the serializer and not from the caller.
    auto build = [&](ZdiFeature& feature) {
        feature.setSpatialObjectType(&type);
        feature.addAttribute(new ZdiIntegerAttribute("H", nullptr, 3));
        feature.addMetaObject(&meta);
        feature.addAggregation(&aggregateA);
        feature.addAggregation(&aggregateB);
        feature.addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 2)));
        feature.addComposition(&part);
    };
    ZdiFeature feature;
    build(feature);

    Output v5;
    v5.serializer.serialize(&feature, &v5.writer);
    // Children of the feature 9: the attribute 47, the type 42, three empty records for the meta
    // object and the two aggregates, the point 4 with its position 58, and an empty record for the
    // composed part.
    EXPECT_EQ(describe(v5.items()), "-3 9(47 42 - - - 4(58) -)");

    Output v3;
    v3.serializer.setTargetProtobufVersion(3);
    v3.serializer.serialize(&feature, &v3.writer);
    EXPECT_EQ(describe(v3.items()), "-3 9(47 42 - - - 4(58) 9)");

    Output removed(ProtobufSerializer::removeMetaObjects);
    removed.serializer.serialize(&feature, &removed.writer);
    // Dropping the meta object takes one empty record away and leaves no placeholder, so the
    // children behind it move up by one.
    EXPECT_EQ(describe(removed.items()), "-3 9(47 42 - - 4(58) -)");
}

TEST(Serializer, ObjectsTravelOncePerRoot)
{
    // Two actions on the sequence's own set: its record once, then empty records.
    auto* set = new ZdiGeodataSet();
    // The id 500 marks the set as the same object wherever it turns up: the sequence writes it as
    // 32, and both create actions refer to it by an empty record.
    set->setPersistentID(500);
    ZdiActionSequence sequence(set);
    sequence.addAction(new ZdiCreate(true, set));
    sequence.addAction(new ZdiCreate(true, set));
    Output out;
    out.serializer.serialize(&sequence, &out.writer);
    out.serializer.serialize(&sequence, &out.writer);
    // Every root is complete: the second carries the set in full again.
    EXPECT_EQ(describe(out.items()), "-3 114(32 116(-) 116(-)) 114(32 116(-) 116(-))");
    delete set;
}

TEST(Serializer, ReferencesInsideTheirOwnObjectBecomeEmptyRecords)
{
    // A curve direction refers to its curve by to_buffer_maybe; the same curve twice in a
    // path gives its record once.
    auto* curve = new ZdiCurveSegment(nullptr, nullptr, new ZdiPolyline());
    curve->setPersistentID(71);
    ZdiPath path;
    path.appendCurve(new ZdiCurveDirection(false, curve));
    path.appendCurve(new ZdiCurveDirection(true, curve));
    Output out;
    out.serializer.to_buffer(&path, &out.writer);
    EXPECT_EQ(describe(out.items()), "33(18(10(17)) 18(-))");
}

TEST(Serializer, ShapesAndRequiredChildren)
{
    ZdiPolyline* boundary = new ZdiPolyline();
    boundary->appendPosition(new ZdiPosition2D(0, 0));
    // Positions of different dimension may share a line: each gets the code of its own class, 58
    // for the two-dimensional one and 53 for the three-dimensional one.
    boundary->appendPosition(new ZdiPosition3D(1, 1, 1));
    ZdiPolygon polygon(boundary);
    Output out;
    out.serializer.to_buffer(&polygon, &out.writer);
    EXPECT_EQ(describe(out.items()), "14(17(58 53))");

    ZdiArc arc(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(2, 0));
    Output broken;
    // Children are written as they are reached, so the null middle position is met after the start
    // position has gone out and before the end position. The writer takes nothing back, and a
    // stream that has failed cannot be used as a whole.
    EXPECT_EQ(thrownText([&] { broken.serializer.to_buffer(&arc, &broken.writer); }),
              "Tried sending nullptr");
    // The arc's head and message and the start position's record stand; no end marker.
    EXPECT_EQ(toHex(broken.bytes()),
              "01 02 00 00 00 1E 00 0A 00 "   // the arc: an empty CurveShape part
              "01 02 00 00 00 3A 00 0A 00 02"); // the start position (0, 0)
}

TEST(Serializer, TypeRegistryTurnsTypeReferencesIntoEmptyRecords)
{
    ZdiStringAttributeType* nameType = new ZdiStringAttributeType("NAVN", "..NAVN", "", false, 0, 1, nullptr);
    nameType->setPersistentID(301);
    ZdiAttributeTypeRegistry* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    attributes->addAttributeType(nameType);
    ZdiComposedTypeRegistry registry("R", 1, 0, "", "", nullptr, attributes, nullptr);
    const ZdiStringAttribute name("NAVN", nameType, "x");

    // Without a known registry the type goes once per root; with one, never.
    Output plain;
    plain.serializer.serialize(&name, &plain.writer);
    EXPECT_EQ(describe(plain.items()), "-3 34(51)");

    Output imported;
    imported.serializer.importTyperegistry(nullptr);
    EXPECT_FALSE(imported.serializer.isTypeRegistryKnown());
    imported.serializer.importTyperegistry(&registry);
    EXPECT_TRUE(imported.serializer.isTypeRegistryKnown());
    // True means that the import has already entered the id of the type. The call asks and enters
    // in one step, so asking about an unknown id would add it.
    EXPECT_TRUE(imported.serializer.fetch_then_insert(301));
    imported.serializer.serialize(&name, &imported.writer);
    // The second root has forgotten the identifiers, but the flag stays.
    imported.serializer.serialize(&name, &imported.writer);
    // False shows that the id was forgotten between roots, so the empty records below come from
    // the flag alone. This call enters 301 again.
    EXPECT_FALSE(imported.serializer.fetch_then_insert(301));
    EXPECT_EQ(describe(imported.items()), "-3 34(-) 34(-)");

    // Writing a registry sets the flag as well, before its first child.
    Output written;
    written.serializer.serialize(&registry, &written.writer);
    written.serializer.serialize(&name, &written.writer);
    EXPECT_EQ(describe(written.items()), "-3 40(12(51)) 34(-)");
}

TEST(Serializer, TypesWriteTheirReferencesAsEmptyRecords)
{
    ZdiListAttributeType list("L", "..L", "", false, 0, 1, nullptr);
    Output out;
    out.serializer.to_buffer(&list, &out.writer);
    EXPECT_EQ(describe(out.items()), "22(-)"); // the element type, always

    ZdiIntegerAttributeType defaultType;
    defaultType.setPersistentID(5);
    ZdiEnumAttributeType enumType("E", "..E", "", false, 0, 1);
    enumType.setDefaultAttributeType(&defaultType);
    Output enums;
    enums.serializer.to_buffer(&enumType, &enums.writer);
    EXPECT_EQ(describe(enums.items()), "28(31)");

    // A constraint is a tree of its own, written in full below the type: the type 31, the
    // comparison 68 and in it the value 47 to compare with.
    ZdiIntegerAttributeType constrained("I", "..I", "", false, 0, 1,
                                        new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 1)));
    Output constraint;
    constraint.serializer.to_buffer(&constrained, &constraint.writer);
    EXPECT_EQ(describe(constraint.items()), "31(68(47))");
}

TEST(Serializer, DeletedArchiveChildrenAreNotWritten)
{
    ZdaServerSet servers;
    servers.addServer(new ZdaServer());
    auto* gone = new ZdaServer();
    servers.addServer(gone);
    // The flag is set after the server was added, so it must be read when the set is written. The
    // deleted server leaves no empty record in its place: two records 151 remain out of three.
    gone->setDeleted(true);
    auto* kept = new ZdaServer();
    kept->setPhysicalArchive(new ZdaPhysicalArchive(false, false, "m"));
    kept->addDcfConnection(new ZdaDcfConnection(false, false, "h", 1));
    servers.addServer(kept);
    Output out;
    out.serializer.to_buffer(&servers, &out.writer);
    EXPECT_EQ(describe(out.items()), "152(151 151(148 146))");
}

TEST(Serializer, ArchiveMetadataCarriesACopyOfItsPrivateArchive)
{
    auto archive = std::make_unique<ZdaPrivateArchive>();
    auto* portal = new ZdaPortal(false, false, "p", "", true);
    // The two ids show whether the copy is faithful: they must come out unchanged, reached from
    // the metadata 165 through the private archive 150 to the portal 149 and its access code 135.
    portal->setPersistentID(1234);
    auto* permission = new ZdaAccessCode(false, false, "c", nullptr);
    permission->setPersistentID(5678);
    portal->addPermission(permission);
    archive->addPortal(portal);
    ArchiveMetadata metadata;
    metadata.portionSize = 100;
    metadata.setPrivateArchive(std::move(archive));

    Output out;
    out.serializer.serialize(&metadata, &out.writer);
    const std::vector<Item> items = out.items();
    EXPECT_EQ(describe(items), "-3 165(150(149(135)))");
    const Item& portalRecord = items.at(1).children.at(0).children.at(0);
    EXPECT_EQ(parsedSerializerTest<pz::Portal>(portalRecord).parent().persistentid(), 1234);
    EXPECT_EQ(parsedSerializerTest<pz::AccessCode>(portalRecord.children.at(0)).parent().persistentid(), 5678);

    ArchiveMetadata none;
    Output empty;
    empty.serializer.serialize(&none, &empty.writer);
    EXPECT_EQ(describe(empty.items()), "-3 165");
}

TEST(Serializer, AdministrativeUsers)
{
    ZAdmUserSet users;
    users.users.resize(2);
    users.users[1].userId = "kari";
    Output out;
    out.serializer.serialize(&users, &out.writer);
    const std::vector<Item> items = out.items();
    EXPECT_EQ(describe(items), "-3 164(163 163)");
    EXPECT_EQ(parsedSerializerTest<pz::AdmUser>(items[1].children[1]).userid(), "kari");
}

TEST(Serializer, FailureKeepsTheIdentifiersOfThatRoot)
{
    auto* curve = new ZdiCurveSegment(nullptr, nullptr, new ZdiPolyline());
    curve->setPersistentID(88);
    ZdiPath path;
    path.appendCurve(new ZdiCurveDirection(false, curve));
    // The first direction sends curve 88, the second fails on its missing curve. The id stays
    // noted after the exception, so a serializer that has failed must not be taken for a fresh one
    // when to_buffer is used on it again.
    path.appendCurve(new ZdiCurveDirection(false, nullptr));
    Output out;
    EXPECT_EQ(thrownText([&] { out.serializer.to_buffer(&path, &out.writer); }),
              "Tried sending nullptr");
    EXPECT_TRUE(out.serializer.fetch_then_insert(88));
}

TEST(Serializer, SentIdentifiersAndTheirLockStripes)
{
    ProtobufSerializer serializer;
    // The result tells whether the id was there before the call: false makes the caller the one to
    // write the object in full, true means an empty record.
    EXPECT_FALSE(serializer.fetch_then_insert(42));
    EXPECT_TRUE(serializer.fetch_then_insert(42));
    // Stripes repeat after 32 ids, and the sign does not count: 5, 37 and -5 share a lock.
    EXPECT_EQ(serializer.getLock(5), serializer.getLock(37));
    EXPECT_EQ(serializer.getLock(5), serializer.getLock(-5));
    EXPECT_NE(serializer.getLock(5), serializer.getLock(6));
    EXPECT_NE(serializer.getLock(INT64_MIN), nullptr);
    EXPECT_EQ(serializer.getLock(INT64_MIN), serializer.getLock(0)); // 2^63 is a multiple of 32

    // Many threads ask for the same identifiers at once: one of them wins each.
    constexpr int threads = 8;
    // Eight threads ask for 2000 ids each, 16000 calls in all, and 2000 of them may win. Were the
    // test and the insertion two steps, two threads could both see an id as new and the object
    // would travel twice. The ids start at 1000, clear of the 42 above.
    constexpr int ids = 2000;
    std::atomic<int> wins{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int id = 0; id < ids; ++id) {
                if (!serializer.fetch_then_insert(1000 + id))
                    wins.fetch_add(1);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wins.load(), ids);
}

// --- geodata sets with parallel features ---------------------------------------------------

namespace {

// A set of features, each with a point in one shared reference system.
std::unique_ptr<ZdiGeodataSet> featureSet(int count, ZdiCoordinateReferenceSystem* shared)
{
    // The ids must not meet, as sent objects are known by them: 1 for the set, from 1000 for the
    // features, from 100000 for the points. That holds for counts up to 99000.
    auto set = std::make_unique<ZdiGeodataSet>();
    set->setPersistentID(1);
    for (int i = 0; i < count; ++i) {
        auto* feature = new ZdiFeature();
        feature->setPersistentID(1000 + i);
        feature->addAttribute(new ZdiIntegerAttribute("N", nullptr, i));
        auto* point = new ZdiSinglePoint(nullptr, shared, new ZdiPosition2D(i, i));
        point->setPersistentID(100000 + i);
        feature->addSpatial(point);
        set->addComposite(feature);
    }
    return set;
}

// Counts the records of a wire code below an item.
int countRecords(const Item& item, int code)
{
    // An empty record for the same object does not count, so the result is how often it travels in
    // full. Feature blocks add nothing themselves and are searched like other items.
    int n = item.status == ZirkStatus::record && item.typeCode == code ? 1 : 0;
    for (const Item& child : item.children)
        n += countRecords(child, code);
    return n;
}

} // namespace

TEST(GeodataSetSerializer, EveryFeatureInExactlyOneBlock)
{
    auto* crs = new ZdiCoordinateReferenceSystem(25832);
    crs->setPersistentID(62);
    crs->addRef();
    auto set = featureSet(300, crs);
    auto* meta = new ZdiFeature();
    meta->setPersistentID(7);
    set->addMetaObject(meta);

    Output out;
    out.serializer.serialize(set.get(), &out.writer);
    const std::vector<Item> items = out.items();
    ASSERT_EQ(items.size(), 2u);
    const Item& record = items[1];
    EXPECT_EQ(record.typeCode, DB_GeodataSet);
    const auto message = parsedSerializerTest<pz::GeodataSet>(record);
    EXPECT_EQ(message.composite_size(), 300);
    // One meta object and 300 blocks. The number of blocks has to match composite_size, which is
    // how a reader knows how many to fetch.
    ASSERT_EQ(record.children.size(), 301u);
    EXPECT_EQ(describe(record.children[0]), "9"); // the kept meta object, before the blocks

    // Threads write the blocks in no fixed order, so the ids are collected in a set;
    // insert().second is false for a feature that turns up twice.
    std::set<std::int64_t> pids;
    for (std::size_t i = 1; i < record.children.size(); ++i) {
        const Item& block = record.children[i];
        ASSERT_EQ(block.status, ZirkStatus::featureBlock);
        const Item& feature = block.children.at(0);
        EXPECT_EQ(feature.typeCode, DB_Feature);
        EXPECT_TRUE(pids.insert(parsedSerializerTest<pz::Feature>(feature).pid()).second);
    }
    EXPECT_EQ(pids.size(), 300u);
    EXPECT_EQ(*pids.begin(), 1000);
    // The shared reference system travels in full in exactly one block.
    EXPECT_EQ(countRecords(record, DB_CoordinateReferenceSystem), 1);
    crs->release();
}

TEST(GeodataSetSerializer, RemovedMetaObjectsAndEmptySets)
{
    ZdiGeodataSet empty;
    auto* meta = new ZdiFeature();
    empty.addMetaObject(meta);
    Output removed(ProtobufSerializer::removeMetaObjects);
    removed.serializer.serialize(&empty, &removed.writer);
    EXPECT_EQ(describe(removed.items()), "-3 32");
    Output kept;
    kept.serializer.serialize(&empty, &kept.writer);
    EXPECT_EQ(describe(kept.items()), "-3 32(9)");
}

TEST(GeodataSetSerializer, CompositionsNestInsideBlocksBelowVersionFour)
{
    auto set = std::make_unique<ZdiGeodataSet>();
    auto* whole = new ZdiFeature();
    auto* part = new ZdiFeature();
    whole->addComposition(part);
    set->addComposite(whole);
    // The part belongs to the whole and is also a member of the set itself, so it gets its own
    // block in both versions. Version 3 writes it a second time in full inside the whole, version
    // 4 puts an empty record there.
    set->addComposite(part);
    Output v3;
    v3.serializer.setTargetProtobufVersion(3);
    v3.serializer.serialize(set.get(), &v3.writer);
    const std::string text3 = describe(v3.items());
    // Either block may be finished first, hence two accepted texts.
    EXPECT_TRUE(text3 == "-3 32([9(9)] [9])" || text3 == "-3 32([9] [9(9)])") << text3;
    Output v4;
    v4.serializer.setTargetProtobufVersion(4);
    v4.serializer.serialize(set.get(), &v4.writer);
    const std::string text4 = describe(v4.items());
    EXPECT_TRUE(text4 == "-3 32([9(-)] [9])" || text4 == "-3 32([9] [9(-)])") << text4;
}

// The stream is read back through the library's reader, its feature blocks by several
// threads at once, each into a memory reader of its own.
TEST(GeodataSetSerializer, BlocksReadBackInParallel)
{
    auto* crs = new ZdiCoordinateReferenceSystem(25832);
    crs->addRef();
    auto set = featureSet(500, crs);
    Output out(ProtobufSerializer::keepMetaObjects, 4 << 20);
    out.serializer.serialize(set.get(), &out.writer);
    const std::string bytes = out.bytes();

    ProtobufMemoryReader reader;
    reader.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
    // The stream starts with the metadata record, yet the reader already gives the set's class: it
    // passes over the metadata on its own.
    ASSERT_EQ(reader.getType(), ZdiGeodataSet::classCode);
    pz::GeodataSet message;
    reader.parseMessage(&message);
    ASSERT_EQ(message.composite_size(), 500);

    // The count from the set's message hands out the work. fetch_sub returns the value before, so
    // 500 calls get 500 down to 1 and the four threads stop at 0 to -3. One call too many would go
    // looking for a block behind the last one.
    std::atomic<int> left{message.composite_size()};
    std::mutex found;
    std::set<std::int64_t> pids;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            ProtobufMemoryReader mine;
            while (left.fetch_sub(1) > 0) {
                // The four threads share this reader without a lock of the test's own, so taking a
                // block out must be one undivided step within copy_feature_into. What follows
                // works on the thread's private reader.
                reader.copy_feature_into(&mine);
                ASSERT_EQ(mine.getStatus(), 1);
                pz::Feature feature;
                mine.parseMessage(&feature);
                mine.skip_to_end(); // its attribute, the point, the point's children
                // The lock covers the set alone; parsing runs outside it and stays parallel.
                std::lock_guard<std::mutex> lock(found);
                pids.insert(feature.pid());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pids.size(), 500u);
    // Once the 500 blocks are gone the shared reader stands at the end marker of the set's record,
    // 2, and skipping that uses up the buffer.
    EXPECT_EQ(reader.getStatus(), 2);
    reader.skipEnd();
    EXPECT_EQ(reader.getBufferSize(), 0);
    crs->release();
}

TEST(GeodataSetSerializer, FeatureRecordMayFillTheBufferExactly)
{
    // A feature whose record with its attribute is exactly the per-thread buffer.
    auto featureOf = [](std::size_t valueLength) {
        auto* feature = new ZdiFeature();
        feature->setPersistentID(5);
        feature->addAttribute(new ZdiStringAttribute("S", nullptr, std::string(valueLength, 'x')));
        return feature;
    };
    std::size_t length = featureBufferSize - 100;
    {
        std::unique_ptr<ZdiFeature> probe(featureOf(length));
        Output measure(ProtobufSerializer::keepMetaObjects, featureBufferSize * 2);
        measure.serializer.to_buffer(probe.get(), &measure.writer);
        // Corrects the first guess by what the probe's record lacks: if the framing took 40 bytes,
        // the record is 60 short of the buffer and 60 is added. Guessing near the target matters,
        // as protobuf's length prefixes take more bytes for longer values.
        length += featureBufferSize - measure.bytes().size();
    }
    // With 0 the record fills the thread's buffer to the last byte, with 1 it is one byte too
    // long.
    for (std::size_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        ZdiGeodataSet set;
        set.addComposite(featureOf(length + extra));
        auto* small = new ZdiFeature();
        small->setPersistentID(6);
        set.addComposite(small);
        Output out(ProtobufSerializer::keepMetaObjects, featureBufferSize * 2);
        const std::string text = thrownText([&] { out.serializer.serialize(&set, &out.writer); });
        if (extra == 0) {
            EXPECT_EQ(text, "<none>");
            const std::vector<Item> items = out.items();
            ASSERT_EQ(items.size(), 2u);
            EXPECT_EQ(items[1].children.size(), 2u);
            continue;
        }
        EXPECT_EQ(text, "Memory buffer too small");
        // The small feature's block went out; the set's record has no end marker.
        ProtobufMemoryReader reader;
        const std::string bytes = out.bytes();
        reader.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
        reader.getStatus();
        pz::GeodataSet message;
        reader.parseMessage(&message);
        ProtobufMemoryReader block;
        // The first block found must be the small one: a feature reaches the target only when its
        // record is complete, so the large one left nothing behind.
        reader.copy_feature_into(&block);
        pz::Feature feature;
        block.getStatus();
        block.parseMessage(&feature);
        EXPECT_EQ(feature.pid(), 6);
        // Nothing follows the small block, not even an end marker, so the reader throws rather
        // than reporting a status.
        EXPECT_EQ(thrownText([&] { reader.getStatus(); }), "Unexpected end of stream data");
    }
}
