// Comparison of attributes: value texts, two values of any kind, named attributes of two
// objects and of two features, and merge targets.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

// The text depends on the kind of the value and, for reals, on the type: two decimals are declared
// for typed, and 1.5 becomes 1.50, while a real without a type gets three.
TEST(ValueText, ByKind)
{
    t::Types types;
    DRGdmAttribute access;
    ZdiBoolAttribute yes("", nullptr, true);
    ZdiRealAttribute typed("", types.real("R", 2), 1.5);
    ZdiRealAttribute untyped("", nullptr, 1.5);
    // A date of 0 and a date-time set to unknown both come out as 10000101, so the text alone
    // cannot tell an unset value from that real date.
    ZdiDateAttribute emptyDate("", nullptr, 0);
    ZdiDateAttribute date("", nullptr, 20200101);
    ZdiDateTimeAttribute dateTime("", nullptr, 20200101120000);
    // The time part 999999 is no time of day; such a value is written as its date only, without
    // the six time digits.
    ZdiDateTimeAttribute dateOnly("", nullptr, 20200101999999);
    ZdiDateTimeAttribute unset("", nullptr, ZdiDateTimeAttribute::unknown);
    ZdiEnumAttribute enumeration("", nullptr);
    EXPECT_EQ(access.valueToString(&yes), "JA");
    EXPECT_EQ(access.valueToString(&typed), "1.50");
    EXPECT_EQ(access.valueToString(&untyped), "1.500");
    EXPECT_EQ(access.valueToString(&emptyDate), "10000101");
    EXPECT_EQ(access.valueToString(&date), "20200101");
    EXPECT_EQ(access.valueToString(&dateTime), "20200101120000");
    EXPECT_EQ(access.valueToString(&dateOnly), "20200101");
    EXPECT_EQ(access.valueToString(&unset), "10000101");
    EXPECT_EQ(access.valueToString(&enumeration), "");
    EXPECT_EQ(access.valueToString(nullptr), "");
}

// Values are joined in sorted order, and parentheses appear only from two values on, so a single
// value reads like a plain attribute value.
TEST(ValueText, Sets)
{
    DRGdmAttribute access;
    EXPECT_EQ(access.valueSetToString({}), "");
    EXPECT_EQ(access.valueSetToString({"A"}), "A");
    EXPECT_EQ(access.valueSetToString({"B", "A"}), "(A,B)");
    // Thirty values of 7 characters would give 30 * 7 + 29 commas + 2 parentheses = 241
    // characters. The text is cut after 50, the opening parenthesis included, and the four
    // characters "...)" close it, which makes 54.
    std::set<std::string> many;
    for (int i = 10; i < 40; ++i)
        many.insert("value" + std::to_string(i));
    const std::string text = access.valueSetToString(many);
    EXPECT_EQ(text.size(), 54u);
    EXPECT_EQ(text.substr(50), "...)");
}

