/*
 * Implements the two transaction classes over pointer holders whose ownership differs.
 * ZdiSingleTransaction's ZsOwned references clone on assignment and delete what they replace,
 * while ZdiComplexTransaction's ZsShared list copies pointers and deletes nothing. Copy
 * construction in both goes through operator=, so a new member must be added there and in equal().
 * Both equal() methods reject another class code before they compare contents. A single
 * transaction must outlive its use through a complex transaction that refers to it.
 */
#include "ZdiTransaction.h"

#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"

// ZdiSingleTransaction

ZdiSingleTransaction::ZdiSingleTransaction() = default;

ZdiSingleTransaction::ZdiSingleTransaction(std::string archiveName, ZdiResult* result,
                                           ZdiConflictSet* conflictSet,
                                           ZdiActionSequence* actionSequence)
    : archiveName_(std::move(archiveName)), result_(result), conflictSet_(conflictSet),
      actionSequence_(actionSequence)
{
}

// Delegating first leaves the three references empty, so the assignment has nothing to delete.
ZdiSingleTransaction::ZdiSingleTransaction(const ZdiSingleTransaction& other)
    : ZdiSingleTransaction()
{
    *this = other;
}

// Defined here because the header only forward-declares the three owned types, and deleting them
// needs their full definitions.
ZdiSingleTransaction::~ZdiSingleTransaction() = default;

ZdiSingleTransaction& ZdiSingleTransaction::operator=(const ZdiSingleTransaction& other)
{
    if (this == &other)
        return *this;
    ZdiClientBase::operator=(other);
    archiveName_ = other.archiveName_;
    result_.assign(other.result_);
    conflictSet_.assign(other.conflictSet_);
    actionSequence_.assign(other.actionSequence_);
    return *this;
}

bool ZdiSingleTransaction::equal(const ZdiSingleTransaction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiClientBase::equal(other))
        return false;
    if (archiveName_ != other.archiveName_)
        return false;
    // zsEqualPtr settles the null cases, so the lambda gets two real objects. Its ZdiResult
    // parameters pick the ZdiResult-level equal, so two error results that differ only in message
    // text match.
    if (!zsEqualPtr(getResult(), other.getResult(),
                    [](const ZdiResult& a, const ZdiResult& b) { return a.equal(b); }))
        return false;
    if (!zsEqualPtr(getConflictSet(), other.getConflictSet(),
                    [](const ZdiConflictSet& a, const ZdiConflictSet& b) { return a.equal(b); }))
        return false;
    return zsEqualPtr(
        getActionSequence(), other.getActionSequence(),
        [](const ZdiActionSequence& a, const ZdiActionSequence& b) { return a.equal(b); });
}

void ZdiSingleTransaction::setResult(ZdiResult* result)
{
    result_.set(result);
}

void ZdiSingleTransaction::setConflictSet(ZdiConflictSet* conflictSet)
{
    conflictSet_.set(conflictSet);
}

void ZdiSingleTransaction::setActionSequence(ZdiActionSequence* actionSequence)
{
    actionSequence_.set(actionSequence);
}

// ZdiComplexTransaction

ZdiComplexTransaction::ZdiComplexTransaction() = default;

ZdiComplexTransaction::ZdiComplexTransaction(const ZdiComplexTransaction& other)
    : ZdiComplexTransaction()
{
    *this = other;
}

ZdiComplexTransaction::~ZdiComplexTransaction() = default;

ZdiComplexTransaction& ZdiComplexTransaction::operator=(const ZdiComplexTransaction& other)
{
    if (this == &other)
        return *this;
    ZdiClientBase::operator=(other);
    // Copies pointers, so both transactions then refer to the same objects.
    singleTransactions_.assign(other.singleTransactions_);
    return *this;
}

bool ZdiComplexTransaction::equal(const ZdiComplexTransaction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiClientBase::equal(other))
        return false;
    // Order does not count: Asker, Baerum matches Baerum, Asker, but Asker, Asker matches neither.
    return singleTransactions_.matches(
        other.singleTransactions_,
        [](const ZdiSingleTransaction& a, const ZdiSingleTransaction& b) { return a.equal(b); });
}

int ZdiComplexTransaction::addSingleTransaction(ZdiSingleTransaction* transaction)
{
    return singleTransactions_.add(transaction);
}

int ZdiComplexTransaction::setSingleTransaction(std::uint32_t index,
                                                ZdiSingleTransaction* transaction)
{
    // zsAppend as the index adds at the end; another index past the end throws std::out_of_range.
    return singleTransactions_.set(index, transaction);
}

ZdiSingleTransaction* ZdiComplexTransaction::getSingleTransaction(std::uint32_t index) const
{
    return singleTransactions_.get(index);
}

int ZdiComplexTransaction::numSingleTransactions() const
{
    return singleTransactions_.size();
}

void ZdiComplexTransaction::removeSingleTransaction(std::uint32_t index)
{
    singleTransactions_.remove(index);
}

void ZdiComplexTransaction::clearSingleTransactions()
{
    singleTransactions_.clear();
}
