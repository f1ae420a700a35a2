/*
 * Runs the mapping between portal objects and geodata. On the way out, mapToGeodata makes a fresh
 * result set, lets visitors walk the objects and call back into the service methods here, and then
 * bundles the collected actions into a sequence. On the way in, each reader hands its result kind
 * to one shared visitor through read and returns what that visitor filled or found. The result set
 * must exist before a walk, because features and type registries are reached through it.
 */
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

// Defined here, where Method and the visitor are complete types, as the unique_ptr members need
// that to destroy them. The create, replace and erase actions are left alone, since they belong to
// the caller along with the sequence.
ZmpPortalMap::~ZmpPortalMap()
{
    // A heading replacement that nobody took would otherwise be lost.
    delete replaceArchiveHeading;
}

void ZmpPortalMap::addFeature(std::int64_t id, ZdiFeature* feature)
{
    // The map refers to features without owning them. A second feature under the same id takes the
    // place of the first, and later links resolve to it.
    featureMap[id] = feature;
}

ZdiFeature* ZmpPortalMap::getFeature(std::int64_t id) const
{
    const auto found = featureMap.find(id);
    return found == featureMap.end() ? nullptr : found->second;
}

void ZmpPortalMap::addFeatureToGeodataSet(ZdiFeature* feature)
{
    // Before the first mapToGeodata there is no set, and the call has no effect.
    if (geodataSet != nullptr)
        geodataSet->addComposite(feature);
}

// Takes ownership of the method, which is kept until performMethods runs it. Methods run in the
// order in which they were added.
void ZmpPortalMap::addMethod(Method* method)
{
    pendingMethods.emplace_back(method);
}

void ZmpPortalMap::performMethods()
{
    // A target that has no feature is passed to perform as null. Methods must not add further
    // methods while they run, because growing the vector would invalidate this loop.
    for (std::unique_ptr<Method>& method : pendingMethods) {
        method->perform(getFeature(method->getTargetID()));
        method.reset();
    }
    pendingMethods.clear();
}

void ZmpPortalMap::createAction(ZdiFeature* feature)
{
    // Actions are made on first use, so an action that exists has at least one feature and
    // buildSequence can leave out the others by testing for null.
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
    // Unlike the other actions, erase names its features through a selection set, which has to be
    // put in place before the first feature is added.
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
    // Clearing the member passes ownership on: neither the destructor nor the next resetActions
    // will delete the object. A second call returns null until a new replacement is collected.
    ZdiReplaceArchiveHeading* heading = replaceArchiveHeading;
    replaceArchiveHeading = nullptr;
    return heading;
}

namespace {

// Finds one kind of registry behind a set. A composed registry is asked for its part through the
// getter, and a plain registry is returned if it is itself of the wanted kind. A set typed by a
// plain feature type registry thus yields that registry for feature types and null for attribute
// types. The type codes are compared first, which is what makes the static casts valid.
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

// Actions go in as create, erase, replace, and missing ones are skipped. If nothing was collected,
// the sequence is empty but still carries the geodata set. The members keep pointing at the
// actions afterwards, which is why resetActions must come before the next mapping.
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
    // Tested before anything is reset, so a call without a registry leaves the results of the last
    // mapping as they were.
    if (registry == nullptr)
        return nullptr;
    resetActions();
    geodataSet = new ZdiGeodataSet();
    // Must precede the walk: the visitors look up their types through the registry of this set.
    geodataSet->setTypeRegistry(registry);
    ZmpPortalGeodataVisitor visitor(this);
    visitor.setArchiveVisitor(new ZmpArchiveGeodataVisitor(this));
    // Without an object the walk is skipped, and the caller gets a sequence with no actions over
    // an empty set.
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
    // The user and outline map walks get no archive visitor; the task and archive walks each have
    // their own. Each walk performs its pending links at its end, so these find features of the
    // same walk or an earlier one, not of a later one.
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

void ZmpPortalMap::read(ZdiGeodataSet* set, const char* dumpName, std::int32_t kind,
                        const ZmpResultSets& sets)
{
    zmp_diagnostics::dumpGeodata(dumpName, set);
    // The visitor is reused by all readers, so its result sets and result kind must be replaced
    // before each run. The feature map is emptied as well, so that ids of an earlier mapping no
    // longer resolve.
    geodataPortalVisitor->setResults(sets);
    featureMap.clear();
    geodataPortalVisitor->setResultKind(kind);
    geodataPortalVisitor->run(set);
}

ZdaArchiveSet* ZmpPortalMap::getArchiveSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    // The set is made first and filled through the pointer passed to read. If the geodata holds no
    // archives, the caller gets an empty set, not null.
    auto* archives = new ZdaArchiveSet();
    read(set, "getArchiveSet_Geodata.xml", ZmpGeodataPortalVisitor::ArchiveSetResult,
         {.archiveSet = archives});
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
    auto* users = new ZdpUserSet();
    read(set, "getUserSet_Geodata.xml", ZmpGeodataPortalVisitor::UserSetResult, {.userSet = users});
    return users;
}

