/*
 * Builds one feature for a portal object when the walk leaves it. Every hook takes the same path:
 * beginObject yields the feature, or null to leave the object out, then attributes and links are
 * added, and a last call files the finished feature. Links carry the persistent id of the other
 * object, so they can be made before that object has a feature; those still open wait in the
 * mapper until exit. The deleted flag raised by entry steers most of the link loops. Access-mode
 * connections also carry their query, and outline maps carry copies of their image features.
 */
#include "ZmpPortalGeodataVisitor.h"

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaReferenceSystem.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdpOutlineMap.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdpUser.h"
#include "ZmpFeatureBuild.h"
#include "ZmpPortalMap.h"

using namespace zmp_build;

ZmpPortalGeodataVisitor::ZmpPortalGeodataVisitor(ZmpPortalMap* map) : portalMap(map) {}

ZmpPortalGeodataVisitor::~ZmpPortalGeodataVisitor() = default;

void ZmpPortalGeodataVisitor::entry()
{
    // While this is set, the hooks below count and fetch deleted entries too, so links to them are
    // still made. It has to be raised before accept, because the hooks run inside that call.
    includeDeleted = true;
}

void ZmpPortalGeodataVisitor::exit()
{
    // Pending links look up their targets by id in the mapper's feature map, so they must wait
    // until accept has returned and this walk's features are known.
    portalMap->performMethods();
    includeDeleted = false;
}

void ZmpPortalGeodataVisitor::action_ZdpSingleUser_exit(ZdpSingleUser* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, SingleUserType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addInteger(*portalMap, feature, "UserID", UserIdAttr,
               static_cast<std::int32_t>(object->getUserID()));
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    addString(*portalMap, feature, "CompleteName", CompleteNameAttr, object->getCompleteName());
    addString(*portalMap, feature, "Password", PasswordAttr, object->getPassword());
    addString(*portalMap, feature, "Email", EmailAttr, object->getEmail());
    finishObject(*portalMap, *object, feature);
}

