/*
 * Computes bounding rectangles of geodata and compares them, or the geodata themselves, with a
 * permitted area. For a single object a visitor walks its shapes and positions, widening four
 * running extremes and remembering visited addresses so that a shared position counts once. For a
 * geodata set the features' own boxes are merged into the same extremes instead. The rectangle
 * comparison builds on that box, while the two surface checks leave it aside: one hands the object
 * to a validating visitor, the other asks a spatial query for the features outside. The public
 * class at the end forwards to an implementation object it owns.
 */
#include "ZsSpatialValidation.h"

#include <cmath>
#include <limits>
#include <memory>

#include "GeometryUtilities.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiShape.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZsGeodataValidationVisitor.h"
#include "ZsUtilityCalls.h"

namespace {

// The extremes start the wrong way round, minimum huge and maximum hugely negative, so the first
// position replaces both: after a reset, (5, 7) gives minX = maxX = 5 and minY = maxY = 7.
constexpr double resetMin = 1.7e300;
constexpr double resetMax = -1.7e300;

// The tolerance is relative, about 3.8e284 for these reset values, so ordinary coordinates are far
// from matching.
bool atReset(double value, double reset)
{
    return std::fabs(value - reset) <= std::fabs(reset) * std::numeric_limits<double>::epsilon();
}

} // namespace

ZsSpatialValidationVisitor::ZsSpatialValidationVisitor()
{
    // The member initialisers are 0.0, which would pull the origin into every box; the reset
    // replaces them before any position is seen.
    resetMinMax();
}

ZsSpatialValidationVisitor::ZsSpatialValidationVisitor(const ZsSpatialValidationVisitor& other)
    : ZsValidationBase(other), ZdvGeodataGenericVisitor(other), minX(other.minX), maxX(other.maxX),
      minY(other.minY), maxY(other.maxY), visited(other.visited)
{
}

ZsSpatialValidationVisitor& ZsSpatialValidationVisitor::operator=(const ZsSpatialValidationVisitor& other)
{
    if (this != &other) {
        ZdvGeodataGenericVisitor::operator=(other);
        minX = other.minX;
        maxX = other.maxX;
        minY = other.minY;
        maxY = other.maxY;
        visited = other.visited;
    }
    return *this;
}

ZsSpatialValidationVisitor::~ZsSpatialValidationVisitor() = default;

// Only the extremes go back. The visited map keeps its entries, so walking the same objects again
// with this visitor also needs resetObjectMap().
void ZsSpatialValidationVisitor::resetMinMax()
{
    minX = minY = resetMin;
    maxX = maxY = resetMax;
}

void ZsSpatialValidationVisitor::updateMinMax(double x, double y)
{
    // The new value comes first on purpose: a comparison with NaN is false, so MIN and MAX then
    // return the second argument and the old extreme survives a NaN coordinate.
    minX = MIN(x, minX);
    minY = MIN(y, minY);
    maxX = MAX(x, maxX);
    maxY = MAX(y, maxY);
}

// The visited map decides by address, so a position reached both from its shape and by the walk
// itself is counted at the first meeting only. Null is skipped.
void ZsSpatialValidationVisitor::checkSinglePosition(ZdiPosition* position)
{
    if (position == nullptr || !enter(position))
        return;
    updateMinMax(position->getX(), position->getY());
}

// The object must not be null, since accept is called on it directly; calculateAABB checks this
// beforehand. The extremes are not reset here, so successive walks add up to one common box.
void ZsSpatialValidationVisitor::walk(ZdiBase* object)
{
    visitedObjects.clear();
    topObject = object;
    entry();
    object->accept(this);
    exit();
}

void ZsSpatialValidationVisitor::action_ZdiSinglePoint_entry(ZdiSinglePoint* point)
{
    if (enter(point))
        checkSinglePosition(point->getPosition());
}

