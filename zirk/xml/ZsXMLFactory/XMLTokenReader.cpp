/*
 * Cuts the character stream of a ReadHelper into tags, attribute names and attribute values,
 * looking one character ahead. A caller takes a tag; if the token has no closing '>', it asks for
 * attribute names in turn and takes or skips one value after each, until ">" or "/>" comes back.
 * The number, bool and text getters take the whole raw value off the stream before they convert
 * it, so a value of the wrong form leaves the stream ready for the next attribute. Malformed input
 * is reported and passed over, and an empty token means the end of the input.
 */
#include "XMLTokenReader.h"

#include "ReadHelper.h"
#include "XMLIDTable.h"
#include "XMLText.h"

namespace {

// The end of the input (below 0) ends a name too; without that test the loop in readName would not
// stop there.
bool endsName(int c)
{
    return c < 0 || xmlIsBlank(c) || c == '>' || c == '/' || c == '=' || c == '"' ||
           c == '\'' || c == '<';
}

// The parts are views into the given text, so the string behind it must outlive them. Runs of
// blanks give no empty parts: " ID4  ID7 " gives "ID4" and "ID7", and a text of blanks alone gives
// an empty list.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && xmlIsBlank(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !xmlIsBlank(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

} // namespace

XMLTokenReader::XMLTokenReader(ReadHelper* helper, XMLRead_IDTable* table)
    : helper_(helper), table_(table)
{
}

int XMLTokenReader::peek()
{
    return helper_->peekChar();
}

// Peeks first, so that getChar is not called at the end of the input and repeated calls there keep
// giving a negative value. The nested loops below rely on this: when an inner one meets the end,
// the outer one meets it again and reports it.
int XMLTokenReader::take()
{
    const int c = helper_->peekChar();
    if (c >= 0)
        helper_->getChar();
    return c;
}

void XMLTokenReader::skipBlanks()
{
    while (xmlIsBlank(peek()))
        take();
}

// Blanks still ahead count as input: before a trailing line end this is false, although
// getStartOrEndTag would already return "".
bool XMLTokenReader::atEnd()
{
    return peek() < 0;
}

std::int64_t XMLTokenReader::line() const
{
    return helper_->lineNumber();
}

// The line is the one the helper stands on at the call. The typed getters report after taking the
// value, so for a value that spans lines it is the line of the closing quote.
void XMLTokenReader::error(std::string_view message)
{
    if (table_ != nullptr)
        table_->addError("line " + std::to_string(line()) + ": " + std::string(message));
}

// Stops before the character that ends the name and leaves it for the caller to judge; the result
// is empty when the first character already ends it. A name that is too long is still taken to its
// end, or its tail would be read as the next token.
std::string XMLTokenReader::readName()
{
    std::string name;
    bool cut = false;
    while (!endsName(peek())) {
        const int c = take();
        if (name.size() < maxNameLength)
            name.push_back(static_cast<char>(c));
        else
            cut = true;
    }
    if (cut)
        error("a name longer than " + std::to_string(maxNameLength) + " characters is cut");
    return name;
}

void XMLTokenReader::skipPast(std::string_view end)
{
    // The last characters taken, compared with end after each one: a partial match that
    // fails may still hold the start of the real one ("--->" ends "-->").
    std::string last;
    while (last != end) {
        const int c = take();
        if (c < 0) {
            error("unexpected end of the file");
            return;
        }
        last.push_back(static_cast<char>(c));
        // Keeps last no longer than end, so the two can become equal again after a failed match.
        if (last.size() > end.size())
            last.erase(0, 1);
    }
}

