/*
 * Implements the nodes of a condition tree. Boolean expressions join two predicates, comparisons
 * join two primitives, and the primitives bring in feature types, attribute values or shapes.
 * Nodes own their children, so copying a node clones the tree below it, and the setters replace
 * what was held. ZdiAccessor has a further rule: the spatial types listed in its source belong to
 * it as well, which is why setSource and deleteSource handle the source and that list together.
 * The equal functions work from the class check up through the base classes to the children.
 */
#include "ZdiPredicate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ZdiAttribute.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"

namespace {

// Clones an owned child into a holder of its own before anything is replaced, so that a
// source that lies inside the target's tree stays readable while it is copied.
template <class T> T* cloneOrNull(const T* source)
{
    // The cast brings the clone back to the child's declared type. Null stays null, so a node with
    // a missing child is copied with that child missing.
    return source == nullptr ? nullptr : static_cast<T*>(source->clone());
}

} // namespace

// ZdiPredicate

ZdiPredicate::ZdiPredicate() = default;

// Delegation gives operator= an object whose members are already initialised; the other node
// classes copy in the same way.
ZdiPredicate::ZdiPredicate(const ZdiPredicate& other) : ZdiPredicate()
{
    *this = other;
}

ZdiPredicate::~ZdiPredicate() = default;

ZdiPredicate& ZdiPredicate::operator=(const ZdiPredicate& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    return *this;
}

bool ZdiPredicate::equal(const ZdiPredicate& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiQueryBase::equal(other);
}

// ZdiBooleanExpression

ZdiBooleanExpression::ZdiBooleanExpression() = default;

// Both operands pass into the expression's ownership. They must be two separate objects, or the
// same one would be deleted twice.
ZdiBooleanExpression::ZdiBooleanExpression(booleanExpression value, ZdiPredicate* first,
                                           ZdiPredicate* second)
    : value_(value), first_(first), second_(second)
{
}

ZdiBooleanExpression::ZdiBooleanExpression(const ZdiBooleanExpression& other)
    : ZdiBooleanExpression()
{
    *this = other;
}

ZdiBooleanExpression::~ZdiBooleanExpression()
{
    // Dropping the operands by hand fixes the order, first before second, while this object is
    // still whole. Each operand takes its own subtree with it.
    first_.set(nullptr);
    second_.set(nullptr);
}

ZdiBooleanExpression& ZdiBooleanExpression::operator=(const ZdiBooleanExpression& other)
{
    if (this == &other)
        return *this;
    ZdiPredicate::operator=(other);
    value_ = other.value_;
    // Both clones must exist before either setter runs. Take E with operands B and C, where B
    // holds P and Q, and assign B to E: setFirst deletes B together with P and Q, so Q has to be
    // cloned by then. E ends up holding the clones of P and Q. If the second clone fails, the
    // first is freed and E keeps B and C.
    std::unique_ptr<ZdiPredicate> first(cloneOrNull(other.getFirst()));
    std::unique_ptr<ZdiPredicate> second(cloneOrNull(other.getSecond()));
    setFirst(first.release());
    setSecond(second.release());
    return *this;
}

bool ZdiBooleanExpression::equal(const ZdiBooleanExpression& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPredicate::equal(other))
        return false;
    if (value_ != other.value_)
        return false;
    // Operands are compared through references to ZdiPredicate, so the static type selects that
    // class's equal and not the overload of, say, ZdiComparison.
    const auto rootLevel = [](const ZdiPredicate& a, const ZdiPredicate& b) { return a.equal(b); };
    // Operands are matched by position. An expression over P and Q differs from one over Q and P
    // unless P and Q are themselves equal.
    return zsEqualPtr(getFirst(), other.getFirst(), rootLevel)
        && zsEqualPtr(getSecond(), other.getSecond(), rootLevel);
}

void ZdiBooleanExpression::setFirst(ZdiPredicate* first)
{
    first_.set(first);
}

void ZdiBooleanExpression::setSecond(ZdiPredicate* second)
{
    second_.set(second);
}

