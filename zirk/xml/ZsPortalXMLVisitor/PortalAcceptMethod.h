#pragma once
// A queued write of the portal XML writer: a portal object that received its
// identifier through a reference before its element was written. The writer owns the
// entry; the object is not owned.
#include "ZdvPortalVisitor.h"
#include "ZsPortalXMLVisitor_export.h"

class ZSPORTALXMLVISITOR_EXPORT PortalAbstractMethod {
public:
    PortalAbstractMethod() = default;
    PortalAbstractMethod(const PortalAbstractMethod&) = default;
    PortalAbstractMethod& operator=(const PortalAbstractMethod&) = default;
    virtual ~PortalAbstractMethod();
    // Lets the object accept the visitor, which writes its element.
    virtual void acceptVisitor(ZdvPortalVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the portal model, complete where the template is used.
template <class T>
class PortalAcceptMethod : public PortalAbstractMethod {
public:
    explicit PortalAcceptMethod(T* object) : object(object) {}

    void acceptVisitor(ZdvPortalVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};
