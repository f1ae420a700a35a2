// The geometry checks of one feature: geometry present and of allowed types and
// combinations, arcs, double positions, surface gaps, boundary direction, zero areas, the
// reference point of a surface and heights.
#include <cmath>

#include "Number.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZsGeodataValidationVisitor.h"
#include "ZsTypeRegValidationVisitor.h"
#include "ZsUtilityCalls.h"

namespace {

// The values are copied and passed on to plat::format. The patterns use printf conversions, so a
// std::string is handed over as c_str() for %s, and each argument has to match its conversion.
std::string formatted(const char* pattern, auto... values)
{
    return plat::format(pattern, values...);
}

// Rounds for message texts only, so 1234.567 becomes "1234.57"; the checks compare the unrounded
// values.
std::string fixed2ValidateGeometry(double value)
{
    return formatted("%.2f", value);
}

// "KOORDINAT" with "Nord" (y) and "\xD8st" (x), no types.
ZdiAttribute* positionAttribute(const ZdiPosition* position)
{
    // A new attribute tree is allocated on each call, and the callers pass it on to
    // addConflictToSet with the conflict it describes.
    auto* coordinate = new ZdiStructAttribute("KOORDINAT", nullptr);
    coordinate->addAttribute(new ZdiRealAttribute("Nord", nullptr, position->getY()));
    // \xD8 is a single ISO 8859-1 byte. The escape ends there because the next character, s, is
    // not a hex digit.
    coordinate->addAttribute(new ZdiRealAttribute("\xD8st", nullptr, position->getX()));
    return coordinate;
}

} // namespace

