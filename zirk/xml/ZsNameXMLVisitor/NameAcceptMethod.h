#pragma once
// A queued write of the name XML writer: an object that received its identifier through a
// reference before its element was written. The writer owns the entry; the object is not
// owned.
#include "ZdvNameVisitor.h"
#include "ZsNameXMLVisitor_export.h"

class ZSNAMEXMLVISITOR_EXPORT NameAbstractMethod {
public:
    NameAbstractMethod() = default;
    NameAbstractMethod(const NameAbstractMethod&) = default;
    NameAbstractMethod& operator=(const NameAbstractMethod&) = default;
    virtual ~NameAbstractMethod();
    // Lets the object accept the visitor, which writes its element.
    virtual void acceptVisitor(ZdvNameVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the name model, complete where the template is used.
template <class T>
class NameAcceptMethod : public NameAbstractMethod {
public:
    explicit NameAcceptMethod(T* object) : object(object) {}

    void acceptVisitor(ZdvNameVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};
