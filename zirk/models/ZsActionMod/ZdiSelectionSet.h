#pragma once
// Selection sets: what an erase or modify action works on. A feature set lists the
// features (referred to: they belong to the action's geodata set); a query set owns the
// query that selects the objects; a composite set combines other selection sets, which
// it refers to without owning them.
//
// At the ZdiSelectionSet level two sets are equal exactly when they are of the same
// class; each kind's own equal compares its content.
#include <cstdint>
#include <string>

#include "ZdiActionBase.h"

class ZdiPersistentObject;
class ZdiQuery;

class ZSACTIONMOD_EXPORT ZdiSelectionSet : public ZdiActionBase {
    ZS_MODEL_CLASS(ZdiSelectionSet, 0x36F10D9902AA, "SelectionSet")

public:
    ZdiSelectionSet();
    ZdiSelectionSet(const ZdiSelectionSet& other);
    ~ZdiSelectionSet() override;
    ZdiSelectionSet& operator=(const ZdiSelectionSet& other);

    using ZdiActionBase::equal;
    // Class codes only.
    virtual bool equal(const ZdiSelectionSet& other) const;
    // The type name: type_str here; the kinds give the run-time type name of a pointer to
    // their own const class (as the platform's type information writes it).
    virtual std::string getType() const;
};

class ZSACTIONMOD_EXPORT ZdiFeatureSet : public ZdiSelectionSet {
    ZS_MODEL_CLASS(ZdiFeatureSet, 0x36F10D9902BF, "FeatureSet")

public:
    using Objects = ZsList<ZdiPersistentObject, ZsShared>;

    ZdiFeatureSet();
    ZdiFeatureSet(const ZdiFeatureSet& other);
    ~ZdiFeatureSet() override;
    // The source's features (the same objects).
    ZdiFeatureSet& operator=(const ZdiFeatureSet& other);

    using ZdiSelectionSet::equal;
    // The features by the matching rule, each by its ZdiPersistentObject-level equal
    // (class and identity).
    bool equal(const ZdiFeatureSet& other) const;
    std::string getType() const override;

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

class ZSACTIONMOD_EXPORT ZdiQuerySet : public ZdiSelectionSet {
    ZS_MODEL_CLASS(ZdiQuerySet, 0x36F10D9902AC, "QuerySet")

public:
    ZdiQuerySet();
    // Takes the query over.
    explicit ZdiQuerySet(ZdiQuery* query);
    ZdiQuerySet(const ZdiQuerySet& other);
    // Deletes the query.
    ~ZdiQuerySet() override;
    // A clone of the source's query.
    ZdiQuerySet& operator=(const ZdiQuerySet& other);

    using ZdiSelectionSet::equal;
    // The queries by ZdiQuery's equal (a missing query equals only a missing one).
    bool equal(const ZdiQuerySet& other) const;
    std::string getType() const override;

    ZdiQuery* getQuery() const { return query_.get(); }

    // Owned: the query held before is deleted, unless it is the same one.
    void setQuery(ZdiQuery* query);

private:
    ZsRef<ZdiQuery, ZsOwned> query_;
};

class ZSACTIONMOD_EXPORT ZdiCompositeSelectionSet : public ZdiSelectionSet {
    ZS_MODEL_CLASS(ZdiCompositeSelectionSet, 0x36F8A07E0013, "CompositeSelectionSet")

public:
    using SelectionSets = ZsList<ZdiSelectionSet, ZsShared>;

    ZdiCompositeSelectionSet();
    ZdiCompositeSelectionSet(const ZdiCompositeSelectionSet& other);
    ~ZdiCompositeSelectionSet() override;
    // The source's member sets (the same objects).
    ZdiCompositeSelectionSet& operator=(const ZdiCompositeSelectionSet& other);

    using ZdiSelectionSet::equal;
    // The member sets by the matching rule, each by its ZdiSelectionSet-level equal
    // (classes only).
    bool equal(const ZdiCompositeSelectionSet& other) const;
    std::string getType() const override;

    int addSelectionSet(ZdiSelectionSet* selectionSet);
    int setSelectionSet(std::uint32_t index, ZdiSelectionSet* selectionSet);
    ZdiSelectionSet* getSelectionSet(std::uint32_t index) const;
    int numSelectionSets() const;
    // Past the end: std::out_of_range. Nothing is deleted.
    void removeSelectionSet(std::uint32_t index);
    void clearSelectionSets();
    void selection_set_push(ZdiSelectionSet* selectionSet);
    SelectionSets::iterator selection_set_erase(SelectionSets::iterator position);
    SelectionSets::Items& selection_sets();
    const SelectionSets::Items& selection_sets() const;
    void selection_sets_clear();

private:
    SelectionSets selectionSets_;
};
