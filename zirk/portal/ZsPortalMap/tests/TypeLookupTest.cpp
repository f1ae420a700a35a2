#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZmpPortalMap.h"
#include "ZmpTypeLookup.h"

namespace {

std::vector<std::string> names(const std::vector<ZdiType*>& types)
{
    std::vector<std::string> out;
    for (const ZdiType* type : types)
        out.push_back(type->getName());
    return out;
}

} // namespace

TEST(ArchiveTypeRegistryTest, HoldsTheFixedTypesInTableOrder)
{
    std::unique_ptr<ZdiComposedTypeRegistry> registry(ZmpPortalMap::buildArchiveTypeRegistry());
    const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();
    const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    ASSERT_EQ(features->numFeatureTypes(), 6);
    ASSERT_EQ(attributes->numAttributeTypes(), 10);
    ASSERT_EQ(registry->getSpatialPropertyTypeRegistry()->numSpatialPropertyTypes(), 1);

    const std::vector<std::pair<std::int64_t, std::string>> featureTypes = {
        {10014, "ACCESSCODE"}, {10016, "PRIVATEARCHIVE"}, {10012, "SINGLEAREAOFINTEREST"},
        {10017, "PORTAL"}, {10019, "TYPECATALOG"}, {10018, "OPTIONALCLIENTREFERENCESYSTEM"}};
    for (std::size_t i = 0; i < featureTypes.size(); ++i) {
        const ZdiFeatureType* type = features->getFeatureType(static_cast<std::uint32_t>(i));
        EXPECT_EQ(type->getPersistentID(), featureTypes[i].first);
        EXPECT_EQ(type->getName(), featureTypes[i].second);
    }
    const ZdiFeatureType* privateArchive = features->getFeatureType(1);
    const std::vector<std::string> expected = {"NAME",          "DESCRIPTION", "BOUNDARYDEFINED",
                                               "TYPECATALOGDEFINED", "MADEAVAILABLE",
                                               "RESOLUTION",    "COORDINATESYSTEM"};
    ASSERT_EQ(privateArchive->numAttributeTypes(), 7);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ZdiAttributeType* used = privateArchive->getAttributeType(static_cast<std::uint32_t>(i));
        EXPECT_EQ(used->getName(), expected[i]);
        // The feature types share the registry's attribute type objects.
        EXPECT_EQ(used, ZmpTypeLookup().findAttributeTypeByName(expected[i], attributes));
    }
    const ZdiFeatureType* area = features->getFeatureType(2);
    ASSERT_EQ(area->numSpatialTypes(), 1);
    EXPECT_EQ(area->getSpatialType(0)->getPersistentID(), 13001);
    EXPECT_EQ(area->getSpatialType(0)->type_str(), "GeometrySurfaceType");
}

TEST(TypeLookupTest, LooksUpByIdAndExactName)
{
    std::unique_ptr<ZdiComposedTypeRegistry> registry(ZmpPortalMap::buildArchiveTypeRegistry());
    ZmpTypeLookup lookup;
    const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    EXPECT_EQ(lookup.findAttributeTypeByName("name", attributes), nullptr);
    ASSERT_NE(lookup.findAttributeTypeByName("NAME", attributes), nullptr);
    EXPECT_EQ(lookup.findAttributeTypeById(12017, attributes)->getName(), "RESOLUTION");
    EXPECT_EQ(lookup.findAttributeTypeById(12002, attributes), nullptr);
    EXPECT_EQ(lookup.findFeatureTypeById(10017, registry->getFeatureTypeRegistry())->getName(),
              "PORTAL");
    EXPECT_EQ(lookup.findFeatureTypeByName("PORTAL", registry->getFeatureTypeRegistry())
                  ->getPersistentID(),
              10017);
    EXPECT_EQ(lookup.findSpatialTypeByName("FLATE", registry->getFeatureTypeRegistry())
                  ->getPersistentID(),
              13001);
    const ZdiSpatialPropertyTypeRegistry* spatials = registry->getSpatialPropertyTypeRegistry();
    EXPECT_NE(lookup.findSpatialPropertyTypeById(13001, spatials), nullptr);
    EXPECT_EQ(lookup.findSpatialPropertyTypeById(-1, spatials), nullptr);
    EXPECT_EQ(lookup.findSpatialPropertyTypeById(13001, nullptr), nullptr);
    EXPECT_EQ(lookup.findAttributeTypeOfType("EXTENT", nullptr), nullptr);
    EXPECT_EQ(lookup.findAttributeTypeOfType("EXTENT", registry->getFeatureTypeRegistry()->getFeatureType(2))
                  ->getPersistentID(),
              12008);
}

