#pragma once
// ZdvActionXMLReadVisitor: reads a model XML file back into action-model objects: each
// element makes one object, registered under its identifier in the file's XMLRead_IDTable,
// and reads its attributes and child elements. Elements of names the action model does
// not know go to the geodata and query XML readers of the same file. A reference to an
// object read earlier is bound at once, one to a child or a later object once the whole
// file is read (performMethods, which then has the other readers bind their own).
//
// The reader checks what it binds (XMLReadLedger): a reference must name an element of the
// file of the class the reference takes; an object gets one owner at most; elements nest
// no deeper than XMLReadLedger::maxDepth. What breaks a rule is left out and reported,
// with its line, in the file's table (errors()).
//
// Reading a file: readActionXMLFile (ZdvActionXMLFile.h), or by hand: the visitor from
// ZdvActionXMLFactory; openStream on readHelper_ (stop when it gives 0); clearTable on
// idTable_; makeObject(getStartOrEndTag()); performMethods(); closeStream; destroy the
// visitor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMLReadLedger.h"
#include "XMLVisitorBase.h"
#include "ZdvActionVisitor.h"
#include "ZsActionXMLVisitor_export.h"

class ZdvActionXMLReadVisitor;
class ZdvGeodataXMLReadVisitor;
class ZdvQueryXMLReadVisitor;

// The kind of the action-model objects in the ledger of a file.
template <>
struct XMLKindOf<ZdiActionBase> {
    static ZSACTIONXMLVISITOR_EXPORT const XMLObjectKind* get();
};

// A deferred binding of the action reader: performed, and destroyed, by performMethods.
class ZSACTIONXMLVISITOR_EXPORT ActionMethod {
public:
    ActionMethod() = default;
    ActionMethod(const ActionMethod&) = default;
    ActionMethod& operator=(const ActionMethod&) = default;
    virtual ~ActionMethod();
    virtual void perform(ZdvActionXMLReadVisitor*) {}
};

class ZSACTIONXMLVISITOR_EXPORT ZdvActionXMLReadVisitor
    : public XMLReadVisitorBase<ZdvActionXMLReadVisitor, ZdvActionVisitor, ActionMethod> {
public:
    // A visitor for a helper; its file name is "xml.out".
    ZdvActionXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvActionXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // Destroys the geodata and query readers of the file and unregisters from
    // ZdvActionXMLFactory, which releases the file's helper and table; pending bindings
    // are dropped. Objects read are never destroyed here.
    ~ZdvActionXMLReadVisitor() override;

    // Makes the object of the element whose start tag is given and reads the element (an
    // element of the geodata or query model through their readers). Null for a name of
    // no class of these models (nothing more is read then) and for an element that could
    // not be read. The caller owns the top object made.
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file, then has the geodata and
    // query readers of the file bind their own.
    void performMethods();

#define ZDV_ACTION_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_ACTION_CLASSES(ZDV_ACTION_XML_READ_VISIT)
#undef ZDV_ACTION_XML_READ_VISIT

private:
    ZS_XML_READ_VISITOR_FRIENDS

    ZdvGeodataXMLReadVisitor* geodata();
    ZdvQueryXMLReadVisitor* query();

#define ZDV_ACTION_XML_READ_LEVEL(Class)                                     \
    bool read_##Class##_attributes(Class* object, const std::string& name); \
    bool read_##Class##_IDREFS(Class* object, const std::string& name);
    ZDI_ACTION_CLASSES(ZDV_ACTION_XML_READ_LEVEL)
    ZDV_ACTION_XML_READ_LEVEL(ZdiLock)
#undef ZDV_ACTION_XML_READ_LEVEL
};
