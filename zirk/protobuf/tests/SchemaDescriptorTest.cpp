// The schema as the descriptor registered by the generated code shows it:
// the shape that the stream layer and the server rely on.
#include <ProtozirkDefinition.pb.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace pb = google::protobuf;
namespace pz = protozirk;
using Field = pb::FieldDescriptor;

// The file descriptor is reached through one of its messages, and Feature serves as well as
// another would. The pointer belongs to protobuf's generated pool, so callers must not free it.
const pb::FileDescriptor* schema() {
    return pz::Feature::descriptor()->file();
}

// A message's index in the file is fixed by its place here.
const std::vector<std::string> kDeclarationOrder = {
    "ProtobufZirkMetadata", "PersistentObject", "TypeRegistry", "ComposedTypeRegistry",
    "SpatialPropertyTypeRegistry", "AttributeTypeRegistry", "FeatureTypeRegistry",
    "FeatureTypeGroup", "ComposedFeatureTypeGroup", "SingleFeatureTypeGroup", "Type", "RoleType",
    "SpatialReferenceSystem", "CoordinateReferenceSystem", "GeoObject", "SpatialObjectType",
    "FeatureType", "SpatialObject", "GeodataSet", "Feature", "SpatialPropertyObject", "Point",
    "SinglePoint", "MultiPoint", "Curve", "CurveSegment", "SpatialPropertyType", "MultiPointType",
    "SinglePointType", "CurveSegmentType", "PathType", "GeometrySurfaceType", "BoundaryType",
    "ComplexSurfaceType", "GeometrySurface", "Boundary", "Path", "CurveDirection", "Shape",
    "ComplexSurface", "Position", "Position2D", "Position2DWAttributes", "Position3D",
    "Position3DWAttributes", "KP", "CurveShape", "Polyline", "Arc", "Spline", "Rectangle",
    "Polygon", "Circle", "Attribute", "StringAttribute", "WStringAttribute", "BoolAttribute",
    "IntegerAttribute", "Integer64Attribute", "EnumAttribute", "BlobAttribute", "CharAttribute",
    "LocalizedStringAttribute", "RealAttribute", "TimeAttribute", "CodeListAttribute",
    "StructAttribute", "ListAttribute", "DateTimeAttribute", "DateAttribute", "AttributeType",
    "PrimitiveAttributeType", "StringAttributeType", "BoolAttributeType", "IntegerAttributeType",
    "Integer64AttributeType", "EnumAttributeType", "BlobAttributeType", "CharAttributeType",
    "LocalizedStringAttributeType", "RealAttributeType", "WStringAttributeType",
    "TimeAttributeType", "DateTimeAttributeType", "DateAttributeType", "CodeListAttributeType",
    "CodeType", "StructAttributeType", "ListAttributeType", "ConstraintOperator", "OR", "AND",
    "ConstraintComparison", "LessThan", "Equal", "GreaterThanOrEqual", "NotEqual",
    "LessThanOrEqual", "GreaterThan", "Accessor", "AOIUpdateEvent", "AttributeRequest",
    "BooleanExpression", "Comparison", "Conflict", "ConflictSet", "ErrorResult",
    "FeatureUpdateEvent", "GeodataRequest", "GeodataResult", "NotificationEvent", "NotificationID",
    "NotificationRequest", "Predicate", "Primitive", "Query", "QueryAttributeType",
    "QueryPersistentID", "QueryPersistentIDs", "QueryShape", "QueryValue", "Relationship",
    "Request", "Result", "ShapeRequest", "SpatialAreaUpdateEvent", "SpatialOperator", "Statement",
    "TypeRegistryRequest", "TypeRegistryResult", "TypeRegistryUpdateEvent", "UserReferenceSystem",
    "QueryUUIDs", "Action", "ActionSequence", "CompositeSelectionSet", "Create", "CreateType",
    "Erase", "EraseNotification", "EraseType", "ExecuteAction", "FeatureAction", "FeatureSet",
    "Modify", "ModifyAction", "QuerySet", "Reindex", "Replace", "ReplaceArchiveHeading",
    "ReplaceType", "SelectionSet", "ServerState", "SetAction", "Unlock", "AccessCode", "AccessMode",
    "AccessModeSet", "Archive", "ArchiveBase", "ArchivePersistent", "AreaOfInterest",
    "AvailableArchive", "ComposedArchive", "ComposedAreaOfInterest", "ConnectString",
    "DcfConnection", "OptionalClientReferenceSystem", "PhysicalArchive", "Portal", "PrivateArchive",
    "Server", "ServerSet", "SingleArchive", "SingleAreaOfInterest", "StorageCoordinateSystem",
    "TypeCatalog", "Variant", "pbArchiveMetadata", "AdmUser", "AdmUserSet",
};

