#pragma once
// ZdvPortalXMLWriteVisitor: writes portal-model objects (the task and profile files)
// into a model XML file. Every object is one element named after its class: its
// identifier first ("Id"), its value attributes and its reference attributes level by
// level from the root level up; the objects it holds follow as child elements, three
// blanks deeper per class level between. Objects that are only referred to are numbered
// where the reference is written and written once, before the top element's end tag.
// List entries marked deleted are left out. Archive objects, queries and geodata sets go
// to those models' XML writers of the same file, which number from the same table. Texts
// are escaped; a user's password is written empty.
//
// Writing a file: writePortalXMLFile (ZdvPortalXMLFile.h), or by hand: the visitor from
// ZdvPortalXMLFactory; clearTable on idTable_; openStream on writeHelper_ (nothing is
// written when it gives 0); set topObject_ and let the object accept the visitor (the
// managers: their accept); closeStream; destroy the visitor.
#include <cstdint>
#include <string>
#include <vector>

#include "PortalAcceptMethod.h"
#include "ZdvPortalVisitor.h"
#include "ZsPortalXMLVisitor_export.h"
#include "ZsVisitQueue.h"

class WriteHelper;
class XMLWrite_IDTable;
class ZdvArchiveXMLWriteVisitor;
class ZdvGeodataXMLWriteVisitor;
class ZdvQueryXMLWriteVisitor;

namespace xmlkit {
template <class W>
struct WriteValues;
template <class W>
struct WriteRefs;
template <class W>
struct WriteChildren;
template <class W>
void writeIndentation(W&);
template <class W, class C>
void writeElement(W&, C*, const char*, void (W::*)(C*), void (W::*)(C*), void (W::*)(C*));
} // namespace xmlkit

class ZSPORTALXMLVISITOR_EXPORT ZdvPortalXMLWriteVisitor : public ZdvPortalVisitor {
public:
    static constexpr bool lineEnds = false;
    static constexpr bool indents = true;

    // A visitor for a helper: the file name is "xml.out".
    ZdvPortalXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper);
    ZdvPortalXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper);
    // A copy would share the queue it owns.
    ZdvPortalXMLWriteVisitor(const ZdvPortalXMLWriteVisitor&) = delete;
    ZdvPortalXMLWriteVisitor& operator=(const ZdvPortalXMLWriteVisitor&) = delete;
    // Destroys the geodata, archive and query writers of the file and unregisters from
    // ZdvPortalXMLFactory, which releases the file's helper and table; queued objects are
    // not written.
    ~ZdvPortalXMLWriteVisitor() override;

#define ZDV_PORTAL_XML_WRITE_VISIT(Class) void visit_##Class(Class* object) override;
    ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_WRITE_VISIT)
#undef ZDV_PORTAL_XML_WRITE_VISIT

    // Writes "ID" and the object's number (ID-1 for null); true only when the object got
    // its number now.
    bool writeID(const void* object);
    // Queues a write and takes it over.
    void addNotWrittenObject(PortalAbstractMethod* method);
    // Deletes the first queued write of the object, if any.
    void removeNotWrittenObject(const void* object);
    int numNotWrittenObjects() const;
    // Writes the queued objects, oldest first, those queued meanwhile included, then those
    // of the geodata, archive and query writers of the file.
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
    template <class W>
    friend void xmlkit::writeIndentation(W&);
    template <class W, class C>
    friend void xmlkit::writeElement(W&, C*, const char*, void (W::*)(C*), void (W::*)(C*),
                                     void (W::*)(C*));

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

    std::string fileName_;
    bool forHelper_ = false;
    std::string indent_;
    int depth_ = 0;
    ZsVisitQueue<PortalAbstractMethod> notWrittenObjects_;
    // The objects whose element is being written, innermost last.
    std::vector<const void*> active_;
};
