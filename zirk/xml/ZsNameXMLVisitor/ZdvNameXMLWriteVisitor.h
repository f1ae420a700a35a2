#pragma once
// ZdvNameXMLWriteVisitor: writes name-model objects (server entries, server lists and the
// client manager) into a model XML file: one element per object, named after its class,
// with its identifier first and every attribute on a line of its own; the entries of a
// list and the lists of the manager follow as child elements. Nothing is indented. Texts
// are escaped.
//
// Writing a file: writeNameXMLFile (ZdvNameXMLFile.h), or by hand: the visitor from
// ZdvNameXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor;
// closeStream; destroy the visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "NameAcceptMethod.h"
#include "ZdvNameVisitor.h"
#include "ZsNameXMLVisitor_export.h"
#include "ZsVisitQueue.h"

class WriteHelper;
class XMLWrite_IDTable;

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

class ZSNAMEXMLVISITOR_EXPORT ZdvNameXMLWriteVisitor : public ZdvNameVisitor {
public:
    static constexpr bool lineEnds = true;
    static constexpr bool indents = false;

    // A visitor for a helper: the file name is "xml.out".
    ZdvNameXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvNameXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // A copy would share the queue it owns.
    ZdvNameXMLWriteVisitor(const ZdvNameXMLWriteVisitor&) = delete;
    ZdvNameXMLWriteVisitor& operator=(const ZdvNameXMLWriteVisitor&) = delete;
    // Unregisters from ZdvNameXMLFactory, which releases the file's helper and table;
    // queued objects are not written.
    ~ZdvNameXMLWriteVisitor() override;

#define ZDV_NAME_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDC_NAME_CLASSES(ZDV_NAME_XML_WRITE_VISIT)
#undef ZDV_NAME_XML_WRITE_VISIT

    // Writes "ID" and the object's number (ID-1 for null); true only when the object got
    // its number now.
    bool writeID(const void* object);
    // Queues a write and takes it over.
    void addNotWrittenObject(NameAbstractMethod* method);
    // Deletes the first queued write of the object, if any.
    void removeNotWrittenObject(const void* object);
    int numNotWrittenObjects() const;
    // Writes the queued objects, oldest first, those queued meanwhile included.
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

    std::string fileName_;
    bool forHelper_ = false;
    ZsVisitQueue<NameAbstractMethod> notWrittenObjects_;
    std::vector<const void*> active_;
};
