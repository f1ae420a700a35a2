/*
 * Flattens model geometry into rings of entries and computes areas, distances and polylines from
 * them. A spatial is taken apart recursively down to its shapes, and these down to single
 * positions, each appended to a ring with the radius of the arc that leads to it. Filling adds to
 * the rings already there, so an object used for several geometries gathers them all. The
 * calculations read the same rings and rely on the walking order and on the radius signs set while
 * filling.
 */
#include "DRGdmVector.h"

#include "DRGdmArcSegment.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

#include <cmath>
#include <numbers>

using drgdm::calc::as;

namespace {
using std::numbers::pi;
}

DRGdmPoint::~DRGdmPoint() = default;

DRGdmVector::DRGdmVector() : rings(1) {}

DRGdmVector::~DRGdmVector() = default;

namespace {

// The spatial must not be null. The result is null when its type object is of another class.
ZdiSpatialPropertyType* spatialTypeOf(ZdiSpatialObject* spatial)
{
    return dynamic_cast<ZdiSpatialPropertyType*>(spatial->getSpatialObjectType());
}

// A negative ring counts as 0, and missing rings are added: asking for ring 2 of a single ring
// leaves three. The reference is valid only until a ring is added, since the outer vector may then
// move its elements.
DRGdmVector::Ring& ringAt(DRGdmVector::Rings& rings, int ring)
{
    if (ring < 0)
        ring = 0;
    while (static_cast<int>(rings.size()) <= ring)
        rings.emplace_back();
    return rings[static_cast<std::size_t>(ring)];
}

// Serves paths and boundaries alike. The fill function comes in as a pointer because it is a
// private member that this free function cannot name.
template <class Ring>
void fillCurves(DRGdmVector::Rings& rings, Ring* owner, std::int64_t id, int ring,
                void (*fill)(DRGdmVector::Rings&, ZdiSpatialObject*, std::int64_t, int, bool))
{
    const int n = owner->numCurves();
    for (int i = 0; i < n; ++i) {
        ZdiCurveDirection* direction = owner->getCurve(static_cast<std::uint32_t>(i));
        if (direction != nullptr)
            fill(rings, direction->getCurve(), id, ring, direction->isSigned());
    }
}

} // namespace

// Works on the caller's rings alone; those of this object are left untouched.
void DRGdmVector::getVector(ZdiSpatialObject* spatial, Rings& out)
{
    out.emplace_back();
    fill(out, spatial, 0, 0, false);
}

// The reversed flag has effect on a curve segment only; paths and boundaries take the direction
// from each of their curves. Nothing is cleared, so repeated calls extend the ring.
void DRGdmVector::addSpatial(ZdiSpatialObject* spatial, std::int64_t id, int ring, bool reversed)
{
    fill(rings, spatial, id, ring, reversed);
}

// Segments, geometry surfaces and multipoints put their own persistent id on their entries, while
// a single point and the containers use the id passed in. Null and unknown kinds add nothing.
void DRGdmVector::fill(Rings& rings, ZdiSpatialObject* spatial, std::int64_t id, int ring,
                       bool reversed)
{
    if (spatial == nullptr)
        return;
    if (auto* point = as<ZdiSinglePoint>(spatial)) {
        fillShape(rings, point->getPosition(), id, ring, nullptr, false, spatialTypeOf(point));
    } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        fillShape(rings, segment->getShape(), segment->getPersistentID(), ring, nullptr, reversed,
                  spatialTypeOf(segment));
    } else if (auto* path = as<ZdiPath>(spatial)) {
        fillCurves(rings, path, id, ring, &DRGdmVector::fill);
    } else if (auto* boundary = as<ZdiBoundary>(spatial)) {
        fillCurves(rings, boundary, id, ring, &DRGdmVector::fill);
    } else if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        fill(rings, complex->getExterior(), id, ring, false);
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i) {
            // Each interior gets a fresh ring at the end, whatever rings exist already. With one
            // ring so far, two interiors become rings 1 and 2; a null interior leaves its ring
            // empty, so the numbering still follows the surface.
            rings.emplace_back();
            fill(rings, complex->getInterior(static_cast<std::uint32_t>(i)), id,
                 static_cast<int>(rings.size()) - 1, false);
        }
    } else if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        fillShape(rings, surface->getShape(), surface->getPersistentID(), ring, nullptr, false,
                  spatialTypeOf(surface));
    } else if (auto* points = as<ZdiMultiPoint>(spatial)) {
        const int n = points->numPoints();
        for (int i = 0; i < n; ++i)
            fill(rings, points->getPoint(static_cast<std::uint32_t>(i)), points->getPersistentID(),
                 ring, false);
    }
}

void DRGdmVector::addShape(ZdiShape* shape, std::int64_t id, int ring, ZdiShape* owner,
                           bool reversed, ZdiSpatialPropertyType* type)
{
    fillShape(rings, shape, id, ring, owner, reversed, type);
}

