#pragma once
// The debug dump of serialized messages: a small tree node built from the protobuf text
// form of a message, and its renderings as XML-like text, JSON and plain text. Texts are
// copied as they stand: nothing is escaped, quoted or re-encoded.
#include <string>
#include <utility>
#include <vector>

#include "ZirkProtobuf_export.h"

struct ZIRKPROTOBUF_EXPORT DumpObject {
    std::string type;
    std::vector<std::pair<std::string, std::string>> attributes; // name, value
    std::vector<DumpObject> objects;
};

enum Formatting { formatXml = 0, formatJson = 1, formatText = 2 };

// One attribute per line of the text form, leading blanks removed, skipping the lines
// "}" and "parent {": the name before the first colon, the value behind it less one
// blank. The fields of the innermost base part come first.
ZIRKPROTOBUF_EXPORT DumpObject dump_object_from_text(const std::string& textForm);

// Renderings at an indentation in blanks (0 or below: none).
ZIRKPROTOBUF_EXPORT std::string format_dump_object_xml(const DumpObject& object, int indent);
ZIRKPROTOBUF_EXPORT std::string format_dump_object_json(const DumpObject& object, int indent);
ZIRKPROTOBUF_EXPORT std::string format_dump_object_text(const DumpObject& object, int indent);
// The rendering that the formatting selects; nothing for a value outside the three.
ZIRKPROTOBUF_EXPORT std::string format_dump_object(const DumpObject& object, Formatting formatting,
                                                   int indent);

// The node of one serialized message named by its wire type code (-3: the stream
// metadata message). A code without a message gives an empty node; bytes that do not
// parse give whatever the parser left.
ZIRKPROTOBUF_EXPORT DumpObject get_dump_object(const char* data, int length, int code);

// The JSON rendering of one serialized message named by its wire type code; only the
// first size bytes are used (as many as there are when size is larger).
ZIRKPROTOBUF_EXPORT std::string get_message_as_string(int typeCode, std::string bytes, int size);
// Every record of a range of the object stream, rendered as the formatting selects, one
// tree per top-level record: the records inside a record (feature blocks included) are
// its objects; empty records show nothing. An empty range gives an empty text; bytes
// that are not a sequence of complete records are refused with ProtobufZirkException.
ZIRKPROTOBUF_EXPORT std::string write_to_file(char* begin, char* end, Formatting format);
