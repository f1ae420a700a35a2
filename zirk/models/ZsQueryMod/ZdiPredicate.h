#pragma once
// Where clauses: trees of ZdiPredicate nodes. Inner nodes join clauses with a boolean
// operator; leaves are statements: comparisons of two operands, or operands on their
// own. Operands (primitives) name a feature type and what to read from it (accessors),
// a constant value or a shape; the identifier operands are in ZdiQueryOperands.h.
//
// Every node owns its children; a node may sit in one tree once only. The model only
// holds trees; it evaluates nothing. Children are compared through their root-level
// equal, so by class only; accessors, values and shapes compare their own members in
// full. A missing child equals only a missing child.
#include <cstdint>

#include "ZdiQueryBase.h"

class ZdiAttribute;
class ZdiFeatureType;
class ZdiShape;

// The operator of a boolean expression. NOT uses the first clause only.
enum booleanExpression : int { AND = 0, OR = 1, NOT = 2 };

namespace ZsQuery {

// The operator of a comparison, relating value1 (left) to value2 (right). LIKE, DIV_BY
// and NOT_DIV_BY are stored and carried only.
enum comparision : int {
    EQ = 0,
    GT = 1,
    LE = 2,
    LT = 3,
    GE = 4,
    NE = 5,
    LIKE = 6,
    DIV_BY = 7,
    NOT_DIV_BY = 8
};

// The relation of a spatial operator, relating its source (left) to its target (right).
enum spatialOperator : int {
    EQUAL = 0,
    DISJOINT = 1,
    INTERSECT = 2,
    TOUCH = 3,
    CROSS = 4,
    WITHIN = 5,
    CONTAINS = 6
};

} // namespace ZsQuery

class ZSQUERYMOD_EXPORT ZdiPredicate : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiPredicate, 0x3937B3600237, "Predicate")

public:
    ZdiPredicate();
    ZdiPredicate(const ZdiPredicate& other);
    ~ZdiPredicate() override;
    ZdiPredicate& operator=(const ZdiPredicate& other);

    using ZdiQueryBase::equal;
    // Class codes only.
    virtual bool equal(const ZdiPredicate& other) const;
};

class ZSQUERYMOD_EXPORT ZdiBooleanExpression : public ZdiPredicate {
    ZS_MODEL_CLASS(ZdiBooleanExpression, 0x3937B38E01A7, "BooleanExpression")

public:
    ZdiBooleanExpression();
    // Takes both clauses over (either may be null).
    ZdiBooleanExpression(booleanExpression value, ZdiPredicate* first, ZdiPredicate* second);
    ZdiBooleanExpression(const ZdiBooleanExpression& other);
    // Deletes first, then second.
    ~ZdiBooleanExpression() override;
    ZdiBooleanExpression& operator=(const ZdiBooleanExpression& other);

    using ZdiPredicate::equal;
    // The operators, then the clauses by their root-level equal.
    bool equal(const ZdiBooleanExpression& other) const;

    booleanExpression getValue() const { return value_; }

    void setValue(booleanExpression value) { value_ = value; }

    ZdiPredicate* getFirst() const { return first_.get(); }

    ZdiPredicate* getSecond() const { return second_.get(); }

    // Owned: the clause held before is deleted, unless it is the same one.
    void setFirst(ZdiPredicate* first);
    void setSecond(ZdiPredicate* second);

private:
    booleanExpression value_ = AND;
    ZsRef<ZdiPredicate, ZsOwned> first_;
    ZsRef<ZdiPredicate, ZsOwned> second_;
};

class ZSQUERYMOD_EXPORT ZdiStatement : public ZdiPredicate {
    ZS_MODEL_CLASS(ZdiStatement, 0x3937B39D0216, "Statement")

public:
    ZdiStatement();
    ZdiStatement(const ZdiStatement& other);
    ~ZdiStatement() override;
    ZdiStatement& operator=(const ZdiStatement& other);

    using ZdiPredicate::equal;
    virtual bool equal(const ZdiStatement& other) const;
};

class ZSQUERYMOD_EXPORT ZdiPrimitive : public ZdiStatement {
    ZS_MODEL_CLASS(ZdiPrimitive, 0x3937B44803B7, "Primitive")

public:
    ZdiPrimitive();
    ZdiPrimitive(const ZdiPrimitive& other);
    ~ZdiPrimitive() override;
    ZdiPrimitive& operator=(const ZdiPrimitive& other);

    using ZdiStatement::equal;
    virtual bool equal(const ZdiPrimitive& other) const;
};

class ZSQUERYMOD_EXPORT ZdiComparison : public ZdiStatement {
    ZS_MODEL_CLASS(ZdiComparison, 0x3937B4370163, "Comparison")

public:
    ZdiComparison();
    // Takes both operands over (either may be null: a comparison may carry its left
    // operand alone).
    ZdiComparison(ZsQuery::comparision value, ZdiPrimitive* value1, ZdiPrimitive* value2);
    ZdiComparison(const ZdiComparison& other);
    // Deletes value1, then value2.
    ~ZdiComparison() override;
    ZdiComparison& operator=(const ZdiComparison& other);

    using ZdiStatement::equal;
    // The operators, then the operands by their ZdiPrimitive-level equal (classes only).
    bool equal(const ZdiComparison& other) const;

    ZsQuery::comparision getValue() const { return value_; }

    void setValue(ZsQuery::comparision value) { value_ = value; }

    ZdiPrimitive* getValue1() const { return value1_.get(); }

    ZdiPrimitive* getValue2() const { return value2_.get(); }

