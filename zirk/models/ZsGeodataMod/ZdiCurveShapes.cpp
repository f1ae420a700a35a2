#include "ZdiCurveShapes.h"

#include "ZdiPosition.h"

// ZdiPolyline

ZdiPolyline::ZdiPolyline() = default;

ZdiPolyline::ZdiPolyline(const ZdiPolyline& other) : ZdiPolyline()
{
    *this = other;
}

ZdiPolyline::~ZdiPolyline() = default;

ZdiPolyline& ZdiPolyline::operator=(const ZdiPolyline& other)
{
    if (this == &other)
        return *this;
    ZdiCurveShape::operator=(other);
    positions_.assign(other.positions_);
    return *this;
}

bool ZdiPolyline::equal(const ZdiPolyline& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiCurveShape::equal(other))
        return false;
    const auto& mine = positions_.items();
    const auto& theirs = other.positions_.items();
    if (mine.size() != theirs.size())
        return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!zsEqualPtr(mine[i], theirs[i], [](const ZdiPosition& a, const ZdiPosition& b) {
                return a.equalConcrete(b);
            }))
            return false;
    }
    return true;
}

ZdiPosition* ZdiPolyline::getStartPosition() const
{
    const auto& items = positions_.items();
    return items.empty() ? nullptr : items.front();
}

ZdiPosition* ZdiPolyline::getEndPosition() const
{
    const auto& items = positions_.items();
    return items.empty() ? nullptr : items.back();
}

void ZdiPolyline::computeBbox(ZdiRectangle* box)
{
    for (ZdiPosition* position : positions_.items()) {
        if (position != nullptr)
            position->computeBbox(box);
    }
}

int ZdiPolyline::appendPosition(ZdiPosition* position)
{
    return positions_.add(position);
}

void ZdiPolyline::insertPosition(int index, ZdiPosition* position)
{
    if (index == -1) {
        appendPosition(position);
        return;
    }
    auto& items = positions_.items();
    if (index < -1 || static_cast<std::size_t>(index) > items.size())
        zsThrowSubscript();
    if (position != nullptr)
        items.insert(items.begin() + index, position);
}

int ZdiPolyline::setPosition(std::uint32_t index, ZdiPosition* position)
{
    return positions_.set(index, position);
}

ZdiPosition* ZdiPolyline::getPosition(std::uint32_t index) const
{
    return positions_.get(index);
}

int ZdiPolyline::numPositions() const
{
    return positions_.size();
}

void ZdiPolyline::removePosition(std::uint32_t index)
{
    positions_.remove(index);
}

void ZdiPolyline::clearPositions()
{
    positions_.clear();
}

void ZdiPolyline::position_push(ZdiPosition* position)
{
    positions_.push(position);
}

ZdiPolyline::Positions::iterator ZdiPolyline::position_erase(Positions::iterator position)
{
    return positions_.erase(position);
}

ZdiPolyline::Positions::Items& ZdiPolyline::positions()
{
    return positions_.items();
}

const ZdiPolyline::Positions::Items& ZdiPolyline::positions() const
{
    return positions_.items();
}

void ZdiPolyline::positions_clear()
{
    positions_.items().clear();
}

// ZdiSpline

ZdiSpline::ZdiSpline() = default;

ZdiSpline::ZdiSpline(const ZdiSpline& other) : ZdiSpline()
{
    *this = other;
}

ZdiSpline::~ZdiSpline() = default;

ZdiSpline& ZdiSpline::operator=(const ZdiSpline& other)
{
    ZdiCurveShape::operator=(other);
    return *this;
}

bool ZdiSpline::equal(const ZdiSpline& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiCurveShape::equal(other);
}

ZdiPosition* ZdiSpline::getStartPosition() const
{
    return nullptr;
}

ZdiPosition* ZdiSpline::getEndPosition() const
{
    return nullptr;
}

void ZdiSpline::computeBbox(ZdiRectangle*) {}
