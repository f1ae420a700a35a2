/*
 * Writes portal objects as XML elements, taking the class levels of each object from the root
 * upwards for values, references and children. A visit method hands the three functions of its
 * class to xmlkit::writeElement. numberTarget serves objects that are referred to and writeChild
 * those that are held; both choose the writer of the right model at compile time. The four writers
 * of a file are found through their factories under the same helper or file name, and
 * writeRemainingObjects empties their queues in a fixed order.
 */
#include "ZdvPortalXMLWriteVisitor.h"

#include <type_traits>
#include <utility>

#include "ArchiveAcceptMethod.h"
#include "GeodataAcceptMethod.h"
#include "PortalXMLFields.h"
#include "QueryAcceptMethod.h"
#include "ZdvArchiveXMLFactory.h"
#include "ZdvArchiveXMLWriteVisitor.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLWriteVisitor.h"
#include "ZdvPortalXMLFactory.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLWriteVisitor.h"

PortalAbstractMethod::~PortalAbstractMethod() = default;

ZdvPortalXMLWriteVisitor::ZdvPortalXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper)
    : XMLWriteVisitorBase("xml.out", table, helper, true)
{
}

ZdvPortalXMLWriteVisitor::ZdvPortalXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table,
                                                   WriteHelper* helper)
    : XMLWriteVisitorBase(std::move(fileName), table, helper, false)
{
}

// Nothing is written here, so writeRemainingObjects must have run before if queued objects are to
// reach the file.
ZdvPortalXMLWriteVisitor::~ZdvPortalXMLWriteVisitor()
{
    // The writers of the other models of the file go with this one.
    if (forHelper_) {
        ZdvGeodataXMLFactory::unregisterGeodataXMLWriteVisitor(std::string(), writeHelper_);
        ZdvArchiveXMLFactory::unregisterArchiveXMLWriteVisitor(std::string(), writeHelper_);
        ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor(std::string(), writeHelper_);
        // Stands after the other three because it releases the helper they are looked up by.
        ZdvPortalXMLFactory::unregisterPortalXMLWriteVisitor(std::string(), writeHelper_, this);
    } else {
        delete ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName_);
        delete ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(fileName_);
        delete ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName_);
        // The other writers are looked up and destroyed first, while the entry for this file name
        // still stands.
        ZdvPortalXMLFactory::unregisterPortalXMLWriteVisitor(fileName_, writeHelper_, this);
    }
}

// The lookup uses the same key as this writer's own registration. A writer under another key would
// belong to another file and number from another table.
ZdvGeodataXMLWriteVisitor* ZdvPortalXMLWriteVisitor::geodata()
{
    return forHelper_ ? ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(writeHelper_)
                      : ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName_);
}

ZdvArchiveXMLWriteVisitor* ZdvPortalXMLWriteVisitor::archive()
{
    return forHelper_ ? ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(writeHelper_)
                      : ZdvArchiveXMLFactory::getArchiveXMLWriteVisitor(fileName_);
}

ZdvQueryXMLWriteVisitor* ZdvPortalXMLWriteVisitor::query()
{
    return forHelper_ ? ZdvQueryXMLFactory::getQueryXMLWriteVisitor(writeHelper_)
                      : ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName_);
}

void ZdvPortalXMLWriteVisitor::writeRemainingObjects()
{
    // The portal queue goes first because writing its objects fills the other queues. An outline
    // map written here queues its geodata set, which the next call then writes; the other way
    // round the set would still be waiting at the end.
    writeOwnRemainingObjects();
    geodata()->writeRemainingObjects();
    archive()->writeRemainingObjects();
    query()->writeRemainingObjects();
}

// Gives the target its number and queues it wrapped in the accept method of its model, so that the
// right writer can visit it later. T is the declared type of the pointer and must be a complete
// class, as std::is_base_of requires.
template <class T>
void ZdvPortalXMLWriteVisitor::numberTarget(T* target)
{
    // The first match wins, so a query class that also derived from ZdiBase would still go to the
    // query writer. Branches not taken are not instantiated; this is what lets each of them name a
    // wrapper that would not compile for the other models.
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        xmlkit::numberAndQueue<QueryAcceptMethod<T>>(query(), target);
    else if constexpr (std::is_base_of_v<ZdaArchiveBase, T>)
        xmlkit::numberAndQueue<ArchiveAcceptMethod<T>>(archive(), target);
    else if constexpr (std::is_base_of_v<ZdiBase, T>)
        xmlkit::numberAndQueue<GeodataAcceptMethod<T>>(geodata(), target);
    else
        xmlkit::numberAndQueue<PortalAcceptMethod<T>>(this, target);
}

