// The clip into edit actions: what lies inside the area is taken away and the rest is
// described as create, erase and replace actions. Surfaces are handled through their
// reference points (the point moves into a part that remains, each further part gets a
// point feature of its own); lines are cut with Clipper on integer coordinates at 1 mm.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include <polyclipping/clipper.hpp>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/centroid.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/length.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "DRGdmBoostOverlay.h"
#include "DRGdmCalculate.h"
#include "DRGdmClip.h"
#include "DRGdmEdit.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmUtilityCallback.h"
#include "DRGdmValidate.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

using drgdm::as;
using drgdm::is;
namespace mp = ClipperMultiPathsLib;
namespace bg = boost::geometry;

namespace {

using Point = bg::model::d2::point_xy<double>;
using Ring = bg::model::ring<Point>;
using Polygon = bg::model::polygon<Point>;
using Line = bg::model::linestring<Point>;

// Parts of a surface up to this area (in square integer units: 0.5 m²) do not count.
constexpr double smallestPiece = 500000.0;
// Progress is told every so many composites.
constexpr int progressStep = 100;

// The literal is split after \xE5 because the next letters, d and e, are hex digits too, and a hex
// escape takes in every hex digit that follows it.
const char* const noArea = "Omr\xE5" "de for klipping er ikke angitt.";
const char* const selfCrossing = "Omr\xE5" "de for klipping krysser seg selv.";
const char* const surfaceNotClipped = "Feil ved klipping av flate, objektet er ikke endret.";
const char* const linesNotClipped = "Feil ved klipping av linjer, objektene er ikke endret.";

Point pointOf(const mp::IntPoint& p)
{
    return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

// The ring gets the points exactly as they stand, so it may lack its closing point and may run
// either way round. Callers run bg::correct before they test or measure with it.
Ring clipRingOf(const mp::Path& path)
{
    Ring ring;
    for (const mp::IntPoint& p : path)
        ring.push_back(pointOf(p));
    return ring;
}

// Closed and clockwise.
Polygon polygonOf(const DRGdmClip::Piece& piece)
{
    Polygon polygon;
    polygon.outer() = clipRingOf(piece.outer);
    for (const mp::Path& hole : piece.holes)
        polygon.inners().push_back(clipRingOf(hole));
    // Boost expects closed rings, the outer one clockwise and the holes the other way round.
    // Clipper's contours guarantee neither, and without this step area, centroid and within could
    // give wrong answers.
    bg::correct(polygon);
    return polygon;
}

// Heights are dropped here and `fromClipper` sets them to 0. For lines `clipRestoreHeights` brings
// them back afterwards; surfaces only use the X and Y of their pieces.
ClipperLib::Path toClipper(const mp::Path& path)
{
    ClipperLib::Path out;
    out.reserve(path.size());
    for (const mp::IntPoint& p : path)
        out.emplace_back(p.X, p.Y);
    return out;
}

mp::Path fromClipper(const ClipperLib::Path& path)
{
    mp::Path out;
    out.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        out.push_back({p.X, p.Y, 0});
    return out;
}

// The path with X and Y swapped, when asked.
ClipperLib::Path transposed(ClipperLib::Path path, bool swap)
{
    // Swapping twice gives the path back, so the same call also undoes it. The swap mirrors a ring
    // and turns its direction, which does no harm because the clip uses even-odd filling.
    if (swap)
        for (ClipperLib::IntPoint& p : path)
            std::swap(p.X, p.Y);
    return path;
}

// A flattened path with only heights in Z: the joint flag that flattening set goes (a
// negative height already has the bit and was left as it was).
mp::Path heightsOnly(mp::Path path)
{
    // Z is later interpolated and turned into a height by `toPosition`, so a flag bit left in it
    // would become part of that height.
    for (mp::IntPoint& p : path)
        if (p.Z >= 0)
            p.Z &= ~mp::jointFlag;
    return path;
}

void tell(DRGDM::DRGdmUtilityCallbackInterface* callback, const char* text)
{
    if (callback != nullptr) {
        callback->message = text;
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Message);
    }
}

void start(DRGDM::DRGdmUtilityCallbackInterface* callback, int total)
{
    if (callback != nullptr) {
        callback->total = total;
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::PhaseStart);
    }
}