void ZsSpatialValidationVisitor::action_ZdiMultiPoint_entry(ZdiMultiPoint* points)
{
    // The shape is only marked as seen. Its extent comes from the position handlers below, as the
    // walk reaches its positions; the line, spline and polygon handlers work the same way.
    enter(points);
}

void ZsSpatialValidationVisitor::action_ZdiPolyline_entry(ZdiPolyline* line)
{
    enter(line);
}

void ZsSpatialValidationVisitor::action_ZdiSpline_entry(ZdiSpline* spline)
{
    enter(spline);
}

void ZsSpatialValidationVisitor::action_ZdiPolygon_entry(ZdiPolygon* polygon)
{
    enter(polygon);
}

void ZsSpatialValidationVisitor::action_ZdiRectangle_entry(ZdiRectangle* rectangle)
{
    if (!enter(rectangle))
        return;
    // Missing corners are tolerated, as checkSinglePosition skips null. The casts give the braced
    // list one element type.
    for (ZdiPosition* corner : {static_cast<ZdiPosition*>(rectangle->getLowerLeft()),
                                static_cast<ZdiPosition*>(rectangle->getLowerRight()),
                                static_cast<ZdiPosition*>(rectangle->getUpperRight()),
                                static_cast<ZdiPosition*>(rectangle->getUpperLeft())})
        checkSinglePosition(corner);
}

void ZsSpatialValidationVisitor::action_ZdiCircle_entry(ZdiCircle* circle)
{
    if (!enter(circle))
        return;
    ZdiPosition* centre = circle->getCenter();
    if (centre == nullptr)
        return;
    // Marking the centre keeps the position handlers from counting it as a point of its own. The
    // result is ignored because the circle's extent is needed even if the centre was met before.
    enter(centre);
    const double cx = centre->getX();
    const double cy = centre->getY();
    const double r = circle->getRadius();
    // Centre (10, 20) with radius 5 gives x from 5 to 15 and y from 15 to 25.
    updateMinMax(cx - r, cy - r);
    updateMinMax(cx + r, cy - r);
    updateMinMax(cx + r, cy + r);
    updateMinMax(cx - r, cy + r);
}

void ZsSpatialValidationVisitor::action_ZdiArc_entry(ZdiArc* arc)
{
    if (!enter(arc))
        return;
    ZdiPolyline line;
    // An arc can bulge beyond its end points, so it is measured by the positions of a polyline
    // made from it. The step value is the length of a 10 degree arc: radius 18 gives about 3.14.
    // fabs keeps it positive for a radius with a negative sign.
    GeometryUtilities::arcToPolyline(arc, 0.0, std::fabs(arc->getRadius()) * M_PI / 18.0, &line);
    // The end positions are marked as seen without being measured, since the polyline stands for
    // the whole arc.
    if (arc->getStartPosition() != nullptr)
        enter(arc->getStartPosition());
    if (arc->getEndPosition() != nullptr)
        enter(arc->getEndPosition());
    for (int i = 0; i < line.numPositions(); ++i) {
        const ZdiPosition* p = line.getPosition(static_cast<std::uint32_t>(i));
        updateMinMax(p->getX(), p->getY());
    }
}

void ZsSpatialValidationVisitor::action_ZdiPosition2D_entry(ZdiPosition2D* position)
{
    // The four position handlers meet in checkSinglePosition, whatever the dimension; only x and y
    // are used and height plays no part.
    checkSinglePosition(position);
}

void ZsSpatialValidationVisitor::action_ZdiPosition3D_entry(ZdiPosition3D* position)
{
    checkSinglePosition(position);
}

void ZsSpatialValidationVisitor::action_ZdiPosition3DWAttributes_entry(ZdiPosition3DWAttributes* position)
{
    checkSinglePosition(position);
}

void ZsSpatialValidationVisitor::action_ZdiPosition2DWAttributes_entry(ZdiPosition2DWAttributes* position)
{
    checkSinglePosition(position);
}

ZsSpatialValidationImpl::~ZsSpatialValidationImpl() = default;

