#include "ZmpGeodataPortalVisitor.h"

#include <type_traits>
#include <utility>

#include "Method.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaTypeCatalog.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"
#include "ZdpOutlineMap.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpFeatureBuild.h"
#include "ZmpGeodataPortalRun.h"
#include "ZmpUnheld.h"

using namespace zmp_build;
using namespace zmp_read;

ZmpGeodataPortalVisitor::ZmpGeodataPortalVisitor() = default;

ZmpGeodataPortalVisitor::~ZmpGeodataPortalVisitor() = default;

void ZmpGeodataPortalVisitor::setResults(const ZmpResultSets& sets)
{
    userSet = sets.userSet;
    taskSet = sets.taskSet;
    accessModeSet = sets.accessModeSet;
    archiveSet = sets.archiveSet;
    outlineMapSet = sets.outlineMapSet;
    singleUser = nullptr;
    singleTask = nullptr;
    outlineMap = nullptr;
    privateArchive = nullptr;
}

void ZmpGeodataPortalVisitor::run(ZdiGeodataSet* set)
{
    visitedObjects.clear();
    topObject = set;
    entry();
    if (set != nullptr)
        set->accept(this);
    exit();
}

void ZmpGeodataPortalVisitor::entry()
{
    objectsByID.clear();
    pendingTasks.clear();
    subTaskIDs.clear();
    owned.clear();
    kept.clear();
}

void ZmpGeodataPortalVisitor::exit()
{
    for (std::unique_ptr<Method>& method : pendingMethods) {
        const auto found = objectsByID.find(method->getTargetID());
        if (found != objectsByID.end()) {
            if (found->second.archive != nullptr)
                method->perform(found->second.archive);
            else if (found->second.portal != nullptr)
                method->perform(found->second.portal);
        }
        method.reset();
    }
    pendingMethods.clear();
    if (taskSet != nullptr)
        for (ZdpTask* task : pendingTasks)
            if (subTaskIDs.count(task->getPersistentID()) == 0)
                taskSet->addTask(adopt(task));
    freeOrphans();
}

ZdaArchiveBase* ZmpGeodataPortalVisitor::findArchiveObject(std::int64_t id) const
{
    const auto found = objectsByID.find(id);
    return found == objectsByID.end() ? nullptr : found->second.archive;
}

ZdpPortalBase* ZmpGeodataPortalVisitor::findPortalObject(std::int64_t id) const
{
    const auto found = objectsByID.find(id);
    return found == objectsByID.end() ? nullptr : found->second.portal;
}

bool ZmpGeodataPortalVisitor::wanted(std::initializer_list<std::int32_t> kinds) const
{
    for (std::int32_t kind : kinds)
        if (kind == resultKind)
            return true;
    return false;
}

bool ZmpGeodataPortalVisitor::known(const ZdiFeature* feature) const
{
    return objectsByID.count(feature->getPersistentID()) != 0;
}

// The first owner takes the object itself, every later one a copy of it.
template <class T>
T* ZmpGeodataPortalVisitor::adopt(T* object)
{
    if (object == nullptr)
        return nullptr;
    if (owned.insert(object).second)
        return object;
    return static_cast<T*>(object->clone());
}

template <class Holder, class Target, class Attach>
void ZmpGeodataPortalVisitor::link(Holder* holder, const ZdiFeature* target, Attach attach,
                                   bool clearAfterLate)
{
    const std::int64_t id = target->getPersistentID();
    const auto found = objectsByID.find(id);
    if (found != objectsByID.end()) {
        Target* object = found->second.archive != nullptr
                             ? zmp_detail::targetAs<Target>(found->second.archive)
                             : zmp_detail::targetAs<Target>(found->second.portal);
        if (object != nullptr)
            attach(object);
        return;
    }
    pendingMethods.push_back(std::make_unique<LinkMethod<Target>>(
        [holder, attach, clearAfterLate](Target* object) {
            attach(object);
            if (clearAfterLate)
                holder->setChanged(false);
        },
        id));
}

