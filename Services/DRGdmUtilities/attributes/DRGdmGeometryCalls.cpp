// Plain implementations of the geometry measures that attribute access needs, until the
// geometry share of the library (ring vectors, spatial walks, the calculation class)
// provides them. They follow the same rules on the model's shapes: arcs are carried as
// ZdiArc shapes or as "BUE$RADIUS" on the position where they end.
#include "DRGdmGeometryCalls.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "DRGdmAttribute.h"
#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "hgArc2D.h"

using drgdm::as;
using drgdm::is;

namespace drgdm::geometry {

namespace {

constexpr double pi = 3.141592653589793;

// Plane distance only; heights are left out, and both positions must be non-null. Code below that
// needs the height difference takes it separately, as addGap does.
double distance(const ZdiPosition* a, const ZdiPosition* b)
{
    return std::hypot(b->getX() - a->getX(), b->getY() - a->getY());
}

// Flattens a shape into ring entries by recursion. An entry's radius describes the arc that
// arrives at it from the entry before, never the one that leaves it. The owner is the outermost
// shape: it is set on the first call and handed down, so the positions of a polygon's boundary
// name the polygon and not its polyline.
void addShape(ZdiShape* shape, ZdiShape* owner, bool reversed, Ring& ring)
{
    if (shape == nullptr)
        return;
    if (owner == nullptr)
        owner = shape;
    // Null positions in the line drop out through the null test at the top of the recursive call,
    // so a ring can hold fewer entries than the line has positions.
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        for (int k = 0; k < n; ++k)
            addShape(line->getPosition(static_cast<std::uint32_t>(reversed ? n - 1 - k : k)), owner,
                     reversed, ring);
    } else if (auto* arc = as<ZdiArc>(shape)) {
        // The arc's radius goes on whichever end is reached second. Walked backwards the ends swap
        // and the sign turns, because a bend to one side becomes a bend to the other; the major
        // flag does not depend on direction.
        if (!reversed) {
            ring.push_back({arc->getStartPosition(), owner, 0.0, false});
            ring.push_back({arc->getEndPosition(), owner, arc->getRadius(), arc->isMajor()});
        } else {
            ring.push_back({arc->getEndPosition(), owner, 0.0, false});
            ring.push_back({arc->getStartPosition(), owner, -arc->getRadius(), arc->isMajor()});
        }
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        // The polygon itself stays the owner of these entries, which is what getShape later
        // reports for the ring.
        addShape(polygon->getBoundary(), owner, reversed, ring);
    } else if (auto* box = as<ZdiRectangle>(shape)) {
        // The corners run clockwise in (x, y) and the first is repeated to close the ring, so a
        // full rectangle gives five entries. The reversed flag has no effect here.
        for (ZdiPosition* corner : {static_cast<ZdiPosition*>(box->getLowerLeft()),
                                    static_cast<ZdiPosition*>(box->getUpperLeft()),
                                    static_cast<ZdiPosition*>(box->getUpperRight()),
                                    static_cast<ZdiPosition*>(box->getLowerRight()),
                                    static_cast<ZdiPosition*>(box->getLowerLeft())}) {
            if (corner != nullptr)
                ring.push_back({corner, owner, 0.0, false});
        }
    } else if (auto* circle = as<ZdiCircle>(shape)) {
        // A circle adds its centre and nothing of its outline, so it gives one entry. Walks over
        // positions, such as those for heights or the closest position, therefore see the centre.
        if (circle->getCenter() != nullptr)
            ring.push_back({circle->getCenter(), owner, 0.0, false});
    } else if (auto* position = drgdm::asPosition(shape)) {
        // A position stores the radius of the arc that ends on it in the line's own direction.
        // Walked forwards it can be read from the position itself.
        RingEntry entry{position, owner, 0.0, false};
        if (!reversed) {
            getRadius(position, entry.radius, entry.large);
        } else if (!ring.empty() && ring.back().owner == owner) {
            // Walking backwards the arc's radius moves to its other end, turned round.
            double radius = 0.0;
            bool large = false;
            getRadius(ring.back().position, radius, large);
            entry.radius = -radius;
            entry.large = large;
        }
        ring.push_back(entry);
    }
}

// Walks a spatial object down to its shapes and appends their entries to rings[ring]. The ring is
// passed as an index and not as a reference because the complex surface branch grows the vector,
// which may move its elements.
void addSpatial(ZdiBase* spatial, bool reversed, std::vector<Ring>& rings, std::size_t ring)
{
    if (auto* point = as<ZdiSinglePoint>(spatial)) {
        addShape(point->getPosition(), nullptr, false, rings[ring]);
    } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        addShape(segment->getShape(), nullptr, reversed, rings[ring]);
    } else if (auto* path = as<ZdiPath>(spatial)) {
        // The curves of a path follow one another in a single ring, each walked backwards when its
        // direction is signed. Where two curves meet, the joint appears twice: as the end of one
        // and the start of the next.
        for (int i = 0; i < path->numCurves(); ++i) {
            if (ZdiCurveDirection* direction = path->getCurve(static_cast<std::uint32_t>(i)))
                addSpatial(direction->getCurve(), direction->isSigned(), rings, ring);
        }
    } else if (auto* boundary = as<ZdiBoundary>(spatial)) {
        for (int i = 0; i < boundary->numCurves(); ++i) {
            if (ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i)))
                addSpatial(direction->getCurve(), direction->isSigned(), rings, ring);
        }
    } else if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        // The exterior fills the ring the caller chose and each interior gets a new one at the
        // back. For a surface passed to rings() this makes ring 0 the exterior and ring 1 onwards
        // the holes, an order getArea relies on.
        addSpatial(surface->getExterior(), false, rings, ring);
        for (int i = 0; i < surface->numInteriors(); ++i) {
            rings.emplace_back();
            addSpatial(surface->getInterior(static_cast<std::uint32_t>(i)), false, rings, rings.size() - 1);
        }
    } else if (auto* geometry = as<ZdiGeometrySurface>(spatial)) {
        addShape(geometry->getShape(), nullptr, false, rings[ring]);
    } else if (auto* points = as<ZdiMultiPoint>(spatial)) {
        // The points share one ring, in their stored order, although no line joins them.
        for (int i = 0; i < points->numPoints(); ++i)
            addSpatial(points->getPoint(static_cast<std::uint32_t>(i)), false, rings, ring);
    }
}

