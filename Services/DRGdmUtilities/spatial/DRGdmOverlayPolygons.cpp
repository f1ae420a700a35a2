// Model geometry into overlay polygons: the surfaces of a feature or set become rings of
// overlay points in the plane (Y, X). Outside a split arcs are densified; during a split
// they stay chords, cut where the cut line crosses them, and are registered so that the
// result can have them back as arcs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmOverlay.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"
#include "hgArc2D.h"
#include "hgLine2D.h"
#include "hgVector2D.h"

using drgdm::as;
using drgdm::is;

namespace {

// Arcs of a smaller radius are straight segments.
constexpr double straightRadius = 0.01;
// The source of a surface or curve converted without its feature.
constexpr std::int64_t sourceModulus = 100000000;
// A cut this near an arc's end is the end itself.
constexpr double atEnd = 1e-9;

// A source other than 0 wins, so 0 means that none was given. The fallback keeps the last eight
// digits of the object's own ID: 1234567890123 gives 67890123. IDs given by a feature pass through
// uncut.
std::int64_t sourceOf(const ZdiPersistentObject* object, std::int64_t given)
{
    return given != 0 ? given : object->getPersistentID() % sourceModulus;
}

// Picks the ring that a mode writes to: 0 is the outer ring, 1 the inner ring added last. Any
// other mode, or mode 1 before an inner ring exists, gives null, which callers take as "store
// nothing". A caller must therefore add the new inner ring before it works with mode 1.
CzkRing* overlayRingOf(int mode, CzkPolygon& polygon)
{
    if (mode == 0)
        return &polygon.outer();
    if (mode == 1 && !polygon.inners().empty())
        return &polygon.inners().back();
    return nullptr;
}

// Drops a point only when it equals the last one exactly in both coordinates. The point that came
// first stays, with its height and source. The closing point of a ring is kept, since it is
// compared with its neighbour and not with the ring's first point.
void append(CzkRing* ring, const CzkPosition& point)
{
    // Where two curves meet, and at the ends of a densified arc, a point comes twice.
    if (!ring->empty() && ring->back().first == point.first && ring->back().second == point.second)
        return;
    ring->push_back(point);
}

// The cut line in the overlay plane (Y, X): along X it is Y = centre Y, else X = centre X.
hgLine2D overlayCutLine(const ZdiPosition* centre, bool alongX)
{
    // The line is a point and a direction. For a centre with X = 100 and Y = 50, along X it runs
    // through (50, 0) in direction (0, 1); otherwise it runs through (0, 100) in direction (1, 0).
    return alongX ? hgLine2D(hgPoint2D(centre->getY(), 0.0), hgVector2D(hgPoint2D(0.0, 0.0), hgPoint2D(0.0, 1.0)))
                  : hgLine2D(hgPoint2D(0.0, centre->getX()), hgVector2D(hgPoint2D(0.0, 0.0), hgPoint2D(1.0, 0.0)));
}

// Swapping the axes mirrors the plane, so an arc turns the other way here than in (X, Y). That is
// why arcs built from these points take radius > 0 as their sense of turning, while addArcPoints,
// which works in (X, Y), takes radius < 0.
hgPoint2D overlayPlane(const ZdiPosition* p)
{
    return {p->getY(), p->getX()};
}

// Where the line crosses the arc away from its ends, from the arc's start on.
std::vector<hgPoint2D> overlayArcCuts(const hgArc2D& arc, const hgLine2D& line)
{
    std::vector<hgPoint2D> cuts;
    // An invalid arc yields no cuts, so callers treat it as one uncut piece.
    if (!arc.isValid())
        return cuts;
    hgPoint2D c1;
    hgPoint2D c2;
    const int count = arc.intersectLine(line, c1, c2);
    const double length = arc.length();
    for (int i = 0; i < count && i < 2; ++i) {
        const hgPoint2D& c = i == 0 ? c1 : c2;
        const double along = arc.distanceAlong(c);
        // A crossing at either end would make a part without length. On an arc of length 10,
        // crossings at 0 and 10 are dropped and one at 4 is kept.
        if (along > atEnd && along < length - atEnd)
            cuts.push_back(c);
    }
    // overlayArcParts takes the differences of neighbouring distances as part lengths, so the cuts
    // must ascend along the arc, whatever order the intersection gave them in.
    std::sort(cuts.begin(), cuts.end(),
              [&arc](const hgPoint2D& a, const hgPoint2D& b) { return arc.distanceAlong(a) < arc.distanceAlong(b); });
    return cuts;
}

// A part of an arc: its ends and middle in the overlay plane, and whether it goes round
// more than half the circle.
struct OverlayArcPart {
    hgPoint2D start;
    hgPoint2D middle;
    hgPoint2D end;
    // Strictly more than half: a part of exactly half the circle is not large.
    bool large = false;
};

// Turns n cuts into n + 1 parts in the arc's direction. With radius 10 and length 47.12 (three
// quarters of the circle), a cut at 40 gives parts of 40 and 7.12. Half the circle is 31.42, so
// the first part is large and the second is not; their middles lie at 20 and 43.56.
std::vector<OverlayArcPart> overlayArcParts(const hgArc2D& arc, const std::vector<hgPoint2D>& cuts)
{
    std::vector<double> at{0.0};
    for (const hgPoint2D& c : cuts)
        at.push_back(arc.distanceAlong(c));
    at.push_back(arc.length());
    const double half = std::numbers::pi * arc.radius();
    std::vector<OverlayArcPart> parts;
    // Part k runs from at[k - 1] to at[k]. Inner ends are the cut points themselves and are not
    // computed again from the distance, so two neighbouring parts meet in identical coordinates.
    for (std::size_t k = 1; k < at.size(); ++k)
        parts.push_back({k == 1 ? arc.pointAtLength(0.0) : cuts[k - 2], arc.pointAtLength((at[k - 1] + at[k]) / 2.0),
                         k + 1 == at.size() ? arc.pointAtLength(at.back()) : cuts[k - 1], at[k] - at[k - 1] > half});
    return parts;
}

// Swaps back to model order (X, Y). Each call makes a new position without height, which the
// caller must hand over to a shape; neighbouring curves thus get separate objects for the point
// they share.
ZdiPosition* overlayModelPosition(const hgPoint2D& p)
{
    return new ZdiPosition2D(p.y, p.x);
}

} // namespace

