#pragma once
// The receiver of the geodata portions that a server streams while a query
// runs: each portion becomes a finished single transaction, handed at once to
// the caller's progress callback, or kept here for the code that sent the
// request. Its answer to each portion goes back to the server as the verdict.
// It lives on the stack of that code for one request.
#include <memory>
#include <string>
#include <vector>

#include "ReceivedObjects.h"

class ClientProgressInfo;
class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiSingleTransaction;
class ZqStopWatch;

class ZinternalAccessImplGeodataPortion {
public:
    // Verdicts.
    static constexpr int kGoOn = 0;
    static constexpr int kStop = 1;
    static constexpr int kFailed = 2;

    // slot: where the transaction that receives the portions lives (the
    // caller's); it may hold one already, whose archive name later portions
    // take. progress and watch may be null.
    ZinternalAccessImplGeodataPortion(ZdiSingleTransaction** slot, ClientProgressInfo* progress,
                                      ZqStopWatch* watch);
    virtual ~ZinternalAccessImplGeodataPortion();
    ZinternalAccessImplGeodataPortion(const ZinternalAccessImplGeodataPortion&) = delete;
    ZinternalAccessImplGeodataPortion& operator=(const ZinternalAccessImplGeodataPortion&) = delete;

    // One portion: takes the set and the conflicts over (either may be null;
    // readFailed tells that the portion's file could not be read). Answers 2
    // for a failed portion when a callback is set, else the callback's answer
    // (1 stop, 0 go on); without a callback 0.
    //
    // Without a callback every portion is kept as a transaction of its own, in
    // order, and the slot is left empty; takeFinished hands them out.
    virtual int receivePortion(ZdiGeodataSet* set, ZdiConflictSet* conflicts, bool readFailed);

    // The transactions kept without a callback, in the order of the portions;
    // those not taken are freed with the receiver.
    std::vector<ZdiSingleTransaction*> takeFinished();

private:
    ZdiSingleTransaction** m_pSlot;
    ClientProgressInfo* m_pProgress;
    ZqStopWatch* m_pStopWatch;
    std::string m_archiveName;
    std::vector<zsaccess::TransactionPtr> m_finished;
};
