#pragma once
// The progress callback of a geodata query or update, implemented by the
// caller. The access library reports states per archive through slot 0 and
// hands every finished portion through slot 1; when the query runs archives
// on threads, both may be called from several threads at once.
#include <string>

#include "ZsAccess_export.h"

class ZdiSingleTransaction;

// The states reported through SetRequestProgressState.
enum class ZaKindOfProgress : int {
    ArchiveLoggedOn = 0,
    QueryStarted = 1,
    QueryFailed = 2,
    QueryDone = 3,
    UpdateStarted = 4,
    UpdateFailed = 5,
    UpdateDone = 6,
    ValidationStarted = 7,
    SpatialValidationStarted = 8,
    ValidationRejected = 9,
};

// The caller's answer to a state; the library tests only for Abort.
enum class ZaKindOfProgressAction : int {
    Continue = 0,
    Abort = 1,
};

class ZSACCESS_EXPORT ClientProgressInfo {
public:
    ClientProgressInfo() = default;
    ClientProgressInfo(const ClientProgressInfo&) = default;
    ClientProgressInfo(ClientProgressInfo&&) = default;
    ClientProgressInfo& operator=(const ClientProgressInfo&) = default;
    ClientProgressInfo& operator=(ClientProgressInfo&&) = default;

    // Slot 0. text names the archive the state concerns. This implementation
    // ignores both and answers Continue.
    virtual ZaKindOfProgressAction SetRequestProgressState(std::string text, ZaKindOfProgress kind);
    // Slot 1. The callee takes the finished transaction over; true asks the
    // server to stop sending portions.
    virtual bool SetTransactionFinished(ZdiSingleTransaction* transaction) = 0;

protected:
    // The library never deletes a callback: the interface has no destructor slot.
    ~ClientProgressInfo() = default;
};
