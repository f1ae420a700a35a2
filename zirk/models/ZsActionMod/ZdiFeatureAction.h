#pragma once
// Actions on features: ZdiFeatureAction and its kinds. A replace lists the features to
// replace (the archive-heading replace is one of them), a type replace the types (both
// referred to, never owned); a modify owns its selection set and refers to the modify
// action it applies; a reindex holds one reference on its extremal geometry; an unlock
// carries the key of the lock to release; a lock carries nothing of its own and is
// visited as a feature action. ZdiModifyAction, the change a modify applies, carries
// nothing and is not an action of a sequence.
#include <cstdint>

#include "ZdiSetAction.h"

class ZdiSpatialPropertyObject;

class ZSACTIONMOD_EXPORT ZdiFeatureAction : public ZdiAction {
    ZS_MODEL_CLASS(ZdiFeatureAction, 0x36F10D9902DC, "FeatureAction")

public:
    ZdiFeatureAction();
    ZdiFeatureAction(bool historic, ZdiGeodataSet* geodataSet);
    ZdiFeatureAction(const ZdiFeatureAction& other);
    ~ZdiFeatureAction() override;
    ZdiFeatureAction& operator=(const ZdiFeatureAction& other);

    using ZdiAction::equal;
    // The action level alone.
    virtual bool equal(const ZdiFeatureAction& other) const;
};

class ZSACTIONMOD_EXPORT ZdiReplace : public ZdiFeatureAction {
    ZS_MODEL_CLASS(ZdiReplace, 0x36F10D9902DF, "Replace")

public:
    using Objects = ZdiPersistentObjects;

    ZdiReplace();
    ZdiReplace(bool historic, ZdiGeodataSet* geodataSet);
    ZdiReplace(const ZdiReplace& other);
    ~ZdiReplace() override;
    // The base's part, then the source's features (the same objects).
    ZdiReplace& operator=(const ZdiReplace& other);

    using ZdiFeatureAction::equal;
    // The base's comparison, then the features by the matching rule, each by its
    // ZdiPersistentObject-level equal (class and identity).
    virtual bool equal(const ZdiReplace& other) const;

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

class ZSACTIONMOD_EXPORT ZdiReplaceArchiveHeading : public ZdiReplace {
    ZS_MODEL_CLASS(ZdiReplaceArchiveHeading, 0x3A12580103C7, "ReplaceArchiveHeading")

public:
    ZdiReplaceArchiveHeading();
    ZdiReplaceArchiveHeading(bool historic, ZdiGeodataSet* geodataSet);
    ZdiReplaceArchiveHeading(const ZdiReplaceArchiveHeading& other);
    ~ZdiReplaceArchiveHeading() override;
    ZdiReplaceArchiveHeading& operator=(const ZdiReplaceArchiveHeading& other);

    using ZdiReplace::equal;
    bool equal(const ZdiReplaceArchiveHeading& other) const;
};

class ZSACTIONMOD_EXPORT ZdiReplaceType : public ZdiFeatureAction {
    ZS_MODEL_CLASS(ZdiReplaceType, 0x3B1FA349019F, "ReplaceType")

public:
    using Objects = ZdiPersistentObjects;

    ZdiReplaceType();
    ZdiReplaceType(bool historic, ZdiGeodataSet* geodataSet);
    ZdiReplaceType(const ZdiReplaceType& other);
    ~ZdiReplaceType() override;
    // The base's part, then the source's types (the same objects).
    ZdiReplaceType& operator=(const ZdiReplaceType& other);

    using ZdiFeatureAction::equal;
    // The base's comparison, then the types by the matching rule, each by its
    // ZdiPersistentObject-level equal (class and identity).
    bool equal(const ZdiReplaceType& other) const;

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

class ZSACTIONMOD_EXPORT ZdiModifyAction : public ZdiActionBase {
    ZS_MODEL_CLASS(ZdiModifyAction, 0x36F10D99030E, "ModifyAction")

public:
    ZdiModifyAction();
    ZdiModifyAction(const ZdiModifyAction& other);
    ~ZdiModifyAction() override;
    ZdiModifyAction& operator=(const ZdiModifyAction& other);

