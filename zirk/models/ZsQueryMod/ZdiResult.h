#pragma once
// Results: what the model server answers to a request, always with a conflict set that
// carries the server's messages (owned by the result). A geodata result refers to its
// geodata set and a type-registry result to its registry without owning them: whoever
// takes them out of the result frees them. A cached binary data result carries the
// features as strings with three optional values, and is visited and compared as a
// plain result.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZdiQueryBase.h"

class ZdiGeodataSet;
class ZdiTypeRegistry;

class ZSQUERYMOD_EXPORT ZdiResult : public ZdiQueryBase {
public:
    ZdiResult();
    // Takes the conflict set over.
    explicit ZdiResult(ZdiConflictSet* conflictSet);
    ~ZdiResult() override;
    // A clone of the source's conflict set.
    ZdiResult& operator=(const ZdiResult& other);

    std::int64_t type_code() const override = 0;
    std::string type_str() const override = 0;
    bool equalConcrete(const ZdiQueryBase& other) const override = 0;

    using ZdiQueryBase::equal;
    // The conflict sets by ZdiConflictSet's equal (a missing set equals only a missing
    // one).
    virtual bool equal(const ZdiResult& other) const;

    void accept(ZdvQueryVisitor* visitor) override { visitor->visit_ZdiResult(this); }

    ZdiConflictSet* getConflictSet() const { return conflictSet_.get(); }

    // Owned: the set held before is deleted, unless it is the same one.
    void setConflictSet(ZdiConflictSet* conflictSet);

protected:
    // The conflict set is owned: a member-wise copy would share it.
    ZdiResult(const ZdiResult& other) = delete;

private:
    ZsRef<ZdiConflictSet, ZsOwned> conflictSet_;
};

class ZSQUERYMOD_EXPORT ZdiGeodataResult : public ZdiResult {
    ZS_MODEL_CLASS(ZdiGeodataResult, 0x36F0D06A02C6, "GeodataResult")

public:
    ZdiGeodataResult();
    // Takes the conflict set over; refers to the geodata set.
    ZdiGeodataResult(ZdiConflictSet* conflictSet, ZdiGeodataSet* geodataSet);
    ZdiGeodataResult(const ZdiGeodataResult& other);
    ~ZdiGeodataResult() override;
    // The same geodata set as the source.
    ZdiGeodataResult& operator=(const ZdiGeodataResult& other);

    using ZdiResult::equal;
    // The result's comparison, then the geodata sets by ZdiGeodataSet's equal.
    bool equal(const ZdiGeodataResult& other) const;

    ZdiGeodataSet* getGeodataSet() const { return geodataSet_.get(); }

    void setGeodataSet(ZdiGeodataSet* geodataSet) { geodataSet_.set(geodataSet); }

private:
    ZsRef<ZdiGeodataSet, ZsShared> geodataSet_;
};

class ZSQUERYMOD_EXPORT ZdiTypeRegistryResult : public ZdiResult {
    ZS_MODEL_CLASS(ZdiTypeRegistryResult, 0x36F0D15A028F, "TypeRegistryResult")

public:
    ZdiTypeRegistryResult();
    // Takes the conflict set over; refers to the registry.
    ZdiTypeRegistryResult(ZdiConflictSet* conflictSet, ZdiTypeRegistry* typeRegistry);
    ZdiTypeRegistryResult(const ZdiTypeRegistryResult& other);
    ~ZdiTypeRegistryResult() override;
    ZdiTypeRegistryResult& operator=(const ZdiTypeRegistryResult& other);

    using ZdiResult::equal;
    // The result's comparison, then the registries by their ZdiTypeRegistry-level equal.
    bool equal(const ZdiTypeRegistryResult& other) const;

    ZdiTypeRegistry* getTypeRegistry() const { return typeRegistry_.get(); }

    void setTypeRegistry(ZdiTypeRegistry* typeRegistry) { typeRegistry_.set(typeRegistry); }

private:
    ZsRef<ZdiTypeRegistry, ZsShared> typeRegistry_;
};

class ZSQUERYMOD_EXPORT ZdiErrorResult : public ZdiResult {
    ZS_MODEL_CLASS(ZdiErrorResult, 0x36F0CFDC01F9, "ErrorResult")

public:
    ZdiErrorResult();
    // Takes the conflict set over.
    ZdiErrorResult(ZdiConflictSet* conflictSet, std::string errorMsg);
    ZdiErrorResult(const ZdiErrorResult& other);
    ~ZdiErrorResult() override;
    ZdiErrorResult& operator=(const ZdiErrorResult& other);

    using ZdiResult::equal;
    bool equal(const ZdiErrorResult& other) const;

    std::string getErrorMsg() const { return errorMsg_; }

    void setErrorMsg(std::string errorMsg) { errorMsg_ = std::move(errorMsg); }

private:
    std::string errorMsg_;
};

class ZSQUERYMOD_EXPORT ZdiCachedBinaryDataResult : public ZdiResult {
    ZS_MODEL_CLASS_NO_VISITOR(ZdiCachedBinaryDataResult, 0x36F0D06A02C7, "CachedBinaryDataResult")

public:
    ZdiCachedBinaryDataResult();
    // Takes the conflict set over.
    ZdiCachedBinaryDataResult(ZdiConflictSet* conflictSet, std::vector<std::string> features);
    ZdiCachedBinaryDataResult(const ZdiCachedBinaryDataResult& other);
    ~ZdiCachedBinaryDataResult() override;
    // The features and the three optional values as they are.
    ZdiCachedBinaryDataResult& operator=(const ZdiCachedBinaryDataResult& other);

    std::vector<std::string>& getFeatures() { return features_; }

    const std::vector<std::string>& getFeatures() const { return features_; }

    void setFeatures(std::vector<std::string> features) { features_ = std::move(features); }

    // Each optional is empty until it is set; nothing empties it again.
    std::optional<int> getPortionSize() const { return portionSize_; }

    void setPortionSize(int portionSize) { portionSize_ = portionSize; }

    std::optional<int> getUnLockKey() const { return unLockKey_; }

    void setUnLockKey(int unLockKey) { unLockKey_ = unLockKey; }

    std::optional<std::int64_t> getLastPersistentId() const { return lastPersistentId_; }

    void setLastPersistentId(std::int64_t id) { lastPersistentId_ = id; }

private:
    std::vector<std::string> features_;
    std::optional<int> portionSize_;
    std::optional<int> unLockKey_;
    std::optional<std::int64_t> lastPersistentId_;
};
