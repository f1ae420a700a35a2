/*
 * Turns the elements of a model XML file into archive-model objects and fills them. makeElement
 * matches a tag's name against the two managers and then a table of creators, and hands what it
 * does not find to the query reader of the same file. A made object accepts the visitor, whose
 * macro-generated functions offer an attribute name to one class level after another until one
 * takes it. References that cannot be bound yet wait in methods_, so performMethods has to run
 * after the top element is read and before the visitor is destroyed.
 */
#include "ZdvArchiveXMLReadVisitor.h"

#include <unordered_map>
#include <utility>

#include "ArchiveXMLFields.h"
#include "ZdvArchiveXMLFactory.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLReadVisitor.h"

// Defined out of line: as the class's first virtual function that is not inline, it fixes where
// the vtable is emitted under the Itanium C++ ABI.
ArchiveMethod::~ArchiveMethod() = default;

// The void pointers must have been made from a ZdaArchiveBase*, as makeElement does; one made from
// a derived pointer could be off by the base offset once it is cast back. With type_str() "Portal"
// the class name becomes "ZdaPortal", the form that the error messages show.
const XMLObjectKind* XMLKindOf<ZdaArchiveBase>::get()
{
    static const XMLObjectKind kind{
        [](const void* o) { return "Zda" + static_cast<const ZdaArchiveBase*>(o)->type_str(); },
        [](void* o) { delete static_cast<ZdaArchiveBase*>(o); }};
    return &kind;
}

namespace {

// The managers are no model objects: a file may name them, not own or destroy them.
const XMLObjectKind archiveManagerKind{[](const void*) { return std::string("ZsaArchiveManager"); },
                                       nullptr};
const XMLObjectKind accessModeManagerKind{
    [](const void*) { return std::string("ZsaAccessModeManager"); }, nullptr};

// Gives all creators one signature, whatever class they make. T needs a default constructor, and
// what that sets stays in place for attributes the element does not give.
template <class T>
ZdaArchiveBase* create()
{
    return new T();
}

// The element names that make objects (the class name without its prefix). The abstract
// levels make nothing.
const std::unordered_map<std::string, ZdaArchiveBase* (*)()>& creators()
{
    // Built on the first call and constant from then on. The keys go through the same lowerCase as
    // the names in makeElement, so "PrivateArchive" is stored as "privatearchive" and makes a
    // ZdaPrivateArchive. A class without an entry here is not made by this reader, even when it
    // has its visit and read functions.
    static const std::unordered_map<std::string, ZdaArchiveBase* (*)()> table = [] {
        std::unordered_map<std::string, ZdaArchiveBase* (*)()> t;
#define ZDV_ARCHIVE_XML_CREATOR(Name) t.emplace(xmlkit::lowerCase(#Name), &create<Zda##Name>);
        ZDV_ARCHIVE_XML_CREATOR(ComposedArchive)
        ZDV_ARCHIVE_XML_CREATOR(PrivateArchive)
        ZDV_ARCHIVE_XML_CREATOR(AvailableArchive)
        ZDV_ARCHIVE_XML_CREATOR(Portal)
        ZDV_ARCHIVE_XML_CREATOR(TypeCatalog)
        ZDV_ARCHIVE_XML_CREATOR(StorageCoordinateSystem)
        ZDV_ARCHIVE_XML_CREATOR(OptionalClientReferenceSystem)
        ZDV_ARCHIVE_XML_CREATOR(ComposedAreaOfInterest)
        ZDV_ARCHIVE_XML_CREATOR(SingleAreaOfInterest)
        ZDV_ARCHIVE_XML_CREATOR(AccessCode)
        ZDV_ARCHIVE_XML_CREATOR(AccessMode)
        ZDV_ARCHIVE_XML_CREATOR(AccessModeSet)
        ZDV_ARCHIVE_XML_CREATOR(ServerSet)
        ZDV_ARCHIVE_XML_CREATOR(Server)
        ZDV_ARCHIVE_XML_CREATOR(PhysicalArchive)
        ZDV_ARCHIVE_XML_CREATOR(DcfConnection)
        ZDV_ARCHIVE_XML_CREATOR(ConnectString)
#undef ZDV_ARCHIVE_XML_CREATOR
        return t;
    }();
    return table;
}

} // namespace