// ZdiStatement

ZdiStatement::ZdiStatement() = default;

ZdiStatement::ZdiStatement(const ZdiStatement& other) : ZdiStatement()
{
    *this = other;
}

ZdiStatement::~ZdiStatement() = default;

ZdiStatement& ZdiStatement::operator=(const ZdiStatement& other)
{
    ZdiPredicate::operator=(other);
    return *this;
}

// No fields are compared at this level. It is a step in the chain that ZdiPrimitive and
// ZdiComparison call before they look at their own data.
bool ZdiStatement::equal(const ZdiStatement& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPredicate::equal(other);
}

// ZdiPrimitive

ZdiPrimitive::ZdiPrimitive() = default;

ZdiPrimitive::ZdiPrimitive(const ZdiPrimitive& other) : ZdiPrimitive()
{
    *this = other;
}

ZdiPrimitive::~ZdiPrimitive() = default;

ZdiPrimitive& ZdiPrimitive::operator=(const ZdiPrimitive& other)
{
    // Only the base part is copied here; the primitives that hold an object copy it in their own
    // operators after calling this one.
    ZdiStatement::operator=(other);
    return *this;
}

bool ZdiPrimitive::equal(const ZdiPrimitive& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiStatement::equal(other);
}

// ZdiComparison

ZdiComparison::ZdiComparison() = default;

// Takes ownership of both sides, which therefore have to be two different objects.
ZdiComparison::ZdiComparison(ZsQuery::comparision value, ZdiPrimitive* value1, ZdiPrimitive* value2)
    : value_(value), value1_(value1), value2_(value2)
{
}

ZdiComparison::ZdiComparison(const ZdiComparison& other) : ZdiComparison()
{
    *this = other;
}

ZdiComparison::~ZdiComparison()
{
    // Releases the left side before the right one, as ZdiBooleanExpression does with its operands.
    value1_.set(nullptr);
    value2_.set(nullptr);
}

ZdiComparison& ZdiComparison::operator=(const ZdiComparison& other)
{
    if (this == &other)
        return *this;
    ZdiStatement::operator=(other);
    value_ = other.value_;
    // Cloned in full before the setters delete the old sides, for the same reason as in
    // ZdiBooleanExpression: the source may hang somewhere below this comparison.
    std::unique_ptr<ZdiPrimitive> value1(cloneOrNull(other.getValue1()));
    std::unique_ptr<ZdiPrimitive> value2(cloneOrNull(other.getValue2()));
    setValue1(value1.release());
    setValue2(value2.release());
    return *this;
}

bool ZdiComparison::equal(const ZdiComparison& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiStatement::equal(other))
        return false;
    // The operator is compared as stored, so "a less than b" and "b greater than a" count as
    // different although they mean the same.
    if (value_ != other.value_)
        return false;
    const auto primitiveLevel
        = [](const ZdiPrimitive& a, const ZdiPrimitive& b) { return a.equal(b); };
    return zsEqualPtr(getValue1(), other.getValue1(), primitiveLevel)
        && zsEqualPtr(getValue2(), other.getValue2(), primitiveLevel);
}

void ZdiComparison::setValue1(ZdiPrimitive* value1)
{
    value1_.set(value1);
}

void ZdiComparison::setValue2(ZdiPrimitive* value2)
{
    value2_.set(value2);
}

// ZdiAccessor

ZdiAccessor::ZdiAccessor() = default;

ZdiAccessor::ZdiAccessor(ZdiFeatureType* source)
{
    // Goes through setSource and not through an initialiser because the new source must also have
    // its list of spatial types emptied. Types that the accessor is to own are therefore added to
    // the source after this call.
    setSource(source);
}

ZdiAccessor::ZdiAccessor(const ZdiAccessor& other) : ZdiAccessor()
{
    *this = other;
}

ZdiAccessor::~ZdiAccessor()
{
    // source_ is a plain pointer, so nothing is freed unless this call does it.
    deleteSource();
}

