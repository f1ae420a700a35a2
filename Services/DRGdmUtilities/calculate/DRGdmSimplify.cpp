/*
 * Descends from sets and features to curve segments and swaps the polyline of each for a thinner
 * one. The recursion in simplify only finds the segments; simplifyPolyline builds the replacement
 * and answers null for "keep the present shape", so setShape is called only when something was
 * dropped.
 */
#include "DRGdmSimplify.h"

#include <boost/geometry/algorithms/simplify.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/strategies/strategies.hpp>

#include "DRGdmBoost.h"
#include "DRGdmCalcKinds.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"

using namespace drgdm::calc;

DRGdmSimplify::DRGdmSimplify(double tolerance) : tolerance(tolerance) {}

DRGdmSimplify::~DRGdmSimplify() = default;

void DRGdmSimplify::simplify(ZdiGeoObject* object, ZdiConflictSet* conflicts) const
{
    if (auto* segment = as<ZdiCurveSegment>(object)) {
        if (ZdiPolyline* simpler = simplifyPolyline(segment->getShape()))
            segment->setShape(simpler);
    } else if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            simplify(set->getComposite(i), conflicts);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            simplify(feature->getSpatial(i), conflicts);
    }
}

ZdiPolyline* DRGdmSimplify::simplifyPolyline(ZdiShape* shape) const
{
    auto* polyline = as<ZdiPolyline>(shape);
    // The two end points always stay, so a line of two positions has nothing to lose.
    if (polyline == nullptr || polyline->numPositions() <= 2)
        return nullptr;
    // Each point carries the position it stands for, so the survivors can be copied.
    using Line = boost::geometry::model::linestring<BoostPosition>;
    Line input;
    for (int i = 0; i < polyline->numPositions(); ++i) {
        ZdiPosition* p = polyline->getPosition(i);
        input.emplace_back(p, p->getX(), p->getY());
    }
    Line output;
    boost::geometry::simplify(input, output, tolerance);
    // The simplification only leaves points out, so equal sizes mean the same line and no copy is
    // worth making.
    if (output.size() == input.size())
        return nullptr;
    auto* simpler = new ZdiPolyline();
    // The owner pointer leads back to the full position, of which the plane point holds only x and
    // y.
    for (const BoostPosition& kept : output)
        simpler->appendPosition(static_cast<ZdiPosition*>(kept.owner->clone()));
    return simpler;
}