// Appends to the output without clearing it: one polygon for each composite of a set, or a single
// one for any other object. The polygon is added even when the object brings no points, so the
// order of the composites is kept. Source 0 lets the feature or surface further down supply its
// own.
int DRGdmOverlay::addPolygons(std::vector<CzkPolygon>& output, ZdiGeoObject* input, ZdiConflictSet* conflicts)
{
    if (auto* set = as<ZdiGeodataSet>(input)) {
        for (int i = 0; i < set->numComposites(); ++i) {
            output.emplace_back();
            addGeoObject(0, output.back(), set->getComposite(static_cast<std::uint32_t>(i)), 0, conflicts);
        }
        return 0;
    }
    output.emplace_back();
    addGeoObject(0, output.back(), input, 0, conflicts);
    return 0;
}

// Returns false without storing when the mode has no ring or the position is null. True means that
// the point was offered: append may still have dropped it as a repeat.
bool DRGdmOverlay::addPoint(int mode, CzkPolygon& polygon, const ZdiPosition* position, std::int64_t source)
{
    CzkRing* ring = overlayRingOf(mode, polygon);
    if (ring == nullptr || position == nullptr)
        return false;
    // The height goes through single precision, so 0.1 is stored as about 0.10000000149.
    // Comparisons with model heights must allow for that.
    const double height = drgdm::isPosition3D(position)
                              ? static_cast<double>(static_cast<float>(drgdm::heightOf(position)))
                              : drgdm::noHeight;
    append(ring, {position->getY(), position->getX(), height, source});
    return true;
}