// The signed area of a ring, positive for a ring that runs clockwise in (x, y), with the
// circular segments of its arcs.
double ringArea(const Ring& ring)
{
    // Fewer than three entries enclose nothing under this formula, so a lone arc or a circle's
    // centre gives 0.
    const std::size_t n = ring.size();
    if (n < 3)
        return 0.0;
    double polygon = 0.0;
    // Sums y * (next x - previous x) and halves it. The square (0,0), (0,1), (1,1), (1,0) gives 0
    // + 1 + 1 + 0 = 2, so an area of 1. Adding n before subtracting 1 keeps the unsigned index
    // from wrapping at i = 0. Repeated positions, at joints or at the closing point, add nothing.
    for (std::size_t i = 0; i < n; ++i) {
        const ZdiPosition* previous = ring[(i + n - 1) % n].position;
        const ZdiPosition* next = ring[(i + 1) % n].position;
        polygon += ring[i].position->getY() * (next->getX() - previous->getX());
    }
    polygon /= 2;
    double arcs = 0.0;
    // Starts at 1 because a radius belongs to the stretch from the entry before. The edge that
    // closes the ring from the last entry to the first is thus taken as straight.
    for (std::size_t i = 1; i < n; ++i) {
        double r = ring[i].radius;
        if (r == 0.0)
            continue;
        const double c = distance(ring[i - 1].position, ring[i].position);
        const double f = c / 2;
        // For an exact half circle the centre lies on the chord and g would be 0, which the test
        // below skips. Moving the radius slightly away from zero keeps the half circle in the sum.
        if (std::fabs(r) == f)
            r += r >= 0 ? 0.0000001 : -0.0000001;
        // g is the squared distance from the centre to the chord. If it is not positive the radius
        // is shorter than half the chord, no such arc exists, and the stretch counts as straight.
        const double g = r * r - f * f;
        if (g <= 0)
            continue;
        // Giving l the sign of r makes the segment area s signed as well: a positive radius
        // enlarges a clockwise ring and a negative one shrinks it.
        const double l = std::copysign(std::sqrt(g), r);
        const double o = l != 0 ? 2 * r * std::atan(f / l) : r * pi;
        // Sector minus triangle. With r = 5 and a chord of 6: f = 3, l = 4, the arc length o is 10
        // * atan(0.75), about 6.435, and s = (6.435 * 5 - 4 * 6) / 2, about 4.09.
        double s = (std::fabs(o) * r - l * c) / 2;
        // The larger arc over the same chord encloses the rest of the circle. In the example with
        // r = 5 that is 78.54 - 4.09, about 74.45, with the sign of r kept.
        if (ring[i].large)
            s = r < 0 ? -(pi * r * r - std::fabs(s)) : pi * r * r - std::fabs(s);
        arcs += s;
    }
    return polygon + arcs;
}

// The length of the arc or straight segment from a to b with a signed radius.
double segmentLength(const ZdiPosition* a, const ZdiPosition* b, double radius, bool large)
{
    if (radius == 0.0)
        return distance(a, b);
    // hgArc2D takes the radius without sign and the side as a separate flag. If it rejects the
    // values, the straight distance between the ends is used instead.
    hgArc2D arc;
    if (!arc.setByRadius(a->getX(), a->getY(), b->getX(), b->getY(), std::fabs(radius), radius < 0, large))
        return distance(a, b);
    return arc.length();
}

