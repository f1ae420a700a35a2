#include "DumpObject.h"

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
