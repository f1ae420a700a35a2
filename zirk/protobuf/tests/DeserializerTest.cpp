// The deserializer beyond single objects: geodata sets whose features are written and read
// in parallel, references between features of different blocks, shared geometry, type
// registries read, imported or carried over from an earlier root, references settled
// late or never, the three kinds of reader, and the entry points.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <ProtozirkDefinition.pb.h>

#include "ArchiveMetadata.h"
#include "LargeRegistries.h"
#include "ProtobufZirk.h"
#include "RoundTripSupport.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQueryOperands.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTypeRegistry.h"

namespace pzk = ProtobufZirk;
using namespace streamtest;

namespace {

// A registry of one feature type with one attribute type and one geometry type.
struct Registry {
    Registry()
    {
        auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
        attributes->setPersistentID(900);
        text = new ZdiStringAttributeType();
        text->setPersistentID(901);
        text->setName("NAVN");
        attributes->addAttributeType(text);
        auto* spatial = new ZdiSpatialPropertyTypeRegistry("S", 1, 0);
        spatial->setPersistentID(902);
        curveType = new ZdiCurveSegmentType("Kurve", "", false);
        curveType->setPersistentID(903);
        spatial->addSpatialPropertyType(curveType);
        auto* features = new ZdiFeatureTypeRegistry();
        features->setPersistentID(904);
        road = new ZdiFeatureType("Veg", "", false, 3);
        road->setPersistentID(905);
        road->addAttributeType(text);
        road->addSpatialType(curveType);
        features->addFeatureType(road);
        composed = std::make_unique<ZdiComposedTypeRegistry>();
        composed->setPersistentID(906);
        composed->setName("Register");
        composed->setAttributeTypeRegistry(attributes);
        composed->setSpatialPropertyTypeRegistry(spatial);
        composed->setFeatureTypeRegistry(features);
    }

    std::unique_ptr<ZdiComposedTypeRegistry> composed;
    ZdiStringAttributeType* text;
    ZdiCurveSegmentType* curveType;
    ZdiFeatureType* road;
};

ZdiCurveSegment* curve(std::int64_t id, ZdiSpatialReferenceSystem* srs, ZdiSpatialObjectType* type)
{
    auto* segment = new ZdiCurveSegment();
    segment->setPersistentID(id);
    segment->setSpatialReferenceSystem(srs);
    segment->setSpatialObjectType(type);
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(static_cast<double>(id), 1.0));
    line->appendPosition(new ZdiPosition3D(2.0, static_cast<double>(id), 3.0));
    segment->setShape(line);
    return segment;
}

// A set of `count` features: neighbours share a curve, each feature aggregates the one
// before and is composed of one further on, all features refer to the set's meta object.
std::unique_ptr<ZdiGeodataSet> bigSet(const Registry& registry, int count)
{
    auto set = std::make_unique<ZdiGeodataSet>();
    set->setPersistentID(1);
    auto* srs = new ZdiCoordinateReferenceSystem();
    srs->setPersistentID(2);
    srs->setCoordsys(25832);
    set->setSpatialReferenceSystem(srs);
    set->setTypeRegistry(registry.composed.get());
    auto* meta = new ZdiSinglePoint();
    meta->setPersistentID(3);
    meta->setPosition(new ZdiPosition2D(5, 5));
    set->addMetaObject(meta);
    std::vector<ZdiFeature*> features;
    ZdiCurveSegment* shared = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* feature = new ZdiFeature(registry.road);
        feature->setPersistentID(1000 + i);
        feature->addAttribute(new ZdiStringAttribute("NAVN", registry.text, "Veg " + std::to_string(i)));
        if (shared != nullptr)
            feature->addSpatial(shared);
        shared = curve(100000 + i, srs, registry.curveType);
        feature->addSpatial(shared);
        feature->addMetaObject(meta);
        features.push_back(feature);
        set->addComposite(feature);
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            features[static_cast<std::size_t>(i)]->addAggregation(features[static_cast<std::size_t>(i - 1)]);
        features[static_cast<std::size_t>(i)]->addComposition(
            features[static_cast<std::size_t>((i + 7) % count)]);
    }
    return set;
}

