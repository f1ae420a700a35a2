/*
 * Tests the operations that work on a whole type registry: the walk that applies an action to the
 * types, cloning, the filling in of ZOZO names and the checks for unique identifiers and
 * consistent definitions. The first tests read the small catalogue below into a registry of its
 * own for each test, so that changes to one can't reach another. The Uniqueness fixture instead
 * builds a registry by hand and keeps plain pointers into it, which lets a test plant one specific
 * clash and then look for the exact conflict. Several operations change the registry they are
 * given, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmTypeRegistryActions.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmTyperegistry.h"
#include "TypeRegTest.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

// Source catalogue: groups for Veg and Bru; Bru has a role to Kant; defaults KOMM,
// NAVN (struct of STRENG), STRENG, UBRUKT.
const char* const source =
    "OBJEKTKATALOG;4;5;s;v;Kilde\nOKTXT-VERSJON;3\n"
    "GEOMETRITYPE;KURVE;k\nGEOMETRITYPE;PUNKT;p\n"
    "NY-EGENSKAP;Integer;KOMM;KOMM;0;0;1;\"k\"\n"
    "NY-EGENSKAP;String;STRENG;STRENG;0;0;1;\"s\"\n"
    "NY-EGENSKAP;Struct;NAVN;NAVN;0;0;1;\"n\"\n\tSTRENG;STRENG;\n"
    "NY-EGENSKAP;CodeList;UBRUKT;UBRUKT;0;0;1;\"u\"\n\t1;a;1;\n"
    "OBJTYPE;Veg\n\tEGENSKAP;Integer;KOMM;KOMM;0;0;1;\"\"\n\tEGENSKAP;Struct;NAVN;NAVN;0;0;1;\"\"\n"
    "\tGEOMETRITYPER;KURVE\n"
    "OBJTYPE;Bru\n\tROLLETYPE;ende;e;0;1;1;association;;Kant\n\tGEOMETRITYPER;KURVE\n"
    "OBJTYPE;Kant\n\tEGENSKAP;CodeList;UBRUKT;UBRUKT;0;0;1;\"\"\n\tGEOMETRITYPER;PUNKT\n"
    "GRUPPE;\\Vei\\Veg;Veg;v\nGRUPPE;\\Vei\\Bru;Bru;b\nGRUPPE;\\Kant;Kant;k\n";

TEST(RegistryWalk, NegativeIdentifiersInWalkOrder)
{
    Registry r = readCatalogue(source);
    ASSERT_TRUE(r);
    // Saved before the renumbering, to show below that the attribute-type registry keeps its
    // identifier.
    const std::int64_t attributeRegistryId = r->getAttributeTypeRegistry()->getPersistentID();
    DRGDM::setPersistentIdNegative(r.get());
    // Numbers count down in the order of the walk: the composed registry, then the feature-type
    // registry, then its first feature type.
    EXPECT_EQ(r->getPersistentID(), -1);
    EXPECT_EQ(r->getFeatureTypeRegistry()->getPersistentID(), -2);
    EXPECT_EQ(r->getFeatureTypeRegistry()->getFeatureType(0)->getPersistentID(), -3);
    EXPECT_EQ(r->getAttributeTypeRegistry()->getPersistentID(), attributeRegistryId);
    ZdiSpatialPropertyTypeRegistry* spatials = r->getSpatialPropertyTypeRegistry();
    // The spatial registry takes its number before its types, so with n for the registry type 0
    // has n-1 and type 1 has n-2.
    EXPECT_EQ(spatials->getSpatialPropertyType(1)->getPersistentID(), spatials->getPersistentID() - 2);
    // Every object reached has its own identifier (the attribute-type registry, which the
    // walk leaves alone, may meet one of them).
    r->getAttributeTypeRegistry()->setPersistentID(1000);
    // Filled by the check with the identifiers met so far; it has to start empty.
    std::set<std::int64_t> seen;
    ZdiConflictSet conflicts;
    EXPECT_TRUE(DRGdmTyperegistry().verifyPersistentIds(r.get(), seen, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0) << testing::PrintToString(texts(conflicts));
    // A null registry is accepted and does nothing that the test could observe.
    DRGDM::setPersistentIdNegative(nullptr);

    ZdiAttributeTypeRegistry attributes("a", 1, 0);
    attributes.setPersistentID(77);
    attributes.addAttributeType(new ZdiIntegerAttributeType);
    attributes.addDefaultAttributeType(new ZdiIntegerAttributeType);
    // Called on the attribute-type registry itself. Counting starts again at -1, ordinary types
    // come before default types, and the registry keeps its 77.
    DRGDM::setPersistentIdNegative(&attributes);
    EXPECT_EQ(attributes.getPersistentID(), 77);
    EXPECT_EQ(attributes.getAttributeType(0)->getPersistentID(), -1);
    EXPECT_EQ(attributes.getDefaultAttributeType(0)->getPersistentID(), -2);
}

TEST(RegistryWalk, CollectingActions)
{
    Registry r = readCatalogue(source);
    ASSERT_TRUE(r);
    // The walk decides the route, the action what to do at each stop; one walk object serves
    // several actions here.
    DRGdmTyperegistry walk;
    DRGdmTypeRegistryGetFeatureNames groups;
    walk.iterateTypeRegistry(r.get(), &groups);
    EXPECT_EQ(groups.getNames(), (std::set<std::string>{"Bru", "Kant", "Veg"}));
    DRGdmTypeRegistryGetFeaturesInRoles roles;
    walk.iterateTypeRegistry(r.get(), &roles);
    // Kant is the target of the only role in the catalogue, the one held by Bru.
    EXPECT_EQ(roles.getNames(), std::set<std::string>{"Kant"});
    DRGdmTypeRegistryGetNames none;
    walk.iterateTypeRegistry(r->getFeatureTypeRegistry(), &none);
    // Without a filter this action collects nothing; a missing filter does not mean all feature
    // types.
    EXPECT_TRUE(none.getNames().empty());
    DRGdmTypeRegistryGetNames veg;
    veg.setFeatureTypeFilter({"Veg"});
    walk.iterateTypeRegistry(r->getFeatureTypeRegistry(), &veg);
    // STRENG is not listed under Veg itself. It is found because the walk goes on into the members
    // of the struct NAVN.
    EXPECT_EQ(veg.getNames(), (std::set<std::string>{"KOMM", "NAVN", "STRENG"}));
    // A list without element: the list is visited, nothing after it.
    ZdiListAttributeType list("L", "L", "", false, 0, -1, nullptr);
    DRGdmTypeRegistrySetIDNegative renumber;
    // The walk can also start at a single type. A missing element type must end it there without a
    // dereference.
    walk.iterateType(&list, &renumber);
    EXPECT_EQ(list.getPersistentID(), -1);
}

TEST(RegistryCloning, OptionsText)
{
    // A row pairs an options text with what it should switch on.
    struct Case {
        std::string options;
        bool roles;
        bool all;
        // Whether the destination is renumbered with negative identifiers after cloning.
        bool negative;
    };
    const Case cases[] = {
        {"copyroletypes=ja;COPYALLDEFAULTTYPES=1", true, true, false},
        {" CopyRoleTypes=J", false, false, false},
        {"SetPersistentIdNegative=", false, false, false},
        {"SetPersistentIdNegative=Nei", false, false, false},
        {"SetPersistentIdNegative=xJ", false, false, false},
        {"SetPersistentIdNegative=Sann", false, false, true},
        {"CopyRoleTypes=J;CopyRoleTypes=N", false, false, false},
    };
    for (const Case& c : cases) {
        // Both registries are new for each row, as cloning fills the destination and may renumber
        // it.
        Registry from = readCatalogue(source);
        Registry to = std::make_unique<ZdiComposedTypeRegistry>("Mål", 1, 0, "", "", nullptr, nullptr, nullptr);
        // The conflict set is returned to the caller, who has to delete it.
        std::unique_ptr<ZdiConflictSet> conflicts(DRGDM::cloneComposedTypeRegistry(c.options, to.get(), from.get()));
        ASSERT_TRUE(conflicts);
        EXPECT_EQ(conflicts->numConflicts(), 0);
        // Renumbering gives the composed registry the first number, -1, so this one identifier
        // tells whether it ran. "Sann" counts as yes; "Nei", "xJ" and a missing value do not.
        EXPECT_EQ(to->getPersistentID() == -1, c.negative) << c.options;
    }
    Registry any = readCatalogue(source);
    // A null destination gives a null result and not an empty conflict set, so callers must test
    // the pointer.
    EXPECT_EQ(DRGDM::cloneComposedTypeRegistry("", nullptr, any.get()), nullptr);
}

TEST(RegistryCloning, CopiesEverythingIntoAnEmptyRegistry)
{
    Registry from = readCatalogue(source);
    // The source without groups: everything is copied.
    from->getFeatureTypeRegistry()->setFeatureTypeGroup(nullptr);
    // Has no sub-registries at all; the cloning must create them before it can copy types.
    Registry to = std::make_unique<ZdiComposedTypeRegistry>("Mål", 1, 0, "", "", nullptr, nullptr, nullptr);
    std::unique_ptr<ZdiConflictSet> conflicts(DRGDM::cloneComposedTypeRegistry("", to.get(), from.get()));
    // ASSERT, since feature types 0 and 1 are read below.
    ASSERT_EQ(to->getFeatureTypeRegistry()->numFeatureTypes(), 3);
    // The created registry takes its name from the source, not from "Mål".
    EXPECT_EQ(to->getFeatureTypeRegistry()->getName(), "Kilde");
    EXPECT_EQ(to->getAttributeTypeRegistry()->numDefaultAttributeTypes(), 4);
    ZdiFeatureType* veg = to->getFeatureTypeRegistry()->getFeatureType(0);
    ZdiFeatureType* original = from->getFeatureTypeRegistry()->getFeatureType(0);
    ASSERT_EQ(veg->numAttributeTypes(), 2);
    // The copy must be an object of its own: the two registries are destroyed separately.
    EXPECT_NE(veg->getAttributeType(0), original->getAttributeType(0));
    // Links are redirected to the destination's own defaults. A link left pointing into the source
    // would dangle once that is gone. The defaults keep the catalogue's order: 0 KOMM, 1 STRENG, 2
    // NAVN, 3 UBRUKT.
    EXPECT_EQ(veg->getAttributeType(0)->getDefaultAttributeType(), to->getAttributeTypeRegistry()->getDefaultAttributeType(0));
    // The copied default struct shares its member with the copied default STRENG.
    auto* navn = dynamic_cast<ZdiStructAttributeType*>(to->getAttributeTypeRegistry()->getDefaultAttributeType(2));
    ASSERT_NE(navn, nullptr);
    EXPECT_EQ(navn->getAttributeType(0), to->getAttributeTypeRegistry()->getDefaultAttributeType(1));
    EXPECT_EQ(veg->getSpatialType(0), to->getSpatialPropertyTypeRegistry()->getSpatialPropertyType(0));
    EXPECT_NE(veg->getSpatialType(0), original->getSpatialType(0));
    // Bru has a role in the source, but role types are copied only on request, and the options
    // here don't ask for them.
    EXPECT_EQ(to->getFeatureTypeRegistry()->getFeatureType(1)->numRoleTypes(), 0);
    ZdiConflictSet differences;
    // Version and role types are left out of the comparison, the latter because they were not
    // copied. Note that these options are separated by commas, those for cloning by semicolons.
    DRGDM::compareComposedTypeRegistry("CompareVersion=N,CompareRoleTypes=N", from.get(), to.get(), &differences,
                                       nullptr);
    EXPECT_EQ(differences.numConflicts(), 0) << testing::PrintToString(texts(differences));
}

TEST(RegistryCloning, SelectionByGroups)
{
    Registry from = readCatalogue(source);
    // The destination names Bru in its groups; with the role types its target Kant is
    // needed too, and so are Kant's default types.
    auto* root = new ZdiComposedFeatureTypeGroup("Root", "Root");
    // The group still points to the source's Bru; cloning has to move it over to the copy.
    root->addFeatureTypeGroup(new ZdiSingleFeatureTypeGroup("Bru", "", from->getFeatureTypeRegistry()->getFeatureType(1)));
    // The feature-type registry receives root, and the plain pointer is used further down to look
    // into the group tree.
    Registry to = std::make_unique<ZdiComposedTypeRegistry>(
        "Mål", 1, 0, "", "", nullptr, new ZdiAttributeTypeRegistry("Mål", 1, 0),
        new ZdiFeatureTypeRegistry("Mål", 1, 0, root));
    std::unique_ptr<ZdiConflictSet> conflicts(
        DRGDM::cloneComposedTypeRegistry("CopyRoleTypes=Y", to.get(), from.get()));
    ZdiFeatureTypeRegistry* features = to->getFeatureTypeRegistry();
    // Only Bru arrives as a feature type. That its target Kant was taken into account shows in the
    // default types below.
    ASSERT_EQ(features->numFeatureTypes(), 1);
    // The cast holds because the one group added above is a single group. Its link must now lead
    // to the destination's feature type.
    EXPECT_EQ(static_cast<ZdiSingleFeatureTypeGroup*>(root->getFeatureTypeGroup(0))->getFeatureType(),
              features->getFeatureType(0));
    ZdiAttributeTypeRegistry* attributes = to->getAttributeTypeRegistry();
    // UBRUKT is Kant's attribute. KOMM, NAVN and STRENG are used by Veg alone, which was not
    // selected, so they stay behind.
    ASSERT_EQ(attributes->numDefaultAttributeTypes(), 1);
    EXPECT_EQ(attributes->getDefaultAttributeType(0)->getName(), "UBRUKT");

    // Groups naming feature types the destination holds: nothing more is added.
    std::unique_ptr<ZdiConflictSet> again(DRGDM::cloneComposedTypeRegistry("", to.get(), from.get()));
    // A second cloning must neither duplicate Bru nor remove what came with the first one.
    EXPECT_EQ(features->numFeatureTypes(), 1);
    EXPECT_EQ(attributes->numDefaultAttributeTypes(), 1);

    // Destination without groups, source with groups: only the sub-registries come.
    Registry bare = std::make_unique<ZdiComposedTypeRegistry>("B", 1, 0, "", "", nullptr, nullptr, nullptr);
    std::unique_ptr<ZdiConflictSet> third(DRGDM::cloneComposedTypeRegistry("", bare.get(), from.get()));
    // With groups only on the source side nothing is selected, yet both spatial types, KURVE and
    // PUNKT, are still copied.
    EXPECT_EQ(bare->getFeatureTypeRegistry()->numFeatureTypes(), 0);
    EXPECT_EQ(bare->getSpatialPropertyTypeRegistry()->numSpatialPropertyTypes(), 2);
}

TEST(RegistryZozoNames, EmptyZozoNamesTakeTheName)
{
    Registry r = readCatalogue(source);
    auto* plain = new ZdiIntegerAttributeType("Uten", "", "", false, 0, 1, nullptr);
    // The registry takes the type over; the pointer is kept to read the result after the call.
    r->getAttributeTypeRegistry()->addAttributeType(plain);
    EXPECT_TRUE(DRGDM::setZozoNames(r.get(), nullptr));
    EXPECT_EQ(plain->getZOZOName(), "Uten");
    ZdiComposedTypeRegistry empty;
    // False here means there was nothing to work on: a composed registry without sub-registries,
    // or no registry at all.
    EXPECT_FALSE(DRGDM::setZozoNames(&empty, nullptr));
    EXPECT_FALSE(DRGDM::setZozoNames(nullptr, nullptr));
}

// Identifier and UUID checks.
class Uniqueness : public testing::Test {
protected:
    // Builds two feature types, A and B, and one curve type, with no attributes yet. The objects
    // start with different identifiers, so a clash exists only where a test sets one.
    void SetUp() override
    {
        features = new ZdiFeatureTypeRegistry("f", 1, 0, new ZdiComposedFeatureTypeGroup("Root", ""));
        attributes = new ZdiAttributeTypeRegistry("a", 1, 0);
        spatials = new ZdiSpatialPropertyTypeRegistry("s", 1, 0);
        // From here on the composed registry holds the three sub-registries, and the plain
        // pointers are just a way to reach them. The constructor takes them in the order spatial,
        // attribute, feature.
        registry = std::make_unique<ZdiComposedTypeRegistry>("r", 1, 0, "", "", spatials, attributes, features);
        a = new ZdiFeatureType("A", "", false, 0);
        b = new ZdiFeatureType("B", "", false, 0);
        features->addFeatureType(a);
        features->addFeatureType(b);
        spatials->addSpatialPropertyType(new ZdiCurveSegmentType("KURVE", "", false));
    }

    // Uses a new set for each call. With a shared one a second check would find the identifiers of
    // the first and report them as repeated.
    bool check(ZdiConflictSet& conflicts)
    {
        std::set<std::int64_t> seen;
        return DRGdmTyperegistry().verifyPersistentIds(registry.get(), seen, &conflicts);
    }

    Registry registry;
    // The pointers below are valid only as long as registry holds the objects; none of them is
    // deleted here.
    ZdiFeatureTypeRegistry* features = nullptr;
    ZdiAttributeTypeRegistry* attributes = nullptr;
    ZdiSpatialPropertyTypeRegistry* spatials = nullptr;
    ZdiFeatureType* a = nullptr;
    ZdiFeatureType* b = nullptr;
};

TEST_F(Uniqueness, TwoFeatureTypesWithOneIdentifier)
{
    // The later of the two in the walk, B, is the one that repeats the identifier.
    b->setPersistentID(a->getPersistentID());
    spatials->setPersistentID(features->getFeatureTypeGroup()->getPersistentID());
    ZdiConflictSet conflicts;
    EXPECT_FALSE(check(conflicts));
    // The group tree is checked; the spatial registry, reported by the group, is not.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Ikke unike ider i objektkatalog, id=" + std::to_string(a->getPersistentID()) + ", type=FeatureType");
    // The conflict carries the shared identifier, which by itself can't tell A from B.
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), a->getPersistentID());
}

TEST_F(Uniqueness, RegistryAndFeatureTypeRegistry)
{
    // The composed registry is visited first, so the clash is reported at the feature-type
    // registry.
    features->setPersistentID(registry->getPersistentID());
    features->getFeatureTypeGroup()->setPersistentID(a->getPersistentID());
    ZdiConflictSet conflicts;
    EXPECT_FALSE(check(conflicts));
    // Compares the complete list: the identifier that the group shares with A must add no second
    // text.
    EXPECT_EQ(texts(conflicts),
              (std::vector<std::string>{"Ikke unike ider i objektkatalog, id=" + std::to_string(registry->getPersistentID()) +
                                            ", type=FeatureTypeRegistry"}));
}

TEST_F(Uniqueness, CodeTypesOfDefaults)
{
    auto* codes = new ZdiCodeListAttributeType("K", "K", "", false, 0, 1, nullptr);
    auto* code = new ZdiCodeType("a", "", "1");
    codes->addCodeType(code);
    attributes->addDefaultAttributeType(codes);
    // Gives the code an identifier that a feature type already has, so the check must go down into
    // the codes of a default type to find it.
    code->setPersistentID(a->getPersistentID());
    ZdiConflictSet conflicts;
    EXPECT_FALSE(check(conflicts));
    EXPECT_EQ(count(conflicts, "type=CodeType"), 1);
    // With a default type of its own, the code list's codes are not recorded here ...
    codes->setDefaultAttributeType(codes);
    ZdiConflictSet again;
    // The clash between the code and A is still there, but the check no longer looks at the codes
    // and succeeds.
    EXPECT_TRUE(check(again));
    // ... but the UUID check records them.
    ZdiConflictSet uuids;
    DRGdmTyperegistry().verifyUUIDs(registry.get(), &uuids);
    EXPECT_GT(count(uuids, "Ikke unike UUIDer i objektkatalog", 1), 0);
    // Takes the reference to itself off again before the fixture destroys the registry that holds
    // the code list.
    codes->setDefaultAttributeType(nullptr);
}

TEST_F(Uniqueness, Verification)
{
    auto* integerDefault = new ZdiIntegerAttributeType("KOMM", "KOMM", "", false, 0, 1, nullptr);
    auto* stringDefault = new ZdiStringAttributeType("NAVN", "NAVN", "", false, 0, 1, nullptr);
    attributes->addDefaultAttributeType(integerDefault);
    attributes->addDefaultAttributeType(stringDefault);
    auto* linked = new ZdiIntegerAttributeType("KOMM", "KOMM", "", false, 1, -1, nullptr);
    // Wrong in two ways: the minimum 3 lies above the maximum 2, and it is an integer while the
    // default type NAVN is a string.
    auto* wrong = new ZdiIntegerAttributeType("NAVN", "NAVN", "", false, 3, 2, nullptr);
    auto* element = new ZdiIntegerAttributeType;
    auto* list = new ZdiListAttributeType("L", "L", "", false, 0, -1, element);
    // Added to the registry as well as used as the list's element, so that it is among the types
    // being checked.
    attributes->addAttributeType(element);
    attributes->addAttributeType(linked);
    attributes->addAttributeType(wrong);
    attributes->addAttributeType(list);
    a->addAttributeType(linked);
    a->addAttributeType(wrong);
    a->addAttributeType(list);
    // Only A gets a spatial type; B is left without one to provoke the message checked further
    // down.
    a->addSpatialType(spatials->getSpatialPropertyType(0));
    ZdiConflictSet conflicts;
    EXPECT_FALSE(DRGDM::verifyComposedTypeRegistry(registry.get(), &conflicts));
    // The verification also repairs: a missing link is set when a default type of the same name
    // and class exists. It must not be treated as a read-only call.
    EXPECT_EQ(linked->getDefaultAttributeType(), integerDefault);
    EXPECT_EQ(count(conflicts, "Default-type manglet, default-typen med samme navn er satt inn: KOMM Objekttype = A.", 0),
              1);
    EXPECT_EQ(count(conflicts, "Minimum multiplisitet er stor. NAVN", 0), 1);
    // The letter after "p" is the single byte E5, as in Latin-1. Written as UTF-8 it would take
    // two bytes and the text would not be found.
    EXPECT_EQ(count(conflicts, "Ulovlig beskrankning p\xE5 multiplisitet. NAVN", 0), 1);
    // Same name but another class: the problem is reported and names both classes, with that of
    // the attribute first.
    EXPECT_EQ(count(conflicts, "Default-type mangler, default-typen med samme navn har en annen type: NAVN "
                               "IntegerAttributeType StringAttributeType Objekttype = A.",
                    1),
              1);
    EXPECT_EQ(count(conflicts, "ListAttribute name and single attribute name is different. List attribute name = L,"),
              1);
    EXPECT_EQ(count(conflicts, "B does not have any spatial types."), 1);
    // There is no default type named L, so there was nothing to link the list to.
    EXPECT_EQ(list->getDefaultAttributeType(), nullptr);
    EXPECT_FALSE(DRGDM::verifyComposedTypeRegistry(nullptr, &conflicts));

    // Without feature-type registry the conflicts of the attribute types do not count.
    registry->setFeatureTypeRegistry(nullptr);
    ZdiConflictSet second;
    // The same faulty attribute types as before, but now the result is true although conflicts are
    // reported; callers that need both must also look at the set.
    EXPECT_TRUE(DRGDM::verifyComposedTypeRegistry(registry.get(), &second));
    EXPECT_GT(second.numConflicts(), 0);
}

// Two attributes of one feature type, or of one struct, under one name or one ZOZO name
// (the name where it has none) could not be told apart: the verification says so, as the
// catalogue's reader refuses the second and the comparison finds the name not unique.
TEST_F(Uniqueness, TwoAttributesOfOneHolderUnderOneName)
{
    // Gives a type a matching default before registering it, so that the verification has nothing
    // to say about missing defaults. The clone is made first and becomes the last default, which
    // is why the link uses the count minus one. For the struct this happens before its members are
    // added, so its default has none.
    auto add = [&](ZdiAttributeType* type) {
        attributes->addDefaultAttributeType(static_cast<ZdiAttributeType*>(type->clone()));
        type->setDefaultAttributeType(attributes->getDefaultAttributeType(attributes->numDefaultAttributeTypes() - 1));
        attributes->addAttributeType(type);
        return type;
    };
    // A1 and A2 clash in the ZOZO name X. The two A3 clash in the name alone, since the first
    // falls back on A3 as ZOZO name and the second has Y.
    a->addAttributeType(add(new ZdiStringAttributeType("A1", "X", "", false, 0, 1, nullptr)));
    a->addAttributeType(add(new ZdiStringAttributeType("A2", "X", "", false, 0, 1, nullptr)));
    a->addAttributeType(add(new ZdiStringAttributeType("A3", "", "", false, 0, 1, nullptr)));
    a->addAttributeType(add(new ZdiIntegerAttributeType("A3", "Y", "", false, 0, 1, nullptr)));
    // The helper returns the base pointer; the cast is valid because the object passed in is this
    // struct type.
    auto* s = static_cast<ZdiStructAttributeType*>(add(new ZdiStructAttributeType("S", "S", "", false, 0, 1)));
    s->addAttributeType(add(new ZdiStringAttributeType("M", "", "", false, 0, 1, nullptr)));
    // M falls back on its name as ZOZO name, so N, whose ZOZO name is M, repeats it inside the
    // struct.
    s->addAttributeType(add(new ZdiStringAttributeType("N", "M", "", false, 0, 1, nullptr)));
    b->addAttributeType(s);
    // Its ZOZO name falls back on X, which A uses as well. Names need to differ only within one
    // holder, so this adds no conflict.
    b->addAttributeType(add(new ZdiStringAttributeType("X", "", "", false, 0, 1, nullptr)));
    // Both feature types get a spatial type, as a message about a missing one would upset the
    // exact list compared below.
    a->addSpatialType(spatials->getSpatialPropertyType(0));
    b->addSpatialType(spatials->getSpatialPropertyType(0));
    ZdiConflictSet conflicts;
    EXPECT_FALSE(DRGDM::verifyComposedTypeRegistry(registry.get(), &conflicts));
    EXPECT_EQ(texts(conflicts), (std::vector<std::string>{"To egenskaper med samme Zozo-navn: X Objekttype = A.",
                                                          "To egenskaper med samme navn: A3 Objekttype = A.",
                                                          "To egenskaper med samme Zozo-navn i S: M Objekttype = B."}));
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
    // The conflict points to the second of the pair, A2 at index 1, as the one that repeats the
    // name.
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), a->getAttributeType(1)->getPersistentID());
}

} // namespace
