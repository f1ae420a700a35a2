#include "ZdiQueryOperands.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "ZdiAttributeType.h"
#include "ZdiSpatialObjectType.h"

// ZdiQueryAttributeType

namespace {

using CloneMap = std::map<const ZdiAttributeType*, ZdiAttributeType*>;

// Deep copies made so far are listed in `made` (in order), so that a failure part-way
// can free them and a type met twice is copied once.
ZdiAttributeType* deepClone(const ZdiAttributeType* source, CloneMap& made,
                            std::vector<std::unique_ptr<ZdiAttributeType>>& owned)
{
    if (source == nullptr)
        return nullptr;
    if (auto found = made.find(source); found != made.end())
        return found->second;

    auto* copy = static_cast<ZdiAttributeType*>(source->clone());
    owned.emplace_back(copy);
    made.emplace(source, copy);

    // Exact class codes: only these two classes have their elements copied.
    if (source->type_code() == ZdiListAttributeType::classCode) {
        const auto& list = static_cast<const ZdiListAttributeType&>(*source);
        auto* element = deepClone(list.getAttributeType(), made, owned);
        static_cast<ZdiListAttributeType*>(copy)->setAttributeType(
            static_cast<ZdiSingleAttributeType*>(element));
    } else if (source->type_code() == ZdiStructAttributeType::classCode) {
        const auto& members = static_cast<const ZdiStructAttributeType&>(*source);
        auto* target = static_cast<ZdiStructAttributeType*>(copy);
        for (int i = 0; i < members.numAttributeTypes(); ++i) {
            const auto index = static_cast<std::uint32_t>(i);
            ZdiAttributeType* member = members.getAttributeType(index);
            if (member != nullptr)
                target->setAttributeType(index, deepClone(member, made, owned));
        }
    }
    return copy;
}

void collectDeep(ZdiAttributeType* type, std::set<ZdiAttributeType*>& seen,
                 std::vector<ZdiAttributeType*>& order)
{
    if (type == nullptr || !seen.insert(type).second)
        return;
    if (type->type_code() == ZdiListAttributeType::classCode) {
        collectDeep(static_cast<ZdiListAttributeType*>(type)->getAttributeType(), seen, order);
    } else if (type->type_code() == ZdiStructAttributeType::classCode) {
        auto* members = static_cast<ZdiStructAttributeType*>(type);
        for (int i = 0; i < members->numAttributeTypes(); ++i)
            collectDeep(members->getAttributeType(static_cast<std::uint32_t>(i)), seen, order);
    }
    order.push_back(type);
}

} // namespace

ZdiQueryAttributeType::ZdiQueryAttributeType() = default;

ZdiQueryAttributeType::ZdiQueryAttributeType(ZdiFeatureType* source,
                                             ZdiAttributeType* attributeType)
    : ZdiAccessor(source), attributeType_(attributeType)
{
}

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
    if (this == &other)
        return *this;
    ZdiAccessor::operator=(other);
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

void ZdiQueryAttributeType::setAttributeType(ZdiAttributeType* attributeType)
{
    if (attributeType == attributeType_)
        return;
    ZdiAttributeType* old = attributeType_;
    attributeType_ = attributeType;
    deleteAttributeType(old);
}

ZdiAttributeType* ZdiQueryAttributeType::cloneAttributeType(const ZdiAttributeType* attributeType)
{
    CloneMap made;
    std::vector<std::unique_ptr<ZdiAttributeType>> owned;
    ZdiAttributeType* copy = deepClone(attributeType, made, owned);
    for (auto& type : owned)
        type.release();
    return copy;
}

void ZdiQueryAttributeType::deleteAttributeType(ZdiAttributeType* attributeType)
{
    std::set<ZdiAttributeType*> seen;
    std::vector<ZdiAttributeType*> order;
    collectDeep(attributeType, seen, order);
    // Elements before their holders: no holder is ever left pointing at freed members
    // while it is deleted, and holders do not own them.
    for (ZdiAttributeType* type : order)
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
    return values_ == other.values_;
}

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
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > start)
            words.emplace_back(text, start, i - start);
    }
    values_ = std::move(words);
}