// Walks down from features and sets to boundaries and shapes, and writes to the ring named by
// mode. Mode -1 only counts: pointCount and surfaceCount rise, but no ring is added or filled. The
// counts are taken before append drops repeated points, so pointCount can exceed the number
// stored.
int DRGdmOverlay::addGeoObject(int mode, CzkPolygon& polygon, ZdiGeoObject* object, std::int64_t source,
                               ZdiConflictSet* conflicts)
{
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
            // Only surfaces make polygons; other spatials of the feature, such as plain curves,
            // are passed over. The feature's ID becomes the source of the surface's outer points.
            if (is<ZdiComplexSurface>(spatial) || is<ZdiBoundary>(spatial) || is<ZdiGeometrySurface>(spatial))
                addGeoObject(mode, polygon, spatial, feature->getPersistentID(), conflicts);
        }
    } else if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            addGeoObject(mode, polygon, set->getComposite(static_cast<std::uint32_t>(i)), source, conflicts);
    } else if (auto* surface = as<ZdiComplexSurface>(object)) {
        addGeoObject(mode, polygon, surface->getExterior(), source, conflicts);
        for (int i = 0; i < surface->numInteriors(); ++i) {
            // The inner ring must exist before the recursion, because overlayRingOf writes to the
            // last one.
            if (mode != -1)
                polygon.inners().emplace_back();
            // Mode 0 becomes 1 for the holes, while -1 stays -1 so that counting goes on. Source 0
            // makes each hole take the ID of its own surface, even inside a feature.
            addGeoObject(mode == -1 ? -1 : mode + 1, polygon, surface->getInterior(static_cast<std::uint32_t>(i)), 0,
                         conflicts);
        }
    } else if (auto* boundary = as<ZdiBoundary>(object)) {
        source = sourceOf(boundary, source);
        ++pointCount;
        ++surfaceCount;
        DRGdmVector vector;
        vector.addSpatial(boundary, 0, 0, false);
        // The cut points have to be in the ring before it is read below. They outlive the local
        // vector, since splitArcsAtLine keeps them in ownedPositions.
        if (splitCentre != nullptr)
            splitArcsAtLine(vector, splitCentre.get(), cutAlongX);
        const DRGdmVector::Ring& ring = vector.rings.front();
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const DRGdmPoint& entry = ring[k];
            // An entry's radius describes the arc from the previous entry to this one, so the
            // first entry has none and the arc's points go in before the entry itself. During a
            // split this is skipped and the chord remains.
            if (splitCentre == nullptr && k > 0 && std::fabs(entry.radius) > straightRadius)
                addArcPoints(mode, polygon, ring[k - 1].position, entry.position, entry.radius, entry.large, source);
            ++pointCount;
            if (mode != -1)
                addPoint(mode, polygon, entry.position, source);
        }
    } else if (auto* geometry = as<ZdiGeometrySurface>(object)) {
        source = sourceOf(geometry, source);
        ++pointCount;
        ++surfaceCount;
        addShape(mode, polygon, geometry->getShape(), source, conflicts);
    } else if (auto* segment = as<ZdiCurveSegment>(object)) {
        source = sourceOf(segment, source);
        ++pointCount;
        addShape(mode, polygon, segment->getShape(), source, conflicts);
    }
    return 0;
}

// Returns the number of positions in the polyline it went through, or 0 for a missing boundary, a
// tiny circle or a shape of another kind.
int DRGdmOverlay::addShape(int mode, CzkPolygon& polygon, ZdiShape* shape, std::int64_t source,
                           ZdiConflictSet* conflicts)
{
    if (auto* polyline = as<ZdiPolyline>(shape))
        return addPolyline(mode, polygon, polyline, source);
    if (auto* polygonShape = as<ZdiPolygon>(shape))
        return polygonShape->getBoundary() != nullptr ? addPolyline(mode, polygon, polygonShape->getBoundary(), source)
                                                      : 0;
    if (auto* circle = as<ZdiCircle>(shape)) {
        const double r = circle->getRadius();
        const ZdiPosition* centre = circle->getCenter();
        if (std::fabs(r) <= straightRadius || centre == nullptr)
            return 0;
        // A large arc of three quarters and a small arc of one quarter from the lowest
        // point back to it.
        const double cx = centre->getX();
        const double cy = centre->getY();
        // With centre (100, 50) and r = 10 the positions are (100, 40), (110, 50) and (100, 40).
        // The first arc goes the long way round and the second closes the last quarter; both have
        // the same radius and turn the same way.
        auto* line = new ZdiPolyline();
        line->appendPosition(new ZdiPosition2D(cx, cy - r));
        line->appendPosition(new ZdiPosition2DWAttributes(cx + r, cy, nullptr));
        line->appendPosition(new ZdiPosition2DWAttributes(cx, cy - r, nullptr));
        auto distance = [line](int a, int b) {
            const ZdiPosition* p = line->getPosition(static_cast<std::uint32_t>(a));
            const ZdiPosition* q = line->getPosition(static_cast<std::uint32_t>(b));
            return std::hypot(p->getX() - q->getX(), p->getY() - q->getY());
        };
        // No arc fits a chord longer than the diameter, so the radius is set only when the chord
        // is short enough, with 0.001 to spare. For r = 10 the chord is 14.14 against a limit of
        // 20.001.
        if (distance(0, 1) <= std::fabs(2.0 * r) + 0.001)
            DRGDM::setRadius(line->getPosition(1), r, true, conflicts);
        if (distance(1, 2) <= std::fabs(2.0 * r) + 0.001)
            DRGDM::setRadius(line->getPosition(2), r, false, conflicts);
        ZdiCurveSegment circleCurve(nullptr, nullptr, line);
        circleCurve.addRef();
        // Circles are flattened here even during a split, and nothing in this branch registers
        // them as arcs. The shape is fetched again afterwards because the conversion may have put
        // another polyline in place of the first.
        DRGdmCalculate().arcsToPolylines(&circleCurve, conflicts, false, nullptr);
        auto* flat = as<ZdiPolyline>(circleCurve.getShape());
        return flat != nullptr ? addPolyline(mode, polygon, flat, source) : 0;
    }
    return 0;
}