// Runs the checks selected in validationType on one feature and returns false if one of them found
// something. ok starts true and is only ever cleared, here or by the helpers that take it by
// reference, so the checks go on after a finding and one feature can gather several conflicts.
bool ZsGeodataValidationVisitor::checkSpatialOnFeature(ZdiFeature* feature)
{
    constexpr int spatialBits = GeometryOnFeature | Arcs | DoublePositions | SurfaceGaps |
                                ReferencePointInSurface | SelfIntersections | BoundaryDirection |
                                ZeroArea | Heights;
    // With none of these bits set the feature counts as passed, and neither the type map nor the
    // status is touched.
    if ((validationType & spatialBits) == 0)
        return true;
    bool ok = true;
    auto* featureType = dynamic_cast<ZdiFeatureType*>(feature->getSpatialObjectType());
    // Filled from the feature type and later searched with a geometry's own type object as the
    // key; a type that is not in the map gives error 479.
    ZsObjectMap spatialTypes;
    ZsTypeRegValidationVisitor builder;
    builder.createCurrentSPOTypeMap(featureType, &spatialTypes);
    const std::string name = featureType != nullptr ? featureType->getName() : std::string();
    const std::int64_t id = feature->getPersistentID();
    const ZsUuid uuid = feature->getUUID();
    const bool geometryBit = (validationType & GeometryOnFeature) != 0;

    // A feature may lack geometry if its type defines no spatial types. A feature whose type is
    // not a ZdiFeatureType skips this check as well.
    if (geometryBit && featureType != nullptr && featureType->numSpatialTypes() > 0 &&
        feature->numSpatials() == 0) {
        addConflictToSet("Error 1158: Objektet av type " + name + " har ingen geometri.", 2, 0, id, uuid,
                         nullptr);
        ok = false;
    }
    if ((validationType & ReferencePointInSurface) != 0)
        checkReferencepointInsideSurface(feature, ok);
    if ((validationType & Heights) != 0)
        checkHeights(feature, ok);

    // Tallies of the allowed geometries seen so far, by their type: i for single points, j for
    // curve segments, k for complex surfaces. The two flags record the class of the geometry
    // objects themselves, so that type and object can be compared after the loop.
    int i = 0, j = 0, k = 0;
    bool singlePoint = false;
    bool complexSurface = false;
    const int n = feature->numSpatials();
    for (int index = 0; index < n; ++index) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(static_cast<std::uint32_t>(index));
        if (spatial == nullptr)
            continue;
        int count = 0;
        CountCoordinates(id, uuid, spatial, count);
        // Exactly 300000 passes. Above that the rest of the loop body is skipped, so the geometry
        // enters neither the tallies nor the flags used after the loop.
        if (count > 300000) {
            addConflictToSet("Error 614: En spatial har over 300000 punkt i seg", 2, 1, id, uuid, nullptr);
            ok = false;
            continue;
        }
        // The type code is compared before the cast. A geometry of another class leaves segment
        // and shape null and so passes by the arc and line checks.
        auto* segment = spatial->type_code() == ZdiCurveSegment::classCode
                            ? static_cast<ZdiCurveSegment*>(spatial)
                            : nullptr;
        ZdiCurveShape* shape = segment != nullptr ? segment->getShape() : nullptr;
        const bool isArc = shape != nullptr && shape->type_code() == ZdiArc::classCode;
        if (segment != nullptr) {
            if (isArc && (validationType & Arcs) != 0)
                validateArc(static_cast<ZdiArc*>(shape), name, id, uuid, ok);
            else if (shape != nullptr && shape->type_code() == ZdiPolyline::classCode &&
                     (validationType & DoublePositions) != 0)
                validateDoublePositions(static_cast<ZdiPolyline*>(shape), name, spatialTypeName(feature),
                                        id, uuid, ok);
        }
        if (geometryBit) {
            ZdiSpatialObjectType* type = spatial->getSpatialObjectType();
            // The lines below dereference the type, so a geometry without one stops here and its
            // surface checks are skipped too. Its arc or line check has already run.
            if (type == nullptr) {
                addConflictToSet(formatted("Error 478: Geometrien [%d] p\xE5 objekt av type %s har ingen "
                                           "geometritype.",
                                           index, name.c_str()),
                                 2, 57, id, uuid, nullptr);
                ok = false;
                continue;
            }
            // An unlisted type is reported but not tallied, and the geometry still goes on to the
            // arc name check and the surface checks.
            if (spatialTypes.count(type) == 0) {
                addConflictToSet(formatted("Error 479: Geometrien %d p\xE5 objekt av type %s har en ulovlig "
                                           "geometritype. Geometritypen er ikke definert for denne "
                                           "objekttypen.",
                                           index, name.c_str()),
                                 2, 57, id, uuid, nullptr);
                ok = false;
            } else {
                // The tallies do not yet include this geometry, so two allowed geometries pass and
                // a third gives 1124. For point, surface, point the third also finds i at 1, which
                // adds 1125.
                if (i + j + k >= 2) {
                    addConflictToSet(formatted("Error 1124: Geometrien %d p\xE5 objekt av type %s har "
                                               "lovlig geometritype (%s), men objektet har flere "
                                               "geometrier enn tillatt.",
                                               index, name.c_str(), type->getName().c_str()),
                                     2, 0, id, uuid, nullptr);
                    ok = false;
                }
                bool fault = false;
                const std::int64_t typeCode = type->type_code();
                // A point and a surface may stand together in either order, but a curve must stand
                // alone. Surface then curve fails on k > 0 in the curve branch, and curve then
                // surface fails on j > 0 in the surface branch.
                if (typeCode == ZdiSinglePointType::classCode) {
                    fault = i > 0 || j > 0;
                    ++i;
                } else if (typeCode == ZdiCurveSegmentType::classCode) {
                    fault = i > 0 || j > 0 || k > 0;
                    ++j;
                } else if (typeCode == ZdiComplexSurfaceType::classCode) {
                    fault = fault || j > 0;
                    ++k;
                }
                // Catches a second point object even where its type is not a single point type and
                // i was not counted up.
                if (spatial->type_code() == ZdiSinglePoint::classCode) {
                    fault = fault || singlePoint;
                    singlePoint = true;
                } else if (spatial->type_code() == ZdiComplexSurface::classCode) {
                    complexSurface = true;
                }
                if (fault) {
                    addConflictToSet(formatted("Error 1125: Objektet av type %s har en ugyldig kombinasjon "
                                               "av flere geometrier.",
                                               name.c_str()),
                                     2, 0, id, uuid, nullptr);
                    ok = false;
                }
            }
            // Tested outside the allowed-type branch, so an arc of an unlisted type can give both
            // 479 and 1152.
            if (isArc && type->getName() != "BUEP") {
                addConflictToSet(formatted("Error 1152: Objektet av type %s har en ZdiArc, men BUEP er ikke "
                                           "tillatt for denne objekttypen.",
                                           name.c_str()),
                                 2, 0, id, uuid, nullptr);
                ok = false;
            }
        }
        if (spatial->type_code() != ZdiComplexSurface::classCode)
            continue;
        auto* surface = static_cast<ZdiComplexSurface*>(spatial);
        if ((validationType & SurfaceGaps) != 0) {
            // validateGapXY writes its conflicts straight into the set, so the set must exist
            // before the call.
            if (conflictSet == nullptr)
                conflictSet = new ZdiConflictSet();
            if (!zsv::validateGapXY(surface, resolution, conflictSet)) {
                if (conflictSet->numConflicts() > 0) {
                    // The gap check is not given the feature's UUID, so level and UUID are filled
                    // in afterwards on the newest conflict.
                    ZdiConflict* last = conflictSet->getConflict(
                        static_cast<std::uint32_t>(conflictSet->numConflicts() - 1));
                    last->setLevel(2);
                    last->setUUID(uuid);
                }
                ok = false;
            }
        }
        if ((validationType & BoundaryDirection) != 0 && !zsv::IsClockwise(surface, false, true)) {
            addConflictToSet("Error 1123: Avgrensningen til flaten har feil retning", 2, 0, id, uuid, nullptr);
            ok = false;
        }
        if ((validationType & ZeroArea) != 0) {
            const double r2 = resolution * resolution;
            // The area must exceed the square of the resolution. With a resolution of 0.5 the
            // limit is 0.25, and an area of exactly 0.25 is reported. The negated form also
            // reports a NaN area, since a comparison with NaN is false.
            if (!(r2 < zsv::getArea(surface->getExterior()))) {
                addConflictToSet("Error 1126: Flate har ikke areal", 2, 0, id, uuid, nullptr);
                ok = false;
            }
            for (int h = 0; h < surface->numInteriors(); ++h) {
                ZdiSimpleSurface* hole = surface->getInterior(static_cast<std::uint32_t>(h));
                if (r2 < zsv::getArea(hole))
                    continue;
                std::string text = "Error 1127: Hull har ikke areal";
                ZdiAttribute* attribute = nullptr;
                // Without a first position the conflict goes out with the plain text and a null
                // attribute.
                if (ZdiPosition* first = zsv::getPosition(hole, 0, 0)) {
                    text += ". Koordinat for hull: N = " + fixed2ValidateGeometry(first->getY()) + " \xD8 = " +
                            fixed2ValidateGeometry(first->getX());
                    attribute = positionAttribute(first);
                }
                addConflictToSet(text, 2, 0, id, uuid, attribute);
                ok = false;
            }
        }
    }
    // Here a geometry had an allowed surface type, but none of the tallied objects was a
    // ZdiComplexSurface. The second branch needs no test of geometryBit, because complexSurface is
    // only set when that bit is on.
    if (geometryBit && k > 0 && !complexSurface) {
        addConflictToSet(formatted("Error 1155: Objektet av type %s har en geometri med FLATE-type, men "
                                   "objektet mangler ComplexSurface.",
                                   name.c_str()),
                         2, 0, id, uuid, nullptr);
        ok = false;
    } else if (complexSurface && !singlePoint) {
        addConflictToSet(formatted("Error 1157: Objektet av type %s har flategeometri, men mangler "
                                   "flatepunkt.",
                                   name.c_str()),
                         2, 0, id, uuid, nullptr);
        ok = false;
    }
    // The status is only lowered here; a feature that passes does not raise it again after an
    // earlier failure.
    if (!ok)
        setStatus(false);
    return ok;
}

