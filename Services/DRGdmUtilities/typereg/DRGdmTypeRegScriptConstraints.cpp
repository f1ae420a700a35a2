// Constraint texts of the object-catalogue reader: a value list (1,3-5,7) or an
// expression ((.EQ.1).OR.(.EQ.2)), turned into a constraint tree of the attribute's kind.
#include <memory>
#include <stdexcept>

#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegScriptParser.h"
#include "ZdiConstraintTree.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// Deeper nesting is refused: every walk over a constraint tree recurses once per level.
constexpr int maxNesting = 4096;

[[noreturn]] void incomplete(const std::string& text)
{
    throw std::out_of_range("Ufullstendig beskrankning: \"" + text + "\"");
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
    std::unique_ptr<ZdiConstraintNode> tree;
    for (const ValueItem& item : items) {
        std::unique_ptr<ZdiConstraintNode> node;
        if (item.range) {
            std::unique_ptr<ZdiConstraintNode> atLeast(new ZdiGreaterThanOrEqual(true, makeConstraintValue(type, item.low)));
            std::unique_ptr<ZdiConstraintNode> atMost(new ZdiLessThanOrEqual(true, makeConstraintValue(type, item.high)));
            node.reset(new ZdiAND(atLeast.get(), atMost.get()));
            atLeast.release();
            atMost.release();
        } else {
            node.reset(new ZdiEqual(true, makeConstraintValue(type, item.low)));
        }
        if (!tree) {
            tree = std::move(node);
        } else {
            // The tree so far becomes the right child, the newest item the left one.
            auto* joined = new ZdiOR(tree.get(), node.get());
            tree.release();
            node.release();
            tree.reset(joined);
        }
    }
    return tree.release();
}

ZdiConstraintNode* DRGdmTypeRegScriptParser::parseConstraintExpression(ZdiAttributeType* type,
                                                                       const std::string& text,
                                                                       std::size_t& position)
{
    return parseExpression(type, text, position, 0);
}

ZdiConstraintNode* DRGdmTypeRegScriptParser::parseExpression(ZdiAttributeType* type, const std::string& text,
                                                             std::size_t& position, int depth)
{
    if (position >= text.size())
        incomplete(text);
    if (depth > maxNesting)
        throw std::out_of_range("Beskrankning er for dypt nestet");
    if (text[position] == '(') {
        ++position;
        std::unique_ptr<ZdiConstraintNode> left(parseExpression(type, text, position, depth + 1));
        if (position >= text.size())
            return left.release();
        if (text[position] == ')') {
            ++position;
            return left.release();
        }
        const bool isAnd = text.compare(position, 5, ".AND.") == 0;
        const bool isOr = !isAnd && text.compare(position, 4, ".OR.") == 0;
        if (!isAnd && !isOr)
            return left.release();
        position += isAnd ? 5 : 4;
        std::unique_ptr<ZdiConstraintNode> right(parseExpression(type, text, position, depth + 1));
        ZdiConstraintNode* joined = isAnd ? static_cast<ZdiConstraintNode*>(new ZdiAND(right.get(), left.get()))
                                          : static_cast<ZdiConstraintNode*>(new ZdiOR(right.get(), left.get()));
        right.release();
        left.release();
        return joined;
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
