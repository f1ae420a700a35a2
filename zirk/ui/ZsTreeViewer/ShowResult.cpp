/*
 * Renders results, transactions, conflict sets, geodata sets and list attributes as tree items.
 * The overloads call one another along the structure of the objects: a complex transaction shows
 * the result of each part, a result shows its geodata set, type registry and conflicts, and a
 * geodata set shows the sets nested in it. Except for the list attribute, a null object adds
 * nothing, so a getter's value can be passed on untested. Features, spatials and attributes are
 * drawn by shared helpers.
 */
#include <QtWidgets/QTreeWidget>

#include "TreeRenderers.h"
#include "TreeText.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiResult.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTopology.h"
#include "ZdiTransaction.h"
#include "ZdiTypeRegistry.h"
#include "ZsTreeViewer.h"

using namespace ztv;

void Show(const ZdiResult* result, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (result == nullptr)
        return;
    QTreeWidgetItem* current = addItem(tree, parent, format("ZdiResult = %s", result->type_str().c_str()));
    // Separate tests, not a chain: whatever fits is added in this order, and the conflict set is
    // looked for on a result of any kind.
    if (const auto* geodata = dynamic_cast<const ZdiGeodataResult*>(result)) {
        if (const ZdiGeodataSet* set = geodata->getGeodataSet())
            Show(set, tree, current);
    }
    // current moves on to the error item, so the conflicts of an error result stand under its
    // message, not beside it.
    if (const auto* error = dynamic_cast<const ZdiErrorResult*>(result))
        current = addItem(tree, current, format("ErrorResult : %s.", error->getErrorMsg().c_str()));
    // A registry that is not a composed one adds nothing.
    if (const auto* registry = dynamic_cast<const ZdiTypeRegistryResult*>(result)) {
        if (const auto* composed = dynamic_cast<const ZdiComposedTypeRegistry*>(registry->getTypeRegistry()))
            Show(composed, tree, current);
    }
    if (const ZdiConflictSet* conflicts = result->getConflictSet())
        Show(conflicts, tree, current);
}

void Show(const ZdiComplexTransaction* transaction, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (transaction == nullptr)
        return;
    const int n = transaction->numSingleTransactions();
    // An empty transaction gets no heading, so nothing in the tree shows that it was there.
    if (n == 0)
        return;
    QTreeWidgetItem* head = addItem(tree, parent, format("ComplexTransaction (%d)", n));
    for (int i = 0; i < n; ++i) {
        const ZdiSingleTransaction* single = transaction->getSingleTransaction(static_cast<std::uint32_t>(i));
        if (single == nullptr)
            continue;
        const std::string archive = single->getArchiveName();
        // The number is the index from 0: two parts a and b read "0.SingleTransaction name: a" and
        // "1.SingleTransaction name: b". A skipped null slot leaves a gap in the numbers, and a
        // lone part gets none.
        QTreeWidgetItem* item =
            addItem(tree, head,
                    n == 1 ? format("SingleTransaction name:%s", archive.c_str())
                           : format("%d.SingleTransaction name: %s", i, archive.c_str()));
        // A part without a result keeps just its name item.
        Show(single->getResult(), tree, item);
    }
}

void Show(const ZdiConflictSet* conflicts, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (conflicts == nullptr)
        return;
    QTreeWidgetItem* head = addItem(tree, parent, conflicts->type_str());
    for (int i = 0; i < conflicts->numConflicts(); ++i) {
        const ZdiConflict* conflict = conflicts->getConflict(static_cast<std::uint32_t>(i));
        if (conflict == nullptr)
            continue;
        QTreeWidgetItem* item = addItem(tree, head,
                                        format("%s, %s, fid:%lld, level:%d, ecode:%d", conflict->type_str().c_str(),
                                               conflict->getDescription().c_str(),
                                               static_cast<long long>(conflict->getFeatureId()),
                                               conflict->getLevel(), conflict->getECode()));
        if (const ZdiAttribute* attribute = conflict->getAttribute())
            ShowAttribute(item, attribute, tree);
    }
}

