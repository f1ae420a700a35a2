/*
 * Holds the settings and the running state of a validation and carries out the checks on
 * persistent ids, coordinates and arcs. One recursive walk, iterateSpatials, serves two purposes,
 * switched by flags: it collects persistent ids into pidMap, or tests positions against a
 * rectangle or surface. The generic walk reaches features and arcs through the two entry hooks
 * instead. Findings go to the attached conflict set, and checks that fail also clear the status,
 * which the caller resets before a run; the coordinate test records its result in a flag of its
 * own.
 */
#include "ZsGeodataValidationVisitor.h"

#include <cmath>
#include <ctime>
#include <set>

#include "Number.h"
#include "GeometryUtilities.h"
#include "ZdiArc.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZsTypeRegValidationVisitor.h"

namespace {

std::string fixed2(double value)
{
    return plat::formatFixed(value, 2);
}

} // namespace

std::string spatialTypeName(ZdiFeature* feature)
{
    if (feature == nullptr)
        return {};
    if (feature->numSpatials() > 1)
        return "FLATE";
    if (feature->numSpatials() == 1) {
        ZdiSpatialPropertyObject* spatial = feature->getSpatial(0);
        if (spatial != nullptr && spatial->getSpatialObjectType() != nullptr)
            return spatial->getSpatialObjectType()->getName();
    }
    // A single spatial without a known type ends here too and gives the same empty text as a
    // feature with no spatials.
    return {};
}

// Today's date is read once, here, in local time, and copies of the visitor take it over, so one
// object uses the same date for its whole life.
ZsGeodataValidationVisitor::ZsGeodataValidationVisitor()
    : excludedIds(8)
{
    excludedIds.max_load_factor(1.0f);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so a tm_year of 100 with a tm_mon of 0
    // becomes year 2000, month 1.
    todayYear = local.tm_year + 1900;
    todayMonth = local.tm_mon + 1;
    todayDay = local.tm_mday;
}

// The fields first get their defaults and are then filled by the assignment operator, so there is
// one list of fields to maintain.
ZsGeodataValidationVisitor::ZsGeodataValidationVisitor(const ZsGeodataValidationVisitor& other)
    : ZsValidationBase(other), ZdvGeodataGenericVisitor(other)
{
    *this = other;
}

// The fields are listed by hand and the copy constructor relies on this list too: a new field that
// is not added here silently keeps its default in copies made by construction and its old value in
// assigned objects.
ZsGeodataValidationVisitor&
ZsGeodataValidationVisitor::operator=(const ZsGeodataValidationVisitor& other)
{
    if (this == &other)
        return *this;
    ZdvGeodataGenericVisitor::operator=(other);
    typeRegistry = other.typeRegistry;
    conflictSet = other.conflictSet;
    constraintConflictSet = other.constraintConflictSet;
    validationType = other.validationType;
    visitedObjectMap = other.visitedObjectMap;
    typeRegMap = other.typeRegMap;
    excludeValidationMap = other.excludeValidationMap;
    pidMap = other.pidMap;
    validateInside = other.validateInside;
    registerPids = other.registerPids;
    currentFeatureId = other.currentFeatureId;
    lastOutsideFeatureId = other.lastOutsideFeatureId;
    lastOutsideSet = other.lastOutsideSet;
    currentFeatureUuid = other.currentFeatureUuid;
    validationRectMinX = other.validationRectMinX;
    validationRectMaxX = other.validationRectMaxX;
    validationRectMinY = other.validationRectMinY;
    validationRectMaxY = other.validationRectMaxY;
    validationSurface = other.validationSurface;
    inside = other.inside;
    heightsAllowed = other.heightsAllowed;
    minimumAllowedHeight = other.minimumAllowedHeight;
    minimumAllowedHeightSet = other.minimumAllowedHeightSet;
    maximumAllowedHeight = other.maximumAllowedHeight;
    maximumAllowedHeightSet = other.maximumAllowedHeightSet;
    status = other.status;
    resolution = other.resolution;
    todayYear = other.todayYear;
    todayMonth = other.todayMonth;
    todayDay = other.todayDay;
    excludedIds = other.excludedIds;
    return *this;
}

