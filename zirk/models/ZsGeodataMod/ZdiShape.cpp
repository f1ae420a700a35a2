#include "ZdiShape.h"

#include "ZdiPosition.h"

// ZdiShape, ZdiCurveShape, ZdiSurfaceShape

ZdiShape::ZdiShape() = default;

ZdiShape::ZdiShape(const ZdiShape& other) = default;

ZdiShape::~ZdiShape() = default;

ZdiShape& ZdiShape::operator=(const ZdiShape& other)
{
    ZdiBase::operator=(other);
    return *this;
}

bool ZdiShape::equal(const ZdiShape& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiBase::equal(other);
}

ZdiCurveShape::ZdiCurveShape() = default;

ZdiCurveShape::ZdiCurveShape(const ZdiCurveShape& other) = default;

ZdiCurveShape::~ZdiCurveShape() = default;

ZdiCurveShape& ZdiCurveShape::operator=(const ZdiCurveShape& other)
{
    ZdiShape::operator=(other);
    return *this;
}

bool ZdiCurveShape::equal(const ZdiCurveShape& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiShape::equal(other);
}

ZdiSurfaceShape::ZdiSurfaceShape() = default;

ZdiSurfaceShape::ZdiSurfaceShape(const ZdiSurfaceShape& other) = default;

ZdiSurfaceShape::~ZdiSurfaceShape() = default;

ZdiSurfaceShape& ZdiSurfaceShape::operator=(const ZdiSurfaceShape& other)
{
    ZdiShape::operator=(other);
    return *this;
}

bool ZdiSurfaceShape::equal(const ZdiSurfaceShape& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiShape::equal(other);
}

// ZdiRectangle

ZdiRectangle::ZdiRectangle() = default;

ZdiRectangle::ZdiRectangle(ZdiPosition2D* lowerLeft, ZdiPosition2D* lowerRight,
                           ZdiPosition2D* upperRight, ZdiPosition2D* upperLeft)
    : lowerLeft_(lowerLeft), lowerRight_(lowerRight), upperRight_(upperRight),
      upperLeft_(upperLeft)
{
}

ZdiRectangle::ZdiRectangle(const ZdiRectangle& other) : ZdiRectangle()
{
    *this = other;
}

ZdiRectangle::~ZdiRectangle()
{
    lowerLeft_.set(nullptr);
    lowerRight_.set(nullptr);
    upperRight_.set(nullptr);
    upperLeft_.set(nullptr);
}

ZdiRectangle& ZdiRectangle::operator=(const ZdiRectangle& other)
{
    if (this == &other)
        return *this;
    ZdiSurfaceShape::operator=(other);
    lowerLeft_.assign(other.lowerLeft_);
    lowerRight_.assign(other.lowerRight_);
    upperRight_.assign(other.upperRight_);
    upperLeft_.assign(other.upperLeft_);
    return *this;
}

bool ZdiRectangle::equal(const ZdiRectangle& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSurfaceShape::equal(other))
        return false;
    const auto same = [](const ZdiPosition2D& a, const ZdiPosition2D& b) {
        return a.equalConcrete(b);
    };
    return zsEqualPtr(getLowerLeft(), other.getLowerLeft(), same) &&
           zsEqualPtr(getLowerRight(), other.getLowerRight(), same) &&
           zsEqualPtr(getUpperRight(), other.getUpperRight(), same) &&
           zsEqualPtr(getUpperLeft(), other.getUpperLeft(), same);
}

void ZdiRectangle::computeBbox(ZdiRectangle* box)
{
    if (box != nullptr)
        *box = *this;
}

void ZdiRectangle::expand(const ZdiPosition* position)
{
    if (position == nullptr)
        return;
    const double x = position->getX();
    const double y = position->getY();
    ZdiPosition2D* ll = getLowerLeft();
    ZdiPosition2D* ur = getUpperRight();
    if (ll == nullptr || ur == nullptr) {
        setLowerLeft(new ZdiPosition2D(x, y));
        setUpperRight(new ZdiPosition2D(x, y));
        return;
    }
    if (x < ll->getX())
        ll->setX(x);
    else if (x > ur->getX())
        ur->setX(x);
    if (y < ll->getY())
        ll->setY(y);
    else if (y > ur->getY())
        ur->setY(y);
}

void ZdiRectangle::expand(const ZdiRectangle& other)
{
    const ZdiPosition2D* oll = other.getLowerLeft();
    const ZdiPosition2D* our = other.getUpperRight();
    if (oll == nullptr || our == nullptr || &other == this)
        return;
    if (getLowerLeft() == nullptr || getUpperRight() == nullptr) {
        setLowerLeft(oll->clone());
        setUpperRight(our->clone());
        return;
    }
    ZdiPosition2D* ll = getLowerLeft();
    ZdiPosition2D* ur = getUpperRight();
    if (oll->getX() < ll->getX())
        ll->setX(oll->getX());
    if (our->getX() > ur->getX())
        ur->setX(our->getX());
    if (oll->getY() < ll->getY())
        ll->setY(oll->getY());
    if (our->getY() > ur->getY())
        ur->setY(our->getY());
}

bool ZdiRectangle::isNull() const
{
    const ZdiPosition2D* ll = getLowerLeft();
    const ZdiPosition2D* ur = getUpperRight();
    if (ll == nullptr || ur == nullptr)
        return true;
    return !(ll->getX() < ur->getX()) || !(ll->getY() < ur->getY());
}

ZdiPosition2D* ZdiRectangle::getLowerLeft() const
{
    return lowerLeft_.get();
}

ZdiPosition2D* ZdiRectangle::getLowerRight() const
{
    return lowerRight_.get();
}

ZdiPosition2D* ZdiRectangle::getUpperRight() const
{
    return upperRight_.get();
}

ZdiPosition2D* ZdiRectangle::getUpperLeft() const
{
    return upperLeft_.get();
}

void ZdiRectangle::setLowerLeft(ZdiPosition2D* corner)
{
    lowerLeft_.set(corner);
}

void ZdiRectangle::setLowerRight(ZdiPosition2D* corner)
{
    lowerRight_.set(corner);
}

void ZdiRectangle::setUpperRight(ZdiPosition2D* corner)
{
    upperRight_.set(corner);
}

void ZdiRectangle::setUpperLeft(ZdiPosition2D* corner)
{
    upperLeft_.set(corner);
}
