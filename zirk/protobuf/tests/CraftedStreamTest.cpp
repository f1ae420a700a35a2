// Streams that no serializer writes: cut short anywhere, wire codes and bytes changed,
// references to nothing, to the wrong class or back to themselves, nesting without end,
// and geodata sets whose feature blocks do not match their list. Each is refused with a
// ProtobufZirkException, never a crash, and leaves nothing behind (the sanitizer build
// checks for leaks); a root that fails leaves the context as it was.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <ProtozirkDefinition.pb.h>

#include "ObjectStream.h"
#include "ProtobufZirk.h"
#include "RoundTripSupport.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
using namespace streamtest;

namespace {

// --- writing records by hand -------------------------------------------------------------

std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

std::string record(int code, const std::string& message, const std::string& children = "")
{
    return '\x01' + littleEndian(static_cast<std::uint32_t>(message.size()), 4) +
           littleEndian(static_cast<std::uint32_t>(code), 2) + message + children + '\x02';
}

std::string record(int code, const google::protobuf::Message& message, const std::string& children = "")
{
    return record(code, message.SerializeAsString(), children);
}

const std::string emptyRecord(1, '\x03');

std::string block(const std::string& content)
{
    return '\x04' + littleEndian(static_cast<std::uint32_t>(content.size()), 4) + content;
}

// The wire codes of the classes used here.
enum Code {
    cBoundary = 3,
    cFeature = 9,
    cCurveSegment = 10,
    cPolyline = 17,
    cCurveDirection = 18,
    cStructAttribute = 24,
    cGeodataSet = 32,
    cPath = 33,
    cStringAttribute = 34,
    cFeatureType = 42,
    cIntegerAttribute = 47,
    cPosition2D = 58,
    cComparison = 86,
    cQuery = 98,
    cAnd = 67,
    cEqual = 68,
};

pz::Feature featureMessage(std::int64_t pid)
{
    pz::Feature message;
    message.set_pid(pid);
    message.mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(pid);
    return message;
}

pz::GeodataSet setMessage(std::initializer_list<std::int64_t> features)
{
    pz::GeodataSet message;
    message.mutable_parent()->mutable_parent()->set_persistentid(1);
    for (std::int64_t id : features)
        message.add_composite(id);
    return message;
}

pz::Path pathMessage(std::int64_t id, int curves)
{
    pz::Path message;
    message.mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(id);
    message.set_numcurves(curves);
    return message;
}

pz::CurveDirection directionTo(std::int64_t curve)
{
    pz::CurveDirection message;
    message.set_curve(curve);
    return message;
}

// --- reading attempts --------------------------------------------------------------------

// What a root that was read refers to and the caller frees, each object once; objects
// that the deserializer keeps are left to it.
class CallerObjects {
public:
    explicit CallerObjects(const ProtobufDeserializer& deserializer) : deserializer_(deserializer) {}

    ~CallerObjects()
    {
        for (auto& free : frees_)
            free();
    }

    template <class T>
    void add(T* object)
    {
        if (object == nullptr || !seen_.insert(object).second)
            return;
        if constexpr (std::is_base_of_v<ZdiPersistentObject, T>) {
            if (deserializer_.keeps(object))
                return;
        }
        frees_.push_back([object] { delete object; });
    }

    void set(ZdiGeodataSet* set)
    {
        if (set == nullptr)
            return;
        add(set->getTypeRegistry());
        add(set);
    }

    void root(ZdiBase* root)
    {
        if (auto* set = dynamic_cast<ZdiGeodataSet*>(root))
            add(set->getTypeRegistry());
    }

    void root(ZdiQueryBase* object)
    {
        if (auto* result = dynamic_cast<ZdiGeodataResult*>(object))
            set(result->getGeodataSet());
        if (auto* result = dynamic_cast<ZdiTypeRegistryResult*>(object))
            add(result->getTypeRegistry());
        if (auto* request = dynamic_cast<ZdiNotificationRequest*>(object)) {
            add(request->getNotificationID());
            if (ZdiNotificationEvent* event = request->getNotificationEvent()) {
                root(event);
                add(event);
            }
        }
        if (auto* event = dynamic_cast<ZdiAOIUpdateEvent*>(object))
            add(event->getAOI());
        if (auto* event = dynamic_cast<ZdiSpatialAreaUpdateEvent*>(object))
            add(event->getRectangle());
    }

