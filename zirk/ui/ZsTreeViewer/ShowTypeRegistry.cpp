#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <vector>

#include "Notify.h"
#include "TreeRenderers.h"
#include "TreeText.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZsTreeViewer.h"

namespace ztv {

namespace {

std::string nameAndId(const std::string& name, std::int64_t id)
{
    return format("%s <%lld>", name.c_str(), static_cast<long long>(id));
}

std::string defaultTypeText(const ZdiAttributeType* type)
{
    const ZdiAttributeType* def = type->getDefaultAttributeType();
    return def != nullptr ? format("DefaultAttributeType PersistentId: %lld",
                                   static_cast<long long>(def->getPersistentID()))
                          : std::string("DefaultAttributeType PersistentId: NULL");
}

// The attribute types being expanded, outermost first. A registry from a peer or
// a file may hold a struct in itself, directly or through a list's element type:
// such a type is shown once more by its name and id, not expanded again.
using TypePath = std::vector<const ZdiAttributeType*>;

bool onPath(const TypePath& path, const ZdiAttributeType* type)
{
    return std::find(path.begin(), path.end(), type) != path.end();
}

std::string structHeading(const ZdiStructAttributeType* type)
{
    return format("%s (struct) <%lld>", type->getName().c_str(), static_cast<long long>(type->getPersistentID()));
}

void showStruct(QTreeWidgetItem* parent, const ZdiStructAttributeType* type, QTreeWidget& tree, TypePath& path);

void showAttributeType(QTreeWidgetItem* parent, const ZdiAttributeType* type, QTreeWidget& tree, TypePath& path)
{
    if (type == nullptr)
        return;
    const auto* record = dynamic_cast<const ZdiStructAttributeType*>(type);
    if (onPath(path, type)) {
        addItem(tree, parent, record != nullptr ? structHeading(record) : nameAndId(type->getName(), type->getPersistentID()));
        return;
    }
    if (record != nullptr) {
        showStruct(parent, record, tree, path);
        return;
    }
    QTreeWidgetItem* item = addItem(tree, parent, nameAndId(type->getName(), type->getPersistentID()));
    addItem(tree, item, "ZOZOName: " + type->getZOZOName());
    addItem(tree, item, type->type_str());
    addItem(tree, item, "Description: " + type->getDescription());
    addItem(tree, item, std::string("Mandatory: ") + yesNo(type->isMandatory()));
    addItem(tree, item, format("MultiplicityMin: %d", type->getMultiplicityMin()));
    addItem(tree, item, format("MultiplicityMax: %d", type->getMultiplicityMax()));
    if (type->type_str() == "RealAttributeType")
        if (const auto* real = dynamic_cast<const ZdiRealAttributeType*>(type))
            addItem(tree, item, format("NumDecimals: %d", real->getNumDecimals()));
    addItem(tree, item, defaultTypeText(type));
    addItem(tree, item, std::string("ReadOnly: ") + yesNo(type->isReadOnly()));
    if (dynamic_cast<const ZdiPrimitiveAttributeType*>(type) != nullptr) {
        if (const auto* codes = dynamic_cast<const ZdiCodeListAttributeType*>(type))
            for (int i = 0; i < codes->numCodeTypes(); ++i)
                ShowCodeType(item, codes->getCodeType(static_cast<std::uint32_t>(i)), tree);
    } else if (const auto* list = dynamic_cast<const ZdiListAttributeType*>(type)) {
        if (const ZdiAttributeType* element = list->getAttributeType()) {
            path.push_back(type);
            showAttributeType(item, element, tree, path);
            path.pop_back();
        } else {
            addItem(tree, item, "No list subType !");
        }
    }
}

void showStruct(QTreeWidgetItem* parent, const ZdiStructAttributeType* type, QTreeWidget& tree, TypePath& path)
{
    QTreeWidgetItem* item = addItem(tree, parent, structHeading(type));
    addItem(tree, item, format("MultiplicityMin: %d", type->getMultiplicityMin()));
    addItem(tree, item, format("MultiplicityMax: %d", type->getMultiplicityMax()));
    addItem(tree, item, defaultTypeText(type));
    path.push_back(type);
    for (int i = 0; i < type->numAttributeTypes(); ++i)
        showAttributeType(item, type->getAttributeType(static_cast<std::uint32_t>(i)), tree, path);
    path.pop_back();
}

} // namespace

void ShowAttributeType(QTreeWidgetItem* parent, const ZdiAttributeType* type, QTreeWidget& tree)
{
    TypePath path;
    showAttributeType(parent, type, tree, path);
}

void ShowStructAttributeType(QTreeWidgetItem* parent, const ZdiStructAttributeType* type, QTreeWidget& tree)
{
    if (type == nullptr)
        return;
    TypePath path;
    showStruct(parent, type, tree, path);
}

void ShowCodeType(QTreeWidgetItem* parent, const ZdiCodeType* type, QTreeWidget& tree)
{
    if (type == nullptr)
        return;
    QTreeWidgetItem* item = addItem(tree, parent, nameAndId(type->getName(), type->getPersistentID()));
    addItem(tree, item, type->type_str());
    addItem(tree, item, "Definition: " + type->getDefinition());
    addItem(tree, item, "Value: " + type->getValue());
}

void ShowFeatureType(QTreeWidgetItem* parent, const ZdiFeatureType* type, QTreeWidget& tree)
{
    if (type == nullptr)
        return;
    QTreeWidgetItem* item = addItem(tree, parent, nameAndId(type->ZdiType::getName(), type->getPersistentID()));
    if (const int n = type->numAttributeTypes(); n != 0) {
        QTreeWidgetItem* attributes = addItem(tree, item, format("Attributes(%d)", n));
        for (int i = 0; i < n; ++i)
            ShowAttributeType(attributes, type->getAttributeType(static_cast<std::uint32_t>(i)), tree);
    }
    if (const int n = type->numSpatialTypes(); n != 0) {
        QTreeWidgetItem* spatials = addItem(tree, item, format("Spatials(%d)", n));
        for (int i = 0; i < n; ++i)
            ShowSpatialType(spatials, type->getSpatialType(static_cast<std::uint32_t>(i)), tree);
    }
    if (const int n = type->numRoleTypes(); n != 0) {
        QTreeWidgetItem* roles = addItem(tree, item, format("Roles(%d)", n));
        for (int i = 0; i < n; ++i)
            ShowRoleType(roles, type->getRoleType(static_cast<std::uint32_t>(i)), tree);
    }
}

void ShowFeatureTypeGroup(QTreeWidgetItem* parent, const ZdiFeatureTypeGroup* group, QTreeWidget& tree)
{
    if (const auto* composed = dynamic_cast<const ZdiComposedFeatureTypeGroup*>(group)) {
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s <%lld> (%d) (c)", composed->getName().c_str(),
                                               static_cast<long long>(composed->getPersistentID()),
                                               composed->numFeatureTypeGroups()));
        for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
            ShowFeatureTypeGroup(item, composed->getFeatureTypeGroup(static_cast<std::uint32_t>(i)), tree);
    } else if (const auto* single = dynamic_cast<const ZdiSingleFeatureTypeGroup*>(group)) {
        QTreeWidgetItem* item = addItem(tree, parent,
                                        format("%s <%lld> (s)", single->getName().c_str(),
                                               static_cast<long long>(single->getPersistentID())));
        ShowFeatureType(item, single->getFeatureType(), tree);
    }
}