TEST(MergeValues, KindsAndTolerances)
{
    DRGdmAttribute access;
    struct Case {
        ZdiAttribute* first;
        ZdiAttribute* second;
        bool equal;
    };
    // r1 differs from r2 by 0.00005 and counts as equal, r3 differs by 0.0002 and does not, so the
    // tolerance for reals lies between the two.
    ZdiRealAttribute r1("", nullptr, 1.00005);
    ZdiRealAttribute r2("", nullptr, 1.0);
    ZdiRealAttribute r3("", nullptr, 1.0002);
    // A difference of 0.005 is accepted here, far beyond the tolerance of the reals above. The
    // calls below pass the name N, so it is the attribute's own name DREI that brings the wider
    // tolerance.
    ZdiRealAttribute turn1("DREI", nullptr, 1.005);
    ZdiRealAttribute turn2("DREI", nullptr, 1.0);
    ZdiDateAttribute date("", nullptr, 20200101);
    ZdiDateTimeAttribute midnight("", nullptr, 20200101000000);
    ZdiDateTimeAttribute noon("", nullptr, 20200101120000);
    ZdiStringAttribute a("", nullptr, "a");
    ZdiStringAttribute b("", nullptr, "b");
    ZdiIntegerAttribute one("", nullptr, 1);
    // A date equals a date-time only when the time is midnight. Values of unrelated kinds are
    // unequal, but a missing second value counts as equal.
    const Case cases[] = {
        {&r1, &r2, true},         {&r3, &r2, false},    {&turn1, &turn2, true},
        {&date, &midnight, true}, {&date, &noon, false}, {&a, &b, false},
        {&a, &one, false},        {&a, nullptr, true},
    };
    for (const Case& c : cases) {
        ZdiConflictSet conflicts;
        EXPECT_EQ(access.mergeAttributeValues(c.first, c.second, "N", 0, 0, &conflicts), c.equal);
    }
    // The differing kinds are reported even with flags 0 and although the pair counts as equal, so
    // a conflict in the set does not by itself mean that the comparison failed.
    ZdiConflictSet conflicts;
    access.mergeAttributeValues(&date, &midnight, "D", 0, 0, &conflicts);
    EXPECT_EQ(t::texts(conflicts),
              std::vector<std::string>{"Egenskapene er av forskjellige typer: D (DateAttribute(Unknown), "
                                       "DateTimeAttribute(Unknown))"});
}

// Flag 8 reports differing values and flag 16 equal ones; without the flag the result is the same
// but no text is written. The argument after the flags is the feature id that the conflict
// carries.
TEST(MergeValues, Reports)
{
    DRGdmAttribute access;
    // The star matches any text only as the second value: "ord" against "*" is equal, but "*"
    // against "ord" is a difference. As the first value it still equals an empty text.
    ZdiStringAttribute star("", nullptr, "*");
    ZdiStringAttribute empty("", nullptr, "");
    ZdiStringAttribute word("", nullptr, "ord");
    ZdiConflictSet conflicts;
    EXPECT_TRUE(access.mergeAttributeValues(&star, &empty, "S", 8, 0, &conflicts));
    EXPECT_FALSE(access.mergeAttributeValues(&star, &word, "S", 8, 3, &conflicts));
    EXPECT_TRUE(access.mergeAttributeValues(&word, &star, "S", 8, 0, &conflicts));
    EXPECT_TRUE(access.mergeAttributeValues(&word, &word, "S", 16, 0, &conflicts));
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{"Egenskap S er ulike : *, ord", "Egenskap S er like : ord"}));
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 3);

    std::unique_ptr<ZdiListAttribute> two(t::list("L", {t::integer("L", 1), t::integer("L", 2)}));
    std::unique_ptr<ZdiListAttribute> three(t::list("L", {t::integer("L", 1), t::integer("L", 2), t::integer("L", 3)}));
    // The same two numbers in another order: lists are compared position by position here, so the
    // pair is unequal although the counts agree.
    std::unique_ptr<ZdiListAttribute> swapped(t::list("L", {t::integer("L", 2), t::integer("L", 1)}));
    conflicts.clearConflicts();
    EXPECT_FALSE(access.mergeAttributeValues(two.get(), three.get(), "L", 0, 0, &conflicts));
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Ulikt antall av gjentatte egenskaper. ( L )"});
    EXPECT_FALSE(access.mergeAttributeValues(two.get(), swapped.get(), "L", 0, 0, &conflicts));
    // With flag 8 a list has no comparison text, so the pair ends equal.
    EXPECT_TRUE(access.mergeAttributeValues(two.get(), three.get(), "L", 8, 0, &conflicts));
}

