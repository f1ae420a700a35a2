#pragma once
// The copy of one composed type registry into another along the source's feature-type
// group tree, and the walk over registries that collects what the copy needs. Internal
// to the type-registry services. The utilities library's registry clone of the same name
// follows other rules, so the two are kept apart: there a default type is needed when
// its name is that of an attribute type below a selected feature type (here: when such
// a type links to it), feature types the target holds already are left out of the
// selection, "CopyRoleTypes" widens it by the targets of role types (here it is read and
// ignored), the target's own defaults stand in for source defaults of equal name and
// class, "SetPersistentIdNegative" renumbers the result, a target without groups gets all
// feature types of a source without groups, and copies get identities of their own
// (here they keep the source's id and UUID, which data refers to).
#include <cstdint>
#include <map>
#include <set>
#include <string>

class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiBase;
class ZdiCodeType;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiFeatureType;
class ZdiFeatureTypeGroup;
class ZdiType;
class ZdiTypeRegistry;

namespace zsTypeRegistryCopy {

// What the walk calls on the objects it meets; does nothing and lets the walk go on.
class DRGdmTypeRegistryIDAction {
public:
    virtual ~DRGdmTypeRegistryIDAction();
    virtual void onCodeType(ZdiCodeType* codeType);
    virtual void onFeatureTypeGroup(ZdiFeatureTypeGroup* group);
    virtual void onTypeRegistry(ZdiTypeRegistry* registry);
    // False keeps the walk out of a feature type's attribute types.
    virtual bool onType(ZdiType* type);
};

// The feature-type names of the single groups (a group without one: its own name).
class DRGdmTypeRegistryGetFeatureNames : public DRGdmTypeRegistryIDAction {
public:
    ~DRGdmTypeRegistryGetFeatureNames() override;
    void onFeatureTypeGroup(ZdiFeatureTypeGroup* group) override;

    std::set<std::string> names;
};

// The ids of the default attribute types used below the feature types named in names.
class DRGdmTypeRegistryGetIDs : public DRGdmTypeRegistryIDAction {
public:
    ~DRGdmTypeRegistryGetIDs() override;
    bool onType(ZdiType* type) override;

    std::set<std::int64_t> ids;
    std::set<std::string> names;
};

class DRGdmTyperegistry {
public:
    DRGdmTyperegistry();
    virtual ~DRGdmTyperegistry();
    DRGdmTyperegistry(const DRGdmTyperegistry&) = delete;
    DRGdmTyperegistry& operator=(const DRGdmTyperegistry&) = delete;

    // Options "CopyRoleTypes" and "CopyAllDefaultTypes": lines cut at ';', key and
    // value at the first '='; yes when the value begins with one of "YyJj1TtSs".
    // Null when a registry is missing; otherwise a new, empty conflict set.
    ZdiConflictSet* cloneComposedTypeRegistry(const std::string& options,
                                              ZdiComposedTypeRegistry* target,
                                              ZdiComposedTypeRegistry* source);

    void walkTypeRegistry(ZdiBase* registry, DRGdmTypeRegistryIDAction& action);
    void walkFeatureTypeGroup(ZdiFeatureTypeGroup* group, DRGdmTypeRegistryIDAction& action);
    void walkType(ZdiType* type, DRGdmTypeRegistryIDAction& action);

    bool copiesRoleTypes() const { return copyRoleTypes; }
    bool copiesAllDefaultTypes() const { return copyAllDefaultTypes; }

private:
    void parseOptions(const std::string& options);
    std::set<std::int64_t> neededDefaultTypeIds(ZdiComposedTypeRegistry* target,
                                                ZdiComposedTypeRegistry* source);
    void copyDefaultAttributeTypes(ZdiComposedTypeRegistry* target, ZdiComposedTypeRegistry* source,
                                   const std::set<std::int64_t>& needed);
    ZdiAttributeType* copyAttributeType(ZdiAttributeType* source, bool defaultMode,
                                        ZdiAttributeTypeRegistry* registry);
    void bindFeatureTypes(ZdiFeatureTypeGroup* group, ZdiComposedTypeRegistry* target);
    ZdiFeatureType* findOrCreateFeatureType(ZdiFeatureType* source, ZdiComposedTypeRegistry* target);

    // Attribute types copied in default mode, by the id of their source.
    std::map<std::int64_t, ZdiAttributeType*> defaultClones;
    // The types the walk is inside of, so that a struct that holds itself ends it.
    std::set<const ZdiType*> walking;
    bool copyRoleTypes = false;
    bool copyAllDefaultTypes = false;
};

} // namespace zsTypeRegistryCopy