// Top-level messages, so the position in the vector equals the descriptor's index(). The map entry
// is nested in its message and is left out here; allFields reaches it by descending into nested
// types.
std::vector<const pb::Descriptor*> messages() {
    std::vector<const pb::Descriptor*> all;
    for (int i = 0; i < schema()->message_type_count(); ++i) all.push_back(schema()->message_type(i));
    return all;
}

// Every field of the file, the map entry's included.
std::vector<const Field*> allFields() {
    std::vector<const Field*> fields;
    // A std::function rather than auto, because the lambda calls itself for nested types. A
    // message's own fields come before those of its nested types.
    std::function<void(const pb::Descriptor*)> collect = [&](const pb::Descriptor* d) {
        for (int i = 0; i < d->field_count(); ++i) fields.push_back(d->field(i));
        for (int i = 0; i < d->nested_type_count(); ++i) collect(d->nested_type(i));
    };
    for (auto* d : messages()) collect(d);
    return fields;
}

// One link of a chain: the message type of the field called parent, or null where the message has
// no such field and so is a root. message_type() is also null for a scalar field, which would make
// such a message look like a root; BasePartIsAlwaysField1Parent checks the type.
const pb::Descriptor* parentOf(const pb::Descriptor* d) {
    const Field* parent = d->FindFieldByName("parent");
    return parent ? parent->message_type() : nullptr;
}

// Links from the message down to its root; -1 for a cycle.
int chainLength(const pb::Descriptor* d) {
    int links = 0;
    for (auto* p = parentOf(d); p; p = parentOf(p)) {
        // The limit only has to lie above the real depth, which ParentChainsEndAtTheirRoots holds
        // to 5. A chain that comes back to itself passes 16 links and ends as -1 instead of
        // looping for good.
        if (++links > 16) return -1;
    }
    return links;
}

const pb::Descriptor* rootOf(const pb::Descriptor* d) {
    // A root is its own answer, since the loop does not run for it. The guard stops a cycle after
    // 16 steps at whatever message it has reached, so the result means something only once
    // chainLength has given 0 or more.
    for (int guard = 0; parentOf(d) && guard < 16; ++guard) d = parentOf(d);
    return d;
}

std::set<int> indexRange(int first, int last) {
    std::set<int> out;
    for (int i = first; i <= last; ++i) out.insert(i);
    return out;
}

TEST(SchemaDescriptor, FileIsRegisteredUnderItsPlainName) {
    const auto* file = pb::DescriptorPool::generated_pool()->FindFileByName("ProtozirkDefinition.proto");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file, schema());
    EXPECT_EQ(file->package(), "protozirk");
    EXPECT_EQ(file->syntax(), pb::FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(file->dependency_count(), 0);
    EXPECT_EQ(file->service_count(), 0);
    EXPECT_EQ(file->extension_count(), 0);
    EXPECT_EQ(file->options().ByteSizeLong(), 0u);
}

TEST(SchemaDescriptor, MessagesInDeclarationOrder) {
    // Both lengths are asserted first, as the loop indexes the file and the list alike and an
    // ASSERT leaves the test before an index can run past either. A message inserted in the middle
    // shifts the later ones, so the first index printed shows where the order changed.
    ASSERT_EQ(schema()->message_type_count(), 181);
    ASSERT_EQ(kDeclarationOrder.size(), 181u);
    for (int i = 0; i < 181; ++i) EXPECT_EQ(schema()->message_type(i)->name(), kDeclarationOrder[i]) << i;

    ASSERT_EQ(schema()->enum_type_count(), 4);
    EXPECT_EQ(schema()->enum_type(0)->name(), "EnumBooleanExpression");
    EXPECT_EQ(schema()->enum_type(1)->name(), "EnumComparison");
    EXPECT_EQ(schema()->enum_type(2)->name(), "EnumSpatialOperator");
    EXPECT_EQ(schema()->enum_type(3)->name(), "EnumConnectStringType");
}

