// A composed type registry as a tree.
#include <gtest/gtest.h>

#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QTreeWidgetItemIterator>

#include "LargeRegistries.h"
#include "Notify.h"
#include "ResidentMemory.h"
#include "TreeDump.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZsTreeViewer.h"

using ztvtest::dump;
using ztvtest::Lines;

namespace {

// Printed after the persistent id on the lines of registries; the lines of types carry the
// persistent id alone.
const std::string zeroTypeRegistryTest = "00000000-0000-0000-0000-000000000000";

// Returns the pointer with its own type, so an object can be made, numbered and passed on in one
// expression. It takes no ownership.
template <class T>
T* withId(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    return object;
}

} // namespace

TEST(TypeRegistryTree, WholeRegistry)
{
    // Each id in this test is used once (registries 1 to 4, attributes 10 to 13, the curve 20,
    // features and groups 30 to 33), so an id in a line points to one object.
    auto* attributes = withId(new ZdiAttributeTypeRegistry("A", 1, 0), 2);
    // The false is ReadOnly, not Mandatory. Mandatory follows the lower multiplicity in the
    // expected lines: Yes here with 1, No for the list further down with 0.
    auto* real = withId(new ZdiRealAttributeType("HOYDE", "HOYDE", "Hoyde", false, 1, 1, nullptr, 2), 10);
    auto* codes = withId(new ZdiCodeListAttributeType("MEDIUM", "MEDIUM", "", true, 0, 1, nullptr), 11);
    codes->addCodeType(withId(new ZdiCodeType("T", "Terreng", "T"), 12));
    codes->setDefaultAttributeType(real);
    // The null subtype is what gives the line "No list subType !".
    auto* list = withId(new ZdiListAttributeType("LISTE", "LISTE", "", false, 0, 5, nullptr), 13);
    attributes->addAttributeType(real);
    attributes->addAttributeType(codes);
    attributes->addAttributeType(list);

    auto* spatials = withId(new ZdiSpatialPropertyTypeRegistry("S", 1, 0), 3);
    auto* curve = withId(new ZdiCurveSegmentType("Senterlinje", "Linja", false), 20);
    spatials->addSpatialPropertyType(curve);

    // The root group gets no line of its own: its child Bygg stands directly under FeatureGroups.
    auto* root = new ZdiComposedFeatureTypeGroup("Rot", "");
    auto* group = withId(new ZdiComposedFeatureTypeGroup("Bygg", ""), 31);
    root->addFeatureTypeGroup(group);
    auto* features = withId(new ZdiFeatureTypeRegistry("F", 1, 0, root), 4);
    auto* building = withId(new ZdiFeatureType("Bygning", "", false, 0), 30);
    building->addAttributeType(real);
    building->addSpatialType(curve);
    // The role's target is the building that holds it. The target is written as name and id on one
    // line, so this loop is not followed.
    building->addRoleType(withId(new ZdiRoleType("eier", "Eieren", 0, 1, true, ZDI::association, "", building), 32));
    features->addFeatureType(building);
    group->addFeatureTypeGroup(withId(new ZdiSingleFeatureTypeGroup("Enkel", "", building), 33));

    // The constructor takes the spatial registry first, but the tree shows attributes, then
    // features, then spatials. That order decides where a shared type is met first.
    ZdiComposedTypeRegistry registry("SOSI", 4, 5, "std", "4.5", spatials, attributes, features);
    registry.setPersistentID(1);
    QTreeWidget tree;
    Show(&registry, tree, nullptr);
    // The start of the tree is compared line by line, down to the end of the first attribute. In
    // the version line, "4.5" at the front comes from the numbers 4 and 5, the one at the end from
    // the version string.
    Lines expected = {
        "TypeRegistry",
        "  Version 4.5, SOSI, 4.5 <1  " + zeroTypeRegistryTest + ">",
        "    AttributeTypeRegistry <2  " + zeroTypeRegistryTest + ">",
        "      Attributes",
        "        HOYDE <10>",
        "          ZOZOName: HOYDE",
        "          RealAttributeType",
        "          Description: Hoyde",
        "          Mandatory: Yes",
        "          MultiplicityMin: 1",
        "          MultiplicityMax: 1",
        "          NumDecimals: 2",
        "          DefaultAttributeType PersistentId: NULL",
        "          ReadOnly: No",
    };
    const Lines got = dump(tree);
    // Must stop the test when the tree is too short, since the range below would otherwise run
    // past the end of got.
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(expected.size())), expected);
    // Matches whole lines including the indent, so it checks the level of an item but not its
    // place among the others.
    auto has = [&](const std::string& line) { return std::find(got.begin(), got.end(), line) != got.end(); };
    EXPECT_TRUE(has("          NumDecimals: 2"));
    EXPECT_TRUE(has("          DefaultAttributeType PersistentId: 10"));
    EXPECT_TRUE(has("        MEDIUM <11>"));
    EXPECT_TRUE(has("          ReadOnly: Yes"));
    EXPECT_TRUE(has("          CodeListAttributeType"));
    EXPECT_TRUE(has("          T <12>"));
    EXPECT_TRUE(has("            CodeType"));
    EXPECT_TRUE(has("          No list subType !"));
    EXPECT_TRUE(has("      DefaultAttributes"));
    EXPECT_TRUE(has("    FeatureTypeRegistry <4  " + zeroTypeRegistryTest + ">"));
    EXPECT_TRUE(has("        Bygning <30>"));
    EXPECT_TRUE(has("          Attributes(1)"));
    EXPECT_TRUE(has("          Spatials(1)"));
    EXPECT_TRUE(has("          Roles(1)"));
    EXPECT_TRUE(has("              TargetType: Bygning<30>"));
    EXPECT_TRUE(has("      FeatureGroups"));
    EXPECT_TRUE(has("        Bygg <31> (1) (c)"));
    EXPECT_TRUE(has("          Enkel <33> (s)"));
    // Each type in full where it is met first, by name and id after: the height under
    // the building and the curve in the spatial registry.
    const auto under = [&](const std::string& line) {
        // Gives the line after the first match, or an empty string if the line is missing or last;
        // that equals none of the expected lines.
        const auto at = std::find(got.begin(), got.end(), line);
        return at == got.end() || at + 1 == got.end() ? std::string() : *(at + 1);
    };
    EXPECT_EQ(under("          Attributes(1)"), "            HOYDE <10>");
    // The next line is already the following heading, so the height has no details here. With 12
    // blanks it is not mistaken for the full entry in the attribute registry, which has 8.
    EXPECT_EQ(under("            HOYDE <10>"), "          Spatials(1)");
    EXPECT_EQ(under("            Senterlinje <20>"), "              CurveSegmentType");
    EXPECT_TRUE(has("              Description: Linja"));
    EXPECT_EQ(under("          Enkel <33> (s)"), "            Bygning <30>");
    EXPECT_TRUE(has("    SpatialTypeRegistry <3  " + zeroTypeRegistryTest + ">"));
    // The spatial registry comes last, after the building has shown the curve in full, so the tree
    // ends with the bare name.
    EXPECT_EQ(got.back(), "      Senterlinje <20>");
}

