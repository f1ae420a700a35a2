#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <boost/geometry/algorithms/detail/overlay/self_turn_points.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/policies/robustness/no_rescale_policy.hpp>
#include <boost/geometry/policies/robustness/segment_ratio_type.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <tbb/concurrent_vector.h>
#include <tbb/parallel_for.h>

#include "DRGdmBoost.h"
#include "DRGdmCheckCommands.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmConflicts.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeRegistryExports.h"
#include "DRGdmVector.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSurface.h"
#include "hgArc2D.h"
#include "hgRelPoint3D.h"

namespace bg = boost::geometry;

namespace {

enum IntersectionMessage : int {
    crossesItself = 140,
    overlappingSegments = 144,
    lineCrossesItself = 145,
    curveTwice = 164
};

// The turn methods of the self-turn search that the check tells apart.
constexpr int methodTouch = 3;
constexpr int methodEqual = 6;

// An arc crossing this near to an end of both arcs is where they meet.
constexpr double atEnd = 0.0001;
// An outer ring that ends this near its start is closed.
constexpr double nearlyClosed = 0.0005;

using Conflicts = std::vector<std::unique_ptr<ZdiConflict>>;
using Line = bg::model::linestring<BoostPosition>;
using RobustPolicy = bg::detail::no_rescale_policy;
using Turn = bg::detail::overlay::turn_info<BoostPosition,
                                            bg::detail::segment_ratio_type<BoostPosition, RobustPolicy>::type>;
using Turns = std::deque<Turn>;

// Stops the search at the first pair of segments that yields any turn: the list then
// holds the turns of that pair only.
struct FirstPair {
    static bool const enabled = true;
    bool has_intersections = false;

    template <typename Range>
    bool apply(const Range& range)
    {
        if (range.first != range.second)
            has_intersections = true;
        return has_intersections;
    }
};

// The self-turns of a line or polygon; adjacent segments are not compared.
template <class Geometry>
Turns selfTurns(const Geometry& geometry)
{
    using TurnPolicy = bg::detail::overlay::get_turn_info<bg::detail::overlay::assign_null_policy>;
    const bg::strategy::intersection::services::default_strategy<bg::cartesian_tag>::type strategy;
    Turns turns;
    FirstPair interrupt;
    bg::detail::self_get_turn_points::get_turns<false, TurnPolicy>::apply(geometry, strategy, RobustPolicy(), turns,
                                                                        interrupt, 0, true);
    return turns;
}

ZdiConflict* found(const std::string& text, std::int64_t id, double x, double y)
{
    return new ZdiConflict(text, 2, 0, id, DRGDM::getCoordinateAttribute(x, y, drgdm::noHeight));
}

bool samePoint(const BoostPosition& a, const BoostPosition& b)
{
    return a.x == b.x && a.y == b.y;
}

// A curve met a second time in one ring of curves.
bool curveAgain(ZdiSimpleSurface* ring, std::set<std::int64_t>& seen)
{
    auto* boundary = drgdm::as<ZdiBoundary>(ring);
    if (boundary == nullptr)
        return false;
    for (int i = 0; i < boundary->numCurves(); ++i) {
        ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i));
        ZdiCurve* curve = direction != nullptr ? direction->getCurve() : nullptr;
        if (curve != nullptr && !seen.insert(curve->getPersistentID()).second)
            return true;
    }
    return false;
}

// Holes are rings of their own; the exteriors of all surfaces of a feature share one.
bool repeatedCurve(ZdiFeature* feature)
{
    std::set<std::int64_t> seen;
    for (int i = 0; i < feature->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(i));
        if (auto* complex = drgdm::as<ZdiComplexSurface>(spatial)) {
            if (curveAgain(complex->getExterior(), seen))
                return true;
            for (int k = 0; k < complex->numInteriors(); ++k) {
                std::set<std::int64_t> hole;
                if (curveAgain(complex->getInterior(static_cast<std::uint32_t>(k)), hole))
                    return true;
            }
        } else if (auto* boundary = drgdm::as<ZdiBoundary>(spatial)) {
            if (curveAgain(boundary, seen))
                return true;
        }
    }
    return false;
}

} // namespace

