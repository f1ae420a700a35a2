#pragma once
// The constraint tree on the values of a primitive attribute type: AND and OR nodes over
// two owned subtrees, and comparison leaves that hold an owned constant (a primitive
// attribute value) and a relation given by their class. The model holds, copies and
// compares trees; evaluating them belongs to the validation.
//
// An OR holds when its left or its right child holds (left first); an AND when both do
// (left first); a comparison when the attribute value stands in the leaf's relation to
// the leaf's constant, disregarding letter case in texts when isIgnoreCase.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "ZdiConstraintNode.h"

// An operator node; the class (ZdiAND, ZdiOR) names the operation. A plain
// ZdiConstraintOperator names none.
class ZSGEODATAMOD_EXPORT ZdiConstraintOperator : public ZdiConstraintNode {
    ZS_MODEL_CLASS(ZdiConstraintOperator, 0x3BF25D200223, "ConstraintOperator")

public:
    ZdiConstraintOperator();
    // Takes both over: the first becomes the right child, the second the left child.
    ZdiConstraintOperator(ZdiConstraintNode* first, ZdiConstraintNode* second);
    ZdiConstraintOperator(const ZdiConstraintOperator& other);
    // Deletes the whole subtree, node by node: a tree of any depth (a value list of a
    // million items, a chain from a peer) goes without recursion.
    ~ZdiConstraintOperator() override;
    // Clones of the source's children (a copied tree shares nothing with its source),
    // copied operator by operator without recursion.
    ZdiConstraintOperator& operator=(const ZdiConstraintOperator& other);

    using ZdiConstraintNode::equal;
    // The root-level comparison, then the right and the left children by their
    // root-level equal (their classes only); two missing children are equal.
    virtual bool equal(const ZdiConstraintOperator& other) const;

    ZdiConstraintNode* getLeftChild() const { return leftChild_.get(); }

    ZdiConstraintNode* getRightChild() const { return rightChild_.get(); }

    // Owned: the child held before is deleted, unless it is the same one.
    void setLeftChild(ZdiConstraintNode* child) { leftChild_.set(child); }

    void setRightChild(ZdiConstraintNode* child) { rightChild_.set(child); }

private:
    // Copies the operators below source into target one by one.
    static void copyChildren(const ZdiConstraintOperator& source, ZdiConstraintOperator& target);

    ZsRef<ZdiConstraintNode, ZsOwned> rightChild_;
    ZsRef<ZdiConstraintNode, ZsOwned> leftChild_;
};

// Both children hold.
class ZSGEODATAMOD_EXPORT ZdiAND : public ZdiConstraintOperator {
    ZS_MODEL_CLASS(ZdiAND, 0x3BF265E602F5, "AND")

public:
    ZdiAND();
    ZdiAND(ZdiConstraintNode* first, ZdiConstraintNode* second);
    ZdiAND(const ZdiAND& other);
    ~ZdiAND() override;
    ZdiAND& operator=(const ZdiAND& other);

    using ZdiConstraintOperator::equal;
    bool equal(const ZdiAND& other) const;
};

// The left or the right child holds.
class ZSGEODATAMOD_EXPORT ZdiOR : public ZdiConstraintOperator {
    ZS_MODEL_CLASS(ZdiOR, 0x3BF265DB037B, "OR")

public:
    ZdiOR();
    ZdiOR(ZdiConstraintNode* first, ZdiConstraintNode* second);
    ZdiOR(const ZdiOR& other);
    ~ZdiOR() override;
    ZdiOR& operator=(const ZdiOR& other);

    using ZdiConstraintOperator::equal;
    bool equal(const ZdiOR& other) const;
};

