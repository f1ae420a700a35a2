/*
 * Writes name-model objects as XML elements. A visit method hands writeElement three methods of
 * the object's class, for its values, its references and its child elements; each of them runs the
 * root level first and then adds the fields that NameXMLFields.h lists for its own level. A
 * referenced object is numbered through numberTarget, and a child is written through writeChild,
 * which leads back into a visit method. Objects that were numbered but not yet written wait in a
 * queue for writeRemainingObjects. The identifier table and helper are released through the
 * factory in the destructor.
 */
#include "ZdvNameXMLWriteVisitor.h"

#include <utility>

#include "NameXMLFields.h"
#include "ZdvNameXMLFactory.h"

NameAbstractMethod::~NameAbstractMethod() = default;

ZdvNameXMLWriteVisitor::ZdvNameXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper)
    : XMLWriteVisitorBase("xml.out", table, helper, true)
{
}

ZdvNameXMLWriteVisitor::ZdvNameXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table,
                                               WriteHelper* helper)
    : XMLWriteVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvNameXMLWriteVisitor::~ZdvNameXMLWriteVisitor()
{
    // As in the reader, the placeholder name of a helper's visitor is not passed on, and this
    // tells the registry which visitor is already being destroyed.
    ZdvNameXMLFactory::unregisterNameXMLWriteVisitor(forHelper_ ? std::string() : fileName_,
                                                     writeHelper_, this);
}

void ZdvNameXMLWriteVisitor::writeRemainingObjects()
{
    // Call this after the top object is written: a reference may have given an identifier to an
    // object outside the tree of children, and without its element the file would name an
    // identifier that it does not hold.
    writeOwnRemainingObjects();
}

template <class T>
void ZdvNameXMLWriteVisitor::numberTarget(T* target)
{
    // The queue entry is typed by T, so that the later acceptVisitor call reaches T's accept
    // without a cast. It keeps a bare pointer, so the target must live until the queue is written.
    xmlkit::numberAndQueue<NameAcceptMethod<T>>(this, target);
}

template <class T>
void ZdvNameXMLWriteVisitor::writeChild(T* child)
{
    // accept comes back to the visit method of the child's real class, which writes the child with
    // its own children. A set of two entries thus gives one element with two nested in it.
    child->accept(this);
}

// The chain runs opposite to the reader's: for a ZdcNameObject, the ZdiNameBase level comes first
// and adds nothing, then serverName, IPaddress, port and description follow in that order.
// Reordering the calls in Own changes the order in the file.
#define ZDV_NAME_XML_WRITE_VISIT(Class)                                            \
    void ZdvNameXMLWriteVisitor::visit_##Class(Class* object)                      \
    {                                                                              \
        xmlkit::writeElement(*this, object, #Class,                                \
                             &ZdvNameXMLWriteVisitor::write_##Class##_attributes,  \
                             &ZdvNameXMLWriteVisitor::write_##Class##_IDREFS,      \
                             &ZdvNameXMLWriteVisitor::write_##Class##_compositions); \
    }
// Each class listed here needs its level in ZDC_NAME_XML_LEVELS too, or the three write methods
// named in the macro have no definition.
ZDC_NAME_CLASSES(ZDV_NAME_XML_WRITE_VISIT)
#undef ZDV_NAME_XML_WRITE_VISIT

// Every level writes what the level below writes, then its own part; nothing is
// indented.
#define ZDV_NAME_XML_WRITE_LEVEL(Class, Below)                                  \
    void ZdvNameXMLWriteVisitor::write_##Class##_attributes(Class* object)      \
    {                                                                           \
        write_##Below##_attributes(object);                                     \
        xmlkit::WriteValues<ZdvNameXMLWriteVisitor> f{*this};                   \
        zdcnamexml::Own<Class>::values(f, object);                              \
    }                                                                           \
    void ZdvNameXMLWriteVisitor::write_##Class##_IDREFS(Class* object)          \
    {                                                                           \
        write_##Below##_IDREFS(object);                                         \
        xmlkit::WriteRefs<ZdvNameXMLWriteVisitor> f{*this};                     \
        zdcnamexml::Own<Class>::refs(f, object);                                \
    }                                                                           \
    void ZdvNameXMLWriteVisitor::write_##Class##_compositions(Class* object)    \
    {                                                                           \
        write_##Below##_compositions(object);                                   \
        xmlkit::WriteChildren<ZdvNameXMLWriteVisitor> f{*this};                 \
        zdcnamexml::Own<Class>::children(f, object);                            \
    }

#define ZDV_NAME_XML_WRITE_ROOT(Class)                                          \
    void ZdvNameXMLWriteVisitor::write_##Class##_attributes(Class* object)      \
    {                                                                           \
        xmlkit::WriteValues<ZdvNameXMLWriteVisitor> f{*this};                   \
        zdcnamexml::Own<Class>::values(f, object);                              \
    }                                                                           \
    void ZdvNameXMLWriteVisitor::write_##Class##_IDREFS(Class* object)          \
    {                                                                           \
        xmlkit::WriteRefs<ZdvNameXMLWriteVisitor> f{*this};                     \
        zdcnamexml::Own<Class>::refs(f, object);                                \
    }                                                                           \
    void ZdvNameXMLWriteVisitor::write_##Class##_compositions(Class* object)    \
    {                                                                           \
        xmlkit::WriteChildren<ZdvNameXMLWriteVisitor> f{*this};                 \
        zdcnamexml::Own<Class>::children(f, object);                            \
    }

ZDC_NAME_XML_LEVELS(ZDV_NAME_XML_WRITE_LEVEL, ZDV_NAME_XML_WRITE_ROOT)
#undef ZDV_NAME_XML_WRITE_LEVEL
#undef ZDV_NAME_XML_WRITE_ROOT
