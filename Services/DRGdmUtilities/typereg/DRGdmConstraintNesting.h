#pragma once
// How deep a constraint of the object catalogue may go, for its reader and its writer
// alike. The reader refuses a text whose parentheses, or whose tree, go deeper; the
// writer writes no tree deeper, and writes each tree so that its parentheses go no
// deeper than the tree does. What the one reads, the other can therefore write.
#include <algorithm>
#include <cstddef>
#include <string>

#include "ZdiConstraintTree.h"

namespace drgdm {

// Levels of a constraint tree, a comparison being one; also the most parentheses that
// may be open at once in its text.
inline constexpr int maxConstraintDepth = 4096;

// A run of one operator (a.OR.b.OR.c ...) is held one level per alternative up to this
// many alternatives; a longer run is joined pairwise, about log2(n) levels. The writer
// writes no flat run longer than this, so what it writes reads back in its own shape.
inline constexpr std::size_t maxChainedItems = 128;

// "Beskrankning er for dypt nestet", the start of every such report.
inline std::string constraintNestingText()
{
    return "Beskrankning er for dypt nestet";
}

// The levels of the tree (0 for none; a missing child below an operator counts two, as
// its text does), without recursion.
inline int constraintDepth(const ZdiConstraintNode* tree)
{
    if (tree == nullptr)
        return 0;
    int depth = 0;
    int deepest = 0;
    zdiWalkConstraintTree(tree, false, [&](const ZdiConstraintNode* node, ZdiConstraintStep step) {
        switch (step) {
        case ZdiConstraintStep::enter:
            deepest = std::max(deepest, ++depth);
            break;
        case ZdiConstraintStep::leave:
            --depth;
            break;
        case ZdiConstraintStep::leaf:
            // A missing child is written "(()", two levels.
            deepest = std::max(deepest, depth + (node != nullptr ? 1 : 2));
            break;
        case ZdiConstraintStep::between:
            break;
        }
        return true;
    });
    return deepest;
}

} // namespace drgdm
