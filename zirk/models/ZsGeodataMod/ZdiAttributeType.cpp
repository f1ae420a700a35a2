#include "ZdiAttributeType.h"

#include "ZdiConstraintNode.h"

namespace {

// The first type up the chain of default attribute types (this one included) whose own
// text is not empty, or null.
template <class Text>
const ZdiAttributeType* withText(const ZdiAttributeType* type, Text text)
{
    return zsFindInChain(
        type, [](const ZdiAttributeType* t) { return t->getDefaultAttributeType(); },
        [&text](const ZdiAttributeType* t) { return !text(t).empty(); });
}

} // namespace

// ZdiAttributeType

ZdiAttributeType::ZdiAttributeType() = default;

ZdiAttributeType::ZdiAttributeType(std::string name, std::string ZOZOname, std::string description,
                                   bool readOnly, std::int32_t multiplicityMin,
                                   std::int32_t multiplicityMax)
    : ZdiType(std::move(name), std::move(description)),
      ZOZOname_(std::move(ZOZOname)),
      readOnly_(readOnly),
      multiplicityMin_(multiplicityMin),
      multiplicityMax_(multiplicityMax)
{
}

ZdiAttributeType::ZdiAttributeType(const ZdiAttributeType& other) = default;

ZdiAttributeType::~ZdiAttributeType() = default;

ZdiAttributeType& ZdiAttributeType::operator=(const ZdiAttributeType& other)
{
    if (this == &other)
        return *this;
    ZdiType::operator=(other);
    setZOZOName(other.getZOZOName());
    multiplicityMin_ = other.multiplicityMin_;
    multiplicityMax_ = other.multiplicityMax_;
    readOnly_ = other.readOnly_;
    setDefaultAttributeType(other.getDefaultAttributeType());
    return *this;
}

bool ZdiAttributeType::equal(const ZdiAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiType::equal(other))
        return false;
    return getZOZOName() == other.getZOZOName() && multiplicityMin_ == other.multiplicityMin_ &&
           multiplicityMax_ == other.multiplicityMax_ && readOnly_ == other.readOnly_ &&
           getDefaultAttributeType() == other.getDefaultAttributeType();
}

std::string ZdiAttributeType::getName() const
{
    const ZdiAttributeType* found =
        withText(this, [](const ZdiAttributeType* t) { return t->ZdiType::getName(); });
    return found != nullptr ? found->ZdiType::getName() : std::string();
}

std::string ZdiAttributeType::getDescription() const
{
    const ZdiAttributeType* found =
        withText(this, [](const ZdiAttributeType* t) { return t->ZdiType::getDescription(); });
    return found != nullptr ? found->ZdiType::getDescription() : std::string();
}

std::string ZdiAttributeType::getZOZOName() const
{
    const ZdiAttributeType* found = withText(
        this, [](const ZdiAttributeType* t) -> const std::string& { return t->ZOZOname_; });
    return found != nullptr ? found->ZOZOname_ : std::string();
}

void ZdiAttributeType::setMandatory(bool mandatory)
{
    multiplicityMin_ = mandatory ? 1 : 0;
    multiplicityMax_ = 1;
}

// ZdiSingleAttributeType

ZdiSingleAttributeType::ZdiSingleAttributeType() = default;

ZdiSingleAttributeType::ZdiSingleAttributeType(std::string name, std::string ZOZOname,
                                               std::string description, bool readOnly,
                                               std::int32_t multiplicityMin,
                                               std::int32_t multiplicityMax)
    : ZdiAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                       multiplicityMin, multiplicityMax)
{
}

ZdiSingleAttributeType::ZdiSingleAttributeType(const ZdiSingleAttributeType& other) = default;

ZdiSingleAttributeType::~ZdiSingleAttributeType() = default;

ZdiSingleAttributeType& ZdiSingleAttributeType::operator=(const ZdiSingleAttributeType& other)
{
    ZdiAttributeType::operator=(other);
    return *this;
}

bool ZdiSingleAttributeType::equal(const ZdiSingleAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiAttributeType::equal(other);
}

// ZdiUserDefinedAttributeType

ZdiUserDefinedAttributeType::ZdiUserDefinedAttributeType() = default;

ZdiUserDefinedAttributeType::ZdiUserDefinedAttributeType(std::string name, std::string ZOZOname,
                                                         std::string description, bool readOnly,
                                                         std::int32_t multiplicityMin,
                                                         std::int32_t multiplicityMax)
    : ZdiSingleAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax)
{
}

ZdiUserDefinedAttributeType::ZdiUserDefinedAttributeType(const ZdiUserDefinedAttributeType& other) =
    default;

ZdiUserDefinedAttributeType::~ZdiUserDefinedAttributeType() = default;

ZdiUserDefinedAttributeType&
ZdiUserDefinedAttributeType::operator=(const ZdiUserDefinedAttributeType& other)
{
    ZdiSingleAttributeType::operator=(other);
    return *this;
}

bool ZdiUserDefinedAttributeType::equal(const ZdiUserDefinedAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSingleAttributeType::equal(other);
}

// ZdiPrimitiveAttributeType

ZdiPrimitiveAttributeType::ZdiPrimitiveAttributeType() = default;

ZdiPrimitiveAttributeType::ZdiPrimitiveAttributeType(std::string name, std::string ZOZOname,
                                                     std::string description, bool readOnly,
                                                     std::int32_t multiplicityMin,
                                                     std::int32_t multiplicityMax,
                                                     ZdiConstraintNode* constraint)
    : ZdiSingleAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax),
      constraint_(constraint)
{
}