void ZmpPortalGeodataVisitor::action_ZdpUserGroup_exit(ZdpUserGroup* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, UserGroupType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addInteger(*portalMap, feature, "UserID", UserIdAttr,
               static_cast<std::int32_t>(object->getUserID()));
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    // The count and the getter take the same flag. With different flags the index would run over
    // two different lists, and i could point past the end or at another user.
    for (int i = 0; i < object->numSingleUsers(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getSingleUser(static_cast<std::uint32_t>(i), includeDeleted)
                      ->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpPortalGeodataVisitor::action_ZdpComposedTask_exit(ZdpComposedTask* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, ComposedTaskType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    // Child tasks are linked with compose, whereas the members of a group or the maps of a task
    // are linked with aggregate.
    for (int i = 0; i < object->numTasks(includeDeleted); ++i)
        compose(*portalMap, feature,
                object->getTask(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpPortalGeodataVisitor::action_ZdpSingleTask_exit(ZdpSingleTask* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, SingleTaskType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    // The outline map, the default area and similar single links are optional: a null pointer adds
    // no link, and the feature is filed without it.
    if (const ZdpOutlineMap* map = object->getOutlineMap())
        aggregate(*portalMap, feature, map->getPersistentID());
    for (int i = 0; i < object->numUsers(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getUser(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    // Deleted profiles are filed by their own hook, not linked.
    for (int i = 0; i < object->numProfiles(false); ++i)
        aggregate(*portalMap, feature,
                  object->getProfile(static_cast<std::uint32_t>(i), false)->getPersistentID());
    if (const ZdpTaskAreaOfInterest* area = object->getDefaultAreaOfInterest())
        aggregate(*portalMap, feature, area->getPersistentID());
    for (int i = 0; i < object->numOptionalClientReferenceSystems(includeDeleted); ++i) {
        const ZdaOptionalClientReferenceSystem* system =
            object->getOptionalClientReferenceSystem(static_cast<std::uint32_t>(i), includeDeleted);
        // Negative ids belong to objects still to be created, as the outline map hook shows. A
        // system with id -3 that is already deleted therefore gets no link, while a live one with
        // id -3 and a deleted one with id 12 are both linked.
        if (system->getPersistentID() < 0 && system->isDeleted())
            continue;
        aggregate(*portalMap, feature, system->getPersistentID());
    }
    finishObject(*portalMap, *object, feature);
}

void ZmpPortalGeodataVisitor::action_ZdpCommonProfile_exit(ZdpCommonProfile* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, CommonProfileType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    if (const ZdpTaskAreaOfInterest* area = object->getAreaOfInterest())
        aggregate(*portalMap, feature, area->getPersistentID());
    if (const ZdpOutlineMap* map = object->getOutlineMap())
        aggregate(*portalMap, feature, map->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

// Differs from the common profile by the link to its single user; the area and the outline map are
// handled alike.
void ZmpPortalGeodataVisitor::action_ZdpUserProfile_exit(ZdpUserProfile* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, UserProfileType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    if (const ZdpTaskAreaOfInterest* area = object->getAreaOfInterest())
        aggregate(*portalMap, feature, area->getPersistentID());
    if (const ZdpSingleUser* user = object->getSingleUser())
        aggregate(*portalMap, feature, user->getPersistentID());
    if (const ZdpOutlineMap* map = object->getOutlineMap())
        aggregate(*portalMap, feature, map->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpPortalGeodataVisitor::action_ZdpAccessModeConnection_exit(ZdpAccessModeConnection* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, AccessModeConnectionType);
    if (feature == nullptr)
        return;
    for (int i = 0; i < object->numArchives(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getArchive(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    if (const ZdaAccessMode* mode = object->getAccessMode())
        aggregate(*portalMap, feature, mode->getPersistentID());
    // The query must be copied into the feature before the feature is filed below. This hook calls
    // addObjectFeature itself in place of finishObject, so that it can pass its own flags.
    addQuery(object, feature);
    // A connection is always sent: created, erased or replaced, changed or not.
    addObjectFeature(*portalMap, feature, object->getPersistentID(), object->isDeleted(), true,
                     true);
}

// Carries the query over in three independent parts: extents, spatial objects and the feature
// types named in the where clause. A missing where clause or list type drops the last part and
// keeps the first two.
void ZmpPortalGeodataVisitor::addQuery(ZdpAccessModeConnection* object, ZdiFeature* feature)
{
    const ZdiQuery* query = object->getQuery();
    if (query == nullptr)
        return;
    addExtentList(*portalMap, feature, query);
    for (int i = 0; i < query->numSpatials(); ++i) {
        const ZdiSpatialPropertyObject* source = query->getSpatial(static_cast<std::uint32_t>(i));
        if (source == nullptr)
            continue;
        // Typing changes the object, so it is done on a clone that goes to the feature; the
        // connection's query keeps its own object unchanged.
        auto* clone = static_cast<ZdiSpatialPropertyObject*>(source->clone());
        typeSurface(*portalMap, clone);
        // The cast gives null both for a missing reference system and for one of another kind, and
        // a coordinate system of 0 counts as unset. The attribute is added without a type, which
        // is how GetQuery is declared to find it. Two spatial objects with a system give two such
        // attributes.
        if (const auto* crs =
                dynamic_cast<const ZdiCoordinateReferenceSystem*>(clone->getSpatialReferenceSystem()))
            if (crs->getCoordsys() != 0)
                feature->addAttribute(new ZdiIntegerAttribute("Refsys", nullptr, crs->getCoordsys()));
        feature->addSpatial(clone);
    }
    if (query->getWhere() == nullptr)
        return;
    // The list can be built only if the registry knows this name as a list type; otherwise the
    // where clause is not carried over.
    auto* listType = dynamic_cast<ZdiListAttributeType*>(
        lookup.findAttributeTypeByName("FEATURETYPE", portalMap->getAttributeTypeRegistry()));
    if (listType == nullptr)
        return;
    auto* list = new ZdiListAttribute("", listType);
    // The list is added even when the clause yields no names, so a reader may meet an empty one.
    predicateToFeatureTypeList(query->getWhere(), list);
    feature->addAttribute(list);
}

void ZmpPortalGeodataVisitor::predicateToFeatureTypeList(const ZdiPredicate* predicate,
                                                         ZdiListAttribute* list)
{
    // Recurses into the first operand and loops on the second, which keeps the names in reading
    // order. For (A or B) or C the recursion appends A and B, then the loop moves on to C. A chain
    // nested to the right costs no extra stack depth per link.
    while (predicate != nullptr && predicate->type_code() == ZdiBooleanExpression::classCode) {
        const auto* expression = static_cast<const ZdiBooleanExpression*>(predicate);
        predicateToFeatureTypeList(expression->getFirst(), list);
        predicate = expression->getSecond();
    }
    // Null operands and other kinds of predicate add nothing, and the rest of the expression is
    // still read.
    if (predicate == nullptr || predicate->type_code() != ZdiComparison::classCode)
        return;
    // The name comes from the source of the accessor on the left side; the value it is compared
    // with plays no part. Repeated names are kept.
    const auto* accessor =
        dynamic_cast<const ZdiAccessor*>(static_cast<const ZdiComparison*>(predicate)->getValue1());
    if (accessor == nullptr || accessor->getSource() == nullptr)
        return;
    // The method is public and static, so the list may come from elsewhere. If its type is not a
    // list type, the entry is added untyped.
    auto* listType = dynamic_cast<ZdiListAttributeType*>(list->getAttributeType());
    list->addAttribute(new ZdiStringAttribute(
        "", listType != nullptr ? listType->getAttributeType() : nullptr,
        accessor->getSource()->getName()));
}

void ZmpPortalGeodataVisitor::action_ZdpTaskAreaOfInterest_exit(ZdpTaskAreaOfInterest* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, TaskAreaOfInterestType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    for (int i = 0; i < object->numArchives(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getArchive(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpPortalGeodataVisitor::action_ZdpOutlineMap_exit(ZdpOutlineMap* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, OutlineMapType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    // The image is copied feature by feature; composites that are null or not features are passed
    // over. A map without an image is filed with its name alone.
    if (const ZdiGeodataSet* image = object->getGeodataset()) {
        for (int i = 0; i < image->numComposites(); ++i) {
            const ZdiGeoObject* composite = image->getComposite(static_cast<std::uint32_t>(i));
            if (composite == nullptr || composite->type_code() != ZdiFeature::classCode)
                continue;
            auto* clone = static_cast<const ZdiFeature*>(composite)->clone();
            // Sets the id explicitly, so the copy can be matched with its source whatever clone
            // does with ids.
            clone->setPersistentID(composite->getPersistentID());
            feature->addAggregation(clone);
            // The copy is both aggregated by the map's feature and a direct member of the result
            // set.
            portalMap->addFeatureToGeodataSet(clone);
            // The images of a new map are created along with it. For a map with id -5 every copied
            // feature goes into the create action; for one with id 7 the copies are in the result
            // set without an action of their own here.
            if (object->getPersistentID() < 0)
                portalMap->createAction(clone);
        }
    }
    finishObject(*portalMap, *object, feature);
}
