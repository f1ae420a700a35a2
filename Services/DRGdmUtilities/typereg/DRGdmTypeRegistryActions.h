#pragma once
// The actions that the walk over a type registry (DRGdmTyperegistry::iterateTypeRegistry)
// calls on each object it meets: one renumbers persistent identifiers with negative
// numbers, three collect names. Actions never own what they visit.
#include <cstdint>
#include <set>
#include <string>

class ZdiPersistentObject;

class DRGdmTypeRegistryIDAction {
public:
    DRGdmTypeRegistryIDAction() = default;
    virtual ~DRGdmTypeRegistryIDAction();
    // Each code type of a code-list attribute type.
    virtual void visitCodeType(ZdiPersistentObject* object);
    // Each feature-type group, single or composed.
    virtual void visitFeatureTypeGroup(ZdiPersistentObject* object);
    // A composed, feature-type or spatial-property-type registry.
    virtual void visitTypeRegistry(ZdiPersistentObject* object);
    // Every feature, attribute and spatial property type; for a feature type, false keeps
    // the walk out of its attribute types.
    virtual bool visitType(ZdiPersistentObject* object);
};

// Gives every object it meets the next negative identifier: -1, -2 ...
class DRGdmTypeRegistrySetIDNegative : public DRGdmTypeRegistryIDAction {
public:
    ~DRGdmTypeRegistrySetIDNegative() override;
    void visitCodeType(ZdiPersistentObject* object) override;
    void visitFeatureTypeGroup(ZdiPersistentObject* object) override;
    void visitTypeRegistry(ZdiPersistentObject* object) override;
    bool visitType(ZdiPersistentObject* object) override;

private:
    void renumber(ZdiPersistentObject* object);

    std::int64_t nextId = 0;
};

// The names of the attribute types met, inside the feature types named by the filter.
class DRGdmTypeRegistryGetNames : public DRGdmTypeRegistryIDAction {
public:
    ~DRGdmTypeRegistryGetNames() override;
    bool visitType(ZdiPersistentObject* object) override;
    std::set<std::string> getNames() const { return names; }
    void setFeatureTypeFilter(const std::set<std::string>& filter) { featureTypeFilter = filter; }

private:
    std::set<std::string> names;
    std::set<std::string> featureTypeFilter;
};

// The feature type names of the single groups (a group without feature type gives its
// own name).
class DRGdmTypeRegistryGetFeatureNames : public DRGdmTypeRegistryIDAction {
public:
    ~DRGdmTypeRegistryGetFeatureNames() override;
    void visitFeatureTypeGroup(ZdiPersistentObject* object) override;
    std::set<std::string> getNames() const { return names; }

private:
    std::set<std::string> names;
};

// The names of the feature types that role types point to.
class DRGdmTypeRegistryGetFeaturesInRoles : public DRGdmTypeRegistryIDAction {
public:
    ~DRGdmTypeRegistryGetFeaturesInRoles() override;
    bool visitType(ZdiPersistentObject* object) override;
    std::set<std::string> getNames() const { return names; }
    void setNames(const std::set<std::string>& seed) { names = seed; }

private:
    std::set<std::string> names;
};