ZdiPrimitiveAttributeType::~ZdiPrimitiveAttributeType() = default;

ZdiPrimitiveAttributeType&
ZdiPrimitiveAttributeType::operator=(const ZdiPrimitiveAttributeType& other)
{
    if (this == &other)
        return *this;
    ZdiSingleAttributeType::operator=(other);
    constraint_.assign(other.constraint_);
    return *this;
}

bool ZdiPrimitiveAttributeType::equal(const ZdiPrimitiveAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSingleAttributeType::equal(other))
        return false;
    return zsEqualPtr(
        getConstraint(), other.getConstraint(),
        [](const ZdiConstraintNode& a, const ZdiConstraintNode& b) { return a.equal(b); });
}

void ZdiPrimitiveAttributeType::setConstraint(ZdiConstraintNode* constraint)
{
    constraint_.set(constraint);
}

// ZdiListAttributeType

ZdiListAttributeType::ZdiListAttributeType() = default;

ZdiListAttributeType::ZdiListAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiSingleAttributeType* elementType)
    : ZdiAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                       multiplicityMin, multiplicityMax),
      elementType_(elementType)
{
}

ZdiListAttributeType::ZdiListAttributeType(const ZdiListAttributeType& other)
    : ZdiListAttributeType()
{
    *this = other;
}

ZdiListAttributeType::~ZdiListAttributeType() = default;

ZdiListAttributeType& ZdiListAttributeType::operator=(const ZdiListAttributeType& other)
{
    if (this == &other)
        return *this;
    ZdiAttributeType::operator=(other);
    setAttributeType(other.getAttributeType());
    return *this;
}

bool ZdiListAttributeType::equal(const ZdiListAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiAttributeType::equal(other))
        return false;
    return zsEqualPtr(getAttributeType(), other.getAttributeType(),
                      [](const ZdiSingleAttributeType& a, const ZdiSingleAttributeType& b) {
                          return a.equal(b);
                      });
}

// ZdiEnumAttributeType

ZdiEnumAttributeType::ZdiEnumAttributeType() = default;

ZdiEnumAttributeType::ZdiEnumAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax)
    : ZdiUserDefinedAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                  readOnly, multiplicityMin, multiplicityMax)
{
}

ZdiEnumAttributeType::ZdiEnumAttributeType(const ZdiEnumAttributeType& other)
    : ZdiEnumAttributeType()
{
    *this = other;
}

ZdiEnumAttributeType::~ZdiEnumAttributeType() = default;

ZdiEnumAttributeType& ZdiEnumAttributeType::operator=(const ZdiEnumAttributeType& other)
{
    ZdiUserDefinedAttributeType::operator=(other);
    return *this;
}

bool ZdiEnumAttributeType::equal(const ZdiEnumAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiUserDefinedAttributeType::equal(other);
}

// ZdiStructAttributeType

ZdiStructAttributeType::ZdiStructAttributeType() = default;

ZdiStructAttributeType::ZdiStructAttributeType(std::string name, std::string ZOZOname,
                                               std::string description, bool readOnly,
                                               std::int32_t multiplicityMin,
                                               std::int32_t multiplicityMax)
    : ZdiUserDefinedAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                  readOnly, multiplicityMin, multiplicityMax)
{
}

ZdiStructAttributeType::ZdiStructAttributeType(const ZdiStructAttributeType& other)
    : ZdiStructAttributeType()
{
    *this = other;
}

ZdiStructAttributeType::~ZdiStructAttributeType() = default;

ZdiStructAttributeType& ZdiStructAttributeType::operator=(const ZdiStructAttributeType& other)
{
    if (this == &other)
        return *this;
    ZdiUserDefinedAttributeType::operator=(other);
    attributeTypes_.assign(other.attributeTypes_);
    return *this;
}

bool ZdiStructAttributeType::equal(const ZdiStructAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiUserDefinedAttributeType::equal(other))
        return false;
    return attributeTypes_.matches(
        other.attributeTypes_,
        [](const ZdiAttributeType& a, const ZdiAttributeType& b) { return a.equal(b); });
}

int ZdiStructAttributeType::addAttributeType(ZdiAttributeType* type)
{
    return attributeTypes_.add(type);
}

int ZdiStructAttributeType::setAttributeType(std::uint32_t index, ZdiAttributeType* type)
{
    return attributeTypes_.set(index, type);
}

ZdiAttributeType* ZdiStructAttributeType::getAttributeType(std::uint32_t index) const
{
    return attributeTypes_.get(index);
}

int ZdiStructAttributeType::numAttributeTypes() const
{
    return attributeTypes_.size();
}

void ZdiStructAttributeType::removeAttributeType(std::uint32_t index)
{
    attributeTypes_.remove(index);
}

void ZdiStructAttributeType::clearAttributeTypes()
{
    attributeTypes_.clear();
}

void ZdiStructAttributeType::attribute_type_push(ZdiAttributeType* type)
{
    attributeTypes_.push(type);
}

ZdiStructAttributeType::AttributeTypes::iterator
ZdiStructAttributeType::attribute_type_erase(AttributeTypes::iterator position)
{
    return attributeTypes_.erase(position);
}

ZdiStructAttributeType::AttributeTypes::Items& ZdiStructAttributeType::attribute_types()
{
    return attributeTypes_.items();
}

const ZdiStructAttributeType::AttributeTypes::Items& ZdiStructAttributeType::attribute_types() const
{
    return attributeTypes_.items();
}

void ZdiStructAttributeType::attribute_types_clear()
{
    attributeTypes_.items().clear();
}
