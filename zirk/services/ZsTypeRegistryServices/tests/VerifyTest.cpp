// Verification of a registry and features with default attribute values.
#include <memory>
#include <string>
#include <vector>

#include "RegistryFixture.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"

namespace {

// Checks the report that verifyTypeRegistry gives on the attribute types used by feature types,
// and the features that createFeature makes with neutral values. The report is itself a composed
// registry with only an attribute registry: one root struct holds a struct for each kind of
// finding, and the types found are its members. verify checks the outer shape, root unwraps the
// root struct, and groupNames and group read the findings. Types that are to be found are made
// outside the registry and declared before the report, so they outlive it.
class TypeRegVerify : public ::testing::Test {
protected:
    std::unique_ptr<ZdiComposedTypeRegistry> verify(ZdiComposedTypeRegistry* registry)
    {
        std::unique_ptr<ZdiComposedTypeRegistry> report(services->verifyTypeRegistry(registry));
        EXPECT_NE(report, nullptr);
        EXPECT_EQ(report->getFeatureTypeRegistry(), nullptr);
        EXPECT_EQ(report->getSpatialPropertyTypeRegistry(), nullptr);
        return report;
    }

    // The report's root; its groups by name with their members.
    static ZdiStructAttributeType* root(ZdiComposedTypeRegistry* report)
    {
        ZdiAttributeTypeRegistry* attributes = report->getAttributeTypeRegistry();
        EXPECT_EQ(attributes->numAttributeTypes(), 1);
        auto* found = dynamic_cast<ZdiStructAttributeType*>(attributes->getAttributeType(0));
        EXPECT_NE(found, nullptr);
        // EXPECT_NE reports a failure but does not leave the function, so the name is read only
        // when the cast succeeded.
        if (found) {
            EXPECT_EQ(found->getName(), "Verified typeregistry results");
        }
        return found;
    }

    static std::vector<std::string> groupNames(ZdiStructAttributeType* root)
    {
        std::vector<std::string> names;
        for (ZdiAttributeType* group : root->attribute_types())
            names.push_back(group->getName());
        return names;
    }

    // The index counts only the groups present, since kinds without findings are left out.
    // Missing2 is at index 2 when all three kinds occur and at index 0 when it is alone. The cast
    // is unchecked, so the index must be below the number of groups.
    static ZdiStructAttributeType* group(ZdiStructAttributeType* root, std::uint32_t index)
    {
        return static_cast<ZdiStructAttributeType*>(root->getAttributeType(index));
    }

    ServicesPtr services = makeServices();
    Registry r;
};

TEST_F(TypeRegVerify, ARegistryOfItsOwnObjectsHasNoFindings)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 2);
    auto* address = r.structType("ADRESSE", 3, {number});
    r.feature("Hus", 10, {name, address});
    auto report = verify(r.composed.get());
    // NR is met inside the struct as the same object that is registered, so it is no finding. The
    // root is still there, with no groups in it.
    EXPECT_EQ(root(report.get())->numAttributeTypes(), 0);
}

