/*
 * Implements points that own one position and multipoints that hold reference-counted single
 * points. Copying runs through assignment: the copy constructors build an empty object and assign
 * to it, and assignment takes the base part first, then clones the position or the member points,
 * so source and copy share none of them. Comparison narrows step by step, from compatibility and
 * identity to the base part and then the geometry. A bounding box request passes from a multipoint
 * to its single points and from each of those to its position.
 */
#include "ZdiPoint.h"

#include "ZdiPosition.h"

// ZdiPoint

ZdiPoint::ZdiPoint() = default;

ZdiPoint::ZdiPoint(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs)
    : ZdiSpatialPropertyObject(type, srs)
{
}

ZdiPoint::~ZdiPoint() = default;

ZdiPoint& ZdiPoint::operator=(const ZdiPoint& other)
{
    ZdiSpatialPropertyObject::operator=(other);
    return *this;
}

bool ZdiPoint::equal(const ZdiPoint& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialPropertyObject::equal(other);
}

// ZdiSinglePoint

ZdiSinglePoint::ZdiSinglePoint() = default;

ZdiSinglePoint::ZdiSinglePoint(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                               ZdiPosition* position)
    : ZdiPoint(type, srs), position_(position)
{
}

// The copy constructor of ZdiPoint is deleted, so this one starts from the default constructor and
// lets operator= copy the base part.
ZdiSinglePoint::ZdiSinglePoint(const ZdiSinglePoint& other) : ZdiSinglePoint()
{
    *this = other;
}

ZdiSinglePoint::~ZdiSinglePoint() = default;

ZdiSinglePoint& ZdiSinglePoint::operator=(const ZdiSinglePoint& other)
{
    if (this == &other)
        return *this;
    ZdiPoint::operator=(other);
    position_.assign(other.position_);
    return *this;
}

bool ZdiSinglePoint::equal(const ZdiSinglePoint& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPoint::equal(other))
        return false;
    // Positions are compared with equalConcrete because ZdiPosition's own equal stops at x and y.
    // Positions (1, 2, 5) and (1, 2, 7) therefore make two points unequal.
    return zsEqualPtr(getPosition(), other.getPosition(),
                      [](const ZdiPosition& a, const ZdiPosition& b) { return a.equalConcrete(b); });
}

void ZdiSinglePoint::computeBbox(ZdiRectangle* box)
{
    if (ZdiPosition* position = getPosition())
        position->computeBbox(box);
}

ZdiPosition* ZdiSinglePoint::getPosition() const
{
    return position_.get();
}

void ZdiSinglePoint::setPosition(ZdiPosition* position)
{
    position_.set(position);
}

// ZdiMultiPoint

ZdiMultiPoint::ZdiMultiPoint() = default;

ZdiMultiPoint::ZdiMultiPoint(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs)
    : ZdiPoint(type, srs)
{
}

ZdiMultiPoint::ZdiMultiPoint(const ZdiMultiPoint& other) : ZdiMultiPoint()
{
    *this = other;
}

ZdiMultiPoint::~ZdiMultiPoint() = default;

ZdiMultiPoint& ZdiMultiPoint::operator=(const ZdiMultiPoint& other)
{
    // Without this return, clearPoints below would empty the very list the loop is about to read.
    if (this == &other)
        return *this;
    ZdiPoint::operator=(other);
    clearPoints();
    for (const ZdiSinglePoint* point : other.points_.items()) {
        // Null entries are not carried over, so the copy can be shorter than the source: from A,
        // null, B it gets two points, and B moves from index 2 to index 1.
        if (point == nullptr)
            continue;
        ZdiSinglePoint* copy = point->clone();
        addPoint(copy); // the point list's reference is the copy's only one
    }
    return *this;
}

bool ZdiMultiPoint::equal(const ZdiMultiPoint& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPoint::equal(other))
        return false;
    // Both arguments are ZdiSinglePoint, so this picks the overload that includes the position.
    return points_.matches(other.points_, [](const ZdiSinglePoint& a, const ZdiSinglePoint& b) {
        return a.equal(b);
    });
}

void ZdiMultiPoint::computeBbox(ZdiRectangle* box)
{
    for (ZdiSinglePoint* point : points_.items()) {
        if (point != nullptr)
            point->computeBbox(box);
    }
}

int ZdiMultiPoint::addPoint(ZdiSinglePoint* point)
{
    return points_.add(point);
}

// The zsAppend test stands before get, so the append marker is not looked up as an index. A null
// point skips the lookup too and goes straight to the list's set.
int ZdiMultiPoint::setPoint(std::uint32_t index, ZdiSinglePoint* point)
{
    // The point already stored there: -1 and no change, as for the owned lists.
    if (point != nullptr && index != zsAppend && points_.get(index) == point)
        return -1;
    return points_.set(index, point);
}

ZdiSinglePoint* ZdiMultiPoint::getPoint(std::uint32_t index) const
{
    return points_.get(index);
}

int ZdiMultiPoint::numPoints() const
{
    return points_.size();
}

void ZdiMultiPoint::removePoint(std::uint32_t index)
{
    points_.remove(index);
}

void ZdiMultiPoint::clearPoints()
{
    points_.clear();
}

void ZdiMultiPoint::point_push(ZdiSinglePoint* point)
{
    points_.push(point);
}

ZdiMultiPoint::Points::iterator ZdiMultiPoint::point_erase(Points::iterator position)
{
    return points_.erase(position);
}

ZdiMultiPoint::Points::Items& ZdiMultiPoint::points()
{
    return points_.items();
}

const ZdiMultiPoint::Points::Items& ZdiMultiPoint::points() const
{
    return points_.items();
}

// Empties the item container directly, whereas clearPoints goes through the list's own clear.
void ZdiMultiPoint::points_clear()
{
    points_.items().clear();
}
