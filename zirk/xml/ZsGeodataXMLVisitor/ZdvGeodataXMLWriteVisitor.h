#pragma once
// ZdvGeodataXMLWriteVisitor: writes geodata model objects into a model XML file. Every
// object is one element named after its class, with its identifier first ("Id"), its value
// attributes and its reference attributes level by level from the root level up; the
// objects it holds follow as child elements, each class level's children three blanks
// deeper per level between. Objects that are only referred to (types, geometry of
// features, reference systems ...) are numbered where the reference is written and
// written once, when the top object's children are done, before its end tag.
//
// Writing a file (the factory, ZdvGeodataXMLFactory, hands out the visitor with the
// file's helper and table): clearTable on idTable; openStream on helper (nothing is
// written when it gives 0); set topObject and let the object accept the visitor;
// closeStream; destroy the visitor, which releases the file's helper and table.
// writeGeodataXMLFile (ZdvGeodataXMLFile.h) does all of this.
#include <cstdint>
#include <string>
#include <vector>

#include "GeodataAcceptMethod.h"
#include "ZdvGeodataVisitor.h"
#include "ZsGeodataXMLVisitor_export.h"
#include "ZsVisitQueue.h"

class WriteHelper;
class XMLWrite_IDTable;

namespace zdixml {
struct WriteAccess;
}

class ZSGEODATAXMLVISITOR_EXPORT ZdvGeodataXMLWriteVisitor : public ZdvGeodataVisitor {
public:
    // A visitor for a helper: the file name is "xml.out"; the constructor says so on the
    // standard output ("XMLWriteVisitor: new XMLFile created...").
    ZdvGeodataXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvGeodataXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // A copy would share the queue it owns.
    ZdvGeodataXMLWriteVisitor(const ZdvGeodataXMLWriteVisitor&) = delete;
    ZdvGeodataXMLWriteVisitor& operator=(const ZdvGeodataXMLWriteVisitor&) = delete;
    // Unregisters from ZdvGeodataXMLFactory, which destroys the file's helper and table;
    // queued objects still in the list are not written.
    ~ZdvGeodataXMLWriteVisitor() override;

    // Writes "ID" and the object's number (ID-1 for null); true only when the object got
    // its number now.
    bool writeID(const void* object);
    // Queues a write and takes it over.
    void addNotWrittenObject(GeodataAbstractMethod* method);
    int numNotWrittenObjects() const;
    // Deletes the first queued write of the object, if any.
    void removeNotWrittenObject(const void* object);
    // Writes the queued objects, oldest first, those queued meanwhile included.
    void writeRemainingObjects();

    const std::string& getFileName() const { return fileName; }
    // Why the objects cannot be written as a whole ("" while they can): elements nested
    // deeper than a reader takes are not written, and the file is then no document.
    const std::string& refusal() const { return refusal_; }

#define ZDV_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_GEODATA_CLASSES(ZDV_XML_WRITE_VISIT)
#undef ZDV_XML_WRITE_VISIT

    WriteHelper* helper;
    // The object whose element is the outermost one.
    void* topObject = nullptr;
    XMLWrite_IDTable* idTable;

private:
    friend struct zdixml::WriteAccess;

    template <class C>
    void writeElement(C* object, const char* name, void (ZdvGeodataXMLWriteVisitor::*attributes)(C*),
                      void (ZdvGeodataXMLWriteVisitor::*idrefs)(C*),
                      void (ZdvGeodataXMLWriteVisitor::*compositions)(C*));
    void writeIndentation();

#define ZDV_XML_WRITE_LEVEL(Class)                 \
    void write_##Class##_attributes(Class* object); \
    void write_##Class##_IDREFS(Class* object);     \
    void write_##Class##_compositions(Class* object);
    ZDI_GEODATA_CLASSES(ZDV_XML_WRITE_LEVEL)
#undef ZDV_XML_WRITE_LEVEL

    std::string fileName;
    bool forHelper = false;
    int level = 0;
    ZsVisitQueue<GeodataAbstractMethod> notWrittenObjects;
    // The objects whose element is being written, innermost last.
    std::vector<const void*> active_;
    std::string refusal_;
};