    void root(ZdiActionBase* root)
    {
        if (auto* sequence = dynamic_cast<ZdiActionSequence*>(root)) {
            set(sequence->getGeodataSet());
            for (int i = 0; i < sequence->numActions(); ++i)
                this->root(sequence->getAction(static_cast<std::uint32_t>(i)));
        }
        if (auto* action = dynamic_cast<ZdiAction*>(root))
            set(action->getGeodataSet());
        if (auto* modify = dynamic_cast<ZdiModify*>(root)) {
            add(modify->getModifyAction());
            selection(modify->getSelectionSet());
        }
        if (auto* erase = dynamic_cast<ZdiErase*>(root))
            selection(erase->getSelectionSet());
        if (auto* composite = dynamic_cast<ZdiCompositeSelectionSet*>(root)) {
            for (int i = 0; i < composite->numSelectionSets(); ++i) {
                ZdiSelectionSet* member = composite->getSelectionSet(static_cast<std::uint32_t>(i));
                selection(member);
                add(member);
            }
        }
    }

private:
    void selection(ZdiSelectionSet* set)
    {
        if (set != nullptr)
            root(static_cast<ZdiActionBase*>(set));
    }

    const ProtobufDeserializer& deserializer_;
    std::set<const void*> seen_;
    std::vector<std::function<void()>> frees_;
};

// Reads a root of class Root from the bytes; "ok" or the description of the refusal.
// Exceptions of other kinds fail the test.
template <class Root>
std::string attempt(ProtobufDeserializer& deserializer, ProtobufReader& reader)
{
    try {
        std::unique_ptr<Root> root = deserializer.deserialize<Root>(&reader);
        CallerObjects objects(deserializer);
        if constexpr (std::is_same_v<Root, ZdiBase> || std::is_same_v<Root, ZdiQueryBase> ||
                      std::is_same_v<Root, ZdiActionBase>)
            objects.root(root.get());
        return "ok";
    } catch (const ProtobufZirkException& error) {
        return errorDescription(error);
    }
}

template <class Root>
std::string attempt(const std::string& bytes)
{
    ProtobufDeserializer deserializer;
    ProtobufMemoryReader reader;
    reader.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return attempt<Root>(deserializer, reader);
}

// --- streams to tamper with --------------------------------------------------------------

// A geodata set with a registry, shared curves, a path and attributes; with more than
// one feature its blocks are read by a pool of threads.
std::string richSet(int count = 1)
{
    auto registry = std::make_unique<ZdiComposedTypeRegistry>();
    registry->setPersistentID(10);
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    auto* text = new ZdiStringAttributeType();
    text->setPersistentID(11);
    auto* equal = new ZdiEqual();
    equal->setValue(new ZdiStringAttribute("V", nullptr, "a"));
    text->setConstraint(equal);
    attributes->addAttributeType(text);
    registry->setAttributeTypeRegistry(attributes);
    auto* spatial = new ZdiSpatialPropertyTypeRegistry("S", 1, 0);
    auto* pathType = new ZdiPathType("Sti", "", false);
    pathType->setPersistentID(12);
    spatial->addSpatialPropertyType(pathType);
    registry->setSpatialPropertyTypeRegistry(spatial);
    auto* features = new ZdiFeatureTypeRegistry();
    auto* type = new ZdiFeatureType("F", "", false, 1);
    type->setPersistentID(13);
    type->addAttributeType(text);
    type->addSpatialType(pathType);
    features->addFeatureType(type);
    registry->setFeatureTypeRegistry(features);

    ZdiGeodataSet set;
    set.setPersistentID(20);
    set.setTypeRegistry(registry.get());
    auto* srs = new ZdiCoordinateReferenceSystem();
    srs->setPersistentID(21);
    set.setSpatialReferenceSystem(srs);
    auto* segment = new ZdiCurveSegment();
    segment->setPersistentID(22);
    segment->setSpatialReferenceSystem(srs);
    auto* line = new ZdiPolyline();
    line->appendPosition(new ZdiPosition2D(1, 2));
    line->appendPosition(new ZdiPosition3D(3, 4, 5));
    segment->setShape(line);
    auto* path = new ZdiPath();
    path->setPersistentID(23);
    path->setSpatialObjectType(pathType);
    path->appendCurve(new ZdiCurveDirection(true, segment));
    ZdiFeature* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* feature = new ZdiFeature(type);
        feature->setPersistentID(30 + i);
        feature->addAttribute(new ZdiStringAttribute("NAVN", text, "x"));
        feature->addSpatial(path);
        if (i > 0)
            feature->addSpatial(segment);
        if (previous != nullptr)
            feature->addAggregation(previous);
        previous = feature;
        set.addComposite(feature);
    }
    return roundtrip::written(&set);
}

