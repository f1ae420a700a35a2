#include "ZdvGeodataXMLWriteVisitor.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "GeodataXMLFields.h"
#include "GeodataXMLLevels.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "XMLReadLedger.h"
#include "XMLTokenWriter.h"
#include "ZdvGeodataXMLFactory.h"

GeodataAbstractMethod::~GeodataAbstractMethod() = default;

namespace zdixml {

// The value attributes of one level.
struct WriteValues {
    ZdvGeodataXMLWriteVisitor& w;

    template <class C, class G, class S>
    void text(const char* name, C* o, G get, S)
    {
        xmlWriteTextAttribute(w.helper, name, std::invoke(get, o));
    }

    template <class C, class G, class S>
    void escapedText(const char* name, C* o, G get, S)
    {
        xmlWriteEscapedTextAttribute(w.helper, name, std::invoke(get, o));
    }

    void uuid(const char* name, ZdiPersistentObject* o)
    {
        xmlWriteTextAttribute(w.helper, name, o->getUUIDAsString());
    }

    template <class C, class G, class S>
    void int32(const char* name, C* o, G get, S)
    {
        xmlWriteIntAttribute(w.helper, name, std::invoke(get, o));
    }

    template <class C, class G, class S>
    void int64(const char* name, C* o, G get, S)
    {
        xmlWriteInt64Attribute(w.helper, name, std::invoke(get, o));
    }

    template <class C, class G, class S>
    void real(const char* name, C* o, G get, S)
    {
        xmlWriteDoubleAttribute(w.helper, name, std::invoke(get, o));
    }

    template <class C, class G, class S>
    void boolean(const char* name, C* o, G get, S)
    {
        xmlWriteBoolAttribute(w.helper, name, std::invoke(get, o));
    }

    template <class C, class G, class S>
    void character(const char* name, C* o, G get, S)
    {
        xmlWriteCharAttribute(w.helper, name, std::invoke(get, o));
    }

    // The bytes as pairs of lower-case hexadecimal digits.
    void blob(const char* name, ZdiBlobAttribute* o)
    {
        static constexpr char digits[] = "0123456789abcdef";
        const void* data = nullptr;
        std::int32_t size = 0;
        o->getBlob(data, size);
        std::string text;
        if (data != nullptr && size > 0) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            text.reserve(static_cast<std::size_t>(size) * 2);
            for (std::int32_t i = 0; i < size; ++i) {
                text.push_back(digits[bytes[i] >> 4]);
                text.push_back(digits[bytes[i] & 0xF]);
            }
        }
        xmlWriteTextAttribute(w.helper, name, text);
    }
};

// The reference attributes of one level: each target numbered, and queued when it got its
// number now (its element is then written later, as a child or as a queued object).
struct WriteRefs {
    ZdvGeodataXMLWriteVisitor& w;

    void open(const char* name)
    {
        w.helper->writeChar(' ');
        w.helper->writeString(name);
        w.helper->writeString("=\"");
    }

    template <class T>
    void target(T* object)
    {
        if (w.writeID(object) && object != nullptr)
            w.addNotWrittenObject(new GeodataAcceptMethod<T>(object));
    }

    template <class T, BindKind, class C, class G, class S>
    void single(const char* name, C* o, G get, S)
    {
        open(name);
        target<T>(std::invoke(get, o));
        w.helper->writeChar('"');
    }

    // Null members are left out. omitWhenEmpty: an empty list is not written at all.
    template <class T, BindKind, class C, class N, class G, class A>
    void list(const char* name, C* o, N count, G get, A, bool omitWhenEmpty = false)
    {
        const int n = std::invoke(count, o);
        if (n <= 0 && omitWhenEmpty)
            return;
        open(name);
        for (int i = 0; i < n; ++i) {
            T* member = std::invoke(get, o, static_cast<std::uint32_t>(i));
            if (member == nullptr)
                continue;
            target<T>(member);
            w.helper->writeChar(' ');
        }
        w.helper->writeChar('"');
    }
};

// The child elements of one level, each through its own accept.
struct WriteChildren {
    ZdvGeodataXMLWriteVisitor& w;

    template <class T>
    void child(T* object)
    {
        if (object != nullptr)
            object->accept(&w);
    }

    template <class C, class N, class G>
    void list(C* o, N count, G get)
    {
        const int n = std::invoke(count, o);
        for (int i = 0; i < n; ++i)
            child(std::invoke(get, o, static_cast<std::uint32_t>(i)));
    }
};

} // namespace zdixml

ZdvGeodataXMLWriteVisitor::ZdvGeodataXMLWriteVisitor(XMLWrite_IDTable* table, WriteHelper* helper)
    : helper(helper), idTable(table), fileName("xml.out"), forHelper(true)
{
    std::fputs("XMLWriteVisitor: new XMLFile created...\n", stdout);
}

ZdvGeodataXMLWriteVisitor::ZdvGeodataXMLWriteVisitor(std::string fileName, XMLWrite_IDTable* table,
                                                     WriteHelper* helper)
    : helper(helper), idTable(table), fileName(std::move(fileName))
{
}

ZdvGeodataXMLWriteVisitor::~ZdvGeodataXMLWriteVisitor()
{
    // A visitor made for a helper has no file name of its own to give up.
    ZdvGeodataXMLFactory::unregisterGeodataXMLWriteVisitor(forHelper ? std::string() : fileName,
                                                           helper, this);
}

bool ZdvGeodataXMLWriteVisitor::writeID(const void* object)
{
    return xmlWriteID(helper, idTable, object);
}

void ZdvGeodataXMLWriteVisitor::addNotWrittenObject(GeodataAbstractMethod* method)
{
    if (method != nullptr)
        notWrittenObjects.push(method);
}

