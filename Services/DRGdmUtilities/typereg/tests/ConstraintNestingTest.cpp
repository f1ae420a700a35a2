// Constraint expressions at the edge of what the object-catalogue reader takes: flat
// chains of alternatives, chains written nested, trees nested to the last level the
// reader takes and one past it. What is read is written so that it reads again as the
// same registry; what goes one level past is refused with its line, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DRGdmConstraintNesting.h"
#include "DRGdmEquality.h"
#include "DRGdmTypeRegScriptParser.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiConstraintTree.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

using NestingRegistry = std::unique_ptr<ZdiComposedTypeRegistry>;

std::string comparisonText(int value)
{
    return "(.EQ." + std::to_string(value) + ")";
}

// (.EQ.1) op (.EQ.2) op ... (.EQ.n), the operator after item i given by andAfter(i).
std::string flatChain(int items, const std::function<bool(int)>& andAfter)
{
    std::string text;
    for (int i = 1; i <= items; ++i) {
        text += comparisonText(i);
        if (i < items)
            text += andAfter(i) ? ".AND." : ".OR.";
    }
    return text;
}

// The same chain with every right operand in parentheses of its own, two levels an item:
// ((.EQ.1).OR.((.EQ.2).OR.(.EQ.3))).
std::string nestedChain(int items)
{
    std::string text;
    for (int i = 1; i < items; ++i)
        text += "(" + comparisonText(i) + ".OR.";
    return text + comparisonText(items) + std::string(static_cast<std::size_t>(items - 1), ')');
}

// A tree that grows to the left, as deep as asked: (((.EQ.1).OR.(.EQ.2)).AND.(.EQ.3)).
std::string leftDeep(int depth)
{
    std::string text(static_cast<std::size_t>(depth - 1), '(');
    text += comparisonText(1);
    for (int i = 2; i <= depth; ++i)
        text += (i % 2 == 0 ? ".OR." : ".AND.") + comparisonText(i) + ")";
    return text;
}

// One comparison inside as many parentheses.
std::string parentheses(int count)
{
    return std::string(static_cast<std::size_t>(count), '(') + ".EQ.1" + std::string(static_cast<std::size_t>(count), ')');
}

// The constraint of the feature type's attribute.
ZdiConstraintNode* attributeConstraint(ZdiComposedTypeRegistry* registry)
{
    ZdiFeatureType* featureType = DRGDM::findFeatureType(registry, "Bygning");
    if (featureType == nullptr)
        featureType = DRGDM::findFeatureType(registry, "Veg");
    if (featureType == nullptr || featureType->numAttributeTypes() == 0)
        return nullptr;
    auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(featureType->getAttributeType(0));
    return primitive != nullptr ? primitive->getConstraint() : nullptr;
}

// The integer values of the comparisons, from the left.
std::vector<int> leafValues(const ZdiConstraintNode* tree)
{
    std::vector<int> values;
    zdiWalkConstraintTree(tree, false, [&values](const ZdiConstraintNode* node, ZdiConstraintStep step) {
        if (step == ZdiConstraintStep::leaf) {
            const auto* comparison = dynamic_cast<const ZdiConstraintComparison*>(node);
            const auto* value = comparison != nullptr ? dynamic_cast<const ZdiIntegerAttribute*>(comparison->getValue())
                                                      : nullptr;
            values.push_back(value != nullptr ? value->getValue() : -1);
        }
        return true;
    });
    return values;
}

std::vector<int> oneTo(int n)
{
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = i + 1;
    return values;
}

// The same tree node for node; unlike the library's equality, two missing children are
// the same.
bool sameTree(const ZdiConstraintNode* a, const ZdiConstraintNode* b)
{
    std::vector<std::pair<const ZdiConstraintNode*, const ZdiConstraintNode*>> pending{{a, b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x == nullptr || y == nullptr) {
            if (x != y)
                return false;
            continue;
        }
        auto* xo = dynamic_cast<const ZdiConstraintOperator*>(x);
        auto* yo = dynamic_cast<const ZdiConstraintOperator*>(y);
        if (xo == nullptr || yo == nullptr) {
            if (xo != yo || !DRGDM::equalConstraints(const_cast<ZdiConstraintNode*>(x), y))
                return false;
            continue;
        }
        if (xo->type_code() != yo->type_code())
            return false;
        pending.emplace_back(xo->getLeftChild(), yo->getLeftChild());
        pending.emplace_back(xo->getRightChild(), yo->getRightChild());
    }
    return true;
}

// The most parentheses open at once in the constraint field of the written file.
int writtenNesting(const std::string& file)
{
    const std::size_t start = file.find("\tEGENSKAP;");
    const std::size_t end = file.find('\n', start);
    int open = 0;
    int most = 0;
    for (std::size_t i = start; i < end; ++i) {
        if (file[i] == '(')
            most = std::max(most, ++open);
        else if (file[i] == ')')
            --open;
    }
    return most;
}

