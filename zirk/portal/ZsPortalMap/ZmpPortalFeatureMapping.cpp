// mapToPortal: the features of a portal geodata set as portal and archive objects, by the
// names of their feature types.
#include <algorithm>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaReferenceSystem.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZdiSpatialObjectType.h"
#include "ZdpOutlineMap.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpPortalMap.h"
#include "ZmpUnheld.h"

struct ZmpPortalMap::PortalSets {
    ZdaArchiveSet* archives;
    ZdpUserSet* users;
    ZdaAccessModeSet* accessModes;
    ZdpTaskSet* tasks;
    ZdpOutlineMapSet* outlineMaps;
};

namespace {

void collectChildIDs(const ZdiFeature* feature, std::vector<std::int64_t>& ids, int depth = 0)
{
    // A composition loop would recurse for ever; real trees are shallow.
    if (depth > 1000)
        return;
    for (int i = 0; i < feature->numCompositions(); ++i) {
        const ZdiFeature* child = feature->getComposition(static_cast<std::uint32_t>(i));
        if (child == nullptr)
            continue;
        ids.push_back(child->getPersistentID());
        collectChildIDs(child, ids, depth + 1);
    }
}

bool taskNameLess(const ZdpTask* a, const ZdpTask* b)
{
    return a->getName() < b->getName();
}

void orderTasks(std::vector<ZdpTask*>& tasks)
{
    const auto composedEnd = std::stable_partition(tasks.begin(), tasks.end(), [](const ZdpTask* t) {
        return t->type_code() == ZdpComposedTask::classCode;
    });
    std::sort(tasks.begin(), composedEnd, taskNameLess);
    std::sort(composedEnd, tasks.end(), taskNameLess);
    for (ZdpTask* task : tasks)
        if (task->type_code() == ZdpComposedTask::classCode)
            orderTasks(static_cast<ZdpComposedTask*>(task)->tasks());
}

std::string typeName(const ZdiFeature* feature)
{
    return feature->getSpatialObjectType() != nullptr ? feature->getSpatialObjectType()->getName()
                                                      : std::string();
}

// The object of class T in the map entry, or a new one stored there; made tells which.
template <class T, class Base>
T* findOrMake(Base*& entry, bool& made)
{
    if (entry != nullptr && entry->type_code() == T::classCode) {
        made = false;
        return static_cast<T*>(entry);
    }
    made = true;
    auto* object = new T();
    entry = object;
    return object;
}

template <class List, class T>
bool holdsId(const List& count, const T& get, std::int64_t id)
{
    for (int i = 0; i < count(); ++i)
        if (get(i) != nullptr && get(i)->getPersistentID() == id)
            return true;
    return false;
}

} // namespace

bool ZmpPortalMap::takeOwnership(const void* object)
{
    return ownedObjects.insert(object).second;
}

bool ZmpPortalMap::mapToPortal(ZdiGeodataSet* set, ZdaArchiveSet*& archiveSet,
                               ZdpUserSet*& userSet, ZdaAccessModeSet*& accessModeSet,
                               ZdpTaskSet*& taskSet, ZdpOutlineMapSet*& outlineMapSet)
{
    archiveSet = new ZdaArchiveSet();
    userSet = new ZdpUserSet();
    accessModeSet = new ZdaAccessModeSet();
    taskSet = new ZdpTaskSet();
    outlineMapSet = new ZdpOutlineMapSet();
    if (set == nullptr)
        return true;
    PortalSets sets{archiveSet, userSet, accessModeSet, taskSet, outlineMapSet};

    std::vector<std::int64_t> childIDs;
    for (int i = 0; i < set->numComposites(); ++i)
        if (const auto* feature = dynamic_cast<const ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i))))
            collectChildIDs(feature, childIDs);
    std::sort(childIDs.begin(), childIDs.end());
    childIDs.erase(std::unique(childIDs.begin(), childIDs.end()), childIDs.end());

    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = dynamic_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        const auto found = std::lower_bound(childIDs.begin(), childIDs.end(), feature->getPersistentID());
        if (found != childIDs.end() && *found == feature->getPersistentID())
            continue;
        mapFeature(feature, sets, nullptr, true);
    }
    orderTasks(taskSet->tasks());
    endUnheldObjects();
    return true;
}

