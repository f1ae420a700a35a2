/*
 * Works on the first spatial of each feature in a geodata set and exchanges attributes between the
 * two ends of polylines and arcs and single-point features. In the direction from ends to points,
 * positionToFeature stores the search mode in members, isNew decides per end whether it has been
 * met before, and makeFeature builds the point and strips the end. The keys met so far stay in the
 * object and are also read from and written back to the carrier conflicts. In the other direction,
 * pointsToPositions copies the attributes of each matching point onto the curve ends near it and
 * lists the point for erasure.
 */
#include "DRGdmPositionToFeature.h"

#include <cmath>
#include <limits>
#include <vector>

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmFormat.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiActionSequence.h"

using namespace drgdm::calc;

namespace {

// The conflict that carries the converted values from one call to the next.
constexpr const char* carrierName = "PositionIDs";

// Curve ends closer than this to a point feature receive its attributes.
constexpr double meetDistance = 0.02;

// The pointer leads into the position's own collection, not to a copy, so a caller has to clone
// what it wants to keep before it calls clearAttributes. A plain position gives null.
ZdiPositionAttributes::Attributes::Items* attributesOf(ZdiPosition* position)
{
    if (auto* p = as<ZdiPosition2DWAttributes>(position))
        return &p->attributes();
    if (auto* p = as<ZdiPosition3DWAttributes>(position))
        return &p->attributes();
    return nullptr;
}

void clearAttributes(ZdiPosition* position)
{
    if (auto* p = as<ZdiPosition2DWAttributes>(position))
        p->clearAttributes();
    else if (auto* p3 = as<ZdiPosition3DWAttributes>(position))
        p3->clearAttributes();
}

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

std::string twoDigits(std::int32_t value)
{
    // Pads 7 to "07", so that the parts of a date and time join into a text of fixed widths.
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// The text under which an attribute value keys a position.
std::string keyText(ZdiAttribute* attribute)
{
    // Equal texts mean equal keys in isNew, whatever the attribute kind, and the same texts are
    // stored in the carrier conflicts. Changing a format here makes values carried over from an
    // earlier call count as new again.
    if (auto* a = as<ZdiBoolAttribute>(attribute))
        return a->getValue() ? "JA" : "NEI";
    if (auto* a = as<ZdiCharAttribute>(attribute))
        return std::string(1, a->getValue());
    if (auto* a = as<ZdiIntegerAttribute>(attribute))
        return number(a->getValue());
    if (auto* a = as<ZdiInteger64Attribute>(attribute))
        return number(a->getValue());
    if (auto* a = as<ZdiTimeAttribute>(attribute))
        return number(a->getValue());
    if (auto* a = as<ZdiRealAttribute>(attribute)) {
        // Three decimals apply unless the attribute type states at least one. Reals that print
        // alike share a key: with three decimals, 1.2341 and 1.2344 both become 1.234.
        int decimals = 3;
        if (auto* type = as<ZdiRealAttributeType>(a->getAttributeType()); type && type->getNumDecimals() >= 1)
            decimals = type->getNumDecimals();
        return drgdm::fixed(a->getValue(), decimals);
    }
    if (auto* a = as<ZdiStringAttribute>(attribute))
        return a->getValue();
    if (auto* a = as<ZdiCodeListAttribute>(attribute))
        return a->getValue();
    // Date values below 9999 all collapse to this one key, so just the first of them can make a
    // point.
    if (auto* a = as<ZdiDateAttribute>(attribute))
        return a->getValue() < 9999 ? "10000101" : number(a->getValue());
    if (auto* a = as<ZdiDateTimeAttribute>(attribute)) {
        if (a->getYear() == -1)
            return "10000101";
        std::string text = std::to_string(a->getYear());
        // The year is filled to four digits, 987 giving "0987", so that the parts after it start
        // at a fixed place.
        text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
        // The text ends at the first part that is -1, even if later parts are set: year 2024,
        // month 3 and day -1 give "202403".
        for (const std::int32_t part : {a->getMonth(), a->getDay(), a->getHour(), a->getMinute(), a->getSec()}) {
            if (part == -1)
                break;
            text += twoDigits(part);
        }
        return text;
    }
    return {};
}

// The hundredfold coordinate rounded half away from zero, and its neighbour cell.
bool cellOf(double coordinate, std::int32_t& cell, std::int32_t& neighbour)
{
    const double scaled = coordinate * 100.0;
    const double rounded = std::round(scaled);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well. The limits themselves are excluded too, which leaves room to add or
    // subtract one without overflow.
    if (!(rounded > std::numeric_limits<std::int32_t>::min() && rounded < std::numeric_limits<std::int32_t>::max()))
        return false;
    cell = static_cast<std::int32_t>(rounded);
    neighbour = scaled - std::trunc(scaled) > 0.5 ? cell + 1 : cell - 1;
    return true;
}

// A copy of each attribute of the feature added to the position, which becomes a
// position with attributes when it is a plain one; answers the position now in place
// (the same one, a new one, or null when the kind takes no attributes).
ZdiPosition* withAttributesOf(ZdiPosition* position, ZdiFeature* feature)
{
    // A plain position cannot hold attributes, so a new object with the same coordinates stands in
    // for it. The caller has to put that object into the curve, otherwise the copies never reach
    // it.
    ZdiPosition* target = position;
    if (is<ZdiPosition2D>(position))
        target = new ZdiPosition2DWAttributes(position->getX(), position->getY(), nullptr);
    else if (is<ZdiPosition3D>(position))
        target = new ZdiPosition3DWAttributes(position->getX(), position->getY(), heightOf(position), nullptr);
    else if (!isPositionWithAttributes(position))
        return nullptr;
    // Copies are appended to what the position already holds, without a check for duplicates.
    // Cloning per position matters because one point can meet several curve ends, and each end
    // needs its own objects.
    for (int i = 0; i < feature->numAttributes(); ++i) {
        auto* copy = static_cast<ZdiAttribute*>(feature->getAttribute(i)->clone());
        if (auto* p = as<ZdiPosition2DWAttributes>(target))
            p->addAttribute(copy);
        else
            as<ZdiPosition3DWAttributes>(target)->addAttribute(copy);
    }
    return target;
}

bool meets(const ZdiPosition* end, const ZdiPosition* point)
{
    // The distance is taken in the plane, heights play no part, and the limit itself still counts.
    // Offsets of 0.01 in x and 0.01 in y give about 0.014 and meet; 0.02 in both gives about 0.028
    // and does not.
    return end == nullptr || point == nullptr ||
           std::hypot(end->getX() - point->getX(), end->getY() - point->getY()) <= meetDistance;
}

// Whether the box of the feature comes within the search size of (x, y).
bool near(ZdiFeature* feature, double x, double y, double size)
{
    ZdiPosition3D lower;
    ZdiPosition3D upper;
    // A feature that contributes no coordinates keeps the inverted start box, lower above upper,
    // and so fails the test below.
    DRGDM::computeBoundingBox(feature, lower, upper);
    return lower.getX() - size <= x && x <= upper.getX() + size && lower.getY() - size <= y &&
           y <= upper.getY() + size;
}

} // namespace

DRGdmPositionToFeature::DRGdmPositionToFeature()
    : types(std::make_unique<DRGdmType>()), attributes(std::make_unique<DRGdmAttribute>())
{
}

// Defined here, where DRGdmType and DRGdmAttribute are complete types; the header just declares
// them, and the unique_ptr members need the full types to delete them.
DRGdmPositionToFeature::~DRGdmPositionToFeature() = default;

bool DRGdmPositionToFeature::isNew(ZdiPosition* position)
{
    // By location the attributes are not looked at, so an end without attributes makes a point as
    // well.
    if (byPosition) {
        std::int32_t kx = 0;
        std::int32_t ky = 0;
        std::int32_t nx = 0;
        std::int32_t ny = 0;
        // A location that cannot be keyed is never merged with another one.
        if (!cellOf(position->getX(), kx, nx) || !cellOf(position->getY(), ky, ny))
            return true;
        if (cells.count({kx, ky}) || cells.count({nx, ky}) || cells.count({nx, ny}) || cells.count({kx, ny}))
            return false;
        cells.insert({kx, ky});
        return true;
    }
    // An end without the named attribute counts as not new and makes no point. What happens to its
    // other attributes is decided by the caller.
    ZdiAttribute* attribute = attributes->findAttributeIn(position, attributeName.c_str(), 0);
    if (attribute == nullptr)
        return false;
    // The insertion both asks and records: second is true just for the first appearance of the
    // text, so calling this twice for one end gives different answers.
    return values.insert(keyText(attribute)).second;
}

ZdiActionSequence* DRGdmPositionToFeature::positionToFeature(ZdiGeodataSet* set, const std::string& featureTypeName,
                                                             const std::string& name, ZdiConflictSet* conflicts)
{
    if (set == nullptr || featureTypeName.empty() || conflicts == nullptr)
        return nullptr;
    ZdiFeatureType* type = DRGDM::findFeatureType(set->getTypeRegistry(), featureTypeName.c_str());
    if (type == nullptr) {
        DRGDM::addConflict(82, 21, 3, 0, nullptr, conflicts, featureTypeName.c_str());
        return nullptr;
    }
    // isNew reads both members, so they have to be set before the first end is examined.
    attributeName = name;
    byPosition = DRGdmText::equalNoCaseAscii(name, "position");

    // The loaded texts join those already in the object, since values is not emptied between
    // calls. Without this step, a new object would make points again for values converted earlier.
    for (int i = 0; i < conflicts->numConflicts(); ++i) {
        ZdiConflict* conflict = conflicts->getConflict(i);
        if (conflict->getDescription() != carrierName)
            continue;
        auto* list = as<ZdiListAttribute>(conflict->getAttribute());
        if (list == nullptr)
            break;
        for (int k = 0; k < list->numAttributes(); ++k)
            if (auto* value = as<ZdiStringAttribute>(list->getAttribute(k)))
                values.insert(value->getValue());
    }

    auto* sequence = new ZdiActionSequence(set);
    auto* create = new ZdiCreate();
    auto* replace = new ZdiReplace();
    sequence->addAction(create);
    sequence->addAction(replace);

    // The count is fixed before the loop because makeFeature appends the new points to the same
    // set; they are not to be visited as input.
    const int count = set->numComposites();
    for (int i = 0; i < count; ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(i));
        if (feature == nullptr || feature->numSpatials() < 1)
            continue;
        auto* curve = as<ZdiCurveSegment>(feature->getSpatial(0));
        if (curve == nullptr)
            continue;
        ZdiCurveShape* shape = curve->getShape();
        // A curve of another shape, such as a circle, makes no points here but is still listed in
        // the replace action below.
        if (is<ZdiPolyline>(shape) || is<ZdiArc>(shape)) {
            // The start is handled first. On a closed curve searched by location, the start makes
            // the point, and the end at the same place is then no longer new and is cleared.
            for (ZdiPosition* position : {shape->getStartPosition(), shape->getEndPosition()}) {
                if (position == nullptr)
                    continue;
                if (isNew(position))
                    create->addFeature(makeFeature(set, position, type, conflicts));
                else if (byPosition || !keepEndsWithoutAttribute ||
                         attributes->findAttributeIn(position, attributeName.c_str(), 0) != nullptr)
                    clearAttributes(position);
            }
        }
        replace->addFeature(feature);
    }

