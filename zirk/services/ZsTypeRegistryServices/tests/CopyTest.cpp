// The copy of a type registry along its feature-type group tree.
#include <memory>

#include "DRGdmTyperegistry.h"
#include "RegistryFixture.h"
#include "ZdiConflict.h"

namespace {

// SetUp registers two attribute types and two spatial types. The tests add feature types and,
// where wanted, a group tree, which decides what is copied.
class TypeRegCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
        date = r.attribute<ZdiDateAttributeType>("DATO", 2);
        curve = r.spatial("Kurve", 30);
        point = r.spatial<ZdiSinglePointType>("Punkt", 31);
    }

    // Copies r into a target that holds registries of its own beforehand.
    std::unique_ptr<ZdiComposedTypeRegistry> copy()
    {
        // The target is filled beforehand so that the tests can tell replacing from adding: the
        // counts they expect leave no room for the feature type Gammel.
        auto target = std::make_unique<ZdiComposedTypeRegistry>();
        target->setFeatureTypeRegistry(new ZdiFeatureTypeRegistry());
        target->getFeatureTypeRegistry()->addFeatureType(new ZdiFeatureType("Gammel", "", false, 0));
        target->setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
        // The caller owns the conflict set. A null result is reported by an EXPECT and then
        // guarded by an if, since an ASSERT cannot be used in a function that returns a value.
        std::unique_ptr<ZdiConflictSet> conflicts(services->copyTypeRegistry(target.get(), r.composed.get()));
        EXPECT_NE(conflicts, nullptr);
        if (conflicts) {
            EXPECT_EQ(conflicts->numConflicts(), 0);
        }
        return target;
    }

    ServicesPtr services = makeServices();
    Registry r;
    ZdiStringAttributeType* name = nullptr;
    ZdiDateAttributeType* date = nullptr;
    ZdiCurveSegmentType* curve = nullptr;
    ZdiSinglePointType* point = nullptr;
};

// The copy starts from the group tree: Veg is named by a group two levels down and is copied,
// while Bygning is registered but in no group and is left out.
TEST_F(TypeRegCopy, OnlyTheFeatureTypesThatGroupsNameAreRecreated)
{
    ZdiFeatureType* road = r.feature("Veg", 10, {name, date}, {curve, point});
    r.feature("Bygning", 11, {name});
    // A hex escape runs on as long as hex digits follow. The letter r is not one, so the escape
    // ends after F8; a following letter from a to f would have been swallowed.
    road->setDescription("Kj\xF8rbar");
    road->setBuild(7);
    road->setMeta(true);
    r.features->setFeatureTypeGroup(composedGroup("Rot", 1, {composedGroup("Samferdsel", 2, {singleGroup("VegGruppe", 3, road)})}));

    auto target = copy();
    EXPECT_EQ(target->getName(), "Katalog");
    EXPECT_EQ(target->getMajor(), 4);
    EXPECT_EQ(target->getMinor(), 5);
    EXPECT_EQ(target->getStandard(), "SOSI");
    EXPECT_EQ(target->getVersion(), "4.5");

    ZdiFeatureTypeRegistry* features = target->getFeatureTypeRegistry();
    EXPECT_EQ(features->getName(), "FTR");
    EXPECT_EQ(features->getMajor(), 1);
    ASSERT_EQ(features->numFeatureTypes(), 1);
    ZdiFeatureType* roadCopy = features->getFeatureType(0);
    EXPECT_EQ(roadCopy->getName(), "Veg");
    EXPECT_EQ(roadCopy->getDescription(), "Kj\xF8rbar");
    EXPECT_EQ(roadCopy->getBuild(), 7);
    EXPECT_TRUE(roadCopy->isMeta());
    // The feature type gets a new id, unlike the group tree and the attribute types, which keep
    // theirs.
    EXPECT_NE(roadCopy->getPersistentID(), 10);

    // The group tree is a copy whose single group names the new feature type.
    auto* root = dynamic_cast<ZdiComposedFeatureTypeGroup*>(features->getFeatureTypeGroup());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, r.features->getFeatureTypeGroup());
    // Holds although the two trees name feature types with different ids, so the comparison of
    // groups does not depend on that id.
    EXPECT_TRUE(root->equalConcrete(*r.features->getFeatureTypeGroup()));
    auto* single = static_cast<ZdiSingleFeatureTypeGroup*>(
        static_cast<ZdiComposedFeatureTypeGroup*>(root->getFeatureTypeGroup(0))->getFeatureTypeGroup(0));
    EXPECT_EQ(single->getFeatureType(), roadCopy);
    EXPECT_EQ(single->getPersistentID(), 3);

    // Attribute types are copies with the sources' identities; spatial types are those
    // of the target's spatial registry (a copy of the source's) with the same names.
    ZdiAttributeTypeRegistry* attributes = target->getAttributeTypeRegistry();
    ASSERT_EQ(attributes->numAttributeTypes(), 2);
    EXPECT_EQ(roadCopy->getAttributeType(0), attributes->getAttributeType(0));
    EXPECT_TRUE(attributes->getAttributeType(0)->equalConcrete(*name));
    EXPECT_TRUE(attributes->getAttributeType(1)->equalConcrete(*date));
    // The target had no spatial registry before, so the copy had to make this one. Both types are
    // in it, and the new feature type refers to them instead of to the source's.
    ZdiSpatialPropertyTypeRegistry* spatials = target->getSpatialPropertyTypeRegistry();
    ASSERT_NE(spatials, nullptr);
    ASSERT_EQ(spatials->numSpatialPropertyTypes(), 2);
    EXPECT_TRUE(spatials->getSpatialPropertyType(0)->equalConcrete(*curve));
    ASSERT_EQ(roadCopy->numSpatialTypes(), 2);
    EXPECT_EQ(roadCopy->getSpatialType(0), spatials->getSpatialPropertyType(0));
    EXPECT_EQ(roadCopy->getSpatialType(1), spatials->getSpatialPropertyType(1));
}

