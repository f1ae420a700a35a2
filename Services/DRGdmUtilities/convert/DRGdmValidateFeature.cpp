// The runner's checks of one feature: update rules in an action sequence, the Teig rule,
// and the geometry of each spatial, shape and position.
#include "DRGdmValidate.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "DRGdmAttribute.h"
#include "DRGdmAttributeExports.h"
#include "DRGdmConflicts.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// Coordinates beyond these are taken for garbage.
constexpr double extremeCoordinate = 50000000.0;
// Used for heights only, whose upper limit is extremeCoordinate. Both tests are strict, so a
// height of exactly -1000000 still passes.
constexpr double lowestHeight = -1000000.0;

// The id by which a finding about a spatial itself names it.
std::int64_t spatialId(const ZdiSpatialPropertyObject* spatial)
{
    // Keeps the last eight decimal digits without the sign: -1234567890 gives 34567890. The
    // remainder is taken first, so llabs never meets the smallest 64-bit value, which has no
    // positive counterpart.
    return std::llabs(spatial->getPersistentID() % 100000000);
}

// The ZOZO name of an attribute as the mandatory check compares it: its type's, or its
// own name when it has no type.
std::string zozoName(const ZdiAttribute* attribute)
{
    // The attribute itself must not be null; findByZozoName tests that before it calls.
    const ZdiAttributeType* type = attribute->getAttributeType();
    return type != nullptr ? type->getZOZOName() : attribute->getName();
}

// Points at the position's own list, so the result is valid only as long as the position is. Null
// means a kind of position that carries no attributes, which is different from an empty list.
const ZdiPositionAttributes::Attributes::Items* positionAttributes(const ZdiPosition* position)
{
    if (auto* p2 = as<ZdiPosition2DWAttributes>(position))
        return &p2->attributes();
    if (auto* p3 = as<ZdiPosition3DWAttributes>(position))
        return &p3->attributes();
    return nullptr;
}

// The first match wins and case counts. Works on the list of a position as well as on the vector
// from membersOf, and skips null entries in either.
template <class Items>
ZdiAttribute* findByZozoName(const Items& attributes, const std::string& name)
{
    for (ZdiAttribute* attribute : attributes)
        if (attribute != nullptr && zozoName(attribute) == name)
            return attribute;
    return nullptr;
}

// The members of a struct attribute, in order.
std::vector<ZdiAttribute*> membersOf(ZdiStructAttribute* attribute)
{
    // Copies pointers only, so that findByZozoName can search a struct like any other list; the
    // struct keeps its members.
    std::vector<ZdiAttribute*> members;
    for (int i = 0; i < attribute->numAttributes(); ++i)
        members.push_back(attribute->getAttribute(static_cast<std::uint32_t>(i)));
    return members;
}

} // namespace

// False only when the feature carries the flag with the value true and errorFlag is set. With
// errorFlag off, the same finding gets level 1 and the feature goes on to the remaining checks.
bool DRGdmValidate::checkUpdateRule(ZdiFeature* feature, const char* name, int message, std::uint32_t errorFlag)
{
    auto* flag = as<ZdiBoolAttribute>(DRGdmAttribute().getAttribute(feature, name, 0));
    if (flag == nullptr || !flag->getValue())
        return true;
    // The finding is placed at the first position of the first spatial; a feature without spatials
    // must not be asked for spatial 0.
    ZdiPosition* first =
        feature->numSpatials() > 0 ? DRGDM::getPosition(feature->getSpatial(0), 0, 0) : nullptr;
    const bool error = has(errorFlag);
    report(message, error ? 20 : 1, feature->getPersistentID(), DRGDM::getPositionCoordinateAttribute(first));
    return !error;
}

// Runs from the cheap checks to the geometry and stops at the first that fails, so a failed
// feature may hold more faults than were reported. Findings that do not fail the feature are still
// in the conflict set when this returns true.
bool DRGdmValidate::validateFeature(ZdiGeoObject* object)
{
    auto* feature = as<ZdiFeature>(object);
    if (feature == nullptr) {
        report(15, 20, 0, nullptr);
        return false;
    }
    const std::int64_t id = feature->getPersistentID();
    const int spatials = feature->numSpatials();
    if (has(GeometryChecks) && spatials == 0) {
        report(29, 1, id, nullptr);
        return false;
    }
    // Only validateActionSequence switches this on; a feature validated by itself is not held to
    // the update rules.
    if (inActionSequence) {
        if (!checkUpdateRule(feature, "SKRIVEBESKYTTET", 30, WriteProtectedIsError))
            return false;
        if (!checkUpdateRule(feature, "UTE-FOR-OPPDATERING", 31, OutForUpdateIsError))
            return false;
    }
    // This finding never fails the feature. A place is looked up only when there is exactly one
    // spatial; with none, the finding carries the id alone.
    if (has(CadastralRules) && spatials < 2 && DRGDM::getName(feature) == "Teig") {
        ZdiAttribute* where = nullptr;
        if (spatials == 1)
            where = DRGDM::getPositionCoordinateAttribute(drgdm::asPosition(DRGDM::getShape(feature->getSpatial(0), 0)));
        report(76, 1, id, where);
    }
    for (int i = 0; i < spatials; ++i)
        if (!validateSpatial(feature->getSpatial(static_cast<std::uint32_t>(i)), id))
            return false;
    return true;
}