void ShowRoleType(QTreeWidgetItem* parent, const ZdiRoleType* type, QTreeWidget& tree)
{
    if (type == nullptr)
        return;
    QTreeWidgetItem* item = addItem(tree, parent, nameAndId(type->getName(), type->getPersistentID()));
    addItem(tree, item, type->type_str());
    addItem(tree, item, "Description: " + type->getDescription());
    if (const ZdiSpatialObjectType* target = type->getTargetType())
        addItem(tree, item, format("TargetType: %s<%lld>", target->getName().c_str(),
                                   static_cast<long long>(target->getPersistentID())));
}

void ShowSpatialType(QTreeWidgetItem* parent, const ZdiSpatialPropertyType* type, QTreeWidget& tree)
{
    if (type == nullptr)
        return;
    QTreeWidgetItem* item = addItem(tree, parent, nameAndId(type->getName(), type->getPersistentID()));
    addItem(tree, item, type->type_str());
    addItem(tree, item, "Description: " + type->getDescription());
    for (int i = 0; i < type->numAttributeTypes(); ++i)
        ShowAttributeType(item, type->getAttributeType(static_cast<std::uint32_t>(i)), tree);
}

} // namespace ztv

using namespace ztv;

void Show(const ZdiComposedTypeRegistry* registry, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (registry == nullptr)
        return;
    if (parent == nullptr)
        parent = addItem(tree, nullptr, "TypeRegistry");
    const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();
    const ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry();

    QTreeWidgetItem* version =
        addItem(tree, parent,
                format("Version %d.%d, %s, %s <%lld  %s>", registry->getMajor(), registry->getMinor(),
                       registry->getName().c_str(), registry->getVersion().c_str(),
                       static_cast<long long>(registry->getPersistentID()), registry->getUUIDAsString().c_str()));

    if (attributes != nullptr) {
        QTreeWidgetItem* head = addItem(tree, version,
                                        format("AttributeTypeRegistry <%lld  %s>",
                                               static_cast<long long>(attributes->getPersistentID()),
                                               attributes->getUUIDAsString().c_str()));
        QTreeWidgetItem* plain = addItem(tree, head, "Attributes");
        QTreeWidgetItem* defaults = addItem(tree, head, "DefaultAttributes");
        for (int i = 0; i < attributes->numAttributeTypes(); ++i)
            ShowAttributeType(plain, attributes->getAttributeType(static_cast<std::uint32_t>(i)), tree);
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i)
            ShowAttributeType(defaults, attributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)), tree);
    }
    if (features != nullptr) {
        QTreeWidgetItem* head = addItem(tree, version,
                                        format("FeatureTypeRegistry <%lld  %s>",
                                               static_cast<long long>(features->getPersistentID()),
                                               features->getUUIDAsString().c_str()));
        QTreeWidgetItem* list = addItem(tree, head, "Features");
        QTreeWidgetItem* groups = addItem(tree, head, "FeatureGroups");
        for (int i = 0; i < features->numFeatureTypes(); ++i)
            ShowFeatureType(list, features->getFeatureType(static_cast<std::uint32_t>(i)), tree);
        if (const ZdiFeatureTypeGroup* root = features->getFeatureTypeGroup()) {
            if (const auto* composed = dynamic_cast<const ZdiComposedFeatureTypeGroup*>(root)) {
                for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
                    ShowFeatureTypeGroup(groups, composed->getFeatureTypeGroup(static_cast<std::uint32_t>(i)), tree);
            } else {
                plat::notify({plat::NotifyKind::Warning, u"ZsTreeViewer", u"Warning: Rootgroup is a SingleGroup!"});
            }
        }
    }
    if (spatials != nullptr) {
        QTreeWidgetItem* head = addItem(tree, version,
                                        format("SpatialTypeRegistry <%lld  %s>",
                                               static_cast<long long>(spatials->getPersistentID()),
                                               spatials->getUUIDAsString().c_str()));
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i)
            ShowSpatialType(head, spatials->getSpatialPropertyType(static_cast<std::uint32_t>(i)), tree);
    }
}
