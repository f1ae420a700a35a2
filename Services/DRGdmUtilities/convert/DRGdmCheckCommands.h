#pragma once
// The check commands of the command language: common plan boundaries, self-intersections,
// holes, overlapping segments of one line, arcs in features whose type has no arc
// geometry, position attributes that are not allowed, gaps, flat arcs, double positions,
// attribute combinations, plan identifiers and 2D types; and the geometry changes among
// them: moving the direction point of texts and symbols, replacing arcs, thinning out and
// cutting long lines.
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// ---- Gaps, arcs and positions ------------------------------------------------------------
// Each reads a number from the start of its text; a missing, unreadable or negative number
// is reported as "Missing parameter: " (level 21).

// SJEKK-GAP-I-FLATER: junctions of surface boundaries whose gap reaches the limit.
class DRGdmValidateGap : public DRGdmConvert {
public:
    DRGdmValidateGap(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateGap() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// SJEKK-BUER: the shape checks of the validation runner on lines, and arcs lower than
// twice the given height.
class DRGdmValidateArc : public DRGdmConvert {
public:
    DRGdmValidateArc(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateArc() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// ENDRE-BUE: arcs lower than the value become straight (FJERN-BUER-MED-LITEN-PILHØYDE), or
// every arc becomes straight or a chain of segments within the value (BUE-TIL-KURVE).
class DRGdmConvertArc : public DRGdmConvert {
public:
    DRGdmConvertArc(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmConvertArc() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// SJEKK-DOBBELTPUNKT: consecutive positions closer than the resolution, by the validation
// library.
class DRGdmValidateEqualPositions : public DRGdmConvert {
public:
    DRGdmValidateEqualPositions(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateEqualPositions() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// SIL-PUNKTER: lines thinned out by Douglas-Peucker within the tolerance, several at a
// time.
class DRGdmSimlifyPositions : public DRGdmConvert {
public:
    DRGdmSimlifyPositions(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmSimlifyPositions() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// MAKS-ANTALL-PUNKTER: lines of more positions than the number are cut into pieces; the
// feature keeps the first, new features take the others.
class DRGdmMaxPositions : public DRGdmConvert {
public:
    DRGdmMaxPositions(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmMaxPositions() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// ---- Attribute combinations -----------------------------------------------------------

// SJEKK-AR5-EGENSKAPER: the attribute combinations of the whole set against a file of
// allowed combinations.
class DRGdmValidateAttributeCombinations : public DRGdmConvert {
public:
    DRGdmValidateAttributeCombinations(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateAttributeCombinations() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// SJEKK-PLAN-EGENSKAPER: the features against a constraint file of attribute combinations.
class DRGdmValidateAttributeCombinationsNew : public DRGdmConvert {
public:
    DRGdmValidateAttributeCombinationsNew(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateAttributeCombinationsNew() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// ---- Plans and 2D types -----------------------------------------------------------------

// SJEKK-NASJONALAREALPLANID and SJEKK-VERTNIV: features that differ from the most common
// national plan identifier, or vertical level.
class DRGdmValidatePlan : public DRGdmConvert {
public:
    DRGdmValidatePlan(std::string mode, std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidatePlan() override;
    void convert(ZdiConflictSet* conflicts) override;

    // The keyword: "SJEKK-NASJONALAREALPLANID" or "SJEKK-VERTNIV".
    std::string mode;
    ZdiGeodataSet* geodataSet = nullptr;
};

// SJEKK-2D-TYPER: features of the types listed in a file that have heights. The file is
// read when the command is made.
class DRGdmValidate2DTypes : public DRGdmConvert {
public:
    DRGdmValidate2DTypes(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidate2DTypes() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
    std::set<std::string> types;
    // Whether the file could be read; a file that could not is reported when run.
    bool fileRead = false;
};

class hgArc2D;

namespace drgdm {

// The height of an arc over its chord (0 for a straight one).
double arcCommandHeight(const hgArc2D& arc);
// The pieces of MAKS-ANTALL-PUNKTER for a line of n positions and at most m in a piece:
// (first, last) position indexes, consecutive pieces sharing a position; none when the
// line is not cut.
std::vector<std::pair<int, int>> maxPositionPieces(int n, int m);

} // namespace drgdm
