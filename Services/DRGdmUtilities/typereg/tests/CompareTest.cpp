/*
 * Runs the registry comparison on two small catalogues that differ in known ways and checks the
 * Norwegian conflict texts it produces. The fixture reads both catalogues afresh for each of its
 * tests, and run() passes an option string to the library and hands back the texts. The last test
 * skips the catalogues and calls the comparison class directly on types built by hand. Because the
 * catalogue strings and the expected texts depend on each other, a change to one field there
 * usually changes several expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DRGdmTypeRegistryExports.h"
#include "DRGdmTyperegistryCompare.h"
#include "TypeRegTest.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

// The code list KVAL has to stay last: the indented code rows that open the rest of each catalogue
// belong to it.
const std::string common =
    "OKTXT-VERSJON;3\nGEOMETRITYPE;KURVE;k\nGEOMETRITYPE;PUNKT;p\n"
    "NY-EGENSKAP;Integer;KOMM;KOMM;0;0;1;\"k\"\n"
    "NY-EGENSKAP;Real;BREDDE;BREDDE;0;0;1;2;\"b\"\n"
    "NY-EGENSKAP;CodeList;KVAL;KVAL;0;0;1;\"q\"\n";

// Code 2 and feature type Veg are deliberately given twice, to provoke the texts about duplicates.
// The -1 as upper count makes FELT repeated here, against 1 in the second catalogue.
const std::string first = "OBJEKTKATALOG;4;5;std1;V1;Forste\n" + common +
                          "\t1;a;1;\n\t2;b;2;\n\t2;b;2;\n"
                          "OBJTYPE;Veg;veg\n"
                          "\tEGENSKAP;Integer;KOMM;KOMM;0;1;1;\"\";\"1,2\"\n"
                          "\tEGENSKAP;CodeList;KVAL;KVAL;0;0;1;\"\"\n"
                          "\tEGENSKAP;Real;BREDDE;BREDDE;0;0;1;2;\"\"\n"
                          "\tEGENSKAP;Integer;FELT;FELT;0;0;-1;\"\"\n"
                          "\tROLLETYPE;del;d;0;1;1;association;a;Veg\n"
                          "\tGEOMETRITYPER;KURVE\n"
                          "OBJTYPE;Bare1;x\n\tGEOMETRITYPER;PUNKT\n"
                          "OBJTYPE;Veg;igjen\n"
                          "GRUPPE;\\G\\Veg;Veg;g\nGRUPPE;\\H\\Bare1;Bare1;h\n";

// Differs from the first field by field: KOMM has minimum 2 instead of 1, ZOZO name KOMMUNE and
// another constraint, BREDDE has 3 decimals instead of 2, and the role del names b instead of a.
// Group G is the same in both, so it must give no text.
const std::string second = "OBJEKTKATALOG;4;6;std2;V1;Andre\n" + common +
                           "\t1;a;1;\n\t3;c;3;\n"
                           "OBJTYPE;Veg;vei\n"
                           "\tEGENSKAP;Integer;KOMM;KOMMUNE;0;2;1;\"\";\"1,3\"\n"
                           "\tEGENSKAP;CodeList;KVAL;KVAL;0;0;1;\"\"\n"
                           "\tEGENSKAP;Real;BREDDE;BREDDE;0;0;1;3;\"\"\n"
                           "\tEGENSKAP;Integer;FELT;FELT;0;0;1;\"\"\n"
                           "\tROLLETYPE;del;d;0;1;1;association;b;Veg\n"
                           "\tGEOMETRITYPER;KURVE;PUNKT\n"
                           "OBJTYPE;Bare2;x\n\tGEOMETRITYPER;PUNKT\n"
                           "GRUPPE;\\G\\Veg;Veg;g\nGRUPPE;\\K\\Bare2;Bare2;k\n";

class Compare : public testing::Test {
protected:
    void SetUp() override
    {
        a = readCatalogue(first);
        b = readCatalogue(second);
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // a and b without checking them.
        ASSERT_TRUE(a && b);
    }

    // Every conflict must have level 20. A wrong level is a non-fatal failure, so the texts are
    // still returned and the caller's own checks run too.
    std::vector<std::string> run(const std::string& options, DRGdmTyperegistryCompare::IdPairs* pairs = nullptr)
    {
        ZdiConflictSet conflicts;
        DRGDM::compareComposedTypeRegistry(options, a.get(), b.get(), &conflicts, pairs);
        for (int i = 0; i < conflicts.numConflicts(); ++i)
            EXPECT_EQ(conflicts.getConflict(i)->getLevel(), 20);
        return texts(conflicts);
    }

    // The fixture owns both registries and lends raw pointers to the comparison, so they can be
    // used again after a run.
    Registry a;
    Registry b;
};

// Only the wanted text goes through L; the list is searched as it is. Tests that compare whole
// lists without this helper must wrap strings with letters such as ø in L themselves.
bool has(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), L(text)) != list.end();
}

TEST_F(Compare, EveryDifferenceIsReported)
{
    DRGdmTyperegistryCompare::IdPairs pairs;
    // Attribute types matched by name (by default they are matched by ZOZO name).
    const std::vector<std::string> found = run("CompareMatchZozoNameOnly=N", &pairs);
    // One difference can give two texts. KOMM is mandatory on both sides but with minimum 1
    // against 2, so it is reported once for each side, and the role del counts as missing on both
    // sides because its a and b do not match.
    const std::vector<std::string> expected = {
        "Objektkatalogene har ulik standard i første verdi: std1 i andre verdi: std2",
        "Objektkatalogene har ulik versjon: i første verdi: 4.5, i andre verdi: 4.6",
        "Objektkatalogene har ulike navn: i første verdi: Forste, i andre verdi: Andre",
        "Objekttypen er ikke unik i første objekttype:Veg",
        "Objekttypen mangler i første objekttype:Bare2",
        "Objekttypen mangler i andre objekttype:Bare1",
        "Ulik beskrivelse på objekttype:Veg",
        "Egenskap er definert som obligatorisk i andre objekttype:Veg egenskap:KOMM",
        "Egenskap er definert som obligatorisk i første objekttype:Veg egenskap:KOMM",
        "Ulike zozonavn for objekttype:Veg egenskap:KOMM i første verdi:KOMM i andre verdi:KOMMUNE",
        "Ulik beskrankning for objekttype:Veg egenskap:KOMM",
        "Kodelisteverdi er definert to ganger i første objekttype:Veg egenskap:KVAL verdi: 2",
        "Kodelisteverdi mangler i første objekttype:Veg egenskap:KVAL verdi: 3",
        "Kodelisteverdi mangler i andre objekttype:Veg egenskap:KVAL verdi: 2",
        "Ulikt antall desimaler for objekttype:Veg egenskap:BREDDE i første verdi:2 i andre verdi:3",
        "Egenskap er definert som gjentatt i første objekttype:Veg egenskap:FELT",
        "Rolletype mangler i første objekttype:Veg rolletypenavn: del",
        "Rolletype mangler i andre objekttype:Veg rolletypenavn: del",
        "Geometritype mangler i første objekttype:Veg geometritype: PUNKT",
        "Gruppe mangler i første gruppenavn: K",
        "Gruppe mangler i andre gruppenavn: H",
    };
    for (const std::string& text : expected)
        EXPECT_TRUE(has(found, text)) << text << "\n" << testing::PrintToString(found);
    // The expected texts are all distinct, so finding each of them and then matching the count
    // proves that nothing else was reported.
    EXPECT_EQ(found.size(), expected.size()) << testing::PrintToString(found);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
    // Looking at neighbours is enough to rule out duplicates only because the pairs were just
    // shown to be sorted.
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
    // The two registries themselves must be paired as well, not only what they contain.
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(static_cast<long long>(a->getPersistentID()),
                                                                  static_cast<long long>(b->getPersistentID()))),
              pairs.end());
}

TEST_F(Compare, MatchingByZozoName)
{
    // With default options KOMM and KOMMUNE find no partner, so what was a differing ZOZO name
    // above becomes one missing attribute on each side.
    const std::vector<std::string> found = run("");
    EXPECT_TRUE(has(found, "Egenskap mangler i første objekttype:Veg egenskap:KOMMUNE"));
    EXPECT_TRUE(has(found, "Egenskap mangler i andre objekttype:Veg egenskap:KOMM"));
}

TEST_F(Compare, OptionsAndLabels)
{
    const std::vector<std::string> quiet =
        run("compareversion=nei,CompareDescriptions=N,CompareZozoName=N,CompareConstraints=N,CompareRoleTypes=N,"
            "CompareFeatureTypes1=N,CompareFeatureTypes2=N,First=2023,Second=2024");
    // The standards do differ, so the missing text shows that a lower-case option name and the
    // value "nei" both work.
    EXPECT_FALSE(has(quiet, "Objektkatalogene har ulik standard i 2023 verdi: std1 i 2024 verdi: std2"));
    EXPECT_TRUE(has(quiet, "Objekttypen er ikke unik i 2023 objekttype:Veg"));
    EXPECT_TRUE(has(quiet, "Egenskap er definert som gjentatt i 2023 objekttype:Veg egenskap:FELT"));
    EXPECT_TRUE(has(quiet, "Ulikt antall desimaler for objekttype:Veg egenskap:BREDDE i 2023 verdi:2 i 2024 verdi:3"));
    EXPECT_FALSE(has(quiet, "Objekttypen mangler i 2023 objekttype:Bare2"));
    // Without identifier pairs the groups are not compared.
    EXPECT_FALSE(has(quiet, "Gruppe mangler i 2023 gruppenavn: K"));

    // A value after a blank is not trimmed; an empty value is no option.
    EXPECT_FALSE(has(run("CompareVersion= Y"), "Objektkatalogene har ulike navn: i første verdi: Forste, i andre verdi: Andre"));
    // The text about names depends on CompareVersion: " Y" with its blank turns it off, while an
    // empty value leaves the default, which reports it.
    EXPECT_TRUE(has(run("CompareVersion="), "Objektkatalogene har ulike navn: i første verdi: Forste, i andre verdi: Andre"));
    // Empty labels take the registries' names.
    EXPECT_TRUE(has(run("First=,Second=x"), "Objekttypen er ikke unik i første objekttype:Veg"));
    DRGdmTyperegistryCompare compare;
    // Quotes are kept as part of the label.
    compare.setOptions("First=\"a\"");
    EXPECT_EQ(compare.getFirstLabel(), "\"a\"");
    // An option name that is not recognised clears no bit, so the mask stays all ones. The name
    // that clears CompareMultiplicityMax is the one spelled as in the next call.
    compare.setOptions("CompareMultiplicityMax=N");
    EXPECT_EQ(compare.getOptions(), 0xFFFFFFFFu);
    compare.setOptions("CompareMulitplicityMax=N");
    EXPECT_EQ(compare.getOptions() & DRGdmTyperegistryCompare::CompareMultiplicityMax, 0u);
}

TEST_F(Compare, RepeatedTextsCollapseToTheLast)
{
    ZdiConflictSet conflicts;
    conflicts.addConflict(new ZdiConflict("x", 0, 0, 0, nullptr));
    conflicts.addConflict(new ZdiConflict("x", 1, 0, 0, nullptr));
    // Duplicates are removed from the whole set, including entries the caller added beforehand: of
    // the two "x" conflicts with levels 0 and 1, the one with level 1 remains.
    DRGDM::compareComposedTypeRegistry("", a.get(), a.get(), &conflicts, nullptr);
    ASSERT_EQ(count(conflicts, "x"), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 1);
    DRGDM::compareComposedTypeRegistry("", nullptr, a.get(), &conflicts, nullptr);
    EXPECT_EQ(count(conflicts, "Illegal input, ComposedTypeRegistry missing.", 20), 1);
    // No result to check here: the call only has to return when there is no conflict set.
    DRGDM::compareComposedTypeRegistry("", a.get(), b.get(), nullptr, nullptr);
}

TEST(CompareMembers, MultiplicitiesListsAndZozoMatching)
{
    ZdiFeatureType owner("Veg", "", false, 0);
    DRGdmTyperegistryCompare compare;
    ZdiConflictSet conflicts;
    ZdiIntegerAttributeType one("A", "A", "", false, 1, 1, nullptr);
    ZdiIntegerAttributeType two("A", "A", "", false, 2, 5, nullptr);
    compare.compareAttributeType(&owner, &one, &two, nullptr, &conflicts);
    // Compares the order as well as the texts. Maximum 5 against 1 gives the repeated text, and
    // the minimums 1 and 2 give a mandatory text for each side.
    EXPECT_EQ(texts(conflicts),
              (std::vector<std::string>{"Egenskap er definert som gjentatt i andre objekttype:Veg egenskap:A",
                                        "Egenskap er definert som obligatorisk i andre objekttype:Veg egenskap:A",
                                        L("Egenskap er definert som obligatorisk i første objekttype:Veg egenskap:A")}));
    ZdiConflictSet list;
    ZdiListAttributeType wrapper("A", "A", "", false, 0, -1, &one);
    ZdiIntegerAttributeType single("A", "A", "", false, 1, 1, nullptr);
    compare.compareAttributeType(&owner, &wrapper, &single, nullptr, &list);
    // The wrapper's minimum is 0 and the single attribute's is 1, yet no mandatory text appears;
    // only the repetition is reported, since the wrapped type has minimum 1 too.
    EXPECT_EQ(texts(list), std::vector<std::string>{L("Egenskap er definert som gjentatt i første objekttype:Veg egenskap:A")});

    ZdiFeatureType f1("Veg", "", false, 0), f2("Veg", "", false, 0);
    ZdiIntegerAttributeType navn1("NAVN", "NAVN2", "", false, 0, 1, nullptr);
    ZdiIntegerAttributeType navn2("ANNET", "NAVN2", "", false, 0, 1, nullptr);
    f1.addAttributeType(&navn1);
    f2.addAttributeType(&navn2);
    ZdiConflictSet byZozo;
    // NAVN and ANNET share the ZOZO name NAVN2, so they are matched by default and their different
    // names are not reported.
    compare.compareAttributeTypeLists(&f2, &f1, &f2, nullptr, &byZozo);
    EXPECT_EQ(byZozo.numConflicts(), 0);
    compare.setOptions("CompareMatchZozoNameOnly=N");
    compare.compareAttributeTypeLists(&f2, &f1, &f2, nullptr, &byZozo);
    // Matched by name, neither attribute finds a partner, which gives one conflict for each. The
    // set was still empty after the first call, so both come from the second.
    EXPECT_EQ(byZozo.numConflicts(), 2);
    // The attribute types are locals declared after the feature types and are destroyed before
    // them, so they must be detached first or f1 and f2 would be left holding dangling pointers.
    f1.clearAttributeTypes();
    f2.clearAttributeTypes();
}

} // namespace
