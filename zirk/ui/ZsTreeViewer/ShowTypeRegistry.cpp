/*
 * Renders a type registry, or a single type, as a tree of bounded size. show() queues a type under
 * a parent item; run() takes the queued types off a stack and calls the method for their kind,
 * which adds lines and queues the types held inside. show() draws nothing by itself, so flush() or
 * finish() must follow, and finish() comes last because it also reports a cut-off. Once the limit
 * is passed add() returns null, and queue() drops whatever is to hang on it. The registry view
 * shares one TypeTree among its sections; the functions for single types use one per call.
 */
#include <QtWidgets/QTreeWidget>

#include <cstddef>
#include <unordered_set>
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

// A registry comes from a peer or a file and may be of any depth and width, and may hold
// a type in itself. One tree therefore shows each type once in full, where it is met
// first, and by its name and id everywhere else; it nests types no deeper than
// maxTypeDepth and stops at maxItems items. It keeps its own stack of what is still to
// be shown instead of recursing.
constexpr int maxTypeDepth = 16;
// Counts headings and detail lines alike. The TypeRegistry item and the closing note do not go
// through add() and come on top.
constexpr std::size_t maxItems = 100000;

std::string nameAndId(const std::string& name, std::int64_t id)
{
    // The cast is there because %lld wants long long, while std::int64_t is plain long on some
    // platforms.
    return format("%s <%lld>", name.c_str(), static_cast<long long>(id));
}

std::string defaultTypeText(const ZdiAttributeType* type)
{
    // Gives the id alone. The default type is not queued, so it never leads on to further types.
    const ZdiAttributeType* def = type->getDefaultAttributeType();
    return def != nullptr ? format("DefaultAttributeType PersistentId: %lld",
                                   static_cast<long long>(def->getPersistentID()))
                          : std::string("DefaultAttributeType PersistentId: NULL");
}

std::string structHeading(const ZdiStructAttributeType* type)
{
    return format("%s (struct) <%lld>", type->getName().c_str(), static_cast<long long>(type->getPersistentID()));
}

std::string attributeHeading(const ZdiAttributeType* type)
{
    // Yields the same text as the full item in attribute(), so a reader can match a short entry to
    // the place where the type is expanded.
    const auto* record = dynamic_cast<const ZdiStructAttributeType*>(type);
    return record != nullptr ? structHeading(record) : nameAndId(type->getName(), type->getPersistentID());
}

std::string composedGroupHeading(const ZdiComposedFeatureTypeGroup* group)
{
    return format("%s <%lld> (%d) (c)", group->getName().c_str(), static_cast<long long>(group->getPersistentID()),
                  group->numFeatureTypeGroups());
}

class TypeTree {
public:
    explicit TypeTree(QTreeWidget& tree) : tree_(tree) {}

    // Each kind stands for the pointer type that showOne() casts back to, such as const
    // ZdiAttributeType* for attribute. Since pointers travel as const void*, one must be converted
    // to exactly that type before it is queued; a pointer to a derived class may hold a different
    // address.
    enum class Kind { attribute, feature, group, spatial, role, code };

    // Shows the type under parent once the types queued before it are shown.
    void show(Kind kind, QTreeWidgetItem* parent, const void* type) { queue(kind, parent, type, 0); }

    // Shows what is queued.
    void flush() { run(); }

    // Shows what is queued, then, when items were left out, says so under where (null:
    // at the top level).
    void finish(QTreeWidgetItem* where)
    {
        run();
        // The note bypasses add(), which would refuse it now.
        if (full_)
            addItem(tree_, where, format("More than %zu items: the rest is not shown", maxItems));
    }

    // An item of its own (not a type), null once the tree is full.
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const std::string& text)
    {
        // Item 100000 is still added; the next one is refused and sets full_. From then on
        // everything is refused, and callers rely on that: they pass a null result on as the
        // parent of further lines, which would otherwise end up at the top level.
        if (full_ || items_ >= maxItems) {
            full_ = true;
            return nullptr;
        }
        ++items_;
        return addItem(tree_, parent, text);
    }

