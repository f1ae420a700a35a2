#pragma once
// ZdvQueryXMLWriteVisitor: writes query-model objects into a model XML file. Every object
// is one element named after its class: its identifier first ("Id"), its value attributes
// and its reference attributes level by level from the root level up; the objects it
// holds follow as child elements, three blanks deeper per class level between. Objects
// that are only referred to are numbered where the reference is written and written once,
// before the top element's end tag. Geodata objects go to the geodata XML writer of the
// same file (the spatial objects of a query, feature types, attributes, shapes, the
// geodata set of a result ...), which numbers from the same table. Texts stand as they
// are but for the double quote ("&quot;").
//
// Writing a file: writeQueryXMLFile (ZdvQueryXMLFile.h), or by hand: the visitor from
// ZdvQueryXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor;
// closeStream; destroy the visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "QueryAcceptMethod.h"
#include "XMLVisitorBase.h"
#include "ZdvQueryVisitor.h"
#include "ZsQueryXMLVisitor_export.h"

class ZdvGeodataXMLWriteVisitor;

class ZSQUERYXMLVISITOR_EXPORT ZdvQueryXMLWriteVisitor
    : public XMLWriteVisitorBase<ZdvQueryVisitor, QueryAbstractMethod> {
public:
    static constexpr bool lineEnds = false;
    static constexpr bool indents = true;

    // A visitor for a helper: the file name is "xml.out".
    ZdvQueryXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvQueryXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // Destroys the geodata writer of the file and unregisters from ZdvQueryXMLFactory,
    // which releases the file's helper and table; queued objects are not written.
    ~ZdvQueryXMLWriteVisitor() override;

#define ZDV_QUERY_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_QUERY_CLASSES(ZDV_QUERY_XML_WRITE_VISIT)
#undef ZDV_QUERY_XML_WRITE_VISIT

    // Writes the queued objects, oldest first, those queued meanwhile included, then those
    // of the geodata writer of the file.
    void writeRemainingObjects();

private:
    ZS_XML_WRITE_VISITOR_FRIENDS

    ZdvGeodataXMLWriteVisitor* geodata();
    template <class T>
    void numberTarget(T* target);
    template <class T>
    void writeChild(T* child);

#define ZDV_QUERY_XML_WRITE_LEVEL(Class)            \
    void write_##Class##_attributes(Class* object); \
    void write_##Class##_IDREFS(Class* object);     \
    void write_##Class##_compositions(Class* object);
    ZDI_QUERY_CLASSES(ZDV_QUERY_XML_WRITE_LEVEL)
#undef ZDV_QUERY_XML_WRITE_LEVEL
};
