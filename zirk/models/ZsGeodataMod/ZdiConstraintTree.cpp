/*
 * Builds, copies, compares and destroys the trees of constraints on attribute values; nothing here
 * evaluates one. ZdiConstraintOperator owns up to two children and does the work for ZdiAND and
 * ZdiOR, while ZdiConstraintComparison holds the ignore-case flag and the constant for the six
 * comparison classes. Copying and destroying walk the operators with a stack of their own, so a
 * deep tree of them does not nest calls. Comparing does not walk: an operator looks only at the
 * classes of its direct children, a comparison at its flag and constant.
 */
#include "ZdiConstraintTree.h"

#include <utility>
#include <vector>

#include "ZdiPrimitiveAttribute.h"

// ZdiConstraintOperator

ZdiConstraintOperator::ZdiConstraintOperator() = default;

// The first argument becomes the right child and the second the left: ZdiAND(a, b) holds a in
// rightChild_ and b in leftChild_. The new node owns both.
ZdiConstraintOperator::ZdiConstraintOperator(ZdiConstraintNode* first, ZdiConstraintNode* second)
    : rightChild_(first), leftChild_(second)
{
}

// Duplicates the children instead of sharing them, as each operator's destructor deletes what it
// holds.
ZdiConstraintOperator::ZdiConstraintOperator(const ZdiConstraintOperator& other)
    : ZdiConstraintOperator()
{
    *this = other;
}

ZdiConstraintOperator::~ZdiConstraintOperator()
{
    // Every operator below gives up its children before it is deleted, so that no
    // destructor runs inside another. The right child goes first, then the left.
    std::vector<ZdiConstraintNode*> doomed;
    // detach leaves the reference empty, so ownership passes to doomed. The left child is pushed
    // first because the list is emptied from its end.
    const auto takeChildren = [&doomed](ZdiConstraintOperator& op) {
        if (ZdiConstraintNode* left = op.leftChild_.detach())
            doomed.push_back(left);
        if (ZdiConstraintNode* right = op.rightChild_.detach())
            doomed.push_back(right);
    };
    takeChildren(*this);
    while (!doomed.empty()) {
        ZdiConstraintNode* node = doomed.back();
        doomed.pop_back();
        // The cast must come before the delete, while node is whole. Take AND with a on the right
        // and OR(b, c) on the left: a is deleted first, then the OR hands over c and b and is
        // deleted itself, then b, its right child, and last c.
        if (auto* op = dynamic_cast<ZdiConstraintOperator*>(node))
            takeChildren(*op);
        delete node;
    }
}

namespace {

// A new operator of the node's own class without children, or null for a node that is
// no operator of the model.
ZdiConstraintOperator* bareOperator(const ZdiConstraintNode& node)
{
    // The class code is matched exactly, so an operator class without a case here is copied
    // through its clone() instead of by the loop in copyChildren.
    switch (node.type_code()) {
    case ZdiOR::classCode:
        return new ZdiOR();
    case ZdiAND::classCode:
        return new ZdiAND();
    case ZdiConstraintOperator::classCode:
        return new ZdiConstraintOperator();
    default:
        return nullptr;
    }
}

} // namespace

// Gives target copies of source's children, level by level; target keeps its own class, whatever
// that of source is.
void ZdiConstraintOperator::copyChildren(const ZdiConstraintOperator& source, ZdiConstraintOperator& target)
{
    // Each copied operator is hung into the copy at once, so that the copy owns all that
    // was made when an allocation fails.
    std::vector<std::pair<const ZdiConstraintOperator*, ZdiConstraintOperator*>> pending{{&source, &target}};
    while (!pending.empty()) {
        // Taken by value, since the pushes made by copy may move the elements of pending.
        const auto [from, to] = pending.back();
        pending.pop_back();
        const auto copy = [&pending](const ZdiConstraintNode* child) -> ZdiConstraintNode* {
            if (child == nullptr)
                return nullptr;
            ZdiConstraintOperator* op = bareOperator(*child);
            if (op == nullptr)
                return child->clone(); // a comparison: one value below it
            // bareOperator returns non-null only for the three operator classes, so the static
            // cast holds. The children of op wait for a later round.
            pending.emplace_back(static_cast<const ZdiConstraintOperator*>(child), op);
            return op;
        };
        // For AND with a on the right and OR(b, c) on the left, the first round hangs in a clone
        // of a and an empty OR; the second fills that OR with b and c. A null child is passed on
        // as null.
        to->setRightChild(copy(from->getRightChild()));
        to->setLeftChild(copy(from->getLeftChild()));
    }
}

