// The services object, its look-ups and its listings.
#include <vector>

#include "RegistryFixture.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"

namespace {

// Checks how the services object finds and lists types in registries, feature types, structs,
// groups and features. The tests build a small registry and compare the returned pointers with the
// ones they kept, so an equal copy would not pass. Look-ups give null when nothing matches or the
// container is null. The listings follow two rules: those that fill a TypeList append to it, while
// those that fill an AttributeTypeList replace its contents and return the count.
TEST(TypeRegServices, EveryCallGivesANewObjectWhateverTheArgument)
{
    TypeRegistry_Services* a = GetServiceInterface(1);
    TypeRegistry_Services* b = GetServiceInterface(1);
    TypeRegistry_Services* c = GetServiceInterface(-7);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(typeid(*a), typeid(*c));
    // These are plain pointers, so each object is given back by its own release call; ServicesPtr
    // does this in the other tests.
    a->release();
    b->release();
    c->release();
}

// The test framework builds a new fixture object for each test, so ids and names can be used again
// from one test to the next.
class TypeRegLookup : public ::testing::Test {
protected:
    ServicesPtr services = makeServices();
    Registry r;
};

TEST_F(TypeRegLookup, NamesCompareWithoutRegardToCaseOfAsciiLetters)
{
    ZdiFeatureType* task = r.feature("SingleTask", 10, {});
    ZdiFeatureType* composed = r.feature("ComposedTask", 11, {});
    r.feature("\xC6rendeTask", 12, {});
    EXPECT_EQ(services->findFeatureTypeByName("singletask", r.features), task);
    EXPECT_EQ(services->findFeatureTypeByName("COMPOSEDTASK", r.features), composed);
    EXPECT_EQ(services->findFeatureTypeByName("NoSuchTask", r.features), nullptr);
    // Letters outside ASCII are compared as they are ("\xE6" is the small letter).
    EXPECT_EQ(services->findFeatureTypeByName("\xE6rendetask", r.features), nullptr);
    EXPECT_EQ(services->findFeatureTypeByName("SingleTask", nullptr), nullptr);
}

TEST_F(TypeRegLookup, TheFirstOfTwoEqualNamesIsFound)
{
    auto* first = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    r.attribute<ZdiIntegerAttributeType>("navn", 2);
    // Both names match when case is ignored, and the search stops at the one registered first. The
    // second type, with id 2, can still be reached by its id.
    EXPECT_EQ(services->findAttributeTypeByName("Navn", r.attributes), first);
    EXPECT_EQ(services->findAttributeTypeById(2, r.attributes)->getName(), "navn");
    // NAVN is registered as an ordinary type only, and the default list is empty.
    EXPECT_EQ(services->findDefaultAttributeTypeByName("NAVN", r.attributes), nullptr);
}

TEST_F(TypeRegLookup, DefaultAndOrdinaryAttributeTypesAreSearchedApart)
{
    // The two types share a name and differ in id, 5 against 6. An id found in the wrong list
    // would show that the lists are mixed.
    auto* def = r.defaultAttribute<ZdiStringAttributeType>("DATAFANGSTDATO", 5);
    auto* ordinary = r.attribute<ZdiStringAttributeType>("DATAFANGSTDATO", 6);
    EXPECT_EQ(services->findDefaultAttributeTypeById(5, r.attributes), def);
    EXPECT_EQ(services->findDefaultAttributeTypeById(6, r.attributes), nullptr);
    EXPECT_EQ(services->findAttributeTypeById(6, r.attributes), ordinary);
    EXPECT_EQ(services->findAttributeTypeById(5, r.attributes), nullptr);
    EXPECT_EQ(services->findDefaultAttributeTypeByName("datafangstdato", r.attributes), def);
}

TEST_F(TypeRegLookup, SpatialTypes)
{
    auto* curve = r.spatial("Kurve", 30);
    auto* point = r.spatial<ZdiSinglePointType>("Punkt", 31);
    r.feature("Veg", 40, {}, {curve});
    r.feature("Bru", 41, {}, {point, curve});
    EXPECT_EQ(services->findSpatialPropertyTypeByName("PUNKT", r.spatials), point);
    EXPECT_EQ(services->findSpatialPropertyTypeById(30, r.spatials), curve);
    EXPECT_EQ(services->findSpatialPropertyTypeById(-30, r.spatials), nullptr);
    EXPECT_EQ(services->findSpatialPropertyTypeByName("Punkt", nullptr), nullptr);
    // The search runs through the feature types of the registry. Veg has only Kurve, so it must go
    // on to Bru to find Punkt. The next call is limited to Veg and finds nothing.
    EXPECT_EQ(services->findSpatialTypeByName("punkt", r.features), point);
    EXPECT_EQ(services->findSpatialTypeInFeatureType("punkt", r.features->getFeatureType(0)), nullptr);
    EXPECT_EQ(services->findSpatialTypeInFeatureType("kurve", nullptr), nullptr);

    // A negative id is not looked for, even where a type has it.
    curve->setPersistentID(-30);
    EXPECT_EQ(services->findSpatialPropertyTypeById(-30, r.spatials), nullptr);
}

TEST_F(TypeRegLookup, FeatureTypesWithASpatialTypeAreAppendedOncePerUse)
{
    auto* curve = r.spatial("Kurve", 30);
    auto* point = r.spatial<ZdiSinglePointType>("Punkt", 31);
    // Veg uses the curve twice, at places 0 and 2, so it is appended twice below, after the entry
    // already in the list.
    ZdiFeatureType* road = r.feature("Veg", 40, {}, {curve, point, curve});
    r.feature("Punkt", 41, {}, {point});
    ZdiFeatureType keep;
    TypeRegistry_Services::TypeList list{&keep};
    services->getFeatureTypesWithSpatialType(r.composed.get(), curve, list);
    EXPECT_EQ(list, (TypeRegistry_Services::TypeList{&keep, road, road}));

    ZdiCurveSegmentType unsaved;
    // Neither a type with id 0 nor a null registry adds anything, so the list keeps its three
    // entries.
    unsaved.setPersistentID(0);
    services->getFeatureTypesWithSpatialType(r.composed.get(), &unsaved, list);
    services->getFeatureTypesWithSpatialType(nullptr, curve, list);
    EXPECT_EQ(list.size(), 3U);
}

TEST_F(TypeRegLookup, TypesUsingAnAttributeType)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* date = r.attribute<ZdiDateAttributeType>("DATO", 2);
    auto* inner = r.structType("INNER", 3, {name});
    auto* outer = r.structType("OUTER", 4, {date, inner});
    ZdiFeatureType* a = r.feature("A", 10, {name, date, name});
    // B reaches NAVN only through OUTER and INNER. The result names INNER, the struct that holds
    // it directly, but neither B nor OUTER.
    ZdiFeatureType* b = r.feature("B", 11, {outer});
    auto* surface = r.spatial<ZdiGeometrySurfaceType>("Flate", 30);
    surface->addAttributeType(name);

