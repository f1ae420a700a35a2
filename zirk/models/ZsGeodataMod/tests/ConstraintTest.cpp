// Constraint trees: children, deep copies and the comparison levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ResidentMemory.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"

namespace {

// Exercises constraint trees of operators, comparisons and the attribute values they hold. The
// trees are built from heap nodes that pass to their parent, and then compared, cloned, assigned
// and walked with zdiWalkConstraintTree. How much a comparison looks at depends on the static type
// it is called through, hence the many casts. The helpers build a value and a deep chain, and the
// last test uses the chain to show that copying, walking and deleting cope with a million levels.
ZdiIntegerAttribute* number(std::int32_t value)
{
    return new ZdiIntegerAttribute("v", nullptr, value);
}

TEST(GeodataConstraints, OperatorTakesTheFirstAsTheRightChild)
{
    // The order is easy to get wrong: the first argument goes to the right and the second to the
    // left. A single argument therefore fills the right side.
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
    // The static type selects the level of comparison. As comparisons, 5 and 6 differ; as plain
    // nodes, the two match because their class is the same.
    EXPECT_FALSE(static_cast<const ZdiConstraintComparison&>(five).equal(
        static_cast<const ZdiConstraintComparison&>(six)));
    EXPECT_TRUE(static_cast<const ZdiConstraintNode&>(five).equal(
        static_cast<const ZdiConstraintNode&>(six)));

    ZdiGreaterThan alsoFive(false, number(5));
    EXPECT_TRUE(five.equal(alsoFive));
    // The flag counts as content, even with equal values.
    alsoFive.setIgnoreCase(true);
    EXPECT_FALSE(five.equal(alsoFive));

    // Comparisons without a value are equal to each other and unequal to one with a value, with
    // the null tried on both sides.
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
    // The values 1 and 2 against 7 and 8 make no difference here: an operator compares its
    // children as nodes, by class.
    ZdiAND a(new ZdiEqual(false, number(1)), new ZdiLessThan(false, number(2)));
    ZdiAND b(new ZdiEqual(false, number(7)), new ZdiLessThan(false, number(8)));
    EXPECT_TRUE(static_cast<const ZdiConstraintOperator&>(a).equal(
        static_cast<const ZdiConstraintOperator&>(b)));
    ZdiOR c(new ZdiEqual(false, number(1)), new ZdiLessThan(false, number(2)));
    // The children match exactly, so it is the operator's own class that makes AND and OR differ.
    EXPECT_FALSE(a.equalConcrete(c));
    EXPECT_FALSE(static_cast<const ZdiConstraintNode&>(a).equal(c));

    // Replacing the less-than by a greater-than changes the class of the left child, and that is
    // enough. A child missing on one side counts as a difference too.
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
    // Setting 3 in the copy must leave the 2 in the source, which would fail if the two trees
    // shared the leaf or its value.
    leaf->setValue(number(3));
    auto* original = static_cast<ZdiNotEqual*>(source.getLeftChild());
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(original->getValue())->getValue(), 2);
    auto* inner = dynamic_cast<ZdiAND*>(copy->getRightChild());
    ASSERT_NE(inner, nullptr);
    // The flag of a nested leaf and the empty left side of the AND come through the copy as well.
    EXPECT_TRUE(static_cast<ZdiEqual*>(inner->getRightChild())->isIgnoreCase());
    EXPECT_EQ(inner->getLeftChild(), nullptr);
}

TEST(GeodataConstraints, AssigningFromInsideTheOwnTree)
{
    // The source lives in the target's own subtree: the copies are made first.
    ZdiAND root(new ZdiOR(new ZdiEqual(false, number(1)), new ZdiEqual(false, number(2))), nullptr);
    const auto& inner = static_cast<const ZdiConstraintOperator&>(*root.getRightChild());
    // The assignment replaces the root's children, and inner is one of them. Deleting before
    // copying would read freed nodes. The qualified call takes over just the operator part: the
    // root stays a ZdiAND and ends up with 1 on the right and 2 on the left.
    root.ZdiConstraintOperator::operator=(inner);
    ASSERT_NE(root.getRightChild(), nullptr);
    EXPECT_EQ(
        static_cast<ZdiIntegerAttribute*>(static_cast<ZdiEqual*>(root.getLeftChild())->getValue())
            ->getValue(),
        2);
}

// An OR per item, each holding the tree so far as its right child: the shape of a long
// value list read one level per item, or a chain from a peer.
ZdiConstraintNode* chain(int items)
{
    // With three items the result is OR(OR(0, 1), 2): the newest item is the left child of the
    // root and the older ones sink to the right. That makes one leaf per item and one operator
    // fewer. The loop keeps the building itself free of recursion.
    ZdiConstraintNode* tree = new ZdiEqual(true, number(0));
    for (int i = 1; i < items; ++i)
        tree = new ZdiOR(tree, new ZdiEqual(true, number(i)));
    return tree;
}

