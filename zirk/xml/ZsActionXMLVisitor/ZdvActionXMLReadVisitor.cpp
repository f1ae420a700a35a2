/*
 * Turns XML elements into action-model objects and fills them from attributes and child elements.
 * makeElement picks a creator by the tag's name, or asks the geodata and then the query reader;
 * the new object's accept leads to its visit method, which gives xmlkit::readElement the read
 * functions of that class. Those functions try the class's own fields first and then go down level
 * by level to the root. Bindings that had to wait are kept until performMethods, which has to run
 * after the top element is read and before the visitor is destroyed, since the destructor drops
 * them.
 */
#include "ZdvActionXMLReadVisitor.h"

#include <unordered_map>
#include <utility>

#include "ActionXMLFields.h"
#include "ZdvActionXMLFactory.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLReadVisitor.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLReadVisitor.h"

// Virtual because bindings are destroyed through this base. Defining it here gives the vtable a
// single home on compilers that place it with the first out-of-line virtual function.
ActionMethod::~ActionMethod() = default;

const XMLObjectKind* XMLKindOf<ZdiActionBase>::get()
{
    // Both functions cast the void pointer straight back to ZdiActionBase*, so an object must be
    // stored as exactly that type. A derived pointer turned directly into void* could give a wrong
    // address where the base is not at offset zero. The kind is static, so each call returns the
    // same address.
    static const XMLObjectKind kind{
        [](const void* o) { return "Zdi" + static_cast<const ZdiActionBase*>(o)->type_str(); },
        [](void* o) { delete static_cast<ZdiActionBase*>(o); }};
    return &kind;
}

namespace {

// Gives each class a maker of the same signature, so that plain function pointers fit in one
// table. T needs a default constructor and must convert to ZdiActionBase*.
template <class T>
ZdiActionBase* create()
{
    return new T();
}

// The element names that make objects (the class name without its prefix). The abstract
// action and root make nothing.
const std::unordered_map<std::string, ZdiActionBase* (*)()>& creators()
{
    static const std::unordered_map<std::string, ZdiActionBase* (*)()> table = [] {
        std::unordered_map<std::string, ZdiActionBase* (*)()> t;
// Keys are stored in lower case to match the lookup in makeElement: ActionSequence gives the key
// "actionsequence" with &create<ZdiActionSequence>.
#define ZDV_ACTION_XML_CREATOR(Name) t.emplace(xmlkit::lowerCase(#Name), &create<Zdi##Name>);
        // A class left out of this list can't be made by this reader: its element would be offered
        // to the geodata and query readers instead.
        ZDV_ACTION_XML_CREATOR(Modify)
        ZDV_ACTION_XML_CREATOR(ActionSequence)
        ZDV_ACTION_XML_CREATOR(ReplaceArchiveHeading)
        ZDV_ACTION_XML_CREATOR(Reindex)
        ZDV_ACTION_XML_CREATOR(SelectionSet)
        ZDV_ACTION_XML_CREATOR(Erase)
        ZDV_ACTION_XML_CREATOR(ExecuteAction)
        ZDV_ACTION_XML_CREATOR(CompositeSelectionSet)
        ZDV_ACTION_XML_CREATOR(Create)
        ZDV_ACTION_XML_CREATOR(ReplaceType)
        ZDV_ACTION_XML_CREATOR(FeatureSet)
        ZDV_ACTION_XML_CREATOR(Replace)
        ZDV_ACTION_XML_CREATOR(CreateType)
        ZDV_ACTION_XML_CREATOR(EraseNotification)
        ZDV_ACTION_XML_CREATOR(SetAction)
        ZDV_ACTION_XML_CREATOR(EraseType)
        ZDV_ACTION_XML_CREATOR(Unlock)
        ZDV_ACTION_XML_CREATOR(FeatureAction)
        ZDV_ACTION_XML_CREATOR(ServerState)
        ZDV_ACTION_XML_CREATOR(QuerySet)
        ZDV_ACTION_XML_CREATOR(ModifyAction)
        ZDV_ACTION_XML_CREATOR(Lock)
#undef ZDV_ACTION_XML_CREATOR
        return t;
    }();
    return table;
}

} // namespace

ZdvActionXMLReadVisitor::ZdvActionXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : XMLReadVisitorBase("xml.out", table, helper, true)
{
}

ZdvActionXMLReadVisitor::ZdvActionXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                                 ReadHelper* helper)
    : XMLReadVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvActionXMLReadVisitor::~ZdvActionXMLReadVisitor()
{
    // Waiting bindings are destroyed first, while the geodata and query readers and the file's
    // table still exist.
    methods_.clear();
    // The geodata and query readers of the file go with this one.
    if (forHelper_) {
        ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor(std::string(), readHelper_);
        ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor(std::string(), readHelper_);
        // This visitor unregisters last, because that releases the helper, which the two calls
        // before it still use as their key.
        ZdvActionXMLFactory::unregisterActionXMLReadVisitor(std::string(), readHelper_, this);
    } else {
        delete ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName_);
        delete ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName_);
        // Last here too: the file's helper and table must outlast the two readers deleted above.
        ZdvActionXMLFactory::unregisterActionXMLReadVisitor(fileName_, readHelper_, this);
    }
}

