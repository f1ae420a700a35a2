#pragma once
// Type registries: the object catalogue that describes a geodata set. A composed
// registry owns a spatial-property (geometry) type registry, an attribute-type registry
// and a feature-type registry with the root of its group tree. Types link across the
// registries by pointer, so one composed registry is deleted as a whole, after the
// geodata that uses it. A clone copies all lists deeply but keeps the pointers inside
// the cloned types as they are.
#include <cstdint>
#include <string>

#include "ZdiPersistentObject.h"

class ZSGEODATAMOD_EXPORT ZdiTypeRegistry : public ZdiPersistentObject {
public:
    ZdiTypeRegistry();
    ZdiTypeRegistry(std::string name, std::int32_t major, std::int32_t minor);
    ~ZdiTypeRegistry() override;
    ZdiTypeRegistry& operator=(const ZdiTypeRegistry& other);

    using ZdiPersistentObject::equal;
    // Identity, name, major and minor version.
    virtual bool equal(const ZdiTypeRegistry& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiTypeRegistry(this); }

    std::string getName() const { return name_; }

    void setName(std::string name) { name_ = std::move(name); }

    std::int32_t getMajor() const { return major_; }

    void setMajor(std::int32_t major) { major_ = major; }

    std::int32_t getMinor() const { return minor_; }

    void setMinor(std::int32_t minor) { minor_ = minor; }

protected:
    ZdiTypeRegistry(const ZdiTypeRegistry& other);

private:
    std::string name_;
    std::int32_t major_ = 0;
    std::int32_t minor_ = 0;
};

// Attribute types: the default ones, which every feature type has, and all others.
class ZSGEODATAMOD_EXPORT ZdiAttributeTypeRegistry : public ZdiTypeRegistry {
    ZS_MODEL_CLASS(ZdiAttributeTypeRegistry, 0x357A6BF6035B, "AttributeTypeRegistry")

public:
    using AttributeTypes = ZsList<ZdiAttributeType, ZsOwned>;

    ZdiAttributeTypeRegistry();
    ZdiAttributeTypeRegistry(std::string name, std::int32_t major, std::int32_t minor);
    ZdiAttributeTypeRegistry(const ZdiAttributeTypeRegistry& other);
    ~ZdiAttributeTypeRegistry() override;
    ZdiAttributeTypeRegistry& operator=(const ZdiAttributeTypeRegistry& other);

    using ZdiTypeRegistry::equal;
    // The base's comparison, then both lists by the matching rule.
    bool equal(const ZdiAttributeTypeRegistry& other) const;

    int addDefaultAttributeType(ZdiAttributeType* type);
    int setDefaultAttributeType(std::uint32_t index, ZdiAttributeType* type);
    ZdiAttributeType* getDefaultAttributeType(std::uint32_t index) const;
    int numDefaultAttributeTypes() const;
    void removeDefaultAttributeType(std::uint32_t index);
    void clearDefaultAttributeTypes();
    void default_attribute_type_push(ZdiAttributeType* type);
    AttributeTypes::iterator default_attribute_type_erase(AttributeTypes::iterator position);
    AttributeTypes::Items& default_attribute_types();
    const AttributeTypes::Items& default_attribute_types() const;
    void default_attribute_types_clear();

    int addAttributeType(ZdiAttributeType* type);
    int setAttributeType(std::uint32_t index, ZdiAttributeType* type);
    ZdiAttributeType* getAttributeType(std::uint32_t index) const;
    int numAttributeTypes() const;
    void removeAttributeType(std::uint32_t index);
    void clearAttributeTypes();
    void attribute_type_push(ZdiAttributeType* type);
    AttributeTypes::iterator attribute_type_erase(AttributeTypes::iterator position);
    AttributeTypes::Items& attribute_types();
    const AttributeTypes::Items& attribute_types() const;
    void attribute_types_clear();

private:
    AttributeTypes defaultAttributeTypes_;
    AttributeTypes attributeTypes_;
};

// Geometry types.
class ZSGEODATAMOD_EXPORT ZdiSpatialPropertyTypeRegistry : public ZdiTypeRegistry {
    ZS_MODEL_CLASS(ZdiSpatialPropertyTypeRegistry, 0x357A6BE70167, "SpatialPropertyTypeRegistry")

public:
    using SpatialPropertyTypes = ZsList<ZdiSpatialPropertyType, ZsOwned>;

    ZdiSpatialPropertyTypeRegistry();
    ZdiSpatialPropertyTypeRegistry(std::string name, std::int32_t major, std::int32_t minor);
    ZdiSpatialPropertyTypeRegistry(const ZdiSpatialPropertyTypeRegistry& other);
    ~ZdiSpatialPropertyTypeRegistry() override;
    ZdiSpatialPropertyTypeRegistry& operator=(const ZdiSpatialPropertyTypeRegistry& other);

    using ZdiTypeRegistry::equal;
    bool equal(const ZdiSpatialPropertyTypeRegistry& other) const;