TEST_F(TypeRegVerify, FindingsAreGroupedInTheirOrder)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    r.defaultAttribute<ZdiStringAttributeType>("DATAFANGSTDATO", 2);
    // A copy of a registered type: same id, another object.
    auto copyOfName = std::unique_ptr<ZdiStringAttributeType>(named(new ZdiStringAttributeType(), "NAVN", 1));
    // Registered only as a default type.
    auto onlyDefault = std::unique_ptr<ZdiStringAttributeType>(named(new ZdiStringAttributeType(), "DATAFANGSTDATO", 2));
    // Registered nowhere, deep inside two structs.
    auto nowhere = std::unique_ptr<ZdiIntegerAttributeType>(named(new ZdiIntegerAttributeType(), "ANTALL", 9));
    // Both structs are registered, so the integer type at the bottom is the only finding on this
    // path.
    auto* inner = r.structType("INNER", 4, {nowhere.get()});
    auto* outer = r.structType("OUTER", 5, {inner});
    auto* list = named(new ZdiListAttributeType(), "LISTE", 6);
    // The copy stands in two places, here as the element type of the list and directly in B, yet
    // the Duplicates group holds it once.
    list->setAttributeType(copyOfName.get());
    r.attributes->addAttributeType(list);
    r.feature("A", 10, {onlyDefault.get(), name, outer, list});
    // The type registered only as a default is met in A and again here, which gives the two equal
    // entries in Missing1.
    r.feature("B", 11, {copyOfName.get(), onlyDefault.get()});

    auto report = verify(r.composed.get());
    ZdiStructAttributeType* results = root(report.get());
    ASSERT_EQ(groupNames(results), (std::vector<std::string>{"Duplicates", "Missing1", "Missing2"}));
    EXPECT_EQ(group(results, 0)->getDescription(), "Attributes with same pid, different memory-adress");
    EXPECT_EQ(group(results, 0)->attribute_types(), std::vector<ZdiAttributeType*>{copyOfName.get()});
    // Listed once per place it is met.
    EXPECT_EQ(group(results, 1)->attribute_types(),
              (std::vector<ZdiAttributeType*>{onlyDefault.get(), onlyDefault.get()}));
    EXPECT_EQ(group(results, 2)->attribute_types(), std::vector<ZdiAttributeType*>{nowhere.get()});
    EXPECT_EQ(group(results, 2)->getDescription(),
              "Attributes missing in both AttributeList and DefaultAttributeList");
}

TEST_F(TypeRegVerify, OnlyGroupsWithFindingsAreListed)
{
    auto nowhere = std::unique_ptr<ZdiIntegerAttributeType>(named(new ZdiIntegerAttributeType(), "ANTALL", 9));
    r.feature("A", 10, {nowhere.get()});
    auto report = verify(r.composed.get());
    EXPECT_EQ(groupNames(root(report.get())), std::vector<std::string>{"Missing2"});
}

TEST_F(TypeRegVerify, ARegistryWithoutFeatureOrAttributeTypesGivesAnEmptyReport)
{
    // This registry has no sub-registries at all. It gives the same empty root as a null registry
    // does, not a null report.
    ZdiComposedTypeRegistry bare;
    auto report = verify(&bare);
    EXPECT_EQ(root(report.get())->numAttributeTypes(), 0);
    auto none = verify(nullptr);
    EXPECT_EQ(root(none.get())->numAttributeTypes(), 0);
}

TEST_F(TypeRegVerify, AStructThatHoldsItselfIsWalkedOnce)
{
    auto nowhere = std::unique_ptr<ZdiIntegerAttributeType>(named(new ZdiIntegerAttributeType(), "ANTALL", 9));
    auto* loop = r.structType("LOOP", 4, {nowhere.get()});
    loop->addAttributeType(loop);
    r.feature("A", 10, {loop});
    auto report = verify(r.composed.get());
    // Missing2 is the only group, so it is at index 0. One member means that the walk did not go
    // into the struct a second time.
    EXPECT_EQ(group(root(report.get()), 0)->numAttributeTypes(), 1);
}

TEST_F(TypeRegVerify, StructsThatHoldEachOtherAreWalkedOnce)
{
    auto nowhere = std::unique_ptr<ZdiIntegerAttributeType>(named(new ZdiIntegerAttributeType(), "ANTALL", 9));
    auto* a = r.structType("A", 4, {nowhere.get()});
    auto* b = r.structType("B", 5, {a});
    // This closes the ring: F leads to A, A to ANTALL and B, and B back to A. The walk stops
    // there, so ANTALL is found once.
    a->addAttributeType(b);
    r.feature("F", 10, {a});
    auto report = verify(r.composed.get());
    EXPECT_EQ(group(root(report.get()), 0)->numAttributeTypes(), 1);
}