    TypeRegistry_Services::TypeList list;
    services->getTypesUsingAttributeType(r.composed.get(), name, list);
    // A is listed twice because NAVN stands twice in it, and the surface type comes after the
    // feature and struct types.
    EXPECT_EQ(list, (TypeRegistry_Services::TypeList{a, a, inner, surface}));
    (void)b;

    list.clear();
    ZdiStringAttributeType unsaved;
    unsaved.setPersistentID(0);
    services->getTypesUsingAttributeType(r.composed.get(), &unsaved, list);
    EXPECT_TRUE(list.empty());

    // Both calls append to the same list. DATO is a direct member of OUTER and gives OUTER; NAVN
    // is found one level further down and gives INNER.
    services->getStructTypesUsingAttributeType(date, outer, list);
    services->getStructTypesUsingAttributeType(name, outer, list);
    EXPECT_EQ(list, (TypeRegistry_Services::TypeList{outer, inner}));
}

TEST_F(TypeRegLookup, AStructThatHoldsItselfEndsTheSearch)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* loop = r.structType("LOOP", 3, {name});
    // The struct is now its own member. It is listed once, for NAVN, and meeting it again neither
    // lists it twice nor starts another round.
    loop->addAttributeType(loop);
    TypeRegistry_Services::TypeList list;
    services->getStructTypesUsingAttributeType(name, loop, list);
    EXPECT_EQ(list, TypeRegistry_Services::TypeList{loop});
}

