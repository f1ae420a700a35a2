/*
 * Turns the elements of a name XML file into objects. makeElement picks the class by the element's
 * name, makes the object and has readObject run its visit method, which passes readElement the
 * handlers for attributes and references. The handlers ask the field lists of NameXMLFields.h,
 * from the object's own class down to the root. Bindings that must wait for the end of the file
 * are performed by performMethods. The steps share idTable_ and readHelper_, which the destructor
 * releases through the factory.
 */
#include "ZdvNameXMLReadVisitor.h"

#include <unordered_map>
#include <utility>

#include "NameXMLFields.h"
#include "ZdvNameXMLFactory.h"

NameMethod::~NameMethod() = default;

// The kind is a function-local static, so the returned pointer stays valid after the call and is
// the same at each call.
const XMLObjectKind* XMLKindOf<ZdiNameBase>::get()
{
    static const XMLObjectKind kind{
        [](const void* o) {
            // The cast from void* is valid only if the object was entered as a ZdiNameBase
            // pointer, which is why makeElement holds new objects in that type.
            const auto* object = static_cast<const ZdiNameBase*>(o);
            // The entries and lists have the prefix Zdc, the root Zdi.
            return std::string(object->type_code() == ZdiNameBase::classCode ? "Zdi" : "Zdc") +
                   object->type_str();
        },
        [](void* o) { delete static_cast<ZdiNameBase*>(o); }};
    return &kind;
}

namespace {

// The client manager is no model object: the file may name it, not own or destroy it.
const XMLObjectKind managerKind{[](const void*) { return std::string("ZscClientManager"); }, nullptr};

// Gives the constructors one common signature, so that their addresses fit in one table; the new
// object belongs to the caller.
template <class T>
ZdiNameBase* create()
{
    return new T();
}

// Keys must be in lower case and without the Zdi or Zdc prefix. The client manager has no entry
// because makeElement handles it before the lookup.
const std::unordered_map<std::string, ZdiNameBase* (*)()>& creators()
{
    static const std::unordered_map<std::string, ZdiNameBase* (*)()> table = {
        {"namebase", &create<ZdiNameBase>},
        {"nameobject", &create<ZdcNameObject>},
        {"nameobjectset", &create<ZdcNameObjectSet>},
    };
    return table;
}

} // namespace

ZdvNameXMLReadVisitor::ZdvNameXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : XMLReadVisitorBase("xml.out", table, helper, true)
{
}

ZdvNameXMLReadVisitor::ZdvNameXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                             ReadHelper* helper)
    : XMLReadVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvNameXMLReadVisitor::~ZdvNameXMLReadVisitor()
{
    // Pending bindings go first, while the table and helper still exist; the next call releases
    // them.
    methods_.clear();
    // A visitor made for a helper passes no name: its "xml.out" is a placeholder, and passing it
    // could release the entry of a real file so named.
    ZdvNameXMLFactory::unregisterNameXMLReadVisitor(forHelper_ ? std::string() : fileName_,
                                                    readHelper_, this);
}

// An empty result says that the name is not of this model; null with true says that the name was
// known but gave no object.
XMLElementReader::Made ZdvNameXMLReadVisitor::makeElement(const std::string& tag)
{
    std::string name;
    bool complete = false;
    if (!XMLElementReader::elementName(tag, name, complete))
        return {};
    // Upper and lower case do not matter: NameObject and nameobject both find ZdcNameObject.
    const std::string key = xmlkit::lowerCase(name);
    if (key == "clientmanager") {
        ZscClientManager* manager = ZscClientManager::instance();
        // There is one manager per process, so a second element would fill the same object again.
        // The ledger already knows it after the first, and the repeated element is skipped whole
        // so that reading goes on behind it.
        if (idTable_->ledger().kindOf(manager) != nullptr) {
            elements_.tokens().error("the client manager stands twice in the file; " + tag +
                                     " is passed over");
            elements_.tokens().skipElement(tag);
            return {nullptr, true};
        }
        std::int32_t id = -1;
        if (!elements_.startElement(tag, id))
            return {nullptr, true};
        // The manager goes in with managerKind, whose destroy function is null, so a failed read
        // cannot delete the process-wide object.
        elements_.readObject(id, manager, &managerKind, [&] { visit_ZscClientManager(manager); });
        return {manager, true};
    }
    const auto creator = creators().find(key);
    if (creator == creators().end())
        return {};
    std::int32_t id = -1;
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    // Made only after startElement has succeeded, so the early return above leaves no object
    // behind.
    ZdiNameBase* object = creator->second();
    // accept selects the visit method by the object's real class, though the pointer is of the
    // root type.
    elements_.readObject(id, object, XMLKindOf<ZdiNameBase>::get(), [&] { object->accept(this); });
    return {object, true};
}

void ZdvNameXMLReadVisitor::performMethods()
{
    // Run this after the top element is read: a reference may name an element that stands further
    // down in the file.
    xmlkit::performOwn(*this);
}

// The handlers return true when some level took the name. For a ZdcNameObject, "port" is taken at
// its own level; an unknown name passes on to ZdiNameBase, which has no fields, and comes back
// false.
#define ZDV_NAME_XML_READ_VISIT(Class)                                         \
    void ZdvNameXMLReadVisitor::visit_##Class(Class* object)                   \
    {                                                                          \
        xmlkit::readElement(*this, object, #Class,                             \
                            &ZdvNameXMLReadVisitor::read_##Class##_attributes, \
                            &ZdvNameXMLReadVisitor::read_##Class##_IDREFS);    \
    }
// A class in this list also needs a line in ZDC_NAME_XML_LEVELS, which defines the handlers whose
// addresses are taken here.
ZDC_NAME_CLASSES(ZDV_NAME_XML_READ_VISIT)
#undef ZDV_NAME_XML_READ_VISIT

// Each level takes its own names and passes the others to the level below.
#define ZDV_NAME_XML_READ_LEVEL(Class, Below)                                                  \
    bool ZdvNameXMLReadVisitor::read_##Class##_attributes(Class* object, const std::string& name) \
    {                                                                                          \
        xmlkit::ReadFields<ZdvNameXMLReadVisitor> f{*this, name, #Class};                      \
        zdcnamexml::Own<Class>::values(f, object);                                             \
        return f.taken || read_##Below##_attributes(object, name);                             \
    }                                                                                          \
    bool ZdvNameXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                          \
        xmlkit::ReadFields<ZdvNameXMLReadVisitor> f{*this, name, #Class};                      \
        zdcnamexml::Own<Class>::refs(f, object);                                               \
        return f.taken || read_##Below##_IDREFS(object, name);                                 \
    }

#define ZDV_NAME_XML_READ_ROOT(Class)                                                          \
    bool ZdvNameXMLReadVisitor::read_##Class##_attributes(Class* object, const std::string& name) \
    {                                                                                          \
        xmlkit::ReadFields<ZdvNameXMLReadVisitor> f{*this, name, #Class};                      \
        zdcnamexml::Own<Class>::values(f, object);                                             \
        return f.taken;                                                                        \
    }                                                                                          \
    bool ZdvNameXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                          \
        xmlkit::ReadFields<ZdvNameXMLReadVisitor> f{*this, name, #Class};                      \
        zdcnamexml::Own<Class>::refs(f, object);                                               \
        return f.taken;                                                                        \
    }

ZDC_NAME_XML_LEVELS(ZDV_NAME_XML_READ_LEVEL, ZDV_NAME_XML_READ_ROOT)
#undef ZDV_NAME_XML_READ_LEVEL
#undef ZDV_NAME_XML_READ_ROOT
