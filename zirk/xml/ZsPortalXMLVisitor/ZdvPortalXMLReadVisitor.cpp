/*
 * Turns the element names of a model file into portal objects and fills them. makeElement picks a
 * manager, a class of the creator table or, failing both, the geodata, archive or query reader; a
 * portal object then accepts the visitor, and the read functions of its class pass each attribute
 * name down the class levels until one takes it. The identifier table and its ledger hold what has
 * been read and who owns it. performMethods has to follow the reading of the top element, since
 * bindings, outline maps and changed flags wait in members until then.
 */
#include "ZdvPortalXMLReadVisitor.h"

#include <unordered_map>
#include <utility>

#include "PortalXMLFields.h"
#include "ZdiTypeRegistry.h"
#include "ZdvArchiveXMLFactory.h"
#include "ZdvArchiveXMLReadVisitor.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLReadVisitor.h"
#include "ZdvPortalXMLFactory.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLReadVisitor.h"

PortalMethod::~PortalMethod() = default;

// One descriptor serves all portal classes, so the class name is asked of the object at run time.
// Deleting goes through ZdpPortalBase and so relies on that class having a virtual destructor.
const XMLObjectKind* XMLKindOf<ZdpPortalBase>::get()
{
    static const XMLObjectKind kind{
        [](const void* o) {
            // A cast back from void* gives the right address only if the pointer was a
            // ZdpPortalBase* when it became a void*. makeElement keeps to this by handing over its
            // object under the base type.
            const auto* object = static_cast<const ZdpPortalBase*>(o);
            // The archive set of the portal keeps the prefix of the archive classes.
            return std::string(object->type_code() == ZdaArchiveSet::classCode ? "Zda" : "Zdp") +
                   object->type_str();
        },
        [](void* o) { delete static_cast<ZdpPortalBase*>(o); }};
    return &kind;
}

namespace {

// The managers are no model objects: a file may name them, not own or destroy them.
const XMLObjectKind userManagerKind{[](const void*) { return std::string("ZspUserManager"); }, nullptr};
const XMLObjectKind taskManagerKind{[](const void*) { return std::string("ZspTaskManager"); }, nullptr};
const XMLObjectKind archiveManagerKind{
    [](const void*) { return std::string("ZspPortalArchiveManager"); }, nullptr};
const XMLObjectKind outlineMapManagerKind{
    [](const void*) { return std::string("ZspOutlineMapManager"); }, nullptr};

// Gives the makers of different classes one function type, so that they fit into one table. The
// caller owns the new object.
template <class T>
ZdpPortalBase* create()
{
    return new T();
}

// The element names that make objects (the class name without its prefix). The abstract
// levels make nothing.
const std::unordered_map<std::string, ZdpPortalBase* (*)()>& creators()
{
    // Keys must be in lower case, because makeElement lowers the name before the search:
    // ZdpSingleTask is looked up as "singletask". A new concrete class needs a row here, or its
    // elements go on to the other three readers.
    static const std::unordered_map<std::string, ZdpPortalBase* (*)()> table = {
        {"usergroup", &create<ZdpUserGroup>},
        {"singleuser", &create<ZdpSingleUser>},
        {"userset", &create<ZdpUserSet>},
        {"composedtask", &create<ZdpComposedTask>},
        {"singletask", &create<ZdpSingleTask>},
        {"taskset", &create<ZdpTaskSet>},
        {"archiveset", &create<ZdaArchiveSet>},
        {"commonprofile", &create<ZdpCommonProfile>},
        {"userprofile", &create<ZdpUserProfile>},
        {"accessmodeconnection", &create<ZdpAccessModeConnection>},
        {"taskareaofinterest", &create<ZdpTaskAreaOfInterest>},
        {"outlinemap", &create<ZdpOutlineMap>},
        {"outlinemapset", &create<ZdpOutlineMapSet>},
    };
    return table;
}

} // namespace

ZdvPortalXMLReadVisitor::ZdvPortalXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : XMLReadVisitorBase("xml.out", table, helper, true)
{
}

ZdvPortalXMLReadVisitor::ZdvPortalXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                                 ReadHelper* helper)
    : XMLReadVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvPortalXMLReadVisitor::~ZdvPortalXMLReadVisitor()
{
    // Bindings still waiting are dropped first, while the other readers and the identifier table
    // exist.
    methods_.clear();
    // The readers of the other models of the file go with this one.
    if (forHelper_) {
        ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor(std::string(), readHelper_);
        ZdvArchiveXMLFactory::unregisterArchiveXMLReadVisitor(std::string(), readHelper_);
        ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor(std::string(), readHelper_);
        // Comes last: it releases the helper that the three calls above still pass on.
        ZdvPortalXMLFactory::unregisterPortalXMLReadVisitor(std::string(), readHelper_, this);
    } else {
        // Where a factory gives a null pointer, delete does nothing, so that case needs no test.
        delete ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName_);
        delete ZdvArchiveXMLFactory::getArchiveXMLReadVisitor(fileName_);
        delete ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName_);
        ZdvPortalXMLFactory::unregisterPortalXMLReadVisitor(fileName_, readHelper_, this);
    }
}

