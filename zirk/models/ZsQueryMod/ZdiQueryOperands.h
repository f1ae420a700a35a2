#pragma once
// More operands of where clauses: an attribute of a feature type (ZdiQueryAttributeType),
// and objects selected by identity: one persistent identifier, a list of them, or a list
// of UUID texts.
#include <cstdint>
#include <string>
#include <vector>

#include "ZdiPredicate.h"

class ZdiAttributeType;

// Names an attribute type read from the features of the source feature type. The
// attribute type is owned deeply: the element type of a list type and the member types
// of a struct type (recursively) belong to this operand too, although the attribute
// types of the geodata model do not own them themselves.
class ZSQUERYMOD_EXPORT ZdiQueryAttributeType : public ZdiAccessor {
    ZS_MODEL_CLASS(ZdiQueryAttributeType, 0x3937B4F3025E, "QueryAttributeType")

public:
    ZdiQueryAttributeType();
    // Takes the source over (as ZdiAccessor does) and the attribute type with its
    // element types.
    ZdiQueryAttributeType(ZdiFeatureType* source, ZdiAttributeType* attributeType);
    ZdiQueryAttributeType(const ZdiQueryAttributeType& other);
    // Deletes the attribute type deeply, then the accessor's part.
    ~ZdiQueryAttributeType() override;
    ZdiQueryAttributeType& operator=(const ZdiQueryAttributeType& other);

    using ZdiAccessor::equal;
    // The accessor's comparison, then the attribute types by their ZdiAttributeType-level
    // equal.
    bool equal(const ZdiQueryAttributeType& other) const;

    ZdiAttributeType* getAttributeType() const { return attributeType_; }

    // The type already held: nothing. Otherwise the held type is deleted deeply and the
    // new one (null allowed) stored.
    void setAttributeType(ZdiAttributeType* attributeType);

    // A copy of the type that owns its elements: a list type gets a deep copy of its
    // element type, a struct type of each member type. A type met twice in the structure
    // is copied once, so the copy has the source's shape (loops included). Null: null.
    static ZdiAttributeType* cloneAttributeType(const ZdiAttributeType* attributeType);

private:
    // Deletes the type with its element and member types, each object once.
    static void deleteAttributeType(ZdiAttributeType* attributeType);

    ZdiAttributeType* attributeType_ = nullptr;
};

class ZSQUERYMOD_EXPORT ZdiQueryPersistentID : public ZdiPrimitive {
    ZS_MODEL_CLASS(ZdiQueryPersistentID, 0x3937D39D0067, "QueryPersistentID")

public:
    ZdiQueryPersistentID();
    explicit ZdiQueryPersistentID(std::int64_t value);
    ZdiQueryPersistentID(const ZdiQueryPersistentID& other);
    ~ZdiQueryPersistentID() override;
    ZdiQueryPersistentID& operator=(const ZdiQueryPersistentID& other);

    using ZdiPrimitive::equal;
    bool equal(const ZdiQueryPersistentID& other) const;

    std::int64_t getValue() const { return value_; }

    void setValue(std::int64_t value) { value_ = value; }

private:
    std::int64_t value_ = 0;
};

class ZSQUERYMOD_EXPORT ZdiQueryPersistentIDs : public ZdiPrimitive {
    ZS_MODEL_CLASS(ZdiQueryPersistentIDs, 0x3937D39D0069, "QueryPersistentIDs")

public:
    ZdiQueryPersistentIDs();
    explicit ZdiQueryPersistentIDs(std::vector<std::int64_t> values);
    // A list of one identifier.
    explicit ZdiQueryPersistentIDs(ZdiQueryPersistentID id);
    ZdiQueryPersistentIDs(const ZdiQueryPersistentIDs& other);
    ~ZdiQueryPersistentIDs() override;
    ZdiQueryPersistentIDs& operator=(const ZdiQueryPersistentIDs& other);

    using ZdiPrimitive::equal;
    // The same identifiers in the same order.
    bool equal(const ZdiQueryPersistentIDs& other) const;

    const std::vector<std::int64_t>& getValues() const { return values_; }

    void setValues(std::vector<std::int64_t> values);

private:
    std::vector<std::int64_t> values_;
};

class ZSQUERYMOD_EXPORT ZdiQueryUUIDs : public ZdiPrimitive {
    ZS_MODEL_CLASS(ZdiQueryUUIDs, 0x3937D39D0068, "QueryUUIDs")

public:
    ZdiQueryUUIDs();
    // UUID texts are stored as given: neither checked nor normalised.
    explicit ZdiQueryUUIDs(const std::vector<std::string>& values);
    ZdiQueryUUIDs(const ZdiQueryUUIDs& other);
    ~ZdiQueryUUIDs() override;
    ZdiQueryUUIDs& operator=(const ZdiQueryUUIDs& other);

    using ZdiPrimitive::equal;
    // The same texts (byte for byte) in the same order.
    bool equal(const ZdiQueryUUIDs& other) const;

    const std::vector<std::string>& getValues() const { return values_; }

    void setValues(const std::vector<std::string>& values);

    // Every text followed by one space: "a b " (empty for an empty list).
    std::string getStringValues() const;
    // Replaces the list with the words of the text, split at runs of spaces, tabs and
    // line breaks.
    void setStringValues(const std::string& text);

private:
    std::vector<std::string> values_;
};
