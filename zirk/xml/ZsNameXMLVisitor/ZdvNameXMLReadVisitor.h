#pragma once
// ZdvNameXMLReadVisitor: reads a model XML file of the name model back into objects: each
// element makes one object (a client-manager element takes the process-wide manager),
// registered under its identifier in the file's XMLRead_IDTable, and reads its attributes
// and child elements; the entries and lists are bound to their holders once the whole
// file is read (performMethods). The name model holds nothing of other models: other
// element names make nothing.
//
// The reader checks what it binds (XMLReadLedger): a reference must name an element of the
// file of the class the reference takes; an object gets one owner at most; elements nest
// no deeper than XMLReadLedger::maxDepth. What breaks a rule is left out and reported,
// with its line, in the file's table (errors()).
//
// Reading a file: readNameXMLFile (ZdvNameXMLFile.h), or by hand: the visitor from
// ZdvNameXMLFactory; openStream on readHelper_ (stop when it gives 0); clearTable on
// idTable_; makeObject(getStartOrEndTag()); performMethods(); closeStream; destroy the
// visitor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMLReadLedger.h"
#include "XMLVisitorBase.h"
#include "ZdvNameVisitor.h"
#include "ZsNameXMLVisitor_export.h"

class ZdvNameXMLReadVisitor;

// The kind of the name-model objects in the ledger of a file.
template <>
struct XMLKindOf<ZdiNameBase> {
    static ZSNAMEXMLVISITOR_EXPORT const XMLObjectKind* get();
};

// A deferred binding of the name reader: performed, and destroyed, by performMethods.
class ZSNAMEXMLVISITOR_EXPORT NameMethod {
public:
    NameMethod() = default;
    NameMethod(const NameMethod&) = default;
    NameMethod& operator=(const NameMethod&) = default;
    virtual ~NameMethod();
    virtual void perform(ZdvNameXMLReadVisitor*) {}
};

class ZSNAMEXMLVISITOR_EXPORT ZdvNameXMLReadVisitor
    : public XMLReadVisitorBase<ZdvNameXMLReadVisitor, ZdvNameVisitor, NameMethod> {
public:
    // A visitor for a helper; its file name is "xml.out".
    ZdvNameXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvNameXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // Unregisters from ZdvNameXMLFactory, which releases the file's helper and table;
    // pending bindings are dropped. Objects read are never destroyed here.
    ~ZdvNameXMLReadVisitor() override;

    // Makes the object of the element whose start tag is given and reads the element.
    // Null for a name of no class of the model (nothing more is read then) and for an
    // element that could not be read. The caller owns the top object made (unless it is
    // the client manager).
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file.
    void performMethods();

#define ZDV_NAME_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDC_NAME_CLASSES(ZDV_NAME_XML_READ_VISIT)
#undef ZDV_NAME_XML_READ_VISIT

private:
    ZS_XML_READ_VISITOR_FRIENDS

#define ZDV_NAME_XML_READ_LEVEL(Class)                                       \
    bool read_##Class##_attributes(Class* object, const std::string& name); \
    bool read_##Class##_IDREFS(Class* object, const std::string& name);
    ZDC_NAME_CLASSES(ZDV_NAME_XML_READ_LEVEL)
#undef ZDV_NAME_XML_READ_LEVEL
};
