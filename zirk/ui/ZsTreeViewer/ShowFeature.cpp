/*
 * Writes a feature into the tree: a head item, its attributes, its spatials, then aggregations,
 * compositions and meta objects. ShowFeature leads and calls itself for related features, with
 * featurePath stopping endless loops; ShowAttribute calls itself for struct and list members and
 * takes the text of simple values from valueText. One FeatureParser per feature renders the
 * spatials, and its current item must be set back to the feature's item after it is moved.
 */
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <vector>

#include "TreeRenderers.h"
#include "TreeText.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

namespace ztv {

namespace {

// The value part of an attribute item, by the attribute's class code; empty
// for a list (handled by the caller).
std::string valueText(const ZdiAttribute* attribute)
{
    // The tests compare exact class codes, so a class with a code of its own falls through to the
    // last text even if it derives from one listed here. A match is what the static_cast beside it
    // relies on.
    const std::int64_t code = attribute->type_code();
    if (code == ZdiBoolAttribute::classCode)
        return format(", Value = %s", trueFalse(static_cast<const ZdiBoolAttribute*>(attribute)->getValue()));
    if (code == ZdiCharAttribute::classCode)
        return format(", Value : %c", static_cast<const ZdiCharAttribute*>(attribute)->getValue());
    if (code == ZdiIntegerAttribute::classCode) {
        const int value = static_cast<const ZdiIntegerAttribute*>(attribute)->getValue();
        std::string text = format(", Value : %d", value);
        // Lock keys of fetched data tell whether the object can be edited.
        if (attribute->getName() == "UnLockKey") {
            // For this name, -1 adds " (Readonly)" and -2 or lower adds " (Already locked)"; 0 and
            // above show the bare number.
            if (value == -1)
                text += " (Readonly)";
            else if (value < -1)
                text += " (Already locked)";
        }
        return text;
    }
    if (code == ZdiRealAttribute::classCode)
        return format(", Value : %.2f", static_cast<const ZdiRealAttribute*>(attribute)->getValue());
    if (code == ZdiStringAttribute::classCode || code == ZdiCodeListAttribute::classCode) {
        // Both classes are read through ZdiStringAttribute. The copy in value keeps the text alive
        // while format reads it.
        const std::string value = static_cast<const ZdiStringAttribute*>(attribute)->getValue();
        return format(code == ZdiStringAttribute::classCode ? ", Value : %s" : ", CodeValue : %s", value.c_str());
    }
    if (code == ZdiTimeAttribute::classCode) {
        const auto* t = static_cast<const ZdiTimeAttribute*>(attribute);
        // Numbers are not zero-padded: five past nine shows as 9:5:0.
        return format(", Value = %d:%d:%d", t->getHour(), t->getMinute(), t->getSecond());
    }
    if (code == ZdiDateAttribute::classCode) {
        const auto* d = static_cast<const ZdiDateAttribute*>(attribute);
        return format(", Value : %d-%d-%d", d->getYear(), d->getMonth(), d->getDay());
    }
    if (code == ZdiBlobAttribute::classCode) {
        // getBlob fills in both variables; the size is printed and the bytes are not looked at.
        const void* data = nullptr;
        std::int32_t size = 0;
        static_cast<const ZdiBlobAttribute*>(attribute)->getBlob(data, size);
        return format(", Size :%d", size);
    }
    if (code == ZdiDateTimeAttribute::classCode) {
        const auto* t = static_cast<const ZdiDateTimeAttribute*>(attribute);
        return format(", Value : %d-%d-%d %d:%d:%d", t->getYear(), t->getMonth(), t->getDay(), t->getHour(),
                      t->getMinute(), t->getSec());
    }
    if (code == ZdiInteger64Attribute::classCode)
        return format(", Value : %lld",
                      static_cast<long long>(static_cast<const ZdiInteger64Attribute*>(attribute)->getValue()));
    return ", No Value, unknown object type";
}

// The features being shown on this thread, outermost first: a feature that
// composes itself, directly or further down, is shown once more by its item
// alone instead of without end.
thread_local std::vector<const ZdiFeature*> featurePath;

class OnPath {
public:
    explicit OnPath(const ZdiFeature* feature) { featurePath.push_back(feature); }
    // Popping in the destructor also covers an exception that leaves ShowFeature. The Show for
    // sequences catches those and goes on, and a stale entry would cut short later features on
    // this thread.
    ~OnPath() { featurePath.pop_back(); }
    OnPath(const OnPath&) = delete;
    OnPath& operator=(const OnPath&) = delete;
};

} // namespace

void ShowAttribute(QTreeWidgetItem* parent, const ZdiAttribute* attribute, QTreeWidget& tree)
{
    const ZdiAttributeType* type = attribute->getAttributeType();
    // An attribute without a type is still shown, with "(no type)", an empty ZOZOname and pid 0.
    const std::string typeName = type != nullptr ? type->getName() : "(no type)";
    const std::string zozoName = type != nullptr ? type->getZOZOName() : std::string();
    const long long typeId = type != nullptr ? static_cast<long long>(type->getPersistentID()) : 0;

    if (const auto* s = dynamic_cast<const ZdiStructAttribute*>(attribute)) {
        QTreeWidgetItem* item =
            addItem(tree, parent,
                    format("StructAttribute name : %s, typename : %s, ZOZOname : %s, type_pid <%lld>",
                           attribute->getName().c_str(), typeName.c_str(), zozoName.c_str(), typeId));
        for (int i = 0; i < s->numAttributes(); ++i)
            if (const ZdiAttribute* member = s->getAttribute(static_cast<std::uint32_t>(i)))
                ShowAttribute(item, member, tree);
        return;
    }

    const std::string head = format("%s name : %s, typename : %s, ZOZOname : %s, type_pid <%lld>",
                                    attribute->type_str().c_str(), attribute->getName().c_str(), typeName.c_str(),
                                    zozoName.c_str(), typeId);
    // A list shares the head of a simple attribute but ends in its count, such as " (3)", and its
    // members recurse below it.
    if (attribute->type_code() == ZdiListAttribute::classCode) {
        const auto* list = static_cast<const ZdiListAttribute*>(attribute);
        QTreeWidgetItem* item = addItem(tree, parent, head + format(" (%d)", list->numAttributes()));
        for (int i = 0; i < list->numAttributes(); ++i)
            if (const ZdiAttribute* member = list->getAttribute(static_cast<std::uint32_t>(i)))
                ShowAttribute(item, member, tree);
        return;
    }
    addItem(tree, parent, head + valueText(attribute));
}

void ShowFeature(const ZdiFeature* feature, QTreeWidget& tree, QTreeWidgetItem* parent, bool showAggregations)
{
    if (feature == nullptr)
        return;
    const ZdiSpatialObjectType* type = feature->getSpatialObjectType();
    QTreeWidgetItem* item = addItem(
        tree, parent,
        format("Feature name : %s <%lld  %s>, type_pid <%lld>", type != nullptr ? type->getName().c_str() : "",
               static_cast<long long>(feature->getPersistentID()), feature->getUUIDAsString().c_str(),
               type != nullptr ? static_cast<long long>(type->getPersistentID()) : 0LL));

    // Comes after the item is added, so a repeat still shows one line, and before OnPath, so the
    // repeat does not extend the path. If A composes B and B composes A, the tree shows A, B, A
    // and stops. The path holds just the open ancestors, so a feature met under two siblings is
    // shown in full both times.
    if (std::find(featurePath.begin(), featurePath.end(), feature) != featurePath.end())
        return;
    OnPath onPath(feature);

    for (int i = 0; i < feature->numAttributes(); ++i)
        if (const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i)))
            ShowAttribute(item, attribute, tree);

    FeatureParser parser(tree, item);
    // A throw ends the spatials of this feature, but its attributes stay and the relations below
    // are still shown.
    try {
        for (int i = 0; i < feature->numSpatials(); ++i)
            if (const ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i)))
                parser.parseSpatial(spatial, feature, nullptr);
    } catch (...) {
        addItem(tree, item, "Error : Unhandled exception in FeatureParser!");
    }
    // Puts the parser back on the feature's item, whatever parsing or a throw left as current.
    parser.setCurrent(item);

    if (showAggregations && feature->numAggregations() > 0) {
        QTreeWidgetItem* aggregations = addItem(tree, item, format("Aggregations(%d)", feature->numAggregations()));
        // Passing false keeps aggregated features from listing their own aggregations, while their
        // compositions are still followed. Null entries are dropped by the check at the top of
        // ShowFeature.
        for (int i = 0; i < feature->numAggregations(); ++i)
            ShowFeature(feature->getAggregation(static_cast<std::uint32_t>(i)), tree, aggregations, false);
    }
    if (feature->numCompositions() > 0) {
        QTreeWidgetItem* compositions = addItem(tree, item, format("Compositions(%d)", feature->numCompositions()));
        for (int i = 0; i < feature->numCompositions(); ++i)
            ShowFeature(feature->getComposition(static_cast<std::uint32_t>(i)), tree, compositions, true);
    }
    if (feature->numMetaObjects() > 0) {
        QTreeWidgetItem* metas = addItem(tree, item, format("MetaObjects(%d)", feature->numMetaObjects()));
        for (int i = 0; i < feature->numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = feature->getMetaObject(static_cast<std::uint32_t>(i));
            if (meta == nullptr)
                continue;
            if (meta->type_code() == ZdiFeature::classCode) {
                ShowFeature(static_cast<const ZdiFeature*>(meta), tree, metas, true);
            } else if (const auto* spatial = dynamic_cast<const ZdiSpatialPropertyObject*>(meta)) {
                // Makes the spatial appear under the MetaObjects item, then returns the parser to
                // the feature's item for the next round.
                parser.setCurrent(metas);
                parser.parseSpatial(spatial, feature, nullptr);
                parser.setCurrent(item);
            } else {
                addItem(tree, metas, format("Support for object <%s> is not implemented!", meta->type_str().c_str()));
            }
        }
    }
}

} // namespace ztv