// Asked of the factory at each call and not kept in a member, so no stale pointer can remain here.
// The key must be the one this reader goes by, or the element would be read with the tables of
// another file.
ZdvGeodataXMLReadVisitor* ZdvPortalXMLReadVisitor::geodata()
{
    return forHelper_ ? ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(readHelper_)
                      : ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName_);
}

ZdvArchiveXMLReadVisitor* ZdvPortalXMLReadVisitor::archive()
{
    return forHelper_ ? ZdvArchiveXMLFactory::getArchiveXMLReadVisitor(readHelper_)
                      : ZdvArchiveXMLFactory::getArchiveXMLReadVisitor(fileName_);
}

ZdvQueryXMLReadVisitor* ZdvPortalXMLReadVisitor::query()
{
    return forHelper_ ? ZdvQueryXMLFactory::getQueryXMLReadVisitor(readHelper_)
                      : ZdvQueryXMLFactory::getQueryXMLReadVisitor(fileName_);
}

// A manager element reads into the process-wide manager, once per file.
template <class M>
XMLElementReader::Made ZdvPortalXMLReadVisitor::readManager(const std::string& tag, M* manager,
                                                            const XMLObjectKind* kind,
                                                            void (ZdvPortalXMLReadVisitor::*visit)(M*))
{
    // A kind in the ledger means that this manager was already read from the file. There is only
    // one such object, so a second element would mix its contents into the first.
    if (idTable_->ledger().kindOf(manager) != nullptr) {
        elements_.tokens().error("the " + kind->className(manager) + " stands twice in the file; " +
                                 tag + " is passed over");
        // Consumes the whole element, children included, so that reading goes on behind it. The
        // result is null but known, which keeps the callers from trying the tag as a name of
        // another model.
        elements_.tokens().skipElement(tag);
        return {nullptr, true};
    }
    std::int32_t id = -1;
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    // The visit method comes in as a member pointer, which lets one template serve four manager
    // classes.
    elements_.readObject(id, manager, kind, [&] { (this->*visit)(manager); });
    return {manager, true};
}

// Has three results: not known (no model has the name), known with a null object (the element was
// recognised but gave nothing), and known with the object. Callers must keep the first two apart.
XMLElementReader::Made ZdvPortalXMLReadVisitor::makeElement(const std::string& tag)
{
    std::string name;
    bool complete = false;
    if (!XMLElementReader::elementName(tag, name, complete))
        return {};
    // The letter case of the name after its prefix does not matter from here on.
    const std::string key = xmlkit::lowerCase(name);
    // The managers have no row in creators(), so they must be recognised before the search there.
    if (key == "usermanager")
        return readManager(tag, ZspUserManager::instance(), &userManagerKind,
                           &ZdvPortalXMLReadVisitor::visit_ZspUserManager);
    if (key == "taskmanager")
        return readManager(tag, ZspTaskManager::instance(), &taskManagerKind,
                           &ZdvPortalXMLReadVisitor::visit_ZspTaskManager);
    if (key == "portalarchivemanager")
        return readManager(tag, ZspPortalArchiveManager::instance(), &archiveManagerKind,
                           &ZdvPortalXMLReadVisitor::visit_ZspPortalArchiveManager);
    if (key == "outlinemapmanager")
        return readManager(tag, ZspOutlineMapManager::instance(), &outlineMapManagerKind,
                           &ZdvPortalXMLReadVisitor::visit_ZspOutlineMapManager);
    const auto creator = creators().find(key);
    if (creator == creators().end()) {
        // The test is on known, not on the object: a reader that recognised the name but failed
        // has already consumed input, and the next reader would start in the middle of the
        // element.
        XMLElementReader::Made made = geodata()->makeElement(tag);
        if (!made.known)
            made = archive()->makeElement(tag);
        if (!made.known)
            made = query()->makeElement(tag);
        return made;
    }
    std::int32_t id = -1;
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    // Made only after the start tag was read, so a failed start leaves no object without an owner.
    ZdpPortalBase* object = creator->second();
    // Maps are remembered here because neither the geodata set nor its registry needs to be bound
    // yet; claimRegistries looks at them at the end.
    if (auto* map = dynamic_cast<ZdpOutlineMap*>(object))
        outlineMaps_.push_back(map);
    // accept leads to the visit method of the object's real class, although only the base type is
    // known here.
    elements_.readObject(id, object, XMLKindOf<ZdpPortalBase>::get(), [&] { object->accept(this); });
    return {object, true};
}

