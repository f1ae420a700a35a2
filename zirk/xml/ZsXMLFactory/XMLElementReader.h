#pragma once
// XMLElementReader: the reading of elements that every model's XML reader does alike, over
// the file's tokens, identifier table and ledger: the start of an element (the identifier
// first, the nesting bounded, an identifier met twice passed over), the registration of
// the object made, the loop over its attributes, its child elements up to its end tag
// (a missing or stray end tag reported and recovered from) and elements of no known
// class (reported once per name; the known elements inside them are read). Every
// problem goes to the file's identifier table with its line.
//
// A model reader owns one and passes it the make step of its model chain: given a tag,
// make the object of a known element and read it, or answer that the name is unknown.
#include <cstdint>
#include <functional>
#include <string>

#include "XMLTokenReader.h"
#include "ZsXMLFactory_export.h"

class ReadHelper;
class XMLRead_IDTable;
class XMLReadLedger;
struct XMLObjectKind;

class ZSXMLFACTORY_EXPORT XMLElementReader {
public:
    // What a make step answers: the object made (null when the element could not be made)
    // and whether the element's name was one the step knows (false: nothing was read).
    struct Made {
        void* object = nullptr;
        bool known = false;
    };
    using Make = std::function<Made(const std::string& tag)>;

    XMLElementReader(XMLRead_IDTable* table, ReadHelper* helper);

    XMLTokenReader& tokens() { return tokens_; }
    XMLRead_IDTable* table() const { return table_; }
    XMLReadLedger& ledger() const;

    // The next tag: first a tag that a reader of the file read too far, else the next tag
    // of the file ("" at its end).
    std::string nextTag();

    // The class name in a start tag, without its first four characters ("<Zdi", which are
    // not looked at), and whether the tag ends the start tag already (">" or "/>"). False
    // for an end tag and a tag too short to name a class.
    static bool elementName(const std::string& tag, std::string& name, bool& complete);

    // The start of an element of a known class, its tag just read: the nesting is checked
    // and the identifier (the first attribute, whatever its name) read. False when the
    // element was passed over (reported, or a second element with an identifier already
    // read); id is -1 when the element has no usable identifier (it is read all the same).
    bool startElement(const std::string& tag, std::int32_t& id);
    // Registers the object made for the element (under id when it is not -1) and lets it
    // read the rest of its element (read: its accept with the model's reader), one level
    // deeper.
    void readObject(std::int32_t id, void* object, const XMLObjectKind* kind,
                    const std::function<void()>& read);

    // The attributes of the element being read: each name offered to attribute (true: it
    // was the element's and its value is read); "/>" ends the element, ">" its attributes,
    // after which the child elements are read (make) up to "</" + className + ">".
    void readAttributes(const std::string& className,
                        const std::function<bool(const std::string&)>& attribute, const Make& make);
    // The child elements up to the end tag.
    void readComposites(const std::string& endTag, const Make& make);
    // An element that make did not know: reported, its attributes passed over and the
    // elements inside it read (they are made, but held by nothing unless referred to).
    void readUnknownElement(const std::string& tag, const Make& make);

private:
    XMLRead_IDTable* table_;
    XMLTokenReader tokens_;
};