std::string richSequence()
{
    auto set = std::make_unique<ZdiGeodataSet>();
    set->setPersistentID(40);
    auto* feature = new ZdiFeature();
    feature->setPersistentID(41);
    feature->addAttribute(new ZdiIntegerAttribute("N", nullptr, 5));
    set->addComposite(feature);
    ZdiActionSequence sequence;
    sequence.setGeodataSet(set.get());
    auto* create = new ZdiCreate(true, set.get());
    create->addFeature(feature);
    sequence.addAction(create);
    auto* selection = new ZdiFeatureSet();
    selection->addFeature(feature);
    sequence.addAction(new ZdiErase(false, set.get(), selection));
    auto* query = new ZdiQuerySet();
    auto* where = new ZdiQuery(nullptr, nullptr);
    where->addExtent(2);
    query->setQuery(where);
    sequence.addAction(new ZdiModify(false, set.get(), query, nullptr));
    return roundtrip::written(&sequence);
}

std::string richRequest()
{
    auto* query = new ZdiQuery(new ZdiBooleanExpression(OR, new ZdiStatement(), new ZdiPredicate()),
                               new ZdiUserReferenceSystem(4326));
    auto* point = new ZdiSinglePoint();
    point->setPosition(new ZdiPosition2D(1, 2));
    query->addSpatial(point);
    auto* meta = new ZdiSinglePoint();
    meta->setPersistentID(44);
    query->addMetaObject(meta);
    ZdiGeodataRequest request(true, query);
    return roundtrip::written(&request);
}

// The offsets of the record headers of a stream, found by walking it.
std::vector<std::size_t> recordHeads(const std::string& bytes)
{
    std::vector<std::size_t> heads;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const char status = bytes[pos];
        if (status == ZirkStatus::record) {
            heads.push_back(pos);
            std::uint32_t size = 0;
            for (int i = 0; i < 4; ++i)
                size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + 1 + static_cast<std::size_t>(i)])) << (8 * i);
            pos += 7 + size;
        } else if (status == ZirkStatus::featureBlock) {
            pos += 5;
        } else {
            pos += 1;
        }
    }
    return heads;
}

template <class Root>
void expectRefusedWhenCut(const std::string& bytes, std::size_t step = 1)
{
    ASSERT_EQ(attempt<Root>(bytes), "ok");
    for (std::size_t length = 0; length < bytes.size(); length += step) {
        const std::string text = attempt<Root>(bytes.substr(0, length));
        EXPECT_NE(text, "ok") << "cut at " << length;
    }
}

} // namespace

// --- cut short and changed ---------------------------------------------------------------

TEST(CraftedStreams, CutShortAnywhere)
{
    expectRefusedWhenCut<ZdiBase>(richSet());
    expectRefusedWhenCut<ZdiBase>(richSet(3), 5);
    expectRefusedWhenCut<ZdiActionBase>(richSequence());
    expectRefusedWhenCut<ZdiQueryBase>(richRequest());
}

TEST(CraftedStreams, CutShortFromAStream)
{
    const std::string bytes = richSet(2);
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        std::istringstream input(bytes.substr(0, length));
        ProtobufStreamReader reader;
        reader.setInputStream(&input);
        ProtobufDeserializer deserializer;
        EXPECT_NE(attempt<ZdiBase>(deserializer, reader), "ok") << "cut at " << length;
    }
}

