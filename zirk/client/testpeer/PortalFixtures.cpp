/*
 * Builds portal model objects from short texts and turns them into geodata. A task text goes
 * through a recursive parser: parseTasks calls parseTask for an item, which calls parseTasks again
 * for a composed task and hands other items to singleTask. The parser functions share one position
 * by reference, and each leaves it just behind what it has consumed. Finished tasks or archives
 * pass through ZmpPortalMap, and setOf then takes the geodata set out of the resulting sequence
 * and ties it to the registry.
 */
#include "PortalFixtures.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZmpPortalMap.h"

namespace objstream {

namespace {

struct Named {
    std::int64_t id;
    const char* name;
};

// The feature types of the portal, by the ids the portal mapping writes.
constexpr Named kFeatureTypes[] = {
    {10001, "SINGLEUSER"},        {10002, "USERGROUP"},
    {10003, "SINGLETASK"},        {10004, "COMPOSEDTASK"},
    {10005, "ACCESSTYPECONNECTION"}, {10006, "OUTLINEMAP"},
    {10007, "COMMONPROFILE"},     {10008, "USERPROFILE"},
    {10009, "AVAILABLEARCHIVE"},  {10010, "COMPOSEDARCHIVE"},
    {10011, "COMPOSEDAREAOFINTEREST"}, {10012, "SINGLEAREAOFINTEREST"},
    {10013, "ACCESSMODE"},        {10014, "ACCESSCODE"},
    {10015, "TASKAREAOFINTEREST"}, {10016, "PRIVATEARCHIVE"},
    {10017, "PORTAL"},            {10018, "OPTIONALCLIENTREFERENCESYSTEM"},
    {10019, "TYPECATALOG"},
};

// Selects the class attributeType() creates. A value added here needs a case there, or it ends up
// as a string type.
enum class Kind { Text, Integer, Bool, Real, List };

struct AttributeNamed {
    std::int64_t id;
    const char* name;
    Kind kind;
};

// The attributes, by the names the portal mapping reads them with.
constexpr AttributeNamed kAttributeTypes[] = {
    {12001, "NAME", Kind::Text},           {12002, "USERID", Kind::Integer},
    {12003, "DESCRIPTION", Kind::Text},    {12004, "COMPLETENAME", Kind::Text},
    {12005, "PASSWORD", Kind::Text},       {12006, "ACCESSCODE", Kind::Text},
    {12007, "ACCESSMODE", Kind::Integer},  {12008, "EXTENT", Kind::List},
    {12009, "EMAIL", Kind::Text},          {12010, "NEWARCHIVE", Kind::Bool},
    {12011, "CHANGEDARCHIVE", Kind::Bool}, {12012, "ACCESSIBLE", Kind::Bool},
    {12013, "NOTE", Kind::Text},           {12014, "BOUNDARYDEFINED", Kind::Bool},
    {12015, "TYPECATALOGDEFINED", Kind::Bool}, {12016, "MADEAVAILABLE", Kind::Bool},
    {12017, "RESOLUTION", Kind::Real},     {12018, "COORDINATESYSTEM", Kind::Integer},
    {12019, "EDITABLE", Kind::Bool},
};

ZdiAttributeType* attributeType(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return new ZdiIntegerAttributeType();
    case Kind::Bool:
        return new ZdiBoolAttributeType();
    case Kind::Real:
        return new ZdiRealAttributeType();
    case Kind::List:
        return new ZdiListAttributeType();
    // Leaves the switch for the shared return below, which also serves a value without a case.
    case Kind::Text:
        break;
    }
    return new ZdiStringAttributeType();
}

// Hands back the same pointer with its own type T, so a new object can get its id within one
// expression and still be used as the derived class.
template <class T>
T* withId(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    return object;
}

// One item of a task list; pos is moved past it.
ZdpTask* parseTask(const std::string& text, std::size_t& pos);

// Stops at a ')' without consuming it: parseTask checks and skips it for a composed task, while
// taskSet treats one left over as an error. Empty text adds nothing.
void parseTasks(const std::string& text, std::size_t& pos, const std::function<void(ZdpTask*)>& add)
{
    while (pos < text.size() && text[pos] != ')') {
        add(parseTask(text, pos));
        if (pos < text.size() && text[pos] == ',')
            ++pos;
    }
}

// NAME, or NAME[CODE/ARCHIVE+ARCHIVE...]: the task's archives and their
// access code.
ZdpSingleTask* singleTask(std::int64_t id, const std::string& text)
{
    const std::size_t open = text.find('[');
    std::vector<std::string> names{"Gavlo-" + std::to_string(id)};
    std::string code;
    if (open != std::string::npos) {
        const std::size_t slash = text.find('/', open);
        // The code and list are cut out by position, so both the '/' after the bracket and a
        // closing ']' as the last character have to be there first.
        if (slash == std::string::npos || text.back() != ']')
            throw std::runtime_error("a task's archives are [CODE/ARCHIVE+ARCHIVE...]");
        // For "Plan[C1/A+B]", open is 4 and slash is 7, so the code is 2 characters from 5, "C1",
        // and the list is 3 characters from 8, "A+B".
        code = text.substr(open + 1, slash - open - 1);
        names.clear();
        const std::string list = text.substr(slash + 1, text.size() - slash - 2);
        // The last name ends at list.size(), which moves from one past it and ends the loop: "A+B"
        // gives from 0, 2, then 4. Because of the <=, an empty list still yields one empty name.
        for (std::size_t from = 0; from <= list.size();) {
            const std::size_t plus = std::min(list.find('+', from), list.size());
            names.push_back(list.substr(from, plus - from));
            from = plus + 1;
        }
    }
    auto* task = withId(new ZdpSingleTask(), id);
    task->setName(text.substr(0, open));
    // The parts get ids derived from the task's: task 7 has area 71, connection 72, access mode 73
    // and its first archive 74.
    auto* mode = withId(new ZdaAccessMode(), id * 10 + 3);
    mode->setMode(1);
    auto* connection = withId(new ZdpAccessModeConnection(), id * 10 + 2);
    connection->setAccessMode(mode);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Further archives of a task lie 100000 apart, so task 7 has 74, 100074, 200074.
        auto* archive = withId(new ZdaAvailableArchive(), id * 10 + 4 + static_cast<std::int64_t>(i) * 100000);
        archive->setName(names[i]);
        // Without a bracket, or with nothing before the '/', the archive gets no permission at
        // all.
        if (!code.empty())
            archive->addPermission(new ZdaAccessCode(false, false, code, nullptr));
        connection->addArchive(archive);
    }
    auto* area = withId(new ZdpTaskAreaOfInterest(), id * 10 + 1);
    area->setName("Area-" + std::to_string(id));
    area->addArchive(connection);
    task->setDefaultAreaOfInterest(area);
    // Stays behind the setters, so that the task ends up unchanged whatever they do to the flag.
    task->setChanged(false);
    return task;
}