void step(DRGDM::DRGdmUtilityCallbackInterface* callback, int current)
{
    // With 250 composites this reports 0, 100 and 200; `clipToActions` sends the closing 250
    // itself when the lines are done.
    if (callback != nullptr && current % progressStep == 0) {
        callback->current = current;
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Progress);
    }
}

// An id of 0 is used for conflicts that concern the whole clip and not one feature.
void clipAddConflict(ZdiConflictSet* conflicts, const char* text, int level, std::int64_t id = 0)
{
    if (conflicts != nullptr)
        conflicts->addConflict(new ZdiConflict(text, level, 0, id, nullptr));
}

// Where along the path a point lies: the segment it is nearest to plus the fraction of
// the way along it; and the height a point off the path's vertices takes.
struct Along {
    double place = 0.0;
    std::size_t segment = 0;
};

// Projects the point onto each segment, clamps to the segment's ends and keeps the nearest. On the
// path (0,0), (1000,0), (1000,1000) the point (1000,500) is 500 from the first segment and 0 from
// the second, halfway along, so place is 1.5 and segment is 1. A path with fewer than two points
// gives 0 and 0.
Along clipLocate(const mp::Path& path, const mp::IntPoint& p)
{
    Along best;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t k = 1; k < path.size(); ++k) {
        const double ax = static_cast<double>(path[k - 1].X);
        const double ay = static_cast<double>(path[k - 1].Y);
        const double vx = static_cast<double>(path[k].X) - ax;
        const double vy = static_cast<double>(path[k].Y) - ay;
        const double length2 = vx * vx + vy * vy;
        // Two equal points in a row make a segment without length; its start is then taken as the
        // nearest place, which avoids a division by zero.
        double t = length2 > 0.0 ? ((static_cast<double>(p.X) - ax) * vx + (static_cast<double>(p.Y) - ay) * vy) /
                                       length2
                                 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(ax + t * vx - static_cast<double>(p.X), ay + t * vy - static_cast<double>(p.Y));
        // The strict comparison lets the earlier segment win a tie: a point on the vertex between
        // segments 0 and 1 gets segment 0 and place 1.0. Therefore `segment + 1` is always a valid
        // index when the path has two points or more.
        if (d < nearest) {
            nearest = d;
            best = {static_cast<double>(k - 1) + t, k - 1};
        }
    }
    return best;
}

// Gives the vertices of a clipped piece their heights: a vertex of the line keeps its
// own, a new end vertex is interpolated along the line's edge it lies on.
void clipRestoreHeights(mp::Path& piece, const mp::Path& line)
{
    // The first height stays when the line passes the same X and Y more than once, since emplace
    // does not overwrite an entry.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> heights;
    for (const mp::IntPoint& p : line)
        heights.emplace(std::make_pair(p.X, p.Y), p.Z);
    for (mp::IntPoint& p : piece) {
        const auto found = heights.find({p.X, p.Y});
        if (found != heights.end()) {
            p.Z = found->second;
        } else if (line.size() >= 2) {
            const Along at = clipLocate(line, p);
            mp::fillZ(line[at.segment], line[at.segment + 1], {}, {}, p);
        }
    }
}

// The longest part of the line inside the polygon, by its x extent; false when none.
bool longestInside(const Line& line, const Polygon& polygon, Point& middle)
{
    bg::model::multi_linestring<Line> parts;
    bg::intersection(line, polygon, parts);
    // Starting below zero lets an upright part, whose x extent is 0, still count as found. With
    // parts from x 0 to 400 and from 900 to 2000 the widths are 400 and 1100, so the second wins
    // and the middle lands at x 1450.
    double widest = -1.0;
    for (const Line& part : parts) {
        if (part.size() < 2)
            continue;
        const double width = std::fabs(part.back().x() - part.front().x());
        if (width > widest) {
            widest = width;
            const auto x1 = static_cast<std::int64_t>(std::llround(part.front().x()));
            const auto y1 = static_cast<std::int64_t>(std::llround(part.front().y()));
            const auto x2 = static_cast<std::int64_t>(std::llround(part.back().x()));
            const auto y2 = static_cast<std::int64_t>(std::llround(part.back().y()));
            middle = Point(static_cast<double>((x1 + x2) / 2), static_cast<double>((y1 + y2) / 2));
        }
    }
    return widest >= 0.0;
}

