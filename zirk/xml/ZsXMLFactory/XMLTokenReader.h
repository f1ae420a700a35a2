#pragma once
// XMLTokenReader: the tokens of a model XML file over a ReadHelper, for every model's
// reader. It keeps no state of its own (the position is the helper's), so the readers of
// several models can take turns on one stream. Problems go, with their line, to the
// file's XMLRead_IDTable; every loop ends at the end of the input.
//
// The grammar is that of the model XML writers: start tags with an identifier attribute
// first, value and reference attributes in double quotes, nested elements, end tags.
// Beyond it, the reader passes over an XML declaration, processing instructions and
// comments, and reports and passes over document type declarations (their entities are
// never defined nor expanded) and text between the tags.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZsXMLFactory_export.h"

class ReadHelper;
class XMLRead_IDTable;

class ZSXMLFACTORY_EXPORT XMLTokenReader {
public:
    // Names longer than this are cut (and reported).
    static constexpr std::size_t maxNameLength = 1024;

    // The table receives the problems; it may be null.
    XMLTokenReader(ReadHelper* helper, XMLRead_IDTable* table);

    // The next tag: "<Name" when attributes follow, "<Name>" or "<Name/>" for a start tag
    // without attributes, "</Name>" for an end tag; "" at the end of the input.
    std::string getStartOrEndTag();
    // The next attribute name of a start tag (its '=' taken), or ">" or "/>" when the
    // start tag ends; "" at the end of the input. A malformed rest of the start tag is
    // reported and passed over up to its end.
    std::string getAttributeName();

    // The value of the attribute whose name was just read: the characters between the
    // quotes, raw. False (and reported) when it is missing or not quoted.
    bool getRawValue(std::string& value);
    void skipValue();
    // Typed values; false (reported, value unchanged) when the text is of another form.
    // A text as it stands but for "&quot;", the double quote (xmlUnquoteText).
    bool getTextAttribute(std::string& value);
    // A text that the geodata type elements write escaped (xmlUnescapeText).
    bool getEscapedTextAttribute(std::string& value);
    bool getBoolAttribute(bool& value);             // "true" / "false", any case
    // One byte as it stands, a double quote between two included; "" is the NUL
    // character. A longer value is one escaped byte, as older files wrote some.
    bool getCharAttribute(char& value);
    bool getIntAttribute(std::int32_t& value);
    // The low 16 bits of a 32-bit number.
    bool getShortAttribute(std::int16_t& value);
    bool getInt64Attribute(std::int64_t& value);
    bool getDoubleAttribute(double& value);
    // One identifier ("ID7"); an empty value or ID-1 gives -1.
    bool getRefID(std::int32_t& id);
    // A list of identifiers separated by blanks; malformed members are reported and left
    // out, and so are members ID-1 (null).
    bool getRefIDs(std::vector<std::int32_t>& ids);
    // A list of numbers separated by blanks and ended by -1, as the writers of the other
    // models write integer lists; what follows the -1 is ignored.
    bool getIntList(std::vector<std::int32_t>& values);

    // Passes over the rest of an element whose tag token was just read (its attributes,
    // when the token is "<Name", and its content up to the matching end tag), without
    // recursion.
    void skipElement(std::string_view tag);

    // Records "line N: message" in the table.
    void error(std::string_view message);
    bool atEnd();
    std::int64_t line() const;

private:
    int peek();
    int take();
    void skipBlanks();
    std::string readName();
    void skipPast(std::string_view end);
    void skipDeclaration();
    std::string recoverTagEnd();

    ReadHelper* helper_;
    XMLRead_IDTable* table_;
};
