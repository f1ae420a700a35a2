// Point-in-area tests, inside positions and the slope direction of surfaces.
#include "DRGdmCalculate.h"

#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmVector.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "hgFixedVector2D.h"
#include "hgRelPoint3D.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace drgdm::calc;

namespace {

// Curve segments are left out because they count as an area only when their ends meet, which
// isInside checks separately.
bool isAreal(const ZdiBase* spatial)
{
    return is<ZdiComplexSurface>(spatial) || is<ZdiBoundary>(spatial) ||
           is<ZdiGeometrySurface>(spatial);
}

// The straight edge from (x1, y1) to (x2, y2) crosses the ray from (px, py) towards
// growing x.
bool chordCrosses(double x1, double y1, double x2, double y2, double px, double py)
{
    // The lower end of an edge counts and the upper one does not, so a ray through a vertex shared
    // by a rising pair of edges is counted once. Horizontal edges never pass, which keeps the
    // division below from dividing by zero.
    if ((py >= y2 && y1 > py) || (py >= y1 && y2 > py)) {
        // For the edge from (4, 0) to (8, 10) and py = 5 this gives 8 + (-5) * (-4) / (-10) = 6,
        // so positions left of 6 see a crossing.
        const double x = x2 + (py - y2) * (x1 - x2) / (y1 - y2);
        return x > px;
    }
    return false;
}

} // namespace

// A feature contains the position if one of its areas or closed curves does. For a single object
// the first ring is the outline and the further rings are holes: the position must be inside the
// first and in none of the others.
bool DRGdmCalculate::isInside(const ZdiPosition* p, ZdiSpatialObject* spatial)
{
    if (p == nullptr || spatial == nullptr)
        return false;
    if (auto* feature = as<ZdiFeature>(spatial)) {
        const int n = feature->numSpatials();
        for (int i = 0; i < n; ++i) {
            ZdiSpatialPropertyObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
            if ((isAreal(s) || is<ZdiCurveSegment>(s)) && isInside(p, s))
                return true;
        }
        return false;
    }
    if (is<ZdiCurveSegment>(spatial)) {
        // A curve is taken as a ring closed from its last position to its first.
        if (DRGDM::getGapXY(static_cast<ZdiSpatialPropertyObject*>(spatial)) > 0.001)
            return false;
    } else if (!isAreal(spatial)) {
        return false;
    }
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    if (!isInsideRing(p, rings.rings.front()))
        return false;
    for (std::size_t i = 1; i < rings.rings.size(); ++i)
        if (isInsideRing(p, rings.rings[i]))
            return false;
    return true;
}

// Counts how often a ray towards growing x crosses the ring; an odd number means inside. The ring
// is not const because the radius of an entry may be adjusted on the way.
bool DRGdmCalculate::isInsideRing(const ZdiPosition* p, Ring& ring)
{
    if (p == nullptr || ring.empty())
        return false;
    // Just below and left of the position: a position on the left or lower edge of an
    // area lies outside, on the right or upper edge inside.
    const double px = p->getX() - 0.000001;
    const double py = p->getY() - 0.000001;
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        DRGdmPoint& entry = ring[i];
        // An entry describes the edge that ends at it, and the modulo gives the first entry the
        // last one as its start, which closes the ring. With four entries, i = 0 pairs with 3.
        const ZdiPosition* a = ring[(i + n - 1) % n].position;
        const ZdiPosition* b = entry.position;
        if (a == nullptr || b == nullptr)
            continue;
        const double r = entry.radius;
        if (std::fabs(r) > 0.0001) {
            hgArc2D arc = arcOf(a, b, r, entry.large);
            if (!arc.isValid()) {
                // A chord a hair longer than the diameter makes a half circle.
                const double c = planeDistance(a, b);
                // With radius 5 and a chord of 10.003 the radius becomes 5.0015. copysign keeps
                // the direction of the arc, and since the value is stored in the entry, later
                // tests on the same ring find a valid arc.
                if (2.0 * std::fabs(r) < c && c <= 2.0 * std::fabs(r) + 0.005) {
                    entry.radius = std::copysign(c / 2.0, r);
                    arc = arcOf(a, b, entry.radius, entry.large);
                }
            }
            if (arc.isValid()) {
                const double top = arc.maxY();
                const double bottom = arc.minY();
                const double right = arc.maxX();
                // If the ray misses the box of the arc or only touches its top or bottom, the
                // chord test below decides. The chord lies within that box, and its rule for ends
                // keeps shared vertices from being counted twice.
                const bool touches = (py == top || py == bottom) && px < right;
                if (!touches && bottom < py && py < top && px < right) {
                    // The test segment spans the whole width of the arc, so both crossings are
                    // found first and those left of the position are discarded by the comparisons
                    // with px.
                    const hgFixedVector2D ray(arc.minX(), py, right, py);
                    hgRelPoint3D x1;
                    hgRelPoint3D x2;
                    const int found = arc.intersectSegment(ray, x1, x2);
                    if (found >= 1 && x1.x > px)
                        inside = !inside;
                    if (found >= 2 && x2.x > px)
                        inside = !inside;
                    // The arc has been counted; going on to the chord would count the same edge
                    // again.
                    continue;
                }
            }
        }
        if (chordCrosses(a->getX(), a->getY(), b->getX(), b->getY(), px, py))
            inside = !inside;
    }
    return inside;
}