ZsGeodataValidationVisitor::~ZsGeodataValidationVisitor() = default;

// Keeps the pointer and indexes the registry's objects at once. validatePersistentIds later
// compares the ids in the data with that index.
void ZsGeodataValidationVisitor::setTypeRegistry(ZdiTypeRegistry* registry)
{
    typeRegistry = registry;
    createTypeRegMap();
}

void ZsGeodataValidationVisitor::createTypeRegMap()
{
    resetTypeRegMap();
    ZsTypeRegValidationVisitor builder;
    builder.createTypeRegMap(typeRegistry, &typeRegMap);
}

// pidMap goes as well, so that ids collected under the previous registry are not left beside the
// index of the next one.
void ZsGeodataValidationVisitor::resetTypeRegMap()
{
    typeRegMap.clear();
    pidMap.clear();
}

// The two containers hold the same selection, one by object and one by id, and have to be cleared
// together.
void ZsGeodataValidationVisitor::resetExcludeValidationMap()
{
    excludeValidationMap.clear();
    excludedIds.clear();
}

void ZsGeodataValidationVisitor::setMinimumAllowedHeight(double value)
{
    minimumAllowedHeight = value;
    // The flag tells a limit of 0 from no limit at all, since the value itself starts at 0. The
    // maximum works the same way.
    minimumAllowedHeightSet = true;
}

void ZsGeodataValidationVisitor::setMaximumAllowedHeight(double value)
{
    maximumAllowedHeight = value;
    maximumAllowedHeightSet = true;
}

// Replaces the earlier exclusions and does not add to them.
void ZsGeodataValidationVisitor::setExludeFromValidation(ZdiSelectionSet* selection)
{
    resetExcludeValidationMap();
    // A null selection, or one that is no feature set, fails the cast. As the old entries are
    // already cleared, nothing is excluded then.
    auto* features = dynamic_cast<ZdiFeatureSet*>(selection);
    if (features == nullptr)
        return;
    for (int i = 0; i < features->numFeatures(); ++i) {
        ZdiPersistentObject* feature = features->getFeature(static_cast<std::uint32_t>(i));
        if (feature == nullptr)
            continue;
        excludeValidationMap[feature] = feature->getPersistentID();
        // addExternalConflicts looks here, because the conflicts it receives name their feature by
        // id and not by object.
        excludedIds.insert(feature->getPersistentID());
    }
}

// A surface set earlier still takes precedence, as isInside uses the rectangle only while there is
// no surface. The limits are not put in order: with a minimum above its maximum, every position
// tested counts as outside.
void ZsGeodataValidationVisitor::setValidationRect(double minX, double minY, double maxX, double maxY)
{
    validationRectMinX = minX;
    validationRectMinY = minY;
    validationRectMaxX = maxX;
    validationRectMaxY = maxY;
    validateInside = true;
    // The walk can only lower this flag, so setting an extent is what starts a new test with a
    // clean result.
    inside = true;
}

void ZsGeodataValidationVisitor::setValidationSurface(ZdiGeometrySurface* surface)
{
    validationSurface = surface;
    validateInside = true;
    inside = true;
}

void ZsGeodataValidationVisitor::setValidateInside(bool)
{
    validateInside = true;
}

// A set made here for want of an attached one belongs to the visitor until the next
// ZsGeodataValidationImpl::validate, which deletes it before attaching the caller's set, provided
// that call gets past its argument checks.
void ZsGeodataValidationVisitor::addConflictToSet(std::string text, int level, int code,
                                                  std::int64_t featureId, ZdiAttribute* attribute)
{
    if (conflictSet == nullptr)
        conflictSet = new ZdiConflictSet();
    conflictSet->addConflict(new ZdiConflict(std::move(text), level, code, featureId, attribute));
}

void ZsGeodataValidationVisitor::addConflictToSet(std::string text, int level, int code,
                                                  std::int64_t featureId, ZsUuid uuid,
                                                  ZdiAttribute* attribute)
{
    if (conflictSet == nullptr)
        conflictSet = new ZdiConflictSet();
    conflictSet->addConflict(new ZdiConflict(std::move(text), level, code, featureId, uuid, attribute));
}