    // The values go into carriers that already exist; none is created here, so without one they
    // last just as long as this object. Location cells are not written out.
    for (int i = 0; i < conflicts->numConflicts(); ++i) {
        ZdiConflict* conflict = conflicts->getConflict(i);
        if (conflict->getDescription() != carrierName)
            continue;
        // Each carrier gets a list of its own, so that no two conflicts refer to the same
        // attribute objects.
        auto* list = new ZdiListAttribute();
        for (const std::string& value : values)
            list->addAttribute(new ZdiStringAttribute("", nullptr, value));
        conflict->setAttribute(list);
    }
    return sequence;
}

ZdiFeature* DRGdmPositionToFeature::makeFeature(ZdiGeodataSet* set, ZdiPosition* position, ZdiFeatureType* type,
                                                ZdiConflictSet* conflicts)
{
    auto* feature = new ZdiFeature(type);
    // Cloning comes before clearing, because the list is the position's own. Afterwards the
    // attributes are held by the point and no longer by the curve end.
    if (auto* list = attributesOf(position)) {
        for (ZdiAttribute* attribute : *list)
            if (attribute != nullptr)
                feature->addAttribute(static_cast<ZdiAttribute*>(attribute->clone()));
        clearAttributes(position);
    }
    // A position without attributes still gives the point its location.
    feature->addSpatial(new ZdiSinglePoint(nullptr, set->getSpatialReferenceSystem(), plainCopy(position)));
    types->convertFeatureAttributes(feature, type, false, false, conflicts);
    types->setSpatialPropertyType(feature, "PUNKT");
    set->addComposite(feature);
    return feature;
}

