/*
 * Flattens surfaces and curves of the model into point rings for boost.geometry.
 * featureToBoostPolygon picks the surface and sends its exterior and interiors to
 * spatialToBoostRings, which goes down through boundaries and paths to single shapes;
 * shapeToBoostRing then breaks each shape into positions and arcs. New points pass through
 * appendPoint, which drops near repeats, so consecutive curves join without a doubled point. The
 * settings object decides whether arcs are densified, and a null one means they are not.
 */
#include "DRGdmBoost.h"

#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "hgArc2D.h"

#include <algorithm>
#include <cmath>

using namespace drgdm::calc;

BoostPosition::BoostPosition(ZdiBase* owner, const ZdiPosition* position)
    : owner(owner), x(position->getX()), y(position->getY())
{
}

DRGdmBoost::~DRGdmBoost() = default;

namespace {

// Compares with the last point only, so a closing point equal to the ring's first one is kept.
// After (10, 10), the point (10.0004, 10.0003) is dropped but (10.0004, 10.001) stays. Where two
// curves meet, the shared point keeps the owner of the curve that came first.
void appendPoint(ZdiBase* owner, double x, double y, BoostRing& out)
{
    if (!out.empty() && std::fabs(out.back().x - x) <= 0.0005 && std::fabs(out.back().y - y) <= 0.0005)
        return;
    out.emplace_back(owner, x, y);
}

void appendArc(DRGdmBoost* settings, ZdiBase* owner, ZdiArc* arc, BoostRing& out, bool reversed)
{
    ZdiPosition* a = arc->getStartPosition();
    ZdiPosition* m = arc->getMidPosition();
    ZdiPosition* b = arc->getEndPosition();
    // Swapping the ends is enough to turn the arc round: the middle position lies between them
    // either way.
    if (reversed)
        std::swap(a, b);
    if (settings == nullptr || !settings->densify) {
        for (ZdiPosition* p : {a, m, b})
            if (p != nullptr)
                appendPoint(owner, p->getX(), p->getY(), out);
        return;
    }
    if (a != nullptr)
        appendPoint(owner, a->getX(), a->getY(), out);
    if (a != nullptr && m != nullptr && b != nullptr) {
        hgArc2D curve;
        curve.setByThreePoints(a->getX(), a->getY(), m->getX(), m->getY(), b->getX(), b->getY());
        if (curve.isValid()) {
            const double length = curve.length();
            const double r = curve.radius();
            int n = 3;
            // With radius 10 and length 15.708, 15.708 / (2 * acos(0.998) * 10) is about 12.4, so
            // n = 13 + 1 = 14 points and 13 chords. A radius of 0.02 or less keeps n at 3, which
            // also keeps the acos argument in range. For a huge radius acos can round to 0 and the
            // quotient become infinite; the clamp then holds n at 100000.
            if (r > 0.02) {
                // Chords with a sagitta of at most 0.02.
                const double q = std::ceil(length / (2.0 * std::acos((r - 0.02) / r) * r)) + 1.0;
                n = static_cast<int>(std::clamp(q, 3.0, 100000.0));
            }
            const int segments = n - 1;
            // Only the inner points are computed; both ends come from the stored positions, so
            // neighbouring curves meet exactly.
            for (int i = 1; i < segments; ++i) {
                const hgPoint2D p = curve.pointAtLength(i * length / segments);
                appendPoint(owner, p.x, p.y, out);
            }
            appendPoint(owner, b->getX(), b->getY(), out);
        }
    }
    // Needed when the arc cannot be formed or its start or middle is missing: the end is still
    // added. After a formed arc, appendPoint drops this repeat.
    if (b != nullptr)
        appendPoint(owner, b->getX(), b->getY(), out);
}

} // namespace