// Arc points go in ahead of the position that carries the radius, as for boundaries. The result is
// the number of positions in the polyline and leaves out the points added for arcs.
int DRGdmOverlay::addPolyline(int mode, CzkPolygon& polygon, ZdiPolyline* polyline, std::int64_t source)
{
    const int n = polyline->numPositions();
    for (int k = 0; k < n; ++k) {
        ZdiPosition* position = polyline->getPosition(static_cast<std::uint32_t>(k));
        double radius = 0.0;
        bool large = false;
        if (splitCentre == nullptr && k > 0 && DRGDM::getRadius(position, radius, large))
            addArcPoints(mode, polygon, polyline->getPosition(static_cast<std::uint32_t>(k - 1)), position, radius,
                         large, source);
        ++pointCount;
        if (mode != -1)
            addPoint(mode, polygon, position, source);
    }
    return n;
}

// Densifies one arc in model coordinates. When it returns false nothing is added, and the ring
// joins the two ends by a straight line once the caller adds the end position.
bool DRGdmOverlay::addArcPoints(int mode, CzkPolygon& polygon, const ZdiPosition* start, const ZdiPosition* end,
                                double radius, bool large, std::int64_t source)
{
    if (start == nullptr || end == nullptr)
        return false;
    const hgArc2D arc(start->getX(), start->getY(), end->getX(), end->getY(), std::fabs(radius), radius < 0.0, large);
    if (!arc.isValid())
        return false;
    std::vector<hgPoint2D> points;
    // The tolerance grows with the radius but never falls below 0.0005: radius 10 gives 0.0005 and
    // radius 200 gives 0.002. The two terms meet at radius 50.
    arc.densify(points, 3, std::max(0.0005, std::fabs(radius) / 100000.0));
    CzkRing* ring = overlayRingOf(mode, polygon);
    for (const hgPoint2D& p : points) {
        ++pointCount;
        // The arc was built in (X, Y), so the coordinates are swapped for the ring. Points on the
        // arc get no height, as the arc is computed in the plane alone.
        if (ring != nullptr)
            append(ring, {p.y, p.x, drgdm::noHeight, source});
    }
    return true;
}

// Inserts a point into the ring wherever an arc crosses the line and registers each part under its
// own ends. It changes the vector and not the model; splitArcsOfSurface does the same work on the
// model's curves.
void DRGdmOverlay::splitArcsAtLine(DRGdmVector& vector, const ZdiPosition* centre, bool alongX)
{
    const hgLine2D line = overlayCutLine(centre, alongX);
    for (DRGdmVector::Ring& ring : vector.rings) {
        for (std::size_t k = 1; k < ring.size(); ++k) {
            // A copy and not a reference, because the insertions below may move the ring's
            // elements.
            const DRGdmPoint entry = ring[k];
            if (entry.radius == 0.0)
                continue;
            const ZdiPosition* p = ring[k - 1].position;
            const ZdiPosition* q = entry.position;
            const hgArc2D arc(overlayPlane(p), overlayPlane(q), std::fabs(entry.radius), entry.radius > 0.0,
                              entry.large);
            // From P on along the arc, so that the chords follow it; each part is large
            // only when it goes round more than half the circle itself.
            const std::vector<hgPoint2D> cuts = overlayArcCuts(arc, line);
            const std::vector<OverlayArcPart> parts = overlayArcParts(arc, cuts);
            const ZdiPosition* from = p;
            std::size_t at = k;
            for (std::size_t c = 0; c < cuts.size(); ++c) {
                // The ring holds bare pointers, so ownedPositions must keep the cut alive. In the
                // overlay plane y is the model's X, hence the swap.
                ownedPositions.push_back(std::make_unique<ZdiPosition2DWAttributes>(cuts[c].y, cuts[c].x, nullptr));
                ZdiPosition* cut = ownedPositions.back().get();
                registerArc(from, cut, entry.radius, parts[c].large);
                ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(at),
                            DRGdmPoint(entry.id, cut, nullptr, 0.0, false, entry.spatialType));
                ++at;
                from = cut;
            }
            // Without cuts the arc keeps the flag it came with; otherwise the last part is judged
            // by its own length.
            registerArc(from, q, entry.radius, cuts.empty() ? entry.large : parts.back().large);
            // Skips the inserted points so that they are not visited again. An arc at index 3 with
            // two cuts puts them at 3 and 4 and moves its end to 5, so the loop goes on at 6.
            k = at;
        }
    }
}

