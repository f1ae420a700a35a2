// The preparation shared by both clips, and the clip in place: the curves of the set
// are cut where they cross the area's boundary, new boundary curves are laid along the
// area between the crossings, what lies outside goes, and the surfaces are rebuilt
// along the new curves.
#include "DRGdmClip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>

#include "DRGdmArc.h"
#include "DRGdmBoost.h"
#include "DRGdmCalculate.h"
#include "DRGdmEdit.h"
#include "DRGdmGeoIndexInterface.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmValidate.h"
#include "DRGdmVector.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"
#include "hgArc2D.h"
#include "hgFixedVector2D.h"
#include "hgRelPoint3D.h"

using drgdm::as;
using drgdm::is;

namespace {

// The feature check of the preparation: no geometry, shapes, positions and arcs, and
// open rings as errors.
constexpr std::uint32_t clipChecks = 1030;
// Segments and crossings nearer than this are no crossings to work with.
constexpr double tinySegment = 0.0005;
// A crossing this near a curve position is taken to be at the position.
constexpr double atPosition = 1e-6;

double clipPlanar(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}

double clipPlanar(const ZdiPosition* a, const ZdiPosition* b)
{
    return clipPlanar(a->getX(), a->getY(), b->getX(), b->getY());
}

// The caller owns the copy. It either wraps it in a unique_ptr or hands it on to a polyline, so a
// copy must not be given to both.
ZdiPosition* copyOf(const ZdiPosition* position)
{
    return static_cast<ZdiPosition*>(position->clone());
}

// Gives null both for a spatial that is no curve segment and for a curve segment with another
// shape, such as an arc. The split code calls it again after each split, because the polyline it
// held before has been replaced in the feature.
ZdiPolyline* clipPolylineOf(ZdiSpatialPropertyObject* spatial)
{
    auto* segment = as<ZdiCurveSegment>(spatial);
    return segment != nullptr ? as<ZdiPolyline>(segment->getShape()) : nullptr;
}

// A copy of the feature with its own geometry and a new identity.
ZdiFeature* copyFeature(ZdiFeature* feature)
{
    DRGdmEdit edit;
    return edit.clone(feature, false);
}

// A copy of the feature without spatials, holding the one given.
ZdiFeature* copyHolding(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial)
{
    // The spatial itself goes into the copy, not a clone of it. makeBoundaryCurves depends on
    // this: it goes on appending positions to the polyline after the feature that holds it has
    // been made.
    ZdiFeature* copy = copyFeature(feature);
    copy->clearSpatials();
    copy->addSpatial(spatial);
    return copy;
}

// What bounds the area: its surface, or its first spatial when it has none (a surface
// feature lists its reference point first).
ZdiSpatialPropertyObject* areaSpatial(ZdiFeature* area)
{
    if (area == nullptr || area->numSpatials() < 1)
        return nullptr;
    ZdiSpatialPropertyObject* surface = DRGDM::getSurface(area);
    return surface != nullptr ? surface : area->getSpatial(0);
}

} // namespace

DRGdmClip::DRGdmClip() = default;

DRGdmClip::~DRGdmClip()
{
    deleteIndex();
}

void DRGdmClip::deleteIndex()
{
    // The pointer is set to null after the deletion because this runs from the destructor, from
    // clip and from rebuildSurfaces, and findCrossings takes a null index to mean that there is
    // nothing to search.
    DRGDM::deleteIndex(index);
    index = nullptr;
}

double DRGdmClip::precision() const
{
    // The gap scaled by 1000: a maxGap of 0.004 gives 4.0. A gap of zero or less would give a
    // useless tolerance, so 0.5 stands in, the same fallback that MultiPaths uses.
    const double value = maxGap * 1000.0;
    return value > 0.0 ? value : 0.5;
}

// ---------------------------------------------------------------------------------------
// Preparation

void DRGdmClip::clip(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    // Without a set or a conflict set nothing is touched, so the set and index of an earlier call
    // stay in force.
    if (set == nullptr || conflicts == nullptr)
        return;
    std::string text;
    if (options != nullptr) {
        text = options;
    } else {
        // The default applies to a null pointer alone; an empty option string is parsed as it
        // stands.
        text = "MaxGap=0.004";
    }
    parse(text);

    DRGdmValidate validator(conflicts);
    validator.validationFlags = clipChecks;
    validator.parse(text);
    validator.validateSurfaces(set, nullptr);

    // The set is borrowed, not copied. clipFeature and its helpers change it through this pointer,
    // so clip has to run before clipFeature and the set must outlive both.
    geodata = set;

    // Polylines that carry an arc become arcs again; a composite that is not a feature
    // has no spatials to look at.
    DRGdmArc arcs;
    DRGdmAttribute attributes;
    // Candidates are gathered first and converted afterwards, so the set is not altered while its
    // composites and spatials are being walked. A feature is listed once for each spatial that can
    // become an arc, and makeArcFromPolyline is called for it as often.
    std::vector<ZdiFeature*> listed;
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        for (int s = 0; s < feature->numSpatials(); ++s)
            if (arcs.canMakeArc(feature, feature->getSpatial(static_cast<std::uint32_t>(s)), conflicts)) {
                attributes.deleteAttributeOfObject(feature, "GEOMETRITYPE", 0);
                listed.push_back(feature);
            }
    }
    for (ZdiFeature* feature : listed)
        arcs.makeArcFromPolyline(feature, set);

    reportBoundaryUse(set, conflicts);
    // The index is built after the polylines have been turned into arcs, so that it covers the
    // curves clipFeature will meet. An index from an earlier call is deleted first, as the
    // assignment would otherwise lose it.
    deleteIndex();
    index = DRGDM::newIndex(set, conflicts);

    if (deleteObjectCode)
        for (int i = 0; i < set->numComposites(); ++i)
            attributes.deleteAttributeOfObject(set->getComposite(static_cast<std::uint32_t>(i)), "OBJEKTKODE", 0);
}