ZdaAccessModeSet* ZmpPortalMap::getAccessModeSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    auto* modes = new ZdaAccessModeSet();
    read(set, "getAccessModeSet_Geodata.xml", ZmpGeodataPortalVisitor::AccessModeSetResult,
         {.accessModeSet = modes});
    return modes;
}

ZdpSingleUser* ZmpPortalMap::getSingleUser(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    // No result set is passed in; the visitor holds the single object after the run, and it is
    // fetched from there.
    read(set, "getSingleUser_Geodata.xml", ZmpGeodataPortalVisitor::SingleUserResult, {});
    return geodataPortalVisitor->getSingleUser();
}

ZdpSingleTask* ZmpPortalMap::getSingleTask(ZdiGeodataSet* set, ZdaArchiveSet*& archiveSet,
                                           ZdpUserSet*& userSet, ZdaAccessModeSet*& accessModeSet,
                                           ZdpOutlineMapSet*& outlineMapSet)
{
    // On a null set the four out pointers are left untouched, so a caller that reads them
    // afterwards must have initialized them.
    if (set == nullptr)
        return nullptr;
    // Whatever the pointers held before is overwritten without being freed.
    outlineMapSet = new ZdpOutlineMapSet();
    archiveSet = new ZdaArchiveSet();
    accessModeSet = new ZdaAccessModeSet();
    userSet = new ZdpUserSet();
    read(set, "getSingleTask_Geodata.xml", ZmpGeodataPortalVisitor::SingleTaskResult,
         {.userSet = userSet,
          .accessModeSet = accessModeSet,
          .archiveSet = archiveSet,
          .outlineMapSet = outlineMapSet});
    zmp_diagnostics::dumpPortal("getSingleTask_Portal.xml", geodataPortalVisitor->getSingleTask());
    return geodataPortalVisitor->getSingleTask();
}

ZdpTaskSet* ZmpPortalMap::getTaskSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    auto* tasks = new ZdpTaskSet();
    read(set, "getTaskSet_Geodata.xml", ZmpGeodataPortalVisitor::TaskSetResult, {.taskSet = tasks});
    return tasks;
}

ZdaPrivateArchive* ZmpPortalMap::getPrivateArchive(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    read(set, "getPrivateArchive_Geodata.xml", ZmpGeodataPortalVisitor::PrivateArchiveResult, {});
    return geodataPortalVisitor->getPrivateArchive();
}

ZdpOutlineMap* ZmpPortalMap::getOutlineMap(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    // The result kind makes the difference from getOutlineMapSet: here one map is fetched from the
    // visitor, there the maps are collected in the set supplied.
    read(set, "getOutlineMap_Geodata.xml", ZmpGeodataPortalVisitor::OutlineMapResult, {});
    return geodataPortalVisitor->getOutlineMap();
}

ZdpOutlineMapSet* ZmpPortalMap::getOutlineMapSet(ZdiGeodataSet* set)
{
    if (set == nullptr)
        return nullptr;
    auto* maps = new ZdpOutlineMapSet();
    read(set, "getOutlineMapSet_Geodata.xml", ZmpGeodataPortalVisitor::OutlineMapSetResult,
         {.outlineMapSet = maps});
    return maps;
}