// The read set matches the written one object for object: the model's equal, and every
// reference leads to the object of the same identity inside the read graph.
void expectSameSet(const ZdiGeodataSet& original, const ZdiGeodataSet& copy, const Registry& registry)
{
    EXPECT_TRUE(original.equalConcrete(copy));
    ASSERT_EQ(copy.numComposites(), original.numComposites());
    std::map<std::int64_t, const ZdiFeature*> byId;
    for (int i = 0; i < copy.numComposites(); ++i) {
        const auto* feature = dynamic_cast<const ZdiFeature*>(copy.getComposite(static_cast<std::uint32_t>(i)));
        ASSERT_NE(feature, nullptr);
        byId[feature->getPersistentID()] = feature;
    }
    auto* readRegistry = dynamic_cast<ZdiComposedTypeRegistry*>(copy.getTypeRegistry());
    ASSERT_NE(readRegistry, nullptr);
    EXPECT_NE(readRegistry, registry.composed.get());
    EXPECT_TRUE(readRegistry->equalConcrete(*registry.composed));
    const ZdiFeatureType* road = readRegistry->getFeatureTypeRegistry()->getFeatureType(0);
    const ZdiSpatialObject* meta = copy.getMetaObject(0);
    for (int i = 0; i < original.numComposites(); ++i) {
        const auto* sent = static_cast<const ZdiFeature*>(original.getComposite(static_cast<std::uint32_t>(i)));
        const ZdiFeature* got = byId.at(sent->getPersistentID());
        EXPECT_EQ(got->getSpatialObjectType(), road);
        EXPECT_EQ(got->getAttribute(0)->getAttributeType(),
                  readRegistry->getAttributeTypeRegistry()->getAttributeType(0));
        ASSERT_EQ(got->numAggregations(), sent->numAggregations());
        for (int a = 0; a < got->numAggregations(); ++a) {
            const ZdiFeature* target = got->getAggregation(static_cast<std::uint32_t>(a));
            EXPECT_EQ(target, byId.at(sent->getAggregation(static_cast<std::uint32_t>(a))->getPersistentID()));
        }
        ASSERT_EQ(got->numCompositions(), 1);
        EXPECT_EQ(got->getComposition(0), byId.at(sent->getComposition(0)->getPersistentID()));
        ASSERT_EQ(got->numMetaObjects(), 1);
        EXPECT_EQ(got->getMetaObject(0), meta);
        ASSERT_EQ(got->numSpatials(), sent->numSpatials());
        // References settled late come after the others in a list: look spatials up by
        // identity.
        std::map<std::int64_t, const ZdiSpatialPropertyObject*> spatials;
        for (int s = 0; s < got->numSpatials(); ++s) {
            const ZdiSpatialPropertyObject* spatial = got->getSpatial(static_cast<std::uint32_t>(s));
            spatials[spatial->getPersistentID()] = spatial;
            EXPECT_EQ(spatial->getSpatialObjectType(),
                      readRegistry->getSpatialPropertyTypeRegistry()->getSpatialPropertyType(0));
            EXPECT_EQ(spatial->getSpatialReferenceSystem()->getPersistentID(), 2);
        }
        if (i > 0) {
            // The curve that two features share is one object held by both.
            const std::int64_t shared = sent->getSpatial(0)->getPersistentID();
            const auto* before = byId.at(sent->getPersistentID() - 1);
            bool found = false;
            for (int s = 0; s < before->numSpatials(); ++s)
                found = found || before->getSpatial(static_cast<std::uint32_t>(s)) == spatials.at(shared);
            EXPECT_TRUE(found);
            EXPECT_EQ(spatials.at(shared)->getRef(), 2);
        }
    }
}

std::string streamOf(const ZdiGeodataSet& set)
{
    pzk::serialize_context context;
    static_cast<ProtobufMemoryWriter&>(*context.writer).createBuffer(1 << 24);
    pzk::serialize(&set, context);
    return static_cast<ProtobufMemoryWriter&>(*context.writer).toString();
}

void freeRead(std::unique_ptr<ZdiGeodataSet> set)
{
    if (set != nullptr)
        delete set->getTypeRegistry(); // the caller's, as the set only refers to it
}

} // namespace

// --- geodata sets ------------------------------------------------------------------------

