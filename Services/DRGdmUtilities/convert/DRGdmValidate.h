#pragma once
// DRGdmValidate: the validation runner. Each validation entry of the library builds one
// runner on its stack over a conflict set and a flag word, calls one operation and drops
// it. The runner runs the geodata validation library's checks on a set and
// cleans its findings, checks features itself (geometry, positions, update rules,
// cadastral rules), compares two features, validates the content of an action sequence
// before it is sent, checks attribute values against constraint trees and combination
// files, and measures gaps in surface boundaries. Findings are conflicts in the runner's
// set: level 1 a warning, 20 an error (21 and 22 from the combination check).
//
// The sources follow the work: DRGdmValidateRunner.cpp (the library run, the report,
// action sequences, keeping features by validity, cadastral arcs), DRGdmValidateFeature.cpp
// (feature checks), DRGdmValidateConstraints.cpp (constraints, combinations, gaps),
// DRGdmValidateDifferences.cpp (feature comparison). The validation library is reached
// through the checker it installs (DRGdmGeodataChecker.h).
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "DRGdmFormat.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmOptions.h"

class ZdiActionSequence;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiConflictSet;
class ZdiConstraintNode;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPosition;
class ZdiSelectionSet;
class ZdiShape;
class ZdiSpatialPropertyObject;
class ZdiStructAttribute;
class ZdiStructAttributeType;

// What a run checks and how severe some findings are.
enum ValidateFlags : std::uint32_t {
    // In an action sequence a write-protected feature is an error that ends its checks
    // (otherwise a warning).
    WriteProtectedIsError = 0x1,
    // A path or boundary that is not closed is an error that fails the feature.
    OpenSurfaceIsError = 0x2,
    // In an action sequence a feature out for update is an error that ends its checks.
    OutForUpdateIsError = 0x8,
    // The runner's own geometry checks: no geometry, shapes, positions, arcs.
    GeometryChecks = 0x400,
    // Teiggrensepunkt attributes, Teig features with too few geometries, attributes of
    // line ends and where boundary curves meet.
    CadastralRules = 0x800,

    // Bits that only select checks of the validation library.
    LibraryArcs = 0x10,
    LibraryMandatoryAttributes = 0x20,
    LibraryUnknownAttributes = 0x40,
    LibraryAttributeConstraints = 0x80,
    LibraryRepeatedAttributeTypes = 0x100,
    LibraryGeometryOnFeature = 0x200,
    LibraryDoublePositions = 0x1000,
    LibraryCodeValues = 0x2000,
    LibraryReferencePointInSurface = 0x8000,
    LibraryDates = 0x10000,
    LibraryZeroArea = 0x20000,
};

class DRGdmValidate : public DRGdmOptions {
public:
    // The conflict set stays the caller's; it may be null where an operation says so.
    explicit DRGdmValidate(ZdiConflictSet* conflicts);
    ~DRGdmValidate() override;
    DRGdmValidate(const DRGdmValidate&) = delete;
    DRGdmValidate& operator=(const DRGdmValidate&) = delete;

    // ---- Runner -------------------------------------------------------------------

    // Runs the validation library over the set (features of the exclusion left out) with
    // the checks the flags select, then drops the library's unknown-attribute findings
    // about attributes that the ZOZO side always carries. True when passed.
    bool runGeodataValidation(ZdiGeodataSet* set, ZdiSelectionSet* exclusion);
    // Shows the first 20 conflicts: an error box (OK) when one of them has level 20, a
    // question (Yes/No, No by default) otherwise. The answer (OK 1, Yes 6, No 7); Yes
    // without a caption or without conflicts.
    int reportConflicts(const char* caption, const char* header, const char* question,
                        const char* errorFooter);
    // The set of the sequence by the library (features to be erased left out), then every
    // feature that is created, replaced or erased by the feature checks with the update
    // rules on. False for a null sequence.
    bool validateActionSequence(ZdiActionSequence* sequence);
    // Features of the source that pass validateFeature (and with keepSurfacesWithError
    // also those that fail) are copied to the target; without a target the others are
    // removed from the source. False without a source.
    bool validateSurfaces(ZdiGeodataSet* source, ZdiGeodataSet* target);
    // Replaced curve features that hold arcs are sent as erase (an empty feature with the
    // old id) and create (the feature with negative ids). False, with nothing changed,
    // for a null sequence, one without a geodata set, or one whose first erase does not
    // select by a feature set.
    bool matrikkelMoveArcsToEraseCreate(ZdiActionSequence* sequence);

