#pragma once
// Point geometry: ZdiSinglePoint (one owned position) and ZdiMultiPoint (member single
// points, each held by one reference).
#include <cstdint>

#include "ZdiGeoObject.h"

class ZSGEODATAMOD_EXPORT ZdiPoint : public ZdiSpatialPropertyObject {
public:
    ZdiPoint();
    ZdiPoint(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ~ZdiPoint() override;
    ZdiPoint& operator=(const ZdiPoint& other);

    using ZdiSpatialPropertyObject::equal;
    virtual bool equal(const ZdiPoint& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiPoint(this); }

protected:
    ZdiPoint(const ZdiPoint& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiSinglePoint : public ZdiPoint {
    ZS_MODEL_CLASS(ZdiSinglePoint, 0x3577027B024B, "SinglePoint")

public:
    ZdiSinglePoint();
    // Takes the position over.
    ZdiSinglePoint(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                   ZdiPosition* position);
    ZdiSinglePoint(const ZdiSinglePoint& other);
    ~ZdiSinglePoint() override;
    // The base's part, then a clone of the source's position (or none).
    ZdiSinglePoint& operator=(const ZdiSinglePoint& other);

    using ZdiPoint::equal;
    // The base's comparison, then the positions by their full value.
    bool equal(const ZdiSinglePoint& other) const;

    // Grows the box by the position (nothing without one).
    void computeBbox(ZdiRectangle* box) override;

    ZdiPosition* getPosition() const;
    // Owned: the position held before is deleted unless it is the one given.
    void setPosition(ZdiPosition* position);

private:
    ZsRef<ZdiPosition, ZsOwned> position_;
};

class ZSGEODATAMOD_EXPORT ZdiMultiPoint : public ZdiPoint {
    ZS_MODEL_CLASS(ZdiMultiPoint, 0x37FB2F8E01A4, "MultiPoint")

public:
    // Each member point is held by one reference and released when dropped, so a point
    // that someone else still holds survives.
    using Points = ZsList<ZdiSinglePoint, ZsCounted>;

    ZdiMultiPoint();
    ZdiMultiPoint(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs);
    ZdiMultiPoint(const ZdiMultiPoint& other);
    ~ZdiMultiPoint() override;
    // The base's part, then clones of the source's points.
    ZdiMultiPoint& operator=(const ZdiMultiPoint& other);

    using ZdiPoint::equal;
    // The base's comparison, then the points by the matching rule with ZdiSinglePoint's
    // equal.
    bool equal(const ZdiMultiPoint& other) const;

    // Grows the box by each point.
    void computeBbox(ZdiRectangle* box) override;

    int addPoint(ZdiSinglePoint* point);
    // Null, or the point already stored at the index: -1 and no change. zsAppend: add.
    // Past the end: std::out_of_range. Else the point takes the place, 0.
    int setPoint(std::uint32_t index, ZdiSinglePoint* point);
    ZdiSinglePoint* getPoint(std::uint32_t index) const;
    int numPoints() const;
    void removePoint(std::uint32_t index);
    void clearPoints();
    void point_push(ZdiSinglePoint* point);
    Points::iterator point_erase(Points::iterator position);
    Points::Items& points();
    const Points::Items& points() const;
    void points_clear();

private:
    Points points_;
};
