#pragma once
// ZdvNameXMLWriteVisitor: writes name-model objects (server entries, server lists and the
// client manager) into a model XML file: one element per object, named after its class,
// with its identifier first and every attribute on a line of its own; the entries of a
// list and the lists of the manager follow as child elements. Nothing is indented. Texts
// stand as they are but for the double quote ("&quot;").
//
// Writing a file: writeNameXMLFile (ZdvNameXMLFile.h), or by hand: the visitor from
// ZdvNameXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor;
// closeStream; destroy the visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "NameAcceptMethod.h"
#include "XMLVisitorBase.h"
#include "ZdvNameVisitor.h"
#include "ZsNameXMLVisitor_export.h"


class ZSNAMEXMLVISITOR_EXPORT ZdvNameXMLWriteVisitor
    : public XMLWriteVisitorBase<ZdvNameVisitor, NameAbstractMethod> {
public:
    static constexpr bool lineEnds = true;
    static constexpr bool indents = false;

    // A visitor for a helper: the file name is "xml.out".
    ZdvNameXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvNameXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // Unregisters from ZdvNameXMLFactory, which releases the file's helper and table;
    // queued objects are not written.
    ~ZdvNameXMLWriteVisitor() override;

#define ZDV_NAME_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDC_NAME_CLASSES(ZDV_NAME_XML_WRITE_VISIT)
#undef ZDV_NAME_XML_WRITE_VISIT

    // Writes the queued objects, oldest first, those queued meanwhile included.
    void writeRemainingObjects();

private:
    ZS_XML_WRITE_VISITOR_FRIENDS

    template <class T>
    void numberTarget(T* target);
    template <class T>
    void writeChild(T* child);

#define ZDV_NAME_XML_WRITE_LEVEL(Class)             \
    void write_##Class##_attributes(Class* object); \
    void write_##Class##_IDREFS(Class* object);     \
    void write_##Class##_compositions(Class* object);
    ZDC_NAME_CLASSES(ZDV_NAME_XML_WRITE_LEVEL)
#undef ZDV_NAME_XML_WRITE_LEVEL
};