ZdiShape* curveShapeOf(ZdiSpatialPropertyObject* spatial)
{
    auto* segment = as<ZdiCurveSegment>(spatial);
    return segment != nullptr ? segment->getShape() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Integer points

void DRGdmClip::toIntPoint(const ZdiPosition* position, mp::Path& path)
{
    // A missing position adds nothing, so a caller that needs a point must check whether the path
    // stayed empty. Otherwise a coordinate of 12.3456 becomes 12346, and a 2D position gets Z 0.
    if (position == nullptr || !drgdm::isPosition(position))
        return;
    const double z = drgdm::isPosition3D(position) ? drgdm::heightOf(position) * 1000.0 : 0.0;
    path.push_back({mp::roundHalfAway(position->getX() * 1000.0), mp::roundHalfAway(position->getY() * 1000.0),
                    drgdm::isPosition3D(position) ? mp::roundHalfAway(z) : 0});
}

ZdiPosition* DRGdmClip::toPosition(const mp::IntPoint& point)
{
    const double x = static_cast<double>(point.X) / 1000.0;
    const double y = static_cast<double>(point.Y) / 1000.0;
    // A Z of 0 stands for no height here, the same value `toIntPoint` gives a 2D position, so such
    // a point comes out as 2D. The caller takes over the new position.
    if (point.Z != 0)
        return new ZdiPosition3D(x, y, static_cast<double>(point.Z) / 1000.0);
    return new ZdiPosition2D(x, y);
}

// ---------------------------------------------------------------------------------------
// Laying out geometry

bool DRGdmClip::addAreaRings(ZdiFeature* feature, mp::MultiPaths& container)
{
    // The exterior is laid first and the holes after it. Callers depend on that order:
    // `clipToActions` tests the first ring for self-crossing and `clipLines` cuts with it.
    ZdiSpatialPropertyObject* surface = feature != nullptr ? DRGDM::getSurface(feature) : nullptr;
    auto lay = [&](ZdiSpatialPropertyObject* ring, void* source) {
        // The path's number is the size of `pathSources` before the push below, so it is the index
        // at which the path's source will be found. Adding the path and pushing the source must
        // stay paired.
        mp::MultiPath* path = container.addPath(static_cast<std::uint16_t>(pathSources.size()), true);
        appendSpatial(feature, ring, path, false);
        pathSources.push_back(source);
    };
    if (auto* complex = as<ZdiComplexSurface>(surface)) {
        lay(complex->getExterior(), feature);
        for (int i = 0; i < complex->numInteriors(); ++i) {
            ZdiSimpleSurface* hole = complex->getInterior(static_cast<std::uint32_t>(i));
            lay(hole, hole);
        }
        // True means that paths were added, not that they hold segments. `clipToActions` leaves
        // out the surface paths without any before it flattens.
        return true;
    }
    if (is<ZdiGeometrySurface>(surface)) {
        lay(surface, feature);
        return true;
    }
    return false;
}

// Walks down from a spatial to its curve shapes and appends them to one path in list order. Paths
// and boundaries pass on each curve's own direction, so that the end of one curve meets the start
// of the next. A spatial of another kind adds nothing.
void DRGdmClip::appendSpatial(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial, mp::MultiPath* path,
                              bool reversed)
{
    // Without a spatial the feature's own is used, but only when it has exactly one, as the choice
    // would otherwise be unclear.
    if (spatial == nullptr) {
        if (feature == nullptr || feature->numSpatials() != 1)
            return;
        spatial = feature->getSpatial(0);
    }
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        appendShape(segment, segment->getShape(), path, reversed);
    } else if (auto* route = as<ZdiPath>(spatial)) {
        for (int i = 0; i < route->numCurves(); ++i) {
            ZdiCurveDirection* direction = route->getCurve(static_cast<std::uint32_t>(i));
            appendSpatial(feature, direction->getCurve(), path, direction->isSigned());
        }
    } else if (auto* ring = as<ZdiBoundary>(spatial)) {
        for (int i = 0; i < ring->numCurves(); ++i) {
            ZdiCurveDirection* direction = ring->getCurve(static_cast<std::uint32_t>(i));
            if (is<ZdiCurveSegment>(direction->getCurve()))
                appendSpatial(feature, direction->getCurve(), path, direction->isSigned());
        }
    } else if (auto* surface = as<ZdiGeometrySurface>(spatial)) {
        appendShape(nullptr, surface->getShape(), path, false);
    }
}

