/*
 * Maps archive objects, one callback per class, to geodata features collected in the mapper. A
 * callback asks beginObject for a feature and leaves at once when it gets null, which means that
 * the object's ID is mapped already. Otherwise it adds attributes and links and hands the feature
 * over with finishObject. Links go by persistent ID through aggregate, which connects a mapped
 * target at once and has the mapper record the others, so the callbacks do not depend on the order
 * of the visit. The child loops share the includeDeleted flag, which entry raises and exit lowers.
 */
#include "ZmpArchiveGeodataVisitor.h"

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaTypeCatalog.h"
#include "ZdiFeature.h"
#include "ZdiQuery.h"
#include "ZdiSurface.h"
#include "ZmpFeatureBuild.h"
#include "ZmpPortalMap.h"

using namespace zmp_build;

// The mapper is held as a plain pointer and dereferenced in the callbacks, so it must not be null
// and must outlive the walk.
ZmpArchiveGeodataVisitor::ZmpArchiveGeodataVisitor(ZmpPortalMap* map) : portalMap(map) {}

ZmpArchiveGeodataVisitor::~ZmpArchiveGeodataVisitor() = default;

// Raises the flag that the child loops pass to their count and get calls. With it up, deleted
// children are linked too, so the feature of a parent still refers to the objects whose features
// are filed for deletion.
void ZmpArchiveGeodataVisitor::entry()
{
    includeDeleted = true;
}

// Mirrors entry: a flag left raised would make later calls that read it count deleted children as
// well.
void ZmpArchiveGeodataVisitor::exit()
{
    includeDeleted = false;
}

void ZmpArchiveGeodataVisitor::action_ZdaAccessCode_exit(ZdaAccessCode* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, AccessCodeType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "AccessCode", AccessCodeAttr, object->getCode());
    // The mode is a feature of its own and is linked by ID; a code without a mode gets no link.
    if (const ZdaAccessMode* mode = object->getAccessMode())
        aggregate(*portalMap, feature, mode->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpArchiveGeodataVisitor::action_ZdaAccessMode_exit(ZdaAccessMode* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, AccessModeType);
    if (feature == nullptr)
        return;
    addInteger(*portalMap, feature, "AccessMode", AccessModeAttr, object->getMode());
    finishObject(*portalMap, *object, feature);
}