// Every record given every wire code in turn: read or refused, never anything else.
TEST(CraftedStreams, EveryWireCodeAtEveryRecord)
{
    int refused = 0;
    for (const auto& [bytes, kind] : {std::pair{richSet(), 0}, {richSequence(), 1}, {richRequest(), 2}}) {
        for (std::size_t head : recordHeads(bytes)) {
            for (int code = -4; code <= 170; ++code) {
                std::string changed = bytes;
                changed.replace(head + 5, 2, littleEndian(static_cast<std::uint32_t>(code), 2));
                const std::string text = kind == 0   ? attempt<ZdiBase>(changed)
                                         : kind == 1 ? attempt<ZdiActionBase>(changed)
                                                     : attempt<ZdiQueryBase>(changed);
                refused += text != "ok";
            }
        }
    }
    EXPECT_GT(refused, 0);
}

// Every byte replaced by values that matter to the format; where the set's features are
// read in parallel, every few bytes.
TEST(CraftedStreams, EveryByteChanged)
{
    const std::string parallel = richSet(2);
    for (std::size_t pos = 0; pos < parallel.size(); pos += 11) {
        std::string changed = parallel;
        changed[pos] = static_cast<char>(~changed[pos]);
        attempt<ZdiBase>(changed);
    }
    for (const auto& [bytes, kind] : {std::pair{richSet(), 0}, {richSequence(), 1}, {richRequest(), 2}}) {
        for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
            for (unsigned char value : {0x00, 0x02, 0x03, 0x80, 0xFF}) {
                std::string changed = bytes;
                changed[pos] = static_cast<char>(value);
                if (kind == 0)
                    attempt<ZdiBase>(changed);
                else if (kind == 1)
                    attempt<ZdiActionBase>(changed);
                else
                    attempt<ZdiQueryBase>(changed);
            }
        }
    }
}

// --- records of the wrong kind or class --------------------------------------------------

TEST(CraftedStreams, RecordsOfTheWrongKindOrClass)
{
    // A child that is not an attribute where an attribute is due.
    pz::Feature feature = featureMessage(5);
    feature.mutable_parent()->mutable_parent()->set_numattributes(1);
    pz::Position2D position;
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, record(cPosition2D, position))),
              "Unexpected Position2D record in ProtobufDeserializer");

    // A topology record, which nothing reads.
    EXPECT_EQ(attempt<ZdiBase>(record(15, "")), "Not implemented switch for Node in ProtobufDeserializer");
    EXPECT_EQ(attempt<ZdiBase>(record(55, "")), "Not implemented switch for Edge in ProtobufDeserializer");

    // An empty record where a registry's type must come in full.
    pz::AttributeTypeRegistry registry;
    registry.set_numattributetypes(1);
    EXPECT_EQ(attempt<ZdiBase>(record(12, registry, emptyRecord)), "Expected non-empty message");

    // A full record where an object read before is due.
    pz::FeatureType type;
    type.add_spatialtypes(8);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeatureType, type, record(cPosition2D, position))),
              "Expected empty message when reading object with pid 8");
    EXPECT_EQ(attempt<ZdiBase>(record(cFeatureType, type, emptyRecord)),
              "Object with pid 8 has not been read");

    // An enumeration value outside the model's.
    pz::Comparison comparison;
    comparison.set_value(static_cast<pz::EnumComparison>(9));
    EXPECT_EQ(attempt<ZdiQueryBase>(record(cComparison, comparison)), "Could not convert Comparison");

    // A UUID that is no UUID.
    pz::Feature broken = featureMessage(6);
    broken.mutable_parent()->mutable_parent()->mutable_parent()->set_uuid("not a uuid");
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, broken)), "invalid uuid string");

    // A message that does not parse.
    EXPECT_NE(attempt<ZdiBase>(record(cFeature, std::string("\xFF\xFF\xFF", 3))), "ok");
}

// A reference may only lead to an object of the class that its field needs.
TEST(CraftedStreams, ReferenceToAnObjectOfAnotherClass)
{
    pz::Feature feature = featureMessage(7);
    feature.add_spatial(70);
    pz::FeatureType spatial;
    spatial.mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(70);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, record(cFeatureType, spatial))),
              "Object with pid 70 (FeatureType) cannot be referred to here");
    // A record that is no persistent object at all, where a referenced object belongs.
    pz::StringAttribute attribute;
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, record(cStringAttribute, attribute))),
              "Unexpected StringAttribute record in ProtobufDeserializer");

    // The same through an empty record settled at the end: a feature type read as the
    // set's registry.
    pz::GeodataSet set = setMessage({});
    set.set_typeregistry(71);
    pz::FeatureType type;
    type.mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(71);
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, set, record(cFeatureType, type))),
              "Object with pid 71 (FeatureType) cannot be referred to here");
}