void DRGdmVector::fillShape(Rings& rings, ZdiShape* shape, std::int64_t id, int ring,
                            ZdiShape* owner, bool reversed, ZdiSpatialPropertyType* type)
{
    if (shape == nullptr)
        return;
    // Only the outermost call comes without an owner; the nested ones pass it on, so a position
    // within a polyline names the polyline and not itself.
    if (owner == nullptr)
        owner = shape;

    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        for (int k = 0; k < n; ++k) {
            // Backwards, four positions are visited as 3, 2, 1, 0.
            const int i = reversed ? n - 1 - k : k;
            fillShape(rings, line->getPosition(static_cast<std::uint32_t>(i)), id, ring, owner,
                      reversed, type);
        }
    } else if (auto* arc = as<ZdiArc>(shape)) {
        ZdiPosition* start = arc->getStartPosition();
        ZdiPosition* end = arc->getEndPosition();
        Ring& r = ringAt(rings, ring);
        // An entry carries the arc that ends at it, so the first end gets radius 0 and the second
        // the arc. Walked backwards the arc turns the other way, hence the negated radius; which
        // of the two arcs it is, large or small, does not change.
        if (!reversed) {
            if (start != nullptr)
                r.emplace_back(id, start, owner, 0.0, false, type);
            if (end != nullptr)
                r.emplace_back(id, end, owner, arc->getRadius(), arc->isMajor(), type);
        } else {
            if (end != nullptr)
                r.emplace_back(id, end, owner, 0.0, false, type);
            if (start != nullptr)
                r.emplace_back(id, start, owner, -arc->getRadius(), arc->isMajor(), type);
        }
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        fillShape(rings, polygon->getBoundary(), id, ring, owner, reversed, type);
    } else if (auto* rectangle = as<ZdiRectangle>(shape)) {
        DRGdmCalculate().rectangleSetUpperLeftLowerRight(rectangle);
        // The lower left corner stands at both ends, so the ring closes with five entries.
        ZdiShape* corners[] = {rectangle->getLowerLeft(), rectangle->getUpperLeft(),
                               rectangle->getUpperRight(), rectangle->getLowerRight(),
                               rectangle->getLowerLeft()};
        for (ZdiShape* corner : corners)
            fillShape(rings, corner, id, ring, owner, reversed, type);
    } else if (auto* circle = as<ZdiCircle>(shape)) {
        // A circle gives a single entry, its centre.
        fillShape(rings, circle->getCenter(), id, ring, owner, reversed, type);
    } else if (ZdiPosition* position = drgdm::calc::asPosition(shape)) {
        Ring& r = ringAt(rings, ring);
        double radius = 0.0;
        bool large = false;
        if (!reversed) {
            // The model stores an arc's radius at the position where the arc ends. For A, B with
            // radius 5, C, the forward radii are 0, 5, 0; backwards, C and B get none and A gets
            // -5, read from B. The owner test stops the first position of a curve from taking a
            // radius from the curve before it.
            DRGDM::getRadius(position, radius, large);
        } else if (!r.empty() && r.back().owner == owner) {
            // Walking backwards, the arc that ends at the previous entry leads to this one.
            DRGDM::getRadius(r.back().position, radius, large);
            radius = -radius;
        }
        r.emplace_back(id, position, owner, radius, large, type);
    }
}

ZdiPosition* DRGdmVector::getPosition(int ring, int index) const
{
    if (ring < 0 || index < 0 || ring >= numRings())
        return nullptr;
    const Ring& r = rings[static_cast<std::size_t>(ring)];
    if (index >= static_cast<int>(r.size()))
        return nullptr;
    return r[static_cast<std::size_t>(index)].position;
}

void DRGdmVector::addPosition(int ring, ZdiPosition* position, std::int64_t id)
{
    ringAt(rings, ring).emplace_back(id, position, nullptr, 0.0, false, nullptr);
}

// Copies the entries, while the positions they point to stay shared with the other rings.
void DRGdmVector::setRings(const Rings& other)
{
    if (&other != &rings)
        rings = other;
}

