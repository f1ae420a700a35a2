#include "ZdiAttribute.h"

#include "ZdiAttributeType.h"

// ZdiAttribute

ZdiAttribute::ZdiAttribute() = default;

ZdiAttribute::ZdiAttribute(std::string name, ZdiAttributeType* attributeType)
    : name_(std::move(name)), attributeType_(attributeType)
{
}

ZdiAttribute::ZdiAttribute(const ZdiAttribute& other) = default;

ZdiAttribute::~ZdiAttribute() = default;

ZdiAttribute& ZdiAttribute::operator=(const ZdiAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiBase::operator=(other);
    setName(other.name_);
    setAttributeType(other.getAttributeType());
    return *this;
}

bool ZdiAttribute::equal(const ZdiAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiBase::equal(other))
        return false;
    if (name_ != other.name_)
        return false;
    return zsEqualPtr(
        getAttributeType(), other.getAttributeType(),
        [](const ZdiAttributeType& a, const ZdiAttributeType& b) { return a.equal(b); });
}

// ZdiSingleAttribute

ZdiSingleAttribute::ZdiSingleAttribute() = default;

ZdiSingleAttribute::ZdiSingleAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiAttribute(std::move(name), attributeType)
{
}

ZdiSingleAttribute::ZdiSingleAttribute(const ZdiSingleAttribute& other) = default;

ZdiSingleAttribute::~ZdiSingleAttribute() = default;

ZdiSingleAttribute& ZdiSingleAttribute::operator=(const ZdiSingleAttribute& other)
{
    ZdiAttribute::operator=(other);
    return *this;
}

bool ZdiSingleAttribute::equal(const ZdiSingleAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiAttribute::equal(other);
}

// ZdiUserDefinedAttribute

ZdiUserDefinedAttribute::ZdiUserDefinedAttribute() = default;

ZdiUserDefinedAttribute::ZdiUserDefinedAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiSingleAttribute(std::move(name), attributeType)
{
}

ZdiUserDefinedAttribute::ZdiUserDefinedAttribute(const ZdiUserDefinedAttribute& other) = default;

ZdiUserDefinedAttribute::~ZdiUserDefinedAttribute() = default;

ZdiUserDefinedAttribute& ZdiUserDefinedAttribute::operator=(const ZdiUserDefinedAttribute& other)
{
    ZdiSingleAttribute::operator=(other);
    return *this;
}

bool ZdiUserDefinedAttribute::equal(const ZdiUserDefinedAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSingleAttribute::equal(other);
}

// ZdiListAttribute

ZdiListAttribute::ZdiListAttribute() = default;

ZdiListAttribute::ZdiListAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiAttribute(std::move(name), attributeType)
{
}

ZdiListAttribute::ZdiListAttribute(const ZdiListAttribute& other) : ZdiListAttribute()
{
    *this = other;
}

ZdiListAttribute::~ZdiListAttribute() = default;

ZdiListAttribute& ZdiListAttribute::operator=(const ZdiListAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiAttribute::operator=(other);
    attributes_.assign(other.attributes_);
    return *this;
}

bool ZdiListAttribute::equal(const ZdiListAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiAttribute::equal(other))
        return false;
    return attributes_.matches(
        other.attributes_,
        [](const ZdiSingleAttribute& a, const ZdiSingleAttribute& b) { return a.equal(b); });
}

int ZdiListAttribute::addAttribute(ZdiSingleAttribute* attribute)
{
    return attributes_.add(attribute);
}

int ZdiListAttribute::setAttribute(std::uint32_t index, ZdiSingleAttribute* attribute)
{
    return attributes_.set(index, attribute);
}

ZdiSingleAttribute* ZdiListAttribute::getAttribute(std::uint32_t index) const
{
    return attributes_.get(index);
}

int ZdiListAttribute::numAttributes() const
{
    return attributes_.size();
}

void ZdiListAttribute::removeAttribute(std::uint32_t index)
{
    attributes_.remove(index);
}

void ZdiListAttribute::clearAttributes()
{
    attributes_.clear();
}

void ZdiListAttribute::attribute_push(ZdiSingleAttribute* attribute)
{
    attributes_.push(attribute);
}

ZdiListAttribute::Attributes::iterator
ZdiListAttribute::attribute_erase(Attributes::iterator position)
{
    return attributes_.erase(position);
}

ZdiListAttribute::Attributes::Items& ZdiListAttribute::attributes()
{
    return attributes_.items();
}

const ZdiListAttribute::Attributes::Items& ZdiListAttribute::attributes() const
{
    return attributes_.items();
}

void ZdiListAttribute::attributes_clear()
{
    attributes_.items().clear();
}

// ZdiEnumAttribute

ZdiEnumAttribute::ZdiEnumAttribute() = default;

ZdiEnumAttribute::ZdiEnumAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiUserDefinedAttribute(std::move(name), attributeType)
{
}

ZdiEnumAttribute::ZdiEnumAttribute(const ZdiEnumAttribute& other) : ZdiEnumAttribute()
{
    *this = other;
}

ZdiEnumAttribute::~ZdiEnumAttribute() = default;

ZdiEnumAttribute& ZdiEnumAttribute::operator=(const ZdiEnumAttribute& other)
{
    ZdiUserDefinedAttribute::operator=(other);
    return *this;
}

bool ZdiEnumAttribute::equal(const ZdiEnumAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiUserDefinedAttribute::equal(other);
}

// ZdiStructAttribute

ZdiStructAttribute::ZdiStructAttribute() = default;

ZdiStructAttribute::ZdiStructAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiUserDefinedAttribute(std::move(name), attributeType)
{
}

ZdiStructAttribute::ZdiStructAttribute(const ZdiStructAttribute& other) : ZdiStructAttribute()
{
    *this = other;
}

ZdiStructAttribute::~ZdiStructAttribute() = default;

ZdiStructAttribute& ZdiStructAttribute::operator=(const ZdiStructAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiUserDefinedAttribute::operator=(other);
    attributes_.assign(other.attributes_);
    return *this;
}

bool ZdiStructAttribute::equal(const ZdiStructAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiUserDefinedAttribute::equal(other))
        return false;
    return attributes_.matches(
        other.attributes_, [](const ZdiAttribute& a, const ZdiAttribute& b) { return a.equal(b); });
}

int ZdiStructAttribute::addAttribute(ZdiAttribute* attribute)
{
    return attributes_.add(attribute);
}

int ZdiStructAttribute::setAttribute(std::uint32_t index, ZdiAttribute* attribute)
{
    return attributes_.set(index, attribute);
}

ZdiAttribute* ZdiStructAttribute::getAttribute(std::uint32_t index) const
{
    return attributes_.get(index);
}

int ZdiStructAttribute::numAttributes() const
{
    return attributes_.size();
}

void ZdiStructAttribute::removeAttribute(std::uint32_t index)
{
    attributes_.remove(index);
}

void ZdiStructAttribute::clearAttributes()
{
    attributes_.clear();
}

void ZdiStructAttribute::attribute_push(ZdiAttribute* attribute)
{
    attributes_.push(attribute);
}

ZdiStructAttribute::Attributes::iterator
ZdiStructAttribute::attribute_erase(Attributes::iterator position)
{
    return attributes_.erase(position);
}

ZdiStructAttribute::Attributes::Items& ZdiStructAttribute::attributes()
{
    return attributes_.items();
}

const ZdiStructAttribute::Attributes::Items& ZdiStructAttribute::attributes() const
{
    return attributes_.items();
}

void ZdiStructAttribute::attributes_clear()
{
    attributes_.items().clear();
}
