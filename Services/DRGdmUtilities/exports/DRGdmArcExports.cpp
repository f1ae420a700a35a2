/*
 * Turns away null arguments and hands the arc work to a DRGdmCalculate, DRGdmArc or DRGdmAttribute
 * object created for the single call. Overloads lead into one another: the ZdiArc forms unpack
 * both ends, radius and major flag for the position forms, and the object forms of getRadius end
 * in arcExportRadiusOf. Both in-place conversions to polylines share arcExportToPolylines and
 * differ in its circles flag. setRadius does more of the work here: it checks the index and the
 * chord before it writes two attributes that getRadius can read back.
 */
#include "DRGdmArcExports.h"

#include "DRGdmArc.h"
#include "DRGdmAttribute.h"
#include "DRGdmCalcArc.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmCalculate.h"
#include "DRGdmGeometryFunctions.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSurfaceShapes.h"

#include <cmath>
#include <set>

namespace {

using drgdm::calc::as;

// The arc of a curve segment, or of a feature's first spatial; a polyline position's
// attributes when index is 0 or more.
bool arcExportRadiusOf(ZdiGeoObject* object, double& radius, bool& large, int index)
{
    // Calls itself on the first spatial with the same index. Further spatials are not looked at,
    // and a feature without any gives false.
    if (auto* feature = as<ZdiFeature>(object))
        return feature->numSpatials() > 0 && arcExportRadiusOf(feature->getSpatial(0), radius, large, index);
    auto* segment = as<ZdiCurveSegment>(object);
    if (segment == nullptr)
        return false;
    if (auto* arc = as<ZdiArc>(segment->getShape())) {
        radius = arc->getRadius();
        large = arc->isMajor();
        return true;
    }
    auto* polyline = as<ZdiPolyline>(segment->getShape());
    if (polyline == nullptr || index < 0 || index >= polyline->numPositions())
        return false;
    // Reached with a valid index only. The three-argument getRadius passes -1, so for polylines it
    // stops at the check above and gives false.
    return DRGDM::getRadius(polyline->getPosition(static_cast<std::uint32_t>(index)), radius, large);
}

bool arcExportToPolylines(ZdiGeoObject* object, ZdiConflictSet* conflicts, bool circles)
{
    if (object == nullptr)
        return false;
    // Curves shared by several rings are converted once.
    std::set<const ZdiGeoObject*> visited;
    DRGdmCalculate worker;
    return worker.arcsToPolylines(object, conflicts, circles, &visited);
}

} // namespace

namespace DRGDM {

bool getRadius(ZdiPosition* position, double& radius, bool& large)
{
    // The cast selects the ZdiBase overload from DRGdmGeometryFunctions.h. Without it the call
    // would resolve to this same function and recurse without end.
    return getRadius(static_cast<ZdiBase*>(position), radius, large);
}

bool getRadius(ZdiGeoObject* object, double& radius, bool& large)
{
    return getRadius(object, radius, large, -1);
}

bool getRadius(ZdiGeoObject* object, double& radius, bool& large, int index)
{
    if (object == nullptr)
        return false;
    // Cleared before the lookup, because arcExportRadiusOf has several false returns that write
    // neither output.
    radius = 0.0;
    large = false;
    return arcExportRadiusOf(object, radius, large, index);
}

bool setRadius(ZdiPolyline* polyline, int index, double radius, bool large, ZdiConflictSet* conflicts)
{
    if (polyline == nullptr || index < 1 || index >= polyline->numPositions())
        return false;
    const ZdiPosition* from = polyline->getPosition(static_cast<std::uint32_t>(index - 1));
    const ZdiPosition* to = polyline->getPosition(static_cast<std::uint32_t>(index));
    // An arc through both ends needs a radius of at least half the chord: ends 3 apart in x and 4
    // in y give a chord of 5, so 2.5. A null end gives 0.
    const double chord =
        from != nullptr && to != nullptr ? std::hypot(to->getX() - from->getX(), to->getY() - from->getY()) : 0.0;
    // No arc of that radius spans the segment.
    if (!drgdm::calc::radiusSpansChord(radius, chord))
        return false;
    // Takes the reports when the caller passes no conflict set; they are dropped on return.
    ZdiConflictSet own;
    ZdiConflictSet* reports = conflicts != nullptr ? conflicts : &own;
    DRGdmAttribute worker;
    worker.setAttributeOfPolylinePosition(polyline, index, nullptr, "BUE$RADIUS",
                                          new ZdiRealAttribute("", nullptr, radius), 0, reports);
    // A false flag is stored as 0 and not left out, because reading a position without this
    // attribute leaves the caller's flag as it was.
    worker.setAttributeOfPolylinePosition(polyline, index, nullptr, "BUE$STORBUE",
                                          new ZdiIntegerAttribute("", nullptr, large ? 1 : 0), 0, reports);
    return true;
}

bool isPointOnArc(ZdiPosition* start, ZdiPosition* end, double radius, bool large, ZdiPosition* point,
                  double tolerance, int& /*unused*/)
{
    if (start == nullptr || end == nullptr || point == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.isPointOnArc(start, end, radius, large, point, tolerance);
}

bool isPointOnArc(ZdiArc* arc, ZdiPosition* point, double tolerance, int& unused)
{
    if (arc == nullptr)
        return false;
    return isPointOnArc(arc->getStartPosition(), arc->getEndPosition(), arc->getRadius(), arc->isMajor(), point,
                        tolerance, unused);
}

bool getCenter(ZdiPosition* start, ZdiPosition* end, double radius, bool large, ZdiPosition* centre)
{
    if (start == nullptr || end == nullptr || centre == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.getCenter(start, end, radius, large, centre);
}

bool getCenter(ZdiArc* arc, ZdiPosition* centre)
{
    if (arc == nullptr)
        return false;
    return getCenter(arc->getStartPosition(), arc->getEndPosition(), arc->getRadius(), arc->isMajor(), centre);
}

bool getRadiusAndMajor(ZdiPosition* first, ZdiPosition* second, ZdiPosition* third, double& radius, bool& large)
{
    if (first == nullptr || second == nullptr || third == nullptr)
        return false;
    DRGdmCalculate worker;
    return worker.getRadiusAndMajor(first, second, third, radius, large);
}

void makeArc(ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return;
    DRGdmArc worker;
    worker.makeArc(set, conflicts);
}

// The int tells this overload apart from the void one, which records no changes.
ZdiActionSequence* makeArc(ZdiGeodataSet* set, int unused, ZdiConflictSet* conflicts)
{
    if (set == nullptr)
        return nullptr;
    DRGdmArc worker;
    return worker.makeArc(set, unused, conflicts);
}

bool arcToPolyline(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    return arcExportToPolylines(object, conflicts, false);
}

bool circleToPolyline(ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    return arcExportToPolylines(object, conflicts, true);
}

std::unique_ptr<ZdiPolyline> circleToPolyline(ZdiCircle const* circle, double tolerance)
{
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones.
    if (circle == nullptr || !(circle->getRadius() > 0.0))
        return nullptr;
    DRGdmCalculate worker;
    return worker.CircleToPolyline(circle, tolerance);
}

} // namespace DRGDM
