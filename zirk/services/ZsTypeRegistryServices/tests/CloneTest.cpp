// Deep clones of type registries and of single types.
#include <memory>
#include <vector>

#include "RegistryFixture.h"

namespace {

// Googletest builds a new fixture for each test, so no clone recorded by the services object in
// one test can be found in another. Within a test, what was cloned before does matter.
class TypeRegClone : public ::testing::Test {
protected:
    // Hands the clone to the caller, who owns it. The check is an EXPECT because the ASSERT macros
    // return without a value and so do not compile in a function that returns one; tests that need
    // a clone check for null themselves.
    std::unique_ptr<ZdiComposedTypeRegistry> cloneOf(ZdiComposedTypeRegistry* source)
    {
        // 99 is neither the 0 of success nor the -1 of a null source, so a call that forgot to
        // write the status would fail the check.
        int status = 99;
        std::unique_ptr<ZdiComposedTypeRegistry> clone(services->cloneTypeRegistry(source, status));
        EXPECT_EQ(status, 0);
        return clone;
    }

    // Declared before the registry and therefore destroyed after it. Clones held by a test body
    // are gone before both.
    ServicesPtr services = makeServices();
    Registry r;
};

// Checks two things throughout: the clone consists of new objects, and references inside it lead
// to the clone's own objects and not back to the source.
TEST_F(TypeRegClone, ARegistryIsClonedWithNewObjectsThatKeepTheIdentities)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* date = r.attribute<ZdiDateAttributeType>("DATO", 2);
    auto* codes = r.attribute<ZdiCodeListAttributeType>("MEDIUM", 3);
    codes->addCodeType(new ZdiCodeType("T", "Terreng", "T"));
    // The code type gets its id afterwards, as the constructor call above takes none. 300 shows
    // later that ids survive below the level of the attribute types too.
    codes->code_types()[0]->setPersistentID(300);
    auto* curve = r.spatial("Kurve", 30);
    curve->addAttributeType(date);
    // The feature type uses NAVN and MEDIUM directly, while DATO is reached only through the
    // curve. That way both kinds of reference to an attribute type are covered.
    ZdiFeatureType* road = r.feature("Veg", 10, {name, codes}, {curve});

    std::unique_ptr<ZdiComposedTypeRegistry> clone = cloneOf(r.composed.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getName(), "Katalog");
    EXPECT_EQ(clone->getMajor(), 4);
    EXPECT_EQ(clone->getMinor(), 5);
    EXPECT_EQ(clone->getStandard(), "SOSI");
    EXPECT_EQ(clone->getVersion(), "4.5");

