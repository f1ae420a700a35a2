// Wire encodings of the object-stream messages, byte for byte, as the model
// server expects them; every case is also decoded by protoc from the schema
// source, which does not go through the generated classes.
#include <ProtozirkDefinition.pb.h>

#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "StreamTestSupport.h"

extern char** environ;

namespace {

namespace pb = google::protobuf;
namespace pz = protozirk;
namespace fs = std::filesystem;
using streamtest::hex;
using streamtest::toHex;

const std::string ff9 = "FF FF FF FF FF FF FF FF FF";  // body of a negative varint

struct Golden {
    std::string what;
    std::function<std::unique_ptr<pb::Message>()> build;
    std::string wire;
};

template <class M, class Fill>
Golden golden(std::string what, Fill fill, std::string wire) {
    return {std::move(what),
            [fill] {
                auto m = std::make_unique<M>();
                fill(*m);
                return std::unique_ptr<pb::Message>(std::move(m));
            },
            std::move(wire)};
}

const std::vector<Golden>& goldens() {
    static const std::vector<Golden> table = {
        // Stream header, persistent root, archive metadata.
        golden<pz::ProtobufZirkMetadata>("stream header, version 5",
            [](auto& m) { m.set_version_major(5); }, hex("08 05")),
        golden<pz::ProtobufZirkMetadata>("stream header, version 3",
            [](auto& m) { m.set_version_major(3); m.set_version_minor(99); }, hex("08 03 10 63")),
        golden<pz::PersistentObject>("persistent object, nothing set", [](auto&) {}, ""),
        golden<pz::PersistentObject>("persistent object, id 1",
            [](auto& m) { m.set_persistentid(1); }, hex("10 01")),
        golden<pz::PersistentObject>("persistent object with UUID text",
            [](auto& m) { m.set_persistentid(1); m.set_uuid("5f0e6a3c-1b2d-4e5f-8a9b-0c1d2e3f4a5b"); },
            hex("10 01 1A 24") + "5f0e6a3c-1b2d-4e5f-8a9b-0c1d2e3f4a5b"),
        golden<pz::Variant>("variant int 0 is still written",
            [](auto& m) { m.set_variant_int(0); }, hex("08 00")),
        golden<pz::Variant>("variant bool false is still written",
            [](auto& m) { m.set_variant_bool(false); }, hex("18 00")),
        golden<pz::Variant>("variant double 0.0 is still written",
            [](auto& m) { m.set_variant_double(0.0); }, hex("21 00 00 00 00 00 00 00 00")),
        golden<pz::Variant>("variant int -1 takes ten bytes",
            [](auto& m) { m.set_variant_int(-1); }, hex("08" + ff9 + "01")),
        golden<pz::Variant>("variant bytes need not be UTF-8",
            [](auto& m) { m.set_variant_bytes("\xFF"); }, hex("12 01 FF")),
        golden<pz::pbArchiveMetadata>("archive metadata, empty", [](auto&) {}, ""),
        golden<pz::pbArchiveMetadata>("archive metadata with private archive",
            [](auto& m) { m.set_hasprivatearchive(true); }, hex("08 01")),
        golden<pz::pbArchiveMetadata>("archive metadata, portionSize 500",
            [](auto& m) { (*m.mutable_metadata_map())["portionSize"].set_variant_int(500); },
            hex("12 12 0A 0B") + "portionSize" + hex("12 03 08 F4 03")),
        golden<pz::OR>("operator without parent", [](auto&) {}, ""),

        // Type registries and types.
        golden<pz::FeatureTypeRegistry>("feature types 1 and 300, packed",
            [](auto& m) { m.add_featuretypes(1); m.add_featuretypes(300); }, hex("12 03 01 AC 02")),
        golden<pz::ComposedTypeRegistry>("composed registry ZOZO 4.5 with attribute types",
            [](auto& m) {
                auto* r = m.mutable_parent();
                r->set_name("ZOZO");
                r->set_major(4);
                r->set_minor(5);
                m.set_hasattributetyperegistry(true);
            },
            hex("0A 0A 12 04 5A 4F 5A 4F 18 04 20 05 30 01")),
        golden<pz::ComposedTypeRegistry>("composed registry with feature types only",
            [](auto& m) { m.set_hasfeaturetyperegistry(true); }, hex("20 01")),
        golden<pz::SingleFeatureTypeGroup>("single group",
            [](auto& m) { m.set_featuretype(5); }, hex("10 05")),
        golden<pz::RoleType>("role type multiplicityMax -1",
            [](auto& m) { m.set_multiplicitymax(-1); }, hex("20" + ff9 + "01")),
        golden<pz::FeatureType>("feature type build -1",
            [](auto& m) { m.set_build(-1); }, hex("10" + ff9 + "01")),

        // Geodata, geometry and shapes.
        golden<pz::Feature>("feature with id chain and geometries",
            [](auto& m) {
                m.mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(7);
                m.add_spatial(8);
                m.add_spatial(9);
                m.set_pid(7);
            },
            hex("0A 06 0A 04 0A 02 10 07 22 02 08 09 28 07")),
        golden<pz::SinglePoint>("single point, five links to the id",
            [](auto& m) {
                m.mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent()
                    ->mutable_parent()->set_persistentid(1);
                m.set_position(true);
            },
            hex("0A 0A 0A 08 0A 06 0A 04 0A 02 10 01 10 01")),
        golden<pz::CurveDirection>("curve direction",
            [](auto& m) { m.set_signed_(true); m.set_curve(3); }, hex("10 01 18 03")),
        golden<pz::Rectangle>("rectangle without corners",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::Circle>("circle of radius 0",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::Position2D>("2-D position at the origin",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::Position3D>("3-D position",
            [](auto& m) {
                m.mutable_parent()->set_x(1.5);
                m.mutable_parent()->set_y(-2.0);
                m.set_z(0.25);
            },
            hex("0A 12 11 00 00 00 00 00 00 F8 3F 19 00 00 00 00 00 00 00 C0"
                " 11 00 00 00 00 00 00 D0 3F")),
        golden<pz::Position2DWAttributes>("2-D position with node-point code only",
            [](auto& m) { m.mutable_parent()->mutable_parent(); m.set_kp(true); },
            hex("0A 02 0A 00 18 01")),

        // Attribute values.
        golden<pz::StringAttribute>("attribute with empty name and no type",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::StringAttribute>("8-bit text passes unchanged",
            [](auto& m) {
                m.mutable_parent()->set_name("NAVN");
                m.mutable_parent()->set_type(12);
                m.set_value("\xC5l");
            },
            hex("0A 08 0A 04 4E 41 56 4E 10 0C 12 02 C5 6C")),
        golden<pz::CharAttribute>("char attribute byte E5, sign-extended",
            [](auto& m) { m.mutable_parent(); m.set_value(static_cast<int8_t>(0xE5)); },
            hex("0A 00 10 E5 FF FF FF FF FF FF FF FF 01")),
        golden<pz::DateTimeAttribute>("date-time without time of day",
            [](auto& m) { m.mutable_parent(); m.set_value(20240131999999); },
            hex("0A 00 10 FF 91 83 AF 88 CD 04")),
        golden<pz::BlobAttribute>("empty blob",
            [](auto& m) { m.mutable_parent(); m.set_value(""); }, hex("0A 00")),

        // Attribute types and constraints.
        golden<pz::AttributeType>("read-only attribute type, unbounded",
            [](auto& m) { m.set_readonly(true); m.set_multiplicitymax(-1); },
            hex("10 01 28" + ff9 + "01")),
        golden<pz::EnumAttributeType>("read-only enum attribute type",
            [](auto& m) { m.mutable_parent()->mutable_parent()->set_readonly(true); },
            hex("0A 04 0A 02 10 01")),
        golden<pz::CodeType>("code A = 1 without definition",
            [](auto& m) { m.set_name("A"); m.set_value("1"); }, hex("12 01 41 22 01 31")),
        golden<pz::StructAttributeType>("struct members 7 and 8",
            [](auto& m) { m.add_attributetype(7); m.add_attributetype(8); }, hex("12 02 07 08")),
        golden<pz::ConstraintComparison>("comparison ignoring case",
            [](auto& m) { m.set_ignorecase(true); }, hex("08 01")),
        golden<pz::AND>("operator with empty base part",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::Equal>("equal ignoring case",
            [](auto& m) { m.mutable_parent()->set_ignorecase(true); }, hex("0A 02 08 01")),
        golden<pz::LessThan>("less-than minding case",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),

        // Queries, requests, results.
        golden<pz::FeatureUpdateEvent>("feature update event",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::Relationship>("relationship with its whole chain",
            [](auto& m) { m.mutable_parent()->mutable_parent()->mutable_parent()->mutable_parent(); },
            hex("0A 06 0A 04 0A 02 0A 00")),
        golden<pz::Query>("query extent -9003",
            [](auto& m) { m.add_extents(static_cast<uint32_t>(-9003)); },
            hex("0A 05 D5 B9 FF FF 0F")),
        golden<pz::GeodataRequest>("geodata request without query",
            [](auto& m) { m.mutable_parent(); }, hex("0A 00")),
        golden<pz::QueryUUIDs>("UUID list keeps an empty element",
            [](auto& m) { m.add_uuid(""); m.add_uuid("ab"); }, hex("12 00 12 02 61 62")),
        golden<pz::Conflict>("conflict about an object without UUID",
            [](auto& m) { m.set_level(1); m.set_uuid(std::string(16, '\0')); },
            hex("10 01 32 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")),
        golden<pz::BooleanExpression>("OR with its first operand",
            [](auto& m) { m.set_value(pz::_OR); m.set_first(true); }, hex("10 01 18 01")),

        // Actions.
        golden<pz::Erase>("erase with empty action chain",
            [](auto& m) { m.mutable_parent()->mutable_parent(); }, hex("0A 02 0A 00")),
        golden<pz::FeatureSet>("feature set",
            [](auto& m) { m.mutable_parent(); m.add_features(5); }, hex("0A 00 12 01 05")),
        golden<pz::Modify>("modify with a selection set only",
            [](auto& m) { m.mutable_parent()->mutable_parent(); m.set_selectionset(true); },
            hex("0A 02 0A 00 18 01")),
        golden<pz::ExecuteAction>("commit",
            [](auto& m) {
                m.mutable_parent()->set_historic(true);
                m.mutable_parent()->set_geodataset(42);
                m.set_command("Commit");
            },
            hex("0A 04 08 01 10 2A 12 06 43 6F 6D 6D 69 74")),
        golden<pz::ServerState>("server state time 2^32-1",
            [](auto& m) { m.set_time(0xFFFFFFFFu); }, hex("18 FF FF FF FF 0F")),

        // Archives, servers, users.
        golden<pz::ArchiveBase>("archive base, flags false", [](auto&) {}, ""),
        golden<pz::ArchivePersistent>("id of an object made on the client",
            [](auto& m) { m.set_persistentid(-1); }, hex("10" + ff9 + "01")),
        golden<pz::PrivateArchive>("resolution 0.0 is not written",
            [](auto& m) { m.set_resolution(0.0); }, ""),
        // The generated class writes -0.0, which is not its default value; the message
        // writer therefore hands it 0.0 for either zero, and no model archive puts a
        // zero resolution on the wire (MessageWriterTest).
        golden<pz::PrivateArchive>("resolution -0.0 set on the message is written",
            [](auto& m) { m.set_resolution(-0.0); }, hex("29 00 00 00 00 00 00 00 80")),
        golden<pz::PrivateArchive>("resolution NaN is written",
            [](auto& m) { m.set_resolution(std::numeric_limits<double>::quiet_NaN()); },
            hex("29 00 00 00 00 00 00 F8 7F")),
        golden<pz::Server>("server with every field set, one-byte tags",
            [](auto& m) {
                m.mutable_parent()->set_changed(true);
                m.set_uuid("u");
                m.set_automaticstart(true);
                m.set_activate(true);
                m.set_history(true);
                m.set_type("T");
                m.set_role("R");
                m.set_logicalname("L");
                m.set_accessmode("A");
                m.set_interpretername("I");
                m.set_monitormessagelevels(3);
                m.set_servermessagelanguage("N");
                m.set_logfilemessagelevels(4);
                m.set_physicalarchive(true);
                m.set_numdcfconnections(2);
            },
            hex("0A 02 08 01 12 01 75 18 01 20 01 28 01 32 01 54 3A 01 52 42 01 4C"
                " 4A 01 41 52 01 49 58 03 62 01 4E 68 04 70 01 78 02")),
        golden<pz::ConnectString>("connect string of type server",
            [](auto& m) { m.set_value("h"); m.set_type(pz::_CONNECTSTRING_SERVER); }, hex("12 01 68")),
        golden<pz::ConnectString>("connect string of undefined type",
            [](auto& m) { m.set_type(pz::_CONNECTSTRING_UNDEFINED); }, hex("18 8F 4E")),
        golden<pz::DcfConnection>("negative port",
            [](auto& m) { m.set_port(-1); }, hex("18" + ff9 + "01")),
        golden<pz::AdmUser>("user id -1",
            [](auto& m) { m.set_lid(-1); }, hex("08" + ff9 + "01")),
        golden<pz::AdmUser>("user e-mail is field 8",
            [](auto& m) { m.set_email("e"); }, hex("42 01 65")),
    };
    return table;
}

// Input that is not in canonical form but must read as the canonical message.
struct OtherForm {
    std::string what;
    const pb::Descriptor* type;
    std::string input;
    std::string canonical;
};

const std::vector<OtherForm>& otherForms() {
    static const std::vector<OtherForm> table = {
        {"id list unpacked", pz::FeatureTypeRegistry::descriptor(),
         hex("10 01 10 AC 02"), hex("12 03 01 AC 02")},
        {"extents unpacked", pz::Query::descriptor(),
         hex("08 D5 B9 FF FF 0F"), hex("0A 05 D5 B9 FF FF 0F")},
        {"meta objects unpacked", pz::Query::descriptor(), hex("28 07 28 08"), hex("2A 02 07 08")},
        {"packed and unpacked mixed, in wire order", pz::QueryPersistentIDs::descriptor(),
         hex("10 05 12 01 06"), hex("12 02 05 06")},
        {"struct members unpacked", pz::StructAttributeType::descriptor(),
         hex("10 07 10 08"), hex("12 02 07 08")},
        {"undeclared field 1 kept after known fields", pz::PersistentObject::descriptor(),
         hex("08 05 10 01"), hex("10 01 08 05")},
        {"undeclared field 2 of a feature kept", pz::Feature::descriptor(),
         hex("10 07 28 07"), hex("28 07 10 07")},
        {"undeclared field 7 of a user kept after e-mail", pz::AdmUser::descriptor(),
         hex("38 01 42 01 65"), hex("42 01 65 38 01")},
        {"unlisted enum number kept", pz::ConnectString::descriptor(), hex("18 12"), hex("18 12")},
        {"last variant member wins", pz::Variant::descriptor(),
         hex("08 05 12 01 41"), hex("12 01 41")},
    };
    return table;
}

struct Malformed {
    std::string what;
    const pb::Descriptor* type;
    std::string input;
};

const std::vector<Malformed>& malformed() {
    static const std::vector<Malformed> table = {
        {"variant string not UTF-8", pz::Variant::descriptor(), hex("2A 01 FF")},
        {"metadata key not UTF-8", pz::pbArchiveMetadata::descriptor(), hex("12 05 0A 01 FF 12 00")},
        {"truncated embedded parent", pz::TypeRegistry::descriptor(), hex("0A 05 08")},
        {"varint of eleven bytes", pz::Feature::descriptor(),
         hex("28 FF FF FF FF FF FF FF FF FF FF 01")},
    };
    return table;
}

std::unique_ptr<pb::Message> newMessage(const pb::Descriptor* type) {
    return std::unique_ptr<pb::Message>(
        pb::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

std::string text(const pb::Message& m) {
    std::string out;
    pb::TextFormat::PrintToString(m, &out);
    return out;
}

bool sameMessage(const pb::Message& a, const pb::Message& b, std::string* report) {
    pb::util::DefaultFieldComparator comparator;
    comparator.set_treat_nan_as_equal(true);
    pb::util::MessageDifferencer differencer;
    differencer.set_field_comparator(&comparator);
    differencer.ReportDifferencesToString(report);
    return differencer.Compare(a, b);
}

// Collects protobuf's log lines while it lives, instead of printing them.
class LogCapture {
public:
    LogCapture() : previous_(pb::SetLogHandler(&LogCapture::handle)) { current_ = this; }
    ~LogCapture() {
        pb::SetLogHandler(previous_);
        current_ = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& lines() const { return lines_; }

private:
    static void handle(pb::LogLevel, const char*, int, const std::string& message) {
        if (current_) current_->lines_ += message + "\n";
    }
    static inline LogCapture* current_ = nullptr;
    pb::LogHandler* previous_;
    std::string lines_;
};

class WireGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zirkpb-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // protoc's own decoding of `bytes` as message `type`, or nothing when
    // protoc refuses the bytes.
    static std::optional<std::string> protocDecode(const std::string& type, const std::string& bytes) {
        const fs::path in = dir_ / "in.bin", out = dir_ / "out.txt", err = dir_ / "err.txt";
        std::ofstream(in, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        std::vector<std::string> args = {ZS_PROTOC, "--decode=" + type, "-I", ZS_SCHEMA_DIR,
                                         "ProtozirkDefinition.proto"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << ZS_PROTOC;
            return std::nullopt;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        std::ostringstream decoded;
        decoded << std::ifstream(out, std::ios::binary).rdbuf();
        return decoded.str();
    }

    static inline fs::path dir_;
};

TEST_F(WireGolden, EncodesToGoldenBytes) {
    for (const auto& g : goldens()) {
        SCOPED_TRACE(g.what);
        auto m = g.build();
        EXPECT_EQ(toHex(m->SerializeAsString()), toHex(g.wire));
        EXPECT_EQ(m->ByteSizeLong(), g.wire.size());
    }
}

TEST_F(WireGolden, DecodesBackToTheSameMessage) {
    for (const auto& g : goldens()) {
        SCOPED_TRACE(g.what);
        auto built = g.build();
        auto parsed = newMessage(built->GetDescriptor());
        ASSERT_TRUE(parsed->ParseFromString(g.wire));
        std::string report;
        EXPECT_TRUE(sameMessage(*built, *parsed, &report)) << report;
        EXPECT_EQ(toHex(parsed->SerializeAsString()), toHex(g.wire));
    }
}

TEST_F(WireGolden, ProtocReadsTheGoldenBytesAsBuilt) {
    for (const auto& g : goldens()) {
        SCOPED_TRACE(g.what);
        auto built = g.build();
        auto decoded = protocDecode(built->GetDescriptor()->full_name(), g.wire);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, text(*built));
    }
}

TEST_F(WireGolden, OtherFormsReadAsTheCanonicalMessage) {
    for (const auto& f : otherForms()) {
        SCOPED_TRACE(f.what);
        auto parsed = newMessage(f.type);
        ASSERT_TRUE(parsed->ParseFromString(f.input));
        EXPECT_EQ(toHex(parsed->SerializeAsString()), toHex(f.canonical));
        auto decoded = protocDecode(f.type->full_name(), f.input);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, text(*parsed));
        EXPECT_EQ(decoded, protocDecode(f.type->full_name(), f.canonical));
    }
}

TEST_F(WireGolden, MalformedInputIsRefused) {
    for (const auto& m : malformed()) {
        SCOPED_TRACE(m.what);
        LogCapture log;
        auto parsed = newMessage(m.type);
        EXPECT_FALSE(parsed->ParseFromString(m.input));
        EXPECT_FALSE(protocDecode(m.type->full_name(), m.input).has_value());
    }
}

TEST(WireBehaviour, SettingAVariantMemberDropsThePreviousOne) {
    pz::Variant v;
    v.set_variant_int(7);
    v.set_variant_bytes("x");
    EXPECT_EQ(v.data_case(), pz::Variant::kVariantBytes);
    EXPECT_EQ(v.data_case(), 2);
    EXPECT_EQ(v.variant_int(), 0);

    // Merging sets the source's member, as the metadata map is filled.
    pz::Variant target;
    target.set_variant_double(1.0);
    pz::Variant source;
    source.set_variant_bool(false);
    target.MergeFrom(source);
    EXPECT_EQ(target.data_case(), pz::Variant::kVariantBool);
    EXPECT_EQ(target.variant_double(), 0.0);
}

TEST(WireBehaviour, AbsentParentReadsAsDefaultBase) {
    pz::LessThan node;
    ASSERT_TRUE(node.ParseFromString(""));
    EXPECT_FALSE(node.has_parent());
    EXPECT_FALSE(node.parent().ignorecase());
    EXPECT_EQ(&node.parent(), &pz::ConstraintComparison::default_instance());
    node.mutable_parent();
    EXPECT_EQ(toHex(node.SerializeAsString()), "0A 00");
}

TEST(WireBehaviour, TextThatIsNotUtf8IsWrittenAsItStandsWithALoggedError) {
    {
        LogCapture log;
        pz::Variant v;
        v.set_variant_string("\xFF");
        EXPECT_EQ(toHex(v.SerializeAsString()), "2A 01 FF");
        EXPECT_NE(log.lines().find("protozirk.Variant.variant_string"), std::string::npos) << log.lines();
    }
    {
        LogCapture log;
        pz::pbArchiveMetadata meta;
        (*meta.mutable_metadata_map())["\xFF"];
        EXPECT_EQ(toHex(meta.SerializeAsString()), "12 05 0A 01 FF 12 00");
        EXPECT_NE(log.lines().find("protozirk.pbArchiveMetadata.MetadataMapEntry.key"), std::string::npos)
            << log.lines();
    }
}

} // namespace
