// Types, feature types, role types, registries and feature-type groups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "LargeRegistries.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

// Each object gets its own identity on construction, so equal arguments do not make a and b equal.
// Assignment takes over the name and description but leaves the target's persistent ID alone.
TEST(GeodataTypes, NameDescriptionAndIdentity)
{
    ZdiEnumAttributeType a("farge", "", "colour", false, 0, 1);
    ZdiEnumAttributeType b("farge", "", "colour", false, 0, 1);
    EXPECT_FALSE(a.equal(b));
    const std::int64_t id = b.getPersistentID();
    ZdiEnumAttributeType c("annen", "", "other", false, 0, 1);
    b = c;
    EXPECT_EQ(b.getPersistentID(), id);
    EXPECT_EQ(b.getName(), "annen");
    EXPECT_EQ(b.getDescription(), "other");
}

// Feature types are compared by identity and contents, with the super type compared by address. A
// type cannot be its own super type: the call is ignored and the link stays null.
TEST(GeodataTypes, FeatureTypes)
{
    ZdiFeatureType type("veg", "road", false, 1);
    type.setSuperType(&type);
    EXPECT_EQ(type.getSuperType(), nullptr);

    ZdiFeatureType superA("bygning", "", false, 1);
    ZdiFeatureType superB(superA);
    // A copy-constructed type has a new identity, so it equals its source only after this call.
    copy_persistentid_and_uuid(superA, superB);
    ASSERT_TRUE(superA.equal(superB));
    ZdiFeatureType x("veg", "", false, 1);
    ZdiFeatureType y(x);
    copy_persistentid_and_uuid(x, y);
    EXPECT_TRUE(x.equal(y));
    x.setSuperType(&superA);
    y.setSuperType(&superB);
    EXPECT_FALSE(x.equal(y)); // equal but distinct super types

    // Both have the same name and description, so the result does not come from those.
    ZdiPathType path("kurve", "", false);
    ZdiCurveSegmentType segment("kurve", "", false);
    EXPECT_FALSE(path.equalConcrete(segment));
    // y gets the same super type object as x again, which leaves the spatial type as the only
    // difference in the next comparison.
    y.setSuperType(&superA);
    y.addSpatialType(&path);
    EXPECT_FALSE(x.equal(y));
    // Both feature types link the one path on the stack, so neither of them may delete it.
    x.addSpatialType(&path);
    EXPECT_TRUE(x.equal(y));
}

// A feature type owns its role types but only links its attribute types. A copy therefore gets new
// role types with new persistent IDs, while the attribute type is the same object in both.
TEST(GeodataTypes, RoleTypesBelongToTheirSpatialObjectType)
{
    ZdiStringAttributeType attribute;
    auto owner = std::make_unique<ZdiFeatureType>("hus", "", false, 1);
    owner->addAttributeType(&attribute);
    // Ownership passes to owner with addRoleType, so the test never deletes role itself.
    auto* role = new ZdiRoleType("del", "", 0, 5, true, ZDI::composition, "part", nullptr);
    owner->addRoleType(role);

    ZdiFeatureType copy(*owner);
    ASSERT_EQ(copy.numRoleTypes(), 1);
    EXPECT_NE(copy.getRoleType(0), role);
    EXPECT_NE(copy.getRoleType(0)->getPersistentID(), role->getPersistentID());
    EXPECT_EQ(copy.getRoleType(0)->getMultiplicityMin(), 0);
    EXPECT_EQ(copy.getRoleType(0)->getMultiplicityMax(), 5);
    EXPECT_EQ(copy.getAttributeType(0), &attribute);

    // Replacing, removing and clearing delete the role types dropped (under ASan).
    EXPECT_EQ(owner->setRoleType(0, role), -1);
    owner->setRoleType(0, new ZdiRoleType);
    // The count goes from one to two here, back to one with the removal and to zero with the
    // clearing.
    owner->addRoleType(new ZdiRoleType);
    owner->removeRoleType(0);
    owner->clearRoleTypes();
    EXPECT_EQ(owner->numRoleTypes(), 0);
    owner->addRoleType(new ZdiRoleType);
    // copy already had one role type, so a count of 1 afterwards shows that assignment replaces
    // the list and does not append to it.
    copy = *owner;
    EXPECT_EQ(copy.numRoleTypes(), 1);
    // With the owner gone, reading the role type below shows that copy holds one of its own.
    owner.reset();
    EXPECT_EQ(copy.getRoleType(0)->getAssociationType(), ZDI::AssociationType{});
}