// Traced on "3:C(1:A,2:B)": the colon is at 1 and the name "C" ends at 3; pos enters the list at
// 4, the two inner tasks leave it on the ')' at 11, and it returns as 12, the end of the text.
ZdpTask* parseTask(const std::string& text, std::size_t& pos)
{
    const std::size_t colon = text.find(':', pos);
    if (colon == std::string::npos)
        throw std::runtime_error("a task is ID:NAME");
    const std::int64_t id = std::stoll(text.substr(pos, colon - pos));
    std::size_t end = colon + 1;
    // A bracket is skipped as a whole, so a ',' or parenthesis inside it does not end the item.
    // When its ']' is missing, end becomes text.size() and singleTask rejects the item.
    while (end < text.size() && text[end] != ',' && text[end] != '(' && text[end] != ')')
        end = text[end] == '[' ? std::min(text.find(']', end), text.size() - 1) + 1 : end + 1;
    const std::string name = text.substr(colon + 1, end - colon - 1);
    pos = end;
    if (pos < text.size() && text[pos] == '(') {
        auto* composed = withId(new ZdpComposedTask(), id);
        composed->setName(name);
        ++pos;
        parseTasks(text, pos, [composed](ZdpTask* task) { composed->addTask(task); });
        // parseTasks returns either on a ')' or at the end of the text, so this catches a list
        // that was never closed.
        if (pos >= text.size() || text[pos] != ')')
            throw std::runtime_error("a composed task ends with ')'");
        ++pos;
        composed->setChanged(false);
        return composed;
    }
    return singleTask(id, name);
}

// Takes the task with that ID out of the list (or a composed task's list below
// it), untouched; null when there is none.
ZdpTask* detachTask(std::vector<ZdpTask*>& tasks, std::int64_t id)
{
    // Checks a task before the tasks below it, so a matching composed task leaves together with
    // its children. The function returns right after the erase, because the iterator is invalid
    // from then on.
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        ZdpTask* task = *it;
        if (task->getPersistentID() == id) {
            tasks.erase(it);
            return task;
        }
        // tasks() gives the composed task's own list by reference, so the erase in the recursion
        // changes that task itself.
        if (auto* composed = dynamic_cast<ZdpComposedTask*>(task))
            if (ZdpTask* found = detachTask(composed->tasks(), id))
                return found;
    }
    return nullptr;
}