// Applies only to a feature with exactly two geometries, one point and one surface in either
// order. Other combinations return without a finding; the GeometryOnFeature checks judge those.
void ZsGeodataValidationVisitor::checkReferencepointInsideSurface(ZdiFeature* feature, bool& ok)
{
    if (feature->numSpatials() != 2)
        return;
    // Returns the first of the two geometries with the given type code, or null. The matching code
    // is what makes the cast to ZdiSinglePoint below valid.
    auto pick = [feature](std::int64_t code) -> ZdiSpatialPropertyObject* {
        for (std::uint32_t s = 0; s < 2; ++s) {
            ZdiSpatialPropertyObject* spatial = feature->getSpatial(s);
            if (spatial != nullptr && spatial->type_code() == code)
                return spatial;
        }
        return nullptr;
    };
    auto* point = static_cast<ZdiSinglePoint*>(pick(ZdiSinglePoint::classCode));
    ZdiSpatialPropertyObject* surface = pick(ZdiComplexSurface::classCode);
    if (point == nullptr || surface == nullptr)
        return;
    if (!zsv::isInside(point->getPosition(), feature)) {
        addConflictToSet("Error 1057: Representasjonspunktet ligger utenfor flaten", 2, 1,
                         feature->getPersistentID(), feature->getUUID(), nullptr);
        ok = false;
    }
}