TEST(GeodataSetReading, FeaturesReadInParallelFromMemoryStreamAndFile)
{
    const Registry registry;
    const auto set = bigSet(registry, 300);
    const std::string bytes = streamOf(*set);

    {
        pzk::deserialize_context context;
        pzk::setBuffer(context, bytes.data(), static_cast<int>(bytes.size()));
        auto copy = pzk::deserialize<ZdiGeodataSet>(context);
        expectSameSet(*set, *copy, registry);
        freeRead(std::move(copy));
    }
    {
        std::istringstream input(bytes);
        ProtobufStreamReader reader;
        reader.setInputStream(&input);
        ProtobufDeserializer deserializer;
        auto copy = deserializer.deserialize<ZdiGeodataSet>(&reader);
        expectSameSet(*set, *copy, registry);
        freeRead(std::move(copy));
    }
    {
        const auto file = scratchFolder("parallel") / "set.gz";
        {
            pzk::serialize_context context(file);
            pzk::serialize(set.get(), context);
        }
        pzk::deserialize_context context(file);
        auto copy = pzk::deserialize<ZdiGeodataSet>(context);
        expectSameSet(*set, *copy, registry);
        freeRead(std::move(copy));
    }
}

TEST(GeodataSetReading, EmptySetAndSetOfOneFeature)
{
    const Registry registry;
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        const auto set = bigSet(registry, count);
        pzk::deserialize_context context;
        const std::string bytes = streamOf(*set);
        pzk::setBuffer(context, bytes.data(), static_cast<int>(bytes.size()));
        auto copy = pzk::deserialize<ZdiGeodataSet>(context);
        EXPECT_TRUE(set->equalConcrete(*copy));
        freeRead(std::move(copy));
    }
}

// --- type registries ---------------------------------------------------------------------

TEST(TypeRegistryReading, ImportedRegistryAnswersTheTypeReferences)
{
    const Registry registry;
    auto feature = std::make_unique<ZdiFeature>(registry.road);
    feature->setPersistentID(77);
    feature->addAttribute(new ZdiStringAttribute("NAVN", registry.text, "x"));

    pzk::serialize_context writing;
    static_cast<ProtobufMemoryWriter&>(*writing.writer).createBuffer(4096);
    pzk::importTypeRegistry(writing, registry.composed.get());
    pzk::serialize(feature.get(), writing);
    const std::string bytes = static_cast<ProtobufMemoryWriter&>(*writing.writer).toString();

    pzk::deserialize_context reading;
    pzk::importTypeRegistry(reading, registry.composed.get());
    EXPECT_TRUE(reading.deserializer->isTypeRegistryImported());
    pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
    const auto copy = pzk::deserialize<ZdiFeature>(reading);
    EXPECT_EQ(copy->getSpatialObjectType(), registry.road);
    EXPECT_EQ(copy->getAttribute(0)->getAttributeType(), registry.text);
    EXPECT_TRUE(feature->equalConcrete(*copy));

    // Without the registry on the reading side the empty records name nothing known.
    pzk::deserialize_context unaware;
    pzk::setBuffer(unaware, bytes.data(), static_cast<int>(bytes.size()));
    const auto partial = pzk::deserialize<ZdiFeature>(unaware);
    EXPECT_EQ(partial->getSpatialObjectType(), nullptr);
}

// A registry read as one root answers the type references of the next root.
TEST(TypeRegistryReading, RegistryOfAnEarlierRoot)
{
    const Registry registry;
    auto feature = std::make_unique<ZdiFeature>(registry.road);
    feature->setPersistentID(78);
    feature->addAttribute(new ZdiStringAttribute("NAVN", registry.text, "y"));

    pzk::serialize_context writing;
    static_cast<ProtobufMemoryWriter&>(*writing.writer).createBuffer(1 << 16);
    pzk::serialize(registry.composed.get(), writing);
    pzk::serialize(feature.get(), writing);
    const std::string bytes = static_cast<ProtobufMemoryWriter&>(*writing.writer).toString();

    pzk::deserialize_context reading;
    pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
    const auto readRegistry = pzk::deserialize<ZdiComposedTypeRegistry>(reading);
    EXPECT_TRUE(readRegistry->equalConcrete(*registry.composed));
    const auto copy = pzk::deserialize<ZdiFeature>(reading);
    EXPECT_EQ(copy->getSpatialObjectType(), readRegistry->getFeatureTypeRegistry()->getFeatureType(0));
    EXPECT_EQ(copy->getAttribute(0)->getAttributeType(),
              readRegistry->getAttributeTypeRegistry()->getAttributeType(0));
    EXPECT_EQ(pzk::getProtobufVersion(reading), 5);
}

