#pragma once
// Feature-type groups: a tree that organises the feature types of a feature-type
// registry. Inner nodes own their sub-groups; leaves link one feature type.
#include <cstdint>
#include <string>

#include "ZdiPersistentObject.h"

class ZSGEODATAMOD_EXPORT ZdiFeatureTypeGroup : public ZdiPersistentObject {
public:
    ZdiFeatureTypeGroup();
    ZdiFeatureTypeGroup(std::string name, std::string description);
    ~ZdiFeatureTypeGroup() override;
    ZdiFeatureTypeGroup& operator=(const ZdiFeatureTypeGroup& other);

    using ZdiPersistentObject::equal;
    // Identity, name and description.
    virtual bool equal(const ZdiFeatureTypeGroup& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiFeatureTypeGroup(this); }

    std::string getName() const { return name_; }

    void setName(std::string name) { name_ = std::move(name); }

    std::string getDescription() const { return description_; }

    void setDescription(std::string description) { description_ = std::move(description); }

protected:
    ZdiFeatureTypeGroup(const ZdiFeatureTypeGroup& other);

private:
    std::string name_;
    std::string description_;
};

class ZSGEODATAMOD_EXPORT ZdiComposedFeatureTypeGroup : public ZdiFeatureTypeGroup {
    ZS_MODEL_CLASS(ZdiComposedFeatureTypeGroup, 0x38160A220118, "ComposedFeatureTypeGroup")

public:
    using FeatureTypeGroups = ZsList<ZdiFeatureTypeGroup, ZsOwned>;

    ZdiComposedFeatureTypeGroup();
    ZdiComposedFeatureTypeGroup(std::string name, std::string description);
    ZdiComposedFeatureTypeGroup(const ZdiComposedFeatureTypeGroup& other);
    ~ZdiComposedFeatureTypeGroup() override;
    // The base's part, then clones of the source's sub-groups.
    ZdiComposedFeatureTypeGroup& operator=(const ZdiComposedFeatureTypeGroup& other);

    using ZdiFeatureTypeGroup::equal;
    // The base's comparison, then the sub-groups by the matching rule, each compared by
    // its ZdiFeatureTypeGroup level (identity, name, description).
    bool equal(const ZdiComposedFeatureTypeGroup& other) const;

    int addFeatureTypeGroup(ZdiFeatureTypeGroup* group);
    int setFeatureTypeGroup(std::uint32_t index, ZdiFeatureTypeGroup* group);
    ZdiFeatureTypeGroup* getFeatureTypeGroup(std::uint32_t index) const;
    int numFeatureTypeGroups() const;
    void removeFeatureTypeGroup(std::uint32_t index);
    void clearFeatureTypeGroups();
    void feature_type_group_push(ZdiFeatureTypeGroup* group);
    FeatureTypeGroups::iterator feature_type_group_erase(FeatureTypeGroups::iterator position);
    FeatureTypeGroups::Items& feature_type_groups();
    const FeatureTypeGroups::Items& feature_type_groups() const;
    void feature_type_groups_clear();

private:
    FeatureTypeGroups featureTypeGroups_;
};

class ZSGEODATAMOD_EXPORT ZdiSingleFeatureTypeGroup : public ZdiFeatureTypeGroup {
    ZS_MODEL_CLASS(ZdiSingleFeatureTypeGroup, 0x381609FD0280, "SingleFeatureTypeGroup")

public:
    ZdiSingleFeatureTypeGroup();
    ZdiSingleFeatureTypeGroup(std::string name, std::string description,
                              ZdiFeatureType* featureType);
    ZdiSingleFeatureTypeGroup(const ZdiSingleFeatureTypeGroup& other);
    ~ZdiSingleFeatureTypeGroup() override;
    ZdiSingleFeatureTypeGroup& operator=(const ZdiSingleFeatureTypeGroup& other);

    using ZdiFeatureTypeGroup::equal;
    // The base's comparison, then the feature types by ZdiFeatureType's own equal; two
    // missing feature types are equal, one missing one is not.
    bool equal(const ZdiSingleFeatureTypeGroup& other) const;

    // A link to a feature type of the registry.
    ZdiFeatureType* getFeatureType() const { return featureType_.get(); }

    void setFeatureType(ZdiFeatureType* featureType) { featureType_.set(featureType); }

private:
    ZsRef<ZdiFeatureType, ZsShared> featureType_;
};