    // Owned: the operand held before is deleted, unless it is the same one.
    void setValue1(ZdiPrimitive* value1);
    void setValue2(ZdiPrimitive* value2);

private:
    ZsQuery::comparision value_ = ZsQuery::EQ;
    ZsRef<ZdiPrimitive, ZsOwned> value1_;
    ZsRef<ZdiPrimitive, ZsOwned> value2_;
};

// Names the feature type (its source) that a clause reads from. The accessor owns the
// source and the spatial types listed in it; since a feature type's own list of spatial
// types does not own them, setting a source empties that list (deleting nothing), and
// the accessor owns exactly what is added to the list afterwards.
class ZSQUERYMOD_EXPORT ZdiAccessor : public ZdiPrimitive {
    ZS_MODEL_CLASS(ZdiAccessor, 0x3937B497007B, "Accessor")

public:
    ZdiAccessor();
    // Takes the source over and empties its list of spatial types.
    explicit ZdiAccessor(ZdiFeatureType* source);
    ZdiAccessor(const ZdiAccessor& other);
    // Deletes the source's listed spatial types, then the source.
    ~ZdiAccessor() override;
    // A clone of the source's source with clones of its spatial types.
    ZdiAccessor& operator=(const ZdiAccessor& other);

    using ZdiPrimitive::equal;
    // The sources by ZdiFeatureType's equal.
    virtual bool equal(const ZdiAccessor& other) const;

    ZdiFeatureType* getSource() const { return source_; }

    // The source already held: nothing. Otherwise the held source is deleted with its
    // listed spatial types, the new one (null allowed) stored and its list emptied.
    void setSource(ZdiFeatureType* source);

private:
    void deleteSource();

    ZdiFeatureType* source_ = nullptr;
};

class ZSQUERYMOD_EXPORT ZdiRelationship : public ZdiAccessor {
    ZS_MODEL_CLASS(ZdiRelationship, 0x3937B5050246, "Relationship")

public:
    ZdiRelationship();
    explicit ZdiRelationship(ZdiFeatureType* source);
    ZdiRelationship(const ZdiRelationship& other);
    ~ZdiRelationship() override;
    ZdiRelationship& operator=(const ZdiRelationship& other);

    using ZdiAccessor::equal;
    bool equal(const ZdiRelationship& other) const;
};

// Relates its source feature type to a target feature type. The target is owned, but
// not the spatial types listed in it: a copy's target shares them with the original's.
class ZSQUERYMOD_EXPORT ZdiSpatialOperator : public ZdiAccessor {
    ZS_MODEL_CLASS(ZdiSpatialOperator, 0x3937B5110334, "SpatialOperator")

public:
    ZdiSpatialOperator();
    // Takes source and target over.
    ZdiSpatialOperator(ZdiFeatureType* source, ZsQuery::spatialOperator value,
                       ZdiFeatureType* target);
    ZdiSpatialOperator(const ZdiSpatialOperator& other);
    // Deletes the target, then the accessor's part.
    ~ZdiSpatialOperator() override;
    ZdiSpatialOperator& operator=(const ZdiSpatialOperator& other);

    using ZdiAccessor::equal;
    // The accessor's comparison, the relations, then the targets by ZdiFeatureType's
    // equal.
    bool equal(const ZdiSpatialOperator& other) const;

    ZsQuery::spatialOperator getValue() const { return value_; }

    void setValue(ZsQuery::spatialOperator value) { value_ = value; }

    ZdiFeatureType* getTarget() const { return target_.get(); }

    // Owned: the target held before is deleted, unless it is the same one.
    void setTarget(ZdiFeatureType* target);

private:
    ZsQuery::spatialOperator value_ = ZsQuery::EQUAL;
    ZsRef<ZdiFeatureType, ZsOwned> target_;
};

// A constant attribute value that a comparison compares with.
class ZSQUERYMOD_EXPORT ZdiQueryValue : public ZdiPrimitive {
    ZS_MODEL_CLASS(ZdiQueryValue, 0x3937B4A0024B, "QueryValue")

public:
    ZdiQueryValue();
    // Takes the attribute over.
    explicit ZdiQueryValue(ZdiAttribute* attribute);
    ZdiQueryValue(const ZdiQueryValue& other);
    ~ZdiQueryValue() override;
    ZdiQueryValue& operator=(const ZdiQueryValue& other);

    using ZdiPrimitive::equal;
    // The attributes by their ZdiAttribute-level equal (class, name and type).
    bool equal(const ZdiQueryValue& other) const;

    ZdiAttribute* getAttribute() const { return attribute_.get(); }

    // Owned: the value held before is deleted, unless it is the same one.
    void setAttribute(ZdiAttribute* attribute);

private:
    ZsRef<ZdiAttribute, ZsOwned> attribute_;
};

class ZSQUERYMOD_EXPORT ZdiQueryShape : public ZdiPrimitive {
    ZS_MODEL_CLASS(ZdiQueryShape, 0x3937B4B401F9, "QueryShape")

public:
    ZdiQueryShape();
    // Takes the shape over.
    explicit ZdiQueryShape(ZdiShape* shape);
    ZdiQueryShape(const ZdiQueryShape& other);
    ~ZdiQueryShape() override;
    ZdiQueryShape& operator=(const ZdiQueryShape& other);

    using ZdiPrimitive::equal;
    // The shapes by their ZdiShape-level equal.
    bool equal(const ZdiQueryShape& other) const;

    ZdiShape* getShape() const { return shape_.get(); }

    // Owned: the shape held before is deleted, unless it is the same one.
    void setShape(ZdiShape* shape);

private:
    ZsRef<ZdiShape, ZsOwned> shape_;
};