// Looked up at each call by the key of this visitor, the helper or the file name, so that both
// readers work on the same input. No pointer is kept that could outlive the other reader.
ZdvGeodataXMLReadVisitor* ZdvActionXMLReadVisitor::geodata()
{
    return forHelper_ ? ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(readHelper_)
                      : ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName_);
}

ZdvQueryXMLReadVisitor* ZdvActionXMLReadVisitor::query()
{
    return forHelper_ ? ZdvQueryXMLFactory::getQueryXMLReadVisitor(readHelper_)
                      : ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName_);
}

XMLElementReader::Made ZdvActionXMLReadVisitor::makeElement(const std::string& tag)
{
    std::string name;
    bool complete = false;
    // A tag that yields no name gives an empty result, and no other reader is asked.
    if (!XMLElementReader::elementName(tag, name, complete))
        return {};
    // Upper and lower case don't matter: "QuerySet" and "queryset" both find the maker of
    // ZdiQuerySet.
    const auto creator = creators().find(xmlkit::lowerCase(name));
    if (creator == creators().end()) {
        // The geodata reader's answer counts as soon as it knows the name, even if it made no
        // object. Otherwise the query reader's answer is returned as it is, including "not known".
        XMLElementReader::Made made = geodata()->makeElement(tag);
        return made.known ? made : query()->makeElement(tag);
    }
    std::int32_t id = -1;
    // Null with known set to true means that the name was recognised but the element could not be
    // started. A caller can thus tell it from a foreign name and does not try another reader.
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    // Made only after startElement has agreed, so a refused element leaves no object behind.
    ZdiActionBase* object = creator->second();
    // The object goes in as ZdiActionBase*, the type its kind casts back to. Through accept, a
    // ZdiLock would be read with the functions of ZdiFeatureAction alone, and the names of its own
    // level would never be tried; hence the direct call.
    elements_.readObject(id, object, XMLKindOf<ZdiActionBase>::get(), [&] {
        // A lock is visited as a feature action: it reads itself.
        if (auto* locked = dynamic_cast<ZdiLock*>(object))
            xmlkit::readElement(*this, locked, "ZdiLock",
                                &ZdvActionXMLReadVisitor::read_ZdiLock_attributes,
                                &ZdvActionXMLReadVisitor::read_ZdiLock_IDREFS);
        else
            object->accept(this);
    });
    return {object, true};
}

void ZdvActionXMLReadVisitor::performMethods()
{
    // This reader's own bindings come first, then those of the geodata and query readers. Each of
    // the three holds its own list, so leaving out a call would leave that model's later
    // references unbound.
    xmlkit::performOwn(*this);
    geodata()->performMethods();
    query()->performMethods();
}

// Visiting means filling an object that already exists. For ZdiErase this makes visit_ZdiErase,
// which passes read_ZdiErase_attributes and read_ZdiErase_IDREFS to the common element reader.
#define ZDV_ACTION_XML_READ_VISIT(Class)                                         \
    void ZdvActionXMLReadVisitor::visit_##Class(Class* object)                   \
    {                                                                          \
        xmlkit::readElement(*this, object, #Class,                             \
                            &ZdvActionXMLReadVisitor::read_##Class##_attributes, \
                            &ZdvActionXMLReadVisitor::read_##Class##_IDREFS);    \
    }
// The functions named here are generated below, from the same Own<Class> field lists that the
// writer uses. A level that takes a name ends the search, so a name used at two levels goes to the
// more derived one; a name that even the root does not take gives false.
ZDI_ACTION_CLASSES(ZDV_ACTION_XML_READ_VISIT)
#undef ZDV_ACTION_XML_READ_VISIT

// Each level takes its own names and passes the others to the level below.
#define ZDV_ACTION_XML_READ_LEVEL(Class, Below)                                                  \
    bool ZdvActionXMLReadVisitor::read_##Class##_attributes(Class* object, const std::string& name) \
    {                                                                                          \
        xmlkit::ReadFields<ZdvActionXMLReadVisitor> f{*this, name, #Class};                      \
        zdiactionxml::Own<Class>::values(f, object);                                             \
        return f.taken || read_##Below##_attributes(object, name);                             \
    }                                                                                          \
    bool ZdvActionXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                          \
        xmlkit::ReadFields<ZdvActionXMLReadVisitor> f{*this, name, #Class};                      \
        zdiactionxml::Own<Class>::refs(f, object);                                               \
        return f.taken || read_##Below##_IDREFS(object, name);                                 \
    }

#define ZDV_ACTION_XML_READ_ROOT(Class)                                                          \
    bool ZdvActionXMLReadVisitor::read_##Class##_attributes(Class* object, const std::string& name) \
    {                                                                                          \
        xmlkit::ReadFields<ZdvActionXMLReadVisitor> f{*this, name, #Class};                      \
        zdiactionxml::Own<Class>::values(f, object);                                             \
        return f.taken;                                                                        \
    }                                                                                          \
    bool ZdvActionXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                          \
        xmlkit::ReadFields<ZdvActionXMLReadVisitor> f{*this, name, #Class};                      \
        zdiactionxml::Own<Class>::refs(f, object);                                               \
        return f.taken;                                                                        \
    }

ZDI_ACTION_XML_LEVELS(ZDV_ACTION_XML_READ_LEVEL, ZDV_ACTION_XML_READ_ROOT)
#undef ZDV_ACTION_XML_READ_LEVEL
#undef ZDV_ACTION_XML_READ_ROOT