// Follows the arcs in a polyline as well as a ZdiArc and a circle's circumference. Other shapes
// give 0.
double shapeLength(ZdiShape* shape)
{
    if (auto* line = as<ZdiPolyline>(shape)) {
        double total = 0.0;
        for (int i = 1; i < line->numPositions(); ++i) {
            ZdiPosition* a = line->getPosition(static_cast<std::uint32_t>(i - 1));
            ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(i));
            // A null position drops both stretches that touch it; the gap is not bridged by a
            // straight line.
            if (a == nullptr || b == nullptr)
                continue;
            double radius = 0.0;
            bool large = false;
            // The radius is read from the end of the stretch. The result of getRadius can be
            // ignored because it sets radius to 0 when there is no arc, and segmentLength then
            // takes the straight distance.
            getRadius(b, radius, large);
            total += segmentLength(a, b, radius, large);
        }
        return total;
    }
    if (auto* arc = as<ZdiArc>(shape)) {
        if (arc->getStartPosition() == nullptr || arc->getEndPosition() == nullptr)
            return 0.0;
        return segmentLength(arc->getStartPosition(), arc->getEndPosition(), arc->getRadius(),
                             arc->isMajor());
    }
    if (auto* circle = as<ZdiCircle>(shape))
        return 2 * pi * circle->getRadius();
    return 0.0;
}

// Calls visit for every position an object reaches, in walk order.
template <class Visit>
void eachPosition(ZdiBase* object, Visit&& visit)
{
    if (object == nullptr)
        return;
    if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            eachPosition(set->getComposite(static_cast<std::uint32_t>(i)), visit);
        return;
    }
    // Compositions are followed too, so positions of nested features are visited. getLength,
    // getArea and numArcs stay with a feature's own spatials.
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            eachPosition(feature->getSpatial(static_cast<std::uint32_t>(i)), visit);
        for (int i = 0; i < feature->numCompositions(); ++i)
            eachPosition(feature->getComposition(static_cast<std::uint32_t>(i)), visit);
        return;
    }
    if (drgdm::isSpatialKind(object)) {
        // Going through rings() includes holes and gives curves in their walked direction.
        // Positions at joints, or in curves used by several features, are visited more than once,
        // so a visitor must tolerate repeats.
        for (const Ring& ring : rings(static_cast<ZdiSpatialObject*>(object))) {
            for (const RingEntry& entry : ring) {
                // The ends of a ZdiArc enter a ring without a null test, so the test is made here
                // and visitors can rely on a real position.
                if (entry.position != nullptr)
                    visit(entry.position);
            }
        }
        return;
    }
    if (auto* position = drgdm::asPosition(object))
        visit(position);
}

// The first or last position of a curve as the chain walks it, or null if the curve is not a
// segment with a shape.
ZdiPosition* curveEnd(ZdiCurveDirection* direction, bool last)
{
    if (direction == nullptr)
        return nullptr;
    auto* segment = as<ZdiCurveSegment>(direction->getCurve());
    if (segment == nullptr || segment->getShape() == nullptr)
        return nullptr;
    // For a signed direction the ends swap: asking for the last position gives last = true and
    // isSigned = true, so fromEnd is false and the stored start is returned, which is where a
    // backward walk ends.
    const bool fromEnd = last != direction->isSigned();
    return fromEnd ? segment->getShape()->getEndPosition() : segment->getShape()->getStartPosition();
}

// The largest distances found so far. The two values are kept apart and may come from different
// joints.
struct Gap {
    double xy = 0.0;
    double z = 0.0;
};

// Widens the gap by one pair of positions. A pair with a null is passed over, and the height
// counts only if both positions are 3D, so a 2D position never creates a height gap.
void addGap(Gap& gap, const ZdiPosition* p, const ZdiPosition* q)
{
    if (p == nullptr || q == nullptr)
        return;
    gap.xy = std::max(gap.xy, distance(p, q));
    if (drgdm::isPosition3D(p) && drgdm::isPosition3D(q))
        gap.z = std::max(gap.z, std::fabs(drgdm::heightOf(p) - drgdm::heightOf(q)));
}

// Compares the end of each curve with the start of the next, as walked. Three curves give two
// joints in a path; with closing set the last end is also compared with the first start, making
// three. A single closing curve is compared with itself.
template <class Chain>
Gap chainGap(Chain* chain, bool closing)
{
    Gap gap;
    const int n = chain->numCurves();
    for (int k = 0; k + 1 < n; ++k)
        addGap(gap, curveEnd(chain->getCurve(static_cast<std::uint32_t>(k)), true),
               curveEnd(chain->getCurve(static_cast<std::uint32_t>(k + 1)), false));
    if (closing && n >= 1)
        addGap(gap, curveEnd(chain->getCurve(static_cast<std::uint32_t>(n - 1)), true),
               curveEnd(chain->getCurve(0), false));
    return gap;
}

// How far a geometry is from being joined up: for a segment the distance between its own ends, for
// a path its inner joints, for a boundary the closing joint as well, and for a complex surface the
// worst of its exterior and interiors. Other kinds give zero.
Gap gapOf(ZdiBase* spatial)
{
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        Gap gap;
        ZdiCurveShape* shape = segment->getShape();
        if (is<ZdiPolyline>(shape) || is<ZdiArc>(shape))
            addGap(gap, shape->getStartPosition(), shape->getEndPosition());
        return gap;
    }
    if (auto* path = as<ZdiPath>(spatial))
        return chainGap(path, false);
    if (auto* boundary = as<ZdiBoundary>(spatial))
        return chainGap(boundary, true);
    if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        Gap gap = gapOf(surface->getExterior());
        for (int i = 0; i < surface->numInteriors(); ++i) {
            const Gap inner = gapOf(surface->getInterior(static_cast<std::uint32_t>(i)));
            gap.xy = std::max(gap.xy, inner.xy);
            gap.z = std::max(gap.z, inner.z);
        }
        return gap;
    }
    return {};
}

} // namespace