// The identities are paired first, so each result turns on a single field: the upper multiplicity,
// 5 against 0, and then a target type set on one side only.
TEST(GeodataTypes, RoleTypeComparison)
{
    ZdiRoleType a("r", "", 0, 5, false, ZDI::aggregation, "", nullptr);
    ZdiRoleType b("r", "", 0, 0, false, ZDI::aggregation, "", nullptr);
    copy_persistentid_and_uuid(a, b);
    EXPECT_FALSE(a.equal(b));
    b.setMultiplicityMax(5);
    EXPECT_TRUE(a.equal(b));
    ZdiFeatureType target;
    b.setTargetType(&target);
    EXPECT_FALSE(a.equal(b));
    // A default role type starts with zeroed values, unlike an attribute type, whose upper
    // multiplicity starts at 1.
    ZdiRoleType fresh;
    EXPECT_EQ(fresh.getAssociationType(), 0);
    EXPECT_EQ(fresh.getMultiplicityMax(), 0);
}

// A holder of a single object owns it: setting another deletes the one before, and setting null
// leaves the holder empty.
TEST(GeodataRegistries, OwnedSingleObjects)
{
    ZdiFeatureTypeRegistry registry("r", 1, 0, new ZdiComposedFeatureTypeGroup("g", ""));
    ZdiFeatureTypeGroup* group = registry.getFeatureTypeGroup();
    // Setting the group already held must keep it alive; deleting the old one without looking
    // would leave a dangling pointer.
    registry.setFeatureTypeGroup(group);
    EXPECT_EQ(registry.getFeatureTypeGroup(), group);
    registry.setFeatureTypeGroup(new ZdiSingleFeatureTypeGroup);
    registry.setFeatureTypeGroup(nullptr);
    EXPECT_EQ(registry.getFeatureTypeGroup(), nullptr);

    ZdiComposedTypeRegistry composed("c", 1, 0, "SOSI", "4.5", new ZdiSpatialPropertyTypeRegistry,
                                     new ZdiAttributeTypeRegistry, nullptr);
    composed.getAttributeTypeRegistry()->addAttributeType(new ZdiStringAttributeType);
    // The first attribute type registry goes here, along with the string type added to it above.
    composed.setAttributeTypeRegistry(new ZdiAttributeTypeRegistry("ny", 2, 0));
    EXPECT_EQ(composed.getAttributeTypeRegistry()->getName(), "ny");

    std::unique_ptr<ZdiComposedTypeRegistry> clone(composed.clone());
    // A registry that is null in the source stays null in the clone, while one that is present is
    // cloned to a new object.
    EXPECT_EQ(clone->getFeatureTypeRegistry(), nullptr);
    EXPECT_NE(clone->getAttributeTypeRegistry(), composed.getAttributeTypeRegistry());
    EXPECT_EQ(clone->getStandard(), "SOSI");
}

// The super type is not in the registry, so the clone has no copy of it to link and must point at
// the same object. It is declared before the registries so that it outlives them.
TEST(GeodataRegistries, ClonesKeepTheLinksInsideTheirTypes)
{
    ZdiFeatureType superType;
    ZdiFeatureTypeRegistry registry;
    auto* type = new ZdiFeatureType("veg", "", false, 1);
    type->setSuperType(&superType);
    registry.addFeatureType(type);
    std::unique_ptr<ZdiFeatureTypeRegistry> clone(registry.clone());
    ASSERT_EQ(clone->numFeatureTypes(), 1);
    EXPECT_NE(clone->getFeatureType(0), type);
    EXPECT_EQ(clone->getFeatureType(0)->getSuperType(), &superType);
}

TEST(GeodataRegistries, RemoveDeletesEraseDoesNot)
{
    ZdiAttributeTypeRegistry registry;
    auto* kept = new ZdiStringAttributeType;
    registry.addDefaultAttributeType(new ZdiIntegerAttributeType);
    registry.addDefaultAttributeType(kept);
    // Removing index 0 moves kept down from index 1, which is where the next line looks for it.
    registry.removeDefaultAttributeType(0); // deleted (ASan would see a leak otherwise)
    ASSERT_EQ(registry.getDefaultAttributeType(0), kept);
    // Takes the pointer out of the list without deleting it, so the delete at the end of the test
    // is needed and is not a second one.
    registry.default_attribute_type_erase(registry.default_attribute_types().begin());
    EXPECT_EQ(registry.numDefaultAttributeTypes(), 0);
    EXPECT_EQ(kept->getMultiplicityMax(), 1); // alive, and the caller's again
    delete kept;
}

TEST(GeodataRegistries, Comparison)
{
    auto makeRegistry = [] {
        auto* registry = new ZdiAttributeTypeRegistry("r", 1, 2);
        // A fixed ID gives both registries the same identity, so no pairing call is needed.
        registry->setPersistentID(5);
        return std::unique_ptr<ZdiAttributeTypeRegistry>(registry);
    };
    auto a = makeRegistry();
    auto b = makeRegistry();
    EXPECT_TRUE(a->equal(*b));
    b->setMinor(3);
    EXPECT_FALSE(a->equal(*b));
    // The minor number is set back so that the added type alone makes the registries differ.
    b->setMinor(2);
    b->addAttributeType(new ZdiStringAttributeType);
    EXPECT_FALSE(a->equal(*b));

    // Composed registries with a registry missing on one side only differ.
    ZdiComposedTypeRegistry x("c", 1, 0, "", "", nullptr, nullptr, nullptr);
    ZdiComposedTypeRegistry y("c", 1, 0, "", "", nullptr, nullptr, nullptr);
    copy_persistentid_and_uuid(x, y);
    EXPECT_TRUE(x.equal(y));
    y.setFeatureTypeRegistry(new ZdiFeatureTypeRegistry);
    // Compared both ways round, so that the null registry is once on the left and once on the
    // right.
    EXPECT_FALSE(x.equal(y));
    EXPECT_FALSE(y.equal(x));
}