void ZmpGeodataPortalVisitor::record(const ZdiFeature* feature, ZdaArchiveBase* object)
{
    objectsByID[feature->getPersistentID()].archive = object;
}

void ZmpGeodataPortalVisitor::record(const ZdiFeature* feature, ZdpPortalBase* object)
{
    objectsByID[feature->getPersistentID()].portal = object;
}

void ZmpGeodataPortalVisitor::freeOrphans()
{
    // Result slots are the caller's.
    for (const void* slot : {static_cast<const void*>(singleUser), static_cast<const void*>(singleTask),
                             static_cast<const void*>(outlineMap),
                             static_cast<const void*>(privateArchive)})
        kept.insert(slot);
    std::set<const void*> held = owned;
    held.insert(kept.begin(), kept.end());
    std::vector<ZdpPortalBase*> portals;
    std::vector<ZdaArchiveBase*> archives;
    for (auto& entry : objectsByID) {
        if (entry.second.archive != nullptr)
            archives.push_back(entry.second.archive);
        else
            portals.push_back(entry.second.portal);
    }
    endUnheld(portals, archives, held);
    objectsByID.clear();
    owned.clear();
    kept.clear();
}

void ZmpGeodataPortalVisitor::action_ZdiFeature_exit(ZdiFeature* feature)
{
    if (feature == nullptr || feature->getSpatialObjectType() == nullptr)
        return;
    switch (featureTypeId(feature)) {
    case SingleUserType: mapSingleUser(feature); break;
    case UserGroupType: mapUserGroup(feature); break;
    case SingleTaskType: mapSingleTask(feature); break;
    case ComposedTaskType: mapComposedTask(feature); break;
    case AccessModeConnectionType: mapAccessModeConnection(feature); break;
    case OutlineMapType: mapOutlineMap(feature); break;
    case CommonProfileType: mapProfile<ZdpCommonProfile>(feature); break;
    case UserProfileType: mapProfile<ZdpUserProfile>(feature); break;
    case AvailableArchiveType: mapAvailableArchive(feature); break;
    case ComposedArchiveType: mapComposedArchive(feature); break;
    case ComposedAreaOfInterestType: mapComposedAreaOfInterest(feature); break;
    case SingleAreaOfInterestType: mapSingleAreaOfInterest(feature); break;
    case AccessModeType: mapAccessMode(feature); break;
    case AccessCodeType: mapAccessCode(feature); break;
    case TaskAreaOfInterestType: mapTaskAreaOfInterest(feature); break;
    case PrivateArchiveType: mapPrivateArchive(feature); break;
    case PortalType: mapPortal(feature); break;
    case OptionalClientReferenceSystemType: mapOptionalClientReferenceSystem(feature); break;
    case TypeCatalogType: mapTypeCatalog(feature); break;
    default: break;
    }
}

// The query of an area feature: extents from the 12008 lists, copies of the spatial
// objects, and for a connection the feature-type filter and the coordinate system of its
// untyped integer attribute. The copies carry no type: a copied type would have no
// owner, and the server's registry does not outlive the request.
ZdiQuery* ZmpGeodataPortalVisitor::queryOf(ZdiFeature* feature, bool connection)
{
    std::unique_ptr<ZdiQuery> query;
    auto make = [&query]() {
        if (!query)
            query = std::make_unique<ZdiQuery>();
        return query.get();
    };
    int coordsysIndex = -1;
    for (int i = 0; i < feature->numAttributes(); ++i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr)
            continue;
        if (attribute->getAttributeType() == nullptr) {
            if (connection)
                coordsysIndex = i;
            continue;
        }
        if (typeIdOf(attribute) == ExtentAttr) {
            if (const auto* list = as<ZdiListAttribute>(attribute))
                for (int j = 0; j < list->numAttributes(); ++j)
                    if (const auto* extent = as<ZdiIntegerAttribute>(list->getAttribute(static_cast<std::uint32_t>(j))))
                        make()->addExtent(static_cast<std::uint32_t>(extent->getValue()));
        } else if (connection && attribute->getAttributeType()->getName() == "FEATURETYPE") {
            std::map<std::string, bool> names;
            if (const auto* list = as<ZdiListAttribute>(attribute))
                for (int j = 0; j < list->numAttributes(); ++j)
                    if (const auto* name = as<ZdiStringAttribute>(list->getAttribute(static_cast<std::uint32_t>(j))))
                        names[name->getValue()] = true;
            if (!names.empty() || query)
                setFeatureTypeFilter(names, make());
        }
    }
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (connection && coordsysIndex >= 0 && spatial != nullptr) {
            if (const auto* value = as<ZdiIntegerAttribute>(feature->getAttribute(static_cast<std::uint32_t>(coordsysIndex)))) {
                spatial->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(value->getValue()));
                coordsysIndex = -1;
            }
        }
        ZdiQuery* target = make();
        if (spatial == nullptr)
            continue;
        auto* copy = static_cast<ZdiSpatialPropertyObject*>(spatial->clone());
        copy->setSpatialObjectType(nullptr);
        target->addSpatial(copy);
    }
    return query.release();
}