TEST(MergeValues, Structs)
{
    DRGdmAttribute access;
    std::unique_ptr<ZdiStructAttribute> first(
        t::record("K", {t::integer("SYNBARHET", 0), t::integer("A", 1), t::integer("B", 2)}));
    std::unique_ptr<ZdiStructAttribute> second(t::record("K", {t::integer("A", 1), t::integer("B", 3), t::integer("C", 4)}));
    ZdiConflictSet conflicts;
    // Flags 1 and 2 ask for attributes missing on the first and on the second side, 8 for
    // differing values. B (2 against 3) and C are reported, while SYNBARHET, found only in the
    // first struct, is passed over in silence.
    EXPECT_FALSE(access.mergeAttributeValues(first.get(), second.get(), "K", 1 | 2 | 8, 0, &conflicts));
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{"Egenskap B er ulike : 2, 3",
                                                             L("Egenskap C mangler på første objekt.")}));
}

TEST(CompareFeatures, TypesHeightsAndNames)
{
    t::Types types;
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    std::list<std::string> names;
    auto road = t::feature({t::integer("A", 1)}, {}, types.feature("Veg", {}));
    auto path = t::feature({t::integer("A", 2)}, {}, types.feature("Sti", {}));
    // Different feature types end the comparison at once: all five flags are set and A differs (1
    // against 2), yet the type conflict is the only text.
    EXPECT_FALSE(access.compareAttributes(road.get(), path.get(), names, 31, &conflicts));
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Objekttypene er forskjellige. ( Veg, Sti )"});

    auto low = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 10.0))});
    auto close = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 10.00005))});
    auto high = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 10.0002))});
    conflicts.clearConflicts();
    // X exists on neither feature and flags 0 ask for no report of it, so the heights alone
    // decide. A difference of 0.00005 passes and one of 0.0002 does not.
    names = {"X"};
    EXPECT_TRUE(access.compareAttributes(low.get(), close.get(), names, 0, &conflicts));
    EXPECT_FALSE(access.compareAttributes(low.get(), high.get(), names, 0, &conflicts));
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{L("Objektene har forskjellig høyde.( 10.000000, 10.000200 )")});

    // Under the root type the names come from the first feature, IDENT included.
    auto rootA = t::feature({t::str("IDENT", "1"), t::str("OPPDATERINGSDATO", "x")}, {},
                            types.feature("MolvinObject", {}));
    auto rootB = t::feature({t::str("IDENT", "2")}, {}, types.feature("MolvinObject", {}));
    // The list must be empty here: the call fills it with the names it compares, which the test
    // reads back afterwards.
    names.clear();
    conflicts.clearConflicts();
    EXPECT_FALSE(access.compareAttributes(rootA.get(), rootB.get(), names, 8, &conflicts));
    // OPPDATERINGSDATO is left out although the first feature has it. IDENT stays in, and its
    // values 1 and 2 make the result false.
    EXPECT_EQ(names, std::list<std::string>{"IDENT"});

    ZdiAttributeType* zozo = types.string("NAVN");
    // The attribute has an empty name of its own and is known only through its type NAVN. The
    // feature is compared with itself because only the collected names matter: the type declares
    // IDENT too, but under an ordinary type it is not taken.
    auto typedA = t::feature({t::str("", "a", zozo)}, {}, types.feature("Navn", {types.string("IDENT"), zozo}));
    names.clear();
    access.compareAttributes(typedA.get(), typedA.get(), names, 0, &conflicts);
    EXPECT_EQ(names, std::list<std::string>{"NAVN"});
}

