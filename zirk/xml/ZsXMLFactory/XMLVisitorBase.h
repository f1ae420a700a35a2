#pragma once
// What the XML reader and the XML writer of every server-dialogue model (query, archive,
// portal, action, name) hold alike: the file's helper and identifier table, the file name
// under which the model's factory knows the visitor, the pending bindings of a reader and
// the queued writes of a writer. Each model's visitor derives from one of these over its
// model's visitor interface and adds only its own classes.
//
// The model kit (XMLModelKit.h) reads and writes the elements through the members below;
// a visitor names the kit's templates its friends with ZS_XML_READ_VISITOR_FRIENDS or
// ZS_XML_WRITE_VISITOR_FRIENDS.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "XMLElementReader.h"
#include "XMLIDTable.h"
#include "XMLTokenWriter.h"
#include "ZsVisitQueue.h"

class ReadHelper;
class WriteHelper;

namespace xmlkit {
template <class Reader>
struct ReadFields;
template <class Base, class Reader, class C, class T, class M>
class ConcreteMethod;
template <class R, class C>
void readElement(R&, C*, const char*, bool (R::*)(C*, const std::string&),
                 bool (R::*)(C*, const std::string&));
template <class R>
void performOwn(R&);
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

#define ZS_XML_READ_VISITOR_FRIENDS                                                         \
    template <class Reader>                                                                 \
    friend struct xmlkit::ReadFields;                                                       \
    template <class Base, class Reader, class C, class T, class M>                         \
    friend class xmlkit::ConcreteMethod;                                                    \
    template <class R, class C>                                                             \
    friend void xmlkit::readElement(R&, C*, const char*, bool (R::*)(C*, const std::string&), \
                                    bool (R::*)(C*, const std::string&));                   \
    template <class R>                                                                      \
    friend void xmlkit::performOwn(R&);

#define ZS_XML_WRITE_VISITOR_FRIENDS                                                  \
    template <class W>                                                                \
    friend struct xmlkit::WriteValues;                                                \
    template <class W>                                                                \
    friend struct xmlkit::WriteRefs;                                                  \
    template <class W>                                                                \
    friend struct xmlkit::WriteChildren;                                              \
    template <class W>                                                                \
    friend void xmlkit::writeIndentation(W&);                                         \
    template <class W, class C>                                                       \
    friend void xmlkit::writeElement(W&, C*, const char*, void (W::*)(C*), void (W::*)(C*), \
                                     void (W::*)(C*));

// Reader is the model's reader (it gives makeElement), Visitor the model's visitor
// interface, M the model's deferred binding (with perform(Reader*)).
template <class Reader, class Visitor, class M>
class XMLReadVisitorBase : public Visitor {
public:
    using Method = M;

    // A copy would share the pending bindings it owns.
    XMLReadVisitorBase(const XMLReadVisitorBase&) = delete;
    XMLReadVisitorBase& operator=(const XMLReadVisitorBase&) = delete;

    // The next tag of the file ("<" and the element's name for a start tag); "" at the
    // end.
    std::string getStartOrEndTag() { return elements_.nextTag(); }
    // The object that makeElement makes of the element whose start tag is given.
    void* makeObject(std::string tag) { return self().makeElement(tag).object; }
    int numObjectsRead() const { return idTable_->numObjectsRead(); }
    void* tableFindObj(std::int32_t id) const { return idTable_->findObj(id); }
    // The problems met in the file so far, by every reader of the file.
    const std::vector<std::string>& errors() const { return idTable_->errors(); }

    XMLRead_IDTable* idTable_;
    ReadHelper* readHelper_;

protected:
    // A visitor for a helper has the file name "xml.out".
    XMLReadVisitorBase(std::string fileName, XMLRead_IDTable* table, ReadHelper* helper,
                       bool forHelper)
        : idTable_(table), readHelper_(helper), fileName_(std::move(fileName)),
          forHelper_(forHelper), elements_(table, helper),
          makeStep_([this](const std::string& tag) { return self().makeElement(tag); })
    {
    }
    ~XMLReadVisitorBase() override = default;

    Reader& self() { return static_cast<Reader&>(*this); }

    std::string fileName_;
    bool forHelper_ = false;
    XMLElementReader elements_;
    XMLElementReader::Make makeStep_;
    std::vector<std::unique_ptr<M>> methods_;
};

// Visitor is the model's visitor interface, M the model's queued write (with
// acceptVisitor(Visitor*) and getObject()).
template <class Visitor, class M>
class XMLWriteVisitorBase : public Visitor {
public:
    // A copy would share the queue it owns.
    XMLWriteVisitorBase(const XMLWriteVisitorBase&) = delete;
    XMLWriteVisitorBase& operator=(const XMLWriteVisitorBase&) = delete;

    // Writes "ID" and the object's number (ID-1 for null); true only when the object got
    // its number now.
    bool writeID(const void* object) { return xmlWriteID(writeHelper_, idTable_, object); }
    // Queues a write and takes it over.
    void addNotWrittenObject(M* method)
    {
        if (method != nullptr)
            notWrittenObjects_.push(method);
    }
    // Deletes the first queued write of the object, if any.
    void removeNotWrittenObject(const void* object) { notWrittenObjects_.removeFirst(object); }
    int numNotWrittenObjects() const { return notWrittenObjects_.size(); }

    const std::string& getFileName() const { return fileName_; }

    WriteHelper* writeHelper_;
    // The object whose element is the outermost one.
    void* topObject_ = nullptr;
    XMLWrite_IDTable* idTable_;

protected:
    // A visitor for a helper has the file name "xml.out".
    XMLWriteVisitorBase(std::string fileName, XMLWrite_IDTable* table, WriteHelper* helper,
                        bool forHelper)
        : writeHelper_(helper), idTable_(table), fileName_(std::move(fileName)),
          forHelper_(forHelper)
    {
    }
    ~XMLWriteVisitorBase() override = default;

    // Writes this writer's queued objects, oldest first, those queued meanwhile included;
    // writing each element removes (and deletes) its entry first.
    void writeOwnRemainingObjects()
    {
        notWrittenObjects_.drain([this](M* method) { method->acceptVisitor(this); });
    }

    std::string fileName_;
    bool forHelper_ = false;
    std::string indent_;
    int depth_ = 0;
    ZsVisitQueue<M> notWrittenObjects_;
    // The objects whose element is being written, innermost last.
    std::vector<const void*> active_;
};