// Archive objects.

namespace {

template <class T>
void readStorageCoordinateSystem(const ZdiFeature* feature, T* archive)
{
    values<ZdiIntegerAttribute>(feature, CoordsysAttr, [archive](std::int32_t value) {
        auto* storage = new ZdaStorageCoordinateSystem();
        storage->setCoordsys(value);
        archive->setStorageCoordinateSystem(storage);
    });
}

} // namespace

void ZmpGeodataPortalVisitor::mapAccessCode(ZdiFeature* feature)
{
    if (!wanted({2, 4, 5, 9}) || known(feature))
        return;
    auto* code = new ZdaAccessCode();
    code->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, AccessCodeAttr, [code](std::string v) { code->setCode(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == AccessModeType)
            // The access code owns its access mode; the mapped one stays with its set.
            link<ZdaAccessCode, ZdaAccessMode>(code, linked, [code](ZdaAccessMode* mode) {
                code->setAccessMode(std::unique_ptr<ZdaAccessMode>(mode->clone()));
            }, false);
    });
    code->setChanged(false);
    record(feature, code);
}

void ZmpGeodataPortalVisitor::mapAccessMode(ZdiFeature* feature)
{
    if (!wanted({2, 4, 5, 8, 9}) || known(feature))
        return;
    auto* mode = new ZdaAccessMode();
    mode->setPersistentID(feature->getPersistentID());
    values<ZdiIntegerAttribute>(feature, AccessModeAttr, [mode](std::int32_t v) { mode->setMode(v); });
    mode->setChanged(false);
    if (accessModeSet != nullptr) {
        accessModeSet->addAccessMode(mode);
        accessModeSet->setChanged(false);
    }
    record(feature, mode);
}

void ZmpGeodataPortalVisitor::mapAvailableArchive(ZdiFeature* feature)
{
    if (!wanted({2, 4, 9}) || known(feature))
        return;
    auto* archive = new ZdaAvailableArchive();
    archive->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [archive](std::string v) { archive->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [archive](std::string v) { archive->setDescription(std::move(v)); });
    values<ZdiBoolAttribute>(feature, NewArchiveAttr, [archive](bool v) { archive->setNewArchive(v); });
    values<ZdiBoolAttribute>(feature, ChangedArchiveAttr, [archive](bool v) { archive->setChangedArchive(v); });
    values<ZdiBoolAttribute>(feature, AccessibleAttr, [archive](bool v) { archive->setAccessible(v); });
    values<ZdiStringAttribute>(feature, NoteAttr, [archive](std::string v) { archive->setNote(std::move(v)); });
    readStorageCoordinateSystem(feature, archive);
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == AccessCodeType)
            link<ZdaAvailableArchive, ZdaAccessCode>(archive, linked, [this, archive](ZdaAccessCode* c) {
                archive->addPermission(adopt(c));
            }, false);
        else if (type == ComposedAreaOfInterestType || type == SingleAreaOfInterestType)
            link<ZdaAvailableArchive, ZdaAreaOfInterest>(archive, linked, [this, archive](ZdaAreaOfInterest* a) {
                archive->setAreaOfInterest(adopt(a));
            }, false);
        else if (type == OptionalClientReferenceSystemType)
            link<ZdaAvailableArchive, ZdaOptionalClientReferenceSystem>(
                archive, linked, [this, archive](ZdaOptionalClientReferenceSystem* s) {
                    archive->addOptionalClientReferenceSystem(adopt(s));
                }, false);
    });
    archive->setChanged(false);
    if (archiveSet != nullptr) {
        archiveSet->addArchive(archive);
        archiveSet->setChanged(false);
    }
    record(feature, archive);
}