// An identifier entered without an object (a record without a class) is not waited for.
TEST(CraftedStreams, ReferenceToARecordWithoutAClass)
{
    pz::Feature feature = featureMessage(8);
    feature.add_aggregation(80);
    feature.add_composition(80);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, record(54, "") + emptyRecord)),
              "Tried getting already recieved object, but got nullptr");
}

// --- cycles and nesting ------------------------------------------------------------------

// A path whose curve leads back to itself would never be freed: refused, however the
// loop is closed.
TEST(CraftedStreams, CurvesThatContainThemselves)
{
    pz::Path path = pathMessage(90, 1);
    // Settled at the end, through an empty record.
    const std::string self = record(cPath, path, record(cCurveDirection, directionTo(90), emptyRecord));
    pz::Feature feature = featureMessage(9);
    feature.add_spatial(90);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, self)), "Curve with pid 90 would contain itself");

    // Two paths, each the other's curve: the second closes the loop at once.
    pz::Path second = pathMessage(91, 1);
    const std::string inner = record(cPath, second, record(cCurveDirection, directionTo(90), emptyRecord));
    const std::string outer = record(cPath, path, record(cCurveDirection, directionTo(91), inner));
    pz::Feature both = featureMessage(10);
    both.add_spatial(90);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, both, outer)), "Curve with pid 90 would contain itself");

    // A path of paths without a loop is fine, also when one curve is met twice.
    pz::CurveSegment segment;
    segment.mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(92);
    pz::Polyline line;
    const std::string curve = record(cCurveSegment, segment, record(cPolyline, line));
    pz::Path lower = pathMessage(93, 2);
    const std::string lowerRecord = record(cPath, lower,
                                           record(cCurveDirection, directionTo(92), curve) +
                                               record(cCurveDirection, directionTo(92), emptyRecord));
    pz::Path upper = pathMessage(94, 2);
    const std::string upperRecord = record(cPath, upper,
                                           record(cCurveDirection, directionTo(93), lowerRecord) +
                                               record(cCurveDirection, directionTo(92), emptyRecord));
    pz::Feature fine = featureMessage(11);
    fine.add_spatial(94);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, fine, upperRecord)), "ok");
}

// A query deletes its meta objects outright: geometry among them may not be shared.
TEST(CraftedStreams, QueryMetaObjectsCannotBeShared)
{
    pz::Query query;
    query.set_nummetaobjects(1);
    pz::CurveSegment segment;
    segment.mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(95);
    pz::Polyline line;
    pz::GeodataRequest request;
    request.set_query(true);
    pz::Path path = pathMessage(96, 1);
    // The meta object first, then a path that counts on it through an empty record.
    const std::string stream =
        record(91, request,
               record(cQuery, query, record(cCurveSegment, segment, record(cPolyline, line))));
    EXPECT_EQ(attempt<ZdiQueryBase>(stream), "ok");
    // A query whose spatial is a path over its own meta object: the path's direction
    // would count on it.
    pz::Query holder;
    holder.set_nummetaobjects(1);
    holder.set_numspatials(1);
    const std::string shared =
        record(cQuery, holder,
               record(cPath, path, record(cCurveDirection, directionTo(95), emptyRecord)) +
                   record(cCurveSegment, segment, record(cPolyline, line)));
    EXPECT_EQ(attempt<ZdiQueryBase>(shared), "Object with pid 95 belongs to a query and cannot be shared");
}