TEST(TypeLookupTest, ListsAndCollectsPrimitiveAndStructTypes)
{
    std::unique_ptr<ZdiComposedTypeRegistry> registry(ZmpPortalMap::buildArchiveTypeRegistry());
    ZmpTypeLookup lookup;
    const ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    const ZdiFeatureTypeRegistry* features = registry->getFeatureTypeRegistry();

    // NAME is used by four feature types, appended in registry order.
    std::vector<ZdiType*> users;
    lookup.collectTypesUsing(registry.get(), lookup.findAttributeTypeByName("NAME", attributes), users);
    EXPECT_EQ(names(users), (std::vector<std::string>{"PRIVATEARCHIVE", "SINGLEAREAOFINTEREST",
                                                       "PORTAL", "TYPECATALOG"}));

    std::vector<ZdiAttributeType*> primitives{nullptr};
    // The extent list is no primitive type.
    EXPECT_EQ(lookup.listPrimitiveAttributeTypes(features->getFeatureType(2), primitives), 1);
    EXPECT_EQ(primitives.at(0)->getName(), "NAME");
    ZdiFeatureType bare;
    bare.addAttributeType(lookup.findAttributeTypeByName("EXTENT", attributes));
    EXPECT_EQ(lookup.listPrimitiveAttributeTypes(&bare, primitives), 0);
    EXPECT_TRUE(primitives.empty());
    EXPECT_EQ(lookup.countPrimitiveAttributeTypes(features->getFeatureType(1)), 7);

    // A struct type nested in a struct type used by a feature type.
    auto* code = new ZdiIntegerAttributeType();
    code->setPersistentID(500);
    auto* inner = new ZdiStructAttributeType();
    inner->setName("Inner");
    inner->setPersistentID(501);
    inner->addAttributeType(code);
    auto* outer = new ZdiStructAttributeType();
    outer->setName("Outer");
    outer->setPersistentID(502);
    outer->addAttributeType(inner);
    auto* registryAttributes = registry->getAttributeTypeRegistry();
    registryAttributes->addAttributeType(code);
    registryAttributes->addAttributeType(inner);
    registryAttributes->addAttributeType(outer);
    auto* holder = new ZdiFeatureType();
    holder->setName("HOLDER");
    holder->addAttributeType(outer);
    registry->getFeatureTypeRegistry()->addFeatureType(holder);

    users.clear();
    lookup.collectTypesUsing(registry.get(), code, users);
    EXPECT_EQ(names(users), std::vector<std::string>{"Inner"});
    std::vector<ZdiStructAttributeType*> structs;
    EXPECT_EQ(lookup.listStructAttributeTypes(holder, structs), 1);
    EXPECT_EQ(lookup.findStructAttributeTypeById(501, registryAttributes), inner);
    EXPECT_EQ(lookup.findStructAttributeTypeById(500, registryAttributes), nullptr);
    EXPECT_EQ(lookup.findMemberTypeById(500, inner), code);
    EXPECT_EQ(lookup.listPrimitiveMemberTypes(inner, primitives), 1);

    users.clear();
    ZdiStringAttributeType unused;
    unused.setPersistentID(0);
    lookup.collectTypesUsing(registry.get(), &unused, users);
    EXPECT_TRUE(users.empty());
}