// At a depth of 100 000, a clone, comparison or destructor that called itself for each member
// could overflow the stack, and one that searched the whole list for each type would take
// quadratic time.
TEST(GeodataRegistries, DeepAndWideRegistriesCopyCompareAndGo)
{
    // A chain of 100 000 structs and 10 000 feature types over a struct of 10 000
    // members: cloned, compared and deleted in time of the order of their size.
    const std::function<ZdiComposedTypeRegistry*()> makers[] = {
        [] { return zs_test::structChainRegistry(100000, true); },
        [] { return zs_test::wideRegistry(10000, 10000); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<ZdiComposedTypeRegistry> a(make());
        std::unique_ptr<ZdiComposedTypeRegistry> b(make());
        // Identity has to be paired at each level: the composed registry, the registries in it and
        // then each type. One pair left out would make equal false. Both came from the same maker,
        // so the indexes match.
        copy_persistentid_and_uuid(*a, *b);
        copy_persistentid_and_uuid(*a->getAttributeTypeRegistry(), *b->getAttributeTypeRegistry());
        ZdiAttributeTypeRegistry* types = a->getAttributeTypeRegistry();
        for (int i = 0; i < types->numAttributeTypes(); ++i)
            copy_persistentid_and_uuid(*types->getAttributeType(i), *b->getAttributeTypeRegistry()->getAttributeType(i));
        // A maker may give no feature type registry, and then there is nothing to pair at that
        // level.
        if (ZdiFeatureTypeRegistry* features = a->getFeatureTypeRegistry()) {
            copy_persistentid_and_uuid(*features, *b->getFeatureTypeRegistry());
            for (int i = 0; i < features->numFeatureTypes(); ++i)
                copy_persistentid_and_uuid(*features->getFeatureType(i), *b->getFeatureTypeRegistry()->getFeatureType(i));
        }
        EXPECT_TRUE(a->equal(*b));
        std::unique_ptr<ZdiComposedTypeRegistry> copy(a->clone());
        ASSERT_EQ(copy->getAttributeTypeRegistry()->numAttributeTypes(), types->numAttributeTypes());
        EXPECT_NE(copy->getAttributeTypeRegistry()->getAttributeType(0), types->getAttributeType(0));
        // The last type is renamed, so a comparison that stopped early would miss the difference.
        b->getAttributeTypeRegistry()->getAttributeType(types->numAttributeTypes() - 1)->setName("annet");
        EXPECT_FALSE(a->equal(*b));
        // Deleting is part of what is tested, so each registry is let go explicitly. The copy goes
        // while its source still exists, and types points into a, so it may not be used after a is
        // reset.
        copy.reset();
        a.reset();
        b.reset();
    }
}

TEST(GeodataGroups, ComposedGroupsCompareTheirSubgroupsShallowly)
{
    ZdiFeatureType house, road;
    // Fixed IDs, 1 for the group and 2 for the leaf, give both trees the same identities, so that
    // only the leaf's feature type differs. The composed group owns the leaf, but the leaf only
    // links its feature type, which is on the test's stack.
    auto make = [](ZdiFeatureType* leafType) {
        auto* group = new ZdiComposedFeatureTypeGroup("alle", "");
        group->setPersistentID(1);
        auto* leaf = new ZdiSingleFeatureTypeGroup("blad", "", leafType);
        leaf->setPersistentID(2);
        group->addFeatureTypeGroup(leaf);
        return std::unique_ptr<ZdiComposedFeatureTypeGroup>(group);
    };
    auto a = make(&house);
    auto b = make(&road);
    EXPECT_TRUE(a->equal(*b)); // the leaves differ only below their group level

    auto* leafA = static_cast<ZdiSingleFeatureTypeGroup*>(a->getFeatureTypeGroup(0));
    auto* leafB = static_cast<ZdiSingleFeatureTypeGroup*>(b->getFeatureTypeGroup(0));
    // Compared directly, the leaves do look at their feature types, house against road, which the
    // comparison of their parents passed over.
    EXPECT_FALSE(leafA->equal(*leafB));
    // A null on one side only still counts as a difference; the leaves become equal once both are
    // null.
    leafB->setFeatureType(nullptr);
    EXPECT_FALSE(leafA->equal(*leafB));
    leafA->setFeatureType(nullptr);
    EXPECT_TRUE(leafA->equal(*leafB));
}

} // namespace
