/*
 * Implements the circle and polygon shapes with their copying, comparison and bounding boxes. The
 * circle works out its box from centre and radius, while the polygon leaves the work on positions
 * to its boundary polyline. That boundary may be missing: the methods that store a position go
 * through boundary(), which creates it, and the others use getBoundary() and handle null.
 */
#include "ZdiSurfaceShapes.h"

#include <cmath>

#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"

// ZdiCircle

ZdiCircle::ZdiCircle() = default;

ZdiCircle::ZdiCircle(double radius, ZdiPosition* center) : radius_(radius), center_(center) {}

ZdiCircle::ZdiCircle(const ZdiCircle& other) : ZdiCircle()
{
    *this = other;
}

ZdiCircle::~ZdiCircle() = default;

ZdiCircle& ZdiCircle::operator=(const ZdiCircle& other)
{
    if (this == &other)
        return *this;
    ZdiSurfaceShape::operator=(other);
    radius_ = other.radius_;
    // Each circle deletes its own centre, so the copy needs a separate object and not the source's
    // pointer.
    center_.assign(other.center_);
    return *this;
}

bool ZdiCircle::equal(const ZdiCircle& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSurfaceShape::equal(other))
        return false;
    if (!zdiRealEqual(radius_, other.radius_))
        return false;
    return zsEqualPtr(getCenter(), other.getCenter(),
                      [](const ZdiPosition& a, const ZdiPosition& b) { return a.equalConcrete(b); });
}

void ZdiCircle::computeBbox(ZdiRectangle* box)
{
    const ZdiPosition* center = getCenter();
    if (box == nullptr || center == nullptr)
        return;
    // The sign of the radius does not matter for the box: centre (10, 5) with radius -2 gives r =
    // 2 and the corners (8, 3) and (12, 7). Without fabs the lower and upper corners would change
    // places.
    const double r = std::fabs(radius_);
    const ZdiPosition2D lower(center->getX() - r, center->getY() - r);
    const ZdiPosition2D upper(center->getX() + r, center->getY() + r);
    box->expand(&lower);
    box->expand(&upper);
}

ZdiPosition* ZdiCircle::getCenter() const
{
    return center_.get();
}

void ZdiCircle::setCenter(ZdiPosition* center)
{
    center_.set(center);
}

// ZdiPolygon

ZdiPolygon::ZdiPolygon() = default;

ZdiPolygon::ZdiPolygon(ZdiPolyline* boundary) : boundary_(boundary) {}

ZdiPolygon::ZdiPolygon(const ZdiPolygon& other) : ZdiPolygon()
{
    *this = other;
}

ZdiPolygon::~ZdiPolygon() = default;

ZdiPolygon& ZdiPolygon::operator=(const ZdiPolygon& other)
{
    if (this == &other)
        return *this;
    ZdiSurfaceShape::operator=(other);
    boundary_.assign(other.boundary_);
    return *this;
}

bool ZdiPolygon::equal(const ZdiPolygon& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiSurfaceShape::equal(other))
        return false;
    return zsEqualPtr(getBoundary(), other.getBoundary(),
                      [](const ZdiPolyline& a, const ZdiPolyline& b) { return a.equal(b); });
}

void ZdiPolygon::computeBbox(ZdiRectangle* box)
{
    if (ZdiPolyline* ring = getBoundary())
        ring->computeBbox(box);
}

ZdiPolyline* ZdiPolygon::getBoundary() const
{
    return boundary_.get();
}

void ZdiPolygon::setBoundary(ZdiPolyline* boundary)
{
    boundary_.set(boundary);
}

// Creates the ring on first use. The ring stays even if the polyline then stores nothing, so from
// that point numPositions returns the ring's count instead of -1.
ZdiPolyline& ZdiPolygon::boundary()
{
    if (boundary_.get() == nullptr)
        boundary_.set(new ZdiPolyline);
    return *boundary_.get();
}

void ZdiPolygon::appendPosition(const ZdiPosition* position)
{
    // Stored and owned by the boundary, although declared const.
    boundary().appendPosition(const_cast<ZdiPosition*>(position));
}

void ZdiPolygon::insertPosition(int index, ZdiPosition* position)
{
    boundary().insertPosition(index, position);
}

void ZdiPolygon::setPosition(int index, ZdiPosition* position)
{
    boundary().setPosition(static_cast<std::uint32_t>(index), position);
}

ZdiPosition* ZdiPolygon::getPosition(int index) const
{
    const ZdiPolyline* ring = getBoundary();
    // A negative index becomes a large unsigned one, for example -1 becomes 4294967295, which is
    // above any count that numPositions can return as an int.
    return ring != nullptr ? ring->getPosition(static_cast<std::uint32_t>(index)) : nullptr;
}

int ZdiPolygon::numPositions() const
{
    const ZdiPolyline* ring = getBoundary();
    // The -1 lets a caller tell a missing ring from an empty one, so a test for 0 alone does not
    // cover both.
    return ring != nullptr ? ring->numPositions() : -1;
}

void ZdiPolygon::removePosition(int index)
{
    if (ZdiPolyline* ring = getBoundary())
        ring->removePosition(static_cast<std::uint32_t>(index));
}

void ZdiPolygon::clearPositions()
{
    // Only the positions go. The polygon keeps its ring, so numPositions does not fall back to -1.
    if (ZdiPolyline* ring = getBoundary())
        ring->clearPositions();
}