namespace DRGDM {

void shapeToBoostRing(DRGdmBoost* settings, ZdiBase* owner, ZdiShape* shape, BoostRing& out, bool reversed)
{
    if (shape == nullptr)
        return;
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        for (int k = 0; k < n; ++k) {
            // With three positions and reversed set, i runs 2, 1, 0.
            const int i = reversed ? n - 1 - k : k;
            ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
            double radius = 0.0;
            bool large = false;
            // A radius belongs to the stretch from the stored predecessor to this position,
            // whichever way the line is walked. The first position has no predecessor and is added
            // as a plain point.
            if (i > 0 && DRGDM::getRadius(p, radius, large)) {
                // The arc that ends at this position.
                const ZdiPosition* previous = line->getPosition(static_cast<std::uint32_t>(i - 1));
                // The arc is temporary and gets copies, so the polyline's own positions are not
                // handed to it. The points are still recorded under the caller's owner, never
                // under this arc, which is gone after the block.
                ZdiArc arc(radius, large, plainCopy(previous), plainCopy(p));
                appendArc(settings, owner, &arc, out, reversed);
            } else {
                shapeToBoostRing(settings, owner, p, out, reversed);
            }
        }
    } else if (auto* arc = as<ZdiArc>(shape)) {
        appendArc(settings, owner, arc, out, reversed);
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        shapeToBoostRing(settings, owner, polygon->getBoundary(), out, reversed);
    } else if (auto* rect = as<ZdiRectangle>(shape)) {
        const ZdiPosition* ll = rect->getLowerLeft();
        const ZdiPosition* ur = rect->getUpperRight();
        const ZdiPosition* lr = rect->getLowerRight();
        const ZdiPosition* ul = rect->getUpperLeft();
        if (ll != nullptr && ur != nullptr) {
            // Two opposite corners supply all four: (0, 0) and (3, 2) give (0, 0), (0, 2), (3, 2),
            // (3, 0) and (0, 0) again, so the ring is already closed.
            const double corners[5][2] = {{ll->getX(), ll->getY()}, {ll->getX(), ur->getY()},
                                          {ur->getX(), ur->getY()}, {ur->getX(), ll->getY()},
                                          {ll->getX(), ll->getY()}};
            for (const auto& c : corners)
                appendPoint(owner, c[0], c[1], out);
        } else if (lr != nullptr && ul != nullptr) {
            const double corners[5][2] = {{lr->getX(), ul->getY()}, {lr->getX(), lr->getY()},
                                          {ul->getX(), lr->getY()}, {ul->getX(), ul->getY()},
                                          {lr->getX(), ul->getY()}};
            for (const auto& c : corners)
                appendPoint(owner, c[0], c[1], out);
        }
    } else if (const ZdiPosition* p = asPosition(shape)) {
        appendPoint(owner, p->getX(), p->getY(), out);
    }
}

void spatialToBoostRings(DRGdmBoost* settings, ZdiFeature* feature, ZdiSpatialPropertyObject* spatial,
                         BoostRing& out, bool reversed)
{
    if (spatial == nullptr) {
        // With several spatials there is no telling which one is meant, so nothing is added.
        if (feature == nullptr || feature->numSpatials() != 1)
            return;
        spatial = feature->getSpatial(0);
    }
    // Generic because paths and boundaries are separate types with the same curve access. Missing
    // entries are skipped.
    auto curves = [&](auto* ring) {
        const int n = ring->numCurves();
        for (int i = 0; i < n; ++i)
            if (ZdiCurveDirection* d = ring->getCurve(static_cast<std::uint32_t>(i)))
                spatialToBoostRings(settings, feature, d->getCurve(), out, d->isSigned());
    };
    if (auto* segment = as<ZdiCurveSegment>(spatial))
        shapeToBoostRing(settings, segment, segment->getShape(), out, reversed);
    else if (auto* path = as<ZdiPath>(spatial))
        curves(path);
    else if (auto* ring = as<ZdiBoundary>(spatial))
        curves(ring);
    else if (auto* surface = as<ZdiGeometrySurface>(spatial))
        shapeToBoostRing(settings, feature, surface->getShape(), out, false);
}

} // namespace DRGDM

void DRGdmBoost::featureToBoostPolygon(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial,
                                       BoostPolygon& out)
{
    if (spatial == nullptr) {
        if (feature == nullptr)
            return;
        spatial = feature->numSpatials() == 1 ? feature->getSpatial(0) : DRGDM::getSurface(feature);
    }
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        DRGDM::spatialToBoostRings(this, feature, complex->getExterior(), out.outer(), false);
        if (!interiors)
            return;
        const int n = complex->numInteriors();
        for (int i = 0; i < n; ++i) {
            // The ring is created first and filled in place. One that received no points is
            // removed again, so the polygon gets no empty hole.
            out.inners().emplace_back();
            DRGDM::spatialToBoostRings(this, feature, complex->getInterior(static_cast<std::uint32_t>(i)),
                                       out.inners().back(), false);
            if (out.inners().back().empty())
                out.inners().pop_back();
        }
    } else if (is<ZdiGeometrySurface>(spatial)) {
        DRGDM::spatialToBoostRings(this, feature, spatial, out.outer(), false);
    }
}
