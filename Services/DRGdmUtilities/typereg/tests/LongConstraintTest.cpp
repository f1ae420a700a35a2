// Value lists of a hundred thousand and a million items in a catalogue: read, cloned,
// compared, written, read again and deleted, with the tree no deeper than the log of
// its length and the memory of the order of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DRGdmEquality.h"
#include "DRGdmTypeRegScriptParser.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmValidationExports.h"
#include "ResidentMemory.h"
#include "TypeRegTest.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

// Item i of a generated list: mostly single values, every seventh a range.
std::string listItem(int i)
{
    return i % 7 == 3 ? std::to_string(i % 900) + "-" + std::to_string(i % 900 + 5) : std::to_string(i % 1000);
}

std::string longValueList(int items)
{
    std::string text;
    for (int i = 0; i < items; ++i)
        text += (i == 0 ? "" : ",") + listItem(i);
    return text;
}

// The comparisons of the list from the left of the tree: the newest item first, a range
// as its upper bound and then its lower (the reader's AND holds the upper on the left).
std::vector<std::string> itemComparisons(int i)
{
    if (i % 7 == 3)
        return {"<=" + std::to_string(i % 900 + 5), ">=" + std::to_string(i % 900)};
    return {"=" + std::to_string(i % 1000)};
}

std::vector<std::string> listNewestFirst(int items)
{
    std::vector<std::string> comparisons;
    for (int i = items; i-- > 0;) {
        const std::vector<std::string> one = itemComparisons(i);
        comparisons.insert(comparisons.end(), one.begin(), one.end());
    }
    return comparisons;
}

std::vector<std::string> comparisonsOf(const ZdiConstraintNode* tree)
{
    std::vector<std::string> comparisons;
    zdiWalkConstraintTree(tree, false, [&](const ZdiConstraintNode* node, ZdiConstraintStep step) {
        if (step != ZdiConstraintStep::leaf)
            return true;
        const auto* comparison = dynamic_cast<const ZdiConstraintComparison*>(node);
        const auto* value = comparison != nullptr ? dynamic_cast<const ZdiIntegerAttribute*>(comparison->getValue())
                                                  : nullptr;
        const char* relation = dynamic_cast<const ZdiEqual*>(node) != nullptr                 ? "="
                               : dynamic_cast<const ZdiLessThanOrEqual*>(node) != nullptr     ? "<="
                               : dynamic_cast<const ZdiGreaterThanOrEqual*>(node) != nullptr ? ">="
                                                                                             : "?";
        comparisons.push_back(relation + (value != nullptr ? std::to_string(value->getValue()) : "-"));
        return true;
    });
    return comparisons;
}

// The constraint of the list's attribute type, as the registry's attribute types hold it.
ZdiConstraintNode* listConstraintOf(ZdiComposedTypeRegistry* registry)
{
    ZdiAttributeTypeRegistry* attributes = registry->getAttributeTypeRegistry();
    for (int i = 0; attributes != nullptr && i < attributes->numAttributeTypes(); ++i)
        if (auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(attributes->getAttributeType(i)))
            if (primitive->getConstraint() != nullptr)
                return primitive->getConstraint();
    return nullptr;
}

struct TreeShape {
    int comparisons = 0;
    int depth = 0;
};

TreeShape treeShapeOf(const ZdiConstraintNode* tree)
{
    TreeShape shape;
    int depth = 0;
    zdiWalkConstraintTree(tree, false, [&](const ZdiConstraintNode*, ZdiConstraintStep step) {
        if (step == ZdiConstraintStep::enter)
            shape.depth = std::max(shape.depth, ++depth);
        else if (step == ZdiConstraintStep::leave)
            --depth;
        else if (step == ZdiConstraintStep::leaf)
            ++shape.comparisons;
        return true;
    });
    return shape;
}

int listComparisons(int items)
{
    return items + (items + 3) / 7; // a range is two comparisons
}

