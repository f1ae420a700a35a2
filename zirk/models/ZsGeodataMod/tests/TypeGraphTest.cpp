// Struct types that hold each other, and deep chains: comparison and clones end, and the
// walk over the graph of attribute types meets every type once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TypeGraphs.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiTypeRegistry.h"

namespace {

using zs_test::TypeGraph;
using zs_test::TypeGraphCase;

// A registry that owns the types of a case.
std::unique_ptr<ZdiAttributeTypeRegistry> registryOf(TypeGraph& graph)
{
    // Releasing empties graph.types but leaves graph.entry pointing at the same object, now held
    // by the registry. Whatever walks graph.types, such as pairing identities, has to run before
    // this call. Registration follows the order of creation, so two graphs from one build function
    // give registries whose types match index by index.
    auto registry = std::make_unique<ZdiAttributeTypeRegistry>("R", 1, 0);
    for (ZdiAttributeType* type : graph.release())
        registry->addAttributeType(type);
    return registry;
}

// The check hands back its complaint as text because it runs in a child process: the parent sees
// only the exit code and stderr, so an EXPECT that failed inside would not reach it.
TEST(GeodataTypeGraphs, ComparisonEndsOnRingsAndDeepChains)
{
    for (const TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        SCOPED_TRACE(graphCase.name);
        zs_test::expectInChild([&graphCase]() -> std::string {
            // Two graphs built apart, type by type of one identity.
            TypeGraph one, other;
            graphCase.build(one);
            graphCase.build(other);
            // Two types with the same contents still differ while each has an identity of its own,
            // so each pair must share one before equal can hold. Pairing by index works because
            // both graphs came from the same build function.
            for (std::size_t i = 0; i < one.types.size(); ++i)
                copy_persistentid_and_uuid(*one.types[i], *other.types[i]);
            const auto& a = static_cast<const ZdiStructAttributeType&>(*one.entry);
            const auto& b = static_cast<const ZdiStructAttributeType&>(*other.entry);
            if (!a.equal(b) || !b.equal(a) || !a.equalConcrete(b))
                return "equal graphs differ";
            // Only the entry is renamed, which shows that equal looks at the struct's own name and
            // does not answer true merely because the walk ended.
            other.entry->setName("annen");
            if (a.equal(b))
                return "a renamed struct is equal";
            // The name has to be put back, since the registries compared next hold these same type
            // objects and would differ by it.
            other.entry->setName(one.entry->getName());
            const auto oneRegistry = registryOf(one);
            const auto otherRegistry = registryOf(other);
            // A registry has an identity apart from those of its types, so pairing the types above
            // is not enough.
            copy_persistentid_and_uuid(*oneRegistry, *otherRegistry);
            if (!oneRegistry->equal(*otherRegistry))
                return "registries of equal graphs differ";
            return {};
        });
    }
}

TEST(GeodataTypeGraphs, AStructsMembersAreComparedAtTheirOwnLevelOnly)
{
    // Members match by the attribute-type level: what the members hold is not looked at.
    TypeGraph one, other;
    // Adds inner, then the integer, then outer, so types[0] is inner and types[2] is the entry.
    const auto build = [](TypeGraph& g, const std::string& innerName) {
        ZdiStructAttributeType* inner = g.addStruct("inner");
        inner->addAttributeType(g.add<ZdiIntegerAttributeType>(innerName));
        g.entry = g.addStruct("outer");
        static_cast<ZdiStructAttributeType*>(g.entry)->addAttributeType(inner);
    };
    build(one, "n");
    build(other, "annet");
    // With the identities shared, the name of the integer two levels below the entry, "n" against
    // "annet", is the only difference left between the graphs.
    for (std::size_t i = 0; i < one.types.size(); ++i)
        copy_persistentid_and_uuid(*one.types[i], *other.types[i]);
    const auto& a = static_cast<const ZdiStructAttributeType&>(*one.entry);
    const auto& b = static_cast<const ZdiStructAttributeType&>(*other.entry);
    EXPECT_TRUE(a.equal(b));
    // types[0] is inner, a direct member of outer, so its name counts in the comparison where the
    // integer's name did not.
    other.types[0]->setName("endret");
    EXPECT_FALSE(a.equal(b));
}

// A clone is shallow: it is a new object that points at the very members of its source. This is
// also why cloning ends on a ring, as no member is cloned in turn.
TEST(GeodataTypeGraphs, ClonesLinkTheSourcesMembers)
{
    for (const TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        SCOPED_TRACE(graphCase.name);
        zs_test::expectInChild([&graphCase]() -> std::string {
            TypeGraph graph;
            graphCase.build(graph);
            const auto* entry = static_cast<const ZdiStructAttributeType*>(graph.entry);
            std::unique_ptr<ZdiStructAttributeType> clone(entry->clone());
            // The vectors hold pointers, so this compares addresses; members that were equal
            // copies would fail here.
            if (clone->attribute_types() != entry->attribute_types())
                return "the struct's clone holds other members";
            const std::unique_ptr<ZdiAttributeTypeRegistry> registry = registryOf(graph);
            std::unique_ptr<ZdiAttributeTypeRegistry> copy(registry->clone());
            if (copy->numAttributeTypes() != registry->numAttributeTypes())
                return "the registry's clone holds another number of types";
            // Source and clone are matched by index, so the registry's clone must keep the order
            // of its types as well as their number.
            for (int i = 0; i < registry->numAttributeTypes(); ++i) {
                const auto index = static_cast<std::uint32_t>(i);
                const ZdiAttributeType* type = registry->getAttributeType(index);
                const ZdiAttributeType* cloned = copy->getAttributeType(index);
                // The parts of a cloned type are the source registry's types, not their clones in
                // the copy. For the struct S that holds itself and I, the clone of S holds the
                // source S and I. A primitive type has no parts, so for it only the address is
                // checked.
                if (cloned == type || zs_test::partsOf(cloned) != zs_test::partsOf(type))
                    return "the clone of " + type->getName() + " is not a clone linking the same types";
            }
            return {};
        });
    }
}

TEST(GeodataTypeGraphs, TheWalkMeetsEveryTypeOnceHeldTypesFirst)
{
    for (const TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        SCOPED_TRACE(graphCase.name);
        zs_test::expectInChild([&graphCase]() -> std::string {
            TypeGraph graph;
            graphCase.build(graph);
            const std::vector<ZdiAttributeType*> below = attributeTypesBelow(graph.entry);
            if (static_cast<int>(below.size()) != graphCase.distinctTypes)
                return std::to_string(below.size()) + " types met";
            if (below.back() != graph.entry)
                return "the first type is not met last";
            // On a ring each type is below itself, so no order could put every held type first,
            // and only the count and the last place are checked.
            if (!graphCase.ring) {
                // Without a ring every type comes after the types it holds.
                std::map<const ZdiAttributeType*, std::size_t> at;
                for (std::size_t i = 0; i < below.size(); ++i)
                    at[below[i]] = i;
                // For the struct S that holds P twice, where P holds V, the one valid order is V,
                // P, S at positions 0, 1 and 2; the second link to P adds nothing. A part that the
                // walk missed makes at.at throw, which fails the child as well.
                for (std::size_t i = 0; i < below.size(); ++i)
                    for (const ZdiAttributeType* part : zs_test::partsOf(below[i]))
                        if (at.at(part) >= i)
                            return below[i]->getName() + " comes before " + part->getName();
            }
            return {};
        });
    }
    EXPECT_TRUE(attributeTypesBelow(nullptr).empty());
}

// Follows the three steps of a copy by logging each call: make on the way down, link for each
// member, finish on the way up. Here kept holds dropped and leaf, and dropped holds below.
TEST(GeodataTypeGraphs, ACopyLeavesOutWhatItDoesNotMakeAndWhatIsBelowIt)
{
    TypeGraph graph;
    ZdiStructAttributeType* kept = graph.addStruct("kept");
    ZdiStructAttributeType* dropped = graph.addStruct("dropped");
    dropped->addAttributeType(graph.add<ZdiIntegerAttributeType>("below"));
    kept->addAttributeType(dropped);
    kept->addAttributeType(graph.add<ZdiStringAttributeType>("leaf"));

    std::vector<std::string> made, links, finished;
    ZdiAttributeTypeCopySteps steps;
    std::vector<std::unique_ptr<ZdiAttributeType>> copies;
    // The name is logged before the null is returned, so made lists the types that were offered,
    // not only those copied.
    steps.make = [&](const ZdiAttributeType& source) -> ZdiAttributeType* {
        made.push_back(source.getName());
        if (source.getName() == "dropped")
            return nullptr;
        // The copies belong to this vector, because the copying function returns a plain pointer
        // and leaves ownership to whoever made the types.
        copies.emplace_back(static_cast<ZdiAttributeType*>(source.clone()));
        return copies.back().get();
    };
    // Called for a member left out too, with a null part and the member's index in the source.
    // That is why leaf is linked at index 1, not 0.
    steps.link = [&](ZdiAttributeType& holder, std::uint32_t index, ZdiAttributeType* part) {
        links.push_back(holder.getName() + std::to_string(index) + (part ? part->getName() : "-"));
    };
    steps.finish = [&](const ZdiAttributeType& source, ZdiAttributeType& copy) {
        finished.push_back(source.getName());
        return &copy;
    };
    // A null source gives null without a call to make, as the exact contents of made confirm
    // further down.
    EXPECT_EQ(copyAttributeTypeGraph(nullptr, steps), nullptr);
    const ZdiAttributeType* copy = copyAttributeTypeGraph(kept, steps);
    // Only kept and leaf were made. This must be an ASSERT, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copy, copies.front().get());
    // "below" is missing because a null from make ends the walk there, and finish is not called
    // for dropped either. Holders are made before their members but finished after them, hence
    // kept first here and last in finished.
    EXPECT_EQ(made, (std::vector<std::string>{"kept", "dropped", "leaf"}));
    EXPECT_EQ(links, (std::vector<std::string>{"kept0-", "kept1leaf"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"leaf", "kept"}));
}

TEST(GeodataTypeGraphs, KnownTypesAndStandInsAreLinkedAsTheyAre)
{
    TypeGraph graph;
    ZdiStructAttributeType* known = graph.addStruct("known");
    known->addAttributeType(graph.add<ZdiIntegerAttributeType>("below known"));
    ZdiStructAttributeType* replaced = graph.addStruct("replaced");
    replaced->addAttributeType(graph.add<ZdiStringAttributeType>("below replaced"));
    ZdiStructAttributeType* outer = graph.addStruct("outer");
    outer->addAttributeType(known);
    outer->addAttributeType(replaced);
    outer->addAttributeType(replaced);

    // Types made before, which the copy takes as they are.
    ZdiStructAttributeType knownBefore;
    ZdiStructAttributeType replacedBefore;
    ZdiStructAttributeType outerBefore;
    std::vector<std::unique_ptr<ZdiAttributeType>> copies;
    std::vector<std::string> made;
    ZdiAttributeTypeCopySteps steps;
    // Asked before make, so a type found here is neither cloned nor walked into.
    steps.known = [&](const ZdiAttributeType& source) -> ZdiAttributeType* {
        return &source == known ? &knownBefore : nullptr;
    };
    steps.make = [&](const ZdiAttributeType& source) -> ZdiAttributeType* {
        made.push_back(source.getName());
        copies.emplace_back(static_cast<ZdiAttributeType*>(source.clone()));
        // A clone starts out linked to its source's members. They are cleared so that the copy
        // ends up with just the members the walk links, as no link step is set here.
        if (auto* copy = dynamic_cast<ZdiStructAttributeType*>(copies.back().get()))
            copy->clearAttributeTypes();
        return copies.back().get();
    };
    // What finish returns takes the place of the copy, both in the holder's members and as the
    // result for the entry.
    steps.finish = [&](const ZdiAttributeType& source, ZdiAttributeType& copy) -> ZdiAttributeType* {
        if (&source == replaced)
            return &replacedBefore;
        return &source == outer ? &outerBefore : &copy;
    };
    // outer holds replaced twice; with copyOnce the second meeting reuses the first result, so
    // make sees replaced once.
    steps.copyOnce = true;
    EXPECT_EQ(copyAttributeTypeGraph(outer, steps), &outerBefore);
    // Nothing below a known type is walked, and a stand-in is met again as itself.
    EXPECT_EQ(made, (std::vector<std::string>{"outer", "replaced", "below replaced"}));
    // outer was made first, so its copy is at the front, although the call returned outerBefore in
    // its place.
    const auto* outerCopy = static_cast<const ZdiStructAttributeType*>(copies.front().get());
    EXPECT_EQ(outerCopy->attribute_types(),
              (std::vector<ZdiAttributeType*>{&knownBefore, &replacedBefore, &replacedBefore}));
    EXPECT_EQ(replacedBefore.numAttributeTypes(), 0);
    // A known entry is the copy.
    EXPECT_EQ(copyAttributeTypeGraph(known, steps), &knownBefore);
    // Still three names from the first call: a known entry returns at once and make is not run.
    EXPECT_EQ(made.size(), 3u);
}

} // namespace
