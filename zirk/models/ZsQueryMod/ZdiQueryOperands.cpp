/*
 * Copies, compares and frees the where-clause operands. The copy constructors start from an empty
 * object and hand over to operator=, so the rules for copying stand in one place for each class.
 * The comparisons go from cheap to costly: compatibility, identity, the base part, then the fields
 * of the class itself. ZdiQueryAttributeType needs the most care, because it owns a whole graph of
 * attribute types whose members do not own each other; cloning and deleting therefore work on the
 * graph, not on single objects. The identifier lists are plain vectors, and the UUID list can also
 * be written to and read from one text.
 */
#include "ZdiQueryOperands.h"

#include <memory>
#include <utility>
#include <vector>

#include "ZdiAttributeType.h"
#include "ZdiAttributeTypeGraph.h"
#include "ZdiSpatialObjectType.h"

// ZdiQueryAttributeType

ZdiQueryAttributeType::ZdiQueryAttributeType() = default;

ZdiQueryAttributeType::ZdiQueryAttributeType(ZdiFeatureType* source,
                                             ZdiAttributeType* attributeType)
    : ZdiAccessor(source), attributeType_(attributeType)
{
}

// Delegating to the default constructor makes the object count as constructed before the
// assignment runs. If cloning throws, the destructor still runs, on a null attribute type.
ZdiQueryAttributeType::ZdiQueryAttributeType(const ZdiQueryAttributeType& other)
    : ZdiQueryAttributeType()
{
    *this = other;
}

ZdiQueryAttributeType::~ZdiQueryAttributeType()
{
    deleteAttributeType(attributeType_);
}

ZdiQueryAttributeType& ZdiQueryAttributeType::operator=(const ZdiQueryAttributeType& other)
{
    // Without this test, self-assignment would replace the held type with a clone and delete the
    // object that callers of getAttributeType may still be using.
    if (this == &other)
        return *this;
    ZdiAccessor::operator=(other);
    // The clone is complete before the setter deletes the held type, so a failed clone leaves the
    // old attribute type in place. The accessor's part has already been assigned by then.
    setAttributeType(cloneAttributeType(other.attributeType_));
    return *this;
}

bool ZdiQueryAttributeType::equal(const ZdiQueryAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiAccessor::equal(other))
        return false;
    return zsEqualPtr(
        getAttributeType(), other.getAttributeType(),
        [](const ZdiAttributeType& a, const ZdiAttributeType& b) { return a.equal(b); });
}

// The new type must not be reachable from the held one, nor share elements with it: the whole held
// graph is deleted, and shared parts would go with it.
void ZdiQueryAttributeType::setAttributeType(ZdiAttributeType* attributeType)
{
    // Storing the held pointer again would otherwise delete the very type that stays stored.
    if (attributeType == attributeType_)
        return;
    ZdiAttributeType* old = attributeType_;
    attributeType_ = attributeType;
    deleteAttributeType(old);
}

ZdiAttributeType* ZdiQueryAttributeType::cloneAttributeType(const ZdiAttributeType* attributeType)
{
    // The clones made so far, freed together when one step fails. A type met twice is
    // cloned once, and a ring keeps its shape.
    std::vector<std::unique_ptr<ZdiAttributeType>> owned;
    ZdiAttributeTypeCopySteps steps;
    // Makes one node of the copy; the graph walk calls it and links the results. For a struct
    // whose two members are the same type it runs twice, once for the struct and once for the
    // shared member, so owned ends with two entries.
    steps.make = [&owned](const ZdiAttributeType& source) -> ZdiAttributeType* {
        std::unique_ptr<ZdiAttributeType> copy(static_cast<ZdiAttributeType*>(source.clone()));
        // A cloned struct must drop the members that clone() gave it, so that it ends up with the
        // cloned members only. The source struct is not touched.
        if (copy->type_code() == ZdiStructAttributeType::classCode)
            static_cast<ZdiStructAttributeType&>(*copy).clearAttributeTypes();
        // The returned pointer stays valid when the vector grows, because only the unique_ptrs
        // move, not the types they hold.
        owned.push_back(std::move(copy));
        return owned.back().get();
    };
    steps.copyOnce = true;
    ZdiAttributeType* copy = copyAttributeTypeGraph(attributeType, steps);
    // Nothing can fail from here on, so ownership passes from the vector to the caller, who
    // receives only the top of the graph.
    for (auto& type : owned)
        type.release();
    return copy;
}