ZdiConstraintOperator& ZdiConstraintOperator::operator=(const ZdiConstraintOperator& other)
{
    if (this == &other)
        return *this;
    ZdiConstraintNode::operator=(other);
    // The copy is made before anything is deleted, so that a source inside this tree
    // stays readable.
    ZdiConstraintOperator copy;
    // If this throws, the destructor of copy frees what was made, and this node still has its old
    // children.
    copyChildren(other, copy);
    // From here on other must not be read: if it lies inside this tree, replacing the children may
    // delete it. The detached copy is left with nothing to delete.
    rightChild_.set(copy.rightChild_.detach());
    leftChild_.set(copy.leftChild_.detach());
    return *this;
}

bool ZdiConstraintOperator::equal(const ZdiConstraintOperator& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiConstraintNode::equal(other))
        return false;
    // Both parameters have the root type, which selects the root-level equal: children match when
    // their class codes do. A ZdiEqual on 5 matches a ZdiEqual on 6 here, and nothing below a
    // child operator is compared.
    const auto rootLevel = [](const ZdiConstraintNode& a, const ZdiConstraintNode& b) {
        return a.equal(b);
    };
    // Position counts: a ZdiEqual on the right and a ZdiLessThan on the left do not match the same
    // two the other way round.
    return zsEqualPtr(getRightChild(), other.getRightChild(), rootLevel) &&
           zsEqualPtr(getLeftChild(), other.getLeftChild(), rootLevel);
}

// ZdiAND

ZdiAND::ZdiAND() = default;

ZdiAND::ZdiAND(ZdiConstraintNode* first, ZdiConstraintNode* second)
    : ZdiConstraintOperator(first, second)
{
}

ZdiAND::ZdiAND(const ZdiAND& other) : ZdiAND()
{
    *this = other;
}

ZdiAND::~ZdiAND() = default;

ZdiAND& ZdiAND::operator=(const ZdiAND& other)
{
    // Assignment to itself is caught in the base's operator.
    ZdiConstraintOperator::operator=(other);
    return *this;
}

bool ZdiAND::equal(const ZdiAND& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // The qualified name is needed: a plain equal(other) would choose this same overload again and
    // never end.
    return ZdiConstraintOperator::equal(other);
}

// ZdiOR

ZdiOR::ZdiOR() = default;

ZdiOR::ZdiOR(ZdiConstraintNode* first, ZdiConstraintNode* second)
    : ZdiConstraintOperator(first, second)
{
}

ZdiOR::ZdiOR(const ZdiOR& other) : ZdiOR()
{
    *this = other;
}

// The children belong to the base, whose destructor runs after this one and takes the tree apart.
ZdiOR::~ZdiOR() = default;

ZdiOR& ZdiOR::operator=(const ZdiOR& other)
{
    ZdiConstraintOperator::operator=(other);
    return *this;
}

bool ZdiOR::equal(const ZdiOR& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiConstraintOperator::equal(other);
}

// ZdiConstraintComparison

ZdiConstraintComparison::ZdiConstraintComparison() = default;

