/*
 * Writes an action sequence into the tree: a head item, its geodata set, then one branch per
 * action up to a limit. Show walks the sequence and hands each action to ShowAction, which finds
 * the action's class by dynamic_cast and passes its contents on to helpers for features, types or
 * selection sets. Each helper gets the item to hang its own items under, so the tree's nesting
 * follows the calls. Actions and types of a class with no renderer get a text item with their type
 * name.
 */
#include <QtWidgets/QTreeWidget>

#include "TreeRenderers.h"
#include "TreeText.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiQuery.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"
#include "ZsTreeViewer.h"

namespace ztv {

namespace {

// A sequence shows no more actions than this.
constexpr int maxActions = 250;

// A template because it needs just numFeatures and getFeature, which it calls on both ZdiCreate
// and ZdiReplace.
template <class A>
void showFeatures(const A* action, QTreeWidget& tree, QTreeWidgetItem* item)
{
    for (int i = 0; i < action->numFeatures(); ++i) {
        const ZdiPersistentObject* element = action->getFeature(static_cast<std::uint32_t>(i));
        if (element == nullptr)
            continue;
        // The true asks for the feature's aggregations too; an element that is no feature is shown
        // by its type name alone.
        if (const auto* feature = dynamic_cast<const ZdiFeature*>(element))
            ShowFeature(feature, tree, item, true);
        else
            addItem(tree, item, element->type_str());
    }
}

// Decides in showType when a feature type is tried and which text an unmatched type gets.
enum class TypeKind { Create, Erase, Replace };

// The type renderers in the order each kind of action tries them.
void showType(const ZdiPersistentObject* type, QTreeWidget& tree, QTreeWidgetItem* item, TypeKind kind)
{
    if (const auto* registry = dynamic_cast<const ZdiComposedTypeRegistry*>(type)) {
        Show(registry, tree, item);
        return;
    }
    // The cast is made once and used in two places: creating tries a feature type first, replacing
    // tries it last. When erasing, neither place applies, so a plain feature type ends as an
    // "Unhandled Action" text.
    const auto* featureType = dynamic_cast<const ZdiFeatureType*>(type);
    if (kind == TypeKind::Create && featureType != nullptr) {
        ShowFeatureType(item, featureType, tree);
    } else if (const auto* attributeType = dynamic_cast<const ZdiAttributeType*>(type)) {
        ShowAttributeType(item, attributeType, tree);
    } else if (const auto* structType = dynamic_cast<const ZdiStructAttributeType*>(type)) {
        ShowStructAttributeType(item, structType, tree);
    } else if (const auto* group = dynamic_cast<const ZdiFeatureTypeGroup*>(type)) {
        ShowFeatureTypeGroup(item, group, tree);
    } else if (kind == TypeKind::Replace && featureType != nullptr) {
        ShowFeatureType(item, featureType, tree);
    } else if (kind == TypeKind::Create) {
        addItem(tree, item, format("Unsupported object in CreateType Action (%s)", type->type_str().c_str()));
    } else if (kind == TypeKind::Erase) {
        addItem(tree, item, format("Unhandled Action (%s)", type->type_str().c_str()));
    } else {
        addItem(tree, item,
                format("Unhandled Action (type: %s, pid: %lld)", type->type_str().c_str(),
                       static_cast<long long>(type->getPersistentID())));
    }
}

// head must hold exactly one %d, which is filled with the number of types. The count includes null
// entries, though these get no item.
template <class A>
void showTypes(const A* action, const char* head, QTreeWidget& tree, QTreeWidgetItem* parent, TypeKind kind)
{
    QTreeWidgetItem* item = addItem(tree, parent, format(head, action->numTypes()));
    for (int i = 0; i < action->numTypes(); ++i)
        if (const ZdiPersistentObject* type = action->getType(static_cast<std::uint32_t>(i)))
            showType(type, tree, item, kind);
}

} // namespace

// Needs a non-null action, since the last branch calls type_str on it; Show skips null entries
// beforehand.
void ShowAction(const ZdiAction* action, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (const auto* create = dynamic_cast<const ZdiCreate*>(action)) {
        showFeatures(create, tree, addItem(tree, parent, format("CreateAction (%d)", create->numFeatures())));
    } else if (const auto* erase = dynamic_cast<const ZdiErase*>(action)) {
        QTreeWidgetItem* item = addItem(tree, parent, "EraseAction");
        if (const ZdiSelectionSet* set = erase->getSelectionSet())
            ShowSelectionSet(set, tree, item);
        else
            addItem(tree, item, "No selectionSet");
    } else if (const auto* replace = dynamic_cast<const ZdiReplace*>(action)) {
        showFeatures(replace, tree, addItem(tree, parent, format("ReplaceAction (%d)", replace->numFeatures())));
    } else if (const auto* createType = dynamic_cast<const ZdiCreateType*>(action)) {
        showTypes(createType, "CreateType Action (%d)", tree, parent, TypeKind::Create);
    } else if (const auto* eraseType = dynamic_cast<const ZdiEraseType*>(action)) {
        showTypes(eraseType, "EraseType Action (%d)", tree, parent, TypeKind::Erase);
    } else if (const auto* replaceType = dynamic_cast<const ZdiReplaceType*>(action)) {
        showTypes(replaceType, "ReplaceType Action (%d)", tree, parent, TypeKind::Replace);
    } else if (const auto* execute = dynamic_cast<const ZdiExecuteAction*>(action)) {
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s, command : %s", execute->type_str().c_str(),
                                               execute->getCommand().c_str()));
        if (const ZdiGeodataSet* set = execute->getGeodataSet())
            Show(set, tree, item);
    } else {
        addItem(tree, parent, format("Unknown Action : %s ", action->type_str().c_str()));
    }
}