TEST(GeodataConstraints, TheWalkKeepsTheOrderOfARecursion)
{
    // ((1 AND 2) OR x) with x missing, and a plain operator that names no operation.
    ZdiOR tree(nullptr, new ZdiAND(new ZdiEqual(false, number(2)), new ZdiEqual(false, number(1))));
    // Turns a walk into text: "<" on entering an operator, "|" between its children, ">" on
    // leaving, and no mark for a leaf. A missing child is reported as a null leaf and shown as
    // "-".
    const auto trace = [&tree](bool rightFirst, bool skipSecond) {
        std::string steps;
        zdiWalkConstraintTree(static_cast<const ZdiConstraintNode*>(&tree), rightFirst,
                              [&](const ZdiConstraintNode* node, ZdiConstraintStep step) {
                                  const std::string name =
                                      node == nullptr ? "-"
                                      : dynamic_cast<const ZdiEqual*>(node) != nullptr
                                          ? std::to_string(static_cast<ZdiIntegerAttribute*>(
                                                               static_cast<const ZdiEqual*>(node)->getValue())
                                                               ->getValue())
                                          : node->type_str();
                                  // Indexed by the numeric value of the step, so the marks must
                                  // stay in the order of the enumerators.
                                  static const char* marks[] = {"<", "|", ">", ""};
                                  steps += marks[static_cast<int>(step)] + name + " ";
                                  // Returning false between the children skips the second one, but
                                  // the operator is still left.
                                  return !(skipSecond && step == ZdiConstraintStep::between);
                              });
        return steps;
    };
    // Left first goes down into the AND, reads 1 and then 2, and meets the missing right child
    // last. Right first mirrors this and starts with "-".
    EXPECT_EQ(trace(false, false), "<OR <AND 1 |AND 2 >AND |OR - >OR ");
    EXPECT_EQ(trace(true, false), "<OR - |OR <AND 2 |AND 1 >AND >OR ");
    // Each operator loses its second child, the 2 and the "-", while both closing marks remain.
    EXPECT_EQ(trace(false, true), "<OR <AND 1 |AND >AND |OR >OR ");

    int leaves = 0;
    ZdiConstraintOperator plain(new ZdiEqual(false, number(1)), nullptr);
    zdiWalkConstraintTree(static_cast<ZdiConstraintNode*>(&plain), false, [&](ZdiConstraintNode*, ZdiConstraintStep step) {
        leaves += step == ZdiConstraintStep::leaf ? 1 : 0;
        // Without this the count would be 2, the leaf and the missing child.
        return step != ZdiConstraintStep::enter; // its children skipped
    });
    EXPECT_EQ(leaves, 0);
}

TEST(GeodataConstraints, TreesOfAnyDepthCopyAndGo)
{
    // A million levels: copied, assigned, walked and deleted without recursion, and in
    // memory of the order of the tree itself.
    const int items = 1000000;
    // The peak is reset and the baselines are read before the tree is built, so they leave out its
    // memory.
    zs_test::resetPeak();
    const long before = zs_test::residentKb();
    const long heapBefore = zs_test::heapInUseKb();
    std::unique_ptr<ZdiConstraintNode> tree(chain(items));
    const long built = zs_test::heapInUseKb() - heapBefore;

    // A second reset keeps any peak from building out of the figure for the clone.
    zs_test::resetPeak();
    std::unique_ptr<ZdiConstraintNode> copy(tree->clone());
    // Measured from the baseline before the build, so it includes the original tree as well as the
    // copy.
    const long copyPeak = zs_test::peakResidentKb() - before;
    ASSERT_NE(copy, nullptr);
    // Called through the node type, this compares the root class; the walk below is what checks
    // the shape of the copy.
    EXPECT_TRUE(copy->equal(*tree));

    int leaves = 0;
    int depth = 0;
    int deepest = 0;
    const ZdiConstraintNode* first = nullptr;
    zdiWalkConstraintTree(static_cast<const ZdiConstraintNode*>(copy.get()), false,
                          [&](const ZdiConstraintNode* node, ZdiConstraintStep step) {
                              // Depth rises on entering and falls on leaving an operator, so
                              // leaves do not count as a level: a million items give 999999.
                              if (step == ZdiConstraintStep::enter)
                                  deepest = std::max(deepest, ++depth);
                              else if (step == ZdiConstraintStep::leave)
                                  --depth;
                              else if (step == ZdiConstraintStep::leaf && ++leaves == 1)
                                  first = node;
                              return true;
                          });
    EXPECT_EQ(leaves, items);
    EXPECT_EQ(deepest, items - 1);
    // The copy shares nothing: the newest item, first from the left, is a copy of its own.
    ASSERT_NE(first, nullptr);
    // Walking left first, the first leaf is the root's left child, which holds the last item
    // added, 999999.
    EXPECT_NE(first, static_cast<ZdiOR*>(tree.get())->getLeftChild());
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(static_cast<const ZdiEqual*>(first)->getValue())->getValue(),
              items - 1);

    // Assignment over a deep tree deletes the old one and copies the new.
    auto& target = static_cast<ZdiOR&>(*copy);
    // The single child goes to the right, so the left side must be empty afterwards; a leftover
    // from the old tree would show here.
    target = ZdiOR(new ZdiEqual(false, number(7)), nullptr);
    EXPECT_EQ(target.getLeftChild(), nullptr);
    target = static_cast<const ZdiOR&>(*tree);
    EXPECT_NE(target.getRightChild(), nullptr);
    // Deleting one call per level could exhaust the stack at this depth, so getting past these two
    // lines is itself part of the test.
    copy.reset();
    tree.reset();
    // Sanitizers add memory of their own, and a heap figure of zero gives nothing to compare with;
    // the limit is skipped in both cases.
    if (!zs_test::memoryIsSanitized && built > 0) {
        // Tree and copy together come to about twice built, so a limit of three leaves room for
        // roughly one more tree's worth of working memory.
        EXPECT_LT(copyPeak, 3 * built) << "built " << built << " kB, with its copy " << copyPeak << " kB";
    }
}

} // namespace