// Writes the child at once, inside the element now open. The pointer is used without a test, so
// the caller must not pass null. A child of another model is indented by the depth of that model's
// writer, not by depth_ of this one.
template <class T>
void ZdvPortalXMLWriteVisitor::writeChild(T* child)
{
    // Keep these cases in step with numberTarget, so that a class is numbered and written by the
    // same writer.
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        child->accept(query());
    else if constexpr (std::is_base_of_v<ZdaArchiveBase, T>)
        child->accept(archive());
    else if constexpr (std::is_base_of_v<ZdiBase, T>)
        child->accept(geodata());
    else
        child->accept(this);
}

// The compositions function of each level raises depth_ before it calls the level below and lowers
// it after its own children. For a class A over B over the root, A makes it 1 and B makes it 2,
// the root adds 0, the children of B are written at 2 and then those of A at 1. Afterwards depth_
// is back at its old value, which the next sibling depends on.
#define ZDV_PORTAL_XML_WRITE_VISIT(Class)                                             \
    void ZdvPortalXMLWriteVisitor::visit_##Class(Class* object)                       \
    {                                                                                  \
        xmlkit::writeElement(*this, object, #Class,                                    \
                             &ZdvPortalXMLWriteVisitor::write_##Class##_attributes,   \
                             &ZdvPortalXMLWriteVisitor::write_##Class##_IDREFS,       \
                             &ZdvPortalXMLWriteVisitor::write_##Class##_compositions); \
    }
// Only the visit methods come from this list; the functions they point to come from
// ZDP_PORTAL_XML_LEVELS at the end, so a class must stand in both.
ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_WRITE_VISIT)
#undef ZDV_PORTAL_XML_WRITE_VISIT

// Every level writes what the level below writes, then its own part; the child elements
// of a level stand one nesting level deeper than those of the level below it. The root
// level writes its flags and leaves the depth alone; the managers have no level below.
#define ZDV_PORTAL_XML_WRITE_LEVEL(Class, Below)                                 \
    void ZdvPortalXMLWriteVisitor::write_##Class##_attributes(Class* object)     \
    {                                                                             \
        write_##Below##_attributes(object);                                       \
        xmlkit::WriteValues<ZdvPortalXMLWriteVisitor> f{*this};                  \
        zdpportalxml::Own<Class>::values(f, object);                             \
    }                                                                             \
    void ZdvPortalXMLWriteVisitor::write_##Class##_IDREFS(Class* object)         \
    {                                                                             \
        write_##Below##_IDREFS(object);                                           \
        xmlkit::WriteRefs<ZdvPortalXMLWriteVisitor> f{*this};                    \
        zdpportalxml::Own<Class>::refs(f, object);                               \
    }                                                                             \
    void ZdvPortalXMLWriteVisitor::write_##Class##_compositions(Class* object)   \
    {                                                                             \
        ++depth_;                                                                 \
        write_##Below##_compositions(object);                                     \
        xmlkit::WriteChildren<ZdvPortalXMLWriteVisitor> f{*this};                \
        zdpportalxml::Own<Class>::children(f, object);                           \
        --depth_;                                                                 \
    }

#define ZDV_PORTAL_XML_WRITE_FIRST(Class, depth)                                 \
    void ZdvPortalXMLWriteVisitor::write_##Class##_attributes(Class* object)     \
    {                                                                             \
        xmlkit::WriteValues<ZdvPortalXMLWriteVisitor> f{*this};                  \
        zdpportalxml::Own<Class>::values(f, object);                             \
    }                                                                             \
    void ZdvPortalXMLWriteVisitor::write_##Class##_IDREFS(Class* object)         \
    {                                                                             \
        xmlkit::WriteRefs<ZdvPortalXMLWriteVisitor> f{*this};                    \
        zdpportalxml::Own<Class>::refs(f, object);                               \
    }                                                                             \
    void ZdvPortalXMLWriteVisitor::write_##Class##_compositions(Class* object)   \
    {                                                                             \
        depth_ += depth;                                                          \
        xmlkit::WriteChildren<ZdvPortalXMLWriteVisitor> f{*this};                \
        zdpportalxml::Own<Class>::children(f, object);                           \
        depth_ -= depth;                                                          \
    }
#define ZDV_PORTAL_XML_WRITE_ROOT(Class) ZDV_PORTAL_XML_WRITE_FIRST(Class, 0)
#define ZDV_PORTAL_XML_WRITE_MANAGER(Class) ZDV_PORTAL_XML_WRITE_FIRST(Class, 1)

ZDP_PORTAL_XML_LEVELS(ZDV_PORTAL_XML_WRITE_LEVEL, ZDV_PORTAL_XML_WRITE_ROOT,
                       ZDV_PORTAL_XML_WRITE_MANAGER)
#undef ZDV_PORTAL_XML_WRITE_LEVEL
#undef ZDV_PORTAL_XML_WRITE_FIRST
#undef ZDV_PORTAL_XML_WRITE_ROOT
#undef ZDV_PORTAL_XML_WRITE_MANAGER
