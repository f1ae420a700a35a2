/*
 * Reads nested elements by recursion over one token stream: the end of a start tag leads into the
 * loop over the child elements, which hands each child tag to the make step, and that step comes
 * back here for the child's own content. The nesting depth, the stack of awaited end tags and a
 * tag read too far are kept in the ledger of the identifier table, not in the reader, so readers
 * that share a table also share this state. A damaged file is reported and reading goes on at the
 * nearest level that fits.
 */
#include "XMLElementReader.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "XMLIDTable.h"
#include "XMLReadLedger.h"
#include "XMLText.h"

namespace {

// Undoes a change of a counter when the scope ends, however it ends.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --depth_; }

private:
    int& depth_;
};

bool isSelfClosed(const std::string& tag)
{
    return tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0;
}

} // namespace

XMLElementReader::XMLElementReader(XMLRead_IDTable* table, ReadHelper* helper)
    : table_(table), tokens_(helper, table)
{
}

XMLReadLedger& XMLElementReader::ledger() const
{
    return table_->ledger();
}

std::string XMLElementReader::nextTag()
{
    // A tag put back by readComposites is handed out once; the exchange empties the slot, so the
    // next call reads from the file again.
    std::string& pending = ledger().pendingTag;
    if (!pending.empty())
        return std::exchange(pending, std::string());
    return tokens_.getStartOrEndTag();
}

bool XMLElementReader::elementName(const std::string& tag, std::string& name, bool& complete)
{
    if (tag.size() < 2 || tag[0] != '<' || tag[1] == '/')
        return false;
    // The name between '<' and the end of the token (">", "/>" or nothing), taken apart
    // from the outside in so that no short token can make a length wrap.
    std::string_view rest = std::string_view(tag).substr(1);
    // The tag has at least two characters, so rest is not empty and back() is defined.
    // "<ZdiNode/>" shrinks to "ZdiNode/" and then "ZdiNode", which gives the name "Node" and
    // complete true; "<ZdiNode" gives the same name with complete false, as attributes may follow.
    const bool ends = rest.back() == '>';
    if (ends) {
        rest.remove_suffix(1);
        if (!rest.empty() && rest.back() == '/')
            rest.remove_suffix(1);
    }
    constexpr std::size_t prefix = 3; // "Zdi"
    if (rest.size() < prefix)
        return false;
    complete = ends;
    name.assign(rest.substr(prefix));
    return true;
}

bool XMLElementReader::startElement(const std::string& tag, std::int32_t& id)
{
    id = -1;
    // The tag must not be empty. One that already ends in '>' leaves no place for attributes, and
    // so none for an identifier.
    if (tag.back() == '>') {
        tokens_.error("the element " + tag + " has no identifier");
        tokens_.skipElement(tag);
        return false;
    }
    // Depth counts the elements being read around this one. The limit bounds the recursion, and
    // with it the stack that a deeply nested file can use.
    if (ledger().depth >= XMLReadLedger::maxDepth) {
        tokens_.error("elements nest deeper than " + std::to_string(XMLReadLedger::maxDepth) +
                      " levels");
        tokens_.skipElement(tag);
        return false;
    }
    // The identifier: the first attribute, whatever its name.
    const std::string first = tokens_.getAttributeName();
    if (first.empty())
        return false;
    if (first == ">" || first == "/>") {
        tokens_.error("the element " + tag + " has no identifier");
        // The start tag came as two tokens, so the ">" is put back on for skipElement. After "/>"
        // the element is already over and nothing is left to skip.
        if (first == ">")
            tokens_.skipElement(tag + ">");
        return false;
    }
    std::string value;
    const bool hasValue = tokens_.getRawValue(value);
    // A bad identifier does not lose the element: the result is still true, and the reset to -1
    // clears whatever the parse left in id, so readObject does not register the object under a
    // number.
    if (!(hasValue && xmlParseID(value, id) && id > 0)) {
        tokens_.error("\"" + value + "\" is no identifier of the element " + tag);
        id = -1;
    } else if (table_->findObj(id) != nullptr) {
        // Written once more (an object nested in two holders): the first element stands.
        tokens_.skipElement(tag);
        return false;
    }
    return true;
}

void XMLElementReader::readObject(std::int32_t id, void* object, const XMLObjectKind* kind,
                                  const std::function<void()>& read)
{
    // The object is registered before its content is read, so a reference to it from one of its
    // own child elements binds at once, and a nested repeat of its identifier is recognised.
    ledger().add(object, kind);
    if (id != -1)
        table_->insertObj(id, object);
    // Child elements started inside read() see a depth one higher; the guard restores it even when
    // read() throws.
    DepthGuard guard(ledger().depth);
    read();
}