// Groups A and B both name Veg. The second visit must find the copy made by the first; otherwise
// the target would hold two feature types of one name.
TEST_F(TypeRegCopy, TwoGroupsOfOneFeatureTypeShareItsCopy)
{
    ZdiFeatureType* road = r.feature("Veg", 10, {name});
    r.features->setFeatureTypeGroup(
        composedGroup("Rot", 1, {singleGroup("A", 2, road), singleGroup("B", 3, road)}));
    auto target = copy();
    ZdiFeatureTypeRegistry* features = target->getFeatureTypeRegistry();
    ASSERT_EQ(features->numFeatureTypes(), 1);
    auto* root = static_cast<ZdiComposedFeatureTypeGroup*>(features->getFeatureTypeGroup());
    EXPECT_EQ(static_cast<ZdiSingleFeatureTypeGroup*>(root->getFeatureTypeGroup(0))->getFeatureType(),
              features->getFeatureType(0));
    EXPECT_EQ(static_cast<ZdiSingleFeatureTypeGroup*>(root->getFeatureTypeGroup(1))->getFeatureType(),
              features->getFeatureType(0));
}

// Attribute types are copied as part of the feature types that use them, so without a tree there
// are none of either, although the source has both. The count of 0 also shows that the target's
// former feature type is gone.
TEST_F(TypeRegCopy, WithoutAGroupTreeNoFeatureTypeIsCopied)
{
    r.feature("Veg", 10, {name});
    auto target = copy();
    EXPECT_EQ(target->getFeatureTypeRegistry()->numFeatureTypes(), 0);
    EXPECT_EQ(target->getFeatureTypeRegistry()->getFeatureTypeGroup(), nullptr);
    EXPECT_EQ(target->getAttributeTypeRegistry()->numAttributeTypes(), 0);
}