// ---------------------------------------------------------------------------------------
// The clip in place

void DRGdmClip::clipFeature(ZdiFeature* area, ZdiConflictSet* conflicts)
{
    // Nothing happens for an area without spatials, or when clip has not yet supplied a set.
    ZdiSpatialPropertyObject* spatial = areaSpatial(area);
    if (spatial == nullptr || geodata == nullptr)
        return;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    const bool clockwise = DRGDM::IsClockwise(spatial, true, true);

    // The list collects the whole outline before any new curve is made. Each segment contributes
    // its start vertex and what was found on it, but not its end, so the last position of a ring
    // is added separately: a ring of five positions gives four segment starts plus that last one.
    boundary.clear();
    for (const DRGdmVector::Ring& ring : rings.rings) {
        for (std::size_t k = 1; k < ring.size(); ++k) {
            ZdiPosition* p0 = ring[k - 1].position;
            ZdiPosition* p1 = ring[k].position;
            // Where two curves of the area meet, their common position is listed twice.
            if (p0 == nullptr || p1 == nullptr || clipPlanar(p0, p1) == 0.0)
                continue;
            walkBoundarySegment(p0, p1, boundary, conflicts);
        }
        if (!ring.empty() && ring.back().position != nullptr)
            boundary.push_back({std::unique_ptr<ZdiPosition>(copyOf(ring.back().position)), areaVertex});
    }

    // The order matters. Walking the outline has split the curves into pieces within their own
    // features; keepInsidePieces gives each further inside piece a feature of its own.
    // removeOutside can then judge a curve feature by its first spatial alone. Running it earlier
    // would drop or keep all pieces together.
    keepInsidePieces(area);
    std::vector<std::int64_t> ids;
    const bool none = makeBoundaryCurves(area, ids);
    removeOutside(area, none);

    // The area as boost sees it, for the guide of the special surface types; a complex
    // surface gives its rings too.
    clipArea.clear();
    if (is<ZdiComplexSurface>(spatial)) {
        DRGdmBoost settings(true);
        settings.featureToBoostPolygon(area, spatial, clipArea);
    } else {
        DRGdmBoost settings(false);
        DRGDM::spatialToBoostRings(&settings, area, spatial, clipArea.outer(), false);
    }
    // Boost expects closed rings with the orientation its polygon type prescribes. Without this
    // step, areas computed against this polygon could come out negative or wrong.
    boost::geometry::correct(clipArea);

    // When no boundary curve was made, removeOutside has already judged the surfaces by their
    // reference points, and there are no new curves to rebuild them along.
    if (!none) {
        rebuildSurfaces(ids, clockwise, conflicts);
        removeSurfacesOutside(area);
    }
    boundary.clear();
}

