#pragma once
// DRGdmArc: rewrites the curves whose polylines hold arc positions ("BUE$RADIUS" on the
// position that ends an arc) into explicit pieces: straight runs stay polylines, each
// arc becomes an arc shape, every piece in a curve segment of its own. The first piece
// stays in the curve's own segment, every further piece goes into a new feature copied
// from the curve's feature; boundaries that use a rewritten curve get references to all
// of its pieces.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "DRGdmEdit.h"

class ZdiBoundary;
class ZdiCurveSegment;

class DRGdmArc : public DRGdmEdit {
public:
    DRGdmArc();
    ~DRGdmArc() override;

    // In place; records nothing.
    void makeArc(ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    // Records the change: the sequence (owned by the caller), or null when nothing was
    // created or replaced. The integer has no effect.
    ZdiActionSequence* makeArc(ZdiGeodataSet* set, int unused, ZdiConflictSet* conflicts);

    bool canMakeArc(ZdiFeature* feature, ZdiSpatialPropertyObject* spatial, ZdiConflictSet* conflicts);
    void makeArcFromPolyline(ZdiFeature* feature, ZdiGeodataSet* set);
    bool refersToChangedCurve(ZdiBoundary* boundary);

private:
    void run(ZdiGeodataSet* set, ZdiConflictSet* conflicts);

    // By the persistent id of a chosen curve: the segments that now make it up, its own
    // segment first.
    std::map<std::int64_t, std::vector<ZdiCurveSegment*>> changedCurves;
    std::vector<std::pair<ZdiFeature*, ZdiBoundary*>> boundaries;
    std::vector<ZdiFeature*> features;
};
