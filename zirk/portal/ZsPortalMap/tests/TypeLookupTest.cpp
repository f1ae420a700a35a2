#include <gtest/gtest.h>

#include <memory>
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