ZdiConstraintComparison::ZdiConstraintComparison(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ignoreCase_(ignoreCase), value_(value)
{
}

ZdiConstraintComparison::~ZdiConstraintComparison() = default;

// Copies the flag and the value only. Which comparison a node makes lies in its class, and
// assignment cannot change that.
ZdiConstraintComparison& ZdiConstraintComparison::operator=(const ZdiConstraintComparison& other)
{
    if (this == &other)
        return *this;
    ZdiConstraintNode::operator=(other);
    setIgnoreCase(other.isIgnoreCase());
    value_.assign(other.value_);
    return *this;
}

bool ZdiConstraintComparison::equal(const ZdiConstraintComparison& other) const
{
    if (!isCompatible(other))
        return false;
    // The constant is not looked at here, so a node equals itself even if its constant would not,
    // as with a NaN under zdiRealEqual.
    if (this == &other)
        return true;
    if (!ZdiConstraintNode::equal(other))
        return false;
    // The flag counts whatever the constant is: two nodes on the same number but with different
    // flags are unequal.
    if (ignoreCase_ != other.ignoreCase_)
        return false;
    // The constants must compare by value (5 and 6 differ), which only the concrete
    // class's own equal does.
    return zsEqualPtr(getValue(), other.getValue(),
                      [](const ZdiPrimitiveAttribute& a, const ZdiPrimitiveAttribute& b) {
                          return a.equalConcrete(b);
                      });
}

void ZdiConstraintComparison::setValue(ZdiPrimitiveAttribute* value)
{
    value_.set(value);
}

// ZdiEqual

ZdiEqual::ZdiEqual() = default;

ZdiEqual::ZdiEqual(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ZdiConstraintComparison(ignoreCase, value)
{
}

ZdiEqual::ZdiEqual(const ZdiEqual& other) : ZdiEqual()
{
    *this = other;
}

ZdiEqual::~ZdiEqual() = default;

ZdiEqual& ZdiEqual::operator=(const ZdiEqual& other)
{
    ZdiConstraintComparison::operator=(other);
    return *this;
}

bool ZdiEqual::equal(const ZdiEqual& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Reached with two distinct nodes of one class, so the flag and the constant decide.
    return ZdiConstraintComparison::equal(other);
}

// ZdiNotEqual

ZdiNotEqual::ZdiNotEqual() = default;

ZdiNotEqual::ZdiNotEqual(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ZdiConstraintComparison(ignoreCase, value)
{
}

ZdiNotEqual::ZdiNotEqual(const ZdiNotEqual& other) : ZdiNotEqual()
{
    *this = other;
}

ZdiNotEqual::~ZdiNotEqual() = default;

ZdiNotEqual& ZdiNotEqual::operator=(const ZdiNotEqual& other)
{
    ZdiConstraintComparison::operator=(other);
    return *this;
}

bool ZdiNotEqual::equal(const ZdiNotEqual& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // A ZdiNotEqual on 5 and a ZdiEqual on 5 differ by class code alone, before any constant is
    // read.
    return ZdiConstraintComparison::equal(other);
}

// ZdiGreaterThan

ZdiGreaterThan::ZdiGreaterThan() = default;

ZdiGreaterThan::ZdiGreaterThan(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ZdiConstraintComparison(ignoreCase, value)
{
}

ZdiGreaterThan::ZdiGreaterThan(const ZdiGreaterThan& other) : ZdiGreaterThan()
{
    *this = other;
}

ZdiGreaterThan::~ZdiGreaterThan() = default;

ZdiGreaterThan& ZdiGreaterThan::operator=(const ZdiGreaterThan& other)
{
    ZdiConstraintComparison::operator=(other);
    return *this;
}

bool ZdiGreaterThan::equal(const ZdiGreaterThan& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiConstraintComparison::equal(other);
}

// ZdiLessThan

ZdiLessThan::ZdiLessThan() = default;

ZdiLessThan::ZdiLessThan(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ZdiConstraintComparison(ignoreCase, value)
{
}

ZdiLessThan::ZdiLessThan(const ZdiLessThan& other) : ZdiLessThan()
{
    *this = other;
}

ZdiLessThan::~ZdiLessThan() = default;

ZdiLessThan& ZdiLessThan::operator=(const ZdiLessThan& other)
{
    ZdiConstraintComparison::operator=(other);
    return *this;
}

bool ZdiLessThan::equal(const ZdiLessThan& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiConstraintComparison::equal(other);
}

// ZdiGreaterThanOrEqual

ZdiGreaterThanOrEqual::ZdiGreaterThanOrEqual() = default;

ZdiGreaterThanOrEqual::ZdiGreaterThanOrEqual(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ZdiConstraintComparison(ignoreCase, value)
{
}

ZdiGreaterThanOrEqual::ZdiGreaterThanOrEqual(const ZdiGreaterThanOrEqual& other)
    : ZdiGreaterThanOrEqual()
{
    *this = other;
}

ZdiGreaterThanOrEqual::~ZdiGreaterThanOrEqual() = default;

ZdiGreaterThanOrEqual& ZdiGreaterThanOrEqual::operator=(const ZdiGreaterThanOrEqual& other)
{
    ZdiConstraintComparison::operator=(other);
    return *this;
}

// Compares form, not meaning: a ZdiGreaterThan on 5 never equals a ZdiGreaterThanOrEqual on 6,
// even where the values are whole numbers.
bool ZdiGreaterThanOrEqual::equal(const ZdiGreaterThanOrEqual& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiConstraintComparison::equal(other);
}

// ZdiLessThanOrEqual

ZdiLessThanOrEqual::ZdiLessThanOrEqual() = default;

ZdiLessThanOrEqual::ZdiLessThanOrEqual(bool ignoreCase, ZdiPrimitiveAttribute* value)
    : ZdiConstraintComparison(ignoreCase, value)
{
}

// Starts with default members and leaves the copying to the assignment, so a member added to
// ZdiConstraintComparison has to be handled in its operator= to reach the copies.
ZdiLessThanOrEqual::ZdiLessThanOrEqual(const ZdiLessThanOrEqual& other) : ZdiLessThanOrEqual()
{
    *this = other;
}

ZdiLessThanOrEqual::~ZdiLessThanOrEqual() = default;

ZdiLessThanOrEqual& ZdiLessThanOrEqual::operator=(const ZdiLessThanOrEqual& other)
{
    ZdiConstraintComparison::operator=(other);
    return *this;
}

bool ZdiLessThanOrEqual::equal(const ZdiLessThanOrEqual& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiConstraintComparison::equal(other);
}