    int addSpatialPropertyType(ZdiSpatialPropertyType* type);
    int setSpatialPropertyType(std::uint32_t index, ZdiSpatialPropertyType* type);
    ZdiSpatialPropertyType* getSpatialPropertyType(std::uint32_t index) const;
    int numSpatialPropertyTypes() const;
    void removeSpatialPropertyType(std::uint32_t index);
    void clearSpatialPropertyTypes();
    void spatial_property_type_push(ZdiSpatialPropertyType* type);
    SpatialPropertyTypes::iterator
    spatial_property_type_erase(SpatialPropertyTypes::iterator position);
    SpatialPropertyTypes::Items& spatial_property_types();
    const SpatialPropertyTypes::Items& spatial_property_types() const;
    void spatial_property_types_clear();

private:
    SpatialPropertyTypes spatialPropertyTypes_;
};

// Feature types and the root of their group tree, both owned.
class ZSGEODATAMOD_EXPORT ZdiFeatureTypeRegistry : public ZdiTypeRegistry {
    ZS_MODEL_CLASS(ZdiFeatureTypeRegistry, 0x357BA2BE011F, "FeatureTypeRegistry")

public:
    using FeatureTypes = ZsList<ZdiFeatureType, ZsOwned>;

    ZdiFeatureTypeRegistry();
    // Takes the root group over.
    ZdiFeatureTypeRegistry(std::string name, std::int32_t major, std::int32_t minor,
                           ZdiFeatureTypeGroup* featureTypeGroup);
    ZdiFeatureTypeRegistry(const ZdiFeatureTypeRegistry& other);
    ~ZdiFeatureTypeRegistry() override;
    ZdiFeatureTypeRegistry& operator=(const ZdiFeatureTypeRegistry& other);

    using ZdiTypeRegistry::equal;
    // The base's comparison, the feature types by the matching rule, then the root
    // groups by their ZdiFeatureTypeGroup level; two missing groups are equal.
    bool equal(const ZdiFeatureTypeRegistry& other) const;

    int addFeatureType(ZdiFeatureType* type);
    int setFeatureType(std::uint32_t index, ZdiFeatureType* type);
    ZdiFeatureType* getFeatureType(std::uint32_t index) const;
    int numFeatureTypes() const;
    void removeFeatureType(std::uint32_t index);
    void clearFeatureTypes();
    void feature_type_push(ZdiFeatureType* type);
    FeatureTypes::iterator feature_type_erase(FeatureTypes::iterator position);
    FeatureTypes::Items& feature_types();
    const FeatureTypes::Items& feature_types() const;
    void feature_types_clear();

    ZdiFeatureTypeGroup* getFeatureTypeGroup() const { return featureTypeGroup_.get(); }

    // Owned: the group held before is deleted, unless it is the same one.
    void setFeatureTypeGroup(ZdiFeatureTypeGroup* group);

private:
    FeatureTypes featureTypes_;
    ZsRef<ZdiFeatureTypeGroup, ZsOwned> featureTypeGroup_;
};

// The catalogue: standard and version, and the three registries, owned.
class ZSGEODATAMOD_EXPORT ZdiComposedTypeRegistry : public ZdiTypeRegistry {
    ZS_MODEL_CLASS(ZdiComposedTypeRegistry, 0x35ACA7BC0319, "ComposedTypeRegistry")

public:
    ZdiComposedTypeRegistry();
    // Takes the three registries over.
    ZdiComposedTypeRegistry(std::string name, std::int32_t major, std::int32_t minor,
                            std::string standard, std::string version,
                            ZdiSpatialPropertyTypeRegistry* spatialPropertyTypeRegistry,
                            ZdiAttributeTypeRegistry* attributeTypeRegistry,
                            ZdiFeatureTypeRegistry* featureTypeRegistry);
    ZdiComposedTypeRegistry(const ZdiComposedTypeRegistry& other);
    ~ZdiComposedTypeRegistry() override;
    ZdiComposedTypeRegistry& operator=(const ZdiComposedTypeRegistry& other);

    using ZdiTypeRegistry::equal;
    // The base's comparison, standard, version, then the spatial-property, attribute
    // and feature registries by their own equal; two missing registries are equal.
    bool equal(const ZdiComposedTypeRegistry& other) const;

    std::string getStandard() const { return standard_; }

    void setStandard(std::string standard) { standard_ = std::move(standard); }

    std::string getVersion() const { return version_; }

    void setVersion(std::string version) { version_ = std::move(version); }

    ZdiSpatialPropertyTypeRegistry* getSpatialPropertyTypeRegistry() const
    {
        return spatialPropertyTypeRegistry_.get();
    }

    ZdiAttributeTypeRegistry* getAttributeTypeRegistry() const
    {
        return attributeTypeRegistry_.get();
    }

    ZdiFeatureTypeRegistry* getFeatureTypeRegistry() const { return featureTypeRegistry_.get(); }

    // Owned: the registry held before is deleted, unless it is the same one.
    void setSpatialPropertyTypeRegistry(ZdiSpatialPropertyTypeRegistry* registry);
    void setAttributeTypeRegistry(ZdiAttributeTypeRegistry* registry);
    void setFeatureTypeRegistry(ZdiFeatureTypeRegistry* registry);

private:
    std::string standard_;
    std::string version_;
    ZsRef<ZdiSpatialPropertyTypeRegistry, ZsOwned> spatialPropertyTypeRegistry_;
    ZsRef<ZdiAttributeTypeRegistry, ZsOwned> attributeTypeRegistry_;
    ZsRef<ZdiFeatureTypeRegistry, ZsOwned> featureTypeRegistry_;
};