// A registry of 100 000 structs in a chain, and one of 10 000 feature types over a
// struct of 10 000 members: written and read again link for link. Members and attributes
// are references, so neither nests a record.
TEST(TypeRegistryReading, DeepAndWideRegistries)
{
    for (ZdiComposedTypeRegistry* made :
         {zs_test::structChainRegistry(100000, true), zs_test::wideRegistry(10000, 10000)}) {
        const std::unique_ptr<ZdiComposedTypeRegistry> original(made);
        pzk::serialize_context writing;
        static_cast<ProtobufMemoryWriter&>(*writing.writer).createBuffer(1 << 26);
        pzk::serialize(original.get(), writing);
        const std::string bytes = static_cast<ProtobufMemoryWriter&>(*writing.writer).toString();
        pzk::deserialize_context reading;
        pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
        const auto copy = pzk::deserialize<ZdiComposedTypeRegistry>(reading);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->equalConcrete(*original));
        ZdiAttributeTypeRegistry* from = original->getAttributeTypeRegistry();
        ZdiAttributeTypeRegistry* to = copy->getAttributeTypeRegistry();
        ASSERT_EQ(to->numAttributeTypes(), from->numAttributeTypes());
        for (int i = 0; i < from->numAttributeTypes(); ++i) {
            auto* mine = dynamic_cast<ZdiStructAttributeType*>(from->getAttributeType(i));
            auto* theirs = dynamic_cast<ZdiStructAttributeType*>(to->getAttributeType(i));
            ASSERT_EQ(mine == nullptr, theirs == nullptr);
            if (mine == nullptr)
                continue;
            ASSERT_EQ(theirs->numAttributeTypes(), mine->numAttributeTypes());
            for (int k = 0; k < mine->numAttributeTypes(); ++k)
                ASSERT_EQ(theirs->getAttributeType(k)->getPersistentID(), mine->getAttributeType(k)->getPersistentID());
        }
    }
}

// A role type's target may be a feature type that the stream holds later; a list type's
// element and a default type are settled the same way.
TEST(TypeRegistryReading, ReferencesToTypesLaterInTheStream)
{
    auto registry = std::make_unique<ZdiComposedTypeRegistry>();
    registry->setPersistentID(50);
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    auto* list = new ZdiListAttributeType();
    list->setPersistentID(51);
    auto* element = new ZdiIntegerAttributeType();
    element->setPersistentID(52);
    list->setAttributeType(element);
    list->setDefaultAttributeType(element);
    attributes->addAttributeType(element);
    attributes->addAttributeType(list);
    registry->setAttributeTypeRegistry(attributes);
    auto* features = new ZdiFeatureTypeRegistry();
    auto* first = new ZdiFeatureType("A", "", false, 1);
    first->setPersistentID(53);
    auto* second = new ZdiFeatureType("B", "", false, 1);
    second->setPersistentID(54);
    auto* role = new ZdiRoleType();
    role->setPersistentID(55);
    role->setTargetType(second);
    first->addRoleType(role);
    features->addFeatureType(first);
    features->addFeatureType(second);
    registry->setFeatureTypeRegistry(features);

    ProtobufDeserializer deserializer;
    const auto copy = roundtrip::readRoot<ZdiBase>(deserializer, roundtrip::written(registry.get()));
    const auto* read = dynamic_cast<const ZdiComposedTypeRegistry*>(copy.get());
    ASSERT_NE(read, nullptr);
    const auto* readList = dynamic_cast<const ZdiListAttributeType*>(read->getAttributeTypeRegistry()->getAttributeType(1));
    const ZdiAttributeType* readElement = read->getAttributeTypeRegistry()->getAttributeType(0);
    EXPECT_EQ(readList->getAttributeType(), readElement);
    EXPECT_EQ(readList->getDefaultAttributeType(), readElement);
    const ZdiFeatureType* readFirst = read->getFeatureTypeRegistry()->getFeatureType(0);
    EXPECT_EQ(readFirst->getRoleType(0)->getTargetType(), read->getFeatureTypeRegistry()->getFeatureType(1));
}

