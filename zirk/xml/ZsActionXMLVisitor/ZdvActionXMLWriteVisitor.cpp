/*
 * Writes action-model objects as XML elements and passes geodata objects and queries to the
 * writers of those models. A visit method gives xmlkit::writeElement three functions of the class,
 * for values, references and child elements, and each of them writes the base levels before its
 * own. Children are visited at once, while objects only referred to are numbered and queued.
 * writeRemainingObjects empties the queues, and has to do so before the visitor is destroyed,
 * because the destructor writes nothing.
 */
#include "ZdvActionXMLWriteVisitor.h"

#include <utility>

#include <type_traits>

#include "ActionXMLFields.h"
#include "GeodataAcceptMethod.h"
#include "QueryAcceptMethod.h"
#include "ZdvActionXMLFactory.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLWriteVisitor.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLWriteVisitor.h"

ActionAbstractMethod::~ActionAbstractMethod() = default;

ZdvActionXMLWriteVisitor::ZdvActionXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper)
    : XMLWriteVisitorBase("xml.out", table, helper, true)
{
}

ZdvActionXMLWriteVisitor::ZdvActionXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table,
                                                   WriteHelper* helper)
    : XMLWriteVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvActionXMLWriteVisitor::~ZdvActionXMLWriteVisitor()
{
    // The geodata and query writers of the file go with this one.
    if (forHelper_) {
        // With a helper, the two other writers are unregistered under that helper; with a file
        // name, they are fetched by it and deleted.
        ZdvGeodataXMLFactory::unregisterGeodataXMLWriteVisitor(std::string(), writeHelper_);
        ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor(std::string(), writeHelper_);
        // Last, because it releases the helper that the two calls above use as their key.
        ZdvActionXMLFactory::unregisterActionXMLWriteVisitor(std::string(), writeHelper_, this);
    } else {
        delete ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName_);
        delete ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName_);
        // The other two writers must be gone by now, since this call releases the file's helper
        // and table.
        ZdvActionXMLFactory::unregisterActionXMLWriteVisitor(fileName_, writeHelper_, this);
    }
}

// Uses the same key as this visitor, so that geodata elements land in the same output and draw
// their identifiers from the same table. The lookup is repeated at each call and no pointer is
// kept.
ZdvGeodataXMLWriteVisitor* ZdvActionXMLWriteVisitor::geodata()
{
    return forHelper_ ? ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(writeHelper_)
                      : ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName_);
}

// Queries follow the same rule: a different key here would send them to another output.
ZdvQueryXMLWriteVisitor* ZdvActionXMLWriteVisitor::query()
{
    return forHelper_ ? ZdvQueryXMLFactory::getQueryXMLWriteVisitor(writeHelper_)
                      : ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName_);
}

void ZdvActionXMLWriteVisitor::writeRemainingObjects()
{
    // Own objects come first because writing them can add geodata objects and queries to the other
    // two queues through numberTarget. Emptying those queues earlier would miss the additions.
    writeOwnRemainingObjects();
    geodata()->writeRemainingObjects();
    query()->writeRemainingObjects();
}

// Chooses the writer from the static type of the reference. The accept method wraps the target
// with that type, so that it can be visited later, when the queue is emptied. T must be a complete
// class here, because is_base_of needs its definition.
template <class T>
void ZdvActionXMLWriteVisitor::numberTarget(T* target)
{
    // A class derived from both ZdiQueryBase and ZdiBase would go to the query writer, as that
    // test comes first. Action classes match neither and are queued on this visitor. With if
    // constexpr, only the accept method of the chosen model is instantiated for T.
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        xmlkit::numberAndQueue<QueryAcceptMethod<T>>(query(), target);
    else if constexpr (std::is_base_of_v<ZdiBase, T>)
        xmlkit::numberAndQueue<GeodataAcceptMethod<T>>(geodata(), target);
    else
        xmlkit::numberAndQueue<ActionAcceptMethod<T>>(this, target);
}

// Unlike numberTarget, this writes the object at once, so its element appears inside the one being
// written. The child must not be null, as accept is called on it directly.
template <class T>
void ZdvActionXMLWriteVisitor::writeChild(T* child)
{
    // T decides only which writer is used; accept then picks the visit method. The query of a
    // query set, for example, goes to query() and comes out as a nested element.
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        child->accept(query());
    else if constexpr (std::is_base_of_v<ZdiBase, T>)
        child->accept(geodata());
    else
        child->accept(this);
}