void DRGdmClip::walkBoundarySegment(ZdiPosition* p0, ZdiPosition* p1, BoundaryList& list,
                                    ZdiConflictSet* conflicts)
{
    // The start vertex goes in before the search so that it precedes everything found on the
    // segment. Its kind is filled in afterwards from what findCrossings reports;
    // makeBoundaryCurves treats kinds other than crossing, alongBegins and alongEnds as plain
    // vertices.
    list.push_back({std::unique_ptr<ZdiPosition>(copyOf(p0)), areaVertex});
    const std::size_t start = list.size() - 1;
    Crossings crossings;
    list[start].kind = findCrossings(p0, p1, crossings, conflicts);
    if (crossings.empty())
        return;

    // The runs along boundary curves, joined where they meet or overlap.
    const double length = clipPlanar(p0, p1);
    // maxGap expressed as a fraction of this segment, since runs are measured from 0 at p0 to 1 at
    // p1. With maxGap 0.004 and a segment of length 2, slack is 0.002.
    const double slack = length > 0.0 ? maxGap / length : 0.0;
    std::vector<std::pair<double, double>> runs;
    // Entries without a position are runs. Those no longer than the slack are dropped, which
    // includes the entries from 0 to 0 that mark a curve lying along the area without being a
    // boundary curve.
    for (const Crossing& c : crossings)
        if (c.position == nullptr && c.to - c.from > slack)
            runs.emplace_back(c.from, c.to);
    // Sorted by their start, runs need comparing with the last joined one only. For example, 0.1
    // to 0.4 and 0.4 to 0.7 become 0.1 to 0.7, while a run from 0.8 stays separate. The maximum
    // keeps a long run from being shortened by one that lies within it.
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<double, double>> joined;
    for (const auto& run : runs)
        if (!joined.empty() && run.first <= joined.back().second + slack)
            joined.back().second = std::max(joined.back().second, run.second);
        else
            joined.push_back(run);

    // Crossings and the ends of the runs, from p0 towards p1; a crossing inside a run is
    // no place where new curves part.
    const double dx = p1->getX() - p0->getX();
    const double dy = p1->getY() - p0->getY();
    auto along = [&](const ZdiPosition* p) {
        return length > 0.0 ? ((p->getX() - p0->getX()) * dx + (p->getY() - p0->getY()) * dy) / (length * length)
                            : 0.0;
    };
    struct Event {
        double at;
        BoundaryEntry entry;
    };
    std::vector<Event> events;
    for (Crossing& c : crossings) {
        if (c.position == nullptr)
            continue;
        const double at = along(c.position.get());
        // The slack leaves crossings near the ends of a run uncovered. They stay in the list as
        // events, and appendBoundaryEntry settles which of the two entries survives.
        const bool covered = std::any_of(joined.begin(), joined.end(), [&](const auto& run) {
            return at > run.first + slack && at < run.second - slack;
        });
        if (!covered)
            events.push_back({at, {std::move(c.position), c.kind}});
    }
    for (const auto& [from, to] : joined) {
        events.push_back({from, {std::make_unique<ZdiPosition2D>(p0->getX() + from * dx, p0->getY() + from * dy),
                                 alongBegins}});
        events.push_back(
            {to, {std::make_unique<ZdiPosition2D>(p0->getX() + to * dx, p0->getY() + to * dy), alongEnds}});
    }
    // The sort has to be stable: crossings were added before run ends, so at equal places the run
    // end comes later and replaces the crossing in appendBoundaryEntry. The reverse order would
    // give the same survivor there, but two touching entries of runs would not be sure to keep
    // their order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    for (Event& event : events)
        appendBoundaryEntry(list, std::move(event.entry));
}

// Merges an entry with the last one when they lie nearer than maxGap, and gives false when the new
// entry was not added. Run ends outrank crossings, and crossings outrank area vertices: a crossing
// on the start vertex takes its place, while a crossing on a run end is dropped.
bool DRGdmClip::appendBoundaryEntry(BoundaryList& list, BoundaryEntry entry)
{
    if (!list.empty() && clipPlanar(list.back().position.get(), entry.position.get()) < maxGap) {
        const std::int32_t last = list.back().kind;
        const bool run = entry.kind == alongBegins || entry.kind == alongEnds;
        const bool lastRun = last == alongBegins || last == alongEnds;
        if (!run && (last == crossing || lastRun))
            return false;
        if (run && last == alongEnds && entry.kind == alongBegins) {
            // Two runs meet: the boundary runs along curves on through this point.
            list.pop_back();
            return false;
        }
        list.pop_back();
    }
    list.push_back(std::move(entry));
    return true;
}

std::int32_t DRGdmClip::findCrossings(ZdiPosition* p0, ZdiPosition* p1, Crossings& crossings,
                                      ZdiConflictSet* conflicts)
{
    // Without an index no curve is examined, and p0 remains a plain area vertex.
    if (index == nullptr || geodata == nullptr)
        return areaVertex;
    const double g = maxGap;
    // The search rectangle is widened by maxGap on each side so that curves which merely touch the
    // segment within the tolerance are found too. For a horizontal or vertical segment this also
    // keeps the rectangle from having no width.
    std::unique_ptr<ZdiFeatureSet> found(index->findInRectangle(
        geodata, std::min(p0->getX(), p1->getX()) - g, std::min(p0->getY(), p1->getY()) - g,
        std::max(p0->getX(), p1->getX()) + g, std::max(p0->getY(), p1->getY()) + g));
    if (found == nullptr || found->numFeatures() == 0)
        return areaVertex;
    std::int32_t result = areaVertex;
    // Guards against a feature being listed twice in the result: a second pass would meet the
    // pieces of the first split and cut or report them again.
    std::set<ZdiFeature*> seen;
    for (int f = 0; f < found->numFeatures(); ++f) {
        auto* feature = as<ZdiFeature>(found->getFeature(static_cast<std::uint32_t>(f)));
        if (feature == nullptr || !seen.insert(feature).second)
            continue;
        // The pieces a split appends have been looked at by the split itself.
        const int n = feature->numSpatials();
        for (int a = 0; a < n; ++a) {
            auto* segment = as<ZdiCurveSegment>(feature->getSpatial(static_cast<std::uint32_t>(a)));
            if (segment == nullptr || segment->getShape() == nullptr)
                continue;
            int o = 0;
            if (is<ZdiPolyline>(segment->getShape()))
                o = splitPolylineAtSegment(feature, a, p0, p1, crossings, conflicts);
            else if (is<ZdiArc>(segment->getShape()))
                o = splitArcAtSegment(feature, a, p0, p1, crossings, conflicts);
            else
                continue;
            // The break ends the work on this feature only; other features can still add
            // crossings. Once the result is alongCurve, later features cannot lower it, as both
            // branches below keep it.
            if (o == alongCurve) {
                result = alongCurve;
                break;
            }
            // Touching one end and then the other, even by different curves, adds up to
            // alongCurve. A plain crossing leaves the result alone, because it is passed back
            // through the list of crossings.
            if (o == nearFirstEnd)
                result = result == alongCurve || result == nearSecondEnd ? alongCurve : nearFirstEnd;
            else if (o == nearSecondEnd)
                result = result == alongCurve || result == nearFirstEnd ? alongCurve : nearSecondEnd;
        }
    }
    return result;
}