void ShowSelectionSet(const ZdiSelectionSet* set, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    // Composite sets pass their members on unchecked, so a null member ends here.
    if (set == nullptr)
        return;
    QTreeWidgetItem* item = addItem(tree, parent, format("SelectionSet %s", set->type_str().c_str()));
    if (const auto* features = dynamic_cast<const ZdiFeatureSet*>(set)) {
        // Members are listed by persistent id, not expanded through ShowFeature, so a set of two
        // features adds two one-line items.
        for (int i = 0; i < features->numFeatures(); ++i)
            if (const ZdiPersistentObject* feature = features->getFeature(static_cast<std::uint32_t>(i)))
                addItem(tree, item, format("%lld", static_cast<long long>(feature->getPersistentID())));
    } else if (const auto* composite = dynamic_cast<const ZdiCompositeSelectionSet*>(set)) {
        for (int i = 0; i < composite->numSelectionSets(); ++i)
            ShowSelectionSet(composite->getSelectionSet(static_cast<std::uint32_t>(i)), tree, item);
    } else if (const auto* querySet = dynamic_cast<const ZdiQuerySet*>(set)) {
        if (const ZdiQuery* query = querySet->getQuery()) {
            QTreeWidgetItem* queryItem = addItem(tree, item, format("Query (%d)", query->numSpatials()));
            // One parser takes all spatials of the query. ShowFeature passes the owning feature as
            // second argument; here there is none.
            FeatureParser parser(tree, queryItem);
            for (int i = 0; i < query->numSpatials(); ++i)
                if (const ZdiSpatialPropertyObject* spatial = query->getSpatial(static_cast<std::uint32_t>(i)))
                    parser.parseSpatial(spatial, nullptr, nullptr);
        } else {
            addItem(tree, item, "No Query");
        }
    }
}

} // namespace ztv

using namespace ztv;

void Show(const ZdiActionSequence* sequence, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (sequence == nullptr)
        return;
    const int n = sequence->numActions();
    QTreeWidgetItem* head = addItem(tree, parent, format("ZdiActionSequence (%d)", n));
    if (const ZdiGeodataSet* set = sequence->getGeodataSet())
        Show(set, tree, head);
    for (int i = 0; i < n; ++i) {
        // Tested before the action is fetched: with 300 actions, indexes 0 to 249 are shown and
        // index 250 adds the note and ends the loop. A sequence of exactly 250 gets no note.
        if (i == maxActions) {
            addItem(tree, head, format("To many actions (%d), list truncated here at 250!", n));
            break;
        }
        const ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(i));
        if (action == nullptr)
            continue;
        // An action that throws costs just its own remaining items: the error item is added and
        // the loop goes on with the next action.
        try {
            ShowAction(action, tree, head);
        } catch (...) {
            addItem(tree, head, "Error : Unhandled exception in ShowAction!");
        }
    }
}