TEST(CraftedStreams, TheWriterRefusesNestingBeyondItsStack)
{
    // A constraint chain one OR per item, as a peer or a caller may build it: the writer
    // says so instead of running out of stack.
    auto chain = [](int items) {
        std::unique_ptr<ZdiConstraintNode> tree(new ZdiEqual(true, new ZdiIntegerAttribute("", nullptr, 0)));
        for (int i = 1; i < items; ++i)
            tree.reset(new ZdiOR(tree.release(), new ZdiEqual(true, new ZdiIntegerAttribute("", nullptr, i))));
        return tree;
    };
    const auto deep = chain(100000);
    std::string refusal;
    try {
        roundtrip::written(deep.get());
    } catch (const ProtobufZirkException& error) {
        refusal = errorDescription(error);
    }
    EXPECT_EQ(refusal, "Records nested deeper than 4096 levels cannot be sent");

    // Up to the writer's limit it writes (the reader takes 200 levels of them).
    EXPECT_EQ(attempt<ZdiConstraintNode>(roundtrip::written(chain(150).get())), "ok");
    EXPECT_EQ(attempt<ZdiConstraintNode>(roundtrip::written(chain(4000).get())),
              "Records nested deeper than 200 levels");

    // A long list held flat goes through whole: 100 000 values, 17 levels.
    std::vector<std::unique_ptr<ZdiConstraintNode>> level;
    for (int i = 0; i < 100000; ++i)
        level.emplace_back(new ZdiEqual(true, new ZdiIntegerAttribute("", nullptr, i)));
    while (level.size() > 1) {
        std::vector<std::unique_ptr<ZdiConstraintNode>> next;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2)
            next.emplace_back(new ZdiOR(level[i + 1].release(), level[i].release()));
        if (level.size() % 2 == 1)
            next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    const std::string bytes = roundtrip::written(level.front().get(), 1 << 25);
    ProtobufDeserializer deserializer;
    const std::unique_ptr<ZdiConstraintNode> back = roundtrip::readRoot<ZdiConstraintNode>(deserializer, bytes);
    ASSERT_NE(back, nullptr);
    int values = 0;
    bool inOrder = true;
    zdiWalkConstraintTree(static_cast<const ZdiConstraintNode*>(back.get()), false,
                          [&](const ZdiConstraintNode* node, ZdiConstraintStep step) {
                              if (step == ZdiConstraintStep::leaf) {
                                  const auto* equal = dynamic_cast<const ZdiEqual*>(node);
                                  const auto* value = equal != nullptr
                                                          ? dynamic_cast<ZdiIntegerAttribute*>(equal->getValue())
                                                          : nullptr;
                                  inOrder = inOrder && value != nullptr && value->getValue() == values;
                                  ++values;
                              }
                              return true;
                          });
    EXPECT_EQ(values, 100000);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(roundtrip::written(back.get(), 1 << 25), bytes);
}

TEST(CraftedStreams, NestingIsLimited)
{
    // Nested struct attributes written by the serializer: just below the limit and above.
    auto nested = [](int depth) {
        auto root = std::make_unique<ZdiStructAttribute>();
        ZdiStructAttribute* inner = root.get();
        for (int i = 1; i < depth; ++i) {
            auto* next = new ZdiStructAttribute();
            inner->addAttribute(next);
            inner = next;
        }
        return roundtrip::written(root.get());
    };
    EXPECT_EQ(attempt<ZdiBase>(nested(ProtobufDeserializer::maxNesting)), "ok");
    EXPECT_EQ(attempt<ZdiBase>(nested(ProtobufDeserializer::maxNesting + 1)),
              "Records nested deeper than 200 levels");

    // Far deeper, by hand: refused long before the stack is in danger, also where a
    // record without a class is passed over whole.
    pz::StructAttribute one;
    one.set_numattributes(1);
    const std::string head = record(cStructAttribute, one);
    std::string deep;
    std::string unknown;
    for (int i = 0; i < 100000; ++i) {
        deep += head.substr(0, head.size() - 1);
        unknown += record(54, "").substr(0, 7);
    }
    deep += std::string(100000, '\x02');
    unknown += std::string(100000, '\x02');
    EXPECT_EQ(attempt<ZdiBase>(deep), "Records nested deeper than 200 levels");
    pz::Feature feature = featureMessage(12);
    feature.mutable_parent()->mutable_parent()->set_numattributes(1);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, unknown)), "ok");

    // Inside a feature block, on a thread of the pool.
    const std::string deepFeature = record(cFeature, feature, deep);
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, setMessage({12, 13}),
                                      block(deepFeature) + block(record(cFeature, featureMessage(13))))),
              "Records nested deeper than 200 levels");
}