std::vector<Ring> rings(ZdiSpatialObject* spatial)
{
    // Starts with one empty ring, so the result is never empty even if nothing is added.
    // getCoordinates and getArea use front() without a test because of this.
    std::vector<Ring> result(1);
    addSpatial(spatial, false, result, 0);
    return result;
}

// Reads the arc that ends at a position. Both outputs are reset first, so after a false result
// they describe a straight stretch. True means that the radius attribute exists, even if its value
// is 0.
bool getRadius(ZdiPosition* position, double& radius, bool& large)
{
    radius = 0.0;
    large = false;
    if (!drgdm::isPositionWithAttributes(position))
        return false;
    DRGdmAttribute access;
    auto* value = as<ZdiRealAttribute>(access.findAttributeIn(position, "BUE$RADIUS", 0));
    if (value == nullptr)
        return false;
    radius = value->getValue();
    // The flag is optional: without it, or with a value other than 1, the smaller of the two
    // possible arcs is meant.
    if (auto* flag = as<ZdiIntegerAttribute>(access.findAttributeIn(position, "BUE$STORBUE", 0)))
        large = flag->getValue() == 1;
    return true;
}

// The index has a different meaning per kind: the ring for a path, boundary or complex surface,
// the spatial for a feature, the point for a multipoint. For a single point, segment or geometry
// surface it is ignored.
ZdiShape* getShape(ZdiGeoObject* object, int index)
{
    if (object == nullptr)
        return nullptr;
    if (auto* point = as<ZdiSinglePoint>(object))
        return point->getPosition();
    if (auto* segment = as<ZdiCurveSegment>(object))
        return segment->getShape();
    if (auto* surface = as<ZdiGeometrySurface>(object))
        return surface->getShape();
    if (is<ZdiPath>(object) || is<ZdiBoundary>(object) || is<ZdiComplexSurface>(object)) {
        const std::vector<Ring> all = rings(static_cast<ZdiSpatialObject*>(object));
        if (index < 0 || static_cast<std::size_t>(index) >= all.size() ||
            all[static_cast<std::size_t>(index)].empty())
            return nullptr;
        // The shape behind the ring's first entry, which for a chain is its first curve that
        // yielded a position. The ring vector is a temporary, but the owner pointer refers to the
        // model and outlives it.
        return all[static_cast<std::size_t>(index)].front().owner;
    }
    if (auto* feature = as<ZdiFeature>(object))
        return getShape(feature->getSpatial(static_cast<std::uint32_t>(index)), 0);
    if (auto* points = as<ZdiMultiPoint>(object))
        return getShape(points->getPoint(static_cast<std::uint32_t>(index)), 0);
    return nullptr;
}

ZdiSinglePoint* getSinglePoint(ZdiFeature* feature)
{
    if (feature == nullptr)
        return nullptr;
    for (int i = 0; i < feature->numSpatials(); ++i) {
        if (auto* point = as<ZdiSinglePoint>(feature->getSpatial(static_cast<std::uint32_t>(i))))
            return point;
    }
    return nullptr;
}