double DRGdmVector::getArea(int ring) const
{
    if (ring < 0 || ring >= numRings())
        return 0.0;
    const Ring& r = rings[static_cast<std::size_t>(ring)];
    const std::size_t n = r.size();
    if (n < 3)
        return 0.0;
    for (const DRGdmPoint& e : r)
        if (e.position == nullptr)
            return 0.0;

    // Shoelace sum over the straight chords, closing from the last entry to the first. The square
    // (0,0), (0,1), (1,1), (1,0) runs clockwise and gives 2, so an area of +1. Positions listed
    // twice where curves meet add nothing.
    double twice = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const ZdiPosition* next = r[(i + 1) % n].position;
        const ZdiPosition* prev = r[(i + n - 1) % n].position;
        twice += r[i].position->getY() * (next->getX() - prev->getX());
    }
    const double polygon = twice / 2.0;

    double arcs = 0.0;
    // Each arc adds or takes away the segment between itself and its chord. Entry 0 is skipped, as
    // no entry precedes it to start an arc.
    for (std::size_t i = 1; i < n; ++i) {
        double radius = r[i].radius;
        if (radius == 0.0)
            continue;
        const ZdiPosition* a = r[i - 1].position;
        const ZdiPosition* b = r[i].position;
        const double c = std::hypot(b->getX() - a->getX(), b->getY() - a->getY());
        const double f = c / 2.0;
        // A half circle would put the centre on the chord: move it off by a hair.
        if (std::fabs(radius) == f)
            radius += radius >= 0.0 ? 0.0000001 : -0.0000001;
        const double g = radius * radius - f * f;
        // A radius shorter than half the chord cannot span it: chord 10 and radius 4 give 16 - 25.
        // Such an arc counts as a straight line.
        if (g <= 0.0)
            continue;
        // Distance from the chord to the centre, with the sign of the radius so that the segment
        // gets that sign too.
        const double l = std::copysign(std::sqrt(g), radius);
        // The arc length, through gon as it has always been computed here.
        const double length = l != 0.0 ? std::atan(f / l) * 63.66197723675813 / 100.0 * (radius * pi)
                                        : radius * pi;
        // Sector minus triangle. Radius 5 over a chord of 6 gives a centre distance of 4, a length
        // of about 6.435 and a segment of about 4.09; radius -5 gives the same with a minus.
        double segment = (std::fabs(length) * radius - l * c) / 2.0;
        if (r[i].large) {
            // The large arc encloses the rest of the circle, in the example about 78.54 - 4.09 =
            // 74.45, and the sign must be put back afterwards.
            segment = pi * radius * radius - std::fabs(segment);
            if (radius < 0.0)
                segment = -segment;
        }
        arcs += segment;
    }
    return arcs + polygon;
}

double DRGdmVector::getAbsoluteArea(int ring) const
{
    return std::fabs(getArea(ring));
}

// A ring without area, such as an empty one, counts as clockwise.
bool DRGdmVector::isClockwise(int ring) const
{
    return getArea(ring) >= 0.0;
}

double DRGdmVector::getNetArea() const
{
    // Absolute values make the result independent of how the rings turn: an exterior of 100 with
    // interiors of 10 and 5 gives 85.
    double net = getAbsoluteArea(0);
    for (int i = 1; i < numRings(); ++i)
        net -= getAbsoluteArea(i);
    return net;
}

double DRGdmVector::getDistance(const ZdiPosition* position, unsigned& segment) const
{
    return DRGdmCalculate().getDistanceToPointList(position, rings, segment);
}

// Fills ring 0 of this object on the way and does not empty it first, so entries from earlier
// calls are written as well. Interiors are left out.
void DRGdmVector::getPolygon(ZdiSpatialPropertyObject* spatial, ZdiPolyline* out, bool densify)
{
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        if (auto* exterior = as<ZdiBoundary>(complex->getExterior()))
            addSpatial(exterior, 0, 0, false);
    } else if (as<ZdiBoundary>(spatial) != nullptr || as<ZdiCurveSegment>(spatial) != nullptr) {
        addSpatial(spatial, 0, 0, false);
    }
    ringToPolyline(0, out, densify);
}

void DRGdmVector::ringToPolyline(int ring, ZdiPolyline* out, bool densify) const
{
    if (out == nullptr || ring < 0 || ring >= numRings())
        return;
    const Ring& r = rings[static_cast<std::size_t>(ring)];
    for (std::size_t i = 0; i < r.size(); ++i) {
        const DRGdmPoint& e = r[i];
        if (e.position == nullptr)
            continue;
        const double h = drgdm::calc::heightOf(e.position);
        ZdiPosition* made = nullptr;
        // Only an arc needs a position that can carry attributes, as the radius is stored there;
        // smaller radii count as straight.
        if (std::fabs(e.radius) > 0.0001) {
            made = new ZdiPosition3DWAttributes(e.position->getX(), e.position->getY(), h, nullptr);
            DRGDM::setRadius(made, e.radius, e.large, nullptr);
            if (densify && i > 0 && r[i - 1].position != nullptr) {
                const ZdiPosition* prev = r[i - 1].position;
                DRGdmArcSegment arc(prev->getY(), prev->getX(), e.position->getY(),
                                    e.position->getX(), e.large ? 'S' : 'L', e.radius);
                DRGDM::densifyArc(arc, 0.0, 1000.0, 1500);
                // The arc works with y before x, so the pairs are swapped back here. The points go
                // in ahead of the entry's own position, which ends the arc.
                for (const auto& [x, y] : arc.points)
                    out->appendPosition(new ZdiPosition2D(y, x));
            }
        } else {
            made = new ZdiPosition3D(e.position->getX(), e.position->getY(), h);
        }
        const ZdiPosition* last = out->getEndPosition();
        // Drops a position within 0.001 of the polyline's end, which is how the doubled positions
        // between curves disappear. A position not handed to the polyline has to be deleted here.
        if (last == nullptr ||
            std::hypot(last->getX() - made->getX(), last->getY() - made->getY()) > 0.001)
            out->appendPosition(made);
        else
            delete made;
    }
}