// Returns a new position that the caller owns, or null for null input, unsupported kinds and
// missing corners or centres. Rectangles and circles give their centre. Other shapes are cut by a
// horizontal scan line, and the middle of the widest piece inside is taken.
ZdiPosition* DRGdmCalculate::getPositionInside(ZdiSpatialObject* spatial)
{
    if (spatial == nullptr)
        return nullptr;
    if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        if (auto* rect = as<ZdiRectangle>(surface->getShape())) {
            const ZdiPosition* ll = rect->getLowerLeft();
            const ZdiPosition* ur = rect->getUpperRight();
            if (ll == nullptr || ur == nullptr)
                return nullptr;
            return new ZdiPosition2D((ur->getX() + ll->getX()) / 2.0, (ur->getY() + ll->getY()) / 2.0);
        }
        if (auto* circle = as<ZdiCircle>(surface->getShape())) {
            const ZdiPosition* c = circle->getCenter();
            return c != nullptr ? new ZdiPosition2D(c->getX(), c->getY()) : nullptr;
        }
    } else if (!is<ZdiCurveSegment>(spatial) && !is<ZdiPath>(spatial) &&
               !is<ZdiComplexSurface>(spatial) && !is<ZdiBoundary>(spatial)) {
        return nullptr;
    }

    ZdiRectangle box;
    spatial->computeBbox(&box);
    const ZdiPosition* ll = box.getLowerLeft();
    const ZdiPosition* ur = box.getUpperRight();
    if (ll == nullptr || ur == nullptr)
        return nullptr;
    const double midY = (ur->getY() + ll->getY()) / 2.0;
    // The line is scanned 0.01 above the middle of the box, while the result is placed at the
    // middle height itself.
    const double scanY = midY + 0.01;
    // The scan line has fixed ends, so only crossings with x between minus and plus ten million
    // can be found.
    const ZdiPosition2D scanStart(-10000000.0, scanY);
    const ZdiPosition2D scanEnd(10000000.0, scanY);
    const hgFixedVector2D scan(scanStart.getX(), scanY, scanEnd.getX(), scanY);

    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    // Keeps the crossings of all rings sorted by x. Equal values must stay separate entries, or
    // the pairing below would shift by one.
    std::multiset<double> crossings;
    for (const Ring& ring : rings.rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ZdiPosition* a = ring[(i + n - 1) % n].position;
            const ZdiPosition* b = ring[i].position;
            if (a == nullptr || b == nullptr)
                continue;
            const double r = ring[i].radius;
            if (std::fabs(r) > 0.0001) {
                const hgArc2D arc = arcOf(a, b, r, ring[i].large);
                if (arc.isValid()) {
                    // Excluding the lower limit and including the upper one keeps arcs that meet
                    // at an extreme point from both being counted there.
                    if (arc.minY() < scanY && scanY <= arc.maxY()) {
                        hgRelPoint3D x1;
                        hgRelPoint3D x2;
                        const int found = arc.intersectSegment(scan, x1, x2);
                        if (found >= 1)
                            crossings.insert(x1.x);
                        if (found >= 2)
                            crossings.insert(x2.x);
                    }
                    continue;
                }
            }
            ZdiPosition2D x;
            bool parallel = false;
            bool collinear = false;
            // Straight edges and arcs that could not be built are cut as chords.
            if (getIntersection(a, b, &scanStart, &scanEnd, &x, parallel, collinear))
                crossings.insert(x.getX());
        }
    }
    const double midX = (ur->getX() + ll->getX()) / 2.0;
    // Crossings alternate between entering and leaving the area, so pieces can be formed only from
    // an even number of them. Otherwise the centre of the box is returned.
    if (crossings.size() < 2 || crossings.size() % 2 != 0)
        return new ZdiPosition2D(midX, midY);
    double bestWidth = -1.0;
    double bestX = midX;
    // With crossings at 0, 2, 5 and 11 the pieces are 0 to 2 and 5 to 11; the second is wider and
    // gives x = 8. The stretch from 2 to 5 is outside or a hole and is never considered.
    for (auto it = crossings.begin(); it != crossings.end();) {
        const double xa = *it++;
        const double xb = *it++;
        if (std::fabs(xb - xa) > bestWidth) {
            bestWidth = std::fabs(xb - xa);
            bestX = (xa + xb) / 2.0;
        }
    }
    return new ZdiPosition2D(bestX, midY);
}