TEST(LongConstraintLists, ReadClonedComparedWrittenAndDeleted)
{
    for (const int items : {100000, 1000000}) {
        SCOPED_TRACE(items);
        const std::string text = constraintCatalogue(longValueList(items));
        TempDir dir;
        const std::string path = dir.write("lang.txt", text);

        zs_test::resetPeak();
        const long before = zs_test::residentKb();
        const long heapBefore = zs_test::heapInUseKb();
        ZdiConflictSet conflicts;
        Registry registry(DRGDM::importTypeRegistry("", path, conflicts, ""));
        const long readPeak = zs_test::peakResidentKb() - before;
        const long held = zs_test::heapInUseKb() - heapBefore;
        ASSERT_TRUE(registry);
        EXPECT_EQ(texts(conflicts), std::vector<std::string>{});
        ZdiConstraintNode* tree = listConstraintOf(registry.get());
        ASSERT_NE(tree, nullptr);
        const TreeShape shape = treeShapeOf(tree);
        EXPECT_EQ(shape.comparisons, listComparisons(items));
        // Joined pairwise: log2(n) levels of OR, and one AND for a range.
        EXPECT_LE(shape.depth, static_cast<int>(std::ceil(std::log2(items))) + 1);
        EXPECT_EQ(comparisonsOf(tree), listNewestFirst(items));

        // Cloned and compared.
        Registry copy(static_cast<ZdiComposedTypeRegistry*>(registry->clone()));
        ASSERT_NE(copy, nullptr);
        ZdiConstraintNode* copied = listConstraintOf(copy.get());
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, tree);
        EXPECT_TRUE(DRGDM::equalConstraints(copied, tree));
        std::unique_ptr<ZdiConstraintNode> modelCopy(tree->clone());
        EXPECT_TRUE(DRGDM::equalConstraints(modelCopy.get(), tree));
        // One value changed deep in the copy makes the trees differ.
        ZdiEqual* last = nullptr;
        zdiWalkConstraintTree(modelCopy.get(), false, [&last](ZdiConstraintNode* node, ZdiConstraintStep step) {
            if (step == ZdiConstraintStep::leaf && dynamic_cast<ZdiEqual*>(node) != nullptr)
                last = static_cast<ZdiEqual*>(node);
            return true;
        });
        ASSERT_NE(last, nullptr);
        last->setValue(new ZdiIntegerAttribute("", nullptr, -7));
        EXPECT_FALSE(DRGDM::equalConstraints(modelCopy.get(), tree));
        modelCopy.reset();
        ZdiConflictSet differences;
        DRGDM::compareComposedTypeRegistry("CompareConstraints", registry.get(), copy.get(), &differences, nullptr);
        EXPECT_EQ(texts(differences), std::vector<std::string>{});
        copy.reset();

        // Written (as an expression) and read again: the same values in the same order.
        ZdiConflictSet written;
        ASSERT_TRUE(DRGDM::exportTypeRegistry("", dir.file("skrevet.txt"), registry.get(), written));
        ZdiConflictSet reread;
        Registry back(DRGDM::importTypeRegistry("", dir.file("skrevet.txt"), reread, ""));
        ASSERT_TRUE(back) << (texts(reread).empty() ? "" : texts(reread).front());
        ZdiConstraintNode* backTree = listConstraintOf(back.get());
        ASSERT_NE(backTree, nullptr);
        EXPECT_EQ(treeShapeOf(backTree).comparisons, listComparisons(items));
        EXPECT_EQ(comparisonsOf(backTree), listNewestFirst(items));
        back.reset();
        registry.reset();

        // The tree costs what its nodes do; reading it takes a few times that at most.
        RecordProperty("items" + std::to_string(items) + "_kB", std::to_string(text.size() / 1024) + " file, " +
                                                                  std::to_string(held) + " held, " +
                                                                  std::to_string(readPeak) + " peak");
        if (!zs_test::memoryIsSanitized && held > 0) {
            EXPECT_LT(readPeak, 4 * held) << "held " << held << " kB, peak " << readPeak << " kB, file "
                                           << text.size() / 1024 << " kB";
        }
    }
}

TEST(LongConstraintLists, ShortListsKeepOneLevelPerItem)
{
    // Up to 128 items the newest item is the left child of the top OR; a longer list is
    // joined pairwise. Either way the values keep their order, newest first.
    ZdiIntegerAttributeType type;
    for (const int items : {2, 3, 128, 129, 100000}) {
        SCOPED_TRACE(items);
        std::unique_ptr<ZdiAttributeType> owner(static_cast<ZdiAttributeType*>(type.clone()));
        DRGdmTypeRegScriptParser parser;
        parser.setConstraints(owner.get(), longValueList(items));
        ZdiConstraintNode* tree = static_cast<ZdiPrimitiveAttributeType*>(owner.get())->getConstraint();
        ASSERT_NE(tree, nullptr);
        const TreeShape shape = treeShapeOf(tree);
        EXPECT_EQ(shape.comparisons, listComparisons(items));
        if (items <= 128) {
            EXPECT_GE(shape.depth, items - 1);
            auto* top = dynamic_cast<ZdiOR*>(tree);
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(comparisonsOf(top->getLeftChild()), itemComparisons(items - 1));
        } else {
            EXPECT_LE(shape.depth, static_cast<int>(std::ceil(std::log2(items))) + 1);
        }
        EXPECT_EQ(comparisonsOf(tree), listNewestFirst(items));
    }
}

} // namespace