TEST_F(TypeRegLookup, StructsThatHoldEachOtherEndTheSearch)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* a = r.structType("A", 3, {name});
    auto* b = r.structType("B", 4, {a, name});
    a->addAttributeType(b);
    r.feature("F", 10, {b});
    TypeRegistry_Services::TypeList list;
    services->getTypesUsingAttributeType(r.composed.get(), name, list);
    EXPECT_EQ(list, (TypeRegistry_Services::TypeList{a, b}));
    list.clear();
    // Starting at A, A is listed for its own NAVN and then B for its own. The way back from B to A
    // adds no second A.
    services->getStructTypesUsingAttributeType(name, a, list);
    EXPECT_EQ(list, (TypeRegistry_Services::TypeList{a, b}));
}

TEST_F(TypeRegLookup, AttributeTypesOfATypeAndOfAStruct)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* height = r.attribute<ZdiRealAttributeType>("H\xD8YDE", 2);
    auto* member = r.attribute<ZdiIntegerAttributeType>("NR", 7);
    // NR is a member of this struct only, while NAVN is both a member here and a direct type of
    // the house. A hit on id 7 therefore proves that the struct was searched.
    auto* address = r.structType("ADRESSE", 3, {member, name});
    auto* names = named(new ZdiListAttributeType("NAVNELISTE", "", "", false, 0, 5, name), "NAVNELISTE", 4);
    r.attributes->addAttributeType(names);
    auto* addresses = named(new ZdiListAttributeType(), "ADRESSER", 5);
    addresses->setAttributeType(address);
    r.attributes->addAttributeType(addresses);
    auto* kind = r.attribute<ZdiEnumAttributeType>("TYPE", 6);
    // Six types of different kinds: two primitive, one struct, a list of primitives, a list of
    // structs and an enum. The listings below sort them by kind.
    ZdiFeatureType* house = r.feature("Hus", 10, {name, address, names, addresses, kind, height});

    EXPECT_EQ(services->findAttributeTypeInTypeByName("h\xF8yde", house), nullptr); // letters above ASCII are not folded
    EXPECT_EQ(services->findAttributeTypeInTypeByName("H\xD8YDE", house), height);
    EXPECT_EQ(services->findAttributeTypeInTypeByName("navn", nullptr), nullptr);
    // A struct is searched one level down, not compared itself.
    EXPECT_EQ(services->findAttributeTypeInTypeById(3, house), nullptr);
    EXPECT_EQ(services->findAttributeTypeInTypeById(7, house), member);
    // H\xD8YDE comes last, so the search must go on past the struct when that holds no match.
    EXPECT_EQ(services->findAttributeTypeInTypeById(2, house), height);
    EXPECT_EQ(services->findStructAttributeTypeById(3, r.attributes), address);
    // Id 1 is registered, but it belongs to a string type, and only structs count here.
    EXPECT_EQ(services->findStructAttributeTypeById(1, r.attributes), nullptr);
    EXPECT_EQ(services->findMemberAttributeTypeByName("nr", address), member);
    EXPECT_EQ(services->findMemberAttributeTypeById(1, address), name);
    EXPECT_EQ(services->findMemberAttributeTypeById(2, address), nullptr);
    EXPECT_EQ(services->findMemberAttributeTypeById(1, nullptr), nullptr);

    using L = TypeRegistry_Services::AttributeTypeList;
    ZdiStringAttributeType stale;
    // The old entry must be gone after the call, which shows that the listing replaces the
    // contents.
    L list{&stale};
    EXPECT_EQ(services->getPrimitiveAttributeTypes(house, list), 2);
    // The enum and the lists are not counted as primitive, and the NR inside the struct is not
    // brought up to the house. That leaves two of the six types.
    EXPECT_EQ(list, (L{name, height}));
    EXPECT_EQ(services->numPrimitiveAttributeTypes(house), 2);
    EXPECT_EQ(services->getStructAttributeTypes(house, list), 1);
    EXPECT_EQ(list, L{address});
    EXPECT_EQ(services->getPrimitiveListAttributeTypes(house, list), 1);
    EXPECT_EQ(list, L{names});
    EXPECT_EQ(services->getStructListAttributeTypes(house, list), 1);
    EXPECT_EQ(list, L{addresses});
    EXPECT_EQ(services->getPrimitiveMemberAttributeTypes(address, list), 2);
    EXPECT_EQ(list, (L{member, name}));
    // The list held two members from the call before, so an empty list shows that it is cleared
    // even when nothing is found.
    EXPECT_EQ(services->getStructMemberAttributeTypes(address, list), 0);
    EXPECT_TRUE(list.empty());
    list.push_back(&stale);
    EXPECT_EQ(services->getPrimitiveAttributeTypes(nullptr, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(TypeRegLookup, AttributeByIdStopsAtTheFirstStructAttribute)
{
    auto* name = r.attribute<ZdiStringAttributeType>("NAVN", 1);
    auto* number = r.attribute<ZdiIntegerAttributeType>("NR", 2);
    auto* address = r.structType("ADRESSE", 3, {number});
    ZdiFeature feature;
    feature.addAttribute(new ZdiStringAttribute("NAVN", name, "Storgata"));
    // An attribute without a type is passed over; the search still reaches NR at index 2.
    feature.addAttribute(new ZdiStringAttribute("L\xD8S", nullptr, "x"));
    feature.addAttribute(new ZdiIntegerAttribute("NR", number, 4));
    EXPECT_EQ(services->findAttributeById(2, &feature), feature.getAttribute(2));
    EXPECT_EQ(services->findAttributeById(9, &feature), nullptr);

    ZdiFeature withStruct;
    withStruct.addAttribute(new ZdiStringAttribute("NAVN", name, "Storgata"));
    // The search ends at this attribute. Id 1 stands before it and is found; id 2 stands after it
    // and gives null, although the same id was found in the feature without a struct.
    withStruct.addAttribute(new ZdiStructAttribute("ADRESSE", address));
    withStruct.addAttribute(new ZdiIntegerAttribute("NR", number, 4));
    EXPECT_EQ(services->findAttributeById(1, &withStruct), withStruct.getAttribute(0));
    EXPECT_EQ(services->findAttributeById(2, &withStruct), nullptr);
    EXPECT_EQ(services->findAttributeById(2, nullptr), nullptr);
}

TEST_F(TypeRegLookup, GroupsAreSearchedDepthFirst)
{
    ZdiFeatureType* road = r.feature("Veg", 10, {});
    ZdiComposedFeatureTypeGroup* deep = composedGroup("Dyp", 4, {});
    // The ids show the order of a depth-first walk: 2, 3, 4 and 5 lie below Samferdsel, and 6 and
    // 7 follow directly under the root. Two names occur twice, once deep and once near the root,
    // so the id found tells which way the search went.
    ZdiComposedFeatureTypeGroup* root = composedGroup(
        "Rot", 1,
        {composedGroup("Samferdsel", 2, {composedGroup("Veg", 3, {deep, singleGroup("M\xE5l", 5, road)})}),
         singleGroup("m\xE5l", 6, road), singleGroup("Dyp", 7, road)});
    r.features->setFeatureTypeGroup(root);

    EXPECT_EQ(services->findFeatureTypeGroupById(4, root), deep);
    EXPECT_EQ(services->findFeatureTypeGroupById(6, root)->getName(), "m\xE5l");
    EXPECT_EQ(services->findFeatureTypeGroupById(1, root), nullptr); // the root itself is not a sub-group
    // Id 7 has the same name and lies nearer the root, so a search level by level would have found
    // that one instead.
    EXPECT_EQ(services->findFeatureTypeGroupByName("dyp", root), deep);
    // The last letter is folded and the byte \xE5 is compared as it is. Ids 5 and 6 both match,
    // and 5 comes first in the walk.
    EXPECT_EQ(services->findFeatureTypeGroupByName("M\xE5L", root)->getPersistentID(), 5);
    EXPECT_EQ(services->findFeatureTypeGroupByName("Vei", root), nullptr);
    EXPECT_EQ(services->findFeatureTypeGroupById(4, nullptr), nullptr);
}

} // namespace
