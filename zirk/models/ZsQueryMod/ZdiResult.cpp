/*
 * Implements copying and comparison for the results, each of which builds on the conflict set held
 * by ZdiResult. That set is owned and cloned on assignment, while the geodata set and the type
 * registry are shared by pointer, so a copied result has its own messages but the same payload
 * object. Because the base copy constructor is deleted, the concrete classes copy by default
 * construction followed by assignment. Texts, feature strings and optional values are copied by
 * value.
 */
#include "ZdiResult.h"

#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiTypeRegistry.h"

// ZdiResult

ZdiResult::ZdiResult() = default;

ZdiResult::ZdiResult(ZdiConflictSet* conflictSet) : conflictSet_(conflictSet) { }

// Frees the conflict set only. Payloads that a derived class merely refers to are left alone.
ZdiResult::~ZdiResult() = default;

ZdiResult& ZdiResult::operator=(const ZdiResult& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    // Clones the set, because each result deletes its own; a shared set would be deleted twice.
    conflictSet_.assign(other.conflictSet_);
    return *this;
}

bool ZdiResult::equal(const ZdiResult& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiQueryBase::equal(other))
        return false;
    return zsEqualPtr(getConflictSet(), other.getConflictSet(),
                      [](const ZdiConflictSet& a, const ZdiConflictSet& b) { return a.equal(b); });
}

void ZdiResult::setConflictSet(ZdiConflictSet* conflictSet)
{
    // The result becomes the owner, so the same set must not be given to two results.
    conflictSet_.set(conflictSet);
}

// ZdiGeodataResult

ZdiGeodataResult::ZdiGeodataResult() = default;

ZdiGeodataResult::ZdiGeodataResult(ZdiConflictSet* conflictSet, ZdiGeodataSet* geodataSet)
    : ZdiResult(conflictSet), geodataSet_(geodataSet)
{
}

// The delegation is required: a member-wise copy would need the deleted copy constructor of
// ZdiResult.
ZdiGeodataResult::ZdiGeodataResult(const ZdiGeodataResult& other) : ZdiGeodataResult()
{
    *this = other;
}

ZdiGeodataResult::~ZdiGeodataResult() = default;

ZdiGeodataResult& ZdiGeodataResult::operator=(const ZdiGeodataResult& other)
{
    if (this == &other)
        return *this;
    ZdiResult::operator=(other);
    // Uses set and not assign, so both results now point to one geodata set. Whoever frees it must
    // do so once, however many copies of the result exist.
    geodataSet_.set(other.getGeodataSet());
    return *this;
}

bool ZdiGeodataResult::equal(const ZdiGeodataResult& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiResult::equal(other))
        return false;
    // Copies that share one geodata set and separately built sets with equal contents are both
    // handled by this content comparison.
    return zsEqualPtr(getGeodataSet(), other.getGeodataSet(),
                      [](const ZdiGeodataSet& a, const ZdiGeodataSet& b) { return a.equal(b); });
}

// ZdiTypeRegistryResult

ZdiTypeRegistryResult::ZdiTypeRegistryResult() = default;

ZdiTypeRegistryResult::ZdiTypeRegistryResult(ZdiConflictSet* conflictSet,
                                             ZdiTypeRegistry* typeRegistry)
    : ZdiResult(conflictSet), typeRegistry_(typeRegistry)
{
}

ZdiTypeRegistryResult::ZdiTypeRegistryResult(const ZdiTypeRegistryResult& other)
    : ZdiTypeRegistryResult()
{
    *this = other;
}

ZdiTypeRegistryResult::~ZdiTypeRegistryResult() = default;

ZdiTypeRegistryResult& ZdiTypeRegistryResult::operator=(const ZdiTypeRegistryResult& other)
{
    if (this == &other)
        return *this;
    ZdiResult::operator=(other);
    // The registry is shared by the copy, not cloned, and a change made through one result is
    // visible through the other.
    typeRegistry_.set(other.getTypeRegistry());
    return *this;
}

bool ZdiTypeRegistryResult::equal(const ZdiTypeRegistryResult& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiResult::equal(other))
        return false;
    return zsEqualPtr(
        getTypeRegistry(), other.getTypeRegistry(),
        [](const ZdiTypeRegistry& a, const ZdiTypeRegistry& b) { return a.equal(b); });
}

// ZdiErrorResult

ZdiErrorResult::ZdiErrorResult() = default;

// The message is separate from the conflict set; it is not added to the set's own messages.
ZdiErrorResult::ZdiErrorResult(ZdiConflictSet* conflictSet, std::string errorMsg)
    : ZdiResult(conflictSet), errorMsg_(std::move(errorMsg))
{
}

ZdiErrorResult::ZdiErrorResult(const ZdiErrorResult& other) : ZdiErrorResult()
{
    *this = other;
}

ZdiErrorResult::~ZdiErrorResult() = default;

ZdiErrorResult& ZdiErrorResult::operator=(const ZdiErrorResult& other)
{
    if (this == &other)
        return *this;
    ZdiResult::operator=(other);
    errorMsg_ = other.errorMsg_;
    return *this;
}

bool ZdiErrorResult::equal(const ZdiErrorResult& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiResult::equal(other))
        return false;
    // An exact comparison: messages that differ only in case or spacing make the results unequal.
    return errorMsg_ == other.errorMsg_;
}

// ZdiCachedBinaryDataResult

ZdiCachedBinaryDataResult::ZdiCachedBinaryDataResult() = default;

// Sets only the features. The three optional values stay empty until their setters are called.
ZdiCachedBinaryDataResult::ZdiCachedBinaryDataResult(ZdiConflictSet* conflictSet,
                                                     std::vector<std::string> features)
    : ZdiResult(conflictSet), features_(std::move(features))
{
}

ZdiCachedBinaryDataResult::ZdiCachedBinaryDataResult(const ZdiCachedBinaryDataResult& other)
    : ZdiCachedBinaryDataResult()
{
    *this = other;
}

ZdiCachedBinaryDataResult::~ZdiCachedBinaryDataResult() = default;

// The class adds no comparison, so the inherited one looks at the conflict sets and ignores the
// features and the optional values copied here.
ZdiCachedBinaryDataResult&
ZdiCachedBinaryDataResult::operator=(const ZdiCachedBinaryDataResult& other)
{
    if (this == &other)
        return *this;
    ZdiResult::operator=(other);
    features_ = other.features_;
    // An empty optional in the source empties the one here: a held portion size of 100 does not
    // survive assignment from a result without one. The same holds for the next two values.
    portionSize_ = other.portionSize_;
    unLockKey_ = other.unLockKey_;
    lastPersistentId_ = other.lastPersistentId_;
    return *this;
}