// Replaces the curve at spatialIndex by the first piece, appends the second to the feature and
// returns the second's index. Positions A B C D split at 2 with a new point P give A B P and P C
// D; with P equal to C they give A B C and C D. The point passes to the first piece. Callers must
// fetch the polyline again, since the old one has been replaced.
int DRGdmClip::splitPolylineAt(ZdiFeature* feature, int spatialIndex, ZdiPolyline* polyline, int at,
                               ZdiPosition* point)
{
    // The first piece holds positions 0 to at - 1 and the point, the second the point
    // and the positions from `at` on; a point that is a curve position itself is not
    // repeated.
    auto* old = as<ZdiCurveSegment>(feature->getSpatial(static_cast<std::uint32_t>(spatialIndex)));
    const int n = polyline->numPositions();
    auto* first = new ZdiPolyline();
    for (int k = 0; k < at; ++k)
        first->appendPosition(copyOf(polyline->getPosition(static_cast<std::uint32_t>(k))));
    auto* second = new ZdiPolyline();
    second->appendPosition(copyOf(point));
    // The exact comparison with zero is enough here, because a split at an existing position is
    // passed a copy of that very position.
    const bool isPosition = at < n && clipPlanar(point, polyline->getPosition(static_cast<std::uint32_t>(at))) == 0.0;
    for (int k = isPosition ? at + 1 : at; k < n; ++k)
        second->appendPosition(copyOf(polyline->getPosition(static_cast<std::uint32_t>(k))));
    first->appendPosition(point);
    ZdiSpatialObjectType* type = old->getSpatialObjectType();
    ZdiSpatialReferenceSystem* srs = old->getSpatialReferenceSystem();
    feature->setSpatial(static_cast<std::uint32_t>(spatialIndex), new ZdiCurveSegment(type, srs, first));
    feature->addSpatial(new ZdiCurveSegment(type, srs, second));
    return feature->numSpatials() - 1;
}

