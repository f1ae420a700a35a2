#pragma once
// ZdvPortalXMLWriteVisitor: writes portal-model objects (the task and profile files)
// into a model XML file. Every object is one element named after its class: its
// identifier first ("Id"), its value attributes and its reference attributes level by
// level from the root level up; the objects it holds follow as child elements, three
// blanks deeper per class level between. Objects that are only referred to are numbered
// where the reference is written and written once, before the top element's end tag.
// List entries marked deleted are left out. Archive objects, queries and geodata sets go
// to those models' XML writers of the same file, which number from the same table. Texts
// stand as they are but for the double quote ("&quot;"); a user's password is written
// empty.
//
// Writing a file: writePortalXMLFile (ZdvPortalXMLFile.h), or by hand: the visitor from
// ZdvPortalXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor (the
// managers: their accept); closeStream; destroy the visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "PortalAcceptMethod.h"
#include "XMLVisitorBase.h"
#include "ZdvPortalVisitor.h"
#include "ZsPortalXMLVisitor_export.h"

class ZdvArchiveXMLWriteVisitor;
class ZdvGeodataXMLWriteVisitor;
class ZdvQueryXMLWriteVisitor;

class ZSPORTALXMLVISITOR_EXPORT ZdvPortalXMLWriteVisitor
    : public XMLWriteVisitorBase<ZdvPortalVisitor, PortalAbstractMethod> {
public:
    static constexpr bool lineEnds = false;
    static constexpr bool indents = true;

    // A visitor for a helper: the file name is "xml.out".
    ZdvPortalXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvPortalXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // Destroys the geodata, archive and query writers of the file and unregisters from
    // ZdvPortalXMLFactory, which releases the file's helper and table; queued objects are
    // not written.
    ~ZdvPortalXMLWriteVisitor() override;

#define ZDV_PORTAL_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_WRITE_VISIT)
#undef ZDV_PORTAL_XML_WRITE_VISIT

    // Writes the queued objects, oldest first, those queued meanwhile included, then those
    // of the geodata, archive and query writers of the file.
    void writeRemainingObjects();

private:
    ZS_XML_WRITE_VISITOR_FRIENDS

    ZdvGeodataXMLWriteVisitor* geodata();
    ZdvArchiveXMLWriteVisitor* archive();
    ZdvQueryXMLWriteVisitor* query();
    template <class T>
    void numberTarget(T* target);
    template <class T>
    void writeChild(T* child);

#define ZDV_PORTAL_XML_WRITE_LEVEL(Class)          \
    void write_##Class##_attributes(Class* object); \
    void write_##Class##_IDREFS(Class* object);     \
    void write_##Class##_compositions(Class* object);
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_WRITE_LEVEL)
#undef ZDV_PORTAL_XML_WRITE_LEVEL
};