ZdvArchiveXMLReadVisitor::ZdvArchiveXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : XMLReadVisitorBase("xml.out", table, helper, true)
{
}

ZdvArchiveXMLReadVisitor::ZdvArchiveXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                                   ReadHelper* helper)
    : XMLReadVisitorBase(std::move(fileName), table, helper, false)
{
}

// The query reader has to go before this visitor is unregistered, since unregistering releases the
// helper and the identifier table that both work on.
ZdvArchiveXMLReadVisitor::~ZdvArchiveXMLReadVisitor()
{
    methods_.clear();
    // The query reader of the file goes with this one (and the geodata reader with it).
    if (forHelper_) {
        // With a helper, the empty name leaves the helper to tell the factories which visitor is
        // meant.
        ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor(std::string(), readHelper_);
        ZdvArchiveXMLFactory::unregisterArchiveXMLReadVisitor(std::string(), readHelper_, this);
    } else {
        delete ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName_);
        ZdvArchiveXMLFactory::unregisterArchiveXMLReadVisitor(fileName_, readHelper_, this);
    }
}

// Looked up at each call instead of being kept, so no pointer here can outlive the query reader.
ZdvQueryXMLReadVisitor* ZdvArchiveXMLReadVisitor::query()
{
    return forHelper_ ? ZdvQueryXMLFactory::getQueryXMLReadVisitor(readHelper_)
                      : ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName_);
}

// A manager element reads into the process-wide manager, once per file.
template <class M>
XMLElementReader::Made ZdvArchiveXMLReadVisitor::readManager(const std::string& tag, M* manager,
                                                             const XMLObjectKind* kind,
                                                             void (ZdvArchiveXMLReadVisitor::*visit)(M*))
{
    // The ledger gives a kind for an object already registered in this file. The manager is one
    // object for the whole process, so a second element, as in a ZsaArchiveManager nested in
    // another, would read over what the first one set.
    if (idTable_->ledger().kindOf(manager) != nullptr) {
        elements_.tokens().error("the " + kind->className(manager) + " stands twice in the file; " +
                                 tag + " is passed over");
        // Passing over the whole element leaves the reader behind its end, ready for the next
        // sibling. The result says that the name is known but that there is no object.
        elements_.tokens().skipElement(tag);
        return {nullptr, true};
    }
    std::int32_t id = -1;
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    // The manager's own visit function is called through the member pointer. The lambda captures
    // by reference, so it has to run before readObject returns.
    elements_.readObject(id, manager, kind, [&] { (this->*visit)(manager); });
    return {manager, true};
}

XMLElementReader::Made ZdvArchiveXMLReadVisitor::makeElement(const std::string& tag)
{
    std::string name;
    bool complete = false;
    if (!XMLElementReader::elementName(tag, name, complete))
        return {};
    // elementName has dropped the class prefix by now, which is why the keys have none:
    // "ZdaPortal" and "abcPORTAL" both end up as "portal".
    const std::string key = xmlkit::lowerCase(name);
    if (key == "archivemanager")
        return readManager(tag, ZsaArchiveManager::instance(), &archiveManagerKind,
                           &ZdvArchiveXMLReadVisitor::visit_ZsaArchiveManager);
    if (key == "accessmodemanager")
        return readManager(tag, ZsaAccessModeManager::instance(), &accessModeManagerKind,
                           &ZdvArchiveXMLReadVisitor::visit_ZsaAccessModeManager);
    const auto creator = creators().find(key);
    // The tag is handed on whole and before startElement is called, because the query reader does
    // its own name matching and starts the element itself.
    if (creator == creators().end())
        return query()->makeElement(tag);
    std::int32_t id = -1;
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    // Made only once startElement has succeeded, so an element that is turned down leaves no
    // object to free.
    ZdaArchiveBase* object = creator->second();
    // The kind goes along so that the file's ledger can name the object and knows how to delete
    // it. accept picks the visit function of the concrete class.
    elements_.readObject(id, object, XMLKindOf<ZdaArchiveBase>::get(), [&] { object->accept(this); });
    return {object, true};
}