void DRGdmClip::appendShape(void* source, ZdiShape* shape, mp::MultiPath* path, bool reversed)
{
    // Turning the point order round is enough to reverse either shape: a polyline's vertices run
    // backwards, while an arc swaps start and end and keeps its middle point in the middle. A
    // polygon is laid out through its boundary shape, without a source since no curve segment
    // stands behind it.
    if (auto* polyline = as<ZdiPolyline>(shape)) {
        mp::Path points;
        for (int i = 0; i < polyline->numPositions(); ++i)
            toIntPoint(polyline->getPosition(static_cast<std::uint32_t>(i)), points);
        if (reversed)
            std::reverse(points.begin(), points.end());
        if (!points.empty())
            path->appendSegment(mp::Line, source, points);
    } else if (auto* arc = as<ZdiArc>(shape)) {
        mp::Path points;
        toIntPoint(arc->getStartPosition(), points);
        toIntPoint(arc->getMidPosition(), points);
        toIntPoint(arc->getEndPosition(), points);
        if (reversed)
            std::reverse(points.begin(), points.end());
        path->appendSegment(mp::Arc, source, points);
    } else if (auto* polygon = as<ZdiPolygon>(shape)) {
        appendShape(nullptr, polygon->getBoundary(), path, reversed);
    }
}

// ---------------------------------------------------------------------------------------
// Actions

void DRGdmClip::addToErase(ZdiFeature* feature)
{
    // The insert comes last in the test, so a feature is only marked as erased when there is an
    // action to take it. Surfaces erased in the first phase can come by again in `clipLines`; the
    // set keeps them from being listed twice.
    if (feature == nullptr || eraseAction == nullptr || !erased.insert(feature).second)
        return;
    if (auto* selection = as<ZdiFeatureSet>(eraseAction->getSelectionSet()))
        selection->addFeature(feature);
}

void DRGdmClip::addToReplace(ZdiFeature* feature)
{
    if (feature != nullptr && replaceAction != nullptr && replaced.insert(feature).second)
        replaceAction->addFeature(feature);
}

void DRGdmClip::addToCreate(std::unique_ptr<ZdiFeature> feature)
{
    // Without a create action the new feature is simply deleted with its pointer on return.
    if (feature != nullptr && createAction != nullptr && actions != nullptr)
        actions->create(*createAction, std::move(feature));
}

// Defined here because the header only forward-declares ZdiFeature, and deleting through a
// unique_ptr needs the complete type.
DRGdmClipSequence::~DRGdmClipSequence() = default;

void DRGdmClipSequence::create(ZdiCreate& action, std::unique_ptr<ZdiFeature> feature)
{
    // The raw pointer has to be taken before the move, which leaves `feature` empty.
    action.addFeature(feature.get());
    created_.push_back(std::move(feature));
}

// Sets up an empty sequence and one action of each kind, lets `clipToActions` fill them and hands
// over those that got features. `geodata` must be set before the call. When the clip stops early,
// the caller still gets a sequence, but one without actions.
ZdiActionSequence* DRGdmClip::clipMakeAction(ZdiGeoObject* area, ZdiConflictSet* conflicts,
                                             DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    actions = std::make_unique<DRGdmClipSequence>(geodata);
    createAction = std::make_unique<ZdiCreate>(false, geodata);
    eraseAction = std::make_unique<ZdiErase>(false, geodata, new ZdiFeatureSet());
    replaceAction = std::make_unique<ZdiReplace>(false, geodata);

    ZdiFeature* areaFeature = as<ZdiFeature>(area);
    // The area may come as a feature or as a set; of a set only the first composite is used. If
    // neither gives a feature, the pointer stays null and `clipToActions` reports the missing
    // area.
    if (auto* set = as<ZdiGeodataSet>(area); set != nullptr && set->numComposites() > 0)
        areaFeature = as<ZdiFeature>(set->getComposite(0));
    clipToActions(areaFeature, conflicts, callback);

    // An empty action goes with its holder.
    auto hand = [this](auto& action, bool filled) {
        // A filled action is released to the sequence and the reset then does nothing; an empty
        // one is deleted by the reset. Either way the member ends as null, so later calls to the
        // add methods have no effect.
        if (filled)
            actions->addAction(action.release());
        action.reset();
    };
    hand(createAction, createAction->numFeatures() > 0);
    auto* selection = as<ZdiFeatureSet>(eraseAction->getSelectionSet());
    hand(eraseAction, selection != nullptr && selection->numFeatures() > 0);
    hand(replaceAction, replaceAction->numFeatures() > 0);
    return actions.release();
}