// Compares the lowest and highest height with whichever limits are set. The limits themselves are
// allowed: with 0 to 100, a height of 100 passes and 100.5 is reported.
void ZsGeodataValidationVisitor::checkHeights(ZdiFeature* feature, bool& ok)
{
    if (!heightsAllowed || (!minimumAllowedHeightSet && !maximumAllowedHeightSet))
        return;
    double lowest = 0.0;
    double highest = 0.0;
    // A surface is judged by the height of its single point alone. With no such point, or one
    // without a z value, there is nothing to compare and no finding.
    if (zsv::isSurface(feature)) {
        ZdiSinglePoint* point = zsv::getSinglePoint(feature);
        const auto* p3 = point != nullptr ? dynamic_cast<const ZdiPosition3D*>(point->getPosition())
                                          : nullptr;
        if (p3 == nullptr)
            return;
        lowest = highest = p3->getZ();
    } else {
        // The outer first tells whether there are heights to compare; the inner pair holds the
        // highest, then the lowest.
        const auto heights = zsv::getHeight(feature);
        if (!heights.first)
            return;
        highest = heights.second.first;
        lowest = heights.second.second;
    }
    const bool fault = (minimumAllowedHeightSet && lowest < minimumAllowedHeight) ||
                       (maximumAllowedHeightSet && highest > maximumAllowedHeight);
    if (!fault)
        return;
    // A limit that is not set is shown as *, so a lone minimum of 0 reads "(0.00 til *)".
    addConflictToSet("Error 1156: Objektet har en eller flere h\xF8ydeverdier utenfor tillatt intervall (" +
                         (minimumAllowedHeightSet ? fixed2ValidateGeometry(minimumAllowedHeight) : std::string("*")) +
                         " til " +
                         (maximumAllowedHeightSet ? fixed2ValidateGeometry(maximumAllowedHeight) : std::string("*")) + ").",
                     2, 0, feature->getPersistentID(), feature->getUUID(),
                     zsv::getCoordinateAttribute(feature));
    ok = false;
}

