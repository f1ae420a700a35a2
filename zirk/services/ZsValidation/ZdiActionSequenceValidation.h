#pragma once
// ZdiActionSequenceValidation: whether the actions of an update's action sequence may
// stand together, and whether the features of its create, replace and erase actions are
// consistent with the sequence's geodata set: present there once each, with identifiers
// of the right kind and the one lock key of the update.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ZsValidationBase.h"
#include "ZsValidation_export.h"

class ZdiActionSequence;
class ZdiConflictSet;
class ZdiFeature;
class ZdiIntegerAttribute;
class ZdiSpatialObject;

class ZSVALIDATION_EXPORT ZdiActionSequenceValidationImpl : public ZsValidationBase {
public:
    explicit ZdiActionSequenceValidationImpl(bool requireUnlockKey = true)
        : requireUnlockKey(requireUnlockKey)
    {
    }
    ZdiActionSequenceValidationImpl(const ZdiActionSequenceValidationImpl&) = default;
    ZdiActionSequenceValidationImpl& operator=(const ZdiActionSequenceValidationImpl&) = default;
    ~ZdiActionSequenceValidationImpl() override;

    bool validate(const ZdiActionSequence* sequence, ZdiConflictSet* conflicts) const;

private:
    bool ValidateActionCombinations(const ZdiActionSequence* sequence, ZdiConflictSet* conflicts) const;
    bool ValidateDataActions(const ZdiActionSequence* sequence, ZdiConflictSet* conflicts) const;
    bool TryInsert(ZdiFeature* feature, std::set<ZdiFeature*>& features,
                   ZdiConflictSet* conflicts) const;
    bool CheckPersistentIDsAndUnlockKeys(const std::vector<ZdiFeature*>& features,
                                         const std::string& action, const std::int64_t& unlockKey,
                                         ZdiConflictSet* conflicts) const;
    bool CheckSpatialPersistentIDsOnCreateFeature(ZdiFeature* feature, ZdiConflictSet* conflicts) const;
    static ZdiIntegerAttribute* GetUnlockKeyAttribute(ZdiSpatialObject* object);

    bool requireUnlockKey = true;
};

class ZSVALIDATION_EXPORT ZdiActionSequenceValidation {
public:
    ZdiActionSequenceValidation();
    explicit ZdiActionSequenceValidation(bool requireUnlockKey);
    // Each object owns its own implementation: a copy is deep.
    ZdiActionSequenceValidation(const ZdiActionSequenceValidation& other);
    ZdiActionSequenceValidation& operator=(const ZdiActionSequenceValidation& other);
    ~ZdiActionSequenceValidation();

    // True when the sequence may be sent; every finding is a conflict (level 22) in the set.
    bool validate(const ZdiActionSequence* sequence, ZdiConflictSet* conflicts);

private:
    ZdiActionSequenceValidationImpl* impl;
};