TEST(SchemaDescriptor, EveryMessageHasItsGeneratedClass) {
    auto* factory = pb::MessageFactory::generated_factory();
    for (auto* d : messages()) {
        SCOPED_TRACE(d->name());
        const pb::Message* prototype = factory->GetPrototype(d);
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetDescriptor(), d);
        std::unique_ptr<pb::Message> fresh(prototype->New());
        // proto3 does not write fields at their default, so a fresh message takes no bytes. It
        // follows that no bytes must also parse, which matters for records whose message has size
        // 0.
        EXPECT_EQ(fresh->ByteSizeLong(), 0u);
        EXPECT_TRUE(fresh->ParseFromString(""));
    }
    EXPECT_EQ(factory->GetPrototype(pz::AdmUserSet::descriptor()), &pz::AdmUserSet::default_instance());
    EXPECT_EQ(pz::ProtobufZirkMetadata::descriptor()->index(), 0);
    EXPECT_EQ(pz::AdmUserSet::descriptor()->index(), 180);
}

TEST(SchemaDescriptor, BasePartIsAlwaysField1Parent) {
    int withParent = 0;
    std::set<std::string> bases;
    std::set<std::string> roots;
    for (auto* d : messages()) {
        SCOPED_TRACE(d->name());
        for (int i = 0; i < d->field_count(); ++i) {
            const Field* f = d->field(i);
            // A map field also has the message type, that of its repeated entry, so it is taken
            // out before the name is checked. With that, one message can hold another only as its
            // parent.
            if (f->type() == Field::TYPE_MESSAGE && !f->is_map()) {
                EXPECT_EQ(f->name(), "parent");
            }
        }
        if (const Field* parent = d->FindFieldByName("parent")) {
            EXPECT_EQ(parent->number(), 1);
            EXPECT_EQ(parent->type(), Field::TYPE_MESSAGE);
            EXPECT_FALSE(parent->is_repeated());
            ++withParent;
            bases.insert(parent->message_type()->name());
        } else {
            roots.insert(d->name());
        }
    }
    // Each message is counted here or listed as a root: 156 + 25 = 181. A new message must
    // therefore change one of the two. The 39 bases are distinct types, as several messages can
    // share one parent.
    EXPECT_EQ(withParent, 156);
    EXPECT_EQ(bases.size(), 39u);
    const std::set<std::string> expectedRoots = {
        "ProtobufZirkMetadata", "PersistentObject", "Shape", "KP", "Attribute",
        "ConstraintOperator", "ConstraintComparison", "Conflict", "ConflictSet",
        "NotificationEvent", "NotificationID", "Predicate", "Query", "Request", "Result",
        "UserReferenceSystem", "Action", "ActionSequence", "ModifyAction", "SelectionSet",
        "ArchiveBase", "Variant", "pbArchiveMetadata", "AdmUser", "AdmUserSet"};
    EXPECT_EQ(roots, expectedRoots);
}

TEST(SchemaDescriptor, ParentChainsEndAtTheirRoots) {
    std::set<std::string> deepest;
    std::set<int> persistent, archive;
    for (auto* d : messages()) {
        SCOPED_TRACE(d->name());
        const int links = chainLength(d);
        ASSERT_GE(links, 0) << "parent cycle";
        EXPECT_LE(links, 5);
        if (links == 5) deepest.insert(d->name());
        // rootOf gives a root itself, so PersistentObject at index 1 has to be excluded by hand to
        // leave just its descendants.
        if (d != pz::PersistentObject::descriptor() && rootOf(d) == pz::PersistentObject::descriptor())
            persistent.insert(d->index());
        if (d != pz::ArchiveBase::descriptor() && rootOf(d) == pz::ArchiveBase::descriptor())
            archive.insert(d->index());
    }
    EXPECT_EQ(deepest, (std::set<std::string>{"SinglePoint", "MultiPoint", "CurveSegment", "Path"}));

    // Type registries, geodata and attribute types carry their id in
    // PersistentObject; the archive family in ArchivePersistent.
    std::set<int> expected = indexRange(2, 37);
    // Index 38 is Shape, a root without fields, and so is skipped between CurveDirection at 37 and
    // ComplexSurface at 39. The range 70 to 88 added next runs from AttributeType to
    // ListAttributeType.
    expected.insert(39);
    for (int i : indexRange(70, 88)) expected.insert(i);
    EXPECT_EQ(persistent, expected);
    std::set<int> expectedArchive = indexRange(155, 176);
    // The range 155 to 176 runs from AccessCode to TypeCatalog and has ArchiveBase, the root of
    // the others, inside it at 159.
    expectedArchive.erase(pz::ArchiveBase::descriptor()->index());
    EXPECT_EQ(archive, expectedArchive);
}