void ZmpGeodataPortalVisitor::mapComposedArchive(ZdiFeature* feature)
{
    if (!wanted({2, 4, 9}) || known(feature))
        return;
    auto* archive = new ZdaComposedArchive();
    archive->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [archive](std::string v) { archive->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [archive](std::string v) { archive->setDescription(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == AvailableArchiveType)
            link<ZdaComposedArchive, ZdaAvailableArchive>(archive, linked, [this, archive](ZdaAvailableArchive* a) {
                // Held by plain pointer: it must not be ended as nobody's.
                kept.insert(a);
                archive->addArchive(a);
            }, false);
    });
    archive->setChanged(false);
    if (archiveSet != nullptr) {
        archiveSet->addArchive(archive);
        archiveSet->setChanged(false);
    }
    record(feature, archive);
}

void ZmpGeodataPortalVisitor::mapComposedAreaOfInterest(ZdiFeature* feature)
{
    if (!wanted({4, 5, 9}) || known(feature))
        return;
    auto* area = new ZdaComposedAreaOfInterest();
    area->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [area](std::string v) { area->setName(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == SingleAreaOfInterestType)
            link<ZdaComposedAreaOfInterest, ZdaSingleAreaOfInterest>(
                area, linked, [this, area](ZdaSingleAreaOfInterest* s) { area->addAreaOfInterest(adopt(s)); },
                false);
    });
    area->setChanged(false);
    record(feature, area);
}

void ZmpGeodataPortalVisitor::mapSingleAreaOfInterest(ZdiFeature* feature)
{
    if (!wanted({4, 5, 9}) || known(feature))
        return;
    auto* area = new ZdaSingleAreaOfInterest();
    area->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [area](std::string v) { area->setName(std::move(v)); });
    if (ZdiQuery* query = queryOf(feature, false))
        area->setQuery(query);
    area->setChanged(false);
    record(feature, area);
}

void ZmpGeodataPortalVisitor::mapOptionalClientReferenceSystem(ZdiFeature* feature)
{
    if (!wanted({2, 4, 5, 9}) || known(feature))
        return;
    auto* system = new ZdaOptionalClientReferenceSystem();
    system->setPersistentID(feature->getPersistentID());
    values<ZdiIntegerAttribute>(feature, CoordsysAttr, [system](std::int32_t v) { system->setCoordsys(v); });
    values<ZdiBoolAttribute>(feature, EditableAttr, [system](bool v) { system->setEditable(v); });
    system->setChanged(false);
    record(feature, system);
}

void ZmpGeodataPortalVisitor::mapPortal(ZdiFeature* feature)
{
    if (!wanted({5, 9}) || known(feature))
        return;
    auto* portal = new ZdaPortal();
    portal->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [portal](std::string v) { portal->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [portal](std::string v) { portal->setDescription(std::move(v)); });
    values<ZdiBoolAttribute>(feature, AccessibleAttr, [portal](bool v) { portal->setAccessible(v); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == AccessCodeType)
            link<ZdaPortal, ZdaAccessCode>(portal, linked, [this, portal](ZdaAccessCode* c) {
                portal->addPermission(adopt(c));
            });
    });
    portal->setChanged(false);
    record(feature, portal);
}

