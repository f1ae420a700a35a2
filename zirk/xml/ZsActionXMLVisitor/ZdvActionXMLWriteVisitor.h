#pragma once
// ZdvActionXMLWriteVisitor: writes action-model objects (action sequences, actions,
// selection sets) into a model XML file: one element per object, named after its class,
// with its identifier first and every attribute on a line of its own; the actions of a
// sequence, the selection set of an erase or a modify, the extremal object of a reindex
// and the query of a query set follow as child elements. Objects only referred to are
// written before the top element's end tag. Geodata objects and queries go to the geodata
// and query XML writers of the same file, which number from the same table. Nothing is
// indented. Texts are escaped. A lock action is written under its own name; an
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
#include "ZdvActionVisitor.h"
#include "ZsActionXMLVisitor_export.h"
#include "ZsVisitQueue.h"

class WriteHelper;
class XMLWrite_IDTable;
class ZdvGeodataXMLWriteVisitor;
class ZdvQueryXMLWriteVisitor;

namespace xmlkit {
template <class W>
struct WriteValues;
template <class W>
struct WriteRefs;
template <class W>
struct WriteChildren;
template <class W, class C>
void writeElement(W&, C*, const char*, void (W::*)(C*), void (W::*)(C*), void (W::*)(C*));
} // namespace xmlkit

class ZSACTIONXMLVISITOR_EXPORT ZdvActionXMLWriteVisitor : public ZdvActionVisitor {
public:
    static constexpr bool lineEnds = true;
    static constexpr bool indents = false;

    // A visitor for a helper: the file name is "xml.out".
    ZdvActionXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvActionXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // A copy would share the queue it owns.
    ZdvActionXMLWriteVisitor(const ZdvActionXMLWriteVisitor&) = delete;
    ZdvActionXMLWriteVisitor& operator=(const ZdvActionXMLWriteVisitor&) = delete;
    // Destroys the geodata and query writers of the file and unregisters from
    // ZdvActionXMLFactory, which releases the file's helper and table; queued objects are
    // not written.
    ~ZdvActionXMLWriteVisitor() override;

#define ZDV_ACTION_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_ACTION_CLASSES(ZDV_ACTION_XML_WRITE_VISIT)
#undef ZDV_ACTION_XML_WRITE_VISIT

    // Writes "ID" and the object's number (ID-1 for null); true only when the object got
    // its number now.
    bool writeID(const void* object);
    // Queues a write and takes it over.
    void addNotWrittenObject(ActionAbstractMethod* method);
    // Deletes the first queued write of the object, if any.
    void removeNotWrittenObject(const void* object);
    int numNotWrittenObjects() const;
    // Writes the queued objects, oldest first, those queued meanwhile included, then those
    // of the geodata and query writers of the file.
    void writeRemainingObjects();

    const std::string& getFileName() const { return fileName_; }

    WriteHelper* writeHelper_;
    // The object whose element is the outermost one.
    void* topObject_ = nullptr;
    XMLWrite_IDTable* idTable_;

private:
    template <class W>
    friend struct xmlkit::WriteValues;
    template <class W>
    friend struct xmlkit::WriteRefs;
    template <class W>
    friend struct xmlkit::WriteChildren;
    template <class W, class C>
    friend void xmlkit::writeElement(W&, C*, const char*, void (W::*)(C*), void (W::*)(C*),
                                     void (W::*)(C*));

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

    std::string fileName_;
    bool forHelper_ = false;
    ZsVisitQueue<ActionAbstractMethod> notWrittenObjects_;
    std::vector<const void*> active_;
};
