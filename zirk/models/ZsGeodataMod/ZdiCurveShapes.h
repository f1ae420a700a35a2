#pragma once
// Curve shapes: the polyline (a line through a list of positions) and the spline (a
// placeholder without data). The arc is in ZdiArc.h.
#include <cstdint>

#include "ZdiShape.h"

class ZSGEODATAMOD_EXPORT ZdiPolyline : public ZdiCurveShape {
    ZS_MODEL_CLASS(ZdiPolyline, 0x3577CD7303CF, "Polyline")

public:
    using Positions = ZsList<ZdiPosition, ZsOwned>;

    ZdiPolyline();
    ZdiPolyline(const ZdiPolyline& other);
    ~ZdiPolyline() override;
    // Clones of the source's positions.
    ZdiPolyline& operator=(const ZdiPolyline& other);

    using ZdiCurveShape::equal;
    // The same number of positions, equal one by one in order by their full value
    // (class, coordinates, attributes and KP): a reversed polyline is not equal.
    bool equal(const ZdiPolyline& other) const;

    ZdiPosition* getStartPosition() const override;
    ZdiPosition* getEndPosition() const override;
    // Grows the box by each position in order.
    void computeBbox(ZdiRectangle* box) override;

    int appendPosition(ZdiPosition* position);
    // -1 appends through appendPosition; another index inserts before the entry there
    // (numPositions appends). An index below -1 or past numPositions throws
    // std::out_of_range; a null position is never stored.
    void insertPosition(int index, ZdiPosition* position);
    int setPosition(std::uint32_t index, ZdiPosition* position);
    ZdiPosition* getPosition(std::uint32_t index) const;
    int numPositions() const;
    void removePosition(std::uint32_t index);
    void clearPositions();
    void position_push(ZdiPosition* position);
    Positions::iterator position_erase(Positions::iterator position);
    Positions::Items& positions();
    const Positions::Items& positions() const;
    void positions_clear();

private:
    Positions positions_;
};

class ZSGEODATAMOD_EXPORT ZdiSpline : public ZdiCurveShape {
    ZS_MODEL_CLASS(ZdiSpline, 0x3577CD7C0101, "Spline")

public:
    ZdiSpline();
    ZdiSpline(const ZdiSpline& other);
    ~ZdiSpline() override;
    ZdiSpline& operator=(const ZdiSpline& other);

    using ZdiCurveShape::equal;
    bool equal(const ZdiSpline& other) const;

    // A spline has no positions: both are null and the box stays as it was.
    ZdiPosition* getStartPosition() const override;
    ZdiPosition* getEndPosition() const override;
    void computeBbox(ZdiRectangle* box) override;
};
