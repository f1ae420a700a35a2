#pragma once
// Client transactions. A single transaction is the exchange with one archive: its name,
// the action sequence sent when edits are written back, the result that came back and
// the conflicts found, all owned. A complex transaction groups the single transactions
// of one operation (one per archive) without owning them: whoever created them frees
// them.
#include <cstdint>
#include <string>
#include <utility>

#include "ZdiClientBase.h"

class ZdiActionSequence;
class ZdiConflictSet;
class ZdiResult;

class ZSCLIENTENTITY_EXPORT ZdiSingleTransaction : public ZdiClientBase {
    ZS_MODEL_CLASS_NO_VISITOR(ZdiSingleTransaction, 0x39C7641D0077, "SingleTransaction")

public:
    ZdiSingleTransaction();
    // Takes the three objects over (each may be null).
    ZdiSingleTransaction(std::string archiveName, ZdiResult* result, ZdiConflictSet* conflictSet,
                         ZdiActionSequence* actionSequence);
    ZdiSingleTransaction(const ZdiSingleTransaction& other);
    // Deletes the result, the conflict set and the action sequence.
    ~ZdiSingleTransaction() override;
    // The archive name and clones of the source's result, conflict set and sequence.
    ZdiSingleTransaction& operator=(const ZdiSingleTransaction& other);

    using ZdiClientBase::equal;
    // Archive names byte for byte, the results by their ZdiResult-level equal, the
    // conflict sets and the action sequences by their own equal. A missing object equals
    // only a missing one.
    bool equal(const ZdiSingleTransaction& other) const;

    std::string getArchiveName() const { return archiveName_; }

    void setArchiveName(std::string archiveName) { archiveName_ = std::move(archiveName); }

    ZdiResult* getResult() const { return result_.get(); }

    ZdiConflictSet* getConflictSet() const { return conflictSet_.get(); }

    ZdiActionSequence* getActionSequence() const { return actionSequence_.get(); }

    // Owned: the object held before is deleted, unless it is the same one.
    void setResult(ZdiResult* result);
    void setConflictSet(ZdiConflictSet* conflictSet);
    void setActionSequence(ZdiActionSequence* actionSequence);

private:
    std::string archiveName_;
    ZsRef<ZdiResult, ZsOwned> result_;
    ZsRef<ZdiConflictSet, ZsOwned> conflictSet_;
    ZsRef<ZdiActionSequence, ZsOwned> actionSequence_;
};

class ZSCLIENTENTITY_EXPORT ZdiComplexTransaction : public ZdiClientBase {
    ZS_MODEL_CLASS_NO_VISITOR(ZdiComplexTransaction, 0x39C1F0620225, "ComplexTransaction")

public:
    using SingleTransactions = ZsList<ZdiSingleTransaction, ZsShared>;

    ZdiComplexTransaction();
    ZdiComplexTransaction(const ZdiComplexTransaction& other);
    // Frees its list only: the single transactions survive.
    ~ZdiComplexTransaction() override;
    // The source's single transactions (the same objects).
    ZdiComplexTransaction& operator=(const ZdiComplexTransaction& other);

    using ZdiClientBase::equal;
    // The single transactions by the matching rule, each by ZdiSingleTransaction's equal.
    bool equal(const ZdiComplexTransaction& other) const;

    int addSingleTransaction(ZdiSingleTransaction* transaction);
    int setSingleTransaction(std::uint32_t index, ZdiSingleTransaction* transaction);
    ZdiSingleTransaction* getSingleTransaction(std::uint32_t index) const;
    int numSingleTransactions() const;
    // Past the end: std::out_of_range. Nothing is deleted.
    void removeSingleTransaction(std::uint32_t index);
    void clearSingleTransactions();

private:
    SingleTransactions singleTransactions_;
};
