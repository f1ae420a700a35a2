#pragma once
// The caller's progress and message callback of the long-running geodata operations
// (indexing, spatial queries). The caller derives from it and reads the fields in
// notify; the operations fill the fields, call notify and poll abortRequested.
#include <string>

#include "DRGdm_export.h"

class ZdiConflictSet;

namespace DRGDM {

class DRGDM_EXPORT DRGdmUtilityCallbackInterface {
public:
    // What notify is told.
    enum Kind : int {
        PhaseStart = 0,
        Progress = 1,
        Poll = 2,
        Error = 3,
        Message = 4,
        MessageAt = 6,
        QueryStart = 7,
        FirstConflicts = 8,
        SecondConflicts = 9,
    };

    DRGdmUtilityCallbackInterface() = default;
    virtual ~DRGdmUtilityCallbackInterface();

    virtual int notify(int kind);

    ZdiConflictSet* conflicts = nullptr;
    int abortRequested = 0;
    int queryMode = 1;
    int total = 0;
    int current = 0;
    std::string message;
    std::string phaseTitle;
    double messageX = 0.0;
    double messageY = 0.0;
};

// The callback of the split running on this thread, null when none runs: the split
// entries install one for the length of their call, and the overlay reports through it.
// Each thread has its own, so splits on several threads do not cross.
DRGDM_EXPORT DRGdmUtilityCallbackInterface*& currentCallback();

} // namespace DRGDM
