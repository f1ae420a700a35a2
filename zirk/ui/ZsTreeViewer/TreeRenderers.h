#pragma once
// The renderers that the exported Show functions share.
#include <cstdint>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

class ZdiAction;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiCodeType;
class ZdiFeature;
class ZdiFeatureType;
class ZdiFeatureTypeGroup;
class ZdiPredicate;
class ZdiPrimitive;
class ZdiRoleType;
class ZdiSelectionSet;
class ZdiShape;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;
class ZdiSpatialPropertyType;
class ZdiStructAttributeType;
class ZdiPosition;

namespace ztv {

void ShowAction(const ZdiAction* action, QTreeWidget& tree, QTreeWidgetItem* parent);
void ShowPredicate(const ZdiPredicate* predicate, QTreeWidget& tree, QTreeWidgetItem* parent);
void ShowPrimitive(const ZdiPrimitive* primitive, QTreeWidget& tree, QTreeWidgetItem* parent);
void ShowSelectionSet(const ZdiSelectionSet* set, QTreeWidget& tree, QTreeWidgetItem* parent);

void ShowAttribute(QTreeWidgetItem* parent, const ZdiAttribute* attribute, QTreeWidget& tree);
void ShowFeature(const ZdiFeature* feature, QTreeWidget& tree, QTreeWidgetItem* parent, bool showAggregations);

void ShowAttributeType(QTreeWidgetItem* parent, const ZdiAttributeType* type, QTreeWidget& tree);
void ShowStructAttributeType(QTreeWidgetItem* parent, const ZdiStructAttributeType* type, QTreeWidget& tree);
void ShowCodeType(QTreeWidgetItem* parent, const ZdiCodeType* type, QTreeWidget& tree);
void ShowFeatureType(QTreeWidgetItem* parent, const ZdiFeatureType* type, QTreeWidget& tree);
void ShowFeatureTypeGroup(QTreeWidgetItem* parent, const ZdiFeatureTypeGroup* group, QTreeWidget& tree);
void ShowRoleType(QTreeWidgetItem* parent, const ZdiRoleType* type, QTreeWidget& tree);
void ShowSpatialType(QTreeWidgetItem* parent, const ZdiSpatialPropertyType* type, QTreeWidget& tree);

// The geometry side of the model: spatial property objects and their shapes.
// The user sets the tree and the current item (the parent of the next item);
// the operations leave the current item as they found it.
class FeatureParser {
public:
    FeatureParser(QTreeWidget& tree, QTreeWidgetItem* current) : tree_(&tree), current_(current) {}
    virtual ~FeatureParser() = default;
    FeatureParser(const FeatureParser&) = delete;
    FeatureParser& operator=(const FeatureParser&) = delete;

    QTreeWidgetItem* current() const { return current_; }
    void setCurrent(QTreeWidgetItem* item) { current_ = item; }

    // A shape or position under the current item; owner is only passed on.
    virtual void parseShape(const ZdiShape* shape, const ZdiSpatialObject* owner);
    // A spatial object (not null) under the current item; feature owns it and
    // container holds it (a path, boundary, complex surface or multi-point).
    virtual void parseSpatial(const ZdiSpatialPropertyObject* spatial, const ZdiFeature* feature,
                              const ZdiSpatialObject* container);

private:
    void positionAttributes(const ZdiPosition* position, QTreeWidgetItem* positionItem, bool threeD);
    void structMembers(const ZdiAttribute* structAttribute, QTreeWidgetItem* structItem, bool threeD);
    QTreeWidgetItem* add(const std::string& text);

    QTreeWidget* tree_;
    QTreeWidgetItem* current_;
};

} // namespace ztv