    ZdiAttributeTypeRegistry* attributes = clone->getAttributeTypeRegistry();
    ASSERT_EQ(attributes->numAttributeTypes(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        // A different address with equal contents is what makes it a clone. The same index serves
        // both sides because cloning keeps the registry's order.
        EXPECT_NE(attributes->getAttributeType(index), r.attributes->getAttributeType(index));
        EXPECT_TRUE(attributes->getAttributeType(index)->equalConcrete(*r.attributes->getAttributeType(index)))
            << i;
    }
    auto* codesClone = static_cast<ZdiCodeListAttributeType*>(attributes->getAttributeType(2));
    EXPECT_EQ(codesClone->getCodeType(0)->getPersistentID(), 300);

    ZdiFeatureType* roadClone = clone->getFeatureTypeRegistry()->getFeatureType(0);
    EXPECT_NE(roadClone, road);
    EXPECT_TRUE(roadClone->equalConcrete(*road));
    // Pointer equality is the point here: the feature type must hold the very object that the
    // cloned registry lists, not a second copy of it.
    EXPECT_EQ(roadClone->getAttributeType(0), attributes->getAttributeType(0));
    EXPECT_EQ(roadClone->getAttributeType(1), codesClone);
    ZdiSpatialPropertyType* curveClone = clone->getSpatialPropertyTypeRegistry()->getSpatialPropertyType(0);
    EXPECT_EQ(roadClone->getSpatialType(0), curveClone);
    EXPECT_EQ(curveClone->getPersistentID(), 30);
    // DATO is the curve's first attribute type but the registry's second, so index 0 on the curve
    // must match index 1 in the registry.
    EXPECT_EQ(curveClone->getAttributeType(0), attributes->getAttributeType(1));
    EXPECT_TRUE(curveClone->equalConcrete(*curve));
}

// Both clones come from one services object and keep the same ids. If the second run picked up
// clones recorded by the first, its feature type would point into the first registry.
TEST_F(TypeRegClone, TwoClonesAreIndependent)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    r.feature("Veg", 10, {name});
    auto first = cloneOf(r.composed.get());
    auto second = cloneOf(r.composed.get());
    ZdiFeatureType* a = first->getFeatureTypeRegistry()->getFeatureType(0);
    ZdiFeatureType* b = second->getFeatureTypeRegistry()->getFeatureType(0);
    EXPECT_EQ(a->getAttributeType(0), first->getAttributeTypeRegistry()->getAttributeType(0));
    EXPECT_EQ(b->getAttributeType(0), second->getAttributeTypeRegistry()->getAttributeType(0));
    // Frees the first clone before reading through the second. A type shared between the two would
    // be gone by the next line.
    first.reset();
    EXPECT_EQ(b->getAttributeType(0)->getName(), "NAVN");
}

// A list names its element type by pointer, and that pointer must be led to the element's clone.
// NAVN is registered at index 0, ahead of its list at index 1, so its clone exists when the list
// is reached.
TEST_F(TypeRegClone, ListElementTypesAreBentOrDropped)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    // Never added to the registry, so it has no clone. The list that names it ends up with a null
    // element type, whereas a default type from outside the registry is kept as it is.
    ZdiStringAttributeType foreign;
    foreign.setPersistentID(77);
    auto* names = named(new ZdiListAttributeType(), "NAVN-LISTE", 2);
    names->setAttributeType(name);
    auto* lost = named(new ZdiListAttributeType(), "FREMMED-LISTE", 3);
    lost->setAttributeType(&foreign);
    r.attributes->addAttributeType(names);
    r.attributes->addAttributeType(lost);

    auto clone = cloneOf(r.composed.get());
    ZdiAttributeTypeRegistry* attributes = clone->getAttributeTypeRegistry();
    auto* namesClone = static_cast<ZdiListAttributeType*>(attributes->getAttributeType(1));
    auto* lostClone = static_cast<ZdiListAttributeType*>(attributes->getAttributeType(2));
    EXPECT_EQ(namesClone->getAttributeType(), attributes->getAttributeType(0));
    EXPECT_EQ(lostClone->getAttributeType(), nullptr);
}