void XMLElementReader::readAttributes(const std::string& className,
                                      const std::function<bool(const std::string&)>& attribute,
                                      const Make& make)
{
    // The names met, as xmlNamesEqual compares them: in a set, so that a start tag of
    // many attributes is read in time linear in them.
    std::unordered_set<std::string> seen;
    for (;;) {
        const std::string name = tokens_.getAttributeName();
        if (name.empty() || name == "/>")
            return;
        if (name == ">") {
            // className goes into the end tag unchanged, so it must be the full element name and
            // not the shortened one that elementName yields.
            readComposites("</" + className + ">", make);
            return;
        }
        std::string key = name;
        for (char& c : key)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The first value stands: after Name="a", a later NAME="b" has the same key, is reported
        // and is not offered to attribute. Its value must still be skipped, or the next name would
        // be looked for in the middle of it.
        if (!seen.insert(std::move(key)).second) {
            tokens_.error("the attribute " + name + " stands twice in a " + className);
            tokens_.skipValue();
            continue;
        }
        if (!attribute(name)) {
            tokens_.error("a " + className + " has no attribute " + name);
            tokens_.skipValue();
        }
    }
}

void XMLElementReader::readComposites(const std::string& endTag, const Make& make)
{
    std::vector<std::string>& open = ledger().openElements;
    open.push_back(endTag);
    for (;;) {
        const std::string tag = nextTag();
        // At the end of the file each level still open reports its own missing end tag as the
        // recursion unwinds.
        if (tag.empty()) {
            tokens_.error("the end tag " + endTag + " is missing");
            break;
        }
        if (xmlNamesEqual(tag, endTag))
            break;
        if (tag.compare(0, 2, "</") == 0) {
            // The end tag of an element around this one: this one's end tag is missing.
            const bool outer = std::any_of(open.begin(), open.end() - 1,
                                           [&](const std::string& e) { return xmlNamesEqual(e, tag); });
            // In "<ZdiA><ZdiB></ZdiA>" the loop for ZdiB meets "</ZdiA>", finds it further out in
            // the stack, puts it back and ends; the loop for ZdiA then gets it from nextTag and
            // ends normally. The search leaves out the last entry, this element's own tag, which
            // was compared above.
            if (outer) {
                tokens_.error("the end tag " + endTag + " is missing before " + tag);
                ledger().pendingTag = tag;
                break;
            }
            tokens_.error("the end tag " + tag + " closes no open element");
            continue;
        }
        // An unknown answer means that nothing was read, so the attributes are still waiting in
        // the tokens. A known element without an object was dealt with by make, and the loop moves
        // on.
        if (!make(tag).known)
            readUnknownElement(tag, make);
    }
    // The loop is left by break, not by return, so that this pop matches the push above.
    open.pop_back();
}

void XMLElementReader::readUnknownElement(const std::string& tag, const Make& make)
{
    std::string name = tag.substr(1);
    if (!name.empty() && name.back() == '>')
        name.pop_back();
    if (!name.empty() && name.back() == '/')
        name.pop_back();
    std::vector<std::string>& reported = ledger().unknownNames;
    const bool known = std::any_of(reported.begin(), reported.end(),
                                   [&](const std::string& n) { return xmlNamesEqual(n, name); });
    // Past 100 different names, new ones are no longer reported, which also bounds the search
    // above; their elements are still read.
    if (!known && reported.size() < 100) {
        tokens_.error("unknown element <" + name + ">");
        reported.push_back(name);
    }
    bool content = false;
    // The tag has one of three forms: "<Foo/>" is finished, "<Foo>" goes straight to its content,
    // and "<Foo" has attributes to pass over first.
    if (isSelfClosed(tag)) {
        return;
    } else if (tag.back() == '>') {
        content = true;
    } else {
        for (;;) {
            const std::string attribute = tokens_.getAttributeName();
            if (attribute.empty() || attribute == "/>")
                return;
            if (attribute == ">") {
                content = true;
                break;
            }
            tokens_.skipValue();
        }
    }
    if (!content)
        return;
    // Unknown elements do not go through startElement, so the depth is checked here too; otherwise
    // they could nest without limit. The start tag is rebuilt for skipElement because its ">" may
    // have been read as a separate token.
    if (ledger().depth >= XMLReadLedger::maxDepth) {
        tokens_.error("elements nest deeper than " + std::to_string(XMLReadLedger::maxDepth) +
                      " levels");
        tokens_.skipElement("<" + name + ">");
        return;
    }
    DepthGuard guard(ledger().depth);
    readComposites("</" + name + ">", make);
}
