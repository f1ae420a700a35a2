/*
 * Compares model objects and constraint trees by exact class and joins distinct constraints into
 * one AND chain. applyAdapter builds a visitor on the adapter; the object's accept calls the visit
 * for its class, which hands the object to the adapter and stores the answer. From there baseEqual
 * or constraintEqual picks the comparison at compile time. The two paths meet where
 * constraintEqual compares the values of two comparisons through BaseEqualityAdapter.
 * combineConstraints relies on equalConstraints to spot duplicates.
 */
#include "DRGdmEquality.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace {

// The visitor over an adapter: each visit stores the adapter's answer for the object,
// taken with its exact class.
template <class Adapter, class Result>
class DRGdmAdapterVisitor : public ZdvGeodataVisitor {
public:
    explicit DRGdmAdapterVisitor(const Adapter& adapter) : adapter_(adapter) {}

// The parameter has the static type Class, so adapter_(object) picks the overload for exactly that
// class.
#define DRGDM_VISIT(Class)                                                                       \
    void visit_##Class(Class* object) override { result_ = adapter_(object); }
    ZDI_GEODATA_CLASSES(DRGDM_VISIT)
#undef DRGDM_VISIT

    Result result() const { return result_; }

private:
    // Held by reference, so the adapter has to outlive the visitor.
    const Adapter& adapter_;
    // Value-initialised: a bool result is false until a visit stores one.
    Result result_{};
};

template <class C>
constexpr bool isPrimitiveValue =
    std::is_same_v<C, ZdiDateAttribute> || std::is_same_v<C, ZdiDateTimeAttribute> ||
    std::is_same_v<C, ZdiTimeAttribute> || std::is_same_v<C, ZdiIntegerAttribute> ||
    std::is_same_v<C, ZdiInteger64Attribute> || std::is_same_v<C, ZdiRealAttribute> ||
    std::is_same_v<C, ZdiCharAttribute> || std::is_same_v<C, ZdiBoolAttribute> ||
    std::is_same_v<C, ZdiStringAttribute> || std::is_same_v<C, ZdiLocalizedStringAttribute> ||
    std::is_same_v<C, ZdiWStringAttribute> || std::is_same_v<C, ZdiCodeListAttribute>;

template <class C>
constexpr bool isConstraint = std::is_base_of_v<ZdiConstraintNode, C>;

template <class C>
bool primitiveValueEqual(const ZdiBase* other, C* o)
{
    // The cast alone would let a class derived from C through, so the type codes must agree as
    // well. An object with code 0 equals nothing, not even itself.
    auto* x = dynamic_cast<const C*>(other);
    if (x == nullptr || o->type_code() == 0 || o->type_code() != x->type_code())
        return false;
    if (o->getName() != x->getName())
        return false;
    const ZdiAttributeType* mine = o->getAttributeType();
    const ZdiAttributeType* theirs = x->getAttributeType();
    // The same type object, or none on both sides, needs no comparison; a type on one side only
    // makes the attributes differ.
    if (mine != theirs) {
        if (mine == nullptr || theirs == nullptr || !mine->equal(*theirs))
            return false;
    }
    // Both are read as ZdiStringAttribute, so only the value seen through that base counts.
    if constexpr (std::is_same_v<C, ZdiLocalizedStringAttribute> ||
                  std::is_same_v<C, ZdiCodeListAttribute>)
        return static_cast<const ZdiStringAttribute*>(o)->getValue() ==
               static_cast<const ZdiStringAttribute*>(x)->getValue();
    else
        return o->getValue() == x->getValue();
}

// The primitive test must come before the last branch, which would otherwise take these classes
// and use the model's own equal.
template <class C>
bool baseEqual(const ZdiBase* other, C* o)
{
    if constexpr (isConstraint<C>) {
        return false;
    } else if constexpr (std::is_same_v<C, ZdiBase>) {
        // The qualified call runs ZdiBase's own equal and not an override.
        return other != nullptr && o->ZdiBase::equal(*other);
    } else if constexpr (isPrimitiveValue<C>) {
        return primitiveValueEqual(other, o);
    } else {
        auto* x = dynamic_cast<const C*>(other);
        return x != nullptr && o->equal(*x);
    }
}

bool leafEqual(const ZdiConstraintNode* mine, ZdiConstraintNode* theirs)
{
    // The other's node is visited, ours held as the other.
    return DRGDM::applyAdapter(DRGDM::ConstraintEqualityAdapter{mine}, theirs);
}

// Two trees node by node, the right children before the left, with a stack of pairs
// instead of recursion: a tree may be as deep as a value list is long. A missing node on
// either side makes them differ.
bool treesEqual(const ZdiConstraintNode* mine, ZdiConstraintNode* theirs)
{
    // Children are compared by position: with P and Q different, a node with left P and right Q
    // differs from one with left Q and right P. The right pair is pushed last and so popped first;
    // if it differs, the left one is never looked at.
    std::vector<std::pair<const ZdiConstraintNode*, ZdiConstraintNode*>> pending{{mine, theirs}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a == nullptr || b == nullptr)
            return false;
        auto* x = dynamic_cast<const ZdiConstraintOperator*>(a);
        auto* y = dynamic_cast<ZdiConstraintOperator*>(b);
        if ((x == nullptr) != (y == nullptr))
            return false;
        // Neither node is an operator here, so the double dispatch of leafEqual cannot come back
        // into treesEqual.
        if (x == nullptr) {
            if (!leafEqual(a, b))
                return false;
            continue;
        }
        if (x->type_code() != y->type_code())
            return false;
        pending.emplace_back(x->getLeftChild(), y->getLeftChild());
        pending.emplace_back(x->getRightChild(), y->getRightChild());
    }
    return true;
}