// Covers the links that are followed by bending: default type, super type and role target. For a
// default type or role target outside the registry there is no clone, and the link keeps its old
// pointer.
TEST_F(TypeRegClone, RoleTargetsSuperTypesAndDefaultsAreBentToTheClones)
{
    // Defaults and ordinary types are counted apart, so NAVN is default type 0 while VEGNAVN is
    // ordinary type 0 and ANNET ordinary type 1.
    auto* def = r.defaultAttribute<ZdiStringAttributeType>("NAVN", 1);
    auto* name = r.attribute<ZdiStringAttributeType>("VEGNAVN", 2);
    name->setDefaultAttributeType(def);
    ZdiStringAttributeType foreignDefault;
    auto* other = r.attribute<ZdiStringAttributeType>("ANNET", 3);
    other->setDefaultAttributeType(&foreignDefault);
    ZdiFeatureType* base = r.feature("Samferdsel", 10, {});
    ZdiFeatureType* road = r.feature("Veg", 11, {name});
    // Not in the registry on purpose. The cloned role will still point at this local object, so it
    // has to outlive the clone; it does, being declared earlier.
    ZdiFeatureType outside("Utenfor", "", false, 0);
    road->setSuperType(base);
    road->addRoleType(new ZdiRoleType("del", "", 0, 1, true, ZDI::aggregation, "", base));
    road->addRoleType(new ZdiRoleType("ute", "", 0, 1, true, ZDI::association, "", &outside));

    auto clone = cloneOf(r.composed.get());
    ZdiFeatureTypeRegistry* features = clone->getFeatureTypeRegistry();
    ZdiFeatureType* baseClone = features->getFeatureType(0);
    ZdiFeatureType* roadClone = features->getFeatureType(1);
    EXPECT_EQ(roadClone->getSuperType(), baseClone);
    ASSERT_EQ(roadClone->numRoleTypes(), 2);
    // The role type itself is cloned and keeps its id even where its target could not be bent, as
    // the second role shows.
    EXPECT_NE(roadClone->getRoleType(0), road->getRoleType(0));
    EXPECT_EQ(roadClone->getRoleType(0)->getPersistentID(), road->getRoleType(0)->getPersistentID());
    EXPECT_EQ(roadClone->getRoleType(0)->getTargetType(), baseClone);
    EXPECT_EQ(roadClone->getRoleType(1)->getTargetType(), &outside);

    ZdiAttributeTypeRegistry* attributes = clone->getAttributeTypeRegistry();
    EXPECT_EQ(attributes->getAttributeType(0)->getDefaultAttributeType(), attributes->getDefaultAttributeType(0));
    // A default outside the registry stays as it was.
    EXPECT_EQ(attributes->getAttributeType(1)->getDefaultAttributeType(), &foreignDefault);
}

// The nested struct is a separate object with the same name and id 2 as the struct around it.
// ADRESSE holding NR and that second ADRESSE must become one clone holding NR's clone and itself,
// which also keeps the cloning from descending without end.
TEST_F(TypeRegClone, AStructHoldingItselfGetsItsFirstClone)
{
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 1);
    auto* address = r.structType("ADRESSE", 2, {number});
    auto* inner = named(new ZdiStructAttributeType(), "ADRESSE", 2);
    inner->addAttributeType(number);
    address->addAttributeType(inner);
    // The nested struct is in no registry, so the test owns it.
    auto outsider = std::unique_ptr<ZdiStructAttributeType>(inner);
    r.feature("Hus", 10, {address});

    auto clone = cloneOf(r.composed.get());
    ZdiAttributeTypeRegistry* attributes = clone->getAttributeTypeRegistry();
    // Two and not three: the nested struct adds no clone of its own.
    ASSERT_EQ(attributes->numAttributeTypes(), 2);
    auto* addressClone = static_cast<ZdiStructAttributeType*>(attributes->getAttributeType(1));
    ASSERT_EQ(addressClone->numAttributeTypes(), 2);
    EXPECT_EQ(addressClone->getAttributeType(0), attributes->getAttributeType(0));
    EXPECT_EQ(addressClone->getAttributeType(1), addressClone);
    EXPECT_EQ(clone->getFeatureTypeRegistry()->getFeatureType(0)->getAttributeType(0), addressClone);
}