// Tries ever coarser choices and stops at the first that lies inside: the point as it is, the
// piece's centroid, then the middle of a line across its box. A point already inside therefore
// stays where it is. The centroid alone is not enough, as in a U-shaped piece or one with a hole
// it can fall outside.
bool DRGdmClip::placeSurfacePoint(const Piece& piece, mp::IntPoint& point)
{
    const Polygon polygon = polygonOf(piece);
    auto strictlyInside = [&polygon](const Point& p) {
        // A closed ring needs at least four points, a triangle with its first point repeated. On
        // shorter rings the test gives false without asking Boost.
        return polygon.outer().size() >= 4 && bg::within(p, polygon);
    };
    Point candidate = pointOf(point);
    if (!strictlyInside(candidate)) {
        // A ring without area has no usable centroid, so its first vertex stands in as the
        // candidate.
        if (bg::area(polygon) != 0.0)
            bg::centroid(polygon, candidate);
        else if (!polygon.outer().empty())
            candidate = polygon.outer().front();
        if (!strictlyInside(candidate)) {
            // The widest part of the box's diagonal that lies inside; a ring that the
            // diagonal misses is met by the line across the middle of its box.
            bg::model::box<Point> box;
            bg::envelope(polygon, box);
            const Point low = box.min_corner();
            const Point high = box.max_corner();
            Point middle;
            if (longestInside(Line{low, high}, polygon, middle) ||
                longestInside(Line{Point(low.x(), (low.y() + high.y()) / 2.0), Point(high.x(), (low.y() + high.y()) / 2.0)},
                              polygon, middle))
                candidate = middle;
        }
    }
    point.X = static_cast<std::int64_t>(std::llround(candidate.x()));
    point.Y = static_cast<std::int64_t>(std::llround(candidate.y()));
    return true;
}