// Cuts the arcs of the model surface itself, holes included. Arc shapes become several curves in
// the boundary, while arcs inside a polyline get extra positions. Surfaces of other kinds are left
// as they are.
void DRGdmOverlay::splitArcsOfSurface(ZdiSpatialPropertyObject* spatial, const ZdiPosition* centre, bool alongX,
                                      ZdiConflictSet* conflicts)
{
    if (spatial == nullptr || centre == nullptr)
        return;
    if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        splitArcsOfSurface(surface->getExterior(), centre, alongX, conflicts);
        for (int i = 0; i < surface->numInteriors(); ++i)
            splitArcsOfSurface(surface->getInterior(static_cast<std::uint32_t>(i)), centre, alongX, conflicts);
        return;
    }
    auto* boundary = as<ZdiBoundary>(spatial);
    if (boundary == nullptr)
        return;
    const hgLine2D line = overlayCutLine(centre, alongX);
    // Each part goes through its own middle, so a part round more than half the circle
    // stays on the arc.
    for (int i = 0; i < boundary->numCurves(); ++i) {
        ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i));
        auto* segment = direction != nullptr ? as<ZdiCurveSegment>(direction->getCurve()) : nullptr;
        if (segment == nullptr)
            continue;
        if (auto* shape = as<ZdiArc>(segment->getShape())) {
            if (shape->getStartPosition() == nullptr || shape->getMidPosition() == nullptr ||
                shape->getEndPosition() == nullptr)
                continue;
            const hgArc2D arc(overlayPlane(shape->getStartPosition()), overlayPlane(shape->getMidPosition()),
                              overlayPlane(shape->getEndPosition()));
            const std::vector<hgPoint2D> cuts = overlayArcCuts(arc, line);
            if (cuts.empty()) {
                registerArcShape(shape);
                continue;
            }
            // Read while the arc is still whole, before its middle and end are replaced.
            const double radius = shape->getRadius();
            const std::vector<OverlayArcPart> parts = overlayArcParts(arc, cuts);
            // The curve keeps the first part; the others follow it in the ring's direction.
            shape->setMidPosition(overlayModelPosition(parts.front().middle));
            shape->setEndPosition(overlayModelPosition(parts.front().end));
            registerArc(shape->getStartPosition(), shape->getEndPosition(), radius, parts.front().large);
            // A signed curve is run backwards by the ring, so its later parts must stand before
            // it. Parts A, B, C give A B C when inserted at i + 1 and i + 2, but C B A when each
            // goes in at i.
            const bool reversed = direction->isSigned();
            int slot = reversed ? i : i + 1;
            for (std::size_t k = 1; k < parts.size(); ++k) {
                auto* piece = new ZdiArc(overlayModelPosition(parts[k].start), overlayModelPosition(parts[k].middle),
                                         overlayModelPosition(parts[k].end));
                registerArc(piece->getStartPosition(), piece->getEndPosition(), radius, parts[k].large);
                boundary->insertCurve(slot, new ZdiCurveDirection(reversed, new ZdiCurveSegment(
                                                                                segment->getSpatialObjectType(),
                                                                                segment->getSpatialReferenceSystem(),
                                                                                piece)));
                if (!reversed)
                    ++slot;
            }
            // Steps over the pieces just made, so that they are not cut or registered again.
            i += static_cast<int>(parts.size()) - 1;
            continue;
        }
        auto* polyline = as<ZdiPolyline>(segment->getShape());
        for (int k = 1; polyline != nullptr && k < polyline->numPositions(); ++k) {
            ZdiPosition* p = polyline->getPosition(static_cast<std::uint32_t>(k - 1));
            ZdiPosition* q = polyline->getPosition(static_cast<std::uint32_t>(k));
            double radius = 0.0;
            bool large = false;
            if (!DRGDM::getRadius(q, radius, large) || radius == 0.0)
                continue;
            const hgArc2D arc(overlayPlane(p), overlayPlane(q), std::fabs(radius), radius > 0.0, large);
            const std::vector<hgPoint2D> cuts = overlayArcCuts(arc, line);
            if (cuts.empty()) {
                registerArc(p, q, radius, large);
                continue;
            }
            const std::vector<OverlayArcPart> parts = overlayArcParts(arc, cuts);
            const ZdiPosition* from = p;
            for (std::size_t c = 0; c < cuts.size(); ++c) {
                auto* cut = new ZdiPosition2DWAttributes(cuts[c].y, cuts[c].x, nullptr);
                // The radius sits on the position where an arc ends, so each cut carries the
                // radius of the part leading up to it and the polyline keeps its arcs.
                DRGDM::setRadius(cut, radius, parts[c].large, conflicts);
                polyline->insertPosition(k, cut);
                registerArc(from, cut, radius, parts[c].large);
                from = cut;
                // The end position moves up by one with each insertion; k follows it, so the loop
                // goes on with the next segment.
                ++k;
            }
            // The flag may change for the last part: three quarters of a circle cut in the middle
            // leaves two parts that are both under half.
            DRGDM::setRadius(q, radius, parts.back().large, conflicts);
            registerArc(from, q, radius, parts.back().large);
        }
    }
}