ZdiRectangle* ZsSpatialValidationImpl::calculateAABB(ZdiBase* object)
{
    if (object == nullptr)
        return nullptr;
    ZsSpatialValidationVisitor visitor;
    // A set is not walked: each feature computes its own box, and two opposite corners are enough
    // to widen the extremes. Composites that are not features, and features without both corners,
    // contribute nothing.
    if (auto* set = dynamic_cast<ZdiGeodataSet*>(object)) {
        bool found = false;
        ZdiRectangle box;
        try {
            for (int i = 0; i < set->numComposites(); ++i) {
                auto* feature = dynamic_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
                if (feature == nullptr)
                    continue;
                feature->computeBbox(&box);
                if (box.getLowerLeft() != nullptr && box.getUpperRight() != nullptr) {
                    visitor.updateMinMax(box.getLowerLeft()->getX(), box.getLowerLeft()->getY());
                    visitor.updateMinMax(box.getUpperRight()->getX(), box.getUpperRight()->getY());
                    found = true;
                }
            }
        } catch (...) {
            // A feature whose box cannot be made ends the scan; what was found stays.
        }
        if (!found)
            return nullptr;
    } else {
        visitor.walk(object);
    }
    // One extreme still at its reset value means no usable coordinate arrived in that direction,
    // for instance an object without positions, so there is no box to return.
    if (atReset(visitor.getMinX(), resetMin) || atReset(visitor.getMinY(), resetMin) ||
        atReset(visitor.getMaxX(), resetMax) || atReset(visitor.getMaxY(), resetMax))
        return nullptr;
    // Corners run counter-clockwise from the lower left. A single point yields a rectangle of zero
    // width and height, not null.
    return new ZdiRectangle(new ZdiPosition2D(visitor.getMinX(), visitor.getMinY()),
                            new ZdiPosition2D(visitor.getMaxX(), visitor.getMinY()),
                            new ZdiPosition2D(visitor.getMaxX(), visitor.getMaxY()),
                            new ZdiPosition2D(visitor.getMinX(), visitor.getMaxY()));
}

int ZsSpatialValidationImpl::intersects(const ZdiRectangle* rectangle, const ZdiBase* object)
{
    if (rectangle == nullptr || object == nullptr || rectangle->getLowerLeft() == nullptr ||
        rectangle->getUpperRight() == nullptr)
        return -2;
    // The cast is needed because the walk takes non-const objects. The box belongs to this method
    // and is freed on every return.
    std::unique_ptr<ZdiRectangle> box(calculateAABB(const_cast<ZdiBase*>(object)));
    if (!box)
        return -1;
    const double ax = rectangle->getLowerLeft()->getX();
    const double ay = rectangle->getLowerLeft()->getY();
    const double bx = rectangle->getUpperRight()->getX();
    const double by = rectangle->getUpperRight()->getY();
    const double cx = box->getLowerLeft()->getX();
    const double cy = box->getLowerLeft()->getY();
    const double dx = box->getUpperRight()->getX();
    const double dy = box->getUpperRight()->getY();
    // Strict comparisons make a shared edge count as contact: x ranges 0 to 10 and 10 to 15 are
    // not apart and end as 3.
    if (cx > bx || ax > dx || cy > by || ay > dy)
        return 2;
    // Inside means the object's box within the rectangle, clear of all edges. A box that touches
    // an edge, or one that encloses the rectangle, gives 3.
    if (cx > ax && dx < bx && cy > ay && dy < by)
        return 1;
    return 3;
}