int DRGdmClip::splitPolylineAtSegment(ZdiFeature* feature, int spatialIndex, ZdiPosition* p0, ZdiPosition* p1,
                                      Crossings& crossings, ZdiConflictSet* conflicts)
{
    const double g = maxGap;
    const double x0 = p0->getX();
    const double y0 = p0->getY();
    const double x1 = p1->getX();
    const double y1 = p1->getY();
    const double length = clipPlanar(p0, p1);
    if (length < g)
        return 6;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // Where a point lies along the area segment (0 at p0, 1 at p1) and how far from its line.
    auto along = [&](const ZdiPosition* p) { return ((p->getX() - x0) * dx + (p->getY() - y0) * dy) / (length * length); };
    // The cross product divided by the length is the distance from the segment's line. For p0 (0,
    // 0), p1 (10, 0) and a point (4, 3), along gives 0.4 and off gives 3. Both divide by the
    // length, so the short-segment return above must come first.
    auto off = [&](const ZdiPosition* p) { return std::fabs((p->getX() - x0) * dy - (p->getY() - y0) * dx) / length; };

    const bool boundaryCurve = isBoundaryType(feature, conflicts);
    int code = 0;
    int a = spatialIndex;
    ZdiPolyline* polyline = clipPolylineOf(feature->getSpatial(static_cast<std::uint32_t>(a)));
    if (polyline == nullptr)
        return code;
    for (int i = 1; i < polyline->numPositions(); ++i) {
        // Read again on each turn, because a split below exchanges the polyline for the second
        // piece, which has its own count.
        const int n = polyline->numPositions();
        ZdiPosition* q0 = polyline->getPosition(static_cast<std::uint32_t>(i - 1));
        ZdiPosition* q1 = polyline->getPosition(static_cast<std::uint32_t>(i));
        const double segment = clipPlanar(q0, q1);
        if (segment < g) {
            if (n == 2)
                return 6;
            continue;
        }
        // A cheap rejection of curve segments wholly to the left of or below the area segment.
        // Those to the right or above pass on and are dropped later, by the clamped run or by the
        // range of s and t.
        if (std::max(q0->getX(), q1->getX()) < std::min(x0, x1) - g ||
            std::max(q0->getY(), q1->getY()) < std::min(y0, y1) - g)
            continue;
        const bool near0 = std::min(clipPlanar(p0, q0), clipPlanar(p1, q0)) < g;
        const bool near1 = std::min(clipPlanar(p0, q1), clipPlanar(p1, q1)) < g;

        // A curve segment on the area's line: the part of the area segment it covers is a
        // run along a boundary curve.
        if (off(q0) < g && off(q1) < g) {
            // The clamping cuts the covered part to the area segment: a curve from -0.2 to 0.5
            // gives the run 0 to 0.5. A collinear curve beyond p1, say from 1.2 to 1.5, gives a
            // start of 1.2 and an end of 1, and the test for to > from discards it.
            const double from = std::max(0.0, std::min(along(q0), along(q1)));
            const double to = std::min(1.0, std::max(along(q0), along(q1)));
            // The curve segment joins both ends of the area segment, so it covers all of it. A
            // boundary curve records the full run from 0 to 1; another curve records an empty one.
            if (near0 && near1 && (clipPlanar(p0, q0) < g) != (clipPlanar(p0, q1) < g)) {
                crossings.push_back({nullptr, alongCurve, 0.0, boundaryCurve ? 1.0 : 0.0});
                return alongCurve;
            }
            if (near0 || near1)
                code = near0 ? nearFirstEnd : nearSecondEnd;
            if (boundaryCurve && to > from)
                crossings.push_back({nullptr, alongCurve, from, to});
            continue;
        }
        if (near0 && near1) {
            crossings.push_back({nullptr, alongCurve, 0.0, 0.0});
            return alongCurve;
        }
        if (near0 || near1) {
            code = near0 ? nearFirstEnd : nearSecondEnd;
            // The curve meets the area at the segment's start vertex (p1 is the next
            // segment's start): a boundary curve that ends or passes there is where the
            // new curves part, and a curve passing there is split there.
            const bool atFirst = near0 && clipPlanar(p0, q0) < g;
            // A q1 that is not the curve's last position becomes q0 on the next turn and is
            // handled there. Counting it here as well would report the same meeting twice, so q1
            // counts only where the curve ends.
            const bool lastAtFirst = near1 && clipPlanar(p0, q1) < g && i == n - 1;
            if (atFirst || lastAtFirst) {
                ZdiPosition* meeting = atFirst ? q0 : q1;
                if (boundaryCurve)
                    crossings.push_back({std::unique_ptr<ZdiPosition>(copyOf(meeting)), crossing});
                // A curve that starts at the vertex has nothing before it to split off. Otherwise
                // the second piece begins with the segment just examined, so i is set to 1 and the
                // loop's increment moves on to the one after it.
                if (atFirst && i - 1 > 0) {
                    a = splitPolylineAt(feature, a, polyline, i - 1, copyOf(q0));
                    polyline = clipPolylineOf(feature->getSpatial(static_cast<std::uint32_t>(a)));
                    i = 1;
                }
            }
            continue;
        }
        // Segments below maxGap have been skipped already, so this takes effect only when maxGap
        // is set smaller than tinySegment.
        if (segment < tinySegment || length < tinySegment)
            continue;
        const double xq0 = q0->getX();
        const double yq0 = q0->getY();
        const double xq1 = q1->getX();
        const double yq1 = q1->getY();
        // s runs along the curve segment and t along the area segment. For an area segment (0, 0)
        // to (10, 0) and a curve segment (4, -2) to (4, 2), den is -40, s is 0.5 and t is 0.4,
        // which puts the crossing at (4, 0). A den of zero means parallel segments.
        const double den = (y1 - y0) * (xq1 - xq0) - (x1 - x0) * (yq1 - yq0);
        if (den == 0.0)
            continue;
        const double s = ((x1 - x0) * (yq0 - y0) - (y1 - y0) * (xq0 - x0)) / den;
        const double t = ((xq1 - xq0) * (yq0 - y0) - (yq1 - yq0) * (xq0 - x0)) / den;
        if (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0)
            continue;
        code = crossing;
        const double cx = xq0 + s * (xq1 - xq0);
        const double cy = yq0 + s * (yq1 - yq0);
        // Curves of other types are split as well, so that their outside parts can go, but new
        // boundary curves part only where a boundary curve crosses.
        if (boundaryCurve)
            crossings.push_back({std::make_unique<ZdiPosition2D>(cx, cy), crossing});

        // A crossing at a position of the curve splits there; at the curve's own first or
        // last position there is nothing to split.
        const bool atStart = clipPlanar(cx, cy, xq0, yq0) < atPosition;
        const bool atEnd = !atStart && clipPlanar(cx, cy, xq1, yq1) < atPosition;
        if ((atStart && i == 1) || (atEnd && i == n - 1))
            continue;
        ZdiPosition* point = nullptr;
        int at = i;
        if (atStart) {
            point = copyOf(q0);
            at = i - 1;
        } else if (atEnd) {
            point = copyOf(q1);
        } else {
            // The new vertex takes its height from the two curve positions around it, and becomes
            // a plain 2D position when none can be interpolated. Conflicts raised by the attempt
            // go into a scratch set and do not reach the caller's.
            double height = drgdm::noHeight;
            ZdiPosition2D plain(cx, cy);
            ZdiConflictSet scratch;
            if (DRGdmCalculate().interpolateHeight(q0, q1, &plain, height, &scratch))
                point = new ZdiPosition3D(cx, cy, height);
            else
                point = new ZdiPosition2D(cx, cy);
        }
        a = splitPolylineAt(feature, a, polyline, at, point);
        polyline = clipPolylineOf(feature->getSpatial(static_cast<std::uint32_t>(a)));
        // The second piece's first segment starts at the split point: go on with the next.
        i = 1;
    }
    return code;
}

