#include "ZdiSpatialObjectType.h"

#include <memory>

#include "ZdiAttributeType.h"
#include "ZdiSpatialPropertyType.h"

// ZdiSpatialObjectType

ZdiSpatialObjectType::ZdiSpatialObjectType() = default;

ZdiSpatialObjectType::ZdiSpatialObjectType(std::string name, std::string description, bool meta)
    : ZdiType(std::move(name), std::move(description)), meta_(meta)
{
}

ZdiSpatialObjectType::~ZdiSpatialObjectType()
{
    // Role types from the first to the last; attribute types belong to the registry.
    for (ZdiRoleType* roleType : roleTypes_.items())
        delete roleType;
    roleTypes_.items().clear();
}

ZdiSpatialObjectType& ZdiSpatialObjectType::operator=(const ZdiSpatialObjectType& other)
{
    if (this == &other)
        return *this;
    ZdiType::operator=(other);
    meta_ = other.meta_;
    clearAttributeTypes();
    for (ZdiAttributeType* type : other.attributeTypes_.items())
        addAttributeType(type);
    clearRoleTypes();
    for (const ZdiRoleType* roleType : other.roleTypes_.items()) {
        if (roleType == nullptr)
            continue;
        auto copy = std::make_unique<ZdiRoleType>(*roleType);
        if (addRoleType(copy.get()) == 0)
            copy.release();
    }
    return *this;
}

int ZdiSpatialObjectType::addAttributeType(ZdiAttributeType* type)
{
    return attributeTypes_.add(type);
}

int ZdiSpatialObjectType::setAttributeType(std::uint32_t index, ZdiAttributeType* type)
{
    if (type == nullptr)
        return -1;
    if (index == zsAppend) {
        addAttributeType(type);
        return 0;
    }
    return attributeTypes_.set(index, type);
}

int ZdiSpatialObjectType::addRoleType(ZdiRoleType* roleType)
{
    return roleTypes_.add(roleType);
}

int ZdiSpatialObjectType::setRoleType(std::uint32_t index, ZdiRoleType* roleType)
{
    if (roleType == nullptr)
        return -1;
    if (index == zsAppend) {
        addRoleType(roleType);
        return 0;
    }
    return roleTypes_.set(index, roleType);
}

bool ZdiSpatialObjectType::equal(const ZdiSpatialObjectType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiType::equal(other))
        return false;
    if (meta_ != other.meta_)
        return false;
    return attributeTypes_.matches(
        other.attributeTypes_,
        [](const ZdiAttributeType& a, const ZdiAttributeType& b) { return a.equal(b); });
}

ZdiAttributeType* ZdiSpatialObjectType::getAttributeType(std::uint32_t index) const
{
    return attributeTypes_.get(index);
}

int ZdiSpatialObjectType::numAttributeTypes() const
{
    return attributeTypes_.size();
}

void ZdiSpatialObjectType::removeAttributeType(std::uint32_t index)
{
    attributeTypes_.remove(index);
}

void ZdiSpatialObjectType::clearAttributeTypes()
{
    attributeTypes_.clear();
}

void ZdiSpatialObjectType::attribute_type_push(ZdiAttributeType* type)
{
    attributeTypes_.push(type);
}

ZdiSpatialObjectType::AttributeTypes::iterator
ZdiSpatialObjectType::attribute_type_erase(AttributeTypes::iterator position)
{
    return attributeTypes_.erase(position);
}

ZdiSpatialObjectType::AttributeTypes::Items& ZdiSpatialObjectType::attribute_types()
{
    return attributeTypes_.items();
}

const ZdiSpatialObjectType::AttributeTypes::Items& ZdiSpatialObjectType::attribute_types() const
{
    return attributeTypes_.items();
}

void ZdiSpatialObjectType::attribute_types_clear()
{
    attributeTypes_.items().clear();
}

ZdiRoleType* ZdiSpatialObjectType::getRoleType(std::uint32_t index) const
{
    return roleTypes_.get(index);
}

int ZdiSpatialObjectType::numRoleTypes() const
{
    return roleTypes_.size();
}

void ZdiSpatialObjectType::removeRoleType(std::uint32_t index)
{
    roleTypes_.remove(index);
}

void ZdiSpatialObjectType::clearRoleTypes()
{
    roleTypes_.clear();
}

void ZdiSpatialObjectType::role_type_push(ZdiRoleType* roleType)
{
    roleTypes_.push(roleType);
}

ZdiSpatialObjectType::RoleTypes::iterator
ZdiSpatialObjectType::role_type_erase(RoleTypes::iterator position)
{
    return roleTypes_.erase(position);
}

ZdiSpatialObjectType::RoleTypes::Items& ZdiSpatialObjectType::role_types()
{
    return roleTypes_.items();
}

