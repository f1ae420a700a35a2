#pragma once
// ZdvArchiveXMLReadVisitor: reads a model XML file back into archive-model objects. Each
// element makes one object (an element of a manager takes the process-wide manager),
// registered under its identifier in the file's XMLRead_IDTable; the object then accepts
// the visitor, which reads the element's attributes and child elements into it. Elements
// of names the archive model does not know go to the query XML reader of the same file
// (and from there to the geodata reader). A reference to an object read earlier is bound
// at once, one to a child or a later object once the whole file is read (performMethods,
// which then has the query reader bind its own). The changed flag of every object is the
// one its element gives, also when its setters marked it changed while it was read.
//
// The reader checks what it binds, with the readers of the other models of the file
// (XMLReadLedger): a reference must name an element of the file of the class the
// reference takes; an object gets one owner at most, never its own holders nor the top
// object; elements and holders nest no deeper than XMLReadLedger::maxDepth. What breaks
// a rule is left out and reported, with its line, in the file's table (errors()).
//
// Reading a file: readArchiveXMLFile (ZdvArchiveXMLFile.h), or by hand: the visitor from
// ZdvArchiveXMLFactory; openStream on readHelper_ (stop when it gives 0); clearTable on
// idTable_; makeObject(getStartOrEndTag()) reads the top element and gives its object;
// performMethods(); closeStream; destroy the visitor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMLReadLedger.h"
#include "XMLVisitorBase.h"
#include "ZdvArchiveVisitor.h"
#include "ZsArchiveXMLVisitor_export.h"

class ZdvArchiveXMLReadVisitor;
class ZdvQueryXMLReadVisitor;

// The kind of the archive-model objects in the ledger of a file.
template <>
struct XMLKindOf<ZdaArchiveBase> {
    static ZSARCHIVEXMLVISITOR_EXPORT const XMLObjectKind* get();
};

// A deferred binding of the archive reader: performed, and destroyed, by performMethods.
class ZSARCHIVEXMLVISITOR_EXPORT ArchiveMethod {
public:
    ArchiveMethod() = default;
    ArchiveMethod(const ArchiveMethod&) = default;
    ArchiveMethod& operator=(const ArchiveMethod&) = default;
    virtual ~ArchiveMethod();
    virtual void perform(ZdvArchiveXMLReadVisitor*) {}
};

class ZSARCHIVEXMLVISITOR_EXPORT ZdvArchiveXMLReadVisitor
    : public XMLReadVisitorBase<ZdvArchiveXMLReadVisitor, ZdvArchiveVisitor, ArchiveMethod> {
public:
    // A visitor for a helper; its file name is "xml.out".
    ZdvArchiveXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvArchiveXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // Destroys the query reader of the file (and with it the geodata reader) and
    // unregisters from ZdvArchiveXMLFactory,
    // which releases the file's helper and table; pending bindings are dropped. Objects
    // read are never destroyed here.
    ~ZdvArchiveXMLReadVisitor() override;

    // Makes the object of the element whose start tag is given and reads the element (an
    // element of the query or geodata model through the query reader). Null for a name of
    // no class of these models (nothing more is read then) and for an element that could
    // not be read. The caller owns the top object made, unless it is a manager.
    // (makeObject gives the object.) The readers of other models hand their unknown names
    // on to this one: known is false when none of the three models has the name.
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file, then has the query reader
    // of the file bind its own; then gives every object the changed flag of its element.
    void performMethods();

#define ZDV_ARCHIVE_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_XML_READ_VISIT)
#undef ZDV_ARCHIVE_XML_READ_VISIT

private:
    ZS_XML_READ_VISITOR_FRIENDS

    ZdvQueryXMLReadVisitor* query();
    template <class M>
    XMLElementReader::Made readManager(const std::string& tag, M* manager,
                                       const XMLObjectKind* kind,
                                       void (ZdvArchiveXMLReadVisitor::*visit)(M*));

#define ZDV_ARCHIVE_XML_READ_LEVEL(Class)                                    \
    bool read_##Class##_attributes(Class* object, const std::string& name); \
    bool read_##Class##_IDREFS(Class* object, const std::string& name);
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_XML_READ_LEVEL)
#undef ZDV_ARCHIVE_XML_READ_LEVEL

    // What runs after the bindings: the changed flags of the elements set again.
    std::vector<std::function<void()>> afterRead_;
};