ZdiActionSequence* DRGdmPositionToFeature::pointsToPositions(ZdiGeodataSet* set, const std::string& featureTypeName,
                                                             ZdiConflictSet* conflicts)
{
    if (set == nullptr || featureTypeName.empty() || conflicts == nullptr)
        return nullptr;
    auto* sequence = new ZdiActionSequence(set);
    auto* erased = new ZdiFeatureSet();
    sequence->addAction(new ZdiReplace(false, set));
    sequence->addAction(new ZdiErase(false, set, erased));
    byPosition = true;

    const int count = set->numComposites();
    for (int i = 0; i < count; ++i) {
        auto* pointFeature = as<ZdiFeature>(set->getComposite(i));
        if (pointFeature == nullptr || pointFeature->getSpatialObjectType() == nullptr ||
            pointFeature->getSpatialObjectType()->getName() != featureTypeName || pointFeature->numSpatials() < 1)
            continue;
        auto* single = as<ZdiSinglePoint>(pointFeature->getSpatial(0));
        if (single == nullptr)
            continue;
        ZdiPosition* p = single->getPosition();
        // Each point is compared with every other feature of the set, so the work grows with
        // points times features. The box test in near skips distant curves before their ends are
        // examined.
        for (int k = 0; p != nullptr && k < count; ++k) {
            auto* other = as<ZdiFeature>(set->getComposite(k));
            if (other == nullptr || other == pointFeature || other->numSpatials() < 1)
                continue;
            auto* curve = as<ZdiCurveSegment>(other->getSpatial(0));
            if (curve == nullptr || !near(other, p->getX(), p->getY(), meetDistance))
                continue;
            if (auto* polyline = as<ZdiPolyline>(curve->getShape())) {
                const int n = polyline->numPositions();
                // Both ends are tested: a long curve near the point by its box alone
                // must not take the point's attributes at its far end.
                std::vector<int> ends;
                // With a single position, start and end are the same object; listing it once keeps
                // the attributes from being added twice.
                if (n >= 1)
                    ends.push_back(0);
                if (n >= 2)
                    ends.push_back(n - 1);
                for (const int index : ends) {
                    ZdiPosition* end = polyline->getPosition(index);
                    if (!meets(end, p))
                        continue;
                    ZdiPosition* target = withAttributesOf(end, pointFeature);
                    // Nothing is set when the position was extended in place, or when its kind
                    // takes no attributes and the answer is null.
                    if (target != nullptr && target != end)
                        polyline->setPosition(index, target);
                }
            } else if (auto* arc = as<ZdiArc>(curve->getShape())) {
                ZdiPosition* start = arc->getStartPosition();
                if (meets(start, p))
                    if (ZdiPosition* target = withAttributesOf(start, pointFeature); target && target != start)
                        arc->setStartPosition(target);
                ZdiPosition* end = arc->getEndPosition();
                if (meets(end, p))
                    if (ZdiPosition* target = withAttributesOf(end, pointFeature); target && target != end)
                        arc->setEndPosition(target);
            }
        }
        // The point is listed whether or not a curve end took its attributes, so an isolated point
        // goes to erasure too.
        erased->addFeature(pointFeature);
    }
    return sequence;
}