DRGdmValidateIntersections::DRGdmValidateIntersections(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set)
    : DRGdmConvert(features), geodataSet(set)
{
    text_ = std::move(text);
    // Each word sets the first option it holds anywhere, in this order.
    const std::pair<const char*, bool DRGdmValidateIntersections::*> options[] = {
        {"INDRE-AVGRENSING", &DRGdmValidateIntersections::innerBoundaries},
        {"KURVE", &DRGdmValidateIntersections::lines},
        {"FLATE", &DRGdmValidateIntersections::surfaces},
        {"KUN-OVERLAPPENDE-VEKTORER", &DRGdmValidateIntersections::overlapsOnly},
        {"RAPPORTER-L\xD8KKE", &DRGdmValidateIntersections::reportLoops},
        {"BRUK-BUE", &DRGdmValidateIntersections::useArcs},
    };
    for (const std::string& word : drgdm::commandWords(DRGdmText::toUpper(text_))) {
        for (const auto& [key, flag] : options) {
            if (word.find(key) != std::string::npos) {
                this->*flag = true;
                break;
            }
        }
    }
    if (!lines && !surfaces)
        lines = surfaces = true;
}

DRGdmValidateIntersections::~DRGdmValidateIntersections() = default;

namespace {

// The check of one feature; it reads the model and the options only, so features can
// be checked at the same time.
class FeatureCheck {
public:
    FeatureCheck(const DRGdmValidateIntersections& options, const std::string* texts)
        : options(options), texts(texts)
    {
    }

    Conflicts run(ZdiFeature* feature)
    {
        out.clear();
        id = feature->getPersistentID();
        if (repeatedCurve(feature))
            out.emplace_back(new ZdiConflict(texts[3], 2, 0, id, DRGDM::getCoordinateAttribute(feature)));
        if (options.surfaces && DRGdmIterateSpatial::isSurface(feature)) {
            if (options.useArcs && DRGDM::numArcs(feature) > 0)
                arcSurface(feature);
            else
                polygonSurface(feature);
        }
        if (options.lines && DRGDM::getSinglePoint(feature) == nullptr && !DRGDM::isSurface(feature)) {
            const std::string kind = DRGDM::getSpatialPropertyType(feature);
            if (kind != "SYMBOL" && kind != "TEKST")
                line(feature);
        }
        return std::move(out);
    }

private:
    // Arcs and segments of each ring against the others of the same ring.
    void arcSurface(ZdiFeature* feature)
    {
        ZdiComplexSurface* surface = nullptr;
        for (int i = 0; i < feature->numSpatials(); ++i)
            if (auto* complex = drgdm::as<ZdiComplexSurface>(feature->getSpatial(static_cast<std::uint32_t>(i))))
                surface = complex;
        if (surface == nullptr)
            return;
        DRGdmVector rings;
        rings.addSpatial(surface, id, 0, false);
        for (const DRGdmVector::Ring& ring : rings.rings) {
            std::vector<hgArc2D> elements;
            for (std::size_t k = 1; k < ring.size(); ++k) {
                const ZdiPosition* from = ring[k - 1].position;
                const ZdiPosition* to = ring[k].position;
                if (from == nullptr || to == nullptr)
                    continue;
                // A positive radius turns clockwise in the x/y plane.
                const double radius = ring[k].radius;
                hgArc2D element;
                element.setByRadius(from->getX(), from->getY(), to->getX(), to->getY(), std::fabs(radius),
                                    radius < 0.0, ring[k].large);
                if (element.isValid() && (element.start() != element.end() || element.radius() != 0.0))
                    elements.push_back(element);
            }
            for (std::size_t a = 0; a < elements.size(); ++a)
                for (std::size_t b = a + 1; b < elements.size(); ++b)
                    crossing(elements[a], elements[b]);
        }
    }

    void crossing(const hgArc2D& a, const hgArc2D& b)
    {
        if (a.relationToArc(b) != hgRelCrossing)
            return;
        hgRelPoint3D first;
        hgRelPoint3D second;
        const int n = a.intersectArc(b, first, second);
        const hgRelPoint3D* points[] = {&first, &second};
        for (int i = 0; i < std::min(n, 2); ++i) {
            const hgPoint2D p = points[i]->point();
            // An undefined point gives an undefined (very negative) distance: at an end.
            const double da = std::min(p.distance(a.start()), p.distance(a.end()));
            const double db = std::min(p.distance(b.start()), p.distance(b.end()));
            if (da < atEnd && db < atEnd)
                continue;
            out.emplace_back(found(texts[0], id, p.x, p.y));
        }
    }

