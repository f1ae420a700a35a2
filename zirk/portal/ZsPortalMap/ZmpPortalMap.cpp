#include "ZmpPortalMap.h"

#include "Method.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiTypeRegistry.h"
#include "ZdaArchiveSet.h"
#include "ZdpOutlineMap.h"
#include "ZdpPortalBase.h"
#include "ZdpTask.h"
#include "ZdpUser.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZmpArchiveGeodataVisitor.h"
#include "ZmpDiagnostics.h"
#include "ZmpGeodataPortalVisitor.h"
#include "ZmpPortalGeodataVisitor.h"

ZmpPortalMap::ZmpPortalMap() : geodataPortalVisitor(std::make_unique<ZmpGeodataPortalVisitor>())
{
    zmp_diagnostics::refresh();
}

ZmpPortalMap::~ZmpPortalMap()
{
    // A heading replacement that nobody took would otherwise be lost.
    delete replaceArchiveHeading;
}

void ZmpPortalMap::addFeature(std::int64_t id, ZdiFeature* feature)
{
    featureMap[id] = feature;
}

ZdiFeature* ZmpPortalMap::getFeature(std::int64_t id) const
{
    const auto found = featureMap.find(id);
    return found == featureMap.end() ? nullptr : found->second;
}

void ZmpPortalMap::addFeatureToGeodataSet(ZdiFeature* feature)
{
    if (geodataSet != nullptr)
        geodataSet->addComposite(feature);
}

void ZmpPortalMap::addMethod(Method* method)
{
    pendingMethods.emplace_back(method);
}

void ZmpPortalMap::performMethods()
{
    for (std::unique_ptr<Method>& method : pendingMethods) {
        method->perform(getFeature(method->getTargetID()));
        method.reset();
    }
    pendingMethods.clear();
}

void ZmpPortalMap::createAction(ZdiFeature* feature)
{
    if (create == nullptr)
        create = new ZdiCreate();
    create->addFeature(feature);
}

void ZmpPortalMap::replaceAction(ZdiFeature* feature)
{
    if (replace == nullptr)
        replace = new ZdiReplace();
    replace->addFeature(feature);
}

void ZmpPortalMap::deleteAction(ZdiFeature* feature)
{
    if (erase == nullptr)
        erase = new ZdiErase();
    if (erase->getSelectionSet() == nullptr)
        erase->setSelectionSet(new ZdiFeatureSet());
    if (auto* features = dynamic_cast<ZdiFeatureSet*>(erase->getSelectionSet()))
        features->addFeature(feature);
}

void ZmpPortalMap::replaceArchiveHeadingAction(ZdiFeature* feature)
{
    if (replaceArchiveHeading == nullptr)
        replaceArchiveHeading = new ZdiReplaceArchiveHeading();
    replaceArchiveHeading->addFeature(feature);
}

ZdiReplaceArchiveHeading* ZmpPortalMap::takeReplaceArchiveHeading()
{
    ZdiReplaceArchiveHeading* heading = replaceArchiveHeading;
    replaceArchiveHeading = nullptr;
    return heading;
}

namespace {

template <class Registry, class Get>
Registry* registryOf(const ZdiGeodataSet* set, Get get)
{
    if (set == nullptr || set->getTypeRegistry() == nullptr)
        return nullptr;
    ZdiTypeRegistry* registry = set->getTypeRegistry();
    if (registry->type_code() == ZdiComposedTypeRegistry::classCode)
        return get(static_cast<ZdiComposedTypeRegistry*>(registry));
    if (registry->type_code() == Registry::classCode)
        return static_cast<Registry*>(registry);
    return nullptr;
}

} // namespace

ZdiFeatureTypeRegistry* ZmpPortalMap::getFeatureTypeRegistry() const
{
    return registryOf<ZdiFeatureTypeRegistry>(
        geodataSet, [](ZdiComposedTypeRegistry* r) { return r->getFeatureTypeRegistry(); });
}