// The geodata set of a mapping's action sequence, taken out of it.
ZdiGeodataSet* setOf(ZdiActionSequence* sequence, ZdiComposedTypeRegistry* registry)
{
    // Destroys the sequence on return or throw. The returned set outlives it, which relies on the
    // sequence only referring to its set.
    std::unique_ptr<ZdiActionSequence> owned(sequence);
    if (!owned)
        throw std::runtime_error("the portal mapping gave no sequence");
    ZdiGeodataSet* set = owned->getGeodataSet();
    set->setTypeRegistry(registry);
    return set;
}

}  // namespace

std::unique_ptr<ZdiComposedTypeRegistry> portalRegistry(const std::string& kind)
{
    // Checked up front, since the branches below only compare against single kinds and would
    // quietly accept a misspelt one.
    if (kind != "geodata" && kind != "portal" && kind != "notasks")
        throw std::runtime_error("unknown registry " + kind);
    auto registry = std::make_unique<ZdiComposedTypeRegistry>();
    registry->setName("Portal");
    auto* features = new ZdiFeatureTypeRegistry();
    auto* attributes = new ZdiAttributeTypeRegistry();
    auto* spatials = new ZdiSpatialPropertyTypeRegistry();
    registry->setFeatureTypeRegistry(features);
    registry->setAttributeTypeRegistry(attributes);
    registry->setSpatialPropertyTypeRegistry(spatials);
    for (const Named& named : kFeatureTypes) {
        // Skipping the entry leaves a gap; the other types keep their ids.
        if (kind == "notasks" && named.id == 10004)
            continue;
        auto* type = withId(new ZdiFeatureType(), named.id);
        // "notasks" gets the mixed-case spelling as well as "portal"; only "geodata" keeps the
        // table's name.
        type->setName(kind != "geodata" && named.id == 10003 ? "SingleTask" : named.name);
        features->addFeatureType(type);
    }
    for (const AttributeNamed& named : kAttributeTypes) {
        ZdiAttributeType* type = withId(attributeType(named.kind), named.id);
        type->setName(named.name);
        attributes->addAttributeType(type);
    }
    // The element type is created first because the list type points to it; the same object is
    // also registered under its own id.
    auto* element = withId(new ZdiStringAttributeType(), 12101);
    element->setName("FEATURETYPENAME");
    attributes->addAttributeType(element);
    auto* list = withId(new ZdiListAttributeType(), 12100);
    list->setName("FEATURETYPE");
    list->setAttributeType(element);
    attributes->addAttributeType(list);
    auto* surface = withId(new ZdiGeometrySurfaceType(), 13001);
    surface->setName("FLATE");
    spatials->addSpatialPropertyType(surface);
    return registry;
}

std::unique_ptr<ZdpTaskSet> taskSet(const std::string& text)
{
    auto tasks = std::make_unique<ZdpTaskSet>();
    std::size_t pos = 0;
    parseTasks(text, pos, [&](ZdpTask* task) { tasks->addTask(task); });
    // At the top level no '(' is open, so a ')' stops the parser early: "1:A)" leaves pos at 3 of
    // 4.
    if (pos != text.size())
        throw std::runtime_error("unexpected ')' in the task list");
    return tasks;
}

std::unique_ptr<ZdpTaskSet> onlyTask(ZdpTaskSet& tasks, std::int64_t id)
{
    auto only = std::make_unique<ZdpTaskSet>();
    // The pointer leaves its old list before it joins the new set, so the two never hold the same
    // task.
    if (ZdpTask* found = detachTask(tasks.tasks(), id))
        only->addTask(found);
    return only;
}

ZdiGeodataSet* tasksAsGeodata(ZdpTaskSet& tasks, ZdiComposedTypeRegistry* registry)
{
    ZmpPortalMap map;
    return setOf(map.mapToGeodata(&tasks, nullptr, nullptr, nullptr, registry), registry);
}

ZdiGeodataSet* archivesAsGeodata(const std::vector<std::string>& names, const std::vector<int>& keys,
                                 ZdiComposedTypeRegistry* registry)
{
    ZdaArchiveSet archives;
    // Ids follow the order of names, and a repeated name becomes a further archive with an id of
    // its own.
    std::int64_t id = 501;
    for (const std::string& name : names) {
        auto* archive = withId(new ZdaAvailableArchive(), id++);
        archive->setName(name);
        archive->setChanged(false);
        archives.addArchive(archive);
    }
    ZmpPortalMap map;
    ZdiGeodataSet* set = setOf(map.mapToGeodata(nullptr, nullptr, nullptr, &archives, registry), registry);
    // The keys can only be added once the mapping has made the set. Each gets its own meta
    // feature, in the order given, duplicates included.
    for (int key : keys) {
        auto* meta = new ZdiFeature();
        meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, key));
        set->addMetaObject(meta);
    }
    return set;
}

}  // namespace objstream