// The key is the middle of the chord in tenths, cut towards zero: X from 100.0 to 104.3 gives
// 102.15 and so 1021. Swapping start and end gives the same key, and the record keeps both ends to
// tell the direction. Middles must stay within about 214 million for the key to fit 32 bits.
void DRGdmOverlay::registerArc(const ZdiPosition* start, const ZdiPosition* end, double radius, bool large)
{
    const ArcKey key{static_cast<std::int32_t>((start->getX() + end->getX()) * 0.5 * 10.0),
                     static_cast<std::int32_t>((start->getY() + end->getY()) * 0.5 * 10.0)};
    arcs.emplace(key, ArcRecord{radius, large, start->getX(), start->getY(), end->getX(), end->getY()});
}

// For arcs that the line leaves whole, so radius and flag can come from the shape itself.
void DRGdmOverlay::registerArcShape(ZdiArc* arc)
{
    if (arc != nullptr && arc->getStartPosition() != nullptr && arc->getEndPosition() != nullptr)
        registerArc(arc->getStartPosition(), arc->getEndPosition(), arc->getRadius(), arc->isMajor());
}

// Gathers types from an object and its parts. A set is read through its type registry and its
// composites are not visited; a complex surface is followed through its exterior. The answer is
// true once a reference system and at least one type are known. The system comes from a set, so
// for other objects it must have been found earlier.
bool DRGdmOverlay::collectSpatialTypes(ZdiGeoObject* object)
{
    auto enter = [this](ZdiSpatialObjectType* type) {
        if (type != nullptr)
            spatialTypes.emplace(type->getName(), type);
    };
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        enter(segment->getSpatialObjectType());
    } else if (auto* surface = as<ZdiComplexSurface>(object)) {
        collectSpatialTypes(surface->getExterior());
        enter(surface->getSpatialObjectType());
    } else if (auto* boundary = as<ZdiBoundary>(object)) {
        for (int i = 0; i < boundary->numCurves(); ++i)
            collectSpatialTypes(boundary->getCurve(static_cast<std::uint32_t>(i))->getCurve());
        enter(boundary->getSpatialObjectType());
    } else if (auto* set = as<ZdiGeodataSet>(object)) {
        if (auto* composed = as<ZdiComposedTypeRegistry>(set->getTypeRegistry()))
            if (ZdiSpatialPropertyTypeRegistry* spatials = composed->getSpatialPropertyTypeRegistry())
                for (int i = 0; i < spatials->numSpatialPropertyTypes(); ++i)
                    enter(spatials->getSpatialPropertyType(static_cast<std::uint32_t>(i)));
        // The first set that has a reference system decides it; later sets do not replace it.
        if (referenceSystem == nullptr)
            referenceSystem = set->getSpatialReferenceSystem();
    } else if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            collectSpatialTypes(feature->getSpatial(static_cast<std::uint32_t>(i)));
    }
    return referenceSystem != nullptr && !spatialTypes.empty();
}