namespace {

// A registry of struct types S0, S1, ... that hold a primitive type with the persistent
// ID 700 where asked and each other as the links say; feature type HOLDER holds the
// structs given as its attribute types.
struct StructGraph {
    std::unique_ptr<ZdiComposedTypeRegistry> registry = std::make_unique<ZdiComposedTypeRegistry>();
    ZdiIntegerAttributeType* code = new ZdiIntegerAttributeType();
    std::vector<ZdiStructAttributeType*> structs;

    StructGraph(int count, const std::vector<int>& holdingCode,
                const std::vector<std::pair<int, int>>& links, const std::vector<int>& held)
    {
        auto* attributes = new ZdiAttributeTypeRegistry();
        auto* features = new ZdiFeatureTypeRegistry();
        registry->setAttributeTypeRegistry(attributes);
        registry->setFeatureTypeRegistry(features);
        code->setPersistentID(700);
        attributes->addAttributeType(code);
        for (int i = 0; i < count; ++i) {
            auto* type = new ZdiStructAttributeType();
            type->setName("S" + std::to_string(i));
            type->setPersistentID(1000 + i);
            attributes->addAttributeType(type);
            structs.push_back(type);
        }
        for (int i : holdingCode)
            structs.at(static_cast<std::size_t>(i))->addAttributeType(code);
        for (auto [from, to] : links)
            structs.at(static_cast<std::size_t>(from))->addAttributeType(structs.at(static_cast<std::size_t>(to)));
        auto* holder = new ZdiFeatureType();
        holder->setName("HOLDER");
        for (int i : held)
            holder->addAttributeType(structs.at(static_cast<std::size_t>(i)));
        features->addFeatureType(holder);
    }
};

} // namespace

TEST(TypeLookupTest, StructsThatHoldEachOtherEndTheWalk)
{
    struct Case {
        const char* what;
        int count;
        std::vector<int> holdingCode;
        std::vector<std::pair<int, int>> links;
        std::vector<int> held;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"A holds B, B holds A", 2, {0, 1}, {{0, 1}, {1, 0}}, {0}, {"S0", "S1"}},
        {"the same pair entered from either end", 2, {0, 1}, {{0, 1}, {1, 0}}, {0, 1}, {"S0", "S1", "S1", "S0"}},
        {"a ring of four", 4, {2}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0}, {"S2"}},
        {"a ring of four entered in the middle", 4, {0}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {2}, {"S0"}},
        {"a struct that holds itself", 1, {0}, {{0, 0}}, {0}, {"S0"}},
        // Only the way down is guarded: a struct met twice side by side is no loop.
        {"one struct held twice", 2, {1}, {{0, 1}, {0, 1}}, {0}, {"S1", "S1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StructGraph graph(c.count, c.holdingCode, c.links, c.held);
        ZmpTypeLookup lookup;
        std::vector<ZdiType*> found;
        lookup.collectTypesUsing(graph.registry.get(), graph.code, found);
        EXPECT_EQ(names(found), c.found);
    }
}

TEST(TypeLookupTest, ADeepChainOfStructsIsWalkedToItsEnd)
{
    // S0 holds S1, which holds S2, ...; only the last holds the primitive type.
    constexpr int depth = 100000;
    std::vector<std::pair<int, int>> links;
    for (int i = 0; i + 1 < depth; ++i)
        links.emplace_back(i, i + 1);
    StructGraph graph(depth, {depth - 1, 0}, links, {0});
    ZmpTypeLookup lookup;
    std::vector<ZdiType*> found;
    lookup.collectTypesUsing(graph.registry.get(), graph.code, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"S0", "S" + std::to_string(depth - 1)}));
    found.clear();
    lookup.collectStructTypesContaining(graph.code, graph.structs.at(1), found);
    EXPECT_EQ(names(found), std::vector<std::string>{"S" + std::to_string(depth - 1)});
}