TEST(CraftedStreams, CountsLargerThanTheData)
{
    pz::Feature feature = featureMessage(14);
    feature.mutable_parent()->mutable_parent()->set_numattributes(2147483647);
    EXPECT_EQ(attempt<ZdiBase>(record(cFeature, feature, emptyRecord + emptyRecord)),
              "Tried parsing message when status != 1");
    pz::GeodataSet set;
    for (int i = 0; i < 200000; ++i)
        set.add_composite(i);
    EXPECT_NE(attempt<ZdiBase>(record(cGeodataSet, set)), "ok");
}

// --- feature blocks ----------------------------------------------------------------------

TEST(CraftedStreams, FeatureBlocksThatDoNotMatchTheSet)
{
    const auto feature = [](std::int64_t pid) { return block(record(cFeature, featureMessage(pid))); };
    // Blocks in any order find their features.
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, setMessage({5, 3, 4}), feature(4) + feature(5) + feature(3))),
              "ok");
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, setMessage({5, 3}), feature(5) + feature(6))),
              "Did not find feature in geodataset");
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, setMessage({5, 3}), feature(5) + feature(5))),
              "Feature 5 occurs more than once in geodataset");
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, setMessage({5, 5}), feature(5) + feature(5))),
              "Feature 5 occurs more than once in geodataset");
    EXPECT_NE(attempt<ZdiBase>(record(cGeodataSet, setMessage({1, 2, 3}), feature(1) + feature(2))), "ok");
    EXPECT_NE(attempt<ZdiBase>(record(cGeodataSet, setMessage({1}), feature(1) + feature(2))), "ok");
    // A block whose record is not a feature's, or is cut inside the block.
    const std::string cut = record(cFeature, featureMessage(7));
    EXPECT_NE(attempt<ZdiBase>(record(cGeodataSet, setMessage({7, 8}),
                                      block(cut.substr(0, cut.size() - 1)) + feature(8))),
              "ok");
    // A geodata set inside a feature block is read on that thread; here it is refused as
    // a composition, which must be a feature.
    pz::Feature holder = featureMessage(9);
    holder.add_composition(50);
    const std::string inner = record(cGeodataSet, setMessage({60, 61}),
                                     block(record(cFeature, featureMessage(60))) +
                                         block(record(cFeature, featureMessage(61))));
    EXPECT_EQ(attempt<ZdiBase>(record(cGeodataSet, setMessage({9, 10}),
                                      block(record(cFeature, holder, inner)) + feature(10))),
              "Object with pid 1 (GeodataSet) cannot be referred to here");
}

// --- a failed root leaves the context as it was ------------------------------------------

TEST(CraftedStreams, FailedRootLeavesTheContextAsItWas)
{
    ProtobufDeserializer deserializer;
    // A type read in full, then an error: the type is gone again.
    pz::Feature feature = featureMessage(15);
    feature.mutable_parent()->set_spatialobjecttype(150);
    feature.mutable_parent()->add_meta(151);
    pz::FeatureType type;
    type.mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(150);
    const std::string bad = record(cFeature, feature, record(cFeatureType, type) + record(cPosition2D, ""));
    ProtobufMemoryReader reader;
    reader.setBuffer(bad.data(), static_cast<int>(bad.size()));
    EXPECT_EQ(attempt<ZdiBase>(deserializer, reader), "Unexpected Position2D record in ProtobufDeserializer");
    EXPECT_EQ(deserializer.findReceived(150), nullptr);

    // The next root reads normally and the type it brings is kept.
    feature.mutable_parent()->clear_meta();
    const std::string good = record(cFeature, feature, record(cFeatureType, type));
    reader.setBuffer(good.data(), static_cast<int>(good.size()));
    EXPECT_EQ(attempt<ZdiBase>(deserializer, reader), "ok");
    EXPECT_NE(deserializer.findReceived(150), nullptr);
    // A registry read in a failed root does not count as known afterwards.
    pz::ComposedTypeRegistry registry;
    registry.set_hasattributetyperegistry(true);
    const std::string failing = record(40, registry, record(cFeature, featureMessage(1)));
    reader.setBuffer(failing.data(), static_cast<int>(failing.size()));
    EXPECT_NE(attempt<ZdiBase>(deserializer, reader), "ok");
    EXPECT_FALSE(deserializer.isTypeRegistryImported());
}