// After "<!" that does not open a comment: a document type declaration (its internal
// subset in brackets), a CDATA section or another declaration, up to its closing '>'.
void XMLTokenReader::skipDeclaration()
{
    int depth = 0;
    for (;;) {
        const int c = take();
        if (c < 0) {
            error("unexpected end of the file in a declaration");
            return;
        }
        // Brackets and '>' within quotes do not count, so an entity value such as "a>b" does not
        // end the declaration.
        if (c == '"' || c == '\'') {
            int d;
            while ((d = take()) >= 0 && d != c) {
            }
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0)
                --depth;
        } else if (c == '>' && depth == 0) {
            // Within brackets a '>' closes only an inner declaration: in <!DOCTYPE a [<!ELEMENT b
            // ANY>]> the first one is met at depth 1 and passed over, the second at depth 0 ends
            // the whole.
            return;
        }
    }
}

// Loops until there is a tag to return; whatever is passed over goes back to the top. The form of
// the token tells the caller what is left on the stream: only "<Name" without '>' leaves
// attributes to be read with getAttributeName.
std::string XMLTokenReader::getStartOrEndTag()
{
    for (;;) {
        skipBlanks();
        int c = peek();
        if (c < 0)
            return {};
        if (c != '<') {
            error("text between the tags is passed over");
            // Takes the whole run up to the next '<', so one stretch of text gives one report and
            // not one for each character.
            while ((c = peek()) >= 0 && c != '<')
                take();
            continue;
        }
        take();
        c = peek();
        if (c == '?') {
            skipPast("?>");
            continue;
        }
        if (c == '!') {
            take();
            // With one character of look-ahead the two dashes must be taken one at a time. If the
            // second is missing, the first is already gone and skipDeclaration goes on behind it.
            if (peek() == '-') {
                take();
                if (peek() == '-') {
                    take();
                    skipPast("-->");
                    continue;
                }
            }
            error("a document type declaration or other markup declaration is ignored; "
                  "entities are not expanded");
            skipDeclaration();
            continue;
        }
        if (c == '/') {
            take();
            const std::string name = readName();
            skipBlanks();
            if (peek() == '>') {
                take();
            } else {
                // The end tag is still returned after the report, so that a caller counting nested
                // elements stays in step: "</A x>" gives "</A>".
                error("malformed end tag </" + name);
                skipPast(">");
            }
            return "</" + name + ">";
        }
        const std::string name = readName();
        // The '<' is already taken, so the next round starts behind it and the loop moves on.
        if (name.empty()) {
            error("a '<' that starts no tag is passed over");
            continue;
        }
        c = peek();
        if (c == '>') {
            take();
            return "<" + name + ">";
        }
        if (c == '/') {
            take();
            if (peek() == '>')
                take();
            else
                error("malformed tag <" + name + "/");
            return "<" + name + "/>";
        }
        // The blank stays on the stream, as getAttributeName skips blanks itself. If the input
        // ends here, the token is still returned and the next getAttributeName reports the end.
        if (c < 0 || xmlIsBlank(c))
            return "<" + name;
        error("malformed tag <" + name);
        recoverTagEnd();
        return "<" + name + ">";
    }
}

// Passes over the rest of a broken start tag (quoted values kept whole) and tells how it
// ended: ">" or "/>", or "" at the end of the input.
std::string XMLTokenReader::recoverTagEnd()
{
    int previous = 0;
    for (;;) {
        const int c = take();
        if (c < 0) {
            error("unexpected end of the file in a start tag");
            return {};
        }
        if (c == '"' || c == '\'') {
            int d;
            while ((d = take()) >= 0 && d != c) {
            }
        } else if (c == '>') {
            // Only a '/' directly before the '>' makes an empty element. One inside quotes does
            // not count, since previous then holds the quote: x="a/"> ends with ">".
            return previous == '/' ? "/>" : ">";
        }
        previous = c;
    }
}