    // ---- Feature checks -------------------------------------------------------------

    // Update rules (in an action sequence), the Teig rule and the geometry of every
    // spatial; true when the feature passes.
    bool validateFeature(ZdiGeoObject* object);
    // A shape and its positions (only with GeometryChecks).
    bool validateShape(ZdiShape* shape, std::int64_t featureId);

    // ---- Feature differences ----------------------------------------------------------

    // The same spatials (matched by kind), surfaces, positions within 0.001 and position
    // attributes; the first difference is reported and ends the comparison.
    bool validateFeatureDifferences(ZdiFeature* first, ZdiFeature* second);
    bool validateDifferences(ZdiSpatialPropertyObject* a, ZdiSpatialPropertyObject* b, std::int64_t featureId);
    bool validateShapeDifferences(ZdiShape* a, ZdiShape* b, std::int64_t featureId);

    // ---- Constraints, combinations and gaps --------------------------------------------

    // Whether the attribute satisfies the constraint tree (null: yes). A failing node
    // reports into the conflict set (when given) only where its parent fails too.
    bool evaluateConstraint(ZdiConstraintNode* node, ZdiAttribute* attribute, ZdiConflictSet* conflicts);
    bool validateConstraints(ZdiGeoObject* object);
    bool validateAttributeConstraints(ZdiAttribute* attribute);
    bool validateConstraintsOfType(ZdiAttributeType* type, const std::string& value);
    // The comma-separated integer values that pass the type's constraint, as written.
    std::string filterByConstraints(ZdiAttributeType* type, const std::string& values);
    // The attribute combinations of the features of the listed types against the file.
    bool validateAttributes(ZdiGeodataSet* set, const std::string& path);
    bool readAttributeCombinations(const std::string& path);
    // The largest gaps of a path, boundary or surface (for a curve segment between its own
    // ends); with a tolerance above 0 every gap that reaches it is reported.
    drgdm::calc::Gap getGap(ZdiSpatialPropertyObject* spatial, double tolerance);
    // The plane gap is below maxGap2.
    bool isClosed(ZdiSpatialPropertyObject* spatial);

    std::uint32_t validationFlags = 0;
    bool inActionSequence = false;
    ZdiFeatureType* boundaryPointType = nullptr;
    ZdiConflictSet* conflictSet = nullptr;

private:
    bool has(std::uint32_t flag) const { return (validationFlags & flag) != 0; }
    // Adds message id of the table as a conflict (error code 0); the attribute goes to
    // the conflict, or is deleted when there is no conflict set.
    void report(int id, int level, std::int64_t featureId, ZdiAttribute* attribute,
                std::initializer_list<drgdm::FormatArg> args = {});

    bool validateSpatial(ZdiSpatialPropertyObject* spatial, std::int64_t featureId);
    bool validatePosition(const ZdiPosition* position, std::int64_t featureId);
    bool validateHeight(double z, std::int64_t featureId);
    void validateMandatoryPositionAttributes(ZdiPosition* position);
    void validateMandatoryStructMembers(ZdiStructAttribute* attribute, ZdiStructAttributeType* type);
    bool checkUpdateRule(ZdiFeature* feature, const char* name, int message, std::uint32_t errorFlag);

    bool validatePositionDifference(const ZdiPosition* p, const ZdiPosition* q, std::int64_t featureId);
    bool validateHeightDifference(double zp, double zq, std::int64_t featureId);
    bool validatePositionAttributeDifferences(ZdiPosition* p, ZdiPosition* q, std::int64_t featureId,
                                              ZdiConflictSet* conflicts);

    bool evaluateNode(ZdiConstraintNode* node, ZdiAttribute* attribute, ZdiConflictSet* conflicts,
                      std::vector<std::string>& failures);

    // The combination file of the current validateAttributes call.
    std::vector<std::string> combinationTypes_;
    std::vector<std::string> combinationNames_;
    std::set<std::string> combinationKeys_;
};
