#pragma once
// DRGdmRelations: spatial queries and pairwise spatial relations.
//
// A spatial query selects the features of a target set that stand in a relation to the
// features of a reference set, and adds copies of them to a result set (optionally with
// values of the reference such as its area). Surface references are tested through
// their strip index; candidates come from a quad-tree index over the targets.
//
// The relation operator: 2 outside, 7 outside or crossing, 32 inside, 37 inside or
// crossing, 64 inside either way, 69 inside or crossing either way (and the further
// values that matchRelation lists). Operators with bit value 2 keep the targets that
// pass the test against every reference; the others select targets by any reference.
// With a callback both sets are validated first, and an error stops the query.
#include <cstdint>
#include <string>
#include <vector>

#include "DRGdmOptions.h"

class DRGdmRelationIndexed;
class ZdiFeature;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiSpatialObject;
class ZdiSpatialPropertyObject;
class ZdiConflictSet;
class hgCircle2D;
class hgPoint2D;
class hgPolyline2D;
class hgRectangle2D;

namespace DRGDM {
class DRGdmUtilityCallbackInterface;
}

class DRGdmRelations : public DRGdmOptions {
public:
    DRGdmRelations();
    ~DRGdmRelations() override;

    // Adds the selected copies to result (the caller's); the number of composites in
    // result afterwards, 0 after an abort, -1 on failure.
    int getGeodata(const std::string& options, ZdiGeoObject* references, int op, ZdiGeoObject* targets,
                   ZdiGeodataSet* result, DRGDM::DRGdmUtilityCallbackInterface* callback,
                   const std::vector<std::string>& names);

    // Whether a stands in the relation to b, a being the first operand.
    bool getRelation(ZdiSpatialPropertyObject* a, int op, ZdiSpatialPropertyObject* b);

    // Whether a geometric relation code satisfies the operator.
    static bool matchRelation(int code, int op);

    // The spatial that stands for a feature: its only one, else its first surface, else
    // its first spatial.
    static ZdiSpatialObject* mainSpatial(ZdiFeature* feature);
    // A new feature (the caller's) whose surface is the reference's grown by the
    // tolerance, with its holes shrunk by as much; null when the buffer fails.
    ZdiFeature* bufferReference(ZdiFeature* reference, ZdiConflictSet* conflicts);
    // The feature-level test: boxes first, then the first non-point spatials.
    bool getFeatureRelation(ZdiFeature* reference, int op, ZdiFeature* candidate);

private:
    // Checks the features of both sets before a query with a callback and tells the
    // callback every finding; false when one of them is an error (level 20).
    bool validateBoth(ZdiGeodataSet* references, ZdiGeodataSet* targets,
                      DRGDM::DRGdmUtilityCallbackInterface* callback);
    int selectRelated(ZdiGeodataSet* references, int op, ZdiGeodataSet* targets, ZdiGeodataSet* result,
                      DRGDM::DRGdmUtilityCallbackInterface* callback, const std::vector<std::string>& names,
                      bool surfaceOnly);
    int selectUnrelatedToAll(ZdiGeodataSet* references, int op, ZdiGeodataSet* targets, ZdiGeodataSet* result,
                             DRGDM::DRGdmUtilityCallbackInterface* callback);
    void transferAttributes(ZdiFeature* reference, ZdiFeature* copy, const std::vector<std::string>& names);

    bool pointRelation(const hgPoint2D& a, int op, ZdiSpatialPropertyObject* b);
    bool polylineRelation(const hgPolyline2D& a, int op, ZdiSpatialPropertyObject* b);
    bool rectangleRelation(const hgRectangle2D& a, int op, ZdiSpatialPropertyObject* b);
    bool circleRelation(const hgCircle2D& a, int op, ZdiSpatialPropertyObject* b);
};
