#pragma once
// What the writers of every model write alike in a model XML file.
#include <cstdint>
#include <string_view>

#include "ZsXMLFactory_export.h"

class WriteHelper;
class XMLWrite_IDTable;

// Three blanks per nesting level.
ZSXMLFACTORY_EXPORT void xmlWriteIndent(WriteHelper* helper, int level);

// Writes the object's identifier, "ID" and its number ("ID-1" for null). An object met
// for the first time gets the next number of the table; only then the result is true.
ZSXMLFACTORY_EXPORT bool xmlWriteID(WriteHelper* helper, XMLWrite_IDTable* table,
                                    const void* object);

// One blank, the name, '=' and the text between double quotes, as it is but for the
// double quote (xmlQuoteText).
ZSXMLFACTORY_EXPORT void xmlWriteTextAttribute(WriteHelper* helper, std::string_view name,
                                               std::string_view text);
// The same with the text escaped (xmlEscapeText), for the geodata texts that are.
ZSXMLFACTORY_EXPORT void xmlWriteEscapedTextAttribute(WriteHelper* helper, std::string_view name,
                                                      std::string_view text);
// One character, as it is (a double quote too: three of them in a row); the NUL
// character as an empty value.
ZSXMLFACTORY_EXPORT void xmlWriteCharAttribute(WriteHelper* helper, std::string_view name,
                                               char value);
ZSXMLFACTORY_EXPORT void xmlWriteBoolAttribute(WriteHelper* helper, std::string_view name,
                                               bool value);
ZSXMLFACTORY_EXPORT void xmlWriteIntAttribute(WriteHelper* helper, std::string_view name,
                                              std::int32_t value);
ZSXMLFACTORY_EXPORT void xmlWriteInt64Attribute(WriteHelper* helper, std::string_view name,
                                                std::int64_t value);
ZSXMLFACTORY_EXPORT void xmlWriteDoubleAttribute(WriteHelper* helper, std::string_view name,
                                                 double value);