// The results ">" and "/>" cannot be mistaken for names, because readName stops at both
// characters. After a real name the '=' is gone, so the caller must take or skip the value before
// the next call, or the value would be read as a name.
std::string XMLTokenReader::getAttributeName()
{
    skipBlanks();
    const int c = peek();
    if (c < 0) {
        error("unexpected end of the file in a start tag");
        return {};
    }
    if (c == '>') {
        take();
        return ">";
    }
    if (c == '/') {
        take();
        if (peek() == '>') {
            take();
            return "/>";
        }
        error("a stray '/' in a start tag");
        return recoverTagEnd();
    }
    std::string name = readName();
    if (name.empty()) {
        error("an unexpected character in a start tag");
        return recoverTagEnd();
    }
    skipBlanks();
    // The attributes after the broken one are lost, but the caller still gets a proper end of the
    // tag: for <A b c="1"> the call that meets b returns ">".
    if (peek() != '=') {
        error("the attribute " + name + " has no value");
        return recoverTagEnd();
    }
    take();
    return name;
}

bool XMLTokenReader::getRawValue(std::string& value)
{
    value.clear();
    skipBlanks();
    // The opening quote decides which character closes the value, so the other kind may stand
    // inside it.
    const int quote = peek();
    if (quote != '"' && quote != '\'') {
        error("an attribute value without quotes");
        int c;
        // Stops before a blank, '>' or '/', so that getAttributeName can go on from there. The
        // characters are collected, but the result is false and the typed getters do not convert
        // them.
        while ((c = peek()) >= 0 && !xmlIsBlank(c) && c != '>' && c != '/')
            value.push_back(static_cast<char>(take()));
        return false;
    }
    take();
    for (;;) {
        const int c = take();
        if (c < 0) {
            error("unexpected end of the file in an attribute value");
            return false;
        }
        if (c == quote)
            return true;
        value.push_back(static_cast<char>(c));
    }
}

// The result can be dropped: getRawValue has already reported a problem.
void XMLTokenReader::skipValue()
{
    std::string ignored;
    getRawValue(ignored);
}

bool XMLTokenReader::getTextAttribute(std::string& value)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    value = xmlUnquoteText(raw);
    return true;
}

bool XMLTokenReader::getEscapedTextAttribute(std::string& value)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    value = xmlUnescapeText(raw);
    return true;
}

bool XMLTokenReader::getBoolAttribute(bool& value)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    if (xmlParseBool(raw, value))
        return true;
    error("\"" + raw + "\" is neither true nor false");
    return false;
}

// Works on the stream itself instead of through getRawValue, which would take the second of three
// quotes in a row for the end of the value.
bool XMLTokenReader::getCharAttribute(char& value)
{
    skipBlanks();
    const int quote = peek();
    if (quote != '"' && quote != '\'') {
        std::string ignored;
        // Nothing has been taken yet, so getRawValue meets the same character, reports it, passes
        // over the value and returns false.
        return getRawValue(ignored);
    }
    take();
    const int first = take();
    if (first < 0) {
        error("unexpected end of the file in an attribute value");
        return false;
    }
    if (first == quote) {
        // An empty value is the NUL character; a quote between two quotes, as older files
        // hold it, is the quote.
        if (peek() == quote) {
            take();
            value = static_cast<char>(quote);
        } else {
            value = '\0';
        }
        return true;
    }
    std::string raw(1, static_cast<char>(first));
    for (;;) {
        const int c = take();
        if (c < 0) {
            error("unexpected end of the file in an attribute value");
            return false;
        }
        if (c == quote)
            break;
        raw.push_back(static_cast<char>(c));
    }
    // A single byte is kept as it is, so a lone '&' is itself. Longer values are decoded first:
    // "&lt;" becomes '<', while "ab" stays two characters and is rejected.
    const std::string text = raw.size() == 1 ? raw : xmlUnescapeText(raw);
    if (text.size() != 1) {
        error("\"" + raw + "\" is not one character");
        return false;
    }
    value = text[0];
    return true;
}

bool XMLTokenReader::getIntAttribute(std::int32_t& value)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    if (xmlParseInt32(raw, value))
        return true;
    error("\"" + raw + "\" is not a whole number of 32 bits");
    return false;
}

bool XMLTokenReader::getShortAttribute(std::int16_t& value)
{
    std::int32_t wide = 0;
    if (!getIntAttribute(wide))
        return false;
    // Wraps instead of rejecting: 65535 gives -1 and 70000 gives 4464.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(wide & 0xFFFF));
    return true;
}

