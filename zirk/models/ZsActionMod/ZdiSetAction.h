#pragma once
// Actions over a set of objects: ZdiSetAction and its kinds. Create lists the features
// to create, the type actions the types to create or erase (the features and types are
// referred to, never owned: they belong to the geodata set or the registry and must
// outlive the action); an erase owns the selection set that says what to erase; an
// erase notification names a notification by its identifier.
#include <cstdint>

#include "ZdiAction.h"

class ZdiPersistentObject;

// The shared list of features or types that an action refers to.
using ZdiPersistentObjects = ZsList<ZdiPersistentObject, ZsShared>;

class ZSACTIONMOD_EXPORT ZdiSetAction : public ZdiAction {
    ZS_MODEL_CLASS(ZdiSetAction, 0x36F10D990278, "SetAction")

public:
    ZdiSetAction();
    ZdiSetAction(bool historic, ZdiGeodataSet* geodataSet);
    ZdiSetAction(const ZdiSetAction& other);
    ~ZdiSetAction() override;
    ZdiSetAction& operator=(const ZdiSetAction& other);

    using ZdiAction::equal;
    // The action level alone.
    virtual bool equal(const ZdiSetAction& other) const;
};

class ZSACTIONMOD_EXPORT ZdiCreate : public ZdiSetAction {
    ZS_MODEL_CLASS(ZdiCreate, 0x36F10D99027B, "Create")

public:
    using Objects = ZdiPersistentObjects;

    ZdiCreate();
    ZdiCreate(bool historic, ZdiGeodataSet* geodataSet);
    ZdiCreate(const ZdiCreate& other);
    ~ZdiCreate() override;
    // The base's part, then the source's features (the same objects).
    ZdiCreate& operator=(const ZdiCreate& other);

    using ZdiSetAction::equal;
    // The base's comparison, then the features by the matching rule, each by its
    // ZdiPersistentObject-level equal (class and identity).
    bool equal(const ZdiCreate& other) const;

    int addFeature(ZdiPersistentObject* feature);
    int setFeature(std::uint32_t index, ZdiPersistentObject* feature);
    ZdiPersistentObject* getFeature(std::uint32_t index) const;
    int numFeatures() const;
    // Past the end: std::out_of_range. Nothing is deleted.
    void removeFeature(std::uint32_t index);
    void clearFeatures();
    void feature_push(ZdiPersistentObject* feature);
    Objects::iterator feature_erase(Objects::iterator position);
    Objects::Items& features();
    const Objects::Items& features() const;
    void features_clear();

private:
    Objects features_;
};

class ZSACTIONMOD_EXPORT ZdiCreateType : public ZdiSetAction {
    ZS_MODEL_CLASS(ZdiCreateType, 0x3B1FA33F00FA, "CreateType")

public:
    using Objects = ZdiPersistentObjects;

    ZdiCreateType();
    ZdiCreateType(bool historic, ZdiGeodataSet* geodataSet);
    ZdiCreateType(const ZdiCreateType& other);
    ~ZdiCreateType() override;
    // The base's part, then the source's types (the same objects).
    ZdiCreateType& operator=(const ZdiCreateType& other);

    using ZdiSetAction::equal;
    // The base's comparison, then the types by the matching rule, each by its
    // ZdiPersistentObject-level equal (class and identity).
    bool equal(const ZdiCreateType& other) const;

    int addType(ZdiPersistentObject* type);
    int setType(std::uint32_t index, ZdiPersistentObject* type);
    ZdiPersistentObject* getType(std::uint32_t index) const;
    int numTypes() const;
    // Past the end: std::out_of_range. Nothing is deleted.
    void removeType(std::uint32_t index);
    void clearTypes();
    void type_push(ZdiPersistentObject* type);
    Objects::iterator type_erase(Objects::iterator position);
    Objects::Items& types();
    const Objects::Items& types() const;
    void types_clear();

private:
    Objects types_;
};

class ZSACTIONMOD_EXPORT ZdiEraseType : public ZdiSetAction {
    ZS_MODEL_CLASS(ZdiEraseType, 0x3B1FA335024A, "EraseType")

public:
    using Objects = ZdiPersistentObjects;

    ZdiEraseType();
    ZdiEraseType(bool historic, ZdiGeodataSet* geodataSet);
    ZdiEraseType(const ZdiEraseType& other);
    ~ZdiEraseType() override;
    // The base's part, then the source's types (the same objects).
    ZdiEraseType& operator=(const ZdiEraseType& other);

    using ZdiSetAction::equal;
    // The base's comparison, then the types by the matching rule, each by its
    // ZdiPersistentObject-level equal (class and identity).
    bool equal(const ZdiEraseType& other) const;

    int addType(ZdiPersistentObject* type);
    int setType(std::uint32_t index, ZdiPersistentObject* type);
    ZdiPersistentObject* getType(std::uint32_t index) const;
    int numTypes() const;
    // Past the end: std::out_of_range. Nothing is deleted.
    void removeType(std::uint32_t index);
    void clearTypes();
    void type_push(ZdiPersistentObject* type);
    Objects::iterator type_erase(Objects::iterator position);
    Objects::Items& types();
    const Objects::Items& types() const;
    void types_clear();

private:
    Objects types_;
};

class ZSACTIONMOD_EXPORT ZdiErase : public ZdiSetAction {
    ZS_MODEL_CLASS(ZdiErase, 0x36F10D990297, "Erase")

public:
    ZdiErase();
    // Takes the selection set over.
    ZdiErase(bool historic, ZdiGeodataSet* geodataSet, ZdiSelectionSet* selectionSet);
    ZdiErase(const ZdiErase& other);
    // Deletes the selection set.
    ~ZdiErase() override;
    // The base's part, then a clone of the source's selection set.
    ZdiErase& operator=(const ZdiErase& other);

    using ZdiSetAction::equal;
    // The base's comparison, then the selection sets by their ZdiSelectionSet-level equal
    // (classes only; a missing set equals only a missing one).
    bool equal(const ZdiErase& other) const;

    ZdiSelectionSet* getSelectionSet() const { return selectionSet_.get(); }

    // Owned: the set held before is deleted, unless it is the same one.
    void setSelectionSet(ZdiSelectionSet* selectionSet);

private:
    ZsRef<ZdiSelectionSet, ZsOwned> selectionSet_;
};

class ZSACTIONMOD_EXPORT ZdiEraseNotification : public ZdiSetAction {
    ZS_MODEL_CLASS(ZdiEraseNotification, 0x3B0A7BC50267, "EraseNotification")

public:
    ZdiEraseNotification();
    ZdiEraseNotification(bool historic, ZdiGeodataSet* geodataSet, std::int64_t id);
    ZdiEraseNotification(const ZdiEraseNotification& other);
    ~ZdiEraseNotification() override;
    ZdiEraseNotification& operator=(const ZdiEraseNotification& other);

    using ZdiSetAction::equal;
    bool equal(const ZdiEraseNotification& other) const;

    std::int64_t getId() const { return id_; }

    void setId(std::int64_t id) { id_ = id; }

private:
    std::int64_t id_ = 0;
};

namespace zdi_detail {

// Inside the library: the features or types of two actions by the matching rule, each
// by its ZdiPersistentObject-level equal.
bool samePersistentObjects(const ZdiPersistentObjects& a, const ZdiPersistentObjects& b);
// Inside the library: two selection sets by their ZdiSelectionSet-level equal (classes
// only); a missing set equals only a missing one.
bool sameSelectionSetClass(const ZdiSelectionSet* a, const ZdiSelectionSet* b);

} // namespace zdi_detail
