/*
 * Writes the small parts from which model elements are built: indentation, object identifiers and
 * single attributes. The functions keep no state; the output position is the helper's and the
 * object numbers are the table's. The attribute functions share one opening step and differ in how
 * they put the value between the quotes.
 */
#include "XMLTokenWriter.h"

#include <string>

#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "XMLText.h"

namespace {

// Leaves the value open: the caller must write the closing quote. The name goes out unchanged.
void openAttribute(WriteHelper* helper, std::string_view name)
{
    helper->writeChar(' ');
    helper->writeString(name);
    helper->writeString("=\"");
}

} // namespace

void xmlWriteIndent(WriteHelper* helper, int level)
{
    static constexpr std::string_view blanks = "                                                ";
    // Level 2 gives 6 blanks; zero and negative levels give none. Runs longer than the constant go
    // out in several pieces.
    std::size_t count = level > 0 ? static_cast<std::size_t>(level) * 3 : 0;
    while (count > 0) {
        const std::size_t part = count < blanks.size() ? count : blanks.size();
        helper->writeString(blanks.substr(0, part));
        count -= part;
    }
}

// The table is not touched for a null object, which takes the same -1 that the reader's getRefID
// gives for an empty reference.
bool xmlWriteID(WriteHelper* helper, XMLWrite_IDTable* table, const void* object)
{
    helper->writeString("ID");
    if (object == nullptr) {
        helper->writeLong(-1);
        return false;
    }
    std::int32_t id = table->findObj(object);
    if (id != -1) {
        helper->writeLong(id);
        return false;
    }
    id = table->getNewID();
    helper->writeLong(id);
    // Without this entry the next meeting with the object would give it another number and return
    // true again.
    table->insertObj(object, id);
    return true;
}

void xmlWriteTextAttribute(WriteHelper* helper, std::string_view name, std::string_view text)
{
    openAttribute(helper, name);
    // A raw double quote would end the value early for the reader.
    helper->writeString(xmlQuoteText(text));
    helper->writeChar('"');
}

void xmlWriteEscapedTextAttribute(WriteHelper* helper, std::string_view name, std::string_view text)
{
    openAttribute(helper, name);
    helper->writeString(xmlEscapeText(text));
    helper->writeChar('"');
}

void xmlWriteCharAttribute(WriteHelper* helper, std::string_view name, char value)
{
    // A peer reads the one character after the opening quote, whatever it is.
    openAttribute(helper, name);
    // The NUL character gives two quotes in a row and a double quote gives three; getCharAttribute
    // tells them apart by the character after the second.
    if (value != '\0')
        helper->writeChar(value);
    helper->writeChar('"');
}

void xmlWriteBoolAttribute(WriteHelper* helper, std::string_view name, bool value)
{
    openAttribute(helper, name);
    helper->writeString(value ? "true" : "false");
    helper->writeChar('"');
}

// Digits and a sign hold no quote, so the number needs no escaping.
void xmlWriteIntAttribute(WriteHelper* helper, std::string_view name, std::int32_t value)
{
    openAttribute(helper, name);
    helper->writeInt(value);
    helper->writeChar('"');
}

void xmlWriteInt64Attribute(WriteHelper* helper, std::string_view name, std::int64_t value)
{
    openAttribute(helper, name);
    helper->writeInt64(value);
    helper->writeChar('"');
}

void xmlWriteDoubleAttribute(WriteHelper* helper, std::string_view name, double value)
{
    openAttribute(helper, name);
    helper->writeDouble(value);
    helper->writeChar('"');
}
