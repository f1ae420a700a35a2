#pragma once
// ZdiConflict: one message about the data (text, severity level, error code, the
// persistent identifier and UUID of the feature concerned, and an optional attribute
// value with further detail). ZdiConflictSet: the ordered, owned list of conflicts that
// every model-server library fills as its error and message channel. A level above 0 is
// serious; each reporting library keeps its own scale.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "ZdiQueryBase.h"

class ZdiAttribute;

class ZSQUERYMOD_EXPORT ZdiConflict : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiConflict, 0x3925168B0385, "Conflict")

public:
    using Uuid = std::array<unsigned char, 16>;

    ZdiConflict();
    ZdiConflict(std::string description, int level);
    ZdiConflict(std::string description, int level, int eCode);
    // The attribute passes into the conflict's ownership (null allowed).
    ZdiConflict(std::string description, int level, int eCode, std::int64_t featureId,
                ZdiAttribute* attribute);
    ZdiConflict(std::string description, int level, int eCode, std::int64_t featureId,
                const Uuid& uuid, ZdiAttribute* attribute);
    // A malformed UUID text throws std::runtime_error "invalid uuid string" before the
    // conflict exists; the attribute is then not taken over.
    ZdiConflict(std::string description, int level, int eCode, std::int64_t featureId,
                const std::string& uuid, ZdiAttribute* attribute);
    ZdiConflict(const ZdiConflict& other);
    ~ZdiConflict() override;
    // A deep copy: the attribute is cloned.
    ZdiConflict& operator=(const ZdiConflict& other);

    using ZdiQueryBase::equal;
    // Description, level, error code and feature identifier, then the attributes by
    // their ZdiAttribute-level equal (a missing attribute equals only a missing one).
    // The UUID takes no part.
    bool equal(const ZdiConflict& other) const;

    std::string getDescription() const { return description_; }

    void setDescription(std::string description) { description_ = std::move(description); }

    int getLevel() const { return level_; }

    void setLevel(int level) { level_ = level; }

    int getECode() const { return eCode_; }

    void setECode(int eCode) { eCode_ = eCode; }

    std::int64_t getFeatureId() const { return featureId_; }

    void setFeatureId(std::int64_t featureId) { featureId_ = featureId; }

    const Uuid& getUUID() const { return uuid_; }

    void setUUID(const Uuid& uuid) { uuid_ = uuid; }

    // Parses the text form; a malformed text throws std::runtime_error "invalid uuid
    // string" and leaves the UUID unchanged.
    void setUUID(const std::string& text);
    // 36 lower-case characters grouped 8-4-4-4-12.
    std::string getUUIDAsString() const;

    ZdiAttribute* getAttribute() const { return attribute_.get(); }

    // Owned: the attribute held before is deleted, unless it is the same one.
    void setAttribute(ZdiAttribute* attribute);

private:
    std::string description_;
    int level_ = 0;
    int eCode_ = 0;
    std::int64_t featureId_ = 0;
    Uuid uuid_{};
    ZsRef<ZdiAttribute, ZsOwned> attribute_;
};

class ZSQUERYMOD_EXPORT ZdiConflictSet : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiConflictSet, 0x3925167C0257, "ConflictSet")

public:
    using Conflicts = ZsList<ZdiConflict, ZsOwned>;

    ZdiConflictSet();
    ZdiConflictSet(const ZdiConflictSet& other);
    ~ZdiConflictSet() override;
    // Clones of the source's conflicts.
    ZdiConflictSet& operator=(const ZdiConflictSet& other);

    using ZdiQueryBase::equal;
    // The conflicts by the matching rule, each by ZdiConflict's equal.
    bool equal(const ZdiConflictSet& other) const;

    // True when a conflict has a level above 0.
    bool hasSeriousConflicts() const;

    int addConflict(ZdiConflict* conflict);
    int setConflict(std::uint32_t index, ZdiConflict* conflict);
    ZdiConflict* getConflict(std::uint32_t index) const;
    int numConflicts() const;
    void removeConflict(std::uint32_t index);
    void clearConflicts();
    void conflict_push(ZdiConflict* conflict);
    Conflicts::iterator conflict_erase(Conflicts::iterator position);
    Conflicts::Items& conflicts();
    const Conflicts::Items& conflicts() const;
    void conflicts_clear();

private:
    Conflicts conflicts_;
};

namespace zirk::v1 {

// Appends a clone of every conflict of the source, in order, to the target.
ZSQUERYMOD_EXPORT void copy_all_conflicts(const ZdiConflictSet& source, ZdiConflictSet& target);

} // namespace zirk::v1
