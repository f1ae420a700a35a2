#pragma once
// A queued write of the archive XML writer: an archive object that received its
// identifier through a reference before its element was written. The writer owns the
// entry; the object is not owned. The portal writer queues archive objects on the archive
// writer of its file with these.
#include "ZdvArchiveVisitor.h"
#include "ZsArchiveXMLVisitor_export.h"

class ZSARCHIVEXMLVISITOR_EXPORT ArchiveAbstractMethod {
public:
    ArchiveAbstractMethod() = default;
    ArchiveAbstractMethod(const ArchiveAbstractMethod&) = default;
    ArchiveAbstractMethod& operator=(const ArchiveAbstractMethod&) = default;
    virtual ~ArchiveAbstractMethod();
    // Lets the object accept the visitor, which writes its element.
    virtual void acceptVisitor(ZdvArchiveVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the archive model, complete where the template is used.
template <class T>
class ArchiveAcceptMethod : public ArchiveAbstractMethod {
public:
    explicit ArchiveAcceptMethod(T* object) : object(object) {}

    void acceptVisitor(ZdvArchiveVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};