TEST(TypeRegistryTree, PartsOnlyWhenPresentAndAParentMeansNoRootItem)
{
    // Without a root group the "FeatureGroups" heading is still written, with nothing below it.
    auto* features = new ZdiFeatureTypeRegistry("F", 1, 0, nullptr);
    features->setPersistentID(4);
    features->addFeatureType(withId(new ZdiFeatureType("Tom", "", false, 0), 5));
    // The two null registries leave no heading behind, unlike the null root group.
    ZdiComposedTypeRegistry registry("R", 1, 2, "", "v", nullptr, nullptr, features);
    registry.setPersistentID(1);
    QTreeWidget tree;
    // The tree owns this item. Because a parent is given, the version line goes directly under "P"
    // and no "TypeRegistry" item is made.
    QTreeWidgetItem* parent = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("P")});
    Show(&registry, tree, parent);
    const Lines expected = {
        "P",
        "  Version 1.2, R, v <1  " + zeroTypeRegistryTest + ">",
        "    FeatureTypeRegistry <4  " + zeroTypeRegistryTest + ">",
        "      Features",
        "        Tom <5>",
        "      FeatureGroups",
    };
    EXPECT_EQ(dump(tree), expected);
}

TEST(TypeRegistryTree, ASingleRootGroupWarnsAndLeavesGroupsEmpty)
{
    std::vector<std::u16string> warnings;
    // The hook answers in place of a message box, which nobody would close during a test. It holds
    // a reference to warnings, so it must be taken out before that vector goes out of scope.
    auto previous = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        warnings.emplace_back(r.text);
        return plat::NotifyAnswer::Ok;
    });
    auto* features = new ZdiFeatureTypeRegistry("F", 1, 0, new ZdiSingleFeatureTypeGroup("Rot", "", nullptr));
    ZdiComposedTypeRegistry registry("R", 1, 2, "", "v", nullptr, nullptr, features);
    QTreeWidget tree;
    Show(&registry, tree, nullptr);
    plat::setNotifyHook(previous);
    EXPECT_EQ(warnings, std::vector<std::u16string>{u"Warning: Rootgroup is a SingleGroup!"});
    const Lines got = dump(tree);
    // The heading is the last line: the single group is reported but not listed.
    EXPECT_EQ(got.back(), "      FeatureGroups");
}

