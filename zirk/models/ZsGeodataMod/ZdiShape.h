#pragma once
// Shapes: the coordinate values of geometry. A shape is a plain value (no identity, no
// reference count) that belongs to exactly one holder, which deletes it. This file has
// the abstract levels and ZdiRectangle, the bounding box that every computeBbox grows.
// Positions are in ZdiPosition.h, the concrete curve and surface shapes in
// ZdiCurveShapes.h, ZdiArc.h and ZdiSurfaceShapes.h.
#include "ZdiBase.h"

class ZSGEODATAMOD_EXPORT ZdiShape : public ZdiBase {
public:
    ZdiShape();
    ~ZdiShape() override;
    ZdiShape& operator=(const ZdiShape& other);

    using ZdiBase::equal;
    // Same class: the abstract levels have nothing more to compare.
    virtual bool equal(const ZdiShape& other) const;
    // Grows the box by the shape's extent; never resets it (ZdiRectangle's replaces it).
    virtual void computeBbox(ZdiRectangle* box) = 0;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiShape(this); }

protected:
    ZdiShape(const ZdiShape& other);
};

class ZSGEODATAMOD_EXPORT ZdiCurveShape : public ZdiShape {
public:
    ZdiCurveShape();
    ~ZdiCurveShape() override;
    ZdiCurveShape& operator=(const ZdiCurveShape& other);

    using ZdiShape::equal;
    virtual bool equal(const ZdiCurveShape& other) const;
    // The stored first and last positions (not copies), or null.
    virtual ZdiPosition* getStartPosition() const = 0;
    virtual ZdiPosition* getEndPosition() const = 0;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiCurveShape(this); }

protected:
    ZdiCurveShape(const ZdiCurveShape& other);
};

class ZSGEODATAMOD_EXPORT ZdiSurfaceShape : public ZdiShape {
public:
    ZdiSurfaceShape();
    ~ZdiSurfaceShape() override;
    ZdiSurfaceShape& operator=(const ZdiSurfaceShape& other);

    using ZdiShape::equal;
    virtual bool equal(const ZdiSurfaceShape& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSurfaceShape(this); }

protected:
    ZdiSurfaceShape(const ZdiSurfaceShape& other);
};

// An axis-parallel box. Only lowerLeft and upperRight take part in growing and in
// isNull; the other two corners are set only by the four-corner constructor, their
// setters and assignment. All four are owned and may be missing.
class ZSGEODATAMOD_EXPORT ZdiRectangle : public ZdiSurfaceShape {
    ZS_MODEL_CLASS(ZdiRectangle, 0x3577CDAF010E, "Rectangle")

public:
    ZdiRectangle();
    // Takes the four corners over.
    ZdiRectangle(ZdiPosition2D* lowerLeft, ZdiPosition2D* lowerRight, ZdiPosition2D* upperRight,
                 ZdiPosition2D* upperLeft);
    ZdiRectangle(const ZdiRectangle& other);
    ~ZdiRectangle() override;
    // Each corner becomes a clone of the source's, or missing.
    ZdiRectangle& operator=(const ZdiRectangle& other);

    using ZdiSurfaceShape::equal;
    // The corners pairwise, each by its full value (class, coordinates, attributes).
    bool equal(const ZdiRectangle& other) const;

    // Replaces the box's corners by clones of this rectangle's.
    void computeBbox(ZdiRectangle* box) override;

    // Grows the box by a position (null: no change). While lowerLeft or upperRight is
    // missing, both become new corners at the position.
    void expand(const ZdiPosition* position);
    // Grows the box by another one. An other box that lacks lowerLeft or upperRight adds
    // nothing; while this one lacks them, it takes clones of the other's.
    void expand(const ZdiRectangle& other);
    // A corner missing, or no extent in x or in y: a box grown from one position, or from
    // positions on one horizontal or vertical line, is null.
    bool isNull() const;

    ZdiPosition2D* getLowerLeft() const;
    ZdiPosition2D* getLowerRight() const;
    ZdiPosition2D* getUpperRight() const;
    ZdiPosition2D* getUpperLeft() const;
    // Owned: the corner held before is deleted unless it is the one given.
    void setLowerLeft(ZdiPosition2D* corner);
    void setLowerRight(ZdiPosition2D* corner);
    void setUpperRight(ZdiPosition2D* corner);
    void setUpperLeft(ZdiPosition2D* corner);

private:
    ZsRef<ZdiPosition2D, ZsOwned> lowerLeft_;
    ZsRef<ZdiPosition2D, ZsOwned> lowerRight_;
    ZsRef<ZdiPosition2D, ZsOwned> upperRight_;
    ZsRef<ZdiPosition2D, ZsOwned> upperLeft_;
};
