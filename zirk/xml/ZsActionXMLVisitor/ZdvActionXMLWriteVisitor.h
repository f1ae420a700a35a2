#pragma once
// ZdvActionXMLWriteVisitor: writes action-model objects (action sequences, actions,
// selection sets) into a model XML file: one element per object, named after its class,
// with its identifier first and every attribute on a line of its own; the actions of a
// sequence, the selection set of an erase or a modify, the extremal object of a reindex
// and the query of a query set follow as child elements. Objects only referred to are
// written before the top element's end tag. Geodata objects and queries go to the geodata
// and query XML writers of the same file, which number from the same table. Nothing is
// indented. Texts stand as they are but for the double quote ("&quot;"). A lock action is written under its own name; an
// archive-log action as a plain action (its own data is not written).
//
// Writing a file: writeActionXMLFile (ZdvActionXMLFile.h), or by hand: the visitor from
// ZdvActionXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor;
// closeStream; destroy the visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "ActionAcceptMethod.h"
#include "XMLVisitorBase.h"
#include "ZdvActionVisitor.h"
#include "ZsActionXMLVisitor_export.h"

class ZdvGeodataXMLWriteVisitor;
class ZdvQueryXMLWriteVisitor;

class ZSACTIONXMLVISITOR_EXPORT ZdvActionXMLWriteVisitor
    : public XMLWriteVisitorBase<ZdvActionVisitor, ActionAbstractMethod> {
public:
    static constexpr bool lineEnds = true;
    static constexpr bool indents = false;

    // A visitor for a helper: the file name is "xml.out".
    ZdvActionXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvActionXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // Destroys the geodata and query writers of the file and unregisters from
    // ZdvActionXMLFactory, which releases the file's helper and table; queued objects are
    // not written.
    ~ZdvActionXMLWriteVisitor() override;

#define ZDV_ACTION_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_ACTION_CLASSES(ZDV_ACTION_XML_WRITE_VISIT)
#undef ZDV_ACTION_XML_WRITE_VISIT

    // Writes the queued objects, oldest first, those queued meanwhile included, then those
    // of the geodata and query writers of the file.
    void writeRemainingObjects();

private:
    ZS_XML_WRITE_VISITOR_FRIENDS

    ZdvGeodataXMLWriteVisitor* geodata();
    ZdvQueryXMLWriteVisitor* query();
    template <class T>
    void numberTarget(T* target);
    template <class T>
    void writeChild(T* child);

#define ZDV_ACTION_XML_WRITE_LEVEL(Class)             \
    void write_##Class##_attributes(Class* object); \
    void write_##Class##_IDREFS(Class* object);     \
    void write_##Class##_compositions(Class* object);
    ZDI_ACTION_CLASSES(ZDV_ACTION_XML_WRITE_LEVEL)
    ZDV_ACTION_XML_WRITE_LEVEL(ZdiLock)
#undef ZDV_ACTION_XML_WRITE_LEVEL
};