TEST(SchemaDescriptor, FieldNumbersAscendWithOnlyTheKnownGaps) {
    const std::map<std::string, std::set<int>> expectedGaps = {
        {"PersistentObject", {1}}, {"Feature", {2}}, {"AdmUser", {7}}};
    std::set<std::string> fieldless;
    for (auto* d : messages()) {
        SCOPED_TRACE(d->name());
        // As no number is reserved in the schema, protoc itself would accept a new field in a gap.
        // The table of gaps above is what makes such a change show.
        EXPECT_EQ(d->reserved_range_count(), 0);
        EXPECT_EQ(d->reserved_name_count(), 0);
        EXPECT_EQ(d->extension_range_count(), 0);
        if (d->field_count() == 0) {
            fieldless.insert(d->name());
            continue;
        }
        std::set<int> gaps;
        int previous = 0;
        for (int i = 0; i < d->field_count(); ++i) {
            const int number = d->field(i)->number();
            // The gap count below relies on rising numbers: with previous 0 and a first field
            // numbered 2, as in PersistentObject, the loop notes 1. A number dropped after the
            // last field leaves no trace here.
            ASSERT_GT(number, previous) << "declared out of order";
            for (int n = previous + 1; n < number; ++n) gaps.insert(n);
            previous = number;
        }
        auto it = expectedGaps.find(d->name());
        EXPECT_EQ(gaps, it == expectedGaps.end() ? std::set<int>{} : it->second);
    }
    EXPECT_EQ(fieldless, (std::set<std::string>{"Shape", "ConstraintOperator", "NotificationEvent",
                                                "Predicate", "Request", "ModifyAction", "SelectionSet"}));
}

TEST(SchemaDescriptor, RepeatedNumbersArePackedAndNothingElseHasOptions) {
    int packedInt64 = 0, packedUint32 = 0;
    std::set<std::string> otherRepeated;
    for (const Field* f : allFields()) {
        SCOPED_TRACE(f->full_name());
        // Without the optional keyword a proto3 scalar has no presence, so a reader cannot tell a
        // zero that was set from a field that was left out.
        EXPECT_FALSE(f->has_optional_keyword());
        // A copy, so that packed can be cleared after it is checked and whatever remains, which
        // should be nothing, measured by one size test at the end.
        pb::FieldOptions options = f->options();
        if (f->is_repeated() && f->cpp_type() != Field::CPPTYPE_STRING &&
            f->cpp_type() != Field::CPPTYPE_MESSAGE) {
            EXPECT_TRUE(f->is_packed());
            // is_packed() is already true in proto3 by default, so the explicit option is asked
            // for separately.
            EXPECT_TRUE(options.has_packed() && options.packed()) << "packing must be declared";
            if (f->type() == Field::TYPE_INT64) ++packedInt64;
            else if (f->type() == Field::TYPE_UINT32) ++packedUint32;
            else ADD_FAILURE() << "unexpected repeated type";
            options.clear_packed();
        } else if (f->is_repeated()) {
            otherRepeated.insert(f->full_name());
        }
        EXPECT_EQ(options.ByteSizeLong(), 0u);
    }
    EXPECT_EQ(packedInt64, 22);
    EXPECT_EQ(packedUint32, 1);
    EXPECT_EQ(otherRepeated, (std::set<std::string>{"protozirk.QueryUUIDs.uuid",
                                                    "protozirk.pbArchiveMetadata.metadata_map"}));
}