// Surfaces come before lines, and the order matters. The surface phase fills `unclipped`, which
// `clipLines` skips, and it moves reference points out of the area. In the other order `clipLines`
// would find such a point still inside and erase a feature that has a part left.
void DRGdmClip::clipToActions(ZdiFeature* area, ZdiConflictSet* conflicts,
                              DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    // The area's rings are laid out once: a missing area, one without a surface and one
    // that crosses itself stop the whole clip, lines included.
    mp::MultiPaths areaPaths(precision());
    if (area == nullptr || !addAreaRings(area, areaPaths) || areaPaths.numPaths() == 0) {
        clipAddConflict(conflicts, noArea, 20);
        return;
    }
    std::vector<mp::Path> clipRings;
    for (std::size_t i = 0; i < areaPaths.numPaths(); ++i)
        clipRings.push_back(heightsOnly(areaPaths.path(i)->flatten()));
    {
        Ring outer = clipRingOf(clipRings.front());
        bg::correct(outer);
        // With a single argument bg::intersects tests whether the ring crosses itself. The ring
        // has to be corrected first so that it is closed.
        if (bg::intersects(outer)) {
            clipAddConflict(conflicts, selfCrossing, 20);
            return;
        }
    }

    tell(callback, "Oppdaterer flatepunkt.");
    start(callback, geodata->numComposites());
    ClipperLib::Paths clip;
    for (const mp::Path& ring : clipRings)
        clip.push_back(toClipper(ring));

    for (int i = 0; i < geodata->numComposites(); ++i) {
        step(callback, i);
        auto* feature = as<ZdiFeature>(geodata->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr || !DRGdmIterateSpatial::isSurface(feature))
            continue;

        mp::MultiPaths container(precision());
        std::vector<mp::Path> subject;
        try {
            addAreaRings(feature, container);
        } catch (const std::exception& error) {
            clipAddConflict(conflicts, (std::string("Feil i data. ") + error.what()).c_str(), 1,
                        feature->getPersistentID());
        }
        // Paths without segments are left out, so an empty ring never reaches the clipper.
        for (std::size_t k = 0; k < container.numPaths(); ++k)
            if (container.path(k)->numSegments() > 0)
                subject.push_back(heightsOnly(container.path(k)->flatten()));
        // A surface of no kind that can be laid out has nothing to clip.
        if (subject.empty())
            continue;

        ClipperLib::PolyTree tree;
        bool done = false;
        try {
            ClipperLib::Clipper clipper;
            for (const mp::Path& ring : subject)
                clipper.AddPath(toClipper(ring), ClipperLib::ptSubject, true);
            clipper.AddPaths(clip, ClipperLib::ptClip, true);
            // Subtracts the area's rings from the surface's. Under even-odd filling a spot inside
            // both an exterior and one of its holes is covered twice and counts as outside, so
            // holes work whichever way their rings run, in the surface as well as in the area.
            done = clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        } catch (const std::exception&) {
            done = false;
        }
        if (!done) {
            clipAddConflict(conflicts, surfaceNotClipped, 21, feature->getPersistentID());
            // The feature is remembered so that `clipLines` does not judge it by its reference
            // point and erase it after all.
            unclipped.insert(feature);
            continue;
        }

        std::vector<Piece> pieces;
        // A stack replaces recursion over Clipper's tree. Children are pushed last to first, so
        // pieces come out in tree order.
        std::vector<const ClipperLib::PolyNode*> pending{&tree};
        while (!pending.empty()) {
            const ClipperLib::PolyNode* node = pending.back();
            pending.pop_back();
            // The root has no contour. Clipper gives holes a negative area, so the size test also
            // keeps them from becoming pieces, while an island inside a hole is reached as the
            // hole's child and does become one. A contour of 1000 by 500 units is exactly 500000
            // and is dropped; 1000 by 600 counts. Holes are not deducted from the size.
            if (!node->Contour.empty() && ClipperLib::Area(node->Contour) > smallestPiece) {
                Piece piece;
                piece.outer = fromClipper(node->Contour);
                for (const ClipperLib::PolyNode* hole : node->Childs)
                    piece.holes.push_back(fromClipper(hole->Contour));
                pieces.push_back(std::move(piece));
            }
            for (auto it = node->Childs.rbegin(); it != node->Childs.rend(); ++it)
                pending.push_back(*it);
        }

        // Read before the loop below, which may take the surface off the feature; a new reference
        // point needs the system afterwards.
        ZdiSpatialReferenceSystem* srs = DRGDM::getSurface(feature) != nullptr
                                             ? DRGDM::getSurface(feature)->getSpatialReferenceSystem()
                                             : nullptr;
        // The index only moves on when nothing was removed, because a removal brings the next
        // spatial into the same slot.
        for (int s = 0; s < feature->numSpatials();) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(s));
            if (is<ZdiSinglePoint>(spatial))
                DRGDM::setSpatialPropertyType(feature, "PUNKT");
            if (is<ZdiComplexSurface>(spatial)) {
                feature->removeSpatial(static_cast<std::uint32_t>(s));
                continue;
            }
            ++s;
        }
        // Nothing worth keeping is left outside the area: the surface lies inside it, or only
        // slivers up to the smallest size remain.
        if (pieces.empty()) {
            addToErase(feature);
            continue;
        }

        auto* reference = as<ZdiSinglePoint>(DRGDM::getSinglePoint(feature));
        if (reference == nullptr || reference->getPosition() == nullptr) {
            // A surface without a reference point gets one in what remains of it.
            reference = new ZdiSinglePoint(nullptr, srs, new ZdiPosition2D(0.0, 0.0));
            feature->addSpatial(reference);
            DRGDM::setSpatialPropertyType(feature, "PUNKT");
        }
        // The first piece keeps the feature itself and each further one gets a clone, so three
        // pieces give one replaced and two created features.
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (k == 0) {
                mp::Path own;
                toIntPoint(reference->getPosition(), own);
                mp::IntPoint point = own.empty() ? mp::IntPoint{} : own.front();
                placeSurfacePoint(pieces[k], point);
                // Only X and Y are written, so a height on the reference point is kept.
                reference->getPosition()->setX(static_cast<double>(point.X) / 1000.0);
                reference->getPosition()->setY(static_cast<double>(point.Y) / 1000.0);
                addToReplace(feature);
                continue;
            }
            mp::IntPoint point;
            placeSurfacePoint(pieces[k], point);
            std::unique_ptr<ZdiFeature> copy(DRGdmEdit().clone(feature, false));
            // The clone is stripped of all its spatials, so that the new feature carries nothing
            // but the point in its own piece.
            copy->clearSpatials();
            copy->addSpatial(new ZdiSinglePoint(reference->getSpatialObjectType(),
                                                reference->getSpatialReferenceSystem(),
                                                new ZdiPosition2D(static_cast<double>(point.X) / 1000.0,
                                                                  static_cast<double>(point.Y) / 1000.0)));
            DRGDM::setSpatialPropertyType(copy.get(), "PUNKT");
            addToCreate(std::move(copy));
        }
    }

    if (callback != nullptr)
        callback->message = "Klipper linjer.";
    clipLines(area, conflicts, callback);
    if (callback != nullptr) {
        callback->current = geodata->numComposites();
        callback->notify(DRGDM::DRGdmUtilityCallbackInterface::Progress);
    }
}