    using ZdiActionBase::equal;
    bool equal(const ZdiModifyAction& other) const;
};

class ZSACTIONMOD_EXPORT ZdiModify : public ZdiFeatureAction {
    ZS_MODEL_CLASS(ZdiModify, 0x36F10D9902D2, "Modify")

public:
    ZdiModify();
    // Takes the selection set over; refers to the modify action.
    ZdiModify(bool historic, ZdiGeodataSet* geodataSet, ZdiSelectionSet* selectionSet,
              ZdiModifyAction* modifyAction);
    ZdiModify(const ZdiModify& other);
    // Deletes the selection set; the modify action is left alone.
    ~ZdiModify() override;
    // The base's part, a clone of the source's selection set and the same modify action.
    ZdiModify& operator=(const ZdiModify& other);

    using ZdiFeatureAction::equal;
    // The base's comparison, the selection sets by their ZdiSelectionSet-level equal
    // (classes only), then the modify actions (classes only). A missing object equals
    // only a missing one.
    bool equal(const ZdiModify& other) const;

    ZdiSelectionSet* getSelectionSet() const { return selectionSet_.get(); }

    // Owned: the set held before is deleted, unless it is the same one.
    void setSelectionSet(ZdiSelectionSet* selectionSet);

    ZdiModifyAction* getModifyAction() const { return modifyAction_.get(); }

    // Stores the pointer; neither the old nor the new object is touched.
    void setModifyAction(ZdiModifyAction* modifyAction) { modifyAction_.set(modifyAction); }

private:
    ZsRef<ZdiModifyAction, ZsShared> modifyAction_;
    ZsRef<ZdiSelectionSet, ZsOwned> selectionSet_;
};

class ZSACTIONMOD_EXPORT ZdiReindex : public ZdiFeatureAction {
    ZS_MODEL_CLASS(ZdiReindex, 0x39E2EF5703B4, "Reindex")

public:
    ZdiReindex();
    // Takes a reference on the extremal (when given).
    ZdiReindex(bool historic, ZdiGeodataSet* geodataSet, double gridSize, int numberOfLevels,
               ZdiSpatialPropertyObject* extremal);
    ZdiReindex(const ZdiReindex& other);
    // Releases the extremal.
    ~ZdiReindex() override;
    // The base's part, grid size and levels, then a clone of the source's extremal.
    ZdiReindex& operator=(const ZdiReindex& other);

    using ZdiFeatureAction::equal;
    // The base's comparison, grid sizes (a NaN equals nothing), numbers of levels, then
    // the extremals by their ZdiSpatialPropertyObject-level equal.
    bool equal(const ZdiReindex& other) const;

    double getGridSize() const { return gridSize_; }

    void setGridSize(double gridSize) { gridSize_ = gridSize; }

    int getNumberOfLevels() const { return numberOfLevels_; }

    void setNumberOfLevels(int numberOfLevels) { numberOfLevels_ = numberOfLevels; }

    ZdiSpatialPropertyObject* getExtremal() const { return extremal_.get(); }

    // Counted: a reference is taken on the new object before the old one is released.
    void setExtremal(ZdiSpatialPropertyObject* extremal);

private:
    double gridSize_ = 0.0;
    int numberOfLevels_ = 0;
    ZsRef<ZdiSpatialPropertyObject, ZsCounted> extremal_;
};

class ZSACTIONMOD_EXPORT ZdiUnlock : public ZdiFeatureAction {
    ZS_MODEL_CLASS(ZdiUnlock, 0x39DF14C501D8, "Unlock")

public:
    ZdiUnlock();
    ZdiUnlock(bool historic, ZdiGeodataSet* geodataSet, std::int64_t unlockKey);
    ZdiUnlock(const ZdiUnlock& other);
    ~ZdiUnlock() override;
    ZdiUnlock& operator=(const ZdiUnlock& other);

    using ZdiFeatureAction::equal;
    bool equal(const ZdiUnlock& other) const;

    std::int64_t getUnlockKey() const { return unlockKey_; }

    void setUnlockKey(std::int64_t unlockKey) { unlockKey_ = unlockKey; }

private:
    std::int64_t unlockKey_ = 0;
};

class ZSACTIONMOD_EXPORT ZdiLock : public ZdiFeatureAction {
    ZS_MODEL_CLASS_NO_VISITOR(ZdiLock, 0x39DF14C501E8, "Lock")

public:
    ZdiLock();
    ZdiLock(bool historic, ZdiGeodataSet* geodataSet);
    ZdiLock(const ZdiLock& other);
    ~ZdiLock() override;
    ZdiLock& operator=(const ZdiLock& other);

    using ZdiFeatureAction::equal;
    bool equal(const ZdiLock& other) const;
};