int DRGdmClip::splitArcAtSegment(ZdiFeature* feature, int spatialIndex, ZdiPosition* p0, ZdiPosition* p1,
                                 Crossings& crossings, ZdiConflictSet*)
{
    auto* segment = as<ZdiCurveSegment>(feature->getSpatial(static_cast<std::uint32_t>(spatialIndex)));
    auto* arc = segment != nullptr ? as<ZdiArc>(segment->getShape()) : nullptr;
    if (arc == nullptr || arc->getStartPosition() == nullptr || arc->getMidPosition() == nullptr ||
        arc->getEndPosition() == nullptr)
        return 0;
    // These point into the arc itself, so moving an end in handle changes the stored curve, not a
    // copy.
    ZdiPosition* start = arc->getStartPosition();
    ZdiPosition* end = arc->getEndPosition();
    const hgArc2D shape(start->getX(), start->getY(), arc->getMidPosition()->getX(), arc->getMidPosition()->getY(),
                        end->getX(), end->getY());
    if (!shape.isValid())
        return 0;
    const double g = maxGap;
    const hgPoint2D a(p0->getX(), p0->getY());
    const hgPoint2D b(p1->getX(), p1->getY());
    if (shape.distance(a) < g && shape.distance(b) < g)
        return alongCurve;

    hgRelPoint3D first;
    hgRelPoint3D second;
    const int count = shape.intersectSegment(hgFixedVector2D(a, b), first, second);
    // A crossing near an end moves the end onto it; the others are where the arc parts.
    std::vector<hgPoint2D> cuts;
    auto handle = [&](const hgRelPoint3D& r) {
        ZdiPosition* endpoint = nullptr;
        if (clipPlanar(r.x, r.y, start->getX(), start->getY()) < g)
            endpoint = start;
        else if (clipPlanar(r.x, r.y, end->getX(), end->getY()) < g)
            endpoint = end;
        if (endpoint != nullptr) {
            endpoint->setX(r.x);
            endpoint->setY(r.y);
            crossings.push_back({std::unique_ptr<ZdiPosition>(copyOf(endpoint)), crossing});
            return;
        }
        cuts.emplace_back(r.x, r.y);
    };
    if (count >= 2)
        handle(second);
    if (count >= 1)
        handle(first);
    if (!cuts.empty()) {
        // The arc is built again from its positions, because handle may have moved one of its ends
        // since shape was made. The lengths for the cuts have to match the arc as it now stands.
        const hgArc2D whole(start->getX(), start->getY(), arc->getMidPosition()->getX(),
                            arc->getMidPosition()->getY(), end->getX(), end->getY());
        std::vector<double> along;
        for (const hgPoint2D& c : cuts)
            along.push_back(whole.distanceAlong(c));
        // Cuts are ordered by their distance along the arc. On an arc of length 10, cuts at 7 and
        // 3 give 0, 3, 7, 10 and so three pieces, with their middle positions at 1.5, 5 and 8.5.
        std::sort(along.begin(), along.end());
        along.insert(along.begin(), 0.0);
        along.push_back(whole.length());
        ZdiSpatialObjectType* type = segment->getSpatialObjectType();
        ZdiSpatialReferenceSystem* srs = segment->getSpatialReferenceSystem();
        int slot = spatialIndex;
        for (std::size_t k = 1; k < along.size(); ++k) {
            // The outer ends come from the arc's own positions rather than from a computed length,
            // so rounding cannot pull them away from neighbouring curves.
            const hgPoint2D s = k == 1 ? hgPoint2D(start->getX(), start->getY()) : whole.pointAtLength(along[k - 1]);
            const hgPoint2D m = whole.pointAtLength((along[k - 1] + along[k]) / 2.0);
            const hgPoint2D e = k + 1 == along.size() ? hgPoint2D(end->getX(), end->getY())
                                                      : whole.pointAtLength(along[k]);
            auto* piece = new ZdiCurveSegment(type, srs,
                                              new ZdiArc(new ZdiPosition2D(s.x, s.y), new ZdiPosition2D(m.x, m.y),
                                                         new ZdiPosition2D(e.x, e.y)));
            if (k == 1)
                feature->setSpatial(static_cast<std::uint32_t>(slot), piece);
            else
                feature->addSpatial(piece);
            if (k + 1 < along.size())
                crossings.push_back({std::make_unique<ZdiPosition2D>(e.x, e.y), crossing});
        }
    }
    return crossings.empty() ? 0 : 1;
}