// Types are cloned in registry order, and a struct needs the clone of a list member to exist
// already. The source order is NR, TIDLIG, NR-LISTE, SEIN: at TIDLIG the list has no clone yet, at
// SEIN it has one.
TEST_F(TypeRegClone, AStructBeforeItsListMemberIsGivenUp)
{
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 1);
    auto* numbers = named(new ZdiListAttributeType(), "NR-LISTE", 3);
    numbers->setAttributeType(number);
    // structType registers the struct at once, so this call has to stay ahead of the line that
    // registers the list. Swapped, both structs would find the list cloned and the test would lose
    // its case.
    auto* early = r.structType("TIDLIG", 2, {number, numbers});
    r.attributes->addAttributeType(numbers);
    auto* late = r.structType("SEIN", 4, {numbers});
    r.feature("Hus", 10, {early, late});

    auto clone = cloneOf(r.composed.get());
    ZdiAttributeTypeRegistry* attributes = clone->getAttributeTypeRegistry();
    // NR, NR-LISTE, SEIN: the struct that came before its list is left out.
    ASSERT_EQ(attributes->numAttributeTypes(), 3);
    EXPECT_EQ(attributes->getAttributeType(2)->getName(), "SEIN");
    ZdiFeatureType* house = clone->getFeatureTypeRegistry()->getFeatureType(0);
    // The feature type gets a fresh clone of it instead, which is not in the registry.
    ASSERT_EQ(house->numAttributeTypes(), 2);
    EXPECT_EQ(house->getAttributeType(0)->getName(), "TIDLIG");
    EXPECT_EQ(house->getAttributeType(0)->getPersistentID(), 2);
    // SEIN made it into the cloned registry at index 2, so the feature type shares that object,
    // unlike TIDLIG.
    EXPECT_EQ(house->getAttributeType(1), attributes->getAttributeType(2));
    // Neither the fresh struct nor its members are in a registry that would free them. The loop
    // frees the members while the struct that lists them still exists; the struct goes at the end
    // of the test.
    std::unique_ptr<ZdiAttributeType> freshClone(house->getAttributeType(0));
    for (ZdiAttributeType* member : static_cast<ZdiStructAttributeType*>(freshClone.get())->attribute_types())
        delete member;
}

// The source order is NR, YTRE, NR-LISTE, INDRE. While YTRE is cloned, INDRE fails because its
// list has no clone yet, but YTRE only loses that member. A list directly inside a struct costs
// the whole struct instead, as in the test before.
TEST_F(TypeRegClone, ANestedStructBeforeItsListMemberIsGivenUpAlone)
{
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 1);
    auto* numbers = named(new ZdiListAttributeType(), "NR-LISTE", 3);
    numbers->setAttributeType(number);
    auto* inner = named(new ZdiStructAttributeType(), "INDRE", 2);
    inner->addAttributeType(numbers);
    // YTRE enters the registry here, before the list and before its own member INDRE. The two
    // lines below give the list its turn first, so that INDRE can succeed in the end.
    r.structType("YTRE", 4, {inner, number});
    r.attributes->addAttributeType(numbers);
    r.attributes->addAttributeType(inner);

    auto clone = cloneOf(r.composed.get());
    ZdiAttributeTypeRegistry* attributes = clone->getAttributeTypeRegistry();
    // NR, YTRE without the struct given up, NR-LISTE, and INDRE cloned when its turn came.
    ASSERT_EQ(attributes->numAttributeTypes(), 4);
    auto* outer = static_cast<ZdiStructAttributeType*>(attributes->getAttributeType(1));
    EXPECT_EQ(outer->getName(), "YTRE");
    ASSERT_EQ(outer->numAttributeTypes(), 1);
    EXPECT_EQ(outer->getAttributeType(0), attributes->getAttributeType(0));
    auto* innerClone = static_cast<ZdiStructAttributeType*>(attributes->getAttributeType(3));
    EXPECT_EQ(innerClone->getName(), "INDRE");
    ASSERT_EQ(innerClone->numAttributeTypes(), 1);
    EXPECT_EQ(innerClone->getAttributeType(0), attributes->getAttributeType(2));
    EXPECT_EQ(static_cast<ZdiListAttributeType*>(attributes->getAttributeType(2))->getAttributeType(),
              attributes->getAttributeType(0));
}