ZdiAccessor& ZdiAccessor::operator=(const ZdiAccessor& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitive::operator=(other);
    // An empty source has nothing to clone; setSource(nullptr) frees the held source and its
    // spatial types.
    if (other.source_ == nullptr) {
        setSource(nullptr);
        return *this;
    }
    // Everything is cloned before the held source goes; a failed clone leaves this
    // accessor as it was.
    std::unique_ptr<ZdiFeatureType> source(other.source_->clone());
    // Cloning a feature type leaves the clone listing the same spatial types as the original. They
    // are cloned one by one here, since two accessors with shared types would both delete them.
    std::vector<std::unique_ptr<ZdiSpatialPropertyType>> types;
    for (const ZdiSpatialPropertyType* type : other.source_->spatial_types()) {
        // Nulls are dropped and repeats are not merged: a list of t, null, t gives two separate
        // clones of t.
        if (type != nullptr)
            types.emplace_back(static_cast<ZdiSpatialPropertyType*>(type->clone()));
    }
    // Has to come before the loop: setSource empties the clone's list, which still names the other
    // accessor's types, and would just as well empty out the new ones.
    setSource(source.release());
    for (auto& type : types) {
        // Ownership moves only after the append has returned, so a throw leaves this type with its
        // unique_ptr and it is freed there.
        source_->setSpatialType(zsAppend, type.get());
        type.release();
    }
    return *this;
}

bool ZdiAccessor::equal(const ZdiAccessor& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitive::equal(other))
        return false;
    return zsEqualPtr(getSource(), other.getSource(),
                      [](const ZdiFeatureType& a, const ZdiFeatureType& b) { return a.equal(b); });
}

void ZdiAccessor::setSource(ZdiFeatureType* source)
{
    // Setting the held source again must change nothing. Without this check deleteSource would
    // free the very object that is about to be stored, and its spatial types with it.
    if (source == source_)
        return;
    deleteSource();
    source_ = source;
    // Whatever the new source listed until now is forgotten, not taken over, so deleteSource later
    // frees only types added while the accessor held the source.
    if (source_ != nullptr)
        source_->clearSpatialTypes();
}