// Follows the need for a default through the types. Veg uses NAVN, which leads to default 101, and
// NR-LISTE, whose element NR leads to default 102. Default 103 is needed only by DATO in Bygning,
// which no group names, so it stays behind.
TEST_F(TypeRegCopy, OnlyTheDefaultTypesThatNamedFeatureTypesNeedAreCopied)
{
    auto* defName = r.defaultAttribute<ZdiStringAttributeType>("NAVN", 101);
    auto* defNumber = r.defaultAttribute<ZdiIntegerAttributeType>("NR", 102);
    auto* defUnused = r.defaultAttribute<ZdiDateAttributeType>("DATO", 103);
    name->setDefaultAttributeType(defName);
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 3);
    number->setDefaultAttributeType(defNumber);
    auto* numbers = named(new ZdiListAttributeType(), "NR-LISTE", 4);
    numbers->setAttributeType(number);
    r.attributes->addAttributeType(numbers);
    ZdiFeatureType* road = r.feature("Veg", 10, {name, numbers});
    // Links the third default to a type that is used, but only by a feature type outside the tree.
    // This tells needed by a copied type apart from needed at all.
    date->setDefaultAttributeType(defUnused);
    r.feature("Bygning", 11, {date});
    r.features->setFeatureTypeGroup(composedGroup("Rot", 1, {singleGroup("Veg", 2, road)}));

    auto target = copy();
    ZdiAttributeTypeRegistry* attributes = target->getAttributeTypeRegistry();
    ASSERT_EQ(attributes->numDefaultAttributeTypes(), 2);
    EXPECT_TRUE(attributes->getDefaultAttributeType(0)->equalConcrete(*defName));
    EXPECT_TRUE(attributes->getDefaultAttributeType(1)->equalConcrete(*defNumber));
    // The copies link the copied defaults; the list's element is copied with it.
    ZdiFeatureType* roadCopy = target->getFeatureTypeRegistry()->getFeatureType(0);
    EXPECT_EQ(roadCopy->getAttributeType(0)->getDefaultAttributeType(), attributes->getDefaultAttributeType(0));
    auto* listCopy = static_cast<ZdiListAttributeType*>(roadCopy->getAttributeType(1));
    // Guards the element before it is read below. It must be a copy with id 3, not the source's
    // own NR.
    ASSERT_NE(listCopy->getAttributeType(), nullptr);
    EXPECT_NE(listCopy->getAttributeType(), number);
    EXPECT_EQ(listCopy->getAttributeType()->getPersistentID(), 3);
    EXPECT_EQ(listCopy->getAttributeType()->getDefaultAttributeType(), attributes->getDefaultAttributeType(1));
}

// Attribute types are copied anew at each use, unlike feature types, which are shared between
// groups. Two uses of ADRESSE with its members NAVN and DATO make 2 x 3 = 6 attribute types, and
// id 5 then occurs twice in the target.
TEST_F(TypeRegCopy, AStructOfTwoFeatureTypesIsCopiedTwiceWithOneIdentity)
{
    auto* address = r.structType("ADRESSE", 5, {name, date});
    ZdiFeatureType* house = r.feature("Hus", 10, {address});
    ZdiFeatureType* shed = r.feature("Skur", 11, {address});
    r.features->setFeatureTypeGroup(composedGroup("Rot", 1, {singleGroup("Hus", 2, house), singleGroup("Skur", 3, shed)}));
    auto target = copy();
    ZdiFeatureTypeRegistry* features = target->getFeatureTypeRegistry();
    ASSERT_EQ(features->numFeatureTypes(), 2);
    ZdiAttributeType* first = features->getFeatureType(0)->getAttributeType(0);
    ZdiAttributeType* second = features->getFeatureType(1)->getAttributeType(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getPersistentID(), 5);
    EXPECT_EQ(second->getPersistentID(), 5);
    EXPECT_TRUE(first->equalConcrete(*second));
    // Each struct copy has copies of the members of its own.
    EXPECT_EQ(target->getAttributeTypeRegistry()->numAttributeTypes(), 6);
}

// A refused copy returns null instead of an empty conflict set, so callers can tell it from a copy
// without conflicts.
TEST_F(TypeRegCopy, MissingOrSameRegistriesAreRefused)
{
    ZdiComposedTypeRegistry target;
    EXPECT_EQ(services->copyTypeRegistry(nullptr, r.composed.get()), nullptr);
    EXPECT_EQ(services->copyTypeRegistry(&target, nullptr), nullptr);
    // The copy replaces what the target holds. With one object in both roles that would destroy
    // its own source, so the refusal must come before anything is changed, as the next check
    // confirms.
    EXPECT_EQ(services->copyTypeRegistry(r.composed.get(), r.composed.get()), nullptr);
    EXPECT_EQ(r.composed->getAttributeTypeRegistry(), r.attributes);
}