struct WrittenBack {
    NestingRegistry registry;
    std::string text;
};

// Writes the registry, checks that the writer said yes and reports nothing, and reads
// the file again.
WrittenBack writeAndRead(ZdiComposedTypeRegistry* registry, const TempDir& dir, const std::string& name)
{
    WrittenBack back;
    ZdiConflictSet written;
    EXPECT_TRUE(DRGDM::exportTypeRegistry("", dir.file(name), registry, written));
    EXPECT_EQ(texts(written), std::vector<std::string>{});
    back.text = readFile(dir.file(name));
    ZdiConflictSet reread;
    back.registry.reset(DRGDM::importTypeRegistry("", dir.file(name), reread, ""));
    EXPECT_TRUE(back.registry) << (texts(reread).empty() ? "" : texts(reread).back());
    return back;
}

struct NestingCase {
    const char* name;
    std::function<std::string()> constraint;
    int leaves;    // 0: refused
    int maxDepth;  // the tree read is no deeper
};

void PrintTo(const NestingCase& c, std::ostream* out)
{
    *out << c.name;
}

int logDepth(int items)
{
    return static_cast<int>(std::ceil(std::log2(items))) + 1;
}

bool never(int)
{
    return false;
}

bool always(int)
{
    return true;
}

bool everyOther(int i)
{
    return i % 2 == 0;
}

// Runs of 300 ORs, 300 ANDs and 300 ORs: each run longer than a chain is joined
// pairwise, with what follows it as its last alternative.
bool runsOf300(int i)
{
    return (i - 1) / 300 == 1;
}

class ConstraintNesting : public testing::TestWithParam<NestingCase> {};