// Grows the area a little for a quick rejection test, then takes each curve feature, subtracts the
// area from it and rebuilds the parts that remain. The first part goes back into the feature and
// the others become clones; a line with no part left is erased. Features whose first spatial is
// not a cuttable curve are judged by a single point.
void DRGdmClip::clipLines(ZdiFeature* area, ZdiConflictSet* conflicts, DRGDM::DRGdmUtilityCallbackInterface* callback)
{
    mp::MultiPaths container(precision());
    ClipperLib::Paths lineClip;
    Ring widened;
    // An area the clipper cannot take (a coordinate that is no number, or
    // beyond its range) leaves the lines as they are, as it leaves a surface.
    try {
        addAreaRings(area, container);
        if (container.numPaths() == 0)
            return;
        container.path(0)->setClosed(false);
        for (std::size_t i = 0; i < container.numPaths(); ++i)
            lineClip.push_back(toClipper(heightsOnly(container.path(i)->flatten())));
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPaths(lineClip, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
        ClipperLib::Paths grown;
        // The growth is twice MaxGap in integer units: a MaxGap of 0.004 gives 8, which is 8 mm.
        // The grown ring only decides which lines are looked at; the cut itself uses the ring at
        // its true size.
        offset.Execute(grown, maxGap * 2000.0);
        if (!grown.empty())
            widened = clipRingOf(fromClipper(grown.front()));
        bg::correct(widened);
    } catch (const std::exception&) {
        clipAddConflict(conflicts, linesNotClipped, 21);
        return;
    }
    const ClipperLib::Paths clipPaths{lineClip.front()};

    tell(callback, "Klipper linjer.");
    start(callback, geodata->numComposites());
    DRGdmCalculate calculate;
    // Added only after the area's rings are flattened, so it never ends up among the clip rings.
    // The one path is reused for all lines and must be cleared before each.
    mp::MultiPath* linePath = container.addPath(100, false);
    for (int i = 0; i < geodata->numComposites(); ++i) {
        step(callback, i);
        auto* feature = as<ZdiFeature>(geodata->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr || feature->numSpatials() < 1 || unclipped.count(feature) != 0)
            continue;
        ZdiSpatialPropertyObject* first = feature->getSpatial(0);
        auto* curve = as<ZdiCurveSegment>(first);
        const std::string typeName = curve != nullptr && curve->getSpatialObjectType() != nullptr
                                         ? curve->getSpatialObjectType()->getName()
                                         : std::string();
        // Texts, symbols and points are never cut. They are erased whole when their point, or the
        // first position of their polyline, lies inside the area, and otherwise stay as they are.
        if (curve == nullptr || typeName == "TEKST" || typeName == "SYMBOL") {
            if (auto* point = as<ZdiSinglePoint>(first)) {
                if (calculate.isInside(point->getPosition(), area))
                    addToErase(feature);
            } else if (auto* polyline = as<ZdiPolyline>(curveShapeOf(curve)); polyline != nullptr) {
                if (polyline->numPositions() > 0 && calculate.isInside(polyline->getPosition(0), area))
                    addToErase(feature);
            }
            continue;
        }

        linePath->clearSegments();
        try {
            appendSpatial(feature, curve, linePath, false);
        } catch (const std::exception&) {
            // A curve that cannot be laid out is left unchanged and gets no action.
            continue;
        }
        const mp::Path line = heightsOnly(linePath->flatten());
        if (line.empty())
            continue;
        {
            Line points;
            for (const mp::IntPoint& p : line)
                points.push_back(pointOf(p));
            // Lines that neither start inside the grown ring nor touch it cannot be affected and
            // are passed over, which spares them the clipper and a needless replace.
            if (!(widened.size() >= 4 && bg::within(points.front(), widened)) && bg::disjoint(points, widened))
                continue;
        }

        // Clipper loses an open path that runs level (all at one Y) when it lies outside
        // the clip: such a line is clipped with X and Y swapped.
        const bool level = std::all_of(line.begin(), line.end(), [&line](const mp::IntPoint& p) {
            return p.Y == line.front().Y;
        });
        // Clipper returns open paths only through a PolyTree; with a plain path list Execute
        // throws.
        ClipperLib::PolyTree tree;
        bool done = false;
        try {
            ClipperLib::Clipper clipper;
            clipper.AddPath(transposed(toClipper(line), level), ClipperLib::ptSubject, false);
            for (const ClipperLib::Path& ring : clipPaths)
                clipper.AddPath(transposed(ring, level), ClipperLib::ptClip, true);
            done = clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        } catch (const std::exception&) {
            done = false;
        }
        if (!done)
            continue;

        // The parts in the line's own direction and order.
        std::vector<std::pair<double, mp::Path>> parts;
        for (const ClipperLib::PolyNode* child : tree.Childs) {
            if (!child->IsOpen() || child->Contour.size() < 2)
                continue;
            // X and Y must be swapped back first, since heights are looked up by the line's own
            // coordinates.
            mp::Path part = fromClipper(transposed(child->Contour, level));
            clipRestoreHeights(part, line);
            double from = clipLocate(line, part.front()).place;
            const double to = clipLocate(line, part.back()).place;
            // Clipper may return an open part running either way. A part found from place 2.5 to
            // place 0.5 is turned round and sorted under 0.5, the end nearest the line's start.
            if (to < from) {
                std::reverse(part.begin(), part.end());
                from = to;
            }
            parts.emplace_back(from, std::move(part));
        }
        // The order decides which part the feature keeps: the one nearest the line's start comes
        // first, and the rest become new features.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // No part remains outside the area, so the line goes as a whole.
        if (parts.empty()) {
            addToErase(feature);
            continue;
        }
        // Asked before the loop, because `curve` is pointed at the new segment after the first
        // part, and that may hold a polyline even when the original was an arc.
        const bool arcShape = is<ZdiArc>(curve->getShape());
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const mp::Path& part = parts[k].second;
            ZdiCurveShape* shape = nullptr;
            // The arc is rebuilt from the part's ends and the point at its middle index; of nine
            // points these are 0, 4 and 8. A part with only two points has no third one to give
            // the curvature and becomes a polyline.
            if (arcShape && part.size() > 2) {
                shape = new ZdiArc(toPosition(part.front()), toPosition(part[part.size() / 2]),
                                   toPosition(part.back()));
            } else {
                auto* polyline = new ZdiPolyline();
                for (std::size_t p = 0; p < part.size(); ++p)
                    if (p == 0 || part[p].X != part[p - 1].X || part[p].Y != part[p - 1].Y)
                        polyline->appendPosition(toPosition(part[p]));
                shape = polyline;
            }
            if (k == 0) {
                auto* segment = new ZdiCurveSegment(curve->getSpatialObjectType(), curve->getSpatialReferenceSystem(),
                                                    shape);
                // The validator is used only for its answer; whatever it reports goes into the
                // scratch set and does not reach the caller's conflicts.
                ZdiConflictSet scratch;
                DRGdmValidate validator(&scratch);
                // This reference holds the new segment during the comparison. When it equals the
                // old curve, the release lets it go and the feature gets no replace action.
                segment->addRef();
                const bool same = validator.validateDifferences(segment, curve, feature->getPersistentID());
                if (same) {
                    segment->release();
                    continue;
                }
                feature->setSpatial(0, segment);
                segment->release();
                // The feature now holds the new segment and may have let the old curve go. Later
                // parts read their type and reference system through `curve`, so it must point at
                // the new one.
                curve = segment;
                addToReplace(feature);
                continue;
            }
            std::unique_ptr<ZdiFeature> copy(DRGdmEdit().clone(feature, false));
            // The clone may already carry the first part at index 0; it is overwritten with this
            // part's own curve.
            copy->setSpatial(0, new ZdiCurveSegment(curve->getSpatialObjectType(), curve->getSpatialReferenceSystem(),
                                                    shape));
            addToCreate(std::move(copy));
        }
    }
}