ZdiAttributeTypeRegistry* ZmpPortalMap::getAttributeTypeRegistry() const
{
    return registryOf<ZdiAttributeTypeRegistry>(
        geodataSet, [](ZdiComposedTypeRegistry* r) { return r->getAttributeTypeRegistry(); });
}

ZdiSpatialPropertyTypeRegistry* ZmpPortalMap::getSpatialPropertyTypeRegistry() const
{
    return registryOf<ZdiSpatialPropertyTypeRegistry>(geodataSet, [](ZdiComposedTypeRegistry* r) {
        return r->getSpatialPropertyTypeRegistry();
    });
}

void ZmpPortalMap::resetActions()
{
    // The actions of an earlier call belong to its sequence; a heading replacement that
    // was not taken is this mapper's.
    create = nullptr;
    replace = nullptr;
    erase = nullptr;
    delete replaceArchiveHeading;
    replaceArchiveHeading = nullptr;
}

ZdiActionSequence* ZmpPortalMap::buildSequence()
{
    auto* sequence = new ZdiActionSequence();
    if (create != nullptr)
        sequence->addAction(create);
    if (erase != nullptr)
        sequence->addAction(erase);
    if (replace != nullptr)
        sequence->addAction(replace);
    sequence->setGeodataSet(geodataSet);
    return sequence;
}

ZdiActionSequence* ZmpPortalMap::mapToGeodata(ZdpPortalBase* object,
                                              ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr)
        return nullptr;
    resetActions();
    geodataSet = new ZdiGeodataSet();
    geodataSet->setTypeRegistry(registry);
    ZmpPortalGeodataVisitor visitor(this);
    visitor.setArchiveVisitor(new ZmpArchiveGeodataVisitor(this));
    if (object != nullptr)
        visitor.walk(object);
    ZdiActionSequence* sequence = buildSequence();
    zmp_diagnostics::dumpAction("mapToGeodata1_PortalActionSequence.xml", sequence, geodataSet);
    zmp_diagnostics::dumpGeodata("mapToGeodata1_Geodata.xml", geodataSet);
    zmp_diagnostics::showInDialog(sequence, geodataSet);
    return sequence;
}

ZdiActionSequence* ZmpPortalMap::mapToGeodata(ZdpTaskSet* taskSet, ZdpUserSet* userSet,
                                              ZdpOutlineMapSet* outlineMapSet,
                                              ZdaArchiveSet* archiveSet,
                                              ZdiComposedTypeRegistry* registry)
{
    if (registry == nullptr)
        return nullptr;
    zmp_diagnostics::dumpPortal("mapToGeodata_TaskSet.xml", taskSet);
    zmp_diagnostics::dumpPortal("mapToGeodata_UserSet.xml", userSet);
    resetActions();
    geodataSet = new ZdiGeodataSet();
    geodataSet->setTypeRegistry(registry);
    // Four walks over one mapper: the feature map and the actions add up across them.
    ZmpPortalGeodataVisitor tasks(this);
    tasks.setArchiveVisitor(new ZmpArchiveGeodataVisitor(this));
    ZmpPortalGeodataVisitor users(this);
    ZmpPortalGeodataVisitor outlineMaps(this);
    ZmpPortalGeodataVisitor archives(this);
    archives.setArchiveVisitor(new ZmpArchiveGeodataVisitor(this));
    if (taskSet != nullptr)
        tasks.walk(taskSet);
    if (userSet != nullptr)
        users.walk(userSet);
    if (outlineMapSet != nullptr)
        outlineMaps.walk(outlineMapSet);
    if (archiveSet != nullptr)
        archives.walk(archiveSet);
    ZdiActionSequence* sequence = buildSequence();
    zmp_diagnostics::dumpAction("mapToGeodata_PortalActionSequence.xml", sequence, geodataSet);
    zmp_diagnostics::dumpGeodata("mapToGeodata_Geodata.xml", geodataSet);
    zmp_diagnostics::showInDialog(sequence, geodataSet);
    return sequence;
}

