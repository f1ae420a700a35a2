/*
 * Writes a private archive into the tree: its flags and resolution, type catalog, portals, area of
 * interest and reference systems. The archive overload of Show leads; it calls the portal
 * overload, which calls the access code one, and the area overload, which calls itself for the
 * parts of a composed area. Parts that are null are left out, while the object an overload is
 * given is, apart from the area, used without a check.
 */
#include <QtWidgets/QTreeWidget>

#include "TreeText.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaTypeCatalog.h"
#include "ZsTreeViewer.h"

using namespace ztv;

void Show(const ZdaAccessCode* code, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    // The item is kept as the parent for the access mode, which is added one level below its code.
    QTreeWidgetItem* item =
        addItem(tree, parent, format("%s, code: %s", code->type_str().c_str(), code->getCode().c_str()));
    if (const ZdaAccessMode* mode = code->getAccessMode())
        addItem(tree, item, format("%s, mode: %i", mode->type_str().c_str(), mode->getMode()));
}

void Show(const ZdaPortal* portal, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* item = addItem(tree, parent,
                                    format("%s, name: %s, description:%s", portal->type_str().c_str(),
                                           portal->getName().c_str(), portal->getDescription().c_str()));
    // The count and the getter get the same flag; keep the two alike, as the index runs over that
    // count.
    for (int i = 0; i < portal->numPermissions(false); ++i)
        if (const ZdaAccessCode* code = portal->getPermission(static_cast<std::uint32_t>(i), false))
            Show(code, tree, item);
}

void Show(const ZdaAreaOfInterest* area, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    // An area that is null or of neither class fails both casts and adds nothing.
    if (const auto* composed = dynamic_cast<const ZdaComposedAreaOfInterest*>(area)) {
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s, name: %s", composed->type_str().c_str(),
                                               composed->getName().c_str()));
        // Each part comes back through this overload by its base type and takes the single-area
        // branch, so its query hangs under its own item.
        for (int i = 0; i < composed->numAreaOfInterests(false); ++i)
            if (const ZdaSingleAreaOfInterest* single =
                    composed->getAreaOfInterest(static_cast<std::uint32_t>(i), false))
                Show(static_cast<const ZdaAreaOfInterest*>(single), tree, item);
    } else if (const auto* single = dynamic_cast<const ZdaSingleAreaOfInterest*>(area)) {
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s, name: %s", single->type_str().c_str(), single->getName().c_str()));
        if (const ZdiQuery* query = single->getQuery())
            Show(query, tree, item);
    }
}

void Show(const ZdaPrivateArchive* archive, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* item = addItem(tree, parent, archive->type_str());
    addItem(tree, item, format("isBoundaryDefined: %s", trueFalse(archive->isBoundaryDefined())));
    addItem(tree, item, format("isTypeCatalogDefined: %s", trueFalse(archive->isTypeCatalogDefined())));
    addItem(tree, item, format("isMadeAvailable: %s", trueFalse(archive->isMadeAvailable())));
    // Two decimals are shown, so a resolution of 0.001 appears as 0.00.
    addItem(tree, item, format("getResolution: %.2f ", archive->getResolution()));
    if (const ZdaTypeCatalog* catalog = archive->getTypeCatalog())
        addItem(tree, item,
                format("%s, name:%s, description : %s", catalog->type_str().c_str(), catalog->getName().c_str(),
                       catalog->getDescription().c_str()));
    for (int i = 0; i < archive->numPortals(false); ++i)
        if (const ZdaPortal* portal = archive->getPortal(static_cast<std::uint32_t>(i), false))
            Show(portal, tree, item);
    if (const ZdaAreaOfInterest* area = archive->getAreaOfInterest())
        Show(area, tree, item);
    if (const ZdaStorageCoordinateSystem* storage = archive->getStorageCoordinateSystem())
        addItem(tree, item, format("%s, coordsys: %d", storage->type_str().c_str(), storage->getCoordsys()));
    // Each system gets its own item directly under the archive, beside the storage system; both
    // print the coordinate system as its number.
    for (int i = 0; i < archive->numOptionalClientReferenceSystems(false); ++i)
        if (const ZdaOptionalClientReferenceSystem* system =
                archive->getOptionalClientReferenceSystem(static_cast<std::uint32_t>(i), false))
            addItem(tree, item,
                    format("%s, coordsys: %d, editable: %s", system->type_str().c_str(), system->getCoordsys(),
                           trueFalse(system->isEditable())));
}