void ZmpGeodataPortalVisitor::mapPrivateArchive(ZdiFeature* feature)
{
    if (!wanted({5}) || known(feature))
        return;
    auto* archive = new ZdaPrivateArchive();
    archive->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [archive](std::string v) { archive->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [archive](std::string v) { archive->setDescription(std::move(v)); });
    values<ZdiBoolAttribute>(feature, BoundaryDefinedAttr, [archive](bool v) { archive->setBoundaryDefined(v); });
    values<ZdiBoolAttribute>(feature, TypeCatalogDefinedAttr, [archive](bool v) { archive->setTypeCatalogDefined(v); });
    values<ZdiBoolAttribute>(feature, MadeAvailableAttr, [archive](bool v) { archive->setMadeAvailable(v); });
    values<ZdiRealAttribute>(feature, ResolutionAttr, [archive](double v) { archive->setResolution(v); });
    readStorageCoordinateSystem(feature, archive);
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == PortalType)
            link<ZdaPrivateArchive, ZdaPortal>(archive, linked, [this, archive](ZdaPortal* p) {
                archive->addPortal(adopt(p));
            }, false);
        else if (type == OptionalClientReferenceSystemType)
            link<ZdaPrivateArchive, ZdaOptionalClientReferenceSystem>(
                archive, linked, [this, archive](ZdaOptionalClientReferenceSystem* s) {
                    archive->addOptionalClientReferenceSystem(adopt(s));
                }, false);
        else if (type == ComposedAreaOfInterestType || type == SingleAreaOfInterestType)
            link<ZdaPrivateArchive, ZdaAreaOfInterest>(archive, linked, [this, archive](ZdaAreaOfInterest* a) {
                archive->setAreaOfInterest(adopt(a));
            }, false);
        else if (type == TypeCatalogType)
            link<ZdaPrivateArchive, ZdaTypeCatalog>(archive, linked, [this, archive](ZdaTypeCatalog* c) {
                archive->setTypeCatalog(adopt(c));
            }, false);
    });
    archive->setChanged(false);
    // The slot holds the one mapped last; an earlier one is nobody's and is ended.
    privateArchive = archive;
    record(feature, archive);
}

void ZmpGeodataPortalVisitor::mapTypeCatalog(ZdiFeature* feature)
{
    if (!wanted({5, 9}) || known(feature))
        return;
    auto* catalog = new ZdaTypeCatalog();
    catalog->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [catalog](std::string v) { catalog->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [catalog](std::string v) { catalog->setDescription(std::move(v)); });
    catalog->setChanged(false);
    record(feature, catalog);
}

// Portal objects.