// The tree is Rot with Samferdsel and Bygg, and Samferdsel holds Veg. The casts check that each
// node keeps its kind, and the single groups must name the feature types of the clone.
TEST_F(TypeRegClone, TheGroupTreeIsKeptWithItsFeatureTypesBent)
{
    ZdiFeatureType* road = r.feature("Veg", 10, {});
    ZdiFeatureType* building = r.feature("Bygning", 11, {});
    r.features->setFeatureTypeGroup(composedGroup(
        "Rot", 1, {composedGroup("Samferdsel", 2, {singleGroup("Veg", 3, road)}), singleGroup("Bygg", 4, building)}));

    auto clone = cloneOf(r.composed.get());
    auto* root = dynamic_cast<ZdiComposedFeatureTypeGroup*>(clone->getFeatureTypeRegistry()->getFeatureTypeGroup());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, r.features->getFeatureTypeGroup());
    EXPECT_EQ(root->getPersistentID(), 1);
    ASSERT_EQ(root->numFeatureTypeGroups(), 2);
    auto* traffic = dynamic_cast<ZdiComposedFeatureTypeGroup*>(root->getFeatureTypeGroup(0));
    ASSERT_NE(traffic, nullptr);
    auto* roadGroup = dynamic_cast<ZdiSingleFeatureTypeGroup*>(traffic->getFeatureTypeGroup(0));
    ASSERT_NE(roadGroup, nullptr);
    EXPECT_EQ(roadGroup->getPersistentID(), 3);
    // Veg was registered first and Bygning second, so the groups must lead to feature types 0 and
    // 1 of the cloned registry.
    EXPECT_EQ(roadGroup->getFeatureType(), clone->getFeatureTypeRegistry()->getFeatureType(0));
    EXPECT_EQ(static_cast<ZdiSingleFeatureTypeGroup*>(root->getFeatureTypeGroup(1))->getFeatureType(),
              clone->getFeatureTypeRegistry()->getFeatureType(1));
}

// Only the tree is lost when its root is a single group; the feature type it names is still
// cloned, since the clone takes feature types from the registry and not from the groups.
TEST_F(TypeRegClone, ASingleRootGroupIsDropped)
{
    ZdiFeatureType* road = r.feature("Veg", 10, {});
    r.features->setFeatureTypeGroup(singleGroup("Veg", 3, road));
    auto clone = cloneOf(r.composed.get());
    EXPECT_EQ(clone->getFeatureTypeRegistry()->getFeatureTypeGroup(), nullptr);
    EXPECT_EQ(clone->getFeatureTypeRegistry()->numFeatureTypes(), 1);
}

TEST_F(TypeRegClone, ANullSourceGivesNothing)
{
    // Starts at the success value, so the -1 below can only come from the call.
    int status = 0;
    EXPECT_EQ(services->cloneTypeRegistry(nullptr, status), nullptr);
    EXPECT_EQ(status, -1);
    ZdiComposedTypeRegistry empty;
    auto clone = cloneOf(&empty);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getFeatureTypeRegistry()->numFeatureTypes(), 0);
}

