#pragma once
// ZsGeodataValidationVisitor: the working object of a geodata validation. It holds the
// settings and the state of a run (type registry, conflict set, validation kind, status,
// maps of known objects and persistent ids, validation extent, allowed heights, today's
// date) and carries every check: features, attributes and constraints, geometry,
// persistent ids and the inside test of coordinates.
#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>

#include "ZdvGeodataGenericVisitor.h"
#include "ZsValidationBase.h"
#include "ZsValidation_export.h"

class ZdiArc;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiBase;
class ZdiBoolAttribute;
class ZdiCharAttribute;
class ZdiConflictSet;
class ZdiConstraintComparison;
class ZdiConstraintNode;
class ZdiDateAttribute;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiGeometrySurface;
class ZdiIntegerAttribute;
class ZdiPersistentObject;
class ZdiPolyline;
class ZdiPosition;
class ZdiRealAttribute;
class ZdiSelectionSet;
class ZdiShape;
class ZdiStringAttribute;
class ZdiTimeAttribute;
class ZdiTypeRegistry;
class ZdiWStringAttribute;

using ZsUuid = std::array<unsigned char, 16>;
using ZsObjectMap = std::map<ZdiBase*, std::int64_t>;

// The spatial type name of a feature for the double-position check: "FLATE" for more
// than one spatial, else the name of the one spatial's type, else empty.
ZSVALIDATION_EXPORT std::string spatialTypeName(ZdiFeature* feature);