// Reads one position of an object into north, east and height. The outputs are written only on
// success; after false they keep the caller's values.
bool getCoordinates(int index, ZdiGeoObject* object, double& north, double& east, double& height)
{
    if (object == nullptr)
        return false;
    ZdiBase* spatial = object;
    if (auto* feature = as<ZdiFeature>(object)) {
        spatial = nullptr;
        // A surface feature is represented by its single point if it has one, wherever that stands
        // among the spatials. Otherwise the first surface or boundary is used.
        if (isSurface(feature)) {
            spatial = getSinglePoint(feature);
            for (int i = 0; i < feature->numSpatials() && spatial == nullptr; ++i) {
                ZdiSpatialPropertyObject* candidate = feature->getSpatial(static_cast<std::uint32_t>(i));
                if (is<ZdiComplexSurface>(candidate) || is<ZdiGeometrySurface>(candidate) ||
                    is<ZdiBoundary>(candidate))
                    spatial = candidate;
            }
        } else if (feature->numSpatials() > 0) {
            spatial = feature->getSpatial(0);
        }
    } else if (!drgdm::isSpatialKind(object)) {
        return false;
    }
    if (spatial == nullptr)
        return false;
    ZdiPosition* position = nullptr;
    // Accepts 0 to n - 1, and -1 for the last position. An empty line or another index gives null,
    // which ends in a false result.
    auto fromPolyline = [index](ZdiPolyline* line) -> ZdiPosition* {
        const int n = line->numPositions();
        if (index == -1)
            return n > 0 ? line->getPosition(static_cast<std::uint32_t>(n - 1)) : nullptr;
        if (index < 0 || index >= n)
            return nullptr;
        return line->getPosition(static_cast<std::uint32_t>(index));
    };
    if (auto* point = as<ZdiSinglePoint>(spatial)) {
        position = point->getPosition();
    } else if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        // For an arc, index 0 is the start, and 1, 2 and -1 all mean the end.
        if (auto* line = as<ZdiPolyline>(segment->getShape()))
            position = fromPolyline(line);
        else if (auto* arc = as<ZdiArc>(segment->getShape()))
            position = index == 0 ? arc->getStartPosition()
                       : (index == -1 || index == 1 || index == 2) ? arc->getEndPosition()
                                                                   : nullptr;
    } else if (is<ZdiPath>(spatial) || is<ZdiComplexSurface>(spatial) || is<ZdiBoundary>(spatial)) {
        // Only ring 0 is looked at, so holes cannot be reached. The index counts ring entries,
        // with joints twice, and -1 is not taken as the last one here.
        const std::vector<Ring> all = rings(static_cast<ZdiSpatialObject*>(spatial));
        if (index >= 0 && static_cast<std::size_t>(index) < all.front().size())
            position = all.front()[static_cast<std::size_t>(index)].position;
    } else if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        if (auto* polygon = as<ZdiPolygon>(surface->getShape())) {
            if (polygon->getBoundary() != nullptr)
                position = fromPolyline(polygon->getBoundary());
        } else if (auto* circle = as<ZdiCircle>(surface->getShape())) {
            position = circle->getCenter();
        }
    }
    if (position == nullptr)
        return false;
    // In this model y runs north and x runs east, so the two are exchanged relative to the usual
    // x, y order.
    north = position->getY();
    east = position->getX();
    height = drgdm::heightOf(position);
    return true;
}

// Gathers the range of heights over the positions that eachPosition reaches, including those of
// compositions and holes. 2D positions do not take part.
Heights getHeight(ZdiGeoObject* object)
{
    Heights heights;
    eachPosition(object, [&heights](ZdiPosition* position) {
        if (!drgdm::isPosition3D(position))
            return;
        const double z = drgdm::heightOf(position);
        // Values below -89999 are treated as no height; letting one through would spoil the
        // smallest value.
        if (z < -89999)
            return;
        heights.has = true;
        heights.largest = std::max(heights.largest, z);
        heights.smallest = std::min(heights.smallest, z);
    });
    return heights;
}

// Lengths are summed, so a curve used by two features of a set counts twice.
double getLength(ZdiGeoObject* object)
{
    if (object == nullptr)
        return 0.0;
    if (auto* feature = as<ZdiFeature>(object)) {
        double total = 0.0;
        for (int i = 0; i < feature->numSpatials(); ++i)
            total += getLength(feature->getSpatial(static_cast<std::uint32_t>(i)));
        return total;
    }
    if (auto* set = as<ZdiGeodataSet>(object)) {
        double total = 0.0;
        for (int i = 0; i < set->numComposites(); ++i)
            total += getLength(set->getComposite(static_cast<std::uint32_t>(i)));
        return total;
    }
    if (auto* segment = as<ZdiCurveSegment>(object))
        return shapeLength(segment->getShape());
    // Among geometry surfaces only a circle has a length here.
    if (auto* geometry = as<ZdiGeometrySurface>(object))
        return is<ZdiCircle>(geometry->getShape()) ? shapeLength(geometry->getShape()) : 0.0;
    // A curve is equally long in both directions, so the sign of the direction is not consulted. A
    // gap between curves, or between the last and the first, adds nothing.
    auto chainLength = [](auto* chain) {
        double total = 0.0;
        for (int i = 0; i < chain->numCurves(); ++i) {
            if (ZdiCurveDirection* direction = chain->getCurve(static_cast<std::uint32_t>(i)))
                total += getLength(direction->getCurve());
        }
        return total;
    };
    if (auto* path = as<ZdiPath>(object))
        return chainLength(path);
    if (auto* boundary = as<ZdiBoundary>(object))
        return chainLength(boundary);
    // Holes add to the length, so the result is the whole outline, inner edges included.
    if (auto* surface = as<ZdiComplexSurface>(object)) {
        double total = getLength(surface->getExterior());
        for (int i = 0; i < surface->numInteriors(); ++i)
            total += getLength(surface->getInterior(static_cast<std::uint32_t>(i)));
        return total;
    }
    return 0.0;
}

double getArea(ZdiSpatialObject* object)
{
    if (auto* feature = as<ZdiFeature>(object)) {
        double total = 0.0;
        for (int i = 0; i < feature->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
            // Paths and points of a feature are left out: ringArea joins the last entry to the
            // first, so an open path would otherwise gain an area.
            if (is<ZdiCurveSegment>(spatial) || is<ZdiComplexSurface>(spatial) ||
                is<ZdiGeometrySurface>(spatial) || is<ZdiBoundary>(spatial))
                total += getArea(spatial);
        }
        return total;
    }
    if (!drgdm::isSpatialKind(object))
        return 0.0;
    const std::vector<Ring> all = rings(object);
    // Taking the absolute value per ring makes the result independent of the direction each ring
    // runs in. An exterior of 100 with holes of 10 and 5 gives 85.
    double area = std::fabs(ringArea(all.front()));
    for (std::size_t i = 1; i < all.size(); ++i)
        area -= std::fabs(ringArea(all[i]));
    return area;
}

