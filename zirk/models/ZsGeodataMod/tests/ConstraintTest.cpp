// Constraint trees: children, deep copies and the comparison levels.
#include <gtest/gtest.h>

#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"

namespace {

ZdiIntegerAttribute* number(std::int32_t value)
{
    return new ZdiIntegerAttribute("v", nullptr, value);
}

TEST(GeodataConstraints, OperatorTakesTheFirstAsTheRightChild)
{
    auto* a = new ZdiEqual(false, number(1));
    auto* b = new ZdiLessThan(false, number(2));
    ZdiAND node(a, b);
    EXPECT_EQ(node.getRightChild(), a);
    EXPECT_EQ(node.getLeftChild(), b);

    node.setLeftChild(b); // the child already held: nothing deleted
    EXPECT_EQ(node.getLeftChild(), b);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(
                  static_cast<ZdiLessThan*>(node.getLeftChild())->getValue())
                  ->getValue(),
              2);
}

TEST(GeodataConstraints, ComparisonsReachTheValues)
{
    ZdiGreaterThan five(false, number(5));
    ZdiGreaterThan six(false, number(6));
    EXPECT_FALSE(five.equal(six));
    EXPECT_FALSE(static_cast<const ZdiConstraintComparison&>(five).equal(
        static_cast<const ZdiConstraintComparison&>(six)));
    EXPECT_TRUE(static_cast<const ZdiConstraintNode&>(five).equal(
        static_cast<const ZdiConstraintNode&>(six)));

    ZdiGreaterThan alsoFive(false, number(5));
    EXPECT_TRUE(five.equal(alsoFive));
    alsoFive.setIgnoreCase(true);
    EXPECT_FALSE(five.equal(alsoFive));

    ZdiGreaterThan none1, none2;
    EXPECT_TRUE(none1.equal(none2));
    EXPECT_FALSE(none1.equal(five));
    EXPECT_FALSE(five.equal(none1));

    // A value of another kind with the same name differs.
    ZdiGreaterThan text(false, new ZdiStringAttribute("v", nullptr, "5"));
    EXPECT_FALSE(five.equal(text));
}

TEST(GeodataConstraints, OperatorsCompareTheirChildrenByClass)
{
    ZdiAND a(new ZdiEqual(false, number(1)), new ZdiLessThan(false, number(2)));
    ZdiAND b(new ZdiEqual(false, number(7)), new ZdiLessThan(false, number(8)));
    EXPECT_TRUE(static_cast<const ZdiConstraintOperator&>(a).equal(
        static_cast<const ZdiConstraintOperator&>(b)));
    ZdiOR c(new ZdiEqual(false, number(1)), new ZdiLessThan(false, number(2)));
    EXPECT_FALSE(a.equalConcrete(c));
    EXPECT_FALSE(static_cast<const ZdiConstraintNode&>(a).equal(c));

    b.setLeftChild(new ZdiGreaterThan(false, number(2)));
    EXPECT_FALSE(a.equal(b));
    b.setLeftChild(nullptr);
    EXPECT_FALSE(a.equal(b));
}

TEST(GeodataConstraints, CopiesAreDeep)
{
    ZdiOR source(new ZdiAND(new ZdiEqual(true, number(1)), nullptr),
                 new ZdiNotEqual(false, number(2)));
    std::unique_ptr<ZdiConstraintNode> clone(source.clone());
    auto* copy = dynamic_cast<ZdiOR*>(clone.get());
    ASSERT_NE(copy, nullptr);
    auto* leaf = dynamic_cast<ZdiNotEqual*>(copy->getLeftChild());
    ASSERT_NE(leaf, nullptr);
    EXPECT_NE(leaf, source.getLeftChild());
    leaf->setValue(number(3));
    auto* original = static_cast<ZdiNotEqual*>(source.getLeftChild());
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(original->getValue())->getValue(), 2);
    auto* inner = dynamic_cast<ZdiAND*>(copy->getRightChild());
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(static_cast<ZdiEqual*>(inner->getRightChild())->isIgnoreCase());
    EXPECT_EQ(inner->getLeftChild(), nullptr);
}

TEST(GeodataConstraints, AssigningFromInsideTheOwnTree)
{
    // The source lives in the target's own subtree: the copies are made first.
    ZdiAND root(new ZdiOR(new ZdiEqual(false, number(1)), new ZdiEqual(false, number(2))), nullptr);
    const auto& inner = static_cast<const ZdiConstraintOperator&>(*root.getRightChild());
    root.ZdiConstraintOperator::operator=(inner);
    ASSERT_NE(root.getRightChild(), nullptr);
    EXPECT_EQ(
        static_cast<ZdiIntegerAttribute*>(static_cast<ZdiEqual*>(root.getLeftChild())->getValue())
            ->getValue(),
        2);
}

} // namespace
