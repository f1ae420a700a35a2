// Struct types that hold each other, and deep chains, through the registry clone and the
// copy along the group tree: each ends, keeps the rings and copies the rest as before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DRGdmTyperegistry.h"
#include "RegistryFixture.h"
#include "TypeGraphs.h"
#include "ZdiConflict.h"

namespace {

using zs_test::TypeGraph;
using zs_test::TypeGraphCase;

// How the case's types are held: as default or as ordinary attribute types.
struct Held {
    const char* name;
    bool asDefault;
};

constexpr Held ways[] = {{"as ordinary types", false}, {"as default types", true}};

const std::vector<ZdiAttributeType*>& typesOf(ZdiAttributeTypeRegistry* registry, bool asDefault)
{
    return asDefault ? registry->default_attribute_types() : registry->attribute_types();
}

// The struct and list types among types, with the struct of the given id.
struct Kinds {
    int structs = 0;
    int lists = 0;
    ZdiAttributeType* withId = nullptr;
};

Kinds kindsOf(const std::vector<ZdiAttributeType*>& types, std::int64_t id)
{
    Kinds kinds;
    for (ZdiAttributeType* type : types) {
        if (type->type_code() == ZdiListAttributeType::classCode)
            ++kinds.lists;
        if (type->type_code() != ZdiStructAttributeType::classCode)
            continue;
        ++kinds.structs;
        if (type->getPersistentID() == id && kinds.withId == nullptr)
            kinds.withId = type;
    }
    return kinds;
}

// The types of the case in the registry of r, as default or as ordinary types; the entry.
ZdiAttributeType* registered(const TypeGraphCase& graphCase, Registry& r, bool asDefault)
{
    TypeGraph graph;
    graphCase.build(graph);
    ZdiAttributeType* entry = graph.entry;
    for (ZdiAttributeType* type : graph.releaseEntryFirst()) {
        if (asDefault)
            r.attributes->addDefaultAttributeType(type);
        else
            r.attributes->addAttributeType(type);
    }
    return entry;
}

// Checks every case held each way, each in a child process of its own.
void expectForEveryWay(const std::function<std::string(const TypeGraphCase&, const Held&)>& check)
{
    for (const TypeGraphCase& graphCase : zs_test::typeGraphCases()) {
        for (const Held& held : ways) {
            SCOPED_TRACE(std::string(graphCase.name) + ", " + held.name);
            zs_test::expectInChild([&] { return check(graphCase, held); });
        }
    }
}

TEST(TypeRegCloneGraphs, RingsAreKeptAndEveryStructIsClonedOnce)
{
    expectForEveryWay([](const TypeGraphCase& graphCase, const Held& held) -> std::string {
        Registry r;
        const ZdiAttributeType* entry = registered(graphCase, r, held.asDefault);
        ServicesPtr services = makeServices();
        int status = 1;
        std::unique_ptr<ZdiComposedTypeRegistry> clone(services->cloneTypeRegistry(r.composed.get(), status));
        if (clone == nullptr || status != 0)
            return "no clone";
        const Kinds sources = kindsOf(typesOf(r.attributes, held.asDefault), entry->getPersistentID());
        const Kinds clones =
            kindsOf(typesOf(clone->getAttributeTypeRegistry(), held.asDefault), entry->getPersistentID());
        if (clones.structs != sources.structs || clones.lists != sources.lists)
            return std::to_string(clones.structs) + " structs and " + std::to_string(clones.lists) +
                   " lists cloned";
        // Clones keep their identities: a type met again anywhere is its one clone.
        return zs_test::shapeOf(entry, clones.withId, false, true);
    });
}

TEST(TypeRegCopyGraphs, RingsAreKeptDefaultsCopiedOnceAndOrdinaryTypesPerWayDown)
{
    expectForEveryWay([](const TypeGraphCase& graphCase, const Held& held) -> std::string {
        Registry r;
        ZdiAttributeType* entry = registered(graphCase, r, held.asDefault);
        ZdiFeatureType* house = nullptr;
        if (!held.asDefault)
            house = r.feature("Hus", 10, {entry});
        // The target's group names the feature type to be made in it.
        ZdiComposedTypeRegistry target;
        target.setFeatureTypeRegistry(new ZdiFeatureTypeRegistry());
        target.getFeatureTypeRegistry()->setFeatureTypeGroup(singleGroup("Hus", 2, house));
        zsTypeRegistryCopy::DRGdmTyperegistry worker;
        std::unique_ptr<ZdiConflictSet> conflicts(
            worker.cloneComposedTypeRegistry("CopyAllDefaultTypes=J", &target, r.composed.get()));
        ZdiAttributeTypeRegistry* attributes = target.getAttributeTypeRegistry();
        const std::vector<ZdiAttributeType*>& copies = typesOf(attributes, held.asDefault);
        if (held.asDefault) {
            if (static_cast<int>(copies.size()) != graphCase.distinctTypes)
                return std::to_string(copies.size()) + " defaults copied";
            return zs_test::shapeOf(entry, zs_test::sameKindAndName(copies, *entry), false, true);
        }
        if (static_cast<int>(copies.size()) != graphCase.copiesMade)
            return std::to_string(copies.size()) + " types copied";
        ZdiFeatureTypeRegistry* features = target.getFeatureTypeRegistry();
        if (features->numFeatureTypes() != 1 || features->getFeatureType(0)->numAttributeTypes() != 1)
            return "the feature type is not made with its type";
        return zs_test::shapeOf(entry, features->getFeatureType(0)->getAttributeType(0), false, false);
    });
}

} // namespace
