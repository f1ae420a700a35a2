// Arcs and circles of geo objects rewritten as polylines.
#include "DRGdmCalculate.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace drgdm::calc;

namespace {

using std::numbers::pi;

// A new polyline with the positions of the given one (cloned, without their arc
// attribute) and the densified arcs between them. Null for a polyline without positions.
ZdiPolyline* rebuilt(DRGdmCalculate& calc, ZdiPolyline* line)
{
    const int n = line->numPositions();
    if (n == 0)
        return nullptr;
    auto* out = new ZdiPolyline();
    // Positions are cloned, so the old and the new polyline have none in common.
    out->appendPosition(static_cast<ZdiPosition*>(line->getPosition(0)->clone()));
    DRGdmAttribute access;
    // The radius held by a position describes the arc that ends there, so the loop starts at the
    // second position and pairs each one with its predecessor.
    for (int i = 1; i < n; ++i) {
        ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
        double radius = 0.0;
        bool large = false;
        if (DRGDM::getRadius(p, radius, large)) {
            // The result is not needed: if no valid arc comes out, nothing is appended here, and
            // the end position added below leaves a straight edge.
            calc.appendArcPositions(out, line->getPosition(static_cast<std::uint32_t>(i - 1)), p, radius, large);
            // This must happen before the clone below, or the copy would carry the attribute along
            // and the edge would still count as an arc. The position of the given polyline loses
            // the attribute too.
            access.deleteAttributeOfPosition(p, "BUE", -1);
        }
        out->appendPosition(static_cast<ZdiPosition*>(p->clone()));
    }
    return out;
}

} // namespace

// Appends the densified points of one arc to the polyline. It returns false without appending
// anything when the polyline is null or the ends and radius give no valid arc. The points are
// plain 2D positions, so heights of the two ends are not carried into the arc.
bool DRGdmCalculate::appendArcPositions(ZdiPolyline* polyline, const ZdiPosition* start,
                                        const ZdiPosition* end, double radius, bool largeArc)
{
    if (polyline == nullptr)
        return false;
    const hgArc2D arc = arcOf(start, end, radius, largeArc);
    if (!arc.isValid())
        return false;
    std::vector<hgPoint2D> points;
    // The last argument limits the deviation, so the number of points follows the radius and the
    // length of the arc instead of being fixed.
    arc.densify(points, hgDensifyByDeviation, 0.01);
    for (const hgPoint2D& p : points)
        polyline->appendPosition(new ZdiPosition2D(p.x, p.y));
    return true;
}

