// The debug dump: nodes built from the protobuf text form of a serialized message, and
// their XML-like, JSON and plain-text renderings.
#include <gtest/gtest.h>

#include <ProtozirkDefinition.pb.h>

#include "DumpObject.h"
#include "ProtobufZirkException.h"

namespace pz = protozirk;

namespace {

DumpObject dumpOf(const google::protobuf::Message& message, int code)
{
    const std::string bytes = message.SerializeAsString();
    return get_dump_object(bytes.data(), static_cast<int>(bytes.size()), code);
}

DumpObject valueNode()
{
    DumpObject node;
    node.attributes.emplace_back("value", "42");
    return node;
}

} // namespace

TEST(DumpRendering, EmptyNode)
{
    const DumpObject empty;
    EXPECT_EQ(format_dump_object_xml(empty, 0), "<object type=\"\">\n</object>\n");
    EXPECT_EQ(format_dump_object_json(empty, 0), "{\n  \"type\": \"\"\n}");
    EXPECT_EQ(format_dump_object_text(empty, 0), "==========\n\n");
    EXPECT_EQ(format_dump_object(empty, static_cast<Formatting>(7), 0), "");
}

TEST(DumpRendering, NodeWithOneAttribute)
{
    const DumpObject node = valueNode();
    EXPECT_EQ(format_dump_object_json(node, 0),
              "{\n  \"type\": \"\",\n  \"attributes\":\n  [\n    {\n      \"name\": \"value\",\n"
              "      \"value\":42\n    }\n  ]\n}");
    EXPECT_EQ(format_dump_object_xml(node, 0),
              "<object type=\"\">\n  <attributes>\n    <attribute name=\"value\">42</attribute>\n"
              "  </attributes>\n</object>\n");
    EXPECT_EQ(format_dump_object_text(node, 0), "==========\nvalue           42\n\n\n");
    EXPECT_EQ(format_dump_object(node, formatText, 0), format_dump_object_text(node, 0));
}

TEST(DumpRendering, ChildrenAndIndentation)
{
    DumpObject parent;
    parent.type = "P";
    parent.objects.push_back(valueNode());
    parent.objects.push_back(DumpObject{});
    EXPECT_EQ(format_dump_object_json(parent, 0),
              "{\n  \"type\": \"P\",\n  \"objects\":\n  [\n    {\n      \"type\": \"\",\n"
              "      \"attributes\":\n      [\n        {\n          \"name\": \"value\",\n"
              "          \"value\":42\n        }\n      ]\n    },\n    {\n      \"type\": \"\"\n"
              "    }\n  ]\n}");
    EXPECT_EQ(format_dump_object_xml(parent, 0),
              "<object type=\"P\">\n  <objects>\n    <object type=\"\">\n      <attributes>\n"
              "        <attribute name=\"value\">42</attribute>\n      </attributes>\n"
              "    </object>\n    <object type=\"\">\n    </object>\n  </objects>\n</object>\n");
    // Below zero an indentation gives no blanks; the deeper levels count from it.
    EXPECT_EQ(format_dump_object_xml(parent, -3).substr(0, 32), "<object type=\"P\">\n<objects>\n <ob");
    DumpObject names;
    names.attributes.emplace_back("exactlyfifteen_", "1");
    names.attributes.emplace_back("twentycharacterslong", "2");
    EXPECT_EQ(format_dump_object_text(names, 2),
              "  ==========\n  exactlyfifteen_ 1\n  twentycharacterslong 2\n\n\n");
}

TEST(DumpFromText, LinesBecomeAttributes)
{
    const DumpObject node =
        dump_object_from_text("parent {\n  name: \"level\"\n  type: 7\n}\nvalue: 42\nt: \"12:30:00\"\n");
    ASSERT_EQ(node.attributes.size(), 4u);
    EXPECT_EQ(node.attributes[0], (std::pair<std::string, std::string>("name", "\"level\"")));
    EXPECT_EQ(node.attributes[1], (std::pair<std::string, std::string>("type", "7")));
    EXPECT_EQ(node.attributes[2], (std::pair<std::string, std::string>("value", "42")));
    EXPECT_EQ(node.attributes[3].second, "\"12:30:00\"");
    EXPECT_TRUE(dump_object_from_text("").attributes.empty());
}

TEST(DumpMessages, BasePartsComeFirst)
{
    pz::IntegerAttribute attribute;
    attribute.mutable_parent()->set_name("level");
    attribute.mutable_parent()->set_type(7);
    attribute.set_value(42);
    const DumpObject node = dumpOf(attribute, 47);
    ASSERT_EQ(node.attributes.size(), 3u);
    EXPECT_EQ(node.attributes[0].first, "name");
    EXPECT_EQ(node.attributes[0].second, "\"level\"");
    EXPECT_EQ(node.attributes[2].first, "value");

    pz::Feature feature;
    feature.mutable_parent()->mutable_parent()->mutable_parent()->set_persistentid(5);
    feature.add_aggregation(1);
    feature.add_aggregation(2);
    feature.set_pid(5);
    const DumpObject featureNode = dumpOf(feature, 9);
    ASSERT_EQ(featureNode.attributes.size(), 4u);
    EXPECT_EQ(featureNode.attributes[0].first, "persistentID");
    EXPECT_EQ(featureNode.attributes[1].first, "aggregation");
    EXPECT_EQ(featureNode.attributes[2].first, "aggregation");
    EXPECT_EQ(featureNode.attributes[3].first, "pid");
}

