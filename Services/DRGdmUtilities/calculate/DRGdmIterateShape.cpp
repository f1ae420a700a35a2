/*
 * A walk offers the shape itself first and then the positions it is made of, picked by the shape's
 * class, until the method object answers true. Only the answer for the shape reaches the caller: a
 * true for a position cuts the rest of that shape short, and the caller still gets false.
 */
#include "DRGdmIterate.h"

#include "DRGdmCalcKinds.h"
#include "ZdiArc.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiSurfaceShapes.h"

using drgdm::calc::as;

bool DRGdmShapeIgnore::apply(ZdiShape*)
{
    return false;
}

DRGdmShapeIgnore::~DRGdmShapeIgnore() = default;

DRGdmIterateShape::DRGdmIterateShape()
    : ownMethod_(std::make_unique<DRGdmShapeIgnore>())
{
    // method_ points into ownMethod_, which lives as long as the walker. The other constructor
    // leaves ownMethod_ empty, so iterate uses method_ without asking who owns it.
    method_ = ownMethod_.get();
}

DRGdmIterateShape::DRGdmIterateShape(DRGdmIterateShapeMethodInterface* method) : method_(method) {}

DRGdmIterateShape::~DRGdmIterateShape() = default;

bool DRGdmIterateShape::iterate(ZdiShape* shape, bool reverse)
{
    if (shape == nullptr)
        return true;
    if (method_->apply(shape))
        return true;

    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        if (reverse) {
            for (int i = n - 1; i >= 0; --i)
                if (method_->apply(line->getPosition(static_cast<std::uint32_t>(i))))
                    break;
        } else {
            for (int i = 0; i < n; ++i)
                if (method_->apply(line->getPosition(static_cast<std::uint32_t>(i))))
                    break;
        }
        return false;
    }
    if (auto* arc = as<ZdiArc>(shape)) {
        ZdiPosition* start = arc->getStartPosition();
        ZdiPosition* end = arc->getEndPosition();
        // The arc itself has been offered by now, so a method object that counts shapes has
        // counted it even though this answers true.
        if (start == nullptr || end == nullptr)
            return true;
        if (reverse)
            std::swap(start, end);
        if (!method_->apply(start))
            method_->apply(end);
        return false;
    }
    // The boundary goes through iterate as a shape of its own, so the method object is offered the
    // polygon, then the boundary, then the positions. The answer of that inner walk is dropped.
    if (auto* polygon = as<ZdiPolygon>(shape)) {
        // A polygon's boundary is always walked forwards.
        iterate(polygon->getBoundary(), false);
        return false;
    }
    if (auto* rectangle = as<ZdiRectangle>(shape)) {
        ZdiPosition* corners[] = {rectangle->getLowerLeft(), rectangle->getLowerRight(),
                                  rectangle->getUpperRight(), rectangle->getUpperLeft()};
        for (ZdiPosition* corner : corners)
            if (method_->apply(corner))
                break;
        return false;
    }
    if (auto* circle = as<ZdiCircle>(shape)) {
        method_->apply(circle->getCenter());
        return false;
    }
    return false;
}
