#include "ZdiCurve.h"

#include "ZdiCurveChain.h"
#include "ZdiPosition.h"

namespace {

// A point for the caller that holds a clone of the position, or no position.
ZdiSinglePoint pointAt(const ZdiPosition* position)
{
    ZdiSinglePoint point;
    if (position != nullptr)
        point.setPosition(static_cast<ZdiPosition*>(position->clone()));
    return point;
}

} // namespace

// Shared helpers

ZdiSinglePoint zdiStartPointOf(const ZdiCurveDirection* direction)
{
    const ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr;
    return curve != nullptr ? curve->getStartPoint() : ZdiSinglePoint();
}

ZdiSinglePoint zdiEndPointOf(const ZdiCurveDirection* direction)
{
    const ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr;
    return curve != nullptr ? curve->getEndPoint() : ZdiSinglePoint();
}

bool zdiSamePosition(const ZdiSinglePoint& a, const ZdiSinglePoint& b)
{
    const ZdiPosition* p = a.getPosition();
    const ZdiPosition* q = b.getPosition();
    return p != nullptr && q != nullptr && p->equal(*q);
}

bool zdiCurvesConnected(const std::vector<ZdiCurveDirection*>& curves)
{
    for (std::size_t i = 0; i + 1 < curves.size(); ++i) {
        if (!zdiSamePosition(zdiEndPointOf(curves[i]), zdiStartPointOf(curves[i + 1])))
            return false;
    }
    return true;
}

void zdiInsertCurve(ZsList<ZdiCurveDirection, ZsOwned>& curves, int index,
                    ZdiCurveDirection* curve)
{
    if (index == -1) {
        curves.add(curve);
        return;
    }
    auto& items = curves.items();
    if (index < -1 || static_cast<std::size_t>(index) > items.size())
        zsThrowSubscript();
    if (curve != nullptr)
        items.insert(items.begin() + index, curve);
}

// ZdiCurve

ZdiCurve::ZdiCurve() = default;

ZdiCurve::ZdiCurve(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs)
    : ZdiSpatialPropertyObject(type, srs)
{
}

ZdiCurve::~ZdiCurve() = default;

ZdiCurve& ZdiCurve::operator=(const ZdiCurve& other)
{
    ZdiSpatialPropertyObject::operator=(other);
    return *this;
}

bool ZdiCurve::equal(const ZdiCurve& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSpatialPropertyObject::equal(other);
}

bool ZdiCurve::isClosed() const
{
    if (!isConnected())
        return false;
    const ZdiSinglePoint start = getStartPoint();
    const ZdiSinglePoint end = getEndPoint();
    if (start.getPosition() == nullptr || end.getPosition() == nullptr)
        return start.getPosition() == nullptr && end.getPosition() == nullptr;
    return zdiSamePosition(start, end);
}

// ZdiCurveSegment

ZdiCurveSegment::ZdiCurveSegment() = default;

ZdiCurveSegment::ZdiCurveSegment(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                                 ZdiCurveShape* shape)
    : ZdiCurve(type, srs), shape_(shape)
{
}

ZdiCurveSegment::ZdiCurveSegment(const ZdiCurveSegment& other) : ZdiCurveSegment()
{
    *this = other;
}

ZdiCurveSegment::~ZdiCurveSegment() = default;

ZdiCurveSegment& ZdiCurveSegment::operator=(const ZdiCurveSegment& other)
{
    if (this == &other)
        return *this;
    ZdiCurve::operator=(other);
    shape_.assign(other.shape_);
    return *this;
}

bool ZdiCurveSegment::equal(const ZdiCurveSegment& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiCurve::equal(other))
        return false;
    return zsEqualPtr(getShape(), other.getShape(),
                      [](const ZdiCurveShape& a, const ZdiCurveShape& b) { return a.equalConcrete(b); });
}

ZdiSinglePoint ZdiCurveSegment::getStartPoint() const
{
    const ZdiCurveShape* shape = getShape();
    return pointAt(shape != nullptr ? shape->getStartPosition() : nullptr);
}

ZdiSinglePoint ZdiCurveSegment::getEndPoint() const
{
    const ZdiCurveShape* shape = getShape();
    return pointAt(shape != nullptr ? shape->getEndPosition() : nullptr);
}

bool ZdiCurveSegment::isConnected() const
{
    return true;
}

void ZdiCurveSegment::computeBbox(ZdiRectangle* box)
{
    if (ZdiCurveShape* shape = getShape())
        shape->computeBbox(box);
}

void ZdiCurveSegment::init(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs,
                           ZdiCurveShape* shape)
{
    setSpatialObjectType(type);
    setSpatialReferenceSystem(srs);
    setShape(shape);
}