void Show(const ZdiGeodataSet* set, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (set == nullptr)
        return;
    QTreeWidgetItem* head = addItem(tree, parent, format("ZdiGeodataSet (%d)", set->numComposites()));
    const ZdiTypeRegistry* registry = set->getTypeRegistry();
    // The static_cast rests on the class code being equal. Any other registry, or none, becomes a
    // null of the composed type, which still selects the registry overload and adds nothing there.
    Show(registry != nullptr && registry->type_code() == ZdiComposedTypeRegistry::classCode
             ? static_cast<const ZdiComposedTypeRegistry*>(registry)
             : nullptr,
         tree, head);

    for (int i = 0; i < set->numAttributes(); ++i)
        if (const ZdiAttribute* attribute = set->getAttribute(static_cast<std::uint32_t>(i)))
            ShowAttribute(head, attribute, tree);

    if (const int n = set->numMetaObjects(); n != 0) {
        QTreeWidgetItem* metas = addItem(tree, head, format("MetaObjects (%d)", n));
        for (int i = 0; i < n; ++i) {
            const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
            if (meta == nullptr)
                continue;
            if (meta->type_code() == ZdiFeature::classCode) {
                ShowFeature(static_cast<const ZdiFeature*>(meta), tree, metas, true);
            } else if (const auto* spatial = dynamic_cast<const ZdiSpatialPropertyObject*>(meta)) {
                // A new parser for each object starts at the MetaObjects item, so no position
                // carries over from the one before.
                FeatureParser parser(tree, metas);
                parser.parseSpatial(spatial, nullptr, nullptr);
            } else {
                addItem(tree, metas, format("Support for object <%s> is not implemented!", meta->type_str().c_str()));
            }
        }
    }

    const ZdiSpatialReferenceSystem* srs = nullptr;
    // A throw counts as having no reference system, so the rest of the set is still shown.
    try {
        srs = set->getSpatialReferenceSystem();
    } catch (...) {
        srs = nullptr;
    }
    if (srs != nullptr && srs->type_code() == ZdiCoordinateReferenceSystem::classCode)
        addItem(tree, head, format("CoordinateReferenceSystem :%d",
                                   static_cast<const ZdiCoordinateReferenceSystem*>(srs)->getCoordsys()));

    // Shared by the spatial composites in the loop. setCurrent(head) puts it back before each, so
    // that none lands below an item where the last one left the parser.
    FeatureParser parser(tree, head);
    for (int i = 0; i < set->numComposites(); ++i) {
        const ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i));
        if (composite == nullptr)
            continue;
        if (const auto* feature = dynamic_cast<const ZdiFeature*>(composite)) {
            // A feature that throws costs only itself: the items it had already added stay, the
            // message follows, and the loop goes on with the next composite.
            try {
                ShowFeature(feature, tree, head, true);
            } catch (...) {
                addItem(tree, head, "Error : Unhandled exception in ShowFeature!");
            }
        } else if (const auto* nested = dynamic_cast<const ZdiGeodataSet*>(composite)) {
            // The nested set gets its own item with its own registry, meta objects and composites,
            // at the price of one call level per nesting.
            Show(nested, tree, head);
        } else if (dynamic_cast<const ZdiTopologyObject*>(composite) != nullptr) {
            addItem(tree, head, "ZdiTopologyObject not supported here !");
        } else if (const auto* spatial = dynamic_cast<const ZdiSpatialPropertyObject*>(composite)) {
            parser.setCurrent(head);
            parser.parseSpatial(spatial, nullptr, nullptr);
        } else {
            addItem(tree, head, "Unknown object");
        }
    }
}

void Show(const ZdiListAttribute* attribute, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    // attribute must not be null, as it is read at once.
    QTreeWidgetItem* head = addItem(tree, parent, attribute->type_str());
    ShowAttribute(head, attribute, tree);
}
