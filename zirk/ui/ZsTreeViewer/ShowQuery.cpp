/*
 * Renders queries and requests as items in a tree widget. A request adds its own item and passes
 * the query it holds to the query view, which lists spatials, extents, the where condition and the
 * reference system in that order. The condition is walked recursively: boolean nodes lead back
 * into ShowPredicate, while comparisons hand their operands to ShowPrimitive. Predicates and
 * primitives of an unknown kind get an item with a message, so the gap shows in the tree.
 */
#include <QtWidgets/QTreeWidget>

#include "TreeRenderers.h"
#include "TreeText.h"
#include "ZdiAttributeType.h"
#include "ZdiPredicate.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiSpatialObjectType.h"
#include "ZsTreeViewer.h"

namespace ztv {

// Tries the casts in turn and takes the first that fits, going one call deeper for each nested
// boolean expression. A null predicate fits none and ends as the unsupported text, so the callers
// here test for null first.
void ShowPredicate(const ZdiPredicate* predicate, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (const auto* expression = dynamic_cast<const ZdiBooleanExpression*>(predicate)) {
        const int value = expression->getValue();
        // 0 reads as "and", 1 as "or" and any other value as "not".
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s, value: %s", expression->type_str().c_str(),
                                               value == 0 ? "and" : value == 1 ? "or" : "not"));
        // An operand that is not set gets no heading either, so an expression with one operand
        // shows "First" alone.
        if (const ZdiPredicate* first = expression->getFirst())
            ShowPredicate(first, tree, addItem(tree, item, "First"));
        if (const ZdiPredicate* second = expression->getSecond())
            ShowPredicate(second, tree, addItem(tree, item, "Second"));
    } else if (const auto* comparison = dynamic_cast<const ZdiComparison*>(predicate)) {
        // Indexed by getValue(), so the order must follow the numbering of ZdiComparison: 2 gives
        // "le", 3 gives "lt". A value outside 0 to 5 prints as empty text.
        static const char* const operators[] = {"eq", "gt", "le", "lt", "ge", "ne"};
        const int value = comparison->getValue();
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s, value: %s", comparison->type_str().c_str(),
                                               value >= 0 && value <= 5 ? operators[value] : ""));
        if (const ZdiPrimitive* first = comparison->getValue1())
            ShowPrimitive(first, tree, addItem(tree, item, "Value1"));
        if (const ZdiPrimitive* second = comparison->getValue2())
            ShowPrimitive(second, tree, addItem(tree, item, "Value2"));
    } else if (const auto* accessor = dynamic_cast<const ZdiAccessor*>(predicate)) {
        if (const ZdiFeatureType* source = accessor->getSource())
            addItem(tree, parent,
                    format("%s <%lld>", source->getName().c_str(), static_cast<long long>(source->getPersistentID())));
        else
            addItem(tree, parent, "No source(featuretype) in ZdiAccessor object");
    } else if (const auto* primitive = dynamic_cast<const ZdiPrimitive*>(predicate)) {
        // Goes straight under parent, without a heading in between.
        ShowPrimitive(primitive, tree, parent);
    } else {
        addItem(tree, parent, "Unsupported predicate in treeviewer!");
    }
}

void ShowPrimitive(const ZdiPrimitive* primitive, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    // Null adds nothing here, unlike in ShowPredicate.
    if (primitive == nullptr)
        return;
    if (const auto* value = dynamic_cast<const ZdiQueryValue*>(primitive)) {
        if (const ZdiAttribute* attribute = value->getAttribute())
            ShowAttribute(parent, attribute, tree);
        else
            addItem(tree, parent, "No attribute in QueryValue object");
    } else if (const auto* id = dynamic_cast<const ZdiQueryPersistentID*>(primitive)) {
        addItem(tree, parent,
                format("%s, value: %lld", id->type_str().c_str(), static_cast<long long>(id->getValue())));
    } else if (const auto* attributeType = dynamic_cast<const ZdiQueryAttributeType*>(primitive)) {
        const ZdiAttributeType* type = attributeType->getAttributeType();
        // The attribute type is required, the source is not: without one a star takes its place,
        // as in "QueryAttributeType *, Width".
        if (type == nullptr)
            addItem(tree, parent, "Error: AttributeType ikke satt. ");
        else if (const ZdiFeatureType* source = attributeType->getSource())
            addItem(tree, parent,
                    format("QueryAttributeType %s, %s", source->getName().c_str(), type->getName().c_str()));
        else
            addItem(tree, parent, format("QueryAttributeType *, %s", type->getName().c_str()));
    } else {
        addItem(tree, parent, "Unsupported primitive in treeviewer!");
    }
}

} // namespace ztv

using namespace ztv;

void Show(const ZdiQuery* query, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    // Leaves a visible item for null. Show for a request tests its query beforehand, so this text
    // does not appear below a request.
    if (query == nullptr) {
        addItem(tree, parent, "No Query");
        return;
    }
    QTreeWidgetItem* head = addItem(tree, parent, format("Query (%d)", query->numSpatials()));
    FeatureParser parser(tree, head);
    // The number in the heading counts slots. Null ones are skipped, so fewer spatials may follow
    // than it says.
    for (int i = 0; i < query->numSpatials(); ++i)
        if (const ZdiSpatialPropertyObject* spatial = query->getSpatial(static_cast<std::uint32_t>(i)))
            parser.parseSpatial(spatial, nullptr, nullptr);
    if (const int n = query->numExtents(); n != 0) {
        QTreeWidgetItem* extents = addItem(tree, head, format("Extents (%d)", n));
        for (int i = 0; i < n; ++i)
            addItem(tree, extents, format("%d", static_cast<int>(query->getExtent(static_cast<std::uint32_t>(i)))));
    }
    // The condition hangs directly on the query item, after the extents.
    if (const ZdiPredicate* where = query->getWhere())
        ShowPredicate(where, tree, head);
    if (const ZdiUserReferenceSystem* system = query->getUserReferenceSystem())
        addItem(tree, head, format("UserReferenceSystem coordsys = %d ", system->getCoordsys()));
}

void Show(const ZdiRequest* request, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (request == nullptr)
        return;
    // A request of a kind not tested below keeps this item with its type name and nothing under
    // it.
    QTreeWidgetItem* head = addItem(tree, parent, format("ZdiRequest = %s", request->type_str().c_str()));
    if (const auto* geodata = dynamic_cast<const ZdiGeodataRequest*>(request)) {
        if (const ZdiQuery* query = geodata->getQuery())
            Show(query, tree, head);
    } else if (const auto* shape = dynamic_cast<const ZdiShapeRequest*>(request)) {
        if (const ZdiQuery* query = shape->getQuery())
            Show(query, tree, head);
    } else if (const auto* registry = dynamic_cast<const ZdiTypeRegistryRequest*>(request)) {
        addItem(tree, head, format("Name : %s", registry->getName().c_str()));
        addItem(tree, head, format("Version : %d", registry->getVersion()));
    } else if (dynamic_cast<const ZdiNotificationRequest*>(request) != nullptr) {
        addItem(tree, head, "Search for child objects not implemented");
    }
}