// A query operand owns its attribute type deeply: the element type that the stream
// carries as a reference becomes a copy of its own, and both sides free what is theirs.
TEST(TypeRegistryReading, QueryOperandOwnsItsElementTypes)
{
    const Registry registry;
    auto* list = new ZdiListAttributeType();
    list->setPersistentID(60);
    auto* element = static_cast<ZdiStringAttributeType*>(registry.text->clone());
    copy_persistentid_and_uuid(*registry.text, *element);
    list->setAttributeType(element);
    auto operand = std::make_unique<ZdiQueryAttributeType>(nullptr, list);

    pzk::serialize_context writing;
    static_cast<ProtobufMemoryWriter&>(*writing.writer).createBuffer(4096);
    pzk::serialize(static_cast<const ZdiQueryBase*>(operand.get()), writing);
    const std::string bytes = static_cast<ProtobufMemoryWriter&>(*writing.writer).toString();
    pzk::deserialize_context reading;
    pzk::importTypeRegistry(reading, registry.composed.get());
    pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
    const auto copy = pzk::deserialize<ZdiQueryBase>(reading);
    const auto& read = dynamic_cast<const ZdiQueryAttributeType&>(*copy);
    const auto* readList = dynamic_cast<const ZdiListAttributeType*>(read.getAttributeType());
    ASSERT_NE(readList, nullptr);
    ASSERT_NE(readList->getAttributeType(), nullptr);
    EXPECT_NE(readList->getAttributeType(), registry.text);
    EXPECT_EQ(readList->getAttributeType()->getPersistentID(), 901);
    EXPECT_TRUE(operand->equalConcrete(*copy));
}

// --- references --------------------------------------------------------------------------

// A reference whose object never comes is dropped without a word.
TEST(References, ObjectsThatNeverComeAreDropped)
{
    auto other = std::make_unique<ZdiFeature>();
    other->setPersistentID(400);
    ZdiFeature feature;
    feature.setPersistentID(401);
    feature.addAggregation(other.get());
    feature.addComposition(other.get());
    ProtobufDeserializer deserializer;
    const auto copy = roundtrip::readRoot<ZdiFeature>(deserializer, roundtrip::written(&feature));
    EXPECT_EQ(copy->numAggregations(), 0);
    EXPECT_EQ(copy->numCompositions(), 0);
    EXPECT_EQ(deserializer.findReceived(400), nullptr);
}

// Types that travel without their registry stay with the deserializer, which frees them.
TEST(References, TypesWithoutTheirRegistryStayWithTheDeserializer)
{
    // A feature type with geometry types refers to them as already read: this one has
    // none.
    const Registry registry;
    ZdiFeatureType road("Veg", "", false, 3);
    road.setPersistentID(905);
    road.addAttributeType(registry.text);
    ZdiFeature feature(&road);
    feature.setPersistentID(500);
    feature.addAttribute(new ZdiStringAttribute("NAVN", registry.text, "z"));
    auto deserializer = std::make_unique<ProtobufDeserializer>();
    const auto copy = roundtrip::readRoot<ZdiFeature>(*deserializer, roundtrip::written(&feature));
    ZdiSpatialObjectType* type = copy->getSpatialObjectType();
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type, &road);
    EXPECT_TRUE(deserializer->keeps(type));
    EXPECT_TRUE(deserializer->keeps(copy->getAttribute(0)->getAttributeType()));
    EXPECT_FALSE(deserializer->keeps(copy.get()));
    EXPECT_EQ(deserializer->findReceived(905), type);
    EXPECT_FALSE(deserializer->isTypeRegistryImported());
}

// Version 3 sends a feature's compositions in full inside it: the copies are held by the
// deserializer, and the feature refers to one.
TEST(References, CompositionsInFullOfVersionThree)
{
    auto part = std::make_unique<ZdiFeature>();
    part->setPersistentID(601);
    part->addAttribute(new ZdiIntegerAttribute("N", nullptr, 1));
    ZdiFeature whole;
    whole.setPersistentID(600);
    whole.addComposition(part.get());
    pzk::serialize_context writing(3);
    static_cast<ProtobufMemoryWriter&>(*writing.writer).createBuffer(4096);
    pzk::serialize(&whole, writing);
    const std::string bytes = static_cast<ProtobufMemoryWriter&>(*writing.writer).toString();
    pzk::deserialize_context reading;
    pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
    const auto copy = pzk::deserialize<ZdiFeature>(reading);
    EXPECT_EQ(pzk::getProtobufVersion(reading), 3);
    ASSERT_EQ(copy->numCompositions(), 1);
    EXPECT_TRUE(copy->getComposition(0)->equalConcrete(*part));
    EXPECT_TRUE(reading.deserializer->keeps(copy->getComposition(0)));
}