void ZdvPortalXMLReadVisitor::performMethods()
{
    xmlkit::performOwn(*this);
    geodata()->performMethods();
    archive()->performMethods();
    query()->performMethods();
    // Needs both earlier steps: the map gets its set from a portal binding, and the set gets its
    // registry from the geodata reader.
    claimRegistries();
    // Runs last because the setters called by the bindings and by claimRegistries may mark objects
    // as changed. A function run here must not add to afterRead_, since growing the vector would
    // invalidate the loop.
    for (const auto& again : afterRead_)
        again();
    afterRead_.clear();
}

// An outline map owns the type registry of its geodata set along with the set.
void ZdvPortalXMLReadVisitor::claimRegistries()
{
    XMLReadLedger& ledger = idTable_->ledger();
    for (ZdpOutlineMap* map : outlineMaps_) {
        ZdiGeodataSet* set = map->getGeodataset();
        ZdiTypeRegistry* registry = set != nullptr ? set->getTypeRegistry() : nullptr;
        // A registry the ledger does not know was not read as an element of this file, so its
        // ownership is not settled here.
        if (registry == nullptr || ledger.kindOf(registry) == nullptr)
            continue;
        std::string why;
        // admit decides and gives the reason, commit records the owner. If the sets of two maps
        // name the same registry, the map read first gets it and the second is refused.
        if (ledger.admit(map, registry, XMLHold::Owned, why)) {
            ledger.commit(map, registry, XMLHold::Owned);
        } else {
            idTable_->addError("the type registry of the geodata set of an outline map " + why +
                               "; the set is left without it");
            // The refused pointer is taken out of the set; otherwise two maps would each regard
            // the registry as theirs to destroy.
            set->setTypeRegistry(nullptr);
        }
    }
    outlineMaps_.clear();
}

// Builds the member names from the class name: ZdpSingleTask gives visit_ZdpSingleTask, which
// hands on read_ZdpSingleTask_attributes and read_ZdpSingleTask_IDREFS. Each of these tries its
// own fields first and stops at the first level that takes the name.
#define ZDV_PORTAL_XML_READ_VISIT(Class)                                         \
    void ZdvPortalXMLReadVisitor::visit_##Class(Class* object)                   \
    {                                                                            \
        xmlkit::readElement(*this, object, #Class,                               \
                            &ZdvPortalXMLReadVisitor::read_##Class##_attributes, \
                            &ZdvPortalXMLReadVisitor::read_##Class##_IDREFS);    \
    }
// A class in this list also needs its entry in ZDP_PORTAL_XML_LEVELS, which defines the read
// functions named here; without it the program does not link.
ZDP_PORTAL_CLASSES(ZDV_PORTAL_XML_READ_VISIT)
#undef ZDV_PORTAL_XML_READ_VISIT

// Each level takes its own names and passes the others to the level below; the root and
// the managers have none below.
#define ZDV_PORTAL_XML_READ_LEVEL(Class, Below)                                                  \
    bool ZdvPortalXMLReadVisitor::read_##Class##_attributes(Class* object,                       \
                                                            const std::string& name)             \
    {                                                                                            \
        xmlkit::ReadFields<ZdvPortalXMLReadVisitor> f{*this, name, #Class};                      \
        zdpportalxml::Own<Class>::values(f, object);                                             \
        return f.taken || read_##Below##_attributes(object, name);                               \
    }                                                                                            \
    bool ZdvPortalXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                            \
        xmlkit::ReadFields<ZdvPortalXMLReadVisitor> f{*this, name, #Class};                      \
        zdpportalxml::Own<Class>::refs(f, object);                                               \
        return f.taken || read_##Below##_IDREFS(object, name);                                   \
    }

#define ZDV_PORTAL_XML_READ_FIRST(Class)                                                         \
    bool ZdvPortalXMLReadVisitor::read_##Class##_attributes(Class* object,                       \
                                                            const std::string& name)             \
    {                                                                                            \
        xmlkit::ReadFields<ZdvPortalXMLReadVisitor> f{*this, name, #Class};                      \
        zdpportalxml::Own<Class>::values(f, object);                                             \
        return f.taken;                                                                          \
    }                                                                                            \
    bool ZdvPortalXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name)  \
    {                                                                                            \
        xmlkit::ReadFields<ZdvPortalXMLReadVisitor> f{*this, name, #Class};                      \
        zdpportalxml::Own<Class>::refs(f, object);                                               \
        return f.taken;                                                                          \
    }

ZDP_PORTAL_XML_LEVELS(ZDV_PORTAL_XML_READ_LEVEL, ZDV_PORTAL_XML_READ_FIRST, ZDV_PORTAL_XML_READ_FIRST)
#undef ZDV_PORTAL_XML_READ_LEVEL
#undef ZDV_PORTAL_XML_READ_FIRST
