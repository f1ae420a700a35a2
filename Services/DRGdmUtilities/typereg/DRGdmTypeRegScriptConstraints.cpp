// Constraint texts of the object-catalogue reader: a value list (1,3-5,7) or an
// expression ((.EQ.1).OR.(.EQ.2)), turned into a constraint tree of the attribute's kind.
#include <memory>
#include <stdexcept>
#include <vector>

#include "DRGdmConstraintNesting.h"
#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegScriptParser.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

[[noreturn]] void incomplete(const std::string& text)
{
    throw std::out_of_range("Ufullstendig beskrankning: \"" + text + "\"");
}

// Joins nodes, in the order the tree holds them from the left, with one operator. Up to
// maxChainedItems nodes one level each: the first is the left child of the top, the rest
// its right child, and so on. A longer chain would nest one level per node, deeper than
// the object stream and the model XML take: neighbours are joined pairwise, level by
// level, which keeps their order and nests about log2(n) levels.
std::unique_ptr<ZdiConstraintNode> joinChain(std::vector<std::unique_ptr<ZdiConstraintNode>>& nodes, bool isAnd)
{
    const auto join = [isAnd](std::unique_ptr<ZdiConstraintNode>& left, std::unique_ptr<ZdiConstraintNode>& right) {
        std::unique_ptr<ZdiConstraintNode> joined(isAnd ? static_cast<ZdiConstraintNode*>(new ZdiAND(right.get(), left.get()))
                                                        : static_cast<ZdiConstraintNode*>(new ZdiOR(right.get(), left.get())));
        right.release();
        left.release();
        return joined;
    };
    if (nodes.empty())
        return nullptr;
    if (nodes.size() <= drgdm::maxChainedItems) {
        std::unique_ptr<ZdiConstraintNode> tree = std::move(nodes.back());
        for (std::size_t i = nodes.size() - 1; i-- > 0;)
            tree = join(nodes[i], tree);
        return tree;
    }
    while (nodes.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < nodes.size(); i += 2)
            nodes[kept++] = i + 1 < nodes.size() ? join(nodes[i], nodes[i + 1]) : std::move(nodes[i]);
        nodes.resize(kept);
    }
    return std::move(nodes.front());
}

// The tree of item0 op0 item1 op1 ... itemN, which reads from the right: item0 op0
// (item1 op1 (...)). Each run of one operator is joined as one chain whose last node is
// what follows the run.
std::unique_ptr<ZdiConstraintNode> joinRuns(std::vector<std::unique_ptr<ZdiConstraintNode>>& items,
                                            const std::vector<bool>& ands)
{
    std::unique_ptr<ZdiConstraintNode> rest = std::move(items.back());
    std::vector<std::unique_ptr<ZdiConstraintNode>> run;
    // The run of operators [start, end).
    std::size_t end = ands.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && ands[start - 1] == ands[end - 1])
            --start;
        run.clear();
        for (std::size_t i = start; i < end; ++i)
            run.push_back(std::move(items[i]));
        run.push_back(std::move(rest));
        rest = joinChain(run, ands[end - 1]);
        end = start;
    }
    return rest;
}

} // namespace

ZdiPrimitiveAttribute* DRGdmTypeRegScriptParser::makeConstraintValue(ZdiAttributeType* type, const std::string& text)
{
    if (type == nullptr)
        return nullptr;
    switch (type->type_code()) {
    case ZdiBoolAttributeType::classCode:
        return new ZdiBoolAttribute("", nullptr,
                                    !text.empty() && std::string("Jj1YyTt").find(text[0]) != std::string::npos);
    case ZdiIntegerAttributeType::classCode:
        return new ZdiIntegerAttribute("", nullptr, DRGdmText::leadingInt(text));
    case ZdiInteger64AttributeType::classCode:
        return new ZdiInteger64Attribute("", nullptr, DRGdmText::leadingInt64(text));
    case ZdiRealAttributeType::classCode:
        return new ZdiRealAttribute("", nullptr, DRGdmText::leadingDouble(text));
    case ZdiDateAttributeType::classCode:
        return new ZdiDateAttribute("", nullptr, DRGdmText::leadingInt(text));
    case ZdiTimeAttributeType::classCode:
        return new ZdiTimeAttribute("", nullptr, DRGdmText::leadingInt(text));
    case ZdiCharAttributeType::classCode:
        if (text.empty())
            throw std::out_of_range("Tom verdi i beskrankning for tegn");
        return new ZdiCharAttribute("", nullptr, text[0]);
    case ZdiStringAttributeType::classCode:
        return new ZdiStringAttribute("", nullptr, text);
    case ZdiWStringAttributeType::classCode:
        return new ZdiWStringAttribute("", nullptr, text);
    case ZdiCodeListAttributeType::classCode:
        return new ZdiCodeListAttribute("", nullptr, text);
    default:
        return nullptr;
    }
}

