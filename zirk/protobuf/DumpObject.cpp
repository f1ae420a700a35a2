#include "DumpObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ObjectStream.h"
#include "ProtobufDeserializer.h"
#include "ProtobufZirkException.h"

namespace {

std::string blanks(int n)
{
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

} // namespace

DumpObject dump_object_from_text(const std::string& textForm)
{
    DumpObject object;
    std::size_t start = 0;
    while (start < textForm.size()) {
        std::size_t end = textForm.find('\n', start);
        if (end == std::string::npos)
            end = textForm.size();
        std::string line = textForm.substr(start, end - start);
        start = end + 1;

        line.erase(0, line.find_first_not_of(' ') == std::string::npos
                          ? line.size()
                          : line.find_first_not_of(' '));
        if (line == "}" || line == "parent {")
            continue;
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        if (!value.empty())
            value.erase(0, 1);
        object.attributes.emplace_back(std::move(name), std::move(value));
    }
    return object;
}

std::string format_dump_object_xml(const DumpObject& object, int n)
{
    std::string out = blanks(n) + "<object type=\"" + object.type + "\">\n";
    if (!object.attributes.empty()) {
        out += blanks(n + 2) + "<attributes>\n";
        for (const auto& [name, value] : object.attributes)
            out += blanks(n + 4) + "<attribute name=\"" + name + "\">" + value + "</attribute>\n";
        out += blanks(n + 2) + "</attributes>\n";
    }
    if (!object.objects.empty()) {
        out += blanks(n + 2) + "<objects>\n";
        for (const DumpObject& child : object.objects)
            out += format_dump_object_xml(child, n + 4);
        out += blanks(n + 2) + "</objects>\n";
    }
    out += blanks(n) + "</object>\n";
    return out;
}

std::string format_dump_object_json(const DumpObject& object, int n)
{
    const bool hasAttributes = !object.attributes.empty();
    const bool hasObjects = !object.objects.empty();
    std::string out = blanks(n) + "{\n";
    out += blanks(n + 2) + "\"type\": \"" + object.type + "\"";
    if (hasAttributes || hasObjects)
        out += ",";
    out += "\n";
    if (hasAttributes) {
        out += blanks(n + 2) + "\"attributes\":\n";
        out += blanks(n + 2) + "[";
        bool first = true;
        for (const auto& [name, value] : object.attributes) {
            if (!first)
                out += ",";
            first = false;
            out += "\n" + blanks(n + 4) + "{\n";
            out += blanks(n + 6) + "\"name\": \"" + name + "\",\n";
            out += blanks(n + 6) + "\"value\":" + value + "\n";
            out += blanks(n + 4) + "}";
        }
        out += "\n" + blanks(n + 2) + "]";
        if (hasObjects)
            out += ",";
        out += "\n";
    }
    if (hasObjects) {
        out += blanks(n + 2) + "\"objects\":\n";
        out += blanks(n + 2) + "[";
        bool first = true;
        for (const DumpObject& child : object.objects) {
            if (!first)
                out += ",";
            first = false;
            out += "\n" + format_dump_object_json(child, n + 4);
        }
        out += "\n" + blanks(n + 2) + "]\n";
    }
    out += blanks(n) + "}";
    return out;
}

std::string format_dump_object_text(const DumpObject& object, int n)
{
    constexpr std::size_t nameWidth = 15;
    std::string out = blanks(n) + "=====" + object.type + "=====\n";
    if (!object.attributes.empty()) {
        for (const auto& [name, value] : object.attributes) {
            std::string padded = name;
            if (padded.size() < nameWidth)
                padded.resize(nameWidth, ' ');
            out += blanks(n) + padded + " " + value + "\n";
        }
        out += "\n";
    }
    if (!object.objects.empty()) {
        for (const DumpObject& child : object.objects)
            out += format_dump_object_text(child, n + 2);
        out += "\n";
    }
    out += "\n";
    return out;
}

std::string format_dump_object(const DumpObject& object, Formatting formatting, int indent)
{
    switch (formatting) {
    case formatXml:
        return format_dump_object_xml(object, indent);
    case formatJson:
        return format_dump_object_json(object, indent);
    case formatText:
        return format_dump_object_text(object, indent);
    }
    return std::string();
}

std::string get_message_as_string(int typeCode, std::string bytes, int size)
{
    const int length = std::clamp(size, 0, static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    std::string result;
    result += format_dump_object_json(get_dump_object(bytes.data(), length, typeCode), 0);
    return result;
}

namespace {

// Reads the little-endian integers of a record head, or refuses a range that ends early.
class RangeCursor {
public:
    RangeCursor(const char* begin, const char* end) : pos_(begin), end_(end) {}

    bool atEnd() const { return pos_ >= end_; }
    std::ptrdiff_t left() const { return end_ - pos_; }
    const char* position() const { return pos_; }

    std::uint32_t take(int bytes)
    {
        if (left() < bytes)
            ZIRK_RAISE("Unexpected end of stream data");
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(pos_[i])) << (8 * i);
        pos_ += bytes;
        return value;
    }

    void skip(std::ptrdiff_t bytes)
    {
        if (bytes < 0 || left() < bytes)
            ZIRK_RAISE("Unexpected end of stream data");
        pos_ += bytes;
    }

private:
    const char* pos_;
    const char* end_;
};

} // namespace

std::string write_to_file(char* begin, char* end, Formatting format)
{
    if (begin == nullptr || end == nullptr || begin >= end)
        return {};
    RangeCursor cursor(begin, end);
    std::vector<DumpObject> open; // the records whose end marker is still to come
    std::string result;
    while (!cursor.atEnd()) {
        const char status = static_cast<char>(cursor.take(1));
        if (status == ZirkStatus::record) {
            const auto size = static_cast<std::int32_t>(cursor.take(4));
            const auto code = static_cast<std::int16_t>(cursor.take(2));
            if (size < 0 || cursor.left() < size)
                ZIRK_RAISE("Unexpected end of stream data");
            if (open.size() >= static_cast<std::size_t>(ProtobufDeserializer::maxNesting))
                ZIRK_RAISE("Records nested deeper than " +
                           std::to_string(ProtobufDeserializer::maxNesting) + " levels");
            open.push_back(get_dump_object(cursor.position(), size, code));
            cursor.skip(size);
        } else if (status == ZirkStatus::end) {
            if (open.empty())
                ZIRK_RAISE("End marker without a record");
            DumpObject closed = std::move(open.back());
            open.pop_back();
            if (open.empty())
                result += format_dump_object(closed, format, 0);
            else
                open.back().objects.push_back(std::move(closed));
        } else if (status == ZirkStatus::featureBlock) {
            // The block holds one complete record, which follows as it stands.
            const auto length = static_cast<std::int32_t>(cursor.take(4));
            if (length < 0 || cursor.left() < length)
                ZIRK_RAISE("Unexpected end of stream data");
        } else if (status != ZirkStatus::empty) {
            ZIRK_RAISE("Invalid record status " + std::to_string(static_cast<int>(status)));
        }
    }
    if (!open.empty())
        ZIRK_RAISE("Unexpected end of stream data");
    return result;
}
