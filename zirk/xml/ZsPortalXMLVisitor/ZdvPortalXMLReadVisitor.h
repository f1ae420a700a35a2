#pragma once
// ZdvPortalXMLReadVisitor: reads a model XML file (a task or profile file) back into
// portal-model objects. Each element makes one object (an element of a manager takes the
// process-wide manager), registered under its identifier in the file's XMLRead_IDTable;
// the object then accepts the visitor, which reads the element's attributes and child
// elements into it. Elements of names the portal model does not know go to the geodata,
// archive and query XML readers of the same file. A reference to an object read earlier
// is bound at once, one to a child or a later object once the whole file is read
// (performMethods, which then has the other readers bind their own). The changed flag of
// every object is the one its element gives, also when its setters marked it changed
// while it was read.
//
// The reader checks what it binds, with the readers of the other models of the file
// (XMLReadLedger): a reference must name an element of the file of the class the
// reference takes; an object gets one owner at most, never its own holders nor the top
// object; elements and holders nest no deeper than XMLReadLedger::maxDepth. What breaks
// a rule is left out and reported, with its line, in the file's table (errors()).
//
// Reading a file: readPortalXMLFile (ZdvPortalXMLFile.h), or by hand: the visitor from
// ZdvPortalXMLFactory; openStream on readHelper_ (stop when it gives 0); clearTable on
// idTable_; makeObject(getStartOrEndTag()) reads the top element and gives its object;
// performMethods(); closeStream; destroy the visitor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMLReadLedger.h"
#include "XMLVisitorBase.h"
#include "ZdvPortalVisitor.h"
#include "ZsPortalXMLVisitor_export.h"

class ZdvArchiveXMLReadVisitor;
class ZdvGeodataXMLReadVisitor;
class ZdvPortalXMLReadVisitor;
class ZdvQueryXMLReadVisitor;

// The kind of the portal-model objects in the ledger of a file.
template <>
struct XMLKindOf<ZdpPortalBase> {
    static ZSPORTALXMLVISITOR_EXPORT const XMLObjectKind* get();
};

// A deferred binding of the portal reader: performed, and destroyed, by performMethods.
class ZSPORTALXMLVISITOR_EXPORT PortalMethod {
public:
    PortalMethod() = default;
    PortalMethod(const PortalMethod&) = default;
    PortalMethod& operator=(const PortalMethod&) = default;
    virtual ~PortalMethod();
    virtual void perform(ZdvPortalXMLReadVisitor*) {}
};

class ZSPORTALXMLVISITOR_EXPORT ZdvPortalXMLReadVisitor
    : public XMLReadVisitorBase<ZdvPortalXMLReadVisitor, ZdvPortalVisitor, PortalMethod> {
public:
    // A visitor for a helper; its file name is "xml.out".
    ZdvPortalXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper);
    ZdvPortalXMLReadVisitor(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper);
    // Destroys the geodata, archive and query readers of the file and unregisters from
    // ZdvPortalXMLFactory,
    // which releases the file's helper and table; pending bindings are dropped. Objects
    // read are never destroyed here.
    ~ZdvPortalXMLReadVisitor() override;

    // Makes the object of the element whose start tag is given and reads the element (an
    // element of the geodata, archive or query model through their readers). Null for a
    // name of no class of these models (nothing more is read then) and for an element
    // that could not be read. The caller owns the top object made, unless it is a manager.
    // (makeObject gives the object.) The readers of other models hand their unknown names
    // on to this one: known is false when none of the four models has the name.
    XMLElementReader::Made makeElement(const std::string& tag);
    // Binds the references that waited for the end of the file, then has the geodata,
    // archive and query readers of the file bind their own; then gives the outline maps
    // the type registries of their geodata sets (which they own) and every object the
    // changed flag of its element.
    void performMethods();

#define ZDV_PORTAL_XML_READ_VISIT(Class) void visit_##Class(Class* object) override;
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_READ_VISIT)
#undef ZDV_PORTAL_XML_READ_VISIT

private:
    ZS_XML_READ_VISITOR_FRIENDS

    ZdvGeodataXMLReadVisitor* geodata();
    ZdvArchiveXMLReadVisitor* archive();
    ZdvQueryXMLReadVisitor* query();
    void claimRegistries();
    template <class M>
    XMLElementReader::Made readManager(const std::string& tag, M* manager,
                                       const XMLObjectKind* kind,
                                       void (ZdvPortalXMLReadVisitor::*visit)(M*));

#define ZDV_PORTAL_XML_READ_LEVEL(Class)                                    \
    bool read_##Class##_attributes(Class* object, const std::string& name); \
    bool read_##Class##_IDREFS(Class* object, const std::string& name);
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_READ_LEVEL)
#undef ZDV_PORTAL_XML_READ_LEVEL

    std::vector<ZdpOutlineMap*> outlineMaps_;
    // What runs after the bindings: the changed flags of the elements set again.
    std::vector<std::function<void()>> afterRead_;
};