// Gives at most one conflict per arc: each test relies on the one before it, so a failure ends the
// method.
void ZsGeodataValidationVisitor::validateArc(ZdiArc* arc, std::string name, std::int64_t id,
                                             ZsUuid uuid, bool& ok)
{
    const ZdiPosition* start = arc->getStartPosition();
    // A missing start position counts as 0, 0, both in the distances and in the texts.
    const double sx = start != nullptr ? start->getX() : 0.0;
    const double sy = start != nullptr ? start->getY() : 0.0;
    double mx = 0.0;
    double my = 0.0;
    // mx and my are used only after success, which is why the texts give the start position
    // instead.
    if (!zirk::v1::calcMidPosition(arc, mx, my)) {
        addConflictToSet(formatted("Error 473: Buen p\xE5 objektet av type %s er ulovlig. Koordinater: %f, %f",
                                   name.c_str(), sx, sy),
                         2, 59, id, uuid, nullptr);
        ok = false;
        return;
    }
    if (std::hypot(mx - sx, my - sy) < resolution) {
        addConflictToSet(formatted("Error 474: Buen p\xE5 objektet av type %s er ulovlig. Koordinater: %f, %f",
                                   name.c_str(), sx, sy),
                         2, 59, id, uuid, nullptr);
        ok = false;
        return;
    }
    const ZdiPosition* end = arc->getEndPosition();
    // h is the distance from the middle of the chord to the arc's mid position. From 0, 0 to 10, 0
    // with mid position 5, 0.015 it is 0.015; at a resolution of 0.01 the limit is 0.02, so 475 is
    // reported.
    const double cx = (sx + end->getX()) / 2.0;
    const double cy = (sy + end->getY()) / 2.0;
    const double h = std::hypot(mx - cx, my - cy);
    if (h < 2.0 * resolution) {
        addConflictToSet(formatted("Error 475: Buen p\xE5 objektet av type %s har pilh\xF8yde (%f m) mindre enn "
                                   "to ganger basens oppl\xF8sning. Koordinater: %f, %f",
                                   name.c_str(), h, sx, sy),
                         2, 59, id, uuid, nullptr);
        ok = false;
    }
}

// Compares each position with its predecessor and stops at the first double, so a line gives at
// most one conflict. Equal positions that are not neighbours, such as the ends of a closed line,
// are not compared.
void ZsGeodataValidationVisitor::validateDoublePositions(ZdiPolyline* line, std::string name,
                                                         std::string spatialName, std::int64_t id,
                                                         ZsUuid uuid, bool& ok)
{
    const int n = line->numPositions();
    if (n < 2) {
        addConflictToSet(formatted("Error 476: Linjen p\xE5 objektet av type %s er ulovlig. Mindre enn 2 "
                                   "punkter i linjen.",
                                   name.c_str()),
                         2, 31, id, uuid, nullptr);
        ok = false;
        return;
    }
    int index = 1;
    // These two types skip the pair of first and second positions. With only two positions, index
    // 2 still lets position 1 be read as previous, and the loop does not run.
    if (spatialName == "TEKST" || spatialName == "SYMBOL")
        index = 2;
    ZdiPosition* previous = line->getPosition(static_cast<std::uint32_t>(index - 1));
    for (; index < n; ++index) {
        ZdiPosition* current = line->getPosition(static_cast<std::uint32_t>(index));
        // Two positions are double when they lie closer than the resolution in the plane and their
        // heights do not differ, so a vertical step passes. A null position takes both pairs it
        // belongs to out of the comparison.
        if (previous != nullptr && current != nullptr &&
            std::hypot(current->getX() - previous->getX(), current->getY() - previous->getY()) <
                resolution &&
            !haveDifferentHeights(previous, current)) {
            addConflictToSet(formatted("Error 477: Linjen p\xE5 objektet av type %s er ulovlig. Dobbeltpunkt i "
                                       "linje. ",
                                       name.c_str()),
                             2, 31, id, uuid, positionAttribute(current));
            ok = false;
            return;
        }
        previous = current;
    }
}

bool ZsGeodataValidationVisitor::haveDifferentHeights(ZdiPosition* a, ZdiPosition* b)
{
    const auto* a3 = dynamic_cast<const ZdiPosition3D*>(a);
    const auto* b3 = dynamic_cast<const ZdiPosition3D*>(b);
    return a3 != nullptr && b3 != nullptr && std::fabs(a3->getZ() - b3->getZ()) > 0.01;
}
