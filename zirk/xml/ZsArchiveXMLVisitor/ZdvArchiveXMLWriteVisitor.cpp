/*
 * Writes archive-model objects as nested XML elements. An object's accept leads to its visit
 * function, which hands writeElement the functions for values, references and child elements;
 * these call down the class levels, so the lowest level's part comes first. Held objects are
 * written in place by writeChild, while objects that are merely referred to get a number and wait
 * in a queue until writeRemainingObjects. Queries take the same two ways, but through the query
 * writer of the file, which shares the identifier table. depth_ carries the indentation and is put
 * back by each function that raises it.
 */
#include "ZdvArchiveXMLWriteVisitor.h"

#include <type_traits>
#include <utility>

#include "ArchiveXMLFields.h"
#include "QueryAcceptMethod.h"
#include "ZdvArchiveXMLFactory.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLWriteVisitor.h"

ArchiveAbstractMethod::~ArchiveAbstractMethod() = default;

// The name is nominal here: with forHelper_ set, query() and the destructor find their visitors by
// the helper.
ZdvArchiveXMLWriteVisitor::ZdvArchiveXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper)
    : XMLWriteVisitorBase("xml.out", table, helper, true)
{
}

ZdvArchiveXMLWriteVisitor::ZdvArchiveXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table,
                                                     WriteHelper* helper)
    : XMLWriteVisitorBase(std::move(fileName), table, helper, false)
{
}

// The order matters: the query writer uses the same helper and table as this one, and
// unregistering this visitor releases them, so that step comes last.
ZdvArchiveXMLWriteVisitor::~ZdvArchiveXMLWriteVisitor()
{
    // The query writer of the file goes with this one (and the geodata writer with it).
    if (forHelper_) {
        // The empty name leaves the helper as the key, matching the lookup by helper in query().
        ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor(std::string(), writeHelper_);
        ZdvArchiveXMLFactory::unregisterArchiveXMLWriteVisitor(std::string(), writeHelper_, this);
    } else {
        // Deleting the query writer is enough to end it; the pointer that the factory gives must
        // not be kept or deleted elsewhere.
        delete ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName_);
        ZdvArchiveXMLFactory::unregisterArchiveXMLWriteVisitor(fileName_, writeHelper_, this);
    }
}

ZdvQueryXMLWriteVisitor* ZdvArchiveXMLWriteVisitor::query()
{
    return forHelper_ ? ZdvQueryXMLFactory::getQueryXMLWriteVisitor(writeHelper_)
                      : ZdvQueryXMLFactory::getQueryXMLWriteVisitor(fileName_);
}

// Has to run while the top element is still open, so that the queued objects land inside it and
// the file keeps a single root.
void ZdvArchiveXMLWriteVisitor::writeRemainingObjects()
{
    // Own objects go first because writing them can put queries into the query writer's queue
    // through numberTarget. The other way round, a query first met here would have its number in a
    // reference but no element.
    writeOwnRemainingObjects();
    query()->writeRemainingObjects();
}

// Gives the target its number and queues its element for later. The queue is chosen by the static
// type T, not by the object's class at run time: a ZdiQuery waits in the query writer, a
// ZdaAccessMode in this one. T must be a complete type here, as is_base_of_v needs its bases.
template <class T>
void ZdvArchiveXMLWriteVisitor::numberTarget(T* target)
{
    // Has to be if constexpr: the branch not taken is dropped for this T, so it need not compile
    // with a visitor of the other model.
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        xmlkit::numberAndQueue<QueryAcceptMethod<T>>(query(), target);
    else
        xmlkit::numberAndQueue<ArchiveAcceptMethod<T>>(this, target);
}

// Writes the child at once, between the parent's start and end tags, where numberTarget would put
// it off.
template <class T>
void ZdvArchiveXMLWriteVisitor::writeChild(T* child)
{
    // The query writer keeps its own depth, so a query starts in the first column even when the
    // area holding it is indented.
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        child->accept(query());
    else
        child->accept(this);
}