// Findings added here are kept apart from conflictSet, so this method alone does not bring them to
// the caller's set.
void ZsGeodataValidationVisitor::addConflictToConstraintConflictSet(std::string text, int level,
                                                                    int code, std::int64_t featureId,
                                                                    ZsUuid uuid,
                                                                    ZdiAttribute* attribute)
{
    if (constraintConflictSet == nullptr)
        constraintConflictSet = new ZdiConflictSet();
    constraintConflictSet->addConflict(
        new ZdiConflict(std::move(text), level, code, featureId, uuid, attribute));
}

// The result is the reverse of what one might expect: true means that the object carries no
// persistent id and could not be registered, which makes iterateSpatials stop. As the map is keyed
// by object, registering the same one again only overwrites its entry.
bool ZsGeodataValidationVisitor::regPID(ZdiBase* object)
{
    auto* persistent = dynamic_cast<ZdiPersistentObject*>(object);
    if (persistent == nullptr)
        return true;
    pidMap[object] = persistent->getPersistentID();
    return false;
}

// Chooses the branch by exact class code, which is also what makes the static casts valid. A type
// without a branch is passed over and the walk goes on. Containers call this method again for
// their parts and hand a stop upwards.
bool ZsGeodataValidationVisitor::iterateSpatials(ZdiGeoObject* object)
{
    if (object == nullptr)
        return false;
    // The reference system hangs on the property and is not reached by the branches below, so it
    // is registered here. Its result is ignored: a system that cannot be registered does not stop
    // the walk.
    if (auto* property = dynamic_cast<ZdiSpatialPropertyObject*>(object);
        property != nullptr && registerPids && property->getSpatialReferenceSystem() != nullptr)
        regPID(property->getSpatialReferenceSystem());

    // With registration off this is false and regPID is not called, so the branches go straight on
    // to the geometry.
    auto registered = [this, object]() { return registerPids && regPID(object); };
    const std::int64_t code = object->type_code();
    if (code == ZdiSinglePoint::classCode) {
        if (registered())
            return true;
        if (validateInside)
            iterateShapes(static_cast<ZdiSinglePoint*>(object)->getPosition());
    } else if (code == ZdiCurveSegment::classCode) {
        if (registered())
            return true;
        if (validateInside)
            iterateShapes(static_cast<ZdiCurveSegment*>(object)->getShape());
    } else if (code == ZdiPath::classCode) {
        if (registered())
            return true;
        auto* path = static_cast<ZdiPath*>(object);
        const int n = path->numCurves();
        for (int i = 0; i < n; ++i) {
            ZdiCurveDirection* direction = path->getCurve(static_cast<std::uint32_t>(i));
            // Neighbouring paths or boundaries may share a curve, which is then visited more than
            // once; in pidMap it is still a single entry.
            if (direction != nullptr && iterateSpatials(direction->getCurve()))
                return true;
        }
    } else if (code == ZdiComplexSurface::classCode) {
        if (registered())
            return true;
        auto* surface = static_cast<ZdiComplexSurface*>(object);
        iterateSpatials(surface->getExterior());
        const int n = surface->numInteriors();
        for (int i = 0; i < n; ++i)
            if (iterateSpatials(surface->getInterior(static_cast<std::uint32_t>(i))))
                return true;
    } else if (code == ZdiGeometrySurface::classCode) {
        if (registered())
            return true;
    } else if (code == ZdiBoundary::classCode) {
        if (registered())
            return true;
        auto* boundary = static_cast<ZdiBoundary*>(object);
        const int n = boundary->numCurves();
        for (int i = 0; i < n; ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i));
            if (direction != nullptr && iterateSpatials(direction->getCurve()))
                return true;
        }
    } else if (code == ZdiGeodataSet::classCode) {
        // Forgets the feature reported last, so that walking the same set again reports it again.
        lastOutsideFeatureId = 0;
        lastOutsideSet = false;
        auto* set = static_cast<ZdiGeodataSet*>(object);
        const int n = set->numComposites();
        for (int i = 0; i < n; ++i)
            if (iterateSpatials(set->getComposite(static_cast<std::uint32_t>(i))))
                return true;
    } else if (code == ZdiFeature::classCode) {
        if (registered())
            return true;
        auto* feature = static_cast<ZdiFeature*>(object);
        // Positions do not know which feature they belong to, so its id and UUID are kept here for
        // reportOutside before the walk goes down into the geometry.
        currentFeatureId = feature->getPersistentID();
        currentFeatureUuid = feature->getUUID();
        const int n = feature->numSpatials();
        for (int i = 0; i < n; ++i)
            if (iterateSpatials(feature->getSpatial(static_cast<std::uint32_t>(i))))
                return true;
    } else if (code == ZdiMultiPoint::classCode) {
        if (registered())
            return true;
        auto* points = static_cast<ZdiMultiPoint*>(object);
        const int n = points->numPoints();
        for (int i = 0; i < n; ++i)
            if (iterateSpatials(points->getPoint(static_cast<std::uint32_t>(i))))
                return true;
    }
    return false;
}

