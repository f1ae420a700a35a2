#pragma once
// Types of spatial objects: ZdiSpatialObjectType with the attribute types its objects
// carry and its role types, the feature type, and the role type (one end of an
// association). The geometry types are in ZdiSpatialPropertyType.h.
#include <cstdint>
#include <string>

#include "ZdiType.h"

namespace ZDI {

// The kind of an association; a default role type holds 0 (no kind).
enum AssociationType : int { association = 1, aggregation = 2, composition = 3 };

} // namespace ZDI

class ZSGEODATAMOD_EXPORT ZdiSpatialObjectType : public ZdiType {
public:
    using AttributeTypes = ZsList<ZdiAttributeType, ZsShared>;
    using RoleTypes = ZsList<ZdiRoleType, ZsOwned>;

    ZdiSpatialObjectType();
    ZdiSpatialObjectType(std::string name, std::string description, bool meta);
    ~ZdiSpatialObjectType() override;
    // ZdiType's part; the meta flag; the source's attribute types (the same objects)
    // through addAttributeType; copies of its role types through addRoleType.
    ZdiSpatialObjectType& operator=(const ZdiSpatialObjectType& other);

    // Attribute types belong to the registry (shared list). zsAppend: the virtual add.
    virtual int addAttributeType(ZdiAttributeType* type);
    virtual int setAttributeType(std::uint32_t index, ZdiAttributeType* type);
    // Role types belong to this type (owned list). zsAppend: the virtual add.
    virtual int addRoleType(ZdiRoleType* roleType);
    virtual int setRoleType(std::uint32_t index, ZdiRoleType* roleType);

    using ZdiType::equal;
    // ZdiType's comparison, the meta flags, then the attribute types by the matching
    // rule. Role types are not compared.
    virtual bool equal(const ZdiSpatialObjectType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSpatialObjectType(this); }

    bool isMeta() const { return meta_; }

    void setMeta(bool meta) { meta_ = meta; }

    ZdiAttributeType* getAttributeType(std::uint32_t index) const;
    int numAttributeTypes() const;
    void removeAttributeType(std::uint32_t index);
    void clearAttributeTypes();
    void attribute_type_push(ZdiAttributeType* type);
    AttributeTypes::iterator attribute_type_erase(AttributeTypes::iterator position);
    AttributeTypes::Items& attribute_types();
    const AttributeTypes::Items& attribute_types() const;
    void attribute_types_clear();

    ZdiRoleType* getRoleType(std::uint32_t index) const;
    int numRoleTypes() const;
    void removeRoleType(std::uint32_t index);
    void clearRoleTypes();
    void role_type_push(ZdiRoleType* roleType);
    RoleTypes::iterator role_type_erase(RoleTypes::iterator position);
    RoleTypes::Items& role_types();
    const RoleTypes::Items& role_types() const;
    void role_types_clear();

protected:
    // The role types are owned: a member-wise copy would share them.
    ZdiSpatialObjectType(const ZdiSpatialObjectType& other) = delete;

private:
    bool meta_ = false;
    AttributeTypes attributeTypes_;
    RoleTypes roleTypes_;
};

class ZSGEODATAMOD_EXPORT ZdiFeatureType : public ZdiSpatialObjectType {
    ZS_MODEL_CLASS(ZdiFeatureType, 0x3577ED7A0397, "FeatureType")

public:
    using SpatialTypes = ZsList<ZdiSpatialPropertyType, ZsShared>;

    ZdiFeatureType();
    ZdiFeatureType(std::string name, std::string description, bool meta, std::int32_t build);
    ZdiFeatureType(const ZdiFeatureType& other);
    ~ZdiFeatureType() override;
    // The base's part, the build number, the source's geometry types (the same objects)
    // and its super type (the same object).
    ZdiFeatureType& operator=(const ZdiFeatureType& other);

    using ZdiSpatialObjectType::equal;
    // The same super-type object, the base's comparison, the build numbers, then the
    // geometry types by the matching rule.
    bool equal(const ZdiFeatureType& other) const;

    std::int32_t getBuild() const { return build_; }

    void setBuild(std::int32_t build) { build_ = build; }

    // A link: the feature type this one specialises. A type given itself stores null.
    ZdiFeatureType* getSuperType() const { return superType_.get(); }

    void setSuperType(ZdiFeatureType* superType);

    int addSpatialType(ZdiSpatialPropertyType* type);
    int setSpatialType(std::uint32_t index, ZdiSpatialPropertyType* type);
    ZdiSpatialPropertyType* getSpatialType(std::uint32_t index) const;
    int numSpatialTypes() const;
    void removeSpatialType(std::uint32_t index);
    void clearSpatialTypes();
    void spatial_type_push(ZdiSpatialPropertyType* type);
    SpatialTypes::iterator spatial_type_erase(SpatialTypes::iterator position);
    SpatialTypes::Items& spatial_types();
    const SpatialTypes::Items& spatial_types() const;
    void spatial_types_clear();

private:
    std::int32_t build_ = 0;
    SpatialTypes spatialTypes_;
    ZsRef<ZdiFeatureType, ZsShared> superType_;
};

class ZSGEODATAMOD_EXPORT ZdiRoleType : public ZdiType {
    ZS_MODEL_CLASS(ZdiRoleType, 0xAEF266AD02B5, "RoleType")

public:
    ZdiRoleType();
    ZdiRoleType(std::string name, std::string description, std::int32_t multiplicityMin,
                std::int32_t multiplicityMax, bool navigable, ZDI::AssociationType associationType,
                std::string stereotype, ZdiSpatialObjectType* targetType);
    ZdiRoleType(const ZdiRoleType& other);
    ~ZdiRoleType() override;
    ZdiRoleType& operator=(const ZdiRoleType& other);

    using ZdiType::equal;
    // ZdiType's comparison, then multiplicities, navigable flag, association type,
    // stereotype and the same target-type object.
    bool equal(const ZdiRoleType& other) const;

    std::int32_t getMultiplicityMin() const { return multiplicityMin_; }

    void setMultiplicityMin(std::int32_t value) { multiplicityMin_ = value; }

    std::int32_t getMultiplicityMax() const { return multiplicityMax_; }

    void setMultiplicityMax(std::int32_t value) { multiplicityMax_ = value; }

    bool getNavigable() const { return navigable_; }

    void setNavigable(bool navigable) { navigable_ = navigable; }

    ZDI::AssociationType getAssociationType() const { return associationType_; }

    void setAssociationType(ZDI::AssociationType type) { associationType_ = type; }

    std::string getStereotype() const { return stereotype_; }

    void setStereotype(std::string stereotype) { stereotype_ = std::move(stereotype); }

    // A link: the type at the other end of the association.
    ZdiSpatialObjectType* getTargetType() const { return targetType_.get(); }

    void setTargetType(ZdiSpatialObjectType* type) { targetType_.set(type); }

private:
    std::string stereotype_;
    std::int32_t multiplicityMin_ = 0;
    std::int32_t multiplicityMax_ = 0;
    bool navigable_ = false;
    ZDI::AssociationType associationType_ = ZDI::AssociationType{};
    ZsRef<ZdiSpatialObjectType, ZsShared> targetType_;
};
