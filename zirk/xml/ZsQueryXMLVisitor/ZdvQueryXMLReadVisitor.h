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

#include "XMLReadLedger.h"
#include "XMLVisitorBase.h"
#include "ZdvQueryVisitor.h"
#include "ZsQueryXMLVisitor_export.h"

class ZdiAccessor;
class ZdiQueryAttributeType;
class ZdvGeodataXMLReadVisitor;
class ZdvQueryXMLReadVisitor;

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

class ZSQUERYXMLVISITOR_EXPORT ZdvQueryXMLReadVisitor
    : public XMLReadVisitorBase<ZdvQueryXMLReadVisitor, ZdvQueryVisitor, QueryMethod> {
public:
    // A visitor for a helper; its file name is "xml.out".
    ZdvQueryXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvQueryXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // Destroys the geodata reader of the file and unregisters from ZdvQueryXMLFactory,
    // which releases the file's helper and table; pending bindings are dropped. Objects
    // read are never destroyed here.
    ~ZdvQueryXMLReadVisitor() override;

    // Makes the object of the element whose start tag is given and reads the element (an
    // element of the geodata model through the geodata reader). Null for a name of no
    // class of either model (nothing more is read then) and for an element that could not
    // be read. The caller owns the top object made.
    // (makeObject gives the object.) The readers of other models hand their unknown names
    // on to this one: known is false when neither the query nor the geodata model has the name.
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file, then has the geodata
    // reader of the file bind its own.
    void performMethods();

#define ZDV_QUERY_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_QUERY_CLASSES(ZDV_QUERY_XML_READ_VISIT)
#undef ZDV_QUERY_XML_READ_VISIT

private:
    ZS_XML_READ_VISITOR_FRIENDS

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

    std::vector<ZdiAccessor*> accessors_;
};