// A comparison leaf: the class names the relation, the value is the constant.
class ZSGEODATAMOD_EXPORT ZdiConstraintComparison : public ZdiConstraintNode {
public:
    ZdiConstraintComparison();
    // Takes the value over.
    ZdiConstraintComparison(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ~ZdiConstraintComparison() override;
    // The flag, then a clone of the source's value.
    ZdiConstraintComparison& operator=(const ZdiConstraintComparison& other);

    using ZdiConstraintNode::equal;
    // The root-level comparison, the flags, then the constants by their concrete class's
    // own equal (value included); two missing values are equal.
    virtual bool equal(const ZdiConstraintComparison& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiConstraintComparison(this);
    }

    bool isIgnoreCase() const { return ignoreCase_; }

    void setIgnoreCase(bool ignoreCase) { ignoreCase_ = ignoreCase; }

    ZdiPrimitiveAttribute* getValue() const { return value_.get(); }

    // Owned: the value held before is deleted, unless it is the same one.
    void setValue(ZdiPrimitiveAttribute* value);

protected:
    // The value is owned: a member-wise copy would share it.
    ZdiConstraintComparison(const ZdiConstraintComparison& other) = delete;

private:
    bool ignoreCase_ = false;
    ZsRef<ZdiPrimitiveAttribute, ZsOwned> value_;
};

// value = constant
class ZSGEODATAMOD_EXPORT ZdiEqual : public ZdiConstraintComparison {
    ZS_MODEL_CLASS(ZdiEqual, 0x3BF265F500A7, "Equal")

public:
    ZdiEqual();
    ZdiEqual(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ZdiEqual(const ZdiEqual& other);
    ~ZdiEqual() override;
    ZdiEqual& operator=(const ZdiEqual& other);

    using ZdiConstraintComparison::equal;
    bool equal(const ZdiEqual& other) const;
};

// value != constant
class ZSGEODATAMOD_EXPORT ZdiNotEqual : public ZdiConstraintComparison {
    ZS_MODEL_CLASS(ZdiNotEqual, 0x3BF2660001DA, "NotEqual")

public:
    ZdiNotEqual();
    ZdiNotEqual(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ZdiNotEqual(const ZdiNotEqual& other);
    ~ZdiNotEqual() override;
    ZdiNotEqual& operator=(const ZdiNotEqual& other);

    using ZdiConstraintComparison::equal;
    bool equal(const ZdiNotEqual& other) const;
};

// value > constant
class ZSGEODATAMOD_EXPORT ZdiGreaterThan : public ZdiConstraintComparison {
    ZS_MODEL_CLASS(ZdiGreaterThan, 0x3BF2660E02F2, "GreaterThan")

public:
    ZdiGreaterThan();
    ZdiGreaterThan(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ZdiGreaterThan(const ZdiGreaterThan& other);
    ~ZdiGreaterThan() override;
    ZdiGreaterThan& operator=(const ZdiGreaterThan& other);

    using ZdiConstraintComparison::equal;
    bool equal(const ZdiGreaterThan& other) const;
};

// value < constant
class ZSGEODATAMOD_EXPORT ZdiLessThan : public ZdiConstraintComparison {
    ZS_MODEL_CLASS(ZdiLessThan, 0x3BF2668A0322, "LessThan")

public:
    ZdiLessThan();
    ZdiLessThan(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ZdiLessThan(const ZdiLessThan& other);
    ~ZdiLessThan() override;
    ZdiLessThan& operator=(const ZdiLessThan& other);

    using ZdiConstraintComparison::equal;
    bool equal(const ZdiLessThan& other) const;
};

// value >= constant
class ZSGEODATAMOD_EXPORT ZdiGreaterThanOrEqual : public ZdiConstraintComparison {
    ZS_MODEL_CLASS(ZdiGreaterThanOrEqual, 0x3BF2669501FC, "GreaterThanOrEqual")

public:
    ZdiGreaterThanOrEqual();
    ZdiGreaterThanOrEqual(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ZdiGreaterThanOrEqual(const ZdiGreaterThanOrEqual& other);
    ~ZdiGreaterThanOrEqual() override;
    ZdiGreaterThanOrEqual& operator=(const ZdiGreaterThanOrEqual& other);

    using ZdiConstraintComparison::equal;
    bool equal(const ZdiGreaterThanOrEqual& other) const;
};

// value <= constant
class ZSGEODATAMOD_EXPORT ZdiLessThanOrEqual : public ZdiConstraintComparison {
    ZS_MODEL_CLASS(ZdiLessThanOrEqual, 0x3BF266AD02B5, "LessThanOrEqual")

public:
    ZdiLessThanOrEqual();
    ZdiLessThanOrEqual(bool ignoreCase, ZdiPrimitiveAttribute* value);
    ZdiLessThanOrEqual(const ZdiLessThanOrEqual& other);
    ~ZdiLessThanOrEqual() override;
    ZdiLessThanOrEqual& operator=(const ZdiLessThanOrEqual& other);

    using ZdiConstraintComparison::equal;
    bool equal(const ZdiLessThanOrEqual& other) const;
};

// What zdiWalkConstraintTree reports of a node.
enum class ZdiConstraintStep {
    enter,   // an operator, before its children; false skips them (and between and leave)
    between, // the operator after its first child; false skips the second
    leave,   // the operator after its children
    leaf     // any other node, or a missing child (null)
};

// Walks a constraint tree depth first with a stack of its own instead of the call stack,
// so that no tree is too deep for it. visit(node, step) returns a bool (see the steps);
// an operator's children come left first, or right first with rightFirst. Node is
// ZdiConstraintNode or const ZdiConstraintNode.
template <class Node, class Visit>
void zdiWalkConstraintTree(Node* root, bool rightFirst, Visit&& visit)
{
    static_assert(std::is_same_v<std::remove_const_t<Node>, ZdiConstraintNode>);
    using Operator = std::conditional_t<std::is_const_v<Node>, const ZdiConstraintOperator, ZdiConstraintOperator>;
    struct Frame {
        Operator* node;
        int stage;
    };
    std::vector<Frame> open;
    const auto start = [&](Node* node) {
        Operator* op = dynamic_cast<Operator*>(node);
        if (op == nullptr)
            visit(node, ZdiConstraintStep::leaf);
        else if (visit(static_cast<Node*>(op), ZdiConstraintStep::enter))
            open.push_back({op, 0});
    };
    start(root);
    while (!open.empty()) {
        // start may grow the stack: the frame is read and updated before it is called.
        Frame& top = open.back();
        Operator* op = top.node;
        Node* first = rightFirst ? op->getRightChild() : op->getLeftChild();
        Node* second = rightFirst ? op->getLeftChild() : op->getRightChild();
        if (top.stage == 0) {
            top.stage = 1;
            start(first);
        } else if (top.stage == 1) {
            top.stage = 2;
            if (visit(static_cast<Node*>(op), ZdiConstraintStep::between))
                start(second);
        } else {
            open.pop_back();
            visit(static_cast<Node*>(op), ZdiConstraintStep::leave);
        }
    }
}