TEST(SchemaDescriptor, SingularFieldTypesAcrossTheFile) {
    std::map<Field::Type, int> count;
    for (const Field* f : allFields()) {
        // allFields includes the map entry's key and value, which are singular, while the map
        // field itself is repeated and not counted here.
        if (!f->is_repeated()) ++count[f->type()];
    }
    EXPECT_EQ(count[Field::TYPE_INT64], 30);
    EXPECT_EQ(count[Field::TYPE_INT32], 57);
    EXPECT_EQ(count[Field::TYPE_BOOL], 68);
    EXPECT_EQ(count[Field::TYPE_BYTES], 53);
    EXPECT_EQ(count[Field::TYPE_DOUBLE], 8);
    EXPECT_EQ(count[Field::TYPE_UINT32], 1);
    EXPECT_EQ(count[Field::TYPE_ENUM], 4);
    EXPECT_EQ(count[Field::TYPE_STRING], 2);    // Variant.variant_string and the map key
    EXPECT_EQ(count[Field::TYPE_MESSAGE], 157);  // the parents and the map value
    // The lookups above add a zero entry for a missing type, which leaves the sum alone. The
    // listed counts make 380; one float field, say, would lift the total to 381 although the lines
    // above still hold.
    int total = 0;
    for (auto& [type, n] : count) total += n;
    EXPECT_EQ(total, 30 + 57 + 68 + 53 + 8 + 1 + 4 + 2 + 157) << "a field of another type";
}

TEST(SchemaDescriptor, OneMapAndOneOneof) {
    for (auto* d : messages()) {
        SCOPED_TRACE(d->name());
        EXPECT_EQ(d->enum_type_count(), 0);
        EXPECT_EQ(d->options().ByteSizeLong(), 0u);
        if (d != pz::pbArchiveMetadata::descriptor()) {
            EXPECT_EQ(d->nested_type_count(), 0);
        }
        // An optional keyword in proto3 makes a hidden oneof, which this count includes, so the
        // check covers that as well.
        if (d != pz::Variant::descriptor()) {
            EXPECT_EQ(d->oneof_decl_count(), 0);
        }
    }

    // protoc makes the entry's name from the field: metadata_map becomes MetadataMapEntry.
    // Renaming the field would therefore fail here.
    const auto* entry = pz::pbArchiveMetadata::descriptor()->FindNestedTypeByName("MetadataMapEntry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(pz::pbArchiveMetadata::descriptor()->nested_type_count(), 1);
    EXPECT_TRUE(entry->options().map_entry());
    EXPECT_EQ(entry->map_key()->type(), Field::TYPE_STRING);
    EXPECT_EQ(entry->map_value()->message_type(), pz::Variant::descriptor());

    const auto* variant = pz::Variant::descriptor();
    ASSERT_EQ(variant->oneof_decl_count(), 1);
    const auto* data = variant->oneof_decl(0);
    EXPECT_EQ(data->name(), "data");
    ASSERT_EQ(data->field_count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data->field(i)->number(), i + 1);
}

TEST(SchemaDescriptor, EnumsStartAtZero) {
    for (int i = 0; i < schema()->enum_type_count(); ++i) {
        const auto* e = schema()->enum_type(i);
        SCOPED_TRACE(e->name());
        // proto3 demands 0 for the first value, which is also what a reader sees when an enum
        // field is absent.
        EXPECT_EQ(e->value(0)->number(), 0);
        EXPECT_EQ(e->options().ByteSizeLong(), 0u);
    }
    EXPECT_EQ(pz::EnumBooleanExpression_descriptor()->value_count(), 3);
    EXPECT_EQ(pz::EnumComparison_descriptor()->value_count(), 9);
    EXPECT_EQ(pz::EnumSpatialOperator_descriptor()->value_count(), 7);

    // 0 to 17 and 9999; the server spells one name COMMOM.
    const auto* connect = pz::EnumConnectStringType_descriptor();
    ASSERT_EQ(connect->value_count(), 19);
    // For these values position and number agree. The last one breaks the rule, at position 18
    // with number 9999, and IsValid is asked about numbers, so 18 is refused although a value
    // stands at that position.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(connect->value(i)->number(), i);
    EXPECT_EQ(connect->value(17)->name(), "_CONNECTSTRING_DORVANE_COMMOM_PATH");
    EXPECT_EQ(connect->value(18)->name(), "_CONNECTSTRING_UNDEFINED");
    EXPECT_EQ(connect->value(18)->number(), 9999);
    EXPECT_FALSE(pz::EnumConnectStringType_IsValid(18));
}

} // namespace