double getGapXY(ZdiSpatialPropertyObject* spatial)
{
    return gapOf(spatial).xy;
}

double getGapZ(ZdiSpatialPropertyObject* spatial)
{
    return gapOf(spatial).z;
}

// Counts ring entries and not distinct positions: a boundary of two lines with three positions
// each gives 6, as both joints are counted from either side. A ring number out of range gives 0.
int numPositions(ZdiSpatialPropertyObject* spatial, int ring)
{
    const std::vector<Ring> all = rings(spatial);
    if (ring < 0 || static_cast<std::size_t>(ring) >= all.size())
        return 0;
    return static_cast<int>(all[static_cast<std::size_t>(ring)].size());
}

int numArcs(ZdiGeoObject* object)
{
    int count = 0;
    // A std::function is used because the walk calls itself, which a lambda held in an auto
    // variable could not do by its own name.
    std::function<void(ZdiBase*)> walk = [&](ZdiBase* item) {
        if (item == nullptr)
            return;
        if (auto* set = as<ZdiGeodataSet>(item)) {
            for (int i = 0; i < set->numComposites(); ++i)
                walk(set->getComposite(static_cast<std::uint32_t>(i)));
        } else if (auto* feature = as<ZdiFeature>(item)) {
            for (int i = 0; i < feature->numSpatials(); ++i)
                walk(feature->getSpatial(static_cast<std::uint32_t>(i)));
        } else if (auto* segment = as<ZdiCurveSegment>(item)) {
            if (is<ZdiArc>(segment->getShape())) {
                ++count;
            } else if (auto* line = as<ZdiPolyline>(segment->getShape()); line != nullptr && line->numPositions() >= 2) {
                for (int i = 0; i < line->numPositions(); ++i) {
                    double radius = 0.0;
                    bool large = false;
                    // Counts by the presence of the radius attribute, so a stored radius of 0
                    // counts as well.
                    if (getRadius(line->getPosition(static_cast<std::uint32_t>(i)), radius, large))
                        ++count;
                }
            }
        } else if (auto* path = as<ZdiPath>(item)) {
            for (int i = 0; i < path->numCurves(); ++i)
                if (ZdiCurveDirection* d = path->getCurve(static_cast<std::uint32_t>(i)))
                    walk(d->getCurve());
        } else if (auto* boundary = as<ZdiBoundary>(item)) {
            for (int i = 0; i < boundary->numCurves(); ++i)
                if (ZdiCurveDirection* d = boundary->getCurve(static_cast<std::uint32_t>(i)))
                    walk(d->getCurve());
        } else if (auto* surface = as<ZdiComplexSurface>(item)) {
            walk(surface->getExterior());
            for (int i = 0; i < surface->numInteriors(); ++i)
                walk(surface->getInterior(static_cast<std::uint32_t>(i)));
        }
    };
    walk(object);
    return count;
}

// A complex surface answers directly; features and sets add up what they contain, and any other
// kind gives 0.
int numInteriors(ZdiGeoObject* object)
{
    if (auto* surface = as<ZdiComplexSurface>(object))
        return surface->numInteriors();
    int count = 0;
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            count += numInteriors(feature->getSpatial(static_cast<std::uint32_t>(i)));
    } else if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            count += numInteriors(set->getComposite(static_cast<std::uint32_t>(i)));
    }
    return count;
}

// For a segment this asks whether its polyline closes; the surface kinds and a boundary count by
// type alone, without a look at their positions.
bool isPolygon(ZdiGeoObject* object)
{
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        auto* line = as<ZdiPolyline>(segment->getShape());
        // The ends are dereferenced below, so an empty line must leave here. A line with one
        // position passes and counts as closed, since its first and last are the same.
        if (line == nullptr || line->numPositions() < 1)
            return false;
        const ZdiPosition* first = line->getStartPosition();
        const ZdiPosition* last = line->getEndPosition();
        // x and y are tested separately: ends that differ by 0.00005 in each count as equal, while
        // 0.0002 in either does not.
        return std::fabs(first->getX() - last->getX()) < 1e-4 &&
               std::fabs(first->getY() - last->getY()) < 1e-4;
    }
    return is<ZdiComplexSurface>(object) || is<ZdiGeometrySurface>(object) || is<ZdiBoundary>(object);
}

// Wider than isPolygon: a path counts too, and a feature counts as soon as one of its spatials or,
// at any depth, its compositions does.
bool isSurface(ZdiGeoObject* object)
{
    if (object == nullptr)
        return false;
    if (is<ZdiPath>(object) || is<ZdiComplexSurface>(object) || is<ZdiGeometrySurface>(object) ||
        is<ZdiBoundary>(object))
        return true;
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i) {
            if (isSurface(feature->getSpatial(static_cast<std::uint32_t>(i))))
                return true;
        }
        for (int i = 0; i < feature->numCompositions(); ++i) {
            if (isSurface(feature->getComposition(static_cast<std::uint32_t>(i))))
                return true;
        }
    }
    return false;
}

