#pragma once
// ZdiArc: a circular arc through its start, mid and end positions, and the conversions
// between that form and the form (signed radius, major flag, start, end).
//
// Orientation: seen from start to end, the left side of the chord is the side of
// (-dy, dx). The signed radius is positive when the mid position lies on the left and
// negative when it lies on the right; the arc is major (longer than a half circle) when
// the mid position and the centre lie on the same side of the chord.
#include "ZdiShape.h"

class ZSGEODATAMOD_EXPORT ZdiArc : public ZdiCurveShape {
    ZS_MODEL_CLASS(ZdiArc, 0x3577CD850045, "Arc")

public:
    ZdiArc();
    // Takes the three positions over.
    ZdiArc(ZdiPosition* start, ZdiPosition* mid, ZdiPosition* end);
    // Takes start and end over and makes a 2D mid position with calcMidPosition. When
    // that fails the mid position is (0, 0) for a missing or zero chord and the chord's
    // midpoint for a radius too short.
    ZdiArc(double radius, bool major, ZdiPosition* start, ZdiPosition* end);
    ZdiArc(const ZdiArc& other);
    ~ZdiArc() override;
    // Clones of the source's positions (or missing ones).
    ZdiArc& operator=(const ZdiArc& other);

    using ZdiCurveShape::equal;
    // Start, mid and end, each by its full value.
    bool equal(const ZdiArc& other) const;

    ZdiPosition* getStartPosition() const override;
    ZdiPosition* getEndPosition() const override;
    ZdiPosition* getMidPosition() const;
    // Owned: the position held before is deleted unless it is the one given.
    void setStartPosition(ZdiPosition* position);
    void setMidPosition(ZdiPosition* position);
    void setEndPosition(ZdiPosition* position);

    // The signed radius, or 0.0 when the positions give no circle. Computed anew on
    // every call.
    double getRadius() const;
    // The major flag, or false when the positions give no circle.
    bool isMajor() const;

    // Grows the box by the arc's extent, found by counting the quadrants of the circle
    // that the arc passes. An arc that gives no circle (a position missing, start equal
    // to end, collinear positions) grows it by the positions it has.
    void computeBbox(ZdiRectangle* box) override;

private:
    ZsRef<ZdiPosition, ZsOwned> start_;
    ZsRef<ZdiPosition, ZsOwned> mid_;
    ZsRef<ZdiPosition, ZsOwned> end_;
};

namespace zirk::v1 {

// The signed radius and major flag of the circle through start, mid and end. False
// (outputs untouched) when a position is missing or the three are collinear.
ZSGEODATAMOD_EXPORT bool calcRadiusMajor(const ZdiArc* arc, double& radius, bool& major);
// The point halfway along the arc from start to end with the given signed radius and
// flag. False with x and y untouched when start or end is missing or they coincide;
// false with the chord's midpoint when the radius is more than 0.002 too short for the
// chord (a radius at most that much too short is taken as a half circle).
ZSGEODATAMOD_EXPORT bool calcMidPosition(const ZdiArc* arc, double radius, bool major, double& x,
                                         double& y);
// calcRadiusMajor, then calcMidPosition with what it found; false when the first fails.
ZSGEODATAMOD_EXPORT bool calcMidPosition(const ZdiArc* arc, double& x, double& y);

} // namespace zirk::v1
