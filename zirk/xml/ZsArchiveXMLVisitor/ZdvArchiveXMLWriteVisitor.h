#pragma once
// ZdvArchiveXMLWriteVisitor: writes archive-model objects into a model XML file. Every
// object is one element named after its class: its identifier first ("Id"), its value
// attributes and its reference attributes level by level from the root level up; the
// objects it holds follow as child elements, three blanks deeper per class level between.
// Objects that are only referred to are numbered where the reference is written and
// written once, before the top element's end tag. List entries marked deleted are left
// out. The query of an area of interest goes to the query XML writer of the same file,
// which numbers from the same table. Texts stand as they are but for the double quote
// ("&quot;"); the value of a connect string that holds a password is written empty.
//
// Writing a file: writeArchiveXMLFile (ZdvArchiveXMLFile.h), or by hand: the visitor from
// ZdvArchiveXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor (the
// managers: their accept, or visit_ZsaArchiveManager directly); closeStream; destroy the
// visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveAcceptMethod.h"
#include "XMLVisitorBase.h"
#include "ZdvArchiveVisitor.h"
#include "ZsArchiveXMLVisitor_export.h"

class ZdvQueryXMLWriteVisitor;

class ZSARCHIVEXMLVISITOR_EXPORT ZdvArchiveXMLWriteVisitor
    : public XMLWriteVisitorBase<ZdvArchiveVisitor, ArchiveAbstractMethod> {
public:
    static constexpr bool lineEnds = false;
    static constexpr bool indents = true;

    // A visitor for a helper: the file name is "xml.out".
    ZdvArchiveXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvArchiveXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // Destroys the query writer of the file (and with it the geodata writer) and
    // unregisters from ZdvArchiveXMLFactory, which releases the file's helper and table;
    // queued objects are not written.
    ~ZdvArchiveXMLWriteVisitor() override;

#define ZDV_ARCHIVE_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_XML_WRITE_VISIT)
#undef ZDV_ARCHIVE_XML_WRITE_VISIT

    // Writes the queued objects, oldest first, those queued meanwhile included, then those
    // of the query writer of the file (and its geodata writer's).
    void writeRemainingObjects();

private:
    ZS_XML_WRITE_VISITOR_FRIENDS

    ZdvQueryXMLWriteVisitor* query();
    template <class T>
    void numberTarget(T* target);
    template <class T>
    void writeChild(T* child);

#define ZDV_ARCHIVE_XML_WRITE_LEVEL(Class)          \
    void write_##Class##_attributes(Class* object); \
    void write_##Class##_IDREFS(Class* object);     \
    void write_##Class##_compositions(Class* object);
    ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_XML_WRITE_LEVEL)
#undef ZDV_ARCHIVE_XML_WRITE_LEVEL
};