void DRGdmClip::keepInsidePieces(ZdiFeature* area)
{
    DRGdmCalculate calculate;
    DRGdmVector rings;
    rings.addSpatial(areaSpatial(area), 0, 0, false);
    // A piece that runs along the area's boundary belongs to what remains, as in
    // removeOutside.
    auto isInside = [&](const ZdiPosition* p) {
        unsigned nearest = 0;
        return calculate.isInside(p, area) || calculate.getDistanceToPointList(p, rings.rings, nearest) <= maxGap;
    };
    // The count is taken before the loop, as inside pieces are added to the end of the set. Those
    // new features hold one piece each and need no second look.
    const int count = geodata->numComposites();
    for (int i = 0; i < count; ++i) {
        auto* feature = as<ZdiFeature>(geodata->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr || feature->numSpatials() <= 1)
            continue;
        int k = 0;
        // The first inside piece stays in the feature and each later one moves to a feature of its
        // own. Pieces outside, inside, outside, inside leave the second in place and move the
        // fourth. The last remaining piece is kept even when outside; removeOutside decides on it.
        // Because removal shifts the rest down, k stays put after one.
        while (feature->numSpatials() > 1 && k < feature->numSpatials()) {
            auto* segment = as<ZdiCurveSegment>(feature->getSpatial(static_cast<std::uint32_t>(k)));
            // A spatial that is no curve segment ends the work on this feature, so a surface
            // feature that lists its reference point first is left whole.
            if (segment == nullptr)
                break;
            // A piece without a shape to test counts as inside, like other shapes.
            bool inside = true;
            if (auto* polyline = as<ZdiPolyline>(segment->getShape()); polyline != nullptr &&
                                                                        polyline->numPositions() >= 2) {
                // The middle of the first segment is tested instead of an end, since the ends of a
                // piece often lie on the area's boundary. One point can speak for the piece
                // because the curves were split where they cross the outline.
                const ZdiPosition* a = polyline->getPosition(0);
                const ZdiPosition* b = polyline->getPosition(1);
                const ZdiPosition2D middle((a->getX() + b->getX()) / 2.0, (a->getY() + b->getY()) / 2.0);
                inside = isInside(&middle);
            } else if (auto* arc = as<ZdiArc>(segment->getShape()); arc != nullptr && arc->getMidPosition()) {
                inside = isInside(arc->getMidPosition());
            }
            if (!inside) {
                feature->removeSpatial(static_cast<std::uint32_t>(k));
            } else if (k == 0) {
                k = 1;
            } else {
                // The extra reference keeps the piece alive between its removal from the old
                // feature and its arrival in the new one; it is given back once the new feature
                // holds it.
                segment->addRef();
                feature->removeSpatial(static_cast<std::uint32_t>(k));
                geodata->addComposite(copyHolding(feature, segment));
                segment->release();
            }
        }
    }
}

// Walks the outline and cuts it into new curves at crossings, leaving out the runs along existing
// boundary curves. The entries vertex A, crossing X, vertices B, C and A give the curves A X and X
// B C A. The ids of the curves added are for rebuildSurfaces; the result is true when there are
// none.
bool DRGdmClip::makeBoundaryCurves(ZdiFeature* area, std::vector<std::int64_t>& ids)
{
    ZdiFeature* open = nullptr;
    ZdiPolyline* line = nullptr;
    bool none = true;
    // Over a run along boundary curves no curve is open.
    bool along = false;
    auto append = [&](const ZdiPosition* p) {
        const int n = line->numPositions();
        if (n == 0 || clipPlanar(line->getPosition(static_cast<std::uint32_t>(n - 1)), p) >= maxGap)
            line->appendPosition(copyOf(p));
    };
    auto close = [&]() {
        if (open == nullptr)
            return;
        // A single position makes no curve. This arises, for instance, where one run ends and the
        // next begins at the same vertex. The feature was never added to the set, so it is deleted
        // here.
        if (line->numPositions() > 1) {
            geodata->addComposite(open);
            ids.push_back(open->getPersistentID());
            none = false;
        } else {
            delete open;
        }
        open = nullptr;
        line = nullptr;
    };
    auto start = [&](const ZdiPosition* p) {
        line = new ZdiPolyline();
        open = copyHolding(area, new ZdiCurveSegment(nullptr, nullptr, line));
        if (p != nullptr)
            line->appendPosition(copyOf(p));
    };
    for (const BoundaryEntry& entry : boundary) {
        const ZdiPosition* p = entry.position.get();
        switch (entry.kind) {
        case crossing:
            if (along)
                break;
            // A crossing at the only position of the open curve leaves it as it is.
            if (open != nullptr && line->numPositions() == 1 && clipPlanar(line->getPosition(0), p) < maxGap)
                break;
            // The crossing belongs to both curves: it closes the open one and starts the next, so
            // the two share that position.
            if (open != nullptr) {
                append(p);
                close();
            }
            start(p);
            break;
        case alongBegins:
            if (open != nullptr) {
                append(p);
                close();
            }
            along = true;
            break;
        case alongEnds:
            // The curve starts at the point where the run stops, so that it joins the existing
            // boundary curve there.
            close();
            along = false;
            start(p);
            break;
        default:
            if (along)
                break;
            // A crossing and the end of a run each open a curve at once, so outside a run no curve
            // is open here only until the first one has been started.
            if (open == nullptr)
                start(nullptr);
            append(p);
            break;
        }
    }
    // The last vertex of the list is in the curve already.
    close();
    return none;
}