TEST_P(ConstraintNesting, ReadWrittenAndReadAgainAsTheSameRegistry)
{
    const NestingCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("k.txt", constraintCatalogue(c.constraint()));
    ZdiConflictSet conflicts;
    NestingRegistry registry(DRGDM::importTypeRegistry("", path, conflicts, ""));
    if (c.leaves == 0) {
        EXPECT_FALSE(registry);
        ASSERT_FALSE(texts(conflicts).empty());
        EXPECT_EQ(texts(conflicts).back(), "Beskrankning er for dypt nestet Linenummer: 5");
        EXPECT_EQ(conflicts.getConflict(conflicts.numConflicts() - 1)->getLevel(), 22);
        return;
    }
    ASSERT_TRUE(registry) << (texts(conflicts).empty() ? "" : texts(conflicts).back());
    EXPECT_EQ(texts(conflicts), std::vector<std::string>{});
    ZdiConstraintNode* tree = attributeConstraint(registry.get());
    ASSERT_NE(tree, nullptr);
    const int depth = drgdm::constraintDepth(tree);
    EXPECT_LE(depth, c.maxDepth);
    EXPECT_EQ(leafValues(tree), c.leaves == 1 ? std::vector<int>{1} : oneTo(c.leaves));

    // Cloned and compared, as a caller does before writing.
    NestingRegistry copy(static_cast<ZdiComposedTypeRegistry*>(registry->clone()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(DRGDM::equalConstraints(attributeConstraint(copy.get()), tree));

    const WrittenBack once = writeAndRead(registry.get(), dir, "skrevet.txt");
    ASSERT_TRUE(once.registry);
    // No more parentheses open at once than the tree has levels.
    EXPECT_LE(writtenNesting(once.text), depth);
    ZdiConstraintNode* backTree = attributeConstraint(once.registry.get());
    ASSERT_NE(backTree, nullptr);
    EXPECT_TRUE(DRGDM::equalConstraints(backTree, tree));
    ZdiConflictSet differences;
    DRGDM::compareComposedTypeRegistry("CompareConstraints", registry.get(), once.registry.get(), &differences,
                                       nullptr);
    EXPECT_EQ(texts(differences), std::vector<std::string>{});
    // Written again from what was read: the same file.
    const WrittenBack twice = writeAndRead(once.registry.get(), dir, "igjen.txt");
    EXPECT_EQ(twice.text, once.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstraintNesting,
    testing::Values(
        NestingCase{"Or128", [] { return flatChain(128, never); }, 128, 128},
        NestingCase{"Or129", [] { return flatChain(129, never); }, 129, logDepth(129)},
        NestingCase{"Or2048", [] { return flatChain(2048, never); }, 2048, logDepth(2048)},
        NestingCase{"Or2049", [] { return flatChain(2049, never); }, 2049, logDepth(2049)},
        NestingCase{"Or4095", [] { return flatChain(4095, never); }, 4095, logDepth(4095)},
        NestingCase{"Or4097", [] { return flatChain(4097, never); }, 4097, logDepth(4097)},
        NestingCase{"Or100000", [] { return flatChain(100000, never); }, 100000, logDepth(100000)},
        NestingCase{"And100000", [] { return flatChain(100000, always); }, 100000, logDepth(100000)},
        NestingCase{"RunsOfBoth", [] { return flatChain(900, runsOf300); }, 900, 3 * logDepth(300)},
        NestingCase{"NestedOr2048", [] { return nestedChain(2048); }, 2048, 2048},
        NestingCase{"NestedOr4096", [] { return nestedChain(4096); }, 4096, 4096},
        NestingCase{"NestedOr4097", [] { return nestedChain(4097); }, 0, 0},
        NestingCase{"Alternating4096", [] { return flatChain(4096, everyOther); }, 4096, 4096},
        NestingCase{"Alternating4097", [] { return flatChain(4097, everyOther); }, 0, 0},
        NestingCase{"LeftDeep4096", [] { return leftDeep(4096); }, 4096, 4096},
        NestingCase{"LeftDeep4097", [] { return leftDeep(4097); }, 0, 0},
        NestingCase{"Parentheses4096", [] { return parentheses(4096); }, 1, 1},
        NestingCase{"Parentheses4097", [] { return parentheses(4097); }, 0, 0}),
    [](const testing::TestParamInfo<NestingCase>& info) { return info.param.name; });

// Random trees of both operators, of every shape, with runs of one operator longer than a
// chain and children missing here and there: written and read back in their own shape.
class RandomTrees {
public:
    explicit RandomTrees(std::uint32_t seed) : seed_(seed) {}

    std::uint32_t next(std::uint32_t n)
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 8) % n;
    }

    // A tree of about the given number of comparisons.
    ZdiConstraintNode* make(int comparisons, int depth = 0)
    {
        if (comparisons <= 1 || depth > 300) {
            if (next(40) == 0)
                return nullptr;
            return new ZdiEqual(false, new ZdiIntegerAttribute("", nullptr, static_cast<int>(next(100000))));
        }
        // Now and then a long run of one operator down the right.
        if (next(6) == 0) {
            const bool isAnd = next(2) == 0;
            const int run = std::min(comparisons, 2 + static_cast<int>(next(400)));
            ZdiConstraintNode* tree = make(1, depth + run);
            for (int i = 1; i < run; ++i) {
                ZdiConstraintNode* left = make(next(4) == 0 ? 3 : 1, depth + run);
                tree = isAnd ? static_cast<ZdiConstraintNode*>(new ZdiAND(tree, left))
                             : static_cast<ZdiConstraintNode*>(new ZdiOR(tree, left));
            }
            return tree;
        }
        const int left = 1 + static_cast<int>(next(static_cast<std::uint32_t>(comparisons - 1)));
        ZdiConstraintNode* first = make(comparisons - left, depth + 1);
        ZdiConstraintNode* second = make(left, depth + 1);
        return next(2) == 0 ? static_cast<ZdiConstraintNode*>(new ZdiAND(first, second))
                            : static_cast<ZdiConstraintNode*>(new ZdiOR(first, second));
    }

private:
    std::uint32_t seed_;
};

NestingRegistry registryWith(ZdiConstraintNode* constraint)
{
    NestingRegistry r = std::make_unique<ZdiComposedTypeRegistry>(
        "ZOZO", 4, 5, "skjema", "V1", new ZdiSpatialPropertyTypeRegistry("ZOZO", 4, 5),
        new ZdiAttributeTypeRegistry("ZOZO", 4, 5),
        new ZdiFeatureTypeRegistry("ZOZO", 4, 5, new ZdiComposedFeatureTypeGroup("Root", "Root")));
    auto* veg = new ZdiFeatureType("Veg", "", false, 0);
    auto* type = new ZdiIntegerAttributeType("A", "A", "", false, 0, 1, constraint);
    r->getAttributeTypeRegistry()->addAttributeType(type);
    veg->addAttributeType(type);
    r->getFeatureTypeRegistry()->addFeatureType(veg);
    return r;
}

TEST(ConstraintNestingRandom, TreesComeBackInTheirOwnShape)
{
    RandomTrees random(20270101);
    TempDir dir;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        ZdiConstraintNode* tree = random.make(1 + static_cast<int>(random.next(1500)));
        if (dynamic_cast<ZdiConstraintOperator*>(tree) == nullptr) {
            delete tree;
            continue;
        }
        NestingRegistry registry = registryWith(tree);
        const int depth = drgdm::constraintDepth(tree);
        ASSERT_LE(depth, drgdm::maxConstraintDepth);
        const WrittenBack back = writeAndRead(registry.get(), dir, "k.txt");
        ASSERT_TRUE(back.registry);
        EXPECT_LE(writtenNesting(back.text), depth);
        EXPECT_TRUE(sameTree(attributeConstraint(back.registry.get()), tree));
    }
}