void ZmpArchiveGeodataVisitor::action_ZdaAvailableArchive_exit(ZdaAvailableArchive* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, AvailableArchiveType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    addBool(*portalMap, feature, "New Archive", NewArchiveAttr, object->isNewArchive());
    addBool(*portalMap, feature, "Changed Archive", ChangedArchiveAttr, object->isChangedArchive());
    addBool(*portalMap, feature, "Accessible", AccessibleAttr, object->isAccessible());
    addString(*portalMap, feature, "Note", NoteAttr, object->getNote());
    // The storage system does not become a feature: its number is kept as an integer attribute of
    // the archive. Without a storage system the attribute is left out, so readers must tell a
    // missing value from zero.
    if (const ZdaStorageCoordinateSystem* storage = object->getStorageCoordinateSystem())
        addInteger(*portalMap, feature, "StorageCoordinateSystem", CoordsysAttr,
                   storage->getCoordsys());
    if (const ZdaAreaOfInterest* area = object->getAreaOfInterest())
        aggregate(*portalMap, feature, area->getPersistentID());
    // The count and the getter must get the same flag, because i is an index into the list that
    // the flag selects.
    for (int i = 0; i < object->numOptionalClientReferenceSystems(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getOptionalClientReferenceSystem(static_cast<std::uint32_t>(i), includeDeleted)
                      ->getPersistentID());
    for (int i = 0; i < object->numPermissions(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getPermission(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpArchiveGeodataVisitor::action_ZdaComposedArchive_exit(ZdaComposedArchive* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, ComposedArchiveType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    // Each member is linked by its ID, whether it has been visited or not. With members 5 and 6,
    // of which just 5 is mapped, 5 is aggregated here and 6 is recorded under its ID until the
    // deferred links are performed.
    for (int i = 0; i < object->numArchives(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getArchive(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpArchiveGeodataVisitor::action_ZdaComposedAreaOfInterest_exit(
    ZdaComposedAreaOfInterest* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, ComposedAreaOfInterestType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    // Members may be single or composed areas; the link needs just their ID, so nesting takes no
    // extra step here.
    for (int i = 0; i < object->numAreaOfInterests(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getAreaOfInterest(static_cast<std::uint32_t>(i), includeDeleted)
                      ->getPersistentID());
    finishObject(*portalMap, *object, feature);
}

void ZmpArchiveGeodataVisitor::action_ZdaOptionalClientReferenceSystem_exit(
    ZdaOptionalClientReferenceSystem* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, OptionalClientReferenceSystemType);
    if (feature == nullptr)
        return;
    // The number goes under the same attribute type, 12018, as the storage coordinate system of an
    // archive; the feature type and the attribute name tell the two apart.
    addInteger(*portalMap, feature, "Coordsys", CoordsysAttr, object->getCoordsys());
    addBool(*portalMap, feature, "Editable", EditableAttr, object->isEditable());
    finishObject(*portalMap, *object, feature);
}

void ZmpArchiveGeodataVisitor::action_ZdaPortal_exit(ZdaPortal* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, PortalType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    addBool(*portalMap, feature, "Accessible", AccessibleAttr, object->isAccessible());
    for (int i = 0; i < object->numPermissions(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getPermission(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    // The false keeps the portal out of the create, delete and replace actions whatever its state.
    // Its feature still enters the result set and is registered under its ID, so archives that
    // aggregate the portal find their target.
    finishObject(*portalMap, *object, feature, false);
}

// Differs from the other callbacks in its last steps: it files the feature itself and also passes
// it to the heading action, before finishObject registers it.
void ZmpArchiveGeodataVisitor::action_ZdaPrivateArchive_exit(ZdaPrivateArchive* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, PrivateArchiveType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    addBool(*portalMap, feature, "BoundaryDefined", BoundaryDefinedAttr, object->isBoundaryDefined());
    addBool(*portalMap, feature, "TypeCatalogDefined", TypeCatalogDefinedAttr,
            object->isTypeCatalogDefined());
    addBool(*portalMap, feature, "MadeAvailable", MadeAvailableAttr, object->isMadeAvailable());
    addReal(*portalMap, feature, "Resolution", ResolutionAttr, object->getResolution());
    if (const ZdaTypeCatalog* catalog = object->getTypeCatalog())
        aggregate(*portalMap, feature, catalog->getPersistentID());
    if (const ZdaStorageCoordinateSystem* storage = object->getStorageCoordinateSystem())
        addInteger(*portalMap, feature, "StorageCoordinateSystem", CoordsysAttr,
                   storage->getCoordsys());
    if (const ZdaAreaOfInterest* area = object->getAreaOfInterest())
        aggregate(*portalMap, feature, area->getPersistentID());
    for (int i = 0; i < object->numOptionalClientReferenceSystems(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getOptionalClientReferenceSystem(static_cast<std::uint32_t>(i), includeDeleted)
                      ->getPersistentID());
    // Links the archive to its portals, whose features are never filed in an action by this
    // visitor.
    for (int i = 0; i < object->numPortals(includeDeleted); ++i)
        aggregate(*portalMap, feature,
                  object->getPortal(static_cast<std::uint32_t>(i), includeDeleted)->getPersistentID());
    // Files by state here, for example ID 42 and changed gives a replace, and ID -3 and not
    // deleted gives a create.
    fileByState(*portalMap, feature, object->getPersistentID(), object->isDeleted(),
                object->isChanged());
    // Called for each archive mapped, even when fileByState filed nothing, as for ID 42 neither
    // deleted nor changed.
    portalMap->replaceArchiveHeadingAction(feature);
    // The state was handled above, so false prevents a second filing of the same feature.
    finishObject(*portalMap, *object, feature, false);
}

void ZmpArchiveGeodataVisitor::action_ZdaSingleAreaOfInterest_exit(ZdaSingleAreaOfInterest* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, SingleAreaOfInterestType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    // Extents and surfaces both come from the query; an area without one becomes a feature with a
    // name alone.
    if (const ZdiQuery* query = object->getQuery()) {
        addExtentList(*portalMap, feature, query);
        for (int i = 0; i < query->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = query->getSpatial(static_cast<std::uint32_t>(i));
            // Typing comes before adding, so the feature receives a geometry surface that already
            // carries its result set type. Other kinds of spatial object are added with the type
            // they have.
            typeSurface(*portalMap, spatial);
            feature->addSpatial(spatial);
        }
    }
    finishObject(*portalMap, *object, feature);
}

// Has no links of its own; a private archive points to the catalog by its ID, in whichever order
// the two are visited.
void ZmpArchiveGeodataVisitor::action_ZdaTypeCatalog_exit(ZdaTypeCatalog* object)
{
    ZdiFeature* feature = beginObject(*portalMap, *object, TypeCatalogType);
    if (feature == nullptr)
        return;
    addString(*portalMap, feature, "Name", NameAttr, object->getName());
    addString(*portalMap, feature, "Description", DescriptionAttr, object->getDescription());
    finishObject(*portalMap, *object, feature);
}