bool XMLTokenReader::getIntList(std::vector<std::int32_t>& values)
{
    values.clear();
    std::string raw;
    if (!getRawValue(raw))
        return false;
    for (const std::string_view part : words(raw)) {
        std::int32_t value = 0;
        if (!xmlParseInt32(part, value)) {
            error("\"" + std::string(part) + "\" is not a whole number of 32 bits");
            return false;
        }
        // "3 5 -1 9" gives 3 and 5. A malformed part before the -1 makes the result false, with
        // the numbers read so far left in the list.
        if (value == -1)
            break;
        values.push_back(value);
    }
    return true;
}

bool XMLTokenReader::getInt64Attribute(std::int64_t& value)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    if (xmlParseInt64(raw, value))
        return true;
    error("\"" + raw + "\" is not a whole number of 64 bits");
    return false;
}

bool XMLTokenReader::getDoubleAttribute(double& value)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    if (xmlParseDouble(raw, value))
        return true;
    error("\"" + raw + "\" is not a number");
    return false;
}

bool XMLTokenReader::getRefID(std::int32_t& id)
{
    std::string raw;
    if (!getRawValue(raw))
        return false;
    const auto parts = words(raw);
    // An empty reference is no error and gives the same -1 as ID-1.
    if (parts.empty()) {
        id = -1;
        return true;
    }
    // Reported, but the first identifier is still used: "ID4 ID7" gives 4.
    if (parts.size() > 1)
        error("a single reference holds more than one identifier: \"" + raw + "\"");
    if (xmlParseID(parts.front(), id))
        return true;
    error("\"" + std::string(parts.front()) + "\" is not an identifier");
    return false;
}

bool XMLTokenReader::getRefIDs(std::vector<std::int32_t>& ids)
{
    ids.clear();
    std::string raw;
    if (!getRawValue(raw))
        return false;
    for (const std::string_view part : words(raw)) {
        std::int32_t id = -1;
        // Unlike in getIntList, a bad part does not end the list: "ID4 x ID-1 ID9" reports x and
        // gives 4 and 9, with the result true.
        if (!xmlParseID(part, id))
            error("\"" + std::string(part) + "\" is not an identifier");
        else if (id != -1)
            ids.push_back(id);
    }
    return true;
}

// First finishes the start tag according to the form of the token, then counts open elements in
// depth until it is back to 0. A counter in place of recursion keeps deep nesting off the call
// stack. End tags are counted, their names are not compared.
void XMLTokenReader::skipElement(std::string_view tag)
{
    // The start tag itself.
    int depth = 0;
    if (tag.size() >= 2 && tag.substr(tag.size() - 2) == "/>") {
        return;
    } else if (!tag.empty() && tag.back() == '>') {
        depth = 1;
    } else {
        std::string name;
        while (!(name = getAttributeName()).empty()) {
            if (name == "/>")
                return;
            if (name == ">") {
                depth = 1;
                break;
            }
            skipValue();
        }
        // An empty name is the end of the input, which getAttributeName has already reported.
        if (name.empty())
            return;
    }
    // The content, up to the end tag that closes it.
    while (depth > 0) {
        const std::string next = getStartOrEndTag();
        if (next.empty()) {
            error("an element has no end tag");
            return;
        }
        if (next.compare(0, 2, "</") == 0) {
            --depth;
            continue;
        }
        if (next.size() >= 2 && next.substr(next.size() - 2) == "/>")
            continue;
        if (next.back() == '>') {
            ++depth;
            continue;
        }
        std::string name;
        while (!(name = getAttributeName()).empty()) {
            // Leaves only the attribute loop; an element that closes itself does not change depth.
            if (name == "/>")
                break;
            if (name == ">") {
                ++depth;
                break;
            }
            skipValue();
        }
        if (name.empty())
            return;
    }
}