// The list is complete before the first delete, so no freed type is visited to find the next one.
// A default-constructed operand passes null here.
void ZdiQueryAttributeType::deleteAttributeType(ZdiAttributeType* attributeType)
{
    // Elements before their holders: no holder is ever left pointing at freed members
    // while it is deleted, and holders do not own them.
    for (ZdiAttributeType* type : attributeTypesBelow(attributeType))
        delete type;
}

// ZdiQueryPersistentID

ZdiQueryPersistentID::ZdiQueryPersistentID() = default;

ZdiQueryPersistentID::ZdiQueryPersistentID(std::int64_t value) : value_(value) { }

ZdiQueryPersistentID::ZdiQueryPersistentID(const ZdiQueryPersistentID& other)
    : ZdiQueryPersistentID()
{
    *this = other;
}

ZdiQueryPersistentID::~ZdiQueryPersistentID() = default;

ZdiQueryPersistentID& ZdiQueryPersistentID::operator=(const ZdiQueryPersistentID& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitive::operator=(other);
    value_ = other.value_;
    return *this;
}

bool ZdiQueryPersistentID::equal(const ZdiQueryPersistentID& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitive::equal(other))
        return false;
    return value_ == other.value_;
}

// ZdiQueryPersistentIDs

ZdiQueryPersistentIDs::ZdiQueryPersistentIDs() = default;

ZdiQueryPersistentIDs::ZdiQueryPersistentIDs(std::vector<std::int64_t> values)
    : values_(std::move(values))
{
}

// The braces make a list holding the value itself: identifier 5 gives {5}, where parentheses would
// give five zeros.
ZdiQueryPersistentIDs::ZdiQueryPersistentIDs(ZdiQueryPersistentID id) : values_{id.getValue()} { }

ZdiQueryPersistentIDs::ZdiQueryPersistentIDs(const ZdiQueryPersistentIDs& other)
    : ZdiQueryPersistentIDs()
{
    *this = other;
}

ZdiQueryPersistentIDs::~ZdiQueryPersistentIDs() = default;

ZdiQueryPersistentIDs& ZdiQueryPersistentIDs::operator=(const ZdiQueryPersistentIDs& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitive::operator=(other);
    setValues(other.values_);
    return *this;
}

bool ZdiQueryPersistentIDs::equal(const ZdiQueryPersistentIDs& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitive::equal(other))
        return false;
    // Order and repeats count: {1, 2} differs from {2, 1}, and {1, 1} differs from {1}.
    return values_ == other.values_;
}

// Taking the list by value means that any copying is done before the held list changes. A caller
// that no longer needs its list can move it in.
void ZdiQueryPersistentIDs::setValues(std::vector<std::int64_t> values)
{
    values_ = std::move(values);
}

// ZdiQueryUUIDs

ZdiQueryUUIDs::ZdiQueryUUIDs() = default;

ZdiQueryUUIDs::ZdiQueryUUIDs(const std::vector<std::string>& values) : values_(values) { }

ZdiQueryUUIDs::ZdiQueryUUIDs(const ZdiQueryUUIDs& other) : ZdiQueryUUIDs()
{
    *this = other;
}

ZdiQueryUUIDs::~ZdiQueryUUIDs() = default;

ZdiQueryUUIDs& ZdiQueryUUIDs::operator=(const ZdiQueryUUIDs& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitive::operator=(other);
    setValues(other.values_);
    return *this;
}

bool ZdiQueryUUIDs::equal(const ZdiQueryUUIDs& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitive::equal(other))
        return false;
    return values_ == other.values_;
}

void ZdiQueryUUIDs::setValues(const std::vector<std::string>& values)
{
    values_ = values;
}

// Reading the result back with setStringValues restores the list only if no text is empty or
// contains a separator: {"a", "", "b"} is written with two spaces after the a and comes back as
// {"a", "b"}.
std::string ZdiQueryUUIDs::getStringValues() const
{
    std::string text;
    for (const std::string& value : values_) {
        text += value;
        text += ' ';
    }
    return text;
}

void ZdiQueryUUIDs::setStringValues(const std::string& text)
{
    // The separators of formatted string extraction in the "C" locale.
    const auto isSpace = [](char c) {
        // Plain comparisons do not depend on the current locale and accept negative char values,
        // for which std::isspace is undefined.
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::vector<std::string> words;
    std::size_t i = 0;
    // Each pass skips separators, then takes one word. For " a  b\n" the first pass takes "a" from
    // position 1, the second takes "b" from position 4, and the third skips the line break and
    // finds nothing.
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        // Trailing separators leave i equal to start, and no empty word may be added for them.
        if (i > start)
            words.emplace_back(text, start, i - start);
    }
    // The held list is replaced only at the end, so the text may itself be an element of that
    // list.
    values_ = std::move(words);
}