private:
    // depth counts the types above this one and is 0 for a type given to show().
    struct Task {
        Kind kind;
        QTreeWidgetItem* parent;
        const void* type;
        int depth;
    };

    void queue(Kind kind, QTreeWidgetItem* parent, const void* type, int depth)
    {
        // Null types are dropped here, so a getter's value can be queued untested. A null parent
        // means that add() had refused the item the type was to hang on.
        if (type != nullptr && parent != nullptr)
            batch_.push_back({kind, parent, type, depth});
    }

    void queue(Kind kind, QTreeWidgetItem* parent, const void* type)
    {
        // depth_ belongs to the type being shown, so what it holds is one deeper.
        queue(kind, parent, type, depth_ + 1);
    }

    // Depth first, in the order the items stand in the tree: what one type queues comes
    // before the types queued ahead of it.
    void run()
    {
        // pending_ is a stack, so a batch goes in backwards. With A and B queued it holds B, A,
        // and A comes off first. If A then queues a1 and a2 it holds B, a2, a1, and the order
        // shown is A, a1, a2, B.
        pending_.insert(pending_.end(), batch_.rbegin(), batch_.rend());
        batch_.clear();
        while (!pending_.empty() && !full_) {
            const Task task = pending_.back();
            pending_.pop_back();
            depth_ = task.depth;
            showOne(task);
            pending_.insert(pending_.end(), batch_.rbegin(), batch_.rend());
            batch_.clear();
        }
        // Already empty unless the tree became full; then the tasks left over are dropped.
        pending_.clear();
    }

    // A type already shown in full, or one on the way to itself, by its heading alone;
    // one nested too deep by its heading and a note (it may be shown in full elsewhere).
    bool shownElsewhere(const void* type, QTreeWidgetItem* parent, const std::string& heading)
    {
        // A type is known by its address, not by its id: two objects with the same id are both
        // shown in full.
        if (shown_.count(type) != 0) {
            add(parent, heading);
            return true;
        }
        // Depths 0 to 15 are shown in full; 16 gets the heading and the note. The type is not
        // entered in shown_, so a later place nearer the top can still expand it.
        if (depth_ >= maxTypeDepth) {
            add(add(parent, heading), format("Nested deeper than %d levels: not expanded here", maxTypeDepth));
            return true;
        }
        // Entered before the caller queues anything. A struct that holds itself therefore finds
        // its own entry when it is met again, gets a heading alone, and the loop ends.
        shown_.insert(type);
        return false;
    }

    void showOne(const Task& task)
    {
        switch (task.kind) {
        case Kind::attribute:
            attribute(task.parent, static_cast<const ZdiAttributeType*>(task.type));
            break;
        case Kind::feature:
            feature(task.parent, static_cast<const ZdiFeatureType*>(task.type));
            break;
        case Kind::group:
            group(task.parent, static_cast<const ZdiFeatureTypeGroup*>(task.type));
            break;
        case Kind::spatial:
            spatial(task.parent, static_cast<const ZdiSpatialPropertyType*>(task.type));
            break;
        case Kind::role:
            role(task.parent, static_cast<const ZdiRoleType*>(task.type));
            break;
        case Kind::code:
            code(task.parent, static_cast<const ZdiCodeType*>(task.type));
            break;
        }
    }

    void attribute(QTreeWidgetItem* parent, const ZdiAttributeType* type)
    {
        // On true the short item has already been added and the method must stop; on false the
        // type counts as shown and the method has to add it in full.
        if (shownElsewhere(type, parent, attributeHeading(type)))
            return;
        // A struct gets fewer detail lines than other attribute types. They are added at once
        // while the members wait in the queue, so the details stand above the members.
        if (const auto* record = dynamic_cast<const ZdiStructAttributeType*>(type)) {
            QTreeWidgetItem* item = add(parent, structHeading(record));
            add(item, format("MultiplicityMin: %d", record->getMultiplicityMin()));
            add(item, format("MultiplicityMax: %d", record->getMultiplicityMax()));
            add(item, defaultTypeText(record));
            for (int i = 0; i < record->numAttributeTypes(); ++i)
                queue(Kind::attribute, item, record->getAttributeType(static_cast<std::uint32_t>(i)));
            return;
        }
        QTreeWidgetItem* item = add(parent, nameAndId(type->getName(), type->getPersistentID()));
        add(item, "ZOZOName: " + type->getZOZOName());
        add(item, type->type_str());
        add(item, "Description: " + type->getDescription());
        add(item, std::string("Mandatory: ") + yesNo(type->isMandatory()));
        add(item, format("MultiplicityMin: %d", type->getMultiplicityMin()));
        add(item, format("MultiplicityMax: %d", type->getMultiplicityMax()));
        // Both tests must hold: the type name has to be exactly this one, and the cast gives
        // access to the number of decimals.
        if (type->type_str() == "RealAttributeType")
            if (const auto* real = dynamic_cast<const ZdiRealAttributeType*>(type))
                add(item, format("NumDecimals: %d", real->getNumDecimals()));
        add(item, defaultTypeText(type));
        add(item, std::string("ReadOnly: ") + yesNo(type->isReadOnly()));
        // Codes are looked for in primitive types and an element type in the others. A type that
        // is neither a code list nor a list ends with the lines above.
        if (dynamic_cast<const ZdiPrimitiveAttributeType*>(type) != nullptr) {
            if (const auto* codes = dynamic_cast<const ZdiCodeListAttributeType*>(type))
                for (int i = 0; i < codes->numCodeTypes(); ++i)
                    queue(Kind::code, item, codes->getCodeType(static_cast<std::uint32_t>(i)));
        } else if (const auto* list = dynamic_cast<const ZdiListAttributeType*>(type)) {
            // The element goes through the queue like a struct member, so each list within a list
            // counts as one more level.
            if (const ZdiAttributeType* element = list->getAttributeType())
                queue(Kind::attribute, item, element);
            else
                add(item, "No list subType !");
        }
    }

    void feature(QTreeWidgetItem* parent, const ZdiFeatureType* type)
    {
        // The qualified call takes ZdiType's own getName() and passes by any override.
        const std::string heading = nameAndId(type->ZdiType::getName(), type->getPersistentID());
        if (shownElsewhere(type, parent, heading))
            return;
        QTreeWidgetItem* item = add(parent, heading);
        // The three headings are all made before the first child is shown, because children wait
        // for run(). Their numbers count slots, including null ones that queue() drops, and an
        // empty list gets no heading.
        if (const int n = type->numAttributeTypes(); n != 0) {
            QTreeWidgetItem* attributes = add(item, format("Attributes(%d)", n));
            for (int i = 0; i < n; ++i)
                queue(Kind::attribute, attributes, type->getAttributeType(static_cast<std::uint32_t>(i)));
        }
        if (const int n = type->numSpatialTypes(); n != 0) {
            QTreeWidgetItem* spatials = add(item, format("Spatials(%d)", n));
            for (int i = 0; i < n; ++i)
                queue(Kind::spatial, spatials, type->getSpatialType(static_cast<std::uint32_t>(i)));
        }
        if (const int n = type->numRoleTypes(); n != 0) {
            QTreeWidgetItem* roles = add(item, format("Roles(%d)", n));
            for (int i = 0; i < n; ++i)
                queue(Kind::role, roles, type->getRoleType(static_cast<std::uint32_t>(i)));
        }
    }

    void group(QTreeWidgetItem* parent, const ZdiFeatureTypeGroup* group)
    {
        // Of the two kinds only the composed one is tracked, since only it holds further groups
        // and could come back to itself. A group of neither kind adds nothing.
        if (const auto* composed = dynamic_cast<const ZdiComposedFeatureTypeGroup*>(group)) {
            const std::string heading = composedGroupHeading(composed);
            if (shownElsewhere(composed, parent, heading))
                return;
            QTreeWidgetItem* item = add(parent, heading);
            for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
                queue(Kind::group, item, composed->getFeatureTypeGroup(static_cast<std::uint32_t>(i)));
        } else if (const auto* single = dynamic_cast<const ZdiSingleFeatureTypeGroup*>(group)) {
            // A single group is shown each time it is met. The feature type in it passes through
            // shownElsewhere(), so a repeat stays short.
            QTreeWidgetItem* item = add(parent, format("%s <%lld> (s)", single->getName().c_str(),
                                                       static_cast<long long>(single->getPersistentID())));
            queue(Kind::feature, item, single->getFeatureType());
        }
    }

    void spatial(QTreeWidgetItem* parent, const ZdiSpatialPropertyType* type)
    {
        const std::string heading = nameAndId(type->getName(), type->getPersistentID());
        if (shownElsewhere(type, parent, heading))
            return;
        QTreeWidgetItem* item = add(parent, heading);
        add(item, type->type_str());
        add(item, "Description: " + type->getDescription());
        for (int i = 0; i < type->numAttributeTypes(); ++i)
            queue(Kind::attribute, item, type->getAttributeType(static_cast<std::uint32_t>(i)));
    }

    void role(QTreeWidgetItem* parent, const ZdiRoleType* type)
    {
        // A role queues nothing: its target is a line of text. Two feature types that point at
        // each other through roles thus cannot start a loop.
        QTreeWidgetItem* item = add(parent, nameAndId(type->getName(), type->getPersistentID()));
        add(item, type->type_str());
        add(item, "Description: " + type->getDescription());
        if (const ZdiSpatialObjectType* target = type->getTargetType())
            add(item, format("TargetType: %s<%lld>", target->getName().c_str(),
                             static_cast<long long>(target->getPersistentID())));
    }

    void code(QTreeWidgetItem* parent, const ZdiCodeType* type)
    {
        // A code holds no further types, so it needs no tracking; one found in two code lists is
        // written out in both.
        QTreeWidgetItem* item = add(parent, nameAndId(type->getName(), type->getPersistentID()));
        add(item, type->type_str());
        add(item, "Definition: " + type->getDefinition());
        add(item, "Value: " + type->getValue());
    }

    QTreeWidget& tree_;
    // The types queued by the type being shown, in order, and those still to be shown,
    // the next one last.
    std::vector<Task> batch_;
    std::vector<Task> pending_;
    // Not emptied by run(), so it spans all the flushes of one TypeTree.
    std::unordered_set<const void*> shown_;
    int depth_ = 0;
    std::size_t items_ = 0;
    bool full_ = false;
};