// Objects that no set, owner or counted holder took are ended here, and the maps are
// emptied: the objects now belong to the caller's sets, which the caller may free.
void ZmpPortalMap::endUnheldObjects()
{
    std::vector<ZdpPortalBase*> portals;
    std::vector<ZdaArchiveBase*> archives;
    for (auto& entry : portalObjectMap)
        portals.push_back(entry.second);
    for (auto& entry : archiveObjectMap)
        archives.push_back(entry.second);
    endUnheld(portals, archives, ownedObjects);
    portalObjectMap.clear();
    archiveObjectMap.clear();
    ownedObjects.clear();
}

void ZmpPortalMap::mapChildren(ZdiFeature* feature, PortalSets& sets, ZdpPortalBase* portalParent,
                               ZdaArchiveBase* archiveParent, bool flag)
{
    for (int i = feature->numCompositions() - 1; i >= 0; --i)
        if (ZdiFeature* child = feature->getComposition(static_cast<std::uint32_t>(i))) {
            if (archiveParent != nullptr)
                mapFeatureArchive(child, sets, archiveParent, flag);
            else
                mapFeature(child, sets, portalParent, flag);
        }
    for (int i = feature->numAggregations() - 1; i >= 0; --i)
        if (ZdiFeature* child = feature->getAggregation(static_cast<std::uint32_t>(i))) {
            if (archiveParent != nullptr)
                mapFeatureArchive(child, sets, archiveParent, flag);
            else
                mapFeature(child, sets, portalParent, flag);
        }
}