// Sorts a spatial by kind: points and curve segments go on to validateShape, paths and boundaries
// are checked for curves and closure, and a complex surface calls this again for its exterior and
// each hole. Findings on a shape carry the feature's id, those on the spatial itself the shortened
// id from spatialId. A null spatial passes.
bool DRGdmValidate::validateSpatial(ZdiSpatialPropertyObject* spatial, std::int64_t featureId)
{
    if (spatial == nullptr)
        return true;
    if (auto* point = as<ZdiSinglePoint>(spatial))
        return validateShape(point->getPosition(), featureId);
    if (auto* segment = as<ZdiCurveSegment>(spatial))
        return validateShape(segment->getShape(), featureId);
    if (is<ZdiPath>(spatial) || is<ZdiBoundary>(spatial)) {
        const int curves = is<ZdiPath>(spatial) ? static_cast<ZdiPath*>(spatial)->numCurves()
                                                 : static_cast<ZdiBoundary*>(spatial)->numCurves();
        // A ring without curves is reported but does not fail, and it must leave here before
        // isClosed is asked about it.
        if (curves == 0) {
            report(32, 1, spatialId(spatial), nullptr);
            return true;
        }
        try {
            if (isClosed(spatial))
                return true;
        } catch (const std::exception&) {
            // A gap that cannot be measured does not fail the spatial.
            return true;
        }
        // The flag decides both the level and the outcome: level 20 and failure with it, level 1
        // and a pass without it.
        const bool error = has(OpenSurfaceIsError);
        report(33, error ? 20 : 1, spatialId(spatial), nullptr);
        return !error;
    }
    if (auto* complex = as<ZdiComplexSurface>(spatial)) {
        if (complex->getExterior() == nullptr) {
            report(32, 1, spatialId(spatial), nullptr);
            return false;
        }
        if (!validateSpatial(complex->getExterior(), featureId))
            return false;
        // Holes go through the same checks as the exterior; the first one that fails ends the
        // search.
        for (int i = 0; i < complex->numInteriors(); ++i)
            if (!validateSpatial(complex->getInterior(static_cast<std::uint32_t>(i)), featureId))
                return false;
        return true;
    }
    // A kind of spatial that no branch above handles fails the feature, and the message names its
    // type.
    report(2, 1, spatialId(spatial), nullptr, {spatial->type_str()});
    return false;
}

// Handles both whole shapes and single positions: a polyline calls this again for each of its
// points. Without GeometryChecks everything passes, even a null shape, and the mandatory
// attributes are not looked at either. A shape of a kind not tested for here passes.
bool DRGdmValidate::validateShape(ZdiShape* shape, std::int64_t featureId)
{
    if (!has(GeometryChecks))
        return true;
    if (shape == nullptr) {
        report(22, 20, featureId, nullptr);
        return false;
    }
    if (auto* line = as<ZdiPolyline>(shape)) {
        const int n = line->numPositions();
        if (n < 2) {
            report(35, 20, featureId, nullptr);
            return false;
        }
        auto at = [line](int k) { return line->getPosition(static_cast<std::uint32_t>(k)); };
        double radius = 0.0;
        bool large = false;
        // A radius belongs to the arc that ends at its point, so on the first point it describes
        // no arc. This is reported only and the line is checked further.
        if (DRGDM::getRadius(at(0), radius, large))
            report(101, 1, featureId, DRGDM::getPositionCoordinateAttribute(at(0)));
        for (int k = 1; k < n; ++k) {
            if (!DRGDM::getRadius(at(k), radius, large))
                continue;
            const ZdiPosition* a = at(k - 1);
            const ZdiPosition* b = at(k);
            // The two ends of an arc can lie no further apart than its diameter. From (0,0) to
            // (6,8) the chord is 10: radius 4 allows 8 and is reported at the midpoint (3,4),
            // while radius -5 allows 10 and passes. The sign is dropped because it tells only the
            // direction of turn.
            const double chord = std::hypot(b->getX() - a->getX(), b->getY() - a->getY());
            if (chord > 2.0 * std::fabs(radius))
                report(100, 1, featureId,
                       DRGDM::getCoordinateAttribute((a->getX() + b->getX()) / 2.0, (a->getY() + b->getY()) / 2.0,
                                                     drgdm::noHeight));
        }
        for (int k = 0; k < n; ++k) {
            ZdiPosition* position = at(k);
            if (has(CadastralRules)) {
                const bool end = k == 0 || k == n - 1;
                const auto* attributes = positionAttributes(position);
                // An inner point may be of a kind that has attributes as long as its list is
                // empty; one with content fails the line.
                if (!end && attributes != nullptr && !attributes->empty()) {
                    report(77, 1, featureId, DRGDM::getPositionCoordinateAttribute(position));
                    return false;
                }
                // An end point must be of a kind that can carry attributes. Which ones it has to
                // carry is checked in the call below, once boundaryPointType is known.
                if (end && (is<ZdiPosition2D>(position) || is<ZdiPosition3D>(position))) {
                    report(75, 1, featureId, DRGDM::getPositionCoordinateAttribute(position));
                    return false;
                }
            }
            if (!validateShape(position, featureId))
                return false;
        }
        return true;
    }
    if (auto* p2 = as<ZdiPosition2D>(shape))
        return validatePosition(p2, featureId);
    // The height is looked at only when x and y have passed, so one position gives at most one
    // coordinate finding.
    if (auto* p3 = as<ZdiPosition3D>(shape))
        return validatePosition(p3, featureId) && validateHeight(p3->getZ(), featureId);
    if (auto* p2 = as<ZdiPosition2DWAttributes>(shape)) {
        // Missing mandatory attributes are reported without affecting the result, which rests on
        // the coordinates alone.
        if (boundaryPointType != nullptr)
            validateMandatoryPositionAttributes(p2);
        return validatePosition(p2, featureId);
    }
    if (auto* p3 = as<ZdiPosition3DWAttributes>(shape)) {
        if (boundaryPointType != nullptr)
            validateMandatoryPositionAttributes(p3);
        return validatePosition(p3, featureId) && validateHeight(p3->getZ(), featureId);
    }
    return true;
}

