#pragma once
// ZdiPersistentObject: a model object known to the model server by a 64-bit persistent
// identifier and a 16-byte UUID. Objects made in this process start with a negative
// identifier from a process-wide counter (-1, -2, ...); 0 means undefined.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZdiBase.h"

using ZdiUuid = std::array<unsigned char, 16>;

class ZSGEODATAMOD_EXPORT ZdiPersistentObject : public ZdiBase {
public:
    // A fresh identity: the next negative identifier and a zero UUID.
    ZdiPersistentObject();
    ~ZdiPersistentObject() override;
    // Copies nothing: the target keeps its identity.
    ZdiPersistentObject& operator=(const ZdiPersistentObject& other);

    using ZdiBase::equal;
    // Compatible, and the same identifier and UUID.
    virtual bool equal(const ZdiPersistentObject& other) const;
    // Identifier 0 and a zero UUID: the object is sent as new, without an identity.
    virtual void IDUndefined();

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiPersistentObject(this); }

    std::int64_t getPersistentID() const { return persistentID_; }

    void setPersistentID(std::int64_t id) { persistentID_ = id; }

    const ZdiUuid& getUUID() const { return uuid_; }

    void setUUID(const ZdiUuid& uuid) { uuid_ = uuid; }

    // Parses the text form (zdiUuidFromString); a malformed text throws
    // std::runtime_error "invalid uuid string" and leaves the UUID unchanged.
    void setUUID(const std::string& text);
    std::string getUUIDAsString() const;

protected:
    // Member by member, identity included: a building block for derived classes only.
    ZdiPersistentObject(const ZdiPersistentObject& other);

private:
    std::int64_t persistentID_;
    ZdiUuid uuid_{};
};

ZSGEODATAMOD_EXPORT bool is_empty_uuid(const ZdiUuid& uuid);
ZSGEODATAMOD_EXPORT bool has_empty_uuid(const ZdiPersistentObject& object);
// Gives `to` the identifier and UUID of `from` (how a clone takes its source's identity).
ZSGEODATAMOD_EXPORT void copy_persistentid_and_uuid(const ZdiPersistentObject& from,
                                                    ZdiPersistentObject& to);

// 36 characters: lower-case hexadecimal digits grouped 8-4-4-4-12 with hyphens.
ZSGEODATAMOD_EXPORT std::string zdiUuidToString(const ZdiUuid& uuid);
// Accepts 32 hexadecimal digits of either case, either with hyphens after the 4th, 6th,
// 8th and 10th byte or with none at all, optionally in braces. Throws std::runtime_error
// "invalid uuid string" on anything else.
ZSGEODATAMOD_EXPORT ZdiUuid zdiUuidFromString(std::string_view text);