class ZSVALIDATION_EXPORT ZsGeodataValidationVisitor : public ZsValidationBase,
                                                       public ZdvGeodataGenericVisitor {
public:
    ZsGeodataValidationVisitor();
    // Copies every field: maps duplicated, registry, conflict sets and surface shared.
    ZsGeodataValidationVisitor(const ZsGeodataValidationVisitor& other);
    ZsGeodataValidationVisitor& operator=(const ZsGeodataValidationVisitor& other);
    ~ZsGeodataValidationVisitor() override;

    // Settings and accessors.
    void setTypeRegistry(ZdiTypeRegistry* registry);
    ZdiTypeRegistry* getTypeRegistry() const { return typeRegistry; }
    void setConflictSet(ZdiConflictSet* conflicts) { conflictSet = conflicts; }
    ZdiConflictSet* getConflictSet() const { return conflictSet; }
    void setValidationType(int type) { validationType = type; }
    int getValidationType() const { return validationType; }
    void setStatus(bool value) { status = value; }
    bool getStatus() const { return status; }
    void setResolution(double value) { resolution = value; }
    void setHeightsAllowed(bool value) { heightsAllowed = value; }
    void setMinimumAllowedHeight(double value);
    void setMaximumAllowedHeight(double value);
    void setExludeFromValidation(ZdiSelectionSet* selection);
    void setValidationRect(double minX, double minY, double maxX, double maxY);
    void setValidationSurface(ZdiGeometrySurface* surface);
    // Switches the inside test on whatever the value.
    void setValidateInside(bool value);
    bool isInside() const { return inside; }
    void resetVisitedObjectMap() { visitedObjectMap.clear(); }
    void resetTypeRegMap();
    void resetExcludeValidationMap();

    // Walks the spatials of an object: registers persistent ids and tests coordinates
    // against the validation extent, as switched on. True when the walk was stopped.
    bool iterateSpatials(ZdiGeoObject* object);
    // The generic walk of one object, with the feature and arc hooks of this class.
    void walk(ZdiBase* object);
    void validatePersistentIds(ZdiGeodataSet* set);
    // Takes over clones of the conflicts of another set, except those of excluded
    // features; a conflict above level 0 clears the status.
    void addExternalConflicts(const ZdiConflictSet* conflicts);

    // The checks of one feature.
    void validate_ZdiFeature(ZdiFeature* feature);
    void validateDate(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid, bool& ok);
    void validateLOKALID(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid, bool& ok);

protected:
    void createTypeRegMap();
    void CountCoordinates(std::int64_t featureId, ZsUuid uuid, ZdiBase* geometry, int& count);
    void addConflictToSet(std::string text, int level, int code, std::int64_t featureId,
                          ZdiAttribute* attribute);
    void addConflictToSet(std::string text, int level, int code, std::int64_t featureId,
                          ZsUuid uuid, ZdiAttribute* attribute);
    void addConflictToConstraintConflictSet(std::string text, int level, int code,
                                            std::int64_t featureId, ZsUuid uuid,
                                            ZdiAttribute* attribute);

    ZdiTypeRegistry* typeRegistry = nullptr;
    ZdiConflictSet* conflictSet = nullptr;
    ZdiConflictSet* constraintConflictSet = nullptr;
    int validationType = 0;
    std::map<ZdiBase*, std::int64_t> visitedObjectMap;
    ZsObjectMap typeRegMap;
    std::map<ZdiPersistentObject*, std::int64_t> excludeValidationMap;
    ZsObjectMap pidMap;
    bool validateInside = false;
    bool registerPids = false;
    std::int64_t currentFeatureId = 0;
    std::int64_t lastOutsideFeatureId = 0;
    // Whether lastOutsideFeatureId names a reported feature (so that a feature with id 0
    // is tested too).
    bool lastOutsideSet = false;
    ZsUuid currentFeatureUuid{};
    double validationRectMinX = 0.0;
    double validationRectMaxX = 0.0;
    double validationRectMinY = 0.0;
    double validationRectMaxY = 0.0;
    ZdiGeometrySurface* validationSurface = nullptr;
    bool inside = true;
    bool heightsAllowed = true;
    double minimumAllowedHeight = 0.0;
    bool minimumAllowedHeightSet = false;
    double maximumAllowedHeight = 0.0;
    bool maximumAllowedHeightSet = false;
    bool status = true;
    double resolution = 0.001;
    int todayYear = 0;
    int todayMonth = 0;
    int todayDay = 0;
    std::unordered_set<std::int64_t> excludedIds;

private:
    void action_ZdiArc_entry(ZdiArc* arc) override;
    void action_ZdiFeature_entry(ZdiFeature* feature) override;

    bool iterateShapes(ZdiShape* shape);
    bool isInside(ZdiPosition* position);
    bool isInsideRectangle(ZdiPosition* position);
    void reportOutside(ZdiPosition* position);
    bool regPID(ZdiBase* object);

    // Feature checks.
    bool featureInTypereg(ZdiFeature* feature);
    bool checkMandatoryAttributes(ZdiFeature* feature);
    void addAttributeToMapRecursively(ZdiAttribute* attribute, ZsObjectMap& counts);
    void checkMandatoryAttributesRecursively(ZsObjectMap counts, ZdiAttributeType* type,
                                             ZdiAttributeType* parent, std::string name,
                                             std::int64_t id, ZsUuid uuid, bool& ok);
    bool checkAttributesOnFeature(ZdiFeature* feature);
    void checkAttributesRecursively(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid,
                                    std::string name, bool& ok, ZsObjectMap& attributeTypes,
                                    ZsObjectMap& usedTypes, int kind, bool listElement);
    void checkAttributeTypeInTypereg(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid,
                                     std::string name, bool& ok, ZsObjectMap& attributeTypes);
    void validateCodeValue(ZdiAttribute* attribute, std::string name, std::int64_t id,
                           ZsUuid uuid, bool& ok);
    bool validateDate(int day, int month, int year, bool unsetParts, bool future,
                      std::ostringstream& reasons);
    void validateConstraints(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid, bool& ok);

    // Constraint evaluation and string values.
    bool validateConstraint(ZdiAttribute* attribute, ZdiConstraintNode* node, std::int64_t id,
                            ZsUuid uuid);
    bool validateBoolAttribute(ZdiBoolAttribute* attribute, ZdiConstraintComparison* comparison,
                               std::int64_t id, ZsUuid uuid);
    bool validateCharAttribute(ZdiCharAttribute* attribute, ZdiConstraintComparison* comparison,
                               std::int64_t id, ZsUuid uuid);
    bool validateIntegerAttribute(ZdiIntegerAttribute* attribute,
                                  ZdiConstraintComparison* comparison, std::int64_t id,
                                  ZsUuid uuid);
    bool validateRealAttribute(ZdiRealAttribute* attribute, ZdiConstraintComparison* comparison,
                               std::int64_t id, ZsUuid uuid);
    bool validateStringAttribute(ZdiStringAttribute* attribute,
                                 ZdiConstraintComparison* comparison, std::int64_t id,
                                 ZsUuid uuid);
    bool validateWStringAttribute(ZdiWStringAttribute* attribute,
                                  ZdiConstraintComparison* comparison, std::int64_t id,
                                  ZsUuid uuid);
    bool validateDateAttribute(ZdiDateAttribute* attribute, ZdiConstraintComparison* comparison,
                               std::int64_t id, ZsUuid uuid);
    bool validateTimeAttribute(ZdiTimeAttribute* attribute, ZdiConstraintComparison* comparison,
                               std::int64_t id, ZsUuid uuid);
    void validateStringValues(ZdiAttribute* attribute, std::int64_t id, ZsUuid uuid, bool& ok);

    // Geometry checks.
    bool checkSpatialOnFeature(ZdiFeature* feature);
    void checkReferencepointInsideSurface(ZdiFeature* feature, bool& ok);
    void checkHeights(ZdiFeature* feature, bool& ok);
    void validateArc(ZdiArc* arc, std::string name, std::int64_t id, ZsUuid uuid, bool& ok);
    void validateDoublePositions(ZdiPolyline* line, std::string name, std::string spatialName,
                                 std::int64_t id, ZsUuid uuid, bool& ok);
    bool haveDifferentHeights(ZdiPosition* a, ZdiPosition* b);
};