ZdiPosition* getClosestPosition(ZdiGeoObject* object, const ZdiPosition* target, double& best)
{
    // Also the search limit: if no position is nearer than this, the result is null and best keeps
    // this value.
    best = 100000000;
    ZdiPosition* closest = nullptr;
    eachPosition(object, [&](ZdiPosition* position) {
        // Without a target the distance is 0 for each position, and as only a strictly smaller one
        // replaces the best, the first position in walk order is returned.
        const double d = target != nullptr ? distance(position, target) : 0.0;
        if (d < best) {
            best = d;
            closest = position;
        }
    });
    return closest;
}

// Looks only at the feature's first spatial. The index is set for a polyline alone; for other
// shapes it stays -1 even when a position is returned.
ZdiPosition* getClosestKPPosition(ZdiFeature* feature, const ZdiPosition* target, double limit,
                                  int& index)
{
    index = -1;
    if (feature == nullptr || target == nullptr)
        return nullptr;
    ZdiShape* shape = getShape(feature, 0);
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        ZdiPosition* best = nullptr;
        // Starting from the limit makes it exclusive: a position exactly at that distance is not
        // taken.
        double bestDistance = limit;
        for (int i = 0; i < n; ++i) {
            ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(i));
            if (p == nullptr)
                continue;
            const double d = distance(p, target);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
                index = i;
            }
        }
        // End positions win over an inner one that is hardly nearer.
        const double reference = best != nullptr ? bestDistance : limit;
        // With an inner position at 0.5000 and an end at 0.5005, the end is chosen. The reference
        // is fixed before the loop, so both ends are measured against the same value; if both
        // qualify, the last one wins, which gives index n - 1 on a closed line.
        for (const int i : {0, n - 1}) {
            ZdiPosition* p = n > 0 ? line->getPosition(static_cast<std::uint32_t>(i)) : nullptr;
            if (p == nullptr)
                continue;
            const double d = distance(p, target);
            if (d < limit && d < reference + 0.001) {
                best = p;
                index = i;
            }
        }
        return best;
    }
    if (auto* arc = as<ZdiArc>(shape)) {
        ZdiPosition* best = nullptr;
        double bestDistance = limit;
        for (ZdiPosition* p : {arc->getStartPosition(), arc->getEndPosition()}) {
            if (p != nullptr && distance(p, target) < bestDistance) {
                bestDistance = distance(p, target);
                best = p;
            }
        }
        return best;
    }
    if (auto* circle = as<ZdiCircle>(shape)) {
        ZdiPosition* centre = circle->getCenter();
        return centre != nullptr && distance(centre, target) < limit ? centre : nullptr;
    }
    if (auto* position = drgdm::asPosition(shape))
        return position;
    return nullptr;
}

// The direction in radians from the y axis, clockwise, in the range 0 up to but not including 2 *
// pi. A null position gives -90000, which lies outside that range; coinciding positions give 0.
double getBearing(const ZdiPosition* from, const ZdiPosition* to)
{
    if (from == nullptr || to == nullptr)
        return -90000;
    // dx comes before dy on purpose, which puts zero at north. Due east gives pi / 2; due west
    // gives -pi / 2, turned into 3 * pi / 2 below.
    double bearing = std::atan2(to->getX() - from->getX(), to->getY() - from->getY());
    if (bearing < 0)
        bearing += 2 * pi;
    // A tiny negative angle plus 2 * pi can round to exactly 2 * pi, which has to become 0.
    if (bearing >= 2 * pi)
        bearing -= 2 * pi;
    return bearing;
}