ZdiConstraintNode* DRGdmTypeRegScriptParser::buildValueListConstraint(ZdiAttributeType* type,
                                                                      const std::vector<ValueItem>& items)
{
    // The nodes of the items, newest first: the order in which the tree holds them.
    std::vector<std::unique_ptr<ZdiConstraintNode>> nodes;
    nodes.reserve(items.size());
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->range) {
            std::unique_ptr<ZdiConstraintNode> atLeast(new ZdiGreaterThanOrEqual(true, makeConstraintValue(type, item->low)));
            std::unique_ptr<ZdiConstraintNode> atMost(new ZdiLessThanOrEqual(true, makeConstraintValue(type, item->high)));
            nodes.emplace_back(new ZdiAND(atLeast.get(), atMost.get()));
            atLeast.release();
            atMost.release();
        } else {
            nodes.emplace_back(new ZdiEqual(true, makeConstraintValue(type, item->low)));
        }
    }
    return joinChain(nodes, false).release();
}

ZdiConstraintNode* DRGdmTypeRegScriptParser::parseConstraintExpression(ZdiAttributeType* type,
                                                                       const std::string& text,
                                                                       std::size_t& position)
{
    std::unique_ptr<ZdiConstraintNode> tree(parseExpression(type, text, position, 0));
    // Operators that change at every step of a chain nest one level per alternative.
    if (drgdm::constraintDepth(tree.get()) > drgdm::maxConstraintDepth)
        throw std::out_of_range(drgdm::constraintNestingText());
    return tree.release();
}

ZdiConstraintNode* DRGdmTypeRegScriptParser::parseExpression(ZdiAttributeType* type, const std::string& text,
                                                             std::size_t& position, int depth)
{
    if (position >= text.size())
        incomplete(text);
    if (depth > drgdm::maxConstraintDepth)
        throw std::out_of_range(drgdm::constraintNestingText());
    if (text[position] == '(') {
        // "(" and an item, then ")", the end, or an operator and the next item. A next
        // item that opens with "(" goes on at this level, so that a chain of alternatives
        // costs one level of parentheses, not one per alternative.
        std::vector<std::unique_ptr<ZdiConstraintNode>> items;
        std::vector<bool> ands; // the operator after each item but the last
        for (;;) {
            ++position;
            items.emplace_back(parseExpression(type, text, position, depth + 1));
            if (position >= text.size())
                break;
            if (text[position] == ')') {
                ++position;
                break;
            }
            const bool isAnd = text.compare(position, 5, ".AND.") == 0;
            const bool isOr = !isAnd && text.compare(position, 4, ".OR.") == 0;
            if (!isAnd && !isOr)
                break;
            position += isAnd ? 5 : 4;
            ands.push_back(isAnd);
            if (position >= text.size())
                incomplete(text);
            if (text[position] != '(') {
                items.emplace_back(parseExpression(type, text, position, depth + 1));
                break;
            }
        }
        return joinRuns(items, ands).release();
    }
    std::unique_ptr<ZdiConstraintComparison> comparison;
    const std::string op = text.substr(position, 4);
    if (op == ".EQ.")
        comparison = std::make_unique<ZdiEqual>();
    else if (op == ".GE.")
        comparison = std::make_unique<ZdiGreaterThanOrEqual>();
    else if (op == ".GT.")
        comparison = std::make_unique<ZdiGreaterThan>();
    else if (op == ".LE.")
        comparison = std::make_unique<ZdiLessThanOrEqual>();
    else if (op == ".LT.")
        comparison = std::make_unique<ZdiLessThan>();
    else if (op == ".NE.")
        comparison = std::make_unique<ZdiNotEqual>();
    else
        return nullptr;
    position += 4;
    if (position >= text.size())
        incomplete(text);
    std::size_t end = std::string::npos;
    std::size_t skip = 1;
    if (text[position] == '\'') {
        ++position;
        end = text.find("')", position);
        skip = 2;
    } else {
        end = text.find(')', position);
    }
    const std::string value = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
    comparison->setValue(makeConstraintValue(type, value));
    position = end == std::string::npos ? text.size() : end + skip;
    return comparison.release();
}

void DRGdmTypeRegScriptParser::setConstraints(ZdiAttributeType* type, const std::string& text)
{
    if (text.empty())
        return;
    auto* primitive = dynamic_cast<ZdiPrimitiveAttributeType*>(type);
    if (text.front() == '(' && text.back() == ')') {
        if (primitive != nullptr) {
            std::size_t position = 0;
            primitive->setConstraint(parseConstraintExpression(type, text, position));
        }
        return;
    }
    std::vector<ValueItem> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = item.size() > 1 ? item.find('-', 1) : std::string::npos;
        if (dash != std::string::npos)
            items.push_back({item.substr(0, dash), item.substr(dash + 1), true});
        else
            items.push_back({item, std::string(), false});
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    std::unique_ptr<ZdiConstraintNode> tree(buildValueListConstraint(type, items));
    if (primitive != nullptr && tree)
        primitive->setConstraint(tree.release());
}
