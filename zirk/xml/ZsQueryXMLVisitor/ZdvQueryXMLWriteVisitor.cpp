/*
 * Writes query-model objects as XML elements. A visit method passes the class name and three
 * chains of level functions to xmlkit::writeElement: values, references and child elements. Each
 * chain calls the base class level before its own part. Objects that are referred to get their
 * number from the table shared with the geodata writer and are queued, to be written by
 * writeRemainingObjects if nothing has written them by then. Each class level raises depth_ before
 * it calls its base, so inherited children are indented further than those of the class itself.
 */
#include "ZdvQueryXMLWriteVisitor.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "GeodataAcceptMethod.h"
#include "QueryXMLFields.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLWriteVisitor.h"
#include "ZdvQueryXMLFactory.h"

QueryAbstractMethod::~QueryAbstractMethod() = default;

// With a helper the name serves no lookup; the geodata writer is found through the helper.
ZdvQueryXMLWriteVisitor::ZdvQueryXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper)
    : XMLWriteVisitorBase("xml.out", table, helper, true)
{
}

ZdvQueryXMLWriteVisitor::ZdvQueryXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table,
                                                 WriteHelper* helper)
    : XMLWriteVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvQueryXMLWriteVisitor::~ZdvQueryXMLWriteVisitor()
{
    // The geodata writer of the file goes with this one.
    if (forHelper_) {
        // The key must be the one geodata() uses, here the helper, so the name stays empty.
        ZdvGeodataXMLFactory::unregisterGeodataXMLWriteVisitor(std::string(), writeHelper_);
        ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor(std::string(), writeHelper_, this);
    } else {
        delete ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName_);
        ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor(fileName_, writeHelper_, this);
    }
}

// Looked up at each call, so this writer keeps no pointer to the geodata writer, which has its own
// entry in its factory.
ZdvGeodataXMLWriteVisitor* ZdvQueryXMLWriteVisitor::geodata()
{
    return forHelper_ ? ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(writeHelper_)
                      : ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName_);
}

void ZdvQueryXMLWriteVisitor::writeRemainingObjects()
{
    // Own objects first: writing a queued query object can number and queue further geodata
    // objects through numberTarget. In the opposite order those would be queued after the geodata
    // writer had finished.
    writeOwnRemainingObjects();
    geodata()->writeRemainingObjects();
}

// Gives the target of a reference its number and queues it with the writer of its own model. The
// choice is made at compile time, so the accept wrapper of the other model is never built for a T
// it does not fit.
template <class T>
void ZdvQueryXMLWriteVisitor::numberTarget(T* target)
{
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        xmlkit::numberAndQueue<QueryAcceptMethod<T>>(this, target);
    else
        xmlkit::numberAndQueue<GeodataAcceptMethod<T>>(geodata(), target);
}

// Unlike numberTarget, this writes the object on the spot, inside the element of its holder. The
// child must not be null. A geodata child goes to the other writer, which does not see depth_ and
// therefore starts at the margin.
template <class T>
void ZdvQueryXMLWriteVisitor::writeChild(T* child)
{
    if constexpr (std::is_base_of_v<ZdiQueryBase, T>)
        child->accept(this);
    else
        child->accept(geodata());
}

// References are written in the start tag and children after it, so a child has its number before
// its own element begins: a request writes refQuery="ID2" and then the query with Id="ID2".
#define ZDV_QUERY_XML_WRITE_AS(object, Class)                                                 \
    xmlkit::writeElement(*this, object, #Class,                                               \
                 &ZdvQueryXMLWriteVisitor::write_##Class##_attributes,                        \
                 &ZdvQueryXMLWriteVisitor::write_##Class##_IDREFS,                            \
                 &ZdvQueryXMLWriteVisitor::write_##Class##_compositions)

// The two cached binary data classes are visited as their base and written as it: a
// cached request as a ZdiGeodataRequest element, a cached result as a ZdiResult element,
// which is what peers read.
#define ZDV_QUERY_XML_WRITE_VISIT(Class)                                                      \
    void ZdvQueryXMLWriteVisitor::visit_##Class(Class* object)                                \
    {                                                                                         \
        ZDV_QUERY_XML_WRITE_AS(object, Class);                                                \
    }
// The element is named after the visit method that accept picks and not after the object's real
// class. A cached request that is visited as ZdiGeodataRequest therefore gives an element of that
// name.
ZDI_QUERY_CLASSES(ZDV_QUERY_XML_WRITE_VISIT)
#undef ZDV_QUERY_XML_WRITE_VISIT
#undef ZDV_QUERY_XML_WRITE_AS

// Every level writes what the level below writes, then its own part; the child elements
// of a level stand one nesting level deeper than those of the level below it.
#define ZDV_QUERY_XML_WRITE_LEVEL(Class, Below)                                  \
    void ZdvQueryXMLWriteVisitor::write_##Class##_attributes(Class* object)      \
    {                                                                            \
        write_##Below##_attributes(object);                                      \
        xmlkit::WriteValues<ZdvQueryXMLWriteVisitor> f{*this};                   \
        zdiqueryxml::Own<Class>::values(f, object);                              \
    }                                                                            \
    void ZdvQueryXMLWriteVisitor::write_##Class##_IDREFS(Class* object)          \
    {                                                                            \
        write_##Below##_IDREFS(object);                                          \
        xmlkit::WriteRefs<ZdvQueryXMLWriteVisitor> f{*this};                     \
        zdiqueryxml::Own<Class>::refs(f, object);                                \
    }                                                                            \
    void ZdvQueryXMLWriteVisitor::write_##Class##_compositions(Class* object)    \
    {                                                                            \
        ++depth_;                                                                \
        write_##Below##_compositions(object);                                    \
        xmlkit::WriteChildren<ZdvQueryXMLWriteVisitor> f{*this};                 \
        zdiqueryxml::Own<Class>::children(f, object);                            \
        --depth_;                                                                \
    }

#define ZDV_QUERY_XML_WRITE_ROOT(Class)                                        \
    void ZdvQueryXMLWriteVisitor::write_##Class##_attributes(Class*) {}        \
    void ZdvQueryXMLWriteVisitor::write_##Class##_IDREFS(Class*) {}            \
    void ZdvQueryXMLWriteVisitor::write_##Class##_compositions(Class*) {}

ZDI_QUERY_XML_LEVELS(ZDV_QUERY_XML_WRITE_LEVEL, ZDV_QUERY_XML_WRITE_ROOT)
#undef ZDV_QUERY_XML_WRITE_LEVEL
#undef ZDV_QUERY_XML_WRITE_ROOT

