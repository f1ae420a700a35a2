/*
 * Tests how the attribute types of several feature types are listed as paths, intersected, joined
 * and given combined constraints, and how attributes are built from types and from text. The
 * fixture fills one attribute registry and one feature-type registry, and its tests then pick
 * feature types by name or index and compare the paths and constraints that come back. The
 * remaining tests need no registry; the skeleton tests build their types on the stack. Paths are
 * compared in order, so the order in which the fixture adds members and feature types is part of
 * what is expected.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmEquality.h"
#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace {

// Both ends are inclusive, and the upper bound is the left child: range(101, 2030) is AND(<= 2030,
// >= 101). The caller receives a new tree, which a test must own or hand to a type.
ZdiConstraintNode* range(int low, int high)
{
    return new ZdiAND(new ZdiLessThanOrEqual(false, new ZdiIntegerAttribute("", nullptr, high)),
                      new ZdiGreaterThanOrEqual(false, new ZdiIntegerAttribute("", nullptr, low)));
}

ZdiConstraintNode* equals(int value)
{
    return new ZdiEqual(false, new ZdiIntegerAttribute("", nullptr, value));
}

// Feature types A (KOMM, TEKST{STRENG, SKRIFTKODE}, HØYDE, NAVN list), B (KOMM, HØYDE,
// TEKST), C (nothing in common with A), all in one feature-type registry.
class Lists : public testing::Test {
protected:
    // Registers the type and hands it back as the base pointer, so a new type can be registered
    // and added to a feature type in one expression. Code that needs the struct or list interface
    // must cast back.
    ZdiAttributeType* keep(ZdiAttributeType* type)
    {
        attributes.addAttributeType(type);
        return type;
    }

    void SetUp() override
    {
        auto* a = new ZdiFeatureType("A", "", false, 0);
        // This one struct object is added to both A and B below, so their TEKST paths lead to the
        // same member types.
        auto* tekst = static_cast<ZdiStructAttributeType*>(keep(new ZdiStructAttributeType("Tekst", "TEKST", "", false, 0, 1)));
        tekst->addAttributeType(keep(new ZdiStringAttributeType("S", "STRENG", "", false, 0, 1, nullptr)));
        tekst->addAttributeType(keep(new ZdiIntegerAttributeType("K", "SKRIFTKODE", "", false, 0, 1, nullptr)));
        a->addAttributeType(keep(new ZdiIntegerAttributeType("K", "KOMM", "", false, 0, 1, range(101, 2030))));
        a->addAttributeType(tekst);
        a->addAttributeType(keep(new ZdiRealAttributeType("H", L("HØYDE"), "", false, 0, 1, nullptr)));
        auto* element = static_cast<ZdiSingleAttributeType*>(keep(new ZdiStringAttributeType("N", "NAVN", "", false, 0, 1, nullptr)));
        // The list and its element share the name NAVN, yet the plain listing shows NAVN once. The
        // maximum of -1 differs from the 1 used for the single attributes.
        a->addAttributeType(keep(new ZdiListAttributeType("N", "NAVN", "", false, 0, -1, element)));
        auto* b = new ZdiFeatureType("B", "", false, 0);
        // KOMM in B allows 301 or 1103, both inside A's 101 to 2030, so the two constraints differ
        // but do not exclude each other.
        b->addAttributeType(keep(new ZdiIntegerAttributeType("K", "KOMM", "", false, 0, 1,
                                                             new ZdiOR(equals(301), equals(1103)))));
        // HØYDE is constrained here but not in A, which lets a test combine a constraint with
        // none.
        b->addAttributeType(keep(new ZdiRealAttributeType("H", L("HØYDE"), "", false, 0, 1,
                                                          new ZdiGreaterThan(false, new ZdiRealAttribute("", nullptr, 0)))));
        b->addAttributeType(tekst);
        auto* c = new ZdiFeatureType("C", "", false, 0);
        c->addAttributeType(keep(new ZdiIntegerAttributeType("X", "X", "", false, 0, 1, nullptr)));
        // D shares only KOMM with A, with an equal constraint in a separate tree. That tests
        // comparison by content, not by pointer.
        auto* d = new ZdiFeatureType("D", "", false, 0);
        d->addAttributeType(keep(new ZdiIntegerAttributeType("K", "KOMM", "", false, 0, 1, range(101, 2030))));
        // The order gives the indexes that tests use later: A is 0 and D is 3.
        for (ZdiFeatureType* t : {a, b, c, d})
            features.addFeatureType(t);
    }

    // Returns only the paths and drops the type pointers. The names are taken by value because the
    // listing may add to the vector it is given, as the test with a feature of type D shows.
    std::vector<std::string> paths(int bits, std::vector<std::string> names)
    {
        DRGdmType::AttributeTypeList list;
        DRGdmType().collectAttributeTypes(bits, &features, names, list, nullptr);
        std::vector<std::string> result;
        for (const auto& entry : list)
            result.push_back(entry.first);
        return result;
    }

    // Declared before the feature registry and therefore destroyed after it, since the feature
    // types there point at the attribute types registered here.
    ZdiAttributeTypeRegistry attributes{"a", 1, 0};
    ZdiFeatureTypeRegistry features{"f", 1, 0, nullptr};
};

using Paths = std::vector<std::string>;

TEST_F(Lists, PathsOfOneFeatureType)
{
    EXPECT_EQ(paths(0, {"A"}), (Paths{"KOMM", "TEKST.STRENG", "TEKST.SKRIFTKODE", L("HØYDE"), "NAVN"}));
    // The lower-case name still finds A, and only the separator inside a path changes.
    EXPECT_EQ(paths(DRGDM::DollarSeparator, {"a"}),
              (Paths{"KOMM", "TEKST$STRENG", "TEKST$SKRIFTKODE", L("HØYDE"), "NAVN"}));
    // Groups get entries of their own ahead of their members: TEKST under its name, the list with
    // an empty path. That makes seven entries instead of five.
    EXPECT_EQ(paths(DRGDM::IncludeGroups, {"A"}),
              (Paths{"KOMM", "TEKST", "TEKST.STRENG", "TEKST.SKRIFTKODE", L("HØYDE"), "", "NAVN"}));
}

TEST_F(Lists, IntersectionAndUnion)
{
    // The result follows A's order, not B's, where HØYDE comes before TEKST. NAVN drops out
    // because B lacks it.
    EXPECT_EQ(paths(0, {"A", "B"}), (Paths{"KOMM", "TEKST.STRENG", "TEKST.SKRIFTKODE", L("HØYDE")}));
    // An unknown name between two known ones is skipped; it does not empty the intersection.
    EXPECT_EQ(paths(0, {"A", "Ingen", "B"}), paths(0, {"A", "B"}));
    // A union keeps the paths of the first type in order and then appends the new ones of the
    // next, here X from C.
    EXPECT_EQ(paths(DRGDM::UnionOfTypes, {"B", "C"}),
              (Paths{"KOMM", L("HØYDE"), "TEKST.STRENG", "TEKST.SKRIFTKODE", "X"}));
    // Nothing in common: the caller's list keeps what it held.
    DRGdmType::AttributeTypeList list{{"held", nullptr}};
    // A and C share no path, so the returned 1 matches the entry already held, not a common
    // attribute.
    std::vector<std::string> names{"A", "C"};
    EXPECT_EQ(DRGDM::getAttributeTypesAsList(&features, names, list, nullptr), 1);
}

TEST_F(Lists, ComputedAndPresentNames)
{
    ZdiFeatureTypeRegistry empty("e", 1, 0, nullptr);
    DRGdmType::AttributeTypeList list;
    std::vector<std::string> names;
    // With a null feature, an empty registry and no names, the flag alone yields these 13 entries.
    EXPECT_EQ(DRGDM::getAttributeTypesAsList(DRGDM::IncludeComputedAndPresent, nullptr, &empty, names, list, nullptr),
              13);
    // A feature of type D: its type joins the names and the intersection replaces the list.
    ZdiFeature feature(features.getFeatureType(3));
    // D has no TEKST, so TEKST.STRENG can reach the result only through the attribute present on
    // the feature.
    auto* tekst = new ZdiStructAttribute("TEKST", nullptr);
    tekst->addAttribute(new ZdiStringAttribute("STRENG", nullptr, "x"));
    feature.addAttribute(tekst);
    DRGdmType::AttributeTypeList found;
    std::vector<std::string> some{"A"};
    DRGDM::getAttributeTypesAsList(DRGDM::IncludeComputedAndPresent, &feature, &features, some, found, nullptr);
    EXPECT_EQ(some, (std::vector<std::string>{"A", "D"}));
    // KOMM is what A and D share; TEKST.STRENG comes from the feature itself and carries a null
    // type. The 13 entries of the call above are not among them.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, "KOMM");
    EXPECT_EQ(found[1].first, "TEKST.STRENG");
    EXPECT_EQ(found[1].second, nullptr);
}

TEST(InternalAttributeTypes, Lists)
{
    const auto& computed = DRGDM::getInternalAttributeTypes(DRGDM::ComputedAttributes);
    const auto& system = DRGDM::getInternalAttributeTypes(DRGDM::SystemAttributes);
    // The value 5 needs a cast to the filter type. It gives 40 names, two fewer than 30 + 12, so
    // the list is not the other two laid end to end.
    const auto& all = DRGDM::getInternalAttributeTypes(static_cast<DRGDM::InternalAttributeTypeFilter>(5));
    EXPECT_EQ(computed.size(), 30u);
    EXPECT_EQ(system.size(), 12u);
    ASSERT_EQ(all.size(), 40u);
    EXPECT_EQ((std::vector<std::string>(all.begin(), all.begin() + 5)),
              (std::vector<std::string>{"ANTALL-BUER", "ANTALL-PUNKTER", "ANTALL-TEIGER", L("ANTALL-ØYER"), "AREAL"}));
    const auto referanser = std::find(all.begin(), all.end(), "Referanser");
    ASSERT_NE(referanser, all.end());
    // Every name ahead of Referanser must begin with an ASCII capital; names after it are not
    // checked.
    for (auto it = all.begin(); it != referanser; ++it)
        EXPECT_TRUE((*it)[0] >= 'A' && (*it)[0] <= 'Z') << *it;
    // Compares addresses: asking twice with the same filter returns the same list object, not an
    // equal copy.
    EXPECT_EQ(&computed, &DRGDM::getInternalAttributeTypes(DRGDM::ComputedAttributes));
}

TEST_F(Lists, CombinedConstraints)
{
    using Result = std::vector<std::pair<std::string, std::unique_ptr<ZdiAttributeType>>>;
    ZdiConflictSet conflicts;
    Result one;
    // A single name already gives copies: the constraint equals the registered one, but the type
    // is a different object, owned by the result.
    DRGDM::getAttributeTypesWithCombinedConstraints(features, {"A"}, one, conflicts);
    ASSERT_EQ(one.size(), 5u);
    auto* komm = static_cast<ZdiPrimitiveAttributeType*>(one[0].second.get());
    std::unique_ptr<ZdiConstraintNode> expected(range(101, 2030));
    EXPECT_TRUE(DRGDM::equalConstraints(komm->getConstraint(), expected.get()));
    EXPECT_NE(komm, features.getFeatureType(0)->getAttributeType(0));

    Result two;
    DRGDM::getAttributeTypesWithCombinedConstraints(features, {"A", "B"}, two, conflicts);
    // NAVN is missing in B: the last entry takes its place.
    std::vector<std::string> got;
    for (const auto& e : two)
        got.push_back(e.first);
    EXPECT_EQ(got, (std::vector<std::string>{"KOMM", "TEKST.STRENG", "TEKST.SKRIFTKODE", L("HØYDE")}));
    // The constraint of the later type is the left operand: B's OR first, then A's range. The
    // expected tree is built in that order.
    std::unique_ptr<ZdiConstraintNode> both(new ZdiAND(new ZdiOR(equals(301), equals(1103)), range(101, 2030)));
    EXPECT_TRUE(DRGDM::equalConstraints(static_cast<ZdiPrimitiveAttributeType*>(two[0].second.get())->getConstraint(),
                                        both.get()));
    // Only B constrains HØYDE, so its GreaterThan stands alone with no AND around it.
    auto* hoyde = static_cast<ZdiPrimitiveAttributeType*>(two[3].second.get());
    ASSERT_NE(hoyde->getConstraint(), nullptr);
    EXPECT_EQ(hoyde->getConstraint()->type_str(), "GreaterThan");

    Result same;
    // KOMM has equal constraints in A and D, and A is named twice, yet nothing is joined: the AND
    // on top is the range's own, as the comparison with a single range confirms.
    DRGDM::getAttributeTypesWithCombinedConstraints(features, {"A", "D", "A"}, same, conflicts);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(static_cast<ZdiPrimitiveAttributeType*>(same[0].second.get())->getConstraint()->type_str(), "AND");
    std::unique_ptr<ZdiConstraintNode> single(range(101, 2030));
    EXPECT_TRUE(DRGDM::equalConstraints(static_cast<ZdiPrimitiveAttributeType*>(same[0].second.get())->getConstraint(),
                                        single.get()));

    Result untouched;
    untouched.emplace_back("held", nullptr);
    // Neither an empty list of names nor an unknown first name touches the result, even when a
    // known name follows. No conflict is reported by any call in this test.
    DRGDM::getAttributeTypesWithCombinedConstraints(features, {}, untouched, conflicts);
    DRGDM::getAttributeTypesWithCombinedConstraints(features, {"Ingen", "A"}, untouched, conflicts);
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_EQ(conflicts.numConflicts(), 0);
}

TEST(Skeletons, ValuesFromText)
{
    ZdiIntegerAttributeType komm("K", "KOMM", "", false, 0, 1, nullptr);
    ZdiFeature feature;
    // A range contributes its two ends and not the values between, so 3-5 gives 3 and 5 but no 4.
    // On a feature the values are gathered in one new list named after the type.
    DRGDM::addValues("1, 3-5", &komm, &feature);
    ASSERT_EQ(feature.numAttributes(), 1);
    auto* list = dynamic_cast<ZdiListAttribute*>(feature.getAttribute(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getName(), "KOMM");
    std::vector<int> values;
    for (int i = 0; i < list->numAttributes(); ++i)
        values.push_back(static_cast<ZdiIntegerAttribute*>(list->getAttribute(i))->getValue());
    EXPECT_EQ(values, (std::vector<int>{1, 3, 5}));
    // With a list as owner the values are appended to it directly. The three calls add -99999,
    // then 0 and 99999, then 0 and 7: a leading minus is read as a range sign with nothing before
    // it, not as a negative sign.
    DRGDM::addValues("", &komm, list);
    DRGDM::addValues("-99999 ", &komm, list);
    DRGDM::addValues("-7", &komm, list);
    values.clear();
    for (int i = 0; i < list->numAttributes(); ++i)
        values.push_back(static_cast<ZdiIntegerAttribute*>(list->getAttribute(i))->getValue());
    EXPECT_EQ(values, (std::vector<int>{1, 3, 5, -99999, 0, 99999, 0, 7}));
    ZdiIntegerAttribute notAnOwner("x", nullptr, 1);
    // An integer attribute can hold no values of its own, so this checks only that the call
    // returns.
    DRGDM::addValues("1", &komm, &notAnOwner);
}

TEST(Skeletons, AttributesFromTypes)
{
    ZdiFeature feature;
    ZdiDateAttributeType date("D", "DATO", "", false, 0, 1, nullptr);
    // A date is written even when the flag is false, with -99999 as its value; the integer below
    // is written only when the flag is true, and then as a list of one.
    DRGDM::writeAttribute(&date, &feature, false);
    ASSERT_EQ(feature.numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiDateAttribute*>(feature.getAttribute(0))->getValue(), -99999);
    ZdiIntegerAttributeType integer("I", "I", "", false, 0, 1, nullptr);
    DRGDM::writeAttribute(&integer, &feature, false);
    EXPECT_EQ(feature.numAttributes(), 1);
    DRGDM::writeAttribute(&integer, &feature, true);
    ASSERT_EQ(feature.numAttributes(), 2);
    EXPECT_EQ(static_cast<ZdiListAttribute*>(feature.getAttribute(1))->numAttributes(), 1);
    ZdiCodeListAttributeType codes("C", "KODE", "", false, 0, 1, nullptr);
    for (const char* code : {"a", "b", "c"})
        codes.addCodeType(new ZdiCodeType(code, "", code));
    // The list receives one entry per code, in the order the codes were added.
    DRGDM::writeAttribute(&codes, &feature, true);
    auto* codeList = static_cast<ZdiListAttribute*>(feature.getAttribute(2));
    ASSERT_EQ(codeList->numAttributes(), 3);
    EXPECT_EQ(static_cast<ZdiCodeListAttribute*>(codeList->getAttribute(2))->getValue(), "c");
    ZdiStructAttributeType structType("S", "S", "", false, 0, 1);
    ZdiBoolAttributeType flag("B", "B", "", false, 0, 1, nullptr);
    // The members live on the stack, so the struct type must only refer to them and not delete
    // them.
    structType.addAttributeType(&flag);
    structType.addAttributeType(&integer);
    structType.addAttributeType(&date);
    // The flag is true, yet the integer member leaves nothing in the struct, unlike the direct
    // call above.
    DRGDM::writeAttribute(&structType, &feature, true);
    auto* skeleton = static_cast<ZdiStructAttribute*>(feature.getAttribute(3));
    ASSERT_EQ(skeleton->numAttributes(), 2);  // the yes/no list and the date
    EXPECT_EQ(skeleton->getAttribute(0)->type_str(), "ListAttribute");
    // A list or struct does not go into a list.
    ZdiListAttribute list("L", nullptr);
    // The list stays the caller's.
    auto refused = std::make_unique<ZdiListAttribute>("x", nullptr);
    DRGDM::addAttribute(refused.get(), &list);
    DRGDM::writeAttribute(&structType, &list, false);
    EXPECT_EQ(list.numAttributes(), 0);
}

} // namespace