TEST(CompareNamed, ListsAgainstSingles)
{
    DRGdmAttribute access;
    auto single = t::feature({t::integer("N", 5)});
    single->setPersistentID(11);
    auto repeated = t::feature({t::list("N", {t::integer("N", 5), t::integer("N", 10)})});
    repeated->setPersistentID(22);
    ZdiConflictSet conflicts;
    // Single and repeated values are compared as sets. 5 is on both sides and gives the text for
    // flag 16; 10 is only on the second, so flag 1 reports it as missing on the first, with the id
    // 11 of that feature.
    EXPECT_FALSE(access.compareNamedAttributes(single.get(), repeated.get(), {"N"}, 1 | 8 | 16, &conflicts));
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{"Egenskap N er like : 5",
                                                             L("Egenskap N mangler på første objekt.")}));
    EXPECT_EQ(conflicts.getConflict(1)->getFeatureId(), 11);

    // A value repeated within one feature counts once, so A, A equals a single A even with all
    // flags set.
    auto doubled = t::feature({t::list("N", {t::str("N", "A"), t::str("N", "A")})});
    auto plain = t::feature({t::str("N", "A")});
    conflicts.clearConflicts();
    EXPECT_TRUE(access.compareNamedAttributes(doubled.get(), plain.get(), {"N"}, 31, &conflicts));

    std::list<std::string> longValues;
    auto many = t::feature({t::list("N", {})});
    auto* list = static_cast<ZdiListAttribute*>(many->getAttribute(0));
    // Thirty values of 14 characters are far more than a set text holds, so the first side of the
    // message must end in the shortened form before the second value follows.
    for (int i = 0; i < 30; ++i)
        list->addAttribute(t::str("N", "long value " + std::to_string(100 + i)));
    auto other = t::feature({t::str("N", "other")});
    conflicts.clearConflicts();
    EXPECT_FALSE(access.compareNamedAttributes(many.get(), other.get(), {"N"}, 8, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    const std::string text = conflicts.getConflict(0)->getDescription();
    EXPECT_NE(text.find("...), other"), std::string::npos) << text;
}

TEST(CompareNamed, MissingAttributes)
{
    DRGdmAttribute access;
    auto empty = t::feature({});
    auto hidden = t::feature({t::integer("SYNBARHET", 0)});
    ZdiConflictSet conflicts;
    // Without names nothing is reported, even with all flags and with SYNBARHET on one side only.
    EXPECT_TRUE(access.compareNamedAttributes(empty.get(), hidden.get(), {}, 31, &conflicts));
    // Flags 11 are 1 + 2 + 8. An attribute missing on both sides needs flag 4 to count, as the
    // next call with X shows.
    EXPECT_TRUE(access.compareNamedAttributes(empty.get(), empty.get(), {"X"}, 11, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 0);
    EXPECT_FALSE(access.compareNamedAttributes(empty.get(), empty.get(), {"X"}, 4, &conflicts));
    // SYNBARHET is treated unevenly: missing on the first feature it is ignored, missing on the
    // second it is reported, under the same flags.
    EXPECT_TRUE(access.compareNamedAttributes(empty.get(), hidden.get(), {"SYNBARHET"}, 11, &conflicts));
    EXPECT_FALSE(access.compareNamedAttributes(hidden.get(), empty.get(), {"SYNBARHET"}, 11, &conflicts));
    EXPECT_EQ(t::texts(conflicts), (std::vector<std::string>{L("Egenskap X mangler på begge objekter."),
                                                             L("Egenskap SYNBARHET mangler på andre objekt.")}));
}

// The call returns the feature's existing attribute of the same name, letter case included, or
// null. The attribute passed in lives on the stack here, so the call must not take ownership of
// it.
TEST(MergeTarget, ByExactName)
{
    DRGdmAttribute access;
    auto feature = t::feature({t::list(L("HØYDE"), {t::real(L("HØYDE"), 1)}), t::integer("NR", 1)});
    ZdiIntegerAttribute number("NR", nullptr, 2);
    EXPECT_EQ(access.mergeAttribute(feature.get(), &number), feature->getAttribute(1));
    ZdiRealAttribute lower(L("høyde"), nullptr, 2);
    EXPECT_EQ(access.mergeAttribute(feature.get(), &lower), nullptr);
    EXPECT_EQ(feature->numAttributes(), 2);
    ZdiRealAttribute height(L("HØYDE"), nullptr, 2);
    // Null has a second meaning here: the repeated HØYDE was a list, and it has been removed from
    // the feature. Only the attribute count, down from 2 to 1, tells this from a name that was not
    // found, and later indices move down with it.
    EXPECT_EQ(access.mergeAttribute(feature.get(), &height), nullptr);
    EXPECT_EQ(feature->numAttributes(), 1);
}