// A source without sub-registries is still copied. The target gets a feature type registry and an
// attribute type registry named after the source, while the spatial registry, which is copied from
// the source's, stays null.
TEST_F(TypeRegCopy, ASourceWithoutSubRegistries)
{
    ZdiComposedTypeRegistry bare;
    bare.setName("Tom");
    auto target = std::make_unique<ZdiComposedTypeRegistry>();
    std::unique_ptr<ZdiConflictSet> conflicts(services->copyTypeRegistry(target.get(), &bare));
    ASSERT_NE(conflicts, nullptr);
    EXPECT_EQ(target->getFeatureTypeRegistry()->getName(), "Tom");
    EXPECT_EQ(target->getAttributeTypeRegistry()->getName(), "Tom");
    EXPECT_EQ(target->getSpatialPropertyTypeRegistry(), nullptr);
}

// One options text with the two flags expected after it was read.
struct OptionCase {
    const char* text;
    bool allDefaults;
    bool roleTypes;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class TypeRegCopyOptions : public ::testing::TestWithParam<OptionCase> {};

// Calls the worker directly, because copyTypeRegistry takes no options text. The worker keeps the
// flags after the run, which lets the test read them back.
TEST_P(TypeRegCopyOptions, AreReadFromTheText)
{
    const OptionCase& c = GetParam();
    Registry r;
    ZdiComposedTypeRegistry target;
    zsTypeRegistryCopy::DRGdmTyperegistry worker;
    std::unique_ptr<ZdiConflictSet> conflicts(worker.cloneComposedTypeRegistry(c.text, &target, r.composed.get()));
    ASSERT_NE(conflicts, nullptr);
    EXPECT_EQ(worker.copiesAllDefaultTypes(), c.allDefaults) << c.text;
    EXPECT_EQ(worker.copiesRoleTypes(), c.roleTypes) << c.text;
}

// The cases fix these rules: key names ignore case; a key without a value or with an empty one is
// off; of a repeated key the last one counts; a blank before the key spoils it. Entries are split
// at semicolons, not commas, so in the last case the rest of the text belongs to the value of
// CopyRoleTypes, which still counts as yes, and the other flag stays off.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypeRegCopyOptions,
    ::testing::Values(OptionCase{"CopyAllDefaultTypes", false, false},
                      OptionCase{"copyalldefaulttypes=ja", true, false},
                      OptionCase{"COPYALLDEFAULTTYPES=Yes;CopyRoleTypes=1", true, true},
                      OptionCase{"CopyAllDefaultTypes=nei", false, false},
                      OptionCase{"CopyAllDefaultTypes=", false, false},
                      OptionCase{" CopyAllDefaultTypes=J", false, false},
                      OptionCase{"CopyAllDefaultTypes=J;CopyAllDefaultTypes=N", false, false},
                      OptionCase{"CopyAllDefaultTypes=N;CopyAllDefaultTypes=s", true, false},
                      OptionCase{"CopyRoleTypes=True,CopyAllDefaultTypes=J", false, true}));

// Names are compared with those the target had before the copy began. DATO is already there with
// id 9, so 103 is skipped. NAVN is not, so 101 and 102 are both copied, even though the first has
// put that name into the target by the time the second is reached. The result is 9, 101, 102.
TEST(TypeRegCopyAllDefaults, CopiesEveryDefaultNotPresentByName)
{
    Registry r;
    r.defaultAttribute<ZdiStringAttributeType>("NAVN", 101);
    r.defaultAttribute<ZdiStringAttributeType>("NAVN", 102);
    r.defaultAttribute<ZdiStringAttributeType>("DATO", 103);
    ZdiComposedTypeRegistry target;
    target.setAttributeTypeRegistry(new ZdiAttributeTypeRegistry());
    // This default is the target's own and takes index 0, which is why the checks on the copied
    // ones start at index 1.
    target.getAttributeTypeRegistry()->addDefaultAttributeType(named(new ZdiStringAttributeType(), "DATO", 9));
    zsTypeRegistryCopy::DRGdmTyperegistry worker;
    std::unique_ptr<ZdiConflictSet> conflicts(
        worker.cloneComposedTypeRegistry("CopyAllDefaultTypes=Y", &target, r.composed.get()));
    ZdiAttributeTypeRegistry* attributes = target.getAttributeTypeRegistry();
    // Both of the one name, none of the name already there.
    ASSERT_EQ(attributes->numDefaultAttributeTypes(), 3);
    EXPECT_EQ(attributes->getDefaultAttributeType(1)->getPersistentID(), 101);
    EXPECT_EQ(attributes->getDefaultAttributeType(2)->getPersistentID(), 102);
}

} // namespace