template <class C>
bool constraintEqual(const ZdiConstraintNode* other, C* o)
{
    if constexpr (std::is_base_of_v<ZdiConstraintOperator, C>) {
        return treesEqual(other, o);
    } else if constexpr (std::is_base_of_v<ZdiConstraintComparison, C>) {
        auto* y = dynamic_cast<const ZdiConstraintComparison*>(other);
        // The ignore-case flags must agree, but they do not loosen the value comparison below.
        if (y == nullptr || o->type_code() != y->type_code() || o->isIgnoreCase() != y->isIgnoreCase())
            return false;
        ZdiPrimitiveAttribute* mine = o->getValue();
        ZdiPrimitiveAttribute* theirs = y->getValue();
        // A comparison without a value equals nothing, not even another one without a value.
        if (mine == nullptr || theirs == nullptr)
            return false;
        return DRGDM::applyAdapter(DRGDM::BaseEqualityAdapter{mine}, theirs);
    } else {
        (void)other;
        (void)o;
        return false;
    }
}

} // namespace

namespace DRGDM {

#define DRGDM_DEFINE(Class)                                                                      \
    bool isEqual(const ZdiBase* other, Class* object) { return baseEqual(other, object); }        \
    bool BaseEqualityAdapter::operator()(Class* object) const { return isEqual(other, object); } \
    bool ConstraintEqualityAdapter::operator()(Class* object) const                              \
    {                                                                                            \
        return constraintEqual(other, object);                                                   \
    }
ZDI_GEODATA_CLASSES(DRGDM_DEFINE)
#undef DRGDM_DEFINE

bool applyAdapter(const BaseEqualityAdapter& adapter, ZdiBase* object)
{
    // Null equals nothing, so two nulls are unequal as well.
    if (object == nullptr)
        return false;
    DRGdmAdapterVisitor<BaseEqualityAdapter, bool> visitor(adapter);
    object->accept(&visitor);
    return visitor.result();
}

bool applyAdapter(const BaseEqualityAdapter& adapter, ZdiConstraintNode* object)
{
    if (object == nullptr)
        return false;
    DRGdmAdapterVisitor<BaseEqualityAdapter, bool> visitor(adapter);
    object->accept(&visitor);
    return visitor.result();
}

bool applyAdapter(const ConstraintEqualityAdapter& adapter, ZdiBase* object)
{
    if (object == nullptr)
        return false;
    DRGdmAdapterVisitor<ConstraintEqualityAdapter, bool> visitor(adapter);
    object->accept(&visitor);
    return visitor.result();
}

bool applyAdapter(const ConstraintEqualityAdapter& adapter, ZdiConstraintNode* object)
{
    if (object == nullptr)
        return false;
    DRGdmAdapterVisitor<ConstraintEqualityAdapter, bool> visitor(adapter);
    object->accept(&visitor);
    return visitor.result();
}

bool equalObjects(ZdiBase* a, const ZdiBase* b)
{
    return applyAdapter(BaseEqualityAdapter{b}, a);
}

bool equalConstraints(ZdiConstraintNode* a, const ZdiConstraintNode* b)
{
    return applyAdapter(ConstraintEqualityAdapter{b}, a);
}

std::unique_ptr<ZdiConstraintNode> combineConstraints(std::vector<std::unique_ptr<ZdiConstraintNode>>& list)
{
    if (list.empty())
        return nullptr;
    // Kept constraints stand before i, unchecked ones from i up to end, dropped ones from end on.
    // A dropped entry changes places with the last unchecked one, which can alter the order: {P,
    // P, Q, R} becomes {P, R, Q, P} with end 3, so R is joined before Q.
    std::size_t i = 0;
    std::size_t end = list.size();
    while (i < end) {
        bool drop = list[i] == nullptr;
        for (std::size_t j = 0; j < i && !drop; ++j)
            drop = equalConstraints(list[j].get(), list[i].get());
        if (drop) {
            // i stays where it is, because the entry swapped in has not been checked yet.
            std::swap(list[i], list[end - 1]);
            --end;
        } else {
            ++i;
        }
    }
    if (end == 0)
        return nullptr;
    std::unique_ptr<ZdiConstraintNode> result = std::move(list[0]);
    for (std::size_t k = 1; k < end; ++k) {
        ZdiConstraintNode* node = list[k].release();
        // release empties result before reset stores the new node, so reset does not delete the
        // chain just handed to that node.
        result.reset(new ZdiAND(node, result.release()));
    }
    // The first end entries have given up their nodes and go; the dropped ones behind them stay in
    // the list.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(end));
    return result;
}

} // namespace DRGDM