// Written flat where the operator stays the same, nested where it changes; a missing
// child as an empty pair that reads as none.
TEST(ConstraintNestingWriter, ChainsOfOneOperatorAreFlat)
{
    auto eq = [](int v) { return new ZdiEqual(false, new ZdiIntegerAttribute("", nullptr, v)); };
    struct Case {
        ZdiConstraintNode* tree; // owned by the registry of the case
        const char* text;
    };
    // The constructors take the right child first.
    const Case cases[] = {
        {new ZdiOR(eq(2), eq(1)), "((.EQ.1).OR.(.EQ.2))"},
        {new ZdiOR(new ZdiOR(eq(3), eq(2)), eq(1)), "((.EQ.1).OR.(.EQ.2).OR.(.EQ.3))"},
        {new ZdiOR(eq(3), new ZdiOR(eq(2), eq(1))), "(((.EQ.1).OR.(.EQ.2)).OR.(.EQ.3))"},
        {new ZdiAND(new ZdiOR(eq(3), eq(2)), eq(1)), "((.EQ.1).AND.((.EQ.2).OR.(.EQ.3)))"},
        {new ZdiOR(nullptr, eq(1)), "((.EQ.1).OR.(())"},
        {new ZdiOR(new ZdiOR(eq(3), nullptr), eq(1)), "((.EQ.1).OR.(().OR.(.EQ.3))"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        NestingRegistry registry = registryWith(c.tree);
        const WrittenBack back = writeAndRead(registry.get(), dir, "k.txt");
        EXPECT_NE(back.text.find(std::string("\"\";\"") + c.text + "\"\n"), std::string::npos) << c.text;
        ASSERT_TRUE(back.registry);
        EXPECT_TRUE(sameTree(attributeConstraint(back.registry.get()), c.tree)) << c.text;
    }
}

// A tree deeper than the reader takes is not written: the writer says no and why, and
// leaves no file.
TEST(ConstraintNestingWriter, RefusesTreesTheReaderWouldRefuse)
{
    auto eq = [](int v) { return new ZdiEqual(false, new ZdiIntegerAttribute("", nullptr, v)); };
    for (const bool sameOperator : {true, false}) {
        SCOPED_TRACE(sameOperator);
        ZdiConstraintNode* tree = eq(0);
        for (int i = 1; i < drgdm::maxConstraintDepth + 1; ++i) {
            if (sameOperator || i % 2 == 0)
                tree = new ZdiOR(tree, eq(i));
            else
                tree = new ZdiAND(tree, eq(i));
        }
        NestingRegistry registry = registryWith(tree);
        TempDir dir;
        ZdiConflictSet conflicts;
        EXPECT_FALSE(DRGDM::exportTypeRegistry("", dir.file("k.txt"), registry.get(), conflicts));
        EXPECT_EQ(count(conflicts, "Beskrankning er for dypt nestet: A", 22), 1) << testing::PrintToString(texts(conflicts));
        EXPECT_FALSE(std::filesystem::exists(dir.file("k.txt")));
    }
}

// A character constraint that holds the characters of the syntax comes back.
TEST(ConstraintNestingWriter, CharactersOfTheSyntaxComeBack)
{
    TempDir dir;
    for (const char c : {')', '.', '\'', '(', 'x'}) {
        SCOPED_TRACE(std::string(1, c));
        NestingRegistry registry = registryWith(nullptr);
        ZdiFeatureType* veg = DRGDM::findFeatureType(registry.get(), "Veg");
        auto* type = new ZdiCharAttributeType("C", "C", "", false, 0, 1,
                                              new ZdiOR(new ZdiEqual(false, new ZdiCharAttribute("", nullptr, 'y')),
                                                        new ZdiEqual(false, new ZdiCharAttribute("", nullptr, c))));
        registry->getAttributeTypeRegistry()->addAttributeType(type);
        veg->addAttributeType(type);
        const WrittenBack back = writeAndRead(registry.get(), dir, "k.txt");
        ASSERT_TRUE(back.registry);
        ZdiFeatureType* read = DRGDM::findFeatureType(back.registry.get(), "Veg");
        ASSERT_EQ(read->numAttributeTypes(), 2);
        EXPECT_TRUE(DRGDM::equalConstraints(
            static_cast<ZdiPrimitiveAttributeType*>(read->getAttributeType(1))->getConstraint(), type->getConstraint()));
    }
}

} // namespace