// Finds the direction from the lowest part of the outline to a position inside the area. On true
// the caller owns the new position. A pointer passed in is overwritten without being deleted, and
// it is left alone if no suitable geometry is found.
bool DRGdmCalculate::getSlopeAngle(ZdiFeature* feature, ZdiPosition*& position, double& angle)
{
    if (feature == nullptr || feature->numSpatials() == 0)
        return false;
    ZdiSpatialPropertyObject* spatial = nullptr;
    // Searches from the back, so the last geometry that is not a single point is used.
    for (int i = feature->numSpatials() - 1; i >= 0 && spatial == nullptr; --i) {
        ZdiSpatialPropertyObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (s != nullptr && !is<ZdiSinglePoint>(s))
            spatial = s;
    }
    if (spatial == nullptr)
        return false;
    position = getPositionInside(spatial);
    if (position == nullptr)
        return false;

    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    const Ring& ring = rings.rings.front();
    std::vector<const ZdiPosition*> heights;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ZdiPosition* p = ring[i].position;
        const ZdiPosition* before = ring[(i + n - 1) % n].position;
        // Positions within 0.1 of their predecessor are left out. A closing position that repeats
        // the first would otherwise weigh twice in the mean below.
        if (isPosition3D(p) && before != nullptr && planeDistance(p, before) > 0.1)
            heights.push_back(p);
    }
    std::stable_sort(heights.begin(), heights.end(),
                     [](const ZdiPosition* a, const ZdiPosition* b) { return heightOf(a) < heightOf(b); });
    std::size_t low = 0;
    if (!heights.empty()) {
        const double z0 = heightOf(heights.front());
        // Counts the positions less than 0.2 above the lowest one. Heights of 100.0, 100.1, 105
        // and 106 give 2.
        while (low < heights.size() && heightOf(heights[low]) < z0 + 0.2)
            ++low;
    }
    // Without heights, or with all of them in the low group, there is no slope to measure. The
    // position created above is deleted and reset, so the caller does not receive a dangling
    // pointer.
    if (heights.empty() || low == heights.size()) {
        delete position;
        position = nullptr;
        return false;
    }
    double sx = 0.0;
    double sy = 0.0;
    for (std::size_t i = 0; i < low; ++i) {
        sx += heights[i]->getX();
        sy += heights[i]->getY();
    }
    // The low group is never empty here, since the lowest position always belongs to it, so the
    // division is defined.
    const ZdiPosition2D mean(sx / static_cast<double>(low), sy / static_cast<double>(low));
    angle = getBearing(&mean, position);
    return true;
}