ZdiCurveShape* ZdiCurveSegment::getShape() const
{
    return shape_.get();
}

void ZdiCurveSegment::setShape(ZdiCurveShape* shape)
{
    shape_.set(shape);
}

// ZdiCurveDirection

ZdiCurveDirection::ZdiCurveDirection() = default;

ZdiCurveDirection::ZdiCurveDirection(bool isSigned, ZdiCurve* curve)
    : signed_(isSigned), curve_(curve)
{
}

ZdiCurveDirection::ZdiCurveDirection(const ZdiCurveDirection& other) : ZdiCurveDirection()
{
    *this = other;
}

ZdiCurveDirection::~ZdiCurveDirection() = default;

ZdiCurveDirection& ZdiCurveDirection::operator=(const ZdiCurveDirection& other)
{
    if (this == &other)
        return *this;
    ZdiPersistentObject::operator=(other);
    signed_ = other.signed_;
    setCurve(other.getCurve());
    return *this;
}

bool ZdiCurveDirection::equal(const ZdiCurveDirection& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPersistentObject::equal(other))
        return false;
    if (signed_ != other.signed_)
        return false;
    return zsEqualPtr(getCurve(), other.getCurve(),
                      [](const ZdiCurve& a, const ZdiCurve& b) { return a.equalConcrete(b); });
}

ZdiCurve* ZdiCurveDirection::getCurve() const
{
    return curve_.get();
}

void ZdiCurveDirection::setCurve(ZdiCurve* curve)
{
    curve_.set(curve);
}

// ZdiPath

ZdiPath::ZdiPath() = default;

ZdiPath::ZdiPath(ZdiSpatialObjectType* type, ZdiSpatialReferenceSystem* srs) : ZdiCurve(type, srs)
{
}

ZdiPath::ZdiPath(const ZdiPath& other) : ZdiPath()
{
    *this = other;
}

ZdiPath::~ZdiPath() = default;

ZdiPath& ZdiPath::operator=(const ZdiPath& other)
{
    if (this == &other)
        return *this;
    ZdiCurve::operator=(other);
    curves_.assign(other.curves_);
    return *this;
}

bool ZdiPath::equal(const ZdiPath& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiCurve::equal(other))
        return false;
    const auto& mine = curves_.items();
    const auto& theirs = other.curves_.items();
    if (mine.size() != theirs.size())
        return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!zsEqualPtr(mine[i], theirs[i],
                        [](const ZdiCurveDirection& a, const ZdiCurveDirection& b) {
                            return a.equal(b);
                        }))
            return false;
    }
    return true;
}

ZdiSinglePoint ZdiPath::getStartPoint() const
{
    const auto& items = curves_.items();
    return items.empty() ? ZdiSinglePoint() : zdiStartPointOf(items.front());
}

ZdiSinglePoint ZdiPath::getEndPoint() const
{
    const auto& items = curves_.items();
    return items.empty() ? ZdiSinglePoint() : zdiEndPointOf(items.back());
}

bool ZdiPath::isConnected() const
{
    return zdiCurvesConnected(curves_.items());
}

void ZdiPath::computeBbox(ZdiRectangle* box)
{
    for (ZdiCurveDirection* direction : curves_.items()) {
        if (ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr)
            curve->computeBbox(box);
    }
}

int ZdiPath::appendCurve(ZdiCurveDirection* curve)
{
    return curves_.add(curve);
}

void ZdiPath::insertCurve(int index, ZdiCurveDirection* curve)
{
    zdiInsertCurve(curves_, index, curve);
}

int ZdiPath::setCurve(std::uint32_t index, ZdiCurveDirection* curve)
{
    return curves_.set(index, curve);
}

ZdiCurveDirection* ZdiPath::getCurve(std::uint32_t index) const
{
    return curves_.get(index);
}

int ZdiPath::numCurves() const
{
    return curves_.size();
}

void ZdiPath::removeCurve(std::uint32_t index)
{
    curves_.remove(index);
}

void ZdiPath::clearCurves()
{
    curves_.clear();
}

void ZdiPath::curve_push(ZdiCurveDirection* curve)
{
    curves_.push(curve);
}

ZdiPath::Curves::iterator ZdiPath::curve_erase(Curves::iterator position)
{
    return curves_.erase(position);
}

ZdiPath::Curves::Items& ZdiPath::curves()
{
    return curves_.items();
}

const ZdiPath::Curves::Items& ZdiPath::curves() const
{
    return curves_.items();
}

void ZdiPath::curves_clear()
{
    curves_.items().clear();
}
