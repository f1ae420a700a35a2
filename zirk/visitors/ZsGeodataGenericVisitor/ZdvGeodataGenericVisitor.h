#pragma once
// ZdvGeodataGenericVisitor: a complete, ordered walk of the geodata model. Handed any
// object, it visits the object and, depth first, everything the object holds; for every
// class level it calls an entry and an exit hook, and after the children of each level a
// compositions-exit hook (all empty and virtual). Objects that are only referred to are
// not walked where they are met: each one not yet visited is queued and visited when the
// visit of the top object ends, first queued first.
//
// Derived visitors override hooks, entry(), exit() and
// visit_ZdiCodeListAttributeType_compositions, never a visit_ operation, and start a walk
// in five steps: clear visitedObjects, set topObject, entry(), the object's accept with
// the visitor, exit(). Owning visitors (the query and portal visitors) queue on it with
// addNotWrittenObject and drain it with writeRemainingObjects.
//
// An object met again while its own visit is under way (a feature among its own
// compositions) is not walked a second time, so that a cycle cannot recurse for ever.
#include <set>
#include <unordered_set>

#include "ZdvGeodataVisitor.h"
#include "ZsGeodataGenericVisitor_export.h"
#include "ZsVisitQueue.h"

// A deferred visit: holds an object, not owned, and lets it accept a visitor later.
class ZSGEODATAGENERICVISITOR_EXPORT GeodataGenericAbstractMethod {
public:
    GeodataGenericAbstractMethod() = default;
    GeodataGenericAbstractMethod(const GeodataGenericAbstractMethod&) = default;
    GeodataGenericAbstractMethod& operator=(const GeodataGenericAbstractMethod&) = default;
    virtual ~GeodataGenericAbstractMethod();
    virtual void accept(ZdvGeodataVisitor* visitor) = 0;
    virtual void* getObject() = 0;
};

// T is a class of the geodata model (complete where the template is used).
template <class T>
class GeodataGenericAcceptMethod : public GeodataGenericAbstractMethod {
public:
    explicit GeodataGenericAcceptMethod(T* object) : object(object) {}

    void accept(ZdvGeodataVisitor* visitor) override { object->accept(visitor); }

    void* getObject() override { return object; }

    T* object;
};

class ZSGEODATAGENERICVISITOR_EXPORT ZdvGeodataGenericVisitor : public ZdvGeodataVisitor {
public:
    ZdvGeodataGenericVisitor();
    // Copies topObject and visitedObjects; the copy starts with no deferred visits.
    ZdvGeodataGenericVisitor(const ZdvGeodataGenericVisitor& other);
    ZdvGeodataGenericVisitor& operator=(const ZdvGeodataGenericVisitor& other);
    // Deletes the deferred visits still queued without running them.
    ~ZdvGeodataGenericVisitor() override;

#define ZDV_GENERIC_VISIT(Class) void visit_##Class(Class* object) override;
    ZDI_GEODATA_CLASSES(ZDV_GENERIC_VISIT)
#undef ZDV_GENERIC_VISIT

    // The children of a code-list attribute type's levels and its code types (its own
    // list only), each queued unless visited; replaceable by derived visitors.
    virtual void visit_ZdiCodeListAttributeType_compositions(ZdiCodeListAttributeType* object);

    virtual void entry() {}
    virtual void exit() {}

#define ZDV_GENERIC_HOOKS(Class)                              \
    virtual void action_##Class##_entry(Class*) {}            \
    virtual void action_##Class##_exit(Class*) {}             \
    virtual void action_##Class##_compositions_exit(Class*) {}
    ZDI_GEODATA_CLASSES(ZDV_GENERIC_HOOKS)
#undef ZDV_GENERIC_HOOKS

    // Appends a deferred visit and takes it over; duplicates are not looked for.
    void addNotWrittenObject(GeodataGenericAbstractMethod* method);
    // Runs the deferred visits, oldest first, until none is left (those queued meanwhile
    // included).
    void writeRemainingObjects();

protected:
    // The object with which the current walk started; its visit ends with the deferred
    // visits. Set by the code that starts the walk.
    void* topObject = nullptr;
    // Every object whose visit has begun since the set was last cleared.
    std::set<const void*> visitedObjects;

private:
    int numNotWrittenObjects() const;
    // Deletes the first deferred visit of the object, if any.
    void removeNotWrittenObject(const void* object);

    template <class C>
    void visitOne(C* object);
    // An operator and the operators below it, with a stack instead of recursion: a
    // constraint tree may be as deep as a value list is long.
    void visitConstraintTree(ZdiConstraintOperator* root);
    // The parts of one visit before and after the object's compositions; begin is false
    // when the object's visit is already under way.
    bool beginVisit(const void* key);
    void endVisit(const void* key);

    // The level chain of hooks and the children level by level, per class (overloaded
    // on the exact class; every class has both).
#define ZDV_GENERIC_LEVEL(Class) \
    void runAction(Class* object); \
    void compositions(Class* object);
    ZDI_GEODATA_CLASSES(ZDV_GENERIC_LEVEL)
#undef ZDV_GENERIC_LEVEL

    template <class T>
    void child(T* object);
    template <class T>
    void reference(T* object);

    ZsVisitQueue<GeodataGenericAbstractMethod> notWrittenObjects;
    // The objects whose visit is under way.
    std::unordered_set<const void*> active_;
};
