/*
 * Writes small files of allowed attribute combinations, loads each into a validator and checks
 * what it accepts. A file holds one or more sets: an OBJTYPE line naming object types, a line of
 * attribute names, then rows of values or patterns. The tests build features, pass them to
 * validate, and read both the returned verdict and the conflicts gathered in the set they hand in.
 * The texts that attribute values are compared by, and the height taken from a position, are
 * checked the same way.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmAttributeConstraintSets.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"

namespace {

// Takes ownership of the raw pointer the loader returns. A refused file gives an empty pointer,
// which FileValidity tests for and the other tests rule out with ASSERT_TRUE before going on.
std::unique_ptr<DRGDM::IAttributeCombinations> load(const TempDir& dir, const std::string& text)
{
    return std::unique_ptr<DRGDM::IAttributeCombinations>(
        DRGDM::getAttributeCombinationsValidator(dir.write("k.txt", text)));
}

// An empty argument leaves its attribute out altogether instead of adding one with an empty value,
// so veg("K", "") has no VEGSTATUS. The caller owns the feature. The id 42 is looked for later in
// the conflict.
ZdiFeature* veg(const std::string& kategori, const std::string& status)
{
    auto* feature = new ZdiFeature;
    feature->setPersistentID(42);
    feature->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, "Veg"));
    if (!kategori.empty())
        feature->addAttribute(new ZdiStringAttribute("VEGKATEGORI", nullptr, kategori));
    if (!status.empty())
        feature->addAttribute(new ZdiStringAttribute("VEGSTATUS", nullptr, status));
    return feature;
}

TEST(ConstraintSets, FileValidity)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // A valid file needs an OBJTYPE line first, then names and at least one full row. The empty
    // field in E;;V does not fill one of the three columns of A;B;C, so that row is refused, while
    // E;V;X under A;B is accepted in spite of its extra field.
    const Case cases[] = {
        {"Simple", "OBJTYPE;Veg;Sti\nVEGKATEGORI;VEGSTATUS\nE;V\nK;*\n", true},
        {"NoSemicolon", "OBJTYPE Veg\nA\n1\n", true},
        {"Empty", "", false},
        {"CommentsOnly", "! x\n\n", false},
        {"LineBeforeSet", "A;B\nOBJTYPE;Veg\n", false},
        {"TabThenComment", "OBJTYPE;Veg\nA;B\n\t! merknad\n", false},
        {"RowTooShort", "OBJTYPE;Veg\nA;B;C\nE;;V\n", false},
        {"RowTooLong", "OBJTYPE;Veg\nA;B\nE;V;X\n", true},
        {"TrailingComment", "OBJTYPE;Veg\nA;B\nE;V ! merknad\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(dir, c.text) != nullptr, c.valid) << c.name;
    EXPECT_EQ(DRGDM::getAttributeCombinationsValidator("/nonexistent/k.txt"), nullptr);
}

TEST(ConstraintSets, RowsAndPatterns)
{
    TempDir dir;
    auto sets = load(dir, "! Kombinasjoner\nOBJTYPE;Veg;Sti\nVEGKATEGORI;VEGSTATUS\nE;V\nK;*\nP;+\nF;-\n"
                          "OBJTYPE;Annet\nX\n1\n");
    ASSERT_TRUE(sets);
    struct Case {
        std::string kategori;
        std::string status;
        bool acceptEmpty;
        bool valid;
    };
    // One row must match in every column. An absent value passes * (K) and - (F) but not + (P),
    // and - refuses a value that is present. With acceptEmpty, a missing VEGKATEGORI no longer
    // stops V from passing. Values are compared with regard to case, so e does not match E.
    const Case cases[] = {
        {"E", "V", false, true},   {"E", "W", false, false}, {"K", "", false, true},  {"P", "", false, false},
        {"P", "Q", false, true},   {"F", "", false, true},   {"F", "V", false, false}, {"", "V", false, false},
        {"", "V", true, true},     {"e", "V", false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZdiFeature> feature(veg(c.kategori, c.status));
        ZdiConflictSet conflicts;
        EXPECT_EQ(sets->validate(feature.get(), c.acceptEmpty, &conflicts), c.valid) << c.kategori << c.status;
        // A refused feature gives one conflict for the whole set, not one for each of its four
        // rows.
        EXPECT_EQ(conflicts.numConflicts(), c.valid ? 0 : 1);
    }
    // E allows only V, so the missing status is refused; the description still lists it, as an
    // empty quoted text.
    std::unique_ptr<ZdiFeature> rejected(veg("E", ""));
    ZdiConflictSet conflicts;
    EXPECT_FALSE(sets->validate(rejected.get(), false, &conflicts));
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "Ulovlig kombinasjon av egenskaper. ( Veg VEGKATEGORI=E VEGSTATUS=\"\" )");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 21);
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 42);

    // An object type without a set is accepted.
    ZdiFeature other;
    other.addAttribute(new ZdiIntegerAttribute("PTEMA", nullptr, 1000));
    EXPECT_TRUE(sets->validate(&other, false, &conflicts));
    EXPECT_FALSE(sets->validate(nullptr, false, &conflicts));
    // The same feature was accepted just above; a null conflict set alone turns the answer to
    // false.
    EXPECT_FALSE(sets->validate(&other, false, nullptr));

    // A code-list OBJTYPE names the object too; a theme code names an untyped one.
    ZdiFeature listed;
    // Veg and Sti share one OBJTYPE line and so the same rows. No row starts with X, hence the
    // refusal, whose text shows that the name was read from the code list.
    listed.addAttribute(new ZdiCodeListAttribute("OBJTYPE", nullptr, "Sti"));
    listed.addAttribute(new ZdiStringAttribute("VEGKATEGORI", nullptr, "X"));
    ZdiConflictSet listedConflicts;
    EXPECT_FALSE(sets->validate(&listed, false, &listedConflicts));
    ASSERT_EQ(listedConflicts.numConflicts(), 1);
    EXPECT_EQ(listedConflicts.getConflict(0)->getDescription(),
              "Ulovlig kombinasjon av egenskaper. ( Sti VEGKATEGORI=X VEGSTATUS=\"\" )");

    // The old entry must be gone afterwards: the names are replaced, not appended to.
    std::vector<std::string> names{"old"};
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE(sets->getCombinations("Sti", names, rows));
    EXPECT_EQ(names, (std::vector<std::string>{"VEGKATEGORI", "VEGSTATUS"}));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_FALSE(sets->getCombinations("Ingen", names, rows));
}

TEST(ConstraintSets, EverySetOfTheTypeIsTried)
{
    TempDir dir;
    auto sets = load(dir, "OBJTYPE;Veg\nVEGKATEGORI\nE\nOBJTYPE;Veg\nVEGSTATUS\nV\n");
    ASSERT_TRUE(sets);
    // K fails the first set, which wants E, and W fails the second, which wants V. Two conflicts
    // show that the check goes on after the first failing set.
    std::unique_ptr<ZdiFeature> feature(veg("K", "W"));
    ZdiConflictSet conflicts;
    EXPECT_FALSE(sets->validate(feature.get(), false, &conflicts));
    EXPECT_EQ(conflicts.numConflicts(), 2);
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE(sets->getCombinations("Veg", names, rows));
    // Unlike validate, getCombinations answers from the first set of the type only.
    EXPECT_EQ(names, std::vector<std::string>{"VEGKATEGORI"});
}

TEST(ConstraintSets, ValueTexts)
{
    TempDir dir;
    auto sets = load(dir, "OBJTYPE;Veg\nDATO;TID;BREDDE;JA;ANNEN\n10000101;2021061512;1.500;JA;*\n");
    ASSERT_TRUE(sets);
    // Declared before the feature, which points to it, so that it is destroyed after it. Its zero
    // decimals do not shorten the compared text: 1.5 must still match 1.500. The attribute has no
    // name of its own and is found as BREDDE through this type.
    ZdiRealAttributeType zeroDecimals("B", "BREDDE", "", false, 0, 1, nullptr, 0);
    ZdiFeature feature;
    feature.addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, "Veg"));
    feature.addAttribute(new ZdiDateAttribute("DATO", nullptr, 0));
    // Only the first ten digits count here: 20210615129999 matches 2021061512. Likewise the date
    // value 0 has to match 10000101, and true the text JA.
    feature.addAttribute(new ZdiDateTimeAttribute("TID", nullptr, 20210615129999));
    feature.addAttribute(new ZdiRealAttribute("", &zeroDecimals, 1.5));
    feature.addAttribute(new ZdiBoolAttribute("JA", nullptr, true));
    ZdiConflictSet conflicts;
    EXPECT_TRUE(sets->validate(&feature, false, &conflicts)) << testing::PrintToString(texts(conflicts));
}

TEST(ConstraintSets, HeightFromTheFirstPosition)
{
    TempDir dir;
    auto sets = load(dir, "OBJTYPE;Punkt\nHØYDE\n12.500\n");
    ASSERT_TRUE(sets);
    ZdiFeature feature;
    feature.addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, "Punkt"));
    // The third coordinate, 12.5, is the height that has to match the row's 12.500.
    feature.addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition3D(1, 2, 12.5)));
    ZdiConflictSet conflicts;
    // The first check sees no height yet, but leaves one derived from the position.
    EXPECT_FALSE(sets->validate(&feature, false, &conflicts));
    EXPECT_EQ(count(conflicts, L("HØYDE=\"\"")), 1);
    EXPECT_TRUE(sets->validate(&feature, false, &conflicts));

    // Positions with attributes are checked by their own attributes, without a feature id.
    auto positions = load(dir, "OBJTYPE;Grense\nMERKE\nJ\n");
    // MERKE is N where the only row wants J, so the position is refused; the conflict then carries
    // id 0.
    ZdiPosition2DWAttributes position(0, 0, nullptr);
    position.addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, "Grense"));
    position.addAttribute(new ZdiStringAttribute("MERKE", nullptr, "N"));
    ZdiConflictSet positionConflicts;
    EXPECT_FALSE(positions->validate(&position, false, &positionConflicts));
    ASSERT_EQ(positionConflicts.numConflicts(), 1);
    EXPECT_EQ(positionConflicts.getConflict(0)->getFeatureId(), 0);
}

} // namespace