// One renderer call: the type and all it holds under parent. A null parent puts the type
// at the tree's top level.
void showAlone(QTreeWidget& tree, TypeTree::Kind kind, QTreeWidgetItem* parent, const void* type)
{
    if (type == nullptr)
        return;
    // Starts with an empty shown_ and a full allowance of items, so a type shown by an earlier
    // call on the same tree is expanded again.
    TypeTree types(tree);
    if (parent == nullptr) {
        // The top level has no item to hang the type on: a scratch one is taken and its
        // children moved up.
        auto* scratch = new QTreeWidgetItem();
        types.show(kind, scratch, type);
        // Must come before the children are taken, or the types would not be drawn yet and a
        // cut-off note would not move up with them.
        types.finish(scratch);
        // takeChildren() detaches the items from the scratch item. Those still attached would be
        // deleted along with it.
        tree.addTopLevelItems(scratch->takeChildren());
        delete scratch;
        return;
    }
    types.show(kind, parent, type);
    types.finish(parent);
}

} // namespace

void ShowAttributeType(QTreeWidgetItem* parent, const ZdiAttributeType* type, QTreeWidget& tree)
{
    showAlone(tree, TypeTree::Kind::attribute, parent, type);
}

void ShowStructAttributeType(QTreeWidgetItem* parent, const ZdiStructAttributeType* type, QTreeWidget& tree)
{
    // The cast to the base comes before the change to const void*, because showOne() reads the
    // pointer back as const ZdiAttributeType*. A null stays null and showAlone() returns on it.
    showAlone(tree, TypeTree::Kind::attribute, parent, static_cast<const ZdiAttributeType*>(type));
}