TEST(DumpMessages, MetadataAndCodesWithoutMessage)
{
    pz::ProtobufZirkMetadata metadata;
    metadata.set_version_major(5);
    const DumpObject node = dumpOf(metadata, -3);
    ASSERT_EQ(node.attributes.size(), 1u);
    EXPECT_EQ(node.attributes[0], (std::pair<std::string, std::string>("version_major", "5")));

    for (int code : {15, 54, 55, 81, 157, 161, 163, 164, 165, 0, -1, 167}) {
        const DumpObject none = get_dump_object("\x08\x01", 2, code);
        EXPECT_TRUE(none.attributes.empty()) << code;
        EXPECT_EQ(format_dump_object_json(none, 0), "{\n  \"type\": \"\"\n}");
    }
    EXPECT_TRUE(get_dump_object(nullptr, 0, 9).attributes.empty()); // a message of length 0

    pz::Action action;
    action.set_historic(true);
    EXPECT_EQ(dumpOf(action, 113).attributes.at(0).first, "historic");
    pz::SpatialReferenceSystem srs;
    srs.mutable_parent()->set_persistentid(3);
    EXPECT_EQ(dumpOf(srs, 60).attributes.at(0).first, "persistentID");
}

TEST(DumpMessages, ConnectStringPasswordsAreMasked)
{
    pz::ConnectString connect;
    connect.set_value("hemmelig");
    connect.set_type(pz::_CONNECTSTRING_PASSWORD);
    DumpObject node = dumpOf(connect, 145);
    std::string rendered = format_dump_object_json(node, 0);
    EXPECT_EQ(rendered.find("hemmelig"), std::string::npos);
    EXPECT_NE(rendered.find("\"value\":********"), std::string::npos);

    connect.set_type(pz::_CONNECTSTRING_SYSTEM_PASSWORD);
    EXPECT_EQ(format_dump_object_text(dumpOf(connect, 145), 0).find("hemmelig"), std::string::npos);

    connect.set_type(pz::_CONNECTSTRING_SERVER);
    node = dumpOf(connect, 145);
    EXPECT_NE(format_dump_object_json(node, 0).find("\"value\":\"hemmelig\""), std::string::npos);

    pz::Comparison comparison;
    comparison.set_value(pz::GT);
    EXPECT_NE(format_dump_object_json(dumpOf(comparison, 86), 0).find("\"value\":GT"),
              std::string::npos);
}

// --- the exported entry points -------------------------------------------------------------

TEST(DumpEntryPoints, MessageAsJson)
{
    pz::KP kp;
    kp.set_code(7);
    const std::string bytes = kp.SerializeAsString();
    EXPECT_EQ(get_message_as_string(61, bytes, static_cast<int>(bytes.size())),
              format_dump_object_json(dumpOf(kp, 61), 0));
    // Only the first `size` bytes count; a code without a message gives an empty node.
    EXPECT_EQ(get_message_as_string(61, bytes + "\x08\x09", static_cast<int>(bytes.size())),
              get_message_as_string(61, bytes, static_cast<int>(bytes.size())));
    EXPECT_EQ(get_message_as_string(15, bytes, static_cast<int>(bytes.size())),
              format_dump_object_json(DumpObject{}, 0));
    EXPECT_EQ(get_message_as_string(61, bytes, 1000), get_message_as_string(61, bytes, 2));
}

TEST(DumpEntryPoints, RecordsOfARange)
{
    std::string none;
    EXPECT_EQ(write_to_file(none.data(), none.data(), formatJson), "");
    char byte = 1;
    EXPECT_EQ(write_to_file(&byte + 1, &byte, formatXml), "");

    // A record of a position with a node-point code inside it, and an empty record.
    pz::KP kp;
    kp.set_code(3);
    pz::Position2DWAttributes position;
    position.set_kp(true);
    const std::string kpBytes = kp.SerializeAsString();
    const std::string positionBytes = position.SerializeAsString();
    auto head = [](int code, const std::string& message) {
        std::string text(1, '\x01');
        const auto size = static_cast<std::uint32_t>(message.size());
        for (int i = 0; i < 4; ++i)
            text += static_cast<char>(size >> (8 * i));
        text += static_cast<char>(code);
        text += '\0';
        return text + message;
    };
    std::string stream = head(25, positionBytes) + head(61, kpBytes) + "\x02\x03\x02";
    DumpObject expected = dumpOf(position, 25);
    expected.objects.push_back(dumpOf(kp, 61));
    for (Formatting format : {formatXml, formatJson, formatText})
        EXPECT_EQ(write_to_file(stream.data(), stream.data() + stream.size(), format),
                  format_dump_object(expected, format, 0));

    // A range that is not complete records is refused.
    std::string cut = stream.substr(0, stream.size() - 1);
    EXPECT_THROW(write_to_file(cut.data(), cut.data() + cut.size(), formatJson), ProtobufZirkException);
    std::string stray = "\x02";
    EXPECT_THROW(write_to_file(stray.data(), stray.data() + 1, formatJson), ProtobufZirkException);
}