int ZdvGeodataXMLWriteVisitor::numNotWrittenObjects() const
{
    return notWrittenObjects.size();
}

void ZdvGeodataXMLWriteVisitor::removeNotWrittenObject(const void* object)
{
    notWrittenObjects.removeFirst(object);
}

void ZdvGeodataXMLWriteVisitor::writeRemainingObjects()
{
    // Writing each element removes (and deletes) its entry first.
    notWrittenObjects.drain([this](GeodataAbstractMethod* method) { method->accept(this); });
}

void ZdvGeodataXMLWriteVisitor::writeIndentation()
{
    xmlWriteIndent(helper, level);
}

template <class C>
void ZdvGeodataXMLWriteVisitor::writeElement(C* object, const char* name,
                                             void (ZdvGeodataXMLWriteVisitor::*attributes)(C*),
                                             void (ZdvGeodataXMLWriteVisitor::*idrefs)(C*),
                                             void (ZdvGeodataXMLWriteVisitor::*compositions)(C*))
{
    const void* key = object;
    if (!refusal_.empty())
        return;
    // Nesting that no reader takes (a constraint tree as deep as a list is long) is not
    // written: the element stays out and the write as a whole fails.
    if (active_.size() >= static_cast<std::size_t>(XMLReadLedger::maxDepth)) {
        refusal_ = "objects nest deeper than " + std::to_string(XMLReadLedger::maxDepth) +
                   " levels; the file is not written";
        return;
    }
    // An object inside its own element (a feature among its own compositions) is not
    // written again: its reference names the enclosing element.
    if (std::find(active_.begin(), active_.end(), key) != active_.end())
        return;
    removeNotWrittenObject(key);
    writeIndentation();
    helper->writeChar('<');
    helper->writeString(name);
    helper->writeString(" Id=\"");
    writeID(key);
    helper->writeChar('"');
    (this->*attributes)(object);
    (this->*idrefs)(object);
    helper->writeString(">\n");
    active_.push_back(key);
    (this->*compositions)(object);
    active_.pop_back();
    if (key == topObject)
        writeRemainingObjects();
    writeIndentation();
    helper->writeString("</");
    helper->writeString(name);
    helper->writeString(">\n");
}

#define ZDV_XML_WRITE_VISIT(Class)                                                         \
    void ZdvGeodataXMLWriteVisitor::visit_##Class(Class* object)                           \
    {                                                                                      \
        writeElement(object, #Class, &ZdvGeodataXMLWriteVisitor::write_##Class##_attributes, \
                     &ZdvGeodataXMLWriteVisitor::write_##Class##_IDREFS,                   \
                     &ZdvGeodataXMLWriteVisitor::write_##Class##_compositions);            \
    }
ZDI_GEODATA_CLASSES(ZDV_XML_WRITE_VISIT)
#undef ZDV_XML_WRITE_VISIT

// The table of levels follows the model's class chain: each level's level below is its
// own base, with no class of the model between them.
namespace {

template <class C, class B>
constexpr int classesFromTo()
{
    int n = 0;
#define ZDV_XML_BETWEEN(X) n += (std::is_base_of_v<B, X> && std::is_base_of_v<X, C>) ? 1 : 0;
    ZDI_GEODATA_CLASSES(ZDV_XML_BETWEEN)
#undef ZDV_XML_BETWEEN
    return n;
}

#define ZDV_XML_CHECK_LEVEL(Class, Below) \
    static_assert(classesFromTo<Class, Below>() == 2, #Class " stands directly on " #Below);
#define ZDV_XML_CHECK_ROOT(Class) \
    static_assert(classesFromTo<Class, Class>() == 1, #Class " is a root");
ZDI_XML_LEVELS(ZDV_XML_CHECK_LEVEL, ZDV_XML_CHECK_ROOT)
#undef ZDV_XML_CHECK_LEVEL
#undef ZDV_XML_CHECK_ROOT

} // namespace

// Each level writes what the level below writes, then its own part; the child elements
// of a level stand one nesting level deeper than those of the level above it.
#define ZDV_XML_WRITE_LEVEL(Class, Below)                                       \
    void ZdvGeodataXMLWriteVisitor::write_##Class##_attributes(Class* object)   \
    {                                                                           \
        write_##Below##_attributes(object);                                     \
        zdixml::WriteValues f{*this};                                           \
        zdixml::Own<Class>::values(f, object);                                  \
    }                                                                           \
    void ZdvGeodataXMLWriteVisitor::write_##Class##_IDREFS(Class* object)       \
    {                                                                           \
        write_##Below##_IDREFS(object);                                         \
        zdixml::WriteRefs f{*this};                                             \
        zdixml::Own<Class>::refs(f, object);                                    \
    }                                                                           \
    void ZdvGeodataXMLWriteVisitor::write_##Class##_compositions(Class* object) \
    {                                                                           \
        ++level;                                                                \
        write_##Below##_compositions(object);                                   \
        zdixml::WriteChildren f{*this};                                         \
        zdixml::Own<Class>::children(f, object);                                \
        --level;                                                                \
    }

#define ZDV_XML_WRITE_ROOT(Class)                                             \
    void ZdvGeodataXMLWriteVisitor::write_##Class##_attributes(Class*) {}     \
    void ZdvGeodataXMLWriteVisitor::write_##Class##_IDREFS(Class*) {}         \
    void ZdvGeodataXMLWriteVisitor::write_##Class##_compositions(Class*) {}

ZDI_XML_LEVELS(ZDV_XML_WRITE_LEVEL, ZDV_XML_WRITE_ROOT)
#undef ZDV_XML_WRITE_LEVEL
#undef ZDV_XML_WRITE_ROOT