// Replaces arcs in place by branching on the kind of object and calling itself for the members of
// containers. Paths, boundaries, complex surfaces, geodata sets and features return true whatever
// their members return, so one member that fails does not stop the others. False comes from a null
// object, a missing shape or boundary, a polyline without positions or an arc that cannot be
// built. Kinds not handled here count as done.
bool DRGdmCalculate::arcsToPolylines(ZdiGeoObject* geo, ZdiConflictSet* conflicts, bool circlesToo,
                                     std::set<const ZdiGeoObject*>* visited)
{
    if (geo == nullptr)
        return false;
    // Objects are told apart by their address: identifiers may be unset or shared.
    if (visited != nullptr && !visited->insert(geo).second)
        return true;

    if (auto* segment = as<ZdiCurveSegment>(geo)) {
        // Without arcs there is nothing to replace, and the existing shape object stays in place.
        if (DRGDM::numArcs(segment) == 0)
            return true;
        ZdiCurveShape* shape = segment->getShape();
        if (shape == nullptr)
            return false;
        if (auto* line = as<ZdiPolyline>(shape)) {
            ZdiPolyline* replacement = rebuilt(*this, line);
            if (replacement == nullptr)
                return false;
            segment->setShape(replacement);
            return true;
        }
        if (auto* arc = as<ZdiArc>(shape)) {
            // The unique pointer frees the new polyline on the failure path; release hands it over
            // only once the points are in.
            auto replacement = std::make_unique<ZdiPolyline>();
            // An arc whose ends are missing stays as it is.
            if (!appendArcPositions(replacement.get(), arc->getStartPosition(), arc->getEndPosition(),
                                    arc->getRadius(), arc->isMajor()))
                return false;
            segment->setShape(replacement.release());
        }
        return true;
    }
    // Generic because paths and boundaries are read through the same two calls, numCurves and
    // getCurve.
    auto curves = [&](auto* ring) {
        const int n = ring->numCurves();
        for (int i = 0; i < n; ++i)
            if (ZdiCurveDirection* d = ring->getCurve(static_cast<std::uint32_t>(i)))
                arcsToPolylines(d->getCurve(), conflicts, circlesToo, visited);
        return true;
    };
    if (auto* path = as<ZdiPath>(geo))
        return curves(path);
    if (auto* ring = as<ZdiBoundary>(geo))
        return curves(ring);
    if (auto* complex = as<ZdiComplexSurface>(geo)) {
        // A missing exterior needs no check here, since the call returns false on null and the
        // interiors are still handled.
        arcsToPolylines(complex->getExterior(), conflicts, circlesToo, visited);
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i)
            arcsToPolylines(complex->getInterior(static_cast<std::uint32_t>(i)), conflicts, circlesToo, visited);
        return true;
    }
    if (auto* surface = as<ZdiGeometrySurface>(geo)) {
        if (auto* polygon = as<ZdiPolygon>(surface->getShape())) {
            ZdiPolyline* boundary = polygon->getBoundary();
            if (boundary == nullptr)
                return false;
            ZdiPolyline* replacement = rebuilt(*this, boundary);
            if (replacement == nullptr)
                return false;
            polygon->setBoundary(replacement);
            return true;
        }
        if (auto* circle = as<ZdiCircle>(surface->getShape())) {
            const ZdiPosition* centre = circle->getCenter();
            // The sign of the radius is dropped, as only the size matters for a full circle.
            // Circles with a radius of 0.01 or less stay circles.
            const double r = std::fabs(circle->getRadius());
            if (circlesToo && r > 0.01 && centre != nullptr) {
                // Two ends and a radius cannot describe a full circle, so it is cut into a large
                // and a small arc. For centre (10, 10) and radius 5 the cuts are at (10, 5) and
                // (15, 10); the large arc runs from the first to the second and the small one
                // leads back.
                const ZdiPosition2D bottom(centre->getX(), centre->getY() - r);
                const ZdiPosition2D right(centre->getX() + r, centre->getY());
                auto* ring = new ZdiPolyline();
                appendArcPositions(ring, &bottom, &right, r, true);
                appendArcPositions(ring, &right, &bottom, r, false);
                surface->setShape(new ZdiPolygon(ring));
            }
        }
        return true;
    }
    if (auto* set = as<ZdiGeodataSet>(geo)) {
        // Each geodata set starts its own record, so an object shared by several of its members is
        // converted once within this set, whatever the caller has visited.
        std::set<const ZdiGeoObject*> seen;
        const int n = set->numComposites();
        for (int i = 0; i < n; ++i)
            arcsToPolylines(set->getComposite(static_cast<std::uint32_t>(i)), conflicts, circlesToo, &seen);
        return true;
    }
    if (auto* feature = as<ZdiFeature>(geo)) {
        const int n = feature->numSpatials();
        for (int i = 0; i < n; ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
            auto* segment = as<ZdiCurveSegment>(spatial);
            // Read before the conversion, because afterwards the segment holds a polyline and the
            // former arc can no longer be recognised.
            const bool wasArc = segment != nullptr && is<ZdiArc>(segment->getShape());
            if (arcsToPolylines(spatial, conflicts, circlesToo, visited) && wasArc)
                DRGDM::setSpatialPropertyType(feature, "KURVE");
        }
        return true;
    }
    return true;
}

// Approximates a circle by a closed polyline whose chords stay about the tolerance away from it.
// The caller owns the result. It is null for a null circle, a missing centre or a radius that is
// not above zero; the negated comparison also catches NaN.
std::unique_ptr<ZdiPolyline> DRGdmCalculate::CircleToPolyline(const ZdiCircle* circle, double tolerance)
{
    if (circle == nullptr || !(circle->getRadius() > 0.0) || circle->getCenter() == nullptr)
        return nullptr;
    const double r = circle->getRadius();
    double t = tolerance;
    // Without a usable tolerance one is derived from the radius: radius 5 gives 0.05, radius 25
    // also 0.05 and radius 100 gives 0.1.
    if (!(t > 0.0))
        t = r <= 5.0 ? r / 100.0 : (r <= 25.0 ? r / 500.0 : r / 1000.0);
    // A chord whose middle lies t inside the circle spans the angle 2 * acos((r - t) / r). For r =
    // 5 and t = 0.05 that is about 0.283, which divides the full turn 22.2 times and is rounded up
    // to 23 segments.
    const double q = std::ceil(2.0 * pi / (2.0 * std::acos((r - t) / r)));
    // At least 10 segments; far more than any map needs is not made.
    const int n = std::isfinite(q) ? static_cast<int>(std::clamp(q, 10.0, 100000.0)) : 10;

    const ZdiPosition* centre = circle->getCenter();
    std::function<ZdiPosition*(double, double)> make;
    // The kind of vertex is chosen once: a 3D centre passes its height to every vertex, otherwise
    // all are 2D.
    if (isPosition3D(centre)) {
        const double z = heightOf(centre);
        make = [z](double x, double y) { return new ZdiPosition3D(x, y, z); };
    } else {
        make = [](double x, double y) { return new ZdiPosition2D(x, y); };
    }
    auto line = std::make_unique<ZdiPolyline>();
    for (int k = 0; k < n; ++k) {
        // Starts at angle 0, to the right of the centre, and runs counter-clockwise.
        const double a = k * 2.0 * pi / n;
        line->appendPosition(make(centre->getX() + r * std::cos(a), centre->getY() + r * std::sin(a)));
    }
    // Closing with a copy of the first position makes both ends exactly equal, which a computed
    // full turn might miss by rounding. 23 segments thus have 24 positions.
    line->appendPosition(static_cast<ZdiPosition*>(line->getPosition(0)->clone()));
    return line;
}
