#pragma once
// The geometry check commands of the command language: common plan boundaries,
// self-intersections, holes, overlapping segments of one line, arcs in features whose
// type has no arc geometry, position attributes that are not allowed; and the one
// geometry change among them, moving the direction point of texts and symbols.
#include <string>

#include "DRGdmConvert.h"

// SJEKK-PLANGRENSER: every segment of the boundary lines of a plan is followed, segment
// for segment, by a line of one of the listed types.
class DRGdmValidateCommonBoundary : public DRGdmConvert {
public:
    DRGdmValidateCommonBoundary(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateCommonBoundary() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// SJEKK-EGENKRYSNING and SJEKK-DOBLE-VEKTORER: surfaces whose boundary runs through one
// curve twice or crosses itself, and lines that cross, touch or overlap themselves, over
// every feature of the geodata set, several at a time.
class DRGdmValidateIntersections : public DRGdmConvert {
public:
    DRGdmValidateIntersections(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateIntersections() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
    // The options, read from the text when the command is made.
    bool innerBoundaries = false; // INDRE-AVGRENSING
    bool lines = false;           // KURVE
    bool surfaces = false;        // FLATE
    bool overlapsOnly = false;    // KUN-OVERLAPPENDE-VEKTORER
    bool reportLoops = false;     // RAPPORTER-LØKKE
    bool useArcs = false;         // BRUK-BUE
};

// SJEKK-HULL: holes outside or partly outside their surface, overlapping, touching the
// exterior in more than one point, or lying against each other (unless the text allows
// it with TILLAT-SIDE-VED-SIDE).
class DRGdmValidateInteriors : public DRGdmConvert {
public:
    DRGdmValidateInteriors(std::string text, ZdiFeatureSet* features);
    ~DRGdmValidateInteriors() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// FLYTT-RETNINGSPUNKT: the third position of a text or symbol is put at the distance
// from the second, along the same bearing.
class DRGdmSetDirectionPointDistance : public DRGdmConvert {
public:
    DRGdmSetDirectionPointDistance(std::string text, ZdiFeatureSet* features);
    ~DRGdmSetDirectionPointDistance() override;
    void convert(ZdiConflictSet* conflicts) override;

    double distance = 20.0;
};

// SJEKK-OVERLAPPENDE-VEKTORER: segments of one line that fold back over earlier ones.
class DRGdmFindOverlappingVectors : public DRGdmConvert {
public:
    DRGdmFindOverlappingVectors(std::string text, ZdiFeatureSet* features);
    ~DRGdmFindOverlappingVectors() override;
    void convert(ZdiConflictSet* conflicts) override;

    double tolerance = 0.01;
};

// SJEKK-GEOMETRITYPE (its arc part): arcs in lines whose feature type lists no arc
// geometry type.
class DRGdmValidateSpatialType : public DRGdmConvert {
public:
    explicit DRGdmValidateSpatialType(ZdiFeatureSet* features);
    ~DRGdmValidateSpatialType() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// SJEKK-PUNKTEGENSKAPER: position attributes other than the arc and the names given on
// the continuation lines.
class DRGdmValidatePositionAttributes : public DRGdmConvert {
public:
    explicit DRGdmValidatePositionAttributes(ZdiFeatureSet* features);
    ~DRGdmValidatePositionAttributes() override;
    void convert(ZdiConflictSet* conflicts) override;
};
