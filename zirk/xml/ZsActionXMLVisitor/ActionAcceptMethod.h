#pragma once
// A queued write of the action XML writer: an object that received its identifier through a
// reference before its element was written. The writer owns the entry; the object is not
// owned.
#include "ZdvActionVisitor.h"
#include "ZsActionXMLVisitor_export.h"

class ZSACTIONXMLVISITOR_EXPORT ActionAbstractMethod {
public:
    ActionAbstractMethod() = default;
    ActionAbstractMethod(const ActionAbstractMethod&) = default;
    ActionAbstractMethod& operator=(const ActionAbstractMethod&) = default;
    virtual ~ActionAbstractMethod();
    // Lets the object accept the visitor, which writes its element.
    virtual void acceptVisitor(ZdvActionVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the action model, complete where the template is used.
template <class T>
class ActionAcceptMethod : public ActionAbstractMethod {
public:
    explicit ActionAcceptMethod(T* object) : object(object) {}

    void acceptVisitor(ZdvActionVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};