// Frees the source together with the spatial types it lists. A list of a, b, a, null leads to one
// delete for a and one for b.
void ZdiAccessor::deleteSource()
{
    if (source_ == nullptr)
        return;
    // A spatial type listed twice is deleted once.
    std::vector<ZdiSpatialPropertyType*> types;
    for (ZdiSpatialPropertyType* type : source_->spatial_types()) {
        if (type != nullptr && std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    // The list is emptied before the types go, so the feature type holds no pointers to deleted
    // objects while they and it are destroyed.
    source_->spatial_types().clear();
    for (ZdiSpatialPropertyType* type : types)
        delete type;
    delete source_;
    // Makes a second call return at once and leaves setSource a clean state to store into.
    source_ = nullptr;
}

// ZdiRelationship

ZdiRelationship::ZdiRelationship() = default;

ZdiRelationship::ZdiRelationship(ZdiFeatureType* source) : ZdiAccessor(source) { }

ZdiRelationship::ZdiRelationship(const ZdiRelationship& other) : ZdiRelationship()
{
    *this = other;
}

ZdiRelationship::~ZdiRelationship() = default;

ZdiRelationship& ZdiRelationship::operator=(const ZdiRelationship& other)
{
    // The base operator returns early for self-assignment and does the deep copy of the source, so
    // no check is needed here.
    ZdiAccessor::operator=(other);
    return *this;
}

bool ZdiRelationship::equal(const ZdiRelationship& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiAccessor::equal(other);
}

// ZdiSpatialOperator

ZdiSpatialOperator::ZdiSpatialOperator() = default;

// The two ends are treated differently: the source passes through ZdiAccessor and loses its list
// of spatial types, while the target is stored with its list as it is.
ZdiSpatialOperator::ZdiSpatialOperator(ZdiFeatureType* source, ZsQuery::spatialOperator value,
                                       ZdiFeatureType* target)
    : ZdiAccessor(source), value_(value), target_(target)
{
}

ZdiSpatialOperator::ZdiSpatialOperator(const ZdiSpatialOperator& other) : ZdiSpatialOperator()
{
    *this = other;
}

ZdiSpatialOperator::~ZdiSpatialOperator()
{
    // The target goes first; the source and its spatial types follow when the ZdiAccessor
    // destructor runs after this body.
    target_.set(nullptr);
}

ZdiSpatialOperator& ZdiSpatialOperator::operator=(const ZdiSpatialOperator& other)
{
    if (this == &other)
        return *this;
    // The base part gives this operator its own source with its own spatial types, in contrast to
    // the target below, whose types stay shared. A shared type must therefore outlive both
    // operators.
    ZdiAccessor::operator=(other);
    value_ = other.value_;
    // The clone of the target shares its spatial types with the source's target.
    target_.assign(other.target_);
    return *this;
}

bool ZdiSpatialOperator::equal(const ZdiSpatialOperator& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiAccessor::equal(other))
        return false;
    if (value_ != other.value_)
        return false;
    // Source is compared with source, in ZdiAccessor, and target with target, so swapping the two
    // ends gives a different operator.
    return zsEqualPtr(getTarget(), other.getTarget(),
                      [](const ZdiFeatureType& a, const ZdiFeatureType& b) { return a.equal(b); });
}

void ZdiSpatialOperator::setTarget(ZdiFeatureType* target)
{
    target_.set(target);
}

// ZdiQueryValue

ZdiQueryValue::ZdiQueryValue() = default;

ZdiQueryValue::ZdiQueryValue(ZdiAttribute* attribute) : attribute_(attribute) { }

ZdiQueryValue::ZdiQueryValue(const ZdiQueryValue& other) : ZdiQueryValue()
{
    *this = other;
}

ZdiQueryValue::~ZdiQueryValue() = default;

ZdiQueryValue& ZdiQueryValue::operator=(const ZdiQueryValue& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitive::operator=(other);
    // Hands over the ref and not the bare pointer, so that the copy gets a clone and the two
    // values do not share one attribute.
    attribute_.assign(other.attribute_);
    return *this;
}

bool ZdiQueryValue::equal(const ZdiQueryValue& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitive::equal(other))
        return false;
    // A value without an attribute equals only another one without; otherwise the contents decide,
    // not the addresses.
    return zsEqualPtr(getAttribute(), other.getAttribute(),
                      [](const ZdiAttribute& a, const ZdiAttribute& b) { return a.equal(b); });
}

void ZdiQueryValue::setAttribute(ZdiAttribute* attribute)
{
    attribute_.set(attribute);
}

// ZdiQueryShape

ZdiQueryShape::ZdiQueryShape() = default;

ZdiQueryShape::ZdiQueryShape(ZdiShape* shape) : shape_(shape) { }

ZdiQueryShape::ZdiQueryShape(const ZdiQueryShape& other) : ZdiQueryShape()
{
    *this = other;
}

ZdiQueryShape::~ZdiQueryShape() = default;

ZdiQueryShape& ZdiQueryShape::operator=(const ZdiQueryShape& other)
{
    // Returning early keeps the held shape in place when a node is assigned to itself, so pointers
    // from getShape stay valid.
    if (this == &other)
        return *this;
    ZdiPrimitive::operator=(other);
    shape_.assign(other.shape_);
    return *this;
}

bool ZdiQueryShape::equal(const ZdiQueryShape& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitive::equal(other))
        return false;
    // Both shapes are seen as ZdiShape here, so it is that class's equal that the call selects,
    // whatever kind of shape is held.
    return zsEqualPtr(getShape(), other.getShape(),
                      [](const ZdiShape& a, const ZdiShape& b) { return a.equal(b); });
}

void ZdiQueryShape::setShape(ZdiShape* shape)
{
    shape_.set(shape);
}