void DRGdmClip::removeOutside(ZdiFeature* area, bool none)
{
    ZdiSpatialPropertyObject* spatial = areaSpatial(area);
    if (spatial == nullptr)
        return;
    DRGdmVector rings;
    rings.addSpatial(spatial, 0, 0, false);
    DRGdmCalculate calculate;
    // The index moves on only when nothing was removed, because a removal brings the next
    // composite to the same place. Composites that are not features are kept.
    for (int i = 0; i < geodata->numComposites();) {
        auto* feature = as<ZdiFeature>(geodata->getComposite(static_cast<std::uint32_t>(i)));
        bool remove = false;
        if (feature != nullptr) {
            const bool surface = DRGDM::isSurface(feature);
            ZdiSpatialPropertyObject* examined =
                surface ? DRGDM::getSinglePoint(feature)
                        : (feature->numSpatials() > 0 ? feature->getSpatial(0) : nullptr);
            if (auto* point = as<ZdiSinglePoint>(examined)) {
                // A point feature outside the area goes in either case. A surface goes here only
                // when no boundary curves were made; otherwise its reference point may lie outside
                // while part of the surface lies inside, and removeSurfacesOutside decides later.
                if ((none || !surface) && !calculate.isInside(point->getPosition(), area))
                    remove = true;
            } else if (examined != nullptr && is<ZdiCurveSegment>(feature->getSpatial(0))) {
                ZdiShape* shape = as<ZdiCurveSegment>(feature->getSpatial(0))->getShape();
                if (auto* arc = as<ZdiArc>(shape)) {
                    remove = !calculate.isInside(arc->getMidPosition(), area);
                } else if (auto* polyline = as<ZdiPolyline>(shape)) {
                    if (polyline->numPositions() < 2) {
                        remove = true;
                    } else {
                        const ZdiPosition* a = polyline->getPosition(0);
                        const ZdiPosition* b = polyline->getPosition(1);
                        const ZdiPosition2D middle((a->getX() + b->getX()) / 2.0, (a->getY() + b->getY()) / 2.0);
                        unsigned nearest = 0;
                        // The distance test keeps curves that lie on the boundary, among them
                        // those just made by makeBoundaryCurves, for which an inside test alone
                        // could go either way through rounding.
                        remove = calculate.getDistanceToPointList(&middle, rings.rings, nearest) > maxGap &&
                                 !calculate.isInside(&middle, area);
                    }
                }
            }
        }
        if (remove)
            geodata->removeComposite(static_cast<std::uint32_t>(i));
        else
            ++i;
    }
}

void DRGdmClip::rebuildSurfaces(const std::vector<std::int64_t>& ids, bool clockwise, ZdiConflictSet* conflicts)
{
    // The index dates from clip, before the curves were cut and the outside ones removed, so it is
    // dropped before the surfaces are rebuilt.
    deleteIndex();
    splitSurfaces(geodata, ids, clockwise ? 1 : 0, conflicts);
}

void DRGdmClip::removeSurfacesOutside(ZdiFeature* area)
{
    // While boundary curves are made, surfaces are kept so that the rebuilding finds the
    // ones the area cuts; those that have no part inside the area go now.
    DRGdmCalculate calculate;
    // Running backwards keeps the indexes still to be visited valid when a composite is removed.
    for (int i = geodata->numComposites() - 1; i >= 0; --i) {
        auto* feature = as<ZdiFeature>(geodata->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr || !DRGDM::isSurface(feature))
            continue;
        auto* point = as<ZdiSinglePoint>(DRGDM::getSinglePoint(feature));
        if (point == nullptr || calculate.isInside(point->getPosition(), area))
            continue;
        // An overlap no larger than a square with sides of maxGap counts as no part inside: with
        // maxGap 0.004 the limit is 0.000016. This removes surfaces that merely touch the area
        // along an edge.
        if (boost::geometry::area(insideClipArea(feature, true)) <= maxGap * maxGap)
            geodata->removeComposite(static_cast<std::uint32_t>(i));
    }
}