void ZmpGeodataPortalVisitor::mapSingleUser(ZdiFeature* feature)
{
    if (!wanted({0, 1, 2, 9}) || known(feature))
        return;
    auto* user = new ZdpSingleUser();
    user->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [user](std::string v) { user->setName(std::move(v)); });
    values<ZdiIntegerAttribute>(feature, UserIdAttr, [user](std::int32_t v) { user->setUserID(static_cast<std::uint32_t>(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [user](std::string v) { user->setDescription(std::move(v)); });
    values<ZdiStringAttribute>(feature, CompleteNameAttr, [user](std::string v) { user->setCompleteName(std::move(v)); });
    values<ZdiStringAttribute>(feature, PasswordAttr, [user](std::string v) { user->setPassword(std::move(v)); });
    values<ZdiStringAttribute>(feature, EmailAttr, [user](std::string v) { user->setEmail(std::move(v)); });
    user->setChanged(false);
    if (resultKind == SingleUserResult) {
        singleUser = user;
    } else if (userSet != nullptr) {
        userSet->addUser(user);
        userSet->setChanged(false);
    }
    record(feature, user);
}

void ZmpGeodataPortalVisitor::mapUserGroup(ZdiFeature* feature)
{
    if (!wanted({1, 9}) || known(feature))
        return;
    auto* group = new ZdpUserGroup();
    group->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [group](std::string v) { group->setName(std::move(v)); });
    values<ZdiIntegerAttribute>(feature, UserIdAttr, [group](std::int32_t v) { group->setUserID(static_cast<std::uint32_t>(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [group](std::string v) { group->setDescription(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == SingleUserType)
            link<ZdpUserGroup, ZdpSingleUser>(group, linked, [group](ZdpSingleUser* u) { group->addSingleUser(u); });
    });
    group->setChanged(false);
    if (userSet != nullptr) {
        userSet->addUser(group);
        userSet->setChanged(false);
    }
    record(feature, group);
}

void ZmpGeodataPortalVisitor::mapSingleTask(ZdiFeature* feature)
{
    if (!wanted({2, 3, 9}) || known(feature))
        return;
    auto* task = new ZdpSingleTask();
    task->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [task](std::string v) { task->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [task](std::string v) { task->setDescription(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == SingleUserType || type == UserGroupType)
            link<ZdpSingleTask, ZdpUser>(task, linked, [task](ZdpUser* u) { task->addUser(u); });
        else if (type == OutlineMapType)
            link<ZdpSingleTask, ZdpOutlineMap>(task, linked, [task](ZdpOutlineMap* m) { task->setOutlineMap(m); });
        else if (type == CommonProfileType || type == UserProfileType)
            link<ZdpSingleTask, ZdpProfile>(task, linked, [this, task](ZdpProfile* p) { task->addProfile(adopt(p)); });
        else if (type == TaskAreaOfInterestType)
            link<ZdpSingleTask, ZdpTaskAreaOfInterest>(task, linked, [this, task](ZdpTaskAreaOfInterest* a) {
                task->setDefaultAreaOfInterest(adopt(a));
            });
        else if (type == OptionalClientReferenceSystemType)
            // A late link of a reference system leaves the task marked changed.
            link<ZdpSingleTask, ZdaOptionalClientReferenceSystem>(
                task, linked, [this, task](ZdaOptionalClientReferenceSystem* s) {
                    task->addOptionalClientReferenceSystem(adopt(s));
                }, false);
    });
    task->setChanged(false);
    if (resultKind == SingleTaskResult)
        singleTask = task;
    else if (taskSet != nullptr)
        pendingTasks.push_back(task);
    record(feature, task);
}

void ZmpGeodataPortalVisitor::mapComposedTask(ZdiFeature* feature)
{
    if (!wanted({3, 9}) || known(feature))
        return;
    auto* task = new ZdpComposedTask();
    task->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [task](std::string v) { task->setName(std::move(v)); });
    values<ZdiStringAttribute>(feature, DescriptionAttr, [task](std::string v) { task->setDescription(std::move(v)); });
    links(feature, true, [&](ZdiFeature* linked, std::int64_t type) {
        subTaskIDs.insert(linked->getPersistentID());
        if (type == SingleTaskType || type == ComposedTaskType)
            link<ZdpComposedTask, ZdpTask>(task, linked, [this, task](ZdpTask* t) { task->addTask(adopt(t)); });
    });
    task->setChanged(false);
    if (taskSet != nullptr)
        pendingTasks.push_back(task);
    record(feature, task);
}

void ZmpGeodataPortalVisitor::mapAccessModeConnection(ZdiFeature* feature)
{
    if (!wanted({2, 9}) || known(feature))
        return;
    auto* connection = new ZdpAccessModeConnection();
    connection->setPersistentID(feature->getPersistentID());
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == AvailableArchiveType || type == ComposedArchiveType)
            link<ZdpAccessModeConnection, ZdaArchive>(connection, linked,
                                                     [connection](ZdaArchive* a) { connection->addArchive(a); });
        else if (type == AccessModeType)
            link<ZdpAccessModeConnection, ZdaAccessMode>(
                connection, linked, [connection](ZdaAccessMode* m) { connection->setAccessMode(m); });
    });
    if (ZdiQuery* query = queryOf(feature, true))
        connection->setQuery(query);
    connection->setChanged(false);
    record(feature, connection);
}

