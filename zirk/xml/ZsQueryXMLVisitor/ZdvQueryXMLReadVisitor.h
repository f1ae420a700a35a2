#pragma once
// ZdvQueryXMLReadVisitor: reads a model XML file back into query-model objects. Each
// element makes one object, registered under its identifier in the file's XMLRead_IDTable;
// the object then accepts the visitor, which reads the element's attributes and child
// elements into it. Elements of names the query model does not know go to the geodata
// XML reader of the same file. A reference to an object read earlier is bound at once,
// one to a child or a later object once the whole file is read (performMethods, which
// then has the geodata reader bind its own).
//
// The reader checks what it binds, with the readers of the other models of the file
// (XMLReadLedger): a reference must name an element of the file of the class the
// reference takes; an object gets one owner at most, never its own holders nor the top
// object; elements and holders nest no deeper than XMLReadLedger::maxDepth. What breaks
// a rule is left out and reported, with its line, in the file's table (errors()).
//
// Reading a file: readQueryXMLFile (ZdvQueryXMLFile.h), or by hand: the visitor from
// ZdvQueryXMLFactory; openStream on readHelper_ (stop when it gives 0); clearTable on
// idTable_; makeObject(getStartOrEndTag()) reads the top element and gives its object;
// performMethods(); closeStream; destroy the visitor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMLElementReader.h"
#include "XMLReadLedger.h"
#include "ZdvQueryVisitor.h"
#include "ZsQueryXMLVisitor_export.h"

class ReadHelper;
class XMLRead_IDTable;
class ZdiAccessor;
class ZdiQueryAttributeType;
class ZdvGeodataXMLReadVisitor;
class ZdvQueryXMLReadVisitor;

namespace xmlkit {
template <class Reader>
struct ReadFields;
template <class Base, class Reader, class C, class T, class M>
class ConcreteMethod;
template <class R, class C>
void readElement(R&, C*, const char*, bool (R::*)(C*, const std::string&),
                 bool (R::*)(C*, const std::string&));
template <class R>
void performOwn(R&);
} // namespace xmlkit

// The kind of the query-model objects in the ledger of a file.
template <>
struct XMLKindOf<ZdiQueryBase> {
    static ZSQUERYXMLVISITOR_EXPORT const XMLObjectKind* get();
};

// A deferred binding of the query reader: performed, and destroyed, by performMethods.
class ZSQUERYXMLVISITOR_EXPORT QueryMethod {
public:
    QueryMethod() = default;
    QueryMethod(const QueryMethod&) = default;
    QueryMethod& operator=(const QueryMethod&) = default;
    virtual ~QueryMethod();
    virtual void perform(ZdvQueryXMLReadVisitor*) {}
};

class ZSQUERYXMLVISITOR_EXPORT ZdvQueryXMLReadVisitor : public ZdvQueryVisitor {
public:
    using Method = QueryMethod;

    // A visitor for a helper; its file name is "xml.out".
    ZdvQueryXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvQueryXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // A copy would share the pending bindings it owns.
    ZdvQueryXMLReadVisitor(const ZdvQueryXMLReadVisitor&) = delete;
    ZdvQueryXMLReadVisitor& operator=(const ZdvQueryXMLReadVisitor&) = delete;
    // Destroys the geodata reader of the file and unregisters from ZdvQueryXMLFactory,
    // which releases the file's helper and table; pending bindings are dropped. Objects
    // read are never destroyed here.
    ~ZdvQueryXMLReadVisitor() override;

    // The next tag of the file ("<ZdiQuery" for a start tag); "" at the end.
    std::string getStartOrEndTag();
    // Makes the object of the element whose start tag is given and reads the element (an
    // element of the geodata model through the geodata reader). Null for a name of no
    // class of either model (nothing more is read then) and for an element that could not
    // be read. The caller owns the top object made.
    void* makeObject(std::string tag);
    // The same for the readers of other models that hand their unknown names on: known is
    // false when neither the query nor the geodata model has the name.
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file, then has the geodata
    // reader of the file bind its own.
    void performMethods();
    int numObjectsRead() const;
    void* tableFindObj(std::int32_t id) const;
    // The problems met in the file so far, by every reader of the file.
    const std::vector<std::string>& errors() const;

#define ZDV_QUERY_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_QUERY_CLASSES(ZDV_QUERY_XML_READ_VISIT)
#undef ZDV_QUERY_XML_READ_VISIT

    XMLRead_IDTable* idTable_;
    ReadHelper* readHelper_;

private:
    template <class Reader>
    friend struct xmlkit::ReadFields;
    template <class Base, class Reader, class C, class T, class M>
    friend class xmlkit::ConcreteMethod;
    template <class R, class C>
    friend void xmlkit::readElement(R&, C*, const char*, bool (R::*)(C*, const std::string&),
                                    bool (R::*)(C*, const std::string&));
    template <class R>
    friend void xmlkit::performOwn(R&);

    ZdvGeodataXMLReadVisitor* geodata();
    // Gives the operands made the parts of their types that they own (the spatial types
    // of a source, the element and member types of an attribute type).
    void claimOwnedParts();

#define ZDV_QUERY_XML_READ_LEVEL(Class)                                      \
    bool read_##Class##_attributes(Class* object, const std::string& name); \
    bool read_##Class##_IDREFS(Class* object, const std::string& name);
    ZDI_QUERY_CLASSES(ZDV_QUERY_XML_READ_LEVEL)
    ZDV_QUERY_XML_READ_LEVEL(ZdiCachedBinaryDataRequest)
    ZDV_QUERY_XML_READ_LEVEL(ZdiCachedBinaryDataResult)
#undef ZDV_QUERY_XML_READ_LEVEL

    std::string fileName_;
    bool forHelper_ = false;
    XMLElementReader elements_;
    XMLElementReader::Make makeStep_;
    std::vector<std::unique_ptr<QueryMethod>> methods_;
    std::vector<ZdiAccessor*> accessors_;
};
