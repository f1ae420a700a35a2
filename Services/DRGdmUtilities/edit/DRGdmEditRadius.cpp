/*
 * Changes the radius of one bend: either of the polyline segment that ends at a given position, or
 * of a whole arc shape. On a polyline the radius is kept as an attribute of the end position; on
 * an arc shape it is turned into a new middle position, or into a straight line for radius 0. The
 * shape is changed first, and making the sequence and listing the feature come last, so a refused
 * radius lists nothing.
 */
#include "DRGdmEdit.h"

#include <cmath>
#include <memory>

#include "DRGdmArc.h"
#include "DRGdmCalcArc.h"
#include "DRGdmEditHelpers.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmType.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"

using drgdm::as;
using drgdm::is;
using namespace drgdm::edit;

bool DRGdmEdit::setRadius(ZdiGeoObject* object, long compositeIndex, int positionIndex, double radius,
                          int large, int passOn, bool record, ZdiConflictSet* conflicts)
{
    // A radius that is no finite number makes no arc, neither on a polyline nor as an arc
    // shape: a NaN would pass every test below.
    if (positionIndex < 0 || compositeIndex < 0 || object == nullptr || !std::isfinite(radius))
        return false;
    ZdiGeodataSet* set = as<ZdiGeodataSet>(object);
    ZdiGeoObject* target = object;
    if (set != nullptr)
        target = compositeIndex < set->numComposites() ? set->getComposite(compositeIndex) : nullptr;
    auto* feature = as<ZdiFeature>(target);
    ZdiSpatialPropertyObject* spatial = firstSpatial(feature);
    if (spatial == nullptr)
        return false;
    ZdiShape* shape = DRGDM::getShape(spatial, 0);
    bool listFeature = false;
    if (auto* polyline = as<ZdiPolyline>(shape)) {
        const int n = polyline->numPositions();
        const int b = positionIndex;
        // The radius belongs to the position where the arc ends, so position 0 is refused: with 4
        // positions, 1 to 3 are accepted, and 1 bends the segment from 0 to 1.
        if (b < 1 || b >= n)
            return false;
        // No arc of that radius joins the two positions.
        if (!drgdm::calc::radiusSpansChord(radius,
                                           planeDistance(polyline->getPosition(b - 1), polyline->getPosition(b))))
            return false;
        attribute.setAttributeOfPolylinePosition(polyline, b, nullptr, "BUE$RADIUS",
                                                 new ZdiRealAttribute("", nullptr, radius), 0, conflicts);
        attribute.setAttributeOfPolylinePosition(polyline, b, nullptr, "BUE$STORBUE",
                                                 new ZdiIntegerAttribute("", nullptr, large != 0 ? 1 : 0),
                                                 0, conflicts);
        if (record) {
            listFeature = true;
        } else {
            DRGdmArc arcs;
            sequence.reset(arcs.makeArc(set, passOn, conflicts));
        }
    } else if (auto* arc = as<ZdiArc>(shape)) {
        if (arc->getStartPosition() == nullptr || arc->getEndPosition() == nullptr)
            return false;
        // Copies, since both branches below give them up with release() while the arc still holds
        // its own positions.
        std::unique_ptr<ZdiPosition> start(copyOf(arc->getStartPosition()));
        std::unique_ptr<ZdiPosition> end(copyOf(arc->getEndPosition()));
        deletePositionAttribute(end.get(), "BUE", true);
        // Radius 0 means straight: the arc shape gives way to a polyline of two positions. The
        // type is set first, so a refusal leaves the arc shape in the curve.
        if (radius == 0.0) {
            auto* curve = as<ZdiCurveSegment>(spatial);
            DRGdmType type;
            if (curve == nullptr || !type.setSpatialPropertyType(feature, "KURVE")) {
                report(conflicts, 160, 21, 0, feature->getPersistentID(), spatial->type_str());
                return false;
            }
            auto* line = new ZdiPolyline();
            line->appendPosition(start.release());
            line->appendPosition(end.release());
            curve->setShape(line);
        } else {
            // A temporary arc works out the middle position; the start and end of the stored arc
            // stay as they are.
            ZdiArc bent(radius, large != 0, start.release(), end.release());
            arc->setMidPosition(copyOf(bent.getMidPosition()));
        }
        if (!record) {
            Indices referring;
            findReferringComposites(set, as<ZdiCurveSegment>(spatial), referring);
            replaceReferringFeatures(set, referring);
        }
        listFeature = true;
    } else {
        report(conflicts, 160, 21, 0, feature->getPersistentID(), spatial->type_str());
        return false;
    }
    if (set != nullptr)
        makeSequence(set);
    if (listFeature && sequence)
        addToReplace(feature);
    return true;
}