// Tests the positions that define a shape, not the line between them: every position of a
// polyline, both ends of an arc, the four corners of a rectangle, the centre of a circle. A
// position counts as a shape of its own, which is how a single point gets here. The callers ignore
// the returned value.
bool ZsGeodataValidationVisitor::iterateShapes(ZdiShape* shape)
{
    if (shape == nullptr || !validateInside)
        return true;
    const std::int64_t code = shape->type_code();
    if (code == ZdiPolyline::classCode) {
        auto* line = static_cast<ZdiPolyline*>(shape);
        const int n = line->numPositions();
        for (int i = 0; i < n; ++i)
            isInside(line->getPosition(static_cast<std::uint32_t>(i)));
    } else if (code == ZdiArc::classCode) {
        auto* arc = static_cast<ZdiArc*>(shape);
        isInside(arc->getStartPosition());
        isInside(arc->getEndPosition());
    } else if (code == ZdiRectangle::classCode) {
        auto* rectangle = static_cast<ZdiRectangle*>(shape);
        isInside(rectangle->getLowerLeft());
        isInside(rectangle->getLowerRight());
        isInside(rectangle->getUpperRight());
        isInside(rectangle->getUpperLeft());
    } else if (code == ZdiCircle::classCode) {
        isInside(static_cast<ZdiCircle*>(shape)->getCenter());
    } else if (code == ZdiPosition2D::classCode || code == ZdiPosition3D::classCode ||
               code == ZdiPosition2DWAttributes::classCode ||
               code == ZdiPosition3DWAttributes::classCode) {
        isInside(static_cast<ZdiPosition*>(shape));
    }
    return false;
}

// The returned true says nothing about the position. The answer lies in the inside flag and in the
// conflict that reportOutside adds.
bool ZsGeodataValidationVisitor::isInside(ZdiPosition* position)
{
    // A missing position has no place to test (a rectangle without a corner).
    if (position == nullptr)
        return true;
    // One report for a feature is enough: if 500 positions of a polyline lie outside, the first
    // gives a conflict and the other 499 are skipped.
    if (lastOutsideSet && currentFeatureId == lastOutsideFeatureId)
        return true;
    if (validationSurface == nullptr)
        return isInsideRectangle(position);
    bool in = false;
    GeometryUtilities::insideSurface(validationSurface, position, in);
    if (!in)
        reportOutside(position);
    return true;
}

bool ZsGeodataValidationVisitor::isInsideRectangle(ZdiPosition* position)
{
    // The limits themselves belong to the permitted area: with a range of 0 to 100 in x, 100
    // passes and 100.01 is reported.
    const double x = position->getX();
    const double y = position->getY();
    if (validationRectMinX > x || x > validationRectMaxX || validationRectMinY > y ||
        y > validationRectMaxY)
        reportOutside(position);
    return true;
}