// The targets are three separate registries with no composed registry to join them. The references
// still match, because the services object remembers the clones made with identity. The order of
// the calls matters: attribute type, then spatial type, then feature type, then group.
TEST_F(TypeRegClone, SingleTypesReferToTheClonesMadeBefore)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* curve = r.spatial("Kurve", 30);
    curve->addAttributeType(name);
    ZdiFeatureType* road = r.feature("Veg", 10, {name}, {curve});
    ZdiFeatureTypeRegistry features;
    ZdiAttributeTypeRegistry attributes;
    ZdiSpatialPropertyTypeRegistry spatials;

    ZdiAttributeType* nameClone = services->cloneAttributeType(name, &attributes, false, true);
    ASSERT_NE(nameClone, nullptr);
    EXPECT_EQ(attributes.getAttributeType(0), nameClone);
    EXPECT_TRUE(nameClone->equalConcrete(*name));
    ZdiSpatialPropertyType* curveClone = services->cloneSpatialPropertyType(curve, &spatials, true);
    EXPECT_EQ(curveClone->getAttributeType(0), nameClone);
    ZdiFeatureType* roadClone = services->cloneFeatureType(road, &features, true);
    EXPECT_EQ(features.getFeatureType(0), roadClone);
    EXPECT_EQ(roadClone->getAttributeType(0), nameClone);
    EXPECT_EQ(roadClone->getSpatialType(0), curveClone);
    EXPECT_TRUE(roadClone->equalConcrete(*road));

    // Null on entry, so the call stores the new root here.
    ZdiComposedFeatureTypeGroup* parent = nullptr;
    ZdiSingleFeatureTypeGroup* leaf = singleGroup("Veg", 3, road);
    std::unique_ptr<ZdiComposedFeatureTypeGroup> tree(composedGroup("Rot", 1, {leaf}));
    services->cloneFeatureTypeGroup(tree.get(), parent, true);
    ASSERT_NE(parent, nullptr);
    // Takes ownership while parent goes on pointing at the same root, which lets the next group
    // call add to it.
    std::unique_ptr<ZdiComposedFeatureTypeGroup> treeClone(parent);
    EXPECT_EQ(static_cast<ZdiSingleFeatureTypeGroup*>(treeClone->getFeatureTypeGroup(0))->getFeatureType(),
              roadClone);
    // With a parent the clone is added to it.
    services->cloneFeatureTypeGroup(leaf, parent, false);
    EXPECT_EQ(treeClone->numFeatureTypeGroups(), 2);
    // keepIdentity was false in that call, so the added group has an id other than the 3 of its
    // source.
    EXPECT_NE(treeClone->getFeatureTypeGroup(1)->getPersistentID(), 3);
    // Without one a single group is dropped.
    ZdiComposedFeatureTypeGroup* none = nullptr;
    services->cloneFeatureTypeGroup(leaf, none, true);
    EXPECT_EQ(none, nullptr);
}

// Without identity a clone counts as a new type: it gets its own id, no longer equals its source,
// and is not found by later calls as the clone of that source.
TEST_F(TypeRegClone, WithoutIdentityTheClonesAreNewAndUnrecorded)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    ZdiFeatureType* road = r.feature("Veg", 10, {name});
    ZdiFeatureTypeRegistry features;
    ZdiAttributeTypeRegistry attributes;
    ZdiAttributeType* nameClone = services->cloneAttributeType(name, &attributes, true, false);
    EXPECT_EQ(attributes.getDefaultAttributeType(0), nameClone);
    EXPECT_NE(nameClone->getPersistentID(), 1);
    EXPECT_FALSE(nameClone->equalConcrete(*name));

    ZdiFeatureType* roadClone = services->cloneFeatureType(road, &features, false);
    EXPECT_NE(roadClone->getPersistentID(), 10);
    // Not bent without identity: a fresh clone of its own, which the caller frees.
    ZdiAttributeType* fresh = roadClone->getAttributeType(0);
    EXPECT_NE(fresh, nameClone);
    EXPECT_NE(fresh, name);
    EXPECT_EQ(fresh->getName(), "NAVN");
    // Empties the list before the delete, because the feature type belongs to the target registry
    // and lives on until the end of the test; it must not keep a pointer to the freed type.
    roadClone->clearAttributeTypes();
    delete fresh;
}

// An enumeration type and a null source end alike, with a null result and nothing added to the
// target.
TEST_F(TypeRegClone, AnEnumerationIsNotCloned)
{
    auto* kind = r.attribute<ZdiEnumAttributeType>("TYPE", 1);
    ZdiAttributeTypeRegistry attributes;
    EXPECT_EQ(services->cloneAttributeType(kind, &attributes, false, true), nullptr);
    EXPECT_EQ(attributes.numAttributeTypes(), 0);
    EXPECT_EQ(services->cloneAttributeType(nullptr, &attributes, false, true), nullptr);
}

} // namespace
