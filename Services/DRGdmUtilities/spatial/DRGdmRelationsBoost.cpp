/*
 * Tests the composites of a set against one surface in parallel and returns the features that have
 * no point in common with it. The surface is converted and oriented once, before the workers
 * start, and they then only read it. Each worker pushes the numbers of its hits into a shared
 * concurrent vector, which is sorted afterwards and turned back into features. The test for one
 * composite depends on its kind: surfaces as polygons, single points by ring location, line types
 * as linestrings.
 */
#include "DRGdmRelationsBoost.h"

#include <algorithm>

#include <boost/geometry/algorithms/convert.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <tbb/concurrent_vector.h>
#include <tbb/parallel_for.h>

#include <string>

#include "DRGdmBoost.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmType.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSurface.h"

namespace bg = boost::geometry;
using drgdm::as;
using drgdm::is;

namespace {

using BoostLine = bg::model::linestring<BoostPosition>;

// 1 inside the ring, 0 on it, -1 outside.
int locate(const BoostPosition& p, const BoostRing& ring)
{
    // within is true for the interior only, so a point on the ring falls through to covered_by.
    if (bg::within(p, ring))
        return 1;
    return bg::covered_by(p, ring) ? 0 : -1;
}

bool pointOutside(const BoostPosition& p, const BoostPolygon& area)
{
    // Unless strictly inside the outer ring, the point is settled here: on the ring (0) it touches
    // the area and is not outside.
    if (locate(p, area.outer()) != 1)
        return locate(p, area.outer()) == -1;
    for (const BoostRing& hole : area.inners()) {
        const int r = locate(p, hole);
        // Strictly in a hole is outside, but on the hole's edge still touches the area.
        if (r != -1)
            return r == 1;
    }
    return false;
}

bool isLineType(const std::string& name)
{
    return name == "TEKST" || name == "SYMBOL" || name == "LINJE" || name == "KURVE" || name == "BUEP";
}

// Whether the composite lies outside the area; false for anything that is not tested.
bool outside(ZdiGeoObject* composite, const BoostPolygon& area)
{
    auto* feature = as<ZdiFeature>(composite);
    if (feature == nullptr)
        return false;
    DRGdmType types;
    const std::string typeName = types.getSpatialPropertyType(feature);
    if (DRGdmIterateSpatial::isSurface(feature)) {
        DRGdmBoost converter(true);
        BoostPolygon polygon;
        converter.featureToBoostPolygon(feature, nullptr, polygon);
        // The rings come as they are stored; boost.geometry wants them oriented and closed.
        bg::correct(polygon);
        return bg::disjoint(polygon, area);
    }
    if (auto* point = as<ZdiSinglePoint>(DRGDM::getSinglePoint(feature))) {
        const ZdiPosition* p = point->getPosition();
        // A point without a position is never reported as outside.
        return p != nullptr && pointOutside(BoostPosition(nullptr, p->getX(), p->getY()), area);
    }
    if (isLineType(typeName)) {
        DRGdmBoost converter(true);
        BoostRing points;
        DRGDM::spatialToBoostRings(&converter, feature, nullptr, points, false);
        BoostLine line(points.begin(), points.end());
        return bg::disjoint(line, area);
    }
    return false;
}

} // namespace

DRGdmRelationsBoost::~DRGdmRelationsBoost() = default;

ZdiFeatureSet* DRGdmRelationsBoost::getFeatures(ZdiSurface* surface, ZdiGeodataSet* set, DRGDM::spatialOperator op)
{
    auto* result = new ZdiFeatureSet();
    // A null set or another operator gives an empty set, not null.
    if (set == nullptr || op != DRGDM::spatialOutside)
        return result;
    BoostPolygon area;
    DRGdmBoost converter(true);
    converter.featureToBoostPolygon(nullptr, surface, area);
    bg::correct(area);

    const int n = set->numComposites();
    tbb::concurrent_vector<int> found;
    auto body = [&](int i) {
        if (outside(set->getComposite(static_cast<std::uint32_t>(i)), area))
            found.push_back(i);
    };
    // A single composite is tested on the calling thread, without starting a parallel loop.
    if (n == 1)
        body(0);
    else if (n > 1)
        tbb::parallel_for(
            tbb::blocked_range<int>(0, n),
            [&](const tbb::blocked_range<int>& range) {
                for (int i = range.begin(); i != range.end(); ++i)
                    body(i);
            },
            tbb::auto_partitioner());
    // The workers finish in any order; callers report the features in the set's order.
    std::sort(found.begin(), found.end());
    // The cast holds because outside returns false for composites that are not features, so their
    // numbers never get into found.
    for (int i : found)
        result->addFeature(static_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i))));
    return result;
}

namespace DRGDM {

ZdiFeatureSet* spatialQueryOutsideBOOST(ZdiSurface* surface, ZdiGeodataSet* set)
{
    if (surface == nullptr || set == nullptr)
        return nullptr;
    return DRGdmRelationsBoost().getFeatures(surface, set, spatialOutside);
}

} // namespace DRGDM
