#include "ZdiConstraintTree.h"

#include "ZdiPrimitiveAttribute.h"

// ZdiConstraintOperator

ZdiConstraintOperator::ZdiConstraintOperator() = default;

ZdiConstraintOperator::ZdiConstraintOperator(ZdiConstraintNode* first, ZdiConstraintNode* second)
    : rightChild_(first), leftChild_(second)
{
}

ZdiConstraintOperator::ZdiConstraintOperator(const ZdiConstraintOperator& other)
    : ZdiConstraintOperator()
{
    *this = other;
}

ZdiConstraintOperator::~ZdiConstraintOperator()
{
    // The right child first, then the left.
    rightChild_.set(nullptr);
    leftChild_.set(nullptr);
}

ZdiConstraintOperator& ZdiConstraintOperator::operator=(const ZdiConstraintOperator& other)
{
    if (this == &other)
        return *this;
    ZdiConstraintNode::operator=(other);
    // Both clones are made before anything is deleted, so that a source inside this
    // tree stays readable.
    ZsRef<ZdiConstraintNode, ZsOwned> right;
    ZsRef<ZdiConstraintNode, ZsOwned> left;
    right.assign(other.rightChild_);
    left.assign(other.leftChild_);
    rightChild_.set(right.detach());
    leftChild_.set(left.detach());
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
    const auto rootLevel = [](const ZdiConstraintNode& a, const ZdiConstraintNode& b) {
        return a.equal(b);
    };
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
    ZdiConstraintOperator::operator=(other);
    return *this;
}

bool ZdiAND::equal(const ZdiAND& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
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
    if (this == &other)
        return true;
    if (!ZdiConstraintNode::equal(other))
        return false;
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
