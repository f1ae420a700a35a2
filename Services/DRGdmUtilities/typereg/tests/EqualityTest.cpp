/*
 * Pins down when two constraint trees or two model objects count as equal, and how a list of
 * constraints is folded into one tree. The first two tests walk tables of pairs whose nodes are
 * built raw with new and are owned only once the loop wraps them. The last test uses the equality
 * checked in the first to judge the folded tree, so a failure there is best read after the
 * constraint table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DRGdmEquality.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiFeature.h"

namespace {

ZdiConstraintNode* eq(int v, bool ignoreCase = false)
{
    return new ZdiEqual(ignoreCase, new ZdiIntegerAttribute("", nullptr, v));
}

TEST(Equality, ConstraintTrees)
{
    struct Case {
        const char* name;
        ZdiConstraintNode* a;
        ZdiConstraintNode* b;
        bool equal;
    };
    // Equality here is strict about structure: class, case flag and child order all count, and "a"
    // differs from "A" even when both nodes ignore case. A missing child or value makes a pair
    // unequal even when both sides lack it. Each row needs separate nodes for a and b, since both
    // are deleted.
    const Case cases[] = {
        {"SameValue", eq(1), eq(1), true},
        {"CaseFlag", eq(1, true), eq(1, false), false},
        {"NotEqualClass", eq(1), new ZdiNotEqual(false, new ZdiIntegerAttribute("", nullptr, 1)), false},
        {"StringsOfOtherCase", new ZdiEqual(true, new ZdiStringAttribute("", nullptr, "a")),
         new ZdiEqual(true, new ZdiStringAttribute("", nullptr, "A")), false},
        {"ChildOrder", new ZdiAND(eq(1), eq(2)), new ZdiAND(eq(2), eq(1)), false},
        {"AndOr", new ZdiAND(eq(1), eq(2)), new ZdiOR(eq(1), eq(2)), false},
        {"SameTree", new ZdiOR(new ZdiAND(eq(1), eq(2)), eq(3)), new ZdiOR(new ZdiAND(eq(1), eq(2)), eq(3)), true},
        {"MissingChild", new ZdiAND(eq(1), nullptr), new ZdiAND(eq(1), nullptr), false},
        {"MissingValue", new ZdiEqual(false, nullptr), new ZdiEqual(false, nullptr), false},
    };
    // The checks are EXPECT, so a failing row does not return early and leave later rows
    // undeleted.
    for (const Case& c : cases) {
        std::unique_ptr<ZdiConstraintNode> a(c.a), b(c.b);
        EXPECT_EQ(DRGDM::equalConstraints(a.get(), b.get()), c.equal) << c.name;
        EXPECT_FALSE(DRGDM::applyAdapter(DRGDM::BaseEqualityAdapter{nullptr}, a.get())) << c.name;
    }
}

TEST(Equality, PrimitiveValues)
{
    // Declared ahead of the table so that it outlives the attributes given its address.
    ZdiRealAttributeType type("R", "R", "", false, 0, 1, nullptr);
    struct Case {
        const char* name;
        ZdiAttribute* a;
        ZdiAttribute* b;
        bool equal;
    };
    // Reals get no tolerance that would cover a gap of 1e-10, and NaN is unequal to NaN. A type on
    // one side only separates equal values, while differing locales do not.
    const Case cases[] = {
        {"Reals", new ZdiRealAttribute("x", nullptr, 1.0), new ZdiRealAttribute("x", nullptr, 1.0000000001), false},
        {"SameReals", new ZdiRealAttribute("x", nullptr, 1.5), new ZdiRealAttribute("x", nullptr, 1.5), true},
        {"NaN", new ZdiRealAttribute("x", nullptr, NAN), new ZdiRealAttribute("x", nullptr, NAN), false},
        {"OneTyped", new ZdiRealAttribute("x", &type, 1), new ZdiRealAttribute("x", nullptr, 1), false},
        {"BothTyped", new ZdiRealAttribute("x", &type, 1), new ZdiRealAttribute("x", &type, 1), true},
        {"Names", new ZdiIntegerAttribute("x", nullptr, 1), new ZdiIntegerAttribute("X", nullptr, 1), false},
        {"StringAndLocalized", new ZdiStringAttribute("x", nullptr, "t"),
         new ZdiLocalizedStringAttribute("x", nullptr, "t", "no"), false},
        {"Locales", new ZdiLocalizedStringAttribute("x", nullptr, "t", "no"),
         new ZdiLocalizedStringAttribute("x", nullptr, "t", "en"), true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZdiAttribute> a(c.a), b(c.b);
        EXPECT_EQ(DRGDM::equalObjects(a.get(), b.get()), c.equal) << c.name;
    }
    // Model objects without a value rule compare by their own equal.
    ZdiFeature f;
    EXPECT_TRUE(DRGDM::equalObjects(&f, &f));
    ZdiFeature g;
    EXPECT_FALSE(DRGDM::equalObjects(&f, &g));
    EXPECT_FALSE(DRGDM::equalObjects(&f, nullptr));
}

TEST(Equality, CombineConstraints)
{
    using List = std::vector<std::unique_ptr<ZdiConstraintNode>>;
    List nulls;
    nulls.emplace_back(nullptr);
    nulls.emplace_back(nullptr);
    EXPECT_EQ(DRGDM::combineConstraints(nulls), nullptr);
    EXPECT_EQ(nulls.size(), 2u);

    List one;
    one.emplace_back(nullptr);
    one.emplace_back(eq(1));
    // Taken before the call, because ownership moves to the result; the same address afterwards
    // shows the node was handed over, not copied.
    ZdiConstraintNode* only = one[1].get();
    std::unique_ptr<ZdiConstraintNode> alone = DRGDM::combineConstraints(one);
    EXPECT_EQ(alone.get(), only);
    EXPECT_EQ(one.size(), 1u);

    // A, A2, B, C with A2 equal to A: AND(AND(A, C), B), and the list keeps A2.
    List four;
    four.emplace_back(eq(1));
    four.emplace_back(eq(1));
    four.emplace_back(eq(2));
    four.emplace_back(eq(3));
    std::unique_ptr<ZdiConstraintNode> combined = DRGDM::combineConstraints(four);
    // Child order counts in the comparison, so this fixes the order too: 2 first, then the pair of
    // 3 and 1.
    std::unique_ptr<ZdiConstraintNode> expected(new ZdiAND(eq(2), new ZdiAND(eq(3), eq(1))));
    EXPECT_TRUE(DRGDM::equalConstraints(combined.get(), expected.get()));
    // Must stop the test on failure, since four[0] is read below.
    ASSERT_EQ(four.size(), 1u);
    std::unique_ptr<ZdiConstraintNode> a2(eq(1));
    EXPECT_TRUE(DRGDM::equalConstraints(four[0].get(), a2.get()));
    List empty;
    EXPECT_EQ(DRGDM::combineConstraints(empty), nullptr);
}

} // namespace