void ZmpGeodataPortalVisitor::mapOutlineMap(ZdiFeature* feature)
{
    if (!wanted({2, 6, 7, 9}) || known(feature))
        return;
    auto* map = new ZdpOutlineMap();
    map->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [map](std::string v) { map->setName(std::move(v)); });
    if (feature->numAggregations() > 0) {
        auto* image = new ZdiGeodataSet();
        auto* registry = new ZdiComposedTypeRegistry();
        auto* featureTypes = new ZdiFeatureTypeRegistry();
        auto* spatialTypes = new ZdiSpatialPropertyTypeRegistry();
        registry->setFeatureTypeRegistry(featureTypes);
        registry->setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
        registry->setSpatialPropertyTypeRegistry(spatialTypes);
        copyTypeRegistry = registry;
        image->setTypeRegistry(registry);
        links(feature, false, [&](ZdiFeature* linked, std::int64_t) {
            ZdiFeatureType* type = nullptr;
            if (auto* source = dynamic_cast<const ZdiFeatureType*>(linked->getSpatialObjectType())) {
                type = copyFeatureType(source);
                featureTypes->addFeatureType(type);
            }
            auto* rasterType = new ZdiGeometrySurfaceType();
            rasterType->setName("Raster");
            spatialTypes->addSpatialPropertyType(rasterType);
            ZdiGeometrySurface* surface = nullptr;
            const auto* first = linked->numSpatials() > 0
                                    ? dynamic_cast<const ZdiGeometrySurface*>(linked->getSpatial(0))
                                    : nullptr;
            if (first != nullptr && first->getShape() != nullptr) {
                surface = new ZdiGeometrySurface();
                surface->setSpatialObjectType(rasterType);
                surface->setShape(static_cast<ZdiSurfaceShape*>(first->getShape()->clone()));
            }
            ZdiFeature* copy = copyFeatureAttributes(linked);
            copy->setSpatialObjectType(type);
            if (surface != nullptr)
                copy->addSpatial(surface);
            image->addComposite(copy);
        });
        map->setGeodataset(image);
    }
    map->setChanged(false);
    if (resultKind == OutlineMapResult) {
        outlineMap = map;
    } else if (outlineMapSet != nullptr) {
        outlineMapSet->addOutlineMap(map);
        outlineMapSet->setChanged(false);
    }
    record(feature, map);
}

// A common profile and a user profile alike: a name, an outline map, an area of interest;
// a user profile has its user besides.
template <class Profile>
void ZmpGeodataPortalVisitor::mapProfile(ZdiFeature* feature)
{
    if (!wanted({2, 9}) || known(feature))
        return;
    auto* profile = new Profile();
    profile->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [profile](std::string v) { profile->setName(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if constexpr (std::is_same_v<Profile, ZdpUserProfile>) {
            if (type == SingleUserType) {
                link<Profile, ZdpSingleUser>(profile, linked, [this, profile](ZdpSingleUser* u) {
                    kept.insert(u);
                    profile->setSingleUser(u);
                });
                return;
            }
        }
        if (type == OutlineMapType)
            link<Profile, ZdpOutlineMap>(profile, linked, [this, profile](ZdpOutlineMap* m) {
                kept.insert(m);
                profile->setOutlineMap(m);
            });
        else if (type == TaskAreaOfInterestType)
            link<Profile, ZdpTaskAreaOfInterest>(profile, linked, [this, profile](ZdpTaskAreaOfInterest* a) {
                profile->setAreaOfInterest(adopt(a));
            });
    });
    profile->setChanged(false);
    record(feature, profile);
}

void ZmpGeodataPortalVisitor::mapTaskAreaOfInterest(ZdiFeature* feature)
{
    if (!wanted({2, 9}) || known(feature))
        return;
    auto* area = new ZdpTaskAreaOfInterest();
    area->setPersistentID(feature->getPersistentID());
    values<ZdiStringAttribute>(feature, NameAttr, [area](std::string v) { area->setName(std::move(v)); });
    links(feature, false, [&](ZdiFeature* linked, std::int64_t type) {
        if (type == AccessModeConnectionType)
            link<ZdpTaskAreaOfInterest, ZdpAccessModeConnection>(
                area, linked, [this, area](ZdpAccessModeConnection* c) { area->addArchive(adopt(c)); });
    });
    area->setChanged(false);
    record(feature, area);
}
