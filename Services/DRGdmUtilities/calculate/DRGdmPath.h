#pragma once
// DRGdmPath: the route (trase) through the curve network of a data set: of the walks
// that start at a loose end, the one with the most curves, optionally only among those
// that pass the curve of the feature "PersistentID" names. Made on the stack for one
// call.
#include <cstdint>

#include "DRGdmOptions.h"

class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiPath;

class DRGdmPath : public DRGdmOptions {
public:
    DRGdmPath();
    ~DRGdmPath() override;

    // A new route owned by the caller, or null (with a conflict when the network gave
    // none); null without a set or conflict set.
    ZdiPath* makePath(const char* options, ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    // Whether the path passes the curve that "PersistentID" asks for; true when none is
    // asked for, false for a null path or when the set has no such feature.
    bool containsRequiredCurve(ZdiPath* path, ZdiGeodataSet* set);

    // Persistent id of the first spatial of the feature "PersistentID" names; 0 until
    // found.
    std::int64_t requiredSpatialId = 0;

private:
    bool requiredFound = false;
};