bool ZsSpatialValidationImpl::insideSurface(ZdiGeoObject* object, ZdiGeometrySurface* surface,
                                            ZdiConflictSet* conflicts)
{
    // No surface means no limit, so everything counts as inside.
    if (surface == nullptr)
        return true;
    ZsGeodataValidationVisitor visitor;
    visitor.setValidateInside(true);
    visitor.setConflictSet(conflicts);
    ZdiSurfaceShape* shape = surface->getShape();
    // The type code is tested first because the static casts after it rely on it. A rectangle with
    // both corners is checked by plain coordinates; any other shape, or a rectangle lacking a
    // corner, goes through the surface itself.
    if (shape != nullptr && shape->type_code() == ZdiRectangle::classCode &&
        static_cast<ZdiRectangle*>(shape)->getLowerLeft() != nullptr &&
        static_cast<ZdiRectangle*>(shape)->getUpperRight() != nullptr) {
        auto* rectangle = static_cast<ZdiRectangle*>(shape);
        visitor.setValidationRect(rectangle->getLowerLeft()->getX(), rectangle->getLowerLeft()->getY(),
                                  rectangle->getUpperRight()->getX(), rectangle->getUpperRight()->getY());
    } else {
        visitor.setValidationSurface(surface);
    }
    visitor.iterateSpatials(object);
    // Without a set of the caller's the visitor made one for its findings: it is not
    // handed out, so it goes here.
    if (conflicts == nullptr)
        delete visitor.getConflictSet();
    return visitor.isInside();
}

bool ZsSpatialValidationImpl::intersectsSurface(ZdiGeodataSet* set, ZdiGeometrySurface* surface,
                                                ZdiConflictSet* conflicts)
{
    // A null argument gives false without a conflict, so false alone does not prove that a feature
    // lies outside.
    if (set == nullptr || surface == nullptr || conflicts == nullptr)
        return false;
    // True is returned only when the query finds no feature outside the surface. A null result
    // means the query failed, which is reported as a conflict of its own.
    std::unique_ptr<ZdiFeatureSet> outside(zsv::spatialQueryOutside(surface, set));
    if (!outside) {
        // The literal is split after \xE5 because a hex escape takes in every hex digit that
        // follows, and "d" and "e" are such digits.
        conflicts->addConflict(new ZdiConflict("Kontroll av geodataset mot lovlig omr\xE5" "de feilet", 2, 0,
                                               0, nullptr));
        return false;
    }
    if (outside->numFeatures() == 0)
        return true;
    for (int i = 0; i < outside->numFeatures(); ++i) {
        ZdiPersistentObject* feature = outside->getFeature(static_cast<std::uint32_t>(i));
        conflicts->addConflict(new ZdiConflict("Objektet er utenfor lovlig omr\xE5" "de", 2, 0,
                                               feature->getPersistentID(), feature->getUUID(), nullptr));
    }
    return false;
}

ZsSpatialValidation::ZsSpatialValidation()
    : impl(new ZsSpatialValidationImpl())
{
}

// A copy gets its own implementation, so each destructor deletes a different object.
ZsSpatialValidation::ZsSpatialValidation(const ZsSpatialValidation&)
    : impl(new ZsSpatialValidationImpl())
{
}

ZsSpatialValidation& ZsSpatialValidation::operator=(const ZsSpatialValidation&)
{
    // Both sides keep their own implementation; copying the pointer would make two objects delete
    // the same one.
    return *this;
}

ZsSpatialValidation::~ZsSpatialValidation()
{
    delete impl;
}

ZdiRectangle* ZsSpatialValidation::calculateAABB(ZdiBase* object)
{
    return impl->calculateAABB(object);
}

int ZsSpatialValidation::intersects(const ZdiRectangle* rectangle, const ZdiBase* object)
{
    return impl->intersects(rectangle, object);
}

bool ZsSpatialValidation::insideSurface(ZdiGeoObject* object, ZdiGeometrySurface* surface,
                                        ZdiConflictSet* conflicts)
{
    return impl->insideSurface(object, surface, conflicts);
}

bool ZsSpatialValidation::intersectsSurface(ZdiGeodataSet* set, ZdiGeometrySurface* surface,
                                            ZdiConflictSet* conflicts)
{
    return impl->intersectsSurface(set, surface, conflicts);
}