void ZdvArchiveXMLReadVisitor::performMethods()
{
    // The bindings come before the changed flags because a setter that binds may mark its object
    // changed. A portal read with changed="false" that gets its permissions here must still end up
    // unchanged.
    xmlkit::performOwn(*this);
    query()->performMethods();
    // None of these functions may add to afterRead_, since growing the vector would invalidate the
    // running loop.
    for (const auto& again : afterRead_)
        again();
    // Emptied so that a second call does not set old flags again on objects that may have changed
    // or gone since then.
    afterRead_.clear();
}

// readElement gets two functions, one for value attributes and one for references. Both return
// true when some level of the class has taken the name, and false when none knows it.
#define ZDV_ARCHIVE_XML_READ_VISIT(Class)                                         \
    void ZdvArchiveXMLReadVisitor::visit_##Class(Class* object)                   \
    {                                                                             \
        xmlkit::readElement(*this, object, #Class,                                \
                            &ZdvArchiveXMLReadVisitor::read_##Class##_attributes, \
                            &ZdvArchiveXMLReadVisitor::read_##Class##_IDREFS);    \
    }
// The header declares its functions from the same list. A class added there also needs its place
// in ZDA_ARCHIVE_XML_LEVELS, or the read functions named here stay undefined and the link fails.
ZDA_ARCHIVE_CLASSES(ZDV_ARCHIVE_XML_READ_VISIT)
#undef ZDV_ARCHIVE_XML_READ_VISIT

// Each level takes its own names and passes the others to the level below; the root and
// the managers have none below.
#define ZDV_ARCHIVE_XML_READ_LEVEL(Class, Below)                                                  \
    bool ZdvArchiveXMLReadVisitor::read_##Class##_attributes(Class* object,                       \
                                                             const std::string& name)             \
    {                                                                                             \
        xmlkit::ReadFields<ZdvArchiveXMLReadVisitor> f{*this, name, #Class};                      \
        zdaarchivexml::Own<Class>::values(f, object);                                             \
        return f.taken || read_##Below##_attributes(object, name);                                \
    }                                                                                             \
    bool ZdvArchiveXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                             \
        xmlkit::ReadFields<ZdvArchiveXMLReadVisitor> f{*this, name, #Class};                      \
        zdaarchivexml::Own<Class>::refs(f, object);                                               \
        return f.taken || read_##Below##_IDREFS(object, name);                                    \
    }

#define ZDV_ARCHIVE_XML_READ_FIRST(Class)                                                         \
    bool ZdvArchiveXMLReadVisitor::read_##Class##_attributes(Class* object,                       \
                                                             const std::string& name)             \
    {                                                                                             \
        xmlkit::ReadFields<ZdvArchiveXMLReadVisitor> f{*this, name, #Class};                      \
        zdaarchivexml::Own<Class>::values(f, object);                                             \
        return f.taken;                                                                           \
    }                                                                                             \
    bool ZdvArchiveXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                             \
        xmlkit::ReadFields<ZdvArchiveXMLReadVisitor> f{*this, name, #Class};                      \
        zdaarchivexml::Own<Class>::refs(f, object);                                               \
        return f.taken;                                                                           \
    }

ZDA_ARCHIVE_XML_LEVELS(ZDV_ARCHIVE_XML_READ_LEVEL, ZDV_ARCHIVE_XML_READ_FIRST,
                       ZDV_ARCHIVE_XML_READ_FIRST)
#undef ZDV_ARCHIVE_XML_READ_LEVEL
#undef ZDV_ARCHIVE_XML_READ_FIRST