TEST_F(TypeRegVerify, AFeatureGetsOneNeutralAttributePerPrimitiveType)
{
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 1);
    auto* text = r.attribute<ZdiStringAttributeType>("NAVN", 2);
    auto* address = r.structType("ADRESSE", 3, {number});
    r.feature("Hus", 10, {number, text, address});
    std::unique_ptr<ZdiFeature> feature(services->createFeature(10, r.composed.get()));
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->getSpatialObjectType(), r.features->getFeatureType(0));
    // Three types give two attributes: the struct gets none, and its member NR is not added on its
    // behalf.
    ASSERT_EQ(feature->numAttributes(), 2);
    auto* first = dynamic_cast<ZdiIntegerAttribute*>(feature->getAttribute(0));
    auto* second = dynamic_cast<ZdiStringAttribute*>(feature->getAttribute(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getValue(), 0);
    // The name of the type is not copied to the attribute; the link to NR is the attribute type
    // checked on the next line.
    EXPECT_EQ(first->getName(), "");
    EXPECT_EQ(first->getAttributeType(), number);
    EXPECT_EQ(second->getValue(), "");

    EXPECT_EQ(services->createFeature(99, r.composed.get()), nullptr);
    EXPECT_EQ(services->createFeature(10, nullptr), nullptr);
    // A registry without feature types gives null, as an unknown id and a null registry do.
    ZdiComposedTypeRegistry bare;
    EXPECT_EQ(services->createFeature(10, &bare), nullptr);
}

TEST_F(TypeRegVerify, EveryPrimitiveKindHasItsNeutralValue)
{
    // The vector owns the types, which are in no attribute registry. The kinds without a neutral
    // value come last, so attribute i of the created feature belongs to types[i] for i from 0 to
    // 7.
    std::vector<std::unique_ptr<ZdiAttributeType>> types;
    types.emplace_back(new ZdiBoolAttributeType());
    types.emplace_back(new ZdiTimeAttributeType());
    types.emplace_back(new ZdiCharAttributeType());
    types.emplace_back(new ZdiDateAttributeType());
    types.emplace_back(new ZdiIntegerAttributeType());
    types.emplace_back(new ZdiRealAttributeType());
    types.emplace_back(new ZdiStringAttributeType());
    types.emplace_back(new ZdiWStringAttributeType());
    // Kinds without a neutral value: no attribute.
    types.emplace_back(new ZdiCodeListAttributeType());
    types.emplace_back(new ZdiInteger64AttributeType());
    types.emplace_back(new ZdiBlobAttributeType());
    // Built by hand because Registry::feature takes an initializer list, which cannot be filled
    // from a vector.
    auto* feature = named(new ZdiFeatureType(), "Alt", 10);
    for (auto& type : types)
        feature->addAttributeType(type.get());
    r.features->addFeatureType(feature);

    std::unique_ptr<ZdiFeature> created(services->createFeature(10, r.composed.get()));
    // Eleven types go in and eight attributes come out. ASSERT stops the test on another count,
    // before the indexes below are used.
    ASSERT_EQ(created->numAttributes(), 8);
    const auto value = [&](std::uint32_t i) { return created->getAttribute(i); };
    EXPECT_FALSE(dynamic_cast<ZdiBoolAttribute*>(value(0))->getValue());
    EXPECT_EQ(dynamic_cast<ZdiTimeAttribute*>(value(1))->getValue(), 0);
    // The neutral character is a space, not the zero character.
    EXPECT_EQ(dynamic_cast<ZdiCharAttribute*>(value(2))->getValue(), ' ');
    EXPECT_EQ(dynamic_cast<ZdiDateAttribute*>(value(3))->getValue(), 0);
    EXPECT_EQ(dynamic_cast<ZdiIntegerAttribute*>(value(4))->getValue(), 0);
    EXPECT_EQ(dynamic_cast<ZdiRealAttribute*>(value(5))->getValue(), 0.0);
    EXPECT_EQ(dynamic_cast<ZdiStringAttribute*>(value(6))->getValue(), "");
    EXPECT_EQ(dynamic_cast<ZdiWStringAttribute*>(value(7))->getValue(), "");
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(value(i)->getAttributeType(), types[i].get()) << i;
    // The vector is destroyed before the fixture's registry, which still holds this feature type.
    // Clearing the list keeps it from pointing at destroyed types.
    feature->clearAttributeTypes();
}

} // namespace