bool DRGdmValidate::validatePosition(const ZdiPosition* position, std::int64_t featureId)
{
    const double x = position->getX();
    const double y = position->getY();
    int message = 0;
    // NaN must be tested for first: every comparison with it is false, so it would slip through
    // the range tests. Infinity is caught by those. When both x and y are out of range, only x is
    // reported.
    if (std::isnan(x) || std::isnan(y))
        message = 25;
    else if (x > extremeCoordinate || x < -extremeCoordinate)
        message = 27; // x is east: the text speaks of the Y axis of the national grid
    else if (y > extremeCoordinate || y < -extremeCoordinate)
        message = 26;
    if (message == 0)
        return true;
    report(message, 20, featureId, nullptr);
    return false;
}

bool DRGdmValidate::validateHeight(double z, std::int64_t featureId)
{
    if (std::isnan(z)) {
        report(25, 20, featureId, nullptr);
        return false;
    }
    // Unlike other level 1 findings such as the arc radius, this one also fails the feature. The
    // height itself goes into the message.
    if (z > extremeCoordinate || z < lowestHeight) {
        report(37, 1, featureId, nullptr, {z});
        return false;
    }
    return true;
}

void DRGdmValidate::validateMandatoryPositionAttributes(ZdiPosition* position)
{
    const auto* attributes = positionAttributes(position);
    if (attributes == nullptr || boundaryPointType == nullptr)
        return;
    // Driven by the type's list, so attributes the type does not name are left alone, and optional
    // ones are not missed.
    for (int i = 0; i < boundaryPointType->numAttributeTypes(); ++i) {
        ZdiAttributeType* type = boundaryPointType->getAttributeType(static_cast<std::uint32_t>(i));
        if (type == nullptr || !type->isMandatory())
            continue;
        ZdiAttribute* found = findByZozoName(*attributes, type->getZOZOName());
        if (found == nullptr)
            report(34, 1, 0, DRGDM::getPositionCoordinateAttribute(position), {type->getZOZOName()});
        else if (auto* record = as<ZdiStructAttribute>(found))
            validateMandatoryStructMembers(record, dynamic_cast<ZdiStructAttributeType*>(type));
    }
}

// Calls itself for structs within structs. It descends only into mandatory members that are
// present. If the type is not a struct type, the cast in the caller gives null and nothing is
// checked. Findings here carry the name but no place.
void DRGdmValidate::validateMandatoryStructMembers(ZdiStructAttribute* attribute, ZdiStructAttributeType* type)
{
    if (attribute == nullptr || type == nullptr)
        return;
    const std::vector<ZdiAttribute*> members = membersOf(attribute);
    for (int i = 0; i < type->numAttributeTypes(); ++i) {
        ZdiAttributeType* member = type->getAttributeType(static_cast<std::uint32_t>(i));
        if (member == nullptr || !member->isMandatory())
            continue;
        ZdiAttribute* found = findByZozoName(members, member->getZOZOName());
        if (found == nullptr)
            report(34, 1, 0, nullptr, {member->getZOZOName()});
        else if (auto* record = as<ZdiStructAttribute>(found))
            validateMandatoryStructMembers(record, dynamic_cast<ZdiStructAttributeType*>(member));
    }
}