const ZdiSpatialObjectType::RoleTypes::Items& ZdiSpatialObjectType::role_types() const
{
    return roleTypes_.items();
}

void ZdiSpatialObjectType::role_types_clear()
{
    roleTypes_.items().clear();
}

// ZdiFeatureType

ZdiFeatureType::ZdiFeatureType() = default;

ZdiFeatureType::ZdiFeatureType(std::string name, std::string description, bool meta,
                               std::int32_t build)
    : ZdiSpatialObjectType(std::move(name), std::move(description), meta), build_(build)
{
}

ZdiFeatureType::ZdiFeatureType(const ZdiFeatureType& other) : ZdiFeatureType()
{
    *this = other;
}

ZdiFeatureType::~ZdiFeatureType() = default;

ZdiFeatureType& ZdiFeatureType::operator=(const ZdiFeatureType& other)
{
    if (this == &other)
        return *this;
    ZdiSpatialObjectType::operator=(other);
    build_ = other.build_;
    spatialTypes_.assign(other.spatialTypes_);
    superType_.assign(other.superType_);
    return *this;
}

bool ZdiFeatureType::equal(const ZdiFeatureType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (getSuperType() != other.getSuperType())
        return false;
    if (!ZdiSpatialObjectType::equal(other))
        return false;
    if (build_ != other.build_)
        return false;
    return spatialTypes_.matches(other.spatialTypes_,
                                 [](const ZdiSpatialPropertyType& a,
                                    const ZdiSpatialPropertyType& b) { return a.equal(b); });
}

void ZdiFeatureType::setSuperType(ZdiFeatureType* superType)
{
    superType_.set(superType == this ? nullptr : superType);
}

int ZdiFeatureType::addSpatialType(ZdiSpatialPropertyType* type)
{
    return spatialTypes_.add(type);
}

int ZdiFeatureType::setSpatialType(std::uint32_t index, ZdiSpatialPropertyType* type)
{
    return spatialTypes_.set(index, type);
}

ZdiSpatialPropertyType* ZdiFeatureType::getSpatialType(std::uint32_t index) const
{
    return spatialTypes_.get(index);
}

int ZdiFeatureType::numSpatialTypes() const
{
    return spatialTypes_.size();
}

void ZdiFeatureType::removeSpatialType(std::uint32_t index)
{
    spatialTypes_.remove(index);
}

void ZdiFeatureType::clearSpatialTypes()
{
    spatialTypes_.clear();
}

void ZdiFeatureType::spatial_type_push(ZdiSpatialPropertyType* type)
{
    spatialTypes_.push(type);
}

ZdiFeatureType::SpatialTypes::iterator
ZdiFeatureType::spatial_type_erase(SpatialTypes::iterator position)
{
    return spatialTypes_.erase(position);
}

ZdiFeatureType::SpatialTypes::Items& ZdiFeatureType::spatial_types()
{
    return spatialTypes_.items();
}

const ZdiFeatureType::SpatialTypes::Items& ZdiFeatureType::spatial_types() const
{
    return spatialTypes_.items();
}

void ZdiFeatureType::spatial_types_clear()
{
    spatialTypes_.items().clear();
}

// ZdiRoleType

ZdiRoleType::ZdiRoleType() = default;

ZdiRoleType::ZdiRoleType(std::string name, std::string description, std::int32_t multiplicityMin,
                         std::int32_t multiplicityMax, bool navigable,
                         ZDI::AssociationType associationType, std::string stereotype,
                         ZdiSpatialObjectType* targetType)
    : ZdiType(std::move(name), std::move(description)),
      stereotype_(std::move(stereotype)),
      multiplicityMin_(multiplicityMin),
      multiplicityMax_(multiplicityMax),
      navigable_(navigable),
      associationType_(associationType),
      targetType_(targetType)
{
}

ZdiRoleType::ZdiRoleType(const ZdiRoleType& other) : ZdiRoleType()
{
    *this = other;
}

ZdiRoleType::~ZdiRoleType() = default;

ZdiRoleType& ZdiRoleType::operator=(const ZdiRoleType& other)
{
    if (this == &other)
        return *this;
    ZdiType::operator=(other);
    multiplicityMin_ = other.multiplicityMin_;
    multiplicityMax_ = other.multiplicityMax_;
    navigable_ = other.navigable_;
    associationType_ = other.associationType_;
    stereotype_ = other.stereotype_;
    targetType_.assign(other.targetType_);
    return *this;
}

bool ZdiRoleType::equal(const ZdiRoleType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiType::equal(other))
        return false;
    return multiplicityMin_ == other.multiplicityMin_ &&
           multiplicityMax_ == other.multiplicityMax_ && navigable_ == other.navigable_ &&
           associationType_ == other.associationType_ && stereotype_ == other.stereotype_ &&
           getTargetType() == other.getTargetType();
}