TEST(TypeRegistryTree, AStructThatHoldsItselfIsExpandedOnce)
{
    // The attribute types of the registry, outermost first, and the "Attributes"
    // branch they give: a type already being expanded, or already shown, is shown by
    // name and id.
    struct Case {
        const char* name;
        std::function<void(ZdiAttributeTypeRegistry&)> fill;
        Lines attributes;
    };
    // A struct's lines differ from those of other attribute types: no ZOZOName, Description or
    // ReadOnly. Its members follow at the same indent as these lines.
    const Lines structS = {"        S (struct) <4>", "          MultiplicityMin: 0", "          MultiplicityMax: 1",
                           "          DefaultAttributeType PersistentId: NULL"};
    // Takes the indent as an argument because the list is expanded inside the struct, one level
    // deeper than a type directly in the registry.
    auto listL = [](const std::string& indent) {
        return Lines{indent + "L <6>",
                     indent + "  ZOZOName: L",
                     indent + "  ListAttributeType",
                     indent + "  Description: ",
                     indent + "  Mandatory: No",
                     indent + "  MultiplicityMin: 0",
                     indent + "  MultiplicityMax: 3",
                     indent + "  DefaultAttributeType PersistentId: NULL",
                     indent + "  ReadOnly: No"};
    };
    auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Types that no registry owns, only a struct holds: freed after the registries.
    std::vector<std::unique_ptr<ZdiAttributeType>> unowned;
    const Case cases[] = {
        {"directly",
         [](ZdiAttributeTypeRegistry& r) {
             auto* s = withId(new ZdiStructAttributeType("S", "S", "", false, 0, 1), 4);
             // The shortest loop: S is its own member, so the inner S must be cut to a name while
             // the outer one is still being expanded.
             s->addAttributeType(s);
             r.addAttributeType(s);
         },
         join({structS, {"          S (struct) <4>"}})},
        {"through a list",
         [](ZdiAttributeTypeRegistry& r) {
             auto* s = withId(new ZdiStructAttributeType("S", "S", "", false, 0, 1), 4);
             auto* l = withId(new ZdiListAttributeType("L", "L", "", false, 0, 3, s), 6);
             s->addAttributeType(l);
             r.addAttributeType(s);
             // The list is also put in the registry, which therefore owns it; it needs no place in
             // unowned.
             r.addAttributeType(l);
         },
         // The list, shown in full inside the struct, is named alone in the registry.
         join({structS, listL("          "), {"            S (struct) <4>"}, {"        L <6>"}})},
        {"through another struct",
         [&unowned](ZdiAttributeTypeRegistry& r) {
             auto* s = withId(new ZdiStructAttributeType("S", "S", "", false, 0, 1), 4);
             auto* t = withId(new ZdiStructAttributeType("T", "T", "", false, 0, 1), 5);
             // T is held by the struct S alone, so the test has to free it. Its lines sit one
             // level deeper than those of S, and the S inside T is a bare name again.
             unowned.emplace_back(t);
             s->addAttributeType(t);
             t->addAttributeType(s);
             r.addAttributeType(s);
         },
         join({structS,
               {"          T (struct) <5>", "            MultiplicityMin: 0", "            MultiplicityMax: 1",
                "            DefaultAttributeType PersistentId: NULL", "            S (struct) <4>"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
        c.fill(*attributes);
        // A feature type holds the loop too, as a registry from the object stream does.
        auto* features = new ZdiFeatureTypeRegistry("F", 1, 0, nullptr);
        auto* feature = withId(new ZdiFeatureType("Hus", "", false, 0), 9);
        // Index 0 is S in all three cases, because each fill adds it to the registry first.
        feature->addAttributeType(attributes->getAttributeType(0));
        features->addFeatureType(feature);
        ZdiComposedTypeRegistry registry("R", 1, 0, "", "v", nullptr, attributes, features);
        QTreeWidget tree;
        Show(&registry, tree, nullptr);
        const Lines got = dump(tree);
        const auto from = std::find(got.begin(), got.end(), "      Attributes");
        const auto to = std::find(got.begin(), got.end(), "      DefaultAttributes");
        ASSERT_NE(from, got.end());
        // Takes the lines strictly between the two headings: from + 1 skips "Attributes", and the
        // end of the range leaves out "DefaultAttributes".
        EXPECT_EQ(Lines(from + 1, to), c.attributes);
        // The feature type holds S, shown in full above: its name and id alone.
        const auto hus = std::find(got.begin(), got.end(), "        Hus <9>");
        const auto groups = std::find(got.begin(), got.end(), "      FeatureGroups");
        ASSERT_LT(hus + 2, groups);
        // The offset of 2 skips the line of Hus itself and its "Attributes(1)" heading. What
        // remains up to the groups must be the one bare name.
        EXPECT_EQ(Lines(hus + 2, groups), Lines{"            S (struct) <4>"});
    }
}

namespace {

// What a tree holds, walked without recursion: its items, its depth, and per text how
// often an item of that text has children (a type shown in full).
struct TreeFigures {
    std::size_t items = 0;
    int depth = 0;
    // Keyed by the item's text, which carries name and id, so two expansions of the same type add
    // up under one key.
    std::map<std::string, int> expanded;
    // Filled from the items at depth 1, in tree order. With a root item at depth 0, that is the
    // version line, and its children are the registries and, if present, the note that the tree
    // was cut.
    std::vector<std::string> topChildrenOfVersion;
};

// The iterator goes through the items in the order they are displayed, parents before children.
TreeFigures figures(QTreeWidget& tree)
{
    TreeFigures f;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
        ++f.items;
        int depth = 0;
        // Counts the steps up to the top-level item, which itself has depth 0. The work per item
        // grows with its depth, which the limit on nesting keeps small.
        for (QTreeWidgetItem* up = *it; up->parent() != nullptr; up = up->parent())
            ++depth;
        f.depth = std::max(f.depth, depth);
        // Types only (their items end in the id), and one cut at the depth limit, with the
        // note as its one child, is not shown in full.
        if ((*it)->childCount() > 0 && (*it)->text(0).endsWith(QLatin1Char('>')) &&
            (*it)->child(0)->text(0) != QStringLiteral("Nested deeper than 16 levels: not expanded here"))
            ++f.expanded[(*it)->text(0).toStdString()];
        if (depth == 1)
            for (int i = 0; i < (*it)->childCount(); ++i)
                f.topChildrenOfVersion.push_back((*it)->child(i)->text(0).toStdString());
    }
    return f;
}

} // namespace

TEST(TypeRegistryTree, DeepAndWideRegistriesStayWithinTheirLimits)
{
    // Both texts must equal the viewer's notes letter for letter, since the checks below find the
    // notes by comparing whole strings.
    const std::string cut = "More than 100000 items: the rest is not shown";
    const std::string deeper = "Nested deeper than 16 levels: not expanded here";
    struct Case {
        const char* name;
        std::function<ZdiComposedTypeRegistry*()> make;
        bool full;      // the limit of items is reached
        bool tooDeep;   // the chain runs past the depth limit
    };
    // The order decides how a chain is shown. Outermost first, each struct opens the next until
    // the depth limit stops it. Innermost first, the member of each struct has already been shown
    // and is only named, so nothing nests deeply and tooDeep is false. The cases hold functions
    // rather than registries, so each registry is built in its own turn and freed before the next.
    const Case cases[] = {
        {"a chain of 100 000 structs, outermost first", [] { return zs_test::structChainRegistry(100000, true); }, true, true},
        {"a chain of 100 000 structs, innermost first", [] { return zs_test::structChainRegistry(100000, false); }, true, false},
        // Each feature type names the struct, shown in full once: 30 000 items, where a
        // tree of every type in full everywhere would take a million.
        {"10 000 feature types over one struct of 10 members", [] { return zs_test::wideRegistry(10, 10000); }, false, false},
        {"a struct of 10 000 members", [] { return zs_test::wideRegistry(10000, 10); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the registry is made, so that held covers the registry alone and the later
        // difference covers the tree alone.
        const long start = zs_test::heapInUseKb();
        std::unique_ptr<ZdiComposedTypeRegistry> registry(c.make());
        const long held = zs_test::heapInUseKb() - start;
        {
            QTreeWidget tree;
            const long before = zs_test::heapInUseKb();
            Show(registry.get(), tree, nullptr);
            const long shown = zs_test::heapInUseKb() - before;
            const TreeFigures f = figures(tree);
            EXPECT_LE(f.items, std::size_t{100000} + 2);
            // Types nest 16 levels at most, each one or two items deep.
            EXPECT_LE(f.depth, 2 * 16 + 8);
            // An assertion rather than an expectation: it stops at the first repeated type instead
            // of reporting perhaps thousands of them.
            for (const auto& [text, times] : f.expanded)
                ASSERT_EQ(times, 1) << text << " shown in full more than once";
            const auto& last = f.topChildrenOfVersion;
            // Checks both directions: the note must end the list when the limit is reached and
            // must be absent when it is not. The test for empty comes first because back() needs
            // an element.
            EXPECT_EQ(!last.empty() && last.back() == cut, c.full);
            std::size_t notes = 0;
            for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
                notes += (*it)->text(0).toStdString() == deeper ? 1 : 0;
            EXPECT_EQ(notes > 0, c.tooDeep);
            if (!c.full) {
                // Each of the 10 000 feature types gives three items: its name, the
                // "Attributes(1)" heading and the struct's name. That makes 30 000, and the
                // headings and the one full struct bring the total above it.
                EXPECT_GT(f.items, std::size_t{30000});
                EXPECT_EQ(f.expanded.count("W (struct) <5>"), 1u);
            }
            // An item costs some 400 bytes: the limit of items bounds the tree at some 40 MB
            // whatever the registry holds (twice what a registry of 100 000 structs takes).
            if (!zs_test::memoryIsSanitized) {
                // In kB: 100 000 items of 400 bytes are about 39 000 kB, against a bound of 51
                // 200, which leaves room for the tree's other memory.
                EXPECT_LT(shown, 50 * 1024) << "registry " << held << " kB, tree " << shown << " kB";
            }
            // Goes into the test report for passing cases too, so growth in memory can be followed
            // before the bound is broken.
            RecordProperty(std::string(c.name) + " kB", std::to_string(held) + " registry, " + std::to_string(shown) +
                                                            " tree, " + std::to_string(f.items) + " items");
        }
    }
}

TEST(TypeRegistryTree, ADeepStructAloneIsCutAtTheDepthLimit)
{
    // The renderer of one type, as the edit actions use it: the chain goes 16 levels
    // deep and says so where it stops.
    std::unique_ptr<ZdiComposedTypeRegistry> registry(zs_test::structChainRegistry(200000, true));
    // Index 0 is the outermost struct because the chain was built outermost first. The pointer is
    // borrowed from the registry, which must stay alive while the tree is built.
    auto* outermost =
        static_cast<ZdiStructAttributeType*>(registry->getAttributeTypeRegistry()->getAttributeType(0));
    ZdiActionSequence sequence;
    auto* create = new ZdiCreateType(false, nullptr);
    create->addType(outermost);
    sequence.addAction(create);
    QTreeWidget tree;
    Show(&sequence, tree, nullptr);
    const TreeFigures f = figures(tree);
    std::size_t notes = 0;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
        notes += (*it)->text(0) == QStringLiteral("Nested deeper than 16 levels: not expanded here") ? 1 : 0;
    // Each struct leads to one further struct, so there is a single place where the expansion can
    // stop.
    EXPECT_EQ(notes, 1u);
    // The bound is 20, lower than for a whole registry: here a struct's members hang directly
    // under it, one item per level.
    EXPECT_LE(f.depth, 16 + 4);
    // With a name and three detail lines per struct, 16 levels come to some 64 items, however long
    // the chain is. A count near the 200 000 structs would mean that the depth limit was not
    // applied.
    EXPECT_LT(f.items, std::size_t{1000});
}