    void polygonSurface(ZdiFeature* feature)
    {
        BoostPolygon polygon;
        DRGdmBoost(options.innerBoundaries).featureToBoostPolygon(feature, nullptr, polygon);
        BoostRing& outer = polygon.outer();
        if (outer.size() > 1 && std::fabs(outer.front().x - outer.back().x) < nearlyClosed &&
            std::fabs(outer.front().y - outer.back().y) < nearlyClosed)
            outer.back() = outer.front();
        if (outer.size() > 2 && !samePoint(outer.front(), outer.back()))
            outer.push_back(outer.front());
        double area = 0.0;
        if (outer.size() >= 4)
            for (std::size_t i = 1; i < outer.size(); ++i)
                area += (outer[i - 1].y - outer[i].y) * (outer[i].x + outer[i - 1].x);
        if (0.5 * area < 0.0)
            std::reverse(outer.begin(), outer.end());
        if (outer.size() < 2)
            return;
        for (const Turn& turn : selfTurns(polygon)) {
            if (turn.method == methodTouch && !options.reportLoops)
                continue;
            out.emplace_back(found(texts[0], id, turn.point.x, turn.point.y));
        }
    }

    void line(ZdiFeature* feature)
    {
        BoostRing points;
        DRGdmBoost densified(false);
        DRGDM::spatialToBoostRings(&densified, feature, nullptr, points, false);
        if (points.size() < 2)
            return;
        const Line line(points.begin(), points.end());
        const Turns turns = selfTurns(line);
        for (const Turn& turn : turns) {
            if (!options.overlapsOnly) {
                out.emplace_back(found(texts[2], id, turn.point.x, turn.point.y));
                continue;
            }
            if ((turn.method == methodTouch || turn.method == methodEqual) && foldsBack(line, turn.point))
                out.emplace_back(found(texts[1], id, turn.point.x, turn.point.y));
        }
        // A line that goes out and straight back: its two segments are adjacent, so the
        // search does not compare them.
        if (turns.empty() && line.size() >= 3 && samePoint(line[0], line[2]))
            out.emplace_back(found(texts[1], id, line[0].x, line[0].y));
    }

    // A segment at the turn's point that the line runs along a second time.
    static bool foldsBack(const Line& line, const BoostPosition& at)
    {
        const auto where = std::find_if(line.begin(), line.end(), [&](const BoostPosition& p) { return samePoint(p, at); });
        if (where == line.end())
            return false;
        const auto k = static_cast<std::size_t>(where - line.begin());
        const std::size_t segments = line.size() - 1;
        std::vector<std::size_t> candidates; // segment s runs from point s to point s + 1
        if (k > 0) {
            candidates.push_back(k - 1);
            if (k < segments)
                candidates.push_back(k);
        } else {
            for (std::size_t s = 0; s + 1 < segments; ++s)
                candidates.push_back(s);
        }
        const auto equal = [&](std::size_t s, std::size_t t) {
            return (samePoint(line[s], line[t]) && samePoint(line[s + 1], line[t + 1])) ||
                   (samePoint(line[s], line[t + 1]) && samePoint(line[s + 1], line[t]));
        };
        for (std::size_t s : candidates)
            for (std::size_t t = s + 1; t < segments; ++t)
                if (equal(s, t))
                    return true;
        return false;
    }

    const DRGdmValidateIntersections& options;
    const std::string* texts;
    std::int64_t id = 0;
    Conflicts out;
};

// The findings of one composite, kept together so that they can be put back in the
// order of the set.
struct Findings {
    std::size_t index = 0;
    Conflicts conflicts;
};

} // namespace

void DRGdmValidateIntersections::convert(ZdiConflictSet* conflicts)
{
    if (geodataSet == nullptr || conflicts == nullptr)
        return;
    const std::string texts[] = {drgdm::formatMessage(crossesItself).substr(0, 255),
                                 drgdm::formatMessage(overlappingSegments).substr(0, 255),
                                 drgdm::formatMessage(lineCrossesItself).substr(0, 255),
                                 drgdm::formatMessage(curveTwice).substr(0, 255)};
    const auto n = static_cast<std::size_t>(std::max(geodataSet->numComposites(), 0));
    tbb::concurrent_vector<Findings> findings;
    const auto check = [&](std::size_t i) {
        auto* feature = drgdm::as<ZdiFeature>(geodataSet->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            return;
        Conflicts found = FeatureCheck(*this, texts).run(feature);
        if (!found.empty())
            findings.push_back({i, std::move(found)});
    };
    if (n == 1)
        check(0);
    else if (n > 1)
        tbb::parallel_for(std::size_t(0), n, check);

    // Workers finish in any order: the set receives the findings in the order of the
    // composites, each feature's own in the order they were made, whatever the threads.
    std::vector<Findings> ordered(std::make_move_iterator(findings.begin()), std::make_move_iterator(findings.end()));
    std::sort(ordered.begin(), ordered.end(), [](const Findings& a, const Findings& b) { return a.index < b.index; });
    for (Findings& f : ordered)
        for (auto& conflict : f.conflicts)
            conflicts->addConflict(conflict.release());
}