namespace {

// A lock action is visited as a feature action and written under its own name, so that it
// is read back as what it is.
template <class C>
ZdiLock* lock(C*)
{
    // Chosen for every class except ZdiFeatureAction itself. Even a ZdiLock* argument lands here,
    // because the template matches it exactly while the overload below would need a conversion to
    // the base.
    return nullptr;
}
// For a ZdiFeatureAction* both overloads fit equally well, and the language then prefers the one
// that is not a template.
ZdiLock* lock(ZdiFeatureAction* object)
{
    // Null for a feature action that is no lock, so the visit method goes on with the class's own
    // functions.
    return dynamic_cast<ZdiLock*>(object);
}

} // namespace

// In visit_ZdiFeatureAction, a ZdiLock object is written as "ZdiLock" with the three ZdiLock
// functions, and the return keeps it from being written a second time as a feature action. In
// visit_ZdiErase, lock() gives null and only the second call runs.
#define ZDV_ACTION_XML_WRITE_VISIT(Class)                                            \
    void ZdvActionXMLWriteVisitor::visit_##Class(Class* object)                      \
    {                                                                              \
        if (ZdiLock* locked = lock(object)) {                                      \
            xmlkit::writeElement(*this, locked, "ZdiLock",                         \
                                 &ZdvActionXMLWriteVisitor::write_ZdiLock_attributes, \
                                 &ZdvActionXMLWriteVisitor::write_ZdiLock_IDREFS,  \
                                 &ZdvActionXMLWriteVisitor::write_ZdiLock_compositions); \
            return;                                                                \
        }                                                                          \
        xmlkit::writeElement(*this, object, #Class,                                \
                             &ZdvActionXMLWriteVisitor::write_##Class##_attributes,  \
                             &ZdvActionXMLWriteVisitor::write_##Class##_IDREFS,      \
                             &ZdvActionXMLWriteVisitor::write_##Class##_compositions); \
    }
// The three functions per class are generated below from Own<Class>: values for attributes, refs
// for references, children for nested elements. The reader uses the same values and refs, so a
// field added there is both written and read, and a changed name affects both directions. The
// level below is called first, so inherited fields come before a class's own.
ZDI_ACTION_CLASSES(ZDV_ACTION_XML_WRITE_VISIT)
#undef ZDV_ACTION_XML_WRITE_VISIT

// Every level writes what the level below writes, then its own part; nothing is
// indented.
#define ZDV_ACTION_XML_WRITE_LEVEL(Class, Below)                                  \
    void ZdvActionXMLWriteVisitor::write_##Class##_attributes(Class* object)      \
    {                                                                           \
        write_##Below##_attributes(object);                                     \
        xmlkit::WriteValues<ZdvActionXMLWriteVisitor> f{*this};                   \
        zdiactionxml::Own<Class>::values(f, object);                              \
    }                                                                           \
    void ZdvActionXMLWriteVisitor::write_##Class##_IDREFS(Class* object)          \
    {                                                                           \
        write_##Below##_IDREFS(object);                                         \
        xmlkit::WriteRefs<ZdvActionXMLWriteVisitor> f{*this};                     \
        zdiactionxml::Own<Class>::refs(f, object);                                \
    }                                                                           \
    void ZdvActionXMLWriteVisitor::write_##Class##_compositions(Class* object)    \
    {                                                                           \
        write_##Below##_compositions(object);                                   \
        xmlkit::WriteChildren<ZdvActionXMLWriteVisitor> f{*this};                 \
        zdiactionxml::Own<Class>::children(f, object);                            \
    }

#define ZDV_ACTION_XML_WRITE_ROOT(Class)                                          \
    void ZdvActionXMLWriteVisitor::write_##Class##_attributes(Class* object)      \
    {                                                                           \
        xmlkit::WriteValues<ZdvActionXMLWriteVisitor> f{*this};                   \
        zdiactionxml::Own<Class>::values(f, object);                              \
    }                                                                           \
    void ZdvActionXMLWriteVisitor::write_##Class##_IDREFS(Class* object)          \
    {                                                                           \
        xmlkit::WriteRefs<ZdvActionXMLWriteVisitor> f{*this};                     \
        zdiactionxml::Own<Class>::refs(f, object);                                \
    }                                                                           \
    void ZdvActionXMLWriteVisitor::write_##Class##_compositions(Class* object)    \
    {                                                                           \
        xmlkit::WriteChildren<ZdvActionXMLWriteVisitor> f{*this};                 \
        zdiactionxml::Own<Class>::children(f, object);                            \
    }

ZDI_ACTION_XML_LEVELS(ZDV_ACTION_XML_WRITE_LEVEL, ZDV_ACTION_XML_WRITE_ROOT)
#undef ZDV_ACTION_XML_WRITE_LEVEL
#undef ZDV_ACTION_XML_WRITE_ROOT