void ZmpPortalMap::read(ZdiGeodataSet* set, std::int32_t kind)
{
    featureMap.clear();
    geodataPortalVisitor->setResultKind(kind);
    geodataPortalVisitor->run(set);
}

ZdaArchiveSet* ZmpPortalMap::getArchiveSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getArchiveSet_Geodata.xml", set);
    auto* archives = new ZdaArchiveSet();
    geodataPortalVisitor->setResults(nullptr, nullptr, nullptr, archives, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::ArchiveSetResult);
    // Archives known to the server are not new to the client.
    for (int i = 0; i < archives->numArchives(false); ++i)
        if (auto* available = dynamic_cast<ZdaAvailableArchive*>(archives->getArchive(static_cast<std::uint32_t>(i), false)))
            available->setNewArchive(false);
    return archives;
}

ZdpUserSet* ZmpPortalMap::getUserSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getUserSet_Geodata.xml", set);
    auto* users = new ZdpUserSet();
    geodataPortalVisitor->setResults(users, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::UserSetResult);
    return users;
}

ZdaAccessModeSet* ZmpPortalMap::getAccessModeSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getAccessModeSet_Geodata.xml", set);
    auto* modes = new ZdaAccessModeSet();
    geodataPortalVisitor->setResults(nullptr, nullptr, modes, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::AccessModeSetResult);
    return modes;
}

ZdpSingleUser* ZmpPortalMap::getSingleUser(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getSingleUser_Geodata.xml", set);
    geodataPortalVisitor->setResults(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::SingleUserResult);
    return geodataPortalVisitor->getSingleUser();
}

ZdpSingleTask* ZmpPortalMap::getSingleTask(ZdiGeodataSet* set, ZdaArchiveSet*& archiveSet,
                                           ZdpUserSet*& userSet, ZdaAccessModeSet*& accessModeSet,
                                           ZdpOutlineMapSet*& outlineMapSet)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getSingleTask_Geodata.xml", set);
    outlineMapSet = new ZdpOutlineMapSet();
    archiveSet = new ZdaArchiveSet();
    accessModeSet = new ZdaAccessModeSet();
    userSet = new ZdpUserSet();
    geodataPortalVisitor->setResults(userSet, nullptr, accessModeSet, archiveSet, nullptr, nullptr,
                                     nullptr, outlineMapSet, nullptr);
    read(set, ZmpGeodataPortalVisitor::SingleTaskResult);
    zmp_diagnostics::dumpPortal("getSingleTask_Portal.xml", geodataPortalVisitor->getSingleTask());
    return geodataPortalVisitor->getSingleTask();
}

ZdpTaskSet* ZmpPortalMap::getTaskSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getTaskSet_Geodata.xml", set);
    auto* tasks = new ZdpTaskSet();
    geodataPortalVisitor->setResults(nullptr, tasks, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::TaskSetResult);
    return tasks;
}

ZdaPrivateArchive* ZmpPortalMap::getPrivateArchive(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getPrivateArchive_Geodata.xml", set);
    geodataPortalVisitor->setResults(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::PrivateArchiveResult);
    return geodataPortalVisitor->getPrivateArchive();
}

ZdpOutlineMap* ZmpPortalMap::getOutlineMap(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getOutlineMap_Geodata.xml", set);
    geodataPortalVisitor->setResults(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    read(set, ZmpGeodataPortalVisitor::OutlineMapResult);
    return geodataPortalVisitor->getOutlineMap();
}

ZdpOutlineMapSet* ZmpPortalMap::getOutlineMapSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    zmp_diagnostics::dumpGeodata("getOutlineMapSet_Geodata.xml", set);
    auto* maps = new ZdpOutlineMapSet();
    geodataPortalVisitor->setResults(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     maps, nullptr);
    read(set, ZmpGeodataPortalVisitor::OutlineMapSetResult);
    return maps;
}
