#pragma once
// A queued write of the geodata XML writer: an object that received its identifier
// through a reference before its element was written. The writer owns the entry; the
// object is not owned. The writers of the other models queue geodata objects on the
// geodata writer of their file with these.
#include "ZdvGeodataVisitor.h"
#include "ZsGeodataXMLVisitor_export.h"

class ZSGEODATAXMLVISITOR_EXPORT GeodataAbstractMethod {
public:
    GeodataAbstractMethod() = default;
    GeodataAbstractMethod(const GeodataAbstractMethod&) = default;
    GeodataAbstractMethod& operator=(const GeodataAbstractMethod&) = default;
    virtual ~GeodataAbstractMethod();
    // Lets the object accept the visitor, which writes its element.
    virtual void accept(ZdvGeodataVisitor* visitor) = 0;
    virtual void* getObject() = 0;

    // The name the writers of the other models use for accept.
    void acceptVisitor(ZdvGeodataVisitor* visitor) { accept(visitor); }
};

// T is a class of the geodata model, complete where the template is used.
template <class T>
class GeodataAcceptMethod : public GeodataAbstractMethod {
public:
    explicit GeodataAcceptMethod(T* object) : object(object) {}

    void accept(ZdvGeodataVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};