// --- entry points ------------------------------------------------------------------------

TEST(EntryPoints, ReaderWithoutSourceAndRootOfAnotherClass)
{
    pzk::deserialize_context context;
    EXPECT_EQ(thrownText([&] { pzk::deserialize<ZdiGeodataSet>(context); }),
              "ProtobufReader not initialised");
    ProtobufDeserializer deserializer;
    EXPECT_EQ(thrownText([&] { deserializer.deserialize<ZdiBase>(nullptr); }),
              "ProtobufReader not initialised");

    ZdiFeature feature;
    const std::string bytes = roundtrip::written(&feature);
    pzk::setBuffer(context, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(thrownText([&] { pzk::deserialize<ZdiGeodataSet>(context); }),
              "Tried to read: GeodataSet\nGot: Feature\n");
    // Nothing was consumed but the header: the record reads as what it is.
    ProtobufMemoryReader reader;
    reader.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(thrownText([&] { deserializer.deserialize<ZdiQueryBase>(&reader); }),
              "Unexpected Feature record in ProtobufDeserializer");
}

TEST(EntryPoints, EveryRootOfTheInterface)
{
    pzk::serialize_context writing(4);
    static_cast<ProtobufMemoryWriter&>(*writing.writer).createBuffer(1 << 16);
    ZdiStringAttribute attribute("A", nullptr, "abc");
    ZdiConflictSet conflicts;
    conflicts.addConflict(new ZdiConflict("c", 1));
    ZdaServer server;
    ZdaPrivateArchive archive;
    ZdiActionSequence sequence;
    ZAdmUserSet users;
    ArchiveMetadata metadata;
    metadata.portionSize = 3;
    const Registry registry;
    pzk::serialize(&attribute, writing);
    pzk::serialize(static_cast<const ZdiQueryBase*>(&conflicts), writing);
    pzk::serialize(&server, writing);
    pzk::serialize(&archive, writing);
    pzk::serialize(&sequence, writing);
    pzk::serialize(&users, writing);
    pzk::serialize(&metadata, writing);
    pzk::serialize(7, writing);
    pzk::serialize(static_cast<const ZdiQueryBase*>(&conflicts), writing);
    const std::string bytes = static_cast<ProtobufMemoryWriter&>(*writing.writer).toString();

    pzk::deserialize_context reading;
    pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(attribute.equalConcrete(*pzk::deserialize<ZdiStringAttribute>(reading)));
    EXPECT_EQ(pzk::getProtobufVersion(reading), 4);
    EXPECT_TRUE(conflicts.equalConcrete(*pzk::deserialize<ZdiConflictSet>(reading)));
    EXPECT_TRUE(server.equalConcrete(*pzk::deserialize<ZdaServer>(reading)));
    EXPECT_TRUE(archive.equalConcrete(*pzk::deserialize<ZdaPrivateArchive>(reading)));
    EXPECT_TRUE(sequence.equalConcrete(*pzk::deserialize<ZdiActionSequence>(reading)));
    EXPECT_TRUE(pzk::deserialize<ZAdmUserSet>(reading)->users.empty());
    EXPECT_EQ(pzk::deserialize<ArchiveMetadata>(reading)->portionSize, 3);
    EXPECT_EQ(*pzk::deserialize<int>(reading), 7);
    const auto any = pzk::deserialize<ZdiQueryBase>(reading);
    EXPECT_EQ(any->type_code(), ZdiConflictSet::classCode);
}

// A version outside 3 to 5 in a metadata record is refused while the root's header is
// read.
TEST(EntryPoints, MetadataRecordWithAnUnknownVersion)
{
    protozirk::ProtobufZirkMetadata metadata;
    metadata.set_version_major(6);
    const std::string message = metadata.SerializeAsString();
    std::string bytes(1, '\x01');
    const auto size = static_cast<std::uint32_t>(message.size());
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(size >> (8 * i));
    bytes += "\xFD\xFF";
    bytes += message + '\x02';
    ZdiFeature feature;
    bytes += roundtrip::written(&feature);
    ProtobufDeserializer deserializer;
    const std::string text = thrownText([&] { roundtrip::readRoot<ZdiFeature>(deserializer, bytes); });
    EXPECT_NE(text.find("(6.0)"), std::string::npos) << text;
}