void ShowCodeType(QTreeWidgetItem* parent, const ZdiCodeType* type, QTreeWidget& tree)
{
    showAlone(tree, TypeTree::Kind::code, parent, type);
}

void ShowFeatureType(QTreeWidgetItem* parent, const ZdiFeatureType* type, QTreeWidget& tree)
{
    showAlone(tree, TypeTree::Kind::feature, parent, type);
}

void ShowFeatureTypeGroup(QTreeWidgetItem* parent, const ZdiFeatureTypeGroup* group, QTreeWidget& tree)
{
    showAlone(tree, TypeTree::Kind::group, parent, group);
}

void ShowRoleType(QTreeWidgetItem* parent, const ZdiRoleType* type, QTreeWidget& tree)
{
    showAlone(tree, TypeTree::Kind::role, parent, type);
}

void ShowSpatialType(QTreeWidgetItem* parent, const ZdiSpatialPropertyType* type, QTreeWidget& tree)
{
    showAlone(tree, TypeTree::Kind::spatial, parent, type);
}

} // namespace ztv

using namespace ztv;

void Show(const ZdiComposedTypeRegistry* registry, QTreeWidget& tree, QTreeWidgetItem* parent)
{
    if (registry == nullptr)
        return;
    // Without a parent the registry gets a top-level item of its own.
    if (parent == nullptr)
        parent = addItem(tree, nullptr, "TypeRegistry");
    const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();
    const ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry();

    // One TypeTree for all three sections, so they share the limit and the record of what was
    // shown: an attribute type expanded under Attributes appears by its heading alone where a
    // feature type uses it.
    TypeTree types(tree);
    QTreeWidgetItem* version =
        types.add(parent, format("Version %d.%d, %s, %s <%lld  %s>", registry->getMajor(), registry->getMinor(),
                                 registry->getName().c_str(), registry->getVersion().c_str(),
                                 static_cast<long long>(registry->getPersistentID()),
                                 registry->getUUIDAsString().c_str()));

    if (attributes != nullptr) {
        QTreeWidgetItem* head = types.add(version, format("AttributeTypeRegistry <%lld  %s>",
                                                          static_cast<long long>(attributes->getPersistentID()),
                                                          attributes->getUUIDAsString().c_str()));
        QTreeWidgetItem* plain = types.add(head, "Attributes");
        QTreeWidgetItem* defaults = types.add(head, "DefaultAttributes");
        // Depth first applies within the list too. If entry 0 is a struct holding entry 3, entry 3
        // is expanded inside the struct and its own place in the list has just the heading. The
        // defaults follow, so a type in both lists is not expanded under DefaultAttributes.
        for (int i = 0; i < attributes->numAttributeTypes(); ++i)
            types.show(TypeTree::Kind::attribute, plain, attributes->getAttributeType(static_cast<std::uint32_t>(i)));
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i)
            types.show(TypeTree::Kind::attribute, defaults,
                       attributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)));
        // Draws this section before the next one adds its headings, so when the limit is reached
        // it is the end of the tree that is missing.
        types.flush();
    }
    if (features != nullptr) {
        QTreeWidgetItem* head = types.add(version, format("FeatureTypeRegistry <%lld  %s>",
                                                          static_cast<long long>(features->getPersistentID()),
                                                          features->getUUIDAsString().c_str()));
        QTreeWidgetItem* list = types.add(head, "Features");
        QTreeWidgetItem* groups = types.add(head, "FeatureGroups");
        for (int i = 0; i < features->numFeatureTypes(); ++i)
            types.show(TypeTree::Kind::feature, list, features->getFeatureType(static_cast<std::uint32_t>(i)));
        if (const ZdiFeatureTypeGroup* root = features->getFeatureTypeGroup()) {
            // The root gets no item; its groups hang directly on FeatureGroups. It is not entered
            // in shown_ either, so a group that holds the root again shows it once in full. Any
            // other kind of root brings up the notice and leaves FeatureGroups empty.
            if (const auto* composed = dynamic_cast<const ZdiComposedFeatureTypeGroup*>(root)) {
                for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
                    types.show(TypeTree::Kind::group, groups,
                               composed->getFeatureTypeGroup(static_cast<std::uint32_t>(i)));
            } else {
                plat::notify({plat::NotifyKind::Warning, u"ZsTreeViewer", u"Warning: Rootgroup is a SingleGroup!"});
            }
        }
        types.flush();
    }
    if (spatials != nullptr) {
        QTreeWidgetItem* head = types.add(version, format("SpatialTypeRegistry <%lld  %s>",
                                                          static_cast<long long>(spatials->getPersistentID()),
                                                          spatials->getUUIDAsString().c_str()));
        // No flush is needed after this last section, as finish() runs the queue.
        for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i)
            types.show(TypeTree::Kind::spatial, head,
                       spatials->getSpatialPropertyType(static_cast<std::uint32_t>(i)));
    }
    // version is null only if add() refused it; the note then goes under parent.
    types.finish(version != nullptr ? version : parent);
}
