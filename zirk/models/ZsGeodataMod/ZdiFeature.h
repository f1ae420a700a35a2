#pragma once
// ZdiFeature: the feature of a geodata set. It owns its attribute values, holds its
// geometry (spatials) by reference count, and refers to the features it aggregates and
// to those it is composed of. Aggregated and composed features belong to the geodata set
// (or whoever else holds them); a feature never deletes them, and a copy refers to the
// same ones. A copied geodata set points the relations of its copies at each other.
#include <cstdint>

#include "ZdiGeoObject.h"

class ZSGEODATAMOD_EXPORT ZdiFeature : public ZdiSpatialObject {
    ZS_MODEL_CLASS(ZdiFeature, 0x3577CFC502A7, "Feature")

public:
    using Spatials = ZsList<ZdiSpatialPropertyObject, ZsCounted>;
    using Features = ZsList<ZdiFeature, ZsShared>;

    ZdiFeature();
    // The feature type belongs to its registry; stored unchanged (null allowed).
    explicit ZdiFeature(ZdiSpatialObjectType* type);
    ZdiFeature(const ZdiFeature& other);
    // Releases the spatials and deletes the attributes; related features survive.
    ~ZdiFeature() override;
    // The base's part (cloned attributes, same type and meta objects), the source's
    // spatials with one new reference each, and its compositions and aggregations (the
    // same features).
    ZdiFeature& operator=(const ZdiFeature& other);

    using ZdiSpatialObject::equal;
    // ZdiSpatialObject's comparison, the spatials by their full value, then the
    // compositions and the aggregations by ZdiFeature's equal, each list by the
    // matching rule. Relations that lead back to a pair being compared count as equal,
    // so rings of relations end.
    bool equal(const ZdiFeature& other) const;

    // Grows the box by each spatial in order; relations do not contribute.
    void computeBbox(ZdiRectangle* box) override;

    int addSpatial(ZdiSpatialPropertyObject* spatial);
    int setSpatial(std::uint32_t index, ZdiSpatialPropertyObject* spatial);
    ZdiSpatialPropertyObject* getSpatial(std::uint32_t index) const;
    int numSpatials() const;
    void removeSpatial(std::uint32_t index);
    void clearSpatials();
    void spatial_push(ZdiSpatialPropertyObject* spatial);
    Spatials::iterator spatial_erase(Spatials::iterator position);
    Spatials::Items& spatials();
    const Spatials::Items& spatials() const;
    void spatials_clear();

    int addAggregation(ZdiFeature* feature);
    int setAggregation(std::uint32_t index, ZdiFeature* feature);
    ZdiFeature* getAggregation(std::uint32_t index) const;
    int numAggregations() const;
    // Past the end: std::out_of_range. The feature is not deleted.
    void removeAggregation(std::uint32_t index);
    void clearAggregations();
    void aggregation_push(ZdiFeature* feature);
    Features::iterator aggregation_erase(Features::iterator position);
    // Removes the range without deleting.
    Features::iterator aggregations_erase(Features::iterator first, Features::iterator last);
    Features::Items& aggregations();
    const Features::Items& aggregations() const;
    void aggregations_clear();

    int addComposition(ZdiFeature* feature);
    int setComposition(std::uint32_t index, ZdiFeature* feature);
    ZdiFeature* getComposition(std::uint32_t index) const;
    int numCompositions() const;
    // Past the end: std::out_of_range. The feature is not deleted.
    void removeComposition(std::uint32_t index);
    void clearCompositions();
    void composition_push(ZdiFeature* feature);
    Features::iterator composition_erase(Features::iterator position);
    // Removes the range without deleting.
    Features::iterator compositions_erase(Features::iterator first, Features::iterator last);
    Features::Items& compositions();
    const Features::Items& compositions() const;
    void compositions_clear();

private:
    Spatials spatials_;
    Features aggregations_;
    Features compositions_;
};