void ZsGeodataValidationVisitor::reportOutside(ZdiPosition* position)
{
    // The literal is split after \xE5 because a hex escape takes in all hex digits that follow,
    // and the d and e of the word are such digits. N is given the y value and \xD8 the x value, so
    // y comes first in the text.
    addConflictToSet("Koordinat er utenfor lovlig omr\xE5" "de: N = " + fixed2(position->getY()) +
                         " \xD8 = " + fixed2(position->getX()),
                     2, 0, currentFeatureId, currentFeatureUuid, nullptr);
    // Together with the remembered id this silences the rest of the feature. The id needs its own
    // flag because 0 can be a real feature id.
    inside = false;
    lastOutsideFeatureId = currentFeatureId;
    lastOutsideSet = true;
}

// Gathers the ids of the whole set, then looks for an id held by two different objects, counting
// the objects of the type registry as well.
void ZsGeodataValidationVisitor::validatePersistentIds(ZdiGeodataSet* set)
{
    // Makes the walk collect ids without testing coordinates. Both flags keep these values
    // afterwards, so a later coordinate test has to switch validateInside on again, as setting an
    // extent does.
    validateInside = false;
    registerPids = true;
    pidMap.clear();
    iterateSpatials(set);

    std::set<std::int64_t> seen;
    // Searches the maps in the same order as the loop below, so it finds the object that put the
    // id into seen first.
    auto firstWith = [this](std::int64_t id) -> ZdiBase* {
        for (const auto& [object, pid] : typeRegMap)
            if (pid == id)
                return object;
        for (const auto& [object, pid] : pidMap)
            if (pid == id)
                return object;
        return nullptr;
    };
    // If a registry object has id 7 and a feature has id 7 too, the registry's 7 goes into seen
    // first. The feature's insert then fails, and the message names the feature's type followed by
    // that of the registry object.
    for (const ZsObjectMap* map : {&typeRegMap, &pidMap}) {
        for (const auto& [object, id] : *map) {
            if (seen.insert(id).second)
                continue;
            ZdiBase* first = firstWith(id);
            addConflictToSet("Error 416: Like PersistentId'er p\xE5 ulike objekter. Type = " +
                                 object->type_str() + " og Type = " +
                                 (first != nullptr ? first->type_str() : std::string()),
                             2, 60, id, nullptr);
            // The first duplicate ends the check, so a set with several gives one conflict for
            // each run.
            setStatus(false);
            return;
        }
    }
}

void ZsGeodataValidationVisitor::addExternalConflicts(const ZdiConflictSet* conflicts)
{
    if (conflicts == nullptr)
        return;
    const int n = conflicts->numConflicts();
    for (int i = 0; i < n; ++i) {
        const ZdiConflict* conflict = conflicts->getConflict(static_cast<std::uint32_t>(i));
        if (conflict == nullptr || excludedIds.count(conflict->getFeatureId()) != 0)
            continue;
        if (conflictSet == nullptr)
            conflictSet = new ZdiConflictSet();
        // A clone is added because the source set is often a local of the caller and is gone soon
        // after; the clone does not depend on it.
        conflictSet->addConflict(conflict->clone());
        if (conflict->getLevel() > 0)
            setStatus(false);
    }
}

// Called by the generic walk for an arc. The ends of an arc can be no further apart than its
// diameter, so a longer chord shows that the radius does not fit.
void ZsGeodataValidationVisitor::action_ZdiArc_entry(ZdiArc* arc)
{
    // Stands before the visited test, so an incomplete arc is reported each time it is met. The
    // feature id is 0, since the arc does not tell which feature uses it.
    if (arc == nullptr || arc->getStartPosition() == nullptr || arc->getEndPosition() == nullptr) {
        addConflictToSet("Error 417: Ugyldig bue.", 2, 59, 0, nullptr);
        setStatus(false);
        return;
    }
    // An arc shared by several curves is checked once until resetVisitedObjectMap is called.
    if (!visitedObjectMap.emplace(arc, 0).second)
        return;
    const ZdiPosition* start = arc->getStartPosition();
    const ZdiPosition* end = arc->getEndPosition();
    const double dx = end->getX() - start->getX();
    const double dy = end->getY() - start->getY();
    double dz = 0.0;
    const auto* start3 = dynamic_cast<const ZdiPosition3D*>(start);
    const auto* end3 = dynamic_cast<const ZdiPosition3D*>(end);
    // The height difference counts only when both ends have a height; otherwise the chord is
    // measured in the plane.
    if (start3 != nullptr && end3 != nullptr)
        dz = end3->getZ() - start3->getZ();
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    // From (0, 0) to (6, 8) the chord is 10. A radius of 5 gives a diameter of 10 and passes,
    // while 4.9 gives 9.8 and is reported. The sign of the radius does not matter.
    if (chord > std::fabs(2.0 * arc->getRadius())) {
        addConflictToSet("Error 418: Ulovlig radius p\xE5 bue.", 2, 59, 0, nullptr);
        setStatus(false);
    }
}