// Projects the position onto the nearest segment and measures along the line from the vertex start
// to that foot. The result is positive after the vertex and negative before it. Segments are taken
// as straight, whatever radius their positions carry.
double computeDistanceAlongLine(ZdiPolyline* line, const ZdiPosition* position, int start,
                                ZdiConflictSet* conflicts)
{
    if (line == nullptr || position == nullptr)
        return 0.0;
    const int n = line->numPositions();
    if (start >= n) {
        DRGDM::addConflict(11, 21, 0, 0, nullptr, conflicts);
        return 0.0;
    }
    // A negative start means the last vertex, so distances then come out zero or negative.
    const int reference = start >= 0 ? start : n - 1;
    auto at = [line](int i) { return line->getPosition(static_cast<std::uint32_t>(i)); };
    // The nearest segment and the foot of the position on it.
    int segment = -1;
    double best = 1e300;
    double footX = 0.0;
    double footY = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const ZdiPosition* a = at(i);
        const ZdiPosition* b = at(i + 1);
        if (a == nullptr || b == nullptr)
            continue;
        const double dx = b->getX() - a->getX();
        const double dy = b->getY() - a->getY();
        const double l2 = dx * dx + dy * dy;
        // u is the share of the segment at which the foot lies. From (0,0) to (10,0) the position
        // (4,3) gives u = 0.4, foot (4,0) and distance 3. A segment without length uses its start,
        // which avoids dividing by zero.
        double u = l2 > 0 ? ((position->getX() - a->getX()) * dx + (position->getY() - a->getY()) * dy) / l2 : 0.0;
        // Keeps the foot on the segment, so a position beyond either end of the line is measured
        // to that end.
        u = std::clamp(u, 0.0, 1.0);
        const double fx = a->getX() + u * dx;
        const double fy = a->getY() + u * dy;
        const double d = std::hypot(position->getX() - fx, position->getY() - fy);
        // On a tie the earlier segment stays, for example when the nearest point is a vertex
        // shared by two segments.
        if (d < best) {
            best = d;
            segment = i;
            footX = fx;
            footY = fy;
        }
    }
    if (segment < 0)
        return 0.0;
    auto lengthBetween = [&](int from, int to) {
        double total = 0.0;
        for (int i = from; i < to; ++i) {
            if (at(i) != nullptr && at(i + 1) != nullptr)
                total += distance(at(i), at(i + 1));
        }
        return total;
    };
    // For vertices at x = 0, 10 and 20 and a foot at 14 the segment is 1. From start 0 the result
    // is 10 + 4 = 14; from the last vertex the branch below gives -(6 + 0) = -6.
    if (segment >= reference)
        return lengthBetween(reference, segment) +
               std::hypot(footX - at(segment)->getX(), footY - at(segment)->getY());
    return -(std::hypot(footX - at(segment + 1)->getX(), footY - at(segment + 1)->getY()) +
             lengthBetween(segment + 1, reference));
}

// Appends to target the part of line between the distances from and to, measured from its first
// vertex along straight segments; from is expected not to exceed to. What target already holds is
// kept. With vertices at 0, 10 and 20, from 4 and to 14, it appends 4, 10 and 14.
bool generateNewline(ZdiPolyline* line, double from, double to, ZdiPolyline* target)
{
    if (line == nullptr || target == nullptr || line->numPositions() < 2)
        return false;
    const int n = line->numPositions();
    auto at = [line](int i) { return line->getPosition(static_cast<std::uint32_t>(i)); };
    // Makes a new position from the coordinates alone, so the two lines share no positions and
    // attributes such as an arc radius are not carried over.
    auto copyOf = [](const ZdiPosition* p) -> ZdiPosition* {
        if (drgdm::isPosition3D(p))
            return new ZdiPosition3D(p->getX(), p->getY(), drgdm::heightOf(p));
        return new ZdiPosition2D(p->getX(), p->getY());
    };
    // The point at distance s from vertex i - 1 towards vertex i, where h is the length of that
    // segment. The height is interpolated: from 100 to 110 over h = 10, s = 4 gives 104. If either
    // end is 2D, so is the new point.
    auto pointAt = [&](int i, double s, double h) -> ZdiPosition* {
        const ZdiPosition* a = at(i - 1);
        const ZdiPosition* b = at(i);
        const double bearing = getBearing(a, b);
        const double x = a->getX() + std::sin(bearing) * s;
        const double y = a->getY() + std::cos(bearing) * s;
        if (drgdm::isPosition3D(a) && drgdm::isPosition3D(b)) {
            const double za = drgdm::heightOf(a);
            const double z = h > 0 ? za + (drgdm::heightOf(b) - za) * s / h : za;
            return new ZdiPosition3D(x, y, z);
        }
        return new ZdiPosition2D(x, y);
    };
    // If the two distances practically coincide, one position is appended and the work ends there.
    const bool single = std::fabs(to - from) < 0.001;
    // Holds the number of the segment in which the output began, with 0 for not yet begun.
    // Segments count from 1, so 0 is free for this.
    int started = 0;
    // A start at or just after the beginning, or before it, takes the first vertex itself and so
    // avoids a second point right beside it.
    if (from <= 0.001) {
        target->appendPosition(copyOf(at(0)));
        started = 1;
        if (single)
            return true;
    }
    double before = 0.0;
    for (int i = 1; i < n; ++i) {
        // Positions appended before a null vertex is met stay in target although the result is
        // false.
        if (at(i - 1) == nullptr || at(i) == nullptr)
            return false;
        const double h = distance(at(i - 1), at(i));
        const double after = before + h;
        // Adds the vertex between two segments. In the segment where the output began it is left
        // out: it lies before the cut, or was already appended as the first vertex. This must come
        // before the test for the end, as the vertex precedes the end point.
        if (started != 0 && i != started)
            target->appendPosition(copyOf(at(i - 1)));
        if (started == 0 && from < after) {
            target->appendPosition(pointAt(i, from - before, h));
            if (single)
                return true;
            started = i;
        }
        // The test follows the one for the start because both cuts can fall in the same segment.
        if (to < after) {
            target->appendPosition(pointAt(i, to - before, h));
            return true;
        }
        // A distance beyond the line's end stops at the last vertex.
        if (i == n - 1) {
            target->appendPosition(copyOf(at(n - 1)));
            return true;
        }
        before = after;
    }
    return true;
}

} // namespace drgdm::geometry