void ZmpPortalMap::mapFeature(ZdiFeature* feature, PortalSets& sets, ZdpPortalBase* parent,
                              bool parentNew)
{
    const std::int64_t id = feature->getPersistentID();
    const std::string kind = typeName(feature);
    const bool root = parent == nullptr;
    auto* parentTask = dynamic_cast<ZdpSingleTask*>(parent);
    bool made = false;

    if (kind == "COMPOSEDTASK" || kind == "SINGLETASK") {
        ZdpTask* task = nullptr;
        if (kind == "COMPOSEDTASK")
            task = findOrMake<ZdpComposedTask>(portalObjectMap[id], made);
        else
            task = findOrMake<ZdpSingleTask>(portalObjectMap[id], made);
        // A task has one owner: the first container that takes it.
        if (takeOwnership(task)) {
            if (auto* composed = dynamic_cast<ZdpComposedTask*>(parent))
                composed->addTask(task);
            else
                sets.tasks->addTask(task);
        }
        task->setName(GetStringValueFromFeature(feature, "NAME"));
        task->setDescription(GetStringValueFromFeature(feature, "DESCRIPTION"));
        task->setPersistentID(id);
        mapChildren(feature, sets, task, nullptr, root);
    } else if (kind == "OPTIONALCLIENTREFERENCESYSTEM") {
        auto* system = findOrMake<ZdaOptionalClientReferenceSystem>(archiveObjectMap[id], made);
        if (parentTask != nullptr && parentTask->numOptionalClientReferenceSystems(false) == 0 &&
            takeOwnership(system))
            parentTask->addOptionalClientReferenceSystem(system);
        system->setCoordsys(GetLongValueFromFeature(feature, "COORDINATESYSTEM"));
        system->setEditable(GetBoolValueFromFeature(feature, "EDITABLE"));
    } else if (kind == "COMMONPROFILE") {
        auto* profile = findOrMake<ZdpCommonProfile>(portalObjectMap[id], made);
        if (parentTask != nullptr && parentNew && takeOwnership(profile))
            parentTask->addProfile(profile);
        profile->setName(GetStringValueFromFeature(feature, "NAME"));
        profile->setPersistentID(id);
        mapChildren(feature, sets, profile, nullptr, made);
    } else if (kind == "USERGROUP") {
        auto* group = findOrMake<ZdpUserGroup>(portalObjectMap[id], made);
        if (root)
            sets.users->addUser(group);
        else if (parentTask != nullptr)
            parentTask->addUser(group);
        group->setName(GetStringValueFromFeature(feature, "NAME"));
        group->setDescription(GetStringValueFromFeature(feature, "DESCRIPTION"));
        mapChildren(feature, sets, group, nullptr, root);
    } else if (kind == "OUTLINEMAP") {
        auto* map = findOrMake<ZdpOutlineMap>(portalObjectMap[id], made);
        if (root)
            sets.outlineMaps->addOutlineMap(map);
        else if (parentTask != nullptr)
            parentTask->setOutlineMap(map);
        map->setName(GetStringValueFromFeature(feature, "NAME"));
        if (root) {
            map->setGeodataset(GetImage(feature->numAggregations() > 0 ? feature->getAggregation(0) : nullptr));
            map->setPersistentID(id);
        }
    } else if (kind == "ACCESSMODE") {
        auto* mode = findOrMake<ZdaAccessMode>(archiveObjectMap[id], made);
        if (made)
            sets.accessModes->addAccessMode(mode);
        if (auto* connection = dynamic_cast<ZdpAccessModeConnection*>(parent); connection != nullptr && parentNew)
            connection->setAccessMode(mode);
        mode->setMode(GetLongValueFromFeature(feature, "ACCESSMODE"));
    } else if (kind == "AVAILABLEARCHIVE") {
        auto* archive = findOrMake<ZdaAvailableArchive>(archiveObjectMap[id], made);
        if (auto* connection = dynamic_cast<ZdpAccessModeConnection*>(parent); connection != nullptr && parentNew)
            connection->addArchive(archive);
        if (made) {
            archive->setPersistentID(id);
            auto* storage = new ZdaStorageCoordinateSystem();
            storage->setCoordsys(GetLongValueFromFeature(feature, "COORDINATESYSTEM"));
            archive->setStorageCoordinateSystem(storage);
            archive->setName(GetStringValueFromFeature(feature, "NAME"));
            archive->setDescription(GetStringValueFromFeature(feature, "DESCRIPTION"));
            archive->setNewArchive(GetBoolValueFromFeature(feature, "NEWARCHIVE"));
            archive->setChangedArchive(GetBoolValueFromFeature(feature, "CHANGEDARCHIVE"));
            archive->setAccessible(GetBoolValueFromFeature(feature, "ACCESSIBLE"));
            archive->setNote(GetStringValueFromFeature(feature, "NOTE"));
            sets.archives->addArchive(archive);
            mapChildren(feature, sets, nullptr, archive, true);
        }
    } else if (kind == "ACCESSTYPECONNECTION") {
        auto* connection = findOrMake<ZdpAccessModeConnection>(portalObjectMap[id], made);
        if (auto* area = dynamic_cast<ZdpTaskAreaOfInterest*>(parent);
            area != nullptr && parentNew && takeOwnership(connection))
            area->addArchive(connection);
        connection->setQuery(GetQuery(feature));
        connection->setPersistentID(id);
        mapChildren(feature, sets, connection, nullptr, made);
    } else if (kind == "TASKAREAOFINTEREST") {
        auto* area = findOrMake<ZdpTaskAreaOfInterest>(portalObjectMap[id], made);
        if (parentTask != nullptr) {
            if (takeOwnership(area))
                parentTask->setDefaultAreaOfInterest(area);
        } else if (auto* profile = dynamic_cast<ZdpCommonProfile*>(parent)) {
            if (takeOwnership(area))
                profile->setAreaOfInterest(area);
        }
        area->setName(GetStringValueFromFeature(feature, "NAME"));
        area->setPersistentID(id);
        mapChildren(feature, sets, area, nullptr, made);
    } else if (kind == "SINGLEUSER") {
        auto* user = findOrMake<ZdpSingleUser>(portalObjectMap[id], made);
        if (root)
            sets.users->addUser(user);
        else if (parentTask != nullptr)
            parentTask->addUser(user);
        else if (auto* group = dynamic_cast<ZdpUserGroup*>(parent); group != nullptr && parentNew)
            group->addSingleUser(user);
        user->setCompleteName(GetStringValueFromFeature(feature, "COMPLETENAME"));
        user->setEmail(GetStringValueFromFeature(feature, "EMAIL"));
        user->setPassword(GetStringValueFromFeature(feature, "PASSWORD"));
        user->setName(GetStringValueFromFeature(feature, "NAME"));
        user->setDescription(GetStringValueFromFeature(feature, "DESCRIPTION"));
        user->setPersistentID(id);
        mapChildren(feature, sets, user, nullptr, root);
    }
}