// Values and references make up the start tag in that order; the compositions follow it as child
// elements. The numbers of the children are thus already given when their parent's reference
// attributes are written: a set with ID1 lists "ID2 ID3 " before either child appears.
#define ZDV_ARCHIVE_XML_WRITE_VISIT(Class)                                             \
    void ZdvArchiveXMLWriteVisitor::visit_##Class(Class* object)                       \
    {                                                                                  \
        xmlkit::writeElement(*this, object, #Class,                                    \
                             &ZdvArchiveXMLWriteVisitor::write_##Class##_attributes,   \
                             &ZdvArchiveXMLWriteVisitor::write_##Class##_IDREFS,       \
                             &ZdvArchiveXMLWriteVisitor::write_##Class##_compositions); \
    }
// Needs the three write functions for every class of the list; the macros below define them from
// ZDA_ARCHIVE_XML_LEVELS, so a class has to stand in both lists.
ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_XML_WRITE_VISIT)
#undef ZDV_ARCHIVE_XML_WRITE_VISIT

// Every level writes what the level below writes, then its own part; the child elements
// of a level stand one nesting level deeper than those of the level below it. The root
// level writes its flags and leaves the depth alone; the managers have no level below.
#define ZDV_ARCHIVE_XML_WRITE_LEVEL(Class, Below)                                 \
    void ZdvArchiveXMLWriteVisitor::write_##Class##_attributes(Class* object)     \
    {                                                                             \
        write_##Below##_attributes(object);                                       \
        xmlkit::WriteValues<ZdvArchiveXMLWriteVisitor> f{*this};                  \
        zdaarchivexml::Own<Class>::values(f, object);                             \
    }                                                                             \
    void ZdvArchiveXMLWriteVisitor::write_##Class##_IDREFS(Class* object)         \
    {                                                                             \
        write_##Below##_IDREFS(object);                                           \
        xmlkit::WriteRefs<ZdvArchiveXMLWriteVisitor> f{*this};                    \
        zdaarchivexml::Own<Class>::refs(f, object);                               \
    }                                                                             \
    void ZdvArchiveXMLWriteVisitor::write_##Class##_compositions(Class* object)   \
    {                                                                             \
        ++depth_;                                                                 \
        write_##Below##_compositions(object);                                     \
        xmlkit::WriteChildren<ZdvArchiveXMLWriteVisitor> f{*this};                \
        zdaarchivexml::Own<Class>::children(f, object);                           \
        --depth_;                                                                 \
    }

#define ZDV_ARCHIVE_XML_WRITE_FIRST(Class, depth)                                 \
    void ZdvArchiveXMLWriteVisitor::write_##Class##_attributes(Class* object)     \
    {                                                                             \
        xmlkit::WriteValues<ZdvArchiveXMLWriteVisitor> f{*this};                  \
        zdaarchivexml::Own<Class>::values(f, object);                             \
    }                                                                             \
    void ZdvArchiveXMLWriteVisitor::write_##Class##_IDREFS(Class* object)         \
    {                                                                             \
        xmlkit::WriteRefs<ZdvArchiveXMLWriteVisitor> f{*this};                    \
        zdaarchivexml::Own<Class>::refs(f, object);                               \
    }                                                                             \
    void ZdvArchiveXMLWriteVisitor::write_##Class##_compositions(Class* object)   \
    {                                                                             \
        depth_ += depth;                                                          \
        xmlkit::WriteChildren<ZdvArchiveXMLWriteVisitor> f{*this};                \
        zdaarchivexml::Own<Class>::children(f, object);                           \
        depth_ -= depth;                                                          \
    }
#define ZDV_ARCHIVE_XML_WRITE_ROOT(Class) ZDV_ARCHIVE_XML_WRITE_FIRST(Class, 0)
#define ZDV_ARCHIVE_XML_WRITE_MANAGER(Class) ZDV_ARCHIVE_XML_WRITE_FIRST(Class, 1)

ZDA_ARCHIVE_XML_LEVELS(ZDV_ARCHIVE_XML_WRITE_LEVEL, ZDV_ARCHIVE_XML_WRITE_ROOT,
                       ZDV_ARCHIVE_XML_WRITE_MANAGER)
#undef ZDV_ARCHIVE_XML_WRITE_LEVEL
#undef ZDV_ARCHIVE_XML_WRITE_FIRST
#undef ZDV_ARCHIVE_XML_WRITE_ROOT
#undef ZDV_ARCHIVE_XML_WRITE_MANAGER
