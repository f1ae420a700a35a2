// The look-up maps by object identity: the type objects of a registry, the attribute
// types of a feature type (nested ones included) and its spatial types.
#include "Fixture.h"
#include "ZsTypeRegValidationVisitor.h"

using namespace zsvtest;

namespace {

// The entry {nullptr, 5} serves as a marker: with a null argument each method must neither add to
// the map nor empty it, so the size stays 1.
TEST(TypeRegMap, NullArgumentsLeaveTheMapAlone)
{
    ZsTypeRegValidationVisitor visitor;
    ZsTypeRegValidationVisitor::Map map{{nullptr, 5}};
    visitor.createTypeRegMap(nullptr, &map);
    EXPECT_EQ(map.size(), 1u);
    Registry reg;
    visitor.createTypeRegMap(reg.composed.get(), nullptr);
    visitor.createCurrentAttributeTypeMap(nullptr, &map);
    visitor.createCurrentSPOTypeMap(nullptr, &map);
    EXPECT_EQ(map.size(), 1u);
}

// The map goes from object address to persistent id and covers the registries as well as the types
// in them. An attribute type shared by two feature types has one entry.
TEST(TypeRegMap, RegistryObjectsAndNotCodeTypes)
{
    Registry reg;
    auto* shared = reg.attribute<ZdiStringAttributeType>("NAVN", 10);
    auto* codes = reg.attribute<ZdiCodeListAttributeType>("STATUS", 11);
    auto* code = new ZdiCodeType("aktiv", "", "A");
    // The code has an id of its own, so its absence from the map is due to its kind and not to a
    // missing id.
    code->setPersistentID(12);
    codes->addCodeType(code);
    auto* a = reg.feature("A", 100, {shared, codes});
    auto* b = reg.feature("B", 101, {shared});
    ZsTypeRegValidationVisitor visitor;
    ZsTypeRegValidationVisitor::Map map;
    visitor.createTypeRegMap(reg.composed.get(), &map);
    EXPECT_EQ(map.count(reg.composed.get()), 1u);
    EXPECT_EQ(map.count(reg.features), 1u);
    EXPECT_EQ(map.count(reg.attributes), 1u);
    EXPECT_EQ(map.count(a), 1u);
    EXPECT_EQ(map.count(b), 1u);
    EXPECT_EQ(map.at(shared), 10);
    EXPECT_EQ(map.count(codes), 1u);
    EXPECT_EQ(map.count(code), 0u);
    for (const auto& [object, id] : map)
        EXPECT_NE(object->type_code(), ZdiCodeType::classCode);
}

// Only OUTER hangs directly on the feature type. The walk must go from list to struct to list to
// struct to reach M1 and M2, four levels further down.
TEST(TypeRegMap, NestedAttributeTypes)
{
    Registry reg;
    auto* m1 = reg.attribute<ZdiStringAttributeType>("M1", 20);
    auto* m2 = reg.attribute<ZdiIntegerAttributeType>("M2", 21);
    auto* group = reg.attribute<ZdiStructAttributeType>("G", 22);
    group->addAttributeType(m1);
    group->addAttributeType(m2);
    auto* inner = reg.attribute<ZdiListAttributeType>("INNER", 23);
    inner->setAttributeType(group);
    auto* outer = reg.attribute<ZdiListAttributeType>("OUTER", 24);
    // A list of a list: the element type of a list is a single attribute type, so the
    // inner list is reached through a struct wrapper here.
    auto* wrap = reg.attribute<ZdiStructAttributeType>("W", 25);
    wrap->addAttributeType(inner);
    outer->setAttributeType(wrap);
    auto* ft = reg.feature("F", 100, {outer});
    ZsTypeRegValidationVisitor visitor;
    ZsTypeRegValidationVisitor::Map map;
    visitor.createCurrentAttributeTypeMap(ft, &map);
    ZsTypeRegValidationVisitor::Map expected{{outer, 24}, {wrap, 25}, {inner, 23}, {group, 22}, {m1, 20}, {m2, 21}};
    // Comparing whole maps catches surplus entries as well as missing ones.
    EXPECT_EQ(map, expected);
}

// Shows that the spatial type map is rebuilt on each call and not added to.
TEST(TypeRegMap, SpatialTypes)
{
    Registry reg;
    auto* kurve = reg.spatial<ZdiCurveSegmentType>("KURVE", 30);
    auto* with = reg.feature("Med", 100, {}, {kurve});
    auto* without = reg.feature("Uten", 101, {});
    ZsTypeRegValidationVisitor visitor;
    ZsTypeRegValidationVisitor::Map map;
    visitor.createCurrentSPOTypeMap(with, &map);
    EXPECT_EQ(map, (ZsTypeRegValidationVisitor::Map{{kurve, 30}}));
    // The map still holds KURVE from the call before. A feature type without spatial types must
    // leave it empty, or the old entry would pass as permitted.
    visitor.createCurrentSPOTypeMap(without, &map);
    EXPECT_TRUE(map.empty());
}

} // namespace