// Does the set-up and closing steps that belong around accept, which then calls the hooks of this
// class for the features and arcs it meets.
void ZsGeodataValidationVisitor::walk(ZdiBase* object)
{
    if (object == nullptr)
        return;
    // This is the generic walk's own record, separate from visitedObjectMap, which holds the arcs
    // already checked and is not cleared here.
    visitedObjects.clear();
    topObject = object;
    entry();
    object->accept(this);
    exit();
}

void ZsGeodataValidationVisitor::action_ZdiFeature_entry(ZdiFeature* feature)
{
    validate_ZdiFeature(feature);
}

// Adds to count and never sets it to zero, so the caller has to start it at 0 and can sum several
// geometries. It goes down by type name until it reaches a shape or point that has a number of its
// own.
void ZsGeodataValidationVisitor::CountCoordinates(std::int64_t featureId, ZsUuid uuid,
                                                  ZdiBase* geometry, int& count)
{
    // A missing part, such as a direction without a curve, adds nothing and is not reported.
    if (geometry == nullptr)
        return;
    const std::string name = geometry->type_str();
    if (name == "ComplexSurface") {
        auto* surface = static_cast<ZdiComplexSurface*>(geometry);
        CountCoordinates(featureId, uuid, surface->getExterior(), count);
        for (int i = 0; i < surface->numInteriors(); ++i)
            CountCoordinates(featureId, uuid, surface->getInterior(static_cast<std::uint32_t>(i)), count);
    } else if (name == "Boundary") {
        auto* boundary = static_cast<ZdiBoundary*>(geometry);
        // Each curve is counted in full, so an end point common to two curves counts twice: two
        // polylines of 3 positions each give 6, not 5.
        for (int i = 0; i < boundary->numCurves(); ++i)
            CountCoordinates(featureId, uuid, boundary->getCurve(static_cast<std::uint32_t>(i)), count);
    } else if (name == "Path") {
        auto* path = static_cast<ZdiPath*>(geometry);
        for (int i = 0; i < path->numCurves(); ++i)
            CountCoordinates(featureId, uuid, path->getCurve(static_cast<std::uint32_t>(i)), count);
    } else if (name == "CurveDirection") {
        CountCoordinates(featureId, uuid, static_cast<ZdiCurveDirection*>(geometry)->getCurve(), count);
    } else if (name == "CurveSegment") {
        CountCoordinates(featureId, uuid, static_cast<ZdiCurveSegment*>(geometry)->getShape(), count);
    } else if (name == "Polyline") {
        count += static_cast<ZdiPolyline*>(geometry)->numPositions();
    } else if (name == "Arc") {
        // An arc adds a fixed 3, so a boundary made of a polyline with 4 positions and one arc
        // gives 7.
        count += 3;
    } else if (name == "MultiPoint") {
        count += static_cast<ZdiMultiPoint*>(geometry)->numPoints();
    } else if (name == "SinglePoint") {
        count += 1;
    } else if (name == "Polygon") {
        count += static_cast<ZdiPolygon*>(geometry)->numPositions();
    } else if (name == "GeometrySurface") {
        CountCoordinates(featureId, uuid, static_cast<ZdiGeometrySurface*>(geometry)->getShape(), count);
    } else {
        // An unknown type leaves count as it was, but the finding clears the status, so the total
        // is then short of that part.
        addConflictToSet("Error : Geometrien p\xE5 objektet er av ukjent type; " + name + ".", 2, 57,
                         featureId, uuid, nullptr);
        setStatus(false);
    }
}