void ZmpPortalMap::mapFeatureArchive(ZdiFeature* feature, PortalSets& sets, ZdaArchiveBase* parent,
                                     bool parentNew)
{
    const std::int64_t id = feature->getPersistentID();
    const std::string kind = typeName(feature);
    auto* available = dynamic_cast<ZdaAvailableArchive*>(parent);
    bool made = false;

    if (kind == "ACCESSCODE") {
        auto* code = findOrMake<ZdaAccessCode>(archiveObjectMap[id], made);
        if (available != nullptr && parentNew &&
            !holdsId([&] { return available->numPermissions(false); },
                     [&](int i) { return available->getPermission(static_cast<std::uint32_t>(i), false); }, id) &&
            takeOwnership(code))
            available->addPermission(code);
        code->setCode(GetStringValueFromFeature(feature, "ACCESSCODE"));
        code->setPersistentID(id);
        mapChildren(feature, sets, nullptr, code, made);
    } else if (kind == "OPTIONALCLIENTREFERENCESYSTEM") {
        auto* system = findOrMake<ZdaOptionalClientReferenceSystem>(archiveObjectMap[id], made);
        if (available != nullptr && parentNew &&
            !holdsId([&] { return available->numOptionalClientReferenceSystems(false); },
                     [&](int i) { return available->getOptionalClientReferenceSystem(static_cast<std::uint32_t>(i), false); },
                     system->getPersistentID()) &&
            takeOwnership(system))
            available->addOptionalClientReferenceSystem(system);
        system->setCoordsys(GetLongValueFromFeature(feature, "COORDINATESYSTEM"));
        system->setEditable(GetBoolValueFromFeature(feature, "EDITABLE"));
    } else if (kind == "SINGLEAREAOFINTEREST") {
        auto* area = findOrMake<ZdaSingleAreaOfInterest>(archiveObjectMap[id], made);
        auto* composed = dynamic_cast<ZdaComposedAreaOfInterest*>(parent);
        if (composed != nullptr && parentNew &&
            !holdsId([&] { return composed->numAreaOfInterests(false); },
                     [&](int i) { return composed->getAreaOfInterest(static_cast<std::uint32_t>(i), false); }, id) &&
            takeOwnership(area))
            composed->addAreaOfInterest(area);
        if (made) {
            area->setQuery(GetSingleAOFQuery(feature));
            area->setPersistentID(id);
            area->setName(GetStringValueFromFeature(feature, "NAME"));
        }
    } else if (kind == "COMPOSEDAREAOFINTEREST") {
        auto* area = findOrMake<ZdaComposedAreaOfInterest>(archiveObjectMap[id], made);
        if (available != nullptr && parentNew && takeOwnership(area))
            available->setAreaOfInterest(area);
        mapChildren(feature, sets, nullptr, area, made);
    } else if (kind == "ACCESSMODE") {
        auto* mode = findOrMake<ZdaAccessMode>(archiveObjectMap[id], made);
        if (made)
            sets.accessModes->addAccessMode(mode);
        mode->setMode(GetLongValueFromFeature(feature, "ACCESSMODE"));
        if (auto* code = dynamic_cast<ZdaAccessCode*>(parent); code != nullptr && parentNew)
            code->setAccessMode(std::unique_ptr<ZdaAccessMode>(mode->clone()));
    }
}
